#include "Runtime/GI/GISceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int32_t g_GIMode = 1;
int32_t ReadTestGIMode() { return g_GIMode; }

// Records what reaches it, as "<name>:<what>", in one journal shared by the clients of a test.
class RecordingClient : public GISceneManagerClient {
public:
    RecordingClient(std::vector<std::string>& journal, const char* name, int priority, uint32_t flags)
        : m_Flags(flags), m_Journal(journal), m_Name(name), m_Priority(priority)
    {
    }
    int GetUpdatePriority() const override { return m_Priority; }
    bool IsActive() const override { return m_Active; }
    uint32_t GetUpdateFlags() const override { return m_Flags; }
    void OnLevelLoaded(const char* path) override { Note(std::string("loaded ") + path); }
    void Reset() override { Note("reset"); }
    void UpdateEarly() override { Note("early"); }
    void UpdateLate() override { Note("late"); }
    GIEnvironmentHash GetEnvironmentHash() const override { return m_Environment; }
    void SetEnvironmentHash(const GIEnvironmentHash& hash) override
    {
        GISceneManagerClient::SetEnvironmentHash(hash);
        Note("environment");
    }

    GIEnvironmentHash m_Environment;
    bool m_Active = true;
    uint32_t m_Flags;

private:
    void Note(const std::string& what) { m_Journal.push_back(m_Name + ":" + what); }

    std::vector<std::string>& m_Journal;
    std::string m_Name;
    int m_Priority;
};

class GISceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override { g_GIMode = 1; }

    std::vector<std::string> m_Journal;
    GISceneManager m_Manager{&ReadTestGIMode};
};

const uint32_t kAllPhases = kGIUpdateEarly | kGIUpdateLightTracking | kGIUpdateEnvironmentTracking | kGIUpdateLate;

TEST_F(GISceneManagerTest, ALowerPriorityRunsFirstInEveryPhase)
{
    RecordingClient later(m_Journal, "b", 10, kAllPhases);
    RecordingClient first(m_Journal, "a", 3, kAllPhases);
    m_Manager.AddClient(&later);
    m_Manager.AddClient(&first);
    first.m_Environment = {1, 2};
    later.m_Environment = {3, 4};
    m_Manager.Update();
    EXPECT_EQ(m_Journal,
              (std::vector<std::string>{"a:early", "b:early", "a:environment", "b:environment", "a:late", "b:late"}));
    m_Journal.clear();
    m_Manager.NotifyLevelLoaded("mainData");
    m_Manager.ResetClients();
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"a:loaded mainData", "b:loaded mainData", "a:reset", "b:reset"}));
    m_Manager.RemoveClient(&first);
    m_Manager.RemoveClient(&first);
    EXPECT_EQ(m_Manager.GetClientCount(), 1u);
}

TEST_F(GISceneManagerTest, ModeTwoSuspendsAllButTheReset)
{
    RecordingClient client(m_Journal, "a", 3, kAllPhases);
    m_Manager.AddClient(&client);
    g_GIMode = kGIModeSuspended;
    m_Manager.NotifyLevelLoaded("level");
    m_Manager.Update();
    m_Manager.ResetClients();
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"a:reset"}));
    EXPECT_EQ(m_Manager.GetGIMode(), kGIModeSuspended);
    g_GIMode = 1;
    m_Manager.Update();
    EXPECT_EQ(m_Journal.back(), "a:late");
}

TEST_F(GISceneManagerTest, PhasesFollowFlagsActivityAndChangedHashes)
{
    RecordingClient client(m_Journal, "a", 3, 0);
    m_Manager.AddClient(&client);
    m_Manager.Update();  // realtime lightmaps off: flags 0, no phase
    EXPECT_TRUE(m_Journal.empty());

    client.m_Flags = kGIUpdateLate | kGIUpdateEnvironmentTracking;
    m_Manager.Update();  // the environment hash is still (0, 0): unchanged
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"a:late"}));
    client.m_Environment = {0, 7};
    m_Manager.Update();
    m_Manager.Update();
    client.m_Environment = {0, 0};
    m_Manager.Update();
    EXPECT_EQ(m_Journal,
              (std::vector<std::string>{"a:late", "a:environment", "a:late", "a:late", "a:environment", "a:late"}));
    EXPECT_TRUE(client.GetStoredEnvironmentHash() == (GIEnvironmentHash{0, 0}));

    m_Journal.clear();
    client.m_Active = false;
    m_Manager.Update();
    EXPECT_TRUE(m_Journal.empty());
}

TEST_F(GISceneManagerTest, RemovingTheOnlyClientSilencesEverythingUntilItIsBack)
{
    RecordingClient client(m_Journal, "a", 3, kAllPhases);
    m_Manager.AddClient(&client);
    m_Manager.RemoveClient(&client);
    m_Manager.NotifyLevelLoaded("level");
    m_Manager.ResetClients();
    m_Manager.Update();
    EXPECT_TRUE(m_Journal.empty());
    m_Manager.AddClient(&client);
    m_Manager.NotifyLevelLoaded("level");
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"a:loaded level"}));
}

}  // namespace
