/*
 * Files and folders are served here through C streams and POSIX calls, with a FileEntry carrying
 * the path, the open stream and the last error between calls. Open stores the stream in the entry,
 * the reading, writing and positioning methods fetch it through StreamOf, and Close takes it out
 * again. Queries and changes by path need no open stream, and the folder walks in Delete and
 * IsLocked are built on Enumerate. A process-wide current directory, guarded by one mutex, turns
 * relative paths into absolute ones. The last section builds the application and user folder
 * paths.
 */
#include "Runtime/Foundation/Internal/LocalFileSystem.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/Internal/FileSystemInternal.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/PathUtilities.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- Current directory ----

namespace {
// The mutex is a function-local static, built on the first call, so it is ready even for code that
// runs during static initialization.
Mutex& CurrentDirectoryLock()
{
    static Mutex lock;
    return lock;
}
// Read and written only under CurrentDirectoryLock. It must hold kFileEntryMaxPathLength
// characters plus the terminator, since SetLocalCurrentDirectory accepts a path of exactly that
// length.
char s_CurrentDirectory[kFileEntryPathBufferSize] = "";
}  // namespace

// The returned string is built before the lock is released, so the caller gets its own copy and
// never sees a half-written path.
std::string GetLocalCurrentDirectory()
{
    AutoLock lock(CurrentDirectoryLock());
    return s_CurrentDirectory;
}

bool SetLocalCurrentDirectory(const char* path)
{
    // A shortened directory would resolve every relative path into another folder.
    const size_t length = strlen(path);
    // Too long a path is refused before the lock is taken, and the former directory stays in
    // force.
    if (length > size_t(kFileEntryMaxPathLength))
        return false;
    AutoLock lock(CurrentDirectoryLock());
    // The extra byte carries the terminator, so no remains of a longer former path show.
    memcpy(s_CurrentDirectory, path, length + 1);
    return true;
}

// ---- LocalFileSystemHandler ----

bool LocalFileSystemHandler::Claims(const char*) const { return true; }

// Only a relative path reads the shared current directory and so takes its lock.
std::string LocalFileSystemHandler::ToAbsolutePath(const char* path) const
{
    if (IsAbsolutePath(path))
        return path;
    return JoinPath(GetLocalCurrentDirectory(), path);
}

// An empty path is relative: its first character is the terminator.
bool LocalFileSystemHandler::IsAbsolutePath(const char* path) const { return path[0] == '/'; }

void LocalFileSystemHandler::Attach(FileEntry& entry) { entry.SetHandlers(this, this); }
void LocalFileSystemHandler::Detach(FileEntry&) {}
const char* LocalFileSystemHandler::GetName() const { return "Local"; }

// Cuts the path at its last slash once trailing slashes are gone: "/a/b/" becomes "/a/b" and gives
// "/a". A top-level "/a" succeeds with an empty parent. With no slash left, as for "abc" or "/",
// the result is false and parent keeps its former value.
bool LocalFileSystemHandler::GetParentDirectory(const char* path, std::string& parent) const
{
    std::string text(path);
    ConvertBackslashesToSlashes(text);
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos)
        return false;
    parent = text.substr(0, slash);
    return true;
}

bool LocalFileSystemHandler::IsLocalFileSystem() const { return true; }

bool LocalFileSystemHandler::ExistsWithFlags(const FileEntry& entry, uint32_t flags) const
{
    // With bit 0 set the answer is false without a look at the disk.
    if (flags & 1)
        return false;
    return Exists(entry);
}

bool LocalFileSystemHandler::DeleteToTrash(const FileEntry& entry)
{
    // The removal is permanent and takes subfolders along. Its outcome is not passed on: the
    // result is true even for a missing path.
    Delete(entry, true);
    return true;
}

// ---- LocalFileSystemPosix: open files ----

static FILE* StreamOf(const FileEntry& entry) { return static_cast<FILE*>(entry.GetOpenFile()); }

// Reads at the stream's position; the count goes to *count when asked, the stream's error to the entry.
static size_t ReadFromStream(FileEntry& entry, FILE* stream, uint64_t size, void* buffer, uint64_t* count)
{
    // Clears the end-of-file and error marks of earlier calls, so that ferror below speaks of this
    // read alone.
    clearerr(stream);
    const size_t read = fread(buffer, 1, size_t(size), stream);
    // This is the stream's error indicator, zero or nonzero, and not an errno value such as Close
    // stores.
    const int error = ferror(stream);
    if (count != nullptr)
        *count = read;
    entry.SetLastError(error);
    return read;
}

