// The field's edits: which characters it takes (its font's, then the content type's validation), insertion at the
// caret and deletion of the selection or of one character either side.
#include "Packages/UI/InputField/InputField.h"
#include "Packages/UI/EventSystems/EventSystem.h"

#include "Platform/Transil/Unicode.h"

#include <algorithm>

namespace VexilEngine::UI {

using EventSystems::EventSystem;
using EventSystems::IsLive;
using EventSystems::PointerEventData;

namespace {
constexpr char16_t kEmailSpecialCharacters[] = u"!#$%&'*+-/=?^_`{|}~";

bool HasChar(Transil::String* text, char16_t c)
{
    return text != nullptr && text->View().find(c) != std::u16string_view::npos;
}

Transil::String* CharString(char16_t c) { return Transil::String::NewUtf16(&c, 1); }
}  // namespace

// Tab and newline are accepted before the font is asked, since a font need not have glyphs for
// them. Without a live label and font every other character is refused.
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
        // Control characters below the space are dropped, tabs and line breaks included: "a", tab,
        // "b" arrives as "ab".
        if (c >= u' ')
            Append(c);
    }
}

// A custom validator replaces the built-in validation instead of adding to it. Either may change
// the character, and 0 means refused. Both see the text before Insert removes the selection.
void InputField::AppendCharImpl(char16_t input)
{
    if (TouchKeyboardSupported())
        return;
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
    // The selection goes first, so the room it frees counts towards the limit: with a limit of 5,
    // a full text with 2 characters selected drops to 3 and accepts the new one.
    Delete();
    if (m_CharacterLimit > 0 && TextLength() >= m_CharacterLimit)
        return;
    const int32_t at = std::clamp(m_CaretPosition, 0, m_Text->Length());
    m_Text = m_Text->Insert(at, CharString(c));
    m_CaretPosition = at;
    const int32_t next = ClampPos(get_caretPosition() + 1);
    // Both ends get the same position, so no selection is left. The label is not refreshed here,
    // unlike in Backspace and ForwardSpace.
    m_CaretPosition = m_CaretSelectPosition = next;
    SendOnValueChanged();
}

// Returns the character to insert, possibly with its case changed, or 0 to refuse it.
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
        // Nothing may go in front of a leading minus: for "-5" at position 0 even a digit is
        // refused.
        if (pos == 0 && length > 0 && text->At(0) == u'-')
            return 0;
        if (ch >= u'0' && ch <= u'9')
            return ch;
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
        // With the caret at the end, the clamp makes p the last character. In an empty text p is a
        // space, so the first letter counts as the start of a word, and n is a newline, which
        // matches none of the tests below.
        const char16_t p = length > 0 ? text->At(std::clamp(pos, 0, length - 1)) : u' ';
        const char16_t n = length > 0 ? text->At(std::clamp(pos + 1, 0, length - 1)) : u'\n';
        if (Transil::IsLetter(ch)) {
            // At the end of "John " an "s" becomes "S", and at the end of "Jo" an "H" becomes "h".
            // After an apostrophe either case is kept, so "O'B" can be typed.
            if (Transil::IsLower(ch) && p == u' ')
                return Transil::ToUpperInvariant(ch);
            if (Transil::IsUpper(ch) && p != u' ' && p != u'\'')
                return Transil::ToLowerInvariant(ch);
            return ch;
        }
        if (ch == u'\'') {
            // One apostrophe is allowed in the whole text, and not at the start of a word.
            if (p != u' ' && p != u'\'' && n != u'\'' && !HasChar(text, u'\''))
                return ch;
            return 0;
        }
        if (ch == u' ') {
            // Since p is a space for an empty text, this refuses a leading space as well as a
            // double one.
            if (p != u' ' && p != u'\'' && n != u' ' && n != u'\'')
                return ch;
            return 0;
        }
        return 0;
    }
    case CharacterValidation::EmailAddress: {
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9'))
            return ch;
        if (ch == u'@')
            return HasChar(text, u'@') ? 0 : ch;
        if (std::u16string_view(kEmailSpecialCharacters).find(ch) != std::u16string_view::npos)
            return ch;
        if (ch == u'.') {
            const char16_t p = length > 0 ? text->At(std::clamp(pos, 0, length - 1)) : u' ';
            const char16_t n = length > 0 ? text->At(std::clamp(pos + 1, 0, length - 1)) : u'\n';
            // Refuses a second dot in a row: "a." does not take another.
            if (p != u'.' && n != u'.')
                return ch;
        }
        return 0;
    }
    default:
        return ch;
    }
}

// Works whichever way the selection was made: caret 7 and other end 3 give the 4 characters from
// index 3.
Transil::String* InputField::GetSelectedString()
{
    if (!get_hasSelection())
        return Transil::String::Empty();
    const int32_t length = TextLength();
    const int32_t a = std::clamp(std::min(get_caretPosition(), get_caretSelectPos()), 0, length);
    const int32_t b = std::clamp(std::max(get_caretPosition(), get_caretSelectPos()), 0, length);
    return get_text()->Substring(a, b - a);
}

// Removes the selected text and brings both ends to its lower index: caret 2 and other end 5
// remove 3 characters and leave both at 2. It sends no change event and does not refresh the
// label, so callers must do so.
void InputField::Delete()
{
    if (get_caretPosition() == get_caretSelectPos())
        return;
    const int32_t length = m_Text->Length();
    const int32_t caret = std::clamp(get_caretPosition(), 0, length);
    const int32_t select = std::clamp(get_caretSelectPos(), 0, length);
    const int32_t from = std::min(caret, select);
    m_Text = m_Text->Remove(from, std::max(caret, select) - from);
    if (caret < select)
        m_CaretSelectPosition = ClampPos(caret);
    else
        m_CaretPosition = ClampPos(select);
    m_CaretPosition = ClampPos(m_CaretPosition);
    m_CaretSelectPosition = ClampPos(m_CaretSelectPosition);
}

void InputField::Backspace()
{
    if (get_hasSelection()) {
        Delete();
    } else {
        const int32_t caret = std::clamp(get_caretPosition(), 0, m_Text->Length());
        // With nothing before the caret the text stays the same, so no change event is sent.
        if (caret <= 0)
            return;
        m_Text = m_Text->Remove(caret - 1, 1);
        m_CaretPosition = m_CaretSelectPosition = ClampPos(caret - 1);
    }
    SendOnValueChanged();
    UpdateLabel();
}

void InputField::ForwardSpace()
{
    if (get_hasSelection()) {
        Delete();
    } else {
        const int32_t caret = std::clamp(get_caretPosition(), 0, m_Text->Length());
        if (caret >= m_Text->Length())
            return;
        m_Text = m_Text->Remove(caret, 1);
        // The following characters move up to the caret, so its index stays the same, where
        // Backspace steps back by one.
        m_CaretPosition = m_CaretSelectPosition = ClampPos(caret);
    }
    SendOnValueChanged();
    UpdateLabel();
}

}  // namespace VexilEngine::UI
