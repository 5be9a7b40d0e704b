/*
 * Launches the application controller on a headless screen and checks what the shell does by its
 * console lines, script messages, frames, presents and exits. A test runs in two stages: Launch
 * builds the interface and schedules the start, and the next run loop pass starts the engine, so
 * nothing about frames, the display link or the surface can be checked before that pass. The
 * recorders are file-level variables, because hooks and script classes write to them without
 * knowing the test; SetUp clears them. A graphics device made of hooks takes the place of a real
 * one and hands its frames to the shell's callbacks. Tests that end the engine run in a child
 * process, and tests that need several launches call TearDown and SetUp between rounds.
 */
#include "Classes/VexilAppController.h"

#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/VexilView.h"
#include "Classes/UI/VexilViewControllerBase.h"
#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/Bundle.h"
#include "Platform/iOS/Device.h"
#include "Platform/iOS/DisplayLink.h"
#include "Platform/iOS/Events.h"
#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/Transaction.h"
#include "Platform/iOS/View.h"
#include "Platform/iOS/ViewController.h"
#include "Platform/Transil/ClassRecord.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Platform/iOS/EntryPoints.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerRegistration.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TestSupport/PlayerStartupTestSupport.h"
#include "Runtime/ScriptingAPI/DisplayClasses.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/PersistenceRegistration.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilEngineRegistration.h"
#include "TestSupport/LogCapture.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PlayerStartupTest {

// The script messages the shell's life cycle causes, in order.
std::vector<std::string> s_ShellScriptEvents;

// The script side of the tests. AddComponent makes the instance from the class record, so the
// tests hold no pointer to it and all of its state is static. SetUp must clear that state, or
// counts would carry over into the next test.
struct ShellListener : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ShellListener);
    void OnApplicationPause(bool paused) { s_ShellScriptEvents.push_back(paused ? "pause true" : "pause false"); }
    void OnApplicationQuit() { s_ShellScriptEvents.push_back("quit"); }
    void Update()
    {
        ++s_Updates;
        // Down and up are edges, not states: holding the key over several frames must add one
        // press, and letting go one release.
        if (GetInputManager().GetKeyDown(27))
            ++s_EscapePresses;
        if (GetInputManager().GetKeyUp(27))
            ++s_EscapeReleases;
        // The counter has already been raised here, so it is at least 1 and the value 0 never asks
        // to quit. Setting s_QuitInUpdate to s_Updates + 2 asks in the second update from then:
        // with 5 updates done, the sixth passes and the seventh quits.
        if (s_Updates == s_QuitInUpdate)
            GetInputManager().RequestQuit();
    }
    static int s_Updates;
    static int s_QuitInUpdate;
    // The frames whose scripts saw Escape go down, and up.
    static int s_EscapePresses;
    static int s_EscapeReleases;
};
int ShellListener::s_Updates = 0;
int ShellListener::s_QuitInUpdate = 0;
int ShellListener::s_EscapePresses = 0;
int ShellListener::s_EscapeReleases = 0;
TRANSIL_DEFINE_CLASS(ShellListener, "Game", "ShellListener", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnApplicationPause);
    TRANSIL_METHOD(OnApplicationQuit);
    TRANSIL_METHOD(Update);
}

namespace {

// Assertions are recorded and the handler returns, so the code that raised one carries on. Tests
// can therefore check both the text and that the refused call changed nothing. Comparing the whole
// vector also proves that no other assertion came before.
std::vector<std::string> s_Assertions;
void RecordAssertion(const char* text) { s_Assertions.push_back(text); }

// The exit hook returns instead of ending the process, so code after an exit still runs in the
// tests. The number of entries shows whether the shell asked to exit more than once.
std::vector<int> s_Exits;
void RecordExit(int status) { s_Exits.push_back(status); }

// What the stand-in device saw: devices made, frames presented by the engine.
int s_DeviceStarts = 0;
// Counted when the engine hands a frame over, before the shell decides whether to present it. It
// can therefore run ahead of Presents(), which counts what reached the screen.
int s_EngineFrames = 0;

// The console lines of the shell's life cycle ("-> ..." and "WARNING -> ..."), in order.
std::vector<std::string> LifeCycleLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Text that doesn't end in a line feed still gives its last line. For "a\nb" the first
        // round takes "a" and moves to 2; the second finds no line feed, takes "b" up to 3 and
        // moves to 4, past the end, which stops the loop.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // rfind with position 0 can match at the very start only, so this is a prefix test. Other
        // console output, and lines that merely contain one of the texts, are left out.
        if (line.rfind("-> application", 0) == 0 || line.rfind("WARNING -> ", 0) == 0)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The fixture brings the shell's process-wide state to that of a fresh process and back again.
// SetUp and TearDown have to stay a repeatable pair, because some tests call them in a loop to
// launch several times. Whatever SetUp installs, TearDown must take away.
class AppControllerTest : public PlayerEngineTest {
protected:
    void SetUp() override
    {
        PlayerEngineTest::SetUp();
        s_Assertions.clear();
        s_Exits.clear();
        s_ShellScriptEvents.clear();
        s_DeviceStarts = 0;
        s_EngineFrames = 0;
        ShellListener::s_Updates = 0;
        ShellListener::s_QuitInUpdate = 0;
        ShellListener::s_EscapePresses = 0;
        ShellListener::s_EscapeReleases = 0;
        m_Console.emplace();
        iOS::SetAssertionHandler(RecordAssertion);
        iOS::SetExitHook(RecordExit);
        iOS::Bundle::Main().SetBundlePath(m_Bundle);
        iOS::Device::Current().Reset();
        // Has to come before the version flags are set below, since it puts the shell's flags back
        // to their starting value, false. In the other order each test would run as on the oldest
        // system.
        ResetShellState();
        ResetStatusBarSettings();
        // Tests for older systems clear some of these after SetUp and before Launch, because the
        // rendering API is chosen while launching.
        isIOS7OrLater = isIOS8OrLater = isIOS81OrLater = isIOS82OrLater = true;
        // TearDown resets the platform layer's hooks, so they are installed anew for each test.
        InstallAppControllerHooks();
        InstallRenderingHooks();
        InstallViewHandlingHooks();
        InstallVexilViewHooks();
        InstallDisplayManagerHooks();

        // A device as the OpenGL ES one behaves towards the shell: it starts the main display's rendering and
        // hands every frame it presents to the shell.
        SetPlayerGfxDeviceHooks({
            .isGfxDevice = [] { return true; },
            .isValidForRendering = [] { return true; },
            .presentFrame =
                [] {
                    // The count goes up before the callback, so a frame that the shell drops is
                    // counted as well.
                    ++s_EngineFrames;
                    GetPlatformRenderingHooks().callbackPresent(nullptr);
                },
            .initializeGfxDevice =
                [] {
                    ++s_DeviceStarts;
                    SInt32 width = 0, height = 0;
                    // The shell sets up the main display's rendering in this call, so the device
                    // start has to make it. The two sizes are outputs the hook asks for and are
                    // not used here.
                    GetPlatformRenderingHooks().initMainDisplayRendering(&width, &height);
                    return true;
                },
        });
    }

