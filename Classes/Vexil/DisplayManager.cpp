/*
 * Keeps one connection per screen, holding its window, view and GLES or Metal surface, and drives
 * them through each frame. Surfaces are made late: the engine's size and buffer queries go through
 * EnsureDisplayReady, which creates a missing view and then has RecreateSurface build the buffers.
 * Preparing a frame concerns the main display alone, while starting, presenting and teardown visit
 * the connections that have a surface. A new resolution waits as a request until Present has shown
 * the current frame. Screen notifications change the set of connections and then refresh the
 * engine's display list.
 */
#include "Classes/Vexil/DisplayManager.h"

#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Classes/Vexil/DisplaySurfaceMTL.h"
#include "Classes/VexilAppController.h"
#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/View.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/EntryPointForwards.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/PlatformDisplayHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Platform/iOS/SurfaceBridges.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Lives for the process and is never destroyed at exit: by then the notification centre, the screens and the
// EGL display it would release into may already be gone. Tests destroy it explicitly.
DisplayManager* s_DisplayManager = nullptr;

// The line is passed in so that the message names the failed check and not this helper. Callers do
// not count on it to stop them: each returns or aborts right after.
void RaiseDisplayAssertion(const char* text, int line) { LogMessage(text, 0, __FILE__, line, kLogModeAssert); }

SInt32 SelectedRenderingAPI() { return GetPlatformRenderingHooks().getSelectedRenderingAPI(); }

// The lookup compares addresses and never reads through the pointer, so a screen that has been
// disconnected simply gives null.
DisplayConnection* ConnectionOf(void* screen)
{
    return DisplayManager::Instance().Display(static_cast<iOS::Screen*>(screen));
}
}  // namespace

// ---- DisplayConnection ----

DisplayConnection::DisplayConnection(iOS::Screen* screen) : m_Screen(screen)
{
    // Set before the size is read below, so that CurrentMode describes the preferred mode. That
    // size is a first value; attaching a view or re-creating the surface replaces it with the
    // layer's bounds times the scale.
    m_Screen->SetCurrentMode(m_Screen->PreferredMode());
    m_Screen->SetOverscanCompensation(2);
    m_ScreenSize = m_Screen->CurrentMode().size;
}

// Buffers are released while the surface and the layer it points to still exist; then the surface
// goes, and the view and window last. A window and view handed in from outside are only forgotten,
// and just the owned ones are destroyed.
DisplayConnection::~DisplayConnection()
{
    // Metal is asked first because SurfaceGLES aborts on a Metal surface. Without a surface both
    // answer null and nothing is released.
    if (VexilDisplaySurfaceMTL* surface = SurfaceMTL()) {
        ReleaseSystemBuffersMTL(surface);
        ReleaseTargetBuffersMTL(surface);
        ReleaseDepthBufferMTL(surface);
        ReleaseEngineSurfacesMTL(surface);
        surface->layer = nullptr;
    } else if (VexilDisplaySurfaceGLES* surface = SurfaceGLES()) {
        ReleaseSystemBuffersGLES(surface);
        ReleaseTargetBuffersGLES(surface);
        ReleaseDepthBufferGLES(surface);
        ReleaseEngineSurfacesGLES(surface);
        surface->layer = nullptr;
    }
    m_Surface.reset();
    m_View = nullptr;
    m_Window = nullptr;
    // The view goes before the window that may contain it.
    m_OwnedView.reset();
    m_OwnedWindow.reset();
}

