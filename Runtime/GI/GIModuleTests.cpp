#include "Runtime/GI/GIModule.h"

#include "Runtime/GI/GISceneManager.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class JournalClient : public GISceneManagerClient {
public:
    explicit JournalClient(std::vector<std::string>& journal) : m_Journal(journal) {}
    uint32_t GetUpdateFlags() const override { return kGIUpdateLate; }
    void OnLevelLoaded(const char* path) override { m_Journal.push_back(std::string("loaded ") + path); }
    void Reset() override { m_Journal.push_back("reset"); }
    void UpdateLate() override { m_Journal.push_back("late"); }

private:
    std::vector<std::string>& m_Journal;
};

bool ListHolds(const CallbackArray<GlobalCallback>& list, GlobalCallback function, int& count)
{
    count = 0;
    for (GlobalCallback entry : list.m_Callbacks)
        count += entry == function ? 1 : 0;
    return count > 0;
}

class GIModuleTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeGIModule(); }
    void TearDown() override { CleanupGIModule(); }

    std::vector<std::string> m_Journal;
};

TEST_F(GIModuleTest, ThePlayersEntriesReachTheClientsWhileTheModuleLives)
{
    ASSERT_TRUE(HasGISceneManager());
    JournalClient client(m_Journal);
    GetGISceneManager()->AddClient(&client);

    const PlayerLightingHooks hooks = GetGIPlayerLightingHooks();
    EXPECT_TRUE(hooks.isGIPresent());
    hooks.loadLevelGIData("mainData");
    CallPlayerFrameCallback(kFrameCallbackGlobalIllumination);
    hooks.cleanupGIRuntimeManagers();
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"loaded mainData", "late", "reset"}));

    // Removing the only client silences every entry; adding it again restores them.
    GetGISceneManager()->RemoveClient(&client);
    hooks.loadLevelGIData("Level1");
    CallPlayerFrameCallback(kFrameCallbackGlobalIllumination);
    hooks.cleanupGIRuntimeManagers();
    EXPECT_EQ(m_Journal.size(), 3u);
    GetGISceneManager()->AddClient(&client);
    hooks.loadLevelGIData("Level1");
    EXPECT_EQ(m_Journal.back(), "loaded Level1");
    GetGISceneManager()->RemoveClient(&client);
}

TEST_F(GIModuleTest, TheFrameSlotAndGlobalListsStayInstalledAndDoNothingAfterCleanup)
{
    PlayerFrameCallback slot = GetPlayerFrameCallbacks().slots[kFrameCallbackGlobalIllumination];
    EXPECT_EQ(slot, &GIRuntimeUpdate);
    int enterCount = 0;
    int exitCount = 0;
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    size_t enterIndex = 0;
    for (; enterIndex < kCallbackArrayCapacity && callbacks.globalIllumination13.m_Callbacks[enterIndex] == nullptr;
         ++enterIndex) {}
    ASSERT_LT(enterIndex, size_t(kCallbackArrayCapacity));
    GlobalCallback enter = callbacks.globalIllumination13.m_Callbacks[enterIndex];
    EXPECT_TRUE(ListHolds(callbacks.globalIllumination13, enter, enterCount));
    EXPECT_EQ(enterCount, 1);
    size_t exitIndex = 0;
    for (; exitIndex < kCallbackArrayCapacity && callbacks.globalIllumination14.m_Callbacks[exitIndex] == nullptr;
         ++exitIndex) {}
    ASSERT_LT(exitIndex, size_t(kCallbackArrayCapacity));
    EXPECT_TRUE(
        ListHolds(callbacks.globalIllumination14, callbacks.globalIllumination14.m_Callbacks[exitIndex], exitCount));
    EXPECT_EQ(exitCount, 1);

    // A second start and stop registers nothing twice.
    CleanupGIModule();
    EXPECT_FALSE(HasGISceneManager());
    EXPECT_FALSE(GetGIPlayerLightingHooks().isGIPresent());
    GIRuntimeUpdate();
    enter();
    GetGIPlayerLightingHooks().loadLevelGIData("mainData");
    GetGIPlayerLightingHooks().cleanupGIRuntimeManagers();
    EXPECT_EQ(GetPlayerFrameCallbacks().slots[kFrameCallbackGlobalIllumination], &GIRuntimeUpdate);
    InitializeGIModule();
    EXPECT_TRUE(ListHolds(callbacks.globalIllumination13, enter, enterCount));
    EXPECT_EQ(enterCount, 1);
}

}  // namespace
