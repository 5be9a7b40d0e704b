/*
 * Takes the application from launch through activation, resignation and termination, and passes
 * what the system reports on to the engine. DidFinishLaunching readies the engine, rendering API,
 * window, view and UI; the first DidBecomeActive queues StartVexil, which starts graphics, loads
 * the first level and creates the display link. From then on activation and resignation switch
 * pause and focus, steered by global flags shared with the rendering code. Free functions sign
 * listeners up for notifications and find the controller, its window and its view through the
 * shared application.
 */
#include "Classes/VexilAppController.h"

#include "Classes/UI/Keyboard.h"
#include "Classes/UI/VexilView.h"
#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/FrameLimit.h"
#include "Classes/Vexil/Sensors.h"
#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/Bundle.h"
#include "Platform/iOS/Device.h"
#include "Platform/iOS/DisplayLink.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/View.h"
#include "Platform/iOS/ViewController.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/EntryPointForwards.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/EntryPoints.h"
#include "Runtime/Platform/iOS/PlatformInfoPlistHooks.h"

#include <string>
#include <vector>

bool isIOS7OrLater = false;
bool isIOS8OrLater = false;
bool isIOS81OrLater = false;
bool isIOS82OrLater = false;
bool renderingReady = false;
bool appReady = false;
bool suppressPresent = false;
// Up from WillResignActive to the next DidBecomeActive. While it is up, queued repaints draw
// nothing and CallbackPresent presents nothing.
bool resignedActive = false;
// Not lowered by the life cycle methods, so StartVexil is queued once however often the
// application becomes active.
bool startScheduled = false;

namespace {

// The order must match kMethods in AddViewControllerListener, which pairs name and method by
// index; a swap here would call the wrong method without any error.
const char* const kViewControllerNotifications[] = {"kVexilViewDidDisappear",
                                                    "kVexilViewWillDisappear",
                                                    "kVexilViewDidAppear",
                                                    "kVexilViewWillAppear",
                                                    "kVexilInterfaceWillChangeOrientation",
                                                    "kVexilInterfaceDidChangeOrientation"};

}  // namespace

VexilAppController::VexilAppController() = default;

VexilAppController::~VexilAppController()
{
    // The controllers go before the views they hold, the views before the window they sit in.
    if (m_Window != nullptr)
        m_Window->SetRootViewController(nullptr);
    for (auto& controller : m_ViewControllerForOrientation)
        controller.reset();
    // The link's callback repaints through this object and its view, so the link ends before the
    // view does.
    m_DisplayLink.reset();
    m_VexilView.reset();
    m_Window.reset();
}

void VexilAppController::Init()
{
    // The old hooks are called only to find out whether one still answers; a result other than
    // null or false raises the assertion that names the replacement.
    if (CreateVexilViewImpl())
        iOS::RaiseAssertion("createVexilViewImpl is deprecated and will not be called. Override createVexilView");
    if (CreateViewHierarchyImpl())
        iOS::RaiseAssertion(
            "createViewHierarchyImpl is deprecated and will not be called. Override willStartWithViewController");
    if (CreateViewHierarchy())
        iOS::RaiseAssertion("createViewHierarchy is deprecated and will not be implemented. Use createUI");
}

bool VexilAppController::WillFinishLaunching(iOS::Application& app) { return true; }

