// Animator bindings in a running object model: the generic binding cache (active flags, fields through the
// property tables, custom bindings, silent failures), the controller binding set built from clips with muscle
// constants (varying and constant transforms, per-clip index tables, layer masks, parameters), and the binding
// constant of a hierarchy with its write-back, trimming, root values and destroyed targets.
#include "Runtime/Animation/AnimatorBindings.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/TestSupport/AnimationTestModule.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/RendererAnimationBindings.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "TestSupport/EngineTestScope.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

UInt32 Hash(const char* text) { return HashBindingText(text); }

// The class ID is narrowed to 16 bits. The custom type and reference flag keep their defaults, so
// tests that need a custom or reference binding set them on the returned copy.
GenericBinding FloatBinding(const char* path, int classID, const char* attribute)
{
    GenericBinding binding;
    binding.path = Hash(path);
    binding.attribute = Hash(attribute);
    binding.classID = UInt16(classID);
    return binding;
}

// Unlike a float binding, the attribute here is the channel number itself and not a hash: 1 is a
// position (three components), 2 a rotation (four) and 3 a scale (three).
GenericBinding TransformChannel(const char* path, UInt32 channel)
{
    GenericBinding binding;
    binding.path = Hash(path);
    binding.attribute = channel;
    binding.classID = 4;
    return binding;
}

// A custom binding that records what it is asked.
class RecordingBinding : public IAnimationBinding {
public:
    float GetFloatValue(const BoundCurve&) const override { return value; }
    void SetFloatValue(const BoundCurve& bind, float v) const override
    {
        // The interface's setters are const, so the recorded value and index have to be mutable.
        value = v;
        lastIndex = bind.valueIndex;
    }
    void SetPPtrValue(const BoundCurve&, SInt32) const override {}
    SInt32 GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const std::string&, bool, GenericBinding&) const override { return false; }
    SInt32 BindValue(Object&, const GenericBinding& binding, BoundCurve& bound) const override
    {
        // The offset makes the index recognisable when it comes back through a write: attribute 3
        // must arrive in SetFloatValue as 1003.
        bound.valueIndex = SInt32(binding.attribute) + 1000;
        // Attribute 7 stands for a binding that refuses. Any other attribute is accepted with
        // 100002, the type that plain float fields also bind as.
        return binding.attribute == 7 ? -1 : 100002;
    }
    mutable float value = 0;
    mutable SInt32 lastIndex = -1;
};

// One value of a test clip: its binding and one curve per component (3 for a position, 4 for a rotation).
struct ClipValue {
    GenericBinding binding;
    // The outer vector has one entry per component and the inner one holds that component's keys.
    // MakeClip turns each component into a curve of its own with the binding's path and attribute.
    std::vector<std::vector<::Keyframe>> components;
};

// Two equal keys span the same second as Ramp does, so constant and moving values can share a
// clip.
std::vector<::Keyframe> Constant(float value) { return {{0.0f, value}, {1.0f, value}}; }
std::vector<::Keyframe> Ramp(float from, float to)
{
    ::Keyframe a(0.0f, from), b(1.0f, to);
    // The keys are one second apart, so the slope of the straight line is just the difference:
    // Ramp(5, 6) gets slope 1 at both ends. Equal end slopes matching the rise make the curve
    // linear.
    a.outSlope = b.inSlope = to - from;
    return {a, b};
}

// A component with two animatable floats that counts the after-load calls an animation write makes (mode 16).
constexpr int kGaugeClassID = 292;
// The two floats let a test change two fields of one object in a single write-back and see whether
// that costs one after-load call or two.
class Gauge : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(Gauge, Vexil::Component)
public:
    Gauge(MemoryLabel label, ObjectCreationMode mode) : Vexil::Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Low, "m_Low");
        transfer.Transfer(m_High, "m_High");
    }
    void AwakeFromLoad(int awakeMode) override
    {
        Super::AwakeFromLoad(awakeMode);
        // Other awake modes, such as those of creation, are not counted, so the counter starts
        // from zero once the component has been added.
        if (awakeMode == 16)
            ++m_AnimationWrites;
    }
    float m_Low = 0;
    float m_High = 0;
    // Not passed to Transfer, so it stays a plain counter outside the object's serialized fields.
    int m_AnimationWrites = 0;
};
VEXIL_IMPLEMENT_OBJECT_CLASS(Gauge, kGaugeClassID, false)

const EngineTestModule kGaugeModule{
    .name = "Gauge",
    .needs = {&Module::Objects},
    .registerClasses =
        [] { SetClassLifecycleCallbacks(kGaugeClassID, &Gauge::RegisterClass, nullptr, nullptr, nullptr); },
};

// The renderer's animation bindings, made as its class starts in the programs (they register through the
// animation module's table).
const EngineTestModule kRendererBindingsModule{
    .name = "RendererBindings",
    .needs = {&Module::Renderers},
    .install = &RegisterRendererAnimationBindings,
    .stop = &DestroyRendererAnimationBindings,
};

