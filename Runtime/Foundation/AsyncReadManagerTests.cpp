#include "Runtime/Foundation/AsyncReadManager.h"

#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/Internal/LocalFileSystem.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The local file system for the paths under one folder, counting how often each file is opened and closed
// (opens and closes happen on the reader thread, the checks on the test's).
class CountingFileSystem : public LocalFileSystemPosix {
public:
    explicit CountingFileSystem(std::string root) : m_Root(std::move(root)) {}

    bool Claims(const char* path) const override { return strncmp(path, m_Root.c_str(), m_Root.size()) == 0; }
    bool Open(FileEntry& entry, int32_t mode, int32_t flags) override
    {
        if (!m_GatePath.empty() && m_GatePath == entry.GetPath()) {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_GateEntered = true;
            m_GateChanged.notify_all();
            m_GateChanged.wait(lock, [this] { return m_GateOpen; });
        }
        const bool opened = LocalFileSystemPosix::Open(entry, mode, flags);
        if (opened) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_Opens[entry.GetPath()];
        }
        return opened;
    }
    bool Close(FileEntry& entry) override
    {
        if (entry.GetOpenFile() != nullptr) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_Closes[entry.GetPath()];
        }
        return LocalFileSystemPosix::Close(entry);
    }
    int Opens(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Opens[path];
    }
    int Closes(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Closes[path];
    }
    // Files opened and not yet closed.
    int OpenNow(const std::string& path) { return Opens(path) - Closes(path); }

    // Opening the gate path holds the reader thread until OpenGate.
    void SetGate(const std::string& path) { m_GatePath = path; }
    void WaitUntilGateEntered()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_GateChanged.wait(lock, [this] { return m_GateEntered; });
    }
    void OpenGate()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_GateOpen = true;
        m_GateChanged.notify_all();
    }

private:
    std::string m_Root;
    std::mutex m_Mutex;
    std::map<std::string, int> m_Opens;
    std::map<std::string, int> m_Closes;
    std::string m_GatePath;  // set before any read
    std::condition_variable m_GateChanged;
    bool m_GateEntered = false;
    bool m_GateOpen = false;
};

class AsyncReadManagerTest : public FileSystemTest {
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        m_Counting = std::make_unique<CountingFileSystem>(m_Folder.GetPath());
        GetFileSystem()->Mount(m_Counting.get());
        m_Console.emplace();
        ASSERT_TRUE(AsyncReadManager::Create());
        m_Manager = GetAsyncReadManager();
        ASSERT_NE(m_Manager, nullptr);
    }
    void TearDown() override
    {
        AsyncReadManager::Destroy();  // before the file system its cached files belong to
        m_Console.reset();
        GetFileSystem()->Unmount(m_Counting.get());
        FileSystemTest::TearDown();
    }

    int CountLogged(const std::string& what) const { return m_Console->Count(what); }
    size_t LoggedCount() const { return m_Console->Size(); }

    // Reads synchronously through the manager; the status it ended with.
    int32_t Read(const std::string& path, uint64_t position, uint64_t size, void* buffer)
    {
        AsyncReadCommand command;
        command.m_Path = path.c_str();
        command.m_Position = position;
        command.m_Size = size;
        command.m_Buffer = buffer;
        m_Manager->Request(command);
        m_Manager->WaitForCompletion(command);
        return command.GetStatus();
    }
    std::string ReadText(const std::string& path, uint64_t position, uint64_t size)
    {
        std::string text(size, '?');
        return Read(path, position, size, &text[0]) == kAsyncReadDone ? text : "<failed>";
    }

    std::unique_ptr<CountingFileSystem> m_Counting;
    AsyncReadManager* m_Manager = nullptr;
    std::optional<ConsoleCapture> m_Console;
};

