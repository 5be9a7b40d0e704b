/*
 * Lays film grain over the camera's image. OnRenderImage copies the frame unchanged if the
 * resources or the noise texture are missing; otherwise it loads the settings into one of two
 * materials and picks the shader passes. DrawNoiseQuadGrid then draws the grain, either straight
 * into the destination or, with softness, into a smaller temporary target that a second pass
 * combines with the source. The material's noise texture slot changes its meaning between those
 * two passes, so their order matters.
 */
#include "Packages/ImageEffects/NoiseAndGrain.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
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
struct NoiseAndGrainIds {
    int32_t dX11NoiseTime = PropertyId("_DX11NoiseTime");
    int32_t mainTex = PropertyId("_MainTex");
    int32_t midGrey = PropertyId("_MidGrey");
    int32_t noiseAmount = PropertyId("_NoiseAmount");
    int32_t noisePerChannel = PropertyId("_NoisePerChannel");
    int32_t noiseTex = PropertyId("_NoiseTex");
    int32_t noiseTilingPerChannel = PropertyId("_NoiseTilingPerChannel");
};

const NoiseAndGrainIds& IdsNoiseAndGrain() { return IdsOnce<NoiseAndGrainIds>(); }

}  // namespace

// A softness of 0 selects the direct path in OnRenderImage, so a new component needs no temporary
// target.
void NoiseAndGrain::Ctor()
{
    PostEffectsBase::Ctor();
    intensityMultiplier = 0.25f;
    generalIntensity = 0.5f;
    blackIntensity = 1.0f;
    whiteIntensity = 1.0f;
    midGrey = 0.2f;
    dx11Grain = false;
    softness = 0.0f;
    monochrome = false;
    intensities = Vector3{1.0f, 1.0f, 1.0f};
    tiling = Vector3{64.0f, 64.0f, 64.0f};
    monochromeTiling = 64.0f;
    filterMode = 1;
}

bool NoiseAndGrain::CheckResourcesSlot()
{
    CheckSupport(false);
    noiseMaterial = CheckShaderAndCreateMaterial(noiseShader, noiseMaterial);
    // OnRenderImage tests the same two flags before it picks dx11NoiseMaterial; the conditions
    // must stay alike, or it could choose a material that was not created here.
    if (dx11Grain && supportDX11)
        dx11NoiseMaterial = CheckShaderAndCreateMaterial(dx11NoiseShader, dx11NoiseMaterial);
    return EndResourceCheck();
}

void NoiseAndGrain::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!CheckResources() || !Present(noiseTexture)) {
        Graphics::Blit(source, destination);
        // The warning is for the missing texture alone, and it repeats with each frame drawn
        // without one.
        if (!Present(noiseTexture))
            Debug::LogWarning(
                String::New("Noise & Grain effect failing as noise texture is not assigned. please assign."),
                get_transform());
        return;
    }
    // A NaN from a scene takes the clamp's lower bound.
    softness = std::isnan(softness) ? 0.0f : std::clamp(softness, 0.0f, 0.99f);
    const bool compute = dx11Grain && supportDX11;
    Ref<Material> mat = compute ? dx11NoiseMaterial : noiseMaterial;
    Ref<Texture2D> noise = noiseTexture;
    if (compute) {
        mat->SetFloat(IdsNoiseAndGrain().dX11NoiseTime, static_cast<float>(Time::get_frameCount()));
    } else {
        // Both settings are written to the texture object itself, so other users of the same
        // texture see them too.
        noise->set_wrapMode(0);
        noise->set_filterMode(filterMode);
    }
    mat->SetTexture(IdsNoiseAndGrain().noiseTex, noise);
    // Monochrome ignores the intensities and weighs the three channels equally.
    const Vector3 perChannel = monochrome ? Vector3{1.0f, 1.0f, 1.0f} : Vector3(intensities);
    mat->SetColor(IdsNoiseAndGrain().noisePerChannel, AsColor(Vector4{perChannel.x, perChannel.y, perChannel.z, 0.0f}));
    // The reciprocals are worked out once per frame here: a midGrey of 0.2 sends 0.2, 1.25 and -5.
    mat->SetColor(IdsNoiseAndGrain().midGrey,
                  AsColor(Vector4{midGrey, 1.0f / (1.0f - midGrey), -1.0f / midGrey, 0.0f}));
    // intensityMultiplier scales all three: the defaults send 0.125, 0.25 and 0.25.
    mat->SetColor(IdsNoiseAndGrain().noiseAmount,
                  AsColor(Vector4{generalIntensity * intensityMultiplier, blackIntensity * intensityMultiplier,
                                  whiteIntensity * intensityMultiplier, 0.0f}));
    if (!compute) {
        const Vector3 tile =
            monochrome ? Vector3{monochromeTiling, monochromeTiling, monochromeTiling} : Vector3(tiling);
        mat->SetColor(IdsNoiseAndGrain().noiseTilingPerChannel, AsColor(Vector4{tile.x, tile.y, tile.z, 0.0f}));
    }
    // The numbers are pass indices and depend on the pass order in each shader. The texture
    // variant uses the same passes for monochrome and colour, as its tiling and channel weights
    // carry the difference; the compute variant has separate ones.
    const int32_t gridPass = compute ? (monochrome ? 3 : 2) : 2;
    const int32_t blendPass = compute ? 4 : 1;
    const int32_t directPass = compute ? (monochrome ? 1 : 0) : 0;
    if (softness > Mathf::Epsilon) {
        Ref<RenderTexture> src = source;
        // A softness of 0.5 turns a 1024 x 768 source into a 512 x 384 grain target. The clamp
        // above leaves keep at about 0.01 or more, and the lower bound of 1 covers small sources:
        // 50 pixels at 0.01 would truncate to 0.
        const float keep = 1.0f - softness;
        const int32_t w = std::max(1, static_cast<int32_t>(static_cast<float>(src->get_width()) * keep));
        const int32_t h = std::max(1, static_cast<int32_t>(static_cast<float>(src->get_height()) * keep));
        FrameTemporaries temporaries;
        RenderTexture* rt = temporaries.Get(w, h, 0);
        DrawNoiseQuadGrid(source, rt, mat, noise, gridPass);
        // The slot held the noise texture while the grid was drawn; the second pass needs the
        // finished grain there instead. The next frame sets the noise texture again before it
        // draws.
        mat->SetTexture(IdsNoiseAndGrain().noiseTex, rt);
        Graphics::Blit(source, destination, mat, blendPass);
        temporaries.Release(rt);
    } else {
        DrawNoiseQuadGrid(source, destination, mat, noise, directPass);
    }
}