// Borrows the window and view: the caller keeps them alive as long as this connection uses them.
void DisplayConnection::CreateWithWindowAndView(iOS::Window* window, iOS::View* view)
{
    // An owned object is dropped only when another one takes its place; passing the owned view or
    // window in again must not destroy it.
    if (m_OwnedView != nullptr && m_OwnedView.get() != view)
        m_OwnedView.reset();
    if (m_OwnedWindow != nullptr && m_OwnedWindow.get() != window)
        m_OwnedWindow.reset();
    m_Window = window;
    m_View = view;
    iOS::Rect bounds = view->GetLayer().Bounds();
    double scale = view->ContentScaleFactor();
    // Points are rounded before scaling, so the result is a whole number of points times the
    // scale: a width of 375.4 at scale 2 gives 750, not 750.8.
    m_ScreenSize =
        iOS::Size{std::round(float(bounds.size.width)) * scale, std::round(float(bounds.size.height)) * scale};
}

// For screens other than the main one, whose window and view come from the application. A
// connection that has a view is left as it is, so repeated calls do no harm.
void DisplayConnection::CreateView(bool useForRendering, bool showRightAway)
{
    if (m_Screen == iOS::Screen::Main()) {
        RaiseDisplayAssertion("DisplayConnection for mainScreen should be created with createWithWindow:andView:",
                              __LINE__);
        return;
    }
    if (m_View != nullptr)
        return;
    iOS::Rect bounds = m_Screen->Bounds();
    auto window = std::make_unique<iOS::Window>(bounds);
    window->SetScreen(m_Screen);
    auto view = std::make_unique<iOS::View>(bounds, useForRendering ? iOS::LayerKind::GLES : iOS::LayerKind::Plain);
    // Must precede CreateWithWindowAndView, which reads the scale to work out the size in pixels.
    view->SetContentScaleFactor(m_Screen->NativeScale());
    iOS::Window* windowPointer = window.get();
    iOS::View* viewPointer = view.get();
    // Called while the locals still own both objects. Moving the owners afterwards leaves the
    // objects at the same addresses, so the stored pointers stay good.
    CreateWithWindowAndView(windowPointer, viewPointer);
    m_OwnedWindow = std::move(window);
    m_OwnedView = std::move(view);
    // Without this the view is not even placed in the window; a caller that passes false has to do
    // both steps itself.
    if (showRightAway) {
        windowPointer->AddSubview(viewPointer);
        windowPointer->MakeKeyAndVisible();
    }
}

void DisplayConnection::ShouldShowWindow(bool show)
{
    if (m_Window == nullptr)
        return;
    // Hiding also takes the window off its screen, and showing assigns the connection's screen
    // again.
    m_Window->SetHidden(!show);
    m_Window->SetScreen(show ? m_Screen : nullptr);
}

// Makes the surface object with its layer, its API and its context or queue, but no buffers; those
// are RecreateSurface's part.
void DisplayConnection::InitRendering()
{
    // An existing surface is kept, so a connection stays with the API it started with even if the
    // selection changes later.
    if (m_Surface != nullptr)
        return;
    SInt32 api = SelectedRenderingAPI();
    if (api == apiMetal) {
        // Selected only when the shell has a Metal device (never at run time here). The layer stands for the
        // view's Metal layer; the queue is the display's, the device takes its command buffers from the main one.
        MTL::Device* device = GetPlatformRenderingHooks().getMetalDevice();
        // The surface stays null, and RecreateSurface and Present then do nothing for this
        // display.
        if (device == nullptr)
            return;
        auto surface = std::make_unique<VexilDisplaySurfaceMTL>();
        surface->layer = MTL::Ref<MTL::MetalLayer>::Adopt(new MTL::MetalLayer);
        surface->device = MTL::Ref<MTL::Device>::Retained(device);
        surface->commandQueue = device->newCommandQueue();
        // SurfaceMTL and SurfaceGLES choose their casts by this value, so it has to be set before
        // the surface is reachable through m_Surface.
        surface->api = api;
        m_Surface = std::move(surface);
        return;
    }
    auto surface = std::make_unique<VexilDisplaySurfaceGLES>();
    // Taken from the view at this moment, so the view has to exist first; EnsureDisplayReady
    // creates it before it asks for a surface.
    surface->layer = m_View != nullptr ? &m_View->GetLayer() : nullptr;
    // Shares with the startup context, so that the displays' contexts belong to one group.
    surface->context = CreateSharedEAGLContext(GetPlatformRenderingHooks().getStartupEAGLContext(), 0);
    surface->api = api;
    m_Surface = std::move(surface);
}

