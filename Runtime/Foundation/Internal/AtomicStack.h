#pragma once
// Lock-free LIFO of caller-owned intrusive nodes. The head is {top, counter}, swapped as one 16-byte value,
// so a node popped and pushed back between another thread's read and swap cannot be mistaken for the old top.
// Nodes must stay readable memory (pooled, never freed) while any thread may still pop.
#include <cstdint>

struct AtomicNode {
    AtomicNode* next;  // first word: the link
};

// Every successful Push, PushChain, Pop and PopAll adds 1 to the counter; Pop of an empty stack does not.
struct alignas(16) AtomicStack {
    AtomicNode* top;
    uint64_t counter;

    static AtomicStack* Create();             // label Thread, 16-byte aligned; null when out of memory
    static void Destroy(AtomicStack* stack);  // nodes still on the stack are not touched
    void Push(AtomicNode* node);
    void PushChain(AtomicNode* first, AtomicNode* last);  // first..last already linked through next
    AtomicNode* Pop();                                    // null when empty
    AtomicNode* PopAll();                                 // the whole chain in stack order; advances the counter
};
