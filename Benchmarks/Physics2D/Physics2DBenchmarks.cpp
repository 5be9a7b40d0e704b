// The 2D physics module against Box2D used bare, on the same scenes: the whole fixed step of 500 boxes falling
// on an edge (the module's step with its sub-step check, overlap pass and pose write-back into the transforms,
// against one b2World::Step), all-hit rays through a field of 1,000 boxes (the module's query with its
// start-point test, filter, one hit per collider and sort, against b2World::RayCast collecting every fixture),
// and the delivery of collision messages against sending them in a plain loop.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Colliders2D.h"
#include "Runtime/Physics2D/Collision2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <vector>

namespace Physics2DBenchmark {

constexpr float kStep = 0.02f;
constexpr int kContactReceiverClassID = 1293;

template <class T>
T* Make()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// Counts the 2D collision messages it receives.
class ContactReceiver2D : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(ContactReceiver2D, Vexil::Component)
public:
    ContactReceiver2D(MemoryLabel label, ObjectCreationMode mode) : Vexil::Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    static void InitializeClass();
    static int s_Received;
};
VEXIL_IMPLEMENT_OBJECT_CLASS(ContactReceiver2D, kContactReceiverClassID, false)
int ContactReceiver2D::s_Received = 0;

void Count(Object*, int, MessageData&) { ++ContactReceiver2D::s_Received; }

void ContactReceiver2D::InitializeClass()
{
    for (const MessageIdentifier* message : {&kOnCollisionEnter2D, &kOnCollisionStay2D, &kOnCollisionExit2D})
        RegisterMessageHandler(kContactReceiverClassID, *message, &Count, kMessageParameterCollision2D);
}

void RegisterClasses()
{
    RegisterPhysics2DClassLifecycles();
    SetClassLifecycleCallbacks(kContactReceiverClassID, &ContactReceiver2D::RegisterClass,
                               &ContactReceiver2D::InitializeClass, nullptr, nullptr);
}

// The object model with the 2D classes (once per process), the manager and the settings, once per benchmark.
class Scene2D {
public:
    Scene2D()
    {
        StartObjectSystemForBenchmarks(&RegisterClasses);
        CreatePhysics2DManager();
        m_Settings = Make<Physics2DSettings>();
        m_Settings->Reset();
        GetManagerContext().SetManager(ManagerContext::kPhysics2DSettings, m_Settings);
        m_Manager = GetPhysics2DManager();
    }
    ~Scene2D()
    {
        for (Vexil::GameObject* gameObject : m_Objects)
            DestroyObjectImmediate(gameObject);
        GetManagerContext().SetManager(ManagerContext::kPhysics2DSettings, nullptr);
        DeleteObject(m_Settings);
        DestroyPhysics2DManager();
        ResetPhysics2DWorldIfEmpty();
    }
    template <class Fill>
    Vexil::GameObject& Add(const Vector3f& position, Fill&& fill)
    {
        Vexil::GameObject* gameObject = Make<Vexil::GameObject>();
        Transform* transform = Make<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        transform->SetPosition(position);
        fill(*gameObject);
        gameObject->Activate();
        m_Objects.push_back(gameObject);
        return *gameObject;
    }
    void AddFloor(float halfWidth)
    {
        Add(Vector3f(0, 0, 0), [halfWidth](Vexil::GameObject& gameObject) {
            auto* edge = Make<EdgeCollider2D>();
            gameObject.AddComponentInternal(edge);
            gameObject.AddComponentInternal(Make<ContactReceiver2D>());
            edge->Reset();
            const Vector2f points[2] = {{-halfWidth, 0}, {halfWidth, 0}};
            edge->SetPoints(points, 2);
        });
    }
    // A dynamic unit box that never sleeps (so that both worlds do the same work every step).
    void AddBox(const Vector3f& position)
    {
        Add(position, [](Vexil::GameObject& gameObject) {
            auto* body = Make<Rigidbody2D>();
            body->Reset();
            gameObject.AddComponentInternal(body);
            auto* box = Make<BoxCollider2D>();
            box->Reset();
            gameObject.AddComponentInternal(box);
            gameObject.AddComponentInternal(Make<ContactReceiver2D>());
            body->SetSleepingMode(0);
        });
    }

    Physics2DSettings* m_Settings = nullptr;
    Physics2DManager* m_Manager = nullptr;
    std::vector<Vexil::GameObject*> m_Objects;
};

// Box i of count: rows of 25, 1.5 apart, from 1 above the floor.
Vector3f StackPoint(int i) { return Vector3f(float(i % 25) * 1.5f - 18.0f, 1.0f + float(i / 25) * 1.5f, 0.0f); }

// A bare world with the same scene: the module's defaults (friction 0.4, density 1, skin 0.01 of the polygons).
struct BareWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    BareWorld()
    {
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(-40, 0), b2Vec2(40, 0));
        b2FixtureDef def;
        def.shape = &edge;
        def.friction = 0.4f;
        ground->CreateFixture(&def);
    }
    void AddBox(const Vector3f& position, b2BodyType type)
    {
        b2BodyDef def;
        def.type = type;
        def.position.Set(position.x, position.y);
        def.allowSleep = false;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1.0f;
        fixture.friction = 0.4f;
        body->CreateFixture(&fixture);
    }
};

// Ray i runs along +x through row i % 40 of the field, from left of it.
void RayOf(int i, Vector2f& origin, Vector2f& direction)
{
    origin = Vector2f(-5.0f, float(i % 40) * 2.0f + 0.25f);
    direction = Vector2f(1.0f, 0.0f);
}

