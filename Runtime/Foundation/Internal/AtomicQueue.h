#pragma once
// Lock-free FIFO with many producers and many consumers. The head always points to a dummy node; Dequeue moves
// payloads, not node identities: it returns the former dummy carrying the dequeued payload, and the node that
// held it becomes the new dummy. Nodes therefore change hands between the queue and its users: every node
// given to a queue must be allocated on its own with label Thread (Destroy frees the node left at the tail),
// and must stay readable memory while any thread may still dequeue.
#include <cstdint>

struct AtomicQueueNode {
    AtomicQueueNode* next;
    void* data[3];  // payload
};

struct alignas(16) AtomicQueue {
    AtomicQueueNode* head;  // the dummy
    uint64_t counter;       // +1 on every successful Dequeue
    AtomicQueueNode* tail;  // last node linked in

    static AtomicQueue* Create();             // queue and its first dummy, label Thread; null when out of memory
    static void Destroy(AtomicQueue* queue);  // frees the node at the tail (the dummy of an empty queue)
    void Enqueue(AtomicQueueNode* node);
    void EnqueueChain(AtomicQueueNode* first, AtomicQueueNode* last);  // first..last already linked through next
    AtomicQueueNode* Dequeue();                                        // null when empty
};
