/*
 * Runs the on-screen keyboard and its text input for the engine. One KeyboardDelegate owns a
 * single-line field, which sits inside a toolbar, and a multi-line view, which is placed above it;
 * Show picks one as the input view and posts the actual display to the main run loop. The
 * platform's keyboard notifications then position the views, hide them and keep the active state.
 * The engine comes in through the free functions that InstallKeyboardHooks registers. The wish to
 * hide the input field is kept outside the delegate, so it can be made before a keyboard exists.
 */
#include "Classes/UI/Keyboard.h"

#include "Classes/UI/VexilView.h"
#include "Classes/Vexil/DeviceSettings.h"
#include "Classes/VexilAppController.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/Transaction.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/PlatformKeyboardHooks.h"

#include <algorithm>

// The toolbar is a view the touch table knows, so that its touches never reach the game.
class KeyboardToolbar : public iOS::Toolbar, public TouchView {
public:
    using iOS::Toolbar::Toolbar;
    Vector2f GetBoundsSize() const override { return TouchBoundsSize(*this); }
    bool IsMultipleTouchEnabled() const override { return iOS::Toolbar::IsMultipleTouchEnabled(); }
};

namespace {

// Set by Initialize or the first Instance call and cleared by the destructor. State queries go
// through Existing, so that asking does not create a keyboard.
KeyboardDelegate* s_Instance = nullptr;
// The last wish given to KeyboardSetInputHidden. It is not used up: each Show applies it again to
// the new keyboard type.
bool s_HideInputRequest = false;
// Set while the wish has not yet gone through UpdateInputHidden, which applies it and clears this.
bool s_HideInputPending = false;
iOS::View* s_HostViewForTests = nullptr;

constexpr float kToolbarHeight = 48;

// The view the toolbar and the text view are added to, and whose coordinates the keyboard frames
// are converted to. It may be null, so callers check.
iOS::View* HostView()
{
    if (s_HostViewForTests != nullptr)
        return s_HostViewForTests;
    return GetVexilView();
}

// convertRect:fromView:nil: from window coordinates into the host view's.
iOS::Rect FromWindow(const iOS::Rect& rect)
{
    iOS::View* host = HostView();
    if (host == nullptr)
        return rect;
    // Only the origin is converted; the size is taken over as it is.
    return iOS::Rect{host->ConvertFromWindow(rect.origin), rect.size};
}

// The smallest rectangle around both: a keyboard at y 300, 200 high, and a toolbar at y 252, 48
// high, give y 252 and height 248.
iOS::Rect Union(const iOS::Rect& a, const iOS::Rect& b)
{
    const double x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
    const double x1 = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double y1 = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return iOS::MakeRect(x0, y0, x1 - x0, y1 - y0);
}

// Registers under the delegate's address, so that one RemoveObserver(this) drops all its
// notifications. The user info is cast unchecked: for these names it has to be a KeyboardInfo or
// null.
void Observe(KeyboardDelegate* self, const char* name, void (KeyboardDelegate::*method)(const iOS::KeyboardInfo*))
{
    iOS::NotificationCenter::Default().AddObserver(self, name, [self, method](const iOS::Notification& n) {
        (self->*method)(static_cast<const iOS::KeyboardInfo*>(n.userInfo));
    });
}

}  // namespace

