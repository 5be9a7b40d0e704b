/*
 * Blurs a camera image according to how far the scene lies from a focal distance. OnRenderImage
 * clamps the settings, turns the focal distance into a depth fraction, hands both to the material
 * and takes one of three routes: a focus preview, the compute path or the disc blur. Each route
 * runs WriteCoc before it reads the source, because WriteCoc rewrites that texture in place for
 * the later passes. internalBlurWidth and the material's offsets carry the blur width from step to
 * step, so they must be set before the pass that uses them. CheckResourcesSlot makes the materials
 * and buffers, and OnDisable gives them back.
 */
#include "Packages/ImageEffects/DepthOfFieldScatter.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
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
struct DepthOfFieldScatterIds {
    // The strings have to match the property names in the shaders letter by letter.
    int32_t blurredColor = PropertyId("_BlurredColor");
    int32_t bokehParams = PropertyId("_BokehParams");
    int32_t curveParams = PropertyId("_CurveParams");
    int32_t fgCocMask = PropertyId("_FgCocMask");
    int32_t fgOverlap = PropertyId("_FgOverlap");
    int32_t lowRez = PropertyId("_LowRez");
    int32_t mainTex = PropertyId("_MainTex");
    int32_t offsets = PropertyId("_Offsets");
    int32_t screen = PropertyId("_Screen");
    int32_t spawnHeuristic = PropertyId("_SpawnHeuristic");
};

const DepthOfFieldScatterIds& IdsDepthOfFieldScatter() { return IdsOnce<DepthOfFieldScatterIds>(); }

}  // namespace

void DepthOfFieldScatter::Ctor()
{
    // The base runs first, so the values set below have the last word.
    PostEffectsBase::Ctor();
    visualizeFocus = false;
    focalLength = 10.0f;
    focalSize = 0.05f;
    aperture = 11.5f;
    maxBlurSize = 2.0f;
    highResolution = false;
    blurType = ScatterBlurType::DiscBlur;
    blurSampleCount = ScatterSampleCount::High;
    nearBlur = false;
    foregroundOverlap = 1.0f;
    dx11BokehThreshhold = 0.5f;
    dx11SpawnHeuristic = 0.0875f;
    dx11BokehScale = 1.2f;
    dx11BokehIntensity = 2.5f;
    // OnRenderImage recomputes this and internalBlurWidth before it sets the curve parameters, so
    // the 10 given here, far outside 0 to 1, does not reach the shader.
    focalDistance01 = 10.0f;
    internalBlurWidth = 1.0f;
}

void DepthOfFieldScatter::OnEnableSlot()
{
    Ref<Camera> camera = GetComponent<Camera>();
    // The Depth bit is added with an or, which keeps the modes that other effects on the same
    // camera have already asked for. A plain assignment would switch those off.
    camera->set_depthTextureMode(static_cast<DepthTextureMode>(static_cast<int32_t>(camera->get_depthTextureMode()) |
                                                               static_cast<int32_t>(DepthTextureMode::Depth)));
}

bool DepthOfFieldScatter::CheckResourcesSlot()
{
    CheckSupport(true);
    dofHdrMaterial = CheckShaderAndCreateMaterial(dofHdrShader, dofHdrMaterial);
    // The bokeh material and the buffers are made only if the device supports them and the mode
    // asks for them, so the default DiscBlur allocates neither. After a switch to DX11 this check
    // has to run again before OnRenderImage can find the material.
    if (supportDX11 && blurType == ScatterBlurType::DX11) {
        dx11bokehMaterial = CheckShaderAndCreateMaterial(dx11BokehShader, dx11bokehMaterial);
        CreateComputeResources();
    }
    return EndResourceCheck();
}

void DepthOfFieldScatter::OnDisable()
{
    ReleaseComputeResources();
    // The materials were made by this component, so it has to destroy them. The effect also runs
    // in edit mode, where the immediate form of destruction is the one to use. Clearing the
    // pointer afterwards lets the next resource check start afresh.
    if (Present(dofHdrMaterial))
        Object::DestroyImmediate(dofHdrMaterial);
    dofHdrMaterial = nullptr;
    if (Present(dx11bokehMaterial))
        Object::DestroyImmediate(dx11bokehMaterial);
    dx11bokehMaterial = nullptr;
}

