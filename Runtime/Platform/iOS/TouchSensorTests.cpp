// The sensor store: the accelerometer samples of one input frame, their time deltas, the clear, the records
// the shell stores whole, and samples arriving on a second thread while the main thread closes frames.
#include "Runtime/Platform/iOS/SensorValues.h"
#include "Runtime/Platform/iOS/TouchTable.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
bool Equal(const Vector3f& a, const Vector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

// Declared first on purpose: the last sample's time survives resets, so only the process's first sample has
// no predecessor.
TEST(AccelerationSamples, DeltasAndThePerFrameList)
{
    InitializeInput();
    AddAccelerationSample(Vector3f(0, 0, -1), 100.0);
    std::vector<AccelerationSample> samples = GetAccelerationSamples();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].deltaTime, 0.0f);
    AddAccelerationSample(Vector3f(0.5f, 0, -1), 100.25);
    samples = GetAccelerationSamples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].deltaTime, 0.25f);
    EXPECT_TRUE(Equal(samples[1].acceleration, Vector3f(0.5f, 0, -1)));
    EXPECT_TRUE(Equal(GetCurrentAcceleration(), Vector3f(0.5f, 0, -1)));

    // The first sample of the next input frame starts a new list.
    AdvanceTouchFrame();
    AddAccelerationSample(Vector3f(1, 1, 1), 100.5);
    samples = GetAccelerationSamples();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].deltaTime, 0.25f);

    ClearAccelerationSamples();
    EXPECT_TRUE(GetAccelerationSamples().empty());
    EXPECT_TRUE(Equal(GetCurrentAcceleration(), Vector3f(0, 0, 0)));

    // Shutdown clears the list but not the time base of the next delta.
    AddAccelerationSample(Vector3f(1, 1, 1), 101.0);
    ShutdownInput();
    EXPECT_TRUE(GetAccelerationSamples().empty());
    InitializeInput();
    AddAccelerationSample(Vector3f(1, 1, 1), 101.5);
    EXPECT_EQ(GetAccelerationSamples().at(0).deltaTime, 0.5f);
    ShutdownInput();
}

TEST(SensorRecords, StartValuesAndWholeRecords)
{
    const MotionValues& motion = GetMotionValues();
    EXPECT_EQ(motion.attitude.x, 0.0f);
    EXPECT_EQ(motion.attitude.w, 1.0f);
    EXPECT_TRUE(Equal(motion.gravity, Vector3f(0, 0, 0)));
    GetMotionValues().gravity = Vector3f(0, -1, 0);
    EXPECT_TRUE(Equal(GetMotionValues().gravity, Vector3f(0, -1, 0)));

    SetHeadingValues(10.0f, 12.0f, 1.0f, 2.0f, 3.0f, 1.5e9);
    EXPECT_EQ(GetHeadingValues().magneticHeading, 10.0f);
    EXPECT_EQ(GetHeadingValues().trueHeading, 12.0f);
    EXPECT_EQ(GetHeadingValues().rawVector[2], 3.0f);
    EXPECT_EQ(GetHeadingValues().timestamp, 1.5e9);
    SetLocationValues(1.6e9, 52.5f, 13.25f, 34.0f, 5.0f, 8.0f);
    EXPECT_EQ(GetLocationValues().timestamp, 1.6e9);
    EXPECT_EQ(GetLocationValues().latitude, 52.5f);
    EXPECT_EQ(GetLocationValues().verticalAccuracy, 8.0f);
}

// The accelerometer queue adds samples on its own thread while the main thread closes frames and reads.
// Every list read holds samples of one frame only, in the order added, and the reads never tear.
TEST(AccelerationSamples, ASecondThreadAddsWhileFramesClose)
{
    InitializeInput();
    constexpr int kSamples = 4000;
    std::atomic<bool> done{false};
    std::thread sampler([&] {
        for (int i = 1; i <= kSamples; ++i)
            AddAccelerationSample(Vector3f(float(i), float(i), float(i)), 200.0 + i * 0.001);
        done = true;
    });
    int reads = 0;
    while (!done || reads < 10) {
        const std::vector<AccelerationSample> samples = GetAccelerationSamples();
        for (size_t i = 1; i < samples.size(); ++i) {
            ASSERT_EQ(samples[i].acceleration.x, samples[i - 1].acceleration.x + 1.0f);
            ASSERT_GT(samples[i].deltaTime, 0.0f);
        }
        const Vector3f current = GetCurrentAcceleration();
        ASSERT_EQ(current.x, current.z);
        AdvanceTouchFrame();
        ++reads;
    }
    sampler.join();
    const std::vector<AccelerationSample> last = GetAccelerationSamples();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back().acceleration.x, float(kSamples));
    ShutdownInput();
}

// A main thread that stalls (no new input frame) while the accelerometer's thread adds: the frame keeps the
// newest samples up to the bound and warns once for the stall; the next frame's stall warns again.
TEST(AccelerationSamples, AStalledFrameKeepsTheNewestSamplesAndWarnsOnce)
{
    InitializeInput();
    constexpr int kExtra = 100;
    constexpr int kAdded = int(kMaxAccelerationSamples) + kExtra;
    for (int stall = 0; stall < 2; ++stall) {
        SCOPED_TRACE(stall);
        AdvanceTouchFrame();
        LogCapture log;
        std::thread sampler([stall] {
            for (int i = 0; i < kAdded; ++i)
                AddAccelerationSample(Vector3f(float(i), 0, 0), 300.0 + stall * 10.0 + i * 0.001);
        });
        sampler.join();
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Accelerometer samples: the input frame holds"), 1);
        const std::vector<AccelerationSample> samples = GetAccelerationSamples();
        ASSERT_EQ(samples.size(), kMaxAccelerationSamples);
        EXPECT_EQ(samples.front().acceleration.x, float(kExtra));
        EXPECT_EQ(samples.back().acceleration.x, float(kAdded - 1));
    }
    ShutdownInput();
}
