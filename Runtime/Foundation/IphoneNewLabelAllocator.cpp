#include "Runtime/Foundation/Internal/IphoneNewLabelAllocator.h"

#include "Runtime/Foundation/AllocatorCounts.h"

#include "Runtime/Foundation/Internal/AddressMap.h"
#include "Runtime/Foundation/Internal/LowLevelAllocator.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

// Ownership: the system heap cannot tell whether it owns a pointer (malloc_usable_size on a pointer it did
// not hand out reads foreign memory), and a header magic would be read from foreign memory just the same.
// The blocks are therefore recorded in an address map, which answers from its own nodes only.

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name)
{
    void* memory = LowLevelAllocator::Malloc(sizeof(AddressMap));
    m_Blocks = memory ? new (memory) AddressMap() : nullptr;
}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator()
{
    if (m_Blocks != nullptr) {
        m_Blocks->~AddressMap();
        LowLevelAllocator::Free(m_Blocks);
    }
}

void* IphoneNewLabelAllocator::SystemAllocate(size_t size, size_t alignment)
{
    // The system heap aligns every block to 16 bytes already; only larger alignments need posix_memalign.
    if (alignment <= 16)
        return malloc(size);
    void* pointer = nullptr;
    return posix_memalign(&pointer, alignment, size) == 0 ? pointer : nullptr;
}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t alignment)
{
    ++AllocatorCounts::t_BlocksMade;
    void* pointer = SystemAllocate(size, alignment);
    if (pointer == nullptr)
        return nullptr;
    bool recorded;
    {
        AutoLock lock(m_Mutex);
        recorded = m_Blocks != nullptr && m_Blocks->Mark(pointer);
    }
    if (!recorded) {
        free(pointer);
        return nullptr;
    }
    return pointer;
}

void* IphoneNewLabelAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (size == 0) {
        Deallocate(pointer);
        return nullptr;
    }
    // Always a fresh recorded block and a copy: with realloc, a block that moved but could not be recorded
    // would leave the caller nothing valid to hold.
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    const size_t oldSize = malloc_usable_size(pointer);
    memcpy(moved, pointer, oldSize < size ? oldSize : size);
    Deallocate(pointer);
    return moved;
}

void IphoneNewLabelAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    {
        AutoLock lock(m_Mutex);
        m_Blocks->Clear(pointer);
    }
    free(pointer);
}

bool IphoneNewLabelAllocator::DeallocateIfOwned(void* pointer)
{
    {
        AutoLock lock(m_Mutex);
        if (m_Blocks == nullptr || !m_Blocks->TestAndClear(pointer))
            return false;
    }
    free(pointer);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* pointer)
{
    AutoLock lock(m_Mutex);
    return pointer != nullptr && m_Blocks != nullptr && m_Blocks->Test(pointer);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* pointer)
{
    return malloc_usable_size(const_cast<void*>(pointer));
}
