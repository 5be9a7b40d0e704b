#pragma once
// The exceptions the stream and file classes raise: failed system calls become the IO exception that
// matches their errno, with the path in the message, and argument checks shared by those classes.
#include <string>

#include "Platform/Transil/Exception.h"

namespace Transil {

template <class T>
struct Array;

// What a failed call was working on: a missing entry is a missing file only when its folder exists.
enum class IoTarget : uint8_t { File, Directory };

// errno of a failed call on `path` (UTF-8): FileNotFoundException, DirectoryNotFoundException,
// UnauthorizedAccessException or IOException.
[[noreturn]] void ThrowIoError(int error, const std::string& path, IoTarget target = IoTarget::File);
[[noreturn]] void ThrowIoMessage(const std::string& message);  // IOException
[[noreturn]] void ThrowStreamClosed();                         // ObjectDisposedException
[[noreturn]] void ThrowFileClosed();
[[noreturn]] void ThrowReadNotSupported();
[[noreturn]] void ThrowWriteNotSupported();
[[noreturn]] void ThrowSeekNotSupported();

// A path argument as UTF-8: null raises ArgumentNullException, an empty path or one holding a NUL
// ArgumentException.
std::string CheckedPath(const String* path, const char* paramName = "path");

// (buffer, offset, count) of Read and Write: null, negative or out-of-range arguments raise.
void CheckBufferArguments(const Array<uint8_t>* buffer, int32_t offset, int32_t count);

}  // namespace Transil
