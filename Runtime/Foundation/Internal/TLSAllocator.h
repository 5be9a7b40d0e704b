#pragma once
// The one allocator behind TempAlloc: every request goes to the calling thread's own StackAllocator,
// reached through thread-local storage, so temporary memory needs no lock.
#include "Runtime/Foundation/BaseAllocator.h"
#include "Runtime/Foundation/Mutex.h"

class StackAllocator;

class TLSAllocator final : public BaseAllocator {
public:
    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    // A thread without a stack gets null, null, false and false from these.
    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;  // the caller makes sure the thread has a stack
    bool DeallocateIfOwned(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) override;
    bool IsAvailable() override;

    size_t GetAllocatedMemorySize() override;
    size_t GetReservedMemorySize() override;
    size_t GetBookkeepingMemorySize() override;

    // Gives the calling thread `allocator` (a StackAllocator) as its stack and registers it. Only a registered
    // stack of an initialised memory system serves the inlined TempAlloc paths (only those can be closed);
    // any other serves through the routed path alone.
    void ThreadInitialize(BaseAllocator* allocator) override;
    // Destroys the calling thread's stack (allocated under label Manager) and clears its slot.
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;
    // Refuses every later push on every registered stack; the memory system shuts down.
    void CloseThreadStacks();
    // Moves the calling thread's stack state out of the thread's storage (the thread ends).
    void DetachCurrentThreadStack();

    static StackAllocator* GetCurrentThreadStack();

private:
    // Sums one counter over the registered thread stacks.
    size_t SumOverStacks(size_t (StackAllocator::*counter)());
    static constexpr int kMaxThreads = 128;
    StackAllocator* m_Registry[kMaxThreads] = {};
    Mutex m_RegistryMutex;
};