// May run twice in a row or before the buffers were ever made: a null buffer is skipped, and a
// released one is set to null, which is also what makes CreateComputeResources allocate again.
void DepthOfFieldScatter::ReleaseComputeResources()
{
    if (cbDrawArgs != nullptr)
        cbDrawArgs->Release();
    cbDrawArgs = nullptr;
    if (cbPoints != nullptr)
        cbPoints->Release();
    cbPoints = nullptr;
}

void DepthOfFieldScatter::CreateComputeResources()
{
    if (cbDrawArgs == nullptr) {
        // One element of 16 bytes holds the four int32_t arguments of an indirect draw. Slot 0 is
        // the vertex count, which ComputePath overwrites with the number of points found; slot 1
        // asks for one instance and keeps its value.
        cbDrawArgs = Transil::New<ComputeBuffer>(1, 16, 256);
        auto* args = Transil::Array<int32_t>::New(4);
        (*args)[0] = 0;
        (*args)[1] = 1;
        (*args)[2] = 0;
        (*args)[3] = 0;
        cbDrawArgs->SetData(args);
    }
    // Room for 90000 points of 28 bytes, 2520000 bytes in all. The stride has to equal the size of
    // the point structure in the bokeh shader.
    if (cbPoints == nullptr)
        cbPoints = Transil::New<ComputeBuffer>(90000, 28, 2);
}

// Turns a world distance along the view direction into a fraction of the clip range. The near
// distance is taken off first: with near 1, far 101 and worldDist 10, the point lies 9 in front of
// the camera and the result is 9 / 100 = 0.09. Near and far must differ.
float DepthOfFieldScatter::FocalDistance01(float worldDist)
{
    Ref<Camera> camera = GetComponent<Camera>();
    Ref<Transform> transform = camera->get_transform();
    const Vector3 at = transform->get_position() + transform->get_forward() * (worldDist - camera->get_nearClipPlane());
    return camera->WorldToViewportPoint(at).z / (camera->get_farClipPlane() - camera->get_nearClipPlane());
}

// Runs the circle of confusion pass over fromTo in place. With nearBlur and fgDilate it first
// builds a widened foreground mask at half size and lets the pass read it. internalBlurWidth and
// the curve parameters have to be set by the caller beforehand.
void DepthOfFieldScatter::WriteCoc(RenderTexture* fromTo, bool fgDilate)
{
    Ref<Material> mat = dofHdrMaterial;
    // The material keeps its textures between calls, so a mask from an earlier call is unbound
    // before anything is drawn.
    mat->SetTexture(IdsDepthOfFieldScatter().fgOverlap, nullptr);
    if (nearBlur && fgDilate) {
        Ref<RenderTexture> target = fromTo;
        const int32_t w = target->get_width() / 2;
        const int32_t h = target->get_height() / 2;
        const int32_t format = target->get_format();
        FrameTemporaries temporaries;
        RenderTexture* temp2 = temporaries.Get(w, h, 0, format);
        Graphics::Blit(fromTo, temp2, mat, 4);
        // The mask is blurred in two steps, first along y and then along x, with the same width.
        // The default settings give 2 * 1 = 2, so the offsets are (0, 2, 0, 2) and then (2, 0, 0,
        // 2).
        const float fgAdjustment = internalBlurWidth * foregroundOverlap;
        mat->SetColor(IdsDepthOfFieldScatter().offsets, AsColor(Vector4{0.0f, fgAdjustment, 0.0f, fgAdjustment}));
        RenderTexture* temp1 = temporaries.Get(w, h, 0, format);
        Graphics::Blit(temp2, temp1, mat, 2);
        // Given back before the next request, so the pool can serve the same texture again and
        // fewer are alive at once.
        temporaries.Release(temp2);
        mat->SetColor(IdsDepthOfFieldScatter().offsets, AsColor(Vector4{fgAdjustment, 0.0f, 0.0f, fgAdjustment}));
        temp2 = temporaries.Get(w, h, 0, format);
        Graphics::Blit(temp1, temp2, mat, 2);
        temporaries.Release(temp1);
        mat->SetTexture(IdsDepthOfFieldScatter().fgOverlap, temp2);
        target->MarkRestoreExpected();
        BlitInPlace(fromTo, mat, 13);
        // The in-place pass reads this mask through the material, so it can be given back only
        // after that pass.
        temporaries.Release(temp2);
    } else {
        BlitInPlace(fromTo, mat, 0);
    }
}

