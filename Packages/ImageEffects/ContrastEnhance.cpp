/*
 * Draws two full-screen camera effects: one combines the frame with a blurred quarter-size copy of
 * itself, the other combines it with a sharp and a blurred depth image. In both classes Ctor sets
 * the tuning defaults, CheckResourcesSlot fills the material fields, and OnRenderImage goes on to
 * its own passes once ResourcesOrCopy has returned true. The image then moves through a chain of
 * temporaries, each released after the last blit that reads it. One blur material serves both blur
 * directions, so its offsets are set again before each blur blit. The last blit reads the
 * untouched source again and writes destination.
 */
#include "Packages/ImageEffects/ContrastEnhance.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct ContrastEnhanceIds {
    int32_t hrDepthTex = PropertyId("_HrDepthTex");
    int32_t intensity = PropertyId("intensity");
    int32_t lrDepthTex = PropertyId("_LrDepthTex");
    int32_t mainTexBlurred = PropertyId("_MainTexBlurred");
    int32_t offsets = PropertyId("offsets");
    // The string has to match the shader's property name exactly, the double h and the lack of a
    // leading underscore included.
    int32_t threshhold = PropertyId("threshhold");
};

const ContrastEnhanceIds& IdsContrastEnhance() { return IdsOnce<ContrastEnhanceIds>(); }

}  // namespace

void ContrastEnhance::Ctor()
{
    PostEffectsBase::Ctor();
    intensity = 0.5f;
    threshhold = 0.0f;
    blurSpread = 1.0f;
}

bool ContrastEnhance::CheckResourcesSlot()
{
    CheckSupport(false);
    // The field's present material goes in and the result is stored back in the same field, so
    // OnRenderImage finds it there.
    contrastCompositeMaterial = CheckShaderAndCreateMaterial(contrastCompositeShader, contrastCompositeMaterial);
    separableBlurMaterial = CheckShaderAndCreateMaterial(separableBlurShader, separableBlurMaterial);
    return EndResourceCheck();
}

void ContrastEnhance::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<RenderTexture> src = source;
    const int32_t w = src->get_width();
    const int32_t h = src->get_height();
    Ref<Material> blur = separableBlurMaterial;
    FrameTemporaries temporaries;
    // The frame shrinks in two halvings: 1024 x 512 becomes 512 x 256 in c2, then 256 x 128 in
    // c4a.
    RenderTexture* c2 = temporaries.Get(w / 2, h / 2, 0);
    Graphics::Blit(source, c2);
    RenderTexture* c4a = temporaries.Get(w / 4, h / 4, 0);
    Graphics::Blit(c2, c4a);
    temporaries.Release(c2);

    // The offset is blurSpread texels of the quarter-size image: at a height of 128 and a spread
    // of 1 it is 1/128, along y only.
    blur->SetColor(
        IdsContrastEnhance().offsets,
        AsColor(Vector4{0.0f, blurSpread / static_cast<float>(Ref<RenderTexture>(c4a)->get_height()), 0.0f, 0.0f}));
    RenderTexture* c4b = temporaries.Get(w / 4, h / 4, 0);
    Graphics::Blit(c4a, c4b, blur);
    temporaries.Release(c4a);
    blur->SetColor(IdsContrastEnhance().offsets,
                   AsColor(Vector4{blurSpread / static_cast<float>(w / 4), 0.0f, 0.0f, 0.0f}));
    // The first c4a went back after the vertical pass, so a temporary is taken again; it ends up
    // holding the image blurred both ways.
    c4a = temporaries.Get(w / 4, h / 4, 0);
    Graphics::Blit(c4b, c4a, blur);
    temporaries.Release(c4b);

    Ref<Material> composite = contrastCompositeMaterial;
    composite->SetTexture(IdsContrastEnhance().mainTexBlurred, c4a);
    composite->SetFloat(IdsContrastEnhance().intensity, intensity);
    composite->SetFloat(IdsContrastEnhance().threshhold, threshhold);
    Graphics::Blit(source, destination, composite);
    temporaries.Release(c4a);
}

void Crease::Ctor()
{
    PostEffectsBase::Ctor();
    intensity = 0.5f;
    softness = 1;
    spread = 1.0f;
}

bool Crease::CheckResourcesSlot()
{
    CheckSupport(true);
    blurMaterial = CheckShaderAndCreateMaterial(blurShader, blurMaterial);
    depthFetchMaterial = CheckShaderAndCreateMaterial(depthFetchShader, depthFetchMaterial);
    creaseApplyMaterial = CheckShaderAndCreateMaterial(creaseApplyShader, creaseApplyMaterial);
    return EndResourceCheck();
}

void Crease::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<RenderTexture> src = source;
    const int32_t w = src->get_width();
    const int32_t h = src->get_height();
    // Needed so that the horizontal blur step covers the same distance in pixels as the vertical
    // one.
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const float unit = 1.0f / 512.0f;
    Ref<Material> blur = blurMaterial;
    FrameTemporaries temporaries;
    RenderTexture* hr = temporaries.Get(w, h, 0);
    RenderTexture* lr = temporaries.Get(w / 2, h / 2, 0);
    // hr keeps the full-size result until the final blit, while lr is the half-size copy that gets
    // blurred.
    Graphics::Blit(source, hr, depthFetchMaterial);
    Graphics::Blit(hr, lr);
    // Each round is one vertical and one horizontal pass over the last round's result, which
    // widens the blur. A softness of 0 or less skips the loop and leaves lr as the plain half-size
    // copy.
    for (int32_t i = 0; i < softness; ++i) {
        RenderTexture* lr2 = temporaries.Get(w / 2, h / 2, 0);
        blur->SetColor(IdsContrastEnhance().offsets, AsColor(Vector4{0.0f, spread * unit, 0.0f, 0.0f}));
        Graphics::Blit(lr, lr2, blur);
        temporaries.Release(lr);
        lr = temporaries.Get(w / 2, h / 2, 0);
        // For 1024 x 512 and a spread of 1, y moves by 1/512 of the height and x by 1/1024 of the
        // width: one full-size pixel each way.
        blur->SetColor(IdsContrastEnhance().offsets, AsColor(Vector4{spread * unit / aspect, 0.0f, 0.0f, 0.0f}));
        Graphics::Blit(lr2, lr, blur);
        temporaries.Release(lr2);
    }
    Ref<Material> apply = creaseApplyMaterial;
    apply->SetTexture(IdsContrastEnhance().hrDepthTex, hr);
    apply->SetTexture(IdsContrastEnhance().lrDepthTex, lr);
    apply->SetFloat(IdsContrastEnhance().intensity, intensity);
    Graphics::Blit(source, destination, apply);
    temporaries.Release(hr);
    temporaries.Release(lr);
}

TRANSIL_DEFINE_CLASS(ContrastEnhance, "CameraFx", "ContrastEnhance", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<AddComponentMenu>("Image Effects/Color Adjustments/Contrast Enhance (Unsharp Mask)");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
}

TRANSIL_DEFINE_CLASS(Crease, "CameraFx", "Crease", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<AddComponentMenu>("Image Effects/Edge Detection/Crease Shading");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
}

}  // namespace CameraFx
