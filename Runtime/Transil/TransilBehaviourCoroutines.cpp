// The script behaviour's coroutine operations: starting from an iterator, stopping by method name, by
// iterator, by record and all at once, over the behaviour's ring of running coroutines.
#include "Runtime/Transil/TransilBehaviour.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Transil/Coroutine.h"
#include "Runtime/Transil/TransilScript.h"

// Passes the behaviour as owner along with its ring and the slot's runtime method.
// StartCoroutineAuto gives a default slot, since it knows the iterator but not the method that
// made it.
NativeCoroutine* TransilBehaviour::CreateCoroutine(TransilBehaviour& behaviour, ScriptingObjectPtr enumerator,
                                                   const ScriptMethodSlot& method)
{
    return NativeCoroutine::Create(&behaviour, behaviour.m_Coroutines, enumerator, method.method);
}

ScriptingObjectPtr TransilBehaviour::StartCoroutineAuto(ScriptingObjectPtr enumerator)
{
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    // A missing game object counts as inactive: the error is logged and null returned before any
    // coroutine is created.
    VEXIL_FAIL_IF_OBJECT_V(
        gameObject == nullptr || !gameObject->IsActiveInHierarchy(), GetInstanceID(), nullptr,
        FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()).c_str());
    return WrapCoroutineForScripts(CreateCoroutine(*this, enumerator, ScriptMethodSlot()));
}

void TransilBehaviour::StopCoroutineByName(const char* name) { StopCoroutinesByMethodName(this, m_Coroutines, name); }

void TransilBehaviour::StopCoroutineViaEnumerator(ScriptingObjectPtr enumerator)
{
    StopCoroutinesByEnumerator(this, m_Coroutines, enumerator);
}

void TransilBehaviour::StopCoroutine(NativeCoroutine* coroutine) { StopCoroutineOfOwner(this, coroutine); }

void TransilBehaviour::StopAllCoroutines() { StopAllCoroutinesOfOwner(this, m_Coroutines); }

// Takes just the record, without naming this behaviour as owner the way StopCoroutine does; null
// is ignored.
void TransilBehaviour::StopCoroutineRecord(NativeCoroutine* coroutine)
{
    if (coroutine != nullptr)
        NativeCoroutine::Stop(coroutine);
}

void TransilBehaviour::VisitCoroutineScriptObjects(void (*visit)(ScriptingObjectPtr object, void* userData),
                                                   void* userData)
{
    // A null link means the ring was never set up, and the loop below would follow it.
    if (m_Coroutines.next == nullptr)
        return;
    // The head holds no coroutine and ends the walk: head, A, B, head gives two visits. The next
    // link is read after the visit, so the visitor must not unlink the node.
    for (ListNode<NativeCoroutine>* node = m_Coroutines.next; node != &m_Coroutines; node = node->next)
        visit(node->owner->m_CoroutineEnumerator, userData);
}
