/*
 * Turns mouse, touch and axis input into event calls on scene objects. ProcessImpl of the
 * standalone or the touch module is the entry: it reads Input, fills a PointerEventData with
 * position, delta and the first raycast hit, and passes it on to the press, move and drag steps.
 * These pointer objects live in m_PointerData under their pointer id and carry the press, hover
 * and drag state from one call to the next. UpdateModuleImpl records the mouse positions that
 * ShouldActivateModuleImpl compares, so it has to run first. BeginPress must come before
 * FinishPress, and Release ends what both set up.
 */
#include "Packages/UI/EventSystems/InputModules.h"

#include "Packages/UI/EventSystems/ExecuteEvents.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/StringBuilder.h"

#include <cmath>

// The values are plain numbers and not flags: Pressed is 0, so the two states cannot be joined
// with a bitwise or, and a press and release in the same frame needs a value of its own.
TRANSIL_DEFINE_ENUM(VexilEngine::EventSystems::PointerInputModule::FramePressState, "VexilEngine.EventSystems",
                    "PointerInputModule/FramePressState", "Packages")
{
    b.Value("Pressed", 0);
    b.Value("Released", 1);
    b.Value("PressedAndReleased", 2);
    b.Value("NotChanged", 3);
}

namespace VexilEngine::EventSystems {

namespace {
// Mathf.Approximately of a value and 0.
bool ApproximatelyZero(float value) { return std::fabs(value) < 1e-6f; }
Transil::String* ModuleText(const char* utf8) { return Transil::String::New(utf8); }
}  // namespace

// ---- BaseInputModule ----

TRANSIL_DEFINE_RECORD(BaseInputModule, "VexilEngine.EventSystems", "BaseInputModule", "Packages",
                      &Transil::ParentClassOf<UIBehaviour>, Reference, Transil::kClassPublic | Transil::kClassAbstract)
{
    // The module depends on an EventSystem on its own object, which is the only place where
    // OnEnableImpl looks for one.
    b.Attribute<RequireComponent>(EventSystem::StaticClass());
    b.Constructor<&BaseInputModule::CtorBase>();
    TRANSIL_METHOD(get_eventSystem);
    // The Impl methods are registered under the name without the suffix, which is the name scripts
    // see.
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(ProcessImpl, "Process").Virtual();
    TRANSIL_METHOD(GetAxisEventData);
    TRANSIL_METHOD(GetBaseEventData);
    TRANSIL_METHOD_AS(IsPointerOverGameObjectImpl, "IsPointerOverGameObject").Virtual();
    TRANSIL_METHOD_AS(ShouldActivateModuleImpl, "ShouldActivateModule").Virtual();
    TRANSIL_METHOD_AS(DeactivateModuleImpl, "DeactivateModule").Virtual();
    TRANSIL_METHOD_AS(ActivateModuleImpl, "ActivateModule").Virtual();
    TRANSIL_METHOD_AS(UpdateModuleImpl, "UpdateModule").Virtual();
    TRANSIL_METHOD_AS(IsModuleSupportedImpl, "IsModuleSupported").Virtual();
    TRANSIL_METHOD(FindFirstRaycast);
    TRANSIL_OVERLOAD(DetermineMoveDirection, MoveDirection(*)(float, float, float));
    TRANSIL_METHOD(FindCommonRoot);
    TRANSIL_METHOD(HandlePointerExitAndEnter);
}

// Looks the EventSystem up again on every enable, then has it update its modules. With no
// EventSystem on the object the module keeps a null pointer and is not announced.
void BaseInputModule::OnEnableImpl()
{
    m_EventSystem = get_gameObject()->GetComponent<EventSystem>();
    if (m_EventSystem != nullptr)
        m_EventSystem->UpdateModules();
}

void BaseInputModule::OnDisableImpl()
{
    // A liveness test and not just a null test, because the EventSystem may already have been
    // destroyed when this module is disabled.
    if (IsLive(m_EventSystem))
        m_EventSystem->UpdateModules();
}

// Fills and returns one shared object that is created on first use. A caller must read what it
// needs, such as get_used(), before the next call, which overwrites the contents.
AxisEventData* BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone)
{
    if (m_AxisEventData == nullptr)
        m_AxisEventData = Transil::New<AxisEventData>(m_EventSystem);
    // Reset comes before the new values are stored, so nothing from the previous move event
    // carries over into this one.
    m_AxisEventData->Reset();
    m_AxisEventData->m_MoveVector = Vector2{x, y};
    m_AxisEventData->m_MoveDir = DetermineMoveDirection(x, y, moveDeadZone);
    return m_AxisEventData;
}

// Hands out one shared object in the same way as GetAxisEventData. The update, submit and cancel
// events and the selection changes of the modules all use it, so its state is valid only until the
// next request.
BaseEventData* BaseInputModule::GetBaseEventData()
{
    if (m_BaseEventData == nullptr)
        m_BaseEventData = Transil::New<BaseEventData>(m_EventSystem);
    m_BaseEventData->Reset();
    return m_BaseEventData;
}

bool BaseInputModule::ShouldActivateModuleImpl() { return get_enabled() && get_gameObject()->get_activeInHierarchy(); }

// Relies on the order of the candidates: the first one whose object is still live wins. If there
// is none, the result is a default RaycastResult and not an error.
RaycastResult BaseInputModule::FindFirstRaycast(RaycastResultList* candidates)
{
    for (int32_t i = 0; i < candidates->Count(); ++i) {
        RaycastResult candidate = candidates->get_Item(i);
        if (IsLive(candidate.m_GameObject))
            return candidate;
    }
    return RaycastResult{};
}

