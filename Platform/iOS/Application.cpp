/*
 * Runs the application's life from launch to exit: it sets up signals, video, the main run loop
 * and the main screen, then feeds events to the delegate, the touch tracker and the text input.
 * The run loop calls PumpEvents, which takes quit signals, SDL events and injected events, in that
 * order, and sends them through HandleEvent. State changes go through a small state machine, where
 * the delegate hears of each change before the notification is posted. One global application
 * exists at a time, and Shutdown undoes what Launch set up.
 */
#include "Platform/iOS/Application.h"

#include "Platform/iOS/Events.h"
#include "Platform/iOS/Internal/ScreenRegistry.h"
#include "Platform/iOS/Internal/TouchTracker.h"
#include "Platform/iOS/Internal/Video.h"
#include "Platform/iOS/Log.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/TextInput.h"
#include "Platform/iOS/View.h"

#include <csignal>
#include <cstdlib>
#include <deque>

namespace iOS {

const char* const kApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
const char* const kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
const char* const kApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
const char* const kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
const char* const kApplicationDidReceiveMemoryWarningNotification = "UIApplicationDidReceiveMemoryWarningNotification";

namespace {

// Set by Launch and cleared by Shutdown; the free functions below check it, as they may be called
// with no application.
Application* g_Application = nullptr;

void DefaultExit(int status) { std::exit(status); }
// Never null, since SetExitHook swaps a null for the default. A replaced hook may return, so the
// code after an exit request must cope with still running.
ExitHook g_ExitHook = &DefaultExit;

// SIGINT (Ctrl-C) and SIGTERM (kill, timeout) ask the application to quit as closing its window does. SDL would
// turn them into quit events, but only a window's pump reads those, so a headless run could not be stopped: the
// application catches them itself, in every mode, and SDL is told to keep out. The handler only notes the
// signal; the event pump turns it into the quit on the main thread. It stays installed while the quit runs:
// timeout(1) sends its signal twice (to the program and to its process group), and the second must not end
// the clean shut-down the first began.
volatile sig_atomic_t g_QuitSignal = 0;
const int kQuitSignals[] = {SIGINT, SIGTERM};
struct sigaction g_PreviousActions[2];

// Runs at an arbitrary moment on whichever thread got the signal, so it does nothing but store to
// a volatile sig_atomic_t.
void NoteQuitSignal(int signal) { g_QuitSignal = signal; }

void CatchQuitSignals()
{
    KeepSDLOffQuitSignals();
    // Drops a signal left over from an earlier launch, which would otherwise end this one at its
    // first pump.
    g_QuitSignal = 0;
    struct sigaction action {};
    action.sa_handler = &NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Lets restartable system calls resume after the signal instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < 2; ++i)
        sigaction(kQuitSignals[i], &action, &g_PreviousActions[i]);
}

void ReleaseQuitSignals()
{
    for (size_t i = 0; i < 2; ++i)
        sigaction(kQuitSignals[i], &g_PreviousActions[i], nullptr);
}

}  // namespace

// First in, first out: Inject appends and PumpEvents takes from the front.
struct Application::EventQueue {
    std::deque<PlatformEvent> events;
};

Application::Application(ApplicationDelegate& delegate, const ApplicationConfig& config)
    : m_Delegate(delegate), m_Config(config), m_Touches(new TouchTracker), m_Injected(new EventQueue)
{
}

Application::~Application()
{
    delete m_Touches;
    delete m_Injected;
}

Application* Application::Shared() { return g_Application; }

