/*
 * Registers the core script classes, from Object through Component, GameObject and Transform to
 * assets, animation and fonts, and implements the methods that need more than one engine call. The
 * rest come from the bound-member macros, which the code here calls under the same class. An
 * engine Object pairs an instance ID with m_CachedPtr, and comparison treats an object whose
 * pointer is null as equal to null. Component forwards many requests to its game object, and
 * RectTransform builds its layout helpers on its own anchors, size and pivot. The enum records
 * stand at the end, outside the namespace.
 */
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Log.h"
#include "Platform/Transil/String.h"

namespace VexilEngine {

using Transil::IEnumerator;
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
    // Set after the base constructor has run, so this value replaces whatever the base stored.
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
    b.Native<&Object::m_HashCode>();
    TRANSIL_METHOD(CompareBaseObjects);
    TRANSIL_METHOD(IsNativeObjectAlive);
    TRANSIL_METHOD(GetInstanceID);
    TRANSIL_METHOD(GetCachedPtr);
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    VEXIL_RECORD_BOUND_MEMBERS(Object);
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD(op_Implicit);
    TRANSIL_METHOD(CheckNullArgument);
    // The function pointer type picks one overload out of several with the same name; changing a
    // signature means changing it here too.
    TRANSIL_OVERLOAD(Instantiate, Object * (*)(Object*));
    TRANSIL_OVERLOAD(Instantiate, Object * (*)(Object*, Vector3, Quaternion));
    TRANSIL_OVERLOAD(Destroy, void (*)(Object*));
    TRANSIL_OVERLOAD(DestroyImmediate, void (*)(Object*));
    TRANSIL_OVERLOAD(FindObjectOfType, Object * (*)(TypeObject*));
}

VEXIL_DEFINE_BOUND_MEMBERS(Object)

bool Object::CompareBaseObjects(const Object* a, const Object* b) noexcept
{
    // Three cases: two nulls are equal, two objects are equal when their instance IDs are, and a
    // lone object equals null when its engine pointer is gone. Two wrappers with ID 12 are
    // therefore equal whether or not their pointers are set.
    if (a == nullptr && b == nullptr)
        return true;
    if (a != nullptr && b != nullptr)
        return a->m_InstanceID == b->m_InstanceID;
    // Exactly one side is null here, so this picks the other and the order of the arguments does
    // not matter.
    const Object* other = a != nullptr ? a : b;
    return other->m_CachedPtr == nullptr;
}

// Unlike the comparison above, a null reference raises here instead of counting as not alive.
bool Object::IsNativeObjectAlive(Object* object) { return Transil::CheckNull(object)->m_CachedPtr != nullptr; }

bool Object::EqualsImpl(Transil::Object* other)
{
    // An argument that is not an engine Object turns into null and is then judged by the rule for
    // null.
    Object* wrapper = Transil::As<Object>(other);
    return CompareBaseObjects(this, wrapper);
}

void Object::CheckNullArgument(Transil::Object* arg, Transil::String* message)
{
    // Tests the reference alone. A wrapper that still exists but has lost its engine pointer
    // passes this check.
    if (arg == nullptr)
        Transil::Raise<Transil::ArgumentException>(Transil::String::ToUtf8(message).c_str());
}