static int ToSeekOrigin(int32_t origin)
{
    // An unknown origin counts as the beginning of the file.
    switch (origin) {
    case kFileSeekCurrent:
        return SEEK_CUR;
    case kFileSeekEnd:
        return SEEK_END;
    default:
        return SEEK_SET;
    }
}

bool LocalFileSystemPosix::Open(FileEntry& entry, int32_t mode, int32_t)
{
    // Indexed by the mode itself, so the order must follow the kFileMode constants; the range
    // check below keeps other values away from the table.
    static const char* const kModes[] = {"rb", "wb", "r+b", "ab"};
    FILE* stream = nullptr;
    if (mode >= kFileModeRead && mode <= kFileModeAppend) {
        // "r+b" keeps the contents but does not create a file, which is why read-write has a
        // second attempt with "w+b".
        stream = fopen(entry.GetPath(), kModes[mode]);
        if (stream == nullptr && mode == kFileModeReadWrite)
            stream = fopen(entry.GetPath(), "w+b");
        // Where an append stream starts out is left to the C library; the seek makes Tell report
        // the end of the file from the outset.
        if (stream != nullptr && mode == kFileModeAppend)
            fseeko(stream, 0, SEEK_END);
    }
    // Stored even when null, so that later calls on the entry find no stream and refuse.
    entry.SetOpenFile(stream);
    entry.SetHandlers(this, this);
    return stream != nullptr;
}

bool LocalFileSystemPosix::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t* count)
{
    FILE* stream = StreamOf(entry);
    // A position above INT64_MAX would turn negative as off_t. When this line refuses, *count and
    // the entry's last error are left as they were.
    if (stream == nullptr || position > uint64_t(INT64_MAX) || fseeko(stream, off_t(position), SEEK_SET) != 0)
        return false;
    ReadFromStream(entry, stream, size, buffer, count);
    // Reaching the end is no error here: reading at position 3 of a 3-byte file succeeds with a
    // count of 0, where Read would return false.
    return entry.GetLastError() == 0;
}

bool LocalFileSystemPosix::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* count)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    // C streams need a positioning call between a write and a read.
    fseeko(stream, 0, SEEK_CUR);
    const size_t read = ReadFromStream(entry, stream, size, buffer, count);
    // Zero bytes count as failure, so a loop can run until Read returns false. With 3 bytes left,
    // a request for 8 gives true and a count of 3, and the next one false and 0. A request for 0
    // bytes is false too.
    return read > 0 && entry.GetLastError() == 0;
}

bool LocalFileSystemPosix::WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data,
                                   uint64_t* count)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr || position > uint64_t(INT64_MAX) || fseeko(stream, off_t(position), SEEK_SET) != 0)
        return false;
    // Write continues from the position just set. On a stream opened for append the C library
    // still puts the bytes at the end of the file.
    return Write(entry, size, data, count);
}

bool LocalFileSystemPosix::Write(FileEntry& entry, uint64_t size, const void* data, uint64_t* count)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    // C streams need a positioning call between a read and a write.
    fseeko(stream, 0, SEEK_CUR);
    clearerr(stream);
    const size_t written = fwrite(data, 1, size_t(size), stream);
    const int error = ferror(stream);
    if (count != nullptr)
        *count = written;
    entry.SetLastError(error);
    // True means that the stream took the bytes. They may still sit in its buffer, and a failure
    // to store them can first show in Close.
    return error == 0;
}

// Closing an entry with nothing open succeeds, so a second Close is harmless.
bool LocalFileSystemPosix::Close(FileEntry& entry)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return true;
    entry.SetLastError(0);
    // The entry lets go of the stream before fclose, which ends the stream's life even when it
    // reports failure.
    entry.SetOpenFile(nullptr);
    if (fclose(stream) != 0) {
        // fclose writes out the remaining buffer, so an error such as a full disk can surface
        // here.
        entry.SetLastError(errno);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Seek(FileEntry& entry, int64_t offset, int32_t origin)
{
    FILE* stream = StreamOf(entry);
    return stream != nullptr && fseeko(stream, off_t(offset), ToSeekOrigin(origin)) == 0;
}

// Gives 0 without a stream and when the position cannot be told, the same as at the start of the
// file.
uint64_t LocalFileSystemPosix::Tell(FileEntry& entry)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return 0;
    const off_t position = ftello(stream);
    return position < 0 ? 0 : uint64_t(position);
}

