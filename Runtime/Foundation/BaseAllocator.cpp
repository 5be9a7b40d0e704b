#include "Runtime/Foundation/BaseAllocator.h"

#include <atomic>

namespace {
std::atomic<int32_t> s_NextAllocatorIdentifier{0};
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_AllocatorIdentifier(s_NextAllocatorIdentifier.fetch_add(1) + 1)
{
}

BaseAllocator::~BaseAllocator() = default;

bool BaseAllocator::DeallocateIfOwned(void* pointer)
{
    if (!Contains(pointer))
        return false;
    Deallocate(pointer);
    return true;
}

bool BaseAllocator::IsAvailable() { return true; }
bool BaseAllocator::CheckIntegrity() { return true; }
size_t BaseAllocator::GetAllocatedMemorySize() { return m_TotalAllocatedBytes; }
size_t BaseAllocator::GetReservedMemorySize() { return m_TotalReservedBytes; }
size_t BaseAllocator::GetPeakAllocatedMemorySize() { return m_PeakAllocatedBytes; }
size_t BaseAllocator::GetBookkeepingMemorySize() { return m_BookKeepingMemoryUsage; }
int BaseAllocator::GetNumberOfAllocations() { return m_NumAllocations; }
void BaseAllocator::ThreadInitialize(BaseAllocator*) {}
void BaseAllocator::ThreadCleanup() {}
void BaseAllocator::FrameMaintenance(bool) {}
