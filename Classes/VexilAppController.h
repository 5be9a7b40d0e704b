#pragma once
// The application controller: the application delegate that turns the platform's launch and life-cycle
// events into the engine's entry points, builds the window, the game view, the main display and the root view
// controllers, drives frames from the display link and takes the engine's rendering callbacks. One class over
// three files: this one (launch, life cycle, notifications), VexilAppController+Rendering.cpp (API
// selection, display link, frames, callbacks) and UI/VexilAppController+ViewHandling.cpp (view controllers
// and orientation). Main thread only.
#include "Platform/iOS/Application.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class DisplayConnection;
class VexilView;
struct RenderingSurfaceParams;
struct VexilDisplaySurfaceBase;
struct VexilFrameStats;
namespace MTL {
class Bundle;
class CommandQueue;
class Device;
}  // namespace MTL
namespace iOS {
class DisplayLink;
class GLESContext;
class View;
class ViewController;
class Window;
}  // namespace iOS

// Process-wide shell state, main thread only, all false at start.
extern bool isIOS7OrLater, isIOS8OrLater, isIOS81OrLater, isIOS82OrLater;
extern bool renderingReady;   // the graphics device exists; the main surface may be (re)built
extern bool appReady;         // the first activation has started the game; never cleared
extern bool suppressPresent;  // frames run outside the display link are not presented
extern bool resignedActive;   // between resigning and becoming active: ticks run no frame, presents are dropped
extern bool startScheduled;   // the first activation has been scheduled; never cleared

// What a render plug-in hears about the main display (every method optional).
class RenderPluginDelegate {
public:
    virtual ~RenderPluginDelegate() = default;
    virtual void MainDisplayInited(VexilDisplaySurfaceBase* surface) {}
    virtual void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) {}
    virtual void OnAfterMainDisplaySurfaceRecreate() {}
};

// The userInfo of "kVexilOnOpenURL": "url" and "sourceApplication" point at UTF-8 texts, "annotation" at the
// annotation object; a key is present only when its value is not null.
using OpenURLDictionary = std::map<std::string, const void*>;

class VexilAppController : public iOS::ApplicationDelegate {
public:
    VexilAppController();
    ~VexilAppController() override;

    // The second step of making a controller, after construction (so that a subclass's overrides answer):
    // a withdrawn customisation point that a subclass still implements raises an assertion.
    void Init();
    // Withdrawn customisation points: overriding one (to answer true) is what Init checks for.
    virtual bool CreateVexilViewImpl() { return false; }
    virtual bool CreateViewHierarchyImpl() { return false; }
    virtual bool CreateViewHierarchy() { return false; }

    // Application delegate.
    bool WillFinishLaunching(iOS::Application& app) override;
    bool DidFinishLaunching(iOS::Application& app) override;
    void DidBecomeActive(iOS::Application& app) override;
    void WillResignActive(iOS::Application& app) override;
    void DidEnterBackground(iOS::Application& app) override;
    void WillEnterForeground(iOS::Application& app) override;
    void WillTerminate(iOS::Application& app) override;
    void DidReceiveMemoryWarning(iOS::Application& app) override;
    void DidReceiveLocalNotification(iOS::Application& app, const void* notification) override;
    void DidReceiveRemoteNotification(iOS::Application& app, const void* dictionary) override;
    void DidRegisterForRemoteNotifications(iOS::Application& app, const void* token, size_t length) override;
    void DidFailToRegisterForRemoteNotifications(iOS::Application& app, const char* error) override;
    bool OpenURL(iOS::Application& app, const char* url, const char* sourceApplication,
                 const void* annotation) override;
    unsigned SupportedInterfaceOrientationsForWindow(iOS::Application& app, iOS::Window* window) override;

    // The first activation: graphics, the display list, the first level, the game shown, the display link.
    void StartVexil(iOS::Application& app);
    // Customisation points: the end of launching; graphics are ready, before the render delegate is told.
    virtual void PreStartVexil() {}
    virtual void ShouldAttachRenderDelegate() {}

    iOS::Window* Window() const { return m_Window.get(); }
    void SetWindow(iOS::Window* window) {}  // the window made at launch can't be replaced
    VexilView* GetVexilView() const { return m_VexilView.get(); }
    iOS::View* RootView() const { return m_RootView; }
    iOS::ViewController* RootViewController() const { return m_RootController; }
    DisplayConnection* MainDisplay() const { return m_MainDisplay; }
    int64_t InterfaceOrientation() const { return m_CurOrientation; }
    RenderPluginDelegate* RenderDelegate() const { return m_RenderDelegate.get(); }
    void SetRenderDelegate(std::shared_ptr<RenderPluginDelegate> delegate) { m_RenderDelegate = std::move(delegate); }
    iOS::DisplayLink* GetDisplayLink() const { return m_DisplayLink.get(); }

    bool Paused() const;
    void SetPaused(bool paused);

    // Rendering.
    void SelectRenderingAPI();
    int32_t RenderingAPI() const;
    void CreateDisplayLink();
    void RepaintDisplayLink();
    void Repaint();
    void CallbackGfxInited();
    void CallbackPresent(const VexilFrameStats* stats);
    void CallbackFramerateChange(int32_t rate);

