#pragma once
// The text editor: the editing model behind a text field. A content text with a cursor index and a selection
// index; selection, deletion, replacement, copying to and pasting from the engine's copy buffer (never the
// system pasteboard), and the scroll offset that keeps the cursor inside the field.
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"
#include "Runtime/ScriptingAPI/ImmediateGUIClasses.h"
#include "Runtime/ScriptingAPI/TouchScreenKeyboard.h"

#include "Platform/Transil/HashCollections.h"

namespace VexilEngine {

struct TextEditor : Transil::Object {
    TRANSIL_CLASS(TextEditor);
    enum class DblClickSnapping : uint8_t { WORDS, PARAGRAPHS };
    // The editing operations a text field's key handling maps key events to (s_Keyactions); nothing here fills
    // or reads that map.
    enum class TextEditOp : int32_t {
        MoveLeft,
        MoveRight,
        MoveUp,
        MoveDown,
        MoveLineStart,
        MoveLineEnd,
        MoveTextStart,
        MoveTextEnd,
        MovePageUp,
        MovePageDown,
        MoveGraphicalLineStart,
        MoveGraphicalLineEnd,
        MoveWordLeft,
        MoveWordRight,
        MoveParagraphForward,
        MoveParagraphBackward,
        MoveToStartOfNextWord,
        MoveToEndOfPreviousWord,
        SelectLeft,
        SelectRight,
        SelectUp,
        SelectDown,
        SelectTextStart,
        SelectTextEnd,
        SelectPageUp,
        SelectPageDown,
        ExpandSelectGraphicalLineStart,
        ExpandSelectGraphicalLineEnd,
        SelectGraphicalLineStart,
        SelectGraphicalLineEnd,
        SelectWordLeft,
        SelectWordRight,
        SelectToEndOfPreviousWord,
        SelectToStartOfNextWord,
        SelectParagraphBackward,
        SelectParagraphForward,
        Delete,
        Backspace,
        DeleteWordBack,
        DeleteWordForward,
        DeleteLineBack,
        Cut,
        Copy,
        Paste,
        SelectAll,
        SelectNone,
        ScrollStart,
        ScrollEnd,
        ScrollPageUp,
        ScrollPageDown,
    };
    // Always null here: no key handling fills it.
    static Transil::Dictionary<Event*, TextEditOp>* s_Keyactions;

    TRANSIL_DECLARE_FIELD(TouchScreenKeyboard*, keyboardOnScreen);
    TRANSIL_DECLARE_FIELD(int32_t, pos);
    TRANSIL_DECLARE_FIELD(int32_t, selectPos);
    TRANSIL_DECLARE_FIELD(int32_t, controlID);
    TRANSIL_DECLARE_FIELD(GUIContent*, content);
    TRANSIL_DECLARE_FIELD(GUIStyle*, style);
    TRANSIL_DECLARE_FIELD(Rect, position);
    TRANSIL_DECLARE_FIELD(bool, multiline);
    TRANSIL_DECLARE_FIELD(bool, hasHorizontalCursorPos);
    TRANSIL_DECLARE_FIELD(bool, isPasswordField);
    TRANSIL_DECLARE_FIELD(bool, m_HasFocus, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, scrollOffset);
    TRANSIL_DECLARE_FIELD(bool, m_TextHeightPotentiallyChanged, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, graphicalCursorPos);
    TRANSIL_DECLARE_FIELD(Vector2, graphicalSelectCursorPos);
    TRANSIL_DECLARE_FIELD(bool, m_MouseDragSelectsWholeWords, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_DblClickInitPos, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(uint8_t, m_DblClickSnap, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_bJustSelected, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_iAltCursorPos, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, oldText);
    TRANSIL_DECLARE_FIELD(int32_t, oldPos);
    TRANSIL_DECLARE_FIELD(int32_t, oldSelectPos);

    void Ctor();
    void ClearCursorPos();
    // Multi-line: the cursor to the start; single-line: everything selected.
    void OnFocus();
    void SelectAll();
    // Indexes beyond the text are pulled back first; false when nothing was selected.
    bool DeleteSelection();
    // A null replacement raises ArgumentNullException.
    void ReplaceSelection(Transil::String* replace);
    // Nothing selected or a password field: the copy buffer keeps what it had.
    void Copy();
    // False for an empty copy buffer; a single-line editor gets its line breaks as blanks.
    bool Paste();
    // Each CR LF pair becomes one blank, then every remaining CR and LF one blank each.
    static Transil::String* ReplaceNewlinesWithSpaces(Transil::String* value);
    void UpdateScrollOffset();

private:
    Transil::String* Text();
};

}  // namespace VexilEngine
