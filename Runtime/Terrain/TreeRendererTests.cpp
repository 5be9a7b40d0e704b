// One camera's details and trees: the detail window and cache as the camera moves, the grass properties, the
// tree renderer's distances, billboards and mesh trees, the tree light slots, and the Tree component's wind.
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/TestSupport/LightingTestModule.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Rendering/WindZones.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/TreeImposter.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/TreeShading.h"
#include "Runtime/Terrain/TestSupport/TreeTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using TerrainTest::TreeFixture;
using Vexil::DetailRenderer;

// Every camera made through MakeCamera is remembered here, because its list of one-frame renderers
// has to be emptied before the base fixture tears down. The detail and tree renderers are locals
// of each test body, so they are already destroyed by the time TearDown runs.
class TerrainFoliageTest : public TreeFixture {
protected:
    EngineTestScope::Modules EngineModules() const override
    {
        EngineTestScope::Modules modules = TreeFixture::EngineModules();
        modules.push_back(Module::Rendering);
        return modules;
    }
    void TearDown() override
    {
        // This must come before the base teardown, since the loop dereferences cameras that live
        // on objects of m_Objects.
        for (Camera* camera : m_Cameras)
            camera->GetIntermediateRenderers().Clear();
        TreeFixture::TearDown();
    }
    Camera& MakeCamera(const Vector3f& position, const Vector3f& eulerDegrees)
    {
        Camera& camera = RenderingTest::MakeCameraObject(m_Objects, 0, 2, ColorRGBAf(0, 0, 0, 1));
        // The far plane equals the 5000 tree distance the tests pass, so it does not cut trees off
        // sooner than that distance would.
        camera.SetFar(5000.0f);
        Transform& transform = *camera.GetGameObject().GetTransformPtr();
        transform.SetPosition(position);
        // A positive x angle pitches the view down and a negative one up; 90 about y turns it from
        // +z to +x.
        transform.SetLocalEulerAngles(eulerDegrees);
        m_Cameras.push_back(&camera);
        return camera;
    }
    // A detail grid of n x n patches over the 1000-unit terrain, a waving-mesh layer and a lit-mesh layer in every
    // patch, one instance per sample.
    Vexil::TerrainData& MakeGrassData(int n)
    {
        Vexil::TerrainData& data = MakeTreeData({});
        Vexil::DetailDatabase& details = data.GetDetailDatabase();
        details.m_DetailPrototypes.assign(2, DetailPrototype());
        auto* texture = ObjectTest::MakeObject<Texture2D>();
        texture->Reset();
        texture->InitTexture(4, 4, TextureFormat(5), 0, 1);
        m_Made.push_back(texture);
        for (DetailPrototype& prototype : details.m_DetailPrototypes)
            prototype.prototypeTexture = texture;
        // The renderer files its entries by this mode. No layer uses mode 0, so the window test
        // expects GetEntries(0) to be empty and gathers patches from modes 1 and 2 only.
        details.m_DetailPrototypes[0].renderMode = 2;
        details.m_DetailPrototypes[1].renderMode = 1;
        // The window test expects this amount times six, 0.25 x 6 = 1.5, in the third wave
        // component of the waving layer.
        details.m_WavingGrassAmount = 0.25f;
        TerrainTest::FillDetailPatches(details, n, 2, {0, 1}, 1);
        details.RefreshPrototypesIfDirty();
        return data;
    }
    // Null means either that the renderer has no property block or that the block lacks the name.
    // The result is a borrowed pointer, to be read before the block changes.
    static const float* FindVector(IntermediateRenderer& renderer, const char* name)
    {
        const MaterialPropertyBlock* block = renderer.GetCustomProperties();
        return block != nullptr ? block->GetVector(FastPropertyName::FromString(name)) : nullptr;
    }

    std::vector<Camera*> m_Cameras;
};

