// Video and webcam textures over a recording device and a fake camera capture: GPU, buffer and UV sizes with
// and without non-power-of-two support, the spare row and column filled at upload, size overflows that allocate
// nothing, the per-frame pass over playing textures only, unique device names and lookups, and the webcam's
// capture: open once, frames pointed at, read into memory once per frame, stop; queries before any capture.
#include "Runtime/Audio/VideoTexture.h"
#include "Runtime/Audio/WebCamTexture.h"

#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Platform/iOS/PlatformCameraCaptureHooks.h"
#include "Runtime/Platform/iOS/PlatformWebCamHooks.h"
#include "Runtime/Textures/PixelImageView.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The texture calls the video textures make.
class VideoTextureDevice : public RecordingGfxDevice {
public:
    // One recorded upload. The pixels are copied because CreateGfxTexture may pass a temporary
    // image that is gone by the time a test looks.
    struct Upload {
        TextureID texture;
        SInt32 width, height, size;
        TextureFormat format;
        std::vector<uint32_t> pixels;
    };
    std::vector<Upload> full, sub;
    std::vector<std::pair<TextureID, intptr_t>> natives;
    // Only the number of these calls is kept; their arguments are dropped.
    int setTexture = 0, params = 0;

    void UploadTexture2D(TextureID texture, TextureDimension, const UInt8* data, SInt32 dataSize, SInt32 width,
                         SInt32 height, TextureFormat format, SInt32, UInt32, TextureUsageMode,
                         TextureColorSpace) override
    {
        full.push_back({texture, width, height, dataSize, format, Pixels(data, dataSize)});
    }
    void UploadTextureSubData2D(TextureID texture, const UInt8* data, SInt32 dataSize, SInt32, SInt32, SInt32,
                                SInt32 width, SInt32 height, TextureFormat format, TextureColorSpace) override
    {
        sub.push_back({texture, width, height, dataSize, format, Pixels(data, dataSize)});
    }
    void SetTexture(ShaderType, SInt32, SInt32, TextureID, TextureDimension, float) override { ++setTexture; }
    void SetTextureParams(TextureID, TextureDimension, TextureFilterMode, TextureWrapMode, SInt32, bool,
                          TextureColorSpace) override
    {
        ++params;
    }
    void RegisterNativeTexture(TextureID texture, intptr_t native) override { natives.push_back({texture, native}); }

private:
    // The size is in bytes, four to a pixel. Null data gives that many zero pixels instead of a
    // read.
    static std::vector<uint32_t> Pixels(const UInt8* data, SInt32 size)
    {
        std::vector<uint32_t> pixels(size_t(size) / 4);
        if (data != nullptr && size > 0)
            std::memcpy(pixels.data(), data, pixels.size() * 4);
        return pixels;
    }
};

// A fake shell capture: the devices named below, counts of each operation, and a current frame of the set size
// whose pixels are their index from the bottom row.
struct FakeCamera {
    // Each entry is a device name and whether it faces front; its position is the device index.
    std::vector<std::pair<std::string, bool>> devices;
    bool openFails = false;
    int opened = 0, started = 0, paused = 0, stopped = 0, reads = 0, lastDevice = -1;
    // The pointer the texture handed over at opening. Tests pass it back to the frame hook, as the
    // platform does when a frame arrives.
    void* record = nullptr;
    // A zero size means that no frame has arrived, and reading then fails.
    uint32_t width = 0, height = 0;
    int rotation = 90;
    bool flipped = true;
};
// The hook lambdas capture nothing and reach the running test's camera through this pointer, so it
// has to be set before a hook is called.
FakeCamera* s_Camera = nullptr;
// Only its address is used, as a non-null capture handle.
int s_CameraHandle = 0;