// A failure at any step leaves no application behind and the earlier signal handlers back in
// place. The order matters: the run loop and the main screen are ready before the delegate is
// first called.
bool Application::Launch(ApplicationDelegate& delegate, const ApplicationConfig& config)
{
    if (g_Application != nullptr) {
        LogError("The application is already launched");
        return false;
    }
    // Written as !(scale > 0) so that a NaN scale is refused too.
    if (config.screenWidth <= 0 || config.screenHeight <= 0 || !(config.screenScale > 0)) {
        LogError("Invalid screen %dx%d at scale %g", config.screenWidth, config.screenHeight, config.screenScale);
        return false;
    }
    // Before the video starts: SDL installs its own handlers on start-up unless told not to.
    CatchQuitSignals();
    bool windowed = false;
    if (config.display != DisplayMode::Headless) {
        std::string why;
        windowed = StartVideo(config, why);
        // Only the windowed mode insists on a window; a mode that is neither headless nor windowed
        // carries on without one when the video fails to start.
        if (!windowed && config.display == DisplayMode::Windowed) {
            LogError("No window: %s", why.c_str());
            ReleaseQuitSignals();
            return false;
        }
    }
    g_Application = new Application(delegate, config);
    g_Application->m_Windowed = windowed;

    RunLoopConfig loop;
    loop.refreshInterval = config.refreshInterval;
    // A window runs on real time. Without one, freeRunning picks the free-running mode, and
    // otherwise the clock is virtual.
    loop.mode = windowed ? RefreshMode::Timed : config.freeRunning ? RefreshMode::FreeRunning : RefreshMode::Virtual;
    RunLoop::Main().Reset(loop);
    RunLoop::Main().SetEventPump([](double wait) {
        if (g_Application)
            g_Application->PumpEvents(wait);
    });
    if (windowed) {
        // A post from another thread ends the pump's wait for SDL events (SDL_PushEvent may be called from any
        // thread; the pump drops the event).
        RunLoop::Main().SetWakeUp([] {
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
        });
    }

    if (windowed) {
        VideoState* video = CurrentVideo();
        // With a window, the screen takes the drawable size the video reports, which may differ
        // from the configured size.
        ScreenRegistry::CreateMain(video->drawableWidth, video->drawableHeight, config.screenScale, video->window);
    } else {
        ScreenRegistry::CreateMain(config.screenWidth, config.screenHeight, config.screenScale, nullptr);
    }

    Application& app = *g_Application;
    // The second call is skipped when the first refuses.
    if (!delegate.WillFinishLaunching(app) || !delegate.DidFinishLaunching(app)) {
        LogError("The application delegate refused to launch");
        Shutdown();
        return false;
    }
    NotificationCenter::Default().Post(kApplicationDidFinishLaunchingNotification, &app);
    // The platform makes a launched application active at once; a window's first focus event is then a repeat.
    if (!app.m_Exiting)
        app.BecomeActive();
    return true;
}

// Does nothing without an application, so a second call is harmless. The run loop's hooks go
// first, so that no later pass reaches a half-dismantled application, and the screens go before
// the video, whose window the main screen was given.
void Application::Shutdown()
{
    if (g_Application == nullptr)
        return;
    RunLoop::Main().SetEventPump(nullptr);
    RunLoop::Main().SetWakeUp(nullptr);
    ScreenRegistry::DestroyAll();
    if (g_Application->m_Windowed)
        StopVideo();
    delete g_Application;
    g_Application = nullptr;
    ReleaseQuitSignals();
}

