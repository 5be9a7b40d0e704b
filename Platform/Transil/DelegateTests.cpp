/*
 * Exercises delegates from binding to collection: member, static, virtual and lambda handlers,
 * combining and removing, events, reflection and generic delegate classes. Handlers leave marks in
 * a Recorder's m_Log, so one string shows which of them ran and in what order, while the returned
 * numbers show whose result came back. The log accumulates within a test, so the order of the
 * calls matters, and a test sets it to null where it needs a fresh start.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/TestSupport/TestClasses.h"
#include "Platform/Transil/TestSupport/Unreachable.h"

using namespace Transil;
using namespace TestScripts;

namespace {

// Appending starts from a null m_Log, which Concat treats as empty text; a log that is still null
// therefore means no handler has written.
struct Recorder : Object {
    TRANSIL_CLASS(Recorder);
    String* m_Log;
    void Append(const char* text) { m_Log = String::Concat(m_Log, String::New(text)); }
    // A score of 3 logs "m3" and returns 30, so the mark and the result can be checked separately.
    int32_t OnScore(int32_t score)
    {
        Append(("m" + std::to_string(score)).c_str());
        return score * 10;
    }
    // Not virtual in C++: only the record named "Score" makes it overridable, so a direct C++ call
    // to it on a LoudRecorder would still run this body.
    int32_t ScoreImpl(int32_t score)
    {
        Append("base");
        return score;
    }
    // Shared by the whole process, so a test sets it to zero before counting with it.
    static int32_t s_Static;
    static int32_t OnScoreStatic(int32_t score)
    {
        s_Static += score;
        return -score;
    }
    void Throwing(int32_t) { Raise<InvalidOperationException>("handler failed"); }
};
int32_t Recorder::s_Static = 0;

struct LoudRecorder : Recorder {
    TRANSIL_CLASS(LoudRecorder);
    // Doubles the score, so the result as well as the log tells it from the base method.
    int32_t ScoreImpl(int32_t score)
    {
        Append("loud");
        return score * 2;
    }
};

struct ScoreHandler : Delegate<int32_t(int32_t)> {
    TRANSIL_CLASS(ScoreHandler);
};

struct Scoreboard : Object {
    TRANSIL_CLASS(Scoreboard);
    Event<ScoreHandler> m_Scored;
};

TRANSIL_DEFINE_CLASS(Recorder, "TestScripts", "Recorder", "TestScripts", Object)
{
    TRANSIL_FIELD(m_Log);
    TRANSIL_METHOD(OnScore);
    // The record name "Score" is shared with LoudRecorder's record, which is how a delegate made
    // from the base method can reach the derived one.
    TRANSIL_METHOD_AS(ScoreImpl, "Score").Virtual();
    TRANSIL_METHOD(OnScoreStatic);
    TRANSIL_METHOD(Throwing);
}
TRANSIL_DEFINE_CLASS(LoudRecorder, "TestScripts", "LoudRecorder", "TestScripts", Recorder)
{
    TRANSIL_METHOD_AS(ScoreImpl, "Score");
}
TRANSIL_DEFINE_CLASS(ScoreHandler, "TestScripts", "ScoreHandler", "TestScripts", MulticastDelegate)
{
    // NewDelegateFromMethod looks up this record to learn the return type. Without it the direct
    // binding is never chosen, and the CallDirect check below would fail.
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(Scoreboard, "TestScripts", "Scoreboard", "TestScripts", Object) { TRANSIL_FIELD(m_Scored); }

Recorder* NewRecorder() { return static_cast<Recorder*>(NewObject(Recorder::StaticClass())); }

}  // namespace

TEST(Delegate, BindingsOfEveryKind)
{
    Recorder* recorder = NewRecorder();
    ScoreHandler* member = NewDelegate<ScoreHandler, &Recorder::OnScore>(recorder);
    EXPECT_EQ(ScoreHandler::StaticClass(), member->m_Class);
    EXPECT_TRUE(ScoreHandler::StaticClass()->IsDelegate());
    EXPECT_EQ(30, member->Invoke(3));
    EXPECT_EQ(recorder, member->get_Target());
    EXPECT_EQ(Recorder::StaticClass()->FindMethod("OnScore"), member->m_Method);

    Recorder::s_Static = 0;
    ScoreHandler* staticBound = NewDelegate<ScoreHandler, &Recorder::OnScoreStatic>();
    EXPECT_EQ(-4, staticBound->Invoke(4));
    EXPECT_EQ(4, Recorder::s_Static);

    // A virtual method binds to the target's override.
    LoudRecorder* loud = static_cast<LoudRecorder*>(NewObject(LoudRecorder::StaticClass()));
    // The template argument names the base method, but the record is resolved against the target's
    // class: 5 gives 10 from LoudRecorder, where the base would give 5.
    ScoreHandler* virtualBound = NewDelegate<ScoreHandler, &Recorder::ScoreImpl>(loud);
    EXPECT_EQ(10, virtualBound->Invoke(5));
    EXPECT_EQ("loud", String::ToUtf8(loud->m_Log));

    int32_t offset = 7;
    // The captures, a pointer and an int, are trivially destructible as the closure demands. They
    // are copied, so 1 gives 1 + 7 = 8.
    ScoreHandler* lambda = NewDelegateFromLambda<ScoreHandler>([recorder, offset](int32_t s) {
        recorder->Append("l");
        return s + offset;
    });
    EXPECT_EQ(8, lambda->Invoke(1));
    EXPECT_EQ(Closure::StaticClass(), lambda->get_Target()->m_Class);

    // From a record: exact types go direct, others through the thunk.
    ScoreHandler* fromRecord =
        NewDelegateFromMethod<ScoreHandler>(recorder, Recorder::StaticClass()->FindMethod("OnScore"));
    EXPECT_EQ(reinterpret_cast<void*>(&ScoreHandler::CallDirect), fromRecord->m_Invoker);
    EXPECT_EQ(20, fromRecord->Invoke(2));
    // OnScore returns an int32_t but Action returns nothing, so the types do not match exactly and
    // the call goes through CallReflected, which drops the result.
    Action<int32_t>* reflected =
        NewDelegateFromMethod<Action<int32_t>>(recorder, Recorder::StaticClass()->FindMethod("OnScore"));
    EXPECT_EQ(reinterpret_cast<void*>(&Action<int32_t>::CallReflected), reflected->m_Invoker);
    reflected->Invoke(9);
    // The marks come from member(3), lambda(1), fromRecord(2) and reflected(9); the static and
    // loud delegates write nothing here.
    EXPECT_EQ("m3lm2m9", String::ToUtf8(recorder->m_Log));

    EXPECT_THROW((NewDelegate<ScoreHandler, &Recorder::OnScore>(nullptr)), ScriptException);
    EXPECT_THROW(NewDelegateFromMethod<ScoreHandler>(nullptr, Recorder::StaticClass()->FindMethod("OnScore")),
                 ScriptException);
    EXPECT_THROW(NewDelegateFromMethod<ScoreHandler>(recorder, Derived::StaticClass()->FindMethod("Swap")),
                 ScriptException);
}

TEST(Delegate, MulticastCallsEarlierFirstAndRemovesTheLastOccurrence)
{
    Recorder* recorder = NewRecorder();
    ScoreHandler* a = NewDelegate<ScoreHandler, &Recorder::OnScore>(recorder);
    ScoreHandler* b = NewDelegateFromLambda<ScoreHandler>([recorder](int32_t s) {
        recorder->Append("b");
        return s + 1;
    });
    // The inner pair is flattened: the list is a, b, a with three entries, not a pair nested in
    // another.
    ScoreHandler* chain = Combine(Combine(a, b), a);
    EXPECT_EQ(3, chain->InvocationCount());
    EXPECT_EQ(10, chain->Invoke(1));  // the last handler's result
    EXPECT_EQ("m1bm1", String::ToUtf8(recorder->m_Log));

    recorder->m_Log = nullptr;
    ScoreHandler* removed = Remove(chain, a);  // the last a goes
    // What remains is a, b, so Invoke(1) returns b's 1 + 1 = 2. Had the first a gone instead, the
    // log would read "bm1".
    EXPECT_EQ(2, removed->InvocationCount());
    EXPECT_EQ(2, removed->Invoke(1));
    EXPECT_EQ("m1b", String::ToUtf8(recorder->m_Log));
    EXPECT_TRUE(ObjectEquals(Combine(a, b), removed));
    // A list reduced to one entry comes back as that single delegate itself, and removing the last
    // one gives null.
    EXPECT_EQ(b, Remove(removed, a));
    EXPECT_EQ(nullptr, Remove(b, b));
    EXPECT_EQ(removed, Remove(removed, NewDelegate<ScoreHandler, &Recorder::OnScoreStatic>()));  // absent: unchanged
    // Event::Add depends on this: the first handler is combined with a null field.
    EXPECT_EQ(a, Combine<ScoreHandler>(nullptr, a));
    // Separately made delegates are equal when target and method agree; another recorder as target
    // makes them differ.
    EXPECT_TRUE(ObjectEquals(a, NewDelegate<ScoreHandler, &Recorder::OnScore>(recorder)));
    EXPECT_FALSE(ObjectEquals(a, NewDelegate<ScoreHandler, &Recorder::OnScore>(NewRecorder())));

    // The cast only satisfies Combine's single template parameter. The object keeps its own class,
    // and that mismatch is what raises.
    auto* otherClass =
        reinterpret_cast<ScoreHandler*>(NewDelegate<Func<int32_t, int32_t>, &Recorder::OnScore>(recorder));
    EXPECT_THROW(Combine(a, otherClass), ScriptException);

    // A throwing handler stops the invocation; the exception reaches the caller.
    ScoreHandler* throwing = NewDelegateFromLambda<ScoreHandler>(
        [](int32_t) -> int32_t { Raise<InvalidOperationException>("handler failed"); });
    // Cleared so that a null log afterwards proves that a, second in the list, never ran.
    recorder->m_Log = nullptr;
    EXPECT_THROW(Combine(throwing, a)->Invoke(1), ScriptException);
    EXPECT_EQ(nullptr, recorder->m_Log);
}

TEST(Delegate, EventsAndDynamicInvoke)
{
    Scoreboard* board = static_cast<Scoreboard*>(NewObject(Scoreboard::StaticClass()));
    // Event forwards StaticClass to its delegate class, so the field is recorded as a
    // ScoreHandler.
    EXPECT_EQ(ScoreHandler::StaticClass(), Scoreboard::StaticClass()->FindField("m_Scored")->m_Type->m_Class);
    Recorder* recorder = NewRecorder();
    ScoreHandler* handler = NewDelegate<ScoreHandler, &Recorder::OnScore>(recorder);
    EXPECT_FALSE(board->m_Scored);
    board->m_Scored.Raise(1);  // no handlers: nothing
    board->m_Scored += handler;
    // Adding the same handler again is not ignored: Raise(2) logs "m2" twice, and each removal
    // takes away one entry until the field is null again.
    board->m_Scored += handler;
    board->m_Scored.Raise(2);
    board->m_Scored -= handler;
    board->m_Scored.Raise(3);
    board->m_Scored -= handler;
    EXPECT_FALSE(board->m_Scored);
    EXPECT_EQ("m2m2m3", String::ToUtf8(recorder->m_Log));

    Array<Object*>* arguments = Array<Object*>::New(1);
    arguments->Set(0, BoxValue<int16_t>(4));  // widened to int
    EXPECT_EQ(40, UnboxValue<int32_t>(handler->DynamicInvoke(arguments)));
    EXPECT_THROW(handler->DynamicInvoke(nullptr), ScriptException);
}

TEST(Delegate, GenericDelegateClasses)
{
    Class* action = ClassOf<Action<int32_t>>();
    EXPECT_STREQ("Action`1", action->Name());
    EXPECT_TRUE(action->IsGeneric());
    EXPECT_EQ(ActionDefinition(1), action->GenericDefinition());
    EXPECT_EQ(ClassOf<int32_t>(), action->GenericArguments()[0]);
    EXPECT_NE(action, ClassOf<Action<float>>());
    EXPECT_EQ(ActionDefinition(1), FindClass("System", "Action`1"));
    EXPECT_TRUE(FindClass("System", "Action`1")->IsGenericDefinition());
    // Func takes its result type first in C++ but lists it last in the generic arguments, hence
    // String before Int32.
    EXPECT_EQ("System.Func`2[System.String,System.Int32]", (ClassOf<Func<int32_t, String*>>()->FullName()));
    EXPECT_TRUE(action->IsSubclassOf(MulticastDelegate::StaticClass()));
    EXPECT_FALSE(ClassOf<Action<>>()->IsGeneric());
    EXPECT_EQ(ClassOf<Action<>>(), FindClass("System", "Action"));
    int32_t calls = 0;
    // The closure holds copies of its captures, so the count is reached through a pointer to this
    // local.
    int32_t* counter = &calls;
    NewDelegateFromLambda<Action<>>([counter] { ++*counter; })->Invoke();
    EXPECT_EQ(1, calls);
    ASSERT_NE(nullptr, action->FindMethod("Invoke"));
    EXPECT_EQ(1, action->FindMethod("Invoke")->ParameterCount());
}

TEST(Delegate, LambdaCapturesSurviveCollections)
{
    ScoreHandler* handler = nullptr;
    uint32_t handle = 0;
    // The recorder's pointer is kept only in this inner lambda's local and in the closure, so
    // after it returns the closure alone should keep the recorder alive.
    TestSupport::OnFreshThread([&] {
        Recorder* captured = NewRecorder();  // referenced only from the closure
        captured->m_Log = String::New("kept");
        handler = NewDelegateFromLambda<ScoreHandler>([captured](int32_t s) { return captured->m_Log->Length() + s; });
        handle = GCHandleNew(handler);
    });
    TestSupport::CollectFully();
    // Fresh objects of the same class are likely to reuse the memory of a recorder collected too
    // early, which would spoil the length read below.
    for (int i = 0; i < 2000; ++i)
        NewObject(Recorder::StaticClass());
    // "kept" has 4 characters, plus 1 makes 5. The delegate is fetched through its handle, so the
    // handle is freed only afterwards.
    EXPECT_EQ(5, static_cast<ScoreHandler*>(GCHandleTarget(handle))->Invoke(1));
    GCHandleFree(handle);
}