namespace {
void CheckInstantiateArgument(Object* original)
{
    Object::CheckNullArgument(original, Transil::String::New("The thing you want to instantiate is null."));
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

void Object::Destroy(Object* obj) { Destroy(obj, 0.0f); }
void Object::DestroyImmediate(Object* obj) { DestroyImmediate(obj, false); }

Object* Object::FindObjectOfType(TypeObject* type)
{
    // Asks for all matching objects and takes the first. An empty array gives null, while a null
    // array raises.
    auto* objects = static_cast<Transil::Array<Object*>*>(Transil::CheckNull(FindObjectsOfType(type)));
    return objects->Length() > 0 ? objects->Get(0) : nullptr;
}

// ---- Component ----

TRANSIL_DEFINE_CLASS(Component, "VexilEngine", "Component", "VexilEngine", Object)
{
    VEXIL_RECORD_BOUND_MEMBERS(Component);
    TRANSIL_OVERLOAD(GetComponent, Component * (Component::*)(TypeObject*));
    TRANSIL_OVERLOAD(GetComponentInChildren, Component * (Component::*)(TypeObject*));
    TRANSIL_OVERLOAD(GetComponents, void(Component::*)(TypeObject*, Transil::Object*));
    TRANSIL_METHOD(get_tag);
    TRANSIL_METHOD(set_tag);
}

VEXIL_DEFINE_BOUND_MEMBERS(Component)

Component* Component::GetComponent(TypeObject* type)
{
    // The lookup belongs to the game object. If get_gameObject gives null the call raises; the
    // same goes for the other forwarding methods of this class, tag included.
    return Transil::CheckNull(get_gameObject())->GetComponent(type);
}

Component* Component::GetComponentInChildren(TypeObject* type)
{
    return Transil::CheckNull(get_gameObject())->GetComponentInChildren(type);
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
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(GameObject::*)());
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(GameObject::*)(String*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(GameObject::*)(String*, Transil::Array<TypeObject*>*));
    VEXIL_RECORD_BOUND_MEMBERS(GameObject);
    TRANSIL_OVERLOAD(AddComponent, Component * (GameObject::*)(TypeObject*));
    TRANSIL_METHOD(GetComponentInChildren);
    TRANSIL_METHOD(get_gameObject);
    TRANSIL_OVERLOAD(SendMessage, void(GameObject::*)(String*));
}

VEXIL_DEFINE_BOUND_MEMBERS(GameObject)

void GameObject::Ctor() { Internal_CreateGameObject(this, nullptr); }
void GameObject::Ctor(String* name) { Internal_CreateGameObject(this, name); }

void GameObject::Ctor(String* name, Transil::Array<TypeObject*>* components)
{
    // The engine object is created before the array is looked at, so a null array raises with the
    // game object already made. The components are then added in array order.
    Internal_CreateGameObject(this, name);
    Transil::CheckNull(components);
    for (int32_t i = 0; i < components->Length(); ++i)
        Internal_AddComponentWithType(components->Get(i));
}

Component* GameObject::AddComponent(TypeObject* componentType) { return Internal_AddComponentWithType(componentType); }

Component* GameObject::GetComponentInChildren(TypeObject* type)
{
    // Only the test of this object's own components depends on its being active. The children are
    // walked either way, and each makes the same test for itself.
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
            // Works for an enumerator with or without IDisposable. TransformEnumerator registers
            // only IEnumerator, so for it the cast gives null and nothing is called.
            if (auto* disposable = Transil::As<Transil::IDisposable>(enumerator))
                disposable->Dispose();
        }
    } dispose{children};
    // MoveNext has to succeed before get_Current is read, as it is what moves the index onto a
    // child.
    while (children->MoveNext()) {
        Transform* child = Transil::Cast<Transform>(children->get_Current());
        // The recursion makes the search depth first: the whole subtree of one child is searched
        // before its next sibling, and the first hit ends the walk at every level.
        Transil::Ref<Component> found = Transil::CheckNull(child->get_gameObject())->GetComponentInChildren(type);
        if (found)
            return found;
    }
    return nullptr;
}

void GameObject::SendMessage(String* methodName)
{
    SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
}

// ---- Transform ----

