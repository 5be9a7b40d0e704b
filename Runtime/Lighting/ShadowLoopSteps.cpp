/*
 * Renders shadow maps for a camera's lights, keeps them in the camera's cache or hands them to the
 * caller, and sets up what receivers need to sample them. The forward route renders a batch first,
 * then binds from the cache light by light; the path route renders and binds one light at a time
 * and ends with a finishing call. Both go through RenderLightShadowMap and BindShadowMapForDraw.
 * The global keyword words are shared state: functions edit a local copy that is written back when
 * its scope ends, and the device's view and projection are saved around the rendering.
 */
#include "Runtime/Lighting/ShadowLoopSteps.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightBuiltins.h"
#include "Runtime/Lighting/ShadowCollection.h"
#include "Runtime/Lighting/ShadowMaps.h"
#include "Runtime/Renderers/ActiveLights.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/ForwardLightingHooks.h"
#include "Runtime/Rendering/ShadowMapCache.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"

#include <cmath>
#include <cstdint>

namespace {

// A built-in vector for the receivers by its index (LightBuiltins: looked up once; -1, skipped, where the name is
// not a built-in).
void SetShadowStepVector(GfxDevice& device, BuiltinShaderVector index, const Vector4f& value)
{
    device.GetBuiltinParamValues().SetVectorParam(index, value);
}

// The static keeps the name from the first call on. Without global properties nothing is set.
void SetShadowStepTexture(RenderTexture* texture)
{
    static const FastPropertyName shadowMapName = FastPropertyName::FromString("_ShadowMapTexture");
    if (Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties())
        globals->sheet.SetTexture(shadowMapName, texture);
}

// The global keyword set, read and written back whole.
struct GlobalShadowKeywords {
    ShaderKeywordSet set;
    // Initialised before the constructor body runs, so reading and writing back use the same
    // pointer. When it is null the set is just a local value that goes nowhere.
    Tessary::GlobalProperties* global = Tessary::GetGlobalProperties();
    GlobalShadowKeywords()
    {
        if (global != nullptr) {
            set.words[0] = global->globalKeywords[0];
            set.words[1] = global->globalKeywords[1];
        }
    }
    // Changes to the set reach the global words only here. Code that reads the globals earlier in
    // the scope still sees the old words, and whatever it writes there is overwritten.
    ~GlobalShadowKeywords()
    {
        if (global != nullptr) {
            global->globalKeywords[0] = set.words[0];
            global->globalKeywords[1] = set.words[1];
        }
    }
};

// The light's keywords standing in the global set for a while, the set as it was put back after. The casters'
// passes pick their variants from the global set: a point light's cube needs the variant that writes each
// caster's distance ("SHADOWS_CUBE"), not the depth one, which writes none, so that every caster's own surface
// would lie in its shadow.
class ScopedGlobalKeywords {
public:
    explicit ScopedGlobalKeywords(const ShaderKeywordSet& keywords)
    {
        if (m_Global == nullptr)
            return;
        // Saved before the overwrite below, since the destructor has no other source for the old
        // words.
        m_Saved[0] = m_Global->globalKeywords[0];
        m_Saved[1] = m_Global->globalKeywords[1];
        m_Global->globalKeywords[0] = keywords.words[0];
        m_Global->globalKeywords[1] = keywords.words[1];
    }
    ~ScopedGlobalKeywords()
    {
        if (m_Global == nullptr)
            return;
        m_Global->globalKeywords[0] = m_Saved[0];
        m_Global->globalKeywords[1] = m_Saved[1];
    }
    // A copy would put the saved words back a second time, at the end of its own life.
    ScopedGlobalKeywords(const ScopedGlobalKeywords&) = delete;
    ScopedGlobalKeywords& operator=(const ScopedGlobalKeywords&) = delete;

private:
    Tessary::GlobalProperties* m_Global = Tessary::GetGlobalProperties();
    uint64_t m_Saved[2] = {0, 0};
};

}  // namespace

