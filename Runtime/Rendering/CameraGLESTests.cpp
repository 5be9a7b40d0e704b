#include "Runtime/Rendering/Camera.h"

#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

using Pixel = std::array<uint8_t, 4>;

// Cameras clearing the shell's back buffer on the OpenGL ES 3 device over llvmpipe.
class CameraGLESTest : public GLESRenderTest {
protected:
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Engine.Start({Module::Objects, Module::Textures, Module::TextureObjects, Module::Rendering});
        if (HasFatalFailure())
            return;
        GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
    }
    void TearDown() override
    {
        for (Vexil::GameObject* gameObject : m_Made)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        m_Engine.Stop();
        GLESRenderTest::TearDown();
    }
    Camera& MakeCamera(float depth, UInt32 clearFlags, const ColorRGBAf& color, const Rectf& viewport)
    {
        return RenderingTest::MakeCameraObject(m_Made, depth, clearFlags, color, viewport);
    }
    static void ExpectPixel(const Pixel& got, const Pixel& want, int tolerance)
    {
        for (int c = 0; c < 4; ++c)
            EXPECT_LE(std::abs(int(got[c]) - int(want[c])), tolerance) << "channel " << c;
    }
    EngineTestScope m_Engine;
    std::vector<Vexil::GameObject*> m_Made;
};

TEST_F(CameraGLESTest, EachCameraClearsItsOwnViewportByItsClearFlags)
{
    MakeCamera(0, kClearSolidColor, ColorRGBAf(0.25f, 0.5f, 0.75f, 1), Rectf(0, 0, 1, 1));
    // A depth-only overlay over the right half keeps the colour under it.
    MakeCamera(1, kClearDepthOnly, ColorRGBAf(1, 1, 0, 1), Rectf(0.5f, 0, 0.5f, 1));
    MakeCamera(2, kClearSolidColor, ColorRGBAf(1, 0, 0, 1), Rectf(0, 0, 0.25f, 0.25f));
    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();
    ExpectPixel(ReadPixel(10, 10), Pixel{255, 0, 0, 255}, 0);
    ExpectPixel(ReadPixel(70, 70), Pixel{64, 128, 191, 255}, 1);
    ExpectPixel(ReadPixel(200, 200), Pixel{64, 128, 191, 255}, 1);
    ExpectPixel(ReadPixel(63, 10), Pixel{255, 0, 0, 255}, 0);
    ExpectPixel(ReadPixel(64, 10), Pixel{64, 128, 191, 255}, 1);  // the corner camera's rect ends at 64
}

// A frame's start leaves its back buffer to be cleared at its first use. A camera clearing the whole screen is
// that use: its clear takes in what the frame's would have done, so each frame clears colour, depth and stencil
// once, and what the camera keeps is the frame's opaque black, not the last frame's picture.
TEST_F(CameraGLESTest, AFrameClearsItsScreenOnceWhateverTheCameraClears)
{
    Camera& camera = MakeCamera(0, kClearSolidColor, ColorRGBAf(0.25f, 0.5f, 0.75f, 1), Rectf(0, 0, 1, 1));
    struct Case {
        const char* what;
        UInt32 flags;
        Pixel pixel;
    };
    const Case kCases[] = {
        {"solid colour", kClearSolidColor, {64, 128, 191, 255}},
        {"depth only", kClearDepthOnly, {0, 0, 0, 255}},
        {"nothing", kClearNothing, {0, 0, 0, 255}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const float white[4] = {1, 1, 1, 1};
        Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, white, 1.0f, 0);  // the last frame
        Device().EndFrame();
        camera.SetClearFlags(c.flags);
        GLCallCounter counter;
        Device().BeginFrame();
        GetCameraManager().RenderCameras();
        Device().EndFrame();
        EXPECT_EQ(counter.Count("glClear"), 1u) << counter.Summary();
        ExpectPixel(ReadPixel(128, 128), c.pixel, 1);
        Device().BeginFrame();
    }
}

}  // namespace
