// The download cache and the disk-cache file streams that fill it: an entry is written into a temporary folder
// under its "__lock", its "__info" is written, and the folder is moved into place and indexed.
#include "Runtime/Persistence/DownloadCache.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/GUID.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Persistence/WebArchive.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

UInt64 Now() { return UInt64(std::time(nullptr)); }

std::vector<std::string> InfoLines(const std::string& path)
{
    std::string text;
    if (!ReadTextFile(text, path.c_str()))
        return {};
    return SplitByChar(text.c_str(), text.size(), '\n');
}

// A signed decimal, or false when the line is not one.
bool ParseNumber(const std::string& line, long long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(line.c_str(), &end, 10);
    return end != line.c_str() && *end == '\0' && errno == 0;
}

}  // namespace

int LockFileExclusively(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return -1;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

void UnlockFile(int descriptor)
{
    if (descriptor >= 0) {
        flock(descriptor, LOCK_UN);
        close(descriptor);
    }
}

// ---- DownloadCache

DownloadCache::DownloadCache() = default;

DownloadCache::~DownloadCache()
{
    m_IndexFinished.store(true, std::memory_order_release);
    m_IndexThread.WaitForExit(1);
}

std::string DownloadCache::GetRootPath()
{
    const std::string library = GetLibraryPath();
    return library.empty() ? std::string() : JoinPath(library, "VexilCache");
}

Hash128 DownloadCache::HashFromHalves(UInt64 first, UInt64 second)
{
    Hash128 hash;
    for (int i = 0; i < 8; ++i) {
        hash.bytes[i] = UInt8(first >> (8 * i));
        hash.bytes[8 + i] = UInt8(second >> (8 * i));
    }
    return hash;
}

std::string DownloadCache::EntryNameForURL(const std::string& url, const Hash128& hash)
{
    std::string key = LastPathComponent(url);
    const size_t query = key.find('?');
    if (query != std::string::npos)
        key.erase(query);
    Hash128 zero;
    ClearHash128(zero);
    if (!(hash == zero))
        key += Hash128ToString(hash).c_str();
    return Sha1Hex(key.data(), key.size());
}

std::string DownloadCache::GetFolder(const std::string& relative, bool create) const
{
    const std::string folder = JoinPath(JoinPath(GetRootPath(), m_Name), relative);
    if (create && !CreateDirectoryRecursive(folder))
        return std::string();
    return folder;
}

std::string DownloadCache::CreateTempFolder() const
{
    GUID guid;
    GenerateGUID(guid);
    const std::string folder = JoinPath(JoinPath(GetRootPath(), "Temp"), GUIDToString(guid).c_str());
    return CreateDirectoryRecursive(folder) ? folder : std::string();
}

void DownloadCache::Open(const std::string& name, bool startIndexing)
{
    m_Name = name;
    m_Expiration = SInt64(Now()) + m_ExpirationDelay;
    const std::vector<std::string> lines = InfoLines(JoinPath(GetFolder("", false), "__info"));
    long long stored = 0;
    // The stored expiration is read as a signed 32-bit number, as it was written for.
    if (!lines.empty() && ParseNumber(lines[0], stored))
        m_Expiration = SInt32(stored);
    if (startIndexing) {
        m_IndexFinished.store(false, std::memory_order_release);
        {
            AutoLock lock(m_Mutex);
            m_BytesUsed = 0;
            m_Entries.clear();
        }
        m_IndexThread.SetName("ReadCacheIndex");
        if (!m_IndexThread.Run(&DownloadCache::IndexThread, this))
            m_IndexFinished.store(true, std::memory_order_release);
    } else {
        m_IndexFinished.store(true, std::memory_order_release);
    }
}

void DownloadCache::WriteCacheInfo(bool resetExpiration)
{
    const std::string folder = GetFolder("", false);
    if (!IsDirectory(folder.c_str()))
        return;
    AutoLock lock(m_Mutex);
    if (resetExpiration)
        m_Expiration = SInt64(Now()) + m_ExpirationDelay;
    const unsigned long long oldest = m_Entries.empty() ? 0 : (unsigned long long)m_Entries.front().lastUsed;
    const std::string text = FormatString("%llu\n%d\n%llu\n", (unsigned long long)m_Expiration, 1, oldest);
    const std::string path = JoinPath(folder, "__info");
    if (WriteBytesToFile(text.data(), text.size(), path.c_str()))
        SetFileFlags(path.c_str(), 10, 10);
}

int DownloadCache::WriteEntryInfoNow(const std::string& folder, const std::vector<std::string>& names) const
{
    std::string text = FormatString("%i\n%i\n%i\n", -1, int(Now()), int(names.size()));
    for (const std::string& name : names)
        text += name + "\n";
    const std::string path = JoinPath(folder, "__info");
    if (!WriteBytesToFile(text.data(), text.size(), path.c_str()))
        return 0;
    SetFileFlags(path.c_str(), 10, 10);
    return int(text.size());
}

bool DownloadCache::MoveEntryIntoPlace(const std::string& from, const std::string& to) const
{
    if (!MoveFileOrDirectory(from, to))
        return false;
    SetFileFlags(to.c_str(), 1, 0);
    return true;
}

void* DownloadCache::IndexThread(void* cache)
{
    static_cast<DownloadCache*>(cache)->ReadCacheIndex();
    return nullptr;
}

void DownloadCache::ReadCacheIndex()
{
    std::set<std::string> paths;
    ListDirectory(GetFolder("", false).c_str(), paths);
    for (const std::string& path : paths) {
        if (m_IndexFinished.load(std::memory_order_acquire) || m_IndexThread.IsQuitSignaled())
            break;
        if (IsDirectory(path.c_str()))
            IndexEntry(path, FolderSize(path));
    }
    WriteCacheInfo(false);
    m_IndexFinished.store(true, std::memory_order_release);
}

void DownloadCache::IndexEntry(const std::string& folder, UInt64 size)
{
    UInt64 lastUsed = 0;
    const std::vector<std::string> lines = InfoLines(JoinPath(folder, "__info"));
    long long marker = 0, time = 0;
    if (lines.size() >= 2 && ParseNumber(lines[0], marker) && marker < 0 && ParseNumber(lines[1], time) && time > 0)
        lastUsed = UInt64(time);
    if (lastUsed > 0 && lastUsed < Now() - UInt64(m_ExpirationDelay)) {
        DeleteFileOrDirectory(folder.c_str());
        return;
    }
    CachedEntry entry;
    entry.path = folder;
    entry.size = size;
    const std::string name = LastPathComponent(folder);
    const size_t at = name.rfind('@');
    if (at != std::string::npos)
        entry.version = SInt32(std::atoi(name.c_str() + at + 1));
    entry.lastUsed = lastUsed;
    AutoLock lock(m_Mutex);
    // A folder indexed again (a download that replaced its entry) is counted once.
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
        if (it->path == folder) {
            m_BytesUsed -= SInt64(it->size);
            m_Entries.erase(it);
            break;
        }
    }
    m_BytesUsed += SInt64(size);
    // After every entry of the same time: equal times keep their insertion order.
    const auto place =
        std::upper_bound(m_Entries.begin(), m_Entries.end(), entry,
                         [](const CachedEntry& a, const CachedEntry& b) { return a.lastUsed < b.lastUsed; });
    m_Entries.insert(place, entry);
}