TEST_F(AsyncReadManagerTest, ReadsRangesAndKeepsTheFiveMostRecentFilesOpen)
{
    const std::string a = Path("a"), b = Path("b");
    WriteTestFile(a, "0123456789");
    WriteTestFile(b, "abcdefghij");
    EXPECT_EQ("234", ReadText(a, 2, 3));
    EXPECT_EQ("89", ReadText(a, 8, 2));
    EXPECT_EQ("abcdefghij", ReadText(b, 0, 10));
    EXPECT_EQ("", ReadText(b, 10, 0));  // nothing asked, nothing missing
    EXPECT_EQ(1, m_Counting->Opens(a));
    EXPECT_EQ(1, m_Counting->Opens(b));

    // Three more files fill the free entries; the fourth replaces a, the least recently used, the fifth b.
    std::vector<std::string> others;
    for (int i = 0; i < 5; ++i) {
        others.push_back(Path("other" + std::to_string(i)));
        WriteTestFile(others.back(), "x" + std::to_string(i));
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ("x" + std::to_string(i), ReadText(others[i], 0, 2));
    EXPECT_EQ(1, m_Counting->OpenNow(a));
    EXPECT_EQ(1, m_Counting->OpenNow(b));
    EXPECT_EQ("x3", ReadText(others[3], 0, 2));
    EXPECT_EQ(0, m_Counting->OpenNow(a));
    EXPECT_EQ(1, m_Counting->OpenNow(b));
    EXPECT_EQ("x4", ReadText(others[4], 0, 2));
    EXPECT_EQ(0, m_Counting->OpenNow(b));

    // A file read again after being dropped is opened again, replacing the oldest of the others.
    EXPECT_EQ("01", ReadText(a, 0, 2));
    EXPECT_EQ(2, m_Counting->Opens(a));
    EXPECT_EQ(0, m_Counting->OpenNow(others[0]));
    EXPECT_EQ(0u, LoggedCount());
}

TEST_F(AsyncReadManagerTest, WaitReturnsAtOnceForCommandsThatAreNotPending)
{
    AsyncReadCommand fresh;
    m_Manager->WaitForCompletion(fresh);
    EXPECT_EQ(kAsyncReadNew, fresh.GetStatus());

    const std::string path = Path("f");
    WriteTestFile(path, "data");
    char buffer[4] = {};
    AsyncReadCommand command;
    command.m_Path = path.c_str();
    command.m_Buffer = buffer;
    command.m_Size = 4;
    m_Manager->Request(command);
    m_Manager->WaitForCompletion(command);
    ASSERT_EQ(kAsyncReadDone, command.GetStatus());
    m_Manager->WaitForCompletion(command);  // a second wait on a completed command
    EXPECT_EQ(0, memcmp(buffer, "data", 4));

    // A command can be queued again once it has completed.
    command.m_Position = 2;
    command.m_Size = 2;
    m_Manager->Request(command);
    m_Manager->WaitForCompletion(command);
    EXPECT_EQ(kAsyncReadDone, command.GetStatus());
    EXPECT_EQ(0, memcmp(buffer, "ta", 2));
}

TEST_F(AsyncReadManagerTest, BadReadsFailWithoutHarm)
{
    const std::string present = Path("present");
    WriteTestFile(present, "0123456789");
    const std::string tooLong = Path(std::string(kFileEntryPathBufferSize + 10, 'n'));
    struct Case {
        const char* what;
        std::string path;
        uint64_t position, size;
        const char* logged;
    };
    const char* kOpen = "Could not open file";
    const char* kRead = "Could not read";
    const Case kCases[] = {
        {"missing file", Path("missing"), 0, 4, kOpen},
        {"missing folder", Path("no/such/file"), 0, 4, kOpen},
        {"empty path", "", 0, 4, kOpen},
        {"path too long", tooLong, 0, 4, kOpen},
        {"folder", m_Folder.GetPath(), 0, 4, kRead},
        {"read past the end", present, 8, 4, kRead},
        {"position past the end", present, 11, 1, kRead},
        {"position far past the end", present, uint64_t(1) << 62, 1, kRead},
        {"size past the end", present, 0, uint64_t(1) << 40, kRead},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const size_t before = LoggedCount();
        const int matching = CountLogged(c.logged);
        // The buffer is large enough for what the file can deliver; the sizes beyond it never arrive.
        std::vector<char> buffer(64);
        EXPECT_EQ(kAsyncReadFailed, Read(c.path, c.position, c.size, buffer.data()));
        EXPECT_EQ(before + 1, LoggedCount());  // one clear message per failed command
        EXPECT_EQ(matching + 1, CountLogged(c.logged));
    }
    EXPECT_EQ(1, CountLogged(("Could not open file " + Path("missing") + " for read").c_str()));
    EXPECT_EQ(1, CountLogged(("Could not read 4 bytes at position 8 of file " + present + " (got 2)").c_str()));

    // Every failed attempt logs again; nothing is retried behind the caller's back.
    std::vector<char> buffer(4);
    EXPECT_EQ(kAsyncReadFailed, Read(Path("missing"), 0, 4, buffer.data()));
    EXPECT_EQ(2, CountLogged(("Could not open file " + Path("missing") + " for read").c_str()));

    // A kind the reader does not know fails; the manager goes on serving good reads.
    AsyncReadCommand odd;
    odd.m_Path = present.c_str();
    odd.m_Kind = 7;
    m_Manager->Request(odd);
    m_Manager->WaitForCompletion(odd);
    EXPECT_EQ(kAsyncReadFailed, odd.GetStatus());
    EXPECT_EQ("789", ReadText(present, 7, 3));
}

TEST_F(AsyncReadManagerTest, ClosingCachedFilesDropsTheirHandles)
{
    const std::string a = Path("a"), b = Path("b");
    WriteTestFile(a, "aaaa");
    WriteTestFile(b, "bbbb");
    m_Manager->CloseCachedFile(a.c_str());  // not cached: completes at once
    m_Manager->CloseCachedFile(nullptr);
    EXPECT_EQ(0, m_Counting->Closes(a));

    EXPECT_EQ("aa", ReadText(a, 0, 2));
    EXPECT_EQ("bb", ReadText(b, 0, 2));
    m_Manager->CloseCachedFile((a + "/").c_str());  // only the exact path matches
    EXPECT_EQ(1, m_Counting->OpenNow(a));
    m_Manager->CloseCachedFile(a.c_str());
    EXPECT_EQ(0, m_Counting->OpenNow(a));
    EXPECT_EQ(1, m_Counting->OpenNow(b));

    // The file can now be replaced; the next read opens the new one.
    WriteTestFile(a, "AAAA");
    EXPECT_EQ("AA", ReadText(a, 0, 2));
    EXPECT_EQ(2, m_Counting->Opens(a));

    AsyncReadCommand closeAll;
    closeAll.m_Kind = kAsyncReadCloseAllFiles;
    m_Manager->Request(closeAll);
    m_Manager->WaitForCompletion(closeAll);
    EXPECT_EQ(kAsyncReadDone, closeAll.GetStatus());
    EXPECT_EQ(0, m_Counting->OpenNow(a));
    EXPECT_EQ(0, m_Counting->OpenNow(b));
}

// Positions and sizes are 64-bit down to the file read: a read near and beyond 4 GiB of a sparse file.
TEST_F(AsyncReadManagerTest, ReadsAtPositionsBeyondFourGigabytes)
{
    const std::string path = Path("sparse");
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const uint64_t kAcross = (uint64_t(1) << 32) - 4;  // crosses the 32-bit boundary
    const uint64_t kFar = uint64_t(5) << 30;
    uint64_t across = kAcross, far = kFar;
    if (ftruncate(fd, off_t(kFar + 64)) != 0) {
        // A file system without room for that: stay beyond 2^31, where a signed 32-bit position breaks.
        across = (uint64_t(1) << 31) - 4;
        far = (uint64_t(1) << 31) + 4096;
        ASSERT_EQ(0, ftruncate(fd, off_t(far + 64)));
    }
    ASSERT_EQ(8, pwrite(fd, "ACROSS!!", 8, off_t(across)));
    ASSERT_EQ(8, pwrite(fd, "FARAWAY!", 8, off_t(far)));
    close(fd);

    EXPECT_EQ("ACROSS!!", ReadText(path, across, 8));
    EXPECT_EQ("FARAWAY!", ReadText(path, far, 8));
    EXPECT_EQ(std::string(8, '\0'), ReadText(path, far - 8, 8));
    EXPECT_EQ("<failed>", ReadText(path, far + 60, 8));  // 4 bytes short of the end of the file
    EXPECT_EQ(1, m_Counting->Opens(path));
}

TEST_F(AsyncReadManagerTest, ReaderThreadIsNamed)
{
    // The thread names itself when it starts: a completed read shows it has.
    const std::string path = Path("f");
    WriteTestFile(path, "f");
    ASSERT_EQ("f", ReadText(path, 0, 1));
    bool found = false;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* task = readdir(tasks)) {
            const std::string comm = ReadTestFile(std::string("/proc/self/task/") + task->d_name + "/comm");
            found = found || comm == "AsyncReadManage\n";  // the system keeps 15 characters
        }
        closedir(tasks);
    }
    EXPECT_TRUE(found);
}

