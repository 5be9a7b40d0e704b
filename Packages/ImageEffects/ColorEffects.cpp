/*
 * Draws each of these effects with a single pass using the material from ImageEffectBase. The
 * three colour effects blit directly, after setting a ramp where they have one, while the two
 * distortions pass their settings to a shared helper. Settings are read from the fields on every
 * frame, so a script's change shows on the next one. The registrations at the end expose the
 * classes to scripts and the component menu.
 */
#include "Packages/ImageEffects/ColorEffects.h"

#include "Packages/ImageEffects/EffectHelpers.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/String.h"

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct ColorEffectsIds {
    int32_t rampOffset = PropertyId("_RampOffset");
    int32_t rampTex = PropertyId("_RampTex");
};

// Both ramp effects share this one set of IDs; the colour ramp uses only rampTex.
const ColorEffectsIds& IdsColorEffects() { return IdsOnce<ColorEffectsIds>(); }

}  // namespace

void ColorCorrectionEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    Ref<Material> mat = get_material();
    mat->SetTexture(IdsColorEffects().rampTex, textureRamp);
    Graphics::Blit(source, destination, mat);
}

void GrayscaleEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    Ref<Material> mat = get_material();
    mat->SetTexture(IdsColorEffects().rampTex, textureRamp);
    mat->SetFloat(IdsColorEffects().rampOffset, rampOffset);
    Graphics::Blit(source, destination, mat);
}

void SepiaToneEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    Graphics::Blit(source, destination, get_material());
}

// The starting angle is not zero, so a newly added effect visibly bends the picture; an angle of 0
// would leave it unchanged.
void TwirlEffect::Ctor()
{
    radius = Vector2{0.3f, 0.3f};
    angle = 50.0f;
    center = Vector2{0.5f, 0.5f};
}

void TwirlEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    ImageEffects::RenderDistortion(get_material(), source, destination, angle, center, radius);
}

void VortexEffect::Ctor()
{
    radius = Vector2{0.4f, 0.4f};
    angle = 50.0f;
    center = Vector2{0.5f, 0.5f};
}

// Makes the same call as the twirl with the same kinds of argument, so the two looks differ only
// through the shader in the material and the default radius, 0.4 here against 0.3.
void VortexEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    ImageEffects::RenderDistortion(get_material(), source, destination, angle, center, radius);
}

// Registers an effect that has no constructor of its own. The script name is the struct's name
// turned into a string, so renaming a struct also renames the class that scripts see. The
// expansion ends in a function body, so uses take no semicolon.
#define CAMERAFX_SIMPLE_EFFECT(Class, menu)                                      \
    TRANSIL_DEFINE_CLASS(Class, "CameraFx", #Class, "Packages", ImageEffectBase) \
    {                                                                            \
        b.Attribute<ExecuteInEditMode>();                                        \
        b.Attribute<AddComponentMenu>(menu);                                     \
        TRANSIL_METHOD(OnRenderImage);                                           \
    }

CAMERAFX_SIMPLE_EFFECT(ColorCorrectionEffect, "Image Effects/Color Adjustments/Color Correction (Ramp)")
CAMERAFX_SIMPLE_EFFECT(GrayscaleEffect, "Image Effects/Color Adjustments/Grayscale")
CAMERAFX_SIMPLE_EFFECT(SepiaToneEffect, "Image Effects/Color Adjustments/Sepia Tone")

TRANSIL_DEFINE_CLASS(TwirlEffect, "CameraFx", "TwirlEffect", "Packages", ImageEffectBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Displacement/Twirl");
    // The macro above has no place for a constructor, which is why the two distortions are
    // registered in full: their defaults are set in Ctor.
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(OnRenderImage);
}

TRANSIL_DEFINE_CLASS(VortexEffect, "CameraFx", "VortexEffect", "Packages", ImageEffectBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Displacement/Vortex");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(OnRenderImage);
}

}  // namespace CameraFx