    void TearDown() override
    {
        // There is no application when the test launched none, as with a controller that only had
        // Init called, or a parent whose launches happened in child processes. One that is already
        // exiting has had its engine ended, and it must not be stopped a second time.
        if (iOS::Application::Shared() != nullptr && !iOS::Application::Shared()->IsExiting())
            StopEngine();
        // Launch sets this flag once the application runs. It is cleared here, and by the tests
        // that end the engine themselves, before the base class's tear-down can look at it.
        m_Running = false;
        HideActivityIndicator();
        HideSplashScreen();
        // The display manager goes before the controller: its main display refers to the game
        // view, and the controller owns that view.
        DisplayManager::Destroy();
        m_Controller.reset();
        iOS::Application::Shutdown();
        // Tests register observers that hold references to their local variables. One left
        // registered would write to dead variables when the next test launches.
        iOS::NotificationCenter::Default().RemoveAllObservers();
        PlayerEngineTest::TearDown();
        ResetShellState();
        ResetPlayerHooks();
        ResetPlatformLayerHooks();
        iOS::SetExitHook(nullptr);
        iOS::SetAssertionHandler(nullptr);
        m_Console.reset();
        iOS::Device::Current().Reset();
    }

    // Launches the controller on a headless main screen (1136 x 640 pixels at scale 2 unless given).
    void Launch(int width = 1136, int height = 640)
    {
        // A test that needs its own player settings writes the main data before calling Launch;
        // this default must not overwrite it.
        if (!std::filesystem::exists(m_Data + "/mainData"))
            WriteMainData(MainDataContents{});
        iOS::ApplicationConfig config;
        config.display = iOS::DisplayMode::Headless;
        config.screenWidth = width;
        config.screenHeight = height;
        m_Controller = std::make_unique<VexilAppController>();
        m_Controller->Init();
        // The launch and the first "did become active" are delivered inside this call, while the
        // start of the engine waits for a run loop pass. A failed ASSERT leaves this helper only;
        // the calling test continues.
        ASSERT_TRUE(iOS::Application::Launch(*m_Controller, config));
        m_Running = true;
    }

    // One pass is enough, because the first activation is scheduled during the launch and runs in
    // the next pass. If it didn't run, the console text and the number of exits in the message
    // help to tell why.
    void LaunchAndStart()
    {
        Launch();
        Pass();
        ASSERT_TRUE(appReady) << m_Console->Text() << " exits " << s_Exits.size();
    }

    // A pass is not the same as a frame. At the default interval of 2 the display link skips every
    // other refresh, so tests that wait for a frame run several passes, or loop until they see the
    // effect.
    static void Pass(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            iOS::RunLoop::Main().RunOnePass();
    }

    // The event is queued and handled in a later pass. Tests that must tell what the handlers
    // themselves do call Application::HandleEvent instead, which runs them at once with no display
    // link tick in between.
    static void Inject(iOS::EventType type)
    {
        iOS::PlatformEvent event;
        event.type = type;
        iOS::InjectEvent(event);
    }

    void AddListener()
    {
        // The component added is the engine's TransilBehaviour, with ShellListener given
        // separately as its script class. Tests call this after LaunchAndStart, so the listener
        // hears nothing of the start itself.
        Vexil::GameObject& gameObject = CreateGameObject("Listener", true, 0, "Transform", nullptr);
        std::string error;
        ASSERT_NE(
            AddComponent(gameObject, ::TransilBehaviour::GetClassIDStatic(), Transil::ClassOf<ShellListener>(), &error),
            nullptr)
            << error;
    }

    // Ends a death test's child: status 0 when nothing failed in it, else what it saw on stderr.
    [[noreturn]] void EndChild()
    {
        // A failed EXPECT in the child is not seen by the parent, which judges by the exit status.
        // The failure is therefore turned into status 1, and the state is printed because the
        // child's recorders are lost with it.
        const bool failed = ::testing::Test::HasFailure();
        if (failed)
            std::fprintf(stderr, "exits %zu, script events %zu, console:\n%s\n", s_Exits.size(),
                         s_ShellScriptEvents.size(), m_Console->Text().c_str());
        std::error_code ignored;
        // _Exit below runs neither TearDown nor destructors, so the test's directory is removed
        // here by hand. An error in doing so is ignored, to leave the status to the test's result.
        std::filesystem::remove_all(m_Root, ignored);
        std::_Exit(failed ? 1 : 0);
    }

    // Counts what reached the main screen. The difference from s_EngineFrames is the number of
    // frames the shell dropped.
    static uint64_t Presents() { return iOS::Screen::Main()->PresentCount(); }

