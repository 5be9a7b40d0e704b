#pragma once
// The light pre-pass path: a base pass writes each opaque object's normal and specular power into "Deferred
// NormalsSpec" (the stencil marking the objects), the lighting stage fills the light buffer, and a final pass
// draws the objects again over the light buffer. Records whose shader has no pre-pass sub-shader come back as
// leftovers for the forward path. Also the helpers the deferred shading path shares: the record order, the
// render-state key, the geometry walk, the depth copy and the depth-normals texture; the lights themselves are
// drawn by Internal/PathLights.h. Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstdint>

class MaterialPropertyBlock;
struct RenderSurfaceBase;
class RenderTexture;

// What a pre-pass or deferred run hands back: the depth texture of the scene, the depth-normals texture (null
// when the camera does not ask for it), and whether the depth texture is a separate depth-format copy.
struct DeferredPathOutputs {
    RenderTexture* depth = nullptr;
    RenderTexture* depthNormals = nullptr;
    bool separateDepth = false;
};

// Built-in slots of the paths' intermediates.
enum : int {
    kSlotDepthNormals = 4,
    kSlotDeferredDepth = 5,
    kSlotBasePassDepth = 6,
    kSlotNormalsSpec = 7,
    kSlotLightBuffer = 8,
    kSlotGBuffer0 = 10,
};

// Sort key order (true when a draws before b): renderer sort key, queue, coarse distance, lightmaps, static
// batch (descending), material, sort distance (descending), and for the pre-pass the sorting group (descending).
bool ComparePrePassRecords(const RenderObjectRecord& a, const RenderObjectRecord& b);
bool CompareDeferredRecords(const RenderObjectRecord& a, const RenderObjectRecord& b);

// The state one record draws with; consecutive records of equal keys batch.
struct PrePassStateKey {
    const Vexil::Material* material = nullptr;
    const Shader* shader = nullptr;
    uint32_t propertiesHash = 0;
    int32_t subShader = -1;
    bool oddNegativeScale = false;
    float lodFade = 0.0f;
    uint32_t lightmapIndices = 0;
};
// subShader: the record's, or the one the path chose for it.
PrePassStateKey MakePrePassStateKey(const RenderObjectRecord& record, int32_t subShader);
bool PrePassStateKeyDiffers(const PrePassStateKey& a, const PrePassStateKey& b);

// The sub-shader a record draws with on the path (3 light pre-pass, 4 deferred in the shader's render-path
// table): the record's own choice, else the shader's; -1 when it has none.
int32_t PathSubShaderIndex(const RenderObjectRecord& record, int32_t pathSlot);

// Draws the records' passes of the light mode in order, batching equal states. leftovers (null: none) receives
// the records without a sub-shader of the path; with stencil set, each pass writes the base-pass stencil
// reference (objects 128, unlightmapped 64, beyond the shadow distance 32).
void DrawPathGeometry(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records, int32_t pathSlot,
                      int32_t lightMode, dynamic_array<RenderObjectRecord>* leftovers, bool stencil);

// Whether the forward leftovers' depth joins the path's depth texture: the device samples depth textures and the
// camera wants a depth texture, or the main light is directional with shadows (the lighting library says).
bool WantsShadowReceiverDepth(const CameraRenderLoop& loop);
// The depth of the records (the path's leftovers) through their shadow-caster passes into the colour surface with
// the depth surface (of owner), only statically batched renderers batched. Unless the camera wants a depth
// texture, only the shadow receivers among them are drawn.
void RenderShadowReceiverDepth(CameraRenderLoop& loop, RenderTexture& owner,
                               const dynamic_array<RenderObjectRecord>& records, RenderSurfaceBase* color,
                               RenderSurfaceBase* depth);
// When the camera asks for it, the stencil of the camera target (the paths' object marks) is cleared to 0 after
// the lighting stage; the camera target is then active.
void ClearStencilAfterLighting(Camera& camera, RenderTexture& cameraTarget);

// OpenGL ES 3 only: copies the camera target's depth into "Deferred Depth" (slot 5), which becomes the
// separate depth texture of the outputs.
void ResolveDeferredDepthTexture(CameraRenderLoop& loop, RenderTexture& cameraTarget, DeferredPathOutputs& outputs);
// When the camera asks for it: "Camera DepthNormals" (slot 4, "_CameraDepthNormalsTexture") from the combine
// shader over the depth and normals textures; null without that shader.
RenderTexture* RenderDepthNormalsTexture(CameraRenderLoop& loop);

// A temporary of the camera target's size (or of the size given), named, point filtered and created.
RenderTexture* GetPathTemporary(const char* name, const RenderTexture& cameraTarget, int32_t depthFormat,
                                RenderTextureFormat format, int32_t readWrite, uint32_t options = 0, int32_t width = 0,
                                int32_t height = 0);

void DoPrePassRenderLoop(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& opaque,
                         dynamic_array<RenderObjectRecord>& leftovers, bool linear, DeferredPathOutputs& outputs);
