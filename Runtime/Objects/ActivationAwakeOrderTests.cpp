// The awake pass of activation goes through the awake-from-load queue: script behaviours wake after every
// other component, ordered by their scripts' execution order rather than by when they were made.
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"

namespace ActivationAwakeOrderTestsFile {

using namespace SceneTest;
using Vexil::GameObject;

namespace ActivationOrderTest {

// Takes the script behaviour's class ID, so that the queue treats it as one.
class ScriptedRecorder : public RecorderComponent {
    VEXIL_DECLARE_OBJECT_CLASS(ScriptedRecorder, RecorderComponent)
public:
    ScriptedRecorder(MemoryLabel label, ObjectCreationMode mode) : RecorderComponent(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    SInt32 m_ExecutionOrder = 0;
};

VEXIL_IMPLEMENT_OBJECT_CLASS(ScriptedRecorder, 114, false)

SInt32 ExecutionOrderOf(Object* behaviour) { return static_cast<ScriptedRecorder*>(behaviour)->m_ExecutionOrder; }

class ActivationAwakeOrder : public SceneGraphTest {
protected:
    void SetUp() override
    {
        SetClassLifecycleCallbacks(ScriptedRecorder::GetClassIDStatic(), &ScriptedRecorder::RegisterClass, nullptr,
                                   nullptr, nullptr);
        SceneGraphTest::SetUp();
    }
    void TearDown() override
    {
        ResetScriptBehaviourHooks();
        SceneGraphTest::TearDown();
    }
};

}  // namespace ActivationOrderTest

using namespace ActivationOrderTest;

TEST_F(ActivationAwakeOrder, ScriptsWakeLastInExecutionOrder)
{
    GameObject& a = MakeGameObject("A", nullptr, false);
    GameObject& b = MakeGameObject("B", &a, false);
    b.SetActiveFlagInternal(true);
    ScriptedRecorder* first = Make<ScriptedRecorder>();  // the larger instance ID
    ScriptedRecorder* second = Make<ScriptedRecorder>();
    a.AddComponentInternal(first);
    b.AddComponentInternal(second);

    struct Case {
        const char* name;
        bool hooked;
        SInt32 firstOrder, secondOrder;
        const char* firstAwake;  // the game object whose script wakes first
    };
    const Case kCases[] = {
        {"no execution orders: the larger instance ID first", false, 0, 0, "A"},
        {"the lower execution order first", true, 5, -3, "B"},
        {"equal orders: the larger instance ID first", true, 7, 7, "A"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.hooked)
            SetScriptBehaviourHooks({.scriptExecutionOrder = &ExecutionOrderOf});
        first->m_ExecutionOrder = c.firstOrder;
        second->m_ExecutionOrder = c.secondOrder;
        a.Deactivate(kNormalDeactivate);
        g_Trace.clear();
        a.Activate();
        const std::string other = std::string(c.firstAwake) == "A" ? "B" : "A";
        const std::vector<std::string> expected = {"awake RecorderComponent B 8", "awake RecorderComponent A 8",
                                                   std::string("awake ScriptedRecorder ") + c.firstAwake + " 8",
                                                   "awake ScriptedRecorder " + other + " 8"};
        EXPECT_EQ(g_Trace, expected);
    }
}

}  // namespace ActivationAwakeOrderTestsFile
