/*
 * Times writing animated positions and component floats into object hierarchies through animator
 * bindings, against setting the same values with direct calls. Both benchmarks bring the modules
 * up, build equal hierarchies, then in each iteration fill a value array, write it to every
 * hierarchy and send the transform changes once from each root. The two loops share the value
 * formulas, the hierarchy shape and the item count, so a change to one has to be matched in the
 * other for the ratio to mean anything. Everything they build is torn down before the modules
 * stop.
 */
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const int kBound = 20;  // transforms and floats per hierarchy
// The class implementation, the lifecycle registration and the float bindings all use this ID; a
// binding with another one would not name Dial.
constexpr int kDialClassID = 291;

// A component with one animatable float.
class Dial : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(Dial, Vexil::Component)
public:
    Dial(MemoryLabel label, ObjectCreationMode mode) : Vexil::Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        // The float bindings hash this same text as their attribute, so the two strings have to
        // change together.
        transfer.Transfer(m_Level, "m_Level");
    }
    float m_Level = 0;
};
VEXIL_IMPLEMENT_OBJECT_CLASS(Dial, kDialClassID, false)

void RegisterClasses()
{
    RegisterAnimationClassLifecycles();
    SetClassLifecycleCallbacks(kDialClassID, &Dial::RegisterClass, nullptr, nullptr, nullptr);
}

UInt32 Hash(const std::string& text) { return HashBindingText(text.c_str()); }

// Entry i of both lists belongs to the same child, "c" + i. The pointers are plain ones: the
// benchmarks end a hierarchy by destroying its root.
struct Hierarchy {
    Vexil::GameObject* root = nullptr;
    std::vector<Transform*> transforms;
    std::vector<Dial*> dials;
};

// The children hang directly under the root, so a child's bare name is also its path from there,
// which is what the bindings hash.
Hierarchy MakeHierarchy()
{
    Hierarchy made;
    made.root = &CreateGameObjectWithComponents("root", "Transform", nullptr);
    for (int i = 0; i < kBound; ++i) {
        Vexil::GameObject& child =
            CreateGameObjectWithComponents(("c" + std::to_string(i)).c_str(), "Transform", nullptr);
        child.GetTransformPtr()->SetParent(made.root->GetTransformPtr());
        made.transforms.push_back(child.GetTransformPtr());
        made.dials.push_back(static_cast<Dial*>(AddComponent(child, Dial::GetClassIDStatic(), nullptr, nullptr)));
    }
    return made;
}

// The values of iteration i: every position and level moves.
void FillValues(kinetra::ValueArray& values, int iteration)
{
    // At iteration 3, element 5 gets position (3, 5, 1) and level 8. Both loops go by the arrays'
    // own sizes.
    for (size_t i = 0; i < values.m_PositionValues.size(); ++i)
        values.m_PositionValues[i] = kinetra::float4{float(iteration), float(i), 1.0f, 0.0f};
    for (size_t i = 0; i < values.m_FloatValues.size(); ++i)
        values.m_FloatValues[i] = float(iteration + int(i));
}

void Start()
{
    InitializeAnimationModule();
    StartObjectSystemForBenchmarks(&RegisterClasses);
}

// Undoes Start() in reverse order.
void Stop()
{
    StopObjectSystemForBenchmarks();
    CleanupAnimationModule();
}

}  // namespace

