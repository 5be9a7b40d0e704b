#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/String.h"

namespace VexilEngine {

using Transil::String;

namespace {
constexpr int32_t Bool(bool value) { return value ? 1 : 0; }
}  // namespace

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
    TRANSIL_STATIC_FIELD(onPreCull);
    TRANSIL_STATIC_FIELD(onPreRender);
    TRANSIL_STATIC_FIELD(onPostRender);
    TRANSIL_METHOD(FireOnPreCull);
    TRANSIL_METHOD(FireOnPreRender);
    TRANSIL_METHOD(FireOnPostRender);
    TRANSIL_METHOD(get_fieldOfView);
    TRANSIL_METHOD(set_fieldOfView);
    TRANSIL_METHOD(get_nearClipPlane);
    TRANSIL_METHOD(get_farClipPlane);
    TRANSIL_METHOD(get_hdr);
    TRANSIL_METHOD(get_orthographicSize);
    TRANSIL_METHOD(set_orthographicSize);
    TRANSIL_METHOD(get_orthographic);
    TRANSIL_METHOD(set_orthographic);
    TRANSIL_METHOD(set_transparencySortMode);
    TRANSIL_METHOD(get_depth);
    TRANSIL_METHOD(get_aspect);
    TRANSIL_METHOD(get_cullingMask);
    TRANSIL_METHOD(set_cullingMask);
    TRANSIL_METHOD(get_eventMask);
    TRANSIL_METHOD(get_rect);
    TRANSIL_METHOD(set_rect);
    TRANSIL_METHOD(get_pixelRect);
    TRANSIL_METHOD(get_targetTexture);
    TRANSIL_METHOD(set_targetTexture);
    TRANSIL_METHOD(get_pixelWidth);
    TRANSIL_METHOD(get_pixelHeight);
    TRANSIL_METHOD(get_worldToCameraMatrix);
    TRANSIL_METHOD(get_projectionMatrix);
    TRANSIL_METHOD(set_projectionMatrix);
    TRANSIL_METHOD(ResetProjectionMatrix);
    TRANSIL_METHOD(get_clearFlags);
    TRANSIL_METHOD(set_clearFlags);
    TRANSIL_METHOD(WorldToViewportPoint);
    TRANSIL_METHOD(ScreenToWorldPoint);
    TRANSIL_METHOD(ScreenToViewportPoint);
    TRANSIL_METHOD(ScreenPointToRay);
    TRANSIL_METHOD(get_main);
    TRANSIL_METHOD(get_allCamerasCount);
    TRANSIL_METHOD(GetAllCameras);
    TRANSIL_METHOD(Render);
    TRANSIL_METHOD(RenderWithShader);
    TRANSIL_METHOD(CopyFrom);
    TRANSIL_METHOD(get_depthTextureMode);
    TRANSIL_METHOD(set_depthTextureMode);
    TRANSIL_METHOD(RaycastTry);
    TRANSIL_METHOD(RaycastTry2D);
}

