/*
 * Binds terrain data and materials to a scene object and keeps one set of surface, tree and detail
 * renderers for each camera that draws it. While the terrain is registered with the manager, its
 * game object is listed as a user of the data and a splat material set exists. Cameras get their
 * renderers on first request. Data changes are mostly gathered as flags in OnTerrainChanged and
 * carried out later by ApplyPendingChanges, while lightmap setters push to the existing renderers
 * at once. Swapping the data or unregistering drops every renderer, since each was built from the
 * old data.
 */
#include "Runtime/Terrain/Terrain.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/TerrainManagerInterface.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>

namespace Vexil {

namespace {

constexpr int kTerrainClassID = 218;
constexpr UInt32 kTerrainLightmapMetaFlags = 0x800001;

SInt32 CurrentTerrainFrame() { return GetTimeManagerHooks().frameCount(); }

}  // namespace

// These members are defaulted here, where the renderer headers are included, because destroying a
// unique_ptr needs the complete type it points to.
TerrainCameraRenderers::TerrainCameraRenderers() = default;
TerrainCameraRenderers::TerrainCameraRenderers(TerrainCameraRenderers&&) noexcept = default;
TerrainCameraRenderers& TerrainCameraRenderers::operator=(TerrainCameraRenderers&&) noexcept = default;
TerrainCameraRenderers::~TerrainCameraRenderers() = default;

Terrain::Terrain(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

Terrain::~Terrain() = default;

void Terrain::MainThreadCleanup()
{
    // The mesh is a separate object known only by its ID, so it has to be destroyed explicitly;
    // nothing else in this class's teardown would release it.
    DestroyGIMesh();
    Super::MainThreadCleanup();
}

void Terrain::DestroyGIMesh()
{
    // The ID is resolved again rather than trusted: if the mesh is already gone the lookup gives
    // null and only the ID is cleared. This makes repeated calls harmless.
    if (Mesh* mesh = PPtr<Mesh>::FromInstanceID(m_GIMeshID))
        DestroyObjectImmediate(mesh);
    m_GIMeshID = 0;
}

// Creates the mesh on first use and returns the same one afterwards. If the stored ID no longer
// resolves, a new mesh is built and its ID replaces the old one. Returns null when creation fails,
// leaving the stored ID as it was, so a later call tries again.
Mesh* Terrain::GetTerrainGIMesh()
{
    if (Mesh* mesh = PPtr<Mesh>::FromInstanceID(m_GIMeshID))
        return mesh;
    auto* mesh =
        static_cast<Mesh*>(CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemTerrain, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeFromLoad(4);
    mesh->SetHideFlags(61);
    // A unit square in the XZ plane, with each UV equal to the vertex's x and z. The two triangles
    // share the edge between vertices 1 and 2 and have the same winding.
    const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1)};
    const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1), Vector2f(1, 1)};
    const UInt16 triangles[6] = {0, 1, 2, 2, 1, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetUv(0, uvs, 4);
    mesh->SetSubMeshCount(1);
    mesh->SetIndexData(triangles, 6, 0, kPrimitiveTriangles, Mesh::kIndexData16Bit);
    m_GIMeshID = mesh->GetInstanceID();
    return mesh;
}

// Restores the settings to their defaults and drops the GI mesh. The terrain data reference, the
// neighbours and the camera renderers are not touched here.
void Terrain::Reset()
{
    Super::Reset();
    DestroyGIMesh();
    m_HeightmapPixelError = 5.0f;
    m_HeightmapMaximumLOD = 0;
    m_SplatMapDistance = 1000.0f;
    m_TreeDistance = 5000.0f;
    m_TreeBillboardDistance = 50.0f;
    m_TreeCrossFadeLength = 5.0f;
    m_TreeMaximumFullLODCount = 50;
    m_DetailObjectDistance = 80.0f;
    m_DetailObjectDensity = 1.0f;
    m_CastShadows = true;
    m_DrawHeightmap = true;
    m_DrawTreesAndFoliage = true;
    m_CollectDetailPatches = true;
    m_ReflectionProbeUsage = 1;
    m_MaterialType = 0;
    m_LegacySpecular = ColorRGBA32(127, 127, 127, 255);
    m_LegacyShininess = 0.078125f;
    m_MaterialTemplate = PPtr<Material>();
    // Scale 1 and offset 0 in (scale x, scale y, offset x, offset y) order, so lightmap UVs pass
    // through unchanged.
    m_LightmapTilingOffset = m_LightmapTilingOffsetDynamic = Vector4f(1, 1, 0, 0);
    m_LightmapIndex = m_LightmapIndexDynamic = kNoLightmap;
    m_DynamicUVST = m_ChunkDynamicUVST = Vector4f(1, 1, 0, 0);
    m_BakeLightProbesForTrees = true;
}

