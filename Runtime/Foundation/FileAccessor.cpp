/*
 * Passes opens, reads, writes and closes to the accessor handler bound to a FileEntry.
 * FileAccessor keeps its own copy of the entry, which holds the handler's open-file pointer, and a
 * flag that tells Close whether there is work to do. File sits on top: Open allocates a fresh
 * entry and accessor, retries when asked, and later reads and writes move its position by the byte
 * counts the accessor reports. Until an Open succeeds, File reads return 0 and its writes return
 * false.
 */
#include "Runtime/Foundation/FileAccessor.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Thread.h"

#include <atomic>
#include <string>

namespace {

// kFileOpenRetry: 5 attempts, 0.2 seconds apart.
constexpr int kFileOpenRetryAttempts = 5;
constexpr double kFileOpenRetrySeconds = 0.2;

std::atomic<FileOpenRetryWait> s_FileOpenRetryWait{&SleepSeconds};

}  // namespace

void SetFileOpenRetryWait(FileOpenRetryWait wait)
{
    s_FileOpenRetryWait.store(wait != nullptr ? wait : &SleepSeconds, std::memory_order_release);
}

// ---- FileAccessor ----

FileAccessor::FileAccessor() : m_IsOpen(false) {}

FileAccessor::~FileAccessor()
{
    if (m_IsOpen)
        Close();
}

bool FileAccessor::Open(const FileEntry& entry, int32_t mode, int32_t flags)
{
    // Reopening must not leak the file still held.
    if (m_IsOpen)
        Close();
    // Close has to come before this assignment, which clears the entry's open-file pointer and
    // would leave the handler no file to close.
    m_Entry = entry;
    m_IsOpen = true;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Open(m_Entry, mode, flags);
}

bool FileAccessor::Open(const char* path, int32_t mode, int32_t flags)
{
    if (m_IsOpen)
        Close();
    m_Entry.Set(path);
    m_IsOpen = true;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Open(m_Entry, mode, flags);
}

bool FileAccessor::Read(uint64_t size, void* buffer, uint64_t* count)
{
    // An unbound entry has no handler: the call fails and leaves count as it was, which is why
    // File sets its count to 0 beforehand.
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Read(m_Entry, size, buffer, count);
}

bool FileAccessor::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* count)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->ReadAt(m_Entry, position, size, buffer, count);
}

bool FileAccessor::Write(uint64_t size, const void* data, uint64_t* count)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Write(m_Entry, size, data, count);
}

bool FileAccessor::WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* count)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->WriteAt(m_Entry, position, size, data, count);
}

bool FileAccessor::Seek(int64_t offset, int32_t origin)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Seek(m_Entry, offset, origin);
}

uint64_t FileAccessor::Size()
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr ? handler->Size(m_Entry) : 0;
}

bool FileAccessor::Close()
{
    if (!m_IsOpen)
        return true;
    // Cleared before the handler is asked, so a close that fails is not tried again by the
    // destructor or the next Open.
    m_IsOpen = false;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Close(m_Entry);
}

// ---- File ----

File::File() : m_Entry(nullptr), m_Accessor(nullptr), m_Position(0) {}

File::~File() { Close(); }

bool File::Open(const char* path, int32_t mode, int32_t flags)
{
    FileEntry entry(path);
    return Open(entry, mode, flags);
}

bool File::Open(const FileEntry& entry, int32_t mode, int32_t flags)
{
    Close();
    m_Position = 0;
    m_Entry = VexilNew<FileEntry>(kMemResource, entry);
    m_Accessor = VexilNew<FileAccessor>(kMemResource);
    if (m_Entry == nullptr || m_Accessor == nullptr) {
        Release();
        return false;
    }
    // With the flag set, attempts 0 to 4 run with a wait before each but the first, 4 x 0.2 = 0.8
    // seconds in all. A failed attempt leaves the accessor marked open, so the next one closes it
    // first.
    const int attempts = (flags & kFileOpenRetry) ? kFileOpenRetryAttempts : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0)
            s_FileOpenRetryWait.load(std::memory_order_acquire)(kFileOpenRetrySeconds);
        if (m_Accessor->Open(*m_Entry, mode, flags))
            return true;
    }
    // Nothing was opened, so there is no failed close to report (the memory file system answers a
    // close without an open file with false).
    Release();
    return false;
}

uint64_t File::Read(uint64_t position, void* buffer, uint64_t size)
{
    if (!IsOpen())
        return 0;
    uint64_t count = 0;
    // A failed read counts as zero bytes even if the handler stored a partial count. Asking for 50
    // bytes at 100 and getting 20 leaves the position at 120, where the next Write goes.
    if (!m_Accessor->ReadAt(position, size, buffer, &count))
        count = 0;
    m_Position = position + count;
    return count;
}

bool File::Write(const void* data, uint64_t size) { return WriteAt(m_Position, data, size); }

bool File::WriteAt(uint64_t position, const void* data, uint64_t size)
{
    if (!IsOpen())
        return false;
    uint64_t count = 0;
    const bool ok = m_Accessor->WriteAt(position, size, data, &count);
    // Unlike in Read, a failed write keeps its partial count: 5 of 8 bytes written at 10 move the
    // position to 15 and return false.
    m_Position = position + count;
    return ok && count == size;
}

bool File::Close()
{
    if (m_Entry == nullptr && m_Accessor == nullptr)
        return true;
    bool closed = true;
    if (m_Accessor != nullptr) {
        // Closed here because Release discards the result; the close in Release then finds the
        // flag cleared and does nothing.
        closed = m_Accessor->Close();
        if (!closed)
            VEXIL_ERROR(("Closing file " + std::string(m_Entry != nullptr ? m_Entry->GetPath() : "")).c_str());
    }
    Release();
    return closed;
}

// Leaves m_Position alone, so GetPosition still gives the last position until the next Open resets
// it to 0.
void File::Release()
{
    if (m_Accessor != nullptr)
        m_Accessor->Close();
    VexilDelete(m_Accessor, kMemResource);
    VexilDelete(m_Entry, kMemResource);
    m_Accessor = nullptr;
    m_Entry = nullptr;
}
