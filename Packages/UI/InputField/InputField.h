/*
 * Models a text field as a string, two positions in it and a window of shown text. Presses and
 * drags pass MayDrag first, then become positions through the shown text's generator, offset by
 * m_DrawStart; line moves measure on the generator from get_cachedInputTextGenerator. A move
 * writes the select position and, unless it extends a selection, the caret position too. The
 * display is then refreshed through UpdateLabel or MarkGeometryAsDirty. Saved settings and runtime
 * state sit side by side as fields, told apart by their flags, while the open keyboard is one
 * static shared by all fields.
 */
#pragma once
// InputField: the selectable control that edits a line or a block of text shown by a Text it drives. It owns the
// string, a caret and a selection, validates every character by its content type and limits the length. Where the
// platform has an on-screen keyboard the field opens it on focus and mirrors its text every frame; elsewhere it
// takes key events from the GUI input queue (typing, deletion, word and line moves, selection, copy, cut and paste
// through the engine's copy buffer). It draws the blinking caret and the selection highlight on a renderer of its
// own, shows a window of the text that follows the caret, and places the caret where a pointer presses or drags.
#include "Packages/UI/Controls/Selectable.h"
#include "Packages/UI/Core/CanvasUpdateRegistry.h"
#include "Packages/UI/Text/Text.h"

#include "Runtime/ScriptingAPI/Events.h"
#include "Runtime/ScriptingAPI/ImmediateGUIClasses.h"
#include "Runtime/ScriptingAPI/TextAPI.h"
#include "Runtime/ScriptingAPI/TouchScreenKeyboard.h"

#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"

namespace VexilEngine {
// Only pointers to Coroutine are held below, so a forward declaration is enough here.
struct Coroutine;
}

namespace VexilEngine::UI {

// Despite the word submit, this is the type of m_EndEdit, which callers reach through
// get_onEndEdit.
struct InputFieldSubmitEvent : Events::VexilEvent<Transil::String*> {
    TRANSIL_CLASS(InputFieldSubmitEvent);
};

// Has the same base as InputFieldSubmitEvent, but being a separate type keeps a pointer to one
// from being assigned to the field of the other.
struct InputFieldChangeEvent : Events::VexilEvent<Transil::String*> {
    TRANSIL_CLASS(InputFieldChangeEvent);
};

// (text, index the character goes to, character) to the character to add, or 0 to refuse it.
struct OnValidateInput : Transil::Delegate<char16_t(Transil::String*, int32_t, char16_t)> {
    TRANSIL_CLASS(OnValidateInput);
};

// Positions name the gaps between characters, from 0 to TextLength(): "abc" has the positions 0 to
// 3, and position 3 has no character after it. Code that reads a character at a position must
// therefore check the upper bound first.
struct InputField : Selectable {
    TRANSIL_CLASS(InputField);
    // m_ContentType is serialized with these numbers (Standard is 0, Custom is 9), so add a new
    // value at the end. One put in the middle would change what already saved fields mean.
    enum class ContentType : int32_t {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        Custom
    };
    // Serialized on its own through m_InputType. Password is 2 here and 7 in ContentType, so
    // convert between the two by name and not by a cast.
    enum class InputType : int32_t { Standard, AutoCorrect, Password };
    // The numbers from Integer to EmailAddress run one below their ContentType counterparts (1
    // against 2, 5 against 6), so a cast between the enums would pick the neighbouring rule.
    enum class CharacterValidation : int32_t { None, Integer, Decimal, Alphanumeric, Name, EmailAddress };
    // get_multiLine lists the two multi-line values by name. A further multi-line kind has to be
    // added there too, or up and down would jump to the ends of the text instead of moving by a
    // line.
    enum class LineType : int32_t { SingleLine, MultiLineSubmit, MultiLineNewline };
    // The result of KeyPressed and ProcessEvent. No field holds it, so unlike the enums above its
    // numbers are not part of saved data.
    enum class EditState : int32_t { Continue, Finish };

