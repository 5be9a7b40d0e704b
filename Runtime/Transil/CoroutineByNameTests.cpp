// Coroutines started and stopped by method name on a script behaviour: with and without an argument, a
// method whose result is no iterator, names the script class does not have, an inactive game object, and
// the stop by name leaving the coroutines of other names running.
#include "Runtime/Transil/TransilBehaviour.h"

#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingBackendApi.h"

#include "Platform/Transil/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using LifecycleTest::TakeTrace;
using ObjectTest::LogCapture;
using TransilTest::Contains;
using Strings = std::vector<std::string>;

namespace {

// Coroutine targets started by name; each step records "<Method> <step>".
struct Pulse : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Pulse);
    int32_t m_Id;
    Transil::Enumerator Beat();  // three steps, no parameter
    Transil::Enumerator Count(int32_t steps);
    void Plain();  // no iterator: starts nothing
};

void Record(const std::string& entry) { LifecycleTest::g_Trace.push_back(entry); }

Transil::Enumerator Pulse::Beat()
{
    for (int32_t i = 0; i < 3; ++i) {
        Record("Beat " + std::to_string(i));
        co_yield nullptr;
    }
}

Transil::Enumerator Pulse::Count(int32_t steps)
{
    for (int32_t i = 0; i < steps; ++i) {
        Record("Count " + std::to_string(i));
        co_yield nullptr;
    }
}

void Pulse::Plain() { Record("Plain"); }

TRANSIL_DEFINE_CLASS(Pulse, "Game", "CoroutineByNamePulse", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Id);
    TRANSIL_METHOD(Beat);
    TRANSIL_METHOD(Count);
    TRANSIL_METHOD(Plain);
}

class CoroutineByName : public LifecycleTest::ScriptBehaviourTest {
protected:
    void SetUp() override
    {
        ScriptBehaviourTest::SetUp();
        m_GameObject = &MakeObject("Pulse");
        m_Behaviour = AddScript(*m_GameObject, Transil::ClassOf<Pulse>());
        ASSERT_NE(m_Behaviour, nullptr);
        TakeTrace();
    }

    // The steps recorded during one frame of the test loop, without its pass markers.
    Strings Frame(LifecycleTest::TestPlayerLoop& loop)
    {
        loop.Frame();
        Strings steps;
        for (std::string& entry : TakeTrace()) {
            if (entry.empty() || entry[0] != '[')
                steps.push_back(std::move(entry));
        }
        return steps;
    }

    Vexil::GameObject* m_GameObject = nullptr;
    ::TransilBehaviour* m_Behaviour = nullptr;
};

}  // namespace

TEST_F(CoroutineByName, RunsTheNamedMethodAsACoroutineWithOrWithoutArgument)
{
    struct Case {
        const char* name;
        Transil::Object* argument;
        bool starts;
        std::vector<Strings> frames;  // the first entry: what the start itself ran
    };
    const Case kCases[] = {
        {"Beat", nullptr, true, {{"Beat 0"}, {"Beat 1"}, {"Beat 2"}, {}}},
        {"Count", Transil::BoxValue<int32_t>(2), true, {{"Count 0"}, {"Count 1"}, {}}},
        {"Plain", nullptr, false, {{"Plain"}, {}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LifecycleTest::TestPlayerLoop loop;
        NativeCoroutine* record = m_Behaviour->StartCoroutineByName(c.name, c.argument);
        EXPECT_EQ(record != nullptr, c.starts);
        EXPECT_EQ(TakeTrace(), c.frames[0]);
        for (size_t i = 1; i < c.frames.size(); ++i)
            EXPECT_EQ(Frame(loop), c.frames[i]) << "frame " << i;
    }
}

TEST_F(CoroutineByName, RefusesNamesItCannotRunWithTheBehavioursError)
{
    struct Case {
        const char* name;
        bool active;
        std::string error;
    };
    const Case kCases[] = {
        {"Missing", true, "Coroutine 'Missing' couldn't be started!"},
        {"", true, "Coroutine '' couldn't be started!"},
        {nullptr, true, "Coroutine '' couldn't be started!"},
        {"beat", true, "Coroutine 'beat' couldn't be started!"},  // names are matched exactly
        {"Beat", false, "Coroutine 'Beat' couldn't be started because the the game object 'Pulse' is inactive!"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        m_GameObject->SetActive(c.active);
        TakeTrace();
        LogCapture capture;
        EXPECT_EQ(m_Behaviour->StartCoroutineByName(c.name, nullptr), nullptr);
        const std::string text = capture.Stop();
        EXPECT_TRUE(Contains(text, c.error)) << text;
        EXPECT_EQ(TakeTrace(), Strings{});
    }
}

TEST_F(CoroutineByName, StopByNameEndsEveryCoroutineOfThatNameOnly)
{
    LifecycleTest::TestPlayerLoop loop;
    ASSERT_NE(m_Behaviour->StartCoroutineByName("Beat", nullptr), nullptr);
    ASSERT_NE(m_Behaviour->StartCoroutineByName("Count", Transil::BoxValue<int32_t>(3)), nullptr);
    ASSERT_NE(m_Behaviour->StartCoroutineByName("Beat", nullptr), nullptr);
    EXPECT_EQ(TakeTrace(), (Strings{"Beat 0", "Count 0", "Beat 0"}));

    m_Behaviour->StopCoroutineByName("Beat");
    EXPECT_EQ(Frame(loop), Strings{"Count 1"});
    // An unknown name stops nothing.
    m_Behaviour->StopCoroutineByName("Missing");
    EXPECT_EQ(Frame(loop), Strings{"Count 2"});
    EXPECT_EQ(Frame(loop), Strings{});
    // The name can be started again after its stop.
    ASSERT_NE(m_Behaviour->StartCoroutineByName("Beat", nullptr), nullptr);
    EXPECT_EQ(TakeTrace(), Strings{"Beat 0"});
    EXPECT_EQ(Frame(loop), Strings{"Beat 1"});
}