TRANSIL_DEFINE_CLASS(Transform, "VexilEngine", "Transform", "VexilEngine", Component)
{
    b.Interface<Transil::IEnumerable>();
    TRANSIL_METHOD(get_eulerAngles);
    TRANSIL_METHOD(set_eulerAngles);
    TRANSIL_METHOD(get_right);
    TRANSIL_METHOD(get_up);
    TRANSIL_METHOD(get_forward);
    TRANSIL_METHOD(get_parent);
    TRANSIL_METHOD(set_parent);
    TRANSIL_OVERLOAD(SetParent, void(Transform::*)(Transform*));
    TRANSIL_OVERLOAD(Translate, void(Transform::*)(Vector3));
    TRANSIL_OVERLOAD(Translate, void(Transform::*)(Vector3, Space));
    TRANSIL_OVERLOAD(Translate, void(Transform::*)(float, float, float));
    TRANSIL_OVERLOAD(Translate, void(Transform::*)(float, float, float, Space));
    TRANSIL_OVERLOAD(Rotate, void(Transform::*)(Vector3));
    TRANSIL_OVERLOAD(Rotate, void(Transform::*)(Vector3, Space));
    TRANSIL_OVERLOAD(Rotate, void(Transform::*)(float, float, float));
    TRANSIL_OVERLOAD(Rotate, void(Transform::*)(float, float, float, Space));
    TRANSIL_OVERLOAD(LookAt, void(Transform::*)(Transform*, Vector3));
    TRANSIL_OVERLOAD(LookAt, void(Transform::*)(Transform*));
    VEXIL_RECORD_BOUND_MEMBERS(Transform);
    TRANSIL_OVERLOAD(LookAt, void(Transform::*)(Vector3));
    TRANSIL_METHOD(GetEnumerator);
}

VEXIL_DEFINE_BOUND_MEMBERS(Transform)

Vector3 Transform::get_eulerAngles() { return get_rotation().get_eulerAngles(); }
// The angles go through a quaternion in both directions, so a value read back may be a different
// triple for the same rotation.
void Transform::set_eulerAngles(Vector3 value) { set_rotation(Quaternion::EulerVector(value)); }
// The three direction getters turn a fixed axis by the current rotation, so they are computed on
// each call and follow every change of it.
Vector3 Transform::get_right() { return get_rotation() * Vector3::get_right(); }
Vector3 Transform::get_up() { return get_rotation() * Vector3::get_up(); }
Vector3 Transform::get_forward() { return get_rotation() * Vector3::get_forward(); }

Transform* Transform::get_parent() { return get_parentInternal(); }
void Transform::set_parent(Transform* value)
{
    // Only a warning: the new parent is set in either case.
    if (Transil::As<RectTransform>(this) != nullptr)
        Transil::LogWarning(
            "Parent of RectTransform is being set with parent property. Consider using the SetParent method instead, "
            "with the worldPositionStays argument set to false. This will retain local orientation and scale rather "
            "than world orientation and scale, which can prevent common UI scaling issues.");
    set_parentInternal(value);
}
// The true is the worldPositionStays argument that the warning above speaks of.
void Transform::SetParent(Transform* parent) { SetParent(parent, true); }

void Transform::Translate(Vector3 translation) { Translate(translation, Space::Self); }

void Transform::Translate(Vector3 translation, Space relativeTo)
{
    Vector3 position = get_position();
    // Every value but World is taken as relative to the transform itself. The direction is then
    // converted first, because the sum below is made with a world position. With World, position
    // (1, 0, 0) and translation (0, 2, 0) simply give (1, 2, 0).
    if (relativeTo != Space::World)
        translation = TransformDirection(translation);
    Vector3 moved{position.x + translation.x, position.y + translation.y, position.z + translation.z};
    VEXIL_INTERNAL_CALL(Transform_INTERNAL_set_position)(this, &moved);
}

void Transform::Translate(float x, float y, float z) { Translate(Vector3{x, y, z}); }
void Transform::Translate(float x, float y, float z, Space relativeTo) { Translate(Vector3{x, y, z}, relativeTo); }

void Transform::Rotate(Vector3 eulerAngles) { Rotate(eulerAngles, Space::Self); }

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo)
{
    Quaternion q = Quaternion::EulerVector(eulerAngles);
    if (relativeTo == Space::Self) {
        // Multiplying on the right applies the turn about the transform's own axes. Quaternion
        // products do not commute, so the order must stay.
        set_localRotation(get_localRotation() * q);
        return;
    }
    Quaternion rotation = get_rotation();
    // With R for the current rotation, the product R * (inverse(R) * q * R) reduces to q * R. The
    // turn is thus applied on the left, about the world axes, whatever the transform's present
    // orientation is.
    set_rotation(rotation * (Quaternion::Inverse(rotation) * q * rotation));
}

