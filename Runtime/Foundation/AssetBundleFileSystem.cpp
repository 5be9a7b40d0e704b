/*
 * Sends paths under a prefix to other paths, without doing any file access itself. AddRedirect
 * fills a table and mounts the handler in the registry once there is one; Attach looks up an
 * entry's path, rewrites it and passes the entry to the handler that claims the target. The table
 * has a reader-writer lock that must not be held while mounting. A single shared instance for
 * "archive:/" is created on demand and destroyed by a clean-up hook.
 */
#include "Runtime/Foundation/AssetBundleFileSystem.h"

#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/Internal/FileSystemInternal.h"
#include "Runtime/Foundation/Internal/LocalFileSystem.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/PathUtilities.h"

#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace {
// 5381, then per byte (signed) times 33 XOR the byte, in 64 bits.
struct RedirectKeyHash {
    // Bytes are sign-extended before the XOR, so one of 0x80 or above also flips the upper bits.
    // For "a": 5381 * 33 = 177573, XOR 97 gives 177604. Overflow wraps, as the arithmetic is
    // unsigned.
    size_t operator()(const FileString& key) const
    {
        uint64_t hash = 5381;
        for (char c : key)
            hash = (hash * 33) ^ uint64_t(int64_t(static_cast<signed char>(c)));
        return size_t(hash);
    }
};

// Redirects that lead back into this handler are followed this many times at most, so that a cycle
// (a -> b -> a) cannot recurse without end.
const int kMaxRedirectDepth = 16;
}  // namespace

struct AssetBundleFileSystem::RedirectTable {
    // Redirects are added by the web archive streams while other threads bind paths.
    mutable std::shared_mutex lock;
    // Keys are stored in the form KeyOf returns and compared exactly, including case. Lookups must
    // go through KeyOf as well, or they miss.
    std::unordered_map<FileString, FileString, RedirectKeyHash, std::equal_to<FileString>,
                       FileLabelAllocator<std::pair<const FileString, FileString>, kMemFile>>
        targets;
};

// Building the handler doesn't mount it: that waits for AddRedirect, so a handler without
// redirects isn't asked about paths.
AssetBundleFileSystem::AssetBundleFileSystem(const char* prefix)
    : m_Prefix(prefix), m_Table(VexilNew<RedirectTable>(kMemFile)), m_Fallback(nullptr), m_Mounted(false)
{
}

AssetBundleFileSystem::~AssetBundleFileSystem()
{
    // A handler left in the mount list after its destruction would be asked to claim every path.
    if (m_Mounted)
        if (FileSystemRegistry* registry = GetFileSystem())
            registry->Unmount(this);
    // Freed only after unmounting, since Attach reads the table for any path the registry routes
    // here.
    VexilDelete(m_Table, kMemFile);
}

std::string AssetBundleFileSystem::KeyOf(const char* path) const
{
    if (strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0)
        path += m_Prefix.size();
    while (*path == '/')
        ++path;
    return path;
}

void AssetBundleFileSystem::AddRedirect(const char* path, const char* target)
{
    bool mount = false;
    {
        std::unique_lock<std::shared_mutex> lock(m_Table->lock);
        const std::string key = KeyOf(path);
        // A second redirect for the same key replaces the first.
        m_Table->targets[FileString(key.c_str(), key.size())] = FileString(target);
        FileSystemRegistry* registry = GetFileSystem();
        // The flag changes under the lock, so of several threads adding at once only one goes on
        // to mount. Without a registry it stays false, and a later AddRedirect tries again.
        if (!m_Mounted && registry != nullptr) {
            m_Mounted = true;
            mount = true;
        }
    }
    // Outside the table's lock: binding takes the registry's lock first and then this one.
    if (mount)
        GetFileSystem()->Mount(this);
}

// Follows redirects until the path belongs to another handler. With archive:/a -> archive:/b ->
// /data/c, the first pass sets the path to archive:/b, which is claimed here again; the second
// sets /data/c and hands the entry over.
void AssetBundleFileSystem::Attach(FileEntry& entry)
{
    FileSystemRegistry* registry = GetFileSystem();
    for (int depth = 0; depth < kMaxRedirectDepth; ++depth) {
        FileString target;
        {
            std::shared_lock<std::shared_mutex> lock(m_Table->lock);
            const std::string key = KeyOf(entry.GetPath());
            auto it = m_Table->targets.find(FileString(key.c_str(), key.size()));
            if (it == m_Table->targets.end())
                break;
            // Copied because the iterator can't be used once the lock is released, and the
            // registry is asked below without holding the table's lock.
            target = it->second;
        }
        FileSystemHandler* handler = registry != nullptr ? registry->FindHandler(target.c_str()) : nullptr;
        // A target too long to store would be cut into another file's name: leave the entry unbound.
        if (handler == nullptr || !entry.SetPath(target.c_str())) {
            // Clearing both handlers is how an entry is left unbound.
            entry.SetHandlers(nullptr, nullptr);
            return;
        }
        if (handler != this) {
            handler->Attach(entry);
            return;
        }
    }
    // Reached when no redirect matches, or after 16 hops. The entry keeps the path it has by then,
    // which earlier hops may have rewritten. A fallback that was set takes precedence over the
    // local file system.
    FileSystemHandler* fallback = m_Fallback;
    if (fallback == nullptr && registry != nullptr)
        fallback = registry->GetLocalFileSystem();
    if (fallback != nullptr)
        fallback->Attach(entry);
    else
        entry.SetHandlers(nullptr, nullptr);
}

