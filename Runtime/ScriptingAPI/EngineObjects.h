#pragma once
// The script wrappers of engine objects. Every one starts with the two fields the engine reads at fixed
// offsets (m_InstanceID at 16, m_CachedPtr at 24); user fields of script classes follow from 32. A wrapper
// whose native object is gone (destroyed, or never bound) counts as null for Ref<T>, and two wrappers compare
// by instance ID, so a destroyed wrapper equals null and every other destroyed wrapper (destruction zeroes
// the ID). The members reach the engine through the internal calls of InternalCallKeys.h only.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Exception.h"

#include <cstdint>

#include <cstddef>

namespace Transil {
struct String;
struct TypeObject;
struct IEnumerator;
template <class T>
struct List;
}  // namespace Transil

namespace VexilEngine {
// The axes a transform moves and turns along: the world's, or its own.
enum class Space : int32_t { World = 0, Self = 1 };
}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::Space);

namespace VexilEngine {

struct Vector2;
struct Vector3;
struct Rect;
struct Quaternion;
struct Matrix4x4;
struct GameObject;
struct Transform;
struct Coroutine;

// Values of SendMessageOptions; passed to the engine unchanged.
enum class SendMessageOptions : int32_t { RequireReceiver = 0, DontRequireReceiver = 1 };
// The per-frame passes that call script behaviours, in the order of the engine's method table.
enum class FramePass : int32_t { Update = 0, LateUpdate = 1, FixedUpdate = 2 };

// The typed GetComponent's stack value: the native fast path writes the component found (or null) into the
// reference slot just before the address of onePointerFurtherThanT, which is t.
template <class T>
struct CastHelper {
    T* t;
    intptr_t onePointerFurtherThanT;
};
static_assert(offsetof(CastHelper<Transil::Object>, onePointerFurtherThanT) ==
                  offsetof(CastHelper<Transil::Object>, t) + sizeof(void*),
              "the reference slot directly precedes the address passed");

// The typed GetComponent of a game object or a component: its fast path writes the found component into the
// helper's slot.
template <class T, class Owner>
T* GetComponentThroughFastPath(Owner* owner)
{
    CastHelper<T> helper{};
    owner->GetComponentFastPath(Transil::TypeObjectOf<T>(), reinterpret_cast<intptr_t>(&helper.onePointerFurtherThanT));
    return helper.t;
}

// The array as an array of T: null stays null, an array of another element type raises InvalidCastException.
template <class T>
Transil::Array<T*>* CastArray(Transil::ArrayBase* array)
{
    if (array == nullptr || array->ElementClass()->IsSubclassOf(Transil::ClassOf<T>()))
        return reinterpret_cast<Transil::Array<T*>*>(array);
    Transil::ThrowInvalidCast(array->m_Class, Transil::ClassOf<Transil::Array<T*>>());
}

// VexilEngine.VexilException: what the engine raises into scripts for its own refusals. The message
// constructors set the result code.
struct VexilException : Transil::Exception {
    TRANSIL_CLASS(VexilException);
    static constexpr int32_t Result = int32_t(0x80004003u);
    // "A Vexil Runtime error occurred!"
    void CtorDefault();
    void CtorMessage(Transil::String* message);
    void CtorMessageInner(Transil::String* message, Transil::Exception* inner);
};

// VexilEngine.MissingReferenceException: a reference to an object that no longer exists.
struct MissingReferenceException : Transil::Exception {
    TRANSIL_CLASS(MissingReferenceException);
    static constexpr int32_t Result = int32_t(0x80004003u);
    void CtorDefault();
    void CtorMessage(Transil::String* message);
};

// VexilEngine.Object.
struct Object : Transil::EngineObjectLayout {
    TRANSIL_CLASS(Object);

    // Both null: equal. Both set: equal instance IDs (liveness not consulted). One null: the other is not alive.
    static bool CompareBaseObjects(const Object* a, const Object* b) noexcept;
    // Ref<T> between wrappers compares this way, not by address.
    static bool AreEqualRefs(const Object* a, const Object* b) noexcept { return CompareBaseObjects(a, b); }
    // m_CachedPtr is set; a null reference raises NullReferenceException.
    static bool IsNativeObjectAlive(Object* object);

