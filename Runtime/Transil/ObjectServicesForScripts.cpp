#include "Runtime/Transil/ObjectServicesForScripts.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Serialization/LabelAllocator.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"

#include <algorithm>
#include <vector>

namespace {

bool IsOfClass(const Object& object, int classID) { return IsDerivedFromClassID(object.GetClassID(), classID); }

// The count is read again after each call: disabling a behaviour may add or remove components.
void DisableBehaviours(Vexil::GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Vexil::Component& component = gameObject.GetComponentAtIndex(i);
        if (IsOfClass(component, Behaviour::GetClassIDStatic()))
            static_cast<Behaviour&>(component).SetEnabled(false);
    }
}

}  // namespace

void DestroyFromScript(SInt32 instanceID, float delay)
{
    VEXIL_FAIL_IF(!IsInPlayMode(),
                  "Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                  "really want to destroy something in edit mode. Since this will destroy objects permanently.");
    Object* object = PPtrToObject(instanceID);
    if (object == nullptr)
        return;
    if (delay <= 0.0f) {
        if (IsOfClass(*object, Behaviour::GetClassIDStatic())) {
            static_cast<Behaviour*>(object)->SetEnabled(false);
        } else if (IsOfClass(*object, Vexil::GameObject::GetClassIDStatic())) {
            Vexil::GameObject& gameObject = static_cast<Vexil::GameObject&>(*object);
            DisableBehaviours(gameObject);
            // One level only: grandchildren stay enabled until the destruction reaches them. Children are
            // taken by instance ID, since disabling may change the hierarchy.
            if (Transform* transform = gameObject.GetTransformPtr()) {
                for (int i = 0; i < transform->GetChildrenCount(); ++i) {
                    const SInt32 childID = transform->GetChild(i).GetGameObjectPtr() != nullptr
                                               ? transform->GetChild(i).GetGameObjectPtr()->GetInstanceID()
                                               : 0;
                    if (Object* child = PPtrToObject(childID))
                        DisableBehaviours(static_cast<Vexil::GameObject&>(*child));
                    transform = gameObject.GetTransformPtr();
                    if (transform == nullptr)
                        break;
                }
            }
        }
        // Disabling ran script code, which may have destroyed the object.
        object = PPtrToObject(instanceID);
        if (object == nullptr)
            return;
    }
    DestroyObjectDelayed(object, delay);
}

void DestroyImmediateFromScript(Object* object, bool)
{
    // The script's flag is not honoured: deleting an asset from a running game would lose stored data.
    VEXIL_FAIL_IF_OBJECT(object != nullptr && object->IsPersistent(), object->GetInstanceID(),
                         "DestroyImmediate refused: the object is an asset. Assets are unloaded, never destroyed.");
    DestroyObjectImmediate(object);
}

void UnloadAssetFromScript(Object* object)
{
    if (object == nullptr)
        return;
    // A scene object deleted as if it were an asset would leave its game object with a dangling component.
    VEXIL_FAIL_IF_OBJECT(!object->IsPersistent(), object->GetInstanceID(),
                         "UnloadAsset can only unload assets: this object belongs to a scene. Use Destroy instead.");
    DeleteObjectLocked(object);
}

// ---- Script assets ----

namespace {

// The engine side of a script asset: a script behaviour with a new instance ID, its script attached by
// `attach`, then reset and awoken as objects made by code are.
template <class Attach>
TransilBehaviour* CreateScriptableObjectBehaviour(Attach attach)
{
    Object* object =
        CreateObjectFromClassID(TransilBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    TransilBehaviour* behaviour = static_cast<TransilBehaviour*>(object);
    attach(*behaviour);
    behaviour->ResetAndAwakeFromCode();
    return behaviour;
}

}  // namespace

ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr typeObject)
{
    ScriptingClassPtr klass = ScriptingTypeObjectToClass(typeObject);
    if (klass == nullptr)
        return nullptr;
    TransilBehaviour* behaviour =
        CreateScriptableObjectBehaviour([klass](TransilBehaviour& made) { made.SetScriptClass(klass, nullptr); });
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}

ScriptingObjectPtr CreateScriptableObjectFromName(const char* name)
{
    if (name == nullptr)
        name = "";
    TransilScript* script = FindScriptByClassName(name);
    VEXIL_FAIL_IF_V(
        script == nullptr, nullptr,
        FormatString("Instance of %s couldn't be created because there is no script with that name.", name).c_str());
    VEXIL_FAIL_IF_V(script->GetScriptType() != kScriptTypeScriptableObjectDerived, nullptr,
                    FormatString("Instance of %s couldn't be created. The the script class needs to derive from "
                                 "ScriptableObject.",
                                 name)
                        .c_str());
    VEXIL_FAIL_IF_V(
        script->GetClass() == nullptr, nullptr,
        FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!", name)
            .c_str());
    const SInt32 scriptID = script->GetInstanceID();
    TransilBehaviour* behaviour = CreateScriptableObjectBehaviour([scriptID](TransilBehaviour& made) {
        made.AssignScript(PPtr<TransilScript>::FromInstanceID(scriptID), nullptr);
    });
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}

void BindNewScriptableObject(ScriptingObjectPtr scriptObject)
{
    if (scriptObject == nullptr || ScriptingObjectGetInstanceID(scriptObject) != 0)
        return;
    ScriptingClassPtr klass = ScriptingObjectGetClass(scriptObject);
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    const char* className = ScriptingClassGetName(klass);
    VEXIL_WARNING(
        FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of "
                     "new %s.",
                     nameSpace, nameSpace[0] != '\0' ? "." : "", className, className)
            .c_str());
    CreateScriptableObjectBehaviour(
        [klass, scriptObject](TransilBehaviour& made) { made.SetScriptClass(klass, scriptObject); });
}

// ---- Finding objects of a script type ----

namespace {

bool IsGameObjectActive(Vexil::GameObject* gameObject)
{
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

// Whether mode and flags leave the object out of the result.
bool IsLeftOut(Object& object, int mode)
{
    if ((object.GetHideFlags() & Object::kDontSaveInEditor) != 0 && mode != 2)
        return true;
    if (mode != 1)
        return false;
    if (object.IsPersistent())
        return true;
    const int classID = object.GetClassID();
    if (IsDerivedFromClassID(classID, Vexil::GameObject::GetClassIDStatic()))
        return !static_cast<Vexil::GameObject&>(object).IsActiveInHierarchy();
    if (classID == TransilBehaviour::GetClassIDStatic()) {
        TransilBehaviour& behaviour = static_cast<TransilBehaviour&>(object);
        return behaviour.GetScriptType() != kScriptTypeScriptableObjectDerived &&
               !IsGameObjectActive(behaviour.GetGameObjectPtr());
    }
    if (IsDerivedFromClassID(classID, Vexil::Component::GetClassIDStatic()))
        return !IsGameObjectActive(static_cast<Vexil::Component&>(object).GetGameObjectPtr());
    return false;
}

// The instance IDs of the objects of the engine class `classID` that may be of the script class `klass`: a
// script behaviour is one only through its script object, whose class is known without a lookup, so the many
// behaviours of other classes are left out here, before the sort, rather than one by one after it.
struct ScriptTypeWalk {
    int classID;
    ScriptingClassPtr klass;
    std::vector<SInt32>* ids;
    // The last script class met and whether it is `klass` or derives from it: a scene's behaviours come in
    // runs of a few classes.
    ScriptingClassPtr lastClass = nullptr;
    bool lastIsOfType = false;
};

void VisitForScriptType(SInt32 instanceID, Object* object, void* userData)
{
    ScriptTypeWalk& walk = *static_cast<ScriptTypeWalk*>(userData);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), walk.classID))
        return;
    if (object->GetClassID() == TransilBehaviour::GetClassIDStatic()) {
        // A behaviour has no wrapper but its script object.
        ScriptingObjectPtr instance = object->GetCachedScriptingObject();
        if (instance == nullptr)
            return;
        ScriptingClassPtr klass = ScriptingObjectGetClass(instance);
        if (klass != walk.lastClass) {
            walk.lastClass = klass;
            walk.lastIsOfType = ScriptingClassIsSubclassOf(klass, walk.klass);
        }
        if (!walk.lastIsOfType)
            return;
    }
    walk.ids->push_back(instanceID);
}

}  // namespace

ScriptingArrayPtr FindObjectsOfScriptType(ScriptingObjectPtr typeObject, int mode)
{
    ScriptingClassPtr klass = ScriptingTypeObjectToClass(typeObject);
    VEXIL_FAIL_IF_V(klass == nullptr, nullptr, "FindAllObjectsOfType: Invalid Type");
    const int classID = ClassIDForScriptingClass(klass);
    VEXIL_FAIL_IF_V(
        classID < 0 || GetClassRecord(classID) == nullptr, nullptr,
        FormatString("FindAllObjectsOfType: The type has to be derived from VexilEngine.Object. Type is %s.",
                     ScriptingClassGetName(klass))
            .c_str());
    std::vector<SInt32> ids;
    if (InstanceIDMap* map = GetInstanceIDMap()) {
        ScriptTypeWalk walk{classID, klass, &ids};
        map->ForEachEntry(&VisitForScriptType, &walk);
    }
    std::sort(ids.begin(), ids.end());

    // Up to 248 wrappers on the stack (scanned by the collector), the rest in temporary memory; the wrappers
    // of engine objects are also held by their objects' handles.
    constexpr size_t kOnStack = 248;
    ScriptingObjectPtr onStack[kOnStack];
    std::vector<ScriptingObjectPtr, LabelAllocator<ScriptingObjectPtr, kMemTempAlloc>> beyond;
    size_t kept = 0;
    for (SInt32 id : ids) {
        Object* object = PPtrToObject(id);
        if (object == nullptr || IsLeftOut(*object, mode))
            continue;
        ScriptingObjectPtr wrapper = GetOrCreateScriptingObject(object);
        if (wrapper == nullptr || !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
            continue;
        if (kept < kOnStack)
            onStack[kept] = wrapper;
        else
            beyond.push_back(wrapper);
        ++kept;
    }
    ScriptingArrayPtr array = ScriptingArrayNew(klass, SInt32(kept));
    for (size_t i = 0; i < kept; ++i)
        ScriptingArraySetObject(array, SInt32(i), i < kOnStack ? onStack[i] : beyond[i - kOnStack]);
    return array;
}
