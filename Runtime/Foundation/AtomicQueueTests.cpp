#include "Runtime/Foundation/Internal/AtomicQueue.h"
#include "Runtime/Foundation/Internal/AtomicStack.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Queue nodes change hands with the queue's own dummy, so each one is allocated on its own with label Thread.
AtomicQueueNode* NewNode(uintptr_t value)
{
    AtomicQueueNode* node = static_cast<AtomicQueueNode*>(MallocWithLabel(sizeof(AtomicQueueNode), 16, kMemThread));
    node->next = nullptr;
    node->data[0] = reinterpret_cast<void*>(value);
    node->data[1] = nullptr;
    node->data[2] = nullptr;
    return node;
}

uintptr_t ValueOf(const AtomicQueueNode* node) { return reinterpret_cast<uintptr_t>(node->data[0]); }

}  // namespace

TEST(AtomicQueue, DequeueHandsOutTheFormerDummyWithTheNextPayload)
{
    AtomicQueue* queue = AtomicQueue::Create();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(queue) % 16, 0u);
    EXPECT_EQ(queue->Dequeue(), nullptr);
    EXPECT_EQ(queue->counter, 0u);

    AtomicQueueNode* firstDummy = queue->head;
    AtomicQueueNode* a = NewNode(1);
    AtomicQueueNode* b = NewNode(2);
    queue->Enqueue(a);
    queue->Enqueue(b);

    AtomicQueueNode* first = queue->Dequeue();
    EXPECT_EQ(first, firstDummy);
    EXPECT_EQ(ValueOf(first), 1u);
    AtomicQueueNode* second = queue->Dequeue();
    EXPECT_EQ(second, a);
    EXPECT_EQ(ValueOf(second), 2u);
    EXPECT_EQ(queue->head, b);
    EXPECT_EQ(queue->counter, 2u);
    EXPECT_EQ(queue->Dequeue(), nullptr);
    EXPECT_EQ(queue->counter, 2u);

    FreeWithLabel(first, kMemThread);
    FreeWithLabel(second, kMemThread);
    AtomicQueue::Destroy(queue);  // frees b, the dummy left behind
}

TEST(AtomicQueue, ChainsKeepTheirOrderBehindSingleNodes)
{
    AtomicQueue* queue = AtomicQueue::Create();
    AtomicQueueNode* nodes[4];
    for (uintptr_t i = 0; i < 4; ++i)
        nodes[i] = NewNode(i + 10);
    queue->Enqueue(nodes[0]);
    nodes[1]->next = nodes[2];
    nodes[2]->next = nodes[3];
    queue->EnqueueChain(nodes[1], nodes[3]);

    std::vector<AtomicQueueNode*> handedOut;
    for (uintptr_t expected = 10; expected < 14; ++expected) {
        AtomicQueueNode* node = queue->Dequeue();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(ValueOf(node), expected);
        handedOut.push_back(node);
    }
    EXPECT_EQ(queue->Dequeue(), nullptr);
    EXPECT_EQ(queue->tail, nodes[3]);
    for (AtomicQueueNode* node : handedOut)
        FreeWithLabel(node, kMemThread);
    AtomicQueue::Destroy(queue);
}

