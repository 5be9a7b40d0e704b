#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Renderers/TestSupport/RendererTestSupport.h"

#include <gtest/gtest.h>

using namespace RendererTest;

namespace {

// Every node names a renderer whose handle is that node: the scene and the renderers agree.
void ExpectHandlesConsistent(RendererScene& scene)
{
    for (size_t i = 0; i < scene.GetNodeCount(); ++i) {
        const SceneNode& node = scene.GetNodes()[i];
        if (node.disabled != 0)
            continue;
        EXPECT_EQ(RendererFromBase(*node.renderer).GetSceneHandle(), SceneHandle(i)) << "node " << i;
    }
}

// One frame: the start-of-frame step, then each camera's cull finding the given renderers.
void RunFrame(RendererScene& scene, const std::vector<std::vector<Renderer*>>& cameras)
{
    scene.NotifyInvisible();
    for (const std::vector<Renderer*>& seen : cameras) {
        std::vector<int32_t> indices;
        for (Renderer* renderer : seen)
            indices.push_back(renderer->GetSceneHandle());
        scene.NotifyVisible(indices.data(), indices.size());
    }
}

}  // namespace

TEST_F(RendererSceneTest, SwapRemoveKeepsTheMovedNodesStateAndHandle)
{
    TestRenderer& a = MakeRenderer("a");
    MakeRenderer("b");
    TestRenderer& c = MakeRenderer("c", Vector3f(4, 0, 0));
    RunFrame(Scene(), {{&c}});
    c.SetTransformDirty();
    TransformOf(c.GetGameObject()).SetPosition(Vector3f(8, 0, 0));
    const uint8_t flags = Scene().GetVisibilityFlags(2);
    const AABB oldBounds = Scene().GetBounds()[2];

    a.SetEnabled(false);  // node 0 removed: c moves into it
    ASSERT_EQ(Scene().GetNodeCount(), 2u);
    EXPECT_EQ(c.GetSceneHandle(), 0);
    EXPECT_EQ(Scene().GetVisibilityFlags(0), flags);
    EXPECT_EQ(Scene().GetBounds()[0].m_Center.x, oldBounds.m_Center.x);
    EXPECT_EQ(Scene().GetNode(0).dirty, 1);
    ExpectHandlesConsistent(Scene());

    // The moved dirty node is refreshed under its new handle.
    Scene().RecalculateDirtyBounds();
    EXPECT_EQ(Scene().GetBounds()[0].m_Center.x, 8.0f);
    EXPECT_EQ(Scene().GetNode(0).dirty, 0);

    // Removing the last node moves nothing.
    TestRenderer& d = MakeRenderer("d");
    const AABB before = Scene().GetBounds()[0];
    d.SetEnabled(false);
    EXPECT_EQ(Scene().GetNodeCount(), 2u);
    EXPECT_EQ(Scene().GetBounds()[0].m_Center.x, before.m_Center.x);
}

TEST_F(RendererSceneTest, InvalidHandlesAreRefused)
{
    MakeRenderer("a");
    for (SceneHandle handle : {SceneHandle(-1), SceneHandle(1), SceneHandle(-7)}) {
        SCOPED_TRACE(handle);
        LogCapture log;
        EXPECT_EQ(Scene().RemoveRenderer(handle), nullptr);
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Invalid SceneHandle"), 1);
        EXPECT_EQ(Scene().GetNodeCount(), 1u);
    }
}

TEST_F(RendererSceneTest, LockedRemovalsWaitAndApplyHighestFirst)
{
    std::vector<TestRenderer*> renderers;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        renderers.push_back(&MakeRenderer(name));

    Scene().SetPreventAddRemove(true);
    // Removed in an order that would move a pending node if applied low to high.
    for (int index : {1, 4, 3})
        renderers[size_t(index)]->SetEnabled(false);
    EXPECT_EQ(Scene().GetNodeCount(), 6u);
    EXPECT_EQ(Scene().GetPendingRemovalCount(), 3u);
    for (int index : {1, 3, 4})
        EXPECT_EQ(Scene().GetNode(index).disabled, 1);

    // An add while locked is refused; the renderer joins at its next refresh.
    TestRenderer& late = MakeRenderer("late");
    EXPECT_FALSE(late.IsInScene());
    Scene().SetPreventAddRemove(false);

    Scene().ApplyPendingRemovals();
    EXPECT_EQ(Scene().GetNodeCount(), 3u);
    EXPECT_EQ(Scene().GetPendingRemovalCount(), 0u);
    for (int index : {0, 2, 5})
        EXPECT_TRUE(renderers[size_t(index)]->IsInScene());
    ExpectHandlesConsistent(Scene());

    late.RefreshSceneRegistration();
    EXPECT_TRUE(late.IsInScene());
    ExpectHandlesConsistent(Scene());
}