// Compares the wanted setup with what the surface records and rebuilds only the parts that differ:
// system buffers first, then target, then depth, and last the binding to the engine's surfaces.
void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    InitRendering();
    VexilDisplaySurfaceBase* surface = m_Surface.get();
    if (surface == nullptr)
        return;

    float scale = float(m_Screen->NativeScale());
    iOS::Size bounds = m_View != nullptr ? m_View->GetLayer().Bounds().size : iOS::Size{};
    // Pixels are the layer's bounds times the native scale: 320 by 480 points at scale 2 give 640
    // by 960. The conversion below cuts off a fraction, so 200.5 becomes 200.
    m_ScreenSize = iOS::Size{bounds.width * scale, bounds.height * scale};
    uint32_t systemW = uint32_t(m_ScreenSize.width), systemH = uint32_t(m_ScreenSize.height);

    // All comparisons need the old values and must stay above the assignments further down, which
    // overwrite them.
    bool sizeChanged = systemW != surface->systemW || systemH != surface->systemH;
    bool msaaChanged = supportsMSAA && surface->msaaSamples != params.msaaSampleCount;
    // Zero or a negative number asks for the system size; each axis is decided on its own.
    uint32_t targetW = params.renderW > 0 ? uint32_t(params.renderW) : systemW;
    uint32_t targetH = params.renderH > 0 ? uint32_t(params.renderH) : systemH;
    bool colorChanged, depthChanged;
    // Target color and depth buffers share their dimensions, so a change of either size rebuilds
    // both.
    if (sizeChanged || targetW != surface->targetW || targetH != surface->targetH) {
        colorChanged = depthChanged = true;
    } else {
        // With equal sizes the sample count affects both buffers, the texture cache setting only
        // the color, and the depth switch only the depth.
        colorChanged = msaaChanged || surface->useCVTextureCache != params.useCVTextureCache;
        depthChanged = msaaChanged || surface->disableDepthAndStencil != params.disableDepthAndStencil;
    }

    // The set-up functions receive nothing but the surface, so the new values are recorded before
    // the first of them is called.
    surface->disableDepthAndStencil = params.disableDepthAndStencil;
    surface->systemW = systemW;
    surface->systemH = systemH;
    surface->targetW = targetW;
    surface->targetH = targetH;
    surface->msaaSamples = supportsMSAA ? params.msaaSampleCount : 0;
    surface->useCVTextureCache = params.useCVTextureCache;
    surface->srgb = params.srgb;

    if (VexilDisplaySurfaceMTL* metal = SurfaceMTL()) {
        // Between frames there is no drawable texture: every re-creation sets the layer up and binds again.
        const bool systemRecreated = sizeChanged || !metal->systemColorRB;
        if (systemRecreated)
            SetUpSystemBuffersMTL(metal);
        // While the depth buffer is missing, color and depth are both set up even though no
        // setting changed.
        if (colorChanged || !metal->depthRB)
            SetUpTargetBuffersMTL(metal);
        if (depthChanged || !metal->depthRB)
            SetUpDepthBufferMTL(metal);
        BindEngineSurfacesMTL(metal);
        return;
    }
    VexilDisplaySurfaceGLES* gles = SurfaceGLES();
    // GL never gives out 0 as a framebuffer name, so 0 here means that the system buffers have not
    // been made.
    bool systemRecreated = sizeChanged || gles->systemFB == 0;
    if (systemRecreated)
        SetUpSystemBuffersGLES(gles);
    if (colorChanged)
        SetUpTargetBuffersGLES(gles);
    if (depthChanged)
        SetUpDepthBufferGLES(gles);
    // A new depth buffer needs new handles too: the old depth handle names a deleted renderbuffer (or is the
    // placeholder of none), and the device's framebuffer record would keep it.
    if (systemRecreated || colorChanged || depthChanged)
        BindEngineSurfacesGLES(gles);
}

