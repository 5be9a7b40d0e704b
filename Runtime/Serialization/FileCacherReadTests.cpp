// The file-backed block source: blocks and direct copies through the asynchronous read manager, reading
// ahead, and files that are missing, short or shrink while read.
#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dirent.h>
#include <limits.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace SerializationTest;

namespace {

std::string Pattern(size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + size_t(seed)) & 0xFF);
    return bytes;
}

// File descriptors of this process open on the path (the manager's cached handles).
int OpenDescriptors(const std::string& path)
{
    int count = 0;
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (dirent* fd = readdir(fds)) {
            char target[PATH_MAX];
            const std::string link = std::string("/proc/self/fd/") + fd->d_name;
            const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
            if (length > 0 && std::string(target, size_t(length)) == path)
                ++count;
        }
        closedir(fds);
    }
    return count;
}

class FileCacherReadTest : public FileSystemTest {
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        ASSERT_TRUE(AsyncReadManager::Create());
    }
    void TearDown() override
    {
        AsyncReadManager::Destroy();
        FileSystemTest::TearDown();
    }

    static std::string BlockText(FileCacherRead& reader, SInt32 block)
    {
        const UInt8* begin = nullptr;
        const UInt8* end = nullptr;
        reader.AcquireBlock(block, begin, end);
        std::string text(reinterpret_cast<const char*>(begin), size_t(end - begin));
        reader.ReleaseBlock(block);
        return text;
    }
};

constexpr SInt32 kBlock = 64;

TEST_F(FileCacherReadTest, BlocksHoldTheFileInBlockSizePieces)
{
    const std::string path = Path("data");
    const std::string contents = Pattern(3 * kBlock + 40, 1);
    WriteTestFile(path, contents);
    LogCapture log;
    {
        FileCacherRead reader(path.c_str(), kBlock);
        EXPECT_EQ(SInt64(contents.size()), reader.TotalLength());
        EXPECT_EQ(kBlock, reader.BlockSize());
        EXPECT_EQ(ToAbsolutePath(path.c_str()), reader.SourceName());
        // In order, backwards, and again: each block is its part of the file, the last one shorter.
        for (SInt32 block : {0, 1, 2, 3, 3, 1, 0, 2, 0}) {
            SCOPED_TRACE(block);
            EXPECT_EQ(contents.substr(size_t(block) * kBlock, kBlock), BlockText(reader, block));
        }
        EXPECT_EQ("", BlockText(reader, 4));  // past the end: empty, not another block's bytes
        EXPECT_EQ("", BlockText(reader, -1));
        EXPECT_EQ(contents.substr(0, 2), BlockText(reader, 0).substr(0, 2));
        EXPECT_EQ(1, OpenDescriptors(path));  // one open file served every block
    }
    // The reader asked the manager to drop its handle before it went.
    EXPECT_EQ(0, OpenDescriptors(path));
    EXPECT_EQ("", log.Stop());
}

TEST_F(FileCacherReadTest, TransfersReadObjectsStoredInAFile)
{
    // A record stored after a header (objects start on multiples of 4, as alignment counts from there), read
    // back through blocks smaller than the record, so that values cross blocks and arrays take the bulk copy.
    WidgetList written;
    for (int seed = 0; seed < 6; ++seed)
        written.m_Widgets.push_back(MakeWidget(seed));
    written.m_Trailer = 77;
    const std::vector<UInt8> bytes = WriteToBytes(written, "WidgetList");
    const std::string path = Path("widgets");
    const std::string prefix = "header!!";
    WriteTestFile(path, prefix + std::string(bytes.begin(), bytes.end()) + "tail");

    LogCapture log;
    FileCacherRead reader(path.c_str(), kBlock);
    WidgetList native;
    BinaryReadTransfer transfer;
    transfer.GetCache().Attach(reader, SInt64(prefix.size()), SInt64(bytes.size()));
    transfer.TransferRoot(native, "WidgetList");
    EXPECT_EQ(SInt64(prefix.size() + bytes.size()), transfer.GetCache().AbsolutePosition());
    EXPECT_EQ("", log.Stop());
    ASSERT_EQ(written.m_Widgets.size(), native.m_Widgets.size());
    for (size_t i = 0; i < written.m_Widgets.size(); ++i)
        ExpectWidgetsEqual(written.m_Widgets[i], native.m_Widgets[i]);
    EXPECT_EQ(77, native.m_Trailer);
}

TEST_F(FileCacherReadTest, DirectCopiesPastTheEndDeliverWhatTheFileHas)
{
    const std::string path = Path("short");
    const std::string contents = Pattern(100, 2);
    WriteTestFile(path, contents);
    FileCacherRead reader(path.c_str(), kBlock);
    struct Case {
        SInt64 position, size;
        SInt64 delivered;  // bytes of the file; the rest must be zeros
        bool logged;
    };
    const Case kCases[] = {
        {0, 100, 100, false}, {10, 80, 80, false}, {90, 20, 10, true},
        {100, 8, 0, true},    {5000, 8, 0, true},  {-8, 8, 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.position);
        std::string out(size_t(c.size), '?');
        LogCapture log;
        reader.CopyBytes(&out[0], c.position, c.size);
        const std::string printed = log.Stop();
        EXPECT_EQ(c.logged ? 1 : 0, LogCapture::CountOccurrences(printed, "m_FileSize - position < size"));
        EXPECT_EQ(c.logged, !printed.empty());
        std::string expected(size_t(c.size), '\0');
        if (c.delivered > 0)
            expected.replace(0, size_t(c.delivered), contents.substr(size_t(c.position), size_t(c.delivered)));
        EXPECT_EQ(expected, out);
    }
}

