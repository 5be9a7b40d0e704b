/*
 * Calls the script method an animation event names on the script behaviours of one game object.
 * FireAnimationEvent walks the object's components, looks the method up through each behaviour's
 * class hierarchy and lets AddEventArgument turn the event's payload into the single argument, if
 * the method takes one. The sending state is written into the event before the argument is built
 * and cleared again afterwards, so it holds just for the delivery. Two installed function pointers
 * are shared state: the filler is used while an argument is built, the wrapper release is merely
 * stored and handed back.
 */
#include "Runtime/Animation/AnimationEvents.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Transil/ScriptingInvocation.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Animation/Internal/AnimationShared.h"

namespace {

using animation_internal::kTransilBehaviourClassID;

// Element-type codes of the parameter kinds an event converts to.
enum : int {
    kKindInt32 = 8,
    kKindSingle = 12,
    kKindString = 14,
    // This kind alone is not enough: a value type must also be an enum to be accepted, so a plain
    // struct is refused.
    kKindValueType = 17,
    kKindClass = 18,
};

AnimationEventFiller s_EventFiller = nullptr;
AnimationStateWrapperRelease s_WrapperRelease = nullptr;

// Adds the argument the method's one parameter asks for; false for a parameter type events do not pass.
bool AddEventArgument(ScriptingInvocation& invocation, AnimationEvent& event, const CommonScriptingClasses* common)
{
    // Parameter 0 is read without looking at the count, so the caller must already know that the
    // method has exactly one.
    ScriptingTypePtr type = ScriptingMethodGetParamType(invocation.method, 0);
    const int kind = ScriptingTypeGetKind(type);
    ScriptingClassPtr klass = ScriptingTypeToClass(type);
    if (kind == kKindSingle) {
        invocation.arguments.AddFloat(event.floatParameter);
        return true;
    }
    if (kind == kKindInt32) {
        invocation.arguments.AddInt(event.intParameter);
        return true;
    }
    if (kind == kKindString) {
        invocation.arguments.AddString(event.data.c_str());
        return true;
    }
    // An enum travels as its integer value: an intParameter of 3 arrives as the enum value 3.
    if (klass != nullptr && kind == kKindValueType && ScriptingClassIsEnum(klass)) {
        invocation.arguments.AddInt(event.intParameter);
        return true;
    }
    // From here on the class decides, not the kind, and a missing common class simply rules its
    // branch out.
    if (common != nullptr && klass != nullptr && common->m_AnimationEvent != nullptr &&
        klass == common->m_AnimationEvent) {
        ScriptingObjectPtr object = ScriptingObjectNew(klass);
        if (s_EventFiller != nullptr)
            s_EventFiller(object, event);
        invocation.arguments.AddObject(object);
        return true;
    }
    if (common != nullptr && klass != nullptr && common->m_Object != nullptr &&
        (klass == common->m_Object || ScriptingClassIsSubclassOf(klass, common->m_Object))) {
        Object* target = event.objectReferenceParameter;
        // A null reference is still a valid argument, so the method is called with null rather
        // than refused.
        invocation.arguments.AddObject(target != nullptr ? GetOrCreateScriptingObject(target) : nullptr);
        return true;
    }
    return false;
}

}  // namespace

void SetAnimationEventFiller(AnimationEventFiller filler) { s_EventFiller = filler; }
void SetAnimationStateWrapperRelease(AnimationStateWrapperRelease release) { s_WrapperRelease = release; }
AnimationStateWrapperRelease GetAnimationStateWrapperRelease() { return s_WrapperRelease; }

bool FireAnimationEvent(AnimationEvent& event, Vexil::Component& component, AnimationState* state)
{
    Vexil::GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return false;
    TransilManager* manager = GetTransilManager();
    const CommonScriptingClasses* common = manager != nullptr ? &manager->GetCommonClasses() : nullptr;
    // The count is read again on each turn because a called method may add or remove components.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        if (gameObject->GetComponentClassIDAtIndex(i) != kTransilBehaviourClassID)
            continue;
        auto& behaviour = static_cast<TransilBehaviour&>(gameObject->GetComponentAtIndex(i));
        ScriptingObjectPtr instance = behaviour.GetInstance();
        if (instance == nullptr)
            continue;
        ScriptingMethodPtr method = FindScriptingMethodInHierarchy(behaviour.GetClass(), event.functionName.c_str(), 0);
        if (method == nullptr)
            continue;
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        invocation.objectInstanceID = behaviour.GetInstanceID();
        // This must precede AddEventArgument, whose filler receives the event and can copy the
        // sender from it.
        event.stateSender = state;
        const int parameters = ScriptingMethodGetParamCount(method);
        bool callable = parameters == 0;
        if (parameters == 1)
            callable = AddEventArgument(invocation, event, common);
        // A refusal is logged against this behaviour and the walk goes on, so later behaviours
        // still get the event.
        if (!callable) {
            VEXIL_ERROR_OBJECT(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have "
                                            "either 0 or 1 parameters and the parameter can only be: string, float, "
                                            "int, enum, Object and AnimationEvent.",
                                            event.functionName.c_str(), behaviour.GetScriptClassName().c_str())
                                   .c_str(),
                               behaviour.GetInstanceID());
            event.stateSender = nullptr;
            continue;
        }
        // The earlier value is saved and put back, so an event fired from inside another event's
        // method does not lift the outer ban.
        const bool wasForbidden = IsImmediateDestroyForbidden();
        SetImmediateDestroyForbidden(true);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = invocation.Invoke(&exception);
        SetImmediateDestroyForbidden(wasForbidden);
        // A method declared to return IEnumerator is run as a coroutine; a null result or an
        // exception starts nothing.
        if (result != nullptr && exception == nullptr && common != nullptr &&
            ScriptingTypeToClass(ScriptingMethodGetReturnType(method)) == common->m_System_IEnumerator)
            behaviour.StartCoroutineAuto(result);
        event.stateSender = nullptr;
        event.animatorStateInfo = nullptr;
        event.animatorClipInfo = nullptr;
    }
    // True means the object was active, even when no behaviour had the method.
    return true;
}
