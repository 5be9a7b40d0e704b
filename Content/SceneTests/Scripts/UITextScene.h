#pragma once
// The UI text scene (Content/SceneTests/UIText): UITextScene builds, in its Awake, on the scene's overlay canvas the
// texts the scene shows in its font (the built-in one): three aligned in their boxes, one fitted to its box, one
// with a colour and a bold run, one sized by its own preferred sizes, and an input field showing its placeholder.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

namespace SceneTests {

struct UITextScene : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(UITextScene);
    TRANSIL_DECLARE_FIELD(VexilEngine::Font*, m_Font, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::Canvas*, m_Canvas, .Attribute<VexilEngine::SerializeField>());
    void Awake();
};

}  // namespace SceneTests
