/*
 * Turns render object records into sorted draw items and draws them with fixed-function vertex
 * lights. For each record PrepareItems picks a subshader, appends a block of light indices and
 * emits one item per enabled pass; the items are then sorted, while records and blocks stay where
 * they are. RenderVertexLit walks the items, sets lights and pass only when the draw state or the
 * lights block changes, and hands the rest to the batcher. Items refer to records by index, so the
 * record array must keep its order from preparation until the last draw.
 */
#include "Runtime/Rendering/VertexLitRenderLoop.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/DrawBatcher.h"
#include "Runtime/Rendering/ForwardLightingHooks.h"
#include "Runtime/Rendering/Internal/ListPassItems.h"
#include "Runtime/Rendering/Internal/PassDrawState.h"
#include "Runtime/Renderers/PerObjectShaderProperties.h"
#include "Runtime/Rendering/VertexLightingHooks.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Rendering/LightmapSetup.h"
#include "Runtime/Renderers/BaseRenderer.h"

#include <algorithm>
#include <cstring>

VEXIL_DEFINE_SEAM_TABLE(VertexLightingHooks)

namespace {

// Only a reserve estimate: 28 bytes hold a count and six light indices. A full block of eight
// takes 36, so the buffer may still grow.
constexpr size_t kBlockBytesPerRecord = 28;
// Stands in when there are no cull results; no index lies inside this empty list, so no light gets
// set.
const ActiveLights kVertexLitNoLights;

uint32_t PassWord(VertexLitPassItem item) { return ListItemPassWord(item); }
bool IsFirstPass(VertexLitPassItem item) { return (PassWord(item) & kVertexLitItemFirstPass) != 0; }
uint32_t BakedLightmap(const RenderObjectRecord& record) { return StaticLightmapIndex(record.lightmapIndices); }

// The opaque order's keys of the vertex-lit list: the baked lightmap alone, smaller static batches first, shaders
// not told apart.
constexpr OpaqueOrderKeys kVertexLitOpaqueKeys{
    .firstPass = kVertexLitItemFirstPass, .bakedLightmapOnly = true, .staticBatchDescending = false, .shader = false};
constexpr PassWordLayout kVertexLitPassWords{
    .firstPass = kVertexLitItemFirstPass, .multiPass = kVertexLitItemMultiPass, .lightMode = false};

// The first key that differs decides. The passes of one record tie on all the record's keys, so
// its first pass leads and the others follow by pass index. The closing record index separates
// otherwise equal items, which std::sort alone would leave in unspecified order.
struct TransparentOrder {
    const RenderObjectRecord* records;
    bool operator()(VertexLitPassItem a, VertexLitPassItem b) const
    {
        const RenderObjectRecord& ra = records[VertexLitItemRecord(a)];
        const RenderObjectRecord& rb = records[VertexLitItemRecord(b)];
        if (ra.rendererSortKey != rb.rendererSortKey)
            return ra.rendererSortKey < rb.rendererSortKey;
        if (ra.queue != rb.queue)
            return ra.queue < rb.queue;
        if (ra.sortDistance != rb.sortDistance)
            return ra.sortDistance < rb.sortDistance;
        if (ra.sortingGroupKey != rb.sortingGroupKey)
            return ra.sortingGroupKey < rb.sortingGroupKey;
        if (ra.materialIndex != rb.materialIndex)
            return ra.materialIndex < rb.materialIndex;
        if (IsFirstPass(a) != IsFirstPass(b))
            return IsFirstPass(a);
        if (BakedLightmap(ra) != BakedLightmap(rb))
            return BakedLightmap(ra) < BakedLightmap(rb);
        if (ra.staticBatchKey != rb.staticBatchKey)
            return ra.staticBatchKey < rb.staticBatchKey;
        // Pointers only tell whether the materials differ; the order comes from instance IDs, so
        // it does not depend on memory addresses.
        if (ra.material != rb.material)
            return ra.material->GetInstanceID() < rb.material->GetInstanceID();
        if (VertexLitItemPassIndex(a) != VertexLitItemPassIndex(b))
            return VertexLitItemPassIndex(a) < VertexLitItemPassIndex(b);
        return VertexLitItemRecord(a) < VertexLitItemRecord(b);
    }
};

bool IsLightmapped(const RenderObjectRecord& record)
{
    // An index at or above the limit counts as not lightmapped and never reaches the hook.
    const uint32_t baked = BakedLightmap(record);
    return baked < kLightmapIndexLimit && s_VertexLightingHooks.hasLightmapTexture(int(baked));
}

// The lights of the record's entry in the cull's per-object lists (none before lights were assigned).
void EntryLights(const CullResults* cull, const RenderObjectRecord& record, const PerObjectLight*& lights, int& count)
{
    // Cleared first, so that every early return below leaves an empty list.
    lights = nullptr;
    count = 0;
    if (cull == nullptr || cull->perObjectLightOffsets.empty() || cull->visibleRenderers.empty())
        return;
    // The entry's index is its distance from the start of the array, so visibleEntry must point
    // into this cull's visibleRenderers.
    const size_t entry = size_t(record.visibleEntry - cull->visibleRenderers.data());
    // An entry's lights run from its own offset to the next one, so n entries need n + 1 offsets.
    // With offsets {0, 3, 5}, entry 1 has the two lights at 3 and 4, and entry 2 has none.
    if (entry + 1 >= cull->perObjectLightOffsets.size())
        return;
    const int32_t begin = cull->perObjectLightOffsets[entry];
    const int32_t end = cull->perObjectLightOffsets[entry + 1];
    if (begin < 0 || end <= begin || size_t(end) > cull->perObjectLights.size())
        return;
    lights = cull->perObjectLights.data() + begin;
    count = end - begin;
}

int32_t BlockCount(const uint8_t* block)
{
    // Copied out because the block lives in a plain byte buffer.
    int32_t count;
    std::memcpy(&count, block, sizeof(count));
    return count;
}

bool SameBlock(const uint8_t* a, const uint8_t* b)
{
    const int32_t count = BlockCount(a);
    // Equal counts are required before the bytes are compared, so the length fits both blocks.
    // Order matters: lights {3, 5} and {5, 3} are different blocks.
    return count == BlockCount(b) && std::memcmp(a, b, sizeof(int32_t) * size_t(1 + count)) == 0;
}

// Each record's lights block, for one call (the items live in the loop's scratch).
struct VertexLitRenderState {
    // Indexed by record, not by item, so all passes of a record share one block. Offsets stay
    // valid when the byte buffer moves as it grows.
    dynamic_array<uint64_t> blockOffsets;
    dynamic_array<uint8_t> blocks;
};

void PrepareItems(dynamic_array<RenderObjectRecord>& records, bool opaque, const CullResults* cull, int deviceLights,
                  dynamic_array<VertexLitPassItem>& items, VertexLitRenderState* state)
{
    items.resize_uninitialized(0);
    if (state != nullptr) {
        // Records without a subshader keep offset 0, which is never read because they emit no
        // items.
        state->blockOffsets.resize_initialized(records.size(), 0);
        state->blocks.resize_uninitialized(0);
        state->blocks.reserve(records.size() * kBlockBytesPerRecord);
    }
    const bool softVegetation = SoftVegetationOn();
    const bool rgbmLightmaps = false;  // no lightmap is RGBM-encoded here
    for (size_t r = 0; r < records.size(); ++r) {
        RenderObjectRecord& record = records[r];
        const bool lightmapped = IsLightmapped(record);
        int chosenSlot;
        const Tessary::SubShader* subShader =
            ChooseListSubShader(record, {lightmapped ? kVertexLitLightmappedSlot : kVertexLitSlot}, chosenSlot);
        if (subShader == nullptr)
            continue;
        if (state != nullptr) {
            const PerObjectLight* lights;
            int lightCount;
            EntryLights(cull, record, lights, lightCount);
            state->blockOffsets[r] = ComputeVertexLightsBlock(lights, lightCount, deviceLights, state->blocks);
        }
        // The pass word goes into the high half and the record index into the low half. Pass 2 of
        // record 5, being first and one of several, has word 0x30002 and becomes item
        // 0x0003000200000005.
        ForEachPassWord(
            *subShader, kVertexLitPassWords,
            [&](const Tessary::Pass& pass) {
                return IsVertexLitPassEnabled(softVegetation, pass.softVegetation, pass.lightMode, lightmapped,
                                              rgbmLightmaps);
            },
            [&](uint32_t word) { items.push_back((VertexLitPassItem(word) << 32) | VertexLitPassItem(r)); });
    }
    if (opaque)
        std::sort(items.begin(), items.end(), OpaqueItemOrder<kVertexLitOpaqueKeys>{records.data()});
    else
        std::sort(items.begin(), items.end(), TransparentOrder{records.data()});
}

}  // namespace