// Compares squares to avoid a root. With a dead zone of 0.6, (0.5, 0.3) gives 0.34 < 0.36 and so
// None, while (0.5, 0.4) gives 0.41 and so Right. The larger component decides, and a tie goes to
// the vertical axis: (1, 1) is Up.
MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone)
{
    if (x * x + y * y < deadZone * deadZone)
        return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y))
        return x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

// Returns the nearest object that is an ancestor of both, where an object counts as its own
// ancestor: for a child and its parent the result is the parent. The result is null if either
// object is not live or if they share no root.
GameObject* BaseInputModule::FindCommonRoot(GameObject* g1, GameObject* g2)
{
    if (!IsLive(g1) || !IsLive(g2))
        return nullptr;
    // The outer loop climbs from g1, so the first match is the deepest shared transform. Each step
    // searches the whole chain of g2, which makes the cost the product of the two depths.
    for (Transform* t1 = g1->get_transform(); IsLive(t1); t1 = t1->get_parent())
        for (Transform* t2 = g2->get_transform(); IsLive(t2); t2 = t2->get_parent())
            if (SameObject(t1, t2))
                return t1->get_gameObject();
    return nullptr;
}

// Sends exits from the old target upwards, then enters from the new target upwards, both stopping
// below the common root. Moving from Panel/A/Icon to Panel/B exits Icon and A and enters B, while
// Panel gets neither because the pointer never left it. A null target sends exits all the way to
// the root.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData* currentPointerData, GameObject* newEnterTarget)
{
    // An unchanged target sends nothing, so this can be called for every pointer update without
    // repeating enter events.
    if (SameObject(currentPointerData->pointerEnter, newEnterTarget))
        return;
    GameObject* commonRoot = FindCommonRoot(currentPointerData->pointerEnter, newEnterTarget);
    Transform* commonTransform = IsLive(commonRoot) ? commonRoot->get_transform() : nullptr;
    if (IsLive(currentPointerData->pointerEnter)) {
        for (Transform* t = currentPointerData->pointerEnter->get_transform(); IsLive(t); t = t->get_parent()) {
            // Without a common root the loop does not stop here and runs to the top of the old
            // hierarchy.
            if (commonTransform != nullptr && SameObject(t, commonTransform))
                break;
            ExecuteEvents::Execute<IPointerExitHandler>(t->get_gameObject(), currentPointerData,
                                                        ExecuteEvents::get_pointerExitHandler());
        }
    }
    if (IsLive(newEnterTarget)) {
        for (Transform* t = newEnterTarget->get_transform(); IsLive(t) && !SameObject(t->get_gameObject(), commonRoot);
             t = t->get_parent())
            ExecuteEvents::Execute<IPointerEnterHandler>(t->get_gameObject(), currentPointerData,
                                                         ExecuteEvents::get_pointerEnterHandler());
    }
    // Stored last: the exit loop starts from the old value, and handlers called above still see
    // the old target in pointerEnter.
    currentPointerData->pointerEnter = newEnterTarget;
}

// ---- PointerInputModule ----

TRANSIL_DEFINE_CLASS(PointerInputModule::MouseButtonEventData, "VexilEngine.EventSystems",
                     "PointerInputModule/MouseButtonEventData", "Packages", Transil::Object)
{
    TRANSIL_METHOD(PressedThisFrame);
    TRANSIL_METHOD(ReleasedThisFrame);
}

TRANSIL_DEFINE_CLASS(PointerInputModule::ButtonState, "VexilEngine.EventSystems", "PointerInputModule/ButtonState",
                     "Packages", Transil::Object)
{
    TRANSIL_METHOD(get_button);
    TRANSIL_METHOD(set_button);
    TRANSIL_METHOD(get_eventData);
    TRANSIL_METHOD(set_eventData);
}

TRANSIL_DEFINE_CLASS(PointerInputModule::MouseState, "VexilEngine.EventSystems", "PointerInputModule/MouseState",
                     "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(GetButtonState);
    TRANSIL_METHOD(SetButtonState);
    TRANSIL_METHOD(AnyPressesThisFrame);
    TRANSIL_METHOD(AnyReleasesThisFrame);
}

// Finds the entry by a linear search and adds one when the button is new, so the result is not
// null and a button has at most one entry. A new entry has its event data object, but its state
// and pointer data are filled in by SetButtonState.
PointerInputModule::ButtonState* PointerInputModule::MouseState::GetButtonState(PointerEventData::InputButton button)
{
    for (int32_t i = 0; i < m_TrackedButtons->Count(); ++i) {
        ButtonState* state = m_TrackedButtons->get_Item(i);
        if (state->m_Button == button)
            return state;
    }
    auto* state = Transil::New<ButtonState>();
    state->m_Button = button;
    state->m_EventData = Transil::New<MouseButtonEventData>();
    m_TrackedButtons->Add(state);
    return state;
}

void PointerInputModule::MouseState::SetButtonState(PointerEventData::InputButton button,
                                                    FramePressState stateForMouseButton, PointerEventData* data)
{
    // The existing entry is overwritten in place, so a MouseButtonEventData fetched earlier shows
    // the new state too.
    ButtonState* state = GetButtonState(button);
    state->m_EventData->buttonState = stateForMouseButton;
    state->m_EventData->buttonData = data;
}

bool PointerInputModule::MouseState::AnyPressesThisFrame()
{
    // Reads the states stored by the last SetButtonState calls and does not poll Input, so the
    // answer is only as fresh as the last GetMousePointerEventDataImpl.
    for (int32_t i = 0; i < m_TrackedButtons->Count(); ++i)
        if (m_TrackedButtons->get_Item(i)->m_EventData->PressedThisFrame())
            return true;
    return false;
}