TEST_F(TerrainFoliageTest, TheDetailWindowCoversTheDistanceAroundTheCameraPatch)
{
    // A patch is 1000 / 100 = 10 units wide, so a distance of 10 spans one patch, and the expected
    // radius is 2. That radius gives the 5 x 5 window counted below.
    EXPECT_EQ(DetailRenderer::WindowRadius(10.0f, 1000.0f, 100), 2);
    // The patch is the nearest one: -0.8 goes to -1, which truncation would miss, and -0.3 goes to
    // 0, which floor would miss.
    EXPECT_EQ(DetailRenderer::CameraPatch(-0.8f * 10.0f, 1000.0f, 100), -1);
    EXPECT_EQ(DetailRenderer::CameraPatch(-0.3f * 10.0f, 1000.0f, 100), 0);

    Vexil::TerrainData& data = MakeGrassData(100);
    // Drains what the setup logged, so that the count below covers the renderer's constructor
    // alone.
    TakeConsole();
    DetailRenderer renderer(data, Vector3f(0, 0, 0));
    // No detail shader is listed: the stand-in makes no billboards, and the error is logged once.
    EXPECT_EQ(LogCapture::CountOccurrences(TakeConsole(), "Unable to find shaders used for the terrain engine"), 1);
    // 505 / 10 = 50.5 rounds up to patch 51, and a radius of 2 makes the window 49 to 53 on both
    // axes.
    Camera& camera = MakeCamera(Vector3f(505, 2, 505), Vector3f(30, 0, 0));
    renderer.Render(camera, 0, 10.0f, 1.0f);
    EXPECT_TRUE(renderer.GetEntries(0).empty());
    std::set<std::pair<int, int>> patches;
    for (int mode = 1; mode < 3; ++mode)
        for (const auto& [key, entry] : renderer.GetEntries(mode))
            patches.insert({entry.x, entry.z});
    // Each patch has an entry in both modes, and the set folds the two into one, hence 25 and not
    // 50. The assertion also stops the test before begin() of an empty set could be dereferenced.
    ASSERT_EQ(patches.size(), 25u);
    // Pairs sort by x and then z, so the first and last elements are opposite corners of the
    // window.
    EXPECT_EQ(*patches.begin(), std::make_pair(49, 49));
    EXPECT_EQ(*patches.rbegin(), std::make_pair(53, 53));
    ASSERT_GT(renderer.GetSubmittedCount(), 0);
    IntermediateRendererList& list = camera.GetIntermediateRenderers();
    // Every submission is one renderer in the camera's list, which was empty before this first
    // render. The count only has to be above zero, because patches out of view keep their entries
    // without being submitted.
    ASSERT_EQ(list.GetCount(), size_t(renderer.GetSubmittedCount()));
    for (size_t i = 0; i < list.GetCount(); ++i) {
        const float* wave = FindVector(list.GetRenderer(i), "_WaveAndDistance");
        ASSERT_NE(wave, nullptr);
        // The two layers differ by material, and the lit one must not wave: its third component is
        // 0. The fourth is the squared detail distance, 10 x 10 = 100, for both.
        const bool lit = list.GetRenderer(i).GetMaterial(0).GetInstanceID() == renderer.GetMaterial(1)->GetInstanceID();
        EXPECT_EQ(wave[2], lit ? 0.0f : 1.5f);
        EXPECT_EQ(wave[3], 100.0f);
    }
}

