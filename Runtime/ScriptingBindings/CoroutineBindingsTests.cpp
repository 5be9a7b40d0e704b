// Coroutines as script classes use them: started from Start through TransilBehaviour.StartCoroutine (an
// iterator, a method name, a method name with its argument), stopped by handle, routine, name or all at once,
// and the refusals of the coroutine calls.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Transil::String;

void Record(const std::string& entry) { LifecycleTest::g_Trace.push_back(entry); }

// A behaviour of the game: Start starts one coroutine from an iterator and keeps its handle; the other
// routines are started by the test through the script API, by name or as iterators.
struct Marcher : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Marcher);
    TRANSIL_DECLARE_FIELD(int32_t, m_Steps);
    TRANSIL_DECLARE_FIELD(VexilEngine::Coroutine*, m_March);

    void Start() { m_March = StartCoroutine(March(3)); }
    Transil::Enumerator March(int32_t steps)
    {
        for (int32_t i = 0; i < steps; ++i) {
            ++m_Steps;
            Record("March " + std::to_string(i));
            co_yield nullptr;
        }
    }
    Transil::Enumerator Drum()
    {
        for (int32_t i = 0;; ++i) {
            Record("Drum " + std::to_string(i));
            co_yield nullptr;
        }
    }
};
TRANSIL_DEFINE_CLASS(Marcher, "Game", "CoroutineBindingsMarcher", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(March);
    TRANSIL_METHOD(Drum);
}

class CoroutineBindings : public BindingsTest {
protected:
    void SetUp() override
    {
        BindingsTest::SetUp();
        m_GameObject = &MakeObject("Band");
        ::TransilBehaviour* behaviour = AddScript(*m_GameObject, Transil::ClassOf<Marcher>());
        ASSERT_NE(behaviour, nullptr);
        m_Marcher = static_cast<Marcher*>(behaviour->GetInstance());
        LifecycleTest::TakeTrace();
    }

    // The steps one frame of the loop ran, without its pass markers.
    Strings Frame()
    {
        m_Loop.Frame();
        Strings steps;
        for (std::string& entry : LifecycleTest::TakeTrace())
            if (!entry.empty() && entry[0] != '[')
                steps.push_back(std::move(entry));
        return steps;
    }

    LifecycleTest::TestPlayerLoop m_Loop;
    Vexil::GameObject* m_GameObject = nullptr;
    Marcher* m_Marcher = nullptr;
};

}  // namespace

TEST_F(CoroutineBindings, ACoroutineStartedFromStartRunsOneStepAFrameAndItsHandleStopsIt)
{
    // Start runs in the first frame; its coroutine's first step inside the StartCoroutine call.
    EXPECT_EQ(Frame(), Strings{"March 0"});
    ASSERT_NE(m_Marcher->m_March, nullptr);
    EXPECT_EQ(Frame(), Strings{"March 1"});
    m_Marcher->StopCoroutine(m_Marcher->m_March);
    EXPECT_EQ(Frame(), Strings{});
    EXPECT_EQ(m_Marcher->m_Steps, 2);
    // Stopping a stopped coroutine again does nothing.
    m_Marcher->StopCoroutine(m_Marcher->m_March);
    EXPECT_EQ(Frame(), Strings{});
}

TEST_F(CoroutineBindings, StartsByIteratorOrNameAndStopsByRoutineNameOrAll)
{
    Frame();  // Start's coroutine begins
    Transil::Enumerator drum = m_Marcher->Drum();
    EXPECT_NE(m_Marcher->StartCoroutine(drum), nullptr);
    EXPECT_NE(m_Marcher->StartCoroutine(String::New("Drum")), nullptr);
    EXPECT_NE(m_Marcher->StartCoroutine(String::New("March"), Transil::BoxValue<int32_t>(5)), nullptr);
    EXPECT_EQ(LifecycleTest::TakeTrace(), (Strings{"Drum 0", "Drum 0", "March 0"}));
    EXPECT_EQ(Frame(), (Strings{"March 1", "Drum 1", "Drum 1", "March 1"}));

    m_Marcher->StopCoroutine(static_cast<Transil::IEnumerator*>(drum));  // the iterator started directly
    EXPECT_EQ(Frame(), (Strings{"March 2", "Drum 2", "March 2"}));
    m_Marcher->StopCoroutine(String::New("March"));  // the one started by that name, not Start's iterator
    EXPECT_EQ(Frame(), (Strings{"Drum 3"}));
    m_Marcher->StopAllCoroutines();
    EXPECT_EQ(Frame(), Strings{});
}