bool PointerInputModule::MouseState::AnyReleasesThisFrame()
{
    for (int32_t i = 0; i < m_TrackedButtons->Count(); ++i)
        if (m_TrackedButtons->get_Item(i)->m_EventData->ReleasedThisFrame())
            return true;
    return false;
}

TRANSIL_DEFINE_RECORD(PointerInputModule, "VexilEngine.EventSystems", "PointerInputModule", "Packages",
                      &Transil::ParentClassOf<BaseInputModule>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    b.Constructor<&PointerInputModule::CtorPointer>();
    TRANSIL_METHOD(GetPointerData);
    TRANSIL_METHOD(RemovePointerData);
    TRANSIL_METHOD(GetTouchPointerEventData);
    TRANSIL_METHOD(CopyFromTo);
    TRANSIL_METHOD(StateForMouseButton);
    TRANSIL_METHOD_AS(GetMousePointerEventDataImpl, "GetMousePointerEventData").Virtual();
    TRANSIL_METHOD(GetLastPointerEventData);
    TRANSIL_METHOD(ShouldStartDrag);
    TRANSIL_METHOD_AS(ProcessMoveImpl, "ProcessMove").Virtual();
    TRANSIL_METHOD_AS(ProcessDragImpl, "ProcessDrag").Virtual();
    TRANSIL_METHOD(ClearSelection);
    TRANSIL_METHOD(DeselectIfSelectionChanged);
    // The base class registers this name with Virtual(); this entry is its override and is
    // registered without it.
    TRANSIL_METHOD_AS(IsPointerOverGameObjectImpl, "IsPointerOverGameObject");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

// Called by the Ctor of both concrete modules. It must run before any pointer is read, since the
// other methods use the map and the mouse state without a null test.
void PointerInputModule::CtorPointer()
{
    CtorBase();
    m_PointerData = PointerDataMap::New();
    m_MouseState = Transil::New<MouseState>();
}

// Returns true only if a new entry was made. A known id gives false with data set, and an unknown
// id with create false gives false with data null, so a caller has to test data, not the result,
// to learn whether the pointer exists.
bool PointerInputModule::GetPointerData(int32_t id, PointerEventData*& data, bool create)
{
    data = nullptr;
    if (m_PointerData->TryGetValue(id, data))
        return false;
    data = nullptr;
    if (!create)
        return false;
    data = Transil::New<PointerEventData>(get_eventSystem());
    data->pointerId = id;
    m_PointerData->Add(id, data);
    return true;
}

// Once removed, the same id counts as new: the next GetPointerData call with create set starts
// from fresh data, without the old press or hover state.
void PointerInputModule::RemovePointerData(PointerEventData* data) { m_PointerData->Remove(data->pointerId); }

// Gathers the state of one touch: pressed and released flags, movement and the object under the
// finger. The raycast has to follow the position update, since it works from the data passed to
// it.
PointerEventData* PointerInputModule::GetTouchPointerEventData(Touch input, bool& pressed, bool& released)
{
    PointerEventData* data = nullptr;
    const bool created = GetPointerData(input.get_fingerId(), data, true);
    data->Reset();
    // A finger seen for the first time counts as pressed even if its phase is no longer Began, so
    // a touch whose start was not observed still gets its press events.
    pressed = created || input.get_phase() == TouchPhase::Began;
    released = input.get_phase() == TouchPhase::Canceled || input.get_phase() == TouchPhase::Ended;
    if (created)
        data->position = input.get_position();
    // Computed before position is overwritten: a stored (100, 50) and a new (104, 47) give a delta
    // of (4, -3). A press has a zero delta, so the jump from the last known position is not taken
    // for movement.
    data->delta = pressed ? Vector2::get_zero() : input.get_position() - data->position;
    data->position = input.get_position();
    data->button = PointerEventData::InputButton::Left;
    get_eventSystem()->RaycastAll(data, m_RaycastResultCache);
    data->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache);
    // The list is shared by all pointers of this module. It is emptied after use so that hits and
    // their objects do not stay referenced until the next raycast.
    m_RaycastResultCache->Clear();
    return data;
}

// Copies what the buttons of one mouse have in common: position, movement, scroll, raycast and
// hover. The press, drag and click fields and the button are left out, so each button keeps a
// press of its own.
void PointerInputModule::CopyFromTo(PointerEventData* from, PointerEventData* to)
{
    to->position = from->position;
    to->delta = from->delta;
    to->scrollDelta = from->scrollDelta;
    to->pointerCurrentRaycast = from->pointerCurrentRaycast;
    to->pointerEnter = from->pointerEnter;
    to->worldPosition = from->worldPosition;
    to->worldNormal = from->worldNormal;
}

PointerInputModule::FramePressState PointerInputModule::StateForMouseButton(int32_t buttonId)
{
    const bool pressed = Input::GetMouseButtonDown(buttonId);
    const bool released = Input::GetMouseButtonUp(buttonId);
    // Tested first, because a quick click can go down and up within one frame. Checking pressed
    // alone first would lose the release.
    if (pressed && released)
        return FramePressState::PressedAndReleased;
    if (pressed)
        return FramePressState::Pressed;
    if (released)
        return FramePressState::Released;
    return FramePressState::NotChanged;
}

