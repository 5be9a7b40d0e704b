#pragma once
// The general allocator behind almost every label: system-heap blocks with a size header, and an address
// map that answers whether any pointer is one of its blocks.
#include "Runtime/Foundation/BaseAllocator.h"
#include "Runtime/Foundation/Mutex.h"

class AddressMap;

class VexilDefaultAllocator final : public BaseAllocator {
public:
    explicit VexilDefaultAllocator(const char* name);
    ~VexilDefaultAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool DeallocateIfOwned(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) override;

    size_t GetAllocatedMemorySize() override;
    size_t GetReservedMemorySize() override;
    size_t GetPeakAllocatedMemorySize() override;
    size_t GetBookkeepingMemorySize() override;
    int GetNumberOfAllocations() override;

private:
    bool Register(void* user, size_t size);
    void Unregister(void* user, size_t size);

    AddressMap* m_AddressMap;  // null only when the system had no memory for it at construction
    Mutex m_Mutex;             // guards the counters and the address map
};