// Runs for reading, writing and reference remapping alike. The order of the calls and the name
// strings define the stored layout, so changing either affects existing data.
template <class TransferFunction>
void Terrain::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(3);
    // The reference goes through a local copy so that, after a read or remap, SetTerrainData can
    // still compare old with new. Transferring straight into the member would make the setter see
    // no change and skip the user list and renderer updates.
    PPtr<TerrainData> data = m_TerrainData;
    transfer.Transfer(data, "m_TerrainData");
    // A remap pass only rewrites object references, so plain values are skipped and just the two
    // PPtr fields are visited.
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_TreeDistance, "m_TreeDistance");
        transfer.Transfer(m_TreeBillboardDistance, "m_TreeBillboardDistance");
        transfer.Transfer(m_TreeCrossFadeLength, "m_TreeCrossFadeLength");
        transfer.Transfer(m_TreeMaximumFullLODCount, "m_TreeMaximumFullLODCount");
        transfer.Transfer(m_DetailObjectDistance, "m_DetailObjectDistance");
        transfer.Transfer(m_DetailObjectDensity, "m_DetailObjectDensity");
        transfer.Transfer(m_HeightmapPixelError, "m_HeightmapPixelError");
        transfer.Transfer(m_SplatMapDistance, "m_SplatMapDistance");
        transfer.Transfer(m_HeightmapMaximumLOD, "m_HeightmapMaximumLOD");
        transfer.Transfer(m_CastShadows, "m_CastShadows");
        transfer.Transfer(m_DrawHeightmap, "m_DrawHeightmap");
        transfer.Transfer(m_DrawTreesAndFoliage, "m_DrawTreesAndFoliage");
        // Pads the stream after the run of flags so the next value starts on a four-byte boundary.
        transfer.AlignTo4();
        transfer.Transfer(m_ReflectionProbeUsage, "m_ReflectionProbeUsage");
        transfer.Transfer(m_MaterialType, "m_MaterialType");
        transfer.Transfer(m_LegacySpecular, "m_LegacySpecular");
        transfer.Transfer(m_LegacyShininess, "m_LegacyShininess");
    }
    PPtr<Material> materialTemplate = m_MaterialTemplate;
    transfer.Transfer(materialTemplate, "m_MaterialTemplate");
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kTerrainLightmapMetaFlags);
        transfer.Transfer(m_LightmapIndexDynamic, "m_LightmapIndexDynamic", kTerrainLightmapMetaFlags);
        transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", kTerrainLightmapMetaFlags);
        transfer.Transfer(m_LightmapTilingOffsetDynamic, "m_LightmapTilingOffsetDynamic", kTerrainLightmapMetaFlags);
        transfer.Transfer(m_BakeLightProbesForTrees, "m_BakeLightProbesForTrees");
        transfer.AlignTo4();
        transfer.Transfer(m_DynamicUVST, "m_DynamicUVST", kTerrainLightmapMetaFlags);
        transfer.Transfer(m_ChunkDynamicUVST, "m_ChunkDynamicUVST", kTerrainLightmapMetaFlags);
    }
    // Writing leaves the references as they were, so only reading and remapping need to go through
    // the setters.
    if constexpr (TransferFunction::kIsReading || kIsRemapKind<TransferFunction>) {
        SetTerrainData(data);
        SetMaterialTemplate(materialTemplate);
    }
    // Must follow the setter call above, because the choice depends on the template just loaded.
    // For example, stored version 2 with a template gives type 3, and without one gives type 1;
    // version 3 keeps the type it read.
    if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
        // The second version had no material choice: a template meant a custom material.
        if (transfer.StoredVersionIsDeclared() && transfer.StoredVersionAtMost(2))
            m_MaterialType = m_MaterialTemplate.IsNull() ? 1 : 3;
    }
}

