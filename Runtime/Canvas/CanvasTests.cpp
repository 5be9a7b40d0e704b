/*
 * Builds small scenes of canvases, renderers and groups and checks what preparing a canvas yields:
 * elements, batches, sub-meshes, depths and one-frame renderers. The fixture registers the class
 * lifecycles, makes the objects and remembers them, so that its teardown can deactivate them
 * before the scene goes. A typical test makes a canvas, hangs quads under it, calls
 * PrepareForRendering or a frame callback, and reads the result back. Numbers such as 11, 12 and
 * 13 are material IDs that tell the runs apart.
 */
#include "Runtime/Canvas/Canvas.h"

#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Canvas/CanvasRendering.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Renderers/RendererScene.h"
#include "Runtime/Renderers/RenderersRegistration.h"
#include "Runtime/Serialization/TransferFlags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace UI;
using ObjectTest::ReadObject;
using ObjectTest::WriteObject;
using Vexil::GameObject;

namespace {

class CanvasSceneTest : public SceneTest::SceneGraphTest {
protected:
    void SetUp() override
    {
        // All lifecycles are registered before the base SetUp runs, so the canvas classes and
        // those they build on are known by the time a test makes objects.
        RegisterRectTransformClassLifecycle();
        RegisterBehaviourClassLifecycle();
        RegisterManagerClassLifecycles();
        RegisterMeshClassLifecycles();
        RegisterRendererClassLifecycles();
        RegisterCanvasClassLifecycles();
        SceneGraphTest::SetUp();
    }
    void TearDown() override
    {
        // One-frame renderers refer to the canvases' batch meshes, so they are cleared while those
        // canvases still exist.
        ClearFrameIntermediateRenderers();
        // A test that deletes one of its objects must first take it out of m_Made, or this loop
        // would use a dangling pointer.
        for (GameObject* gameObject : m_Made)
            if (gameObject != nullptr)
                gameObject->Deactivate(kNormalDeactivate);
        SceneGraphTest::TearDown();
    }

    // An active game object with a reset RectTransform (and the component of the class when given) under the
    // parent.
    template <class T = Vexil::Component>
    T* MakeUI(const char* name, GameObject* parent = nullptr, bool active = true)
    {
        GameObject* gameObject = Make<GameObject>();
        gameObject->SetName(name);
        RectTransform* rect = Make<RectTransform>();
        rect->Reset();
        gameObject->AddComponentInternal(rect);
        T* component = nullptr;
        if constexpr (!std::is_same_v<T, Vexil::Component>) {
            component = Make<T>();
            gameObject->AddComponentInternal(component);
        }
        // The parent is set before activation, so a component that wakes up already finds the
        // canvas above it. Tests that need to set modes or orders first pass active as false and
        // activate the object themselves.
        if (parent != nullptr)
            rect->SetParent(parent->FindTransform(), kDisableTransformMessage);
        if (active)
            gameObject->Activate();
        m_Made.push_back(gameObject);
        return component;
    }
    template <class T>
    T* AddTo(GameObject& gameObject)
    {
        T* component = Make<T>();
        gameObject.AddComponentInternal(component);
        // No activation follows here, as the object may already be active, so the component is
        // woken by hand.
        component->AwakeFromLoad(0);
        return component;
    }
    static GameObject& GO(Vexil::Component* component) { return component->GetGameObject(); }

