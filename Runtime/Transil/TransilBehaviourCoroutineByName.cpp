// Starting a coroutine by method name: the method is found and called through the behaviour's script calls,
// which start the coroutine when the method returns an iterator. Kept apart from the other coroutine
// operations, which need nothing of the script calls.
#include "Runtime/Transil/TransilBehaviour.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Transil/TransilScript.h"

NativeCoroutine* TransilBehaviour::StartCoroutineByName(const char* name, ScriptingObjectPtr argument)
{
    if (name == nullptr)
        name = "";
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    VEXIL_FAIL_IF_OBJECT_V(
        gameObject == nullptr || !gameObject->IsActiveInHierarchy(), GetInstanceID(), nullptr,
        FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name,
                     GetName())
            .c_str());
    const ScriptMethodSlot method = FindMethod(name);
    VEXIL_FAIL_IF_OBJECT_V(method.IsEmpty(), GetInstanceID(), nullptr,
                           FormatString("Coroutine '%s' couldn't be started!", name).c_str());
    return CallMethodWithCoroutine(method, argument);
}
