/*
 * Recolours the frame through curves baked into small lookup textures. CheckResourcesSlot provides
 * the materials and textures, UpdateParameters samples the curves into them, and OnRenderImage
 * draws with the results, optionally blending in depth curves and then running a selective colour
 * pass. Baking happens on the first render after updateTexturesOnStartup is set, so a curve edited
 * later has no effect until UpdateParameters runs again. Saturation and the selective colours are
 * passed on every render and need no baking.
 */
#include "Packages/ImageEffects/ColorCorrectionCurves.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct ColorCorrectionCurvesIds {
    int32_t rgbDepthTex = PropertyId("_RgbDepthTex");
    int32_t rgbTex = PropertyId("_RgbTex");
    int32_t saturation = PropertyId("_Saturation");
    // This name and the next have no leading underscore; they must match the shader's spelling
    // exactly.
    int32_t selColor = PropertyId("selColor");
    int32_t targetColor = PropertyId("targetColor");
    int32_t zCurve = PropertyId("_ZCurve");
};

const ColorCorrectionCurvesIds& IdsColorCorrectionCurves() { return IdsOnce<ColorCorrectionCurvesIds>(); }

}  // namespace

namespace {

// The straight curve from (0, 0) to (1, 1): a fresh effect's curves.
AnimationCurve* CurvesIdentity()
{
    auto* curve = Transil::New<AnimationCurve>();
    auto* keys = Transil::Array<Keyframe>::New(2);
    (*keys)[0] = Keyframe{0.0f, 0.0f, 1.0f, 1.0f};
    (*keys)[1] = Keyframe{1.0f, 1.0f, 1.0f, 1.0f};
    curve->SetKeys(keys);
    return curve;
}

// The curve's value at the time clamped to 0..1 (NaN: 0), as the grey texel the lookup textures hold.
Color CurvesTexel(AnimationCurve* curve, float time)
{
    float v = Ref<AnimationCurve>(curve)->Evaluate(time);
    // NaN is tested first because std::clamp would let it through: both of its comparisons are
    // false for NaN.
    v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    return Color{v, v, v, 1.0f};
}

// Returns an existing texture untouched, so the height counts only at creation. The width of 256
// gives one column for each step of an 8-bit channel.
Texture2D* CurvesLookup(Texture2D* texture, int32_t height)
{
    if (Present(texture))
        return texture;
    return Transil::New<Texture2D>(256, height, Texture2D::kFormatARGB32, false, true);
}

}  // namespace

void ColorCorrectionCurves::Ctor()
{
    PostEffectsBase::Ctor();
    redChannel = CurvesIdentity();
    greenChannel = CurvesIdentity();
    blueChannel = CurvesIdentity();
    useDepthCorrection = false;
    zCurve = CurvesIdentity();
    depthRedChannel = CurvesIdentity();
    depthGreenChannel = CurvesIdentity();
    depthBlueChannel = CurvesIdentity();
    saturation = 1.0f;
    selectiveCc = false;
    selectiveFromColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    selectiveToColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    mode = ColorCorrectionMode::Simple;
    updateTextures = true;
    updateTexturesOnStartup = true;
}

void ColorCorrectionCurves::StartSlot()
{
    CheckResources();
    // Makes the next OnRenderImage bake the curves, even if they were baked before Start ran.
    updateTexturesOnStartup = true;
}

bool ColorCorrectionCurves::CheckResourcesSlot()
{
    // The mode only affects this support check; OnRenderImage chooses the depth path by
    // useDepthCorrection.
    CheckSupport(mode == ColorCorrectionMode::Advanced);
    ccMaterial = CheckShaderAndCreateMaterial(simpleColorCorrectionCurvesShader, ccMaterial);
    ccDepthMaterial = CheckShaderAndCreateMaterial(colorCorrectionCurvesShader, ccDepthMaterial);
    selectiveCcMaterial = CheckShaderAndCreateMaterial(colorCorrectionSelectiveShader, selectiveCcMaterial);
    // Rows 0, 1 and 2 hold red, green and blue; the fourth row is not written by UpdateParameters.
    // The depth curve needs a single row.
    rgbChannelTex = CurvesLookup(rgbChannelTex, 4);
    rgbDepthChannelTex = CurvesLookup(rgbDepthChannelTex, 4);
    zCurveTex = CurvesLookup(zCurveTex, 1);
    for (Texture2D* texture : {rgbChannelTex, rgbDepthChannelTex, zCurveTex}) {
        Ref<Texture2D> lookup = texture;
        lookup->set_hideFlags(kDontSave);
        lookup->set_wrapMode(1);
    }
    return EndResourceCheck();
}

