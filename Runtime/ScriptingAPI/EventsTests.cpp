// Script events: the order persistent and runtime listeners run in, the snapshot an invocation takes (and the
// one a nested invocation of the same event takes), removal by target and method, the argument checks of the
// typed calls, and how stored listeners become entries.
#include "Runtime/ScriptingAPI/Events.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingAPI/TestSupport/RaisedText.h"
#include "Runtime/ScriptingAPI/TestSupport/ScriptClassesTest.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/RuntimeApi.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using TestSupport::RaisedText;

using namespace VexilEngine::Events;
using Transil::String;
using FloatEvent = VexilEvent<float>;
using FloatAction = VexilAction<float>;

// One log shared by the listeners in this file, with an entry per call in the order they ran.
// SetUp empties it before a test, and a test that invokes twice clears it in between, or its
// second check would also see the first run's entries.
std::vector<std::string> s_Calls;

// Entries are separated by one space. An empty log gives an empty string, which is how the tests
// below state that no listener ran.
std::string Joined()
{
    std::string text;
    for (const std::string& call : s_Calls)
        text += (text.empty() ? "" : " ") + call;
    return text;
}

// std::to_string writes six decimals, so the trailing zeros go first and then a point left at the
// end: 1.5 goes from "1.500000" to "1.5", and 2 from "2.000000" through "2." to "2". The trimming
// stops at the point, so 10 stays "10".
std::string Number(float value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// An engine object of the test: "live" while its native pointer is set, as the engine's bound wrappers are.
struct ListenerBase : VexilEngine::Object {
    TRANSIL_CLASS(ListenerBase);
    void Hidden(int32_t value) { s_Calls.push_back("hidden:" + std::to_string(value)); }
};
TRANSIL_DEFINE_CLASS(ListenerBase, "Game", "ListenerBase", "TestScripts", VexilEngine::Object)
{
    // Registered as private so that a test can check that a stored listener on a Listener still
    // finds a private method of its base class.
    TRANSIL_METHOD(Hidden).Flags(Transil::kMethodPrivate);
}

struct Listener : ListenerBase {
    TRANSIL_CLASS(Listener);
    TRANSIL_DECLARE_FIELD(String*, m_Name);

    // The new object counts as live because m_CachedPtr is not null. Tests put that field back to
    // null to stand for a destroyed object whose reference is still held.
    static Listener* Make(const char* name)
    {
        auto* made = static_cast<Listener*>(Transil::NewObject(StaticClass()));
        made->m_Name = String::New(name);
        made->m_CachedPtr = made;  // any non-null native pointer
        return made;
    }
    std::string Name() { return String::ToUtf8(m_Name); }
    void OnFloat(float value) { s_Calls.push_back(Name() + ":" + Number(value)); }
    void OnVoid() { s_Calls.push_back(Name() + ":void"); }
    void OnInt(int32_t value) { s_Calls.push_back(Name() + ":int " + std::to_string(value)); }
    void OnText(String* value) { s_Calls.push_back(Name() + ":text " + (value ? value->ToUtf8() : "null")); }
    void OnFlag(bool value) { s_Calls.push_back(Name() + ":bool " + (value ? "true" : "false")); }
    void OnObject(VexilEngine::Object* value)
    {
        // The cast is unchecked, so a test may pass this method just a Listener or null.
        s_Calls.push_back(Name() + ":object " + (value ? static_cast<Listener*>(value)->Name() : "null"));
    }
    void OnListener(Listener* value) { s_Calls.push_back(Name() + ":listener " + (value ? value->Name() : "null")); }
    // Makes the event drop and rebuild its stored listeners while it runs them.
    void OnDirty(float value)
    {
        s_Calls.push_back(Name() + ":dirty " + Number(value));
        s_Dirtied->DirtyPersistentCalls();
    }
    // The event that OnDirty marks. It has to be set before an invocation reaches OnDirty, which
    // uses it without a null test.
    static inline VexilEventBase* s_Dirtied = nullptr;
};
TRANSIL_DEFINE_CLASS(Listener, "Game", "Listener", "TestScripts", ListenerBase)
{
    // Stored listeners name their method as text, so a method has to be registered here to be
    // found by them. The case with "OnNothing" relies on that name being absent.
    TRANSIL_METHOD(OnFloat);
    TRANSIL_METHOD(OnVoid);
    TRANSIL_METHOD(OnInt);
    TRANSIL_METHOD(OnText);
    TRANSIL_METHOD(OnFlag);
    TRANSIL_METHOD(OnObject);
    TRANSIL_METHOD(OnListener);
    TRANSIL_METHOD(OnDirty);
}

class EventsTest : public TestSupport::ScriptClassesTest {
protected:
    void SetUp() override { s_Calls.clear(); }

    // A runtime listener that records its name and the value.
    static FloatAction* Recorder(const char* name)
    {
        String* text = String::New(name);
        // A new delegate is made per call, so a test that wants to remove its recorder later keeps
        // the returned pointer.
        return Transil::NewDelegateFromLambda<FloatAction>(
            [text](float value) { s_Calls.push_back(text->ToUtf8() + ":" + Number(value)); });
    }
    // Adds a stored listener calling `method` on the target in that mode.
    static PersistentCall* AddPersistent(VexilEventBase* event, VexilEngine::Object* target, const char* method,
                                         PersistentListenerMode mode = PersistentListenerMode::EventDefined)
    {
        // The call goes straight into the stored list and the event is not marked dirty. Tests
        // therefore add stored listeners before the first Invoke, which builds the entries from
        // that list.
        PersistentCall* call = Transil::New<PersistentCall>();
        call->m_Target = target;
        call->m_MethodName = String::New(method);
        call->m_Mode = mode;
        event->m_PersistentCalls->m_Calls->Add(call);
        return call;
    }
};

}  // namespace