    // A renderer with one quad of white vertices over (x, y)-(x + size, y + size) and the material ID.
    CanvasRenderer* MakeQuad(GameObject& parent, int32_t material, float x = 0.0f, float size = 10.0f,
                             const char* name = "Quad")
    {
        CanvasRenderer* renderer = MakeUI<CanvasRenderer>(name, &parent);
        UIVertex v[4];
        // The corners run from the lower left up, across and down again. With x = 5 and size 10
        // the quad covers 5 to 15 across and 0 to 10 upwards.
        const Vector3f corners[4] = {{x, 0, 0}, {x, size, 0}, {x + size, size, 0}, {x + size, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            v[i] = DefaultUIVertex();
            v[i].position = corners[i];
            v[i].color = ColorRGBA32(255, 255, 255, 255);
        }
        renderer->SetVertices(v, 4);
        renderer->SetMaterial(material, 0);
        return renderer;
    }
    static Mesh* BatchMesh(Canvas& canvas, int index = 0)
    {
        // Batches are looked up by their key; a canvas that has no batch of that index gives null
        // instead of a new entry.
        auto it = canvas.GetBatches().find(index);
        return it != canvas.GetBatches().end() ? it->second.GetMesh() : nullptr;
    }
    // Needs a canvas that has been prepared and has a batch 0, since the mesh pointer is used
    // directly.
    static uint8_t FirstVertexAlpha(Canvas& canvas)
    {
        Mesh* mesh = BatchMesh(canvas);
        std::vector<ColorRGBA32> colours(mesh->GetVertexCount());
        mesh->GetColors32(colours.data());
        return colours.empty() ? 0 : colours[0].a;
    }
};

TEST_F(CanvasSceneTest, RenderersUnderACanvasBecomeOneBatchedMesh)
{
    Canvas* canvas = MakeUI<Canvas>("Canvas");
    MakeQuad(GO(canvas), 11, 0.0f);
    MakeQuad(GO(canvas), 11, 5.0f);
    CanvasRenderer* other = MakeQuad(GO(canvas), 12, 100.0f);
    ASSERT_TRUE(canvas->PrepareForRendering());
    EXPECT_EQ(canvas->GetElements().size(), 3u);
    Mesh* mesh = BatchMesh(*canvas);
    ASSERT_NE(mesh, nullptr);
    // Three quads of 4 vertices make 12. The two neighbours with material 11 share one run of 2 x
    // 6 = 12 indices, and the quad with material 12 has a run of 6.
    EXPECT_EQ(mesh->GetVertexCount(), 12u);
    ASSERT_EQ(mesh->GetSubMeshCount(), 2u) << "one run per material";
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 12u);
    EXPECT_EQ(mesh->GetSubMesh(1).indexCount, 6u);
    const CanvasBatch& batch = canvas->GetBatches().at(0);
    EXPECT_EQ(batch.materials[0], 11);
    EXPECT_EQ(batch.materials[1], 12);
    // Depths count from 0 in hierarchy order, so the third renderer is at 2.
    EXPECT_EQ(other->GetAbsoluteDepth(), 2);

    // Nothing changed: preparing again keeps the mesh; a change rebuilds it.
    const int32_t meshID = mesh->GetInstanceID();
    canvas->PrepareForRendering();
    EXPECT_EQ(BatchMesh(*canvas)->GetInstanceID(), meshID);
    other->Clear();
    canvas->PrepareForRendering();
    // The cleared renderer loses its 4 vertices and its run: 12 - 4 = 8 vertices remain, all in
    // the run of material 11.
    EXPECT_EQ(BatchMesh(*canvas)->GetSubMeshCount(), 1u);
    EXPECT_EQ(BatchMesh(*canvas)->GetVertexCount(), 8u);
}

TEST_F(CanvasSceneTest, ElementsOfSixAndTwoVerticesDrawOnlyTheirOwnWholeQuads)
{
    Canvas* canvas = MakeUI<Canvas>("Canvas");
    CanvasRenderer* six = MakeQuad(GO(canvas), 11, 0.0f);
    CanvasRenderer* two = MakeQuad(GO(canvas), 12, 100.0f);
    std::vector<UIVertex> vertices(6, DefaultUIVertex());
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i].position = Vector3f(float(i), float(i % 2), 0.0f);
    // Six vertices hold one whole quad, with two left over; two vertices hold none. All 8 are
    // still copied into the mesh, but the runs get 6 and 0 indices. If leftovers were joined
    // across elements, vertices 4 to 7 would form a quad that belongs to nobody, which the index
    // check below would catch.
    six->SetVertices(vertices.data(), 6);
    two->SetVertices(vertices.data(), 2);
    ASSERT_TRUE(canvas->PrepareForRendering());
    Mesh* mesh = BatchMesh(*canvas);
    ASSERT_EQ(mesh->GetVertexCount(), 8u);
    ASSERT_EQ(mesh->GetSubMeshCount(), 2u);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 6u);
    EXPECT_EQ(mesh->GetSubMesh(1).indexCount, 0u);
    std::vector<SInt32> triangles;
    mesh->GetTriangles(triangles);
    ASSERT_EQ(triangles.size(), 6u);
    for (SInt32 index : triangles)
        EXPECT_LT(index, 4) << "the quad of the first element's own vertices";
}

