// The downloading web archive: block hand-over between the feeding thread and the decompression thread, the
// registry the player loop updates, and the process-wide pool of spare blocks.
//
// Locks, always taken in this order: the registry mutex (links, reference counts, file-stream creation and
// replacement, UpdateAll), then the persistent manager's, then a file stream's files mutex. The block-list mutex
// guards the list only and is never held while copying or processing. No thread is joined while the registry
// mutex is held: the decompression thread takes it to create its file stream.
#include "Runtime/Persistence/WebStream.h"

#include "Runtime/Foundation/AssetBundleFileSystem.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/WebStreamHooks.h"
#include "Runtime/Persistence/AssetBundle.h"
#include "Runtime/Persistence/DownloadCache.h"
#include "Runtime/Persistence/PersistentManager.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

// A node of the block queue. previous leads to the newer neighbour and next to the older one, so
// the front is where data is added and the back is where the decompression thread takes it. The
// bytes are a separate allocation, which lets the record be deleted while the buffer goes back to
// the pool.
struct WebStream::Block {
    Block* previous;
    Block* next;
    UInt64 used;
    UInt8* data;
};

namespace {

// Upper bound on one wait. Flags are set and m_Wake is notified without holding m_WakeMutex, so a
// notification can fall between a waiter's check and its wait; the waiter then looks again after
// 50 ms instead of sleeping on.
constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr size_t kMaximumSpareBlocks = 4;

// Made on first use and never freed: streams are released from wherever their last holder lets go.
Mutex& RegistryMutex()
{
    // UpdateAll holds this mutex while a stream unlinks itself, and Unlink locks it again, so the
    // code relies on Mutex letting its owner lock it a second time.
    static Mutex* mutex = new Mutex();
    return *mutex;
}

// Shared by all streams. Spare buffers belong to no stream and do not count in any
// m_BlocksInFlight.
struct BlockPool {
    Mutex mutex;
    std::vector<UInt8*> spares;
};

BlockPool& Pool()
{
    static BlockPool* pool = new BlockPool();
    return *pool;
}

void CleanupRegistryHook(void*) { WebStream::ShutdownAll(); }

void CleanupPoolHook(void*)
{
    BlockPool& pool = Pool();
    AutoLock lock(pool.mutex);
    for (UInt8* block : pool.spares)
        FreeWithLabel(block, kMemFile);
    pool.spares.clear();
}

// The initializer runs for its side effect; the second hook is registered only if the first
// registration succeeded.
const bool s_HooksRegistered = RegisterInitCleanupHook(nullptr, nullptr, CleanupRegistryHook, 0) &&
                               RegisterInitCleanupHook(nullptr, nullptr, CleanupPoolHook, 0);

}  // namespace

// The circular list of live streams (first is its entry point); guarded by the registry mutex.
struct WebStreamRegistry {
    static WebStream* s_First;

    // Adds the stream at the end of the ring, just before s_First. A lone stream links to itself,
    // so m_Next is non-null for as long as a stream is registered, and IsRegistered relies on
    // that.
    static void Append(WebStream& stream)
    {
        if (s_First == nullptr) {
            stream.m_Previous = stream.m_Next = &stream;
            s_First = &stream;
            return;
        }
        WebStream* last = s_First->m_Previous;
        stream.m_Previous = last;
        stream.m_Next = s_First;
        last->m_Next = &stream;
        s_First->m_Previous = &stream;
    }

    // Harmless on a stream that is already out of the ring: Release, Unlink and ShutdownAll may
    // each remove the same one. Both links are cleared at the end so that a second call stops at
    // the first test.
    static void Remove(WebStream& stream)
    {
        if (stream.m_Next == nullptr)
            return;
        if (stream.m_Next == &stream) {
            s_First = nullptr;
        } else {
            stream.m_Previous->m_Next = stream.m_Next;
            stream.m_Next->m_Previous = stream.m_Previous;
            if (s_First == &stream)
                s_First = stream.m_Next;
        }
        stream.m_Previous = stream.m_Next = nullptr;
    }
};

WebStream* WebStreamRegistry::s_First = nullptr;