// Only material type 3 uses the assigned template. For other types the template stays stored but
// is withheld from the splat materials.
Material* Terrain::GetSplatTemplate() const { return m_MaterialType == 3 ? GetMaterialTemplate() : nullptr; }

void Terrain::AddToManager()
{
    if (ITerrainManager* manager = GetTerrainManagerInterface())
        manager->AddTerrain(*this);
    // Set even when there is no manager, because SetTerrainData relies on it to know that the game
    // object is in the data's user list.
    m_AddedToManager = true;
    m_SplatMaterials = std::make_unique<SplatMaterials>(
        GetTerrainData(), GetSplatTemplate(), GetSplatShaderNames(m_MaterialType), m_LegacySpecular, m_LegacyShininess);
    if (TerrainData* data = GetTerrainData(); data != nullptr && IsAttached())
        data->InsertUser(&GetGameObject());
}

void Terrain::RemoveFromManager()
{
    if (ITerrainManager* manager = GetTerrainManagerInterface())
        manager->RemoveTerrain(*this);
    m_AddedToManager = false;
    // Mirrors the insertion in AddToManager, and must run while m_TerrainData still refers to the
    // data that was given this user.
    if (TerrainData* data = GetTerrainData(); data != nullptr && IsAttached())
        data->EraseUser(&GetGameObject());
    DestroyAllCameraRenderers();
    m_SplatMaterials.reset();
}

void Terrain::SetTerrainData(PPtr<TerrainData> data)
{
    if (data == m_TerrainData)
        return;
    // The user entry moves from the old data to the new only while registered; otherwise
    // AddToManager inserts it later. This has to precede the assignment below, since
    // GetTerrainData() must still return the old data.
    if (m_AddedToManager && IsAttached()) {
        if (TerrainData* old = GetTerrainData())
            old->EraseUser(&GetGameObject());
        if (TerrainData* fresh = data)
            fresh->InsertUser(&GetGameObject());
    }
    m_TerrainData = data;
    // Existing renderers were constructed from the previous data, so they are discarded and
    // rebuilt on the next camera request.
    DestroyAllCameraRenderers();
    if (m_SplatMaterials != nullptr)
        m_SplatMaterials->SetTerrainData(GetTerrainData());
}

Material* Terrain::GetMaterialTemplate() const { return m_MaterialTemplate; }

void Terrain::SetMaterialTemplate(PPtr<Material> material)
{
    if (material == m_MaterialTemplate)
        return;
    m_MaterialTemplate = material;
    if (m_SplatMaterials != nullptr)
        m_SplatMaterials->SetTemplate(GetSplatTemplate(), GetSplatShaderNames(m_MaterialType));
}

// Passing 0 for which selects the static slot; any other value selects the dynamic one. An index
// of 3 is stored as 3, -1 quietly stores kNoLightmap, and -2 or 70000 logs an error and also
// stores kNoLightmap.
void Terrain::SetLightmapIndex(int index, int which)
{
    UInt16 stored = kNoLightmap;
    if (index >= 0 && index <= 65535)
        stored = UInt16(index);
    else if (index != -1)
        VEXIL_ERROR_OBJECT(FormatString("Lightmap index must be less than %d", 65535).c_str(), GetInstanceID());
    UInt16& slot = which == 0 ? m_LightmapIndex : m_LightmapIndexDynamic;
    if (slot == stored)
        return;
    slot = stored;
    CopyLightmapsToRenderers();
}

