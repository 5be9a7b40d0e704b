/*
 * Lists the native functions that script classes reach and turns the list into compile-time
 * records. A class's list is a macro that takes two macro names, B and X, and applies one of them
 * to each entry; VEXIL_ENGINE_INTERNAL_CALLS chains these lists with the ones from the included
 * key headers. The chain is expanded twice here: first into one struct per entry, holding the
 * call's function type and key, then into the array of key texts. VEXIL_INTERNAL_CALL(Id) takes
 * both type and key from the same struct, so a call site cannot pair one entry's signature with
 * another's key.
 */
#pragma once
// The one list of the engine's internal calls: every native function the script classes call, with the C++
// signature of its call site and its key (the script method with its parameter list, as the call site asks the
// resolver), one list per script class. A B line is a member that only forwards: BoundMembers.h makes its body and
// record line from it. An X line is a key whose member is written by hand, calling VEXIL_INTERNAL_CALL(Id). The
// bindings library defines one function per entry, named Id, and registers it under the key's text before "(". A
// call site that names a key outside this list, or an entry without a function, does not build.
//
// Booleans cross as int32 (any non-zero value is true); value types by pointer to a copy on the caller's stack.
#include "Platform/Transil/InternalCall.h"
#include "Runtime/ScriptingAPI/AnimationInternalCallKeys.h"
#include "Runtime/ScriptingAPI/ImmediateGUIInternalCallKeys.h"
#include "Runtime/ScriptingAPI/Physics2DInternalCallKeys.h"
#include "Runtime/ScriptingAPI/ParticleInternalCallKeys.h"
#include "Runtime/ScriptingAPI/PhysicsInternalCallKeys.h"
#include "Runtime/ScriptingAPI/UIInternalCallKeys.h"

#include <cstdint>

namespace Transil {
// A call signature is a function type, and a function type may name a class that is only declared,
// even as its by-value result, as in Vector3(Camera*, Vector3*). Plain declarations are therefore
// enough for the list. The code that makes a call still needs the full definition of any struct it
// copies, passes or receives by value.
struct String;
// Written System.Type in the keys. It hands the wanted class over as a runtime value, so the C++
// result type of such a call stays general, for example Object* or Component*, and the caller has
// to narrow it.
struct TypeObject;
// Stands for an array of whatever element type. A bound member may take Transil::Array<Vector3>*,
// but its signature says ArrayBase*, and the element type is left only in the key's text, such as
// "VexilEngine.Vector3[]". A raw call through the signature therefore compiles with an array of
// the wrong elements.
struct ArrayBase;
// The general script object, also used where a key names something narrower: System.Exception in
// Debug_Internal_LogException and System.Collections.IEnumerator in
// TransilBehaviour_StartCoroutine_Auto both cross as this pointer. It is a different type from
// VexilEngine::Object, so signatures write it with its namespace.
struct Object;
}  // namespace Transil

namespace VexilEngine {
struct AnimationCurve;
// The lists below use it as the target of an out pointer: AnimationCurve_GetKey_Internal returns
// void, and its key text leaves that third parameter out. Whole arrays of keyframes cross as
// Transil::ArrayBase* instead.
struct Keyframe;
struct AssetBundle;
struct AssetBundleCreateRequest;
struct AsyncOperation;
struct Coroutine;
struct TextAsset;
// The signatures are expanded inside VexilEngine::InternalCalls, so a bare Object there means this
// struct and not Transil::Object. Dropping the Transil:: prefix from an entry would still compile
// while silently changing which kind of object the call takes.
struct Object;
struct GameObject;
struct Component;
struct Transform;
struct RectTransform;
struct ScriptableObject;
struct Behaviour;
struct AudioClip;
namespace Audio {
// Declared in its nested namespace because the signature writes Audio::AudioMixer. The key spells
// the same nesting with a dot, "VexilEngine.Audio.AudioMixer".
struct AudioMixer;
}  // namespace Audio
// An enum declared with its underlying type is complete at once, so a member may take it by value
// without seeing its enumerators. In the signatures such a value becomes a plain int32_t, as in
// WWW_GetAudioClipInternal.
enum class AudioType : int32_t;
enum class FramePass : int32_t;
struct AudioListener;
struct AudioSource;
struct TransilBehaviour;
// Small structs such as this one go in by pointer but come back in two ways: by value, as from
// Texture_get_texelSize, or through a trailing pointer, as from
// RectTransform_INTERNAL_get_anchorMin. The form is fixed per entry. Both sides of the call must
// use the same one, since the two forms have different function types.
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
// Input_GetTouch returns it by value, so its field order and size are part of the agreement with
// the native side. A field added on one side alone would shift what the other reads.
struct Touch;
// Travels by pointer in both directions: RenderTexture_GetColorBuffer fills one in, while
// Graphics_Internal_SetRTSimple is handed two. The pointer type does not show the direction.
struct RenderBuffer;
struct Mesh;
struct Texture;
struct Texture2D;
// Screen_get_currentResolution returns it by value, while Screen_get_resolutions delivers its
// result as an untyped Transil::ArrayBase*.
struct Resolution;
struct Sprite;
struct Vector4;
struct RenderTexture;
struct Texture3D;
struct ComputeBuffer;
struct GUIElement;
struct GUITexture;
struct GUIText;
struct Font;
struct Terrain;
struct TextGenerator;
struct Light;
struct GUILayer;
struct WWW;
struct ParticleAnimator;
struct ParticleEmitter;
// Sits directly in VexilEngine although its keys place it in
// VexilEngine.SocialPlatforms.GameCenter. The C++ nesting need not follow the script namespace,
// because the resolver is asked for the key's text and not for the C++ name.
struct GcLeaderboard;
namespace Rendering {
// Crosses by pointer in its entries and is also the object they change, so a caller passes the
// address of the value it wants updated.
struct SphericalHarmonicsL2;
}
}  // namespace VexilEngine

// clang-format off
// One list per script class, the classes in alphabetical order: B for a member that only forwards
// (BoundMembers.h), X for one whose body is written by hand.
#define VEXIL_CALLS_AnimationCurve(B, X) \
    X(AnimationCurve_Init, void(AnimationCurve*, Transil::ArrayBase*), "VexilEngine.AnimationCurve::Init(VexilEngine.Keyframe[])") \
    X(AnimationCurve_Cleanup, void(AnimationCurve*), "VexilEngine.AnimationCurve::Cleanup()") \
    B(AnimationCurve, Method, Evaluate, (float), AnimationCurve_Evaluate, float(AnimationCurve*, float), \
      "VexilEngine.AnimationCurve::Evaluate(System.Single)") \
    B(AnimationCurve, Method, get_length, (), AnimationCurve_get_length, int32_t(AnimationCurve*), \
      "VexilEngine.AnimationCurve::get_length()") \
    B(AnimationCurve, Method, SetKeys, (Transil::ArrayBase*), AnimationCurve_SetKeys, \
      void(AnimationCurve*, Transil::ArrayBase*), "VexilEngine.AnimationCurve::SetKeys(VexilEngine.Keyframe[])") \
    B(AnimationCurve, PrivateMethod, GetKey_Internal, (int32_t), AnimationCurve_GetKey_Internal, \
      void(AnimationCurve*, int32_t, Keyframe*), "VexilEngine.AnimationCurve::GetKey_Internal(System.Int32)") \
    B(AnimationCurve, Method, GetKeys, (), AnimationCurve_GetKeys, Transil::ArrayBase*(AnimationCurve*), \
      "VexilEngine.AnimationCurve::GetKeys()")

// These entries are static, so no signature starts with an object pointer. LoadLevelAsync takes a
// string, a number and two flags, and the flags become int32_t: a call with (name, 3, false, true)
// crosses as (name, 3, 0, 1). From there the compiler can no longer tell the number from a flag,
// so their order matters. A key holds the parameter list but no return type; a wrong result type,
// such as float for get_platform, would not show up in the key's text.
#define VEXIL_CALLS_Application(B, X) \
    B(Application, Static, Quit, (), Application_Quit, void(), "VexilEngine.Application::Quit()") \
    B(Application, Static, get_loadedLevelName, (), Application_get_loadedLevelName, Transil::String*(), \
      "VexilEngine.Application::get_loadedLevelName()") \
    B(Application, Static, LoadLevelAsync, (Transil::String*, int32_t, bool, bool), Application_LoadLevelAsync, \
      AsyncOperation*(Transil::String*, int32_t, int32_t, int32_t), \
      "VexilEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)") \
    B(Application, Static, get_isPlaying, (), Application_get_isPlaying, int32_t(), \
      "VexilEngine.Application::get_isPlaying()") \
    B(Application, Static, get_isEditor, (), Application_get_isEditor, int32_t(), \
      "VexilEngine.Application::get_isEditor()") \
    B(Application, Static, get_isWebPlayer, (), Application_get_isWebPlayer, int32_t(), \
      "VexilEngine.Application::get_isWebPlayer()") \
    B(Application, Static, get_platform, (), Application_get_platform, int32_t(), \
      "VexilEngine.Application::get_platform()") \
    B(Application, Static, get_dataPath, (), Application_get_dataPath, Transil::String*(), \
      "VexilEngine.Application::get_dataPath()") \
    B(Application, Static, get_persistentDataPath, (), Application_get_persistentDataPath, Transil::String*(), \
      "VexilEngine.Application::get_persistentDataPath()") \
    B(Application, Static, set_targetFrameRate, (int32_t), Application_set_targetFrameRate, void(int32_t), \
      "VexilEngine.Application::set_targetFrameRate(System.Int32)")

// Both entries take the same name and type and differ in what comes back: one object from
// LoadAsset_Internal, an array from LoadAssetWithSubAssets_Internal. The array is an ArrayBase*,
// so its element type has to be known by the caller. A list like this one takes effect only
// through its line in VEXIL_ENGINE_INTERNAL_CALLS; without that line its Ids do not exist and call
// sites that use them fail to compile.
#define VEXIL_CALLS_AssetBundle(B, X) \
    B(AssetBundle, Method, LoadAsset_Internal, (Transil::String*, Transil::TypeObject*), \
      AssetBundle_LoadAsset_Internal, Object*(AssetBundle*, Transil::String*, Transil::TypeObject*), \
      "VexilEngine.AssetBundle::LoadAsset_Internal(System.String,System.Type)") \
    B(AssetBundle, Method, LoadAssetWithSubAssets_Internal, (Transil::String*, Transil::TypeObject*), \
      AssetBundle_LoadAssetWithSubAssets_Internal, \
      Transil::ArrayBase*(AssetBundle*, Transil::String*, Transil::TypeObject*), \
      "VexilEngine.AssetBundle::LoadAssetWithSubAssets_Internal(System.String,System.Type)")

// Shows the rule for instance methods: the signature starts with the object, while the key leaves
// it out. AssetBundleCreateRequest_get_assetBundle takes one argument, yet its key ends in "()".
// Adding the class to the key's parameter list, or dropping the pointer from the signature, would
// break the match between the two.
#define VEXIL_CALLS_AssetBundleCreateRequest(B, X) \
    B(AssetBundleCreateRequest, Method, get_assetBundle, (), AssetBundleCreateRequest_get_assetBundle, \
      AssetBundle*(AssetBundleCreateRequest*), "VexilEngine.AssetBundleCreateRequest::get_assetBundle()") \
    B(AssetBundleCreateRequest, Method, DisableCompatibilityChecks, (), \
      AssetBundleCreateRequest_DisableCompatibilityChecks, void(AssetBundleCreateRequest*), \
      "VexilEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()")

// PrivateMethod in place of Method matters to the header that builds members from B lines; the
// expansions in this header discard it. InternalDestroy receives the script object itself and not
// the native pointer inside it. set_allowSceneActivation(false) crosses as (this, 0).
#define VEXIL_CALLS_AsyncOperation(B, X) \
    B(AsyncOperation, PrivateMethod, InternalDestroy, (), AsyncOperation_InternalDestroy, void(AsyncOperation*), \
      "VexilEngine.AsyncOperation::InternalDestroy()") \
    B(AsyncOperation, Method, get_progress, (), AsyncOperation_get_progress, float(AsyncOperation*), \
      "VexilEngine.AsyncOperation::get_progress()") \
    B(AsyncOperation, Method, set_allowSceneActivation, (bool), AsyncOperation_set_allowSceneActivation, \
      void(AsyncOperation*, int32_t), "VexilEngine.AsyncOperation::set_allowSceneActivation(System.Boolean)")

// The length is a float here, while AnimationCurve_get_length returns an int32_t. The class name
// at the front of an Id keeps equal member names apart, because all the Ids become structs in one
// namespace.
#define VEXIL_CALLS_AudioClip(B, X) \
    B(AudioClip, Method, get_length, (), AudioClip_get_length, float(AudioClip*), "VexilEngine.AudioClip::get_length()")

// Static, so the signature is float() with no listener passed. AudioSource_get_volume has the same
// member name but takes the source it asks about, and one Id cannot stand in for the other.
#define VEXIL_CALLS_AudioListener(B, X) \
    B(AudioListener, Static, get_volume, (), AudioListener_get_volume, float(), \
      "VexilEngine.AudioListener::get_volume()")

// One class, three spellings: the C++ class is Audio::AudioMixer, the Id uses Audio_AudioMixer
// because an identifier cannot hold "::", and the key uses dots. The list's own name leaves the
// namespace out. SetFloat gives back an int32_t, so a caller can look at the outcome of setting
// the value.
#define VEXIL_CALLS_AudioMixer(B, X) \
    B(Audio::AudioMixer, Method, SetFloat, (Transil::String*, float), Audio_AudioMixer_SetFloat, \
      int32_t(Audio::AudioMixer*, Transil::String*, float), \
      "VexilEngine.Audio.AudioMixer::SetFloat(System.String,System.Single)")

// Play takes a 64-bit unsigned number, System.UInt64 in the key. Narrowing it to int32_t in the
// signature would make the caller pass a different argument from the one the native function
// reads. A function type carries no default arguments either, so PlayOneShot needs both its clip
// and its float at every call. The getters and setters of volume and pitch share their types,
// which means a mixed-up Id still compiles and changes the wrong property.
#define VEXIL_CALLS_AudioSource(B, X) \
    B(AudioSource, Method, get_volume, (), AudioSource_get_volume, float(AudioSource*), \
      "VexilEngine.AudioSource::get_volume()") \
    B(AudioSource, Method, set_volume, (float), AudioSource_set_volume, void(AudioSource*, float), \
      "VexilEngine.AudioSource::set_volume(System.Single)") \
    B(AudioSource, Method, get_pitch, (), AudioSource_get_pitch, float(AudioSource*), \
      "VexilEngine.AudioSource::get_pitch()") \
    B(AudioSource, Method, set_pitch, (float), AudioSource_set_pitch, void(AudioSource*, float), \
      "VexilEngine.AudioSource::set_pitch(System.Single)") \
    B(AudioSource, Method, get_clip, (), AudioSource_get_clip, AudioClip*(AudioSource*), \
      "VexilEngine.AudioSource::get_clip()") \
    B(AudioSource, Method, set_clip, (AudioClip*), AudioSource_set_clip, void(AudioSource*, AudioClip*), \
      "VexilEngine.AudioSource::set_clip(VexilEngine.AudioClip)") \
    B(AudioSource, Method, Play, (uint64_t), AudioSource_Play, void(AudioSource*, uint64_t), \
      "VexilEngine.AudioSource::Play(System.UInt64)") \
    B(AudioSource, Method, Stop, (), AudioSource_Stop, void(AudioSource*), "VexilEngine.AudioSource::Stop()") \
    B(AudioSource, Method, get_isPlaying, (), AudioSource_get_isPlaying, int32_t(AudioSource*), \
      "VexilEngine.AudioSource::get_isPlaying()") \
    B(AudioSource, Method, PlayOneShot, (AudioClip*, float), AudioSource_PlayOneShot, \
      void(AudioSource*, AudioClip*, float), "VexilEngine.AudioSource::PlayOneShot(VexilEngine.AudioClip,System.Single)") \
    B(AudioSource, Method, set_playOnAwake, (bool), AudioSource_set_playOnAwake, void(AudioSource*, int32_t), \
      "VexilEngine.AudioSource::set_playOnAwake(System.Boolean)")

// get_enabled and get_isActiveAndEnabled have the same type and answer different questions, so the
// Id is the only thing that tells them apart. Renderer has enabled entries of its own under its
// own key; a change to the two here does not reach those.
#define VEXIL_CALLS_Behaviour(B, X) \
    B(Behaviour, Method, get_enabled, (), Behaviour_get_enabled, int32_t(Behaviour*), \
      "VexilEngine.Behaviour::get_enabled()") \
    B(Behaviour, Method, set_enabled, (bool), Behaviour_set_enabled, void(Behaviour*, int32_t), \
      "VexilEngine.Behaviour::set_enabled(System.Boolean)") \
    B(Behaviour, Method, get_isActiveAndEnabled, (), Behaviour_get_isActiveAndEnabled, int32_t(Behaviour*), \
      "VexilEngine.Behaviour::get_isActiveAndEnabled()")

// Contains, SqrDistance and GetClosestPoint take their structs by value, so the native side gets
// pointers to copies and cannot alter the caller's box. Internal_IntersectRay is declared with
// references, and its float& gives the native side a place to write a number besides the int32_t
// it returns. The caller must pass a float variable there, since a non-const reference does not
// bind to a temporary. GetClosestPoint returns its Vector3 by value and needs no such variable.
#define VEXIL_CALLS_Bounds(B, X) \
    B(Bounds, PrivateStatic, Internal_Contains, (Bounds, Vector3), Bounds_INTERNAL_CALL_Internal_Contains, \
      int32_t(Bounds*, Vector3*), \
      "VexilEngine.Bounds::INTERNAL_CALL_Internal_Contains(VexilEngine.Bounds&,VexilEngine.Vector3&)") \
    B(Bounds, PrivateStatic, Internal_SqrDistance, (Bounds, Vector3), Bounds_INTERNAL_CALL_Internal_SqrDistance, \
      float(Bounds*, Vector3*), \
      "VexilEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(VexilEngine.Bounds&,VexilEngine.Vector3&)") \
    B(Bounds, PrivateStatic, Internal_IntersectRay, (Ray&, Bounds&, float&), \
      Bounds_INTERNAL_CALL_Internal_IntersectRay, int32_t(Ray*, Bounds*, float*), \
      "VexilEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(VexilEngine.Ray&,VexilEngine.Bounds&,System.Single&)") \
    B(Bounds, PrivateStatic, Internal_GetClosestPoint, (Bounds, Vector3), \
      Bounds_INTERNAL_CALL_Internal_GetClosestPoint, Vector3(Bounds*, Vector3*), \
      "VexilEngine.Bounds::INTERNAL_CALL_Internal_GetClosestPoint(VexilEngine.Bounds&,VexilEngine.Vector3&)")

