/*
 * Tests the camera capture calls against simulated capture devices, a main run loop turned by hand
 * and GL textures in the main display's context. A test adds cameras, opens one by index to get a
 * controller, starts it and pumps the run loop until enough frames have come. Frames arrive
 * through the web cam hook set in SetUp, which appends them to a shared list that the tests read.
 * The stop call releases the controller, so nothing may touch it afterwards. The fixture resets
 * devices, run loop and list before each of its tests, so device indices start at 0 again.
 */
#include "Classes/Vexil/CameraCapture.h"

#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Classes/Vexil/TestSupport/DisplayTestSupport.h"
#include "Classes/Vexil/TestSupport/TextureDraw.h"
#include "Platform/iOS/CaptureDevice.h"
#include "Platform/iOS/CoreVideo.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/View.h"
#include "Runtime/GraphicsDevice/TestSupport/GLTestSupport.h"
#include "Runtime/Platform/iOS/PlatformCameraCaptureHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformWebCamHooks.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Delivered {
    UInt32 texture;
    void* record;
};
// The hook lambda captures nothing, so it needs a file-wide list. Frames left over from one test
// would count in the next one's WaitForFrames, hence the clear in SetUp.
std::vector<Delivered> s_Frames;

// Frames become textures of the main display's context, as on the device: the display is up for every test.
class CameraCaptureTest : public DisplayTest::DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        SetCurrentEAGLContext(GetMainDisplayContextGLES());
        InstallGLErrorCallback();
        iOS::SimulatedCapture::Reset();
        iOS::RunLoop::Main().Reset();
        s_Frames.clear();
        SetPlatformWebCamHooks({.webCamTextureFrame = [](UInt32 texture, void* record) {
            s_Frames.push_back({texture, record});
        }});
    }
    void TearDown() override
    {
        // The run loop is reset first and the display goes down last, as the frames' textures live
        // in that display's context.
        iOS::RunLoop::Main().Reset();
        iOS::SimulatedCapture::Reset();
        ResetPlatformLayerHooks();
        UninstallGLErrorCallback();
        DisplayFixture::TearDown();
    }
    // Runs the main queue until the count of delivered frames reaches n.
    static void WaitForFrames(size_t n)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // One pass may deliver several frames, so the list can end up longer than n. The short
        // sleep leaves the capture thread time to produce the next frame.
        while (s_Frames.size() < n) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            iOS::RunLoop::Main().RunOnePass();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static iOS::CaptureDeviceConfig Camera(const char* name, int64_t position)
    {
        iOS::CaptureDeviceConfig config;
        config.name = name;
        config.position = position;
        return config;
    }
};

TEST_F(CameraCaptureTest, DevicesAreListedInOrderAndOnlyAnExistingIndexMakesAController)
{
    iOS::SimulatedCapture::AddDevice(Camera("Back Camera", iOS::kCapturePositionBack));
    iOS::SimulatedCapture::AddDevice(Camera("Front Camera", iOS::kCapturePositionFront));
    // The callback takes a plain context pointer, so the vector's address travels through it and
    // is cast back inside. Each name is copied into a std::string there.
    std::vector<std::pair<std::string, bool>> seen;
    VexilCameraCaptureEnumerateDevices(&seen, [](void* context, const char* name, bool front) {
        static_cast<std::vector<std::pair<std::string, bool>>*>(context)->emplace_back(name, front);
    });
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Back Camera", false}, {"Front Camera", true}}));

    EXPECT_EQ(VexilCameraCaptureInit(-1, 640, 480, 30, nullptr), nullptr);
    EXPECT_EQ(VexilCameraCaptureInit(2, 640, 480, 30, nullptr), nullptr);
    int record = 0;
    CameraCaptureController* controller = VexilCameraCaptureInit(1, 640, 480, 30, &record);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->m_UserData, &record);
    EXPECT_FALSE(controller->CaptureSession()->IsRunning());  // configured, not started
    EXPECT_TRUE(controller->CaptureOutput()->AlwaysDiscardsLateVideoFrames());
    EXPECT_EQ(controller->CaptureOutput()->PixelFormat(), 1111970369u);
    VexilCameraCaptureStop(controller);

    // A device another application holds gives no controller.
    iOS::CaptureDeviceConfig busy = Camera("Busy", iOS::kCapturePositionBack);
    // This camera becomes index 2, which was out of range above. It now exists, so the null comes
    // from its unavailable input and not from the index check.
    busy.inputAvailable = false;
    iOS::SimulatedCapture::AddDevice(busy);
    EXPECT_EQ(VexilCameraCaptureInit(2, 640, 480, 30, nullptr), nullptr);
}

