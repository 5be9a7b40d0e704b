#pragma once
// The script side of cameras, renderers, mesh filters, materials, shaders and per-renderer property blocks. Each
// member is one internal call (InternalCallKeys.h) or a small conversion in front of one: property names become
// IDs through Shader.PropertyToID here, vectors travel as colours, integers as floats. The camera also owns the
// three static callbacks the engine fires while it culls and renders (FireOnPreCull and the others).
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/Delegate.h"

#include <cstdint>

namespace VexilEngine {

struct ComputeBuffer;
struct Shader;
struct Material;
struct MaterialPropertyBlock;

// Passed to the engine unchanged. Color and SolidColor are one value.
enum class CameraClearFlags : int32_t { Skybox = 1, Color = 2, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class DepthTextureMode : int32_t { None = 0, Depth = 1, DepthNormals = 2 };
enum class TransparencySortMode : int32_t { Default = 0, Perspective = 1, Orthographic = 2 };

struct Camera;
// Camera.CameraCallback: a handler of the static camera callbacks; combined handlers run in the order added.
struct CameraCallback : Transil::Delegate<void(Camera*)> {
    TRANSIL_CLASS(CameraCallback);
};

struct Camera : Behaviour {
    TRANSIL_CLASS(Camera);
    // Shared by every camera for the whole run; null until a script assigns a combined delegate.
    static CameraCallback* onPreCull;
    static CameraCallback* onPreRender;
    static CameraCallback* onPostRender;

    // Invoke the matching field with the camera the engine passes; nothing when it is null. A throwing handler
    // stops those combined after it; the engine's invocation logs the exception.
    static void FireOnPreCull(Camera* camera);
    static void FireOnPreRender(Camera* camera);
    static void FireOnPostRender(Camera* camera);

    float get_fieldOfView();
    void set_fieldOfView(float value);
    float get_nearClipPlane();
    float get_farClipPlane();
    bool get_hdr();
    float get_orthographicSize();
    void set_orthographicSize(float value);
    bool get_orthographic();
    void set_orthographic(bool value);
    void set_transparencySortMode(TransparencySortMode value);
    float get_depth();
    float get_aspect();
    int32_t get_cullingMask();
    void set_cullingMask(int32_t value);
    int32_t get_eventMask();
    Rect get_rect();
    void set_rect(Rect value);
    Rect get_pixelRect();
    RenderTexture* get_targetTexture();
    void set_targetTexture(RenderTexture* value);
    int32_t get_pixelWidth();
    int32_t get_pixelHeight();
    Matrix4x4 get_worldToCameraMatrix();
    Matrix4x4 get_projectionMatrix();
    void set_projectionMatrix(Matrix4x4 value);
    void ResetProjectionMatrix();
    CameraClearFlags get_clearFlags();
    void set_clearFlags(CameraClearFlags value);
    Vector3 WorldToViewportPoint(Vector3 position);
    Vector3 ScreenToWorldPoint(Vector3 position);
    Vector3 ScreenToViewportPoint(Vector3 position);
    Ray ScreenPointToRay(Vector3 position);
    // The first enabled camera on a game object tagged "MainCamera"; null when none.
    static Camera* get_main();
    static int32_t get_allCamerasCount();
    // Screen cameras, then off-screen ones; the tail set to null. A null array raises NullReferenceException,
    // one shorter than allCamerasCount ArgumentException, with nothing written.
    static int32_t GetAllCameras(Transil::Array<Camera*>* cameras);
    void Render();
    void RenderWithShader(Shader* shader, Transil::String* replacementTag);
    void CopyFrom(Camera* other);
    DepthTextureMode get_depthTextureMode();
    void set_depthTextureMode(DepthTextureMode value);
    // The game object of the nearest collider (2D collider) the ray hits within the distance, on the camera's
    // culling and event layers but the one that ignores ray casts; null without a hit or without physics. The
    // caller's mask is the one it would cast with; the engine reads the camera's own.
    GameObject* RaycastTry(Ray ray, float distance, int32_t layerMask);
    GameObject* RaycastTry2D(Ray ray, float distance, int32_t layerMask);
};

struct Renderer : Component {
    TRANSIL_CLASS(Renderer);
    bool get_enabled();
    void set_enabled(bool value);
    void set_castShadows(bool value);
    void set_receiveShadows(bool value);
    // Slot 0's private copy, made first when the slot holds a shared material.
    Material* get_material();
    // Both keep the slot count (at least one) and store the material in slot 0.
    void set_material(Material* value);
    Material* get_sharedMaterial();
    void set_sharedMaterial(Material* value);
    Transil::Array<Material*>* get_materials();
    // The slot list takes the array's length; a null array raises NullReferenceException "material array is
    // null".
    void set_materials(Transil::Array<Material*>* value);
    Transil::Array<Material*>* get_sharedMaterials();
    void set_sharedMaterials(Transil::Array<Material*>* value);
    Bounds get_bounds();
    bool get_isVisible();
    // The block's entries are copied; null (or a block without its native part) clears the renderer's block.
    void SetPropertyBlock(MaterialPropertyBlock* properties);
    void set_sortingLayerName(Transil::String* value);
    int32_t get_sortingLayerID();
    void set_sortingLayerID(int32_t value);
    // Stored in 16 bits: 40000 reads back as -25536.
    int32_t get_sortingOrder();
    void set_sortingOrder(int32_t value);
};

struct MeshRenderer : Renderer {
    TRANSIL_CLASS(MeshRenderer);
};

// Bones that may move a vertex; Auto takes the quality setting's.
enum class SkinQuality : int32_t { Auto = 0, Bone1 = 1, Bone2 = 2, Bone4 = 4 };

struct SkinnedMeshRenderer : Renderer {
    TRANSIL_CLASS(SkinnedMeshRenderer);
    // Null for a bone that no longer exists; a null array sets no bones.
    Transil::Array<Transform*>* get_bones();
    void set_bones(Transil::Array<Transform*>* value);
    SkinQuality get_quality();
    void set_quality(SkinQuality value);
    Mesh* get_sharedMesh();
    void set_sharedMesh(Mesh* value);
    Bounds get_localBounds();
    void set_localBounds(Bounds value);
    float GetBlendShapeWeight(int32_t index);
    void SetBlendShapeWeight(int32_t index, float value);
};

struct MeshFilter : Component {
    TRANSIL_CLASS(MeshFilter);
    // The filter's own mesh: a shared one is first replaced by a copy.
    Mesh* get_mesh();
    void set_mesh(Mesh* value);
    Mesh* get_sharedMesh();
    void set_sharedMesh(Mesh* value);
};

struct Shader : Object {
    TRANSIL_CLASS(Shader);
    // The shader registered under the name (an old built-in name finds its current one); null when none.
    static Shader* Find(Transil::String* name);
    bool get_isSupported();
    // The same ID for equal names for the whole run; -1 for null.
    static int32_t PropertyToID(Transil::String* name);
};

// A light: its colour as set (the light's final colour follows it).
struct Light : Behaviour {
    TRANSIL_CLASS(Light);
    Color get_color();
    void set_color(Color value);
};

struct Material : Object {
    TRANSIL_CLASS(Material);
    // Each makes a new engine material and binds it to this wrapper: for the shader, or as a copy of the
    // source's name, shader and saved properties.
    void CtorShader(Shader* shader);
    void CtorMaterial(Material* source);
    static void Internal_CreateWithShader(Material* mono, Shader* shader);
    static void Internal_CreateWithMaterial(Material* mono, Material* source);