// A camera that leaves patches behind every frame: what it submits is always alive and of this frame's window.
TEST_F(TerrainFoliageTest, PatchesLeftBehindAreFreedAndNeverDrawn)
{
    // Patches are 1000 / 50 = 20 units wide here, so a step of 45 units moves the camera more than
    // two patches and every frame drops some from the window.
    Vexil::TerrainData& data = MakeGrassData(50);
    DetailRenderer renderer(data, Vector3f(0, 0, 0));
    Camera& camera = MakeCamera(Vector3f(10, 3, 500), Vector3f(20, 90, 0));
    Transform& transform = *camera.GetGameObject().GetTransformPtr();
    for (int frame = 0; frame < 12; ++frame) {
        transform.SetPosition(Vector3f(10.0f + 45.0f * float(frame), 3, 500));
        IntermediateRendererList& list = camera.GetIntermediateRenderers();
        // Nothing else empties the list between these frames. Without this, renderers of earlier
        // frames would stay in it and point at meshes the renderer has since freed.
        list.Clear();
        renderer.Render(camera, 0, 25.0f, 1.0f);
        std::set<Mesh*> alive;
        for (int mode = 1; mode < 3; ++mode)
            for (const auto& [key, entry] : renderer.GetEntries(mode)) {
                // Only the trailing side is checked. In the last frame x is 10 + 45 x 11 = 505,
                // which lies in patch 25, so no entry may be left below 22.
                EXPECT_GE(entry.x, int((10.0f + 45.0f * float(frame)) / 20.0f) - 3);
                alive.insert(entry.mesh);
            }
        ASSERT_GT(list.GetCount(), 0u) << frame;
        // Meshes are compared by address against those the entries hold after the render, so a
        // submitted mesh whose patch was dropped shows up as missing from the set.
        for (size_t i = 0; i < list.GetCount(); ++i)
            EXPECT_TRUE(alive.count(list.GetRenderer(i).GetMesh()) == 1) << frame;
    }
    // Looking away keeps the window's meshes but draws none of them.
    const size_t kept = renderer.GetEntries(2).size();
    // The camera turns straight up without moving, so the window stays the same and only
    // visibility changes.
    transform.SetLocalEulerAngles(Vector3f(-90, 0, 0));

    camera.GetIntermediateRenderers().Clear();
    renderer.Render(camera, 0, 25.0f, 1.0f);
    EXPECT_EQ(renderer.GetSubmittedCount(), 0);
    EXPECT_EQ(renderer.GetEntries(2).size(), kept);
}

// Adds a forest of one usable prototype to the foliage fixture, so that an instance's index in the
// given vector is also the index the renderer reports.
class TreeRendererTest : public TerrainFoliageTest {
protected:
    Vexil::TerrainData& MakeForestData(const std::vector<TreeInstance>& trees)
    {
        Vexil::GameObject& prefab =
            MakeTreePrefab("Oak", MakeBoxMesh(Vector3f(0, 5, 0), Vector3f(1, 5, 1)), {MakeTreeMaterial(0.5f, true)});
        Vexil::TerrainData& data = MakeTreeData({&prefab});
        data.GetTreeDatabase().m_Instances = trees;
        // The records must be ready before a TreeRenderer is constructed, because a renderer that
        // finds no usable prototype at that point is inert.
        data.GetTreeDatabase().RefreshPrototypes();
        return data;
    }
};

TEST_F(TreeRendererTest, WithoutUsablePrototypesTheRendererIsInert)
{
    // A prefab without a mesh is the unusable case; its material alone does not make it drawable.
    Vexil::GameObject& hollow = MakeTreePrefab("Hollow", nullptr, {MakeTreeMaterial(0, true)});
    Vexil::TerrainData& data = MakeTreeData({&hollow});
    data.GetTreeDatabase().m_Instances = {MakeTree(Vector3f(0.5f, 0, 0.5f), 0)};
    data.GetTreeDatabase().RefreshPrototypes();
    Vexil::TreeRenderer renderer(data.GetTreeDatabase(), Vector3f(0, 0, 0));
    EXPECT_TRUE(renderer.IsInert());
    Camera& camera = MakeCamera(Vector3f(500, 20, 480), Vector3f(0, 0, 0));
    // The tree is only 20 units ahead, well inside the billboard distance, so an empty list can
    // only come from the renderer being inert.
    renderer.Render(camera, {}, 0, 5000, 50, 5);
    EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), 0u);
}

