// The physics module over the kit against Bullet used bare, on the same scenes: one fixed step of 1,000
// falling spheres (the module's step with its pose write-back into the transforms, against one
// stepSimulation of a bare world), and 1,000 closest-hit rays into a field of 1,000 boxes (the module's
// query with its filter and hit conversion, against rayTest with Bullet's closest-hit callback); and the
// dispatch of collision messages against sending them in a plain loop; and a step of 200 hinges in chains of
// ten against the same chains of Bullet hinges, with the solver passes and error reduction the kit gives its
// joints; rays on a mesh collider of 20,000 triangles (face and uv filled) against rayTest on the same BVH
// shape; and a mesh cooked through the module (extract, weld, cook, create) against the same arrays built
// into a BVH bare.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsRegistration.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.02f;

template <class T>
T* Make()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// Where body or box i stands: a 10 x 10 x 10 lattice, 3 m apart.
Vector3f LatticePoint(int i)
{
    return Vector3f(float(i % 10) * 3.0f, float(i / 100) * 3.0f, float((i / 10) % 10) * 3.0f);
}

// The object model with the physics classes and a physics manager, once per benchmark.
class PhysicsScene {
public:
    explicit PhysicsScene(void (*registerClasses)() = &RegisterPhysicsClassLifecycles)
    {
        StartObjectSystemForBenchmarks(registerClasses);
        m_Manager = Make<PhysicsManager>();
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        GetManagerContext().SetManager(ManagerContext::kPhysicsManager, m_Manager);
    }
    ~PhysicsScene()
    {
        for (Vexil::GameObject* gameObject : m_Objects)
            DestroyObjectImmediate(gameObject);
        GetManagerContext().SetManager(ManagerContext::kPhysicsManager, nullptr);
        DeleteObject(m_Manager);
        StopObjectSystemForBenchmarks();
    }
    // An active game object at the point, with the components made by the function.
    template <class Fill>
    void Add(const Vector3f& position, Fill&& fill)
    {
        Vexil::GameObject* gameObject = Make<Vexil::GameObject>();
        Transform* transform = Make<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        transform->SetPosition(position);
        fill(*gameObject);
        gameObject->Activate();
        m_Objects.push_back(gameObject);
    }
    PhysicsManager* m_Manager = nullptr;
    std::vector<Vexil::GameObject*> m_Objects;
};

// A bare Bullet world as the kit configures its own (default collision configuration, dynamic AABB tree,
// sequential impulse solver).
struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;

    BareWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
    ~BareWorld()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    void AddBody(btCollisionShape* shape, float mass, const Vector3f& position)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f)
            shape->calculateLocalInertia(mass, inertia);
        states.push_back(std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z))));
        bodies.push_back(std::make_unique<btRigidBody>(mass, states.back().get(), shape, inertia));
        world.addRigidBody(bodies.back().get());
    }
};

}  // namespace