// The signatures of the instance members start with Camera*, but the keys follow two patterns.
// "get_depth()" and "INTERNAL_get_rect(VexilEngine.Rect&)" leave the camera out, while keys with
// INTERNAL_CALL_ list it first, as in
// "INTERNAL_CALL_ScreenPointToRay(VexilEngine.Camera,VexilEngine.Vector3&)". Rect and matrix
// getters return void and write through the last pointer; the point conversions return by value.
// Enum setters keep the enum's name in the key and pass int32_t. GetAllCameras works on an array
// that the caller made and returns an int32_t. The two RaycastTry entries are X lines whose final
// text names the script method; the expansions here drop it.
#define VEXIL_CALLS_Camera(B, X) \
    B(Camera, Method, get_fieldOfView, (), Camera_get_fieldOfView, float(Camera*), \
      "VexilEngine.Camera::get_fieldOfView()") \
    B(Camera, Method, set_fieldOfView, (float), Camera_set_fieldOfView, void(Camera*, float), \
      "VexilEngine.Camera::set_fieldOfView(System.Single)") \
    B(Camera, Method, get_nearClipPlane, (), Camera_get_nearClipPlane, float(Camera*), \
      "VexilEngine.Camera::get_nearClipPlane()") \
    B(Camera, Method, get_farClipPlane, (), Camera_get_farClipPlane, float(Camera*), \
      "VexilEngine.Camera::get_farClipPlane()") \
    B(Camera, Method, get_hdr, (), Camera_get_hdr, int32_t(Camera*), "VexilEngine.Camera::get_hdr()") \
    B(Camera, Method, get_orthographicSize, (), Camera_get_orthographicSize, float(Camera*), \
      "VexilEngine.Camera::get_orthographicSize()") \
    B(Camera, Method, set_orthographicSize, (float), Camera_set_orthographicSize, void(Camera*, float), \
      "VexilEngine.Camera::set_orthographicSize(System.Single)") \
    B(Camera, Method, get_orthographic, (), Camera_get_orthographic, int32_t(Camera*), \
      "VexilEngine.Camera::get_orthographic()") \
    B(Camera, Method, set_orthographic, (bool), Camera_set_orthographic, void(Camera*, int32_t), \
      "VexilEngine.Camera::set_orthographic(System.Boolean)") \
    B(Camera, Method, set_transparencySortMode, (TransparencySortMode), Camera_set_transparencySortMode, \
      void(Camera*, int32_t), "VexilEngine.Camera::set_transparencySortMode(VexilEngine.TransparencySortMode)") \
    B(Camera, Method, get_depth, (), Camera_get_depth, float(Camera*), "VexilEngine.Camera::get_depth()") \
    B(Camera, Method, get_aspect, (), Camera_get_aspect, float(Camera*), "VexilEngine.Camera::get_aspect()") \
    B(Camera, Method, get_cullingMask, (), Camera_get_cullingMask, int32_t(Camera*), \
      "VexilEngine.Camera::get_cullingMask()") \
    B(Camera, Method, set_cullingMask, (int32_t), Camera_set_cullingMask, void(Camera*, int32_t), \
      "VexilEngine.Camera::set_cullingMask(System.Int32)") \
    B(Camera, Method, get_eventMask, (), Camera_get_eventMask, int32_t(Camera*), \
      "VexilEngine.Camera::get_eventMask()") \
    B(Camera, Method, get_rect, (), Camera_INTERNAL_get_rect, void(Camera*, Rect*), \
      "VexilEngine.Camera::INTERNAL_get_rect(VexilEngine.Rect&)") \
    B(Camera, Method, set_rect, (Rect), Camera_INTERNAL_set_rect, void(Camera*, Rect*), \
      "VexilEngine.Camera::INTERNAL_set_rect(VexilEngine.Rect&)") \
    B(Camera, Method, get_pixelRect, (), Camera_INTERNAL_get_pixelRect, void(Camera*, Rect*), \
      "VexilEngine.Camera::INTERNAL_get_pixelRect(VexilEngine.Rect&)") \
    B(Camera, Method, get_targetTexture, (), Camera_get_targetTexture, RenderTexture*(Camera*), \
      "VexilEngine.Camera::get_targetTexture()") \
    B(Camera, Method, set_targetTexture, (RenderTexture*), Camera_set_targetTexture, void(Camera*, RenderTexture*), \
      "VexilEngine.Camera::set_targetTexture(VexilEngine.RenderTexture)") \
    B(Camera, Method, get_pixelWidth, (), Camera_get_pixelWidth, int32_t(Camera*), \
      "VexilEngine.Camera::get_pixelWidth()") \
    B(Camera, Method, get_pixelHeight, (), Camera_get_pixelHeight, int32_t(Camera*), \
      "VexilEngine.Camera::get_pixelHeight()") \
    B(Camera, Method, get_worldToCameraMatrix, (), Camera_INTERNAL_get_worldToCameraMatrix, \
      void(Camera*, Matrix4x4*), "VexilEngine.Camera::INTERNAL_get_worldToCameraMatrix(VexilEngine.Matrix4x4&)") \
    B(Camera, Method, get_projectionMatrix, (), Camera_INTERNAL_get_projectionMatrix, void(Camera*, Matrix4x4*), \
      "VexilEngine.Camera::INTERNAL_get_projectionMatrix(VexilEngine.Matrix4x4&)") \
    B(Camera, Method, set_projectionMatrix, (Matrix4x4), Camera_INTERNAL_set_projectionMatrix, \
      void(Camera*, Matrix4x4*), "VexilEngine.Camera::INTERNAL_set_projectionMatrix(VexilEngine.Matrix4x4&)") \
    B(Camera, Method, ResetProjectionMatrix, (), Camera_INTERNAL_CALL_ResetProjectionMatrix, void(Camera*), \
      "VexilEngine.Camera::INTERNAL_CALL_ResetProjectionMatrix(VexilEngine.Camera)") \
    B(Camera, Method, get_clearFlags, (), Camera_get_clearFlags, int32_t(Camera*), \
      "VexilEngine.Camera::get_clearFlags()") \
    B(Camera, Method, set_clearFlags, (CameraClearFlags), Camera_set_clearFlags, void(Camera*, int32_t), \
      "VexilEngine.Camera::set_clearFlags(VexilEngine.CameraClearFlags)") \
    B(Camera, Method, WorldToViewportPoint, (Vector3), Camera_INTERNAL_CALL_WorldToViewportPoint, \
      Vector3(Camera*, Vector3*), \
      "VexilEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(VexilEngine.Camera,VexilEngine.Vector3&)") \
    B(Camera, Method, ScreenToWorldPoint, (Vector3), Camera_INTERNAL_CALL_ScreenToWorldPoint, \
      Vector3(Camera*, Vector3*), \
      "VexilEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(VexilEngine.Camera,VexilEngine.Vector3&)") \
    B(Camera, Method, ScreenToViewportPoint, (Vector3), Camera_INTERNAL_CALL_ScreenToViewportPoint, \
      Vector3(Camera*, Vector3*), \
      "VexilEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(VexilEngine.Camera,VexilEngine.Vector3&)") \
    B(Camera, Method, ScreenPointToRay, (Vector3), Camera_INTERNAL_CALL_ScreenPointToRay, Ray(Camera*, Vector3*), \
      "VexilEngine.Camera::INTERNAL_CALL_ScreenPointToRay(VexilEngine.Camera,VexilEngine.Vector3&)") \
    B(Camera, Static, get_main, (), Camera_get_main, Camera*(), "VexilEngine.Camera::get_main()") \
    B(Camera, Static, get_allCamerasCount, (), Camera_get_allCamerasCount, int32_t(), \
      "VexilEngine.Camera::get_allCamerasCount()") \
    B(Camera, Static, GetAllCameras, (Transil::Array<Camera*>*), Camera_GetAllCameras, int32_t(Transil::ArrayBase*), \
      "VexilEngine.Camera::GetAllCameras(VexilEngine.Camera[])") \
    B(Camera, Method, Render, (), Camera_Render, void(Camera*), "VexilEngine.Camera::Render()") \
    B(Camera, Method, RenderWithShader, (Shader*, Transil::String*), Camera_RenderWithShader, \
      void(Camera*, Shader*, Transil::String*), \
      "VexilEngine.Camera::RenderWithShader(VexilEngine.Shader,System.String)") \
    B(Camera, Method, CopyFrom, (Camera*), Camera_CopyFrom, void(Camera*, Camera*), \
      "VexilEngine.Camera::CopyFrom(VexilEngine.Camera)") \
    B(Camera, Method, get_depthTextureMode, (), Camera_get_depthTextureMode, int32_t(Camera*), \
      "VexilEngine.Camera::get_depthTextureMode()") \
    B(Camera, Method, set_depthTextureMode, (DepthTextureMode), Camera_set_depthTextureMode, void(Camera*, int32_t), \
      "VexilEngine.Camera::set_depthTextureMode(VexilEngine.DepthTextureMode)") \
    X(Camera_INTERNAL_CALL_RaycastTry, GameObject*(Camera*, Ray*, float), \
      "VexilEngine.Camera::INTERNAL_CALL_RaycastTry(VexilEngine.Camera,VexilEngine.Ray&,System.Single)", "RaycastTry") \
    X(Camera_INTERNAL_CALL_RaycastTry2D, GameObject*(Camera*, Ray*, float), \
      "VexilEngine.Camera::INTERNAL_CALL_RaycastTry2D(VexilEngine.Camera,VexilEngine.Ray&,System.Single)", \
      "RaycastTry2D")

// GetComponentFastPath returns void, so a caller cannot take the component from a return value as
// it can with GameObject_GetComponent. Its intptr_t, System.IntPtr in the key, is as wide as a
// pointer; an int32_t there would cut off addresses in a 64-bit program.
// GetComponentsForListInternal takes its list as a plain Transil::Object*, so the compiler accepts
// a list of the wrong element type without complaint.
#define VEXIL_CALLS_Component(B, X) \
    B(Component, Method, get_transform, (), Component_get_transform, Transform*(Component*), \
      "VexilEngine.Component::get_transform()") \
    B(Component, Method, get_gameObject, (), Component_get_gameObject, GameObject*(Component*), \
      "VexilEngine.Component::get_gameObject()") \
    B(Component, Method, GetComponentFastPath, (Transil::TypeObject*, intptr_t), Component_GetComponentFastPath, \
      void(Component*, Transil::TypeObject*, intptr_t), \
      "VexilEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)") \
    B(Component, Method, GetComponentsForListInternal, (Transil::TypeObject*, Transil::Object*), \
      Component_GetComponentsForListInternal, void(Component*, Transil::TypeObject*, Transil::Object*), \
      "VexilEngine.Component::GetComponentsForListInternal(System.Type,System.Object)")

// The keys of InitBuffer and DestroyBuffer name the buffer as their first parameter, yet both are
// bound as methods and pass the object there. InternalSetData's key leaves it out. The buffer type
// is an int32_t in the member and in the signature, and the key alone keeps
// VexilEngine.ComputeBufferType. Long keys are written as neighbouring string literals that the
// compiler joins, so the comma that ends the first piece is needed: without it the text would read
// "System.Int32VexilEngine.ComputeBufferType".
#define VEXIL_CALLS_ComputeBuffer(B, X) \
    B(ComputeBuffer, Method, InitBuffer, (int32_t, int32_t, int32_t), ComputeBuffer_InitBuffer, \
      void(ComputeBuffer*, int32_t, int32_t, int32_t), \
      "VexilEngine.ComputeBuffer::InitBuffer(VexilEngine.ComputeBuffer,System.Int32,System.Int32," \
      "VexilEngine.ComputeBufferType)") \
    B(ComputeBuffer, Method, DestroyBuffer, (), ComputeBuffer_DestroyBuffer, void(ComputeBuffer*), \
      "VexilEngine.ComputeBuffer::DestroyBuffer(VexilEngine.ComputeBuffer)") \
    B(ComputeBuffer, Method, InternalSetData, (Transil::ArrayBase*, int32_t), ComputeBuffer_InternalSetData, \
      void(ComputeBuffer*, Transil::ArrayBase*, int32_t), \
      "VexilEngine.ComputeBuffer::InternalSetData(System.Array,System.Int32)") \
    B(ComputeBuffer, Static, CopyCount, (ComputeBuffer*, ComputeBuffer*, int32_t), ComputeBuffer_CopyCount, \
      void(ComputeBuffer*, ComputeBuffer*, int32_t), \
      "VexilEngine.ComputeBuffer::CopyCount(VexilEngine.ComputeBuffer,VexilEngine.ComputeBuffer,System.Int32)")

// Takes the script-side Coroutine object and returns nothing, so the caller learns nothing about
// the outcome from the call itself. The member is private: outside code is not meant to release a
// coroutine directly.
#define VEXIL_CALLS_Coroutine(B, X) \
    B(Coroutine, PrivateMethod, ReleaseCoroutine, (), Coroutine_ReleaseCoroutine, void(Coroutine*), \
      "VexilEngine.Coroutine::ReleaseCoroutine()")

// The sprite is an ordinary first argument, since these members are static. Three of them return a
// Vector4 by value and share one type, so using the wrong Id yields another set of four numbers
// and no compile error. Internal_GetMinSize returns void and writes into the Vector2 whose address
// the caller passes, which therefore has to exist before the call.
#define VEXIL_CALLS_DataUtility(B, X) \
    B(Sprites::DataUtility, Static, GetInnerUV, (Sprite*), Sprites_DataUtility_GetInnerUV, Vector4(Sprite*), \
      "VexilEngine.Sprites.DataUtility::GetInnerUV(VexilEngine.Sprite)") \
    B(Sprites::DataUtility, Static, GetOuterUV, (Sprite*), Sprites_DataUtility_GetOuterUV, Vector4(Sprite*), \
      "VexilEngine.Sprites.DataUtility::GetOuterUV(VexilEngine.Sprite)") \
    B(Sprites::DataUtility, Static, GetPadding, (Sprite*), Sprites_DataUtility_GetPadding, Vector4(Sprite*), \
      "VexilEngine.Sprites.DataUtility::GetPadding(VexilEngine.Sprite)") \
    B(Sprites::DataUtility, Static, Internal_GetMinSize, (Sprite*, Vector2*), Sprites_DataUtility_Internal_GetMinSize, \
      void(Sprite*, Vector2*), \
      "VexilEngine.Sprites.DataUtility::Internal_GetMinSize(VexilEngine.Sprite,VexilEngine.Vector2&)")

// The DrawLine member keeps the key's raw form and takes its two points and color by reference. A
// caller needs named variables for them, because a temporary does not bind to a non-const
// reference. With variables a, b and c, the arguments (a, b, c, 0, true) cross as (&a, &b, &c, 0,
// 1). Internal_LogException takes two different kinds of object: first the exception as
// Transil::Object*, then an engine Object. Swapping them does not compile, since neither pointer
// type is the other here.
#define VEXIL_CALLS_Debug(B, X) \
    B(Debug, Static, INTERNAL_CALL_DrawLine, (Vector3&, Vector3&, Color&, float, bool), Debug_INTERNAL_CALL_DrawLine, \
      void(Vector3*, Vector3*, Color*, float, int32_t), \
      "VexilEngine.Debug::INTERNAL_CALL_DrawLine(VexilEngine.Vector3&,VexilEngine.Vector3&," \
      "VexilEngine.Color&,System.Single,System.Boolean)") \
    B(Debug, Static, Internal_Log, (int32_t, Transil::String*, VexilEngine::Object*), Debug_Internal_Log, \
      void(int32_t, Transil::String*, Object*), \
      "VexilEngine.Debug::Internal_Log(System.Int32,System.String,VexilEngine.Object)") \
    B(Debug, Static, Internal_LogException, (Transil::Object*, VexilEngine::Object*), Debug_Internal_LogException, \
      void(Transil::Object*, Object*), \
      "VexilEngine.Debug::Internal_LogException(System.Exception,VexilEngine.Object)")

// These are X lines, so their callers are written by hand. Apart from RelativeMouseAtImpl, the
// entries start with a void*, System.IntPtr in the key, in place of a script object. One call
// delivers two values: GetRenderingExtImpl has two int32_t pointers and lists two members,
// get_renderingWidth and get_renderingHeight, so a member that wants just the width still has to
// supply storage for both numbers. The X macros accept a varying number of trailing names, which
// is why some entries can list two and others one.
#define VEXIL_CALLS_Display(B, X) \
    X(Display_GetRenderingExtImpl, void(void*, int32_t*, int32_t*), \
      "VexilEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)", \
      "get_renderingWidth", "get_renderingHeight") \
    X(Display_GetSystemExtImpl, void(void*, int32_t*, int32_t*), \
      "VexilEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)", \
      "get_systemWidth", "get_systemHeight") \
    X(Display_GetRenderingBuffersImpl, void(void*, RenderBuffer*, RenderBuffer*), \
      "VexilEngine.Display::GetRenderingBuffersImpl(System.IntPtr,VexilEngine.RenderBuffer&," \
      "VexilEngine.RenderBuffer&)", "get_colorBuffer", "get_depthBuffer") \
    X(Display_ActivateDisplayImpl, void(void*, int32_t, int32_t, int32_t), \
      "VexilEngine.Display::ActivateDisplayImpl(System.IntPtr,System.Int32,System.Int32,System.Int32)", "Activate") \
    X(Display_SetParamsImpl, void(void*, int32_t, int32_t, int32_t, int32_t), \
      "VexilEngine.Display::SetParamsImpl(System.IntPtr,System.Int32,System.Int32,System.Int32,System.Int32)", \
      "SetParams") \
    X(Display_SetRenderingResolutionImpl, void(void*, int32_t, int32_t), \
      "VexilEngine.Display::SetRenderingResolutionImpl(System.IntPtr,System.Int32,System.Int32)", \
      "SetRenderingResolution") \
    X(Display_RelativeMouseAtImpl, int32_t(int32_t, int32_t, int32_t*, int32_t*), \
      "VexilEngine.Display::RelativeMouseAtImpl(System.Int32,System.Int32,System.Int32&,System.Int32&)", \
      "RelativeMouseAt")

// HasCharacter takes one UTF-16 unit. A character beyond U+FFFF needs two units, for example
// U+1F600 as D83D DE00, so it cannot be asked about in a single call, and asking for one half is a
// different question. get_dynamic and get_fontSize both return int32_t; the first is a yes or no,
// where any non-zero value counts as yes, and the second is a number to be used as it is.
#define VEXIL_CALLS_Font(B, X) \
    B(Font, Method, get_material, (), Font_get_material, Material*(Font*), "VexilEngine.Font::get_material()") \
    B(Font, Method, HasCharacter, (char16_t), Font_HasCharacter, int32_t(Font*, char16_t), \
      "VexilEngine.Font::HasCharacter(System.Char)") \
    B(Font, Method, get_dynamic, (), Font_get_dynamic, int32_t(Font*), "VexilEngine.Font::get_dynamic()") \
    B(Font, Method, get_fontSize, (), Font_get_fontSize, int32_t(Font*), "VexilEngine.Font::get_fontSize()")

