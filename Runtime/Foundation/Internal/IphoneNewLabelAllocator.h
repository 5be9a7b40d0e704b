#pragma once
// The allocator of operator new and delete: the system heap as it is. It records the blocks it hands out,
// so that asking whether it owns a pointer never hands a foreign pointer to the system heap.
#include "Runtime/Foundation/BaseAllocator.h"
#include "Runtime/Foundation/Mutex.h"

class AddressMap;

class IphoneNewLabelAllocator final : public BaseAllocator {
public:
    explicit IphoneNewLabelAllocator(const char* name);
    ~IphoneNewLabelAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool DeallocateIfOwned(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) override;

private:
    void* SystemAllocate(size_t size, size_t alignment);

    AddressMap* m_Blocks;  // start of every live block; null only when the system had no memory for it
    Mutex m_Mutex;         // guards m_Blocks
};