// Gathers the camera's matrices and the cull's distances and planes for rendering shadow maps. The
// context keeps a pointer into the results, so the results must outlive it.
ShadowRenderContext MakeShadowRenderContext(const Camera& camera, const CameraCullResults& results)
{
    const ShadowCullingData& cull = results.scene.shadowCullData;
    ShadowRenderContext context;
    context.cullData = &cull;
    ShadowCascadeCamera& view = context.cascadeCamera;
    view.cameraToWorld = camera.GetCameraToWorldMatrix();
    Matrix4x4f::Invert(camera.GetProjectionMatrix(), view.projectionInverse);
    view.cullingMatrixInverse = cull.cullingMatrixInverse;
    view.nearClip = cull.nearClip;
    view.farClip = cull.farClip;
    view.shadowDistance = cull.shadowDistance;
    view.fadeFraction = GetShadowFadeSphereFraction(cull.orthographic, camera.GetFieldOfView());
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Stable fit is also the choice when there are no quality settings. The tests run left to
    // right, so the current level is read only when the list has one.
    view.stableFit =
        quality == nullptr || quality->GetQualitySettings().empty() || quality->GetCurrent().shadowProjection == 1;
    for (int i = 0; i < 6; ++i)
        view.cullingPlanes[i] = cull.cullingPlanes[i];
    view.position = cull.position;
    view.forward = cull.viewDirection;
    view.orthographic = cull.orthographic;
    // An instance ID of 0 means that no replacement shader is in use.
    context.replacementShader =
        results.replacementShader != 0 ? PPtr<Shader>::FromInstanceID(results.replacementShader) : nullptr;
    context.replacementTag = results.replacementTagID;
    return context;
}

// A directional light always needs its map. Other lights need one when their bounding sphere
// reaches into the shadow distance, touching included: with a shadow distance of 50, a sphere 60
// away with radius 15 counts (45), one with radius 5 does not (55).
bool LightNeedsShadowMap(const ActiveLight& light, const ShadowCullingData& cull)
{
    if (light.type == kLightTypeDirectional)
        return true;
    const float distance = Magnitude(light.sphereCenter - cull.position);
    return distance - light.sphereRadius <= cull.shadowDistance;
}