WebStream::WebStream(const char* cacheKey, UInt64 hash1, UInt64 hash2, UInt32 expectedCRC)
{
    (void)s_HooksRegistered;
    if (cacheKey != nullptr)
        m_CacheKey = cacheKey;
    m_CacheHash[0] = hash1;
    m_CacheHash[1] = hash2;
    m_ExpectedCRC = expectedCRC;
    m_Thread.SetName("WebStreamDecompression");
    // The key, hashes and CRC are set before the thread starts, because it reads them when it
    // makes the file stream. Registration can come later, since the thread needs the registry
    // mutex but not a place in the ring.
    m_Thread.Run(&WebStream::DecompressionThread, this);
    AutoLock lock(RegistryMutex());
    WebStreamRegistry::Append(*this);
}

WebStream::~WebStream()
{
    // The thread must have exited before anything below: until then it may be using the file
    // stream or taking blocks from the list. The loop then returns the blocks that were never
    // processed, oldest first.
    m_Quit.store(true, std::memory_order_release);
    m_Wake.notify_all();
    m_Thread.WaitForExit();
    if (FileStream* stream = m_FileStream.exchange(nullptr))
        delete stream;
    while (m_BlocksBack != nullptr) {
        Block* record = m_BlocksBack;
        m_BlocksBack = record->previous;
        RecycleBlock(record->data);
        VexilDelete(record, kMemFile);
    }
    m_BlocksFront = nullptr;
    m_BlockCount = 0;
}

void WebStream::Retain()
{
    AutoLock lock(RegistryMutex());
    ++m_ReferenceCount;
}

// The last holder unlinks the stream under the registry mutex. UpdateAll holds the same mutex for
// its whole pass, so it either finishes with the stream before this point or no longer finds it.
void WebStream::Release()
{
    {
        AutoLock lock(RegistryMutex());
        if (m_ReferenceCount > 1) {
            --m_ReferenceCount;
            return;
        }
        m_ReferenceCount = 0;
        WebStreamRegistry::Remove(*this);
    }
    // Destroyed outside the registry mutex: the destructor joins a thread that may be waiting for it.
    delete this;
}

UInt32 WebStream::GetReferenceCount() const
{
    AutoLock lock(RegistryMutex());
    return m_ReferenceCount;
}

bool WebStream::IsRegistered() const
{
    AutoLock lock(RegistryMutex());
    return m_Next != nullptr;
}

size_t WebStream::GetRegisteredCount()
{
    AutoLock lock(RegistryMutex());
    size_t count = 0;
    if (WebStream* first = WebStreamRegistry::s_First) {
        WebStream* stream = first;
        do {
            ++count;
            stream = stream->m_Next;
        } while (stream != first);
    }
    return count;
}

std::string WebStream::GetCacheKey() const
{
    AutoLock lock(RegistryMutex());
    return m_CacheKey;
}

std::string WebStream::GetError() const
{
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    return m_Error;
}

void WebStream::Fail(const std::string& error)
{
    {
        std::lock_guard<std::mutex> lock(m_ErrorMutex);
        m_Error = error;
    }
    // Set after the text is stored, so that whoever sees the failure flag finds the message in
    // GetError.
    m_Failed.store(true, std::memory_order_release);
}

// A failed stream counts as done, so callers must check for failure as well. With an expected CRC,
// levels being ready is not enough: the checksum is compared when the file stream finishes, and a
// mismatch must be able to surface first.
bool WebStream::IsDone() const
{
    if (IsFailed())
        return true;
    if (m_ExpectedCRC != 0 && !IsFinished())
        return false;
    return IsReadyForStreaming();
}

