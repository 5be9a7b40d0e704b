// Levels holding lightmap settings, written as level files and loaded through the level load: a sound one keeps
// its lightmaps and realtime GI mapping; one whose mapping names an index outside its arrays loads with the mapping
// emptied and one error; an additively loaded level's lightmaps go behind the scene's own, its renderers' indices
// raised, and its settings destroyed.
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/TestSupport/LightingTestModule.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistence/LevelLoadHooks.h"
#include "Runtime/Persistence/LoadLevelOperation.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Persistence/TestSupport/PersistenceTestModule.h"
#include "Runtime/Player/PlayerLightingHooks.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "TestSupport/EngineTestScope.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr SInt64 kLevelTexturePathID = 1;
constexpr SInt64 kLevelGameObjectPathID = 10;
constexpr SInt64 kLevelSettingsPathID = 20;

// A single level's integration as far as these objects need it: registered, the lightmap settings in their slot,
// every object checked and woken.
void IntegrateLightmappedLevel(int, const std::string&, LoadedObjectQueue& queue)
{
    queue.RegisterAll();
    std::vector<Object*> settings;
    FindObjectsOfType(LightmapSettings::GetClassIDStatic(), &settings, false);
    if (!settings.empty())
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, settings.front());
    queue.AwakeObjects(kDidLoadFromDisk, true);
}

// An additive level's: woken, then the lighting library's merge through the player's table.
void IntegrateAdditiveLightmappedLevel(const std::string&, LoadedObjectQueue& queue, int)
{
    queue.RegisterAll();
    queue.AwakeObjects(kDidLoadFromDisk, true);
    GetPlayerLightingHooks().mergeAdditiveLightmaps(queue);
}

// The level's mapping: the level's renderer in system 0 of atlas 0, a second system of no records.
void FillLevelMapping(GIKitSceneMapping& mapping, SInt32 rendererID)
{
    GIKitRendererInformation record;
    record.renderer.SetInstanceID(rendererID);
    record.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.5f, 0.25f, 0.0f);
    record.instanceHash.bytes[0] = 7;
    mapping.m_Renderers.push_back(record);
    GIKitSystemInformation system;
    system.rendererSize = 1;
    system.inputSystemHash.bytes[0] = 1;
    mapping.m_Systems.push_back(system);
    system.rendererIndex = 1;
    system.rendererSize = 0;
    system.inputSystemHash.bytes[0] = 2;
    mapping.m_Systems.push_back(system);
    GIKitSystemAtlasInformation atlas;
    atlas.atlasSize = 64;
    mapping.m_SystemAtlases.push_back(atlas);
    mapping.BuildRendererIndex();
}

class LightmapSettingsLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Device = std::make_unique<TextureRecordingDevice>();
        SetGfxDevice(m_Device.get());
        Tessary::CreateGlobalProperties();
        m_Engine.Start({Module::Objects, Module::Player, Module::Textures, Module::TextureObjects, Module::ShaderAssets,
                        Module::Renderers, Module::Meshes, Module::MeshRenderers, Module::Rendering,
                        Module::Persistence, Module::Lighting});
        ResetLevelLoadHooks();
        SetLevelLoadHooks({.playerLoadLevelFromThread = &IntegrateLightmappedLevel,
                           .playerLoadAdditiveLevel = &IntegrateAdditiveLightmappedLevel});
        m_Folder = std::filesystem::temp_directory_path() / ("vexil-lightmapped-level-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override
    {
        ResetLevelLoadHooks();
        PreloadManager::DestroyInstance();
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, nullptr);
        std::vector<Object*> loaded;
        FindObjectsOfType(Vexil::GameObject::GetClassIDStatic(), &loaded, false);
        for (Object* object : loaded)
            ObjectTest::DeleteGameObjectWithComponents(*static_cast<Vexil::GameObject*>(object));
        // The loaded settings and lightmap, and the built-in textures the lighting module's start-up made.
        MaterialTest::DeleteAllObjects();
        m_Engine.Stop();
        Tessary::DestroyGlobalProperties();
        SetGfxDevice(nullptr);
        m_Device.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // The level file: a lightmap texture, a game object whose mesh renderer uses lightmap 1 (and realtime
    // lightmap 0), and lightmap settings with two lightmaps of that texture and a mapping of the renderer,
    // damaged by the edit when one is given. The objects written are gone once the file is.
    std::string WriteLightmappedLevel(const std::string& path,
                                      const std::function<void(GIKitSceneMapping&)>& damage = nullptr)
    {
        SerializedFileBuilder level;
        auto* texture = MakeTextureObject<Texture2D>("level lightmap");
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
        level.AddObject(*texture, kLevelTexturePathID);
        auto* gameObject = ObjectTest::MakeObject<Vexil::GameObject>();
        gameObject->SetName("lightmapped");
        auto* transform = ObjectTest::MakeObject<Transform>();
        transform->Reset();
        gameObject->AddComponentWithoutNotification(transform);
        auto* renderer = ObjectTest::MakeObject<MeshRenderer>();
        renderer->Reset();
        gameObject->AddComponentWithoutNotification(renderer);
        renderer->SetLightmapIndexInt(1, 0);
        renderer->SetLightmapIndexInt(0, 1);
        level.AddObject(*gameObject, kLevelGameObjectPathID);
        level.AddObject(*transform, kLevelGameObjectPathID + 1);
        level.AddObject(*renderer, kLevelGameObjectPathID + 2);
        auto* settings = ObjectTest::MakeObject<LightmapSettings>();
        settings->Reset();
        settings->SetLightmaps({{PPtr<Texture2D>(texture), {}}, {PPtr<Texture2D>(texture), PPtr<Texture2D>(texture)}});
        FillLevelMapping(settings->GetGIKitSceneMapping(), renderer->GetInstanceID());
        if (damage)
            damage(settings->GetGIKitSceneMapping());
        level.AddObject(*settings, kLevelSettingsPathID);
        EXPECT_TRUE(level.WriteToFile(path));
        ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        DeleteObject(settings);
        DeleteObject(texture);
        return path;
    }

    static void LoadLevel(const std::string& path, int mode)
    {
        LoadLevelOperation* operation = LoadLevelOperation::Create(path, "", 1, mode, false);
        PreloadManager::Instance().CompleteAll();
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
    }

    static MeshRenderer* FindLoadedRenderer()
    {
        std::vector<Object*> renderers;
        FindObjectsOfType(MeshRenderer::GetClassIDStatic(), &renderers, false);
        return renderers.empty() ? nullptr : static_cast<MeshRenderer*>(renderers.front());
    }

    std::unique_ptr<TextureRecordingDevice> m_Device;
    EngineTestScope m_Engine;
    std::filesystem::path m_Folder;
};

}  // namespace

TEST_F(LightmapSettingsLevelTest, ASoundLevelKeepsItsLightmapsAndMapping)
{
    // With VEXIL_LEVEL_FUZZ_SEEDS naming a folder, the level and a damaged twin are written there too: seeds of
    // the level file fuzz target (Tools/Player/TestData/LevelFileFuzzer/).
    if (const char* seeds = std::getenv("VEXIL_LEVEL_FUZZ_SEEDS")) {
        WriteLightmappedLevel(std::string(seeds) + "/lightmapped-level");
        WriteLightmappedLevel(std::string(seeds) + "/damaged-lightmapped-level",
                              [](GIKitSceneMapping& mapping) { mapping.m_Systems[0].rendererSize = 9; });
    }
    LogCapture log;
    LoadLevel(WriteLightmappedLevel((m_Folder / "level1").string()), LoadLevelOperation::kLoadLevelSingle);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "The realtime GI scene mapping is damaged"), 0);
    LightmapSettings* settings = GetLightmapSettingsPtr();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->GetLightmaps().size(), 2u);
    Texture2D* texture = settings->GetLightmaps()[0].m_Lightmap;
    ASSERT_NE(texture, nullptr);
    // Woken: the cache holds the loaded texture, the white texture for the missing indirect one.
    EXPECT_EQ(settings->GetLightmapTextures(0).lightmap, PPtr<Texture>(texture));
    EXPECT_EQ(settings->GetLightmapTextures(0).indirect, PPtr<Texture>(GetWhiteTexture()));
    EXPECT_EQ(settings->GetLightmapTextures(1).indirect, PPtr<Texture>(texture));
    MeshRenderer* renderer = FindLoadedRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetLightmapIndexInt(0), 1);
    // The mapping's reference was remapped to the loaded renderer, and its index built.
    const GIKitSceneMapping& mapping = settings->GetGIKitSceneMapping();
    ASSERT_EQ(mapping.m_Systems.size(), 2u);
    const GIKitRendererInformation* record = mapping.FindRendererInformation(renderer->GetInstanceID());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->instanceHash.bytes[0], 7);
    EXPECT_EQ(mapping.GetSystemRendererCount(1), 0u);
}

