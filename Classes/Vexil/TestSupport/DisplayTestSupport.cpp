/*
 * Stands in for the engine's graphics device and sets up a headless application for the display
 * tests. Constructing a FakeGfxDevice installs the free functions below as the platform hooks;
 * they reach the device through one static pointer, note their names in its call list and do just
 * enough GL for pixels to be checked. Surface handles are really pointers to plain FakeSurface
 * records. The fixture builds application, device, context, hooks and main display in that order,
 * and its teardown takes the display manager down first, while the rest still exists.
 */
#include "Classes/Vexil/TestSupport/DisplayTestSupport.h"

#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/View.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/DevicePlatformHooksGLES.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"

#include <GLES3/gl3.h>
#include <algorithm>

namespace DisplayTest {

namespace {
// Not owned: set by the constructor and cleared by the destructor. The hooks dereference it
// unchecked, so they may run only while a device lives, and only one device can be current at a
// time.
FakeGfxDevice* s_Device = nullptr;
// Counts up before use, so the first ID is 1 and 0 stays free to mean "no texture".
SInt32 s_NextTextureID = 0;
constexpr SInt32 kBlitTextureID = 9000;

// The engine's surface type is only a label here. A handle must be turned back with Fake before
// any field is read or the record is deleted.
RenderSurfaceBase* Handle(FakeSurface* surface) { return reinterpret_cast<RenderSurfaceBase*>(surface); }

FakeGfxDevice& Device() { return *s_Device; }

void Fill(FakeSurface* surface, bool color, const RenderSurfaceDesc& desc)
{
    surface->color = color;
    surface->desc = desc;
    // Clamped as a driver would do it: with maxSamples at 8, a request for 16 is stored as 8.
    surface->desc.samples = std::min(desc.samples, Device().maxSamples);
}

// A null handle makes a new record and counts it as live. An existing one is refilled in place, so
// the caller's handle stays valid and the cached framebuffer is kept.
RenderSurfaceBase* InitSurface(RenderSurfaceBase* handle, bool color, SInt32 dimension, SInt32 textureID,
                               UInt32 renderbuffer, UInt32 glFormat, UInt32 flags, const RenderSurfaceDesc& desc)
{
    Device().calls.push_back("init");
    FakeSurface* surface = Fake(handle);
    if (surface == nullptr) {
        surface = new FakeSurface();
        ++Device().liveSurfaces;
    }
    Fill(surface, color, desc);
    surface->textureID = textureID;
    surface->renderbuffer = renderbuffer;
    surface->glFormat = glFormat;
    surface->placeholder = false;
    return Handle(surface);
}

// A surface that already has an ID keeps it and only its GL name is replaced; otherwise a new ID
// is made, provided there is a GL texture. With no surface and GL texture 7, the first call
// returns 1 and maps 1 to 7. The ID is not written to the surface here: InitSurface stores the one
// it is given.
SInt32 RegisterSurfaceTexture(RenderSurfaceBase* handle, UInt32 glTexture)
{
    FakeSurface* surface = Fake(handle);
    SInt32 id = surface != nullptr && surface->textureID != 0 ? surface->textureID : 0;
    if (id == 0 && glTexture != 0)
        id = ++s_NextTextureID;
    if (id != 0 && glTexture != 0)
        Device().textures[id] = glTexture;
    return id;
}

SInt32 SurfaceTextureID(const RenderSurfaceBase* handle)
{
    const FakeSurface* surface = reinterpret_cast<const FakeSurface*>(handle);
    return surface != nullptr ? surface->textureID : 0;
}

RenderSurfaceBase* NewPlaceholder(bool color, const RenderSurfaceDesc& desc)
{
    Device().calls.push_back("placeholder");
    auto* surface = new FakeSurface();
    ++Device().liveSurfaces;
    Fill(surface, color, desc);
    // Overrides what Fill stored: a placeholder is single-sampled whatever the description asks
    // for.
    surface->desc.samples = 1;
    surface->placeholder = true;
    return Handle(surface);
}

// Overwrites the record instead of replacing it, so the handle stays valid and the live count is
// unchanged, while its texture ID, renderbuffer and framebuffer go back to 0. The handle must not
// be null.
void ResetToPlaceholder(RenderSurfaceBase* handle, bool color, const RenderSurfaceDesc& desc)
{
    Device().calls.push_back("reset");
    FakeSurface* surface = Fake(handle);
    *surface = FakeSurface();
    Fill(surface, color, desc);
    surface->desc.samples = 1;
    surface->placeholder = true;
}

void FreeSurface(RenderSurfaceBase* handle)
{
    // Returns before recording, so the number of "free" calls equals the number of records really
    // deleted.
    if (handle == nullptr)
        return;
    Device().calls.push_back("free");
    delete Fake(handle);
    --Device().liveSurfaces;
}

void CacheFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, UInt32 framebuffer)
{
    Device().calls.push_back("cache");
    // The framebuffer is kept on the colour record alone, where BindTarget and BlitTexture look
    // for it.
    if (color != nullptr)
        Fake(color)->framebuffer = framebuffer;
}

void BindTarget(RenderSurfaceBase* color)
{
    FakeSurface* surface = Fake(color);
    // With no colour surface the GL binding and viewport stay as they were, although the callers
    // have already recorded the new target.
    if (surface == nullptr)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer);
    glViewport(0, 0, surface->desc.width, surface->desc.height);
}

void SetBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    Device().calls.push_back("backbuffer");
    Device().backColor = color;
    // Setting the back buffer also makes it the current target, whereas SetRenderTargets leaves
    // backColor alone.
    Device().targetColor = color;
    BindTarget(color);
}

void SetRenderTargets(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    Device().calls.push_back("target");
    Device().targetColor = color;
    BindTarget(color);
}

void SurfaceSize(const RenderSurfaceBase* handle, UInt32* width, UInt32* height)
{
    const FakeSurface* surface = reinterpret_cast<const FakeSurface*>(handle);
    *width = surface != nullptr ? UInt32(surface->desc.width) : 0;
    *height = surface != nullptr ? UInt32(surface->desc.height) : 0;
}

// Shares the counter with RegisterSurfaceTexture, so IDs from the two never collide.
SInt32 AllocateTextureID() { return ++s_NextTextureID; }

void RegisterTexture(SInt32 textureID, UInt32 glTexture)
{
    Device().calls.push_back("register");
    Device().textures[textureID] = glTexture;
}

// Makes no GL texture. It notes the size, which BlitTexture later uses as its source rectangle,
// and returns a fixed ID; until a GL name is registered under that ID, a blit of it draws nothing.
SInt32 PrepareBlitTexture(UInt32 width, UInt32 height, bool flipped)
{
    Device().calls.push_back("blittexture");
    Device().blitTextureSize = {width, height};
    return kBlitTextureID;
}

void Clear(UInt32 flags, const float color[4], float depth, SInt32 stencil)
{
    Device().calls.push_back("clear");
    glClearColor(color[0], color[1], color[2], color[3]);
    glClearDepthf(depth);
    glClearStencil(stencil);
    // Each engine flag is translated on its own, so clearing colour and depth leaves the stencil
    // alone. The clear applies to whichever framebuffer is bound.
    GLbitfield mask = ((flags & kGfxClearColor) ? GL_COLOR_BUFFER_BIT : 0) |
                      ((flags & kGfxClearDepth) ? GL_DEPTH_BUFFER_BIT : 0) |
                      ((flags & kGfxClearStencil) ? GL_STENCIL_BUFFER_BIT : 0);
    glClear(mask);
}

void SetDepthState(bool write, SInt32 compare) { Device().calls.push_back("depthstate"); }