    int32_t GetInstanceID() { return m_InstanceID; }
    intptr_t GetCachedPtr() { return reinterpret_cast<intptr_t>(m_CachedPtr); }
    // System.Object's members: equality as CompareBaseObjects (an argument of another class counts as null),
    // the hash is the instance ID (kept through destruction), the text the engine's.
    bool EqualsImpl(Transil::Object* other);
    int32_t GetHashCodeImpl() { return StableHashCode(); }
    Transil::String* ToStringImpl();
    static bool op_Equality(Object* a, Object* b) { return CompareBaseObjects(a, b); }
    static bool op_Inequality(Object* a, Object* b) { return !CompareBaseObjects(a, b); }
    // The conversion to bool: false for null, else whether the native object lives (IsNativeObjectAlive, read in
    // line: script code asks it of its objects many times a frame).
    static bool op_Implicit(Object* exists) { return exists != nullptr && exists->m_CachedPtr != nullptr; }

    Transil::String* get_name();
    void set_name(Transil::String* value);
    void set_hideFlags(int32_t value);

    // ArgumentException with the message for a null reference; whether the engine object lives is not asked.
    static void CheckNullArgument(Transil::Object* arg, Transil::String* message);
    // A copy of the object (a game object with its hierarchy; a component with its game object's), named with
    // "(Clone)". A null reference raises ArgumentException; a destroyed wrapper fails in the engine.
    static Object* Instantiate(Object* original);
    static Object* Instantiate(Object* original, Vector3 position, Quaternion rotation);
    static Object* Internal_CloneSingle(Object* data);
    static Object* Internal_InstantiateSingle(Object* data, Vector3 position, Quaternion rotation);
    static void Destroy(Object* obj, float t);
    static void Destroy(Object* obj);
    static void DestroyImmediate(Object* obj, bool allowDestroyingAssets);
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* target);
    static Transil::ArrayBase* FindObjectsOfType(Transil::TypeObject* type);
    // Element 0 of FindObjectsOfType, null when it is empty.
    static Object* FindObjectOfType(Transil::TypeObject* type);

    // The typed forms: the clone, the first object and all live objects of T (strict casts).
    template <class T>
    static T* Instantiate(T* original)
    {
        return Transil::Cast<T>(Instantiate(static_cast<Object*>(original)));
    }
    template <class T>
    static T* FindObjectOfType()
    {
        return Transil::Cast<T>(FindObjectOfType(Transil::TypeObjectOf<T>()));
    }
    template <class T>
    static Transil::Array<T*>* FindObjectsOfType();
};

struct Component : Object {
    TRANSIL_CLASS(Component);
    Transform* get_transform();
    GameObject* get_gameObject();
    Component* GetComponent(Transil::TypeObject* type);
    // Writes the component found (or null) into the pointer-sized slot just before the address.
    void GetComponentFastPath(Transil::TypeObject* type, intptr_t oneFurtherThanResultValue);
    Component* GetComponentInChildren(Transil::TypeObject* type);
    void GetComponentsForListInternal(Transil::TypeObject* searchType, Transil::Object* resultList);
    void GetComponents(Transil::TypeObject* type, Transil::Object* results);
    Transil::String* get_tag();
    void set_tag(Transil::String* value);
    // The typed queries, over the untyped ones. GetComponent: the first component of T on this component's game
    // object, or null; allocates nothing.
    template <class T>
    T* GetComponent()
    {
        return GetComponentThroughFastPath<T>(this);
    }
    template <class T>
    T* GetComponentInChildren()
    {
        return Transil::Cast<T>(GetComponentInChildren(Transil::TypeObjectOf<T>()));
    }
    template <class T>
    Transil::Array<T*>* GetComponents();
    template <class T>
    void GetComponents(Transil::List<T*>* results)
    {
        GetComponentsForListInternal(Transil::TypeObjectOf<T>(), reinterpret_cast<Transil::Object*>(results));
    }
    template <class T>
    Transil::Array<T*>* GetComponentsInChildren(bool includeInactive = false);
    template <class T>
    void GetComponentsInChildren(bool includeInactive, Transil::List<T*>* results);
    template <class T>
    void GetComponentsInChildren(Transil::List<T*>* results)
    {
        GetComponentsInChildren<T>(false, results);
    }
};

