#pragma once
// The one list of the engine's internal calls: every native function the script classes call, with the C++
// signature of its call site and its key (the script method with its parameter list, as the call site asks the
// resolver). The script classes call them through VEXIL_INTERNAL_CALL(Id); the bindings library defines one
// function per entry, named Id, and registers it under the key's text before "(". A call site that names a
// key outside this list, or an entry without a function, does not build.
//
// Booleans cross as int32 (any non-zero value is true); value types by pointer to a copy on the caller's stack.
#include "Platform/Transil/InternalCall.h"
#include "Runtime/ScriptingAPI/PhysicsInternalCallKeys.h"

#include <cstdint>

namespace Transil {
struct String;
struct TypeObject;
struct ArrayBase;
struct Object;
}  // namespace Transil

namespace VexilEngine {
struct AssetBundle;
struct AssetBundleCreateRequest;
struct AsyncOperation;
struct Coroutine;
struct TextAsset;
struct Object;
struct GameObject;
struct Component;
struct Transform;
struct RectTransform;
struct ScriptableObject;
struct Behaviour;
struct Vector2;
struct Rect;
struct Vector3;
struct Quaternion;
struct Matrix4x4;
struct Bounds;
struct Ray;
struct Color;
struct Gradient;
struct Vector4;
struct Camera;
struct RenderTexture;
struct Texture;
struct Mesh;
struct MeshFilter;
struct SkinnedMeshRenderer;
struct Renderer;
struct Material;
struct Shader;
struct MaterialPropertyBlock;
struct Touch;
struct RenderBuffer;
struct Mesh;
struct Texture;
struct Texture2D;
struct Resolution;
struct Sprite;
struct Vector4;
struct RenderTexture;
struct Texture3D;
struct ComputeBuffer;
struct GUIElement;
struct GUITexture;
struct GUILayer;
namespace Rendering {
struct SphericalHarmonicsL2;
}
}  // namespace VexilEngine

