/*
 * Groups referenced billboard assets into batches and draws their instances through the device's
 * dynamic batching. AddReference and Refresh place entries in batch slots, and a slot's index is
 * the number that ties together the mesh colour, the material vectors and the instance data. A
 * draw runs BeginBatch, AddInstance and DrawBatch in that order; the device then calls back into
 * WriteBillboardInstances to fill its buffers. Before a camera renders, OnCameraRender brings
 * entries in line with their assets and recomputes the shared camera vectors. Batch materials are
 * only marked stale by these changes and are rebuilt when GetBatchMaterial next asks for one.
 */
#include "Runtime/Rendering/BillboardBatchManager.h"

#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/GraphicsDevice/VertexLayout.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Rendering/BillboardAssetHooks.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Renderers/RendererBounds.h"
#include "Runtime/ShaderAssets/GraphicsHelper.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {
// Owned by the create and destroy pair at the end of the file; the camera callback must cope with
// null.
BillboardBatchManager* s_Manager = nullptr;

constexpr uint32_t kEngineObjectHideFlags = 61;
// Compared for equality, so a mask with layer 31 plus any other layer does not match.
constexpr uint32_t kLayer31Alone = 0x80000000u;
constexpr float kTwoPi = 6.2831855f;
const char kFaceCameraKeyword[] = "BILLBOARD_FACE_CAMERA_POS";

struct BillboardPropertyNames {
    FastPropertyName tangent, normal, cameraXZAngle, instanceData;
    FastPropertyName treeInfo[kBillboardBatchMaxAssets];
    FastPropertyName treeSize[kBillboardBatchMaxAssets];
    FastPropertyName imageTexCoords[kBillboardBatchMaxImages];
};

// Built on the first call and kept, so the numbered names are put together from strings once and
// not per draw or per camera.
const BillboardPropertyNames& GetNames()
{
    static const BillboardPropertyNames names = [] {
        BillboardPropertyNames made;
        made.tangent = FastPropertyName::FromString("_BillboardTangent");
        made.normal = FastPropertyName::FromString("_BillboardNormal");
        made.cameraXZAngle = FastPropertyName::FromString("_CameraXZAngle");
        made.instanceData = FastPropertyName::FromString("_InstanceData");
        for (int i = 0; i < kBillboardBatchMaxAssets; ++i) {
            made.treeInfo[i] = FastPropertyName::FromString(("_TreeInfo" + std::to_string(i)).c_str());
            made.treeSize[i] = FastPropertyName::FromString(("_TreeSize" + std::to_string(i)).c_str());
        }
        for (int i = 0; i < kBillboardBatchMaxImages; ++i)
            made.imageTexCoords[i] = FastPropertyName::FromString(("_ImageTexCoords" + std::to_string(i)).c_str());
        return made;
    }();
    return names;
}

// Looked up afresh on each use and not stored, since an entry outlives its asset and works from
// its own copy.
const BillboardAssetData* ResolveAsset(int32_t assetID) { return GetBillboardAssetHooks().resolveAsset(assetID); }

Vexil::Material* ResolveMaterial(int32_t instanceID)
{
    PPtr<Vexil::Material> material;
    material.SetInstanceID(instanceID);
    return material;
}

// Missing or empty quality settings count as false, which also guards GetCurrent against having no
// level to return.
bool FaceCameraPosition()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetQualitySettings().empty() &&
           quality->GetCurrent().billboardsFaceCameraPosition != 0;
}

// Leaves the hashes, the mesh and the batch alone; callers update those themselves, and must copy
// before building a mesh because the mesh is made from the copy.
void CopyAssetData(BillboardEntry& entry, const BillboardAssetData& asset)
{
    entry.size0 = asset.size0;
    entry.size1 = asset.size1;
    entry.size2 = asset.size2;
    entry.imageTexCoords = asset.imageTexCoords;
    entry.rotated = asset.rotated;
    entry.vertices = asset.vertices;
    entry.indices = asset.indices;
    entry.material = asset.material;
}

// Takes the pointer by reference and clears it, so a second call does nothing.
void DestroyMesh(Mesh*& mesh)
{
    if (mesh != nullptr)
        DestroyObjectByInstanceID(mesh->GetInstanceID());
    mesh = nullptr;
}