// Samples the curves into the lookup textures. If a main colour curve is missing it returns before
// touching any texel, so the previous lookup stays in use.
void ColorCorrectionCurves::UpdateParameters()
{
    // Has to come first, since the textures written below are created by this check.
    CheckResources();
    if (redChannel == nullptr || greenChannel == nullptr || blueChannel == nullptr)
        return;
    // The depth curves are baked only when all four are there (a missing one leaves their textures as they were).
    const bool depth =
        zCurve != nullptr && depthRedChannel != nullptr && depthGreenChannel != nullptr && depthBlueChannel != nullptr;
    Ref<Texture2D> rgb = rgbChannelTex;
    Ref<Texture2D> rgbDepth = rgbDepthChannelTex;
    Ref<Texture2D> z = zCurveTex;
    for (float i = 0.0f; i <= 1.0f; i += 1.0f / 255.0f) {
        const int32_t x = static_cast<int32_t>(std::floor(i * 255.0f));
        rgb->SetPixel(x, 0, CurvesTexel(redChannel, i));
        rgb->SetPixel(x, 1, CurvesTexel(greenChannel, i));
        rgb->SetPixel(x, 2, CurvesTexel(blueChannel, i));
        if (!depth)
            continue;
        z->SetPixel(x, 0, CurvesTexel(zCurve, i));
        rgbDepth->SetPixel(x, 0, CurvesTexel(depthRedChannel, i));
        rgbDepth->SetPixel(x, 1, CurvesTexel(depthGreenChannel, i));
        rgbDepth->SetPixel(x, 2, CurvesTexel(depthBlueChannel, i));
    }
    // SetPixel changes the copy in main memory, and Apply uploads it, so one call after the loop
    // serves all the texels.
    rgb->Apply();
    rgbDepth->Apply();
    z->Apply();
}

void ColorCorrectionCurves::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    // Clearing the flag afterwards limits the cost of 256-column baking to one render instead of
    // every frame.
    if (updateTexturesOnStartup) {
        UpdateParameters();
        updateTexturesOnStartup = false;
    }
    if (useDepthCorrection) {
        Ref<Camera> camera = GetComponent<Camera>();
        // Adds the depth bit without dropping modes that others have set on the camera.
        camera->set_depthTextureMode(static_cast<DepthTextureMode>(
            static_cast<int32_t>(camera->get_depthTextureMode()) | static_cast<int32_t>(DepthTextureMode::Depth)));
    }
    FrameTemporaries temporaries;
    RenderTexture* target = destination;
    // The selective pass reads the corrected image and writes the destination, so the first pass
    // needs a separate target of the source's size. Without it the first pass draws straight into
    // the destination.
    if (selectiveCc) {
        Ref<RenderTexture> src = source;
        target = temporaries.Get(src->get_width(), src->get_height());
    }
    // Both branches apply the colour curves and saturation; this one also hands over the depth
    // curve and a second set of colour curves.
    if (useDepthCorrection) {
        Ref<Material> mat = ccDepthMaterial;
        mat->SetTexture(IdsColorCorrectionCurves().rgbTex, rgbChannelTex);
        mat->SetTexture(IdsColorCorrectionCurves().zCurve, zCurveTex);
        mat->SetTexture(IdsColorCorrectionCurves().rgbDepthTex, rgbDepthChannelTex);
        mat->SetFloat(IdsColorCorrectionCurves().saturation, saturation);
        Graphics::Blit(source, target, mat);
    } else {
        Ref<Material> mat = ccMaterial;
        mat->SetTexture(IdsColorCorrectionCurves().rgbTex, rgbChannelTex);
        mat->SetFloat(IdsColorCorrectionCurves().saturation, saturation);
        Graphics::Blit(source, target, mat);
    }
    if (selectiveCc) {
        Ref<Material> mat = selectiveCcMaterial;
        mat->SetColor(IdsColorCorrectionCurves().selColor, selectiveFromColor);
        mat->SetColor(IdsColorCorrectionCurves().targetColor, selectiveToColor);
        Graphics::Blit(target, destination, mat);
        // Released after the blit that reads it. Without the selective pass the target is the
        // caller's destination and must not be released here.
        temporaries.Release(target);
    }
}

TRANSIL_DEFINE_CLASS(ColorCorrectionCurves, "CameraFx", "ColorCorrectionCurves", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Color Adjustments/Color Correction (Curves, Saturation)");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD_AS(StartSlot, "Start").Virtual();
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(UpdateParameters);
    TRANSIL_METHOD(UpdateTextures);
    TRANSIL_METHOD(OnRenderImage);
}

}  // namespace CameraFx

// The numbers must stay equal to those of the C++ enumeration, because this table gives them their
// names.
TRANSIL_DEFINE_ENUM(CameraFx::ColorCorrectionMode, "CameraFx", "ColorCorrectionMode", "Packages")
{
    b.Value("Simple", 0);
    b.Value("Advanced", 1);
}
