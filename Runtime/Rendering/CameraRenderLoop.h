#pragma once
// One camera's render of its cull: the visible renderers become one record per material slot, split by queue
// into opaque (up to 2500) and transparent (above) lists, and each list is drawn by the camera's path, with the
// skybox point and the image filters that want opaque geometry only between them. Path 0 draws vertex-lit; the
// light pre-pass and deferred shading paths draw the opaque records they can and hand the rest to the forward
// path; every other path draws forward. The vertex-lit and forward paths call the camera manager's renderables of
// the list's queue range as the sorted queue reaches them. Also the depth pass of the camera's depth texture.
// Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Renderers/BatchGroup.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <map>

class Camera;
class Renderable;
class GfxDevice;
class RenderTexture;
class Shader;
struct CameraCullResults;
struct VisibleRendererEntry;
namespace Vexil {
class Material;
}

// The last queue drawn as opaque geometry.
constexpr int kOpaqueQueueLimit = 2500;

enum : uint16_t {
    kNoSubShaderChosen = 0x7FFF,
    kRecordOddNegativeScale = 0x8000,
};

struct RenderObjectRecord {
    // The keys the transparent sort compares before the distance come first, without a gap, so that a list
    // alike in all of them is told by comparing these bytes (kRecordSortKeyBytes) alone.
    Vexil::Material* material;
    Shader* shader;
    uint32_t rendererSortKey;
    uint32_t lightmapIndices;  // baked in the low half, realtime in the high half
    int32_t staticBatchKey;
    int16_t queue;
    uint16_t sortingGroupKey;
    uint16_t materialIndex;
    uint16_t subsetIndex;
    uint16_t subShaderIndexAndFlags;  // low 15 bits the subshader (0x7FFF: the shader's choice), bit 15 mirrored
    // The renderer's type when the renderer, as the records found it, may join a run of batched draws (it batches,
    // has no property block, and no lightmap unless statically batched); kRecordNoBatchRun otherwise. The forward
    // loop's runs of sprites read it here, not from the renderer.
    uint8_t batchRunType;
    float sortDistance;  // larger is nearer
    float viewDepth;     // in front of the camera, positive
    const VisibleRendererEntry* visibleEntry;
};
constexpr uint8_t kRecordNoBatchRun = 0xFF;
constexpr size_t kRecordSortKeyBytes = offsetof(RenderObjectRecord, subsetIndex);
static_assert(kRecordSortKeyBytes == 34, "material, shader, sort key, lightmaps, static batch, queue, group, slot");
static_assert(sizeof(RenderObjectRecord) == 56, "the run's byte takes the gap before the distance");

// What the records take from the camera.
struct RecordFrame {
    Matrix4x4f worldToCamera;
    Vector3f cameraPosition;
    bool sortByViewDepth = false;
};

// Transparency sort mode 2 sorts by view depth, 1 by distance, 0 by view depth exactly when orthographic.
bool SortsByViewDepth(int32_t transparencySortMode, bool orthographic);

// One record per visible renderer (not shadows-only) and material slot, in list order, into the opaque list
// (queue up to 2500) or the transparent one. A replacement shader (null: none) picks the subshaders by the tag.
void BuildRenderObjectRecords(const RecordFrame& frame, const dynamic_array<VisibleRendererEntry>& visible,
                              Shader* replacement, int32_t replacementTag, dynamic_array<RenderObjectRecord>& opaque,
                              dynamic_array<RenderObjectRecord>& transparent);

class CameraRenderLoop {
public:
    explicit CameraRenderLoop(Camera& camera) : m_Camera(camera) {}

    // Draws the cull on the path (0 vertex-lit, 1 forward, 2 light pre-pass, 3 deferred).
    void Render(int32_t renderingPath, CameraCullResults& results);

    Camera& GetCamera() const { return m_Camera; }
    CameraCullResults* GetCullResults() const { return m_CullResults; }
    const Matrix4x4f& GetWorldToCamera() const { return m_WorldToCamera; }
    bool SortsByViewDepth() const { return m_SortByViewDepth; }
    int32_t GetQueueMin() const { return m_QueueMin; }
    int32_t GetQueueMax() const { return m_QueueMax; }
    dynamic_array<RenderObjectRecord>& GetOpaqueRecords() { return m_Opaque; }
    dynamic_array<RenderObjectRecord>& GetTransparentRecords() { return m_Transparent; }
    // The forward path's pass items, kept from frame to frame.
    dynamic_array<uint64_t>& GetItemScratch() { return m_Items; }
    // The forward path's batch entries, kept from frame to frame.
    dynamic_array<BatchEntry>& GetBatchScratch() { return m_BatchEntries; }
    // The storage of the forward path's lights blocks (offsets and bytes), kept from frame to frame: a frame's
    // blocks for many objects would otherwise be a fresh large allocation each time.
    dynamic_array<uint32_t>& GetBlockOffsetScratch() { return m_BlockOffsets; }
    dynamic_array<uint8_t>& GetBlockBufferScratch() { return m_BlockBuffer; }

    // Takes the camera's matrices and fills both record lists from the results (the first half of Render); the
    // paths read the results' lights from then on.
    void BuildRecords(CameraCullResults& results);

