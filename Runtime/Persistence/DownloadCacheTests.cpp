// The download cache: entry names, the index thread with expiry, eviction of the oldest free entries, locks of
// loaded bundles, the start-up clean-up and the cache's "__info".
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/Persistence/DownloadCache.h"
#include "Runtime/Persistence/WebArchive.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <set>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr long long kDay = 24 * 3600;

// Fixture that gives the tests a private root folder, so the process-wide cache manager works on a
// fresh Library. A test puts entries, temporary folders or an "__info" on disk first and then
// calls Start, because the first Instance call is what cleans the temporary folder and begins
// indexing.
class DownloadCacheTest : public FileSystemTest {
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        SetApplicationRootPath(m_Folder.GetPath().c_str());
        // Drops a manager left from before, whose cache was opened under another root; the next
        // Instance call then opens one under this test's folder.
        DownloadCacheManager::Destroy();
        m_Shared = Path("Library/VexilCache/Shared");
    }
    void TearDown() override
    {
        // Must come before the root is reset and the folder removed: destroying the cache stops
        // its index thread, which could otherwise still be walking the folder.
        DownloadCacheManager::Destroy();
        SetApplicationRootPath(nullptr);
        FileSystemTest::TearDown();
    }

    // An entry folder with one file of size bytes and an "__info" recording the time.
    std::string MakeEntry(const std::string& name, size_t size, long long time)
    {
        const std::string folder = JoinPath(m_Shared, name);
        CreateDirectoryRecursive(folder);
        WriteTestFile(JoinPath(folder, "data"), std::string(size, 'd'));
        // The second line is the time that indexing reads, the third the number of files, followed
        // by their names.
        WriteTestFile(JoinPath(folder, "__info"), FormatString("-1\n%lld\n1\ndata\n", time));
        return folder;
    }
    // Waits for the index thread, since the entries, the bytes used and the deletion of expired
    // folders are complete only after it has finished.
    DownloadCache& Start()
    {
        DownloadCache& cache = *DownloadCacheManager::Instance().GetCurrentCache();
        cache.WaitForIndex();
        return cache;
    }

    std::string m_Shared;
};

TEST_F(DownloadCacheTest, EntryNamesUseTheLastComponentBeforeTheQueryAndTheHash)
{
    Hash128 zero;
    ClearHash128(zero);
    const std::string a = DownloadCache::EntryNameForURL("http://one.invalid/x/bundle.vexil?v=1", zero);
    EXPECT_EQ(a, DownloadCache::EntryNameForURL("https://two.invalid/y/z/bundle.vexil?token=9", zero));
    // An all-zero hash adds nothing to the hashed text: the name is the SHA-1 of the 12 characters
    // of "bundle.vexil" alone.
    EXPECT_EQ(Sha1Hex("bundle.vexil", 12), a);
    const Hash128 hash = DownloadCache::HashFromHalves(1, 0);
    const std::string hashed = DownloadCache::EntryNameForURL("http://one.invalid/x/bundle.vexil", hash);
    EXPECT_NE(a, hashed);
    const std::string key = std::string("bundle.vexil") + Hash128ToString(hash).c_str();
    EXPECT_EQ(Sha1Hex(key.data(), key.size()), hashed);
    EXPECT_EQ(40u, hashed.size());
}

TEST_F(DownloadCacheTest, IndexingDeletesExpiredEntriesAndCountsTheRest)
{
    const long long now = std::time(nullptr);
    // The limit is 12,960,000 seconds, or 150 days, so 151 days lies just past it and 149 days
    // just inside.
    const std::string expired = MakeEntry("expired", 100, now - 151 * kDay);
    const std::string kept = MakeEntry("kept@7", 200, now - 149 * kDay);
    // A missing "__info" counts as time 0: first to go, never expired.
    const std::string bare = JoinPath(m_Shared, "bare");
    CreateDirectoryRecursive(bare);
    WriteTestFile(JoinPath(bare, "data"), std::string(50, 'b'));

    DownloadCache& cache = Start();
    EXPECT_FALSE(IsDirectory(expired.c_str()));
    EXPECT_TRUE(IsDirectory(kept.c_str()));
    // Measured with FolderSize rather than written as 200 + 50, as the "kept" folder also holds
    // its "__info".
    EXPECT_EQ(SInt64(DownloadCache::FolderSize(kept) + DownloadCache::FolderSize(bare)), cache.GetBytesUsed());
    const std::vector<CachedEntry> entries = cache.GetEntries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(bare, entries[0].path);
    EXPECT_EQ(0u, entries[0].lastUsed);
    EXPECT_EQ(kept, entries[1].path);
    // The version is the number after the "@" in the folder name, here 7 from "kept@7".
    EXPECT_EQ(7, entries[1].version);
}

