/*
 * Records the life-cycle hooks shared by UI components as named virtual slots and implements the
 * two state queries, IsActive and IsDestroyed.
 */
#include "Packages/UI/EventSystems/UIBehaviour.h"

namespace VexilEngine::EventSystems {

// The engine finds the hooks by name; each name's record is the virtual slot a derived class overrides.
TRANSIL_DEFINE_RECORD(UIBehaviour, "VexilEngine.EventSystems", "UIBehaviour", "Packages",
                      &Transil::ParentClassOf<TransilBehaviour>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_METHOD_AS(AwakeImpl, "Awake").Virtual();
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable").Virtual();
    TRANSIL_METHOD_AS(StartImpl, "Start").Virtual();
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable").Virtual();
    TRANSIL_METHOD_AS(OnDestroyImpl, "OnDestroy").Virtual();
    TRANSIL_METHOD_AS(IsActiveImpl, "IsActive").Virtual();
    TRANSIL_METHOD_AS(OnRectTransformDimensionsChangeImpl, "OnRectTransformDimensionsChange").Virtual();
    TRANSIL_METHOD_AS(OnBeforeTransformParentChangedImpl, "OnBeforeTransformParentChanged").Virtual();
    TRANSIL_METHOD_AS(OnTransformParentChangedImpl, "OnTransformParentChanged").Virtual();
    TRANSIL_METHOD_AS(OnDidApplyAnimationPropertiesImpl, "OnDidApplyAnimationProperties").Virtual();
    TRANSIL_METHOD_AS(OnCanvasGroupChangedImpl, "OnCanvasGroupChanged").Virtual();
    // Recorded without Virtual(), so unlike the hooks above it opens no slot for derived classes
    // to override.
    TRANSIL_METHOD(IsDestroyed);
}

bool UIBehaviour::IsActiveImpl()
{
    // The game object is consulted last, only after both checks on the component itself have
    // passed.
    return get_enabled() && get_isActiveAndEnabled() && get_gameObject()->get_activeInHierarchy();
}

// Can be asked of a component after its destruction: the scripting object remains while its native
// part is gone, and IsLive tests that part.
bool UIBehaviour::IsDestroyed() { return !IsLive(this); }

}  // namespace VexilEngine::EventSystems
