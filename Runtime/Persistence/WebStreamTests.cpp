// The downloading web archive: archives fed in pieces (as a download delivers them) to the memory stream and to
// the disk-cache stream, back-pressure on the feeder, the level bookkeeping of the main thread, and failures.
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/Objects/WWW.h"
#include "Runtime/Objects/WebStreamHooks.h"
#include "Runtime/Persistence/DownloadCache.h"
#include "Runtime/Persistence/TestSupport/WebArchiveTestSupport.h"
#include "Runtime/Persistence/WebStream.h"
#include "TestSupport/LogCapture.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using namespace WebArchiveTest;

namespace {

class WebStreamTest : public FileSystemTest {
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        SetApplicationRootPath(m_Folder.GetPath().c_str());
        DownloadCacheManager::Destroy();
        m_Files = {
            {"CAB-streamed/CAB-streamed", PatternBytes(150000, 1)},
            {"CAB-streamed/zero.resS", {}},
            {"CAB-streamed/big.resS", PatternBytes(900000, 2)},
        };
    }
    void TearDown() override
    {
        DownloadCacheManager::Destroy();
        SetApplicationRootPath(nullptr);
        FileSystemTest::TearDown();
    }

    std::vector<UInt8> Archive(bool compressed, UInt32 version = 3, std::vector<size_t> levels = {})
    {
        WebArchiveWriteOptions options;
        options.compressed = compressed;
        options.streamVersion = version;
        options.lzmaPreset = 1;
        options.levelFileCounts = levels;
        std::vector<UInt8> archive;
        EXPECT_TRUE(WriteWebArchive(m_Files, options, archive));
        return archive;
    }

    // Random pieces of 1 byte to 300 KiB from the given offset on, the last one with all-data-received;
    // returns the most blocks the stream held at once as seen after each piece.
    static UInt32 FeedInPieces(WebStream& stream, const std::vector<UInt8>& archive, UInt32 seed, size_t from = 0)
    {
        std::mt19937 random(seed);
        size_t at = from;
        UInt32 most = 0;
        while (at < archive.size()) {
            const size_t want = random() % 4 == 0 ? 1 + random() % 64 : 1 + random() % (300 * 1024);
            const size_t piece = std::min(want, archive.size() - at);
            stream.FeedData(archive.data() + at, piece, at + piece == archive.size());
            at += piece;
            most = std::max(most, stream.GetBlocksInFlight());
        }
        return most;
    }

    void ExpectFiles(WebStream& stream)
    {
        ASSERT_FALSE(stream.IsFailed()) << stream.GetError();
        FileStream* files = stream.GetFileStream();
        ASSERT_NE(nullptr, files);
        ASSERT_EQ(m_Files.size(), files->GetFiles().size());
        for (size_t i = 0; i < m_Files.size(); ++i) {
            SCOPED_TRACE(m_Files[i].name);
            const std::string& path = files->GetFiles()[i].cachePath;
            ASSERT_FALSE(path.empty());
            EXPECT_TRUE(ReadWholeFile(path) == std::string(m_Files[i].bytes.begin(), m_Files[i].bytes.end()));
        }
    }

    std::vector<WebArchiveFileData> m_Files;
};