// Only notes the request. Present applies it after showing the frame, so buffers are not replaced
// while a frame is being drawn into them.
void DisplayConnection::RequestRenderingResolution(iOS::Size size)
{
    m_RequestedRenderingSize = size;
    m_NeedRecreateSurface = true;
}

// The order matters: the frame is resolved, then render plug-ins get their call, then it is shown,
// and only after that may the buffers be rebuilt for a requested resolution.
void DisplayConnection::Present()
{
    VexilDisplaySurfaceBase* surface = m_Surface.get();
    if (surface == nullptr)
        return;
    // Resolved (and captured, when a screenshot is due) or blitted to the drawable: render plug-ins may read
    // the frame now.
    auto frameResolved = [] {
        if (VexilAppController* controller = GetAppController())
            if (RenderPluginDelegate* delegate = controller->RenderDelegate())
                delegate->OnFrameResolved();
    };
    if (VexilDisplaySurfaceMTL* metal = SurfaceMTL()) {
        PreparePresentMTL(metal);
        frameResolved();
        PresentMTL(metal);
    } else {
        PreparePresentGLES(SurfaceGLES());
        frameResolved();
        PresentGLES(SurfaceGLES());
    }
    if (!m_NeedRecreateSurface)
        return;
    // Sample count, color space and depth setting are copied from the surface, so that a request
    // for a resolution does not alter them.
    RenderingSurfaceParams params = {
        surface->msaaSamples, int32_t(m_RequestedRenderingSize.width), int32_t(m_RequestedRenderingSize.height),
        surface->srgb,        surface->disableDepthAndStencil,         surface->cvTextureCache != nullptr ? 1 : 0};
    RecreateSurface(params);
    m_NeedRecreateSurface = false;
    // Replaces the request by the size really used: a request of 0 by 0 ends up as the system
    // size. The local pointer is still good, because re-creation keeps the surface object and
    // changes its buffers.
    m_RequestedRenderingSize = iOS::Size{double(surface->targetW), double(surface->targetH)};
}

VexilDisplaySurfaceBase* DisplayConnection::Surface() const { return m_Surface.get(); }

// Null when there is no surface. A Metal surface ends the process, since the cast would treat it
// as the wrong type; code that may meet either API has to ask SurfaceMTL first.
VexilDisplaySurfaceGLES* DisplayConnection::SurfaceGLES() const
{
    if (m_Surface != nullptr && m_Surface->api == apiMetal) {
        RaiseDisplayAssertion("_surface->api != apiMetal", __LINE__);
        std::abort();
    }
    return static_cast<VexilDisplaySurfaceGLES*>(m_Surface.get());
}

// Null means either no surface or a GLES one, so it serves as the test for Metal throughout.
VexilDisplaySurfaceMTL* DisplayConnection::SurfaceMTL() const
{
    return m_Surface != nullptr && m_Surface->api == apiMetal ? static_cast<VexilDisplaySurfaceMTL*>(m_Surface.get())
                                                              : nullptr;
}

// ---- DisplayManager ----

void DisplayManager::Initialize()
{
    // A second call is reported and the first manager stays, since its connections may be in use.
    if (s_DisplayManager != nullptr) {
        RaiseDisplayAssertion("[DisplayManager Initialize] called after creating handler", __LINE__);
        return;
    }
    // The pointer is still null while the constructor runs, so nothing called from there may use
    // Instance: it would begin a second construction.
    s_DisplayManager = new DisplayManager();
}

DisplayManager& DisplayManager::Instance()
{
    if (s_DisplayManager == nullptr)
        Initialize();
    return *s_DisplayManager;
}

