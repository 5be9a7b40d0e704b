/*
 * Edits a string with a caret and a selection, and shows it through a text component. Activation
 * is only requested at first; LateUpdateImpl carries it out, and from then on either key events
 * pass through KeyPressed and Append into Insert, or the touch keyboard's text is polled and
 * filtered. UpdateLabel lays out the whole text, picks the slice from m_DrawStart to m_DrawEnd
 * that contains the caret, and hands it to the component. MarkGeometryAsDirty queues a rebuild
 * that draws the caret or the highlight on a separate object. DeactivateInputField ends the edit,
 * restores the old text after a cancel and sends the end event.
 */
#include "Packages/UI/InputField/InputField.h"

#include "Packages/UI/EventSystems/EventSystem.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/TextEditorClass.h"
#include "Runtime/ScriptingAPI/UIAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Unicode.h"

#include <algorithm>
#include <cmath>

using VexilEngine::UI::InputField;

TRANSIL_DEFINE_ENUM(InputField::ContentType, "VexilEngine.UI", "InputField/ContentType", "Packages")
{
    b.Value("Standard", 0);
    b.Value("Autocorrected", 1);
    b.Value("IntegerNumber", 2);
    b.Value("DecimalNumber", 3);
    b.Value("Alphanumeric", 4);
    b.Value("Name", 5);
    b.Value("EmailAddress", 6);
    b.Value("Password", 7);
    b.Value("Pin", 8);
    b.Value("Custom", 9);
}
TRANSIL_DEFINE_ENUM(InputField::InputType, "VexilEngine.UI", "InputField/InputType", "Packages")
{
    b.Value("Standard", 0);
    b.Value("AutoCorrect", 1);
    b.Value("Password", 2);
}
TRANSIL_DEFINE_ENUM(InputField::CharacterValidation, "VexilEngine.UI", "InputField/CharacterValidation", "Packages")
{
    b.Value("None", 0);
    b.Value("Integer", 1);
    b.Value("Decimal", 2);
    b.Value("Alphanumeric", 3);
    b.Value("Name", 4);
    b.Value("EmailAddress", 5);
}
TRANSIL_DEFINE_ENUM(InputField::LineType, "VexilEngine.UI", "InputField/LineType", "Packages")
{
    b.Value("SingleLine", 0);
    b.Value("MultiLineSubmit", 1);
    b.Value("MultiLineNewline", 2);
}
TRANSIL_DEFINE_ENUM(InputField::EditState, "VexilEngine.UI", "InputField/EditState", "Packages")
{
    b.Value("Continue", 0);
    b.Value("Finish", 1);
}