struct GameObject : Object {
    TRANSIL_CLASS(GameObject);
    // Each constructor makes and binds the engine object (with a Transform; a null name gives "New Game
    // Object"); the third adds the components in array order, a null array raising after the game object exists.
    void Ctor();
    void Ctor(Transil::String* name);
    void Ctor(Transil::String* name, Transil::Array<Transil::TypeObject*>* components);
    static void Internal_CreateGameObject(GameObject* mono, Transil::String* name);

    Component* AddComponent(Transil::TypeObject* componentType);
    Component* Internal_AddComponentWithType(Transil::TypeObject* componentType);
    Component* GetComponent(Transil::TypeObject* type);
    void GetComponentFastPath(Transil::TypeObject* type, intptr_t oneFurtherThanResultValue);
    Transil::ArrayBase* GetComponentsInternal(Transil::TypeObject* type, bool useSearchTypeAsArrayReturnType,
                                              bool recursive, bool includeInactive, bool reverse,
                                              Transil::Object* resultList);
    // Depth first, pre-order: this object's own component when it is active in the hierarchy, then each
    // child's subtree in child order.
    Component* GetComponentInChildren(Transil::TypeObject* type);
    // The typed queries: flags useSearchTypeAsArrayReturnType, recursive, includeInactive, reverse.
    template <class T>
    T* GetComponent()
    {
        return GetComponentThroughFastPath<T>(this);
    }
    template <class T>
    Transil::Array<T*>* GetComponents()
    {
        return CastArray<T>(GetComponentsInternal(Transil::TypeObjectOf<T>(), true, false, true, false, nullptr));
    }
    template <class T>
    void GetComponents(Transil::List<T*>* results)
    {
        GetComponentsInternal(Transil::TypeObjectOf<T>(), false, false, true, false,
                              reinterpret_cast<Transil::Object*>(results));
    }
    template <class T>
    Transil::Array<T*>* GetComponentsInChildren(bool includeInactive = false)
    {
        return CastArray<T>(
            GetComponentsInternal(Transil::TypeObjectOf<T>(), true, true, includeInactive, false, nullptr));
    }
    template <class T>
    void GetComponentsInChildren(bool includeInactive, Transil::List<T*>* results)
    {
        GetComponentsInternal(Transil::TypeObjectOf<T>(), true, true, includeInactive, false,
                              reinterpret_cast<Transil::Object*>(results));
    }
    template <class T>
    void GetComponentsInParent(bool includeInactive, Transil::List<T*>* results)
    {
        GetComponentsInternal(Transil::TypeObjectOf<T>(), true, true, includeInactive, true,
                              reinterpret_cast<Transil::Object*>(results));
    }
    // Null (never a raise) when the engine refuses to add it.
    template <class T>
    T* AddComponent()
    {
        return Transil::As<T>(AddComponent(Transil::TypeObjectOf<T>()));
    }

    Transform* get_transform();
    GameObject* get_gameObject() { return this; }
    int32_t get_layer();
    void set_layer(int32_t value);
    bool get_active();
    void set_active(bool value);
    void SetActive(bool value);
    bool get_activeSelf();
    bool get_activeInHierarchy();
    void SetActiveRecursively(bool state);
    Transil::String* get_tag();
    void set_tag(Transil::String* value);
    static GameObject* FindGameObjectWithTag(Transil::String* tag);
    static GameObject* Find(Transil::String* name);
    void SendMessage(Transil::String* methodName, Transil::Object* value, SendMessageOptions options);
    void SendMessage(Transil::String* methodName);
    void BroadcastMessage(Transil::String* methodName, Transil::Object* parameter, SendMessageOptions options);
};