// The fixture owns what its helpers make. MakeObject and MakeClip record instance IDs, while
// MakeSet and Bind record pointers, and TearDown releases them all. Value arrays and directly
// built avatar bindings are not tracked, so a test that makes one destroys it itself.
class AnimatorBindingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Engine.Start({Module::Objects, Module::Renderers, kRendererBindingsModule, Module::Meshes,
                        Module::MeshRenderers, Module::Animation, kGaugeModule});
    }
    void TearDown() override
    {
        // Binding constants go first because their evaluation refers to the animation set they
        // were built for. The sets follow, then the scene objects and clips, and the engine stops
        // last because finding and destroying objects needs it running.
        for (AnimatorGenericBindingConstant* constant : m_Constants)
            DestroyAnimatorGenericBindingConstant(constant, m_Allocator);
        for (AnimationSetBindings* set : m_Sets)
            DestroyAnimationSetBindings(set, m_Allocator);
        // Newest first, so an object is destroyed before those made earlier. IDs are kept in place
        // of pointers because a test may already have destroyed an object; its ID then finds
        // nothing and is skipped.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it) {
            if (Object* object = GetInstanceIDMap()->FindObject(*it))
                DestroyObjectImmediate(object);
        }
        m_Engine.Stop();
    }
    // Only an object without a parent is recorded for TearDown. A child belongs to its parent's
    // hierarchy and goes with it, so recording it too would be redundant.
    Vexil::GameObject& MakeObject(const char* name, Vexil::GameObject* parent = nullptr)
    {
        Vexil::GameObject& object = CreateGameObjectWithComponents(name, "Transform", nullptr);
        if (parent != nullptr)
            object.GetTransformPtr()->SetParent(parent->GetTransformPtr());
        else
            m_Made.push_back(object.GetInstanceID());
        return object;
    }
    static Transform& TransformOf(Vexil::GameObject& object) { return *object.GetTransformPtr(); }
    GenericAnimationBindingCache& Cache()
    {
        GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache();
        EXPECT_NE(cache, nullptr);
        return *cache;
    }

    // A clip with a muscle constant whose curves are the values' components, bindings in clip curve order.
    PPtr<AnimationClip> MakeClip(const std::vector<ClipValue>& values)
    {
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectFromClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        m_Made.push_back(clip->GetInstanceID());
        kinetra::ClipDescription description;
        // For each curve of the description, the index of the value it came from. A position
        // followed by a rotation gives 0, 0, 0, 1, 1, 1, 1.
        std::vector<size_t> owner;
        for (size_t v = 0; v < values.size(); ++v) {
            for (const std::vector<::Keyframe>& keys : values[v].components) {
                kinetra::ClipCurveDescription curve;
                curve.curve.Assign(keys.data(), keys.data() + keys.size());
                curve.id = values[v].binding.path;
                curve.typeID = values[v].binding.attribute;
                description.curves.push_back(curve);
                owner.push_back(v);
            }
        }
        std::string error;
        // The builder may put the curves in another order than the description; built.curveOrder
        // gives, for each place in the clip, the index of the described curve. The constant is
        // allocated from the clip's own allocator, since the clip takes it over below.
        const kinetra::BuiltClip built =
            kinetra::BuildClipMuscleConstant(description, clip->GetMuscleClipAllocator(), &error);
        EXPECT_NE(built.constant, nullptr) << error;
        // No value has this index, so the first curve always starts a new binding.
        size_t previous = SIZE_MAX;
        for (size_t curve : built.curveOrder) {
            // The clip stores one binding per value, not per curve, so a binding is added only
            // where the owner changes. Owners 1, 1, 1, 0 give two bindings, value 1 first and then
            // value 0.
            if (owner[curve] != previous) {
                StoredGenericBinding binding;
                static_cast<GenericBinding&>(binding) = values[owner[curve]].binding;
                clip->m_ClipBindingConstant.genericBindings.push_back(binding);
                previous = owner[curve];
            }
        }
        // If the builder had split a value's components, that value would have been added twice
        // and the count would exceed the number of values.
        EXPECT_EQ(clip->m_ClipBindingConstant.genericBindings.size(), values.size()) << "components stay together";
        clip->SetMuscleClip(built.constant, 1);
        return PPtr<AnimationClip>(clip);
    }
    // Without a controller the set is built against the fixture's default-constructed one, so
    // tests that care only about clips need no layers or parameters. The set stays owned by the
    // fixture, and the returned reference is good until TearDown.
    AnimationSetBindings& MakeSet(const std::vector<PPtr<AnimationClip>>& clips,
                                  const kinetra::ControllerConstant* controller = nullptr)
    {
        AnimationSetBindings* set =
            CreateAnimationSetBindings(controller != nullptr ? *controller : m_EmptyController, clips, m_Allocator);
        m_Sets.push_back(set);
        return *set;
    }
    // Binds the full hierarchy without an avatar or a controller. The defaults are captured and
    // trimming is decided during this call, so scene changes a test wants reflected in them must
    // come before it.
    AnimatorGenericBindingConstant& Bind(const AnimationSetBindings& set, Transform& root, bool trim = false)
    {
        AnimatorGenericBindingConstant* constant =
            BuildAnimatorGenericBindingConstant(set, root, nullptr, nullptr, trim, m_Allocator);
        m_Constants.push_back(constant);
        return *constant;
    }
    // The array is sized by the set's untrimmed layout, so its indices match the set's own
    // bindings. It is meant for constants bound without trimming, and the caller destroys it with
    // m_Blobs.
    kinetra::ValueArray* Values(const AnimationSetBindings& set)
    {
        return kinetra::CreateValueArray(set.animationSet->m_BoundValues, m_Blobs);
    }

    // Declared first so that it is constructed before the allocators and containers below and
    // destroyed after them.
    EngineTestScope m_Engine;
    std::vector<SInt32> m_Made;
    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    kinetra::memory::ChainedAllocator m_Blobs{4096};
    kinetra::ControllerConstant m_EmptyController;
    std::vector<AnimationSetBindings*> m_Sets;
    std::vector<AnimatorGenericBindingConstant*> m_Constants;
};

TEST_F(AnimatorBindingsTest, TheRunningEngineHasTheModuleObjectAndItsCache)
{
    ASSERT_NE(dynamic_cast<KinetraAnimation*>(GetKinetraAnimationInterface()), nullptr);
    GenericAnimationBindingCache& cache = Cache();
    // The two sizes bound the valid indices: custom types 0 to 24 and class IDs 0 to 300. Gauge's
    // 292 therefore fits, while the failing cases further down use custom type 30 and class 400 to
    // fall outside.
    EXPECT_EQ(cache.customBindings.size(), 25u);
    EXPECT_EQ(cache.classTables.size(), 301u);
    EXPECT_NE(cache.customBindings[20], nullptr) << "the skinned mesh renderer's blend shapes";
    EXPECT_EQ(cache.isActiveHash, Hash("m_IsActive"));
}

