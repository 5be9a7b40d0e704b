/*
 * Draws opaque records in three stages that share render targets: normals into a temporary, lights
 * into a light buffer, then the same records again into the camera target. DoPrePassRenderLoop
 * fixes the order, because each stage reads what the one before it left in a built-in texture
 * slot, the depth surface or the stencil. DrawPathGeometry is the common walk of the geometry: it
 * depends on the sorted record order and compares state keys to decide where a batch ends.
 * Temporaries come from a pool that may give none, and most stages then go on with a substitute or
 * skip their work.
 */
#include "Runtime/Rendering/PrePassRenderLoop.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/DeferredLightingHooks.h"
#include "Runtime/Rendering/DrawBatcher.h"
#include "Runtime/Rendering/GraphicsSettings.h"
#include "Runtime/Rendering/Internal/DeferredPathSteps.h"
#include "Runtime/Rendering/Internal/PathLights.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Renderers/PerObjectShaderProperties.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/ShaderState.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Rendering/LightmapSetup.h"
#include "Runtime/Rendering/ReflectionProbeSetup.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SInt32 kDepthTextureModeDepth = 1;
const float kClearWhite[4] = {1, 1, 1, 1};

DeferredLightingHooks s_LightingHooks;
// Declared after the table it takes, since statics of one source file are constructed in order of
// declaration.
const SeamTableRegistration kPrePassSeamTables(s_LightingHooks);

// Keys 1 to 7 of both orders; 0 when equal in all of them.
int CompareCommonKeys(const RenderObjectRecord& a, const RenderObjectRecord& b)
{
    // Each key decides only when the ones above it tie, so moving a key changes the draw order as
    // well as how many neighbours can batch.
    if (a.rendererSortKey != b.rendererSortKey)
        return a.rendererSortKey < b.rendererSortKey ? -1 : 1;
    if (a.queue != b.queue)
        return a.queue < b.queue ? -1 : 1;
    // The shift keeps the sign and the upper seven exponent bits, so a bucket spans a factor of
    // four: 2.0 up to just under 8.0 gives 0x40, and 0.5 up to just under 2.0 gives 0x3F. Records
    // of similar distance thus tie here and can be grouped by lightmap, batch and material. The
    // compare is unsigned, so negative distances come after positive ones, ordered by growing
    // magnitude.
    const uint32_t bucketA = FloatBits(a.sortDistance) >> 24, bucketB = FloatBits(b.sortDistance) >> 24;
    if (bucketA != bucketB)
        return bucketA < bucketB ? -1 : 1;
    if (a.lightmapIndices != b.lightmapIndices)
        return a.lightmapIndices < b.lightmapIndices ? -1 : 1;
    if (a.staticBatchKey != b.staticBatchKey)
        return a.staticBatchKey > b.staticBatchKey ? -1 : 1;
    // The pointer test comes first, so records sharing a material skip the ID lookup. When the
    // pointers differ both are dereferenced, so neither may be null then. Sorting by instance ID
    // keeps the order independent of memory addresses.
    if (a.material != b.material) {
        const SInt32 idA = a.material->GetInstanceID(), idB = b.material->GetInstanceID();
        if (idA != idB)
            return idA < idB ? -1 : 1;
    }
    // The exact distance is compared last, after the grouping keys, so it orders records within
    // one material without splitting the runs that batch.
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance ? -1 : 1;
    return 0;
}

// Sorts a fade into negative, none (0) or positive; PrePassStateKeyDiffers compares each class by
// its own rule.
int FadeClass(float fade) { return fade < 0.0f ? -1 : (fade > 0.0f ? 1 : 0); }

float QualityShadowDistance()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    // Without quality settings the distance is 0, and WithinShadowDistance then accepts only
    // records whose depth, or depth less the half depth of their box, is at most 0.
    return settings != nullptr ? settings->GetShadowDistance() : 0.0f;
}