GameObject* Camera::RaycastTry(Ray ray, float distance, int32_t)
{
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

float Camera::get_fieldOfView() { return VEXIL_INTERNAL_CALL(Camera_get_fieldOfView)(this); }
void Camera::set_fieldOfView(float value) { VEXIL_INTERNAL_CALL(Camera_set_fieldOfView)(this, value); }
float Camera::get_nearClipPlane() { return VEXIL_INTERNAL_CALL(Camera_get_nearClipPlane)(this); }
float Camera::get_farClipPlane() { return VEXIL_INTERNAL_CALL(Camera_get_farClipPlane)(this); }
bool Camera::get_hdr() { return VEXIL_INTERNAL_CALL(Camera_get_hdr)(this) != 0; }
float Camera::get_orthographicSize() { return VEXIL_INTERNAL_CALL(Camera_get_orthographicSize)(this); }
void Camera::set_orthographicSize(float value) { VEXIL_INTERNAL_CALL(Camera_set_orthographicSize)(this, value); }
bool Camera::get_orthographic() { return VEXIL_INTERNAL_CALL(Camera_get_orthographic)(this) != 0; }
void Camera::set_orthographic(bool value) { VEXIL_INTERNAL_CALL(Camera_set_orthographic)(this, Bool(value)); }
void Camera::set_transparencySortMode(TransparencySortMode value)
{
    VEXIL_INTERNAL_CALL(Camera_set_transparencySortMode)(this, int32_t(value));
}
float Camera::get_depth() { return VEXIL_INTERNAL_CALL(Camera_get_depth)(this); }
float Camera::get_aspect() { return VEXIL_INTERNAL_CALL(Camera_get_aspect)(this); }
int32_t Camera::get_cullingMask() { return VEXIL_INTERNAL_CALL(Camera_get_cullingMask)(this); }
void Camera::set_cullingMask(int32_t value) { VEXIL_INTERNAL_CALL(Camera_set_cullingMask)(this, value); }
int32_t Camera::get_eventMask() { return VEXIL_INTERNAL_CALL(Camera_get_eventMask)(this); }
Rect Camera::get_rect()
{
    Rect value{};
    VEXIL_INTERNAL_CALL(Camera_INTERNAL_get_rect)(this, &value);
    return value;
}
void Camera::set_rect(Rect value) { VEXIL_INTERNAL_CALL(Camera_INTERNAL_set_rect)(this, &value); }
Rect Camera::get_pixelRect()
{
    Rect value{};
    VEXIL_INTERNAL_CALL(Camera_INTERNAL_get_pixelRect)(this, &value);
    return value;
}
RenderTexture* Camera::get_targetTexture() { return VEXIL_INTERNAL_CALL(Camera_get_targetTexture)(this); }
void Camera::set_targetTexture(RenderTexture* value) { VEXIL_INTERNAL_CALL(Camera_set_targetTexture)(this, value); }
int32_t Camera::get_pixelWidth() { return VEXIL_INTERNAL_CALL(Camera_get_pixelWidth)(this); }
int32_t Camera::get_pixelHeight() { return VEXIL_INTERNAL_CALL(Camera_get_pixelHeight)(this); }
Matrix4x4 Camera::get_worldToCameraMatrix()
{
    Matrix4x4 value{};
    VEXIL_INTERNAL_CALL(Camera_INTERNAL_get_worldToCameraMatrix)(this, &value);
    return value;
}
Matrix4x4 Camera::get_projectionMatrix()
{
    Matrix4x4 value{};
    VEXIL_INTERNAL_CALL(Camera_INTERNAL_get_projectionMatrix)(this, &value);
    return value;
}
void Camera::set_projectionMatrix(Matrix4x4 value)
{
    VEXIL_INTERNAL_CALL(Camera_INTERNAL_set_projectionMatrix)(this, &value);
}
void Camera::ResetProjectionMatrix() { VEXIL_INTERNAL_CALL(Camera_INTERNAL_CALL_ResetProjectionMatrix)(this); }
CameraClearFlags Camera::get_clearFlags() { return CameraClearFlags(VEXIL_INTERNAL_CALL(Camera_get_clearFlags)(this)); }
void Camera::set_clearFlags(CameraClearFlags value)
{
    VEXIL_INTERNAL_CALL(Camera_set_clearFlags)(this, int32_t(value));
}
Vector3 Camera::WorldToViewportPoint(Vector3 position)
{
    return VEXIL_INTERNAL_CALL(Camera_INTERNAL_CALL_WorldToViewportPoint)(this, &position);
}
Vector3 Camera::ScreenToWorldPoint(Vector3 position)
{
    return VEXIL_INTERNAL_CALL(Camera_INTERNAL_CALL_ScreenToWorldPoint)(this, &position);
}
Vector3 Camera::ScreenToViewportPoint(Vector3 position)
{
    return VEXIL_INTERNAL_CALL(Camera_INTERNAL_CALL_ScreenToViewportPoint)(this, &position);
}
Ray Camera::ScreenPointToRay(Vector3 position)
{
    return VEXIL_INTERNAL_CALL(Camera_INTERNAL_CALL_ScreenPointToRay)(this, &position);
}
Camera* Camera::get_main() { return VEXIL_INTERNAL_CALL(Camera_get_main)(); }
int32_t Camera::get_allCamerasCount() { return VEXIL_INTERNAL_CALL(Camera_get_allCamerasCount)(); }
int32_t Camera::GetAllCameras(Transil::Array<Camera*>* cameras)
{
    return VEXIL_INTERNAL_CALL(Camera_GetAllCameras)(cameras);
}
void Camera::Render() { VEXIL_INTERNAL_CALL(Camera_Render)(this); }
void Camera::RenderWithShader(Shader* shader, String* replacementTag)
{
    VEXIL_INTERNAL_CALL(Camera_RenderWithShader)(this, shader, replacementTag);
}
void Camera::CopyFrom(Camera* other) { VEXIL_INTERNAL_CALL(Camera_CopyFrom)(this, other); }
DepthTextureMode Camera::get_depthTextureMode()
{
    return DepthTextureMode(VEXIL_INTERNAL_CALL(Camera_get_depthTextureMode)(this));
}
void Camera::set_depthTextureMode(DepthTextureMode value)
{
    VEXIL_INTERNAL_CALL(Camera_set_depthTextureMode)(this, int32_t(value));
}

// ---- Renderers and mesh filters ----

TRANSIL_DEFINE_CLASS(Renderer, "VexilEngine", "Renderer", "VexilEngine", Component)
{
    TRANSIL_METHOD(get_enabled);
    TRANSIL_METHOD(set_enabled);
    TRANSIL_METHOD(set_castShadows);
    TRANSIL_METHOD(set_receiveShadows);
    TRANSIL_METHOD(get_material);
    TRANSIL_METHOD(set_material);
    TRANSIL_METHOD(get_sharedMaterial);
    TRANSIL_METHOD(set_sharedMaterial);
    TRANSIL_METHOD(get_materials);
    TRANSIL_METHOD(set_materials);
    TRANSIL_METHOD(get_sharedMaterials);
    TRANSIL_METHOD(set_sharedMaterials);
    TRANSIL_METHOD(get_bounds);
    TRANSIL_METHOD(get_isVisible);
    TRANSIL_METHOD(SetPropertyBlock);
    TRANSIL_METHOD(set_sortingLayerName);
    TRANSIL_METHOD(get_sortingLayerID);
    TRANSIL_METHOD(set_sortingLayerID);
    TRANSIL_METHOD(get_sortingOrder);
    TRANSIL_METHOD(set_sortingOrder);
}

bool Renderer::get_enabled() { return VEXIL_INTERNAL_CALL(Renderer_get_enabled)(this) != 0; }
void Renderer::set_enabled(bool value) { VEXIL_INTERNAL_CALL(Renderer_set_enabled)(this, Bool(value)); }
void Renderer::set_castShadows(bool value) { VEXIL_INTERNAL_CALL(Renderer_set_castShadows)(this, Bool(value)); }
void Renderer::set_receiveShadows(bool value) { VEXIL_INTERNAL_CALL(Renderer_set_receiveShadows)(this, Bool(value)); }
Material* Renderer::get_material() { return VEXIL_INTERNAL_CALL(Renderer_get_material)(this); }
void Renderer::set_material(Material* value) { VEXIL_INTERNAL_CALL(Renderer_set_material)(this, value); }
Material* Renderer::get_sharedMaterial() { return VEXIL_INTERNAL_CALL(Renderer_get_sharedMaterial)(this); }
void Renderer::set_sharedMaterial(Material* value) { VEXIL_INTERNAL_CALL(Renderer_set_sharedMaterial)(this, value); }
Transil::Array<Material*>* Renderer::get_materials()
{
    return CastArray<Material>(VEXIL_INTERNAL_CALL(Renderer_get_materials)(this));
}
void Renderer::set_materials(Transil::Array<Material*>* value)
{
    VEXIL_INTERNAL_CALL(Renderer_set_materials)(this, value);
}
Transil::Array<Material*>* Renderer::get_sharedMaterials()
{
    return CastArray<Material>(VEXIL_INTERNAL_CALL(Renderer_get_sharedMaterials)(this));
}
void Renderer::set_sharedMaterials(Transil::Array<Material*>* value)
{
    VEXIL_INTERNAL_CALL(Renderer_set_sharedMaterials)(this, value);
}
Bounds Renderer::get_bounds() { return VEXIL_INTERNAL_CALL(Renderer_get_bounds)(this); }
bool Renderer::get_isVisible() { return VEXIL_INTERNAL_CALL(Renderer_get_isVisible)(this) != 0; }
void Renderer::SetPropertyBlock(MaterialPropertyBlock* properties)
{
    VEXIL_INTERNAL_CALL(Renderer_SetPropertyBlock)(this, properties);
}
void Renderer::set_sortingLayerName(String* value) { VEXIL_INTERNAL_CALL(Renderer_set_sortingLayerName)(this, value); }
int32_t Renderer::get_sortingLayerID() { return VEXIL_INTERNAL_CALL(Renderer_get_sortingLayerID)(this); }
void Renderer::set_sortingLayerID(int32_t value) { VEXIL_INTERNAL_CALL(Renderer_set_sortingLayerID)(this, value); }
int32_t Renderer::get_sortingOrder() { return VEXIL_INTERNAL_CALL(Renderer_get_sortingOrder)(this); }
void Renderer::set_sortingOrder(int32_t value) { VEXIL_INTERNAL_CALL(Renderer_set_sortingOrder)(this, value); }

TRANSIL_DEFINE_CLASS(MeshRenderer, "VexilEngine", "MeshRenderer", "VexilEngine", Renderer) {}

TRANSIL_DEFINE_CLASS(SkinnedMeshRenderer, "VexilEngine", "SkinnedMeshRenderer", "VexilEngine", Renderer)
{
    TRANSIL_METHOD(get_bones);
    TRANSIL_METHOD(set_bones);
    TRANSIL_METHOD(get_quality);
    TRANSIL_METHOD(set_quality);
    TRANSIL_METHOD(get_sharedMesh);
    TRANSIL_METHOD(set_sharedMesh);
    TRANSIL_METHOD(get_localBounds);
    TRANSIL_METHOD(set_localBounds);
    TRANSIL_METHOD(GetBlendShapeWeight);
    TRANSIL_METHOD(SetBlendShapeWeight);
}

Transil::Array<Transform*>* SkinnedMeshRenderer::get_bones()
{
    return CastArray<Transform>(VEXIL_INTERNAL_CALL(SkinnedMeshRenderer_get_bones)(this));
}
void SkinnedMeshRenderer::set_bones(Transil::Array<Transform*>* value)
{
    VEXIL_INTERNAL_CALL(SkinnedMeshRenderer_set_bones)(this, value);
}
SkinQuality SkinnedMeshRenderer::get_quality()
{
    return SkinQuality(VEXIL_INTERNAL_CALL(SkinnedMeshRenderer_get_quality)(this));
}
void SkinnedMeshRenderer::set_quality(SkinQuality value)
{
    VEXIL_INTERNAL_CALL(SkinnedMeshRenderer_set_quality)(this, int32_t(value));
}
Mesh* SkinnedMeshRenderer::get_sharedMesh() { return VEXIL_INTERNAL_CALL(SkinnedMeshRenderer_get_sharedMesh)(this); }
void SkinnedMeshRenderer::set_sharedMesh(Mesh* value)
{
    VEXIL_INTERNAL_CALL(SkinnedMeshRenderer_set_sharedMesh)(this, value);
}
Bounds SkinnedMeshRenderer::get_localBounds()
{
    Bounds value{};
    VEXIL_INTERNAL_CALL(SkinnedMeshRenderer_INTERNAL_get_localBounds)(this, &value);
    return value;
}
void SkinnedMeshRenderer::set_localBounds(Bounds value)
{
    VEXIL_INTERNAL_CALL(SkinnedMeshRenderer_INTERNAL_set_localBounds)(this, &value);
}
float SkinnedMeshRenderer::GetBlendShapeWeight(int32_t index)
{
    return VEXIL_INTERNAL_CALL(SkinnedMeshRenderer_GetBlendShapeWeight)(this, index);
}
void SkinnedMeshRenderer::SetBlendShapeWeight(int32_t index, float value)
{
    VEXIL_INTERNAL_CALL(SkinnedMeshRenderer_SetBlendShapeWeight)(this, index, value);
}

TRANSIL_DEFINE_CLASS(MeshFilter, "VexilEngine", "MeshFilter", "VexilEngine", Component)
{
    TRANSIL_METHOD(get_mesh);
    TRANSIL_METHOD(set_mesh);
    TRANSIL_METHOD(get_sharedMesh);
    TRANSIL_METHOD(set_sharedMesh);
}

Mesh* MeshFilter::get_mesh() { return VEXIL_INTERNAL_CALL(MeshFilter_get_mesh)(this); }
void MeshFilter::set_mesh(Mesh* value) { VEXIL_INTERNAL_CALL(MeshFilter_set_mesh)(this, value); }
Mesh* MeshFilter::get_sharedMesh() { return VEXIL_INTERNAL_CALL(MeshFilter_get_sharedMesh)(this); }
void MeshFilter::set_sharedMesh(Mesh* value) { VEXIL_INTERNAL_CALL(MeshFilter_set_sharedMesh)(this, value); }

// ---- Shader ----

TRANSIL_DEFINE_CLASS(Shader, "VexilEngine", "Shader", "VexilEngine", Object)
{
    TRANSIL_METHOD(Find);
    TRANSIL_METHOD(get_isSupported);
    TRANSIL_METHOD(PropertyToID);
}

Shader* Shader::Find(String* name) { return VEXIL_INTERNAL_CALL(Shader_Find)(name); }
bool Shader::get_isSupported() { return VEXIL_INTERNAL_CALL(Shader_get_isSupported)(this) != 0; }
int32_t Shader::PropertyToID(String* name) { return VEXIL_INTERNAL_CALL(Shader_PropertyToID)(name); }

// ---- Material ----

namespace {
int32_t ID(String* propertyName) { return Shader::PropertyToID(propertyName); }
}  // namespace

TRANSIL_DEFINE_CLASS(Material, "VexilEngine", "Material", "VexilEngine", Object)
{
    TRANSIL_CONSTRUCTOR(CtorShader);
    TRANSIL_CONSTRUCTOR(CtorMaterial);
    TRANSIL_METHOD(Internal_CreateWithShader);
    TRANSIL_METHOD(Internal_CreateWithMaterial);
    TRANSIL_METHOD(get_shader);
    TRANSIL_METHOD(get_color);
    TRANSIL_METHOD(set_color);
    TRANSIL_METHOD(get_mainTexture);
    TRANSIL_METHOD(set_mainTexture);
    TRANSIL_OVERLOAD(GetColor, Color(Material::*)(String*));
    TRANSIL_OVERLOAD(GetColor, Color(Material::*)(int32_t));
    TRANSIL_OVERLOAD(SetColor, void(Material::*)(String*, Color));
    TRANSIL_OVERLOAD(SetColor, void(Material::*)(int32_t, Color));
    TRANSIL_METHOD(SetVector);
    TRANSIL_METHOD(GetVector);
    TRANSIL_OVERLOAD(GetTexture, Texture * (Material::*)(String*));
    TRANSIL_OVERLOAD(GetTexture, Texture * (Material::*)(int32_t));
    TRANSIL_OVERLOAD(SetTexture, void(Material::*)(String*, Texture*));
    TRANSIL_OVERLOAD(SetTexture, void(Material::*)(int32_t, Texture*));
    TRANSIL_METHOD(GetTextureOffset);
    TRANSIL_METHOD(GetTextureScale);
    TRANSIL_METHOD(SetTextureOffset);
    TRANSIL_METHOD(SetBuffer);
    TRANSIL_METHOD(SetTextureScale);
    TRANSIL_METHOD(Internal_GetTextureOffset);
    TRANSIL_METHOD(Internal_GetTextureScale);
    TRANSIL_OVERLOAD(SetMatrix, void(Material::*)(String*, Matrix4x4));
    TRANSIL_OVERLOAD(SetMatrix, void(Material::*)(int32_t, Matrix4x4));
    TRANSIL_OVERLOAD(SetFloat, void(Material::*)(String*, float));
    TRANSIL_OVERLOAD(SetFloat, void(Material::*)(int32_t, float));
    TRANSIL_METHOD(GetFloat);
    TRANSIL_METHOD(SetInt);
    TRANSIL_OVERLOAD(HasProperty, bool(Material::*)(String*));
    TRANSIL_OVERLOAD(HasProperty, bool(Material::*)(int32_t));
    TRANSIL_METHOD(get_passCount);
    TRANSIL_METHOD(SetPass);
    TRANSIL_METHOD(get_renderQueue);
    TRANSIL_METHOD(set_renderQueue);
    TRANSIL_METHOD(EnableKeyword);
    TRANSIL_METHOD(DisableKeyword);
    TRANSIL_METHOD(get_shaderKeywords);
}

void Material::CtorShader(Shader* shader) { Internal_CreateWithShader(this, shader); }
void Material::CtorMaterial(Material* source) { Internal_CreateWithMaterial(this, source); }
void Material::Internal_CreateWithShader(Material* mono, Shader* shader)
{
    VEXIL_INTERNAL_CALL(Material_Internal_CreateWithShader)(mono, shader);
}
void Material::Internal_CreateWithMaterial(Material* mono, Material* source)
{
    VEXIL_INTERNAL_CALL(Material_Internal_CreateWithMaterial)(mono, source);
}
Shader* Material::get_shader() { return VEXIL_INTERNAL_CALL(Material_get_shader)(this); }
Color Material::get_color() { return GetColor(String::New("_Color")); }
void Material::set_color(Color value) { SetColor(String::New("_Color"), value); }
Texture* Material::get_mainTexture() { return GetTexture(String::New("_MainTex")); }
void Material::set_mainTexture(Texture* value) { SetTexture(String::New("_MainTex"), value); }
Color Material::GetColor(String* propertyName) { return GetColor(ID(propertyName)); }
Color Material::GetColor(int32_t nameID) { return VEXIL_INTERNAL_CALL(Material_GetColor)(this, nameID); }
void Material::SetColor(String* propertyName, Color color) { SetColor(ID(propertyName), color); }
void Material::SetColor(int32_t nameID, Color color)
{
    VEXIL_INTERNAL_CALL(Material_INTERNAL_CALL_SetColor)(this, nameID, &color);
}
void Material::SetVector(String* propertyName, Vector4 vector)
{
    SetColor(propertyName, Color{vector.x, vector.y, vector.z, vector.w});
}
Vector4 Material::GetVector(int32_t nameID)
{
    const Color color = GetColor(nameID);
    return Vector4{color.r, color.g, color.b, color.a};
}
Texture* Material::GetTexture(String* propertyName) { return GetTexture(ID(propertyName)); }
Texture* Material::GetTexture(int32_t nameID) { return VEXIL_INTERNAL_CALL(Material_GetTexture)(this, nameID); }
void Material::SetTexture(String* propertyName, Texture* texture) { SetTexture(ID(propertyName), texture); }
void Material::SetTexture(int32_t nameID, Texture* texture)
{
    VEXIL_INTERNAL_CALL(Material_SetTexture)(this, nameID, texture);
}
Vector2 Material::GetTextureOffset(String* propertyName)
{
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
void Material::SetTextureOffset(String* propertyName, Vector2 offset)
{
    VEXIL_INTERNAL_CALL(Material_INTERNAL_CALL_SetTextureOffset)(this, propertyName, &offset);
}
void Material::SetTextureScale(String* propertyName, Vector2 scale)
{
    VEXIL_INTERNAL_CALL(Material_INTERNAL_CALL_SetTextureScale)(this, propertyName, &scale);
}
void Material::SetBuffer(String* propertyName, ComputeBuffer* buffer)
{
    VEXIL_INTERNAL_CALL(Material_SetBuffer)(this, propertyName, buffer);
}
void Material::Internal_GetTextureOffset(Material* mat, String* name, Vector2* output)
{
    VEXIL_INTERNAL_CALL(Material_Internal_GetTextureOffset)(mat, name, output);
}
void Material::Internal_GetTextureScale(Material* mat, String* name, Vector2* output)
{
    VEXIL_INTERNAL_CALL(Material_Internal_GetTextureScale)(mat, name, output);
}
void Material::SetMatrix(String* propertyName, Matrix4x4 matrix) { SetMatrix(ID(propertyName), matrix); }
void Material::SetMatrix(int32_t nameID, Matrix4x4 matrix)
{
    VEXIL_INTERNAL_CALL(Material_INTERNAL_CALL_SetMatrix)(this, nameID, &matrix);
}
void Material::SetFloat(String* propertyName, float value) { SetFloat(ID(propertyName), value); }
void Material::SetFloat(int32_t nameID, float value) { VEXIL_INTERNAL_CALL(Material_SetFloat)(this, nameID, value); }
float Material::GetFloat(int32_t nameID) { return VEXIL_INTERNAL_CALL(Material_GetFloat)(this, nameID); }
void Material::SetInt(String* propertyName, int32_t value) { SetFloat(propertyName, float(value)); }
bool Material::HasProperty(String* propertyName) { return HasProperty(ID(propertyName)); }
bool Material::HasProperty(int32_t nameID) { return VEXIL_INTERNAL_CALL(Material_HasProperty)(this, nameID) != 0; }
int32_t Material::get_passCount() { return VEXIL_INTERNAL_CALL(Material_get_passCount)(this); }
bool Material::SetPass(int32_t pass) { return VEXIL_INTERNAL_CALL(Material_SetPass)(this, pass) != 0; }
int32_t Material::get_renderQueue() { return VEXIL_INTERNAL_CALL(Material_get_renderQueue)(this); }
void Material::set_renderQueue(int32_t value) { VEXIL_INTERNAL_CALL(Material_set_renderQueue)(this, value); }
void Material::EnableKeyword(String* keyword) { VEXIL_INTERNAL_CALL(Material_EnableKeyword)(this, keyword); }
void Material::DisableKeyword(String* keyword) { VEXIL_INTERNAL_CALL(Material_DisableKeyword)(this, keyword); }
Transil::Array<String*>* Material::get_shaderKeywords()
{
    return reinterpret_cast<Transil::Array<String*>*>(VEXIL_INTERNAL_CALL(Material_get_shaderKeywords)(this));
}

// ---- MaterialPropertyBlock ----

// m_Ptr is plain data to the collector: the block is engine memory.
TRANSIL_DEFINE_CLASS(MaterialPropertyBlock, "VexilEngine", "MaterialPropertyBlock", "VexilEngine", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&MaterialPropertyBlock::Finalize>();
    TRANSIL_METHOD(InitBlock);
    TRANSIL_METHOD(DestroyBlock);
    TRANSIL_METHOD(AddFloat);
    TRANSIL_METHOD(AddVector);
}

// The base finalizer has nothing to do, so the block's release is all there is.
void MaterialPropertyBlock::Finalize() { DestroyBlock(); }
void MaterialPropertyBlock::InitBlock() { VEXIL_INTERNAL_CALL(MaterialPropertyBlock_InitBlock)(this); }
void MaterialPropertyBlock::DestroyBlock() { VEXIL_INTERNAL_CALL(MaterialPropertyBlock_DestroyBlock)(this); }
void MaterialPropertyBlock::AddFloat(int32_t nameID, float value)
{
    VEXIL_INTERNAL_CALL(MaterialPropertyBlock_AddFloat)(this, nameID, value);
}
void MaterialPropertyBlock::AddVector(int32_t nameID, Vector4 value)
{
    VEXIL_INTERNAL_CALL(MaterialPropertyBlock_INTERNAL_CALL_AddVector)(this, nameID, &value);
}

}  // namespace VexilEngine

TRANSIL_DEFINE_ENUM(VexilEngine::CameraClearFlags, "VexilEngine", "CameraClearFlags", "VexilEngine")
{
    b.Value("Skybox", 1);
    b.Value("Color", 2);
    b.Value("SolidColor", 2);
    b.Value("Depth", 3);
    b.Value("Nothing", 4);
}

TRANSIL_DEFINE_ENUM(VexilEngine::DepthTextureMode, "VexilEngine", "DepthTextureMode", "VexilEngine")
{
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
    b.Value("Bone4", 4);
}
