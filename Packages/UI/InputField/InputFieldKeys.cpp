// The field's keys: the GUI key events of a frame turned into edits, caret moves and the end of editing.
#include "Packages/UI/InputField/InputField.h"
#include "Packages/UI/InputField/Internal/InputFieldComposition.h"
#include "Packages/UI/EventSystems/EventSystem.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

namespace VexilEngine::UI {

using EventSystems::EventSystem;
using EventSystems::IsLive;
using EventSystems::PointerEventData;

namespace {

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
}  // namespace

// Drains the GUI event queue into one reused Event until it is empty or a key finishes the edit. A
// finishing key breaks the loop, so the events behind it stay queued. Without focus it returns
// before touching the queue.
void InputField::OnUpdateSelected(EventSystems::BaseEventData* eventData)
{
    if (!get_isFocused())
        return;
    bool consumed = false;
    while (Event::PopEvent(m_ProcessingEvent)) {
        // Other event types are popped and dropped, so they neither edit nor cause the redraw
        // below.
        if (m_ProcessingEvent->get_rawType() != EventType::KeyDown)
            continue;
        consumed = true;
        if (KeyPressed(m_ProcessingEvent) == EditState::Finish) {
            DeactivateInputField();
            break;
        }
    }
    // One redraw serves the whole batch of keys, also after the edit has just ended.
    if (consumed)
        UpdateLabel();
    // Marked used even when no key was waiting, as long as the field has focus.
    if (eventData != nullptr)
        eventData->Use();
}

// Turns one key into an edit or a caret move. A case that returns never reaches the character code
// below the switch; a case that breaks lets the event's character be typed.
InputField::EditState InputField::KeyPressed(Event* e)
{
    const int32_t modifiers = int32_t(e->get_modifiers());
    const int32_t platform = int32_t(Application::get_platform());
    // On these three platforms the Command key plays the part that Control plays elsewhere.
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
    // The letter cases act only with ctrl. A plain "a" breaks out and is inserted as text like
    // other letters.
    case kFieldKeyA:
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
            Append(get_clipboard());
            return EditState::Continue;
        }
        break;
    case kFieldKeyX:
        if (ctrl) {
            // The copy must come first, since Delete removes the selection it reads.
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
    // Only a MultiLineNewline field goes on to the character code, where 13 becomes a newline. The
    // other line types end the edit here.
    case kFieldKeyReturn:
    case kFieldKeyKeypadEnter:
        if (m_LineType != LineType::MultiLineNewline)
            return EditState::Finish;
        break;
    case kFieldKeyEscape:
        // Set before returning, because the caller deactivates the field as soon as it sees
        // Finish.
        m_WasCanceled = true;
        return EditState::Finish;
    default:
        break;
    }
    char16_t c = e->get_character();
    if (!get_multiLine() && c == u'\t')
        return EditState::Continue;
    if (c == 3 || c == 13)
        c = u'\n';
    if (IsValidChar(c))
        Append(c);
    // An event without a character can still belong to an open composition, whose text the label
    // has to show.
    if (c == 0 && InputFieldCompositionLength() > 0)
        UpdateLabel();
    return EditState::Continue;
}

}  // namespace VexilEngine::UI