TEST_F(TreeRendererTest, NearTreesDrawAsMeshesWithTheirShadingAndFarOnesAsBillboards)
{
    // A tree ahead at 20 m, one at 52 m in the cross-fade band, one at 300 m, a flat one at 10 m.
    std::vector<TreeInstance> trees = {MakeTree(Vector3f(0.5f, 0, 0.52f), 0), MakeTree(Vector3f(0.5f, 0, 0.552f), 0),
                                       MakeTree(Vector3f(0.5f, 0, 0.8f), 0),
                                       MakeTree(Vector3f(0.5f, 0, 0.51f), 0, 1.0f, 0.0f)};
    // Green can reach at most 128 / 255, about 0.5, whatever the lightmap colour. The loop below
    // uses this to tell the 20 m tree from the others, which are above 0.9.
    trees[0].color = ColorRGBA32(255, 128, 0, 255);
    Vexil::TerrainData& data = MakeForestData(trees);
    Vexil::TreeRenderer renderer(data.GetTreeDatabase(), Vector3f(0, 0, 0));
    ASSERT_FALSE(renderer.IsInert());
    Camera& camera = MakeCamera(Vector3f(500, 5, 500), Vector3f(0, 0, 0));
    // Layer 3, tree distance 5000, billboard distance 50 and cross-fade 5: meshes end at 55, so
    // the tree at 52 m falls in the band.
    renderer.Render(camera, {}, 3, 5000, 50, 5);
    // Whether the imposter gets a texture depends on the device, so both outcomes are accepted and
    // the later expectations branch on this flag.
    const bool billboards = renderer.GetImposter()->GetTexture() != nullptr;
    if (billboards) {
        EXPECT_EQ(renderer.GetTreeDistance(), 5000.0f);
        EXPECT_EQ(renderer.GetCrossFade(), 5.0f);
        // The one quad is the 300 m tree; the tree in the band is still drawn as a mesh.
        EXPECT_EQ(renderer.GetBillboardQuadCount(), 1u);
    } else {
        // No imposter texture: the trees end at the billboard distance and no billboard is drawn.
        EXPECT_EQ(renderer.GetTreeDistance(), 50.0f);
        EXPECT_EQ(renderer.GetCrossFade(), 0.0f);
        EXPECT_EQ(renderer.GetBillboardMeshCount(), 0u);
    }
    // The mesh trees are the culling's scene nodes, not one-frame renderers of the camera's list.
    IntermediateRendererList& list = camera.GetIntermediateRenderers();
    for (size_t i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(FindVector(list.GetRenderer(i), "_TreeInstanceScale"), nullptr) << "one-frame renderer " << i;
    dynamic_array<SceneNode> nodes;
    dynamic_array<AABB> bounds;
    // This must follow Render, which decides the mesh list the nodes are taken from.
    renderer.CollectSceneNodes(nodes, bounds);
    ASSERT_EQ(nodes.size(), bounds.size());
    // The flat tree counts on both sides: it is listed and collected, but with its node disabled.
    EXPECT_EQ(nodes.size(), renderer.GetMeshTrees().size());
    const Vexil::TreePrototypeRecord& record = data.GetTreeDatabase().GetRecords()[0];
    size_t meshTrees = 0, flat = 0;
    for (size_t n = 0; n < nodes.size(); ++n) {
        EXPECT_EQ(nodes[n].layer, 3);
        IntermediateRenderer& drawn = *static_cast<IntermediateRenderer*>(nodes[n].renderer);
        EXPECT_EQ(bounds[n].m_Center, drawn.GetTransformInfo().worldAABB.m_Center);
        EXPECT_EQ(drawn.GetMesh(), static_cast<Mesh*>(record.mesh));
        ASSERT_EQ(drawn.GetMaterialCount(), 1);
        EXPECT_EQ(drawn.GetMaterial(0).GetInstanceID(), record.materials[0]->GetInstanceID());
        // Leaves before the property checks, which apply only to trees that are really drawn.
        if (nodes[n].disabled != 0) {  // the flat one: culling skips it
            ++flat;
            continue;
        }
        const float* squash = drawn.GetCustomProperties() != nullptr
                                  ? drawn.GetCustomProperties()->GetFloat(FastPropertyName::FromString("_SquashAmount"))
                                  : nullptr;
        ASSERT_NE(squash, nullptr);
        ++meshTrees;
        EXPECT_EQ(drawn.GetLayer(), 3);
        const float* color = FindVector(drawn, "_TreeInstanceColor");
        const float* wind = FindVector(drawn, "_Wind");
        ASSERT_NE(color, nullptr);
        ASSERT_NE(wind, nullptr);
        // No wind zone exists in this test, so both the wind's x component and its turbulence in w
        // are zero.
        EXPECT_EQ(wind[0], 0.0f);
        EXPECT_EQ(wind[3], 0.0f);
        if (color[1] < 0.9f) {  // the orange one, inside the billboard distance
            // Inside the billboard distance the fade is 1, and 1 + 0 x 0.04 is exactly 1, so an
            // exact comparison holds.
            EXPECT_EQ(*squash, 1.0f);
            EXPECT_EQ(drawn.GetCastShadows(), 1u);
        } else if (billboards) {  // the one in the band: squashed, no shadows
            EXPECT_LT(*squash, 1.0f);
            EXPECT_EQ(drawn.GetCastShadows(), 0u);
        }
    }
    EXPECT_EQ(flat, 1u);
    // With billboards the trees at 20 m and 52 m are meshes. Without them the range ends at 50,
    // which leaves only the one at 20 m.
    EXPECT_EQ(meshTrees, billboards ? 2u : 1u);
    // From 200 m back every tree is a billboard: no node is collected.
    camera.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(500, 5, 300));
    // With the camera at z = 300 even the closest tree, at z = 510, is 210 units away and past the
    // end of the mesh range at 55.
    renderer.Render(camera, {}, 3, 5000, 50, 5);
    // Emptied first, so that the size below can count only this frame's nodes.
    nodes.clear();
    bounds.clear();
    renderer.CollectSceneNodes(nodes, bounds);
    EXPECT_EQ(nodes.size(), 0u);
}

