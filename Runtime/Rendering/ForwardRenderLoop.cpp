#include "Runtime/Rendering/ForwardRenderLoop.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/Simd.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/DrawBatcher.h"
#include "Runtime/Rendering/Internal/ForwardItemSort.h"
#include "Runtime/Rendering/Internal/ListPassItems.h"
#include "Runtime/Rendering/Internal/PassDrawState.h"
#include "Runtime/Rendering/LightmapSetup.h"
#include "Runtime/Rendering/ReflectionProbeSetup.h"
#include "Runtime/Renderers/ObjectLights.h"
#include "Runtime/Renderers/PerObjectShaderProperties.h"
#include "Runtime/Renderers/SceneLightingHooks.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Foundation/SeamTable.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

VEXIL_DEFINE_SEAM_TABLE(ForwardLightingHooks)

namespace {

uint32_t PassWord(ForwardPassItem item) { return ListItemPassWord(item); }

constexpr PassWordLayout kForwardPassWords{
    .firstPass = kForwardItemFirstPass, .multiPass = kForwardItemMultiPass, .lightMode = true};

}  // namespace

bool IsForwardPassEnabled(bool softVegetation, bool requiresSoftVegetation, int passType, bool lightmapped,
                          bool rgbmLightmaps, bool vertexLitSubShader, bool hasPixelLights)
{
    if (requiresSoftVegetation && !softVegetation)
        return false;
    if (vertexLitSubShader)
        return IsVertexLitLightModeDrawn(passType, lightmapped, rgbmLightmaps);
    switch (passType) {
    case Tessary::kLightModeAlways:
    case Tessary::kLightModeForwardBase:
        return true;
    case Tessary::kLightModeForwardAdd:
        return hasPixelLights;
    default:
        return false;
    }
}

namespace {

int32_t ForwardPixelLightCount()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetQualitySettings().empty() ? quality->GetCurrent().pixelLightCount : 0;
}

