/*
 * Plays the shell's part against the real engine: builds bundle data, calls the entry points in
 * the shell's order and checks what comes out. Hooks and a listening script append to one event
 * list, so order and number of calls are checked together, and an exit hook turns the end of the
 * process into a record. Time comes from a virtual clock that moves only in Tick. Tests that take
 * the process-level state down run in a child process, since later tests in the same process would
 * miss it.
 */
#include "Runtime/Foundation/PreferenceHooks.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Platform/iOS/EntryPoints.h"

#include "Platform/iOS/Application.h"
#include "Platform/iOS/UserDefaults.h"
#include "Runtime/Foundation/Preferences.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/RuntimeApi.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformMotionHooks.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Platform/iOS/PlayerPrefs.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Platform/iOS/VexilMovieInterface.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "Runtime/Player/PlayerRegistration.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TestSupport/PlayerStartupTestSupport.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/Persistence/PersistenceRegistration.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilEngineRegistration.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace PlayerStartupTest {

// Everything that reaches the test from the entry points, in order.
std::vector<std::string> s_Events;
// A named function because two places install it: the fixture's set-up and InitEngineForGraphics,
// which installs a second table.
void RecordFrameStatsBegin() { s_Events.push_back("frame stats begin"); }

// A script behaviour that records the life-cycle messages and can ask to quit in a chosen Update.
struct EntryPointListener : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(EntryPointListener);
    void OnApplicationPause(bool paused) { s_Events.push_back(paused ? "pause true" : "pause false"); }
    void OnApplicationFocus(bool focused) { s_Events.push_back(focused ? "focus true" : "focus false"); }
    void OnApplicationQuit() { s_Events.push_back("quit message"); }
    void Update()
    {
        // Counted before the comparison, so a value of 3 means the third Update. The count is at
        // least 1 by then, which makes 0 stand for never quitting.
        ++s_Updates;
        if (s_Updates == s_QuitInUpdate)
            GetInputManager().RequestQuit();
    }
    // Kept apart from the Update count so that an exit record can show whether the frame of the
    // quit got past its Updates.
    void LateUpdate() { ++s_LateUpdates; }
    // Static because the tests never hold the listener's instance; SetUp clears all three, as they
    // outlast a test.
    static int s_Updates;
    static int s_LateUpdates;
    static int s_QuitInUpdate;
};
int EntryPointListener::s_Updates = 0;
int EntryPointListener::s_LateUpdates = 0;
int EntryPointListener::s_QuitInUpdate = 0;
TRANSIL_DEFINE_CLASS(EntryPointListener, "Game", "EntryPointListener", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnApplicationPause);
    TRANSIL_METHOD(OnApplicationFocus);
    TRANSIL_METHOD(OnApplicationQuit);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LateUpdate);
}