    Shader* get_shader();
    // "_Color" and "_MainTex".
    Color get_color();
    void set_color(Color value);
    Texture* get_mainTexture();
    void set_mainTexture(Texture* value);

    // A missing property reads as a zero colour.
    Color GetColor(Transil::String* propertyName);
    Color GetColor(int32_t nameID);
    void SetColor(Transil::String* propertyName, Color color);
    void SetColor(int32_t nameID, Color color);
    // Vectors take the colour path, gamma conversion of colour properties included.
    void SetVector(Transil::String* propertyName, Vector4 vector);
    Vector4 GetVector(int32_t nameID);
    Texture* GetTexture(Transil::String* propertyName);
    Texture* GetTexture(int32_t nameID);
    void SetTexture(Transil::String* propertyName, Texture* texture);
    void SetTexture(int32_t nameID, Texture* texture);
    // These four pass the name itself.
    Vector2 GetTextureOffset(Transil::String* propertyName);
    Vector2 GetTextureScale(Transil::String* propertyName);
    void SetTextureOffset(Transil::String* propertyName, Vector2 offset);
    void SetTextureScale(Transil::String* propertyName, Vector2 scale);
    void SetBuffer(Transil::String* propertyName, ComputeBuffer* buffer);
    static void Internal_GetTextureOffset(Material* mat, Transil::String* name, Vector2* output);
    static void Internal_GetTextureScale(Material* mat, Transil::String* name, Vector2* output);
    void SetMatrix(Transil::String* propertyName, Matrix4x4 matrix);
    void SetMatrix(int32_t nameID, Matrix4x4 matrix);
    void SetFloat(Transil::String* propertyName, float value);
    void SetFloat(int32_t nameID, float value);
    float GetFloat(int32_t nameID);
    void SetInt(Transil::String* propertyName, int32_t value);
    bool HasProperty(Transil::String* propertyName);
    bool HasProperty(int32_t nameID);
    int32_t get_passCount();
    // Sets the pass up for immediate drawing; a pass out of range is logged and answers false.
    bool SetPass(int32_t pass);
    int32_t get_renderQueue();
    void set_renderQueue(int32_t value);
    void EnableKeyword(Transil::String* keyword);
    void DisableKeyword(Transil::String* keyword);
    Transil::Array<Transil::String*>* get_shaderKeywords();
};

// A plain script object owning one native block from construction until the collector finalizes it (on the
// main thread, where the runtime runs finalizers); there is no explicit release.
struct MaterialPropertyBlock : Transil::Object {
    TRANSIL_CLASS(MaterialPropertyBlock);
    TRANSIL_DECLARE_FIELD(intptr_t, m_Ptr, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    void Ctor() { InitBlock(); }
    void Finalize();
    void InitBlock();
    void DestroyBlock();
    // Appended: the same ID added twice is held twice. A block without its native part raises
    // NullReferenceException "GetRef".
    void AddFloat(int32_t nameID, float value);
    void AddVector(int32_t nameID, Vector4 value);
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::CameraClearFlags);
TRANSIL_DECLARE_ENUM(VexilEngine::DepthTextureMode);
TRANSIL_DECLARE_ENUM(VexilEngine::TransparencySortMode);
TRANSIL_DECLARE_ENUM(VexilEngine::SkinQuality);
