#pragma once
// The application object and its process entry: ApplicationMain sets up the display (a window when one exists,
// else a virtual screen), launches the delegate, makes the application active and runs the main run loop until
// the process is asked to exit. Life-cycle changes reach the delegate and then the notification centre.
#include "Platform/iOS/Geometry.h"
#include "Platform/iOS/RunLoop.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace iOS {

class Application;
struct PlatformEvent;
class TouchTracker;
class Window;

// What the shell's application controller answers. Every method runs on the main thread.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool WillFinishLaunching(Application& app) { return true; }
    virtual bool DidFinishLaunching(Application& app) { return true; }
    virtual void DidBecomeActive(Application& app) {}
    virtual void WillResignActive(Application& app) {}
    virtual void DidEnterBackground(Application& app) {}
    virtual void WillEnterForeground(Application& app) {}
    virtual void WillTerminate(Application& app) {}
    virtual void DidReceiveMemoryWarning(Application& app) {}
    // Notifications and opened URLs, delivered through the application's Deliver* and OpenURL below. The
    // pointers are the poster's (a notification record, a dictionary) and live only for the call.
    virtual void DidReceiveLocalNotification(Application& app, const void* notification) {}
    virtual void DidReceiveRemoteNotification(Application& app, const void* dictionary) {}
    virtual void DidRegisterForRemoteNotifications(Application& app, const void* token, size_t length) {}
    virtual void DidFailToRegisterForRemoteNotifications(Application& app, const char* error) {}
    // sourceApplication and annotation may be null.
    virtual bool OpenURL(Application& app, const char* url, const char* sourceApplication, const void* annotation)
    {
        return false;
    }
    // The interface orientation mask the window may take (bit 1 << orientation); all four by default.
    virtual unsigned SupportedInterfaceOrientationsForWindow(Application& app, Window* window) { return 30; }
};

// Posted after the matching delegate method, with the application as object.
extern const char* const kApplicationDidFinishLaunchingNotification;   // "UIApplicationDidFinishLaunchingNotification"
extern const char* const kApplicationDidBecomeActiveNotification;      // "UIApplicationDidBecomeActiveNotification"
extern const char* const kApplicationWillResignActiveNotification;     // "UIApplicationWillResignActiveNotification"
extern const char* const kApplicationDidEnterBackgroundNotification;   // "UIApplicationDidEnterBackgroundNotification"
extern const char* const kApplicationWillEnterForegroundNotification;  // "UIApplicationWillEnterForegroundNotification"
extern const char* const kApplicationWillTerminateNotification;        // "UIApplicationWillTerminateNotification"
extern const char* const
    kApplicationDidReceiveMemoryWarningNotification;  // "UIApplicationDidReceiveMemoryWarningNotification"

enum class DisplayMode {
    Automatic,  // a window when a display can be opened (DISPLAY set, X11 answers), else headless
    Windowed,   // a window or failure
    Headless,   // a virtual main screen; events only by injection
};

struct ApplicationConfig {
    DisplayMode display = DisplayMode::Automatic;
    int screenWidth = 1136;  // main screen (the window's drawable) in pixels
    int screenHeight = 640;
    double screenScale = 2;  // pixels per point
    std::string windowTitle = "Vexil";
    // Headless runs use the virtual clock unless free-running is asked for; windowed runs use the timed refresh.
    bool freeRunning = false;
    double refreshInterval = 1.0 / 60.0;
    // What the application was launched for (null: a plain launch): the launch options' local and remote
    // notifications.
    const void* launchLocalNotification = nullptr;
    const void* launchRemoteNotification = nullptr;
};

enum class ApplicationState { Active, Inactive, Background };

class Application {
public:
    static Application* Shared();  // null unless launched

    // Sets up display, screen and run loop, launches the delegate and makes the application active.
    // False (logged) when the display can't be set up or the delegate refuses to launch; nothing is left behind.
    static bool Launch(ApplicationDelegate& delegate, const ApplicationConfig& config);
    // Tears down what Launch set up (screens, window, video). The delegate is not called.
    static void Shutdown();