TEST_F(LightmapSettingsLevelTest, ALevelWhoseMappingNamesAnIndexOutsideItsArraysLoadsWithTheMappingEmptied)
{
    struct DamageCase {
        const char* name;
        std::function<void(GIKitSceneMapping&)> damage;
    };
    const DamageCase kCases[] = {
        {"record's system", [](GIKitSceneMapping& m) { m.m_Renderers[0].systemId = 2; }},
        {"system's records", [](GIKitSceneMapping& m) { m.m_Systems[1].rendererSize = 1; }},
        {"system's atlas", [](GIKitSceneMapping& m) { m.m_Systems[0].atlasIndex = 1; }},
        {"atlas's first system", [](GIKitSceneMapping& m) { m.m_SystemAtlases[0].firstSystemId = -3; }},
        {"terrain's first system",
         [](GIKitSceneMapping& m) {
             m.m_TerrainChunks.push_back({2, 1, 1});
         }},
        {"terrain's grid",
         [](GIKitSceneMapping& m) {
             m.m_TerrainChunks.push_back({0, 3, 1});
         }},
    };
    int level = 1;
    for (const DamageCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = (m_Folder / ("level" + std::to_string(level++))).string();
        WriteLightmappedLevel(path, c.damage);
        LogCapture log;
        LoadLevel(path, LoadLevelOperation::kLoadLevelSingle);
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "The realtime GI scene mapping is damaged"), 1);
        LightmapSettings* settings = GetLightmapSettingsPtr();
        ASSERT_NE(settings, nullptr);
        // The lightmaps load; only the mapping is dropped, and its look-ups find nothing.
        EXPECT_EQ(settings->GetLightmaps().size(), 2u);
        const GIKitSceneMapping& mapping = settings->GetGIKitSceneMapping();
        EXPECT_TRUE(mapping.m_Renderers.empty() && mapping.m_Systems.empty() && mapping.m_SystemAtlases.empty() &&
                    mapping.m_TerrainChunks.empty());
        MeshRenderer* renderer = FindLoadedRenderer();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(mapping.FindRendererInformation(renderer->GetInstanceID()), nullptr);
        EXPECT_EQ(mapping.FindSystemAtlas(mapping.GetInputSystemHashOfRenderer(renderer->GetInstanceID())), nullptr);
        int32_t first = 0;
        EXPECT_FALSE(mapping.FindTerrainChunks(renderer->GetInstanceID(), first));
        // The next level replaces this one.
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, nullptr);
        std::vector<Object*> loaded;
        FindObjectsOfType(Vexil::GameObject::GetClassIDStatic(), &loaded, false);
        for (Object* object : loaded)
            ObjectTest::DeleteGameObjectWithComponents(*static_cast<Vexil::GameObject*>(object));
        DeleteObject(settings);
    }
}

