// The terrain component and the terrain manager: defaults and lightmap indices, joining and leaving, height
// queries, the per-camera records (made, kept, rebuilt, dropped) and the stored form.
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/TestSupport/LightingTestModule.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Platform/PhysicsKit/TestSupport/PhysicsKitTestDoubles.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TestSupport/TerrainDataFixture.h"
#include "Runtime/Terrain/TestSupport/TerrainTestModule.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// The frame number the engine sees during these tests. It is file-wide because the time hook is a
// plain function pointer with no state of its own; a test moves time forward by assigning to it.
SInt32 s_TerrainTestFrame = 0;
SInt32 TerrainTestFrame() { return s_TerrainTestFrame; }

// Starts the engine modules a terrain needs and owns what the helpers make. MakeData, MakeTerrain
// and MakeCamera enter their objects in m_Assets or m_Made, and TearDown deletes whatever is still
// listed there, so a test that deletes such an object itself has to take it off its list first.
class TerrainComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Engine.Start({Module::Objects, Module::Textures, Module::TextureObjects, Module::Meshes, Module::ShaderAssets,
                        Module::Rendering, Module::TerrainModule});
        // The counter outlives each fixture, so it goes back to 0 here; otherwise a test that
        // moved it to 101 would leave the next one starting at that frame.
        s_TerrainTestFrame = 0;
        SetTimeManagerHooks({.frameCount = &TerrainTestFrame});
    }
    // Game objects go before assets, so terrains are deleted while the terrain data and materials
    // they point to still exist. The engine stops last, since the deletions need its modules.
    void TearDown() override
    {
        for (Vexil::GameObject* gameObject : m_Made)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        for (Object* object : m_Assets)
            DeleteObject(object);
        ResetTimeManagerHooks();
        m_Engine.Stop();
    }
    // Makes a terrain data asset whose grid has 16 cells a side, doubled for each level: 17 x 17
    // samples at level 0, 256 cells a side at level 4. The scale is per cell in x and z and the
    // full height in y.
    Vexil::TerrainData& MakeData(int levels = 0, const Vector3f& scale = Vector3f(1, 1, 1), bool bumpy = false)
    {
        auto* data = ObjectTest::MakeObject<Vexil::TerrainData>();
        data->Reset();
        TerrainTest::TerrainDataShape shape;
        shape.levels = levels;
        shape.scale = scale;
        // The bumpy height mixes both coordinates without any randomness, so every run gets the
        // same ground. For sample (3, 5) it is 111 ^ 455 = 424. The remainder by 32000 keeps the
        // result within SInt16.
        if (bumpy)
            shape.height = [](int x, int y) { return SInt16(((x * 37) ^ (y * 91)) % 32000); };
        TerrainTest::FillTerrainData(*data, shape);
        m_Assets.push_back(data);
        return *data;
    }
    // Returns a terrain that is already active and in the manager's list. Layer and data are set
    // before the component is added and the object activated, so the terrain joins with both in
    // place. The data may be null.
    Vexil::Terrain& MakeTerrain(Vexil::TerrainData* data, UInt32 layer = 0)
    {
        Vexil::GameObject& gameObject = RenderingTest::MakeTransformObject(m_Made);
        gameObject.SetLayer(layer);
        auto* terrain = ObjectTest::MakeObject<Vexil::Terrain>();
        terrain->Reset();
        terrain->SetTerrainData(data);
        gameObject.AddComponentInternal(terrain);
        gameObject.Activate();
        return *terrain;
    }
    // The mask has one bit per layer and by default covers all 32; ~(1u << 4), for example, leaves
    // out terrains on layer 4.
    Camera& MakeCamera(UInt32 mask = 0xFFFFFFFFu)
    {
        Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, 2, ColorRGBAf(0, 0, 0, 1));
        camera.SetCullingMask(mask);
        return camera;
    }
    // Runs the terrain cull as for one camera. CullAllTerrains is handed only the mask, so the
    // camera has to be made current first, or the records would go to whichever camera was current
    // before.
    static void Cull(Camera& camera)
    {
        GetCameraManager().SetCurrentCamera(&camera);
        Vexil::GetTerrainManager()->CullAllTerrains(camera.GetCullingMask());
    }
    // A script mapper of shaders with one plain pass and a "_MainTex" under the legacy diffuse type's three names;
    // released in turn.
    void ListPlainTerrainShaders()
    {
        // The terrain's shaders are looked up by name through the script mapper in the manager
        // context, so a test calls this before it makes a terrain whose materials need them.
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectFromClassID(ScriptMapper::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
        for (const char* name :
             {"Nature/Terrain/Diffuse", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass", "Diffuse"}) {
            auto* shader = static_cast<Shader*>(
                CreateObjectFromClassID(Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
            // Each shader is parsed from a small source text built around its own name; the
            // "_MainTex" property gives the materials a slot that the base map can be put in.
            shader->SetScriptAndParse(
                std::string("Shader \"") + name +
                "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { } } }");
            m_Mapper->AddShader(shader, name);
            m_Shaders.push_back(shader);
        }
    }
    void ReleasePlainTerrainShaders()
    {
        // The mapper leaves the manager context before anything is deleted, so that no lookup by
        // name can reach a shader or mapper that is already gone.
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
        for (Shader* shader : m_Shaders)
            DeleteObject(shader);
        m_Shaders.clear();
        DeleteObject(m_Mapper);
        m_Mapper = nullptr;
    }

    EngineTestScope m_Engine;
    // Game objects to delete in TearDown together with their components. Cameras are listed here
    // through their game objects as well.
    std::vector<Vexil::GameObject*> m_Made;
    // Terrain data and materials, deleted after the game objects that use them.
    std::vector<Object*> m_Assets;
    // Null unless a test has called ListPlainTerrainShaders. TearDown does not touch the mapper or
    // its shaders, so such a test ends with ReleasePlainTerrainShaders.
    ScriptMapper* m_Mapper = nullptr;
    std::vector<Shader*> m_Shaders;
};

TEST_F(TerrainComponentTest, ResetGivesTheDefaultsAndLightmapIndicesAreCheckedOnTheWayIn)
{
    Vexil::Terrain& terrain = MakeTerrain(nullptr);
    EXPECT_EQ(terrain.m_HeightmapPixelError, 5.0f);
    EXPECT_EQ(terrain.m_HeightmapMaximumLOD, 0);
    EXPECT_EQ(terrain.m_SplatMapDistance, 1000.0f);
    EXPECT_EQ(terrain.m_TreeDistance, 5000.0f);
    EXPECT_EQ(terrain.m_TreeMaximumFullLODCount, 50);
    EXPECT_EQ(terrain.m_DetailObjectDistance, 80.0f);
    EXPECT_EQ(terrain.m_ReflectionProbeUsage, 1);
    EXPECT_EQ(terrain.m_LegacySpecular, ColorRGBA32(127, 127, 127, 255));
    EXPECT_EQ(terrain.m_LegacyShininess, 0.078125f);
    EXPECT_EQ(terrain.GetRenderFlags(), 7);
    // Slot 0 is the baked lightmap and slot 1 the realtime one. Index 65535 stands for no
    // lightmap, and a scale-offset of (1, 1, 0, 0) leaves the UVs as they are.
    for (int which = 0; which < 2; ++which) {
        EXPECT_EQ(terrain.GetLightmapIndex(which), 65535);
        EXPECT_EQ(terrain.GetLightmapScaleOffset(which), Vector4f(1, 1, 0, 0));
        EXPECT_EQ(terrain.GetEffectiveLightmapScaleOffset(which), Vector4f(1, 1, 0, 0));
    }
    EXPECT_EQ(terrain.m_DynamicUVST, Vector4f(1, 1, 0, 0));
    EXPECT_EQ(terrain.m_ChunkDynamicUVST, Vector4f(1, 1, 0, 0));

    // One call of SetLightmapIndex: the value handed in, the 16-bit index expected back and
    // whether the error message is expected in the log.
    struct Case {
        int value;
        UInt16 stored;
        bool logged;
    };
    // -1 and 65535 both mean no lightmap and pass silently. 70000 and -2 are refused with a
    // message and stored as none; merely cut to 16 bits they would have become 4464 and 65534,
    // which look like real indices.
    for (const Case& c : {Case{3, 3, false}, Case{-1, 65535, false}, Case{65535, 65535, false},
                          Case{70000, 65535, true}, Case{-2, 65535, true}}) {
        // A valid index goes in first, so a 65535 read back must come from the call under test and
        // not from the case before. The log capture starts after it and sees that call alone.
        terrain.SetLightmapIndex(7, 1);
        LogCapture log;
        terrain.SetLightmapIndex(c.value, 1);
        const std::string text = log.Stop();
        EXPECT_EQ(terrain.GetLightmapIndex(1), c.stored) << c.value;
        EXPECT_EQ(LogCapture::CountOccurrences(text, "Lightmap index must be less than 65535"), c.logged ? 1 : 0)
            << c.value;
    }
    // The realtime scale-offset takes the extra UV scale-offset.
    terrain.m_DynamicUVST = Vector4f(0.5f, 0.25f, 0.1f, 0.2f);
    // The extra UV transform is applied first and the stored one after it. The scales multiply, 2
    // * 0.5 and 4 * 0.25, and the extra offset is scaled before it is added: 2 * 0.1 + 1 = 1.2 and
    // 4 * 0.2 + 3 = 3.8.
    terrain.SetLightmapScaleOffset(Vector4f(2, 4, 1, 3), 1);
    EXPECT_EQ(terrain.GetEffectiveLightmapScaleOffset(1), Vector4f(1, 1, 1.2f, 3.8f));
}

TEST_F(TerrainComponentTest, TheManagerListsEnabledTerrainsOnceInJoiningOrder)
{
    Vexil::TerrainManager& manager = *Vexil::GetTerrainManager();
    ASSERT_EQ(static_cast<ITerrainManager*>(&manager), GetTerrainManagerInterface());
    EXPECT_EQ(manager.GetActiveTerrain(), nullptr);
    Vexil::TerrainData& data = MakeData();
    Vexil::Terrain& first = MakeTerrain(&data);
    Vexil::Terrain& second = MakeTerrain(&data);
    // The terrain joined when it was made, so adding it a second time must leave the list as it
    // was, without a duplicate.
    manager.AddTerrain(first);
    EXPECT_EQ(manager.GetActiveTerrains(), (std::vector<Vexil::Terrain*>{&first, &second}));
    // The asset's users are game objects, not terrain components, so the entry is looked up by the
    // terrain's game object.
    EXPECT_TRUE(data.ContainsUser(&first.GetGameObject()));
    first.SetEnabled(false);
    // The active terrain is the first in the list, so the second moves up once the first leaves.
    // Leaving also ends the first one's entry among the data's users.
    EXPECT_EQ(manager.GetActiveTerrain(), &second);
    EXPECT_FALSE(data.ContainsUser(&first.GetGameObject()));
    first.SetEnabled(true);
    // A terrain that is enabled again joins at the end and does not get its old place back.
    EXPECT_EQ(manager.GetActiveTerrains(), (std::vector<Vexil::Terrain*>{&second, &first}));
    // Changing the data moves the user entry.
    Vexil::TerrainData& other = MakeData();
    first.SetTerrainData(&other);
    EXPECT_FALSE(data.ContainsUser(&first.GetGameObject()));
    EXPECT_TRUE(other.ContainsUser(&first.GetGameObject()));
}

TEST_F(TerrainComponentTest, InterpolatedHeightsAnswerInsideTheTerrainOnly)
{
    Vexil::TerrainData& data = MakeData(0, Vector3f(2, 100, 3));
    ITerrainManager& manager = *GetTerrainManagerInterface();
    const Vector3f position(10, 5, -20);
    // 16 cells of 2 by 3 units give 32 by 48; the height is the scale's y as it stands.
    const Vector3f size = manager.GetTerrainSize(data.GetHeightmap());
    EXPECT_EQ(size, Vector3f(32, 100, 48));
    float height = 0.0f;
    // The far corner still counts as inside: the offset (32, 48) is exactly the size and lands on
    // the last sample, (16, 16). The answer is a world height, so the position's y of 5 is added
    // to the sample.
    ASSERT_TRUE(manager.GetInterpolatedHeight(&data, position, position + Vector3f(32, 0, 48), height));
    EXPECT_FLOAT_EQ(height, 5.0f + data.GetHeightmap().GetHeight(16, 16));
    EXPECT_TRUE(manager.GetInterpolatedHeight(&data, position, position, height));
    EXPECT_FLOAT_EQ(height, 5.0f + data.GetHeightmap().GetHeight(0, 0));
    // One point just past each of the four sides; any of them must be refused instead of being
    // clamped to the edge.
    for (const Vector3f& outside :
         {Vector3f(32.001f, 0, 10), Vector3f(10, 0, 48.001f), Vector3f(-0.001f, 0, 0), Vector3f(0, 0, -0.001f)})
        EXPECT_FALSE(manager.GetInterpolatedHeight(&data, position, position + outside, height)) << outside.x;
    EXPECT_FALSE(manager.GetInterpolatedHeight(nullptr, position, position, height));
    Vexil::Terrain& terrain = MakeTerrain(&data);
    // The query takes the data asset. Handed the terrain component, it answers false even though
    // that terrain has data.
    EXPECT_FALSE(manager.GetInterpolatedHeight(&terrain, position, position, height));
    // Bounds are the heightmap's at the terrain's position; none without data.
    terrain.GetGameObject().GetTransformPtr()->SetLocalPosition(position);
    const AABB bounds = manager.GetTerrainBounds(terrain);
    EXPECT_EQ(bounds.m_Center, data.GetHeightmap().GetBounds().m_Center + position);
    terrain.SetTerrainData(nullptr);
    EXPECT_EQ(manager.GetTerrainBounds(terrain).m_Extent, Vector3f(0, 0, 0));
}

TEST_F(TerrainComponentTest, EachCameraGetsItsRecordWhichLivesWhileTheCameraDrawsTheTerrain)
{
    Vexil::TerrainData& data = MakeData();
    Vexil::Terrain& terrain = MakeTerrain(&data, 4);
    Vexil::Terrain& empty = MakeTerrain(nullptr, 4);
    Camera& a = MakeCamera();
    Camera& b = MakeCamera();
    // This mask has every layer but 4, the layer both terrains are on.
    Camera& blind = MakeCamera(~(1u << 4));
    Cull(a);
    Cull(b);
    Cull(blind);
    // Only cameras a and b have a record: the blind camera's mask leaves the terrain out. The
    // terrain without data gets no record from any camera.
    ASSERT_EQ(terrain.GetCameraRenderers().size(), 2u);
    EXPECT_EQ(empty.GetCameraRenderers().size(), 0u);
    // The list of frame terrains tells of the latest cull alone. That was the blind camera's, so
    // it is empty although two cameras drew the terrain before.
    EXPECT_EQ(Vexil::GetTerrainManager()->GetFrameTerrains().size(), 0u);
    Vexil::TerrainRenderer* aRenderer = terrain.GetRendererForCamera(a.GetInstanceID());
    ASSERT_NE(aRenderer, nullptr);

    // Camera b stops drawing at frame 0: its record goes on the 101st frame after, at a's cull.
    s_TerrainTestFrame = 100;
    Cull(a);
    EXPECT_EQ(terrain.GetCameraRenderers().size(), 2u);
    // Camera b's record was last used at frame 0. An age of 100 frames is still kept and 101 is
    // not. Camera a's record was used again at frame 100, so its age here is 1.
    s_TerrainTestFrame = 101;
    Cull(a);
    ASSERT_EQ(terrain.GetCameraRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetCameraRenderers()[0].cameraID, a.GetInstanceID());
    // A still terrain keeps its renderer; a moved one builds a new one.
    EXPECT_EQ(terrain.GetRendererForCamera(a.GetInstanceID()), aRenderer);
    // The one rebuild is the one made with the renderer itself; the later culls of an unmoved
    // terrain add none.
    EXPECT_EQ(aRenderer->GetRebuildCount(), 1);
    terrain.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(1, 0, 0));
    Cull(a);
    ASSERT_EQ(terrain.GetCameraRenderers().size(), 1u);
    // The renderer is looked up again because the move replaced the one aRenderer points to; that
    // pointer must not be followed from here on.
    EXPECT_EQ(terrain.GetRendererForCamera(a.GetInstanceID())->GetPosition(), Vector3f(1, 0, 0));
}

TEST_F(TerrainComponentTest, ChangeFlagsFlushAtOnceOrWaitForTheNextCull)
{
    Vexil::TerrainData& data = MakeData();
    Vexil::Terrain& terrain = MakeTerrain(&data);
    Camera& camera = MakeCamera();
    Cull(camera);
    Vexil::TerrainRenderer* renderer = terrain.GetRendererForCamera(camera.GetInstanceID());
    ASSERT_NE(renderer, nullptr);
    // With the delayed flag the change is only noted: the renderer is not rebuilt and both flags
    // stay pending, together 5. The next cull does the rebuild and clears them.
    terrain.OnTerrainChanged(Vexil::kTerrainHeightmapChanged | Vexil::kTerrainDelayedHeightmapUpdate);
    EXPECT_EQ(renderer->GetRebuildCount(), 1);
    EXPECT_EQ(terrain.GetPendingChangeFlags(), 5);
    Cull(camera);
    EXPECT_EQ(renderer->GetRebuildCount(), 2);
    EXPECT_EQ(terrain.GetPendingChangeFlags(), 0);
    // This flag acts at once and drops all camera records, so the renderer pointer held above is
    // dead until it is fetched again after the next cull.
    terrain.OnTerrainChanged(Vexil::kTerrainFlushEverythingImmediately);
    EXPECT_TRUE(terrain.GetCameraRenderers().empty());
    // The renderers copy the terrain's lightmaps when made and when they change.
    terrain.SetLightmapIndex(2, 0);
    Cull(camera);
    renderer = terrain.GetRendererForCamera(camera.GetInstanceID());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetLightmapIndex(0), 2);
    terrain.SetLightmapIndex(9, 1);
    EXPECT_EQ(renderer->GetLightmapIndex(1), 9);
}

// Records are keyed by the camera's instance ID: a camera made where a destroyed one lived gets a new record and
// the destroyed camera's is dropped.
TEST_F(TerrainComponentTest, ADestroyedCamerasRecordIsNeverTakenForANewCamera)
{
    Vexil::TerrainData& data = MakeData();
    Vexil::Terrain& terrain = MakeTerrain(&data);
    Camera& doomed = MakeCamera();
    // The ID is read while the camera still exists, for the comparison at the end.
    const SInt32 doomedID = doomed.GetInstanceID();
    Cull(doomed);
    ASSERT_EQ(terrain.GetCameraRenderers().size(), 1u);
    Vexil::GameObject* doomedObject = &doomed.GetGameObject();
    // The object leaves m_Made before it is deleted, so that TearDown does not delete it a second
    // time.
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), doomedObject));
    ObjectTest::DeleteGameObjectWithComponents(*doomedObject);
    Camera& fresh = MakeCamera();
    Cull(fresh);
    // The frame is still 0, so the old record cannot have gone by age; it goes because its camera
    // no longer exists.
    ASSERT_EQ(terrain.GetCameraRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetCameraRenderers()[0].cameraID, fresh.GetInstanceID());
    EXPECT_NE(fresh.GetInstanceID(), doomedID);
}

