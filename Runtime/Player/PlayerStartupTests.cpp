#include "Runtime/Player/PlayerStartup.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Player/TestSupport/PlayerStartupTestSupport.h"
#include "Runtime/Persistence/PersistentManager.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Platform/Transil/ClassRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace PlayerStartupTest {

// Clears the quit request while it handles OnApplicationQuit, as a game that asks "really quit?" would.
struct QuitRefuser : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(QuitRefuser);
    void OnApplicationQuit();
    static int s_Calls;
};
int QuitRefuser::s_Calls = 0;
void QuitRefuser::OnApplicationQuit()
{
    ++s_Calls;
    GetInputManager().ClearQuitRequest();
}
TRANSIL_DEFINE_CLASS(QuitRefuser, "Game", "QuitRefuser", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnApplicationQuit);
}

namespace {

using StartupTest = PlayerEngineTest;

TEST_F(StartupTest, MissingMainDataFailsBeforeThePersistentManagerExists)
{
    LogCapture capture;
    EXPECT_FALSE(StartEngine(false));
    const std::string log = capture.Stop();
    // The script runtime's start-up check may list internal calls this test program does not
    // register (the platform's); the player's own line comes last.
    const std::string line = "No mainData file was found, quitting player!\n";
    ASSERT_GE(log.size(), line.size()) << log;
    EXPECT_EQ(log.substr(log.size() - line.size()), line) << log;
    EXPECT_EQ(log.find("quitting"), log.size() - line.size() + line.find("quitting")) << log;
    EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
    EXPECT_FALSE(IsBatchDeleteRunning());
}

TEST_F(StartupTest, UnreadableMainDataFailsWithTheSettingsLine)
{
    // A good file cut short, and bytes that are no serialized file at all.
    WriteMainData(MainDataContents{});
    const std::vector<UInt8> good = ReadDataFile("mainData");
    ASSERT_GT(good.size(), 64u);
    std::vector<UInt8> newer = good;
    newer[11] = 99;  // the format version's low byte
    struct Case {
        std::vector<UInt8> bytes;
        const char* reason;
    };
    const Case kBadFiles[] = {
        {std::vector<UInt8>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)), "it is cut short"},
        {std::vector<UInt8>(good.begin(), good.begin() + 20), "it is cut short"},
        {std::vector<UInt8>{'n', 'o', 't', ' ', 'd', 'a', 't', 'a'}, "it is shorter than the 20-byte header"},
        {std::vector<UInt8>{}, "it is shorter than the 20-byte header"},
        {newer, "its format version 99 is not one this player reads"},
    };
    for (const Case& c : kBadFiles) {
        SCOPED_TRACE(c.reason);
        WriteRawDataFile("mainData", c.bytes);
        LogCapture capture;
        EXPECT_FALSE(StartEngine(true));
        const std::string log = capture.Stop();
        // The reader's own reason first, then the start-up's line.
        const size_t reason = log.find(std::string("The serialized file 'mainData' can not be read: ") + c.reason);
        const size_t line =
            log.find("PlayerInitEngineNoGraphics settings: Could..... not preload global game manager #0");
        EXPECT_NE(reason, std::string::npos) << log;
        EXPECT_NE(line, std::string::npos) << log;
        EXPECT_LT(reason, line) << log;
        // Nothing was loaded, so no quit message goes out and the clean-up cannot be refused.
        EXPECT_FALSE(GetManagerContext().HasManager(ManagerContext::kPlayerSettings));
        EXPECT_TRUE(PlayerCleanup(false));
        m_Running = false;
        EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
        EXPECT_FALSE(IsBatchDeleteRunning());
    }
}

// Player loops on a clock that moves 1/60 s per frame.
double s_VirtualClock = 0.0;
void RunFrames(int count)
{
    SetPlayerClockHooks({.getTimeSinceStartup = [] { return s_VirtualClock; }});
    for (int i = 0; i < count; ++i) {
        s_VirtualClock += 1.0 / 60.0;
        PlayerLoop(false, true, nullptr);
    }
    ResetPlayerHooks();
}

MainDataContents SmallScene()
{
    MainDataContents contents;
    contents.scene = {{"Root", -1}, {"Child", 0}};
    contents.levels = {"Assets/Main.scene"};
    return contents;
}

