#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Log.h"
#include "Platform/Transil/String.h"

namespace VexilEngine {

using Transil::String;
using Transil::TypeObject;

TRANSIL_DEFINE_CLASS(VexilException, "VexilEngine", "VexilException", "VexilEngine", Transil::Exception)
{
    TRANSIL_CONSTRUCTOR(CtorDefault);
    TRANSIL_CONSTRUCTOR(CtorMessage);
    TRANSIL_CONSTRUCTOR(CtorMessageInner);
}

void VexilException::CtorDefault() { CtorMessage(String::New("A Vexil Runtime error occurred!")); }
void VexilException::CtorMessage(String* message)
{
    Transil::Exception::CtorMessage(message);
    m_HResult = Result;
}
void VexilException::CtorMessageInner(String* message, Transil::Exception* inner)
{
    Transil::Exception::CtorMessageInner(message, inner);
    m_HResult = Result;
}

TRANSIL_DEFINE_CLASS(MissingReferenceException, "VexilEngine", "MissingReferenceException", "VexilEngine",
                     Transil::Exception)
{
    TRANSIL_CONSTRUCTOR(CtorDefault);
    TRANSIL_CONSTRUCTOR(CtorMessage);
}

void MissingReferenceException::CtorDefault() { CtorMessage(String::New("A Vexil Runtime error occurred!")); }
void MissingReferenceException::CtorMessage(String* message)
{
    Transil::Exception::CtorMessage(message);
    m_HResult = Result;
}

// Both header fields belong to the engine: never serialized as script fields.
TRANSIL_DEFINE_CLASS(Object, "VexilEngine", "Object", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_InstanceID).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_FIELD(m_CachedPtr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_METHOD(CompareBaseObjects);
    TRANSIL_METHOD(IsNativeObjectAlive);
    TRANSIL_METHOD(GetInstanceID);
    TRANSIL_METHOD(GetCachedPtr);
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD(op_Implicit);
    TRANSIL_METHOD(get_name);
    TRANSIL_METHOD(set_name);
    TRANSIL_METHOD(set_hideFlags);
    TRANSIL_OVERLOAD(Instantiate, Object * (*)(Object*));
    TRANSIL_OVERLOAD(Instantiate, Object * (*)(Object*, Vector3, Quaternion));
    TRANSIL_METHOD(Internal_CloneSingle);
    TRANSIL_METHOD(Internal_InstantiateSingle);
    TRANSIL_OVERLOAD(Destroy, void (*)(Object*, float));
    TRANSIL_OVERLOAD(Destroy, void (*)(Object*));
    TRANSIL_OVERLOAD(DestroyImmediate, void (*)(Object*, bool));
    TRANSIL_OVERLOAD(DestroyImmediate, void (*)(Object*));
    TRANSIL_METHOD(DontDestroyOnLoad);
    TRANSIL_OVERLOAD(FindObjectsOfType, Transil::ArrayBase * (*)(TypeObject*));
    TRANSIL_OVERLOAD(FindObjectOfType, Object * (*)(TypeObject*));
}

bool Object::CompareBaseObjects(const Object* a, const Object* b) noexcept
{
    if (a == nullptr && b == nullptr)
        return true;
    if (a != nullptr && b != nullptr)
        return a->m_InstanceID == b->m_InstanceID;
    const Object* other = a != nullptr ? a : b;
    return other->m_CachedPtr == nullptr;
}

bool Object::IsNativeObjectAlive(Object* object) { return Transil::CheckNull(object)->m_CachedPtr != nullptr; }

bool Object::EqualsImpl(Transil::Object* other)
{
    Object* wrapper = Transil::As<Object>(other);
    return CompareBaseObjects(this, wrapper);
}

String* Object::ToStringImpl() { return VEXIL_INTERNAL_CALL(Object_ToString)(this); }
String* Object::get_name() { return VEXIL_INTERNAL_CALL(Object_get_name)(this); }
void Object::set_name(String* value) { VEXIL_INTERNAL_CALL(Object_set_name)(this, value); }
void Object::set_hideFlags(int32_t value) { VEXIL_INTERNAL_CALL(Object_set_hideFlags)(this, value); }

namespace {
// Only the reference is checked: a destroyed wrapper passes and the engine refuses it.
void CheckInstantiateArgument(Object* original)
{
    if (original == nullptr)
        Transil::Raise<Transil::ArgumentException>("The thing you want to instantiate is null.");
}
}  // namespace

Object* Object::Instantiate(Object* original)
{
    CheckInstantiateArgument(original);
    return Internal_CloneSingle(original);
}

Object* Object::Instantiate(Object* original, Vector3 position, Quaternion rotation)
{
    CheckInstantiateArgument(original);
    return Internal_InstantiateSingle(original, position, rotation);
}

Object* Object::Internal_CloneSingle(Object* data) { return VEXIL_INTERNAL_CALL(Object_Internal_CloneSingle)(data); }

Object* Object::Internal_InstantiateSingle(Object* data, Vector3 position, Quaternion rotation)
{
    return VEXIL_INTERNAL_CALL(Object_INTERNAL_CALL_Internal_InstantiateSingle)(data, &position, &rotation);
}

void Object::Destroy(Object* obj, float t) { VEXIL_INTERNAL_CALL(Object_Destroy)(obj, t); }
void Object::Destroy(Object* obj) { Destroy(obj, 0.0f); }
void Object::DestroyImmediate(Object* obj, bool allowDestroyingAssets)
{
    VEXIL_INTERNAL_CALL(Object_DestroyImmediate)(obj, allowDestroyingAssets ? 1 : 0);
}
void Object::DestroyImmediate(Object* obj) { DestroyImmediate(obj, false); }
void Object::DontDestroyOnLoad(Object* target) { VEXIL_INTERNAL_CALL(Object_DontDestroyOnLoad)(target); }

Transil::ArrayBase* Object::FindObjectsOfType(TypeObject* type)
{
    return VEXIL_INTERNAL_CALL(Object_FindObjectsOfType)(type);
}

Object* Object::FindObjectOfType(TypeObject* type)
{
    auto* objects = static_cast<Transil::Array<Object*>*>(Transil::CheckNull(FindObjectsOfType(type)));
    return objects->Length() > 0 ? objects->Get(0) : nullptr;
}

// ---- Component ----

TRANSIL_DEFINE_CLASS(Component, "VexilEngine", "Component", "VexilEngine", Object)
{
    TRANSIL_METHOD(get_transform);
    TRANSIL_METHOD(get_gameObject);
    TRANSIL_OVERLOAD(GetComponent, Component * (Component::*)(TypeObject*));
    TRANSIL_METHOD(GetComponentFastPath);
    TRANSIL_OVERLOAD(GetComponentInChildren, Component * (Component::*)(TypeObject*));
    TRANSIL_METHOD(GetComponentsForListInternal);
    TRANSIL_OVERLOAD(GetComponents, void(Component::*)(TypeObject*, Transil::Object*));
    TRANSIL_METHOD(get_tag);
    TRANSIL_METHOD(set_tag);
}

Transform* Component::get_transform() { return VEXIL_INTERNAL_CALL(Component_get_transform)(this); }
GameObject* Component::get_gameObject() { return VEXIL_INTERNAL_CALL(Component_get_gameObject)(this); }

Component* Component::GetComponent(TypeObject* type)
{
    return Transil::CheckNull(get_gameObject())->GetComponent(type);
}

void Component::GetComponentFastPath(TypeObject* type, intptr_t oneFurtherThanResultValue)
{
    VEXIL_INTERNAL_CALL(Component_GetComponentFastPath)(this, type, oneFurtherThanResultValue);
}

Component* Component::GetComponentInChildren(TypeObject* type)
{
    return Transil::CheckNull(get_gameObject())->GetComponentInChildren(type);
}

void Component::GetComponentsForListInternal(TypeObject* searchType, Transil::Object* resultList)
{
    VEXIL_INTERNAL_CALL(Component_GetComponentsForListInternal)(this, searchType, resultList);
}

void Component::GetComponents(TypeObject* type, Transil::Object* results)
{
    GetComponentsForListInternal(type, results);
}

String* Component::get_tag() { return Transil::CheckNull(get_gameObject())->get_tag(); }
void Component::set_tag(String* value) { Transil::CheckNull(get_gameObject())->set_tag(value); }

// ---- GameObject ----

TRANSIL_DEFINE_CLASS(GameObject, "VexilEngine", "GameObject", "VexilEngine", Object)
{
    b.Constructor<static_cast<void (GameObject::*)()>(&GameObject::Ctor)>();
    b.Constructor<static_cast<void (GameObject::*)(String*)>(&GameObject::Ctor)>();
    b.Constructor<static_cast<void (GameObject::*)(String*, Transil::Array<TypeObject*>*)>(&GameObject::Ctor)>();
    TRANSIL_METHOD(Internal_CreateGameObject);
    TRANSIL_OVERLOAD(AddComponent, Component * (GameObject::*)(TypeObject*));
    TRANSIL_METHOD(Internal_AddComponentWithType);
    TRANSIL_OVERLOAD(GetComponent, Component * (GameObject::*)(TypeObject*));
    TRANSIL_METHOD(GetComponentFastPath);
    TRANSIL_METHOD(GetComponentsInternal);
    TRANSIL_METHOD(GetComponentInChildren);
    TRANSIL_METHOD(get_transform);
    TRANSIL_METHOD(get_gameObject);
    TRANSIL_METHOD(get_layer);
    TRANSIL_METHOD(set_layer);
    TRANSIL_METHOD(get_active);
    TRANSIL_METHOD(set_active);
    TRANSIL_METHOD(SetActive);
    TRANSIL_METHOD(get_activeSelf);
    TRANSIL_METHOD(get_activeInHierarchy);
    TRANSIL_METHOD(SetActiveRecursively);
    TRANSIL_METHOD(get_tag);
    TRANSIL_METHOD(set_tag);
    TRANSIL_METHOD(FindGameObjectWithTag);
    TRANSIL_METHOD(Find);
    TRANSIL_OVERLOAD(SendMessage, void(GameObject::*)(String*, Transil::Object*, SendMessageOptions));
    TRANSIL_OVERLOAD(SendMessage, void(GameObject::*)(String*));
    TRANSIL_METHOD(BroadcastMessage);
}

void GameObject::Ctor() { Internal_CreateGameObject(this, nullptr); }
void GameObject::Ctor(String* name) { Internal_CreateGameObject(this, name); }

void GameObject::Ctor(String* name, Transil::Array<TypeObject*>* components)
{
    Internal_CreateGameObject(this, name);
    Transil::CheckNull(components);
    for (int32_t i = 0; i < components->Length(); ++i)
        Internal_AddComponentWithType(components->Get(i));
}

void GameObject::Internal_CreateGameObject(GameObject* mono, String* name)
{
    VEXIL_INTERNAL_CALL(GameObject_Internal_CreateGameObject)(mono, name);
}

Component* GameObject::AddComponent(TypeObject* componentType) { return Internal_AddComponentWithType(componentType); }
Component* GameObject::Internal_AddComponentWithType(TypeObject* componentType)
{
    return VEXIL_INTERNAL_CALL(GameObject_Internal_AddComponentWithType)(this, componentType);
}
Component* GameObject::GetComponent(TypeObject* type)
{
    return VEXIL_INTERNAL_CALL(GameObject_GetComponent)(this, type);
}
void GameObject::GetComponentFastPath(TypeObject* type, intptr_t oneFurtherThanResultValue)
{
    VEXIL_INTERNAL_CALL(GameObject_GetComponentFastPath)(this, type, oneFurtherThanResultValue);
}

Transil::ArrayBase* GameObject::GetComponentsInternal(TypeObject* type, bool useSearchTypeAsArrayReturnType,
                                                      bool recursive, bool includeInactive, bool reverse,
                                                      Transil::Object* resultList)
{
    return VEXIL_INTERNAL_CALL(GameObject_GetComponentsInternal)(this, type, useSearchTypeAsArrayReturnType, recursive,
                                                                 includeInactive, reverse, resultList);
}

Component* GameObject::GetComponentInChildren(TypeObject* type)
{
    if (get_activeInHierarchy()) {
        Transil::Ref<Component> own = GetComponent(type);
        if (own)
            return own;
    }
    Transil::Ref<Transform> transform = get_transform();
    if (!transform)
        return nullptr;
    Transil::IEnumerator* children = transform->GetEnumerator();
    // The enumerator is disposed however the walk ends, an exception included.
    struct DisposeScope {
        Transil::IEnumerator* enumerator;
        ~DisposeScope()
        {
            if (auto* disposable = Transil::As<Transil::IDisposable>(enumerator))
                disposable->Dispose();
        }
    } dispose{children};
    while (children->MoveNext()) {
        Transform* child = Transil::Cast<Transform>(children->get_Current());
        Transil::Ref<Component> found = Transil::CheckNull(child->get_gameObject())->GetComponentInChildren(type);
        if (found)
            return found;
    }
    return nullptr;
}

Transform* GameObject::get_transform() { return VEXIL_INTERNAL_CALL(GameObject_get_transform)(this); }
int32_t GameObject::get_layer() { return VEXIL_INTERNAL_CALL(GameObject_get_layer)(this); }
void GameObject::set_layer(int32_t value) { VEXIL_INTERNAL_CALL(GameObject_set_layer)(this, value); }
bool GameObject::get_active() { return VEXIL_INTERNAL_CALL(GameObject_get_active)(this) != 0; }
void GameObject::set_active(bool value) { VEXIL_INTERNAL_CALL(GameObject_set_active)(this, value ? 1 : 0); }
void GameObject::SetActive(bool value) { VEXIL_INTERNAL_CALL(GameObject_SetActive)(this, value ? 1 : 0); }
bool GameObject::get_activeSelf() { return VEXIL_INTERNAL_CALL(GameObject_get_activeSelf)(this) != 0; }
bool GameObject::get_activeInHierarchy() { return VEXIL_INTERNAL_CALL(GameObject_get_activeInHierarchy)(this) != 0; }
void GameObject::SetActiveRecursively(bool state)
{
    VEXIL_INTERNAL_CALL(GameObject_SetActiveRecursively)(this, state ? 1 : 0);
}
String* GameObject::get_tag() { return VEXIL_INTERNAL_CALL(GameObject_get_tag)(this); }
void GameObject::set_tag(String* value) { VEXIL_INTERNAL_CALL(GameObject_set_tag)(this, value); }
GameObject* GameObject::FindGameObjectWithTag(String* tag)
{
    return VEXIL_INTERNAL_CALL(GameObject_FindGameObjectWithTag)(tag);
}
GameObject* GameObject::Find(String* name) { return VEXIL_INTERNAL_CALL(GameObject_Find)(name); }

void GameObject::SendMessage(String* methodName, Transil::Object* value, SendMessageOptions options)
{
    VEXIL_INTERNAL_CALL(GameObject_SendMessage)(this, methodName, value, static_cast<int32_t>(options));
}
void GameObject::SendMessage(String* methodName)
{
    SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
}
void GameObject::BroadcastMessage(String* methodName, Transil::Object* parameter, SendMessageOptions options)
{
    VEXIL_INTERNAL_CALL(GameObject_BroadcastMessage)(this, methodName, parameter, static_cast<int32_t>(options));
}

// ---- Transform ----

TRANSIL_DEFINE_CLASS(Transform, "VexilEngine", "Transform", "VexilEngine", Component)
{
    b.Interface<Transil::IEnumerable>();
    TRANSIL_METHOD(get_position);
    TRANSIL_METHOD(set_position);
    TRANSIL_METHOD(get_localPosition);
    TRANSIL_METHOD(set_localPosition);
    TRANSIL_METHOD(get_localEulerAngles);
    TRANSIL_METHOD(set_localEulerAngles);
    TRANSIL_METHOD(get_rotation);
    TRANSIL_METHOD(set_rotation);
    TRANSIL_METHOD(get_localRotation);
    TRANSIL_METHOD(set_localRotation);
    TRANSIL_METHOD(get_localScale);
    TRANSIL_METHOD(set_localScale);
    TRANSIL_METHOD(get_lossyScale);
    TRANSIL_METHOD(get_eulerAngles);
    TRANSIL_METHOD(set_eulerAngles);
    TRANSIL_METHOD(get_right);
    TRANSIL_METHOD(get_up);
    TRANSIL_METHOD(get_forward);
    TRANSIL_METHOD(get_worldToLocalMatrix);
    TRANSIL_METHOD(get_localToWorldMatrix);
    TRANSIL_METHOD(get_parent);
    TRANSIL_METHOD(set_parent);
    TRANSIL_METHOD(get_parentInternal);
    TRANSIL_METHOD(set_parentInternal);
    TRANSIL_OVERLOAD(SetParent, void(Transform::*)(Transform*));
    TRANSIL_OVERLOAD(SetParent, void(Transform::*)(Transform*, bool));
    TRANSIL_METHOD(TransformDirection);
    TRANSIL_METHOD(InverseTransformDirection);
    TRANSIL_METHOD(TransformPoint);
    TRANSIL_METHOD(InverseTransformPoint);
    TRANSIL_OVERLOAD(Translate, void(Transform::*)(Vector3));
    TRANSIL_OVERLOAD(Translate, void(Transform::*)(Vector3, int32_t));
    TRANSIL_OVERLOAD(Translate, void(Transform::*)(float, float, float));
    TRANSIL_OVERLOAD(Translate, void(Transform::*)(float, float, float, int32_t));
    TRANSIL_OVERLOAD(Rotate, void(Transform::*)(Vector3));
    TRANSIL_OVERLOAD(Rotate, void(Transform::*)(Vector3, int32_t));
    TRANSIL_OVERLOAD(Rotate, void(Transform::*)(float, float, float));
    TRANSIL_OVERLOAD(Rotate, void(Transform::*)(float, float, float, int32_t));
    TRANSIL_OVERLOAD(LookAt, void(Transform::*)(Transform*, Vector3));
    TRANSIL_OVERLOAD(LookAt, void(Transform::*)(Transform*));
    TRANSIL_OVERLOAD(LookAt, void(Transform::*)(Vector3, Vector3));
    TRANSIL_OVERLOAD(LookAt, void(Transform::*)(Vector3));
    TRANSIL_METHOD(get_childCount);
    TRANSIL_METHOD(GetChild);
    TRANSIL_METHOD(SetAsFirstSibling);
    TRANSIL_METHOD(get_hasChanged);
    TRANSIL_METHOD(set_hasChanged);
    TRANSIL_METHOD(GetEnumerator);
}

#define VEXIL_TRANSFORM_VALUE_PROPERTY(Type, name)                        \
    Type Transform::get_##name()                                          \
    {                                                                     \
        Type value{};                                                     \
        VEXIL_INTERNAL_CALL(Transform_INTERNAL_get_##name)(this, &value); \
        return value;                                                     \
    }                                                                     \
    void Transform::set_##name(Type value) { VEXIL_INTERNAL_CALL(Transform_INTERNAL_set_##name)(this, &value); }

VEXIL_TRANSFORM_VALUE_PROPERTY(Vector3, position)
VEXIL_TRANSFORM_VALUE_PROPERTY(Vector3, localPosition)
VEXIL_TRANSFORM_VALUE_PROPERTY(Vector3, localEulerAngles)
VEXIL_TRANSFORM_VALUE_PROPERTY(Quaternion, rotation)
VEXIL_TRANSFORM_VALUE_PROPERTY(Quaternion, localRotation)
VEXIL_TRANSFORM_VALUE_PROPERTY(Vector3, localScale)
#undef VEXIL_TRANSFORM_VALUE_PROPERTY

Vector3 Transform::get_lossyScale()
{
    Vector3 value{};
    VEXIL_INTERNAL_CALL(Transform_INTERNAL_get_lossyScale)(this, &value);
    return value;
}

Vector3 Transform::get_eulerAngles() { return get_rotation().get_eulerAngles(); }
void Transform::set_eulerAngles(Vector3 value) { set_rotation(Quaternion::EulerVector(value)); }
Vector3 Transform::get_right() { return get_rotation() * Vector3::get_right(); }
Vector3 Transform::get_up() { return get_rotation() * Vector3::get_up(); }
Vector3 Transform::get_forward() { return get_rotation() * Vector3::get_forward(); }

Matrix4x4 Transform::get_worldToLocalMatrix()
{
    Matrix4x4 value{};
    VEXIL_INTERNAL_CALL(Transform_INTERNAL_get_worldToLocalMatrix)(this, &value);
    return value;
}

Matrix4x4 Transform::get_localToWorldMatrix()
{
    Matrix4x4 value{};
    VEXIL_INTERNAL_CALL(Transform_INTERNAL_get_localToWorldMatrix)(this, &value);
    return value;
}

Transform* Transform::get_parent() { return get_parentInternal(); }
void Transform::set_parent(Transform* value)
{
    if (Transil::As<RectTransform>(this) != nullptr)
        Transil::LogWarning(
            "Parent of RectTransform is being set with parent property. Consider using the SetParent method instead, "
            "with the worldPositionStays argument set to false. This will retain local orientation and scale rather "
            "than world orientation and scale, which can prevent common UI scaling issues.");
    set_parentInternal(value);
}
Transform* Transform::get_parentInternal() { return VEXIL_INTERNAL_CALL(Transform_get_parentInternal)(this); }
void Transform::set_parentInternal(Transform* value) { VEXIL_INTERNAL_CALL(Transform_set_parentInternal)(this, value); }
void Transform::SetParent(Transform* parent) { SetParent(parent, true); }
void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    VEXIL_INTERNAL_CALL(Transform_SetParent)(this, parent, worldPositionStays ? 1 : 0);
}

Vector3 Transform::TransformDirection(Vector3 direction)
{
    return VEXIL_INTERNAL_CALL(Transform_INTERNAL_CALL_TransformDirection)(this, &direction);
}
Vector3 Transform::InverseTransformDirection(Vector3 direction)
{
    return VEXIL_INTERNAL_CALL(Transform_INTERNAL_CALL_InverseTransformDirection)(this, &direction);
}
Vector3 Transform::TransformPoint(Vector3 position)
{
    return VEXIL_INTERNAL_CALL(Transform_INTERNAL_CALL_TransformPoint)(this, &position);
}
Vector3 Transform::InverseTransformPoint(Vector3 position)
{
    return VEXIL_INTERNAL_CALL(Transform_INTERNAL_CALL_InverseTransformPoint)(this, &position);
}

void Transform::Translate(Vector3 translation) { Translate(translation, 1); }

void Transform::Translate(Vector3 translation, int32_t relativeTo)
{
    constexpr int32_t kWorld = 0;
    Vector3 position = get_position();
    if (relativeTo != kWorld)
        translation = TransformDirection(translation);
    Vector3 moved{position.x + translation.x, position.y + translation.y, position.z + translation.z};
    VEXIL_INTERNAL_CALL(Transform_INTERNAL_set_position)(this, &moved);
}

void Transform::Translate(float x, float y, float z) { Translate(Vector3{x, y, z}); }
void Transform::Translate(float x, float y, float z, int32_t relativeTo) { Translate(Vector3{x, y, z}, relativeTo); }

void Transform::Rotate(Vector3 eulerAngles) { Rotate(eulerAngles, 1); }

void Transform::Rotate(Vector3 eulerAngles, int32_t relativeTo)
{
    constexpr int32_t kSelf = 1;
    Quaternion q = Quaternion::EulerVector(eulerAngles);
    if (relativeTo == kSelf) {
        set_localRotation(get_localRotation() * q);
        return;
    }
    Quaternion rotation = get_rotation();
    set_rotation(rotation * (Quaternion::Inverse(rotation) * q * rotation));
}

void Transform::Rotate(float xAngle, float yAngle, float zAngle) { Rotate(Vector3{xAngle, yAngle, zAngle}, 1); }
void Transform::Rotate(float xAngle, float yAngle, float zAngle, int32_t relativeTo)
{
    Rotate(Vector3{xAngle, yAngle, zAngle}, relativeTo);
}

void Transform::LookAt(Transform* target, Vector3 worldUp)
{
    if (Object::op_Implicit(target))
        LookAt(target->get_position(), worldUp);
}
void Transform::LookAt(Transform* target) { LookAt(target, Vector3{0.0f, 1.0f, 0.0f}); }
void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp)
{
    VEXIL_INTERNAL_CALL(Transform_INTERNAL_CALL_LookAt)(this, &worldPosition, &worldUp);
}
void Transform::LookAt(Vector3 worldPosition) { LookAt(worldPosition, Vector3{0.0f, 1.0f, 0.0f}); }