TEST_F(EventsTest, PersistentListenersRunFirstThenRuntimeOnesInTheOrderAdded)
{
    FloatEvent* event = FloatEvent::New();
    // C is added before the stored A and B, yet runs after them: the kind of listener decides
    // first, the time of adding second.
    event->AddListener(Recorder("C"));
    AddPersistent(event, Listener::Make("A"), "OnFloat");
    AddPersistent(event, Listener::Make("B"), "OnFloat");
    event->AddListener(Recorder("D"));

    event->Invoke(1.5f);
    EXPECT_EQ(Joined(), "A:1.5 B:1.5 C:1.5 D:1.5");
    // The stored listeners became entries once; the next invocation reuses them.
    s_Calls.clear();
    event->Invoke(2);
    EXPECT_EQ(Joined(), "A:2 B:2 C:2 D:2");
}

TEST_F(EventsTest, AnInvocationRunsTheListenersThereWereWhenItStarted)
{
    FloatEvent* event = FloatEvent::New();
    FloatAction* removed = Recorder("D");
    FloatAction* added = Recorder("E");
    event->AddListener(Transil::NewDelegateFromLambda<FloatAction>([event, removed, added](float value) {
        s_Calls.push_back("A:" + Number(value));
        // The list is changed in the first invocation alone. The second one, with 2, then shows
        // the result: D is gone and E stands at the end.
        if (value == 1) {
            event->AddListener(added);
            event->RemoveListener(removed);
        }
    }));
    event->AddListener(Recorder("C"));
    event->AddListener(removed);

    event->Invoke(1);
    EXPECT_EQ(Joined(), "A:1 C:1 D:1");  // D, removed meanwhile, still runs; E, added meanwhile, does not
    s_Calls.clear();
    event->Invoke(2);
    EXPECT_EQ(Joined(), "A:2 C:2 E:2");
}