TEST_F(CameraCaptureTest, TheEngineReachesTheCaptureThroughTheInstalledTable)
{
    iOS::SimulatedCapture::AddDevice(Camera("Back Camera", iOS::kCapturePositionBack));
    InstallCameraCaptureHooks();
    const PlatformCameraCaptureHooks& hooks = GetPlatformCameraCaptureHooks();
    std::vector<std::pair<std::string, bool>> seen;
    hooks.enumerateDevices(&seen, [](void* context, const char* name, bool front) {
        static_cast<std::vector<std::pair<std::string, bool>>*>(context)->emplace_back(name, front);
    });
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Back Camera", false}}));
    EXPECT_EQ(hooks.openCapture(1, 640, 480, 30, nullptr), nullptr);
    int record = 0;
    // The handle is the controller itself behind a void pointer, which is why the cast below can
    // read its user data.
    void* capture = hooks.openCapture(0, 640, 480, 30, &record);
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(static_cast<CameraCaptureController*>(capture)->m_UserData, &record);
    uint32_t width = 1, height = 1;
    hooks.frameSize(capture, &width, &height);
    EXPECT_EQ(width, 0u) << "no frame yet";
    uint32_t pixel = 0;
    EXPECT_FALSE(hooks.readToMemory(capture, &pixel, 1, 1));
    hooks.stopCapture(capture);
}

TEST_F(CameraCaptureTest, AuthorizationDecidesWhetherCaptureMayStart)
{
    using A = iOS::CaptureAuthorization;
    struct Case {
        A status;
        int32_t answer;
    };
    // Denied and Restricted share the answer 2, so a caller can't tell them apart; 0 means the
    // user hasn't been asked or hasn't answered yet.
    for (const Case& c :
         {Case{A::NotDetermined, 0}, Case{A::Authorized, 1}, Case{A::Denied, 2}, Case{A::Restricted, 2}}) {
        iOS::SimulatedCapture::SetAuthorization(c.status, c.status);
        EXPECT_EQ(CaptureAuthorizationStatus(1), c.answer);
        EXPECT_EQ(CaptureAuthorizationStatus(2), c.answer);
    }
    EXPECT_EQ(CaptureAuthorizationStatus(0), 2);
    EXPECT_EQ(CaptureAuthorizationStatus(3), 2);

    iOS::SimulatedCapture::AddDevice(Camera("Back Camera", iOS::kCapturePositionBack));
    iOS::SimulatedCapture::SetAuthorization(A::Denied);
    EXPECT_EQ(VexilCameraCaptureInit(0, 640, 480, 30, nullptr), nullptr);
    // An old system without the question allows capture.
    iOS::SimulatedCapture::SetAuthorizationQueryAvailable(false);
    EXPECT_EQ(CaptureAuthorizationStatus(1), 1);
    // Nothing has lifted the denial set above, so the call that just returned null now succeeds
    // only because the query is missing.
    CameraCaptureController* controller = VexilCameraCaptureInit(0, 640, 480, 30, nullptr);
    EXPECT_NE(controller, nullptr);
    VexilCameraCaptureStop(controller);
}