void InstallFakeCamera()
{
    SetPlatformCameraCaptureHooks({
        .enumerateDevices =
            [](void* context, CameraCaptureDeviceCallback callback) {
                for (const auto& [name, front] : s_Camera->devices)
                    callback(context, name.c_str(), front);
            },
        .openCapture = [](int32_t device, int32_t, int32_t, int32_t, void* record) -> void* {
            // Counted before the outcome is decided, so failed attempts show up too.
            ++s_Camera->opened;
            s_Camera->lastDevice = device;
            s_Camera->record = record;
            return s_Camera->openFails ? nullptr : &s_CameraHandle;
        },
        .startCapture = [](void*) { ++s_Camera->started; },
        .pauseCapture = [](void*) { ++s_Camera->paused; },
        .stopCapture = [](void*) { ++s_Camera->stopped; },
        .frameSize =
            [](void*, uint32_t* width, uint32_t* height) {
                *width = s_Camera->width;
                *height = s_Camera->height;
            },
        .readToMemory =
            [](void*, void* destination, int32_t width, int32_t height) {
                // The caller has to ask for exactly the current frame size. A refused read is not
                // counted, so reads holds successful copies only.
                if (uint32_t(width) != s_Camera->width || uint32_t(height) != s_Camera->height || width == 0)
                    return false;
                ++s_Camera->reads;
                auto* out = static_cast<uint32_t*>(destination);
                for (int32_t i = 0; i < width * height; ++i)
                    out[i] = uint32_t(i);
                return true;
            },
        .rotationDegrees = [](void*) { return int32_t(s_Camera->rotation); },
        .frameFlipped = [](void*) { return s_Camera->flipped; },
    });
}

class VideoTextureTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        RegisterAudioClassLifecycles();
        InitializeClassRegistry();
        RunClassInitializeCallbacks();
        // The caps are global and the tests overwrite npotTextures, so a copy is kept for
        // tear-down to restore.
        m_SavedCaps = std::make_unique<GraphicsCaps>(GetGraphicsCaps());
        SetGfxDevice(&m_Device);
        s_Camera = &m_Camera;
        InstallFakeCamera();
        InstallWebCamTextureHooks();
    }
    void TearDown() override
    {
        // The textures go while the device and the fake camera are still in place, because their
        // clean-up calls the device and may reach the camera hooks.
        for (WebCamTexture* texture : m_Made)
            DeleteObject(texture);
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = *m_SavedCaps;
        s_Camera = nullptr;
        ObjectSystemTest::TearDown();
    }
    WebCamTexture* MakeWebCam()
    {
        auto* texture = static_cast<WebCamTexture*>(
            CreateObjectFromClassID(WebCamTexture::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
        // The first texture gets 100, the next 101. A non-zero ID matters because
        // MainThreadCleanup deletes no GPU texture for 0.
        texture->SetTextureID(TextureID(100 + m_Made.size()));
        m_Made.push_back(texture);
        return texture;
    }

    VideoTextureDevice m_Device;
    FakeCamera m_Camera;
    std::unique_ptr<GraphicsCaps> m_SavedCaps;
    std::vector<WebCamTexture*> m_Made;
};

// The webcam texture serves as the concrete class here, since BaseVideoTexture is abstract; no
// capture is opened.
TEST_F(VideoTextureTest, VideoMemorySizesWithAndWithoutNonPowerOfTwoSupport)
{
    struct Case {
        int npot;
        int32_t width, height;
        int32_t gpuWidth, gpuHeight, bufferWidth, bufferHeight;
        float uvX, uvY;
    };
    // In the first case 100 x 50 grows to 128 x 64, the buffer takes one spare column and row, and
    // both scales are 100 / 128 = 50 / 64 = 0.78125. Support levels 1 and 2 both keep the picture
    // size.
    const Case cases[] = {
        {0, 100, 50, 128, 64, 101, 51, 0.78125f, 0.78125f},
        {0, 128, 64, 128, 64, 128, 64, 1.0f, 1.0f},  // no room for a spare row or column
        {1, 100, 50, 100, 50, 100, 50, 1.0f, 1.0f},
        {2, 3, 1, 3, 1, 3, 1, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.npot << ": " << c.width << "x" << c.height);
        GetGraphicsCaps().npotTextures = c.npot;
        WebCamTexture* texture = MakeWebCam();
        // The cases share one device, so the earlier uploads are dropped to let the count below be
        // exactly one.
        m_Device.full.clear();
        texture->InitVideoMemory(c.width, c.height);
        EXPECT_EQ(texture->GetGPUWidth(), c.gpuWidth);
        EXPECT_EQ(texture->GetGPUHeight(), c.gpuHeight);
        EXPECT_EQ(texture->GetBufferWidth(), c.bufferWidth);
        EXPECT_EQ(texture->GetBufferHeight(), c.bufferHeight);
        EXPECT_FLOAT_EQ(texture->GetUVScaleX(), c.uvX);
        EXPECT_FLOAT_EQ(texture->GetUVScaleY(), c.uvY);
        // The qualified call skips the webcam's override, which gets its pixels from the camera
        // and returns null without a capture.
        ASSERT_NE(texture->BaseVideoTexture::GetImageBuffer(), nullptr);
        EXPECT_EQ(texture->BaseVideoTexture::GetImageBuffer()[0], 255u) << "opaque black";
        // The GPU texture at GPU size, opaque black where the buffer does not reach.
        ASSERT_EQ(m_Device.full.size(), 1u);
        EXPECT_EQ(m_Device.full[0].width, c.gpuWidth);
        EXPECT_EQ(m_Device.full[0].height, c.gpuHeight);
        // The webcam's own format, not the ARGB32 that the base class returns.
        EXPECT_EQ(m_Device.full[0].format, kTexFormatBGRA32);
        // In the first case this last pixel lies outside the 101 x 51 buffer, so it checks the
        // padding; in the others it is the buffer's own fill.
        EXPECT_EQ(m_Device.full[0].pixels.back(), 255u);
        EXPECT_TRUE(texture->IsUpdatedThisFrame());
    }
}

TEST_F(VideoTextureTest, UploadCopiesTheLastPictureRowAndColumnIntoTheSpareOnes)
{
    GetGraphicsCaps().npotTextures = 0;
    WebCamTexture* texture = MakeWebCam();
    texture->InitVideoMemory(3, 2);  // GPU 4 x 2: a spare column, no spare row
    ASSERT_EQ(texture->GetBufferWidth(), 4);
    ASSERT_EQ(texture->GetBufferHeight(), 2);
    texture->InitVideoMemory(3, 3);  // GPU 4 x 4: buffer 4 x 4 with both
    uint32_t* pixels = texture->BaseVideoTexture::GetImageBuffer();
    ASSERT_NE(pixels, nullptr);
    // Each picture pixel gets its own value, 1 to 3, 11 to 13 and 21 to 23, written with the
    // buffer's stride of 4. The spare pixels keep their black until the upload.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            pixels[y * 4 + x] = uint32_t(10 * y + x + 1);
    texture->UploadTextureData();
    ASSERT_EQ(m_Device.sub.size(), 1u);
    const std::vector<uint32_t>& up = m_Device.sub[0].pixels;
    ASSERT_EQ(up.size(), 16u);
    EXPECT_EQ(m_Device.sub[0].width, 4);
    EXPECT_EQ(m_Device.sub[0].height, 4);
    // Column 3 is the spare one and has to repeat column 2, whose value is 10 * y + 3.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(up[size_t(y * 4 + 3)], uint32_t(10 * y + 3)) << "row " << y;
    // Indexes 12 to 15 are the spare row and 8 to 11 the last picture row. With x = 3 this covers
    // the corner, which ends up as 23.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(up[size_t(12 + x)], up[size_t(8 + x)]) << "column " << x;
    EXPECT_TRUE(texture->IsUpdatedThisFrame());

    // The picture back out, without the spare pixels.
    std::vector<uint32_t> image(9, 0);
    // The view has a tight stride of 12 bytes, so the spare column must not leak into it: the
    // ninth pixel is the picture's last, 10 * 2 + 2 + 1 = 23.
    PixelImageView view(3, 3, 12, kTexFormatBGRA32, image.data());
    EXPECT_TRUE(texture->ExtractImage(view, 0));
    EXPECT_EQ(image[8], 23u);
}

TEST_F(VideoTextureTest, SizeOverflowsLogAndAllocateNothing)
{
    // With full support the GPU size equals the requested one, so the buffer gets no spare pixels
    // and the sizes below reach the checks unchanged.
    GetGraphicsCaps().npotTextures = 2;
    struct Case {
        int32_t width, height;
        const char* message;
    };
    // INT_MAX rows plus the leading one overflow the addition. 65536 x 65537 overflows the
    // product, and -4 x 9 = -36 fits but is negative, which takes the same path.
    const Case cases[] = {
        {16, INT_MAX, "integer overflow in addition"},
        {65536, 65536, "integer overflow in multiplication"},
        {-4, 8, "integer overflow in multiplication"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WebCamTexture* texture = MakeWebCam();
        m_Device.full.clear();
        ConsoleCapture console;
        texture->InitVideoMemory(c.width, c.height);
        EXPECT_TRUE(console.Contains(c.message)) << console.Text();
        EXPECT_EQ(texture->BaseVideoTexture::GetImageBuffer(), nullptr);
        EXPECT_TRUE(m_Device.full.empty()) << "no GPU texture";
        // The 7s show that a failed extraction leaves the destination untouched.
        std::vector<uint32_t> image(4, 7);
        PixelImageView view(2, 2, 8, kTexFormatBGRA32, image.data());
        EXPECT_FALSE(texture->ExtractImage(view, 0));
        EXPECT_EQ(image[0], 7u);
    }
}

TEST_F(VideoTextureTest, DeviceNamesAreMadeUniqueAndLookedUp)
{
    // Three equal names make the renaming run twice: the third device first becomes "Cam 1", which
    // is taken, and then gets a second suffix on top of it.
    m_Camera.devices = {{"Cam", false}, {"Cam", true}, {"Cam", false}, {"Back", false}};
    const std::vector<WebCamDeviceEntry> devices = WebCamTexture::GetDevices();
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].name, "Cam");
    EXPECT_EQ(devices[1].name, "Cam 1");
    EXPECT_TRUE(devices[1].frontFacing);
    EXPECT_EQ(devices[2].name, "Cam 1 2");
    EXPECT_EQ(devices[3].name, "Back");
    EXPECT_EQ(WebCamTexture::FindDeviceIndex("Cam 1 2"), 2);
    // An empty name means the first device and logs no error while there is one; with an empty
    // list the same call fails further down.
    EXPECT_EQ(WebCamTexture::FindDeviceIndex(""), 0);
    {
        ConsoleCapture console;
        EXPECT_EQ(WebCamTexture::FindDeviceIndex("Front"), -1);
        EXPECT_TRUE(console.Contains("Cannot find webcam device Front.")) << console.Text();
    }
    m_Camera.devices.clear();
    ConsoleCapture console;
    EXPECT_EQ(WebCamTexture::FindDeviceIndex(""), -1);
    EXPECT_TRUE(
        console.Contains("No available webcams are found. Either there is no webcam connected, or they are "
                         "all in use by other applications (like Skype)."))
        << console.Text();
}