// The pointer is cleared before the delete, so code reached from the destructor cannot get hold of
// the dying manager. Calling Instance afterwards creates a new one.
void DisplayManager::Destroy()
{
    DisplayManager* manager = s_DisplayManager;
    s_DisplayManager = nullptr;
    delete manager;
}

DisplayManager::DisplayManager()
{
    iOS::NotificationCenter& center = iOS::NotificationCenter::Default();
    center.AddObserver(this, iOS::kScreenDidConnectNotification,
                       [this](const iOS::Notification& notification) { ScreenDidConnect(notification); });
    center.AddObserver(this, iOS::kScreenDidDisconnectNotification,
                       [this](const iOS::Notification& notification) { ScreenDidDisconnect(notification); });
    // The observer reports later connections only; screens that are already there are registered
    // here.
    for (iOS::Screen* screen : iOS::Screen::Screens())
        RegisterScreen(screen);
    // Looked up after the loop because Display only searches the list; it is null when the main
    // screen is not among the screens.
    m_MainDisplay = Display(iOS::Screen::Main());
}

DisplayManager::~DisplayManager()
{
    // The handlers hold this pointer, so they have to be gone before any member is torn down.
    iOS::NotificationCenter::Default().RemoveObserver(this);
    // The main display last: the others' contexts share its group.
    m_MainDisplay = nullptr;
    // Popping fixes the order: the connection registered last goes first, and the main display,
    // when it is the first screen listed, goes last.
    while (!m_Connections.empty())
        m_Connections.pop_back();
}

// A screen that is already listed gets a fresh connection in the same place, and the old one is
// destroyed with its surface. The order of the list is kept.
void DisplayManager::RegisterScreen(iOS::Screen* screen)
{
    if (screen == nullptr)
        return;
    auto connection = std::make_unique<DisplayConnection>(screen);
    for (auto& entry : m_Connections) {
        if (entry.first == screen) {
            entry.second = std::move(connection);
            return;
        }
    }
    m_Connections.emplace_back(screen, std::move(connection));
}

// Searches without creating anything: an unknown screen gives null.
DisplayConnection* DisplayManager::Display(iOS::Screen* screen) const
{
    for (const auto& entry : m_Connections)
        if (entry.first == screen)
            return entry.second.get();
    return nullptr;
}

// Displays that nobody has asked about yet have no surface and are skipped. The block must not add
// or remove connections, since the loop is walking the list.
void DisplayManager::EnumerateDisplaysWithBlock(const std::function<void(DisplayConnection&)>& block) const
{
    for (const auto& entry : m_Connections)
        if (entry.second->Surface() != nullptr)
            block(*entry.second);
}

std::vector<iOS::Screen*> DisplayManager::UpdateDisplayListInVexil() const
{
    // The lambda captures nothing and finds the manager through Instance when it is called, so it
    // is not tied to this call's objects.
    VexilUpdateDisplayList([](iOS::Screen* screen) { return DisplayManager::Instance().DisplayAvailable(screen); });
    std::vector<iOS::Screen*> screens;
    for (iOS::Screen* screen : iOS::Screen::Screens())
        if (DisplayAvailable(screen))
            screens.push_back(screen);
    return screens;
}

// A main display without a surface is passed over: both queries answer null and neither branch
// runs.
void DisplayManager::PrepareFrameRendering()
{
    if (m_MainDisplay == nullptr)
        return;
    if (VexilDisplaySurfaceMTL* metal = m_MainDisplay->SurfaceMTL())
        PrepareFrameMTL(metal);
    else if (VexilDisplaySurfaceGLES* surface = m_MainDisplay->SurfaceGLES())
        PrepareFrameGLES(surface);
}

// The begin-frame, end-frame and teardown steps are Metal's; OpenGL ES has nothing to do in them.
void DisplayManager::StartFrameRendering()
{
    EnumerateDisplaysWithBlock([](DisplayConnection& connection) {
        if (VexilDisplaySurfaceMTL* metal = connection.SurfaceMTL())
            BeginDisplayFrameMTL(metal);
    });
}