// Must come before anything that calls Instance, which would create the delegate itself and make
// this an assertion.
void KeyboardDelegate::Initialize()
{
    if (s_Instance != nullptr) {
        iOS::RaiseAssertion("[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    s_Instance = new KeyboardDelegate();
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (s_Instance == nullptr)
        s_Instance = new KeyboardDelegate();
    return *s_Instance;
}

KeyboardDelegate* KeyboardDelegate::Existing() { return s_Instance; }

// Hides the input views before the screen turns; FinishReorientation shows them again. The
// single-line field needs no step of its own because it is an item of the toolbar.
void KeyboardDelegate::StartReorientation()
{
    iOS::Transaction::Begin();
    if (s_Instance != nullptr && s_Instance->m_Active) {
        if (s_Instance->m_Multiline)
            s_Instance->m_InputView->SetHidden(true);
        s_Instance->m_Toolbar->SetHidden(true);
    }
    iOS::Transaction::Commit();
}

void KeyboardDelegate::FinishReorientation()
{
    iOS::Transaction::Begin();
    if (s_Instance != nullptr && s_Instance->m_Active) {
        if (s_Instance->m_Multiline)
            s_Instance->m_InputView->SetHidden(false);
        s_Instance->m_Toolbar->SetHidden(false);
        // The keyboard lays itself out for the new orientation.
        s_Instance->m_InputView->ResignFirstResponder();
        s_Instance->m_InputView->BecomeFirstResponder();
    }
    iOS::Transaction::Commit();
}

// Builds both inputs and both toolbar sets once; Show only chooses between them. The toolbar's
// frame here is a starting value that PositionInput replaces when the keyboard's frame is known.
KeyboardDelegate::KeyboardDelegate()
{
    if (s_Instance != nullptr)
        iOS::RaiseAssertion("You can have only one instance of KeyboardDelegate");

    m_TextView = std::make_unique<iOS::TextView>(iOS::MakeRect(0, 480, 480, 30));
    m_TextView->SetDelegate(this);
    m_TextView->SetFontSize(18);
    m_TextView->SetHidden(true);

    m_TextField = std::make_unique<iOS::TextField>(iOS::MakeRect(0, 0, 120, 30));
    m_TextField->SetDelegate(this);
    m_TextField->SetBorderStyle(3);
    m_TextField->SetFontSize(20);
    m_TextField->SetClearButtonMode(1);

    m_DoneItem = std::make_unique<iOS::BarButtonItem>(iOS::kBarButtonSystemItemDone, [this] { TextInputDone(); });
    m_CancelItem = std::make_unique<iOS::BarButtonItem>(iOS::kBarButtonSystemItemCancel, [this] { TextInputCancel(); });
    m_FieldItem = std::make_unique<iOS::BarButtonItem>(m_TextField.get());
    m_ViewToolbarItems = {m_DoneItem.get(), m_CancelItem.get()};
    // The field itself is the first item here. The multi-line set has buttons only, since the text
    // view does not fit into the bar.
    m_FieldToolbarItems = {m_FieldItem.get(), m_DoneItem.get(), m_CancelItem.get()};

    m_Toolbar = std::make_shared<KeyboardToolbar>(iOS::MakeRect(0, 160, 320, 64));
    m_Toolbar->SetHidden(true);
    VexilSetViewTouchPolicy(m_Toolbar, kViewTouchIgnored);

    Observe(this, iOS::kKeyboardDidShowNotification, &KeyboardDelegate::KeyboardDidShow);
    Observe(this, iOS::kKeyboardWillHideNotification, &KeyboardDelegate::KeyboardWillHide);
    Observe(this, iOS::kKeyboardDidChangeFrameNotification, &KeyboardDelegate::KeyboardDidChangeFrame);
}

// The observers go first, so that giving up the focus below cannot call back into a delegate being
// destroyed.
KeyboardDelegate::~KeyboardDelegate()
{
    iOS::NotificationCenter::Default().RemoveObserver(this);
    m_TextView->ResignFirstResponder();
    m_TextField->ResignFirstResponder();
    m_TextView->RemoveFromSuperview();
    // The item lists hold plain pointers to buttons this object owns, so the toolbar lets go of
    // them before they are destroyed.
    m_Toolbar->SetItems({});
    m_Toolbar->RemoveFromSuperview();
    VexilClearViewTouchPolicy(m_Toolbar);
    if (s_Instance == this)
        s_Instance = nullptr;
}

iOS::Toolbar& KeyboardDelegate::GetToolbar() const { return *m_Toolbar; }

// Sets up the input but does not display it yet; ShowUI does that from the run loop. A keyboard
// that is still active is closed first, so its focus and views do not stay behind when the input
// view changes.
void KeyboardDelegate::Show(const KeyboardShowParam& param)
{
    if (m_Active)
        Hide();
    // Kept as a copy, because GetText returns it after a cancel.
    m_InitialText = param.text != nullptr ? param.text : "";
    m_Multiline = param.multiline;
    m_KeyboardType = param.keyboardType;

    iOS::TextInputView* input = m_TextField.get();
    if (m_Multiline)
        input = m_TextView.get();
    else
        m_TextField->SetPlaceholder(param.placeholder != nullptr ? param.placeholder : "");
    input->SetText(m_InitialText);
    input->SetKeyboardType(param.keyboardType);
    input->SetAutocorrectionType(param.autocorrectionType);
    input->SetSecureTextEntry(param.secure);
    input->SetKeyboardAppearance(param.keyboardAppearance);

    m_InputView = input;
    m_Toolbar->SetItems(m_Multiline ? m_ViewToolbarItems : m_FieldToolbarItems);

    // Has to follow the assignment of the keyboard type, which decides whether the wish can be
    // granted.
    ShouldHideInput(s_HideInputRequest);
    // Stays hidden until a keyboard notification brings a frame and PositionInput has placed it.
    m_Toolbar->SetHidden(true);

    m_Done = false;
    m_Canceled = false;
    // Active before the views appear, so a caller that asks right after KeyboardShow already gets
    // true.
    m_Active = true;

    // The views appear in a later pass of the run loop; a delegate gone by then shows nothing.
    KeyboardDelegate* self = this;
    iOS::RunLoop::Main().Post([self] {
        if (s_Instance == self)
            self->ShowUI();
    });
}

void KeyboardDelegate::ShowUI()
{
    if (m_InputView == nullptr)
        return;
    if (iOS::View* host = HostView()) {
        host->AddSubview(m_Toolbar.get());
        if (m_Multiline)
            host->AddSubview(m_InputView);
    }
    // Comes after the views are added: the input, alone or inside the toolbar, should be in the
    // host view when it takes the focus.
    m_InputView->BecomeFirstResponder();
}

// Closes the keyboard for the engine, the return key and both buttons. KeyboardWillHide is called
// directly, so the area is empty and the views are hidden without waiting for the notification.
// The text view is removed separately; the field leaves with the toolbar.
void KeyboardDelegate::Hide()
{
    KeyboardWillHide(nullptr);
    if (m_InputView != nullptr) {
        m_InputView->ResignFirstResponder();
        if (m_Multiline)
            m_InputView->RemoveFromSuperview();
    }
    m_Toolbar->RemoveFromSuperview();
    m_Done = true;
}

bool KeyboardDelegate::TextFieldShouldReturn(iOS::TextInputView& input)
{
    Hide();
    return true;
}

void KeyboardDelegate::TextInputDone() { Hide(); }

void KeyboardDelegate::TextInputCancel()
{
    // Hide leaves this flag alone, so GetText gives the initial text from now on: opened with
    // "abc" and changed to "abcd", the result is "abc".
    m_Canceled = true;
    Hide();
}

void KeyboardDelegate::KeyboardDidShow(const iOS::KeyboardInfo* info)
{
    if (info == nullptr || m_InputView == nullptr)
        return;
    const iOS::Rect frame = FromWindow(info->frameEnd);
    PositionInput(frame, float(frame.origin.x), float(frame.origin.y));
    m_Active = true;
}

// Serves both the notification and Hide, which passes null; the info is not read.
void KeyboardDelegate::KeyboardWillHide(const iOS::KeyboardInfo* info)
{
    m_Area = iOS::Rect();
    if (m_InputView == nullptr)
        return;
    m_Toolbar->SetHidden(true);
    m_TextView->SetHidden(true);
    // Stays true as long as the input view keeps the focus, even though the views are hidden.
    m_Active = IsInputViewStillEditing();
}

void KeyboardDelegate::KeyboardDidChangeFrame(const iOS::KeyboardInfo* info)
{
    // Set before the null check, so a notification without a frame still counts as a keyboard in
    // use.
    m_Active = true;
    if (info == nullptr)
        return;
    const iOS::Rect frame = FromWindow(info->frameEnd);
    iOS::View* host = HostView();
    const double height = host != nullptr ? host->Bounds().size.height : 0;
    // In a host view 480 high, a keyboard whose top is at 480 is out of sight, while one at 264 is
    // positioned. Without a host view the height is 0, so any frame from y 0 down counts as gone.
    if (frame.origin.y >= height) {
        // The keyboard has left the screen.
        m_Active = IsInputViewStillEditing();
        m_Toolbar->SetHidden(true);
        m_TextView->SetHidden(true);
    } else {
        PositionInput(frame, float(frame.origin.x), float(frame.origin.y));
    }
}

// Stacks the input above the keyboard, whose top edge is y in host coordinates, and records the
// keyboard's area. With y at 264 the multi-line toolbar starts at 216 and a text view 100 high at
// 116.
void KeyboardDelegate::PositionInput(const iOS::Rect& keyboard, float x, float y)
{
    const double width = keyboard.size.width, height = keyboard.size.height;
    if (m_Multiline) {
        m_Toolbar->SetFrame(iOS::MakeRect(0, y - kToolbarHeight, width, kToolbarHeight));
        const double inputHeight = GetDeviceDPI() > 300 ? 75 : 100;
        m_InputView->SetFrame(iOS::MakeRect(0, y - kToolbarHeight - inputHeight, width, inputHeight));
    } else {
        iOS::Application* app = iOS::Application::Shared();
        // Cut to whole points. Only the single-line toolbar is moved up by it: with y at 264 and a
        // status bar of 20 it starts at 196.
        const unsigned statusBar = app != nullptr ? unsigned(app->StatusBarFrame().size.height) : 0;
        m_Toolbar->SetFrame(iOS::MakeRect(0, y - kToolbarHeight - statusBar, width, kToolbarHeight));
        // Room for the two buttons beside the field.
        const iOS::Rect field = m_TextField->Frame();
        // A keyboard 320 wide leaves the field 166. Position and height stay as they were.
        m_TextField->SetFrame(iOS::MakeRect(field.origin.x, field.origin.y, width - 54 - 100, field.size.height));
    }
    // The keyboard alone, without the toolbar, which QueryArea adds while it is visible.
    m_Area = iOS::MakeRect(x, y, width, height);
    UpdateInputHidden();
}

// Brings the views in line with m_InputHidden. A waiting wish is applied first, because the lines
// after it read the result.
void KeyboardDelegate::UpdateInputHidden()
{
    if (s_HideInputPending) {
        ShouldHideInput(s_HideInputRequest);
        s_HideInputPending = false;
    }
    // With the input hidden the toolbar's done button is hidden too, so the return key takes over
    // that label.
    m_TextField->SetReturnKeyType(m_InputHidden ? iOS::kReturnKeyDone : iOS::kReturnKeyDefault);
    m_Toolbar->SetHidden(m_InputHidden);
    if (m_InputView != nullptr)
        m_InputView->SetHidden(m_InputHidden);
}

void KeyboardDelegate::ShouldHideInput(bool hide)
{
    // Only the text keyboards (default, ASCII, numbers and punctuation, URL, web search) can go without
    // their input field; the others need it to show what is typed.
    constexpr unsigned kHideableTypes = 143;
    // Bit n of the mask stands for type n, and 143 has bits 0, 1, 2, 3 and 7 set. Type 7 shifts it
    // to 1, which is odd and passes; type 4 shifts it to 8, which is even and fails. The range
    // check comes first because a negative shift count is undefined.
    const bool hideable = m_KeyboardType >= 0 && m_KeyboardType < 8 && ((kHideableTypes >> m_KeyboardType) & 1u);
    m_InputHidden = hideable ? hide : false;
}

bool KeyboardDelegate::IsInputViewStillEditing() const
{
    return m_InputView != nullptr && m_InputView->IsFirstResponder();
}

// The part of the host view that is covered: the keyboard, joined with the toolbar while that
// shows. KeyboardWillHide empties the first and hides the second.
iOS::Rect KeyboardDelegate::QueryArea() const
{
    return m_Toolbar->IsHidden() ? m_Area : Union(m_Area, m_Toolbar->Frame());
}

std::string KeyboardDelegate::GetText() const
{
    if (m_Canceled)
        return m_InitialText;
    // Chosen by m_Multiline and not through m_InputView, which can be null, so the text can also
    // be read when no input view is set.
    const iOS::TextInputView& input = m_Multiline ? static_cast<const iOS::TextInputView&>(*m_TextView)
                                                  : static_cast<const iOS::TextInputView&>(*m_TextField);
    return input.Text();
}

void KeyboardDelegate::SetText(const std::string& text)
{
    iOS::TextInputView& input =
        m_Multiline ? static_cast<iOS::TextInputView&>(*m_TextView) : static_cast<iOS::TextInputView&>(*m_TextField);
    // The text system of that one system version misses a plain assignment.
    if (isIOS7OrLater && !isIOS8OrLater)
        SetTextWorkaround(input, text);
    // Runs after the workaround as well; both set the same text.
    input.SetText(text);
}

// Replaces the whole content the way typing does: everything is selected, and the inserted text
// takes its place.
void KeyboardDelegate::SetTextWorkaround(iOS::TextInputView& input, const std::string& text)
{
    input.SelectAll();
    input.InsertText(text);
}

// Translates the engine's arguments into a KeyboardShowParam and creates the delegate if there is
// none. Either text may be null and then counts as empty.
void KeyboardShow(int32_t keyboardType, int32_t autocorrection, bool multiline, bool secure, int32_t alert,
                  const char* text, const char* placeholder)
{
    KeyboardShowParam param;
    param.text = text;
    param.placeholder = placeholder;
    // Type 8 is shown as type 0; the other numbers pass unchanged.
    param.keyboardType = keyboardType == 8 ? 0 : keyboardType;
    // A set flag turns autocorrection off (the platform's type 1).
    param.autocorrectionType = autocorrection != 0 ? 1 : 0;
    param.keyboardAppearance = alert != 0 ? 1 : 0;
    param.multiline = multiline;
    param.secure = secure;
    KeyboardDelegate::Instance().Show(param);
}

void KeyboardHide()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Hide();
}

void KeyboardSetText(const char* text) { KeyboardDelegate::Instance().SetText(text != nullptr ? text : ""); }

std::string KeyboardGetText() { return KeyboardDelegate::Instance().GetText(); }

bool KeyboardIsActive()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->Active();
}

