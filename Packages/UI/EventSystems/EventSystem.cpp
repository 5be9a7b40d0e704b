/*
 * Drives input for the UI once per frame and holds the selection and the raycaster registry.
 * Update runs only on the current event system: it ticks the modules, picks one, and lets it
 * process unless the choice has just changed. The module list is filled by UpdateModules, which
 * must have run before Update can find a module. Selection changes go through one guarded method
 * that notifies the old object and then the new one. RaycastAll gathers the hits of all live,
 * active raycasters in the registry and orders them with RaycastComparer.
 */
#include "Packages/UI/EventSystems/EventSystem.h"

#include "Packages/UI/EventSystems/ExecuteEvents.h"
#include "Packages/UI/EventSystems/InputModules.h"
#include "Packages/UI/EventSystems/Raycasters.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/StringBuilder.h"

namespace VexilEngine::EventSystems {

// Null means that no event system is in charge; OnEnableImpl fills it and OnDisableImpl empties
// it.
EventSystem* EventSystem::s_Current = nullptr;
RaycasterList* RaycasterManager::s_Raycasters = nullptr;

TRANSIL_DEFINE_CLASS(EventSystem, "VexilEngine.EventSystems", "EventSystem", "Packages", UIBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_current);
    TRANSIL_METHOD(set_current);
    TRANSIL_METHOD(get_sendNavigationEvents);
    TRANSIL_METHOD(set_sendNavigationEvents);
    TRANSIL_METHOD(get_pixelDragThreshold);
    TRANSIL_METHOD(set_pixelDragThreshold);
    TRANSIL_METHOD(get_currentInputModule);
    TRANSIL_METHOD(get_firstSelectedGameObject);
    TRANSIL_METHOD(set_firstSelectedGameObject);
    TRANSIL_METHOD(get_currentSelectedGameObject);
    TRANSIL_METHOD(get_lastSelectedGameObject);
    TRANSIL_METHOD(get_alreadySelecting);
    TRANSIL_METHOD(get_baseEventDataCache);
    TRANSIL_METHOD(UpdateModules);
    // The signature picks the two-argument form, because the bare name is ambiguous between the
    // two overloads.
    TRANSIL_OVERLOAD(SetSelectedGameObject, void(EventSystem::*)(GameObject*, BaseEventData*));
    TRANSIL_METHOD(RaycastAll);
    TRANSIL_OVERLOAD(IsPointerOverGameObject, bool(EventSystem::*)(int32_t));
    TRANSIL_METHOD(RaycastComparer);
    TRANSIL_METHOD(Update);
    // Recorded under the plain name, so the runtime finds it as OnEnable although the C++ method
    // has another name. The same holds for the two entries below.
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

void EventSystem::Ctor()
{
    m_SystemInputModules = InputModuleList::New();
    m_sendNavigationEvents = true;
    m_DragThreshold = 5;
}

BaseEventData* EventSystem::get_baseEventDataCache()
{
    // Built on first use and then shared by every selection made without its own event data. Since
    // it is one object, a used mark set by a handler stays on it until Reset is called.
    if (m_DummyData == nullptr)
        m_DummyData = Transil::New<BaseEventData>(this);
    return m_DummyData;
}

void EventSystem::UpdateModules()
{
    if (m_SystemInputModules == nullptr)
        m_SystemInputModules = InputModuleList::New();
    get_gameObject()->GetComponents<BaseInputModule>(m_SystemInputModules);
    // Runs backwards because RemoveAt shifts the later items down. With A, B, C and B inactive, C
    // is checked at 2, B is removed at 1, and A is checked at 0; a forward loop would step over C,
    // which would have moved into B's place.
    for (int32_t i = m_SystemInputModules->Count() - 1; i >= 0; --i) {
        BaseInputModule* module = m_SystemInputModules->get_Item(i);
        if (!IsLive(module) || !module->IsActive())
            m_SystemInputModules->RemoveAt(i);
    }
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer)
{
    // The refused call changes nothing: the selection that is already under way completes with its
    // own target.
    if (m_SelectionGuard) {
        Transil::String* text =
            Transil::String::Concat(Transil::String::New("Attempting to select "), Transil::ObjectToString(selected));
        Debug::LogError(Transil::String::Concat(text, Transil::String::New("while already selecting an object.")));
        return;
    }
    // A deselect or select handler that selects again would re-enter this half-way through the swap; the guard
    // refuses it (logged) instead.
    m_SelectionGuard = true;
    // Selecting the object that is already selected sends no events and leaves m_LastSelected
    // alone. The guard is already up here, so it must be lowered before returning, or every later
    // selection would be refused.
    if (SameObject(selected, m_CurrentSelected)) {
        m_SelectionGuard = false;
        return;
    }
    // The order matters to handlers. Going from A to B, A's deselect handler runs while A is still
    // the current selection; then A becomes the last one and B the current one, and B's select
    // handler already sees B as selected.
    ExecuteEvents::Execute<IDeselectHandler>(m_CurrentSelected, pointer, ExecuteEvents::get_deselectHandler());
    m_LastSelected = m_CurrentSelected;
    m_CurrentSelected = selected;
    ExecuteEvents::Execute<ISelectHandler>(m_CurrentSelected, pointer, ExecuteEvents::get_selectHandler());
    // Lowered only after both notifications, so neither handler can start a nested selection.
    m_SelectionGuard = false;
}

void EventSystem::RaycastAll(PointerEventData* eventData, RaycastResultList* raycastResults)
{
    // The caller's list is reused, and hits from an earlier cast must not mix with the new ones.
    raycastResults->Clear();
    RaycasterList* raycasters = RaycasterManager::GetRaycasters();
    // This is the registry's own list, not a copy, and Count is read again on each pass, so
    // raycasters added or removed during a cast affect the loop.
    for (int32_t i = 0; i < raycasters->Count(); ++i) {
        BaseRaycaster* raycaster = raycasters->get_Item(i);
        // Tested first, since IsActive may be called only on a live raycaster.
        if (!IsLive(raycaster))
            continue;
        if (raycaster->IsActive())
            raycaster->Raycast(eventData, raycastResults);
    }
    // Sorted once, after every raycaster has appended its hits, because the ranking compares hits
    // across raycasters.
    UI::SortSmallList(raycastResults,
                      [](const RaycastResult& lhs, const RaycastResult& rhs) { return RaycastComparer(lhs, rhs); });
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId)
{
    // With no module chosen there is nobody tracking pointers, so the answer is no.
    if (m_CurrentInputModule == nullptr)
        return false;
    return m_CurrentInputModule->IsPointerOverGameObject(pointerId);
}

// The nearest hit first: across raycasters the later-drawn camera (greater depth), then the raycasters' own
// priorities; within one, the front sorting layer and order, the greater depth among a canvas's graphics, then the
// shorter distance; the hit's place in its raycaster's results breaks a tie.
int32_t EventSystem::RaycastComparer(RaycastResult lhs, RaycastResult rhs)
{
    // Hits of one raycaster share camera and priorities, so for them this whole block is skipped.
    if (lhs.module != rhs.module) {
        Camera* lhsCamera = lhs.module != nullptr ? lhs.module->get_eventCamera() : nullptr;
        Camera* rhsCamera = rhs.module != nullptr ? rhs.module->get_eventCamera() : nullptr;
        // Camera depth counts only if both sides have a live camera; otherwise the decision falls
        // to the priorities below.
        if (IsLive(lhsCamera) && IsLive(rhsCamera)) {
            const float lhsDepth = lhsCamera->get_depth();
            const float rhsDepth = rhsCamera->get_depth();
            // With depths 0 and 1 the result is 1, which puts rhs, drawn later, in front.
            if (lhsDepth != rhsDepth)
                return lhsDepth < rhsDepth ? 1 : -1;
        }
        // A hit without a raycaster counts as priority 0 here and in the render order below.
        const int32_t lhsSort = lhs.module != nullptr ? lhs.module->get_sortOrderPriority() : 0;
        const int32_t rhsSort = rhs.module != nullptr ? rhs.module->get_sortOrderPriority() : 0;
        if (lhsSort != rhsSort)
            return rhsSort < lhsSort ? -1 : 1;
        const int32_t lhsRender = lhs.module != nullptr ? lhs.module->get_renderOrderPriority() : 0;
        const int32_t rhsRender = rhs.module != nullptr ? rhs.module->get_renderOrderPriority() : 0;
        if (lhsRender != rhsRender)
            return rhsRender < lhsRender ? -1 : 1;
    }
    // Hits of different raycasters get here too when all the keys above are equal.
    if (lhs.sortingLayer != rhs.sortingLayer)
        return rhs.sortingLayer < lhs.sortingLayer ? -1 : 1;
    if (lhs.sortingOrder != rhs.sortingOrder)
        return rhs.sortingOrder < lhs.sortingOrder ? -1 : 1;
    // A depth of 7 against 3 gives -1: the higher one comes first.
    if (lhs.depth != rhs.depth)
        return rhs.depth < lhs.depth ? -1 : 1;
    if (lhs.distance != rhs.distance)
        return lhs.distance < rhs.distance ? -1 : 1;
    // Compared rather than subtracted, because index is a float and the result an int: a
    // difference of 0.5 would be cut to 0 and read as a tie. Zero is returned only when every key
    // is equal.
    return lhs.index < rhs.index ? -1 : (lhs.index > rhs.index ? 1 : 0);
}

void EventSystem::TickModules()
{
    // Every live module is updated, not just the current one, and this happens before Update asks
    // any of them whether it wants to take over.
    for (int32_t i = 0; i < m_SystemInputModules->Count(); ++i) {
        BaseInputModule* module = m_SystemInputModules->get_Item(i);
        if (IsLive(module))
            module->UpdateModule();
    }
}

void EventSystem::Update()
{
    // Further event systems may be enabled, but only the current one does any work.
    if (s_Current != this)
        return;
    TickModules();
    // The first module that is supported and wants to run takes over; a frame that changes the module processes
    // none, so the new one starts from its activation. With no module chosen the first supported one is.
    bool changedModule = false;
    // List order is priority. If A and B both want to run and B is current, A comes first and
    // takes over; on the next frame A matches again, the loop breaks without a change, and A
    // processes.
    for (int32_t i = 0; i < m_SystemInputModules->Count(); ++i) {
        BaseInputModule* module = m_SystemInputModules->get_Item(i);
        if (module->IsModuleSupported() && module->ShouldActivateModule()) {
            if (m_CurrentInputModule != module) {
                ChangeEventModule(module);
                changedModule = true;
            }
            break;
        }
    }
    // Reached with no module only if none asked to run. ShouldActivateModule is left out of this
    // test, so a supported but idle module can still become the default.
    if (m_CurrentInputModule == nullptr) {
        for (int32_t i = 0; i < m_SystemInputModules->Count(); ++i) {
            BaseInputModule* module = m_SystemInputModules->get_Item(i);
            if (module->IsModuleSupported()) {
                ChangeEventModule(module);
                // Returning here keeps the new module from processing in the same frame, as
                // changedModule does for the loop above.
                return;
            }
        }
    }
    // The module can still be null when none in the list is supported.
    if (!changedModule && m_CurrentInputModule != nullptr)
        m_CurrentInputModule->Process();
}

void EventSystem::ChangeEventModule(BaseInputModule* module)
{
    if (m_CurrentInputModule == module)
        return;
    // The old module is shut down before the new one starts, so the two are never active together.
    // The field is assigned last, so during both calls get_currentInputModule still returns the
    // old module.
    if (m_CurrentInputModule != nullptr)
        m_CurrentInputModule->DeactivateModule();
    if (module != nullptr)
        module->ActivateModule();
    m_CurrentInputModule = module;
}

void EventSystem::OnEnableImpl()
{
    // A system enabled later does not displace the current one.
    if (s_Current == nullptr)
        s_Current = this;
}

void EventSystem::OnDisableImpl()
{
    // Clearing the field after deactivation means that a system enabled again picks and activates
    // a module afresh in Update.
    if (m_CurrentInputModule != nullptr) {
        m_CurrentInputModule->DeactivateModule();
        m_CurrentInputModule = nullptr;
    }
    // Disabling a system that is not in charge must leave the current one in place. After the
    // reset, current stays null until an OnEnableImpl or set_current fills it.
    if (s_Current == this)
        s_Current = nullptr;
}

Transil::String* EventSystem::ToStringImpl()
{
    Transil::StringBuilder* text = Transil::StringBuilder::New();
    // Turns a null text into an empty string, so that Concat gets a string even with nothing
    // selected.
    auto textOf = [](Transil::Object* value) {
        Transil::String* s = Transil::ObjectToString(value);
        return s != nullptr ? s : Transil::String::New("");
    };
    text->AppendLineString(
        Transil::String::Concat(Transil::String::New("<b>Selected:</b>"), textOf(m_CurrentSelected)));
    text->AppendLineString(
        Transil::String::Concat(Transil::String::New("<b>Last Selected:</b>"), textOf(m_LastSelected)));
    text->AppendLine();
    text->AppendLine();
    text->AppendLineString(m_CurrentInputModule != nullptr ? textOf(m_CurrentInputModule)
                                                           : Transil::String::New("No module"));
    return text->ToStringImpl();
}

TRANSIL_DEFINE_CLASS(RaycasterManager, "VexilEngine.EventSystems", "RaycasterManager", "Packages", Transil::Object)
{
    TRANSIL_METHOD(AddRaycaster);
    TRANSIL_METHOD(RemoveRaycasters);
    TRANSIL_METHOD(GetRaycasters);
}

void RaycasterManager::AddRaycaster(BaseRaycaster* baseRaycaster)
{
    RaycasterList* raycasters = GetRaycasters();
    // A raycaster listed twice would be cast twice and would report each of its hits twice.
    if (raycasters->Contains(baseRaycaster))
        return;
    raycasters->Add(baseRaycaster);
}

void RaycasterManager::RemoveRaycasters(BaseRaycaster* baseRaycaster)
{
    RaycasterList* raycasters = GetRaycasters();
    // Removing a raycaster that was never added does nothing.
    if (raycasters->Contains(baseRaycaster))
        raycasters->Remove(baseRaycaster);
}

RaycasterList* RaycasterManager::GetRaycasters()
{
    // Created on first use, so it does not matter whether a raycaster registers or a cast runs
    // first.
    if (s_Raycasters == nullptr)
        s_Raycasters = RaycasterList::New();
    return s_Raycasters;
}

}  // namespace VexilEngine::EventSystems