TEST_F(TerrainComponentTest, ClearLightmapIndicesLeavesPersistentTerrainsAlone)
{
    Vexil::Terrain& scene = MakeTerrain(nullptr);
    Vexil::Terrain& kept = MakeTerrain(nullptr);
    // Both terrains get the same values, so the persistent flag is the only difference between
    // them when the indices are cleared.
    for (Vexil::Terrain* terrain : {&scene, &kept}) {
        terrain->SetLightmapIndex(4, 0);
        terrain->SetLightmapIndex(5, 1);
        terrain->SetLightmapScaleOffset(Vector4f(2, 2, 1, 1), 0);
    }
    kept.SetIsPersistent(true);
    GetTerrainManagerInterface()->ClearLightmapIndices();
    EXPECT_EQ(scene.GetLightmapIndex(0), 65535);
    EXPECT_EQ(scene.GetLightmapIndex(1), 65535);
    EXPECT_EQ(scene.GetLightmapScaleOffset(0), Vector4f(1, 1, 0, 0));
    // Clearing puts both slots of the scene's terrain back to none and its scale-offset back to
    // identity, while the persistent one keeps its index 4.
    EXPECT_EQ(kept.GetLightmapIndex(0), 4);
    kept.SetIsPersistent(false);
}

TEST_F(TerrainComponentTest, TheStoredFormWritesBackWhatItReadsWithTheLightmapFlags)
{
    Vexil::TerrainData& data = MakeData();
    Vexil::Terrain& written = MakeTerrain(&data);
    // The pixel error, lightmap index and scale-offset differ from their defaults of 5, 65535 and
    // (1, 1, 0, 0), so a field that was not read would show.
    written.m_HeightmapPixelError = 7.5f;
    written.m_MaterialType = 2;
    written.SetLightmapIndex(3, 0);
    written.SetLightmapScaleOffset(Vector4f(0.5f, 0.5f, 0.25f, 0), 0);
    written.m_CastShadows = false;
    TypeTree tree;
    GenerateTypeTreeForObject(written, tree, 0);
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(written);
    std::vector<UInt8> swapped = bytes;
    // Swapping goes by the type tree because the bytes have to be reversed within each field, and
    // only the tree tells where a field begins and how wide it is.
    SerializationTest::SwapBytesByTypeTree(tree, swapped);
    // The same object is read three ways: the bytes as written, the bytes in the opposite order
    // with swapping on, and through the checked reader that goes by the type tree.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // The object is not reset before the read, so the values checked below come from the
        // stored bytes and not from the defaults.
        auto* read = ObjectTest::MakeObject<Vexil::Terrain>();
        if (kind == 0)
            EXPECT_EQ(ObjectTest::ReadObject(*read, bytes, false), SInt64(bytes.size()));
        else if (kind == 1)
            EXPECT_EQ(ObjectTest::ReadObject(*read, swapped, true), SInt64(bytes.size()));
        else
            ObjectTest::ReadObjectChecked(*read, bytes, tree);
        EXPECT_EQ(read->GetTerrainData(), &data);
        EXPECT_EQ(read->m_HeightmapPixelError, 7.5f);
        EXPECT_EQ(read->m_MaterialType, 2);
        EXPECT_EQ(read->GetLightmapIndex(0), 3);
        EXPECT_EQ(read->GetLightmapScaleOffset(0), Vector4f(0.5f, 0.5f, 0.25f, 0));
        EXPECT_FALSE(read->m_CastShadows);
        // Writing the object again and comparing all the bytes also covers the fields that are not
        // checked one by one above.
        EXPECT_EQ(ObjectTest::WriteObject(*read), bytes);
        DeleteObject(read);
    }
    for (const char* name : {"m_LightmapIndex", "m_LightmapIndexDynamic", "m_LightmapTilingOffset",
                             "m_LightmapTilingOffsetDynamic", "m_DynamicUVST", "m_ChunkDynamicUVST"}) {
        const TypeTreeCursor node = tree.Root().FindByPath(name);
        ASSERT_FALSE(node.IsNull()) << name;
        // The result is compared with the whole mask, since both bits must be set; testing for
        // non-zero would pass with just one of them.
        EXPECT_EQ(node.GetNode().m_MetaFlag & 0x800001u, 0x800001u) << name;
    }
    EXPECT_STREQ(tree.Root().FindByPath("m_LegacySpecular").GetTypeName(), "ColorRGBA");
}

