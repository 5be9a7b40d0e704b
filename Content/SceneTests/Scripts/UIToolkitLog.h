#pragma once
// The sprite toolkit UI scene's record (SceneTests.UIToolkitLog): receives the messages of the scene's items and
// controls and prints one line each ("UILog: <frame> <message> <sender> [<value>]"), and a line whenever the
// text field it watches gains or loses the focus, so that the scene's check can compare the run's events, in
// order, with the list the scene expects.
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace SpriteToolkit {
struct sk2dUITextInput;
}

namespace SceneTests {

struct UIToolkitLog : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(UIToolkitLog);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dUITextInput*, field);
    TRANSIL_DECLARE_FIELD(bool, focused, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void OnItemDown(Transil::Object* item) { Record("OnItemDown", item, ""); }
    void OnItemUp(Transil::Object* item) { Record("OnItemUp", item, ""); }
    void OnItemClick(Transil::Object* item) { Record("OnItemClick", item, ""); }
    void OnItemRelease(Transil::Object* item) { Record("OnItemRelease", item, ""); }
    void OnGroupChange(Transil::Object* group);
    void OnToggle(Transil::Object* toggle);
    void OnThumbScroll(Transil::Object* bar);
    void OnListScroll(Transil::Object* area);
    void Update();
    void Record(const char* message, Transil::Object* sender, const std::string& value);
};

}  // namespace SceneTests