TEST_F(AnimatorBindingsTest, AMaterialColourBindsThroughTheRenderersRegisteredBinding)
{
    FastPropertyName::FromString("_Color");
    Vexil::GameObject& root = MakeObject("root");
    Vexil::GameObject& body = MakeObject("body", &root);
    AddComponent(body, MeshRenderer::GetClassIDStatic(), nullptr, nullptr);
    IAnimationBinding* material = Cache().customBindings[22];
    ASSERT_NE(material, nullptr);
    ASSERT_NE(Cache().customBindings[21], nullptr);
    GenericBinding binding = FloatBinding("body", 25, "");
    ASSERT_TRUE(material->GenerateBinding("material._Color.g", false, binding));
    // The custom type selects the slot of the cache that the bind and the later writes go through,
    // so it has to match the index the binding was fetched from above.
    binding.customType = 22;
    BoundBinding bound;
    ASSERT_EQ(BindGenericFloat(Cache(), binding, TransformOf(body), bound), 100002);
    EXPECT_EQ(bound.kind, 22);
    SetBoundFloatValue(bound, 0.75f);
    EXPECT_FLOAT_EQ(GetBoundFloatValue(bound), 0.75f);
    // The bind looks for the component on the transform it is handed and does not follow the
    // binding's path itself, so the same binding fails on the root.
    EXPECT_EQ(BindGenericFloat(Cache(), binding, TransformOf(root), bound), -1) << "no renderer there";
}

TEST_F(AnimatorBindingsTest, ActiveFlagsBindOnlyBelowTheRootAndBoolsSwitchAtAThousandth)
{
    ConsoleCapture log;
    Vexil::GameObject& root = MakeObject("root");
    Vexil::GameObject& arm = MakeObject("arm", &root);
    BoundBinding bound;
    // The empty path means the animator's own root. Its active flag is refused, so an animation
    // cannot switch off the object that carries it.
    GenericBinding active = FloatBinding("", 1, "m_IsActive");
    EXPECT_EQ(BindGenericFloat(Cache(), active, TransformOf(root), bound), -1) << "the root's own game object";
    EXPECT_EQ(bound.kind, 0);
    active.path = Hash("arm");
    ASSERT_EQ(BindGenericFloat(Cache(), active, TransformOf(arm), bound), 100001);
    EXPECT_EQ(bound.kind, 7);
    EXPECT_EQ(bound.targetObject, &arm);
    // For an active flag the result is false even though the object was switched off, so callers
    // cannot use it to learn whether the flag changed.
    EXPECT_FALSE(SetBoundFloatValue(bound, 0.0005f));
    EXPECT_FALSE(arm.IsActive());
    // The threshold applies to the magnitude: -0.002 is further from zero than 0.001 and so means
    // on, while 0.0005 above meant off.
    SetBoundFloatValue(bound, -0.002f);
    EXPECT_TRUE(arm.IsActive());
    EXPECT_FLOAT_EQ(GetBoundFloatValue(bound), 1.0f);

    auto& behaviour = *static_cast<Behaviour*>(AddComponent(arm, Animation::GetClassIDStatic(), nullptr, nullptr));
    // A bool field binds as 100001, like the active flag, and a float field as 100002. The kind
    // tells the writer how to store the value: 6 for this bool and 5 for the scale component
    // below.
    ASSERT_EQ(BindGenericFloat(Cache(), FloatBinding("arm", 111, "m_Enabled"), TransformOf(arm), bound), 100001);
    EXPECT_EQ(bound.kind, 6);
    EXPECT_TRUE(SetBoundFloatValue(bound, 0.0005f)) << "0.0005 is off";
    EXPECT_FALSE(behaviour.GetEnabled());
    // Change is judged on the stored bool and not on the float: 0.0005 and 0 both mean off, so the
    // second write reports nothing.
    EXPECT_FALSE(SetBoundFloatValue(bound, 0.0f)) << "unchanged";
    EXPECT_TRUE(SetBoundFloatValue(bound, -0.002f));
    EXPECT_TRUE(behaviour.GetEnabled());

    ASSERT_EQ(BindGenericFloat(Cache(), FloatBinding("arm", 4, "m_LocalScale.y"), TransformOf(arm), bound), 100002);
    EXPECT_EQ(bound.kind, 5);
    EXPECT_TRUE(SetBoundFloatValue(bound, 2.5f));
    EXPECT_FALSE(SetBoundFloatValue(bound, 2.5f));
    EXPECT_FLOAT_EQ(TransformOf(arm).GetLocalScale().y, 2.5f);
    EXPECT_NE(Cache().classTables[4], nullptr) << "built on first use";
    EXPECT_TRUE(log.Messages().empty());
}

// A binding of a base class finds its field in the table of the object's own class: a field only a derived class
// has is not looked for at that offset in another class.
TEST_F(AnimatorBindingsTest, TablesAreKeptPerClassOfTheObjectItself)
{
    Vexil::GameObject& skinned = MakeObject("skinned");
    Vexil::GameObject& plain = MakeObject("plain");
    AddComponent(skinned, SkinnedMeshRenderer::GetClassIDStatic(), nullptr, nullptr);
    AddComponent(plain, MeshRenderer::GetClassIDStatic(), nullptr, nullptr);
    // Class 25 is the renderer base class that both components derive from, so the component is
    // found on either object and only the field lookup can tell them apart.
    const GenericBinding offscreen = FloatBinding("", 25, "m_UpdateWhenOffscreen");
    BoundBinding bound;
    EXPECT_EQ(BindGenericFloat(Cache(), offscreen, TransformOf(skinned), bound), 100001);
    EXPECT_EQ(BindGenericFloat(Cache(), offscreen, TransformOf(plain), bound), -1);
    // Asking for class 25 builds no table for class 25. The table goes in the slot of the
    // component actually found, 137 for the skinned renderer, which keeps one class's field
    // offsets from being used on another.
    EXPECT_EQ(Cache().classTables[25], nullptr);
    EXPECT_NE(Cache().classTables[137], nullptr);
}