// Returns the light's map, rendering it if the cache has none. The result points either into the
// cache or at the caller's record, and is null when there is no light or the rendering fails. A
// null record means that a new map goes into the cache.
const CachedShadowMap* RenderLightShadowMap(const Camera& camera, ShadowMapCache& cache,
                                            const ShadowRenderContext& context, const ActiveLight& light,
                                            const MinMaxAABB& receivers, ShaderKeywordSet& keywords,
                                            CachedShadowMap* uncached)
{
    if (light.light == nullptr)
        return nullptr;
    const int32_t instanceID = light.light->GetInstanceID();
    // A hit returns before any keyword or device state changes, and does so even when the caller
    // passed a record of its own, which then stays unfilled.
    if (const CachedShadowMap* cached = cache.Find(instanceID))
        return cached;
    const int32_t shadowType = light.light->GetShadows().m_Type;
    // These keywords are for drawing the casters, so screen space is false here;
    // BindShadowMapForDraw chooses the receivers' set later.
    SetShadowKeywords(keywords, light.type, shadowType, false, SoftShadowsEnabled());
    GfxDevice* device = GetUncheckedGfxDevice();
    // Lights are rendered one after another, so each starts from the camera's view and not from
    // the matrix left on the device.
    if (device != nullptr)
        device->SetViewMatrix(camera.GetWorldToCameraMatrix());
    ShadowMapOutput output;
    RenderTexture* texture = nullptr;
    {
        // The caller's set is a local copy not yet written back, so it has to be placed in the
        // globals for the casters to see it. The block ends the override before the steps below.
        const ScopedGlobalKeywords casterKeywords(keywords);
        texture = RenderShadowMap(context, light, receivers, output);
    }
    if (texture == nullptr) {
        SetNoShadowKeywords(keywords);
        return nullptr;
    }
    // Here the cascade map is only an intermediate: the collector reads it, and its result
    // replaces it as the light's texture.
    if (light.type == kLightTypeDirectional && GetGraphicsCaps().hasShadowCollectorPass) {
        // The receivers' values of the map, for the collector to read it with.
        RenderTexture::SetActive(camera.GetCurrentTargetTexture());
        SetShadowStepTexture(texture);
        SetShadowFadeValues(*context.cullData, light.light->GetShadows().m_Strength);
        SetCascadeReceiverParams(output);
        texture = CollectScreenSpaceShadows(camera, texture, output.cascades, shadowType, keywords);
        if (texture == nullptr)
            return nullptr;
        // The cascade matrices belong to the map the collector has already read. The texture kept
        // from here on is the screen-space one, so zeros are stored with it instead.
        Matrix4x4f zero;
        for (float& value : zero.m_Data)
            value = 0.0f;
        for (Matrix4x4f& matrix : output.worldToShadow)
            matrix = zero;
    } else {
        // The casters' keywords end here; the receivers' are set when the map is bound.
        SetNoShadowKeywords(keywords);
    }
    // The record takes the texture without a cache entry, which leaves its release to the caller.
    if (uncached != nullptr) {
        uncached->lightInstanceID = instanceID;
        uncached->texture = texture;
        uncached->cascades = output.cascades;
        for (int i = 0; i < 4; ++i)
            uncached->worldToShadow[i] = output.worldToShadow[i];
        return uncached;
    }
    cache.Insert(instanceID, output.cascades, texture, output.worldToShadow);
    // Looked up again so that the caller gets the cache's own entry, as on a hit.
    return cache.Find(instanceID);
}

// Returns the texture to the pool and resets the record, so the released pointer is not kept in
// it.
void ReleaseUncachedShadowMap(CachedShadowMap& map)
{
    if (map.texture != nullptr)
        GetTemporaryRenderTexturePool().Release(map.texture);
    map = CachedShadowMap();
}

Vector4f ComputeLightShadowData(const ShadowCullingData& cull, float strength)
{
    return CalculateLightShadowFade(cull.farClip, strength, cull.shadowDistance, cull.fadeDistance);
}

// Used twice for a collected directional light: before the collector runs, and again when the
// result is bound for drawing.
void SetShadowFadeValues(const ShadowCullingData& cull, float strength)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    const Vector3f& center = cull.fadeCenter;
    // The w component tells the shader whether the fade is measured from a sphere: 1 if so,
    // otherwise 0.
    SetShadowStepVector(*device, LightBuiltins().shadowFadeCenter,
                        Vector4f(center.x, center.y, center.z, cull.fadeSphere ? 1.0f : 0.0f));
    SetShadowStepVector(*device, LightBuiltins().shadowData, ComputeLightShadowData(cull, strength));
}

