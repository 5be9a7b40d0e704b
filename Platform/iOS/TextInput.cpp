/*
 * Keeps one global first responder and one keyboard state, and routes typed text, compositions and
 * keys to that responder. Becoming first responder shows the keyboard and resigning hides it, each
 * posting notifications that carry the keyboard's frame. State is updated before a notification
 * goes out, so observers that ask back see the new situation. The toolbar code at the end manages
 * the views of its custom items.
 */
#include "Platform/iOS/TextInput.h"

#include "Platform/iOS/Internal/Video.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/Screen.h"

namespace iOS {

const char* const kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";

namespace {

// Not owned. The view's destructor resigns, which keeps this from pointing at a destroyed input.
TextInputView* s_FirstResponder = nullptr;
bool s_KeyboardVisible = false;
int s_TextInputStarts = 0;

// The engine key codes the inputs answer to.
constexpr int kKeyBackspace = 8;
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyKeypadEnter = 271;

Rect ScreenBounds()
{
    Screen* main = Screen::Main();
    return main != nullptr ? main->Bounds() : MakeRect(0, 0, 320, 480);
}

Rect ShownFrame()
{
    const Rect screen = ScreenBounds();
    // On a 568 x 320 screen the height is 128, so the keyboard's top edge is at y = 192.
    const double height = screen.size.height * 0.4;
    return MakeRect(0, screen.size.height - height, screen.size.width, height);
}

Rect HiddenFrame()
{
    const Rect shown = ShownFrame();
    return MakeRect(0, ScreenBounds().size.height, shown.size.width, shown.size.height);
}

void Post(const char* name, const Rect& frame)
{
    // Lives on this call's stack: observers may read it during the notification but must not keep
    // the pointer.
    KeyboardInfo info{frame};
    NotificationCenter::Default().Post(name, nullptr, &info);
}

void ShowKeyboard()
{
    if (s_KeyboardVisible)
        return;
    s_KeyboardVisible = true;
    // SDL's text input needs video; without it the keyboard state and notifications work just the
    // same.
    if (CurrentVideo() != nullptr) {
        SDL_StartTextInput();
        ++s_TextInputStarts;
    }
    Post(kKeyboardDidChangeFrameNotification, ShownFrame());
    Post(kKeyboardDidShowNotification, ShownFrame());
}

void HideKeyboard()
{
    if (!s_KeyboardVisible)
        return;
    s_KeyboardVisible = false;
    if (CurrentVideo() != nullptr)
        SDL_StopTextInput();
    // Here the hide notice precedes the frame change, while showing posts the frame change first.
    // Both carry the final frame, below the screen.
    Post(kKeyboardWillHideNotification, HiddenFrame());
    Post(kKeyboardDidChangeFrameNotification, HiddenFrame());
}

// The length of the last UTF-8 sequence of a valid text.
size_t LastCharacterLength(const std::string& text)
{
    size_t start = text.size();
    while (start > 0) {
        --start;
        // Bytes of the form 10xxxxxx continue a sequence, so the walk back stops at the first
        // other byte. For "h\xC3\xA9" it passes A9, stops at C3 and returns 2; empty text returns
        // 0.
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80)
            break;
    }
    return text.size() - start;
}

}  // namespace

TextInputView::~TextInputView()
{
    if (s_FirstResponder == this)
        ResignFirstResponder();
}

// Replaces the text from the program's side, so it does not count as an edit and does not call the
// delegate.
void TextInputView::SetText(const std::string& text)
{
    m_Text = text;
    m_Marked.clear();
    m_AllSelected = false;
}

bool TextInputView::BecomeFirstResponder()
{
    if (s_FirstResponder == this)
        return true;
    s_FirstResponder = this;
    // With the keyboard already up, a move between inputs posts only a frame change, and SDL's
    // text input is not started again.
    if (s_KeyboardVisible)
        Post(kKeyboardDidChangeFrameNotification, ShownFrame());
    else
        ShowKeyboard();
    return true;
}