void Transform::Rotate(float xAngle, float yAngle, float zAngle)
{
    Rotate(Vector3{xAngle, yAngle, zAngle}, Space::Self);
}
void Transform::Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo)
{
    Rotate(Vector3{xAngle, yAngle, zAngle}, relativeTo);
}

void Transform::LookAt(Transform* target, Vector3 worldUp)
{
    // The conversion to bool covers a target that is null as well as one whose engine object is
    // gone; in both cases the transform keeps its rotation and nothing is raised.
    if (Object::op_Implicit(target))
        LookAt(target->get_position(), worldUp);
}
void Transform::LookAt(Transform* target) { LookAt(target, Vector3{0.0f, 1.0f, 0.0f}); }
void Transform::LookAt(Vector3 worldPosition) { LookAt(worldPosition, Vector3{0.0f, 1.0f, 0.0f}); }

Transil::IEnumerator* Transform::GetEnumerator()
{
    // A new enumerator for each call, so nested walks over the same transform keep separate
    // positions. The cast depends on an interface pointer being the address of the object itself.
    return reinterpret_cast<Transil::IEnumerator*>(Transil::New<TransformEnumerator>(this));
}

// ---- RectTransform ----

TRANSIL_DEFINE_CLASS(RectTransform, "VexilEngine", "RectTransform", "VexilEngine", Transform)
{
    VEXIL_RECORD_BOUND_MEMBERS(RectTransform);
    TRANSIL_METHOD(GetLocalCorners);
    TRANSIL_METHOD(GetWorldCorners);
    TRANSIL_METHOD(SetInsetAndSizeFromParentEdge);
    TRANSIL_METHOD(SetSizeWithCurrentAnchors);
    TRANSIL_METHOD(GetParentSize);
    TRANSIL_STATIC_FIELD(reapplyDrivenProperties).Flags(Transil::kFieldPrivate | Transil::kFieldStatic);
    TRANSIL_METHOD(add_reapplyDrivenProperties);
    TRANSIL_METHOD(remove_reapplyDrivenProperties);
    TRANSIL_METHOD(SendReapplyDrivenProperties);
}

// One delegate shared by all RectTransforms. Null means that there are no handlers, so callers
// test for it before invoking.
ReapplyDrivenProperties* RectTransform::reapplyDrivenProperties = nullptr;

TRANSIL_DEFINE_CLASS(ReapplyDrivenProperties, "VexilEngine", "RectTransform/ReapplyDrivenProperties", "VexilEngine",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

// The combination is checked for the event's type: another delegate type raises InvalidCastException.
void RectTransform::add_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    reapplyDrivenProperties =
        Transil::Cast<ReapplyDrivenProperties>(Transil::MulticastDelegate::Combine(reapplyDrivenProperties, value));
}

void RectTransform::remove_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    reapplyDrivenProperties =
        Transil::Cast<ReapplyDrivenProperties>(Transil::MulticastDelegate::Remove(reapplyDrivenProperties, value));
}

void RectTransform::SendReapplyDrivenProperties(RectTransform* driven)
{
    if (reapplyDrivenProperties != nullptr)
        reapplyDrivenProperties->Invoke(driven);
}

TRANSIL_DEFINE_STRUCT(DrivenRectTransformTracker, "VexilEngine", "DrivenRectTransformTracker", "VexilEngine")
{
    // The struct holds nothing: its one byte is C++'s size of an empty struct, not a member.
    b.AddNativeRange(static_cast<int32_t>(sizeof(Transil::Object)), 1, 1);
    TRANSIL_METHOD(Add);
    TRANSIL_METHOD(Clear);
}

VEXIL_DEFINE_BOUND_MEMBERS(RectTransform)

namespace {
// Returns a reference, so the callers can change one component of a local vector and write the
// whole vector back. Axis 0 is x; any other value gives y.
float& AxisValue(Vector2& value, int axis) { return axis == 0 ? value.x : value.y; }
}  // namespace