// The items of the records in record order (subshaders chosen and written back into the records), and the records'
// lights blocks.
void AppendForwardItems(dynamic_array<RenderObjectRecord>& records, dynamic_array<ForwardPassItem>& items,
                        ForwardLightsBlocks& blocks, const CameraCullResults* cullResults)
{
    const ForwardLightingHooks& lighting = GetForwardLightingHooks();
    blocks.offsets.resize_uninitialized(0);
    blocks.buffer.resize_uninitialized(0);
    ForwardLightsParams params;
    params.pixelLightCount = ForwardPixelLightCount();
    params.cullResults = cullResults;
    // Without the lighting library every record has the same ambient-only block: one is made for all. So it is
    // without a light in the cull (a block names only the cull's lights) when the first record's block has none,
    // unless light probes are present: a probe-lit record's harmonics are its own.
    bool sharedBlock = lighting.computeForwardLightsBlock == &ForwardLightingHooks::AppendAmbientOnlyLightsBlock;
    const SceneLightingHooks& sceneLighting = GetSceneLightingHooks();
    const bool probes = sceneLighting.lightProbesPresent() || sceneLighting.secondLightProbeFlag();
    if (!records.empty() &&
        (sharedBlock || (cullResults != nullptr && cullResults->scene.activeLights.lights.empty() && !probes))) {
        lighting.computeForwardLightsBlock(params, *records[0].visibleEntry, blocks.buffer);
        sharedBlock = sharedBlock || blocks.Get(0).IsUnlit();
        if (!sharedBlock)
            blocks.buffer.resize_uninitialized(0);
    }
    // The shared block holds no light. No lightmaps are RGBM-encoded yet.
    bool hasPixelLights = false;
    // The first block without a light, which every later one alike stands for, and whether every drawn record
    // got it.
    uint32_t unlitOffset = ForwardLightsBlocks::kNoBlock;
    bool allUnlit = true;
    if (!sharedBlock) {
        blocks.offsets.resize_uninitialized(records.size());
        std::fill(blocks.offsets.begin(), blocks.offsets.end(), ForwardLightsBlocks::kNoBlock);
        // Room for a block with three light pointers per record; it grows when blocks need more (the engine's
        // allocator aligns every block it gives to 16 bytes, which the blocks' pointers need).
        blocks.buffer.reserve_aligned(records.size() * (sizeof(ForwardLightsBlock) + 3 * sizeof(const ActiveLight*)),
                                      16);
    }
    // The items are 64-bit words, which the compiler must assume may be the array's own size: the count and the
    // room are kept in locals, and the array sized once (room for a pass per record, grown as it runs out).
    size_t count = items.size();
    items.resize_uninitialized(count + records.size());
    size_t room = items.size();
    ForwardPassItem* out = items.data();
    auto append = [&](ForwardPassItem item) {
        if (count == room) {
            if (!items.resize_uninitialized(room < 8 ? 16 : room * 2))
                return;
            room = items.size();
            out = items.data();
        }
        out[count++] = item;
    };
    const bool softVegetation = SoftVegetationOn();
    const bool rgbmLightmaps = false;
    // Consecutive records of one shader, subshader choice and lightmap state choose the same subshader and emit the
    // same pass words (with their own blocks, while the blocks agree on having additional lights).
    const Shader* lastShader = nullptr;
    uint16_t lastChoice = 0;
    bool lastLightmapped = false;
    uint16_t lastChosen = 0;
    const Tessary::SubShader* lastSubShader = nullptr;
    bool lastVertexLit = false;
    bool lastHasPixelLights = false;
    dynamic_array<uint32_t> lastWords;
    // Kept in locals for the same reason.
    const uint32_t* words = nullptr;
    size_t wordCount = 0;
    RenderObjectRecord* const recordData = records.data();
    const size_t recordCount = records.size();
    for (size_t r = 0; r < recordCount; ++r) {
        RenderObjectRecord& record = recordData[r];
        const bool lightmapped = StaticLightmapIndex(record.lightmapIndices) < kLightmapIndexLimit;
        const uint16_t choice = record.subShaderIndexAndFlags & kNoSubShaderChosen;
        if (sharedBlock && lastShader != nullptr && record.shader == lastShader && choice == lastChoice &&
            lightmapped == lastLightmapped) {
            record.subShaderIndexAndFlags =
                uint16_t((record.subShaderIndexAndFlags & kRecordOddNegativeScale) | lastChosen);
            if (wordCount == 1) {  // one pass, the usual case
                const ForwardPassItem word = ForwardPassItem(words[0]) << 32;
                append(word | ForwardPassItem(r));
                // The records after it alike in shader, choice and lightmap state (a run of sprites or
                // particles): only that is asked of them.
                while (r + 1 < recordCount && count < room) {
                    RenderObjectRecord& next = recordData[r + 1];
                    const bool nextLightmapped = StaticLightmapIndex(next.lightmapIndices) < kLightmapIndexLimit;
                    if (next.shader != lastShader || (next.subShaderIndexAndFlags & kNoSubShaderChosen) != lastChoice ||
                        nextLightmapped != lastLightmapped)
                        break;
                    next.subShaderIndexAndFlags =
                        uint16_t((next.subShaderIndexAndFlags & kRecordOddNegativeScale) | lastChosen);
                    out[count++] = word | ForwardPassItem(++r);
                }
                continue;
            }
            for (size_t w = 0; w < wordCount; ++w)
                append((ForwardPassItem(words[w]) << 32) | ForwardPassItem(r));
            continue;
        }
        const bool repeat = lastShader != nullptr && record.shader == lastShader && choice == lastChoice &&
                            lightmapped == lastLightmapped;
        const Tessary::SubShader* subShader = lastSubShader;
        bool vertexLit = lastVertexLit;
        if (repeat) {
            record.subShaderIndexAndFlags =
                uint16_t((record.subShaderIndexAndFlags & kRecordOddNegativeScale) | lastChosen);
        } else {
            lastShader = nullptr;
            lastWords.resize_uninitialized(0);
            wordCount = 0;
            // The forward subshader, else the vertex-lit fallback for the lightmap state.
            int chosenSlot;
            subShader = ChooseListSubShader(
                record, {kForwardSlot, lightmapped ? kVertexLitLightmappedSlot : kVertexLitSlot}, chosenSlot);
            if (subShader == nullptr)
                continue;
            vertexLit = chosenSlot == 1;
        }
        if (!sharedBlock) {
            params.flags = uint8_t((lightmapped ? kForwardLightsLightmapped : 0) |
                                   (vertexLit ? kForwardLightsVertexLitSubShader
                                              : (subShader->hasForwardAddPass ? 0 : kForwardLightsNoAddPass)));
            const uint32_t at = uint32_t(blocks.buffer.size());
            blocks.offsets[r] = at;
            lighting.computeForwardLightsBlock(params, *record.visibleEntry, blocks.buffer);
            const ForwardLightsBlock& block = blocks.Get(uint32_t(r));
            hasPixelLights = block.addLightCount > 0;
            if (!block.IsUnlit()) {
                allUnlit = false;
            } else if (unlitOffset == ForwardLightsBlocks::kNoBlock) {
                unlitOffset = at;
            } else if (block.LightsAlike(
                           *reinterpret_cast<const ForwardLightsBlock*>(blocks.buffer.data() + unlitOffset))) {
                blocks.buffer.resize_uninitialized(at);
                blocks.offsets[r] = unlitOffset;
            } else {
                allUnlit = false;
            }
        }
        if (repeat && hasPixelLights == lastHasPixelLights) {
            for (size_t w = 0; w < wordCount; ++w)
                append((ForwardPassItem(words[w]) << 32) | ForwardPassItem(r));
            continue;
        }
        lastShader = record.shader;
        lastChoice = choice;
        lastLightmapped = lightmapped;
        lastChosen = record.subShaderIndexAndFlags & kNoSubShaderChosen;
        lastSubShader = subShader;
        lastVertexLit = vertexLit;
        lastHasPixelLights = hasPixelLights;
        lastWords.resize_uninitialized(0);
        ForEachPassWord(
            *subShader, kForwardPassWords,
            [&](const Tessary::Pass& pass) {
                return IsForwardPassEnabled(softVegetation, pass.softVegetation, pass.lightMode, lightmapped,
                                            rgbmLightmaps, vertexLit, hasPixelLights);
            },
            [&](uint32_t word) {
                lastWords.push_back(word);
                append((ForwardPassItem(word) << 32) | ForwardPassItem(r));
            });
        words = lastWords.data();
        wordCount = lastWords.size();
    }
    items.resize_uninitialized(count);
    // Every drawn record lit alike by the ambient alone: the first block stands for all, as without lights.
    if (!sharedBlock && allUnlit && unlitOffset == 0) {
        blocks.buffer.resize_uninitialized(sizeof(ForwardLightsBlock));
        blocks.offsets.resize_uninitialized(0);
    }
}

