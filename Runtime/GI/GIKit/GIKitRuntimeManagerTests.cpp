/*
 * Drives the GI runtime manager over generated system data in a temporary folder, checking what it
 * loads, when it skips a load and what it drops when the update manager is remade. The fixture
 * writes three systems to disk and lists their hashes in the scene mapping, which the manager
 * compares with its store. Tests then change the mapping, the files or the settings before loading
 * again or running a frame. Kit allocations are counted before the manager exists and again after
 * it is destroyed, so a leak on any path used here fails the test in TearDown.
 */
#include "Runtime/GI/GIKit/GIKitRuntimeManager.h"

#include "Runtime/Foundation/AssetBundleFileSystem.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/GI/GIKit/GIDataFiles.h"
#include "Runtime/GI/GIKit/HLRTManager.h"
#include "Runtime/GI/TestSupport/GIDataWriter.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace GIKitRuntimeManagerTest {

int32_t ReadRuntimeTestGIMode() { return 1; }

class GIKitRuntimeManagerTest : public LightingTest::LightingFixture {
protected:
    void SetUp() override
    {
        LightingFixture::SetUp();
        CreateFileSystemRegistry();
        m_Live = gikit::GetLiveAllocationCount();
        // mkdtemp overwrites the trailing X characters in place, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/GIKitRuntimeManagerXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Lightmaps = ObjectTest::MakeObject<LightmapSettings>();
        m_Lightmaps->Reset();
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, m_Lightmaps);
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            m_Systems.push_back(GIDataWriter::MakeSystem(seed, 4, 2));
            GIKitSystemInformation information;
            information.radiositySystemHash = m_Systems.back().hash;
            m_Lightmaps->GetGIKitSceneMapping().m_Systems.push_back(information);
        }
        // A level at Levels.v2/Level1.level has its data in Levels.v2/GI/Level1. The dot in the
        // folder name would expose a path cut at the wrong dot.
        m_Folder = m_Root + "/Levels.v2/GI/Level1";
        ASSERT_TRUE(GIDataWriter::WriteFolder(m_Folder, m_Systems, {}));
    }
    void TearDown() override
    {
        // The manager goes first: it owns the kit objects counted on the next line, and it must
        // not outlive the lightmap settings deleted below.
        m_Manager.reset();
        EXPECT_EQ(gikit::GetLiveAllocationCount(), m_Live);
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, nullptr);
        DeleteObject(m_Lightmaps);
        std::filesystem::remove_all(m_Root);
        DestroyArchiveFileSystem();
        DestroyFileSystemRegistry();
        LightingFixture::TearDown();
    }

    GIKitRuntimeManager& Manager()
    {
        // Made on first use, so a test can edit the settings beforehand. The fixed count of 8
        // processors keeps the expected worker counts independent of the machine.
        if (!m_Manager)
            m_Manager = std::make_unique<GIKitRuntimeManager>(&m_Registry, 8);
        return *m_Manager;
    }

    int64_t m_Live = 0;
    std::string m_Root;
    std::string m_Folder;
    std::vector<GIDataWriter::System> m_Systems;
    LightmapSettings* m_Lightmaps = nullptr;
    // Declared before m_Manager, which holds a pointer to it: members are destroyed in reverse
    // order.
    GISceneManager m_Registry{&ReadRuntimeTestGIMode};
    std::unique_ptr<GIKitRuntimeManager> m_Manager;
};

TEST_F(GIKitRuntimeManagerTest, ALevelsSystemsLoadFromTheGIFolderBesideIt)
{
    EXPECT_EQ(Manager().GetUpdatePriority(), 3);
    EXPECT_EQ(Manager().GetUpdateFlags(), 0x78u);
    // The constructor joined the registry during the first Manager() call above.
    EXPECT_EQ(m_Registry.GetClientCount(), 1u);
    // Only the file name loses its extension, never a folder.
    Manager().OnLevelLoaded((m_Root + "/Levels.v2/Level1.level").c_str());
    EXPECT_EQ(Manager().GetDataStore().GetLoadedSystems().size(), 3u);
    // Nothing made the update manager yet.
    EXPECT_EQ(Manager().GetExistingUpdateManager(), nullptr);

    // One chart map missing: that system fails, named by its hash, and the other two load.
    ASSERT_EQ(std::remove((m_Folder + "/" + GetGIDataFileName(m_Systems[1].hash, "ecm")).c_str()), 0);
    // The shorter list no longer hashes like the loaded one, so the next load is not skipped. Two
    // systems stay listed and one of them fails, which leaves 1.
    m_Lightmaps->GetGIKitSceneMapping().m_Systems.pop_back();
    LogCapture capture;
    Manager().LoadLevelGI(m_Folder);
    const std::string log = capture.Stop();
    EXPECT_EQ(Manager().GetDataStore().GetLoadedSystems().size(), 1u);
    EXPECT_EQ(LogCapture::CountOccurrences(log, "Failed loading system data for hash: 0x" +
                                                    std::string(Hash128ToString(m_Systems[1].hash).c_str())),
              1);
}