// The trees of a prototype whose mesh is gone get no renderer: never listed as mesh trees, never collected,
// while the other prototype's trees beside them are.
TEST_F(TreeRendererTest, TreesOfAPrototypeThatLostItsMeshHaveNoNode)
{
    Vexil::GameObject& oak =
        MakeTreePrefab("Oak", MakeBoxMesh(Vector3f(0, 5, 0), Vector3f(1, 5, 1)), {MakeTreeMaterial(0.5f, true)});
    Mesh* lost = MakeBoxMesh(Vector3f(0, 5, 0), Vector3f(1, 5, 1));
    Vexil::GameObject& ash = MakeTreePrefab("Ash", lost, {MakeTreeMaterial(0.5f, true)});
    Vexil::TerrainData& data = MakeTreeData({&oak, &ash});
    // All three trees stand within about 32 units of the camera used below, so distance cannot be
    // why the two of the second prototype are left out.
    data.GetTreeDatabase().m_Instances = {MakeTree(Vector3f(0.5f, 0, 0.52f), 0), MakeTree(Vector3f(0.49f, 0, 0.52f), 1),
                                          MakeTree(Vector3f(0.51f, 0, 0.53f), 1)};
    data.GetTreeDatabase().RefreshPrototypes();
    // Checked while the mesh still exists: the record counts as usable, and the mesh disappears
    // only afterwards. The renderer therefore has to notice the loss itself.
    ASSERT_EQ(data.GetTreeDatabase().GetRecords()[1].kind, 1);
    // Removed from m_Made before the deletion, so that the fixture keeps no pointer to a destroyed
    // mesh.
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), lost));
    DeleteObject(lost);
    Vexil::TreeRenderer renderer(data.GetTreeDatabase(), Vector3f(0, 0, 0));
    // Nodes are assigned at construction, so the indices can be read before the first render.
    EXPECT_GE(renderer.GetNodeIndex(0), 0);
    EXPECT_EQ(renderer.GetNodeIndex(1), -1);
    EXPECT_EQ(renderer.GetNodeIndex(2), -1);
    Camera& camera = MakeCamera(Vector3f(500, 5, 500), Vector3f(0, 0, 0));
    renderer.Render(camera, {}, 0, 5000, 50, 5);
    EXPECT_EQ(renderer.GetMeshTrees(), std::vector<size_t>{0});
    dynamic_array<SceneNode> nodes;
    dynamic_array<AABB> bounds;
    renderer.CollectSceneNodes(nodes, bounds);
    ASSERT_EQ(nodes.size(), 1u);
    // The collected node must refer to the same renderer that the instance's index leads to, not
    // merely to one that looks alike.
    EXPECT_EQ(nodes[0].renderer, renderer.GetNode(renderer.GetNodeIndex(0)).renderer);
}