// What the draws of a run share with its first: the pass, the state and the queue reached.
struct RunState {
    uint32_t passWord;
    int32_t queue;
    const Vexil::Material* material;
    const Shader* shader;
    uint32_t lightmapIndices;
    float lodFade;
    uint16_t subShaderAndFlags;
};

// Writes the draws of items [first, count) that only join the collected batch into the run from `write` on, up
// to the first that differs in what the draws of a run can differ in; answers its index. Kept apart from the loop
// so that the run's values stay in registers.
__attribute__((noinline)) size_t CollectRun(const ForwardPassItem* items, size_t first, size_t count,
                                            const RenderObjectRecord* records, const RunState run,
                                            const DrawBatcher& batcher, BatchEntry*& write)
{
    BatchEntry* out = write;
    size_t k = first;
    for (; k < count && PassWord(items[k]) == run.passWord; ++k) {
        const RenderObjectRecord& next = records[ForwardItemRecord(items[k])];
        const VisibleRendererEntry& entry = *next.visibleEntry;
        // What the renderer itself would be asked (whether it batches, its property block, its lightmaps, its
        // type) the record holds: the renderer is not read.
        if (next.queue > run.queue || next.material != run.material || next.shader != run.shader ||
            next.subShaderIndexAndFlags != run.subShaderAndFlags || next.lightmapIndices != run.lightmapIndices ||
            entry.lodFade != run.lodFade || next.batchRunType == kRecordNoBatchRun ||
            !batcher.CollectsType(RendererType(next.batchRunType)))
            break;
        out = DrawBatcher::WriteRunEntry(out, *entry.renderer, entry, next.subsetIndex);
    }
    write = out;
    return k;
}

}  // namespace

bool ForwardLightsBlock::LightsAlike(const ForwardLightsBlock& other) const
{
    if (mainLight != other.mainLight || addLightCount != other.addLightCount ||
        vertexLightCount != other.vertexLightCount ||
        FloatBits(lastPixelLightFade) != FloatBits(other.lastPixelLightFade) ||
        FloatBits(lastVertexLightFade) != FloatBits(other.lastVertexLightFade) ||
        std::memcmp(sh, other.sh, sizeof(sh)) != 0)
        return false;
    return std::memcmp(GetLights(), other.GetLights(),
                       size_t(addLightCount + vertexLightCount) * sizeof(const ActiveLight*)) == 0;
}

void ForwardLightingHooks::AppendAmbientOnlyLightsBlock(const ForwardLightsParams&, const VisibleRendererEntry&,
                                                        dynamic_array<uint8_t>& buffer)
{
    ForwardLightsBlock block{};
    block.lastPixelLightFade = 1.0f;
    block.lastVertexLightFade = 1.0f;
    const size_t at = buffer.size();
    buffer.resize_uninitialized(at + sizeof(block));
    std::memcpy(buffer.data() + at, &block, sizeof(block));
}

void BuildForwardItems(dynamic_array<RenderObjectRecord>& records, bool opaque, dynamic_array<ForwardPassItem>& items,
                       ForwardLightsBlocks* blocks, const CameraCullResults* cullResults)
{
    items.clear();
    ForwardLightsBlocks scratch;
    AppendForwardItems(records, items, blocks != nullptr ? *blocks : scratch, cullResults);
    if (opaque)
        SortForwardOpaqueItems(records, items);
    else
        SortForwardTransparentItems(records, items);
}