void RectTransform::GetLocalCorners(Transil::Array<Vector3>* fourCornersArray)
{
    // Checked before anything is written, so a short array is left unchanged. A longer one is
    // accepted, with the entries from index 4 on untouched.
    if (fourCornersArray == nullptr || fourCornersArray->Length() < 4) {
        Transil::LogError("Calling GetLocalCorners with an array that is null or has less than 4 elements.");
        return;
    }
    Rect rect = get_rect();
    // The corners run from the lower left through upper left and upper right to lower right. A
    // rect at (-50, -25) of 100 by 50 gives (-50, -25), (-50, 25), (50, 25), (50, -25).
    float x = rect.m_XMin, y = rect.m_YMin, right = x + rect.m_Width, top = y + rect.m_Height;
    fourCornersArray->Set(0, Vector3{x, y, 0.0f});
    fourCornersArray->Set(1, Vector3{x, top, 0.0f});
    fourCornersArray->Set(2, Vector3{right, top, 0.0f});
    fourCornersArray->Set(3, Vector3{right, y, 0.0f});
}

void RectTransform::GetWorldCorners(Transil::Array<Vector3>* fourCornersArray)
{
    // Tested here as well as in GetLocalCorners: the message names the method that was called, and
    // the loop below is not reached with an unusable array.
    if (fourCornersArray == nullptr || fourCornersArray->Length() < 4) {
        Transil::LogError("Calling GetWorldCorners with an array that is null or has less than 4 elements.");
        return;
    }
    // The caller's array serves as working space: it first takes the local corners, and each is
    // then replaced by its world position.
    GetLocalCorners(fourCornersArray);
    Transform* transform = get_transform();
    for (int32_t i = 0; i < 4; ++i)
        fourCornersArray->Set(i, Transil::CheckNull(transform)->TransformPoint(fourCornersArray->Get(i)));
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectTransformEdge edge, float inset, float size)
{
    // Splits the edge into an axis, 1 for top and bottom, and a side, where right and top are the
    // far ends with anchor 1.
    int axis = edge == RectTransformEdge::Top || edge == RectTransformEdge::Bottom ? 1 : 0;
    bool end = edge == RectTransformEdge::Right || edge == RectTransformEdge::Top;
    float anchor = end ? 1.0f : 0.0f;
    // The vectors are copies, so each property is read, changed on one axis and set again. The
    // other axis keeps its value.
    Vector2 value = get_anchorMin();
    AxisValue(value, axis) = anchor;
    set_anchorMin(value);
    value = get_anchorMax();
    AxisValue(value, axis) = anchor;
    set_anchorMax(value);
    value = get_sizeDelta();
    // Both anchors now sit on the same edge, so the parent's size adds nothing on this axis and
    // the size delta is the size itself.
    AxisValue(value, axis) = size;
    set_sizeDelta(value);
    value = get_anchoredPosition();
    Vector2 pivot = get_pivot();
    float pivotOnAxis = AxisValue(pivot, axis);
    // The position is that of the pivot measured from the anchored edge, hence the share of the
    // size between the edge and the pivot. With inset 10, size 100 and pivot 0.5, the near edge
    // gives 10 + 50 = 60 and the far edge -10 - 50 = -60.
    AxisValue(value, axis) = end ? -inset - (1.0f - pivotOnAxis) * size : inset + size * pivotOnAxis;
    set_anchoredPosition(value);
}

void RectTransform::SetSizeWithCurrentAnchors(RectTransformAxis axis, float size)
{
    int index = static_cast<int>(axis);
    Vector2 parentSize = GetParentSize();
    Vector2 anchorMin = get_anchorMin(), anchorMax = get_anchorMax();
    Vector2 sizeDelta = get_sizeDelta();
    // The anchors already span a part of the parent, and the delta is what is missing to reach the
    // wanted size. For a parent 800 wide, anchors at 0.25 and 0.75 and size 500, it is 500 - 800 *
    // 0.5 = 100. The delta is negative when the span exceeds the size.
    AxisValue(sizeDelta, index) =
        size - AxisValue(parentSize, index) * (AxisValue(anchorMax, index) - AxisValue(anchorMin, index));
    set_sizeDelta(sizeDelta);
}