TEST_F(VideoTextureTest, WebCamOpensOncePointsAtFramesAndReadsEachFrameOnce)
{
    m_Camera.devices = {{"Back", false}, {"Front", true}};
    WebCamTexture* texture = MakeWebCam();
    texture->Play();
    EXPECT_TRUE(texture->IsCaptureCreated());
    // InitVideoMemory allocates nothing for a texture that does not own its buffer, so the frames
    // stay on the camera's side until someone asks for pixels.
    EXPECT_FALSE(texture->OwnsImageBuffer());
    EXPECT_EQ(m_Camera.lastDevice, 0) << "an empty name takes the first device";
    texture->Play();
    EXPECT_EQ(m_Camera.opened, 1);
    EXPECT_EQ(m_Camera.started, 2) << "a second Play only starts again";
    EXPECT_TRUE(texture->IsPlaying());

    // No frame yet: the pass asks for an update, nothing changes.
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_FALSE(texture->IsUpdatedThisFrame());
    EXPECT_EQ(texture->GetImageBuffer(), nullptr);

    m_Camera.width = 4;
    m_Camera.height = 2;
    // Plays the platform's part: a native texture, here 77, is announced for the record given at
    // opening, and the device must be told to use it under the texture's own ID.
    GetPlatformWebCamHooks().webCamTextureFrame(77, m_Camera.record);
    ASSERT_EQ(m_Device.natives.size(), 1u);
    EXPECT_EQ(m_Device.natives[0], std::make_pair(texture->GetTextureID(), intptr_t(77)));
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_TRUE(texture->IsUpdatedThisFrame());
    EXPECT_EQ(texture->GetDataWidth(), 4);
    EXPECT_EQ(texture->GetDataHeight(), 2);
    EXPECT_EQ(texture->GetBufferWidth(), 4);
    EXPECT_EQ(m_Device.setTexture, 1);
    EXPECT_TRUE(m_Device.full.empty()) << "camera pixels are never uploaded";
    // The next frame pass without a new frame clears the flag.
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_FALSE(texture->IsUpdatedThisFrame());

    // The virtual call copies the camera frame into memory on demand. The 4 x 2 frame has 8 pixels
    // numbered by index, so the last one is 7.
    uint32_t* first = texture->GetImageBuffer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[7], 7u);
    EXPECT_EQ(texture->GetImageBuffer(), first);
    EXPECT_EQ(m_Camera.reads, 1) << "the same frame is not copied again";
    GetPlatformWebCamHooks().webCamTextureFrame(78, m_Camera.record);
    // A new frame of the same size is read again, into the same memory, so pointers taken earlier
    // stay usable.
    EXPECT_EQ(texture->GetImageBuffer(), first);
    EXPECT_EQ(m_Camera.reads, 2);
    // Both answers are the fake camera's defaults; without a capture they would be 0 and false.
    EXPECT_EQ(texture->GetVideoRotationAngle(), 90);
    EXPECT_TRUE(texture->IsVideoVerticallyMirrored());

    texture->Pause();
    EXPECT_EQ(m_Camera.paused, 1);
    EXPECT_FALSE(texture->IsPlaying());
    texture->Stop();
    EXPECT_EQ(m_Camera.stopped, 1);
    EXPECT_FALSE(texture->IsCaptureCreated());
    // Stopping also frees the memory the frames were read into; the qualified call looks at the
    // pointer without asking the camera.
    EXPECT_EQ(texture->BaseVideoTexture::GetImageBuffer(), nullptr);
    EXPECT_EQ(texture->GetCaptureRecord(), nullptr);
}