int32_t Transform::get_childCount() { return VEXIL_INTERNAL_CALL(Transform_get_childCount)(this); }
Transform* Transform::GetChild(int32_t index) { return VEXIL_INTERNAL_CALL(Transform_GetChild)(this, index); }
void Transform::SetAsFirstSibling() { VEXIL_INTERNAL_CALL(Transform_SetAsFirstSibling)(this); }
bool Transform::get_hasChanged() { return VEXIL_INTERNAL_CALL(Transform_get_hasChanged)(this) != 0; }
void Transform::set_hasChanged(bool value) { VEXIL_INTERNAL_CALL(Transform_set_hasChanged)(this, value ? 1 : 0); }

Transil::IEnumerator* Transform::GetEnumerator()
{
    return reinterpret_cast<Transil::IEnumerator*>(Transil::New<TransformEnumerator>(this));
}

// ---- RectTransform ----

TRANSIL_DEFINE_CLASS(RectTransform, "VexilEngine", "RectTransform", "VexilEngine", Transform)
{
    TRANSIL_METHOD(get_rect);
    TRANSIL_METHOD(get_anchorMin);
    TRANSIL_METHOD(set_anchorMin);
    TRANSIL_METHOD(get_anchorMax);
    TRANSIL_METHOD(set_anchorMax);
    TRANSIL_METHOD(get_anchoredPosition);
    TRANSIL_METHOD(set_anchoredPosition);
    TRANSIL_METHOD(get_sizeDelta);
    TRANSIL_METHOD(set_sizeDelta);
    TRANSIL_METHOD(get_pivot);
    TRANSIL_METHOD(set_pivot);
    TRANSIL_METHOD(GetLocalCorners);
    TRANSIL_METHOD(GetWorldCorners);
    TRANSIL_METHOD(SetInsetAndSizeFromParentEdge);
    TRANSIL_METHOD(SetSizeWithCurrentAnchors);
    TRANSIL_METHOD(GetParentSize);
}