    // The application gets the controller by reference, and the fixture owns it. Tests with a
    // subclass put their own object here, so that TearDown treats it the same way.
    std::unique_ptr<VexilAppController> m_Controller;
    std::optional<ConsoleCapture> m_Console;  // from the set-up to the end of the tear-down
};

// Follows one launch through its stages: interface built and start scheduled, start run exactly
// once, then steady frames. The flags are checked on both sides of the pass, as startScheduled
// without appReady is the state in which a second activation must do nothing.
TEST_F(AppControllerTest, LaunchBuildsTheUIAndTheFirstActivationRunsOnceInALaterPass)
{
    Launch();
    // Launching made the application active, which only scheduled the start.
    EXPECT_EQ(LifeCycleLines(m_Console->Text()),
              (std::vector<std::string>{"-> applicationDidFinishLaunching()", "-> applicationDidBecomeActive()"}));
    EXPECT_FALSE(appReady);
    EXPECT_TRUE(startScheduled);
    EXPECT_EQ(s_DeviceStarts, 0);
    EXPECT_EQ(VexilSelectedRenderingAPI(), apiOpenGLES3);
    ASSERT_NE(m_Controller->Window(), nullptr);
    ASSERT_NE(m_Controller->GetVexilView(), nullptr);
    EXPECT_EQ(m_Controller->RootView(), m_Controller->GetVexilView());
    EXPECT_EQ(m_Controller->MainDisplay(), DisplayManager::Instance().MainDisplay());
    EXPECT_EQ(m_Controller->MainDisplay()->View(), m_Controller->GetVexilView());
    EXPECT_TRUE(iOS::Device::Current().IsGeneratingDeviceOrientationNotifications());
    // The splash screen's controller is root until the game shows.
    ASSERT_NE(SplashScreenController::Instance(), nullptr);
    EXPECT_EQ(m_Controller->Window()->RootViewController(), SplashScreenController::Instance());
    EXPECT_TRUE(m_Controller->Window()->IsKeyWindow());
    EXPECT_EQ(m_Controller->GetDisplayLink(), nullptr);

    // Becoming active again before the start has run schedules nothing more.
    Inject(iOS::EventType::FocusLost);
    // Both events are still queued when the pass begins, so the application resigns and becomes
    // active again around the scheduled start. A second start would show as two devices.
    Inject(iOS::EventType::FocusGained);
    Pass();
    EXPECT_EQ(s_DeviceStarts, 1);
    EXPECT_TRUE(appReady);
    EXPECT_TRUE(renderingReady);
    EXPECT_FALSE(resignedActive);
    EXPECT_EQ(SplashScreenController::Instance(), nullptr);
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(m_Controller->Window()->RootViewController(), m_Controller->RootViewController());
    EXPECT_EQ(m_Controller->GetVexilView()->Superview(), m_Controller->Window());
    EXPECT_EQ(m_Controller->MainDisplay()->Surface()->allowScreenshot, 1);
    // Two frames: the first after the splash screen is not presented, the second is.
    EXPECT_EQ(s_EngineFrames, 2);
    EXPECT_EQ(Presents(), 1u);
    ASSERT_NE(m_Controller->GetDisplayLink(), nullptr);
    EXPECT_EQ(m_Controller->GetDisplayLink()->FrameInterval(), 2);  // the default rate -1 counts as 30

    for (int i = 0; i < 8; ++i)
        Pass();
    EXPECT_EQ(s_DeviceStarts, 1);
    EXPECT_GT(s_EngineFrames, 2);
    // The gap stays at the one frame dropped after the splash screen, however many frames have
    // followed. A growing gap would mean that later frames are dropped too.
    EXPECT_EQ(uint64_t(s_EngineFrames - 1), Presents());
    EXPECT_TRUE(s_Assertions.empty());

    // Starting again is a programming error.
    m_Controller->StartVexil(*iOS::Application::Shared());
    EXPECT_EQ(s_Assertions.front(), "[VexilAppController startVexil:] called after Vexil has been initialized");
}

// Sends each event straight to the handlers and compares everything it causes. The frames run
// inside the handlers are counted apart from those of the display link, which needs passes to
// tick.
TEST_F(AppControllerTest, LifeCycleEventsGiveTheirCallsOnceEach)
{
    LaunchAndStart();
    AddListener();
    Pass(4);

    struct Step {
        iOS::EventType event;
        std::vector<std::string> lines;
        std::vector<std::string> scriptEvents;
        bool pausedAfter;
        int extraFrames;  // run inside the handlers themselves
    };
    // The order of the rows matters, since each starts from the state the row before left. Losing
    // the focus is undone by gaining it, minimising by restoring, and the memory warning then
    // arrives at a running game. Minimising gives two console lines but one pause message and one
    // extra frame, because resigning has already paused the player before the background call
    // comes.
    const Step kSteps[] = {
        {iOS::EventType::FocusLost, {"-> applicationWillResignActive()"}, {"pause true"}, true, 1},
        {iOS::EventType::FocusGained, {"-> applicationDidBecomeActive()"}, {"pause false"}, false, 0},
        {iOS::EventType::Minimized,
         {"-> applicationWillResignActive()", "-> applicationDidEnterBackground()"},
         {"pause true"},
         true,
         1},
        {iOS::EventType::Restored,
         {"-> applicationWillEnterForeground()", "-> applicationDidBecomeActive()"},
         {"pause false"},
         false,
         0},
        {iOS::EventType::LowMemory, {"WARNING -> applicationDidReceiveMemoryWarning()"}, {}, false, 0},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.lines.front());
        m_Console->Clear();
        s_ShellScriptEvents.clear();
        const int framesBefore = s_EngineFrames;
        const uint64_t presentsBefore = Presents();
        iOS::PlatformEvent event;
        event.type = step.event;
        // No pass has run since the counters were read, so a frame counted up to the checks below
        // came from the handler itself.
        iOS::Application::Shared()->HandleEvent(event);
        EXPECT_EQ(LifeCycleLines(m_Console->Text()), step.lines);
        EXPECT_EQ(s_ShellScriptEvents, step.scriptEvents);
        EXPECT_EQ(VexilIsPlayerPaused(), step.pausedAfter);
        // The extra frame of resigning is still presented.
        EXPECT_EQ(s_EngineFrames - framesBefore, step.extraFrames);
        EXPECT_EQ(Presents() - presentsBefore, uint64_t(step.extraFrames));

        // While resigned, the ticks keep coming but run no frame, and the link is left running.
        const int framesAfterEvent = s_EngineFrames;
        // Six passes are more than the interval of 2 needs, so a running game is sure to show a
        // new frame. After the first and third rows the application is resigned and the count has
        // to stand still.
        Pass(6);
        if (resignedActive) {
            EXPECT_EQ(s_EngineFrames, framesAfterEvent);
            EXPECT_FALSE(m_Controller->GetDisplayLink()->IsPaused());
        } else {
            EXPECT_GT(s_EngineFrames, framesAfterEvent);
        }
    }
}

// With these settings resigning leaves the player unpaused, sends no message to the scripts and
// runs no extra frame, unlike in the test above. Frames stop all the same, because ticks run none
// while resignedActive is set.
TEST_F(AppControllerTest, BackgroundBehaviourTwoOrNegativeOnlyTakesTheFocusAway)
{
    for (SInt32 behaviour : {2, -1}) {
        SCOPED_TRACE(behaviour);
        // The lambda below captures nothing, so the value reaches it through a static variable.
        static SInt32 s_Behaviour;
        s_Behaviour = behaviour;
        WriteMainDataWithSettings([](PlayerSettings& settings) { settings.iosAppInBackgroundBehavior = s_Behaviour; });
        LaunchAndStart();
        AddListener();
        const int frames = s_EngineFrames;
        Inject(iOS::EventType::FocusLost);
        Pass(4);
        EXPECT_TRUE(resignedActive);
        EXPECT_FALSE(VexilIsPlayerPaused());
        EXPECT_TRUE(s_ShellScriptEvents.empty());
        EXPECT_EQ(s_EngineFrames, frames);
        // Each value needs a launch of its own. The SetUp after the last round leaves a complete
        // fixture for the TearDown that the test framework runs at the end.
        TearDown();
        SetUp();
    }
}

