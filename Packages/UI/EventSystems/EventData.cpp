/*
 * Registers the event data types with the Transil runtime and holds those of their methods that
 * need the full event system, input module and raycaster types. An event stores no selection of
 * its own: it reads the selection and the current module from its EventSystem, and a write goes
 * back through that system's SetSelectedGameObject. A pointer event embeds two raycast results,
 * and its camera getters ask the raycaster stored in each. The ToString methods build plain
 * diagnostic text with the local helpers below.
 */
#include "Packages/UI/EventSystems/EventData.h"

#include "Packages/UI/EventSystems/EventSystem.h"
#include "Packages/UI/EventSystems/InputModules.h"
#include "Packages/UI/EventSystems/Raycasters.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/StringBuilder.h"

// These numbers are written separately from those of the enum class in the header, so a value
// added or renumbered in one place must be changed in the other too.
TRANSIL_DEFINE_ENUM(VexilEngine::EventSystems::MoveDirection, "VexilEngine.EventSystems", "MoveDirection", "Packages")
{
    b.Value("Left", 0);
    b.Value("Up", 1);
    b.Value("Right", 2);
    b.Value("Down", 3);
    b.Value("None", 4);
}

// The slash in the recorded name marks the enum as nested inside PointerEventData.
TRANSIL_DEFINE_ENUM(VexilEngine::EventSystems::PointerEventData::InputButton, "VexilEngine.EventSystems",
                    "PointerEventData/InputButton", "Packages")
{
    b.Value("Left", 0);
    b.Value("Right", 1);
    b.Value("Middle", 2);
}

namespace VexilEngine::EventSystems {

namespace {
Transil::String* Text(const char* utf8) { return Transil::String::New(utf8); }
// A null text becomes an empty string, so the Append and Concat calls below are handed a real
// string.
Transil::String* TextOf(Transil::Object* value)
{
    Transil::String* text = Transil::ObjectToString(value);
    return text != nullptr ? text : Transil::String::New("");
}
// Floats, ints, bools and vectors are not objects, so each is boxed first and then takes the same
// path as a reference.
template <class V>
Transil::String* TextOfValue(V value)
{
    return TextOf(Transil::BoxValue(value));
}
}  // namespace

TRANSIL_DEFINE_CLASS(BaseEventData, "VexilEngine.EventSystems", "BaseEventData", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Reset);
    TRANSIL_METHOD(Use);
    TRANSIL_METHOD(get_used);
    TRANSIL_METHOD(get_currentInputModule);
    TRANSIL_METHOD(get_selectedObject);
    TRANSIL_METHOD(set_selectedObject);
}

// Reads through m_EventSystem without a check, as the selection accessors do, so the event must
// have been constructed with a real event system before any of the three is used.
BaseInputModule* BaseEventData::get_currentInputModule() { return m_EventSystem->m_CurrentInputModule; }

GameObject* BaseEventData::get_selectedObject() { return m_EventSystem->m_CurrentSelected; }

// Passes this event along as the data, so the deselect and select handlers receive this same
// object. The event system's rules apply: a call made from inside such a handler is refused, and
// the current selection does not change.
void BaseEventData::set_selectedObject(GameObject* value) { m_EventSystem->SetSelectedGameObject(value, this); }

TRANSIL_DEFINE_CLASS(AxisEventData, "VexilEngine.EventSystems", "AxisEventData", "Packages", BaseEventData)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_moveVector);
    TRANSIL_METHOD(set_moveVector);
    TRANSIL_METHOD(get_moveDir);
    TRANSIL_METHOD(set_moveDir);
}

// Recorded as a struct, not a class: a result is a value without an object header, held directly
// inside PointerEventData and passed by copy to the comparer.
TRANSIL_DEFINE_STRUCT(RaycastResult, "VexilEngine.EventSystems", "RaycastResult", "Packages")
{
    TRANSIL_METHOD(get_gameObject);
    TRANSIL_METHOD(set_gameObject);
    TRANSIL_METHOD(get_isValid);
    TRANSIL_METHOD(Clear);
    TRANSIL_METHOD(ToString);
}

// Both halves are needed: a hit whose raycaster or whose object is no longer live does not count.
bool RaycastResult::get_isValid() { return IsLive(module) && IsLive(m_GameObject); }

void RaycastResult::Clear()
{
    m_GameObject = nullptr;
    module = nullptr;
    distance = 0.0f;
    index = 0.0f;
    depth = 0;
}

