#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Renderers/IntermediateRendererMeshHooks.h"
#include "Runtime/Renderers/RendererScene.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands for a mesh: the hooks below read its bounds and sub-mesh count and count its draws.
struct FakeMesh {
    AABB bounds = AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1));
    int subMeshCount = 2;
    IntermediateRendererUserNode users;
    std::vector<int> drawn;
    FakeMesh() { users.InitAsListHead(); }
};

FakeMesh& AsFake(Mesh& mesh) { return reinterpret_cast<FakeMesh&>(mesh); }
Mesh* AsMesh(FakeMesh& mesh) { return reinterpret_cast<Mesh*>(&mesh); }

class IntermediateRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateRendererScene();
        SetIntermediateRendererMeshHooks(
            {.attachMeshUser =
                 [](Mesh& mesh, IntermediateRendererUserNode& user, AABB& bounds, int& count) {
                     user.InsertBefore(AsFake(mesh).users);
                     bounds = AsFake(mesh).bounds;
                     count = AsFake(mesh).subMeshCount;
                 },
             .drawSubMesh = [](Mesh& mesh, int subMesh,
                               const ShaderChannelAssignment&) { AsFake(mesh).drawn.push_back(subMesh); }});
    }
    void TearDown() override
    {
        DestroyRendererScene();
        DestroyIntermediateRendererPools();
        ResetSeamTable<IntermediateRendererMeshHooks>();
    }

    static Matrix4x4f Translation(float x, float y, float z)
    {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix.Get(0, 3) = x;
        matrix.Get(1, 3) = y;
        matrix.Get(2, 3) = z;
        return matrix;
    }
};

}  // namespace

TEST_F(IntermediateRendererTest, CreationClampsLayerAndSubMeshAndPlacesTheBounds)
{
    struct Case {
        int layer, subMesh;
        int storedLayer, storedSubMesh;
    };
    const Case kCases[] = {{5, 1, 5, 1}, {32, 5, 0, 0}, {-1, -1, 0, 0}, {31, 2, 31, 0}};
    FakeMesh mesh;
    IntermediateRendererList list;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.layer);
        MeshIntermediateRenderer* renderer = CreateMeshIntermediateRenderer(
            Translation(10, 0, 0), AsMesh(mesh), PPtr<Material>::FromInstanceID(3), c.layer, 0, true, c.subMesh, &list);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->GetLayer(), c.storedLayer);
        EXPECT_EQ(renderer->GetSubsetIndex(0), c.storedSubMesh);
        EXPECT_EQ(renderer->GetMaterial(4).GetInstanceID(), 3);
        EXPECT_TRUE(renderer->IsVisibleInScene());
        EXPECT_FALSE(renderer->IsTransformDirty());
        EXPECT_EQ(renderer->GetTransformInfo().worldAABB.m_Center.x, 10.0f);
        EXPECT_EQ(renderer->GetTransformInfo().worldAABB.m_Center.y, 1.0f);
    }
    EXPECT_EQ(list.GetCount(), 4u);
    EXPECT_EQ(list.GetBounds()[0].m_Center.x, 10.0f);

    // Without a mesh: zero bounds, the index kept, nothing drawn, never batched.
    MeshIntermediateRenderer* bare =
        CreateMeshIntermediateRenderer(Translation(1, 0, 0), nullptr, PPtr<Material>(), 0, 0, false, 7, &list);
    EXPECT_EQ(bare->GetTransformInfo().worldAABB.m_Extent.x, 0.0f);
    EXPECT_FALSE(bare->CanRenderBatch());
    list.Clear(0);
    EXPECT_EQ(list.GetCount(), 0u);
    // Cleared renderers left the mesh's user list.
    EXPECT_TRUE(mesh.users.IsListEmpty());
}

TEST_F(IntermediateRendererTest, DestroyedMeshLeavesARendererThatDrawsNothing)
{
    FakeMesh mesh;
    IntermediateRendererList list;
    MeshIntermediateRenderer* renderer =
        CreateMeshIntermediateRenderer(Translation(0, 0, 0), AsMesh(mesh), PPtr<Material>(), 0, 0, false, 1, &list);
    ShaderChannelAssignment channels;
    renderer->Render(0, channels);
    EXPECT_EQ(mesh.drawn, (std::vector<int>{1}));

    NotifyMeshUsers(mesh.users, 1);  // changed: nothing happens
    EXPECT_EQ(renderer->GetMesh(), AsMesh(mesh));
    NotifyMeshUsers(mesh.users, 0);
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    EXPECT_FALSE(renderer->CanRenderBatch());
    renderer->Render(0, channels);
    EXPECT_EQ(mesh.drawn.size(), 1u);
}

// Culling skips the renderer, enabled, LOD and cull-callback tests of a list of plain nodes: the nodes the list
// makes must all be plain.
TEST_F(IntermediateRendererTest, TheListCullingReadsHasPlainNodes)
{
    FakeMesh mesh;
    IntermediateRendererList list;
    EXPECT_TRUE(list.GetRendererList().plainNodes);
    for (int layer : {0, 7, 40})
        CreateMeshIntermediateRenderer(Translation(0, 0, float(layer)), AsMesh(mesh), PPtr<Material>(), layer, 0, false,
                                       0, &list);
    CreateMeshIntermediateRenderer(Translation(0, 0, 1), nullptr, PPtr<Material>(), 0, 0, false, 0, &list);
    const RendererList culled = list.GetRendererList();
    ASSERT_EQ(culled.count, 4u);
    EXPECT_EQ(culled.nodes, list.GetNodes());
    EXPECT_EQ(culled.bounds, list.GetBounds());
    EXPECT_TRUE(culled.plainNodes);
    for (uint32_t i = 0; i < culled.count; ++i) {
        const SceneNode& node = culled.nodes[i];
        EXPECT_EQ(node.renderer, &list.GetRenderer(i));
        EXPECT_EQ(node.disabled, 0);
        EXPECT_EQ(node.lodMask, 0u);
        EXPECT_EQ(node.needsCullCallback, 0);
    }
    list.Clear();
}

