#pragma once
// Moves file reading off the calling thread: callers fill an AsyncReadCommand, queue it and wait for it
// when they need the data. One background thread ("AsyncReadManager") runs the commands in arrival order
// and keeps the five most recently used files open between commands.
// A read fails (status 2, logged) when its file cannot be opened or delivers fewer bytes than asked for.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/FileAccessor.h"
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/Semaphore.h"
#include "Runtime/Foundation/Thread.h"

#include <atomic>
#include <cstdint>

enum : int32_t {
    kAsyncReadDone = 0,
    kAsyncReadPending = 1,  // queued or being read
    kAsyncReadFailed = 2,
    kAsyncReadNew = 3,
};

// What a command asks of the reader thread.
enum : int32_t {
    kAsyncReadFile = 0,
    kAsyncReadCloseFile = 1,  // closes the cached file of m_Path
    kAsyncReadCloseAllFiles = 2,
};

// One request; owned by the caller, which keeps it alive (and leaves its fields alone) until it completes.
class AsyncReadCommand {
public:
    AsyncReadCommand();
    ~AsyncReadCommand();
    AsyncReadCommand(const AsyncReadCommand&) = delete;
    AsyncReadCommand& operator=(const AsyncReadCommand&) = delete;

    LabeledString m_Path;
    void* m_Buffer;
    // 64-bit all the way down to the file read, so that files past 2 GiB can be read anywhere.
    uint64_t m_Size;
    uint64_t m_Position;
    int32_t m_Kind;

    // Safe to poll from the owning thread; once it is no longer pending the buffer holds the data.
    int32_t GetStatus() const { return m_Status.load(std::memory_order_acquire); }
    bool IsPending() const { return GetStatus() == kAsyncReadPending; }

private:
    friend class AsyncReadManager;

    // Written under the manager's mutex; atomic so that owners may poll it without the lock.
    std::atomic<int32_t> m_Status;
    bool m_Waiting;  // under the manager's mutex
    Semaphore m_Semaphore;
};

class AsyncReadManager {
public:
    // Builds the process's one manager and starts its thread; false (logged) when the thread cannot run,
    // and then there is no manager. Does nothing when one exists.
    static bool Create();
    // Stops the thread, closes the cached files and frees the manager. Commands still queued fail (status
    // 2) so that nobody waits for them forever.
    static void Destroy();

    // Queues the command (status 1) and wakes the reader thread.
    void Request(AsyncReadCommand& command);
    // Returns at once unless the command is pending; else sleeps until the reader thread completes it.
    void WaitForCompletion(AsyncReadCommand& command);
    // Drops the cached handle to the path (before the file is written, moved or deleted) and waits for it.
    void CloseCachedFile(const char* path);

    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;

private:
    static constexpr int kCachedFileCount = 5;

    struct CachedFile {
        File file;
        LabeledString path;  // empty: the entry is free
        uint64_t stamp = 0;  // last use; 64-bit so that it never wraps
    };

    AsyncReadManager();
    ~AsyncReadManager();

    static void* ThreadEntry(void* manager);
    void Run();
    void Execute(AsyncReadCommand& command);
    void Complete(AsyncReadCommand& command, int32_t status);
    File* OpenCachedFile(const LabeledString& path);
    void CloseEntry(CachedFile& entry);

    dynamic_array<AsyncReadCommand*> m_Pending;
    Mutex m_Mutex;
    Thread m_Thread;
    Semaphore m_Semaphore;  // one signal per queued command and one at shutdown
    // Only the reader thread touches the cache.
    CachedFile m_Cache[kCachedFileCount];
    uint64_t m_UseCounter;
    int m_WaiterCount;  // callers inside WaitForCompletion, under the mutex; Destroy lets them leave first
};

// The manager; null before AsyncReadManager::Create and after AsyncReadManager::Destroy.
AsyncReadManager* GetAsyncReadManager();
// Destroys the manager when it exists.
void DestroyAsyncReadManager();
