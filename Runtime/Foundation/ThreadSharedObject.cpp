#include "Runtime/Foundation/ThreadSharedObject.h"

ThreadSharedObject::~ThreadSharedObject() = default;

void ThreadSharedObject::Release(MemoryLabel label)
{
    // Full barrier: every use of the object by this thread happens before whichever thread destroys it.
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1) {
        void* memory = dynamic_cast<void*>(this);  // the block starts at the most derived object
        this->~ThreadSharedObject();
        FreeWithLabel(memory, label);
    }
}