TEST_F(CanvasSceneTest, GroupsMultiplyTheirAlphasUpToTheCanvas)
{
    Canvas* canvas = MakeUI<Canvas>("Canvas");
    CanvasGroup* upper = MakeUI<CanvasGroup>("Upper", &GO(canvas));
    CanvasGroup* lower = MakeUI<CanvasGroup>("Lower", &GO(upper));
    upper->SetAlpha(0.5f);
    lower->SetAlpha(0.5f);
    MakeQuad(GO(lower), 11);
    ASSERT_TRUE(canvas->PrepareForRendering());
    // 0.5 x 0.5 = 0.25, and a vertex alpha of 255 x 0.25 = 63.75 is rounded to 64.
    EXPECT_FLOAT_EQ(canvas->GetElements()[0].groupAlpha, 0.25f);
    EXPECT_EQ(FirstVertexAlpha(*canvas), 64);

    // Ignoring the parents ends the product at the lower group, leaving its own 0.5.
    lower->SetIgnoreParentGroups(true);
    canvas->PrepareForRendering();
    EXPECT_FLOAT_EQ(canvas->GetElements()[0].groupAlpha, 0.5f);
    // Parents count again, but the lower group is now disabled, so the 0.5 comes from the upper
    // one this time.
    lower->SetIgnoreParentGroups(false);
    lower->SetEnabled(false);
    canvas->PrepareForRendering();
    EXPECT_FLOAT_EQ(canvas->GetElements()[0].groupAlpha, 0.5f) << "a disabled group counts for nothing";

    // A group on the canvas's own chain fades the whole canvas; at 0 nothing is drawn.
    CanvasGroup* outer = AddTo<CanvasGroup>(GO(canvas));
    outer->SetAlpha(0.0f);
    // The batches are marked dirty by hand so that the next preparation builds them again with the
    // new group alpha. The mesh object stays and merely has no sub-meshes.
    canvas->SetBatchesDirty();
    EXPECT_FALSE(canvas->PrepareForRendering());
    ASSERT_NE(BatchMesh(*canvas), nullptr);
    EXPECT_EQ(BatchMesh(*canvas)->GetSubMeshCount(), 0u);
}

TEST_F(CanvasSceneTest, LoadedGroupAlphaIsClampedAndEveryFieldSurvivesTheTransfers)
{
    CanvasGroup* group = MakeUI<CanvasGroup>("Group");
    // Each pair is the alpha written into the data and the alpha expected after reading: values
    // outside 0 to 1 are pulled to the nearer end, and 0.3 passes unchanged.
    for (auto [loaded, kept] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}}) {
        // With the game object reference skipped, the data starts at the enabled byte, which is
        // what makes the offset of 4 below correct.
        const std::vector<UInt8> bytes = WriteObject(*group, kSkipGameObjectReference);
        std::vector<UInt8> changed = bytes;
        // Behaviour's enabled byte and its alignment, then m_Alpha.
        std::memcpy(&changed[4], &loaded, 4);
        CanvasGroup* read = Make<CanvasGroup>();
        ReadObject<BinaryReadTransfer>(*read, changed, kSkipGameObjectReference);
        // The range is promised once CheckConsistency has run after the read, so the alpha is
        // examined after that call.
        read->CheckConsistency();
        EXPECT_FLOAT_EQ(read->GetAlpha(), kept) << loaded;
        DeleteObject(read);
    }

    Canvas* canvas = MakeUI<Canvas>("Canvas");
    canvas->SetRenderMode(kRenderCamera);
    canvas->SetPlaneDistance(42.0f);
    canvas->SetPixelPerfect(true);
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(-7);
    const std::vector<UInt8> bytes = WriteObject(*canvas, kSkipGameObjectReference);
    // enabled (4), mode 4, camera (4 + 8), distance 4, four bytes, layer 4, order 2.
    EXPECT_EQ(bytes.size(), 4u + 4 + 12 + 4 + 4 + 4 + 2);
    Canvas* read = Make<Canvas>();
    EXPECT_EQ(ReadObject<BinaryReadTransfer>(*read, bytes, kSkipGameObjectReference), SInt64(bytes.size()));
    // The stored mode is compared because GetRenderMode reports an overlay for a camera-mode
    // canvas that has no camera, as this one has none.
    EXPECT_EQ(read->GetStoredRenderMode(), kRenderCamera);
    EXPECT_FLOAT_EQ(read->GetPlaneDistance(), 42.0f);
    EXPECT_TRUE(read->GetPixelPerfect());
    EXPECT_TRUE(read->GetOverrideSorting());
    EXPECT_EQ(read->GetSortingOrder(), -7);
    // Writing the copy again must give the same bytes, which also covers fields that have no check
    // of their own above.
    EXPECT_EQ(WriteObject(*read, kSkipGameObjectReference), bytes);
    DeleteObject(read);
}

