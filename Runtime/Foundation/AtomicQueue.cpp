#include "Runtime/Foundation/Internal/AtomicQueue.h"

#include "Runtime/Foundation/Internal/AtomicPair.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <cstddef>
#include <new>

static_assert(offsetof(AtomicQueue, head) == 0 && offsetof(AtomicQueue, counter) == 8 && alignof(AtomicQueue) == 16,
              "the head is swapped as one 16-byte pair");

namespace {

constexpr int kPayloadWords = 3;

AtomicPairValue* HeadPair(AtomicQueue* queue) { return reinterpret_cast<AtomicPairValue*>(queue); }

// Links and payload words of a node may be read by a consumer that lost the race for it, so the queue itself
// always accesses them atomically.
inline void StoreLink(AtomicQueueNode* node, AtomicQueueNode* next, int order)
{
    __atomic_store_n(&node->next, next, order);
}

}  // namespace

AtomicQueue* AtomicQueue::Create()
{
    void* memory = MallocWithLabel(sizeof(AtomicQueue), alignof(AtomicQueue), kMemThread);
    if (memory == nullptr)
        return nullptr;
    void* dummyMemory = MallocWithLabel(sizeof(AtomicQueueNode), 16, kMemThread);
    if (dummyMemory == nullptr) {
        FreeWithLabel(memory, kMemThread);
        return nullptr;
    }
    AtomicQueueNode* dummy = new (dummyMemory) AtomicQueueNode;
    dummy->next = nullptr;
    for (int i = 0; i < kPayloadWords; ++i)
        dummy->data[i] = nullptr;
    AtomicQueue* queue = new (memory) AtomicQueue;
    queue->head = dummy;
    queue->counter = 0;
    __atomic_store_n(&queue->tail, dummy, __ATOMIC_RELEASE);
    return queue;
}

void AtomicQueue::Destroy(AtomicQueue* queue)
{
    if (queue == nullptr)
        return;
    FreeWithLabel(__atomic_load_n(&queue->tail, __ATOMIC_ACQUIRE), kMemThread);
    FreeWithLabel(queue, kMemThread);
}

void AtomicQueue::Enqueue(AtomicQueueNode* node) { EnqueueChain(node, node); }

void AtomicQueue::EnqueueChain(AtomicQueueNode* first, AtomicQueueNode* last)
{
    StoreLink(last, nullptr, __ATOMIC_RELAXED);
    AtomicQueueNode* previous = __atomic_exchange_n(&tail, last, __ATOMIC_ACQ_REL);
    // Until this store the chain is invisible to consumers; the release publishes its links and payloads.
    StoreLink(previous, first, __ATOMIC_RELEASE);
}

AtomicQueueNode* AtomicQueue::Dequeue()
{
    AtomicPairValue* headPair = HeadPair(this);
    AtomicPairValue expected = AtomicPairLoad(headPair);
    for (;;) {
        AtomicQueueNode* dummy = AtomicPairPointer<AtomicQueueNode>(expected);
        void* payload[kPayloadWords];
        VEXIL_SPECULATIVE_READS_BEGIN();
        AtomicQueueNode* next = __atomic_load_n(&dummy->next, __ATOMIC_ACQUIRE);
        if (next != nullptr) {
            for (int i = 0; i < kPayloadWords; ++i)
                payload[i] = __atomic_load_n(&next->data[i], __ATOMIC_RELAXED);
        }
        VEXIL_SPECULATIVE_READS_END();
        if (next == nullptr) {
            // The dummy may have been dequeued and enqueued again (link cleared) after the head was read; only
            // an unchanged head proves that the queue was empty when its link was read.
            AtomicPairValue current = AtomicPairLoad(headPair);
            if (current == expected)
                return nullptr;
            expected = current;
            continue;
        }
        if (AtomicPairCompareExchange(headPair, expected, MakeAtomicPair(next, AtomicPairCounter(expected) + 1))) {
            for (int i = 0; i < kPayloadWords; ++i)
                __atomic_store_n(&dummy->data[i], payload[i], __ATOMIC_RELAXED);
            return dummy;
        }
    }
}