bool KeyboardIsDone()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->Done();
}

bool KeyboardWasCanceled()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->Canceled();
}

// Takes effect at once only on an active keyboard. Otherwise the wish is stored, and the next Show
// reads it.
void KeyboardSetInputHidden(bool hidden)
{
    s_HideInputRequest = hidden;
    s_HideInputPending = true;
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard != nullptr && keyboard->Active())
        keyboard->UpdateInputHidden();
}

// Scripted input plays on the shown keyboard only: its text is set as the user's typing leaves it, and done
// and cancel are its toolbar's buttons.
bool KeyboardScriptType(const char* text)
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard == nullptr || !keyboard->Active())
        return false;
    keyboard->SetText(text != nullptr ? text : "");
    return true;
}

bool KeyboardScriptFinish(bool cancel)
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard == nullptr || !keyboard->Active())
        return false;
    // Takes the same methods as the toolbar's buttons, so a scripted cancel also brings back the
    // initial text.
    if (cancel)
        keyboard->TextInputCancel();
    else
        keyboard->TextInputDone();
    return true;
}

void InstallKeyboardHooks()
{
    // The table's entries are plain functions or lambdas without captures, so they find the
    // keyboard through the static instance at each call.
    SetPlatformKeyboardHooks({
        .keyboardShow =
            [](SInt32 type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
               const char* placeholder) {
                KeyboardShow(type, autocorrection, multiline, secure, alert, text, placeholder);
            },
        .keyboardHide = &KeyboardHide,
        .keyboardGetText =
            [] {
                // Kept until the next call, as the hook promises.
                static std::string s_Text;
                s_Text = KeyboardGetText();
                return s_Text.c_str();
            },
        .keyboardSetText = &KeyboardSetText,
        .keyboardSetInputHidden = &KeyboardSetInputHidden,
        .keyboardIsActive = &KeyboardIsActive,
        .keyboardIsDone = &KeyboardIsDone,
        .keyboardWasCanceled = &KeyboardWasCanceled,
        .keyboardScriptType = &KeyboardScriptType,
        .keyboardScriptDone = [] { return KeyboardScriptFinish(false); },
        .keyboardScriptCancel = [] { return KeyboardScriptFinish(true); },
    });
}

// The view is only borrowed: whoever sets it has to set null before destroying it, as
// ResetKeyboardForTests leaves it in place.
void SetKeyboardHostViewForTests(iOS::View* view) { s_HostViewForTests = view; }

void ResetKeyboardForTests()
{
    // The destructor removes the observers and the touch policy, and a display still waiting in
    // the run loop then finds another instance or none and does nothing. Deleting null is allowed.
    delete s_Instance;
    s_Instance = nullptr;
    s_HideInputRequest = false;
    s_HideInputPending = false;
}