TEST_F(CanvasSceneTest, RootsAreOrderedAndACameraModeRootWithoutCameraIsAnOverlay)
{
    CanvasManager& manager = *GetCanvasManagerPtr();
    // The canvases are made inactive so that mode and order are in place before they join the root
    // list. They are then activated as five, world, three, an order that differs from the expected
    // one, so the result must come from sorting.
    Canvas* five = MakeUI<Canvas>("Five", nullptr, false);
    five->SetRenderMode(kRenderOverlay);
    five->SetSortingOrder(5);
    Canvas* three = MakeUI<Canvas>("Three", nullptr, false);
    three->SetRenderMode(kRenderCamera);  // no camera: drawn as an overlay
    three->SetSortingOrder(3);
    Canvas* world = MakeUI<Canvas>("World", nullptr, false);
    GO(five).Activate();
    GO(world).Activate();
    GO(three).Activate();
    EXPECT_EQ(three->GetRenderMode(), kRenderOverlay);
    EXPECT_EQ(world->GetRenderMode(), kRenderWorldSpace);
    ASSERT_EQ(manager.GetRoots().size(), 3u);
    EXPECT_EQ(three->GetRenderOrder(), 0) << "3 before 5";
    EXPECT_EQ(five->GetRenderOrder(), 1);
    // The world-space root comes after both overlays although it was activated before one of them.
    EXPECT_EQ(world->GetRenderOrder(), 2);
    GO(three).Deactivate(kNormalDeactivate);
    // Two roots remain, so the absent canvas reports 2 and the overlay with order 5 moves up to 0.
    EXPECT_EQ(three->GetRenderOrder(), 2) << "absent: the list's length";
    EXPECT_EQ(five->GetRenderOrder(), 0);
}

TEST_F(CanvasSceneTest, NestedCanvasesDrawInTheirParentsBatchesUnlessTheyOverrideSorting)
{
    CanvasManager& manager = *GetCanvasManagerPtr();
    Canvas* root = MakeUI<Canvas>("Root");
    root->SetRenderMode(kRenderOverlay);
    MakeQuad(GO(root), 11, 0.0f, 10.0f, "Before");
    Canvas* nested = MakeUI<Canvas>("Nested", &GO(root));
    CanvasRenderer* inside = MakeQuad(GO(nested), 12, 0.0f, 10.0f, "Inside");
    CanvasRenderer* after = MakeQuad(GO(root), 13, 0.0f, 10.0f, "After");
    EXPECT_EQ(nested->GetParentCanvas(), root);
    EXPECT_EQ(root->GetChildren(), std::vector<Canvas*>{nested});
    EXPECT_FALSE(manager.IsRoot(nested));
    EXPECT_EQ(nested->GetRenderMode(), kRenderOverlay) << "the root's mode";

    ASSERT_TRUE(root->PrepareForRendering());
    ASSERT_EQ(root->GetElements().size(), 3u) << "its own two and one placeholder";
    // The nested canvas stands between the two quads in the hierarchy, so its placeholder is
    // element 1 and the flags read {0, 1, 0}.
    EXPECT_EQ(root->GetElements()[1].nestedCanvas, 1);
    const CanvasBatch& batch = root->GetBatches().at(0);
    ASSERT_EQ(batch.standAlone.size(), 3u);
    EXPECT_EQ(std::vector<uint8_t>(batch.standAlone.begin(), batch.standAlone.end()), (std::vector<uint8_t>{0, 1, 0}));
    // The nested canvas's own rebuild numbers the whole tree again: its renderer at its placeholder.
    nested->PrepareForRendering();
    // The placeholder's number 1 passes to the renderer inside the nested canvas, and the quad
    // behind it follows with 2.
    EXPECT_EQ(inside->GetAbsoluteDepth(), 1);
    EXPECT_EQ(after->GetAbsoluteDepth(), 2);

    // The scale factor is the root's; a nested canvas forwards.
    nested->SetScaleFactor(0.0f);
    // A scale of 0 is raised to the smallest allowed value, 0.0001, and is readable through both
    // canvases.
    EXPECT_FLOAT_EQ(root->GetScaleFactor(), 0.0001f);
    EXPECT_FLOAT_EQ(nested->GetScaleFactor(), 0.0001f);

    // Overriding sorting moves it to the root list, parent kept.
    nested->SetOverrideSorting(true);
    // The checks on the root list follow CheckConsistency, which the test calls after each change
    // of the override flag.
    nested->CheckConsistency();
    EXPECT_TRUE(manager.IsRoot(nested));
    EXPECT_EQ(nested->GetParentCanvas(), root);
    EXPECT_TRUE(root->GetChildren().empty());
    root->PrepareForRendering();
    EXPECT_EQ(root->GetElements().size(), 2u) << "no placeholder for a canvas drawn on its own";

    // A disabled parent is skipped: the nested one becomes a root.
    nested->SetOverrideSorting(false);
    nested->CheckConsistency();
    root->SetEnabled(false);
    EXPECT_EQ(nested->GetParentCanvas(), nullptr);
    EXPECT_TRUE(manager.IsRoot(nested));
}