    ApplicationDelegate& Delegate() const { return m_Delegate; }
    ApplicationState State() const { return m_State; }
    bool IsWindowed() const { return m_Windowed; }
    const ApplicationConfig& Config() const { return m_Config; }

    // Keys go to this handler as the engine's key codes; unmapped keys and repeats never arrive.
    using KeyHandler = std::function<void(int keyCode, bool down)>;
    void SetKeyHandler(KeyHandler handler) { m_KeyHandler = std::move(handler); }

    // The idle timer: while disabled the screen saver stays off.
    void SetIdleTimerDisabled(bool disabled);
    bool IsIdleTimerDisabled() const { return m_IdleTimerDisabled; }

    // Dispatches one event now (the pump and InjectEvent come through here).
    void HandleEvent(const PlatformEvent& event);
    void Inject(const PlatformEvent& event);

    int ExitStatus() const { return m_ExitStatus; }
    bool IsExiting() const { return m_Exiting; }

    TouchTracker& Touches() { return *m_Touches; }

    const void* LaunchLocalNotification() const { return m_Config.launchLocalNotification; }
    const void* LaunchRemoteNotification() const { return m_Config.launchRemoteNotification; }

    // The interface orientation of the status bar (1 portrait until set).
    void SetStatusBarOrientation(int64_t orientation) { m_StatusBarOrientation = orientation; }
    int64_t StatusBarOrientation() const { return m_StatusBarOrientation; }
    // The status bar: 20 points across the top of the main screen while shown, an empty frame while hidden.
    void SetStatusBarHidden(bool hidden) { m_StatusBarHidden = hidden; }
    bool IsStatusBarHidden() const { return m_StatusBarHidden; }
    Rect StatusBarFrame() const;

    // What the system hands the application, straight to the delegate (tests and the event pump drive them).
    void DeliverLocalNotification(const void* notification);
    void DeliverRemoteNotification(const void* dictionary);
    void DeliverDeviceToken(const void* token, size_t length);
    void DeliverRegistrationError(const char* error);
    bool OpenURL(const char* url, const char* sourceApplication = nullptr, const void* annotation = nullptr);

private:
    friend void ExitProcess(int status);
    Application(ApplicationDelegate& delegate, const ApplicationConfig& config);
    ~Application();
    void BecomeActive();
    void ResignActive();
    void EnterBackground();
    void EnterForeground();
    void Terminate();
    // A SIGINT or SIGTERM caught since the last pass becomes the quit event.
    void TakeQuitSignal();
    void PumpEvents(double waitSeconds);

    ApplicationDelegate& m_Delegate;
    ApplicationConfig m_Config;
    ApplicationState m_State = ApplicationState::Inactive;
    KeyHandler m_KeyHandler;
    TouchTracker* m_Touches;
    struct EventQueue;
    EventQueue* m_Injected;
    bool m_Windowed = false;
    bool m_IdleTimerDisabled = false;
    bool m_Exiting = false;
    int m_ExitStatus = 0;
    int64_t m_StatusBarOrientation = 1;
    bool m_StatusBarHidden = false;
};

// Launch, run the main run loop until ExitProcess, shut down; answers the exit status (1 when launching failed).
// From launch to shut-down SIGINT and SIGTERM are the quit event, delivered by the next pass of the run loop.
int ApplicationMain(int argc, char** argv, ApplicationDelegate& delegate,
                    const ApplicationConfig& config = ApplicationConfig());

// Ends the process with status through the exit hook (default std::exit). When the hook returns, as tests make
// it, the main run loop stops and ApplicationMain returns status.
using ExitHook = void (*)(int status);
void SetExitHook(ExitHook hook);  // null restores std::exit
void ExitProcess(int status);

}  // namespace iOS