bool DownloadCache::FreeSpace(UInt64 needed)
{
    AutoLock lock(m_Mutex);
    auto enough = [&] { return m_MaximumBytes - m_BytesUsed >= 0 && UInt64(m_MaximumBytes - m_BytesUsed) >= needed; };
    for (auto it = m_Entries.begin(); !enough() && it != m_Entries.end();) {
        if (IsDirectory(it->path.c_str()) && !IsFileLocked(it->path.c_str()) && m_InUse.count(it->path) == 0 &&
            DeleteFileOrDirectory(it->path.c_str())) {
            m_BytesUsed -= SInt64(it->size);
            it = m_Entries.erase(it);
        } else {
            ++it;
        }
    }
    return enough();
}

UInt64 DownloadCache::FolderSize(const std::string& path)
{
    if (!IsDirectory(path.c_str()))
        return 0;
    std::set<std::string> children;
    ListDirectory(path.c_str(), children);
    UInt64 size = 0;
    for (const std::string& child : children)
        size += IsDirectory(child.c_str()) ? FolderSize(child) : GetFileLength(child.c_str());
    return size;
}

void DownloadCache::CleanTempFolder()
{
    const std::string temp = JoinPath(GetRootPath(), "Temp");
    if (!IsDirectory(temp.c_str()))
        return;
    std::set<std::string> entries;
    ListDirectory(temp.c_str(), entries);
    for (const std::string& entry : entries) {
        const std::string lock = JoinPath(entry, "__lock");
        // A folder still being written by a live writer keeps its locked "__lock".
        if (IsFile(lock.c_str()) && IsFileLocked(entry.c_str()))
            continue;
        DeleteFileOrDirectory(entry.c_str());
    }
}

