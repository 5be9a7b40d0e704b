/*
 * Drives the display manager and its OpenGL ES surfaces through the public functions and the
 * platform hooks, on a recording device that counts its calls by name. The tests lean on a shared
 * fixture: Main is the main connection, Recreate rebuilds its surface, and m_Device shows whether
 * a step rebuilt handles or left them alone. They follow the main display through resizes,
 * settings and frame steps, and an external screen from connection to disconnection. Tests that
 * make a context current or install a screen manager clear it again at their end, because both are
 * process-wide.
 */
#include "Classes/Vexil/DisplayManager.h"

#include "Classes/Vexil/DeviceSettings.h"
#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Classes/Vexil/TestSupport/DisplayTestSupport.h"
#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/View.h"
#include "Runtime/Platform/iOS/PlatformDisplayHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformEvents.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "TestSupport/LogCapture.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

namespace DisplayTest {
namespace {

class DisplayManagerTest : public DisplayFixture {
protected:
    // Looked up afresh at each use. SurfaceGLES asserts on a Metal record, so these tests hold
    // only while an OpenGL ES API is selected.
    VexilDisplaySurfaceGLES& Surface() { return *Main().SurfaceGLES(); }
};

TEST_F(DisplayManagerTest, TheMainDisplayIsTheMainScreensConnectionWithTheViewsPixelSize)
{
    DisplayManager& manager = DisplayManager::Instance();
    EXPECT_EQ(manager.DisplayCount(), 1);
    EXPECT_EQ(Main().Screen(), iOS::Screen::Main());
    EXPECT_EQ(Main().View(), m_View.get());
    // Pixels, not points: the view's bounds times its content scale. The resize test below turns
    // 20 by 10 points into 40 by 20, so the scale is 2 and this view is 32 by 24 points.
    EXPECT_EQ(Main().ScreenSize(), (iOS::Size{64, 48}));
    EXPECT_EQ(iOS::Screen::Main()->OverscanCompensation(), 2);
    ASSERT_NE(Main().SurfaceGLES(), nullptr);
    EXPECT_EQ(Surface().api, apiOpenGLES3);
    EXPECT_EQ(Surface().layer, &m_View->GetLayer());
    EXPECT_EQ(GetPlatformDisplayHooks().getMainDisplayContextGLES(), Surface().context.get());
    EXPECT_EQ(Surface().systemFB, 0u) << "no buffers before the first re-creation";

    int width = 0, height = 0;
    GetDefaultRenderingResolution(&width, &height);
    EXPECT_EQ(width, 64) << "without player settings the main display renders at its full size";
    EXPECT_EQ(height, 48);

    // A second Initialize keeps the first instance.
    DisplayConnection* main = &Main();
    // Comparing the connection's address shows that neither the manager nor its connections were
    // made again.
    DisplayManager::Initialize();
    EXPECT_EQ(&Main(), main);
}

// What the scripts' Display class reaches through the platform layer: a screen's surface size and buffers, the
// default display (no screen) standing for the main one; a screen without a connection has neither.
TEST_F(DisplayManagerTest, TheEngineDisplayHooksAnswerFromTheScreensSurface)
{
    // A size of -1 by -1 asks for the system size. The rebuild comes first because it makes the
    // colour and depth handles that the hooks are expected to answer.
    Recreate(-1, -1);
    const PlatformDisplayHooks& hooks = GetPlatformDisplayHooks();
    for (void* native : {static_cast<void*>(nullptr), static_cast<void*>(iOS::Screen::Main())}) {
        SCOPED_TRACE(native == nullptr ? "default" : "main");
        SInt32 width = 0, height = 0;
        hooks.getDisplaySize(native, &width, &height);
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 48);
        void* color = nullptr;
        void* depth = nullptr;
        hooks.getDisplayBuffers(native, &color, &depth);
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color, Surface().renderColorBuffer);
        EXPECT_EQ(depth, Surface().renderDepthBuffer);
    }
    // The address of a local variable is a pointer no connection can have as its screen. The
    // outputs start at -1 and at non-null pointers, so the zeros and nulls below prove that the
    // hook wrote them.
    int unknownScreen = 0;
    SInt32 width = -1, height = -1;
    hooks.getDisplaySize(&unknownScreen, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    void* color = &unknownScreen;
    void* depth = &unknownScreen;
    hooks.getDisplayBuffers(&unknownScreen, &color, &depth);
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(depth, nullptr);
}

TEST_F(DisplayManagerTest, AResizeRecreatesTheSurfaceOnceAndAnUnchangedOneNotAtAll)
{
    Recreate(-1, -1);
    RenderSurfaceBase* color = Surface().renderColorBuffer;
    uint32_t systemFB = Surface().systemFB;
    // The running count of handle initialisations is the baseline: a rebuild adds two, one for
    // colour and one for depth, and a call that changes nothing adds none.
    size_t binds = m_Device->Count("init");

    // Zero stands for the system size just as -1 does, so this asks for the size the surface
    // already has.
    Recreate(0, 0);
    EXPECT_EQ(m_Device->Count("init"), binds) << "same size, same settings: nothing is rebuilt";
    EXPECT_EQ(Surface().systemFB, systemFB);

    // Only the view's bounds change here. The re-creation itself has to notice the new size, since
    // the parameters are the same as in the first call.
    m_View->SetBounds(iOS::MakeRect(0, 0, 20, 10));
    Recreate(-1, -1);
    EXPECT_EQ(Surface().systemW, 40u);
    EXPECT_EQ(Surface().targetH, 20u);
    EXPECT_EQ(Main().ScreenSize(), (iOS::Size{40, 20}));
    EXPECT_EQ(m_Device->Count("init"), binds + 2) << "one colour and one depth handle, once";
    EXPECT_EQ(Surface().renderColorBuffer, color) << "the engine's handle is kept across the rebuild";
    EXPECT_EQ(Fake(color)->desc.width, 40);
    // The query below needs the context that holds the renderbuffer, and the surface functions put
    // back whatever was current before them.
    SetCurrentEAGLContext(GetMainDisplayContextGLES());
    GLint width = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, Surface().systemColorRB);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    EXPECT_EQ(width, 40) << "the drawable's storage follows the layer";

