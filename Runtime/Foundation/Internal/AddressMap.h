#pragma once
// A set of block start addresses, one bit per 16-byte granule, kept in a four-level radix tree under one
// root per 4 GiB window of the address space. Answers "is this the start of one of my blocks" by reading
// only its own nodes, never the memory the address points at. Not thread-safe: the owner locks.
#include <cstddef>
#include <cstdint>

class AddressMap {
public:
    AddressMap();
    ~AddressMap();
    AddressMap(const AddressMap&) = delete;
    AddressMap& operator=(const AddressMap&) = delete;

    // False when a node could not be had from the system; the map is then unchanged.
    bool Mark(const void* pointer);
    // Clears the mark. A leaf left empty stays for the next block in its 8 KiB, so that a block allocated
    // and freed alone there does not take and return a leaf every time (leaves cost under 1% of the
    // address range they cover, and all nodes go with the map).
    void Clear(const void* pointer);
    bool Test(const void* pointer) const;
    // Test and, when marked, Clear: one lookup for a free.
    bool TestAndClear(const void* pointer);
    size_t GetBookkeepingBytes() const { return m_BookkeepingBytes; }

    struct Root;
    struct Leaf;
    struct Window {
        uint32_t highWord;  // the upper 32 bits of every address under this root
        Root* root;
    };

private:
    Window* FindWindow(uint32_t highWord) const;
    Window* AddWindow(uint32_t highWord);
    Leaf* FindLeaf(uint64_t address) const;

    // Windows grow past the inline ones: a Linux process spreads its heaps over several 4 GiB windows.
    static constexpr int kInlineWindows = 5;
    Window m_InlineWindows[kInlineWindows];
    Window* m_Windows;
    int m_WindowCount = 0;
    int m_WindowCapacity = kInlineWindows;
    size_t m_BookkeepingBytes = 0;
    // The leaf of the last lookup: consecutive blocks mostly share one, and the walk to it is four
    // dependent loads.
    mutable uint64_t m_CachedLeafKey = ~uint64_t(0);
    mutable Leaf* m_CachedLeaf = nullptr;
};
