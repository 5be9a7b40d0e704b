/*
 * Draws a directional light's cascaded shadow map into a screen-sized map, and hands the cascade
 * matrices, splits and spheres to the device's built-in shader parameters. The collecting step
 * writes none of those parameters itself, so a shader that reads them needs
 * SetCascadeReceiverParams called first. The two sides share the device and the global keyword
 * words, which are borrowed for a single SetPass. Temporary maps come from the pool: the light's
 * map is given back here, the screen map passes to the caller.
 */
#include "Runtime/Lighting/ShadowCollection.h"

#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ShadowMaps.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParserShader.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"

#include <algorithm>

namespace {

// Made on first use from the built-in collector shader and kept (known by its instance ID, so that a material
// destroyed with the object system is made again).
Vexil::Material* GetShadowCollectorMaterial()
{
    static int32_t s_CollectorID = 0;
    Vexil::Material* collector = PPtr<Vexil::Material>::FromInstanceID(s_CollectorID);
    if (collector == nullptr) {
        ScriptMapper* mapper = ScriptMapper::Instance();
        Shader* shader = mapper != nullptr ? mapper->ShaderByName("Hidden/Internal-PrePassCollectShadows") : nullptr;
        collector = Vexil::Material::CreateWithShader(shader, Object::kHideAndDontSave);
        // When no material could be made the ID goes back to 0, so the next call tries again.
        s_CollectorID = collector != nullptr ? collector->GetInstanceID() : 0;
    }
    return collector;
}

}  // namespace

// Without a device this does nothing. The loops below count up from the first matrix and the first
// sphere parameter, so each group of four must stay consecutive in the built-in parameter enums.
void SetCascadeReceiverParams(const ShadowMapOutput& map)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    for (int k = 0; k < 4; ++k)
        values.SetMatrixParam(kShaderMatWorldToShadow + k, map.worldToShadow[k]);
    const ShadowCascadeData& cascades = map.cascades;
    const float* split = cascades.splitDistances;
    values.SetVectorParam(kShaderVecLightSplitsNear, Vector4f(split[0], split[1], split[2], split[3]));
    // The same five distances shifted by one: each cascade's far end is the next one's near end.
    values.SetVectorParam(kShaderVecLightSplitsFar, Vector4f(split[1], split[2], split[3], split[4]));
    const Vector4f* spheres = cascades.splitSpheres;
    for (int k = 0; k < 4; ++k)
        values.SetVectorParam(kShaderVecShadowSplitSpheres0 + k, spheres[k]);
    values.SetVectorParam(kShaderVecShadowSplitSqRadii,
                          Vector4f(spheres[0].w, spheres[1].w, spheres[2].w, spheres[3].w));
    // Length of the matrix's first column, which is map units per world unit along the light's X.
    // The small addend keeps the divisions below finite when a cascade's matrix is all zero.
    auto columnLength = [&](int k) {
        const Matrix4x4f& m = map.worldToShadow[k];
        return Magnitude(Vector3f(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0))) + 1e-6f;
    };
    const float first = columnLength(0);
    // A cascade covering more ground has a shorter column, hence a larger scale: lengths 0.1 and
    // 0.05 give about 2 for the second.
    values.SetVectorParam(kShaderVecShadowCascadeScales,
                          Vector4f(1.0f, first / columnLength(1), first / columnLength(2), first / columnLength(3)));
}

// Sub-shader 0 is the fallback for every case but one: shadow type 2, soft shadows enabled, shader
// level 30 or more, and a sub-shader tagged PCF_5x5 found past the first.
int ChooseShadowCollectorSubShader(const Shader& collector, int32_t shadowType)
{
    if (shadowType != 2 || !SoftShadowsEnabled() || GetGraphicsCaps().shaderLevel < 30)
        return 0;
    static const int32_t filterTag = Tessary::ShaderTagToID("ShadowmapFilter");
    static const int32_t pcfValue = Tessary::ShaderTagToID("PCF_5x5");
    const int found = collector.FindSubShaderWithTag(filterTag, pcfValue);
    return found >= 1 ? found : 0;
}