TEST_F(CameraCaptureTest, ThePresetFollowsTheWidthAndTheFrameRateTheNearestRange)
{
    iOS::CaptureDeviceConfig config = Camera("Back Camera", iOS::kCapturePositionBack);
    config.frameRateRanges = {iOS::FrameRateRange{1, 30}, iOS::FrameRateRange{1, 60}};
    iOS::SimulatedCapture::AddDevice(config);
    CameraCaptureController* controller = VexilCameraCaptureInit(0, 1280, 720, 60, nullptr);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->CaptureSession()->SessionPreset(), iOS::kCaptureSessionPreset1280x720);
    struct Case {
        int32_t width;
        const char* preset;
    };
    // 2000 is wider than the presets named here and gets 1920x1080; 100 is narrower and gets
    // 352x288. 960 is 320 away from both 640 and 1280, and the narrower one is expected.
    for (const Case& c : {Case{2000, iOS::kCaptureSessionPreset1920x1080}, Case{100, iOS::kCaptureSessionPreset352x288},
                          Case{960, iOS::kCaptureSessionPreset640x480}, Case{1280, iOS::kCaptureSessionPreset1280x720}})
        EXPECT_EQ(controller->PickPresetFromWidth(c.width, 0), c.preset) << c.width;
    // 60 frames a second: the second range, set on the device.
    EXPECT_DOUBLE_EQ(controller->CaptureDevice()->ActiveVideoMinFrameDuration(), 1.0 / 60);
    EXPECT_DOUBLE_EQ(controller->CaptureDevice()->ActiveVideoMaxFrameDuration(), 1.0);
    EXPECT_EQ(controller->PickFrameRateRange(60)->maxFrameRate, 60);
    // 15 lies inside both ranges, so the upper ends decide: 30 is 15 away and 60 is 45 away.
    EXPECT_EQ(controller->PickFrameRateRange(15)->maxFrameRate, 30);
    VexilCameraCaptureStop(controller);

    // No range: the output's own minimum duration; a device that can't be locked keeps its rate; a session
    // that can take no preset of the table takes "High".
    iOS::CaptureDeviceConfig plain = Camera("Plain", iOS::kCapturePositionBack);
    // Without an active format there are no ranges to choose from, so the 24 asked for shows up on
    // the output as 1/24 s.
    plain.hasActiveFormat = false;
    plain.presets = {iOS::kCaptureSessionPresetHigh};
    iOS::SimulatedCapture::AddDevice(plain);
    controller = VexilCameraCaptureInit(1, 640, 480, 24, nullptr);
    ASSERT_NE(controller, nullptr);
    EXPECT_DOUBLE_EQ(controller->CaptureOutput()->MinFrameDuration(), 1.0 / 24);
    EXPECT_EQ(controller->CaptureSession()->SessionPreset(), iOS::kCaptureSessionPresetHigh);
    VexilCameraCaptureStop(controller);
    iOS::CaptureDeviceConfig locked = config;
    locked.lockable = false;
    iOS::SimulatedCapture::AddDevice(locked);
    controller = VexilCameraCaptureInit(2, 640, 480, 60, nullptr);
    ASSERT_NE(controller, nullptr);
    // Zero on both sides shows that a failed lock doesn't fall back to the output's duration, as a
    // missing range does.
    EXPECT_EQ(controller->CaptureDevice()->ActiveVideoMinFrameDuration(), 0);
    EXPECT_EQ(controller->CaptureOutput()->MinFrameDuration(), 0);
    VexilCameraCaptureStop(controller);
}

TEST_F(CameraCaptureTest, FramesArriveOnTheMainQueueAndReadBottomRowFirst)
{
    iOS::CaptureDeviceConfig config = Camera("Back Camera", iOS::kCapturePositionBack);
    config.frameRateRanges = {iOS::FrameRateRange{1, 240}};
    iOS::SimulatedCapture::AddDevice(config);
    int record = 0;
    CameraCaptureController* controller = VexilCameraCaptureInit(0, 352, 288, 240, &record);
    ASSERT_NE(controller, nullptr);

    // Nothing before the first frame.
    uint32_t width = 1, height = 1;
    VexilCameraCaptureFrameSize(controller, &width, &height);
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(height, 0u);
    std::vector<uint8_t> pixels(352 * 288 * 4, 0xAB);
    EXPECT_FALSE(VexilCameraCaptureReadToMemory(controller, pixels.data(), 352, 288));
    EXPECT_EQ(pixels[0], 0xAB);

    VexilCameraCaptureStart(controller);
    WaitForFrames(3);
    VexilCameraCapturePause(controller);
    EXPECT_FALSE(controller->CaptureSession()->IsRunning());
    EXPECT_EQ(s_Frames[0].record, &record);
    EXPECT_NE(s_Frames[0].texture, 0u);
    EXPECT_EQ(s_Frames.back().texture,
              UInt32(GetGLTextureFromCVTextureCache(controller->Sampling().cvTextureCacheTexture)));
    EXPECT_FALSE(VexilCameraCaptureIsFlipped(controller));

    VexilCameraCaptureFrameSize(controller, &width, &height);
    EXPECT_EQ(width, 352u);
    EXPECT_EQ(height, 288u);
    // A size other than the frame's is refused. The buffer holds 352 * 288 * 4 = 405504 bytes and
    // 640 x 480 would need 1228800, so the refusal has to come before any write.
    EXPECT_FALSE(VexilCameraCaptureReadToMemory(controller, pixels.data(), 640, 480));
    ASSERT_TRUE(VexilCameraCaptureReadToMemory(controller, pixels.data(), 352, 288));
    // The latest frame's texture draws the frame's own texels (rows bottom first in the read-back); its red is
    // the frame's number, blue and green its column and row.
    const std::vector<std::array<uint8_t, 4>> drawn = TextureDraw::DrawTexture(s_Frames.back().texture, 352, 288);
    // Frame row 0 is the last row drawn, so its first pixel is at index 287 * 352. The frame
    // number is read from there because it depends on how many frames came before the pause.
    const uint8_t frameNumber = drawn[287 * 352][0];
    // The samples take in the first and last rows and columns, where a flip or shift shows, and
    // columns 255 and 256, on either side of the largest value one colour byte can hold.
    for (int y : {0, 1, 100, 287}) {
        for (int x : {0, 5, 255, 256, 351}) {
            const uint32_t want = iOS::GeneratedFramePixel(frameNumber, x, y);  // B | G << 8 | R << 16 | A << 24
            const std::array<uint8_t, 4> rgba = {uint8_t(want >> 16), uint8_t(want >> 8), uint8_t(want),
                                                 uint8_t(want >> 24)};
            EXPECT_EQ(drawn[size_t(287 - y) * 352 + size_t(x)], rgba) << x << " " << y;
            // Destination row 0 of the read is the frame's last row; rows are packed.
            uint32_t read = 0;
            // Frame row 100, column 5 is pixel (287 - 100) * 352 + 5 = 65829, at byte 263316.
            // Padding at the row ends would move every row after the first and fail here.
            std::memcpy(&read, pixels.data() + (size_t(287 - y) * 352 + size_t(x)) * 4, 4);
            EXPECT_EQ(read, want) << x << " " << y;
        }
    }

    // Paused: frames queued before the pause are not delivered afterwards, and a second start runs again.
    const size_t delivered = s_Frames.size();
    for (int i = 0; i < 5; ++i)
        iOS::RunLoop::Main().RunOnePass();
    EXPECT_EQ(s_Frames.size(), delivered);
    VexilCameraCaptureStart(controller);
    WaitForFrames(delivered + 1);
    // Released while running: the thread is gone and queued frames find nobody.
    VexilCameraCaptureStop(controller);
    const size_t atStop = s_Frames.size();
    // 20 ms is more than four frame times at 240 a second, so a thread still running would have
    // queued something for the passes below to deliver.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int i = 0; i < 5; ++i)
        iOS::RunLoop::Main().RunOnePass();
    EXPECT_EQ(s_Frames.size(), atStop);
}