TEST_F(VideoTextureTest, QueriesBeforeACaptureAndAFailedOpenAnswerNothing)
{
    m_Camera.devices = {{"Back", false}};
    // A frame size is set so that a read would succeed if one were tried, which makes the zero
    // count below meaningful.
    m_Camera.width = m_Camera.height = 2;
    WebCamTexture* texture = MakeWebCam();
    EXPECT_EQ(texture->GetVideoRotationAngle(), 0);
    EXPECT_FALSE(texture->IsVideoVerticallyMirrored());
    EXPECT_EQ(texture->GetImageBuffer(), nullptr);
    texture->UpdateVideoTexture();
    texture->Pause();
    texture->Stop();
    // The counts only go up, so a zero sum means that each of them is zero.
    EXPECT_EQ(m_Camera.stopped + m_Camera.paused + m_Camera.reads, 0);

    // A device that is not there: closed, but marked as playing.
    texture->SetDevice("Front");
    {
        ConsoleCapture console;
        texture->Play();
        EXPECT_TRUE(console.Contains("Cannot find webcam device Front.")) << console.Text();
    }
    // The name lookup fails before the open hook is reached.
    EXPECT_EQ(m_Camera.opened, 0);
    EXPECT_TRUE(texture->IsPlaying());
    EXPECT_FALSE(texture->IsCaptureCreated());

    // A capture that cannot be opened leaves it closed too; its updates do nothing.
    texture->SetDevice("Back");
    m_Camera.openFails = true;
    texture->Play();
    // The fake counts the attempt although it returned no handle.
    EXPECT_EQ(m_Camera.opened, 1);
    EXPECT_FALSE(texture->IsCaptureCreated());
    EXPECT_EQ(texture->GetCaptureRecord(), nullptr);
    // The texture is still marked as playing, so the pass does call its update, which has to cope
    // with the absent capture.
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_FALSE(texture->IsUpdatedThisFrame());
    EXPECT_EQ(texture->GetVideoRotationAngle(), 0);
}