TEST_F(CoroutineBindings, AHandleStopsOnlyItsOwnBehavioursCoroutine)
{
    Frame();  // Start's coroutine takes its first step
    Vexil::GameObject& second = MakeObject("Second band");
    auto* other = static_cast<Marcher*>(AddScript(second, Transil::ClassOf<Marcher>())->GetInstance());
    ASSERT_NE(other, nullptr);
    Frame();  // the second one's Start
    EXPECT_EQ(m_Marcher->m_Steps, 2);
    EXPECT_EQ(other->m_Steps, 1);
    other->StopCoroutine(m_Marcher->m_March);  // not its coroutine: nothing stops
    Frame();
    m_Marcher->StopCoroutine(other->m_March);  // nor here
    Frame();
    EXPECT_EQ(m_Marcher->m_Steps, 3);
    EXPECT_EQ(other->m_Steps, 3);
}

TEST_F(CoroutineBindings, CoroutineCallsRefuseNullArgumentsAndOtherEngineClasses)
{
    const std::string nullArgument = "System.NullReferenceException: (null)";
    EXPECT_EQ(RaisedText([&] { m_Marcher->StartCoroutine(static_cast<Transil::IEnumerator*>(nullptr)); }),
              nullArgument);
    EXPECT_EQ(RaisedText([&] { m_Marcher->StartCoroutine(static_cast<String*>(nullptr)); }), nullArgument);
    EXPECT_EQ(RaisedText([&] { m_Marcher->StopCoroutine(static_cast<Transil::IEnumerator*>(nullptr)); }), nullArgument);
    EXPECT_EQ(RaisedText([&] { m_Marcher->StopCoroutine(static_cast<VexilEngine::Coroutine*>(nullptr)); }),
              nullArgument);

    // A wrapper of an engine object that is no script behaviour (the game object's Transform).
    auto* transform =
        static_cast<VexilEngine::TransilBehaviour*>(GetOrCreateScriptingObject(m_GameObject->GetTransformPtr()));
    EXPECT_EQ(RaisedText([&] { transform->StartCoroutine(m_Marcher->Drum()); }),
              "System.ArgumentException: Coroutines can only be started from a TransilBehaviour");
    EXPECT_EQ(RaisedText([&] { transform->StopCoroutine(static_cast<Transil::IEnumerator*>(m_Marcher->Drum())); }),
              "System.ArgumentException: Coroutines can only be stopped on a TransilBehaviour");
    EXPECT_EQ(RaisedText([&] { transform->StopCoroutine(String::New("Drum")); }), "");
    EXPECT_EQ(LifecycleTest::TakeTrace(), Strings{});

    // An inactive game object starts nothing: null and the behaviour's error.
    m_GameObject->SetActive(false);
    LogCapture capture;
    EXPECT_EQ(m_Marcher->StartCoroutine(m_Marcher->Drum()), nullptr);
    EXPECT_NE(capture.Stop().find("Coroutine couldn't be started because the the game object 'Band' is inactive!"),
              std::string::npos);
}

// A message names its receiver exactly, whatever the name's length or letters: the short ASCII names go through
// unconverted, the others converted, and neither reaches a method of a nearby name.
TEST_F(CoroutineBindings, MessagesByNameStartTheNamedRoutineOnly)
{
    Frame();  // Start's coroutine begins
    VexilEngine::GameObject* band = m_Marcher->get_gameObject();
    band->SendMessage(String::New("Drum"));
    band->BroadcastMessage(String::New("Drum"), nullptr, VexilEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(LifecycleTest::TakeTrace(), (Strings{"Drum 0", "Drum 0"}));
    const char16_t accented[] = {u'D', u'r', u'\u00fc', u'm'};
    const std::string longName = "Drum" + std::string(70, 'x');
    for (String* name :
         {String::New("Dru"), String::New("Drums"), String::NewUtf16(accented, 4), String::New(longName.c_str())}) {
        band->SendMessage(name, nullptr, VexilEngine::SendMessageOptions::DontRequireReceiver);
        band->BroadcastMessage(name, nullptr, VexilEngine::SendMessageOptions::DontRequireReceiver);
    }
    EXPECT_EQ(LifecycleTest::TakeTrace(), Strings{});
}
