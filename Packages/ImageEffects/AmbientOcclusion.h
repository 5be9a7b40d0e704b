/*
 * Declares two independent camera components, each holding its public settings and shader beside a
 * private material and drawing from a source texture to a destination in OnRenderImage. SSAOEffect
 * stands directly on the behaviour base, so it declares its own support flag and material helpers,
 * while AmbientObscurance builds on PostEffectsBase and adds its own resource check.
 */
#pragma once
// Darkened creases and contacts from the camera's depth: SSAOEffect samples the depth-normals texture at a reduced
// size and blurs the result; AmbientObscurance rebuilds positions from depth with the inverse projection and
// blurs with a separable filter. Both run after the opaque geometry.
#include "Packages/ImageEffects/PostEffectsBase.h"

namespace VexilEngine {
// A forward declaration is enough, since only pointers to the type appear here.
struct Texture2D;
}

namespace CameraFx {

// The numbers are written out, so adding or reordering names does not shift the value of an
// existing one.
enum class SSAOSamples : int32_t { Low = 0, Medium = 1, High = 2 };

struct SSAOEffect : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SSAOEffect);
    TRANSIL_DECLARE_FIELD(float, m_Radius, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SSAOSamples, m_SampleCount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, m_OcclusionIntensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, m_Blur, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, m_Downsampling, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, m_OcclusionAttenuation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, m_MinZ, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, m_SSAOShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_SSAOMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, m_RandomTexture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, m_Supported, .Flags(Transil::kFieldPrivate));

    void Ctor();
    // This helper and DestroyMaterial are static and see no component state: what they make or
    // destroy has to pass through the return value and the parameter.
    static VexilEngine::Material* CreateMaterial(VexilEngine::Shader* shader);
    static void DestroyMaterial(VexilEngine::Material* mat);
    void OnDisable();
    void Start();
    void OnEnable();
    void CreateMaterials();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

struct AmbientObscurance : PostEffectsBase {
    TRANSIL_CLASS(AmbientObscurance);
    TRANSIL_DECLARE_FIELD(float, intensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, radius, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, blurIterations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, blurFilterDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, downsample, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, rand, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, aoShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, aoMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnDisable();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx

// Stands at global scope, after the namespace has closed, hence the fully qualified name.
TRANSIL_DECLARE_ENUM(CameraFx::SSAOSamples);
