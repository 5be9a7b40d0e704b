#pragma once
// The on-screen keyboard behind the engine's keyboard object: a hidden text input made first responder, a
// single-line text field inside a toolbar with Done and Cancel above the keyboard, or a text view above such a
// toolbar for several lines. The engine polls active, done, canceled and the text every frame through the
// plain functions below. One delegate for the process, made while launching. Main thread only.
#include "Platform/iOS/Geometry.h"
#include "Platform/iOS/TextInput.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace iOS {
class View;
}
class KeyboardToolbar;

// What KeyboardShow hands to Show, in the platform's terms.
struct KeyboardShowParam {
    const char* text = nullptr;  // may be null
    const char* placeholder = nullptr;
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t keyboardAppearance = 0;
    bool multiline = false;
    bool secure = false;
};

class KeyboardDelegate : public iOS::TextInputDelegate {
public:
    // Makes the instance while launching; a second call raises an assertion and keeps the existing one.
    static void Initialize();
    static KeyboardDelegate& Instance();  // made on first use
    static KeyboardDelegate* Existing();  // null before
    // Hide the input and toolbar while the interface turns; show them again and lay the keyboard out anew after.
    static void StartReorientation();
    static void FinishReorientation();

    KeyboardDelegate();  // a second instance raises an assertion
    ~KeyboardDelegate() override;

    void Show(const KeyboardShowParam& param);
    void ShowUI();
    void Hide();
    bool TextFieldShouldReturn(iOS::TextInputView& input) override;
    void TextInputDone();
    void TextInputCancel();
    void KeyboardDidShow(const iOS::KeyboardInfo* info);
    void KeyboardWillHide(const iOS::KeyboardInfo* info);  // info may be null
    void KeyboardDidChangeFrame(const iOS::KeyboardInfo* info);
    void PositionInput(const iOS::Rect& keyboard, float x, float y);
    void UpdateInputHidden();
    void ShouldHideInput(bool hide);
    bool IsInputViewStillEditing() const;

    iOS::Rect QueryArea() const;
    std::string GetText() const;
    void SetText(const std::string& text);
    bool Active() const { return m_Active; }
    bool Done() const { return m_Done; }
    bool Canceled() const { return m_Canceled; }

    // The views, for whoever lays out or tests them.
    iOS::TextView& GetTextView() const { return *m_TextView; }
    iOS::TextField& GetTextField() const { return *m_TextField; }
    iOS::Toolbar& GetToolbar() const;
    iOS::TextInputView* InputView() const { return m_InputView; }
    bool InputHidden() const { return m_InputHidden; }

private:
    void SetTextWorkaround(iOS::TextInputView& input, const std::string& text);

    std::unique_ptr<iOS::TextView> m_TextView;
    std::unique_ptr<iOS::TextField> m_TextField;
    iOS::TextInputView* m_InputView = nullptr;
    std::shared_ptr<KeyboardToolbar> m_Toolbar;  // shared: the touch table holds it in its ignored set
    iOS::Rect m_Area;
    std::unique_ptr<iOS::BarButtonItem> m_DoneItem, m_CancelItem, m_FieldItem;
    std::vector<iOS::BarButtonItem*> m_ViewToolbarItems;
    std::vector<iOS::BarButtonItem*> m_FieldToolbarItems;
    std::string m_InitialText;
    int64_t m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
};

// The plain functions the engine's keyboard calls. Keyboard types 0 to 7 are the platform's, 8 the default.
void KeyboardShow(int32_t keyboardType, int32_t autocorrection, bool multiline, bool secure, int32_t alert,
                  const char* text, const char* placeholder);
void KeyboardHide();
void KeyboardSetText(const char* text);
std::string KeyboardGetText();
bool KeyboardIsActive();
bool KeyboardIsDone();
bool KeyboardWasCanceled();
void KeyboardSetInputHidden(bool hidden);

// Fills the platform layer's keyboard hooks with the functions above (ShellEarlyInit).
// Scripted input on the shown keyboard: false, changing nothing, while none is shown.
bool KeyboardScriptType(const char* text);
bool KeyboardScriptFinish(bool cancel);
void InstallKeyboardHooks();

// Tests: the view the keyboard's views go into (the game view when null), and a process without a keyboard
// (the instance gone, no hide-input request).
void SetKeyboardHostViewForTests(iOS::View* view);
void ResetKeyboardForTests();