// Many callers at once, over more files than the cache holds, each checking its own bytes; some wait,
// some poll and destroy their command the moment it is done, one keeps closing a file.
TEST_F(AsyncReadManagerTest, ConcurrentCallersEachGetTheirOwnData)
{
    constexpr int kFiles = 8, kThreads = 4, kReadsPerThread = 150;
    std::vector<std::string> paths;
    for (int f = 0; f < kFiles; ++f) {
        std::string contents(256, '\0');
        for (int i = 0; i < 256; ++i)
            contents[i] = char((f * 31 + i) & 0xFF);
        paths.push_back(Path("file" + std::to_string(f)));
        WriteTestFile(paths.back(), contents);
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < kReadsPerThread; ++r) {
                const int f = (t + r) % kFiles;
                const int position = (r * 7) % 200;
                unsigned char buffer[32];
                auto command = std::make_unique<AsyncReadCommand>();
                command->m_Path = paths[f].c_str();
                command->m_Buffer = buffer;
                command->m_Size = sizeof buffer;
                command->m_Position = uint64_t(position);
                m_Manager->Request(*command);
                if (t % 2 == 0) {
                    m_Manager->WaitForCompletion(*command);
                } else {
                    while (command->IsPending())
                        std::this_thread::yield();
                }
                const int32_t status = command->GetStatus();
                command.reset();
                if (status != kAsyncReadDone) {
                    ++wrong;
                    continue;
                }
                for (int i = 0; i < int(sizeof buffer); ++i)
                    if (buffer[i] != ((f * 31 + position + i) & 0xFF))
                        ++wrong;
            }
        });
    }
    std::thread closer([&] {
        for (int i = 0; i < 50; ++i)
            m_Manager->CloseCachedFile(paths[i % kFiles].c_str());
    });
    for (std::thread& thread : threads)
        thread.join();
    closer.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(0u, LoggedCount());
    for (const std::string& path : paths)
        EXPECT_LE(m_Counting->OpenNow(path), 1);
}

