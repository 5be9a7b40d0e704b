/*
 * Edits one text through two indexes: pos and selectPos bound the selection in either order, and
 * equal values mean there is none. Paste cleans the copied text and goes through ReplaceSelection,
 * which deletes the selection, inserts at the cursor and scrolls the cursor into view. Edits build
 * a new string and store it back in content->m_Text.
 */
#include "Runtime/ScriptingAPI/TextEditorClass.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"

#include <algorithm>

namespace VexilEngine {

using Transil::String;

Transil::Dictionary<Event*, TextEditor::TextEditOp>* TextEditor::s_Keyactions;

TRANSIL_DEFINE_CLASS(TextEditor, "VexilEngine", "TextEditor", "VexilEngine", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(ClearCursorPos);
    TRANSIL_METHOD(OnFocus);
    TRANSIL_METHOD(SelectAll);
    TRANSIL_METHOD(DeleteSelection);
    TRANSIL_METHOD(ReplaceSelection);
    TRANSIL_METHOD(Copy);
    TRANSIL_METHOD(Paste);
    TRANSIL_METHOD(ReplaceNewlinesWithSpaces);
    TRANSIL_METHOD(UpdateScrollOffset);
}

void TextEditor::Ctor()
{
    content = Transil::New<GUIContent>();
    // UpdateScrollOffset raises a null reference without a style, so one is set from the start.
    style = GUIStyle::get_none();
    m_DblClickSnap = uint8_t(DblClickSnapping::WORDS);
    m_iAltCursorPos = -1;
}

String* TextEditor::Text()
{
    if (content == nullptr)
        Transil::ThrowNullReference();
    // The empty string is stored, not just returned, so later code that hands content itself to
    // the style finds a text there.
    if (content->m_Text == nullptr)
        content->m_Text = String::New("");
    return content->m_Text;
}

void TextEditor::ClearCursorPos()
{
    hasHorizontalCursorPos = false;
    m_iAltCursorPos = -1;
}

void TextEditor::OnFocus()
{
    if (multiline)
        pos = selectPos = 0;
    else
        SelectAll();
    m_HasFocus = true;
}

void TextEditor::SelectAll()
{
    pos = 0;
    // The cursor stays at the start and selectPos goes to the end, so the next ReplaceSelection
    // replaces the whole text.
    selectPos = Text()->Length();
    ClearCursorPos();
}

bool TextEditor::DeleteSelection()
{
    String* text = Text();
    const int32_t length = text->Length();
    // Clamping comes before the early return because ReplaceSelection ignores the result and
    // relies on pos not lying beyond the text when it inserts.
    pos = std::min(pos, length);
    selectPos = std::min(selectPos, length);
    if (pos == selectPos)
        return false;
    if (pos < selectPos) {
        content->m_Text = String::Concat(text->Substring(0, pos), text->SubstringFrom(selectPos));
        selectPos = pos;
    } else {
        // With "abcdef", pos 5 and selectPos 2, this joins "ab" and "f", and both indexes end at
        // 2.
        content->m_Text = String::Concat(text->Substring(0, selectPos), text->SubstringFrom(pos));
        pos = selectPos;
    }
    ClearCursorPos();
    return true;
}

void TextEditor::ReplaceSelection(String* replace)
{
    if (replace == nullptr)
        Transil::ThrowArgumentNull("value");
    // With no selection this only clamps the indexes, and the replacement becomes a plain
    // insertion.
    DeleteSelection();
    content->m_Text = Text()->Insert(pos, replace);
    pos = selectPos = pos + replace->Length();
    ClearCursorPos();
    UpdateScrollOffset();
    m_TextHeightPotentiallyChanged = true;
}

void TextEditor::Copy()
{
    if (selectPos == pos || isPasswordField)
        return;
    const int32_t from = std::min(pos, selectPos);
    const int32_t to = std::max(pos, selectPos);
    String* text = Text();
    // Only the local end is clamped; the indexes stay as they are. With pos 9, selectPos 2 and
    // five characters, three are copied from index 2.
    const int32_t end = std::min(to, text->Length());
    if (from >= end)
        return;
    GUIUtility::set_systemCopyBuffer(text->Substring(from, end - from));
}

bool TextEditor::Paste()
{
    String* text = GUIUtility::get_systemCopyBuffer();
    if (String::IsNullOrEmpty(text))
        return false;
    if (!multiline)
        text = ReplaceNewlinesWithSpaces(text);
    ReplaceSelection(text);
    return true;
}

String* TextEditor::ReplaceNewlinesWithSpaces(String* value)
{
    if (value == nullptr)
        Transil::ThrowNullReference();
    String* blank = String::New(" ");
    // The pair must go first, or each CR LF would turn into two blanks.
    return value->Replace(String::New("\r\n"), blank)->ReplaceChar(u'\n', u' ')->ReplaceChar(u'\r', u' ');
}

void TextEditor::UpdateScrollOffset()
{
    if (style == nullptr)
        Transil::ThrowNullReference();
    Rect field;
    field.m_XMin = 0;
    field.m_YMin = 0;
    field.m_Width = position.m_Width;
    field.m_Height = position.m_Height;
    graphicalCursorPos = style->GetCursorPixelPosition(field, content, pos);
    RectOffset* padding = style->get_padding();
    const Rect inner = padding->Remove(position);
    const float contentWidth = style->CalcSize(content).x;
    const float contentHeight = style->CalcHeight(content, position.m_Width);

    if (contentWidth < position.m_Width) {
        scrollOffset.x = 0.0f;
    } else {
        // The 1 leaves room for the cursor's own width. With an inner width of 100, no scroll and
        // the cursor at 130, the offset becomes 30.
        if (graphicalCursorPos.x + 1.0f > scrollOffset.x + inner.m_Width)
            scrollOffset.x = graphicalCursorPos.x - inner.m_Width;
        if (graphicalCursorPos.x < scrollOffset.x + float(padding->get_left()))
            scrollOffset.x = graphicalCursorPos.x - float(padding->get_left());
    }

    if (contentHeight < inner.m_Height) {
        scrollOffset.y = 0.0f;
        return;
    }
    const float lineHeight = style->get_lineHeight();
    const float top = float(padding->get_top());
    // Scrolls just far enough to show the whole cursor line: cursor y 60, line height 10, inner
    // height 40 and top 2 give 28.
    if (graphicalCursorPos.y + lineHeight > scrollOffset.y + inner.m_Height + top)
        scrollOffset.y = graphicalCursorPos.y - inner.m_Height - top + lineHeight;
    if (graphicalCursorPos.y < scrollOffset.y + top)
        scrollOffset.y = graphicalCursorPos.y - top;
    // After text was removed the old offset can reach past the end, so it is pulled back.
    if (scrollOffset.y > 0.0f && contentHeight - scrollOffset.y < inner.m_Height)
        scrollOffset.y = contentHeight - inner.m_Height - top - float(padding->get_bottom());
    // The subtractions above can go below zero when the content is barely taller than the field.
    scrollOffset.y = std::max(scrollOffset.y, 0.0f);
}

}  // namespace VexilEngine
