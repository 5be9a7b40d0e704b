/*
 * Implements whole-file operations directly on POSIX calls, with script strings and arrays on the
 * outside and std::string paths and bytes within. The public methods check their arguments first
 * and then hand over to local helpers that open, read, write or copy. Errors leave as exceptions
 * built from errno and the path, and descriptors held by the helpers are closed while the
 * exception unwinds. The methods that return streams only pick a mode and access and leave the
 * work to the stream classes.
 */
#include "Platform/Transil/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Platform/Transil/Internal/IoErrors.h"
#include "Platform/Transil/StreamReader.h"
#include "Platform/Transil/StreamWriter.h"
#include "Platform/Transil/String.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(File, "System.IO", "File", "mscorlib", Object)
{
    // Abstract and sealed together is how .NET metadata marks a static class: it can be neither
    // instantiated nor derived from.
    b.Flags(kClassAbstract | kClassSealed);
    TRANSIL_METHOD(Exists);
    TRANSIL_METHOD(Delete);
    // Overloaded names need the exact function pointer type, because the name alone does not tell
    // the compiler which function is meant.
    TRANSIL_OVERLOAD(Copy, void (*)(String*, String*));
    TRANSIL_OVERLOAD(Copy, void (*)(String*, String*, bool));
    TRANSIL_OVERLOAD(Move, void (*)(String*, String*));
    TRANSIL_OVERLOAD(Move, void (*)(String*, String*, bool));
    TRANSIL_METHOD(ReadAllBytes);
    TRANSIL_OVERLOAD(ReadAllText, String * (*)(String*));
    TRANSIL_OVERLOAD(ReadAllText, String * (*)(String*, Encoding*));
    TRANSIL_METHOD(ReadAllLines);
    TRANSIL_METHOD(WriteAllBytes);
    TRANSIL_OVERLOAD(WriteAllText, void (*)(String*, String*));
    TRANSIL_OVERLOAD(WriteAllText, void (*)(String*, String*, Encoding*));
    TRANSIL_METHOD(WriteAllLines);
    TRANSIL_METHOD(AppendAllText);
    TRANSIL_OVERLOAD(Open, FileStream * (*)(String*, FileMode));
    TRANSIL_OVERLOAD(Open, FileStream * (*)(String*, FileMode, FileAccess));
    TRANSIL_METHOD(OpenRead);
    TRANSIL_METHOD(OpenWrite);
    TRANSIL_METHOD(Create);
    TRANSIL_METHOD(OpenText);
    TRANSIL_METHOD(CreateText);
    TRANSIL_METHOD(AppendText);
}

