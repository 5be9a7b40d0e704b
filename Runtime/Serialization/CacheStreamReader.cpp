/*
 * Keeps a read position inside one locked block of a source and moves it from block to block
 * within the attached byte range. Reads that fit the block are plain copies; the others go through
 * CheckPosition and Seek, which locks the block they need through LockBlock. While no block is
 * locked, the three pointers are null and m_UnlockedPosition holds the position, so the next read
 * finds no bytes at hand and takes the slow path. A failed check sets a flag that makes later
 * checks fail, and refused reads deliver zeros.
 */
#include "Runtime/Serialization/CacheStreamReader.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Serialization/CacheReader.h"

#include <algorithm>

CacheStreamReader::CacheStreamReader()
    : m_Cache(nullptr),
      m_Begin(nullptr),
      m_End(nullptr),
      m_Reader(nullptr),
      m_Block(-1),
      m_BlockSize(1),
      m_MinimumPosition(0),
      m_MaximumPosition(0),
      m_OutOfBounds(false),
      m_ActiveResourceImage(nullptr),
      m_UnlockedPosition(0)
{
}

CacheStreamReader::~CacheStreamReader() { Detach(); }

void CacheStreamReader::Attach(CacheReaderBase& source, SInt64 byteStart, SInt64 byteSize)
{
    Detach();
    m_Reader = &source;
    m_BlockSize = source.BlockSize();
    // The range has to be set before LockBlock, which trims the block's end with it.
    m_MinimumPosition = byteStart;
    m_MaximumPosition = byteStart + byteSize;
    if (byteStart < 0 || byteSize < 0) {
        ReportCorruptedRead();
        Unlock(0);
        return;
    }
    // For byteStart 300 and 256-byte blocks this locks block 1, and Seek then puts the pointer 44
    // bytes into it.
    LockBlock(static_cast<SInt32>(byteStart / m_BlockSize));
    Seek(byteStart);
}

void CacheStreamReader::AttachResourceImage(const ResourceImageGroup& group) { m_ResourceImageGroup = group; }

// The source must still exist while a block is locked, because the destructor releases it through
// here.
void CacheStreamReader::Detach()
{
    if (m_Reader != nullptr && m_Block >= 0)
        m_Reader->ReleaseBlock(m_Block);
    m_Block = -1;
    m_Cache = m_Begin = m_End = nullptr;
}

void CacheStreamReader::LockBlock(SInt32 block)
{
    // Releasing before acquiring means this reader holds at most one block, which leaves
    // FileCacherRead a slot to read ahead into.
    if (m_Block >= 0)
        m_Reader->ReleaseBlock(m_Block);
    m_Reader->AcquireBlock(block, m_Begin, m_End);
    m_Block = block;
    // Lowering every block's end to the range's end keeps the fast path inside the object's bytes.
    const SInt64 rangeLeft = std::max<SInt64>(0, m_MaximumPosition - SInt64(block) * m_BlockSize);
    // With 256-byte blocks and a range ending at 300, block 1 is cut to 44 bytes.
    if (m_End - m_Begin > rangeLeft)
        m_End = m_Begin + rangeLeft;
    m_Cache = m_Begin;
}

void CacheStreamReader::Unlock(SInt64 position)
{
    if (m_Reader != nullptr && m_Block >= 0)
        m_Reader->ReleaseBlock(m_Block);
    m_Block = -1;
    m_Cache = m_Begin = m_End = nullptr;
    m_UnlockedPosition = position;
}

SInt64 CacheStreamReader::GetPosition() const
{
    if (m_Block < 0)
        return m_UnlockedPosition;
    return SInt64(m_Cache - m_Begin) + SInt64(m_Block) * m_BlockSize;
}

SInt64 CacheStreamReader::AbsolutePosition()
{
    // Must be taken before Unlock, which clears the pointers it is computed from.
    const SInt64 position = GetPosition();
    Unlock(position);
    return position;
}

void CacheStreamReader::Seek(SInt64 position)
{
    // Size 0 lets the position stand exactly at the end of the range. A refused seek leaves the
    // position where it was.
    if (!CheckPosition(position, 0))
        return;
    const SInt32 block = static_cast<SInt32>(position / m_BlockSize);
    if (block != m_Block)
        LockBlock(block);
    m_Cache = m_Begin + (position - SInt64(block) * m_BlockSize);
}

bool CacheStreamReader::CheckPosition(SInt64 position, SInt64 size)
{
    if (m_OutOfBounds)
        return false;
    // Both ends are tested because the attached range may reach further than the source does. A
    // read that ends exactly at either limit passes.
    if (m_Reader == nullptr || position + size > m_Reader->TotalLength() || position + size > m_MaximumPosition ||
        position < m_MinimumPosition) {
        ReportCorruptedRead();
        return false;
    }
    return true;
}

void CacheStreamReader::ReportCorruptedRead()
{
    if (m_OutOfBounds)
        return;
    m_OutOfBounds = true;
    const std::string name = m_Reader != nullptr ? m_Reader->SourceName() : std::string();
    const std::string message =
        "The file '" + name + "' is corrupted! Remove it and launch vexil again!\n[Position out of bounds!]";
    LogMessage(message.c_str(), 0, "", __LINE__, kLogModeOutOfMemory);
}

