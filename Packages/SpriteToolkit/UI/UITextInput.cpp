/*
 * Keeps a field's full text apart from what is drawn of it: set_Text cuts and stores the text,
 * FormatTextForDisplay derives the label from it, and SetCursorPosition places the cursor by the
 * label's measured width, so it has to run last. InputSelected begins the focus and
 * InputDeselected ends it, whether the cause is a click, a press elsewhere, a call from code or
 * the on-screen keyboard closing. In between, ListenForKeyboardTextUpdate hangs on the manager's
 * input event and turns typed characters into calls of set_Text. The flag listenForKeyboardText
 * guards that handler and must change together with it.
 */
#include "Packages/SpriteToolkit/UI/UITextInput.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/CoreClasses.h"

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
using ReshapeHandler = Transil::Action<Vector3, Vector3>;

// Builds the password mask. The count must not be negative, as it is cast to size_t; the caller
// passes a string length, and 0 gives an empty string.
Transil::String* TextInputRepeat(char16_t unit, int32_t count)
{
    std::u16string units(size_t(count), unit);
    return Transil::String::NewUtf16(units.data(), count);
}
}  // namespace

void sk2dUITextInput::Ctor()
{
    fieldLength = 1.0f;
    maxCharacterLength = 30;
    emptyDisplayText = Transil::String::New("");
    passwordChar = Transil::String::New("*");
    SendMessageOnTextChangeMethodName = Transil::String::New("");
    text = Transil::String::New("");
}

// Null is stored as an empty string, and a text over the limit keeps its beginning: 40 characters
// with a limit of 30 keep the first 30. OnTextChange is not raised here but by
// ListenForKeyboardTextUpdate, so a text set from code is silent.
void sk2dUITextInput::set_Text(Transil::String* value)
{
    // An equal text returns before anything is redrawn, so a change of mask or width alone does
    // not show through this call.
    if (Transil::String::Equals(value, text))
        return;
    Transil::String* stored = value != nullptr ? value : Transil::String::New("");
    if (stored->m_Length > maxCharacterLength)
        stored = stored->Substring(0, maxCharacterLength);
    text = stored;
    FormatTextForDisplay(text);
    if (isSelected)
        SetCursorPosition();
}

// Acts only on a change of focus. A click does not pass through here: it calls InputSelected
// directly, even on a field that already has the focus.
void sk2dUITextInput::SetFocusTo(bool focus)
{
    if (!isSelected && focus)
        InputSelected();
    else if (isSelected && !focus)
        InputDeselected();
}

// The target is kept on the selection button, not in this class, so without a live button there is
// none to return and setting one has no effect.
GameObject* sk2dUITextInput::get_SendMessageTarget()
{
    return Alive(selectionBtn) ? selectionBtn->sendMessageTarget : nullptr;
}

void sk2dUITextInput::set_SendMessageTarget(GameObject* value)
{
    if (Alive(selectionBtn) && selectionBtn->sendMessageTarget != value)
        selectionBtn->sendMessageTarget = value;
}

void sk2dUITextInput::set_LayoutItem(sk2dUILayout* value)
{
    if (layoutItem == value)
        return;
    // The delegate made here also has to remove the one OnEnable added, so removal relies on
    // delegates being equal when their object and method are.
    auto* handler = Transil::NewDelegate<ReshapeHandler, &sk2dUITextInput::LayoutReshaped>(this);
    if (Alive(layoutItem))
        layoutItem->OnReshape -= handler;
    layoutItem = value;
    if (Alive(layoutItem))
        layoutItem->OnReshape += handler;
}

void sk2dUITextInput::Awake()
{
    // isDisplayTextShown must still be false at this point, or ShowDisplayText would return
    // without switching the labels.
    SetState();
    ShowDisplayText();
}

void sk2dUITextInput::Start()
{
    wasStartedCalled = true;
    if (sk2dUIManager* manager = sk2dUIManager::get_Instance__NoCreate(); Alive(manager))
        manager->OnAnyPress += UIHandler<&sk2dUITextInput::AnyPress>(this);
    wasOnAnyPressEventAttached = true;
}

