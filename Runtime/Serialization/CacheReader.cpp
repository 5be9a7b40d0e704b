/*
 * Serves bytes from a vector, a list of memory blocks or a file, either as blocks acquired and
 * released by index or as a direct copy of a range. Acquired pointers lead into the source's own
 * storage, so a caller pairs AcquireBlock with ReleaseBlock and drops the pointers after the
 * release. ReadThroughCache builds a range copy on that protocol. The file source fills two block
 * buffers by asynchronous requests and keeps a third request for direct copies, which therefore
 * leave the cached blocks alone.
 */
#include "Runtime/Serialization/CacheReader.h"

#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <algorithm>
#include <cstring>

CacheReaderBase::~CacheReaderBase() = default;

// FileCacherRead inherits this default, so code that asks a source for its memory must be ready
// for null.
const UInt8* CacheReaderBase::GetAddressOfMemory()
{
    VEXIL_ERROR("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

// Splits the range at block borders. With 256-byte blocks, position 250 and size 10 copy 6 bytes
// from block 0 to out[0] and 4 bytes from block 1 to out[6].
void ReadThroughCache(CacheReaderBase& source, void* destination, SInt64 position, SInt64 size)
{
    if (size <= 0)
        return;
    UInt8* out = static_cast<UInt8*>(destination);
    const SInt64 blockSize = source.BlockSize();
    const SInt64 first = position / blockSize;
    // The last byte picks the last block, not the end of the range: a range that ends at 512 stops
    // at block 1 and does not acquire block 2.
    const SInt64 last = (position + size - 1) / blockSize;
    for (SInt64 block = first; block <= last; ++block) {
        const UInt8* begin;
        const UInt8* end;
        source.AcquireBlock(static_cast<SInt32>(block), begin, end);
        const SInt64 blockStart = block * blockSize;
        const SInt64 from = std::max(position, blockStart);
        const SInt64 to = std::min(position + size, blockStart + SInt64(end - begin));
        if (to > from)
            memcpy(out + (from - position), begin + (from - blockStart), size_t(to - from));
        // A block that ends early (the end of the source) leaves zeros, never stale bytes.
        const SInt64 wantedTo = std::min(position + size, blockStart + blockSize);
        // When a block's bytes end before the range begins, to is below from; taking the larger
        // one starts the zeros at from and keeps the offset into out from going negative.
        if (wantedTo > std::max(to, from))
            memset(out + (std::max(to, from) - position), 0, size_t(wantedTo - std::max(to, from)));
        source.ReleaseBlock(static_cast<SInt32>(block));
    }
}

// MemoryCacheReader

MemoryCacheReader::MemoryCacheReader(const std::vector<UInt8>& data) : m_Data(data), m_LockCount(0) {}

// The count does not affect reads; it only shows here whether acquires and releases were balanced.
MemoryCacheReader::~MemoryCacheReader() { VEXIL_ASSERT(m_LockCount == 0); }

// The range must lie inside the vector; CacheStreamReader checks it against TotalLength() before
// it calls this.
void MemoryCacheReader::CopyBytes(void* destination, SInt64 position, SInt64 size)
{
    if (size > 0)
        memcpy(destination, m_Data.data() + position, size_t(size));
}

void MemoryCacheReader::AcquireBlock(SInt32 block, const UInt8*& begin, const UInt8*& end)
{
    const SInt64 start = SInt64(block) * kBlockSize;
    const SInt64 size = static_cast<SInt64>(m_Data.size());
    // A block at or past the end is an empty range at the end, not a null or negative one.
    const SInt64 clampedStart = std::min(start, size);
    // With 600 bytes, block 2 runs from 512 to 600, and block 3 is empty at 600. An empty block
    // counts as a lock too, so it also has to be released.
    begin = m_Data.data() + clampedStart;
    end = m_Data.data() + std::min(clampedStart + kBlockSize, size);
    ++m_LockCount;
}

void MemoryCacheReader::ReleaseBlock(SInt32) { --m_LockCount; }

// MemoryCacherReadBlocks

MemoryCacherReadBlocks::MemoryCacherReadBlocks(UInt8* const* blocks, SInt32 totalLength, SInt32 blockSize)
    : m_Blocks(blocks), m_TotalLength(std::max(totalLength, 0)), m_BlockSize(blockSize)
{
    // Positions are divided by the block size to find a block, so it can't be zero.
    VEXIL_ASSERT(blockSize > 0);
}

// The blocks may lie apart in memory, so one memcpy over the whole range would not do.
void MemoryCacherReadBlocks::CopyBytes(void* destination, SInt64 position, SInt64 size)
{
    ReadThroughCache(*this, destination, position, size);
}

void MemoryCacherReadBlocks::AcquireBlock(SInt32 block, const UInt8*& begin, const UInt8*& end)
{
    const SInt64 start = SInt64(block) * m_BlockSize;
    if (block < 0 || start >= m_TotalLength) {
        // No block holds this range: an empty one keeps the stream's pointer arithmetic defined.
        static const UInt8 kEmpty = 0;
        begin = end = &kEmpty;
        return;
    }
    begin = m_Blocks[block];
    // The last block may be partly filled: 1000 bytes in blocks of 256 leave 232 in block 3.
    end = begin + std::min<SInt64>(m_BlockSize, m_TotalLength - start);
}

// The pointer is good for the first block only, since nothing here requires the blocks to be
// adjacent.
const UInt8* MemoryCacherReadBlocks::GetAddressOfMemory() { return m_TotalLength > 0 ? m_Blocks[0] : nullptr; }

// FileCacherRead

FileCacherRead::FileCacherRead(const char* path, SInt32 blockSize)
    : m_BlockSize(blockSize), m_FileSize(0), m_Path(ToAbsolutePath(path != nullptr ? path : ""))
{
    VEXIL_ASSERT(blockSize > 0);
    const UInt64 length = m_Path.empty() ? 0 : GetFileLength(m_Path.c_str());
    // Clamping before the cast keeps a huge unsigned length from turning into a negative size.
    m_FileSize = SInt64(std::min<UInt64>(length, UInt64(INT64_MAX)));
    for (Slot& slot : m_Slots) {
        slot.buffer = static_cast<UInt8*>(MallocWithLabel(size_t(m_BlockSize), 16, kMemFile));
        slot.request = VexilNew<AsyncReadCommand>(kMemFile);
    }
    m_DirectRequest = VexilNew<AsyncReadCommand>(kMemFile);
}

// m_DirectRequest needs no wait, because CopyBytes completes it before returning.
FileCacherRead::~FileCacherRead()
{
    // The reader thread may still be filling a buffer: it must be done before the buffer goes.
    for (Slot& slot : m_Slots)
        Wait(*slot.request);
    if (AsyncReadManager* manager = GetAsyncReadManager())
        manager->CloseCachedFile(m_Path.c_str());
    for (Slot& slot : m_Slots) {
        VexilDelete(slot.request, kMemFile);
        FreeWithLabel(slot.buffer, kMemFile);
    }
    VexilDelete(m_DirectRequest, kMemFile);
}

// On return the request has finished but may have failed, so callers look at its status before
// they use the bytes.
void FileCacherRead::Wait(AsyncReadCommand& request)
{
    if (!request.IsPending())
        return;
    // A pending request implies the manager that took it; it is destroyed only after its readers.
    if (AsyncReadManager* manager = GetAsyncReadManager())
        manager->WaitForCompletion(request);
}

bool FileCacherRead::IsPending(const Slot& slot) const { return slot.request->IsPending(); }

// A slot whose read is still in flight is a match too; AcquireBlock waits for it afterwards.
// Failed slots are passed over, so acquiring such a block again starts a new read.
FileCacherRead::Slot* FileCacherRead::FindSlot(SInt32 block)
{
    for (Slot& slot : m_Slots) {
        if (slot.block == block && !slot.failed)
            return &slot;
    }
    return nullptr;
}

// Prefers a slot that is unlocked and idle, then waits for one that is unlocked but still being
// filled. Null means that both are locked.
FileCacherRead::Slot* FileCacherRead::TakeSlot()
{
    // A locked slot's bytes are in use: it is never refilled, whatever the order of calls.
    Slot& first = m_Slots[0];
    Slot& second = m_Slots[1];
    if (second.lockCount == 0 && !IsPending(second))
        return &second;
    if (first.lockCount == 0 && !IsPending(first))
        return &first;
    Slot* waited = first.lockCount == 0 ? &first : second.lockCount == 0 ? &second : nullptr;
    if (waited != nullptr)
        Wait(*waited->request);
    return waited;
}

// The slot must be unlocked and idle, since its buffer is about to be overwritten. With 7168-byte
// blocks and a 10000-byte file, block 1 starts at 7168 and asks for 2832 bytes; block 2 has none
// and gives false.
bool FileCacherRead::RequestBlock(SInt32 block, Slot& slot)
{
    const SInt64 start = SInt64(block) * m_BlockSize;
    if (block < 0 || start >= m_FileSize)
        return false;
    const SInt64 size = std::min<SInt64>(m_BlockSize, m_FileSize - start);
    slot.block = block;
    slot.size = size;
    slot.failed = false;
    AsyncReadManager* manager = GetAsyncReadManager();
    if (manager == nullptr) {
        VEXIL_ERROR(FormatString("No AsyncReadManager to read '%s' with", m_Path.c_str()).c_str());
        // The slot now stands for this block even though nothing was queued, so the result is true
        // and the flag makes AcquireBlock fill it with zeros.
        slot.failed = true;
        return true;
    }
    AsyncReadCommand& request = *slot.request;
    request.m_Path = m_Path.c_str();
    request.m_Kind = kAsyncReadFile;
    request.m_Buffer = slot.buffer;
    request.m_Size = UInt64(size);
    request.m_Position = UInt64(start);
    manager->Request(request);
    return true;
}

// In a sequential read block 0 goes into m_Slots[1] and block 1 is read ahead into m_Slots[0].
// Acquiring block 1 then finds it there, and m_Slots[1], released by now, is refilled with block
// 2.
void FileCacherRead::AcquireBlock(SInt32 block, const UInt8*& begin, const UInt8*& end)
{
    // No bytes of the file lie there: an empty block, never another block's bytes, and nothing locked.
    if (block < 0 || SInt64(block) * m_BlockSize >= m_FileSize) {
        begin = end = m_Slots[0].buffer;
        return;
    }
    Slot* slot = FindSlot(block);
    if (slot == nullptr) {
        slot = TakeSlot();
        if (slot == nullptr) {
            VEXIL_ASSERT(slot != nullptr);  // both blocks locked: a caller holds more than it released
            begin = end = m_Slots[0].buffer;
            return;
        }
        RequestBlock(block, *slot);
    }
    // Read-ahead is queued before the wait below, so it can proceed while this thread waits. It is
    // skipped if the other slot is locked, busy or already holds the next block; after the last
    // block RequestBlock leaves the slot as it was.
    Slot& other = slot == &m_Slots[0] ? m_Slots[1] : m_Slots[0];
    if (other.lockCount == 0 && !IsPending(other) && (other.block != block + 1 || other.failed))
        RequestBlock(block + 1, other);

    Wait(*slot->request);
    // A failed read-ahead is first noticed here, when its block is acquired.
    if (!slot->failed && slot->request->GetStatus() != kAsyncReadDone)
        slot->failed = true;
    // The manager has logged why; the block reads as zeros, never as stale bytes.
    if (slot->failed)
        memset(slot->buffer, 0, size_t(slot->size));
    ++slot->lockCount;
    begin = slot->buffer;
    end = slot->buffer + slot->size;
}

// An index without a locked slot is ignored, which suits the empty blocks that AcquireBlock hands
// out without a lock.
void FileCacherRead::ReleaseBlock(SInt32 block)
{
    for (Slot& slot : m_Slots) {
        if (slot.lockCount > 0 && slot.block == block) {
            --slot.lockCount;
            return;
        }
    }
}

void FileCacherRead::CopyBytes(void* destination, SInt64 position, SInt64 size)
{
    if (size <= 0)
        return;
    // Subtracting from the file size avoids the overflow that position + size could cause.
    if (position < 0 || m_FileSize - position < size)
        LogMessage("m_FileSize - position < size", 0, "", __LINE__, kLogModeOutOfMemory);
    // What the file has is delivered; the bytes past its end are zeros, never stale memory.
    const SInt64 available = position < 0 || position >= m_FileSize ? 0 : std::min(size, m_FileSize - position);
    UInt8* out = static_cast<UInt8*>(destination);
    if (available > 0) {
        AsyncReadManager* manager = GetAsyncReadManager();
        bool ok = false;
        if (manager != nullptr) {
            AsyncReadCommand& request = *m_DirectRequest;
            request.m_Path = m_Path.c_str();
            request.m_Kind = kAsyncReadFile;
            request.m_Buffer = out;
            request.m_Size = UInt64(available);
            request.m_Position = UInt64(position);
            manager->Request(request);
            manager->WaitForCompletion(request);
            ok = request.GetStatus() == kAsyncReadDone;
        } else {
            VEXIL_ERROR(FormatString("No AsyncReadManager to read '%s' with", m_Path.c_str()).c_str());
        }
        if (!ok)
            memset(out, 0, size_t(available));  // logged by the manager, or above
    }
    // With a 100-byte file, position 90 and size 20, 10 bytes are read and the last 10 are zeroed.
    // A negative position delivers zeros only.
    if (available < size)
        memset(out + std::max<SInt64>(available, 0), 0, size_t(size - available));
}