// Must run before geometry that a draw may still be reading is replaced or dropped. Fence 0 means
// no draw is outstanding; clearing it makes a repeated call return at once.
void WaitForFence(BillboardEntry& entry)
{
    if (entry.fence != 0 && IsGfxDevice())
        GetGfxDevice().WaitOnCPUFence(entry.fence);
    entry.fence = 0;
}

// The default formats with texture coordinate 1 widened to four floats.
const VertexChannelsFormats& GetBillboardChannelFormats()
{
    // Used both for the single-asset meshes and for the dynamic batch, so the two have the same
    // vertex layout. The four floats hold width scale, height scale, rotation and the extra value.
    static const VertexChannelsFormats formats = [] {
        VertexChannelsFormats made = GetDefaultVertexChannelFormats();
        made.channels[kShaderChannelTexCoord1].format = kChannelFormatFloat;
        made.channels[kShaderChannelTexCoord1].dimension = 4;
        return made;
    }();
    return formats;
}

// Turns the untyped pointer back into the geometry that DrawBatch handed to
// DynamicBatchBillboards. The instance count is not needed, as the writer derives it from
// floatCount.
GfxBillboardBatchResult WriteBatchHook(const void* billboards, int32_t, void* vertices, uint16_t* indices,
                                       uint32_t firstVertex, uint32_t)
{
    return BillboardBatchManager::WriteBillboardInstances(*static_cast<const BillboardBatchGeometry*>(billboards),
                                                          vertices, indices, firstVertex);
}

void OnCameraRenderCallback(Camera& camera)
{
    if (s_Manager != nullptr)
        s_Manager->OnCameraRender(camera);
}
}  // namespace

// Points into the entry's vectors without copying, so a view goes stale when CopyAssetData runs or
// the entry is erased.
BillboardGeometryView BillboardEntry::GetGeometryView() const
{
    return {vertices.data(), uint32_t(vertices.size()), indices.data(), uint32_t(indices.size())};
}

// Free slots stay in the vector as null, so its size can be larger than this count.
int32_t BillboardBatch::GetOccupiedCount() const
{
    int32_t count = 0;
    for (const BillboardEntry* entry : slots)
        count += entry != nullptr ? 1 : 0;
    return count;
}

int32_t BillboardBatch::GetImageCount() const
{
    int32_t count = 0;
    for (const BillboardEntry* entry : slots)
        count += entry != nullptr ? entry->GetImageCount() : 0;
    return count;
}

int32_t BillboardBatch::FindSlot(int32_t assetID) const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] != nullptr && slots[i]->key == assetID)
            return int32_t(i);
    return -1;
}

// Creating the property names here keeps that cost out of the first camera render.
BillboardBatchManager::BillboardBatchManager()
{
    GetNames();
    GetGlobalCallbacks().beforeCameraRender.Register(&OnCameraRenderCallback);
}

// Unregisters first so that no camera render can reach a manager being torn down. Freeing each
// entry's slot also deletes each batch, since a batch goes with its last occupant; m_Batches is
// empty afterwards.
BillboardBatchManager::~BillboardBatchManager()
{
    GetGlobalCallbacks().beforeCameraRender.Unregister(&OnCameraRenderCallback);
    for (auto& pair : m_Entries)
        FreeBatchSlot(pair.second);
    m_Entries.clear();
}

// The vectors are zeroed because they differ from batch to batch; left in, they would give
// otherwise equal materials different hashes. The write lands on the asset's own material, which
// RebuildBatchMaterial later copies from before filling in the real values.
int32_t BillboardBatchManager::ComputeMaterialKey(Vexil::Material* material)
{
    if (material == nullptr)
        return 0;
    const BillboardPropertyNames& names = GetNames();
    const ColorRGBAf zero(0.0f, 0.0f, 0.0f, 0.0f);
    material->SetColor(names.instanceData, zero);
    for (int i = 0; i < kBillboardBatchMaxAssets; ++i) {
        material->SetColor(names.treeInfo[i], zero);
        material->SetColor(names.treeSize[i], zero);
    }
    for (int i = 0; i < kBillboardBatchMaxImages; ++i)
        material->SetColor(names.imageTexCoords[i], zero);
    return int32_t(material->ComputeHash());
}

