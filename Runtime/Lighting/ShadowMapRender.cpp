/*
 * Renders one light's shadow map into a pooled texture and hands back the matrices and cascade
 * data its receivers read. RenderShadowMap clears the outputs, then runs fixed steps that share
 * one ShadowMapPass: choose size and format, take the texture, gather the casters, draw them by
 * light type. The gather step flattens the casters and their material passes into two parallel
 * arrays, and the light type's step sets target, view, bias and caster masks before
 * RenderShadowCasters sorts and batches the draws. The device's matrices, bias and target are
 * shared state, so the order of these calls matters. A failure gives the texture back to the pool
 * and answers null.
 */
#include "Runtime/Lighting/ShadowMapRender.h"

#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightBuiltins.h"
#include "Runtime/Lighting/ShadowLightViews.h"
#include "Runtime/Lighting/ShadowMaps.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/ActiveLights.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Renderers/LODGroupManager.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/DrawBatcher.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The product a * b for column vectors: callers pass the projection first and the view second, so
// that a world point goes through the view before the projection.
Matrix4x4f ShadowMapProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(a.m_Data, b.m_Data, out.m_Data);
    return out;
}

// A renderer casting from both sides of its faces.
constexpr uint8_t kShadowCastingTwoSidedMode = 2;

// A built-in vector for the shaders by its index (LightBuiltins: looked up once; -1, skipped, where the name is
// not a built-in).
void SetShadowMapVector(GfxDevice& device, BuiltinShaderVector index, const Vector4f& value)
{
    device.GetBuiltinParamValues().SetVectorParam(index, value);
}

// Reads back the value last set, which lets RenderShadowCasters change the shadow bias for some
// draws and then restore what its caller had chosen.
Vector4f GetShadowMapVector(GfxDevice& device, BuiltinShaderVector index)
{
    return device.GetBuiltinParamValues().GetVectorParam(index);
}

// The casters' projection's near and far, (0, near, far, 0), a value of the global sheet (it is no built-in).
void SetShadowProjectionParams(Tessary::GlobalProperties& globals, float nearClip, float farClip)
{
    // The name is looked up on the first call only and reused for later maps.
    static const FastPropertyName name = FastPropertyName::FromString("_ShadowProjectionParams");
    globals.sheet.SetVector(name, Vector4f(0.0f, nearClip, farClip, 0.0f));
}

// Two LOD fades draw alike: the same sign; positive ones equal in sixteenths, negative ones within 1e-6.
bool SameShadowCasterLODFade(float a, float b)
{
    // The signs are compared first because truncation rounds toward zero: -0.03 and 0.03 would
    // both land in step 0.
    if ((a < 0.0f) != (b < 0.0f))
        return false;
    // For example 0.50 and 0.55 give 8.0 and 8.8, both step 8, and may share a batch; 0.60 gives
    // 9.6, step 9, and starts a new one.
    if (a >= 0.0f)
        return int(a * 16.0f) == int(b * 16.0f);
    return std::fabs(a - b) <= 1e-6f;
}

// One draw to sort: a caster paired with one of its passes. Both are kept as indices into the
// caller's arrays, so sorting moves only small records, and those arrays must not change while the
// records are in use.
struct ShadowCasterSortRecord {
    int64_t key;
    uint32_t caster;
    uint32_t pass;
};