// Producers and consumers share a small node pool (an AtomicStack), so nodes, the queue's dummy among them,
// go round many times while other consumers hold stale heads. Every item must arrive exactly once, and each
// consumer must see every producer's items in the order they were produced.
TEST(AtomicQueue, ConcurrentProducersAndConsumersKeepOrderAndLoseNothing)
{
    constexpr int kProducers = 3;
    constexpr int kConsumers = 3;
    constexpr int kItemsPerProducer = 20000;
    constexpr int kPoolNodes = 8;
    constexpr uintptr_t kMagic = 0x5eed;

    AtomicQueue* queue = AtomicQueue::Create();
    AtomicStack* pool = AtomicStack::Create();
    for (int i = 0; i < kPoolNodes; ++i)
        pool->Push(reinterpret_cast<AtomicNode*>(NewNode(0)));
    // A broken queue loses nodes or items; the threads then give up at the deadline instead of waiting forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::atomic<bool> gaveUp{false};
    auto pastDeadline = [&] {
        if (std::chrono::steady_clock::now() < deadline)
            return false;
        gaveUp.store(true);
        return true;
    };
    auto takeFromPool = [&]() -> AtomicQueueNode* {
        for (;;) {
            if (AtomicNode* node = pool->Pop())
                return reinterpret_cast<AtomicQueueNode*>(node);
            if (pastDeadline())
                return nullptr;
            std::this_thread::yield();
        }
    };

    std::unique_ptr<std::atomic<int>[]> received(new std::atomic<int>[kProducers * kItemsPerProducer]);
    for (int i = 0; i < kProducers * kItemsPerProducer; ++i)
        received[i].store(0);
    std::atomic<int> consumed{0};
    std::atomic<int> corrupt{0};
    std::atomic<int> outOfOrder{0};

    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p) {
        threads.emplace_back([&, p] {
            for (int seq = 0; seq < kItemsPerProducer;) {
                // Every fifth item goes in as a chain of two, to mix EnqueueChain with Enqueue.
                int count = (seq % 5 == 0 && seq + 1 < kItemsPerProducer) ? 2 : 1;
                AtomicQueueNode* chain[2];
                for (int k = 0; k < count; ++k) {
                    chain[k] = takeFromPool();
                    if (chain[k] == nullptr)
                        return;
                    chain[k]->data[0] = reinterpret_cast<void*>(uintptr_t(p));
                    chain[k]->data[1] = reinterpret_cast<void*>(uintptr_t(seq + k));
                    chain[k]->data[2] = reinterpret_cast<void*>(kMagic);
                }
                if (count == 2) {
                    chain[0]->next = chain[1];
                    queue->EnqueueChain(chain[0], chain[1]);
                } else {
                    queue->Enqueue(chain[0]);
                }
                seq += count;
            }
        });
    }
    for (int c = 0; c < kConsumers; ++c) {
        threads.emplace_back([&] {
            int lastSeen[kProducers];
            for (int& last : lastSeen)
                last = -1;
            while (consumed.load(std::memory_order_relaxed) < kProducers * kItemsPerProducer) {
                AtomicQueueNode* node = queue->Dequeue();
                if (node == nullptr) {
                    if (pastDeadline())
                        return;
                    std::this_thread::yield();
                    continue;
                }
                uintptr_t producer = reinterpret_cast<uintptr_t>(node->data[0]);
                uintptr_t seq = reinterpret_cast<uintptr_t>(node->data[1]);
                if (reinterpret_cast<uintptr_t>(node->data[2]) != kMagic || producer >= kProducers ||
                    seq >= uintptr_t(kItemsPerProducer)) {
                    corrupt.fetch_add(1);
                } else {
                    if (int(seq) <= lastSeen[producer])
                        outOfOrder.fetch_add(1);
                    lastSeen[producer] = int(seq);
                    received[producer * kItemsPerProducer + seq].fetch_add(1);
                }
                node->data[2] = nullptr;
                pool->Push(reinterpret_cast<AtomicNode*>(node));
                consumed.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    ASSERT_FALSE(gaveUp.load()) << "items or nodes were lost";
    EXPECT_EQ(corrupt.load(), 0);
    EXPECT_EQ(outOfOrder.load(), 0);
    int missing = 0, duplicated = 0;
    for (int i = 0; i < kProducers * kItemsPerProducer; ++i) {
        missing += received[i].load() == 0;
        duplicated += received[i].load() > 1;
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(duplicated, 0);
    EXPECT_EQ(queue->Dequeue(), nullptr);

    // The pool holds as many nodes as it started with (the queue's first dummy among them, most likely);
    // the queue keeps one as its dummy and frees it.
    int poolCount = 0;
    for (AtomicNode* node = pool->PopAll(); node != nullptr;) {
        AtomicNode* next = node->next;
        FreeWithLabel(node, kMemThread);
        node = next;
        ++poolCount;
    }
    EXPECT_EQ(poolCount, kPoolNodes);
    AtomicStack::Destroy(pool);
    AtomicQueue::Destroy(queue);
}