SInt64 CacheStreamReader::BytesLeft() const
{
    if (m_OutOfBounds)
        return 0;
    // AlignTo4 can step past the range's end, say from 301 to 304, and the difference would then
    // be negative.
    return std::max<SInt64>(0, m_MaximumPosition - GetPosition());
}

SInt32 CacheStreamReader::ValidateCount(SInt32 count, SInt64 minimumElementSize)
{
    if (count == 0)
        return 0;
    // The product is formed in 64 bits, so a large count can't wrap around and pass. A count of
    // 100 with 4-byte elements needs 400 bytes and is refused when 300 are left.
    if (count < 0 || SInt64(count) * minimumElementSize > BytesLeft()) {
        ReportCorruptedRead();
        // The elements were never read, so the bytes after the count are not what comes next: the reader stands
        // at the end of the range, and what follows reads as data that ends early (zeros), not as the elements'
        // bytes taken for other fields.
        Unlock(m_MaximumPosition);
        return 0;
    }
    return count;
}

void CacheStreamReader::ReadSlow(void* destination, SInt64 size)
{
    // The whole length is checked before the first copy, so a refused read moves nothing.
    const SInt64 position = GetPosition();
    if (!CheckPosition(position, size)) {
        memset(destination, 0, size_t(size));
        return;
    }
    UInt8* out = static_cast<UInt8*>(destination);
    SInt64 done = 0;
    while (done < size) {
        // At a block's end this locks the next one. A read of 8 bytes with 3 left in the block
        // copies 3, seeks, then copies 5.
        Seek(position + done);
        const SInt64 chunk = std::min<SInt64>(size - done, m_End - m_Cache);
        if (chunk <= 0) {
            // A source whose block is shorter than its length promised: zeros, never stale bytes.
            memset(out + done, 0, size_t(size - done));
            ReportCorruptedRead();
            return;
        }
        memcpy(out + done, m_Cache, size_t(chunk));
        m_Cache += chunk;
        done += chunk;
    }
}

void CacheStreamReader::ReadSlowAt(void* destination, SInt64 size, SInt64 position)
{
    // Checked with the full size before seeking, so a refused read keeps the old position.
    if (!CheckPosition(position, size)) {
        memset(destination, 0, size_t(size));
        return;
    }
    Seek(position);
    ReadSlow(destination, size);
}

void CacheStreamReader::ReadBytes(void* destination, SInt64 size)
{
    if (size <= 0)
        return;
    if (m_End - m_Cache >= size) {
        memcpy(destination, m_Cache, size_t(size));
        m_Cache += size;
        return;
    }
    const SInt64 position = GetPosition();
    if (!CheckPosition(position, size)) {
        memset(destination, 0, size_t(size));
        return;
    }
    UInt8* out = static_cast<UInt8*>(destination);
    // The read is split into a head up to the next block border, whole blocks, and a tail. With
    // 256-byte blocks, position 250 and size 600 give a head of 6, 512 bytes copied directly and a
    // tail of 82, which starts at 768.
    const SInt64 intoBlock = position % m_BlockSize;
    const SInt64 head = intoBlock != 0 ? std::min<SInt64>(size, m_BlockSize - intoBlock) : 0;
    if (head > 0)
        ReadSlow(out, head);
    const SInt64 whole = (size - head) / m_BlockSize * m_BlockSize;
    if (whole > 0) {
        m_Reader->CopyBytes(out + head, position + head, whole);
        // The next read locks whatever block it needs; nothing is locked past the copied range meanwhile.
        Unlock(position + head + whole);
    }
    const SInt64 tail = size - head - whole;
    if (tail > 0)
        ReadSlow(out + head + whole, tail);
}

void CacheStreamReader::ReadBytesAt(void* destination, SInt64 size, SInt64 position)
{
    if (size <= 0)
        return;
    if (!CheckPosition(position, size)) {
        memset(destination, 0, size_t(size));
        return;
    }
    Seek(position);
    ReadBytes(destination, size);
}

void CacheStreamReader::Skip(SInt64 size)
{
    // Seek checks the target and may lock another block. With nothing locked the difference is 0,
    // so a forward skip comes this way too.
    if (m_End - m_Cache < size)
        Seek(GetPosition() + size);
    else
        m_Cache += size;
}

// The step may carry m_Cache past an m_End lowered to the range's end. The remaining length is
// then negative, so the next read takes the slow path and its bounds check refuses it.
void CacheStreamReader::AlignTo4()
{
    if (m_Block < 0)
        m_UnlockedPosition = (m_UnlockedPosition + 3) & ~SInt64(3);
    else
        m_Cache = m_Begin + ((m_Cache - m_Begin + 3) & ~ptrdiff_t(3));
}

const UInt8* CacheStreamReader::GetResourceImageData(UInt32 offset, UInt32 size)
{
    if (m_ActiveResourceImage != nullptr) {
        // An image kept by path only holds no bytes here; its data is streamed from the file by its users.
        if (m_ActiveResourceImage->GetData() == nullptr)
            return nullptr;
        // Widening the sum keeps it from wrapping: offset 0xFFFFFFF0 plus size 0x20 would be 0x10
        // in 32 bits and look valid.
        if (UInt64(offset) + size <= m_ActiveResourceImage->GetSize())
            return m_ActiveResourceImage->GetData() + offset;
    }
    const std::string name = m_Reader != nullptr ? m_Reader->SourceName() : std::string();
    VEXIL_ERROR(("Resource image for '" + name + "' couldn't be loaded!").c_str());
    return nullptr;
}