bool IsVertexLitPassEnabled(bool softVegetation, bool requiredOptions, int passType, bool lightmapped,
                            bool rgbmLightmaps)
{
    // Fails only when the pass requires the option and it is off: (false && true) is false, which
    // differs from true. A pass without the requirement gets through either way.
    if ((softVegetation && requiredOptions) != requiredOptions)
        return false;
    return IsVertexLitLightModeDrawn(passType, lightmapped, rgbmLightmaps);
}

size_t ComputeVertexLightsBlock(const PerObjectLight* lights, int lightCount, int deviceLights,
                                dynamic_array<uint8_t>& blocks)
{
    // A device with 4 lights and a list of 6 give 4, a block of 20 bytes. Negative inputs give 0,
    // and the block is then just its count.
    const int32_t count = std::max(0, std::min({kMaxVertexLights, deviceLights, lightCount}));
    const size_t offset = blocks.size();
    blocks.resize_uninitialized(offset + sizeof(int32_t) * size_t(1 + count));
    uint8_t* out = blocks.data() + offset;
    std::memcpy(out, &count, sizeof(count));
    for (int32_t i = 0; i < count; ++i)
        std::memcpy(out + sizeof(int32_t) * size_t(1 + i), &lights[i].activeLightIndex, sizeof(int32_t));
    return offset;
}