// Only the left pointer is measured and raycast; right and middle receive copies, which saves two
// raycasts and keeps all three at the same place. The copies must therefore follow the raycast on
// the left data.
PointerInputModule::MouseState* PointerInputModule::GetMousePointerEventDataImpl()
{
    PointerEventData* left = nullptr;
    const bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    const Vector3 mouse = Input::get_mousePosition();
    const Vector2 mousePosition{mouse.x, mouse.y};
    // On the first call the stored position has no meaning yet. Seeding it with the current one
    // makes the first delta zero.
    if (created)
        left->position = mousePosition;
    left->delta = mousePosition - left->position;
    left->position = mousePosition;
    left->scrollDelta = Input::get_mouseScrollDelta();
    left->button = PointerEventData::InputButton::Left;
    get_eventSystem()->RaycastAll(left, m_RaycastResultCache);
    left->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache);
    m_RaycastResultCache->Clear();

    PointerEventData* right = nullptr;
    GetPointerData(kMouseRightId, right, true);
    CopyFromTo(left, right);
    right->button = PointerEventData::InputButton::Right;
    PointerEventData* middle = nullptr;
    GetPointerData(kMouseMiddleId, middle, true);
    CopyFromTo(left, middle);
    middle->button = PointerEventData::InputButton::Middle;

    // The indices 0, 1 and 2 given to Input are matched here with left, right and middle, and each
    // state is tied to the pointer data of the same button.
    m_MouseState->SetButtonState(PointerEventData::InputButton::Left, StateForMouseButton(0), left);
    m_MouseState->SetButtonState(PointerEventData::InputButton::Right, StateForMouseButton(1), right);
    m_MouseState->SetButtonState(PointerEventData::InputButton::Middle, StateForMouseButton(2), middle);
    return m_MouseState;
}

// Passes false for create, so a query never adds a pointer. An unknown id gives null.
PointerEventData* PointerInputModule::GetLastPointerEventData(int32_t id)
{
    PointerEventData* data = nullptr;
    GetPointerData(id, data, false);
    return data;
}

// Compares squared distances, and reaching the threshold exactly is enough: a move by (3, 4) with
// a threshold of 5 gives 25 >= 25 and starts the drag.
bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold)
{
    if (!useDragThreshold)
        return true;
    return (pressPos - currentPos).get_sqrMagnitude() >= threshold * threshold;
}

void PointerInputModule::ProcessMoveImpl(PointerEventData* pointerEvent)
{
    // The target may be null when the pointer is over nothing, and then every object entered
    // before gets its exit.
    HandlePointerExitAndEnter(pointerEvent, pointerEvent->pointerCurrentRaycast.m_GameObject);
}

// Starts a drag once the pointer has moved far enough from the press and then sends a drag event
// for each movement. It needs the pointerDrag and pressPosition values left by FinishPress and
// BeginPress.
void PointerInputModule::ProcessDragImpl(PointerEventData* pointerEvent)
{
    // A pointer at rest sends no drag events. The negated comparison also returns when the
    // magnitude is not a number.
    if (!(pointerEvent->delta.get_sqrMagnitude() > 0.0f))
        return;
    // The distance is taken from the press position and not from this frame's delta, so a slow
    // drag of one pixel per frame still reaches the threshold.
    if (IsLive(pointerEvent->pointerDrag) && !pointerEvent->dragging &&
        ShouldStartDrag(pointerEvent->pressPosition, pointerEvent->position,
                        float(get_eventSystem()->get_pixelDragThreshold()), pointerEvent->useDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(pointerEvent->pointerDrag, pointerEvent,
                                                  ExecuteEvents::get_beginDragHandler());
        // Set after the begin-drag call, so handlers of that event still see dragging as false.
        pointerEvent->dragging = true;
    }
    // The object is tested again because a begin-drag handler may have destroyed it.
    if (pointerEvent->dragging && IsLive(pointerEvent->pointerDrag)) {
        // When the drag belongs to another object than the press, such as a list around a pressed
        // button, the pressed object gets its pointer-up now and loses the press, so Release sends
        // it no click. If both are the same object, the press stays and a click is still possible.
        if (!SameObject(pointerEvent->get_pointerPress(), pointerEvent->pointerDrag)) {
            ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent->get_pointerPress(), pointerEvent,
                                                      ExecuteEvents::get_pointerUpHandler());
            pointerEvent->eligibleForClick = false;
            pointerEvent->set_pointerPress(nullptr);
            pointerEvent->rawPointerPress = nullptr;
        }
        ExecuteEvents::Execute<IDragHandler>(pointerEvent->pointerDrag, pointerEvent, ExecuteEvents::get_dragHandler());
    }
}

bool PointerInputModule::IsPointerOverGameObjectImpl(int32_t pointerId)
{
    // Answers from the hover state of the last processed input and does no raycast. An id that is
    // not tracked gives false.
    PointerEventData* data = GetLastPointerEventData(pointerId);
    return data != nullptr && IsLive(data->pointerEnter);
}

void PointerInputModule::ClearSelection()
{
    BaseEventData* baseEventData = GetBaseEventData();
    // The exits are sent while the pointers still know what they are over. Clearing the map first
    // would leave those objects without an exit event.
    for (auto entry : *m_PointerData)
        HandlePointerExitAndEnter(entry.get_Value(), nullptr);
    m_PointerData->Clear();
    get_eventSystem()->SetSelectedGameObject(nullptr, baseEventData);
}

// Looks for the select handler at or above the pressed object. A press on a label inside the
// selected button finds that button and keeps the selection; a press elsewhere clears it. The new
// object is not selected here.
void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData* pointerEvent)
{
    GameObject* selectHandlerGO = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (!SameObject(selectHandlerGO, get_eventSystem()->get_currentSelectedGameObject()))
        get_eventSystem()->SetSelectedGameObject(nullptr, pointerEvent);
}

