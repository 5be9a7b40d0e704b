// Calls into script code: arguments and their kinds, results boxed, exceptions caught and logged with their
// stack trace, and calls refused (logged, no call) when the arguments cannot cover the method.
#include "Runtime/Transil/ScriptingInvocation.h"
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"

#include "Runtime/Objects/ScriptingBackendApi.h"

#include "Platform/Transil/Exception.h"

#include <gtest/gtest.h>

namespace ScriptingInvocationTestsFile {

using namespace TransilTest;
using ObjectTest::LogCapture;

namespace {

// The manager is made before each test body, because `Call` looks its method up at once.
class ScriptingInvocationTest : public TransilEngineTest {
protected:
    void SetUp() override
    {
        TransilEngineTest::SetUp();
        MakeManager();
    }
    // A name the class does not have gives an invocation with an empty method instead of a
    // failure; the refusal test relies on this.
    static ScriptingInvocation Call(const char* method)
    {
        return ScriptingInvocation::FromNames("TestScripts.dll", "Game", "Callee", method);
    }
};

SInt32 UnboxInt(ScriptingObjectPtr boxed) { return Transil::UnboxValue<int32_t>(static_cast<Transil::Object*>(boxed)); }

}  // namespace

// Looks at the argument block alone and makes no call. Slots follow the order of the adders, so
// the bool is at 0 and the struct at 4.
TEST_F(ScriptingInvocationTest, ArgumentsKeepTheirKindValueAndPointer)
{
    ScriptingArguments arguments;
    arguments.AddBoolean(1);
    arguments.AddInt(-7);
    arguments.AddFloat(2.5f);
    arguments.AddString("text");
    VexilEngine::Vector3 value{1, 2, 3};
    arguments.AddStruct(&value);
    ASSERT_EQ(arguments.GetCount(), 5);
    EXPECT_EQ(arguments.kinds[0], kScriptingArgumentBoolean);
    EXPECT_EQ(arguments.values[0], 1u);
    EXPECT_EQ(arguments.pointers[0], &arguments.values[0]);
    EXPECT_EQ(*static_cast<SInt32*>(arguments.pointers[1]), -7);
    EXPECT_EQ(*static_cast<float*>(arguments.pointers[2]), 2.5f);
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(arguments.pointers[3])), "text");
    // A struct is held by the caller's address, with no copy in the value cells.
    EXPECT_EQ(arguments.pointers[4], &value);
    arguments.Clear();
    EXPECT_EQ(arguments.GetCount(), 0);
    // `Clear` wipes the slots as well as the count, so no old pointer is left behind.
    EXPECT_EQ(arguments.pointers[0], nullptr);
}

TEST_F(ScriptingInvocationTest, ResultsComeBackBoxedAndBoolsUnboxed)
{
    ScriptingInvocation add = Call("Add");
    add.arguments.AddInt(40);
    add.arguments.AddInt(2);
    EXPECT_EQ(UnboxInt(add.Invoke()), 42);

    ScriptingInvocation sum = Call("SumVector");
    VexilEngine::Vector3 value{1, 2, 3.5f};
    sum.arguments.AddStruct(&value);
    // 1 + 2 + 3.5 = 6.5, and each of these is exact in binary, so the floats can be compared for
    // equality.
    EXPECT_EQ(Transil::UnboxValue<float>(static_cast<Transil::Object*>(sum.Invoke())), 6.5f);

    // Both outcomes are needed: a false from `InvokeBool` alone could also mean that the call
    // failed.
    for (const float input : {1.0f, -1.0f}) {
        ScriptingInvocation positive = Call("IsPositive");
        positive.arguments.AddFloat(input);
        EXPECT_EQ(positive.InvokeBool(), input > 0);
    }

    // A value given to an object parameter arrives boxed, never as a raw cell.
    ScriptingInvocation describe = Call("Describe");
    describe.arguments.AddInt(5);
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(describe.Invoke())), "System.Int32");
    // And a boxed value given to a value parameter passes its payload, also when the record is used again.
    ScriptingInvocation boxedSum = Call("SumVector");
    boxedSum.arguments.AddObject(Transil::BoxValue(value));
    // The second round would fail if the first had written the unboxed address back into the
    // record, since that address would then be taken for an object.
    for (int call = 0; call < 2; ++call)
        EXPECT_EQ(Transil::UnboxValue<float>(static_cast<Transil::Object*>(boxedSum.Invoke())), 6.5f);

    // An instance method on its target.
    TransilTest::Callee* target = Transil::New<TransilTest::Callee>();
    target->m_Value = 10;
    ScriptingInvocation instance = ScriptingInvocation::FromMethodName(TransilTest::Callee::StaticClass(), "Instance");
    instance.object = target;
    instance.arguments.AddInt(5);
    EXPECT_EQ(UnboxInt(instance.Invoke()), 15);
    // One call each for Add, the first SumVector, Describe and Instance, two for IsPositive and
    // two for the boxed SumVector: 8 in all, so none was dropped or repeated.
    EXPECT_EQ(TransilTest::Callee::s_Calls, 8);
}

