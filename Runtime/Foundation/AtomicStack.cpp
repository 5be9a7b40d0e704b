#include "Runtime/Foundation/Internal/AtomicStack.h"

#include "Runtime/Foundation/Internal/AtomicPair.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <new>

static_assert(sizeof(AtomicStack) == 16 && alignof(AtomicStack) == 16, "the head is swapped as one 16-byte pair");

namespace {

AtomicPairValue* HeadPair(AtomicStack* stack) { return reinterpret_cast<AtomicPairValue*>(stack); }

// Links are written while stale poppers may still read them, so they are always accessed atomically.
inline void StoreLink(AtomicNode* node, AtomicNode* next) { __atomic_store_n(&node->next, next, __ATOMIC_RELAXED); }

}  // namespace

AtomicStack* AtomicStack::Create()
{
    void* memory = MallocWithLabel(sizeof(AtomicStack), alignof(AtomicStack), kMemThread);
    if (memory == nullptr)
        return nullptr;
    AtomicStack* stack = new (memory) AtomicStack;
    stack->top = nullptr;
    stack->counter = 0;
    return stack;
}

void AtomicStack::Destroy(AtomicStack* stack)
{
    if (stack != nullptr)
        FreeWithLabel(stack, kMemThread);
}

void AtomicStack::Push(AtomicNode* node) { PushChain(node, node); }

void AtomicStack::PushChain(AtomicNode* first, AtomicNode* last)
{
    AtomicPairValue* head = HeadPair(this);
    AtomicPairValue expected = AtomicPairLoad(head);
    for (;;) {
        StoreLink(last, AtomicPairPointer<AtomicNode>(expected));
        if (AtomicPairCompareExchange(head, expected, MakeAtomicPair(first, AtomicPairCounter(expected) + 1)))
            return;
    }
}

AtomicNode* AtomicStack::Pop()
{
    AtomicPairValue* head = HeadPair(this);
    AtomicPairValue expected = AtomicPairLoad(head);
    for (;;) {
        AtomicNode* top = AtomicPairPointer<AtomicNode>(expected);
        if (top == nullptr)
            return nullptr;
        // top may already have been taken by another thread; its link is then stale and the swap fails.
        VEXIL_SPECULATIVE_READS_BEGIN();
        AtomicNode* next = __atomic_load_n(&top->next, __ATOMIC_RELAXED);
        VEXIL_SPECULATIVE_READS_END();
        if (AtomicPairCompareExchange(head, expected, MakeAtomicPair(next, AtomicPairCounter(expected) + 1)))
            return top;
    }
}

AtomicNode* AtomicStack::PopAll()
{
    AtomicPairValue* head = HeadPair(this);
    AtomicPairValue expected = AtomicPairLoad(head);
    while (!AtomicPairCompareExchange(head, expected, MakeAtomicPair(nullptr, AtomicPairCounter(expected) + 1))) {}
    return AtomicPairPointer<AtomicNode>(expected);
}