Transil::String* PointerInputModule::ToStringImpl()
{
    Transil::StringBuilder* text = Transil::StringBuilder::New();
    text->Append(ModuleText("<b>Pointer Input Module of type: </b>"));
    // Uses the runtime class, so a derived module prints its own name.
    text->AppendUtf8(m_Class->FullName().c_str());
    text->AppendLine();
    for (auto entry : *m_PointerData) {
        if (entry.get_Value() == nullptr)
            continue;
        text->Append(ModuleText("<B>Pointer:</b> "));
        text->AppendInt32(entry.get_Key());
        text->AppendLine();
        text->AppendLineString(entry.get_Value()->ToString());
    }
    return text->ToStringImpl();
}

// Press steps 1 and 2: the press's state, then the selection dropped when the press lands elsewhere.
void PointerInputModule::BeginPress(PointerEventData* pointerEvent, GameObject* currentOverGo)
{
    pointerEvent->eligibleForClick = true;
    pointerEvent->delta = Vector2::get_zero();
    pointerEvent->dragging = false;
    // Turned on before FinishPress sends the initialize-potential-drag event, so a handler of that
    // event can switch it off for this press alone.
    pointerEvent->useDragThreshold = true;
    // The fixed point from which ProcessDragImpl later measures the drag distance.
    pointerEvent->pressPosition = pointerEvent->position;
    pointerEvent->pointerPressRaycast = pointerEvent->pointerCurrentRaycast;
    // Done before the pointer-down event of FinishPress, so a handler that selects its object on
    // pointer-down is not deselected again by this press.
    DeselectIfSelectionChanged(currentOverGo, pointerEvent);
}

// Press steps 3 to 6: pointer-down up the chain, click counting, the pressed and drag objects.
void PointerInputModule::FinishPress(PointerEventData* pointerEvent, GameObject* currentOverGo)
{
    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        currentOverGo, pointerEvent, ExecuteEvents::get_pointerDownHandler());
    // An object may want clicks without handling pointer-down. Taking the click handler as the
    // pressed object lets Release match it and send the click.
    if (newPressed == nullptr)
        newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // Unscaled time keeps the multi-click interval the same when game time is slowed or paused.
    const float time = Time::get_unscaledTime();
    if (SameObject(newPressed, pointerEvent->lastPress)) {
        const float diffTime = time - pointerEvent->clickTime;
        // Counts presses on the same object that are less than 0.3 seconds after the one before.
        // Presses at 1.0, 1.2 and 1.6 give counts of 1, 2 and 1, since the last gap is 0.4. The
        // interval runs from press to press, not from release.
        pointerEvent->clickCount = diffTime < 0.3f ? pointerEvent->clickCount + 1 : 1;
        pointerEvent->clickTime = time;
    } else {
        pointerEvent->clickCount = 1;
    }
    // Set only after the comparison with lastPress above, which has to see the object of the
    // earlier press.
    pointerEvent->set_pointerPress(newPressed);
    pointerEvent->rawPointerPress = currentOverGo;
    pointerEvent->clickTime = time;
    // Searched from the object under the pointer and independently of newPressed, so the drag
    // object can be an ancestor of the pressed one. ProcessDragImpl handles that difference.
    pointerEvent->pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
    if (pointerEvent->pointerDrag != nullptr)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(pointerEvent->pointerDrag, pointerEvent,
                                                                ExecuteEvents::get_initializePotentialDrag());
}

// Release steps 1 to 4: pointer-up, then click or drop, then end-drag.
void PointerInputModule::Release(PointerEventData* pointerEvent, GameObject* currentOverGo)
{
    // Goes to the object that took the press, wherever the pointer is now. If a drag has already
    // taken the press away, the target is null and no handler is called.
    ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent->get_pointerPress(), pointerEvent,
                                              ExecuteEvents::get_pointerUpHandler());
    GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // A click needs the click handler under the pointer to be the pressed object. Pressing one
    // button and releasing over another sends no click. A drop is tried only when there was no
    // click, and it goes to what lies under the pointer, not to the dragged object.
    if (SameObject(pointerEvent->get_pointerPress(), upHandler) && pointerEvent->eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pointerEvent->get_pointerPress(), pointerEvent,
                                                     ExecuteEvents::get_pointerClickHandler());
    else if (pointerEvent->pointerDrag != nullptr)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, pointerEvent, ExecuteEvents::get_dropHandler());
    pointerEvent->eligibleForClick = false;
    pointerEvent->set_pointerPress(nullptr);
    pointerEvent->rawPointerPress = nullptr;
    // End-drag is sent only if a drag really began. It comes after the press fields are cleared
    // but before the drag fields are, so handlers can still read pointerDrag.
    if (pointerEvent->pointerDrag != nullptr && pointerEvent->dragging)
        ExecuteEvents::Execute<IEndDragHandler>(pointerEvent->pointerDrag, pointerEvent,
                                                ExecuteEvents::get_endDragHandler());
    pointerEvent->dragging = false;
    pointerEvent->pointerDrag = nullptr;
}

// ---- StandaloneInputModule ----

