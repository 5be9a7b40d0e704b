// The application controller's frames: the rendering API chosen at launch, the display link made at the first
// activation, one repaint per tick, and the engine's three callbacks into the shell.
#include "Classes/VexilAppController.h"

#include "Classes/UI/Keyboard.h"
#include "Classes/UI/VexilView.h"
#include "Classes/Vexil/DeviceSettings.h"
#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Classes/Vexil/DisplaySurfaceMTL.h"
#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/DisplayLink.h"
#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/RunLoop.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/EntryPoints.h"
#include "Classes/Vexil/FrameLimit.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Platform/iOS/SurfaceBridges.h"

#include <memory>
#include <string>

namespace {

bool s_APISelected = false;  // SelectRenderingAPI ran, whatever it found
// 0 until a selection succeeds; the launch code takes 0 to mean that nothing can draw.
int32_t s_SelectedAPI = 0;
std::string s_SelectionFailure;
std::shared_ptr<iOS::GLESContext> s_StartupEAGLContext;
// The Metal framework as the process found it: nothing at run time on this machine; tests put the stand-in's
// bundle and device here (SetMetalFrameworkForTests).
MTL::Ref<MTL::Bundle> s_MetalBundle;
MTL::Ref<MTL::Device> s_MetalDevice;
MTL::Ref<MTL::Bundle> s_AvailableMetalBundle;
MTL::Ref<MTL::Device> s_AvailableMetalDevice;

}  // namespace

int32_t VexilSelectedRenderingAPI() { return s_SelectedAPI; }
const char* VexilRenderingAPIFailure() { return s_SelectionFailure.c_str(); }

// The framework is looked up at run time; there is none on this machine, so Metal is never chosen there.
bool TryCreateMetalDevice()
{
    s_MetalBundle = s_AvailableMetalBundle;
    s_MetalDevice = s_MetalBundle ? s_AvailableMetalDevice : nullptr;
    return s_MetalDevice != nullptr;
}

void SetMetalFrameworkForTests(MTL::Bundle* bundle, MTL::Device* device)
{
    s_AvailableMetalBundle = MTL::Ref<MTL::Bundle>::Retained(bundle);
    s_AvailableMetalDevice = MTL::Ref<MTL::Device>::Retained(device);
}

bool TryCreateEAGLContext(int32_t api)
{
    // The old context is let go before the new one is made, and a failed attempt leaves none: when
    // OpenGL ES 3 fails, the call for OpenGL ES 2 starts from null.
    s_StartupEAGLContext.reset();
    s_StartupEAGLContext = iOS::GLESContext::Create(api);
    return s_StartupEAGLContext != nullptr;
}

iOS::GLESContext* GetStartupEAGLContext() { return s_StartupEAGLContext.get(); }
MTL::Bundle* GetMetalBundle() { return s_MetalBundle.get(); }
MTL::Device* GetMetalDevice() { return s_MetalDevice.get(); }
MTL::CommandQueue* GetMetalCommandQueue() { return GetMainDisplayCommandQueue(); }

