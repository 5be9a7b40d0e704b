#pragma once
// Filmic grain: the frame covered by a grid of 64-pixel quads, each reading one random texel-aligned window of a
// tiling noise texture, the grain weighed by the tone (dark, mid, bright) and the channel. A softness above 0
// draws the grain into a smaller texture first and blends it over in a second pass. The compute-class variant is
// chosen only where the device reports it (none of these devices).
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/TextureAPI.h"

namespace CameraFx {

struct NoiseAndGrain : PostEffectsBase {
    TRANSIL_CLASS(NoiseAndGrain);
    static constexpr float TILE_AMOUNT = 64.0f;
    TRANSIL_DECLARE_FIELD(float, intensityMultiplier, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, generalIntensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, blackIntensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, whiteIntensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, midGrey, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, dx11Grain, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, softness, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, monochrome, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, intensities, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, tiling, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, monochromeTiling, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, filterMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, noiseTexture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, noiseShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, noiseMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, dx11NoiseShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, dx11NoiseMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
    static void DrawNoiseQuadGrid(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* dest,
                                  VexilEngine::Material* fxMaterial, VexilEngine::Texture2D* noise, int32_t passNr);
};

}  // namespace CameraFx