TRANSIL_DEFINE_CLASS(StandaloneInputModule, "VexilEngine.EventSystems", "StandaloneInputModule", "Packages",
                     PointerInputModule)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_horizontalAxis);
    TRANSIL_METHOD(set_horizontalAxis);
    TRANSIL_METHOD(get_verticalAxis);
    TRANSIL_METHOD(set_verticalAxis);
    TRANSIL_METHOD(get_submitButton);
    TRANSIL_METHOD(set_submitButton);
    TRANSIL_METHOD(get_cancelButton);
    TRANSIL_METHOD(set_cancelButton);
    TRANSIL_METHOD(get_inputActionsPerSecond);
    TRANSIL_METHOD(set_inputActionsPerSecond);
    TRANSIL_METHOD(get_allowActivationOnMobileDevice);
    TRANSIL_METHOD(set_allowActivationOnMobileDevice);
    TRANSIL_METHOD_AS(UpdateModuleImpl, "UpdateModule");
    TRANSIL_METHOD_AS(IsModuleSupportedImpl, "IsModuleSupported");
    TRANSIL_METHOD_AS(ShouldActivateModuleImpl, "ShouldActivateModule");
    TRANSIL_METHOD_AS(ActivateModuleImpl, "ActivateModule");
    TRANSIL_METHOD_AS(DeactivateModuleImpl, "DeactivateModule");
    TRANSIL_METHOD_AS(ProcessImpl, "Process");
    TRANSIL_METHOD(SendUpdateEventToSelectedObject);
    TRANSIL_METHOD(SendMoveEventToSelectedObject);
    TRANSIL_METHOD(SendSubmitEventToSelectedObject);
    TRANSIL_METHOD(ProcessMouseEvent);
    TRANSIL_METHOD(ProcessMousePress);
    TRANSIL_METHOD(AllowMoveEventProcessing);
    TRANSIL_METHOD(GetRawMoveVector);
    TRANSIL_METHOD(UseMouse);
}

void StandaloneInputModule::Ctor()
{
    CtorPointer();
    m_HorizontalAxis = ModuleText("Horizontal");
    m_VerticalAxis = ModuleText("Vertical");
    m_SubmitButton = ModuleText("Submit");
    m_CancelButton = ModuleText("Cancel");
    // Repeated moves are limited to ten per second, which is a gap of 0.1 seconds in
    // SendMoveEventToSelectedObject.
    m_InputActionsPerSecond = 10.0f;
}

void StandaloneInputModule::UpdateModuleImpl()
{
    // The old position must be saved before the new one is read. The difference between both
    // fields is then the movement since the previous update.
    m_LastMousePosition = m_MousePosition;
    const Vector3 mouse = Input::get_mousePosition();
    m_MousePosition = Vector2{mouse.x, mouse.y};
}

bool StandaloneInputModule::IsModuleSupportedImpl()
{
    // The flag makes the module count as supported even when no mouse is present.
    return m_AllowActivationOnMobileDevice || Input::get_mousePresent();
}

// Asks for activation on submit, cancel, axis input, mouse movement or a left press. The right and
// middle buttons do not activate the module.
bool StandaloneInputModule::ShouldActivateModuleImpl()
{
    if (!BaseInputModule::ShouldActivateModuleImpl())
        return false;
    // The checks are joined with |=, which does not stop early, so every input is polled even
    // after one has matched.
    bool shouldActivate = Input::GetButtonDown(m_SubmitButton);
    shouldActivate |= Input::GetButtonDown(m_CancelButton);
    shouldActivate |= !ApproximatelyZero(Input::GetAxisRaw(m_HorizontalAxis));
    shouldActivate |= !ApproximatelyZero(Input::GetAxisRaw(m_VerticalAxis));
    shouldActivate |= (m_MousePosition - m_LastMousePosition).get_sqrMagnitude() > 0.0f;
    shouldActivate |= Input::GetMouseButtonDown(0);
    return shouldActivate;
}

void StandaloneInputModule::ActivateModuleImpl()
{
    const Vector3 mouse = Input::get_mousePosition();
    m_MousePosition = Vector2{mouse.x, mouse.y};
    // Both positions are made equal, so mouse movement from before the activation is not seen as
    // new movement.
    m_LastMousePosition = m_MousePosition;
    EventSystem* eventSystem = get_eventSystem();
    GameObject* toSelect = eventSystem->get_currentSelectedGameObject();
    // The selection falls back in order: the current object if live, then the last selected one,
    // then the first selected one configured on the EventSystem.
    if (!IsLive(toSelect))
        toSelect = eventSystem->get_lastSelectedGameObject();
    if (!IsLive(toSelect))
        toSelect = eventSystem->get_firstSelectedGameObject();
    eventSystem->SetSelectedGameObject(toSelect, GetBaseEventData());
}

// Runs in order of priority: the selected object gets its update event first, moves are sent only
// if that event was not used, and submit or cancel only if neither was used. The mouse is
// processed in any case.
void StandaloneInputModule::ProcessImpl()
{
    bool usedEvent = SendUpdateEventToSelectedObject();
    if (get_eventSystem()->get_sendNavigationEvents()) {
        if (!usedEvent)
            usedEvent |= SendMoveEventToSelectedObject();
        if (!usedEvent)
            SendSubmitEventToSelectedObject();
    }
    ProcessMouseEvent();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject()
{
    GameObject* selected = get_eventSystem()->get_currentSelectedGameObject();
    if (!IsLive(selected))
        return false;
    BaseEventData* data = GetBaseEventData();
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data, ExecuteEvents::get_updateSelectedHandler());
    // A handler that marks the event as used keeps the navigation in ProcessImpl from also acting
    // on the same input, as a text field being typed into may need.
    return data->get_used();
}

