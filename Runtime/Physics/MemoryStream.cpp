/*
 * Moves bytes through one contiguous buffer with two separate positions: write appends at
 * m_Written and read continues from m_ReadPosition, so data can be written and then read back
 * without a rewind. The constructor fixes the mode for the stream's lifetime: non-null data is
 * borrowed, null data gives an owned buffer. m_Owned then decides whether write accepts bytes and
 * whether the destructor frees them.
 */
#include "Runtime/Physics/MemoryStream.h"

#include "Runtime/Foundation/MemoryLabel.h"

#include <algorithm>
#include <cstring>
#include <limits>

MemoryStream::MemoryStream(const UInt8* data, UInt32 length)
{
    if (data != nullptr) {
        m_Buffer = const_cast<UInt8*>(data);
        m_Size = length;
        m_Written = length;  // borrowed memory holds exactly its bytes
        return;
    }
    // Set even when the length is 0 or the allocation fails: the size is then 0 and the first
    // write allocates.
    m_Owned = true;
    if (length > 0) {
        m_Buffer = static_cast<UInt8*>(MallocWithLabel(length, 16, kMemFile));
        m_Size = m_Buffer != nullptr ? length : 0;
    }
}

MemoryStream::~MemoryStream()
{
    if (m_Owned && m_Buffer != nullptr)
        FreeWithLabel(m_Buffer, kMemFile);
}

UInt32 MemoryStream::write(const void* source, UInt32 count)
{
    if (!m_Owned || count == 0 || source == nullptr)
        return 0;
    // Summed in 64 bits so that large counts cannot wrap. A refused growth returns before any
    // member changes, leaving earlier bytes readable.
    if (UInt64(m_Written) + count >= m_Size) {
        const UInt64 grow = count <= 4096 ? 4096 : 2 * UInt64(count);
        const UInt64 size = UInt64(m_Size) + grow;
        if (size > std::numeric_limits<UInt32>::max())
            return 0;
        auto* buffer = static_cast<UInt8*>(MallocWithLabel(size_t(size), 16, kMemFile));
        if (buffer == nullptr)
            return 0;
        if (m_Buffer != nullptr) {
            memcpy(buffer, m_Buffer, m_Written);
            FreeWithLabel(m_Buffer, kMemFile);
        }
        m_Buffer = buffer;
        m_Size = UInt32(size);
    }
    memcpy(m_Buffer + m_Written, source, count);
    m_Written += count;
    return count;
}

UInt32 MemoryStream::read(void* destination, UInt32 count)
{
    // Bounded by what was written: the rest of a grown buffer holds nothing.
    const UInt32 left = m_Written - std::min(m_ReadPosition, m_Written);
    const UInt32 taken = std::min(count, left);
    if (taken == 0 || destination == nullptr)
        return 0;
    memcpy(destination, m_Buffer + m_ReadPosition, taken);
    m_ReadPosition += taken;
    return taken;
}