// Beyond the shadow distance only when both the centre's and the nearest point's view depths are.
bool WithinShadowDistance(const RenderObjectRecord& record, const Matrix4x4f& worldToCamera, float shadowDistance)
{
    if (record.viewDepth <= shadowDistance)
        return true;
    // Projects the half extents of the world box onto the camera's depth axis; the absolute values
    // pick the corner nearest the camera whatever the axis signs. With a third row of (0.6, 0,
    // 0.8) and extents (1, 2, 3) the half depth is 0.6 + 2.4 = 3, so a centre at depth 52 reaches
    // 49 and still counts as within a distance of 50.
    const Vector3f& extent = record.visibleEntry->transformInfo.worldAABB.m_Extent;
    const float halfDepth = std::fabs(worldToCamera.Get(2, 0)) * extent.x +
                            std::fabs(worldToCamera.Get(2, 1)) * extent.y +
                            std::fabs(worldToCamera.Get(2, 2)) * extent.z;
    return record.viewDepth - halfDepth <= shadowDistance;
}

}  // namespace

bool ComparePrePassRecords(const RenderObjectRecord& a, const RenderObjectRecord& b)
{
    const int common = CompareCommonKeys(a, b);
    if (common != 0)
        return common < 0;
    // Equal records must give false both ways round, as a sort comparison needs; a strict compare
    // ensures that.
    return a.sortingGroupKey > b.sortingGroupKey;
}

bool CompareDeferredRecords(const RenderObjectRecord& a, const RenderObjectRecord& b)
{
    // Leaves sortingGroupKey out, so records that differ in nothing else are equivalent here
    // although ComparePrePassRecords orders them.
    return CompareCommonKeys(a, b) < 0;
}

PrePassStateKey MakePrePassStateKey(const RenderObjectRecord& record, int32_t subShader)
{
    PrePassStateKey key;
    key.material = record.material;
    key.shader = record.shader;
    const MaterialPropertyBlock* custom = record.visibleEntry->renderer->GetCustomProperties();
    // A renderer without a property block hashes to 0. Blocks are compared by hash alone, so two
    // renderers with equal blocks can share a state even when the block objects are distinct.
    key.propertiesHash = custom != nullptr ? custom->GetHash() : 0;
    key.subShader = subShader;
    key.oddNegativeScale = (record.subShaderIndexAndFlags & kRecordOddNegativeScale) != 0;
    key.lodFade = record.visibleEntry->lodFade;
    key.lightmapIndices = record.lightmapIndices;
    return key;
}

// True means the second record cannot join the batch of the first. A new piece of state that
// affects drawing has to be added to the key, to MakePrePassStateKey and to this test, or records
// that need different state will be merged.
bool PrePassStateKeyDiffers(const PrePassStateKey& a, const PrePassStateKey& b)
{
    if (a.material != b.material || a.shader != b.shader || a.subShader != b.subShader ||
        a.propertiesHash != b.propertiesHash || a.oddNegativeScale != b.oddNegativeScale ||
        a.lightmapIndices != b.lightmapIndices)
        return true;
    // The sign is compared before the amount, so a record that fades never joins one that does
    // not, even when both would round to the same step.
    const int fadeClass = FadeClass(a.lodFade);
    if (fadeClass != FadeClass(b.lodFade))
        return true;
    // Negative fades must match almost exactly, while the others need only fall in the same
    // sixteenth: 0.50 and 0.55 both give step 8 and batch, but 0.57 gives 9 and does not. Two
    // unfaded records both give step 0.
    if (fadeClass < 0)
        return std::fabs(a.lodFade - b.lodFade) > 0.000001f;
    return std::floor(16.0f * a.lodFade) != std::floor(16.0f * b.lodFade);
}

int32_t PathSubShaderIndex(const RenderObjectRecord& record, int32_t pathSlot)
{
    // kNoSubShaderChosen serves as mask and as marker: the masked bits hold the index, and when
    // all of them are set the record has made no choice. The flag bits outside the mask are
    // dropped here.
    const int32_t own = record.subShaderIndexAndFlags & kNoSubShaderChosen;
    if (own != kNoSubShaderChosen)
        return own;
    const Tessary::ParsedShader* parsed = record.shader != nullptr ? record.shader->GetParsedForm() : nullptr;
    // A missing shader or parsed form gives -1, which DrawPathGeometry handles like a shader
    // without a sub-shader for this path: the record goes to the leftovers.
    return parsed != nullptr ? parsed->renderPathSubShaders[pathSlot] : -1;
}