bool LocalFileSystemPosix::Truncate(FileEntry& entry, uint64_t size)
{
    // Bytes still buffered in an open stream would land after the cut otherwise.
    if (FILE* stream = StreamOf(entry))
        fflush(stream);
    // Cuts by path, so the file need not be open. The stream's position does not move: after
    // cutting a 12-byte file to 4 with the stream at 12, a write would leave zero bytes from 4 to
    // 11. A size beyond the present end lengthens the file with zeros.
    return size <= uint64_t(INT64_MAX) && truncate(entry.GetPath(), off_t(size)) == 0;
}

uint64_t LocalFileSystemPosix::Size(FileEntry& entry)
{
    // The file status does not see bytes still buffered in an open stream.
    if (FILE* stream = StreamOf(entry))
        fflush(stream);
    struct stat status;
    // A missing file gives 0, just like an empty one.
    if (stat(entry.GetPath(), &status) != 0)
        return 0;
    return uint64_t(status.st_size);
}

// ---- LocalFileSystemPosix: paths ----

static bool IsLinkToDirectory(const char* path)
{
    struct stat linkStatus;
    struct stat status;
    // lstat looks at the link itself and stat at its target, so both are needed. A link whose
    // target is gone fails stat and does not count.
    return lstat(path, &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode) && stat(path, &status) == 0 &&
           S_ISDIR(status.st_mode);
}

