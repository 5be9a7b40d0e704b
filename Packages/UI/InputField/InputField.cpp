// The field's record and model: the text, the content type and the settings it implies, the clipboard, activation
// and the selectable's events. Its keys, edits, caret and selection, and display have a file each
// (InputFieldKeys.cpp, InputFieldEditing.cpp, InputFieldCaret.cpp, InputFieldDrawing.cpp).
#include "Packages/UI/InputField/InputField.h"

#include "Packages/UI/InputField/Internal/InputFieldComposition.h"
#include "Packages/UI/EventSystems/EventSystem.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/TextEditorClass.h"

#include <algorithm>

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

int32_t InputFieldCompositionLength()
{
    Transil::String* composition = Input::get_compositionString();
    return composition != nullptr ? composition->Length() : 0;
}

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

Transil::String* InputField::get_text()
{
    if (m_Keyboard != nullptr && m_Keyboard->get_active() && TouchKeyboardSupported())
        return m_Keyboard->get_text();
    return m_Text;
}

void InputField::set_text(Transil::String* value)
{
    if (value == nullptr)
        value = Transil::String::Empty();
    if (Transil::String::Equals(get_text(), value))
        return;
    m_Text = value;
    if (m_Keyboard != nullptr)
        m_Keyboard->set_text(m_Text);
    if (m_Text->Length() < m_CaretPosition)
        m_CaretPosition = m_CaretSelectPosition = m_Text->Length();
    // The moving end too: a script that shortens the text leaves no index past its end.
    m_CaretSelectPosition = std::clamp(m_CaretSelectPosition, 0, m_Text->Length());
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
    SetToCustomIfContentTypeIsNot(ContentType::Standard, ContentType::Autocorrected);
}

void InputField::set_inputType(InputType value)
{
    if (m_InputType == value)
        return;
    m_InputType = value;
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

TextGenerator* InputField::get_cachedInputTextGenerator()
{
    if (m_InputTextCache == nullptr) {
        m_InputTextCache = Transil::New<TextGenerator>();
        m_InputTextCache->Ctor();
    }
    return m_InputTextCache;
}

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

int32_t InputField::ClampPos(int32_t pos) { return std::clamp(pos, 0, TextLength()); }

int32_t InputField::get_caretPosition() { return m_CaretPosition + InputFieldCompositionLength(); }
void InputField::set_caretPosition(int32_t value) { m_CaretPosition = ClampPos(value); }
int32_t InputField::get_caretSelectPos() { return m_CaretSelectPosition + InputFieldCompositionLength(); }
void InputField::set_caretSelectPos(int32_t value) { m_CaretSelectPosition = ClampPos(value); }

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
    if (m_EndEdit != nullptr)
        m_EndEdit->Invoke(m_Text);
}

void InputField::ActivateInputField()
{
    if (!IsLive(m_TextComponent) || !IsLive(m_TextComponent->get_font()) || !IsActive() || !IsInteractable())
        return;
    if (get_isFocused() && m_Keyboard != nullptr && !m_Keyboard->get_active()) {
        m_Keyboard->set_active(true);
        m_Keyboard->set_text(m_Text);
    }
    m_ShouldActivateNextUpdate = true;
}

void InputField::ActivateInputFieldInternal()
{
    EventSystem* system = EventSystem::get_current();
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
        Input::set_imeCompositionMode(IMECompositionMode::On);
        OnFocus();
    }
    m_AllowInput = true;
    m_OriginalText = get_text();
    m_WasCanceled = false;
    SetCaretVisible();
    UpdateLabel();
}

void InputField::DeactivateInputField()
{
    if (!m_AllowInput)
        return;
    m_HasDoneFocusTransition = false;
    m_AllowInput = false;
    if (IsLive(m_TextComponent) && IsActive() && IsInteractable()) {
        if (m_WasCanceled)
            set_text(m_OriginalText);
        if (m_Keyboard != nullptr) {
            m_Keyboard->set_active(false);
            m_Keyboard = nullptr;
        }
        m_CaretPosition = m_CaretSelectPosition = 0;
        SendOnSubmit();
        Input::set_imeCompositionMode(IMECompositionMode::Auto);
    }
    MarkGeometryAsDirty();
}

void InputField::LateUpdateImpl()
{
    if (m_ShouldActivateNextUpdate) {
        m_ShouldActivateNextUpdate = false;
        if (!get_isFocused()) {
            ActivateInputFieldInternal();
            return;
        }
    }
    if (!TouchKeyboardSupported() || !get_isFocused())
        return;
    AssignPositioningIfNeeded();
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
                if (m_LineType == LineType::MultiLineSubmit && c == u'\n') {
                    m_Text = Transil::String::NewUtf16(built.data(), int32_t(built.size()));
                    m_Keyboard->set_text(m_Text);
                    OnDeselect(nullptr);
                    return;
                }
                if (c != 0)
                    built.push_back(c);
            }
            if (m_CharacterLimit > 0 && int32_t(built.size()) > m_CharacterLimit)
                built.resize(size_t(m_CharacterLimit));
            m_Text = Transil::String::NewUtf16(built.data(), int32_t(built.size()));
        }
        const int32_t length = m_Text->Length();
        m_CaretPosition = m_CaretSelectPosition = length;
        if (!Transil::String::Equals(m_Text, val))
            m_Keyboard->set_text(m_Text);
        SendOnValueChanged();
        UpdateLabel();
    }
    if (m_Keyboard != nullptr && m_Keyboard->get_done()) {
        if (m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
    }
}

void InputField::OnEnableImpl()
{
    Selectable::OnEnableImpl();
    if (m_Text == nullptr)
        m_Text = Transil::String::Empty();
    m_DrawStart = 0;
    m_DrawEnd = m_Text->Length();
    if (IsLive(m_TextComponent)) {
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
    DeactivateInputField();
    if (IsLive(m_TextComponent) && m_MarkGeometryAction != nullptr) {
        m_TextComponent->UnregisterDirtyVerticesCallback(m_MarkGeometryAction);
        m_TextComponent->UnregisterDirtyVerticesCallback(m_UpdateLabelAction);
    }
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(reinterpret_cast<ICanvasElement*>(this));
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
    DeactivateInputField();
    Selectable::OnDeselectImpl(eventData);
}

void InputField::OnPointerClick(PointerEventData* eventData)
{
    if (eventData->button != PointerEventData::InputButton::Left)
        return;
    ActivateInputField();
}

void InputField::OnSubmit(EventSystems::BaseEventData*)
{
    if (!IsActive() || !IsInteractable() || get_isFocused())
        return;
    m_ShouldActivateNextUpdate = true;
}

void InputField::DoStateTransitionImpl(SelectionState state, bool instant)
{
    if (m_HasDoneFocusTransition)
        state = SelectionState::Highlighted;
    else if (state == SelectionState::Pressed)
        m_HasDoneFocusTransition = true;
    Selectable::DoStateTransitionImpl(state, instant);
}

}  // namespace VexilEngine::UI
