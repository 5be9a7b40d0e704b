// Script calls and messages: SendMessage's argument rules (none, int, bool, float, double, string, object;
// the numeric conversions; the script layer's call by name when nothing fits; count mismatches logged),
// coroutine results, and the object model's messages delivered to script methods: the boxed System.Object
// parameter, mismatched script-object classes, disabled receivers and the supported-message mask.
#include "Runtime/Transil/TransilBehaviour.h"

#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"
#include "Runtime/Transil/TransilScript.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ScriptingBackendApi.h"

#include "Platform/Transil/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace TransilBehaviourMessagesTestsFile {

using LifecycleTest::Receiver;
using LifecycleTest::TakeTrace;
using ObjectTest::LogCapture;
using TransilTest::Contains;
using Strings = std::vector<std::string>;

namespace {

// Fixture with one Receiver script on a game object. The script's methods record their calls as
// lines such as "TakeInt 7", and TakeTrace returns and empties that record, which is how the tests
// show both that a call arrived and that none did.
class BehaviourMessages : public LifecycleTest::ScriptBehaviourTest {
protected:
    void SetUp() override
    {
        ScriptBehaviourTest::SetUp();
        m_GameObject = &MakeObject("Receiver");
        m_Behaviour = AddScript(*m_GameObject, Transil::ClassOf<Receiver>());
        ASSERT_NE(m_Behaviour, nullptr);
        // Takes out whatever adding the script recorded, so that each test's expected trace holds
        // only what the test caused.
        TakeTrace();
    }

    // SendMessage's path: the method by name, called with the argument.
    ScriptingExceptionPtr Send(const char* method, Transil::Object* argument)
    {
        ScriptMethodSlot slot = m_Behaviour->FindMethod(method);
        EXPECT_FALSE(slot.IsEmpty()) << method;
        ScriptingExceptionPtr exception = nullptr;
        // The result is dropped and only the exception is returned. Null therefore does not prove
        // that a call was made, since a parameter count mismatch gives null too; the tests check
        // the trace as well.
        m_Behaviour->CallMethodWithArgument(slot, argument, &exception);
        return exception;
    }

    template <class T>
    static Transil::Object* Boxed(T value)
    {
        // T picks the boxed class, so the cases spell it out: Boxed<float>(2.9f) has to reach the
        // argument rules as a float.
        return Transil::BoxValue(value);
    }

    Vexil::GameObject* m_GameObject = nullptr;
    ::TransilBehaviour* m_Behaviour = nullptr;
};

}  // namespace

TEST_F(BehaviourMessages, SendMessageConvertsNumbersAndPassesMatchingKinds)
{
    struct Case {
        const char* method;
        Transil::Object* argument;
        std::string expected;
    };
    // The results 2 and -2 for 2.9 and -2.9 show truncation toward zero, as rounding down would
    // give -3. The int 7 passes with no conversion, and 0.25 and 1.5 are exact in float and
    // double, so rounding cannot disturb the expected text.
    const Case kCases[] = {
        {"TakeInt", Boxed<int32_t>(7), "TakeInt 7"},
        {"TakeFloat", Boxed<int32_t>(3), "TakeFloat 3.000000"},
        {"TakeInt", Boxed<float>(2.9f), "TakeInt 2"},
        {"TakeInt", Boxed<float>(-2.9f), "TakeInt -2"},
        {"TakeInt", Boxed<double>(1e20), "TakeInt 2147483647"},  // saturates rather than overflowing
        {"TakeInt", Boxed<float>(std::numeric_limits<float>::quiet_NaN()), "TakeInt 0"},
        {"TakeDouble", Boxed<float>(1.5f), "TakeDouble 1.500000"},
        {"TakeDouble", Boxed<int32_t>(-4), "TakeDouble -4.000000"},
        {"TakeFloat", Boxed<double>(0.25), "TakeFloat 0.250000"},
        {"TakeBool", Boxed<bool>(true), "TakeBool true"},
        {"TakeString", Transil::String::New("hi"), "TakeString hi"},
        {"TakeObject", Boxed<int32_t>(5), "TakeObject System.Int32"},
        {"NoArgument", Boxed<int32_t>(5), "NoArgument 0"},  // the argument is dropped
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Send(c.method, c.argument), nullptr);
        EXPECT_EQ(TakeTrace(), Strings{c.expected});
    }
}

