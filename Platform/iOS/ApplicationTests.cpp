/*
 * Checks the application's life cycle on a virtual screen, and the SDL translation and external
 * screens beside it. A test launches the application, injects an event or raises a signal, runs
 * one pass of the main run loop and compares the strings the recording delegate collected with the
 * expected list. Posted notifications go into that same list, so one comparison covers both what
 * happened and in which order. Exits are collected through the exit hook, which returns, so a test
 * can go on after the application has quit. The application, the run loop, the notification centre
 * and the list of exit statuses are shared by the whole process, so what one launch leaves there
 * must be cleared before the next.
 */
#include "Platform/iOS/Application.h"
#include "Platform/iOS/Events.h"
#include "Platform/iOS/Internal/Video.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

namespace iOS {
namespace {

using Testing::ExitStatuses;
using Strings = std::vector<std::string>;

// The fixture adds two steps to the headless base: observing the posts and sending one event.
// Whether ObserveNotifications runs before or after Launch decides whether the launch's own posts
// are recorded.
class ApplicationTest : public Testing::HeadlessAppTest {
protected:
    // Records every application notification beside the delegate's calls, so their order shows too.
    void ObserveNotifications()
    {
        // All seven application notifications are observed, so one posted at the wrong moment
        // shows up as an extra string in the list and fails the comparison.
        for (const char* name : {kApplicationDidFinishLaunchingNotification, kApplicationDidBecomeActiveNotification,
                                 kApplicationWillResignActiveNotification, kApplicationDidEnterBackgroundNotification,
                                 kApplicationWillEnterForegroundNotification, kApplicationWillTerminateNotification,
                                 kApplicationDidReceiveMemoryWarningNotification})
            NotificationCenter::Default().AddObserver(this, name, [this](const Notification& n) {
                // The shared application must still exist whenever something is posted, the
                // termination notice included.
                EXPECT_EQ(n.object, Application::Shared());
                // Cutting the common prefix turns UIApplicationDidBecomeActiveNotification into
                // "posted DidBecomeActiveNotification", which can't be mistaken for the delegate's
                // own "DidBecomeActive".
                m_Delegate.calls.push_back("posted " + n.name.substr(std::string("UIApplication").size()));
            });
    }
    // Injects an event that carries nothing but its type, then runs one pass so that it has been
    // dispatched when Send returns and the caller can check the result at once.
    void Send(EventType type)
    {
        PlatformEvent event;
        event.type = type;
        InjectEvent(event);
        RunLoop::Main().RunOnePass();
    }
};

TEST_F(ApplicationTest, LaunchFinishesLaunchingThenBecomesActiveOnAVirtualScreen)
{
    // Launch itself posts two notifications, so the observers have to be in place before it.
    ObserveNotifications();
    ApplicationConfig config;
    config.screenWidth = 1136;
    config.screenHeight = 640;
    config.screenScale = 2;
    Launch(config);
    EXPECT_EQ(m_Delegate.calls,
              (Strings{"WillFinishLaunching", "DidFinishLaunching", "posted DidFinishLaunchingNotification",
                       "DidBecomeActive", "posted DidBecomeActiveNotification"}));
    EXPECT_EQ(Application::Shared()->State(), ApplicationState::Active);
    EXPECT_FALSE(Application::Shared()->IsWindowed());
    Screen* main = Screen::Main();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsVirtual());
    // Bounds are in points, the native size in pixels: 1136 / 2 = 568 and 640 / 2 = 320.
    EXPECT_EQ(main->Bounds(), MakeRect(0, 0, 568, 320));
    EXPECT_EQ(main->NativeSize(), (Size{1136, 640}));
    EXPECT_EQ(main->Scale(), 2);
    // The config leaves freeRunning false, and a headless run then takes the virtual clock.
    EXPECT_EQ(RunLoop::Main().Config().mode, RefreshMode::Virtual);
}

TEST_F(ApplicationTest, EventsDriveTheLifeCycleInThePlatformsOrder)
{
    Launch(ApplicationConfig());
    // Observed only after the launch, so its posts are never recorded; the delegate calls it made
    // are cleared at the first step below.
    ObserveNotifications();
    struct Case {
        EventType event;
        Strings calls;
        ApplicationState state;
    };
    // The rows are one continuous story, not separate cases: each starts in the state the row
    // before left, so reordering them changes what is expected. A repeated event has an empty
    // list, since the application is already in that state.
    const Case kCases[] = {
        {EventType::FocusLost, {"WillResignActive", "posted WillResignActiveNotification"}, ApplicationState::Inactive},
        {EventType::FocusLost, {}, ApplicationState::Inactive},
        {EventType::FocusGained, {"DidBecomeActive", "posted DidBecomeActiveNotification"}, ApplicationState::Active},
        {EventType::FocusGained, {}, ApplicationState::Active},
        {EventType::Minimized,
         {"WillResignActive", "posted WillResignActiveNotification", "DidEnterBackground",
          "posted DidEnterBackgroundNotification"},
         ApplicationState::Background},
        {EventType::Minimized, {}, ApplicationState::Background},
        {EventType::Restored,
         {"WillEnterForeground", "posted WillEnterForegroundNotification", "DidBecomeActive",
          "posted DidBecomeActiveNotification"},
         ApplicationState::Active},
        {EventType::Minimized,
         {"WillResignActive", "posted WillResignActiveNotification", "DidEnterBackground",
          "posted DidEnterBackgroundNotification"},
         ApplicationState::Background},
        // Focus coming back to a backgrounded application brings it to the foreground first.
        {EventType::FocusGained,
         {"WillEnterForeground", "posted WillEnterForegroundNotification", "DidBecomeActive",
          "posted DidBecomeActiveNotification"},
         ApplicationState::Active},
        {EventType::LowMemory,
         {"DidReceiveMemoryWarning", "posted DidReceiveMemoryWarningNotification"},
         ApplicationState::Active},
    };
    int step = 0;
    for (const Case& c : kCases) {
        // The row's index, counted from 0, names the failing step, as the same event occurs in
        // several rows.
        SCOPED_TRACE(step++);
        m_Delegate.calls.clear();
        Send(c.event);
        EXPECT_EQ(m_Delegate.calls, c.calls);
        EXPECT_EQ(Application::Shared()->State(), c.state);
    }
}

// Quitting an active application resigns it first and then terminates it, without passing through
// the background.
TEST_F(ApplicationTest, QuitResignsTerminatesAndExitsWithStatusZeroThroughTheHook)
{
    Launch(ApplicationConfig());
    ObserveNotifications();
    m_Delegate.calls.clear();
    Send(EventType::Quit);
    EXPECT_EQ(m_Delegate.calls, (Strings{"WillResignActive", "posted WillResignActiveNotification", "WillTerminate",
                                         "posted WillTerminateNotification"}));
    // The hook records the status and returns, where the default would end the test program here.
    EXPECT_EQ(ExitStatuses(), (std::vector<int>{0}));
    EXPECT_TRUE(RunLoop::Main().IsStopped());
    EXPECT_TRUE(Application::Shared()->IsExiting());
    // Both events would cause calls in a running application; after the exit they must not add a
    // second status.
    Send(EventType::FocusLost);
    Send(EventType::Quit);
    EXPECT_EQ(ExitStatuses().size(), 1u) << "nothing is dispatched once the process exits";
}

// SIGINT and SIGTERM are the quit event in every mode, headless too, where no SDL event is ever read: the next
// pass of the run loop quits as a closed window does. The process's own handling comes back at shut-down.
TEST_F(ApplicationTest, SIGINTAndSIGTERMQuitThroughTheNextPassAndAreReleasedAtShutdown)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        struct sigaction before {};
        // With a null new action sigaction only reads the present handling, which is kept to
        // compare with after the shut-down.
        ASSERT_EQ(sigaction(signal, nullptr, &before), 0);
        // The second round must not see the first one's exit status or observers, since the checks
        // below expect exactly one exit and one string for each post.
        ExitStatuses().clear();
        NotificationCenter::Default().RemoveAllObservers();
        Launch(ApplicationConfig());
        ObserveNotifications();
        m_Delegate.calls.clear();
        // raise returns after the handler has run, so the empty list that follows shows that the
        // handler called no delegate method itself; that waits for the pass.
        ASSERT_EQ(raise(signal), 0);
        EXPECT_TRUE(m_Delegate.calls.empty()) << "the handler only notes the signal";
        RunLoop::Main().RunOnePass();
        EXPECT_EQ(m_Delegate.calls, (Strings{"WillResignActive", "posted WillResignActiveNotification", "WillTerminate",
                                             "posted WillTerminateNotification"}));
        EXPECT_EQ(ExitStatuses(), (std::vector<int>{0}));
        // A second signal while it quits (timeout(1) sends two) changes nothing.
        ASSERT_EQ(raise(signal), 0);
        // The application is already exiting, so this pass must leave the count of statuses at
        // one.
        RunLoop::Main().RunOnePass();
        EXPECT_EQ(ExitStatuses().size(), 1u);
        // Shut down inside the loop, because the restored handling is checked in each round. The
        // quit also stopped the run loop, which is reset before the next launch.
        Application::Shutdown();
        RunLoop::Main().Reset();
        struct sigaction after {};
        ASSERT_EQ(sigaction(signal, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}

TEST_F(ApplicationTest, ApplicationMainRunsUntilExitProcessAndAnswersItsStatus)
{
    // Keeps the recording of the base class and schedules the exit once the application is active,
    // so ApplicationMain has something that ends its run loop.
    struct Quitter : Testing::RecordingDelegate {
        void DidBecomeActive(Application& app) override
        {
            RecordingDelegate::DidBecomeActive(app);
            // As the shell's first activation does: later, from the run loop.
            RunLoop::Main().PostDelayed([] { ExitProcess(3); }, 0.1);
        }
    } quitter;
    ApplicationConfig config;
    // Asked for explicitly, as the default mode would open a window on a machine that has a
    // display.
    config.display = DisplayMode::Headless;
    EXPECT_EQ(ApplicationMain(0, nullptr, quitter, config), 3);
    EXPECT_EQ(ExitStatuses(), (std::vector<int>{3}));
    EXPECT_EQ(Application::Shared(), nullptr) << "ApplicationMain shuts down before it returns";
    // The exit was due 0.1 seconds after activation, so the run loop's clock must have reached at
    // least that.
    EXPECT_GE(RunLoop::Main().Now(), 0.1);
}

// Launching fails in two ways here, by the delegate's refusal and by an invalid scale; neither may
// leave a shared application behind.
TEST_F(ApplicationTest, ARefusedLaunchOrABadScreenLeavesNothingLaunched)
{
    Testing::LogRecorder log;
    m_Delegate.refuseLaunch = true;
    ApplicationConfig config;
    config.display = DisplayMode::Headless;
    EXPECT_FALSE(Application::Launch(m_Delegate, config));
    EXPECT_EQ(Application::Shared(), nullptr);
    // The refusal comes from the delegate, yet no main screen may remain either.
    EXPECT_EQ(Screen::Main(), nullptr);
    // The delegate accepts again, so the next failure can come only from the scale of 0.
    m_Delegate.refuseLaunch = false;
    config.screenScale = 0;
    EXPECT_FALSE(Application::Launch(m_Delegate, config));
    EXPECT_TRUE(log.Contains("Invalid screen"));
    // The config still holds the bad scale, so ApplicationMain answers 1 for the failed launch and
    // never enters the run loop.
    EXPECT_EQ(ApplicationMain(0, nullptr, m_Delegate, config), 1);
}

TEST_F(ApplicationTest, KeysReachTheKeyHandlerAsEngineKeyCodes)
{
    Launch(ApplicationConfig());
    std::vector<std::pair<int, bool>> keys;
    Application::Shared()->SetKeyHandler([&](int code, bool down) { keys.emplace_back(code, down); });
    // Zeroed first, so the repeat field is 0 and this counts as a fresh press; the other two
    // events are copies with one field changed.
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_LEFT;
    SDL_Event repeat = down;
    repeat.key.repeat = 1;
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    for (const SDL_Event& sdl : {down, repeat, up}) {
        PlatformEvent event;
        // Only events that translate are injected. Of the three, the press and the release reach
        // the handler, both as 276, and the repeat adds no entry.
        if (TranslateSDLEvent(sdl, Size{568, 320}, 2, event))
            InjectEvent(event);
    }
    RunLoop::Main().RunOnePass();
    EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{276, true}, {276, false}}));
}

