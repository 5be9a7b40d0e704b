/*
 * Draws a terrain's trees for one camera at a time: near ones as their prototype's mesh, far ones
 * as quads textured from the imposter's strips. Render culls the trees, hands the billboard meshes
 * to the camera's intermediate renderers and leaves the mesh trees in m_MeshList.
 * CollectSceneNodes then copies out the nodes of that list, so it has to follow Render for the
 * same camera. Trees are named by their index in the database's m_Instances throughout, and
 * m_NodeIndex leads from there to a node. Invalidate only drops the cull tree and the lists; the
 * next Render builds everything again.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/PerlinNoise.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/WindZones.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeBillboards.h"
#include "Runtime/Terrain/TreeCulling.h"
#include "Runtime/Terrain/TreeImposter.h"
#include "Runtime/Terrain/TreeShading.h"
#include "Runtime/TextureObjects/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace Vexil {

namespace {

// Handed to both builds of the cull tree, in the constructor and after Invalidate. It is no hard
// limit for the users of a leaf: Render still checks each leaf's count before giving it a mesh of
// its own.
constexpr size_t kTreeLeafSize = 500;

struct TreePropertyNames {
    FastPropertyName mainTex = FastPropertyName::FromString("_MainTex");
    FastPropertyName right = FastPropertyName::FromString("_TreeBillboardCameraRight");
    FastPropertyName up = FastPropertyName::FromString("_TreeBillboardCameraUp");
    FastPropertyName front = FastPropertyName::FromString("_TreeBillboardCameraFront");
    FastPropertyName position = FastPropertyName::FromString("_TreeBillboardCameraPos");
    FastPropertyName distances = FastPropertyName::FromString("_TreeBillboardDistances");
    FastPropertyName bend = FastPropertyName::FromString("_TerrainEngineBendTree");
    FastPropertyName color = FastPropertyName::FromString("_TreeInstanceColor");
    FastPropertyName scale = FastPropertyName::FromString("_TreeInstanceScale");
    FastPropertyName squashPlane = FastPropertyName::FromString("_SquashPlaneNormal");
    FastPropertyName squashAmount = FastPropertyName::FromString("_SquashAmount");
    FastPropertyName wind = FastPropertyName::FromString("_Wind");
};

// The names are looked up on the first call, not at program load, and then shared by all tree
// renderers.
const TreePropertyNames& GetTreePropertyNames()
{
    static const TreePropertyNames names;
    return names;
}

// No material becomes instance ID 0, the empty reference, so callers need no null check of their
// own.
PPtr<::Material> TreeMaterialReference(const Material* material)
{
    PPtr<::Material> reference;
    reference.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
    return reference;
}

// Takes the pointer by reference and clears it, so a second call on the same slot does nothing.
void DestroyTreeMesh(Mesh*& mesh)
{
    if (mesh != nullptr)
        DestroyObjectByInstanceID(mesh->GetInstanceID());
    mesh = nullptr;
}

}  // namespace

// A mesh tree towards the camera's culling and drawing: the prototype's mesh with every prototype material on
// its own sub-mesh, at the tree's position, with the shading the tree renderer writes into its block each frame.
// No game object owns it; it lives in its tree renderer's block from one rebuild to the next.
class LegacyTreeInstanceRenderer final : public MeshIntermediateRenderer {
public:
    // The prototype index must not be negative, as it is stored unsigned; RebuildInstanceRenderers
    // filters such trees out first. meshBounds is not read after SetMesh: the bounds that count
    // are localBounds, already scaled to this tree. The material passed on is empty because
    // GetMaterial below answers for each slot.
    LegacyTreeInstanceRenderer(const TreeDatabase& database, SInt32 prototype, Mesh* mesh, const Matrix4x4f& matrix,
                               const AABB& localBounds)
        : m_Database(database), m_Prototype(size_t(prototype))
    {
        AABB meshBounds;
        SetMesh(mesh, 0, meshBounds);
        Initialize(matrix, localBounds, PPtr<::Material>(), 0, 1, true);
    }
    void Render(int subsetIndex, const ShaderChannelAssignment& channels) override
    {
        // One renderer serves all sub-meshes of the tree, so the inherited index has to be set
        // before the base class draws.
        m_SubMeshIndex = subsetIndex;
        MeshIntermediateRenderer::Render(subsetIndex, channels);
    }
    int GetMaterialCount() const override { return int(Materials().size()); }
    // A material that no longer exists is none.
    PPtr<::Material> GetMaterial(int slot) const override
    {
        const std::vector<Material*>& materials = Materials();
        // A slot outside the list, negative ones included, yields the empty reference.
        return TreeMaterialReference(slot >= 0 && size_t(slot) < materials.size() ? materials[size_t(slot)] : nullptr);
    }
    int GetSubsetIndex(int slot) const override { return slot; }
    // A layer outside 0..31 becomes 0: 31 stays 31, while 32 and -1 both give 0. Callers that keep
    // a copy must read it back with GetLayer.
    void SetLayer(int layer) { m_Layer = layer >= 0 && layer <= 31 ? layer : 0; }

private:
    // The prototype's material copies, as its record holds them now.
    const std::vector<Material*>& Materials() const
    {
        // Static because a reference to it is returned. It stands in when the records have shrunk
        // below this prototype's index; the material count is then 0.
        static const std::vector<Material*> none;
        const std::vector<TreePrototypeRecord>& records = m_Database.GetRecords();
        return m_Prototype < records.size() ? records[m_Prototype].materials : none;
    }

    // Held by reference and read on each material query, so the database must outlive the
    // renderers.
    const TreeDatabase& m_Database;
    size_t m_Prototype;
};

// Without a valid prototype m_Database stays null, and that is what turns Render and
// RebuildInstanceRenderers into no-ops later. The terrain's size is taken before that test and
// stays as it was at construction.
TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& terrainPosition) : m_TerrainPosition(terrainPosition)
{
    if (TerrainData* owner = database.GetOwner())
        m_TerrainSize = owner->GetHeightmap().GetSize();
    if (!database.HasValidPrototype())
        return;
    m_Database = &database;
    m_Imposter = std::make_unique<TreeImposter>(database);
    ScriptMapper* mapper = ScriptMapper::Instance();
    Shader* shader = mapper != nullptr ? mapper->ShaderByName("Hidden/TerrainEngine/BillboardTree") : nullptr;
    if (shader == nullptr) {
        VEXIL_ERROR(
            "Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
            "in Graphics settings.");
        shader = mapper != nullptr ? mapper->ShaderByName("Diffuse") : nullptr;
    }
    m_BillboardMaterial = Material::CreateWithShader(shader, 61);
    // The first binding has to happen here. Render binds again only when the imposter reports a
    // changed texture, and the imposter's first picture goes into the texture that is already
    // current, which reports no change.
    if (m_BillboardMaterial != nullptr && m_BillboardMaterial->HasProperty(GetTreePropertyNames().mainTex))
        m_BillboardMaterial->SetTexture(GetTreePropertyNames().mainTex, m_Imposter->GetTexture());
    m_Root = TreeCullNode::Build(database, m_TerrainPosition, m_TerrainSize, kTreeLeafSize);
    RebuildInstanceRenderers();
}

TreeRenderer::~TreeRenderer()
{
    // The renderers were built in place inside a plain byte block, whose release would not run
    // their destructors.
    ClearInstanceRenderers();
    for (Mesh*& mesh : m_NearMeshes)
        DestroyTreeMesh(mesh);
    m_Root.reset();
    if (m_BillboardMaterial != nullptr)
        DestroyObjectByInstanceID(m_BillboardMaterial->GetInstanceID());
    m_Imposter.reset();
}

void TreeRenderer::Invalidate()
{
    if (m_Database != nullptr) {
        // The list holds plain pointers into the cull tree, so it is emptied before the tree goes.
        m_LeafBillboards.clear();
        m_Root.reset();
    }
    // The old nodes and renderers live on until the next Render, but with this list empty
    // CollectSceneNodes hands none of them out.
    m_MeshList.clear();
    m_Dirty = true;
}

// Destroys the renderers but keeps the block's memory, which RebuildInstanceRenderers replaces
// afterwards. The nodes go too, as they point at the renderers. With the count back at 0 a
// repeated call destroys nothing twice.
void TreeRenderer::ClearInstanceRenderers()
{
    m_NodeIndex.clear();
    auto* renderers = reinterpret_cast<LegacyTreeInstanceRenderer*>(m_RendererBlock.get());
    for (size_t i = 0; i < m_RendererCount; ++i)
        renderers[i].~LegacyTreeInstanceRenderer();
    m_RendererCount = 0;
    m_Nodes.clear();
    m_NodeBounds.clear();
}

void TreeRenderer::RebuildInstanceRenderers()
{
    // Must come before the block is replaced: the old renderers' destructors need their memory.
    ClearInstanceRenderers();
    if (m_Database == nullptr || !m_Database->HasValidPrototype())
        return;
    const std::vector<TreeInstance>& trees = m_Database->m_Instances;
    const std::vector<TreePrototypeRecord>& records = m_Database->GetRecords();
    // Used for the count and again in the building loop. Both passes must accept the same trees,
    // or the loop would write past the block sized by the first.
    auto drawsMesh = [&](const TreeInstance& tree) {
        if (tree.index < 0 || size_t(tree.index) >= records.size())
            return false;
        const TreePrototypeRecord& record = records[size_t(tree.index)];
        return record.kind == 1 && static_cast<Mesh*>(record.mesh) != nullptr;
    };
    const size_t count = size_t(std::count_if(trees.begin(), trees.end(), drawsMesh));
    // A new array of unsigned char is aligned only to the default for new, so the renderer type
    // may not ask for more.
    static_assert(alignof(LegacyTreeInstanceRenderer) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    // One block of fixed size, since the nodes keep the renderers' addresses and a growing
    // container would move them. With no mesh trees it still has room for one.
    m_RendererBlock.reset(new unsigned char[std::max<size_t>(count, 1) * sizeof(LegacyTreeInstanceRenderer)]);
    auto* renderers = reinterpret_cast<LegacyTreeInstanceRenderer*>(m_RendererBlock.get());
    // -1 marks a tree without a node. If the first and third of three trees draw a mesh, the
    // result is 0, -1, 1.
    m_NodeIndex.assign(trees.size(), -1);
    m_Nodes.reserve(count);
    m_NodeBounds.reserve(count);
    for (size_t i = 0; i < trees.size(); ++i) {
        const TreeInstance& tree = trees[i];
        if (!drawsMesh(tree))
            continue;
        const TreePrototypeRecord& record = records[size_t(tree.index)];
        const Vector3f scale(tree.widthScale, tree.heightScale, tree.widthScale);
        // With a width scale of 0.5 and a height scale of 2, prototype bounds of centre (0, 5, 0)
        // and extent (2, 5, 2) become centre (0, 10, 0) and extent (1, 10, 1).
        const AABB local(Scale(record.bounds.m_Center, scale), Scale(record.bounds.m_Extent, scale));
        Matrix4x4f matrix;
        // Tree positions are fractions of the terrain's size: x = 0.5 on a terrain 1000 wide that
        // starts at 100 lands at 600. The matrix carries no scale; that reaches the shader through
        // the property block in Render.
        matrix.SetTranslate(Scale(tree.position, m_TerrainSize) + m_TerrainPosition);
        LegacyTreeInstanceRenderer* renderer = new (renderers + m_RendererCount)
            LegacyTreeInstanceRenderer(*m_Database, tree.index, record.mesh, matrix, local);
        // Raised only after the constructor has finished, so ClearInstanceRenderers never destroys
        // a renderer that was not built.
        ++m_RendererCount;
        m_NodeIndex[i] = SInt32(m_Nodes.size());
        SceneNode node;
        node.renderer = renderer;
        node.layer = renderer->GetLayer();
        // A tree of zero size is not drawn.
        node.disabled = tree.widthScale == 0 || tree.heightScale == 0 ? 1 : 0;
        m_Nodes.push_back(node);
        // Kept parallel to m_Nodes: one index serves both.
        m_NodeBounds.push_back(renderer->GetTransformInfo().worldAABB);
    }
}

// Appends to both arrays in step without clearing them. The nodes are copies, so they carry the
// layer that Render wrote just before.
void TreeRenderer::CollectSceneNodes(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& bounds)
{
    for (size_t i : m_MeshList) {
        const SInt32 index = GetNodeIndex(i);
        if (index < 0)
            continue;
        nodes.push_back(m_Nodes[size_t(index)]);
        bounds.push_back(m_NodeBounds[size_t(index)]);
    }
}

// Readies a leaf's mesh in two stages with separate triggers: the quads are filled only when
// billboardState is 0, the indices rewritten only when the leaf's cell differs from the one last
// sorted for. State 1 tells Render that the leaf is in use this frame.
void TreeRenderer::EnsureLeafBillboardMesh(TreeCullNode& leaf)
{
    TreeBillboardSource source{m_Database, m_TerrainPosition, m_TerrainSize, &m_Imposter->GetAreas()};
    if (leaf.billboardState == 0) {
        DestroyTreeMesh(leaf.billboardMesh);
        leaf.billboardMesh = CreateTreeBillboardMesh("tree billboard");
        if (leaf.billboardMesh == nullptr)
            return;
        FillTreeBillboardMesh(*leaf.billboardMesh, source, leaf.instances.data(), leaf.instances.size(), false);
        // -1 stands for no order written yet, as the new mesh has had no sorted indices.
        leaf.sortedCell = -1;
    }
    leaf.billboardState = 1;
    if (leaf.cell == leaf.sortedCell)
        return;
    leaf.sortedCell = leaf.cell;
    const size_t n = leaf.instances.size();
    std::vector<std::pair<size_t, float>> keys(n);
    const Vector3f direction = TreeCellSortDirection(leaf.cell);
    // Positions are used as terrain fractions here, without the terrain's size or origin.
    for (size_t k = 0; k < n; ++k)
        keys[k] = {k, Dot(direction, m_Database->m_Instances[leaf.instances[k]].position)};
    // Cell 4 keeps the leaf's own order. In the others the lowest key is drawn first: keys 0.7,
    // 0.2, 0.5 give the order 1, 2, 0.
    if (leaf.cell != 4)
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = keys[k].first;
    // Two triangles, six indices, per quad; 500 trees take 3000. The indices are 16-bit, which is
    // why Render sends larger leaves elsewhere.
    std::vector<UInt16> indices(6 * n);
    WriteTreeBillboardIndices(order.data(), n, indices.data());
    // Saved here and put back at the end, so the bounds from the filling stay in force whatever
    // the index write does to them.
    const AABB bounds = leaf.billboardMesh->GetBounds();
    if (leaf.billboardMesh->GetSubMeshCount() == 0)
        leaf.billboardMesh->SetSubMeshCount(1, false);
    leaf.billboardMesh->SetIndexData(indices.data(), UInt32(indices.size()), 0, kPrimitiveTriangles,
                                     Mesh::kIndexData16Bit);
    leaf.billboardMesh->SetBounds(bounds);
}

// Expects m_BillboardProperties to be filled for this frame already. The matrix is the identity
// because the terrain's position and size go into the mesh when it is filled.
void TreeRenderer::DrawBillboardMesh(Mesh& mesh, Camera& camera)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    MeshIntermediateRenderer* renderer =
        CreateMeshIntermediateRenderer(identity, &mesh, TreeMaterialReference(m_BillboardMaterial), m_Layer, 1, true, 0,
                                       &camera.GetIntermediateRenderers());
    if (renderer == nullptr)
        return;
    const TreePropertyNames& names = GetTreePropertyNames();
    MaterialPropertyBlock& block = renderer->GetOrCreatePropertyBlock();
    // Five vectors of four floats in the order in which Render lays them out; the two places must
    // change together.
    const float* p = m_BillboardProperties;
    block.AddVector(names.right, Vector4f(p[0], p[1], p[2], p[3]));
    block.AddVector(names.up, Vector4f(p[4], p[5], p[6], p[7]));
    block.AddVector(names.front, Vector4f(p[8], p[9], p[10], p[11]));
    block.AddVector(names.position, Vector4f(p[12], p[13], p[14], p[15]));
    block.AddVector(names.distances, Vector4f(p[16], p[17], p[18], p[19]));
    block.ComputeHash();
    ++m_BillboardMeshes;
}

void TreeRenderer::Render(Camera& camera, const std::vector<Light*>& lights, int layer, float treeDistance,
                          float billboardDistance, float crossFade)
{
    // Reset before any early return, so the counts never show an earlier frame.
    m_BillboardQuads = 0;
    m_BillboardMeshes = 0;
    if (m_Database == nullptr)
        return;
    if (m_Dirty) {
        m_Root = TreeCullNode::Build(*m_Database, m_TerrainPosition, m_TerrainSize, kTreeLeafSize);
        RebuildInstanceRenderers();
        m_Dirty = false;
    }
    m_Layer = layer;
    Plane planes[6];
    FrustumPlanesFromMatrix(camera.GetWorldToClipMatrix(), planes);
    if (m_Root == nullptr) {
        // Otherwise CollectSceneNodes would hand out the trees of the previous Render.
        m_MeshList.clear();
        return;
    }
    // Without a picture to show, trees are drawn as meshes only and end at the billboard distance
    // without a fade.
    const bool billboards = m_Imposter != nullptr && m_Imposter->GetTexture() != nullptr;
    if (billboards) {
        // The billboard distance is limited first because the fade must fit in what remains. With
        // trees to 100, billboards from 80 and a fade of 50, the fade becomes 20 and meshes reach
        // 100.
        billboardDistance = std::min(treeDistance, billboardDistance);
        crossFade = crossFade < 0 ? 0.0f : std::min(crossFade, treeDistance - billboardDistance);
    } else {
        treeDistance = billboardDistance;
        crossFade = 0.0f;
    }
    m_TreeDistance = treeDistance;
    m_BillboardDistance = billboardDistance;
    m_CrossFade = crossFade;
    const Vector3f cameraPosition = camera.GetPosition();
    Transform* cameraTransform = camera.GetGameObject().GetTransformPtr();
    const Vector3f forward =
        cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);

    std::vector<TreeCullNode*> previous;
    // Last frame's leaves are marked -1; those used again are set to 1 by EnsureLeafBillboardMesh.
    // Whatever is still -1 after the loop below loses its mesh and returns to 0, so only leaves in
    // view hold one.
    previous.swap(m_LeafBillboards);
    for (TreeCullNode* node : previous)
        node->billboardState = -1;
    m_MeshList.clear();
    const float meshRange = billboardDistance + crossFade;
    TreeCullQuery query;
    query.planes = planes;
    query.camera = cameraPosition;
    // Ranges are squared because the trees' temporaryDistance is a squared distance too.
    query.meshRangeSqr = meshRange * meshRange;
    query.treeDistanceSqr = treeDistance * treeDistance;
    query.terrainPosition = m_TerrainPosition;
    query.terrainSize = m_TerrainSize;
    TreeCullLists lists;
    CullTreeNodes(m_Root.get(), *m_Database, query, lists);
    m_MeshList.swap(lists.meshes);
    std::vector<size_t>& nearBillboards = lists.nearBillboards;
    for (TreeCullNode* leaf : lists.leafBillboards) {
        if (!billboards)
            continue;
        // A leaf of trees on one spot can outgrow a mesh's 16-bit indices: its trees go with the single ones.
        if (leaf->instances.size() > kTreeBillboardMaximumQuads) {
            nearBillboards.insert(nearBillboards.end(), leaf->instances.begin(), leaf->instances.end());
            continue;
        }
        EnsureLeafBillboardMesh(*leaf);
        m_LeafBillboards.push_back(leaf);
    }
    for (TreeCullNode* node : previous) {
        if (node->billboardState == -1) {
            DestroyTreeMesh(node->billboardMesh);
            node->billboardState = 0;
        }
    }
    const std::vector<TreeInstance>& trees = m_Database->m_Instances;
    // Farthest first. Squared distances sort just as plain ones do.
    std::sort(nearBillboards.begin(), nearBillboards.end(),
              [&trees](size_t a, size_t b) { return trees[a].temporaryDistance > trees[b].temporaryDistance; });

    TreeLightSlots slots{};
    FillTreeLightSlots(lights, slots);
    SetTreeLightGlobals(slots);

    const TreePropertyNames& names = GetTreePropertyNames();
    float first = 0.0f, second = 1.0f;
    if (billboards) {
        // Update comes before the two getters below, which report the view of the last picture
        // drawn, possibly the one made in this very call.
        if (m_Imposter->Update(camera) && m_BillboardMaterial != nullptr &&
            m_BillboardMaterial->HasProperty(names.mainTex))
            m_BillboardMaterial->SetTexture(names.mainTex, m_Imposter->GetTexture());
        m_Imposter->GetBillboardParameters(first, second);
        const Matrix4x4f& view = m_Imposter->GetCameraToWorld();
        // The axes are the imposter camera's, not the viewer's: the viewer may have turned
        // slightly without a new picture. The fourth components carry the pitch parameters: a
        // level view gives first = 0 and second = 0.1, a view straight down gives 1 and 1.
        const float values[20] = {view.Get(0, 0),
                                  view.Get(1, 0),
                                  view.Get(2, 0),
                                  0,
                                  view.Get(0, 1),
                                  view.Get(1, 1),
                                  view.Get(2, 1),
                                  second,
                                  view.Get(0, 2),
                                  view.Get(1, 2),
                                  view.Get(2, 2),
                                  0,
                                  cameraPosition.x,
                                  cameraPosition.y,
                                  cameraPosition.z,
                                  first,
                                  treeDistance * treeDistance,
                                  0,
                                  0,
                                  0};
        std::copy(values, values + 20, m_BillboardProperties);
        for (TreeCullNode* leaf : m_LeafBillboards) {
            if (leaf->billboardMesh != nullptr) {
                DrawBillboardMesh(*leaf->billboardMesh, camera);
                m_BillboardQuads += leaf->instances.size();
            }
        }
        TreeBillboardSource source{m_Database, m_TerrainPosition, m_TerrainSize, &m_Imposter->GetAreas()};
        // Rounded up: no trees need no mesh, and one tree more than the maximum needs two.
        const size_t chunks = (nearBillboards.size() + kTreeBillboardMaximumQuads - 1) / kTreeBillboardMaximumQuads;
        // The pool only grows and is refilled on each Render; its meshes are destroyed with the
        // renderer. If one cannot be made, the loop below stops at the meshes there are.
        while (m_NearMeshes.size() < chunks) {
            Mesh* mesh = CreateTreeBillboardMesh("tree billboards");
            if (mesh == nullptr)
                break;
            mesh->MarkDynamic();
            m_NearMeshes.push_back(mesh);
        }
        for (size_t c = 0; c < chunks && c < m_NearMeshes.size(); ++c) {
            const size_t begin = c * kTreeBillboardMaximumQuads;
            const size_t count = std::min(kTreeBillboardMaximumQuads, nearBillboards.size() - begin);
            FillTreeBillboardMesh(*m_NearMeshes[c], source, nearBillboards.data() + begin, count, true);
            DrawBillboardMesh(*m_NearMeshes[c], camera);
            m_BillboardQuads += count;
        }
    }

    const TimeManager* time = GetTimeManagerPtr();
    const float now = time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    const float billboardFactor = billboards ? second : 1.0f;
    const float meshRangeSqr = meshRange * meshRange;
    const std::vector<TreePrototypeRecord>& records = m_Database->GetRecords();
    // Culling can list trees without a node or beyond the mesh range. They must go before the
    // loop, which indexes nodes and records unchecked. A tree exactly at the range is dropped too:
    // for a range of 100, a squared distance of 10000 is out.
    m_MeshList.erase(
        std::remove_if(m_MeshList.begin(), m_MeshList.end(),
                       [&](size_t i) { return GetNodeIndex(i) < 0 || trees[i].temporaryDistance >= meshRangeSqr; }),
        m_MeshList.end());
    for (size_t i : m_MeshList) {
        const TreeInstance& tree = trees[i];
        const TreePrototypeRecord& record = records[size_t(tree.index)];
        SceneNode& node = m_Nodes[size_t(m_NodeIndex[i])];
        LegacyTreeInstanceRenderer& renderer = *static_cast<LegacyTreeInstanceRenderer*>(node.renderer);
        const Vector3f p = Scale(tree.position, m_TerrainSize) + m_TerrainPosition;
        const AABB& world = m_NodeBounds[size_t(m_NodeIndex[i])];
        const float fade = TreeFade(meshRange, crossFade, tree.temporaryDistance);
        const Vector4f wind = ComputeWindForce(GetWindZoneList(), world);
        // Position and time both shift the sample, so trees in different places sway out of step.
        // For x = 10 after one second the sample lies at (-2.5, 90.05).
        const float noiseX = PerlinNoise2D(p.x * 0.22f - 4.7f * now, p.x * 9.005f);
        const float noiseZ = PerlinNoise2D(p.z * 0.22f - 4.3f * now, p.z * 9.005f);
        Matrix4x4f bend;
        bend.SetTRS(Vector3f(0, 0, 0), TreeBendRotation(fade, record.bendFactor, wind, noiseX, noiseZ),
                    Vector3f(1, 1, 1));
        // A tree inside the cross-fade neither casts nor receives shadows.
        const bool shadows = fade >= 1.0f;
        renderer.SetCastShadows(shadows ? 1 : 0);
        renderer.SetReceiveShadows(shadows);
        renderer.SetLayer(layer);
        // The node has its own copy of the layer, and SetLayer may have replaced the value, so it
        // is read back.
        node.layer = renderer.GetLayer();
        MaterialPropertyBlock& block = renderer.GetOrCreatePropertyBlock();
        // The renderer and its block last from one rebuild to the next, so the previous frame's
        // values are removed first. The hash is computed after the last value is in.
        block.Clear();
        block.AddMatrix(names.bend, bend);
        block.AddVector(names.color, TreeInstanceColor(tree.color, tree.lightmapColor));
        block.AddVector(names.scale, Vector4f(tree.widthScale, tree.heightScale, tree.widthScale, 1));
        // The fourth component is half the tree's scaled width times the pitch factor: a width of
        // 4 at scale 1 gives 0.2 for a level view and 2 from straight above or without billboards.
        block.AddVector(names.squashPlane, Vector4f(forward.x, forward.y, forward.z,
                                                    record.treeWidth * tree.widthScale * 0.5f * billboardFactor));
        block.AddFloat(names.squashAmount, TreeSquashAmount(fade));
        block.AddVector(names.wind, wind);
        block.ComputeHash();
    }
}

}  // namespace Vexil