namespace {

// The exit statuses the entry points asked for, with the script calls seen by then.
struct ExitRecord {
    int status;
    // The two counts as they were at the moment of the exit. Equal numbers mean the last frame was
    // completed; 3 and 2 would mean it was cut off after Update.
    int updates;
    int lateUpdates;
};
std::vector<ExitRecord> s_Exits;
// Unlike a real exit this returns, so the entry point that called it carries on to its own return.
// That is how the tests can see whether a failed stage stops there.
void RecordExit(int status)
{
    s_Exits.push_back({status, EntryPointListener::s_Updates, EntryPointListener::s_LateUpdates});
}

// A clock of whole nanoseconds that moves 1/60 s per frame.
UInt64 s_Ticks = 0;
// Does not advance by itself: reading the clock twice within a frame gives the same time.
UInt64 VirtualTicks() { return s_Ticks; }

const char kPreferencesBundle[] = "com.vexil.entrypointtests";

// Counts how often the shell was asked to turn to the device's orientation.
int s_RotationChecks = 0;

// The screen manager's allowed orientations (bit 1 portrait, 2 upside down, 4 landscape left, 8 landscape
// right) and its requested orientation.
std::string OrientationState()
{
    // Both fields go into one text, so a failed comparison prints the full state, and a missing
    // manager is reported instead of dereferenced.
    ScreenManagerIPhone* screen = GetScreenManagerIPhone();
    if (screen == nullptr)
        return "no screen manager";
    return "enabled " + std::to_string(screen->GetEnabledOrientations()) + " requested " +
           std::to_string(screen->GetRequestedOrientationField());
}

class EntryPointTest : public PlayerEngineTest {
protected:
    void SetUp() override
    {
        PlayerEngineTest::SetUp();
        // The records and counters are globals, so without these resets a test would see what the
        // one before it left behind.
        s_Events.clear();
        s_Exits.clear();
        EntryPointListener::s_Updates = 0;
        EntryPointListener::s_LateUpdates = 0;
        EntryPointListener::s_QuitInUpdate = 0;
        // Installed before any entry point runs; otherwise a failing stage would end the whole
        // test program.
        iOS::SetExitHook(RecordExit);
        // Puts the preferences file below the test's own folder, where a test can look for it and
        // the user's real settings stay untouched.
        iOS::UserDefaults::ConfigureStandard(kPreferencesBundle, m_Root);
        s_Ticks = 0;
        // The ratio 1 to 1 makes one tick one nanosecond.
        PlatformClock::SetTickSource(VirtualTicks, 1, 1);
        VexilRegisterMovieInterface(VexilMovieInterface{nullptr, nullptr});

        s_RotationChecks = 0;
        // These hooks only note that they were called, in the shared list, so their order relative
        // to the script messages is kept.
        SetPlatformRenderingHooks({
            .callbackGfxInited = [] { s_Events.push_back("gfx inited"); },
            .callbackFramerateChange = [](SInt32 rate) { s_Events.push_back("frame rate " + std::to_string(rate)); },
        });
        SetPlatformMotionHooks({
            .startMotionSensors = [] { s_Events.push_back("motion start"); },
            .sampleMotion = [] { s_Events.push_back("motion sample"); },
        });
        SetPlatformOrientationHooks({.attemptRotationToDeviceOrientation = [] { ++s_RotationChecks; }});
        SetPlayerGfxDeviceHooks({.beginFrameStats = &RecordFrameStatsBegin});
    }

    void TearDown() override
    {
        // The base goes first, so whatever it takes down still meets this test's hooks and its
        // exit recorder. Only then are the process-wide tables, the preferences and the clock
        // handed back.
        PlayerEngineTest::TearDown();
        ResetPlayerHooks();
        ResetPlatformLayerHooks();
        iOS::SetExitHook(nullptr);
        ResetPreferenceHooks();
        iOS::UserDefaults::ConfigureStandard("com.vexil.player");
        PlatformClock::SetTickSource(nullptr, 1, 1);
        VexilRegisterMovieInterface(VexilMovieInterface{nullptr, nullptr});
    }

    // The shell's first stage: the engine from the bundle. False (with the status) when it ended the process.
    ::testing::AssertionResult InitEngineLikeTheShell()
    {
        VexilInitEngineFromBundle(m_Bundle.c_str());
        // Set before the outcome is checked: when the engine fails to start, the platform layer
        // and the script runtime may already be up.
        m_Running = true;
        if (!s_Exits.empty())
            return ::testing::AssertionFailure() << "init ended the process with " << s_Exits[0].status;
        return ::testing::AssertionSuccess();
    }

    // Empty main data, the device hooks given (frame stats still recorded) and the engine's first stage, with
    // its events forgotten: what a graphics stage test starts from.
    void InitEngineForGraphics(PlayerGfxDeviceHooks hooks)
    {
        // The data has to exist before the first stage, which reads it.
        WriteMainData(MainDataContents{});
        // The recorder is put into the given table too, so frame statistics are noted whichever
        // hooks a test chooses.
        hooks.beginFrameStats = &RecordFrameStatsBegin;
        SetPlayerGfxDeviceHooks(hooks);
        // A failed assertion here returns from this helper only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(InitEngineLikeTheShell());
        s_Events.clear();
    }

    // The shell's start: the engine from the bundle, then at the first activation graphics, the first level
    // and the focus. False (with the reason) when a stage ended the process.
    ::testing::AssertionResult StartLikeTheShell(bool firstLevel = true)
    {
        ::testing::AssertionResult engine = InitEngineLikeTheShell();
        if (!engine)
            return engine;
        VexilStartGraphics();
        // Stops before the level load: an engine without working graphics must not be taken
        // further.
        if (!s_Exits.empty())
            return ::testing::AssertionFailure() << "graphics ended the process with " << s_Exits[0].status;
        if (firstLevel)
            VexilLoadFirstLevel();
        return ::testing::AssertionSuccess();
    }