// Follows links: a link to a folder is a directory here and a symlink for IsSymlink.
bool LocalFileSystemPosix::IsDirectory(const FileEntry& entry) const
{
    struct stat status;
    return stat(entry.GetPath(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool LocalFileSystemPosix::IsSymlink(const FileEntry& entry) const
{
    struct stat status;
    return lstat(entry.GetPath(), &status) == 0 && S_ISLNK(status.st_mode);
}

DateTime LocalFileSystemPosix::GetModificationTime(const FileEntry& entry) const
{
    struct stat status;
    if (stat(entry.GetPath(), &status) != 0)
        return DateTime();
    return DateTime::FromPosixTime(status.st_mtime);
}

// A file is probed by trying to lock it; a folder is locked as soon as one file below it is. A
// missing path is not locked.
bool LocalFileSystemPosix::IsLocked(const FileEntry& entry) const
{
    const char* path = entry.GetPath();
    struct stat status;
    if (stat(path, &status) != 0)
        return false;
    if (S_ISDIR(status.st_mode)) {
        // A linked directory is not descended: the link may lead back up the tree.
        if (IsLinkToDirectory(path))
            return false;
        FileEntryInfoList children;
        int32_t context = 0;
        // Lists one level only; the descent runs through IsLocked, which applies the link check
        // above at each folder. The casts are there because listing and binding take a handler
        // that is not const.
        const_cast<LocalFileSystemPosix*>(this)->Enumerate(entry, children, false, &context, 0);
        // readdir gives names in no set order; sorting makes the order of the probes repeatable.
        std::sort(children.begin(), children.end(),
                  [](const FileEntryInfo& a, const FileEntryInfo& b) { return strcmp(a.path, b.path) < 0; });
        for (const FileEntryInfo& childInfo : children) {
            FileEntry child;
            if (BindEntryToHandler(child, childInfo.path, const_cast<LocalFileSystemPosix*>(this)) && IsLocked(child))
                return true;
        }
        return false;
    }
    // Pipes and devices are not probed: opening a pipe for reading would wait for a writer.
    if (!S_ISREG(status.st_mode))
        return false;
    FILE* stream = fopen(path, "rb");
    // A file that cannot be opened for reading, for want of permission for example, counts as
    // locked.
    if (stream == nullptr)
        return true;
    // LOCK_NB makes flock answer at once instead of waiting. An exclusive request is refused while
    // another open of the file holds a shared or an exclusive lock.
    const bool refused = flock(fileno(stream), LOCK_EX | LOCK_NB) != 0;
    if (!refused)
        flock(fileno(stream), LOCK_UN);
    fclose(stream);
    return refused;
}

bool LocalFileSystemPosix::SetFileFlags(const FileEntry& entry, uint32_t mask, uint32_t value)
{
    return PlatformSetFileFlags(entry.GetPath(), mask, value);
}

// "wb" empties a file that already exists.
bool LocalFileSystemPosix::CreateFile(const FileEntry& entry)
{
    FILE* stream = fopen(entry.GetPath(), "wb");
    return stream != nullptr && fclose(stream) == 0;
}

// Makes one level only and fails if the path exists. The process umask can take bits away from
// 0755.
bool LocalFileSystemPosix::CreateDirectory(const FileEntry& entry) { return mkdir(entry.GetPath(), 0755) == 0; }

bool LocalFileSystemPosix::Delete(const FileEntry& entry, bool recursive)
{
    const char* path = entry.GetPath();
    struct stat linkStatus;
    // lstat: a link to a directory is removed as a link; its target is left alone.
    if (lstat(path, &linkStatus) == 0 && S_ISDIR(linkStatus.st_mode)) {
        if (recursive) {
            FileEntryInfoList children;
            int32_t context = 0;
            // If the listing fails, nothing in this folder is removed.
            if (!Enumerate(entry, children, false, &context, 0))
                return false;
            // Children stay with this handler: a child's name must not re-route it to another file system.
            for (const FileEntryInfo& childInfo : children) {
                // The results of the children are not checked: whatever is left makes the rmdir
                // below fail.
                FileEntry child;
                if (BindEntryToHandler(child, childInfo.path, this))
                    Delete(child, true);
            }
        }
        // rmdir takes empty folders only, so a filled folder without recursive fails and stays
        // whole.
        return rmdir(path) == 0;
    }
    return unlink(path) == 0;
}

bool LocalFileSystemPosix::ResolveSymlink(const FileEntry& entry, FileEntry& target)
{
    if (!IsSymlink(entry)) {
        // A path that is no link resolves to itself.
        target.Set(entry.GetPath());
        return true;
    }
    char text[1024];
    const ssize_t length = readlink(entry.GetPath(), text, sizeof text);
    // readlink adds no terminator and cuts a long text silently. A length of 1024 may therefore be
    // a cut text and is refused; 1023 still leaves room for the terminator.
    if (length < 0 || length > 1023)
        return false;
    text[length] = 0;
    // The text is passed on as stored in the link, relative or not, and only one link is followed.
    target.Set(text);
    return true;
}

bool LocalFileSystemPosix::CopyFile(FileEntry& source, FileEntry& destination)
{
    // A link to a folder is copied as a link with the same text. A link to a file is copied by its
    // contents, since fopen follows it.
    if (IsLinkToDirectory(source.GetPath())) {
        char text[1024];
        const ssize_t length = readlink(source.GetPath(), text, sizeof text);
        if (length < 0 || length > 1023)
            return false;
        text[length] = 0;
        return symlink(text, destination.GetPath()) == 0;
    }
    FILE* input = fopen(source.GetPath(), "rb");
    // The source is opened first, so a missing one leaves the destination untouched.
    if (input == nullptr)
        return false;
    FILE* output = fopen(destination.GetPath(), "wb");
    if (output == nullptr) {
        fclose(input);
        return false;
    }
    struct stat status;
    // The size is taken once: bytes appended to the source during the copy are left out.
    const uint64_t size = fstat(fileno(input), &status) == 0 ? uint64_t(status.st_size) : 0;
    bool ok = true;
    if (size > 0) {
        // At most 64 KB go at a time: 200000 bytes take three full blocks and one of 3392.
        const size_t chunk = size_t(std::min<uint64_t>(size, 65536));
        void* buffer = MallocWithLabel(chunk, 16, kMemTempAlloc);
        ok = buffer != nullptr;
        for (uint64_t done = 0; ok && done < size;) {
            const size_t want = size_t(std::min<uint64_t>(chunk, size - done));
            const size_t read = fread(buffer, 1, want, input);
            // A read of 0 bytes before the expected size, from an error or a shortened file, must
            // end the loop, as done would no longer grow.
            ok = read > 0 && fwrite(buffer, 1, read, output) == read;
            done += read;
        }
        FreeWithLabel(buffer, kMemTempAlloc);
    }
    fclose(input);
    // Closing writes out the last buffered bytes, so its result belongs to the success of the
    // copy.
    const bool closed = fclose(output) == 0;
    return ok && closed;
}

bool LocalFileSystemPosix::MoveFile(FileEntry& source, FileEntry& destination)
{
    // rename would resolve a relative path against the directory of the process, not the one kept
    // by SetLocalCurrentDirectory.
    const std::string from = ToAbsolutePath(source.GetPath());
    const std::string to = ToAbsolutePath(destination.GetPath());
    return rename(from.c_str(), to.c_str()) == 0;
}

// Appends to the list without clearing it, a folder before its contents. On failure the records
// gathered so far stay in the list. The context is only handed down, so it may be null.
bool LocalFileSystemPosix::Enumerate(const FileEntry& entry, FileEntryInfoList& list, bool recursive, int32_t* context,
                                     int32_t flags)
{
    DIR* directory = opendir(entry.GetPath());
    if (directory == nullptr)
        return false;
    std::string base = entry.GetPath();
    if (base.empty() || base.back() != '/')
        base += '/';
    bool ok = true;
    while (ok) {
        const dirent* item = readdir(directory);
        if (item == nullptr)
            break;
        const char* name = item->d_name;
        // Taking these two along would lead the recursion back into the same folder or its parent.
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        const std::string childPath = base + name;
        struct stat status;
        // stat follows links, so a linked folder is recorded as a directory and a broken link as a
        // file.
        const bool isDirectory = stat(childPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        const bool isHidden = name[0] == '.';
        // A dropped folder is skipped before the descent, so its contents are missing from the
        // list too.
        if (IsDroppedByEnumerateFlags(flags, isDirectory, isHidden, name))
            continue;
        // A path past the limit cannot be named by a record; listing the others would pass off an
        // incomplete tree (to a copy or a delete) as complete.
        FileEntryInfo info;
        if (!FillFileEntryInfo(info, childPath.c_str(), isDirectory, isHidden)) {
            ok = false;
            break;
        }
        list.push_back(info);
        // Linked folders are listed but not entered, since a link may point back up the tree.
        if (recursive && isDirectory && !IsLinkToDirectory(childPath.c_str())) {
            FileEntry child;
            ok =
                BindEntryToHandler(child, childPath.c_str(), this) && Enumerate(child, list, recursive, context, flags);
        }
    }
    closedir(directory);
    return ok;
}

// access follows links, so a link whose target is gone does not exist here, though Delete can
// still remove it.
bool LocalFileSystemPosix::Exists(const FileEntry& entry) const { return access(entry.GetPath(), F_OK) == 0; }

// ---- LocalFileSystemiPhone ----

std::string LocalFileSystemiPhone::GetApplicationPath() const { return GetMainBundlePath(); }
std::string LocalFileSystemiPhone::GetApplicationContentsPath() const { return GetApplicationPath(); }
std::string LocalFileSystemiPhone::GetApplicationManagedPath() const
{
    return JoinPath(GetApplicationDataPath(), "Managed");
}
std::string LocalFileSystemiPhone::GetApplicationDataPath() const { return JoinPath(GetApplicationPath(), "Data"); }
std::string LocalFileSystemiPhone::GetUserCachesPath() const { return GetCachesDirectoryPath(); }
std::string LocalFileSystemiPhone::GetUserAppDataPath() const { return GetUserConfigPath(); }

std::string LocalFileSystemiPhone::GetUserConfigPath() const
{
    const char* home = getenv("HOME");
    // Without a home folder the result is empty and nothing is created.
    if (home == nullptr || home[0] == 0)
        return std::string();
    const std::string path = JoinPath(home, ".config/vexil3d");
    struct stat status;
    // The check keeps the message and the mkdir to the times when the folder is missing.
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        ConsolePrintf("Creating user config folder: %s\n", path.c_str());
        // Makes the last level only, readable by its owner alone; .config has to be there already.
        mkdir(path.c_str(), 0700);
    }
    return path;
}

std::string LocalFileSystemiPhone::GetLastErrorText() const { return std::string(); }
int32_t LocalFileSystemiPhone::GetPlatformErrorCode() const { return 0; }