// The caster's record with its shadow passes (none: the caster is left out).
void AddShadowCaster(const ShadowRenderContext& context, BaseRenderer& renderer, float lodFade,
                     dynamic_array<ShadowCasterRecord>& casters, dynamic_array<ShadowCasterPassRecord>& passes)
{
    // The caster's passes are appended in one unbroken run, so a begin and an end index describe
    // them. With 5 passes already stored and 2 added here, the caster gets the range 5 to 7, end
    // excluded.
    const uint32_t first = uint32_t(passes.size());
    for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot) {
        Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(renderer.GetMaterial(slot).GetInstanceID());
        if (material == nullptr)
            continue;
        Shader* materialShader = material->GetShaderOrError();
        if (materialShader == nullptr)
            continue;
        // With a replacement shader the material's own shader only decides which sub-shader
        // matches by the tag; a negative index means no match, and this slot casts nothing.
        const int subShader =
            ReplacementSubShaderIndex(*materialShader, context.replacementShader, context.replacementTag);
        if (subShader < 0)
            continue;
        Shader* shader = context.replacementShader != nullptr ? context.replacementShader : materialShader;
        int passIndex = 0;
        // Only the pass's existence matters here, so its index is dropped; RenderShadowCasters
        // applies the pass later through the material.
        if (shader->GetShadowCasterPass(subShader, passIndex) == nullptr)
            continue;
        passes.push_back(ShadowCasterPassRecord{renderer.GetSubsetIndex(slot), subShader, shader, material});
    }
    // Without a usable pass nothing was appended, so leaving here keeps both arrays as they were.
    // GatherShadowCasters sees the unchanged caster count and leaves the renderer out of the
    // caster box.
    if (passes.size() == first)
        return;
    ShadowCasterRecord record;
    // This must come before the transform info is copied: the copied world bounds later drive the
    // cascade and cube face masks and the depth sort, and a stale copy would misplace the caster
    // in all of them.
    renderer.GetWorldAABB();  // refreshes a dirty transform
    record.entry.transformInfo = renderer.GetTransformInfo();
    record.entry.renderer = &renderer;
    record.entry.lodFade = lodFade;
    record.entry.hasAdditionalLights = 0;
    // The cascade mask is not set here. The directional and point light steps overwrite it before
    // drawing, while the spot light step draws with the record's initial value.
    record.passBegin = first;
    record.passEnd = uint32_t(passes.size());
    casters.push_back(record);
}

void ClearShadowMapTarget(GfxDevice& device)
{
    const float white[4] = {1, 1, 1, 1};
    device.Clear(7, white, 1.0f, 0);  // colour, depth and stencil
}

// Sets both halves of the light's camera together. For a directional light this must precede the
// bias, which is computed from the device's form of the projection.
void SetShadowCasterView(GfxDevice& device, const Matrix4x4f& view, const Matrix4x4f& projection)
{
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
}

// Bit 0 for the casters whose bounds reach inside all the planes, else none.
void MaskShadowCastersByPlanes(dynamic_array<ShadowCasterRecord>& casters, const Plane planes[6])
{
    for (ShadowCasterRecord& caster : casters)
        caster.cascadeMask = IntersectAABBFrustum(caster.entry.transformInfo.worldAABB, planes) ? 1u : 0u;
}

}  // namespace