static void BM_PhysicsFixedStep(benchmark::State& state)
{
    PhysicsScene scene;
    for (int i = 0; i < int(state.range(0)); ++i) {
        scene.Add(LatticePoint(i), [](Vexil::GameObject& gameObject) {
            auto* body = Make<Rigidbody>();
            gameObject.AddComponentInternal(body);
            auto* sphere = Make<SphereCollider>();
            gameObject.AddComponentInternal(sphere);
            sphere->SetRadius(0.5f);
        });
    }
    for (auto _ : state)
        scene.m_Manager->FixedStep();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsFixedStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_BareBulletStep(benchmark::State& state)
{
    BareWorld bare;
    btSphereShape sphere(0.5f);
    for (int i = 0; i < int(state.range(0)); ++i)
        bare.AddBody(&sphere, 1.0f, LatticePoint(i));
    for (auto _ : state)
        bare.world.stepSimulation(kStep, 0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareBulletStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_PhysicsFixedStep/1000", "BM_BareBulletStep/1000", 1.3);

namespace {
// Ray i starts in front of the lattice and runs along +z through column i % 100 (every ray hits).
PhysicsRay RayOf(int i)
{
    const Vector3f target = LatticePoint(i % 100);
    return PhysicsRay{Vector3f(target.x, target.y + float(i / 100 % 10) * 3.0f, -10.0f), Vector3f(0, 0, 1)};
}
}  // namespace

static void BM_PhysicsRaycast(benchmark::State& state)
{
    PhysicsScene scene;
    for (int i = 0; i < 1000; ++i) {
        scene.Add(LatticePoint(i), [](Vexil::GameObject& gameObject) {
            auto* box = Make<BoxCollider>();
            gameObject.AddComponentInternal(box);
            box->SetSize(Vector3f(1, 1, 1));
        });
    }
    scene.m_Manager->FixedStep();  // the static actors settle in the broadphase
    const int rays = int(state.range(0));
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < rays; ++i) {
            RaycastHit hit;
            hits += scene.m_Manager->Raycast(RayOf(i), 1000.0f, ~0u, hit) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * rays);
}
BENCHMARK(BM_PhysicsRaycast)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_BareBulletRayTest(benchmark::State& state)
{
    BareWorld bare;
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    for (int i = 0; i < 1000; ++i)
        bare.AddBody(&box, 0.0f, LatticePoint(i));
    bare.world.updateAabbs();
    bare.world.computeOverlappingPairs();
    const int rays = int(state.range(0));
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < rays; ++i) {
            const PhysicsRay ray = RayOf(i);
            const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
            const btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * 1000.0f;
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            bare.world.rayTest(from, to, callback);
            hits += callback.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * rays);
}
BENCHMARK(BM_BareBulletRayTest)->Arg(1000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_PhysicsRaycast/1000", "BM_BareBulletRayTest/1000", 1.3);

// The collision messages of 1,000 balls resting on a floor (one touching pair each, a stay message to both
// sides every step) sent by the manager's event dispatch, against a plain loop sending the same messages with
// records of its own to the same game objects. Both run after an untimed step, from the caches it leaves.
namespace PhysicsBenchmark {

constexpr int kContactReceiverClassID = 1292;

// Counts the collision messages it receives; asks for the touches (message mask bit 0).
class ContactReceiver : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(ContactReceiver, Vexil::Component)
public:
    ContactReceiver(MemoryLabel label, ObjectCreationMode mode) : Vexil::Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    UInt32 GetMessageMask() override { return 1; }
    static void InitializeClass();
    static int s_Received;
};
VEXIL_IMPLEMENT_OBJECT_CLASS(ContactReceiver, kContactReceiverClassID, false)
int ContactReceiver::s_Received = 0;

void Count(Object*, int, MessageData&) { ++ContactReceiver::s_Received; }

void ContactReceiver::InitializeClass()
{
    for (const MessageIdentifier* message : {&kOnCollisionEnter, &kOnCollisionStay, &kOnCollisionExit})
        RegisterMessageHandler(kContactReceiverClassID, *message, &Count, kMessageParameterCollision);
}

void RegisterClasses()
{
    RegisterPhysicsClassLifecycles();
    SetClassLifecycleCallbacks(kContactReceiverClassID, &ContactReceiver::RegisterClass,
                               &ContactReceiver::InitializeClass, nullptr, nullptr);
}

// A floor and count balls resting on it (a few steps run, so every pair persists), each ball and the floor with
// a receiver.
class RestingBalls {
public:
    explicit RestingBalls(int count) : m_Scene(&RegisterClasses)
    {
        m_Scene.Add(Vector3f(0, -0.5f, 0), [](Vexil::GameObject& gameObject) {
            auto* floor = Make<BoxCollider>();
            gameObject.AddComponentInternal(floor);
            floor->SetSize(Vector3f(200, 1, 200));
            gameObject.AddComponentInternal(Make<ContactReceiver>());
        });
        for (int i = 0; i < count; ++i) {
            m_Scene.Add(Vector3f(float(i % 32) * 2.0f - 32.0f, 0.5f, float(i / 32) * 2.0f - 32.0f),
                        [](Vexil::GameObject& gameObject) {
                            gameObject.AddComponentInternal(Make<Rigidbody>());
                            auto* sphere = Make<SphereCollider>();
                            gameObject.AddComponentInternal(sphere);
                            sphere->SetRadius(0.5f);
                            gameObject.AddComponentInternal(Make<ContactReceiver>());
                        });
        }
        for (int i = 0; i < 5; ++i)
            m_Scene.m_Manager->FixedStep();
    }
    PhysicsScene m_Scene;
};

}  // namespace PhysicsBenchmark

static void BM_DispatchContacts(benchmark::State& state)
{
    PhysicsBenchmark::RestingBalls balls(int(state.range(0)));
    PhysicsManager& manager = *balls.m_Scene.m_Manager;
    PhysicsBenchmark::ContactReceiver::s_Received = 0;
    for (auto _ : state) {
        state.PauseTiming();
        manager.SimulateStep();
        state.ResumeTiming();
        manager.DispatchSimulationEvents();
    }
    if (PhysicsBenchmark::ContactReceiver::s_Received < int(state.iterations() * state.range(0) * 2))
        state.SkipWithError("not every ball touched the floor every step");
    state.counters["messages"] = double(PhysicsBenchmark::ContactReceiver::s_Received) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DispatchContacts)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_SendMessagePlainLoop(benchmark::State& state)
{
    PhysicsBenchmark::RestingBalls balls(int(state.range(0)));
    std::vector<Vexil::GameObject*>& objects = balls.m_Scene.m_Objects;
    Vexil::GameObject* floor = objects[0];
    std::vector<CollisionRecord> records(objects.size() - 1);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].events = 8;
        records[i].contacts.resize(1);
    }
    PhysicsManager& manager = *balls.m_Scene.m_Manager;
    for (auto _ : state) {
        // The same step as the dispatch's, untimed, so both start from the caches the step leaves: its events are
        // dispatched (untimed, so that the records do not pile up), then one more step runs, as the candidate's
        // does, so that the timed loop does not find the receivers warm from that dispatch.
        state.PauseTiming();
        manager.SimulateStep();
        manager.DispatchSimulationEvents();
        manager.SimulateStep();
        state.ResumeTiming();
        for (size_t i = 0; i < records.size(); ++i) {
            CollisionRecord& record = records[i];
            for (UInt8 side = 0; side < 2; ++side) {
                record.receiverSide = side;
                MessageData data;
                data.SetPointer(kMessageParameterCollision, &record);
                (side == 0 ? objects[i + 1] : floor)->SendMessageToComponents(kOnCollisionStay, data);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SendMessagePlainLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_DispatchContacts/1000", "BM_SendMessagePlainLoop/1000", 1.5);

// ---- Hinge chains ----

namespace {

constexpr int kChainLinks = 10;
constexpr float kLinkLength = 0.5f;

// Where the top of chain c hangs: chains 2 m apart on a square; each link hangs 30 degrees off the vertical.
Vector3f ChainTop(int chain) { return Vector3f(float(chain % 5) * 2.0f, 0.0f, float(chain / 5) * 2.0f); }
const Vector3f kLinkStep(kLinkLength * 0.5f, -kLinkLength * 0.8660254f, 0.0f);

}  // namespace

static void BM_PhysicsFixedStep_Hinges(benchmark::State& state)
{
    PhysicsScene scene;
    const int chains = int(state.range(0)) / kChainLinks;
    for (int c = 0; c < chains; ++c) {
        Rigidbody* previous = nullptr;
        for (int i = 0; i < kChainLinks; ++i) {
            scene.Add(ChainTop(c) + kLinkStep * float(i + 1), [&](Vexil::GameObject& gameObject) {
                auto* body = Make<Rigidbody>();
                gameObject.AddComponentInternal(body);
                auto* sphere = Make<SphereCollider>();
                gameObject.AddComponentInternal(sphere);
                sphere->SetRadius(0.1f);
                auto* hinge = Make<Vexil::HingeJoint>();
                gameObject.AddComponentInternal(hinge);
                hinge->Reset();
                hinge->SetAxis(Vector3f(0, 0, 1));
                hinge->SetAnchor(-kLinkStep);
                hinge->SetConnectedBody(previous);
                previous = body;
            });
        }
    }
    for (int i = 0; i < 5; ++i)
        scene.m_Manager->FixedStep();
    for (auto _ : state)
        scene.m_Manager->FixedStep();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsFixedStep_Hinges)->Arg(200)->Unit(benchmark::kMicrosecond);

static void BM_BareBulletStep_Hinges(benchmark::State& state)
{
    BareWorld bare;
    btSphereShape sphere(0.1f);
    btRigidBody fixed(0.0f, nullptr, nullptr);
    std::vector<std::unique_ptr<btHingeConstraint>> hinges;
    const int chains = int(state.range(0)) / kChainLinks;
    const btVector3 step(kLinkStep.x, kLinkStep.y, kLinkStep.z);
    for (int c = 0; c < chains; ++c) {
        btRigidBody* previous = &fixed;
        for (int i = 0; i < kChainLinks; ++i) {
            const Vector3f top = ChainTop(c);
            bare.AddBody(&sphere, 1.0f, top + kLinkStep * float(i + 1));
            btRigidBody* body = bare.bodies.back().get();
            // The pivot at the previous link's centre (or the chain's top), the axis along z.
            const btVector3 pivotInPrevious = previous == &fixed ? btVector3(top.x, top.y, top.z) : btVector3(0, 0, 0);
            hinges.push_back(std::make_unique<btHingeConstraint>(*previous, *body, pivotInPrevious, -step,
                                                                 btVector3(0, 0, 1), btVector3(0, 0, 1)));
            hinges.back()->setOverrideNumSolverIterations(20);
            hinges.back()->setParam(BT_CONSTRAINT_ERP, 0.8f, -1);
            bare.world.addConstraint(hinges.back().get(), true);
            previous = body;
        }
    }
    for (int i = 0; i < 5; ++i)
        bare.world.stepSimulation(kStep, 0);
    for (auto _ : state)
        bare.world.stepSimulation(kStep, 0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (auto& hinge : hinges)
        bare.world.removeConstraint(hinge.get());
}
BENCHMARK(BM_BareBulletStep_Hinges)->Arg(200)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_PhysicsFixedStep_Hinges/200", "BM_BareBulletStep_Hinges/200", 1.3);

// ---- Character controller moves ----

namespace {

// Controller c stands on the floor on a 10 x 10 grid, 3 m apart.
Vector3f ControllerFeet(int c) { return Vector3f(float(c % 10) * 3.0f, 0.0f, float(c / 10) * 3.0f); }

}  // namespace

static void BM_ControllerMove(benchmark::State& state)
{
    PhysicsScene scene;
    scene.Add(Vector3f(0, -0.5f, 0), [](Vexil::GameObject& gameObject) {
        auto* floor = Make<BoxCollider>();
        gameObject.AddComponentInternal(floor);
        floor->SetSize(Vector3f(200, 1, 200));
    });
    std::vector<CharacterController*> controllers;
    for (int c = 0; c < int(state.range(0)); ++c) {
        scene.Add(ControllerFeet(c) + Vector3f(0, 1.08f, 0), [&](Vexil::GameObject& gameObject) {
            auto* controller = Make<CharacterController>();
            gameObject.AddComponentInternal(controller);
            controller->Reset();
            controller->SetRadius(0.3f);
            controllers.push_back(controller);
        });
    }
    // Walking back and forth along x.
    float direction = 0.1f;
    for (auto _ : state) {
        for (CharacterController* controller : controllers)
            controller->Move(Vector3f(direction, -0.01f, 0));
        direction = -direction;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ControllerMove)->Arg(100)->Unit(benchmark::kMicrosecond);

// The sweeps those moves make, cast bare: up by the step offset, along the move, down by the step and the
// fall (and the ground probe's extra), with the capsule grown by the skin; then the moved capsule's bounds.
static void BM_BareConvexSweep(benchmark::State& state)
{
    BareWorld bare;
    btBoxShape floorShape(btVector3(100, 0.5f, 100));
    bare.AddBody(&floorShape, 0.0f, Vector3f(0, -0.5f, 0));
    btCapsuleShape capsule(0.3f, 1.4f);
    btCapsuleShape grown(0.38f, 1.4f);
    std::vector<btCollisionObject*> selves;
    for (int c = 0; c < int(state.range(0)); ++c) {
        bare.AddBody(&capsule, 0.0f, ControllerFeet(c) + Vector3f(0, 1.08f, 0));
        selves.push_back(bare.bodies.back().get());
    }
    struct NotSelf : btCollisionWorld::ClosestConvexResultCallback {
        NotSelf() : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}
        const btCollisionObject* self = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            return static_cast<const btCollisionObject*>(proxy->m_clientObject) != self;
        }
    };
    float direction = 0.1f;
    for (auto _ : state) {
        for (btCollisionObject* self : selves) {
            btTransform from = self->getWorldTransform();
            const btVector3 moves[3] = {btVector3(0, 0.3f, 0), btVector3(direction, 0, 0), btVector3(0, -0.35f, 0)};
            for (const btVector3& move : moves) {
                btTransform to = from;
                to.setOrigin(from.getOrigin() + move);
                NotSelf callback;
                callback.self = self;
                bare.world.convexSweepTest(&grown, from, to, callback);
                // Kept through a copy: GCC's DoNotOptimize of a float the next line reads loses the value (the
                // capsules then never moved, and the baseline timed sweeps that ended at once).
                const btScalar fraction = callback.m_closestHitFraction;
                benchmark::DoNotOptimize(fraction);
                from.setOrigin(from.getOrigin() + move * fraction);
            }
            // The moved capsule where the next sweeps find it.
            self->getWorldTransform().setOrigin(from.getOrigin());
            bare.world.updateSingleAabb(self);
        }
        direction = -direction;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareConvexSweep)->Arg(100)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_ControllerMove/100", "BM_BareConvexSweep/100", 1.5);

// ---- Mesh colliders ----

namespace {

// A rolling terrain of n x n vertices, 1 m apart, and its triangles (two a cell), as the mesh holds them.
struct GridArrays {
    std::vector<Vector3f> positions;
    std::vector<SInt32> indices;
};
GridArrays MakeGrid(int n)
{
    GridArrays grid;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            grid.positions.emplace_back(float(x), 0.5f * std::sin(float(x) * 0.3f) * std::cos(float(z) * 0.2f),
                                        float(z));
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            const SInt32 a = z * n + x, b = a + 1, c = a + n, d = c + 1;
            grid.indices.insert(grid.indices.end(), {a, c, b, b, c, d});
        }
    return grid;
}

Mesh* MakeGridMesh(const GridArrays& grid)
{
    Mesh* mesh = Make<Mesh>();
    mesh->SetVertices(grid.positions.data(), UInt32(grid.positions.size()));
    mesh->SetIndexData(grid.indices.data(), UInt32(grid.indices.size()), 0, kPrimitiveTriangles,
                       Mesh::kIndexDataDirtyCollision);
    return mesh;
}

void RegisterMeshAndPhysicsClasses()
{
    RegisterMeshClassLifecycles();
    RegisterPhysicsClassLifecycles();
}

// A 101 x 101 grid: 20,000 triangles.
constexpr int kRayGrid = 101;

// Ray i falls straight down onto a point of the grid's inside.
btVector3 RayStart(int i)
{
    return btVector3(1.0f + float(i % 97) * 1.013f, 10.0f, 1.0f + float((i * 37) % 97) * 1.007f);
}

}  // namespace

static void BM_RaycastMeshCollider(benchmark::State& state)
{
    PhysicsScene scene(&RegisterMeshAndPhysicsClasses);
    const GridArrays grid = MakeGrid(kRayGrid);
    Mesh* mesh = MakeGridMesh(grid);
    scene.Add(Vector3f(0, 0, 0), [&](Vexil::GameObject& gameObject) {
        auto* collider = Make<MeshCollider>();
        gameObject.AddComponentInternal(collider);
        collider->SetSharedMesh(PPtr<Mesh>(mesh));
    });
    scene.m_Manager->FixedStep();
    const int rays = int(state.range(0));
    int hits = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < rays; ++i) {
            const btVector3 start = RayStart(i);
            RaycastHit hit;
            if (scene.m_Manager->Raycast(PhysicsRay{Vector3f(start.x(), start.y(), start.z()), Vector3f(0, -1, 0)},
                                         100.0f, ~0u, hit)) {
                ++hits;
                sum += float(hit.faceID) + hit.uv.x;
            }
        }
    }
    benchmark::DoNotOptimize(hits);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * rays);
    for (Vexil::GameObject* gameObject : scene.m_Objects)
        DestroyObjectImmediate(gameObject);
    scene.m_Objects.clear();
    DeleteObject(mesh);
}
BENCHMARK(BM_RaycastMeshCollider)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_BareBulletRayTestMesh(benchmark::State& state)
{
    const GridArrays grid = MakeGrid(kRayGrid);
    std::vector<unsigned short> indices(grid.indices.begin(), grid.indices.end());
    btIndexedMesh part;
    part.m_numTriangles = int(indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    part.m_triangleIndexStride = 3 * sizeof(unsigned short);
    part.m_numVertices = int(grid.positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(grid.positions.data());
    part.m_vertexStride = sizeof(Vector3f);
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    btTriangleIndexVertexArray arrays;
    arrays.addIndexedMesh(part, PHY_SHORT);
    btBvhTriangleMeshShape shape(&arrays, true, true);
    BareWorld bare;
    bare.AddBody(&shape, 0.0f, Vector3f(0, 0, 0));
    bare.world.updateAabbs();
    const int rays = int(state.range(0));
    int hits = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < rays; ++i) {
            const btVector3 from = RayStart(i), to = from + btVector3(0, -100, 0);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            bare.world.rayTest(from, to, callback);
            if (callback.hasHit()) {
                ++hits;
                sum += callback.m_hitPointWorld.y();
            }
        }
    }
    benchmark::DoNotOptimize(hits);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * rays);
}
BENCHMARK(BM_BareBulletRayTestMesh)->Arg(1000)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_RaycastMeshCollider/1000", "BM_BareBulletRayTestMesh/1000", 1.3);