// The field: 40 rows of 25 static boxes, 2 apart.
Vector3f FieldPoint(int i) { return Vector3f(float(i % 25) * 2.0f, float(i / 25) * 2.0f, 0.0f); }

class CollectAll final : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        hits.push_back({fixture, point, normal, fraction});
        return 1.0f;
    }
    struct Hit {
        b2Fixture* fixture;
        b2Vec2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;
};

}  // namespace Physics2DBenchmark

using namespace Physics2DBenchmark;

static void BM_Physics2DFixedStep(benchmark::State& state)
{
    Scene2D scene;
    scene.AddFloor(40.0f);
    for (int i = 0; i < int(state.range(0)); ++i)
        scene.AddBox(StackPoint(i));
    for (auto _ : state)
        scene.m_Manager->FixedUpdate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Physics2DFixedStep)->Arg(500)->Unit(benchmark::kMicrosecond);

static void BM_BareBox2DStep(benchmark::State& state)
{
    BareWorld bare;
    for (int i = 0; i < int(state.range(0)); ++i)
        bare.AddBox(StackPoint(i), b2_dynamicBody);
    for (auto _ : state)
        bare.world.Step(kStep, 8, 3);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareBox2DStep)->Arg(500)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_Physics2DFixedStep/500", "BM_BareBox2DStep/500", 1.5);

static void BM_Physics2DRaycastAll(benchmark::State& state)
{
    Scene2D scene;
    for (int i = 0; i < int(state.range(0)); ++i) {
        scene.Add(FieldPoint(i), [](Vexil::GameObject& gameObject) {
            auto* box = Make<BoxCollider2D>();
            box->Reset();
            gameObject.AddComponentInternal(box);
        });
    }
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    size_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            Vector2f origin, direction;
            RayOf(i, origin, direction);
            hits.clear();
            found += size_t(PhysicsQuery2D::RaycastAll(origin, direction, 100.0f, ~0u, hits));
        }
    }
    if (found != size_t(state.iterations()) * size_t(state.range(0)))
        state.SkipWithError("not every box was hit once");
    state.SetItemsProcessed(int64_t(found));
}
BENCHMARK(BM_Physics2DRaycastAll)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_BareBox2DRayCast(benchmark::State& state)
{
    BareWorld bare;
    for (int i = 0; i < int(state.range(0)); ++i)
        bare.AddBox(FieldPoint(i), b2_staticBody);
    CollectAll callback;
    size_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            Vector2f origin, direction;
            RayOf(i, origin, direction);
            callback.hits.clear();
            bare.world.RayCast(&callback, b2Vec2(origin.x, origin.y),
                               b2Vec2(origin.x + 100.0f * direction.x, origin.y + 100.0f * direction.y));
            found += callback.hits.size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(found));
}
BENCHMARK(BM_BareBox2DRayCast)->Arg(1000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_Physics2DRaycastAll/1000", "BM_BareBox2DRayCast/1000", 1.5);

// The collision messages of count boxes resting on a floor (one pair each, a stay message to both sides every
// step), delivered by the module, against a plain loop sending the same messages with records of its own to the
// same game objects. Both run after an untimed step.
namespace Physics2DBenchmark {
struct RestingBoxes {
    explicit RestingBoxes(int count)
    {
        scene.AddFloor(1200.0f);
        for (int i = 0; i < count; ++i)
            scene.AddBox(Vector3f(float(i) * 2.0f - float(count), 0.5f, 0.0f));
        for (int i = 0; i < 5; ++i)
            scene.m_Manager->FixedUpdate();
    }
    Scene2D scene;
};
}  // namespace Physics2DBenchmark

static void BM_Dispatch2DMessages(benchmark::State& state)
{
    RestingBoxes boxes(int(state.range(0)));
    Physics2DManager& manager = *boxes.scene.m_Manager;
    ContactReceiver2D::s_Received = 0;
    for (auto _ : state) {
        state.PauseTiming();
        manager.SimulateStep();
        state.ResumeTiming();
        manager.DispatchMessages();
    }
    if (ContactReceiver2D::s_Received < int(state.iterations() * state.range(0) * 2))
        state.SkipWithError("not every box touched the floor every step");
    state.counters["messages"] = double(ContactReceiver2D::s_Received) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Dispatch2DMessages)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_SendMessagePlainLoop2D(benchmark::State& state)
{
    RestingBoxes boxes(int(state.range(0)));
    std::vector<Vexil::GameObject*>& objects = boxes.scene.m_Objects;
    Vexil::GameObject* floor = objects[0];
    std::vector<Collision2DRecord> records(objects.size() - 1);
    for (Collision2DRecord& record : records) {
        record.state = kCollision2DStaying;
        record.pointCount = 2;
    }
    Physics2DManager& manager = *boxes.scene.m_Manager;
    for (auto _ : state) {
        state.PauseTiming();
        manager.SimulateStep();
        manager.DispatchMessages();
        state.ResumeTiming();
        for (size_t i = 0; i < records.size(); ++i) {
            Collision2DRecord& record = records[i];
            for (UInt8 side = 0; side < 2; ++side) {
                record.swapped = side;
                MessageData data;
                data.SetPointer(kMessageParameterCollision2D, &record);
                (side == 0 ? objects[i + 1] : floor)->SendMessageToComponents(kOnCollisionStay2D, data);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SendMessagePlainLoop2D)->Arg(1000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_Dispatch2DMessages/1000", "BM_SendMessagePlainLoop2D/1000", 1.5);