// Takes over shadowMap, which is released on both ways out, so the caller must not use it
// afterwards. Returns the screen map, or null when it could not be made. On success the screen map
// is still the active render target.
RenderTexture* CollectScreenSpaceShadows(const Camera& camera, RenderTexture* shadowMap,
                                         const ShadowCascadeData& cascades, int32_t shadowType,
                                         ShaderKeywordSet& keywords)
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    GfxDevice* device = GetUncheckedGfxDevice();
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    Vexil::Material* collector = GetShadowCollectorMaterial();
    SetShadowKeywords(keywords, kLightTypeDirectional, shadowType, false, false);
    const Rectf pixels = camera.GetPixelRect(true);
    RenderTexture* screen = nullptr;
    if (device != nullptr && globals != nullptr && collector != nullptr)
        screen = pool.Get(int32_t(pixels.width), int32_t(pixels.height), 0, kRTFormatARGB32, 0, 0, 1);
    // One exit for a missing device, globals, material or pool texture. It leaves the keywords in
    // the same state as a successful run does.
    if (screen == nullptr) {
        if (shadowMap != nullptr)
            pool.Release(shadowMap);
        SetShadowKeywords(keywords, kLightTypeDirectional, shadowType, true, true);
        return nullptr;
    }
    screen->SetName("Screenspace ShadowMap");
    RenderTexture::SetActive(screen);
    const float clear[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    device->Clear(1, clear, 1.0f, 0);  // colour only

    // Taken before the projection below replaces the device's matrices.
    SavedDeviceMatrices matrices(*device);
    LoadUnitOrthoProjection(0, *device, -1.0f, 100.0f);
    static const FastPropertyName shadowMapName = FastPropertyName::FromString("_ShadowMapTexture");
    collector->SetTexture(shadowMapName, shadowMap);
    // The end of the last cascade in use, not of the last array entry: with two cascades over a
    // distance of 60 it is entry 2, 60, while entries 3 and 4 lie beyond it. The clamp keeps the
    // index inside the five entries.
    collector->SetFloat(FastPropertyName::FromString("_ShadowCascadeEnd"),
                        cascades.splitDistances[std::clamp(cascades.cascadeCount, 1, 4)]);
    Shader* shader = collector->GetShaderOrError();
    const int subShader = shader != nullptr ? ChooseShadowCollectorSubShader(*shader, shadowType) : 0;
    // SetPass takes the keywords from the globals, so this light's set stands in for them during
    // that call alone and later passes see the old words.
    const uint64_t savedWords[2] = {globals->globalKeywords[0], globals->globalKeywords[1]};
    globals->globalKeywords[0] = keywords.words[0];
    globals->globalKeywords[1] = keywords.words[1];
    const ShaderChannelAssignment* channels = collector->SetPass(0, *globals, subShader);
    globals->globalKeywords[0] = savedWords[0];
    globals->globalKeywords[1] = savedWords[1];
    // Without channels nothing is drawn, and the map is returned holding its clear colour.
    if (channels != nullptr) {
        // Each corner's eye-space point on the far plane (z forward) rides in the normal.
        Matrix4x4f eye;
        // Camera space looks down -z, so the flip makes depth positive: with a far clip of 100
        // each corner's ray has z = 100, and scaling a ray by depth / far gives the point at that
        // depth in a perspective view.
        eye.SetScale(Vector3f(1, 1, -1));
        Matrix4x4f worldToEye;
        MultiplyMatrices4x4(eye.m_Data, camera.GetWorldToCameraMatrix().m_Data, worldToEye.m_Data);
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        device->ImmediateBegin(kPrimitiveQuads, channels);
        for (const auto& corner : corners) {
            const Vector3f world = camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], camera.GetFar()));
            const Vector3f ray = worldToEye.MultiplyPoint3(world);
            device->ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
            device->ImmediateNormal(ray.x, ray.y, ray.z);
            // The unit projection maps corners 0 to 1 onto the whole target, and 0.1 lies inside
            // its -1 to 100 depth range.
            device->ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device->ImmediateEnd();
    }
    // Only after the quad, which samples the map; given back sooner, the pool could hand it out
    // again.
    if (shadowMap != nullptr)
        pool.Release(shadowMap);
    SetShadowKeywords(keywords, kLightTypeDirectional, shadowType, true, true);
    return screen;
}