bool VexilAppController::DidFinishLaunching(iOS::Application& app)
{
    ConsolePrintf("-> applicationDidFinishLaunching()\n");
    // The window's keys reach the engine's key state as the headless player's scripted keys do.
    app.SetKeyHandler([](int keyCode, bool down) { VexilSetKeyState(keyCode, down); });
    // The notification the application was launched for reaches the engine before the engine starts.
    if (const void* notification = app.LaunchLocalNotification())
        VexilDidReceiveLocalNotification(notification);
    if (const void* dictionary = app.LaunchRemoteNotification())
        VexilDidReceiveRemoteNotification(dictionary);
    iOS::Device& device = iOS::Device::Current();
    // On iOS each begin has to be matched by an end, so it is not called when the notifications
    // are already running.
    if (!device.IsGeneratingDeviceOrientationNotifications())
        device.BeginGeneratingDeviceOrientationNotifications();

    VexilInitEngineFromBundle(iOS::Bundle::Main().BundlePath().c_str());
    // The engine can end the application while it initialises; no view or surface is made then.
    if (app.IsExiting())
        return true;

    SelectRenderingAPI();
    if (RenderingAPI() == 0) {
        // Nothing could draw: end here, before views, surfaces and the device are made over no context.
        ConsolePrintf("no OpenGL ES device could be created: %s\n", VexilRenderingAPIFailure());
        VexilShutdownEngine();
        iOS::ExitProcess(1);
        return true;
    }
    // Has to come before CreateVexilView, so that the view class is set up for the API when the
    // first view is made.
    VexilRenderingView::InitializeForAPI(RenderingAPI());
    m_Window =
        std::make_unique<iOS::Window>(iOS::Screen::Main() != nullptr ? iOS::Screen::Main()->Bounds() : iOS::Rect());
    m_VexilView.reset(CreateVexilView());
    DisplayManager::Initialize();
    m_MainDisplay = DisplayManager::Instance().MainDisplay();
    // The display is given plain pointers; the window and the view stay owned by this controller.
    if (m_MainDisplay != nullptr)
        m_MainDisplay->CreateWithWindowAndView(m_Window.get(), m_VexilView.get());
    CreateUI();
    PreStartVexil();
    KeyboardDelegate::Initialize();
    return true;
}

void VexilAppController::DidBecomeActive(iOS::Application& app)
{
    ConsolePrintf("-> applicationDidBecomeActive()\n");
    // appReady tells a return from the first activation. On a return the player is resumed only if
    // it is paused, so a game that was not paused on resigning gets the focus but no resume
    // message.
    if (appReady) {
        if (VexilIsPlayerPaused()) {
            VexilSetPaused(false);
            VexilSendResumeMessage();
        }
        VexilSetApplicationFocus(true);
    } else if (!startScheduled) {
        // Set before the task is posted, so another activation before it runs queues nothing more.
        // The start is posted, not called, so this callback returns first and the engine starts
        // from the run loop.
        startScheduled = true;
        iOS::Application* application = &app;
        iOS::RunLoop::Main().PostDelayed([this, application] { StartVexil(*application); }, 0);
    }
    resignedActive = false;
}

void VexilAppController::WillResignActive(iOS::Application& app)
{
    ConsolePrintf("-> applicationWillResignActive()\n");
    if (appReady) {
        VexilFinishMovie();
        VexilSetApplicationFocus(false);
        // Unsigned: a negative setting counts as large and does not pause.
        if (static_cast<uint32_t>(VexilGetAppInBackgroundBehavior()) <= 1) {
            // Settings 0 and 1 come here; -1 turns into 4294967295 and does not.
            VexilSendPauseMessage();
            // One last frame runs between the message and the pause, so the game can still react
            // to the message; once the player is paused, Repaint renders no frame.
            VexilRunFrame();
            RepaintDisplayLink();
            VexilSetPaused(true);
        }
    }
    // After the repaint above was queued: when it runs it sees the flag and only resumes the link.
    resignedActive = true;
}

void VexilAppController::DidEnterBackground(iOS::Application& app)
{
    ConsolePrintf("-> applicationDidEnterBackground()\n");
}

void VexilAppController::WillEnterForeground(iOS::Application& app)
{
    ConsolePrintf("-> applicationWillEnterForeground()\n");
    if (appReady && m_VexilView != nullptr)
        m_VexilView->RecreateGLESSurfaceIfNeeded();
}

void VexilAppController::WillTerminate(iOS::Application& app)
{
    ConsolePrintf("-> applicationWillTerminate()\n");
    StopMotionSensors();
    VexilShutdownEngine();
}