// Sends at most one move event per call, limited in rate by AllowMoveEventProcessing, and returns
// whether a handler used it.
bool StandaloneInputModule::SendMoveEventToSelectedObject()
{
    const float time = Time::get_unscaledTime();
    if (!AllowMoveEventProcessing(time))
        return false;
    const Vector2 movement = GetRawMoveVector();
    AxisEventData* axisEventData = GetAxisEventData(movement.x, movement.y, 0.6f);
    // Tests the raw vector and not the direction, so an input of (0.3, 0) is still sent although
    // its direction is None under the dead zone of 0.6.
    if (!ApproximatelyZero(axisEventData->m_MoveVector.x) || !ApproximatelyZero(axisEventData->m_MoveVector.y))
        ExecuteEvents::Execute<IMoveHandler>(get_eventSystem()->get_currentSelectedGameObject(), axisEventData,
                                             ExecuteEvents::get_moveHandler());
    // Moved on even when the vector was zero and nothing was sent. At a rate of 10, a call at 5.0
    // allows the next repeat after 5.1.
    m_NextAction = time + 1.0f / m_InputActionsPerSecond;
    return axisEventData->get_used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject()
{
    GameObject* selected = get_eventSystem()->get_currentSelectedGameObject();
    if (!IsLive(selected))
        return false;
    // Submit and cancel share this one object. If both buttons go down in the same frame, the
    // result is true when either handler used it.
    BaseEventData* data = GetBaseEventData();
    if (Input::GetButtonDown(m_SubmitButton))
        ExecuteEvents::Execute<ISubmitHandler>(selected, data, ExecuteEvents::get_submitHandler());
    if (Input::GetButtonDown(m_CancelButton))
        ExecuteEvents::Execute<ICancelHandler>(selected, data, ExecuteEvents::get_cancelHandler());
    return data->get_used();
}

// A fresh press of an axis button passes at once, while a held one waits for m_NextAction. Quick
// taps are therefore not lost to the repeat limit.
bool StandaloneInputModule::AllowMoveEventProcessing(float time)
{
    bool allow = Input::GetButtonDown(m_HorizontalAxis);
    allow |= Input::GetButtonDown(m_VerticalAxis);
    allow |= time > m_NextAction;
    return allow;
}

Vector2 StandaloneInputModule::GetRawMoveVector()
{
    Vector2 move{Input::GetAxisRaw(m_HorizontalAxis), Input::GetAxisRaw(m_VerticalAxis)};
    // In the frame of the press a raw axis may still be small. Any non-zero value is raised to
    // full strength, so -0.2 becomes -1 and gets past the dead zone as Left. A value of exactly
    // zero stays zero.
    if (Input::GetButtonDown(m_HorizontalAxis)) {
        if (move.x < 0.0f)
            move.x = -1.0f;
        if (move.x > 0.0f)
            move.x = 1.0f;
    }
    if (Input::GetButtonDown(m_VerticalAxis)) {
        if (move.y < 0.0f)
            move.y = -1.0f;
        if (move.y > 0.0f)
            move.y = 1.0f;
    }
    return move;
}

// Lets an idle mouse be skipped: only a press, a release, movement or scrolling makes the frame
// worth processing.
bool StandaloneInputModule::UseMouse(bool pressed, bool released, PointerEventData* pointerData)
{
    return pressed || released || pointerData->IsPointerMoving() || pointerData->IsScrolling();
}

void StandaloneInputModule::ProcessMouseEvent()
{
    MouseState* mouseData = GetMousePointerEventData();
    const bool pressed = mouseData->AnyPressesThisFrame();
    const bool released = mouseData->AnyReleasesThisFrame();
    MouseButtonEventData* left = mouseData->GetButtonState(PointerEventData::InputButton::Left)->m_EventData;
    // The left data is enough for the movement and scroll tests, since right and middle hold
    // copies of it. The press and release flags cover all three buttons.
    if (!UseMouse(pressed, released, left->buttonData))
        return;
    // The press step comes first so that a new press has set its drag object, or a release has
    // cleared it, before ProcessDrag looks at it.
    ProcessMousePress(left);
    ProcessMove(left->buttonData);
    ProcessDrag(left->buttonData);
    MouseButtonEventData* right = mouseData->GetButtonState(PointerEventData::InputButton::Right)->m_EventData;
    // Right and middle get no ProcessMove. All buttons share one hover state, which is copied from
    // the left data, and moving each would send the enter and exit events several times.
    ProcessMousePress(right);
    ProcessDrag(right->buttonData);
    MouseButtonEventData* middle = mouseData->GetButtonState(PointerEventData::InputButton::Middle)->m_EventData;
    ProcessMousePress(middle);
    ProcessDrag(middle->buttonData);
    if (!ApproximatelyZero(left->buttonData->scrollDelta.get_sqrMagnitude())) {
        // Scrolling goes to the nearest scroll handler at or above the object under the pointer,
        // and is sent once through the left data.
        GameObject* scrollHandler =
            ExecuteEvents::GetEventHandler<IScrollHandler>(left->buttonData->pointerCurrentRaycast.m_GameObject);
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(scrollHandler, left->buttonData,
                                                        ExecuteEvents::get_scrollHandler());
    }
}

void StandaloneInputModule::ProcessMousePress(MouseButtonEventData* data)
{
    PointerEventData* pointerEvent = data->buttonData;
    GameObject* currentOverGo = pointerEvent->pointerCurrentRaycast.m_GameObject;
    // Two separate tests and no else: a button that went down and up within the frame runs the
    // whole press and then the whole release.
    if (data->PressedThisFrame()) {
        BeginPress(pointerEvent, currentOverGo);
        FinishPress(pointerEvent, currentOverGo);
    }
    if (data->ReleasedThisFrame()) {
        Release(pointerEvent, currentOverGo);
        // The release may leave the pointer over something other than the entered object. Leaving
        // to null first and entering afterwards sends exits and enters to the complete chains,
        // whereas a single call would skip the shared ancestors.
        if (!SameObject(currentOverGo, pointerEvent->pointerEnter)) {
            HandlePointerExitAndEnter(pointerEvent, nullptr);
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
        }
    }
}

// ---- TouchInputModule ----

TRANSIL_DEFINE_CLASS(TouchInputModule, "VexilEngine.EventSystems", "TouchInputModule", "Packages", PointerInputModule)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_allowActivationOnStandalone);
    TRANSIL_METHOD(set_allowActivationOnStandalone);
    TRANSIL_METHOD_AS(UpdateModuleImpl, "UpdateModule");
    TRANSIL_METHOD_AS(IsModuleSupportedImpl, "IsModuleSupported");
    TRANSIL_METHOD_AS(ShouldActivateModuleImpl, "ShouldActivateModule");
    TRANSIL_METHOD_AS(DeactivateModuleImpl, "DeactivateModule");
    TRANSIL_METHOD_AS(ProcessImpl, "Process");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(UseFakeInput);
    TRANSIL_METHOD(FakeTouches);
    TRANSIL_METHOD(ProcessTouchEvents);
    TRANSIL_METHOD(ProcessTouchPress);
}

