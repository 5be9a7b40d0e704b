/*
 * Turns errno values and bad arguments into exceptions. ThrowIoError picks the type by the error
 * and, for a missing file, by a second look at the disk through ParentDirectoryExists. The
 * argument checks run before any system call and return normally only when the arguments can be
 * used.
 */
#include "Platform/Transil/Internal/IoErrors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/String.h"

namespace Transil {

namespace {

bool ParentDirectoryExists(const std::string& path)
{
    // "a/b.txt" gives the parent "a". For "/b.txt" the slash is at 0 and the cut would be empty,
    // so the root is named outright.
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return true;  // relative to the working directory, which exists
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    struct stat status;
    // stat follows symbolic links, so a link to a folder counts as one.
    return ::stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

void ThrowIoError(int error, const std::string& path, IoTarget target)
{
    switch (error) {
    case ENOENT:
        // The stat in this test may overwrite errno, which does no harm because the error came in
        // by value.
        if (target == IoTarget::File && ParentDirectoryExists(path))
            ThrowFileNotFound(("Could not find file '" + path + "'.").c_str(), path.c_str());
        [[fallthrough]];
    case ENOTDIR:
        Raise<DirectoryNotFoundException>(("Could not find a part of the path '" + path + "'.").c_str());
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        Raise<UnauthorizedAccessException>(("Access to the path '" + path + "' is denied.").c_str());
    case EEXIST:
        Raise<IOException>(("The file '" + path + "' already exists.").c_str());
    default:
        Raise<IOException>((std::string(std::strerror(error)) + " : '" + path + "'").c_str());
    }
}

void ThrowIoMessage(const std::string& message) { Raise<IOException>(message.c_str()); }
void ThrowStreamClosed() { Raise<ObjectDisposedException>("Cannot access a closed Stream."); }
void ThrowFileClosed() { Raise<ObjectDisposedException>("Cannot access a closed file."); }
void ThrowReadNotSupported() { ThrowNotSupported("Stream does not support reading."); }
void ThrowWriteNotSupported() { ThrowNotSupported("Stream does not support writing."); }
void ThrowSeekNotSupported() { ThrowNotSupported("Stream does not support seeking."); }

std::string CheckedPath(const String* path, const char* paramName)
{
    if (path == nullptr)
        ThrowArgumentNull(paramName);
    if (path->Length() == 0)
        ThrowArgument("Empty path name is not legal.", paramName);
    // The system calls take C strings and would stop at the NUL, reaching another file than the
    // one named.
    if (path->IndexOf(u'\0') >= 0)
        ThrowArgument("Null character in path.", paramName);
    return path->ToUtf8();
}

void CheckBufferArguments(const Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    if (buffer == nullptr)
        ThrowArgumentNull("buffer");
    if (offset < 0)
        ThrowArgumentOutOfRange("offset", "Non-negative number required.");
    if (count < 0)
        ThrowArgumentOutOfRange("count", "Non-negative number required.");
    // Subtracting avoids the overflow offset + count could have. With length 10 and offset 4, 6
    // remain, so a count of 7 raises; offset 12 leaves -2 and raises even for count 0.
    if (buffer->Length() - offset < count)
        ThrowArgument(
            "Offset and length were out of bounds for the array or count is greater than the number of elements from "
            "index to the end of the source collection.");
}

}  // namespace Transil