void VexilAppController::DidReceiveMemoryWarning(iOS::Application& app)
{
    ConsolePrintf("WARNING -> applicationDidReceiveMemoryWarning()\n");
}

void VexilAppController::DidReceiveLocalNotification(iOS::Application& app, const void* notification)
{
    // Listeners hear first, then the engine; the three handlers below keep the same order.
    PostAppControllerNotification("kVexilDidReceiveLocalNotification", notification);
    VexilDidReceiveLocalNotification(notification);
}

void VexilAppController::DidReceiveRemoteNotification(iOS::Application& app, const void* dictionary)
{
    PostAppControllerNotification("kVexilDidReceiveRemoteNotification", dictionary);
    VexilDidReceiveRemoteNotification(dictionary);
}

void VexilAppController::DidRegisterForRemoteNotifications(iOS::Application& app, const void* token, size_t length)
{
    // Listeners get the bare token pointer without its length; only the engine is told both.
    PostAppControllerNotification("kVexilDidRegisterForRemoteNotificationsWithDeviceToken", token);
    VexilDidRegisterForRemoteNotifications(token, length);
}

void VexilAppController::DidFailToRegisterForRemoteNotifications(iOS::Application& app, const char* error)
{
    PostAppControllerNotification("kVexilDidFailToRegisterForRemoteNotificationsWithError", error);
    VexilDidFailToRegisterForRemoteNotifications(error);
}

bool VexilAppController::OpenURL(iOS::Application& app, const char* url, const char* sourceApplication,
                                 const void* annotation)
{
    // A missing argument leaves its key out instead of storing null, so listeners must check for a
    // key before using it. The dictionary lives on this stack frame: a listener has to copy what
    // it needs and not keep the pointer.
    OpenURLDictionary dictionary;
    if (url != nullptr)
        dictionary["url"] = url;
    if (sourceApplication != nullptr)
        dictionary["sourceApplication"] = sourceApplication;
    if (annotation != nullptr)
        dictionary["annotation"] = annotation;
    PostAppControllerNotification("kVexilOnOpenURL", &dictionary);
    return true;
}

unsigned VexilAppController::SupportedInterfaceOrientationsForWindow(iOS::Application& app, iOS::Window* window)
{
    // UIKit's mask for all four orientations, 2 + 4 + 8 + 16, whatever the window.
    return 30;
}

void VexilAppController::StartVexil(iOS::Application& app)
{
    // Going on would start the engine's graphics a second time over the running game.
    if (appReady) {
        iOS::RaiseAssertion("[VexilAppController startVexil:] called after Vexil has been initialized");
        return;
    }
    // The engine can end the application during a step, hence the checks after graphics and after
    // the first level. The display link comes after both, so it cannot tick before there is a
    // level to draw.
    VexilStartGraphics();
    if (app.IsExiting())
        return;
    DisplayManager::Instance().UpdateDisplayListInVexil();
    VexilLoadFirstLevel();
    if (app.IsExiting())
        return;
    ShowGameUI();
    CreateDisplayLink();
    VexilSetApplicationFocus(true);
    FrameLimitAfterStart();
}

bool VexilAppController::Paused() const { return VexilIsPlayerPaused(); }

// Goes straight to the engine: unlike the life cycle methods above, it sends no pause or resume
// message and leaves the focus alone.
void VexilAppController::SetPaused(bool paused) { VexilSetPaused(paused); }

void PostAppControllerNotification(const char* name, const void* userInfo)
{
    iOS::NotificationCenter::Default().Post(name, GetAppController(), userInfo);
}

