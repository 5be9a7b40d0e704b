/*
 * Declares an image effect component that keeps its settings, shaders, materials and work textures
 * as fields of one object, so its methods share state through members as well as through
 * arguments. The public fields are the tuning values, shaders and bokeh texture; the private ones
 * hold the materials, working numbers and per-frame textures. Two methods yield whole-number
 * dividers, and AllocateTextures takes such a pair to size the work textures, which are valid from
 * that call until ReleaseTextures.
 */
#pragma once
// The older depth of field: a circle of confusion from the depth texture written into the frame's alpha, a
// medium- and a low-resolution blurred copy composed by it, an optional foreground blurred on its own, and
// optional bokeh shapes splatted as one textured quad per texel of a small spot texture (the Quads grids).
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/TextureAPI.h"

namespace CameraFx {

// Numbered from 1, so a field that is still zero matches neither name.
enum class Dof34QualitySetting : int32_t { OnlyBackground = 1, BackgroundAndForeground = 2 };
// The order runs against the names: High is the smallest number and Low the largest, so a test
// such as value > Medium selects Low.
enum class DofResolution : int32_t { High = 2, Medium = 3, Low = 4 };
// Any value above High blurs once more.
enum class DofBlurriness : int32_t { Low = 1, High = 2, VeryHigh = 4 };
// Bit 0 the background, bit 1 the foreground.
enum class BokehDestination : int32_t { Background = 1, Foreground = 2, BackgroundAndForeground = 3 };

struct DepthOfField34 : PostEffectsBase {
    TRANSIL_CLASS(DepthOfField34);
    // Compile-time constants shared by all instances. A pass number has to follow the order of the
    // passes inside the shader it is used with, so reordering that shader means changing it here
    // too.
    static constexpr int32_t SMOOTH_DOWNSAMPLE_PASS = 6;
    static constexpr float BOKEH_EXTRA_BLUR = 2.0f;

    TRANSIL_DECLARE_FIELD(Dof34QualitySetting, quality, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(DofResolution, resolution, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, simpleTweakMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, focalPoint, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, smoothness, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, focalZDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, focalZStartCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, focalZEndCurve, .Flags(Transil::kFieldPublic));
    // These two differ from the public focalZStartCurve and focalZEndCurve by one letter, and all
    // four are floats, so a mix-up compiles without a warning.
    TRANSIL_DECLARE_FIELD(float, focalStartCurve, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, focalEndCurve, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, focalDistance01, .Flags(Transil::kFieldPrivate));
    // The object may be unset or destroyed while this component lives, so its presence has to be
    // tested before its position is read, as DepthOfFieldScatter does with focalTransform.
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, objectFocus, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, focalSize, .Flags(Transil::kFieldPublic));
    // Spelled with one r, unlike its type DofBlurriness; code that names the field has to use this
    // spelling.
    TRANSIL_DECLARE_FIELD(DofBlurriness, bluriness, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxBlurSpread, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, foregroundBlurExtrude, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, dofBlurShader, .Flags(Transil::kFieldPublic));
    // Each of the three shaders has a private material beside it. DepthOfFieldScatter handles the
    // same pairing by making the material from the shader in its resource check and destroying it
    // in OnDisable.
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, dofBlurMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, dofShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, dofMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, visualize, .Flags(Transil::kFieldPublic));
    // Test it with a bitwise and, not with equality: BackgroundAndForeground is 3 = 1 | 2, so a
    // comparison with Foreground would miss it.
    TRANSIL_DECLARE_FIELD(BokehDestination, bokehDestination, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, widthOverHeight, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, oneOverBaseSize, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, bokeh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, bokehSupport, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, bokehShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, bokehTexture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, bokehScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, bokehIntensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, bokehThreshholdContrast, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, bokehThreshholdLuminance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, bokehDownsample, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, bokehMaterial, .Flags(Transil::kFieldPrivate));
    // The frame's work textures, all temporaries given back before it ends.
    TRANSIL_DECLARE_FIELD(VexilEngine::RenderTexture*, foregroundTexture, .Flags(Transil::kFieldPrivate));
    // A pointer left in one of these fields after the frame's release no longer names a texture
    // that this effect may read or draw into.
    TRANSIL_DECLARE_FIELD(VexilEngine::RenderTexture*, mediumRezWorkTexture, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::RenderTexture*, finalDefocus, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::RenderTexture*, lowRezWorkTexture, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::RenderTexture*, bokehSource, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::RenderTexture*, bokehSource2, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void OnEnableSlot();
    bool CheckResourcesSlot();
    void CreateMaterials();
    void OnDisable();
    // Takes a distance in world units. The method of the same name in DepthOfFieldScatter answers
    // with a fraction of the camera's clip range.
    float FocalDistance01(float worldDist);
    int32_t GetDividerBasedOnQuality();
    // Builds on a divider that is passed in, so the base divider has to be known before this is
    // called.
    int32_t GetLowResolutionDividerBasedOnQuality(int32_t baseDivider);
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
    void Blur(VexilEngine::RenderTexture* from, VexilEngine::RenderTexture* to, DofBlurriness iterations,
              int32_t blurPass, float spread);
    void BlurFg(VexilEngine::RenderTexture* from, VexilEngine::RenderTexture* to, DofBlurriness iterations,
                int32_t blurPass, float spread);
    // Unlike Blur and BlurFg it takes no DofBlurriness, and its scratch texture is handed in by
    // the caller.
    void BlurHex(VexilEngine::RenderTexture* from, VexilEngine::RenderTexture* to, int32_t blurPass, float spread,
                 VexilEngine::RenderTexture* tmp);
    void Downsample(VexilEngine::RenderTexture* from, VexilEngine::RenderTexture* to);
    void AddBokeh(VexilEngine::RenderTexture* bokehInfo, VexilEngine::RenderTexture* tempTex,
                  VexilEngine::RenderTexture* finalTarget);
    void ReleaseTextures();
    void AllocateTextures(bool blurForeground, VexilEngine::RenderTexture* source, int32_t divider,
                          int32_t lowTexDivider);
};

}  // namespace CameraFx

// The macros stand at global scope, so each enum is written with its namespace. All four enums
// above are used in this class and have a line here.
TRANSIL_DECLARE_ENUM(CameraFx::Dof34QualitySetting);
TRANSIL_DECLARE_ENUM(CameraFx::DofResolution);
TRANSIL_DECLARE_ENUM(CameraFx::DofBlurriness);
TRANSIL_DECLARE_ENUM(CameraFx::BokehDestination);