// Before the start there is no running game to pause, so the flag is the only thing that changes.
// The events go directly to the handlers, because a pass would start the engine first or in
// between.
TEST_F(AppControllerTest, ResigningBeforeTheFirstActivationOnlySetsTheFlag)
{
    Launch();
    iOS::PlatformEvent event;
    event.type = iOS::EventType::FocusLost;
    iOS::Application::Shared()->HandleEvent(event);
    EXPECT_TRUE(resignedActive);
    EXPECT_EQ(s_DeviceStarts, 0);
    event.type = iOS::EventType::FocusGained;
    iOS::Application::Shared()->HandleEvent(event);
    EXPECT_FALSE(resignedActive);
    Pass();
    EXPECT_EQ(s_DeviceStarts, 1);
}

// The script's quit and the system's termination take the process-level state down: each in a child.
TEST_F(AppControllerTest, AScriptQuitAndTerminationEachEndTheEngineOnce)
{
    // In this style the child starts the test program again and runs this test from the beginning,
    // SetUp included. It therefore doesn't depend on threads or state of the parent, which never
    // launches the controller itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The script asks to quit in its second update from now. An update needs a frame and a frame
    // may need more than one pass, so the loop allows up to 20 and stops at the first recorded
    // exit. The checks inside count through EndChild's status.
    EXPECT_EXIT(
        {
            LaunchAndStart();
            AddListener();
            ShellListener::s_QuitInUpdate = ShellListener::s_Updates + 2;
            for (int i = 0; i < 20 && s_Exits.empty(); ++i)
                Pass();
            m_Running = false;
            EXPECT_EQ(s_Exits, std::vector<int>{0});
            EXPECT_EQ(std::count(s_ShellScriptEvents.begin(), s_ShellScriptEvents.end(), "quit"), 1);
            // The main run loop stops there: the process ends after the frame of the request.
            EXPECT_TRUE(iOS::Application::Shared()->IsExiting());
            EXPECT_TRUE(iOS::RunLoop::Main().IsStopped());
            EndChild();
        },
        ::testing::ExitedWithCode(0), "");
    // The system's way out: the application resigns first and is then terminated. It must end as
    // the script's quit does, with one "quit" message and one exit of status 0, although two
    // handlers take part.
    EXPECT_EXIT(
        {
            LaunchAndStart();
            AddListener();
            m_Console->Clear();
            EXPECT_TRUE(iOS::Device::Current().IsGeneratingDeviceOrientationNotifications());
            Inject(iOS::EventType::Quit);
            Pass();
            m_Running = false;
            // The engine's end stops the orientation notifications the launch began.
            EXPECT_FALSE(iOS::Device::Current().IsGeneratingDeviceOrientationNotifications());
            EXPECT_EQ(LifeCycleLines(m_Console->Text()),
                      (std::vector<std::string>{"-> applicationWillResignActive()", "-> applicationWillTerminate()"}));
            EXPECT_EQ(s_Exits, std::vector<int>{0});
            EXPECT_EQ(std::count(s_ShellScriptEvents.begin(), s_ShellScriptEvents.end(), "quit"), 1);
            EndChild();
        },
        ::testing::ExitedWithCode(0), "");
}

// The interval is 60 divided by the rate in whole numbers and at least 1. A rate of 25 gives 60 /
// 25 = 2, 45 gives 1, and 100 would give 0 and is raised to 1. Rates of 0 and -1 depend on the
// moment: a new link treats them as 30, interval 2, while a change on an existing link gives 1.
TEST_F(AppControllerTest, FrameIntervalsFollowTheTargetFrameRate)
{
    LaunchAndStart();
    struct Case {
        SInt32 rate;
        int atCreation;
        int onChange;
    };
    const Case kCases[] = {{-1, 2, 1}, {0, 2, 1},  {60, 1, 1},  {45, 1, 1}, {30, 2, 2},
                           {25, 2, 2}, {20, 3, 3}, {1, 60, 60}, {100, 1, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.rate);
        // The change is checked on the link that exists, before CreateDisplayLink replaces it. The
        // first row sets the rate that is already in force and still takes the interval from 2 to
        // 1, so setting an equal rate is not skipped.
        SetTargetFrameRate(c.rate);
        EXPECT_EQ(m_Controller->GetDisplayLink()->FrameInterval(), c.onChange);
        m_Controller->CreateDisplayLink();
        EXPECT_EQ(m_Controller->GetDisplayLink()->FrameInterval(), c.atCreation);
    }
    EXPECT_TRUE(s_Assertions.empty());
}

// With no link to adjust, the change must survive until the link is made in the first pass: 60 /
// 20 = 3.
TEST_F(AppControllerTest, AFrameRateChangeBeforeTheFirstActivationIsReadAtCreation)
{
    Launch();
    SetTargetFrameRate(20);
    EXPECT_EQ(m_Controller->GetDisplayLink(), nullptr);
    Pass();
    EXPECT_EQ(m_Controller->GetDisplayLink()->FrameInterval(), 3);
}

// The first two rows show that iOS 7 is enough for OpenGL ES 3, and the third that an older system
// gets 2. The last has the flags of the first, so its OpenGL ES 2 comes from the player setting
// alone.
TEST_F(AppControllerTest, RenderingAPISelectionTriesMetalThenES3ThenES2)
{
    struct Case {
        bool iOS7;
        bool iOS8;
        SInt32 target;  // the player setting targetIOSGraphics
        int32_t api;
    };
    const Case kCases[] = {{true, true, -1, apiOpenGLES3},  // no Metal here
                           {true, false, -1, apiOpenGLES3},
                           {false, false, -1, apiOpenGLES2},
                           {true, true, 2, apiOpenGLES2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.iOS7 << c.iOS8 << " " << c.target);
        static SInt32 s_Target;
        s_Target = c.target;
        WriteMainDataWithSettings([](PlayerSettings& settings) { settings.targetIOSGraphics = s_Target; });
        // Set after SetUp, which turns all version flags on, and before Launch, which makes the
        // choice.
        isIOS7OrLater = c.iOS7;
        isIOS8OrLater = c.iOS8;
        Launch();
        EXPECT_EQ(VexilSelectedRenderingAPI(), c.api);
        EXPECT_EQ(m_Controller->RenderingAPI(), c.api);
        EXPECT_EQ(GetPlatformRenderingHooks().getSelectedRenderingAPI(), c.api);
        ASSERT_NE(GetStartupEAGLContext(), nullptr);
        EXPECT_EQ(GetStartupEAGLContext()->API(), c.api);
        // The view's layer has to be of the kind the chosen API draws to, so the selection must be
        // made before the view exists.
        EXPECT_EQ(VexilRenderingView::LayerClass(), iOS::LayerKind::GLES);
        // A second selection is refused and keeps the context the surfaces were made with.
        const iOS::GLESContext* startup = GetStartupEAGLContext();
        m_Controller->SelectRenderingAPI();
        // Comparing the whole list also shows that the launch itself raised no assertion.
        EXPECT_EQ(s_Assertions, std::vector<std::string>{"[VexilAppController selectRenderingApi] called twice"});
        EXPECT_EQ(GetStartupEAGLContext(), startup);
        EXPECT_EQ(VexilSelectedRenderingAPI(), c.api);
        TearDown();
        SetUp();
    }
}

