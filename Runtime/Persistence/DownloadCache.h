#pragma once
// The download cache: downloaded web archives kept on the device so that a later request for the same URL and
// version hash reads them from disk. Root: <Library>/VexilCache; one cache folder ("Shared") holding one folder
// per entry, named by the SHA-1 of the URL's last component and the version hash. Each entry has its "__info"
// (written time, file names) and, while a writer or a loaded bundle holds it, a "__lock" file under an
// exclusive flock. Used space is the sum of the indexed entries; the oldest unlocked entries not in use are
// evicted when space is needed.
#include "Runtime/Foundation/Hash128.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <atomic>
#include <set>
#include <string>
#include <vector>

class CompressedFileStreamMemory;
class UncompressedFileStream;

struct CachedEntry {
    std::string path;
    UInt64 size = 0;
    SInt32 version = 0;
    UInt64 lastUsed = 0;
};

class DownloadCache {
public:
    enum : SInt32 { kExpirationDelay = 12960000 };  // 150 days

    DownloadCache();
    ~DownloadCache();  // stops the index thread
    DownloadCache(const DownloadCache&) = delete;
    DownloadCache& operator=(const DownloadCache&) = delete;

    // <Library>/VexilCache, or empty without a Library folder.
    static std::string GetRootPath();
    static std::string EntryNameForURL(const std::string& url, const Hash128& hash);
    // The 128-bit hash a request carries as two halves, as the bytes of the entry name (low half first, each
    // little-endian).
    static Hash128 HashFromHalves(UInt64 first, UInt64 second);

    void Open(const std::string& name, bool startIndexing);
    void WriteCacheInfo(bool resetExpiration);
    std::string GetFolder(const std::string& relative, bool create) const;
    std::string CreateTempFolder() const;
    // The bytes written, 0 on failure.
    int WriteEntryInfoNow(const std::string& folder, const std::vector<std::string>& names) const;
    bool MoveEntryIntoPlace(const std::string& from, const std::string& to) const;
    void IndexEntry(const std::string& folder, UInt64 size);
    bool FreeSpace(UInt64 needed);
    // 64-bit: entries of 2 GiB and more are counted as they are.
    static UInt64 FolderSize(const std::string& path);
    void CleanTempFolder();

    void AddInUse(const std::string& path);
    void ReleaseInUse(const std::string& path);
    bool IsInUse(const std::string& path) const;

    // Waits for the index thread (tests, and code that needs the accounting complete).
    void WaitForIndex();
    bool IsIndexFinished() const { return m_IndexFinished.load(std::memory_order_acquire); }
    SInt64 GetBytesUsed() const;
    SInt64 GetMaximumBytes() const { return m_MaximumBytes; }
    void SetMaximumBytes(SInt64 bytes) { m_MaximumBytes = bytes; }
    SInt64 GetFreeBytes() const;
    SInt64 GetExpiration() const { return m_Expiration; }
    std::vector<CachedEntry> GetEntries() const;
    const std::string& GetName() const { return m_Name; }

private:
    static void* IndexThread(void* cache);
    void ReadCacheIndex();

    std::string m_Name;
    SInt64 m_Expiration = 2147483647;
    SInt64 m_BytesUsed = 0;
    SInt64 m_MaximumBytes = 0;
    SInt32 m_ExpirationDelay = kExpirationDelay;
    Thread m_IndexThread;
    mutable Mutex m_Mutex;
    std::atomic<bool> m_IndexFinished{true};
    std::vector<CachedEntry> m_Entries;  // sorted by last-used time, oldest first, ties in insertion order
    std::set<std::string> m_InUse;
};

class DownloadCacheManager {
public:
    // Made and initialised on first use: the "Shared" cache of unlimited size, its temporary folder cleaned.
    static DownloadCacheManager& Instance();
    // Frees the manager and its cache (engine clean-up and tests); the next Instance starts afresh.
    static void Destroy();

    DownloadCache* GetCurrentCache() const { return m_Current; }
    DownloadCache* CreateCache(const std::string& name, SInt64 maximumBytes);
    void ReleaseInUse(const std::string& path);

private:
    DownloadCacheManager() = default;
    ~DownloadCacheManager();
    DownloadCache* m_Current = nullptr;
};

// Held by a bundle loaded from a cached entry: the entry's "__lock" open under an exclusive flock, the entry in
// the cache's entries in use, and the entry's file names. Destroying it releases all three.
class CacheEntryLock {
public:
    // Reads the entry's names from its "__info"; IsHeld is false when the lock could not be taken (another
    // loader holds it), and such a lock neither marks the entry in use nor, when destroyed, releases anything.
    explicit CacheEntryLock(const std::string& folder);
    ~CacheEntryLock();
    CacheEntryLock(const CacheEntryLock&) = delete;
    CacheEntryLock& operator=(const CacheEntryLock&) = delete;

    bool IsHeld() const { return m_Descriptor >= 0; }
    const std::string& GetFolder() const { return m_Folder; }
    const std::vector<std::string>& GetFileNames() const { return m_FileNames; }

private:
    std::string m_Folder;
    std::vector<std::string> m_FileNames;
    int m_Descriptor = -1;
};

// An exclusive, non-blocking flock on path (created when missing); the descriptor, or -1 when refused.
int LockFileExclusively(const std::string& path);
void UnlockFile(int descriptor);

// The disk-cache file streams the web stream makes when a cache key is set.
CompressedFileStreamMemory* NewCompressedFileStreamDiskCache(const std::string& cacheKey, UInt64 hash1, UInt64 hash2);
UncompressedFileStream* NewUncompressedFileStreamDiskCache(const std::string& cacheKey, UInt64 hash1, UInt64 hash2);