void sk2dUITextInput::OnEnable()
{
    // The first OnEnable comes before Start and leaves the press handler to it. After a disable
    // this branch attaches it again, since Start runs only once.
    if (wasStartedCalled && !wasOnAnyPressEventAttached) {
        if (sk2dUIManager* manager = sk2dUIManager::get_Instance__NoCreate(); Alive(manager))
            manager->OnAnyPress += UIHandler<&sk2dUITextInput::AnyPress>(this);
        wasOnAnyPressEventAttached = true;
    }
    if (Alive(layoutItem))
        layoutItem->OnReshape += Transil::NewDelegate<ReshapeHandler, &sk2dUITextInput::LayoutReshaped>(this);
    if (Alive(selectionBtn))
        selectionBtn->OnClick += UIHandler<&sk2dUITextInput::InputSelected>(this);
}

void sk2dUITextInput::OnDisable()
{
    // The manager may already be gone when the field is disabled, hence the check before
    // detaching.
    if (sk2dUIManager* manager = sk2dUIManager::get_Instance__NoCreate(); Alive(manager)) {
        manager->OnAnyPress -= UIHandler<&sk2dUITextInput::AnyPress>(this);
        if (listenForKeyboardText)
            manager->OnInputUpdate -= UIHandler<&sk2dUITextInput::ListenForKeyboardTextUpdate>(this);
    }
    wasOnAnyPressEventAttached = false;
    if (Alive(selectionBtn))
        selectionBtn->OnClick -= UIHandler<&sk2dUITextInput::InputSelected>(this);
    // Cleared so that the next InputSelected attaches the input handler again.
    listenForKeyboardText = false;
    if (Alive(layoutItem))
        layoutItem->OnReshape -= Transil::NewDelegate<ReshapeHandler, &sk2dUITextInput::LayoutReshaped>(this);
}

void sk2dUITextInput::InputSelected()
{
    if (Transil::String::IsNullOrEmpty(text))
        HideDisplayText();
    isSelected = true;
    // A click on a focused field comes here again. A second handler would apply the same input
    // twice, so typing "a" would give "aa".
    if (!listenForKeyboardText)
        sk2dUIManager::get_Instance()->OnInputUpdate += UIHandler<&sk2dUITextInput::ListenForKeyboardTextUpdate>(this);
    listenForKeyboardText = true;
    SetState();
    SetCursorPosition();
    RuntimePlatform platform = Application::get_platform();
    // On these two platform values no on-screen keyboard is requested, and the text comes from the
    // input string alone.
    if (int32_t(platform) != 7 && int32_t(platform) != 0) {
        TouchScreenKeyboard::set_hideInput(true);
        keyboard = TouchScreenKeyboard::Open(text, 0, false, false, false, false);
        // A platform without an on-screen keyboard opens nothing: such a keyboard is never active nor done, and
        // following it would end the focus at once and replace the typed text with its empty one.
        if (keyboard != nullptr && !keyboard->get_active() && !keyboard->get_done())
            keyboard = nullptr;
        if (keyboard != nullptr)
            StartCoroutine(TouchScreenKeyboardLoop());
    }
}

void sk2dUITextInput::InputDeselected()
{
    if (Transil::String::IsNullOrEmpty(text))
        ShowDisplayText();
    isSelected = false;
    if (listenForKeyboardText) {
        if (sk2dUIManager* manager = sk2dUIManager::get_Instance__NoCreate(); Alive(manager))
            manager->OnInputUpdate -= UIHandler<&sk2dUITextInput::ListenForKeyboardTextUpdate>(this);
    }
    listenForKeyboardText = false;
    SetState();
    if (keyboard != nullptr && !keyboard->get_done())
        keyboard->set_active(false);
    // With no keyboard, a waiting TouchScreenKeyboardLoop leaves its loop and skips its last read;
    // as isSelected is already false, it does not deselect a second time.
    keyboard = nullptr;
}

