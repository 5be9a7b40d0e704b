// Levels holding a terrain asset, loaded asynchronously through the level load: the detail atlas is packed from the
// preload list and the base maps blended on the loading thread and completed on the main thread, and the tree
// instances of a prefab in the level's shared assets and its prototype's record (its mesh and material copies) are
// kept. Built in the thread-sanitizer preset.
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistence/LevelLoadHooks.h"
#include "Runtime/Persistence/LoadLevelOperation.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Persistence/TestSupport/PersistenceTestModule.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Terrain/TestSupport/TreeTestSupport.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Loaded additively, so that no unload of unused assets follows and takes the terrain asset no scene object uses.
void IntegrateTreeLevel(const std::string&, LoadedObjectQueue& queue, int)
{
    queue.RegisterAll();
    queue.AwakeObjects(kDidLoadFromDisk, true);
}

class TerrainAsyncLoadTest : public TerrainTest::TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        ResetLevelLoadHooks();
        SetLevelLoadHooks({.playerLoadAdditiveLevel = &IntegrateTreeLevel});
        m_Folder = std::filesystem::temp_directory_path() / ("vexil-tree-level-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override
    {
        ResetLevelLoadHooks();
        PreloadManager::DestroyInstance();
        // The loaded objects are deleted with the fixture's own: those of a file have positive instance IDs, kept
        // when a level's objects become scene objects (no longer persistent). The objects the engine made for
        // them (their base maps, the tree records' materials) go with their owners.
        std::vector<Object*> loaded;
        for (int classID :
             {Vexil::TerrainData::GetClassIDStatic(), Vexil::GameObject::GetClassIDStatic(),
              Texture2D::GetClassIDStatic(), Mesh::GetClassIDStatic(), Vexil::Material::GetClassIDStatic()})
            FindObjectsOfType(classID, &loaded, false);
        for (Object* object : loaded) {
            const bool ours = std::find(m_Made.begin(), m_Made.end(), object) != m_Made.end() ||
                              std::find(m_Objects.begin(), m_Objects.end(), object) != m_Objects.end();
            if (ours || object->GetInstanceID() <= 0)
                continue;
            if (auto* gameObject = dynamic_cast<Vexil::GameObject*>(object))
                m_Objects.push_back(gameObject);
            else if (dynamic_cast<Vexil::TerrainData*>(object) != nullptr)
                m_Made.push_back(object);  // after the prefabs it names
            else
                m_Made.insert(m_Made.begin(), object);
        }
        TreeFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    EngineTestScope::Modules EngineModules() const override
    {
        EngineTestScope::Modules modules = TreeFixture::EngineModules();
        modules.push_back(Module::Player);
        modules.push_back(Module::Rendering);
        modules.push_back(Module::Persistence);
        return modules;
    }

    // The level's shared assets (m_AssetsPath): two grass textures and a tree prefab (its transform, mesh filter,
    // mesh renderer, mesh and material). The level: the terrain asset with its preload list of both textures, a
    // patch of both layers and 50 trees of the prefab. What was written is deleted after. The prefab must be an
    // asset: a level's own objects are scene objects, and a tree database takes no scene object for a prefab.
    std::string WriteTreeLevel()
    {
        SerializedFileBuilder assets, level;
        m_AssetsPath = (m_Folder / "sharedassets1.assets").string();
        const SInt32 assetsFile = level.AddExternal(m_AssetsPath);
        SInt64 pathID = 1;
        auto addAsset = [&](Object& object) {
            assets.AddObject(object, pathID);
            level.MapInstanceID(object.GetInstanceID(), assetsFile, pathID++);
        };
        Texture2D* textures[2];
        for (Texture2D*& texture : textures) {
            texture = MakeTextureObject<Texture2D>("grass");
            m_Made.push_back(texture);
            EXPECT_TRUE(texture->InitTexture(8, 4, kTexFormatRGBA32, 0, 1));
            addAsset(*texture);
        }
        Mesh* mesh = MakeBoxMesh(Vector3f(0, 5, 0), Vector3f(2, 5, 2));
        addAsset(*mesh);
        Vexil::Material* material = Vexil::Material::CreateWithShader(nullptr, 0);
        m_Made.push_back(material);
        addAsset(*material);
        Vexil::GameObject& prefab = MakeTreePrefab("Pine", mesh, {material});
        auto* transform = ObjectTest::MakeObject<Transform>();
        transform->Reset();
        prefab.AddComponentWithoutNotification(transform);
        addAsset(prefab);
        for (int i = 0; i < prefab.GetComponentCount(); ++i)
            addAsset(prefab.GetComponentAtIndex(i));
        EXPECT_TRUE(assets.WriteToFile(m_AssetsPath));
        pathID = 1;
        Vexil::TerrainData& data = MakeTreeData({&prefab});
        Vexil::DetailDatabase& details = data.GetDetailDatabase();
        for (Texture2D* texture : textures) {
            DetailPrototype prototype;
            prototype.prototypeTexture = texture;
            details.m_DetailPrototypes.push_back(prototype);
            details.m_PreloadTextureAtlasData.push_back(PPtr<Texture2D>(texture));
        }
        details.m_PatchCount = 1;
        DetailPatch patch;
        patch.layerIndices = {0, 1};
        patch.numberOfObjects.assign(size_t(2 * details.m_PatchSamples * details.m_PatchSamples), 1);
        details.m_Patches = {patch};
        for (int i = 0; i < 50; ++i)
            data.GetTreeDatabase().m_Instances.push_back(
                MakeTree(Vector3f(0.02f * float(i), 0, 1 - 0.02f * float(i)), 0));
        level.AddObject(data, pathID++);
        const std::string path = (m_Folder / "level1").string();
        EXPECT_TRUE(level.WriteToFile(path));
        return path;
    }

    // A level of a terrain asset whose four layers and blend map are in the level (or whose first layer names a
    // texture of no file): its path.
    std::string WriteSplatLevel(bool missingLayer)
    {
        SerializedFileBuilder level;
        SInt64 pathID = 1;
        Vexil::TerrainData& data = MakeTreeData({});
        data.SetName("Splat Terrain");
        Vexil::SplatDatabase& splats = data.GetSplatDatabase();
        splats.m_Splats.resize(4);
        const ColorRGBAf colours[4] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1),
                                       ColorRGBAf(1, 1, 1, 1)};
        for (int s = 0; s < 4; ++s) {
            Texture2D* texture = MakeFlatTexture(8, kTexFormatRGBA32, colours[s]);
            level.AddObject(*texture, pathID++);
            splats.m_Splats[size_t(s)].texture = texture;
            splats.m_Splats[size_t(s)].normalMap = PPtr<Texture2D>();
        }
        if (missingLayer)
            splats.m_Splats[0].texture.SetInstanceID(987654);
        // Weights 0.4, 0.3, 0.2 and 0.1.
        Texture2D* alpha = MakeFlatTexture(splats.m_AlphamapResolution, kTexFormatARGB32,
                                           ColorRGBAf(102 / 255.0f, 77 / 255.0f, 51 / 255.0f, 25 / 255.0f));
        level.AddObject(*alpha, pathID++);
        splats.m_AlphaTextures = {PPtr<Texture2D>(alpha)};
        level.AddObject(data, pathID++);
        const std::string path = (m_Folder / (missingLayer ? "level2" : "level3")).string();
        EXPECT_TRUE(level.WriteToFile(path));
        return path;
    }
    Texture2D* MakeFlatTexture(int side, TextureFormat format, const ColorRGBAf& colour)
    {
        Texture2D* texture = MakeTextureObject<Texture2D>("flat");
        m_Made.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(side, side, format, Texture2D::kMipmapFlag, 1));
        std::vector<ColorRGBAf> pixels(size_t(side) * size_t(side), colour);
        texture->SetPixels(0, 0, side, side, int32_t(pixels.size()), pixels.data());
        texture->Apply(true, false);
        return texture;
    }
    // The level loaded asynchronously, the written terrain asset deleted first: the loaded one.
    Vexil::TerrainData* LoadLevel(const std::string& path, int index)
    {
        std::vector<Object*> before;
        FindObjectsOfType(Vexil::TerrainData::GetClassIDStatic(), &before, false);
        for (auto it = before.begin(); it != before.end();) {
            if ((*it)->IsPersistent()) {
                ++it;
                continue;
            }
            m_Made.erase(std::remove(m_Made.begin(), m_Made.end(), *it), m_Made.end());
            DeleteObject(*it);
            it = before.erase(it);
        }
        LoadLevelOperation* operation =
            LoadLevelOperation::Create(path, "", index, LoadLevelOperation::kLoadLevelAdditive, false);
        PreloadManager::Instance().CompleteAll();
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
        std::vector<Object*> loaded;
        FindObjectsOfType(Vexil::TerrainData::GetClassIDStatic(), &loaded, false);
        for (Object* object : loaded)
            if (std::find(before.begin(), before.end(), object) == before.end())
                return static_cast<Vexil::TerrainData*>(object);
        return nullptr;
    }
    static std::vector<ColorRGBA32> Pixels(Texture2D& texture)
    {
        std::vector<ColorRGBA32> pixels(size_t(texture.GetDataWidth()) * size_t(texture.GetDataHeight()));
        EXPECT_TRUE(texture.GetPixels32(0, pixels.data(), int32_t(pixels.size())));
        return pixels;
    }

    template <class T>
    static T* MakeTextureObject(const char* name)
    {
        T* texture = ObjectTest::MakeObject<T>();
        texture->Reset();
        texture->SetName(name);
        return texture;
    }

    std::filesystem::path m_Folder;
    std::string m_AssetsPath;
};

}  // namespace