    // A listener on a new active game object of the running level.
    void AddListener()
    {
        // Needs a running engine. The listener is attached as a script component whose class
        // record selects the script; if that fails, the error text becomes part of the assertion's
        // message.
        Vexil::GameObject& gameObject = CreateGameObject("Listener", true, 0, "Transform", nullptr);
        std::string error;
        ASSERT_NE(AddComponent(gameObject, ::TransilBehaviour::GetClassIDStatic(),
                               Transil::ClassOf<EntryPointListener>(), &error),
                  nullptr)
            << error;
    }

    // One display-link tick's engine work.
    static void Tick()
    {
        // Integer division gives 16,666,666 ns, so twelve ticks come to 199,999,992 ns, slightly
        // less than 0.2 s. The clock moves before the engine's work, so the frame sees the new
        // time.
        s_Ticks += 1000000000ull / 60;
        // Input goes first, so the frame's scripts work with what this tick sampled.
        VexilUpdateInput();
        VexilRunFrame();
    }

    // The shell's resign-active and become-active steps.
    static void ResignActive()
    {
        VexilFinishMovie();
        VexilSetApplicationFocus(false);
        // The unsigned comparison admits exactly 0 and 1: a behaviour of -1 turns into 4294967295
        // and does not pause.
        if (UInt32(VexilGetAppInBackgroundBehavior()) <= 1) {
            // The frame sits between message and pause on purpose: scripts get one more Update
            // after they hear of the pause, and only then does the player stop.
            VexilSendPauseMessage();
            VexilRunFrame();
            VexilSetPaused(true);
        }
    }
    static void BecomeActive()
    {
        // Just a player that was really paused is resumed and told so. The pause is lifted before
        // the message goes out, and the focus message follows last.
        if (VexilIsPlayerPaused()) {
            VexilSetPaused(false);
            VexilSendResumeMessage();
        }
        VexilSetApplicationFocus(true);
    }

    // Focus messages go to content built after 2.6.1f3 only; the fixture's data is older.
    static void MakeBuildNew() { GetBuildSettingsPtr()->versionNumber = SInt32(VersionStringToNumber("5.0.2p2")); }