// Called for presses anywhere, including on this field, so the pressed item is compared with the
// field's own button to keep the focus there.
void sk2dUITextInput::AnyPress()
{
    if (isSelected && sk2dUIManager::get_Instance()->get_PressedUIItem() != selectionBtn)
        InputDeselected();
}

void sk2dUITextInput::ListenForKeyboardTextUpdate()
{
    // Edits go to a copy, so the input of one frame ends in one set_Text and one event. With the
    // text "a", typing x, y, backspace and a line end gives "ax".
    std::u16string newText = text != nullptr ? std::u16string(text->Chars(), size_t(text->m_Length)) : u"";
    bool changed = false;
    Transil::String* typed = Input::get_inputString();
    for (int32_t i = 0; typed != nullptr && i < typed->m_Length; ++i) {
        char16_t c = typed->Chars()[i];
        if (c == u'\b') {
            // A backspace in an empty text is no change and raises no event.
            if (!newText.empty()) {
                newText.pop_back();
                changed = true;
            }
        } else if (c == u'\n' || c == u'\r' || c == 9 || c == 27) {
            // Line ends and the control codes 9 and 27 are dropped, so they neither enter the text
            // nor count as a change.
            continue;
        } else {
            newText.push_back(c);
            changed = true;
        }
    }
    Transil::String* result = Transil::String::NewUtf16(newText.data(), int32_t(newText.size()));
    // When the on-screen keyboard holds a different text, that text replaces the whole result,
    // including the characters collected above.
    if (keyboard != nullptr && !Transil::String::Equals(keyboard->get_text(), text)) {
        result = keyboard->get_text();
        changed = true;
    }
    if (!changed)
        return;
    // The text is stored before the event is raised, so listeners already read the new one from
    // the field.
    set_Text(result);
    OnTextChange.Raise(this);
    SendUIMessage(get_SendMessageTarget(), SendMessageOnTextChangeMethodName, this);
}

// Follows the on-screen keyboard as a coroutine, copying its text into the field once per step
// until it is done, inactive or dropped by InputDeselected.
Transil::Enumerator sk2dUITextInput::TouchScreenKeyboardLoop()
{
    while (keyboard != nullptr && !keyboard->get_done() && keyboard->get_active()) {
        set_Text(keyboard->get_text());
        co_yield nullptr;
    }
    // The loop stops before copying when the keyboard closes, so this read picks up the last edit.
    if (keyboard != nullptr)
        set_Text(keyboard->get_text());
    if (isSelected)
        InputDeselected();
}

void sk2dUITextInput::LayoutReshaped(Vector3 dMin, Vector3 dMax)
{
    // The width grows by the movement of the right edge less that of the left: +1 on the right and
    // -0.5 on the left add 1.5.
    fieldLength += dMax.x - dMin.x;
    Transil::String* kept = text;
    // Emptied first because set_Text ignores an equal text; this makes it trim the same text again
    // for the new width.
    text = Transil::String::New("");
    set_Text(kept);
}

// Returns half the label's width, so callers double it. Without a renderer it is 0 and nothing is
// ever trimmed.
float sk2dUITextInput::LabelExtentX()
{
    Renderer* renderer = inputLabel->GetComponent<Renderer>();
    return Alive(renderer) ? renderer->get_bounds().get_extents().x : 0.0f;
}

void sk2dUITextInput::FormatTextForDisplay(Transil::String* modifiedText)
{
    Transil::String* shown = modifiedText != nullptr ? modifiedText : Transil::String::New("");
    if (isPasswordField) {
        char16_t mask = Transil::String::IsNullOrEmpty(passwordChar) ? u'*' : passwordChar->Chars()[0];
        shown = TextInputRepeat(mask, shown->m_Length);
    }
    Transil::CheckNull(inputLabel)->set_text(shown);
    inputLabel->Commit();
    // Characters are dropped from the front until the label fits, so the end being typed stays
    // visible. Each shorter text is committed before it is measured again, and an empty one ends
    // the loop. The stored text is not touched.
    while (shown->m_Length > 0 && LabelExtentX() * 2.0f > fieldLength) {
        shown = shown->SubstringFrom(1);
        inputLabel->set_text(shown);
        inputLabel->Commit();
    }
    // While the field listens for typing, an empty text keeps the placeholder hidden.
    if (shown->m_Length > 0 || listenForKeyboardText)
        HideDisplayText();
    else
        ShowDisplayText();
}