    Recreate(-1, -1);
    EXPECT_EQ(m_Device->Count("init"), binds + 2);
    SetCurrentEAGLContext(nullptr);
}

TEST_F(DisplayManagerTest, SettingsChangesRebuildOnlyWhatTheyTouch)
{
    Recreate(-1, -1);
    uint32_t systemRB = Surface().systemColorRB, depthRB = Surface().depthRB;
    // The fifth field turns depth and stencil off; the sizes stay at the system's and the samples
    // at 0, so depth is the only thing that differs.
    Main().RecreateSurface(RenderingSurfaceParams{0, -1, -1, 0, 1, 0});
    EXPECT_EQ(Surface().systemColorRB, systemRB) << "the drawable is not rebuilt for a depth change";
    EXPECT_EQ(Surface().depthRB, 0u);
    EXPECT_TRUE(Fake(Surface().renderDepthBuffer)->placeholder) << "no handle of a deleted depth buffer stays";
    // Turning depth on again must replace the placeholder by a handle on the new renderbuffer,
    // whose name may or may not equal the deleted one.
    Main().RecreateSurface(RenderingSurfaceParams{0, -1, -1, 0, 0, 0});
    ASSERT_NE(Surface().depthRB, 0u);
    EXPECT_EQ(Fake(Surface().renderDepthBuffer)->renderbuffer, Surface().depthRB);
    EXPECT_FALSE(Fake(Surface().renderDepthBuffer)->placeholder);

    // Clearing the flag plays a device without multisampling. The request for 4 samples must then
    // end as a count of 0 and no multisampled framebuffer.
    supportsMSAA = false;
    Recreate(-1, -1, 4);
    EXPECT_EQ(Surface().msaaSamples, 0) << "without multisampling the count is stored as 0";
    EXPECT_EQ(Surface().msaaFB, 0u);
    EXPECT_NE(depthRB, 0u);
}

TEST_F(DisplayManagerTest, AMainDisplayResolutionRequestGoesToTheScreenManager)
{
    // The screen manager lives on the stack, so it has to be unregistered before the test returns
    // or the global pointer would dangle.
    ScreenManagerIPhone screenManager;
    SetScreenManager(&screenManager);
    ConsoleCapture console;
    Recreate(-1, -1);
    DisplayManagerSetRenderingResolution(iOS::Screen::Main(), 640, 960);
    EXPECT_TRUE(console.Contains("Requesting Resolution: 640x960\n"));
    EXPECT_EQ(screenManager.GetRequestedResolutionField().width, 640);
    EXPECT_FALSE(Main().NeedRecreateSurface()) << "the main display is resized by the game view, not by present";
    SetScreenManager(nullptr);
}

