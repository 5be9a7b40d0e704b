/*
 * Binds paths to file system handlers and runs path operations through whichever handler was
 * bound. Setting a path on a FileEntry asks the process-wide registry for a handler, newest mount
 * first and the local one last, and that handler's Attach completes the binding; the entry's
 * queries then go straight to it. Copy and Move work inside one handler where they can and
 * otherwise stream bytes through two FileAccessors. The registry must exist before an entry can be
 * bound by path, and a shared lock guards its mount list, the state that binding threads have in
 * common.
 */
#include "Runtime/Foundation/FileSystem.h"

#include "Runtime/Foundation/FileAccessor.h"
#include "Runtime/Foundation/Internal/FileSystemInternal.h"
#include "Runtime/Foundation/Internal/LocalFileSystem.h"
#include "Runtime/Foundation/Internal/MemoryFileSystem.h"
#include "Runtime/Foundation/PathUtilities.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <sys/stat.h>
#include <vector>

// ---- Shared helpers ----

bool IsDroppedByEnumerateFlags(int32_t flags, bool isDirectory, bool isHidden, const char* name)
{
    if (flags == 0)
        return false;
    if (isHidden && !isDirectory && (flags & kEnumerateSkipHiddenFiles))
        return true;
    if (isHidden && isDirectory && (flags & kEnumerateSkipHiddenDirectories))
        return true;
    // The two plain skip flags cover visible records only. With kEnumerateSkipFiles (8) alone a
    // hidden file is kept; dropping every file takes 8 | 2 = 10.
    if (!isHidden && !isDirectory && (flags & kEnumerateSkipFiles))
        return true;
    if (!isHidden && isDirectory && (flags & kEnumerateSkipDirectories))
        return true;
    if ((flags & kEnumerateSkipDotNames) && name[0] == '.')
        return true;
    return false;
}

bool FillFileEntryInfo(FileEntryInfo& info, const char* path, bool isDirectory, bool isHidden)
{
    const size_t length = strlen(path);
    if (length > size_t(kFileEntryMaxPathLength))
        return false;
    // The longest accepted path, 1039 characters, fills the 1040-byte buffer exactly with its
    // zero. A longer one returns above with info untouched.
    memcpy(info.path, path, length + 1);
    info.isDirectory = isDirectory;
    info.isHidden = isHidden;
    return true;
}

bool BindEntryToHandler(FileEntry& entry, const char* path, FileSystemHandler* handler)
{
    // Binds to the given handler without asking the registry. The old handler is dropped without a
    // Detach, so the entry must not be attached to one yet. Starting from null also lets the last
    // line tell whether Attach bound anything.
    entry.SetHandlers(nullptr, nullptr);
    if (!entry.SetPath(path) || handler == nullptr)
        return false;
    handler->Attach(entry);
    return entry.GetHandler() != nullptr;
}

bool EntriesNameSameFile(const FileEntry& a, const FileEntry& b)
{
    FileSystemHandler* handler = a.GetHandler();
    if (handler == nullptr || handler != b.GetHandler())
        return false;
    if (strcmp(a.GetPath(), b.GetPath()) == 0)
        return true;
    FileSystemRegistry* registry = GetFileSystem();
    if (registry == nullptr)
        return false;
    if (handler == registry->GetMemoryFileSystem())
        return registry->GetMemoryFileSystem()->NameSameNode(a.GetPath(), b.GetPath());
    if (handler == registry->GetLocalFileSystem()) {
        struct stat first;
        struct stat second;
        // Device and inode also match two hard links or two spellings of one file. lstat does not
        // follow links, so a symlink and its target count as different files, and a missing file
        // matches nothing but its own exact path.
        return lstat(a.GetPath(), &first) == 0 && lstat(b.GetPath(), &second) == 0 && first.st_dev == second.st_dev &&
               first.st_ino == second.st_ino;
    }
    return false;
}

// ---- Handlers: the answers shared by every handler of this system ----

