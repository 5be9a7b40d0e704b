/*
 * Declares a camera effect to the scripting runtime as public settings, private working objects
 * and the entry points that connect them. The textures hold baked samples of the curves, not the
 * curves themselves, so an edit to a curve object reaches them only through a bake by
 * UpdateParameters. OnRenderImage draws the frame, and mode, useDepthCorrection and selectiveCc
 * choose its route.
 */
#pragma once
// Each colour channel through a curve baked into a 256-texel row of a lookup texture; optionally blended by a
// depth curve with a second set of curves, and optionally followed by a pass that swaps one selected colour.
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

namespace CameraFx {

// The values are written out and the type is registered with the runtime below, so a new mode
// should take a new number and leave these two alone. Simple asks the camera for no depth texture.
// Advanced does ask for one, even while useDepthCorrection is off, and then still draws with the
// simple material.
enum class ColorCorrectionMode : int32_t { Simple = 0, Advanced = 1 };

struct ColorCorrectionCurves : PostEffectsBase {
    TRANSIL_CLASS(ColorCorrectionCurves);
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, redChannel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, greenChannel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, blueChannel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, useDepthCorrection, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, zCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, depthRedChannel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, depthGreenChannel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, depthBlueChannel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, ccMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, ccDepthMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, selectiveCcMaterial, .Flags(Transil::kFieldPrivate));
    // Laid out as rows of 256 texels, so column x of a row is at x + row * 256. Row 0 holds red,
    // and column x is the curve at x / 255, clamped to 0..1: a red curve from -1 to 2 gives 0 at
    // column 84 and about 0.506 at column 128.
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, rgbChannelTex, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, rgbDepthChannelTex, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, zCurveTex, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, saturation, .Flags(Transil::kFieldPublic));
    // Turning this on costs one temporary of the frame's size, because the swap is a second pass
    // over the curves' result.
    TRANSIL_DECLARE_FIELD(bool, selectiveCc, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, selectiveFromColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, selectiveToColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ColorCorrectionMode, mode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, updateTextures, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, colorCorrectionCurvesShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, simpleColorCorrectionCurvesShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, colorCorrectionSelectiveShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, updateTexturesOnStartup, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void StartSlot();
    bool CheckResourcesSlot();
    void Awake() {}
    // Bakes the curves into the lookup textures (made when missing); nothing when a colour curve is missing.
    void UpdateParameters();
    // Lets a script ask for a bake after it has replaced or edited a curve.
    void UpdateTextures() { UpdateParameters(); }
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::ColorCorrectionMode);