    // Ends the death-test child: status 0 when nothing failed in it.
    [[noreturn]] void EndChild()
    {
        // The overload with an error code does not throw, and a folder that cannot be removed does
        // not change the verdict.
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
        const bool passed = !::testing::Test::HasFailure();
        // The parent process cannot see the child's assertion failures. It judges by this text and
        // the exit status, so both have to carry the result.
        fprintf(stderr, passed ? "child passed\n" : "child failed\n");
        fflush(stderr);
        // Ends at once, without destructors or exit handlers, which would meet an engine already
        // taken down. The folder removal and the flush therefore have to happen by hand above.
        std::_Exit(passed ? 0 : 1);
    }
};

TEST_F(EntryPointTest, AMissingMainDataEndsTheProcessWithStatusOneAndTheEngineLine)
{
    // No main data is written in this test, so the engine stage fails. The capture starts before
    // the call because both expected lines are printed during it.
    LogCapture capture;
    VexilInitEngineFromBundle(m_Bundle.c_str());
    m_Running = true;
    // The exact text also fixes the order: the engine's own reason first, then the entry point's
    // line.
    EXPECT_EQ(capture.Stop(), "No mainData file was found, quitting player!\n   engine intialization failed\n");
    ASSERT_EQ(s_Exits.size(), 1u);
    EXPECT_EQ(s_Exits[0].status, 1);
    // Nothing after the failed stage ran.
    EXPECT_TRUE(s_Events.empty());
    EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
}

TEST_F(EntryPointTest, NoGraphicsDeviceEndsTheProcessBeforeTheShellHearsOfGraphics)
{
    ASSERT_NO_FATAL_FAILURE(InitEngineForGraphics({.initializeGfxDevice = [] { return false; }}));
    // Remembered so that the comparison at the end can show that touch input was never
    // initialised.
    const UInt32 inputFrame = GetInputFrame();

    LogCapture capture;
    VexilStartGraphics();
    EXPECT_EQ(capture.Stop(), "   gfx device intialization failed\n");
    ASSERT_EQ(s_Exits.size(), 1u);
    EXPECT_EQ(s_Exits[0].status, 1);
    EXPECT_TRUE(s_Events.empty());
    EXPECT_EQ(GetInputFrame(), inputFrame);
}

TEST_F(EntryPointTest, FailedEngineGraphicsEndTheProcessAfterTheStagesOwnLine)
{
    // The device itself comes up here; the capability text makes the following engine stage refuse
    // it.
    ASSERT_NO_FATAL_FAILURE(InitEngineForGraphics({.gpuCapabilityErrorText = [] { return "no shader model"; }}));
    const UInt32 inputFrame = GetInputFrame();

    LogCapture capture;
    VexilStartGraphics();
    const std::string log = capture.Stop();
    const std::string kTail =
        "PlayerInitEngineGraphics: GPU not supported; no shader model\n   gfx intialization failed\n";
    // Only the end of the log is compared, as other lines may come before it. The size check keeps
    // the unsigned subtraction below from wrapping around on a short log.
    ASSERT_GE(log.size(), kTail.size()) << log;
    EXPECT_EQ(log.substr(log.size() - kTail.size()), kTail);
    ASSERT_EQ(s_Exits.size(), 1u);
    EXPECT_EQ(s_Exits[0].status, 1);
    // The shell heard of the device; neither the sensors nor touch input started.
    EXPECT_EQ(s_Events, std::vector<std::string>{"gfx inited"});
    EXPECT_EQ(GetInputFrame(), inputFrame);
}

TEST_F(EntryPointTest, StartsInTwoStagesLoadsTheFirstLevelAndRunsFrames)
{
    MainDataContents contents;
    contents.scene = {{"Root", -1}, {"Child", 0}};
    contents.levels = {"Assets/Main.scene"};
    WriteMainData(contents);

    ASSERT_TRUE(InitEngineLikeTheShell());
    const std::string managed = m_Bundle + "/Data/Managed";
    // Both script directories are the managed folder inside the bundle's data.
    EXPECT_EQ(std::string(RuntimeApi::GetDirectoryPath1()), managed);
    EXPECT_EQ(std::string(RuntimeApi::GetDirectoryPath2()), managed);
    EXPECT_TRUE(GetManagerContext().HasManager(ManagerContext::kPlayerSettings));
    // The first stage brings the player settings but no time manager yet; that one appears with
    // engine graphics, as checked after the second stage.
    EXPECT_FALSE(GetManagerContext().HasManager(ManagerContext::kTimeManager));
    // The default settings: every auto-rotation allowed, auto rotation requested; the shell re-checked the
    // device orientation as each one was allowed.
    EXPECT_TRUE(s_Events.empty());
    // 15 is 1 + 2 + 4 + 8, all four orientations allowed, and 5 is the requested value for auto
    // rotation.
    EXPECT_EQ(OrientationState(), "enabled 15 requested 5");
    EXPECT_EQ(s_RotationChecks, 4);
    s_Events.clear();

    VexilStartGraphics();
    ASSERT_TRUE(s_Exits.empty());
    // The order shows that the shell hears of the device before the sensors start.
    EXPECT_EQ(s_Events, (std::vector<std::string>{"gfx inited", "motion start"}));
    EXPECT_TRUE(GetManagerContext().HasManager(ManagerContext::kTimeManager));
    // Initialising touch input opens frame 1, so the twelve ticks further down lead to 13.
    EXPECT_EQ(GetInputFrame(), 1u);
    s_Events.clear();

    VexilLoadFirstLevel();
    EXPECT_EQ(s_Events, std::vector<std::string>{"frame stats begin"});
    EXPECT_NE(FindGameObject("Root"), nullptr);
    EXPECT_NE(FindGameObject("Child"), nullptr);
    // The level's name is its path without folder and extension.
    EXPECT_EQ(GetLoadedLevelName(), "Main");
    s_Events.clear();

    constexpr int kFrames = 12;
    for (int i = 0; i < kFrames; ++i)
        Tick();
    ASSERT_NE(GetTimeManagerPtr(), nullptr);
    // Exactly the number of ticks: neither the graphics start nor the level load counts as a
    // frame.
    EXPECT_EQ(GetTimeManagerPtr()->GetFrameCount(), kFrames);
    EXPECT_GT(GetTimeManagerPtr()->GetCurTime(), 0.0);
    EXPECT_EQ(GetInputFrame(), 1u + kFrames);
    // One motion sample for each tick and nothing else: no frame rate report, pause message or
    // second frame statistics start.
    EXPECT_EQ(s_Events, std::vector<std::string>(kFrames, "motion sample"));
    EXPECT_TRUE(s_Exits.empty());

    // A script's new target frame rate reaches the shell as set.
    s_Events.clear();
    SetTargetFrameRate(45);
    EXPECT_EQ(s_Events, std::vector<std::string>{"frame rate 45"});
}

// Carries the case's value into the settings lambda, which captures nothing.
SInt32 s_DefaultScreenOrientation = 0;
TEST_F(EntryPointTest, TheStartOrientationAndTheAutoRotationsComeFromThePlayerSettings)
{
    struct Case {
        SInt32 defaultScreenOrientation;
        const char* state;
    };
    // Portrait, portrait upside down, landscape right, landscape left, auto rotation; the settings' landscape
    // right is the screen manager's landscape right (4), listed before landscape left (3). Upside down and
    // landscape left stay allowed: bits 2 and 4.
    const Case kCases[] = {
        {0, "enabled 6 requested 1"}, {1, "enabled 6 requested 2"}, {2, "enabled 6 requested 4"},
        {3, "enabled 6 requested 3"}, {4, "enabled 6 requested 5"}, {7, "enabled 6 requested 0"},
    };
    // Settings 0 to 4 end up as requests 1, 2, 4, 3 and 5, and the unknown 7 as request 0 without
    // stopping the start. Enabled stays 6 throughout, because 1 and 8 are taken from 15 by the two
    // settings switched off.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.defaultScreenOrientation);
        s_DefaultScreenOrientation = c.defaultScreenOrientation;
        // Written anew for each case, because the settings reach the engine through the main data
        // it loads at its start.
        WriteMainDataWithSettings([](PlayerSettings& settings) {
            settings.defaultScreenOrientation = s_DefaultScreenOrientation;
            settings.allowedAutorotateToPortrait = false;
            settings.allowedAutorotateToLandscapeRight = false;
        });
        s_Events.clear();
        ASSERT_TRUE(InitEngineLikeTheShell());
        EXPECT_EQ(OrientationState(), c.state);
        // The engine has to go down completely, or the next round would start on top of a running
        // one; the missing screen manager confirms that it did.
        StopEngine();
        EXPECT_EQ(GetScreenManagerPtr(), nullptr);
    }
}

