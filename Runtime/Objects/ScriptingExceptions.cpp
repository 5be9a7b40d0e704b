#include "Runtime/Objects/ScriptingExceptions.h"

#include "Platform/Transil/Class.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/RuntimeApi.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr size_t kMessageBufferSize = 5120;

[[noreturn]] void RaiseOfClass(Transil::Class* exceptionClass, const char* message)
{
    if (exceptionClass == nullptr)
        exceptionClass = Transil::Exception::StaticClass();
    Transil::Exception* exception = RuntimeApi::ExceptionNew(exceptionClass, message);
    if (exception == nullptr)
        Transil::ThrowOutOfMemory();  // the exception object itself could not be made
    RuntimeApi::RaiseException(exception);
}

[[noreturn]] void RaiseCore(const char* nameSpace, const char* className, const char* message)
{
    Transil::Image* core = Transil::Image::Core();
    RaiseOfClass(core != nullptr ? core->FindClass(nameSpace, className) : nullptr, message);
}

}  // namespace

// Formats the caller's variable arguments into `message`; no format is an empty message.
#define VEXIL_FORMAT_MESSAGE(message)                                \
    char message[kMessageBufferSize] = "";                           \
    do {                                                             \
        if (format == nullptr)                                       \
            break;                                                   \
        va_list arguments;                                           \
        va_start(arguments, format);                                 \
        std::vsnprintf(message, sizeof(message), format, arguments); \
        va_end(arguments);                                           \
    } while (0)

#define VEXIL_RAISE_CORE(nameSpace, className) \
    VEXIL_FORMAT_MESSAGE(message);             \
    RaiseCore((nameSpace), (className), message)

void RaiseManagedException(const char* nameSpace, const char* className, const char* format, ...)
{
    VEXIL_RAISE_CORE(nameSpace, className);
}

void RaiseVexilException(const char* format, ...)
{
    VEXIL_FORMAT_MESSAGE(message);
    Transil::Image* engine = Transil::Image::Find("VexilEngine.dll");
    RaiseOfClass(engine != nullptr ? engine->FindClass("VexilEngine", "VexilException") : nullptr, message);
}

void RaiseNullReferenceException(const char* format, ...) { VEXIL_RAISE_CORE("System", "NullReferenceException"); }
void RaiseArgumentException(const char* format, ...) { VEXIL_RAISE_CORE("System", "ArgumentException"); }
void RaiseIndexOutOfRangeException(const char* format, ...) { VEXIL_RAISE_CORE("System", "IndexOutOfRangeException"); }
void RaiseSecurityException(const char* format, ...) { VEXIL_RAISE_CORE("System.Security", "SecurityException"); }

void RaiseNullExceptionObject(ScriptingObjectPtr) { RaiseOfClass(Transil::NullReferenceException::StaticClass(), ""); }