struct Transform : Component {
    TRANSIL_CLASS(Transform);
    Vector3 get_position();
    void set_position(Vector3 value);
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);
    Vector3 get_localEulerAngles();
    void set_localEulerAngles(Vector3 value);
    Quaternion get_rotation();
    void set_rotation(Quaternion value);
    Quaternion get_localRotation();
    void set_localRotation(Quaternion value);
    Vector3 get_localScale();
    void set_localScale(Vector3 value);
    Vector3 get_lossyScale();
    // World Euler angles in degrees, through rotation.
    Vector3 get_eulerAngles();
    void set_eulerAngles(Vector3 value);
    // The world directions of the local axes x, y and z.
    Vector3 get_right();
    Vector3 get_up();
    Vector3 get_forward();
    Matrix4x4 get_worldToLocalMatrix();
    Matrix4x4 get_localToWorldMatrix();
    Transform* get_parent();
    // Logs a warning first for a RectTransform: SetParent with worldPositionStays false keeps its layout.
    void set_parent(Transform* value);
    Transform* get_parentInternal();
    void set_parentInternal(Transform* value);
    void SetParent(Transform* parent);
    void SetParent(Transform* parent, bool worldPositionStays);
    Vector3 TransformDirection(Vector3 direction);
    Vector3 InverseTransformDirection(Vector3 direction);
    Vector3 TransformPoint(Vector3 position);
    Vector3 InverseTransformPoint(Vector3 position);
    // Self by default.
    void Translate(Vector3 translation);
    void Translate(Vector3 translation, Space relativeTo);
    void Translate(float x, float y, float z);
    void Translate(float x, float y, float z, Space relativeTo);
    // Self: after the local rotation; World: before the world rotation.
    void Rotate(Vector3 eulerAngles);
    void Rotate(Vector3 eulerAngles, Space relativeTo);
    void Rotate(float xAngle, float yAngle, float zAngle);
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo);
    void LookAt(Transform* target, Vector3 worldUp);
    void LookAt(Transform* target);
    void LookAt(Vector3 worldPosition, Vector3 worldUp);
    void LookAt(Vector3 worldPosition);
    int32_t get_childCount();
    Transform* GetChild(int32_t index);
    void SetAsFirstSibling();
    bool get_hasChanged();
    void set_hasChanged(bool value);
    Transil::IEnumerator* GetEnumerator();
};

// Space of the rectangle layout: the axis and the parent's edge a value is measured along.
enum class RectTransformEdge : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };
enum class RectTransformAxis : int32_t { Horizontal = 0, Vertical = 1 };
// The rectangle values a layout component drives (flags).
enum class DrivenTransformProperties : int32_t {
    None = 0,
    AnchoredPositionX = 2,
    AnchoredPositionY = 4,
    AnchorMinX = 256,
    AnchorMinY = 512,
    AnchorMaxX = 1024,
    AnchorMaxY = 2048,
    Anchors = 3840,
    SizeDeltaX = 4096,
    SizeDeltaY = 8192,
};

struct RectTransform;

// RectTransform.ReapplyDrivenProperties: a handler told that a driven rectangle must be laid out again.
struct ReapplyDrivenProperties : Transil::Delegate<void(RectTransform*)> {
    TRANSIL_CLASS(ReapplyDrivenProperties);
};

// The rectangle layout of UI elements: anchors, pivot, size delta and anchored position, in the parent's
// rectangle.
struct RectTransform : Transform {
    TRANSIL_CLASS(RectTransform);
    Rect get_rect();
    Vector2 get_anchorMin();
    void set_anchorMin(Vector2 value);
    Vector2 get_anchorMax();
    void set_anchorMax(Vector2 value);
    Vector2 get_anchoredPosition();
    void set_anchoredPosition(Vector2 value);
    Vector2 get_sizeDelta();
    void set_sizeDelta(Vector2 value);
    Vector2 get_pivot();
    void set_pivot(Vector2 value);
    // Bottom-left, top-left, top-right, bottom-right of `rect` (z 0), in local or world space, into elements 0
    // to 3; an array that is null or shorter is refused with a logged error.
    void GetLocalCorners(Transil::Array<Vector3>* fourCornersArray);
    void GetWorldCorners(Transil::Array<Vector3>* fourCornersArray);
    void SetInsetAndSizeFromParentEdge(RectTransformEdge edge, float inset, float size);
    void SetSizeWithCurrentAnchors(RectTransformAxis axis, float size);
    // The parent's rect size when the parent is a living RectTransform, else (0, 0).
    Vector2 GetParentSize();