// Ends the frame of each Metal display first, then runs the common teardown once, however many
// displays there were. With GLES alone the flag stays false and nothing happens.
void DisplayManager::TeardownRendering()
{
    bool metal = false;
    EnumerateDisplaysWithBlock([&metal](DisplayConnection& connection) {
        if (VexilDisplaySurfaceMTL* surface = connection.SurfaceMTL()) {
            EndDisplayFrameMTL(surface);
            metal = true;
        }
    });
    if (metal)
        TeardownFrameMTL();
}

void DisplayManager::Present()
{
    EnumerateDisplaysWithBlock([](DisplayConnection& connection) { connection.Present(); });
}

void DisplayManager::ScreenDidConnect(const iOS::Notification& notification)
{
    // Registered before the list is refreshed, because the refresh only offers screens that have a
    // connection.
    RegisterScreen(static_cast<iOS::Screen*>(notification.object));
    UpdateDisplayListInVexil();
}

void DisplayManager::ScreenDidDisconnect(const iOS::Notification& notification)
{
    auto* screen = static_cast<iOS::Screen*>(notification.object);
    auto found = std::find_if(m_Connections.begin(), m_Connections.end(),
                              [screen](const auto& entry) { return entry.first == screen; });
    // The main display's connection is never erased, even if its screen goes away, so
    // m_MainDisplay stays valid.
    if (found != m_Connections.end() && found->second.get() != m_MainDisplay) {
        if (VexilDisplaySurfaceBase* surface = found->second->Surface())
            DetachCamerasFromDisplay(surface->renderColorBuffer, surface->renderDepthBuffer);
        // Comes after the cameras are detached, as this destroys the connection and with it the
        // render buffers they drew into.
        m_Connections.erase(found);
    }
    UpdateDisplayListInVexil();
}

// ---- the engine's display functions ----

int DisplayManagerGetDisplayCount() { return DisplayManager::Instance().DisplayCount(); }

bool DisplayManagerIsDisplayAvailable(void* screen) { return ConnectionOf(screen) != nullptr; }

// Asking for the size can create the view and the surface of a display. An unknown screen, or one
// without a surface, answers 0 by 0.
void DisplayManagerGetSystemExtents(void* screen, int* width, int* height)
{
    DisplayConnection* connection = ConnectionOf(screen);
    EnsureDisplayReady(connection);
    VexilDisplaySurfaceBase* surface = connection != nullptr ? connection->Surface() : nullptr;
    *width = surface != nullptr ? int(surface->systemW) : 0;
    *height = surface != nullptr ? int(surface->systemH) : 0;
}

// Either output may be null when the caller wants just the other buffer. Without a surface the
// outputs that were given are set to null.
void DisplayManagerGetRenderBuffers(void* screen, RenderSurfaceBase** color, RenderSurfaceBase** depth)
{
    DisplayConnection* connection = ConnectionOf(screen);
    EnsureDisplayReady(connection);
    VexilDisplaySurfaceBase* surface = connection != nullptr ? connection->Surface() : nullptr;
    if (color != nullptr)
        *color = surface != nullptr ? surface->renderColorBuffer : nullptr;
    if (depth != nullptr)
        *depth = surface != nullptr ? surface->renderDepthBuffer : nullptr;
}

void DisplayManagerSetRenderingResolution(void* screen, int width, int height)
{
    DisplayConnection* connection = ConnectionOf(screen);
    if (connection == nullptr)
        return;
    // The surface has to exist before the request is made; Present applies a pending resolution
    // only to a display that has one.
    EnsureDisplayReady(connection);
    if (connection == DisplayManager::Instance().MainDisplay())
        RequestRenderingResolution(UInt32(width), UInt32(height));
    else
        connection->RequestRenderingResolution(iOS::Size{double(width), double(height)});
}