TEST_F(DisplayManagerTest, AnExternalScreenGetsItsSurfaceOnFirstUseAndLosesItOnDisconnect)
{
    DisplayManager& manager = DisplayManager::Instance();
    Recreate(-1, -1);
    SetCurrentEAGLContext(GetMainDisplayContextGLES());
    // Cleared first so that the 1 read below can only come from this connection. It is read right
    // after the call, so the notification must arrive within it.
    GetPlatformEventFlags().displaysUpdated = 0;
    iOS::Screen* external = iOS::Screen::ConnectVirtualScreen(320, 240, 1);
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(GetPlatformEventFlags().displaysUpdated, 1) << "the engine is told of the new screen";
    EXPECT_EQ(DisplayManagerGetDisplayCount(), 2);
    EXPECT_TRUE(DisplayManagerIsDisplayAvailable(external));
    EXPECT_EQ(manager.UpdateDisplayListInVexil(), (std::vector<iOS::Screen*>{iOS::Screen::Main(), external}));
    DisplayConnection* connection = manager.Display(external);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->View(), nullptr);
    EXPECT_EQ(connection->Surface(), nullptr);

    // Never asked for: no frame step reaches it.
    manager.Present();
    EXPECT_EQ(external->PresentCount(), 0u);

    // The size query is the first use: it makes the window, the view and the surface as a side
    // effect, which the checks below look for.
    int width = 0, height = 0;
    DisplayManagerGetSystemExtents(external, &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    ASSERT_NE(connection->View(), nullptr);
    EXPECT_EQ(connection->Window()->GetScreen(), external);
    EXPECT_EQ(connection->SurfaceGLES()->msaaSamples, 0);
    EXPECT_EQ(iOS::GLESContext::Current(), GetMainDisplayContextGLES()) << "the main display is current again";
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    DisplayManagerGetRenderBuffers(external, &color, &depth);
    EXPECT_EQ(color, connection->Surface()->renderColorBuffer);
    EXPECT_EQ(depth, connection->Surface()->renderDepthBuffer);
    ASSERT_NE(color, nullptr);
    // Framebuffer name and initialisation count are kept to show that the second size query builds
    // nothing.
    uint32_t externalFB = connection->SurfaceGLES()->systemFB;
    size_t inits = m_Device->Count("init");
    DisplayManagerGetSystemExtents(external, &width, &height);
    EXPECT_EQ(m_Device->Count("init"), inits) << "a display that is set up is left alone";
    EXPECT_EQ(connection->SurfaceGLES()->systemFB, externalFB);

    // A resolution request waits for that display's next present.
    DisplayManagerSetRenderingResolution(external, 160, 120);
    EXPECT_TRUE(connection->NeedRecreateSurface());
    EXPECT_EQ(connection->Surface()->targetW, 320u);
    manager.Present();
    EXPECT_EQ(external->PresentCount(), 1u);
    EXPECT_FALSE(connection->NeedRecreateSurface());
    // The target is now 160 by 120 while the drawable stays 320 by 240, so the picture is scaled
    // up when it is presented.
    EXPECT_EQ(connection->Surface()->targetW, 160u);
    EXPECT_EQ(connection->RequestedRenderingSize(), (iOS::Size{160, 120}));
    DisplayManagerGetSystemExtents(external, &width, &height);
    EXPECT_EQ(width, 320) << "the size queries answer the system size, also after a resolution was set";

    // Disconnecting detaches the cameras from its buffers and frees them.
    int live = m_Device->liveSurfaces;
    // The scaled target gave this display a second pair of handles, for the drawable, beside the
    // pair it renders into. That is why four surfaces must go on disconnect, not two.
    GetPlatformEventFlags().displaysUpdated = 0;
    ASSERT_TRUE(iOS::Screen::DisconnectScreen(external));
    EXPECT_EQ(GetPlatformEventFlags().displaysUpdated, 1);
    ASSERT_EQ(m_Device->detached.size(), 1u);
    EXPECT_EQ(m_Device->detached[0].first, color);
    EXPECT_EQ(m_Device->detached[0].second, depth);
    EXPECT_EQ(m_Device->Count("finish"), 1u) << "the GPU finishes before the cameras let go";
    EXPECT_EQ(manager.DisplayCount(), 1);
    EXPECT_EQ(manager.Display(external), nullptr);
    EXPECT_EQ(m_Device->liveSurfaces, live - 4) << "colour, depth and the system pair of its scaled target";

    // Unknown screens answer nothing and make nothing.
    DisplayManagerGetSystemExtents(external, &width, &height);
    EXPECT_EQ(width, 0);
    // Only the colour is asked for here; a null depth output has to be accepted.
    DisplayManagerGetRenderBuffers(external, &color, nullptr);
    EXPECT_EQ(color, nullptr);
    EXPECT_FALSE(DisplayManagerIsDisplayAvailable(external));
    SetCurrentEAGLContext(nullptr);
}

TEST_F(DisplayManagerTest, FrameStepsMakeTheMainRenderBuffersTheBackBuffer)
{
    // 32 by 24 differs from the 64 by 48 system size, so there is a separate target and a system
    // pair. At equal sizes without multisampling the present would have no other pair to switch
    // to.
    Recreate(32, 24);
    DisplayManager& manager = DisplayManager::Instance();
    manager.PrepareFrameRendering();
    EXPECT_EQ(m_Device->backColor, Surface().renderColorBuffer);
    manager.StartFrameRendering();
    manager.TeardownRendering();
    SetCurrentEAGLContext(GetMainDisplayContextGLES());
    manager.Present();
    EXPECT_EQ(m_Device->backColor, Surface().systemColorBuffer) << "the scaled target was drawn over the screen";
    // The present leaves the system pair as back buffer, so the next frame must start by switching
    // back to the render pair.
    manager.PrepareFrameRendering();
    EXPECT_EQ(m_Device->backColor, Surface().renderColorBuffer);
    SetCurrentEAGLContext(nullptr);
}

}  // namespace
}  // namespace DisplayTest
