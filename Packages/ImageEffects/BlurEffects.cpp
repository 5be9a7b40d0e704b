/*
 * Holds three full-screen blurs that share one pattern: shrink the source into a temporary target,
 * blur it repeatedly from one temporary into the next, then draw the result at the destination.
 * BlurEffect and GlowEffect work at a quarter of the size with four-tap passes that widen each
 * time, and GlowEffect lays its result over the untouched image. Blur picks its size by a bit
 * shift and runs two passes per iteration. In each loop the old target is released only after the
 * new one has been drawn from it, so no more than two are held at once.
 */
#include "Packages/ImageEffects/BlurEffects.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/String.h"

#include <cmath>

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct BlurEffectsIds {
    int32_t parameter = PropertyId("_Parameter");
};

const BlurEffectsIds& IdsBlurEffects() { return IdsOnce<BlurEffectsIds>(); }

}  // namespace

// One material serves all BlurEffect components, built from the blurShader of whichever asks while
// none is present.
Material* BlurEffect::m_Material = nullptr;

// Shifting a 32-bit value by a negative count or by 32 and more is undefined, hence the clamp; the
// floor of 1 keeps the target from having no pixels. 1080 shifted by 1 gives 540, 5 shifted by 3
// gives 1 rather than 0, and a shift of -2 leaves the size as it is.
int32_t ShiftedSize(int32_t size, int32_t shift)
{
    const int32_t clamped = Mathf::ClampInt(shift, 0, 31);
    return Mathf::MaxInt(1, size >> clamped);
}

namespace {

// Packs four x, y pairs in the order given, into a new array on each call.
Transil::Array<Vector2>* Taps(float a, float b, float c, float d, float e, float f, float g, float h)
{
    auto* taps = Transil::Array<Vector2>::New(4);
    (*taps)[0] = Vector2{a, b};
    (*taps)[1] = Vector2{c, d};
    (*taps)[2] = Vector2{e, f};
    (*taps)[3] = Vector2{g, h};
    return taps;
}

}  // namespace

// ---- BlurEffect ----

void BlurEffect::Ctor()
{
    iterations = 3;
    blurSpread = 0.6f;
}

Material* BlurEffect::get_material()
{
    // Tested on each call, not just once, because any component's OnDisable may have destroyed the
    // shared material.
    if (!Present(m_Material))
        m_Material = NewEffectMaterial(blurShader, kDontSave);
    return m_Material;
}

void BlurEffect::OnDisable()
{
    if (Present(m_Material))
        Object::DestroyImmediate(m_Material);
}

void BlurEffect::Start()
{
    // The order matters: the material is only asked for once blurShader is known to be present.
    if (!SystemInfo::get_supportsImageEffects() || !Present(blurShader) ||
        !Ref<Material>(get_material())->get_shader()->get_isSupported())
        set_enabled(false);
}

void BlurEffect::FourTapCone(RenderTexture* source, RenderTexture* dest, int32_t iteration)
{
    // Offsets grow with the iteration: at a blurSpread of 0.6 they are 0.5, 1.1 and 1.7, so later
    // passes reach further out from the same four corners.
    const float off = 0.5f + static_cast<float>(iteration) * blurSpread;
    Graphics::BlitMultiTap(source, dest, get_material(), Taps(-off, -off, -off, off, off, off, off, -off));
}

void BlurEffect::DownSample4x(RenderTexture* source, RenderTexture* dest)
{
    // Fixed taps one unit out on each diagonal, independent of blurSpread.
    Graphics::BlitMultiTap(source, dest, get_material(), Taps(-1, -1, -1, 1, 1, 1, 1, -1));
}

void BlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    FrameTemporaries temporaries;
    Ref<RenderTexture> src = source;
    const int32_t rtW = src->get_width() / 4;
    const int32_t rtH = src->get_height() / 4;
    RenderTexture* buffer = temporaries.Get(rtW, rtH, 0);
    DownSample4x(source, buffer);
    // With iterations at 0 the loop is skipped and the destination gets the plain downsampled
    // image.
    for (int32_t i = 0; i < iterations; ++i) {
        RenderTexture* buffer2 = temporaries.Get(rtW, rtH, 0);
        FourTapCone(buffer, buffer2, i);
        temporaries.Release(buffer);
        buffer = buffer2;
    }
    // The blurred buffer is stretched back to the destination's size here.
    Graphics::Blit(buffer, destination);
    temporaries.Release(buffer);
}

// ---- GlowEffect ----

void GlowEffect::Ctor()
{
    glowIntensity = 1.5f;
    blurIterations = 3;
    blurSpread = 0.7f;
    glowTint = Color{1.0f, 1.0f, 1.0f, 0.0f};
}

// The three getters create their material on first need, so Start and the frame can call them in
// any order.
Material* GlowEffect::get_compositeMaterial() { return EffectMaterialOnce(m_CompositeMaterial, compositeShader); }
Material* GlowEffect::get_blurMaterial() { return EffectMaterialOnce(m_BlurMaterial, blurShader); }
Material* GlowEffect::get_downsampleMaterial() { return EffectMaterialOnce(m_DownsampleMaterial, downsampleShader); }

void GlowEffect::OnDisable()
{
    // Start can return before it has created any of these, so each is tested on its own.
    for (Material* material : {m_CompositeMaterial, m_BlurMaterial, m_DownsampleMaterial})
        if (Present(material))
            Object::DestroyImmediate(material);
}

void GlowEffect::Start()
{
    if (!SystemInfo::get_supportsImageEffects()) {
        set_enabled(false);
        return;
    }
    // Tested ahead of the materials, so that none is built when the downsample shader is absent.
    if (!Present(downsampleShader)) {
        Debug::Log(String::New("No downsample shader assigned! Disabling glow."));
        set_enabled(false);
        return;
    }
    if (!Ref<Material>(get_blurMaterial())->get_shader()->get_isSupported())
        set_enabled(false);
    if (!Ref<Material>(get_compositeMaterial())->get_shader()->get_isSupported())
        set_enabled(false);
    if (!Ref<Material>(get_downsampleMaterial())->get_shader()->get_isSupported())
        set_enabled(false);
}

void GlowEffect::FourTapCone(RenderTexture* source, RenderTexture* dest, int32_t iteration)
{
    const float off = 0.5f + static_cast<float>(iteration) * blurSpread;
    Graphics::BlitMultiTap(source, dest, get_blurMaterial(), Taps(off, off, -off, off, off, -off, -off, -off));
}

void GlowEffect::DownSample4x(RenderTexture* source, RenderTexture* dest)
{
    Ref<Material> downsample = get_downsampleMaterial();
    // The tint's alpha is passed on at a quarter: 1 becomes 0.25, and the default of 0 stays 0.
    downsample->set_color(Color{glowTint.r, glowTint.g, glowTint.b, glowTint.a / 4.0f});
    Graphics::Blit(source, dest, downsample);
}

void GlowEffect::BlitGlow(RenderTexture* source, RenderTexture* dest)
{
    Ref<Material> composite = get_compositeMaterial();
    // Covers intensities up to 1 only: 0.4 gives alpha 0.4, while 1.5 gives 1. What exceeds 1 is
    // handled in OnRenderImage by strengthening the blur passes.
    composite->set_color(Color{1.0f, 1.0f, 1.0f, Mathf::Clamp01(glowIntensity)});
    Graphics::Blit(source, dest, composite);
}

void GlowEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // The limits are written back to the settings themselves, so an out-of-range value is changed
    // for good by the first frame.
    glowIntensity = Mathf::Clamp(glowIntensity, 0.0f, 10.0f);
    blurIterations = Mathf::ClampInt(blurIterations, 0, 30);
    blurSpread = Mathf::Clamp(blurSpread, 0.5f, 1.0f);
    FrameTemporaries temporaries;
    Ref<RenderTexture> src = source;
    const int32_t rtW = src->get_width() / 4;
    const int32_t rtH = src->get_height() / 4;
    RenderTexture* buffer = temporaries.Get(rtW, rtH, 0);
    DownSample4x(source, buffer);
    // The part of glowIntensity above 1, spread over 1 to 5: 1.5 gives 0.125 and a blur alpha of
    // 0.375, while 5 and more give 1 and an alpha of 1.25. Since it goes into each pass, its
    // effect builds up with blurIterations.
    const float extraBlurBoost = Mathf::Clamp01((glowIntensity - 1.0f) / 4.0f);
    Ref<Material>(get_blurMaterial())->set_color(Color{1.0f, 1.0f, 1.0f, 0.25f + extraBlurBoost});
    for (int32_t i = 0; i < blurIterations; ++i) {
        RenderTexture* buffer2 = temporaries.Get(rtW, rtH, 0);
        FourTapCone(buffer, buffer2, i);
        temporaries.Release(buffer);
        buffer = buffer2;
    }
    // The plain image must go first; copied after the glow it would overwrite it.
    Graphics::Blit(source, destination);
    BlitGlow(buffer, destination);
    temporaries.Release(buffer);
}

// ---- Blur ----

void Blur::Ctor()
{
    PostEffectsBase::Ctor();
    downsample = 1;
    blurSize = 3.0f;
    blurIterations = 2;
    blurType = BlurType::StandardGauss;
}

