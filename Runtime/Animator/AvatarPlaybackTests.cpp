// The recorder of an animator's memory: a ring keeps the latest frames with its start, stop and current slots,
// seeking clamps to the first and the stop frame, an empty recorder answers -1, recording without storage warns,
// and a frame is a whole copy of the memory.
#include "Runtime/Animator/AvatarPlayback.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// The frame's mark: the avatar transform's x at recording.
float Mark(const kinetra::AvatarMemory* frame) { return frame != nullptr ? frame->m_AvatarX.t.x : -1.0f; }

}  // namespace

TEST(AvatarPlayback, ARingKeepsTheLatestFramesAndSeeksWithinThem)
{
    AvatarPlayback recorder(kMemAnimation);
    EXPECT_EQ(recorder.GetCurrentTime(), -1.0f);
    EXPECT_EQ(recorder.GetStopTime(), -1.0f);
    float frameTime = 0;
    EXPECT_EQ(recorder.SeekFrame(1, frameTime), nullptr);

    recorder.PrepareFrames(3);
    kinetra::AvatarMemory memory;
    for (int frame = 1; frame <= 4; ++frame) {
        memory.m_AvatarX.t.x = float(frame);
        recorder.RecordFrame(memory, 0.5f);
    }
    // Slots hold frames 4, 2, 3; the start is frame 2, the stop and current frame 4.
    EXPECT_EQ(Mark(recorder.GetFrame(0)), 4.0f);
    EXPECT_EQ(Mark(recorder.GetFrame(1)), 2.0f);
    EXPECT_EQ(Mark(recorder.GetFrame(2)), 3.0f);
    EXPECT_EQ(recorder.GetStartIndex(), 1);
    EXPECT_EQ(recorder.GetStopIndex(), 0);
    EXPECT_EQ(recorder.GetCurrentIndex(), 0);
    EXPECT_EQ(recorder.GetCurrentTime(), 1.5f);
    EXPECT_EQ(recorder.GetStopTime(), 1.5f);

    struct Case {
        float time;
        float mark;
        float frameTime;
    };
    const Case cases[] = {{0.0f, 2, 0.5f}, {0.75f, 2, 0.5f}, {1.0f, 3, 1.0f}, {1.2f, 3, 1.0f}, {9.0f, 4, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(Mark(recorder.SeekFrame(c.time, frameTime)), c.mark);
        EXPECT_EQ(frameTime, c.frameTime);
        EXPECT_EQ(recorder.GetCurrentTime(), c.frameTime);
    }
}

TEST(AvatarPlayback, AGrowingSequenceKeepsEveryFrameAndRecordingWithoutStorageWarns)
{
    AvatarPlayback recorder(kMemAnimation);
    kinetra::AvatarMemory memory;
    LogCapture log;
    recorder.RecordFrame(memory, 0.1f);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Could not record Animator. Frame allocation has failed."), 1);
    EXPECT_EQ(recorder.GetCurrentTime(), -1.0f);

    recorder.PrepareFrames(0);
    for (int frame = 0; frame < 5; ++frame) {
        memory.m_AvatarX.t.x = float(frame);
        recorder.RecordFrame(memory, 0.25f);
    }
    EXPECT_EQ(recorder.GetFrameCount(), 5u);
    EXPECT_EQ(recorder.GetStartIndex(), 0);
    EXPECT_EQ(recorder.GetStopIndex(), 4);
    EXPECT_EQ(recorder.GetStopTime(), 1.0f);
    float frameTime = 0;
    EXPECT_EQ(Mark(recorder.SeekFrame(0.6f, frameTime)), 2.0f);
    recorder.Clear();
    EXPECT_EQ(recorder.GetFrameCount(), 0u);
    EXPECT_EQ(recorder.GetCurrentTime(), -1.0f);
}