// Draws the casters whose mask has the cascade's bit, in sort key order, joining neighbours that
// need the same state into one batch. The caller must already have set the target, viewport, view,
// projection and shadow bias. The answer is the number of caster and pass pairs queued, which can
// exceed the number of casters.
size_t RenderShadowCasters(int cascade, const dynamic_array<ShadowCasterRecord>& casters,
                           const dynamic_array<ShadowCasterPassRecord>& passes, const Matrix4x4f& lightViewProjection,
                           GfxDevice& device, Tessary::GlobalProperties& globals)
{
    // These are the light's matrices as the caller set them, since drawing may replace the view
    // and world. The projection is not saved, and bringing back the camera's own matrices is left
    // to the callers further up.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    dynamic_array<ShadowCasterSortRecord> records;
    records.reserve(passes.size());
    for (uint32_t i = 0; i < casters.size(); ++i) {
        const ShadowCasterRecord& caster = casters[i];
        if ((caster.cascadeMask & (1u << cascade)) == 0)
            continue;
        const Vector3f c = caster.entry.transformInfo.worldAABB.m_Center;
        // Rows 2 and 3 of the matrix applied to the centre of the bounds give its clip-space z and
        // w, enough to order the casters by depth without a full transform.
        const float z = lightViewProjection.Get(2, 0) * c.x + lightViewProjection.Get(2, 1) * c.y +
                        lightViewProjection.Get(2, 2) * c.z + lightViewProjection.Get(2, 3);
        const float w = lightViewProjection.Get(3, 0) * c.x + lightViewProjection.Get(3, 1) * c.y +
                        lightViewProjection.Get(3, 2) * c.z + lightViewProjection.Get(3, 3);
        const uint32_t depth = QuantizeShadowCasterDepth(z, w);
        const bool twoSided = caster.entry.renderer->GetCastShadows() == kShadowCastingTwoSidedMode;
        // Only the low 16 bits go into the key, so a negative index such as -1 becomes 65535
        // rather than spilling its sign into other bits.
        const uint32_t rendererValue = uint32_t(caster.entry.renderer->GetStaticBatchIndex()) & 0xFFFFu;
        for (uint32_t p = caster.passBegin; p < caster.passEnd; ++p) {
            const uint32_t materialID = uint32_t(passes[p].material->GetInstanceID());
            records.push_back(
                ShadowCasterSortRecord{ShadowCasterSortKey(materialID, twoSided, rendererValue, depth), i, p});
        }
    }
    // A stable sort keeps casters with equal keys in the order they were gathered, so their draw
    // order does not vary between renders of the same lists.
    std::stable_sort(records.begin(), records.end(),
                     [](const ShadowCasterSortRecord& a, const ShadowCasterSortRecord& b) { return a.key < b.key; });
    if (!records.empty()) {
        // The device's depth bias applies to the whole loop and is set back to zero at the end, so
        // that later draws are not pushed in depth.
        device.SetDepthBias(1.0f, 1.0f);
        // The caller's bias is kept because some renderer types below draw with its z component
        // zeroed and it must be put back after them.
        const Vector4f bias = GetShadowMapVector(device, LightBuiltins().shadowBias);
        DrawBatcher batcher;
        const ShaderChannelAssignment* applied = nullptr;
        // The record that opened the current run, not the one just before. Fades are therefore
        // compared with the fade that was really applied, and small differences cannot add up
        // along a run.
        const ShadowCasterSortRecord* previous = nullptr;
        uint32_t previousHash = 0;
        int32_t cullMode = kCullUnknown;
        bool biasZeroed = false;
        for (const ShadowCasterSortRecord& record : records) {
            const ShadowCasterRecord& caster = casters[record.caster];
            const ShadowCasterPassRecord& pass = passes[record.pass];
            BaseRenderer& renderer = *caster.entry.renderer;
            const MaterialPropertyBlock* custom = renderer.GetCustomProperties();
            const uint32_t hash = custom != nullptr ? custom->GetHash() : 0;
            const float lodFade = caster.entry.lodFade;
            // A record joins the run when the upper 32 bits of the keys match, the property block
            // hashes are equal, the fades draw alike and the shader allows batching. The lower
            // half of the key affects only the order, so casters that differ there can still share
            // a batch.
            const bool joins = previous != nullptr && (previous->key >> 32) == (record.key >> 32) &&
                               hash == previousHash &&
                               SameShadowCasterLODFade(casters[previous->caster].entry.lodFade, lodFade) &&
                               !pass.shader->IsBatchingDisabled(lodFade != 0.0f);
            if (!joins) {
                // The batcher still holds draws meant for the old state, so they must be issued
                // before the bias, fade, cull mode or pass changes below.
                batcher.Flush();
                // The previous run zeroed the normal bias; restoring it first means the new run
                // starts from the caller's value whatever its renderer type.
                if (biasZeroed) {
                    SetShadowMapVector(device, LightBuiltins().shadowBias, bias);
                    biasZeroed = false;
                }
                ApplyLODFade(device, lodFade);
                const int32_t wantCull =
                    renderer.GetCastShadows() == kShadowCastingTwoSidedMode ? kCullOff : kCullUnknown;
                // The cull mode is tracked across runs so that the device is told only when it
                // changes, for example on going from one-sided to two-sided casters.
                if (wantCull != cullMode) {
                    device.SetForceCullMode(GfxCullMode(wantCull));
                    cullMode = wantCull;
                }
                const RendererType type = renderer.GetRendererType();
                // Renderers of these types draw without the normal bias, the z component, while
                // the depth part of the bias stays. The zeroed value is applied before the pass is
                // set.
                if (type >= 5 && type <= 8) {
                    SetShadowMapVector(device, LightBuiltins().shadowBias, Vector4f(bias.x, bias.y, 0, bias.w));
                    biasZeroed = true;
                }
                applied = pass.material->SetShadowCasterPass(pass.shader, globals, pass.subShaderIndex);
                previous = &record;
                previousHash = hash;
            }
            // A pass that gave no channel assignment skips its whole run, since joining records
            // reuse the same result and do not try the pass again.
            if (applied != nullptr)
                batcher.Add(renderer, caster.entry, pass.subMeshIndex, *applied);
        }
        // The last run has no following state change to flush it, so it is flushed here, before
        // the bias is restored and the matrices are put back.
        batcher.Flush();
        if (biasZeroed)
            SetShadowMapVector(device, LightBuiltins().shadowBias, bias);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    device.SetDepthBias(0.0f, 0.0f);
    device.SetForceCullMode(kCullUnknown);
    return records.size();
}

namespace {

// What the steps of one light's map share: the light and the frame's settings, read once; the map's size and
// texture; and the casters gathered for it.
struct ShadowMapPass {
    // The references point to the caller's objects, so this struct must not outlive the
    // RenderShadowMap call. It is filled by position there, so the members without a default must
    // keep this order.
    const ShadowRenderContext& context;
    const ActiveLight& active;
    const MinMaxAABB& receivers;
    ShadowMapOutput& out;
    GfxDevice& device;
    Tessary::GlobalProperties& globals;
    const QualitySetting& level;
    const GraphicsCaps& caps;
    Light& light;
    const ShadowCullingData& cull;
    const int32_t type;
    // Stays 1 for spot and point lights, for orthographic cameras and on devices without the
    // collector pass.
    int32_t cascadeCount = 1;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = -1;
    bool soft = false;
    // Set only once the texture has really been created, and owned by this pass until
    // RenderShadowMap answers it or gives it back.
    RenderTexture* texture = nullptr;
    // Each caster's pass range indexes the array below, so the two are filled together and must be
    // passed on together.
    dynamic_array<ShadowCasterRecord> casters;
    dynamic_array<ShadowCasterPassRecord> passes;
    // The directional light's casters in view (the receivers' bounds when none is).
    MinMaxAABB casterBox;
};

// A zero matrix stands for a cascade that was not rendered; the unused entries of the output are
// filled with it.
Matrix4x4f ZeroShadowMatrix()
{
    Matrix4x4f zero;
    for (int i = 0; i < 16; ++i)
        zero.m_Data[i] = 0.0f;
    return zero;
}

// The map's size (cascades side by side in one texture) and format, within the memory the frame's render textures
// leave. False when there is none to make.
bool ChooseShadowMapSize(ShadowMapPass& p)
{
    ShadowMapSizeRequest request;
    request.lightType = p.type;
    request.pixelWidth = p.cull.pixelWidth;
    request.pixelHeight = p.cull.pixelHeight;
    request.screenWidth = p.active.screenRect.width;
    request.screenHeight = p.active.screenRect.height;
    // A higher resolution setting gives a smaller shift: 3 gives 0, 1 gives 2, and 0 or less gives
    // 3. The clamp keeps a setting above 3 from producing a negative shift.
    request.resolutionShift = std::clamp(3 - p.light.GetEffectiveShadowResolution(), 0, 3);
    // Cascades are read through the screen's collector pass only, and split a perspective view's depth.
    if (p.type == kLightTypeDirectional && !p.cull.orthographic && p.caps.hasShadowCollectorPass)
        p.cascadeCount = p.level.shadowCascades >= 4 ? 4 : p.level.shadowCascades >= 2 ? 2 : 1;
    // The count must be settled before the size is calculated, because the cascades share one
    // texture. A quality setting of 3 cascades is taken as 2, since the tiles are laid out only
    // for 1, 2 or 4.
    request.cascadeCount = p.cascadeCount;
    request.videoMemoryMB = p.caps.videoMemoryMB;
    request.maxRenderTextureSize = p.caps.maxRenderTextureSize;
    request.maxCubeMapSize = p.caps.maxCubeMapSize;
    CalculateShadowMapSize(request, p.width, p.height);
    p.format = ChooseShadowMapFormat(p.type, p.caps);
    // A negative format means the device has none for this light type, and the light then goes
    // without a map.
    if (p.format < 0)
        return false;
    return LimitShadowMapMemory(p.width, p.height, RenderTextureFormat(p.format), p.type == kLightTypePoint,
                                p.caps.videoMemoryMB, p.device.GetFrameStats().renderTextureBytes, p.caps);
}

// The map's texture from the pool (a cube for a point light), filtered for comparison where the receivers compare
// in the sampler. False, with nothing kept, when it cannot be made.
bool CreateShadowMapTexture(ShadowMapPass& p)
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    const bool cube = p.type == kLightTypePoint;
    RenderTexture* texture = pool.Get(p.width, p.height, 1, RenderTextureFormat(p.format),
                                      cube ? TemporaryRenderTexturePool::kCubeMap : 0u, 0, 1);
    if (texture == nullptr)
        return false;
    texture->SetName("Shadowmap");
    p.soft = p.light.GetShadows().m_Type == 2;
    // Bilinear filtering is used only with the shadow map format, and there only for soft shadows
    // or on devices with the collector pass. Other formats hold depth as plain values, which must
    // not be blended, so they are read with nearest filtering.
    const bool compare = p.format == kRTFormatShadowMap && (p.soft || p.caps.hasShadowCollectorPass);
    texture->SetFilterMode(compare ? kTexFilterBilinear : kTexFilterNearest);
    texture->ApplySettings();
    // On failure the texture goes back to the pool here and the pass's pointer stays null, so the
    // caller has nothing to release.
    if (!texture->Create()) {
        pool.Release(texture);
        return false;
    }
    p.texture = texture;
    return true;
}

// The casters: the culled lists, with what the modules add, each renderer's shadow passes; for a directional light
// also the box of the casters in view, which its cascades are fitted to. False when none casts.
bool GatherShadowCasters(ShadowMapPass& p)
{
    // The caller has already checked that this pointer is set.
    ShadowedLight& shadowed = *p.active.shadowedLight;
    // The lists are written by the light's cull jobs.
    WaitForJobGroup(shadowed.jobGroup);
    CullingOutput lists;
    for (int list = 0; list < kRendererListCount; ++list)
        lists.visible[list] = shadowed.casters[list];
    // The callbacks run on a local set of lists before these are read, so casters they add go
    // through the same checks as the culled ones.
    GetGlobalCallbacks().afterCulling.Invoke(shadowed.parameters, lists);
    bool anyVisible = false;
    for (int list = 0; list < kRendererListCount; ++list) {
        const RendererList& renderers = shadowed.parameters.renderers[list];
        const IndexList& indices = lists.visible[list];
        if (renderers.nodes == nullptr)
            continue;
        for (int32_t i = 0; i < indices.size; ++i) {
            const SceneNode& node = renderers.nodes[indices.indices[i]];
            if (node.renderer == nullptr || node.disabled != 0)
                continue;
            float lodFade = 0.0f;
            // A renderer outside any LOD group, or one whose set lacks masks or fades, keeps a
            // fade of 0, which RenderShadowCasters treats as not fading.
            if (node.lodMask != 0 && shadowed.parameters.lodDataSets != nullptr) {
                const LODDataSet& set = shadowed.parameters.lodDataSets[node.lodDataSet];
                if (set.fades != nullptr && set.masks != nullptr)
                    lodFade = ComputeLODFade(node.lodGroup, node.lodMask, set.masks, set.fades);
            }
            const size_t before = p.casters.size();
            AddShadowCaster(p.context, *node.renderer, lodFade, p.casters, p.passes);
            // The size check skips renderers that had no shadow pass, so objects that cast nothing
            // cannot widen the box the cascades are fitted to.
            if (p.type == kLightTypeDirectional && p.casters.size() != before) {
                const AABB& bounds = renderers.bounds[indices.indices[i]];
                // Casters outside the view remain in the list, since their shadows can still fall
                // into it; they just do not count for the fit. In-view bounds with centre 10 and
                // extent 2 on an axis widen the box to cover 8 to 12.
                if (IntersectAABBFrustum(bounds, p.cull.cullingPlanes)) {
                    p.casterBox.Encapsulate(bounds.m_Center - bounds.m_Extent);
                    p.casterBox.Encapsulate(bounds.m_Center + bounds.m_Extent);
                    anyVisible = true;
                }
            }
        }
    }
    // With no caster in view the box would hold nothing to fit, so the receivers' bounds take its
    // place. Spot and point lights also come through here, but their steps do not read the box.
    if (!anyVisible)
        p.casterBox = p.receivers;
    return !p.casters.empty();
}

// A directional light's cascades, fitted to the casters and receivers, each drawn into its tile of the map with
// the casters its frustum holds; the receivers' matrices and split spheres out.
void RenderDirectionalShadowMap(ShadowMapPass& p)
{
    GfxDevice& device = p.device;
    Tessary::GlobalProperties& globals = p.globals;
    const Light& light = p.light;
    dynamic_array<ShadowCasterRecord>& casters = p.casters;
    const int cascadeCount = p.cascadeCount;
    const Vexil::GameObject* gameObject = light.GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    // A light without a transform falls back to the world axes, so the cascade fit still gets a
    // usable basis.
    const Vector3f axisX = transform != nullptr ? transform->TransformDirection(Vector3f(1, 0, 0)) : Vector3f(1, 0, 0);
    const Vector3f axisY = transform != nullptr ? transform->TransformDirection(Vector3f(0, 1, 0)) : Vector3f(0, 1, 0);
    const Vector3f axisZ = light.GetWorldDirection();
    // A w of 0 marks this as a direction; the spot and point light steps store a position with w 1
    // in the same vector.
    SetShadowMapVector(device, LightBuiltins().lightPosition, Vector4f(axisZ.x, axisZ.y, axisZ.z, 0.0f));
    RenderTexture::SetActive(p.texture);
    // The whole texture is cleared once, before any tile is drawn. Clearing inside the loop could
    // wipe the tiles already finished.
    ClearShadowMapTarget(device);
    const ShadowCascadeCamera& camera = p.context.cascadeCamera;
    DirectionalShadowCascades cascades;
    FitDirectionalShadowCascades(camera, axisX, axisY, axisZ, p.casterBox, p.receivers, cascadeCount,
                                 p.level.shadowCascade2Split, p.level.shadowCascade4Split, p.width, p.height, cascades);
    // The mask calculation takes plain arrays, so the bounds and masks are copied out of the
    // records and the masks are copied back after it. Bit k then says that the caster is drawn
    // into cascade k; 8 bits are ample for at most 4 cascades.
    dynamic_array<AABB> bounds;
    dynamic_array<uint8_t> masks;
    bounds.resize_uninitialized(casters.size());
    masks.resize_uninitialized(casters.size());
    for (size_t i = 0; i < casters.size(); ++i) {
        bounds[i] = casters[i].entry.transformInfo.worldAABB;
        masks[i] = uint8_t(casters[i].cascadeMask);
    }
    CalculateCascadeCasterMasks(camera, cascades, axisX, axisY, axisZ, bounds.data(), masks.data(), casters.size());
    for (size_t i = 0; i < casters.size(); ++i)
        casters[i].cascadeMask = masks[i];
    // One cascade fills the texture, two lie side by side and four form a 2 by 2 grid. A 2048 by
    // 2048 map with four cascades has 1024 texel tiles, and cascade 2 starts at x 0, y 1024.
    const int columns = cascadeCount == 1 ? 1 : 2;
    const int rows = cascadeCount == 4 ? 2 : 1;
    const int tileWidth = p.width / columns;
    const int tileHeight = p.height / rows;
    const bool boostNormalBias =
        p.soft && p.caps.shaderLevel >= 30 && p.caps.hasShadowCollectorPass && SoftShadowsEnabled();
    for (int k = 0; k < cascadeCount; ++k) {
        // A cascade that is not rendered keeps the cleared depth of 1 in its tile, so nothing
        // there casts a shadow.
        if (!cascades.rendered[k])
            continue;
        SetShadowCasterView(device, cascades.view[k], cascades.projection[k]);
        // The normal bias grows with the longer side of a texel, so coarser cascades get a larger
        // offset. A setting of 0.4 with a texel of 0.04 gives 0.016, or 0.04 with the soft shadow
        // factor of 2.5.
        const float texel = std::max(cascades.texelSize[k][0], cascades.texelSize[k][1]);
        const float normalBias = light.GetShadows().m_NormalBias * texel * (boostNormalBias ? 2.5f : 1.0f);
        // The light's bias is scaled by the depth scale of the projection just set on the device,
        // so each cascade needs its own value. A bias of 0.05 with a scale of -0.01 gives 0.0005.
        SetShadowMapVector(device, LightBuiltins().shadowBias,
                           Vector4f(-(light.GetShadows().m_Bias * device.GetDeviceProjectionMatrix().Get(2, 2)), 1.0f,
                                    normalBias, 0.0f));
        SetShadowProjectionParams(globals, cascades.lightNear[k], cascades.lightFar[k]);
        const int x = (k % columns) * tileWidth;
        const int y = (k / columns) * tileHeight;
        // A lone map keeps a texel's border clear, so that its clamped edge reads as unshadowed.
        if (cascadeCount == 1)
            device.SetViewport(x + 1, y + 1, tileWidth - 2, tileHeight - 2);
        else
            device.SetViewport(x, y, tileWidth, tileHeight);
        RenderShadowCasters(k, casters, p.passes, ShadowMapProduct(cascades.projection[k], cascades.view[k]), device,
                            globals);
    }
    const Matrix4x4f zero = ZeroShadowMatrix();
    // Entries past the cascade count are zeroed, so a map with 2 cascades leaves matrices 2 and 3
    // at zero.
    for (int k = 0; k < 4; ++k)
        p.out.worldToShadow[k] = k < cascadeCount ? cascades.worldToShadow[k] : zero;
    p.out.cascades.cascadeCount = cascadeCount;
    // Five distances bound up to four cascades, one more than the spheres below, because each
    // cascade needs a near and a far end.
    for (int i = 0; i < 5; ++i)
        p.out.cascades.splitDistances[i] = cascades.splitDistances[i];
    for (int i = 0; i < 4; ++i)
        p.out.cascades.splitSpheres[i] = cascades.splitSpheres[i];
}

// A spot light's one view over its cone.
void RenderSpotShadowMap(ShadowMapPass& p)
{
    GfxDevice& device = p.device;
    Tessary::GlobalProperties& globals = p.globals;
    const Light& light = p.light;
    const Vector3f position = light.GetWorldPosition();
    SetShadowMapVector(device, LightBuiltins().lightPosition, Vector4f(position.x, position.y, position.z, 1));
    RenderTexture::SetActive(p.texture);
    ClearShadowMapTarget(device);
    // The view is built from the light's own matrix, cone and range; the camera plays no part in
    // it, unlike the cascades.
    const ShadowLightView view =
        ComputeSpotShadowView(light.GetWorldToLightMatrix(), light.GetCotanHalfSpotAngle(), light.GetRange());
    SetShadowCasterView(device, view.view, view.projection);
    // The bias is passed on unscaled, and with z at 0 there is no normal bias for a spot light.
    SetShadowMapVector(device, LightBuiltins().shadowBias, Vector4f(light.GetShadows().m_Bias, 0, 0, 0));
    SetShadowProjectionParams(globals, view.nearClip, view.farClip);
    RenderShadowCasters(0, p.casters, p.passes, ShadowMapProduct(view.projection, view.view), device, globals);
    // Only the first matrix is written; the others keep the zeros RenderShadowMap put there.
    p.out.worldToShadow[0] = view.worldToShadow;
}

// A point light's six cube faces, each with the casters within its frustum. The receivers read the cube by
// direction, so their matrix is the identity.
void RenderPointShadowMap(ShadowMapPass& p)
{
    GfxDevice& device = p.device;
    Tessary::GlobalProperties& globals = p.globals;
    const Vector3f position = p.light.GetWorldPosition();
    const float range = p.light.GetRange();
    // The w component holds the inverse of the range, so a shader can turn a distance into a
    // fraction of it: a range of 10 gives 0.1. A range of zero gives 0 instead of a division by
    // zero.
    SetShadowMapVector(device, LightBuiltins().lightPositionRange,
                       Vector4f(position.x, position.y, position.z, range > 0.0f ? 1.0f / range : 0.0f));
    SetShadowMapVector(device, LightBuiltins().lightPosition, Vector4f(position.x, position.y, position.z, 1));
    // The cube faces' projections mirror the image, which turns the faces' winding.
    device.SetUserBackfaceMode(true);
    for (int face = 0; face < 6; ++face) {
        // Each face is a render target of its own, so it is bound and cleared before its casters
        // are drawn.
        RenderTexture::SetActive(p.texture, 0, face);
        ClearShadowMapTarget(device);
        const ShadowLightView view = ComputePointShadowFaceView(position, range, face);
        SetShadowCasterView(device, view.view, view.projection);
        SetShadowProjectionParams(globals, view.nearClip, view.farClip);
        Plane planes[6];
        FrustumPlanesFromMatrix(ShadowMapProduct(view.projection, view.view), planes);
        // The masks are overwritten for each face, so bit 0 always refers to the face being drawn,
        // and a caster that crosses an edge between faces is drawn into both.
        MaskShadowCastersByPlanes(p.casters, planes);
        RenderShadowCasters(0, p.casters, p.passes, ShadowMapProduct(view.projection, view.view), device, globals);
    }
    // The mode is device state and must be switched off after the last face, or later draws would
    // cull the wrong side.
    device.SetUserBackfaceMode(false);
    p.out.worldToShadow[0].SetIdentity();
}

}  // namespace

