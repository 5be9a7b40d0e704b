/*
 * Calls the registration function of each group of classes in turn, then registers the
 * delayed-call manager directly, giving its RegisterClass and null for the three callbacks after
 * it.
 */
#include "Runtime/Objects/ObjectModelRegistration.h"

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/RectTransform.h"

void RegisterObjectModelClassLifecycles()
{
    RegisterSceneGraphClassLifecycles();
    RegisterRectTransformClassLifecycle();
    RegisterBehaviourClassLifecycle();
    RegisterManagerClassLifecycles();
    // The delayed-call manager has no registration list of its own.
    SetClassLifecycleCallbacks(DelayedCallManager::GetClassIDStatic(), &DelayedCallManager::RegisterClass, nullptr,
                               nullptr, nullptr);
}