    // ScreenToLocal and the methods that map a point to a character use this pointer without a
    // check. The press and drag handlers run MayDrag first, which refuses when the component is
    // not live.
    TRANSIL_DECLARE_FIELD(
        Text*, m_TextComponent,
        .Flags(Transil::kFieldFamily).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("text"));
    TRANSIL_DECLARE_FIELD(Graphic*, m_Placeholder, .Flags(Transil::kFieldFamily).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(ContentType, m_ContentType, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    // FormerlySerializedAsAttribute lets data saved under the older key load into this field.
    // Removing it, here or on the fields below, would silently drop those saved values.
    TRANSIL_DECLARE_FIELD(InputType, m_InputType,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("inputType"));
    TRANSIL_DECLARE_FIELD(char16_t, m_AsteriskChar,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("asteriskChar"));
    TRANSIL_DECLARE_FIELD(TouchScreenKeyboardType, m_KeyboardType,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("keyboardType"));
    TRANSIL_DECLARE_FIELD(LineType, m_LineType, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_HideMobileInput,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("hideMobileInput"));
    TRANSIL_DECLARE_FIELD(CharacterValidation, m_CharacterValidation,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("validation"));
    TRANSIL_DECLARE_FIELD(int32_t, m_CharacterLimit,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("characterLimit"));
    // Carries two older keys, so events saved as m_OnSubmit or as onSubmit both load here.
    TRANSIL_DECLARE_FIELD(InputFieldSubmitEvent*, m_EndEdit,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("m_OnSubmit")
                              .Attribute<FormerlySerializedAsAttribute>("onSubmit"));
    TRANSIL_DECLARE_FIELD(InputFieldChangeEvent*, m_OnValueChange,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("onValueChange"));
    TRANSIL_DECLARE_FIELD(OnValidateInput*, m_OnValidateInput,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("onValidateInput"));
    TRANSIL_DECLARE_FIELD(Color, m_SelectionColor,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("selectionColor"));
    TRANSIL_DECLARE_FIELD(
        Transil::String*, m_Text,
        .Flags(Transil::kFieldFamily).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("mValue"));
    TRANSIL_DECLARE_FIELD(float, m_CaretBlinkRate, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());

    // The fixed end of a selection. This is the raw index; the caret code goes through
    // get_caretPosition and set_caretPosition, which deal with the composition string and the
    // clamping.
    TRANSIL_DECLARE_FIELD(int32_t, m_CaretPosition, .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));
    // The moving end of a selection, which may lie before or after m_CaretPosition. With no
    // selection the two are equal.
    TRANSIL_DECLARE_FIELD(int32_t, m_CaretSelectPosition, .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));
    // What get_isFocused reports: the field is taking input. That is not the same as being the
    // event system's selected object, which a press sets separately.
    TRANSIL_DECLARE_FIELD(bool, m_AllowInput, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_ShouldActivateNextUpdate,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_OriginalText,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_WasCanceled, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_HasDoneFocusTransition,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Event*, m_ProcessingEvent, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(TextGenerator*, m_InputTextCache,
                          .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(RectTransform*, caretRectTrans, .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<UIVertex>*, m_CursorVerts,
                          .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(CanvasRenderer*, m_CachedInputRenderer,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VertexList*, m_Vbo, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // True between the begin and the end of a drag. Clearing it is how OnEndDrag tells
    // MouseDragOutsideRect to stop.
    TRANSIL_DECLARE_FIELD(bool, m_UpdateDrag, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Updated by every accepted drag event. The scrolling coroutine runs only while this and
    // m_UpdateDrag are both true.
    TRANSIL_DECLARE_FIELD(bool, m_DragPositionOutOfBounds,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_CaretVisible, .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Coroutine*, m_BlickCoroutine, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, m_BlinkStartTime, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Index in the whole text of the first character shown. Add it to an index taken from the text
    // component's generator to get a caret position: glyph 3 of a window that starts at 12 is
    // position 15.
    TRANSIL_DECLARE_FIELD(int32_t, m_DrawStart, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, m_DrawEnd, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Non-null while MouseDragOutsideRect runs; the coroutine clears it as it ends. Code that
    // stops the coroutine early has to clear it as well, since OnDrag starts a new one only when
    // this is null.
    TRANSIL_DECLARE_FIELD(Coroutine*, m_DragCoroutine, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Events::VexilAction<>*, m_MarkGeometryAction,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Events::VexilAction<>*, m_UpdateLabelAction,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    // Static, so while one field has the keyboard open MayDrag refuses presses and drags on every
    // field.
    static TouchScreenKeyboard* m_Keyboard;
    // Seconds to wait per step and not a rate, so a smaller value scrolls faster: 0.05 gives about
    // 20 characters a second.
    static constexpr float kHScrollSpeed = 0.05f;
    // The wait per line in a multi-line field, about 10 lines a second.
    static constexpr float kVScrollSpeed = 0.1f;
    // The static outlives any single field, so a keyboard left by one test would make MayDrag
    // refuse in the next. This only forgets the pointer and does not close the keyboard.
    static void ResetForTests() { m_Keyboard = nullptr; }

    void Ctor();

    // The model (focus, content types, the keyboard path).
    Transil::String* get_text();
    void set_text(Transil::String* value);
    bool get_isFocused() { return m_AllowInput; }
    bool get_multiLine() { return m_LineType == LineType::MultiLineNewline || m_LineType == LineType::MultiLineSubmit; }
    bool get_wasCanceled() { return m_WasCanceled; }
    Text* get_textComponent() { return m_TextComponent; }
    void set_textComponent(Text* value);
    Graphic* get_placeholder() { return m_Placeholder; }
    void set_placeholder(Graphic* value);
    InputFieldSubmitEvent* get_onEndEdit() { return m_EndEdit; }
    void set_onEndEdit(InputFieldSubmitEvent* value);
    InputFieldChangeEvent* get_onValueChange() { return m_OnValueChange; }
    void set_onValueChange(InputFieldChangeEvent* value);
    OnValidateInput* get_onValidateInput() { return m_OnValidateInput; }
    void set_onValidateInput(OnValidateInput* value);
    int32_t get_characterLimit() { return m_CharacterLimit; }
    void set_characterLimit(int32_t value);
    char16_t get_asteriskChar() { return m_AsteriskChar; }
    void set_asteriskChar(char16_t value);
    Color get_selectionColor() { return m_SelectionColor; }
    void set_selectionColor(Color value);
    bool get_shouldHideMobileInput();
    void set_shouldHideMobileInput(bool value) { m_HideMobileInput = value; }
    float get_caretBlinkRate() { return m_CaretBlinkRate; }
    void set_caretBlinkRate(float value);
    ContentType get_contentType() { return m_ContentType; }
    void set_contentType(ContentType value);
    LineType get_lineType() { return m_LineType; }
    void set_lineType(LineType value);
    InputType get_inputType() { return m_InputType; }
    void set_inputType(InputType value);
    TouchScreenKeyboardType get_keyboardType() { return m_KeyboardType; }
    void set_keyboardType(TouchScreenKeyboardType value);
    CharacterValidation get_characterValidation() { return m_CharacterValidation; }
    void set_characterValidation(CharacterValidation value);
    // Line moves pass caret positions to this generator as they are, with no m_DrawStart added or
    // taken away. The text component's own generator counts from the start of the shown window, so
    // indices of the two must not be mixed.
    TextGenerator* get_cachedInputTextGenerator();
    static Transil::String* get_clipboard();
    static void set_clipboard(Transil::String* value);
    // Whether the platform has an on-screen keyboard (then the field takes the keyboard path).
    static bool TouchKeyboardSupported();

    // The caret ends with the composition string's length; writes clamp to the text.
    int32_t get_caretPosition();
    void set_caretPosition(int32_t value);
    int32_t get_caretSelectPos();
    void set_caretSelectPos(int32_t value);
    // Compares the two ends and keeps no flag. Either end may be the lower one (5 and 2 is the
    // same range as 2 and 5), so take min and max before using them as a range.
    bool get_hasSelection() { return get_caretPosition() != get_caretSelectPos(); }

    void ActivateInputField();
    void DeactivateInputField();
    void SelectAll();
    void OnFocus() { SelectAll(); }
    void ForceLabelUpdate() { UpdateLabel(); }

    // Goes through CallVirtual so that a derived type's version runs. Calling LateUpdateImpl
    // directly would run this class's body only.
    void LateUpdate() { Transil::CallVirtual<&InputField::LateUpdateImpl>(this); }
    void LateUpdateImpl();
    // The two overloads have differently named bodies, so the member pointer given to CallVirtual
    // names exactly one function.
    void Append(Transil::String* input) { Transil::CallVirtual<&InputField::AppendStringImpl>(this, input); }
    void Append(char16_t input) { Transil::CallVirtual<&InputField::AppendCharImpl>(this, input); }
    void AppendStringImpl(Transil::String* input);
    void AppendCharImpl(char16_t input);

    // Selectable's slots.
    void OnEnableImpl();
    void OnDisableImpl();
    void OnPointerDownImpl(EventSystems::PointerEventData* eventData);
    void OnSelectImpl(EventSystems::BaseEventData* eventData);
    void OnDeselectImpl(EventSystems::BaseEventData* eventData);
    void DoStateTransitionImpl(SelectionState state, bool instant);

    // The handlers.
    void OnPointerClick(EventSystems::PointerEventData* eventData);
    void OnBeginDrag(EventSystems::PointerEventData* eventData);
    void OnDrag(EventSystems::PointerEventData* eventData);
    void OnEndDrag(EventSystems::PointerEventData* eventData);
    void OnUpdateSelected(EventSystems::BaseEventData* eventData);
    void OnSubmit(EventSystems::BaseEventData* eventData);
    void Rebuild(CanvasUpdate update);
    // The base is named explicitly because an unqualified call would find this method again and
    // never return.
    Transform* get_transform() { return Component::get_transform(); }

    // Keys and validation.
    EditState ProcessEvent(Event* e) { return KeyPressed(e); }
    EditState KeyPressed(Event* e);
    char16_t Validate(Transil::String* text, int32_t pos, char16_t ch);
    bool IsValidChar(char16_t c);
    Transil::String* GetSelectedString();
    void Backspace();
    void ForwardSpace();
    void Delete();
    void Insert(char16_t c);
    void MoveLeft(bool shift, bool ctrl);
    void MoveRight(bool shift, bool ctrl);
    // The short form passes true, so going up from the first line lands at position 0 instead of
    // staying put.
    void MoveUp(bool shift) { MoveUp(shift, true); }
    void MoveUp(bool shift, bool goToFirstChar);
    // Likewise, going down from the last line lands at the end of the text.
    void MoveDown(bool shift) { MoveDown(shift, true); }
    void MoveDown(bool shift, bool goToLastChar);
    void MoveTextStart(bool shift);
    void MoveTextEnd(bool shift);
    int32_t FindtNextWordBegin();
    int32_t FindtPrevWordBegin();
    int32_t DetermineCharacterLine(int32_t charPos, TextGenerator* generator);
    static int32_t GetLineStartPosition(TextGenerator* gen, int32_t line);
    // Static and handed its generator because it serves both: LineDownCharacterPosition passes the
    // field's own, GetCharacterIndexFromPosition the text component's. The result counts in
    // whichever was passed.
    static int32_t GetLineEndPosition(TextGenerator* gen, int32_t line);
    int32_t LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar);
    int32_t LineDownCharacterPosition(int32_t originalPos, bool goToLastChar);

    // The display.
    void UpdateLabel();
    void MarkGeometryAsDirty();
    void UpdateGeometry();
    void SetCaretVisible();
    void SetCaretActive();
    bool IsSelectionVisible();
    Vector2 ScreenToLocal(Vector2 screen);
    // Takes a point in the text component's local space, as ScreenToLocal gives it. The result
    // counts from the first shown character, so callers add m_DrawStart before using it as a caret
    // position.
    int32_t GetCharacterIndexFromPosition(Vector2 pos);
    // Returns -1 for a point above the text and the line count for one below the last line, so
    // check the result at both ends before using it as an index.
    int32_t GetUnclampedCharacterLineFromPosition(Vector2 pos, TextGenerator* generator);
    bool MayDrag(EventSystems::PointerEventData* eventData);
    int32_t DrawStart() { return m_DrawStart; }
    int32_t DrawEnd() { return m_DrawEnd; }
    CanvasRenderer* CaretRenderer() { return m_CachedInputRenderer; }

private:
    void EnforceContentType();
    void SetToCustom();
    void SetToCustomIfContentTypeIsNot(ContentType a, ContentType b);
    void ActivateInputFieldInternal();
    void SendOnValueChanged();
    void SendOnSubmit();
    int32_t ClampPos(int32_t pos);
    int32_t TextLength();
    void SetDrawRangeToContainCaretPosition(TextGenerator* gen, int32_t caretPos);
    void AssignPositioningIfNeeded();
    void CreateCursorVerts();
    void OnFillVBO(VertexList* vbo);
    void GenerateCursor(VertexList* vbo, Vector2 roundingOffset);
    void GenerateHightlight(VertexList* vbo, Vector2 roundingOffset);
    float SumLineHeights(int32_t endLine, TextGenerator* generator);
    float GlyphHeight();
    // The character record at the index, or at the end of the last one when the index is past the list.
    static UICharInfo CharacterAt(TextGenerator* generator, int32_t index);
    Transil::Enumerator CaretBlink();
    // Started by OnDrag. It keeps eventData across its waits and reads the pointer position from
    // it again on each pass.
    Transil::Enumerator MouseDragOutsideRect(EventSystems::PointerEventData* eventData);
};

}  // namespace VexilEngine::UI

// The enums are nested, so they can be named out here only once InputField is complete.
TRANSIL_DECLARE_ENUM(VexilEngine::UI::InputField::ContentType);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::InputField::InputType);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::InputField::CharacterValidation);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::InputField::LineType);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::InputField::EditState);