TEST_F(GIKitRuntimeManagerTest, ALevelHashingLikeTheLoadedOneIsNotReset)
{
    Manager().LoadLevelGI(m_Folder);
    // Loading only fills the store; this frame step makes the update manager and runs its first
    // update.
    Manager().UpdateLate();
    HLRTManager* kit = Manager().GetExistingUpdateManager();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->GetUpdateCount(), 1u);
    Manager().SetEnvironmentHash(GIEnvironmentHash{1, 2});
    const gikit::Guid before = Manager().GetEnvironmentGuid();

    Manager().LoadLevelGI(m_Folder);
    EXPECT_TRUE(Manager().GetEnvironmentGuid() == before);  // a reset would have set it to all ones
    EXPECT_EQ(Manager().GetStoredEnvironmentHash(), GIEnvironmentHash{});
    EXPECT_EQ(Manager().GetExistingUpdateManager(), kit);
    EXPECT_EQ(Manager().GetDataStore().GetLoadedSystems().size(), 3u);

    // Realtime lightmaps off: no phase, and a different level neither resets nor loads.
    m_Lightmaps->GetGISettings().m_EnableRealtimeLightmaps = false;
    EXPECT_EQ(Manager().GetUpdateFlags(), 0u);
    // Changes the list's hash, so the 3 systems still loaded below are due to the setting and not
    // to an equal hash.
    m_Lightmaps->GetGIKitSceneMapping().m_Systems.pop_back();
    Manager().LoadLevelGI(m_Folder);
    EXPECT_EQ(Manager().GetDataStore().GetLoadedSystems().size(), 3u);
    EXPECT_TRUE(Manager().GetEnvironmentGuid() == before);
}

TEST_F(GIKitRuntimeManagerTest, ResetWithoutAnUpdateManagerMakesNoneAndEverythingIsFreed)
{
    Manager().LoadLevelGI(m_Folder);
    // Only the store holds anything here, and resetting must not create an update manager just to
    // clear it.
    Manager().Reset();
    EXPECT_EQ(Manager().GetExistingUpdateManager(), nullptr);
    EXPECT_TRUE(Manager().GetDataStore().GetLoadedSystems().empty());
    EXPECT_EQ(gikit::GetLiveAllocationCount(), m_Live);
    // Reset, then a load, an update and the manager's end: the kit's allocations all come back (TearDown).
    Manager().LoadLevelGI(m_Folder);
    Manager().UpdateLate();
    Manager().Reset();
}

TEST_F(GIKitRuntimeManagerTest, AChangedWorkerCountRemakesTheUpdateManagerAndForgetsWhatWasSent)
{
    // A usage of 50 on 8 processors gives 8 * 50 / 100 = 4 workers; the 25 further down gives 2.
    m_Lightmaps->SetRuntimeCPUUsage(50);
    Manager().UpdateLate();
    EXPECT_EQ(Manager().GetWorkerThreadCount(), 4);
    GILightChanges changes;
    changes.toAdd.push_back(GILightEntry{GIDataWriter::MakeHash(5), 12});
    Manager().ApplyLightChanges(changes);
    Manager().SetEnvironmentHash(GIEnvironmentHash{3, 4});
    // The worker count is unchanged, so the update manager and the recorded light survive this
    // frame.
    Manager().UpdateLate();
    EXPECT_EQ(Manager().GetLightSet().size(), 1u);

    m_Lightmaps->SetRuntimeCPUUsage(25);
    Manager().UpdateLate();
    EXPECT_EQ(Manager().GetWorkerThreadCount(), 2);
    // The old manager had run two updates; a count of 1 shows a new one that was already updated
    // in the frame that made it.
    EXPECT_EQ(Manager().GetExistingUpdateManager()->GetUpdateCount(), 1u);
    // The new update manager has received neither lights nor environment, so a remembered entry
    // would wrongly pass for one already sent.
    EXPECT_TRUE(Manager().GetLightSet().empty());
    EXPECT_EQ(Manager().GetStoredEnvironmentHash(), GIEnvironmentHash{});
}

}  // namespace GIKitRuntimeManagerTest