void Application::SetIdleTimerDisabled(bool disabled)
{
    // Remembered in every mode, but only a windowed run has a screen saver to hold off.
    m_IdleTimerDisabled = disabled;
    if (!m_Windowed)
        return;
    if (disabled)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// From the background, the application passes through Inactive first, so the delegate hears
// WillEnterForeground and then DidBecomeActive. A repeated call is ignored.
void Application::BecomeActive()
{
    if (m_State == ApplicationState::Active)
        return;
    if (m_State == ApplicationState::Background)
        EnterForeground();
    m_State = ApplicationState::Active;
    m_Delegate.DidBecomeActive(*this);
    NotificationCenter::Default().Post(kApplicationDidBecomeActiveNotification, this);
}

void Application::ResignActive()
{
    if (m_State != ApplicationState::Active)
        return;
    // Changed before the touches are cancelled and the delegate is called, so code run from either
    // already sees the application as inactive.
    m_State = ApplicationState::Inactive;
    // The platform takes the fingers away from an application that is interrupted.
    m_Touches->CancelAll(RunLoop::Main().Now());
    m_Delegate.WillResignActive(*this);
    NotificationCenter::Default().Post(kApplicationWillResignActiveNotification, this);
}

void Application::EnterBackground()
{
    // An active application goes Active, Inactive, Background, and the delegate hears
    // WillResignActive before DidEnterBackground. For one already inactive this call does nothing.
    ResignActive();
    if (m_State == ApplicationState::Background)
        return;
    m_State = ApplicationState::Background;
    m_Delegate.DidEnterBackground(*this);
    NotificationCenter::Default().Post(kApplicationDidEnterBackgroundNotification, this);
}

void Application::EnterForeground()
{
    if (m_State != ApplicationState::Background)
        return;
    m_State = ApplicationState::Inactive;
    m_Delegate.WillEnterForeground(*this);
    NotificationCenter::Default().Post(kApplicationWillEnterForegroundNotification, this);
}

// The delegate and the observers get their last calls while the application is still whole;
// ExitProcess comes last because the default hook does not return.
void Application::Terminate()
{
    if (m_Exiting)
        return;
    ResignActive();
    m_Delegate.WillTerminate(*this);
    NotificationCenter::Default().Post(kApplicationWillTerminateNotification, this);
    ExitProcess(0);
}

void Application::HandleEvent(const PlatformEvent& event)
{
    // Once an exit is under way, with a hook that returned, later events are dropped.
    if (m_Exiting)
        return;
    double now = RunLoop::Main().Now();
    switch (event.type) {
    case EventType::FocusGained:
        BecomeActive();
        break;
    case EventType::FocusLost:
        ResignActive();
        break;
    case EventType::Minimized:
        EnterBackground();
        break;
    case EventType::Restored:
        // Does nothing unless the application was in the background, so restoring a merely
        // inactive one only makes it active.
        EnterForeground();
        BecomeActive();
        break;
    case EventType::Quit:
        Terminate();
        break;
    case EventType::LowMemory:
        m_Delegate.DidReceiveMemoryWarning(*this);
        NotificationCenter::Default().Post(kApplicationDidReceiveMemoryWarningNotification, this);
        break;
    case EventType::FingerDown:
    case EventType::FingerMove:
    case EventType::FingerUp:
    case EventType::FingerCancel:
        // An application in the background sees no fingers.
        if (m_State != ApplicationState::Background)
            m_Touches->Handle(event, now);
        break;
    case EventType::KeyDown:
    case EventType::KeyUp:
        // A text input being edited takes the keys; the game hears none of them meanwhile.
        if (DeliverKeyToFirstResponder(event.keyCode, event.type == EventType::KeyDown))
            break;
        // Key code 0 never reaches the handler, though the text input was offered it above.
        if (m_KeyHandler && event.keyCode != 0)
            m_KeyHandler(event.keyCode, event.type == EventType::KeyDown);
        break;
    case EventType::TextInput:
        DeliverTypedText(event.text);
        break;
    case EventType::TextEditing:
        DeliverComposition(event.text);
        break;
    }
}

Rect Application::StatusBarFrame() const
{
    if (m_StatusBarHidden)
        return Rect();
    Screen* main = Screen::Main();
    // The bar is 20 points high across the main screen, and has zero width while there is no
    // screen.
    return MakeRect(0, 0, main != nullptr ? main->Bounds().size.width : 0, 20);
}

void Application::DeliverLocalNotification(const void* notification)
{
    m_Delegate.DidReceiveLocalNotification(*this, notification);
}

void Application::DeliverRemoteNotification(const void* dictionary)
{
    m_Delegate.DidReceiveRemoteNotification(*this, dictionary);
}

void Application::DeliverDeviceToken(const void* token, size_t length)
{
    m_Delegate.DidRegisterForRemoteNotifications(*this, token, length);
}

void Application::DeliverRegistrationError(const char* error)
{
    m_Delegate.DidFailToRegisterForRemoteNotifications(*this, error);
}

bool Application::OpenURL(const char* url, const char* sourceApplication, const void* annotation)
{
    if (url == nullptr)
        return false;
    return m_Delegate.OpenURL(*this, url, sourceApplication, annotation);
}

// Only queues: the event is handled by a later pass of the pump, not inside this call.
void Application::Inject(const PlatformEvent& event) { m_Injected->events.push_back(event); }

void Application::TakeQuitSignal()
{
    const int signal = g_QuitSignal;
    if (signal == 0 || m_Exiting)
        return;
    // Cleared before the quit is handled, so one signal makes one quit. Two signals that arrive
    // before the pump looks also make just one.
    g_QuitSignal = 0;
    PlatformEvent quit;
    quit.type = EventType::Quit;
    HandleEvent(quit);
}

// Handles what is pending, waiting up to waitSeconds for a first SDL event when there is a window.
// Without one it does not wait here.
void Application::PumpEvents(double waitSeconds)
{
    TakeQuitSignal();
    if (m_Windowed) {
        Screen* main = Screen::Main();
        Size points = main ? main->Bounds().size : Size{};
        double scale = main ? main->Scale() : 1;
        SDL_Event event;
        // The conversion cuts off the fraction and the added 1 makes up for it: 0.0167 s waits up
        // to 17 ms, and 0.0004 s waits 1 ms rather than a timeout of 0, which would not wait at
        // all.
        bool have = waitSeconds > 0 ? SDL_WaitEventTimeout(&event, int(waitSeconds * 1000) + 1) != 0
                                    : SDL_PollEvent(&event) != 0;
        while (have && !m_Exiting) {
            PlatformEvent translated;
            if (TranslateSDLEvent(event, points, scale, translated))
                HandleEvent(translated);
            // Only the first event is waited for; the rest of the queue is drained without
            // blocking.
            have = SDL_PollEvent(&event) != 0;
        }
        // A signal that came while the pump waited.
        TakeQuitSignal();
    }
    // Events injected while these run wait for the next pass.
    size_t count = m_Injected->events.size();
    // The count is taken beforehand, so an event that injects another cannot keep this loop going.
    // The empty check covers a handler that pumps events itself and drains the queue meanwhile.
    for (size_t i = 0; i < count && !m_Injected->events.empty() && !m_Exiting; ++i) {
        PlatformEvent event = m_Injected->events.front();
        // Copied and removed before it is handled, so a nested pump cannot deliver it twice.
        m_Injected->events.pop_front();
        HandleEvent(event);
    }
    // Layout comes after the events, so it takes in the changes their handlers made.
    if (!m_Exiting)
        Window::LayoutAll();
}

void InjectEvent(const PlatformEvent& event)
{
    if (g_Application)
        g_Application->Inject(event);
}

void SetExitHook(ExitHook hook) { g_ExitHook = hook ? hook : &DefaultExit; }

// The flag and the status are set before the hook runs, so code called from the hook already finds
// the application exiting. With the default hook nothing after it runs; with one that returns, the
// run loop is stopped and ApplicationMain hands back the status.
void ExitProcess(int status)
{
    if (g_Application) {
        g_Application->m_Exiting = true;
        g_Application->m_ExitStatus = status;
    }
    g_ExitHook(status);
    RunLoop::Main().Stop();
}

int ApplicationMain(int argc, char** argv, ApplicationDelegate& delegate, const ApplicationConfig& config)
{
    if (!Application::Launch(delegate, config))
        return 1;
    // An exit asked for during launch has already stopped the loop, before it ran, so it must not
    // be started now.
    if (!Application::Shared()->IsExiting())
        RunLoop::Main().Run();
    // Read before Shutdown, which deletes the application.
    int status = Application::Shared()->ExitStatus();
    Application::Shutdown();
    return status;
}

}  // namespace iOS