void VexilAppController::SelectRenderingAPI()
{
    // A second selection would replace the startup context the display surfaces were made with.
    if (s_APISelected) {
        iOS::RaiseAssertion("[VexilAppController selectRenderingApi] called twice");
        return;
    }
    struct Candidate {
        int32_t api;
        bool tried;
        bool (*create)(int32_t api);
    };
    // In order of preference; the first API that is allowed and can be created wins. The version
    // flags are copied into the table here, so they must be set before the call; while both are
    // false only OpenGL ES 2 is tried.
    const Candidate candidates[] = {
        {apiMetal, isIOS8OrLater, [](int32_t) { return TryCreateMetalDevice(); }},
        {apiOpenGLES3, isIOS7OrLater, TryCreateEAGLContext},
        {apiOpenGLES2, true, TryCreateEAGLContext},
    };
    int32_t selected = 0;
    // Stands when no OpenGL ES context is attempted, for instance when only Metal is allowed and
    // it fails. Each failed OpenGL ES attempt overwrites it, so after ES 3 and ES 2 both fail the
    // text is about ES 2.
    s_SelectionFailure = "the player settings allow no OpenGL ES API";
    for (const Candidate& candidate : candidates) {
        // The setting is asked first, so that a refused API is never created.
        if (!candidate.tried || !VexilIsRenderingAPIAllowed(candidate.api))
            continue;
        if (candidate.create(candidate.api)) {
            selected = candidate.api;
            s_SelectionFailure.clear();
            break;
        }
        if (candidate.api != apiMetal)
            s_SelectionFailure = iOS::GLESContext::LastCreateFailure();
    }
    s_APISelected = true;
    s_SelectedAPI = selected;
}

int32_t VexilAppController::RenderingAPI() const
{
    if (!s_APISelected)
        iOS::RaiseAssertion("[VexilAppController renderingAPI] called before [VexilAppController selectRenderingApi]");
    return s_SelectedAPI;
}

void VexilAppController::CreateDisplayLink()
{
    const int32_t rate = VexilGetDisplayLinkFrameRate();
    // The interval counts refreshes at 60 a second, cut to a whole number: 60 gives 1, 30 gives 2,
    // and 25 gives 2.4, cut to 2. A rate above 60 gives 0 and raises the assertion.
    const int interval = static_cast<int>(60.0f / static_cast<float>(rate));
    if (interval < 1)
        iOS::RaiseAssertion("animationFrameInterval >= 1");
    m_DisplayLink = std::make_unique<iOS::DisplayLink>([this](iOS::DisplayLink&) { RepaintDisplayLink(); });
    m_DisplayLink->SetFrameInterval(interval);
    m_DisplayLink->AddToRunLoop(iOS::RunLoop::Main());
}

// Runs on a tick and also from WillResignActive. The task reads resignedActive when it runs, not
// when it is posted, so a repaint queued just before the application resigned draws nothing but
// still restarts the link. The task holds this, so the controller must outlive it.
void VexilAppController::RepaintDisplayLink()
{
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetPaused(true);
    // At most one repaint is queued: the link stays paused until it has run.
    iOS::RunLoop::Main().Post([this] {
        if (!resignedActive)
            Repaint();
        if (m_DisplayLink != nullptr)
            m_DisplayLink->SetPaused(false);
    });
}

void VexilAppController::Repaint()
{
    // Rotation and surface changes are handled even while the player is paused; only the frame is
    // left out. The surface has to be renewed before the frame that draws into it.
    CheckOrientationRequest();
    if (m_VexilView != nullptr)
        m_VexilView->RecreateGLESSurfaceIfNeeded();
    if (!VexilIsPlayerPaused())
        RenderOneFrame();
}

// The renderer is initialised before renderingReady goes up, and the render delegate is attached
// before it is told of the main display's surface. allowScreenshot comes last, so that it is set
// on the surface found after the recreate.
void VexilAppController::CallbackGfxInited()
{
    if (s_SelectedAPI == apiMetal)
        InitRenderingMTL();
    else
        InitRenderingGLES();
    renderingReady = true;
    ShouldAttachRenderDelegate();
    if (m_RenderDelegate != nullptr && m_MainDisplay != nullptr)
        m_RenderDelegate->MainDisplayInited(m_MainDisplay->Surface());
    if (m_VexilView != nullptr)
        m_VexilView->RecreateGLESSurface();
    if (m_MainDisplay != nullptr && m_MainDisplay->Surface() != nullptr)
        m_MainDisplay->Surface()->allowScreenshot = 1;
}

void VexilAppController::CallbackPresent(const VexilFrameStats* stats)
{
    if (suppressPresent || resignedActive)
        return;
    DisplayManager::Instance().Present();
}

