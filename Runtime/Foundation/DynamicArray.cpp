/*
 * Manages the array's storage as raw bytes: Grow and ReserveGeometric only choose a capacity, and
 * Reserve alone obtains the block. The top bit of the capacity word decides whether a buffer may
 * be freed or reallocated.
 */
#include "Runtime/Foundation/DynamicArray.h"

#include "Runtime/Foundation/LogAssert.h"

#include <cstdint>

void DynamicArrayCore::Release()
{
    if (Owns())
        FreeWithLabel(m_Data, m_Label);
    m_Data = nullptr;
    m_Size = 0;
    m_Capacity = 0;
}

bool DynamicArrayCore::Reserve(size_t count, size_t elementSize, size_t alignment)
{
    // A borrowed buffer that is already large enough stays borrowed, and a smaller count never
    // shrinks anything.
    if (count <= Capacity())
        return true;
    // The top bit is the ownership flag, so no capacity may reach it; the byte size must not wrap either.
    VEXIL_FAIL_IF_V(count >= kNotOwnedBit || count > SIZE_MAX / elementSize, false,
                    FormatString("dynamic_array: cannot hold %zu elements of %zu bytes", count, elementSize).c_str());
    size_t bytes = count * elementSize;
    void* block;
    if (Owns() && m_Data != nullptr) {
        block = ReallocWithLabel(m_Data, bytes, alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
    } else {
        block = MallocWithLabel(bytes, alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
        if (block != nullptr && m_Size != 0)
            std::memcpy(block, m_Data, m_Size * elementSize);
    }
    if (block == nullptr)
        return false;  // the memory system has reported it; the old buffer is still intact
    m_Data = block;
    // A plain count has the top bit clear, which also marks the new block as owned.
    m_Capacity = count;
    return true;
}

bool DynamicArrayCore::Grow(size_t elementSize, size_t alignment)
{
    size_t doubled = Capacity() * 2;
    // The size + 1 floor matters for an empty array, where doubling 0 gives 0.
    return Reserve(doubled > m_Size + 1 ? doubled : m_Size + 1, elementSize, alignment);
}

bool DynamicArrayCore::ReserveGeometric(size_t count, size_t elementSize, size_t alignment)
{
    if (count <= Capacity())
        return true;
    size_t doubled = Capacity() * 2;
    return Reserve(doubled > count ? doubled : count, elementSize, alignment);
}

void DynamicArrayCore::AssignExternal(void* first, size_t count)
{
    // Must come first, while the fields still describe the old block; the new range must therefore
    // not lie inside it.
    Release();
    m_Data = first;
    m_Size = count;
    m_Capacity = count | kNotOwnedBit;
}