void DownloadCache::AddInUse(const std::string& path)
{
    AutoLock lock(m_Mutex);
    m_InUse.insert(path);
}

void DownloadCache::ReleaseInUse(const std::string& path)
{
    AutoLock lock(m_Mutex);
    m_InUse.erase(path);
}

bool DownloadCache::IsInUse(const std::string& path) const
{
    AutoLock lock(m_Mutex);
    return m_InUse.count(path) != 0;
}

void DownloadCache::WaitForIndex() { m_IndexThread.WaitForExit(); }

SInt64 DownloadCache::GetBytesUsed() const
{
    AutoLock lock(m_Mutex);
    return m_BytesUsed;
}

SInt64 DownloadCache::GetFreeBytes() const
{
    AutoLock lock(m_Mutex);
    return m_MaximumBytes - m_BytesUsed;
}

std::vector<CachedEntry> DownloadCache::GetEntries() const
{
    AutoLock lock(m_Mutex);
    return m_Entries;
}

// ---- DownloadCacheManager

namespace {
DownloadCacheManager* s_Manager = nullptr;
Mutex& ManagerMutex()
{
    static Mutex* mutex = new Mutex();
    return *mutex;
}
}  // namespace

DownloadCacheManager& DownloadCacheManager::Instance()
{
    AutoLock lock(ManagerMutex());
    if (s_Manager == nullptr) {
        s_Manager = new DownloadCacheManager();
        s_Manager->CreateCache("Shared", INT64_MAX);
        s_Manager->m_Current->CleanTempFolder();
    }
    return *s_Manager;
}

void DownloadCacheManager::Destroy()
{
    AutoLock lock(ManagerMutex());
    delete s_Manager;
    s_Manager = nullptr;
}

DownloadCacheManager::~DownloadCacheManager() { delete m_Current; }

DownloadCache* DownloadCacheManager::CreateCache(const std::string& name, SInt64 maximumBytes)
{
    delete m_Current;
    m_Current = new DownloadCache();
    // The folder's info is rewritten with a fresh expiration before it is read back: a stored expiration never
    // outlives a start-up.
    {
        DownloadCache& cache = *m_Current;
        cache.Open(name, false);
        cache.WriteCacheInfo(true);
    }
    m_Current->SetMaximumBytes(maximumBytes);
    m_Current->Open(name, true);
    return m_Current;
}

void DownloadCacheManager::ReleaseInUse(const std::string& path)
{
    if (m_Current != nullptr)
        m_Current->ReleaseInUse(path);
}

// ---- CacheEntryLock

CacheEntryLock::CacheEntryLock(const std::string& folder) : m_Folder(folder)
{
    const std::vector<std::string> lines = InfoLines(JoinPath(folder, "__info"));
    long long count = 0;
    if (lines.size() >= 3 && ParseNumber(lines[2], count) && count >= 0)
        for (size_t i = 3; i < lines.size() && i < 3 + size_t(count); ++i)
            m_FileNames.push_back(lines[i]);
    m_Descriptor = LockFileExclusively(JoinPath(folder, "__lock"));
    // Only the holder marks the entry in use: the mark is one per entry, and a refused second loader that
    // marked it too would remove the first loader's mark when it goes.
    if (!IsHeld())
        return;
    if (DownloadCache* cache = DownloadCacheManager::Instance().GetCurrentCache())
        cache->AddInUse(folder);
}

CacheEntryLock::~CacheEntryLock()
{
    if (!IsHeld())
        return;
    DownloadCacheManager::Instance().ReleaseInUse(m_Folder);
    UnlockFile(m_Descriptor);
    DeleteFileOrDirectory(JoinPath(m_Folder, "__lock").c_str());
}

// ---- The disk-cache file streams

// What both disk-cache streams do around the writing of their files (the file streams' fields are theirs).
struct DiskCacheWriter {
    static bool CreateCacheDirectory(FileStream& stream, const std::string& key, const Hash128& hash, UInt64 size,
                                     int& lockDescriptor)
    {
        DownloadCache* cache = DownloadCacheManager::Instance().GetCurrentCache();
        if (cache == nullptr) {
            stream.SetError("Couldn't create cache directory!");
            return false;
        }
        const std::string finalPath = cache->GetFolder(DownloadCache::EntryNameForURL(key, hash), false);
        // An entry a loaded bundle holds (in use, its "__lock" held) is not pulled from under it: the download
        // then goes to memory.
        if (IsDirectory(finalPath.c_str()) && (cache->IsInUse(finalPath) || IsFileLocked(finalPath.c_str()) ||
                                               !DeleteFileOrDirectory(finalPath.c_str()))) {
            stream.SetError("Couldn't remove existing cached file.");
            return false;
        }
        // Room first, then the folder: a writer refused for space leaves no temporary folder behind it for as
        // long as its stream lives (the start-up clean-up would only find it at the next launch).
        if (cache->GetFreeBytes() < SInt64(size) && !cache->FreeSpace(size)) {
            stream.SetError("Not enough space in cache to write file.");
            return false;
        }
        stream.m_CacheDirectory = cache->CreateTempFolder();
        if (stream.m_CacheDirectory.empty() || !CreateDirectory(stream.m_CacheDirectory.c_str())) {
            stream.SetError("Couldn't create cache directory!");
            return false;
        }
        // Held from the first file to the move into place, so that the start-up clean-up of temporary
        // folders leaves a folder being written alone.
        lockDescriptor = LockFileExclusively(JoinPath(stream.m_CacheDirectory, "__lock"));
        return true;
    }