    // View handling (interface orientations unless said otherwise).
    virtual VexilView* CreateVexilView();                                  // the controller owns the result
    virtual iOS::ViewController* CreateAutorotatingVexilViewController();  // likewise
    virtual iOS::ViewController* CreateVexilViewControllerForOrientation(int64_t orientation);  // likewise
    iOS::ViewController* CreateRootViewControllerForOrientation(int64_t orientation);
    iOS::ViewController* CreateRootViewController();
    void HandleStartupOrientation(int64_t orientation);
    virtual void WillStartWithViewController(iOS::ViewController* controller);
    virtual void WillTransitionToViewController(iOS::ViewController* to, iOS::ViewController* from);
    void TransitionToViewController(iOS::ViewController* controller);
    void InterfaceWillChangeOrientationTo(int64_t orientation);
    void InterfaceDidChangeOrientationFrom(int64_t orientation);
    void CreateUI();
    void ShowGameUI();
    void OrientInterface(int64_t orientation);
    void OrientVexil(int32_t screenOrientation);
    void CheckOrientationRequest();

private:
    std::unique_ptr<VexilView> m_VexilView;
    std::unique_ptr<iOS::DisplayLink> m_DisplayLink;
    std::unique_ptr<iOS::Window> m_Window;
    iOS::View* m_RootView = nullptr;
    iOS::ViewController* m_RootController = nullptr;
    DisplayConnection* m_MainDisplay = nullptr;  // the display manager's
    // Slot 0 the autorotating controller, 1 to 4 one fixed controller per interface orientation.
    std::unique_ptr<iOS::ViewController> m_ViewControllerForOrientation[5];
    int64_t m_CurOrientation = 0;
    std::shared_ptr<RenderPluginDelegate> m_RenderDelegate;
};

// Frames and callbacks.
// 0 when none could be created; VexilRenderingAPIFailure then says why ("" otherwise).
int32_t VexilSelectedRenderingAPI();
const char* VexilRenderingAPIFailure();
void CallbackGfxInited();
void CallbackPresent(const VexilFrameStats* stats);
void CallbackFramerateChange(int32_t rate);
// Input, display prepare, one player loop, display teardown.
void RenderOneFrame();
// The main display's rendering started; its default rendering size in pixels.
void InitMainDisplayRendering(int32_t* width, int32_t* height);
iOS::GLESContext* GetStartupEAGLContext();
// The Metal framework's bundle and the device made from it when Metal was selected; null at run time (the
// framework is not on this platform). Tests make the stand-in's available first.
MTL::Bundle* GetMetalBundle();
MTL::Device* GetMetalDevice();
MTL::CommandQueue* GetMetalCommandQueue();  // the main display's surface's
bool TryCreateMetalDevice();
void SetMetalFrameworkForTests(MTL::Bundle* bundle, MTL::Device* device);
bool TryCreateEAGLContext(int32_t api);

// The view controllers' notifications, for objects that want them; every method optional.
class ViewControllerListener {
public:
    virtual ~ViewControllerListener() = default;
    virtual void ViewDidDisappear(const void* notification) {}
    virtual void ViewWillDisappear(const void* notification) {}
    virtual void ViewDidAppear(const void* notification) {}
    virtual void ViewWillAppear(const void* notification) {}
    virtual void InterfaceWillChangeOrientation(const void* notification) {}
    virtual void InterfaceDidChangeOrientation(const void* notification) {}
};
// The application's life-cycle notifications; every method optional. There is no removal.
class LifeCycleListener {
public:
    virtual ~LifeCycleListener() = default;
    virtual void DidFinishLaunching(const void* notification) {}
    virtual void DidBecomeActive(const void* notification) {}
    virtual void WillResignActive(const void* notification) {}
    virtual void DidEnterBackground(const void* notification) {}
    virtual void WillEnterForeground(const void* notification) {}
    virtual void WillTerminate(const void* notification) {}
};

// Posts the name with the application delegate as object.
void PostAppControllerNotification(const char* name, const void* userInfo);
void AddViewControllerListener(ViewControllerListener* listener);
void RemoveViewControllerListener(ViewControllerListener* listener);
void AddLifeCycleListener(LifeCycleListener* listener);

// The shared application's delegate (null when it is not a VexilAppController) and what it holds.
VexilAppController* GetAppController();
iOS::ViewController* GetRootViewController();
iOS::Window* GetMainWindow();
VexilView* GetVexilView();
int32_t VexilCurrentOrientation();

// The controller's entries of the platform layer's hooks, one install per file, all called by ShellEarlyInit:
// the Info dictionary's strings;
void InstallAppControllerHooks();
// the three rendering callbacks, the selected API, the start-up context and the main display's start;
void InstallRenderingHooks();
// the re-evaluation of the device orientation.
void InstallViewHandlingHooks();

// Tests: the shell's flags, the selected API and the start-up context back to a process that launched nothing.
void ResetShellState();
