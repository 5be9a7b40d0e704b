/*
 * Makes one-frame renderers in pooled memory, lists them for culling and gives their blocks back
 * when the list is cleared. A create function allocates a block, links the mesh, initializes the
 * renderer and only then adds it, because the list copies the layer and world bounds at that
 * moment. Work on the mesh itself goes through a table of hooks shared by the renderers here.
 * Clearing a list destroys its renderers except those their maker keeps, so the pools have to
 * outlive the lists.
 */
#include "Runtime/Renderers/IntermediateRenderer.h"

#include "Runtime/Foundation/FixedBlockPool.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Renderers/IntermediateRendererMeshHooks.h"
#include "Runtime/Renderers/RendererScene.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <algorithm>
#include <new>

namespace {

IntermediateRendererMeshHooks s_MeshHooks;
const SeamTableRegistration kSeamTables(s_MeshHooks);

// One pool per concrete class; each block holds one renderer. Bubbles of 64 KiB.
constexpr uint32_t kPoolBubbleSize = 65536;
// Blocks start on cache lines and span whole ones: a renderer's leading part, which the render loops read, is then
// one line (a 248-byte block at any 8-byte offset would straddle five).
constexpr uint32_t kCacheLine = 64;
// Rounds up to whole cache lines: 248 gives (248 + 63) / 64 = 4 lines, so 256 bytes; 256 stays 256
// and 257 becomes 320.
constexpr uint32_t BlockSizeOf(size_t size) { return uint32_t((size + kCacheLine - 1) / kCacheLine * kCacheLine); }
FixedBlockPool* s_MeshPool = nullptr;
FixedBlockPool* s_DistanceSortingPool = nullptr;

// The pools are made on first use when the class start-up has not made them (tools, tests).
void* AllocateFrom(FixedBlockPool*& pool)
{
    // The pool is taken by reference to the static pointer, so the pool that the call below
    // creates is the one the return statement uses.
    if (pool == nullptr)
        CreateIntermediateRendererPools();
    return pool->AllocateBlock();
}

// Which pool a renderer came from: by its sorting-group variant, known from its dynamic type.
FixedBlockPool* PoolOf(IntermediateRenderer* renderer)
{
    // The cast reads the object's dynamic type, so the renderer must not have been destructed yet.
    // Every other class without a pool of its own is taken to come from s_MeshPool; a class
    // allocated elsewhere has to override GetOwnPool.
    return dynamic_cast<MeshIntermediateRendererWithDistanceSortingOrder*>(renderer) != nullptr ? s_DistanceSortingPool
                                                                                                : s_MeshPool;
}

IntermediateRendererList& ListOrScene(IntermediateRendererList* cameraList)
{
    return cameraList != nullptr ? *cameraList : GetRendererScene().GetIntermediateRenderers();
}

}  // namespace

const IntermediateRendererMeshHooks& GetIntermediateRendererMeshHooks() { return s_MeshHooks; }
void SetIntermediateRendererMeshHooks(const IntermediateRendererMeshHooks& hooks, const char* owner)
{
    InstallSeamTable(s_MeshHooks, hooks, owner);
}

// ---- IntermediateRenderer ----

IntermediateRenderer::IntermediateRenderer() : BaseRenderer(kRendererIntermediate), m_MeshUserNode(this), m_Layer(0) {}

// The user node unlinks itself from the mesh's list; the property block goes with the BaseRenderer part.
IntermediateRenderer::~IntermediateRenderer() = default;

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material,
                                      int layer, uint8_t castShadows, bool receiveShadows)
{
    // Works out the scale kind and the world box, then leaves all the storing to the longer
    // overload, so both forms end in the same state.
    AABB worldBounds;
    AABB::TransformByMatrix(localBounds, matrix, worldBounds);
    Initialize(matrix, ComputeTransformScaleKind(matrix, 0.00001f), localBounds, worldBounds, material, layer,
               castShadows, receiveShadows);
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, int scaleKind, const AABB& localBounds,
                                      const AABB& worldBounds, PPtr<Material> material, int layer, uint8_t castShadows,
                                      bool receiveShadows)
{
    m_Material = material;
    // GetLayerMask shifts 1u by this value, and a shift of 32 or more, or a negative one, is
    // undefined; layer 32 is therefore stored as 0.
    m_Layer = layer >= 0 && layer <= 31 ? layer : 0;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows ? 1 : 0;
    m_TransformInfo.worldMatrix = matrix;
    m_TransformInfo.transformType = uint32_t(scaleKind);
    m_TransformInfo.localAABB = localBounds;
    m_TransformInfo.worldAABB = worldBounds;
    m_IsVisibleInScene = 1;
    // The base constructor set both bytes, but UpdateTransformInfo does nothing in this class: the
    // values stored above are final, with no source to refresh them from.
    ClearDirtyBytes();
}

