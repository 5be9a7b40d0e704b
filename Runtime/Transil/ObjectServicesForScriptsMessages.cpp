// Sending named messages to the script behaviours of a game object and of its children. Kept apart from the
// other object services: it builds on the behaviour's script calls.
#include "Runtime/Transil/ObjectServicesForScripts.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialization/LabelAllocator.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"

#include <vector>

namespace {

// Main thread only, as the sends are.
UInt64 s_SentByName = 0;

bool SendToBehaviours(Vexil::GameObject& gameObject, const ScriptMessageName& name, ScriptingObjectPtr argument);
bool BroadcastToHierarchy(Vexil::GameObject& gameObject, const ScriptMessageName& name, ScriptingObjectPtr argument);

}  // namespace

UInt64 ScriptMessagesSentByName() { return s_SentByName; }

bool SendScriptMessage(Vexil::GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    return SendScriptMessage(gameObject, ScriptMessageName(name), argument);
}

bool SendScriptMessage(Vexil::GameObject& gameObject, const ScriptMessageName& name, ScriptingObjectPtr argument)
{
    ++s_SentByName;
    return SendToBehaviours(gameObject, name, argument);
}

bool BroadcastScriptMessage(Vexil::GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    return BroadcastScriptMessage(gameObject, ScriptMessageName(name), argument);
}

bool BroadcastScriptMessage(Vexil::GameObject& gameObject, const ScriptMessageName& name, ScriptingObjectPtr argument)
{
    ++s_SentByName;
    return BroadcastToHierarchy(gameObject, name, argument);
}

namespace {

bool SendToBehaviours(Vexil::GameObject& gameObject, const ScriptMessageName& name, ScriptingObjectPtr argument)
{
    if (!gameObject.IsActiveInHierarchy() || gameObject.GetComponentCount() == 0)
        return false;
    const SInt32 gameObjectID = gameObject.GetInstanceID();
    const int behaviourClassID = TransilBehaviour::GetClassIDStatic();
    bool found = false;
    // The count is read again every step: receivers may add or remove components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Vexil::Component& component = gameObject.GetComponentAtIndex(i);
        if (component.GetClassID() != behaviourClassID)
            continue;
        TransilBehaviour& behaviour = static_cast<TransilBehaviour&>(component);
        if (behaviour.GetInstance() == nullptr)
            continue;
        // The class's message cache first (a name it has learnt), else the behaviour's lookup, which learns it.
        const TransilScriptCache* cache = behaviour.GetScriptCache();
        ScriptMethodSlot method;
        if (cache == nullptr || name.text == nullptr ||
            !cache->FindMessageMethod(name.hash, name.text, name.length, method.method))
            method = behaviour.FindMethod(name);
        if (method.IsEmpty())
            continue;
        behaviour.CallMethodWithCoroutine(method, argument);
        found = true;
        if (PPtrToObject(gameObjectID) == nullptr)
            return true;
    }
    return found;
}

bool BroadcastToHierarchy(Vexil::GameObject& gameObject, const ScriptMessageName& name, ScriptingObjectPtr argument)
{
    const SInt32 gameObjectID = gameObject.GetInstanceID();
    bool result = SendToBehaviours(gameObject, name, argument);
    Object* self = PPtrToObject(gameObjectID);
    if (self == nullptr)
        return result;
    Transform* transform = static_cast<Vexil::GameObject*>(self)->GetTransformPtr();
    if (transform == nullptr)
        return result;
    // The children as they were before any receiver of this level ran; those destroyed meanwhile are skipped.
    std::vector<SInt32, LabelAllocator<SInt32, kMemTempAlloc>> children;
    children.reserve(size_t(transform->GetChildrenCount()));
    for (int i = 0; i < transform->GetChildrenCount(); ++i) {
        Vexil::GameObject* child = transform->GetChild(i).GetGameObjectPtr();
        children.push_back(child != nullptr ? child->GetInstanceID() : 0);
    }
    for (SInt32 childID : children) {
        if (Object* child = PPtrToObject(childID))
            result = BroadcastToHierarchy(*static_cast<Vexil::GameObject*>(child), name, argument) || result;
    }
    return result;
}

}  // namespace