// The engine is shut down with the process-level state: in a child.
TEST_F(AppControllerTest, WithoutAnAllowedAPITheLaunchEndsTheProcessWithTheReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The recorded exit returns, so Launch comes back normally and the child can look at what was
    // and wasn't built. The status 1 is the one the shell asked for; the child itself ends with 0
    // when the checks hold.
    EXPECT_EXIT(
        {
            // A target below OpenGL ES 2 allows none of them.
            WriteMainDataWithSettings([](PlayerSettings& settings) { settings.targetIOSGraphics = 0; });
            Launch();
            m_Running = false;
            EXPECT_EQ(s_Exits, std::vector<int>{1});
            EXPECT_NE(m_Console->Text().find(
                          "no OpenGL ES device could be created: the player settings allow no OpenGL ES API\n"),
                      std::string::npos);
            EXPECT_EQ(VexilSelectedRenderingAPI(), 0);
            EXPECT_EQ(GetStartupEAGLContext(), nullptr);
            // Stopped before any view or surface was made over the missing context, and the engine shut down.
            EXPECT_EQ(m_Controller->GetVexilView(), nullptr);
            EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
            EXPECT_TRUE(s_Assertions.empty());
            EndChild();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AppControllerTest, NotificationsAreRepostedAndAnOpenedURLListsOnlyWhatItHas)
{
    Launch();
    std::vector<std::string> heard;
    OpenURLDictionary lastURL;
    for (const char* name : {"kVexilDidReceiveLocalNotification", "kVexilDidReceiveRemoteNotification",
                             "kVexilDidRegisterForRemoteNotificationsWithDeviceToken",
                             "kVexilDidFailToRegisterForRemoteNotificationsWithError", "kVexilOnOpenURL"}) {
        // The address of heard serves as the observer's identity for all five names. The name is
        // captured by value because the loop variable changes, the two results by reference.
        iOS::NotificationCenter::Default().AddObserver(&heard, name, [&, name](const iOS::Notification& n) {
            EXPECT_EQ(n.object, m_Controller.get());
            heard.push_back(name);
            if (n.name == "kVexilOnOpenURL")
                lastURL = *static_cast<const OpenURLDictionary*>(n.userInfo);
        });
    }
    iOS::Application& app = *iOS::Application::Shared();
    int local = 1, remote = 2;
    const unsigned char token[] = {1, 2, 3};
    app.DeliverLocalNotification(&local);
    app.DeliverRemoteNotification(&remote);
    app.DeliverDeviceToken(token, sizeof(token));
    app.DeliverRegistrationError("offline");
    EXPECT_EQ(heard.size(), 4u);

    EXPECT_TRUE(app.OpenURL("vexil://level/2"));
    // The call without a source application and annotation leaves both keys out instead of storing
    // null. A receiver has to look a key up before using it; the second call, with both given,
    // lists three.
    ASSERT_EQ(lastURL.size(), 1u);
    EXPECT_STREQ(static_cast<const char*>(lastURL.at("url")), "vexil://level/2");
    int annotation = 7;
    EXPECT_TRUE(app.OpenURL("vexil://x", "com.example.mail", &annotation));
    EXPECT_EQ(lastURL.size(), 3u);
    EXPECT_STREQ(static_cast<const char*>(lastURL.at("sourceApplication")), "com.example.mail");
    EXPECT_EQ(lastURL.at("annotation"), &annotation);
    EXPECT_EQ(heard.back(), "kVexilOnOpenURL");
}

TEST_F(AppControllerTest, TheWindowCantBeReplacedAndTheHelpersReachTheController)
{
    Launch();
    iOS::Window other;
    m_Controller->SetWindow(&other);
    EXPECT_EQ(m_Controller->Window(), GetMainWindow());
    EXPECT_NE(GetMainWindow(), &other);
    EXPECT_EQ(GetAppController(), m_Controller.get());
    EXPECT_EQ(GetVexilView(), m_Controller->GetVexilView());
    EXPECT_EQ(GetRootViewController(), m_Controller->RootViewController());
    // The hook answers the view as its TouchView base, so the controller's pointer is converted to
    // that type before comparing.
    EXPECT_EQ(GetPlatformMainViewHooks().getMainView(), static_cast<TouchView*>(GetVexilView()));
    // An orientation's bit is 1 shifted by its number: 2 + 4 + 8 + 16 = 30 stands for all four.
    // The answer holds for a window that isn't the controller's as well.
    EXPECT_EQ(m_Controller->SupportedInterfaceOrientationsForWindow(*iOS::Application::Shared(), &other), 30u);
}

// A subclass that still implements the withdrawn customisation points.
class OldStyleController : public VexilAppController {
public:
    bool CreateVexilViewImpl() override { return true; }
    bool CreateViewHierarchy() override { return true; }
};

// Init alone makes the check, so the controller is neither launched nor given to the fixture. Two
// of the three points are overridden, and the exact list shows that the third, left at false,
// raises nothing.
TEST_F(AppControllerTest, WithdrawnCustomisationPointsRaiseAssertions)
{
    OldStyleController controller;
    controller.Init();
    EXPECT_EQ(s_Assertions, (std::vector<std::string>{
                                "createVexilViewImpl is deprecated and will not be called. Override createVexilView",
                                "createViewHierarchy is deprecated and will not be implemented. Use createUI"}));
}

// Sends a finger down and up through the window and reads the engine's touch table. The loops stop
// at the first pass that shows the change, because Began and Ended are phases that a later frame
// moves on.
TEST_F(AppControllerTest, TouchesOnTheWindowReachTheEngineThroughTheGameView)
{
    LaunchAndStart();
    iOS::PlatformEvent down;
    down.type = iOS::EventType::FingerDown;
    // The finger's number is not its place in the table: as the sole touch it is read at index 0.
    down.finger = 3;
    down.location = iOS::Point{100, 50};
    iOS::InjectEvent(down);
    // The touch arrives in this pass; the next frame closes its input frame.
    for (int i = 0; i < 6 && GetTouchCount() == 0; ++i)
        Pass();
    ASSERT_EQ(GetTouchCount(), 1u);
    Touch touch{};
    ASSERT_TRUE(GetTouch(0, touch));
    EXPECT_EQ(touch.m_Phase, TouchPhase::Began);
    // The position comes through neither scaled nor turned upside down, although the screen has a
    // scale of 2.
    EXPECT_FLOAT_EQ(touch.m_RawPosition.x, 100);
    EXPECT_FLOAT_EQ(touch.m_RawPosition.y, 50);

    iOS::PlatformEvent up = down;
    up.type = iOS::EventType::FingerUp;
    iOS::InjectEvent(up);
    bool ended = false;
    for (int i = 0; i < 6 && !ended; ++i) {
        Pass();
        // The phase is looked at after every pass, so that a touch that has ended is seen before
        // the table drops it.
        ended = GetTouchCount() == 1 && GetTouch(0, touch) && touch.m_Phase == TouchPhase::Ended;
    }
    EXPECT_TRUE(ended);
}

// Follows one key from the window to the scripts. The listener counts the edges and GetKeyHeld
// tells the state between them, so a key repeated as pressed in each frame, or one stuck after its
// release, would show.
TEST_F(AppControllerTest, KeysOnTheWindowReachTheScriptsAsTheHeadlessRowsDo)
{
    LaunchAndStart();
    AddListener();
    Pass(2);
    // Escape as the window's event pump hands it over: the engine's code 27, the code a headless row's
    // "escape" plays.
    iOS::PlatformEvent key;
    key.type = iOS::EventType::KeyDown;
    key.keyCode = 27;
    iOS::InjectEvent(key);
    for (int i = 0; i < 6 && ShellListener::s_EscapePresses == 0; ++i)
        Pass();
    EXPECT_EQ(ShellListener::s_EscapePresses, 1);
    EXPECT_TRUE(GetInputManager().GetKeyHeld(27));
    Pass(3);
    EXPECT_EQ(ShellListener::s_EscapePresses, 1);  // held, not pressed again
    key.type = iOS::EventType::KeyUp;
    iOS::InjectEvent(key);
    for (int i = 0; i < 6 && ShellListener::s_EscapeReleases == 0; ++i)
        Pass();
    EXPECT_EQ(ShellListener::s_EscapeReleases, 1);
    EXPECT_FALSE(GetInputManager().GetKeyHeld(27));
}

// The interface as the engine asked for it: the root controller, what it allows, the orientation applied.
struct OrientationState {
    // One bit per interface orientation, 1 shifted by its number: orientation 3 gives 8, and 30
    // means all four.
    unsigned mask;
    int64_t orientation;
    int64_t statusBar;
    bool wide;  // the window is wider than high
};

OrientationState CurrentOrientation(VexilAppController& controller)
{
    return OrientationState{controller.RootViewController()->SupportedInterfaceOrientations(),
                            controller.InterfaceOrientation(), iOS::Application::Shared()->StatusBarOrientation(),
                            controller.Window()->Bounds().size.width > controller.Window()->Bounds().size.height};
}

// Repaint looks at the engine's orientation request before it runs the frame. The test calls it
// directly, so every effect checked, from the root controller to the size of the surface, has
// happened within that one call.
TEST_F(AppControllerTest, EngineOrientationRequestsChooseTheRootControllerBeforeEachFrame)
{
    LaunchAndStart();
    ScreenManagerIPhone* screen = GetScreenManagerIPhone();
    ASSERT_NE(screen, nullptr);
    // All four orientations are allowed first, so that the request for auto-rotation further down
    // has every one of them to choose from.
    for (SInt32 bit : {1, 2, 4, 8})
        screen->EnableOrientation(bit, true);

    struct Step {
        SInt32 request;
        unsigned mask;
        int64_t orientation;
        bool wide;
    };
    // Engine 3 is the platform's landscape right (mask 8), engine 4 its landscape left (mask 16).
    const Step kSteps[] = {{3, 8, 3, true}, {1, 2, 1, false}, {2, 4, 2, false}, {4, 16, 4, true}, {3, 8, 3, true}};
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.request);
        screen->RequestOrientation(step.request);
        m_Controller->Repaint();
        const OrientationState state = CurrentOrientation(*m_Controller);
        EXPECT_EQ(state.mask, step.mask);
        EXPECT_EQ(state.orientation, step.orientation);
        EXPECT_EQ(state.statusBar, step.orientation);
        EXPECT_EQ(state.wide, step.wide);
        // The view keeps the engine's number of the orientation, which is the number requested,
        // while the controller's mask is built from the platform's.
        EXPECT_EQ(m_Controller->GetVexilView()->ContentOrientation(), step.request);
        EXPECT_EQ(m_Controller->Window()->RootViewController(), m_Controller->RootViewController());
        // Depth 0 means that every animation transaction opened for the change has been closed
        // again.
        EXPECT_EQ(iOS::Transaction::Depth(), 0);
        // The surface follows the view's new pixel size.
        const VexilDisplaySurfaceBase* surface = m_Controller->MainDisplay()->Surface();
        EXPECT_EQ(surface->targetW > surface->targetH, step.wide);
    }

    // The orientation already applied while a fixed controller is root: nothing is touched.
    iOS::ViewController* fixed = m_Controller->RootViewController();
    // A value that differs from the applied orientation 3 serves as a marker. Had the repaint
    // applied the orientation again, the status bar would be back at 3.
    iOS::Application::Shared()->SetStatusBarOrientation(2);
    m_Controller->Repaint();
    EXPECT_EQ(m_Controller->RootViewController(), fixed);
    EXPECT_EQ(iOS::Application::Shared()->StatusBarOrientation(), 2);

    // Auto-rotation: the autorotating controller becomes root once and the device orientation is asked for;
    // later repaints leave it alone.
    iOS::Device::Current().SetOrientation(4);
    screen->RequestOrientation(5);
    m_Controller->Repaint();
    iOS::ViewController* autorotating = m_Controller->RootViewController();
    EXPECT_EQ(autorotating->SupportedInterfaceOrientations(), 30u);
    EXPECT_EQ(m_Controller->InterfaceOrientation(), 4);
    iOS::Device::Current().SetOrientation(1);
    m_Controller->Repaint();
    m_Controller->Repaint();
    EXPECT_EQ(m_Controller->RootViewController(), autorotating);
    EXPECT_EQ(m_Controller->InterfaceOrientation(), 4);

    // Back to a fixed orientation equal to the current one: the fixed controller replaces the autorotating one.
    screen->RequestOrientation(4);
    m_Controller->Repaint();
    EXPECT_NE(m_Controller->RootViewController(), autorotating);
    EXPECT_EQ(m_Controller->RootViewController()->SupportedInterfaceOrientations(), 16u);

    // Values the engine never means are portrait.
    m_Controller->OrientVexil(7);
    EXPECT_EQ(m_Controller->InterfaceOrientation(), 1);
    EXPECT_EQ(m_Controller->RootViewController()->SupportedInterfaceOrientations(), 2u);
    EXPECT_TRUE(s_Assertions.empty());
}