namespace {

// The active lights' type of a directional light (the lighting library's numbering).
constexpr int32_t kForwardDirectionalLightType = 1;

// The device's scissor as the drawing found it, put back after each scissored light and at the end.
struct ForwardScissorState {
    bool enabled;
    SInt32 rect[4] = {};
    explicit ForwardScissorState(const GfxDevice& device) : enabled(device.IsScissorEnabled())
    {
        if (enabled)
            device.GetScissorRect(rect);
    }
    void Restore(GfxDevice& device) const
    {
        if (enabled)
            device.SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
        else
            device.DisableScissor();
    }
};

// The scissor to a light's rectangle (fractions of the view) within the view's pixels, in the target's origin.
void SetForwardLightScissorRect(GfxDevice& device, const Rectf& light, const Rectf& view)
{
    const Rectf pixels(view.x + light.x * view.width, view.y + light.y * view.height, light.width * view.width,
                       light.height * view.height);
    const RectInt rect = FlipRectForRenderTargetOrigin(device, RoundRectToPixels(pixels));
    device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
}

// Spherical harmonics go to the device only when they differ from the last sent (zero before the first).
struct ForwardSHState {
    float sent[kSHCoefficientCount] = {};
    // Where the values last found equal to those sent were read: the blocks and the "none" values stay as they are
    // while the loop draws, so the same place again needs no compare.
    const float* sentFrom = nullptr;
    // Answers whether they were sent.
    bool Send(DrawBatcher& batcher, const float* sh)
    {
        if (sh == sentFrom)
            return false;
        sentFrom = sh;
        if (std::memcmp(sent, sh, sizeof(sent)) == 0)
            return false;
        std::memcpy(sent, sh, sizeof(sent));
        SetupLightProbeProperties(batcher, sh);
        return true;
    }
};

// The "FORWARDADD" draw left set up: its pass applied for its one light, the light's values, keyword and scissor
// still in place. The next item that draws the same pass for the same light at the same fade, with nothing of its
// own to send, draws on that state as it is; any other item first puts back what the light changed.
struct ForwardKeptAddLight {
    const ShaderChannelAssignment* pass = nullptr;  // null: nothing kept
    const Vexil::Material* material = nullptr;
    const Shader* shader = nullptr;
    const ActiveLight* light = nullptr;
    uint32_t passWord = 0;
    uint32_t fadeBits = 0;
    uint32_t lodFadeBits = 0;
    uint16_t subShaderAndFlags = 0;
    bool scissored = false;

    // The item's pass, light, fade and renderer match what is kept (the queue reached, no property block of its own).
    bool Matches(ForwardPassItem item, const RenderObjectRecord& record, const ForwardLightsBlock& block,
                 int reachedQueue) const
    {
        return pass != nullptr && PassWord(item) == passWord && record.material == material &&
               record.shader == shader && record.subShaderIndexAndFlags == subShaderAndFlags &&
               record.queue <= reachedQueue && block.addLightCount == 1 && block.GetLights()[0] == light &&
               FloatBits(block.lastPixelLightFade) == fadeBits &&
               FloatBits(record.visibleEntry->lodFade) == lodFadeBits &&
               record.visibleEntry->renderer->GetCustomProperties() == nullptr;
    }
    void Release(GfxDevice& device, const ForwardScissorState& scissor, const ForwardLightingHooks& lighting)
    {
        if (pass == nullptr)
            return;
        if (scissored)
            scissor.Restore(device);
        lighting.finishForwardAddLight(device, *light);
        pass = nullptr;
    }
};

// The record's forward subshader has an additive pass that reads the shadow keywords (or says it takes shadows).
bool AddPassTakesShadows(const RenderObjectRecord& record)
{
    const Tessary::ParsedShader* parsed = record.shader != nullptr ? record.shader->GetParsedForm() : nullptr;
    const size_t index = record.subShaderIndexAndFlags & kNoSubShaderChosen;
    return parsed != nullptr && index < parsed->subShaders.size() && parsed->subShaders[index]->forwardAddShadows;
}

// No harmonics: what the additive passes and the kept draws send. One array, so that ForwardSHState's "same place"
// test knows it again.
constexpr float kForwardNoSH[kSHCoefficientCount] = {};

// The blocks live in the loop's storage for the call and hand it back however the call ends.
struct ForwardLoopBlocks {
    CameraRenderLoop& loop;
    ForwardLightsBlocks blocks;
    explicit ForwardLoopBlocks(CameraRenderLoop& owner) : loop(owner)
    {
        blocks.offsets = std::move(loop.GetBlockOffsetScratch());
        blocks.buffer = std::move(loop.GetBlockBufferScratch());
    }
    ~ForwardLoopBlocks()
    {
        loop.GetBlockOffsetScratch() = std::move(blocks.offsets);
        loop.GetBlockBufferScratch() = std::move(blocks.buffer);
    }
    ForwardLoopBlocks(const ForwardLoopBlocks&) = delete;
    ForwardLoopBlocks& operator=(const ForwardLoopBlocks&) = delete;
};

// What the steps of one RenderForward call share: the list, its sorted items and their lights blocks, and whether
// the shadowed lights' maps are handled for this camera.
struct ForwardPass {
    CameraRenderLoop& loop;
    Camera& camera;
    dynamic_array<RenderObjectRecord>& records;
    dynamic_array<ForwardPassItem>& items;
    const bool opaque;
    const bool leftovers;
    ForwardLoopBlocks loopBlocks;
    ForwardLightsBlocks& blocks = loopBlocks.blocks;
    const ForwardLightingHooks& lighting = GetForwardLightingHooks();
    CameraCullResults* const cullResults;
    // An oblique projection takes no shadows.
    bool shadowsHandled = false;
    const ShadowCullingData* shadowCull = nullptr;

