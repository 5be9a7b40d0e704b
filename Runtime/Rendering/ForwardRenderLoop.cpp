#include "Runtime/Rendering/ForwardRenderLoop.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/DrawBatcher.h"
#include "Runtime/Rendering/Renderers/PerObjectShaderProperties.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tessary/ParsedShader.h"
#include "Runtime/Shaders/Tessary/Pass.h"
#include "Runtime/Shaders/Tessary/SubShader.h"

#include <algorithm>

namespace {

// Subshader slots of the parsed form: vertex-lit, lightmapped vertex-lit, forward.
constexpr int kVertexLitSlot = 0;
constexpr int kVertexLitLightmappedSlot = 1;
constexpr int kForwardSlot = 2;

uint32_t PassWord(ForwardPassItem item) { return uint32_t(item >> 32); }

// First key that differs decides; both orders end in the record index, so they are total.
struct OpaqueOrder {
    const RenderObjectRecord* records;
    bool operator()(ForwardPassItem a, ForwardPassItem b) const
    {
        const RenderObjectRecord& ra = records[ForwardItemRecord(a)];
        const RenderObjectRecord& rb = records[ForwardItemRecord(b)];
        if (ra.rendererSortKey != rb.rendererSortKey)
            return ra.rendererSortKey < rb.rendererSortKey;
        if (ra.queue != rb.queue)
            return ra.queue < rb.queue;
        const bool fa = (PassWord(a) & kForwardItemFirstPass) != 0, fb = (PassWord(b) & kForwardItemFirstPass) != 0;
        if (fa != fb)
            return fa;
        const uint32_t da = FloatBits(ra.sortDistance) >> 24, db = FloatBits(rb.sortDistance) >> 24;
        if (da != db)
            return da < db;
        if (ra.lightmapIndices != rb.lightmapIndices)
            return ra.lightmapIndices < rb.lightmapIndices;
        if (ra.staticBatchKey != rb.staticBatchKey)
            return ra.staticBatchKey > rb.staticBatchKey;
        if (ra.shader != rb.shader)
            return ra.shader->GetInstanceID() < rb.shader->GetInstanceID();
        if (ra.material != rb.material)
            return ra.material->GetInstanceID() < rb.material->GetInstanceID();
        if (ForwardItemPassIndex(a) != ForwardItemPassIndex(b))
            return ForwardItemPassIndex(a) < ForwardItemPassIndex(b);
        if (ra.sortDistance != rb.sortDistance)
            return ra.sortDistance > rb.sortDistance;
        if (ra.sortingGroupKey != rb.sortingGroupKey)
            return ra.sortingGroupKey > rb.sortingGroupKey;
        return ForwardItemRecord(a) < ForwardItemRecord(b);
    }
};

struct TransparentOrder {
    const RenderObjectRecord* records;
    bool operator()(ForwardPassItem a, ForwardPassItem b) const
    {
        const RenderObjectRecord& ra = records[ForwardItemRecord(a)];
        const RenderObjectRecord& rb = records[ForwardItemRecord(b)];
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
        const bool fa = (PassWord(a) & kForwardItemFirstPass) != 0, fb = (PassWord(b) & kForwardItemFirstPass) != 0;
        if (fa != fb)
            return fa;
        if (ra.lightmapIndices != rb.lightmapIndices)
            return ra.lightmapIndices < rb.lightmapIndices;
        if (ra.staticBatchKey != rb.staticBatchKey)
            return ra.staticBatchKey > rb.staticBatchKey;
        if (ra.shader != rb.shader)
            return ra.shader->GetInstanceID() < rb.shader->GetInstanceID();
        if (ra.material != rb.material)
            return ra.material->GetInstanceID() < rb.material->GetInstanceID();
        if (ForwardItemPassIndex(a) != ForwardItemPassIndex(b))
            return ForwardItemPassIndex(a) < ForwardItemPassIndex(b);
        return ForwardItemRecord(a) < ForwardItemRecord(b);
    }
};

bool SoftVegetationOn()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetQualitySettings().empty() && quality->GetCurrent().softVegetation != 0;
}

// Per record: whether its subshader is a vertex-lit fallback (kept next to the items while they are built).
struct ChosenSubShader {
    const Tessary::SubShader* subShader = nullptr;
    bool vertexLit = false;
};