// Covers what RebuildBatchMaterial puts into the material vectors, so a changed value means the
// batch material is stale while the mesh can stay.
uint32_t BillboardBatchManager::ComputeImagesHash(const BillboardAssetData& asset)
{
    uint32_t crc = Crc32Begin();
    crc = Crc32Update(crc, &asset.size0, 4);
    crc = Crc32Update(crc, &asset.size2, 4);
    crc = Crc32Update(crc, &asset.size1, 4);
    crc = Crc32Update(crc, asset.imageTexCoords.data(), asset.imageTexCoords.size() * sizeof(Vector4f));
    crc = Crc32Update(crc, asset.rotated.data(), asset.rotated.size());
    return Crc32End(crc);
}

// Covers what the mesh is built from; a changed value makes Refresh rebuild the mesh.
uint32_t BillboardBatchManager::ComputeGeometryHash(const BillboardAssetData& asset)
{
    uint32_t crc = Crc32Begin();
    crc = Crc32Update(crc, asset.vertices.data(), asset.vertices.size() * sizeof(Vector2f));
    crc = Crc32Update(crc, asset.indices.data(), asset.indices.size() * sizeof(uint16_t));
    return Crc32End(crc);
}

// An entry that cannot be batched yet, for instance because its asset does not resolve, still
// keeps its count, and Refresh tries it again. For an entry already in a batch the allocation
// returns at once.
void BillboardBatchManager::AddReference(int32_t assetID)
{
    if (assetID == 0)
        return;
    BillboardEntry& entry = m_Entries[assetID];
    entry.key = assetID;
    ++entry.refCount;
    AllocateBatchSlot(entry);
}

// Releasing an unknown ID does nothing. The entry goes when the count reaches 0, so references
// must be paired with releases.
void BillboardBatchManager::RemoveReference(int32_t assetID)
{
    auto found = m_Entries.find(assetID);
    if (found == m_Entries.end())
        return;
    if (--found->second.refCount <= 0)
        EraseEntry(found);
}

// The slot has to be freed first, because the batch holds a raw pointer to the entry.
void BillboardBatchManager::EraseEntry(std::map<int32_t, BillboardEntry>::iterator at)
{
    FreeBatchSlot(at->second);
    m_Entries.erase(at);
}

const BillboardEntry* BillboardBatchManager::FindEntry(int32_t assetID) const
{
    auto found = m_Entries.find(assetID);
    return found != m_Entries.end() ? &found->second : nullptr;
}

// Rebuilding here, and not at each change, lets several slot changes between two draws cost one
// rebuild. The material is owned by the batch and destroyed with it, so the pointer is not to be
// kept across a Refresh or RemoveReference.
Vexil::Material* BillboardBatchManager::GetBatchMaterial(int32_t assetID)
{
    auto found = m_Entries.find(assetID);
    if (found == m_Entries.end() || found->second.batch == nullptr)
        return nullptr;
    BillboardBatch& batch = *found->second.batch;
    if (batch.materialDirty) {
        RebuildBatchMaterial(batch);
        batch.materialDirty = false;
    }
    return batch.material;
}

Mesh* BillboardBatchManager::GetMesh(int32_t assetID) const
{
    const BillboardEntry* entry = FindEntry(assetID);
    return entry != nullptr ? entry->mesh : nullptr;
}