TEST_F(ScriptingInvocationTest, ExceptionsAreCaughtLoggedWithTheirTraceAndKept)
{
    ScriptingInvocation invocation = Call("Throw");
    invocation.objectInstanceID = 1234;
    ScriptingExceptionPtr thrown = nullptr;
    LogCapture log;
    // The exception has to arrive in two places, the caller's pointer and the member, while the
    // result is null.
    EXPECT_EQ(invocation.Invoke(&thrown), nullptr);
    const std::string text = log.Stop();
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(invocation.exception, thrown);
    EXPECT_TRUE(Contains(text, "callee refused")) << text;
    EXPECT_TRUE(Contains(text, "Callee:Throw")) << text;  // the script stack

    // A later call that does not throw keeps the first exception; a quiet one logs nothing.
    invocation.method = Call("Add").method;
    invocation.arguments.AddInt(1);
    invocation.arguments.AddInt(1);
    EXPECT_EQ(UnboxInt(invocation.Invoke()), 2);
    // `thrown` is untouched by the second call, because `Invoke()` without a parameter uses a
    // pointer of its own.
    EXPECT_EQ(invocation.exception, thrown);

    ScriptingInvocation quiet = Call("Throw");
    quiet.logException = false;
    LogCapture quietLog;
    // The exception turns into a plain false here, so the member is the one sign left that the
    // method threw.
    EXPECT_FALSE(quiet.InvokeBool());
    EXPECT_EQ(quietLog.Stop(), "");
    EXPECT_NE(quiet.exception, nullptr);
}