// Grouped by script class, the classes in alphabetical order.
// clang-format off
#define VEXIL_ENGINE_INTERNAL_CALLS(X) \
    X(AssetBundle_LoadAsset_Internal, Object*(AssetBundle*, Transil::String*, Transil::TypeObject*), \
      "VexilEngine.AssetBundle::LoadAsset_Internal(System.String,System.Type)") \
    X(AssetBundle_LoadAssetWithSubAssets_Internal, \
      Transil::ArrayBase*(AssetBundle*, Transil::String*, Transil::TypeObject*), \
      "VexilEngine.AssetBundle::LoadAssetWithSubAssets_Internal(System.String,System.Type)") \
    X(AssetBundleCreateRequest_get_assetBundle, AssetBundle*(AssetBundleCreateRequest*), \
      "VexilEngine.AssetBundleCreateRequest::get_assetBundle()") \
    X(AssetBundleCreateRequest_DisableCompatibilityChecks, void(AssetBundleCreateRequest*), \
      "VexilEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()") \
    X(AsyncOperation_InternalDestroy, void(AsyncOperation*), "VexilEngine.AsyncOperation::InternalDestroy()") \
    X(AsyncOperation_get_progress, float(AsyncOperation*), "VexilEngine.AsyncOperation::get_progress()") \
    X(AsyncOperation_set_allowSceneActivation, void(AsyncOperation*, int32_t), \
      "VexilEngine.AsyncOperation::set_allowSceneActivation(System.Boolean)") \
    X(Behaviour_get_enabled, int32_t(Behaviour*), "VexilEngine.Behaviour::get_enabled()") \
    X(Behaviour_set_enabled, void(Behaviour*, int32_t), "VexilEngine.Behaviour::set_enabled(System.Boolean)") \
    X(Behaviour_get_isActiveAndEnabled, int32_t(Behaviour*), "VexilEngine.Behaviour::get_isActiveAndEnabled()") \
    X(Bounds_INTERNAL_CALL_Internal_Contains, int32_t(Bounds*, Vector3*), \
      "VexilEngine.Bounds::INTERNAL_CALL_Internal_Contains(VexilEngine.Bounds&,VexilEngine.Vector3&)") \
    X(Bounds_INTERNAL_CALL_Internal_SqrDistance, float(Bounds*, Vector3*), \
      "VexilEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(VexilEngine.Bounds&,VexilEngine.Vector3&)") \
    X(Bounds_INTERNAL_CALL_Internal_IntersectRay, int32_t(Ray*, Bounds*, float*), \
      "VexilEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(VexilEngine.Ray&,VexilEngine.Bounds&,System.Single&)") \
    X(Bounds_INTERNAL_CALL_Internal_GetClosestPoint, Vector3(Bounds*, Vector3*), \
      "VexilEngine.Bounds::INTERNAL_CALL_Internal_GetClosestPoint(VexilEngine.Bounds&,VexilEngine.Vector3&)") \
    X(Component_get_transform, Transform*(Component*), "VexilEngine.Component::get_transform()") \
    X(Component_get_gameObject, GameObject*(Component*), "VexilEngine.Component::get_gameObject()") \
    X(Component_GetComponentFastPath, void(Component*, Transil::TypeObject*, intptr_t), \
      "VexilEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)") \
    X(Component_GetComponentsForListInternal, void(Component*, Transil::TypeObject*, Transil::Object*), \
      "VexilEngine.Component::GetComponentsForListInternal(System.Type,System.Object)") \
    X(Coroutine_ReleaseCoroutine, void(Coroutine*), "VexilEngine.Coroutine::ReleaseCoroutine()") \
    X(GameObject_Internal_CreateGameObject, void(GameObject*, Transil::String*), \
      "VexilEngine.GameObject::Internal_CreateGameObject(VexilEngine.GameObject,System.String)") \
    X(GameObject_Internal_AddComponentWithType, Component*(GameObject*, Transil::TypeObject*), \
      "VexilEngine.GameObject::Internal_AddComponentWithType(System.Type)") \
    X(GameObject_GetComponent, Component*(GameObject*, Transil::TypeObject*), \
      "VexilEngine.GameObject::GetComponent(System.Type)") \
    X(GameObject_GetComponentFastPath, void(GameObject*, Transil::TypeObject*, intptr_t), \
      "VexilEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)") \
    X(GameObject_GetComponentsInternal, \
      Transil::ArrayBase*(GameObject*, Transil::TypeObject*, int32_t, int32_t, int32_t, int32_t, Transil::Object*), \
      "VexilEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean," \
      "System.Boolean,System.Object)") \
    X(GameObject_get_transform, Transform*(GameObject*), "VexilEngine.GameObject::get_transform()") \
    X(GameObject_get_layer, int32_t(GameObject*), "VexilEngine.GameObject::get_layer()") \
    X(GameObject_set_layer, void(GameObject*, int32_t), "VexilEngine.GameObject::set_layer(System.Int32)") \
    X(GameObject_get_active, int32_t(GameObject*), "VexilEngine.GameObject::get_active()") \
    X(GameObject_set_active, void(GameObject*, int32_t), "VexilEngine.GameObject::set_active(System.Boolean)") \
    X(GameObject_SetActive, void(GameObject*, int32_t), "VexilEngine.GameObject::SetActive(System.Boolean)") \
    X(GameObject_get_activeSelf, int32_t(GameObject*), "VexilEngine.GameObject::get_activeSelf()") \
    X(GameObject_get_activeInHierarchy, int32_t(GameObject*), "VexilEngine.GameObject::get_activeInHierarchy()") \
    X(GameObject_SetActiveRecursively, void(GameObject*, int32_t), \
      "VexilEngine.GameObject::SetActiveRecursively(System.Boolean)") \
    X(GameObject_get_tag, Transil::String*(GameObject*), "VexilEngine.GameObject::get_tag()") \
    X(GameObject_set_tag, void(GameObject*, Transil::String*), "VexilEngine.GameObject::set_tag(System.String)") \
    X(GameObject_FindGameObjectWithTag, GameObject*(Transil::String*), \
      "VexilEngine.GameObject::FindGameObjectWithTag(System.String)") \
    X(GameObject_Find, GameObject*(Transil::String*), "VexilEngine.GameObject::Find(System.String)") \
    X(GameObject_SendMessage, void(GameObject*, Transil::String*, Transil::Object*, int32_t), \
      "VexilEngine.GameObject::SendMessage(System.String,System.Object,VexilEngine.SendMessageOptions)") \
    X(GameObject_BroadcastMessage, void(GameObject*, Transil::String*, Transil::Object*, int32_t), \
      "VexilEngine.GameObject::BroadcastMessage(System.String,System.Object,VexilEngine.SendMessageOptions)") \
    X(Gradient_Init, void(Gradient*), "VexilEngine.Gradient::Init()") \
    X(Gradient_Cleanup, void(Gradient*), "VexilEngine.Gradient::Cleanup()") \
    X(Gradient_Evaluate, Color(Gradient*, float), "VexilEngine.Gradient::Evaluate(System.Single)") \
    X(Gradient_get_colorKeys, Transil::ArrayBase*(Gradient*), "VexilEngine.Gradient::get_colorKeys()") \
    X(Gradient_get_alphaKeys, Transil::ArrayBase*(Gradient*), "VexilEngine.Gradient::get_alphaKeys()") \
    X(Gradient_SetKeys, void(Gradient*, Transil::ArrayBase*, Transil::ArrayBase*), \
      "VexilEngine.Gradient::SetKeys(VexilEngine.GradientColorKey[],VexilEngine.GradientAlphaKey[])") \
    X(LayerMask_LayerToName, Transil::String*(int32_t), "VexilEngine.LayerMask::LayerToName(System.Int32)") \
    X(LayerMask_NameToLayer, int32_t(Transil::String*), "VexilEngine.LayerMask::NameToLayer(System.String)") \
    X(Mathf_NextPowerOfTwo, int32_t(int32_t), "VexilEngine.Mathf::NextPowerOfTwo(System.Int32)") \
    X(Mathf_PerlinNoise, float(float, float), "VexilEngine.Mathf::PerlinNoise(System.Single,System.Single)") \
    X(Matrix4x4_INTERNAL_CALL_Inverse, Matrix4x4(Matrix4x4*), \
      "VexilEngine.Matrix4x4::INTERNAL_CALL_Inverse(VexilEngine.Matrix4x4&)") \
    X(Matrix4x4_INTERNAL_CALL_Transpose, Matrix4x4(Matrix4x4*), \
      "VexilEngine.Matrix4x4::INTERNAL_CALL_Transpose(VexilEngine.Matrix4x4&)") \
    X(Matrix4x4_INTERNAL_CALL_Invert, int32_t(Matrix4x4*, Matrix4x4*), \
      "VexilEngine.Matrix4x4::INTERNAL_CALL_Invert(VexilEngine.Matrix4x4&,VexilEngine.Matrix4x4&)") \
    X(Matrix4x4_get_isIdentity, int32_t(Matrix4x4*), "VexilEngine.Matrix4x4::get_isIdentity()") \
    X(Matrix4x4_INTERNAL_CALL_TRS, Matrix4x4(Vector3*, Quaternion*, Vector3*), \
      "VexilEngine.Matrix4x4::INTERNAL_CALL_TRS(VexilEngine.Vector3&,VexilEngine.Quaternion&,VexilEngine.Vector3&)") \
    X(Matrix4x4_Ortho, Matrix4x4(float, float, float, float, float, float), \
      "VexilEngine.Matrix4x4::Ortho(System.Single,System.Single,System.Single,System.Single,System.Single," \
      "System.Single)") \
    X(Matrix4x4_Perspective, Matrix4x4(float, float, float, float), \
      "VexilEngine.Matrix4x4::Perspective(System.Single,System.Single,System.Single,System.Single)") \
    X(Object_get_name, Transil::String*(Object*), "VexilEngine.Object::get_name()") \
    X(Object_set_name, void(Object*, Transil::String*), "VexilEngine.Object::set_name(System.String)") \
    X(Object_set_hideFlags, void(Object*, int32_t), "VexilEngine.Object::set_hideFlags(VexilEngine.HideFlags)") \
    X(Object_ToString, Transil::String*(Object*), "VexilEngine.Object::ToString()") \
    X(Object_Internal_CloneSingle, Object*(Object*), "VexilEngine.Object::Internal_CloneSingle(VexilEngine.Object)") \
    X(Object_INTERNAL_CALL_Internal_InstantiateSingle, Object*(Object*, Vector3*, Quaternion*), \
      "VexilEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(VexilEngine.Object,VexilEngine.Vector3&," \
      "VexilEngine.Quaternion&)") \
    X(Object_Destroy, void(Object*, float), "VexilEngine.Object::Destroy(VexilEngine.Object,System.Single)") \
    X(Object_DestroyImmediate, void(Object*, int32_t), \
      "VexilEngine.Object::DestroyImmediate(VexilEngine.Object,System.Boolean)") \
    X(Object_DontDestroyOnLoad, void(Object*), "VexilEngine.Object::DontDestroyOnLoad(VexilEngine.Object)") \
    X(Object_FindObjectsOfType, Transil::ArrayBase*(Transil::TypeObject*), \
      "VexilEngine.Object::FindObjectsOfType(System.Type)") \
    X(Quaternion_INTERNAL_CALL_AngleAxis, Quaternion(float, Vector3*), \
      "VexilEngine.Quaternion::INTERNAL_CALL_AngleAxis(System.Single,VexilEngine.Vector3&)") \
    X(Quaternion_INTERNAL_CALL_LookRotation, Quaternion(Vector3*, Vector3*), \
      "VexilEngine.Quaternion::INTERNAL_CALL_LookRotation(VexilEngine.Vector3&,VexilEngine.Vector3&)") \
    X(Quaternion_INTERNAL_CALL_Slerp, Quaternion(Quaternion*, Quaternion*, float), \
      "VexilEngine.Quaternion::INTERNAL_CALL_Slerp(VexilEngine.Quaternion&,VexilEngine.Quaternion&,System.Single)") \
    X(Quaternion_INTERNAL_CALL_Lerp, Quaternion(Quaternion*, Quaternion*, float), \
      "VexilEngine.Quaternion::INTERNAL_CALL_Lerp(VexilEngine.Quaternion&,VexilEngine.Quaternion&,System.Single)") \
    X(Quaternion_INTERNAL_CALL_Inverse, Quaternion(Quaternion*), \
      "VexilEngine.Quaternion::INTERNAL_CALL_Inverse(VexilEngine.Quaternion&)") \
    X(Quaternion_INTERNAL_CALL_Internal_ToEulerRad, Vector3(Quaternion*), \
      "VexilEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(VexilEngine.Quaternion&)") \
    X(Quaternion_INTERNAL_CALL_Internal_FromEulerRad, Quaternion(Vector3*), \
      "VexilEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(VexilEngine.Vector3&)") \
    X(Random_Range, float(float, float), "VexilEngine.Random::Range(System.Single,System.Single)") \
    X(Random_RandomRangeInt, int32_t(int32_t, int32_t), "VexilEngine.Random::RandomRangeInt(System.Int32,System.Int32)") \
    X(Random_get_value, float(), "VexilEngine.Random::get_value()") \
    X(RectTransform_INTERNAL_get_rect, void(RectTransform*, Rect*), \
      "VexilEngine.RectTransform::INTERNAL_get_rect(VexilEngine.Rect&)") \
    X(RectTransform_INTERNAL_get_anchorMin, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_get_anchorMin(VexilEngine.Vector2&)") \
    X(RectTransform_INTERNAL_set_anchorMin, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_set_anchorMin(VexilEngine.Vector2&)") \
    X(RectTransform_INTERNAL_get_anchorMax, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_get_anchorMax(VexilEngine.Vector2&)") \
    X(RectTransform_INTERNAL_set_anchorMax, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_set_anchorMax(VexilEngine.Vector2&)") \
    X(RectTransform_INTERNAL_get_anchoredPosition, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_get_anchoredPosition(VexilEngine.Vector2&)") \
    X(RectTransform_INTERNAL_set_anchoredPosition, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_set_anchoredPosition(VexilEngine.Vector2&)") \
    X(RectTransform_INTERNAL_get_sizeDelta, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_get_sizeDelta(VexilEngine.Vector2&)") \
    X(RectTransform_INTERNAL_set_sizeDelta, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_set_sizeDelta(VexilEngine.Vector2&)") \
    X(RectTransform_INTERNAL_get_pivot, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_get_pivot(VexilEngine.Vector2&)") \
    X(RectTransform_INTERNAL_set_pivot, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_set_pivot(VexilEngine.Vector2&)") \
    X(Rendering_SphericalHarmonicsL2_INTERNAL_CALL_ClearInternal, void(Rendering::SphericalHarmonicsL2*), \
      "VexilEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_ClearInternal(" \
      "VexilEngine.Rendering.SphericalHarmonicsL2&)") \
    X(Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddAmbientLightInternal, \
      void(Color*, Rendering::SphericalHarmonicsL2*), \
      "VexilEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddAmbientLightInternal(VexilEngine.Color&," \
      "VexilEngine.Rendering.SphericalHarmonicsL2&)") \
    X(Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddDirectionalLightInternal, \
      void(Vector3*, Color*, Rendering::SphericalHarmonicsL2*), \
      "VexilEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddDirectionalLightInternal(" \
      "VexilEngine.Vector3&,VexilEngine.Color&,VexilEngine.Rendering.SphericalHarmonicsL2&)") \
    X(Resources_Load, Object*(Transil::String*, Transil::TypeObject*), \
      "VexilEngine.Resources::Load(System.String,System.Type)") \
    X(Resources_UnloadAsset, void(Object*), "VexilEngine.Resources::UnloadAsset(VexilEngine.Object)") \
    X(ScriptableObject_Internal_CreateScriptableObject, void(ScriptableObject*), \
      "VexilEngine.ScriptableObject::Internal_CreateScriptableObject(VexilEngine.ScriptableObject)") \
    X(ScriptableObject_CreateInstance, ScriptableObject*(Transil::String*), \
      "VexilEngine.ScriptableObject::CreateInstance(System.String)") \
    X(ScriptableObject_CreateInstanceFromType, ScriptableObject*(Transil::TypeObject*), \
      "VexilEngine.ScriptableObject::CreateInstanceFromType(System.Type)") \
    X(TextAsset_get_text, Transil::String*(TextAsset*), "VexilEngine.TextAsset::get_text()") \
    X(TextAsset_get_bytes, Transil::ArrayBase*(TextAsset*), "VexilEngine.TextAsset::get_bytes()") \
    X(Transform_INTERNAL_get_position, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_get_position(VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_set_position, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_set_position(VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_get_localPosition, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_get_localPosition(VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_set_localPosition, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_set_localPosition(VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_get_localEulerAngles, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_get_localEulerAngles(VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_set_localEulerAngles, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_set_localEulerAngles(VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_get_rotation, void(Transform*, Quaternion*), \
      "VexilEngine.Transform::INTERNAL_get_rotation(VexilEngine.Quaternion&)") \
    X(Transform_INTERNAL_set_rotation, void(Transform*, Quaternion*), \
      "VexilEngine.Transform::INTERNAL_set_rotation(VexilEngine.Quaternion&)") \
    X(Transform_INTERNAL_get_localRotation, void(Transform*, Quaternion*), \
      "VexilEngine.Transform::INTERNAL_get_localRotation(VexilEngine.Quaternion&)") \
    X(Transform_INTERNAL_set_localRotation, void(Transform*, Quaternion*), \
      "VexilEngine.Transform::INTERNAL_set_localRotation(VexilEngine.Quaternion&)") \
    X(Transform_INTERNAL_get_localScale, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_get_localScale(VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_set_localScale, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_set_localScale(VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_get_lossyScale, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_get_lossyScale(VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_get_worldToLocalMatrix, void(Transform*, Matrix4x4*), \
      "VexilEngine.Transform::INTERNAL_get_worldToLocalMatrix(VexilEngine.Matrix4x4&)") \
    X(Transform_INTERNAL_get_localToWorldMatrix, void(Transform*, Matrix4x4*), \
      "VexilEngine.Transform::INTERNAL_get_localToWorldMatrix(VexilEngine.Matrix4x4&)") \
    X(Transform_get_parentInternal, Transform*(Transform*), "VexilEngine.Transform::get_parentInternal()") \
    X(Transform_set_parentInternal, void(Transform*, Transform*), \
      "VexilEngine.Transform::set_parentInternal(VexilEngine.Transform)") \
    X(Transform_SetParent, void(Transform*, Transform*, int32_t), \
      "VexilEngine.Transform::SetParent(VexilEngine.Transform,System.Boolean)") \
    X(Transform_INTERNAL_CALL_LookAt, void(Transform*, Vector3*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_CALL_LookAt(VexilEngine.Transform,VexilEngine.Vector3&,VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_CALL_TransformDirection, Vector3(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_CALL_TransformDirection(VexilEngine.Transform,VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_CALL_InverseTransformDirection, Vector3(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_CALL_InverseTransformDirection(VexilEngine.Transform,VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_CALL_TransformPoint, Vector3(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_CALL_TransformPoint(VexilEngine.Transform,VexilEngine.Vector3&)") \
    X(Transform_INTERNAL_CALL_InverseTransformPoint, Vector3(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_CALL_InverseTransformPoint(VexilEngine.Transform,VexilEngine.Vector3&)") \
    X(Transform_get_childCount, int32_t(Transform*), "VexilEngine.Transform::get_childCount()") \
    X(Transform_GetChild, Transform*(Transform*, int32_t), "VexilEngine.Transform::GetChild(System.Int32)") \
    X(Transform_SetAsFirstSibling, void(Transform*), "VexilEngine.Transform::SetAsFirstSibling()") \
    X(Transform_get_hasChanged, int32_t(Transform*), "VexilEngine.Transform::get_hasChanged()") \
    X(Transform_set_hasChanged, void(Transform*, int32_t), "VexilEngine.Transform::set_hasChanged(System.Boolean)") \
    X(Vector3_INTERNAL_CALL_Slerp, Vector3(Vector3*, Vector3*, float), \
      "VexilEngine.Vector3::INTERNAL_CALL_Slerp(VexilEngine.Vector3&,VexilEngine.Vector3&,System.Single)") \
    /* cameras, renderers, mesh filters, materials, shaders and property blocks */ \
    X(Camera_get_fieldOfView, float(Camera*), \
      "VexilEngine.Camera::get_fieldOfView()") \
    X(Camera_set_fieldOfView, void(Camera*, float), \
      "VexilEngine.Camera::set_fieldOfView(System.Single)") \
    X(Camera_get_nearClipPlane, float(Camera*), \
      "VexilEngine.Camera::get_nearClipPlane()") \
    X(Camera_get_farClipPlane, float(Camera*), \
      "VexilEngine.Camera::get_farClipPlane()") \
    X(Camera_get_hdr, int32_t(Camera*), \
      "VexilEngine.Camera::get_hdr()") \
    X(Camera_get_orthographicSize, float(Camera*), \
      "VexilEngine.Camera::get_orthographicSize()") \
    X(Camera_set_orthographicSize, void(Camera*, float), \
      "VexilEngine.Camera::set_orthographicSize(System.Single)") \
    X(Camera_get_orthographic, int32_t(Camera*), \
      "VexilEngine.Camera::get_orthographic()") \
    X(Camera_set_orthographic, void(Camera*, int32_t), \
      "VexilEngine.Camera::set_orthographic(System.Boolean)") \
    X(Camera_set_transparencySortMode, void(Camera*, int32_t), \
      "VexilEngine.Camera::set_transparencySortMode(VexilEngine.TransparencySortMode)") \
    X(Camera_get_depth, float(Camera*), \
      "VexilEngine.Camera::get_depth()") \
    X(Camera_get_aspect, float(Camera*), \
      "VexilEngine.Camera::get_aspect()") \
    X(Camera_get_cullingMask, int32_t(Camera*), \
      "VexilEngine.Camera::get_cullingMask()") \
    X(Camera_set_cullingMask, void(Camera*, int32_t), \
      "VexilEngine.Camera::set_cullingMask(System.Int32)") \
    X(Camera_get_eventMask, int32_t(Camera*), \
      "VexilEngine.Camera::get_eventMask()") \
    X(Camera_INTERNAL_get_rect, void(Camera*, Rect*), \
      "VexilEngine.Camera::INTERNAL_get_rect(VexilEngine.Rect&)") \
    X(Camera_INTERNAL_set_rect, void(Camera*, Rect*), \
      "VexilEngine.Camera::INTERNAL_set_rect(VexilEngine.Rect&)") \
    X(Camera_INTERNAL_get_pixelRect, void(Camera*, Rect*), \
      "VexilEngine.Camera::INTERNAL_get_pixelRect(VexilEngine.Rect&)") \
    X(Camera_get_targetTexture, RenderTexture*(Camera*), \
      "VexilEngine.Camera::get_targetTexture()") \
    X(Camera_set_targetTexture, void(Camera*, RenderTexture*), \
      "VexilEngine.Camera::set_targetTexture(VexilEngine.RenderTexture)") \
    X(Camera_get_pixelWidth, int32_t(Camera*), \
      "VexilEngine.Camera::get_pixelWidth()") \
    X(Camera_get_pixelHeight, int32_t(Camera*), \
      "VexilEngine.Camera::get_pixelHeight()") \
    X(Camera_INTERNAL_get_worldToCameraMatrix, void(Camera*, Matrix4x4*), \
      "VexilEngine.Camera::INTERNAL_get_worldToCameraMatrix(VexilEngine.Matrix4x4&)") \
    X(Camera_INTERNAL_get_projectionMatrix, void(Camera*, Matrix4x4*), \
      "VexilEngine.Camera::INTERNAL_get_projectionMatrix(VexilEngine.Matrix4x4&)") \
    X(Camera_INTERNAL_set_projectionMatrix, void(Camera*, Matrix4x4*), \
      "VexilEngine.Camera::INTERNAL_set_projectionMatrix(VexilEngine.Matrix4x4&)") \
    X(Camera_INTERNAL_CALL_ResetProjectionMatrix, void(Camera*), \
      "VexilEngine.Camera::INTERNAL_CALL_ResetProjectionMatrix(VexilEngine.Camera)") \
    X(Camera_get_clearFlags, int32_t(Camera*), \
      "VexilEngine.Camera::get_clearFlags()") \
    X(Camera_set_clearFlags, void(Camera*, int32_t), \
      "VexilEngine.Camera::set_clearFlags(VexilEngine.CameraClearFlags)") \
    X(Camera_INTERNAL_CALL_WorldToViewportPoint, Vector3(Camera*, Vector3*), \
      "VexilEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(VexilEngine.Camera,VexilEngine.Vector3&)") \
    X(Camera_INTERNAL_CALL_ScreenToWorldPoint, Vector3(Camera*, Vector3*), \
      "VexilEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(VexilEngine.Camera,VexilEngine.Vector3&)") \
    X(Camera_INTERNAL_CALL_ScreenToViewportPoint, Vector3(Camera*, Vector3*), \
      "VexilEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(VexilEngine.Camera,VexilEngine.Vector3&)") \
    X(Camera_INTERNAL_CALL_ScreenPointToRay, Ray(Camera*, Vector3*), \
      "VexilEngine.Camera::INTERNAL_CALL_ScreenPointToRay(VexilEngine.Camera,VexilEngine.Vector3&)") \
    X(Camera_get_main, Camera*(), \
      "VexilEngine.Camera::get_main()") \
    X(Camera_get_allCamerasCount, int32_t(), \
      "VexilEngine.Camera::get_allCamerasCount()") \
    X(Camera_GetAllCameras, int32_t(Transil::ArrayBase*), \
      "VexilEngine.Camera::GetAllCameras(VexilEngine.Camera[])") \
    X(Camera_Render, void(Camera*), \
      "VexilEngine.Camera::Render()") \
    X(Camera_RenderWithShader, void(Camera*, Shader*, Transil::String*), \
      "VexilEngine.Camera::RenderWithShader(VexilEngine.Shader,System.String)") \
    X(Camera_CopyFrom, void(Camera*, Camera*), \
      "VexilEngine.Camera::CopyFrom(VexilEngine.Camera)") \
    X(Camera_get_depthTextureMode, int32_t(Camera*), \
      "VexilEngine.Camera::get_depthTextureMode()") \
    X(Camera_set_depthTextureMode, void(Camera*, int32_t), \
      "VexilEngine.Camera::set_depthTextureMode(VexilEngine.DepthTextureMode)") \
    X(Material_Internal_CreateWithShader, void(Material*, Shader*), \
      "VexilEngine.Material::Internal_CreateWithShader(VexilEngine.Material,VexilEngine.Shader)") \
    X(Material_Internal_CreateWithMaterial, void(Material*, Material*), \
      "VexilEngine.Material::Internal_CreateWithMaterial(VexilEngine.Material,VexilEngine.Material)") \
    X(Material_get_shader, Shader*(Material*), \
      "VexilEngine.Material::get_shader()") \
    X(Material_GetColor, Color(Material*, int32_t), \
      "VexilEngine.Material::GetColor(System.Int32)") \
    X(Material_INTERNAL_CALL_SetColor, void(Material*, int32_t, Color*), \
      "VexilEngine.Material::INTERNAL_CALL_SetColor(VexilEngine.Material,System.Int32,VexilEngine.Color&)") \
    X(Material_GetTexture, Texture*(Material*, int32_t), \
      "VexilEngine.Material::GetTexture(System.Int32)") \
    X(Material_SetTexture, void(Material*, int32_t, Texture*), \
      "VexilEngine.Material::SetTexture(System.Int32,VexilEngine.Texture)") \
    X(Material_Internal_GetTextureOffset, void(Material*, Transil::String*, Vector2*), \
      "VexilEngine.Material::Internal_GetTextureOffset(VexilEngine.Material,System.String,VexilEngine.Vector2&)") \
    X(Material_Internal_GetTextureScale, void(Material*, Transil::String*, Vector2*), \
      "VexilEngine.Material::Internal_GetTextureScale(VexilEngine.Material,System.String,VexilEngine.Vector2&)") \
    X(Material_INTERNAL_CALL_SetTextureOffset, void(Material*, Transil::String*, Vector2*), \
      "VexilEngine.Material::INTERNAL_CALL_SetTextureOffset(VexilEngine.Material,System.String,VexilEngine.Vector2&)") \
    X(Material_INTERNAL_CALL_SetTextureScale, void(Material*, Transil::String*, Vector2*), \
      "VexilEngine.Material::INTERNAL_CALL_SetTextureScale(VexilEngine.Material,System.String,VexilEngine.Vector2&)") \
    X(Material_SetBuffer, void(Material*, Transil::String*, ComputeBuffer*), \
      "VexilEngine.Material::SetBuffer(System.String,VexilEngine.ComputeBuffer)") \
    X(Material_INTERNAL_CALL_SetMatrix, void(Material*, int32_t, Matrix4x4*), \
      "VexilEngine.Material::INTERNAL_CALL_SetMatrix(VexilEngine.Material,System.Int32,VexilEngine.Matrix4x4&)") \
    X(Material_SetFloat, void(Material*, int32_t, float), \
      "VexilEngine.Material::SetFloat(System.Int32,System.Single)") \
    X(Material_GetFloat, float(Material*, int32_t), \
      "VexilEngine.Material::GetFloat(System.Int32)") \
    X(Material_HasProperty, int32_t(Material*, int32_t), \
      "VexilEngine.Material::HasProperty(System.Int32)") \
    X(Material_get_passCount, int32_t(Material*), \
      "VexilEngine.Material::get_passCount()") \
    X(Material_SetPass, int32_t(Material*, int32_t), \
      "VexilEngine.Material::SetPass(System.Int32)") \
    X(Material_get_renderQueue, int32_t(Material*), \
      "VexilEngine.Material::get_renderQueue()") \
    X(Material_set_renderQueue, void(Material*, int32_t), \
      "VexilEngine.Material::set_renderQueue(System.Int32)") \
    X(Material_EnableKeyword, void(Material*, Transil::String*), \
      "VexilEngine.Material::EnableKeyword(System.String)") \
    X(Material_DisableKeyword, void(Material*, Transil::String*), \
      "VexilEngine.Material::DisableKeyword(System.String)") \
    X(Material_get_shaderKeywords, Transil::ArrayBase*(Material*), \
      "VexilEngine.Material::get_shaderKeywords()") \
    X(MaterialPropertyBlock_InitBlock, void(MaterialPropertyBlock*), \
      "VexilEngine.MaterialPropertyBlock::InitBlock()") \
    X(MaterialPropertyBlock_DestroyBlock, void(MaterialPropertyBlock*), \
      "VexilEngine.MaterialPropertyBlock::DestroyBlock()") \
    X(MaterialPropertyBlock_AddFloat, void(MaterialPropertyBlock*, int32_t, float), \
      "VexilEngine.MaterialPropertyBlock::AddFloat(System.Int32,System.Single)") \
    X(MaterialPropertyBlock_INTERNAL_CALL_AddVector, void(MaterialPropertyBlock*, int32_t, Vector4*), \
      "VexilEngine.MaterialPropertyBlock::INTERNAL_CALL_AddVector(VexilEngine.MaterialPropertyBlock,System.Int32,VexilEngine.Vector4&)") \
    X(MeshFilter_get_mesh, Mesh*(MeshFilter*), \
      "VexilEngine.MeshFilter::get_mesh()") \
    X(MeshFilter_set_mesh, void(MeshFilter*, Mesh*), \
      "VexilEngine.MeshFilter::set_mesh(VexilEngine.Mesh)") \
    X(MeshFilter_get_sharedMesh, Mesh*(MeshFilter*), \
      "VexilEngine.MeshFilter::get_sharedMesh()") \
    X(MeshFilter_set_sharedMesh, void(MeshFilter*, Mesh*), \
      "VexilEngine.MeshFilter::set_sharedMesh(VexilEngine.Mesh)") \
    X(Renderer_get_enabled, int32_t(Renderer*), \
      "VexilEngine.Renderer::get_enabled()") \
    X(Renderer_set_enabled, void(Renderer*, int32_t), \
      "VexilEngine.Renderer::set_enabled(System.Boolean)") \
    X(Renderer_set_castShadows, void(Renderer*, int32_t), \
      "VexilEngine.Renderer::set_castShadows(System.Boolean)") \
    X(Renderer_set_receiveShadows, void(Renderer*, int32_t), \
      "VexilEngine.Renderer::set_receiveShadows(System.Boolean)") \
    X(Renderer_get_material, Material*(Renderer*), \
      "VexilEngine.Renderer::get_material()") \
    X(Renderer_set_material, void(Renderer*, Material*), \
      "VexilEngine.Renderer::set_material(VexilEngine.Material)") \
    X(Renderer_get_sharedMaterial, Material*(Renderer*), \
      "VexilEngine.Renderer::get_sharedMaterial()") \
    X(Renderer_set_sharedMaterial, void(Renderer*, Material*), \
      "VexilEngine.Renderer::set_sharedMaterial(VexilEngine.Material)") \
    X(Renderer_get_materials, Transil::ArrayBase*(Renderer*), \
      "VexilEngine.Renderer::get_materials()") \
    X(Renderer_set_materials, void(Renderer*, Transil::ArrayBase*), \
      "VexilEngine.Renderer::set_materials(VexilEngine.Material[])") \
    X(Renderer_get_sharedMaterials, Transil::ArrayBase*(Renderer*), \
      "VexilEngine.Renderer::get_sharedMaterials()") \
    X(Renderer_set_sharedMaterials, void(Renderer*, Transil::ArrayBase*), \
      "VexilEngine.Renderer::set_sharedMaterials(VexilEngine.Material[])") \
    X(Renderer_get_bounds, Bounds(Renderer*), \
      "VexilEngine.Renderer::get_bounds()") \
    X(Renderer_get_isVisible, int32_t(Renderer*), \
      "VexilEngine.Renderer::get_isVisible()") \
    X(Renderer_SetPropertyBlock, void(Renderer*, MaterialPropertyBlock*), \
      "VexilEngine.Renderer::SetPropertyBlock(VexilEngine.MaterialPropertyBlock)") \
    X(Renderer_set_sortingLayerName, void(Renderer*, Transil::String*), \
      "VexilEngine.Renderer::set_sortingLayerName(System.String)") \
    X(Renderer_get_sortingLayerID, int32_t(Renderer*), \
      "VexilEngine.Renderer::get_sortingLayerID()") \
    X(Renderer_set_sortingLayerID, void(Renderer*, int32_t), \
      "VexilEngine.Renderer::set_sortingLayerID(System.Int32)") \
    X(Renderer_get_sortingOrder, int32_t(Renderer*), \
      "VexilEngine.Renderer::get_sortingOrder()") \
    X(Renderer_set_sortingOrder, void(Renderer*, int32_t), \
      "VexilEngine.Renderer::set_sortingOrder(System.Int32)") \
    X(Shader_Find, Shader*(Transil::String*), \
      "VexilEngine.Shader::Find(System.String)") \
    X(Shader_get_isSupported, int32_t(Shader*), \
      "VexilEngine.Shader::get_isSupported()") \
    X(Shader_PropertyToID, int32_t(Transil::String*), \
      "VexilEngine.Shader::PropertyToID(System.String)") \
    X(SkinnedMeshRenderer_get_bones, Transil::ArrayBase*(SkinnedMeshRenderer*), \
      "VexilEngine.SkinnedMeshRenderer::get_bones()") \
    X(SkinnedMeshRenderer_set_bones, void(SkinnedMeshRenderer*, Transil::ArrayBase*), \
      "VexilEngine.SkinnedMeshRenderer::set_bones(VexilEngine.Transform[])") \
    X(SkinnedMeshRenderer_get_quality, int32_t(SkinnedMeshRenderer*), \
      "VexilEngine.SkinnedMeshRenderer::get_quality()") \
    X(SkinnedMeshRenderer_set_quality, void(SkinnedMeshRenderer*, int32_t), \
      "VexilEngine.SkinnedMeshRenderer::set_quality(VexilEngine.SkinQuality)") \
    X(SkinnedMeshRenderer_get_sharedMesh, Mesh*(SkinnedMeshRenderer*), \
      "VexilEngine.SkinnedMeshRenderer::get_sharedMesh()") \
    X(SkinnedMeshRenderer_set_sharedMesh, void(SkinnedMeshRenderer*, Mesh*), \
      "VexilEngine.SkinnedMeshRenderer::set_sharedMesh(VexilEngine.Mesh)") \
    X(SkinnedMeshRenderer_INTERNAL_get_localBounds, void(SkinnedMeshRenderer*, Bounds*), \
      "VexilEngine.SkinnedMeshRenderer::INTERNAL_get_localBounds(VexilEngine.Bounds&)") \
    X(SkinnedMeshRenderer_INTERNAL_set_localBounds, void(SkinnedMeshRenderer*, Bounds*), \
      "VexilEngine.SkinnedMeshRenderer::INTERNAL_set_localBounds(VexilEngine.Bounds&)") \
    X(SkinnedMeshRenderer_GetBlendShapeWeight, float(SkinnedMeshRenderer*, int32_t), \
      "VexilEngine.SkinnedMeshRenderer::GetBlendShapeWeight(System.Int32)") \
    X(SkinnedMeshRenderer_SetBlendShapeWeight, void(SkinnedMeshRenderer*, int32_t, float), \
      "VexilEngine.SkinnedMeshRenderer::SetBlendShapeWeight(System.Int32,System.Single)") \
    X(Application_Quit, void(), "VexilEngine.Application::Quit()") \
    X(Application_get_loadedLevelName, Transil::String*(), "VexilEngine.Application::get_loadedLevelName()") \
    X(Application_LoadLevelAsync, AsyncOperation*(Transil::String*, int32_t, int32_t, int32_t), \
      "VexilEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)") \
    X(Application_get_isPlaying, int32_t(), "VexilEngine.Application::get_isPlaying()") \
    X(Application_get_isEditor, int32_t(), "VexilEngine.Application::get_isEditor()") \
    X(Application_get_isWebPlayer, int32_t(), "VexilEngine.Application::get_isWebPlayer()") \
    X(Application_get_platform, int32_t(), "VexilEngine.Application::get_platform()") \
    X(Application_get_dataPath, Transil::String*(), "VexilEngine.Application::get_dataPath()") \
    X(Application_get_persistentDataPath, Transil::String*(), "VexilEngine.Application::get_persistentDataPath()") \
    X(Application_set_targetFrameRate, void(int32_t), "VexilEngine.Application::set_targetFrameRate(System.Int32)") \
    X(Debug_INTERNAL_CALL_DrawLine, void(Vector3*, Vector3*, Color*, float, int32_t), \
      "VexilEngine.Debug::INTERNAL_CALL_DrawLine(VexilEngine.Vector3&,VexilEngine.Vector3&," \
      "VexilEngine.Color&,System.Single,System.Boolean)") \
    X(Debug_Internal_Log, void(int32_t, Transil::String*, Object*), \
      "VexilEngine.Debug::Internal_Log(System.Int32,System.String,VexilEngine.Object)") \
    X(Debug_Internal_LogException, void(Transil::Object*, Object*), \
      "VexilEngine.Debug::Internal_LogException(System.Exception,VexilEngine.Object)") \
    X(Display_GetRenderingExtImpl, void(void*, int32_t*, int32_t*), \
      "VexilEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)") \
    X(Display_GetSystemExtImpl, void(void*, int32_t*, int32_t*), \
      "VexilEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)") \
    X(Display_GetRenderingBuffersImpl, void(void*, RenderBuffer*, RenderBuffer*), \
      "VexilEngine.Display::GetRenderingBuffersImpl(System.IntPtr,VexilEngine.RenderBuffer&," \
      "VexilEngine.RenderBuffer&)") \
    X(Display_ActivateDisplayImpl, void(void*, int32_t, int32_t, int32_t), \
      "VexilEngine.Display::ActivateDisplayImpl(System.IntPtr,System.Int32,System.Int32,System.Int32)") \
    X(Display_SetParamsImpl, void(void*, int32_t, int32_t, int32_t, int32_t), \
      "VexilEngine.Display::SetParamsImpl(System.IntPtr,System.Int32,System.Int32,System.Int32,System.Int32)") \
    X(Display_SetRenderingResolutionImpl, void(void*, int32_t, int32_t), \
      "VexilEngine.Display::SetRenderingResolutionImpl(System.IntPtr,System.Int32,System.Int32)") \
    X(Display_RelativeMouseAtImpl, int32_t(int32_t, int32_t, int32_t*, int32_t*), \
      "VexilEngine.Display::RelativeMouseAtImpl(System.Int32,System.Int32,System.Int32&,System.Int32&)") \
    X(Input_GetKeyInt, int32_t(int32_t), "VexilEngine.Input::GetKeyInt(System.Int32)") \
    X(Input_GetKeyDownInt, int32_t(int32_t), "VexilEngine.Input::GetKeyDownInt(System.Int32)") \
    X(Input_GetAxis, float(Transil::String*), "VexilEngine.Input::GetAxis(System.String)") \
    X(Input_GetAxisRaw, float(Transil::String*), "VexilEngine.Input::GetAxisRaw(System.String)") \
    X(Input_GetButtonDown, int32_t(Transil::String*), "VexilEngine.Input::GetButtonDown(System.String)") \
    X(Input_GetMouseButton, int32_t(int32_t), "VexilEngine.Input::GetMouseButton(System.Int32)") \
    X(Input_GetMouseButtonDown, int32_t(int32_t), "VexilEngine.Input::GetMouseButtonDown(System.Int32)") \
    X(Input_GetMouseButtonUp, int32_t(int32_t), "VexilEngine.Input::GetMouseButtonUp(System.Int32)") \
    X(Input_get_mousePosition, Vector3(), "VexilEngine.Input::get_mousePosition()") \
    X(Input_get_mouseScrollDelta, Vector2(), "VexilEngine.Input::get_mouseScrollDelta()") \
    X(Input_get_inputString, Transil::String*(), "VexilEngine.Input::get_inputString()") \
    X(Input_get_touchCount, int32_t(), "VexilEngine.Input::get_touchCount()") \
    X(Input_GetTouch, Touch(int32_t), "VexilEngine.Input::GetTouch(System.Int32)") \
    X(Input_get_multiTouchEnabled, int32_t(), "VexilEngine.Input::get_multiTouchEnabled()") \
    X(Input_set_imeCompositionMode, void(int32_t), \
      "VexilEngine.Input::set_imeCompositionMode(VexilEngine.IMECompositionMode)") \
    X(Input_get_compositionString, Transil::String*(), "VexilEngine.Input::get_compositionString()") \
    X(Input_INTERNAL_set_compositionCursorPos, void(Vector2*), \
      "VexilEngine.Input::INTERNAL_set_compositionCursorPos(VexilEngine.Vector2&)") \
    X(iOS_Device_get_generation, int32_t(), "VexilEngine.iOS.Device::get_generation()") \
    X(PlayerPrefs_TrySetInt, int32_t(Transil::String*, int32_t), \
      "VexilEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)") \
    X(PlayerPrefs_TrySetSetString, int32_t(Transil::String*, Transil::String*), \
      "VexilEngine.PlayerPrefs::TrySetSetString(System.String,System.String)") \
    X(PlayerPrefs_GetString, Transil::String*(Transil::String*, Transil::String*), \
      "VexilEngine.PlayerPrefs::GetString(System.String,System.String)") \
    X(PlayerPrefs_HasKey, int32_t(Transil::String*), "VexilEngine.PlayerPrefs::HasKey(System.String)") \
    X(PlayerPrefs_DeleteKey, void(Transil::String*), "VexilEngine.PlayerPrefs::DeleteKey(System.String)") \
    X(PlayerPrefs_DeleteAll, void(), "VexilEngine.PlayerPrefs::DeleteAll()") \
    X(PlayerPrefs_Save, void(), "VexilEngine.PlayerPrefs::Save()") \
    X(SystemInfo_get_processorCount, int32_t(), "VexilEngine.SystemInfo::get_processorCount()") \
    X(SystemInfo_get_graphicsShaderLevel, int32_t(), "VexilEngine.SystemInfo::get_graphicsShaderLevel()") \
    X(SystemInfo_get_supportsRenderTextures, int32_t(), "VexilEngine.SystemInfo::get_supportsRenderTextures()") \
    X(SystemInfo_get_supportsImageEffects, int32_t(), "VexilEngine.SystemInfo::get_supportsImageEffects()") \
    X(SystemInfo_get_supports3DTextures, int32_t(), "VexilEngine.SystemInfo::get_supports3DTextures()") \
    X(SystemInfo_get_supportsComputeShaders, int32_t(), "VexilEngine.SystemInfo::get_supportsComputeShaders()") \
    X(SystemInfo_SupportsRenderTextureFormat, int32_t(int32_t), \
      "VexilEngine.SystemInfo::SupportsRenderTextureFormat(VexilEngine.RenderTextureFormat)") \
    X(Time_get_time, float(), "VexilEngine.Time::get_time()") \
    X(Time_get_timeSinceLevelLoad, float(), "VexilEngine.Time::get_timeSinceLevelLoad()") \
    X(Time_get_deltaTime, float(), "VexilEngine.Time::get_deltaTime()") \
    X(Time_get_unscaledTime, float(), "VexilEngine.Time::get_unscaledTime()") \
    X(Time_get_unscaledDeltaTime, float(), "VexilEngine.Time::get_unscaledDeltaTime()") \
    X(Time_set_fixedDeltaTime, void(float), "VexilEngine.Time::set_fixedDeltaTime(System.Single)") \
    X(Time_get_maximumDeltaTime, float(), "VexilEngine.Time::get_maximumDeltaTime()") \
    X(Time_get_timeScale, float(), "VexilEngine.Time::get_timeScale()") \
    X(Time_set_timeScale, void(float), "VexilEngine.Time::set_timeScale(System.Single)") \
    X(Time_get_frameCount, int32_t(), "VexilEngine.Time::get_frameCount()") \
    X(Time_get_realtimeSinceStartup, float(), "VexilEngine.Time::get_realtimeSinceStartup()") \
    X(Camera_INTERNAL_CALL_RaycastTry, GameObject*(Camera*, Ray*, float), \
      "VexilEngine.Camera::INTERNAL_CALL_RaycastTry(VexilEngine.Camera,VexilEngine.Ray&,System.Single)") \
    X(Camera_INTERNAL_CALL_RaycastTry2D, GameObject*(Camera*, Ray*, float), \
      "VexilEngine.Camera::INTERNAL_CALL_RaycastTry2D(VexilEngine.Camera,VexilEngine.Ray&,System.Single)") \
    VEXIL_MESH_TEXTURE_GRAPHICS_INTERNAL_CALLS(X) \
    VEXIL_PHYSICS_INTERNAL_CALLS(X)

// Meshes, textures, Graphics and GL, by script class.
#define VEXIL_MESH_TEXTURE_GRAPHICS_INTERNAL_CALLS(X) \
    X(ComputeBuffer_InitBuffer, void(ComputeBuffer*, int32_t, int32_t, int32_t), \
      "VexilEngine.ComputeBuffer::InitBuffer(VexilEngine.ComputeBuffer,System.Int32,System.Int32," \
      "VexilEngine.ComputeBufferType)") \
    X(ComputeBuffer_DestroyBuffer, void(ComputeBuffer*), \
      "VexilEngine.ComputeBuffer::DestroyBuffer(VexilEngine.ComputeBuffer)") \
    X(ComputeBuffer_InternalSetData, void(ComputeBuffer*, Transil::ArrayBase*, int32_t), \
      "VexilEngine.ComputeBuffer::InternalSetData(System.Array,System.Int32)") \
    X(ComputeBuffer_CopyCount, void(ComputeBuffer*, ComputeBuffer*, int32_t), \
      "VexilEngine.ComputeBuffer::CopyCount(VexilEngine.ComputeBuffer,VexilEngine.ComputeBuffer,System.Int32)") \
    X(Gizmos_INTERNAL_CALL_DrawLine, void(Vector3*, Vector3*), \
      "VexilEngine.Gizmos::INTERNAL_CALL_DrawLine(VexilEngine.Vector3&,VexilEngine.Vector3&)") \
    X(Gizmos_INTERNAL_CALL_DrawWireSphere, void(Vector3*, float), \
      "VexilEngine.Gizmos::INTERNAL_CALL_DrawWireSphere(VexilEngine.Vector3&,System.Single)") \
    X(Gizmos_INTERNAL_CALL_DrawSphere, void(Vector3*, float), \
      "VexilEngine.Gizmos::INTERNAL_CALL_DrawSphere(VexilEngine.Vector3&,System.Single)") \
    X(Gizmos_INTERNAL_CALL_DrawWireCube, void(Vector3*, Vector3*), \
      "VexilEngine.Gizmos::INTERNAL_CALL_DrawWireCube(VexilEngine.Vector3&,VexilEngine.Vector3&)") \
    X(Gizmos_INTERNAL_CALL_DrawCube, void(Vector3*, Vector3*), \
      "VexilEngine.Gizmos::INTERNAL_CALL_DrawCube(VexilEngine.Vector3&,VexilEngine.Vector3&)") \
    X(Gizmos_INTERNAL_get_color, void(Color*), "VexilEngine.Gizmos::INTERNAL_get_color(VexilEngine.Color&)") \
    X(Gizmos_INTERNAL_set_color, void(Color*), "VexilEngine.Gizmos::INTERNAL_set_color(VexilEngine.Color&)") \
    X(Gizmos_INTERNAL_set_matrix, void(Matrix4x4*), "VexilEngine.Gizmos::INTERNAL_set_matrix(VexilEngine.Matrix4x4&)") \
    X(GL_Begin, void(int32_t), "VexilEngine.GL::Begin(System.Int32)") \
    X(GL_End, void(), "VexilEngine.GL::End()") \
    X(GL_Vertex3, void(float, float, float), "VexilEngine.GL::Vertex3(System.Single,System.Single,System.Single)") \
    X(GL_TexCoord2, void(float, float), "VexilEngine.GL::TexCoord2(System.Single,System.Single)") \
    X(GL_MultiTexCoord2, void(int32_t, float, float), \
      "VexilEngine.GL::MultiTexCoord2(System.Int32,System.Single,System.Single)") \
    X(GL_LoadOrtho, void(), "VexilEngine.GL::LoadOrtho()") \
    X(GL_INTERNAL_CALL_LoadProjectionMatrix, void(Matrix4x4*), \
      "VexilEngine.GL::INTERNAL_CALL_LoadProjectionMatrix(VexilEngine.Matrix4x4&)") \
    X(GL_LoadIdentity, void(), "VexilEngine.GL::LoadIdentity()") \
    X(GL_PushMatrix, void(), "VexilEngine.GL::PushMatrix()") \
    X(GL_PopMatrix, void(), "VexilEngine.GL::PopMatrix()") \
    X(GL_INTERNAL_CALL_GetGPUProjectionMatrix, Matrix4x4(Matrix4x4*, int32_t), \
      "VexilEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix(VexilEngine.Matrix4x4&,System.Boolean)") \
    X(GL_INTERNAL_CALL_Internal_Clear, void(int32_t, int32_t, Color*, float), \
      "VexilEngine.GL::INTERNAL_CALL_Internal_Clear(System.Boolean,System.Boolean,VexilEngine.Color&,System.Single)") \
    X(GL_ClearWithSkybox, void(int32_t, Camera*), "VexilEngine.GL::ClearWithSkybox(System.Boolean,VexilEngine.Camera)") \
    X(Graphics_INTERNAL_CALL_Internal_DrawMeshNow2, void(Mesh*, Matrix4x4*, int32_t), \
      "VexilEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(VexilEngine.Mesh,VexilEngine.Matrix4x4&,System.Int32)") \
    X(Graphics_INTERNAL_CALL_Internal_DrawMeshMatrix, void(Mesh*, Matrix4x4*, Material*, int32_t, int32_t), \
      "VexilEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshMatrix(VexilEngine.Mesh,VexilEngine.Matrix4x4&," \
      "VexilEngine.Material,System.Int32,System.Int32)") \
    X(Graphics_DrawProceduralIndirect, void(int32_t, ComputeBuffer*, int32_t), \
      "VexilEngine.Graphics::DrawProceduralIndirect(VexilEngine.MeshTopology,VexilEngine.ComputeBuffer,System.Int32)") \
    X(Graphics_Internal_SetNullRT, void(), "VexilEngine.Graphics::Internal_SetNullRT()") \
    X(Graphics_Blit, void(Texture*, RenderTexture*), \
      "VexilEngine.Graphics::Blit(VexilEngine.Texture,VexilEngine.RenderTexture)") \
    X(Graphics_Internal_BlitMaterial, void(Texture*, RenderTexture*, Material*, int32_t, int32_t), \
      "VexilEngine.Graphics::Internal_BlitMaterial(VexilEngine.Texture,VexilEngine.RenderTexture," \
      "VexilEngine.Material,System.Int32,System.Boolean)") \
    X(Graphics_Internal_BlitMultiTap, void(Texture*, RenderTexture*, Material*, Transil::ArrayBase*), \
      "VexilEngine.Graphics::Internal_BlitMultiTap(VexilEngine.Texture,VexilEngine.RenderTexture," \
      "VexilEngine.Material,VexilEngine.Vector2[])") \
    X(Graphics_Internal_SetRandomWriteTargetBuffer, void(int32_t, ComputeBuffer*), \
      "VexilEngine.Graphics::Internal_SetRandomWriteTargetBuffer(System.Int32,VexilEngine.ComputeBuffer)") \
    X(Graphics_ClearRandomWriteTargets, void(), "VexilEngine.Graphics::ClearRandomWriteTargets()") \
    X(Graphics_Internal_SetRTSimple, void(RenderBuffer*, RenderBuffer*, int32_t, int32_t), \
      "VexilEngine.Graphics::Internal_SetRTSimple(VexilEngine.RenderBuffer&,VexilEngine.RenderBuffer&,System.Int32," \
      "System.Int32)") \
    X(Mesh_Internal_Create, void(Mesh*), "VexilEngine.Mesh::Internal_Create(VexilEngine.Mesh)") \
    X(Mesh_Clear, void(Mesh*, int32_t), "VexilEngine.Mesh::Clear(System.Boolean)") \
    X(Mesh_get_vertices, Transil::ArrayBase*(Mesh*), "VexilEngine.Mesh::get_vertices()") \
    X(Mesh_set_vertices, void(Mesh*, Transil::ArrayBase*), "VexilEngine.Mesh::set_vertices(VexilEngine.Vector3[])") \
    X(Mesh_get_normals, Transil::ArrayBase*(Mesh*), "VexilEngine.Mesh::get_normals()") \
    X(Mesh_set_normals, void(Mesh*, Transil::ArrayBase*), "VexilEngine.Mesh::set_normals(VexilEngine.Vector3[])") \
    X(Mesh_get_tangents, Transil::ArrayBase*(Mesh*), "VexilEngine.Mesh::get_tangents()") \
    X(Mesh_set_tangents, void(Mesh*, Transil::ArrayBase*), "VexilEngine.Mesh::set_tangents(VexilEngine.Vector4[])") \
    X(Mesh_get_uv, Transil::ArrayBase*(Mesh*), "VexilEngine.Mesh::get_uv()") \
    X(Mesh_set_uv, void(Mesh*, Transil::ArrayBase*), "VexilEngine.Mesh::set_uv(VexilEngine.Vector2[])") \
    X(Mesh_get_uv2, Transil::ArrayBase*(Mesh*), "VexilEngine.Mesh::get_uv2()") \
    X(Mesh_set_uv2, void(Mesh*, Transil::ArrayBase*), "VexilEngine.Mesh::set_uv2(VexilEngine.Vector2[])") \
    X(Mesh_set_colors, void(Mesh*, Transil::ArrayBase*), "VexilEngine.Mesh::set_colors(VexilEngine.Color[])") \
    X(Mesh_get_colors32, Transil::ArrayBase*(Mesh*), "VexilEngine.Mesh::get_colors32()") \
    X(Mesh_set_colors32, void(Mesh*, Transil::ArrayBase*), "VexilEngine.Mesh::set_colors32(VexilEngine.Color32[])") \
    X(Mesh_INTERNAL_get_bounds, void(Mesh*, Bounds*), "VexilEngine.Mesh::INTERNAL_get_bounds(VexilEngine.Bounds&)") \
    X(Mesh_INTERNAL_set_bounds, void(Mesh*, Bounds*), "VexilEngine.Mesh::INTERNAL_set_bounds(VexilEngine.Bounds&)") \
    X(Mesh_RecalculateBounds, void(Mesh*), "VexilEngine.Mesh::RecalculateBounds()") \
    X(Mesh_RecalculateNormals, void(Mesh*), "VexilEngine.Mesh::RecalculateNormals()") \
    X(Mesh_get_triangles, Transil::ArrayBase*(Mesh*), "VexilEngine.Mesh::get_triangles()") \
    X(Mesh_set_triangles, void(Mesh*, Transil::ArrayBase*), "VexilEngine.Mesh::set_triangles(System.Int32[])") \
    X(Mesh_GetTriangles, Transil::ArrayBase*(Mesh*, int32_t), "VexilEngine.Mesh::GetTriangles(System.Int32)") \
    X(Mesh_SetTriangles, void(Mesh*, Transil::ArrayBase*, int32_t), \
      "VexilEngine.Mesh::SetTriangles(System.Int32[],System.Int32)") \
    X(Mesh_get_vertexCount, int32_t(Mesh*), "VexilEngine.Mesh::get_vertexCount()") \
    X(Mesh_get_subMeshCount, int32_t(Mesh*), "VexilEngine.Mesh::get_subMeshCount()") \
    X(Mesh_set_subMeshCount, void(Mesh*, int32_t), "VexilEngine.Mesh::set_subMeshCount(System.Int32)") \
    X(Mesh_get_boneWeights, Transil::ArrayBase*(Mesh*), "VexilEngine.Mesh::get_boneWeights()") \
    X(Mesh_set_boneWeights, void(Mesh*, Transil::ArrayBase*), \
      "VexilEngine.Mesh::set_boneWeights(VexilEngine.BoneWeight[])") \
    X(Mesh_get_bindposes, Transil::ArrayBase*(Mesh*), "VexilEngine.Mesh::get_bindposes()") \
    X(Mesh_set_bindposes, void(Mesh*, Transil::ArrayBase*), "VexilEngine.Mesh::set_bindposes(VexilEngine.Matrix4x4[])") \
    X(Mesh_MarkDynamic, void(Mesh*), "VexilEngine.Mesh::MarkDynamic()") \
    X(Mesh_get_blendShapeCount, int32_t(Mesh*), "VexilEngine.Mesh::get_blendShapeCount()") \
    X(QualitySettings_get_activeColorSpace, int32_t(), "VexilEngine.QualitySettings::get_activeColorSpace()") \
    X(RenderTexture_Internal_CreateRenderTexture, void(RenderTexture*), \
      "VexilEngine.RenderTexture::Internal_CreateRenderTexture(VexilEngine.RenderTexture)") \
    X(RenderTexture_GetTemporary, RenderTexture*(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t), \
      "VexilEngine.RenderTexture::GetTemporary(System.Int32,System.Int32,System.Int32," \
      "VexilEngine.RenderTextureFormat,VexilEngine.RenderTextureReadWrite,System.Int32)") \
    X(RenderTexture_ReleaseTemporary, void(RenderTexture*), \
      "VexilEngine.RenderTexture::ReleaseTemporary(VexilEngine.RenderTexture)") \
    X(RenderTexture_Internal_GetWidth, int32_t(RenderTexture*), \
      "VexilEngine.RenderTexture::Internal_GetWidth(VexilEngine.RenderTexture)") \
    X(RenderTexture_Internal_SetWidth, void(RenderTexture*, int32_t), \
      "VexilEngine.RenderTexture::Internal_SetWidth(VexilEngine.RenderTexture,System.Int32)") \
    X(RenderTexture_Internal_GetHeight, int32_t(RenderTexture*), \
      "VexilEngine.RenderTexture::Internal_GetHeight(VexilEngine.RenderTexture)") \
    X(RenderTexture_Internal_SetHeight, void(RenderTexture*, int32_t), \
      "VexilEngine.RenderTexture::Internal_SetHeight(VexilEngine.RenderTexture,System.Int32)") \
    X(RenderTexture_Internal_SetSRGBReadWrite, void(RenderTexture*, int32_t), \
      "VexilEngine.RenderTexture::Internal_SetSRGBReadWrite(VexilEngine.RenderTexture,System.Boolean)") \
    X(RenderTexture_set_depth, void(RenderTexture*, int32_t), "VexilEngine.RenderTexture::set_depth(System.Int32)") \
    X(RenderTexture_get_format, int32_t(RenderTexture*), "VexilEngine.RenderTexture::get_format()") \
    X(RenderTexture_set_format, void(RenderTexture*, int32_t), \
      "VexilEngine.RenderTexture::set_format(VexilEngine.RenderTextureFormat)") \
    X(RenderTexture_INTERNAL_CALL_DiscardContents, void(RenderTexture*), \
      "VexilEngine.RenderTexture::INTERNAL_CALL_DiscardContents(VexilEngine.RenderTexture)") \
    X(RenderTexture_INTERNAL_CALL_MarkRestoreExpected, void(RenderTexture*), \
      "VexilEngine.RenderTexture::INTERNAL_CALL_MarkRestoreExpected(VexilEngine.RenderTexture)") \
    X(RenderTexture_GetColorBuffer, void(RenderTexture*, RenderBuffer*), \
      "VexilEngine.RenderTexture::GetColorBuffer(VexilEngine.RenderBuffer&)") \
    X(RenderTexture_GetDepthBuffer, void(RenderTexture*, RenderBuffer*), \
      "VexilEngine.RenderTexture::GetDepthBuffer(VexilEngine.RenderBuffer&)") \
    X(RenderTexture_set_active, void(RenderTexture*), "VexilEngine.RenderTexture::set_active(VexilEngine.RenderTexture)") \
    X(Screen_get_resolutions, Transil::ArrayBase*(), "VexilEngine.Screen::get_resolutions()") \
    X(Screen_get_currentResolution, Resolution(), "VexilEngine.Screen::get_currentResolution()") \
    X(Screen_SetResolution, void(int32_t, int32_t, int32_t, int32_t), \
      "VexilEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)") \
    X(Screen_get_width, int32_t(), "VexilEngine.Screen::get_width()") \
    X(Screen_get_height, int32_t(), "VexilEngine.Screen::get_height()") \
    X(Screen_get_dpi, float(), "VexilEngine.Screen::get_dpi()") \
    X(Screen_get_fullScreen, int32_t(), "VexilEngine.Screen::get_fullScreen()") \
    X(Screen_get_orientation, int32_t(), "VexilEngine.Screen::get_orientation()") \
    X(Sprite_INTERNAL_CALL_Create, Sprite*(Texture2D*, Rect*, Vector2*, float, uint32_t, int32_t, Vector4*), \
      "VexilEngine.Sprite::INTERNAL_CALL_Create(VexilEngine.Texture2D,VexilEngine.Rect&,VexilEngine.Vector2&," \
      "System.Single,System.UInt32,VexilEngine.SpriteMeshType,VexilEngine.Vector4&)") \
    X(Sprite_INTERNAL_get_bounds, void(Sprite*, Bounds*), "VexilEngine.Sprite::INTERNAL_get_bounds(VexilEngine.Bounds&)") \
    X(Sprite_INTERNAL_get_rect, void(Sprite*, Rect*), "VexilEngine.Sprite::INTERNAL_get_rect(VexilEngine.Rect&)") \
    X(Sprite_get_pixelsPerUnit, float(Sprite*), "VexilEngine.Sprite::get_pixelsPerUnit()") \
    X(Sprite_get_texture, Texture2D*(Sprite*), "VexilEngine.Sprite::get_texture()") \
    X(Sprite_INTERNAL_get_textureRect, void(Sprite*, Rect*), \
      "VexilEngine.Sprite::INTERNAL_get_textureRect(VexilEngine.Rect&)") \
    X(Sprite_INTERNAL_get_border, void(Sprite*, Vector4*), "VexilEngine.Sprite::INTERNAL_get_border(VexilEngine.Vector4&)") \
    X(Sprites_DataUtility_GetInnerUV, Vector4(Sprite*), "VexilEngine.Sprites.DataUtility::GetInnerUV(VexilEngine.Sprite)") \
    X(Sprites_DataUtility_GetOuterUV, Vector4(Sprite*), "VexilEngine.Sprites.DataUtility::GetOuterUV(VexilEngine.Sprite)") \
    X(Sprites_DataUtility_GetPadding, Vector4(Sprite*), "VexilEngine.Sprites.DataUtility::GetPadding(VexilEngine.Sprite)") \
    X(Sprites_DataUtility_Internal_GetMinSize, void(Sprite*, Vector2*), \
      "VexilEngine.Sprites.DataUtility::Internal_GetMinSize(VexilEngine.Sprite,VexilEngine.Vector2&)") \
    X(Texture_Internal_GetWidth, int32_t(Texture*), "VexilEngine.Texture::Internal_GetWidth(VexilEngine.Texture)") \
    X(Texture_Internal_GetHeight, int32_t(Texture*), "VexilEngine.Texture::Internal_GetHeight(VexilEngine.Texture)") \
    X(Texture_get_filterMode, int32_t(Texture*), "VexilEngine.Texture::get_filterMode()") \
    X(Texture_set_filterMode, void(Texture*, int32_t), "VexilEngine.Texture::set_filterMode(VexilEngine.FilterMode)") \
    X(Texture_get_anisoLevel, int32_t(Texture*), "VexilEngine.Texture::get_anisoLevel()") \
    X(Texture_set_anisoLevel, void(Texture*, int32_t), "VexilEngine.Texture::set_anisoLevel(System.Int32)") \
    X(Texture_get_wrapMode, int32_t(Texture*), "VexilEngine.Texture::get_wrapMode()") \
    X(Texture_set_wrapMode, void(Texture*, int32_t), \
      "VexilEngine.Texture::set_wrapMode(VexilEngine.TextureWrapMode)") \
    X(Texture_get_mipMapBias, float(Texture*), "VexilEngine.Texture::get_mipMapBias()") \
    X(Texture_set_mipMapBias, void(Texture*, float), "VexilEngine.Texture::set_mipMapBias(System.Single)") \
    X(Texture_get_texelSize, Vector2(Texture*), "VexilEngine.Texture::get_texelSize()") \
    X(Texture2D_Internal_Create, void(Texture2D*, int32_t, int32_t, int32_t, int32_t, int32_t, intptr_t), \
      "VexilEngine.Texture2D::Internal_Create(VexilEngine.Texture2D,System.Int32,System.Int32," \
      "VexilEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)") \
    X(Texture2D_get_whiteTexture, Texture2D*(), "VexilEngine.Texture2D::get_whiteTexture()") \
    X(Texture2D_INTERNAL_CALL_SetPixel, void(Texture2D*, int32_t, int32_t, Color*), \
      "VexilEngine.Texture2D::INTERNAL_CALL_SetPixel(VexilEngine.Texture2D,System.Int32,System.Int32," \
      "VexilEngine.Color&)") \
    X(Texture2D_GetPixelBilinear, Color(Texture2D*, float, float), \
      "VexilEngine.Texture2D::GetPixelBilinear(System.Single,System.Single)") \
    X(Texture2D_SetPixels, void(Texture2D*, int32_t, int32_t, int32_t, int32_t, Transil::ArrayBase*, int32_t), \
      "VexilEngine.Texture2D::SetPixels(System.Int32,System.Int32,System.Int32,System.Int32,VexilEngine.Color[]," \
      "System.Int32)") \
    X(Texture2D_SetPixels32, void(Texture2D*, Transil::ArrayBase*, int32_t), \
      "VexilEngine.Texture2D::SetPixels32(VexilEngine.Color32[],System.Int32)") \
    X(Texture2D_GetPixels, Transil::ArrayBase*(Texture2D*, int32_t, int32_t, int32_t, int32_t, int32_t), \
      "VexilEngine.Texture2D::GetPixels(System.Int32,System.Int32,System.Int32,System.Int32,System.Int32)") \
    X(Texture2D_GetPixels32, Transil::ArrayBase*(Texture2D*, int32_t), \
      "VexilEngine.Texture2D::GetPixels32(System.Int32)") \
    X(Texture2D_Apply, void(Texture2D*, int32_t, int32_t), "VexilEngine.Texture2D::Apply(System.Boolean,System.Boolean)") \
    X(Texture2D_EncodeToPNG, Transil::ArrayBase*(Texture2D*), "VexilEngine.Texture2D::EncodeToPNG()") \
    X(Texture2D_LoadImage, int32_t(Texture2D*, Transil::ArrayBase*), "VexilEngine.Texture2D::LoadImage(System.Byte[])") \
    X(Texture3D_Internal_Create, void(Texture3D*, int32_t, int32_t, int32_t, int32_t, int32_t), \
      "VexilEngine.Texture3D::Internal_Create(VexilEngine.Texture3D,System.Int32,System.Int32,System.Int32," \
      "VexilEngine.TextureFormat,System.Boolean)") \
    X(Texture3D_SetPixels, void(Texture3D*, Transil::ArrayBase*, int32_t), \
      "VexilEngine.Texture3D::SetPixels(VexilEngine.Color[],System.Int32)") \
    X(Texture3D_Apply, void(Texture3D*, int32_t), "VexilEngine.Texture3D::Apply(System.Boolean)") \
    X(GUITexture_INTERNAL_get_color, void(GUITexture*, Color*), \
      "VexilEngine.GUITexture::INTERNAL_get_color(VexilEngine.Color&)") \
    X(GUITexture_INTERNAL_set_color, void(GUITexture*, Color*), \
      "VexilEngine.GUITexture::INTERNAL_set_color(VexilEngine.Color&)") \
    X(GUITexture_set_texture, void(GUITexture*, Texture*), \
      "VexilEngine.GUITexture::set_texture(VexilEngine.Texture)") \
    X(GUITexture_INTERNAL_get_pixelInset, void(GUITexture*, Rect*), \
      "VexilEngine.GUITexture::INTERNAL_get_pixelInset(VexilEngine.Rect&)") \
    X(GUITexture_INTERNAL_set_pixelInset, void(GUITexture*, Rect*), \
      "VexilEngine.GUITexture::INTERNAL_set_pixelInset(VexilEngine.Rect&)") \
    X(GUILayer_INTERNAL_CALL_HitTest, GUIElement*(GUILayer*, Vector3*), \
      "VexilEngine.GUILayer::INTERNAL_CALL_HitTest(VexilEngine.GUILayer,VexilEngine.Vector3&)")
// clang-format on

namespace VexilEngine::InternalCalls {

// One type per entry: its call-site signature and its key.
#define VEXIL_DECLARE_INTERNAL_CALL(Id, Signature, Key) \
    struct Id {                                         \
        using SignatureType = Signature;                \
        static constexpr char kKey[] = Key;             \
    };
VEXIL_ENGINE_INTERNAL_CALLS(VEXIL_DECLARE_INTERNAL_CALL)
#undef VEXIL_DECLARE_INTERNAL_CALL

// Every key of the list, in its order.
#define VEXIL_INTERNAL_CALL_KEY(Id, Signature, Key) Key,
inline constexpr const char* kAllKeys[] = {VEXIL_ENGINE_INTERNAL_CALLS(VEXIL_INTERNAL_CALL_KEY)};
#undef VEXIL_INTERNAL_CALL_KEY

}  // namespace VexilEngine::InternalCalls

// The native function of the list's entry Id, resolved once into the call site's slot (a missing function is
// logged and raises MissingMethodException): VEXIL_INTERNAL_CALL(Transform_get_childCount)(this).
#define VEXIL_INTERNAL_CALL(Id) \
    TRANSIL_INTERNAL_CALL(::VexilEngine::InternalCalls::Id::SignatureType, ::VexilEngine::InternalCalls::Id::kKey)