Rect RectTransform::get_rect()
{
    Rect value{};
    VEXIL_INTERNAL_CALL(RectTransform_INTERNAL_get_rect)(this, &value);
    return value;
}

#define VEXIL_RECT_TRANSFORM_PROPERTY(name)                                   \
    Vector2 RectTransform::get_##name()                                       \
    {                                                                         \
        Vector2 value{};                                                      \
        VEXIL_INTERNAL_CALL(RectTransform_INTERNAL_get_##name)(this, &value); \
        return value;                                                         \
    }                                                                         \
    void RectTransform::set_##name(Vector2 value)                             \
    {                                                                         \
        VEXIL_INTERNAL_CALL(RectTransform_INTERNAL_set_##name)(this, &value); \
    }

VEXIL_RECT_TRANSFORM_PROPERTY(anchorMin)
VEXIL_RECT_TRANSFORM_PROPERTY(anchorMax)
VEXIL_RECT_TRANSFORM_PROPERTY(anchoredPosition)
VEXIL_RECT_TRANSFORM_PROPERTY(sizeDelta)
VEXIL_RECT_TRANSFORM_PROPERTY(pivot)
#undef VEXIL_RECT_TRANSFORM_PROPERTY

namespace {
float& AxisValue(Vector2& value, int axis) { return axis == 0 ? value.x : value.y; }
}  // namespace

void RectTransform::GetLocalCorners(Transil::Array<Vector3>* fourCornersArray)
{
    if (fourCornersArray == nullptr || fourCornersArray->Length() < 4) {
        Transil::LogError("Calling GetLocalCorners with an array that is null or has less than 4 elements.");
        return;
    }
    Rect rect = get_rect();
    float x = rect.m_XMin, y = rect.m_YMin, right = x + rect.m_Width, top = y + rect.m_Height;
    fourCornersArray->Set(0, Vector3{x, y, 0.0f});
    fourCornersArray->Set(1, Vector3{x, top, 0.0f});
    fourCornersArray->Set(2, Vector3{right, top, 0.0f});
    fourCornersArray->Set(3, Vector3{right, y, 0.0f});
}

void RectTransform::GetWorldCorners(Transil::Array<Vector3>* fourCornersArray)
{
    if (fourCornersArray == nullptr || fourCornersArray->Length() < 4) {
        Transil::LogError("Calling GetWorldCorners with an array that is null or has less than 4 elements.");
        return;
    }
    GetLocalCorners(fourCornersArray);
    Transform* transform = get_transform();
    for (int32_t i = 0; i < 4; ++i)
        fourCornersArray->Set(i, Transil::CheckNull(transform)->TransformPoint(fourCornersArray->Get(i)));
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectTransformEdge edge, float inset, float size)
{
    int axis = edge == RectTransformEdge::Top || edge == RectTransformEdge::Bottom ? 1 : 0;
    bool end = edge == RectTransformEdge::Right || edge == RectTransformEdge::Top;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 value = get_anchorMin();
    AxisValue(value, axis) = anchor;
    set_anchorMin(value);
    value = get_anchorMax();
    AxisValue(value, axis) = anchor;
    set_anchorMax(value);
    value = get_sizeDelta();
    AxisValue(value, axis) = size;
    set_sizeDelta(value);
    value = get_anchoredPosition();
    Vector2 pivot = get_pivot();
    float pivotOnAxis = AxisValue(pivot, axis);
    AxisValue(value, axis) = end ? -inset - (1.0f - pivotOnAxis) * size : inset + size * pivotOnAxis;
    set_anchoredPosition(value);
}

void RectTransform::SetSizeWithCurrentAnchors(RectTransformAxis axis, float size)
{
    int index = static_cast<int>(axis);
    Vector2 parentSize = GetParentSize();
    Vector2 anchorMin = get_anchorMin(), anchorMax = get_anchorMax();
    Vector2 sizeDelta = get_sizeDelta();
    AxisValue(sizeDelta, index) =
        size - AxisValue(parentSize, index) * (AxisValue(anchorMax, index) - AxisValue(anchorMin, index));
    set_sizeDelta(sizeDelta);
}

Vector2 RectTransform::GetParentSize()
{
    RectTransform* parent = Transil::As<RectTransform>(get_parent());
    if (!Object::op_Implicit(parent))
        return Vector2{0.0f, 0.0f};
    Rect rect = parent->get_rect();
    return Vector2{rect.m_Width, rect.m_Height};
}

TRANSIL_DEFINE_CLASS(TransformEnumerator, "VexilEngine", "Transform/Enumerator", "VexilEngine", Transil::Object)
{
    b.Interface<Transil::IEnumerator>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(MoveNext);
    TRANSIL_METHOD(get_Current);
    TRANSIL_METHOD(Reset);
}

bool TransformEnumerator::MoveNext()
{
    int32_t count = Transil::CheckNull(outer)->get_childCount();
    ++currentIndex;
    return currentIndex < count;
}

Transil::Object* TransformEnumerator::get_Current() { return Transil::CheckNull(outer)->GetChild(currentIndex); }

TRANSIL_DEFINE_CLASS(Behaviour, "VexilEngine", "Behaviour", "VexilEngine", Component)
{
    TRANSIL_METHOD(get_enabled);
    TRANSIL_METHOD(set_enabled);
    TRANSIL_METHOD(get_isActiveAndEnabled);
}

bool Behaviour::get_enabled() { return VEXIL_INTERNAL_CALL(Behaviour_get_enabled)(this) != 0; }
void Behaviour::set_enabled(bool value) { VEXIL_INTERNAL_CALL(Behaviour_set_enabled)(this, value ? 1 : 0); }
bool Behaviour::get_isActiveAndEnabled() { return VEXIL_INTERNAL_CALL(Behaviour_get_isActiveAndEnabled)(this) != 0; }
TRANSIL_DEFINE_CLASS(TransilBehaviour, "VexilEngine", "TransilBehaviour", "VexilEngine", Behaviour) {}
TRANSIL_DEFINE_CLASS(ScriptableObject, "VexilEngine", "ScriptableObject", "VexilEngine", Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Method<&ScriptableObject::Internal_CreateScriptableObject>("Internal_CreateScriptableObject",
                                                                 Transil::kMethodPrivate);
    TRANSIL_OVERLOAD(CreateInstance, ScriptableObject * (*)(String*));
    TRANSIL_METHOD_AS(CreateInstanceOfType, "CreateInstance");
    TRANSIL_METHOD(CreateInstanceFromType);
}

void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self)
{
    VEXIL_INTERNAL_CALL(ScriptableObject_Internal_CreateScriptableObject)(self);
}
ScriptableObject* ScriptableObject::CreateInstance(String* className)
{
    return VEXIL_INTERNAL_CALL(ScriptableObject_CreateInstance)(className);
}
ScriptableObject* ScriptableObject::CreateInstanceFromType(TypeObject* type)
{
    return VEXIL_INTERNAL_CALL(ScriptableObject_CreateInstanceFromType)(type);
}
TRANSIL_DEFINE_RECORD(StateMachineBehaviour, "VexilEngine", "StateMachineBehaviour", "VexilEngine",
                      &Transil::ParentClassOf<ScriptableObject>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_METHOD(OnStateEnter).Virtual();
    TRANSIL_METHOD(OnStateUpdate).Virtual();
    TRANSIL_METHOD(OnStateExit).Virtual();
    TRANSIL_METHOD(OnStateMove).Virtual();
    TRANSIL_METHOD(OnStateIK).Virtual();
    TRANSIL_METHOD(OnStateMachineEnter).Virtual();
    TRANSIL_METHOD(OnStateMachineExit).Virtual();
}
TRANSIL_DEFINE_CLASS(AnimatorStateInfo, "VexilEngine", "AnimatorStateInfo", "VexilEngine", Transil::Object) {}

TRANSIL_DEFINE_RECORD(Resources, "VexilEngine", "Resources", "VexilEngine", &Transil::ParentClassOf<Transil::Object>,
                      Reference, Transil::kClassPublic | Transil::kClassSealed)
{
    TRANSIL_METHOD(Load);
    TRANSIL_METHOD_AS(LoadOfType, "Load");
    TRANSIL_METHOD(UnloadAsset);
}

void Resources::UnloadAsset(VexilEngine::Object* assetToUnload)
{
    VEXIL_INTERNAL_CALL(Resources_UnloadAsset)(assetToUnload);
}

Object* Resources::Load(String* path) { return LoadOfType(path, Transil::TypeObjectOf<Object>()); }
Object* Resources::LoadOfType(String* path, TypeObject* systemTypeInstance)
{
    return VEXIL_INTERNAL_CALL(Resources_Load)(path, systemTypeInstance);
}

TRANSIL_DEFINE_CLASS(TextAsset, "VexilEngine", "TextAsset", "VexilEngine", Object)
{
    TRANSIL_METHOD(get_text);
    TRANSIL_METHOD(get_bytes);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

String* TextAsset::get_text() { return VEXIL_INTERNAL_CALL(TextAsset_get_text)(this); }
Transil::Array<uint8_t>* TextAsset::get_bytes()
{
    return static_cast<Transil::Array<uint8_t>*>(VEXIL_INTERNAL_CALL(TextAsset_get_bytes)(this));
}

TRANSIL_DEFINE_CLASS(AssetBundle, "VexilEngine", "AssetBundle", "VexilEngine", Object)
{
    TRANSIL_METHOD(LoadAsset);
    TRANSIL_METHOD(LoadAsset_Internal);
    TRANSIL_METHOD(LoadAssetWithSubAssets_Internal);
}

Object* AssetBundle::LoadAsset(String* name, TypeObject* type)
{
    if (name == nullptr)
        Transil::Raise<Transil::NullReferenceException>("The input asset name cannot be null.");
    if (name->Length() == 0)
        Transil::Raise<Transil::ArgumentException>("The input asset name cannot be empty.");
    if (type == nullptr)
        Transil::Raise<Transil::NullReferenceException>("The input type cannot be null.");
    return LoadAsset_Internal(name, type);
}

Object* AssetBundle::LoadAsset_Internal(String* name, TypeObject* type)
{
    return VEXIL_INTERNAL_CALL(AssetBundle_LoadAsset_Internal)(this, name, type);
}

Transil::ArrayBase* AssetBundle::LoadAssetWithSubAssets_Internal(String* name, TypeObject* type)
{
    return VEXIL_INTERNAL_CALL(AssetBundle_LoadAssetWithSubAssets_Internal)(this, name, type);
}

TRANSIL_DEFINE_CLASS(Animator, "VexilEngine", "Animator", "VexilEngine", Behaviour) {}

TRANSIL_DEFINE_CLASS(Font, "VexilEngine", "Font", "VexilEngine", Object)
{
    TRANSIL_METHOD(InvokeTextureRebuilt_Internal);
}

void Font::InvokeTextureRebuilt_Internal(Font*) {}

TRANSIL_DEFINE_CLASS(Terrain, "VexilEngine", "Terrain", "VexilEngine", Behaviour) {}

}  // namespace VexilEngine

TRANSIL_DEFINE_ENUM(VexilEngine::SendMessageOptions, "VexilEngine", "SendMessageOptions", "VexilEngine")
{
    b.Value("RequireReceiver", 0);
    b.Value("DontRequireReceiver", 1);
}

TRANSIL_DEFINE_ENUM(VexilEngine::RectTransformEdge, "VexilEngine", "RectTransform/Edge", "VexilEngine")
{
    b.Value("Left", 0);
    b.Value("Right", 1);
    b.Value("Top", 2);
    b.Value("Bottom", 3);
}

TRANSIL_DEFINE_ENUM(VexilEngine::RectTransformAxis, "VexilEngine", "RectTransform/Axis", "VexilEngine")
{
    b.Value("Horizontal", 0);
    b.Value("Vertical", 1);
}