// A cull puts one patch renderer per drawn patch into the camera's one-frame renderers; drawing one fills its
// vertices and draws its edge mask's pattern; a patch whose terrain renderer is gone draws nothing.
TEST_F(TerrainComponentTest, DrawnPatchesGoToTheCamerasListAndDrawTheirPatternOfTheirMask)
{
    // The device lives on this test's stack and is unset at the end, while the terrain lives on
    // until TearDown. The renderers and their buffers therefore have to go within the test body.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    Vexil::TerrainData& data = MakeData(2, Vector3f(1, 30, 1), true);
    Vexil::Terrain& terrain = MakeTerrain(&data, 5);
    auto* material = ObjectTest::MakeObject<Vexil::Material>();
    m_Assets.push_back(material);
    // This test lists no terrain shaders in a script mapper. With material type 3 and a template
    // set, the terrain still gets its two pass materials.
    terrain.m_MaterialType = 3;
    terrain.SetMaterialTemplate(material);
    ASSERT_NE(terrain.GetSplatMaterials(), nullptr);
    Vexil::Material* passes[Vexil::SplatMaterials::kMaxPasses] = {};
    ASSERT_EQ(terrain.GetSplatMaterials()->GetPassMaterials(passes), 2);
    // The terrain is moved off the origin, so patch bounds left in the terrain's own space would
    // not match the world bounds compared below.
    terrain.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(3, 0, 4));
    // The camera's pixel rectangle follows the window, which therefore gets its size before the
    // cull; the 480 checked below is the window's height.
    GetCameraManager().SetWindowRect(Rectf(0, 0, 640, 480));
    Camera& camera = MakeCamera();
    camera.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(8, 5, 8));
    ASSERT_EQ(camera.GetPixelRect().height, 480.0f);
    Cull(camera);
    Vexil::TerrainRenderer* renderer = terrain.GetRendererForCamera(camera.GetInstanceID());
    ASSERT_NE(renderer, nullptr);
    std::vector<const Vexil::TerrainPatch*> drawn;
    renderer->CollectDrawnPatches(drawn);
    ASSERT_GT(drawn.size(), 1u);
    IntermediateRendererList& list = camera.GetIntermediateRenderers();
    // Near patches draw once with each of the two pass materials (the fixture's two alpha maps).
    ASSERT_EQ(list.GetCount(), 2 * drawn.size());
    for (size_t i = 0; i < list.GetCount(); ++i) {
        // The cast holds because the terrain cull is the only thing here that adds to this
        // camera's list.
        auto& patchRenderer = static_cast<Vexil::TerrainPatchRenderer&>(list.GetRenderer(i));
        const SInt32 materialID = patchRenderer.GetMaterial(0).GetInstanceID();
        EXPECT_TRUE(materialID == passes[0]->GetInstanceID() || materialID == passes[1]->GetInstanceID());
        // The patch index is the link from a list entry back to the patch it draws, whose bounds
        // and edge mask give the expected values.
        const Vexil::TerrainPatch& patch = renderer->GetPatches()[size_t(patchRenderer.GetPatchIndex())];
        EXPECT_EQ(patchRenderer.GetTransformInfo().worldAABB.m_Center, patch.worldBounds.m_Center);
        // The list culls by the bounds and layer it took when the renderer joined: those of the patch.
        const RendererList culled = list.GetRendererList();
        EXPECT_EQ(culled.bounds[i].m_Center, patch.worldBounds.m_Center);
        EXPECT_EQ(culled.bounds[i].m_Extent, patch.worldBounds.m_Extent);
        EXPECT_EQ(culled.nodes[i].layer, 5);
        // The record is emptied before each draw, so draws[0] belongs to this patch renderer
        // alone.
        device.ClearRecord();
        patchRenderer.Render(0, ShaderChannelAssignment());
        ASSERT_EQ(device.draws.size(), 1u);
        ASSERT_EQ(device.draws[0].ranges.size(), 1u);
        // The number of indices depends on the edge mask, since a side stitched to a coarser
        // neighbour has its own triangle pattern. The vertices stay the same for every mask: 17 x
        // 17 = 289, at 32 bytes each.
        EXPECT_EQ(device.draws[0].ranges[0].indexCount,
                  Vexil::TerrainRenderer::GetPatchTriangles(patch.edgeMask).size());
        EXPECT_EQ(device.draws[0].ranges[0].vertexCount, 289u);
        EXPECT_EQ(device.draws[0].vertices.size(), 289u * 32u);
    }
    // Drawing again refills nothing; a destroyed terrain renderer leaves its patch renderers drawing nothing.
    device.ClearRecord();
    // This renderer was already drawn in the loop and its patch has not changed since, so its
    // vertex buffer is still good.
    static_cast<Vexil::TerrainPatchRenderer&>(list.GetRenderer(0)).Render(0, ShaderChannelAssignment());
    EXPECT_EQ(device.Count("UpdateVertexBuffer"), 0u);
    // The camera's list still holds the patch renderers after this. They outlive the terrain
    // renderer they were made from and have to notice that it is gone.
    terrain.DestroyAllCameraRenderers();
    device.ClearRecord();
    static_cast<Vexil::TerrainPatchRenderer&>(list.GetRenderer(0)).Render(0, ShaderChannelAssignment());
    EXPECT_TRUE(device.draws.empty());
    // Emptying the list lets go of the last buffers. It comes before the counts are checked and
    // before the device is unset.
    list.Clear();
    EXPECT_EQ(device.liveVertexBuffers, 0);
    EXPECT_EQ(device.liveIndexBuffers, 0);
    SetGfxDevice(nullptr);
}