TEST_F(EventsTest, StoredListenersDroppedDuringAnInvocationStillRunInItAndAreRebuiltOnce)
{
    FloatEvent* event = FloatEvent::New();
    // Set before the first Invoke, because P's OnDirty reads it while the event is running.
    Listener::s_Dirtied = event;
    AddPersistent(event, Listener::Make("P"), "OnDirty");
    AddPersistent(event, Listener::Make("Q"), "OnFloat");
    event->AddListener(Recorder("R"));

    // P runs first and marks the stored listeners dirty while Q, also a stored one, is still
    // waiting. Q:1 in the log shows that the running invocation does not depend on the list that
    // was dropped.
    event->Invoke(1);
    EXPECT_EQ(Joined(), "P:dirty 1 Q:1 R:1");
    s_Calls.clear();
    event->Invoke(2);  // rebuilt from the stored list: each stored listener once
    EXPECT_EQ(Joined(), "P:dirty 2 Q:2 R:2");
    // Cleared so that no later test holds on to this test's event.
    Listener::s_Dirtied = nullptr;
}

TEST_F(EventsTest, ANestedInvocationOfTheSameEventKeepsTheOuterArgumentsAndList)
{
    FloatEvent* event = FloatEvent::New();
    AddPersistent(event, Listener::Make("P"), "OnFloat");
    event->AddListener(Transil::NewDelegateFromLambda<FloatAction>([event](float value) {
        s_Calls.push_back("A:" + Number(value));
        // The test on the value ends the recursion: the nested run passes 2 and so starts no third
        // one.
        if (value == 1)
            event->Invoke(2);
    }));
    event->AddListener(Recorder("B"));
    event->AddListener(Recorder("C"));

    event->Invoke(1);
    // The outer invocation goes on after A with its own value, and no listener runs twice for it.
    EXPECT_EQ(Joined(), "P:1 A:1 P:2 A:2 B:2 C:2 B:1 C:1");
    s_Calls.clear();
    // An invocation without nesting checks that the inner one left no extra entries behind.
    event->Invoke(3);
    EXPECT_EQ(Joined(), "P:3 A:3 B:3 C:3");
}

TEST_F(EventsTest, AListenerThatRaisesStopsTheInvocationAndTheNextOneCallsEachOnce)
{
    FloatEvent* event = FloatEvent::New();
    bool raise = true;
    // The listener holds a pointer to the flag rather than a copy, so the test can turn the
    // failure off between the two invocations. The local outlives both.
    bool* raiseRef = &raise;
    event->AddListener(Recorder("A"));
    event->AddListener(Transil::NewDelegateFromLambda<FloatAction>([raiseRef](float) {
        s_Calls.push_back("B");
        if (*raiseRef)
            Transil::ThrowInvalidOperation("listener failed");
    }));
    event->AddListener(Recorder("C"));

    // B logs before it raises, so the log shows that B was reached, and the absence of C shows
    // that the exception ended the run.
    EXPECT_EQ(RaisedText([&] { event->Invoke(1); }), "System.InvalidOperationException: listener failed");
    EXPECT_EQ(Joined(), "A:1 B");
    raise = false;
    s_Calls.clear();
    // An invocation cut short must leave nothing that the next one would repeat: A, B and C appear
    // once each.
    event->Invoke(2);
    EXPECT_EQ(Joined(), "A:2 B C:2");
}

TEST_F(EventsTest, RemoveListenerTakesEveryRuntimeEntryOfTheTargetAndMethodOnly)
{
    FloatEvent* event = FloatEvent::New();
    Listener* a = Listener::Make("A");
    Listener* b = Listener::Make("B");
    FloatAction* onA = Transil::NewDelegate<FloatAction, &Listener::OnFloat>(a);
    AddPersistent(event, a, "OnFloat");
    event->AddListener(onA);
    event->AddListener(Transil::NewDelegate<FloatAction, &Listener::OnFloat>(b));
    event->AddListener(Transil::NewDelegate<FloatAction, &Listener::OnFloat>(a));  // the same target and method

    // Removing a delegate that matches no entry leaves the list as it was and raises nothing.
    event->RemoveListener(Recorder("never added"));
    event->Invoke(1);
    // Four calls: the stored listener of A, then onA, B and the second delegate on A.
    EXPECT_EQ(Joined(), "A:1 A:1 B:1 A:1");

    s_Calls.clear();
    // Two entries go with one call, onA itself and the separate delegate with the same target and
    // method, so the match is not by delegate identity.
    event->RemoveListener(onA);
    event->Invoke(2);
    EXPECT_EQ(Joined(), "A:2 B:2");  // the stored listener of A stays
    EXPECT_EQ(RaisedText([&] { event->RemoveListener(static_cast<FloatAction*>(nullptr)); }),
              "System.NullReferenceException: ");
}