TEST_F(DownloadCacheTest, FreeSpaceEvictsTheOldestFreeEntriesFirst)
{
    const long long now = std::time(nullptr);
    const size_t mb = 1000000;
    const std::string a = MakeEntry("a", 10 * mb, now - 30);
    const std::string b = MakeEntry("b", 10 * mb, now - 20);
    const std::string c = MakeEntry("c", 10 * mb, now - 10);
    const UInt64 sizeA = DownloadCache::FolderSize(a), sizeB = DownloadCache::FolderSize(b);
    DownloadCache& cache = Start();
    // Leaves 5 MB free. A request for 20 MB is still short after "a" goes (about 15 MB free) and
    // is met after "b" (about 25 MB), so "c" must survive.
    cache.SetMaximumBytes(cache.GetBytesUsed() + 5 * mb);
    EXPECT_TRUE(cache.FreeSpace(20 * mb));
    EXPECT_FALSE(IsDirectory(a.c_str()));
    EXPECT_FALSE(IsDirectory(b.c_str()));
    EXPECT_TRUE(IsDirectory(c.c_str()));
    EXPECT_EQ(SInt64(5 * mb + sizeA + sizeB), cache.GetFreeBytes());

    // With an unlimited cache nothing is ever evicted.
    cache.SetMaximumBytes(INT64_MAX);
    EXPECT_TRUE(cache.FreeSpace(UInt64(INT64_MAX) / 2));
    EXPECT_TRUE(IsDirectory(c.c_str()));
}

TEST_F(DownloadCacheTest, EntriesOfLoadedBundlesAreNotEvicted)
{
    const long long now = std::time(nullptr);
    const std::string old = MakeEntry("old", 1000, now - 100);
    const std::string newer = MakeEntry("newer", 1000, now - 50);
    DownloadCache& cache = Start();
    {
        // A bundle loaded from the entry holds its lock and marks it in use.
        CacheEntryLock lock(old);
        EXPECT_TRUE(lock.IsHeld());
        EXPECT_EQ(std::vector<std::string>{"data"}, lock.GetFileNames());
        EXPECT_TRUE(cache.IsInUse(old));
        EXPECT_TRUE(IsFileLocked(old.c_str()));
        // With the limit equal to the bytes used, nothing is free and even 500 bytes need an
        // eviction. "old" comes first by age but is held, so "newer" goes instead.
        cache.SetMaximumBytes(cache.GetBytesUsed());
        EXPECT_TRUE(cache.FreeSpace(500));
        EXPECT_TRUE(IsDirectory(old.c_str()));
        EXPECT_FALSE(IsDirectory(newer.c_str()));
        // The held entry is the only one left, so the request fails rather than evict it.
        EXPECT_FALSE(cache.FreeSpace(5000));
        EXPECT_TRUE(IsDirectory(old.c_str()));
    }
    // Unloaded: the lock file is gone and the entry may go.
    EXPECT_FALSE(IsFile(JoinPath(old, "__lock").c_str()));
    EXPECT_FALSE(cache.IsInUse(old));
    // Evicting "newer" freed a little over 1,000 bytes, too few for 2,000, so this succeeds only
    // if "old" can now go as well.
    EXPECT_TRUE(cache.FreeSpace(2000));
    EXPECT_FALSE(IsDirectory(old.c_str()));
}

TEST_F(DownloadCacheTest, ARefusedSecondLockLeavesTheFirstHoldersMark)
{
    const std::string entry = MakeEntry("entry", 1000, std::time(nullptr) - 100);
    DownloadCache& cache = Start();
    CacheEntryLock first(entry);
    ASSERT_TRUE(first.IsHeld());
    {
        // A second loader of the same entry is refused while the first holds it.
        CacheEntryLock second(entry);
        // An flock belongs to the open file description, so a second open of the same file
        // conflicts even within one process.
        EXPECT_FALSE(second.IsHeld());
    }
    // The refused lock took nothing, so it gives nothing back: the first loader's entry stays in use, locked and
    // safe from eviction.
    EXPECT_TRUE(cache.IsInUse(entry));
    EXPECT_TRUE(IsFile(JoinPath(entry, "__lock").c_str()));
    EXPECT_TRUE(IsFileLocked(entry.c_str()));
    cache.SetMaximumBytes(cache.GetBytesUsed());
    // No space is free and the single entry is held, so there is nothing to evict.
    EXPECT_FALSE(cache.FreeSpace(500));
    EXPECT_TRUE(IsDirectory(entry.c_str()));
}

