#pragma once
// Every colour through a 3D lookup table of dim^3 texels: converted from a strip of dim slices side by side
// (dim^2 x dim), or the 16^3 identity when there is none. Needs 3D textures.
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/TextureAPI.h"

namespace CameraFx {

struct ColorCorrectionLut : PostEffectsBase {
    TRANSIL_CLASS(ColorCorrectionLut);
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, material, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture3D*, converted3DLut, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, basedOnTempTex, .Flags(Transil::kFieldPublic));

    void Ctor();
    bool CheckResourcesSlot();
    void OnDisable();
    void OnDestroy();
    void SetIdentityLut();
    // A strip of dim slices: height dim and width exactly dim x dim (a wider strip would be read at the wrong
    // rows).
    bool ValidDimensions(VexilEngine::Texture2D* tex2d);
    void Convert(VexilEngine::Texture2D* temp2DTex, Transil::String* path);
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx
