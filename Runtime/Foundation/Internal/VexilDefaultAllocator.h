#pragma once
// The general allocator behind almost every label: system-heap blocks with a size header, and an address
// map that answers whether any pointer is one of its blocks. Neither the map nor the counters take a lock or
// an atomic read-modify-write on the common path: marks are byte stores and counts are per thread. Freed small
// blocks stay with the freeing thread for its next requests (Internal/ThreadBlockCache.h).
#include "Runtime/Foundation/BaseAllocator.h"

class ConcurrentAddressMap;
class ThreadCounters;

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
    void ThreadCleanup() override;

    size_t GetAllocatedMemorySize() override;
    size_t GetReservedMemorySize() override;
    size_t GetPeakAllocatedMemorySize() override;
    size_t GetBookkeepingMemorySize() override;
    int GetNumberOfAllocations() override;

private:
    bool Register(void* user, size_t size);
    void Unregister(void* user, size_t size);

    // Both null only when the system had no memory for them at construction; the allocator then fails
    // every request.
    ConcurrentAddressMap* m_AddressMap;
    ThreadCounters* m_Counters;
};