// The X entries for loading return void and take no callback, so nothing in a signature ties a
// request to its later answer; the code that sends one has to keep track itself. Argument order
// differs between neighbours: ReportProgress takes the string first and then the double,
// ReportScore the int64_t first and then the string. Two bound members have names unlike their
// keys. ShowLeaderboardUI with a string and a time scope goes to
// Internal_ShowSpecificLeaderboardUI, whereas Internal_ShowLeaderboardUI is a separate entry
// without arguments.
#define VEXIL_CALLS_GameCenterPlatform(B, X) \
    B(GameCenterPlatform, PrivateStatic, Internal_Authenticate, (), GameCenterPlatform_Internal_Authenticate, void(), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate()") \
    B(GameCenterPlatform, PrivateStatic, Internal_Authenticated, (), GameCenterPlatform_Internal_Authenticated, \
      int32_t(), "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated()") \
    B(GameCenterPlatform, PrivateStatic, Internal_UserName, (), GameCenterPlatform_Internal_UserName, \
      Transil::String*(), "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName()") \
    B(GameCenterPlatform, PrivateStatic, Internal_UserID, (), GameCenterPlatform_Internal_UserID, Transil::String*(), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID()") \
    B(GameCenterPlatform, PrivateStatic, Internal_Underage, (), GameCenterPlatform_Internal_Underage, int32_t(), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage()") \
    B(GameCenterPlatform, PrivateStatic, Internal_UserImage, (), GameCenterPlatform_Internal_UserImage, Texture2D*(), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage()") \
    X(GameCenterPlatform_Internal_LoadFriends, void(), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends()") \
    X(GameCenterPlatform_Internal_LoadAchievementDescriptions, void(), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions()") \
    X(GameCenterPlatform_Internal_LoadAchievements, void(), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements()") \
    X(GameCenterPlatform_Internal_ReportProgress, void(Transil::String*, double), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress(System.String,System.Double)") \
    X(GameCenterPlatform_Internal_ReportScore, void(int64_t, Transil::String*), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore(System.Int64,System.String)") \
    X(GameCenterPlatform_Internal_LoadScores, void(Transil::String*), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores(System.String)") \
    X(GameCenterPlatform_Internal_ShowAchievementsUI, void(), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI()") \
    X(GameCenterPlatform_Internal_ShowLeaderboardUI, void(), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI()") \
    X(GameCenterPlatform_Internal_LoadUsers, void(Transil::ArrayBase*), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers(System.String[])") \
    X(GameCenterPlatform_Internal_ResetAllAchievements, void(), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements()") \
    B(GameCenterPlatform, Static, ShowDefaultAchievementCompletionBanner, (bool), \
      GameCenterPlatform_Internal_ShowDefaultAchievementBanner, void(int32_t), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner(System.Boolean)") \
    B(GameCenterPlatform, Static, ShowLeaderboardUI, (Transil::String*, SocialPlatforms::TimeScope), \
      GameCenterPlatform_Internal_ShowSpecificLeaderboardUI, void(Transil::String*, int32_t), \
      "VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(System.String,System.Int32)")

// Internal_CreateGameObject returns void and works on a GameObject passed in, so the script object
// has to exist before the call. GetComponentsInternal has four flags in a row: (type, true, false,
// true, false, list) crosses as (this, type, 1, 0, 1, 0, list), and two swapped flags compile
// without a warning. set_active, SetActive and SetActiveRecursively share one type but ask for
// different keys, as do get_active, get_activeSelf and get_activeInHierarchy, so check the Id when
// changing a call. SendMessage and BroadcastMessage pass their options enum as an int32_t.
#define VEXIL_CALLS_GameObject(B, X) \
    B(GameObject, Static, Internal_CreateGameObject, (GameObject*, Transil::String*), \
      GameObject_Internal_CreateGameObject, void(GameObject*, Transil::String*), \
      "VexilEngine.GameObject::Internal_CreateGameObject(VexilEngine.GameObject,System.String)") \
    B(GameObject, Method, Internal_AddComponentWithType, (Transil::TypeObject*), \
      GameObject_Internal_AddComponentWithType, Component*(GameObject*, Transil::TypeObject*), \
      "VexilEngine.GameObject::Internal_AddComponentWithType(System.Type)") \
    B(GameObject, Method, GetComponent, (Transil::TypeObject*), GameObject_GetComponent, \
      Component*(GameObject*, Transil::TypeObject*), "VexilEngine.GameObject::GetComponent(System.Type)") \
    B(GameObject, Method, GetComponentFastPath, (Transil::TypeObject*, intptr_t), GameObject_GetComponentFastPath, \
      void(GameObject*, Transil::TypeObject*, intptr_t), \
      "VexilEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)") \
    B(GameObject, Method, GetComponentsInternal, (Transil::TypeObject*, bool, bool, bool, bool, Transil::Object*), \
      GameObject_GetComponentsInternal, \
      Transil::ArrayBase*(GameObject*, Transil::TypeObject*, int32_t, int32_t, int32_t, int32_t, Transil::Object*), \
      "VexilEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean," \
      "System.Boolean,System.Object)") \
    B(GameObject, Method, get_transform, (), GameObject_get_transform, Transform*(GameObject*), \
      "VexilEngine.GameObject::get_transform()") \
    B(GameObject, Method, get_layer, (), GameObject_get_layer, int32_t(GameObject*), \
      "VexilEngine.GameObject::get_layer()") \
    B(GameObject, Method, set_layer, (int32_t), GameObject_set_layer, void(GameObject*, int32_t), \
      "VexilEngine.GameObject::set_layer(System.Int32)") \
    B(GameObject, Method, get_active, (), GameObject_get_active, int32_t(GameObject*), \
      "VexilEngine.GameObject::get_active()") \
    B(GameObject, Method, set_active, (bool), GameObject_set_active, void(GameObject*, int32_t), \
      "VexilEngine.GameObject::set_active(System.Boolean)") \
    B(GameObject, Method, SetActive, (bool), GameObject_SetActive, void(GameObject*, int32_t), \
      "VexilEngine.GameObject::SetActive(System.Boolean)") \
    B(GameObject, Method, get_activeSelf, (), GameObject_get_activeSelf, int32_t(GameObject*), \
      "VexilEngine.GameObject::get_activeSelf()") \
    B(GameObject, Method, get_activeInHierarchy, (), GameObject_get_activeInHierarchy, int32_t(GameObject*), \
      "VexilEngine.GameObject::get_activeInHierarchy()") \
    B(GameObject, Method, SetActiveRecursively, (bool), GameObject_SetActiveRecursively, void(GameObject*, int32_t), \
      "VexilEngine.GameObject::SetActiveRecursively(System.Boolean)") \
    B(GameObject, Method, get_tag, (), GameObject_get_tag, Transil::String*(GameObject*), \
      "VexilEngine.GameObject::get_tag()") \
    B(GameObject, Method, set_tag, (Transil::String*), GameObject_set_tag, void(GameObject*, Transil::String*), \
      "VexilEngine.GameObject::set_tag(System.String)") \
    B(GameObject, Static, FindGameObjectWithTag, (Transil::String*), GameObject_FindGameObjectWithTag, \
      GameObject*(Transil::String*), "VexilEngine.GameObject::FindGameObjectWithTag(System.String)") \
    B(GameObject, Static, Find, (Transil::String*), GameObject_Find, GameObject*(Transil::String*), \
      "VexilEngine.GameObject::Find(System.String)") \
    B(GameObject, Method, SendMessage, (Transil::String*, Transil::Object*, SendMessageOptions), \
      GameObject_SendMessage, void(GameObject*, Transil::String*, Transil::Object*, int32_t), \
      "VexilEngine.GameObject::SendMessage(System.String,System.Object,VexilEngine.SendMessageOptions)") \
    B(GameObject, Method, BroadcastMessage, (Transil::String*, Transil::Object*, SendMessageOptions), \
      GameObject_BroadcastMessage, void(GameObject*, Transil::String*, Transil::Object*, int32_t), \
      "VexilEngine.GameObject::BroadcastMessage(System.String,System.Object,VexilEngine.SendMessageOptions)")

// Internal_LoadScores has four int32_t values after the string, which the compiler cannot tell
// apart; their order must follow the native function. Internal_LoadScoresWithUsers takes one
// number and an array of strings, typed as Array<String*> in the member and as ArrayBase* in the
// signature. Loading is a question and returns an int32_t, despite a name that reads like an
// action.
#define VEXIL_CALLS_GcLeaderboard(B, X) \
    B(GcLeaderboard, PrivateMethod, Internal_LoadScores, (Transil::String*, int32_t, int32_t, int32_t, int32_t), \
      GcLeaderboard_Internal_LoadScores, void(GcLeaderboard*, Transil::String*, int32_t, int32_t, int32_t, int32_t), \
      "VexilEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System.String,System.Int32,System.Int32,System.Int32,System.Int32)") \
    B(GcLeaderboard, PrivateMethod, Internal_LoadScoresWithUsers, \
      (Transil::String*, int32_t, Transil::Array<Transil::String*>*), GcLeaderboard_Internal_LoadScoresWithUsers, \
      void(GcLeaderboard*, Transil::String*, int32_t, Transil::ArrayBase*), \
      "VexilEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers(System.String,System.Int32,System.String[])") \
    B(GcLeaderboard, Method, Loading, (), GcLeaderboard_Loading, int32_t(GcLeaderboard*), \
      "VexilEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()") \
    B(GcLeaderboard, Method, Dispose, (), GcLeaderboard_Dispose, void(GcLeaderboard*), \
      "VexilEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()")

// INTERNAL_get_color and INTERNAL_set_color have exactly the same type, void(Color*), but the
// pointer is an output in the first and an input in the second. Swapping the Ids would compile,
// and a get would then change the color used for drawing. DrawWireSphere and DrawSphere pass their
// float directly and only the centre by pointer, while the line and cube entries take two vectors
// of equal type, whose order the compiler does not check.
#define VEXIL_CALLS_Gizmos(B, X) \
    B(Gizmos, Static, DrawLine, (Vector3, Vector3), Gizmos_INTERNAL_CALL_DrawLine, void(Vector3*, Vector3*), \
      "VexilEngine.Gizmos::INTERNAL_CALL_DrawLine(VexilEngine.Vector3&,VexilEngine.Vector3&)") \
    B(Gizmos, Static, DrawWireSphere, (Vector3, float), Gizmos_INTERNAL_CALL_DrawWireSphere, void(Vector3*, float), \
      "VexilEngine.Gizmos::INTERNAL_CALL_DrawWireSphere(VexilEngine.Vector3&,System.Single)") \
    B(Gizmos, Static, DrawSphere, (Vector3, float), Gizmos_INTERNAL_CALL_DrawSphere, void(Vector3*, float), \
      "VexilEngine.Gizmos::INTERNAL_CALL_DrawSphere(VexilEngine.Vector3&,System.Single)") \
    B(Gizmos, Static, DrawWireCube, (Vector3, Vector3), Gizmos_INTERNAL_CALL_DrawWireCube, void(Vector3*, Vector3*), \
      "VexilEngine.Gizmos::INTERNAL_CALL_DrawWireCube(VexilEngine.Vector3&,VexilEngine.Vector3&)") \
    B(Gizmos, Static, DrawCube, (Vector3, Vector3), Gizmos_INTERNAL_CALL_DrawCube, void(Vector3*, Vector3*), \
      "VexilEngine.Gizmos::INTERNAL_CALL_DrawCube(VexilEngine.Vector3&,VexilEngine.Vector3&)") \
    B(Gizmos, Static, get_color, (), Gizmos_INTERNAL_get_color, void(Color*), \
      "VexilEngine.Gizmos::INTERNAL_get_color(VexilEngine.Color&)") \
    B(Gizmos, Static, set_color, (Color), Gizmos_INTERNAL_set_color, void(Color*), \
      "VexilEngine.Gizmos::INTERNAL_set_color(VexilEngine.Color&)") \
    B(Gizmos, Static, set_matrix, (Matrix4x4), Gizmos_INTERNAL_set_matrix, void(Matrix4x4*), \
      "VexilEngine.Gizmos::INTERNAL_set_matrix(VexilEngine.Matrix4x4&)")

// Internal_Clear turns its two flags into int32_t and its color into a pointer: (true, false, c,
// 1) crosses as (1, 0, &copy, 1), where copy is a local Color. GetGPUProjectionMatrix reads one
// matrix through a pointer and returns another by value, so its argument stays as it was. Begin
// and End, like PushMatrix and PopMatrix, carry no handle; nothing in the types makes a caller
// balance them. Vertex3 and TexCoord2 pass plain floats, which need no conversion.
#define VEXIL_CALLS_GL(B, X) \
    B(GL, Static, Begin, (int32_t), GL_Begin, void(int32_t), "VexilEngine.GL::Begin(System.Int32)") \
    B(GL, Static, End, (), GL_End, void(), "VexilEngine.GL::End()") \
    B(GL, Static, Vertex3, (float, float, float), GL_Vertex3, void(float, float, float), \
      "VexilEngine.GL::Vertex3(System.Single,System.Single,System.Single)") \
    B(GL, Static, TexCoord2, (float, float), GL_TexCoord2, void(float, float), \
      "VexilEngine.GL::TexCoord2(System.Single,System.Single)") \
    B(GL, Static, MultiTexCoord2, (int32_t, float, float), GL_MultiTexCoord2, void(int32_t, float, float), \
      "VexilEngine.GL::MultiTexCoord2(System.Int32,System.Single,System.Single)") \
    B(GL, Static, LoadOrtho, (), GL_LoadOrtho, void(), "VexilEngine.GL::LoadOrtho()") \
    B(GL, Static, LoadProjectionMatrix, (Matrix4x4), GL_INTERNAL_CALL_LoadProjectionMatrix, void(Matrix4x4*), \
      "VexilEngine.GL::INTERNAL_CALL_LoadProjectionMatrix(VexilEngine.Matrix4x4&)") \
    B(GL, Static, LoadIdentity, (), GL_LoadIdentity, void(), "VexilEngine.GL::LoadIdentity()") \
    B(GL, Static, PushMatrix, (), GL_PushMatrix, void(), "VexilEngine.GL::PushMatrix()") \
    B(GL, Static, PopMatrix, (), GL_PopMatrix, void(), "VexilEngine.GL::PopMatrix()") \
    B(GL, Static, GetGPUProjectionMatrix, (Matrix4x4, bool), GL_INTERNAL_CALL_GetGPUProjectionMatrix, \
      Matrix4x4(Matrix4x4*, int32_t), \
      "VexilEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix(VexilEngine.Matrix4x4&,System.Boolean)") \
    B(GL, Static, Internal_Clear, (bool, bool, Color, float), GL_INTERNAL_CALL_Internal_Clear, \
      void(int32_t, int32_t, Color*, float), \
      "VexilEngine.GL::INTERNAL_CALL_Internal_Clear(System.Boolean,System.Boolean,VexilEngine.Color&,System.Single)") \
    B(GL, Static, ClearWithSkybox, (bool, Camera*), GL_ClearWithSkybox, void(int32_t, Camera*), \
      "VexilEngine.GL::ClearWithSkybox(System.Boolean,VexilEngine.Camera)")

// Init and Cleanup are X lines without a trailing method name, so hand-written code makes those
// two calls; the remaining entries are bound. SetKeys takes two arrays that both become ArrayBase*
// in the signature. In the bound member they are Array<GradientColorKey>* and
// Array<GradientAlphaKey>*, so swapped arrays are rejected there, but a raw call through the Id
// would accept them. The two getters return untyped arrays as well.
#define VEXIL_CALLS_Gradient(B, X) \
    X(Gradient_Init, void(Gradient*), "VexilEngine.Gradient::Init()") \
    X(Gradient_Cleanup, void(Gradient*), "VexilEngine.Gradient::Cleanup()") \
    B(Gradient, Method, Evaluate, (float), Gradient_Evaluate, Color(Gradient*, float), \
      "VexilEngine.Gradient::Evaluate(System.Single)") \
    B(Gradient, Method, get_colorKeys, (), Gradient_get_colorKeys, Transil::ArrayBase*(Gradient*), \
      "VexilEngine.Gradient::get_colorKeys()") \
    B(Gradient, Method, get_alphaKeys, (), Gradient_get_alphaKeys, Transil::ArrayBase*(Gradient*), \
      "VexilEngine.Gradient::get_alphaKeys()") \
    B(Gradient, Method, SetKeys, (Transil::Array<GradientColorKey>*, Transil::Array<GradientAlphaKey>*), \
      Gradient_SetKeys, void(Gradient*, Transil::ArrayBase*, Transil::ArrayBase*), \
      "VexilEngine.Gradient::SetKeys(VexilEngine.GradientColorKey[],VexilEngine.GradientAlphaKey[])")

// Several members go to keys with other names: DrawMesh to Internal_DrawMeshMatrix,
// SetRandomWriteTarget to Internal_SetRandomWriteTargetBuffer, SetRenderTargetImpl to
// Internal_SetRTSimple. Look for the key when searching for the native function. DrawMesh takes
// its matrix by value and passes a copy, while the DrawMeshNow2 member already takes a pointer
// that the caller must keep valid during the call. The line that holds just a backslash is part of
// the macro: without it the list would end there and the rest would be stray text.
#define VEXIL_CALLS_Graphics(B, X) \
    B(Graphics, Static, INTERNAL_CALL_Internal_DrawMeshNow2, (Mesh*, Matrix4x4*, int32_t), \
      Graphics_INTERNAL_CALL_Internal_DrawMeshNow2, void(Mesh*, Matrix4x4*, int32_t), \
 \
      "VexilEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(VexilEngine.Mesh,VexilEngine.Matrix4x4&,System.Int32)") \
    B(Graphics, Static, DrawMesh, (Mesh*, Matrix4x4, Material*, int32_t, int32_t), \
      Graphics_INTERNAL_CALL_Internal_DrawMeshMatrix, void(Mesh*, Matrix4x4*, Material*, int32_t, int32_t), \
      "VexilEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshMatrix(VexilEngine.Mesh,VexilEngine.Matrix4x4&," \
      "VexilEngine.Material,System.Int32,System.Int32)") \
    B(Graphics, Static, DrawProceduralIndirect, (MeshTopology, ComputeBuffer*, int32_t), \
      Graphics_DrawProceduralIndirect, void(int32_t, ComputeBuffer*, int32_t), \
      "VexilEngine.Graphics::DrawProceduralIndirect(VexilEngine.MeshTopology,VexilEngine.ComputeBuffer,System.Int32)") \
    B(Graphics, Static, Internal_SetNullRT, (), Graphics_Internal_SetNullRT, void(), \
      "VexilEngine.Graphics::Internal_SetNullRT()") \
    B(Graphics, Static, Blit, (Texture*, RenderTexture*), Graphics_Blit, void(Texture*, RenderTexture*), \
      "VexilEngine.Graphics::Blit(VexilEngine.Texture,VexilEngine.RenderTexture)") \
    B(Graphics, Static, Internal_BlitMaterial, (Texture*, RenderTexture*, Material*, int32_t, bool), \
      Graphics_Internal_BlitMaterial, void(Texture*, RenderTexture*, Material*, int32_t, int32_t), \
      "VexilEngine.Graphics::Internal_BlitMaterial(VexilEngine.Texture,VexilEngine.RenderTexture," \
      "VexilEngine.Material,System.Int32,System.Boolean)") \
    B(Graphics, Static, Internal_BlitMultiTap, (Texture*, RenderTexture*, Material*, Transil::Array<Vector2>*), \
      Graphics_Internal_BlitMultiTap, void(Texture*, RenderTexture*, Material*, Transil::ArrayBase*), \
      "VexilEngine.Graphics::Internal_BlitMultiTap(VexilEngine.Texture,VexilEngine.RenderTexture," \
      "VexilEngine.Material,VexilEngine.Vector2[])") \
    B(Graphics, Static, SetRandomWriteTarget, (int32_t, ComputeBuffer*), \
      Graphics_Internal_SetRandomWriteTargetBuffer, void(int32_t, ComputeBuffer*), \
      "VexilEngine.Graphics::Internal_SetRandomWriteTargetBuffer(System.Int32,VexilEngine.ComputeBuffer)") \
    B(Graphics, Static, ClearRandomWriteTargets, (), Graphics_ClearRandomWriteTargets, void(), \
      "VexilEngine.Graphics::ClearRandomWriteTargets()") \
    B(Graphics, Static, SetRenderTargetImpl, (RenderBuffer, RenderBuffer, int32_t, int32_t), \
      Graphics_Internal_SetRTSimple, void(RenderBuffer*, RenderBuffer*, int32_t, int32_t), \
      "VexilEngine.Graphics::Internal_SetRTSimple(VexilEngine.RenderBuffer&,VexilEngine.RenderBuffer&,System.Int32," \
      "System.Int32)")

// The key lists the layer itself as first parameter, so HitTest(point) crosses as (this, &copy).
// The result is a GUIElement pointer, and a caller has to be ready for null when it uses it.
#define VEXIL_CALLS_GUILayer(B, X) \
    B(GUILayer, Method, HitTest, (Vector3), GUILayer_INTERNAL_CALL_HitTest, GUIElement*(GUILayer*, Vector3*), \
      "VexilEngine.GUILayer::INTERNAL_CALL_HitTest(VexilEngine.GUILayer,VexilEngine.Vector3&)")

// A single read of an object pointer: no argument is converted and no out pointer is needed,
// because Material is a script object and not a value struct.
#define VEXIL_CALLS_GUIText(B, X) \
    B(GUIText, Method, get_material, (), GUIText_get_material, Material*(GUIText*), \
      "VexilEngine.GUIText::get_material()")

// Getter and setter both have the type void(Light*, Color*). The getter writes into the Color it
// is given, so the storage must be there before the call, and the setter reads from it. Only the
// Id decides which happens.
#define VEXIL_CALLS_Light(B, X) \
    B(Light, Method, get_color, (), Light_INTERNAL_get_color, void(Light*, Color*), \
      "VexilEngine.Light::INTERNAL_get_color(VexilEngine.Color&)") \
    B(Light, Method, set_color, (Color), Light_INTERNAL_set_color, void(Light*, Color*), \
      "VexilEngine.Light::INTERNAL_set_color(VexilEngine.Color&)")

// The "&" in a key marks a value struct passed by address: set_color has "VexilEngine.Color&" and
// set_pixelInset "VexilEngine.Rect&", but set_texture has plain "VexilEngine.Texture", because a
// texture is an object and its pointer is passed as it is. Writing Texture** in that signature to
// match its neighbours would be wrong.
#define VEXIL_CALLS_GUITexture(B, X) \
    B(GUITexture, Method, get_color, (), GUITexture_INTERNAL_get_color, void(GUITexture*, Color*), \
      "VexilEngine.GUITexture::INTERNAL_get_color(VexilEngine.Color&)") \
    B(GUITexture, Method, set_color, (Color), GUITexture_INTERNAL_set_color, void(GUITexture*, Color*), \
      "VexilEngine.GUITexture::INTERNAL_set_color(VexilEngine.Color&)") \
    B(GUITexture, Method, set_texture, (Texture*), GUITexture_set_texture, void(GUITexture*, Texture*), \
      "VexilEngine.GUITexture::set_texture(VexilEngine.Texture)") \
    B(GUITexture, Method, get_pixelInset, (), GUITexture_INTERNAL_get_pixelInset, void(GUITexture*, Rect*), \
      "VexilEngine.GUITexture::INTERNAL_get_pixelInset(VexilEngine.Rect&)") \
    B(GUITexture, Method, set_pixelInset, (Rect), GUITexture_INTERNAL_set_pixelInset, void(GUITexture*, Rect*), \
      "VexilEngine.GUITexture::INTERNAL_set_pixelInset(VexilEngine.Rect&)")

// Keys and mouse buttons are asked for by int32_t, axes and buttons by name. The key entries take
// a bare number in the key text too, so no enum type guards against a mouse button number passed
// to GetKeyInt. The held and pressed variants, such as GetMouseButton, GetMouseButtonDown and
// GetMouseButtonUp, share one type and are told apart by Id alone. get_mousePosition returns a
// Vector3 and get_mouseScrollDelta a Vector2, both by value. INTERNAL_set_compositionCursorPos
// takes a reference, so a caller needs a Vector2 variable for it.
#define VEXIL_CALLS_Input(B, X) \
    B(Input, Static, GetKeyInt, (int32_t), Input_GetKeyInt, int32_t(int32_t), \
      "VexilEngine.Input::GetKeyInt(System.Int32)") \
    B(Input, Static, GetKeyDownInt, (int32_t), Input_GetKeyDownInt, int32_t(int32_t), \
      "VexilEngine.Input::GetKeyDownInt(System.Int32)") \
    B(Input, Static, GetAxis, (Transil::String*), Input_GetAxis, float(Transil::String*), \
      "VexilEngine.Input::GetAxis(System.String)") \
    B(Input, Static, GetAxisRaw, (Transil::String*), Input_GetAxisRaw, float(Transil::String*), \
      "VexilEngine.Input::GetAxisRaw(System.String)") \
    B(Input, Static, GetButtonDown, (Transil::String*), Input_GetButtonDown, int32_t(Transil::String*), \
      "VexilEngine.Input::GetButtonDown(System.String)") \
    B(Input, Static, GetMouseButton, (int32_t), Input_GetMouseButton, int32_t(int32_t), \
      "VexilEngine.Input::GetMouseButton(System.Int32)") \
    B(Input, Static, GetMouseButtonDown, (int32_t), Input_GetMouseButtonDown, int32_t(int32_t), \
      "VexilEngine.Input::GetMouseButtonDown(System.Int32)") \
    B(Input, Static, GetMouseButtonUp, (int32_t), Input_GetMouseButtonUp, int32_t(int32_t), \
      "VexilEngine.Input::GetMouseButtonUp(System.Int32)") \
    B(Input, Static, get_mousePosition, (), Input_get_mousePosition, Vector3(), \
      "VexilEngine.Input::get_mousePosition()") \
    B(Input, Static, get_mouseScrollDelta, (), Input_get_mouseScrollDelta, Vector2(), \
      "VexilEngine.Input::get_mouseScrollDelta()") \
    B(Input, Static, get_inputString, (), Input_get_inputString, Transil::String*(), \
      "VexilEngine.Input::get_inputString()") \
    B(Input, Static, get_touchCount, (), Input_get_touchCount, int32_t(), "VexilEngine.Input::get_touchCount()") \
    B(Input, Static, GetTouch, (int32_t), Input_GetTouch, Touch(int32_t), "VexilEngine.Input::GetTouch(System.Int32)") \
    B(Input, Static, get_multiTouchEnabled, (), Input_get_multiTouchEnabled, int32_t(), \
      "VexilEngine.Input::get_multiTouchEnabled()") \
    B(Input, Static, set_imeCompositionMode, (IMECompositionMode), Input_set_imeCompositionMode, void(int32_t), \
      "VexilEngine.Input::set_imeCompositionMode(VexilEngine.IMECompositionMode)") \
    B(Input, Static, get_compositionString, (), Input_get_compositionString, Transil::String*(), \
      "VexilEngine.Input::get_compositionString()") \
    B(Input, Static, INTERNAL_set_compositionCursorPos, (Vector2&), Input_INTERNAL_set_compositionCursorPos, \
      void(Vector2*), "VexilEngine.Input::INTERNAL_set_compositionCursorPos(VexilEngine.Vector2&)")

// The C++ class is iOSDevice, the Id says iOS_Device and the key VexilEngine.iOS.Device; a search
// for one spelling misses the others. The list has no platform condition, so the entry is part of
// every build that includes this header.
#define VEXIL_CALLS_iOSDevice(B, X) \
    B(iOSDevice, Static, get_generation, (), iOS_Device_get_generation, int32_t(), \
      "VexilEngine.iOS.Device::get_generation()")

// The two entries are opposite conversions, number to string and string to number. Both go through
// a script string, and the int32_t that comes back from NameToLayer is the only place where an
// unknown name could show, so a caller should look at it before using it as a layer.
#define VEXIL_CALLS_LayerMask(B, X) \
    B(LayerMask, Static, LayerToName, (int32_t), LayerMask_LayerToName, Transil::String*(int32_t), \
      "VexilEngine.LayerMask::LayerToName(System.Int32)") \
    B(LayerMask, Static, NameToLayer, (Transil::String*), LayerMask_NameToLayer, int32_t(Transil::String*), \
      "VexilEngine.LayerMask::NameToLayer(System.String)")

// Colors, textures, floats, matrices and HasProperty are addressed by int32_t, while texture
// offset, texture scale, buffers and keywords are addressed by string. Shader_PropertyToID is the
// entry in this header that turns a string into an int32_t. Both arguments of
// Internal_CreateWithMaterial are Material*, so swapping them compiles. Internal_GetTextureOffset
// is static and writes through its Vector2*, whereas SetTextureOffset takes the vector by value
// and sends a copy. GetColor returns its Color by value, so it has no INTERNAL_ form like
// SetColor.
#define VEXIL_CALLS_Material(B, X) \
    B(Material, Static, Internal_CreateWithShader, (Material*, Shader*), Material_Internal_CreateWithShader, \
      void(Material*, Shader*), \
      "VexilEngine.Material::Internal_CreateWithShader(VexilEngine.Material,VexilEngine.Shader)") \
    B(Material, Static, Internal_CreateWithMaterial, (Material*, Material*), Material_Internal_CreateWithMaterial, \
      void(Material*, Material*), \
      "VexilEngine.Material::Internal_CreateWithMaterial(VexilEngine.Material,VexilEngine.Material)") \
    B(Material, Method, get_shader, (), Material_get_shader, Shader*(Material*), "VexilEngine.Material::get_shader()") \
    B(Material, Method, GetColor, (int32_t), Material_GetColor, Color(Material*, int32_t), \
      "VexilEngine.Material::GetColor(System.Int32)") \
    B(Material, Method, SetColor, (int32_t, Color), Material_INTERNAL_CALL_SetColor, \
      void(Material*, int32_t, Color*), \
      "VexilEngine.Material::INTERNAL_CALL_SetColor(VexilEngine.Material,System.Int32,VexilEngine.Color&)") \
    B(Material, Method, GetTexture, (int32_t), Material_GetTexture, Texture*(Material*, int32_t), \
      "VexilEngine.Material::GetTexture(System.Int32)") \
    B(Material, Method, SetTexture, (int32_t, Texture*), Material_SetTexture, void(Material*, int32_t, Texture*), \
      "VexilEngine.Material::SetTexture(System.Int32,VexilEngine.Texture)") \
    B(Material, Static, Internal_GetTextureOffset, (Material*, Transil::String*, Vector2*), \
      Material_Internal_GetTextureOffset, void(Material*, Transil::String*, Vector2*), \
      "VexilEngine.Material::Internal_GetTextureOffset(VexilEngine.Material,System.String,VexilEngine.Vector2&)") \
    B(Material, Static, Internal_GetTextureScale, (Material*, Transil::String*, Vector2*), \
      Material_Internal_GetTextureScale, void(Material*, Transil::String*, Vector2*), \
      "VexilEngine.Material::Internal_GetTextureScale(VexilEngine.Material,System.String,VexilEngine.Vector2&)") \
    B(Material, Method, SetTextureOffset, (Transil::String*, Vector2), Material_INTERNAL_CALL_SetTextureOffset, \
      void(Material*, Transil::String*, Vector2*), \
      "VexilEngine.Material::INTERNAL_CALL_SetTextureOffset(VexilEngine.Material,System.String,VexilEngine.Vector2&)") \
    B(Material, Method, SetTextureScale, (Transil::String*, Vector2), Material_INTERNAL_CALL_SetTextureScale, \
      void(Material*, Transil::String*, Vector2*), \
      "VexilEngine.Material::INTERNAL_CALL_SetTextureScale(VexilEngine.Material,System.String,VexilEngine.Vector2&)") \
    B(Material, Method, SetBuffer, (Transil::String*, ComputeBuffer*), Material_SetBuffer, \
      void(Material*, Transil::String*, ComputeBuffer*), \
      "VexilEngine.Material::SetBuffer(System.String,VexilEngine.ComputeBuffer)") \
    B(Material, Method, SetMatrix, (int32_t, Matrix4x4), Material_INTERNAL_CALL_SetMatrix, \
      void(Material*, int32_t, Matrix4x4*), \
      "VexilEngine.Material::INTERNAL_CALL_SetMatrix(VexilEngine.Material,System.Int32,VexilEngine.Matrix4x4&)") \
    B(Material, Method, SetFloat, (int32_t, float), Material_SetFloat, void(Material*, int32_t, float), \
      "VexilEngine.Material::SetFloat(System.Int32,System.Single)") \
    B(Material, Method, GetFloat, (int32_t), Material_GetFloat, float(Material*, int32_t), \
      "VexilEngine.Material::GetFloat(System.Int32)") \
    B(Material, Method, HasProperty, (int32_t), Material_HasProperty, int32_t(Material*, int32_t), \
      "VexilEngine.Material::HasProperty(System.Int32)") \
    B(Material, Method, get_passCount, (), Material_get_passCount, int32_t(Material*), \
      "VexilEngine.Material::get_passCount()") \
    B(Material, Method, SetPass, (int32_t), Material_SetPass, int32_t(Material*, int32_t), \
      "VexilEngine.Material::SetPass(System.Int32)") \
    B(Material, Method, get_renderQueue, (), Material_get_renderQueue, int32_t(Material*), \
      "VexilEngine.Material::get_renderQueue()") \
    B(Material, Method, set_renderQueue, (int32_t), Material_set_renderQueue, void(Material*, int32_t), \
      "VexilEngine.Material::set_renderQueue(System.Int32)") \
    B(Material, Method, EnableKeyword, (Transil::String*), Material_EnableKeyword, void(Material*, Transil::String*), \
      "VexilEngine.Material::EnableKeyword(System.String)") \
    B(Material, Method, DisableKeyword, (Transil::String*), Material_DisableKeyword, \
      void(Material*, Transil::String*), "VexilEngine.Material::DisableKeyword(System.String)") \
    B(Material, Method, get_shaderKeywords, (), Material_get_shaderKeywords, Transil::ArrayBase*(Material*), \
      "VexilEngine.Material::get_shaderKeywords()")

// InitBlock and DestroyBlock are plain bound members with the same type,
// void(MaterialPropertyBlock*), so mixing them up compiles. AddFloat(7, 0.5f) crosses as (this, 7,
// 0.5f), while AddVector(7, v) crosses as (this, 7, &copy) and names the block in its key. The
// line with just a backslash continues the macro and has to keep it.
#define VEXIL_CALLS_MaterialPropertyBlock(B, X) \
    B(MaterialPropertyBlock, Method, InitBlock, (), MaterialPropertyBlock_InitBlock, void(MaterialPropertyBlock*), \
      "VexilEngine.MaterialPropertyBlock::InitBlock()") \
    B(MaterialPropertyBlock, Method, DestroyBlock, (), MaterialPropertyBlock_DestroyBlock, \
      void(MaterialPropertyBlock*), "VexilEngine.MaterialPropertyBlock::DestroyBlock()") \
    B(MaterialPropertyBlock, Method, AddFloat, (int32_t, float), MaterialPropertyBlock_AddFloat, \
      void(MaterialPropertyBlock*, int32_t, float), \
      "VexilEngine.MaterialPropertyBlock::AddFloat(System.Int32,System.Single)") \
    B(MaterialPropertyBlock, Method, AddVector, (int32_t, Vector4), MaterialPropertyBlock_INTERNAL_CALL_AddVector, \
      void(MaterialPropertyBlock*, int32_t, Vector4*), \
 \
      "VexilEngine.MaterialPropertyBlock::INTERNAL_CALL_AddVector(VexilEngine.MaterialPropertyBlock,System.Int32,VexilEngine.Vector4&)")

// Numbers go in and come out unchanged, so parameter list and signature agree type for type:
// (float, float) beside float(float, float). Nothing is copied to the stack or widened here.
#define VEXIL_CALLS_Mathf(B, X) \
    B(Mathf, Static, NextPowerOfTwo, (int32_t), Mathf_NextPowerOfTwo, int32_t(int32_t), \
      "VexilEngine.Mathf::NextPowerOfTwo(System.Int32)") \
    B(Mathf, Static, PerlinNoise, (float, float), Mathf_PerlinNoise, float(float, float), \
      "VexilEngine.Mathf::PerlinNoise(System.Single,System.Single)")

// get_isIdentity is an instance method on a value struct: the matrix itself is the Matrix4x4*
// argument and the key's list stays empty. The static entries receive pointers to copies instead.
// Inverse returns just a matrix, with no room to report a failure; Invert returns an int32_t and
// writes the matrix through its second argument, which must be a variable of the caller. Ortho
// takes six floats and Perspective four, so only their order tells the native side which is which.
#define VEXIL_CALLS_Matrix4x4(B, X) \
    B(Matrix4x4, Static, Inverse, (Matrix4x4), Matrix4x4_INTERNAL_CALL_Inverse, Matrix4x4(Matrix4x4*), \
      "VexilEngine.Matrix4x4::INTERNAL_CALL_Inverse(VexilEngine.Matrix4x4&)") \
    B(Matrix4x4, Static, Transpose, (Matrix4x4), Matrix4x4_INTERNAL_CALL_Transpose, Matrix4x4(Matrix4x4*), \
      "VexilEngine.Matrix4x4::INTERNAL_CALL_Transpose(VexilEngine.Matrix4x4&)") \
    B(Matrix4x4, Static, Invert, (Matrix4x4, Matrix4x4&), Matrix4x4_INTERNAL_CALL_Invert, \
      int32_t(Matrix4x4*, Matrix4x4*), \
      "VexilEngine.Matrix4x4::INTERNAL_CALL_Invert(VexilEngine.Matrix4x4&,VexilEngine.Matrix4x4&)") \
    B(Matrix4x4, Method, get_isIdentity, (), Matrix4x4_get_isIdentity, int32_t(Matrix4x4*), \
      "VexilEngine.Matrix4x4::get_isIdentity()") \
    B(Matrix4x4, Static, TRS, (Vector3, Quaternion, Vector3), Matrix4x4_INTERNAL_CALL_TRS, \
      Matrix4x4(Vector3*, Quaternion*, Vector3*), \
      "VexilEngine.Matrix4x4::INTERNAL_CALL_TRS(VexilEngine.Vector3&,VexilEngine.Quaternion&,VexilEngine.Vector3&)") \
    B(Matrix4x4, Static, Ortho, (float, float, float, float, float, float), Matrix4x4_Ortho, \
      Matrix4x4(float, float, float, float, float, float), \
      "VexilEngine.Matrix4x4::Ortho(System.Single,System.Single,System.Single,System.Single,System.Single," \
      "System.Single)") \
    B(Matrix4x4, Static, Perspective, (float, float, float, float), Matrix4x4_Perspective, \
      Matrix4x4(float, float, float, float), \
      "VexilEngine.Matrix4x4::Perspective(System.Single,System.Single,System.Single,System.Single)")

// Vertex data crosses as whole arrays, and the signatures do not name the element type. set_colors
// expects Color elements and set_colors32 expects Color32, yet both are void(Mesh*, ArrayBase*):
// the typed parameter of the bound member is what stops a mix-up. Mesh_get_triangles and
// Mesh_GetTriangles are separate entries; the second takes an extra int32_t, as SetTriangles does
// beside set_triangles. Clear passes its flag as 0 or 1. Internal_Create is static, returns void
// and receives a Mesh object that already exists. Bounds travel by pointer in both directions,
// unlike Renderer_get_bounds, which returns them.
#define VEXIL_CALLS_Mesh(B, X) \
    B(Mesh, Static, Internal_Create, (Mesh*), Mesh_Internal_Create, void(Mesh*), \
      "VexilEngine.Mesh::Internal_Create(VexilEngine.Mesh)") \
    B(Mesh, Method, Clear, (bool), Mesh_Clear, void(Mesh*, int32_t), "VexilEngine.Mesh::Clear(System.Boolean)") \
    B(Mesh, Method, get_vertices, (), Mesh_get_vertices, Transil::ArrayBase*(Mesh*), \
      "VexilEngine.Mesh::get_vertices()") \
    B(Mesh, Method, set_vertices, (Transil::Array<Vector3>*), Mesh_set_vertices, void(Mesh*, Transil::ArrayBase*), \
      "VexilEngine.Mesh::set_vertices(VexilEngine.Vector3[])") \
    B(Mesh, Method, get_normals, (), Mesh_get_normals, Transil::ArrayBase*(Mesh*), "VexilEngine.Mesh::get_normals()") \
    B(Mesh, Method, set_normals, (Transil::Array<Vector3>*), Mesh_set_normals, void(Mesh*, Transil::ArrayBase*), \
      "VexilEngine.Mesh::set_normals(VexilEngine.Vector3[])") \
    B(Mesh, Method, get_tangents, (), Mesh_get_tangents, Transil::ArrayBase*(Mesh*), \
      "VexilEngine.Mesh::get_tangents()") \
    B(Mesh, Method, set_tangents, (Transil::Array<Vector4>*), Mesh_set_tangents, void(Mesh*, Transil::ArrayBase*), \
      "VexilEngine.Mesh::set_tangents(VexilEngine.Vector4[])") \
    B(Mesh, Method, get_uv, (), Mesh_get_uv, Transil::ArrayBase*(Mesh*), "VexilEngine.Mesh::get_uv()") \
    B(Mesh, Method, set_uv, (Transil::Array<Vector2>*), Mesh_set_uv, void(Mesh*, Transil::ArrayBase*), \
      "VexilEngine.Mesh::set_uv(VexilEngine.Vector2[])") \
    B(Mesh, Method, get_uv2, (), Mesh_get_uv2, Transil::ArrayBase*(Mesh*), "VexilEngine.Mesh::get_uv2()") \
    B(Mesh, Method, set_uv2, (Transil::Array<Vector2>*), Mesh_set_uv2, void(Mesh*, Transil::ArrayBase*), \
      "VexilEngine.Mesh::set_uv2(VexilEngine.Vector2[])") \
    B(Mesh, Method, set_colors, (Transil::Array<Color>*), Mesh_set_colors, void(Mesh*, Transil::ArrayBase*), \
      "VexilEngine.Mesh::set_colors(VexilEngine.Color[])") \
    B(Mesh, Method, get_colors32, (), Mesh_get_colors32, Transil::ArrayBase*(Mesh*), \
      "VexilEngine.Mesh::get_colors32()") \
    B(Mesh, Method, set_colors32, (Transil::Array<Color32>*), Mesh_set_colors32, void(Mesh*, Transil::ArrayBase*), \
      "VexilEngine.Mesh::set_colors32(VexilEngine.Color32[])") \
    B(Mesh, Method, get_bounds, (), Mesh_INTERNAL_get_bounds, void(Mesh*, Bounds*), \
      "VexilEngine.Mesh::INTERNAL_get_bounds(VexilEngine.Bounds&)") \
    B(Mesh, Method, set_bounds, (Bounds), Mesh_INTERNAL_set_bounds, void(Mesh*, Bounds*), \
      "VexilEngine.Mesh::INTERNAL_set_bounds(VexilEngine.Bounds&)") \
    B(Mesh, Method, RecalculateBounds, (), Mesh_RecalculateBounds, void(Mesh*), \
      "VexilEngine.Mesh::RecalculateBounds()") \
    B(Mesh, Method, RecalculateNormals, (), Mesh_RecalculateNormals, void(Mesh*), \
      "VexilEngine.Mesh::RecalculateNormals()") \
    B(Mesh, Method, get_triangles, (), Mesh_get_triangles, Transil::ArrayBase*(Mesh*), \
      "VexilEngine.Mesh::get_triangles()") \
    B(Mesh, Method, set_triangles, (Transil::Array<int32_t>*), Mesh_set_triangles, void(Mesh*, Transil::ArrayBase*), \
      "VexilEngine.Mesh::set_triangles(System.Int32[])") \
    B(Mesh, Method, GetTriangles, (int32_t), Mesh_GetTriangles, Transil::ArrayBase*(Mesh*, int32_t), \
      "VexilEngine.Mesh::GetTriangles(System.Int32)") \
    B(Mesh, Method, SetTriangles, (Transil::Array<int32_t>*, int32_t), Mesh_SetTriangles, \
      void(Mesh*, Transil::ArrayBase*, int32_t), "VexilEngine.Mesh::SetTriangles(System.Int32[],System.Int32)") \
    B(Mesh, Method, get_vertexCount, (), Mesh_get_vertexCount, int32_t(Mesh*), "VexilEngine.Mesh::get_vertexCount()") \
    B(Mesh, Method, get_subMeshCount, (), Mesh_get_subMeshCount, int32_t(Mesh*), \
      "VexilEngine.Mesh::get_subMeshCount()") \
    B(Mesh, Method, set_subMeshCount, (int32_t), Mesh_set_subMeshCount, void(Mesh*, int32_t), \
      "VexilEngine.Mesh::set_subMeshCount(System.Int32)") \
    B(Mesh, Method, get_boneWeights, (), Mesh_get_boneWeights, Transil::ArrayBase*(Mesh*), \
      "VexilEngine.Mesh::get_boneWeights()") \
    B(Mesh, Method, set_boneWeights, (Transil::Array<BoneWeight>*), Mesh_set_boneWeights, \
      void(Mesh*, Transil::ArrayBase*), "VexilEngine.Mesh::set_boneWeights(VexilEngine.BoneWeight[])") \
    B(Mesh, Method, get_bindposes, (), Mesh_get_bindposes, Transil::ArrayBase*(Mesh*), \
      "VexilEngine.Mesh::get_bindposes()") \
    B(Mesh, Method, set_bindposes, (Transil::Array<Matrix4x4>*), Mesh_set_bindposes, \
      void(Mesh*, Transil::ArrayBase*), "VexilEngine.Mesh::set_bindposes(VexilEngine.Matrix4x4[])") \
    B(Mesh, Method, MarkDynamic, (), Mesh_MarkDynamic, void(Mesh*), "VexilEngine.Mesh::MarkDynamic()") \
    B(Mesh, Method, get_blendShapeCount, (), Mesh_get_blendShapeCount, int32_t(Mesh*), \
      "VexilEngine.Mesh::get_blendShapeCount()")

// mesh and sharedMesh are separate pairs with identical types, so a call that uses the wrong one
// compiles and asks the engine for something else. Keep the getter and setter of a pair together
// when changing a caller: reading sharedMesh and writing mesh are requests to two different native
// functions.
#define VEXIL_CALLS_MeshFilter(B, X) \
    B(MeshFilter, Method, get_mesh, (), MeshFilter_get_mesh, Mesh*(MeshFilter*), "VexilEngine.MeshFilter::get_mesh()") \
    B(MeshFilter, Method, set_mesh, (Mesh*), MeshFilter_set_mesh, void(MeshFilter*, Mesh*), \
      "VexilEngine.MeshFilter::set_mesh(VexilEngine.Mesh)") \
    B(MeshFilter, Method, get_sharedMesh, (), MeshFilter_get_sharedMesh, Mesh*(MeshFilter*), \
      "VexilEngine.MeshFilter::get_sharedMesh()") \
    B(MeshFilter, Method, set_sharedMesh, (Mesh*), MeshFilter_set_sharedMesh, void(MeshFilter*, Mesh*), \
      "VexilEngine.MeshFilter::set_sharedMesh(VexilEngine.Mesh)")

// ToStringImpl is bound to the key "VexilEngine.Object::ToString()" and ends with the extra text
// "ToString"; the variadic part of the macros in this header takes such a text and ignores it.
// Destroy and DestroyImmediate both take an object and one more value of different meaning:
// Destroy(o, 2.5f) crosses as (o, 2.5f), DestroyImmediate(o, true) as (o, 1).
// Internal_InstantiateSingle sends pointers to copies of the position and rotation.
// Internal_CloneSingle takes the object alone. The flags of set_hideFlags are an int32_t even in
// the member, so the enum's name stands only in the key.
#define VEXIL_CALLS_Object(B, X) \
    B(Object, Method, get_name, (), Object_get_name, Transil::String*(Object*), "VexilEngine.Object::get_name()") \
    B(Object, Method, set_name, (Transil::String*), Object_set_name, void(Object*, Transil::String*), \
      "VexilEngine.Object::set_name(System.String)") \
    B(Object, Method, set_hideFlags, (int32_t), Object_set_hideFlags, void(Object*, int32_t), \
      "VexilEngine.Object::set_hideFlags(VexilEngine.HideFlags)") \
    B(Object, Method, ToStringImpl, (), Object_ToString, Transil::String*(Object*), "VexilEngine.Object::ToString()", \
      "ToString") \
    B(Object, Static, Internal_CloneSingle, (Object*), Object_Internal_CloneSingle, Object*(Object*), \
      "VexilEngine.Object::Internal_CloneSingle(VexilEngine.Object)") \
    B(Object, Static, Internal_InstantiateSingle, (Object*, Vector3, Quaternion), \
      Object_INTERNAL_CALL_Internal_InstantiateSingle, Object*(Object*, Vector3*, Quaternion*), \
      "VexilEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(VexilEngine.Object,VexilEngine.Vector3&," \
      "VexilEngine.Quaternion&)") \
    B(Object, Static, Destroy, (Object*, float), Object_Destroy, void(Object*, float), \
      "VexilEngine.Object::Destroy(VexilEngine.Object,System.Single)") \
    B(Object, Static, DestroyImmediate, (Object*, bool), Object_DestroyImmediate, void(Object*, int32_t), \
      "VexilEngine.Object::DestroyImmediate(VexilEngine.Object,System.Boolean)") \
    B(Object, Static, DontDestroyOnLoad, (Object*), Object_DontDestroyOnLoad, void(Object*), \
      "VexilEngine.Object::DontDestroyOnLoad(VexilEngine.Object)") \
    B(Object, Static, FindObjectsOfType, (Transil::TypeObject*), Object_FindObjectsOfType, \
      Transil::ArrayBase*(Transil::TypeObject*), "VexilEngine.Object::FindObjectsOfType(System.Type)")

// The flag is read as an int32_t and written from a bool, so a getter result of 4 counts as true,
// and storing that true again sends 1. Compare such results with zero and not with 1.
#define VEXIL_CALLS_ParticleAnimator(B, X) \
    B(ParticleAnimator, Method, get_autodestruct, (), ParticleAnimator_get_autodestruct, int32_t(ParticleAnimator*), \
      "VexilEngine.ParticleAnimator::get_autodestruct()") \
    B(ParticleAnimator, Method, set_autodestruct, (bool), ParticleAnimator_set_autodestruct, \
      void(ParticleAnimator*, int32_t), "VexilEngine.ParticleAnimator::set_autodestruct(System.Boolean)")

// get_emit and get_particleCount have the same type, and the signature does not show that one is a
// flag and the other a number. A 3 from get_emit means true; a 3 from get_particleCount means
// three. Treating the count as a flag would reduce it to whether there are particles.
#define VEXIL_CALLS_ParticleEmitter(B, X) \
    B(ParticleEmitter, Method, get_emit, (), ParticleEmitter_get_emit, int32_t(ParticleEmitter*), \
      "VexilEngine.ParticleEmitter::get_emit()") \
    B(ParticleEmitter, Method, set_emit, (bool), ParticleEmitter_set_emit, void(ParticleEmitter*, int32_t), \
      "VexilEngine.ParticleEmitter::set_emit(System.Boolean)") \
    B(ParticleEmitter, Method, get_particleCount, (), ParticleEmitter_get_particleCount, int32_t(ParticleEmitter*), \
      "VexilEngine.ParticleEmitter::get_particleCount()")

// TrySetInt and TrySetSetString return an int32_t, so a failed store can be noticed, but nothing
// in this header forces a caller to look at it. TrySetSetString is spelled the same way in the
// member, the Id and the key; correcting one of them alone would make the lookup ask for a name
// that was not registered. GetString takes two strings of the same type, and the compiler does not
// notice when they are swapped. Save is an entry of its own and is not implied by the signatures
// of the others.
#define VEXIL_CALLS_PlayerPrefs(B, X) \
    B(PlayerPrefs, Static, TrySetInt, (Transil::String*, int32_t), PlayerPrefs_TrySetInt, \
      int32_t(Transil::String*, int32_t), "VexilEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)") \
    B(PlayerPrefs, Static, TrySetSetString, (Transil::String*, Transil::String*), PlayerPrefs_TrySetSetString, \
      int32_t(Transil::String*, Transil::String*), \
      "VexilEngine.PlayerPrefs::TrySetSetString(System.String,System.String)") \
    B(PlayerPrefs, Static, GetString, (Transil::String*, Transil::String*), PlayerPrefs_GetString, \
      Transil::String*(Transil::String*, Transil::String*), \
      "VexilEngine.PlayerPrefs::GetString(System.String,System.String)") \
    B(PlayerPrefs, Static, HasKey, (Transil::String*), PlayerPrefs_HasKey, int32_t(Transil::String*), \
      "VexilEngine.PlayerPrefs::HasKey(System.String)") \
    B(PlayerPrefs, Static, DeleteKey, (Transil::String*), PlayerPrefs_DeleteKey, void(Transil::String*), \
      "VexilEngine.PlayerPrefs::DeleteKey(System.String)") \
    B(PlayerPrefs, Static, DeleteAll, (), PlayerPrefs_DeleteAll, void(), "VexilEngine.PlayerPrefs::DeleteAll()") \
    B(PlayerPrefs, Static, Save, (), PlayerPrefs_Save, void(), "VexilEngine.PlayerPrefs::Save()")

// The key carries no result type, so the int32_t here is the sole statement in this entry of how
// the color space is encoded on the way back. A caller with an enum for it has to convert the
// number itself or leave that to the bound member.
#define VEXIL_CALLS_QualitySettings(B, X) \
    B(QualitySettings, Static, get_activeColorSpace, (), QualitySettings_get_activeColorSpace, int32_t(), \
      "VexilEngine.QualitySettings::get_activeColorSpace()")

// Quaternions and vectors go in as pointers to copies and the result comes back by value, so a
// call such as Slerp(q, r, t) leaves q and r unchanged. Slerp and Lerp have one and the same type,
// and a swapped Id gives another interpolation with no error. AngleAxis puts its float before the
// vector. Internal_ToEulerRad and Internal_FromEulerRad are private and run in opposite
// directions: quaternion to Vector3, and Vector3 to quaternion.
#define VEXIL_CALLS_Quaternion(B, X) \
    B(Quaternion, Static, AngleAxis, (float, Vector3), Quaternion_INTERNAL_CALL_AngleAxis, \
      Quaternion(float, Vector3*), \
      "VexilEngine.Quaternion::INTERNAL_CALL_AngleAxis(System.Single,VexilEngine.Vector3&)") \
    B(Quaternion, Static, LookRotation, (Vector3, Vector3), Quaternion_INTERNAL_CALL_LookRotation, \
      Quaternion(Vector3*, Vector3*), \
      "VexilEngine.Quaternion::INTERNAL_CALL_LookRotation(VexilEngine.Vector3&,VexilEngine.Vector3&)") \
    B(Quaternion, Static, Slerp, (Quaternion, Quaternion, float), Quaternion_INTERNAL_CALL_Slerp, \
      Quaternion(Quaternion*, Quaternion*, float), \
      "VexilEngine.Quaternion::INTERNAL_CALL_Slerp(VexilEngine.Quaternion&,VexilEngine.Quaternion&,System.Single)") \
    B(Quaternion, Static, Lerp, (Quaternion, Quaternion, float), Quaternion_INTERNAL_CALL_Lerp, \
      Quaternion(Quaternion*, Quaternion*, float), \
      "VexilEngine.Quaternion::INTERNAL_CALL_Lerp(VexilEngine.Quaternion&,VexilEngine.Quaternion&,System.Single)") \
    B(Quaternion, Static, Inverse, (Quaternion), Quaternion_INTERNAL_CALL_Inverse, Quaternion(Quaternion*), \
      "VexilEngine.Quaternion::INTERNAL_CALL_Inverse(VexilEngine.Quaternion&)") \
    B(Quaternion, PrivateStatic, Internal_ToEulerRad, (Quaternion), Quaternion_INTERNAL_CALL_Internal_ToEulerRad, \
      Vector3(Quaternion*), "VexilEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(VexilEngine.Quaternion&)") \
    B(Quaternion, PrivateStatic, Internal_FromEulerRad, (Vector3), Quaternion_INTERNAL_CALL_Internal_FromEulerRad, \
      Quaternion(Vector3*), "VexilEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(VexilEngine.Vector3&)")

// The float and the integer version have different method names, Range and RandomRangeInt. That
// matters because registration uses the text before "(": two overloads both named Range would be
// registered under the same text. An overload set on the script side therefore needs distinct
// native names, as here.
#define VEXIL_CALLS_Random(B, X) \
    B(Random, Static, Range, (float, float), Random_Range, float(float, float), \
      "VexilEngine.Random::Range(System.Single,System.Single)") \
    B(Random, Static, RandomRangeInt, (int32_t, int32_t), Random_RandomRangeInt, int32_t(int32_t, int32_t), \
      "VexilEngine.Random::RandomRangeInt(System.Int32,System.Int32)") \
    B(Random, Static, get_value, (), Random_get_value, float(), "VexilEngine.Random::get_value()")

// rect has a getter here and no setter; the other five properties have both. Those ten entries
// share the type void(RectTransform*, Vector2*), so the compiler cannot notice anchorMin used for
// anchorMax, or a getter used for a setter. In a getter the Vector2 is storage that the native
// side fills, and in a setter it is a copy of the caller's value, so what the native side does to
// it is not seen by the caller.
#define VEXIL_CALLS_RectTransform(B, X) \
    B(RectTransform, Method, get_rect, (), RectTransform_INTERNAL_get_rect, void(RectTransform*, Rect*), \
      "VexilEngine.RectTransform::INTERNAL_get_rect(VexilEngine.Rect&)") \
    B(RectTransform, Method, get_anchorMin, (), RectTransform_INTERNAL_get_anchorMin, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_get_anchorMin(VexilEngine.Vector2&)") \
    B(RectTransform, Method, set_anchorMin, (Vector2), RectTransform_INTERNAL_set_anchorMin, \
      void(RectTransform*, Vector2*), "VexilEngine.RectTransform::INTERNAL_set_anchorMin(VexilEngine.Vector2&)") \
    B(RectTransform, Method, get_anchorMax, (), RectTransform_INTERNAL_get_anchorMax, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_get_anchorMax(VexilEngine.Vector2&)") \
    B(RectTransform, Method, set_anchorMax, (Vector2), RectTransform_INTERNAL_set_anchorMax, \
      void(RectTransform*, Vector2*), "VexilEngine.RectTransform::INTERNAL_set_anchorMax(VexilEngine.Vector2&)") \
    B(RectTransform, Method, get_anchoredPosition, (), RectTransform_INTERNAL_get_anchoredPosition, \
      void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_get_anchoredPosition(VexilEngine.Vector2&)") \
    B(RectTransform, Method, set_anchoredPosition, (Vector2), RectTransform_INTERNAL_set_anchoredPosition, \
      void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_set_anchoredPosition(VexilEngine.Vector2&)") \
    B(RectTransform, Method, get_sizeDelta, (), RectTransform_INTERNAL_get_sizeDelta, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_get_sizeDelta(VexilEngine.Vector2&)") \
    B(RectTransform, Method, set_sizeDelta, (Vector2), RectTransform_INTERNAL_set_sizeDelta, \
      void(RectTransform*, Vector2*), "VexilEngine.RectTransform::INTERNAL_set_sizeDelta(VexilEngine.Vector2&)") \
    B(RectTransform, Method, get_pivot, (), RectTransform_INTERNAL_get_pivot, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_get_pivot(VexilEngine.Vector2&)") \
    B(RectTransform, Method, set_pivot, (Vector2), RectTransform_INTERNAL_set_pivot, void(RectTransform*, Vector2*), \
      "VexilEngine.RectTransform::INTERNAL_set_pivot(VexilEngine.Vector2&)")

// get_materials and get_sharedMaterials are X lines with hand-written members, while the matching
// setters are bound and take an Array<Material*>*. Changing how the arrays are read therefore
// means editing the hand-written code, not this list. material and sharedMaterial are different
// native calls with equal types. get_bounds returns Bounds by value; copying the void(Renderer*,
// Bounds*) form from the mesh entries would give the call a wrong type. The sorting layer can be
// set by name or by ID, and both setters belong to the same renderer.
#define VEXIL_CALLS_Renderer(B, X) \
    B(Renderer, Method, get_enabled, (), Renderer_get_enabled, int32_t(Renderer*), \
      "VexilEngine.Renderer::get_enabled()") \
    B(Renderer, Method, set_enabled, (bool), Renderer_set_enabled, void(Renderer*, int32_t), \
      "VexilEngine.Renderer::set_enabled(System.Boolean)") \
    B(Renderer, Method, set_castShadows, (bool), Renderer_set_castShadows, void(Renderer*, int32_t), \
      "VexilEngine.Renderer::set_castShadows(System.Boolean)") \
    B(Renderer, Method, set_receiveShadows, (bool), Renderer_set_receiveShadows, void(Renderer*, int32_t), \
      "VexilEngine.Renderer::set_receiveShadows(System.Boolean)") \
    B(Renderer, Method, get_material, (), Renderer_get_material, Material*(Renderer*), \
      "VexilEngine.Renderer::get_material()") \
    B(Renderer, Method, set_material, (Material*), Renderer_set_material, void(Renderer*, Material*), \
      "VexilEngine.Renderer::set_material(VexilEngine.Material)") \
    B(Renderer, Method, get_sharedMaterial, (), Renderer_get_sharedMaterial, Material*(Renderer*), \
      "VexilEngine.Renderer::get_sharedMaterial()") \
    B(Renderer, Method, set_sharedMaterial, (Material*), Renderer_set_sharedMaterial, void(Renderer*, Material*), \
      "VexilEngine.Renderer::set_sharedMaterial(VexilEngine.Material)") \
    X(Renderer_get_materials, Transil::ArrayBase*(Renderer*), "VexilEngine.Renderer::get_materials()", \
      "get_materials") \
    B(Renderer, Method, set_materials, (Transil::Array<Material*>*), Renderer_set_materials, \
      void(Renderer*, Transil::ArrayBase*), "VexilEngine.Renderer::set_materials(VexilEngine.Material[])") \
    X(Renderer_get_sharedMaterials, Transil::ArrayBase*(Renderer*), "VexilEngine.Renderer::get_sharedMaterials()", \
      "get_sharedMaterials") \
    B(Renderer, Method, set_sharedMaterials, (Transil::Array<Material*>*), Renderer_set_sharedMaterials, \
      void(Renderer*, Transil::ArrayBase*), "VexilEngine.Renderer::set_sharedMaterials(VexilEngine.Material[])") \
    B(Renderer, Method, get_bounds, (), Renderer_get_bounds, Bounds(Renderer*), "VexilEngine.Renderer::get_bounds()") \
    B(Renderer, Method, get_isVisible, (), Renderer_get_isVisible, int32_t(Renderer*), \
      "VexilEngine.Renderer::get_isVisible()") \
    B(Renderer, Method, SetPropertyBlock, (MaterialPropertyBlock*), Renderer_SetPropertyBlock, \
      void(Renderer*, MaterialPropertyBlock*), \
      "VexilEngine.Renderer::SetPropertyBlock(VexilEngine.MaterialPropertyBlock)") \
    B(Renderer, Method, set_sortingLayerName, (Transil::String*), Renderer_set_sortingLayerName, \
      void(Renderer*, Transil::String*), "VexilEngine.Renderer::set_sortingLayerName(System.String)") \
    B(Renderer, Method, get_sortingLayerID, (), Renderer_get_sortingLayerID, int32_t(Renderer*), \
      "VexilEngine.Renderer::get_sortingLayerID()") \
    B(Renderer, Method, set_sortingLayerID, (int32_t), Renderer_set_sortingLayerID, void(Renderer*, int32_t), \
      "VexilEngine.Renderer::set_sortingLayerID(System.Int32)") \
    B(Renderer, Method, get_sortingOrder, (), Renderer_get_sortingOrder, int32_t(Renderer*), \
      "VexilEngine.Renderer::get_sortingOrder()") \
    B(Renderer, Method, set_sortingOrder, (int32_t), Renderer_set_sortingOrder, void(Renderer*, int32_t), \
      "VexilEngine.Renderer::set_sortingOrder(System.Int32)")

// Internal_CreateRenderTexture receives the object alone: width, height, depth, format and the
// sRGB flag are not among its arguments and go through entries of their own. Some of those are
// static with an explicit RenderTexture*, others are methods, but the native side sees the same
// argument order either way. GetTemporary takes six int32_t values; the key shows that the fourth
// is a RenderTextureFormat and the fifth a RenderTextureReadWrite, which the signature hides. What
// GetTemporary returns is meant for ReleaseTemporary. The color and depth buffers are written
// through a RenderBuffer pointer.
#define VEXIL_CALLS_RenderTexture(B, X) \
    B(RenderTexture, Static, Internal_CreateRenderTexture, (RenderTexture*), \
      RenderTexture_Internal_CreateRenderTexture, void(RenderTexture*), \
      "VexilEngine.RenderTexture::Internal_CreateRenderTexture(VexilEngine.RenderTexture)") \
    B(RenderTexture, Static, GetTemporary, (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t), \
      RenderTexture_GetTemporary, RenderTexture*(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t), \
      "VexilEngine.RenderTexture::GetTemporary(System.Int32,System.Int32,System.Int32," \
      "VexilEngine.RenderTextureFormat,VexilEngine.RenderTextureReadWrite,System.Int32)") \
    B(RenderTexture, Static, ReleaseTemporary, (RenderTexture*), RenderTexture_ReleaseTemporary, \
      void(RenderTexture*), "VexilEngine.RenderTexture::ReleaseTemporary(VexilEngine.RenderTexture)") \
    B(RenderTexture, Static, Internal_GetWidth, (RenderTexture*), RenderTexture_Internal_GetWidth, \
      int32_t(RenderTexture*), "VexilEngine.RenderTexture::Internal_GetWidth(VexilEngine.RenderTexture)") \
    B(RenderTexture, Static, Internal_SetWidth, (RenderTexture*, int32_t), RenderTexture_Internal_SetWidth, \
      void(RenderTexture*, int32_t), \
      "VexilEngine.RenderTexture::Internal_SetWidth(VexilEngine.RenderTexture,System.Int32)") \
    B(RenderTexture, Static, Internal_GetHeight, (RenderTexture*), RenderTexture_Internal_GetHeight, \
      int32_t(RenderTexture*), "VexilEngine.RenderTexture::Internal_GetHeight(VexilEngine.RenderTexture)") \
    B(RenderTexture, Static, Internal_SetHeight, (RenderTexture*, int32_t), RenderTexture_Internal_SetHeight, \
      void(RenderTexture*, int32_t), \
      "VexilEngine.RenderTexture::Internal_SetHeight(VexilEngine.RenderTexture,System.Int32)") \
    B(RenderTexture, Static, Internal_SetSRGBReadWrite, (RenderTexture*, bool), \
      RenderTexture_Internal_SetSRGBReadWrite, void(RenderTexture*, int32_t), \
      "VexilEngine.RenderTexture::Internal_SetSRGBReadWrite(VexilEngine.RenderTexture,System.Boolean)") \
    B(RenderTexture, Method, set_depth, (int32_t), RenderTexture_set_depth, void(RenderTexture*, int32_t), \
      "VexilEngine.RenderTexture::set_depth(System.Int32)") \
    B(RenderTexture, Method, get_format, (), RenderTexture_get_format, int32_t(RenderTexture*), \
      "VexilEngine.RenderTexture::get_format()") \
    B(RenderTexture, Method, set_format, (int32_t), RenderTexture_set_format, void(RenderTexture*, int32_t), \
      "VexilEngine.RenderTexture::set_format(VexilEngine.RenderTextureFormat)") \
    B(RenderTexture, Method, DiscardContents, (), RenderTexture_INTERNAL_CALL_DiscardContents, void(RenderTexture*), \
      "VexilEngine.RenderTexture::INTERNAL_CALL_DiscardContents(VexilEngine.RenderTexture)") \
    B(RenderTexture, Method, MarkRestoreExpected, (), RenderTexture_INTERNAL_CALL_MarkRestoreExpected, \
      void(RenderTexture*), "VexilEngine.RenderTexture::INTERNAL_CALL_MarkRestoreExpected(VexilEngine.RenderTexture)") \
    B(RenderTexture, Method, get_colorBuffer, (), RenderTexture_GetColorBuffer, void(RenderTexture*, RenderBuffer*), \
      "VexilEngine.RenderTexture::GetColorBuffer(VexilEngine.RenderBuffer&)") \
    B(RenderTexture, Method, get_depthBuffer, (), RenderTexture_GetDepthBuffer, void(RenderTexture*, RenderBuffer*), \
      "VexilEngine.RenderTexture::GetDepthBuffer(VexilEngine.RenderBuffer&)") \
    B(RenderTexture, Static, set_active, (RenderTexture*), RenderTexture_set_active, void(RenderTexture*), \
      "VexilEngine.RenderTexture::set_active(VexilEngine.RenderTexture)")

// The member is LoadOfType, while the Id and the key say Load, and the last text repeats the
// script name. The type argument is a runtime value, so the result is a general Object* and a
// caller has to cast it. UnloadAsset passes the object with no further arguments.
#define VEXIL_CALLS_Resources(B, X) \
    B(Resources, Static, LoadOfType, (Transil::String*, Transil::TypeObject*), Resources_Load, \
      Object*(Transil::String*, Transil::TypeObject*), "VexilEngine.Resources::Load(System.String,System.Type)", \
      "Load") \
    B(Resources, Static, UnloadAsset, (VexilEngine::Object*), Resources_UnloadAsset, void(Object*), \
      "VexilEngine.Resources::UnloadAsset(VexilEngine.Object)")

// SetResolution(1280, 720, true, 60) crosses as (1280, 720, 1, 60): after the flag becomes an
// int32_t, the four arguments have one type and only their order protects them.
// get_currentResolution returns a whole struct by value, and get_resolutions returns an array
// whose element type the signature leaves open. get_dpi is a float, so reading it through an
// int32_t signature would give a meaningless number.
#define VEXIL_CALLS_Screen(B, X) \
    B(Screen, Static, get_resolutions, (), Screen_get_resolutions, Transil::ArrayBase*(), \
      "VexilEngine.Screen::get_resolutions()") \
    B(Screen, Static, get_currentResolution, (), Screen_get_currentResolution, Resolution(), \
      "VexilEngine.Screen::get_currentResolution()") \
    B(Screen, Static, SetResolution, (int32_t, int32_t, bool, int32_t), Screen_SetResolution, \
      void(int32_t, int32_t, int32_t, int32_t), \
      "VexilEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)") \
    B(Screen, Static, get_width, (), Screen_get_width, int32_t(), "VexilEngine.Screen::get_width()") \
    B(Screen, Static, get_height, (), Screen_get_height, int32_t(), "VexilEngine.Screen::get_height()") \
    B(Screen, Static, get_dpi, (), Screen_get_dpi, float(), "VexilEngine.Screen::get_dpi()") \
    B(Screen, Static, get_fullScreen, (), Screen_get_fullScreen, int32_t(), "VexilEngine.Screen::get_fullScreen()") \
    B(Screen, Static, get_orientation, (), Screen_get_orientation, int32_t(), "VexilEngine.Screen::get_orientation()")

// There are three ways in. Internal_CreateScriptableObject returns void and works on an object
// passed to it, so that object is allocated first. CreateInstance and CreateInstanceFromType
// return a ScriptableObject* and take a class name or a runtime type. The last two have different
// names in the keys as well, which keeps their registered texts apart.
#define VEXIL_CALLS_ScriptableObject(B, X) \
    B(ScriptableObject, PrivateStatic, Internal_CreateScriptableObject, (ScriptableObject*), \
      ScriptableObject_Internal_CreateScriptableObject, void(ScriptableObject*), \
      "VexilEngine.ScriptableObject::Internal_CreateScriptableObject(VexilEngine.ScriptableObject)") \
    B(ScriptableObject, Static, CreateInstance, (Transil::String*), ScriptableObject_CreateInstance, \
      ScriptableObject*(Transil::String*), "VexilEngine.ScriptableObject::CreateInstance(System.String)") \
    B(ScriptableObject, Static, CreateInstanceFromType, (Transil::TypeObject*), \
      ScriptableObject_CreateInstanceFromType, ScriptableObject*(Transil::TypeObject*), \
      "VexilEngine.ScriptableObject::CreateInstanceFromType(System.Type)")

// Find and PropertyToID both start from a string and are static; get_isSupported needs a shader
// object. Calling it on the result of Find is therefore right only after checking that a shader
// came back.
#define VEXIL_CALLS_Shader(B, X) \
    B(Shader, Static, Find, (Transil::String*), Shader_Find, Shader*(Transil::String*), \
      "VexilEngine.Shader::Find(System.String)") \
    B(Shader, Method, get_isSupported, (), Shader_get_isSupported, int32_t(Shader*), \
      "VexilEngine.Shader::get_isSupported()") \
    B(Shader, Static, PropertyToID, (Transil::String*), Shader_PropertyToID, int32_t(Transil::String*), \
      "VexilEngine.Shader::PropertyToID(System.String)")

// get_bones is written by hand and set_bones is bound with an Array<Transform*>*, the same split
// as for the material arrays of Renderer. SetBlendShapeWeight takes the index first and the weight
// second, so (2, 50.0f) crosses as (this, 2, 50.0f); swapped arguments would convert silently,
// turning 50.0f into index 50. localBounds is copied through a Bounds pointer in both directions.
// The quality enum is an int32_t in both signatures.
#define VEXIL_CALLS_SkinnedMeshRenderer(B, X) \
    X(SkinnedMeshRenderer_get_bones, Transil::ArrayBase*(SkinnedMeshRenderer*), \
      "VexilEngine.SkinnedMeshRenderer::get_bones()", "get_bones") \
    B(SkinnedMeshRenderer, Method, set_bones, (Transil::Array<Transform*>*), SkinnedMeshRenderer_set_bones, \
      void(SkinnedMeshRenderer*, Transil::ArrayBase*), \
      "VexilEngine.SkinnedMeshRenderer::set_bones(VexilEngine.Transform[])") \
    B(SkinnedMeshRenderer, Method, get_quality, (), SkinnedMeshRenderer_get_quality, int32_t(SkinnedMeshRenderer*), \
      "VexilEngine.SkinnedMeshRenderer::get_quality()") \
    B(SkinnedMeshRenderer, Method, set_quality, (SkinQuality), SkinnedMeshRenderer_set_quality, \
      void(SkinnedMeshRenderer*, int32_t), "VexilEngine.SkinnedMeshRenderer::set_quality(VexilEngine.SkinQuality)") \
    B(SkinnedMeshRenderer, Method, get_sharedMesh, (), SkinnedMeshRenderer_get_sharedMesh, \
      Mesh*(SkinnedMeshRenderer*), "VexilEngine.SkinnedMeshRenderer::get_sharedMesh()") \
    B(SkinnedMeshRenderer, Method, set_sharedMesh, (Mesh*), SkinnedMeshRenderer_set_sharedMesh, \
      void(SkinnedMeshRenderer*, Mesh*), "VexilEngine.SkinnedMeshRenderer::set_sharedMesh(VexilEngine.Mesh)") \
    B(SkinnedMeshRenderer, Method, get_localBounds, (), SkinnedMeshRenderer_INTERNAL_get_localBounds, \
      void(SkinnedMeshRenderer*, Bounds*), \
      "VexilEngine.SkinnedMeshRenderer::INTERNAL_get_localBounds(VexilEngine.Bounds&)") \
    B(SkinnedMeshRenderer, Method, set_localBounds, (Bounds), SkinnedMeshRenderer_INTERNAL_set_localBounds, \
      void(SkinnedMeshRenderer*, Bounds*), \
      "VexilEngine.SkinnedMeshRenderer::INTERNAL_set_localBounds(VexilEngine.Bounds&)") \
    B(SkinnedMeshRenderer, Method, GetBlendShapeWeight, (int32_t), SkinnedMeshRenderer_GetBlendShapeWeight, \
      float(SkinnedMeshRenderer*, int32_t), "VexilEngine.SkinnedMeshRenderer::GetBlendShapeWeight(System.Int32)") \
    B(SkinnedMeshRenderer, Method, SetBlendShapeWeight, (int32_t, float), SkinnedMeshRenderer_SetBlendShapeWeight, \
      void(SkinnedMeshRenderer*, int32_t, float), \
      "VexilEngine.SkinnedMeshRenderer::SetBlendShapeWeight(System.Int32,System.Single)")

// The harmonics value is the last argument in the three entries, and the members take it as a
// pointer, not by value. That is needed because the native side changes it in place: a by-value
// parameter would let the change go to a copy and be lost. The color and direction are pointers
// too, so a caller keeps all of these variables alive until the call returns. Two of the keys are
// split right after "(", and the joined pieces must give the text with no space in between.
#define VEXIL_CALLS_SphericalHarmonicsL2(B, X) \
    B(Rendering::SphericalHarmonicsL2, Static, ClearInternal, (Rendering::SphericalHarmonicsL2*), \
      Rendering_SphericalHarmonicsL2_INTERNAL_CALL_ClearInternal, void(Rendering::SphericalHarmonicsL2*), \
      "VexilEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_ClearInternal(" \
      "VexilEngine.Rendering.SphericalHarmonicsL2&)") \
    B(Rendering::SphericalHarmonicsL2, Static, AddAmbientLightInternal, (Color*, Rendering::SphericalHarmonicsL2*), \
      Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddAmbientLightInternal, \
      void(Color*, Rendering::SphericalHarmonicsL2*), \
      "VexilEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddAmbientLightInternal(VexilEngine.Color&," \
      "VexilEngine.Rendering.SphericalHarmonicsL2&)") \
    B(Rendering::SphericalHarmonicsL2, Static, AddDirectionalLightInternal, \
      (Vector3*, Color*, Rendering::SphericalHarmonicsL2*), \
      Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddDirectionalLightInternal, \
      void(Vector3*, Color*, Rendering::SphericalHarmonicsL2*), \
      "VexilEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddDirectionalLightInternal(" \
      "VexilEngine.Vector3&,VexilEngine.Color&,VexilEngine.Rendering.SphericalHarmonicsL2&)")

// The Create member takes the same raw pointers as its signature, so the caller owns the Rect,
// Vector2 and Vector4 and keeps them valid during the call. The uint32_t and the int32_t that
// follow the float are distinct in the key: System.UInt32, then the enum
// VexilEngine.SpriteMeshType. get_rect and get_textureRect have one type and differ by Id alone.
// The struct getters write through their last argument, while get_pixelsPerUnit and get_texture
// return directly.
#define VEXIL_CALLS_Sprite(B, X) \
    B(Sprite, Static, INTERNAL_CALL_Create, (Texture2D*, Rect*, Vector2*, float, uint32_t, int32_t, Vector4*), \
      Sprite_INTERNAL_CALL_Create, Sprite*(Texture2D*, Rect*, Vector2*, float, uint32_t, int32_t, Vector4*), \
      "VexilEngine.Sprite::INTERNAL_CALL_Create(VexilEngine.Texture2D,VexilEngine.Rect&,VexilEngine.Vector2&," \
      "System.Single,System.UInt32,VexilEngine.SpriteMeshType,VexilEngine.Vector4&)") \
    B(Sprite, Method, get_bounds, (), Sprite_INTERNAL_get_bounds, void(Sprite*, Bounds*), \
      "VexilEngine.Sprite::INTERNAL_get_bounds(VexilEngine.Bounds&)") \
    B(Sprite, Method, get_rect, (), Sprite_INTERNAL_get_rect, void(Sprite*, Rect*), \
      "VexilEngine.Sprite::INTERNAL_get_rect(VexilEngine.Rect&)") \
    B(Sprite, Method, get_pixelsPerUnit, (), Sprite_get_pixelsPerUnit, float(Sprite*), \
      "VexilEngine.Sprite::get_pixelsPerUnit()") \
    B(Sprite, Method, get_texture, (), Sprite_get_texture, Texture2D*(Sprite*), "VexilEngine.Sprite::get_texture()") \
    B(Sprite, Method, get_textureRect, (), Sprite_INTERNAL_get_textureRect, void(Sprite*, Rect*), \
      "VexilEngine.Sprite::INTERNAL_get_textureRect(VexilEngine.Rect&)") \
    B(Sprite, Method, get_border, (), Sprite_INTERNAL_get_border, void(Sprite*, Vector4*), \
      "VexilEngine.Sprite::INTERNAL_get_border(VexilEngine.Vector4&)")

// Numbers and yes-or-no answers share the type int32_t(). get_processorCount and
// get_graphicsShaderLevel are to be used as they are: 8 processors stay 8. The supports entries
// are flags, where 8 would mean the same as 1. SupportsRenderTextureFormat takes the format as an
// int32_t even in the member, so the compiler accepts a number that is no RenderTextureFormat.
#define VEXIL_CALLS_SystemInfo(B, X) \
    B(SystemInfo, Static, get_processorCount, (), SystemInfo_get_processorCount, int32_t(), \
      "VexilEngine.SystemInfo::get_processorCount()") \
    B(SystemInfo, Static, get_graphicsShaderLevel, (), SystemInfo_get_graphicsShaderLevel, int32_t(), \
      "VexilEngine.SystemInfo::get_graphicsShaderLevel()") \
    B(SystemInfo, Static, get_supportsRenderTextures, (), SystemInfo_get_supportsRenderTextures, int32_t(), \
      "VexilEngine.SystemInfo::get_supportsRenderTextures()") \
    B(SystemInfo, Static, get_supportsImageEffects, (), SystemInfo_get_supportsImageEffects, int32_t(), \
      "VexilEngine.SystemInfo::get_supportsImageEffects()") \
    B(SystemInfo, Static, get_supports3DTextures, (), SystemInfo_get_supports3DTextures, int32_t(), \
      "VexilEngine.SystemInfo::get_supports3DTextures()") \
    B(SystemInfo, Static, get_supportsComputeShaders, (), SystemInfo_get_supportsComputeShaders, int32_t(), \
      "VexilEngine.SystemInfo::get_supportsComputeShaders()") \
    B(SystemInfo, Static, SupportsRenderTextureFormat, (int32_t), SystemInfo_SupportsRenderTextureFormat, \
      int32_t(int32_t), "VexilEngine.SystemInfo::SupportsRenderTextureFormat(VexilEngine.RenderTextureFormat)")

// The signature has five Terrain pointers: the object itself and its four neighbours. The key
// lists four, because an instance method's own object is left out. Since the pointers have one
// type, nothing but the order says which side a neighbour belongs to, and a swap compiles.
#define VEXIL_CALLS_Terrain(B, X) \
    B(Terrain, Method, SetNeighbors, (Terrain*, Terrain*, Terrain*, Terrain*), Terrain_SetNeighbors, \
      void(Terrain*, Terrain*, Terrain*, Terrain*, Terrain*), \
      "VexilEngine.Terrain::SetNeighbors(VexilEngine.Terrain,VexilEngine.Terrain,VexilEngine.Terrain,VexilEngine.Terrain)")

// The same asset can be read as a script string or as an array. The key of get_bytes does not
// mention the element type, because a key describes parameters and not results; a caller has to
// cast the ArrayBase* itself.
#define VEXIL_CALLS_TextAsset(B, X) \
    B(TextAsset, Method, get_text, (), TextAsset_get_text, Transil::String*(TextAsset*), \
      "VexilEngine.TextAsset::get_text()") \
    B(TextAsset, Method, get_bytes, (), TextAsset_get_bytes, Transil::ArrayBase*(TextAsset*), \
      "VexilEngine.TextAsset::get_bytes()")

// The Populate entry has twenty arguments in signature and key alike, since an INTERNAL_CALL_ key
// lists the generator too. From the seventh to the fifteenth they are int32_t, though the key
// shows a FontStyle, two flags, four numbers, another flag and a TextAnchor there; the key is the
// place to check the order. The results can be fetched in two ways: GetVerticesInternal is handed
// a script object, GetVerticesArray returns an array, and characters and lines follow the same
// pattern. The Id of get_rectExtents lacks the INTERNAL_ that its key has. These are X lines, so
// the members are written by hand.
#define VEXIL_CALLS_TextGenerator(B, X) \
    X(TextGenerator_Init, void(TextGenerator*), "VexilEngine.TextGenerator::Init()") \
    X(TextGenerator_Dispose_cpp, void(TextGenerator*), "VexilEngine.TextGenerator::Dispose_cpp()", "Dispose") \
    X(TextGenerator_INTERNAL_CALL_Populate_Internal_cpp, \
      int32_t(TextGenerator*, Transil::String*, Font*, Color*, int32_t, float, int32_t, int32_t, int32_t, int32_t, \
              int32_t, int32_t, int32_t, int32_t, int32_t, float, float, float, float, int32_t), \
      "VexilEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(VexilEngine.TextGenerator,System.String," \
      "VexilEngine.Font,VexilEngine.Color&,System.Int32,System.Single,VexilEngine.FontStyle,System.Boolean," \
      "System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,VexilEngine.TextAnchor," \
      "System.Single,System.Single,System.Single,System.Single,System.Boolean)", "PopulateAlways") \
    X(TextGenerator_get_rectExtents, void(TextGenerator*, Rect*), \
      "VexilEngine.TextGenerator::INTERNAL_get_rectExtents(VexilEngine.Rect&)", "get_rectExtents") \
    X(TextGenerator_get_vertexCount, int32_t(TextGenerator*), "VexilEngine.TextGenerator::get_vertexCount()", \
      "get_vertexCount") \
    X(TextGenerator_get_characterCount, int32_t(TextGenerator*), "VexilEngine.TextGenerator::get_characterCount()", \
      "get_characterCount") \
    X(TextGenerator_get_lineCount, int32_t(TextGenerator*), "VexilEngine.TextGenerator::get_lineCount()", \
      "get_lineCount") \
    X(TextGenerator_get_fontSizeUsedForBestFit, int32_t(TextGenerator*), \
      "VexilEngine.TextGenerator::get_fontSizeUsedForBestFit()", "get_fontSizeUsedForBestFit") \
    X(TextGenerator_GetVerticesInternal, void(TextGenerator*, Transil::Object*), \
      "VexilEngine.TextGenerator::GetVerticesInternal(System.Object)", "GetVertices") \
    X(TextGenerator_GetCharactersInternal, void(TextGenerator*, Transil::Object*), \
      "VexilEngine.TextGenerator::GetCharactersInternal(System.Object)", "GetCharacters") \
    X(TextGenerator_GetLinesInternal, void(TextGenerator*, Transil::Object*), \
      "VexilEngine.TextGenerator::GetLinesInternal(System.Object)", "GetLines") \
    X(TextGenerator_GetVerticesArray, Transil::ArrayBase*(TextGenerator*), \
      "VexilEngine.TextGenerator::GetVerticesArray()", "GetVerticesArray") \
    X(TextGenerator_GetCharactersArray, Transil::ArrayBase*(TextGenerator*), \
      "VexilEngine.TextGenerator::GetCharactersArray()", "GetCharactersArray") \
    X(TextGenerator_GetLinesArray, Transil::ArrayBase*(TextGenerator*), "VexilEngine.TextGenerator::GetLinesArray()", \
      "GetLinesArray")

// Width and height are static entries that take the texture explicitly; the others are methods,
// and the native side receives the texture first in both cases. filterMode, anisoLevel and
// wrapMode use the same int32_t types, and the enum names FilterMode and TextureWrapMode survive
// only in the setter keys. A filter mode sent to set_wrapMode would therefore compile.
// get_texelSize returns its Vector2 by value, without the out pointer that the RectTransform
// getters use.
#define VEXIL_CALLS_Texture(B, X) \
    B(Texture, Static, Internal_GetWidth, (Texture*), Texture_Internal_GetWidth, int32_t(Texture*), \
      "VexilEngine.Texture::Internal_GetWidth(VexilEngine.Texture)") \
    B(Texture, Static, Internal_GetHeight, (Texture*), Texture_Internal_GetHeight, int32_t(Texture*), \
      "VexilEngine.Texture::Internal_GetHeight(VexilEngine.Texture)") \
    B(Texture, Method, get_filterMode, (), Texture_get_filterMode, int32_t(Texture*), \
      "VexilEngine.Texture::get_filterMode()") \
    B(Texture, Method, set_filterMode, (int32_t), Texture_set_filterMode, void(Texture*, int32_t), \
      "VexilEngine.Texture::set_filterMode(VexilEngine.FilterMode)") \
    B(Texture, Method, get_anisoLevel, (), Texture_get_anisoLevel, int32_t(Texture*), \
      "VexilEngine.Texture::get_anisoLevel()") \
    B(Texture, Method, set_anisoLevel, (int32_t), Texture_set_anisoLevel, void(Texture*, int32_t), \
      "VexilEngine.Texture::set_anisoLevel(System.Int32)") \
    B(Texture, Method, get_wrapMode, (), Texture_get_wrapMode, int32_t(Texture*), \
      "VexilEngine.Texture::get_wrapMode()") \
    B(Texture, Method, set_wrapMode, (int32_t), Texture_set_wrapMode, void(Texture*, int32_t), \
      "VexilEngine.Texture::set_wrapMode(VexilEngine.TextureWrapMode)") \
    B(Texture, Method, get_mipMapBias, (), Texture_get_mipMapBias, float(Texture*), \
      "VexilEngine.Texture::get_mipMapBias()") \
    B(Texture, Method, set_mipMapBias, (float), Texture_set_mipMapBias, void(Texture*, float), \
      "VexilEngine.Texture::set_mipMapBias(System.Single)") \
    B(Texture, Method, get_texelSize, (), Texture_get_texelSize, Vector2(Texture*), \
      "VexilEngine.Texture::get_texelSize()")

// Internal_Create works on an existing object and ends with an intptr_t, which has to stay
// pointer-sized. SetPixels expects Color elements and SetPixels32 Color32, a difference that the
// ArrayBase* signatures hide. In SetPixels the array comes after four numbers and before a fifth;
// GetPixels takes the five numbers in one run. Apply has two flags, so Apply(true, false) crosses
// as (this, 1, 0) and reversing them compiles. LoadImage returns an int32_t, which lets a caller
// notice data that could not be used, while EncodeToPNG returns an array.
#define VEXIL_CALLS_Texture2D(B, X) \
    B(Texture2D, Static, Internal_Create, (Texture2D*, int32_t, int32_t, int32_t, bool, bool, intptr_t), \
      Texture2D_Internal_Create, void(Texture2D*, int32_t, int32_t, int32_t, int32_t, int32_t, intptr_t), \
      "VexilEngine.Texture2D::Internal_Create(VexilEngine.Texture2D,System.Int32,System.Int32," \
      "VexilEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)") \
    B(Texture2D, Static, get_whiteTexture, (), Texture2D_get_whiteTexture, Texture2D*(), \
      "VexilEngine.Texture2D::get_whiteTexture()") \
    B(Texture2D, Method, SetPixel, (int32_t, int32_t, Color), Texture2D_INTERNAL_CALL_SetPixel, \
      void(Texture2D*, int32_t, int32_t, Color*), \
      "VexilEngine.Texture2D::INTERNAL_CALL_SetPixel(VexilEngine.Texture2D,System.Int32,System.Int32," \
      "VexilEngine.Color&)") \
    B(Texture2D, Method, GetPixelBilinear, (float, float), Texture2D_GetPixelBilinear, \
      Color(Texture2D*, float, float), "VexilEngine.Texture2D::GetPixelBilinear(System.Single,System.Single)") \
    B(Texture2D, Method, SetPixels, (int32_t, int32_t, int32_t, int32_t, Transil::Array<Color>*, int32_t), \
      Texture2D_SetPixels, void(Texture2D*, int32_t, int32_t, int32_t, int32_t, Transil::ArrayBase*, int32_t), \
      "VexilEngine.Texture2D::SetPixels(System.Int32,System.Int32,System.Int32,System.Int32,VexilEngine.Color[]," \
      "System.Int32)") \
    B(Texture2D, Method, SetPixels32, (Transil::Array<Color32>*, int32_t), Texture2D_SetPixels32, \
      void(Texture2D*, Transil::ArrayBase*, int32_t), \
      "VexilEngine.Texture2D::SetPixels32(VexilEngine.Color32[],System.Int32)") \
    B(Texture2D, Method, GetPixels, (int32_t, int32_t, int32_t, int32_t, int32_t), Texture2D_GetPixels, \
      Transil::ArrayBase*(Texture2D*, int32_t, int32_t, int32_t, int32_t, int32_t), \
      "VexilEngine.Texture2D::GetPixels(System.Int32,System.Int32,System.Int32,System.Int32,System.Int32)") \
    B(Texture2D, Method, GetPixels32, (int32_t), Texture2D_GetPixels32, Transil::ArrayBase*(Texture2D*, int32_t), \
      "VexilEngine.Texture2D::GetPixels32(System.Int32)") \
    B(Texture2D, Method, Apply, (bool, bool), Texture2D_Apply, void(Texture2D*, int32_t, int32_t), \
      "VexilEngine.Texture2D::Apply(System.Boolean,System.Boolean)") \
    B(Texture2D, Method, EncodeToPNG, (), Texture2D_EncodeToPNG, Transil::ArrayBase*(Texture2D*), \
      "VexilEngine.Texture2D::EncodeToPNG()") \
    B(Texture2D, Method, LoadImage, (Transil::Array<uint8_t>*), Texture2D_LoadImage, \
      int32_t(Texture2D*, Transil::ArrayBase*), "VexilEngine.Texture2D::LoadImage(System.Byte[])")

// Compared with Texture2D, the create call has one more size before the format, so the format is
// the fifth argument here and the fourth there, counting the texture as the first. Both are
// int32_t, and code copied from one to the other would pass a size as a format unnoticed. Apply
// takes a single flag here, not two.
#define VEXIL_CALLS_Texture3D(B, X) \
    B(Texture3D, Static, Internal_Create, (Texture3D*, int32_t, int32_t, int32_t, int32_t, bool), \
      Texture3D_Internal_Create, void(Texture3D*, int32_t, int32_t, int32_t, int32_t, int32_t), \
      "VexilEngine.Texture3D::Internal_Create(VexilEngine.Texture3D,System.Int32,System.Int32,System.Int32," \
      "VexilEngine.TextureFormat,System.Boolean)") \
    B(Texture3D, Method, SetPixels, (Transil::Array<Color>*, int32_t), Texture3D_SetPixels, \
      void(Texture3D*, Transil::ArrayBase*, int32_t), \
      "VexilEngine.Texture3D::SetPixels(VexilEngine.Color[],System.Int32)") \
    B(Texture3D, Method, Apply, (bool), Texture3D_Apply, void(Texture3D*, int32_t), \
      "VexilEngine.Texture3D::Apply(System.Boolean)")

// Five getters are X lines with hand-written members: time, deltaTime, unscaledDeltaTime,
// timeScale and frameCount. set_timeScale is bound, so the reading and the writing of the time
// scale are defined in different places, and a change to one should consider the other. Times are
// floats and grow coarser as they grow: at 131072 seconds, neighbouring float values are 1/64 of a
// second apart. Subtracting two late readings is thus less exact than asking for a delta directly.
// frameCount is an int32_t among the floats.
#define VEXIL_CALLS_Time(B, X) \
    X(Time_get_time, float(), "VexilEngine.Time::get_time()", "get_time") \
    B(Time, Static, get_timeSinceLevelLoad, (), Time_get_timeSinceLevelLoad, float(), \
      "VexilEngine.Time::get_timeSinceLevelLoad()") \
    X(Time_get_deltaTime, float(), "VexilEngine.Time::get_deltaTime()", "get_deltaTime") \
    B(Time, Static, get_unscaledTime, (), Time_get_unscaledTime, float(), "VexilEngine.Time::get_unscaledTime()") \
    X(Time_get_unscaledDeltaTime, float(), "VexilEngine.Time::get_unscaledDeltaTime()", "get_unscaledDeltaTime") \
    B(Time, Static, get_fixedDeltaTime, (), Time_get_fixedDeltaTime, float(), "VexilEngine.Time::get_fixedDeltaTime()") \
    B(Time, Static, set_fixedDeltaTime, (float), Time_set_fixedDeltaTime, void(float), \
      "VexilEngine.Time::set_fixedDeltaTime(System.Single)") \
    B(Time, Static, get_maximumDeltaTime, (), Time_get_maximumDeltaTime, float(), \
      "VexilEngine.Time::get_maximumDeltaTime()") \
    X(Time_get_timeScale, float(), "VexilEngine.Time::get_timeScale()", "get_timeScale") \
    B(Time, Static, set_timeScale, (float), Time_set_timeScale, void(float), \
      "VexilEngine.Time::set_timeScale(System.Single)") \
    X(Time_get_frameCount, int32_t(), "VexilEngine.Time::get_frameCount()", "get_frameCount") \
    B(Time, Static, get_realtimeSinceStartup, (), Time_get_realtimeSinceStartup, float(), \
      "VexilEngine.Time::get_realtimeSinceStartup()")

// World and local properties come in pairs with equal types, so localPosition used for position
// compiles. Rotations are safer, since a Quaternion pointer is not a Vector3 pointer. lossyScale
// and the two matrices have getters and no setters here. A parent can be set through
// set_parentInternal or through SetParent, whose extra flag makes SetParent(p, true) cross as
// (this, p, 1). TransformDirection, TransformPoint and their inverses share one type and return by
// value. hasChanged has a setter of its own, so the code that reads the flag can also reset it.
// GetChild takes an index to be checked against get_childCount.
#define VEXIL_CALLS_Transform(B, X) \
    B(Transform, Method, get_position, (), Transform_INTERNAL_get_position, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_get_position(VexilEngine.Vector3&)") \
    B(Transform, Method, set_position, (Vector3), Transform_INTERNAL_set_position, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_set_position(VexilEngine.Vector3&)") \
    B(Transform, Method, get_localPosition, (), Transform_INTERNAL_get_localPosition, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_get_localPosition(VexilEngine.Vector3&)") \
    B(Transform, Method, set_localPosition, (Vector3), Transform_INTERNAL_set_localPosition, \
      void(Transform*, Vector3*), "VexilEngine.Transform::INTERNAL_set_localPosition(VexilEngine.Vector3&)") \
    B(Transform, Method, get_localEulerAngles, (), Transform_INTERNAL_get_localEulerAngles, \
      void(Transform*, Vector3*), "VexilEngine.Transform::INTERNAL_get_localEulerAngles(VexilEngine.Vector3&)") \
    B(Transform, Method, set_localEulerAngles, (Vector3), Transform_INTERNAL_set_localEulerAngles, \
      void(Transform*, Vector3*), "VexilEngine.Transform::INTERNAL_set_localEulerAngles(VexilEngine.Vector3&)") \
    B(Transform, Method, get_rotation, (), Transform_INTERNAL_get_rotation, void(Transform*, Quaternion*), \
      "VexilEngine.Transform::INTERNAL_get_rotation(VexilEngine.Quaternion&)") \
    B(Transform, Method, set_rotation, (Quaternion), Transform_INTERNAL_set_rotation, void(Transform*, Quaternion*), \
      "VexilEngine.Transform::INTERNAL_set_rotation(VexilEngine.Quaternion&)") \
    B(Transform, Method, get_localRotation, (), Transform_INTERNAL_get_localRotation, void(Transform*, Quaternion*), \
      "VexilEngine.Transform::INTERNAL_get_localRotation(VexilEngine.Quaternion&)") \
    B(Transform, Method, set_localRotation, (Quaternion), Transform_INTERNAL_set_localRotation, \
      void(Transform*, Quaternion*), "VexilEngine.Transform::INTERNAL_set_localRotation(VexilEngine.Quaternion&)") \
    B(Transform, Method, get_localScale, (), Transform_INTERNAL_get_localScale, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_get_localScale(VexilEngine.Vector3&)") \
    B(Transform, Method, set_localScale, (Vector3), Transform_INTERNAL_set_localScale, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_set_localScale(VexilEngine.Vector3&)") \
    B(Transform, Method, get_lossyScale, (), Transform_INTERNAL_get_lossyScale, void(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_get_lossyScale(VexilEngine.Vector3&)") \
    B(Transform, Method, get_worldToLocalMatrix, (), Transform_INTERNAL_get_worldToLocalMatrix, \
      void(Transform*, Matrix4x4*), "VexilEngine.Transform::INTERNAL_get_worldToLocalMatrix(VexilEngine.Matrix4x4&)") \
    B(Transform, Method, get_localToWorldMatrix, (), Transform_INTERNAL_get_localToWorldMatrix, \
      void(Transform*, Matrix4x4*), "VexilEngine.Transform::INTERNAL_get_localToWorldMatrix(VexilEngine.Matrix4x4&)") \
    B(Transform, Method, get_parentInternal, (), Transform_get_parentInternal, Transform*(Transform*), \
      "VexilEngine.Transform::get_parentInternal()") \
    B(Transform, Method, set_parentInternal, (Transform*), Transform_set_parentInternal, \
      void(Transform*, Transform*), "VexilEngine.Transform::set_parentInternal(VexilEngine.Transform)") \
    B(Transform, Method, SetParent, (Transform*, bool), Transform_SetParent, void(Transform*, Transform*, int32_t), \
      "VexilEngine.Transform::SetParent(VexilEngine.Transform,System.Boolean)") \
    B(Transform, Method, LookAt, (Vector3, Vector3), Transform_INTERNAL_CALL_LookAt, \
      void(Transform*, Vector3*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_CALL_LookAt(VexilEngine.Transform,VexilEngine.Vector3&,VexilEngine.Vector3&)") \
    B(Transform, Method, TransformDirection, (Vector3), Transform_INTERNAL_CALL_TransformDirection, \
      Vector3(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_CALL_TransformDirection(VexilEngine.Transform,VexilEngine.Vector3&)") \
    B(Transform, Method, InverseTransformDirection, (Vector3), Transform_INTERNAL_CALL_InverseTransformDirection, \
      Vector3(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_CALL_InverseTransformDirection(VexilEngine.Transform,VexilEngine.Vector3&)") \
    B(Transform, Method, TransformPoint, (Vector3), Transform_INTERNAL_CALL_TransformPoint, \
      Vector3(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_CALL_TransformPoint(VexilEngine.Transform,VexilEngine.Vector3&)") \
    B(Transform, Method, InverseTransformPoint, (Vector3), Transform_INTERNAL_CALL_InverseTransformPoint, \
      Vector3(Transform*, Vector3*), \
      "VexilEngine.Transform::INTERNAL_CALL_InverseTransformPoint(VexilEngine.Transform,VexilEngine.Vector3&)") \
    B(Transform, Method, get_childCount, (), Transform_get_childCount, int32_t(Transform*), \
      "VexilEngine.Transform::get_childCount()") \
    B(Transform, Method, GetChild, (int32_t), Transform_GetChild, Transform*(Transform*, int32_t), \
      "VexilEngine.Transform::GetChild(System.Int32)") \
    B(Transform, Method, SetAsFirstSibling, (), Transform_SetAsFirstSibling, void(Transform*), \
      "VexilEngine.Transform::SetAsFirstSibling()") \
    B(Transform, Method, get_hasChanged, (), Transform_get_hasChanged, int32_t(Transform*), \
      "VexilEngine.Transform::get_hasChanged()") \
    B(Transform, Method, set_hasChanged, (bool), Transform_set_hasChanged, void(Transform*, int32_t), \
      "VexilEngine.Transform::set_hasChanged(System.Boolean)")

// Stopping has three forms, by name, by enumerator and by Coroutine, and their script methods have
// different names: StopCoroutine, StopCoroutineViaEnumerator_Auto and StopCoroutine_Auto. The
// lookup text before "(" therefore differs for each, where overloads would clash. An enumerator
// crosses as a plain Transil::Object*, so the compiler accepts another script object there. Both
// start entries return a Coroutine*, which is what StopCoroutine_Auto takes. SetFramePassUsed is
// the bound exception among hand-written members: its enum and its flag both become int32_t.
#define VEXIL_CALLS_TransilBehaviour(B, X) \
    X(TransilBehaviour_StartCoroutine_Auto, Coroutine*(TransilBehaviour*, Transil::Object*), \
      "VexilEngine.TransilBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)", "StartCoroutine_Auto") \
    X(TransilBehaviour_StartCoroutine, Coroutine*(TransilBehaviour*, Transil::String*, Transil::Object*), \
      "VexilEngine.TransilBehaviour::StartCoroutine(System.String,System.Object)", "StartCoroutine") \
    X(TransilBehaviour_StopCoroutine, void(TransilBehaviour*, Transil::String*), \
      "VexilEngine.TransilBehaviour::StopCoroutine(System.String)", "StopCoroutine") \
    X(TransilBehaviour_StopCoroutineViaEnumerator_Auto, void(TransilBehaviour*, Transil::Object*), \
      "VexilEngine.TransilBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)", \
      "StopCoroutineViaEnumerator_Auto") \
    X(TransilBehaviour_StopCoroutine_Auto, void(TransilBehaviour*, Coroutine*), \
      "VexilEngine.TransilBehaviour::StopCoroutine_Auto(VexilEngine.Coroutine)", "StopCoroutine_Auto") \
    X(TransilBehaviour_StopAllCoroutines, void(TransilBehaviour*), \
      "VexilEngine.TransilBehaviour::StopAllCoroutines()", "StopAllCoroutines") \
    B(TransilBehaviour, Method, SetFramePassUsed, (FramePass, bool), TransilBehaviour_SetFramePassUsed, \
      void(TransilBehaviour*, int32_t, int32_t), \
      "VexilEngine.TransilBehaviour::SetFramePassUsed(VexilEngine.FramePass,System.Boolean)")

// The same operation exists for Quaternion under its own Id and key. Both vectors are copied
// before the call, so the arguments keep their values and the interpolated vector is the return
// value.
#define VEXIL_CALLS_Vector3(B, X) \
    B(Vector3, Static, Slerp, (Vector3, Vector3, float), Vector3_INTERNAL_CALL_Slerp, \
      Vector3(Vector3*, Vector3*, float), \
      "VexilEngine.Vector3::INTERNAL_CALL_Slerp(VexilEngine.Vector3&,VexilEngine.Vector3&,System.Single)")

// InitWWW and DestroyWWW are private, so the class itself is in charge of creating and destroying
// the native side. GetAudioClipInternal turns three flags and an enum into four int32_t values:
// (true, false, false, type) crosses as (this, 1, 0, 0, number), and the order is all that keeps
// them apart. get_isDone and get_error are separate questions, so a caller that reads the bytes
// should ask both first. get_progress is a float, and the response headers arrive as one string
// that the caller has to split.
#define VEXIL_CALLS_WWW(B, X) \
    B(WWW, PrivateMethod, InitWWW, (Transil::String*, Transil::Array<uint8_t>*, Transil::Array<Transil::String*>*), \
      WWW_InitWWW, void(WWW*, Transil::String*, Transil::ArrayBase*, Transil::ArrayBase*), \
      "VexilEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])") \
    B(WWW, PrivateMethod, DestroyWWW, (bool), WWW_DestroyWWW, void(WWW*, int32_t), \
      "VexilEngine.WWW::DestroyWWW(System.Boolean)") \
    B(WWW, Method, get_isDone, (), WWW_get_isDone, int32_t(WWW*), "VexilEngine.WWW::get_isDone()") \
    B(WWW, Method, get_bytes, (), WWW_get_bytes, Transil::ArrayBase*(WWW*), "VexilEngine.WWW::get_bytes()") \
    B(WWW, Method, get_error, (), WWW_get_error, Transil::String*(WWW*), "VexilEngine.WWW::get_error()") \
    B(WWW, Method, get_progress, (), WWW_get_progress, float(WWW*), "VexilEngine.WWW::get_progress()") \
    B(WWW, Method, get_responseHeadersString, (), WWW_get_responseHeadersString, Transil::String*(WWW*), \
      "VexilEngine.WWW::get_responseHeadersString()") \
    B(WWW, PrivateMethod, GetAudioClipInternal, (bool, bool, bool, AudioType), WWW_GetAudioClipInternal, \
      AudioClip*(WWW*, int32_t, int32_t, int32_t, int32_t), \
      "VexilEngine.WWW::GetAudioClipInternal(System.Boolean,System.Boolean,System.Boolean,VexilEngine.AudioType)")

// Every entry.
#define VEXIL_ENGINE_INTERNAL_CALLS(B, X) \
    VEXIL_PHYSICS_INTERNAL_CALLS(B, X) \
    VEXIL_CALLS_Animation(B, X) \
    VEXIL_CALLS_Animator(B, X) \
    VEXIL_CALLS_AnimationClip(B, X) \
    VEXIL_PHYSICS2D_INTERNAL_CALLS(B, X) \
    VEXIL_CALLS_AnimationCurve(B, X) \
    VEXIL_CALLS_AnimationState(B, X) \
    VEXIL_CALLS_Application(B, X) \
    VEXIL_CALLS_AssetBundle(B, X) \
    VEXIL_CALLS_AssetBundleCreateRequest(B, X) \
    VEXIL_CALLS_AsyncOperation(B, X) \
    VEXIL_CALLS_AudioClip(B, X) \
    VEXIL_CALLS_AudioListener(B, X) \
    VEXIL_CALLS_AudioMixer(B, X) \
    VEXIL_CALLS_AudioSource(B, X) \
    VEXIL_CALLS_Behaviour(B, X) \
    VEXIL_CALLS_Bounds(B, X) \
    VEXIL_CALLS_Camera(B, X) \
    VEXIL_CALLS_Canvas(B, X) \
    VEXIL_CALLS_CanvasGroup(B, X) \
    VEXIL_CALLS_CanvasRenderer(B, X) \
    VEXIL_CALLS_Component(B, X) \
    VEXIL_CALLS_ComputeBuffer(B, X) \
    VEXIL_CALLS_Coroutine(B, X) \
    VEXIL_CALLS_DataUtility(B, X) \
    VEXIL_CALLS_Debug(B, X) \
    VEXIL_CALLS_Display(B, X) \
    VEXIL_CALLS_Event(B, X) \
    VEXIL_CALLS_Font(B, X) \
    VEXIL_CALLS_GameCenterPlatform(B, X) \
    VEXIL_CALLS_GameObject(B, X) \
    VEXIL_CALLS_GcLeaderboard(B, X) \
    VEXIL_CALLS_Gizmos(B, X) \
    VEXIL_CALLS_GL(B, X) \
    VEXIL_CALLS_Gradient(B, X) \
    VEXIL_CALLS_Graphics(B, X) \
    VEXIL_CALLS_GUI(B, X) \
    VEXIL_CALLS_GUIClip(B, X) \
    VEXIL_CALLS_GUILayer(B, X) \
    VEXIL_CALLS_GUILayoutUtility(B, X) \
    VEXIL_CALLS_GUIStyle(B, X) \
    VEXIL_CALLS_GUIStyleState(B, X) \
    VEXIL_CALLS_GUITexture(B, X) \
    VEXIL_CALLS_GUIText(B, X) \
    VEXIL_CALLS_GUIUtility(B, X) \
    VEXIL_CALLS_Input(B, X) \
    VEXIL_CALLS_iOSDevice(B, X) \
    VEXIL_CALLS_LayerMask(B, X) \
    VEXIL_CALLS_Light(B, X) \
    VEXIL_CALLS_Material(B, X) \
    VEXIL_CALLS_MaterialPropertyBlock(B, X) \
    VEXIL_CALLS_Mathf(B, X) \
    VEXIL_CALLS_Matrix4x4(B, X) \
    VEXIL_CALLS_Mesh(B, X) \
    VEXIL_CALLS_MeshFilter(B, X) \
    VEXIL_CALLS_Object(B, X) \
    VEXIL_CALLS_ParticleAnimator(B, X) \
    VEXIL_CALLS_ParticleEmitter(B, X) \
    VEXIL_CALLS_ParticleSystem(B, X) \
    VEXIL_CALLS_ParticleSystemRenderer(B, X) \
    VEXIL_CALLS_PlayerPrefs(B, X) \
    VEXIL_CALLS_QualitySettings(B, X) \
    VEXIL_CALLS_Quaternion(B, X) \
    VEXIL_CALLS_Random(B, X) \
    VEXIL_CALLS_RectTransform(B, X) \
    VEXIL_CALLS_RectTransformUtility(B, X) \
    VEXIL_CALLS_Renderer(B, X) \
    VEXIL_CALLS_RenderTexture(B, X) \
    VEXIL_CALLS_Resources(B, X) \
    VEXIL_CALLS_Screen(B, X) \
    VEXIL_CALLS_ScriptableObject(B, X) \
    VEXIL_CALLS_Shader(B, X) \
    VEXIL_CALLS_SkinnedMeshRenderer(B, X) \
    VEXIL_CALLS_SphericalHarmonicsL2(B, X) \
    VEXIL_CALLS_Sprite(B, X) \
    VEXIL_CALLS_SystemInfo(B, X) \
    VEXIL_CALLS_Terrain(B, X) \
    VEXIL_CALLS_TextAsset(B, X) \
    VEXIL_CALLS_TextGenerator(B, X) \
    VEXIL_CALLS_Texture(B, X) \
    VEXIL_CALLS_Texture2D(B, X) \
    VEXIL_CALLS_Texture3D(B, X) \
    VEXIL_CALLS_Time(B, X) \
    VEXIL_CALLS_Transform(B, X) \
    VEXIL_CALLS_TransilBehaviour(B, X) \
    VEXIL_CALLS_Vector3(B, X) \
    VEXIL_CALLS_WWW(B, X)
// clang-format on

namespace VexilEngine::InternalCalls {

// One type per entry: its call-site signature and its key.
#define VEXIL_DECLARE_INTERNAL_CALL(Id, Signature, Key, ...) \
    struct Id {                                              \
        using SignatureType = Signature;                     \
        static constexpr char kKey[] = Key;                  \
    };
// Gives a B line the same record as an X line: it forwards the Id, the signature and the key, and
// drops the class, kind, member, parameters and trailing texts. Types that appear only in the
// dropped Parameters, such as CameraClearFlags, thus need no declaration for this expansion. A
// signature counts as one macro argument because its commas stand inside parentheses; a comma
// outside them would shift the later arguments. For Transform_get_childCount the struct gets the
// type int32_t(Transform*) and the key "VexilEngine.Transform::get_childCount()".
#define VEXIL_DECLARE_BOUND_INTERNAL_CALL(C, Kind, Member, Parameters, Id, Signature, Key, ...) \
    VEXIL_DECLARE_INTERNAL_CALL(Id, Signature, Key)
// Here the list becomes real types, so this is where mistakes in an entry surface: an Id used
// twice is a redefined struct, and a signature that names an undeclared type fails. The names are
// looked up inside InternalCalls, where an Id equal to a class name would hide that class from
// later signatures; joining class and member with an underscore avoids this. No semicolon is
// needed, since each struct brings its own. The helper macros are undefined straight afterwards,
// and the second pass over the list uses its own pair.
VEXIL_ENGINE_INTERNAL_CALLS(VEXIL_DECLARE_BOUND_INTERNAL_CALL, VEXIL_DECLARE_INTERNAL_CALL)
#undef VEXIL_DECLARE_BOUND_INTERNAL_CALL
#undef VEXIL_DECLARE_INTERNAL_CALL

// Every key of the list, in its order.
#define VEXIL_INTERNAL_CALL_KEY(Id, Signature, Key, ...) Key,
#define VEXIL_BOUND_INTERNAL_CALL_KEY(C, Kind, Member, Parameters, Id, Signature, Key, ...) Key,
inline constexpr const char* kAllKeys[] = {
    VEXIL_ENGINE_INTERNAL_CALLS(VEXIL_BOUND_INTERNAL_CALL_KEY, VEXIL_INTERNAL_CALL_KEY)};
#undef VEXIL_BOUND_INTERNAL_CALL_KEY
#undef VEXIL_INTERNAL_CALL_KEY

}  // namespace VexilEngine::InternalCalls

// The native function of the list's entry Id, resolved once into the call site's slot (a missing function is
// logged and raises MissingMethodException): VEXIL_INTERNAL_CALL(Transform_get_childCount)(this).
#define VEXIL_INTERNAL_CALL(Id) \
    TRANSIL_INTERNAL_CALL(::VexilEngine::InternalCalls::Id::SignatureType, ::VexilEngine::InternalCalls::Id::kKey)