TEST_F(CanvasSceneTest, ChangesOfARendererUnderAnInactiveObjectWaitUntilItIsActive)
{
    Canvas* canvas = MakeUI<Canvas>("Canvas");
    CanvasRenderer* renderer = MakeQuad(GO(canvas), 11);
    // The first preparation writes the white quad into its element and uses up the dirty bits, so
    // what is seen later stems from the colour change alone.
    canvas->PrepareForRendering();
    GameObject& go = GO(renderer);
    go.Deactivate(kNormalDeactivate);
    renderer->SetColor(ColorRGBAf(1, 0, 0, 1));
    canvas->PrepareForRendering();
    EXPECT_NE(renderer->GetDirtyFlags(), 0) << "kept while inactive";
    // Red would have made green 0; the element still holds the white from before.
    EXPECT_FLOAT_EQ(canvas->GetElements()[0].colour.g, 1.0f);
    // Clear also lets the waiting colour change through: afterwards no dirty bit is left, and the
    // element has neither vertices nor a material.
    renderer->Clear();  // written even while inactive
    canvas->PrepareForRendering();
    EXPECT_EQ(renderer->GetDirtyFlags(), 0);
    EXPECT_EQ(canvas->GetElements()[0].vertexCount, 0);
    EXPECT_EQ(canvas->GetElements()[0].material, 0);
}

TEST_F(CanvasSceneTest, DestroyingARendererOrItsCanvasLeavesNoPointerBehind)
{
    Canvas* canvas = MakeUI<Canvas>("Canvas");
    CanvasRenderer* first = MakeQuad(GO(canvas), 11);
    CanvasRenderer* second = MakeQuad(GO(canvas), 11, 20.0f);
    ASSERT_TRUE(canvas->PrepareForRendering());
    GameObject* firstObject = &GO(first);
    // Taken out of the list before the deletion, because TearDown walks the list and would
    // otherwise touch a deleted object.
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), firstObject));
    firstObject->Deactivate(kNormalDeactivate);
    DeleteGameObject(*firstObject);
    EXPECT_TRUE(canvas->IsElementsDirty());
    ASSERT_TRUE(canvas->PrepareForRendering());
    // Of the 8 vertices of two quads, the 4 of the surviving renderer are left.
    EXPECT_EQ(BatchMesh(*canvas)->GetVertexCount(), 4u);

    GameObject* canvasObject = &GO(canvas);
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), canvasObject));
    // The second renderer is moved out from under the canvas so that it outlives the canvas's
    // object; the canvas itself must then make it drop its pointer, and a renderer without a
    // canvas reports depth -1.
    GO(second).FindTransform()->SetParent(nullptr, kDisableTransformMessage);
    canvasObject->Deactivate(kNormalDeactivate);
    DeleteGameObject(*canvasObject);
    EXPECT_EQ(second->GetCanvas(), nullptr);
    EXPECT_EQ(second->GetAbsoluteDepth(), -1);
    second->SetColor(ColorRGBAf(1, 1, 1, 1));  // notes nothing against a canvas that is gone
}