// The candidate: 100 hierarchies bound through one binding set (20 positions, 20 floats of a component), each
// written from a value array and its changes sent from the root.
static void BM_WriteBackBindings(benchmark::State& state)
{
    const int hierarchies = int(state.range(0));
    Start();
    {
        // The inner block ends before Stop(), so the vectors and the allocator are gone while the
        // modules are still up.
        std::vector<GenericBinding> floats(kBound);
        std::vector<TransformBinding> transforms(kBound);
        for (int i = 0; i < kBound; ++i) {
            // One path serves both bindings, as the transform and the Dial sit on the same child.
            const UInt32 path = Hash("c" + std::to_string(i));
            transforms[size_t(i)] = {path, kTransformChannelPosition};
            floats[size_t(i)].path = path;
            floats[size_t(i)].attribute = Hash("m_Level");
            floats[size_t(i)].classID = kDialClassID;
        }
        // The set points into the two vectors, which therefore must stay alive and unresized while
        // constants are built from it.
        AnimationSetBindings set;
        set.floatBindingCount = kBound;
        set.floatBindings = floats.data();
        set.transformBindingCount = kBound;
        set.animatedTransformCount = kBound;
        set.transformBindings = transforms.data();
        kinetra::memory::KinetraAllocator allocator(kMemAnimation);
        kinetra::ValueArrayConstant* layout =
            kinetra::CreateValueArrayConstant(kinetra::kPositionType, kBound, allocator);
        kinetra::ValueArray* values = kinetra::CreateValueArray(layout, allocator);
        kinetra::ValueArrayConstant* levels = kinetra::CreateValueArrayConstant(kinetra::kFloatType, kBound, allocator);
        kinetra::ValueArray* levelValues = kinetra::CreateValueArray(levels, allocator);
        // Each layout is created for a single type. Giving the position array the float member as
        // well lets one ValueArray feed FillValues and both write calls.
        values->m_FloatValues = levelValues->m_FloatValues;
        std::vector<Hierarchy> made;
        std::vector<AnimatorGenericBindingConstant*> constants;
        for (int h = 0; h < hierarchies; ++h) {
            made.push_back(MakeHierarchy());
            // Bound per root from the shared set; constants[h] goes with made[h].
            constants.push_back(BuildAnimatorGenericBindingConstant(set, *made.back().root->GetTransformPtr(), nullptr,
                                                                    nullptr, false, allocator));
        }
        int iteration = 0;
        for (auto _ : state) {
            // Counting from 1 makes even the first write a change: dial 0 starts at level 0 and
            // gets 1.
            FillValues(*values, ++iteration);
            for (int h = 0; h < hierarchies; ++h) {
                Transform& root = *made[size_t(h)].root->GetTransformPtr();
                WriteTransformBindings(*constants[size_t(h)], *values, root);
                WriteGenericFloatValues(*constants[size_t(h)], *values);
                // Comes after the writes, so one call per hierarchy covers all its moved children.
                NotifyTransformChanges(root);
            }
        }
        benchmark::DoNotOptimize(made[0].dials[0]->m_Level);
        // Two values per child: 100 hierarchies of 20 children make 4000 items an iteration.
        state.SetItemsProcessed(int64_t(state.iterations()) * hierarchies * kBound * 2);
        // The constant goes before the objects it was bound to.
        for (size_t h = 0; h < made.size(); ++h) {
            DestroyAnimatorGenericBindingConstant(constants[h], allocator);
            DestroyObjectImmediate(made[h].root);
        }
        // Drops the member taken from levelValues before either array is destroyed, leaving that
        // storage to levelValues alone.
        values->m_FloatValues = {};
        kinetra::DestroyValueArray(levelValues, allocator);
        kinetra::DestroyValueArray(values, allocator);
        // Layouts go after the arrays created from them.
        kinetra::DestroyValueArrayConstant(levels, allocator);
        kinetra::DestroyValueArrayConstant(layout, allocator);
    }
    Stop();
}
BENCHMARK(BM_WriteBackBindings)->Arg(100);

// The baseline: the same values set on the same transforms and fields by direct calls.
static void BM_PlainTransformSet(benchmark::State& state)
{
    const int hierarchies = int(state.range(0));
    Start();
    {
        kinetra::memory::KinetraAllocator allocator(kMemAnimation);
        kinetra::ValueArrayConstant* layout =
            kinetra::CreateValueArrayConstant(kinetra::kPositionType, kBound, allocator);
        kinetra::ValueArray* values = kinetra::CreateValueArray(layout, allocator);
        std::vector<float> levels(kBound);
        std::vector<Hierarchy> made;
        for (int h = 0; h < hierarchies; ++h)
            made.push_back(MakeHierarchy());
        int iteration = 0;
        for (auto _ : state) {
            FillValues(*values, ++iteration);
            // This layout has positions only, so the levels live in a plain vector, filled by the
            // formula FillValues uses for floats.
            for (int i = 0; i < kBound; ++i)
                levels[size_t(i)] = float(iteration + i);
            for (const Hierarchy& hierarchy : made) {
                for (int i = 0; i < kBound; ++i) {
                    const kinetra::float4& p = values->m_PositionValues[size_t(i)];
                    // Deferred, so that the changes go out in the single call on the root below,
                    // as in the candidate.
                    hierarchy.transforms[size_t(i)]->SetLocalPositionDeferred(Vector3f(p.x, p.y, p.z));
                    hierarchy.dials[size_t(i)]->m_Level = levels[size_t(i)];
                }
                hierarchy.root->GetTransformPtr()->SendPendingTransformChanges();
            }
        }
        benchmark::DoNotOptimize(made[0].dials[0]->m_Level);
        state.SetItemsProcessed(int64_t(state.iterations()) * hierarchies * kBound * 2);
        for (const Hierarchy& hierarchy : made)
            DestroyObjectImmediate(hierarchy.root);
        kinetra::DestroyValueArray(values, allocator);
        kinetra::DestroyValueArrayConstant(layout, allocator);
    }
    Stop();
}
// The argument becomes the "/100" in the benchmark's name, which the ratio line spells out; change
// them together.
BENCHMARK(BM_PlainTransformSet)->Arg(100);

// The bindings add a kind switch per value, change detection and the after-load call of each changed target.
VEXIL_BENCHMARK_RATIO("BM_WriteBackBindings/100", "BM_PlainTransformSet/100", 2.0);
