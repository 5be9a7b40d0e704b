#pragma once
// The heap blocks the calling thread has had from the engine's allocators (every allocation and reallocation
// of the default, new/delete and heap allocators; the TempAlloc stacks are not counted), never counted down:
// the difference of two readings is how many a stretch of code on this thread asked for.
#include <cstdint>

namespace AllocatorCounts {
inline constinit thread_local uint64_t t_BlocksMade = 0;
}
inline uint64_t GetThreadHeapBlocksMade() { return AllocatorCounts::t_BlocksMade; }