TEST_F(VideoTextureTest, TheModulePassesDriveEveryVideoTexture)
{
    m_Camera.devices = {{"Back", false}};
    WebCamTexture* playing = MakeWebCam();
    WebCamTexture* idle = MakeWebCam();
    // A reference to the live list, not a copy, so the last check sees the removal.
    const std::vector<BaseVideoTexture*>& list = BaseVideoTexture::GetVideoTextures();
    EXPECT_NE(std::find(list.begin(), list.end(), idle), list.end());
    playing->Play();
    m_Camera.width = m_Camera.height = 2;
    GetPlatformWebCamHooks().webCamTextureFrame(5, m_Camera.record);
    // Making the GPU texture from the buffer sets the flag, which gives the pass something to
    // clear on a texture that does not play.
    idle->InitVideoMemory(2, 2);  // sets its updated flag
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_TRUE(playing->IsUpdatedThisFrame());
    EXPECT_FALSE(idle->IsUpdatedThisFrame()) << "cleared, and not updated: it does not play";

    BaseVideoTexture::PauseVideoTextures();
    EXPECT_FALSE(playing->IsPlaying());
    // Pausing keeps the capture open; only the stop pass below closes it.
    EXPECT_TRUE(playing->IsCaptureCreated());
    BaseVideoTexture::StopVideoTextures();
    EXPECT_FALSE(playing->IsCaptureCreated());
    // One stop for two textures: the idle one never opened a capture, so its Stop does not reach
    // the camera.
    EXPECT_EQ(m_Camera.stopped, 1);

    // A destroyed texture leaves the list.
    m_Made.pop_back();
    // Taken off m_Made first, or tear-down would delete it a second time.
    DeleteObject(idle);
    EXPECT_EQ(std::find(list.begin(), list.end(), idle), list.end());
}

TEST_F(VideoTextureTest, TheFirstConstructionFillsTheYUVAndClampTables)
{
    // Constructing any video texture is enough; the texture itself is not used.
    MakeWebCam();
    const BaseVideoTexture::YUVTables& t = BaseVideoTexture::GetYUVTables();
    // The middle and both ends of the input range: rv[255] is 203, bu[0] is -258 and y[0] is -19,
    // as shifting a negative number rounds down.
    EXPECT_EQ(t.rv[128], 0);
    EXPECT_EQ(t.rv[255], (409 * 127 + 128) >> 8);
    EXPECT_EQ(t.bu[0], (516 * -128 + 128) >> 8);
    EXPECT_EQ(t.y[16], 0);
    EXPECT_EQ(t.y[0], (298 * -16) >> 8);
    // Index 383 stands for -1 and gives 0, index 584 stands for 200 and keeps it, and index 1023
    // stands for 639 and gives 255.
    EXPECT_EQ(t.clamp[0], 0);
    EXPECT_EQ(t.clamp[383], 0);
    EXPECT_EQ(t.clamp[384 + 200], 200);
    EXPECT_EQ(t.clamp[1023], 255);
}

}  // namespace