void VexilAppController::CallbackFramerateChange(int32_t rate)
{
    // Same division as in CreateDisplayLink, but rates out of range are clamped instead of
    // asserted: 0 gives 1, and 120 gives 0.5, cut to 0 and then raised to 1. Without a link
    // nothing is kept here; CreateDisplayLink asks for the rate itself.
    int interval = rate < 1 ? 1 : static_cast<int>(60.0f / static_cast<float>(rate));
    if (interval < 1)
        interval = 1;
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetFrameInterval(interval);
}

void CallbackGfxInited()
{
    if (VexilAppController* controller = GetAppController())
        controller->CallbackGfxInited();
}

void CallbackPresent(const VexilFrameStats* stats)
{
    if (VexilAppController* controller = GetAppController())
        controller->CallbackPresent(stats);
    // Outside the controller's check, so the frame limit applies even to frames whose present was
    // skipped because of suppressPresent or resignedActive.
    FrameLimitAfterPresent();
}

void CallbackFramerateChange(int32_t rate)
{
    if (VexilAppController* controller = GetAppController())
        controller->CallbackFramerateChange(rate);
}

void RenderOneFrame()
{
    // Input is updated first so that the frame sees it; the display manager's prepare and teardown
    // calls must enclose VexilRunFrame.
    VexilUpdateInput();
    DisplayManager::Instance().PrepareFrameRendering();
    VexilRunFrame();
    DisplayManager::Instance().TeardownRendering();
}

void InitMainDisplayRendering(int32_t* width, int32_t* height)
{
    int32_t w = 0, h = 0;
    GetDefaultRenderingResolution(&w, &h);
    // The resolution is requested before the display starts rendering. The caller gets the default
    // size even when there is no main display, and either pointer may be null.
    RequestRenderingResolution(static_cast<UInt32>(w), static_cast<UInt32>(h));
    VexilAppController* controller = GetAppController();
    if (controller != nullptr && controller->MainDisplay() != nullptr)
        controller->MainDisplay()->InitRendering();
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

void InstallRenderingHooks()
{
    SetPlatformRenderingHooks({
        .callbackGfxInited = CallbackGfxInited,
        .callbackPresent = CallbackPresent,
        .callbackFramerateChange = [](SInt32 rate) { CallbackFramerateChange(rate); },
        .getSelectedRenderingAPI = [] { return static_cast<SInt32>(VexilSelectedRenderingAPI()); },
        .getStartupEAGLContext = GetStartupEAGLContext,
        .initMainDisplayRendering =
            [](SInt32* width, SInt32* height) {
                // Goes through int32_t locals, so no pointer has to be converted between the two
                // integer types.
                int32_t w = 0, h = 0;
                InitMainDisplayRendering(&w, &h);
                if (width != nullptr)
                    *width = w;
                if (height != nullptr)
                    *height = h;
            },
        .getMetalDevice = GetMetalDevice,
        .getMetalBundle = GetMetalBundle,
        .getMetalCommandQueue = GetMetalCommandQueue,
        .displayManagerStartFrameRendering = StartFrameRenderingOnMainDisplay,
    });
}

void ResetShellState()
{
    // Puts the globals back to their values at process start, so SelectRenderingAPI can run again
    // without its assertion. A live controller's own members, its view and display link among
    // them, are not touched.
    isIOS7OrLater = isIOS8OrLater = isIOS81OrLater = isIOS82OrLater = false;
    renderingReady = appReady = suppressPresent = resignedActive = startScheduled = false;
    s_APISelected = false;
    s_SelectedAPI = 0;
    s_SelectionFailure.clear();
    s_StartupEAGLContext.reset();
    ResetKeyboardForTests();
    s_MetalBundle = nullptr;
    s_MetalDevice = nullptr;
    s_AvailableMetalBundle = nullptr;
    s_AvailableMetalDevice = nullptr;
}
