/*
 * Hands out generation-tagged slot handles from one growing array whose free entries form a linked
 * list starting at m_FreeHead. Allocate pops the list and raises the generation, FreeIndex pushes,
 * so the slot freed last is reused first. The last link equals m_EntryCount, which is how Allocate
 * knows to grow.
 */
#include "Runtime/Foundation/HandleAllocator.h"

#include <algorithm>

HandleAllocator::HandleAllocator(MemoryLabel label)
    : m_Entries(nullptr), m_EntryCount(0), m_EntryCapacity(0), m_Label(label), m_FreeHead(1)
{
    m_EntryCapacity = 16;
    m_Entries = static_cast<uint32_t*>(
        MallocWithLabel(m_EntryCapacity * sizeof(uint32_t), alignof(uint32_t), m_Label, 0, __FILE__, __LINE__));
    // Index bits other than 0 keep handle 0 from matching in IsValid.
    m_Entries[0] = kIndexMask;
    m_EntryCount = 1;
}

HandleAllocator::~HandleAllocator()
{
    FreeWithLabel(m_Entries, m_Label);
    m_Entries = nullptr;
    m_EntryCount = 0;
    m_EntryCapacity = 0;
    m_FreeHead = 0xFFFFFFFF;
}

uint32_t HandleAllocator::Allocate()
{
    if (m_FreeHead == m_EntryCount) {
        if (m_EntryCount == m_EntryCapacity) {
            m_EntryCapacity = std::max<uint32_t>(m_EntryCapacity * 2, 1);
            m_Entries = static_cast<uint32_t*>(ReallocWithLabel(m_Entries, m_EntryCapacity * sizeof(uint32_t),
                                                                alignof(uint32_t), m_Label, 0, __FILE__, __LINE__));
        }
        m_Entries[m_EntryCount] = (m_EntryCount + 1) & kIndexMask;  // points past the end
        ++m_EntryCount;
    }
    uint32_t index = m_FreeHead;
    uint32_t value = m_Entries[index];
    m_FreeHead = value & kIndexMask;
    // A new entry starts at generation 0, so the first handle of slot 1 is 0x01000001.
    uint32_t generation = (value + 0x1000000u) & ~kIndexMask;  // wraps from 255 to 0
    m_Entries[index] = index | generation;
    return index | generation;
}

void HandleAllocator::FreeIndex(uint32_t index)
{
    // The link replaces the entry's own index, which makes the old handle fail IsValid at once.
    m_Entries[index] = (m_Entries[index] & ~kIndexMask) | m_FreeHead;
    m_FreeHead = index;
}

bool HandleAllocator::IsValid(uint32_t handle) const
{
    uint32_t index = handle & kIndexMask;
    // Handles come from anywhere (stale, never issued): look only inside the table.
    return index < m_EntryCount && m_Entries[index] == handle;
}

void HandleAllocator::FreeAll()
{
    for (uint32_t index = 1; index < m_EntryCount; ++index) {
        // Index bits equal to the slot mean live; pushing a free slot again would break the list.
        if ((m_Entries[index] & kIndexMask) == index)
            FreeIndex(index);
    }
}
