/*
 * Answers questions about paths and works on files by binding each path to a FileEntry or
 * FileAccessor for the length of one call, so nothing is kept here between calls. The registry
 * from GetFileSystem resolves relative paths and does listing and deleting; it may be null, so the
 * functions that use it directly check first. CreateDirectoryRecursive and MoveFileOrDirectory are
 * built from the simpler calls. The documents and caches getters in turn go through
 * CreateDirectoryRecursive, so asking for one of those folders can create it.
 */
#include "Runtime/Foundation/FileUtilities.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileAccessor.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/Internal/FileSystemInternal.h"
#include "Runtime/Foundation/Internal/LocalFileSystem.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Foundation/StringUtilities.h"

#include <climits>
#include <unistd.h>

bool IsDirectory(const char* path)
{
    FileEntry entry(ToAbsolutePath(path));
    return entry.IsExistingDirectory();
}

bool IsFile(const char* path)
{
    FileEntry entry(ToAbsolutePath(path));
    // Exists is true for directories too, so they have to be ruled out separately.
    return !entry.IsDirectory() && entry.Exists();
}

bool IsAbsolutePath(const char* path)
{
    FileSystemRegistry* registry = GetFileSystem();
    return registry != nullptr && registry->IsAbsolutePath(path);
}

std::string ToAbsolutePath(const char* path)
{
    FileSystemRegistry* registry = GetFileSystem();
    return registry != nullptr ? registry->ToAbsolutePath(path) : std::string(path);
}

// Only a leading '/' counts as absolute here; the registry is not asked, so this works before it
// exists.
std::string ToWorkingDirectoryPath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char working[PATH_MAX];
    if (getcwd(working, sizeof(working)) == nullptr)
        return path;
    // "." is passed on as an empty part, so the result does not end in "/.".
    return JoinPath(working, path == "." ? std::string() : path);
}

bool CreateDirectory(const char* path)
{
    const std::string absolute = ToAbsolutePath(path);
    FileEntry entry(absolute);
    if (entry.IsDirectory())
        return true;
    // Something that is not a directory already has this name. This returns before the print
    // below, so only a failed creation leaves a message.
    if (entry.Exists())
        return false;
    if (entry.CreateDirectory())
        return true;
    FileSystemRegistry* registry = GetFileSystem();
    const std::string reason = registry != nullptr ? registry->GetLocalFileSystem()->GetLastErrorText() : "";
    ConsolePrintf("CreateDirectory '%s' failed: %s\n", absolute.c_str(), reason.c_str());
    return false;
}

bool ListDirectory(const char* path, std::set<std::string>& paths)
{
    FileSystemRegistry* registry = GetFileSystem();
    if (registry == nullptr)
        return false;
    FileEntryInfoList list;
    // The listing's own outcome is not looked at, which is why a missing directory still gives
    // true. Entries are added to whatever the caller's set already holds.
    registry->Enumerate(path, list, false, 0);
    for (const FileEntryInfo& info : list)
        paths.insert(info.path);
    return true;
}

bool DeleteFileOrDirectory(const char* path)
{
    FileSystemRegistry* registry = GetFileSystem();
    return registry != nullptr && registry->Delete(path, true);
}

bool ReadTextFile(std::string& text, const char* path)
{
    FileEntry entry(path);
    // Size is 0 for a missing file as well as an empty one; the open below is what tells them
    // apart.
    const uint64_t size = entry.Size();
    FileAccessor file;
    if (!file.Open(entry, kFileModeRead)) {
        text.clear();
        return false;
    }
    text.resize(size_t(size));
    uint64_t read = 0;
    // An empty file succeeds without a read. Otherwise a short read counts as a failure, and the
    // text is cleared so that no partial contents reach the caller.
    const bool ok = size == 0 || (file.Read(size, &text[0], &read) && read == size);
    file.Close();
    if (!ok)
        text.clear();
    return ok;
}

bool ReadFromFile(const char* path, void* buffer, uint64_t position, uint64_t size)
{
    FileAccessor file;
    if (!file.Open(path, kFileModeRead))
        return false;
    uint64_t read = 0;
    const bool ok = file.ReadAt(position, size, buffer, &read);
    file.Close();
    return ok;
}

bool WriteBytesToFile(const void* data, uint64_t size, const char* path)
{
    FileAccessor file;
    if (!file.Open(path, kFileModeWrite))
        return false;
    uint64_t written = 0;
    const bool ok = file.Write(size, data, &written);
    file.Close();
    return ok;
}

// A result of 0 does not show that the file exists; use IsFile for that.
uint64_t GetFileLength(const char* path)
{
    FileEntry entry(path);
    return entry.Size();
}

bool SetFileFlags(const char* path, uint32_t mask, uint32_t value)
{
    FileEntry entry(path);
    return entry.SetFileFlags(mask, value);
}

bool IsFileLocked(const char* path)
{
    FileEntry entry(path);
    return entry.IsLocked();
}

bool SetCurrentDirectory(const char* path) { return SetLocalCurrentDirectory(path); }

void ResetCurrentDirectory() { SetLocalCurrentDirectory(""); }

// ---- Folders and moves ----

bool CreateDirectoryRecursive(const std::string& path)
{
    if (IsDirectory(path.c_str()))
        return true;
    // Parents are made first because CreateDirectory makes one level: for "rel/x" the call
    // recurses on "rel", which has no slash and is made directly. A slash at index 0 is skipped,
    // since the parent of "/a" would come out as an empty string.
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string parent = path.substr(0, slash);
        if (!IsDirectory(parent.c_str()) && !CreateDirectoryRecursive(parent))
            return false;
    }
    // A file in the way is not a directory, whatever CreateDirectory would say.
    if (IsFile(path.c_str()))
        return false;
    return CreateDirectory(path.c_str());
}

bool MoveFileOrDirectory(const std::string& from, const std::string& to)
{
    const size_t slash = to.rfind('/');
    // The slash stays on the folder, so "/x" gives "/" and "mem:/kept" gives "mem:/".
    const std::string folder = slash == std::string::npos ? std::string() : to.substr(0, slash + 1);
    if (!IsDirectory(folder.c_str()))
        return false;
    FileEntry source(from);
    FileEntry destination(to);
    // A rename that only changes case goes ahead at once, but only where both names are one file: on a
    // case-sensitive disk "Foo" and "foo" are two folders, and moving onto the other one would delete it.
    const bool onlyCaseDiffers = ToLower(from) == ToLower(to);
    if (IsDirectory(to.c_str()) && !(onlyCaseDiffers && EntriesNameSameFile(source, destination)))
        return false;
    // A missing source is not checked above; Move refuses it before touching the destination.
    return FileEntry::Move(source, destination);
}

// The path is only put together, neither checked nor created, unlike the two getters below.
std::string GetDataPath()
{
    FileSystemRegistry* registry = GetFileSystem();
    const std::string bundle =
        registry != nullptr ? registry->GetLocalFileSystem()->GetApplicationPath() : GetMainBundlePath();
    return JoinPath(bundle, "Data");
}

// Runs on each call, so a folder deleted since the last call is made again.
static std::string MadeFolder(const std::string& folder)
{
    if (folder.empty() || !CreateDirectoryRecursive(folder))
        return std::string();
    return folder;
}

std::string GetPersistentDataPath() { return MadeFolder(GetDocumentsDirectoryPath()); }

std::string GetTemporaryCachePath() { return MadeFolder(GetCachesDirectoryPath()); }