// Gives the entry a slot in the first batch that fits, or in a new one, then fills its copy,
// hashes and mesh. The checks come before any change, so on false the entry and the batches are as
// they were.
bool BillboardBatchManager::AllocateBatchSlot(BillboardEntry& entry)
{
    if (entry.batch != nullptr)
        return true;
    const BillboardAssetData* asset = ResolveAsset(entry.key);
    if (asset == nullptr)
        return false;
    Vexil::Material* material = ResolveMaterial(asset->material);
    if (material == nullptr)
        return false;
    const int32_t images = int32_t(asset->imageTexCoords.size());
    if (images == 0)
        return false;
    // An asset above the limit would not fit even an empty batch.
    VEXIL_FAIL_IF_V(images > kBillboardBatchMaxImages, false,
                    FormatString("Tree '%s' have too many billboard images (max %d).", asset->name.c_str(),
                                 kBillboardBatchMaxImages)
                        .c_str());
    const int32_t key = ComputeMaterialKey(material);
    BillboardBatch* batch = nullptr;
    // A batch fits when the keys agree and both limits hold: with 24 images in use an asset of 8
    // still fits (32), one of 9 does not. Taking the earliest fit fills older batches before new
    // ones are made.
    for (BillboardBatch* candidate : m_Batches) {
        if (candidate->materialKey == key && candidate->GetOccupiedCount() < kBillboardBatchMaxAssets &&
            candidate->GetImageCount() + images <= kBillboardBatchMaxImages) {
            batch = candidate;
            break;
        }
    }
    if (batch == nullptr) {
        batch = new BillboardBatch();
        batch->materialKey = key;
        m_Batches.push_back(batch);
    }
    // A new occupant changes the per-slot vectors, so the material has to be rebuilt even if the
    // batch already had one.
    batch->materialDirty = true;
    int32_t slot = -1;
    for (size_t i = 0; i < batch->slots.size() && slot < 0; ++i)
        if (batch->slots[i] == nullptr)
            slot = int32_t(i);
    // Reached only when no slot is free; as fewer than four are occupied, the vector then has
    // fewer than four elements and the new index is at most 3.
    if (slot < 0) {
        slot = int32_t(batch->slots.size());
        batch->slots.push_back(nullptr);
    }
    // Storing the address is sound because std::map does not move its elements when others are
    // added or erased.
    batch->slots[size_t(slot)] = &entry;
    entry.batch = batch;
    CopyAssetData(entry, *asset);
    entry.imagesHash = ComputeImagesHash(*asset);
    entry.geometryHash = ComputeGeometryHash(*asset);
    entry.mesh = BuildBillboardMesh(entry, slot);
    return true;
}

// Undoes AllocateBatchSlot but keeps the entry, its reference count and its copied data, so the
// entry can be batched again. The slot becomes null and is not removed, because the other entries'
// indices are written into their meshes and must not shift.
void BillboardBatchManager::FreeBatchSlot(BillboardEntry& entry)
{
    BillboardBatch* batch = entry.batch;
    if (batch == nullptr)
        return;
    WaitForFence(entry);
    const int32_t slot = batch->FindSlot(entry.key);
    if (slot >= 0)
        batch->slots[size_t(slot)] = nullptr;
    if (batch->GetOccupiedCount() > 0) {
        batch->materialDirty = true;
    } else {
        if (batch->material != nullptr)
            DestroyObjectByInstanceID(batch->material->GetInstanceID());
        // Ends an assembly in progress on this batch; later AddInstance and DrawBatch calls then
        // find no batch and not a deleted one.
        if (m_CurrentBatch == batch)
            m_CurrentBatch = nullptr;
        m_Batches.erase(std::find(m_Batches.begin(), m_Batches.end(), batch));
        delete batch;
    }
    DestroyMesh(entry.mesh);
    entry.batch = nullptr;
    entry.imagesHash = 0;
    entry.geometryHash = 0;
}

