#pragma once
// Displays: every screen the device reports gets one DisplayConnection (the screen, a window and a view on it,
// and the render surface record the engine draws into). The DisplayManager singleton owns the connections,
// knows the main display, follows screens being connected and disconnected, and runs the per-frame display
// steps over every display that has a surface. The engine reaches other displays only through the plain
// functions below, which make an external display's window, view and surface on first use. Main thread only.
#include "Platform/iOS/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct RenderSurfaceBase;
struct VexilDisplaySurfaceBase;
struct VexilDisplaySurfaceGLES;
struct VexilDisplaySurfaceMTL;
namespace iOS {
class GLESContext;
class Screen;
class View;
class Window;
struct Notification;
}  // namespace iOS

// What a surface is rebuilt with. A width or height of 0 or less stands for the system size.
struct RenderingSurfaceParams {
    int32_t msaaSampleCount;
    int32_t renderW;
    int32_t renderH;
    int32_t srgb;
    int32_t disableDepthAndStencil;
    int32_t useCVTextureCache;
};

class DisplayConnection {
public:
    // Takes the screen's preferred mode and overscan compensation 2; the screen size is its mode's.
    explicit DisplayConnection(iOS::Screen* screen);
    // Releases the surface's system, target, depth buffers and engine handles, then the view and window.
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Keeps window and view (not owned; the caller made them), replacing earlier ones; the screen size becomes
    // the layer's bounds, rounded, times the view's content scale.
    void CreateWithWindowAndView(iOS::Window* window, iOS::View* view);
    // A window and a view (with an OpenGL ES layer when useForRendering) on this screen, owned by the
    // connection, shown at once when asked. Not for the main screen. A connection with a view is left alone.
    void CreateView(bool useForRendering, bool showRightAway = true);
    void ShouldShowWindow(bool show);
    // Makes the surface record for the selected API (nothing when it exists).
    void InitRendering();
    // Rebuilds what the parameters or the layer's size changed.
    void RecreateSurface(const RenderingSurfaceParams& params);
    // Applied at the end of the next Present.
    void RequestRenderingResolution(iOS::Size size);
    void Present();

    iOS::Screen* Screen() const { return m_Screen; }
    iOS::Window* Window() const { return m_Window; }
    iOS::View* View() const { return m_View; }
    iOS::Size ScreenSize() const { return m_ScreenSize; }
    VexilDisplaySurfaceBase* Surface() const;
    VexilDisplaySurfaceGLES* SurfaceGLES() const;  // asserts the record is not Metal's
    VexilDisplaySurfaceMTL* SurfaceMTL() const;    // null unless the record is Metal's
    bool NeedRecreateSurface() const { return m_NeedRecreateSurface; }
    iOS::Size RequestedRenderingSize() const { return m_RequestedRenderingSize; }

private:
    bool m_NeedRecreateSurface = false;
    iOS::Size m_RequestedRenderingSize{-1, -1};
    iOS::Screen* m_Screen;
    iOS::Window* m_Window = nullptr;
    iOS::View* m_View = nullptr;
    iOS::Size m_ScreenSize;
    std::unique_ptr<VexilDisplaySurfaceBase> m_Surface;
    std::unique_ptr<iOS::Window> m_OwnedWindow;  // made by CreateView
    std::unique_ptr<iOS::View> m_OwnedView;
};

class DisplayManager {
public:
    // Creates the instance; a second call asserts and keeps the first.
    static void Initialize();
    static DisplayManager& Instance();  // created on first use
    // Destroys the instance and its connections (tests; the process never does).
    static void Destroy();

    DisplayConnection* MainDisplay() const { return m_MainDisplay; }
    int DisplayCount() const { return int(m_Connections.size()); }
    DisplayConnection* Display(iOS::Screen* screen) const;  // null for a screen without a connection
    bool DisplayAvailable(iOS::Screen* screen) const { return Display(screen) != nullptr; }
    // Every connection that has a surface, in connection order.
    void EnumerateDisplaysWithBlock(const std::function<void(DisplayConnection&)>& block) const;
    // Hands the engine the screens of the platform's list that have a connection, in its order; answers them.
    std::vector<iOS::Screen*> UpdateDisplayListInVexil() const;

    // Frame steps: before a player loop; the Metal device's frame start; after a player loop; the present.
    void PrepareFrameRendering();
    void StartFrameRendering();
    void TeardownRendering();
    void Present();

    void ScreenDidConnect(const iOS::Notification& notification);
    void ScreenDidDisconnect(const iOS::Notification& notification);

private:
    DisplayManager();
    ~DisplayManager();
    void RegisterScreen(iOS::Screen* screen);

    std::vector<std::pair<iOS::Screen*, std::unique_ptr<DisplayConnection>>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};

// The engine's display functions (a screen is an untyped iOS::Screen pointer; an unknown one answers zeros
// and nulls).
int DisplayManagerGetDisplayCount();
bool DisplayManagerIsDisplayAvailable(void* screen);
void DisplayManagerGetSystemExtents(void* screen, int* width, int* height);
void DisplayManagerGetRenderBuffers(void* screen, RenderSurfaceBase** color, RenderSurfaceBase** depth);
void DisplayManagerSetRenderingResolution(void* screen, int width, int height);
// Gives the connection a rendering view and a surface of its screen's size when it has none set up.
void EnsureDisplayReady(DisplayConnection* connection);
iOS::GLESContext* GetMainDisplayContextGLES();  // null under Metal
namespace MTL {
class CommandQueue;
}
MTL::CommandQueue* GetMainDisplayCommandQueue();  // null unless Metal is selected
void StartFrameRenderingOnMainDisplay();

// Fills the platform layer's display hooks: the main display's context, and each display's size, buffers and
// rendering resolution for the scripts' Display class.
void InstallDisplayManagerHooks();