bool AssetBundleFileSystem::Claims(const char* path) const
{
    // The comparison is exact, so case matters, and an empty prefix would claim every path.
    return strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

bool AssetBundleFileSystem::IsAbsolutePath(const char* path) const { return Claims(path); }

std::string AssetBundleFileSystem::ToAbsolutePath(const char* path) const
{
    if (IsAbsolutePath(path))
        return path;
    return JoinPath(m_Prefix, path);
}

const char* AssetBundleFileSystem::GetName() const { return "ArchiveRedirect"; }

// Attached entries belong to the handler Attach chose; nothing is served here.
bool AssetBundleFileSystem::Open(FileEntry&, int32_t, int32_t) { return false; }
bool AssetBundleFileSystem::ReadAt(FileEntry&, uint64_t, uint64_t, void*, uint64_t*) { return false; }
bool AssetBundleFileSystem::Read(FileEntry&, uint64_t, void*, uint64_t*) { return false; }
bool AssetBundleFileSystem::WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t*) { return false; }
bool AssetBundleFileSystem::Write(FileEntry&, uint64_t, const void*, uint64_t*) { return false; }
bool AssetBundleFileSystem::Close(FileEntry&) { return false; }
bool AssetBundleFileSystem::Seek(FileEntry&, int64_t, int32_t) { return false; }
// Zero is not an error signal here: it looks the same as the start of a file, just as Size looks
// like an empty one.
uint64_t AssetBundleFileSystem::Tell(FileEntry&) { return 0; }
bool AssetBundleFileSystem::Truncate(FileEntry&, uint64_t) { return false; }
uint64_t AssetBundleFileSystem::Size(FileEntry&) { return 0; }
void AssetBundleFileSystem::Detach(FileEntry&) {}
bool AssetBundleFileSystem::GetParentDirectory(const char*, std::string&) const { return false; }
bool AssetBundleFileSystem::IsDirectory(const FileEntry&) const { return false; }
bool AssetBundleFileSystem::IsSymlink(const FileEntry&) const { return false; }
DateTime AssetBundleFileSystem::GetModificationTime(const FileEntry&) const { return DateTime(); }
bool AssetBundleFileSystem::IsLocked(const FileEntry&) const { return false; }
bool AssetBundleFileSystem::SetFileFlags(const FileEntry&, uint32_t, uint32_t) { return false; }
bool AssetBundleFileSystem::CreateFile(const FileEntry&) { return false; }
bool AssetBundleFileSystem::CreateDirectory(const FileEntry&) { return false; }
bool AssetBundleFileSystem::Delete(const FileEntry&, bool) { return false; }
bool AssetBundleFileSystem::DeleteToTrash(const FileEntry& entry)
{
    Delete(entry, true);
    return true;
}
bool AssetBundleFileSystem::ResolveSymlink(const FileEntry&, FileEntry&) { return false; }
bool AssetBundleFileSystem::CopyFile(FileEntry&, FileEntry&) { return false; }
bool AssetBundleFileSystem::MoveFile(FileEntry&, FileEntry&) { return false; }
bool AssetBundleFileSystem::Enumerate(const FileEntry&, FileEntryInfoList&, bool, int32_t*, int32_t) { return false; }
bool AssetBundleFileSystem::Exists(const FileEntry&) const { return false; }

// ---- The instance ----

namespace {
// Guards the pointer, not the object: callers use the instance after the lock is released, so none
// may still be using it when DestroyArchiveFileSystem runs.
std::mutex s_ArchiveLock;
AssetBundleFileSystem* s_Archive = nullptr;
}  // namespace

// Creates the instance on first use. After a destroy, the next call builds a new one with an empty
// table, not yet mounted.
AssetBundleFileSystem* GetArchiveFileSystem()
{
    std::lock_guard<std::mutex> lock(s_ArchiveLock);
    if (s_Archive == nullptr)
        s_Archive = VexilNew<AssetBundleFileSystem>(kMemFile, "archive:/");
    return s_Archive;
}

namespace {
void DestroyArchiveFileSystemHook(void*) { DestroyArchiveFileSystem(); }
// The redirector lives until the clean-up hooks run at shutdown.
const bool s_ArchiveHookRegistered = RegisterInitCleanupHook(nullptr, nullptr, &DestroyArchiveFileSystemHook, 0);
}  // namespace

void DestroyArchiveFileSystem()
{
    std::lock_guard<std::mutex> lock(s_ArchiveLock);
    VexilDelete(s_Archive, kMemFile);
    // Cleared so that a later request builds a new instance instead of returning the freed one.
    s_Archive = nullptr;
}