// Makes a mesh of one instance in the batch vertex layout, so it can be drawn with the batch
// material. The slot goes into the colour's alpha, for example 2 for the third slot. Positions and
// instance values start at zero, and the outline goes into texture coordinate 0. The entry's copy
// must be up to date, and a move to another slot needs a new mesh.
Mesh* BillboardBatchManager::BuildBillboardMesh(const BillboardEntry& entry, int32_t slot)
{
    Mesh* mesh =
        static_cast<Mesh*>(CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->SetHideFlags(kEngineObjectHideFlags);
    const uint32_t count = uint32_t(entry.vertices.size());
    mesh->ResizeVerticesWithFormats(count, kBillboardChannelMask, 0, GetBillboardChannelFormats());
    std::vector<Vector3f> positions(count, Vector3f(0.0f, 0.0f, 0.0f));
    std::vector<ColorRGBA32> colors(count, ColorRGBA32(0, 0, 0, uint8_t(slot)));
    std::vector<float> instance(size_t(count) * 4, 0.0f);
    mesh->SetVertices(positions.data(), count);
    mesh->SetColors32(colors.data(), count);
    mesh->SetUvs(0, reinterpret_cast<const float*>(entry.vertices.data()), 2, count);
    mesh->SetUvs(1, instance.data(), 4, count);
    mesh->SetIndexData(entry.indices.data(), uint32_t(entry.indices.size()), 0, kPrimitiveTriangles,
                       Mesh::kIndexData16Bit);
    return mesh;
}

// Takes shader, keywords and properties from one occupant's material, then overwrites the per-slot
// vectors. Any occupant would do for the shared properties, since equal keys brought them
// together; the last occupied slot is the one used.
void BillboardBatchManager::RebuildBatchMaterial(BillboardBatch& batch)
{
    if (batch.material == nullptr) {
        batch.material = Vexil::Material::CreateWithShader(nullptr, kEngineObjectHideFlags);
        batch.material->SetName("BillboardBatchManager Material");
    }
    const BillboardEntry* last = nullptr;
    for (const BillboardEntry* entry : batch.slots)
        if (entry != nullptr)
            last = entry;
    Vexil::Material* source = last != nullptr ? ResolveMaterial(last->material) : nullptr;
    // Without a source the batch keeps its material object but with no shader, so pointers to it
    // stay valid.
    if (source == nullptr) {
        batch.material->AssignShader(nullptr);
        return;
    }
    const BillboardPropertyNames& names = GetNames();
    Vexil::Material& material = *batch.material;
    // The copy comes before the vectors below, which it would otherwise overwrite.
    material.CopySavedPropertiesFrom(*source);
    VexilPropertySheet::ColorMap& vectors = material.GetSavedProperties().m_Colors;
    vectors[names.instanceData] = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    int32_t image = 0;
    for (size_t i = 0; i < batch.slots.size() && i < size_t(kBillboardBatchMaxAssets); ++i) {
        const BillboardEntry* entry = batch.slots[i];
        if (entry == nullptr)
            continue;
        const float n = float(entry->GetImageCount());
        // Holds the image count, images per radian and the first image's index in the batch. With
        // 8 images in slot 0 and 4 in slot 1, the vectors are (8, 1.273, 0) and (4, 0.637, 8).
        vectors[names.treeInfo[i]] = ColorRGBAf(n, n / kTwoPi, float(image), 0.0f);
        vectors[names.treeSize[i]] = ColorRGBAf(entry->size0, entry->size2, entry->size1, 0.0f);
        // The image index runs on across slots while j restarts for each entry, so the rectangles
        // lie packed in slot order, matching the first-image index above.
        for (int32_t j = 0; j < entry->GetImageCount() && image < kBillboardBatchMaxImages; ++j, ++image) {
            const Vector4f& r = entry->imageTexCoords[size_t(j)];
            // A rotated image is marked by negating the last two components, which saves a
            // separate flag. An image with no entry in the flag list counts as not rotated.
            const bool rotated = size_t(j) < entry->rotated.size() && entry->rotated[size_t(j)] != 0;
            vectors[names.imageTexCoords[image]] =
                rotated ? ColorRGBAf(r.x, r.y, -r.z, -r.w) : ColorRGBAf(r.x, r.y, r.z, r.w);
        }
    }
    material.AssignShader(source->GetShaderOrError());
    material.SetKeywordSet(source->GetKeywordSet());
    // Set after the source's keyword set is taken over, which would otherwise replace this choice.
    if (FaceCameraPosition())
        material.EnableKeyword(kFaceCameraKeyword);
    else
        material.DisableKeyword(kFaceCameraKeyword);
    material.RebuildPropertySheet();
}

// The null test matters because a batch whose material has not been built yet also holds null and
// would match. On success, anything queued earlier is dropped; on failure the current state is
// left alone. The pass is kept as a pointer and must live until DrawBatch.
bool BillboardBatchManager::BeginBatch(const Vexil::Material* material, const ShaderChannelAssignment* pass)
{
    BillboardBatch* found = nullptr;
    for (BillboardBatch* batch : m_Batches)
        if (material != nullptr && batch->material == material)
            found = batch;
    if (found == nullptr)
        return false;
    m_CurrentBatch = found;
    m_CurrentPass = pass;
    m_InstanceData.clear();
    m_TotalVertices = 0;
    m_TotalIndices = 0;
    return true;
}

void BillboardBatchManager::AddInstance(int32_t assetID, const Vector3f& position, float widthScale, float heightScale,
                                        float rotation, float extra)
{
    if (widthScale <= 0.0f || heightScale <= 0.0f || m_CurrentBatch == nullptr)
        return;
    const int32_t slot = m_CurrentBatch->FindSlot(assetID);
    if (slot < 0)
        return;
    // The slot sits in the top byte: slot 2 gives 0x02000000, which little-endian memory holds as
    // 0, 0, 0, 2. That puts it in the colour's alpha, just as in the single-asset mesh.
    const uint32_t word = uint32_t(slot) << 24;
    float slotValue;
    // Copies the bits unchanged into a float; a numeric conversion would alter them, and the
    // writer reads them back the same way.
    std::memcpy(&slotValue, &word, sizeof(slotValue));
    const float values[kBillboardInstanceFloats] = {position.x, position.y,  position.z, slotValue,
                                                    widthScale, heightScale, rotation,   extra};
    m_InstanceData.insert(m_InstanceData.end(), values, values + kBillboardInstanceFloats);
    const BillboardEntry& entry = *m_CurrentBatch->slots[size_t(slot)];
    // DrawBatch reserves buffer space from these totals, so they must grow in step with the
    // instance data.
    m_TotalVertices += int32_t(entry.vertices.size());
    m_TotalIndices += int32_t(entry.indices.size());
}

void BillboardBatchManager::DrawBatch()
{
    if (!m_InstanceData.empty() && m_CurrentBatch != nullptr && IsGfxDevice()) {
        GfxDevice& device = GetGfxDevice();
        const uint32_t fence = device.InsertCPUFence();
        BillboardBatchGeometry geometry;
        for (size_t i = 0; i < m_CurrentBatch->slots.size() && i < size_t(kBillboardBatchMaxAssets); ++i) {
            BillboardEntry* entry = m_CurrentBatch->slots[i];
            if (entry == nullptr || entry->refCount < 1)
                continue;
            // Marks the copied geometry as in use, so that WaitForFence can hold back a later
            // rebuild or release.
            entry->fence = fence;
            geometry.slots[i] = entry->GetGeometryView();
        }
        geometry.instanceData = m_InstanceData.data();
        geometry.floatCount = uint32_t(m_InstanceData.size());
        // Starts from all zeros so that no channel entry is indeterminate when the layout is
        // interned.
        ChannelInfoArray channels;
        ChannelInfoArray channelsZero{};
        channels = channelsZero;
        BuildChannelInfosFromMask(kBillboardChannelMask, GetBillboardChannelFormats(), channels.channels);
        VertexLayout& layout = GetVertexLayoutRegistry().Intern(channels);
        const ShaderChannelAssignment pass = m_CurrentPass != nullptr ? *m_CurrentPass : ShaderChannelAssignment();
        device.BeginDynamicBatching(pass, kBillboardChannelMask, kBillboardVertexStride,
                                    layout.GetVertexDeclaration(device, kBillboardChannelMask), size_t(m_TotalVertices),
                                    size_t(m_TotalIndices), kPrimitiveTriangles);
        // Eight floats make one instance, so 24 queued floats give a count of 3. The geometry is a
        // local, handed over by address.
        device.DynamicBatchBillboards(&geometry, int32_t(m_InstanceData.size() / kBillboardInstanceFloats));
        device.EndDynamicBatching(0);
    }
    // Runs even when nothing was drawn, so each draw needs its own BeginBatch.
    m_CurrentBatch = nullptr;
    m_CurrentPass = nullptr;
    m_InstanceData.clear();
    m_TotalVertices = 0;
    m_TotalIndices = 0;
}

// Writes indices and vertices in two passes over the same instance order, which is what makes the
// index bases match the vertices. Both buffers must have room for the totals AddInstance summed.
// An instance whose slot view is empty adds no vertices or indices but still counts as an object.
GfxBillboardBatchResult BillboardBatchManager::WriteBillboardInstances(const BillboardBatchGeometry& geometry,
                                                                       void* vertices, uint16_t* indices,
                                                                       uint32_t firstVertex)
{
    GfxBillboardBatchResult result;
    const uint32_t instances = geometry.floatCount / kBillboardInstanceFloats;
    auto slotOf = [&](uint32_t instance) {
        uint32_t word;
        std::memcpy(&word, &geometry.instanceData[instance * kBillboardInstanceFloats + 3], sizeof(word));
        return word;
    };
    uint32_t base = firstVertex;
    for (uint32_t i = 0; i < instances; ++i) {
        // The mask keeps the index within the four slots.
        const BillboardGeometryView& view = geometry.slots[(slotOf(i) >> 24) & 3];
        for (uint32_t k = 0; k < view.indexCount; ++k)
            indices[result.indices++] = uint16_t(view.indices[k] + base);
        // With firstVertex 100 and outlines of 6 and 8 vertices, the instances start at 100 and
        // 106, and the next would start at 114.
        base += view.vertexCount;
    }
    uint8_t* out = static_cast<uint8_t*>(vertices);
    for (uint32_t i = 0; i < instances; ++i) {
        const float* instance = &geometry.instanceData[i * kBillboardInstanceFloats];
        const uint32_t word = slotOf(i);
        const BillboardGeometryView& view = geometry.slots[(word >> 24) & 3];
        for (uint32_t k = 0; k < view.vertexCount; ++k) {
            std::memcpy(out, instance, 12);   // position
            std::memcpy(out + 12, &word, 4);  // colour: the slot index in its last byte
            std::memcpy(out + 16, &view.vertices[k], 8);
            // Skips the position and slot word and copies the last four floats; 12 + 4 + 8 + 16
            // bytes make up the stride of 40.
            std::memcpy(out + 24, instance + 4, 16);
            out += kBillboardVertexStride;
            ++result.vertices;
        }
    }
    result.objects = instances;
    return result;
}

// Derives a horizontal tangent, a horizontal normal at right angles to it and an angle around the
// vertical axis. An identity matrix gives tangent (-1, 0, 0), normal (0, 0, 1) and an angle of
// pi/2.
void BillboardBatchManager::UpdateCameraProperties(const Matrix4x4f& c)
{
    const BillboardPropertyNames& names = GetNames();
    Vector3f tangent(-c.m_Data[10], 0.0f, c.m_Data[8]);
    // A camera looking straight up or down has almost no horizontal part in its z axis, so
    // normalising would be unstable; its x axis serves instead.
    if (SqrMagnitude(tangent) <= 0.000001f)
        tangent = Vector3f(c.m_Data[0], c.m_Data[1], c.m_Data[2]);
    else
        tangent = Normalize(tangent);
    Vector3f normal(tangent.z, 0.0f, -tangent.x);
    const float normalLength = Magnitude(normal);
    // The fallback tangent may have no horizontal part either; the normal then stays zero and no
    // division by zero takes place.
    if (normalLength > 0.0f)
        normal = normal / normalLength;
    float angle = std::atan2(-tangent.x, tangent.z);
    // Moves the angle from atan2's range into 0 to two pi, so -pi/2 becomes 3pi/2.
    if (angle < 0.0f)
        angle += kTwoPi;
    m_CameraProperties.Clear();
    m_CameraProperties.AddVector(names.tangent, Vector4f(tangent.x, tangent.y, tangent.z, 0.0f));
    m_CameraProperties.AddVector(names.normal, Vector4f(normal.x, normal.y, normal.z, 0.0f));
    m_CameraProperties.AddFloat(names.cameraXZAngle, angle);
    // Comes last because the hash depends on the values just added.
    m_CameraProperties.ComputeHash();
}

void BillboardBatchManager::OnCameraRender(const Camera& camera)
{
    if (camera.GetCullingMask() != kLayer31Alone) {
        for (auto it = m_Entries.begin(); it != m_Entries.end();) {
            // Taken before the erase, which invalidates the iterator to the erased entry and no
            // other.
            auto next = std::next(it);
            if (it->second.refCount == 0)
                EraseEntry(it);
            it = next;
        }
        Refresh();
    }
    UpdateCameraProperties(camera.GetCameraToWorldMatrix());
}

// Handles each entry in order of cost: batch it if it is not, move it if its batch no longer
// suits, and otherwise update it in place. The loop adds and removes slots and batches but no map
// elements, so the iteration stays valid.
void BillboardBatchManager::Refresh()
{
    const bool face = FaceCameraPosition();
    for (auto& pair : m_Entries) {
        BillboardEntry& entry = pair.second;
        if (entry.batch == nullptr && !AllocateBatchSlot(entry))
            continue;
        const BillboardAssetData* asset = ResolveAsset(entry.key);
        // The entry itself stays, since references still count on it, and is batched again once
        // the asset resolves.
        if (asset == nullptr) {
            FreeBatchSlot(entry);
            continue;
        }
        BillboardBatch& batch = *entry.batch;
        const int32_t key = ComputeMaterialKey(ResolveMaterial(asset->material));
        if (batch.materialKey != key || face != m_LastFaceCameraPosition) {
            bool shared = false;
            for (const BillboardEntry* other : batch.slots)
                shared = shared || (other != nullptr && other->key != entry.key);
            // Other occupants still rely on the old key, so this entry has to leave. After a
            // switch of the quality setting alone it may land in the same batch again, now marked
            // for a rebuild.
            if (shared) {
                FreeBatchSlot(entry);
                AllocateBatchSlot(entry);
                continue;
            }
            // A sole occupant can take its batch along by changing the key, which spares a new
            // mesh and batch.
            batch.materialKey = key;
            batch.materialDirty = true;
        }
        const int32_t images = int32_t(asset->imageTexCoords.size());
        // The entry's old images are taken out before the new ones are counted: 30 in the batch,
        // 10 of them its own, growing to 13 gives 33, which is too many.
        if (images != entry.GetImageCount() &&
            batch.GetImageCount() - entry.GetImageCount() + images > kBillboardBatchMaxImages) {
            FreeBatchSlot(entry);
            AllocateBatchSlot(entry);
            continue;
        }
        bool changed = false;
        const uint32_t imagesHash = ComputeImagesHash(*asset);
        if (imagesHash != entry.imagesHash) {
            entry.imagesHash = imagesHash;
            batch.materialDirty = true;
            changed = true;
        }
        const uint32_t geometryHash = ComputeGeometryHash(*asset);
        if (geometryHash != entry.geometryHash) {
            // The wait comes before the mesh and the copy are replaced, and the copy before the
            // new mesh that is built from it. The slot stays the same, so the batch material is
            // not affected.
            WaitForFence(entry);
            DestroyMesh(entry.mesh);
            CopyAssetData(entry, *asset);
            entry.mesh = BuildBillboardMesh(entry, batch.FindSlot(entry.key));
            entry.geometryHash = geometryHash;
            changed = true;
        }
        if (changed)
            CopyAssetData(entry, *asset);
    }
    // Stored after the loop so that each entry is compared with the previous setting, not just the
    // first.
    m_LastFaceCameraPosition = face;
}

// A second call keeps the existing manager with its references.
void CreateBillboardBatchManager(void*)
{
    if (s_Manager == nullptr)
        s_Manager = new BillboardBatchManager();
}

// Deleting null is harmless, so this may run without a create or twice in a row.
void DestroyBillboardBatchManager(void*)
{
    delete s_Manager;
    s_Manager = nullptr;
}

BillboardBatchManager* GetBillboardBatchManager() { return s_Manager; }

// Must be in place before a DrawBatch, as the device reaches the vertex writer through this table.
void InstallBillboardBatchHooks()
{
    SetGfxRenderingHooks({.writeBillboardBatch = &WriteBatchHook,
                          .rendererWorldAABB = &GetFirstRendererWorldAABB,
                          .rendererLocalAABB = &GetFirstRendererLocalAABB,
                          .clearViewportWithQuad = &GraphicsHelper::ClearViewportWithQuad});
}