TEST_F(RendererSceneTest, VisibilityIsReportedOncePerFrameAndInvisibilityTwoFramesLater)
{
    TestRenderer& a = MakeRenderer("a");
    TestRenderer& b = MakeRenderer("b");

    RunFrame(Scene(), {{&a}, {&a, &b}});  // frame n: two cameras see a, one sees b
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"visible a", "visible b"}));
    g_Messages.clear();

    RunFrame(Scene(), {{&a}});  // n + 1: b is seen by nobody, a still seen
    EXPECT_TRUE(g_Messages.empty());

    RunFrame(Scene(), {{&a}});  // n + 2: b hears of it at the start of the frame
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"invisible b"}));
    g_Messages.clear();

    RunFrame(Scene(), {{}, {&b}});  // seen again: reported again
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"visible b"}));
    EXPECT_TRUE(a.IsVisibleInScene());
    EXPECT_TRUE(b.IsVisibleInScene());
}

TEST_F(RendererSceneTest, InvisibleHandlerDisablingRenderersSkipsNoNode)
{
    // Five renderers seen in one frame and by nobody in the next; the first one's handler disables two
    // others, which swap-removes nodes under the walk unless the scene is locked around it.
    std::vector<TestRenderer*> renderers;
    for (const char* name : {"a", "b", "c", "d", "e"})
        renderers.push_back(&MakeRenderer(name));
    std::vector<Renderer*> all(renderers.begin(), renderers.end());
    RunFrame(Scene(), {all});
    RunFrame(Scene(), {});
    g_Messages.clear();
    ListenerOf(*renderers[0]).m_Action = [&](const std::string&) {
        renderers[1]->SetEnabled(false);
        renderers[4]->SetEnabled(false);
        ListenerOf(*renderers[0]).m_Action = nullptr;
    };

    Scene().NotifyInvisible();
    std::vector<std::string> sorted = g_Messages;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted,
              (std::vector<std::string>{"invisible a", "invisible b", "invisible c", "invisible d", "invisible e"}));
    EXPECT_EQ(Scene().GetNodeCount(), 3u);
    EXPECT_EQ(Scene().GetPendingRemovalCount(), 0u);
    EXPECT_FALSE(Scene().IsPreventingAddRemove());
    ExpectHandlesConsistent(Scene());
    for (size_t i = 0; i < Scene().GetNodeCount(); ++i)
        EXPECT_EQ(Scene().GetVisibilityFlags(SceneHandle(i)), 0);
}

TEST_F(RendererSceneTest, RendererDestroyedInAVisibleHandlerLeavesADisabledNode)
{
    TestRenderer& a = MakeRenderer("a");
    TestRenderer& b = MakeRenderer("b");
    MakeRenderer("c");
    Vexil::GameObject& doomed = b.GetGameObject();
    b.SetTransformDirty();
    ListenerOf(a).m_Action = [&](const std::string&) {
        DeleteGameObject(doomed);
        m_Made.erase(std::find(m_Made.begin(), m_Made.end(), &doomed));
    };
    RunFrame(Scene(), {{&a, &b}});
    // b's node stays, disabled, until the camera manager applies the removals; b was never reported.
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"visible a"}));
    EXPECT_EQ(Scene().GetNodeCount(), 3u);
    EXPECT_EQ(Scene().GetNode(1).disabled, 1);
    Scene().RecalculateDirtyBounds();  // never reads the destroyed renderer
    Scene().ApplyPendingRemovals();
    EXPECT_EQ(Scene().GetNodeCount(), 2u);
    ExpectHandlesConsistent(Scene());
}

