#pragma once
// Distant trees drawn as camera-facing billboards: billboard assets whose materials agree (all but the per-batch
// vectors) share batches of at most four assets and 32 images, each batch with a material of its own carrying
// the assets' tree data and image rectangles, so that the trees of many assets draw in one dynamic batch. Also
// the camera-facing vectors of the camera being rendered, shared by every billboard tree renderer through one
// property block. Assignments follow asset and quality changes at the next camera render. Main thread.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/GraphicsDevice/GfxRenderingHooks.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <cstdint>
#include <map>
#include <vector>

class Camera;
class Mesh;
struct BillboardAssetData;
struct ShaderChannelAssignment;
namespace Vexil {
class Material;
}

constexpr int32_t kBillboardBatchMaxAssets = 4;
constexpr int32_t kBillboardBatchMaxImages = 32;
// Position, colour (the slot index in its last byte), texcoord 0 (the outline vertex), texcoord 1 (four floats
// of the instance): 40 bytes.
constexpr uint32_t kBillboardChannelMask = 29;
constexpr uint32_t kBillboardVertexStride = 40;
constexpr int32_t kBillboardInstanceFloats = 8;

struct BillboardBatch;

// What a batch draw reads of one asset: its outline and triangles.
struct BillboardGeometryView {
    const Vector2f* vertices = nullptr;
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
};

// What the device's billboard batch operation is handed: the geometry of the four slots and eight floats per
// instance (position, the slot index << 24 as an integer, width and height scale, rotation, one more value).
struct BillboardBatchGeometry {
    BillboardGeometryView slots[kBillboardBatchMaxAssets];
    const float* instanceData = nullptr;
    uint32_t floatCount = 0;
};

// One referenced asset and its copy of the asset's data.
struct BillboardEntry {
    int32_t key = 0;  // the asset's instance ID
    int32_t refCount = 0;
    uint32_t imagesHash = 0;    // 0 while not batched
    uint32_t geometryHash = 0;  // 0 while not batched
    BillboardBatch* batch = nullptr;
    float size0 = 0.0f, size1 = 0.0f, size2 = 0.0f;
    std::vector<Vector4f> imageTexCoords;
    std::vector<uint8_t> rotated;
    std::vector<Vector2f> vertices;
    std::vector<uint16_t> indices;
    int32_t material = 0;
    Mesh* mesh = nullptr;  // draws this asset alone
    uint32_t fence = 0;    // device fence of the last batch draw that read the copy

    int32_t GetImageCount() const { return int32_t(imageTexCoords.size()); }
    BillboardGeometryView GetGeometryView() const;
};

struct BillboardBatch {
    int32_t materialKey = 0;
    Vexil::Material* material = nullptr;  // made on demand
    bool materialDirty = false;
    std::vector<BillboardEntry*> slots;  // null: a free slot; an entry's slot index is its position

    int32_t GetOccupiedCount() const;
    int32_t GetImageCount() const;
    int32_t FindSlot(int32_t assetID) const;  // -1 when the asset has no slot here
};

class BillboardBatchManager {
public:
    // Puts OnCameraRender into the camera pre-render list; the destructor takes it out.
    BillboardBatchManager();
    ~BillboardBatchManager();
    BillboardBatchManager(const BillboardBatchManager&) = delete;
    BillboardBatchManager& operator=(const BillboardBatchManager&) = delete;

    // 0 is ignored. The first reference makes the entry and tries to batch it.
    void AddReference(int32_t assetID);
    // The last release unbatches and forgets the entry.
    void RemoveReference(int32_t assetID);
    // The batch material of the asset, rebuilt first when stale; null while the asset is not batched.
    Vexil::Material* GetBatchMaterial(int32_t assetID);
    // The asset's own mesh for drawing one instance; null while not batched.
    Mesh* GetMesh(int32_t assetID) const;

    // Starts assembling a draw of the batch whose material this is; false (nothing to draw) for any other.
    bool BeginBatch(const Vexil::Material* material, const ShaderChannelAssignment* pass);
    // Queues one instance of an asset of the current batch; ignored without a batch, for an asset not in it,
    // or for a width or height scale of 0 or less.
    void AddInstance(int32_t assetID, const Vector3f& position, float widthScale, float heightScale, float rotation,
                     float extra);
    // Draws the queued instances as one dynamic batch and ends the assembly.
    void DrawBatch();

    // The camera pre-render step: unless the camera sees layer 31 alone, forgets unreferenced entries and
    // refreshes the batches; then fills the camera vectors.
    void OnCameraRender(const Camera& camera);
    // Fills the shared block from a camera-to-world matrix.
    void UpdateCameraProperties(const Matrix4x4f& cameraToWorld);
    // Follows every entry's asset: batches what can be, rebuilds what changed.
    void Refresh();

    const MaterialPropertyBlock& GetCameraProperties() const { return m_CameraProperties; }
    MaterialPropertyBlock& GetCameraProperties() { return m_CameraProperties; }
    const BillboardEntry* FindEntry(int32_t assetID) const;
    const std::vector<BillboardBatch*>& GetBatches() const { return m_Batches; }
    const std::vector<float>& GetInstanceData() const { return m_InstanceData; }
    int32_t GetTotalVertices() const { return m_TotalVertices; }
    int32_t GetTotalIndices() const { return m_TotalIndices; }

    // The compatibility key of a material: its hash with the per-batch vectors zeroed (on the material); 0 for
    // none.
    static int32_t ComputeMaterialKey(Vexil::Material* material);
    static uint32_t ComputeImagesHash(const BillboardAssetData& asset);
    static uint32_t ComputeGeometryHash(const BillboardAssetData& asset);
    // The device's batch operation: indices rebased from firstVertex, then one vertex per outline vertex of
    // each instance.
    static GfxBillboardBatchResult WriteBillboardInstances(const BillboardBatchGeometry& geometry, void* vertices,
                                                           uint16_t* indices, uint32_t firstVertex);

private:
    bool AllocateBatchSlot(BillboardEntry& entry);
    void FreeBatchSlot(BillboardEntry& entry);
    void RebuildBatchMaterial(BillboardBatch& batch);
    Mesh* BuildBillboardMesh(const BillboardEntry& entry, int32_t slot);
    void EraseEntry(std::map<int32_t, BillboardEntry>::iterator at);

    std::map<int32_t, BillboardEntry> m_Entries;
    std::vector<BillboardBatch*> m_Batches;  // in creation order
    BillboardBatch* m_CurrentBatch = nullptr;
    const ShaderChannelAssignment* m_CurrentPass = nullptr;
    std::vector<float> m_InstanceData;
    int32_t m_TotalVertices = 0;
    int32_t m_TotalIndices = 0;
    MaterialPropertyBlock m_CameraProperties;
    bool m_LastFaceCameraPosition = false;
};

// The init and clean-up pair of the global manager (RegisterVegetationServices).
void CreateBillboardBatchManager(void* unused = nullptr);
void DestroyBillboardBatchManager(void* unused = nullptr);
// Null outside the pair's lifetime.
BillboardBatchManager* GetBillboardBatchManager();
// Fills the device's rendering hooks: the batch writer, the renderers' bounds and the clear quad (the other
// entries are kept).
void InstallBillboardBatchHooks();