    static bool Commit(FileStream& stream, const std::string& key, const Hash128& hash, int& lockDescriptor)
    {
        DownloadCache* cache = DownloadCacheManager::Instance().GetCurrentCache();
        if (cache == nullptr)
            return false;
        cache->GetFolder("", true);
        std::vector<std::string> names;
        {
            AutoLock lock(stream.GetFilesMutex());
            for (const WebFileEntry& entry : stream.GetFiles())
                names.push_back(entry.name);
        }
        const int infoSize = cache->WriteEntryInfoNow(stream.m_CacheDirectory, names);
        if (infoSize == 0) {
            stream.SetError("Couldn't write cache header file.");
            return false;
        }
        stream.m_BytesWritten += UInt32(infoSize);
        stream.m_LockFile.Close();
        DeleteFileOrDirectory(JoinPath(stream.m_CacheDirectory, "__lock").c_str());
        UnlockFile(lockDescriptor);
        lockDescriptor = -1;
        const std::string finalPath = cache->GetFolder(DownloadCache::EntryNameForURL(key, hash), false);
        if (!cache->MoveEntryIntoPlace(stream.m_CacheDirectory, finalPath)) {
            stream.SetError("Couldn't move cache data into place.");
            return false;
        }
        {
            // The entries now live in the entry folder.
            AutoLock lock(stream.GetFilesMutex());
            for (WebFileEntry& entry : stream.GetFiles()) {
                entry.cachePath = JoinPath(finalPath, entry.name);
                SetFileFlags(entry.cachePath.c_str(), kFileFlagDontBackup, kFileFlagDontBackup);
            }
        }
        ConsolePrintf("%s cached to %s\n", key.c_str(), finalPath.c_str());
        cache->IndexEntry(finalPath, stream.m_BytesWritten);
        return true;
    }
};

namespace {

// A file stream of either kind whose files go to a download-cache entry: the folder is prepared before the first
// file and moved into place at the commit. The size to make room for is the stream's total (the LZMA size, or
// the expected size of a raw stream).
template <class Base, SInt32 kKind>
class DiskCacheFileStream : public Base {
public:
    DiskCacheFileStream(const std::string& key, UInt64 hash1, UInt64 hash2)
        : m_Key(key), m_Hash(DownloadCache::HashFromHalves(hash1, hash2))
    {
    }
    ~DiskCacheFileStream() override { UnlockFile(m_LockDescriptor); }
    SInt32 GetKind() const override { return kKind; }
    bool Commit() override { return DiskCacheWriter::Commit(*this, m_Key, m_Hash, m_LockDescriptor); }

protected:
    bool CreateCacheDirectory() override
    {
        return DiskCacheWriter::CreateCacheDirectory(*this, m_Key, m_Hash, this->GetTotalSize(), m_LockDescriptor);
    }
    // Files are opened on disk as they begin: nothing to reserve.
    bool CreateCacheFile(const std::string&, UInt64) override { return true; }

private:
    std::string m_Key;
    Hash128 m_Hash;
    int m_LockDescriptor = -1;
};

}  // namespace

CompressedFileStreamMemory* NewCompressedFileStreamDiskCache(const std::string& cacheKey, UInt64 hash1, UInt64 hash2)
{
    return new DiskCacheFileStream<CompressedFileStreamMemory, FileStream::kCompressedDiskCache>(cacheKey, hash1,
                                                                                                 hash2);
}

UncompressedFileStream* NewUncompressedFileStreamDiskCache(const std::string& cacheKey, UInt64 hash1, UInt64 hash2)
{
    return new DiskCacheFileStream<UncompressedFileStream, FileStream::kUncompressedDiskCache>(cacheKey, hash1, hash2);
}
