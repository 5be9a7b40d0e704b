#pragma once
// The lighting stage the light pre-pass and deferred shading paths share: every visible light of the camera
// drawn over the screen as the smallest shape that covers it (an icosahedron, or an icosphere once it covers more
// than a quarter of the screen's height, a pyramid for a spot light, a screen rectangle for a directional light
// or a light whose reach crosses both clip planes), the stencil keeping it off the objects of the layers it
// leaves out and, for a light inside the view, off the pixels outside its volume. The main light is drawn last.
// What a light is drawn with comes with its ActiveLight record, and from the lighting library through
// DeferredLightingHooks, a shadowed light's map too. Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstdint>

struct ActiveLight;
class Camera;
class CameraRenderLoop;
class Mesh;
class RenderTexture;
struct ShadowCullingData;
struct RenderObjectRecord;
struct ShaderChannelAssignment;
struct DeferredLightPassContext;
namespace Vexil {
class Material;
}

// Which stencil bit (3 down to 0) marks the objects of each layer that some light leaves out: the first four such
// layers from layer 0 up get one each; the others get none (-1) and are lit by every light.
struct LightLayerStencilMap {
    uint32_t layerMask = 0;  // the layers some light leaves out
    int32_t bitIndex[32];
    int32_t layerCount = 0;  // of the mask's layers, with or without a bit
};
// The layers that some light of the scene leaves out (the lighting library says; none without it).
uint32_t CollectExcludedLightLayers();
LightLayerStencilMap BuildLightLayerStencilMap(uint32_t excludedLayers);
// The stencil bit of an object on the layer; 0 for none.
uint32_t GetLightLayerStencilBit(const LightLayerStencilMap& map, int layer);
// The bits of the layers the light leaves out; 0 for a light of every layer.
uint32_t GetLightStencilExclusionBits(const ActiveLight& light, const LightLayerStencilMap& map);

// The light volumes, meshes of the default resources: a unit icosahedron and icosphere around the origin, and a
// pyramid with its apex at the origin and its unit base at z = 1. Held by instance ID, looked up on first use.
struct LightVolumeMeshes {
    SInt32 icosphere = 0;
    SInt32 icosahedron = 0;
    SInt32 pyramid = 0;
};
LightVolumeMeshes& GetLightVolumeMeshes();
// Looks up the meshes not found yet; false when one of them is missing (a light of its shape then logs that it
// cannot be drawn, once).
bool LoadLightVolumeMeshes();
void ResetLightVolumeMeshes();

enum LightGeometry : int {
    kLightGeometryIcosahedron = 0,
    kLightGeometryIcosphere = 1,
    kLightGeometryPyramid = 2,
    kLightGeometryQuad = 3,
};
LightGeometry ChooseLightGeometry(const ActiveLight& light, bool asQuad);
// The light's geometry through the pass applied: a mesh scaled to its reach, or the screen rectangle at the near
// plane as one immediate quad under a unit orthographic projection (each corner's camera-space point as its
// normal); the device's matrices are restored afterwards. A missing mesh draws nothing.
void DrawLightGeometry(Camera& camera, const ActiveLight& light, bool asQuad, const ShaderChannelAssignment& pass);

// "_LightMatrix0" of a light drawn by the paths: the world-to-light matrix of a point light, of a directional
// light mapped onto its cookie's size (at least 1e-4), of a spot light projected onto its cone's base.
Matrix4x4f GetPathLightMatrix(const ActiveLight& light);
// "_LightTexture0" of the lighting material: the light's cookie, for a spot light without one the scene's spot
// cookie; otherwise left as it is.
void SetLightCookieTexture(Vexil::Material& material, const ActiveLight& light);

// "vexil_Ambient": the scene's ambient sky colour, its red, green and blue in linear colour space when the
// frame is linear (alpha as it is).
void PublishPathAmbient(bool linear);

// "vexil_LightmapFade": the camera's lightmap fade (the lighting library's), whole, or with z and w 1 unless the
// scene's lightmaps are dual.
void PublishLightmapFade(const Camera& camera, bool whole);

void InitPrePassPropertyIDs();
void InitDeferredPropertyIDs();

// One run's lighting stage: the lighting material, the camera's kind, and where the lights go. The pre-pass
// makes its light buffer with the first light drawn; deferred shading draws into RT3 through its context.
struct PathLightsStage {
    Vexil::Material* material = nullptr;
    RenderTexture* cameraTarget = nullptr;
    bool hdr = false;
    const DeferredLightPassContext* deferred = nullptr;  // null for the pre-pass
    RenderTexture* lightBuffer = nullptr;                // the pre-pass's, once made
    int lightsDrawn = 0;
    // The shadow receivers' bounds (grown by 0.01), and whether the forward-drawn leftovers hold receivers that
    // read the camera's cached maps after the path.
    MinMaxAABB receivers;
    bool leftoversReceive = false;
    dynamic_array<RenderTexture*> uncachedShadowMaps;  // given back after the last light
};
// The stage's shadow receivers among the path's records and its leftovers: those that ask for shadows and whose
// bounds reach within the cull's shadow distance along the view (all without the cull's shadow data).
void GatherPathShadowReceivers(const dynamic_array<RenderObjectRecord>& records,
                               const dynamic_array<RenderObjectRecord>& leftovers, const ShadowCullingData* cull,
                               PathLightsStage& stage);
// Every light of the camera's cull that is on screen, in order, the main light last; the shadow maps left out of
// the camera's cache given back after them.
void RenderPathLights(CameraRenderLoop& loop, PathLightsStage& stage);