FileAccessorHandler::~FileAccessorHandler() = default;
FileSystemHandler::~FileSystemHandler() = default;

const char* FileSystemHandler::GetFileName(const char* path) const
{
    if (const char* slash = strrchr(path, '/'))
        return slash + 1;
    // Reached only when the path has no slash at all: "a/b\c" gives "b\c", while "b\c" gives "c".
    // A path ending in a slash gives an empty name.
    if (const char* backslash = strrchr(path, '\\'))
        return backslash + 1;
    return path;
}

bool FileSystemHandler::IsHidden(const FileEntry&) const { return false; }
bool FileSystemHandler::IsReadOnly(const FileEntry&) const { return false; }
bool FileSystemHandler::DeleteToTrash(const FileEntry&) { return false; }
bool FileSystemHandler::IsLocalFileSystem() const { return false; }
FileSpaceInfo FileSystemHandler::GetSpaceInfo(const FileEntry&) const { return FileSpaceInfo{0, 0}; }
bool FileSystemHandler::ExistsWithFlags(const FileEntry&, uint32_t) const { return false; }
bool FileSystemHandler::IsRemote(const FileEntry&) const { return false; }

// ---- FileEntry ----

FileEntry::FileEntry() { Clear(); }

FileEntry::FileEntry(const char* path)
{
    // Set reads m_Handler to detach the old binding, so the members need values first.
    Clear();
    Set(path);
}

FileEntry::FileEntry(const std::string& path)
{
    Clear();
    Set(path.c_str());
}

FileEntry::FileEntry(const FileEntry& other)
{
    Clear();
    *this = other;
}

FileEntry& FileEntry::operator=(const FileEntry& other)
{
    if (this == &other)
        return *this;
    // Detach runs while the old path and open-file pointer are still in place; Clear then wipes
    // both. Without the self-assignment test above, that would erase the path about to be copied.
    if (m_Handler != nullptr)
        m_Handler->Detach(*this);
    Clear();
    memcpy(m_Path, other.m_Path, strlen(other.m_Path) + 1);
    m_Handler = other.m_Handler;
    m_AccessorHandler = other.m_AccessorHandler;
    // Copying the pointers alone would bypass the handler, so it is told about the new entry and
    // may set the handlers itself.
    if (m_Handler != nullptr)
        m_Handler->Attach(*this);
    return *this;
}

FileEntry::~FileEntry()
{
    if (m_Handler != nullptr)
        m_Handler->Detach(*this);
}

void FileEntry::Clear()
{
    // Forgets the handler without a Detach, so callers detach first when one is bound.
    m_Path[0] = 0;
    m_Handler = nullptr;
    m_AccessorHandler = nullptr;
    m_OpenFile = nullptr;
    m_LastError = 0;
}

bool FileEntry::Set(const char* path)
{
    // The caller may pass our own path back in.
    const std::string given(path != nullptr ? path : "");
    if (m_Handler != nullptr)
        m_Handler->Detach(*this);
    Clear();
    if (path == nullptr || given.size() > size_t(kFileEntryMaxPathLength))
        return false;
    memcpy(m_Path, given.c_str(), given.size() + 1);
    ConvertBackslashesToSlashes(m_Path);
    FileSystemRegistry* registry = GetFileSystem();
    if (registry == nullptr)
        return false;
    // The handler is chosen from the path as given, but Attach sees the stored one with its
    // slashes converted. Attach may delegate to another handler, so success is judged by m_Handler
    // and not by which handler was found.
    registry->FindHandler(given.c_str())->Attach(*this);
    return m_Handler != nullptr;
}

bool FileEntry::SetPath(const char* path)
{
    const size_t length = strlen(path);
    if (length > size_t(kFileEntryMaxPathLength))
        return false;
    // memmove, because path may point into this entry's own buffer.
    memmove(m_Path, path, length + 1);
    return true;
}

const char* FileEntry::GetFileName() const
{
    if (const char* slash = strrchr(m_Path, '/'))
        return slash + 1;
    if (const char* backslash = strrchr(m_Path, '\\'))
        return backslash + 1;
    return m_Path;
}