ChosenSubShader ChooseSubShader(RenderObjectRecord& record, bool lightmapped)
{
    ChosenSubShader chosen;
    const Tessary::ParsedShader* parsed = record.shader->GetParsedForm();
    if (parsed == nullptr)
        return chosen;
    int index = record.subShaderIndexAndFlags & kNoSubShaderChosen;
    if (index == kNoSubShaderChosen) {
        index = parsed->renderPathSubShaders[kForwardSlot];
        if (index < 0) {
            index = parsed->renderPathSubShaders[lightmapped ? kVertexLitLightmappedSlot : kVertexLitSlot];
            chosen.vertexLit = index >= 0;
        }
        if (index < 0)
            return chosen;
        record.subShaderIndexAndFlags = uint16_t((record.subShaderIndexAndFlags & kRecordOddNegativeScale) |
                                                 (uint16_t(index) & kNoSubShaderChosen));
    }
    if (size_t(index) >= parsed->subShaders.size())
        return chosen;
    chosen.subShader = parsed->subShaders[size_t(index)].get();
    return chosen;
}

// What two consecutive passes must share to keep the applied pass.
struct DrawState {
    const Vexil::Material* material = nullptr;
    const Shader* shader = nullptr;
    uint32_t propertiesHash = 0;
    uint16_t subShaderAndFlags = 0;
    float lodFade = 0.0f;
    uint32_t lightmapIndices = 0;
    uint32_t passType = 0;
    uint32_t passIndex = 0;
    bool operator==(const DrawState&) const = default;
};

}  // namespace

