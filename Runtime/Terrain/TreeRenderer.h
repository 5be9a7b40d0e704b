#pragma once
// One camera's trees of a terrain: the partition walked once a frame, far leaves drawn as one cached billboard
// mesh each, farther single trees as per-frame billboard meshes (at most 16384 quads each, so that 16-bit
// indices reach every quad), and near trees as their prototype's mesh with per-tree bend, colour, squash and
// wind: one instance renderer per mesh tree, made when the instances are built, whose scene nodes the camera's
// culling collects for the trees near enough this frame. Inert when no prototype was usable at construction.
// Main thread.
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Renderers/SceneNode.h"
#include "Runtime/Serialization/SerializationTypes.h"
#include "Runtime/Terrain/Terrain.h"

#include <memory>
#include <vector>

class Camera;
class Light;
class Mesh;

namespace Vexil {

class LegacyTreeInstanceRenderer;
class Material;
class TreeDatabase;
class TreeImposter;
struct TreeCullNode;

// Its near trees are scene nodes of the camera's culling; it has no cull-callback record of its own (no tree
// has levels of detail).
class TreeRenderer : public TerrainTreeSceneNodes {
public:
    TreeRenderer(TreeDatabase& database, const Vector3f& terrainPosition);
    ~TreeRenderer() override;
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // The partition is rebuilt over the current instances before the next render.
    void Invalidate() override;
    // The nodes and world bounds of this frame's mesh trees, in the order of the mesh list.
    void CollectSceneNodes(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& bounds) override;
    void* GetCullCallbackRecord(int& index) override
    {
        index = -1;
        return nullptr;
    }
    void Render(Camera& camera, const std::vector<Light*>& lights, int layer, float treeDistance,
                float billboardDistance, float crossFade);

    bool IsInert() const { return m_Database == nullptr; }
    TreeImposter* GetImposter() const { return m_Imposter.get(); }
    Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    // What the last render drew.
    const std::vector<size_t>& GetMeshTrees() const { return m_MeshList; }
    size_t GetLeafBillboardCount() const { return m_LeafBillboards.size(); }
    size_t GetBillboardQuadCount() const { return m_BillboardQuads; }
    size_t GetBillboardMeshCount() const { return m_BillboardMeshes; }
    // The clamped distances of the last render.
    float GetTreeDistance() const { return m_TreeDistance; }
    float GetBillboardDistance() const { return m_BillboardDistance; }
    float GetCrossFade() const { return m_CrossFade; }
    // The scene node of an instance's mesh-tree renderer (-1: the instance has none).
    SInt32 GetNodeIndex(size_t instance) const { return instance < m_NodeIndex.size() ? m_NodeIndex[instance] : -1; }
    const SceneNode& GetNode(SInt32 index) const { return m_Nodes[size_t(index)]; }

private:
    void DrawBillboardMesh(Mesh& mesh, Camera& camera);
    void EnsureLeafBillboardMesh(TreeCullNode& leaf);
    void ClearInstanceRenderers();
    void RebuildInstanceRenderers();

    TreeDatabase* m_Database = nullptr;
    Material* m_BillboardMaterial = nullptr;
    Vector3f m_TerrainSize = Vector3f(0, 0, 0);
    int m_Layer = -1;
    Vector3f m_TerrainPosition;
    std::unique_ptr<TreeCullNode> m_Root;
    std::vector<Mesh*> m_NearMeshes;
    std::vector<size_t> m_MeshList;
    std::vector<TreeCullNode*> m_LeafBillboards;
    std::unique_ptr<TreeImposter> m_Imposter;
    bool m_Dirty = false;
    float m_TreeDistance = 0.0f;
    float m_BillboardDistance = 0.0f;
    float m_CrossFade = 0.0f;
    size_t m_BillboardQuads = 0;
    size_t m_BillboardMeshes = 0;
    // The billboard camera vectors of this frame.
    float m_BillboardProperties[20] = {};
    // The mesh-tree renderers, made in place in one block at rebuild; per instance the index of its node.
    std::unique_ptr<unsigned char[]> m_RendererBlock;
    size_t m_RendererCount = 0;
    std::vector<SInt32> m_NodeIndex;
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_NodeBounds;
};

}  // namespace Vexil
