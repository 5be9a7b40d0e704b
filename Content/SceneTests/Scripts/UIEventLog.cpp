/*
 * Turns each UI event delivered to this object into one log line, so a run leaves a text record of
 * what arrived and in what order. The inline handlers in the header pass a kind name to Pointer or
 * Base, while OnMove formats its own line. All three end in UIEventLogLine, which adds the frame
 * number. The component keeps no state between events.
 */
#include "Content/SceneTests/Scripts/UIEventLog.h"

#include "Packages/UI/EventSystems/EventInterfaces.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/String.h"

#include <cstdio>
#include <string>

namespace SceneTests {

using namespace VexilEngine::EventSystems;

TRANSIL_DEFINE_CLASS(UIEventLog, "SceneTests", "UIEventLog", "SceneTests", UIBehaviour)
{
    // The C++ base is UIBehaviour alone, so the handler interfaces are declared to the engine's
    // type data here.
    b.Interface<IPointerEnterHandler>();
    b.Interface<IPointerExitHandler>();
    b.Interface<IPointerDownHandler>();
    b.Interface<IPointerUpHandler>();
    b.Interface<IPointerClickHandler>();
    b.Interface<IInitializePotentialDragHandler>();
    b.Interface<IBeginDragHandler>();
    b.Interface<IDragHandler>();
    b.Interface<IEndDragHandler>();
    b.Interface<IDropHandler>();
    b.Interface<IScrollHandler>();
    b.Interface<IUpdateSelectedHandler>();
    b.Interface<ISelectHandler>();
    b.Interface<IDeselectHandler>();
    b.Interface<IMoveHandler>();
    b.Interface<ISubmitHandler>();
    b.Interface<ICancelHandler>();
    TRANSIL_METHOD(OnPointerEnter);
    TRANSIL_METHOD(OnPointerExit);
    TRANSIL_METHOD(OnPointerDown);
    TRANSIL_METHOD(OnPointerUp);
    TRANSIL_METHOD(OnPointerClick);
    TRANSIL_METHOD(OnInitializePotentialDrag);
    TRANSIL_METHOD(OnBeginDrag);
    TRANSIL_METHOD(OnDrag);
    TRANSIL_METHOD(OnEndDrag);
    TRANSIL_METHOD(OnDrop);
    TRANSIL_METHOD(OnScroll);
    // Registered, but its body is empty: this event repeats every frame while the object stays
    // selected.
    TRANSIL_METHOD(OnUpdateSelected);
    TRANSIL_METHOD(OnSelect);
    TRANSIL_METHOD(OnDeselect);
    TRANSIL_METHOD(OnMove);
    TRANSIL_METHOD(OnSubmit);
    TRANSIL_METHOD(OnCancel);
    TRANSIL_METHOD(FirstClick);
    TRANSIL_METHOD(SecondClick);
}

namespace {

std::string UIEventLogNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", double(value));
    std::string result = text;
    // A tiny negative such as -0.004 rounds to "-0.00"; dropping the sign gives both zeros the
    // same text.
    return result == "-0.00" ? "0.00" : result;
}

void UIEventLogLine(const std::string& line)
{
    const std::string text = "UIEventLog: " + std::to_string(VexilEngine::Time::get_frameCount()) + " " + line;
    VexilEngine::Debug::Log(Transil::String::New(text.c_str()));
}

// A null object and an object with a null name both read "null".
std::string UIEventLogName(VexilEngine::Object* object)
{
    Transil::String* name = object != nullptr ? object->get_name() : nullptr;
    return name != nullptr ? name->ToUtf8() : "null";
}

}  // namespace

// The name is that of the object holding this component, and data must not be null.
void UIEventLog::Pointer(const char* kind, PointerData* data)
{
    UIEventLogLine(std::string(kind) + " " + UIEventLogName(get_gameObject()) + " id " +
                   std::to_string(data->pointerId) + " clicks " + std::to_string(data->clickCount) + " at (" +
                   UIEventLogNumber(data->position.x) + ", " + UIEventLogNumber(data->position.y) + ")");
}

void UIEventLog::Base(const char* kind, BaseData*)
{
    UIEventLogLine(std::string(kind) + " " + UIEventLogName(get_gameObject()));
}

void UIEventLog::OnMove(AxisEventData* data)
{
    // Indexed by the numeric value of m_MoveDir, so the order matters: 2 gives "Right". A value
    // outside 0 to 4 prints "?".
    static const char* const kDirections[] = {"Left", "Up", "Right", "Down", "None"};
    const int direction = int(data->m_MoveDir);
    UIEventLogLine("Move " + UIEventLogName(get_gameObject()) + " " +
                   (direction >= 0 && direction < 5 ? kDirections[direction] : "?") + " (" +
                   UIEventLogNumber(data->m_MoveVector.x) + ", " + UIEventLogNumber(data->m_MoveVector.y) + ")");
}

}  // namespace SceneTests