void Terrain::SetLightmapScaleOffset(const Vector4f& scaleOffset, int which)
{
    Vector4f& slot = which == 0 ? m_LightmapTilingOffset : m_LightmapTilingOffsetDynamic;
    if (slot == scaleOffset)
        return;
    slot = scaleOffset;
    CopyLightmapsToRenderers();
}

// The dynamic case chains two transforms: m_DynamicUVST is applied to the UV first, then the
// dynamic tiling and offset. With s = (0.5, 0.5, 0.25, 0) and d = (0.5, 1, 0.5, 0) the result is
// (0.25, 0.5, 0.5, 0), where z is 0.25 + 0.5 * 0.5.
Vector4f Terrain::GetEffectiveLightmapScaleOffset(int which) const
{
    if (which == 0)
        return m_LightmapTilingOffset;
    const Vector4f& s = m_LightmapTilingOffsetDynamic;
    const Vector4f& d = m_DynamicUVST;
    return Vector4f(s.x * d.x, s.y * d.y, s.z + s.x * d.z, s.w + s.y * d.w);
}

void Terrain::CopyLightmapsToRenderers()
{
    for (TerrainCameraRenderers& record : m_Renderers) {
        record.renderer->SetLightmapIndices(m_LightmapIndex, m_LightmapIndexDynamic);
        record.renderer->SetLightmapScaleOffsets(GetEffectiveLightmapScaleOffset(0),
                                                 GetEffectiveLightmapScaleOffset(1));
        record.detailRenderer->SetLightmapIndices(m_LightmapIndex, m_LightmapIndexDynamic);
        record.detailRenderer->SetLightmapScaleOffsets(GetEffectiveLightmapScaleOffset(0),
                                                       GetEffectiveLightmapScaleOffset(1));
    }
}

void Terrain::OnTerrainChanged(SInt32 flags)
{
    // A full flush takes priority over the other flags in the same call: the renderers go now and
    // nothing is added to the pending set.
    if ((flags & kTerrainFlushEverythingImmediately) != 0) {
        DestroyAllCameraRenderers();
        return;
    }
    if ((flags & kTerrainRemoveDirtyDetailsImmediately) != 0)
        for (TerrainCameraRenderers& record : m_Renderers)
            record.detailRenderer->ReloadDirtyPatches();
    // The dirty-detail flag has just been handled, so it is masked out; the rest accumulate across
    // calls until ApplyPendingChanges.
    m_PendingChanges |= flags & ~kTerrainRemoveDirtyDetailsImmediately;
}

Vector3f Terrain::GetPosition() const
{
    Transform* transform = IsAttached() ? GetGameObject().FindTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// The heightmap's box is moved by the position only; rotation and scale have no effect. An empty
// heightmap gives a zero-sized box at the terrain's position, while missing data gives one at the
// world origin.
AABB Terrain::GetTerrainBounds() const
{
    TerrainData* data = GetTerrainData();
    if (data == nullptr)
        return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    AABB bounds =
        data->GetHeightmap().IsEmpty() ? AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)) : data->GetHeightmap().GetBounds();
    return AABB(bounds.m_Center + GetPosition(), bounds.m_Extent);
}

// Reports a move once: the new position is stored before returning true, so a caller has to react
// then, as the next call returns false.
bool Terrain::UpdateCachedPosition()
{
    const Vector3f position = GetPosition();
    if (position == m_CachedPosition)
        return false;
    m_CachedPosition = position;
    return true;
}