    // The static event the engine raises through SendReapplyDrivenProperties; null until a handler is added.
    static ReapplyDrivenProperties* reapplyDrivenProperties;
    static void add_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    static void remove_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    static void SendReapplyDrivenProperties(RectTransform* driven);
};

// Which rectangle values a layout component drives: nothing is recorded on this platform.
struct DrivenRectTransformTracker {
    TRANSIL_CLASS(DrivenRectTransformTracker);
    void Add(Object* driver, RectTransform* rectTransform, DrivenTransformProperties drivenProperties) {}
    void Clear() {}
};

// Transform.Enumerator: the children by index, the count read again at every step.
struct TransformEnumerator : Transil::Object {
    TRANSIL_CLASS(TransformEnumerator);
    TRANSIL_DECLARE_FIELD(Transform*, outer, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, currentIndex, .Flags(Transil::kFieldPrivate));
    void Ctor(Transform* outerTransform)
    {
        outer = outerTransform;
        currentIndex = -1;
    }
    bool MoveNext();
    Transil::Object* get_Current();
    void Reset() { currentIndex = -1; }
};

struct Behaviour : Component {
    TRANSIL_CLASS(Behaviour);
    bool get_enabled();
    void set_enabled(bool value);
    bool get_isActiveAndEnabled();
};

// The base of script behaviours (engine class 114). A coroutine runs its first step inside StartCoroutine and
// belongs to this behaviour: it stops with the behaviour's deactivation or destruction. The start calls give
// null when the game object is inactive (logged); a null routine raises NullReferenceException "(null)".
struct TransilBehaviour : Behaviour {
    TRANSIL_CLASS(TransilBehaviour);
    Coroutine* StartCoroutine(Transil::IEnumerator* routine) { return StartCoroutine_Auto(routine); }
    Coroutine* StartCoroutine_Auto(Transil::IEnumerator* routine);
    // The behaviour's method of that name (with the value as its one argument, or none for null).
    Coroutine* StartCoroutine(Transil::String* methodName, Transil::Object* value);
    Coroutine* StartCoroutine(Transil::String* methodName) { return StartCoroutine(methodName, nullptr); }
    // Every coroutine started under the name.
    void StopCoroutine(Transil::String* methodName);
    void StopCoroutine(Transil::IEnumerator* routine) { StopCoroutineViaEnumerator_Auto(routine); }
    void StopCoroutineViaEnumerator_Auto(Transil::IEnumerator* routine);
    void StopCoroutine(Coroutine* routine) { StopCoroutine_Auto(routine); }
    void StopCoroutine_Auto(Coroutine* routine);
    void StopAllCoroutines();
    // Whether the pass calls this behaviour's method of that name. A behaviour is in the pass of each such
    // method its class has; a class whose instance has nothing to do in a pass for a while marks the method
    // unused (the pass leaves it out, even later in a pass under way), and used again when it has (it joins the
    // pass at the end of its execution order, as a behaviour enabled again does). Nothing for a pass the class
    // has no method for.
    void SetFramePassUsed(FramePass pass, bool used);
};

