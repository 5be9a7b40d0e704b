/*
 * Builds script exception objects, throws them through C++ code and turns whatever was caught back
 * into an object. The Throw helpers end in Throw, which saves the thread's script frames in the
 * object and throws a ScriptException holding a GC handle to it. At the catching end
 * ExceptionObjectFromCurrent, called inside a catch handler, yields the object and sets how many
 * of the saved frames its trace shows. Message and trace text are made only on request. One
 * preallocated out-of-memory exception stands in when building another one fails.
 */
#include "Platform/Transil/Exception.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Log.h"
#include "Platform/Transil/String.h"

namespace Transil {

// One stack per thread, so recording frames needs no lock; constinit guarantees it is initialized
// without running code. m_Depth can exceed kMaxRecordedFrames, so code that indexes m_Frames
// clamps the depth first.
constinit thread_local FrameStack t_ScriptFrames = {};

// ---- records ----

TRANSIL_DEFINE_CLASS(Exception, "System", "Exception", "mscorlib", Object)
{
    TRANSIL_FIELD(m_Message).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_InnerException).Flags(kFieldPrivate);
    // Trace state carries kFieldNotSerialized: m_Frames is a block of raw Method pointers, which
    // mean nothing outside this process, and the counts and text depend on it.
    TRANSIL_FIELD(m_StackTraceText).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_Frames).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_FrameCount).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_ThrowDepth).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_HResult).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_VisibleFrames).Flags(kFieldPrivate | kFieldNotSerialized);
    // Registered here although only the argument exceptions set it, because the field lives in
    // Exception itself; that lets get_Message read it without a cast.
    TRANSIL_FIELD(m_ParamName).Flags(kFieldPrivate);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorMessage);
    TRANSIL_CONSTRUCTOR(CtorMessageInner);
    TRANSIL_METHOD(get_Message).Virtual();
    TRANSIL_METHOD(get_StackTrace).Virtual();
    TRANSIL_METHOD(get_InnerException);
    TRANSIL_METHOD(get_HResult);
    TRANSIL_METHOD(ToString);
}

