#pragma once
// The interface every allocator of the memory system implements; the memory front end and its overview
// talk to allocators only through it.
#include <cstddef>
#include <cstdint>

class BaseAllocator {
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator();
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    // Null when the request cannot be met; the front end turns that into the out-of-memory report.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    // Null when the request cannot be met; the old block then stays valid.
    virtual void* Reallocate(void* pointer, size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
    // Frees the block when this allocator owns it; false (and nothing touched) otherwise.
    virtual bool DeallocateIfOwned(void* pointer);
    // Whether the pointer is the start of a live block of this allocator. Never reads memory it does not own.
    virtual bool Contains(const void* pointer) = 0;
    // The size of an owned block as it was requested.
    virtual size_t GetPtrSize(const void* pointer) = 0;
    virtual bool IsAvailable();
    virtual bool CheckIntegrity();

    virtual size_t GetAllocatedMemorySize();
    virtual size_t GetReservedMemorySize();
    virtual size_t GetPeakAllocatedMemorySize();
    virtual size_t GetBookkeepingMemorySize();
    virtual int GetNumberOfAllocations();

    // Per-thread set-up and clean-up; only the thread-temporary allocator uses them.
    virtual void ThreadInitialize(BaseAllocator* allocator);
    virtual void ThreadCleanup();
    // Runs at the end of every frame (cleanup true at shutdown).
    virtual void FrameMaintenance(bool cleanup);

    const char* GetName() const { return m_Name; }
    int32_t GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }

protected:
    // Counter updates shared by the allocators; callers hold whatever lock guards the counters.
    // Defined here because the temporary allocators' hot paths run them on every request.
    void RegisterAllocationData(size_t requestedSize, size_t overhead)
    {
        m_TotalAllocatedBytes += requestedSize;
        m_BookKeepingMemoryUsage += overhead;
        if (m_TotalAllocatedBytes > m_PeakAllocatedBytes)
            m_PeakAllocatedBytes = m_TotalAllocatedBytes;
        ++m_NumAllocations;
    }
    void RegisterDeallocationData(size_t requestedSize, size_t overhead)
    {
        m_TotalAllocatedBytes -= requestedSize;
        m_BookKeepingMemoryUsage -= overhead;
        --m_NumAllocations;
    }

    const char* m_Name;
    int32_t m_AllocatorIdentifier;
    int32_t m_NumAllocations = 0;
    size_t m_TotalAllocatedBytes = 0;
    size_t m_TotalReservedBytes = 0;
    size_t m_PeakAllocatedBytes = 0;
    size_t m_BookKeepingMemoryUsage = 0;
};
