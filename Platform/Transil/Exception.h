#pragma once
// Script exceptions. A script exception travels as a C++ exception (ScriptException) that keeps
// the exception object alive through a strong GC handle, since the C++ exception object lives in
// memory the collector does not scan. Invoke thunks catch every exception and hand the object
// back, so no C++ exception ever unwinds into the engine.
#include <exception>

#include "Platform/Transil/ClassRecord.h"

namespace Transil {

// System.Exception.
struct Exception : Object {
    TRANSIL_CLASS(Exception);
    String* m_Message;            // 16
    Exception* m_InnerException;  // 24
    String* m_StackTraceText;     // 32: made from the frames on first request
    void* m_Frames;               // 40: const Method* block, innermost frame first
    int32_t m_FrameCount;         // 48
    int32_t m_ThrowDepth;         // 52: frame depth when thrown (-1: never thrown)
    int32_t m_HResult;            // 56
    int32_t m_VisibleFrames;      // 60: frames from the throw up to the latest catching frame
    String* m_ParamName;          // 64: ArgumentException and below

    void Ctor();
    void CtorMessage(String* message);
    void CtorMessageInner(String* message, Exception* inner);
    // The message, or "Exception of type 'X' was thrown." when there is none.
    String* get_Message();
    String* get_StackTrace();  // null when never thrown
    Exception* get_InnerException() { return m_InnerException; }
    int32_t get_HResult() { return m_HResult; }
    String* ToString();
};

#define TRANSIL_EXCEPTION_CLASS(Name, Base) \
    struct Name : Base {                    \
        TRANSIL_CLASS(Name);                \
    }
TRANSIL_EXCEPTION_CLASS(SystemException, Exception);

// System.ArgumentException and its kin carry the parameter name (Exception::m_ParamName); the
// message reads "text\nParameter name: name" when there is one.
struct ArgumentException : SystemException {
    TRANSIL_CLASS(ArgumentException);
    void CtorMessageParam(String* message, String* paramName);
    void CtorMessageParamInner(String* message, String* paramName, Exception* inner);
    String* get_ParamName() { return m_ParamName; }
};
// The one-argument constructors of these two take the parameter name, not a message.
struct ArgumentNullException : ArgumentException {
    TRANSIL_CLASS(ArgumentNullException);
    void CtorParam(String* paramName) { m_ParamName = paramName; }
    void CtorParamMessage(String* paramName, String* message);
};
struct ArgumentOutOfRangeException : ArgumentException {
    TRANSIL_CLASS(ArgumentOutOfRangeException);
    void CtorParam(String* paramName) { m_ParamName = paramName; }
    void CtorParamMessage(String* paramName, String* message);
};
TRANSIL_EXCEPTION_CLASS(NullReferenceException, SystemException);
TRANSIL_EXCEPTION_CLASS(IndexOutOfRangeException, SystemException);
TRANSIL_EXCEPTION_CLASS(InvalidCastException, SystemException);
TRANSIL_EXCEPTION_CLASS(InvalidOperationException, SystemException);
TRANSIL_EXCEPTION_CLASS(ObjectDisposedException, InvalidOperationException);
TRANSIL_EXCEPTION_CLASS(NotSupportedException, SystemException);
TRANSIL_EXCEPTION_CLASS(NotImplementedException, SystemException);
TRANSIL_EXCEPTION_CLASS(ArrayTypeMismatchException, SystemException);
TRANSIL_EXCEPTION_CLASS(ArithmeticException, SystemException);
TRANSIL_EXCEPTION_CLASS(OverflowException, ArithmeticException);
TRANSIL_EXCEPTION_CLASS(DivideByZeroException, ArithmeticException);
TRANSIL_EXCEPTION_CLASS(FormatException, SystemException);
TRANSIL_EXCEPTION_CLASS(KeyNotFoundException, SystemException);  // System.Collections.Generic
TRANSIL_EXCEPTION_CLASS(OutOfMemoryException, SystemException);
TRANSIL_EXCEPTION_CLASS(TypeInitializationException, SystemException);
TRANSIL_EXCEPTION_CLASS(MissingMemberException, SystemException);
TRANSIL_EXCEPTION_CLASS(MissingMethodException, MissingMemberException);
TRANSIL_EXCEPTION_CLASS(SecurityException, SystemException);             // System.Security
TRANSIL_EXCEPTION_CLASS(SynchronizationLockException, SystemException);  // System.Threading
TRANSIL_EXCEPTION_CLASS(TimeoutException, SystemException);
TRANSIL_EXCEPTION_CLASS(UnauthorizedAccessException, SystemException);
// System.Reflection.
TRANSIL_EXCEPTION_CLASS(TargetException, SystemException);
TRANSIL_EXCEPTION_CLASS(TargetInvocationException, SystemException);
TRANSIL_EXCEPTION_CLASS(TargetParameterCountException, SystemException);
// System.IO.
TRANSIL_EXCEPTION_CLASS(IOException, SystemException);
TRANSIL_EXCEPTION_CLASS(DirectoryNotFoundException, IOException);
TRANSIL_EXCEPTION_CLASS(EndOfStreamException, IOException);
#undef TRANSIL_EXCEPTION_CLASS

// System.IO.FileNotFoundException: the file's name rides along (null when not known).
struct FileNotFoundException : IOException {
    TRANSIL_CLASS(FileNotFoundException);
    String* m_FileName;  // 72
    void CtorMessageFile(String* message, String* fileName);
    String* get_FileName() { return m_FileName; }
};

// The C++ exception a script exception travels in.
class ScriptException : public std::exception {
public:
    explicit ScriptException(Exception* exception) noexcept;
    ScriptException(const ScriptException& other) noexcept;
    ScriptException& operator=(const ScriptException& other) noexcept;
    ~ScriptException() override;
    Exception* Get() const noexcept;
    const char* what() const noexcept override;  // the exception's class name

private:
    uint32_t m_Handle;
};

// A new exception object of the class with the message (null: none) and inner exception; the
// class's parameterless state, not a constructor call.
Exception* NewException(Class* exceptionClass, const char* message, Exception* inner = nullptr);
// The same by namespace and class name, searched in every image; falls back to System.Exception.
Exception* NewExceptionByName(const char* nameSpace, const char* name, const char* message);

// Throws the exception object: records the frames (first throw only) and throws ScriptException.
[[noreturn]] void Throw(Exception* exception);
[[noreturn]] void Raise(Class* exceptionClass, const char* message, Exception* inner = nullptr);
[[noreturn]] void RaiseFormat(Class* exceptionClass, const char* format, ...) __attribute__((format(printf, 2, 3)));
template <class E>
[[noreturn]] void Raise(const char* message, Exception* inner = nullptr)
{
    Raise(ClassOf<E>(), message, inner);
}

// The exceptions runtime code raises, with the texts script code expects.
[[noreturn]] void ThrowIndexOutOfRange();  // "Index was outside the bounds of the array."
[[noreturn]] void ThrowArgument(const char* message, const char* paramName = nullptr);
[[noreturn]] void ThrowArgumentNull(const char* paramName, const char* message = nullptr);
[[noreturn]] void ThrowArgumentOutOfRange(const char* paramName, const char* message = nullptr);
[[noreturn]] void ThrowInvalidCast(const Class* from, const Class* to);
[[noreturn]] void ThrowInvalidOperation(const char* message);
[[noreturn]] void ThrowNotSupported(const char* message = nullptr);
[[noreturn]] void ThrowKeyNotFound();
[[noreturn]] void ThrowOutOfMemory();
[[noreturn]] void ThrowOverflow(const char* message = nullptr);
[[noreturn]] void ThrowFormat(const char* message = nullptr);
[[noreturn]] void ThrowNotImplemented(const char* message = nullptr);
// I/O failures; a null message takes the class's standard text.
[[noreturn]] void ThrowIO(const char* message, Exception* inner = nullptr);
[[noreturn]] void ThrowFileNotFound(const char* message, const char* fileName);
[[noreturn]] void ThrowDirectoryNotFound(const char* message);
[[noreturn]] void ThrowEndOfStream(const char* message = nullptr);
[[noreturn]] void ThrowUnauthorizedAccess(const char* message);

// The class name and message of an exception as one line ("System.ArgumentException: text").
std::string DescribeException(Exception* exception);

}  // namespace Transil
