/*
 * Turns what the update managers do to a behaviour into lines of g_Trace, so that a test can
 * compare the order of calls with an expected list. The fixture starts the engine, makes game
 * objects and remembers them by instance ID; recorders added to them link into the managers' lists
 * in AddToManager and unlink in RemoveFromManager. A TestClock answers the time hooks through one
 * file-wide pointer, so those hooks work only between its constructor and its destructor.
 */
#include "Runtime/Objects/TestSupport/BehaviourTestSupport.h"

#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/Objects/Transform.h"

namespace BehaviourTest {

std::vector<std::string> g_Trace;

namespace {
// The hooks are plain functions without a context argument, so they reach the clock through this
// pointer. It holds one clock: a second one would take it over, and the end of either clears it.
TestClock* s_Clock = nullptr;
double ClockFixed() { return s_Clock->fixedTime; }
double ClockDynamic() { return s_Clock->dynamicTime; }
// With fixedTime 0.02 and dynamicTime 0.05 this gives 0.02 inside a fixed step and 0.05 outside.
double ClockActive() { return s_Clock->inFixedStep ? s_Clock->fixedTime : s_Clock->dynamicTime; }
SInt32 ClockFrame() { return s_Clock->frameCount; }

template <class T>
T* Make()
{
    return ObjectTest::MakeObject<T>();
}
}  // namespace

TestClock::TestClock()
{
    s_Clock = this;
    SetTimeManagerHooks(
        {.fixedTime = ClockFixed, .dynamicTime = ClockDynamic, .activeTime = ClockActive, .frameCount = ClockFrame});
}

TestClock::~TestClock()
{
    // The hooks go before the pointer, because a hook called after the pointer is cleared would
    // dereference null.
    ResetTimeManagerHooks();
    s_Clock = nullptr;
}

RecorderBehaviour::RecorderBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_UpdateNode(this),
      m_FixedUpdateNode(this),
      m_LateUpdateNode(this),
      m_SecondUpdateNode(this)
{
}

void RecorderBehaviour::Record(const char* what)
{
    g_Trace.push_back(std::string(what) + " " + (m_GameObject != nullptr ? GetName() : m_Label.c_str()));
}

void RecorderBehaviour::Update()
{
    // Count and record come before the callback, which may destroy this behaviour; no member is
    // read after it returns.
    ++m_Updates;
    Record("update");
    if (m_OnUpdate)
        m_OnUpdate(*this);
}

void RecorderBehaviour::FixedUpdate() { Record("fixed"); }
void RecorderBehaviour::LateUpdate() { Record("late"); }

void RecorderBehaviour::AddToManager()
{
    Record("add");
    // The bits are tested one by one, so joins of 1 | 4 = 5 enter the first and the late manager.
    // Each manager has a node of its own, which lets one behaviour sit in four lists at once.
    if (m_Joins & kJoinBehaviourManager)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, m_ExecutionOrder);
    if (m_Joins & kJoinFixedBehaviourManager)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, m_ExecutionOrder);
    if (m_Joins & kJoinLateBehaviourManager)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, m_ExecutionOrder);
    if (m_Joins & kJoinUpdateManager)
        GetUpdateManager().AddBehaviour(m_SecondUpdateNode, m_ExecutionOrder);
}

void RecorderBehaviour::RemoveFromManager()
{
    Record("remove");
    // All nodes are unlinked whatever m_Joins says, so changing m_Joins after the add leaves none
    // behind.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_SecondUpdateNode.RemoveFromList();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(RecorderBehaviour, kRecorderBehaviourClassID, false)

void BehaviourFixture::SetUp()
{
    g_Trace.clear();
    SetClassLifecycleCallbacks(kRecorderBehaviourClassID, &RecorderBehaviour::RegisterClass, nullptr, nullptr, nullptr);
    m_Engine.Start(EngineModules());
}

void BehaviourFixture::TearDown()
{
    for (SInt32 id : m_Made) {
        // A test may have destroyed the game object already; looking it up by ID finds that out,
        // where a kept pointer would dangle.
        Object* object = GetInstanceIDMap()->FindObject(id);
        if (object == nullptr)
            continue;
        Vexil::GameObject& gameObject = *static_cast<Vexil::GameObject*>(object);
        gameObject.WillDestroyGameObject();
        ObjectTest::DeleteGameObjectWithComponents(gameObject);
    }
    m_Made.clear();
    m_Engine.Stop();
}

Vexil::GameObject& BehaviourFixture::MakeGameObject(const char* name, bool active)
{
    Vexil::GameObject& gameObject = SceneTest::MakeGameObjectWithTransform(name);
    if (active)
        gameObject.Activate();
    m_Made.push_back(gameObject.GetInstanceID());
    return gameObject;
}

RecorderBehaviour& BehaviourFixture::AddRecorder(Vexil::GameObject& gameObject, int executionOrder, UInt32 joins)
{
    RecorderBehaviour* behaviour = Make<RecorderBehaviour>();
    // Order and joins are set before the component is added, since adding can lead to
    // AddToManager, which reads both.
    behaviour->m_ExecutionOrder = executionOrder;
    behaviour->m_Joins = joins;
    gameObject.AddComponentInternal(behaviour);
    return *behaviour;
}

RecorderBehaviour& BehaviourFixture::MakeRecorder(const char* name, int executionOrder, UInt32 joins)
{
    return AddRecorder(MakeGameObject(name), executionOrder, joins);
}

void BehaviourFixture::DestroyComponent(Vexil::Component& component)
{
    Vexil::GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
        component.Deactivate(kWillDestroySingleComponentDeactivate);
    component.WillDestroyComponent();
    // The entry leaves the component list before the deletion, so the game object keeps no pointer
    // to a deleted component.
    if (gameObject != nullptr)
        gameObject->RemoveComponentAtIndex(gameObject->GetComponentIndex(&component));
    DeleteObject(&component);
}

}  // namespace BehaviourTest
