/*
 * Checks Invoke from the caller's side, using the script classes of TestClasses.h. The tests look
 * methods up by name, build the argument list by hand and then compare the result, the exception
 * slot and the variables the arguments point to. Pointer mode takes the address of a value but the
 * reference itself for an object, while boxed mode takes objects throughout. Several tests reuse
 * one exception slot from call to call, which works because Invoke clears it at the start.
 */
#include <gtest/gtest.h>

#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/TestSupport/TestClasses.h"

namespace InvokeTestsFile {

using namespace Transil;
using namespace TestScripts;

namespace {

Derived* NewDerived() { return static_cast<Derived*>(NewObject(Derived::StaticClass())); }

// Maps an empty slot to null, so the expected class of a call that succeeds can be written as
// nullptr.
Class* ExceptionClass(Object* exception) { return exception ? exception->m_Class : nullptr; }

}  // namespace

TEST(Invoke, PointerArgumentsAndResults)
{
    Derived* target = NewDerived();
    Method* add = Derived::StaticClass()->FindMethod("Add", 2);
    int32_t a = 40, b = 2;
    void* args[] = {&a, &b};
    // Starts as a non-null junk pointer, so the later check for null proves that Invoke clears the
    // slot itself. It must not be dereferenced before that.
    Object* exception = reinterpret_cast<Object*>(1);
    int32_t result = 0;
    // With a result slot the sum 40 + 2 goes into result and the return value is null; the call
    // below has no slot and gets the same 42 as a boxed Int32.
    EXPECT_EQ(nullptr, Invoke(add, target, args, &exception, kInvokePointers, &result));
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(42, result);
    Object* boxed = Invoke(add, target, args, &exception);  // no result slot: boxed
    ASSERT_NE(nullptr, boxed);
    EXPECT_EQ(ClassOf<int32_t>(), boxed->m_Class);
    EXPECT_EQ(42, UnboxValue<int32_t>(boxed));

    Method* describe = Derived::StaticClass()->FindMethod("Describe");
    String* prefix = String::New("p");
    int32_t count = 3;
    Vector3 position{1, 2, 3};
    Color color = Color::Green;
    // The string is passed as the reference itself, the three values by address. In the expected
    // text p:3:6:2 the 3 is count, the 6 equals 1 + 2 + 3 and the 2 is Color::Green.
    void* describeArgs[] = {prefix, &count, &position, &color};
    Object* text = Invoke(describe, target, describeArgs, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ("p:3:6:2", String::ToUtf8(static_cast<String*>(text)));

    Method* twice = Base::StaticClass()->FindMethod("Twice");
    int32_t value = 21;
    void* twiceArgs[] = {&value};
    // A static method needs no target, so null is passed here without a NullReferenceException.
    EXPECT_EQ(42, UnboxValue<int32_t>(Invoke(twice, nullptr, twiceArgs, &exception)));

    EXPECT_EQ(ClassOf<int32_t>(),
              Invoke(Derived::StaticClass()->FindMethod("MakeBoxed"), nullptr, twiceArgs, &exception)->m_Class);
}

TEST(Invoke, RefAndOutParameters)
{
    Derived* target = NewDerived();
    int32_t a = 1, b = 2;
    // A ref parameter receives the address of the caller's variable, so the swap shows up directly
    // in a and b.
    void* args[] = {&a, &b};
    Object* exception = nullptr;
    Invoke(Derived::StaticClass()->FindMethod("Swap"), target, args, &exception);
    EXPECT_EQ(2, a);
    EXPECT_EQ(1, b);
    String* out = nullptr;  // a GC-visible slot on this stack
    // For an out reference the entry is the address of the String* slot, one level more than for a
    // plain string argument.
    void* outArgs[] = {&out};
    Invoke(Derived::StaticClass()->FindMethod("SetName"), target, outArgs, &exception);
    EXPECT_EQ("assigned", String::ToUtf8(out));
}

TEST(Invoke, BoxedArgumentsConvert)
{
    Derived* target = NewDerived();
    Method* describe = Derived::StaticClass()->FindMethod("Describe");
    struct Case {
        const char* name;
        Object* count;
        Object* color;
        // Null exception means the call must succeed; text is compared only when it is given,
        // since a refused call has no text.
        Class* exception;
        const char* text;
    };
    // The count and colour show in the second and last number of the text. A Byte of 200 must
    // arrive as 200 and not as -56, which proves zero extension, and the Int16 of 1 reaches the
    // enum through its underlying type. A null entry gives 0.
    const Case kCases[] = {
        {"exact", BoxValue<int32_t>(5), BoxValue(Color::Blue), nullptr, "q:5:6:4"},
        {"widened", BoxValue<int16_t>(7), BoxValue<int16_t>(1), nullptr, "q:7:6:1"},
        {"byte widened", BoxValue<uint8_t>(200), BoxValue(Color::Red), nullptr, "q:200:6:1"},
        {"null takes the default", nullptr, nullptr, nullptr, "q:0:6:0"},
        {"narrowing refused", BoxValue<int64_t>(5), BoxValue(Color::Red), ArgumentException::StaticClass(), nullptr},
        {"float to int refused", BoxValue(1.0f), BoxValue(Color::Red), ArgumentException::StaticClass(), nullptr},
        {"reference for a value refused", String::New("5"), BoxValue(Color::Red), ArgumentException::StaticClass(),
         nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        void* args[] = {String::New("q"), c.count, BoxValue(Vector3{1, 2, 3}), c.color};
        Object* exception = nullptr;
        Object* text = Invoke(describe, target, args, &exception, kInvokeBoxed);
        EXPECT_EQ(c.exception, ExceptionClass(exception));
        if (c.text) {
            EXPECT_EQ(c.text, String::ToUtf8(static_cast<String*>(text)));
        }
    }
    // A reference parameter of the wrong class is refused in both modes.
    Method* fail = Derived::StaticClass()->FindMethod("Fail");
    void* wrong[] = {NewDerived()};
    Object* exception = nullptr;
    Invoke(fail, target, wrong, &exception);
    EXPECT_EQ(ArgumentException::StaticClass(), ExceptionClass(exception));
}

TEST(Invoke, FailuresComeBackAsExceptionObjects)
{
    Derived* target = NewDerived();
    Object* exception = nullptr;
    int32_t a = 1;
    void* args[] = {&a, &a};
    Method* add = Derived::StaticClass()->FindMethod("Add");
    EXPECT_EQ(nullptr, Invoke(add, nullptr, args, &exception));
    EXPECT_EQ(NullReferenceException::StaticClass(), ExceptionClass(exception));
    // A missing list and a null entry in a list are both reported as ArgumentNullException, in
    // contrast to the null target above.
    Invoke(add, target, nullptr, &exception);  // no argument list at all
    EXPECT_EQ(ArgumentNullException::StaticClass(), ExceptionClass(exception));
    void* missing[] = {nullptr, &a};
    Invoke(add, target, missing, &exception);
    EXPECT_EQ(ArgumentNullException::StaticClass(), ExceptionClass(exception));

    Invoke(Derived::StaticClass()->FindMethod("FailNative"), target, nullptr, &exception);
    // An ASSERT, because the next line casts the object and reads its message, which would crash
    // on null.
    ASSERT_EQ(Exception::StaticClass(), ExceptionClass(exception));
    EXPECT_EQ("native failure", String::ToUtf8(static_cast<Exception*>(exception)->m_Message));

    // The interface's method is a declaration without a body, so the call ends in the
    // MissingMethodException that InvokeSlow raises.
    Method* declaration = IShape::StaticClass()->FindMethod("Area");
    Invoke(declaration, target, nullptr, &exception);
    EXPECT_EQ(MissingMethodException::StaticClass(), ExceptionClass(exception));
    EXPECT_EQ(nullptr, Invoke(nullptr, target, nullptr, &exception));
}

TEST(Invoke, ExceptionThrownDeepCrossesThunksAsAnObject)
{
    Derived* target = NewDerived();
    Method* failDeep = Derived::StaticClass()->FindMethod("FailDeep");
    // A depth of 4 gives five nested calls, one more than the number passed; the stack trace below
    // has to show the same count.
    int32_t depth = 4;
    void* args[] = {&depth};
    Object* exception = nullptr;
    // Taken before the call, so a frame left on the script stack by the unwinding would show as a
    // difference afterwards.
    int32_t before = CurrentStackDepth();
    bool escaped = false;
    try {
        Invoke(failDeep, target, args, &exception);
    } catch (...) {
        escaped = true;
    }
    EXPECT_FALSE(escaped);
    EXPECT_EQ(before, CurrentStackDepth());  // every frame popped
    ASSERT_EQ(InvalidOperationException::StaticClass(), ExceptionClass(exception));
    Exception* thrown = static_cast<Exception*>(exception);
    EXPECT_EQ("deep", String::ToUtf8(thrown->get_Message()));
    // Five FailDeep frames from the throw up to the outermost thunk, innermost first.
    std::string expected;
    for (int i = 0; i < 5; ++i)
        expected += "TestScripts.Derived:FailDeep(Int32)\n";
    EXPECT_EQ(expected, String::ToUtf8(thrown->get_StackTrace()));
}

}  // namespace InvokeTestsFile
