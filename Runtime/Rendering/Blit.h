#pragma once
// Copies through a full-screen quad: a texture (or nothing) drawn with a material over a render texture or the
// back buffer, under the unit orthographic projection. Used by the script graphics calls, the command buffers,
// the cameras and the image filter chain. While a filter of the chain runs, a blit into the chain's destination
// keeps the chain source's depth surface so that later geometry still depth-tests against the scene. Main thread.
#include <cstdint>

class RenderTexture;
class Texture;
struct RenderSurfaceBase;
namespace Vexil {
class Material;
}

// Interns "_MainTex" (done at start-up; every blit also does it on first use).
void InitBlitPropertyIDs();

// A copy through the blit-copy material; a null source with a destination copies the current target's rectangle
// (the rendering camera's current target rectangle while one renders) into the destination instead.
void BlitTexture(Texture* source, RenderTexture* destination);
// Draws the material over the destination with the source as "_MainTex" (pass -1: every pass). The target is
// bound when setTarget is set, or always while a multisampled render texture is active.
void BlitWithMaterial(Texture* source, RenderTexture* destination, Vexil::Material& material, int pass, bool setTarget,
                      int cubeFace);
// Every pass of the material once, with one texture coordinate set per tap offset (at most the 4 sets the
// device takes; offsets hold x, y pairs in texels of the source).
void BlitMultiTap(Texture* source, RenderTexture* destination, Vexil::Material& material, int tapCount,
                  const float* offsets, int cubeFace);
// The texture (null: the back buffer) becomes the only colour target, with its depth or the chain source's.
void SetBlitTarget(RenderTexture* texture, uint32_t flags, int cubeFace);
struct BlitTargetSurfaces {
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
};
BlitTargetSurfaces GetBlitTargetSurfaces(RenderTexture* texture);
// The material over "Hidden/BlitCopy", made on first use; null (logged each call) while that shader is missing.
Vexil::Material* GetBlitCopyMaterial();

// The process-wide chain state: set by the image filter chain around each filter callback.
struct BlitChainState {
    bool inChain = false;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
};
BlitChainState& GetBlitChainState();