// The properties on mat are set by the caller and count for the second blit, as the first is a
// plain copy made without a material.
void DepthOfFieldScatter::BlitInPlace(RenderTexture* fromTo, Material* mat, int32_t pass)
{
    // A texture is not read while it is the target: the pass reads a copy of it.
    Ref<RenderTexture> target = fromTo;
    FrameTemporaries temporaries;
    // Same size and format as the target, so texels map one to one and no precision is lost on the
    // way.
    RenderTexture* copy = temporaries.Get(target->get_width(), target->get_height(), 0, target->get_format());
    Graphics::Blit(fromTo, copy);
    Graphics::Blit(copy, fromTo, mat, pass);
    temporaries.Release(copy);
}

void DepthOfFieldScatter::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    // NaN from a scene takes each clamp's lower bound.
    if (!(aperture >= 0.0f))
        aperture = 0.0f;
    if (!(maxBlurSize >= 0.1f))
        maxBlurSize = 0.1f;
    // NaN is caught separately, since std::clamp would hand it back unchanged.
    focalSize = std::isnan(focalSize) ? 0.0f : std::clamp(focalSize, 0.0f, 2.0f);
    // Derived afresh from maxBlurSize each frame, which keeps the doubling for high resolution
    // further down from piling up.
    internalBlurWidth = std::max(maxBlurSize, 0.0f);

    Ref<Camera> camera = GetComponent<Camera>();
    if (Present(focalTransform))
        focalDistance01 = camera->WorldToViewportPoint(focalTransform->get_position()).z / camera->get_farClipPlane();
    else
        focalDistance01 = FocalDistance01(focalLength);
    Ref<Material> mat = dofHdrMaterial;
    // SetColor takes a colour, so the four numbers travel packed as one. The defaults give 1, 0.05
    // and 11.5 / 10 = 1.15, followed by the focal depth.
    mat->SetColor(IdsDepthOfFieldScatter().curveParams,
                  AsColor(Vector4{1.0f, focalSize, aperture / 10.0f, focalDistance01}));

    if (visualizeFocus) {
        WriteCoc(source, true);
        Graphics::Blit(source, destination, mat, 16);
        return;
    }
    // Testing the material as well as the mode sends a device without support on to the disc blur,
    // even when the setting says DX11.
    if (blurType == ScatterBlurType::DX11 && Present(dx11bokehMaterial)) {
        ComputePath(source, destination);
        return;
    }
    Ref<RenderTexture> src = source;
    src->set_filterMode(1);
    // At full resolution the same picture distance spans twice as many texels as at half size, so
    // 2 becomes 4. This stands before WriteCoc, so the foreground mask widens along with it.
    if (highResolution)
        internalBlurWidth = internalBlurWidth * 2.0f;
    WriteCoc(source, true);
    FrameTemporaries temporaries;
    const int32_t format = src->get_format();
    // Halved with a lower bound of 1, since a source one texel wide would otherwise ask for a
    // width of 0: 1920 gives 960, and 1 gives 1.
    RenderTexture* rtLow =
        temporaries.Get(std::max(1, src->get_width() >> 1), std::max(1, src->get_height() >> 1), 0, format);
    RenderTexture* rtLow2 =
        temporaries.Get(std::max(1, src->get_width() >> 1), std::max(1, src->get_height() >> 1), 0, format);
    // Medium shares pass 17 with High. The two part ways only in the composing pass of the
    // half-size route, so at full resolution they give the same picture.
    const int32_t blurPass = blurSampleCount == ScatterSampleCount::Low ? 11 : 17;
    if (highResolution) {
        mat->SetColor(IdsDepthOfFieldScatter().offsets,
                      AsColor(Vector4{0.0f, internalBlurWidth, 0.025f, internalBlurWidth}));
        Graphics::Blit(source, destination, mat, blurPass);
    } else {
        mat->SetColor(IdsDepthOfFieldScatter().offsets,
                      AsColor(Vector4{0.0f, internalBlurWidth, 0.1f, internalBlurWidth}));
        Graphics::Blit(source, rtLow, mat, 6);
        Graphics::Blit(rtLow, rtLow2, mat, blurPass);
        mat->SetTexture(IdsDepthOfFieldScatter().lowRez, rtLow2);
        // With nearBlur, WriteCoc leaves this property pointing at a mask that it has already
        // given back, so it is cleared before the composing pass.
        mat->SetTexture(IdsDepthOfFieldScatter().fgOverlap, nullptr);
        // Converts the blur width from half-size texels to source texels. A source 1920 wide with
        // a width of 2 gives 1920 / 960 * 2 = 4.
        const float scale = static_cast<float>(src->get_width()) /
                            static_cast<float>(Ref<RenderTexture>(rtLow2)->get_width()) * internalBlurWidth;
        mat->SetColor(IdsDepthOfFieldScatter().offsets, AsColor(Vector4{scale, scale, scale, scale}));
        Graphics::Blit(source, destination, mat, blurSampleCount == ScatterSampleCount::High ? 18 : 12);
    }
    temporaries.Release(rtLow);
    temporaries.Release(rtLow2);
}