void TouchInputModule::Ctor() { CtorPointer(); }

void TouchInputModule::UpdateModuleImpl()
{
    // Keeps the previous mouse position for the movement test that ShouldActivateModuleImpl makes
    // when input is faked.
    m_LastMousePosition = m_MousePosition;
    const Vector3 mouse = Input::get_mousePosition();
    m_MousePosition = Vector2{mouse.x, mouse.y};
}

bool TouchInputModule::IsModuleSupportedImpl() { return m_AllowActivationOnStandalone || Input::get_touchSupported(); }

bool TouchInputModule::ShouldActivateModuleImpl()
{
    if (!BaseInputModule::ShouldActivateModuleImpl())
        return false;
    if (UseFakeInput()) {
        const bool wantsEnable = Input::GetMouseButtonDown(0);
        return wantsEnable || (m_MousePosition - m_LastMousePosition).get_sqrMagnitude() > 0.0f;
    }
    const int32_t count = Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i) {
        const TouchPhase phase = Input::GetTouch(i).get_phase();
        // A touch that has just ended or been cancelled does not activate the module; a finger
        // must still be down.
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary)
            return true;
    }
    return false;
}

void TouchInputModule::ProcessImpl()
{
    if (UseFakeInput())
        FakeTouches();
    else
        ProcessTouchEvents();
}

// Treats the left mouse button as a single finger, using the same press code as real touches.
void TouchInputModule::FakeTouches()
{
    MouseState* mouseData = GetMousePointerEventData();
    MouseButtonEventData* left = mouseData->GetButtonState(PointerEventData::InputButton::Left)->m_EventData;
    // As with a real touch, the movement that led up to the press must not count as part of a
    // drag.
    if (left->PressedThisFrame())
        left->buttonData->delta = Vector2::get_zero();
    ProcessTouchPress(left->buttonData, left->PressedThisFrame(), left->ReleasedThisFrame());
    // A finger has no hover, so moves count only while the button is held. Moving after the
    // release would enter the object again right after ProcessTouchPress sent its exit.
    if (Input::GetMouseButton(0)) {
        ProcessMove(left->buttonData);
        ProcessDrag(left->buttonData);
    }
}

void TouchInputModule::ProcessTouchEvents()
{
    const int32_t count = Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i) {
        Touch touch = Input::GetTouch(i);
        bool released = false;
        bool pressed = false;
        PointerEventData* pointer = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(pointer, pressed, released);
        // A lifted finger gets no move or drag. Its data is removed instead, so a later touch with
        // the same finger id is created anew and counts as a press.
        if (!released) {
            ProcessMove(pointer);
            ProcessDrag(pointer);
        } else {
            RemovePointerData(pointer);
        }
    }
}

void TouchInputModule::ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released)
{
    GameObject* currentOverGo = pointerEvent->pointerCurrentRaycast.m_GameObject;
    if (pressed) {
        BeginPress(pointerEvent, currentOverGo);
        // A new touch has not entered anything yet, so the enter events are sent here, ahead of
        // the pointer-down in FinishPress.
        if (!SameObject(pointerEvent->pointerEnter, currentOverGo)) {
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
            pointerEvent->pointerEnter = currentOverGo;
        }
        FinishPress(pointerEvent, currentOverGo);
    }
    if (released) {
        Release(pointerEvent, currentOverGo);
        // The exit follows the pointer-up, click and end-drag events of Release. The walk stops at
        // the first object that handles it, and pointerEnter is then cleared so the next press
        // sends its enter again.
        ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(pointerEvent->pointerEnter, pointerEvent,
                                                             ExecuteEvents::get_pointerExitHandler());
        pointerEvent->pointerEnter = nullptr;
    }
}

Transil::String* TouchInputModule::ToStringImpl()
{
    Transil::StringBuilder* text = Transil::StringBuilder::New();
    text->AppendLineString(ModuleText(UseFakeInput() ? "Input: Faked" : "Input: Touch"));
    if (UseFakeInput()) {
        // Null until the mouse has been read for the first time, and then only the heading line is
        // printed.
        PointerEventData* pointerData = GetLastPointerEventData(kMouseLeftId);
        if (pointerData != nullptr)
            text->AppendLineString(pointerData->ToString());
    } else {
        // Real touches are listed one per line as [id, data], in the order in which the map yields
        // them.
        for (auto entry : *m_PointerData) {
            text->Append(ModuleText("["));
            text->AppendInt32(entry.get_Key());
            text->Append(ModuleText(", "));
            text->AppendObject(entry.get_Value());
            text->AppendLineString(ModuleText("]"));
        }
    }
    return text->ToStringImpl();
}

}  // namespace VexilEngine::EventSystems