TEST_F(AnimatorBindingsTest, EveryFailureIsSilentAndLeavesTheBindingEmpty)
{
    ConsoleCapture log;
    Vexil::GameObject& root = MakeObject("root");
    RecordingBinding custom;
    RegisterAnimationBinding(Cache(), 4, 23, &custom);
    GenericBinding pptrOnFloat = FloatBinding("", 4, "m_LocalScale.y");
    pptrOnFloat.isPPtrCurve = 1;
    // The remaining custom cases are copies of this one with another custom type, so they share
    // its path, class and the attribute 7 that RecordingBinding refuses.
    GenericBinding customRefused = FloatBinding("", 4, "x");
    customRefused.customType = 23;
    customRefused.attribute = 7;
    GenericBinding unregistered = customRefused;
    unregistered.customType = 21;
    GenericBinding outOfRange = customRefused;
    outOfRange.customType = 30;
    struct Case {
        const char* what;
        GenericBinding binding;
        bool pptr;
    };
    const Case cases[] = {
        {"no such field", FloatBinding("", 4, "m_Nothing"), false},
        {"no such component", FloatBinding("", 25, "m_Enabled"), false},
        {"a class beyond the tables", FloatBinding("", 400, "m_Enabled"), false},
        {"a reference curve on a float field", pptrOnFloat, true},
        {"the custom binding refuses", customRefused, false},
        {"no binding of that custom type", unregistered, false},
        {"a custom type beyond the registry", outOfRange, false},
        {"a reference curve on a class field", FloatBinding("", 4, "m_LocalScale.y"), true},
        {"a script without a script object", FloatBinding("", 114, "speed"), false},
    };
    for (const Case& c : cases) {
        BoundBinding bound;
        // A fresh binding already has kind 0, which would hide a failure that leaves it untouched.
        // Starting from 99 proves that a failed bind resets it.
        bound.kind = 99;
        const SInt32 type = c.pptr ? BindGenericPPtr(Cache(), c.binding, TransformOf(root), bound)
                                   : BindGenericFloat(Cache(), c.binding, TransformOf(root), bound);
        EXPECT_EQ(type, -1) << c.what;
        EXPECT_EQ(bound.kind, 0) << c.what;
    }
    EXPECT_TRUE(log.Messages().empty());

    // A registered custom type binds through its binding, which the writes reach.
    GenericBinding accepted = customRefused;
    // Any attribute but 7 is accepted by RecordingBinding, and 3 leads to the value index 1003
    // checked at the end. The bound kind is then the custom type itself, 23.
    accepted.attribute = 3;
    BoundBinding bound;
    ASSERT_EQ(BindGenericFloat(Cache(), accepted, TransformOf(root), bound), 100002);
    EXPECT_EQ(bound.kind, 23);
    EXPECT_FALSE(SetBoundFloatValue(bound, 4.0f)) << "custom bindings report no change";
    EXPECT_EQ(custom.value, 4.0f);
    EXPECT_EQ(custom.lastIndex, 1003);
}

TEST_F(AnimatorBindingsTest, TheSetSharesOneLayoutWithConstantTransformsLast)
{
    const ClipValue armStill{TransformChannel("arm", 1), {Constant(1), Constant(2), Constant(3)}};
    const ClipValue armOther{TransformChannel("arm", 1), {Constant(1), Constant(2), Constant(4)}};
    const ClipValue legStill{TransformChannel("leg", 1), {Constant(5), Constant(5), Constant(5)}};
    const ClipValue legMoving{TransformChannel("leg", 1), {Ramp(0, 1), Ramp(5, 6), Ramp(5, 6)}};
    const ClipValue headStill{TransformChannel("head", 3), {Constant(2), Constant(2), Constant(2)}};
    const ClipValue weight{FloatBinding("", 25, "m_Enabled"), {Ramp(0, 1)}};
    // Same path, class and attribute as weight, differing only in the custom type, so the set must
    // not merge the two.
    ClipValue blend = weight;
    blend.binding.customType = 22;

    // arm: constant in both with different values; leg: constant in one, animated in the other; head: constant
    // with one value wherever it appears.
    const PPtr<AnimationClip> first = MakeClip({armStill, legStill, headStill, weight});
    const PPtr<AnimationClip> second = MakeClip({armOther, legMoving, headStill, blend});
    static_cast<AnimationClip*>(first)->m_ClipBindingConstant.pptrCurveMapping.resize(3);
    // The missing clip sits in the middle on purpose: if the set closed the gap, the second clip
    // would move from index 2 to 1 and the checks on index 2 below would fail.
    const AnimationSetBindings& set = MakeSet({first, PPtr<AnimationClip>(), second});
    ASSERT_EQ(set.transformBindingCount, 3u);
    // Only head counts as constant. The arm never moves within a clip, but its z is 3 in one and 4
    // in the other, so it must be written like an animated value; the leg moves in the second
    // clip.
    EXPECT_EQ(set.animatedTransformCount, 2u);
    EXPECT_EQ(set.transformBindings[2].path, Hash("head"));
    // Head's scale has three components and appears in both clips with the same value, so three
    // floats are stored and not six.
    ASSERT_EQ(set.constantValueCount, 3u) << "stored once";
    EXPECT_EQ(set.constantValues[0], 2.0f);
    ASSERT_EQ(set.floatBindingCount, 2u) << "two custom types bind the one property twice";
    EXPECT_EQ(set.floatBindings[0].customType, 0);
    EXPECT_EQ(set.floatBindings[1].customType, 22);

    const kinetra::AnimationSet& animationSet = *set.animationSet;
    ASSERT_EQ(animationSet.m_ClipCount, 3u);
    EXPECT_EQ(animationSet.m_ClipConstant[1].m_Clip, nullptr) << "the missing clip keeps an empty slot";
    const kinetra::AnimationSetClip& a = animationSet.m_ClipConstant[0];
    EXPECT_EQ(a.m_FloatIndices[1], -1) << "the first clip lacks the custom binding";
    EXPECT_NE(a.m_FloatIndices[0], -1);
    // Clip index tables count single curves: two positions take six and the float one, so the
    // scale starts at 7.
    EXPECT_EQ(a.m_ScaleIndices[0] + 0, 7) << "after the two positions and the float";
    EXPECT_EQ(animationSet.m_ClipConstant[2].m_FloatIndices[0], -1);
    // The int table is the clip's references: the evaluation reads ints only inside its bytes.
    EXPECT_EQ(a.m_IntValueTable, static_cast<AnimationClip*>(first)->m_ClipBindingConstant.pptrCurveMapping.data());
    // Three references of four bytes each; the size is in bytes and not in entries.
    EXPECT_EQ(a.m_IntValueTableSize, 12u);
    EXPECT_EQ(animationSet.m_ClipConstant[2].m_IntValueTableSize, 0u);
    const kinetra::ValueArrayConstant& layout = *animationSet.m_BoundValues;
    // The layout counts whole values and not components: two floats, two positions and one scale
    // make five. Floats come first and scales last.
    ASSERT_EQ(layout.m_ValueArray.size(), 5u);
    EXPECT_EQ(layout.m_ValueArray[0].m_Type, UInt32(kinetra::kFloatType));
    EXPECT_EQ(layout.m_ValueArray[4].m_Type, UInt32(kinetra::kScaleType));
    EXPECT_EQ(layout.m_ValueArray[4].m_ID, Hash("head"));

    // A slot index the clip's curves do not reach (from damaged data) sizes no curve count.
    const UInt32 sound = MakeSet({second}).animationSet->m_ClipConstant[0].m_BoundCurveCount;
    kinetra::ClipMuscleConstant* muscle = static_cast<AnimationClip*>(second)->GetMuscleClip();
    // This changes the clip's own muscle constant in place, so checks that need the second clip
    // intact have to come before this point.
    muscle->m_IndexArray.items[0] = INT32_MAX;
    muscle->m_IndexArray.items[1] = 2;
    const AnimationSetBindings& damaged = MakeSet({second});
    EXPECT_EQ(damaged.animationSet->m_ClipConstant[0].m_BoundCurveCount, sound);

    const AnimationSetBindings& empty = MakeSet({});
    EXPECT_EQ(empty.floatBindingCount + empty.pptrBindingCount + empty.transformBindingCount, 0u);
    EXPECT_EQ(empty.floatBindings, nullptr);
    EXPECT_EQ(empty.animationSet->m_ClipCount, 0u);
}