Transil::String* RaycastResult::ToString()
{
    // Must come first, because the lines below dereference both m_GameObject and module.
    if (!get_isValid())
        return Text("");
    Transil::StringBuilder* text = Transil::StringBuilder::New();
    text->Append(Text("Name: "))->Append(m_GameObject->get_name());
    // What is printed is the Camera component on the raycaster's game object, not the raycaster
    // itself.
    text->Append(Text("\nmodule: "))->Append(TextOf(module->get_gameObject()->GetComponent<Camera>()));
    text->Append(Text("\ndistance: "))->Append(TextOfValue(distance));
    text->Append(Text("\nindex: "))->Append(TextOfValue(index));
    text->Append(Text("\ndepth: "))->Append(TextOfValue(depth));
    text->Append(Text("\nmodule.sortOrderPriority: "))->Append(TextOfValue(module->get_sortOrderPriority()));
    text->Append(Text("\nmodule.renderOrderPriority: "))->Append(TextOfValue(module->get_renderOrderPriority()));
    text->Append(Text("\nsortingLayer: "))->Append(TextOfValue(sortingLayer));
    text->Append(Text("\nsortingOrder: "))->Append(TextOfValue(sortingOrder));
    return text->ToStringImpl();
}

TRANSIL_DEFINE_CLASS(PointerEventData, "VexilEngine.EventSystems", "PointerEventData", "Packages", BaseEventData)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_pointerPress);
    TRANSIL_METHOD(set_pointerPress);
    TRANSIL_METHOD(IsPointerMoving);
    TRANSIL_METHOD(IsScrolling);
    TRANSIL_METHOD(get_enterEventCamera);
    TRANSIL_METHOD(get_pressEventCamera);
    TRANSIL_METHOD(ToString);
}

void PointerEventData::Ctor(EventSystem* eventSystem)
{
    // The base constructor stores the event system that the inherited accessors depend on.
    BaseEventData::Ctor(eventSystem);
    eligibleForClick = false;
    // The same id that the IsPointerOverGameObject overload without arguments asks about.
    pointerId = -1;
    position = Vector2::get_zero();
    delta = Vector2::get_zero();
    pressPosition = Vector2::get_zero();
    clickTime = 0.0f;
    clickCount = 0;
    scrollDelta = Vector2::get_zero();
    useDragThreshold = true;
    dragging = false;
    button = InputButton::Left;
}

void PointerEventData::set_pointerPress(GameObject* value)
{
    // Setting the same object again must not run the lines below, or lastPress would be
    // overwritten with the object still pressed. Starting from null, setting A, A, null gives
    // lastPress = A and no current press; setting B after that makes lastPress null, because the
    // value it replaced was null.
    if (m_PointerPress == value)
        return;
    // Has to precede the assignment below, which destroys the old value.
    lastPress = m_PointerPress;
    m_PointerPress = value;
}

Camera* PointerEventData::get_enterEventCamera()
{
    // The camera belongs to the raycaster of the current hit, so it can change as the pointer
    // moves; without a live raycaster the answer is null.
    return IsLive(pointerCurrentRaycast.module) ? pointerCurrentRaycast.module->get_eventCamera() : nullptr;
}

Camera* PointerEventData::get_pressEventCamera()
{
    // Uses the hit recorded for the press, so it can differ from the enter camera once the pointer
    // is over something found by another raycaster.
    return IsLive(pointerPressRaycast.module) ? pointerPressRaycast.module->get_eventCamera() : nullptr;
}

Transil::String* PointerEventData::ToString()
{
    Transil::StringBuilder* text = Transil::StringBuilder::New();
    // The tags are rich text markup for bold labels. References go through TextOf, and values
    // through TextOfValue.
    text->AppendLineString(Transil::String::Concat(Text("<b>Position</b>: "), TextOfValue(position)));
    text->AppendLineString(Transil::String::Concat(Text("<b>delta</b>: "), TextOfValue(delta)));
    text->AppendLineString(Transil::String::Concat(Text("<b>eligibleForClick</b>: "), TextOfValue(eligibleForClick)));
    text->AppendLineString(Transil::String::Concat(Text("<b>pointerEnter</b>: "), TextOf(pointerEnter)));
    text->AppendLineString(Transil::String::Concat(Text("<b>pointerPress</b>: "), TextOf(m_PointerPress)));
    text->AppendLineString(Transil::String::Concat(Text("<b>lastPointerPress</b>: "), TextOf(lastPress)));
    text->AppendLineString(Transil::String::Concat(Text("<b>pointerDrag</b>: "), TextOf(pointerDrag)));
    text->AppendLineString(Transil::String::Concat(Text("<b>Use Drag Threshold</b>: "), TextOfValue(useDragThreshold)));
    return text->ToStringImpl();
}

}  // namespace VexilEngine::EventSystems
