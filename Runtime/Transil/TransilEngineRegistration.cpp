/*
 * Gives the class registry a register callback for TextAsset and for TransilScript, with their
 * three other lifecycle callbacks left null, and leaves TransilBehaviour to set up its own through
 * a separate function.
 */
#include "Runtime/Transil/TransilEngineRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Transil/TextAsset.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"

void RegisterTransilEngineClassLifecycles()
{
    // TransilScript's register callback registers TextAsset first, whichever runs first.
    SetClassLifecycleCallbacks(TextAsset::GetClassIDStatic(), &TextAsset::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(TransilScript::GetClassIDStatic(), &TransilScript::RegisterClass, nullptr, nullptr,
                               nullptr);
    RegisterTransilBehaviourClassLifecycle();
}