// Two layers share one clip. The first has no mask and the second names only the arm, which shows
// what each mask does to the same bound values.
TEST_F(AnimatorBindingsTest, LayerMasksAndParametersFollowTheController)
{
    kinetra::memory::ChainedAllocator blob(4096);
    auto* controller = blob.Construct<kinetra::ControllerConstant>();
    controller->m_LayerArray.Resize(2, blob);
    for (int l = 0; l < 2; ++l) {
        auto* layer = blob.Construct<kinetra::LayerConstant>();
        layer->m_StateMachineIndex = 0xFFFFFFFFu;
        controller->m_LayerArray[size_t(l)] = layer;
    }
    auto* mask = blob.Construct<kinetra::SkeletonMask>();
    mask->m_Data.Resize(1, blob);
    mask->m_Data[0] = {Hash("arm"), 1.0f};
    controller->m_LayerArray[1]->m_SkeletonMask = mask;
    // A single float parameter. The clip's Speed curve has the same hash, and that match is what
    // ties the parameter to a bound float.
    controller->m_Values = kinetra::CreateValueArrayConstant(kinetra::kFloatType, 1, blob);
    controller->m_Values->m_ValueArray[0].m_ID = Hash("Speed");

    const PPtr<AnimationClip> clip = MakeClip({
        {TransformChannel("arm", 2), {Ramp(0, 1), Ramp(0, 1), Ramp(0, 1), Ramp(0, 1)}},
        {TransformChannel("leg", 2), {Ramp(0, 1), Ramp(0, 1), Ramp(0, 1), Ramp(0, 1)}},
        {FloatBinding("", 95, "Speed"), {Ramp(0, 2)}},
    });
    const AnimationSetBindings& set = MakeSet({clip}, controller);
    const kinetra::AnimationSet& animationSet = *set.animationSet;
    ASSERT_NE(animationSet.m_LayerMasks[0], nullptr);
    const kinetra::ValueArrayMask& open = *animationSet.m_LayerMasks[0];
    const kinetra::ValueArrayMask& masked = *animationSet.m_LayerMasks[1];
    EXPECT_TRUE(open.m_QuaternionValues[0] && open.m_QuaternionValues[1]) << "an empty mask lets all through";
    EXPECT_TRUE(masked.m_FloatValues[0]) << "floats are always on";
    // The order of the two rotations within the set is not something to rely on, so the arm's
    // index is looked up. There are only two, so the leg has the other one.
    const bool armFirst = set.transformBindings[0].path == Hash("arm");
    EXPECT_TRUE(masked.m_QuaternionValues[armFirst ? 0 : 1]);
    EXPECT_FALSE(masked.m_QuaternionValues[armFirst ? 1 : 0]);
    EXPECT_EQ(animationSet.m_ValueToBoundValue[0], 0) << "the parameter is fed by float binding 0";
    EXPECT_EQ(animationSet.m_GravityWeightIndex, -1);
}