TEST_F(StartupTest, StartsRunsTheFirstLevelAndStartsAgainInTheSameProcess)
{
    WriteMainData(SmallScene());
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const bool graphics = run != 0;
        LogCapture capture;
        ASSERT_TRUE(StartEngine(graphics)) << capture.Stop();
        // The six preloaded managers, and with graphics every global one.
        const int kPreloaded[] = {ManagerContext::kPlayerSettings,  ManagerContext::kInputManager,
                                  ManagerContext::kBuildSettings,   ManagerContext::kGraphicsSettings,
                                  ManagerContext::kQualitySettings, ManagerContext::kRuntimeInitializeOnLoadManager};
        for (int slot : kPreloaded)
            EXPECT_TRUE(GetManagerContext().HasManager(slot)) << slot;
        EXPECT_EQ(GetManagerContext().HasManager(ManagerContext::kTimeManager), graphics);
        EXPECT_TRUE(IsBatchDeleteRunning());
        ASSERT_NE(GetFileSystem(), nullptr);
        EXPECT_EQ(GetFileSystem()->GetCurrentDirectory(), m_Data);
        if (graphics) {
            LoadFirstLevel();
            EXPECT_NE(FindGameObject("Root"), nullptr);
            EXPECT_NE(FindGameObject("Child"), nullptr);
            EXPECT_EQ(GetLoadedLevelName(), "Main");
            RunFrames(10);
            ASSERT_NE(GetTimeManagerPtr(), nullptr);
            EXPECT_EQ(GetTimeManagerPtr()->GetFrameCount(), 10);
            EXPECT_GT(GetTimeManagerPtr()->GetCurTime(), 0.0);
            EXPECT_NE(FindGameObject("Root"), nullptr);
        }
        const std::string log = capture.Stop();
        // Managers the data lacks are made from code; the settings the data holds are not.
        EXPECT_EQ(log.find("creating from code 129"), std::string::npos) << log;
        EXPECT_EQ(log.find("creating from code 5\n"), std::string::npos) << log;

        StopEngine();
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
            EXPECT_FALSE(GetManagerContext().HasManager(slot)) << slot;
        EXPECT_EQ(GetInstanceIDMap()->Size(), 0u);
        EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
        EXPECT_FALSE(IsBatchDeleteRunning());
        EXPECT_EQ(GetLevelState().loadedLevelIndex, -1);
    }
}

// Folders given relative to the process's working directory (a command line's --bundle): the engine's own
// directory becomes the data folder, and the folders must not be resolved against it a second time.
TEST_F(StartupTest, RelativeFoldersAreTakenAgainstTheWorkingDirectory)
{
    WriteMainData(SmallScene());
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(m_Root.c_str()), 0);
    const std::string bundle = m_Bundle.substr(m_Root.size() + 1);  // "Vexil.app"
    ScriptingRuntimeInitialize();
    m_Running = true;
    LogCapture capture;
    const bool started = PlayerInitEngineNoGraphics(JoinPath(bundle, "Data"), bundle) && PlayerInitEngineGraphics();
    const std::string log = capture.Stop();
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_TRUE(started) << log;
    EXPECT_EQ(GetFileSystem()->GetCurrentDirectory(), m_Data);
    LoadFirstLevel();
    EXPECT_NE(FindGameObject("Root"), nullptr);
}

// The bundle the engine starts on is the bundle of every path (the data path scripts read among them), not the
// root's "Vexil.app", which need not exist; and only while it runs.
TEST_F(StartupTest, TheDataPathNamesTheFolderTheDataIsReadFrom)
{
    WriteMainData(SmallScene());
    SetApplicationRootPath((m_Root + "/user").c_str());
    LogCapture capture;
    ASSERT_TRUE(StartEngine(true)) << capture.Stop();
    EXPECT_EQ(GetDataPath(), m_Data);
    EXPECT_EQ(GetMainBundlePath(), m_Bundle);
    EXPECT_EQ(GetDocumentsDirectoryPath(), m_Root + "/user/Documents");
    StopEngine();
    EXPECT_EQ(GetMainBundlePath(), m_Root + "/user/Vexil.app");
    SetApplicationRootPath(nullptr);
}

