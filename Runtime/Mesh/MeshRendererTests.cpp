/*
 * Gives mesh filters and intermediate renderers a real mesh and checks what the renderers make of
 * it: the cached pointer, the dirty mark, the local box and the recorded draws. The fixture builds
 * a six-vertex mesh of two sub-meshes and a game object with a filter and a renderer; a test hands
 * the filter a mesh by instance ID, edits or deletes that mesh, then reads the renderer back. An
 * edit only marks the bounds dirty, so the tests call UpdateLocalAABB before they read a box.
 * Meshes are deleted by the test that made them, and in two tests that deletion is itself the
 * event being checked.
 */
#include "Runtime/Mesh/MeshRenderer.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/TestSupport/MeshTestSupport.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Renderers/IntermediateRendererMeshHooks.h"
#include "Runtime/Renderers/RenderersRegistration.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class MeshRendererTest : public MeshTesting::MeshSceneTest {
protected:
    // Two sub-meshes: a triangle near the origin and one far along x.
    Mesh* MakeMesh(const char* name)
    {
        Mesh* mesh = Make<Mesh>();
        mesh->SetName(name);
        // The gap between x = 1 and x = 10 lets a test tell from a box alone which sub-meshes it
        // covers: 0 to 1, 10 to 11, or 0 to 11 for both.
        const Vector3f positions[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {11, 0, 0}, {10, 1, 0}};
        mesh->SetVertices(positions, 6);
        // The vertices and the second sub-mesh have to exist first: SetIndexData refuses indices
        // beyond the vertex count and a sub-mesh index out of range.
        mesh->SetSubMeshCount(2);
        const SInt32 first[3] = {0, 1, 2}, second[3] = {3, 4, 5};
        mesh->SetIndexData(first, 3, 0, kPrimitiveTriangles, 0);
        mesh->SetIndexData(second, 3, 1, kPrimitiveTriangles, 0);
        return mesh;
    }
    // A game object with a filter and then a renderer.
    std::pair<MeshFilter*, MeshRenderer*> MakeRenderedObject(const char* name)
    {
        Vexil::GameObject& gameObject = MakeGameObject(name, nullptr, true, false);
        MeshFilter* filter = Make<MeshFilter>();
        filter->SetName(name);
        gameObject.AddComponentInternal(filter);
        MeshRenderer* renderer = Make<MeshRenderer>();
        gameObject.AddComponentInternal(renderer);
        return {filter, renderer};
    }
};

TEST_F(MeshRendererTest, FilterHandsItsMeshToTheRendererAddedBeforeOrAfter)
{
    Mesh* mesh = MakeMesh("Rock");
    auto [filter, renderer] = MakeRenderedObject("Rock");
    filter->SetSharedMesh(mesh->GetInstanceID());
    EXPECT_EQ(renderer->GetCachedMesh(), mesh);

    // A renderer added after the filter already has a mesh learns it when it joins.
    Vexil::GameObject& later = MakeGameObject("Later", nullptr, true, false);
    MeshFilter* laterFilter = Make<MeshFilter>();
    later.AddComponentInternal(laterFilter);
    laterFilter->SetSharedMesh(mesh->GetInstanceID());
    MeshRenderer* laterRenderer = Make<MeshRenderer>();
    later.AddComponentInternal(laterRenderer);
    EXPECT_EQ(laterRenderer->GetCachedMesh(), mesh);
    DeleteObject(mesh);
}

TEST_F(MeshRendererTest, OnlyTheRendererRegistersWithFlagOneAndTreesAnswerThroughEitherInterface)
{
    // The null check is an ASSERT because the next line dereferences the record.
    for (int classID : {23, 33, 43}) {
        const ClassRecord* record = GetClassRecord(classID);
        ASSERT_NE(record, nullptr) << classID;
        EXPECT_EQ(record->flag, classID == 23 ? 1 : 0) << classID;
    }
    EXPECT_EQ(GetClassRecord(25)->flag, 0);

    auto [filter, renderer] = MakeRenderedObject("Tree");
    // The flag is written through MeshRenderer and read through this reference to the same object,
    // so the check fails if the override does not reach the base interface.
    const BaseRenderer& base = *renderer;
    EXPECT_TRUE(base.IsNotTree());
    renderer->SetTreeFlag(true);
    EXPECT_FALSE(base.IsNotTree());
    EXPECT_FALSE(renderer->IsNotTree());
    renderer->SetTreeFlag(false);
    EXPECT_TRUE(base.IsNotTree());
}

TEST_F(MeshRendererTest, InstantiatedMeshesAreCopiesOwnedByTheFilter)
{
    Mesh* shared = MakeMesh("Rock");
    auto [filter, renderer] = MakeRenderedObject("Boulder");
    filter->SetSharedMesh(shared->GetInstanceID());

    LogCapture log;
    // The first request swaps the filter's mesh for the copy, so both the filter's stored ID and
    // the renderer's cache must move to it; a second request must not copy again.
    Mesh* copy = filter->GetInstantiatedMesh();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared);
    EXPECT_STREQ(copy->GetName(), "Rock Instance");
    EXPECT_EQ(copy->GetVertexCount(), 6u);
    EXPECT_EQ(filter->GetMeshPPtr().GetInstanceID(), copy->GetInstanceID());
    EXPECT_EQ(renderer->GetCachedMesh(), copy);
    EXPECT_EQ(filter->GetInstantiatedMesh(), copy) << "the filter's own mesh is returned as it is";
    EXPECT_EQ(log.Stop(), "") << "the player is always in play mode";

    // A filter without a mesh gets a new empty one named after it.
    auto [bare, bareRenderer] = MakeRenderedObject("Empty");
    // Whatever is logged here is swallowed and not checked, unlike in the first half.
    LogCapture quiet;
    Mesh* made = bare->GetInstantiatedMesh();
    quiet.Stop();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetName(), "Empty");
    EXPECT_EQ(made->GetVertexCount(), 0u);
    EXPECT_EQ(bareRenderer->GetCachedMesh(), made);
    DeleteObject(copy);
    DeleteObject(made);
    DeleteObject(shared);
}

