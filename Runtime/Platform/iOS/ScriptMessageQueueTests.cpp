// Queued script messages on the main thread: every argument kind as scripts receive it, the nesting cut, the
// console lines for missing objects and receivers, targets destroyed before or during the drain, script
// exceptions, and scripts that queue messages while the drain delivers.
#include "Runtime/Platform/iOS/Internal/ScriptMessageQueue.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Platform/iOS/TestSupport/ScriptMessageQueueTestSupport.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ScriptMessageTest::g_Heard;
using ScriptMessageTest::Listener;
using Strings = std::vector<std::string>;
using Arg = ScriptMessageArgument;

namespace {

// Adds a short way to queue a message to the shared fixture of the same name. The unnamed
// namespace and the qualified base keep the two apart.
class ScriptMessageQueueTest : public ScriptMessageTest::ScriptMessageQueueTest {
protected:
    static void Add(const char* object, const char* method, const Arg& argument = Arg())
    {
        ScriptMessageQueue::Get().Add(object, method, argument);
    }
};

// Wraps the value from the inside out, one single-element array per level. Nested(2, 5) gives
// [[5]], with the value itself on level 3.
Arg Nested(int levels, const Arg& innermost)
{
    Arg argument = innermost;
    for (int i = 0; i < levels; ++i)
        argument = Arg::Array({argument});
    return argument;
}

}  // namespace

TEST_F(ScriptMessageQueueTest, EveryArgumentKindArrivesAsItsScriptValueInQueueOrder)
{
    MakeListener("Target");
    Arg other;
    // Matches none of the known kinds, so the conversion takes its default branch and yields null.
    other.m_Type = 9;
    Arg emptyArray;
    // An array without elements still converts to an array of length zero, not to null, so it
    // needs a method with a parameter.
    emptyArray.m_Type = Arg::kArray;
    struct Case {
        Arg argument;
        const char* heard;
        const char* method = "Hear";
    };
    // Lengths count bytes, not characters: the accented letter takes two, so the five characters
    // of the third row need a length of 6.
    const Case kCases[] = {
        {Arg::Integer(-7), "Hear Int32 -7"},
        {Arg::Float(1.5f), "Hear Single 1.5"},
        {Arg::String("caf\xc3\xa9!", 6), "Hear String caf\xc3\xa9!"},
        {Arg::String("abcdef", 3), "Hear String abc"},  // the length counts, not a terminator
        {Arg::String(nullptr, 5), "Hear String "},      // absent bytes read as ""
        {Arg(), "Ping", "Ping"},                        // no value: null, which calls a method without parameters
        {other, "Ping", "Ping"},
        {emptyArray, "Hear []"},
        {Arg::Array({Arg::Integer(1), Arg::String("x", 1), Arg::Array({Arg::Float(2.0f), Arg()})}),
         "Hear [Int32 1, String x, [Single 2, null]]"},
    };
    Strings expected;
    // Everything is queued before the one drain, so the comparison below checks the order as well
    // as the values.
    for (const Case& c : kCases) {
        Add("Target", c.method, c.argument);
        expected.push_back(c.heard);
    }
    EXPECT_EQ(Drain(), "");
    EXPECT_EQ(g_Heard, expected);
    EXPECT_EQ(ScriptMessageQueue::Get().GetCount(), 0u);
}

// The level counter includes the value being converted, so the outermost array is level 1. Nine
// arrays put the number on level 10, which still passes. Ten put it on level 11, where it becomes
// null while the arrays around it survive.
TEST_F(ScriptMessageQueueTest, ArraysConvertTenLevelsDeepAndArriveWithNullBelow)
{
    MakeListener("Target");
    Add("Target", "Hear", Nested(9, Arg::Integer(5)));   // the value is level 10
    Add("Target", "Hear", Nested(10, Arg::Integer(5)));  // the value is level 11: cut
    Drain();
    // Stops the test here on a wrong count, since the next lines index both entries.
    ASSERT_EQ(g_Heard.size(), 2u);
    EXPECT_EQ(g_Heard[0], "Hear " + std::string(9, '[') + "Int32 5" + std::string(9, ']'));
    EXPECT_EQ(g_Heard[1], "Hear " + std::string(10, '[') + "null" + std::string(10, ']'));
    // The counter unwound: a plain value converts again.
    Add("Target", "Hear", Arg::Integer(1));
    Drain();
    EXPECT_EQ(g_Heard.back(), "Hear Int32 1");
}

