/*
 * Brings up a headless Metal rendering stack before each test and takes it down afterwards. SetUp
 * works in layers: the Metal device first, then the platform hooks that forward to the display
 * manager and the graphics device, then the main display, and last the graphics device that draws
 * to it. Tests then rebuild the surface, run whole frames and count lines in the Metal call log.
 * Hooks, the current graphics device and the list of detached surfaces are process-wide, so
 * TearDown has to undo what SetUp installed.
 */
#include "Classes/Vexil/TestSupport/MetalDisplayTestSupport.h"

#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/DisplaySurfaceMTL.h"
#include "Classes/Vexil/TestSupport/DisplayTestSupport.h"
#include "Classes/VexilAppController.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/View.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsDeviceModule.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"

namespace MetalDisplayTest {

// Static because the camera hook that fills it is a lambda without captures, which has no fixture
// object to reach.
std::vector<std::pair<RenderSurfaceBase*, RenderSurfaceBase*>> MetalDisplayFixture::s_Detached;

void MetalDisplayFixture::SetUp()
{
    MTL::ResetCallLog();
    s_Detached.clear();
    ASSERT_TRUE(DisplayTest::LaunchDisplayTestApplication());

    ResetShellState();
    m_MetalDevice = MTL::Device::CreateSystemDefaultDevice();
    m_Bundle = MTL::Bundle::MetalFramework();
    // The shell gets raw pointers; the two members keep the references for the length of the test.
    SetMetalFrameworkForTests(m_Bundle.get(), m_MetalDevice.get());
    ASSERT_TRUE(TryCreateMetalDevice());
    SetPlatformRenderingHooks({
        .callbackPresent = [](const VexilFrameStats*) { DisplayManager::Instance().Present(); },
        .getSelectedRenderingAPI = [] { return SInt32(4); },
        .initMainDisplayRendering =
            [](SInt32* w, SInt32* h) {
                *w = 128;
                *h = 96;
            },
        .getMetalDevice = GetMetalDevice,
        .getMetalBundle = GetMetalBundle,
        .getMetalCommandQueue = GetMetalCommandQueue,
        .displayManagerStartFrameRendering = StartFrameRenderingOnMainDisplay,
    });
    PlatformGfxDeviceHooks device = {
        .clear = [](UInt32 flags, const float color[4], float depth,
                    SInt32 stencil) { GetGfxDevice().Clear(flags, color, depth, stencil); },
        .finishRendering = [] { GetGfxDevice().FinishRendering(); },
    };
    // The bridges go into the local table, so this has to come before the table is installed.
    AddMetalDeviceBridges(device);
    SetPlatformGfxDeviceHooks(device);
    SetPlatformCameraHooks({.detachCamerasFromSurfaces = [](RenderSurfaceBase* color, RenderSurfaceBase* depth) {
        s_Detached.emplace_back(color, depth);
    }});
    InstallDisplayManagerHooks();
    InitRenderingMTL();

    DisplayTest::ShowMainDisplay(m_Window, m_View);
    ASSERT_NE(Main().SurfaceMTL(), nullptr);

    m_Device = CreateRealGfxDevice(16);
    ASSERT_NE(m_Device, nullptr);
    SetGfxDevice(m_Device);
}

void MetalDisplayFixture::TearDown()
{
    // GoogleTest runs TearDown even when SetUp stopped at a failed ASSERT, so the surface may be
    // absent. Otherwise the queue is drained before the display goes.
    if (Main().SurfaceMTL() != nullptr)
        Main().SurfaceMTL()->commandQueue->waitIdle();
    DisplayManager::Destroy();
    // Cleared before the delete, so that the current device does not point at freed memory. The
    // delete does nothing if SetUp never created a device.
    SetGfxDevice(nullptr);
    delete m_Device;
    m_View.reset();
    m_Window.reset();
    ResetPlatformLayerHooks();
    ResetPlatformGfxDeviceHooks();
    ResetShellState();
    // A global: a value set by one test would otherwise reach the next.
    supportsMSAA = false;
    iOS::Application::Shutdown();
}

DisplayConnection& MetalDisplayFixture::Main() { return *DisplayManager::Instance().MainDisplay(); }

VexilDisplaySurfaceMTL& MetalDisplayFixture::Surface() { return *Main().SurfaceMTL(); }

void MetalDisplayFixture::Recreate(int32_t renderW, int32_t renderH, int32_t msaa, int32_t srgb, int32_t disableDepth)
{
    // The initialiser is positional and puts msaa before the size, unlike this method's
    // parameters.
    Main().RecreateSurface(RenderingSurfaceParams{msaa, renderW, renderH, srgb, disableDepth, 0});
}

void MetalDisplayFixture::RunFrame(const float clearColor[4])
{
    DisplayManager::Instance().PrepareFrameRendering();
    m_Device->BeginFrame();
    m_Device->Clear(1, clearColor, 1.0f, 0);
    m_Device->EndFrame();
    m_Device->PresentFrame();
    DisplayManager::Instance().TeardownRendering();
}

int MetalDisplayFixture::CountLines(const std::string& what)
{
    // Counts matching lines, not matches: a line that holds the text twice adds one.
    int count = 0;
    for (const std::string& line : MTL::CallLog())
        if (line.find(what) != std::string::npos)
            ++count;
    return count;
}

}  // namespace MetalDisplayTest
