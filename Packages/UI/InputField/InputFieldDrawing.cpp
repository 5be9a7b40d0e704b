// The field's display: the label's text and the window of it that holds the caret, the caret and the selection
// highlight on the field's own renderer, and the caret's blink.
#include "Packages/UI/InputField/InputField.h"
#include "Packages/UI/EventSystems/EventSystem.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

#include <algorithm>
#include <cmath>

namespace VexilEngine::UI {

using EventSystems::EventSystem;
using EventSystems::IsLive;
using EventSystems::PointerEventData;

namespace {
// Exact component equality, so q and -q count as different although they give the same rotation;
// here that costs only one redundant copy.
bool SameQuaternion(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool SameVector3(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameVector2(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

Color32 ToColor32(Color c)
{
    // Clamping first keeps the product inside the byte range, and adding 0.5 rounds to nearest:
    // 0.5 gives 128, 1.0 gives 255.
    auto channel = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return Color32{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}
}  // namespace

// Reads a layout record without going outside the list. An empty list gives a default record and a
// negative index the first one.
UICharInfo InputField::CharacterAt(TextGenerator* generator, int32_t index)
{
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
    // The caret can stand after the last character, which has no record. One is made from the
    // right edge of the last: x 40 with width 8 becomes x 48 with width 0.
    last.cursorPos.x += last.charWidth;
    last.charWidth = 0.0f;
    return last;
}

// Builds the string to show in steps: the text, the IME composition inserted at the caret, the
// password mask, then the part inside the draw window. The composition goes only into the local
// string; m_Text is left as it is.
void InputField::UpdateLabel()
{
    if (!IsLive(m_TextComponent) || !IsLive(m_TextComponent->get_font()))
        return;
    Transil::String* fullText = get_text();
    if (fullText == nullptr)
        fullText = Transil::String::Empty();
    Transil::String* composition = Input::get_compositionString();
    if (!Transil::String::IsNullOrEmpty(composition))
        fullText = fullText->Insert(std::clamp(m_CaretPosition, 0, fullText->Length()), composition);
    Transil::String* processed = fullText;
    if (m_InputType == InputType::Password) {
        // One mask character per UTF-16 unit keeps the length equal, so caret and window indices
        // mean the same in the masked string.
        std::u16string stars(size_t(fullText->Length()), m_AsteriskChar);
        processed = Transil::String::NewUtf16(stars.data(), int32_t(stars.size()));
    }
    // Measured after the composition is inserted, so the placeholder goes away as soon as
    // composing starts.
    const bool empty = fullText->Length() == 0;
    if (IsLive(m_Placeholder))
        m_Placeholder->set_enabled(empty);
    if (!m_AllowInput) {
        m_DrawStart = 0;
        m_DrawEnd = m_Text->Length();
    }
    if (!empty) {
        const Vector2 extents = m_TextComponent->get_rectTransform()->get_rect().get_size();
        TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(extents);
        // Layout has to continue past the rectangle, because the window is chosen from the
        // measured characters of the whole text, not just those that fit.
        settings.generateOutOfBounds = true;
        // This generator measures the whole text, while the label later receives only the window.
        // Indices into the label's own generator are therefore relative to m_DrawStart.
        TextGenerator* gen = get_cachedInputTextGenerator();
        gen->Populate(processed, settings);
        SetDrawRangeToContainCaretPosition(gen, get_caretSelectPos());
        const int32_t start = std::clamp(m_DrawStart, 0, processed->Length());
        // The lower bound is start, so the length passed to Substring cannot be negative even if
        // the stored window is stale after a deletion.
        const int32_t end = std::clamp(std::min(m_DrawEnd, processed->Length()), start, processed->Length());
        if (start != 0 || end != processed->Length())
            processed = processed->Substring(start, end - start);
        SetCaretVisible();
    }
    m_TextComponent->set_text(processed);
    MarkGeometryAsDirty();
}

// Both ends of the selection must lie in the window, borders included: with a window of 5 to 12, a
// caret at 12 still counts as visible.
bool InputField::IsSelectionVisible()
{
    const int32_t a = get_caretPosition(), b = get_caretSelectPos();
    return a >= m_DrawStart && a <= m_DrawEnd && b >= m_DrawStart && b <= m_DrawEnd;
}

// Moves the window m_DrawStart to m_DrawEnd so that it holds caretPos. It starts from the previous
// window, so the text scrolls only as far as the caret forces it. A single line is fitted by
// character widths, several lines by whole line heights.
void InputField::SetDrawRangeToContainCaretPosition(TextGenerator* gen, int32_t caretPos)
{
    const Vector2 extents = gen->get_rectExtents().get_size();
    const int32_t visible = gen->get_characterCountVisible();
    if (!get_multiLine()) {
        Transil::List<UICharInfo>* characters = gen->get_characters();
        auto widthOf = [&](int32_t i) {
            return i >= 0 && i < characters->Count() ? characters->get_Item(i).charWidth : 0.0f;
        };
        // The caret has reached the right end, so the end is pinned to it and the start is found
        // by walking left. With 50 of width, characters of 20 and the caret at 6, characters 5 and
        // 4 fit and 3 does not, so the start is 4.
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
            // The start moves only when the caret is left of it; otherwise it stays and just the
            // end is measured again. From start 3, with 50 of width and characters of 20, the end
            // becomes 5.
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
    if (caretPos < m_DrawStart)
        m_DrawStart = GetLineStartPosition(gen, DetermineCharacterLine(caretPos, gen));
    // The window is grown again from its first line, since the text or the rectangle may have
    // changed since the last call.
    int32_t startLine = DetermineCharacterLine(m_DrawStart, gen);
    int32_t endLine = startLine;
    m_DrawEnd = GetLineEndPosition(gen, endLine);
    // Height left after the first line. If that line alone is too tall this goes negative, the
    // loop stops at once and the line is still shown.
    int32_t height = maxHeight - lines->get_Item(std::clamp(startLine, 0, lineCount - 1)).height;
    for (;;) {
        // Lines below are taken first. Lines above are tried only once the last line of the text
        // is in the window, which fills the space left when the text gets shorter.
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

// Only queues the field, so several changes before the rebuild cost one pass; the vertices are
// made when Rebuild receives LatePreRender.
void InputField::MarkGeometryAsDirty()
{
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(reinterpret_cast<ICanvasElement*>(this));
}

void InputField::Rebuild(CanvasUpdate update)
{
    if (update == CanvasUpdate::LatePreRender)
        UpdateGeometry();
}

// Fills the caret renderer with the current caret or highlight, creating its object on the first
// call that finds a live label. It runs from Rebuild and directly from CaretBlink.
void InputField::UpdateGeometry()
{
    if (!get_shouldHideMobileInput())
        return;
    if (!IsLive(m_CachedInputRenderer) && IsLive(m_TextComponent)) {
        auto* go = Transil::New<GameObject>(
            Transil::String::Concat(get_gameObject()->get_name(), Transil::String::New(" Input Caret")));
        go->set_hideFlags(52);
        go->get_transform()->SetParent(m_TextComponent->get_transform()->get_parent());
        // Canvas siblings draw in order, so being first puts the highlight behind the label's
        // glyphs instead of over them.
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
    // An empty list is sent on as no vertices, which erases the previous caret when it blinks off
    // or focus is lost.
    if (m_Vbo->Count() == 0)
        m_CachedInputRenderer->SetVertices(static_cast<Transil::Array<UIVertex>*>(nullptr), 0);
    else
        m_CachedInputRenderer->SetVertices(m_Vbo->m_Items, m_Vbo->Count());
    // OnFillVBO only appends to this shared list, so it must be emptied here or the next pass
    // would draw the old quads again.
    m_Vbo->Clear();
}

// Gives the caret object the label's placement, so positions computed in the label's local space
// can be used unchanged. Nothing is written when all eight values already match.
void InputField::AssignPositioningIfNeeded()
{
    if (!IsLive(m_TextComponent) || !IsLive(caretRectTrans))
        return;
    RectTransform* from = m_TextComponent->get_rectTransform();
    RectTransform* to = caretRectTrans;
    if (SameVector3(to->get_localPosition(), from->get_localPosition()) &&
        SameQuaternion(to->get_localRotation(), from->get_localRotation()) &&
        SameVector3(to->get_localScale(), from->get_localScale()) &&
        SameVector2(to->get_anchorMin(), from->get_anchorMin()) &&
        SameVector2(to->get_anchorMax(), from->get_anchorMax()) &&
        SameVector2(to->get_anchoredPosition(), from->get_anchoredPosition()) &&
        SameVector2(to->get_sizeDelta(), from->get_sizeDelta()) && SameVector2(to->get_pivot(), from->get_pivot()))
        return;
    to->set_localPosition(from->get_localPosition());
    to->set_localRotation(from->get_localRotation());
    to->set_localScale(from->get_localScale());
    to->set_anchorMin(from->get_anchorMin());
    to->set_anchorMax(from->get_anchorMax());
    to->set_anchoredPosition(from->get_anchoredPosition());
    to->set_sizeDelta(from->get_sizeDelta());
    to->set_pivot(from->get_pivot());
}

// Adds either the caret or the highlight, never both, and nothing without focus.
void InputField::OnFillVBO(VertexList* vbo)
{
    if (!get_isFocused())
        return;
    Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    const Vector2 size = rect.get_size();
    const Vector2 pivot = Text::GetTextAnchorPivot(m_TextComponent->get_alignment());
    Rect r = rect;
    // The point of the rectangle that the text is aligned to; its pixel adjustment is applied to
    // the quads too, so they line up with the glyphs.
    const Vector2 reference{r.get_xMin() + (r.get_xMax() - r.get_xMin()) * pivot.x,
                            r.get_yMin() + (r.get_yMax() - r.get_yMin()) * pivot.y};
    const Vector2 adjusted = m_TextComponent->PixelAdjustPoint(reference);
    Vector2 offset{adjusted.x - reference.x + size.x * pivot.x, adjusted.y - reference.y + size.y * pivot.y};
    // Keeps just the distance to the nearest whole number, from -0.5 up to but not including 0.5:
    // 10.3 leaves 0.3 and 10.7 leaves -0.3.
    offset.x = offset.x - std::floor(offset.x + 0.5f);
    offset.y = offset.y - std::floor(offset.y + 0.5f);
    if (!get_hasSelection())
        GenerateCursor(vbo, offset);
    else
        GenerateHightlight(vbo, offset);
}

// Makes the four vertices that GenerateCursor keeps reusing. It rewrites their positions alone, so
// the colour and uv set here carry over.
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

// Adds the heights of the lines before endLine, which is the distance from the top of the text to
// the top of that line. Heights of 20, 20 and 22 with endLine 2 give 40. The result is in
// generator pixels, so callers divide by pixels per unit.
float InputField::SumLineHeights(int32_t endLine, TextGenerator* generator)
{
    Transil::List<UILineInfo>* lines = generator->get_lines();
    float height = 0.0f;
    for (int32_t i = 0; i < endLine && i < lines->Count(); ++i)
        height += float(lines->get_Item(i).height);
    return height;
}

// The best-fit size is in generator pixels and has to be divided, so 28 at 2 pixels per unit gives
// 14; the plain font size is used as it is.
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
    // The label holds only the window, so the caret index is made relative to it: caret 9 with
    // m_DrawStart 4 is index 5.
    const int32_t index = std::max(0, get_caretPosition() - m_DrawStart);
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    if (gen == nullptr)
        return;
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    float x = index <= gen->get_characterCountVisible() ? CharacterAt(gen, index).cursorPos.x : 0.0f;
    x /= ppu;
    Rect r = rect;
    if (x > r.get_xMax())
        x = r.get_xMax();
    // Local y grows upwards, so lines above the caret are subtracted from the top edge: a top of
    // 30, 40 pixels of lines and 2 pixels per unit give 10.
    const float y = r.get_yMax() - SumLineHeights(DetermineCharacterLine(index, gen), gen) / ppu;
    UIVertex* verts = m_CursorVerts->Data();
    verts[0].position = Vector3{x, y - height, 0.0f};
    verts[1].position = Vector3{x + 1.0f, y - height, 0.0f};
    verts[2].position = Vector3{x + 1.0f, y, 0.0f};
    verts[3].position = Vector3{x, y, 0.0f};
    EnsureVertexCapacity(vbo, vbo->Count() + 4);
    const bool shift = roundingOffset.x != 0.0f || roundingOffset.y != 0.0f;
    for (int32_t i = 0; i < 4; ++i) {
        // The offset is added to a copy, leaving the stored vertices without it.
        UIVertex v = verts[i];
        if (shift) {
            v.position.x += roundingOffset.x;
            v.position.y += roundingOffset.y;
        }
        vbo->Add(v);
    }
    Input::set_compositionCursorPos(Vector2{x, float(Screen::get_height()) - y});
}

// Draws one quad for each stretch of selected text on a line. The caret may be on either side of
// the selection's other end, so the two are put in order first.
void InputField::GenerateHightlight(VertexList* vbo, Vector2 roundingOffset)
{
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
    for (int32_t c = start; c <= end - 1 && c < visible; ++c) {
        // A stretch closes at the line's end or the selection's end. For a selection from 3 to 10
        // and a line end of 6, the quads cover 3 to 5 and 6 to 9.
        if (c + 1 != nextLineStart && c + 1 != end)
            continue;
        const UICharInfo startChar = CharacterAt(gen, runStart);
        const UICharInfo endChar = CharacterAt(gen, c);
        const Vector2 startPos{startChar.cursorPos.x / ppu, r.get_yMax() - SumLineHeights(currentLine, gen) / ppu};
        Vector2 endPos{(endChar.cursorPos.x + endChar.charWidth) / ppu, startPos.y - height / ppu};
        // An end outside the rectangle on either side is moved to the right edge, so the quad runs
        // to the end of the line.
        if (endPos.x > r.get_xMax() || endPos.x < r.get_xMin())
            endPos.x = r.get_xMax();
        EnsureVertexCapacity(vbo, vbo->Count() + 4);
        const Vector2 corners[4] = {
            {startPos.x, endPos.y}, {endPos.x, endPos.y}, {endPos.x, startPos.y}, {startPos.x, startPos.y}};
        for (const Vector2& corner : corners) {
            vert.position = Vector3{corner.x + roundingOffset.x, corner.y + roundingOffset.y, 0.0f};
            vbo->Add(vert);
        }
        runStart = c + 1;
        ++currentLine;
        nextLineStart = GetLineEndPosition(gen, currentLine);
    }
}

void InputField::SetCaretVisible()
{
    if (!m_AllowInput)
        return;
    m_CaretVisible = true;
    // Restarting the period keeps the caret solid for a full interval after each label update.
    m_BlinkStartTime = Time::get_unscaledTime();
    SetCaretActive();
}

void InputField::SetCaretActive()
{
    if (!m_AllowInput)
        return;
    if (m_CaretBlinkRate > 0.0f) {
        // The stored handle keeps a second blink from starting while one runs; two would toggle
        // the same flag against each other.
        if (m_BlickCoroutine == nullptr)
            m_BlickCoroutine = StartCoroutine(CaretBlink());
    } else {
        m_CaretVisible = true;
    }
}

// Toggles the caret until focus is lost or the rate drops to zero, checked once per frame.
// Clearing the handle at the end lets SetCaretActive start it again.
Transil::Enumerator InputField::CaretBlink()
{
    m_CaretVisible = true;
    co_yield nullptr;
    while (get_isFocused() && m_CaretBlinkRate > 0.0f) {
        // The period is the time between toggles, so a rate of 2 switches every 0.5 seconds and a
        // full on and off cycle takes 1 second.
        const float blinkPeriod = 1.0f / m_CaretBlinkRate;
        const float now = Time::get_unscaledTime();
        if (now > m_BlinkStartTime + blinkPeriod) {
            m_CaretVisible = !m_CaretVisible;
            m_BlinkStartTime = now;
            // The text has not changed, so only the caret's vertices are rebuilt and the label is
            // left alone.
            UpdateGeometry();
        }
        co_yield nullptr;
    }
    m_BlickCoroutine = nullptr;
}

}  // namespace VexilEngine::UI
