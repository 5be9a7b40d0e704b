/*
 * Holds two separate camera effects. NoiseEffect draws grain and scratches through one of two
 * materials, with random offsets and strengths per frame, and keeps a scratch position over
 * several frames until its timer runs out. MotionBlur keeps an accumulation texture from frame to
 * frame, draws the new frame into it and copies the result to the destination. Both override
 * nothing of the frame's source; what they carry between frames lives in their own fields, and
 * their OnDisable code destroys the objects they created.
 */
#include "Packages/ImageEffects/NoiseAndMotionBlur.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct NoiseAndMotionBlurIds {
    int32_t accumOrig = PropertyId("_AccumOrig");
    int32_t grainOffsetScale = PropertyId("_GrainOffsetScale");
    int32_t grainTex = PropertyId("_GrainTex");
    int32_t intensity = PropertyId("_Intensity");
    int32_t mainTex = PropertyId("_MainTex");
    int32_t scratchOffsetScale = PropertyId("_ScratchOffsetScale");
    int32_t scratchTex = PropertyId("_ScratchTex");
};

const NoiseAndMotionBlurIds& IdsNoiseAndMotionBlur() { return IdsOnce<NoiseAndMotionBlurIds>(); }

}  // namespace

// With monochrome on, get_material returns the RGB material even where the YUV shader works.
void NoiseEffect::Ctor()
{
    monochrome = true;
    rgbFallback = false;
    grainIntensityMin = 0.1f;
    grainIntensityMax = 0.2f;
    grainSize = 2.0f;
    scratchIntensityMin = 0.05f;
    scratchIntensityMax = 0.25f;
    scratchFPS = 10.0f;
    scratchJitter = 0.01f;
}

// Decides once whether the effect can run. Both shaders must be assigned, but the RGB one alone
// must be supported: without it the effect turns off, while an unsupported YUV shader just sets
// rgbFallback.
void NoiseEffect::Start()
{
    if (!SystemInfo::get_supportsImageEffects()) {
        set_enabled(false);
        return;
    }
    if (!Present(shaderRGB) || !Present(shaderYUV)) {
        Debug::Log(String::New("Noise shaders are not set up! Disabling noise effect."));
        set_enabled(false);
        return;
    }
    if (!shaderRGB->get_isSupported())
        set_enabled(false);
    else if (!shaderYUV->get_isSupported())
        rgbFallback = true;
}

// Creates the materials on first use and again after OnDisable has destroyed them. The YUV one is
// returned when both rgbFallback and monochrome are off; it is created even in monochrome, so
// switching the setting later needs no new material.
Material* NoiseEffect::get_material()
{
    if (!Present(m_MaterialRGB))
        m_MaterialRGB = NewEffectMaterial(shaderRGB, kHideAndDontSave);
    if (!Present(m_MaterialYUV) && !rgbFallback)
        m_MaterialYUV = NewEffectMaterial(shaderYUV, kHideAndDontSave);
    return !rgbFallback && !monochrome ? m_MaterialYUV : m_MaterialRGB;
}

void NoiseEffect::OnDisable()
{
    if (Present(m_MaterialRGB))
        Object::DestroyImmediate(m_MaterialRGB);
    if (Present(m_MaterialYUV))
        Object::DestroyImmediate(m_MaterialYUV);
}

// Writes the limited values back to the fields. The lower bounds of scratchFPS and grainSize
// matter most, as OnRenderImage divides by both. Each minimum and maximum is limited on its own,
// not against its partner.
void NoiseEffect::SanitizeParameters()
{
    grainIntensityMin = Mathf::Clamp(grainIntensityMin, 0.0f, 5.0f);
    grainIntensityMax = Mathf::Clamp(grainIntensityMax, 0.0f, 5.0f);
    scratchIntensityMin = Mathf::Clamp(scratchIntensityMin, 0.0f, 5.0f);
    scratchIntensityMax = Mathf::Clamp(scratchIntensityMax, 0.0f, 5.0f);
    scratchFPS = Mathf::Clamp(scratchFPS, 1.0f, 30.0f);
    scratchJitter = Mathf::Clamp(scratchJitter, 0.0f, 1.0f);
    grainSize = Mathf::Clamp(grainSize, 0.1f, 50.0f);
}

void NoiseEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    SanitizeParameters();
    // Picks a new scratch position and how long it stays: with scratchFPS 10 and a random value of
    // 0.5, that is 0.5 * 2 / 10 = 0.1 seconds. Higher rates shorten the stay.
    if (scratchTimeLeft <= 0.0f) {
        scratchTimeLeft = Random::get_value() * 2.0f / scratchFPS;
        scratchX = Random::get_value();
        scratchY = Random::get_value();
    }
    // Counted down after the test, so a new position is used for at least this frame.
    scratchTimeLeft -= Time::get_deltaTime();
    Ref<Material> mat = get_material();
    mat->SetTexture(IdsNoiseAndMotionBlur().grainTex, grainTexture);
    mat->SetTexture(IdsNoiseAndMotionBlur().scratchTex, scratchTexture);
    const float grainScale = 1.0f / grainSize;
    Ref<Texture> grain = grainTexture;
    Ref<Texture> scratch = scratchTexture;
    const float width = static_cast<float>(Screen::get_width());
    const float height = static_cast<float>(Screen::get_height());
    const float grainX = Random::get_value();
    const float grainY = Random::get_value();
    // The offset is new each frame, and the scale is how often the texture fits the screen: 1920
    // pixels over a 128-pixel texture is 15, and a grainSize of 2 halves it to 7.5, which makes
    // the grain coarser.
    mat->SetColor(IdsNoiseAndMotionBlur().grainOffsetScale,
                  AsColor(Vector4{grainX, grainY, width / static_cast<float>(grain->get_width()) * grainScale,
                                  height / static_cast<float>(grain->get_height()) * grainScale}));
    // The jitter goes into locals and leaves scratchX and scratchY alone, so it shakes the scratch
    // around its held position instead of adding up.
    const float jitterX = scratchX + Random::get_value() * scratchJitter;
    const float jitterY = scratchY + Random::get_value() * scratchJitter;
    mat->SetColor(IdsNoiseAndMotionBlur().scratchOffsetScale,
                  AsColor(Vector4{jitterX, jitterY, width / static_cast<float>(scratch->get_width()),
                                  height / static_cast<float>(scratch->get_height())}));
    const float grainIntensity = Random::Range(grainIntensityMin, grainIntensityMax);
    const float scratchIntensity = Random::Range(scratchIntensityMin, scratchIntensityMax);
    mat->SetColor(IdsNoiseAndMotionBlur().intensity, AsColor(Vector4{grainIntensity, scratchIntensity, 0.0f, 0.0f}));
    Graphics::Blit(source, destination, mat);
}

void MotionBlur::Ctor()
{
    blurAmount = 0.8f;
    extraBlur = false;
}

// The base class's start is skipped when render textures are unsupported, as the component is
// already off by then.
void MotionBlur::StartSlot()
{
    if (!SystemInfo::get_supportsRenderTextures()) {
        set_enabled(false);
        return;
    }
    ImageEffectBase::StartSlot();
}

// The accumulated image goes too, so after enabling again the blur starts from a fresh frame.
void MotionBlur::OnDisableSlot()
{
    ImageEffectBase::OnDisableSlot();
    if (Present(accumTexture))
        Object::DestroyImmediate(accumTexture);
}

void MotionBlur::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    Ref<RenderTexture> src = source;
    const int32_t width = src->get_width();
    const int32_t height = src->get_height();
    // A missing texture or a changed frame size starts the accumulation anew. The old texture is
    // destroyed first, since the field is about to lose it.
    if (!Present(accumTexture) || accumTexture->get_width() != width || accumTexture->get_height() != height) {
        if (Present(accumTexture))
            Object::DestroyImmediate(accumTexture);
        accumTexture = static_cast<RenderTexture*>(Transil::NewObject(RenderTexture::StaticClass()));
        accumTexture->Ctor(width, height, 0);
        accumTexture->set_hideFlags(kHideAndDontSave);
        // Seeds the new texture with the current frame, so the first blend has a real image to
        // work on.
        Graphics::Blit(source, accumTexture);
    }
    // Softens the accumulated image by copying it down to a quarter of each side and back: 1920 x
    // 1080 passes through 480 x 270. This happens before the new frame is drawn in, so that frame
    // stays sharp until the next round.
    if (extraBlur) {
        FrameTemporaries temporaries;
        RenderTexture* blurbuffer = temporaries.Get(width / 4, height / 4, 0);
        accumTexture->MarkRestoreExpected();
        Graphics::Blit(accumTexture, blurbuffer);
        Graphics::Blit(blurbuffer, accumTexture);
        temporaries.Release(blurbuffer);
    }
    // The upper limit keeps the value sent as _AccumOrig at 0.08 or more; the default blurAmount
    // of 0.8 sends 0.2.
    blurAmount = Mathf::Clamp(blurAmount, 0.0f, 0.92f);
    Ref<Material> mat = get_material();
    mat->SetTexture(IdsNoiseAndMotionBlur().mainTex, accumTexture);
    mat->SetFloat(IdsNoiseAndMotionBlur().accumOrig, 1.0f - blurAmount);
    // The coming draw goes into a texture that still holds the earlier frames, and those contents
    // are wanted.
    accumTexture->MarkRestoreExpected();
    Graphics::Blit(source, accumTexture, mat);
    // Copied last, so the destination shows the accumulation with this frame in it, and the
    // texture is ready for the next one.
    Graphics::Blit(accumTexture, destination);
}

TRANSIL_DEFINE_CLASS(NoiseEffect, "CameraFx", "NoiseEffect", "Packages", VexilEngine::TransilBehaviour)
{
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Noise/Noise and Scratches");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(get_material);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(SanitizeParameters);
    TRANSIL_METHOD(OnRenderImage);
}

TRANSIL_DEFINE_CLASS(MotionBlur, "CameraFx", "MotionBlur", "Packages", ImageEffectBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Blur/Motion Blur (Color Accumulation)");
    TRANSIL_CONSTRUCTOR(Ctor);
    // Both slots are registered as virtuals under the names Start and OnDisable; their C++ bodies
    // call the ImageEffectBase versions themselves.
    TRANSIL_METHOD_AS(StartSlot, "Start").Virtual();
    TRANSIL_METHOD_AS(OnDisableSlot, "OnDisable").Virtual();
    TRANSIL_METHOD(OnRenderImage);
}

}  // namespace CameraFx
