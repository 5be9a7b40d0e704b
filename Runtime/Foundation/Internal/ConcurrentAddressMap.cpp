/*
 * Keeps address marks in a radix tree that threads can read without a lock while it grows.
 * WalkToLeaf follows atomic child pointers and returns null where nothing has been built; AddLeaf
 * takes the mutex, searches again and builds the missing levels. Each new node is zeroed before a
 * release store makes it reachable, and the readers' acquire loads pair with that store. Nodes are
 * never unlinked while the map lives, so a leaf pointer once obtained stays valid until the
 * destructor.
 */
#include "Runtime/Foundation/Internal/ConcurrentAddressMap.h"

#include "Runtime/Foundation/Internal/LowLevelAllocator.h"
#include "Runtime/Foundation/LogAssert.h"

namespace {
struct ConcurrentLevel3 {
    std::atomic<ConcurrentAddressMap::Leaf*> children[32];
};
struct ConcurrentLevel2 {
    std::atomic<ConcurrentLevel3*> children[128];
};
}  // namespace
struct ConcurrentAddressMap::Root {
    std::atomic<ConcurrentLevel2*> children[128];
};

namespace {
// Gives each map its own number, starting at 1. Unlike the object's address, it is not taken again
// by a later map built in the same memory.
std::atomic<uint64_t> s_NextConcurrentMapIdentity{1};

template <class Node>
Node* NewConcurrentNode(std::atomic<size_t>& bookkeeping)
{
    // Zero bytes are null pointers and clear marks for these atomics.
    Node* node = static_cast<Node*>(LowLevelAllocator::Calloc(1, sizeof(Node)));
    if (node != nullptr)
        bookkeeping.fetch_add(sizeof(Node), std::memory_order_relaxed);
    return node;
}

// The child at `index`, made under the map's lock when missing.
template <class Child, class Node>
Child* ConcurrentChildOrNew(Node* node, uint32_t index, std::atomic<size_t>& bookkeeping)
{
    // The lock leaves no other writer between this load and the store below, so two threads cannot
    // both create the child and lose one. An existing child is simply returned.
    Child* child = node->children[index].load(std::memory_order_acquire);
    // Release order makes the zeroed contents visible to a lock-free reader that loads this
    // pointer with acquire. A weaker store could let it see the node before its zeros.
    if (child == nullptr && (child = NewConcurrentNode<Child>(bookkeeping)) != nullptr)
        node->children[index].store(child, std::memory_order_release);
    return child;
}
}  // namespace

ConcurrentAddressMap::ConcurrentAddressMap() : m_Windows{}, m_Identity(s_NextConcurrentMapIdentity.fetch_add(1)) {}

// No other thread may still be using the map: nodes are freed without the lock, and relaxed loads
// are enough only because nothing changes any more.
ConcurrentAddressMap::~ConcurrentAddressMap()
{
    const int count = m_WindowCount.load(std::memory_order_acquire);
    for (int w = 0; w < count; ++w) {
        Root* root = m_Windows[w].root.load(std::memory_order_relaxed);
        for (auto& level2Slot : root->children) {
            ConcurrentLevel2* level2 = level2Slot.load(std::memory_order_relaxed);
            if (level2 == nullptr)
                continue;
            for (auto& level3Slot : level2->children) {
                ConcurrentLevel3* level3 = level3Slot.load(std::memory_order_relaxed);
                if (level3 == nullptr)
                    continue;
                for (auto& leaf : level3->children)
                    LowLevelAllocator::Free(leaf.load(std::memory_order_relaxed));
                LowLevelAllocator::Free(level3);
            }
            LowLevelAllocator::Free(level2);
        }
        LowLevelAllocator::Free(root);
    }
}

