#include "Runtime/Serialization/CacheReader.h"

#include "Runtime/Foundation/LogAssert.h"

#include <algorithm>
#include <cstring>

CacheReaderBase::~CacheReaderBase() = default;

const UInt8* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void ReadThroughCache(CacheReaderBase& source, void* destination, SInt64 position, SInt64 size)
{
    if (size <= 0)
        return;
    UInt8* out = static_cast<UInt8*>(destination);
    const SInt64 blockSize = source.BlockSize();
    const SInt64 first = position / blockSize;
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
        if (wantedTo > std::max(to, from))
            memset(out + (std::max(to, from) - position), 0, size_t(wantedTo - std::max(to, from)));
        source.ReleaseBlock(static_cast<SInt32>(block));
    }
}

// MemoryCacheReader

MemoryCacheReader::MemoryCacheReader(const std::vector<UInt8>& data) : m_Data(data), m_LockCount(0) {}

MemoryCacheReader::~MemoryCacheReader() { VEXIL_ASSERT(m_LockCount == 0); }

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
    begin = m_Data.data() + clampedStart;
    end = m_Data.data() + std::min(clampedStart + kBlockSize, size);
    ++m_LockCount;
}

void MemoryCacheReader::ReleaseBlock(SInt32) { --m_LockCount; }

// MemoryCacherReadBlocks

MemoryCacherReadBlocks::MemoryCacherReadBlocks(UInt8* const* blocks, SInt32 totalLength, SInt32 blockSize)
    : m_Blocks(blocks), m_TotalLength(std::max(totalLength, 0)), m_BlockSize(blockSize)
{
    VEXIL_ASSERT(blockSize > 0);
}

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
    end = begin + std::min<SInt64>(m_BlockSize, m_TotalLength - start);
}

const UInt8* MemoryCacherReadBlocks::GetAddressOfMemory() { return m_TotalLength > 0 ? m_Blocks[0] : nullptr; }
