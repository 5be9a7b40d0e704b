#include "Runtime/Player/PlayerStartup.h"

#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TestSupport/PlayerStartupTestSupport.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"

#include <gtest/gtest.h>

namespace PlayerStartupTest {
namespace {

using StartupTest = PlayerEngineTest;

TEST_F(StartupTest, MissingMainDataFailsBeforeThePersistentManagerExists)
{
    LogCapture capture;
    EXPECT_FALSE(StartEngine(false));
    const std::string log = capture.Stop();
    EXPECT_EQ(log, "No mainData file was found, quitting player!\n");
    EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
    EXPECT_FALSE(IsBatchDeleteRunning());
}

TEST_F(StartupTest, UnreadableMainDataFailsWithTheSettingsLine)
{
    // A good file cut short, and bytes that are no serialized file at all.
    WriteMainData(MainDataContents{});
    const std::vector<UInt8> good = ReadDataFile("mainData");
    ASSERT_GT(good.size(), 64u);
    const std::vector<std::vector<UInt8>> kBadFiles = {
        std::vector<UInt8>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)),
        std::vector<UInt8>(good.begin(), good.begin() + 20),
        std::vector<UInt8>{'n', 'o', 't', ' ', 'd', 'a', 't', 'a'},
        std::vector<UInt8>{},
    };
    for (size_t i = 0; i < kBadFiles.size(); ++i) {
        SCOPED_TRACE(i);
        WriteRawDataFile("mainData", kBadFiles[i]);
        LogCapture capture;
        EXPECT_FALSE(StartEngine(true));
        const std::string log = capture.Stop();
        EXPECT_NE(log.find("PlayerInitEngineNoGraphics settings: Could..... not preload global game manager #0"),
                  std::string::npos)
            << log;
        // Nothing was loaded, so no quit message goes out and the clean-up cannot be refused.
        EXPECT_FALSE(GetManagerContext().HasManager(ManagerContext::kPlayerSettings));
        EXPECT_TRUE(PlayerCleanup(false));
        m_Running = false;
        EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
        EXPECT_FALSE(IsBatchDeleteRunning());
    }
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