Vector2 RectTransform::GetParentSize()
{
    // A parent that is missing or is a plain Transform counts as size zero, and
    // SetSizeWithCurrentAnchors then sets the size delta to the full size.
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
    // The count is asked again at every step, so children added or removed during a walk change
    // where it ends.
    int32_t count = Transil::CheckNull(outer)->get_childCount();
    // Advances before comparing, so the index has to start at -1 for child 0 to come first. After
    // the step that returns false it lies past the last child, and get_Current is meant to be read
    // only after true.
    ++currentIndex;
    return currentIndex < count;
}

Transil::Object* TransformEnumerator::get_Current() { return Transil::CheckNull(outer)->GetChild(currentIndex); }

VEXIL_DEFINE_BOUND_CLASS(Behaviour, "VexilEngine", "Behaviour", "VexilEngine", Component)

TRANSIL_DEFINE_CLASS(TransilBehaviour, "VexilEngine", "TransilBehaviour", "VexilEngine", Behaviour)
{
    TRANSIL_OVERLOAD(StartCoroutine, Coroutine * (TransilBehaviour::*)(IEnumerator*));
    TRANSIL_METHOD(StartCoroutine_Auto);
    TRANSIL_OVERLOAD(StartCoroutine, Coroutine * (TransilBehaviour::*)(String*, Transil::Object*));
    TRANSIL_OVERLOAD(StartCoroutine, Coroutine * (TransilBehaviour::*)(String*));
    TRANSIL_OVERLOAD(StopCoroutine, void(TransilBehaviour::*)(String*));
    TRANSIL_OVERLOAD(StopCoroutine, void(TransilBehaviour::*)(IEnumerator*));
    TRANSIL_METHOD(StopCoroutineViaEnumerator_Auto);
    TRANSIL_OVERLOAD(StopCoroutine, void(TransilBehaviour::*)(Coroutine*));
    TRANSIL_METHOD(StopCoroutine_Auto);
    TRANSIL_METHOD(StopAllCoroutines);
    VEXIL_RECORD_BOUND_MEMBERS(TransilBehaviour);
}
VEXIL_DEFINE_BOUND_MEMBERS(TransilBehaviour)

Coroutine* TransilBehaviour::StartCoroutine_Auto(IEnumerator* routine)
{
    // This and the coroutine methods below each make one engine call, passing the behaviour itself
    // along with the arguments unchanged.
    return VEXIL_INTERNAL_CALL(TransilBehaviour_StartCoroutine_Auto)(this, routine);
}
Coroutine* TransilBehaviour::StartCoroutine(String* methodName, Transil::Object* value)
{
    return VEXIL_INTERNAL_CALL(TransilBehaviour_StartCoroutine)(this, methodName, value);
}
void TransilBehaviour::StopCoroutine(String* methodName)
{
    VEXIL_INTERNAL_CALL(TransilBehaviour_StopCoroutine)(this, methodName);
}
void TransilBehaviour::StopCoroutineViaEnumerator_Auto(IEnumerator* routine)
{
    VEXIL_INTERNAL_CALL(TransilBehaviour_StopCoroutineViaEnumerator_Auto)(this, routine);
}
void TransilBehaviour::StopCoroutine_Auto(Coroutine* routine)
{
    VEXIL_INTERNAL_CALL(TransilBehaviour_StopCoroutine_Auto)(this, routine);
}
void TransilBehaviour::StopAllCoroutines() { VEXIL_INTERNAL_CALL(TransilBehaviour_StopAllCoroutines)(this); }
TRANSIL_DEFINE_CLASS(ScriptableObject, "VexilEngine", "ScriptableObject", "VexilEngine", Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    VEXIL_RECORD_BOUND_MEMBERS(ScriptableObject);
    TRANSIL_METHOD_AS(CreateInstanceOfType, "CreateInstance");
}

VEXIL_DEFINE_BOUND_MEMBERS(ScriptableObject)

