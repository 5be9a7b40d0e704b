/*
 * Keeps a set of 16-byte aligned addresses as single bits in a lazily built radix tree. Mark walks
 * from the window list down to a leaf and creates what is missing, while Clear, Test and
 * TestAndClear go through FindLeaf, which creates nothing. Both walks leave the leaf they reach in
 * a one-entry cache that the next call tries first. Nodes are freed only by the destructor, so a
 * cached leaf pointer stays valid as long as the map.
 */
#include "Runtime/Foundation/Internal/AddressMap.h"

#include "Runtime/Foundation/Internal/LowLevelAllocator.h"

// Address bits 25-31 pick the root's child, 18-24 the second level's, 13-17 the third level's; in the leaf,
// bits 9-12 pick the word and bits 4-8 the bit.
struct AddressMap::Leaf {
    // 16 words of 32 bits give 512 marks, one per 16 bytes, which makes the 8 KiB a leaf covers.
    uint32_t words[16];
};
namespace {
struct Level3 {
    AddressMap::Leaf* children[32];
};
// One entry here spans 256 KiB (32 leaves), so a whole node spans 32 MiB and the root's 128
// entries span 4 GiB.
struct Level2 {
    Level3* children[128];
};
}  // namespace
struct AddressMap::Root {
    Level2* children[128];
};

namespace {
template <class Node>
Node* NewNode(size_t& bookkeeping)
{
    // Zeroed memory is what makes a new node valid: null children in the inner levels, clear bits
    // in a leaf.
    Node* node = static_cast<Node*>(LowLevelAllocator::Calloc(1, sizeof(Node)));
    if (node != nullptr)
        bookkeeping += sizeof(Node);
    return node;
}
void FreeNode(void* node) { LowLevelAllocator::Free(node); }
constexpr int kLeafShift = 13;  // a leaf covers 8 KiB
uint32_t WordIndex(uint64_t address) { return (uint32_t(address) >> 9) & 15; }
// Example: 0x2630 lies in leaf slot 1, word 3, bit 3. The low four bits drop out, so 0x2638 would
// name the same bit; Test and TestAndClear therefore turn unaligned addresses away first.
uint32_t BitOf(uint64_t address) { return 1u << ((uint32_t(address) >> 4) & 31); }
}  // namespace

AddressMap::AddressMap() : m_InlineWindows{}, m_Windows(m_InlineWindows) {}

AddressMap::~AddressMap()
{
    // Goes bottom up, because a node's child pointers must be read before the node itself is
    // freed.
    for (int w = 0; w < m_WindowCount; ++w) {
        Root* root = m_Windows[w].root;
        for (Level2* level2 : root->children) {
            if (level2 == nullptr)
                continue;
            for (Level3* level3 : level2->children) {
                if (level3 == nullptr)
                    continue;
                for (AddressMap::Leaf* leaf : level3->children)
                    FreeNode(leaf);
                FreeNode(level3);
            }
            FreeNode(level2);
        }
        FreeNode(root);
    }
    if (m_Windows != m_InlineWindows)
        LowLevelAllocator::Free(m_Windows);
}

AddressMap::Window* AddressMap::FindWindow(uint32_t highWord) const
{
    for (int w = 0; w < m_WindowCount; ++w) {
        if (m_Windows[w].highWord == highWord)
            return &m_Windows[w];
    }
    return nullptr;
}

// Precondition: FindWindow found no window for highWord, since no duplicate check is made here.
// Growth moves the array, so Window pointers obtained earlier must not be used afterwards.
AddressMap::Window* AddressMap::AddWindow(uint32_t highWord)
{
    if (m_WindowCount == m_WindowCapacity) {
        // Capacity doubles, 5 to 10 to 20. The inline array is part of the object, so only a block
        // from an earlier growth is given back.
        const int capacity = m_WindowCapacity * 2;
        Window* windows = static_cast<Window*>(LowLevelAllocator::Malloc(sizeof(Window) * size_t(capacity)));
        if (windows == nullptr)
            return nullptr;
        for (int w = 0; w < m_WindowCount; ++w)
            windows[w] = m_Windows[w];
        if (m_Windows != m_InlineWindows)
            LowLevelAllocator::Free(m_Windows);
        m_Windows = windows;
        m_WindowCapacity = capacity;
    }
    Root* root = NewNode<Root>(m_BookkeepingBytes);
    if (root == nullptr)
        return nullptr;
    // The count rises only once the root exists, so a failed allocation never leaves a window with
    // a null root.
    Window* window = &m_Windows[m_WindowCount++];
    window->highWord = highWord;
    window->root = root;
    return window;
}