void AddViewControllerListener(ViewControllerListener* listener)
{
    if (listener == nullptr)
        return;
    using Method = void (ViewControllerListener::*)(const void*);
    static const Method kMethods[] = {&ViewControllerListener::ViewDidDisappear,
                                      &ViewControllerListener::ViewWillDisappear,
                                      &ViewControllerListener::ViewDidAppear,
                                      &ViewControllerListener::ViewWillAppear,
                                      &ViewControllerListener::InterfaceWillChangeOrientation,
                                      &ViewControllerListener::InterfaceDidChangeOrientation};
    // Makes six observers under the listener's address, by which RemoveViewControllerListener
    // finds them again. Each holds the raw pointer, so the listener has to be removed before it is
    // destroyed. The const void* a method receives is the address of the iOS::Notification, not of
    // its user info.
    for (size_t i = 0; i < 6; ++i) {
        const Method method = kMethods[i];
        iOS::NotificationCenter::Default().AddObserver(
            listener, kViewControllerNotifications[i],
            [listener, method](const iOS::Notification& notification) { (listener->*method)(&notification); });
    }
}

void RemoveViewControllerListener(ViewControllerListener* listener)
{
    for (const char* name : kViewControllerNotifications)
        iOS::NotificationCenter::Default().RemoveObserver(listener, name);
}

void AddLifeCycleListener(LifeCycleListener* listener)
{
    if (listener == nullptr)
        return;
    using Method = void (LifeCycleListener::*)(const void*);
    // Name and method share a row here, so unlike the view controller table the order is free.
    static const std::pair<const char*, Method> kMethods[] = {
        {iOS::kApplicationDidFinishLaunchingNotification, &LifeCycleListener::DidFinishLaunching},
        {iOS::kApplicationDidBecomeActiveNotification, &LifeCycleListener::DidBecomeActive},
        {iOS::kApplicationWillResignActiveNotification, &LifeCycleListener::WillResignActive},
        {iOS::kApplicationDidEnterBackgroundNotification, &LifeCycleListener::DidEnterBackground},
        {iOS::kApplicationWillEnterForegroundNotification, &LifeCycleListener::WillEnterForeground},
        {iOS::kApplicationWillTerminateNotification, &LifeCycleListener::WillTerminate}};
    for (const auto& [name, method] : kMethods) {
        // method is a structured binding, which a lambda cannot capture by name before C++20, so
        // it is copied into a capture of its own.
        iOS::NotificationCenter::Default().AddObserver(
            listener, name,
            [listener, method = method](const iOS::Notification& notification) { (listener->*method)(&notification); });
    }
}

VexilAppController* GetAppController()
{
    iOS::Application* app = iOS::Application::Shared();
    // Null without an application and also when its delegate is of another class; the four
    // functions below turn that into null or 0.
    return app != nullptr ? dynamic_cast<VexilAppController*>(&app->Delegate()) : nullptr;
}

iOS::ViewController* GetRootViewController()
{
    VexilAppController* controller = GetAppController();
    return controller != nullptr ? controller->RootViewController() : nullptr;
}

iOS::Window* GetMainWindow()
{
    // Asks the main display, not m_Window, so the answer is null as long as there is no main
    // display, even with the window already made.
    VexilAppController* controller = GetAppController();
    return controller != nullptr && controller->MainDisplay() != nullptr ? controller->MainDisplay()->Window()
                                                                         : nullptr;
}

VexilView* GetVexilView()
{
    VexilAppController* controller = GetAppController();
    return controller != nullptr ? controller->GetVexilView() : nullptr;
}

int32_t VexilCurrentOrientation()
{
    VexilView* view = GetVexilView();
    return view != nullptr ? view->ContentOrientation() : 0;
}

namespace {

// Only string values have a string; numbers, booleans and arrays answer null.
const char* InfoPlistString(const char* key)
{
    if (key == nullptr)
        return nullptr;
    const iOS::InfoValue* value = iOS::Bundle::Main().ObjectForInfoDictionaryKey(key);
    // The text belongs to the bundle's value; the caller must not free it.
    return value != nullptr && value->kind == iOS::InfoValue::Kind::String ? value->string.c_str() : nullptr;
}

}  // namespace

void InstallAppControllerHooks() { SetPlatformInfoPlistHooks({.getInfoPlistString = InfoPlistString}); }
