#include "Runtime/Serialization/CacheWriter.h"

#include "Runtime/Foundation/LogAssert.h"

#include <algorithm>

CacheWriterBase::~CacheWriterBase() = default;

UInt8* CacheWriterBase::GetAddressOfMemory()
{
    VEXIL_ERROR("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}

// MemoryCacheWriter

MemoryCacheWriter::MemoryCacheWriter(std::vector<UInt8>& data) : m_Data(data), m_LockCount(0) {}

MemoryCacheWriter::~MemoryCacheWriter() { VEXIL_ASSERT(m_LockCount == 0); }

bool MemoryCacheWriter::FinishWriting(SInt64 finalSize)
{
    m_Data.resize(static_cast<size_t>(finalSize));
    m_Data.shrink_to_fit();
    return true;
}

void MemoryCacheWriter::AcquireBlock(SInt32 block, UInt8*& begin, UInt8*& end)
{
    const size_t needed = size_t(block + 1) * kBlockSize;
    if (m_Data.size() < needed) {
        if (m_Data.capacity() < needed)
            m_Data.reserve(std::max(needed, m_Data.capacity() * 2));
        m_Data.resize(needed);
    }
    begin = m_Data.data() + size_t(block) * kBlockSize;
    end = begin + kBlockSize;
    ++m_LockCount;
}

void MemoryCacheWriter::ReleaseBlock(SInt32) { --m_LockCount; }

// BlockMemoryCacheWriter

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label) : m_Label(label), m_Size(0) {}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    for (UInt8* block : m_Blocks)
        FreeWithLabel(block, m_Label);
}

bool BlockMemoryCacheWriter::FinishWriting(SInt64 finalSize)
{
    m_Size = finalSize;
    return true;
}

void BlockMemoryCacheWriter::AcquireBlock(SInt32 block, UInt8*& begin, UInt8*& end)
{
    while (m_Blocks.size() <= size_t(block))
        m_Blocks.push_back(static_cast<UInt8*>(MallocWithLabel(kBlockSize, 16, m_Label)));
    begin = m_Blocks[block];
    end = begin + kBlockSize;
}