// The base of script assets; their engine objects are TransilBehaviours too.
struct ScriptableObject : Object {
    TRANSIL_CLASS(ScriptableObject);
    // Made with new: the engine object is made and bound (with a warning); made by CreateInstance: left alone.
    void Ctor() { Internal_CreateScriptableObject(this); }
    static void Internal_CreateScriptableObject(ScriptableObject* self);
    // By the class name of a loaded script; null (and an error) when there is none or it cannot be made.
    static ScriptableObject* CreateInstance(Transil::String* className);
    static ScriptableObject* CreateInstanceOfType(Transil::TypeObject* type) { return CreateInstanceFromType(type); }
    // Null for a null type.
    static ScriptableObject* CreateInstanceFromType(Transil::TypeObject* type);
    template <class T>
    static T* CreateInstance()
    {
        return Transil::Cast<T>(CreateInstanceFromType(Transil::TypeObjectOf<T>()));
    }
};

struct Animator;
// The state an animator layer is in (a value the engine fills): the hashes of its short name, of its name within
// the layer and of its full path, its normalised time, its length in seconds, its tag's hash and whether it loops.
struct AnimatorStateInfo {
    TRANSIL_CLASS(AnimatorStateInfo);
    TRANSIL_DECLARE_FIELD(int32_t, m_Name, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Path, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_FullPath, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_NormalizedTime, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Length, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Tag, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Loop, .Flags(Transil::kFieldPrivate));

    int32_t get_shortNameHash() { return m_Name; }
    int32_t get_nameHash() { return m_Path; }
    int32_t get_fullPathHash() { return m_FullPath; }
    float get_normalizedTime() { return m_NormalizedTime; }
    float get_length() { return m_Length; }
    int32_t get_tagHash() { return m_Tag; }
    bool get_loop() { return m_Loop != 0; }
    // The full path, the short name or the name within the layer.
    bool IsName(Transil::String* name);
    bool IsTag(Transil::String* tag);
};

// Script behaviours of animator states: their methods are looked up below this class. The callbacks are
// virtual, in this order after the object's own, and do nothing unless a script class overrides them.
struct StateMachineBehaviour : ScriptableObject {
    TRANSIL_CLASS(StateMachineBehaviour);
    void OnStateEnter(Animator* /*animator*/, AnimatorStateInfo /*stateInfo*/, int32_t /*layerIndex*/) {}
    void OnStateUpdate(Animator* /*animator*/, AnimatorStateInfo /*stateInfo*/, int32_t /*layerIndex*/) {}
    void OnStateExit(Animator* /*animator*/, AnimatorStateInfo /*stateInfo*/, int32_t /*layerIndex*/) {}
    void OnStateMove(Animator* /*animator*/, AnimatorStateInfo /*stateInfo*/, int32_t /*layerIndex*/) {}
    void OnStateIK(Animator* /*animator*/, AnimatorStateInfo /*stateInfo*/, int32_t /*layerIndex*/) {}
    void OnStateMachineEnter(Animator* /*animator*/, int32_t /*stateMachinePathHash*/) {}
    void OnStateMachineExit(Animator* /*animator*/, int32_t /*stateMachinePathHash*/) {}
};

// Its members are defined with the other texture classes (TextureAPI.h).
struct Texture : Object {
    TRANSIL_CLASS(Texture);
    // Virtual: only a render texture can be resized; the others raise "not implemented".
    int32_t get_width() { return Transil::CallVirtual<&Texture::get_widthImpl>(this); }
    void set_width(int32_t value) { Transil::CallVirtual<&Texture::set_widthImpl>(this, value); }
    int32_t get_height() { return Transil::CallVirtual<&Texture::get_heightImpl>(this); }
    void set_height(int32_t value) { Transil::CallVirtual<&Texture::set_heightImpl>(this, value); }
    int32_t get_widthImpl() { return Internal_GetWidth(this); }
    void set_widthImpl(int32_t value);
    int32_t get_heightImpl() { return Internal_GetHeight(this); }
    void set_heightImpl(int32_t value);
    static int32_t Internal_GetWidth(Texture* mono);
    static int32_t Internal_GetHeight(Texture* mono);
    int32_t get_filterMode();
    void set_filterMode(int32_t value);
    int32_t get_anisoLevel();
    void set_anisoLevel(int32_t value);
    int32_t get_wrapMode();
    void set_wrapMode(int32_t value);
    float get_mipMapBias();
    void set_mipMapBias(float value);
    Vector2 get_texelSize();
};

