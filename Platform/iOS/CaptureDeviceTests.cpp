/*
 * Runs capture sessions against the main run loop and checks which frames reach the delegate, and
 * when a session refuses to start. The fixture wires one simulated camera to one output whose
 * delegate records frame numbers and checks a pixel. Tests wait on the session's counters, which
 * the worker thread raises, and pump the run loop by hand, so each test decides when deliveries
 * run.
 */
#include "Platform/iOS/CaptureDevice.h"

#include "Platform/iOS/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace iOS {
namespace {

// Deliveries run inside RunOnePass on the test's own thread, so these fields need no lock.
struct Recorder : CaptureVideoDataOutputDelegate {
    std::vector<uint64_t> frames;
    std::thread::id thread;
    void CaptureOutputDidOutputSampleBuffer(const SampleBuffer& sample) override
    {
        frames.push_back(sample.frameNumber);
        thread = std::this_thread::get_id();
        EXPECT_EQ(sample.imageBuffer->Width(), 352);
        EXPECT_EQ(sample.imageBuffer->Height(), 288);
        EXPECT_GE(sample.imageBuffer->BytesPerRow(), 352u * 4);
        const uint32_t* row = reinterpret_cast<const uint32_t*>(sample.imageBuffer->BaseAddress() +
                                                                sample.imageBuffer->BytesPerRow() * 7);
        // The column and row differ, so swapped coordinates would show: frame 0 must hold
        // 0xFF000703 here.
        EXPECT_EQ(row[3], GeneratedFramePixel(sample.frameNumber, 3, 7));
    }
};

class CaptureSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device registry and the main run loop are process-wide, so both are reset here and
        // again in TearDown to keep tests apart.
        SimulatedCapture::Reset();
        RunLoop::Main().Reset();
        SimulatedCapture::AddDevice(CaptureDeviceConfig());
        m_Output = std::make_shared<CaptureVideoDataOutput>();
        m_Output->SetPixelFormat(kPixelFormatBGRA);
        m_Output->SetSampleBufferDelegate(&m_Recorder);
        m_Input = CaptureDeviceInput::DeviceInputWithDevice(CaptureDevice::DevicesWithMediaType(MediaType::Video)[0],
                                                            nullptr);
        ASSERT_NE(m_Input, nullptr);
    }
    void TearDown() override
    {
        RunLoop::Main().Reset();
        SimulatedCapture::Reset();
    }
    std::unique_ptr<CaptureSession> MakeSession()
    {
        auto session = std::make_unique<CaptureSession>();
        session->AddInput(m_Input);
        session->AddOutput(m_Output);
        // Set after the input is added, because a session without one accepts only High.
        session->SetSessionPreset(kCaptureSessionPreset352x288);
        // The interval is read when the session starts, so this has to come before StartRunning.
        m_Output->SetMinFrameDuration(0.002);
        return session;
    }
    // The output holds a bare pointer to this recorder. Sessions are locals of the tests, so they
    // are gone before it is.
    Recorder m_Recorder;
    std::shared_ptr<CaptureVideoDataOutput> m_Output;
    std::shared_ptr<CaptureDeviceInput> m_Input;
};

TEST_F(CaptureSessionTest, LateFramesAreDroppedWhileTheMainQueueIsBusyAndTheRestArriveInOrder)
{
    m_Output->SetAlwaysDiscardsLateVideoFrames(true);
    auto session = MakeSession();
    session->StartRunning();
    // The main queue does not run: after the first frame every frame is late.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Three drops mean the worker has ticked at least four times with only the first frame queued.
    // The deadline turns a stuck worker into a failure instead of a hang.
    while (session->FramesDropped() < 3) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(session->FramesMade(), 1u);
    RunLoop::Main().RunOnePass();
    ASSERT_EQ(m_Recorder.frames.size(), 1u);
    EXPECT_EQ(m_Recorder.thread, std::this_thread::get_id());
    // Each delivery brings the pending count back to zero, which lets the worker queue another
    // frame.
    while (m_Recorder.frames.size() < 4) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        RunLoop::Main().RunOnePass();
    }
    session->StopRunning();
    for (size_t i = 0; i < m_Recorder.frames.size(); ++i)
        EXPECT_EQ(m_Recorder.frames[i], i);
}

TEST_F(CaptureSessionTest, FramesQueuedWhenTheSessionGoesAreNeverDelivered)
{
    auto session = MakeSession();
    session->StartRunning();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Late frames are not discarded by default, so several can queue up while the run loop stands
    // still.
    while (session->FramesMade() < 3) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    session.reset();
    // The tasks outlive the session. They still run, find their record closed and skip the
    // delegate.
    EXPECT_GT(RunLoop::Main().PendingTaskCount(), 0u);
    RunLoop::Main().RunOnePass();
    EXPECT_TRUE(m_Recorder.frames.empty());
}

TEST_F(CaptureSessionTest, NoFramesWithoutABGRAOutputOrAnInput)
{
    m_Output->SetPixelFormat(0);
    auto session = MakeSession();
    session->StartRunning();
    EXPECT_FALSE(session->IsRunning());
    m_Output->SetPixelFormat(kPixelFormatBGRA);
    // The format is right again, so now the missing input alone prevents the start.
    session->RemoveInput(m_Input);
    session->StartRunning();
    EXPECT_FALSE(session->IsRunning());
    EXPECT_FALSE(session->CanSetSessionPreset(kCaptureSessionPreset640x480));
    EXPECT_TRUE(session->CanSetSessionPreset(kCaptureSessionPresetHigh));
}

}  // namespace
}  // namespace iOS