RenderTexture* RenderShadowMap(const ShadowRenderContext& context, const ActiveLight& active,
                               const MinMaxAABB& receivers, ShadowMapOutput& out)
{
    // The outputs are reset before the first early exit, so a null answer never comes with
    // matrices or cascade data from an earlier light.
    const Matrix4x4f zero = ZeroShadowMatrix();
    for (Matrix4x4f& matrix : out.worldToShadow)
        matrix = zero;
    out.cascades = ShadowCascadeData();
    // Without receivers no shadow could be seen, so the light is dropped before a texture is
    // taken.
    if (receivers.IsEmpty() || active.light == nullptr || active.shadowedLight == nullptr ||
        context.cullData == nullptr)
        return nullptr;
    GfxDevice* device = GetUncheckedGfxDevice();
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (device == nullptr || globals == nullptr || quality == nullptr || quality->GetQualitySettings().empty())
        return nullptr;
    ShadowMapPass p{context,
                    active,
                    receivers,
                    out,
                    *device,
                    *globals,
                    quality->GetCurrent(),
                    GetGraphicsCaps(),
                    *active.light,
                    *context.cullData,
                    active.light->GetType()};
    // The steps in their order: the texture is taken only for a size and format that fit, and the casters are
    // gathered only into a texture that was made, which goes back to the pool when none casts.
    if (!ChooseShadowMapSize(p) || !CreateShadowMapTexture(p))
        return nullptr;
    // The texture was taken before the casters were known, so it has to be given back on this
    // path.
    if (!GatherShadowCasters(p)) {
        GetTemporaryRenderTexturePool().Release(p.texture);
        return nullptr;
    }
    // Wireframe drawing would leave holes in the casters' depth, so it is turned off for the map.
    // It is saved only after the last early exit, so no path can leave it off.
    const bool wireframe = device->GetWireframe();
    device->SetWireframe(false);
    if (p.type == kLightTypeDirectional)
        RenderDirectionalShadowMap(p);
    else if (p.type == kLightTypeSpot)
        RenderSpotShadowMap(p);
    else
        RenderPointShadowMap(p);
    device->SetWireframe(wireframe);
    // The caller now holds the pooled texture and must see that it is released. The device's
    // render target is still the map, so the caller also has to bind its own target again.
    return p.texture;
}
