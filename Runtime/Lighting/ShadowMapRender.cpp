#include "Runtime/Lighting/ShadowMapRender.h"

#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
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

Matrix4x4f ShadowMapProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(a.m_Data, b.m_Data, out.m_Data);
    return out;
}

// A renderer casting from both sides of its faces.
constexpr uint8_t kShadowCastingTwoSidedMode = 2;

// A vector value for the shaders: into the device's built-in block when the name is one of its, else into the
// global sheet.
void SetShadowMapVector(GfxDevice& device, Tessary::GlobalProperties& globals, const char* name, const Vector4f& value)
{
    const FastPropertyName property = FastPropertyName::FromString(name);
    if (property.IsBuiltinVector())
        device.GetBuiltinParamValues().SetVectorParam(property.BuiltinIndex(), value);
    else
        globals.sheet.SetVector(property, value);
}

Vector4f GetShadowMapVector(GfxDevice& device, const char* name)
{
    const FastPropertyName property = FastPropertyName::FromString(name);
    if (property.IsBuiltinVector())
        return device.GetBuiltinParamValues().GetVectorParam(property.BuiltinIndex());
    return Vector4f(0, 0, 0, 0);
}

// Two LOD fades draw alike: the same sign; positive ones equal in sixteenths, negative ones within 1e-6.
bool SameShadowCasterLODFade(float a, float b)
{
    if ((a < 0.0f) != (b < 0.0f))
        return false;
    if (a >= 0.0f)
        return int(a * 16.0f) == int(b * 16.0f);
    return std::fabs(a - b) <= 1e-6f;
}

struct ShadowCasterSortRecord {
    int64_t key;
    uint32_t caster;
    uint32_t pass;
};

// The caster's record with its shadow passes (none: the caster is left out).
void AddShadowCaster(const ShadowRenderContext& context, BaseRenderer& renderer, float lodFade,
                     dynamic_array<ShadowCasterRecord>& casters, dynamic_array<ShadowCasterPassRecord>& passes)
{
    const uint32_t first = uint32_t(passes.size());
    for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot) {
        Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(renderer.GetMaterial(slot).GetInstanceID());
        if (material == nullptr)
            continue;
        Shader* materialShader = material->GetShaderOrError();
        if (materialShader == nullptr)
            continue;
        const int subShader =
            ReplacementSubShaderIndex(*materialShader, context.replacementShader, context.replacementTag);
        if (subShader < 0)
            continue;
        Shader* shader = context.replacementShader != nullptr ? context.replacementShader : materialShader;
        int passIndex = 0;
        if (shader->GetShadowCasterPass(subShader, passIndex) == nullptr)
            continue;
        passes.push_back(ShadowCasterPassRecord{renderer.GetSubsetIndex(slot), subShader, shader, material});
    }
    if (passes.size() == first)
        return;
    ShadowCasterRecord record;
    renderer.GetWorldAABB();  // refreshes a dirty transform
    record.entry.transformInfo = renderer.GetTransformInfo();
    record.entry.renderer = &renderer;
    record.entry.lodFade = lodFade;
    record.entry.hasAdditionalLights = 0;
    record.passBegin = first;
    record.passEnd = uint32_t(passes.size());
    casters.push_back(record);
}

void ClearShadowMapTarget(GfxDevice& device)
{
    const float white[4] = {1, 1, 1, 1};
    device.Clear(7, white, 1.0f, 0);  // colour, depth and stencil
}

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