TEST_F(ScriptMessageQueueTest, MissingObjectsAndReceiversPrintTheirLinesAndAreDropped)
{
    Vexil::GameObject& root = MakeListener("Root");
    MakeListener("Child", &root);
    Add("Nobody", "Hear");
    Add(nullptr, "Hear");  // reads as ""
    Add("Root", "Missing");
    // The object is found, so the failure is about the receiver. The null name was stored as an
    // empty string, which leaves nothing before the exclamation mark.
    Add("Root", nullptr);
    Add("/Root", "Ping");   // rooted path
    Add("/Child", "Ping");  // not a root
    Add("Root/Child", "Ping");
    const std::string printed = Drain();
    // Seven messages give five lines in queue order and two pings, so one failure does not stop
    // the messages after it.
    EXPECT_EQ(printed,
              "SendMessage: object Nobody not found!\n"
              "SendMessage: object  not found!\n"
              "SendMessage: object Root does not have receiver for function Missing!\n"
              "SendMessage: object Root does not have receiver for function !\n"
              "SendMessage: object /Child not found!\n");
    EXPECT_EQ(g_Heard, (Strings{"Ping", "Ping"}));
    // Nothing is retried.
    EXPECT_EQ(Drain(), "");
    EXPECT_EQ(g_Heard.size(), 2u);
}

// The queue holds names, not objects, and looks each one up at delivery. Destroying a target
// therefore leaves no dangling pointer, only a failed lookup.
TEST_F(ScriptMessageQueueTest, TargetsDestroyedBeforeOrDuringTheDrainAreSkipped)
{
    Vexil::GameObject& doomed = MakeListener("Doomed");
    MakeListener("Vanishing");
    MakeListener("Survivor");
    Add("Doomed", "Hear", Arg::Integer(1));
    Add("Vanishing", "Vanish");
    // In the same batch as the message before it, yet its lookup happens after Vanish has
    // destroyed the object, so it isn't found.
    Add("Vanishing", "Hear", Arg::Integer(2));
    Add("Survivor", "Hear", Arg::Integer(3));
    DestroyObjectImmediate(&doomed);
    const std::string printed = Drain();
    // A receiver that destroys its own object still counts as received: no line for it.
    EXPECT_EQ(printed,
              "SendMessage: object Doomed not found!\n"
              "SendMessage: object Vanishing not found!\n");
    EXPECT_EQ(g_Heard, (Strings{"Vanish", "Hear Int32 3"}));
}

TEST_F(ScriptMessageQueueTest, AScriptExceptionIsLoggedAndTheNextMessageStillArrives)
{
    MakeListener("Target");
    Add("Target", "Refuse");
    Add("Target", "Hear", Arg::Integer(4));
    const std::string printed = Drain();
    EXPECT_NE(printed.find("message refused"), std::string::npos);
    // A method that throws was still found and called, so it must not be reported as a missing
    // receiver too.
    EXPECT_EQ(printed.find("does not have receiver"), std::string::npos);
    EXPECT_EQ(g_Heard, (Strings{"Refuse", "Hear Int32 4"}));
}

TEST_F(ScriptMessageQueueTest, MessagesAScriptQueuesWhileDeliveredArriveInTheSameDrainAfterTheOthers)
{
    MakeListener("Target");
    Add("Target", "Echo", Arg::Integer(3));
    Add("Target", "Hear", Arg::Integer(9));
    EXPECT_EQ(Drain(), "");
    // Round one delivers Echo 3 and Hear 9, while Echo 3 queues Echo 2 for round two. Echo 1 and
    // Echo 0 follow in rounds three and four, so the drain must allow at least four rounds.
    EXPECT_EQ(g_Heard, (Strings{"Echo 3", "Hear Int32 9", "Echo 2", "Echo 1", "Echo 0"}));
    EXPECT_EQ(ScriptMessageQueue::Get().GetCount(), 0u);
}

TEST_F(ScriptMessageQueueTest, AScriptThatQueuesForeverCannotHangTheFrame)
{
    MakeListener("Target");
    Listener::s_KeepQueueing = true;
    Add("Target", "Forever");
    const std::string printed = Drain();
    // Each round delivers one message, which queues the next, so the number of deliveries equals
    // the round limit.
    EXPECT_EQ(g_Heard.size(), size_t(ScriptMessageQueue::kMaxDrainRounds));
    EXPECT_NE(printed.find("delivered next frame"), std::string::npos);
    // The last one queued waits for the next frame, and is delivered then.
    EXPECT_EQ(ScriptMessageQueue::Get().GetCount(), 1u);
    // Must be off before the next drain, or that one would run to the limit and leave a message
    // behind again.
    Listener::s_KeepQueueing = false;
    g_Heard.clear();
    EXPECT_EQ(Drain(), "");
    EXPECT_EQ(g_Heard, (Strings{"Forever"}));
    EXPECT_EQ(ScriptMessageQueue::Get().GetCount(), 0u);
}

TEST_F(ScriptMessageQueueTest, InstalledAsThePlayerLoopsDrain)
{
    InstallPlatformPlayerHooks();
    MakeListener("Target");
    Add("Target", "Hear", Arg::Integer(6));
    // Called through the player's hook rather than the fixture's Drain, to show that installing
    // the hooks connects the real queue.
    GetPlayerPlatformHooks().drainScriptMessages();
    EXPECT_EQ(g_Heard, (Strings{"Hear Int32 6"}));
    ResetPlayerHooks();
}
