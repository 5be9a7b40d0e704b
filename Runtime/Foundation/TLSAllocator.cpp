#include "Runtime/Foundation/Internal/TLSAllocator.h"

#include "Runtime/Foundation/Internal/StackAllocator.h"
#include "Runtime/Foundation/Internal/StackAllocatorInline.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <atomic>

namespace {
std::atomic<int> s_InstanceCount{0};
// The first instance, while it lives: the one whose stacks a thread's exit may still have to detach.
std::atomic<TLSAllocator*> s_LiveInstance{nullptr};

// A stack attached to its thread keeps its state in the thread's storage, which goes with the thread. A
// thread that ends without releasing its stack leaves the stack behind (as any thread would), so its state
// moves back into the stack first: the registry's readers must never reach the dead thread's storage.
struct ThreadExitDetach {
    TLSAllocator* owner = nullptr;
    ~ThreadExitDetach()
    {
        if (owner != nullptr && owner == s_LiveInstance.load(std::memory_order_acquire))
            owner->DetachCurrentThreadStack();
    }
};
thread_local ThreadExitDetach t_ExitDetach;
}  // namespace

TLSAllocator::TLSAllocator(const char* name) : BaseAllocator(name)
{
    // Every instance would share the one thread-local slot.
    if (s_InstanceCount.fetch_add(1) != 0)
        LogMessage("Only one instance of the TLS allocator is allowed because of TLS implementation", 0, "", __LINE__,
                   kLogModeError);
    TLSAllocator* none = nullptr;
    s_LiveInstance.compare_exchange_strong(none, this);
}

TLSAllocator::~TLSAllocator()
{
    TLSAllocator* self = this;
    s_LiveInstance.compare_exchange_strong(self, nullptr);
    s_InstanceCount.fetch_sub(1);
}

StackAllocator* TLSAllocator::GetCurrentThreadStack() { return t_ThreadTempStack; }

void* TLSAllocator::Allocate(size_t size, size_t alignment)
{
    StackAllocator* stack = t_ThreadTempStack;
    return stack ? stack->StackAllocator::Allocate(size, alignment) : nullptr;
}

void* TLSAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    StackAllocator* stack = t_ThreadTempStack;
    return stack ? stack->StackAllocator::Reallocate(pointer, size, alignment) : nullptr;
}

void TLSAllocator::Deallocate(void* pointer) { t_ThreadTempStack->StackAllocator::DeallocateIfOwned(pointer); }

bool TLSAllocator::DeallocateIfOwned(void* pointer)
{
    StackAllocator* stack = t_ThreadTempStack;
    return stack ? stack->StackAllocator::DeallocateIfOwned(pointer) : false;
}

bool TLSAllocator::Contains(const void* pointer)
{
    StackAllocator* stack = t_ThreadTempStack;
    return stack ? stack->StackAllocator::Contains(pointer) : false;
}

size_t TLSAllocator::GetPtrSize(const void* pointer)
{
    StackAllocator* stack = t_ThreadTempStack;
    return stack ? stack->StackAllocator::GetPtrSize(pointer) : 0;
}

bool TLSAllocator::IsAvailable() { return t_ThreadTempStack != nullptr; }

size_t TLSAllocator::SumOverStacks(size_t (StackAllocator::*counter)())
{
    AutoLock lock(m_RegistryMutex);
    size_t total = 0;
    for (StackAllocator* stack : m_Registry)
        total += stack ? (stack->*counter)() : 0;
    return total;
}

size_t TLSAllocator::GetAllocatedMemorySize() { return SumOverStacks(&StackAllocator::GetAllocatedMemorySize); }
size_t TLSAllocator::GetReservedMemorySize() { return SumOverStacks(&StackAllocator::GetReservedMemorySize); }
size_t TLSAllocator::GetBookkeepingMemorySize() { return SumOverStacks(&StackAllocator::GetBookkeepingMemorySize); }

void TLSAllocator::ThreadInitialize(BaseAllocator* allocator)
{
    StackAllocator* stack = static_cast<StackAllocator*>(allocator);
    AutoLock lock(m_RegistryMutex);
    // The thread's storage holds one stack's state: a stack handed over before it gives it back.
    if (StackAllocator* previous = t_ThreadTempStack)
        previous->DetachFromThread();
    t_ThreadTempStack = stack;
    // A full registry leaves the stack usable through the routed path; it is only missing from the totals.
    for (StackAllocator*& slot : m_Registry) {
        if (slot == nullptr) {
            slot = stack;
            if (__atomic_load_n(&TempAllocFastPath::g_Enabled, __ATOMIC_RELAXED)) {
                stack->AttachToThread();
                t_ExitDetach.owner = this;
            }
            break;
        }
    }
}

void TLSAllocator::ThreadCleanup()
{
    StackAllocator* stack = t_ThreadTempStack;
    if (stack == nullptr)
        return;
    t_ThreadTempStack = nullptr;
    t_ExitDetach.owner = nullptr;
    AutoLock lock(m_RegistryMutex);
    for (StackAllocator*& slot : m_Registry) {
        if (slot == stack)
            slot = nullptr;
    }
    stack->DetachFromThread();
    stack->~StackAllocator();
    FreeWithLabel(stack, kMemManager);
}

void TLSAllocator::DetachCurrentThreadStack()
{
    AutoLock lock(m_RegistryMutex);
    if (StackAllocator* stack = t_ThreadTempStack)
        stack->DetachFromThread();
}

void TLSAllocator::CloseThreadStacks()
{
    AutoLock lock(m_RegistryMutex);
    for (StackAllocator* stack : m_Registry) {
        if (stack != nullptr)
            stack->Close();
    }
}

void TLSAllocator::FrameMaintenance(bool cleanup)
{
    if (StackAllocator* stack = t_ThreadTempStack)
        stack->StackAllocator::FrameMaintenance(cleanup);
}