TEST_F(AnimatorBindingsTest, WritingAValueArrayBackMovesTransformsAndFields)
{
    Vexil::GameObject& root = MakeObject("root");
    Vexil::GameObject& arm = MakeObject("arm", &root);
    auto& behaviour = *static_cast<Behaviour*>(AddComponent(arm, Animation::GetClassIDStatic(), nullptr, nullptr));
    const PPtr<AnimationClip> clip = MakeClip({
        {TransformChannel("", 1), {Ramp(0, 1), Ramp(0, 1), Ramp(0, 1)}},
        {TransformChannel("arm", 1), {Ramp(0, 1), Ramp(0, 1), Ramp(0, 1)}},
        {TransformChannel("ghost", 2), {Ramp(0, 1), Ramp(0, 1), Ramp(0, 1), Ramp(0, 1)}},
        {TransformChannel("arm", 2), {Ramp(0, 1), Ramp(0, 1), Ramp(0, 1), Ramp(0, 1)}},
        {FloatBinding("arm", 1, "m_IsActive"), {Ramp(0, 1)}},
        {FloatBinding("arm", 111, "m_Enabled"), {Ramp(0, 1)}},
    });
    const AnimationSetBindings& set = MakeSet({clip});
    AnimatorGenericBindingConstant& constant = Bind(set, TransformOf(root));
    // The four are the positions of root and arm and the rotations of ghost and arm. Ghost has no
    // object in the scene, but dropping its entry would shift the later ones away from their value
    // indices.
    ASSERT_EQ(constant.transformBindingCount, 4u) << "the unbound one stays in the list";
    EXPECT_EQ(constant.transformChannels, 3);
    // The root counts as having values to write only while root motion is off.
    EXPECT_TRUE(HasRootTransformValues(constant, false));
    EXPECT_FALSE(HasRootTransformValues(constant, true));
    // Defaults were taken from the scene.
    ASSERT_NE(constant.defaults, nullptr);
    // The two floats may come in either order. The enabled flag's index is found by its class, and
    // one minus it is the active flag's index.
    const SInt32 enabledIndex = set.floatBindings[0].classID == 111 ? 0 : 1;
    EXPECT_EQ(constant.defaults->evaluation.m_DefaultValues->m_FloatValues[size_t(enabledIndex)], 1.0f);

    kinetra::ValueArray& values = *Values(set);
    // Position value i is taken to belong to transform binding i, which holds because positions
    // come first among the transform bindings. The root has path hash 0 and gets a value of its
    // own, so a write that reaches it too early would show.
    for (size_t i = 0; i < values.m_PositionValues.size(); ++i)
        values.m_PositionValues[i] =
            set.transformBindings[i].path == 0 ? kinetra::float4{9, 9, 9, 0} : kinetra::float4{1, 2, 3, 0};
    // The quaternion has length 2, so after normalising its z must read 1.
    for (size_t i = 0; i < values.m_QuaternionValues.size(); ++i)
        values.m_QuaternionValues[i] = kinetra::float4{0, 0, 2, 0};  // normalised on the way
    values.m_FloatValues[size_t(enabledIndex)] = 0.0f;
    values.m_FloatValues[size_t(1 - enabledIndex)] = 1.0f;
    WriteTransformBindings(constant, values, TransformOf(root));
    WriteGenericFloatValues(constant, values);
    // The writes leave their changes pending on the transforms; this walk over the hierarchy sends
    // them.
    NotifyTransformChanges(TransformOf(root));
    EXPECT_TRUE(TransformOf(arm).GetLocalPosition() == Vector3f(1, 2, 3));
    EXPECT_FLOAT_EQ(TransformOf(arm).GetLocalRotation().z, 1.0f);
    EXPECT_TRUE(arm.IsActive());
    EXPECT_FALSE(behaviour.GetEnabled());
    EXPECT_TRUE(TransformOf(root).GetLocalPosition() == Vector3f(0, 0, 0)) << "the root is written on its own";
    WriteRootTransformValues(constant, values, TransformOf(root), true);
    EXPECT_TRUE(TransformOf(root).GetLocalPosition() == Vector3f(0, 0, 0)) << "root motion moves the root itself";
    WriteRootTransformValues(constant, values, TransformOf(root), false);
    EXPECT_TRUE(TransformOf(root).GetLocalPosition() == Vector3f(9, 9, 9));

    // Destroying the behaviour clears its binding only.
    DestroyObjectImmediate(&behaviour);
    EXPECT_EQ(constant.floatBindings[enabledIndex].kind, 0);
    EXPECT_EQ(constant.floatBindings[1 - enabledIndex].kind, 7);
    // The active flag is written after its neighbour was cleared, to show that an emptied binding
    // is skipped without ending the loop or shifting the indices of the rest.
    values.m_FloatValues[size_t(1 - enabledIndex)] = 0.0f;
    WriteGenericFloatValues(constant, values);
    EXPECT_FALSE(arm.IsActive()) << "the others keep writing";
    kinetra::DestroyValueArray(&values, m_Blobs);
}

// The write-back job sends the changes of subtrees where nobody listens; a listener below the root, a pending
// hierarchy change and a listening root with its own change are left, untouched, to the main thread's walk.
TEST_F(AnimatorBindingsTest, QuietSubtreesSendTheirChangesOffTheMainThreadAndTheRestWaits)
{
    Vexil::GameObject& root = MakeObject("root");
    Vexil::GameObject& arm = MakeObject("arm", &root);
    Vexil::GameObject& hand = MakeObject("hand", &arm);
    Vexil::GameObject& leg = MakeObject("leg", &root);
    Vexil::GameObject& foot = MakeObject("foot", &leg);
    Transform* all[] = {&TransformOf(root), &TransformOf(arm), &TransformOf(hand), &TransformOf(leg),
                        &TransformOf(foot)};
    // Turns about z, with w chosen to keep the quaternion at unit length: z of 0.3 gives w of
    // about 0.954. The deferred setter leaves the change pending, which is the state the two
    // senders work on.
    const auto turn = [](Vexil::GameObject& object, float z) {
        TransformOf(object).SetLocalRotationDeferred(Quaternionf(0, 0, z, std::sqrt(1 - z * z)));
    };
    // Flushes what is pending first and clears the flags afterwards, because sending marks
    // transforms as changed. The other order would leave flags from the flush behind.
    const auto reset = [&] {
        NotifyTransformChanges(TransformOf(root));
        for (Transform* transform : all)
            transform->SetHasChanged(false);
    };

    turn(arm, 0.1f);
    turn(foot, 0.2f);
    reset();
    // The angles differ from those set before the reset, so both turns are real changes and not
    // writes of values already held.
    turn(arm, 0.3f);
    turn(foot, 0.4f);
    EXPECT_TRUE(SendQuietTransformChanges(TransformOf(root)));
    for (Transform* transform : {&TransformOf(arm), &TransformOf(hand), &TransformOf(foot)}) {
        EXPECT_EQ(transform->GetPendingChanges(), 0);
        EXPECT_TRUE(transform->GetHasChanged()) << "a changed transform and what lies below it";
    }
    // Marking goes down from a changed transform and not up: the foot turned, so its parent leg
    // and the root stay unmarked.
    EXPECT_FALSE(TransformOf(leg).GetHasChanged());
    EXPECT_FALSE(TransformOf(root).GetHasChanged());

    struct Case {
        const char* what;
        Vexil::GameObject* listener;  // receives change messages
        Vexil::GameObject* hierarchyChange;
        bool rootChanged;
    };
    // In the first two cases only the leg's side is held back and the arm's changes still go. In
    // the third the root itself has to send, so its whole hierarchy waits.
    const Case cases[] = {
        {"a listener below the root", &leg, nullptr, false},
        {"a pending parent change", nullptr, &foot, false},
        {"a listening root that changed itself", &root, nullptr, true},
    };
    // Each case takes two steps of 0.05, so every turn is a new angle. Six steps end at 0.8, below
    // 1, which keeps the square root in turn real.
    float angle = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs before the case sets its listener or hierarchy change, so leftovers of the previous
        // case are gone and only this case's changes are pending.
        reset();
        turn(arm, angle += 0.05f);
        turn(foot, angle += 0.05f);
        if (c.listener != nullptr)
            TransformOf(*c.listener).SetSendChanged(true);
        if (c.hierarchyChange != nullptr)
            TransformOf(*c.hierarchyChange).AddPendingChanges(kParentChanged);
        if (c.rootChanged)
            TransformOf(root).SetLocalPositionDeferred(Vector3f(1, 0, 0));
        EXPECT_FALSE(SendQuietTransformChanges(TransformOf(root)));
        EXPECT_NE(TransformOf(foot).GetPendingChanges(), 0) << "left for the main thread";
        if (c.rootChanged)
            EXPECT_NE(TransformOf(root).GetPendingChanges(), 0);
        else
            EXPECT_EQ(TransformOf(arm).GetPendingChanges(), 0) << "a quiet sibling subtree still went";
        // The extra conditions are undone before the final walk: the listener flag is cleared and
        // the hand-made hierarchy change is sent from its own transform. The next case then starts
        // without them.
        if (c.listener != nullptr)
            TransformOf(*c.listener).SetSendChanged(false);
        if (c.hierarchyChange != nullptr)
            TransformOf(*c.hierarchyChange).SendTransformChanged(0);
        NotifyTransformChanges(TransformOf(root));
        for (Transform* transform : all)
            EXPECT_EQ(transform->GetPendingChanges(), 0);
        EXPECT_TRUE(TransformOf(foot).GetHasChanged());
    }
}