// Each controller's texture cache goes with it: once a controller is stopped, no texture name of its frames
// is left in the context (a cache left behind would keep the names of its released textures).
TEST_F(CameraCaptureTest, StoppingAControllerLetsGoOfItsTextureCacheAndFrames)
{
    iOS::CaptureDeviceConfig config = Camera("Back Camera", iOS::kCapturePositionBack);
    config.frameRateRanges = {iOS::FrameRateRange{1, 240}};
    iOS::SimulatedCapture::AddDevice(config);
    for (int camera = 0; camera < 3; ++camera) {
        SCOPED_TRACE(camera);
        CameraCaptureController* controller = VexilCameraCaptureInit(0, 352, 288, 240, nullptr);
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(controller->Sampling().cvTextureCache, nullptr);
        // A borrowed pointer: it takes no reference, so the count read further down isn't changed
        // by the test.
        void* cache = controller->Sampling().cvTextureCache;
        s_Frames.clear();
        VexilCameraCaptureStart(controller);
        WaitForFrames(2);
        VexilCameraCapturePause(controller);
        std::vector<GLuint> names;
        for (const Delivered& frame : s_Frames)
            names.push_back(frame.texture);
        const auto* image = static_cast<const iOS::CVPixelBuffer*>(controller->Sampling().cvImageBuffer);
        ASSERT_NE(image, nullptr);
        // The cache is the sampling record's alone, besides the frame's texture.
        EXPECT_EQ(iOS::CFGetRetainCount(cache), 2);
        EXPECT_EQ(iOS::CFGetRetainCount(image), 1);
        VexilCameraCaptureStop(controller);
        // The frames' share group, whatever context the release left current.
        SetCurrentEAGLContext(GetMainDisplayContextGLES());
        // glIsTexture answers for the current context and is false for a deleted name. Every frame
        // seen in this round is checked, not just the last one.
        for (GLuint name : names)
            EXPECT_FALSE(glIsTexture(name)) << name;
    }
}

TEST(CameraRotation, FollowsTheContentOrientationAndTheCamerasSide)
{
    struct Case {
        int32_t orientation;
        int32_t back, front;
    };
    // The camera's side matters only for orientations 3 and 4, where back and front are half a
    // turn apart: 3 gives 0 and 180, 4 gives 180 and 0. Orientation 0 gives no rotation.
    for (const Case& c : {Case{1, 90, 90}, Case{2, 270, 270}, Case{3, 0, 180}, Case{4, 180, 0}, Case{0, 0, 0}}) {
        EXPECT_EQ(CameraRotationForOrientation(c.orientation, false), c.back) << c.orientation;
        EXPECT_EQ(CameraRotationForOrientation(c.orientation, true), c.front) << c.orientation;
    }
    // A null controller is treated like one without a frame: the read is refused, and the size is
    // written as zero over the 7.
    EXPECT_FALSE(VexilCameraCaptureReadToMemory(nullptr, nullptr, 1, 1));
    uint32_t w = 7, h = 7;
    VexilCameraCaptureFrameSize(nullptr, &w, &h);
    EXPECT_EQ(w, 0u);
}

}  // namespace
