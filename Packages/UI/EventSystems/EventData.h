/*
 * Declares plain records that travel from the input modules through the event system to the
 * handlers. Each event keeps a pointer to its EventSystem and asks it for shared state, so two
 * events of one system see the same selection. The derived constructors call the base constructor
 * first and then set their own starting values. RaycastResult is stored by value inside the
 * pointer event, which therefore keeps its own copy of a hit even after the result list is
 * cleared.
 */
#pragma once
// The data every UI event carries: BaseEventData (selection and keys), AxisEventData (a navigation move),
// PointerEventData (the record of one pointer the input modules keep from frame to frame) and RaycastResult (one hit
// of a raycaster, as the event system sorts them).
#include "Packages/UI/EventSystems/UIBehaviour.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace VexilEngine {
// Pointers are all this header needs of Camera and of the three types declared below, so forward
// declarations are enough and the headers that define them need not be included here.
struct Camera;
}

namespace VexilEngine::EventSystems {

struct EventSystem;
struct BaseInputModule;
struct BaseRaycaster;

// None is 4, not 0: a zeroed value reads as Left, so code that means "no direction" has to set
// None explicitly.
enum class MoveDirection : int32_t { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

}  // namespace VexilEngine::EventSystems

// Stands between two namespace blocks because it is written at global scope, and before
// AxisEventData because that class declares a field of this type.
TRANSIL_DECLARE_ENUM(VexilEngine::EventSystems::MoveDirection);

namespace VexilEngine::EventSystems {

struct BaseEventData : Transil::Object {
    TRANSIL_CLASS(BaseEventData);
    // The kFieldPrivate flag goes into the class record; the C++ member itself stays accessible,
    // which is how the event classes read EventSystem's fields directly.
    TRANSIL_DECLARE_FIELD(EventSystem*, m_EventSystem, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_Used, .Flags(Transil::kFieldPrivate));

    void Ctor(EventSystem* eventSystem) { m_EventSystem = eventSystem; }
    void Reset() { m_Used = false; }
    // Only raises a flag that get_used reports until Reset lowers it. It stops nothing by itself;
    // code that should respect it has to ask.
    void Use() { m_Used = true; }
    bool get_used() { return m_Used; }
    BaseInputModule* get_currentInputModule();
    GameObject* get_selectedObject();
    void set_selectedObject(GameObject* value);
};

// The data of a move event, as a raw vector plus a direction. The two are set independently:
// changing the vector does not recompute the direction.
struct AxisEventData : BaseEventData {
    TRANSIL_CLASS(AxisEventData);
    // The direction first: it fills the base's tail, the vector starts aligned after it.
    TRANSIL_DECLARE_FIELD(MoveDirection, m_MoveDir, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, m_MoveVector, .Flags(Transil::kFieldPrivate));

    void Ctor(EventSystem* eventSystem)
    {
        BaseEventData::Ctor(eventSystem);
        m_MoveVector = Vector2::get_zero();
        // Without this the field's zero value would read as Left.
        m_MoveDir = MoveDirection::None;
    }
    Vector2 get_moveVector() { return m_MoveVector; }
    void set_moveVector(Vector2 value) { m_MoveVector = value; }
    MoveDirection get_moveDir() { return m_MoveDir; }
    void set_moveDir(MoveDirection value) { m_MoveDir = value; }
};

// One hit; the empty value has every field null or zero.
struct RaycastResult {
    TRANSIL_CLASS(RaycastResult);
    TRANSIL_DECLARE_FIELD(GameObject*, m_GameObject, .Flags(Transil::kFieldPrivate));
    // The raycaster that produced the hit. The sort compares this pointer to tell whether two hits
    // come from the same raycaster, and the camera getters go through it.
    TRANSIL_DECLARE_FIELD(BaseRaycaster*, module, .Flags(Transil::kFieldPublic));
    // The smaller distance sorts first, unlike the layer, order and depth fields, where the larger
    // value does.
    TRANSIL_DECLARE_FIELD(float, distance, .Flags(Transil::kFieldPublic));
    // The last sort key: the lower index wins when everything else is equal.
    TRANSIL_DECLARE_FIELD(float, index, .Flags(Transil::kFieldPublic));
    // Compared after sorting layer and order, so a large depth cannot lift a hit above one on a
    // higher layer.
    TRANSIL_DECLARE_FIELD(int32_t, depth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, sortingLayer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, sortingOrder, .Flags(Transil::kFieldPublic));

    GameObject* get_gameObject() { return m_GameObject; }
    void set_gameObject(GameObject* value) { m_GameObject = value; }
    bool get_isValid();
    // Sorting layer and order keep their values.
    void Clear();
    Transil::String* ToString();
};

// The state of one pointer. Press, enter and drag targets are separate references, and the current
// hit is kept apart from the hit of the press, so the two can be compared while the pointer moves.
struct PointerEventData : BaseEventData {
    TRANSIL_CLASS(PointerEventData);
    enum class InputButton : int32_t { Left = 0, Right = 1, Middle = 2 };

    // Change this through set_pointerPress; a direct write would leave lastPress out of date.
    TRANSIL_DECLARE_FIELD(GameObject*, m_PointerPress, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(GameObject*, pointerEnter, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(GameObject*, lastPress, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(GameObject*, rawPointerPress, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(GameObject*, pointerDrag, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(RaycastResult, pointerCurrentRaycast, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(RaycastResult, pointerPressRaycast, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, eligibleForClick, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, pointerId, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, position, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, delta, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, pressPosition, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, worldPosition, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, worldNormal, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, clickTime, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, clickCount, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, scrollDelta, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, useDragThreshold, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, dragging, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(InputButton, button, .Flags(Transil::kFieldPrivate));

    void Ctor(EventSystem* eventSystem);
    GameObject* get_pointerPress() { return m_PointerPress; }
    // A different object moves the previous one into lastPress.
    void set_pointerPress(GameObject* value);
    // The squared length is enough for a test against zero and saves a square root. A delta of (0,
    // -2) gives 4 and counts as moving; (0, 0) gives 0 and does not.
    bool IsPointerMoving() { return delta.get_sqrMagnitude() > 0.0f; }
    bool IsScrolling() { return scrollDelta.get_sqrMagnitude() > 0.0f; }
    Camera* get_enterEventCamera();
    Camera* get_pressEventCamera();
    Transil::String* ToString();
};

}  // namespace VexilEngine::EventSystems

// Placed after the struct because a nested enum can be named from outside only once its enclosing
// type is defined.
TRANSIL_DECLARE_ENUM(VexilEngine::EventSystems::PointerEventData::InputButton);