TEST_F(EventsTest, ANullListenerIsAcceptedAndRaisesWhenItsTurnComes)
{
    FloatEvent* event = FloatEvent::New();
    event->AddListener(Recorder("A"));
    // Adding null raises nothing here. The entry keeps its place in the order, so A runs first and
    // B is not reached.
    event->AddListener(nullptr);
    event->AddListener(Recorder("B"));
    EXPECT_EQ(RaisedText([&] { event->Invoke(1); }), "System.NullReferenceException: ");
    EXPECT_EQ(Joined(), "A:1");
}

TEST_F(EventsTest, TypedCallsCheckTheArgumentArrayBeforeCalling)
{
    // The call object is used directly, without an event, so that the test can hand it argument
    // arrays of the wrong shape.
    InvokableCall<float>* call = InvokableCall<float>::New(Recorder("A"));
    // Builds a script array from the listed items; a nullptr item stays a null element.
    auto array = [](std::vector<Transil::Object*> items) {
        auto* made = Transil::Array<Transil::Object*>::New(static_cast<int32_t>(items.size()));
        for (size_t i = 0; i < items.size(); ++i)
            made->Set(static_cast<int32_t>(i), items[i]);
        return made;
    };
    const float half = 0.5f;
    const int32_t seven = 7;
    struct Case {
        const char* name;
        Transil::Array<Transil::Object*>* args;
        std::string raised;
    };
    // The expected texts show how the checks differ: a missing array is a null reference, a wrong
    // length or a wrong boxed type is an argument error, and a null element fails as a null
    // reference rather than as a wrong type. An empty text means the call goes through.
    const Case kCases[] = {
        {"no array", nullptr, "System.NullReferenceException: "},
        {"two elements", array({nullptr, nullptr}),
         "System.ArgumentException: Passed argument 'args' is invalid size. Expected size is 1"},
        {"empty", array({}), "System.ArgumentException: Passed argument 'args' is invalid size. Expected size is 1"},
        {"a boxed int", array({Transil::Box(Transil::ClassOf<int32_t>(), &seven)}),
         "System.ArgumentException: Passed argument 'args[0]' is of the wrong type. Type:System.Int32 "
         "Expected:System.Single"},
        {"a null element", array({nullptr}), "System.NullReferenceException: "},
        {"a boxed float", array({Transil::Box(Transil::ClassOf<float>(), &half)}), ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        s_Calls.clear();
        EXPECT_EQ(RaisedText([&] { call->Invoke(c.args); }), c.raised);
        // A refused array must leave the log empty, which proves that the check came before the
        // listener was called.
        EXPECT_EQ(Joined(), c.raised.empty() ? "A:0.5" : "");
    }
    // A string is an object; a boxed float is not a string.
    InvokableCall<String*>* text = InvokableCall<String*>::New(Transil::NewDelegateFromLambda<VexilAction<String*>>(
        [](String* value) { s_Calls.push_back(value->ToUtf8()); }));
    EXPECT_EQ(RaisedText([&] { text->Invoke(array({Transil::Box(Transil::ClassOf<float>(), &half)})); }),
              "System.ArgumentException: Passed argument 'args[0]' is of the wrong type. Type:System.Single "
              "Expected:System.String");
}

TEST_F(EventsTest, ACachedCallPassesItsStoredArgumentWhateverItIsGiven)
{
    Listener* a = Listener::Make("A");
    auto* method = Transil::MethodInfo::New(Listener::StaticClass()->FindMethod("OnFloat"));
    CachedInvokableCall<float>* call = CachedInvokableCall<float>::New(a, method, 0.5f);
    const int32_t seven = 7;
    // Wrong in two ways for a float call, with two elements and a boxed int first.
    // InvokableCall<float> refuses such an array, while the cached call passes its own 0.5.
    auto* wrong = Transil::Array<Transil::Object*>::New(2);
    wrong->Set(0, Transil::Box(Transil::ClassOf<int32_t>(), &seven));
    call->Invoke(wrong);
    call->Invoke(nullptr);
    EXPECT_EQ(Joined(), "A:0.5 A:0.5");
    // A target or method that is missing is refused when the call is made.
    auto paramName = [](const std::function<void()>& make) -> std::string {
        // Gives back the parameter name from an ArgumentNullException and a plain text for the
        // other outcomes, so a failing check shows what happened instead.
        try {
            make();
        } catch (const Transil::ScriptException& exception) {
            if (auto* argument = Transil::As<Transil::ArgumentNullException>(exception.Get()))
                return String::ToUtf8(argument->get_ParamName());
            return "another exception";
        }
        return "nothing raised";
    };
    EXPECT_EQ(paramName([&] { CachedInvokableCall<float>::New(nullptr, method, 1); }), "target");
    EXPECT_EQ(paramName([&] { CachedInvokableCall<float>::New(a, nullptr, 1); }), "function");
}

TEST_F(EventsTest, StoredListenersBecomeEntriesByTheirModeAndMethod)
{
    Listener* a = Listener::Make("A");
    Listener* other = Listener::Make("Other");
    Listener* dead = Listener::Make("Dead");
    // The reference stays valid while the native pointer is null, which is the state of a
    // destroyed engine object that a script still refers to.
    dead->m_CachedPtr = nullptr;
    struct Case {
        const char* name;
        // Runs after AddPersistent has filled in the call, so it can replace what was set there,
        // as the destroyed target case does. It may be empty.
        std::function<void(PersistentCall*)> setUp;
        const char* method;
        PersistentListenerMode mode;
        std::string calls;
    };
    using Mode = PersistentListenerMode;
    // The event is invoked with 4 in each case, so a 4 in the log comes from the event's own
    // argument and other values come from the cached arguments.
    const Case kCases[] = {
        {"event defined", {}, "OnFloat", Mode::EventDefined, "A:4"},
        {"event defined, wrong parameters", {}, "OnInt", Mode::EventDefined, ""},
        {"void", {}, "OnVoid", Mode::Void, "A:void"},
        {"int: exactly one int32, the cached value", [](PersistentCall* c) { c->m_Arguments->m_IntArgument = 9; },
         "OnInt", Mode::Int, "A:int 9"},
        {"int: a float method is not found", {}, "OnFloat", Mode::Int, ""},
        {"float", [](PersistentCall* c) { c->m_Arguments->m_FloatArgument = 0.25f; }, "OnFloat", Mode::Float, "A:0.25"},
        {"string", [](PersistentCall* c) { c->m_Arguments->m_StringArgument = String::New("hi"); }, "OnText",
         Mode::String, "A:text hi"},
        {"bool", [](PersistentCall* c) { c->m_Arguments->m_BoolArgument = true; }, "OnFlag", Mode::Bool, "A:bool true"},
        {"object of the engine object class", [other](PersistentCall* c) { c->m_Arguments->m_ObjectArgument = other; },
         "OnObject", Mode::Object, "A:object Other"},
        {"object of a named class",
         [other](PersistentCall* c) {
             c->m_Arguments->m_ObjectArgument = other;
             c->m_Arguments->m_ObjectArgumentAssemblyTypeName = String::New("Game.Listener, TestScripts");
         },
         "OnListener", Mode::Object, "A:listener Other"},
        {"object of an unknown class name: the engine object class",
         [other](PersistentCall* c) {
             c->m_Arguments->m_ObjectArgument = other;
             c->m_Arguments->m_ObjectArgumentAssemblyTypeName = String::New("Game.NoSuchClass, TestScripts");
         },
         "OnObject", Mode::Object, "A:object Other"},
        {"object of another class than the method takes: null",
         [other](PersistentCall* c) {
             c->m_Arguments->m_ObjectArgument = other;
             c->m_Arguments->m_ObjectArgumentAssemblyTypeName =
                 String::New("VexilEngine.ScriptableObject, VexilEngine");
             c->m_MethodName = String::New("OnObject");
         },
         "OnObject", Mode::Object, ""},
        {"a private method of a base class", [](PersistentCall* c) { c->m_Arguments->m_IntArgument = 3; }, "Hidden",
         Mode::Int, "hidden:3"},
        {"off", [](PersistentCall* c) { c->m_CallState = VexilEventCallState::Off; }, "OnFloat", Mode::EventDefined,
         ""},
        {"empty method name", {}, "", Mode::EventDefined, ""},
        {"destroyed target", [dead](PersistentCall* c) { c->m_Target = dead; }, "OnFloat", Mode::EventDefined, ""},
        {"no such method", {}, "OnNothing", Mode::Void, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        s_Calls.clear();
        // A new event per case, so that its entries are built from this one stored listener.
        FloatEvent* event = FloatEvent::New();
        PersistentCall* call = AddPersistent(event, a, c.method, c.mode);
        // Calling an empty std::function would throw, so cases without a set-up step are passed
        // over.
        if (c.setUp)
            c.setUp(call);
        // A stored listener that cannot be used is left out silently: the cases with an empty
        // expected log must not raise either.
        EXPECT_EQ(RaisedText([&] { event->Invoke(4); }), "");
        EXPECT_EQ(Joined(), c.calls);
    }
}

TEST_F(EventsTest, ACachedModeWithoutArgumentsRaisesFromTheInvocationThatBuildsIt)
{
    FloatEvent* event = FloatEvent::New();
    // Adding the broken listener raises nothing. Entries are built inside Invoke, and that is
    // where Int mode needs the cached arguments.
    AddPersistent(event, Listener::Make("A"), "OnInt", PersistentListenerMode::Int)->m_Arguments = nullptr;
    EXPECT_EQ(RaisedText([&] { event->Invoke(1); }), "System.NullReferenceException: ");
}

TEST_F(EventsTest, DeserializingRebuildsTheStoredListenersAndKeepsTheRuntimeOnes)
{
    FloatEvent* event = FloatEvent::New();
    Listener* a = Listener::Make("A");
    PersistentCall* stored = AddPersistent(event, a, "OnFloat");
    event->AddListener(Recorder("R"));
    event->Invoke(1);

    // A changed list takes effect only once the event is dirty again; an entry already built keeps calling its
    // target after the object is destroyed (the test is on the reference).
    stored->m_Target = Listener::Make("B");
    a->m_CachedPtr = nullptr;
    s_Calls.clear();
    event->Invoke(2);
    EXPECT_EQ(Joined(), "A:2 R:2");

    // This makes the event read its stored list again, so the target changed above takes effect
    // and B replaces A. R is a runtime listener and is not in that list, yet it stays.
    event->OnAfterDeserialize();
    s_Calls.clear();
    event->Invoke(3);
    EXPECT_EQ(Joined(), "B:3 R:3");
}

TEST_F(EventsTest, TheEventNamesItsClassTwiceAndRecordsItsTypeName)
{
    VexilEvent<>* plain = VexilEvent<>::New();
    EXPECT_EQ(String::ToUtf8(plain->ToStringImpl()), "VexilEngine.Events.VexilEvent VexilEngine.Events.VexilEvent");
    EXPECT_EQ(String::ToUtf8(plain->m_TypeName), "VexilEngine.Events.VexilEvent, VexilEngine");
    // The argument-less event calls methods without parameters.
    AddPersistent(plain, Listener::Make("A"), "OnVoid");
    plain->Invoke();
    EXPECT_EQ(Joined(), "A:void");

    FloatEvent* typed = FloatEvent::New();
    // The name holds the number of type parameters after the backquote, the full name of the
    // argument in brackets, and last the assembly of the event class, not that of System.Single.
    EXPECT_EQ(String::ToUtf8(typed->m_TypeName), "VexilEngine.Events.VexilEvent`1[System.Single], VexilEngine");
    // The four-argument call class has to be registered although no event in this test uses it.
    EXPECT_NE(Transil::FindClass("VexilEngine.Events", "InvokableCall`4"), nullptr);
}
