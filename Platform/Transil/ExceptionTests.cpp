/*
 * Tests raising, describing and constructing script exceptions, and printing the stack of running
 * script methods. The raise helpers wrap a script exception object in a C++ ScriptException; the
 * tests catch it and compare the text of DescribeException with the exact text expected.
 * Constructors, getters and the traced methods run through Invoke instead, so those calls take
 * untyped arguments and report a failure through an out pointer. Frames entered by Invoke or
 * FrameScope must be gone again afterwards, which the stack test checks through the depth.
 */
#include <gtest/gtest.h>

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/TestSupport/TestClasses.h"
#include "Platform/Transil/TestSupport/Unreachable.h"

using namespace Transil;
using namespace TestScripts;

namespace {

// A script class with an empty namespace whose two methods return the stack trace as seen from
// inside themselves. Trace itself adds no line to the text: it is plain C++, and frames come from
// Invoke or FrameScope.
struct GlobalThing : Object {
    TRANSIL_CLASS(GlobalThing);
    static std::string Trace() { return FormatStackFrames(CurrentStackFrames()); }
    // The parameters are unused and matter only for their types: a value, a reference type and a
    // struct passed by reference are each spelled differently in the printed signature.
    String* Where(int32_t, String*, Vector3&) { return String::New(Trace().c_str()); }
    static String* Nothing() { return String::New(Trace().c_str()); }
};
TRANSIL_DEFINE_CLASS(GlobalThing, "", "GlobalThing", "TestScripts", Object)
{
    TRANSIL_METHOD(Where);
    TRANSIL_METHOD(Nothing);
}

}  // namespace

TEST(ScriptException, KeepsTheExceptionObjectAliveWhileInFlight)
{
    // Thrown on a thread whose stack is gone before the catch: only the handle holds the object.
    std::exception_ptr saved;
    TestSupport::OnFreshThread([&] {
        try {
            Raise<KeyNotFoundException>("missing key");
        } catch (...) {
            // The exception_ptr shares ownership of the C++ exception, so the ScriptException
            // inside outlives both this handler and the thread.
            saved = std::current_exception();
        }
    });
    // If the handle did not keep the object reachable, this collection would free it, and the
    // strings allocated next could take over its memory. The checks below would then see foreign
    // data instead of old bytes that happen to be intact.
    TestSupport::CollectFully();
    for (int i = 0; i < 1000; ++i)
        String::New("churn the heap so freed blocks are reused");
    try {
        std::rethrow_exception(saved);
    } catch (ScriptException& e) {
        // An assertion that ends the test, because the lines below dereference the object.
        ASSERT_NE(nullptr, e.Get());
        EXPECT_EQ(KeyNotFoundException::StaticClass(), e.Get()->m_Class);
        EXPECT_EQ("missing key", String::ToUtf8(e.Get()->m_Message));
        EXPECT_STREQ("KeyNotFoundException", e.what());
        // C++ may copy an exception while it is thrown or stored, so a copy has to refer to the
        // same script object and not to a new one.
        ScriptException copy = e;
        EXPECT_EQ(e.Get(), copy.Get());
    }
}

