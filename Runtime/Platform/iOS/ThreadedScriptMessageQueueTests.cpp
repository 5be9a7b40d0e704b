// The script-message queue across threads: producers queueing while the main thread drains lose nothing and
// keep each producer's order, and a producer never waits for the scripts a drain is running.
#include "Runtime/Platform/iOS/Internal/ScriptMessageQueue.h"

#include "Runtime/Platform/iOS/TestSupport/ScriptMessageQueueTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using ScriptMessageTest::g_Heard;
using ScriptMessageTest::Listener;
using Arg = ScriptMessageArgument;

namespace {

using ThreadedScriptMessageQueueTest = ScriptMessageTest::ScriptMessageQueueTest;

bool s_ProducerFinishedInTime = false;

}  // namespace

TEST_F(ThreadedScriptMessageQueueTest, ProducersOnSeveralThreadsLoseNothingAndKeepTheirOrder)
{
    MakeListener("Target");
    constexpr int kProducers = 4;
    constexpr int kMessagesEach = 200;
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([p, &finished] {
            for (int i = 0; i < kMessagesEach; ++i) {
                const std::string text = std::to_string(p) + " " + std::to_string(i);
                ScriptMessageQueue::Get().Add("Target", "Hear", Arg::String(text.data(), text.size()));
            }
            finished.fetch_add(1);
        });
    }
    // The main thread drains while they queue, as frames would.
    while (finished.load() < kProducers)
        EXPECT_EQ(Drain(), "");
    for (std::thread& producer : producers)
        producer.join();
    EXPECT_EQ(Drain(), "");

    ASSERT_EQ(g_Heard.size(), size_t(kProducers * kMessagesEach));
    int next[kProducers] = {};
    for (const std::string& heard : g_Heard) {
        int producer = -1;
        int index = -1;
        ASSERT_EQ(sscanf(heard.c_str(), "Hear String %d %d", &producer, &index), 2) << heard;
        ASSERT_GE(producer, 0);
        ASSERT_LT(producer, kProducers);
        EXPECT_EQ(index, next[producer]) << "producer " << producer;
        next[producer] = index + 1;
    }
    EXPECT_EQ(ScriptMessageQueue::Get().GetCount(), 0u);
}

TEST_F(ThreadedScriptMessageQueueTest, AProducerThreadIsNotBlockedWhileAScriptRuns)
{
    MakeListener("Target");
    s_ProducerFinishedInTime = false;
    // Inside the script call: another thread queues a message and the script waits for it. Holding the
    // queue's lock over script calls would leave the producer stuck until the wait gave up.
    Listener::s_DuringDelivery = [] {
        auto added = std::make_shared<std::promise<void>>();
        std::future<void> done = added->get_future();
        std::thread producer([added] {
            ScriptMessageQueue::Get().Add("Target", "Hear", Arg::Integer(8));
            added->set_value();
        });
        s_ProducerFinishedInTime = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // A stuck producer would only finish once the drain let go: joining it here would hang the test.
        if (s_ProducerFinishedInTime)
            producer.join();
        else
            producer.detach();
    };
    ScriptMessageQueue::Get().Add("Target", "Block", Arg());
    EXPECT_EQ(Drain(), "");
    EXPECT_TRUE(s_ProducerFinishedInTime);
    // Queued during the drain: delivered by it, after the message being delivered.
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"Block", "Hear Int32 8"}));
}