// The first level's files and those they refer to are opened at start-up: one that is missing or cannot be
// read fails the start there, said once, instead of its objects coming up missing one by one later.
TEST_F(StartupTest, AFileTheFirstLevelNeedsThatCannotBeReadFailsTheStart)
{
    MainDataContents referring = SmallScene();
    referring.externals = {"sharedassets0.assets"};
    MainDataContents assets;
    assets.managers = false;
    assets.externals = {"other.assets"};
    struct Case {
        const char* what;
        bool mainDataRefers;
        const char* sharedAssets;  // null: none; "damaged": bytes of no serialized file; else its externals
        const char* other;         // the same for "other.assets"
        const char* says;          // "" when the start succeeds
    };
    const Case kCases[] = {
        {"no shared assets, none referred to", false, nullptr, nullptr, ""},
        {"referred to and there", true, "", nullptr, ""},
        {"referred to and missing", true, nullptr, nullptr,
         "PlayerInitEngineNoGraphics: 'sharedassets0.assets', which the first level's 'mainData' refers to, is "
         "missing (looked for '"},
        {"there and damaged, though not referred to", false, "damaged", nullptr,
         "PlayerInitEngineNoGraphics: the first level's 'sharedassets0.assets' can not be read"},
        {"a file the shared assets refer to, missing", true, "other", nullptr,
         "PlayerInitEngineNoGraphics: 'other.assets', which the first level's 'sharedassets0.assets' refers to, is "
         "missing"},
        {"a file the shared assets refer to, damaged", true, "other", "damaged",
         "PlayerInitEngineNoGraphics: 'other.assets', which the first level's 'sharedassets0.assets' refers to, can "
         "not be read"},
    };
    const std::vector<UInt8> noFile = {'n', 'o', 't', ' ', 'd', 'a', 't', 'a'};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_Data + "/sharedassets0.assets");
        std::filesystem::remove(m_Data + "/other.assets");
        WriteMainData(c.mainDataRefers ? referring : SmallScene());
        for (const auto& [name, kind] :
             {std::pair{"sharedassets0.assets", c.sharedAssets}, {"other.assets", c.other}}) {
            if (kind == nullptr)
                continue;
            if (std::string(kind) == "damaged") {
                WriteRawDataFile(name, noFile);
            } else {
                MainDataContents contents = assets;
                if (std::string(kind).empty())
                    contents.externals.clear();
                WriteDataFile(name, contents);
            }
        }
        LogCapture capture;
        const bool started = StartEngine(true);
        const std::string log = capture.Stop();
        if (c.says[0] == '\0') {
            EXPECT_TRUE(started) << log;
        } else {
            EXPECT_FALSE(started) << log;
            EXPECT_NE(log.find(c.says), std::string::npos) << log;
            // The reader's reason for a damaged file, once.
            const bool damaged = std::string(c.says).find("can not be read") != std::string::npos;
            const size_t reason = log.find("can not be read: it is shorter than the 20-byte header");
            EXPECT_EQ(reason != std::string::npos, damaged) << log;
            if (damaged) {
                EXPECT_EQ(log.find("can not be read: it is shorter", reason + 1), std::string::npos) << log;
            }
        }
        StopEngine();
    }
}

// A root within the bundle would mix the player's folders with the game's data: the start fails before anything
// is written there.
TEST_F(StartupTest, ARootWithinTheBundleFailsTheStart)
{
    WriteMainData(SmallScene());
    for (const std::string& root : {m_Bundle, m_Data + "/user", m_Data + "/../user"}) {
        SCOPED_TRACE(root);
        SetApplicationRootPath(root.c_str());
        LogCapture capture;
        EXPECT_FALSE(StartEngine(true));
        const std::string log = capture.Stop();
        EXPECT_NE(log.find("The application root '" + root + "' lies within the bundle '" + m_Bundle + "'"),
                  std::string::npos)
            << log;
        EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
        StopEngine();
    }
    SetApplicationRootPath(nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_Data + "/user"));
    EXPECT_FALSE(std::filesystem::exists(m_Bundle + "/user"));
}