namespace VexilEngine::UI {

using EventSystems::EventSystem;
using EventSystems::IsLive;
using EventSystems::PointerEventData;

namespace {
// The characters that end a word for the Control and arrow key moves; a newline or tab is not
// among them.
constexpr char16_t kFieldSeparators[] = {u' ', u'.', u','};
// Searched through a view built from the pointer, which stops at the terminator, so character 0
// does not count as a match.
constexpr char16_t kEmailSpecialCharacters[] = u"!#$%&'*+-/=?^_`{|}~";

// Key codes of the GUI's key events.
enum FieldKey : int32_t {
    kFieldKeyBackspace = 8,
    kFieldKeyReturn = 13,
    kFieldKeyEscape = 27,
    kFieldKeyA = 97,
    kFieldKeyC = 99,
    kFieldKeyV = 118,
    kFieldKeyX = 120,
    kFieldKeyDelete = 127,
    kFieldKeyKeypadEnter = 271,
    kFieldKeyUpArrow = 273,
    kFieldKeyDownArrow = 274,
    kFieldKeyRightArrow = 275,
    kFieldKeyLeftArrow = 276,
    kFieldKeyHome = 278,
    kFieldKeyEnd = 279,
};

bool IsFieldSeparator(char16_t c)
{
    return std::find(std::begin(kFieldSeparators), std::end(kFieldSeparators), c) != std::end(kFieldSeparators);
}

// Text still being composed by an input method is not in m_Text. Its length is added to both caret
// positions when they are read, so the caret is drawn behind it.
int32_t CompositionLength()
{
    Transil::String* composition = Input::get_compositionString();
    return composition != nullptr ? composition->Length() : 0;
}

bool HasChar(Transil::String* text, char16_t c)
{
    return text != nullptr && text->View().find(c) != std::u16string_view::npos;
}

Transil::String* CharString(char16_t c) { return Transil::String::NewUtf16(&c, 1); }

// Exact comparisons on purpose: they decide whether a copied transform is already identical, and a
// tolerance would let small differences stay.
bool SameQuaternion(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool SameVector3(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameVector2(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

// Clamps before scaling, since a float outside the range of a byte must not be cast to one, and
// adds a half to round: 0.5 becomes 127.5 + 0.5 = 128.
Color32 ToColor32(Color c)
{
    auto channel = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return Color32{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}
}  // namespace

// One keyboard is shared by all fields, as it is static. The field that ends its edit sets this
// back to null, and until then MayDrag refuses pointer editing.
TouchScreenKeyboard* InputField::m_Keyboard = nullptr;

TRANSIL_DEFINE_RECORD(InputFieldSubmitEvent, "VexilEngine.UI", "InputField/SubmitEvent", "Packages",
                      &Transil::ParentClassOf<Events::VexilEvent<Transil::String*>>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    b.Constructor<&InputFieldSubmitEvent::Ctor>();
}
TRANSIL_DEFINE_RECORD(InputFieldChangeEvent, "VexilEngine.UI", "InputField/OnChangeEvent", "Packages",
                      &Transil::ParentClassOf<Events::VexilEvent<Transil::String*>>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    b.Constructor<&InputFieldChangeEvent::Ctor>();
}
TRANSIL_DEFINE_CLASS(OnValidateInput, "VexilEngine.UI", "InputField/OnValidateInput", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TRANSIL_DEFINE_CLASS(InputField, "VexilEngine.UI", "InputField", "Packages", Selectable)
{
    b.Interface<EventSystems::IPointerClickHandler>();
    b.Interface<EventSystems::IBeginDragHandler>();
    b.Interface<EventSystems::IDragHandler>();
    b.Interface<EventSystems::IEndDragHandler>();
    b.Interface<EventSystems::IUpdateSelectedHandler>();
    b.Interface<EventSystems::ISubmitHandler>();
    b.Interface<ICanvasElement>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_text);
    TRANSIL_METHOD(set_text);
    TRANSIL_METHOD(get_isFocused);
    TRANSIL_METHOD(get_multiLine);
    TRANSIL_METHOD(get_wasCanceled);
    TRANSIL_METHOD(get_textComponent);
    TRANSIL_METHOD(set_textComponent);
    TRANSIL_METHOD(get_placeholder);
    TRANSIL_METHOD(set_placeholder);
    TRANSIL_METHOD(get_onEndEdit);
    TRANSIL_METHOD(set_onEndEdit);
    TRANSIL_METHOD(get_onValueChange);
    TRANSIL_METHOD(set_onValueChange);
    TRANSIL_METHOD(get_onValidateInput);
    TRANSIL_METHOD(set_onValidateInput);
    TRANSIL_METHOD(get_characterLimit);
    TRANSIL_METHOD(set_characterLimit);
    TRANSIL_METHOD(get_asteriskChar);
    TRANSIL_METHOD(set_asteriskChar);
    TRANSIL_METHOD(get_selectionColor);
    TRANSIL_METHOD(set_selectionColor);
    TRANSIL_METHOD(get_shouldHideMobileInput);
    TRANSIL_METHOD(set_shouldHideMobileInput);
    TRANSIL_METHOD(get_caretBlinkRate);
    TRANSIL_METHOD(set_caretBlinkRate);
    TRANSIL_METHOD(get_contentType);
    TRANSIL_METHOD(set_contentType);
    TRANSIL_METHOD(get_lineType);
    TRANSIL_METHOD(set_lineType);
    TRANSIL_METHOD(get_inputType);
    TRANSIL_METHOD(set_inputType);
    TRANSIL_METHOD(get_keyboardType);
    TRANSIL_METHOD(set_keyboardType);
    TRANSIL_METHOD(get_characterValidation);
    TRANSIL_METHOD(set_characterValidation);
    TRANSIL_METHOD(get_cachedInputTextGenerator);
    TRANSIL_METHOD(get_clipboard);
    TRANSIL_METHOD(set_clipboard);
    TRANSIL_METHOD(get_caretPosition);
    TRANSIL_METHOD(set_caretPosition);
    TRANSIL_METHOD(get_caretSelectPos);
    TRANSIL_METHOD(set_caretSelectPos);
    TRANSIL_METHOD(get_hasSelection);
    TRANSIL_METHOD(ActivateInputField);
    TRANSIL_METHOD(DeactivateInputField);
    TRANSIL_METHOD(SelectAll);
    TRANSIL_METHOD(ForceLabelUpdate);
    TRANSIL_METHOD_AS(LateUpdateImpl, "LateUpdate").Virtual();
    TRANSIL_METHOD_AS(AppendStringImpl, "Append").Virtual();
    TRANSIL_METHOD_AS(AppendCharImpl, "Append").Virtual();
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(OnPointerDownImpl, "OnPointerDown");
    TRANSIL_METHOD_AS(OnSelectImpl, "OnSelect");
    TRANSIL_METHOD_AS(OnDeselectImpl, "OnDeselect");
    TRANSIL_METHOD_AS(DoStateTransitionImpl, "DoStateTransition");
    TRANSIL_METHOD(OnPointerClick).Virtual();
    TRANSIL_METHOD(OnBeginDrag).Virtual();
    TRANSIL_METHOD(OnDrag).Virtual();
    TRANSIL_METHOD(OnEndDrag).Virtual();
    TRANSIL_METHOD(OnUpdateSelected).Virtual();
    TRANSIL_METHOD(OnSubmit).Virtual();
    TRANSIL_METHOD(Rebuild).Virtual();
    TRANSIL_METHOD(get_transform);
    TRANSIL_METHOD(IsDestroyed);
    TRANSIL_METHOD(ProcessEvent);
    TRANSIL_METHOD(UpdateLabel);
    TRANSIL_METHOD(MarkGeometryAsDirty);
}

// The strings start out empty and not null because the editing methods call m_Text directly
// without a test. The event, list and delegate holders are made here once and reused for each
// edit.
void InputField::Ctor()
{
    m_AsteriskChar = u'*';
    m_KeyboardType = TouchScreenKeyboardType::Default;
    m_EndEdit = static_cast<InputFieldSubmitEvent*>(Transil::NewObject(InputFieldSubmitEvent::StaticClass()));
    m_EndEdit->Ctor();
    m_OnValueChange = static_cast<InputFieldChangeEvent*>(Transil::NewObject(InputFieldChangeEvent::StaticClass()));
    m_OnValueChange->Ctor();
    m_SelectionColor = Color{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
    m_Text = Transil::String::Empty();
    m_CaretBlinkRate = 1.7f;
    m_OriginalText = Transil::String::Empty();
    m_ProcessingEvent = Transil::New<Event>();
    m_Vbo = Transil::New<VertexList>();
    Selectable::Ctor();
}

// ---- The model ----

bool InputField::TouchKeyboardSupported() { return TouchScreenKeyboard::get_isSupported(); }

// While the touch keyboard is active its text is the current one and can be ahead of m_Text until
// LateUpdateImpl takes it over. Length and clamping helpers go through here and so follow the same
// source.
Transil::String* InputField::get_text()
{
    if (m_Keyboard != nullptr && m_Keyboard->get_active() && TouchKeyboardSupported())
        return m_Keyboard->get_text();
    return m_Text;
}

// Null counts as empty, and an equal text sends no event. The text is taken as given: neither the
// character limit nor the validation is applied here.
void InputField::set_text(Transil::String* value)
{
    if (value == nullptr)
        value = Transil::String::Empty();
    if (Transil::String::Equals(get_text(), value))
        return;
    m_Text = value;
    if (m_Keyboard != nullptr)
        m_Keyboard->set_text(m_Text);
    // With the caret at 8, a new text of length 3 moves both ends to 3, which also drops the
    // selection.
    if (m_Text->Length() < m_CaretPosition)
        m_CaretPosition = m_CaretSelectPosition = m_Text->Length();
    // The moving end too: a script that shortens the text leaves no index past its end.
    m_CaretSelectPosition = std::clamp(m_CaretSelectPosition, 0, m_Text->Length());
    // Listeners run before the label is drawn, so a text they set in turn is the one UpdateLabel
    // shows.
    SendOnValueChanged();
    UpdateLabel();
}

void InputField::set_textComponent(Text* value) { SetPropertyUtility::SetClass(m_TextComponent, value); }
void InputField::set_placeholder(Graphic* value) { SetPropertyUtility::SetClass(m_Placeholder, value); }
void InputField::set_onEndEdit(InputFieldSubmitEvent* value) { SetPropertyUtility::SetClass(m_EndEdit, value); }
void InputField::set_onValueChange(InputFieldChangeEvent* value)
{
    SetPropertyUtility::SetClass(m_OnValueChange, value);
}
void InputField::set_onValidateInput(OnValidateInput* value) { SetPropertyUtility::SetClass(m_OnValidateInput, value); }
void InputField::set_characterLimit(int32_t value) { m_CharacterLimit = value; }
void InputField::set_asteriskChar(char16_t value) { m_AsteriskChar = value; }
void InputField::set_selectionColor(Color value) { SetPropertyUtility::SetColor(m_SelectionColor, value); }

// The stored choice counts on three platform numbers; elsewhere the answer is true, and
// UpdateGeometry then draws the field's own caret.
bool InputField::get_shouldHideMobileInput()
{
    const int32_t platform = int32_t(Application::get_platform());
    if (platform == 8 || platform == 11 || platform == 22)
        return m_HideMobileInput;
    return true;
}

void InputField::set_caretBlinkRate(float value)
{
    if (m_CaretBlinkRate == value)
        return;
    m_CaretBlinkRate = value;
    // A running blink reads the new rate by itself. This call matters when the rate rises from
    // zero and no coroutine runs, or falls to zero and the caret has to stay visible.
    if (m_AllowInput)
        SetCaretActive();
}

void InputField::set_contentType(ContentType value)
{
    if (m_ContentType == value)
        return;
    m_ContentType = value;
    EnforceContentType();
}

void InputField::set_lineType(LineType value)
{
    if (m_LineType == value)
        return;
    m_LineType = value;
    // Those two presets do not fix the line type, so they can keep their name with any of the
    // three; under another preset the change makes the field Custom.
    SetToCustomIfContentTypeIsNot(ContentType::Standard, ContentType::Autocorrected);
}

void InputField::set_inputType(InputType value)
{
    if (m_InputType == value)
        return;
    m_InputType = value;
    // A setting changed by hand no longer matches the preset's name, so the content type moves to
    // Custom. The other setters below do the same.
    SetToCustom();
}

void InputField::set_keyboardType(TouchScreenKeyboardType value)
{
    if (m_KeyboardType == value)
        return;
    m_KeyboardType = value;
    SetToCustom();
}

void InputField::set_characterValidation(CharacterValidation value)
{
    if (m_CharacterValidation == value)
        return;
    m_CharacterValidation = value;
    SetToCustom();
}

// Writes the fields directly. Going through the setters would call SetToCustom and replace the
// content type that is being applied.
void InputField::EnforceContentType()
{
    struct Preset {
        bool setsLine;
        InputType input;
        TouchScreenKeyboardType keyboard;
        CharacterValidation validation;
    };
    using K = TouchScreenKeyboardType;
    using V = CharacterValidation;
    // The rows are in the order of ContentType's numbers, which serve as the index, so a new type
    // must be added at the same place in both. The first two rows leave the line type alone.
    static constexpr Preset kPresets[] = {
        {false, InputType::Standard, K::Default, V::None},
        {false, InputType::AutoCorrect, K::Default, V::None},
        {true, InputType::Standard, K::NumberPad, V::Integer},
        {true, InputType::Standard, K::NumbersAndPunctuation, V::Decimal},
        {true, InputType::Standard, K::ASCIICapable, V::Alphanumeric},
        {true, InputType::Standard, K::Default, V::Name},
        {true, InputType::Standard, K::EmailAddress, V::EmailAddress},
        {true, InputType::Password, K::Default, V::None},
        {true, InputType::Password, K::NumberPad, V::Integer},
    };
    const int32_t index = int32_t(m_ContentType);
    if (index < 0 || index >= int32_t(std::size(kPresets)))
        return;  // Custom (or a damaged value) leaves the settings as they are
    const Preset& preset = kPresets[index];
    if (preset.setsLine)
        m_LineType = LineType::SingleLine;
    m_InputType = preset.input;
    m_KeyboardType = preset.keyboard;
    m_CharacterValidation = preset.validation;
}

// Setting Custom runs EnforceContentType with index 9, one past the nine rows, so it returns early
// and the setting just changed survives.
void InputField::SetToCustom()
{
    if (m_ContentType != ContentType::Custom)
        set_contentType(ContentType::Custom);
}

void InputField::SetToCustomIfContentTypeIsNot(ContentType a, ContentType b)
{
    if (m_ContentType == ContentType::Custom || m_ContentType == a || m_ContentType == b)
        return;
    set_contentType(ContentType::Custom);
}

// Made on first use. This generator holds the layout of the whole text, while the component's own
// generator holds only the slice on show; indices for one do not fit the other unless m_DrawStart
// is added or taken off.
TextGenerator* InputField::get_cachedInputTextGenerator()
{
    if (m_InputTextCache == nullptr) {
        m_InputTextCache = Transil::New<TextGenerator>();
        m_InputTextCache->Ctor();
    }
    return m_InputTextCache;
}

// The clipboard is reached through a temporary text editor: the text is pasted into it and read
// back.
Transil::String* InputField::get_clipboard()
{
    auto* editor = Transil::New<TextEditor>();
    editor->multiline = false;
    editor->Paste();
    return editor->content->get_text();
}

void InputField::set_clipboard(Transil::String* value)
{
    auto* editor = Transil::New<TextEditor>();
    editor->content->set_text(value);
    editor->OnFocus();
    editor->Copy();
}

int32_t InputField::TextLength()
{
    Transil::String* t = get_text();
    return t != nullptr ? t->Length() : 0;
}

// Limits a position to 0 through the length, both included, since the caret may stand behind the
// last character.
int32_t InputField::ClampPos(int32_t pos) { return std::clamp(pos, 0, TextLength()); }

// Reading adds the composed text: a stored 3 with two characters in composition reads as 5. Code
// that needs the place in the stored text uses the field itself.
int32_t InputField::get_caretPosition() { return m_CaretPosition + CompositionLength(); }
void InputField::set_caretPosition(int32_t value) { m_CaretPosition = ClampPos(value); }
int32_t InputField::get_caretSelectPos() { return m_CaretSelectPosition + CompositionLength(); }
void InputField::set_caretSelectPos(int32_t value) { m_CaretSelectPosition = ClampPos(value); }

// The fixed end goes to the text's end and the moving end to 0. UpdateLabel scrolls to the moving
// end, so the start of the text is what comes into view.
void InputField::SelectAll()
{
    set_caretPosition(TextLength());
    set_caretSelectPos(0);
}

void InputField::SendOnValueChanged()
{
    if (m_OnValueChange != nullptr)
        m_OnValueChange->Invoke(get_text());
}

void InputField::SendOnSubmit()
{
    // Sends the stored text. DeactivateInputField has by then restored it after a cancel and let
    // go of the keyboard.
    if (m_EndEdit != nullptr)
        m_EndEdit->Invoke(m_Text);
}

// Does nothing without a live text component and font, or while the field is inactive or not
// interactable. Otherwise it only leaves a request, and LateUpdateImpl does the work, so several
// calls in one frame activate once.
void InputField::ActivateInputField()
{
    if (!IsLive(m_TextComponent) || !IsLive(m_TextComponent->get_font()) || !IsActive() || !IsInteractable())
        return;
    // The field is still focused but its keyboard has been hidden: it is shown again and given the
    // stored text, with no new edit begun.
    if (get_isFocused() && m_Keyboard != nullptr && !m_Keyboard->get_active()) {
        m_Keyboard->set_active(true);
        m_Keyboard->set_text(m_Text);
    }
    m_ShouldActivateNextUpdate = true;
}

void InputField::ActivateInputFieldInternal()
{
    EventSystem* system = EventSystem::get_current();
    // Makes this object the selected one unless it already is. If that leads back into
    // OnSelectImpl, the request flag is set again; the next LateUpdateImpl clears it and, finding
    // the field focused, does not start over.
    if (system != nullptr && !EventSystems::SameObject(system->get_currentSelectedGameObject(), get_gameObject()))
        system->SetSelectedGameObject(get_gameObject(), system->get_baseEventDataCache());
    if (TouchKeyboardSupported()) {
        if (Input::get_touchSupported())
            TouchScreenKeyboard::set_hideInput(get_shouldHideMobileInput());
        const bool password = m_InputType == InputType::Password;
        m_Keyboard =
            TouchScreenKeyboard::Open(m_Text, int32_t(m_KeyboardType),
                                      !password && m_InputType == InputType::AutoCorrect, get_multiLine(), password);
    } else {
        // Without a touch keyboard the keys come as events, so input method composition is turned
        // on for the time of the edit; DeactivateInputField sets it back to Auto.
        Input::set_imeCompositionMode(IMECompositionMode::On);
        OnFocus();
    }
    // Must come before SetCaretVisible, which returns at once while input is not allowed. The
    // original text is taken here so that a later cancel can bring it back.
    m_AllowInput = true;
    m_OriginalText = get_text();
    m_WasCanceled = false;
    SetCaretVisible();
    UpdateLabel();
}

// The flags are cleared first, so a listener of the events sent below that calls this again
// returns at the first test and the end event is not sent twice.
void InputField::DeactivateInputField()
{
    if (!m_AllowInput)
        return;
    m_HasDoneFocusTransition = false;
    m_AllowInput = false;
    if (IsLive(m_TextComponent) && IsActive() && IsInteractable()) {
        // Restored while the keyboard is still attached, so set_text passes the old text on to it
        // as well. The end event follows after a cancel too and then carries the original text.
        if (m_WasCanceled)
            set_text(m_OriginalText);
        if (m_Keyboard != nullptr) {
            m_Keyboard->set_active(false);
            m_Keyboard = nullptr;
        }
        // Both ends go back to 0, which leaves no selection for the next edit.
        m_CaretPosition = m_CaretSelectPosition = 0;
        SendOnSubmit();
        Input::set_imeCompositionMode(IMECompositionMode::Auto);
    }
    MarkGeometryAsDirty();
}

// First carries out a pending activation, then, on platforms with a touch keyboard, copies what
// was typed there into the field. With key events the second part is skipped, as OnUpdateSelected
// handles them.
void InputField::LateUpdateImpl()
{
    if (m_ShouldActivateNextUpdate) {
        // Cleared before activating, so a request made during activation is kept for the next
        // frame and not lost.
        m_ShouldActivateNextUpdate = false;
        if (!get_isFocused()) {
            ActivateInputFieldInternal();
            return;
        }
    }
    if (!TouchKeyboardSupported() || !get_isFocused())
        return;
    AssignPositioningIfNeeded();
    // The keyboard was closed from outside. Whether it was cancelled is noted before deselecting,
    // because DeactivateInputField decides by that flag whether to restore the text.
    if (m_Keyboard == nullptr || !m_Keyboard->get_active()) {
        if (m_Keyboard != nullptr && m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
        return;
    }
    Transil::String* val = m_Keyboard->get_text();
    if (val == nullptr)
        val = Transil::String::Empty();
    if (!Transil::String::Equals(m_Text, val)) {
        // Taken whole when nothing would change it: no validation, no character to convert or drop, no limit
        // passed (a submitting multi-line field reads each character for its newline).
        const std::u16string_view typed = val->View();
        const bool unchanged = m_OnValidateInput == nullptr && m_CharacterValidation == CharacterValidation::None &&
                               m_LineType != LineType::MultiLineSubmit &&
                               (m_CharacterLimit <= 0 || int32_t(typed.size()) <= m_CharacterLimit) &&
                               typed.find_first_of(std::u16string_view(u"\0\3\r", 3)) == std::u16string_view::npos;
        if (unchanged) {
            m_Text = val;
        } else {
            // Rebuilds the text character by character as if typed at its end: each validation
            // sees the characters kept so far and their count as the position. For an Integer
            // field "1a2" becomes "12".
            std::u16string built;
            for (int32_t i = 0; i < val->Length(); ++i) {
                char16_t c = val->At(i);
                if (c == 3 || c == 13)
                    c = u'\n';
                // The text so far, made only for a validation that reads it.
                if (m_OnValidateInput != nullptr)
                    c = m_OnValidateInput->Invoke(Transil::String::NewUtf16(built.data(), int32_t(built.size())),
                                                  int32_t(built.size()), c);
                else if (m_CharacterValidation != CharacterValidation::None)
                    c = Validate(Transil::String::NewUtf16(built.data(), int32_t(built.size())), int32_t(built.size()),
                                 c);
                // The newline submits and is not stored: "ab", newline, "cd" leaves "ab" in the
                // field and on the keyboard, and the edit ends.
                if (m_LineType == LineType::MultiLineSubmit && c == u'\n') {
                    m_Text = Transil::String::NewUtf16(built.data(), int32_t(built.size()));
                    m_Keyboard->set_text(m_Text);
                    OnDeselect(nullptr);
                    return;
                }
                // Zero is a validation's answer for a refused character, so it is left out.
                if (c != 0)
                    built.push_back(c);
            }
            // The limit is applied after the filter, so refused characters use up no room.
            if (m_CharacterLimit > 0 && int32_t(built.size()) > m_CharacterLimit)
                built.resize(size_t(m_CharacterLimit));
            m_Text = Transil::String::NewUtf16(built.data(), int32_t(built.size()));
        }
        const int32_t length = m_Text->Length();
        m_CaretPosition = m_CaretSelectPosition = length;
        // When the filter changed something the keyboard gets the filtered text back; otherwise
        // the two would differ again in the next frame and the same work and event would repeat.
        if (!Transil::String::Equals(m_Text, val))
            m_Keyboard->set_text(m_Text);
        SendOnValueChanged();
        UpdateLabel();
    }
    // Tested for null again because a listener of the change event may have ended the edit, which
    // drops the keyboard.
    if (m_Keyboard != nullptr && m_Keyboard->get_done()) {
        if (m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
    }
}

void InputField::OnEnableImpl()
{
    Selectable::OnEnableImpl();
    // The editing methods and the next lines use m_Text without a test, so a null is replaced
    // here.
    if (m_Text == nullptr)
        m_Text = Transil::String::Empty();
    m_DrawStart = 0;
    m_DrawEnd = m_Text->Length();
    if (IsLive(m_TextComponent)) {
        // The two delegates are made once and kept, so OnDisableImpl can hand back the same
        // objects it registered. Through them a change of the component's vertices from elsewhere
        // also renews the label and the caret.
        if (m_MarkGeometryAction == nullptr) {
            m_MarkGeometryAction = Transil::NewDelegate<Events::VexilAction<>, &InputField::MarkGeometryAsDirty>(this);
            m_UpdateLabelAction = Transil::NewDelegate<Events::VexilAction<>, &InputField::UpdateLabel>(this);
        }
        m_TextComponent->RegisterDirtyVerticesCallback(m_MarkGeometryAction);
        m_TextComponent->RegisterDirtyVerticesCallback(m_UpdateLabelAction);
        UpdateLabel();
    }
}

void InputField::OnDisableImpl()
{
    // Comes before the unregistering below, because it ends by registering this field for a
    // graphic rebuild; in the other order a disabled field would stay in the queue.
    DeactivateInputField();
    if (IsLive(m_TextComponent) && m_MarkGeometryAction != nullptr) {
        m_TextComponent->UnregisterDirtyVerticesCallback(m_MarkGeometryAction);
        m_TextComponent->UnregisterDirtyVerticesCallback(m_UpdateLabelAction);
    }
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(reinterpret_cast<ICanvasElement*>(this));
    // The caret lives on an object of its own that is not disabled with the field, so its mesh is
    // emptied here.
    if (IsLive(m_CachedInputRenderer))
        m_CachedInputRenderer->SetVertices(static_cast<Transil::Array<UIVertex>*>(nullptr), 0);
    Selectable::OnDisableImpl();
}

void InputField::OnSelectImpl(EventSystems::BaseEventData* eventData)
{
    Selectable::OnSelectImpl(eventData);
    ActivateInputField();
}

void InputField::OnDeselectImpl(EventSystems::BaseEventData* eventData)
{
    // Goes before the base call because it clears m_HasDoneFocusTransition; with that still set,
    // the base's change of state would be forced to Highlighted.
    DeactivateInputField();
    Selectable::OnDeselectImpl(eventData);
}

void InputField::OnPointerClick(PointerEventData* eventData)
{
    if (eventData->button != PointerEventData::InputButton::Left)
        return;
    ActivateInputField();
}

// Starts an edit on a field that is selected but not yet focused. While focused, Return is handled
// in KeyPressed, so the request is not repeated here.
void InputField::OnSubmit(EventSystems::BaseEventData*)
{
    if (!IsActive() || !IsInteractable() || get_isFocused())
        return;
    m_ShouldActivateNextUpdate = true;
}

// The first press is shown as Pressed and sets the flag. After that each state is shown as
// Highlighted until DeactivateInputField clears the flag, so the field looks focused while the
// pointer moves away.
void InputField::DoStateTransitionImpl(SelectionState state, bool instant)
{
    if (m_HasDoneFocusTransition)
        state = SelectionState::Highlighted;
    else if (state == SelectionState::Pressed)
        m_HasDoneFocusTransition = true;
    Selectable::DoStateTransitionImpl(state, instant);
}

// ---- Keys and validation ----

void InputField::OnUpdateSelected(EventSystems::BaseEventData* eventData)
{
    if (!get_isFocused())
        return;
    bool consumed = false;
    // Drains the queue in one go, so fast typing is not held back to one key a frame. Events other
    // than key presses are taken out and dropped. After a finishing key the loop stops and later
    // events stay in the queue.
    while (Event::PopEvent(m_ProcessingEvent)) {
        if (m_ProcessingEvent->get_rawType() != EventType::KeyDown)
            continue;
        consumed = true;
        if (KeyPressed(m_ProcessingEvent) == EditState::Finish) {
            DeactivateInputField();
            break;
        }
    }
    // Arrow keys and inserted characters do not draw the label themselves, so it is renewed once
    // here after the whole batch.
    if (consumed)
        UpdateLabel();
    if (eventData != nullptr)
        eventData->Use();
}

InputField::EditState InputField::KeyPressed(Event* e)
{
    const int32_t modifiers = int32_t(e->get_modifiers());
    const int32_t platform = int32_t(Application::get_platform());
    // On three platform numbers the Command key takes the part that Control has elsewhere.
    const bool macLike = platform == 0 || platform == 1 || platform == 3;
    const bool ctrl = macLike ? (modifiers & int32_t(EventModifiers::Command)) != 0
                              : (modifiers & int32_t(EventModifiers::Control)) != 0;
    const bool shift = (modifiers & int32_t(EventModifiers::Shift)) != 0;
    switch (int32_t(e->get_keyCode())) {
    case kFieldKeyBackspace:
        Backspace();
        return EditState::Continue;
    case kFieldKeyDelete:
        ForwardSpace();
        return EditState::Continue;
    case kFieldKeyHome:
        MoveTextStart(shift);
        return EditState::Continue;
    case kFieldKeyEnd:
        MoveTextEnd(shift);
        return EditState::Continue;
    case kFieldKeyA:
        // Without the modifier the letter leaves the switch and is typed as a character below; the
        // other letter keys work the same way.
        if (ctrl) {
            SelectAll();
            return EditState::Continue;
        }
        break;
    case kFieldKeyC:
        if (ctrl) {
            set_clipboard(GetSelectedString());
            return EditState::Continue;
        }
        break;
    case kFieldKeyV:
        if (ctrl) {
            // Pasting goes through Append, so each character meets the same validation and limit
            // as a typed one.
            Append(get_clipboard());
            return EditState::Continue;
        }
        break;
    case kFieldKeyX:
        if (ctrl) {
            // Copied before Delete, which removes the selection that is being read. Delete sends
            // no event itself, so it is sent here.
            set_clipboard(GetSelectedString());
            Delete();
            SendOnValueChanged();
            UpdateLabel();
            return EditState::Continue;
        }
        break;
    case kFieldKeyLeftArrow:
        MoveLeft(shift, ctrl);
        return EditState::Continue;
    case kFieldKeyRightArrow:
        MoveRight(shift, ctrl);
        return EditState::Continue;
    case kFieldKeyUpArrow:
        MoveUp(shift);
        return EditState::Continue;
    case kFieldKeyDownArrow:
        MoveDown(shift);
        return EditState::Continue;
    case kFieldKeyReturn:
    case kFieldKeyKeypadEnter:
        // Finishes both a single-line and a submitting multi-line field. In the remaining line
        // type the key goes on to the character part, where 13 becomes a newline and is inserted.
        if (m_LineType != LineType::MultiLineNewline)
            return EditState::Finish;
        break;
    case kFieldKeyEscape:
        // Noted before finishing, so DeactivateInputField puts the original text back.
        m_WasCanceled = true;
        return EditState::Finish;
    default:
        break;
    }
    char16_t c = e->get_character();
    // A tab is swallowed in a single-line field, although IsValidChar would accept it.
    if (!get_multiLine() && c == u'\t')
        return EditState::Continue;
    if (c == 3 || c == 13)
        c = u'\n';
    if (IsValidChar(c))
        Append(c);
    // A key that only feeds the composition brings no character, but the composed text has changed
    // and the label has to show it.
    if (c == 0 && CompositionLength() > 0)
        UpdateLabel();
    return EditState::Continue;
}

// Tab and newline pass without asking the font, since they need no glyph. For other characters the
// font must have one; with no live font they are refused.
bool InputField::IsValidChar(char16_t c)
{
    if (c == 127)
        return false;
    if (c == u'\t' || c == u'\n')
        return true;
    Font* font = IsLive(m_TextComponent) ? m_TextComponent->get_font() : nullptr;
    return IsLive(font) && font->HasCharacter(c);
}

void InputField::AppendStringImpl(Transil::String* input)
{
    if (TouchKeyboardSupported() || input == nullptr)
        return;
    for (int32_t i = 0; i < input->Length(); ++i) {
        const char16_t c = input->At(i);
        // Drops control characters before they reach the validation, newline and tab included, so
        // pasting "a", newline, "b" adds "ab". Each character that is inserted sends its own
        // change event.
        if (c >= u' ')
            Append(c);
    }
}

void InputField::AppendCharImpl(char16_t input)
{
    if (TouchKeyboardSupported())
        return;
    // A callback takes the place of the built-in validation, so the two are not combined. Either
    // may return another character than it was given, or 0 to refuse it.
    if (m_OnValidateInput != nullptr)
        input = m_OnValidateInput->Invoke(get_text(), get_caretPosition(), input);
    else if (m_CharacterValidation != CharacterValidation::None)
        input = Validate(get_text(), get_caretPosition(), input);
    if (input == 0)
        return;
    Insert(input);
}

void InputField::Insert(char16_t c)
{
    // The selection is removed first, so typing replaces it and the limit is checked against the
    // shorter text: with a limit of 5, "abcde" and two characters selected, the new one fits.
    Delete();
    if (m_CharacterLimit > 0 && TextLength() >= m_CharacterLimit)
        return;
    const int32_t at = std::clamp(m_CaretPosition, 0, m_Text->Length());
    m_Text = m_Text->Insert(at, CharString(c));
    m_CaretPosition = at;
    // Clamped to the text that already holds the new character. With "abc" and the caret at 1,
    // typing X gives "aXbc" and puts both ends at 2.
    const int32_t next = ClampPos(get_caretPosition() + 1);
    m_CaretPosition = m_CaretSelectPosition = next;
    SendOnValueChanged();
}

// Returns the character to insert, perhaps in another case, or 0 to refuse it. A disabled field
// lets everything through.
char16_t InputField::Validate(Transil::String* text, int32_t pos, char16_t ch)
{
    if (m_CharacterValidation == CharacterValidation::None || !get_enabled())
        return ch;
    if (text == nullptr)
        text = Transil::String::Empty();
    const int32_t length = text->Length();
    switch (m_CharacterValidation) {
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal:
        // Nothing may be put in front of a leading minus: in "-5" at position 0 even a digit is
        // refused.
        if (pos == 0 && length > 0 && text->At(0) == u'-')
            return 0;
        if (ch >= u'0' && ch <= u'9')
            return ch;
        // A minus is accepted at the very start only, and the next test allows one decimal point,
        // in Decimal fields alone.
        if (ch == u'-' && pos == 0)
            return ch;
        if (ch == u'.' && m_CharacterValidation == CharacterValidation::Decimal && !HasChar(text, u'.'))
            return ch;
        return 0;
    case CharacterValidation::Alphanumeric:
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9'))
            return ch;
        return 0;
    case CharacterValidation::Name: {
        // The two neighbours are clamped to the text: behind "Ann" at position 3 both are the last
        // "n". For an empty text the first counts as a space, so the first letter becomes a
        // capital.
        const char16_t p = length > 0 ? text->At(std::clamp(pos, 0, length - 1)) : u' ';
        const char16_t n = length > 0 ? text->At(std::clamp(pos + 1, 0, length - 1)) : u'\n';
        if (Transil::IsLetter(ch)) {
            // Typing "jOHN" at the end gives "John": j follows the assumed space and is raised,
            // the others follow a letter and are lowered. After an apostrophe the case is kept, so
            // "O'Neil" can be typed.
            if (Transil::IsLower(ch) && p == u' ')
                return Transil::ToUpperInvariant(ch);
            if (Transil::IsUpper(ch) && p != u' ' && p != u'\'')
                return Transil::ToLowerInvariant(ch);
            return ch;
        }
        if (ch == u'\'') {
            // One apostrophe in the whole text, and not after a space or at the very start, where
            // the assumed neighbour is a space.
            if (p != u' ' && p != u'\'' && n != u'\'' && !HasChar(text, u'\''))
                return ch;
            return 0;
        }
        if (ch == u' ') {
            // Keeps spaces single: after "Ann " a second space is refused, and so is one at the
            // very start.
            if (p != u' ' && p != u'\'' && n != u' ' && n != u'\'')
                return ch;
            return 0;
        }
        return 0;
    }
    case CharacterValidation::EmailAddress: {
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9'))
            return ch;
        // Refused when the text already has one, wherever the caret is.
        if (ch == u'@')
            return HasChar(text, u'@') ? 0 : ch;
        if (std::u16string_view(kEmailSpecialCharacters).find(ch) != std::u16string_view::npos)
            return ch;
        if (ch == u'.') {
            const char16_t p = length > 0 ? text->At(std::clamp(pos, 0, length - 1)) : u' ';
            const char16_t n = length > 0 ? text->At(std::clamp(pos + 1, 0, length - 1)) : u'\n';
            // Neither neighbour may be a point, so "a." does not take another one at its end.
            if (p != u'.' && n != u'.')
                return ch;
        }
        return 0;
    }
    default:
        return ch;
    }
}

// The ends may be in either order: after SelectAll on "abcd" the caret is 4 and the moving end 0,
// which gives the range 0 to 4.
Transil::String* InputField::GetSelectedString()
{
    if (!get_hasSelection())
        return Transil::String::Empty();
    const int32_t length = TextLength();
    const int32_t a = std::clamp(std::min(get_caretPosition(), get_caretSelectPos()), 0, length);
    const int32_t b = std::clamp(std::max(get_caretPosition(), get_caretSelectPos()), 0, length);
    return get_text()->Substring(a, b - a);
}

// Removes the selection and does nothing without one. It neither sends the change event nor draws
// the label; callers do that, so a replacement by a typed character is reported once.
void InputField::Delete()
{
    if (get_caretPosition() == get_caretSelectPos())
        return;
    const int32_t length = m_Text->Length();
    const int32_t caret = std::clamp(get_caretPosition(), 0, length);
    const int32_t select = std::clamp(get_caretSelectPos(), 0, length);
    const int32_t from = std::min(caret, select);
    // In "abcdef" with the ends at 4 and 1, three characters from 1 are removed and "aef" is left.
    // The end that stood further right then moves to 1, where the other already is.
    m_Text = m_Text->Remove(from, std::max(caret, select) - from);
    if (caret < select)
        m_CaretSelectPosition = ClampPos(caret);
    else
        m_CaretPosition = ClampPos(select);
    m_CaretPosition = ClampPos(m_CaretPosition);
    m_CaretSelectPosition = ClampPos(m_CaretSelectPosition);
}

// A selection is removed as a whole; otherwise the character before the caret goes. At the start
// of the text it returns before the event, since nothing changed.
void InputField::Backspace()
{
    if (get_hasSelection()) {
        Delete();
    } else {
        const int32_t caret = std::clamp(get_caretPosition(), 0, m_Text->Length());
        if (caret <= 0)
            return;
        m_Text = m_Text->Remove(caret - 1, 1);
        m_CaretPosition = m_CaretSelectPosition = ClampPos(caret - 1);
    }
    SendOnValueChanged();
    UpdateLabel();
}

// The counterpart of Backspace: the character behind the caret goes and the caret stays in place.
// At the end of the text it returns without an event.
void InputField::ForwardSpace()
{
    if (get_hasSelection()) {
        Delete();
    } else {
        const int32_t caret = std::clamp(get_caretPosition(), 0, m_Text->Length());
        if (caret >= m_Text->Length())
            return;
        m_Text = m_Text->Remove(caret, 1);
        m_CaretPosition = m_CaretSelectPosition = ClampPos(caret);
    }
    SendOnValueChanged();
    UpdateLabel();
}

void InputField::MoveLeft(bool shift, bool ctrl)
{
    // Without Shift, a selection is only closed at its left end: with the ends at 2 and 5 the
    // caret goes to 2 and no further. MoveRight would go to 5.
    if (get_hasSelection() && !shift) {
        const int32_t to = std::min(get_caretPosition(), get_caretSelectPos());
        set_caretPosition(to);
        set_caretSelectPos(to);
        return;
    }
    // Moves start from the moving end. With Shift the fixed end stays and the selection grows or
    // shrinks; without it both ends take the target. A target of -1 is clamped to 0 by the
    // setters.
    const int32_t target = ctrl ? FindtPrevWordBegin() : get_caretSelectPos() - 1;
    if (!shift)
        set_caretPosition(target);
    set_caretSelectPos(target);
}

void InputField::MoveRight(bool shift, bool ctrl)
{
    if (get_hasSelection() && !shift) {
        const int32_t to = std::max(get_caretPosition(), get_caretSelectPos());
        set_caretPosition(to);
        set_caretSelectPos(to);
        return;
    }
    const int32_t target = ctrl ? FindtNextWordBegin() : get_caretSelectPos() + 1;
    if (!shift)
        set_caretPosition(target);
    set_caretSelectPos(target);
}

void InputField::MoveUp(bool shift, bool goToFirstChar)
{
    // Unlike the sideways moves, this closes the selection and then still goes on to the line
    // above. In a single-line field the target is the start of the text.
    if (get_hasSelection() && !shift) {
        const int32_t to = std::min(get_caretPosition(), get_caretSelectPos());
        set_caretPosition(to);
        set_caretSelectPos(to);
    }
    const int32_t target = get_multiLine() ? LineUpCharacterPosition(get_caretSelectPos(), goToFirstChar) : 0;
    if (!shift)
        set_caretPosition(target);
    set_caretSelectPos(target);
}

void InputField::MoveDown(bool shift, bool goToLastChar)
{
    // Closed at the right end here, so the move down starts from the selection's last line. A
    // single-line field goes to the end of the text.
    if (get_hasSelection() && !shift) {
        const int32_t to = std::max(get_caretPosition(), get_caretSelectPos());
        set_caretPosition(to);
        set_caretSelectPos(to);
    }
    const int32_t target =
        get_multiLine() ? LineDownCharacterPosition(get_caretSelectPos(), goToLastChar) : TextLength();
    if (!shift)
        set_caretPosition(target);
    set_caretSelectPos(target);
}

// The fixed end follows only without Shift, so Shift with Home selects from the fixed end back to
// the start. The label is drawn at once because the slice on show may have to move.
void InputField::MoveTextStart(bool shift)
{
    if (shift) {
        set_caretSelectPos(0);
    } else {
        set_caretPosition(0);
        set_caretSelectPos(get_caretPosition());
    }
    UpdateLabel();
}

void InputField::MoveTextEnd(bool shift)
{
    const int32_t length = TextLength();
    if (shift) {
        set_caretSelectPos(length);
    } else {
        set_caretPosition(length);
        set_caretSelectPos(get_caretPosition());
    }
    UpdateLabel();
}

int32_t InputField::FindtNextWordBegin()
{
    const int32_t length = TextLength();
    // Starts one past the moving end, so a separator right at the caret is not found again. In
    // "foo bar" from 0 the space at 3 gives 4, the start of "bar"; with no separator left the
    // answer is the text's end.
    const int32_t from = get_caretSelectPos() + 1;
    if (from >= length)
        return length;
    Transil::String* t = get_text();
    for (int32_t i = std::max(from, 0); i < length; ++i)
        if (IsFieldSeparator(t->At(i)))
            return i + 1;
    return length;
}

int32_t InputField::FindtPrevWordBegin()
{
    // Starts two before the moving end, so a separator directly in front of the caret is skipped.
    // In "foo bar", 7 leads to 4, and from 4 the search starts at 2 and leads to 0.
    const int32_t from = get_caretSelectPos() - 2;
    if (from < 0)
        return 0;
    Transil::String* t = get_text();
    for (int32_t i = std::min(from, TextLength() - 1); i >= 0; --i)
        if (IsFieldSeparator(t->At(i)))
            return i + 1;
    return 0;
}

int32_t InputField::DetermineCharacterLine(int32_t charPos, TextGenerator* generator)
{
    if (!get_multiLine())
        return 0;
    Transil::List<UILineInfo>* lines = generator->get_lines();
    const int32_t count = lines->Count();
    for (int32_t i = 0; i < count - 1; ++i)
        if (lines->get_Item(i + 1).startCharIdx > charPos)
            return i;
    return std::max(count - 1, 0);
}

// The line number is clamped into the list, so callers may pass one just outside it.
int32_t InputField::GetLineStartPosition(TextGenerator* gen, int32_t line)
{
    Transil::List<UILineInfo>* lines = gen->get_lines();
    if (lines->Count() == 0)
        return 0;
    return lines->get_Item(std::clamp(line, 0, lines->Count() - 1)).startCharIdx;
}

int32_t InputField::GetLineEndPosition(TextGenerator* gen, int32_t line)
{
    line = std::max(line, 0);
    Transil::List<UILineInfo>* lines = gen->get_lines();
    if (line + 1 < lines->Count())
        return lines->get_Item(line + 1).startCharIdx;
    return gen->get_characterCountVisible();
}

int32_t InputField::LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar)
{
    TextGenerator* gen = get_cachedInputTextGenerator();
    if (originalPos >= gen->get_characterCountVisible())
        return 0;
    const UICharInfo original = CharacterAt(gen, originalPos);
    const int32_t line = DetermineCharacterLine(originalPos, gen);
    if (line - 1 < 0)
        return goToFirstChar ? 0 : originalPos;
    Transil::List<UILineInfo>* lines = gen->get_lines();
    const int32_t end = lines->get_Item(line).startCharIdx - 1;
    // The first character at or to the right of the old x is taken, so the caret keeps its column
    // as nearly as the widths allow.
    for (int32_t i = lines->get_Item(line - 1).startCharIdx; i < end; ++i)
        if (CharacterAt(gen, i).cursorPos.x >= original.cursorPos.x)
            return i;
    return end;
}

int32_t InputField::LineDownCharacterPosition(int32_t originalPos, bool goToLastChar)
{
    TextGenerator* gen = get_cachedInputTextGenerator();
    if (originalPos >= gen->get_characterCountVisible())
        return TextLength();
    const UICharInfo original = CharacterAt(gen, originalPos);
    const int32_t line = DetermineCharacterLine(originalPos, gen);
    Transil::List<UILineInfo>* lines = gen->get_lines();
    // On the last line there is nothing below: a drag passes goToLastChar to select through to the
    // end, and otherwise the position stays.
    if (line + 1 >= lines->Count())
        return goToLastChar ? TextLength() : originalPos;
    const int32_t end = GetLineEndPosition(gen, line + 1);
    for (int32_t i = lines->get_Item(line + 1).startCharIdx; i < end; ++i)
        if (CharacterAt(gen, i).cursorPos.x >= original.cursorPos.x)
            return i;
    return end;
}

// ---- The display ----

UICharInfo InputField::CharacterAt(TextGenerator* generator, int32_t index)
{
    // Gives a record for any index, so callers need no range test of their own: zeros for an empty
    // list, and the first record for a negative index.
    Transil::List<UICharInfo>* characters = generator->get_characters();
    const int32_t count = characters->Count();
    if (count == 0)
        return UICharInfo{};
    if (index >= 0 && index < count)
        return characters->get_Item(index);
    if (index < 0)
        return characters->get_Item(0);
    // Past the list (an empty or a truncated text): the end of the last record.
    UICharInfo last = characters->get_Item(count - 1);
    last.cursorPos.x += last.charWidth;
    last.charWidth = 0.0f;
    return last;
}

// Lays out the full text in the field's own generator, chooses the part to show and gives that
// part to the text component. Without a live component and font it does nothing. Edits, focus
// changes and the component's dirty callback all lead here.
void InputField::UpdateLabel()
{
    if (!IsLive(m_TextComponent) || !IsLive(m_TextComponent->get_font()))
        return;
    Transil::String* fullText = get_text();
    if (fullText == nullptr)
        fullText = Transil::String::Empty();
    Transil::String* composition = Input::get_compositionString();
    // The composed text appears in the label only; m_Text is unchanged until the characters arrive
    // as key events.
    if (!Transil::String::IsNullOrEmpty(composition))
        fullText = fullText->Insert(std::clamp(m_CaretPosition, 0, fullText->Length()), composition);
    Transil::String* processed = fullText;
    if (m_InputType == InputType::Password) {
        // One mask character for each UTF-16 unit, so caret positions mean the same in the masked
        // text as in the real one.
        std::u16string stars(size_t(fullText->Length()), m_AsteriskChar);
        processed = Transil::String::NewUtf16(stars.data(), int32_t(stars.size()));
    }
    const bool empty = fullText->Length() == 0;
    if (IsLive(m_Placeholder))
        m_Placeholder->set_enabled(empty);
    // A field that is not being edited is shown from its start, whatever part was in view during
    // the edit.
    if (!m_AllowInput) {
        m_DrawStart = 0;
        m_DrawEnd = m_Text->Length();
    }
    if (!empty) {
        const Vector2 extents = m_TextComponent->get_rectTransform()->get_rect().get_size();
        TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(extents);
        // The generator must also give positions for characters outside the rectangle; the choice
        // of the visible part below is made from their widths and lines.
        settings.generateOutOfBounds = true;
        TextGenerator* gen = get_cachedInputTextGenerator();
        gen->Populate(processed, settings);
        // Follows the moving end, so while a selection grows the end being moved stays in view.
        SetDrawRangeToContainCaretPosition(gen, get_caretSelectPos());
        const int32_t start = std::clamp(m_DrawStart, 0, processed->Length());
        // Kept between start and the length, so the substring below cannot get a negative count
        // even when the range was left over from a longer text.
        const int32_t end = std::clamp(std::min(m_DrawEnd, processed->Length()), start, processed->Length());
        if (start != 0 || end != processed->Length())
            processed = processed->Substring(start, end - start);
        // Starts the blink over, so the caret stays solid while someone is typing.
        SetCaretVisible();
    }
    m_TextComponent->set_text(processed);
    MarkGeometryAsDirty();
}

bool InputField::IsSelectionVisible()
{
    const int32_t a = get_caretPosition(), b = get_caretSelectPos();
    // Both bounds are included, since a caret at m_DrawEnd stands behind the last character shown.
    return a >= m_DrawStart && a <= m_DrawEnd && b >= m_DrawStart && b <= m_DrawEnd;
}

// Moves the range on show as little as needed to hold the caret, starting from the range of the
// call before. Single-line fields scroll by character widths, multi-line ones by whole lines.
void InputField::SetDrawRangeToContainCaretPosition(TextGenerator* gen, int32_t caretPos)
{
    const Vector2 extents = gen->get_rectExtents().get_size();
    const int32_t visible = gen->get_characterCountVisible();
    if (!get_multiLine()) {
        Transil::List<UICharInfo>* characters = gen->get_characters();
        // An index outside the list counts as zero width, so the loops below may go past the
        // records that exist.
        auto widthOf = [&](int32_t i) {
            return i >= 0 && i < characters->Count() ? characters->get_Item(i).charWidth : 0.0f;
        };
        // The caret is at or past the right end: the range ends at the caret and is filled
        // backwards. With a width of 50, characters 10 wide and the caret at 8, characters 7 to 3
        // use it up and the range is 3 to 8.
        if (caretPos >= m_DrawEnd) {
            m_DrawEnd = std::min(caretPos, visible);
            m_DrawStart = 0;
            float width = extents.x;
            for (int32_t i = m_DrawEnd - 1; i >= 0; --i) {
                width -= widthOf(i);
                if (width < 0.0f) {
                    m_DrawStart = i + 1;
                    break;
                }
            }
        } else {
            // A caret left of the range becomes its new start. The end is then measured afresh
            // from the start, since the characters may have changed: from 3 with the same widths
            // it is 8.
            if (caretPos < m_DrawStart)
                m_DrawStart = std::max(caretPos, 0);
            m_DrawEnd = visible;
            float width = extents.x;
            for (int32_t i = m_DrawStart; i < visible; ++i) {
                width -= widthOf(i);
                if (width < 0.0f) {
                    m_DrawEnd = i;
                    break;
                }
            }
        }
        return;
    }
    Transil::List<UILineInfo>* lines = gen->get_lines();
    const int32_t lineCount = lines->Count();
    if (lineCount == 0)
        return;
    const int32_t maxHeight = int32_t(extents.y);
    if (caretPos >= m_DrawEnd) {
        const int32_t caretLine = DetermineCharacterLine(caretPos, gen);
        m_DrawEnd = GetLineEndPosition(gen, caretLine);
        int32_t height = maxHeight;
        for (int32_t line = caretLine; line >= 0 && line < lineCount; --line) {
            height -= lines->get_Item(line).height;
            if (height < 0)
                break;
            m_DrawStart = GetLineStartPosition(gen, line);
        }
        return;
    }
    // A caret above the range makes its line the first one shown.
    if (caretPos < m_DrawStart)
        m_DrawStart = GetLineStartPosition(gen, DetermineCharacterLine(caretPos, gen));
    int32_t startLine = DetermineCharacterLine(m_DrawStart, gen);
    int32_t endLine = startLine;
    m_DrawEnd = GetLineEndPosition(gen, endLine);
    int32_t height = maxHeight - lines->get_Item(std::clamp(startLine, 0, lineCount - 1)).height;
    for (;;) {
        if (endLine < lineCount - 1) {
            const int32_t next = lines->get_Item(endLine + 1).height;
            if (next > height)
                break;
            ++endLine;
            m_DrawEnd = GetLineEndPosition(gen, endLine);
            height -= next;
        } else if (startLine > 0) {
            const int32_t previous = lines->get_Item(startLine - 1).height;
            if (previous > height)
                break;
            --startLine;
            m_DrawStart = GetLineStartPosition(gen, startLine);
            height -= previous;
        } else {
            break;
        }
    }
}

// Only queues this field; the mesh is built when the registry calls Rebuild, so several changes in
// one frame cost one build.
void InputField::MarkGeometryAsDirty()
{
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(reinterpret_cast<ICanvasElement*>(this));
}

void InputField::Rebuild(CanvasUpdate update)
{
    // The earlier stages are passed over, so the caret is placed from what the text component's
    // generator holds after them.
    if (update == CanvasUpdate::LatePreRender)
        UpdateGeometry();
}

void InputField::UpdateGeometry()
{
    // When the platform's own input box is shown, the field draws no caret or highlight.
    if (!get_shouldHideMobileInput())
        return;
    // The caret's object is made at the first build and kept; it is made again if it has been
    // destroyed.
    if (!IsLive(m_CachedInputRenderer) && IsLive(m_TextComponent)) {
        auto* go = Transil::New<GameObject>(
            Transil::String::Concat(get_gameObject()->get_name(), Transil::String::New(" Input Caret")));
        go->set_hideFlags(52);
        // Placed beside the text under the same parent and as the first child, so it is drawn
        // before the text and the highlight lies beneath the letters.
        go->get_transform()->SetParent(m_TextComponent->get_transform()->get_parent());
        go->get_transform()->SetAsFirstSibling();
        go->set_layer(get_gameObject()->get_layer());
        caretRectTrans = go->AddComponent<RectTransform>();
        m_CachedInputRenderer = go->AddComponent<CanvasRenderer>();
        m_CachedInputRenderer->SetMaterial(Graphic::get_defaultGraphicMaterial(), nullptr);
        AssignPositioningIfNeeded();
    }
    if (!IsLive(m_CachedInputRenderer))
        return;
    OnFillVBO(m_Vbo);
    // An empty list still has to be sent, as null, or the caret of the last build would stay on
    // screen after the focus is gone.
    if (m_Vbo->Count() == 0)
        m_CachedInputRenderer->SetVertices(static_cast<Transil::Array<UIVertex>*>(nullptr), 0);
    else
        m_CachedInputRenderer->SetVertices(m_Vbo->m_Items, m_Vbo->Count());
    // The list is reused, so it must be empty again before the next fill, which appends.
    m_Vbo->Clear();
}

void InputField::AssignPositioningIfNeeded()
{
    if (!IsLive(m_TextComponent) || !IsLive(caretRectTrans))
        return;
    RectTransform* from = m_TextComponent->get_rectTransform();
    RectTransform* to = caretRectTrans;
    // Compared first because LateUpdateImpl calls this on each frame of a touch edit, and writing
    // equal values would still count as a change of the transform.
    if (SameVector3(to->get_localPosition(), from->get_localPosition()) &&
        SameQuaternion(to->get_localRotation(), from->get_localRotation()) &&
        SameVector3(to->get_localScale(), from->get_localScale()) &&
        SameVector2(to->get_anchorMin(), from->get_anchorMin()) &&
        SameVector2(to->get_anchorMax(), from->get_anchorMax()) &&
        SameVector2(to->get_anchoredPosition(), from->get_anchoredPosition()) &&
        SameVector2(to->get_sizeDelta(), from->get_sizeDelta()) && SameVector2(to->get_pivot(), from->get_pivot()))
        return;
    // The anchors are written before anchoredPosition, because that position is measured from
    // them.
    to->set_localPosition(from->get_localPosition());
    to->set_localRotation(from->get_localRotation());
    to->set_localScale(from->get_localScale());
    to->set_anchorMin(from->get_anchorMin());
    to->set_anchorMax(from->get_anchorMax());
    to->set_anchoredPosition(from->get_anchoredPosition());
    to->set_sizeDelta(from->get_sizeDelta());
    to->set_pivot(from->get_pivot());
}

// Adds the caret when nothing is selected and the highlight otherwise, so the two are not drawn
// together. An unfocused field adds nothing, which makes UpdateGeometry clear the mesh.
void InputField::OnFillVBO(VertexList* vbo)
{
    if (!get_isFocused())
        return;
    Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    const Vector2 size = rect.get_size();
    const Vector2 pivot = Text::GetTextAnchorPivot(m_TextComponent->get_alignment());
    Rect r = rect;
    const Vector2 reference{r.get_xMin() + (r.get_xMax() - r.get_xMin()) * pivot.x,
                            r.get_yMin() + (r.get_yMax() - r.get_yMin()) * pivot.y};
    const Vector2 adjusted = m_TextComponent->PixelAdjustPoint(reference);
    // Finds the shift that text drawing applies to land on whole pixels. For a width of 100.5 with
    // pivot 0.5 and no adjustment, 50.25 less floor(50.75) leaves 0.25; the caret is moved by the
    // same amount to line up with the letters.
    Vector2 offset{adjusted.x - reference.x + size.x * pivot.x, adjusted.y - reference.y + size.y * pivot.y};
    offset.x = offset.x - std::floor(offset.x + 0.5f);
    offset.y = offset.y - std::floor(offset.y + 0.5f);
    if (!get_hasSelection())
        GenerateCursor(vbo, offset);
    else
        GenerateHightlight(vbo, offset);
}

// Four vertices kept between builds; GenerateCursor writes new positions into them each time.
void InputField::CreateCursorVerts()
{
    m_CursorVerts = Transil::Array<UIVertex>::New(4);
    for (int32_t i = 0; i < 4; ++i) {
        UIVertex v = Graphic::SimpleVert();
        v.color = ToColor32(m_TextComponent->get_color());
        v.uv0 = Vector2{0.0f, 0.0f};
        m_CursorVerts->Data()[i] = v;
    }
}

// Adds up the lines above endLine, which itself is left out, so the result is the distance from
// the top to that line. It is in the generator's pixels, and callers divide by pixels per unit.
float InputField::SumLineHeights(int32_t endLine, TextGenerator* generator)
{
    Transil::List<UILineInfo>* lines = generator->get_lines();
    float height = 0.0f;
    for (int32_t i = 0; i < endLine && i < lines->Count(); ++i)
        height += float(lines->get_Item(i).height);
    return height;
}

// The best-fit size is in the generator's pixels and is divided to give local units; the plain
// font size is used as it is.
float InputField::GlyphHeight()
{
    if (m_TextComponent->get_resizeTextForBestFit())
        return float(m_TextComponent->get_cachedTextGenerator()->get_fontSizeUsedForBestFit()) /
               m_TextComponent->get_pixelsPerUnit();
    return float(m_TextComponent->get_fontSize());
}

void InputField::GenerateCursor(VertexList* vbo, Vector2 roundingOffset)
{
    if (!m_CaretVisible)
        return;
    if (m_CursorVerts == nullptr)
        CreateCursorVerts();
    const float height = GlyphHeight();
    // The component shows the text from m_DrawStart on, so the index is taken relative to it:
    // caret 12 with a start of 5 is character 7 in its generator.
    const int32_t index = std::max(0, get_caretPosition() - m_DrawStart);
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    if (gen == nullptr)
        return;
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    float x = index <= gen->get_characterCountVisible() ? CharacterAt(gen, index).cursorPos.x : 0.0f;
    x /= ppu;
    Rect r = rect;
    // A caret behind text that is wider than the rectangle is held at the right edge.
    if (x > r.get_xMax())
        x = r.get_xMax();
    // The top of the caret's line, counted down from the top of the rectangle: with yMax 50, two
    // lines of 20 above and 2 pixels per unit it is 50 - 40 / 2 = 30. The quad hangs down from
    // there.
    const float y = r.get_yMax() - SumLineHeights(DetermineCharacterLine(index, gen), gen) / ppu;
    UIVertex* verts = m_CursorVerts->Data();
    verts[0].position = Vector3{x, y - height, 0.0f};
    verts[1].position = Vector3{x + 1.0f, y - height, 0.0f};
    verts[2].position = Vector3{x + 1.0f, y, 0.0f};
    verts[3].position = Vector3{x, y, 0.0f};
    EnsureVertexCapacity(vbo, vbo->Count() + 4);
    const bool shift = roundingOffset.x != 0.0f || roundingOffset.y != 0.0f;
    for (int32_t i = 0; i < 4; ++i) {
        // A copy is shifted, so the kept vertices stay without the rounding offset.
        UIVertex v = verts[i];
        if (shift) {
            v.position.x += roundingOffset.x;
            v.position.y += roundingOffset.y;
        }
        vbo->Add(v);
    }
    Input::set_compositionCursorPos(Vector2{x, float(Screen::get_height()) - y});
}

void InputField::GenerateHightlight(VertexList* vbo, Vector2 roundingOffset)
{
    // Both ends are taken relative to the slice on show; an end before it is cut to 0, so the
    // highlight starts at the first visible character.
    int32_t start = std::max(0, get_caretPosition() - m_DrawStart);
    int32_t end = std::max(0, get_caretSelectPos() - m_DrawStart);
    if (start > end)
        std::swap(start, end);
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    int32_t currentLine = DetermineCharacterLine(start, gen);
    float height = GlyphHeight();
    TextGenerator* label = get_cachedInputTextGenerator();
    if (label->get_lineCount() > 0)
        height = float(label->get_lines()->get_Item(0).height);
    if (m_TextComponent->get_resizeTextForBestFit())
        height = float(label->get_fontSizeUsedForBestFit());
    int32_t nextLineStart = GetLineEndPosition(gen, currentLine);
    UIVertex vert = Graphic::SimpleVert();
    vert.uv0 = Vector2{0.0f, 0.0f};
    vert.color = ToColor32(m_SelectionColor);
    Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    Rect r = rect;
    const int32_t visible = gen->get_characterCountVisible();
    int32_t runStart = start;
    // Makes one quad for each line touched. With lines starting at 0, 4 and 9 and a selection from
    // 2 to 7, character 3 closes the quad for 2 to 3 and character 6 the one for 4 to 6.
    for (int32_t c = start; c <= end - 1 && c < visible; ++c) {
        if (c + 1 != nextLineStart && c + 1 != end)
            continue;
        const UICharInfo startChar = CharacterAt(gen, runStart);
        const UICharInfo endChar = CharacterAt(gen, c);
        const Vector2 startPos{startChar.cursorPos.x / ppu, r.get_yMax() - SumLineHeights(currentLine, gen) / ppu};
        Vector2 endPos{(endChar.cursorPos.x + endChar.charWidth) / ppu, startPos.y - height / ppu};
        // A last character whose edge falls outside the rectangle makes the quad run to the right
        // edge.
        if (endPos.x > r.get_xMax() || endPos.x < r.get_xMin())
            endPos.x = r.get_xMax();
        EnsureVertexCapacity(vbo, vbo->Count() + 4);
        const Vector2 corners[4] = {
            {startPos.x, endPos.y}, {endPos.x, endPos.y}, {endPos.x, startPos.y}, {startPos.x, startPos.y}};
        for (const Vector2& corner : corners) {
            vert.position = Vector3{corner.x + roundingOffset.x, corner.y + roundingOffset.y, 0.0f};
            vbo->Add(vert);
        }
        // The next run starts on the next line, so the line number and its end have to advance
        // together with it.
        runStart = c + 1;
        ++currentLine;
        nextLineStart = GetLineEndPosition(gen, currentLine);
    }
}

// Shows the caret and sets the blink clock to now, so a full period passes before it next
// disappears. The time is unscaled, so it blinks in a paused game too.
void InputField::SetCaretVisible()
{
    if (!m_AllowInput)
        return;
    m_CaretVisible = true;
    m_BlinkStartTime = Time::get_unscaledTime();
    SetCaretActive();
}

void InputField::SetCaretActive()
{
    if (!m_AllowInput)
        return;
    if (m_CaretBlinkRate > 0.0f) {
        // A second coroutine would toggle the same flag twice as often, so one is started only
        // when none is kept.
        if (m_BlickCoroutine == nullptr)
            m_BlickCoroutine = StartCoroutine(CaretBlink());
    } else {
        m_CaretVisible = true;
    }
}

Transil::Enumerator InputField::CaretBlink()
{
    m_CaretVisible = true;
    co_yield nullptr;
    while (get_isFocused() && m_CaretBlinkRate > 0.0f) {
        // Read on each frame, so a changed rate takes effect at once. The default of 1.7 gives
        // about 0.59 seconds between changes.
        const float blinkPeriod = 1.0f / m_CaretBlinkRate;
        const float now = Time::get_unscaledTime();
        if (now > m_BlinkStartTime + blinkPeriod) {
            m_CaretVisible = !m_CaretVisible;
            m_BlinkStartTime = now;
            // Builds the caret mesh directly, without laying out the text again, since only its
            // visibility changed.
            UpdateGeometry();
        }
        co_yield nullptr;
    }
    // Cleared when the loop ends, so SetCaretActive can start a new blink at the next focus.
    m_BlickCoroutine = nullptr;
}

// ---- Pointers ----

bool InputField::MayDrag(PointerEventData* eventData)
{
    // Pointer editing is for a live text component, the left button and a field that can be used.
    // An attached touch keyboard rules it out, as that keyboard handles its own caret.
    return IsActive() && IsInteractable() && eventData->button == PointerEventData::InputButton::Left &&
           IsLive(m_TextComponent) && m_Keyboard == nullptr;
}

Vector2 InputField::ScreenToLocal(Vector2 screen)
{
    Canvas* canvas = m_TextComponent->get_canvas();
    if (!IsLive(canvas))
        return screen;
    Transform* t = m_TextComponent->get_transform();
    // On an overlay canvas screen points are already world points, so one inverse transform is
    // enough and no camera is needed.
    if (canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay) {
        const Vector3 local = t->InverseTransformPoint(Vector3{screen.x, screen.y, 0.0f});
        return Vector2{local.x, local.y};
    }
    Camera* camera = canvas->get_worldCamera();
    if (!IsLive(camera))
        return Vector2{0.0f, 0.0f};
    Ray ray = camera->ScreenPointToRay(Vector3{screen.x, screen.y, 0.0f});
    Plane plane{};
    // For other canvases a ray from the camera is met with the plane of the text, and the point
    // hit is taken into local space. Without a live camera the result is the origin.
    plane.Ctor(t->get_forward(), t->get_position());
    float distance = 0.0f;
    plane.Raycast(ray, distance);
    const Vector3 local = t->InverseTransformPoint(ray.GetPoint(distance));
    return Vector2{local.x, local.y};
}

// Not clamped, so the caller can tell a point above the text, -1, from one below it, the number of
// lines.
int32_t InputField::GetUnclampedCharacterLineFromPosition(Vector2 pos, TextGenerator* generator)
{
    if (!get_multiLine())
        return 0;
    Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    float height = rect.get_yMax();
    if (pos.y > height)
        return -1;
    Transil::List<UILineInfo>* lines = generator->get_lines();
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    for (int32_t i = 0; i < lines->Count(); ++i) {
        const float lineHeight = float(lines->get_Item(i).height) / ppu;
        if (pos.y <= height && pos.y > height - lineHeight)
            return i;
        height -= lineHeight;
    }
    return lines->Count();
}

// The index counts from the start of the slice on show, so callers add m_DrawStart. Above the text
// it is 0, below it the count of visible characters.
int32_t InputField::GetCharacterIndexFromPosition(Vector2 pos)
{
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    if (gen->get_lineCount() == 0)
        return 0;
    const int32_t line = GetUnclampedCharacterLineFromPosition(pos, gen);
    if (line < 0)
        return 0;
    if (line >= gen->get_lineCount())
        return gen->get_characterCountVisible();
    const int32_t start = gen->get_lines()->get_Item(line).startCharIdx;
    const int32_t end = GetLineEndPosition(gen, line);
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    const int32_t visible = gen->get_characterCountVisible();
    for (int32_t i = start; i < end && i < visible; ++i) {
        const UICharInfo info = CharacterAt(gen, i);
        const float x = info.cursorPos.x / ppu;
        const float width = info.charWidth / ppu;
        // The nearer edge of the character decides. For one at 10 with width 8, a click at 13 puts
        // the caret before it, while one at 15 goes on to the next character.
        if (pos.x - x < x + width - pos.x)
            return i;
    }
    return end;
}

void InputField::OnPointerDownImpl(PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    if (EventSystem* system = EventSystem::get_current(); system != nullptr)
        system->SetSelectedGameObject(get_gameObject(), eventData);
    // Read before the base call so it tells whether the field was already being edited. A first
    // press only focuses it; the caret is placed by a press on a field that had the focus.
    const bool hadFocus = m_AllowInput;
    Selectable::OnPointerDownImpl(eventData);
    if (TouchKeyboardSupported()) {
        OnSelect(eventData);
        return;
    }
    if (hadFocus) {
        const int32_t index = GetCharacterIndexFromPosition(ScreenToLocal(eventData->position)) + m_DrawStart;
        set_caretPosition(index);
        set_caretSelectPos(index);
    }
    UpdateLabel();
    eventData->Use();
}

void InputField::OnBeginDrag(PointerEventData* eventData)
{
    // The flag keeps MouseDragOutsideRect going; the end of the drag clears it and the coroutine
    // stops at its next turn.
    if (MayDrag(eventData))
        m_UpdateDrag = true;
}

void InputField::OnEndDrag(PointerEventData* eventData)
{
    if (MayDrag(eventData))
        m_UpdateDrag = false;
}

void InputField::OnDrag(PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    Vector2 local{};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(m_TextComponent->get_rectTransform(), eventData->position,
                                                             eventData->get_pressEventCamera(), local);
    // Only the moving end follows the pointer; the fixed one stays where the press put it, and the
    // text between them is selected.
    set_caretSelectPos(GetCharacterIndexFromPosition(local) + m_DrawStart);
    MarkGeometryAsDirty();
    m_DragPositionOutOfBounds = !RectTransformUtility::RectangleContainsScreenPoint(
        m_TextComponent->get_rectTransform(), eventData->position, eventData->get_pressEventCamera());
    // Past the edge the pointer may rest without sending events, so a coroutine keeps scrolling.
    // One at a time, or the scrolling would speed up with each drag event.
    if (m_DragPositionOutOfBounds && m_DragCoroutine == nullptr)
        m_DragCoroutine = StartCoroutine(MouseDragOutsideRect(eventData));
    eventData->Use();
}

Transil::Enumerator InputField::MouseDragOutsideRect(PointerEventData* eventData)
{
    // Ends when the drag is over or when OnDrag reports the pointer back inside the rectangle. The
    // position is read afresh from the event data on each turn.
    while (m_UpdateDrag && m_DragPositionOutOfBounds) {
        Vector2 local{};
        RectTransformUtility::ScreenPointToLocalPointInRectangle(
            m_TextComponent->get_rectTransform(), eventData->position, eventData->get_pressEventCamera(), local);
        Rect rect = m_TextComponent->get_rectTransform()->get_rect();
        // Each turn moves one line or one character with Shift set, so the selection grows. The
        // second true lets a drag above the first line reach the very start, and one below the
        // last line the very end.
        if (get_multiLine()) {
            if (local.y > rect.get_yMax())
                MoveUp(true, true);
            else if (local.y < rect.get_yMin())
                MoveDown(true, true);
        } else {
            if (local.x < rect.get_xMin())
                MoveLeft(true, false);
            else if (local.x > rect.get_xMax())
                MoveRight(true, false);
        }
        // Scrolls the slice to the moved end, without which the selection would grow out of sight.
        UpdateLabel();
        auto* wait = Transil::New<WaitForSeconds>();
        wait->Ctor(get_multiLine() ? kVScrollSpeed : kHScrollSpeed);
        co_yield wait;
    }
    // Cleared so the next time the pointer leaves the rectangle OnDrag can start the scrolling
    // again.
    m_DragCoroutine = nullptr;
}

}  // namespace VexilEngine::UI
