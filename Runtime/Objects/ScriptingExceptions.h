#pragma once
// Raising script exceptions from engine code: only from native functions that script code calls (internal
// calls), whose invoke thunk catches the exception and hands it to the calling script. None returns.
// Messages are formatted printf-style into 5,120 bytes; longer ones are cut.
#include "Runtime/Objects/ScriptingTypes.h"

// A new exception of a core-library class (System.Exception when the library has no such class).
[[noreturn]] void RaiseManagedException(const char* nameSpace, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// VexilEngine.VexilException of the engine assembly.
[[noreturn]] void RaiseVexilException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// System.NullReferenceException with an empty message, for a null or destroyed object.
[[noreturn]] void RaiseNullExceptionObject(ScriptingObjectPtr object);

// The value itself when it is not null; null raises System.NullReferenceException "(null)".
template <class T>
T* ScriptingCheckNotNull(T* value)
{
    if (value == nullptr)
        RaiseNullReferenceException("(null)");
    return value;
}