TEST_F(AnimatorBindingsTest, ChangedFieldsOfOneObjectMakeOneAfterLoadCallAndUnchangedOnesNone)
{
    Vexil::GameObject& root = MakeObject("root");
    Vexil::GameObject& dial = MakeObject("dial", &root);
    auto& gauge = *static_cast<Gauge*>(AddComponent(dial, Gauge::GetClassIDStatic(), nullptr, nullptr));
    const PPtr<AnimationClip> clip = MakeClip({
        {FloatBinding("dial", kGaugeClassID, "m_Low"), {Ramp(0, 1)}},
        {FloatBinding("dial", kGaugeClassID, "m_High"), {Ramp(0, 1)}},
    });
    const AnimationSetBindings& set = MakeSet({clip});
    const AnimatorGenericBindingConstant& constant = Bind(set, TransformOf(root));
    kinetra::ValueArray& values = *Values(set);
    values.m_FloatValues[0] = 2.0f;
    values.m_FloatValues[1] = 3.0f;
    WriteGenericFloatValues(constant, values);
    EXPECT_EQ(gauge.m_AnimationWrites, 1) << "one run of changes on one object";
    // Which field got which value depends on the order of the bindings in the set, so the sum is
    // checked: 2 + 3 either way.
    EXPECT_EQ(gauge.m_Low + gauge.m_High, 5.0f);
    WriteGenericFloatValues(constant, values);
    EXPECT_EQ(gauge.m_AnimationWrites, 1) << "the values it already holds";
    kinetra::DestroyValueArray(&values, m_Blobs);
}

TEST_F(AnimatorBindingsTest, TrimmingDropsConstantTransformsThatAlreadyShowTheirValues)
{
    Vexil::GameObject& root = MakeObject("root");
    Vexil::GameObject& a = MakeObject("a", &root);
    Vexil::GameObject& b = MakeObject("b", &root);
    // Both objects start exactly at the constants the clip holds for them, 1 and 2, which is the
    // condition for leaving those bindings out.
    TransformOf(a).SetLocalPosition(Vector3f(1, 1, 1));
    TransformOf(b).SetLocalPosition(Vector3f(2, 2, 2));
    const PPtr<AnimationClip> clip = MakeClip({
        {TransformChannel("a", 2), {Ramp(0, 1), Ramp(0, 1), Ramp(0, 1), Ramp(0, 1)}},
        {TransformChannel("a", 1), {Constant(1), Constant(1), Constant(1)}},
        {TransformChannel("b", 1), {Constant(2), Constant(2), Constant(2)}},
    });
    const AnimationSetBindings& set = MakeSet({clip});
    ASSERT_EQ(set.transformBindingCount, 3u);
    // Only a's rotation moves. The positions of a and b are constant and so come last, where
    // trimming can cut them off as a tail.
    ASSERT_EQ(set.animatedTransformCount, 1u);
    const AnimatorGenericBindingConstant& still = Bind(set, TransformOf(root), true);
    EXPECT_EQ(still.transformBindingCount, 1u);
    EXPECT_TRUE(still.transformsAtConstants);
    EXPECT_EQ(still.defaults->evaluation.m_BoundValues->m_ValueArray.size(), 1u) << "the trimmed values are left out";
    EXPECT_EQ(Bind(set, TransformOf(root), false).transformBindingCount, 3u);

    // Moving the last constant one by more than the tolerance keeps every binding up to it.
    Transform& last = set.transformBindings[2].path == Hash("b") ? TransformOf(b) : TransformOf(a);
    last.SetLocalPosition(last.GetLocalPosition() + Vector3f(2e-5f, 0, 0));
    // Trimming compares with the scene at bind time, so a new constant is needed to see the move.
    // The last binding must be kept and trimming only shortens the tail, so all three remain
    // although the other constant still matches.
    const AnimatorGenericBindingConstant& moved = Bind(set, TransformOf(root), true);
    EXPECT_EQ(moved.transformBindingCount, 3u);
    EXPECT_FALSE(moved.transformsAtConstants);
}

