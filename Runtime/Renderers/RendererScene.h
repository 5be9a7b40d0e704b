#pragma once
// RendererScene: the one registry of drawable renderer components. Each registered renderer has a node in
// flat arrays (nodes, world bounds, visibility flags, all the same count) that the culling jobs scan without
// touching the renderers. Removal swaps the last node into the hole, so node order is not stable and a
// renderer's handle changes when its node moves (the scene rewrites it).
//
// A lock count defers structural changes while engine code walks the nodes and calls out to scripts: adds are
// refused (-1, the renderer registers again at its next refresh) and removals leave a disabled node in place
// until ApplyPendingRemovals. Main thread only; the culling jobs read the node and bounds arrays between their
// scheduling and the wait, when nothing changes them.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SceneNode.h"

// Visibility flag bits of a node.
enum : uint8_t {
    kVisibleThisFrame = 1 << 0,
    kVisibleLastFrame = 1 << 1,
    kBecameVisibleReported = 1 << 2,
};

class RendererScene {
public:
    RendererScene();
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // The new node's handle, or -1 while the scene is locked. The caller stores the handle.
    SceneHandle AddRenderer(Renderer& renderer);
    // The node's renderer, or null for a bad handle ("Invalid SceneHandle"). While locked the node stays,
    // disabled, until ApplyPendingRemovals.
    BaseRenderer* RemoveRenderer(SceneHandle handle);
    // Writes the current bounds of every node in the dirty list, then empties it.
    void RecalculateDirtyBounds();
    // Queues the node for RecalculateDirtyBounds once, however often it is marked.
    void MarkNodeDirty(SceneHandle handle);

    void SetPreventAddRemove(bool prevent);
    bool IsPreventingAddRemove() const { return m_LockCount != 0; }
    // The deferred removals, highest handle first, so that no removal moves a node that is still pending.
    void ApplyPendingRemovals();
    // No precomputed occlusion data exists: nothing to do.
    void SyncOcclusionIfNeeded() {}

    // One camera's cull found the scene nodes of index list 1 visible: "OnBecameVisible" for those unseen last
    // frame and not yet reported this frame. The scene's culling callback.
    void NotifyVisible(const int32_t* visibleIndices, size_t count);
    // Start of a rendering frame: "OnBecameInvisible" for nodes seen the frame before and not since, then the
    // flags age by one frame.
    void NotifyInvisible();
    // The scene-wide one-frame renderers go.
    void ClearIntermediateRenderers();

    size_t GetNodeCount() const { return m_Nodes.size(); }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    SceneNode& GetNode(SceneHandle handle) { return m_Nodes[size_t(handle)]; }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    AABB& GetNodeBounds(SceneHandle handle) { return m_Bounds[size_t(handle)]; }
    uint8_t GetVisibilityFlags(SceneHandle handle) const { return m_Visibility[size_t(handle)]; }
    size_t GetPendingRemovalCount() const { return m_PendingRemoval.size(); }

    IntermediateRendererList& GetIntermediateRenderers() { return m_IntermediateRenderers; }

private:
    IntermediateRendererList m_IntermediateRenderers;
    dynamic_array<SceneHandle> m_PendingRemoval;
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<SceneHandle> m_DirtyList;
    int32_t m_LockCount;
};

// The scene exists between these two (the renderer class's start-up and clean-up).
void CreateRendererScene();
void DestroyRendererScene();
bool IsRendererSceneCreated();
RendererScene& GetRendererScene();
