#include "Runtime/Foundation/ThreadSharedObject.h"

ThreadSharedObject::~ThreadSharedObject() = default;

void ThreadSharedObject::AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }

void ThreadSharedObject::Release(MemoryLabel label)
{
    // Full barrier: every write made through this reference happens before the destructor runs on
    // whichever thread drops the count to zero.
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) != 1)
        return;
    void* memory = dynamic_cast<void*>(this);  // the block starts at the most derived object
    this->~ThreadSharedObject();
    FreeWithLabel(memory, label);
}

int32_t ThreadSharedObject::GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }
