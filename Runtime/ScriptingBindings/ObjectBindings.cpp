// Object, Component, GameObject and Behaviour: creating, cloning, naming, finding and destroying objects,
// component queries, activation, layers and tags.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/Transil/ComponentQueriesByScriptType.h"
#include "Runtime/Transil/ObjectServicesForScripts.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Platform/Transil/Class.h"
#include "Platform/Transil/String.h"

namespace VexilEngine::Bindings {

using Transil::String;
using Transil::TypeObject;

namespace {

// Object_ToString compares this with GetClassID() before it casts to TransilBehaviour without a
// runtime check, so the number has to match the class ID that type reports.
constexpr int kTransilBehaviourClassID = 114;
constexpr int kFindSceneObjectsOnly = 1;

// A null string is told apart from an empty one before the text is converted.
UInt16 TagFromScriptingString(String* tag)
{
    // The converted text sits in a local because c_str() points into it until the lookup is done.
    // A std::string has no null state, so the null test looks at the script string itself.
    std::string name = ToUtf8(tag);
    return ScriptTagNameToTag(tag != nullptr ? name.c_str() : nullptr);
}

// The address given is one pointer past the slot to fill, so index -1 steps back by one pointer:
// with 8-byte pointers, 0x1008 writes to 0x1000. The store is raw and unchecked; the caller must
// supply the address just after a writable pointer slot.
void WriteFastPathResult(intptr_t oneFurtherThanResultValue, void* result)
{
    reinterpret_cast<void**>(oneFurtherThanResultValue)[-1] = result;
}

// A message name as UTF-8, with its length and hash. Messages go out every frame under short ASCII names: those
// are copied into the buffer as they are, hashed on the way; any other name is converted into longName.
constexpr int32_t kShortMessageName = 64;
// The caller owns both stores, so the characters outlive this function whichever path filled them.
// Exactly one of the two backs the returned name.
ScriptMessageName MessageNameUtf8(String* name, char (&buffer)[kShortMessageName], std::string& longName)
{
    // A null name is given length 64, which fails the test below, so it never reaches
    // name->Chars() and goes to the conversion path. The longest name the buffer takes is 63
    // units, which leaves the last byte for the terminator.
    const int32_t length = name != nullptr ? name->Length() : kShortMessageName;
    if (length < kShortMessageName) {
        const char16_t* units = name->Chars();
        // The hash grows byte by byte in text order from kHashStart. An empty name skips the loop
        // and returns length 0 with the hash still at kHashStart.
        UInt32 hash = ScriptMessageName::kHashStart;
        int32_t i = 0;
        // Below 0x80 one UTF-16 unit is exactly one UTF-8 byte, so the narrowing cast loses
        // nothing. A zero unit or a non-ASCII one ends the loop early.
        for (; i < length && units[i] != 0 && units[i] < 0x80; ++i) {
            buffer[i] = char(units[i]);
            hash = ScriptMessageName::HashStep(hash, buffer[i]);
        }
        // Only a name copied to its end is accepted: "Hit" stops with i at 3 and leaves "Hit" plus
        // the terminator. After an early stop the half-filled buffer and the partial hash are
        // dropped, and the whole name is converted again below.
        if (i == length) {
            buffer[i] = '\0';
            return ScriptMessageName(buffer, size_t(length), hash);
        }
    }
    longName = ToUtf8(name);
    // This constructor gets no length, so the name ends at the first zero byte of the converted
    // text.
    return ScriptMessageName(longName.c_str());
}

}  // namespace

// ---- Behaviour ----

int32_t Behaviour_get_enabled(Behaviour* self) { return GetNative<::Behaviour>(self).GetEnabled() ? 1 : 0; }
void Behaviour_set_enabled(Behaviour* self, int32_t value) { GetNative<::Behaviour>(self).SetEnabled(value != 0); }
int32_t Behaviour_get_isActiveAndEnabled(Behaviour* self)
{
    // The answer comes from the registration with the manager, not from combining the enabled flag
    // with the activity of the game object here.
    return GetNative<::Behaviour>(self).IsAddedToManager() ? 1 : 0;
}

// ---- Component ----

Transform* Component_get_transform(Component* self)
{
    Vexil::GameObject* gameObject = GetNative<Vexil::Component>(self).GetGameObjectPtr();
    // A component without a game object raises, while a game object without components quietly
    // gives null, so scripts can tell the two apart.
    if (gameObject == nullptr)
        RaiseVexilException("The component is not attached to any game object!");
    if (gameObject->GetComponentCount() == 0)
        return nullptr;
    // The component at index 0 is taken to be the transform with no type check. Code that adds or
    // reorders components must keep the transform first, or scripts would receive another
    // component under the Transform type.
    return WrapperOf<Transform>(&gameObject->GetComponentAtIndex(0));
}

GameObject* Component_get_gameObject(Component* self)
{
    // Unlike Component_get_transform, there is no check here for a detached component; the pointer
    // goes to WrapperOf as it is.
    return WrapperOf<GameObject>(GetNative<Vexil::Component>(self).GetGameObjectPtr());
}

void Component_GetComponentFastPath(Component* self, TypeObject* type, intptr_t oneFurtherThanResultValue)
{
    // The slot is set to null before raising, because the exception leaves the function and the
    // caller's slot would otherwise keep whatever it held before.
    if (GetNativeOrNull(self) == nullptr) {
        WriteFastPathResult(oneFurtherThanResultValue, nullptr);
        RaiseNullExceptionObject(self);
    }
    Vexil::GameObject* gameObject = GetNative<Vexil::Component>(self).GetGameObjectPtr();
    WriteFastPathResult(oneFurtherThanResultValue,
                        gameObject != nullptr ? FindComponentOfScriptType(*gameObject, type) : nullptr);
}

void Component_GetComponentsForListInternal(Component* self, TypeObject* searchType, Transil::Object* resultList)
{
    Vexil::GameObject* gameObject = GetNative<Vexil::Component>(self).GetGameObjectPtr();
    // With no game object there is nothing to search, and the caller's list is left as it was.
    if (gameObject == nullptr)
        return;
    // The fields are positional; GameObject_GetComponentsInternal shows their order. Here the
    // search stays on this one object and includes inactive ones, and matches are delivered
    // through resultList, so the return value of the query is ignored.
    ComponentQuery query{gameObject, searchType, resultList, false, false, true, 0, false};
    QueryComponentsOfScriptType(query);
}

// ---- GameObject ----

void GameObject_Internal_CreateGameObject(GameObject* self, String* name)
{
    std::string text = ToUtf8(name);
    Vexil::GameObject& gameObject = CreateGameObjectFromScript(name != nullptr ? text.c_str() : nullptr);
    // The script object already exists when this runs, so the new native object is tied to it
    // instead of getting a second wrapper. A null self skips only this link; the game object is
    // created all the same.
    if (self != nullptr)
        ConnectScriptingWrapper(gameObject, self);
}

Component* GameObject_Internal_AddComponentWithType(GameObject* self, TypeObject* type)
{
    Vexil::GameObject& gameObject = GetNative<Vexil::GameObject>(self);
    // The receiver has been resolved by now, so a dead game object is reported before the type is
    // looked at. A null type travels on as a null class, which leaves the response to
    // AddComponentFromScript.
    ScriptingClassPtr klass = type != nullptr ? ScriptingTypeObjectToClass(type) : nullptr;
    return WrapperOf<Component>(AddComponentFromScript(&gameObject, klass));
}

Component* GameObject_GetComponent(GameObject* self, TypeObject* type)
{
    // The fifth field is true only in this query, and the result is then cast to a single
    // Component. The other callers leave it false, and the one that uses the result casts it to an
    // array, so flag and cast must change together.
    ComponentQuery query{&GetNative<Vexil::GameObject>(self), type, nullptr, false, true, true, 0, false};
    return static_cast<Component*>(QueryComponentsOfScriptType(query));
}

void GameObject_GetComponentFastPath(GameObject* self, TypeObject* type, intptr_t oneFurtherThanResultValue)
{
    if (GetNativeOrNull(self) == nullptr) {
        WriteFastPathResult(oneFurtherThanResultValue, nullptr);
        RaiseNullExceptionObject(self);
    }
    WriteFastPathResult(oneFurtherThanResultValue, FindComponentOfScriptType(GetNative<Vexil::GameObject>(self), type));
}

Transil::ArrayBase* GameObject_GetComponentsInternal(GameObject* self, TypeObject* type,
                                                     int32_t useSearchTypeAsArrayReturnType, int32_t recursive,
                                                     int32_t includeInactive, int32_t reverse,
                                                     Transil::Object* resultList)
{
    // The int32 arguments are flags in which anything nonzero counts as true; a reverse of 2 is
    // stored as 1.
    ComponentQuery query{&GetNative<Vexil::GameObject>(self),
                         type,
                         resultList,
                         recursive != 0,
                         false,
                         includeInactive != 0,
                         reverse != 0 ? 1 : 0,
                         useSearchTypeAsArrayReturnType != 0};
    return static_cast<Transil::ArrayBase*>(QueryComponentsOfScriptType(query));
}

Transform* GameObject_get_transform(GameObject* self)
{
    Vexil::GameObject& gameObject = GetNative<Vexil::GameObject>(self);
    return gameObject.GetComponentCount() > 0 ? WrapperOf<Transform>(&gameObject.GetComponentAtIndex(0)) : nullptr;
}

int32_t GameObject_get_layer(GameObject* self) { return int32_t(GetNative<Vexil::GameObject>(self).GetLayer()); }
void GameObject_set_layer(GameObject* self, int32_t value)
{
    GetNative<Vexil::GameObject>(self).SetLayer(UInt32(value));
}
int32_t GameObject_get_active(GameObject* self)
{
    // This reports the state in the hierarchy, whereas GameObject_set_active changes the object
    // through SetActive. Under an inactive parent an object that was just activated can therefore
    // still read as 0; GameObject_get_activeSelf gives its own flag.
    return GetNative<Vexil::GameObject>(self).IsActiveInHierarchy() ? 1 : 0;
}
void GameObject_set_active(GameObject* self, int32_t value)
{
    GetNative<Vexil::GameObject>(self).SetActive(value != 0);
}
void GameObject_SetActive(GameObject* self, int32_t value) { GetNative<Vexil::GameObject>(self).SetActive(value != 0); }
int32_t GameObject_get_activeSelf(GameObject* self) { return GetNative<Vexil::GameObject>(self).IsActive() ? 1 : 0; }
int32_t GameObject_get_activeInHierarchy(GameObject* self)
{
    return GetNative<Vexil::GameObject>(self).IsActiveInHierarchy() ? 1 : 0;
}
void GameObject_SetActiveRecursively(GameObject* self, int32_t state)
{
    GetNative<Vexil::GameObject>(self).SetActiveRecursively(state != 0);
}

String* GameObject_get_tag(GameObject* self)
{
    Vexil::GameObject& gameObject = GetNative<Vexil::GameObject>(self);
    TagManager* tags = GetTagManagerPtr();
    // A named string gives the reference below something that lives to the end of the function
    // when there is no tag manager. A missing manager and a tag without a name then both end in
    // the same exception.
    const std::string empty;
    const std::string& name = tags != nullptr ? tags->TagToString(gameObject.GetTag()) : empty;
    if (name.empty())
        RaiseVexilException("GameObject has undefined tag!");
    return ToScriptString(name.c_str());
}

void GameObject_set_tag(GameObject* self, String* tag)
{
    // Resolving the receiver first means a dead object is reported ahead of any problem with the
    // tag text.
    Vexil::GameObject& gameObject = GetNative<Vexil::GameObject>(self);
    gameObject.SetTag(TagFromScriptingString(tag));
}

GameObject* GameObject_FindGameObjectWithTag(String* tag)
{
    return WrapperOf<GameObject>(FindGameObjectWithTag(TagFromScriptingString(tag)));
}

GameObject* GameObject_Find(String* name)
{
    std::string path = ToUtf8(name);
    ::Transform* found = FindGameObjectByPath(path.c_str());
    // The path lookup yields a transform, so a hit is mapped to its game object and a miss becomes
    // null, not an exception.
    return found != nullptr ? WrapperOf<GameObject>(found->GetGameObjectPtr()) : nullptr;
}

// Whether a receiver was found is not reported to scripts.
void GameObject_SendMessage(GameObject* self, String* methodName, Transil::Object* value, int32_t)
{
    Vexil::GameObject& gameObject = GetNative<Vexil::GameObject>(self);
    // Both stores live in this frame, so the characters of the name stay valid for the whole send,
    // including any script code that runs inside it.
    char buffer[kShortMessageName];
    std::string longName;
    SendScriptMessage(gameObject, MessageNameUtf8(methodName, buffer, longName), value);
}

void GameObject_BroadcastMessage(GameObject* self, String* methodName, Transil::Object* value, int32_t)
{
    Vexil::GameObject& gameObject = GetNative<Vexil::GameObject>(self);
    char buffer[kShortMessageName];
    std::string longName;
    BroadcastScriptMessage(gameObject, MessageNameUtf8(methodName, buffer, longName), value);
}

// ---- Object ----

String* Object_get_name(Object* self) { return ToScriptString(GetNativeObject(self)->GetName()); }
void Object_set_name(Object* self, String* value)
{
    ::Object* object = GetNativeObject(self);
    std::string name = ToUtf8(value);
    object->SetName(name.c_str());
}
void Object_set_hideFlags(Object* self, int32_t value) { GetNativeObject(self)->SetHideFlags(UInt32(value)); }

String* Object_ToString(Object* self)
{
    ::Object* object = GetNativeOrNull(self);
    // A null or destroyed object is described as "null" instead of raising, so scripts can print
    // any reference.
    if (object == nullptr)
        return ToScriptString("null");
    // Script behaviours show their own class name without a prefix; other objects get the engine
    // namespace. A game object named Root reads "Root (VexilEngine.GameObject)".
    std::string type;
    if (object->GetClassID() == kTransilBehaviourClassID)
        type = static_cast<::TransilBehaviour*>(object)->GetScriptClassName();
    else
        type = std::string("VexilEngine.") + object->GetClassName();
    std::string text = std::string(object->GetName()) + " (" + type + ")";
    return ToScriptString(text.c_str());
}

Object* Object_Internal_CloneSingle(Object* data)
{
    return WrapperOf<Object>(InstantiateObject(*GetNativeObject(data)));
}

Object* Object_INTERNAL_CALL_Internal_InstantiateSingle(Object* data, Vector3* position, Quaternion* rotation)
{
    ::Object& source = *GetNativeObject(data);
    // The source has been resolved before these reads. Neither pointer is tested for null, so the
    // caller must pass both a position and a rotation.
    Vector3f where(position->x, position->y, position->z);
    Quaternionf turn(rotation->x, rotation->y, rotation->z, rotation->w);
    return WrapperOf<Object>(InstantiateObjectAt(source, where, turn));
}

// Only the instance ID is handed on, with no liveness check in this function. An ID, unlike a raw
// pointer, can still be looked up after a delay during which the object may have gone.
void Object_Destroy(Object* obj, float t) { DestroyFromScript(ScriptingObjectGetInstanceID(obj), t); }

void Object_DestroyImmediate(Object* obj, int32_t allowDestroyingAssets)
{
    // A null or already destroyed object is skipped without an exception, so destroying twice is
    // harmless to the script.
    if (::Object* object = GetNativeOrNull(obj))
        DestroyImmediateFromScript(object, allowDestroyingAssets != 0);
}

void Object_DontDestroyOnLoad(Object* target)
{
    if (::Object* object = GetNativeOrNull(target))
        DontDestroyOnLoad(object);
}

Transil::ArrayBase* Object_FindObjectsOfType(TypeObject* type)
{
    return FindObjectsOfScriptType(type, kFindSceneObjectsOnly);
}

// ---- LayerMask ----

String* LayerMask_LayerToName(int32_t layer)
{
    TagManager* tags = GetTagManagerPtr();
    // The c_str() pointer is used up within this one expression, so it holds even if the name is a
    // temporary. Without a tag manager the name is empty.
    return ToScriptString(tags != nullptr ? tags->LayerIndexToName(UInt32(layer)).c_str() : "");
}

int32_t LayerMask_NameToLayer(String* layerName)
{
    TagManager* tags = GetTagManagerPtr();
    // Without a tag manager the answer is -1, which is no valid layer index.
    return tags != nullptr ? tags->LayerNameToIndex(ToUtf8(layerName)) : -1;
}

}  // namespace VexilEngine::Bindings
