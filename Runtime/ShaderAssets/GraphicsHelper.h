#pragma once
// Small render-state operations several subsystems share and that must act alike on every device: clearing the
// current target (by the device or with the clear shader's quad), one textured quad over the viewport, fixed-
// function states whose values may come from property sheets, and render-target set-up. They are the route
// for binding shaders from the main thread. Main thread only.
#include "Runtime/Foundation/Color.h"
#include "Runtime/GraphicsDevice/RenderSurface.h"
#include "Runtime/Shaders/ShaderValues.h"

#include <cstdint>

class GfxDevice;
struct DeviceBlendState;
struct ShaderChannelAssignment;
namespace Tessary {
class PropertySheet;
}

// Clears what the viewport covers: through the device when the viewport is the whole target (or the device
// asks for device clears), else with the clear quad, which ignores depth and stencil (the stencil value comes
// from the sheet's "_ClearStencil"). flags: 1 colour, 2 depth, 4 stencil.
void ClearCurrentRenderTarget(uint32_t flags, const ColorRGBAf& color, float depth, int32_t stencil,
                              const Tessary::PropertySheet* sheet);

namespace GraphicsHelper {

// The script clear: colour as asked, depth and stencil together, stencil value 0.
void Clear(bool clearDepth, bool clearColor, const ColorRGBAf& color, float depth);
uint32_t ClearFlagsFor(bool clearDepth, bool clearColor);

// Draws the clear shader's pass (flags & 7) as a quad over the viewport. Nothing without the clear shader or
// when its sub-shader does not have eight passes.
void DrawClearQuad(uint32_t flags, const ColorRGBAf& color, const Tessary::PropertySheet* sheet);
// The clear quad a device draws when it cannot clear part of its target itself: the colour, with the stencil
// value as "_ClearStencil". The depth written is the far plane's whatever depth is asked for.
void ClearViewportWithQuad(uint32_t flags, const float color[4], float depth, int32_t stencil);

// One white quad over the unit square with texture coordinates up to (uMax, vMax), v running down with flipV.
// The caller sets up the matrices.
void DrawQuad(GfxDevice& device, const ShaderChannelAssignment* channels, bool flipV, float uMax, float vMax);

// The states, with values resolved from the sheet, then the fallback sheet, then the defaults.
void SetBlendState(GfxDevice& device, const DeviceBlendState* state, const Tessary::FloatVal& alphaRef,
                   const Tessary::PropertySheet* sheet, const Tessary::PropertySheet* fallback);
void SetMaterial(GfxDevice& device, const Tessary::VectorVal& ambient, const Tessary::VectorVal& diffuse,
                 const Tessary::VectorVal& specular, const Tessary::VectorVal& emissive,
                 const Tessary::FloatVal& shininess, const Tessary::PropertySheet* sheet,
                 const Tessary::PropertySheet* fallback);
void SetColor(GfxDevice& device, const Tessary::VectorVal& color, const Tessary::PropertySheet* sheet,
              const Tessary::PropertySheet* fallback);
void EnableFog(GfxDevice& device, int32_t mode, const Tessary::FloatVal& start, const Tessary::FloatVal& end,
               const Tessary::FloatVal& density, const Tessary::VectorVal& color, const Tessary::PropertySheet* sheet,
               const Tessary::PropertySheet* fallback);

// Hands the surfaces to the device with their pending load and store requests, which are then consumed.
void SetRenderTargets(GfxDevice& device, int32_t colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                      int32_t mipLevel, int32_t face, int32_t flags);

}  // namespace GraphicsHelper
