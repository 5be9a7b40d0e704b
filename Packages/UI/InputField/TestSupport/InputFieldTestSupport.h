#pragma once
// The input field tests' engine: the text fixture with an event system, a GUI input queue the tests push key-down
// records into, and an on-screen keyboard that the tests type into, finish or cancel (the platform's keyboard
// calls, answered here). The keyboard path runs unless a test switches keyboard support off.
#include "Packages/UI/InputField/InputField.h"
#include "Packages/UI/Text/TestSupport/UITextTestSupport.h"

#include <string>
#include <vector>

namespace InputFieldTest {

// The shown keyboard as the tests see it.
struct FakeKeyboard {
    bool shown = false;
    bool active = false;
    bool done = false;
    bool canceled = false;
    bool hideInput = false;
    bool secure = false;
    bool multiline = false;
    int32_t type = 0;
    int opens = 0;
    std::u16string text;
};
extern FakeKeyboard g_Keyboard;

class InputFieldTestBase : public UITextTest::UITextTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void AddModules(EngineTestScope::Modules& modules) const override;

    // The field on the canvas at (x, y) of size (w, h), its label a child text of the same rectangle in DejaVu at
    // size 16; the placeholder when asked. Changes and end-edits are logged into m_Log.
    VexilEngine::UI::InputField* MakeField(float w = 200, float h = 30, bool placeholder = false);
    // Key-down records into the GUI input queue.
    void Key(int32_t keyCode, char16_t character = 0, int32_t modifiers = 0);
    void Type(const char* text);
    // Focus the field (the request, then the LateUpdate that takes it).
    void Focus(VexilEngine::UI::InputField* field);
    // The selected field's frame of keys: the queue applied.
    void ApplyKeys(VexilEngine::UI::InputField* field);
    // The keyboard's text as the player types it.
    void KeyboardTypes(const char* text);
    std::string Text(VexilEngine::UI::InputField* field);
    std::string Label(VexilEngine::UI::InputField* field);
    // Vertices the caret renderer holds.
    std::vector<VexilEngine::UIVertex> CaretVertices(VexilEngine::UI::InputField* field);
    void SetSupported(bool supported);

    VexilEngine::Canvas* m_Canvas = nullptr;
    VexilEngine::Font* m_Font = nullptr;
    VexilEngine::EventSystems::EventSystem* m_System = nullptr;
    std::vector<std::string> m_Log;
};

std::string Utf8(Transil::String* text);

}  // namespace InputFieldTest