TEST_F(DownloadCacheTest, AWriterRefusedForSpaceLeavesNoTemporaryFolder)
{
    // A raw data stream of one file, 4,000 bytes in all, for a cache of 1,000 bytes.
    std::vector<UInt8> data = {0, 0, 0, 1, 'a', 0, 0, 0, 0, 14, 0, 0, 0x0F, 0x92};
    // The 14 bytes above are a big-endian directory: one file, the name "a" with its terminator,
    // offset 14 and size 0x0F92 = 3,986. Padding to 4,000 supplies exactly those contents, as 14 +
    // 3,986 = 4,000.
    data.resize(4000, 'x');
    DownloadCache& cache = Start();
    cache.SetMaximumBytes(1000);
    const std::string temp = Path("Library/VexilCache/Temp");
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "VexilWeb" : "VexilRaw");
        std::unique_ptr<FileStream> stream;
        if (compressed) {
            stream.reset(NewCompressedFileStreamDiskCache("https://example.invalid/full.vexil", 0, 0));
            std::vector<UInt8> lzma;
            ASSERT_TRUE(LzmaAloneCompress(data, 1, lzma));
            stream->Process(lzma.data(), lzma.size());
        } else {
            UncompressedFileStream* raw =
                NewUncompressedFileStreamDiskCache("https://example.invalid/full.vexil", 0, 0);
            raw->SetExpectedSize(data.size());
            stream.reset(raw);
            stream->Process(data.data(), data.size());
        }
        EXPECT_EQ("Not enough space in cache to write file.", stream->GetError());
        // Checked twice: while the failed stream still exists, so the refusal itself must clean
        // up, and again after its destruction. The name is streamed only when the expectation
        // fails, so begin() is not dereferenced on an empty set.
        std::set<std::string> left;
        ListDirectory(temp.c_str(), left);
        EXPECT_TRUE(left.empty()) << *left.begin();
        stream.reset();
        left.clear();
        ListDirectory(temp.c_str(), left);
        EXPECT_TRUE(left.empty()) << *left.begin();
    }
}

TEST_F(DownloadCacheTest, StartUpCleansTemporaryFoldersNobodyHolds)
{
    const std::string temp = Path("Library/VexilCache/Temp");
    const std::string abandoned = JoinPath(temp, "abandoned");
    const std::string writing = JoinPath(temp, "writing");
    CreateDirectoryRecursive(abandoned);
    CreateDirectoryRecursive(writing);
    // A "__lock" file that nobody holds an flock on does not protect its folder; the held
    // descriptor below does.
    WriteTestFile(JoinPath(abandoned, "__lock"), "");
    const int held = LockFileExclusively(JoinPath(writing, "__lock"));
    ASSERT_GE(held, 0);
    Start();
    EXPECT_FALSE(IsDirectory(abandoned.c_str()));
    EXPECT_TRUE(IsDirectory(writing.c_str()));
    UnlockFile(held);
}

TEST_F(DownloadCacheTest, StartUpRewritesTheExpiration)
{
    CreateDirectoryRecursive(m_Shared);
    WriteTestFile(JoinPath(m_Shared, "__info"), "1000\n1\n0\n");
    DownloadCache& cache = Start();
    const long long now = std::time(nullptr);
    // The clock is read after the cache computed its expiration, so five seconds of slack cover
    // the time between.
    EXPECT_GE(cache.GetExpiration(), now + 150 * kDay - 5);
    const std::string info = ReadTestFile(JoinPath(m_Shared, "__info"));
    EXPECT_EQ(FormatString("%lld\n1\n0\n", (long long)cache.GetExpiration()), info);
}

TEST_F(DownloadCacheTest, FolderSizesAreSixtyFourBit)
{
    const std::string folder = JoinPath(m_Shared, "large/inner");
    CreateDirectoryRecursive(folder);
    // A sparse file of 5 GiB takes no disk space but reports its size.
    const std::string path = JoinPath(folder, "sparse");
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(descriptor, 0);
    // 5 GiB is above 2^32, so a size cut to 32 bits would come out as 1 GiB. The LL suffix keeps
    // the shift itself from overflowing an int.
    ASSERT_EQ(0, ftruncate(descriptor, 5LL << 30));
    close(descriptor);
    // Asks for the parent of the folder holding the file, so subfolders must be counted too.
    EXPECT_EQ(UInt64(5) << 30, DownloadCache::FolderSize(JoinPath(m_Shared, "large")));
    // A path that names a file instead of a folder counts as 0.
    EXPECT_EQ(0u, DownloadCache::FolderSize(path));
}

}  // namespace
