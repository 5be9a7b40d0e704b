#pragma once
// A test behaviour that joins any of the four update managers at its own execution order and records what
// the managers and the enabled state do to it; a fixture with the object model and the test behaviour
// registered, and a settable clock behind the time seam.
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"

#include <functional>
#include <string>
#include <vector>

namespace BehaviourTest {

constexpr int kRecorderBehaviourClassID = 296;

// Which managers a RecorderBehaviour joins.
enum : UInt32 {
    kJoinBehaviourManager = 1,
    kJoinFixedBehaviourManager = 2,
    kJoinLateBehaviourManager = 4,
    kJoinUpdateManager = 8,
};

// Records "update NAME", "fixed NAME", "late NAME", "add NAME" and "remove NAME" (NAME: its game object's
// name, or m_Label while detached).
class RecorderBehaviour : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(RecorderBehaviour, Behaviour)
public:
    RecorderBehaviour(MemoryLabel label, ObjectCreationMode mode);
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    int m_ExecutionOrder = 0;
    UInt32 m_Joins = kJoinBehaviourManager;
    std::string m_Label;
    // Runs inside Update (of either Update manager) after the record is made; it may destroy this behaviour.
    std::function<void(RecorderBehaviour&)> m_OnUpdate;
    int m_Updates = 0;

    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    BehaviourListNode m_SecondUpdateNode;

private:
    void Record(const char* what);
};

extern std::vector<std::string> g_Trace;

// The time the seam answers while a TestClock lives.
struct TestClock {
    TestClock();
    ~TestClock();
    double fixedTime = 0.0;
    double dynamicTime = 0.0;
    bool inFixedStep = false;
    SInt32 frameCount = 0;
};

class BehaviourFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The engine the behaviours run in (a fixture of a library above adds its own modules).
    virtual EngineTestScope::Modules EngineModules() const { return {Module::Objects}; }

    // A game object with a Transform, active when asked; deleted at tear-down when still alive.
    Vexil::GameObject& MakeGameObject(const char* name, bool active = true);
    // A recorder on the game object (added through the component list, so it awakes there).
    RecorderBehaviour& AddRecorder(Vexil::GameObject& gameObject, int executionOrder = 0,
                                   UInt32 joins = kJoinBehaviourManager);
    // One game object with one recorder, named as given.
    RecorderBehaviour& MakeRecorder(const char* name, int executionOrder = 0, UInt32 joins = kJoinBehaviourManager);
    // What the destruction of a component does to a behaviour on an active game object: deactivation for
    // its own destruction, removal from the component list, deletion.
    static void DestroyComponent(Vexil::Component& component);

    EngineTestScope m_Engine;
    std::vector<SInt32> m_Made;  // instance IDs of the game objects
};

}  // namespace BehaviourTest
