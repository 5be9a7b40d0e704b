#include "Runtime/Rendering/Camera.h"

#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/TestSupport/StubTerrainManager.h"
#include "Runtime/Renderers/LODGroupManager.h"
#include "Runtime/Renderers/RenderersRegistration.h"
#include "Runtime/Renderers/TestSupport/RendererTestSupport.h"
#include "Runtime/Rendering/TestSupport/CameraTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using Strings = std::vector<std::string>;

class CameraCullTest : public CameraTest::CameraFixture {
protected:
    void RegisterClasses() override
    {
        RegisterRendererClassLifecycles();
        SetClassLifecycleCallbacks(RendererTest::kTestRendererClassID, &RendererTest::TestRenderer::RegisterClass,
                                   nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The renderer class's hidden holder of its identity transform outlives the class: deleted here with the
        // test's own game objects.
        std::vector<SInt32> ids;
        FindObjectIDsOfType(Vexil::GameObject::GetClassIDStatic(), &ids, false);
        for (SInt32 id : ids) {
            Object* object = GetInstanceIDMap()->FindObject(id);
            if (object != nullptr && object->GetHideFlags() != 0)
                m_Made.push_back(id);
        }
        CameraFixture::TearDown();
    }
    RendererTest::TestRenderer& MakeRenderer(const char* name, const Vector3f& position, UInt32 layer = 0)
    {
        Vexil::GameObject& gameObject = MakeGameObject(name, false);
        gameObject.SetLayer(layer);
        gameObject.GetTransformPtr()->SetLocalPosition(position);
        auto* renderer = static_cast<RendererTest::TestRenderer*>(
            CreateObjectFromClassID(RendererTest::kTestRendererClassID, 0, kMemBaseObject, kCreateObjectDefault));
        renderer->Reset();
        gameObject.AddComponentInternal(renderer);
        gameObject.Activate();
        Renderer::UpdatePendingRenderers();
        return *renderer;
    }
    static Strings Visible(Camera& camera)
    {
        CameraCullResults results;
        camera.Cull(results);
        EXPECT_TRUE(results.IsCulled());
        Strings names;
        for (const VisibleRendererEntry& entry : results.scene.visibleRenderers)
            names.push_back(RendererFromBase(*entry.renderer).GetGameObject().GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Terrains are prepared through the terrain manager for every camera that sees any layer, as the current
// camera, and never for a camera that sees none.
class CountingTerrainManager : public StubTerrainManager {
public:
    void CullAllTerrains(UInt32 cullingMask) override
    {
        masks.push_back(cullingMask);
        current = GetCameraManager().GetCurrentCamera();
    }
    void CollectTreeSceneNodes(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& bounds) override
    {
        treeCollections.push_back(nodes.size());
        if (treeNode.renderer != nullptr) {
            nodes.push_back(treeNode);
            bounds.push_back(treeBounds);
        }
    }
    void RegisterTreeCullCallbacks(void** table, int count) override
    {
        tableCount = count;
        tableFirst = count > 0 ? table[0] : nullptr;
        if (treeManager != nullptr && treeManager->GetIndex() < count)
            table[treeManager->GetIndex()] = treeManager;
    }

    std::vector<UInt32> masks;
    std::vector<size_t> treeCollections;  // the node count handed over, each time
    Camera* current = nullptr;
    // A tree node handed to the camera's terrain list, and the LOD manager its group is in, entered in the table.
    SceneNode treeNode;
    AABB treeBounds;
    LODGroupManager* treeManager = nullptr;
    int tableCount = -1;  // what the last registration was handed
    void* tableFirst = nullptr;
};

TEST_F(CameraCullTest, ACameraThatSeesNoLayerNeverPreparesTerrains)
{
    CountingTerrainManager terrains;
    SetTerrainManagerInterface(&terrains);
    Camera& camera = MakeCamera("camera");
    camera.SetCullingMask(0);
    Visible(camera);
    EXPECT_TRUE(terrains.masks.empty());
    camera.SetCullingMask(0x30);
    Visible(camera);
    EXPECT_EQ(terrains.masks, std::vector<UInt32>{0x30});
    EXPECT_EQ(terrains.current, &camera);
    // The trees' scene nodes are collected into an empty list, once per cull of a camera that sees a layer.
    EXPECT_EQ(terrains.treeCollections, std::vector<size_t>{0});
    SetTerrainManagerInterface(nullptr);
}

// A tree node of the terrain list is culled by its group's level in the LOD manager the terrains enter in the
// camera's table at its index (the global manager at 0): one not entered leaves the node at no level.
TEST_F(CameraCullTest, TerrainTreeNodesAreCulledByTheLODManagersTheTerrainsEnter)
{
    CountingTerrainManager terrains;
    SetTerrainManagerInterface(&terrains);
    LODGroupManager trees(kMemRenderer);
    LODGroup group;
    group.levels.resize(2);
    group.levels[0].screenRelativeHeight = 0.5f;
    group.levels[1].screenRelativeHeight = 0.1f;
    const int32_t record = trees.AddLODGroup(group, Vector3f(0, 0, 5), 1.0f);
    // The tree's own renderer is on a layer the camera does not see: only its terrain node can show it.
    RendererTest::TestRenderer& tree = MakeRenderer("tree", Vector3f(0, 0, 10), 7);
    Camera& camera = MakeCamera("camera");
    camera.SetCullingMask(1);
    terrains.treeNode.renderer = &tree;
    terrains.treeNode.lodDataSet = UInt16(trees.GetIndex());
    terrains.treeNode.lodGroup = UInt16(record);
    terrains.treeNode.lodMask = 0b10;
    terrains.treeBounds = AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1));
    const struct {
        bool entered;
        int32_t forcedMask;
        Strings visible;
    } kCases[] = {
        {true, 0, {"tree"}},  // at distance 5 the group shows its level 1, the node's
        {true, 0b01, {}},     // forced to level 0
        {false, 0, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.entered) + " " + std::to_string(c.forcedMask));
        terrains.treeManager = c.entered ? &trees : nullptr;
        trees.SetForcedMask(record, c.forcedMask);
        EXPECT_EQ(Visible(camera), c.visible);
        EXPECT_EQ(terrains.tableCount, GetLODDataSetCount());
        EXPECT_EQ(terrains.tableFirst, GetLODGroupManagerPtr());
    }
    // A camera that sees no layer hands the terrains no table.
    terrains.tableCount = -1;
    camera.SetCullingMask(0);
    Visible(camera);
    EXPECT_EQ(terrains.tableCount, -1);
    SetTerrainManagerInterface(nullptr);
}

// The camera looks along its transform's +z from the origin: near 0.3, far 1000, field of view 60.
TEST_F(CameraCullTest, TheCameraSeesWhatItsFrustumMaskAndLayerDistancesLetThrough)
{
    Camera& camera = MakeCamera("camera");
    MakeRenderer("ahead", Vector3f(0, 0, 10));
    MakeRenderer("behind", Vector3f(0, 0, -10));
    MakeRenderer("aside", Vector3f(40, 0, 10));
    MakeRenderer("past far", Vector3f(0, 0, 1002));
    MakeRenderer("masked", Vector3f(0, 0, 20), 3);
    MakeRenderer("beyond its layer distance", Vector3f(0, 0, 60), 4);
    MakeRenderer("within its layer distance", Vector3f(0, 0, 30), 4);
    camera.SetCullingMask(~(1u << 3));
    float distances[32] = {};
    distances[4] = 50;
    camera.SetLayerCullDistances(distances);
    EXPECT_EQ(Visible(camera), (Strings{"ahead", "within its layer distance"}));

    // Turned around and moved, the camera sees the other side.
    Transform& transform = *camera.GetGameObject().GetTransformPtr();
    transform.SetLocalPosition(Vector3f(0, 0, 5));
    transform.SetLocalEulerAngles(Vector3f(0, 180, 0));
    EXPECT_EQ(Visible(camera), (Strings{"behind"}));
}

TEST_F(CameraCullTest, SphericalLayerDistancesAreRadiiAroundTheCamera)
{
    Camera& camera = MakeCamera("camera");
    MakeRenderer("close", Vector3f(0, 0, 10), 5);
    MakeRenderer("far off", Vector3f(0, 0, 40), 5);
    float distances[32] = {};
    distances[5] = 20;
    camera.SetLayerCullDistances(distances);
    camera.SetLayerCullSpherical(true);
    EXPECT_EQ(Visible(camera), (Strings{"close"}));
}

TEST_F(CameraCullTest, AnOrthographicCameraSeesItsBoxOnly)
{
    Camera& camera = MakeCamera("camera");
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2);  // 2 up and down, 2.67 to the sides
    MakeRenderer("inside", Vector3f(2, 1.5f, 500));
    MakeRenderer("above", Vector3f(0, 3, 10));
    MakeRenderer("beside", Vector3f(4, 0, 10));
    EXPECT_EQ(Visible(camera), (Strings{"inside"}));
}

