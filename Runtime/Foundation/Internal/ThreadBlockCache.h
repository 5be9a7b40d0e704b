#pragma once
// Freed small system blocks of the default allocators, kept by the freeing thread for its next requests, so
// that a thread allocating and freeing small blocks does not go to the system heap every time. The blocks are
// raw system blocks, unregistered and uncounted by the time they are kept: any default allocator can reuse
// one, and none has to be alive when they go back to the system at the thread's clean-up or exit.
#include <cstddef>
#include <cstdint>

namespace ThreadBlockCache {
// Class c (1 to kClasses) serves requested sizes 16(c - 1) + 1 to 16c at alignment 16 and keeps blocks of
// at least ClassRawSize(c) bytes. The default allocators give every small block at least that much room.
constexpr int kClasses = 16;
constexpr uint8_t kBlocksPerClass = 8;

inline int ClassOf(size_t size) { return size - 1 < size_t(kClasses) * 16 ? int((size + 15) >> 4) : 0; }
constexpr size_t ClassRawSize(int c) { return size_t(c) * 16 + 15 + 8; }

struct Lists {
    void* heads[kClasses + 1];  // linked through each block's first word
    // A class reads full until the thread's exit release is set up by its first kept block, and again after
    // that release has run: the one test on the path also catches both.
    uint8_t counts[kClasses + 1];
    bool armed;
};

constexpr Lists UnarmedLists()
{
    Lists lists{};
    for (uint8_t& count : lists.counts)
        count = kBlocksPerClass;
    return lists;
}

inline constinit thread_local Lists t_Lists = UnarmedLists();

// A kept block of class c (1 to kClasses), or null.
inline void* Take(int c)
{
    Lists& lists = t_Lists;
    void* raw = lists.heads[c];
    if (raw != nullptr) {
        lists.heads[c] = *static_cast<void**>(raw);
        --lists.counts[c];
    }
    return raw;
}

bool KeepSlow(void* raw, int c);

// Keeps a block of class c (1 to kClasses); false when the class is full or the thread is past its exit,
// and the caller gives the block back to the system.
inline bool Keep(void* raw, int c)
{
    Lists& lists = t_Lists;
    if (__builtin_expect(lists.counts[c] >= kBlocksPerClass, 0))
        return KeepSlow(raw, c);
    *static_cast<void**>(raw) = lists.heads[c];
    lists.heads[c] = raw;
    ++lists.counts[c];
    return true;
}

// Gives the calling thread's blocks back to the system; the thread keeps blocks again afterwards.
void ReleaseCallingThread();

// Blocks the calling thread keeps now.
int CallingThreadBlocks();
}  // namespace ThreadBlockCache