// Finds bright spots while drawing, appends them to cbPoints, blurs the rest of the image and then
// draws a bokeh shape for each stored point. The order matters: points are collected before the
// separable blur smears them and are drawn after it, so their shapes stay crisp.
void DepthOfFieldScatter::ComputePath(RenderTexture* source, RenderTexture* destination)
{
    // Reached only on compute-class devices.
    Ref<RenderTexture> src = source;
    Ref<Material> mat = dofHdrMaterial;
    Ref<Material> bokeh = dx11bokehMaterial;
    const int32_t format = src->get_format();
    const int32_t w = src->get_width();
    const int32_t h = src->get_height();
    FrameTemporaries temporaries;
    auto offsets = [&](float x, float y, float z, float wv) {
        mat->SetColor(IdsDepthOfFieldScatter().offsets, AsColor(Vector4{x, y, z, wv}));
    };
    auto bokehValues = [&](Texture* blurred, Texture* fgMask) {
        bokeh->SetTexture(IdsDepthOfFieldScatter().blurredColor, blurred);
        bokeh->SetFloat(IdsDepthOfFieldScatter().spawnHeuristic, dx11SpawnHeuristic);
        bokeh->SetColor(IdsDepthOfFieldScatter().bokehParams,
                        AsColor(Vector4{dx11BokehScale, dx11BokehIntensity,
                                        std::clamp(dx11BokehThreshhold, 0.005f, 4.0f), internalBlurWidth}));
        bokeh->SetTexture(IdsDepthOfFieldScatter().fgCocMask, fgMask);
    };
    // Draws the collected points into a texture. CopyCount has to come before the draw, because it
    // moves the number of appended points into the first draw argument; the processor itself never
    // learns that number.
    auto splat = [&](RenderTexture* into, int32_t pass) {
        Ref<RenderTexture> target = into;
        Graphics::SetRenderTarget(into);
        ComputeBuffer::CopyCount(cbPoints, cbDrawArgs, 0);
        bokeh->SetBuffer(String::New("pointBuffer"), cbPoints);
        bokeh->SetTexture(IdsDepthOfFieldScatter().mainTex, dx11BokehTexture);
        bokeh->SetColor(IdsDepthOfFieldScatter().screen,
                        AsColor(Vector4{1.0f / static_cast<float>(target->get_width()),
                                        1.0f / static_cast<float>(target->get_height()), internalBlurWidth, 0.0f}));
        bokeh->SetPass(pass);
        Graphics::DrawProceduralIndirect(MeshTopology::Points, cbDrawArgs, 0);
    };
    if (highResolution) {
        if (internalBlurWidth < 0.1f)
            internalBlurWidth = 0.1f;
        RenderTexture* rtLow = temporaries.Get(w, h, 0, format);
        RenderTexture* dest2 = temporaries.Get(w, h, 0, format);
        // The dilation inside WriteCoc is turned off here, as this path prepares its own
        // foreground mask when nearBlur is set.
        WriteCoc(source, false);
        RenderTexture* low1 = temporaries.Get(std::max(1, w >> 1), std::max(1, h >> 1), 0, format);
        RenderTexture* low2 = temporaries.Get(std::max(1, w >> 1), std::max(1, h >> 1), 0, format);
        Graphics::Blit(source, low1, mat, 15);
        // A small blur along y and then along x. The result ends in low1, which leaves low2 free
        // to take the foreground mask.
        offsets(0.0f, 1.5f, 0.0f, 1.5f);
        Graphics::Blit(low1, low2, mat, 19);
        offsets(1.5f, 0.0f, 0.0f, 1.5f);
        Graphics::Blit(low2, low1, mat, 19);
        if (nearBlur)
            Graphics::Blit(source, low2, mat, 4);
        bokehValues(low1, nearBlur ? low2 : nullptr);
        // The pass writes colour to rtLow and appends points to cbPoints at the same time. The
        // buffer has to be unbound as a write target before splat binds it for reading, since it
        // cannot be both at once.
        Graphics::SetRandomWriteTarget(1, cbPoints);
        Graphics::Blit(source, rtLow, bokeh, 0);
        Graphics::ClearRandomWriteTargets();
        if (nearBlur) {
            const float d = internalBlurWidth * foregroundOverlap;
            offsets(0.0f, d, 0.0f, d);
            // Overwrites low1, which is fine at this point because the bokeh pass was its last
            // reader. The widened mask ends in low2 and is then drawn into rtLow.
            Graphics::Blit(low2, low1, mat, 2);
            offsets(d, 0.0f, 0.0f, d);
            Graphics::Blit(low1, low2, mat, 2);
            Graphics::Blit(low2, rtLow, mat, 3);
        }
        Graphics::Blit(rtLow, dest2, mat, 20);
        offsets(internalBlurWidth, 0.0f, 0.0f, internalBlurWidth);
        // The source serves as scratch space from here on, so its original picture is gone
        // afterwards; nothing later in this branch needs it.
        Graphics::Blit(rtLow, source, mat, 5);
        offsets(0.0f, internalBlurWidth, 0.0f, internalBlurWidth);
        Graphics::Blit(source, dest2, mat, 21);
        splat(dest2, 2);
        Graphics::Blit(dest2, destination);
        temporaries.Release(dest2);
        temporaries.Release(low1);
        temporaries.Release(low2);
        temporaries.Release(rtLow);
        return;
    }
    RenderTexture* rtLow = temporaries.Get(std::max(1, w >> 1), std::max(1, h >> 1), 0, format);
    RenderTexture* rtLow2 = temporaries.Get(std::max(1, w >> 1), std::max(1, h >> 1), 0, format);
    const float d = internalBlurWidth * foregroundOverlap;
    WriteCoc(source, false);
    src->set_filterMode(1);
    Graphics::Blit(source, rtLow, mat, 6);
    Ref<RenderTexture> low = rtLow;
    // Half the size of rtLow, so a quarter of the source: 1920, 960, 480.
    RenderTexture* low1 =
        temporaries.Get(std::max(1, low->get_width() >> 1), std::max(1, low->get_height() >> 1), 0, low->get_format());
    RenderTexture* low2 =
        temporaries.Get(std::max(1, low->get_width() >> 1), std::max(1, low->get_height() >> 1), 0, low->get_format());
    Graphics::Blit(rtLow, low1, mat, 15);
    offsets(0.0f, 1.5f, 0.0f, 1.5f);
    Graphics::Blit(low1, low2, mat, 19);
    offsets(1.5f, 0.0f, 0.0f, 1.5f);
    Graphics::Blit(low2, low1, mat, 19);
    // Stays null without nearBlur, and then both the bokeh mask and the foreground overlap are
    // bound as no texture.
    RenderTexture* rtLow3 = nullptr;
    if (nearBlur) {
        rtLow3 = temporaries.Get(std::max(1, w >> 1), std::max(1, h >> 1), 0, format);
        Graphics::Blit(source, rtLow3, mat, 4);
    }
    bokehValues(low1, rtLow3);
    Graphics::SetRandomWriteTarget(1, cbPoints);
    Graphics::Blit(rtLow, rtLow2, bokeh, 0);
    Graphics::ClearRandomWriteTargets();
    temporaries.Release(low1);
    temporaries.Release(low2);
    if (nearBlur) {
        offsets(0.0f, d, 0.0f, d);
        Graphics::Blit(rtLow3, rtLow, mat, 2);
        offsets(d, 0.0f, 0.0f, d);
        Graphics::Blit(rtLow, rtLow3, mat, 2);
        Graphics::Blit(rtLow3, rtLow2, mat, 3);
    }
    offsets(internalBlurWidth, 0.0f, 0.0f, internalBlurWidth);
    // rtLow has been read for the last time by the bokeh pass, so it is reused as the halfway
    // texture and the blurred image returns to rtLow2.
    Graphics::Blit(rtLow2, rtLow, mat, 5);
    offsets(0.0f, internalBlurWidth, 0.0f, internalBlurWidth);
    Graphics::Blit(rtLow, rtLow2, mat, 5);
    splat(rtLow2, 1);
    mat->SetTexture(IdsDepthOfFieldScatter().lowRez, rtLow2);
    mat->SetTexture(IdsDepthOfFieldScatter().fgOverlap, rtLow3);
    const float scale =
        internalBlurWidth * static_cast<float>(w) / static_cast<float>(Ref<RenderTexture>(rtLow2)->get_width());
    offsets(scale, scale, scale, scale);
    // Composes the sharp source with the blurred half-size image. The half-size textures are bound
    // to the material, so they are given back only after this pass.
    Graphics::Blit(source, destination, mat, 9);
    temporaries.Release(rtLow3);
    temporaries.Release(rtLow);
    temporaries.Release(rtLow2);
}