TEST_F(MeshRendererTest, MeshMessagesReachTheRenderer)
{
    Mesh* mesh = MakeMesh("Rock");
    auto [filter, renderer] = MakeRenderedObject("Rock");
    filter->SetSharedMesh(mesh->GetInstanceID());
    // Assigning the mesh may have left the bounds dirty; clearing the marks makes the check below
    // depend on the vertex edit alone.
    renderer->ClearDirtyBytes();
    const Vector3f moved[6] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {10, 0, 0}, {11, 0, 0}, {10, 1, 0}};
    mesh->SetVertices(moved, 6);
    EXPECT_TRUE(renderer->IsBoundsDirty());
    renderer->UpdateLocalAABB();
    EXPECT_EQ(renderer->GetTransformInfo().localAABB.GetMax().x, mesh->GetBounds().GetMax().x);

    DeleteObject(mesh);
    // The cache is a raw pointer, so it has to be cleared by the deletion: the two calls below
    // would otherwise reach freed memory. With null they give a zero box and no draw.
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr);
    renderer->UpdateLocalAABB();
    EXPECT_EQ(renderer->GetTransformInfo().localAABB.m_Extent.x, 0.0f);
    renderer->Render(0, ShaderChannelAssignment());
    EXPECT_TRUE(m_Device.draws.empty());
}

TEST_F(MeshRendererTest, StaticallyBatchedBoundsCoverTheSlotsSubMeshes)
{
    Mesh* mesh = MakeMesh("Rock");
    auto [filter, renderer] = MakeRenderedObject("Rock");
    filter->SetSharedMesh(mesh->GetInstanceID());
    renderer->SetMaterialCount(2);
    renderer->SetSubsetIndex(0, 1);  // one slot: that sub-mesh alone
    renderer->SetMaterialCount(1);
    renderer->UpdateLocalAABB();
    // Slot 0 points at sub-mesh 1, vertices 3 to 5, so the smallest x is 10 and not the mesh's own
    // 0.
    EXPECT_EQ(renderer->GetTransformInfo().localAABB.GetMin().x, 10.0f);
    renderer->SetMaterialCount(2);  // both: the union
    // Slot 0 still holds sub-mesh 1, so adding sub-mesh 0 joins 10 to 11 with 0 to 1.
    renderer->SetSubsetIndex(1, 0);
    renderer->UpdateLocalAABB();
    const AABB& both = renderer->GetTransformInfo().localAABB;
    EXPECT_EQ(both.GetMin().x, 0.0f);
    EXPECT_EQ(both.GetMax().x, 11.0f);
    EXPECT_EQ(renderer->GetStaticBatchIndex(), mesh->GetInstanceID());
    DeleteObject(mesh);
}

TEST_F(MeshRendererTest, RenderDrawsTheSlotsSubMeshClampedToTheLast)
{
    Mesh* mesh = MakeMesh("Rock");
    auto [filter, renderer] = MakeRenderedObject("Rock");
    filter->SetSharedMesh(mesh->GetInstanceID());
    ShaderChannelAssignment channels;
    channels.Bind(kShaderChannelVertex, 0);
    // With two sub-meshes both 5 and -1 are out of range, and both draw sub-mesh 1: a negative
    // index goes to the last one, not to the first.
    for (int subMesh : {0, 1, 5, -1}) {
        m_Device.draws.clear();
        renderer->Render(subMesh, channels);
        ASSERT_EQ(m_Device.draws.size(), 1u) << subMesh;
        const std::vector<UInt16> expected = subMesh == 0 ? std::vector<UInt16>{0, 1, 2} : std::vector<UInt16>{3, 4, 5};
        EXPECT_EQ(m_Device.draws[0].indices, expected) << subMesh;
    }
    DeleteObject(mesh);
}

TEST_F(MeshRendererTest, IntermediateRenderersLearnTheMeshsBoundsChangesAndDeletion)
{
    Mesh* mesh = MakeMesh("Rock");
    // Counts the two mesh messages; the other overrides are stubs that make the class concrete.
    struct Watcher : IntermediateRenderer {
        void Render(int, const ShaderChannelAssignment&) override {}
        int GetLayer() const override { return 0; }
        int GetMaterialCount() const override { return 1; }
        PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
        void UpdateTransformInfo() override {}
        void OnMeshDestroyed() override { destroyed++; }
        void OnMeshChanged() override { changed++; }
        int destroyed = 0, changed = 0;
    } watcher;
    AABB bounds;
    int subMeshes = 0;
    // Attaching links the watcher's node into the mesh's users and also fills in the bounds and
    // the sub-mesh count.
    GetIntermediateRendererMeshHooks().attachMeshUser(*mesh, watcher.GetMeshUserNode(), bounds, subMeshes);
    EXPECT_EQ(subMeshes, 2);
    EXPECT_EQ(bounds.GetMax().x, 11.0f);
    // No position moves here, yet users are told: the message stands for any such edit, not only
    // for new bounds.
    mesh->RecalculateNormals();
    EXPECT_EQ(watcher.changed, 1);
    DeleteObject(mesh);
    EXPECT_EQ(watcher.destroyed, 1);
    // The deletion must also unlink the node, so that the watcher, which outlives the mesh, is not
    // left in a dead list.
    EXPECT_FALSE(watcher.GetMeshUserNode().IsInList());
}

}  // namespace