    ForwardPass(CameraRenderLoop& owner, dynamic_array<RenderObjectRecord>& list, bool opaqueList, bool leftoverList)
        : loop(owner),
          camera(owner.GetCamera()),
          records(list),
          items(owner.GetItemScratch()),
          opaque(opaqueList),
          leftovers(leftoverList),
          loopBlocks(owner),
          cullResults(owner.GetCullResults())
    {
        const Matrix4x4f& projection = camera.GetProjectionMatrix();
        shadowsHandled = cullResults != nullptr && projection.Get(2, 0) == 0.0f && projection.Get(2, 1) == 0.0f;
        shadowCull = cullResults != nullptr ? &cullResults->scene.shadowCullData : nullptr;
    }

    // A record receives where its renderer asks to and its bounds lie within the cull's shadow region.
    bool ReceivesShadows(const RenderObjectRecord& record) const
    {
        return shadowsHandled && record.visibleEntry->renderer->GetReceiveShadows() &&
               DoesLightAffectBounds(shadowCull->shadowRegion, record.visibleEntry->transformInfo.worldAABB);
    }
};

// Step 1: the items in drawing order with their lights blocks.
void BuildForwardPassItems(ForwardPass& p)
{
    // The blocks read the per-object light lists, which the cull's jobs may still be writing.
    if (p.cullResults != nullptr)
        p.cullResults->scene.WaitForJobs();
    BuildForwardItems(p.records, p.opaque, p.items, &p.blocks, p.cullResults);
}

bool IsShadowedLight(const ActiveLight* light) { return light != nullptr && light->shadowedLight != nullptr; }

// Grows the receivers' bounds of a shadowed light by one record's; a spot or point light whose sphere lies wholly
// beyond the shadow distance along the view gets no entry.
void ReachShadowReceiver(const ForwardPass& p, dynamic_array<ShadowReceiverBounds>& receivers, const ActiveLight* light,
                         const AABB& bounds)
{
    if (!IsShadowedLight(light))
        return;
    ShadowReceiverBounds* entry = nullptr;
    for (ShadowReceiverBounds& existing : receivers)
        entry = existing.light == light ? &existing : entry;
    if (entry == nullptr) {
        const ShadowCullingData& cull = *p.shadowCull;
        if (light->type != kForwardDirectionalLightType &&
            Dot(light->position - cull.position, cull.viewDirection) - light->range > cull.shadowDistance)
            return;
        receivers.push_back(ShadowReceiverBounds{light, MinMaxAABB()});
        entry = &receivers.back();
    }
    entry->bounds.Encapsulate(bounds.GetMin());
    entry->bounds.Encapsulate(bounds.GetMax());
}

// Step 2, before anything is drawn (the maps are render targets of their own): the shadowed lights' maps are made
// once, in the opaque call, over the bounds of the records that receive shadows (grown a little on every side);
// the transparent call only reads them. Each shadowed light goes over the receivers it reaches: those it is the
// main light of, and those it lights in an additive pass that takes shadows.
void RenderForwardShadowMaps(ForwardPass& p)
{
    if (!p.opaque || !p.shadowsHandled)
        return;
    const ForwardLightsBlocks& blocks = p.blocks;
    dynamic_array<ShadowReceiverBounds> receivers;
    for (size_t i = 0; i < p.records.size(); ++i) {
        const RenderObjectRecord& record = p.records[i];
        if (blocks.buffer.empty() || (!blocks.IsShared() && blocks.offsets[i] == ForwardLightsBlocks::kNoBlock))
            continue;
        // Only a record that a shadowed light reaches is asked whether it receives.
        const ForwardLightsBlock& block = blocks.Get(uint32_t(i));
        const ActiveLight* const* lights = block.GetLights();
        bool anyShadowed = IsShadowedLight(block.mainLight);
        for (int32_t j = 0; j < block.addLightCount && !anyShadowed; ++j)
            anyShadowed = IsShadowedLight(lights[j]);
        if (!anyShadowed || !p.ReceivesShadows(record))
            continue;
        const AABB& bounds = record.visibleEntry->transformInfo.worldAABB;
        ReachShadowReceiver(p, receivers, block.mainLight, bounds);
        if (block.addLightCount == 0 || !AddPassTakesShadows(record))
            continue;
        for (int32_t j = 0; j < block.addLightCount; ++j)
            ReachShadowReceiver(p, receivers, lights[j], bounds);
    }
    if (receivers.empty())
        return;
    const Vector3f grow(0.01f, 0.01f, 0.01f);
    for (ShadowReceiverBounds& entry : receivers)
        entry.bounds = MinMaxAABB(entry.bounds.m_Min - grow, entry.bounds.m_Max + grow);
    p.lighting.renderShadowMaps(p.camera, *p.cullResults, receivers.data(), receivers.size());
}

// Step 3: the colour space and the ambient, set before the scissor the drawing found is read.
void SetupForwardDrawing(ForwardPass& p, GfxDevice& device)
{
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    SetLightmapDecodeValues(linear);
    const RenderTexture* target = p.camera.GetCurrentTargetTexture();
    device.SetSRGBWrite(linear && (target == nullptr || target->GetSRGBReadWrite()));
    p.lighting.setupAmbient(device);
}

// What the drawing steps share over the items, made once the list's pass has begun: the batcher, the per-object
// values last sent, the state last applied and the kept additive draw. The members are in the order the state
// is set up.
struct ForwardDraw {
    ForwardPass& pass;
    GfxDevice& device;
    Tessary::GlobalProperties& globals;
    const ForwardScissorState scissor;
    DrawBatcher batcher;
    LightmapSTState lightmapST;
    LoopReflectionProbes reflection;
    ForwardSHState sh;
    Matrix4x4f identity;
    PassDrawState previous;
    uint32_t previousBlock = 0;
    const ForwardLightsBlock* previousLights = nullptr;
    bool havePrevious = false;
    bool previousShadowed = false;  // the state is a base pass applied with its main light's shadow map
    bool batchingDisabled = false;
    const ShaderChannelAssignment* applied = nullptr;
    ListQueueWalk queues;
    ForwardKeptAddLight kept;