// Does nothing for a null connection or a display that is already set up, so the queries above can
// call it each time. Otherwise it makes the view, then the surface at native size.
void EnsureDisplayReady(DisplayConnection* connection)
{
    if (connection == nullptr)
        return;
    if (connection->View() == nullptr)
        connection->CreateView(true);
    // For Metal the engine's depth buffer shows that set-up has been done; for GLES the system
    // framebuffer does.
    if (VexilDisplaySurfaceMTL* metal = connection->SurfaceMTL(); metal != nullptr && metal->renderDepthBuffer)
        return;
    // The Metal test comes first here too, since SurfaceGLES aborts on a Metal surface that is not
    // set up yet.
    VexilDisplaySurfaceGLES* surface = connection->SurfaceMTL() ? nullptr : connection->SurfaceGLES();
    if (surface != nullptr && surface->systemFB != 0)
        return;
    // No multisampling, and -1 for both sizes, which RecreateSurface reads as the system size.
    RenderingSurfaceParams params = {0, -1, -1, 0, VexilDepthAndStencilDisabled() ? 1 : 0, 0};
    connection->RecreateSurface(params);
    // After the set-up the main display's context is made the current one, whichever display was
    // just prepared.
    SetCurrentEAGLContext(GetMainDisplayContextGLES());
}

// Null when there is no main display, when it uses Metal, and before its surface has been made.
iOS::GLESContext* GetMainDisplayContextGLES()
{
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    if (main == nullptr || main->SurfaceMTL() != nullptr)
        return nullptr;
    VexilDisplaySurfaceGLES* surface = main->SurfaceGLES();
    return surface != nullptr ? surface->context.get() : nullptr;
}

// The counterpart for Metal: null under GLES and before the main display's surface exists.
MTL::CommandQueue* GetMainDisplayCommandQueue()
{
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    VexilDisplaySurfaceMTL* surface = main != nullptr ? main->SurfaceMTL() : nullptr;
    return surface != nullptr ? surface->commandQueue.get() : nullptr;
}

void StartFrameRenderingOnMainDisplay() { DisplayManager::Instance().StartFrameRendering(); }

namespace {
// The scripts' default display, before the engine first hands them the list of screens, names none: the main
// screen.
void* ScreenOrMain(void* nativeDisplay) { return nativeDisplay != nullptr ? nativeDisplay : iOS::Screen::Main(); }

void EngineDisplaySize(void* nativeDisplay, SInt32* width, SInt32* height)
{
    int w = 0, h = 0;
    DisplayManagerGetSystemExtents(ScreenOrMain(nativeDisplay), &w, &h);
    *width = w;
    *height = h;
}

void EngineDisplayBuffers(void* nativeDisplay, void** color, void** depth)
{
    // Locals of the exact type are needed because a void** cannot stand in for a
    // RenderSurfaceBase**; the assignments below convert each pointer properly.
    RenderSurfaceBase* colorSurface = nullptr;
    RenderSurfaceBase* depthSurface = nullptr;
    DisplayManagerGetRenderBuffers(ScreenOrMain(nativeDisplay), &colorSurface, &depthSurface);
    *color = colorSurface;
    *depth = depthSurface;
}

void EngineDisplayRenderingResolution(void* nativeDisplay, SInt32 width, SInt32 height)
{
    DisplayManagerSetRenderingResolution(ScreenOrMain(nativeDisplay), width, height);
}
}  // namespace

// Hands over function addresses only. The manager itself is created by the first call that reaches
// Instance.
void InstallDisplayManagerHooks()
{
    SetPlatformDisplayHooks({.getMainDisplayContextGLES = &GetMainDisplayContextGLES,
                             .getDisplaySize = &EngineDisplaySize,
                             .getDisplayBuffers = &EngineDisplayBuffers,
                             .setDisplayRenderingResolution = &EngineDisplayRenderingResolution});
}
