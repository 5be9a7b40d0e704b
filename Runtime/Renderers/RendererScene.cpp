#include "Runtime/Renderers/RendererScene.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Renderers/SceneCulling.h"

#include <algorithm>

namespace {
RendererScene* s_Scene = nullptr;

// The scene's entry in the culling callbacks: what a camera found of list 1.
void NotifySceneVisible(CullingParameters&, CullingOutput& output)
{
    const IndexList& visible = output.visible[kRendererListScene];
    s_Scene->NotifyVisible(visible.indices, size_t(visible.size));
}
}  // namespace

RendererScene::RendererScene() : m_LockCount(0) {}

RendererScene::~RendererScene() { m_IntermediateRenderers.Clear(0); }

SceneHandle RendererScene::AddRenderer(Renderer& renderer)
{
    if (m_LockCount != 0)
        return kInvalidSceneHandle;
    const AABB& bounds = renderer.GetWorldAABB();
    SceneNode node;
    node.renderer = &renderer;
    node.layer = renderer.GetLayer();
    const SceneHandle handle = SceneHandle(m_Nodes.size());
    m_Nodes.push_back(node);
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    return handle;
}

BaseRenderer* RendererScene::RemoveRenderer(SceneHandle handle)
{
    VEXIL_FAIL_IF_V(handle < 0 || size_t(handle) >= m_Nodes.size(), nullptr, "Invalid SceneHandle");
    BaseRenderer* removed = m_Nodes[size_t(handle)].renderer;
    if (m_LockCount != 0) {
        m_PendingRemoval.push_back(handle);
        m_Nodes[size_t(handle)].disabled = 1;
        return removed;
    }
    const size_t last = m_Nodes.size() - 1;
    if (size_t(handle) != last) {
        // The moved node keeps its bounds, flags and dirty state; a dirty one is queued again under its new
        // handle (its old entry is past the end or no longer marked, and skipped).
        m_Nodes[size_t(handle)] = m_Nodes[last];
        m_Bounds[size_t(handle)] = m_Bounds[last];
        m_Visibility[size_t(handle)] = m_Visibility[last];
        SceneNode& moved = m_Nodes[size_t(handle)];
        if (moved.dirty != 0)
            m_DirtyList.push_back(handle);
        RendererFromBase(*moved.renderer).SetSceneHandleInternal(handle);
    }
    m_Nodes.resize_uninitialized(last);
    m_Bounds.resize_uninitialized(last);
    m_Visibility.resize_uninitialized(last);
    return removed;
}

void RendererScene::MarkNodeDirty(SceneHandle handle)
{
    SceneNode& node = m_Nodes[size_t(handle)];
    if (node.dirty != 0)
        return;
    node.dirty = 1;
    m_DirtyList.push_back(handle);
}

void RendererScene::RecalculateDirtyBounds()
{
    for (const SceneHandle handle : m_DirtyList) {
        if (size_t(handle) >= m_Nodes.size())
            continue;
        SceneNode& node = m_Nodes[size_t(handle)];
        // A disabled node may name a renderer destroyed while the scene was locked.
        if (node.dirty == 0 || node.disabled != 0)
            continue;
        m_Bounds[size_t(handle)] = node.renderer->GetWorldAABB();
        node.dirty = 0;
    }
    m_DirtyList.clear();
}

void RendererScene::SetPreventAddRemove(bool prevent) { m_LockCount += prevent ? 1 : -1; }

void RendererScene::ApplyPendingRemovals()
{
    if (m_PendingRemoval.empty())
        return;
    // Highest first: removing a handle moves only the last node, which is then never one still pending.
    std::sort(m_PendingRemoval.begin(), m_PendingRemoval.end());
    dynamic_array<SceneHandle> pending(std::move(m_PendingRemoval));
    m_PendingRemoval = dynamic_array<SceneHandle>();
    for (size_t i = pending.size(); i-- > 0;)
        RemoveRenderer(pending[i]);
}

void RendererScene::NotifyVisible(const int32_t* visibleIndices, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        m_Visibility[size_t(visibleIndices[i])] |= kVisibleThisFrame;
    SetPreventAddRemove(true);
    const size_t nodeCount = m_Nodes.size();
    for (size_t i = 0; i < nodeCount; ++i) {
        // A node disabled by an earlier handler may name a renderer already destroyed.
        if (m_Visibility[i] == kVisibleThisFrame && m_Nodes[i].disabled == 0) {
            m_Nodes[i].renderer->BecameVisible();
            m_Visibility[i] |= kBecameVisibleReported;
        }
    }
    SetPreventAddRemove(false);
}

void RendererScene::NotifyInvisible()
{
    // Locked like NotifyVisible: a handler that disables or destroys renderers leaves disabled nodes in place
    // instead of swapping nodes under the walk. Nodes disabled during the walk were told already on removal.
    SetPreventAddRemove(true);
    const size_t nodeCount = m_Nodes.size();
    for (size_t i = 0; i < nodeCount; ++i) {
        const uint8_t flags = m_Visibility[i];
        if (flags == kVisibleLastFrame && m_Nodes[i].disabled == 0)
            m_Nodes[i].renderer->BecameInvisible();
        m_Visibility[i] = uint8_t((flags & kVisibleThisFrame) << 1);
    }
    SetPreventAddRemove(false);
    if (m_LockCount == 0)
        ApplyPendingRemovals();
}

void RendererScene::ClearIntermediateRenderers() { m_IntermediateRenderers.Clear(0); }

void CreateRendererScene()
{
    if (s_Scene != nullptr)
        return;
    s_Scene = new RendererScene();
    GetGlobalCallbacks().afterCulling.Register(&NotifySceneVisible);
}

void DestroyRendererScene()
{
    GetGlobalCallbacks().afterCulling.Unregister(&NotifySceneVisible);
    delete s_Scene;
    s_Scene = nullptr;
}

bool IsRendererSceneCreated() { return s_Scene != nullptr; }

RendererScene& GetRendererScene() { return *s_Scene; }