// 20000 trees on one spot beyond the mesh range make one leaf: more quads than 16-bit indices reach in one mesh.
TEST_F(TreeRendererTest, TwentyThousandFarTreesDrawEveryQuad)
{
    // The trees stand at z = 600, 100 units from the camera and past the mesh range of 55, so all
    // of them become billboards.
    Vexil::TerrainData& data = MakeForestData(std::vector<TreeInstance>(20000, MakeTree(Vector3f(0.5f, 0, 0.6f), 0)));
    Vexil::TreeRenderer renderer(data.GetTreeDatabase(), Vector3f(0, 0, 0));
    // Without an imposter texture no billboard is drawn, and there would be nothing to count.
    if (renderer.GetImposter()->GetTexture() == nullptr)
        GTEST_SKIP() << "render textures are unavailable on this device";
    Camera& camera = MakeCamera(Vector3f(500, 5, 500), Vector3f(0, 0, 0));
    renderer.Render(camera, {}, 0, 5000, 50, 5);
    EXPECT_EQ(renderer.GetBillboardQuadCount(), 20000u);
    // A full mesh holds 16384 quads x 4 vertices = 65536, the most a 16-bit index can address; the
    // remaining 3616 quads need a second one.
    EXPECT_EQ(renderer.GetBillboardMeshCount(), 2u);
    IntermediateRendererList& list = camera.GetIntermediateRenderers();
    size_t indices = 0;
    for (size_t i = 0; i < list.GetCount(); ++i)
        if (Mesh* mesh = list.GetRenderer(i).GetMesh()) {
            EXPECT_LE(mesh->GetVertexCount(), 65536u);
            indices += mesh->GetSubMesh(0).indexCount;
        }
    // Six indices per quad, summed over the meshes, show that the split neither loses quads nor
    // repeats them.
    EXPECT_EQ(indices, 20000u * 6u);
}

// Uses no fixture, so it opens its own engine scope and deletes its objects by hand. The scope is
// declared first and thus outlives them.
TEST(TreeLightTest, TheTreeLightSlotsTakeTheFirstFourLights)
{
    EngineTestScope engine({Module::Objects, Module::Lighting, Module::Rendering});
    std::vector<Vexil::GameObject*> made;
    std::vector<Light*> lights;
    // Six lights are two more than there are slots, which shows that the surplus is ignored.
    for (int i = 0; i < 6; ++i) {
        Vexil::GameObject& gameObject = RenderingTest::MakeTransformObject(made);
        auto* light = ObjectTest::MakeObject<Light>();
        light->Reset();
        light->SetType(kLightTypeDirectional);
        // Green grows with the index, so a slot filled from the wrong light would differ in
        // colour.
        light->SetColor(ColorRGBAf(0.5f, 0.25f * float(i + 1), 0, 1));
        light->SetIntensity(2.0f);
        gameObject.AddComponentInternal(light);
        gameObject.GetTransformPtr()->SetLocalEulerAngles(Vector3f(90, 0, 0));
        gameObject.Activate();
        lights.push_back(light);
    }
    Vexil::TreeLightSlots slots;
    // A marker no light direction would produce, so that untouched directions can be recognised
    // after the fill.
    for (Vector4f& direction : slots.directions)
        direction = Vector4f(7, 7, 7, 7);
    Vexil::FillTreeLightSlots({lights[0]}, slots);
    EXPECT_NEAR(slots.directions[0].y, 1.0f, 1e-5f);  // the light shines down: toward it is up
    EXPECT_EQ(slots.colors[0], lights[0]->GetFinalColor());
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(slots.colors[i], ColorRGBAf(0, 0, 0, 0));
        EXPECT_EQ(slots.directions[i], Vector4f(7, 7, 7, 7));
    }
    Vexil::FillTreeLightSlots(lights, slots);
    EXPECT_EQ(slots.colors[3], lights[3]->GetFinalColor());
    // With no lights the colours of the previous fill must be cleared as well, or old lights would
    // go on shining.
    Vexil::FillTreeLightSlots({}, slots);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(slots.colors[i], ColorRGBAf(0, 0, 0, 0));
    for (Vexil::GameObject* gameObject : made)
        ObjectTest::DeleteGameObjectWithComponents(*gameObject);
}