bool TextInputView::ResignFirstResponder()
{
    // An input that is not first responder must not hide the keyboard another one is using.
    if (s_FirstResponder != this)
        return true;
    // Cleared before the keyboard leaves, so that observers see no input editing any more.
    s_FirstResponder = nullptr;
    m_Marked.clear();
    HideKeyboard();
    return true;
}

bool TextInputView::IsFirstResponder() const { return s_FirstResponder == this; }

TextInputView* TextInputView::FirstResponder() { return s_FirstResponder; }

// Replaces the whole text when all is selected, and appends otherwise. The inserted text takes the
// place of any composition, so the marked text goes too.
void TextInputView::InsertText(const std::string& text)
{
    if (m_AllSelected)
        m_Text.clear();
    m_AllSelected = false;
    m_Marked.clear();
    m_Text += text;
    ++m_Edits;
}

void TextInputView::DeleteBackward()
{
    if (m_AllSelected)
        m_Text.clear();
    else if (!m_Text.empty())
        m_Text.erase(m_Text.size() - LastCharacterLength(m_Text));
    m_AllSelected = false;
    ++m_Edits;
}

void TextInputView::PressReturn()
{
    // Going through InsertText makes Return replace a full selection and count as an edit. A text
    // field's own text is left unchanged.
    if (IsMultiline())
        InsertText("\n");
    else if (m_Delegate != nullptr)
        m_Delegate->TextFieldShouldReturn(*this);
}

void Toolbar::SetItems(const std::vector<BarButtonItem*>& items)
{
    // Runs over the previous items, so they must still be alive when new ones are set. A view that
    // has since moved to another parent is left there.
    for (BarButtonItem* item : m_Items)
        if (item != nullptr && item->CustomView() != nullptr && item->CustomView()->Superview() == this)
            item->CustomView()->RemoveFromSuperview();
    m_Items = items;
    for (BarButtonItem* item : m_Items)
        if (item != nullptr && item->CustomView() != nullptr)
            AddSubview(item->CustomView());
}

BarButtonItem* Toolbar::ItemOfKind(int64_t systemItem) const
{
    // The first match wins. Custom items carry kBarButtonCustomView as their kind.
    for (BarButtonItem* item : m_Items)
        if (item != nullptr && item->SystemItem() == systemItem)
            return item;
    return nullptr;
}

namespace SoftwareKeyboard {
bool IsVisible() { return s_KeyboardVisible; }
Rect Frame() { return s_KeyboardVisible ? ShownFrame() : HiddenFrame(); }
int TextInputStarts() { return s_TextInputStarts; }
}  // namespace SoftwareKeyboard

void DeliverTypedText(const std::string& text)
{
    // Empty text is dropped here, since InsertText would still clear a full selection and count an
    // edit.
    if (s_FirstResponder != nullptr && !text.empty())
        s_FirstResponder->InsertText(text);
}

void DeliverComposition(const std::string& text)
{
    // Empty text is passed on, unlike typed text: it clears the marked text when a composition
    // ends.
    if (s_FirstResponder != nullptr)
        s_FirstResponder->SetMarkedText(text);
}

bool DeliverKeyToFirstResponder(int keyCode, bool down)
{
    TextInputView* input = s_FirstResponder;
    if (input == nullptr)
        return false;
    // Releases are claimed as well, so the caller does not hand the game a release whose press the
    // input took.
    if (!down)
        return true;
    switch (keyCode) {
    case kKeyBackspace:
        input->DeleteBackward();
        break;
    case kKeyReturn:
    case kKeyKeypadEnter:
        input->PressReturn();
        break;
    case kKeyEscape:
        input->ResignFirstResponder();
        break;
    default:
        break;  // letters arrive as typed text
    }
    return true;
}

}  // namespace iOS