// Compares iOS 8 with the platform's own rotation to an older system without it. The version flag
// and the player setting change together, so a difference between the rounds comes from the pair
// of them.
TEST_F(AppControllerTest, DeviceRotationReachesTheControllerWithNotificationsOnlyBeforeIOS8)
{
    static bool s_UseOSAutorotation;
    for (bool iOS8 : {true, false}) {
        SCOPED_TRACE(iOS8);
        s_UseOSAutorotation = iOS8;
        WriteMainDataWithSettings([](PlayerSettings& settings) {
            settings.defaultScreenOrientation = 4;  // auto rotation
            settings.allowedAutorotateToPortrait = true;
            settings.allowedAutorotateToPortraitUpsideDown = true;
            settings.allowedAutorotateToLandscapeRight = true;
            settings.allowedAutorotateToLandscapeLeft = true;
            settings.useOSAutorotation = s_UseOSAutorotation;
        });
        isIOS8OrLater = iOS8;
        LaunchAndStart();
        ASSERT_EQ(m_Controller->RootViewController()->SupportedInterfaceOrientations(), 30u);
        std::vector<std::string> heard;
        std::vector<bool> animations;
        // The observers are added after the start, so orientation changes made while starting are
        // not in the list.
        for (const char* name : {"kVexilInterfaceWillChangeOrientation", "kVexilInterfaceDidChangeOrientation"})
            iOS::NotificationCenter::Default().AddObserver(&heard, name,
                                                           [&heard, &animations](const iOS::Notification& n) {
                                                               heard.push_back(n.name);
                                                               // Taken at the moment of each notification, to show
                                                               // that animations are off both before and after the
                                                               // turn. The check after the rotation shows that they
                                                               // are switched on again.
                                                               animations.push_back(iOS::View::AreAnimationsEnabled());
                                                           });
        const int framesBefore = s_EngineFrames;
        // The rotation is delivered within this call and no pass is run, so the frames counted
        // next come from the rotation and not from the display link.
        ASSERT_TRUE(iOS::RotateDevice(1));
        EXPECT_EQ(m_Controller->InterfaceOrientation(), 1);
        EXPECT_EQ(m_Controller->GetVexilView()->ContentOrientation(), 1);
        EXPECT_LT(m_Controller->Window()->Bounds().size.width, m_Controller->Window()->Bounds().size.height);
        // The new size rebuilt the surface with a frame that is not presented, then one more that is.
        EXPECT_EQ(s_EngineFrames - framesBefore, 2);
        if (iOS8) {
            EXPECT_TRUE(heard.empty());
        } else {
            EXPECT_EQ(heard, (std::vector<std::string>{"kVexilInterfaceWillChangeOrientation",
                                                       "kVexilInterfaceDidChangeOrientation"}));
            // Without the platform's rotation, views don't animate until the rotation is over.
            EXPECT_EQ(animations, (std::vector<bool>{false, false}));
        }
        EXPECT_TRUE(iOS::View::AreAnimationsEnabled());
        TearDown();
        SetUp();
    }
}