// The returned pointer refers to an element of m_Renderers, so it must not be kept across calls
// that add or drop records. Each successful request also stamps the current frame, which keeps the
// record from going stale.
TerrainCameraRenderers* Terrain::GetOrCreateCameraRenderers(Camera* camera)
{
    // The camera must include the object's layer in its culling mask: for layer 8, bit 256 has to
    // be set.
    if (camera == nullptr || !IsAttached() || (camera->GetCullingMask() & (1u << GetGameObject().GetLayer())) == 0)
        return nullptr;
    const SInt32 cameraID = camera->GetInstanceID();
    for (TerrainCameraRenderers& record : m_Renderers) {
        if (record.cameraID == cameraID) {
            record.lastUsedFrame = CurrentTerrainFrame();
            return &record;
        }
    }
    TerrainData* data = GetTerrainData();
    if (data == nullptr)
        return nullptr;
    TerrainCameraRenderers record;
    record.cameraID = cameraID;
    record.renderer = std::make_unique<TerrainRenderer>(*data, GetPosition());
    record.treeRenderer = std::make_unique<TreeRenderer>(data->GetTreeDatabase(), GetPosition());
    record.detailRenderer = std::make_unique<DetailRenderer>(*data, GetPosition());
    record.lastUsedFrame = CurrentTerrainFrame();
    m_Renderers.push_back(std::move(record));
    // The new renderers know nothing of the lightmap state yet, so it is pushed once the record is
    // in the list.
    CopyLightmapsToRenderers();
    return &m_Renderers.back();
}

TerrainRenderer* Terrain::GetRendererForCamera(SInt32 cameraID) const
{
    for (const TerrainCameraRenderers& record : m_Renderers)
        if (record.cameraID == cameraID)
            return record.renderer.get();
    return nullptr;
}

// An unused record survives until its age in frames exceeds kRecordFrameLimit; an age equal to the
// limit is still kept.
void Terrain::DropStaleCameraRenderers()
{
    const SInt32 frame = CurrentTerrainFrame();
    m_Renderers.erase(std::remove_if(m_Renderers.begin(), m_Renderers.end(),
                                     [frame](const TerrainCameraRenderers& record) {
                                         // A camera destroyed since (its ID resolves to nothing) loses its record.
                                         return static_cast<Camera*>(PPtr<Camera>::FromInstanceID(record.cameraID)) ==
                                                    nullptr ||
                                                frame - record.lastUsedFrame > kRecordFrameLimit;
                                     }),
                      m_Renderers.end());
}

void Terrain::ApplyPendingChanges()
{
    // With the data gone, the renderers are dropped first, so the loops below find no records and
    // the flags are simply cleared.
    if (GetTerrainData() == nullptr)
        DestroyAllCameraRenderers();
    if ((m_PendingChanges & kTerrainDelayedHeightmapUpdate) != 0)
        for (TerrainCameraRenderers& record : m_Renderers)
            record.renderer->ReloadPrecomputedError();
    // Trees are invalidated by heightmap changes as well as by changes to the instances
    // themselves.
    if ((m_PendingChanges & (kTerrainHeightmapChanged | kTerrainTreeInstancesChanged)) != 0)
        for (TerrainCameraRenderers& record : m_Renderers)
            record.treeRenderer->Invalidate();
    if ((m_PendingChanges & kTerrainHeightmapChanged) != 0)
        for (TerrainCameraRenderers& record : m_Renderers) {
            record.detailRenderer->ReloadAllPatches();
            record.renderer->ReloadAll();
        }
    // Any pending flag refreshes the splat materials, even one that none of the renderer branches
    // above handle.
    if (m_PendingChanges != 0 && m_SplatMaterials != nullptr)
        m_SplatMaterials->Refresh();
    m_PendingChanges = 0;
}

void Terrain::DestroyAllCameraRenderers() { m_Renderers.clear(); }

// Stores the links on this terrain only; the neighbours' own links are not updated. The pointers
// are not owned.
void Terrain::SetNeighbors(Terrain* left, Terrain* right, Terrain* bottom, Terrain* top)
{
    m_Neighbors[0] = left;
    m_Neighbors[1] = right;
    m_Neighbors[2] = bottom;
    m_Neighbors[3] = top;
}

// The side is 0 for left, 1 for right, 2 for bottom and 3 for top, and must be within that range.
Terrain* Terrain::GetNeighbor(int side) const { return m_Neighbors[side]; }

VEXIL_IMPLEMENT_OBJECT_CLASS(Terrain, kTerrainClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(Terrain)

}  // namespace Vexil
