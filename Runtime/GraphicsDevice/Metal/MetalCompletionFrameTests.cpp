// The frame number each command buffer's completion handler reports, stored from the queue's thread while the
// main thread starts further frames; run under the thread sanitizer.
#include "Runtime/GraphicsDevice/Metal/TestSupport/MetalTestDevice.h"

namespace {

using namespace MetalTest;

void CommitFrame(SInt32 frame)
{
    MTL::CommandBuffer* buffer = MetalTakeCommandBuffer();
    ASSERT_NE(buffer, nullptr);
    buffer->addCompletedHandler([frame](MTL::CommandBuffer*) { MetalSetCompletedFrame(frame); });
    buffer->commit();
    buffer->release();
}

TEST_F(MetalDeviceTest, CompletionHandlersStoreTheCompletedFrameForTheRing)
{
    MetalConstantBufferRing& ring = Device().GetRing();
    // Frames in flight, none completed: a slot the ring turns to is reused only when it was last used by frame 0
    // (the device's construction), which counts as completed.
    TheShell().queue->holdCompletions(true);
    CommitFrame(1);
    for (SInt32 frame = 2; frame <= 5; ++frame) {
        MetalStartFrameRendering(m_Color, m_Depth, frame);
        EXPECT_EQ(ring.CurrentBuffer()->label(), "ConstBuffer_" + std::to_string(frame == 4 ? 0 : frame));
        CommitFrame(frame);
    }
    TheShell().queue->holdCompletions(false);
    TheShell().queue->waitIdle();
    EXPECT_EQ(ring.GetCompletedFrame(), 5);

    // Now that the frames completed, the slots are reused: no new buffer is labelled.
    MTL::ResetCallLog();
    for (SInt32 frame = 6; frame <= 9; ++frame) {
        MetalStartFrameRendering(m_Color, m_Depth, frame);
        CommitFrame(frame);
        TheShell().queue->waitIdle();
    }
    EXPECT_EQ(CountLines("setLabel ConstBuffer_"), 0);
    EXPECT_EQ(ring.GetCompletedFrame(), 9);
    MetalStartFrameRendering(m_Color, m_Depth, 10);
}

}  // namespace
