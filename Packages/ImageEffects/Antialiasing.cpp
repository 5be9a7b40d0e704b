/*
 * Smooths a rendered frame with the one filter that the mode field selects. The resource check
 * builds a material for each filter, whichever mode is active, so the mode can change between
 * frames without further setup. OnRenderImage then runs that check, tests the mode together with
 * its material, and falls back to a plain copy when the pair doesn't match. The tables at the end
 * register the class and its enumeration.
 */
#include "Packages/ImageEffects/Antialiasing.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/String.h"

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct AntialiasingIds {
    // Each string has to match the property name in the shader exactly, including the leading
    // underscore.
    int32_t blurRadius = PropertyId("_BlurRadius");
    int32_t edgeSharpness = PropertyId("_EdgeSharpness");
    int32_t edgeThreshold = PropertyId("_EdgeThreshold");
    int32_t edgeThresholdMin = PropertyId("_EdgeThresholdMin");
    int32_t offsetScale = PropertyId("_OffsetScale");
};

const AntialiasingIds& IdsAntialiasing() { return IdsOnce<AntialiasingIds>(); }

}  // namespace

void AntialiasingAsPostEffect::Ctor()
{
    PostEffectsBase::Ctor();
    mode = AAMode::FXAA3Console;
    showGeneratedNormals = false;
    offsetScale = 0.2f;
    blurRadius = 18.0f;
    edgeThresholdMin = 0.05f;
    edgeThreshold = 0.2f;
    edgeSharpness = 4.0f;
    dlaaSharp = false;
}

// OnRenderImage doesn't call this but makes its own choice by mode, so a new mode needs a case
// here and a branch there.
Material* AntialiasingAsPostEffect::CurrentAAMaterial()
{
    switch (mode) {
    case AAMode::FXAA2:
        return materialFXAAII;
    case AAMode::FXAA3Console:
        return materialFXAAIII;
    case AAMode::FXAA1PresetA:
        // The names differ in style: preset A goes with the material called Preset2, and preset B
        // with Preset3.
        return materialFXAAPreset2;
    case AAMode::FXAA1PresetB:
        return materialFXAAPreset3;
    case AAMode::NFAA:
        return nfaa;
    case AAMode::SSAA:
        return ssaa;
    case AAMode::DLAA:
        return dlaa;
    }
    return nullptr;
}

bool AntialiasingAsPostEffect::CheckResourcesSlot()
{
    CheckSupport(false);
    materialFXAAPreset2 = CreateMaterial(shaderFXAAPreset2, materialFXAAPreset2);
    materialFXAAPreset3 = CreateMaterial(shaderFXAAPreset3, materialFXAAPreset3);
    materialFXAAII = CreateMaterial(shaderFXAAII, materialFXAAII);
    materialFXAAIII = CreateMaterial(shaderFXAAIII, materialFXAAIII);
    nfaa = CreateMaterial(nfaaShader, nfaa);
    ssaa = CreateMaterial(ssaaShader, ssaa);
    dlaa = CreateMaterial(dlaaShader, dlaa);
    // An absent supersampling shader cannot be asked whether it runs: it counts as one that doesn't.
    if (!Present(ssaaShader) || !Ref<Shader>(ssaaShader)->get_isSupported()) {
        // This applies whatever the mode is: with FXAA2 selected, a missing supersampling shader
        // still turns the effect off.
        NotSupported();
        ReportAutoDisable();
    }
    return isSupported;
}

void AntialiasingAsPostEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<RenderTexture> src = source;
    // Each branch needs both the mode and a material; without the material, control falls through
    // to the copy in the last branch.
    if (mode == AAMode::FXAA3Console && Present(materialFXAAIII)) {
        Ref<Material> mat = materialFXAAIII;
        mat->SetFloat(IdsAntialiasing().edgeThresholdMin, edgeThresholdMin);
        mat->SetFloat(IdsAntialiasing().edgeThreshold, edgeThreshold);
        mat->SetFloat(IdsAntialiasing().edgeSharpness, edgeSharpness);
        Graphics::Blit(source, destination, mat);
    } else if (mode == AAMode::FXAA1PresetB && Present(materialFXAAPreset3)) {
        Graphics::Blit(source, destination, materialFXAAPreset3);
    } else if (mode == AAMode::FXAA1PresetA && Present(materialFXAAPreset2)) {
        src->set_anisoLevel(4);
        Graphics::Blit(source, destination, materialFXAAPreset2);
        // The level is set to 0, not put back: a source that came in at 2 leaves at 0.
        src->set_anisoLevel(0);
    } else if (mode == AAMode::FXAA2 && Present(materialFXAAII)) {
        Graphics::Blit(source, destination, materialFXAAII);
    } else if (mode == AAMode::SSAA && Present(ssaa)) {
        Graphics::Blit(source, destination, ssaa);
    } else if (mode == AAMode::DLAA && Present(dlaa)) {
        src->set_anisoLevel(0);
        FrameTemporaries temporaries;
        // DLAA takes two draws, and the second reads what the first wrote, so a texture of the
        // source's size holds the result between them.
        RenderTexture* interim = temporaries.Get(src->get_width(), src->get_height());
        Graphics::Blit(source, interim, dlaa, 0);
        // Pass 0 has prepared the image; pass 2 is the sharp variant and pass 1 the soft one.
        Graphics::Blit(interim, destination, dlaa, dlaaSharp ? 2 : 1);
        temporaries.Release(interim);
    } else if (mode == AAMode::NFAA && Present(nfaa)) {
        src->set_anisoLevel(0);
        Ref<Material> mat = nfaa;
        mat->SetFloat(IdsAntialiasing().offsetScale, offsetScale);
        mat->SetFloat(IdsAntialiasing().blurRadius, blurRadius);
        // Pass 1 outputs the generated normals in place of the smoothed picture.
        Graphics::Blit(source, destination, mat, showGeneratedNormals ? 1 : 0);
    } else {
        // Also reached by a mode outside the enumeration, such as 9, so the destination is still
        // drawn.
        Graphics::Blit(source, destination);
    }
}

TRANSIL_DEFINE_CLASS(AntialiasingAsPostEffect, "CameraFx", "AntialiasingAsPostEffect", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<AddComponentMenu>("Image Effects/Other/Antialiasing");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(CurrentAAMaterial);
    // Registered under the name CheckResources and as virtual, although the C++ method is called
    // CheckResourcesSlot.
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
}

}  // namespace CameraFx

// These numbers repeat those of the enumeration in the header and have to change together with
// them.
TRANSIL_DEFINE_ENUM(CameraFx::AAMode, "CameraFx", "AAMode", "Packages")
{
    b.Value("FXAA2", 0);
    b.Value("FXAA3Console", 1);
    b.Value("FXAA1PresetA", 2);
    b.Value("FXAA1PresetB", 3);
    b.Value("NFAA", 4);
    b.Value("SSAA", 5);
    b.Value("DLAA", 6);
}