TEST_F(CanvasSceneTest, AWorldSpaceCanvasBecomesOneFrameRenderersInDrawingOrder)
{
    Canvas* world = MakeUI<Canvas>("World");
    world->SetSortingOrder(-3);
    // Different materials keep the two quads in separate sub-meshes, so two renderers are
    // expected.
    MakeQuad(GO(world), 11, 0.0f);
    MakeQuad(GO(world), 12, 5.0f);
    Canvas* overlay = MakeUI<Canvas>("Overlay");
    overlay->SetRenderMode(kRenderOverlay);
    MakeQuad(GO(overlay), 13);
    IntermediateRendererList& scene = GetRendererScene().GetIntermediateRenderers();
    ASSERT_EQ(scene.GetCount(), 0u);
    // The world-space hook names no camera, so the renderers arrive in the scene's own list.
    CallPlayerFrameCallback(kFrameCallbackCanvasWorldSpace);
    ASSERT_EQ(scene.GetCount(), 2u) << "one per sub-mesh of the world canvas; the overlay is not submitted";
    for (size_t i = 0; i < 2; ++i) {
        IntermediateRenderer& renderer = scene.GetRenderer(i);
        EXPECT_EQ(renderer.GetSortingGroupKey(), uint16_t(i + 1)) << "later sub-meshes sort later";
        // The high half 0x8000 stands for sorting layer index 0, and the low half is -3 + 32768 =
        // 32765.
        EXPECT_EQ(renderer.GetSortKey(), (0x8000u << 16) | uint32_t(-3 + 32768));
        EXPECT_EQ(renderer.GetMesh(), BatchMesh(*world));
        EXPECT_EQ(renderer.GetMaterial(0).GetInstanceID(), int32_t(11 + i));
    }
}

TEST_F(CanvasSceneTest, TheCanvasClassFillsTheFrameSlotsWhileItRuns)
{
    // The test installs nothing itself; the hooks must already be in the table from the fixture's
    // set-up of the canvas class.
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    EXPECT_EQ(table.slots[kFrameCallbackCanvasWorldSpace], &CanvasWorldSpacePass);
    EXPECT_EQ(table.slots[kFrameCallbackCanvasScreenSpaceCamera], &CanvasSecondPass);
    EXPECT_EQ(table.slots[kFrameCallbackCanvasOverlay], &CanvasRenderOverlay);
    EXPECT_EQ(table.slots[kFrameCallbackCanvasUpdate], &CanvasUpdate);
    EXPECT_EQ(table.slots[kFrameCallbackCanvasCameraSecondPass], &CanvasCameraSpacePass);
    EXPECT_EQ(table.slots[kFrameCallbackCanvasWillRender], &CanvasSendWillRender);

    // The update drives an overlay root's rectangle (no screen here: zero size) and leaves a world one alone.
    Canvas* overlay = MakeUI<Canvas>("Overlay");
    overlay->SetRenderMode(kRenderOverlay);
    Canvas* world = MakeUI<Canvas>("World");
    RectTransform& worldRect = static_cast<RectTransform&>(*GO(world).FindTransform());
    // Size and pivot are given values unlike those of a driven rectangle, so the update could not
    // touch the world canvas unnoticed.
    worldRect.SetSizeDelta(Vector2f(30, 40));
    worldRect.SetPivot(Vector2f(0.0f, 1.0f));
    CallPlayerFrameCallback(kFrameCallbackCanvasUpdate);
    const RectTransform& overlayRect = static_cast<RectTransform&>(*GO(overlay).FindTransform());
    EXPECT_EQ(overlayRect.GetPivot(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(worldRect.GetSizeDelta(), Vector2f(30, 40));
    EXPECT_EQ(worldRect.GetPivot(), Vector2f(0.0f, 1.0f));
}

}  // namespace
