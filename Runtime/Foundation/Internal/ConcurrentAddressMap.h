#pragma once
// The set of live block starts of an allocator that many threads allocate from and free to at once: one
// mark byte per 16-byte granule, so that marking and clearing are plain byte stores that need neither a lock
// nor an atomic read-modify-write (two blocks never share a granule). Nodes of the radix tree (one root per
// 4 GiB window; address bits 25-31, 18-24 and 13-17 pick the children, a leaf covers 8 KiB) are only ever
// added, under the map's lock, and published with release stores, so lookups walk the tree without a lock.
// Reads never touch the memory an address points at.
#include "Runtime/Foundation/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class ConcurrentAddressMap {
public:
    ConcurrentAddressMap();
    ~ConcurrentAddressMap();
    ConcurrentAddressMap(const ConcurrentAddressMap&) = delete;
    ConcurrentAddressMap& operator=(const ConcurrentAddressMap&) = delete;

    // False when a node could not be had (or the windows are used up); the map is then unchanged.
    bool Mark(const void* pointer)
    {
        const uint64_t address = reinterpret_cast<uintptr_t>(pointer);
        Leaf* leaf = FindLeaf(address);
        if (leaf == nullptr && (leaf = AddLeaf(address)) == nullptr)
            return false;
        leaf->marks[MarkIndex(address)].store(1, std::memory_order_relaxed);
        return true;
    }
    void Clear(const void* pointer);
    bool Test(const void* pointer) const;
    // Test and, when marked, Clear: one lookup for a free. Two threads freeing one block at once is a
    // double free of the caller's; the map does not arbitrate it.
    bool TestAndClear(const void* pointer)
    {
        const uint64_t address = reinterpret_cast<uintptr_t>(pointer);
        if ((address & 15) != 0)
            return false;
        Leaf* leaf = FindLeaf(address);
        if (leaf == nullptr || leaf->marks[MarkIndex(address)].load(std::memory_order_relaxed) == 0)
            return false;
        leaf->marks[MarkIndex(address)].store(0, std::memory_order_relaxed);
        return true;
    }
    size_t GetBookkeepingBytes() const { return m_BookkeepingBytes.load(std::memory_order_relaxed); }

    static constexpr int kMaxWindows = 64;
    struct Root;
    struct Leaf {
        std::atomic<uint8_t> marks[512];
    };

private:
    // The leaf of the calling thread's last lookup: blocks allocated together mostly share one, and the walk
    // to it is four dependent loads.
    struct LeafCache {
        uint64_t identity;
        uint64_t key;
        Leaf* leaf;
    };
    static inline constinit thread_local LeafCache t_LeafCache{0, 0, nullptr};
    static constexpr int kLeafShift = 13;
    static uint32_t MarkIndex(uint64_t address) { return (uint32_t(address) >> 4) & 511; }

    Leaf* FindLeaf(uint64_t address) const
    {
        const LeafCache& cache = t_LeafCache;
        if (__builtin_expect(cache.identity == m_Identity && cache.key == (address >> kLeafShift), 1))
            return cache.leaf;
        return WalkToLeaf(address);
    }
    Leaf* WalkToLeaf(uint64_t address) const;
    Leaf* AddLeaf(uint64_t address);

    struct Window {
        std::atomic<uint32_t> highWord;
        std::atomic<Root*> root;
    };
    Window m_Windows[kMaxWindows];
    std::atomic<int> m_WindowCount{0};
    std::atomic<size_t> m_BookkeepingBytes{0};
    uint64_t m_Identity;  // never reused, so that a thread's cached leaf of a destroyed map is never taken
    Mutex m_Mutex;        // node additions only
};