TRANSIL_DEFINE_RECORD(StateMachineBehaviour, "VexilEngine", "StateMachineBehaviour", "VexilEngine",
                      &Transil::ParentClassOf<ScriptableObject>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    // The callbacks are recorded as virtual so that derived script classes can override them; the
    // class itself is abstract.
    TRANSIL_METHOD(OnStateEnter).Virtual();
    TRANSIL_METHOD(OnStateUpdate).Virtual();
    TRANSIL_METHOD(OnStateExit).Virtual();
    TRANSIL_METHOD(OnStateMove).Virtual();
    TRANSIL_METHOD(OnStateIK).Virtual();
    TRANSIL_METHOD(OnStateMachineEnter).Virtual();
    TRANSIL_METHOD(OnStateMachineExit).Virtual();
}
TRANSIL_DEFINE_STRUCT(AnimatorStateInfo, "VexilEngine", "AnimatorStateInfo", "VexilEngine")
{
    TRANSIL_METHOD(get_shortNameHash);
    TRANSIL_METHOD(get_nameHash);
    TRANSIL_METHOD(get_fullPathHash);
    TRANSIL_METHOD(get_normalizedTime);
    TRANSIL_METHOD(get_length);
    TRANSIL_METHOD(get_tagHash);
    TRANSIL_METHOD(get_loop);
    TRANSIL_METHOD(IsName);
    TRANSIL_METHOD(IsTag);
}

bool AnimatorStateInfo::IsName(Transil::String* name)
{
    // The name is hashed once and may match any of the three stored hashes. As only hashes are
    // compared, two names with the same hash cannot be told apart.
    const int32_t hash = Animator::StringToHash(name);
    return hash == m_FullPath || hash == m_Name || hash == m_Path;
}

bool AnimatorStateInfo::IsTag(Transil::String* tag) { return Animator::StringToHash(tag) == m_Tag; }

TRANSIL_DEFINE_RECORD(Resources, "VexilEngine", "Resources", "VexilEngine", &Transil::ParentClassOf<Transil::Object>,
                      Reference, Transil::kClassPublic | Transil::kClassSealed)
{
    TRANSIL_METHOD(Load);
    VEXIL_RECORD_BOUND_MEMBERS(Resources);
}

VEXIL_DEFINE_BOUND_MEMBERS(Resources)

Object* Resources::Load(String* path) { return LoadOfType(path, Transil::TypeObjectOf<Object>()); }