// Counts what a render plug-in hears, and asks for a smaller surface than the screen's.
class CountingRenderDelegate : public RenderPluginDelegate {
public:
    void MainDisplayInited(VexilDisplaySurfaceBase* surface) override { inited.push_back(surface); }
    void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override
    {
        ++before;
        // The parameters are passed in to be changed: what stands here after the call is the size
        // the surface is built with.
        if (halve) {
            params->renderW /= 2;
            params->renderH /= 2;
        }
    }
    void OnAfterMainDisplaySurfaceRecreate() override { ++after; }
    void OnFrameResolved() override { ++resolved; }
    std::vector<VexilDisplaySurfaceBase*> inited;
    int before = 0;
    int after = 0;
    int resolved = 0;
    bool halve = false;
};

class PluginController : public VexilAppController {
public:
    // Runs when graphics are ready and before the delegate is told of anything, so attaching here
    // is early enough to hear of the main display.
    void ShouldAttachRenderDelegate() override { SetRenderDelegate(delegate); }
    // Shared with the test, which reads the counts after the controller has been moved into the
    // fixture as a plain VexilAppController.
    std::shared_ptr<CountingRenderDelegate> delegate = std::make_shared<CountingRenderDelegate>();
};

// The delegate's counter shows each rebuild. The test goes through a halved first surface, an
// unchanged repaint, a return to full size and a new resolution, and expects one rebuild for each
// real change.
TEST_F(AppControllerTest, TheMainSurfaceIsRebuiltOnlyWhenSizeOrSettingsChange)
{
    // The helper Launch makes a plain controller, so this test does the same steps itself with the
    // subclass, writing the main data first.
    WriteMainData(MainDataContents{});
    iOS::ApplicationConfig config;
    config.display = iOS::DisplayMode::Headless;
    auto controller = std::make_unique<PluginController>();
    std::shared_ptr<CountingRenderDelegate> delegate = controller->delegate;
    // Set before the launch, so that the first surface is already built halved: 1136 / 2 = 568 by
    // 640 / 2 = 320.
    delegate->halve = true;
    m_Controller = std::move(controller);
    m_Controller->Init();
    ASSERT_TRUE(iOS::Application::Launch(*m_Controller, config));
    m_Running = true;
    Pass();
    ASSERT_TRUE(appReady);
    // Attached when graphics came up, before the first surface was built, and told of the main display.
    ASSERT_EQ(delegate->inited.size(), 1u);
    EXPECT_EQ(delegate->inited[0], m_Controller->MainDisplay()->Surface());
    EXPECT_GE(delegate->before, 1);
    EXPECT_EQ(delegate->before, delegate->after);
    // The plug-in's change of the parameters took effect.
    EXPECT_EQ(m_Controller->MainDisplay()->Surface()->targetW, 568u);
    EXPECT_EQ(m_Controller->MainDisplay()->Surface()->targetH, 320u);

    // Nothing changed: repaints and a layout of the same bounds rebuild nothing.
    delegate->halve = false;
    const int rebuilt = delegate->before;
    const int resolved = delegate->resolved;
    Pass(6);
    EXPECT_GT(delegate->resolved, resolved) << "every presented frame is resolved for the plug-in first";
    m_Controller->GetVexilView()->LayoutSubviews();
    m_Controller->Repaint();
    EXPECT_EQ(delegate->before, rebuilt + 1);  // the halved size no longer matches the request: once
    m_Controller->Repaint();
    Pass(4);
    EXPECT_EQ(delegate->before, rebuilt + 1);
    EXPECT_EQ(m_Controller->MainDisplay()->Surface()->targetW, 1136u);

    // A script asks for another resolution: the next repaint rebuilds the surface, once.
    GetScreenManagerIPhone()->RequestResolution(800, 450, 1, -1);
    Pass(4);
    // The earlier rebuild and one for the new resolution. Four passes may run more than one frame,
    // so a request that was not cleared after use would give a higher count.
    EXPECT_EQ(delegate->before, rebuilt + 2);
    EXPECT_EQ(m_Controller->MainDisplay()->Surface()->targetW, 800u);
}