// Copies the data into fixed-size blocks for the decompression thread, waiting when too many
// blocks are in use. Calls must come one at a time and in archive order: a partly filled block is
// out of the list while it is topped up, and a second caller would break the byte order.
void WebStream::FeedData(const UInt8* data, size_t length, bool allDataReceived)
{
    bool nothingFed;
    {
        AutoLock lock(m_BlockListMutex);
        // The in-flight count covers a block that the thread has already unlinked but is still
        // processing, which m_BlockCount no longer shows.
        nothingFed = m_BlockCount == 0 && m_BlocksInFlight.load() == 0 && !IsHeaderSkipped();
    }
    if (allDataReceived && length != 0 && nothingFed) {
        // The whole archive at once: a raw one is processed here and is finished when this returns.
        WebArchiveHeader header;
        if (WebArchiveHeader::Parse(header, data, data + length) == WebArchiveHeader::kParsed && !header.compressed) {
            // The thread has nothing to do but would finish the stream too: it is stopped first.
            m_Quit.store(true, std::memory_order_release);
            m_Wake.notify_all();
            m_Thread.WaitForExit();
            m_Quit.store(false, std::memory_order_release);
            // Set only after the thread has exited. Had it been set earlier, the thread could have
            // seen an empty list with all data received, and CheckLength would have failed the
            // stream for having no header.
            m_AllDataReceived.store(true, std::memory_order_release);
            if (ProcessBlock(data, length) && CheckLength())
                FinishStream();
            return;
        }
    }
    while (length > 0) {
        Block* record = nullptr;
        {
            AutoLock lock(m_BlockListMutex);
            // The newest block is topped up before another is taken, because the thread leaves
            // partly filled blocks alone until the end. It is unlinked first so that the copy can
            // run without the list mutex.
            if (m_BlocksFront != nullptr && m_BlocksFront->used < kBlockSize) {
                record = m_BlocksFront;
                UnlinkBlock(record);
            }
        }
        if (record == nullptr) {
            UInt8* block = AcquireBlock();
            if (block == nullptr)
                break;  // failed: the rest is of no use
            record = VexilNew<Block>(kMemFile);
            record->data = block;
            record->used = 0;
        }
        const size_t count = std::min<size_t>(size_t(kBlockSize - record->used), length);
        std::memcpy(record->data + record->used, data, count);
        record->used += count;
        data += count;
        length -= count;
        {
            AutoLock lock(m_BlockListMutex);
            record->previous = nullptr;
            record->next = m_BlocksFront;
            if (m_BlocksFront != nullptr)
                m_BlocksFront->previous = record;
            else
                m_BlocksBack = record;
            // Back at the front, the block keeps its place in the order: the thread removes from
            // the back, and nothing newer was added meanwhile.
            m_BlocksFront = record;
            ++m_BlockCount;
        }
        m_Wake.notify_all();
    }
    if (allDataReceived) {
        // Set after the last block is linked. The thread takes this flag together with an empty
        // list as the end of the archive.
        m_AllDataReceived.store(true, std::memory_order_release);
        m_Wake.notify_all();
    }
}

// The caller holds m_BlockListMutex. A missing neighbour means the record was at that end, so the
// front or back pointer is changed in place of the neighbour's link.
void WebStream::UnlinkBlock(Block* record)
{
    (record->previous != nullptr ? record->previous->next : m_BlocksFront) = record->next;
    (record->next != nullptr ? record->next->previous : m_BlocksBack) = record->previous;
    record->previous = record->next = nullptr;
    --m_BlockCount;
}

void WebStream::WaitForWork(std::unique_lock<std::mutex>& lock) { m_Wake.wait_for(lock, kPollInterval); }

// Reserves a place by raising the count first and gives it back before each wait. A request that
// would bring the count up to kMaximumBlocksInFlight waits, so one block fewer than that is out at
// a time. FeedData gets here only when the list is empty or its front block is full, so the thread
// can go on draining while this waits. Returns null on failure, on quit or when allocation fails,
// with the reservation undone.
UInt8* WebStream::AcquireBlock()
{
    UInt32 inFlight = m_BlocksInFlight.fetch_add(1) + 1;
    while (inFlight >= kMaximumBlocksInFlight) {
        m_BlocksInFlight.fetch_sub(1);
        if (IsFailed() || m_Quit.load(std::memory_order_acquire))
            return nullptr;
        {
            std::unique_lock<std::mutex> lock(m_WakeMutex);
            WaitForWork(lock);
        }
        inFlight = m_BlocksInFlight.fetch_add(1) + 1;
    }
    BlockPool& pool = Pool();
    {
        AutoLock lock(pool.mutex);
        if (!pool.spares.empty()) {
            UInt8* block = pool.spares.back();
            pool.spares.pop_back();
            return block;
        }
    }
    UInt8* block = static_cast<UInt8*>(MallocWithLabel(kBlockSize, 16, kMemFile));
    if (block == nullptr)
        m_BlocksInFlight.fetch_sub(1);
    return block;
}