TEST_F(WebStreamTest, ArchivesFedInPiecesGiveTheFilesInMemory)
{
    // Some 3.7 MB that LZMA cannot shrink either: far more than the blocks a stream may hold. The first noise
    // file ends within the first few blocks of either kind, where the thread is held (below).
    auto noise = [](size_t size, UInt32 seed) {
        std::mt19937 random(seed);
        std::vector<UInt8> bytes(size);
        for (UInt8& byte : bytes)
            byte = UInt8(random());
        return bytes;
    };
    m_Files.insert(m_Files.begin() + 1, {"CAB-streamed/noise-a.resS", noise(300000, 3)});
    m_Files.push_back({"CAB-streamed/noise-b.resS", noise(2500000, 4)});
    for (bool compressed : {true, false}) {
        for (UInt32 version : {1u, 3u}) {
            SCOPED_TRACE(::testing::Message() << (compressed ? "VexilWeb" : "VexilRaw") << " version " << version);
            const std::vector<UInt8> archive = Archive(compressed, version);
            ASSERT_GT(archive.size(), 2 * WebStream::kMaximumBlocksInFlight * size_t(WebStream::kBlockSize));
            WebStream* stream = new WebStream(nullptr, 0, 0, WebArchiveContentCRC(m_Files));
            stream->Retain();
            // The first block alone: the thread makes the file stream and reads the directory from it.
            stream->FeedData(archive.data(), WebStream::kBlockSize, false);
            while (stream->GetFileStream() == nullptr || stream->GetBlocksInFlight() != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Held: the thread stops at the next file it completes (the cache path is set under this mutex), so
            // every block fed from here on stays in flight until the feeder has to wait for the thread.
            Mutex& files = stream->GetFileStream()->GetFilesMutex();
            files.Lock();
            // The feeding side is a thread of its own, as a web request's is.
            std::atomic<bool> fed{false};
            UInt32 most = 0;
            std::thread feeder([&] {
                most = FeedInPieces(*stream, archive, version * 31 + compressed, WebStream::kBlockSize);
                fed.store(true);
            });
            // Until the feeder waits at the limit; without that wait it would feed everything meanwhile.
            while (!fed.load() && stream->GetBlocksInFlight() < WebStream::kMaximumBlocksInFlight - 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            files.Unlock();
            feeder.join();
            stream->WaitForDecompression();
            EXPECT_LT(most, UInt32(WebStream::kMaximumBlocksInFlight));
            EXPECT_TRUE(stream->IsFinished());
            EXPECT_TRUE(stream->IsDone());
            EXPECT_EQ(1u, stream->GetLevelsReady());
            EXPECT_FALSE(stream->IsRegistered());  // every level is ready
            EXPECT_EQ(compressed ? FileStream::kCompressedMemory : FileStream::kUncompressedMemory,
                      stream->GetFileStream()->GetKind());
            ExpectFiles(*stream);
            stream->Release();
        }
    }
}

TEST_F(WebStreamTest, RawArchiveGivenWholeIsFinishedWhenFeedReturns)
{
    const std::vector<UInt8> archive = Archive(false);
    WebStream* stream = new WebStream(nullptr, 0, 0, 0);
    stream->Retain();
    stream->FeedData(archive.data(), archive.size(), true);
    EXPECT_TRUE(stream->IsFinished());
    ExpectFiles(*stream);
    EXPECT_FALSE(stream->IsDone());  // until the main thread has seen the levels
    WebStream::UpdateAll();
    EXPECT_TRUE(stream->IsDone());
    stream->Release();
}

TEST_F(WebStreamTest, LevelsBecomeReadyAsTheirDataArrives)
{
    // Level 0: the first file; level 1: the rest. Ready for streaming after level 0.
    for (UInt32 crc : {0u, 1u}) {
        SCOPED_TRACE(crc);
        const std::vector<UInt8> archive = Archive(false, 3, {1});
        WebStream* stream = new WebStream(nullptr, 0, 0, crc != 0 ? WebArchiveContentCRC(m_Files) : 0);
        stream->Retain();
        // Three full blocks: the first level is in them, the second is not.
        stream->FeedData(archive.data(), 3 * WebStream::kBlockSize, false);
        for (int i = 0; i < 2000 && stream->GetLevelsReady() == 0; ++i) {
            WebStream::UpdateAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(1u, stream->GetLevelsReady());
        EXPECT_TRUE(stream->IsReadyForStreaming());
        // With an expected CRC the stream is done only once finished.
        EXPECT_EQ(crc == 0, stream->IsDone());
        stream->FeedData(archive.data() + 3 * WebStream::kBlockSize, archive.size() - 3 * WebStream::kBlockSize, true);
        stream->WaitForDecompression();
        EXPECT_EQ(2u, stream->GetLevelsReady());
        EXPECT_TRUE(stream->IsDone());
        ExpectFiles(*stream);
        stream->Release();
    }
}

TEST_F(WebStreamTest, FailuresAreStoredForTheRequest)
{
    struct Case {
        const char* what;
        std::vector<UInt8> archive;
        const char* error;
    };
    std::vector<UInt8> hugeHeader;
    {
        WebArchiveWriteOptions options;
        options.compressed = false;
        options.playerVersion = std::string(WebStream::kBlockSize, 'v');
        EXPECT_TRUE(WriteWebArchive(m_Files, options, hugeHeader));
    }
    std::vector<UInt8> shortened = Archive(false);
    shortened.resize(shortened.size() - 100);
    std::vector<UInt8> garbage(1000, 'x');
    const Case cases[] = {
        {"header larger than a block", hugeHeader, "Invalid Vexil Web File (Can't parse header)."},
        {"not an archive", garbage, "Invalid Vexil Web File (Can't parse header)."},
        {"data shorter than the header says", shortened, "Bad file length."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebStream* stream = new WebStream(nullptr, 0, 0, 0);
        stream->Retain();
        FeedInPieces(*stream, c.archive, 5);
        stream->WaitForDecompression();
        EXPECT_TRUE(stream->IsFailed());
        EXPECT_TRUE(stream->IsDone());
        EXPECT_EQ(c.error, stream->GetError());
        stream->Release();
    }
}

TEST_F(WebStreamTest, DiskCacheStreamWritesAnIndexedEntry)
{
    const std::string url = "https://example.invalid/bundles/streamed.vexil?session=4";
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "VexilWeb" : "VexilRaw");
        const std::vector<UInt8> archive = Archive(compressed);
        ConsoleCapture console;
        WebStream* stream = new WebStream(url.c_str(), 7, 9, WebArchiveContentCRC(m_Files));
        stream->Retain();
        FeedInPieces(*stream, archive, compressed ? 11 : 12);
        stream->WaitForDecompression();
        ExpectFiles(*stream);
        EXPECT_EQ(compressed ? FileStream::kCompressedDiskCache : FileStream::kUncompressedDiskCache,
                  stream->GetFileStream()->GetKind());
        DownloadCache& cache = *DownloadCacheManager::Instance().GetCurrentCache();
        const std::string entry =
            cache.GetFolder(DownloadCache::EntryNameForURL(url, DownloadCache::HashFromHalves(7, 9)), false);
        EXPECT_EQ(JoinPath(entry, m_Files[0].name), stream->GetFileStream()->GetFiles()[0].cachePath);
        EXPECT_TRUE(IsFile(JoinPath(entry, "__info").c_str()));
        EXPECT_FALSE(IsFile(JoinPath(entry, "__lock").c_str()));
        EXPECT_TRUE(console.Contains(url + " cached to " + entry));
        const std::vector<CachedEntry> entries = cache.GetEntries();
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ(entry, entries[0].path);
        EXPECT_GT(entries[0].size, 1050000u);
        stream->Release();
        // The entry outlives the stream; a second download of the same URL replaces it.
        EXPECT_TRUE(IsDirectory(entry.c_str()));
    }
}

TEST_F(WebStreamTest, DiskCacheWithoutSpaceFallsBackToMemory)
{
    DownloadCacheManager::Instance().GetCurrentCache()->SetMaximumBytes(1000);
    const std::vector<UInt8> archive = Archive(true);
    WebStream* stream = new WebStream("https://example.invalid/full.vexil", 0, 0, 0);
    stream->Retain();
    FeedInPieces(*stream, archive, 3);
    stream->WaitForDecompression();
    EXPECT_EQ("", stream->GetError());
    EXPECT_EQ(FileStream::kCompressedMemory, stream->GetFileStream()->GetKind());
    ExpectFiles(*stream);
    EXPECT_EQ(0u, stream->GetFileStream()->GetFiles()[0].cachePath.rfind("mem:/", 0));
    stream->Release();
}

TEST_F(WebStreamTest, ShutdownStopsStreamsStillDownloading)
{
    const std::vector<UInt8> archive = Archive(true);
    WebStream* stream = new WebStream(nullptr, 0, 0, 0);
    stream->Retain();
    stream->FeedData(archive.data(), 2 * WebStream::kBlockSize, false);
    EXPECT_EQ(1u, WebStream::GetRegisteredCount());
    WebStream::ShutdownAll();
    EXPECT_EQ(0u, WebStream::GetRegisteredCount());
    EXPECT_FALSE(stream->IsFinished());
    stream->Release();
}

}  // namespace

namespace {

// A platform request whose received bytes the test appends, as a transfer delivers them.
class ArrivingRequest : public WWW {
public:
    ArrivingRequest(bool cached, UInt32 crc) : WWW(cached, 3, 4, crc) {}
    std::string bytes;
    bool done = false;
    const UInt8* GetData() override { return reinterpret_cast<const UInt8*>(bytes.data()); }
    const UInt8* GetPartialData() override { return GetData(); }
    SInt32 GetSize() override { return SInt32(bytes.size()); }
    SInt32 GetPartialSize() override { return GetSize(); }
    double GetEstimatedRemainingSeconds() override { return 0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return 0; }
    float GetUploadProgress() override { return 0; }
    const char* GetUrl() override { return "https://example.invalid/bundles/request.vexil"; }
    bool IsDownloadFinished() override { return done; }
    void WaitForStreamDecompression() override { GetWebStreamHooks().waitForDecompression(GetWebStream()); }
    SInt32 GetRequestKind() override { return 1; }
    bool IsTransferDone() override { return done; }
};

TEST_F(WebStreamTest, AWebRequestFeedsItsStreamThroughTheInstalledHooks)
{
    InstallWebStreamHooks();
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached" : "in memory");
        const std::vector<UInt8> archive = Archive(true);
        ArrivingRequest* request = new ArrivingRequest(cached, WebArchiveContentCRC(m_Files));
        for (size_t at = 0; at < archive.size(); at += 70000) {
            request->bytes.append(reinterpret_cast<const char*>(archive.data()) + at,
                                  std::min<size_t>(70000, archive.size() - at));
            request->FeedWebStream(false);
        }
        request->done = true;
        request->FeedWebStream(true);
        request->WaitForStreamDecompression();
        WebStream* stream = request->GetWebStream();
        ASSERT_NE(nullptr, stream);
        EXPECT_EQ(1u, stream->GetReferenceCount());  // made with none, the request holds the one
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(UInt32(archive.size()), request->GetStreamTotalSize());
        EXPECT_EQ(cached, GetWebStreamHooks().hasCacheKey(stream));
        ExpectFiles(*stream);
        request->Release();
    }
    ResetWebStreamHooks();
}

}  // namespace
