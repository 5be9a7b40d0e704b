#pragma once
// The render paths' steps around a shadowed light: whether it needs a map for the camera, its map for the
// camera's render (from the camera's shadow map cache, or rendered, collected in screen space where the device
// does that, and cached), the values a shadowed draw reads, and whether the main light casts directional
// shadows. Main thread.
#include "Runtime/Lighting/ShadowMapRender.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class Camera;
class ShadowMapCache;
struct CachedShadowMap;
struct CameraCullResults;
struct ShadowReceiverBounds;

// What the camera's shadow maps are rendered with: its cull's shadow data, the camera as the cascades see it
// (stable fit under the quality level's projection 1, the fade sphere's fraction of its view) and the
// replacement shader (with its tag) the cull was made with. The results must outlive the context.
ShadowRenderContext MakeShadowRenderContext(const Camera& camera, const CameraCullResults& results);

// Directional lights always; a spot or point light only when its sphere starts within the shadow distance.
bool LightNeedsShadowMap(const ActiveLight& light, const ShadowCullingData& cull);

// The light's map for this render of the camera: the cache's, or rendered with the caster keywords set (soft
// where enabled) and, for a directional light on a device that collects in screen space, replaced by the
// collected screen texture (with zero matrices), then cached. Null (nothing cached) when no map results; the
// keywords are then set for no shadows. With `uncached` given, a newly rendered map is not cached but written
// there (and that is answered): the caller gives its texture back with ReleaseUncachedShadowMap after the light.
// A map the cache already holds is answered either way.
const CachedShadowMap* RenderLightShadowMap(const Camera& camera, ShadowMapCache& cache,
                                            const ShadowRenderContext& context, const ActiveLight& light,
                                            const MinMaxAABB& receivers, ShaderKeywordSet& keywords,
                                            CachedShadowMap* uncached = nullptr);

// Gives the texture of a map RenderLightShadowMap left out of the cache back to the pool and forgets it.
void ReleaseUncachedShadowMap(CachedShadowMap& map);

// A light's "_LightShadowData" for the camera: 1 - strength, far / shadow distance, and the scale and offset of
// the fade over the last fifth of the shadow distance before the cull's fade distance.
Vector4f ComputeLightShadowData(const ShadowCullingData& cull, float strength);
// The receivers' fade: "vexil_ShadowFadeCenterAndType" (the camera, or the fade sphere's centre with type 1) and
// the light's "_LightShadowData".
void SetShadowFadeValues(const ShadowCullingData& cull, float strength);

// What a draw shadowed by the map reads: "_World2Shadow", "_ShadowMapTexture", for a point light
// "_LightPositionRange", the fade values, the four half-texel offsets, and the light's shadow keywords (screen
// space for a collected map, soft where enabled).
void BindShadowMapForDraw(const CachedShadowMap& map, const ActiveLight& light, const ShadowCullingData& cull,
                          ShaderKeywordSet& keywords);

// The cull's first active light is the main light, directional, with its casters culled for shadows.
bool MainLightHasDirectionalShadows(const CameraCullResults& results);

// The forward path's shadows: the maps of the shadowed lights that need one, each over the receivers it reaches
// (the device's view and projection kept, the camera's target bound again, the shadow keywords then off), or of
// every shadowed light of the cull over one box; a light's map bound for a receiver's pass, and the keywords off
// after it.
void RenderForwardLightShadowMaps(Camera& camera, const CameraCullResults& results, const ShadowReceiverBounds* lights,
                                  size_t count);
void RenderForwardShadowMaps(Camera& camera, const CameraCullResults& results, const MinMaxAABB& receivers);
bool BindForwardShadowMap(Camera& camera, const CameraCullResults& results, const ActiveLight& light);
void ClearForwardShadowKeywords();

// The light pre-pass and deferred paths' shadows of one light (DeferredLightingHooks::bindLightShadowMap and
// finishLightShadowMap): its map bound for the light's passes, then given back when it was left out of the cache.
RenderTexture* BindPathLightShadowMap(Camera& camera, const CameraCullResults& results, const ActiveLight& light,
                                      const MinMaxAABB& receivers, bool cacheNew, bool& release);
void FinishPathLightShadowMap(RenderTexture* map, bool release);
