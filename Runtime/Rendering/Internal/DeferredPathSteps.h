#pragma once
// The steps the light pre-pass and deferred shading runs share around their own passes: the opening (record
// order, the camera target, or everything handed to the forward path), the base pass's load actions, clear and
// geometry between camera events 4 and 5, the path's depth textures, the lighting stage's device state, the
// combine pass between camera events 8 and 9, and the close. Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Rendering/CameraRenderLoop.h"

#include <cstdint>

class GfxDevice;
class RenderTexture;
class Texture;
struct DeferredPathOutputs;

// The device clear masks the paths' clears use, and their black.
constexpr uint32_t kClearColorMask = 1;
constexpr uint32_t kClearStencilMask = 4;
constexpr uint32_t kClearAllMask = 7;
inline constexpr float kClearBlack[4] = {0, 0, 0, 0};

// Sorts the opaque records by the path's order and answers the camera target, created; without one, the target
// bound is cleared, every record becomes a leftover and the answer is null. With a target the passes' own
// stencil is off until the lighting stage is done.
RenderTexture* BeginDeferredPathRun(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& opaque,
                                    dynamic_array<RenderObjectRecord>& leftovers,
                                    bool (*order)(const RenderObjectRecord&, const RenderObjectRecord&));

// The base pass's load actions: the colour is never loaded, the depth only when the camera clears nothing.
uint32_t BasePassLoadFlags(const Camera& camera);
// The base pass's clear of the bound targets: the colour to black when the camera clears nothing, else all.
void ClearBasePassTargets(const Camera& camera);
// The base pass's geometry into the bound targets with the camera's view: the path's passes of the light mode
// (leftovers take the records without the path's sub-shader, the stencil marks the objects) between camera
// events 4 and 5.
void DrawBasePassGeometry(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records,
                          dynamic_array<RenderObjectRecord>& leftovers, int32_t pathSlot, int32_t lightMode);

// The leftovers' depth into the path's depth texture (outputs.depth) when it is wanted, with the texture's own
// depth surface or the camera target's; on the camera target's depth, that depth is then resolved into a separate
// texture where the device can (the camera target bound again for it).
void RenderPathDepthTextures(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& leftovers,
                             RenderTexture& cameraTarget, DeferredPathOutputs& outputs, bool ownDepthSurface);
// The depth texture as "_CameraDepthTexture" where the device samples depth textures.
void PublishPathDepthTexture(RenderTexture* depth);

// The lighting stage's and the combine's device state while the scope lasts: no wireframe (put back after).
class WireframeOffScope {
public:
    explicit WireframeOffScope(GfxDevice& device);
    ~WireframeOffScope();
    WireframeOffScope(const WireframeOffScope&) = delete;
    WireframeOffScope& operator=(const WireframeOffScope&) = delete;

private:
    GfxDevice& m_Device;
    bool m_Wireframe;
};

// The combine into the camera target: bound with no odd negative scale, sRGB writes as given, the camera's clear,
// the light buffer ("_LightBuffer") set, camera event 8; the caller draws, then EndCombinePass runs camera event 9
// and turns sRGB writes off.
void BeginCombinePass(CameraRenderLoop& loop, RenderTexture& cameraTarget, bool srgbWrite, Texture* lightBuffer);
void EndCombinePass(CameraRenderLoop& loop);

// When the camera asks for it (depth texture mode bit 2), the depth-normals texture into the outputs; answers
// whether it was asked for (the texture is then bound).
bool RenderPathDepthNormals(CameraRenderLoop& loop, DeferredPathOutputs& outputs);
// The close of a run: the camera's view and no odd negative scale for the camera's draws after the path.
void EndDeferredPathRun(CameraRenderLoop& loop);