// Destroying the manager with commands still queued must not leave them pending: whoever waited for them
// would sleep forever.
TEST_F(AsyncReadManagerTest, DestroyFailsCommandsStillQueued)
{
    const std::string gate = Path("gate"), path = Path("f");
    WriteTestFile(gate, "g");
    WriteTestFile(path, "ffff");
    m_Counting->SetGate(gate);
    char gateByte = 0;
    AsyncReadCommand held;
    held.m_Path = gate.c_str();
    held.m_Buffer = &gateByte;
    held.m_Size = 1;
    m_Manager->Request(held);
    m_Counting->WaitUntilGateEntered();  // the reader thread is busy with its batch

    constexpr int kCommands = 20;
    std::vector<std::unique_ptr<AsyncReadCommand>> queued;
    std::vector<std::vector<char>> buffers(kCommands, std::vector<char>(4));
    for (int i = 0; i < kCommands; ++i) {
        queued.push_back(std::make_unique<AsyncReadCommand>());
        queued.back()->m_Path = path.c_str();
        queued.back()->m_Buffer = buffers[i].data();
        queued.back()->m_Size = 4;
        m_Manager->Request(*queued.back());
    }
    std::thread destroyer([] { AsyncReadManager::Destroy(); });
    // The global is cleared only once the thread has been asked to quit.
    while (GetAsyncReadManager() != nullptr)
        std::this_thread::yield();
    m_Counting->OpenGate();
    destroyer.join();

    EXPECT_EQ(kAsyncReadDone, held.GetStatus());  // the batch in hand is finished
    EXPECT_EQ('g', gateByte);
    for (const auto& command : queued)
        EXPECT_EQ(kAsyncReadFailed, command->GetStatus());
    EXPECT_EQ(0, m_Counting->Opens(path));
    EXPECT_EQ(0, m_Counting->OpenNow(gate));
}

}  // namespace
