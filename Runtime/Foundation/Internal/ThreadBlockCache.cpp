#include "Runtime/Foundation/Internal/ThreadBlockCache.h"

#include "Runtime/Foundation/Internal/LowLevelAllocator.h"

namespace ThreadBlockCache {
namespace {
void FreeAll(Lists& lists)
{
    for (int c = 1; c <= kClasses; ++c) {
        void* raw = lists.heads[c];
        while (raw != nullptr) {
            void* next = *static_cast<void**>(raw);
            LowLevelAllocator::Free(raw);
            raw = next;
        }
        lists.heads[c] = nullptr;
    }
}

// Gives the blocks back at the thread's exit and leaves every class full, so nothing is kept after it
// (later exit clean-ups of the thread still free blocks).
struct ExitRelease {
    ~ExitRelease()
    {
        Lists& lists = t_Lists;
        FreeAll(lists);
        for (uint8_t& count : lists.counts)
            count = kBlocksPerClass;
    }
};
}  // namespace

bool KeepSlow(void* raw, int c)
{
    Lists& lists = t_Lists;
    if (lists.armed)
        return false;  // the class is full, or the thread is past its exit release
    static thread_local ExitRelease release;
    (void)release;
    lists.armed = true;
    for (uint8_t& count : lists.counts)
        count = 0;
    return Keep(raw, c);
}

void ReleaseCallingThread()
{
    Lists& lists = t_Lists;
    FreeAll(lists);
    if (lists.counts[0] == 0) {  // armed and not yet exited: the classes are empty now
        for (uint8_t& count : lists.counts)
            count = 0;
    }
}

int CallingThreadBlocks()
{
    int blocks = 0;
    for (int c = 1; c <= kClasses; ++c) {
        for (void* raw = t_Lists.heads[c]; raw != nullptr; raw = *static_cast<void**>(raw))
            ++blocks;
    }
    return blocks;
}
}  // namespace ThreadBlockCache
