/*
 * Splits its state in two: the module list, active module and selection belong to each
 * EventSystem, while the current system and the raycaster list are static and shared by all of
 * them. The inline accessors only read or write fields; changes that have consequences, such as a
 * new selection or module, go through methods in the .cpp. Event data objects point back to an
 * EventSystem and read its state directly.
 */
#pragma once
// EventSystem: the scene component through which the UI receives input. The first one enabled is `current`; it
// keeps the input modules of its game object, picks the active one every frame and lets it process, owns the
// selection, and casts a pointer through every registered raycaster into one sorted result list.
// RaycasterManager is the registry of enabled raycasters.
#include "Packages/UI/EventSystems/EventData.h"
#include "Packages/UI/EventSystems/UIBehaviour.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace VexilEngine::EventSystems {

using InputModuleList = Transil::List<BaseInputModule*>;
using RaycasterList = Transil::List<BaseRaycaster*>;
using RaycastResultList = Transil::List<RaycastResult>;

}  // namespace VexilEngine::EventSystems

namespace VexilEngine::EventSystems {

struct EventSystem : UIBehaviour {
    TRANSIL_CLASS(EventSystem);
    // Rebuilt at run time by UpdateModules and therefore not serialized. It holds the modules that
    // were active at that moment; Update does not search the game object again.
    TRANSIL_DECLARE_FIELD(InputModuleList*, m_SystemInputModules,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Null until Update picks a module, and again after OnDisableImpl.
    TRANSIL_DECLARE_FIELD(BaseInputModule*, m_CurrentInputModule,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // The attribute lets data saved under the name m_Selected load into this field. Setting it
    // does not select anything; it is only stored here for others to read.
    TRANSIL_DECLARE_FIELD(
        GameObject*, m_FirstSelected,
        .Attribute<VexilEngine::SerializeField>().Attribute<VexilEngine::FormerlySerializedAsAttribute>("m_Selected"));
    TRANSIL_DECLARE_FIELD(bool, m_sendNavigationEvents, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, m_DragThreshold, .Attribute<VexilEngine::SerializeField>());
    // Assign only through SetSelectedGameObject, which sends the events and keeps m_LastSelected
    // in step.
    TRANSIL_DECLARE_FIELD(GameObject*, m_CurrentSelected,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(GameObject*, m_LastSelected, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // True while SetSelectedGameObject is running, including the time spent in its handlers;
    // get_alreadySelecting lets a handler check before it tries to select.
    TRANSIL_DECLARE_FIELD(bool, m_SelectionGuard, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(BaseEventData*, m_DummyData, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    static EventSystem* s_Current;

    void Ctor();
    static EventSystem* get_current() { return s_Current; }
    // A plain assignment: from then on Update does its work only on the system given here, and
    // with null on none.
    static void set_current(EventSystem* value) { s_Current = value; }
    bool get_sendNavigationEvents() { return m_sendNavigationEvents; }
    void set_sendNavigationEvents(bool value) { m_sendNavigationEvents = value; }
    int32_t get_pixelDragThreshold() { return m_DragThreshold; }
    void set_pixelDragThreshold(int32_t value) { m_DragThreshold = value; }
    BaseInputModule* get_currentInputModule() { return m_CurrentInputModule; }
    GameObject* get_firstSelectedGameObject() { return m_FirstSelected; }
    void set_firstSelectedGameObject(GameObject* value) { m_FirstSelected = value; }
    GameObject* get_currentSelectedGameObject() { return m_CurrentSelected; }
    GameObject* get_lastSelectedGameObject() { return m_LastSelected; }
    bool get_alreadySelecting() { return m_SelectionGuard; }
    BaseEventData* get_baseEventDataCache();

    // Call this whenever a module is added, removed, enabled or disabled, since the list does not
    // follow such changes by itself.
    void UpdateModules();
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer);
    // Supplies the cached event, so handlers receive event data even when no pointer or key event
    // caused the selection.
    void SetSelectedGameObject(GameObject* selected) { SetSelectedGameObject(selected, get_baseEventDataCache()); }
    void RaycastAll(PointerEventData* eventData, RaycastResultList* raycastResults);
    // Asks about pointer -1, the id a newly constructed PointerEventData carries.
    bool IsPointerOverGameObject() { return IsPointerOverGameObject(-1); }
    bool IsPointerOverGameObject(int32_t pointerId);
    // Negative when lhs sorts first.
    static int32_t RaycastComparer(RaycastResult lhs, RaycastResult rhs);

    void Update();
    void OnEnableImpl();
    void OnDisableImpl();
    Transil::String* ToStringImpl();

private:
    // Does nothing if the module is already current, so a module is not restarted needlessly.
    void ChangeEventModule(BaseInputModule* module);
    void TickModules();
};

// Has only static members. The registry is shared by all event systems, so a raycaster registers
// once, whichever system is current.
struct RaycasterManager : Transil::Object {
    TRANSIL_CLASS(RaycasterManager);
    static RaycasterList* s_Raycasters;
    static void AddRaycaster(BaseRaycaster* baseRaycaster);
    static void RemoveRaycasters(BaseRaycaster* baseRaycaster);
    // The live list itself, in registration order.
    static RaycasterList* GetRaycasters();
};

}  // namespace VexilEngine::EventSystems