TEST_F(TerrainAsyncLoadTest, ATreeLevelLoadedOnTheLoadingThreadPacksItsAtlasAndKeepsItsTrees)
{
    const std::string path = WriteTreeLevel();
    // The written objects go, so that only the loaded ones remain.
    Vexil::TerrainData* written = static_cast<Vexil::TerrainData*>(m_Made.back());
    m_Made.pop_back();
    DeleteObject(written);
    TakeConsole();
    LoadLevelOperation* operation =
        LoadLevelOperation::Create(path, m_AssetsPath, 1, LoadLevelOperation::kLoadLevelAdditive, false);
    PreloadManager::Instance().CompleteAll();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();

    std::vector<Object*> loaded;
    FindObjectsOfType(Vexil::TerrainData::GetClassIDStatic(), &loaded, false);
    ASSERT_EQ(loaded.size(), 1u);
    Vexil::TerrainData& data = *static_cast<Vexil::TerrainData*>(loaded[0]);
    const Vexil::DetailDatabase& details = data.GetDetailDatabase();
    ASSERT_NE(details.GetAtlas(), nullptr);
    EXPECT_NE(details.GetAtlas()->GetInstanceID(), 0);
    EXPECT_FALSE(details.IsPrototypesDirty());
    ASSERT_EQ(details.m_DetailPrototypes.size(), 2u);
    // Two textures, two places in the atlas: the quads' uvs differ.
    ASSERT_EQ(details.m_DetailPrototypes[0].uvs.size(), 4u);
    ASSERT_EQ(details.m_DetailPrototypes[1].uvs.size(), 4u);
    EXPECT_NE(details.m_DetailPrototypes[0].uvs, details.m_DetailPrototypes[1].uvs);
    EXPECT_EQ(details.m_Patches.at(0).layerIndices.size(), 2u);
    const Vexil::TreeDatabase& trees = data.GetTreeDatabase();
    EXPECT_EQ(trees.m_Instances.size(), 50u);
    ASSERT_EQ(trees.GetRecords().size(), 1u);
    const Vexil::TreePrototypeRecord& record = trees.GetRecords()[0];
    EXPECT_EQ(record.kind, 1);
    EXPECT_NE(static_cast<Mesh*>(record.mesh), nullptr);
    EXPECT_EQ(record.materials.size(), 1u);
    EXPECT_FLOAT_EQ(record.treeHeight, 10.0f);
    EXPECT_EQ(TakeConsole().find("Tree '"), std::string::npos);
}