void FileEntry::SetHandlers(FileSystemHandler* handler, FileAccessorHandler* accessorHandler)
{
    m_Handler = handler;
    m_AccessorHandler = accessorHandler;
}

bool FileEntry::Exists() const { return m_Handler != nullptr && m_Handler->Exists(*this); }
bool FileEntry::IsDirectory() const { return m_Handler != nullptr && m_Handler->IsDirectory(*this); }
bool FileEntry::IsExistingDirectory() const
{
    return m_Handler != nullptr && m_Handler->IsDirectory(*this) && m_Handler->Exists(*this);
}
bool FileEntry::IsLocked() const { return m_Handler != nullptr && m_Handler->IsLocked(*this); }
bool FileEntry::CreateDirectory() const { return m_Handler != nullptr && m_Handler->CreateDirectory(*this); }
bool FileEntry::SetFileFlags(uint32_t mask, uint32_t value) const
{
    return m_Handler != nullptr && m_Handler->SetFileFlags(*this, mask, value);
}
uint64_t FileEntry::Size() { return m_AccessorHandler != nullptr ? m_AccessorHandler->Size(*this) : 0; }

static bool CopyAcrossHandlers(FileEntry& source, FileEntry& destination)
{
    // The accessors work on copies of the entries, so an open file held by source or destination
    // itself is not disturbed. Every early return closes them through their destructors.
    FileAccessor input;
    FileAccessor output;
    // A source that cannot be opened has not been copied, whatever size its path reports.
    if (!input.Open(source, kFileModeRead) || !output.Open(destination, kFileModeWrite))
        return false;
    // Read once: bytes appended to the source during the copy are not taken along. A size of
    // 150000 goes in chunks of 65536, 65536 and 18928.
    const uint64_t size = input.Size();
    if (size == 0)
        return output.Close();
    const uint64_t chunk = std::min<uint64_t>(size, 65536);
    void* buffer = MallocWithLabel(size_t(chunk), 16, kMemTempAlloc);
    if (buffer == nullptr)
        return false;
    bool ok = true;
    for (uint64_t done = 0; ok && done < size;) {
        uint64_t read = 0;
        uint64_t written = 0;
        const uint64_t want = std::min(chunk, size - done);
        // A read that yields nothing would never reach the size (the source shrank).
        ok = input.Read(want, buffer, &read) && read > 0 && output.Write(read, buffer, &written) && written == read;
        done += read;
    }
    FreeWithLabel(buffer, kMemTempAlloc);
    // Close stands first so that it runs even after a failed loop, and a failing close fails the
    // copy too.
    return output.Close() && ok;
}

bool FileEntry::Copy(FileEntry& source, FileEntry& destination)
{
    if (source.m_Handler == nullptr || destination.m_Handler == nullptr)
        return false;
    // Both pointers must match, because a redirecting handler may give an entry an accessor
    // handler different from its path handler.
    const bool sameHandler =
        source.m_Handler == destination.m_Handler && source.m_AccessorHandler == destination.m_AccessorHandler;
    // The destination is deleted first: copying a file onto itself would delete the only copy.
    if (sameHandler && EntriesNameSameFile(source, destination))
        return false;
    // Nor may a copy that cannot even start (a move of a missing file) cost the destination.
    if (!source.Exists())
        return false;
    // The result is ignored, as the destination need not exist. From here on a failure leaves the
    // old destination gone.
    destination.m_Handler->Delete(destination, true);

    if (source.IsDirectory()) {
        // A link to a directory is not descended: it may lead back into the tree being copied.
        if (source.m_Handler->IsSymlink(source))
            return sameHandler && source.m_Handler->CopyFile(source, destination);
        // Without the directory an empty tree would count as copied.
        if (!destination.m_Handler->CreateDirectory(destination))
            return false;
        // Lists one level only, with no flags so that hidden entries come along; the recursive
        // Copy below descends into subdirectories.
        FileEntryInfoList children;
        int32_t context = 0;
        if (!source.m_Handler->Enumerate(source, children, false, &context, 0))
            return false;
        for (const FileEntryInfo& child : children) {
            const std::string childName = source.m_Handler->GetFileName(child.path);
            const std::string childDestinationPath = std::string(destination.m_Path) + "/" + childName;
            FileEntry childSource;
            FileEntry childDestination;
            // Children stay on their parents' handlers instead of being looked up again. A joined
            // path over 1039 characters cannot be bound and ends the whole copy, leaving the
            // children already copied in place.
            if (!BindEntryToHandler(childSource, child.path, source.m_Handler) ||
                !BindEntryToHandler(childDestination, childDestinationPath.c_str(), destination.m_Handler))
                return false;
            if (!Copy(childSource, childDestination))
                return false;
        }
        return true;
    }
    if (sameHandler)
        return source.m_Handler->CopyFile(source, destination);
    return CopyAcrossHandlers(source, destination);
}