TEST_F(LightmapSettingsLevelTest, AnAdditiveLevelAppendsItsLightmapsAndRaisesItsRenderersIndices)
{
    // The scene: three lightmaps of its own.
    auto* scene = ObjectTest::MakeObject<LightmapSettings>();
    scene->Reset();
    Texture2D* own = MakeTextureObject<Texture2D>("level lightmap");
    scene->SetLightmaps(std::vector<LightmapData>(3, LightmapData{PPtr<Texture2D>(own), {}}));
    GetManagerContext().SetManager(ManagerContext::kLightmapSettings, scene);

    LoadLevel(WriteLightmappedLevel((m_Folder / "level1").string()), LoadLevelOperation::kLoadLevelAdditive);
    EXPECT_EQ(GetLightmapSettingsPtr(), scene);
    ASSERT_EQ(scene->GetLightmaps().size(), 5u);
    EXPECT_EQ(scene->GetLightmaps()[2].m_Lightmap, PPtr<Texture2D>(own));
    Texture2D* loadedTexture = scene->GetLightmaps()[4].m_Lightmap;
    ASSERT_NE(loadedTexture, nullptr);
    EXPECT_NE(loadedTexture, own);
    EXPECT_EQ(scene->GetLightmapTextures(4).indirect, PPtr<Texture>(loadedTexture));
    // The loaded renderer's lightmap 1 is now the scene's 4, its realtime lightmap 0 the scene's 3.
    MeshRenderer* renderer = FindLoadedRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetLightmapIndexInt(0), 4);
    EXPECT_EQ(renderer->GetLightmapIndexInt(1), 3);
    // The loaded settings are gone: the scene's are the only ones.
    std::vector<Object*> settings;
    FindObjectsOfType(LightmapSettings::GetClassIDStatic(), &settings, false);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0], scene);
}

TEST_F(LightmapSettingsLevelTest, AnAdditiveLoadLeavesIndicesThatNameNoLightmap)
{
    auto* scene = ObjectTest::MakeObject<LightmapSettings>();
    scene->Reset();
    scene->SetLightmaps(std::vector<LightmapData>(2));
    GetManagerContext().SetManager(ManagerContext::kLightmapSettings, scene);
    // Through the seam directly: a loaded renderer of each index kind and loaded settings of one lightmap.
    auto* loadedSettings = ObjectTest::MakeObject<LightmapSettings>();
    loadedSettings->Reset();
    loadedSettings->SetLightmaps(std::vector<LightmapData>(1));
    struct IndexCase {
        int stored, expected;
    };
    // 0xFFFE and 0xFFFF (-1) name no lightmap; 0xFFFD + 2 would pass into them, so it stays below them.
    const IndexCase kCases[] = {{0, 2}, {7, 9}, {0xFFFD, 0xFFFD}, {0xFFFE, 0xFFFE}, {-1, -1}};
    LoadedObjectQueue queue(kMemTempAlloc);
    std::vector<MeshRenderer*> renderers;
    for (const IndexCase& c : kCases) {
        auto* renderer = ObjectTest::MakeObject<MeshRenderer>();
        renderer->Reset();
        renderer->SetLightmapIndexInt(c.stored, 0);
        renderer->SetLightmapIndexInt(c.stored, 1);
        renderers.push_back(renderer);
        queue.Add(renderer);
    }
    queue.Add(loadedSettings);
    const SInt32 loadedID = loadedSettings->GetInstanceID();
    GetPlayerLightingHooks().mergeAdditiveLightmaps(queue);
    for (size_t i = 0; i < renderers.size(); ++i) {
        SCOPED_TRACE(kCases[i].stored);
        EXPECT_EQ(renderers[i]->GetLightmapIndexInt(0), kCases[i].expected);
        EXPECT_EQ(renderers[i]->GetLightmapIndexInt(1), kCases[i].expected);
        DeleteObject(renderers[i]);
    }
    EXPECT_EQ(scene->GetLightmaps().size(), 3u);
    EXPECT_EQ(static_cast<LightmapSettings*>(PPtr<LightmapSettings>::FromInstanceID(loadedID)), nullptr);

    // Loaded settings without lightmaps are destroyed too, and no index moves.
    auto* empty = ObjectTest::MakeObject<LightmapSettings>();
    empty->Reset();
    auto* renderer = ObjectTest::MakeObject<MeshRenderer>();
    renderer->Reset();
    renderer->SetLightmapIndexInt(1, 0);
    LoadedObjectQueue second(kMemTempAlloc);
    second.Add(renderer);
    second.Add(empty);
    const SInt32 emptyID = empty->GetInstanceID();
    GetPlayerLightingHooks().mergeAdditiveLightmaps(second);
    EXPECT_EQ(renderer->GetLightmapIndexInt(0), 1);
    EXPECT_EQ(static_cast<LightmapSettings*>(PPtr<LightmapSettings>::FromInstanceID(emptyID)), nullptr);
    EXPECT_EQ(scene->GetLightmaps().size(), 3u);
    DeleteObject(renderer);
}