// The base maps of a level whose layers and blend map load with it are blended on the loading thread and made
// textures on the main thread, the same as a main-thread regeneration makes them; a layer of no file leaves the
// whole blend to the main thread, which reports it.
TEST_F(TerrainAsyncLoadTest, BaseMapsAreBlendedOnTheLoadingThreadWhenTheirTexturesAreLoaded)
{
    for (bool missingLayer : {false, true}) {
        SCOPED_TRACE(missingLayer ? "a missing layer" : "every layer loaded");
        const std::string path = WriteSplatLevel(missingLayer);
        TakeConsole();
        Vexil::TerrainData* data = LoadLevel(path, missingLayer ? 2 : 3);
        ASSERT_NE(data, nullptr);
        Vexil::SplatDatabase& splats = data->GetSplatDatabase();
        EXPECT_EQ(splats.IsBaseMapFromLoadingThread(), !missingLayer);
        EXPECT_EQ(TakeConsole().find("TerrainData is missing splat texture 0.") != std::string::npos, missingLayer);
        EXPECT_FALSE(splats.IsBaseMapDirty());
        Texture2D* baseMap = splats.GetBaseMap();
        Texture2D* specularMap = splats.GetSpecularMetallicBaseMap();
        ASSERT_NE(baseMap, nullptr);
        ASSERT_NE(specularMap, nullptr);
        EXPECT_NE(baseMap->GetInstanceID(), 0);
        const std::vector<ColorRGBA32> base = Pixels(*baseMap), specular = Pixels(*specularMap);
        // Weights 102 red, 77 green, 51 blue and 25 white (the missing layer samples white): each channel the
        // weighted sum of its layers.
        const ColorRGBA32 expected = missingLayer ? ColorRGBA32(127, 204, 178, 255) : ColorRGBA32(127, 102, 76, 255);
        EXPECT_EQ(base.front(), expected);
        EXPECT_EQ(base.back(), expected);
        ASSERT_TRUE(splats.RegenerateBaseMap());
        TakeConsole();
        EXPECT_FALSE(splats.IsBaseMapFromLoadingThread());
        EXPECT_EQ(Pixels(*splats.GetBaseMap()), base);
        EXPECT_EQ(Pixels(*splats.GetSpecularMetallicBaseMap()), specular);
    }
}