// Draws the registered texture over the whole current target; a framebuffer blit does what the blit
// material would.
void BlitTexture(SInt32 textureID)
{
    Device().calls.push_back("blit");
    FakeSurface* target = Fake(Device().targetColor);
    auto found = Device().textures.find(textureID);
    // The call is already recorded by now, so a counted "blit" does not prove that anything was
    // drawn.
    if (target == nullptr || found == Device().textures.end())
        return;
    // A texture can't be a blit source by itself, so a temporary framebuffer wraps it for reading.
    GLuint source = 0;
    glGenFramebuffers(1, &source);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, found->second, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->framebuffer);
    auto [w, h] = Device().blitTextureSize;
    // Stretches the prepared size over the target's full size: a 32 x 24 source on a 64 x 48
    // target doubles both ways. GL allows linear filtering for colour only, which is all that is
    // copied.
    glBlitFramebuffer(0, 0, GLint(w), GLint(h), 0, 0, target->desc.width, target->desc.height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    // Puts both the read and the draw binding back on the target before the temporary is deleted;
    // deleting a bound framebuffer would reset that binding to 0.
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glDeleteFramebuffers(1, &source);
}

// What GL holds on the active unit when the shell says it bound there.
void TextureBindingChanged()
{
    Device().calls.push_back("texturebinding");
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    Device().toldTextureBinding = UInt32(bound);
}

void FinishRendering()
{
    Device().calls.push_back("finish");
    glFinish();
}

void GetWindowRect(float rect[4]) { std::copy(Device().windowRect.begin(), Device().windowRect.end(), rect); }

void SetWindowRect(const float rect[4])
{
    Device().calls.push_back("windowrect");
    // The current rectangle is updated first, because the history entry is a copy of it.
    std::copy(rect, rect + 4, Device().windowRect.begin());
    Device().windowRects.push_back(Device().windowRect);
}

void DetachCameras(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    Device().calls.push_back("detach");
    Device().detached.emplace_back(color, depth);
}

class NoDelegate : public iOS::ApplicationDelegate {};
// Static, so that it outlives each application launched with a reference to it.
NoDelegate s_Delegate;
// The hook that returns the start-up context is a lambda without captures and can't reach the
// fixture, so it reads this second owner of m_Startup. TearDown has to release both.
std::shared_ptr<iOS::GLESContext> s_StartupContext;
}  // namespace

FakeSurface* Fake(RenderSurfaceBase* handle) { return reinterpret_cast<FakeSurface*>(handle); }

FakeGfxDevice::FakeGfxDevice()
{
    // Set before the hooks are installed, since each of them needs it. Restarting the counter
    // gives every device the same IDs for the same sequence of calls.
    s_Device = this;
    s_NextTextureID = 0;
    SetPlatformGfxDeviceHooks({
        .initRenderSurfaceGLES = InitSurface,
        .registerSurfaceTextureGLES = RegisterSurfaceTexture,
        .surfaceTextureID = SurfaceTextureID,
        .newPlaceholderSurfaceGLES = NewPlaceholder,
        .resetToPlaceholderGLES = ResetToPlaceholder,
        .freeRenderSurfaceGLES = FreeSurface,
        .cacheFramebufferForSurfacesGLES = CacheFramebuffer,
        .setBackBufferSurfacesGLES = SetBackBuffer,
        .setRenderTargetsGLES = SetRenderTargets,
        .surfaceSize = SurfaceSize,
        .allocateTextureID = AllocateTextureID,
        .registerTextureGLES = RegisterTexture,
        .prepareScreenBlitTexture = PrepareBlitTexture,
        .clear = Clear,
        .setDepthState = SetDepthState,
        .blitTexture = BlitTexture,
        .finishRendering = FinishRendering,
        .textureBindingChangedGLES = TextureBindingChanged,
    });
    SetPlatformCameraHooks({
        .getCameraWindowRect = GetWindowRect,
        .setCameraWindowRect = SetWindowRect,
        .detachCamerasFromSurfaces = DetachCameras,
    });
}

FakeGfxDevice::~FakeGfxDevice()
{
    // The defaults come back before the pointer is cleared, so no graphics hook is left that would
    // dereference null.
    ResetPlatformGfxDeviceHooks();
    s_Device = nullptr;
}

size_t FakeGfxDevice::Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

FakeGfxDevice* FakeGfxDevice::Current() { return s_Device; }

