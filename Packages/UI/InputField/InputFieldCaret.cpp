// The caret and the selection: moves by character, word, line and end, the lines of the generated text they step
// along, and the character a pointer presses or drags to.
#include "Packages/UI/InputField/InputField.h"
#include "Packages/UI/EventSystems/EventSystem.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/UIAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include <algorithm>

namespace VexilEngine::UI {

using EventSystems::EventSystem;
using EventSystems::IsLive;
using EventSystems::PointerEventData;

namespace {
// Nothing else splits words, not even a line break. In "ab\ncd ef" a word move right from 0 passes
// the break and stops at 6, after the space.
constexpr char16_t kFieldSeparators[] = {u' ', u'.', u','};

bool IsFieldSeparator(char16_t c)
{
    return std::find(std::begin(kFieldSeparators), std::end(kFieldSeparators), c) != std::end(kFieldSeparators);
}
}  // namespace

// The select position is the end that moves; the caret position stays behind as the anchor while shift is held,
// and follows it otherwise, so the two differ only while there is a selection.
void InputField::MoveLeft(bool shift, bool ctrl)
{
    // Without shift a selection only collapses, even with ctrl: left from the range 2 to 5 goes to
    // 2, and right goes to 5.
    if (get_hasSelection() && !shift) {
        const int32_t to = std::min(get_caretPosition(), get_caretSelectPos());
        set_caretPosition(to);
        set_caretSelectPos(to);
        return;
    }
    // At position 0 this gives -1, which the setters clamp back to 0.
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
    // At the end of the text this is one too far, and the setters clamp it in the same way.
    const int32_t target = ctrl ? FindtNextWordBegin() : get_caretSelectPos() + 1;
    if (!shift)
        set_caretPosition(target);
    set_caretSelectPos(target);
}

// Up and down collapse a selection to the end they face and still move a line on, where left and right only collapse
// it.
void InputField::MoveUp(bool shift, bool goToFirstChar)
{
    if (get_hasSelection() && !shift) {
        const int32_t to = std::min(get_caretPosition(), get_caretSelectPos());
        set_caretPosition(to);
        set_caretSelectPos(to);
    }
    // The select position is read again here, after any collapse, so the line move starts from the
    // collapsed end. A single line has nothing above it, so up goes to the start.
    const int32_t target = get_multiLine() ? LineUpCharacterPosition(get_caretSelectPos(), goToFirstChar) : 0;
    if (!shift)
        set_caretPosition(target);
    set_caretSelectPos(target);
}

void InputField::MoveDown(bool shift, bool goToLastChar)
{
    if (get_hasSelection() && !shift) {
        const int32_t to = std::max(get_caretPosition(), get_caretSelectPos());
        set_caretPosition(to);
        set_caretSelectPos(to);
    }
    // In a single line, down goes to the end of the text.
    const int32_t target =
        get_multiLine() ? LineDownCharacterPosition(get_caretSelectPos(), goToLastChar) : TextLength();
    if (!shift)
        set_caretPosition(target);
    set_caretSelectPos(target);
}

void InputField::MoveTextStart(bool shift)
{
    // With shift the caret position stays as the anchor: from 4 with no selection, this selects 0
    // to 4.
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

// Returns the position just after the next separator, or the text length if there is none. In "ab
// cd" from 0, the scan starts at 1, finds the space at 2 and returns 3.
int32_t InputField::FindtNextWordBegin()
{
    const int32_t length = TextLength();
    const int32_t from = get_caretSelectPos() + 1;
    if (from >= length)
        return length;
    Transil::String* t = get_text();
    for (int32_t i = std::max(from, 0); i < length; ++i)
        if (IsFieldSeparator(t->At(i)))
            return i + 1;
    return length;
}

// Starts two back to step over a separator right before the caret; otherwise a second move would
// not advance. In "ab cd", 5 goes to 3, and 3 goes to 0 because the scan starts at 1.
int32_t InputField::FindtPrevWordBegin()
{
    const int32_t from = get_caretSelectPos() - 2;
    if (from < 0)
        return 0;
    Transil::String* t = get_text();
    // The caret position can include the composition string and so lie past the text; the min
    // keeps the index inside it. For an empty text it gives -1 and the loop is skipped.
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

// Clamps the line to the list, so an out of range line gives the start of the first or last one.
int32_t InputField::GetLineStartPosition(TextGenerator* gen, int32_t line)
{
    Transil::List<UILineInfo>* lines = gen->get_lines();
    if (lines->Count() == 0)
        return 0;
    return lines->get_Item(std::clamp(line, 0, lines->Count() - 1)).startCharIdx;
}

// The end is exclusive: it is the start of the next line, so a line break belongs to the line it
// closes. The last line ends at the visible character count.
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
    // The horizontal place to keep: the scan below picks the first character of the line above
    // that starts at or right of it.
    const UICharInfo original = CharacterAt(gen, originalPos);
    const int32_t line = DetermineCharacterLine(originalPos, gen);
    if (line - 1 < 0)
        return goToFirstChar ? 0 : originalPos;
    Transil::List<UILineInfo>* lines = gen->get_lines();
    // The last position on the line above. In "ab\ncdef", up from 6 finds nothing far enough right
    // in "ab" and returns 2, just before the break.
    const int32_t end = lines->get_Item(line).startCharIdx - 1;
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
    // As in the move up, the x of the starting character decides where the caret lands. In
    // "abcd\nef" with 7 visible characters and even widths, down from 3 passes 5 and 6 and returns
    // 7.
    const UICharInfo original = CharacterAt(gen, originalPos);
    const int32_t line = DetermineCharacterLine(originalPos, gen);
    Transil::List<UILineInfo>* lines = gen->get_lines();
    if (line + 1 >= lines->Count())
        return goToLastChar ? TextLength() : originalPos;
    const int32_t end = GetLineEndPosition(gen, line + 1);
    for (int32_t i = lines->get_Item(line + 1).startCharIdx; i < end; ++i)
        if (CharacterAt(gen, i).cursorPos.x >= original.cursorPos.x)
            return i;
    return end;
}

// The shared gate of the press and drag handlers. The live check on the text component is what
// lets the code behind it use that pointer directly.
bool InputField::MayDrag(PointerEventData* eventData)
{
    return IsActive() && IsInteractable() && eventData->button == PointerEventData::InputButton::Left &&
           IsLive(m_TextComponent) && m_Keyboard == nullptr;
}

Vector2 InputField::ScreenToLocal(Vector2 screen)
{
    Canvas* canvas = m_TextComponent->get_canvas();
    if (!IsLive(canvas))
        return screen;
    Transform* t = m_TextComponent->get_transform();
    // On an overlay canvas screen coordinates serve as world coordinates, so no camera is needed.
    if (canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay) {
        const Vector3 local = t->InverseTransformPoint(Vector3{screen.x, screen.y, 0.0f});
        return Vector2{local.x, local.y};
    }
    Camera* camera = canvas->get_worldCamera();
    if (!IsLive(camera))
        return Vector2{0.0f, 0.0f};
    // With a camera the pointer is a ray. It is met with the plane through the text, whose normal
    // is the text's forward axis, so a tilted or distant text still maps correctly.
    Ray ray = camera->ScreenPointToRay(Vector3{screen.x, screen.y, 0.0f});
    Plane plane{};
    plane.Ctor(t->get_forward(), t->get_position());
    float distance = 0.0f;
    plane.Raycast(ray, distance);
    const Vector3 local = t->InverseTransformPoint(ray.GetPoint(distance));
    return Vector2{local.x, local.y};
}

int32_t InputField::GetUnclampedCharacterLineFromPosition(Vector2 pos, TextGenerator* generator)
{
    if (!get_multiLine())
        return 0;
    Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    float height = rect.get_yMax();
    if (pos.y > height)
        return -1;
    Transil::List<UILineInfo>* lines = generator->get_lines();
    // The generator measures in pixels and pos is in local units, so heights and widths are
    // divided by this before they are compared.
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    for (int32_t i = 0; i < lines->Count(); ++i) {
        const float lineHeight = float(lines->get_Item(i).height) / ppu;
        if (pos.y <= height && pos.y > height - lineHeight)
            return i;
        height -= lineHeight;
    }
    return lines->Count();
}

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
        // True when the point is nearer the left edge of the glyph than the right. For a glyph at
        // 10 with width 8, x 13 puts the caret before it, and x 15 moves on to the next one.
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
    // Read before the base call, so focus gained in there does not count as having been there
    // already.
    const bool hadFocus = m_AllowInput;
    Selectable::OnPointerDownImpl(eventData);
    // On the keyboard path OnSelect runs on every accepted press, even if the field was already
    // selected. The return skips placing the caret and using up the event.
    if (TouchKeyboardSupported()) {
        OnSelect(eventData);
        return;
    }
    // Only a press on a field already taking input places the caret. Writing both ends to the same
    // index also drops any selection.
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
    // Moves only the select end; the caret position stays where the press left it and anchors the
    // selection.
    set_caretSelectPos(GetCharacterIndexFromPosition(local) + m_DrawStart);
    MarkGeometryAsDirty();
    m_DragPositionOutOfBounds = !RectTransformUtility::RectangleContainsScreenPoint(
        m_TextComponent->get_rectTransform(), eventData->position, eventData->get_pressEventCamera());
    // Drag events keep arriving while the pointer is outside. The null check allows one coroutine
    // at a time, since a second would double the scrolling speed.
    if (m_DragPositionOutOfBounds && m_DragCoroutine == nullptr)
        m_DragCoroutine = StartCoroutine(MouseDragOutsideRect(eventData));
    eventData->Use();
}

Transil::Enumerator InputField::MouseDragOutsideRect(PointerEventData* eventData)
{
    // Both flags are tested again after each wait, so scrolling stops within one step of the
    // pointer coming back or the drag ending.
    while (m_UpdateDrag && m_DragPositionOutOfBounds) {
        Vector2 local{};
        RectTransformUtility::ScreenPointToLocalPointInRectangle(
            m_TextComponent->get_rectTransform(), eventData->position, eventData->get_pressEventCamera(), local);
        Rect rect = m_TextComponent->get_rectTransform()->get_rect();
        // A multi-line field scrolls only up and down, a single line only sideways. Shift is
        // passed as true so that each step extends the selection.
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
        // The four moves above do not call UpdateLabel themselves, so the display is refreshed
        // here after each step.
        UpdateLabel();
        auto* wait = Transil::New<WaitForSeconds>();
        wait->Ctor(get_multiLine() ? kVScrollSpeed : kHScrollSpeed);
        co_yield wait;
    }
    // Lets OnDrag start a new run when the pointer leaves the text again.
    m_DragCoroutine = nullptr;
}

}  // namespace VexilEngine::UI