void DrawPathGeometry(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records, int32_t pathSlot,
                      int32_t lightMode, dynamic_array<RenderObjectRecord>* leftovers, bool stencil)
{
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (globals == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const DeviceStencilState* baseStencil = nullptr;
    if (stencil) {
        GfxStencilStateDesc desc;
        desc.stencilEnable = 1;
        // 239 is 255 - 16, so a write leaves the stencil bit of value 16 as it was, even if the
        // reference has it set.
        desc.writeMask = 239;
        desc.stencilPassOpFront = desc.stencilPassOpBack = kStencilOpReplace;
        baseStencil = device.CreateStencilState(desc);
    }
    const float shadowDistance = QualityShadowDistance();
    const LightLayerStencilMap layers =
        stencil ? BuildLightLayerStencilMap(CollectExcludedLightLayers()) : BuildLightLayerStencilMap(0);
    // A guess that one record in sixteen is left over, so 1600 records reserve 100 more slots; the
    // array still grows when there are more.
    if (leftovers != nullptr)
        leftovers->reserve(leftovers->size() + records.size() / 16);

    // The deferred and final passes draw the objects' lightmaps; the pre-pass base pass has none.
    const bool lightmaps = lightMode != Tessary::kLightModePrePassBase;
    if (lightmaps)
        SetLightmapDecodeValues(GetActiveColorSpace() == kLinearColorSpace);

    // The batcher is declared before the two helpers initialised with it, so it is destroyed after
    // them.
    DrawBatcher batcher;
    LightmapSTState lightmapST;
    lightmapST.Init(batcher, nullptr);
    LoopReflectionProbes reflection;
    reflection.Init(batcher);
    Matrix4x4f identity;
    identity.SetIdentity();
    // These variables remember the state now set on the device. Setup is skipped when they match
    // the next record, so anything in the loop that changes the device state must keep them in
    // step.
    PrePassStateKey previous;
    bool havePrevious = false;
    int lastPass = -1;
    int lastReference = -1;
    const ShaderChannelAssignment* applied = nullptr;
    for (RenderObjectRecord& record : records) {
        const VisibleRendererEntry& entry = *record.visibleEntry;
        BaseRenderer& renderer = *entry.renderer;
        const int32_t subShader = PathSubShaderIndex(record, pathSlot);
        if (subShader < 0) {
            if (leftovers != nullptr)
                leftovers->push_back(record);
            continue;
        }
        const PrePassStateKey key = MakePrePassStateKey(record, subShader);
        bool stateChanged = false;
        if (!havePrevious || PrePassStateKeyDiffers(key, previous)) {
            // Queued draws belong to the old state, so they have to go out before the fade or the
            // pass changes.
            batcher.Flush();
            // previous stays the key of the record that opened the batch, not of the last one
            // added. Small fade differences therefore cannot add up along a run, and the whole
            // batch draws with the fade of its first record.
            previous = key;
            havePrevious = true;
            ApplyLODFade(device, entry.lodFade);
            stateChanged = true;
        } else if (record.shader->IsBatchingDisabled(entry.lodFade != 0.0f)) {
            // The state still fits, so only the queue is emptied: this record starts a new draw
            // without the pass being set up again.
            batcher.Flush();
        }
        SetupLightmapScaleOffset(lightmapST, renderer, record.staticBatchKey != 0);
        reflection.Setup(renderer, entry.transformInfo.worldAABB);
        int reference = 0;
        if (stencil) {
            // The parts are separate bits, so adding them never carries: an object without
            // lightmaps beyond the shadow distance gets 128 + 64 + 32 = 224, plus the bit of its
            // light layer.
            reference = 128;
            const bool noStaticLightmap = StaticLightmapIndex(record.lightmapIndices) >= kLightmapIndexLimit;
            const bool noRealtimeLightmap = DynamicLightmapIndex(record.lightmapIndices) >= kLightmapIndexLimit;
            if (noStaticLightmap && noRealtimeLightmap)
                reference += 64;
            if (!WithinShadowDistance(record, loop.GetWorldToCamera(), shadowDistance))
                reference += 32;
            reference += int(GetLightLayerStencilBit(layers, renderer.GetLayer()));
        }
        const Tessary::SubShader& sub = *record.shader->GetParsedForm()->subShaders[size_t(subShader)];
        for (int pass = 0; pass < sub.passCount; ++pass) {
            if (sub.passes[size_t(pass)]->lightMode != lightMode)
                continue;
            // The reference is device state as well, so two records with equal keys still split
            // when one lies beyond the shadow distance. A sub-shader with two matching passes
            // changes pass within each record, so its records do not batch with each other.
            if (pass != lastPass || reference != lastReference) {
                batcher.Flush();
                stateChanged = true;
            }
            if (stateChanged) {
                // Clears a world matrix left by earlier drawing before the pass is set up.
                device.SetWorldMatrixAndType(identity, 0);
                if (lightmaps)
                    SetupLightmaps(record.lightmapIndices);
                // The result is kept for the records that follow with the same state. If it is
                // null they are skipped too, until the next state change tries again.
                applied = record.material->SetPassWithShader(pass, record.shader, *globals, subShader);
                // Set after the pass, so that the path's stencil state is the one in force when
                // the batch draws. Reference bits the device already holds are kept by the OR.
                if (stencil)
                    device.SetStencilState(baseStencil, reference | device.GetStencilRefBits());
                lastPass = pass;
                lastReference = reference;
                stateChanged = false;
            }
            if (applied != nullptr)
                batcher.Add(renderer, entry, record.subsetIndex, *applied);
        }
    }
    // Draws the last batch, which no later state change would send out.
    batcher.Flush();
}

const DeferredLightingHooks& GetDeferredLightingHooks() { return s_LightingHooks; }
void SetDeferredLightingHooks(const DeferredLightingHooks& hooks, const char* owner)
{
    InstallSeamTable(s_LightingHooks, hooks, owner);
}

bool WantsShadowReceiverDepth(const CameraRenderLoop& loop)
{
    if (!GetGraphicsCaps().hasDepthTexture)
        return false;
    if ((loop.GetCamera().GetDepthTextureMode() & kDepthTextureModeDepth) != 0)
        return true;
    // Without cull results there is no main light to ask about, so the answer is no.
    const CameraCullResults* results = loop.GetCullResults();
    return results != nullptr && s_LightingHooks.mainLightHasDirectionalShadows(*results);
}

void RenderShadowReceiverDepth(CameraRenderLoop& loop, RenderTexture& owner,
                               const dynamic_array<RenderObjectRecord>& records, RenderSurfaceBase* color,
                               RenderSurfaceBase* depth)
{
    if (records.empty())
        return;
    // drawn points either at the caller's records or at the filtered local copy, which lives until
    // the draw at the end.
    const dynamic_array<RenderObjectRecord>* drawn = &records;
    dynamic_array<RenderObjectRecord> receivers;
    if ((loop.GetCamera().GetDepthTextureMode() & kDepthTextureModeDepth) == 0) {
        // Only the main light's screen-space shadows need them: the receivers that can draw a depth.
        for (const RenderObjectRecord& record : records) {
            if (!record.visibleEntry->renderer->GetReceiveShadows() || record.shader == nullptr)
                continue;
            int passIndex = 0;
            // A receiver whose shader has no shadow-caster pass has nothing to write depth with,
            // so it is dropped here.
            if (record.shader->GetShadowCasterPass(ReplacementSubShaderIndex(*record.shader, nullptr, -1), passIndex) !=
                nullptr)
                receivers.push_back(record);
        }
        // Returns before the targets are bound, so with nothing to draw the active render target
        // stays as the caller left it.
        if (receivers.empty())
            return;
        drawn = &receivers;
    }
    RenderTexture::SetRenderTargets(1, &color, depth, &owner, 0, -1, 0);
    RenderDepthPassForRecords(loop.GetCamera(), *drawn, nullptr, -1, true);
}

void ClearStencilAfterLighting(Camera& camera, RenderTexture& cameraTarget)
{
    if (!camera.GetClearStencilAfterLighting())
        return;
    // Clear works on the active target, so the camera target has to be bound first.
    RenderTexture::SetActive(&cameraTarget);
    GetGfxDevice().Clear(kClearStencilMask, kClearBlack, 1.0f, 0);
}

RenderTexture* GetPathTemporary(const char* name, const RenderTexture& cameraTarget, int32_t depthFormat,
                                RenderTextureFormat format, int32_t readWrite, uint32_t options, int32_t width,
                                int32_t height)
{
    // One dimension of zero or less replaces both, so the default 0 x 0 takes the camera target's
    // size while 16 x 16 is used as given.
    if (width <= 0 || height <= 0) {
        width = cameraTarget.GetWidth();
        height = cameraTarget.GetHeight();
    }
    // The texture is a pooled one, so its name and filter are set on every request. Null means the
    // pool gave none, and callers must test for it.
    RenderTexture* texture =
        GetTemporaryRenderTexturePool().Get(width, height, depthFormat, format, options, readWrite, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(kTexFilterNearest);
    texture->Create();
    return texture;
}

void ResolveDeferredDepthTexture(CameraRenderLoop& loop, RenderTexture& cameraTarget, DeferredPathOutputs& outputs)
{
    GfxDevice& device = GetGfxDevice();
    if (device.GetRenderer() != kGfxRendererOpenGLES30)
        return;
    RenderTexture* depth =
        GetPathTemporary("Deferred Depth", cameraTarget, cameraTarget.GetDepthFormat(), kRTFormatDepth,
                         RenderTexture::kReadWriteLinear, TemporaryRenderTexturePool::kDepthOption);
    // On failure the outputs keep the depth texture they had, and separateDepth is not set.
    if (depth == nullptr)
        return;
    loop.SetBuiltinTexture(kSlotDeferredDepth, depth);
    device.ResolveDepthIntoTexture(depth->GetColorSurface(), depth->GetDepthSurface());
    outputs.depth = depth;
    outputs.separateDepth = true;
}

RenderTexture* RenderDepthNormalsTexture(CameraRenderLoop& loop)
{
    // The material is created on first use and kept in the shared set. A failed shader lookup
    // stores nothing, so the next call tries again.
    Vexil::Material* material = GetRenderPathMaterials().combineDepthNormals;
    if (material == nullptr) {
        ScriptMapper* mapper = ScriptMapper::Instance();
        Shader* shader = mapper != nullptr ? mapper->ShaderByName("Hidden/Internal-CombineDepthNormals") : nullptr;
        if (shader == nullptr)
            return nullptr;
        material = Vexil::Material::CreateWithShader(shader, Object::kHideAndDontSave);
        GetRenderPathMaterials().combineDepthNormals = material;
    }
    RenderTexture* texture = GetPathTemporary("Camera DepthNormals", *loop.GetCamera().GetCurrentTargetTexture(), 0,
                                              kRTFormatARGB32, RenderTexture::kReadWriteLinear);
    if (texture == nullptr)
        return nullptr;
    RenderTexture::SetActive(texture);
    const float clear[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    GetGfxDevice().Clear(kClearColorMask, clear, 1.0f, 0);
    // No source texture is passed, so the combine shader's inputs must already be bound when this
    // runs. Afterwards the new texture, not the camera target, is active.
    BlitWithMaterial(nullptr, texture, *material, 0, false, -1);
    loop.SetBuiltinTexture(kSlotDepthNormals, texture);
    SetGlobalRenderTexture(texture, "_CameraDepthNormalsTexture");
    return texture;
}

namespace {

// The base pass into "Deferred NormalsSpec", with the camera target's depth.
RenderTexture* RenderNormalsSpecPass(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records,
                                     dynamic_array<RenderObjectRecord>& leftovers, RenderTexture& cameraTarget)
{
    Camera& camera = loop.GetCamera();
    GetGfxDevice().SetOddNegativeScale(false);
    RenderTexture* normals =
        GetPathTemporary("Deferred NormalsSpec", cameraTarget, 0, kRTFormatARGB32, RenderTexture::kReadWriteLinear);
    if (normals == nullptr)
        return nullptr;
    RenderSurfaceBase* color = normals->GetColorSurface();
    // The normals are paired with the camera target's own depth surface, so the depth and stencil
    // written here are still there for the lighting and final passes.
    RenderTexture::SetRenderTargets(1, &color, cameraTarget.GetDepthSurface(), normals, 0, -1,
                                    BasePassLoadFlags(camera));
    loop.SetBuiltinTexture(kSlotNormalsSpec, normals);
    ClearBasePassTargets(camera);
    // This walk is where records without a pre-pass sub-shader are moved to the leftovers.
    DrawBasePassGeometry(loop, records, leftovers, 3, Tessary::kLightModePrePassBase);
    return normals;
}

// OpenGL ES 2: the pre-pass objects' depth again, into a depth texture of its own.
RenderTexture* RenderBasePassDepth(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records,
                                   const RenderTexture& cameraTarget)
{
    RenderTexture* depth = GetPathTemporary("Deferred BasePassDepth", cameraTarget, kDepthFormat24, kRTFormatDepth,
                                            RenderTexture::kReadWriteLinear);
    if (depth == nullptr)
        return nullptr;
    RenderTexture::SetActive(depth);
    loop.SetBuiltinTexture(kSlotBasePassDepth, depth);
    GfxDevice& device = GetGfxDevice();
    device.Clear(kClearAllMask, kClearBlack, 1.0f, 0);
    device.SetViewMatrix(loop.GetWorldToCamera());
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    // The texture is already cleared and in its slot, so it is returned as an empty depth rather
    // than as a failure.
    if (globals == nullptr)
        return depth;
    for (RenderObjectRecord& record : records) {
        const Tessary::ParsedShader* parsed = record.shader->GetParsedForm();
        const int32_t subShader = parsed != nullptr ? parsed->renderPathSubShaders[3] : -1;
        if (subShader < 0)
            continue;
        const VisibleRendererEntry& entry = *record.visibleEntry;
        ApplyLODFade(device, entry.lodFade);
        const Tessary::SubShader& sub = *parsed->subShaders[size_t(subShader)];
        for (int pass = 0; pass < sub.passCount; ++pass) {
            if (sub.passes[size_t(pass)]->lightMode != Tessary::kLightModePrePassBase)
                continue;
            const ShaderChannelAssignment* applied =
                record.material->SetPassWithShader(pass, record.shader, *globals, subShader);
            if (applied == nullptr)
                continue;
            // Each record is drawn at once with its own world matrix; there is no batcher here, so
            // fade, pass and matrix are set for every draw.
            device.SetWorldMatrixAndType(entry.transformInfo.worldMatrix, entry.transformInfo.transformType);
            entry.renderer->Render(record.subsetIndex, *applied);
        }
    }
    return depth;
}

// The lighting stage: every visible light into the light buffer, made with the first one. Without a lighting
// material nothing happens and no light buffer exists; when no light is drawn the light buffer is a 16 x 16
// stand-in cleared to "no light". Answers the light buffer (null without one).
RenderTexture* RenderPrePassLighting(CameraRenderLoop& loop, RenderTexture& normals, RenderTexture* depthTexture,
                                     RenderTexture& cameraTarget, bool hdr,
                                     const dynamic_array<RenderObjectRecord>& opaque,
                                     const dynamic_array<RenderObjectRecord>& leftovers)
{
    GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return nullptr;
    SetupCustomRenderPathMaterial(settings->m_LegacyDeferred.shader, GetRenderPathMaterials().prePassLighting, 2);
    // Read after the setup call, which is handed this slot and may fill or replace it.
    Vexil::Material* material = GetRenderPathMaterials().prePassLighting;
    if (material == nullptr)
        return nullptr;
    PublishPathDepthTexture(depthTexture);
    SetGlobalRenderTexture(&normals, "_CameraNormalsTexture");
    GfxDevice& device = GetGfxDevice();
    // Turns wireframe off until the function returns, so the lights are drawn filled.
    WireframeOffScope wireframe(device);
    device.SetOddNegativeScale(false);
    GfxStencilStateDesc disabled;
    const DeviceStencilState* disabledStencil = device.CreateStencilState(disabled);
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);
    Camera& camera = loop.GetCamera();
    camera.ExecuteCommandBuffers(kCameraEventBeforeLighting);
    PathLightsStage stage;
    stage.material = material;
    stage.cameraTarget = &cameraTarget;
    stage.hdr = hdr;
    // Must run before RenderPathLights, which draws from the same stage object; the leftovers are
    // included because they can receive shadows too. The culling data is null when the loop has no
    // cull results.
    GatherPathShadowReceivers(opaque, leftovers,
                              loop.GetCullResults() != nullptr ? &loop.GetCullResults()->scene.shadowCullData : nullptr,
                              stage);
    RenderPathLights(loop, stage);
    // The final pass's lightmapped objects fade their dual lightmaps; single lightmaps do not fade.
    PublishLightmapFade(camera, false);
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    device.SetStencilState(disabledStencil, 0);
    if (stage.lightBuffer != nullptr) {
        loop.SetBuiltinTexture(kSlotLightBuffer, stage.lightBuffer);
    } else if (RenderTexture* fake = GetPathTemporary("Fake Light Buffer", cameraTarget, 0, kRTFormatARGB32,
                                                      RenderTexture::kReadWriteLinear, 0, 16, 16)) {
        fake->SetFilterMode(kTexFilterBilinear);
        RenderTexture::SetActive(fake);
        // No light is black with HDR and white without it; RenderPrePassFinal picks its built-in
        // texture by the same rule, so the two must change together.
        device.Clear(kClearColorMask, hdr ? kClearBlack : kClearWhite, 1.0f, 0);
        loop.SetBuiltinTexture(kSlotLightBuffer, fake);
    }
    camera.ExecuteCommandBuffers(kCameraEventAfterLighting);
    return stage.lightBuffer;
}

// The objects again over the light buffer (without one the built-in texture of no light), into the camera target.
void RenderPrePassFinal(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records, RenderTexture& cameraTarget,
                        RenderTexture* lightBuffer, bool hdr, bool linear)
{
    Texture* light = lightBuffer;
    if (light == nullptr)
        light = hdr ? static_cast<Texture*>(GetBlackTexture()) : static_cast<Texture*>(GetWhiteTexture());
    // The third argument is true only without HDR, in linear colour space and with a camera target
    // that has sRGB read and write on; if one of these fails it is false.
    BeginCombinePass(loop, cameraTarget, !hdr && linear && cameraTarget.GetSRGBReadWrite(), light);
    GetGfxDevice().SetViewMatrix(loop.GetWorldToCamera());
    // The base pass has already collected the leftovers, so none are asked for, as they would be
    // listed twice. The stencil marks served the lighting stage and are not written again.
    DrawPathGeometry(loop, records, 3, Tessary::kLightModePrePassFinal, nullptr, false);
    EndCombinePass(loop);
}

}  // namespace

void DoPrePassRenderLoop(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& opaque,
                         dynamic_array<RenderObjectRecord>& leftovers, bool linear, DeferredPathOutputs& outputs)
{
    // Reset first, so that a run that ends early hands back null textures and not those of an
    // earlier run.
    outputs = DeferredPathOutputs();
    PublishPathAmbient(linear);
    RenderTexture* cameraTarget = BeginDeferredPathRun(loop, opaque, leftovers, &ComparePrePassRecords);
    if (cameraTarget == nullptr)
        return;
    Camera& camera = loop.GetCamera();
    PublishLightmapFade(camera, true);
    GfxDevice& device = GetGfxDevice();
    const bool hdr = camera.IsHDRInUse();
    RenderTexture* normals = RenderNormalsSpecPass(loop, opaque, leftovers, *cameraTarget);
    // Unless a separate depth texture replaces it below, the normals texture stands for the scene
    // depth, since it was drawn with the camera target's depth surface.
    outputs.depth = normals;
    const bool es2 = device.GetRenderer() == kGfxRendererOpenGLES20;
    if (es2) {
        if (RenderTexture* depth = RenderBasePassDepth(loop, opaque, *cameraTarget)) {
            outputs.depth = depth;
            outputs.separateDepth = true;
        }
    }
    // The leftovers' depth goes where the depth texture comes from: the separate depth texture on OpenGL ES 2,
    // else the camera target's depth (with the normals as the colour surface), which the resolve then copies.
    RenderPathDepthTextures(loop, leftovers, *cameraTarget, outputs, es2);
    RenderTexture* lightBuffer = nullptr;
    // Without a normals texture the lighting is skipped and lightBuffer stays null, so the objects
    // are still drawn, but with the built-in texture of no light.
    if (normals != nullptr)
        lightBuffer = RenderPrePassLighting(loop, *normals, outputs.depth, *cameraTarget, hdr, opaque, leftovers);
    Tessary::SetPassStencilEnabled(true);
    // The camera target itself is bound for the clear: without a light the lighting stage leaves its 16 x 16
    // stand-in light buffer active, which has no stencil, and the camera's marks would stay.
    ClearStencilAfterLighting(camera, *cameraTarget);
    RenderPrePassFinal(loop, opaque, *cameraTarget, lightBuffer, hdr, linear);
    // Drawing the depth-normals texture leaves that texture active, so the camera target is bound
    // again before the run ends.
    if (RenderPathDepthNormals(loop, outputs))
        RenderTexture::SetActive(cameraTarget);
    EndDeferredPathRun(loop);
}