// Covers the target with quads sized from the source, not from dest, so a smaller grain target
// gets the same number of quads, each over fewer pixels.
void NoiseAndGrain::DrawNoiseQuadGrid(RenderTexture* source, RenderTexture* dest, Material* fxMaterial,
                                      Texture2D* noise, int32_t passNr)
{
    Ref<Material> mat = fxMaterial;
    Ref<RenderTexture> src = source;
    RenderTexture::set_active(dest);
    // The width stands for both axes, so the texel steps below take the noise texture as square.
    const float noiseSize = static_cast<float>(Ref<Texture2D>(noise)->get_width());
    const float subDs = static_cast<float>(src->get_width()) / TILE_AMOUNT;
    mat->SetTexture(IdsNoiseAndGrain().mainTex, source);
    GL::PushMatrix();
    GL::LoadOrtho();
    const float aspect = static_cast<float>(src->get_width()) / static_cast<float>(src->get_height());
    // For a 1024 x 512 source, subDs is 16, stepX 0.0625 and stepY 0.125: 64 pixels each way.
    const float stepX = 1.0f / subDs;
    const float stepY = stepX * aspect;
    const float texTile = 1.0f / noiseSize;
    mat->SetPass(passNr);
    GL::Begin(GL::kQuads);
    // The last column or row may run past 1, which leaves no gap at the edge: a width of 1000
    // gives a step of 0.064 and 16 columns, the last ending at about 1.024.
    for (float x = 0.0f; x < 1.0f; x += stepX) {
        for (float y = 0.0f; y < 1.0f; y += stepY) {
            float tx = Random::Range(0.0f, 1.0f);
            float ty = Random::Range(0.0f, 1.0f);
            // Snaps the random offset down to a texel border: with a 64-texel texture, 0.507
            // becomes 32 / 64 = 0.5. Coordinate set 0 then spans one texel from there, while set 1
            // runs from 0 to 1 across the quad.
            tx = std::floor(tx * noiseSize) / noiseSize;
            ty = std::floor(ty * noiseSize) / noiseSize;
            GL::MultiTexCoord2(0, tx, ty);
            GL::MultiTexCoord2(1, 0.0f, 0.0f);
            GL::Vertex3(x, y, 0.1f);
            GL::MultiTexCoord2(0, tx + texTile, ty);
            GL::MultiTexCoord2(1, 1.0f, 0.0f);
            GL::Vertex3(x + stepX, y, 0.1f);
            GL::MultiTexCoord2(0, tx + texTile, ty + texTile);
            GL::MultiTexCoord2(1, 1.0f, 1.0f);
            GL::Vertex3(x + stepX, y + stepY, 0.1f);
            GL::MultiTexCoord2(0, tx, ty + texTile);
            GL::MultiTexCoord2(1, 0.0f, 1.0f);
            GL::Vertex3(x, y + stepY, 0.1f);
        }
    }
    GL::End();
    GL::PopMatrix();
}

TRANSIL_DEFINE_CLASS(NoiseAndGrain, "CameraFx", "NoiseAndGrain", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<AddComponentMenu>("Image Effects/Noise/Noise And Grain (Filmic)");
    TRANSIL_CONSTRUCTOR(Ctor);
    // Registered as a virtual under the name CheckResources, which OnRenderImage calls.
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
    TRANSIL_METHOD(DrawNoiseQuadGrid);
}

}  // namespace CameraFx