TEST_F(TerrainComponentTest, TheAssetTellsItsUsersToRebuildOnLoadAndThatItGoesBeforeItIsReleased)
{
    Vexil::TerrainData& data = MakeData();
    Vexil::Terrain& first = MakeTerrain(&data);
    Vexil::Terrain& second = MakeTerrain(&data);
    Camera& camera = MakeCamera();
    Cull(camera);
    ASSERT_EQ(first.GetCameraRenderers().size(), 1u);
    ASSERT_EQ(second.GetCameraRenderers().size(), 1u);
    // A user destroyed without leaving the set is skipped.
    Vexil::GameObject& gone = RenderingTest::MakeTransformObject(m_Made);
    data.InsertUser(&gone);
    // The helper put the object at the end of m_Made, so taking off the last entry removes exactly
    // this one, and TearDown does not meet it again.
    m_Made.pop_back();
    ObjectTest::DeleteGameObjectWithComponents(gone);
    data.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_TRUE(first.GetCameraRenderers().empty());
    EXPECT_TRUE(second.GetCameraRenderers().empty());
    // The two terrains and the entry of the destroyed object: a dead user is passed over during
    // the notice but not taken out of the set.
    EXPECT_EQ(data.GetUsers().size(), 3u);
    data.MainThreadCleanup();
    // Only this one bit is tested, because other changes may be pending on the terrain at the same
    // time.
    EXPECT_EQ(first.GetPendingChangeFlags() & Vexil::kTerrainWillBeDestroyed, Vexil::kTerrainWillBeDestroyed);
    EXPECT_EQ(second.GetPendingChangeFlags() & Vexil::kTerrainWillBeDestroyed, Vexil::kTerrainWillBeDestroyed);
}