struct RenderBuffer;
// A texture the GPU renders into; its members are defined with the other texture classes (TextureAPI.h).
struct RenderTexture : Texture {
    TRANSIL_CLASS(RenderTexture);
    static constexpr int32_t kFormatDefault = 7;

    // The size, depth and format are stored here; the GPU surfaces are made on first use.
    void Ctor(int32_t width, int32_t height, int32_t depth, int32_t format);
    void Ctor(int32_t width, int32_t height, int32_t depth) { Ctor(width, height, depth, kFormatDefault); }
    static void Internal_CreateRenderTexture(RenderTexture* rt);
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format,
                                       int32_t readWrite, int32_t antiAliasing);
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format)
    {
        return GetTemporary(width, height, depthBuffer, format, 0, 1);
    }
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer)
    {
        return GetTemporary(width, height, depthBuffer, kFormatDefault, 0, 1);
    }
    static RenderTexture* GetTemporary(int32_t width, int32_t height)
    {
        return GetTemporary(width, height, 0, kFormatDefault, 0, 1);
    }
    static void ReleaseTemporary(RenderTexture* temp);
    // The overrides of Texture's size: a render texture takes a new size until its surfaces exist.
    int32_t get_widthOverride() { return Internal_GetWidth(this); }
    void set_widthOverride(int32_t value) { Internal_SetWidth(this, value); }
    int32_t get_heightOverride() { return Internal_GetHeight(this); }
    void set_heightOverride(int32_t value) { Internal_SetHeight(this, value); }
    static int32_t Internal_GetWidth(RenderTexture* mono);
    static void Internal_SetWidth(RenderTexture* mono, int32_t width);
    static int32_t Internal_GetHeight(RenderTexture* mono);
    static void Internal_SetHeight(RenderTexture* mono, int32_t height);
    static void Internal_SetSRGBReadWrite(RenderTexture* mono, bool sRGB);
    // At most 0: no depth buffer; up to 16: a 16-bit one; more: 24-bit.
    void set_depth(int32_t value);
    int32_t get_format();
    void set_format(int32_t value);
    void DiscardContents();
    void MarkRestoreExpected();
    RenderBuffer get_colorBuffer();
    RenderBuffer get_depthBuffer();
    // The target of the following drawing; null is the screen.
    static void set_active(RenderTexture* value);
};

struct RuntimeAnimatorController;

struct Animator : Behaviour {
    TRANSIL_CLASS(Animator);
    // The CRC-32 of the name's UTF-8 bytes; 0 for null or empty.
    static int32_t StringToHash(Transil::String* name);
    RuntimeAnimatorController* get_runtimeAnimatorController();
    void SetTriggerString(Transil::String* name);
    void ResetTriggerString(Transil::String* name);
    void SetFloatString(Transil::String* name, float value);
    void SetTrigger(Transil::String* name) { SetTriggerString(name); }
    void ResetTrigger(Transil::String* name) { ResetTriggerString(name); }
    void SetFloat(Transil::String* name, float value) { SetFloatString(name, value); }
};

struct RuntimeAnimatorController : Object {
    TRANSIL_CLASS(RuntimeAnimatorController);
};

// Font.FontTextureRebuildCallback.
struct FontTextureRebuildCallback : Transil::Delegate<void()> {
    TRANSIL_CLASS(FontTextureRebuildCallback);
};

struct Material;

struct Font : Object {
    TRANSIL_CLASS(Font);
    TRANSIL_DECLARE_FIELD(FontTextureRebuildCallback*, m_FontTextureRebuildCallback, .Flags(Transil::kFieldPrivate));
    static Transil::Event<Transil::Action<Font*>> textureRebuilt;

    static void add_textureRebuilt(Transil::Action<Font*>* value);
    static void remove_textureRebuilt(Transil::Action<Font*>* value);
    // Called by the engine after a font's texture was rebuilt: the static event with the font, then the font's
    // own callback (a null font raises after the event).
    static void InvokeTextureRebuilt_Internal(Font* font);
    // The font's default material; null when none.
    Material* get_material();
    bool HasCharacter(char16_t c);
    bool get_dynamic();
    int32_t get_fontSize();
};