void sk2dUITextInput::SetCursorPosition()
{
    // A centred text ends half its width right of the label's position, a left-anchored one its
    // full width. With a half width of 0.25, the left anchor gives 2 * (0.25 + 0.002) = 0.504.
    float multiplier = 1.0f;
    float offset = 0.002f;
    switch (Transil::CheckNull(inputLabel)->get_anchor()) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
        multiplier = 2.0f;
        break;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        multiplier = -2.0f;
        offset = 0.012f;
        break;
    default:
        break;
    }
    // A trailing space is added by its advance. It is halved here because a left anchor doubles
    // the offset again: an advance of 0.1 at scale 1 adds 0.05, which becomes 0.1.
    if (text != nullptr && text->m_Length > 0 && text->Chars()[text->m_Length - 1] == u' ') {
        sk2dFontData* font = inputLabel->get_font();
        sk2dFontChar* space = nullptr;
        if (font != nullptr) {
            // The glyph of character 32, the space, comes from the dictionary or from the array,
            // whichever the font uses. If it has none, the offset stays as it is.
            if (font->useDictionary && font->charDict != nullptr)
                font->charDict->TryGetValue(32, space);
            else if (font->chars != nullptr && font->chars->Length() > 32)
                space = (*font->chars)[32];
        }
        if (space != nullptr)
            offset += space->advance * inputLabel->get_scale().x / 2.0f;
    }
    Transform* cursorTransform = Transil::CheckNull(cursor)->get_transform();
    Vector3 p = cursorTransform->get_localPosition();
    p.x = inputLabel->get_transform()->get_localPosition().x + multiplier * (LabelExtentX() + offset);
    cursorTransform->set_localPosition(p);
}

// The two state objects are optional, but the cursor is required.
void sk2dUITextInput::SetState()
{
    sk2dUIBaseItemControl::ChangeGameObjectActiveStateWithNullCheck(unSelectedStateGO, !isSelected);
    sk2dUIBaseItemControl::ChangeGameObjectActiveStateWithNullCheck(selectedStateGO, isSelected);
    sk2dUIBaseItemControl::ChangeGameObjectActiveState(Transil::CheckNull(cursor), isSelected);
}

void sk2dUITextInput::ShowDisplayText()
{
    // Repeated calls do nothing, so a changed emptyDisplayText appears only the next time the
    // placeholder is shown.
    if (isDisplayTextShown)
        return;
    isDisplayTextShown = true;
    if (Alive(emptyDisplayLabel)) {
        emptyDisplayLabel->set_text(emptyDisplayText);
        emptyDisplayLabel->Commit();
        emptyDisplayLabel->get_gameObject()->SetActive(true);
    }
    Transil::CheckNull(inputLabel)->get_gameObject()->SetActive(false);
}

void sk2dUITextInput::HideDisplayText()
{
    if (!isDisplayTextShown)
        return;
    isDisplayTextShown = false;
    if (Alive(emptyDisplayLabel))
        emptyDisplayLabel->get_gameObject()->SetActive(false);
    Transil::CheckNull(inputLabel)->get_gameObject()->SetActive(true);
}

TRANSIL_DEFINE_CLASS(sk2dUITextInput, "", "sk2dUITextInput", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Text);
    TRANSIL_METHOD(set_Text);
    TRANSIL_METHOD(get_IsFocus);
    TRANSIL_METHOD(SetFocus);
    // Registered as a second SetFocus, so the runtime sees two overloads where C++ has two names.
    TRANSIL_METHOD_AS(SetFocusTo, "SetFocus");
    TRANSIL_METHOD(get_SendMessageTarget);
    TRANSIL_METHOD(set_SendMessageTarget);
    TRANSIL_METHOD(get_LayoutItem);
    TRANSIL_METHOD(set_LayoutItem);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(TouchScreenKeyboardLoop);
}

}  // namespace SpriteToolkit
