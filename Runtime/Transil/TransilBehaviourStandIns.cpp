// Minimal bodies of the script behaviour's operations whose real definitions live in the lifecycle, message
// and coroutine files (TransilBehaviourLifecycle.cpp, TransilBehaviourMessages.cpp,
// TransilBehaviourCoroutines.cpp). Each file that lands removes its functions from here; the file goes once
// all three have.
#include "Runtime/Transil/TransilBehaviour.h"

// ---- Coroutines ----
void TransilBehaviour::VisitCoroutineScriptObjects(void (*)(ScriptingObjectPtr, void*), void*) {}
NativeCoroutine* TransilBehaviour::CreateCoroutine(TransilBehaviour&, ScriptingObjectPtr, const ScriptMethodSlot&)
{
    return nullptr;
}
void TransilBehaviour::StopAllCoroutines() {}