TEST(KeyCodes, SDLKeysMapToTheEngineCodesAndUnmappedKeysToZero)
{
    struct Case {
        SDL_Keycode key;
        int code;
    };
    // Characters such as a (97) keep their own value, while arrows, function keys and modifiers
    // get engine codes from 256 up. The last rows sit just outside the mapping: F15 is 296 but F16
    // is 0, and percent is 0 although it is a printable character.
    const Case kCases[] = {
        {SDLK_a, 97},         {SDLK_z, 122},        {SDLK_SPACE, 32},   {SDLK_0, 48},      {SDLK_RETURN, 13},
        {SDLK_ESCAPE, 27},    {SDLK_BACKSPACE, 8},  {SDLK_DELETE, 127}, {SDLK_UP, 273},    {SDLK_DOWN, 274},
        {SDLK_RIGHT, 275},    {SDLK_LEFT, 276},     {SDLK_F1, 282},     {SDLK_F12, 293},   {SDLK_F15, 296},
        {SDLK_RSHIFT, 303},   {SDLK_LSHIFT, 304},   {SDLK_RCTRL, 305},  {SDLK_LCTRL, 306}, {SDLK_RALT, 307},
        {SDLK_LALT, 308},     {SDLK_RGUI, 309},     {SDLK_LGUI, 310},   {SDLK_KP_0, 256},  {SDLK_KP_9, 265},
        {SDLK_KP_ENTER, 271}, {SDLK_PAGEDOWN, 281}, {SDLK_PERCENT, 0},  {SDLK_F16, 0},     {SDLK_AUDIOPLAY, 0},
        {SDLK_UNKNOWN, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        EXPECT_EQ(EngineKeyCode(c.key), c.code);
    }
}

TEST(SDLEvents, WindowEventsBecomeLifeCycleEventsAndOthersAreDropped)
{
    struct Case {
        Uint32 type;
        Uint8 windowEvent;
        bool translated;
        EventType expected;
    };
    // In rows with translated false the expected type is only a filler and is never compared.
    const Case kCases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, true, EventType::FocusGained},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true, EventType::FocusLost},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true, EventType::Minimized},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, true, EventType::Restored},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED, false, EventType::FocusGained},
        {SDL_QUIT, 0, true, EventType::Quit},
        {SDL_APP_LOWMEMORY, 0, true, EventType::LowMemory},
        {SDL_JOYAXISMOTION, 0, false, EventType::FocusGained},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        SDL_Event sdl{};
        sdl.type = c.type;
        // SDL_Event is a union, so this also writes into the quit, memory and joystick events;
        // their rows hold 0, which leaves the zeroed bytes as they were.
        sdl.window.event = c.windowEvent;
        PlatformEvent event;
        ASSERT_EQ(TranslateSDLEvent(sdl, Size{100, 100}, 1, event), c.translated);
        if (c.translated) {
            EXPECT_EQ(event.type, c.expected);
        }
    }
}