    ForwardDraw(ForwardPass& p, GfxDevice& gfx, Tessary::GlobalProperties& properties)
        : pass(p), device(gfx), globals(properties), scissor(gfx), batcher(&p.loop.GetBatchScratch()), queues(p.loop)
    {
        // The defaults are sent with the first draw: a list without items has none to send them with.
        if (!p.items.empty()) {
            lightmapST.Init(batcher, nullptr);
            reflection.Init(batcher);
        }
        identity.SetIdentity();
    }
};

// The items come in sort order, not memory order: the records, their entries, renderers and light blocks of the
// items a little ahead are fetched while this one draws, each from the one before it.
inline void PrefetchForwardItemsAhead(const ForwardPassItem* itemData, size_t k, size_t itemCount,
                                      const RenderObjectRecord* recordData, const ForwardLightsBlocks& blocks)
{
    if (k + 8 < itemCount)
        __builtin_prefetch(&recordData[ForwardItemRecord(itemData[k + 8])]);
    if (k + 4 < itemCount) {
        const uint32_t ahead = ForwardItemRecord(itemData[k + 4]);
        __builtin_prefetch(recordData[ahead].visibleEntry);
        if (!blocks.IsShared())
            __builtin_prefetch(blocks.buffer.data() + blocks.offsets[ahead]);
    }
    if (k + 2 < itemCount)
        __builtin_prefetch(recordData[ForwardItemRecord(itemData[k + 2])].visibleEntry->renderer);
}

// An item drawn on the kept additive light's state, its per-object values as the kept draw's (the lightmap
// defaults, the probes, no harmonics). Answers false when the item goes the whole way; the probes and harmonics
// it sent on the way stay sent.
bool DrawOnKeptAddLight(ForwardDraw& d, ForwardPassItem item, const RenderObjectRecord& record)
{
    if (!d.kept.Matches(item, record, d.pass.blocks.Get(ForwardItemRecord(item)), d.queues.Queue()))
        return false;
    BaseRenderer& renderer = *record.visibleEntry->renderer;
    const bool lightmapDefaults =
        d.lightmapST.defaultsSet && (record.staticBatchKey != 0 || !renderer.HasAnyLightmap());
    if (!lightmapDefaults || d.reflection.Setup(renderer, record.visibleEntry->transformInfo.worldAABB) ||
        d.sh.Send(d.batcher, kForwardNoSH))
        return false;
    d.batcher.DrawNow(renderer, *record.visibleEntry, record.subsetIndex, *d.kept.pass);
    return true;
}

// The item's pass state: kept (the batch flushed where the item cannot join it) when it is the previous item's,
// else applied anew. A "FORWARDADD" pass is applied per light by DrawForwardAddLights, so `applied` is null for it.
void ApplyForwardItemState(ForwardDraw& d, ForwardPassItem item, const RenderObjectRecord& record,
                           const ForwardLightsBlock& block)
{
    ForwardPass& p = d.pass;
    if (d.queues.Reach(record.queue, d.batcher))
        d.havePrevious = false;
    const VisibleRendererEntry& entry = *record.visibleEntry;
    const uint32_t passType = ForwardItemPassType(item);
    const uint32_t passIndex = ForwardItemPassIndex(item);
    const bool multiPass = (PassWord(item) & kForwardItemMultiPass) != 0;
    const int subShaderIndex = record.subShaderIndexAndFlags & kNoSubShaderChosen;
    // Records lit by the ambient alone share a block; a lit record's block is its own, and keeps the state of the
    // record before only when it lights alike.
    const uint32_t blockOffset = p.blocks.IsShared() ? 0 : p.blocks.offsets[ForwardItemRecord(item)];
    // A shadowed base pass keeps its main light's map bound: the next record of its state and main light (which
    // lights alike) draws on it, one that receives no shadow does not. Whether the record receives is asked only
    // of a record a shadowed light reaches.
    const bool shadowedBase =
        passType == Tessary::kLightModeForwardBase && IsShadowedLight(block.mainLight) && p.ReceivesShadows(record);
    if (passType != Tessary::kLightModeForwardAdd && d.havePrevious && shadowedBase == d.previousShadowed &&
        (blockOffset == d.previousBlock || block.LightsAlike(*d.previousLights)) &&
        HasPassDrawState(d.previous, record, passType, passIndex)) {
        if ((record.staticBatchKey == 0 && (multiPass || p.leftovers)) || d.batchingDisabled)
            d.batcher.Flush();
        return;
    }
    d.batcher.Flush();
    d.previous = MakePassDrawState(record, passType, passIndex);
    d.previousBlock = blockOffset;
    d.previousLights = &block;
    d.havePrevious = true;
    d.previousShadowed = shadowedBase;
    // Equal states share the shader and the fade, so the answer holds until the state changes.
    d.batchingDisabled = record.shader->IsBatchingDisabled(entry.lodFade != 0.0f);
    ApplyLODFade(d.device, entry.lodFade);
    d.device.SetWorldMatrixAndType(d.identity, 0);
    // The lightmap keywords and textures go with the pass ("FORWARDADD" passes draw no lightmap).
    if (passType != Tessary::kLightModeForwardAdd)
        SetupLightmaps(record.lightmapIndices);
    if (passType == Tessary::kLightModeForwardBase)
        p.lighting.setupForwardBaseLights(d.device, block);
    const bool bound = shadowedBase && p.lighting.bindShadowMap(p.camera, *p.cullResults, *block.mainLight);
    d.applied = passType == Tessary::kLightModeForwardAdd
                    ? nullptr
                    : record.material->SetPassWithShader(int(passIndex), record.shader, d.globals, subShaderIndex);
    if (bound)
        p.lighting.clearShadowKeywords();
}

// One draw per additional per-pixel light, never batched; the last automatic light at its fade. A light other
// than directional draws only within its rectangle on the screen. A lone unshadowed light's draw is kept set up
// for the items after it (ForwardKeptAddLight).
void DrawForwardAddLights(ForwardDraw& d, ForwardPassItem item, const RenderObjectRecord& record,
                          const ForwardLightsBlock& block)
{
    ForwardPass& p = d.pass;
    const VisibleRendererEntry& entry = *record.visibleEntry;
    BaseRenderer& renderer = *entry.renderer;
    const int passIndex = int(ForwardItemPassIndex(item));
    const int subShaderIndex = record.subShaderIndexAndFlags & kNoSubShaderChosen;
    const ActiveLight* const* lights = block.GetLights();
    for (int32_t i = 0; i < block.addLightCount; ++i) {
        const float fade = i + 1 == block.addLightCount ? block.lastPixelLightFade : 1.0f;
        const ActiveLight& light = *lights[i];
        p.lighting.setupForwardAddLight(d.device, light, fade);
        const bool scissored = light.type != kForwardDirectionalLightType;
        if (scissored)
            SetForwardLightScissorRect(d.device, light.screenRect, p.camera.GetPixelRect());
        const bool bound = light.shadowedLight != nullptr && p.ReceivesShadows(record) &&
                           p.lighting.bindShadowMap(p.camera, *p.cullResults, light);
        const ShaderChannelAssignment* pass =
            record.material->SetPassWithShader(passIndex, record.shader, d.globals, subShaderIndex);
        if (bound)
            p.lighting.clearShadowKeywords();
        if (pass != nullptr)
            d.batcher.DrawNow(renderer, entry, record.subsetIndex, *pass);
        if (pass != nullptr && block.addLightCount == 1 && light.shadowedLight == nullptr &&
            renderer.GetCustomProperties() == nullptr) {
            d.kept = {pass,
                      record.material,
                      record.shader,
                      &light,
                      PassWord(item),
                      FloatBits(fade),
                      FloatBits(entry.lodFade),
                      record.subShaderIndexAndFlags,
                      scissored};
            continue;
        }
        if (scissored)
            d.scissor.Restore(d.device);
        p.lighting.finishForwardAddLight(d.device, light);
    }
}

// The item's draw on the applied pass: drawn now, or added to the batch with the run of items after it that only
// join it. Answers the index of the last item it drew.
size_t DrawOrCollectForwardItem(ForwardDraw& d, const ForwardPassItem* itemData, size_t k, size_t itemCount,
                                const RenderObjectRecord* recordData)
{
    const ForwardPassItem item = itemData[k];
    const RenderObjectRecord& record = recordData[ForwardItemRecord(item)];
    const VisibleRendererEntry& entry = *record.visibleEntry;
    BaseRenderer& renderer = *entry.renderer;
    const bool multiPass = (PassWord(item) & kForwardItemMultiPass) != 0;
    // A pass of a record of several passes without a static batch, before an item whose record has none either,
    // would be flushed by that item before anything else: it is drawn now, not collected.
    if (multiPass && record.staticBatchKey == 0 &&
        (k + 1 == itemCount || recordData[ForwardItemRecord(itemData[k + 1])].staticBatchKey == 0)) {
        d.batcher.DrawNow(renderer, entry, record.subsetIndex, *d.applied);
        return k;
    }
    d.batcher.Add(renderer, entry, record.subsetIndex, *d.applied);
    if (!d.pass.blocks.IsShared() || multiPass || d.pass.leftovers || d.batchingDisabled || !d.lightmapST.defaultsSet ||
        d.previous.propertiesHash != 0 || k + 1 == itemCount || !d.batcher.IsCollecting(*d.applied))
        return k;
    // The items after it that repeat its pass on the same state (sprites and particles of one material) would each
    // find the state kept, nothing to flush, the lightmap defaults written and the one shared lights block: they
    // only join the batch, so they are asked only what can differ between them, and written in place. The first
    // that differs goes through the whole step.
    BatchEntry* write = d.batcher.BeginRun(itemCount - k - 1);
    if (write == nullptr)
        return k;
    const PassDrawState& previous = d.previous;
    const RunState run{PassWord(item),           d.queues.Queue(), previous.material,         previous.shader,
                       previous.lightmapIndices, previous.lodFade, previous.subShaderAndFlags};
    const size_t end = CollectRun(itemData, k + 1, itemCount, recordData, run, d.batcher, write);
    d.batcher.EndRun(write);
    return end - 1;
}

// Step 4: the items drawn in order. Each item is first offered to the kept additive draw; otherwise what the kept
// draw left set up is put back before its own state, per-object values and draws, in that order (the state's
// flush sends the batch before the values change).
void DrawForwardItems(ForwardPass& p, GfxDevice& device, Tessary::GlobalProperties& globals)
{
    ForwardDraw d(p, device, globals);
    // In locals: the batch entries' stores could otherwise be taken to move the arrays.
    const ForwardPassItem* const itemData = p.items.data();
    const size_t itemCount = p.items.size();
    RenderObjectRecord* const recordData = p.records.data();
    for (size_t k = 0; k < itemCount; ++k) {
        const ForwardPassItem item = itemData[k];
        const RenderObjectRecord& record = recordData[ForwardItemRecord(item)];
        PrefetchForwardItemsAhead(itemData, k, itemCount, recordData, p.blocks);
        if (DrawOnKeptAddLight(d, item, record))
            continue;
        d.kept.Release(device, d.scissor, p.lighting);
        const ForwardLightsBlock& block = p.blocks.Get(ForwardItemRecord(item));
        ApplyForwardItemState(d, item, record, block);
        BaseRenderer& renderer = *record.visibleEntry->renderer;
        const bool addPass = ForwardItemPassType(item) == Tessary::kLightModeForwardAdd;
        SetupLightmapScaleOffset(d.lightmapST, renderer, record.staticBatchKey != 0);
        d.reflection.Setup(renderer, record.visibleEntry->transformInfo.worldAABB);
        d.sh.Send(d.batcher, ForwardItemPassType(item) == Tessary::kLightModeForwardBase ? block.sh : kForwardNoSH);
        if (addPass)
            DrawForwardAddLights(d, item, record, block);
        else if (d.applied != nullptr)
            k = DrawOrCollectForwardItem(d, itemData, k, itemCount, recordData);
    }
    // Step 5: what the drawing changed put back, before the closing command buffers.
    d.kept.Release(device, d.scissor, p.lighting);
    d.batcher.Flush();
    d.scissor.Restore(device);
    d.queues.CallRest();
}

}  // namespace

void RenderForward(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records, bool opaque, bool leftovers,
                   bool firstGeometry)
{
    // The steps in their order: the shadow maps need the items' lights blocks and are drawn before the list's
    // pass sets up the camera's target; the draw steps read the device state the list's pass left.
    ForwardPass p(loop, records, opaque, leftovers);
    BuildForwardPassItems(p);
    RenderForwardShadowMaps(p);
    GfxDevice& device = GetGfxDevice();
    Tessary::GlobalProperties* globals = BeginListPass(loop, opaque, firstGeometry);
    if (globals == nullptr)
        return;
    SetupForwardDrawing(p, device);
    DrawForwardItems(p, device, *globals);
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.GetWorldToCamera());
    p.camera.ExecuteCommandBuffers(opaque ? kCameraEventAfterForwardOpaque : kCameraEventAfterForwardAlpha);
}