bool FileEntry::Move(FileEntry& source, FileEntry& destination)
{
    if (source.m_Handler == nullptr || destination.m_Handler == nullptr)
        return false;
    // A failed rename is not final: the copy below is tried next, and the source is deleted only
    // once all of it has been copied.
    if (source.m_Handler == destination.m_Handler && source.m_AccessorHandler == destination.m_AccessorHandler &&
        source.m_Handler->MoveFile(source, destination))
        return true;
    if (!Copy(source, destination))
        return false;
    FileSystemRegistry* registry = GetFileSystem();
    // False here can mean that the destination is complete but the source could not be removed.
    return registry != nullptr && registry->Delete(source.m_Path, true);
}

// ---- FileSystemRegistry ----

struct FileSystemRegistry::MountTable {
    // Bindings happen on many threads; mounts are rare. Readers share the lock.
    mutable std::shared_mutex lock;
    // In mount order, so the newest handler is last. The pointers are not owned.
    std::vector<FileSystemHandler*, FileLabelAllocator<FileSystemHandler*, kMemFile>> handlers;
};

static std::atomic<FileSystemRegistry*> s_Registry{nullptr};

void CreateFileSystemRegistry()
{
    if (s_Registry.load() != nullptr)
        return;
    s_Registry.store(VexilNew<FileSystemRegistry>(kMemFile));
}

void DestroyFileSystemRegistry()
{
    // Taken out before deletion, so that GetFileSystem already answers null while the handlers go
    // away. Entries bound to the local or memory handler must be gone by now, since their
    // destructors call Detach on it.
    FileSystemRegistry* registry = s_Registry.exchange(nullptr);
    VexilDelete(registry, kMemFile);
}

FileSystemRegistry* GetFileSystem() { return s_Registry.load(std::memory_order_acquire); }

FileSystemRegistry::FileSystemRegistry()
{
    m_Local = VexilNew<LocalFileSystemiPhone>(kMemFile);
    // Created at once but not mounted: until MountMemoryFileSystem runs, FindHandler does not
    // consider it.
    m_Memory = VexilNew<MemoryFileSystem>(kMemFile, "mem:/");
    m_Mounts = VexilNew<MountTable>(kMemFile);
}

FileSystemRegistry::~FileSystemRegistry()
{
    VexilDelete(m_Local, kMemFile);
    VexilDelete(m_Memory, kMemFile);
    VexilDelete(m_Mounts, kMemFile);
}

void FileSystemRegistry::Mount(FileSystemHandler* handler)
{
    if (handler == nullptr)
        return;
    std::unique_lock<std::shared_mutex> lock(m_Mounts->lock);
    m_Mounts->handlers.push_back(handler);
}

void FileSystemRegistry::Unmount(FileSystemHandler* handler)
{
    std::unique_lock<std::shared_mutex> lock(m_Mounts->lock);
    auto& handlers = m_Mounts->handlers;
    handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
}