// A grid of about the given number of vertices (the largest square within it).
static void BM_CookTriangleMesh(benchmark::State& state)
{
    PhysicsScene scene(&RegisterMeshAndPhysicsClasses);
    const int n = int(std::sqrt(double(state.range(0))));
    Mesh* mesh = MakeGridMesh(MakeGrid(n));
    Matrix4x4f identity;
    identity.SetIdentity();
    for (auto _ : state) {
        void* cooked = CreateCollisionMesh(*mesh, false, identity, 0);
        benchmark::DoNotOptimize(cooked);
        ReleaseCollisionTriangleMesh(cooked);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
    DeleteObject(mesh);
}
BENCHMARK(BM_CookTriangleMesh)->Arg(65000)->Unit(benchmark::kMillisecond);

static void BM_BareBvhBuild(benchmark::State& state)
{
    const int n = int(std::sqrt(double(state.range(0))));
    const GridArrays grid = MakeGrid(n);
    std::vector<unsigned short> indices(grid.indices.begin(), grid.indices.end());
    for (auto _ : state) {
        btIndexedMesh part;
        part.m_numTriangles = int(indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(unsigned short);
        part.m_numVertices = int(grid.positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(grid.positions.data());
        part.m_vertexStride = sizeof(Vector3f);
        part.m_indexType = PHY_SHORT;
        part.m_vertexType = PHY_FLOAT;
        btTriangleIndexVertexArray arrays;
        arrays.addIndexedMesh(part, PHY_SHORT);
        btBvhTriangleMeshShape shape(&arrays, true, true);
        benchmark::DoNotOptimize(shape.getOptimizedBvh());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_BareBvhBuild)->Arg(65000)->Unit(benchmark::kMillisecond);
VEXIL_BENCHMARK_RATIO("BM_CookTriangleMesh/65000", "BM_BareBvhBuild/65000", 2.0);