ConcurrentAddressMap::Leaf* ConcurrentAddressMap::WalkToLeaf(uint64_t address) const
{
    const uint64_t key = address >> kLeafShift;
    const uint32_t highWord = uint32_t(address >> 32);
    // Pairs with the release store of the count in AddLeaf: every slot below the count read here
    // already has its high word and root, which is why the high word can be read relaxed.
    const int count = m_WindowCount.load(std::memory_order_acquire);
    const Root* root = nullptr;
    for (int w = 0; w < count; ++w) {
        if (m_Windows[w].highWord.load(std::memory_order_relaxed) == highWord) {
            root = m_Windows[w].root.load(std::memory_order_acquire);
            break;
        }
    }
    if (root == nullptr)
        return nullptr;
    const uint32_t low = uint32_t(address);
    const ConcurrentLevel2* level2 = root->children[(low >> 25) & 127].load(std::memory_order_acquire);
    if (level2 == nullptr)
        return nullptr;
    const ConcurrentLevel3* level3 = level2->children[(low >> 18) & 127].load(std::memory_order_acquire);
    if (level3 == nullptr)
        return nullptr;
    Leaf* leaf = level3->children[(low >> 13) & 31].load(std::memory_order_acquire);
    // The identity is stored beside the key because two maps can have different leaves for the
    // same address range. A missing leaf is not recorded, since AddLeaf may create it at any
    // moment.
    if (leaf != nullptr)
        t_LeafCache = {m_Identity, key, leaf};
    return leaf;
}

// Returns the leaf for the address, existing or new, or null when a node or window cannot be had.
// It sets no mark and does not fill the leaf cache.
ConcurrentAddressMap::Leaf* ConcurrentAddressMap::AddLeaf(uint64_t address)
{
    AutoLock lock(m_Mutex);
    const uint32_t highWord = uint32_t(address >> 32);
    const int count = m_WindowCount.load(std::memory_order_relaxed);
    Root* root = nullptr;
    // Searched again under the lock, because another thread may have added this window after the
    // caller's own walk found nothing.
    for (int w = 0; w < count && root == nullptr; ++w) {
        if (m_Windows[w].highWord.load(std::memory_order_relaxed) == highWord)
            root = m_Windows[w].root.load(std::memory_order_relaxed);
    }
    if (root == nullptr) {
        // A slot goes to each distinct upper half of an address, however few addresses share it,
        // so the limit counts 4 GiB windows touched and not bytes in use.
        VEXIL_FAIL_IF_V(count == kMaxWindows, nullptr, "Using memoryadresses from more that 16GB of memory");
        if ((root = NewConcurrentNode<Root>(m_BookkeepingBytes)) == nullptr)
            return nullptr;
        m_Windows[count].highWord.store(highWord, std::memory_order_relaxed);
        m_Windows[count].root.store(root, std::memory_order_relaxed);
        // Must come last. With two windows, slot 2 is filled first and only then does the count
        // become 3, so a reader never looks into a half-written slot.
        m_WindowCount.store(count + 1, std::memory_order_release);
    }
    const uint32_t low = uint32_t(address);
    ConcurrentLevel2* level2 = ConcurrentChildOrNew<ConcurrentLevel2>(root, (low >> 25) & 127, m_BookkeepingBytes);
    // A failed level stops the descent with null. Levels already linked stay in place, empty, and
    // the next AddLeaf in their range picks them up.
    ConcurrentLevel3* level3 =
        level2 ? ConcurrentChildOrNew<ConcurrentLevel3>(level2, (low >> 18) & 127, m_BookkeepingBytes) : nullptr;
    return level3 ? ConcurrentChildOrNew<Leaf>(level3, (low >> 13) & 31, m_BookkeepingBytes) : nullptr;
}

void ConcurrentAddressMap::Clear(const void* pointer)
{
    const uint64_t address = reinterpret_cast<uintptr_t>(pointer);
    // A plain store replaces the whole mark element, so no read-modify-write is needed here. With
    // no leaf there is no mark to clear, and none is built for it.
    if (Leaf* leaf = FindLeaf(address))
        leaf->marks[MarkIndex(address)].store(0, std::memory_order_relaxed);
}

bool ConcurrentAddressMap::Test(const void* pointer) const
{
    const uint64_t address = reinterpret_cast<uintptr_t>(pointer);
    if ((address & 15) != 0)
        return false;  // block starts are 16-byte aligned; anything else is inside a block or foreign
    const Leaf* leaf = FindLeaf(address);
    // Relaxed order covers the mark alone: seeing it set does not make another thread's writes to
    // the block visible.
    return leaf != nullptr && leaf->marks[MarkIndex(address)].load(std::memory_order_relaxed) != 0;
}
