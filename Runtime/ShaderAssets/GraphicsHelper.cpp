/*
 * Holds the shared drawing and state helpers: clears, an immediate-mode quad, fixed-function
 * states and render-target set-up. A clear goes to the device or, for a partial viewport, to a
 * quad drawn with one pass of the clear shader, chosen by the flags. The state helpers resolve
 * property values into plain local data before the device sees them. Apart from a surface's load
 * and store requests, which are reset once copied, what they change is device and shader state.
 */
#include "Runtime/ShaderAssets/GraphicsHelper.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/SubShader.h"

namespace {

// The pass index is flags & 7, which runs from 0 to 7, so with exactly eight passes each
// combination has its own.
constexpr size_t kClearPassCount = 8;

}  // namespace

void ClearCurrentRenderTarget(uint32_t flags, const ColorRGBAf& color, float depth, int32_t stencil,
                              const Tessary::PropertySheet* sheet)
{
    GfxDevice& device = GetGfxDevice();
    SInt32 viewport[4];
    device.GetViewport(viewport);
    // Origin and size must both match: on a 64 by 64 target a viewport of 0, 0, 32, 64 is partial
    // and gets the quad.
    const bool whole = viewport[0] == 0 && viewport[1] == 0 && viewport[2] == device.GetCurrentTargetWidth() &&
                       viewport[3] == device.GetCurrentTargetHeight();
    // The caps flag wins over the viewport test, so with it set a partial viewport also goes to
    // the device.
    if (GetGraphicsCaps().forceDeviceClears || whole) {
        const float rgba[4] = {color.r, color.g, color.b, color.a};
        device.Clear(flags, rgba, depth, stencil);
        return;
    }
    GraphicsHelper::DrawClearQuad(flags, color, sheet);
}

