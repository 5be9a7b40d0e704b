/*
 * Turns finger, mouse and key input into events for game objects, with the shared work in two base
 * layers and the device reading in two concrete modules. Process, UpdateModule and their like are
 * thin entries that go through Transil::CallVirtual to the Impl method of the object's real class.
 * State lives in the bases: event data caches in BaseInputModule, pointer records and mouse
 * buttons in PointerInputModule. Records outlast a frame, which is how presses, drags and hover
 * can span several Process calls.
 */
#pragma once
// The input modules: BaseInputModule (tied to the event system of its game object, cached event data, hit choice,
// move directions, pointer enter and exit), PointerInputModule (one record per pointer, the three-button mouse,
// drags), and the two concrete modules, StandaloneInputModule (mouse, keys and named axes) and TouchInputModule
// (one pointer per finger).
#include "Packages/UI/EventSystems/EventData.h"
#include "Packages/UI/EventSystems/EventSystem.h"
#include "Packages/UI/EventSystems/UIBehaviour.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"

#include <cstdint>

namespace VexilEngine::EventSystems {

// The Impl methods are ordinary C++ members, not virtual ones, so a derived struct merely hides
// the base version. Call the plain name: calling ProcessImpl through a BaseInputModule pointer
// would run the empty body below, whatever module the object is.
struct BaseInputModule : UIBehaviour {
    TRANSIL_CLASS(BaseInputModule);
    TRANSIL_DECLARE_FIELD(RaycastResultList*, m_RaycastResultCache,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(AxisEventData*, m_AxisEventData,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(EventSystem*, m_EventSystem, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(BaseEventData*, m_BaseEventData,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    // Named constructors such as this one are plain methods that C++ does not run by itself.
    // Creation has to reach this call, since it is what gives m_RaycastResultCache its list.
    void CtorBase() { m_RaycastResultCache = RaycastResultList::New(); }
    // Returns the stored pointer as it is, with no null check, and CtorBase does not set it.
    EventSystem* get_eventSystem() { return m_EventSystem; }

    void Process() { Transil::CallVirtual<&BaseInputModule::ProcessImpl>(this); }
    bool IsPointerOverGameObject(int32_t pointerId)
    {
        return Transil::CallVirtual<&BaseInputModule::IsPointerOverGameObjectImpl>(this, pointerId);
    }
    bool ShouldActivateModule() { return Transil::CallVirtual<&BaseInputModule::ShouldActivateModuleImpl>(this); }
    void DeactivateModule() { Transil::CallVirtual<&BaseInputModule::DeactivateModuleImpl>(this); }
    void ActivateModule() { Transil::CallVirtual<&BaseInputModule::ActivateModuleImpl>(this); }
    void UpdateModule() { Transil::CallVirtual<&BaseInputModule::UpdateModuleImpl>(this); }
    bool IsModuleSupported() { return Transil::CallVirtual<&BaseInputModule::IsModuleSupportedImpl>(this); }

    AxisEventData* GetAxisEventData(float x, float y, float moveDeadZone);
    BaseEventData* GetBaseEventData();
    static RaycastResult FindFirstRaycast(RaycastResultList* candidates);
    // Uses a dead zone of 0.6, measured on the length of (x, y) and not on each axis: (0.4, 0.3)
    // has length 0.5 and gives None.
    static MoveDirection DetermineMoveDirection(float x, float y) { return DetermineMoveDirection(x, y, 0.6f); }
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone);
    static GameObject* FindCommonRoot(GameObject* g1, GameObject* g2);
    // Exits run upward from the old target and enters upward from the new one, both stopping below
    // the common ancestor. Going from A to B, two children of P, sends Exit A and Enter B and
    // nothing to P. A null newEnterTarget exits the whole chain and leaves pointerEnter null.
    void HandlePointerExitAndEnter(PointerEventData* currentPointerData, GameObject* newEnterTarget);

    void OnEnableImpl();
    void OnDisableImpl();
    // The base bodies are empty or give a fixed answer, so a module declares an Impl just for the
    // steps it cares about.
    void ProcessImpl() {}
    // This layer keeps no pointer records, so the answer is false for any id; PointerInputModule
    // replaces it.
    bool IsPointerOverGameObjectImpl(int32_t) { return false; }
    bool ShouldActivateModuleImpl();
    void DeactivateModuleImpl() {}
    void ActivateModuleImpl() {}
    void UpdateModuleImpl() {}
    bool IsModuleSupportedImpl() { return true; }
};

struct PointerInputModule : BaseInputModule {
    TRANSIL_CLASS(PointerInputModule);
    // Buttons use negative ids because they share the int32_t id space with fingers, whose ids are
    // numbers such as 0, 1 or 7. A button id of 0 or above could take over a finger's record.
    static constexpr int32_t kMouseLeftId = -1;
    static constexpr int32_t kMouseRightId = -2;
    static constexpr int32_t kMouseMiddleId = -3;

    // Describes the change during one frame, not whether the button is down: NotChanged covers a
    // button held still as well as one left alone.
    enum class FramePressState : int32_t { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };

    struct MouseButtonEventData : Transil::Object {
        TRANSIL_CLASS(MouseButtonEventData);
        TRANSIL_DECLARE_FIELD(FramePressState, buttonState, .Flags(Transil::kFieldPublic));
        TRANSIL_DECLARE_FIELD(PointerEventData*, buttonData, .Flags(Transil::kFieldPublic));
        // True together with ReleasedThisFrame when the state is PressedAndReleased, so callers
        // must test both in turn and not treat them as alternatives. With NotChanged both are
        // false.
        bool PressedThisFrame()
        {
            return buttonState == FramePressState::Pressed || buttonState == FramePressState::PressedAndReleased;
        }
        bool ReleasedThisFrame()
        {
            return buttonState == FramePressState::Released || buttonState == FramePressState::PressedAndReleased;
        }
    };
    struct ButtonState : Transil::Object {
        TRANSIL_CLASS(ButtonState);
        TRANSIL_DECLARE_FIELD(PointerEventData::InputButton, m_Button, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(MouseButtonEventData*, m_EventData, .Flags(Transil::kFieldPrivate));
        PointerEventData::InputButton get_button() { return m_Button; }
        void set_button(PointerEventData::InputButton value) { m_Button = value; }
        MouseButtonEventData* get_eventData() { return m_EventData; }
        void set_eventData(MouseButtonEventData* value) { m_EventData = value; }
    };
    using ButtonStateList = Transil::List<ButtonState*>;
    struct MouseState : Transil::Object {
        TRANSIL_CLASS(MouseState);
        TRANSIL_DECLARE_FIELD(ButtonStateList*, m_TrackedButtons, .Flags(Transil::kFieldPrivate));
        // The list starts empty, so no button has an entry until one is added.
        void Ctor() { m_TrackedButtons = ButtonStateList::New(); }
        ButtonState* GetButtonState(PointerEventData::InputButton button);
        void SetButtonState(PointerEventData::InputButton button, FramePressState stateForMouseButton,
                            PointerEventData* data);
        bool AnyPressesThisFrame();
        bool AnyReleasesThisFrame();
    };
    using PointerDataMap = Transil::Dictionary<int32_t, PointerEventData*>;

    // Keyed by pointer id. A finger's record is dropped when the finger lifts, so the map holds
    // fingers now down and not all those ever seen.
    TRANSIL_DECLARE_FIELD(PointerDataMap*, m_PointerData,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(MouseState*, m_MouseState, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void CtorPointer();
    bool GetPointerData(int32_t id, PointerEventData*& data, bool create);
    void RemovePointerData(PointerEventData* data);
    // A finger with no record yet counts as pressed whatever its phase, and starts with a zero
    // delta; Canceled counts as released. Finger 7 first seen moving at x = 500 gives pressed and
    // delta 0, then at x = 510 gives not pressed and delta 10.
    PointerEventData* GetTouchPointerEventData(Touch input, bool& pressed, bool& released);
    void CopyFromTo(PointerEventData* from, PointerEventData* to);
    FramePressState StateForMouseButton(int32_t buttonId);
    MouseState* GetMousePointerEventData()
    {
        return Transil::CallVirtual<&PointerInputModule::GetMousePointerEventDataImpl>(this);
    }
    // Gives null for an id without a record, as for a finger after the frame of its release, so
    // check the result.
    PointerEventData* GetLastPointerEventData(int32_t id);
    // The limit is inclusive: with a threshold of 5, a move of 5 pixels starts a drag and one of
    // 4.9 does not. With useDragThreshold false the distance is not held to the threshold, so 0.1
    // is enough.
    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);
    void ProcessMove(PointerEventData* pointerEvent)
    {
        Transil::CallVirtual<&PointerInputModule::ProcessMoveImpl>(this, pointerEvent);
    }
    // When the dragged object is not the pressed one, the pressed one gets its up event between
    // the begin-drag and the first drag event, and its press ends there, so the later release
    // brings it no second up and no click.
    void ProcessDrag(PointerEventData* pointerEvent)
    {
        Transil::CallVirtual<&PointerInputModule::ProcessDragImpl>(this, pointerEvent);
    }
    void ClearSelection();
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData* pointerEvent);

    MouseState* GetMousePointerEventDataImpl();
    void ProcessMoveImpl(PointerEventData* pointerEvent);
    void ProcessDragImpl(PointerEventData* pointerEvent);
    bool IsPointerOverGameObjectImpl(int32_t pointerId);
    Transil::String* ToStringImpl();

    // What both modules' press handling share.
    void BeginPress(PointerEventData* pointerEvent, GameObject* currentOverGo);
    void FinishPress(PointerEventData* pointerEvent, GameObject* currentOverGo);
    void Release(PointerEventData* pointerEvent, GameObject* currentOverGo);
};

struct StandaloneInputModule : PointerInputModule {
    TRANSIL_CLASS(StandaloneInputModule);
    // Fields marked NotSerialized hold running state; those with SerializeField below are
    // settings.
    TRANSIL_DECLARE_FIELD(float, m_NextAction, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, m_LastMousePosition, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, m_MousePosition, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_HorizontalAxis, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::String*, m_VerticalAxis, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::String*, m_SubmitButton, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::String*, m_CancelButton, .Attribute<VexilEngine::SerializeField>());
    // Sets the shortest gap between repeated moves. At 10 a second the gap is 0.1 s, so with
    // frames of 0.04 s a held key moves on every third frame, 0.12 s apart.
    TRANSIL_DECLARE_FIELD(float, m_InputActionsPerSecond, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_AllowActivationOnMobileDevice, .Attribute<VexilEngine::SerializeField>());

    void Ctor();
    Transil::String* get_horizontalAxis() { return m_HorizontalAxis; }
    void set_horizontalAxis(Transil::String* value) { m_HorizontalAxis = value; }
    Transil::String* get_verticalAxis() { return m_VerticalAxis; }
    void set_verticalAxis(Transil::String* value) { m_VerticalAxis = value; }
    Transil::String* get_submitButton() { return m_SubmitButton; }
    void set_submitButton(Transil::String* value) { m_SubmitButton = value; }
    Transil::String* get_cancelButton() { return m_CancelButton; }
    void set_cancelButton(Transil::String* value) { m_CancelButton = value; }
    float get_inputActionsPerSecond() { return m_InputActionsPerSecond; }
    void set_inputActionsPerSecond(float value) { m_InputActionsPerSecond = value; }
    bool get_allowActivationOnMobileDevice() { return m_AllowActivationOnMobileDevice; }
    void set_allowActivationOnMobileDevice(bool value) { m_AllowActivationOnMobileDevice = value; }

    void UpdateModuleImpl();
    bool IsModuleSupportedImpl();
    bool ShouldActivateModuleImpl();
    void ActivateModuleImpl();
    void DeactivateModuleImpl() { ClearSelection(); }
    void ProcessImpl();

    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
    void ProcessMouseEvent();
    void ProcessMousePress(MouseButtonEventData* data);
    bool AllowMoveEventProcessing(float time);
    Vector2 GetRawMoveVector();
    // Guards against needless mouse work: a still mouse with no button change sends no events.
    static bool UseMouse(bool pressed, bool released, PointerEventData* pointerData);
};

struct TouchInputModule : PointerInputModule {
    TRANSIL_CLASS(TouchInputModule);
    TRANSIL_DECLARE_FIELD(Vector2, m_LastMousePosition, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, m_MousePosition, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_AllowActivationOnStandalone, .Attribute<VexilEngine::SerializeField>());

    void Ctor();
    bool get_allowActivationOnStandalone() { return m_AllowActivationOnStandalone; }
    void set_allowActivationOnStandalone(bool value) { m_AllowActivationOnStandalone = value; }

    void UpdateModuleImpl();
    bool IsModuleSupportedImpl();
    bool ShouldActivateModuleImpl();
    void DeactivateModuleImpl() { ClearSelection(); }
    void ProcessImpl();
    Transil::String* ToStringImpl();

    // Rests on touch support alone, not on whether a finger is down, and asks Input afresh at each
    // call.
    bool UseFakeInput() { return !Input::get_touchSupported(); }
    void FakeTouches();
    void ProcessTouchEvents();
    // The flags arrive separately since a press and a release are separate facts about the frame;
    // GetTouchPointerEventData fills both.
    void ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released);
};

}  // namespace VexilEngine::EventSystems

// A nested enum cannot be named from outside before its class is defined, so this has to come
// after the structs.
TRANSIL_DECLARE_ENUM(VexilEngine::EventSystems::PointerInputModule::FramePressState);