void SetupVertexLights(GfxDevice& device, const uint8_t* block, const ActiveLights& activeLights, int deviceLights)
{
    // Clamped again, since the block may come from a caller with another limit and the array below
    // holds only kMaxVertexLights.
    const int32_t count = std::max(0, std::min({BlockCount(block), deviceLights, kMaxVertexLights}));
    const ActiveLight* lights[kMaxVertexLights];
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t index;
        std::memcpy(&index, block + sizeof(int32_t) * size_t(1 + i), sizeof(index));
        // Dropped indices leave no gap: with 10 active lights, {2, 40, 7} fills slots 0 and 1.
        if (index >= 0 && size_t(index) < activeLights.lights.size())
            lights[n++] = &activeLights.lights[size_t(index)];
    }
    s_VertexLightingHooks.setVertexLights(device, lights, n);
    // Runs for n = 0 too, so an unlit object does not inherit the previous object's lights.
    device.DisableLights(n);
}

void BuildVertexLitItems(dynamic_array<RenderObjectRecord>& records, bool opaque,
                         dynamic_array<VertexLitPassItem>& items)
{
    // Without a state no lights blocks are built, so neither cull results nor a device limit are
    // needed.
    PrepareItems(records, opaque, nullptr, 0, items, nullptr);
}

void RenderVertexLit(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records, bool opaque,
                     bool firstGeometry)
{
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    CameraCullResults* results = loop.GetCullResults();
    CullResults* cull = results != nullptr ? &results->scene : nullptr;
    // The per-object light lists are read below, so the cull's jobs must have finished.
    if (cull != nullptr)
        cull->WaitForJobs();
    const int deviceLights = GetGraphicsCaps().maxLights;
    dynamic_array<VertexLitPassItem>& items = loop.GetItemScratch();
    VertexLitRenderState state;
    PrepareItems(records, opaque, cull, deviceLights, items, &state);

    Tessary::GlobalProperties* globals = BeginListPass(loop, opaque, firstGeometry);
    if (globals == nullptr)
        return;
    // The scene's ambient colours, which the vertex passes add to the slots' lights, as the forward list has them.
    GetForwardLightingHooks().setupAmbient(device);

    DrawBatcher batcher;
    LightmapSTState lightmapST;
    lightmapST.Init(batcher, nullptr);
    Matrix4x4f identity;
    identity.SetIdentity();
    PassDrawState previous;
    // Points into state.blocks, which is not appended to during the loop.
    const uint8_t* previousBlock = nullptr;
    bool havePrevious = false;
    // Kept across items of equal state. If applying the pass gave null, the items sharing it are
    // skipped as well.
    const ShaderChannelAssignment* applied = nullptr;
    ListQueueWalk queues(loop);
    for (VertexLitPassItem item : items) {
        const uint32_t recordIndex = VertexLitItemRecord(item);
        RenderObjectRecord& record = records[recordIndex];
        // When this returns true the remembered state is dropped, so the next draw sets its lights
        // and pass anew.
        if (queues.Reach(record.queue, batcher))
            havePrevious = false;
        const VisibleRendererEntry& entry = *record.visibleEntry;
        BaseRenderer& renderer = *entry.renderer;
        const uint32_t passIndex = VertexLitItemPassIndex(item);
        const int subShader = record.subShaderIndexAndFlags & kNoSubShaderChosen;
        const uint8_t* block = state.blocks.data() + state.blockOffsets[recordIndex];
        // The lights block is compared apart from the state.
        const PassDrawState drawState = MakePassDrawState(record, 0, passIndex);
        const bool multiPass = (PassWord(item) & kVertexLitItemMultiPass) != 0;
        // havePrevious is tested first because previousBlock is null until an item has been
        // applied.
        const bool same = havePrevious && drawState == previous && SameBlock(block, previousBlock);
        if (same) {
            // These items start a new batch even though the state matches; the lights and pass
            // already set stay in use.
            if ((record.staticBatchKey == 0 && multiPass) || record.shader->IsBatchingDisabled(entry.lodFade != 0.0f))
                batcher.Flush();
        } else {
            // Pending draws belong to the old state and must go out before the fade, lights or
            // pass change.
            batcher.Flush();
            previous = drawState;
            previousBlock = block;
            havePrevious = true;
            ApplyLODFade(device, entry.lodFade);
        }
        device.SetWorldMatrixAndType(identity, 0);
        SetupLightmapScaleOffset(lightmapST, renderer, record.staticBatchKey != 0);
        if (!same) {
            SetupVertexLights(device, block, cull != nullptr ? cull->activeLights : kVertexLitNoLights, deviceLights);
            applied = record.material->SetPassWithShader(int(passIndex), record.shader, *globals, subShader);
        }
        if (applied == nullptr)
            continue;
        batcher.Add(renderer, entry, record.subsetIndex, *applied);
    }
    // The last batch has no following state change to send it out.
    batcher.Flush();
    device.SetViewMatrix(loop.GetWorldToCamera());
    // The loop reaches only queues that have items; the remaining ones are handled here, ahead of
    // the command buffers.
    queues.CallRest();
    camera.ExecuteCommandBuffers(opaque ? kCameraEventAfterForwardOpaque : kCameraEventAfterForwardAlpha);
}