size_t RenderShadowCasters(int cascade, const dynamic_array<ShadowCasterRecord>& casters,
                           const dynamic_array<ShadowCasterPassRecord>& passes, const Matrix4x4f& lightViewProjection,
                           GfxDevice& device, Tessary::GlobalProperties& globals)
{
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    dynamic_array<ShadowCasterSortRecord> records;
    records.reserve(passes.size());
    for (uint32_t i = 0; i < casters.size(); ++i) {
        const ShadowCasterRecord& caster = casters[i];
        if ((caster.cascadeMask & (1u << cascade)) == 0)
            continue;
        const Vector3f c = caster.entry.transformInfo.worldAABB.m_Center;
        const float z = lightViewProjection.Get(2, 0) * c.x + lightViewProjection.Get(2, 1) * c.y +
                        lightViewProjection.Get(2, 2) * c.z + lightViewProjection.Get(2, 3);
        const float w = lightViewProjection.Get(3, 0) * c.x + lightViewProjection.Get(3, 1) * c.y +
                        lightViewProjection.Get(3, 2) * c.z + lightViewProjection.Get(3, 3);
        const uint32_t depth = QuantizeShadowCasterDepth(z, w);
        const bool twoSided = caster.entry.renderer->GetCastShadows() == kShadowCastingTwoSidedMode;
        const uint32_t rendererValue = uint32_t(caster.entry.renderer->GetStaticBatchIndex()) & 0xFFFFu;
        for (uint32_t p = caster.passBegin; p < caster.passEnd; ++p) {
            const uint32_t materialID = uint32_t(passes[p].material->GetInstanceID());
            records.push_back(
                ShadowCasterSortRecord{ShadowCasterSortKey(materialID, twoSided, rendererValue, depth), i, p});
        }
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const ShadowCasterSortRecord& a, const ShadowCasterSortRecord& b) { return a.key < b.key; });
    if (!records.empty()) {
        device.SetDepthBias(1.0f, 1.0f);
        const Vector4f bias = GetShadowMapVector(device, "vexil_LightShadowBias");
        DrawBatcher batcher;
        const ShaderChannelAssignment* applied = nullptr;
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
            const bool joins = previous != nullptr && (previous->key >> 32) == (record.key >> 32) &&
                               hash == previousHash &&
                               SameShadowCasterLODFade(casters[previous->caster].entry.lodFade, lodFade) &&
                               !pass.shader->IsBatchingDisabled(lodFade != 0.0f);
            if (!joins) {
                batcher.Flush();
                if (biasZeroed) {
                    SetShadowMapVector(device, globals, "vexil_LightShadowBias", bias);
                    biasZeroed = false;
                }
                ApplyLODFade(device, lodFade);
                const int32_t wantCull =
                    renderer.GetCastShadows() == kShadowCastingTwoSidedMode ? kCullOff : kCullUnknown;
                if (wantCull != cullMode) {
                    device.SetForceCullMode(GfxCullMode(wantCull));
                    cullMode = wantCull;
                }
                const RendererType type = renderer.GetRendererType();
                if (type >= 5 && type <= 8) {
                    SetShadowMapVector(device, globals, "vexil_LightShadowBias", Vector4f(bias.x, bias.y, 0, bias.w));
                    biasZeroed = true;
                }
                applied = pass.material->SetShadowCasterPass(pass.shader, globals, pass.subShaderIndex);
                previous = &record;
                previousHash = hash;
            }
            if (applied != nullptr)
                batcher.Add(renderer, caster.entry, pass.subMeshIndex, *applied);
        }
        batcher.Flush();
        if (biasZeroed)
            SetShadowMapVector(device, globals, "vexil_LightShadowBias", bias);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    device.SetDepthBias(0.0f, 0.0f);
    device.SetForceCullMode(kCullUnknown);
    return records.size();
}