void WebStream::RecycleBlock(UInt8* block)
{
    // Lowered before the wake-up below, so that a feeder waiting in AcquireBlock finds the place
    // free when it tries again.
    m_BlocksInFlight.fetch_sub(1);
    {
        BlockPool& pool = Pool();
        AutoLock lock(pool.mutex);
        if (pool.spares.size() < kMaximumSpareBlocks)
            pool.spares.push_back(block);
        else
            FreeWithLabel(block, kMemFile);
    }
    m_Wake.notify_all();
}

void* WebStream::DecompressionThread(void* self)
{
    static_cast<WebStream*>(self)->RunDecompression();
    return nullptr;
}

void WebStream::RunDecompression()
{
    while (!m_Quit.load(std::memory_order_acquire)) {
        // Must be read before the list. In the other order, the last block and the flag could both
        // arrive between an empty look at the list and the read, and the thread would finish
        // without processing that block.
        const bool allReceived = m_AllDataReceived.load(std::memory_order_acquire);
        Block* record = nullptr;
        bool wait = false;
        bool empty = false;
        {
            AutoLock lock(m_BlockListMutex);
            if (m_BlocksBack == nullptr) {
                wait = true;
                empty = true;
            } else if (!allReceived && m_BlocksBack->used < kBlockSize) {
                // Only full blocks are processed until the last byte has arrived.
                wait = true;
            } else {
                record = m_BlocksBack;
                UnlinkBlock(record);
            }
        }
        if (wait) {
            if (allReceived && empty) {
                if (CheckLength())
                    FinishStream();
                return;
            }
            std::unique_lock<std::mutex> lock(m_WakeMutex);
            if (!m_Quit.load(std::memory_order_acquire))
                WaitForWork(lock);
            continue;
        }
        UInt8* block = record->data;
        const UInt64 used = record->used;
        VexilDelete(record, kMemFile);
        const bool processed = ProcessBlock(block, used);
        // Recycled on failure too, which also wakes a feeder waiting for a block; it then sees the
        // failure and gives up.
        RecycleBlock(block);
        if (!processed)
            return;
    }
    // Reached only when m_Quit ended the loop, so the archive is incomplete and its files are
    // abandoned, not finished.
    if (FileStream* stream = GetFileStream())
        stream->Abort();
}

bool WebStream::SkipHeader(const UInt8*& data, UInt64& length)
{
    // A header that needs more data is an error here as well, so the whole header must lie within
    // the first block. On success data and length are moved past it for the caller.
    if (WebArchiveHeader::Parse(m_Header, data, data + length) != WebArchiveHeader::kParsed) {
        Fail("Invalid Vexil Web File (Can't parse header).");
        m_Quit.store(true, std::memory_order_release);
        return false;
    }
    data += m_Header.headerSize;
    length -= m_Header.headerSize;
    // Set once m_Header is complete; other threads test this flag before they read the header.
    m_HeaderSkipped.store(true, std::memory_order_release);
    return true;
}

void WebStream::CreateFileStream()
{
    AutoLock lock(RegistryMutex());
    FileStream* stream = nullptr;
    const bool disk = !m_CacheKey.empty();
    if (m_Header.compressed) {
        stream = disk ? NewCompressedFileStreamDiskCache(m_CacheKey, m_CacheHash[0], m_CacheHash[1])
                      : new CompressedFileStreamMemory();
    } else {
        UncompressedFileStream* raw =
            disk ? NewUncompressedFileStreamDiskCache(m_CacheKey, m_CacheHash[0], m_CacheHash[1])
                 : new UncompressedFileStream();
        // Stream version 1 records no complete size: the length stays unknown rather than wrapping below 0.
        if (m_Header.completeFileSize != 0)
            raw->SetExpectedSize(UInt64(m_Header.completeFileSize) - m_Header.headerSize);
        stream = raw;
    }
    stream->SetExpectedCRC(m_ExpectedCRC);
    // Published last, so that a thread that sees the pointer sees a stream with its expected size
    // and CRC already set.
    m_FileStream.store(stream, std::memory_order_release);
}