TEST_F(EntryPointTest, PauseAndResumeMessagesGoOnceToEachActiveScript)
{
    WriteMainData(MainDataContents{});
    ASSERT_TRUE(StartLikeTheShell());
    AddListener();
    // Without the newer build number the two focus messages would not be sent and the list below
    // would come out short.
    MakeBuildNew();
    s_Events.clear();

    VexilSendPauseMessage();
    VexilSendResumeMessage();
    VexilSetApplicationFocus(false);
    VexilSetApplicationFocus(true);
    // One listener and four calls give exactly four entries, so a message delivered twice would
    // fail here.
    EXPECT_EQ(s_Events, (std::vector<std::string>{"pause true", "pause false", "focus false", "focus true"}));
}

TEST_F(EntryPointTest, SetPausedWritesThePreferencesEveryTimeAndPausesOnce)
{
    WriteMainData(MainDataContents{});
    ASSERT_TRUE(StartLikeTheShell());
    static int s_Syncs = 0;
    // Cleared separately, because a static's initialiser runs only once even if the test is
    // repeated in the same process.
    s_Syncs = 0;
    // Starts from a copy of the installed table, so the engine keeps its other platform hooks and
    // only the preference writer is replaced.
    PlayerPlatformHooks platform = GetPlayerPlatformHooks();
    platform.syncPreferences = [] { ++s_Syncs; };
    ResetSeamTable<PlayerPlatformHooks>();  // reinstalled whole, this file its owner
    SetPlayerPlatformHooks(platform);

    VexilSetPaused(false);
    EXPECT_FALSE(VexilIsPlayerPaused());
    // The player was not paused, so nothing was resumed, yet the preferences were written.
    EXPECT_EQ(s_Syncs, 1);
    VexilSetPaused(true);
    VexilSetPaused(true);
    EXPECT_TRUE(VexilIsPlayerPaused());
    EXPECT_EQ(GetPlayerPauseState(), 2);
    // One write from the resume above and two from the pauses, although the second pause changed
    // nothing.
    EXPECT_EQ(s_Syncs, 3);

    // Paused: the input step samples nothing and keeps the input frame.
    const UInt32 frame = GetInputFrame();
    s_Events.clear();
    VexilUpdateInput();
    EXPECT_EQ(GetInputFrame(), frame);
    EXPECT_TRUE(s_Events.empty());

    VexilSetPaused(false);
    EXPECT_FALSE(VexilIsPlayerPaused());
    EXPECT_EQ(s_Syncs, 4);
}