// Refreshes the one material that every pass of OnRenderImage uses, and runs before it by way of
// the resource check there.
bool Blur::CheckResourcesSlot()
{
    CheckSupport(false);
    blurMaterial = CheckShaderAndCreateMaterial(blurShader, blurMaterial);
    return EndResourceCheck();
}

void Blur::OnDisable()
{
    if (Present(blurMaterial))
        Object::DestroyImmediate(blurMaterial);
}

void Blur::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    FrameTemporaries temporaries;
    Ref<RenderTexture> src = source;
    Ref<Material> mat = blurMaterial;
    const int32_t shift = Mathf::ClampInt(downsample, 0, 31);
    // One over two to the shift, so that blurSize means about the same width on screen at any
    // downsample. With the defaults 1 and 3.0 it is 0.5, giving offsets of +1.5 and -1.5. A shift
    // of 31 still works in floating point, where 1 << 31 would not fit a signed int.
    const float widthMod = 1.0f / std::ldexp(1.0f, shift);
    const int32_t parameter = IdsBlurEffects().parameter;
    mat->SetColor(parameter, AsColor(Vector4{blurSize * widthMod, -blurSize * widthMod, 0.0f, 0.0f}));
    src->set_filterMode(1);
    const int32_t rtW = ShiftedSize(src->get_width(), downsample);
    const int32_t rtH = ShiftedSize(src->get_height(), downsample);
    // Every target keeps the source's format, so a half-float image is not narrowed on its way
    // through the blur.
    const int32_t format = src->get_format();
    RenderTexture* rt = temporaries.Get(rtW, rtH, 0, format);
    rt->set_filterMode(1);
    Graphics::Blit(source, rt, mat, 0);
    // Pass 0 is the downsample above; StandardGauss then uses passes 1 and 2, the other type 3 and
    // 4.
    const int32_t passOffs = blurType == BlurType::StandardGauss ? 0 : 2;
    for (int32_t i = 0; i < blurIterations; ++i) {
        const float iterationOffs = static_cast<float>(i);
        // Each iteration widens the offsets by one whole unit, not scaled by widthMod: with the
        // defaults 1.5, then 2.5.
        mat->SetColor(parameter, AsColor(Vector4{blurSize * widthMod + iterationOffs,
                                                 -blurSize * widthMod - iterationOffs, 0.0f, 0.0f}));
        RenderTexture* rt2 = temporaries.Get(rtW, rtH, 0, format);
        rt2->set_filterMode(1);
        Graphics::Blit(rt, rt2, mat, 1 + passOffs);
        temporaries.Release(rt);
        rt = rt2;
        // The second pass needs a target of its own, because rt now holds the first pass's result
        // and is being read.
        rt2 = temporaries.Get(rtW, rtH, 0, format);
        rt2->set_filterMode(1);
        Graphics::Blit(rt, rt2, mat, 2 + passOffs);
        temporaries.Release(rt);
        rt = rt2;
    }
    // With blurIterations at 0 this draws the output of pass 0.
    Graphics::Blit(rt, destination);
    temporaries.Release(rt);
}

// Derives from TransilBehaviour directly, like GlowEffect, so both do their own support checks in
// Start instead of the resource check that Blur uses.
TRANSIL_DEFINE_CLASS(BlurEffect, "CameraFx", "BlurEffect", "Packages", VexilEngine::TransilBehaviour)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Blur/Blur");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_material);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(FourTapCone);
    TRANSIL_METHOD(DownSample4x);
    TRANSIL_METHOD(OnRenderImage);
}

TRANSIL_DEFINE_CLASS(GlowEffect, "CameraFx", "GlowEffect", "Packages", VexilEngine::TransilBehaviour)
{
    // Registered as needing a Camera on the same object; the other two classes do not state this
    // here.
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Bloom and Glow/Glow (Deprecated)");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_compositeMaterial);
    TRANSIL_METHOD(get_blurMaterial);
    TRANSIL_METHOD(get_downsampleMaterial);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnRenderImage);
    TRANSIL_METHOD(FourTapCone);
    TRANSIL_METHOD(DownSample4x);
    TRANSIL_METHOD(BlitGlow);
}

TRANSIL_DEFINE_CLASS(Blur, "CameraFx", "Blur", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Blur/Blur (Optimized)");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(OnRenderImage);
}

}  // namespace CameraFx

// These numbers must stay equal to the C++ enum's, on which the choice of passes in Blur depends.
TRANSIL_DEFINE_ENUM(CameraFx::BlurType, "CameraFx", "BlurType", "Packages")
{
    b.Value("StandardGauss", 0);
    b.Value("SgxGauss", 1);
}
