#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

namespace CameraFx {

using namespace VexilEngine;
using Transil::String;

Transil::String* TextOf(VexilEngine::Object* object)
{
    if (object == nullptr)
        return String::New("null");
    return Transil::ObjectToString(object);
}

bool Present(VexilEngine::Object* object) { return VexilEngine::Object::op_Implicit(object); }

namespace {

String* Join(std::initializer_list<String*> parts)
{
    String* text = String::New("");
    for (String* part : parts)
        text = String::Concat(text, part);
    return text;
}

// A new material of the shader with the hide flags; null when the engine could not make it.
Material* NewMaterial(Shader* shader, int32_t hideFlags)
{
    auto* material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    material->CtorShader(shader);
    if (!Present(material))
        return nullptr;
    material->set_hideFlags(hideFlags);
    return material;
}

// One quad of the border, corners (x1, y1) .. (x2, y2) at z 0.1, texture coordinates flipped vertically.
void BorderQuad(float x1, float y1, float x2, float y2)
{
    GL::TexCoord2(0.0f, 1.0f);
    GL::Vertex3(x1, y1, 0.1f);
    GL::TexCoord2(1.0f, 1.0f);
    GL::Vertex3(x2, y1, 0.1f);
    GL::TexCoord2(1.0f, 0.0f);
    GL::Vertex3(x2, y2, 0.1f);
    GL::TexCoord2(0.0f, 0.0f);
    GL::Vertex3(x1, y2, 0.1f);
}

}  // namespace

Material* NewEffectMaterial(Shader* shader, int32_t hideFlags) { return NewMaterial(shader, hideFlags); }

Material* EffectMaterialOnce(Material*& field, Shader* shader)
{
    if (!Present(field))
        field = NewEffectMaterial(shader, kHideAndDontSave);
    return field;
}

int32_t PropertyId(const char* name) { return Shader::PropertyToID(String::New(name)); }

Color AsColor(Vector4 v) { return Color{v.x, v.y, v.z, v.w}; }

void DrawOnePixelBorder(RenderTexture* dest, Material* material)
{
    Transil::Ref<RenderTexture> target = dest;
    Transil::Ref<Material> mat = material;
    const float width = static_cast<float>(target->get_width());
    const float height = static_cast<float>(target->get_height());
    RenderTexture::set_active(dest);
    GL::PushMatrix();
    GL::LoadOrtho();
    for (int32_t pass = 0; pass < mat->get_passCount(); ++pass) {
        mat->SetPass(pass);
        GL::Begin(GL::kQuads);
        BorderQuad(0.0f, 0.0f, 1.0f / width, 1.0f);
        BorderQuad(1.0f - 1.0f / width, 0.0f, 1.0f, 1.0f);
        BorderQuad(0.0f, 0.0f, 1.0f, 1.0f / height);
        BorderQuad(0.0f, 1.0f - 1.0f / height, 1.0f, 1.0f);
        GL::End();
    }
    GL::PopMatrix();
}

FrameTemporaries::~FrameTemporaries()
{
    for (int i = m_Count - 1; i >= 0; --i)
        RenderTexture::ReleaseTemporary(m_Held[i]);
}

RenderTexture* FrameTemporaries::Get(int32_t width, int32_t height, int32_t depth, int32_t format)
{
    RenderTexture* texture = RenderTexture::GetTemporary(width, height, depth, format);
    if (texture != nullptr && m_Count < kCapacity)
        m_Held[m_Count++] = texture;
    return texture;
}

void FrameTemporaries::Release(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    for (int i = 0; i < m_Count; ++i) {
        if (m_Held[i] == texture) {
            m_Held[i] = m_Held[--m_Count];
            m_Held[m_Count] = nullptr;
            break;
        }
    }
    RenderTexture::ReleaseTemporary(texture);
}

void PostEffectsBase::Ctor()
{
    supportHDRTextures = true;
    supportDX11 = false;
    isSupported = true;
}

Material* PostEffectsBase::CheckShaderAndCreateMaterialSlot(Shader* s, Material* m2Create)
{
    if (!Present(s)) {
        Debug::Log(String::Concat(String::New("Missing shader in "), TextOf(this)));
        set_enabled(false);
        return nullptr;
    }
    if (s->get_isSupported() && Present(m2Create) && Object::op_Equality(m2Create->get_shader(), s))
        return m2Create;
    if (!s->get_isSupported()) {
        NotSupported();
        Debug::Log(Join({String::New("The shader "), TextOf(s), String::New(" on effect "), TextOf(this),
                         String::New(" is not supported on this platform!")}));
        return nullptr;
    }
    return NewMaterial(s, kDontSave);
}

Material* PostEffectsBase::CreateMaterialSlot(Shader* s, Material* m2Create)
{
    if (!Present(s)) {
        Debug::Log(String::Concat(String::New("Missing shader in "), TextOf(this)));
        return nullptr;
    }
    if (Present(m2Create) && Object::op_Equality(m2Create->get_shader(), s) && s->get_isSupported())
        return m2Create;
    if (!s->get_isSupported())
        return nullptr;
    return NewMaterial(s, kDontSave);
}

bool PostEffectsBase::CheckResourcesSlot()
{
    Debug::LogWarning(
        Join({String::New("CheckResources () for "), TextOf(this), String::New(" should be overwritten.")}));
    return isSupported;
}

bool PostEffectsBase::CheckSupportDepthSlot(bool needDepth)
{
    isSupported = true;
    supportHDRTextures = SystemInfo::SupportsRenderTextureFormat(kFormatARGBHalf);
    supportDX11 = SystemInfo::get_graphicsShaderLevel() >= 50 && SystemInfo::get_supportsComputeShaders();
    if (!SystemInfo::get_supportsImageEffects() || !SystemInfo::get_supportsRenderTextures()) {
        NotSupported();
        return false;
    }
    if (needDepth) {
        if (!SystemInfo::SupportsRenderTextureFormat(kFormatDepth)) {
            NotSupported();
            return false;
        }
        Transil::Ref<Camera> camera = GetComponent<Camera>();
        camera->set_depthTextureMode(static_cast<DepthTextureMode>(
            static_cast<int32_t>(camera->get_depthTextureMode()) | static_cast<int32_t>(DepthTextureMode::Depth)));
    }
    return true;
}

bool PostEffectsBase::CheckSupportDepthHdrSlot(bool needDepth, bool needHdr)
{
    if (!CheckSupport(needDepth))
        return false;
    if (needHdr && !supportHDRTextures) {
        NotSupported();
        return false;
    }
    return true;
}

bool PostEffectsBase::EndResourceCheck()
{
    if (!isSupported)
        ReportAutoDisable();
    return isSupported;
}

bool PostEffectsBase::ResourcesOrCopy(RenderTexture* source, RenderTexture* destination)
{
    if (CheckResources())
        return true;
    Graphics::Blit(source, destination);
    return false;
}

void PostEffectsBase::ReportAutoDisableSlot()
{
    Debug::LogWarning(Join({String::New("The image effect "), TextOf(this),
                            String::New(" has been disabled as it's not supported on the current platform.")}));
}

bool PostEffectsBase::CheckShaderSlot(Shader* s)
{
    Debug::Log(Join({String::New("The shader "), TextOf(s), String::New(" on effect "), TextOf(this),
                     String::New(" is not part of the current effects suite anymore. For best performance and "
                                 "quality, please make sure you are using the latest image effects package.")}));
    if (!Transil::Ref<Shader>(s)->get_isSupported())
        NotSupported();
    return false;
}

void PostEffectsBase::NotSupportedSlot()
{
    set_enabled(false);
    isSupported = false;
}

void PostEffectsBase::DrawBorderSlot(RenderTexture* dest, Material* material) { DrawOnePixelBorder(dest, material); }

void ImageEffectBase::StartSlot()
{
    if (!SystemInfo::get_supportsImageEffects()) {
        set_enabled(false);
        return;
    }
    if (!Present(shader) || !shader->get_isSupported())
        set_enabled(false);
}

Material* ImageEffectBase::get_material()
{
    if (!Present(m_Material))
        m_Material = NewMaterial(shader, kHideAndDontSave);
    return m_Material;
}

void ImageEffectBase::OnDisableSlot()
{
    if (Present(m_Material))
        Object::DestroyImmediate(m_Material);
}

TRANSIL_DEFINE_CLASS(PostEffectsBase, "CameraFx", "PostEffectsBase", "Packages", VexilEngine::TransilBehaviour)
{
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<ExecuteInEditMode>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckShaderAndCreateMaterialSlot, "CheckShaderAndCreateMaterial").Virtual();
    TRANSIL_METHOD_AS(CreateMaterialSlot, "CreateMaterial").Virtual();
    TRANSIL_METHOD_AS(OnEnableSlot, "OnEnable").Virtual();
    TRANSIL_METHOD_AS(CheckSupportSlot, "CheckSupport").Virtual();
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD_AS(StartSlot, "Start").Virtual();
    TRANSIL_METHOD_AS(CheckSupportDepthSlot, "CheckSupport").Virtual();
    TRANSIL_METHOD_AS(CheckSupportDepthHdrSlot, "CheckSupport").Virtual();
    TRANSIL_METHOD_AS(Dx11SupportSlot, "Dx11Support").Virtual();
    TRANSIL_METHOD_AS(ReportAutoDisableSlot, "ReportAutoDisable").Virtual();
    TRANSIL_METHOD_AS(CheckShaderSlot, "CheckShader").Virtual();
    TRANSIL_METHOD_AS(NotSupportedSlot, "NotSupported").Virtual();
    TRANSIL_METHOD_AS(DrawBorderSlot, "DrawBorder").Virtual();
}

TRANSIL_DEFINE_CLASS(ImageEffectBase, "CameraFx", "ImageEffectBase", "Packages", VexilEngine::TransilBehaviour)
{
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<AddComponentMenu>("");
    TRANSIL_METHOD_AS(StartSlot, "Start").Virtual();
    TRANSIL_METHOD_AS(OnDisableSlot, "OnDisable").Virtual();
    TRANSIL_METHOD(get_material);
}

}  // namespace CameraFx