TEST_F(BehaviourMessages, ArgumentThatFitsNothingGoesToTheScriptLayersCallByName)
{
    // The engine converts neither a string for an int nor a behaviour for a GameObject; the script layer's
    // call by name refuses them too, and its exception comes back to the caller unlogged.
    struct Case {
        const char* method;
        Transil::Object* argument;
    };
    // "12" would parse as a number, but the int branch has no conversion from a string. The
    // Receiver instance fails the subclass test of the class branch, as a Receiver is no
    // GameObject.
    const Case kCases[] = {
        {"TakeInt", Transil::String::New("12")},
        {"TakeGameObject", static_cast<Transil::Object*>(m_Behaviour->GetInstance())},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.method);
        LogCapture log;
        ScriptingExceptionPtr exception = Send(c.method, c.argument);
        EXPECT_EQ(LifecycleTest::Describe(reinterpret_cast<Transil::Object*>(exception)), "System.ArgumentException");
        // Empty because the call by name runs with logException off and Send hands the exception
        // back instead of reporting it.
        EXPECT_EQ(log.Stop(), "");
        EXPECT_EQ(TakeTrace(), Strings{});
    }
}

TEST_F(BehaviourMessages, ParameterCountMismatchIsLoggedAndNothingIsCalled)
{
    struct Case {
        const char* method;
        Transil::Object* argument;
        const char* text;
    };
    const Case kCases[] = {
        {"TakeInt", nullptr, "Calling function TakeInt with no parameters but the function requires 1."},
        {"TakeTwo", Boxed<int32_t>(1), "Calling function TakeTwo with 1 parameter but the function requires 2."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.method);
        LogCapture log;
        // Null here means no exception: the mismatch is reported through the log alone.
        EXPECT_EQ(Send(c.method, c.argument), nullptr);
        const std::string text = log.Stop();
        EXPECT_TRUE(Contains(text, std::string("Failed to call function ") + c.method + " of class Receiver\n"))
            << text;
        EXPECT_TRUE(Contains(text, c.text)) << text;
        EXPECT_EQ(TakeTrace(), Strings{});
    }
}

TEST_F(BehaviourMessages, CoroutineTargetRunsItsFirstStepAtOnce)
{
    ScriptMethodSlot blink = m_Behaviour->FindMethod("Blink");
    // The trace already holds "Blink 0" when the call returns, so the first step ran inside it. No
    // further line follows, so the later steps are not run at once.
    EXPECT_NE(m_Behaviour->CallMethodWithCoroutine(blink, Boxed<int32_t>(3)), nullptr);
    EXPECT_EQ(TakeTrace(), Strings{"Blink 0"});
    // A method whose result is no enumerator starts nothing.
    EXPECT_EQ(m_Behaviour->CallMethodWithCoroutine(m_Behaviour->FindMethod("TakeInt"), Boxed<int32_t>(1)), nullptr);
    // The method itself did run; only no coroutine came of it.
    EXPECT_EQ(TakeTrace(), Strings{"TakeInt 1"});
}

TEST_F(BehaviourMessages, CallByNameTakesOnlyParameterlessMethods)
{
    EXPECT_TRUE(m_Behaviour->CallMethodByName("NoArgument"));
    // The parameterless lookup does not find TakeInt, so this fails before any call and the trace
    // below has no line for it.
    EXPECT_FALSE(m_Behaviour->CallMethodByName("TakeInt"));  // not parameterless
    EXPECT_EQ(TakeTrace(), Strings{"NoArgument 0"});
}

TEST_F(BehaviourMessages, EngineMessagesReachScriptMethodsWithTheirArguments)
{
    MessageData none;
    m_GameObject->SendMessageToComponents(kOnBecameVisible, none);
    MessageData level;
    level.SetInt(4);
    m_GameObject->SendMessageToComponents(kOnLevelWasLoaded, level);
    MessageData paused;
    paused.SetBool(true);
    m_GameObject->SendMessageToComponents(kOnApplicationPause, paused);
    // An int message to a System.Object parameter arrives boxed, never as a raw cell.
    MessageData layer;
    layer.SetInt(2);
    m_GameObject->SendMessageToComponents(kOnAnimatorIK, layer);
    // An engine object arrives as its wrapper.
    MessageData other;
    other.SetPointer(1, m_GameObject);
    m_GameObject->SendMessageToComponents(kOnParticleCollision, other);
    // One comparison after all the sends also checks their order.
    EXPECT_EQ(TakeTrace(), (Strings{"OnBecameVisible 0", "OnLevelWasLoaded 4", "OnApplicationPause true",
                                    "OnAnimatorIK System.Int32", "OnParticleCollision VexilEngine.GameObject"}));
}

TEST_F(BehaviourMessages, ScriptObjectOfTheWrongClassIsLoggedAndNotDelivered)
{
    MessageData fits;
    // The Receiver instance fits because the parameter's class is Component and Receiver derives
    // from it.
    fits.SetScriptObject(m_Behaviour->GetInstance());
    m_GameObject->SendMessageToComponents(kOnControllerColliderHit, fits);
    EXPECT_EQ(TakeTrace(), Strings{"OnControllerColliderHit Game.Receiver"});

    MessageData wrong;
    // A boxed int is a script object but no Component, so the handler's subclass test stops it
    // before the invoke.
    wrong.SetScriptObject(Transil::BoxValue<int32_t>(1));
    LogCapture log;
    m_GameObject->SendMessageToComponents(kOnControllerColliderHit, wrong);
    EXPECT_TRUE(Contains(log.Stop(),
                         "OnControllerColliderHit couldn't be called because the expected parameter "
                         "Component doesn't match Int32."));
    EXPECT_EQ(TakeTrace(), Strings{});
}

TEST_F(BehaviourMessages, DisabledReceiverGetsOnlyMessagesMeantForDisabledScriptsToo)
{
    m_Behaviour->SetEnabled(false);
    MessageData layer;
    layer.SetInt(1);
    m_GameObject->SendMessageToComponents(kOnAnimatorIK, layer);  // not for disabled scripts
    MessageData level;
    level.SetInt(3);
    m_GameObject->SendMessageToComponents(kOnLevelWasLoaded, level);
    // OnAnimatorIK leaves no line: its record carries kMessageNotForDisabledScripts, while
    // OnLevelWasLoaded gets through to the same disabled behaviour.
    EXPECT_EQ(TakeTrace(), Strings{"OnLevelWasLoaded 3"});
}

TEST_F(BehaviourMessages, SupportedMessagesFollowTheResolvedMethods)
{
    // Adds up to 0x192. The missing 0x1 and 0x40 say that Receiver has no OnCollisionStay and no
    // OnAnimatorMove, so adding either to the script changes this value.
    EXPECT_EQ(m_Behaviour->GetSupportedMessages(), 0x2 | 0x10 | 0x80 | 0x100);
    // The object's mask is cut down to the expected bits first, so extra bits from other
    // components would not fail the test.
    EXPECT_EQ(m_GameObject->GetSupportedMessages() & 0x192u, 0x192u);
}

TEST_F(BehaviourMessages, BehaviourWithoutAScriptSupportsNoMessageAndHandlesNone)
{
    ::TransilBehaviour* missing = Make<::TransilBehaviour>();
    // It sits beside the scripted receiver on the same object, so the message sent below has both
    // as candidates.
    m_GameObject->AddComponentInternal(missing);
    EXPECT_EQ(missing->GetSupportedMessages(), 0);
    MessageData none;
    // Without an instance the answer is false before any method slot is read.
    EXPECT_FALSE(::TransilBehaviour::CanHandleNotifyMessage(missing, kOnBecameVisible.messageID, none));
    m_GameObject->SendMessageToComponents(kOnBecameVisible, none);
    EXPECT_EQ(TakeTrace(), Strings{"OnBecameVisible 0"});  // the scripted receiver only
}

}  // namespace TransilBehaviourMessagesTestsFile
