/*
 * Measures the frame's brightness on the GPU and uses a slowly adapting one-pixel texture to
 * stretch the contrast. Start switches the component off where support is lacking, OnEnable makes
 * the two adaptation textures, and OnDisable destroys them together with the materials.
 * OnRenderImage reduces the frame to one pixel, has CalculateAdaptation blend that into the
 * adaptation state, and then draws the source with the updated state. The state passes between
 * frames through adaptRenderTex and curAdaptIndex, so the blend must run before the current
 * texture is looked up.
 */
#include "Packages/ImageEffects/ContrastStretchEffect.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <cmath>

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct ContrastStretchEffectIds {
    int32_t adaptParams = PropertyId("_AdaptParams");
    int32_t adaptTex = PropertyId("_AdaptTex");
    int32_t curTex = PropertyId("_CurTex");
};

const ContrastStretchEffectIds& IdsContrastStretchEffect() { return IdsOnce<ContrastStretchEffectIds>(); }

}  // namespace

void ContrastStretchEffect::Ctor()
{
    adaptationSpeed = 0.02f;
    limitMinimum = 0.2f;
    limitMaximum = 0.6f;
    // The array always has two slots, which the loops in OnEnable and OnDisable and the modulo in
    // CalculateAdaptation count on. The slots stay empty until OnEnable.
    adaptRenderTex = Transil::Array<RenderTexture*>::New(2);
    curAdaptIndex = 0;
}

// Each getter hands its own cache field and shader to the same helper, so drawing code goes
// through the getters and not the fields.
Material* ContrastStretchEffect::get_materialLum() { return EffectMaterialOnce(m_materialLum, shaderLum); }
Material* ContrastStretchEffect::get_materialReduce() { return EffectMaterialOnce(m_materialReduce, shaderReduce); }
Material* ContrastStretchEffect::get_materialAdapt() { return EffectMaterialOnce(m_materialAdapt, shaderAdapt); }
Material* ContrastStretchEffect::get_materialApply() { return EffectMaterialOnce(m_materialApply, shaderApply); }

void ContrastStretchEffect::Start()
{
    if (!SystemInfo::get_supportsImageEffects()) {
        set_enabled(false);
        return;
    }
    // An empty field raises here (its support is asked of nothing), as the engine's invocation then logs.
    for (Shader* shader : {shaderAdapt, shaderApply, shaderLum, shaderReduce}) {
        if (!Ref<Shader>(shader)->get_isSupported()) {
            set_enabled(false);
            return;
        }
    }
}

void ContrastStretchEffect::OnEnable()
{
    Ref<Transil::Array<RenderTexture*>> textures = adaptRenderTex;
    for (int32_t i = 0; i < 2; ++i) {
        // A texture that is still alive is kept, and with it the adaptation reached so far.
        if (Present(textures->Get(i)))
            continue;
        auto* texture = static_cast<RenderTexture*>(Transil::NewObject(RenderTexture::StaticClass()));
        texture->Ctor(1, 1, 0);
        texture->set_hideFlags(kHideAndDontSave);
        textures->Set(i, texture);
    }
}

void ContrastStretchEffect::OnDisable()
{
    Ref<Transil::Array<RenderTexture*>> textures = adaptRenderTex;
    for (int32_t i = 0; i < 2; ++i) {
        Object::DestroyImmediate(textures->Get(i));
        // The cleared slot makes the next OnEnable create a new texture.
        textures->Set(i, nullptr);
    }
    // The fields are read directly, because a getter could create a material here just to have it
    // destroyed.
    for (Material* material : {m_materialLum, m_materialReduce, m_materialAdapt, m_materialApply})
        if (Present(material))
            Object::DestroyImmediate(material);
}

void ContrastStretchEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    FrameTemporaries temporaries;
    Ref<RenderTexture> src = source;
    RenderTexture* rtTempSrc = temporaries.Get(src->get_width(), src->get_height());
    Graphics::Blit(source, rtTempSrc, get_materialLum());
    // Both sides must reach 1. The lower bound of 1 keeps the shorter side from becoming 0 while
    // the longer one still shrinks: 5 x 3 goes to 2 x 1, then to 1 x 1.
    while (rtTempSrc->get_width() > 1 || rtTempSrc->get_height() > 1) {
        const int32_t width = Mathf::MaxInt(1, rtTempSrc->get_width() / 2);
        const int32_t height = Mathf::MaxInt(1, rtTempSrc->get_height() / 2);
        RenderTexture* rtTempDst = temporaries.Get(width, height);
        Graphics::Blit(rtTempSrc, rtTempDst, get_materialReduce());
        temporaries.Release(rtTempSrc);
        rtTempSrc = rtTempDst;
    }
    CalculateAdaptation(rtTempSrc);
    Ref<Material> apply = get_materialApply();
    // CalculateAdaptation has just switched curAdaptIndex, so this is the texture written in this
    // frame.
    apply->SetTexture(IdsContrastStretchEffect().adaptTex,
                      Ref<Transil::Array<RenderTexture*>>(adaptRenderTex)->Get(curAdaptIndex));
    Graphics::Blit(source, destination, apply);
    temporaries.Release(rtTempSrc);
}

void ContrastStretchEffect::CalculateAdaptation(Texture* curTexture)
{
    // The two textures swap roles each frame, 0 to 1 and back to 0, so the blend can read the old
    // state while it writes the new one.
    const int32_t oldAdaptIndex = curAdaptIndex;
    curAdaptIndex = (curAdaptIndex + 1) % 2;
    // The power makes the adaptation depend on elapsed time and not on the frame count. At a speed
    // of 0.02, a frame of 1/30 s gives 1 - 0.98 = 0.02, and one of 1/60 s about 0.01.
    float adaptLerp = 1.0f - Mathf::Pow(1.0f - adaptationSpeed, 30.0f * Time::get_deltaTime());
    // The lower bound keeps the adaptation moving on very short frames: 1/120 s would give about
    // 0.005 and is raised to 0.01.
    adaptLerp = Mathf::Clamp(adaptLerp, 0.01f, 1.0f);
    Ref<Material> adapt = get_materialAdapt();
    adapt->SetTexture(IdsContrastStretchEffect().curTex, curTexture);
    adapt->SetColor(IdsContrastStretchEffect().adaptParams,
                    AsColor(Vector4{adaptLerp, limitMinimum, limitMaximum, 0.0f}));
    Ref<Transil::Array<RenderTexture*>> textures = adaptRenderTex;
    // The clear acts on the active target, so the target has to be set first.
    Graphics::SetRenderTarget(textures->Get(curAdaptIndex));
    GL::Clear(false, true, Color{0.0f, 0.0f, 0.0f, 0.0f});
    Graphics::Blit(textures->Get(oldAdaptIndex), textures->Get(curAdaptIndex), adapt);
}

TRANSIL_DEFINE_CLASS(ContrastStretchEffect, "CameraFx", "ContrastStretchEffect", "Packages",
                     VexilEngine::TransilBehaviour)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Color Adjustments/Contrast Stretch");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_materialLum);
    TRANSIL_METHOD(get_materialReduce);
    TRANSIL_METHOD(get_materialAdapt);
    TRANSIL_METHOD(get_materialApply);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(OnRenderImage);
    TRANSIL_METHOD(CalculateAdaptation);
}

}  // namespace CameraFx