TEST_F(ApplicationTest, ExternalVirtualScreensPostConnectAndDisconnect)
{
    Launch(ApplicationConfig());
    std::vector<std::pair<std::string, void*>> posted;
    for (const char* name : {kScreenDidConnectNotification, kScreenDidDisconnectNotification})
        NotificationCenter::Default().AddObserver(this, name, [&](const Notification& n) {
            posted.emplace_back(n.name, n.object);
            // Observers still see the screen they are told about.
            EXPECT_EQ(static_cast<Screen*>(n.object)->NativeSize(), (Size{1920, 1080}));
        });
    // At scale 1 points and pixels agree, so the bounds below equal the native size.
    Screen* external = Screen::ConnectVirtualScreen(1920, 1080, 1);
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(Screen::Screens(), (std::vector<Screen*>{Screen::Main(), external}));
    EXPECT_EQ(external->Bounds(), MakeRect(0, 0, 1920, 1080));
    EXPECT_TRUE(Screen::DisconnectScreen(external));
    EXPECT_FALSE(Screen::DisconnectScreen(external)) << "a screen disconnects once";
    // The main screen can't be disconnected, and the list still holds it afterwards.
    EXPECT_FALSE(Screen::DisconnectScreen(Screen::Main()));
    EXPECT_EQ(Screen::Screens(), (std::vector<Screen*>{Screen::Main()}));
    // Exactly one post for each change: the two refused disconnects announced nothing.
    EXPECT_EQ(posted, (std::vector<std::pair<std::string, void*>>{{"UIScreenDidConnectNotification", external},
                                                                  {"UIScreenDidDisconnectNotification", external}}));
}

}  // namespace
}  // namespace iOS
