#pragma once
// Lock-free FIFO with many producers and many consumers. The head always points to a dummy node; Dequeue moves
// payloads, not node identities: it returns the former dummy carrying the dequeued payload.
#include <cstdint>

struct AtomicQueueNode {
    AtomicQueueNode* next;
    void* data[3];  // payload
};

struct alignas(16) AtomicQueue {
    AtomicQueueNode* head;   // the dummy
    uint64_t counter;
    AtomicQueueNode* tail;   // last node linked in

    static AtomicQueue* Create();                 // queue and its first dummy, label Thread
    static void Destroy(AtomicQueue* queue);      // frees the node at the tail (the dummy of an empty queue)
    void Enqueue(AtomicQueueNode* node);
    void EnqueueChain(AtomicQueueNode* first, AtomicQueueNode* last);
    AtomicQueueNode* Dequeue();                   // null when empty
};