TEST_F(StartupTest, TheVersionLineIsPrintedOncePerProcess)
{
    WriteMainData(SmallScene());
    int printed = 0;
    for (int run = 0; run < 2; ++run) {
        LogCapture capture;
        const bool started = StartEngine(true);
        const std::string log = capture.Stop();
        ASSERT_TRUE(started) << log;
        const int count = LogCapture::CountOccurrences(log, "Initialize engine version: 5.0.2p2 (");
        EXPECT_LE(count, 1);
        if (run == 1) {
            EXPECT_EQ(count, 0);
        }
        printed += count;
        StopEngine();
    }
    EXPECT_LE(printed, 1);
}

TEST_F(StartupTest, AScriptCanRefuseTheQuitUnlessItIsForced)
{
    WriteMainData(SmallScene());
    ASSERT_TRUE(StartEngine(true));
    LoadFirstLevel();
    Vexil::GameObject& gameObject = CreateGameObject("Quitter", true, 0, "Transform", nullptr);
    std::string error;
    ASSERT_NE(AddComponent(gameObject, ::TransilBehaviour::GetClassIDStatic(), Transil::ClassOf<QuitRefuser>(), &error),
              nullptr)
        << error;
    QuitRefuser::s_Calls = 0;

    EXPECT_FALSE(PlayerCleanup(false));
    EXPECT_EQ(QuitRefuser::s_Calls, 1);
    EXPECT_EQ(GetPlayerPauseState(), 0);
    // Still running: nothing was torn down.
    EXPECT_NE(GetPersistentManagerPtr(), nullptr);
    EXPECT_NE(FindGameObject("Quitter"), nullptr);
    EXPECT_NE(FindGameObject("Root"), nullptr);

    EXPECT_TRUE(PlayerCleanup(true));
    m_Running = false;
    EXPECT_EQ(QuitRefuser::s_Calls, 2);
    EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
    // Paused while it cleaned up; an engine started again in this process must not start paused.
    EXPECT_EQ(GetPlayerPauseState(), 0);
}

TEST_F(StartupTest, CleanupDeletesThePlayerSettingsLastAndEmptiesTheContext)
{
    WriteMainData(SmallScene());
    ASSERT_TRUE(StartEngine(true));
    LoadFirstLevel();

    static std::vector<int> s_Deleted;
    s_Deleted.clear();
    ManagerContext& context = GetManagerContext();
    int managers = 0;
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot) {
        if (Object* manager = context.GetManager(slot)) {
            manager->AddEventCallback(
                [](void*, Object* sender, int eventType) {
                    if (eventType == kWillDestroyObject)
                        s_Deleted.push_back(sender->GetClassID());
                },
                nullptr);
            ++managers;
        }
    }
    ASSERT_GT(managers, 6);

    CleanupAllObjects();
    ASSERT_EQ(int(s_Deleted.size()), managers);
    EXPECT_EQ(s_Deleted.back(), 129);
    EXPECT_EQ(std::count(s_Deleted.begin(), s_Deleted.end(), 129), 1);
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        EXPECT_FALSE(context.HasManager(slot)) << slot;
    EXPECT_EQ(GetInstanceIDMap()->Size(), 0u);
    EXPECT_EQ(FindGameObject("Root"), nullptr);
}

TEST_F(StartupTest, PreInitTwiceDoesItsWorkOnce)
{
    EnginePreInit();
    FileSystemRegistry* registry = GetFileSystem();
    ASSERT_NE(registry, nullptr);
    EnginePreInit();
    EXPECT_EQ(GetFileSystem(), registry);
    EXPECT_TRUE(IsEnginePreInitialized());
}

// In a process of its own: post-cleanup takes the foundation down, which the other tests of this process use.
TEST(StartupProcessTest, PostCleanupWithoutPreInitDoesNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EnginePostCleanup();
            const bool untouched = !IsEnginePreInitialized() && GetFileSystem() == nullptr;
            EnginePreInit();
            const bool started = IsEnginePreInitialized() && GetFileSystem() != nullptr;
            EnginePostCleanup();
            const bool stopped = !IsEnginePreInitialized() && GetFileSystem() == nullptr;
            EnginePostCleanup();
            std::exit(untouched && started && stopped && GetFileSystem() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(StartupPlatformTest, RuntimePlatformIsTheIPhonePlayer) { EXPECT_EQ(GetRuntimePlatform(), 8); }

}  // namespace
}  // namespace PlayerStartupTest
