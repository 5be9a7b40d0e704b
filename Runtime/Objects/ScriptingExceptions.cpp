#include "Runtime/Objects/ScriptingExceptions.h"

#include "Platform/Transil/Class.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/RuntimeApi.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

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

// A message cut to the buffer may end inside a UTF-8 sequence: that partial character is dropped, so the
// script string made from it never holds a broken sequence.
void DropPartialCharacter(char* message, int written, size_t capacity)
{
    if (written < 0 || static_cast<size_t>(written) < capacity)
        return;  // not cut
    size_t end = std::strlen(message);
    size_t lead = end;
    while (lead > 0 && (static_cast<unsigned char>(message[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return;
    --lead;
    unsigned char first = static_cast<unsigned char>(message[lead]);
    size_t length = first < 0x80 ? 1 : (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3 : 4;
    if (lead + length > end)
        message[lead] = '\0';
}

}  // namespace

// Formats the caller's variable arguments into `message`; no format is an empty message.
#define VEXIL_FORMAT_MESSAGE(message)                                              \
    char message[kMessageBufferSize] = "";                                         \
    do {                                                                           \
        if (format == nullptr)                                                     \
            break;                                                                 \
        va_list arguments;                                                         \
        va_start(arguments, format);                                               \
        int written = std::vsnprintf(message, sizeof(message), format, arguments); \
        va_end(arguments);                                                         \
        DropPartialCharacter(message, written, sizeof(message));                   \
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