TEST_F(IntermediateRendererTest, SceneWideRenderersAreCulledByEveryCameraUntilTheFrameEnds)
{
    FakeMesh mesh;
    IntermediateRendererList cameraA;
    CreateMeshIntermediateRenderer(Translation(0, 0, 5), AsMesh(mesh), PPtr<Material>(), 0, 0, false, 0, nullptr);
    MeshIntermediateRenderer* own =
        CreateMeshIntermediateRenderer(Translation(0, 0, 6), AsMesh(mesh), PPtr<Material>(), 0, 0, false, 0, &cameraA);
    auto cull = [](IntermediateRendererList* cameraList) {
        CullResults results;
        const Plane planes[2] = {{Vector3f(0, 0, 1), 0}, {Vector3f(0, 0, -1), 100}};
        SetCullingPlanes(results.parameters, planes, 2);
        SetSceneRendererLists(results.parameters, cameraList);
        InitCullingOutput(results);
        CullScene(results);
        return results.visibleRenderers.size();
    };
    EXPECT_EQ(cull(&cameraA), 2u);  // camera A: the shared one and its own
    EXPECT_EQ(cull(nullptr), 1u);   // camera B: the shared one only
    EXPECT_NE(own, nullptr);

    GetRendererScene().ClearIntermediateRenderers();
    EXPECT_EQ(cull(&cameraA), 1u);
    EXPECT_EQ(cull(nullptr), 0u);
}

// A renderer its maker keeps outlives the clears of the lists it goes on, one at a time; handed back while listed,
// the list's clear destroys it (its mesh loses the user then).
TEST_F(IntermediateRendererTest, AKeptRendererOutlivesItsListsClearsUntilHandedBack)
{
    FakeMesh mesh;
    IntermediateRendererList list, other;
    MeshIntermediateRenderer* renderer =
        CreateMeshIntermediateRenderer(Translation(0, 0, 2), AsMesh(mesh), PPtr<Material>(), 3, 0, false, 0, &list);
    EXPECT_TRUE(renderer->IsListed());
    renderer->SetKeptByMaker(true);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_FALSE(renderer->IsListed());
    EXPECT_TRUE(renderer->GetMeshUserNode().IsInList());
    // Listed again, on another list, with the same node and bounds.
    other.Add(*renderer);
    ASSERT_EQ(other.GetCount(), 1u);
    EXPECT_EQ(&other.GetRenderer(0), renderer);
    EXPECT_EQ(other.GetNodes()[0].layer, 3);
    EXPECT_EQ(other.GetBounds()[0].m_Center, Vector3f(0, 1, 2));
    EXPECT_TRUE(renderer->IsListed());
    renderer->SetKeptByMaker(false);
    other.Clear();
    EXPECT_EQ(mesh.users.next, &mesh.users) << "destroyed by the list's clear";
    // Off every list, the maker destroys it.
    renderer =
        CreateMeshIntermediateRenderer(Translation(0, 0, 0), AsMesh(mesh), PPtr<Material>(), 0, 0, false, 0, &list);
    renderer->SetKeptByMaker(true);
    list.Clear();
    EXPECT_NE(mesh.users.next, &mesh.users);
    IntermediateRenderer::Destroy(renderer);
    EXPECT_EQ(mesh.users.next, &mesh.users);
}

// Many renderers listed at once, after one listed alone, grow the list past its first storage: every node in order
// with its renderer, layer and world bounds side by side, plain, each renderer listed; a batch of none changes
// nothing.
TEST_F(IntermediateRendererTest, ABatchIsListedAsItsRenderersOneAtATime)
{
    FakeMesh mesh;
    IntermediateRendererList staging, list;
    std::vector<IntermediateRenderer*> renderers;
    for (int i = 0; i < 40; ++i) {
        MeshIntermediateRenderer* renderer = CreateMeshIntermediateRenderer(
            Translation(float(i), 0, 0), AsMesh(mesh), PPtr<Material>(), i % 32, 0, false, 0, &staging);
        ASSERT_NE(renderer, nullptr);
        renderer->SetKeptByMaker(true);
        renderers.push_back(renderer);
    }
    staging.Clear();
    list.Add(*renderers[0]);
    list.Add(renderers.data() + 1, 0);
    ASSERT_EQ(list.GetCount(), 1u);
    list.Add(renderers.data() + 1, renderers.size() - 1);
    ASSERT_EQ(list.GetCount(), renderers.size());
    const RendererList culled = list.GetRendererList();
    EXPECT_TRUE(culled.plainNodes);
    for (size_t i = 0; i < renderers.size(); ++i) {
        SCOPED_TRACE(i);
        const SceneNode& node = list.GetNodes()[i];
        EXPECT_EQ(node.renderer, renderers[i]);
        EXPECT_EQ(node.layer, int(i % 32));
        EXPECT_EQ(node.lodMask, 0u);
        EXPECT_EQ(node.disabled, 0);
        EXPECT_EQ(node.needsCullCallback, 0);
        EXPECT_EQ(list.GetBounds()[i].m_Center, Vector3f(float(i), 1, 0));
        EXPECT_TRUE(renderers[i]->IsListed());
    }
    // Handed back, the list's clear destroys them.
    for (IntermediateRenderer* renderer : renderers)
        renderer->SetKeptByMaker(false);
    list.Clear();
    EXPECT_EQ(mesh.users.next, &mesh.users);
}
