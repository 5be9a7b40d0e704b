#pragma once
// Text inputs and the software keyboard. A text field (one line) or text view (several lines) edits text while
// it is the first responder; the keyboard shows for as long as one is, over the bottom 40 % of the main screen.
// Its appearance and departure are posted as the platform's keyboard notifications, whose userInfo is a
// KeyboardInfo. Typed text comes from SDL's text input (started while the keyboard shows, with a window) or
// from InjectEvent (TextInput, TextEditing); while an input is first responder the key events are its own:
// Backspace deletes, Return finishes a text field (its delegate decides) or starts a new line in a text view,
// Escape is the keyboard's hide key. Toolbars hold bar button items whose actions tests trigger as taps.
// Main thread only.
#include "Platform/iOS/View.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace iOS {

extern const char* const kKeyboardDidShowNotification;         // "UIKeyboardDidShowNotification"
extern const char* const kKeyboardWillHideNotification;        // "UIKeyboardWillHideNotification"
extern const char* const kKeyboardDidChangeFrameNotification;  // "UIKeyboardDidChangeFrameNotification"

// The keyboard notifications' userInfo: the keyboard's frame once it has moved, in screen (window) points.
// A keyboard that left lies just below the screen.
struct KeyboardInfo {
    Rect frameEnd;
};

enum ReturnKeyType : int64_t { kReturnKeyDefault = 0, kReturnKeyDone = 9 };

class TextInputView;

class TextInputDelegate {
public:
    virtual ~TextInputDelegate() = default;
    // Return was pressed in a text field; the answer is ignored, as on the platform, beyond being asked.
    virtual bool TextFieldShouldReturn(TextInputView& input) { return true; }
};

class TextInputView : public View {
public:
    explicit TextInputView(const Rect& frame) : View(frame) {}
    ~TextInputView() override;  // resigns first

    virtual bool IsMultiline() const = 0;

    const std::string& Text() const { return m_Text; }
    void SetText(const std::string& text);  // also ends any composition
    const std::string& Placeholder() const { return m_Placeholder; }
    void SetPlaceholder(const std::string& text) { m_Placeholder = text; }
    // The text being composed by an input method (not yet part of the text).
    const std::string& MarkedText() const { return m_Marked; }

    int64_t KeyboardType() const { return m_KeyboardType; }
    void SetKeyboardType(int64_t type) { m_KeyboardType = type; }
    int64_t AutocorrectionType() const { return m_Autocorrection; }
    void SetAutocorrectionType(int64_t type) { m_Autocorrection = type; }
    int64_t KeyboardAppearance() const { return m_Appearance; }
    void SetKeyboardAppearance(int64_t appearance) { m_Appearance = appearance; }
    bool IsSecureTextEntry() const { return m_Secure; }
    void SetSecureTextEntry(bool secure) { m_Secure = secure; }
    int64_t ReturnKeyType() const { return m_ReturnKey; }
    void SetReturnKeyType(int64_t type) { m_ReturnKey = type; }
    double FontSize() const { return m_FontSize; }
    void SetFontSize(double points) { m_FontSize = points; }

    void SetDelegate(TextInputDelegate* delegate) { m_Delegate = delegate; }
    TextInputDelegate* Delegate() const { return m_Delegate; }

    // Becoming first responder shows the keyboard (or keeps it, moving the input over from another one).
    bool BecomeFirstResponder();
    bool ResignFirstResponder();
    bool IsFirstResponder() const;
    static TextInputView* FirstResponder();

    // The text input system's editing: the selection spans the whole document after SelectAll, typing
    // replaces the selection (at the end otherwise).
    void SelectAll() { m_AllSelected = true; }
    bool IsAllSelected() const { return m_AllSelected; }
    void InsertText(const std::string& text);
    void DeleteBackward();  // one character (a whole UTF-8 sequence), or the selection
    void SetMarkedText(const std::string& text) { m_Marked = text; }
    // Return as the keyboard's key.
    void PressReturn();
    // How often the text changed through the text input system (InsertText, DeleteBackward), for tests.
    int EditCount() const { return m_Edits; }

private:
    std::string m_Text;
    std::string m_Placeholder;
    std::string m_Marked;
    int64_t m_KeyboardType = 0;
    int64_t m_Autocorrection = 0;
    int64_t m_Appearance = 0;
    int64_t m_ReturnKey = kReturnKeyDefault;
    double m_FontSize = 17;
    bool m_Secure = false;
    bool m_AllSelected = false;
    int m_Edits = 0;
    TextInputDelegate* m_Delegate = nullptr;
};

class TextField : public TextInputView {
public:
    explicit TextField(const Rect& frame) : TextInputView(frame) {}
    bool IsMultiline() const override { return false; }
    int64_t BorderStyle() const { return m_BorderStyle; }  // 3: rounded rectangle
    void SetBorderStyle(int64_t style) { m_BorderStyle = style; }
    int64_t ClearButtonMode() const { return m_ClearButtonMode; }  // 1: while editing
    void SetClearButtonMode(int64_t mode) { m_ClearButtonMode = mode; }

private:
    int64_t m_BorderStyle = 0;
    int64_t m_ClearButtonMode = 0;
};

class TextView : public TextInputView {
public:
    explicit TextView(const Rect& frame) : TextInputView(frame) {}
    bool IsMultiline() const override { return true; }
};

// System bar button items: 0 Done, 1 Cancel; a custom item carries a view instead.
constexpr int64_t kBarButtonSystemItemDone = 0;
constexpr int64_t kBarButtonSystemItemCancel = 1;
constexpr int64_t kBarButtonCustomView = -1;

class BarButtonItem {
public:
    BarButtonItem(int64_t systemItem, std::function<void()> action)
        : m_SystemItem(systemItem), m_Action(std::move(action))
    {
    }
    explicit BarButtonItem(View* customView) : m_SystemItem(kBarButtonCustomView), m_CustomView(customView) {}
    int64_t SystemItem() const { return m_SystemItem; }
    View* CustomView() const { return m_CustomView; }
    // A tap: the action runs (custom items have none).
    void Tap() const
    {
        if (m_Action)
            m_Action();
    }

private:
    int64_t m_SystemItem;
    std::function<void()> m_Action;
    View* m_CustomView = nullptr;
};

class Toolbar : public View {
public:
    explicit Toolbar(const Rect& frame) : View(frame) {}
    // Not owned. A custom item's view becomes a subview of the toolbar.
    void SetItems(const std::vector<BarButtonItem*>& items);
    const std::vector<BarButtonItem*>& Items() const { return m_Items; }
    // The item of that system kind, or null.
    BarButtonItem* ItemOfKind(int64_t systemItem) const;

private:
    std::vector<BarButtonItem*> m_Items;
};

namespace SoftwareKeyboard {
// Whether the keyboard shows, and where (screen points; just below the screen when hidden).
bool IsVisible();
Rect Frame();
// How many times SDL's text input was started and stopped (only with a window), for tests.
int TextInputStarts();
}  // namespace SoftwareKeyboard

// The event dispatch's side: typed text and compositions go to the first responder; true when an input was
// first responder and took the key (every key does then).
void DeliverTypedText(const std::string& text);
void DeliverComposition(const std::string& text);
bool DeliverKeyToFirstResponder(int keyCode, bool down);

}  // namespace iOS