MaterialPropertyBlock& IntermediateRenderer::GetOrCreatePropertyBlock()
{
    // Later calls return the same block, and the reference stays valid until the renderer is
    // destroyed.
    if (m_CustomProperties == nullptr)
        m_CustomProperties = new MaterialPropertyBlock();
    return *m_CustomProperties;
}

void IntermediateRenderer::Destroy(IntermediateRenderer* renderer)
{
    if (renderer == nullptr)
        return;
    // The pool is found before the destructor runs, because both the virtual call and the cast in
    // PoolOf need a live object. The renderer was built by placement new, so its destructor is
    // called explicitly and the block is freed separately.
    FixedBlockPool* own = renderer->GetOwnPool();
    FixedBlockPool* pool = own != nullptr ? own : PoolOf(renderer);
    renderer->~IntermediateRenderer();
    pool->Free(renderer);
}

// ---- MeshIntermediateRenderer ----

void MeshIntermediateRenderer::SetMesh(Mesh* mesh, int subMeshIndex, AABB& localBounds)
{
    m_Mesh = mesh;
    m_SubMeshIndex = subMeshIndex;
    // localBounds is purely an output. It is zeroed first so that a null mesh leaves an empty box
    // at the origin; otherwise the hook fills it in, along with the sub-mesh count. With 3
    // sub-meshes, index 5 becomes 0 and index 2 is kept.
    localBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (mesh == nullptr)
        return;
    int subMeshCount = 0;
    s_MeshHooks.attachMeshUser(*mesh, m_MeshUserNode, localBounds, subMeshCount);
    if (subMeshIndex < 0 || subMeshIndex >= subMeshCount)
        m_SubMeshIndex = 0;
}

void MeshIntermediateRenderer::Render(int, const ShaderChannelAssignment& channels)
{
    // OnMeshDestroyed clears the pointer, so a renderer still listed after its mesh has gone draws
    // nothing.
    if (m_Mesh == nullptr)
        return;
    // The properties have to reach the device before the draw that uses them. The subset argument
    // is ignored because m_SubMeshIndex already names the sub-mesh, as GetSubsetIndex reports for
    // every slot.
    if (m_CustomProperties != nullptr && IsGfxDevice())
        GetGfxDevice().SetMaterialProperties(*m_CustomProperties);
    s_MeshHooks.drawSubMesh(*m_Mesh, m_SubMeshIndex, channels);
}

void MeshIntermediateRenderer::RenderBatch(const BatchGroup& group, const ShaderChannelAssignment& channels)
{
    // Nothing of this renderer is read here: each entry of the group carries its own renderer,
    // matrix and sub-mesh.
    s_MeshHooks.renderBatch(group, channels);
}

// ---- IntermediateRendererList ----

IntermediateRendererList::~IntermediateRendererList() { Clear(0); }

// The node is written in place: one built on the stack and copied in is read back with wide loads over its narrow
// stores, which the store buffer cannot forward.
inline void IntermediateRendererList::WriteEntry(SceneNode& node, AABB& bounds, IntermediateRenderer& renderer)
{
    // The defaults set here matter: GetRendererList reports the nodes as plain, and only the
    // renderer and layer are changed afterwards.
    new (&node) SceneNode();
    node.renderer = &renderer;
    node.layer = renderer.GetLayer();
    // This is a copy, so the renderer must be initialized before it is added; later changes to its
    // transform information do not reach the list.
    bounds = renderer.GetTransformInfo().worldAABB;
    renderer.m_Listed = true;
}

void IntermediateRendererList::Add(IntermediateRenderer& renderer)
{
    SceneNode* node = m_Nodes.push_back_uninitialized();
    if (node == nullptr)
        return;
    AABB* bounds = m_Bounds.push_back_uninitialized();
    if (bounds == nullptr) {
        m_Nodes.pop_back();  // nodes and bounds stay parallel
        return;
    }
    WriteEntry(*node, *bounds, renderer);
}

void IntermediateRendererList::Add(IntermediateRenderer* const* renderers, size_t count)
{
    // Either all the renderers are added or none. With 100 entries at capacity 100, adding 10
    // reserves max(110, 200) = 200, so the next small additions need no new storage.
    const size_t first = m_Nodes.size();
    if (count == 0)
        return;
    // Grown geometrically, as one at a time would: several makers add to one list each frame.
    if (first + count > m_Nodes.capacity())
        m_Nodes.reserve(std::max(first + count, 2 * m_Nodes.capacity()));
    if (first + count > m_Bounds.capacity())
        m_Bounds.reserve(std::max(first + count, 2 * m_Bounds.capacity()));
    if (!m_Nodes.resize_uninitialized(first + count))
        return;
    if (!m_Bounds.resize_uninitialized(first + count)) {
        m_Nodes.resize_uninitialized(first);  // nodes and bounds stay parallel
        return;
    }
    // The pointers are taken only after both arrays have their final size, since growing may move
    // the storage.
    SceneNode* nodes = m_Nodes.data() + first;
    AABB* bounds = m_Bounds.data() + first;
    for (size_t i = 0; i < count; ++i)
        WriteEntry(nodes[i], bounds[i], *renderers[i]);
}