// After an additive load the loaded terrains' baked lightmaps come behind the scene's own; a single load and
// terrains without a lightmap are left alone.
TEST(TerrainLevelLoadTest, AnAdditiveLoadMovesTheLoadedTerrainsLightmapsBehindTheScenes)
{
    // This test does not use the fixture because it needs the lighting module, which the fixture
    // does not start. It therefore registers and deletes its objects itself.
    EngineTestScope engine({Module::Objects, Module::Textures, Module::TextureObjects, Module::Lighting,
                            Module::Rendering, Module::TerrainModule});
    auto* scene = ObjectTest::MakeObject<LightmapSettings>();
    scene->Reset();
    // The scene has three lightmaps and the loaded level two, so loaded indices have to move up by
    // 3, the scene's count and not the level's.
    scene->SetLightmaps(std::vector<LightmapData>(3));
    GetManagerContext().SetManager(ManagerContext::kLightmapSettings, scene);
    auto* level = ObjectTest::MakeObject<LightmapSettings>();
    level->Reset();
    level->SetLightmaps(std::vector<LightmapData>(2));
    auto* lit = ObjectTest::MakeObject<Vexil::Terrain>();
    lit->Reset();
    lit->SetLightmapIndex(0, 0);
    lit->SetLightmapIndex(1, 1);
    auto* unlit = ObjectTest::MakeObject<Vexil::Terrain>();
    unlit->Reset();
    LoadedObjectQueue loaded(kMemTempAlloc);
    for (Object* object : std::initializer_list<Object*>{level, lit, unlit})
        loaded.Add(object);
    // The second argument tells an additive load from a single one. At 0 nothing moves; at 1 the
    // baked index goes from 0 to 3.
    Vexil::TerrainManager::OffsetLoadedLightmapIndices(loaded, 0);
    EXPECT_EQ(lit->GetLightmapIndex(0), 0);
    Vexil::TerrainManager::OffsetLoadedLightmapIndices(loaded, 1);
    EXPECT_EQ(lit->GetLightmapIndex(0), 3);
    // Only the baked slot moves; the realtime index stays at 1.
    EXPECT_EQ(lit->GetLightmapIndex(1), 1);
    // No lightmap has to stay no lightmap: 65535 + 3 would wrap to 2 in 16 bits and point at a
    // real one.
    EXPECT_EQ(unlit->GetLightmapIndex(0), 65535);
    // The settings are taken out of the manager context before they are deleted, so the context is
    // not left with a pointer to a deleted object.
    GetManagerContext().SetManager(ManagerContext::kLightmapSettings, nullptr);
    for (Object* object : std::initializer_list<Object*>{scene, level, lit, unlit})
        DeleteObject(object);
    // The built-in textures the lighting module's start-up made.
    MaterialTest::DeleteAllObjects();
}

// Keeps a copy of every heightfield description it is handed.
class HeightfieldRecorder final : public PhysicsModule {
public:
    void* CookCollisionMesh(Mesh&, bool, const Matrix4x4f&, UInt32) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
    // The description only points at its samples, so they are copied separately while the pointer
    // is good. The descriptions pile up, but the samples are those of the latest call alone.
    void* CreateHeightField(const void* description) override
    {
        const auto& desc = *static_cast<const physicskit::PkHeightFieldDesc*>(description);
        descriptions.push_back(desc);
        const auto* first = static_cast<const physicskit::PkHeightFieldSample*>(desc.samples.data);
        samples.assign(first, first + desc.samples.count);
        // The address serves as a recognisable non-null handle and nothing reads what it points
        // to. The first call returns made[1]; from the fifth on the handles repeat.
        return &made[descriptions.size() % 4];
    }
    void ReleaseKitObject(void* object) override { released.push_back(object); }

    std::vector<physicskit::PkHeightFieldDesc> descriptions;
    std::vector<physicskit::PkHeightFieldSample> samples;
    std::vector<void*> released;
    int made[4] = {};
};

TEST_F(TerrainComponentTest, TheHeightmapDescribesItsGridToThePhysicsKitAndReleasesItsHeightfield)
{
    HeightfieldRecorder physics;
    // The recorder has to be in place before the data wakes, since waking is what makes the
    // heightfield.
    SetPhysicsModuleInterface(&physics);
    {
        Vexil::TerrainData& data = MakeData();
        data.AwakeFromLoad(kDidLoadFromDisk);
        ASSERT_EQ(physics.descriptions.size(), 1u);
        const physicskit::PkHeightFieldDesc& desc = physics.descriptions[0];
        EXPECT_EQ(desc.nbRows, 17u);
        EXPECT_EQ(desc.nbColumns, 17u);
        EXPECT_EQ(desc.samples.count, 289u);
        EXPECT_EQ(desc.samples.stride, 4u);
        EXPECT_EQ(desc.thickness, -2.5f);
        EXPECT_EQ(desc.convexEdgeThreshold, 4.0f);
        ASSERT_EQ(physics.samples.size(), 289u);
        // Row x, column y.
        EXPECT_EQ(physics.samples[3 * 17 + 5].height, data.GetHeightmap().GetRawHeight(3, 5));
        EXPECT_EQ(physics.samples[3 * 17 + 5].materialIndex0, 0x80);
        void* field = data.GetHeightmap().GetPhysicsHeightfield();
        // Asking for the heightfield returns the one made on loading; it does not make another.
        EXPECT_EQ(physics.descriptions.size(), 1u);
        // A grid refused by its checks has none.
        data.GetHeightmap().SetHeights(13, Vector3f(1, 1, 1), nullptr);
        // Setting new heights releases the old field exactly once, even though the new grid is
        // refused. Asking afterwards gives null and does not try to make one.
        EXPECT_EQ(physics.released, std::vector<void*>{field});
        EXPECT_EQ(data.GetHeightmap().GetPhysicsHeightfield(), nullptr);
        EXPECT_EQ(physics.descriptions.size(), 1u);
    }
    // The recorder is about to go out of scope, so the module pointer is cleared first.
    SetPhysicsModuleInterface(nullptr);
}

// Makes the kit's heightfields for real, in a kit of its own.
class KitHeightfields final : public PhysicsModule {
public:
    // Each step needs the one before it: the foundation makes the physics object, which makes the
    // material and the scene.
    KitHeightfields()
    {
        foundation = physicskit::PkCreateFoundation(physicskit::PK_PHYSICS_VERSION, allocator, errors);
        physics =
            physicskit::PkCreatePhysics(physicskit::PK_PHYSICS_VERSION, *foundation, physicskit::PkTolerancesScale());
        material = physics->createMaterial(0.5f, 0.5f, 0.0f);
        physicskit::PkSceneDesc desc(physics->getTolerancesScale());
        // The scene gets an inline dispatcher and a filter that treats every pair of shapes alike.
        // The test that uses this class only casts rays against one static body.
        desc.cpuDispatcher = &dispatcher;
        desc.filterShader = [](uint32_t, physicskit::PkFilterData, uint32_t, physicskit::PkFilterData,
                               uint16_t& pairFlags, const void*, uint32_t) -> uint16_t {
            pairFlags = physicskit::eSOLVE_CONTACT | physicskit::eDETECT_DISCRETE_CONTACT;
            return physicskit::eDEFAULT;
        };
        scene = physics->createScene(desc);
        EXPECT_NE(scene, nullptr);
    }
    // Released in the reverse order of creation. Heightfields made here must already be gone,
    // since releasing one goes through the kit.
    ~KitHeightfields() override
    {
        scene->release();
        physics->release();
        foundation->release();
    }
    void* CookCollisionMesh(Mesh&, bool, const Matrix4x4f&, UInt32) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
    // The caller owns the heightfield and hands it back through ReleaseKitObject; nothing is kept
    // here.
    void* CreateHeightField(const void* description) override
    {
        return physics->createHeightField(*static_cast<const physicskit::PkHeightFieldDesc*>(description));
    }
    void ReleaseKitObject(void* object) override { static_cast<physicskit::PkHeightField*>(object)->release(); }