TEST_F(ScriptingInvocationTest, CallsThatCannotBeMadeAreLoggedAndNotMade)
{
    struct Case {
        const char* what;
        const char* method;
        int arguments;
        const char* logged;
    };
    // A count of -1 stands for one struct argument; other counts give that many ints. Each row
    // stops at a different test: no method, too few arguments, the overflow flag, and a kind that
    // cannot be converted.
    const Case kCases[] = {
        {"empty handle", "Missing", 0, "without a method"},
        {"too few", "Add", 1, "takes 2 arguments and 1 were given"},
        {"eleven", "One", 11, "more than 10 arguments"},
        {"struct for an object", "Describe", -1, "does not fit"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ScriptingInvocation invocation = Call(c.method);
        VexilEngine::Vector3 value{};
        if (c.arguments < 0)
            invocation.arguments.AddStruct(&value);
        for (int i = 0; i < c.arguments; ++i)
            invocation.arguments.AddInt(i);
        // Capturing starts after the arguments are added, so the eleventh argument's own error is
        // not in the text and the match must come from the refused call.
        LogCapture log;
        EXPECT_EQ(invocation.Invoke(), nullptr);
        EXPECT_TRUE(Contains(log.Stop(), c.logged));
        EXPECT_LE(invocation.arguments.GetCount(), ScriptingArguments::kMaxArguments);
    }
    // Null results alone would not prove that nothing ran; the call counter does.
    EXPECT_EQ(TransilTest::Callee::s_Calls, 0);
    // A class that does not exist gives an empty handle, silently.
    LogCapture silent;
    EXPECT_EQ(ScriptingInvocation::FromNames("A.dll", "Game", "NoSuchClass", "Add").method, nullptr);
    EXPECT_EQ(silent.Stop(), "");
}

TEST_F(ScriptingInvocationTest, CheckAndAdjustMatchTheArgumentsToTheMethod)
{
    ScriptingInvocation one = Call("One");
    // Three arguments for one parameter. A plain `Invoke` would accept the surplus, whereas
    // `Check` wants equal counts.
    for (int i = 0; i < 3; ++i)
        one.arguments.AddInt(i);
    EXPECT_FALSE(one.Check());
    EXPECT_EQ(one.InvokeChecked(), nullptr);
    // The null above came from the check, before the script method was reached.
    EXPECT_EQ(TransilTest::Callee::s_Calls, 0);
    one.AdjustArgumentCount();
    EXPECT_EQ(one.arguments.GetCount(), 1);
    EXPECT_TRUE(one.Check());
    one.InvokeChecked();
    EXPECT_EQ(TransilTest::Callee::s_Calls, 1);

    ScriptingInvocation add = Call("Add");
    add.arguments.AddInt(1);
    add.AdjustArgumentCount();  // fewer than the parameters: left as it is
    EXPECT_EQ(add.arguments.GetCount(), 1);
    EXPECT_FALSE(add.Check());
}

TEST(MethodSearchFlags, FilterByInstanceStaticAndParameters)
{
    struct Case {
        int flags;
        bool isInstance;
        int parameters;
        bool matches;
    };
    // The rows show the bits: 1 wants an instance method, 2 a static one and 4 one without
    // parameters. Bit 8 filters nothing, so a static method with two parameters still matches it.
    const Case kCases[] = {{0, true, 3, true},  {1, false, 0, false}, {1, true, 0, true}, {2, true, 0, false},
                           {2, false, 1, true}, {4, true, 1, false},  {4, true, 0, true}, {8, false, 2, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(MethodMatchesSearchFlags(c.flags, c.isInstance, c.parameters), c.matches);
        // The mask 7 covers the three filtering bits; 8 is left out because it limits the search
        // to the class itself.
        EXPECT_EQ(HasMethodSearchFilter(c.flags), (c.flags & 7) != 0);
    }
}

TEST_F(ScriptingInvocationTest, StaticCallsWithANativeObjectPassItsWrapper)
{
    Object* component = Make<Vexil::Component>();
    ScriptingMethodPtr describe = FindScriptingMethod("TestScripts.dll", "Game", "Callee", "Describe");
    ASSERT_NE(describe, nullptr);
    // Describe takes an object, so the wrapper passes as a reference without conversion.
    CallStaticMethodWithObject(describe, component);
    EXPECT_EQ(TransilTest::Callee::s_Calls, 1);
    EXPECT_NE(component->GetCachedScriptingObject(), nullptr);  // made and bound for the call
    // Flag 1 asks for an instance method. The search with 8 further down finds nothing, which
    // shows that this method comes from a base of FastWalker.
    ScriptingMethodPtr fromHierarchy =
        FindScriptingMethodInHierarchy(TransilTest::FastWalker::StaticClass(), "OnApplicationQuit", 1);
    EXPECT_EQ(ScriptingMethodGetName(fromHierarchy), std::string("OnApplicationQuit"));
    EXPECT_EQ(FindScriptingMethodInHierarchy(TransilTest::FastWalker::StaticClass(), "OnApplicationQuit", 8), nullptr);
    EXPECT_EQ(FindScriptingMethodInHierarchy(nullptr, "Update", 0), nullptr);
    DeleteObject(component);
}

}  // namespace ScriptingInvocationTestsFile