struct Terrain : Behaviour {
    TRANSIL_CLASS(Terrain);
    // The terrains that meet this one's left (-x), right (+x), bottom (-z) and top (+z) edges (null for none): the
    // stitching of their patches and the normals of their shared rows read across to them. Kept until set again.
    void SetNeighbors(Terrain* left, Terrain* right, Terrain* bottom, Terrain* top);
};

template <class T>
Transil::Array<T*>* Component::GetComponents()
{
    return Transil::CheckNull(get_gameObject())->template GetComponents<T>();
}

template <class T>
Transil::Array<T*>* Component::GetComponentsInChildren(bool includeInactive)
{
    return Transil::CheckNull(get_gameObject())->template GetComponentsInChildren<T>(includeInactive);
}

template <class T>
void Component::GetComponentsInChildren(bool includeInactive, Transil::List<T*>* results)
{
    Transil::CheckNull(get_gameObject())->template GetComponentsInChildren<T>(includeInactive, results);
}

// Assets of the resources folder by path.
struct Resources : Transil::Object {
    TRANSIL_CLASS(Resources);
    // Any Object at the path.
    static VexilEngine::Object* Load(Transil::String* path);
    // The first asset at the path (compared in lower case) that is of the type, or the first component of the
    // type of a game object there; null for none. A null type raises NullReferenceException "(null)".
    static VexilEngine::Object* LoadOfType(Transil::String* path, Transil::TypeObject* systemTypeInstance);
    // An asset is freed at once; a null or destroyed wrapper does nothing, a scene object is refused.
    static void UnloadAsset(VexilEngine::Object* assetToUnload);
    // Each element cast to T in order; null for null. An element of another type raises InvalidCastException.
    template <class T>
    static Transil::Array<T*>* ConvertObjects(Transil::ArrayBase* rawObjects)
    {
        if (rawObjects == nullptr)
            return nullptr;
        auto* objects = reinterpret_cast<Transil::Array<Transil::Object*>*>(rawObjects);
        auto* converted = Transil::Array<T*>::New(objects->Length());
        for (int32_t i = 0; i < objects->Length(); ++i)
            converted->Set(i, Transil::Cast<T>(objects->Get(i)));
        return converted;
    }
};

// Text and binary data assets.
struct TextAsset : Object {
    TRANSIL_CLASS(TextAsset);
    // The text up to its first NUL byte.
    Transil::String* get_text();
    // A new array holding a copy of the data.
    Transil::Array<uint8_t>* get_bytes();
    Transil::String* ToStringImpl() { return get_text(); }
};

// Asset bundles. No bundle is ever loaded on this platform, so every bundle wrapper is unbound and its loads
// raise NullReferenceException; the argument checks come first.
struct AssetBundle : Object {
    TRANSIL_CLASS(AssetBundle);
    // A null name raises NullReferenceException "The input asset name cannot be null.", an empty one
    // ArgumentException "The input asset name cannot be empty.", a null type NullReferenceException "The input
    // type cannot be null.", in that order.
    Object* LoadAsset(Transil::String* name, Transil::TypeObject* type);
    Object* LoadAsset_Internal(Transil::String* name, Transil::TypeObject* type);
    Transil::ArrayBase* LoadAssetWithSubAssets_Internal(Transil::String* name, Transil::TypeObject* type);
};

template <class T>
Transil::Array<T*>* Object::FindObjectsOfType()
{
    return Resources::ConvertObjects<T>(FindObjectsOfType(Transil::TypeObjectOf<T>()));
}

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::SendMessageOptions);
TRANSIL_DECLARE_ENUM(VexilEngine::FramePass);
TRANSIL_DECLARE_ENUM(VexilEngine::RectTransformEdge);
TRANSIL_DECLARE_ENUM(VexilEngine::RectTransformAxis);
TRANSIL_DECLARE_ENUM(VexilEngine::DrivenTransformProperties);