    // The paths' intermediate textures by built-in slot, all from the temporary pool; Render gives them back
    // to the pool once the camera has drawn. Storing into a filled slot releases its texture first.
    static constexpr int kBuiltinTextureSlots = 14;
    void SetBuiltinTexture(int slot, RenderTexture* texture);
    RenderTexture* GetBuiltinTexture(int slot) const { return m_BuiltinTextures[slot]; }
    void ReleaseBuiltinTextures();

private:
    Camera& m_Camera;
    CameraCullResults* m_CullResults = nullptr;
    Matrix4x4f m_WorldToCamera;
    float m_PixelRect[4] = {};
    Vector3f m_CameraPosition;
    bool m_SortByViewDepth = false;
    int32_t m_QueueMin = 0;
    int32_t m_QueueMax = 0;
    dynamic_array<RenderObjectRecord> m_Opaque;
    dynamic_array<RenderObjectRecord> m_Transparent;
    dynamic_array<uint64_t> m_Items;
    dynamic_array<BatchEntry> m_BatchEntries;
    dynamic_array<uint32_t> m_BlockOffsets;
    dynamic_array<uint8_t> m_BlockBuffer;
    dynamic_array<RenderObjectRecord> m_Leftovers;
    RenderTexture* m_BuiltinTextures[kBuiltinTextureSlots] = {};
};

// One path call's walk over the camera manager's renderables in the loop's queue range [queueMin, queueMax):
// each is called once, when the sorted queue reaches its index or, for those left, at the end of the call.
// Without a camera manager or cull results nothing is called.
class RenderableQueueWalk {
public:
    explicit RenderableQueueWalk(const CameraRenderLoop& loop);
    // Calls the renderables not called yet whose queue is at most that one; answers whether any was called (the
    // device state of the pass applied before is then gone).
    bool CallUpTo(int queue);
    bool CallRest() { return CallUpTo(m_QueueMax - 1); }

private:
    const CameraCullResults* m_Results = nullptr;
    const std::multimap<int, Renderable*>* m_Renderables = nullptr;
    std::multimap<int, Renderable*>::const_iterator m_Next;
    int32_t m_QueueMax;
};

// The subshader of the replacement shader a material's shader draws with (-1: the slot is skipped). Without a
// replacement shader the material shader's active one; with a negative tag subshader 0.
int ReplacementSubShaderIndex(Shader& materialShader, Shader* replacement, int32_t tagID);

// The bits of a float, as the sort keys use them.
inline uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }
// An entry's LOD fade for the next draws: its magnitude on the device, the crossfade keyword for a positive
// fade, the percentage keyword for a negative one, neither for 0 (in the global keywords).
void ApplyLODFade(GfxDevice& device, float fade);

// The render loop the cameras call.
void RenderCameraLoop(Camera& camera, CameraCullResults& results);
// Tests only: Camera::Render calls `loop` in place of RenderCameraLoop until it is set back to null; for tests that
// stand in for the render loop or watch which cameras reach it.
using CameraRenderLoopFunction = void (*)(Camera& camera, CameraCullResults& results);
void SetCameraRenderLoopForTests(CameraRenderLoopFunction loop);
// The built-in texture of a slot of the camera's render loop while it renders (the innermost one when the
// camera renders inside its own render); null outside its render, for an empty slot or a slot out of range.
RenderTexture* GetRenderingBuiltinTexture(Camera& camera, int slot);

// The camera's image filters after opaque geometry (kCameraEventBeforeImageEffectsOpaque and
// kCameraEventAfterImageEffectsOpaque around them) or its final ones (kCameraEventBeforeImageEffects and
// kCameraEventAfterImageEffects) into the target (null: the back buffer). After the opaque ones the camera goes on drawing
// into their output.
void RenderCameraImageEffects(Camera& camera, RenderTexture* target, bool afterOpaque);

// Draws the opaque material slots of the visible renderers (shadows-only ones too are left out) with their
// shadow-caster passes into the current target, sorted by subshader, static batch, coarse depth and material;
// equal states batch. A replacement shader (null: none) picks the subshaders by the tag.
void RenderDepthPass(const Camera& camera, const dynamic_array<VisibleRendererEntry>& visible, Shader* replacement,
                     int32_t replacementTag);
// The same over a record list (each record's material slot, at its sort distance). With staticBatchingOnly only
// statically batched renderers share a batch.
void RenderDepthPassForRecords(const Camera& camera, const dynamic_array<RenderObjectRecord>& records,
                               Shader* replacement, int32_t replacementTag, bool staticBatchingOnly);

// Draws every visible renderer's material slots (shadows-only ones too; empty slots with the default material)
// with the subshader of `replacement` whose tag `tagName` matches the material shader's, every pass of it, one
// draw at a time, by sorting layer and order, then subshader, static batch, coarse depth and material. Slots
// without a match are left out; an empty tag name takes subshader 0 for all.
void RenderReplacementPass(const Camera& camera, const dynamic_array<VisibleRendererEntry>& visible,
                           Shader& replacement, const char* tagName);