TEST_F(EntryPointTest, PausingWritesThePreferencesToTheUserDefaults)
{
    WriteMainData(MainDataContents{});
    ASSERT_TRUE(StartLikeTheShell());
    const std::string file = m_Root + "/" + kPreferencesBundle + "/preferences.json";
    ASSERT_TRUE(PlayerPrefs::SetInt("best@score", 120));
    // Setting a value changes only the store in memory. With the file absent here, the one found
    // below must come from the pause.
    EXPECT_FALSE(std::filesystem::exists(file));
    VexilSetPaused(true);
    ASSERT_TRUE(std::filesystem::exists(file));
    // A new store on the same file sees the value.
    iOS::UserDefaults::ConfigureStandard(kPreferencesBundle, m_Root);
    // The fallback is 0, so 120 can only have been read from the file.
    EXPECT_EQ(PlayerPrefs::GetInt("best@score", 0), 120);
    VexilSetPaused(false);
}

TEST_F(EntryPointTest, ResigningPausesOnlyWithBackgroundBehaviourZeroOrOne)
{
    WriteMainData(MainDataContents{});
    ASSERT_TRUE(StartLikeTheShell());
    AddListener();
    MakeBuildNew();
    static int s_Finished = 0;
    s_Finished = 0;
    // The interface has no play function, as only finishing is counted here.
    VexilRegisterMovieInterface(VexilMovieInterface{nullptr, [] { ++s_Finished; }});

    struct Case {
        SInt32 behaviour;
        bool pauses;
    };
    const Case kCases[] = {{0, true}, {1, true}, {2, false}, {-1, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.behaviour);
        // Changed on the running engine: the query reads the setting on each call, so the next
        // resign already follows it.
        GetPlayerSettings().iosAppInBackgroundBehavior = c.behaviour;
        Tick();
        s_Events.clear();
        // The counters run on through all the cases, so each case compares with the values it
        // started from.
        const int updates = EntryPointListener::s_Updates;
        const int finished = s_Finished;

        ResignActive();
        // The movie is finished in every case, also when the player keeps running.
        EXPECT_EQ(s_Finished, finished + 1);
        EXPECT_EQ(VexilIsPlayerPaused(), c.pauses);
        // The pausing resign runs one more frame, after the pause message.
        EXPECT_EQ(EntryPointListener::s_Updates, updates + (c.pauses ? 1 : 0));
        // Focus is lost before the pause is announced; on the way back the order is reversed and
        // the resume message comes before the focus.
        const std::vector<std::string> resigned =
            c.pauses ? std::vector<std::string>{"focus false", "pause true"} : std::vector<std::string>{"focus false"};
        EXPECT_EQ(s_Events, resigned);

        s_Events.clear();
        BecomeActive();
        const std::vector<std::string> activated =
            c.pauses ? std::vector<std::string>{"pause false", "focus true"} : std::vector<std::string>{"focus true"};
        EXPECT_EQ(s_Events, activated);
        EXPECT_FALSE(VexilIsPlayerPaused());
    }
    EXPECT_TRUE(s_Exits.empty());
}

