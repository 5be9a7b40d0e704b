/*
 * Draws the bloom by a chain of blits over one material: pass 1 shrinks the source into a work
 * texture, a pair of passes blurs it once per iteration, and pass 0 combines it with the source.
 * The resource check runs first on each frame and supplies the material. The blits share the
 * material's _Parameter, so it has to be set before the blit that reads it.
 */
#include "Packages/ImageEffects/FastBloom.h"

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
struct FastBloomIds {
    int32_t bloom = PropertyId("_Bloom");
    int32_t parameter = PropertyId("_Parameter");
};

const FastBloomIds& IdsFastBloom() { return IdsOnce<FastBloomIds>(); }

}  // namespace

void FastBloom::Ctor()
{
    PostEffectsBase::Ctor();
    threshhold = 0.25f;
    intensity = 0.75f;
    blurSize = 1.0f;
    resolution = FastBloomResolution::Low;
    blurIterations = 1;
    blurType = FastBloomBlurType::Standard;
}

bool FastBloom::CheckResourcesSlot()
{
    CheckSupport(false);
    // The current material is passed in and the result stored back, so the field follows whatever
    // the check settles on.
    fastBloomMaterial = CheckShaderAndCreateMaterial(fastBloomShader, fastBloomMaterial);
    return EndResourceCheck();
}

void FastBloom::OnDisable()
{
    // The field keeps its stale reference: the next check makes a new material for the destroyed one.
    if (Present(fastBloomMaterial))
        Object::DestroyImmediate(fastBloomMaterial);
}

void FastBloom::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    const bool low = resolution == FastBloomResolution::Low;
    // Integer division sizes the work textures: a 1920x1080 source gives 480x270 at Low and
    // 960x540 at High.
    const int32_t divider = low ? 4 : 2;
    const float widthMod = low ? 0.5f : 1.0f;
    Ref<Material> mat = fastBloomMaterial;
    // Set before the downsample, with the blur spread in x, the threshold in z and the intensity
    // in w.
    mat->SetColor(IdsFastBloom().parameter, AsColor(Vector4{blurSize * widthMod, 0.0f, threshhold, intensity}));
    Ref<RenderTexture> src = source;
    src->set_filterMode(1);
    const int32_t w = src->get_width() / divider;
    const int32_t h = src->get_height() / divider;
    const int32_t format = src->get_format();
    FrameTemporaries temporaries;
    RenderTexture* rt = temporaries.Get(w, h, 0, format);
    Ref<RenderTexture>(rt)->set_filterMode(1);
    Graphics::Blit(source, rt, mat, 1);
    const bool sgx = blurType == FastBloomBlurType::Sgx;
    // With zero iterations the loop is skipped and the downsampled texture goes unblurred into the
    // final blit.
    for (int32_t i = 0; i < blurIterations; ++i) {
        // Only x changes between iterations: at Low with blurSize 1 it is 0.5, then 1.5, then 2.5.
        // The threshold and intensity are written again because the vector is set as a whole, and
        // the final pass sees the last values.
        mat->SetColor(IdsFastBloom().parameter,
                      AsColor(Vector4{static_cast<float>(i) + widthMod * blurSize, 0.0f, threshhold, intensity}));
        RenderTexture* rt2 = temporaries.Get(w, h, 0, format);
        Ref<RenderTexture>(rt2)->set_filterMode(1);
        Graphics::Blit(rt, rt2, mat, sgx ? 4 : 2);
        // The old texture is released only after the blit has read it, and before rt moves on,
        // since no other variable holds it.
        temporaries.Release(rt);
        rt = rt2;
        rt2 = temporaries.Get(w, h, 0, format);
        Ref<RenderTexture>(rt2)->set_filterMode(1);
        // The second pass of the pair reads the first one's result, so rt holds the fully blurred
        // image when the iteration ends.
        Graphics::Blit(rt, rt2, mat, sgx ? 5 : 3);
        temporaries.Release(rt);
        rt = rt2;
    }
    // Pass 0 takes the frame as its blit source and the blurred image through _Bloom, so rt has to
    // stay allocated until that blit is done.
    mat->SetTexture(IdsFastBloom().bloom, rt);
    Graphics::Blit(source, destination, mat, 0);
    temporaries.Release(rt);
}

TRANSIL_DEFINE_CLASS(FastBloom, "CameraFx", "FastBloom", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<AddComponentMenu>("Image Effects/Bloom and Glow/Bloom (Optimized)");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(OnRenderImage);
}

}  // namespace CameraFx

TRANSIL_DEFINE_ENUM(CameraFx::FastBloomResolution, "CameraFx", "FastBloomResolution", "Packages")
{
    b.Value("Low", 0);
    b.Value("High", 1);
}
TRANSIL_DEFINE_ENUM(CameraFx::FastBloomBlurType, "CameraFx", "FastBloomBlurType", "Packages")
{
    b.Value("Standard", 0);
    b.Value("Sgx", 1);
}