MemoryFileSystem* FileSystemRegistry::MountMemoryFileSystem()
{
    std::unique_lock<std::shared_mutex> lock(m_Mounts->lock);
    auto& handlers = m_Mounts->handlers;
    // Searching and adding under one exclusive lock keeps two threads from mounting it twice. If
    // already mounted it keeps its place and does not become the newest.
    if (std::find(handlers.begin(), handlers.end(), m_Memory) == handlers.end())
        handlers.push_back(m_Memory);
    return m_Memory;
}

FileSystemHandler* FileSystemRegistry::FindHandler(const char* path) const
{
    // Claims runs under this lock, so it must not mount or unmount. The lock ends with the call,
    // so a handler has to outlive the entries bound to it, even after Unmount.
    std::shared_lock<std::shared_mutex> lock(m_Mounts->lock);
    const auto& handlers = m_Mounts->handlers;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if ((*it)->Claims(path))
            return *it;
    return m_Local;
}

std::string FileSystemRegistry::ToAbsolutePath(const char* path) const
{
    {
        std::shared_lock<std::shared_mutex> lock(m_Mounts->lock);
        const auto& handlers = m_Mounts->handlers;
        for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
            if ((*it)->IsAbsolutePath(path))
                return path;
    }
    return m_Local->ToAbsolutePath(path);
}

bool FileSystemRegistry::IsAbsolutePath(const char* path) const
{
    {
        std::shared_lock<std::shared_mutex> lock(m_Mounts->lock);
        // The direction does not matter here, since one handler saying yes is enough.
        for (FileSystemHandler* handler : m_Mounts->handlers)
            if (handler->IsAbsolutePath(path))
                return true;
    }
    return m_Local->IsAbsolutePath(path);
}

bool FileSystemRegistry::Delete(const char* path, bool recursive)
{
    FileEntry entry(path);
    FileSystemHandler* handler = entry.GetHandler();
    if (handler == nullptr)
        return false;
    const bool deleted = handler->Delete(entry, recursive);
    // The last deletion takes the memory file system out of the lookup; the object lives on and
    // can be mounted again. Unmount takes the lock exclusively, which works because the lookup
    // above has already released it.
    if (handler == m_Memory && m_Memory->IsEmpty())
        Unmount(m_Memory);
    return deleted;
}

bool FileSystemRegistry::Enumerate(const char* path, FileEntryInfoList& list, bool recursive, int32_t flags)
{
    FileEntry entry(path);
    if (entry.GetHandler() == nullptr)
        return false;
    int32_t context = 0;
    return entry.GetHandler()->Enumerate(entry, list, recursive, &context, flags);
}

bool FileSystemRegistry::CreateDirectoryRecursive(const char* path)
{
    const std::vector<std::string> components = SplitByChar(path, strlen(path), '/');
    const bool absolute = IsAbsolutePath(path);
    // When only the last level is missing, this single call is enough. Otherwise "/a/b" goes on to
    // create "/", "/a" and "/a/b" in turn, and levels that exist simply fail.
    if (absolute) {
        FileEntry whole(path);
        if (whole.CreateDirectory())
            return true;
        FileEntry root("/");
        root.CreateDirectory();
    }
    std::string prefix(absolute ? 1 : 0, '/');
    for (const std::string& component : components) {
        // The test keeps separators single: an empty component between two slashes turns "a" into
        // "a/", and the next one gives "a/b".
        if (!prefix.empty() && prefix.back() != '/')
            prefix += '/';
        prefix += component;
        FileEntry level(prefix);
        level.CreateDirectory();
    }
    return true;
}

std::string FileSystemRegistry::GetCurrentDirectory() const { return GetLocalCurrentDirectory(); }

std::string FileSystemRegistry::SetCurrentDirectory(const char* path)
{
    // Read before the change and returned even if the new directory is refused, so the result does
    // not tell whether the change took place.
    std::string previous = GetLocalCurrentDirectory();
    SetLocalCurrentDirectory(path);
    return previous;
}