std::array<uint8_t, 4> PixelOf(UInt32 framebuffer, int x, int y)
{
    std::array<uint8_t, 4> pixel{};
    // Only the read binding is changed, and it is put back, so a check in the middle of a frame
    // does not disturb what is being drawn to. GL counts y from the bottom row.
    GLint kept = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &kept);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(kept));
    return pixel;
}

bool LaunchDisplayTestApplication()
{
    // Installed before the launch, so that an exit request can't end the test process.
    iOS::SetExitHook([](int) {});
    iOS::NotificationCenter::Default().RemoveAllObservers();
    iOS::ApplicationConfig config;
    config.display = iOS::DisplayMode::Headless;
    config.screenWidth = 64;
    config.screenHeight = 48;
    config.screenScale = 2;
    return iOS::Application::Launch(s_Delegate, config);
}

void DisplayFixture::SetUp()
{
    // A fatal failure here skips the rest of the setup and the test body, but GoogleTest still
    // runs TearDown, which therefore meets members that are still null.
    ASSERT_TRUE(LaunchDisplayTestApplication());

    m_Device = std::make_unique<FakeGfxDevice>();
    m_Startup = iOS::GLESContext::Create(iOS::kGLESAPI3);
    ASSERT_NE(m_Startup, nullptr);
    // Filled before the rendering hooks that hand it out are installed, and those precede
    // InitRenderingGLES.
    s_StartupContext = m_Startup;
    SetPlatformRenderingHooks({
        .getSelectedRenderingAPI = [] { return SInt32(apiOpenGLES3); },
        .getStartupEAGLContext = [] { return s_StartupContext.get(); },
    });
    InstallDisplayManagerHooks();
    InitRenderingGLES();

    ShowMainDisplay(m_Window, m_View);
}

// The caller owns the window and the view, while the display receives plain pointers to them. Both
// must stay alive until the display manager is destroyed.
void ShowMainDisplay(std::unique_ptr<iOS::Window>& window, std::unique_ptr<iOS::View>& view)
{
    iOS::Screen* screen = iOS::Screen::Main();
    window = std::make_unique<iOS::Window>(screen->Bounds());
    view = std::make_unique<iOS::View>(screen->Bounds(), iOS::LayerKind::GLES);
    view->SetContentScaleFactor(screen->Scale());
    window->AddSubview(view.get());
    window->MakeKeyAndVisible();
    // A manager an earlier test of the process made on first use would have no main display here.
    DisplayManager::Destroy();
    DisplayManager::Initialize();
    DisplayManager::Instance().MainDisplay()->CreateWithWindowAndView(window.get(), view.get());
    DisplayManager::Instance().MainDisplay()->InitRendering();
}

void DisplayFixture::TearDown()
{
    // First, because the main display still points to the window and view, and its surfaces are
    // freed through the fake device's hooks.
    DisplayManager::Destroy();
    m_View.reset();
    m_Window.reset();
    // The context is made non-current before its two owners let go of it.
    iOS::GLESContext::SetCurrent(nullptr);
    s_StartupContext.reset();
    m_Startup.reset();
    m_Device.reset();
    ResetPlatformLayerHooks();
    ResetDevicePlatformHooksGLES();
    // These are globals, so they are cleared lest a later test in the process inherit the ES 3
    // capabilities.
    supportsDiscard = supportsMSAA = supportsPackedDepthStencil = false;
    iOS::Application::Shutdown();
    iOS::RunLoop::Main().Reset();
    iOS::NotificationCenter::Default().RemoveAllObservers();
    iOS::SetExitHook(nullptr);
}

DisplayConnection& DisplayFixture::Main() { return *DisplayManager::Instance().MainDisplay(); }

void DisplayFixture::Recreate(int32_t renderW, int32_t renderH, int32_t msaa, int32_t disableDepth)
{
    // The fields are filled by position and their order differs from this method's parameters: the
    // sample count comes first, before width and height.
    Main().RecreateSurface(RenderingSurfaceParams{msaa, renderW, renderH, 0, disableDepth, 0});
}

}  // namespace DisplayTest
