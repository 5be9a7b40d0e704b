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
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy()) {
        const std::string message = FormatString(
            "Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name, GetName());
        LogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID());
        return nullptr;
    }
    const ScriptMethodSlot method = FindMethod(name);
    if (method.IsEmpty()) {
        const std::string message = FormatString("Coroutine '%s' couldn't be started!", name);
        LogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID());
        return nullptr;
    }
    return CallMethodWithCoroutine(method, argument);
}