TEST_F(RendererSceneTest, CameraCullReportsVisibilityAndAsksWillRenderObjectUnderTheLock)
{
    TestRenderer& seen = MakeRenderer("seen", Vector3f(0, 0, 5));
    TestRenderer& other = MakeRenderer("other", Vector3f(0, 0, 5), 2);
    MakeRenderer("behind", Vector3f(0, 0, -5));
    ListenerOf(seen).m_WantsWillRender = true;
    seen.GetGameObject().UpdateMessageMask();
    Renderer::UpdatePendingRenderers();
    ASSERT_EQ(Scene().GetNode(seen.GetSceneHandle()).needsCullCallback, 1);
    // The handler's add is refused while the scene is locked.
    bool lockedDuringCallback = false;
    ListenerOf(seen).m_Action = [&](const std::string& message) {
        if (message == "willrender seen")
            lockedDuringCallback = Scene().IsPreventingAddRemove();
    };

    CullResults results;
    const Plane planes[6] = {{Vector3f(1, 0, 0), 10},  {Vector3f(-1, 0, 0), 10}, {Vector3f(0, 1, 0), 10},
                             {Vector3f(0, -1, 0), 10}, {Vector3f(0, 0, 1), 0},   {Vector3f(0, 0, -1), 100}};
    SetCullingPlanes(results.parameters, planes, 6);
    results.parameters.cullingMask = ~(1 << 2);
    Scene().RecalculateDirtyBounds();
    SetSceneRendererLists(results.parameters, nullptr);
    InitCullingOutput(results);
    CullScene(results);

    ASSERT_EQ(results.visibleRenderers.size(), 1u);
    EXPECT_EQ(results.visibleRenderers[0].renderer, static_cast<BaseRenderer*>(&seen));
    EXPECT_EQ(results.visibleRenderers[0].transformInfo.worldAABB.m_Center.z, 5.0f);
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"visible seen", "willrender seen"}));
    EXPECT_TRUE(lockedDuringCallback);
    EXPECT_FALSE(Scene().IsPreventingAddRemove());
    EXPECT_FALSE(other.IsVisibleInScene());
}

// A will-render handler may move any renderer, also one whose entry the cull had filled before the handlers ran:
// every entry holds the transform its renderer has once they ran.
TEST_F(RendererSceneTest, EntriesHoldTheTransformsTheWillRenderHandlersLeave)
{
    TestRenderer& moved = MakeRenderer("moved", Vector3f(0, 0, 5));
    TestRenderer& mover = MakeRenderer("mover", Vector3f(0, 0, 6));
    ListenerOf(mover).m_WantsWillRender = true;
    mover.GetGameObject().UpdateMessageMask();
    Renderer::UpdatePendingRenderers();
    ListenerOf(mover).m_Action = [&](const std::string& message) {
        if (message == "willrender mover")
            moved.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(3, 0, 5));
    };

    CullResults results;
    const Plane planes[6] = {{Vector3f(1, 0, 0), 10},  {Vector3f(-1, 0, 0), 10}, {Vector3f(0, 1, 0), 10},
                             {Vector3f(0, -1, 0), 10}, {Vector3f(0, 0, 1), 0},   {Vector3f(0, 0, -1), 100}};
    SetCullingPlanes(results.parameters, planes, 6);
    Scene().RecalculateDirtyBounds();
    ASSERT_FALSE(moved.IsTransformDirty());
    SetSceneRendererLists(results.parameters, nullptr);
    InitCullingOutput(results);
    CullScene(results);

    ASSERT_EQ(results.visibleRenderers.size(), 2u);
    const VisibleRendererEntry& entry = results.visibleRenderers[0];
    ASSERT_EQ(entry.renderer, static_cast<BaseRenderer*>(&moved));
    EXPECT_EQ(entry.transformInfo.worldMatrix.Get(0, 3), 3.0f);
    EXPECT_EQ(entry.transformInfo.worldAABB.m_Center.x, 3.0f);
    EXPECT_FALSE(moved.IsTransformDirty());
    EXPECT_EQ(results.visibleRenderers[1].transformInfo.worldAABB.m_Center.z, 6.0f);
}