// Sets everything a receiver's draw reads for this light: matrix, texture, fade, sample offsets
// and keywords. With no device, texture or light it returns early and leaves the keywords as they
// were.
void BindShadowMapForDraw(const CachedShadowMap& map, const ActiveLight& light, const ShadowCullingData& cull,
                          ShaderKeywordSet& keywords)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || map.texture == nullptr || light.light == nullptr)
        return;
    // Only the first of the four matrices is bound. For a collected directional map it is the zero
    // matrix stored by RenderLightShadowMap.
    device->GetBuiltinParamValues().SetMatrixParam(kShaderMatWorldToShadow, map.worldToShadow[0]);
    SetShadowStepTexture(map.texture);
    if (light.type == kLightTypePoint) {
        const float range = light.light->GetRange();
        const Vector3f position = light.light->GetWorldPosition();
        // The reciprocal lets a distance be scaled to 0 .. 1 by a multiply: a range of 20 gives
        // 0.05. A range of zero or less gives 0 instead of a division by zero.
        SetShadowStepVector(*device, LightBuiltins().lightPositionRange,
                            Vector4f(position.x, position.y, position.z, range > 0.0f ? 1.0f / range : 0.0f));
    }
    SetShadowFadeValues(cull, light.light->GetShadows().m_Strength);
    // Half a texel in texture coordinates, about 0.00049 for a width of 1024. The four offsets
    // below step by it to the corners around the sample point. The floor of 1 keeps the division
    // defined.
    const float x = 0.5f / float(std::max(map.texture->GetWidth(), 1));
    const float y = 0.5f / float(std::max(map.texture->GetHeight(), 1));
    SetShadowStepVector(*device, LightBuiltins().shadowOffsets[0], Vector4f(-x, -y, 0, 0));
    SetShadowStepVector(*device, LightBuiltins().shadowOffsets[1], Vector4f(x, -y, 0, 0));
    SetShadowStepVector(*device, LightBuiltins().shadowOffsets[2], Vector4f(-x, y, 0, 0));
    SetShadowStepVector(*device, LightBuiltins().shadowOffsets[3], Vector4f(x, y, 0, 0));
    // Must stay the same condition as the one that runs the collector in RenderLightShadowMap,
    // because it tells the receivers which of the two kinds of texture they are given.
    const bool screenSpace = light.type == kLightTypeDirectional && GetGraphicsCaps().hasShadowCollectorPass;
    SetShadowKeywords(keywords, light.type, light.light->GetShadows().m_Type, screenSpace, SoftShadowsEnabled());
}

bool MainLightHasDirectionalShadows(const CameraCullResults& results)
{
    const ActiveLights& lights = results.scene.activeLights;
    // When there is a main light it is the first in the list; the empty test guards that index.
    if (!lights.hasMainLight || lights.lights.empty())
        return false;
    const ActiveLight& main = lights.lights[0];
    return main.type == kLightTypeDirectional && main.castsShadows != 0 && main.shadowedLight != nullptr;
}

// Gives each active light the same receiver bounds and leaves the choice of lights to
// RenderForwardLightShadowMaps. The entries point into the results, which stay alive for the call.
void RenderForwardShadowMaps(Camera& camera, const CameraCullResults& results, const MinMaxAABB& receivers)
{
    dynamic_array<ShadowReceiverBounds> lights;
    for (const ActiveLight& light : results.scene.activeLights.lights)
        lights.push_back(ShadowReceiverBounds{&light, receivers});
    RenderForwardLightShadowMaps(camera, results, lights.data(), lights.size());
}

// Fills the camera's cache with the maps of the lights that need one, then puts the camera's
// target and the device's matrices back. Nothing is bound for drawing yet.
void RenderForwardLightShadowMaps(Camera& camera, const CameraCullResults& results, const ShadowReceiverBounds* lights,
                                  size_t count)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || count == 0)
        return;
    const ShadowRenderContext context = MakeShadowRenderContext(camera, results);
    // Read before the loop, since rendering a map replaces the view on the device.
    const Matrix4x4f view = device->GetViewMatrix();
    const Matrix4x4f projection = device->GetProjectionMatrix();
    bool rendered = false;
    {
        // The block writes the cleared keywords back to the globals before the camera is set up
        // again below.
        GlobalShadowKeywords keywords;
        for (size_t i = 0; i < count; ++i) {
            const ActiveLight* light = lights[i].light;
            // The null tests come first because the later ones read through the pointer. Empty
            // bounds mean that nothing would receive the shadow.
            if (light == nullptr || light->shadowedLight == nullptr || lights[i].bounds.IsEmpty() ||
                !LightNeedsShadowMap(*light, *context.cullData))
                continue;
            // The result is not needed here: the map stays in the camera's cache, where
            // BindForwardShadowMap finds it by the light's instance ID.
            RenderLightShadowMap(camera, camera.GetShadowMapCache(), context, *light, lights[i].bounds, keywords.set);
            // Set even if the map came from the cache or failed, as a failed attempt can already
            // have changed the device's state.
            rendered = true;
        }
        SetNoShadowKeywords(keywords.set);
    }
    if (!rendered)
        return;
    camera.SetupRender(kSetupRenderTarget);
    device->SetViewMatrix(view);
    device->SetProjectionMatrix(projection);
}