bool IsForwardPassEnabled(bool softVegetation, bool requiresSoftVegetation, int passType, bool lightmapped,
                          bool rgbmLightmaps, bool vertexLitSubShader, bool hasPixelLights)
{
    if (requiresSoftVegetation && !softVegetation)
        return false;
    if (vertexLitSubShader) {
        switch (passType) {
        case Tessary::kLightModeAlways:
            return true;
        case Tessary::kLightModeVertex:
            return !lightmapped;
        case Tessary::kLightModeVertexLM:
            return lightmapped && !rgbmLightmaps;
        case Tessary::kLightModeVertexLMRGBM:
            return lightmapped && rgbmLightmaps;
        default:
            return false;
        }
    }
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

void BuildForwardItems(dynamic_array<RenderObjectRecord>& records, bool opaque, dynamic_array<ForwardPassItem>& items)
{
    items.resize_uninitialized(0);
    const bool softVegetation = SoftVegetationOn();
    // Without lights the blocks never hold an additional per-pixel light, and no lightmaps are RGBM-encoded.
    const bool hasPixelLights = false;
    const bool rgbmLightmaps = false;
    // Consecutive records of one shader, subshader choice and lightmap state emit the same pass words.
    const Shader* lastShader = nullptr;
    uint16_t lastChoice = 0;
    bool lastLightmapped = false;
    uint16_t lastChosen = 0;
    dynamic_array<uint32_t> lastWords;
    for (size_t r = 0; r < records.size(); ++r) {
        RenderObjectRecord& record = records[r];
        const bool lightmapped = (record.lightmapIndices & 0xFFFF) < 0xFFFE;
        const uint16_t choice = record.subShaderIndexAndFlags & kNoSubShaderChosen;
        if (lastShader != nullptr && record.shader == lastShader && choice == lastChoice &&
            lightmapped == lastLightmapped) {
            record.subShaderIndexAndFlags =
                uint16_t((record.subShaderIndexAndFlags & kRecordOddNegativeScale) | lastChosen);
            for (uint32_t word : lastWords)
                items.push_back((ForwardPassItem(word) << 32) | ForwardPassItem(r));
            continue;
        }
        lastShader = nullptr;
        lastWords.resize_uninitialized(0);
        const ChosenSubShader chosen = ChooseSubShader(record, lightmapped);
        if (chosen.subShader == nullptr)
            continue;
        lastShader = record.shader;
        lastChoice = choice;
        lastLightmapped = lightmapped;
        lastChosen = record.subShaderIndexAndFlags & kNoSubShaderChosen;
        const std::vector<Tessary::Pass*>& passes = chosen.subShader->passes;
        const int passCount = std::min<int>(chosen.subShader->passCount, int(passes.size()));
        auto enabled = [&](int j) {
            const Tessary::Pass& pass = *passes[size_t(j)];
            return IsForwardPassEnabled(softVegetation, pass.softVegetation, pass.lightMode, lightmapped, rgbmLightmaps,
                                        chosen.vertexLit, hasPixelLights);
        };
        int emitted = 0;
        for (int j = 0; j < passCount && emitted < 2; ++j)
            emitted += enabled(j) ? 1 : 0;
        bool first = true;
        for (int j = 0; j < passCount; ++j) {
            if (!enabled(j))
                continue;
            uint32_t word = uint32_t(j) | (uint32_t(passes[size_t(j)]->lightMode) << 8);
            if (first)
                word |= kForwardItemFirstPass;
            if (emitted >= 2)
                word |= kForwardItemMultiPass;
            first = false;
            lastWords.push_back(word);
            items.push_back((ForwardPassItem(word) << 32) | ForwardPassItem(r));
        }
    }
    if (opaque)
        std::sort(items.begin(), items.end(), OpaqueOrder{records.data()});
    else
        std::sort(items.begin(), items.end(), TransparentOrder{records.data()});
}

void RenderForward(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records, bool opaque, bool leftovers,
                   bool firstGeometry)
{
    Camera& camera = loop.GetCamera();
    dynamic_array<ForwardPassItem>& items = loop.GetItemScratch();
    BuildForwardItems(records, opaque, items);

    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.GetWorldToCamera());
    if (firstGeometry) {
        camera.SetupRender(kSetupRenderTarget);
        camera.Clear(false);
    }
    camera.ExecuteCommandBuffers(opaque ? 10 : 16);
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (globals == nullptr) {
        camera.ExecuteCommandBuffers(opaque ? 11 : 17);
        return;
    }

    DrawBatcher batcher;
    LightmapSTState lightmapST;
    lightmapST.Init(batcher, nullptr);
    Matrix4x4f identity;
    identity.SetIdentity();
    DrawState previous;
    bool havePrevious = false;
    const ShaderChannelAssignment* applied = nullptr;
    for (ForwardPassItem item : items) {
        RenderObjectRecord& record = records[ForwardItemRecord(item)];
        const VisibleRendererEntry& entry = *record.visibleEntry;
        BaseRenderer& renderer = *entry.renderer;
        const uint32_t passType = ForwardItemPassType(item);
        const uint32_t passIndex = ForwardItemPassIndex(item);
        const int subShader = record.subShaderIndexAndFlags & kNoSubShaderChosen;
        DrawState state;
        state.material = record.material;
        state.shader = record.shader;
        const MaterialPropertyBlock* custom = renderer.GetCustomProperties();
        state.propertiesHash = custom != nullptr ? custom->GetHash() : 0;
        state.subShaderAndFlags = record.subShaderIndexAndFlags;
        state.lodFade = entry.lodFade;
        state.lightmapIndices = record.lightmapIndices;
        state.passType = passType;
        state.passIndex = passIndex;
        const bool multiPass = (PassWord(item) & kForwardItemMultiPass) != 0;
        if (passType != Tessary::kLightModeForwardAdd && havePrevious && state == previous) {
            if ((record.staticBatchKey == 0 && (multiPass || leftovers)) ||
                record.shader->IsBatchingDisabled(entry.lodFade != 0.0f))
                batcher.Flush();
        } else {
            batcher.Flush();
            previous = state;
            havePrevious = true;
            ApplyLODFade(device, entry.lodFade);
            device.SetWorldMatrixAndType(identity, 0);
            applied = record.material->SetPassWithShader(int(passIndex), record.shader, *globals, subShader);
        }
        SetupLightmapScaleOffset(lightmapST, renderer, record.staticBatchKey != 0);
        if (applied == nullptr)
            continue;
        if (passType == Tessary::kLightModeForwardAdd)
            batcher.DrawNow(renderer, entry, record.subsetIndex, *applied);
        else
            batcher.Add(renderer, entry, record.subsetIndex, *applied);
    }
    batcher.Flush();
    device.SetViewMatrix(loop.GetWorldToCamera());
    camera.ExecuteCommandBuffers(opaque ? 11 : 17);
}