bool WebStream::ProcessBlock(const UInt8* data, UInt64 length)
{
    if (!IsHeaderSkipped() && !SkipHeader(data, length))
        return false;
    bool createdNow = false;
    if (GetFileStream() == nullptr) {
        CreateFileStream();
        createdNow = true;
    }
    FileStream* stream = GetFileStream();
    stream->Process(data, length);
    if (stream->HasError()) {
        // Falling back is possible only for the stream's first data, which is still at hand to be
        // processed again; earlier blocks would already have been recycled. The pointer is
        // replaced under the registry mutex so that UpdateAll cannot be using the deleted stream,
        // and clearing the key makes CreateFileStream choose memory.
        if (createdNow && !GetCacheKey().empty()) {
            // The disk cache failed on its first data: the files go to memory instead.
            stream->Abort();
            {
                AutoLock lock(RegistryMutex());
                m_FileStream.store(nullptr, std::memory_order_release);
                delete stream;
                m_CacheKey.clear();
            }
            CreateFileStream();
            stream = GetFileStream();
            stream->Process(data, length);
        }
        if (stream->HasError()) {
            Fail(stream->GetError());
            stream->Abort();
            return false;
        }
    }
    m_BytesProcessed += UInt32(length);
    return true;
}

// Returns whether the caller should go on to FinishStream. For example, a raw archive with a
// complete size of 1000 and a 60-byte header expects 940 bytes; if 900 were processed, the stream
// fails and is aborted.
bool WebStream::CheckLength()
{
    FileStream* stream = GetFileStream();
    if (IsFailed())
        return true;
    if (stream == nullptr) {
        // All data arrived without a block that held the header (no data at all).
        Fail("Invalid Vexil Web File (Can't parse header).");
        m_Finished.store(true, std::memory_order_release);
        return false;
    }
    // A raw archive of stream version 1 does not record its length: nothing to compare with.
    if (!stream->IsTotalSizeKnown() || stream->GetProcessedSize() == stream->GetTotalSize())
        return true;
    Fail("Bad file length.");
    m_Finished.store(true, std::memory_order_release);
    stream->Abort();
    return false;
}

void WebStream::FinishStream()
{
    FileStream* stream = GetFileStream();
    if (stream != nullptr) {
        stream->Finish();
        if (stream->HasError())
            Fail(stream->GetError());
    }
    // Set after any error is stored: with an expected CRC, IsDone waits for this flag, and a
    // mismatch must be visible by then.
    m_Finished.store(true, std::memory_order_release);
}

void WebStream::UpdateAll()
{
    AutoLock lock(RegistryMutex());
    WebStream* first = WebStreamRegistry::s_First;
    if (first == nullptr)
        return;
    // A stream may unlink itself: the next link, and whether this was the last, are read before each call.
    WebStream* stream = first;
    for (;;) {
        WebStream* next = stream->m_Next;
        // Compared with the current s_First, not the saved one. With A, B and C, if A unlinks
        // itself then B becomes first, and C's next link is B; a test against A would never match.
        const bool last = next == WebStreamRegistry::s_First || next == stream;
        stream->UpdateMainThread();
        if (last || WebStreamRegistry::s_First == nullptr)
            break;
        stream = next;
    }
}

