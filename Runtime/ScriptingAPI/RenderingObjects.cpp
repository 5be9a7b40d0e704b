/*
 * Registers the script classes for cameras, lights, renderers, shaders, materials and property
 * blocks, and holds the member bodies that do more than a plain binding. These adapt arguments or
 * results and then reach the engine through an internal call or another member of the class. In
 * Material, most calls by property name go through ID to the overload taking an integer, while the
 * texture offset and scale getters pass the name on. The camera callbacks run the other way: the
 * engine fires them and they forward to static delegates shared by all cameras.
 */
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/String.h"

namespace VexilEngine {

using Transil::String;

// ---- Camera ----

CameraCallback* Camera::onPreCull = nullptr;
CameraCallback* Camera::onPreRender = nullptr;
CameraCallback* Camera::onPostRender = nullptr;

TRANSIL_DEFINE_CLASS(CameraCallback, "VexilEngine", "Camera/CameraCallback", "VexilEngine", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TRANSIL_DEFINE_CLASS(Camera, "VexilEngine", "Camera", "VexilEngine", Behaviour)
{
    // The delegates are recorded as static fields so that scripts can assign them; the FireOn
    // methods read the same storage, so an assignment takes effect at the next firing.
    TRANSIL_STATIC_FIELD(onPreCull);
    TRANSIL_STATIC_FIELD(onPreRender);
    TRANSIL_STATIC_FIELD(onPostRender);
    TRANSIL_METHOD(FireOnPreCull);
    TRANSIL_METHOD(FireOnPreRender);
    TRANSIL_METHOD(FireOnPostRender);
    // Pairs with VEXIL_DEFINE_BOUND_MEMBERS(Camera) below. The members named one by one around it
    // are those with a body written out in this file.
    VEXIL_RECORD_BOUND_MEMBERS(Camera);
    TRANSIL_METHOD(RaycastTry);
    TRANSIL_METHOD(RaycastTry2D);
}

VEXIL_DEFINE_BOUND_MEMBERS(Camera)

GameObject* Camera::RaycastTry(Ray ray, float distance, int32_t)
{
    // The layer mask parameter is unnamed because it is not forwarded. The ray goes by address of
    // the by-value parameter, which lives only until this method returns.
    return VEXIL_INTERNAL_CALL(Camera_INTERNAL_CALL_RaycastTry)(this, &ray, distance);
}
GameObject* Camera::RaycastTry2D(Ray ray, float distance, int32_t)
{
    return VEXIL_INTERNAL_CALL(Camera_INTERNAL_CALL_RaycastTry2D)(this, &ray, distance);
}

void Camera::FireOnPreCull(Camera* camera)
{
    if (onPreCull != nullptr)
        onPreCull->Invoke(camera);
}
void Camera::FireOnPreRender(Camera* camera)
{
    if (onPreRender != nullptr)
        onPreRender->Invoke(camera);
}
void Camera::FireOnPostRender(Camera* camera)
{
    if (onPostRender != nullptr)
        onPostRender->Invoke(camera);
}

// ---- Lights ----

TRANSIL_DEFINE_CLASS(Light, "VexilEngine", "Light", "VexilEngine", Behaviour) { VEXIL_RECORD_BOUND_MEMBERS(Light); }

VEXIL_DEFINE_BOUND_MEMBERS(Light)

// ---- Renderers and mesh filters ----

TRANSIL_DEFINE_CLASS(Renderer, "VexilEngine", "Renderer", "VexilEngine", Component)
{
    VEXIL_RECORD_BOUND_MEMBERS(Renderer);
    TRANSIL_METHOD(get_materials);
    TRANSIL_METHOD(get_sharedMaterials);
}

VEXIL_DEFINE_BOUND_MEMBERS(Renderer)

Transil::Array<Material*>* Renderer::get_materials()
{
    // Written out by hand because the internal call's result has to pass through CastArray to
    // become an array of Material.
    return CastArray<Material>(VEXIL_INTERNAL_CALL(Renderer_get_materials)(this));
}
Transil::Array<Material*>* Renderer::get_sharedMaterials()
{
    return CastArray<Material>(VEXIL_INTERNAL_CALL(Renderer_get_sharedMaterials)(this));
}

TRANSIL_DEFINE_CLASS(MeshRenderer, "VexilEngine", "MeshRenderer", "VexilEngine", Renderer) {}

TRANSIL_DEFINE_CLASS(SkinnedMeshRenderer, "VexilEngine", "SkinnedMeshRenderer", "VexilEngine", Renderer)
{
    TRANSIL_METHOD(get_bones);
    VEXIL_RECORD_BOUND_MEMBERS(SkinnedMeshRenderer);
}

VEXIL_DEFINE_BOUND_MEMBERS(SkinnedMeshRenderer)

Transil::Array<Transform*>* SkinnedMeshRenderer::get_bones()
{
    return CastArray<Transform>(VEXIL_INTERNAL_CALL(SkinnedMeshRenderer_get_bones)(this));
}

VEXIL_DEFINE_BOUND_CLASS(MeshFilter, "VexilEngine", "MeshFilter", "VexilEngine", Component)

// ---- Shader ----

TRANSIL_DEFINE_CLASS(Shader, "VexilEngine", "Shader", "VexilEngine", Object) { VEXIL_RECORD_BOUND_MEMBERS(Shader); }

VEXIL_DEFINE_BOUND_MEMBERS(Shader)

// ---- Material ----

namespace {
// Turns a property name into the integer key the other overloads take. Null yields -1, which is
// passed on to them unchanged.
int32_t ID(String* propertyName) { return Shader::PropertyToID(propertyName); }
}  // namespace

TRANSIL_DEFINE_CLASS(Material, "VexilEngine", "Material", "VexilEngine", Object)
{
    TRANSIL_CONSTRUCTOR(CtorShader);
    TRANSIL_CONSTRUCTOR(CtorMaterial);
    TRANSIL_METHOD(get_color);
    TRANSIL_METHOD(set_color);
    TRANSIL_METHOD(get_mainTexture);
    TRANSIL_METHOD(set_mainTexture);
    // GetColor exists for a name and for an ID, so its address alone is ambiguous; the member
    // pointer type selects the overload taking a string. SetVector, GetVector and SetInt have one
    // form and need no type.
    TRANSIL_OVERLOAD(GetColor, Color(Material::*)(String*));
    TRANSIL_OVERLOAD(SetColor, void(Material::*)(String*, Color));
    TRANSIL_METHOD(SetVector);
    TRANSIL_METHOD(GetVector);
    TRANSIL_OVERLOAD(GetTexture, Texture * (Material::*)(String*));
    TRANSIL_OVERLOAD(SetTexture, void(Material::*)(String*, Texture*));
    TRANSIL_METHOD(GetTextureOffset);
    TRANSIL_METHOD(GetTextureScale);
    TRANSIL_OVERLOAD(SetMatrix, void(Material::*)(String*, Matrix4x4));
    TRANSIL_OVERLOAD(SetFloat, void(Material::*)(String*, float));
    TRANSIL_METHOD(SetInt);
    TRANSIL_OVERLOAD(HasProperty, bool(Material::*)(String*));
    VEXIL_RECORD_BOUND_MEMBERS(Material);
}

VEXIL_DEFINE_BOUND_MEMBERS(Material)

void Material::CtorShader(Shader* shader) { Internal_CreateWithShader(this, shader); }
void Material::CtorMaterial(Material* source) { Internal_CreateWithMaterial(this, source); }
// Goes through the overload by name, so each call makes a new script string and looks its ID up
// again. Code that reads the colour often can keep the ID and call GetColor with it.
Color Material::get_color() { return GetColor(String::New("_Color")); }
void Material::set_color(Color value) { SetColor(String::New("_Color"), value); }
Texture* Material::get_mainTexture() { return GetTexture(String::New("_MainTex")); }
void Material::set_mainTexture(Texture* value) { SetTexture(String::New("_MainTex"), value); }
Color Material::GetColor(String* propertyName) { return GetColor(ID(propertyName)); }
void Material::SetColor(String* propertyName, Color color) { SetColor(ID(propertyName), color); }
void Material::SetVector(String* propertyName, Vector4 vector)
{
    // Components map in order, x to r, y to g, z to b and w to a: (1, 2, 3, 4) is sent as r=1,
    // g=2, b=3, a=4. GetVector undoes the same mapping, so the two must change together.
    SetColor(propertyName, Color{vector.x, vector.y, vector.z, vector.w});
}
// Takes an ID where SetVector takes a name; a caller holding the name gets the ID from
// Shader::PropertyToID.
Vector4 Material::GetVector(int32_t nameID)
{
    const Color color = GetColor(nameID);
    return Vector4{color.r, color.g, color.b, color.a};
}
Texture* Material::GetTexture(String* propertyName) { return GetTexture(ID(propertyName)); }
void Material::SetTexture(String* propertyName, Texture* texture) { SetTexture(ID(propertyName), texture); }
Vector2 Material::GetTextureOffset(String* propertyName)
{
    // The internal call answers through the pointer. Starting from zero means the result is (0, 0)
    // rather than stack garbage if nothing is written.
    Vector2 value{};
    Internal_GetTextureOffset(this, propertyName, &value);
    return value;
}
Vector2 Material::GetTextureScale(String* propertyName)
{
    Vector2 value{};
    Internal_GetTextureScale(this, propertyName, &value);
    return value;
}
void Material::SetMatrix(String* propertyName, Matrix4x4 matrix) { SetMatrix(ID(propertyName), matrix); }
void Material::SetFloat(String* propertyName, float value) { SetFloat(ID(propertyName), value); }
// Stored as a float, which holds whole numbers exactly only up to 16777216 in magnitude: 16777217
// arrives as 16777216.
void Material::SetInt(String* propertyName, int32_t value) { SetFloat(propertyName, float(value)); }
bool Material::HasProperty(String* propertyName) { return HasProperty(ID(propertyName)); }

// ---- MaterialPropertyBlock ----

// m_Ptr is plain data to the collector: the block is engine memory.
TRANSIL_DEFINE_CLASS(MaterialPropertyBlock, "VexilEngine", "MaterialPropertyBlock", "VexilEngine", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    // The finalizer is what returns the native block made by InitBlock in the constructor; without
    // this registration the collector would drop the object and leave the block allocated.
    b.Finalizer<&MaterialPropertyBlock::Finalize>();
    VEXIL_RECORD_BOUND_MEMBERS(MaterialPropertyBlock);
}

VEXIL_DEFINE_BOUND_MEMBERS(MaterialPropertyBlock)

// The base finalizer has nothing to do, so the block's release is all there is.
void MaterialPropertyBlock::Finalize() { DestroyBlock(); }

}  // namespace VexilEngine

TRANSIL_DEFINE_ENUM(VexilEngine::CameraClearFlags, "VexilEngine", "CameraClearFlags", "VexilEngine")
{
    b.Value("Skybox", 1);
    // Both names are recorded for the value 2, so scripts written with either one resolve to the
    // same mode.
    b.Value("Color", 2);
    b.Value("SolidColor", 2);
    b.Value("Depth", 3);
    b.Value("Nothing", 4);
}

TRANSIL_DEFINE_ENUM(VexilEngine::DepthTextureMode, "VexilEngine", "DepthTextureMode", "VexilEngine")
{
    // Marks the values as bits that may be combined: Depth with DepthNormals is 1 | 2 = 3. A
    // further mode would need its own bit, such as 4.
    b.Attribute<Transil::FlagsAttribute>();
    b.Value("None", 0);
    b.Value("Depth", 1);
    b.Value("DepthNormals", 2);
}

TRANSIL_DEFINE_ENUM(VexilEngine::TransparencySortMode, "VexilEngine", "TransparencySortMode", "VexilEngine")
{
    b.Value("Default", 0);
    b.Value("Perspective", 1);
    b.Value("Orthographic", 2);
}

TRANSIL_DEFINE_ENUM(VexilEngine::SkinQuality, "VexilEngine", "SkinQuality", "VexilEngine")
{
    b.Value("Auto", 0);
    b.Value("Bone1", 1);
    b.Value("Bone2", 2);
    // The number is the bone count itself, so the values run 1, 2, 4 and 3 has no name.
    b.Value("Bone4", 4);
}
