// The physics module over the kit against Bullet used bare, on the same scenes: one fixed step of 1,000
// falling spheres (the module's step with its pose write-back into the transforms, against one
// stepSimulation of a bare world), and 1,000 closest-hit rays into a field of 1,000 boxes (the module's
// query with its filter and hit conversion, against rayTest with Bullet's closest-hit callback).
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsRegistration.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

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
    PhysicsScene()
    {
        StartObjectSystemForBenchmarks(&RegisterPhysicsClassLifecycles);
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