TRANSIL_DEFINE_CLASS(DepthOfFieldScatter, "CameraFx", "DepthOfFieldScatter", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    // OnEnableSlot and the drawing code use the camera without testing for it, and this
    // requirement is what guarantees that one is there.
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<AddComponentMenu>("Image Effects/Camera/Depth of Field (Lens Blur, Scatter, DX11)");
    TRANSIL_CONSTRUCTOR(Ctor);
    // Registered under the name the engine calls, which differs from the C++ name; renaming the
    // string would stop the call from arriving.
    TRANSIL_METHOD_AS(OnEnableSlot, "OnEnable").Virtual();
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(ReleaseComputeResources);
    TRANSIL_METHOD(CreateComputeResources);
    TRANSIL_METHOD(FocalDistance01);
    TRANSIL_METHOD(WriteCoc);
    TRANSIL_METHOD(OnRenderImage);
}

}  // namespace CameraFx

// Names and numbers repeat the enums in the header, so a change to either has to be made in both
// places.
TRANSIL_DEFINE_ENUM(CameraFx::ScatterBlurType, "CameraFx", "ScatterBlurType", "Packages")
{
    b.Value("DiscBlur", 0);
    b.Value("DX11", 1);
}
TRANSIL_DEFINE_ENUM(CameraFx::ScatterSampleCount, "CameraFx", "ScatterSampleCount", "Packages")
{
    b.Value("Low", 0);
    b.Value("Medium", 1);
    b.Value("High", 2);
}