namespace GraphicsHelper {

uint32_t ClearFlagsFor(bool clearDepth, bool clearColor)
{
    // Depth brings stencil with it: depth alone gives 2 | 4 = 6, colour alone 1, both 7.
    return (clearColor ? kGfxClearColor : 0u) | (clearDepth ? kGfxClearDepth | kGfxClearStencil : 0u);
}

void Clear(bool clearDepth, bool clearColor, const ColorRGBAf& color, float depth)
{
    ClearCurrentRenderTarget(ClearFlagsFor(clearDepth, clearColor), color, depth, 0, nullptr);
}

void DrawClearQuad(uint32_t flags, const ColorRGBAf& color, const Tessary::PropertySheet* sheet)
{
    Shader* shader = GetClearShader();
    if (shader == nullptr || shader->GetParsedForm() == nullptr)
        return;
    Tessary::ParsedShader& parsed = *shader->GetParsedForm();
    const int subShader = shader->ChosenSubShaderIndex();
    // The negative test comes first because the cast to size_t would turn -1 into a huge index;
    // the bounds test must precede the element access after it.
    if (subShader < 0 || size_t(subShader) >= parsed.subShaders.size() ||
        parsed.subShaders[size_t(subShader)]->passes.size() != kClearPassCount)
        return;

    // The shader's programs read the colour from the sheet; the caller's sheet keeps its other values.
    Tessary::PropertySheet values = sheet != nullptr ? Tessary::PropertySheet(*sheet) : Tessary::PropertySheet();
    // Set on the copy, and before the state key is computed, so that the key, the pass states and
    // the pass itself all work from the same values.
    values.SetVector(FastPropertyName::FromString("_ClearColor"), Vector4f(color.r, color.g, color.b, color.a));
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    const int32_t key = parsed.ComputeStateKey(&values, globals);
    parsed.UpdatePassStates(key, &values, globals);
    // Uses the key whose states were updated just above. Colour and depth, 1 | 2, select pass 3.
    const ShaderChannelAssignment* channels = shader->ApplyPass(subShader, int(flags & 7u), key, &values, globals);
    if (channels == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    // In wireframe the quad would draw its edges and leave the inside uncleared. The early returns
    // all come before this switch, so none of them can leave the mode changed.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    {
        // The block ends the life of saved straight after the quad, before wireframe is put back.
        SavedDeviceMatrices saved(device);
        LoadUnitOrthoProjection(0, device, -1.0f, 100.0f);
        device.ImmediateBegin(kPrimitiveQuads, channels);
        // The colour travels twice: as vertex colour here and as "_ClearColor" in the sheet.
        device.ImmediateColor(color.r, color.g, color.b, color.a);
        // Each corner has z -100, matching the far value of 100 given to the projection, which
        // puts the quad on the far plane.
        device.ImmediateVertex(0.0f, 0.0f, -100.0f);
        device.ImmediateVertex(0.0f, 1.0f, -100.0f);
        device.ImmediateVertex(1.0f, 1.0f, -100.0f);
        device.ImmediateVertex(1.0f, 0.0f, -100.0f);
        device.ImmediateEnd();
    }
    device.SetWireframe(wireframe);
}

void ClearViewportWithQuad(uint32_t flags, const float color[4], float /*depth*/, int32_t stencil)
{
    Tessary::PropertySheet values;
    // Stored as a float property. DrawClearQuad copies this sheet and adds the colour, so both
    // values reach the shader.
    values.SetFloat(FastPropertyName::FromString("_ClearStencil"), float(stencil));
    DrawClearQuad(flags, ColorRGBAf(color[0], color[1], color[2], color[3]), &values);
}

void DrawQuad(GfxDevice& device, const ShaderChannelAssignment* channels, bool flipV, float uMax, float vMax)
{
    // Flipping swaps only the v ends: with vMax 1 the corners at y 0 get v 1 and those at y 1 get
    // v 0.
    const float vLow = flipV ? vMax : 0.0f;
    const float vHigh = flipV ? 0.0f : vMax;
    device.ImmediateBegin(kPrimitiveQuads, channels);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Each coordinate is set before its vertex, since in immediate mode a vertex takes the
    // attributes current when it is issued.
    device.ImmediateTexCoordAll(0.0f, vLow, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, 0.1f);
    device.ImmediateTexCoordAll(0.0f, vHigh, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(uMax, vHigh, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(uMax, vLow, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, 0.1f);
    device.ImmediateEnd();
}

// None of our devices records display lists yet, so the values are always resolved here; the device's
// recording variants take the unresolved records once one does.
void SetBlendState(GfxDevice& device, const DeviceBlendState* state, const Tessary::FloatVal& alphaRef,
                   const Tessary::PropertySheet* sheet, const Tessary::PropertySheet* fallback)
{
    device.SetBlendState(state, ResolveFixedFunctionValue(alphaRef, sheet, fallback));
}

void SetMaterial(GfxDevice& device, const Tessary::VectorVal& ambient, const Tessary::VectorVal& diffuse,
                 const Tessary::VectorVal& specular, const Tessary::VectorVal& emissive,
                 const Tessary::FloatVal& shininess, const Tessary::PropertySheet* sheet,
                 const Tessary::PropertySheet* fallback)
{
    GfxMaterialParams material;
    // Resolved into a local struct first, so the device receives final numbers rather than sheets;
    // colour and fog below work the same way.
    ResolveFixedFunctionMaterial(material, ambient, diffuse, specular, emissive, shininess, sheet, fallback);
    device.SetMaterial(material);
}

void SetColor(GfxDevice& device, const Tessary::VectorVal& color, const Tessary::PropertySheet* sheet,
              const Tessary::PropertySheet* fallback)
{
    float rgba[4];
    ResolveFixedFunctionColor(rgba, color, sheet, fallback);
    device.SetColor(rgba);
}

void EnableFog(GfxDevice& device, int32_t mode, const Tessary::FloatVal& start, const Tessary::FloatVal& end,
               const Tessary::FloatVal& density, const Tessary::VectorVal& color, const Tessary::PropertySheet* sheet,
               const Tessary::PropertySheet* fallback)
{
    GfxFogParams fog;
    ResolveFixedFunctionFog(fog, mode, start, end, density, color, sheet, fallback);
    device.EnableFog(fog);
}

void SetRenderTargets(GfxDevice& device, int32_t colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                      int32_t mipLevel, int32_t face, int32_t flags)
{
    RenderTargetSetup setup;
    setup.colorCount = colorCount;
    // Null entries are allowed: the slot keeps a null surface and the set-up's initial actions.
    for (int32_t i = 0; i < colorCount && i < kMaxSupportedRenderTargets; ++i) {
        setup.color[i] = colors[i];
        if (colors[i] != nullptr) {
            setup.colorLoadAction[i] = colors[i]->loadAction;
            setup.colorStoreAction[i] = colors[i]->storeAction;
        }
    }
    setup.depth = depth;
    if (depth != nullptr) {
        setup.depthLoadAction = depth->loadAction;
        setup.depthStoreAction = depth->storeAction;
    }
    setup.mipLevel = mipLevel;
    setup.cubeFace = face;
    setup.flags = flags;
    // A second loop, because resetting while copying would lose requests: a surface listed in two
    // slots must hand its actions to both.
    for (int32_t i = 0; i < colorCount && i < kMaxSupportedRenderTargets; ++i) {
        if (colors[i] != nullptr) {
            colors[i]->loadAction = 0;
            colors[i]->storeAction = 0;
        }
    }
    if (depth != nullptr) {
        depth->loadAction = 0;
        depth->storeAction = 0;
    }
    // The set-up carries its own copies of the actions, so the device still gets them although the
    // surfaces now read 0.
    device.SetRenderTargets(setup);
}

}  // namespace GraphicsHelper