TEST_F(TerrainFoliageTest, TheTreeComponentPutsOnlyTheWindInItsRenderersBlock)
{
    Vexil::GameObject& gameObject = RenderingTest::MakeTransformObject(m_Objects);
    auto* filter = ObjectTest::MakeObject<MeshFilter>();
    gameObject.AddComponentInternal(filter);
    auto* meshRenderer = ObjectTest::MakeObject<MeshRenderer>();
    gameObject.AddComponentInternal(meshRenderer);
    auto* tree = ObjectTest::MakeObject<Vexil::Tree>();
    gameObject.AddComponentInternal(tree);
    gameObject.Activate();
    EXPECT_NE(tree->GetMessageMask() & 16u, 0u);
    // Stands for a property some script left in the block. After the message only one property
    // remains, the wind, so the component replaces the block's contents instead of adding to them.
    meshRenderer->GetOrCreatePropertyBlock().AddFloat(FastPropertyName::FromString("_Script"), 3.0f);
    const FastPropertyName windName = FastPropertyName::FromString("_Wind");
    MessageData data;
    gameObject.SendMessageToComponents(kOnWillRenderObject, data);
    const MaterialPropertyBlock* block = meshRenderer->GetCustomProperties();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetProperties().size(), 1u);
    ASSERT_NE(block->GetVector(windName), nullptr);
    // No wind zone list has been created yet, and the component must still supply a wind, with
    // zero values.
    EXPECT_EQ(block->GetVector(windName)[0], 0.0f);
    EXPECT_EQ(block->GetVector(windName)[3], 0.0f);

    // A zone blowing along +x; the tree turned a quarter about y gets it in its own axes.
    CreateWindZoneList();
    WindZone zone;
    zone.strength = 2.0f;
    zone.turbulence = 0.5f;
    zone.forward = Vector3f(1, 0, 0);
    // Activated after the list exists and the fields are set, so the message below already finds
    // the zone's wind.
    zone.SetActive(true);
    gameObject.GetTransformPtr()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    gameObject.SendMessageToComponents(kOnWillRenderObject, data);
    // Fetched again after the second message, because the block has been refilled since the first
    // one.
    const float* wind = meshRenderer->GetCustomProperties()->GetVector(windName);
    ASSERT_NE(wind, nullptr);
    EXPECT_NEAR(wind[0], 0.0f, 1e-5f);
    // After the quarter turn the tree's own +z points along world +x, so the whole strength of 2
    // arrives in z and none in x. The turbulence in w has no direction and stays 0.5.
    EXPECT_NEAR(wind[2], 2.0f, 1e-5f);
    EXPECT_EQ(wind[3], 0.5f);
    // The zone is a local object, so it is deactivated before the list goes away and before its
    // own lifetime ends.
    zone.SetActive(false);
    DestroyWindZoneList();
}

}  // namespace
