#pragma once
// The image's brightness range stretched towards an average measured on the GPU and adapted over time, as an eye
// adapts: luminance, halved down to one pixel, blended into a one-pixel adaptation texture kept from the last frame
// (two of them, written in turn), applied to the image.
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Platform/Transil/Array.h"

namespace CameraFx {

struct ContrastStretchEffect : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ContrastStretchEffect);
    TRANSIL_DECLARE_FIELD(float, adaptationSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, limitMinimum, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, limitMaximum, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::RenderTexture*>*, adaptRenderTex, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, curAdaptIndex, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shaderLum, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_materialLum, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shaderReduce, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_materialReduce, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shaderAdapt, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_materialAdapt, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shaderApply, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_materialApply, .Flags(Transil::kFieldPrivate));

    void Ctor();
    VexilEngine::Material* get_materialLum();
    VexilEngine::Material* get_materialReduce();
    VexilEngine::Material* get_materialAdapt();
    VexilEngine::Material* get_materialApply();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
    // Blends this frame's measured one-pixel texture into the other adaptation texture, which becomes current.
    void CalculateAdaptation(VexilEngine::Texture* curTexture);
};

}  // namespace CameraFx