    // The allocator, error sink and dispatcher are members and the kit holds on to them. They are
    // destroyed after the destructor's body has run, so they still exist while the kit shuts down.
    physicskit::CountingAllocator allocator;
    physicskit::RecordingErrors errors;
    physicskit::InlineDispatcher dispatcher;
    physicskit::PkFoundation* foundation = nullptr;
    physicskit::PkPhysics* physics = nullptr;
    physicskit::PkMaterial* material = nullptr;
    physicskit::PkScene* scene = nullptr;
};

// The heightfield the terrain hands the kit, placed at the terrain with its scales, is the terrain's surface: a
// ray down through the physics scene hits at the interpolated height, on the patch triangles' diagonals too.
TEST_F(TerrainComponentTest, ARayDownOntoTheHeightfieldHitsAtTheInterpolatedHeight)
{
    KitHeightfields physics;
    SetPhysicsModuleInterface(&physics);
    {
        // The three scales and the three coordinates all differ, so a mix-up of axes or a missing
        // offset changes the height that is hit.
        const Vector3f scale(2, 30, 3), position(5, -2, 7);
        Vexil::TerrainData& data = MakeData(1, scale, true);
        data.AwakeFromLoad(kDidLoadFromDisk);
        Vexil::Heightmap& heightmap = data.GetHeightmap();
        auto* field = static_cast<physicskit::PkHeightField*>(heightmap.GetPhysicsHeightfield());
        ASSERT_NE(field, nullptr);
        // Raw samples are turned into world units by scale.y / kMaxHeight, so a raw value of
        // kMaxHeight stands 30 units high. Rows run along x and columns along z, which gives the
        // order of the last two scales.
        const physicskit::PkGeometry geometry =
            physicskit::PkHeightFieldGeometry(field, 0, scale.y / Vexil::Heightmap::kMaxHeight, scale.x, scale.z);
        ASSERT_TRUE(geometry.isValid());
        physicskit::PkRigidStatic* ground = physics.physics->createRigidStatic(
            physicskit::PkTransform{physicskit::PkQuat(), physicskit::PkVec3{position.x, position.y, position.z}});
        // The shape has to take part in scene queries, or the ray would pass through it.
        ASSERT_NE(ground->createShape(geometry, *physics.material,
                                      physicskit::eSIMULATION_SHAPE | physicskit::eSCENE_QUERY_SHAPE),
                  nullptr);
        physics.scene->addActor(*ground);
        const Vector3f size = heightmap.GetSize();
        // There are 32 cells a side, so a uv times 32 gives the place in the grid: (0.5, 0.5) is
        // exactly sample (16, 16), (0.13, 0.71) lies inside cell (4, 22), and (0.999, 0.999) is in
        // the last cell with equal fractions along x and z.
        for (const Vector2f& uv : {Vector2f(0.5f, 0.5f), Vector2f(0.13f, 0.71f), Vector2f(0.9f, 0.05f),
                                   Vector2f(0.3f + 0.25f / 32, 0.6f + 0.5f / 32), Vector2f(0.999f, 0.999f)}) {
            SCOPED_TRACE(testing::Message() << uv.x << "," << uv.y);
            physicskit::PkHitBuffer<physicskit::PkRaycastHit> hits;
            // The ray starts at y = 100, above the highest possible ground of -2 + 30 = 28, and
            // its length of 500 reaches well below the terrain.
            const physicskit::PkVec3 origin{position.x + uv.x * size.x, 100, position.z + uv.y * size.z};
            ASSERT_TRUE(physics.scene->raycast(origin, physicskit::PkVec3{0, -1, 0}, 500.0f, hits));
            // The interpolated height is relative to the terrain, while the hit is in world space,
            // so the position's y is added.
            EXPECT_NEAR(hits.block.position.y, position.y + heightmap.GetInterpolatedHeight(uv.x, uv.y), 1e-4f);
        }
        // The body goes first, because its shape uses the heightfield that is released with the
        // asset below.
        ground->release();
        // The asset goes while the kit that made its heightfield is up: the heightfield is released with it.
        m_Assets.erase(std::remove(m_Assets.begin(), m_Assets.end(), &data), m_Assets.end());
        DeleteObject(&data);
    }
    SetPhysicsModuleInterface(nullptr);
    EXPECT_TRUE(physics.errors.messages.empty());
}

TEST_F(TerrainComponentTest, MadeTerrainObjectsShowTheirDataAndUsersListsAreRepaired)
{
    Vexil::TerrainData& data = MakeData();
    ITerrainManager& manager = *GetTerrainManagerInterface();
    Vexil::GameObject& made = manager.CreateTerrainGameObject(&data);
    // The manager makes the object and leaves it to the caller, so it is listed for TearDown.
    m_Made.push_back(&made);
    EXPECT_STREQ(made.GetName(), "Terrain");
    EXPECT_TRUE(made.IsActive());
    auto* terrain = static_cast<Vexil::Terrain*>(made.FindComponentByClassID(Vexil::Terrain::GetClassIDStatic()));
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->GetTerrainData(), &data);
    EXPECT_TRUE(data.ContainsUser(&made));
    EXPECT_EQ(manager.GetActiveTerrain(), terrain);
    // A terrain may be made without data. It joins the manager all the same, and refreshing the
    // users has to get past it.
    Vexil::GameObject& empty = manager.CreateTerrainGameObject(nullptr);
    m_Made.push_back(&empty);
    // A user entry lost from the asset comes back.
    data.EraseUser(&made);
    manager.RefreshTerrainDataUsers();
    EXPECT_TRUE(data.ContainsUser(&made));
    EXPECT_EQ(Vexil::GetTerrainManager()->GetActiveTerrains().size(), 2u);
}

TEST_F(TerrainComponentTest, TheGIMeshIsAUnitQuadMadeOnceAndDeletedWithTheTerrain)
{
    Vexil::Terrain& terrain = MakeTerrain(nullptr);
    Mesh* mesh = GetTerrainManagerInterface()->GetTerrainGIMesh(terrain);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(terrain.GetTerrainGIMesh(), mesh);
    EXPECT_EQ(mesh->GetHideFlags(), 61u);
    // GetVertices writes into the memory it is given, so the vector must already have room for the
    // quad's four corners.
    std::vector<Vector3f> positions(4);
    mesh->GetVertices(positions.data());
    EXPECT_EQ(positions[3], Vector3f(1, 0, 1));
    std::vector<SInt32> triangles;
    mesh->GetTriangles(triangles);
    // Two triangles that share the edge between corners 1 and 2.
    EXPECT_EQ(triangles, (std::vector<SInt32>{0, 1, 2, 2, 1, 3}));
    // The mesh is followed by its ID because the pointer is dead after the reset; looking the ID
    // up then gives null.
    const SInt32 id = mesh->GetInstanceID();
    terrain.Reset();
    EXPECT_EQ(static_cast<Mesh*>(PPtr<Mesh>::FromInstanceID(id)), nullptr);
}

// The manager hands each terrain's renderer the same camera's renderers of its neighbours before stitching: a
// fine patch at the seam is never drawn beside a neighbour two levels coarser.
TEST_F(TerrainComponentTest, NeighbouringTerrainsAreStitchedAcrossTheirSeamForTheCamera)
{
    GetCameraManager().SetWindowRect(Rectf(0, 0, 640, 480));
    Vexil::TerrainData& data = MakeData(4, Vector3f(1, 40, 1), true);
    Vexil::Terrain& left = MakeTerrain(&data);
    Vexil::Terrain& right = MakeTerrain(&data);
    // At level 4 with unit cells the terrain is 256 wide, so this puts the right one's near edge
    // exactly on the left one's far edge.
    right.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(256, 0, 0));
    // The first argument is the neighbour towards smaller x and the second the one towards larger
    // x. Each terrain is told of the other.
    left.SetNeighbors(nullptr, &right, nullptr, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    Camera& camera = MakeCamera();
    // The camera stands 6 units from the seam at x = 256, where patches are finest and changes of
    // level from one terrain to the other matter most.
    camera.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(250, 45, 128));
    Cull(camera);
    Vexil::TerrainRenderer* renderers[2] = {left.GetRendererForCamera(camera.GetInstanceID()),
                                            right.GetRendererForCamera(camera.GetInstanceID())};
    ASSERT_NE(renderers[0], nullptr);
    ASSERT_NE(renderers[1], nullptr);
    int seamPatches = 0;
    for (Vexil::TerrainRenderer* renderer : renderers) {
        std::vector<const Vexil::TerrainPatch*> drawn;
        renderer->CollectDrawnPatches(drawn);
        for (const Vexil::TerrainPatch* patch : drawn)
            for (int direction = 0; direction < 4; ++direction) {
                Vexil::TerrainRenderer* owner = nullptr;
                // The neighbour is the patch of the same level on that side. It may belong to the
                // other terrain, and owner then names that terrain's renderer.
                const Vexil::TerrainPatch* neighbour = renderer->GetNeighbourPatch(*patch, direction, &owner);
                if (neighbour == nullptr)
                    continue;
                seamPatches += owner != renderer ? 1 : 0;
                // A hidden neighbour means that side is covered by a coarser patch. Neighbours in
                // any other state need no check here.
                if (neighbour->state != Vexil::kTerrainPatchHidden)
                    continue;
                // The edge mask has one bit per direction, and it is clear towards a coarser
                // neighbour.
                EXPECT_EQ((patch->edgeMask >> direction) & 1, 0);
                // The patch one level up that covers neighbour (5, 2) is (2, 1). It has to be the
                // drawn one; were it hidden too, the ground there would be two levels coarser or
                // more.
                EXPECT_EQ(owner->GetPatch(neighbour->x / 2, neighbour->y / 2, neighbour->level + 1)->state,
                          Vexil::kTerrainPatchDrawn);
            }
    }
    // Without a patch that looks across the seam, the checks above would say nothing about
    // stitching two terrains.
    EXPECT_GT(seamPatches, 0);
}

}  // namespace

namespace {

// A tree renderer as the trees make one: its nodes, and its cull-callback record's place in the camera's table.
struct FakeTreeNodes : Vexil::TerrainTreeSceneNodes {
    explicit FakeTreeNodes(int nodes, int tableIndex) : nodeCount(nodes), index(tableIndex) {}
    // Appends to the arrays without clearing them, one box for each node. The boxes are centred at
    // x = 0, 1, 2 and so on, so a centre of 0 marks where a renderer's nodes begin.
    void CollectSceneNodes(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& bounds) override
    {
        for (int i = 0; i < nodeCount; ++i) {
            nodes.push_back(SceneNode());
            bounds.push_back(AABB(Vector3f(float(i), 0, 0), Vector3f(1, 1, 1)));
        }
    }
    // The object is its own record, which lets the test recognise in the table whose entry it is.
    void* GetCullCallbackRecord(int& tableIndex) override
    {
        tableIndex = index;
        return this;
    }
    int nodeCount;
    int index;
};

}  // namespace

// The trees' slots of the per-camera records: each record's tree renderer appends its nodes for the camera's
// culling and enters its cull-callback record in the table within its size; the nodes the cull keeps are marked
// visited, and the flags start cleared at every collection. A terrain that does not draw trees is not asked.
TEST_F(TerrainComponentTest, TheRecordsTreeRenderersGiveTheCameraTheirSceneNodes)
{
    Vexil::TerrainData& data = MakeData();
    Vexil::Terrain& first = MakeTerrain(&data);
    Vexil::Terrain& second = MakeTerrain(&data);
    Vexil::Terrain& treeless = MakeTerrain(&data);
    treeless.m_DrawTreesAndFoliage = false;
    Camera& camera = MakeCamera();
    // The cull makes the camera records, whose tree slots are filled by hand below. The treeless
    // terrain gets a record too.
    Cull(camera);
    Vexil::TerrainManager& manager = *Vexil::GetTerrainManager();
    const Vexil::Terrain* terrains[] = {&first, &second, &treeless};
    // The cases are spread over the three terrains: index 1 fits the table of four, 7 lies beyond
    // it, and 0 would fit but belongs to the terrain that does not draw trees.
    const int nodeCounts[] = {2, 3, 4}, tableIndices[] = {1, 7, 0};
    for (int i = 0; i < 3; ++i) {
        // The records are only given out as const, so the cast is needed to put in a tree
        // renderer.
        auto& record = const_cast<Vexil::TerrainCameraRenderers&>(terrains[i]->GetCameraRenderers().at(0));
        record.treeRenderer = std::make_unique<FakeTreeNodes>(nodeCounts[i], tableIndices[i]);
    }
    dynamic_array<SceneNode> nodes;
    dynamic_array<AABB> bounds;
    manager.CollectTreeSceneNodes(nodes, bounds);
    // 2 + 3 nodes; the treeless terrain's four are left out.
    ASSERT_EQ(nodes.size(), 5u);
    ASSERT_EQ(bounds.size(), 5u);
    EXPECT_EQ(bounds[2].m_Center, Vector3f(0, 0, 0));  // the second terrain's first node
    ASSERT_EQ(manager.GetTreeVisitedFlags().size(), 5u);
    void* table[4] = {};
    manager.RegisterTreeCullCallbacks(table, 4);
    EXPECT_EQ(table[1], first.GetCameraRenderers()[0].treeRenderer.get());
    EXPECT_EQ(table[0], nullptr);  // the treeless terrain's
    EXPECT_EQ(table[2], nullptr);
    EXPECT_EQ(table[3], nullptr);

    int32_t visibleIndices[] = {1, 4, 9};  // 9 lies beyond the nodes
    CullingOutput output;
    output.visible[kRendererListTerrain].indices = visibleIndices;
    output.visible[kRendererListTerrain].size = 3;
    CullingParameters parameters;
    // The manager learns what was visible through the global after-culling callback, so the test
    // raises that callback with a hand-made result. Only the terrain list is filled in.
    GetGlobalCallbacks().afterCulling.Invoke(parameters, output);
    const dynamic_array<UInt8>& visited = manager.GetTreeVisitedFlags();
    // Indices 1 and 4 of the five nodes are marked. Index 9 must be ignored and not written past
    // the end of the flags.
    EXPECT_EQ(std::vector<UInt8>(visited.begin(), visited.end()), (std::vector<UInt8>{0, 1, 0, 0, 1}));
    manager.CollectTreeSceneNodes(nodes, bounds);
    EXPECT_EQ(std::count(visited.begin(), visited.end(), UInt8(1)), 0);
    // The arrays were not emptied in between, so the second collection appends five more nodes,
    // and there is a cleared flag for all ten. The reference taken above sees the new flags.
    EXPECT_EQ(visited.size(), 10u);
}