RenderTexture* RenderShadowMap(const ShadowRenderContext& context, const ActiveLight& active,
                               const MinMaxAABB& receivers, ShadowMapOutput& out)
{
    Matrix4x4f zero;
    for (int i = 0; i < 16; ++i)
        zero.m_Data[i] = 0.0f;
    for (Matrix4x4f& matrix : out.worldToShadow)
        matrix = zero;
    out.cascades = ShadowCascadeData();
    if (receivers.IsEmpty() || active.light == nullptr || active.shadowedLight == nullptr ||
        context.cullData == nullptr)
        return nullptr;
    GfxDevice* device = GetUncheckedGfxDevice();
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (device == nullptr || globals == nullptr || quality == nullptr || quality->GetQualitySettings().empty())
        return nullptr;
    const QualitySetting& level = quality->GetCurrent();
    const GraphicsCaps& caps = GetGraphicsCaps();
    Light& light = *active.light;
    const ShadowCullingData& cull = *context.cullData;
    const int32_t type = light.GetType();

    // Size and format.
    ShadowMapSizeRequest request;
    request.lightType = type;
    request.pixelWidth = cull.pixelWidth;
    request.pixelHeight = cull.pixelHeight;
    request.screenWidth = active.screenRect.width;
    request.screenHeight = active.screenRect.height;
    request.resolutionShift = std::clamp(3 - light.GetEffectiveShadowResolution(), 0, 3);
    int32_t cascadeCount = 1;
    if (type == kLightTypeDirectional && !cull.orthographic && caps.hasShadowCollectorPass)
        cascadeCount = level.shadowCascades >= 4 ? 4 : level.shadowCascades >= 2 ? 2 : 1;
    request.cascadeCount = cascadeCount;
    request.videoMemoryMB = caps.videoMemoryMB;
    request.maxRenderTextureSize = caps.maxRenderTextureSize;
    request.maxCubeMapSize = caps.maxCubeMapSize;
    int32_t width = 0;
    int32_t height = 0;
    CalculateShadowMapSize(request, width, height);
    const int32_t format = ChooseShadowMapFormat(type, caps);
    if (format < 0)
        return nullptr;
    const bool cube = type == kLightTypePoint;
    if (!LimitShadowMapMemory(width, height, RenderTextureFormat(format), cube, caps.videoMemoryMB,
                              device->GetFrameStats().renderTextureBytes, caps))
        return nullptr;

    // The texture.
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    RenderTexture* texture =
        pool.Get(width, height, 1, RenderTextureFormat(format), cube ? TemporaryRenderTexturePool::kCubeMap : 0u, 0, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName("Shadowmap");
    const bool soft = light.GetShadows().m_Type == 2;
    const bool compare = format == kRTFormatShadowMap && (soft || caps.hasShadowCollectorPass);
    texture->SetFilterMode(compare ? kTexFilterBilinear : kTexFilterNearest);
    texture->ApplySettings();
    if (!texture->Create()) {
        pool.Release(texture);
        return nullptr;
    }

    // The casters: the culled lists, with what the modules add.
    ShadowedLight& shadowed = *active.shadowedLight;
    WaitForJobGroup(shadowed.jobGroup);
    CullingOutput lists;
    for (int list = 0; list < kRendererListCount; ++list)
        lists.visible[list] = shadowed.casters[list];
    GetGlobalCallbacks().afterCulling.Invoke(shadowed.parameters, lists);
    dynamic_array<ShadowCasterRecord> casters;
    dynamic_array<ShadowCasterPassRecord> passes;
    MinMaxAABB casterBox;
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
            if (node.lodMask != 0 && shadowed.parameters.lodDataSets != nullptr) {
                const LODDataSet& set = shadowed.parameters.lodDataSets[node.lodDataSet];
                if (set.fades != nullptr && set.masks != nullptr)
                    lodFade = ComputeLODFade(node.lodGroup, node.lodMask, set.masks, set.fades);
            }
            const size_t before = casters.size();
            AddShadowCaster(context, *node.renderer, lodFade, casters, passes);
            if (type == kLightTypeDirectional && casters.size() != before) {
                const AABB& bounds = renderers.bounds[indices.indices[i]];
                if (IntersectAABBFrustum(bounds, cull.cullingPlanes)) {
                    casterBox.Encapsulate(bounds.m_Center - bounds.m_Extent);
                    casterBox.Encapsulate(bounds.m_Center + bounds.m_Extent);
                    anyVisible = true;
                }
            }
        }
    }
    if (casters.empty()) {
        pool.Release(texture);
        return nullptr;
    }
    if (!anyVisible)
        casterBox = receivers;

    const bool wireframe = device->GetWireframe();
    device->SetWireframe(false);
    const Vector3f position = light.GetWorldPosition();
    if (type == kLightTypeDirectional) {
        Vexil::GameObject* gameObject = light.GetGameObjectPtr();
        const Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
        const Vector3f axisX =
            transform != nullptr ? transform->TransformDirection(Vector3f(1, 0, 0)) : Vector3f(1, 0, 0);
        const Vector3f axisY =
            transform != nullptr ? transform->TransformDirection(Vector3f(0, 1, 0)) : Vector3f(0, 1, 0);
        const Vector3f axisZ = light.GetWorldDirection();
        SetShadowMapVector(*device, *globals, "_WorldSpaceLightPos0", Vector4f(axisZ.x, axisZ.y, axisZ.z, 0.0f));
        RenderTexture::SetActive(texture);
        ClearShadowMapTarget(*device);
        DirectionalShadowCascades cascades;
        FitDirectionalShadowCascades(context.cascadeCamera, axisX, axisY, axisZ, casterBox, receivers, cascadeCount,
                                     level.shadowCascade2Split, level.shadowCascade4Split, width, height, cascades);
        dynamic_array<AABB> bounds;
        dynamic_array<uint8_t> masks;
        bounds.resize_uninitialized(casters.size());
        masks.resize_uninitialized(casters.size());
        for (size_t i = 0; i < casters.size(); ++i) {
            bounds[i] = casters[i].entry.transformInfo.worldAABB;
            masks[i] = uint8_t(casters[i].cascadeMask);
        }
        CalculateCascadeCasterMasks(context.cascadeCamera, cascades, axisX, axisY, axisZ, bounds.data(), masks.data(),
                                    casters.size());
        for (size_t i = 0; i < casters.size(); ++i)
            casters[i].cascadeMask = masks[i];
        const int columns = cascadeCount == 1 ? 1 : 2;
        const int rows = cascadeCount == 4 ? 2 : 1;
        const int tileWidth = width / columns;
        const int tileHeight = height / rows;
        const bool boostNormalBias =
            soft && caps.shaderLevel >= 30 && caps.hasShadowCollectorPass && SoftShadowsEnabled();
        for (int k = 0; k < cascadeCount; ++k) {
            if (!cascades.rendered[k])
                continue;
            SetShadowCasterView(*device, cascades.view[k], cascades.projection[k]);
            const float texel = std::max(cascades.texelSize[k][0], cascades.texelSize[k][1]);
            const float normalBias = light.GetShadows().m_NormalBias * texel * (boostNormalBias ? 2.5f : 1.0f);
            SetShadowMapVector(*device, *globals, "vexil_LightShadowBias",
                               Vector4f(-(light.GetShadows().m_Bias * device->GetDeviceProjectionMatrix().Get(2, 2)),
                                        1.0f, normalBias, 0.0f));
            SetShadowMapVector(*device, *globals, "_ShadowProjectionParams",
                               Vector4f(0.0f, cascades.lightNear[k], cascades.lightFar[k], 0.0f));
            const int x = (k % columns) * tileWidth;
            const int y = (k / columns) * tileHeight;
            if (cascadeCount == 1)
                device->SetViewport(x + 1, y + 1, tileWidth - 2, tileHeight - 2);
            else
                device->SetViewport(x, y, tileWidth, tileHeight);
            RenderShadowCasters(k, casters, passes, ShadowMapProduct(cascades.projection[k], cascades.view[k]), *device,
                                *globals);
        }
        for (int k = 0; k < 4; ++k)
            out.worldToShadow[k] = k < cascadeCount ? cascades.worldToShadow[k] : zero;
        out.cascades.cascadeCount = cascadeCount;
        for (int i = 0; i < 5; ++i)
            out.cascades.splitDistances[i] = cascades.splitDistances[i];
        for (int i = 0; i < 4; ++i)
            out.cascades.splitSpheres[i] = cascades.splitSpheres[i];
    } else if (type == kLightTypeSpot) {
        SetShadowMapVector(*device, *globals, "_WorldSpaceLightPos0", Vector4f(position.x, position.y, position.z, 1));
        RenderTexture::SetActive(texture);
        ClearShadowMapTarget(*device);
        const ShadowLightView view =
            ComputeSpotShadowView(light.GetWorldToLightMatrix(), light.GetCotanHalfSpotAngle(), light.GetRange());
        SetShadowCasterView(*device, view.view, view.projection);
        SetShadowMapVector(*device, *globals, "vexil_LightShadowBias", Vector4f(light.GetShadows().m_Bias, 0, 0, 0));
        SetShadowMapVector(*device, *globals, "_ShadowProjectionParams",
                           Vector4f(0.0f, view.nearClip, view.farClip, 0.0f));
        RenderShadowCasters(0, casters, passes, ShadowMapProduct(view.projection, view.view), *device, *globals);
        out.worldToShadow[0] = view.worldToShadow;
    } else {
        const float range = light.GetRange();
        SetShadowMapVector(*device, *globals, "_LightPositionRange",
                           Vector4f(position.x, position.y, position.z, range > 0.0f ? 1.0f / range : 0.0f));
        SetShadowMapVector(*device, *globals, "_WorldSpaceLightPos0", Vector4f(position.x, position.y, position.z, 1));
        device->SetUserBackfaceMode(true);
        for (int face = 0; face < 6; ++face) {
            RenderTexture::SetActive(texture, 0, face);
            ClearShadowMapTarget(*device);
            const ShadowLightView view = ComputePointShadowFaceView(position, range, face);
            SetShadowCasterView(*device, view.view, view.projection);
            SetShadowMapVector(*device, *globals, "_ShadowProjectionParams",
                               Vector4f(0.0f, view.nearClip, view.farClip, 0.0f));
            Plane planes[6];
            FrustumPlanesFromMatrix(ShadowMapProduct(view.projection, view.view), planes);
            MaskShadowCastersByPlanes(casters, planes);
            RenderShadowCasters(0, casters, passes, ShadowMapProduct(view.projection, view.view), *device, *globals);
        }
        device->SetUserBackfaceMode(false);
        out.worldToShadow[0].SetIdentity();
    }
    device->SetWireframe(wireframe);
    return texture;
}