bool AddressMap::Mark(const void* pointer)
{
    const uint64_t address = reinterpret_cast<uintptr_t>(pointer);
    // The initial key of all ones cannot match, as an address shifted right by 13 has at most 51
    // bits. A match therefore implies a non-null leaf.
    if ((address >> kLeafShift) == m_CachedLeafKey) {
        m_CachedLeaf->words[WordIndex(address)] |= BitOf(address);
        return true;
    }
    const uint32_t low = uint32_t(address);
    Window* window = FindWindow(uint32_t(address >> 32));
    if (window == nullptr && (window = AddWindow(uint32_t(address >> 32))) == nullptr)
        return false;
    // Taken by reference, so that a new node is linked into its parent by the same assignment. If
    // a deeper allocation fails, the nodes made so far stay linked and empty, and a later Mark
    // uses them.
    Level2*& level2 = window->root->children[(low >> 25) & 127];
    if (level2 == nullptr && (level2 = NewNode<Level2>(m_BookkeepingBytes)) == nullptr)
        return false;
    Level3*& level3 = level2->children[(low >> 18) & 127];
    if (level3 == nullptr && (level3 = NewNode<Level3>(m_BookkeepingBytes)) == nullptr)
        return false;
    Leaf*& leaf = level3->children[(low >> 13) & 31];
    if (leaf == nullptr && (leaf = NewNode<Leaf>(m_BookkeepingBytes)) == nullptr)
        return false;
    leaf->words[WordIndex(address)] |= BitOf(address);
    m_CachedLeafKey = address >> kLeafShift;
    m_CachedLeaf = leaf;
    return true;
}

// Writes the mutable cache although it is const, so even Test needs the owner's lock.
AddressMap::Leaf* AddressMap::FindLeaf(uint64_t address) const
{
    if ((address >> kLeafShift) == m_CachedLeafKey)
        return m_CachedLeaf;
    const uint32_t low = uint32_t(address);
    const Window* window = FindWindow(uint32_t(address >> 32));
    if (window == nullptr)
        return nullptr;
    const Level2* level2 = window->root->children[(low >> 25) & 127];
    if (level2 == nullptr)
        return nullptr;
    const Level3* level3 = level2->children[(low >> 18) & 127];
    if (level3 == nullptr)
        return nullptr;
    Leaf* leaf = level3->children[(low >> 13) & 31];
    // A miss is not cached: a null leaf under a matching key would be dereferenced by Mark.
    if (leaf != nullptr) {
        m_CachedLeafKey = address >> kLeafShift;
        m_CachedLeaf = leaf;
    }
    return leaf;
}

void AddressMap::Clear(const void* pointer)
{
    const uint64_t address = reinterpret_cast<uintptr_t>(pointer);
    Leaf* leaf = FindLeaf(address);
    if (leaf != nullptr)
        leaf->words[WordIndex(address)] &= ~BitOf(address);
}

bool AddressMap::TestAndClear(const void* pointer)
{
    const uint64_t address = reinterpret_cast<uintptr_t>(pointer);
    if ((address & 15) != 0)
        return false;
    Leaf* leaf = FindLeaf(address);
    // An aligned address that is not marked, such as one already cleared, returns false and
    // changes nothing.
    if (leaf == nullptr || (leaf->words[WordIndex(address)] & BitOf(address)) == 0)
        return false;
    leaf->words[WordIndex(address)] &= ~BitOf(address);
    return true;
}

bool AddressMap::Test(const void* pointer) const
{
    const uint64_t address = reinterpret_cast<uintptr_t>(pointer);
    if ((address & 15) != 0)
        return false;  // block starts are 16-byte aligned; anything else is inside a block or foreign
    const Leaf* leaf = FindLeaf(address);
    return leaf != nullptr && (leaf->words[WordIndex(address)] & BitOf(address)) != 0;
}