// An avatar whose skeleton follows root, arm and arm/hand, with the hand as its one human bone.
kinetra::AvatarConstant* MakeAvatar(kinetra::memory::ChainedAllocator& blob)
{
    auto* avatar = blob.Construct<kinetra::AvatarConstant>();
    auto* skeleton = blob.Construct<kinetra::Skeleton>();
    skeleton->m_NodeCount = 3;
    skeleton->m_Node = blob.ConstructArray<kinetra::Node>(3);
    skeleton->m_ID = blob.ConstructArray<UInt32>(3);
    const char* const paths[3] = {"", "arm", "arm/hand"};
    for (int i = 0; i < 3; ++i) {
        // Each node's parent is the one before it, and the first gets -1, which marks it as the
        // root of the chain.
        skeleton->m_Node[size_t(i)].m_ParentId = i - 1;
        skeleton->m_ID[size_t(i)] = Hash(paths[i]);
    }
    avatar->m_AvatarSkeleton = skeleton;
    avatar->m_HumanSkeletonIndexArray.Resize(1, blob);
    // The entry is an index into the skeleton and not a path: human bone 0 is node 2, the hand.
    avatar->m_HumanSkeletonIndexArray[0] = 2;
    return avatar;
}

TEST_F(AnimatorBindingsTest, AvatarNodesFollowTheirTransformsAndForgetDestroyedOnes)
{
    kinetra::memory::ChainedAllocator blob(4096);
    const kinetra::AvatarConstant& avatar = *MakeAvatar(blob);
    Vexil::GameObject& root = MakeObject("root");
    Vexil::GameObject& arm = MakeObject("arm", &root);
    Vexil::GameObject& hand = MakeObject("hand", &arm);
    // This child of the root has no skeleton node. It must not appear among the exposed
    // transforms, although it sits at the same level as the arm.
    MakeObject("other", &root);

    AvatarTransformBinding* full = BuildAvatarTransformBinding(TransformOf(root), &avatar, m_Allocator);
    ASSERT_EQ(full->skeletonNodeCount, 3u);
    EXPECT_EQ(full->bindFlags, 3);
    EXPECT_EQ(full->rootInstanceID, root.GetInstanceID());
    EXPECT_EQ(full->skeletonTransforms[0], &TransformOf(root)) << "the hand's ancestors are marked too";
    EXPECT_EQ(full->skeletonTransforms[1], &TransformOf(arm));
    EXPECT_EQ(full->skeletonTransforms[2], &TransformOf(hand));

    // The stripped form exposes the root's children that follow a node.
    AvatarTransformBinding* stripped = BuildStrippedAvatarTransformBinding(TransformOf(root), avatar, m_Allocator);
    // The arm is the only match: the other child follows no node, and the hand follows one but is
    // not a direct child of the root.
    ASSERT_EQ(stripped->exposedCount, 1u);
    EXPECT_EQ(stripped->exposedTransforms[0].transform, &TransformOf(arm));
    EXPECT_EQ(stripped->exposedTransforms[0].poseIndex, 1);
    kinetra::SkeletonPose pose;
    // The pose has one entry per skeleton node. The arm's pose index is 1, so only that entry
    // needs a position.
    pose.m_X.Resize(3, blob);
    pose.m_X[1].t = kinetra::float4{4, 5, 6, 0};
    WriteExposedTransforms(*stripped, pose);
    EXPECT_TRUE(TransformOf(arm).GetPosition() == Vector3f(4, 5, 6));

    DestroyObjectImmediate(&hand);
    EXPECT_EQ(full->skeletonTransforms[2], nullptr);
    EXPECT_EQ(full->skeletonTransforms[1], &TransformOf(arm));
    // Both bindings refer to this arm, so one destruction has to clear the entry in each of them,
    // including the stripped one built separately.
    DestroyObjectImmediate(&arm);
    EXPECT_EQ(stripped->exposedTransforms[0].transform, nullptr);
    WriteExposedTransforms(*stripped, pose);  // skips the destroyed one
    // These two were built directly and not through a fixture helper, so TearDown does not know of
    // them.
    DestroyAvatarTransformBinding(full, m_Allocator);
    DestroyAvatarTransformBinding(stripped, m_Allocator);
}

TEST_F(AnimatorBindingsTest, AStrippedHierarchyBindsFloatsThroughTheSkeletonAndNoTransforms)
{
    kinetra::memory::ChainedAllocator blob(4096);
    const kinetra::AvatarConstant& avatar = *MakeAvatar(blob);
    Vexil::GameObject& root = MakeObject("root");
    Vexil::GameObject& arm = MakeObject("arm", &root);
    const PPtr<AnimationClip> clip = MakeClip({
        {TransformChannel("arm", 1), {Ramp(0, 1), Ramp(0, 1), Ramp(0, 1)}},
        {FloatBinding("arm", 1, "m_IsActive"), {Ramp(0, 1)}},
        {FloatBinding("other", 1, "m_IsActive"), {Ramp(0, 1)}},
    });
    MakeObject("other", &root);
    const AnimationSetBindings& set = MakeSet({clip});
    AnimatorGenericBindingConstant* constant =
        BuildStrippedAnimatorGenericBindingConstant(set, TransformOf(root), avatar, nullptr, false, m_Allocator);
    // Built without the Bind helper, so it is handed to the fixture here for TearDown to destroy.
    m_Constants.push_back(constant);
    // The clip does animate the arm's position and the arm exists, yet a stripped hierarchy gets
    // no transform bindings. Exposed transforms are written from the global pose instead.
    EXPECT_EQ(constant->transformBindingCount, 0u);
    EXPECT_EQ(constant->transformChannels, 0);
    EXPECT_EQ(constant->rootPositionIndex, -1);
    ASSERT_EQ(constant->floatBindingCount, 2u);
    // The two active flags may come in either order, so the arm's is found by its path hash.
    const int armIndex = set.floatBindings[0].path == Hash("arm") ? 0 : 1;
    EXPECT_EQ(constant->floatBindings[armIndex].kind, 7);
    EXPECT_EQ(constant->floatBindings[armIndex].targetObject, &arm);
    // The object named other does exist under the root. It stays unbound because a stripped
    // hierarchy resolves float paths through the avatar's skeleton, which has no such node.
    EXPECT_EQ(constant->floatBindings[1 - armIndex].kind, 0) << "a path off the skeleton stays unbound";
}

}  // namespace