// Renderers of a LOD group are culled by their level: the 60-degree camera scales distances by 2 tan 30.
TEST_F(CameraCullTest, LODGroupRenderersShowTheirActiveLevelOnly)
{
    Camera& camera = MakeCamera("camera");
    RendererTest::TestRenderer& fine = MakeRenderer("fine", Vector3f(0, 0, 10));
    RendererTest::TestRenderer& coarse = MakeRenderer("coarse", Vector3f(0, 0, 10));
    MakeRenderer("plain", Vector3f(0, 0, 10));
    LODGroup group;
    group.levels.resize(2);
    group.levels[0].screenRelativeHeight = 0.5f;  // switch at scaled distance 2: distance 1.73
    group.levels[0].renderers = {fine.GetInstanceID()};
    group.levels[1].screenRelativeHeight = 0.1f;  // switch at scaled distance 10: distance 8.66
    group.levels[1].renderers = {coarse.GetInstanceID()};
    LODGroupManager& manager = GetLODGroupManager();
    const int32_t record = manager.AddLODGroup(group, Vector3f(0, 0, 5), 1.0f);
    group.recordIndex = record;
    fine.SetLODGroup(&group);
    coarse.SetLODGroup(&group);
    EXPECT_EQ(Visible(camera), (Strings{"coarse", "plain"}));
    manager.SetReferencePoint(record, Vector3f(0, 0, 1));
    EXPECT_EQ(Visible(camera), (Strings{"fine", "plain"}));
    manager.SetReferencePoint(record, Vector3f(0, 0, 20));  // beyond the last level
    EXPECT_EQ(Visible(camera), (Strings{"plain"}));
    manager.SetForcedMask(record, 0b11);
    EXPECT_EQ(Visible(camera), (Strings{"coarse", "fine", "plain"}));
    fine.SetLODGroup(nullptr);
    coarse.SetLODGroup(nullptr);
    manager.Clear();
}

}  // namespace