// Scripts see the main screen through Display.main: rendering and system sizes alike are those of the surface
// the shell made for it, and a rendering resolution it asks for is what the next frames build. The default
// display, which names no screen, is the main screen too.
TEST_F(AppControllerTest, DisplayMainReportsTheMainScreensSurfaceToScripts)
{
    LaunchAndStart();
    VexilEngine::Display* main = VexilEngine::Display::get_main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->nativeDisplay, iOS::Screen::Main());
    // Creating the object and running its constructor are separate steps, so Ctor has to be called
    // before the display is queried.
    auto* defaultDisplay = static_cast<VexilEngine::Display*>(Transil::NewObject(VexilEngine::Display::StaticClass()));
    defaultDisplay->Ctor();
    for (VexilEngine::Display* display : {main, defaultDisplay}) {
        SCOPED_TRACE(display == main ? "main" : "default");
        EXPECT_EQ(display->get_renderingWidth(), 1136);
        EXPECT_EQ(display->get_renderingHeight(), 640);
        EXPECT_EQ(display->get_systemWidth(), 1136);
        EXPECT_EQ(display->get_systemHeight(), 640);
    }

    // Afterwards the surface is 800 by 450 while the queries still answer 1136: the target size
    // and the reported size are kept apart.
    main->SetRenderingResolution(800, 450);
    Pass(4);
    EXPECT_EQ(m_Controller->MainDisplay()->Surface()->targetW, 800u);
    EXPECT_EQ(m_Controller->MainDisplay()->Surface()->targetH, 450u);
    // The sizes stay the system's: both queries answer the screen's surface.
    EXPECT_EQ(main->get_renderingWidth(), 1136);
    EXPECT_TRUE(s_Assertions.empty()) << s_Assertions.front();
}

// No pass is run, so the start is still waiting and renderingReady is false. Both ways to a
// rebuild, the layout after a new size and the direct call, must then leave the main display
// without a surface.
TEST_F(AppControllerTest, BeforeGraphicsTheSurfaceIsNotBuilt)
{
    Launch();
    VexilView* view = m_Controller->GetVexilView();
    view->SetFrame(iOS::MakeRect(0, 0, 300, 200));
    view->LayoutSubviews();  // a new size: the surface is due for rebuilding
    view->RecreateGLESSurface();
    EXPECT_EQ(m_Controller->MainDisplay()->Surface(), nullptr);
    EXPECT_FALSE(renderingReady);
}

// Records the view controllers' and the application's notifications it subscribed to.
struct RecordingListener : ViewControllerListener, LifeCycleListener {
    void ViewDidAppear(const void*) override { heard.push_back("view did appear"); }
    void InterfaceWillChangeOrientation(const void*) override { heard.push_back("will change orientation"); }
    void DidBecomeActive(const void*) override { heard.push_back("did become active"); }
    void WillResignActive(const void*) override { heard.push_back("will resign active"); }
    std::vector<std::string> heard;
};

TEST_F(AppControllerTest, ListenersHearWhatTheySubscribedTo)
{
    LaunchAndStart();
    // Subscribed after the start, so the first activation is not among the events heard.
    RecordingListener listener;
    AddViewControllerListener(&listener);
    AddLifeCycleListener(&listener);
    PostViewControllerNotification("kVexilViewDidAppear");
    PostViewControllerNotification("kVexilInterfaceWillChangeOrientation");
    Inject(iOS::EventType::FocusLost);
    Inject(iOS::EventType::FocusGained);
    Pass();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"view did appear", "will change orientation",
                                                        "will resign active", "did become active"}));
    listener.heard.clear();
    RemoveViewControllerListener(&listener);
    RemoveViewControllerListener(&listener);  // not added any more: harmless
    PostViewControllerNotification("kVexilViewDidAppear");
    EXPECT_TRUE(listener.heard.empty());
    iOS::NotificationCenter::Default().RemoveObserver(&listener);
}

// Without a key for it the status bar is hidden, as the first and last rows show. The value may be
// a JSON boolean or a text such as "YES", and both black styles come out as 1.
TEST_F(AppControllerTest, TheStatusBarFollowsTheInfoDictionary)
{
    struct Case {
        const char* info;
        bool hidden;
        int style;
    };
    const Case kCases[] = {
        {"{}", true, 0},
        {R"({"UIStatusBarHidden": false, "UIStatusBarStyle": "UIStatusBarStyleBlackTranslucent"})", false, 1},
        {R"({"UIStatusBarHidden": "YES", "UIStatusBarStyle": "UIStatusBarStyleBlackOpaque"})", true, 1},
        {R"({"UIStatusBarStyle": "UIStatusBarStyleLightContent"})", true, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.info);
        // The stream is a temporary, destroyed at the end of this statement. The file is therefore
        // written out and closed before the bundle is pointed at it.
        std::ofstream(m_Bundle + "/Info.json") << c.info;
        iOS::Bundle::Main().SetBundlePath(m_Bundle);
        // The settings are reset in every round, so that the controller answers from this row's
        // dictionary and not from values kept from the row before.
        ResetStatusBarSettings();
        VexilPortraitOnlyViewController controller;
        EXPECT_EQ(controller.PrefersStatusBarHidden(), c.hidden);
        EXPECT_EQ(controller.PreferredStatusBarStyle(), c.style);
        EXPECT_TRUE(controller.ShouldAutorotate());
    }
}

}  // namespace
}  // namespace PlayerStartupTest
