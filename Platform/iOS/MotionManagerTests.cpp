/*
 * Checks that the operation queue keeps its order and drains, and that the motion manager delivers
 * what the simulated source is fed. That source is shared by the whole process, so the fixture
 * resets it before and after each test. Handlers write to the test's locals from the queue's
 * thread, so the locals are read under a mutex or after the queue has drained.
 */
#include "Platform/iOS/MotionManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace iOS {
namespace {

TEST(OperationQueue, RunsOperationsInOrderOnItsOwnThread)
{
    // Declared outside the queue's block so that they outlive its thread, which writes to them
    // until the destructor has joined it.
    std::vector<int> ran;
    std::thread::id where;
    {
        OperationQueue queue;
        for (int i = 0; i < 100; ++i)
            queue.AddOperation([&ran, &where, i] {
                ran.push_back(i);
                where = std::this_thread::get_id();
            });
        queue.WaitUntilAllOperationsAreFinished();
        EXPECT_EQ(ran.size(), 100u);
        EXPECT_NE(where, std::this_thread::get_id());
        // Added before the destructor: still run.
        queue.AddOperation([&ran] { ran.push_back(100); });
    }
    ASSERT_EQ(ran.size(), 101u);
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(ran[i], i);
}

class MotionManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SimulatedMotion::Reset(); }
    void TearDown() override { SimulatedMotion::Reset(); }
};

// Expects the simulated samples, which the manager uses when no SDL accelerometer gives a reading.
TEST_F(MotionManagerTest, TheAccelerometerDeliversTheSimulatedSamplesInOrderOnTheQueue)
{
    std::mutex mutex;
    std::vector<double> xs;
    std::vector<double> stamps;
    std::thread::id where;
    // Declared after the locals the handler captures and before the manager, so it is destroyed
    // ahead of the former and outlives the latter's updates.
    OperationQueue queue;
    {
        MotionManager manager;
        ASSERT_TRUE(manager.IsAccelerometerAvailable());
        for (int i = 1; i <= 5; ++i)
            SimulatedMotion::QueueAcceleration(Vector3{double(i), 0, 0});
        manager.SetAccelerometerUpdateInterval(0.002);
        manager.StartAccelerometerUpdates(queue, [&](const AccelerometerData* data, const char* error) {
            std::lock_guard<std::mutex> lock(mutex);
            EXPECT_EQ(error, nullptr);
            xs.push_back(data->acceleration.x);
            stamps.push_back(data->timestamp);
            where = std::this_thread::get_id();
        });
        EXPECT_TRUE(manager.IsAccelerometerActive());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Eight samples are the five queued ones and at least three repeats of the last.
                if (xs.size() >= 8)
                    break;
            }
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Destroying the manager stops the sampler before it returns.
    }
    // The sampler has stopped, but samples it already handed over may still wait in the queue.
    queue.WaitUntilAllOperationsAreFinished();
    std::lock_guard<std::mutex> lock(mutex);
    const size_t delivered = xs.size();
    // The queued samples in order, then the last one repeats.
    for (size_t i = 0; i < delivered; ++i)
        EXPECT_EQ(xs[i], i < 5 ? double(i + 1) : 5.0) << i;
    for (size_t i = 1; i < delivered; ++i)
        EXPECT_GE(stamps[i], stamps[i - 1]);
    EXPECT_NE(where, std::this_thread::get_id());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(xs.size(), delivered);
}

TEST_F(MotionManagerTest, GyroAndDeviceMotionAnswerOnlyWhileStartedAndAvailable)
{
    MotionManager manager;
    EXPECT_FALSE(manager.IsDeviceMotionAvailable());
    // Starting while unavailable leaves the updates inactive, so the query below gives null.
    manager.StartDeviceMotionUpdates();
    EXPECT_EQ(manager.LatestDeviceMotion(), nullptr);
    SimulatedMotion::SetDeviceMotionAvailable(true);
    DeviceMotion motion;
    motion.gravity = Vector3{0, -1, 0};
    SimulatedMotion::SetDeviceMotion(motion);
    // Availability is read at the start call, so making the motion available needs this second
    // start.
    manager.StartDeviceMotionUpdates();
    ASSERT_NE(manager.LatestDeviceMotion(), nullptr);
    EXPECT_EQ(manager.LatestDeviceMotion()->gravity.y, -1);
    manager.StopDeviceMotionUpdates();
    EXPECT_EQ(manager.LatestDeviceMotion(), nullptr);
    // The gyroscope was never started, so this is null even on a machine that has one.
    EXPECT_EQ(manager.LatestGyroData(), nullptr);
}

}  // namespace
}  // namespace iOS