RendererList IntermediateRendererList::GetRendererList() const
{
    // Add makes every node plain: a renderer, enabled, no LOD group, no cull callback.
    return RendererList{m_Bounds.data(), m_Nodes.data(), uint32_t(m_Nodes.size()), true};
}

void IntermediateRendererList::Clear(size_t first)
{
    // A kept renderer is only marked as off the list, and its memory stays with its maker. For the
    // others, pointers handed out by the create functions are dangling after this.
    for (size_t i = first; i < m_Nodes.size(); ++i) {
        auto* renderer = static_cast<IntermediateRenderer*>(m_Nodes[i].renderer);
        if (renderer->m_KeptByMaker)
            renderer->m_Listed = false;
        else
            IntermediateRenderer::Destroy(renderer);
    }
    // Without this test, a first beyond the end would grow the arrays: 3 entries and first = 5
    // would leave two uninitialized nodes.
    if (first < m_Nodes.size()) {
        m_Nodes.resize_uninitialized(first);
        m_Bounds.resize_uninitialized(first);
    }
}

// ---- Creation ----

MeshIntermediateRenderer* CreateMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material,
                                                         int layer, uint8_t castShadows, bool receiveShadows,
                                                         int subMeshIndex, IntermediateRendererList* cameraList)
{
    void* memory = AllocateFrom(s_MeshPool);
    if (memory == nullptr)
        return nullptr;
    MeshIntermediateRenderer* renderer = new (memory) MeshIntermediateRenderer();
    AABB localBounds;
    // SetMesh comes before Initialize because it produces the local bounds from which Initialize
    // computes the world box.
    renderer->SetMesh(mesh, subMeshIndex, localBounds);
    renderer->Initialize(matrix, localBounds, material, layer, castShadows, receiveShadows);
    // From here the list decides the renderer's lifetime, unless the caller marks it as kept; the
    // returned pointer is for further setup, such as the property block.
    ListOrScene(cameraList).Add(*renderer);
    return renderer;
}

MeshIntermediateRendererWithDistanceSortingOrder* CreateMeshIntermediateRendererWithDistanceSortingOrder(
    const Matrix4x4f& matrix, Mesh* mesh, uint16_t distanceSortingOrder, const AABB& localBounds,
    PPtr<Material> material, int layer, uint8_t castShadows, bool receiveShadows, int subMeshIndex,
    IntermediateRendererList* cameraList)
{
    void* memory = AllocateFrom(s_DistanceSortingPool);
    if (memory == nullptr)
        return nullptr;
    auto* renderer = new (memory) MeshIntermediateRendererWithDistanceSortingOrder(distanceSortingOrder);
    // Filled by SetMesh but not used: culling goes by the bounds the caller passed, which may
    // differ from the mesh's own.
    AABB meshBounds;
    renderer->SetMesh(mesh, subMeshIndex, meshBounds);
    renderer->Initialize(matrix, localBounds, material, layer, castShadows, receiveShadows);
    ListOrScene(cameraList).Add(*renderer);
    return renderer;
}

void NotifyMeshUsers(IntermediateRendererUserNode& users, int event)
{
    // The list is circular, so the walk ends on returning to the head, which stands for no
    // renderer; the null test covers a head whose next is not set. The next node is read before
    // the call, so a handler may unlink its own node. Any event other than 0 counts as a change.
    for (IntermediateRendererUserNode* node = users.next; node != &users && node != nullptr;) {
        IntermediateRendererUserNode* next = node->next;
        if (event == 0)
            node->owner->OnMeshDestroyed();
        else
            node->owner->OnMeshChanged();
        node = next;
    }
}

void CreateIntermediateRendererPools()
{
    // The two pools are made and deleted together, so this one pointer answers for both and a
    // repeated call does nothing.
    if (s_MeshPool != nullptr)
        return;
    s_MeshPool = new FixedBlockPool(false, "MeshIntermediateRenderer", BlockSizeOf(sizeof(MeshIntermediateRenderer)),
                                    kPoolBubbleSize, kMemRenderer, kCacheLine);
    s_DistanceSortingPool = new FixedBlockPool(false, "MeshIntermediateRendererWithDistanceSortingOrder",
                                               BlockSizeOf(sizeof(MeshIntermediateRendererWithDistanceSortingOrder)),
                                               kPoolBubbleSize, kMemRenderer, kCacheLine);
}

void DestroyIntermediateRendererPools()
{
    // Lists holding renderers from these pools must be cleared first: Destroy looks the pool up
    // through these pointers and would find null. Resetting them lets a later allocation create
    // the pools anew.
    delete s_MeshPool;
    delete s_DistanceSortingPool;
    s_MeshPool = nullptr;
    s_DistanceSortingPool = nullptr;
}