TEST_F(EntryPointTest, FinishMovieWithoutARegisteredInterfaceDoesNothing)
{
    // SetUp has registered an interface with two null functions, so this call finds nothing to
    // run. No engine is needed for it either.
    VexilFinishMovie();
    static int s_Finished = 0;
    s_Finished = 0;
    VexilRegisterMovieInterface(VexilMovieInterface{nullptr, [] { ++s_Finished; }});
    VexilFinishMovie();
    EXPECT_EQ(s_Finished, 1);
    EXPECT_EQ(GetVexilMovieInterface().play, nullptr);
}

TEST_F(EntryPointTest, RenderingAPIsFollowTheTargetSetting)
{
    WriteMainData(MainDataContents{});
    ASSERT_TRUE(InitEngineLikeTheShell());
    struct Case {
        SInt32 target;
        bool allowed[3];  // APIs 2, 3, 4
    };
    const Case kCases[] = {
        {-1, {true, true, true}}, {3, {true, true, false}}, {2, {true, false, false}}, {4, {true, true, true}}};
    for (const Case& c : kCases) {
        // Set directly in the loaded settings, since the check reads them anew on each call. A
        // target of 3 allows 2 and 3 but not 4, and -1 allows all three.
        GetPlayerSettings().targetIOSGraphics = c.target;
        for (int api = 2; api <= 4; ++api)
            EXPECT_EQ(VexilIsRenderingAPIAllowed(api), c.allowed[api - 2]) << c.target << " " << api;
    }
}

// A quit ends the process: run in a child, with the exit hook recording instead.
TEST_F(EntryPointTest, AScriptQuitEndsTheProcessWithStatusZeroAfterItsFrame)
{
    // In this style the child runs the test program afresh up to this statement instead of
    // continuing in a forked copy, so it does not inherit threads in an unknown state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The loop ends at the recorded exit; its limit of six ticks makes a lost quit request fail
    // the size check instead of running forever. The quit path has already taken the engine down,
    // hence m_Running is cleared. A failed ASSERT would return from the block, which a death test
    // also reports as a failure.
    EXPECT_EXIT(
        {
            WriteMainData(MainDataContents{});
            EXPECT_TRUE(StartLikeTheShell());
            AddListener();
            EntryPointListener::s_QuitInUpdate = 3;
            for (int i = 0; i < 6 && s_Exits.empty(); ++i)
                Tick();
            m_Running = false;
            ASSERT_EQ(s_Exits.size(), 1u);
            EXPECT_EQ(s_Exits[0].status, 0);
            // The frame of the request ran to its end; the next never started.
            EXPECT_EQ(s_Exits[0].updates, 3);
            EXPECT_EQ(s_Exits[0].lateUpdates, 3);
            EXPECT_EQ(std::count(s_Events.begin(), s_Events.end(), "quit message"), 1);
            EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
            EXPECT_FALSE(IsEnginePreInitialized());
            EndChild();
        },
        ::testing::ExitedWithCode(0), "child passed");
}

// Shutdown takes the process-level state down too: run in a child.
TEST_F(EntryPointTest, ShutdownCleansUpWithoutEndingTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Here the test takes the engine down itself, so no exit may be recorded, while the scripts
    // still get their quit message once. Afterwards every manager slot has to be empty. The status
    // 0 awaited by the parent comes from EndChild, not from the shutdown.
    EXPECT_EXIT(
        {
            WriteMainData(MainDataContents{});
            EXPECT_TRUE(StartLikeTheShell());
            AddListener();
            for (int i = 0; i < 3; ++i)
                Tick();
            VexilShutdownEngine();
            m_Running = false;
            EXPECT_TRUE(s_Exits.empty());
            EXPECT_EQ(std::count(s_Events.begin(), s_Events.end(), "quit message"), 1);
            EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
            EXPECT_FALSE(IsEnginePreInitialized());
            for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
                EXPECT_FALSE(GetManagerContext().HasManager(slot)) << slot;
            EndChild();
        },
        ::testing::ExitedWithCode(0), "child passed");
}

}  // namespace
}  // namespace PlayerStartupTest
