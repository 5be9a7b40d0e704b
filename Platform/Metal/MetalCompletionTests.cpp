// Command buffers complete on the queue's own thread; these tests run under the thread sanitizer.
#include "Platform/Metal/Metal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace MTL;

TEST(MetalCompletionTest, HandlersRunOnTheQueueThreadInCommitOrder)
{
    ResetCallLog();
    Ref<Device> device = Device::CreateSystemDefaultDevice();
    Ref<CommandQueue> queue = device->newCommandQueue();
    std::atomic<int> completed{0};
    // Starts true and is only ever lowered, so one handler running on the test's own thread is
    // enough to fail the check below.
    std::atomic<bool> onOtherThread{true};
    const std::thread::id main = std::this_thread::get_id();
    std::vector<Ref<CommandBuffer>> buffers;
    for (int frame = 1; frame <= 3; ++frame) {
        Ref<CommandBuffer> buffer = queue->commandBuffer();
        buffer->addCompletedHandler([&, frame](CommandBuffer*) {
            if (std::this_thread::get_id() == main)
                onOtherThread = false;
            // Moves from frame - 1 to frame only. If frame 2 came first it would find 0 instead of
            // 1 and change nothing; frame 1 would then store 1, frame 3 would miss its 2, and the
            // final value would be 1 instead of 3.
            int expected = frame - 1;
            completed.compare_exchange_strong(expected, frame);  // stays behind when out of order
        });
        buffer->commit();
        buffers.push_back(buffer);
    }
    // With completion in commit order, waiting for the last buffer covers all three. The handlers
    // refer to locals of this function, so none may still be pending when it returns.
    buffers.back()->waitUntilCompleted();
    EXPECT_EQ(completed.load(), 3);
    EXPECT_TRUE(onOtherThread.load());
    EXPECT_EQ(buffers.front()->status(), CommandBufferStatusCompleted);
}

TEST(MetalCompletionTest, HeldCompletionsWaitUntilReleased)
{
    Ref<Device> device = Device::CreateSystemDefaultDevice();
    Ref<CommandQueue> queue = device->newCommandQueue();
    queue->holdCompletions(true);
    std::atomic<int> completed{0};
    Ref<CommandBuffer> buffer = queue->commandBuffer();
    buffer->addCompletedHandler([&](CommandBuffer*) { ++completed; });
    buffer->commit();
    buffer = nullptr;  // the queue keeps a committed buffer alive until it completed
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(completed.load(), 0);
    queue->holdCompletions(false);
    queue->waitIdle();
    EXPECT_EQ(completed.load(), 1);
}

}  // namespace