namespace {

// A descriptor closed at the end of the scope.
struct Descriptor {
    // A negative value means that no descriptor is held, and the destructor then does nothing.
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Returns an open descriptor that the caller must close, or throws. O_CLOEXEC is added for every
// caller, so the descriptor is not passed on to programs started by exec.
int OpenChecked(const std::string& path, int flags, mode_t mode = 0666)
{
    int fd;
    // A signal can interrupt open before it finishes; that is no failure, so the call is repeated.
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        ThrowIoError(errno, path);
    // Opening a folder for reading succeeds on POSIX, so the type has to be checked after the
    // open.
    struct stat status;
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(fd);
        ThrowIoError(EISDIR, path);
    }
    return fd;
}

std::string ReadAll(const std::string& path)
{
    Descriptor file{OpenChecked(path, O_RDONLY)};
    std::string bytes;
    struct stat status;
    // The size is only a hint for reserving memory. The loop below reads until the end, so a file
    // that grows meanwhile, or reports a size of zero, is still read in full.
    if (::fstat(file.fd, &status) == 0 && status.st_size > 0)
        bytes.reserve(static_cast<size_t>(std::min<off_t>(status.st_size, 0x7FFFFFC7)));
    char piece[65536];
    for (;;) {
        ssize_t read = ::read(file.fd, piece, sizeof piece);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            ThrowIoError(errno, path);
        if (read == 0)
            break;
        bytes.append(piece, static_cast<size_t>(read));
        // Checked after each piece, so the limit is passed by less than one piece before the
        // throw. It also keeps the size within int32_t, which ReadAllBytes relies on for its cast.
        if (bytes.size() > 0x7FFFFFC7u)
            ThrowIoMessage("The file '" + path +
                           "' is too long. This operation is currently limited to supporting "
                           "files less than 2 gigabytes in size.");
    }
    return bytes;
}

// A single write may accept fewer bytes than offered. If 60 of 100 are taken, the pointer moves on
// by 60 and the loop offers the other 40.
void WriteAll(int fd, const std::string& path, const char* bytes, size_t length)
{
    while (length > 0) {
        ssize_t written = ::write(fd, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            ThrowIoError(errno, path);
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

// Without append, an existing file is emptied as soon as it is opened. Callers therefore finish
// their checks and the encoding before they get here, so a bad argument leaves the old contents
// alone.
void WriteFile(const std::string& path, std::string_view bytes, bool append)
{
    Descriptor file{OpenChecked(path, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC))};
    WriteAll(file.fd, path, bytes.data(), bytes.size());
}

// Null contents count as empty text. The encoding is used without a check, so callers must rule
// out null first.
std::string Encoded(String* contents, Encoding* encoding, bool withPreamble)
{
    std::string bytes = withPreamble ? std::string(encoding->Preamble()) : std::string();
    if (contents != nullptr)
        bytes += encoding->Encode(contents->Chars(), static_cast<size_t>(contents->Length()));
    return bytes;
}

// A byte order mark wins even over an encoding the caller named. The mark itself is not part of
// the text: with a mark of 3 bytes in a file of 10, only the last 7 are decoded.
String* DecodeText(const std::string& bytes, Encoding* encoding)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    int32_t mark = 0;
    if (Encoding* named = Encoding::FromByteOrderMark(data, bytes.size(), &mark))
        encoding = named;
    return encoding->Decode(data + mark, bytes.size() - static_cast<size_t>(mark));
}

bool IsFolder(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void CopyFile(const std::string& source, const std::string& destination, bool overwrite)
{
    Descriptor from{OpenChecked(source, O_RDONLY)};
    struct stat sourceStatus, destinationStatus;
    ::fstat(from.fd, &sourceStatus);
    // These checks must come before the destination is opened, because opening it with O_TRUNC
    // would already have emptied it.
    if (::stat(destination.c_str(), &destinationStatus) == 0) {
        if (!overwrite)
            ThrowIoError(EEXIST, destination);
        if (S_ISDIR(destinationStatus.st_mode))
            ThrowIoError(EISDIR, destination);
        // Device and inode identify a file whatever path leads to it, so links are recognised too.
        // Without this test, copying a file onto itself would truncate the source before it is
        // read.
        if (destinationStatus.st_dev == sourceStatus.st_dev && destinationStatus.st_ino == sourceStatus.st_ino)
            ThrowIoMessage("The file '" + source + "' cannot be copied onto itself.");
    }
    // Without overwrite, O_EXCL makes the open fail if the destination has appeared since the
    // check above. The source's permission bits, less the umask, apply only if the file is created
    // here.
    Descriptor to{
        OpenChecked(destination, O_WRONLY | O_CREAT | (overwrite ? O_TRUNC : O_EXCL), sourceStatus.st_mode & 0777)};
    char piece[65536];
    for (;;) {
        ssize_t read = ::read(from.fd, piece, sizeof piece);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            ThrowIoError(errno, source);
        if (read == 0)
            break;
        WriteAll(to.fd, destination, piece, static_cast<size_t>(read));
    }
}

}  // namespace

bool File::Exists(String* path)
{
    // The system call stops at the first null character, so a path with one inside would otherwise
    // be tested as a shorter, different path.
    if (path == nullptr || path->Length() == 0 || path->IndexOf(u'\0') >= 0)
        return false;
    struct stat status;
    return ::stat(path->ToUtf8().c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

void File::Delete(String* path)
{
    std::string name = CheckedPath(path);
    if (::unlink(name.c_str()) == 0)
        return;
    // Saved at once, because the stat in IsFolder may overwrite errno.
    int error = errno;
    if (error == ENOENT) {
        // ENOENT does not tell a missing file from a missing folder, so the parent is looked at.
        // For "a/b.txt" the call returns quietly if "a" is a folder and throws if not; for
        // "/b.txt" the parent is "/", and a bare name needs no check.
        size_t slash = name.find_last_of('/');
        if (slash == std::string::npos || IsFolder(slash == 0 ? "/" : name.substr(0, slash)))
            return;  // nothing to delete
        ThrowIoError(ENOTDIR, name);
    }
    ThrowIoError(error == EISDIR ? EACCES : error, name);
}

void File::Copy(String* sourceFileName, String* destFileName) { Copy(sourceFileName, destFileName, false); }

void File::Copy(String* sourceFileName, String* destFileName, bool overwrite)
{
    std::string source = CheckedPath(sourceFileName, "sourceFileName");
    std::string destination = CheckedPath(destFileName, "destFileName");
    CopyFile(source, destination, overwrite);
}

void File::Move(String* sourceFileName, String* destFileName) { Move(sourceFileName, destFileName, false); }

void File::Move(String* sourceFileName, String* destFileName, bool overwrite)
{
    std::string source = CheckedPath(sourceFileName, "sourceFileName");
    std::string destination = CheckedPath(destFileName, "destFileName");
    struct stat status;
    // lstat does not follow a symbolic link, so the link itself is moved and not the file it
    // points to.
    if (::lstat(source.c_str(), &status) != 0)
        ThrowIoError(errno, source);
    if (S_ISDIR(status.st_mode))
        ThrowIoError(ENOENT, source);  // a folder is not a file
    struct stat existing;
    if (::lstat(destination.c_str(), &existing) == 0) {
        // Tested before overwrite is considered, so moving a file onto itself succeeds quietly in
        // both cases.
        if (existing.st_dev == status.st_dev && existing.st_ino == status.st_ino)
            return;  // the same file
        if (!overwrite)
            ThrowIoMessage("Cannot create '" + destination +
                           "' because a file or directory with the same name "
                           "already exists.");
        if (S_ISDIR(existing.st_mode))
            ThrowIoError(EISDIR, destination);
    }
    if (::rename(source.c_str(), destination.c_str()) == 0)
        return;
    // EXDEV means that the two paths lie on different file systems, which rename cannot bridge.
    // The source was found above, so ENOENT is blamed on the destination, whose folder is probably
    // missing.
    if (errno != EXDEV)
        ThrowIoError(errno, errno == ENOENT ? destination : source);
    CopyFile(source, destination, overwrite);  // another device: copy, then remove the original
    // Reached only after a complete copy; a failed copy throws earlier and leaves the source in
    // place.
    if (::unlink(source.c_str()) != 0)
        ThrowIoError(errno, source);
}

Array<uint8_t>* File::ReadAllBytes(String* path)
{
    std::string bytes = ReadAll(CheckedPath(path));
    Array<uint8_t>* array = Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}

String* File::ReadAllText(String* path) { return ReadAllText(path, Encoding::get_Default()); }

String* File::ReadAllText(String* path, Encoding* encoding)
{
    std::string name = CheckedPath(path);
    if (encoding == nullptr)
        ThrowArgumentNull("encoding");
    return DecodeText(ReadAll(name), encoding);
}

Array<String*>* File::ReadAllLines(String* path)
{
    String* text = ReadAllText(path);
    std::u16string_view view = text->View();
    // Views into the text, so characters are copied only when the result strings are made and the
    // number of lines is known.
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < view.size(); ++i) {
        if (view[i] != u'\n' && view[i] != u'\r')
            continue;
        lines.push_back(view.substr(start, i - start));
        // Skips the second half of "\r\n" so that the pair ends one line, not two. In "a\r\nb" the
        // break at index 1 yields "a", and the next line starts at index 3.
        if (view[i] == u'\r' && i + 1 < view.size() && view[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Only a last line without a line break is left over here. "a\n" thus gives one line and no
    // empty second one, whereas "a\n\nb" gives "a", "" and "b".
    if (start < view.size())
        lines.push_back(view.substr(start));
    Array<String*>* result = Array<String*>::New(static_cast<int32_t>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i)
        result->Data()[i] = String::NewUtf16(lines[i].data(), static_cast<int32_t>(lines[i].size()));
    return result;
}

void File::WriteAllBytes(String* path, Array<uint8_t>* bytes)
{
    std::string name = CheckedPath(path);
    if (bytes == nullptr)
        ThrowArgumentNull("bytes");
    WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes->Data()), bytes->Length()), false);
}

void File::WriteAllText(String* path, String* contents)
{
    WriteFile(CheckedPath(path), Encoded(contents, Encoding::get_Default(), false), false);
}

void File::WriteAllText(String* path, String* contents, Encoding* encoding)
{
    std::string name = CheckedPath(path);
    if (encoding == nullptr)
        ThrowArgumentNull("encoding");
    WriteFile(name, Encoded(contents, encoding, true), false);
}

void File::WriteAllLines(String* path, Array<String*>* contents)
{
    std::string name = CheckedPath(path);
    if (contents == nullptr)
        ThrowArgumentNull("contents");
    // All lines are gathered before the file is opened, so it is written in one go.
    std::string bytes;
    for (String* line : *contents) {
        bytes += String::ToUtf8(line);
        bytes += '\n';
    }
    WriteFile(name, bytes, false);
}

void File::AppendAllText(String* path, String* contents)
{
    // No byte order mark is written, as it would land in the middle of a file that already has
    // text.
    WriteFile(CheckedPath(path), Encoded(contents, Encoding::get_Default(), false), true);
}

FileStream* File::Open(String* path, FileMode mode) { return New<FileStream>(path, mode); }
FileStream* File::Open(String* path, FileMode mode, FileAccess access) { return New<FileStream>(path, mode, access); }
FileStream* File::OpenRead(String* path) { return New<FileStream>(path, FileMode::Open, FileAccess::Read); }
// Nothing is truncated: writing 3 bytes to a file of 10 replaces the first 3 and leaves the other
// 7.
FileStream* File::OpenWrite(String* path) { return New<FileStream>(path, FileMode::OpenOrCreate, FileAccess::Write); }
FileStream* File::Create(String* path) { return New<FileStream>(path, FileMode::Create, FileAccess::ReadWrite); }
StreamReader* File::OpenText(String* path) { return New<StreamReader>(path); }
StreamWriter* File::CreateText(String* path) { return New<StreamWriter>(path); }
StreamWriter* File::AppendText(String* path) { return New<StreamWriter>(path, true); }

}  // namespace Transil