// Runs with the registry mutex held. It counts the levels whose end offset has been reached: with
// ends at 100, 250 and 400 and 300 bytes processed, two are ready, which is enough for streaming
// if levelsBeforeStreaming is 2 or less.
void WebStream::UpdateMainThread()
{
    FileStream* stream = GetFileStream();
    if (IsFailed() || stream == nullptr || !IsHeaderSkipped())
        return;
    const UInt32 levelCount = UInt32(m_Header.levels.size());
    const UInt32 before = m_LevelsReady.load(std::memory_order_relaxed);
    if (before == levelCount)
        return;
    const UInt64 processed = stream->GetProcessedSize();
    UInt32 ready = before;
    while (ready < levelCount && processed >= m_Header.levels[ready].second)
        ++ready;
    if (ready == before)
        return;
    if (stream->KeepsFilesInMemory()) {
        PersistentManager* manager = PersistentManager::Instance();
        if (m_RegisterFiles && manager != nullptr) {
            manager->Lock();
            {
                AutoLock files(stream->GetFilesMutex());
                for (const WebFileEntry& entry : stream->GetFiles()) {
                    if (entry.cachePath.empty())
                        continue;
                    if (IsSerializedFileName(entry.name)) {
                        // The whole file list is walked again each time more levels become ready,
                        // so files loaded in an earlier pass must be skipped.
                        if (!manager->IsStreamLoaded(entry.name))
                            manager->LoadExternalStream(entry.name, entry.cachePath, 256, 0, -1);
                    } else {
                        GetArchiveFileSystem()->AddRedirect(entry.name.c_str(), entry.cachePath.c_str());
                    }
                }
            }
            manager->Unlock();
        }
    } else if (!IsFinished()) {
        // Streams that do not keep their files in memory publish no levels until they are
        // finished. m_LevelsReady is left unchanged, so the next update counts again.
        return;
    }
    m_LevelsReady.store(ready, std::memory_order_release);
    m_ReadyForStreaming.store(ready >= m_Header.levelsBeforeStreaming, std::memory_order_release);
    if (ready == levelCount)
        Unlink();
}

void WebStream::Unlink()
{
    AutoLock lock(RegistryMutex());
    WebStreamRegistry::Remove(*this);
}

// Call this only when all data has been fed, or the stream has failed or been told to quit;
// otherwise the thread keeps polling and the join does not return. The update afterwards publishes
// the levels without waiting for the next UpdateAll.
void WebStream::WaitForDecompression()
{
    m_Thread.WaitForExit();
    AutoLock lock(RegistryMutex());
    UpdateMainThread();
}

// Stops and unlinks the streams but deletes none, as their holders still have references to
// release. Every quit flag is set before the first join, so the threads wind down side by side.
void WebStream::ShutdownAll()
{
    std::vector<WebStream*> streams;
    {
        AutoLock lock(RegistryMutex());
        if (WebStream* first = WebStreamRegistry::s_First) {
            WebStream* stream = first;
            do {
                streams.push_back(stream);
                stream = stream->m_Next;
            } while (stream != first);
        }
        for (WebStream* stream : streams)
            stream->m_Quit.store(true, std::memory_order_release);
    }
    // Joined outside the registry mutex (a thread may be waiting for it to make its file stream).
    for (WebStream* stream : streams) {
        stream->m_Wake.notify_all();
        stream->m_Thread.WaitForExit();
    }
    AutoLock lock(RegistryMutex());
    for (WebStream* stream : streams)
        WebStreamRegistry::Remove(*stream);
}

// createWebStream hands over a new stream that the caller gives up through release. failure leaves
// the error text untouched when it returns false, and completeFileSize gives 0 until the header
// has been read, as well as for stream version 1.
void InstallWebStreamHooks()
{
    SetWebStreamHooks({
        .parseWebArchiveHeader =
            [](const UInt8* begin, const UInt8* end) {
                WebArchiveHeader header;
                return WebArchiveHeader::Parse(header, begin, end);
            },
        .createWebStream = [](const char* cacheKey, UInt64 hash1, UInt64 hash2,
                              UInt32 crc) { return new WebStream(cacheKey, hash1, hash2, crc); },
        .retain = [](WebStream* stream) { stream->Retain(); },
        .release = [](WebStream* stream) { stream->Release(); },
        .setThreadPriority = [](WebStream* stream, SInt32 priority) { stream->GetThread().SetPriority(priority); },
        .feedData = [](WebStream* stream, const UInt8* data, size_t length,
                       bool allDataReceived) { stream->FeedData(data, length, allDataReceived); },
        .isDone = [](WebStream* stream) { return stream->IsDone(); },
        .failure =
            [](WebStream* stream, std::string& error) {
                if (!stream->IsFailed())
                    return false;
                error = stream->GetError();
                return true;
            },
        .hasCacheKey = [](WebStream* stream) { return !stream->GetCacheKey().empty(); },
        .completeFileSize =
            [](WebStream* stream) {
                return stream->IsHeaderSkipped() ? stream->GetHeader().completeFileSize : UInt32(0);
            },
        .waitForDecompression = [](WebStream* stream) { stream->WaitForDecompression(); },
    });
}
