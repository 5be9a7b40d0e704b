/*
 * Turns messages sent by UI controls, and focus changes polled each frame, into single console
 * lines. The handlers cast the sender to the control type they expect, turn its state into text
 * and pass it to Record, which adds the frame number and the sender's name. Update takes the same
 * path, but compares the field's focus with the value kept from the last check.
 */
#include "Content/SceneTests/Scripts/UIToolkitLog.h"

#include "Packages/SpriteToolkit/UI/UIControls.h"
#include "Packages/SpriteToolkit/UI/UIScrolling.h"
#include "Packages/SpriteToolkit/UI/UITextInput.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/CoreClasses.h"

#include <cstdio>
#include <string>

namespace SceneTests {

TRANSIL_DEFINE_CLASS(UIToolkitLog, "SceneTests", "UIToolkitLog", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnItemDown);
    TRANSIL_METHOD(OnItemUp);
    TRANSIL_METHOD(OnItemClick);
    TRANSIL_METHOD(OnItemRelease);
    TRANSIL_METHOD(OnGroupChange);
    TRANSIL_METHOD(OnToggle);
    TRANSIL_METHOD(OnThumbScroll);
    TRANSIL_METHOD(OnListScroll);
    TRANSIL_METHOD(Update);
}

namespace {
std::string UIToolkitLogNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", double(value));
    // A small negative value such as -0.0004 rounds to "-0.000"; dropping the sign gives zero one
    // spelling, so compared lines match.
    std::string result = text;
    return result == "-0.000" ? "0.000" : result;
}

std::string UIToolkitLogName(Transil::Object* sender)
{
    auto* object = Transil::As<VexilEngine::Object>(sender);
    if (object == nullptr)
        return "null";
    return Transil::String::ToUtf8(object->get_name());
}
}  // namespace

void UIToolkitLog::Record(const char* message, Transil::Object* sender, const std::string& value)
{
    // An empty value also drops its leading space, so the line ends at the name: "UILog: 12
    // OnItemDown Play".
    std::string line = "UILog: " + std::to_string(VexilEngine::Time::get_frameCount()) + " " + message + " " +
                       UIToolkitLogName(sender) + (value.empty() ? "" : " " + value);
    VexilEngine::Debug::Log(Transil::String::New(line.c_str()));
}

void UIToolkitLog::OnGroupChange(Transil::Object* group)
{
    auto* g = Transil::As<SpriteToolkit::sk2dUIToggleButtonGroup>(group);
    // A sender of another type still gets its line, with "?" in place of the index.
    Record("OnGroupChange", group, g != nullptr ? std::to_string(g->get_SelectedIndex()) : "?");
}

void UIToolkitLog::OnToggle(Transil::Object* toggle)
{
    auto* t = Transil::As<SpriteToolkit::sk2dUIToggleButton>(toggle);
    Record("OnToggle", toggle, t != nullptr && t->get_IsOn() ? "on" : "off");
}

void UIToolkitLog::OnThumbScroll(Transil::Object* bar)
{
    auto* b = Transil::As<SpriteToolkit::sk2dUIScrollbar>(bar);
    Record("OnThumbScroll", bar, b != nullptr ? UIToolkitLogNumber(b->get_Value()) : "?");
}

void UIToolkitLog::OnListScroll(Transil::Object* area)
{
    auto* a = Transil::As<SpriteToolkit::sk2dUIScrollableArea>(area);
    Record("OnListScroll", area, a != nullptr ? UIToolkitLogNumber(a->percent) : "?");
}

void UIToolkitLog::Update()
{
    // While there is no usable field, focused keeps its last value and nothing is logged.
    if (field == nullptr || !VexilEngine::Object::op_Implicit(field))
        return;
    bool now = field->get_IsFocus();
    // Only a change is logged: false, true, true, false over four frames, starting from false,
    // gives one FocusGained and one FocusLost.
    if (now != focused) {
        focused = now;
        Record(now ? "FocusGained" : "FocusLost", field, "");
    }
}

}  // namespace SceneTests
