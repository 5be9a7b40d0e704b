// The script-message queue across threads: producers queueing while the main thread drains lose nothing and
// keep each producer's order, and a producer never waits for the scripts a drain is running.
#include "Runtime/Platform/iOS/Internal/ScriptMessageQueue.h"

#include "Runtime/Platform/iOS/TestSupport/ScriptMessageQueueTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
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

// The producers queue in phases the main thread opens: in each, every producer queues a few messages while the
// main thread drains, racing the drain's hand-over for real. What the phases bound is how much can arrive
// during one drain: fewer messages than the drain has rounds, so a drain never meets its round limit (and its
// warning) however the threads are scheduled. Free-running producers could outpace the rounds of a drain on a
// loaded machine, and the test then failed on the warning.
TEST_F(ThreadedScriptMessageQueueTest, ProducersOnSeveralThreadsLoseNothingAndKeepTheirOrder)
{
    MakeListener("Target");
    constexpr int kProducers = 4;
    constexpr int kPhases = 40;
    constexpr int kMessagesPerPhase = 5;  // each producer's
    constexpr int kMessagesEach = kPhases * kMessagesPerPhase;
    static_assert(kProducers * kMessagesPerPhase < ScriptMessageQueue::kMaxDrainRounds,
                  "a drain must outlast what one phase queues");
    std::mutex mutex;
    std::condition_variable changed;
    int openPhase = 0;      // producers may queue the messages of phases up to this one
    int finishedPhase = 0;  // producers done with the open phase
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([p, &mutex, &changed, &openPhase, &finishedPhase] {
            for (int phase = 1; phase <= kPhases; ++phase) {
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    changed.wait(lock, [&] { return openPhase >= phase; });
                }
                for (int i = 0; i < kMessagesPerPhase; ++i) {
                    const std::string text =
                        std::to_string(p) + " " + std::to_string((phase - 1) * kMessagesPerPhase + i);
                    ScriptMessageQueue::Get().Add("Target", "Hear", Arg::String(text.data(), text.size()));
                }
                std::lock_guard<std::mutex> lock(mutex);
                ++finishedPhase;
                changed.notify_all();
            }
        });
    }
    for (int phase = 1; phase <= kPhases; ++phase) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            openPhase = phase;
            finishedPhase = 0;
            changed.notify_all();
        }
        // The main thread drains while they queue, as frames would, until every producer is through.
        bool allFinished = false;
        while (!allFinished) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                allFinished = finishedPhase == kProducers;
            }
            ASSERT_EQ(Drain(), "") << "phase " << phase;
        }
        ASSERT_EQ(g_Heard.size(), size_t(phase * kProducers * kMessagesPerPhase)) << "phase " << phase;
    }
    for (std::thread& producer : producers)
        producer.join();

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
    for (int p = 0; p < kProducers; ++p)
        EXPECT_EQ(next[p], kMessagesEach) << "producer " << p;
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

// A main thread that stalls while another thread queues: the queue keeps the newest messages up to its bound and
// warns once for the whole stall; after a drain, a new stall warns again.
TEST_F(ThreadedScriptMessageQueueTest, AStalledMainThreadKeepsTheNewestMessagesAndWarnsOnce)
{
    MakeListener("Target");
    constexpr int kExtra = 100;
    constexpr int kQueued = int(ScriptMessageQueue::kMaxQueuedMessages) + kExtra;
    const auto fill = [](int count) {
        std::thread producer([count] {
            for (int i = 0; i < count; ++i)
                ScriptMessageQueue::Get().Add("Target", "Hear", Arg::Integer(i));
        });
        producer.join();
    };
    for (int stall = 0; stall < 2; ++stall) {
        SCOPED_TRACE(stall);
        LogCapture log;
        fill(kQueued);
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Script message queue is full"), 1);
        EXPECT_EQ(ScriptMessageQueue::Get().GetCount(), ScriptMessageQueue::kMaxQueuedMessages);
        g_Heard.clear();
        EXPECT_EQ(Drain(), "");
        ASSERT_EQ(g_Heard.size(), ScriptMessageQueue::kMaxQueuedMessages);
        EXPECT_EQ(g_Heard.front(), "Hear Int32 " + std::to_string(kExtra));
        EXPECT_EQ(g_Heard.back(), "Hear Int32 " + std::to_string(kQueued - 1));
    }
}