TEST(ScriptException, MessagesAndDescriptions)
{
    // One row per raise helper: raise must throw a ScriptException, and text is the whole
    // description, not a part of it.
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::string text;
    };
    // The rows pin down how a description is put together: full class name, then a colon and the
    // message, then a line for the parameter name if there is one. A null message gives the
    // default text of the class, while an empty one stays empty and drops the colon too, leaving
    // just "System.NullReferenceException".
    const Case kCases[] = {
        {"null reference", [] { ThrowNullReference(); },
         "System.NullReferenceException: Object reference not set to an instance of an object."},
        {"index", [] { ThrowIndexOutOfRange(); },
         "System.IndexOutOfRangeException: Index was outside the bounds of the array."},
        {"argument with parameter", [] { ThrowArgument("Bad value", "count"); },
         "System.ArgumentException: Bad value\nParameter name: count"},
        {"argument null", [] { ThrowArgumentNull("target"); },
         "System.ArgumentNullException: Value cannot be null.\nParameter name: target"},
        {"key", [] { ThrowKeyNotFound(); },
         "System.Collections.Generic.KeyNotFoundException: The given key was not present in the dictionary."},
        {"invalid cast", [] { ThrowInvalidCast(String::StaticClass(), ClassOf<int32_t>()); },
         "System.InvalidCastException: Cannot cast from source type 'System.String' to destination type "
         "'System.Int32'."},
        {"formatted", [] { RaiseFormat(InvalidOperationException::StaticClass(), "%d items", 3); },
         "System.InvalidOperationException: 3 items"},
        {"empty message stays empty", [] { Raise<NullReferenceException>(""); }, "System.NullReferenceException"},
        {"by name", [] { Throw(NewExceptionByName("System.Security", "SecurityException", "denied")); },
         "System.Security.SecurityException: denied"},
        {"unknown name falls back", [] { Throw(NewExceptionByName("Nowhere", "Nothing", "x")); },
         "System.Exception: x"},
        {"custom without message", [] { Raise<TimeoutException>(nullptr); },
         "System.TimeoutException: Exception of type 'System.TimeoutException' was thrown."},
        {"argument null with message", [] { ThrowArgumentNull("key", "Keys are needed."); },
         "System.ArgumentNullException: Keys are needed.\nParameter name: key"},
        {"out of range default", [] { ThrowArgumentOutOfRange("index"); },
         "System.ArgumentOutOfRangeException: Specified argument was out of the range of valid values.\n"
         "Parameter name: index"},
        {"format", [] { ThrowFormat(); },
         "System.FormatException: One of the identified items was in an invalid format."},
        {"not implemented", [] { ThrowNotImplemented(); },
         "System.NotImplementedException: The method or operation is not implemented."},
        {"overflow with text", [] { ThrowOverflow("Value was either too large or too small for an Int32."); },
         "System.OverflowException: Value was either too large or too small for an Int32."},
        {"io", [] { ThrowIO(nullptr); }, "System.IO.IOException: I/O error occurred."},
        {"file not found", [] { ThrowFileNotFound(nullptr, "a.txt"); },
         "System.IO.FileNotFoundException: Unable to find the specified file."},
        {"directory not found", [] { ThrowDirectoryNotFound("Could not find a part of the path."); },
         "System.IO.DirectoryNotFoundException: Could not find a part of the path."},
        {"end of stream", [] { ThrowEndOfStream(); },
         "System.IO.EndOfStreamException: Unable to read beyond the end of the stream."},
        {"unauthorized", [] { ThrowUnauthorizedAccess(nullptr); },
         "System.UnauthorizedAccessException: Attempted to perform an unauthorized operation."},
    };
    for (const Case& c : kCases) {
        // Adds the row's name to any failure reported below, since all rows share the same lines.
        SCOPED_TRACE(c.name);
        try {
            c.raise();
            // Reached only if raise returns. An exception of another type is not caught here and
            // leaves the test body, which GoogleTest reports as a failure of the whole test.
            ADD_FAILURE() << "no exception";
        } catch (ScriptException& e) {
            EXPECT_EQ(c.text, DescribeException(e.Get()));
        }
    }
    // Both objects are built without being thrown, so the inner link is tested apart from raising,
    // and no stack trace may have been recorded.
    Exception* outer = NewException(InvalidOperationException::StaticClass(), "outer",
                                    NewException(ArgumentException::StaticClass(), "inner"));
    EXPECT_EQ("inner", String::ToUtf8(outer->get_InnerException()->m_Message));
    EXPECT_EQ(nullptr, outer->get_StackTrace());  // never thrown
}

TEST(StackFrames, FormatOfFrames)
{
    Object* exception = nullptr;
    GlobalThing* thing = static_cast<GlobalThing*>(NewObject(GlobalThing::StaticClass()));
    int32_t i = 0;
    Vector3 v{};
    // Invoke takes the address of a value argument, the object pointer itself for a reference type
    // (null here), and the address of the variable for a by-reference parameter.
    void* args[] = {&i, nullptr, &v};
    Object* text = Invoke(GlobalThing::StaticClass()->FindMethod("Where"), thing, args, &exception);
    ASSERT_EQ(nullptr, exception);
    // No namespace: no leading dot; ref parameters carry "&".
    EXPECT_EQ("GlobalThing:Where(Int32, String, Vector3&)\n", String::ToUtf8(static_cast<String*>(text)));
    // A static method without parameters needs neither a target nor an argument array, so both are
    // null.
    text = Invoke(GlobalThing::StaticClass()->FindMethod("Nothing"), nullptr, nullptr, &exception);
    EXPECT_EQ("GlobalThing:Nothing()\n", String::ToUtf8(static_cast<String*>(text)));
    // Invoke has to remove the frame it entered, or every later trace would carry leftovers.
    EXPECT_EQ(0, CurrentStackDepth());
    {
        // Each scope holds its frame until the end of the block. The frame entered last is printed
        // first, so Swap comes before Add.
        FrameScope outer(Base::StaticClass()->FindMethod("Add"));
        FrameScope inner(Derived::StaticClass()->FindMethod("Swap"));
        EXPECT_EQ("TestScripts.Derived:Swap(Int32&, Int32&)\nTestScripts.Base:Add(Int32, Int32)\n",
                  FormatStackFrames(CurrentStackFrames()));
        // The argument skips frames from the innermost end: with two frames and a skip of 1, only
        // Add is left.
        EXPECT_EQ("TestScripts.Base:Add(Int32, Int32)\n", FormatStackFrames(CurrentStackFrames(1)));
    }
    EXPECT_EQ(0, CurrentStackDepth());
}