TEST_F(FileCacherReadTest, BadFilesGiveLoggedErrorsAndZeros)
{
    const std::string missing = Path("missing");
    const std::string tooLong = Path(std::string(2000, 'x'));
    for (const std::string& path : {missing, tooLong}) {
        SCOPED_TRACE(path.size());
        LogCapture log;
        FileCacherRead reader(path.c_str(), kBlock);
        EXPECT_EQ(0, reader.TotalLength());
        EXPECT_EQ("", BlockText(reader, 0));
        // An object read from it reads zeros and names the file once.
        BinaryReadTransfer transfer;
        transfer.GetCache().Attach(reader, 0, 16);
        SInt32 value = 5;
        transfer.Transfer(value, "value");
        transfer.GetCache().AbsolutePosition();
        EXPECT_EQ(0, value);
        const std::string printed = log.Stop();
        EXPECT_EQ(1, LogCapture::CountOccurrences(printed, "is corrupted!"));
        EXPECT_NE(std::string::npos, printed.find(reader.SourceName()));
    }
}

TEST_F(FileCacherReadTest, AFileThatShrinksWhileReadGivesZerosAndAnError)
{
    const std::string path = Path("shrinking");
    const std::string contents = Pattern(4 * kBlock, 3);
    WriteTestFile(path, contents);
    LogCapture log;
    {
        FileCacherRead reader(path.c_str(), kBlock);  // takes the length of 4 blocks
        ASSERT_EQ(0, truncate(path.c_str(), kBlock + 10));
        EXPECT_EQ(contents.substr(0, kBlock), BlockText(reader, 0));  // block 1 is read ahead meanwhile
        EXPECT_EQ(std::string(kBlock, '\0'), BlockText(reader, 1));   // 10 bytes of 64: none are trusted
        EXPECT_EQ(std::string(kBlock, '\0'), BlockText(reader, 3));
        std::string out(16, '?');
        reader.CopyBytes(&out[0], 2 * kBlock, 16);
        EXPECT_EQ(std::string(16, '\0'), out);
        EXPECT_EQ(contents.substr(0, kBlock), BlockText(reader, 0));  // what is still there reads as before
    }
    // Every failed read named the file, read-ahead included (whose count depends on timing).
    const std::string printed = log.Stop();
    EXPECT_GE(LogCapture::CountOccurrences(printed, "Could not read"), 3);
    EXPECT_EQ(LogCapture::CountOccurrences(printed, "Could not read"),
              LogCapture::CountOccurrences(printed, "of file " + ToAbsolutePath(path.c_str())));
}

TEST_F(FileCacherReadTest, WithoutTheManagerReadsFailLogged)
{
    const std::string path = Path("data");
    WriteTestFile(path, Pattern(kBlock, 4));
    AsyncReadManager::Destroy();
    LogCapture log;
    FileCacherRead reader(path.c_str(), kBlock);
    EXPECT_EQ(std::string(kBlock, '\0'), BlockText(reader, 0));
    std::string out(8, '?');
    reader.CopyBytes(&out[0], 0, 8);
    EXPECT_EQ(std::string(8, '\0'), out);
    const std::string printed = log.Stop();
    EXPECT_EQ(2, LogCapture::CountOccurrences(printed, "No AsyncReadManager to read '" + reader.SourceName()));
}

// Readers on several threads at once, each with its own cacher over shared files, all through the one
// reader thread; run under the thread sanitizer this checks the hand-over of every buffer.
TEST_F(FileCacherReadTest, ReadersOnSeveralThreadsShareTheManager)
{
    constexpr int kFiles = 7, kThreads = 4;
    std::vector<std::string> paths, contents;
    for (int f = 0; f < kFiles; ++f) {
        paths.push_back(Path("file" + std::to_string(f)));
        contents.push_back(Pattern(size_t(kBlock) * 9 + size_t(f), f));
        WriteTestFile(paths.back(), contents.back());
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 6; ++round) {
                const int f = (t * 3 + round) % kFiles;
                FileCacherRead reader(paths[f].c_str(), kBlock);
                std::string read;
                for (SInt32 block = 0; SInt64(block) * kBlock < reader.TotalLength(); ++block)
                    read += BlockText(reader, block);
                std::string direct(contents[f].size() - 3, '\0');
                reader.CopyBytes(&direct[0], 3, SInt64(direct.size()));
                if (read != contents[f] || direct != contents[f].substr(3))
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
}

}  // namespace
