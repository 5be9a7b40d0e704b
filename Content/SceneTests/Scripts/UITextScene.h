#pragma once
// The UI text scene (Content/SceneTests/UIText): UITextScene builds, in its Awake, on the scene's overlay canvas the
// texts the scene shows in its font (the built-in one): three aligned in their boxes, one fitted to its box, one
// with a colour and a bold run, one in a box that a vertical layout group and a content size fitter size to it, and
// an input field showing its placeholder. It logs ("UITextLog: <frame> <what>") the field's focus, its caret and
// selection as they change, and its change and end-edit events with their texts.
#include "Packages/UI/InputField/InputField.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

namespace SceneTests {

struct UITextScene : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(UITextScene);
    TRANSIL_DECLARE_FIELD(VexilEngine::Font*, m_Font, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::Canvas*, m_Canvas, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::UI::InputField*, m_Field);
    TRANSIL_DECLARE_FIELD(bool, m_WasFocused);
    TRANSIL_DECLARE_FIELD(int32_t, m_LastCaret);
    TRANSIL_DECLARE_FIELD(int32_t, m_LastSelect);
    void Awake();
    void Update();
};

}  // namespace SceneTests
