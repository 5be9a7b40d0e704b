// Both settings classes written into a serialized file by the file builder and loaded back through the
// persistent manager, as the start-up data brings them: the type trees match, so the native read runs with
// file-relative references.
#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Player/TestSupport/PlayerSettingsTestSupport.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace SettingsTest;

class SettingsFileTest : public SettingsTestBase {
protected:
    void SetUp() override
    {
        SettingsTestBase::SetUp();
        // The engine's pre-initialisation of an earlier test may have made the registry: it stays for the tests
        // after this one, which do not make it again.
        m_OwnsFileSystem = GetFileSystem() == nullptr;
        CreateFileSystemRegistry();
        ASSERT_TRUE(AsyncReadManager::Create());
        CreatePersistentManager();
        std::string pattern = (std::filesystem::temp_directory_path() / "settings-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_Folder = pattern;
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DeleteObject(object);
        m_Objects.clear();
        // The loaded objects, and whatever the manager still holds.
        ObjectTest::DeleteEveryObject();
        LoadedObjectQueue pending(kMemTempAlloc);
        PersistentManager::Instance()->MovePendingToQueue(pending);
        for (int group = 0; group < LoadedObjectQueue::kQueueCount; ++group)
            for (const LoadedObjectEntry& entry : pending.GetQueue(group))
                DeleteObjectBackgroundPart(entry.object);
        DestroyPersistentManager();
        if (m_OwnsFileSystem)
            DestroyFileSystemRegistry();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
        SettingsTestBase::TearDown();
    }

    std::string m_Folder;
    bool m_OwnsFileSystem = false;
};

TEST_F(SettingsFileTest, BothSettingsLoadFromASerializedFile)
{
    PlayerSettings& player = *Make<PlayerSettings>();
    player.productName = "Harbour Run";
    player.iosAppInBackgroundBehavior = 1;
    player.targetIOSGraphics = 3;
    player.cursorHotspot = Vector2f(2.f, 5.f);
    BuildSettings& build = *Make<BuildSettings>();
    build.levels = {"Assets/Start.scene", "Assets/Maps/Harbour.scene"};
    build.usesOnMouseEvents = false;
    build.m_Version = "5.0.2p2";
    // References between the file's objects are stored relative to the file.
    player.preloadedAssets = {PPtr<Object>::FromInstanceID(build.GetInstanceID())};

    SerializedFileBuilder builder;
    builder.AddObject(player, 1);
    builder.AddObject(build, 2);
    const std::string path = m_Folder + "/mainData";
    ASSERT_TRUE(builder.WriteToFile(path));

    LogCapture log;
    auto* loadedPlayer = static_cast<PlayerSettings*>(
        PPtrToObjectOfClass(PersistentManager::Instance()->ResolveFileObjectID(path, 1), 129));
    auto* loadedBuild = static_cast<BuildSettings*>(
        PPtrToObjectOfClass(PersistentManager::Instance()->ResolveFileObjectID(path, 2), 141));
    EXPECT_EQ(log.Stop(), "");
    ASSERT_NE(loadedPlayer, nullptr);
    ASSERT_NE(loadedBuild, nullptr);

    EXPECT_EQ(loadedPlayer->productName, "Harbour Run");
    EXPECT_EQ(loadedPlayer->iosAppInBackgroundBehavior, 1);
    EXPECT_EQ(loadedPlayer->targetIOSGraphics, 3);
    EXPECT_EQ(loadedPlayer->cursorHotspot, Vector2f(2.f, 5.f));
    EXPECT_EQ(loadedPlayer->accelerometerFrequency, 60);
    ASSERT_EQ(loadedPlayer->preloadedAssets.size(), 1u);
    EXPECT_EQ(loadedPlayer->preloadedAssets[0].GetInstanceID(), loadedBuild->GetInstanceID());

    EXPECT_EQ(loadedBuild->levels, build.levels);
    EXPECT_FALSE(loadedBuild->usesOnMouseEvents);
    EXPECT_EQ(loadedBuild->m_Version, "5.0.2p2");
    // Woken as loaded from a file: the level file names are derived.
    EXPECT_EQ(loadedBuild->levelFileNames, (std::vector<LabeledString>{"mainData", "level0"}));
    EXPECT_EQ(loadedBuild->versionNumber, SInt32(VersionStringToNumber("5.0.2p2")));
}

}  // namespace
