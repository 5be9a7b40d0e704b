#include "Runtime/Foundation/AssetBundleFileSystem.h"
#include "Runtime/Foundation/FileAccessor.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/Internal/LocalFileSystem.h"
#include "Runtime/Foundation/Internal/MemoryFileSystem.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using ::testing::HasSubstr;

namespace {
class FileSystemRegistryTest : public FileSystemTest {};

std::string ReadAllThroughAccessor(const std::string& path)
{
    FileAccessor file;
    if (!file.Open(path.c_str(), kFileModeRead))
        return "<unopened>";
    std::string contents(size_t(file.Size()), '\0');
    uint64_t read = 0;
    if (!contents.empty() && (!file.ReadAt(0, contents.size(), &contents[0], &read) || read != contents.size()))
        return "<short>";
    return contents;
}

bool WriteThroughAccessor(const std::string& path, const std::string& contents)
{
    FileAccessor file;
    uint64_t written = 0;
    return file.Open(path.c_str(), kFileModeWrite) && file.Write(contents.size(), contents.data(), &written) &&
           written == contents.size() && file.Close();
}
}  // namespace

// ---- Binding ----

TEST_F(FileSystemRegistryTest, PathsBindToTheirFileSystemByPrefix)
{
    FileSystemRegistry* registry = GetFileSystem();
    registry->MountMemoryFileSystem();
    GetArchiveFileSystem()->AddRedirect("archive:/known", "mem:/target");  // mounts the redirector after

    struct Case {
        const char* path;
        const char* handler;
    };
    const Case kCases[] = {
        {"mem:/a", "Memory"},          {"x/mem:/a", "Memory"},  // the memory prefix is claimed anywhere in the path
        {"archive:/known", "Memory"},                           // redirected
        {"archive:/unknown", "Local"},                          // no redirection: the local handler, whose opens fail
        {"/tmp/plain", "Local"},       {"relative/plain", "Local"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        FileEntry entry(c.path);
        ASSERT_NE(entry.GetHandler(), nullptr);
        EXPECT_STREQ(entry.GetHandler()->GetName(), c.handler);
        EXPECT_EQ(static_cast<FileAccessorHandler*>(entry.GetHandler()), entry.GetAccessorHandler());
    }
    FileAccessor unknown;
    EXPECT_FALSE(unknown.Open("archive:/unknown", kFileModeRead));
}

TEST_F(FileSystemRegistryTest, BackslashesAreStoredAsSlashesButTheHandlerIsChosenFromTheGivenPath)
{
    FileSystemRegistry* registry = GetFileSystem();
    MemoryFileSystem backslashed("mem:\\");
    registry->Mount(&backslashed);

    FileEntry given("mem:\\a\\b");
    EXPECT_STREQ(given.GetPath(), "mem:/a/b");
    EXPECT_EQ(given.GetHandler(), &backslashed);  // claimed by "mem:\" as written
    FileEntry stored(given.GetPath());
    EXPECT_EQ(stored.GetHandler(), registry->GetLocalFileSystem());  // "mem:/" is not its prefix
    registry->Unmount(&backslashed);
}

TEST_F(FileSystemRegistryTest, PathsLongerThanTheLimitAreRefusedNeverCut)
{
    // The cut path would name this existing file: nothing may touch it.
    // Folder names are limited to 255 bytes, so the long path is built from several levels.
    std::string folder = m_Folder.GetPath();
    while (kFileEntryMaxPathLength - folder.size() > 250) {
        folder += "/" + std::string(200, 'd');
        MakeTestDirectory(folder);
    }
    const std::string victim = folder + "/" + std::string(kFileEntryMaxPathLength - folder.size() - 1, 'v');
    ASSERT_EQ(victim.size(), size_t(kFileEntryMaxPathLength));
    WriteTestFile(victim, "keep");
    const std::string tooLong = victim + "x";

    FileEntry atLimit(victim);
    EXPECT_NE(atLimit.GetHandler(), nullptr);
    EXPECT_TRUE(atLimit.Exists());

    FileEntry refused(tooLong);
    EXPECT_EQ(refused.GetHandler(), nullptr);
    EXPECT_STREQ(refused.GetPath(), "");
    EXPECT_FALSE(refused.Exists());
    EXPECT_EQ(refused.Size(), 0u);
    EXPECT_FALSE(refused.Set(tooLong.c_str()));

    EXPECT_FALSE(DeleteFileOrDirectory(tooLong.c_str()));
    EXPECT_FALSE(WriteBytesToFile("gone", 4, tooLong.c_str()));
    File file;
    EXPECT_FALSE(file.Open(tooLong.c_str(), kFileModeWrite));
    EXPECT_EQ(ReadTestFile(victim), "keep");

    // The same limit holds for the current directory, which every relative path is resolved against.
    EXPECT_TRUE(SetCurrentDirectory("/somewhere"));
    EXPECT_FALSE(SetCurrentDirectory(tooLong.c_str()));
    EXPECT_EQ(GetFileSystem()->GetCurrentDirectory(), "/somewhere");
}

TEST_F(FileSystemRegistryTest, MountUnmountAndNewestFirst)
{
    FileSystemRegistry* registry = GetFileSystem();
    MemoryFileSystem first("mem:/");
    MemoryFileSystem second("mem:/");
    registry->Mount(nullptr);  // ignored
    registry->Mount(&first);
    registry->Mount(&second);
    EXPECT_EQ(registry->FindHandler("mem:/x"), &second);
    registry->Mount(&first);  // twice in the list, now the newest
    EXPECT_EQ(registry->FindHandler("mem:/x"), &first);
    registry->Unmount(&first);  // every occurrence
    EXPECT_EQ(registry->FindHandler("mem:/x"), &second);
    registry->Unmount(&second);
    EXPECT_EQ(registry->FindHandler("mem:/x"), registry->GetLocalFileSystem());

    EXPECT_EQ(registry->MountMemoryFileSystem(), registry->GetMemoryFileSystem());
    registry->MountMemoryFileSystem();  // not twice
    registry->Unmount(registry->GetMemoryFileSystem());
    EXPECT_EQ(registry->FindHandler("mem:/x"), registry->GetLocalFileSystem());
}

TEST_F(FileSystemRegistryTest, AbsolutePaths)
{
    FileSystemRegistry* registry = GetFileSystem();
    EXPECT_TRUE(registry->IsAbsolutePath("/a"));
    EXPECT_FALSE(registry->IsAbsolutePath("a"));
    EXPECT_FALSE(registry->IsAbsolutePath("mem:/a"));  // the memory file system is not mounted
    registry->MountMemoryFileSystem();
    EXPECT_TRUE(registry->IsAbsolutePath("mem:/a"));
    EXPECT_EQ(registry->ToAbsolutePath("mem:/a"), "mem:/a");

    EXPECT_EQ(registry->ToAbsolutePath("a/b"), "a/b");  // no current directory
    EXPECT_EQ(registry->SetCurrentDirectory("/base"), "");
    EXPECT_EQ(registry->ToAbsolutePath("a/b"), "/base/a/b");
    EXPECT_EQ(registry->ToAbsolutePath("/c"), "/c");
    EXPECT_EQ(registry->SetCurrentDirectory("/other/"), "/base");
    EXPECT_EQ(ToAbsolutePath("a"), "/other/a");
}

TEST_F(FileSystemRegistryTest, DeletingTheLastMemoryFileUnmountsTheMemoryFileSystem)
{
    FileSystemRegistry* registry = GetFileSystem();
    registry->MountMemoryFileSystem();
    ASSERT_TRUE(WriteThroughAccessor("mem:/a", "1"));
    ASSERT_TRUE(WriteThroughAccessor("mem:/b", "2"));
    EXPECT_TRUE(registry->Delete("mem:/a", false));
    EXPECT_EQ(registry->FindHandler("mem:/b"), registry->GetMemoryFileSystem());
    EXPECT_TRUE(registry->Delete("mem:/b", false));
    EXPECT_EQ(registry->FindHandler("mem:/b"), registry->GetLocalFileSystem());
    registry->MountMemoryFileSystem();
    EXPECT_EQ(registry->FindHandler("mem:/b"), registry->GetMemoryFileSystem());
}

TEST_F(FileSystemRegistryTest, CreateDirectoryRecursiveMakesEveryLevel)
{
    FileSystemRegistry* registry = GetFileSystem();
    const std::string deep = Path("a/b/c");
    EXPECT_TRUE(registry->CreateDirectoryRecursive(deep.c_str()));
    EXPECT_TRUE(IsDirectory(deep.c_str()));
    EXPECT_TRUE(registry->CreateDirectoryRecursive(deep.c_str()));  // failures ignored: true again

    // Relative to the process's working folder.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(m_Folder.GetPath().c_str()), 0);
    EXPECT_TRUE(registry->CreateDirectoryRecursive("r/s"));
    EXPECT_EQ(chdir(previous), 0);
    EXPECT_TRUE(IsDirectory(Path("r/s").c_str()));

    registry->MountMemoryFileSystem();
    EXPECT_TRUE(registry->CreateDirectoryRecursive("mem:/x/y"));
    FileEntry made("mem:/x/y");
    EXPECT_TRUE(made.IsExistingDirectory());
}

TEST_F(FileSystemRegistryTest, MountingWhileOtherThreadsBind)
{
    FileSystemRegistry* registry = GetFileSystem();
    MemoryFileSystem extra("mem:/");
    std::atomic<bool> stop{false};
    std::atomic<int> wrongHandler{0};
    std::vector<std::thread> binders;
    for (int t = 0; t < 3; ++t) {
        binders.emplace_back([&] {
            while (!stop.load()) {
                FileEntry entry("mem:/bound");
                const FileSystemHandler* handler = entry.GetHandler();
                if (handler != &extra && handler != registry->GetMemoryFileSystem() &&
                    handler != registry->GetLocalFileSystem())
                    wrongHandler.fetch_add(1);
                FileEntry local("/tmp/x");
                if (local.GetHandler() != registry->GetLocalFileSystem())
                    wrongHandler.fetch_add(1);
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        registry->Mount(&extra);
        registry->MountMemoryFileSystem();
        registry->Unmount(&extra);
        registry->Unmount(registry->GetMemoryFileSystem());
    }
    stop = true;
    for (std::thread& thread : binders)
        thread.join();
    EXPECT_EQ(wrongHandler.load(), 0);
}

// ---- FileEntry ----

TEST_F(FileSystemRegistryTest, EntryCopiesRebindAndForwardersFailWithoutAHandler)
{
    const std::string path = Path("f.txt");
    WriteTestFile(path, "abc");
    FileEntry original(path);
    FileAccessor open;
    ASSERT_TRUE(open.Open(original, kFileModeRead));

    FileEntry copy(open.GetEntry());
    EXPECT_STREQ(copy.GetPath(), path.c_str());
    EXPECT_EQ(copy.GetHandler(), original.GetHandler());
    EXPECT_EQ(copy.GetOpenFile(), nullptr);  // the open file stays with its owner
    EXPECT_EQ(copy.Size(), 3u);
    EXPECT_STREQ(copy.GetFileName(), "f.txt");

    FileEntry unbound;
    EXPECT_FALSE(unbound.Exists());
    EXPECT_FALSE(unbound.IsDirectory());
    EXPECT_FALSE(unbound.IsExistingDirectory());
    EXPECT_FALSE(unbound.IsLocked());
    EXPECT_FALSE(unbound.CreateDirectory());
    EXPECT_FALSE(unbound.SetFileFlags(1, 1));
    EXPECT_EQ(unbound.Size(), 0u);
    EXPECT_FALSE(FileEntry::Copy(unbound, original));
    EXPECT_FALSE(FileEntry::Move(original, unbound));
    EXPECT_EQ(ReadTestFile(path), "abc");
}

TEST_F(FileSystemRegistryTest, CopyATreeFromMemoryToDiskFileByFile)
{
    GetFileSystem()->MountMemoryFileSystem();
    // Larger than one 64 KiB chunk, with a short last chunk.
    std::string big(65536 * 2 + 100, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + (i >> 9));
    // Memory directories need no parents, so each level is made on its own.
    for (const char* directory : {"mem:/tree", "mem:/tree/sub", "mem:/tree/sub/empty"})
        ASSERT_TRUE(FileEntry(directory).CreateDirectory());
    ASSERT_TRUE(WriteThroughAccessor("mem:/tree/big.bin", big));
    ASSERT_TRUE(WriteThroughAccessor("mem:/tree/sub/small.txt", "small"));
    ASSERT_TRUE(WriteThroughAccessor("mem:/tree/sub/zero", ""));

    const std::string destination = Path("copied");
    MakeTestDirectory(destination);
    WriteTestFile(destination + "/stale", "replaced");  // the destination is replaced as a whole
    FileEntry source("mem:/tree");
    FileEntry target(destination);
    ASSERT_TRUE(FileEntry::Copy(source, target));

    EXPECT_EQ(ReadTestFile(destination + "/big.bin"), big);
    EXPECT_EQ(ReadTestFile(destination + "/sub/small.txt"), "small");
    EXPECT_TRUE(IsFile((destination + "/sub/zero").c_str()));
    EXPECT_TRUE(IsDirectory((destination + "/sub/empty").c_str()));
    EXPECT_FALSE(TestPathExists(destination + "/stale"));
    EXPECT_EQ(ReadAllThroughAccessor("mem:/tree/big.bin"), big);  // the source is untouched
}

TEST_F(FileSystemRegistryTest, CopyWithinTheDiskAndRefusals)
{
    const std::string source = Path("src");
    MakeTestDirectory(source);
    WriteTestFile(source + "/a", "A");
    MakeTestDirectory(source + "/d");
    WriteTestFile(source + "/d/b", "B");

    FileEntry from(source);
    FileEntry to(Path("dst"));
    ASSERT_TRUE(FileEntry::Copy(from, to));
    EXPECT_EQ(ReadTestFile(Path("dst/a")), "A");
    EXPECT_EQ(ReadTestFile(Path("dst/d/b")), "B");

    // Onto itself (the destination is deleted first): refused, the only copy stays.
    FileEntry same(source + "/a");
    FileEntry sameAgain(source + "/../src/a");
    EXPECT_FALSE(FileEntry::Copy(same, sameAgain));
    EXPECT_EQ(ReadTestFile(source + "/a"), "A");

    // From a missing source: refused before the destination is touched.
    WriteTestFile(Path("kept"), "kept");
    FileEntry missing(Path("missing"));
    FileEntry kept(Path("kept"));
    EXPECT_FALSE(FileEntry::Copy(missing, kept));
    EXPECT_FALSE(FileEntry::Move(missing, kept));
    EXPECT_EQ(ReadTestFile(Path("kept")), "kept");
}

TEST_F(FileSystemRegistryTest, CopyDoesNotFollowLinksToFolders)
{
    const std::string source = Path("loop");
    MakeTestDirectory(source);
    WriteTestFile(source + "/file", "f");
    ASSERT_EQ(symlink(source.c_str(), (source + "/up").c_str()), 0);  // a link back to its own folder

    FileEntry from(source);
    FileEntry to(Path("copy"));
    ASSERT_TRUE(FileEntry::Copy(from, to));
    EXPECT_EQ(ReadTestFile(Path("copy/file")), "f");
    // The link is copied as a link with the same target, not descended.
    char target[1024] = {};
    ASSERT_GT(readlink(Path("copy/up").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), source);

    // Across file systems a link cannot be recreated: the copy fails instead of looping.
    GetFileSystem()->MountMemoryFileSystem();
    FileEntry memory("mem:/copy");
    EXPECT_FALSE(FileEntry::Copy(from, memory));
}

TEST_F(FileSystemRegistryTest, MoveRenamesWithinAHandlerAndCopiesAcross)
{
    WriteTestFile(Path("a"), "moved");
    FileEntry from(Path("a"));
    FileEntry to(Path("b"));
    ASSERT_TRUE(FileEntry::Move(from, to));
    EXPECT_FALSE(TestPathExists(Path("a")));
    EXPECT_EQ(ReadTestFile(Path("b")), "moved");

    GetFileSystem()->MountMemoryFileSystem();
    FileEntry disk(Path("b"));
    FileEntry memory("mem:/b");
    ASSERT_TRUE(FileEntry::Move(disk, memory));
    EXPECT_FALSE(TestPathExists(Path("b")));
    EXPECT_EQ(ReadAllThroughAccessor("mem:/b"), "moved");
}

// ---- FileAccessor and File ----

TEST_F(FileSystemRegistryTest, AccessorForwardsAndClosesHarmlesslyAfterAFailedOpen)
{
    FileAccessor accessor;
    EXPECT_TRUE(accessor.Close());  // never opened
    EXPECT_FALSE(accessor.Open(Path("missing").c_str(), kFileModeRead));
    EXPECT_TRUE(accessor.Close());  // the local handler has nothing open

    ASSERT_TRUE(accessor.Open(Path("rw").c_str(), kFileModeReadWrite));
    uint64_t count = 0;
    EXPECT_TRUE(accessor.Write(5, "hello", &count));
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(accessor.Size(), 5u);
    EXPECT_TRUE(accessor.WriteAt(1, 3, "ELL", &count));
    EXPECT_TRUE(accessor.Seek(0, kFileSeekBegin));
    char buffer[8] = {};
    EXPECT_TRUE(accessor.Read(5, buffer, &count));
    EXPECT_STREQ(buffer, "hELLo");
    EXPECT_TRUE(accessor.ReadAt(4, 1, buffer, &count));
    EXPECT_EQ(buffer[0], 'o');
    // Reopening closes what was open first.
    EXPECT_TRUE(accessor.Open(Path("rw").c_str(), kFileModeRead));
    EXPECT_TRUE(accessor.Close());
    EXPECT_EQ(ReadTestFile(Path("rw")), "hELLo");
}

TEST_F(FileSystemRegistryTest, FileKeepsItsPosition)
{
    File file;
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(file.Open(Path("f").c_str(), kFileModeReadWrite));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Write("abc", 3));
    EXPECT_TRUE(file.Write("def", 3));
    EXPECT_EQ(file.GetPosition(), 6u);
    EXPECT_TRUE(file.WriteAt(10, "z", 1));  // a gap of zeros before it
    EXPECT_EQ(file.GetPosition(), 11u);

    char buffer[16] = {};
    EXPECT_EQ(file.Read(2, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "cde");
    EXPECT_EQ(file.GetPosition(), 5u);
    EXPECT_EQ(file.Read(9, buffer, 10), 2u);  // short at the end
    EXPECT_EQ(file.GetPosition(), 11u);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadTestFile(Path("f")), std::string("abcdef\0\0\0\0z", 11));

    // Reopening starts again at position 0.
    ASSERT_TRUE(file.Open(Path("f").c_str(), kFileModeRead));
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_FALSE(file.Write("x", 1));  // read-only stream
}

TEST_F(FileSystemRegistryTest, FileReportsAFailedClose)
{
    // /dev/full accepts the buffered write and fails when the buffer is flushed at close.
    // (Capturing flushes every stream, so it starts before the write.)
    LogCapture closing;
    File file;
    ASSERT_TRUE(file.Open("/dev/full", kFileModeWrite));
    EXPECT_TRUE(file.Write("x", 1));
    EXPECT_FALSE(file.Close());
    const std::string output = closing.Stop();
    EXPECT_THAT(output, HasSubstr("Closing file /dev/full"));
    EXPECT_FALSE(file.IsOpen());

    // A memory file that never opened has nothing to report.
    GetFileSystem()->MountMemoryFileSystem();
    LogCapture opening;
    EXPECT_FALSE(file.Open("mem:/missing", kFileModeRead));
    EXPECT_EQ(opening.Stop(), "");
}

// The retries wait on the test's clock, which makes the file appear at 0.3 s: between the second attempt (at
// 0.2 s) and the third (at 0.4 s). A file that never appears is given up after the fifth attempt.
namespace {
struct RetryClock {
    double now = 0.0;
    std::vector<double> waits;
    std::string appearingPath;  // written once the clock reaches 0.3 s
};
RetryClock* s_RetryClock = nullptr;

void WaitOnRetryClock(double seconds)
{
    s_RetryClock->waits.push_back(seconds);
    s_RetryClock->now += seconds;
    if (!s_RetryClock->appearingPath.empty() && s_RetryClock->now >= 0.3) {
        WriteTestFile(s_RetryClock->appearingPath, "here");
        s_RetryClock->appearingPath.clear();
    }
}

// Installs the clock for one test and takes it away however the test ends.
struct RetryClockScope {
    explicit RetryClockScope(RetryClock& clock)
    {
        s_RetryClock = &clock;
        SetFileOpenRetryWait(&WaitOnRetryClock);
    }
    ~RetryClockScope()
    {
        SetFileOpenRetryWait(nullptr);
        s_RetryClock = nullptr;
    }
};
}  // namespace

TEST_F(FileSystemRegistryTest, FileOpenRetriesWhenAsked)
{
    RetryClock clock;
    RetryClockScope scope(clock);
    const std::string path = Path("late");
    File file;
    EXPECT_FALSE(file.Open(path.c_str(), kFileModeRead));  // one attempt: at once
    EXPECT_TRUE(clock.waits.empty());

    clock.appearingPath = path;
    ASSERT_TRUE(file.Open(path.c_str(), kFileModeRead, kFileOpenRetry));
    EXPECT_EQ(clock.waits, (std::vector<double>{0.2, 0.2}));
    char buffer[4];
    EXPECT_EQ(file.Read(0, buffer, 4), 4u);

    clock.waits.clear();
    File never;
    EXPECT_FALSE(never.Open(Path("never").c_str(), kFileModeRead, kFileOpenRetry));
    EXPECT_EQ(clock.waits, std::vector<double>(4, 0.2));
}
