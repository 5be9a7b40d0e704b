#pragma once
// The two bases of the camera effects. PostEffectsBase: the device checks that decide whether an effect can run
// (render textures, the depth and half-float formats), the shader-to-material check with its messages, the
// automatic disabling of an effect that cannot run, and the one-pixel border of the sun shafts. ImageEffectBase:
// one shader, one material made on first use, disabling at start when the device or the shader can't.
//
// Every operation of PostEffectsBase is virtual (slot order: CheckShaderAndCreateMaterial, CreateMaterial,
// OnEnable, CheckSupport (), CheckResources, Start, CheckSupport (depth), CheckSupport (depth, hdr), Dx11Support,
// ReportAutoDisable, CheckShader, NotSupported, DrawBorder); an effect overrides CheckResources by declaring its
// own CheckResourcesSlot and recording it under "CheckResources".
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include <cstdint>

namespace CameraFx {

// The hide flags of what effects make.
inline constexpr int32_t kDontSave = 52;
inline constexpr int32_t kHideAndDontSave = 61;

// The render-texture formats the effects ask for.
inline constexpr int32_t kFormatARGB32 = 0;
inline constexpr int32_t kFormatDepth = 1;
inline constexpr int32_t kFormatARGBHalf = 2;
inline constexpr int32_t kFormatDefault = 7;
inline constexpr int32_t kFormatRGHalf = 13;

// "name (Class)": the text form effects log themselves and their shaders with.
Transil::String* TextOf(VexilEngine::Object* object);
// Whether a script reference to an engine object holds a live object (null and destroyed are absent).
bool Present(VexilEngine::Object* object);
// The ID of a shader property name. Each effect's file looks its names up once, into a table of IDs named by what
// they are for, and a frame passes the IDs: a name passed per frame would build a script string every time.
int32_t PropertyId(const char* name);
// The table T of a file's property IDs, made on the first frame that asks for it.
template <class T>
const T& IdsOnce()
{
    static const T ids;
    return ids;
}
// A vector as Material.SetColor takes it by ID (a vector set by name takes the same colour path).
VexilEngine::Color AsColor(VexilEngine::Vector4 v);
// A new material of the shader given the hide flags; null when the engine could not make one.
VexilEngine::Material* NewEffectMaterial(VexilEngine::Shader* shader, int32_t hideFlags);
// The material in field, made of the shader (hidden, not saved) on first use or after it was destroyed.
VexilEngine::Material* EffectMaterialOnce(VexilEngine::Material*& field, VexilEngine::Shader* shader);
// The one-pixel frame of dest drawn with every pass of the material (left, right, bottom, top strips).
void DrawOnePixelBorder(VexilEngine::RenderTexture* dest, VexilEngine::Material* material);

// The temporaries one frame of an effect takes: each given back by Release, and the rest when the scope ends, an
// exception raised in between (an absent material) included, so that none stays in use past the frame. On the
// stack, where the collector sees the textures.
class FrameTemporaries {
public:
    FrameTemporaries() = default;
    ~FrameTemporaries();
    FrameTemporaries(const FrameTemporaries&) = delete;
    FrameTemporaries& operator=(const FrameTemporaries&) = delete;

    VexilEngine::RenderTexture* Get(int32_t width, int32_t height, int32_t depth = 0, int32_t format = 7);
    // Nothing for null.
    void Release(VexilEngine::RenderTexture* texture);

private:
    static constexpr int kCapacity = 64;
    VexilEngine::RenderTexture* m_Held[kCapacity] = {};
    int m_Count = 0;
};

struct PostEffectsBase : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PostEffectsBase);
    TRANSIL_DECLARE_FIELD(bool, supportHDRTextures, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(bool, supportDX11, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(bool, isSupported, .Flags(Transil::kFieldFamily));

    void Ctor();

    VexilEngine::Material* CheckShaderAndCreateMaterial(VexilEngine::Shader* s, VexilEngine::Material* m2Create)
    {
        return Transil::CallVirtual<&PostEffectsBase::CheckShaderAndCreateMaterialSlot>(this, s, m2Create);
    }
    VexilEngine::Material* CreateMaterial(VexilEngine::Shader* s, VexilEngine::Material* m2Create)
    {
        return Transil::CallVirtual<&PostEffectsBase::CreateMaterialSlot>(this, s, m2Create);
    }
    void OnEnable() { Transil::CallVirtual<&PostEffectsBase::OnEnableSlot>(this); }
    bool CheckSupport() { return Transil::CallVirtual<&PostEffectsBase::CheckSupportSlot>(this); }
    bool CheckResources() { return Transil::CallVirtual<&PostEffectsBase::CheckResourcesSlot>(this); }
    void Start() { Transil::CallVirtual<&PostEffectsBase::StartSlot>(this); }
    bool CheckSupport(bool needDepth)
    {
        return Transil::CallVirtual<&PostEffectsBase::CheckSupportDepthSlot>(this, needDepth);
    }
    bool CheckSupport(bool needDepth, bool needHdr)
    {
        return Transil::CallVirtual<&PostEffectsBase::CheckSupportDepthHdrSlot>(this, needDepth, needHdr);
    }
    bool Dx11Support() { return Transil::CallVirtual<&PostEffectsBase::Dx11SupportSlot>(this); }
    void ReportAutoDisable() { Transil::CallVirtual<&PostEffectsBase::ReportAutoDisableSlot>(this); }
    bool CheckShader(VexilEngine::Shader* s)
    {
        return Transil::CallVirtual<&PostEffectsBase::CheckShaderSlot>(this, s);
    }
    void NotSupported() { Transil::CallVirtual<&PostEffectsBase::NotSupportedSlot>(this); }
    void DrawBorder(VexilEngine::RenderTexture* dest, VexilEngine::Material* material)
    {
        Transil::CallVirtual<&PostEffectsBase::DrawBorderSlot>(this, dest, material);
    }

    VexilEngine::Material* CheckShaderAndCreateMaterialSlot(VexilEngine::Shader* s, VexilEngine::Material* m2Create);
    VexilEngine::Material* CreateMaterialSlot(VexilEngine::Shader* s, VexilEngine::Material* m2Create);
    void OnEnableSlot() { isSupported = true; }
    bool CheckSupportSlot() { return CheckSupport(false); }
    bool CheckResourcesSlot();
    void StartSlot() { CheckResources(); }
    bool CheckSupportDepthSlot(bool needDepth);
    bool CheckSupportDepthHdrSlot(bool needDepth, bool needHdr);
    bool Dx11SupportSlot() { return supportDX11; }
    void ReportAutoDisableSlot();
    bool CheckShaderSlot(VexilEngine::Shader* s);
    void NotSupportedSlot();
    void DrawBorderSlot(VexilEngine::RenderTexture* dest, VexilEngine::Material* material);

    // The end each effect's CheckResources shares, once its materials are made: an effect that cannot run
    // reports it and turns itself off. Answers isSupported.
    bool EndResourceCheck();
    // The start each effect's OnRenderImage shares: false, with the frame copied through unchanged, when the
    // resource check fails.
    bool ResourcesOrCopy(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

struct ImageEffectBase : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ImageEffectBase);
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_Material, .Flags(Transil::kFieldPrivate));

    void Start() { Transil::CallVirtual<&ImageEffectBase::StartSlot>(this); }
    void OnDisable() { Transil::CallVirtual<&ImageEffectBase::OnDisableSlot>(this); }
    void StartSlot();
    void OnDisableSlot();
    VexilEngine::Material* get_material();
};

}  // namespace CameraFx
