/*
 * Runs queued file commands on one background thread. Request appends a command under the mutex
 * and signals the manager's semaphore; Run takes the whole queue as a batch and passes each
 * command to Execute, which reads through a small cache of open files and ends in Complete.
 * Complete publishes the status and wakes the caller if it sleeps in WaitForCompletion. The mutex
 * guards the queue, the waiting flags and the waiter count, while the cache needs no lock because
 * it belongs to the reader thread until that thread has exited.
 */
#include "Runtime/Foundation/AsyncReadManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <sched.h>

namespace {
std::atomic<AsyncReadManager*> gAsyncReadManager{nullptr};
constexpr size_t kReservedCommands = 16;
}  // namespace

// ---- AsyncReadCommand ----

AsyncReadCommand::AsyncReadCommand()
    : m_Buffer(nullptr), m_Size(0), m_Position(0), m_Kind(kAsyncReadFile), m_Status(kAsyncReadNew), m_Waiting(false)
{
}

AsyncReadCommand::~AsyncReadCommand() = default;

// ---- AsyncReadManager: life ----

AsyncReadManager::AsyncReadManager() : m_Pending(kMemDynamicArray), m_UseCounter(0), m_WaiterCount(0)
{
    m_Pending.reserve(kReservedCommands);
}

AsyncReadManager::~AsyncReadManager()
{
    for (CachedFile& entry : m_Cache)
        CloseEntry(entry);
}

bool AsyncReadManager::Create()
{
    if (gAsyncReadManager.load(std::memory_order_acquire) != nullptr)
        return true;
    AsyncReadManager* manager = new AsyncReadManager();
    manager->m_Thread.SetName("AsyncReadManager");
    if (!manager->m_Thread.Run(&AsyncReadManager::ThreadEntry, manager)) {
        // Without its thread nothing would ever complete a command: better no manager at all.
        VEXIL_ERROR("AsyncReadManager could not start its thread; asynchronous reads are unavailable");
        delete manager;
        return false;
    }
    // Published last, so whoever loads the pointer finds a manager whose thread is already
    // started. The thread itself gets the manager as its argument and does not need the global.
    gAsyncReadManager.store(manager, std::memory_order_release);
    return true;
}

void AsyncReadManager::Destroy()
{
    AsyncReadManager* manager = gAsyncReadManager.load(std::memory_order_acquire);
    if (manager == nullptr)
        return;
    // The quit flag must be set before the semaphore is signalled: an idle reader wakes, handles
    // what is queued, then sees the flag and leaves. Without the signal it would sleep on and
    // WaitForExit would not return.
    manager->m_Thread.SignalQuit();
    gAsyncReadManager.store(nullptr, std::memory_order_release);
    manager->m_Semaphore.Signal();
    manager->m_Thread.WaitForExit();
    // Commands queued after the thread's last batch would otherwise leave their waiters asleep forever.
    // The thread is gone, and Complete still signals whoever waits.
    {
        AutoLock lock(manager->m_Mutex);
        for (AsyncReadCommand* command : manager->m_Pending)
            manager->Complete(*command, kAsyncReadFailed);
        manager->m_Pending.clear();
    }
    // A woken caller still takes the mutex once on its way out.
    for (;;) {
        {
            AutoLock lock(manager->m_Mutex);
            // Waiters lower the count while holding the mutex, so seeing zero under it means the
            // last one is finished with the manager.
            if (manager->m_WaiterCount == 0)
                break;
        }
        sched_yield();
    }
    delete manager;
}

AsyncReadManager* GetAsyncReadManager() { return gAsyncReadManager.load(std::memory_order_acquire); }

void DestroyAsyncReadManager() { AsyncReadManager::Destroy(); }

// ---- AsyncReadManager: callers ----

void AsyncReadManager::Request(AsyncReadCommand& command)
{
    {
        AutoLock lock(m_Mutex);
        // Set before the mutex is released. Once the reader can take the command, a late store
        // could overwrite its final status and leave it looking pending for good.
        command.m_Status.store(kAsyncReadPending, std::memory_order_release);
        if (!m_Pending.push_back(&command)) {
            VEXIL_ERROR("AsyncReadManager: out of memory queueing a read command");
            command.m_Status.store(kAsyncReadFailed, std::memory_order_release);
            return;
        }
    }
    // The command is not touched after the unlock, because by now it may be complete and destroyed
    // by a polling owner.
    m_Semaphore.Signal();
}

void AsyncReadManager::WaitForCompletion(AsyncReadCommand& command)
{
    if (command.GetStatus() != kAsyncReadPending)
        return;
    {
        AutoLock lock(m_Mutex);
        // Checked again under the mutex: if Complete ran since the first check, it saw no waiter
        // and sent no signal, and sleeping now would never end.
        if (command.GetStatus() != kAsyncReadPending)
            return;
        command.m_Waiting = true;
        ++m_WaiterCount;
    }
    command.m_Semaphore.WaitForSignal();
    // Taking the mutex again also waits until the reader thread has let go of the command, so the caller may
    // destroy it as soon as this returns.
    AutoLock lock(m_Mutex);
    command.m_Waiting = false;
    --m_WaiterCount;
}

// The command can live on the stack because the wait outlasts its use. It takes its turn in the
// queue, so reads requested earlier finish first. Calling this on the reader thread would make
// that thread wait for itself.
void AsyncReadManager::CloseCachedFile(const char* path)
{
    AsyncReadCommand command;
    command.m_Path = path != nullptr ? path : "";
    command.m_Kind = kAsyncReadCloseFile;
    Request(command);
    WaitForCompletion(command);
}

// ---- AsyncReadManager: the reader thread ----

void* AsyncReadManager::ThreadEntry(void* manager)
{
    static_cast<AsyncReadManager*>(manager)->Run();
    return nullptr;
}

void AsyncReadManager::Run()
{
    dynamic_array<AsyncReadCommand*> batch(kMemFile);
    batch.reserve(kReservedCommands);
    while (!m_Thread.IsQuitSignaled()) {
        // There is one signal per command but a pass takes the whole queue. After three quick
        // requests the first pass may take all three, and the next two passes then find nothing to
        // do.
        m_Semaphore.WaitForSignal();
        {
            AutoLock lock(m_Mutex);
            if (!batch.assign(m_Pending.begin(), m_Pending.end())) {
                VEXIL_ERROR("AsyncReadManager: out of memory taking the queued commands");
                for (AsyncReadCommand* command : m_Pending)
                    Complete(*command, kAsyncReadFailed);  // the mutex is recursive
            }
            m_Pending.clear();
        }
        // The file access runs without the mutex, so callers can queue while a batch is read.
        for (AsyncReadCommand* command : batch)
            Execute(*command);
        // These pointers may already dangle, since an owner may destroy its command once it
        // completes.
        batch.clear();
    }
}

// Each path calls Complete exactly once and then returns without touching the command, which its
// owner may already have destroyed.
void AsyncReadManager::Execute(AsyncReadCommand& command)
{
    switch (command.m_Kind) {
    case kAsyncReadCloseAllFiles:
        for (CachedFile& entry : m_Cache)
            CloseEntry(entry);
        Complete(command, kAsyncReadDone);
        return;
    case kAsyncReadCloseFile:
        for (CachedFile& entry : m_Cache) {
            // Free entries have an empty path; skipping them keeps a request with an empty path
            // from matching them.
            if (!entry.path.empty() && entry.path == command.m_Path)
                CloseEntry(entry);
        }
        Complete(command, kAsyncReadDone);
        return;
    case kAsyncReadFile: {
        File* file = OpenCachedFile(command.m_Path);
        if (file == nullptr) {
            Complete(command, kAsyncReadFailed);
            return;
        }
        const uint64_t count = file->Read(command.m_Position, command.m_Buffer, command.m_Size);
        // A short read is a failure: 4 bytes asked at position 8 of a 10-byte file deliver 2. The
        // message is built before Complete because it uses the command's fields.
        if (count != command.m_Size) {
            VEXIL_ERROR(FormatString("Could not read %llu bytes at position %llu of file %s (got %llu)",
                                     (unsigned long long)command.m_Size, (unsigned long long)command.m_Position,
                                     command.m_Path.c_str(), (unsigned long long)count)
                            .c_str());
            Complete(command, kAsyncReadFailed);
            return;
        }
        Complete(command, kAsyncReadDone);
        return;
    }
    default:
        Complete(command, kAsyncReadFailed);
        return;
    }
}

void AsyncReadManager::Complete(AsyncReadCommand& command, int32_t status)
{
    AutoLock lock(m_Mutex);
    // Read the flag before publishing the status: a caller that polls may destroy the command at once.
    const bool waiting = command.m_Waiting;
    // The release store pairs with the acquire load in GetStatus, so an owner that sees the final
    // status also sees the bytes in its buffer.
    command.m_Status.store(status, std::memory_order_release);
    if (waiting)
        command.m_Semaphore.Signal();
}

File* AsyncReadManager::OpenCachedFile(const LabeledString& path)
{
    // Raised before use, so stamps in use start at 1 and a free entry's 0 is lower than all of
    // them.
    ++m_UseCounter;
    for (CachedFile& entry : m_Cache) {
        if (!entry.path.empty() && entry.path == path) {
            entry.stamp = m_UseCounter;
            return &entry.file;
        }
    }
    // The lowest stamp wins, so free entries go first without a special case: stamps 7, 3, 0, 5, 6
    // pick the third entry, and 7, 3, 9, 5, 6 the second.
    CachedFile* oldest = &m_Cache[0];
    for (CachedFile& entry : m_Cache) {
        if (entry.stamp < oldest->stamp)
            oldest = &entry;
    }
    // The old file is closed before the new one is tried, so a failed open still costs the cache
    // that file but leaves the entry free.
    CloseEntry(*oldest);
    VEXIL_FAIL_IF_V(path.empty() || !oldest->file.Open(path.c_str(), kFileModeRead), nullptr,
                    FormatString("Could not open file %s for read", path.c_str()).c_str());
    // Recorded only after a successful open, so a later lookup cannot find a file that failed to
    // open.
    oldest->path = path;
    oldest->stamp = m_UseCounter;
    return &oldest->file;
}

void AsyncReadManager::CloseEntry(CachedFile& entry)
{
    entry.file.Close();
    entry.path.clear();
    entry.stamp = 0;
}