// Expects RenderForwardLightShadowMaps to have run for this camera. It never renders, and a light
// without a cached map gives false with the global keywords untouched.
bool BindForwardShadowMap(Camera& camera, const CameraCullResults& results, const ActiveLight& light)
{
    if (light.light == nullptr || light.shadowedLight == nullptr)
        return false;
    const CachedShadowMap* map = camera.GetShadowMapCache().Find(light.light->GetInstanceID());
    if (map == nullptr || map->texture == nullptr)
        return false;
    GlobalShadowKeywords keywords;
    BindShadowMapForDraw(*map, light, results.scene.shadowCullData, keywords.set);
    return true;
}

// Takes the shadow keywords out of the global set, so that later draws do not pick up those of the
// last bound light.
void ClearForwardShadowKeywords()
{
    GlobalShadowKeywords keywords;
    SetNoShadowKeywords(keywords.set);
}

// Renders or finds one light's map and binds it. Returns null, with the shadow keywords cleared,
// when the light gets no shadow. The texture and the release flag are to be passed on to
// FinishPathLightShadowMap after the draws.
RenderTexture* BindPathLightShadowMap(Camera& camera, const CameraCullResults& results, const ActiveLight& light,
                                      const MinMaxAABB& receivers, bool cacheNew, bool& release)
{
    release = false;
    // Declared ahead of the early returns, so that each of them writes its keywords back.
    GlobalShadowKeywords keywords;
    const ShadowCullingData& cull = results.scene.shadowCullData;
    GfxDevice* device = GetUncheckedGfxDevice();
    // The cull gave the light its shadow data where the device draws shadows; the quality level can still turn
    // them off.
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool qualityShadows =
        quality != nullptr && !quality->GetQualitySettings().empty() && quality->GetCurrent().shadows != 0;
    if (device == nullptr || light.light == nullptr || light.shadowedLight == nullptr || receivers.IsEmpty() ||
        !qualityShadows || !LightNeedsShadowMap(light, cull)) {
        SetNoShadowKeywords(keywords.set);
        return nullptr;
    }
    const Matrix4x4f view = device->GetViewMatrix();
    const Matrix4x4f projection = device->GetProjectionMatrix();
    const ShadowRenderContext context = MakeShadowRenderContext(camera, results);
    CachedShadowMap uncached;
    const CachedShadowMap* map = RenderLightShadowMap(camera, camera.GetShadowMapCache(), context, light, receivers,
                                                      keywords.set, cacheNew ? nullptr : &uncached);
    // Restored before the result is tested, so a failed rendering leaves the caller's matrices in
    // place too.
    device->SetViewMatrix(view);
    device->SetProjectionMatrix(projection);
    if (map == nullptr || map->texture == nullptr) {
        SetNoShadowKeywords(keywords.set);
        return nullptr;
    }
    BindShadowMapForDraw(*map, light, cull, keywords.set);
    // Comparing addresses, not testing cacheNew, matters: with cacheNew false a cache hit still
    // returns the cache's entry, and releasing that texture would leave the cache with a map it no
    // longer owns.
    release = map == &uncached;
    // The texture is returned and not the record, because the local record ends with this
    // function.
    return map->texture;
}

// Ends what BindPathLightShadowMap began. A cached map is left to its cache, a null one is
// accepted, and the keywords are cleared in either case.
void FinishPathLightShadowMap(RenderTexture* map, bool release)
{
    if (map != nullptr && release)
        GetTemporaryRenderTexturePool().Release(map);
    GlobalShadowKeywords keywords;
    SetNoShadowKeywords(keywords.set);
}