// The device's buffers go with an unload and come back at the next draw: an unloaded patch refills its vertices
// and index pattern when drawn, after a reload that itself makes nothing.
TEST_F(TerrainComponentTest, UnloadedPatchBuffersAreMadeAgainWhenNextDrawn)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    Vexil::TerrainData& data = MakeData(1, Vector3f(1, 20, 1), true);
    MakeTerrain(&data);
    GetCameraManager().SetWindowRect(Rectf(0, 0, 640, 480));
    Camera& camera = MakeCamera();
    camera.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(8, 5, 8));
    Cull(camera);
    IntermediateRendererList& list = camera.GetIntermediateRenderers();
    ASSERT_GT(list.GetCount(), 0u);
    // Unloading drops the buffers but not the patch renderers, so this reference stays good for
    // the draw after the reload.
    auto& patch = static_cast<Vexil::TerrainPatchRenderer&>(list.GetRenderer(0));
    patch.Render(0, ShaderChannelAssignment());
    EXPECT_GT(device.liveVertexBuffers, 0);
    EXPECT_GT(device.liveIndexBuffers, 0);
    Vexil::TerrainManager& manager = *Vexil::GetTerrainManager();
    manager.UnloadTerrainsFromGfxDevice();
    EXPECT_EQ(device.liveVertexBuffers, 0);
    EXPECT_EQ(device.liveIndexBuffers, 0);
    device.ClearRecord();
    manager.ReloadTerrainsToGfxDevice();
    EXPECT_EQ(device.liveVertexBuffers, 0);
    patch.Render(0, ShaderChannelAssignment());
    // One refill for the one patch drawn, and just one vertex and one index buffer: other patches
    // stay without buffers until they are drawn themselves.
    EXPECT_EQ(device.Count("UpdateVertexBuffer"), 1u);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].ranges[0].vertexCount, 289u);
    EXPECT_EQ(device.liveVertexBuffers, 1);
    EXPECT_EQ(device.liveIndexBuffers, 1);
    // The terrain outlives the device, which ends with this function, so the buffers are given up
    // here while the device can still release them.
    list.Clear();
    manager.UnloadTerrainsFromGfxDevice();
    SetGfxDevice(nullptr);
}

// With the splat shaders found by name: near patches are submitted once per pass material, each patch beyond the
// base-map distance once, with the base-map material.
TEST_F(TerrainComponentTest, FarPatchesAreSubmittedOnceWithTheBaseMapMaterial)
{
    ListPlainTerrainShaders();
    Vexil::TerrainData& data = MakeData(2, Vector3f(8, 30, 8), true);
    Vexil::Terrain& terrain = MakeTerrain(&data);
    // The terrain is 64 cells of 8 units, 512 a side, and the camera stands near one corner. At
    // the default distance of 1000 every patch would be near; at 100 both kinds occur.
    terrain.m_SplatMapDistance = 100.0f;
    GetCameraManager().SetWindowRect(Rectf(0, 0, 640, 480));
    Camera& camera = MakeCamera();
    camera.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(10, 5, 10));
    Cull(camera);
    Vexil::SplatMaterials& materials = *terrain.GetSplatMaterials();
    Vexil::Material* passes[Vexil::SplatMaterials::kMaxPasses] = {};
    ASSERT_EQ(materials.GetPassMaterials(passes), 2);
    ASSERT_NE(materials.GetBaseMapMaterial(), nullptr);
    Vexil::TerrainRenderer& renderer = *terrain.GetRendererForCamera(camera.GetInstanceID());
    std::map<int, std::vector<SInt32>> submitted;  // patch index: its materials
    IntermediateRendererList& list = camera.GetIntermediateRenderers();
    for (size_t i = 0; i < list.GetCount(); ++i) {
        auto& patch = static_cast<Vexil::TerrainPatchRenderer&>(list.GetRenderer(i));
        submitted[patch.GetPatchIndex()].push_back(patch.GetMaterial(0).GetInstanceID());
    }
    int near = 0, far = 0;
    for (const auto& [index, ids] : submitted) {
        const Vexil::TerrainPatch& patch = renderer.GetPatches()[size_t(index)];
        if ((patch.flags & Vexil::kTerrainPatchNear) != 0) {
            ++near;
            // The order counts as well: the first pass has to be submitted before the second.
            EXPECT_EQ(ids, (std::vector<SInt32>{passes[0]->GetInstanceID(), passes[1]->GetInstanceID()}));
        } else {
            ++far;
            EXPECT_EQ(ids, std::vector<SInt32>{materials.GetBaseMapMaterial()->GetInstanceID()});
        }
    }
    // Both kinds must have occurred, or one of the two checks in the loop would never have run.
    EXPECT_GT(near, 0);
    EXPECT_GT(far, 0);
    list.Clear();
    ReleasePlainTerrainShaders();
}

// The patches look up reflection probes as any renderer does with the terrain's usage: above 0 at the terrain's
// transform (where a mesh renderer anchored there looks them up), near and far patches alike; at 0 not at all.
TEST_F(TerrainComponentTest, PatchesTakeTheTerrainsReflectionProbeUsageAndItsTransformAsAnchor)
{
    ListPlainTerrainShaders();
    Vexil::TerrainData& data = MakeData(2, Vector3f(8, 30, 8), true);
    Vexil::Terrain& terrain = MakeTerrain(&data);
    terrain.m_SplatMapDistance = 100.0f;
    GetCameraManager().SetWindowRect(Rectf(0, 0, 640, 480));
    Camera& camera = MakeCamera();
    camera.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(10, 5, 10));
    Transform* transform = terrain.GetGameObject().GetTransformPtr();
    for (const int usage : {0, 1, 2, 3}) {
        SCOPED_TRACE(usage);
        // The field is set without telling the terrain of a change; the new value has to be picked
        // up by the cull that follows.
        terrain.m_ReflectionProbeUsage = usage;
        Cull(camera);
        IntermediateRendererList& list = camera.GetIntermediateRenderers();
        ASSERT_GT(list.GetCount(), 0u);
        for (size_t i = 0; i < list.GetCount(); ++i) {
            const BaseRenderer& patch = list.GetRenderer(i);
            EXPECT_EQ(patch.GetReflectionProbeUsage(), usage);
            EXPECT_EQ(static_cast<Transform*>(patch.GetProbeAnchor()), usage > 0 ? transform : nullptr);
        }
        // Patches left from this round still carry the old usage and would fail the next round's
        // checks.
        list.Clear();
    }
    ReleasePlainTerrainShaders();
}

// Realtime GI reaches a terrain's base map through the manager's interface: the base-map material of its splat
// materials while it is in the manager, with the base map under the property the interface names; none once it
// has left. Its realtime lightmap scale-offset is the stored one, without the extra UV scale-offset.
TEST_F(TerrainComponentTest, TheInterfaceGivesRealtimeGITheBaseMapMaterialAndItsProperty)
{
    ListPlainTerrainShaders();
    Vexil::TerrainData& data = MakeData(1, Vector3f(8, 30, 8));
    Vexil::Terrain& terrain = MakeTerrain(&data);
    ITerrainManager* terrains = GetTerrainManagerInterface();
    ASSERT_NE(terrains, nullptr);
    EXPECT_STREQ(terrains->GetBaseMapTexturePropertyName().GetName(), "_MainTex");
    Vexil::Material* material = terrains->GetTerrainBaseMapMaterial(terrain);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material, terrain.GetSplatMaterials()->GetBaseMapMaterial());
    ASSERT_NE(data.GetSplatDatabase().GetBaseMap(), nullptr);
    EXPECT_EQ(material->GetTexture(terrains->GetBaseMapTexturePropertyName()), data.GetSplatDatabase().GetBaseMap());
    EXPECT_EQ(terrains->GetTerrainRealtimeLightmapScaleOffset(terrain), Vector4f(1, 1, 0, 0));
    terrain.m_DynamicUVST = Vector4f(0.5f, 0.5f, 0.25f, 0.25f);
    // The baked slot gets values of its own, so reading the wrong slot would show. With the extra
    // UV transform applied, the realtime one would come out as (0.25, 0.125, 0.25, 0.8125).
    terrain.SetLightmapScaleOffset(Vector4f(3, 3, 1, 1), 0);
    terrain.SetLightmapScaleOffset(Vector4f(0.5f, 0.25f, 0.125f, 0.75f), 1);
    EXPECT_EQ(terrains->GetTerrainRealtimeLightmapScaleOffset(terrain), Vector4f(0.5f, 0.25f, 0.125f, 0.75f));
    terrain.SetEnabled(false);
    // The terrain still exists and has only been disabled; being out of the manager is enough to
    // get no material.
    EXPECT_EQ(terrains->GetTerrainBaseMapMaterial(terrain), nullptr);
    ReleasePlainTerrainShaders();
}
