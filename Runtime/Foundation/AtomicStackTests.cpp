#include "Runtime/Foundation/Internal/AtomicStack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

struct TestNode {
    AtomicNode link;           // first word, as the stack requires
    std::atomic<int> held{0};  // 1 while some thread owns the node: catches a node handed out twice
    int visits = 0;            // written plainly by each owner: the stack must order the owners
};

AtomicNode* AsLink(TestNode& node) { return &node.link; }
TestNode* AsNode(AtomicNode* link) { return reinterpret_cast<TestNode*>(link); }

}  // namespace

TEST(AtomicStack, EmptyPopKeepsCounterAndPopAllAdvancesIt)
{
    AtomicStack* stack = AtomicStack::Create();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stack) % 16, 0u);
    EXPECT_EQ(stack->Pop(), nullptr);
    EXPECT_EQ(stack->counter, 0u);
    EXPECT_EQ(stack->PopAll(), nullptr);
    EXPECT_EQ(stack->counter, 1u);
    AtomicStack::Destroy(stack);
}

TEST(AtomicStack, LastInFirstOutWithChains)
{
    TestNode nodes[5];
    AtomicStack* stack = AtomicStack::Create();
    stack->Push(AsLink(nodes[0]));
    stack->Push(AsLink(nodes[1]));
    nodes[2].link.next = AsLink(nodes[3]);
    nodes[3].link.next = AsLink(nodes[4]);
    stack->PushChain(AsLink(nodes[2]), AsLink(nodes[4]));
    EXPECT_EQ(stack->counter, 3u);

    const int expectedOrder[] = {2, 3, 4, 1};
    for (int index : expectedOrder)
        EXPECT_EQ(stack->Pop(), AsLink(nodes[index]));
    EXPECT_EQ(stack->counter, 7u);

    // The node comes back to the top, but the counter tells the two states apart.
    stack->Push(AsLink(nodes[1]));
    EXPECT_EQ(stack->top, AsLink(nodes[1]));
    EXPECT_EQ(stack->counter, 8u);

    AtomicNode* chain = stack->PopAll();
    ASSERT_EQ(chain, AsLink(nodes[1]));
    EXPECT_EQ(chain->next, AsLink(nodes[0]));
    EXPECT_EQ(chain->next->next, nullptr);
    EXPECT_EQ(stack->top, nullptr);
    EXPECT_EQ(stack->counter, 9u);
    AtomicStack::Destroy(stack);
}

// A small pool recycled through the stack by several threads, so that nodes come back to the top while other
// threads sit between their read and their swap. No node may be lost or handed to two threads at once.
TEST(AtomicStack, ConcurrentReuseLosesAndDuplicatesNothing)
{
    constexpr int kNodes = 12;
    constexpr int kThreads = 4;
    constexpr int kIterations = 40000;
    std::vector<TestNode> nodes(kNodes);
    AtomicStack* stack = AtomicStack::Create();
    for (TestNode& node : nodes)
        stack->Push(AsLink(node));

    std::atomic<int> duplicates{0};
    std::atomic<long> taken{0};
    auto take = [&](AtomicNode* link) {
        TestNode* node = AsNode(link);
        if (node->held.exchange(1, std::memory_order_relaxed) != 0)
            duplicates.fetch_add(1);
        ++node->visits;
        taken.fetch_add(1, std::memory_order_relaxed);
    };
    auto release = [](AtomicNode* link) { AsNode(link)->held.store(0, std::memory_order_relaxed); };

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(1234 + t);
            for (int i = 0; i < kIterations; ++i) {
                int choice = random() % 16;
                if (choice == 0) {
                    // Take everything, then give it back as one chain.
                    AtomicNode* first = stack->PopAll();
                    if (first == nullptr)
                        continue;
                    // Bounded walk: a broken stack may have linked the nodes into a cycle.
                    AtomicNode* last = first;
                    int length = 0;
                    for (AtomicNode* link = first; link != nullptr && length <= kNodes; link = link->next, ++length) {
                        take(link);
                        last = link;
                    }
                    if (length > kNodes) {
                        duplicates.fetch_add(1);
                        return;
                    }
                    for (AtomicNode* link = first; link != nullptr; link = link->next)
                        release(link);
                    stack->PushChain(first, last);
                } else if (choice < 5) {
                    // Take up to three and push them back linked in a new order.
                    AtomicNode* held[3];
                    int count = 0;
                    while (count < 3 && (held[count] = stack->Pop()) != nullptr)
                        take(held[count++]);
                    if (count == 0)
                        continue;
                    for (int k = 0; k < count; ++k)
                        release(held[k]);
                    for (int k = count - 1; k > 0; --k)
                        held[k]->next = held[k - 1];
                    stack->PushChain(held[count - 1], held[0]);
                } else {
                    AtomicNode* link = stack->Pop();
                    if (link == nullptr)
                        continue;
                    take(link);
                    release(link);
                    stack->Push(link);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(duplicates.load(), 0);
    std::vector<int> seen(kNodes, 0);
    int count = 0;
    long visits = 0;
    for (AtomicNode* link = stack->PopAll(); link != nullptr && count <= kNodes; link = link->next, ++count) {
        TestNode* node = AsNode(link);
        ASSERT_GE(node, nodes.data());
        ASSERT_LT(node, nodes.data() + kNodes);
        ++seen[node - nodes.data()];
        visits += node->visits;
    }
    EXPECT_EQ(count, kNodes);
    for (int i = 0; i < kNodes; ++i)
        EXPECT_EQ(seen[i], 1) << "node " << i;
    EXPECT_EQ(visits, taken.load());
    AtomicStack::Destroy(stack);
}