// For classes that add no fields or methods of their own. #Name makes the script name from the C++
// name, so the two cannot differ.
#define TRANSIL_EXCEPTION_RECORD(Name, NS, Base) \
    TRANSIL_DEFINE_CLASS(Name, NS, #Name, "mscorlib", Base) {}
TRANSIL_EXCEPTION_RECORD(SystemException, "System", Exception)
TRANSIL_EXCEPTION_RECORD(NullReferenceException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(IndexOutOfRangeException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(InvalidCastException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(InvalidOperationException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(ObjectDisposedException, "System", InvalidOperationException)
TRANSIL_EXCEPTION_RECORD(NotSupportedException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(NotImplementedException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(ArrayTypeMismatchException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(ArithmeticException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(OverflowException, "System", ArithmeticException)
TRANSIL_EXCEPTION_RECORD(DivideByZeroException, "System", ArithmeticException)
TRANSIL_EXCEPTION_RECORD(FormatException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(KeyNotFoundException, "System.Collections.Generic", SystemException)
TRANSIL_EXCEPTION_RECORD(OutOfMemoryException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(TypeInitializationException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(MissingMemberException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(MissingMethodException, "System", MissingMemberException)
TRANSIL_EXCEPTION_RECORD(SecurityException, "System.Security", SystemException)
TRANSIL_EXCEPTION_RECORD(SynchronizationLockException, "System.Threading", SystemException)
TRANSIL_EXCEPTION_RECORD(TimeoutException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(UnauthorizedAccessException, "System", SystemException)
TRANSIL_EXCEPTION_RECORD(TargetException, "System.Reflection", SystemException)
TRANSIL_EXCEPTION_RECORD(TargetInvocationException, "System.Reflection", SystemException)
TRANSIL_EXCEPTION_RECORD(TargetParameterCountException, "System.Reflection", SystemException)
TRANSIL_EXCEPTION_RECORD(IOException, "System.IO", SystemException)
TRANSIL_EXCEPTION_RECORD(DirectoryNotFoundException, "System.IO", IOException)
TRANSIL_EXCEPTION_RECORD(EndOfStreamException, "System.IO", IOException)
#undef TRANSIL_EXCEPTION_RECORD

TRANSIL_DEFINE_CLASS(ArgumentException, "System", "ArgumentException", "mscorlib", SystemException)
{
    TRANSIL_CONSTRUCTOR(CtorMessageParam);
    TRANSIL_CONSTRUCTOR(CtorMessageParamInner);
    TRANSIL_METHOD(get_ParamName);
}
TRANSIL_DEFINE_CLASS(ArgumentNullException, "System", "ArgumentNullException", "mscorlib", ArgumentException)
{
    TRANSIL_CONSTRUCTOR(CtorParam);
    TRANSIL_CONSTRUCTOR(CtorParamMessage);
}
TRANSIL_DEFINE_CLASS(ArgumentOutOfRangeException, "System", "ArgumentOutOfRangeException", "mscorlib",
                     ArgumentException)
{
    TRANSIL_CONSTRUCTOR(CtorParam);
    TRANSIL_CONSTRUCTOR(CtorParamMessage);
}
TRANSIL_DEFINE_CLASS(FileNotFoundException, "System.IO", "FileNotFoundException", "mscorlib", IOException)
{
    TRANSIL_FIELD(m_FileName).Flags(kFieldPrivate);
    TRANSIL_CONSTRUCTOR(CtorMessageFile);
    TRANSIL_METHOD(get_FileName);
}

namespace {

// The class is held as a function to call, so building the table does not call StaticClass; that
// happens when a message is looked up.
struct DefaultMessage {
    Class* (*klass)() noexcept;
    const char* text;
};
// Matched by exact class, never by base, so the order of entries does not matter. A class without
// an entry does not take its base's text: TimeoutException gets "Exception of type
// 'System.TimeoutException' was thrown."
const DefaultMessage kDefaultMessages[] = {
    {&NullReferenceException::StaticClass, "Object reference not set to an instance of an object."},
    {&IndexOutOfRangeException::StaticClass, "Index was outside the bounds of the array."},
    {&InvalidCastException::StaticClass, "Specified cast is not valid."},
    {&ObjectDisposedException::StaticClass, "Cannot access a disposed object."},
    {&InvalidOperationException::StaticClass, "Operation is not valid due to the current state of the object."},
    {&NotSupportedException::StaticClass, "Specified method is not supported."},
    {&NotImplementedException::StaticClass, "The method or operation is not implemented."},
    {&ArrayTypeMismatchException::StaticClass, "Attempted to access an element as a type incompatible with the array."},
    {&OverflowException::StaticClass, "Arithmetic operation resulted in an overflow."},
    {&DivideByZeroException::StaticClass, "Attempted to divide by zero."},
    {&KeyNotFoundException::StaticClass, "The given key was not present in the dictionary."},
    {&OutOfMemoryException::StaticClass, "Insufficient memory to continue the execution of the program."},
    {&ArgumentNullException::StaticClass, "Value cannot be null."},
    {&ArgumentOutOfRangeException::StaticClass, "Specified argument was out of the range of valid values."},
    {&ArgumentException::StaticClass, "Value does not fall within the expected range."},
    {&FormatException::StaticClass, "One of the identified items was in an invalid format."},
    {&UnauthorizedAccessException::StaticClass, "Attempted to perform an unauthorized operation."},
    {&FileNotFoundException::StaticClass, "Unable to find the specified file."},
    {&DirectoryNotFoundException::StaticClass, "Attempted to access a path that is not on the disk."},
    {&EndOfStreamException::StaticClass, "Unable to read beyond the end of the stream."},
    {&IOException::StaticClass, "I/O error occurred."},
    {&TargetInvocationException::StaticClass, "Exception has been thrown by the target of an invocation."},
    {&TargetParameterCountException::StaticClass, "Parameter count mismatch."},
    {&TargetException::StaticClass, "Non-static method requires a target."},
};

// Thrown when even the exception object cannot be allocated. Uncollectable, made once.
Exception* OutOfMemoryInstance()
{
    // The function-local static is built once even if several threads get here together; later
    // calls return the same object without allocating.
    static Exception* instance = [] {
        Class* klass = OutOfMemoryException::StaticClass();
        // Setup comes first because the allocation below depends on InstanceSize.
        klass->EnsureSetup();
        auto* e = static_cast<Exception*>(Heap::AllocateUncollectable(static_cast<size_t>(klass->InstanceSize())));
        // The allocator is given only a size, so the class pointer has to be set by hand;
        // get_Message and what() both read it.
        e->m_Class = klass;
        e->m_Message = String::Intern("Insufficient memory to continue the execution of the program.");
        return e;
    }();
    return instance;
}

// Copies the current thread's frames into the exception and marks it as thrown. Afterwards
// m_ThrowDepth is above zero, which Throw and ExceptionObjectFromCurrent take as "frames already
// recorded".
void RecordFrames(Exception* exception)
{
    const FrameStack& stack = t_ScriptFrames;
    // Beyond the cap the innermost frames are the ones left out, since the copy starts at index
    // recorded - 1 at the highest.
    int32_t recorded = std::min(stack.m_Depth, kMaxRecordedFrames);
    exception->m_Frames = nullptr;
    if (recorded > 0) {
        auto** frames =
            static_cast<const Method**>(Heap::AllocateAtomic(sizeof(Method*) * static_cast<size_t>(recorded)));
        // Reverses the order: the stack has its outermost frame at index 0, the block its
        // innermost. With 3 recorded, block entries 0, 1, 2 come from stack entries 2, 1, 0. If
        // the allocation gave null, the exception is still thrown, just without frames.
        if (frames)
            for (int32_t i = 0; i < recorded; ++i)
                frames[i] = stack.m_Frames[recorded - 1 - i];
        exception->m_Frames = frames;
    }
    exception->m_FrameCount = exception->m_Frames ? recorded : 0;
    exception->m_VisibleFrames = exception->m_FrameCount;
    // Stored one higher than the number of frames, so that a throw with no script frames gives 1
    // and zero is left to mean "not thrown yet". This is set from recorded even when the block
    // could not be allocated.
    exception->m_ThrowDepth = recorded + 1;
    // Text made from earlier frames would no longer match.
    exception->m_StackTraceText = nullptr;
}

// Short type name for a trace line, without namespace: "Int32", or "Int32&" when passed by
// reference. A missing type or class gives "?".
std::string TypeName(const Type* type)
{
    std::string name = type && type->m_Class ? type->m_Class->Name() : "?";
    if (type && type->m_ByRef)
        name += "&";
    return name;
}

}  // namespace

// ---- exception members ----

void Exception::Ctor() {}
void Exception::CtorMessage(String* message) { m_Message = message; }
void Exception::CtorMessageInner(String* message, Exception* inner)
{
    m_Message = message;
    m_InnerException = inner;
}
void ArgumentException::CtorMessageParam(String* message, String* paramName)
{
    m_Message = message;
    m_ParamName = paramName;
}
void ArgumentException::CtorMessageParamInner(String* message, String* paramName, Exception* inner)
{
    m_Message = message;
    m_ParamName = paramName;
    m_InnerException = inner;
}
// Takes the parameter name first and the message second, the reverse of
// ArgumentException::CtorMessageParam. Both are String*, so the compiler will not notice swapped
// arguments.
void ArgumentNullException::CtorParamMessage(String* paramName, String* message)
{
    m_ParamName = paramName;
    m_Message = message;
}
void ArgumentOutOfRangeException::CtorParamMessage(String* paramName, String* message)
{
    m_ParamName = paramName;
    m_Message = message;
}
void FileNotFoundException::CtorMessageFile(String* message, String* fileName)
{
    m_Message = message;
    m_FileName = fileName;
}

// Picks the stored message, else the class's default, else a sentence with the class name, then
// adds the parameter name if it is not empty. A null message with parameter "key" on
// ArgumentNullException reads "Value cannot be null.\nParameter name: key". The result is not
// written back to m_Message, so the suffix is never added twice.
String* Exception::get_Message()
{
    String* message = m_Message;
    if (message == nullptr) {
        for (const DefaultMessage& entry : kDefaultMessages)
            if (m_Class == entry.klass()) {
                message = String::New(entry.text);
                break;
            }
        if (message == nullptr) {
            std::string text = "Exception of type '" + m_Class->FullName() + "' was thrown.";
            message = String::New(text.c_str());
        }
    }
    if (m_ParamName != nullptr && m_ParamName->Length() > 0) {
        std::string text = String::ToUtf8(message) + "\nParameter name: " + String::ToUtf8(m_ParamName);
        message = String::New(text.c_str());
    }
    return message;
}

// Formats the visible frames on first request and keeps the text. RecordFrames and
// ExceptionObjectFromCurrent clear it when the frames or their visible number change; any new code
// that changes these fields must do the same.
String* Exception::get_StackTrace()
{
    if (m_ThrowDepth == 0)
        return nullptr;
    if (m_StackTraceText == nullptr) {
        std::vector<const Method*> frames;
        auto** block = static_cast<const Method**>(m_Frames);
        // Reads only the part of the block up to the catching frame. The null check covers a throw
        // whose frames could not be saved.
        for (int32_t i = 0; i < m_VisibleFrames && i < m_FrameCount && block; ++i)
            frames.push_back(block[i]);
        m_StackTraceText = String::New(FormatStackFrames(frames).c_str());
    }
    return m_StackTraceText;
}

// One line with class and message, followed by the trace if the exception was thrown. Inner
// exceptions are not included.
String* Exception::ToString()
{
    std::string text = DescribeException(this);
    if (String* trace = get_StackTrace())
        text += "\n" + String::ToUtf8(trace);
    return String::New(text.c_str());
}

std::string DescribeException(Exception* exception)
{
    if (exception == nullptr)
        return "(null exception)";
    std::string text = exception->m_Class->FullName();
    std::string message = String::ToUtf8(exception->get_Message());
    // An empty message leaves just the class name, without a dangling colon.
    if (!message.empty())
        text += ": " + message;
    return text;
}

// ---- the C++ carrier ----

ScriptException::ScriptException(Exception* exception) noexcept : m_Handle(GCHandleNew(exception)) {}
// Each copy makes a handle of its own, since each destructor frees one; sharing the number would
// free it twice.
ScriptException::ScriptException(const ScriptException& other) noexcept
    : std::exception(other), m_Handle(GCHandleNew(other.Get()))
{
}
ScriptException& ScriptException::operator=(const ScriptException& other) noexcept
{
    if (this != &other) {
        // The new handle is made before the old one is freed, so an object held by both sides
        // never loses its handle here.
        uint32_t handle = GCHandleNew(other.Get());
        GCHandleFree(m_Handle);
        m_Handle = handle;
    }
    return *this;
}
ScriptException::~ScriptException() { GCHandleFree(m_Handle); }
Exception* ScriptException::Get() const noexcept { return static_cast<Exception*>(GCHandleTarget(m_Handle)); }
// Gives the class name rather than the message, which avoids creating strings inside a noexcept
// function.
const char* ScriptException::what() const noexcept
{
    Exception* exception = Get();
    return exception ? exception->m_Class->Name() : "ScriptException";
}

// ---- making and throwing ----

Exception* NewException(Class* exceptionClass, const char* message, Exception* inner)
{
    // A null or unrelated class becomes System.Exception, so the cast below holds.
    // NewExceptionByName relies on this when its lookup finds nothing.
    if (exceptionClass == nullptr || !exceptionClass->IsSubclassOf(Exception::StaticClass()))
        exceptionClass = Exception::StaticClass();
    Exception* exception = static_cast<Exception*>(NewObject(exceptionClass));
    // Null stays null rather than becoming an empty string, so get_Message can fall back to the
    // class's default text.
    exception->m_Message = message ? String::New(message) : nullptr;
    exception->m_InnerException = inner;
    return exception;
}

Exception* NewExceptionByName(const char* nameSpace, const char* name, const char* message)
{
    Class* klass = FindClass(nameSpace, name);
    if (klass == nullptr)
        LogError("Exception class %s.%s not found; System.Exception is raised", nameSpace ? nameSpace : "",
                 name ? name : "");
    return NewException(klass, message);
}

void Throw(Exception* exception)
{
    if (exception == nullptr)
        ThrowNullReference();
    // Only the first throw records. Throwing the same object again keeps the frames of its
    // original throw.
    if (exception->m_ThrowDepth == 0)
        RecordFrames(exception);
    throw ScriptException(exception);
}

// Builds and throws in one step. If building fails for whatever reason, the shared out-of-memory
// exception is thrown in place of the requested class.
void Raise(Class* exceptionClass, const char* message, Exception* inner)
{
    Exception* exception;
    try {
        exception = NewException(exceptionClass, message, inner);
    } catch (...) {
        exception = OutOfMemoryInstance();
    }
    // Must stay outside the try block: the catch (...) above would swallow the ScriptException
    // thrown here and replace it.
    Throw(exception);
}

// Formats in two passes: the first only measures, the second writes. For "%d items" with 12 the
// length is 8, and the second call may write 9 bytes, the last being the terminator that
// std::string already has room for.
void RaiseFormat(Class* exceptionClass, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // vsnprintf returns a negative number on an encoding error; that is taken as length 0.
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    // The first vsnprintf used up the argument list, so it has to be started again.
    va_start(args, format);
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    Raise(exceptionClass, text.c_str());
}

void ThrowIndexOutOfRange() { Raise<IndexOutOfRangeException>(nullptr); }
// Builds the object itself instead of using Raise, because the parameter name must be set between
// creation and throw. ThrowArgumentNull and ThrowArgumentOutOfRange work the same way.
void ThrowArgument(const char* message, const char* paramName)
{
    Exception* exception = NewException(ArgumentException::StaticClass(), message);
    if (paramName)
        exception->m_ParamName = String::New(paramName);
    Throw(exception);
}
void ThrowArgumentNull(const char* paramName, const char* message)
{
    Exception* exception = NewException(ArgumentNullException::StaticClass(), message);
    if (paramName)
        exception->m_ParamName = String::New(paramName);
    Throw(exception);
}
void ThrowArgumentOutOfRange(const char* paramName, const char* message)
{
    Exception* exception = NewException(ArgumentOutOfRangeException::StaticClass(), message);
    if (paramName)
        exception->m_ParamName = String::New(paramName);
    Throw(exception);
}
// Either class may be null and is then shown as 'null'.
void ThrowInvalidCast(const Class* from, const Class* to)
{
    std::string message = "Cannot cast from source type '" + (from ? from->FullName() : std::string("null")) +
                          "' to destination type '" + (to ? to->FullName() : std::string("null")) + "'.";
    Raise<InvalidCastException>(message.c_str());
}
void ThrowInvalidOperation(const char* message) { Raise<InvalidOperationException>(message); }
void ThrowNotSupported(const char* message) { Raise<NotSupportedException>(message); }
void ThrowKeyNotFound() { Raise<KeyNotFoundException>(nullptr); }
void ThrowOutOfMemory() { Throw(OutOfMemoryInstance()); }
void ThrowOverflow(const char* message) { Raise<OverflowException>(message); }
void ThrowFormat(const char* message) { Raise<FormatException>(message); }
void ThrowNotImplemented(const char* message) { Raise<NotImplementedException>(message); }
void ThrowIO(const char* message, Exception* inner) { Raise<IOException>(message, inner); }
void ThrowFileNotFound(const char* message, const char* fileName)
{
    // The cast is valid because FileNotFoundException passes the class check in NewException and
    // so is not swapped for System.Exception, which has no m_FileName. The name is kept only in
    // that field; get_Message does not add it to the text.
    auto* exception = static_cast<FileNotFoundException*>(NewException(FileNotFoundException::StaticClass(), message));
    if (fileName)
        exception->m_FileName = String::New(fileName);
    Throw(exception);
}
void ThrowDirectoryNotFound(const char* message) { Raise<DirectoryNotFoundException>(message); }
void ThrowEndOfStream(const char* message) { Raise<EndOfStreamException>(message); }
void ThrowUnauthorizedAccess(const char* message) { Raise<UnauthorizedAccessException>(message); }

// ---- frames ----

std::vector<const Method*> CurrentStackFrames(int32_t skip)
{
    const FrameStack& stack = t_ScriptFrames;
    std::vector<const Method*> frames;
    int32_t recorded = std::min(stack.m_Depth, kMaxRecordedFrames);
    for (int32_t i = recorded - 1 - std::max(skip, 0); i >= 0; --i)
        frames.push_back(stack.m_Frames[i]);
    return frames;
}

// The real depth, not clamped to kMaxRecordedFrames, so it is not a valid bound for indexing
// m_Frames.
int32_t CurrentStackDepth() noexcept { return t_ScriptFrames.m_Depth; }

// Gives a line such as "Game.Player:Move(Single, Vector3&)". The namespace and its dot are left
// out when empty, and a method without a class gives an empty string.
std::string FormatStackFrame(const Method* method)
{
    if (method == nullptr || method->m_Class == nullptr)
        return std::string();
    std::string line;
    const char* nameSpace = method->m_Class->Namespace();
    if (nameSpace[0] != '\0') {
        line += nameSpace;
        line += '.';
    }
    line += method->m_Class->Name();
    line += ':';
    line += method->m_Name;
    line += '(';
    for (size_t i = 0; i < method->m_Parameters.size(); ++i) {
        if (i)
            line += ", ";
        line += TypeName(method->m_Parameters[i]);
    }
    line += ')';
    return line;
}

std::string FormatStackFrames(const std::vector<const Method*>& frames)
{
    std::string text;
    text.reserve(255);
    for (const Method* method : frames) {
        // Skipped here because FormatStackFrame would return an empty string and leave a blank
        // line. Each line written ends with a newline, the last one too.
        if (method == nullptr || method->m_Class == nullptr)
            continue;
        text += FormatStackFrame(method);
        text += '\n';
    }
    return text;
}

// Call it only inside a catch handler: the bare throw below calls std::terminate when no exception
// is being handled. catchDepth is the number of script frames outside the catching frame. Returns
// null only if the carrier holds no object.
Object* ExceptionObjectFromCurrent(int32_t catchDepth) noexcept
{
    Exception* exception = nullptr;
    // The outer try is needed because handlers of one try do not catch what a sibling handler
    // throws. Without it, a failure in NewException below would leave this noexcept function and
    // end the process.
    try {
        try {
            // Rethrows to sort the exception by type. ScriptException and bad_alloc come before
            // std::exception because both derive from it and the first matching handler wins.
            throw;
        } catch (ScriptException& carried) {
            exception = carried.Get();
        } catch (std::bad_alloc&) {
            exception = OutOfMemoryInstance();
        } catch (std::exception& native) {
            exception = NewException(Exception::StaticClass(), native.what());
        } catch (...) {
            exception = NewException(Exception::StaticClass(), "A native exception of unknown type was thrown.");
        }
    } catch (...) {
        exception = OutOfMemoryInstance();
    }
    if (exception == nullptr)
        return nullptr;
    if (exception->m_ThrowDepth == 0) {
        // A native exception: the frames between its throw and here are gone; keep the catcher's.
        int32_t saved = t_ScriptFrames.m_Depth;
        // Lowers the depth for a moment so RecordFrames sees nothing deeper than the catcher, then
        // restores it. With catchDepth 2, frames 2, 1, 0 are recorded and the count below makes
        // only frame 2 visible.
        t_ScriptFrames.m_Depth = std::min(saved, catchDepth + 1);
        RecordFrames(exception);
        t_ScriptFrames.m_Depth = saved;
    }
    // The trace runs from the throw up to the catching frame; callers outside are not part of it.
    // Each enclosing thunk the exception passes through (rethrown by reflection) shows more.
    int32_t recorded = exception->m_ThrowDepth - 1;
    // An exception thrown at depth 5 and caught with catchDepth 2 shows 3 frames; when it later
    // reaches a catcher with catchDepth 0 it shows all 5. The limit to m_FrameCount matters when
    // the block could not be allocated: recorded is then above zero but there are no frames to
    // show.
    int32_t visible = std::min(exception->m_FrameCount, std::max(0, recorded - catchDepth));
    // Drops the cached text only when the number of frames changed, so get_StackTrace formats it
    // anew.
    if (visible != exception->m_VisibleFrames) {
        exception->m_VisibleFrames = visible;
        exception->m_StackTraceText = nullptr;
    }
    return exception;
}

}  // namespace Transil