TRANSIL_DEFINE_CLASS(TextAsset, "VexilEngine", "TextAsset", "VexilEngine", Object)
{
    VEXIL_RECORD_BOUND_MEMBERS(TextAsset);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

VEXIL_DEFINE_BOUND_MEMBERS(TextAsset)

TRANSIL_DEFINE_CLASS(AssetBundle, "VexilEngine", "AssetBundle", "VexilEngine", Object)
{
    TRANSIL_METHOD(LoadAsset);
    VEXIL_RECORD_BOUND_MEMBERS(AssetBundle);
}

VEXIL_DEFINE_BOUND_MEMBERS(AssetBundle)

Object* AssetBundle::LoadAsset(String* name, TypeObject* type)
{
    // Null is tested before the length, which could not be read otherwise. A null name or type
    // raises NullReferenceException and an empty name ArgumentException, all before the engine is
    // asked.
    if (name == nullptr)
        Transil::Raise<Transil::NullReferenceException>("The input asset name cannot be null.");
    if (name->Length() == 0)
        Transil::Raise<Transil::ArgumentException>("The input asset name cannot be empty.");
    if (type == nullptr)
        Transil::Raise<Transil::NullReferenceException>("The input type cannot be null.");
    return LoadAsset_Internal(name, type);
}

TRANSIL_DEFINE_CLASS(Animator, "VexilEngine", "Animator", "VexilEngine", Behaviour)
{
    VEXIL_RECORD_BOUND_MEMBERS(Animator);
    TRANSIL_METHOD(SetTrigger);
    TRANSIL_METHOD(ResetTrigger);
    TRANSIL_METHOD(SetFloat);
}
VEXIL_DEFINE_BOUND_MEMBERS(Animator)

TRANSIL_DEFINE_CLASS(RuntimeAnimatorController, "VexilEngine", "RuntimeAnimatorController", "VexilEngine", Object) {}

TRANSIL_DEFINE_CLASS(FontTextureRebuildCallback, "VexilEngine", "Font/FontTextureRebuildCallback", "VexilEngine",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TRANSIL_DEFINE_CLASS(Font, "VexilEngine", "Font", "VexilEngine", Object)
{
    TRANSIL_FIELD(m_FontTextureRebuildCallback);
    // This event is static and shared by all fonts, whereas the callback field above belongs to
    // one font.
    b.Field<&Font::textureRebuilt>("textureRebuilt", Transil::kFieldPrivate);
    VEXIL_RECORD_BOUND_MEMBERS(Font);
    TRANSIL_METHOD(add_textureRebuilt);
    TRANSIL_METHOD(remove_textureRebuilt);
    TRANSIL_METHOD(InvokeTextureRebuilt_Internal);
}
VEXIL_DEFINE_BOUND_MEMBERS(Font)

Transil::Event<Transil::Action<Font*>> Font::textureRebuilt;

void Font::add_textureRebuilt(Transil::Action<Font*>* value) { textureRebuilt.Add(value); }
void Font::remove_textureRebuilt(Transil::Action<Font*>* value) { textureRebuilt.Remove(value); }

void Font::InvokeTextureRebuilt_Internal(Font* font)
{
    // The shared event comes first, with the font as its argument, and the font's own callback
    // second. The null check stands between them, so a null font raises only after the event's
    // handlers have run.
    textureRebuilt.Raise(font);
    if (FontTextureRebuildCallback* callback = Transil::CheckNull(font)->m_FontTextureRebuildCallback)
        callback->Invoke();
}

TRANSIL_DEFINE_CLASS(Terrain, "VexilEngine", "Terrain", "VexilEngine", Behaviour)
{
    VEXIL_RECORD_BOUND_MEMBERS(Terrain);
}
VEXIL_DEFINE_BOUND_MEMBERS(Terrain)

}  // namespace VexilEngine

TRANSIL_DEFINE_ENUM(VexilEngine::SendMessageOptions, "VexilEngine", "SendMessageOptions", "VexilEngine")
{
    b.Value("RequireReceiver", 0);
    b.Value("DontRequireReceiver", 1);
}
TRANSIL_DEFINE_ENUM(VexilEngine::FramePass, "VexilEngine", "FramePass", "VexilEngine")
{
    b.Value("Update", 0);
    b.Value("LateUpdate", 1);
    b.Value("FixedUpdate", 2);
}

TRANSIL_DEFINE_ENUM(VexilEngine::RectTransformEdge, "VexilEngine", "RectTransform/Edge", "VexilEngine")
{
    // SetInsetAndSizeFromParentEdge treats Left and Bottom as near ends and Right and Top as far
    // ends; the numbers themselves do not encode this.
    b.Value("Left", 0);
    b.Value("Right", 1);
    b.Value("Top", 2);
    b.Value("Bottom", 3);
}

TRANSIL_DEFINE_ENUM(VexilEngine::RectTransformAxis, "VexilEngine", "RectTransform/Axis", "VexilEngine")
{
    // SetSizeWithCurrentAnchors uses the value directly as an axis index, so horizontal must stay
    // 0 for x and vertical 1 for y.
    b.Value("Horizontal", 0);
    b.Value("Vertical", 1);
}

TRANSIL_DEFINE_ENUM(VexilEngine::DrivenTransformProperties, "VexilEngine", "DrivenTransformProperties", "VexilEngine")
{
    // Marks the values as bits that can be combined, which is why the single properties are powers
    // of two.
    b.Attribute<Transil::FlagsAttribute>();
    b.Value("None", 0);
    b.Value("AnchoredPositionX", 2);
    b.Value("AnchoredPositionY", 4);
    b.Value("AnchorMinX", 256);
    b.Value("AnchorMinY", 512);
    b.Value("AnchorMaxX", 1024);
    b.Value("AnchorMaxY", 2048);
    // The four anchor bits together: 256 + 512 + 1024 + 2048 = 3840.
    b.Value("Anchors", 3840);
    b.Value("SizeDeltaX", 4096);
    b.Value("SizeDeltaY", 8192);
}

TRANSIL_DEFINE_ENUM(VexilEngine::Space, "VexilEngine", "Space", "VexilEngine")
{
    b.Value("World", 0);
    b.Value("Self", 1);
}