TEST(ScriptException, FamilyConstructorsAndParameterNames)
{
    // The IO family derives from IOException, the argument family from ArgumentException.
    EXPECT_TRUE(FileNotFoundException::StaticClass()->IsSubclassOf(IOException::StaticClass()));
    EXPECT_TRUE(EndOfStreamException::StaticClass()->IsSubclassOf(IOException::StaticClass()));
    EXPECT_TRUE(ArgumentNullException::StaticClass()->IsSubclassOf(ArgumentException::StaticClass()));
    // Lookup by name must give the same class record as StaticClass, since classes are compared by
    // pointer.
    EXPECT_EQ(FileNotFoundException::StaticClass(), FindClass("System.IO", "FileNotFoundException"));

    // A row is one constructor call. The number of args selects the overload, and a null paramName
    // means that no parameter name may be set.
    struct Case {
        const char* name;
        Class* klass;
        std::vector<Object*> args;
        std::string description;
        const char* paramName;
    };
    Exception* inner = NewException(FormatException::StaticClass(), "bad digits");
    String* text = String::New("Bad count");
    String* param = String::New("count");
    // The order of the two strings differs by class: ArgumentException takes the message first,
    // ArgumentNullException the parameter name. The same two strings swapped must therefore end up
    // in the right places. Classes that declare no such constructor are expected to find an
    // inherited one.
    const Case kCases[] = {
        {"message and parameter",
         ArgumentException::StaticClass(),
         {text, param},
         "System.ArgumentException: Bad count\nParameter name: count",
         "count"},
        {"message, parameter, inner",
         ArgumentException::StaticClass(),
         {text, param, inner},
         "System.ArgumentException: Bad count\nParameter name: count",
         "count"},
        {"null: parameter first",
         ArgumentNullException::StaticClass(),
         {param},
         "System.ArgumentNullException: Value cannot be null.\nParameter name: count",
         "count"},
        {"null: parameter and message",
         ArgumentNullException::StaticClass(),
         {param, text},
         "System.ArgumentNullException: Bad count\nParameter name: count",
         "count"},
        {"range: parameter first",
         ArgumentOutOfRangeException::StaticClass(),
         {param},
         "System.ArgumentOutOfRangeException: Specified argument was out of the range of valid values.\n"
         "Parameter name: count",
         "count"},
        {"inherited message constructor",
         EndOfStreamException::StaticClass(),
         {text},
         "System.IO.EndOfStreamException: Bad count",
         nullptr},
        {"inherited inner constructor",
         IOException::StaticClass(),
         {text, inner},
         "System.IO.IOException: Bad count",
         nullptr},
        {"file name",
         FileNotFoundException::StaticClass(),
         {text, String::New("save.dat")},
         "System.IO.FileNotFoundException: Bad count",
         nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Object* object = NewObject(c.klass);
        // The lookup knows only the name and the argument count, so the values in a row must fit
        // the overload of that length.
        Method* constructor = c.klass->FindMethod(".ctor", static_cast<int32_t>(c.args.size()));
        ASSERT_NE(nullptr, constructor);
        // All arguments here are reference types, so the object pointers are passed as they are,
        // without taking their addresses.
        std::vector<void*> args(c.args.begin(), c.args.end());
        Object* thrown = nullptr;
        Invoke(constructor, object, args.data(), &thrown);
        ASSERT_EQ(nullptr, thrown);
        auto* exception = static_cast<Exception*>(object);
        EXPECT_EQ(c.description, DescribeException(exception));
        EXPECT_EQ(c.paramName ? c.paramName : "", String::ToUtf8(exception->m_ParamName));
        // The inner exception is the third argument, or the second if it is that very object. The
        // file name row also has two arguments, but its second is a string and is left out here.
        if (c.args.size() == 3 || (c.args.size() == 2 && c.args[1] == inner)) {
            EXPECT_EQ(inner, exception->get_InnerException());
        }
    }
    try {
        ThrowFileNotFound("Could not find file.", "/tmp/none");
    } catch (ScriptException& e) {
        auto* exception = static_cast<FileNotFoundException*>(e.Get());
        EXPECT_EQ("/tmp/none", String::ToUtf8(exception->get_FileName()));
    }
    try {
        Raise<IOException>("wrapped", inner);
    } catch (ScriptException& e) {
        EXPECT_EQ(inner, e.Get()->get_InnerException());
    }
    // Through reflection: get_ParamName is a recorded method of ArgumentException and its kin.
    Method* getter = ArgumentNullException::StaticClass()->FindMethod("get_ParamName");
    ASSERT_NE(nullptr, getter);
    Object* thrown = nullptr;
    Exception* exception = NewException(ArgumentNullException::StaticClass(), nullptr);
    // The field is set directly, so the getter is tested independently of the constructors, and
    // the result must be the same string object, not an equal one.
    exception->m_ParamName = param;
    EXPECT_EQ(param, Invoke(getter, exception, nullptr, &thrown));
}
