/*
 * Turns UTF-16 text into one quad per character, index lists per material, cursor positions and
 * line records. Setup has to run first: it resolves sizes, parses markup, requests the glyphs and
 * sizes the arrays. Generate then walks the text and passes each character to a glyph, space, tab
 * or line-end step; these share the pen, the running line's width and height and the last place a
 * line may break. Characters are placed at the pen first and moved when their line closes, because
 * only then are its width and height known. PopulateTextGenerator repeats this to find a fitting
 * size, then applies anchor and pivot and turns y upward.
 */
#include "Runtime/Text/TextMeshGenerator.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Text/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TextRenderingPrivate {

namespace {

constexpr float kUnlimited = 3.4028235e38f;

// Halves go up for negative values as well: 2.5 gives 3 and -2.5 gives -2.
float LayoutRound(float v) { return std::floor(v + 0.5f); }

}  // namespace

// The results land in the caller's vertex vector, which Setup resizes; it has to outlive the
// generator's work.
TextMeshGenerator::TextMeshGenerator(std::u16string_view text, const TextLayoutSettings& settings,
                                     std::vector<UIVertex>& vertices)
    : m_Text(text), m_Settings(settings), m_Vertices(vertices)
{
}

float TextMeshGenerator::Round(float v) const { return m_Settings.pixelCorrect ? LayoutRound(v) : v; }

// Line height at the current format size, so m_Stack must already hold Setup's seed. A font of
// size 16 with line spacing 18, used at size 32 with a spacing factor of 1, gives 18 * 2 = 36.
float TextMeshGenerator::CharacterLineHeight() const
{
    const Font& font = *m_Settings.font;
    const int32_t top = m_Stack.back().size != 0 ? m_Stack.back().size : m_ResolvedSize;
    const float ratio = top != 0 && font.m_FontSize != 0 ? float(top) / float(font.m_FontSize) : 1.0f;
    return Round(font.m_LineSpacing * ratio * m_Settings.lineSpacing);
}

bool TextMeshGenerator::Setup()
{
    Font* font = m_Settings.font;
    if (font == nullptr)
        return false;
    const int32_t base = m_Settings.fontSize != 0 ? m_Settings.fontSize : font->m_FontSize;
    m_ResolvedSize = SaturatingRound(double(base) * double(m_Settings.scale));
    // When the markup does not parse, all changes are dropped and the tags are laid out as
    // ordinary characters.
    if (m_Settings.richText && !ParseFormatChanges(m_Text, m_Settings.scale, m_Changes))
        m_Changes.clear();
    int32_t smallest = m_ResolvedSize;
    int32_t largestMaterial = 0;
    for (TextFormatChange& change : m_Changes) {
        if (change.flags & kFormatSize) {
            const double scaled = double(change.size) * double(m_Settings.scale);
            // The clamp comes before the cast because converting an out-of-range double to int is
            // undefined. A size of 0 stands for the resolved base size.
            const int32_t size = change.size == 0
                                     ? m_ResolvedSize
                                     : int32_t(std::clamp(scaled, double(std::numeric_limits<int32_t>::min()),
                                                          double(std::numeric_limits<int32_t>::max())));
            smallest = std::min(smallest, size);
        }
        if ((change.flags & (kFormatMaterial | kFormatImage)) && (change.flags & kFormatClosing) == 0) {
            // A negative index is as far out of range as one of 8 or more.
            if (change.material >= kMaxMaterials || change.material < 0) {
                VEXIL_WARNING(FormatString("Only %d materials are allowed per TextMesh.", kMaxMaterials).c_str());
                // The index is replaced in the stored change itself, so ApplyChanges later works
                // with the corrected value.
                change.material = 0;
            }
            largestMaterial = std::max(largestMaterial, change.material);
        }
    }
    m_MaterialCount = std::max(1, largestMaterial + 1);

    // The previous flag is saved and put back after the font requests, so a caller that had
    // already set it finds it unchanged.
    const bool forbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    const char16_t space = u' ';
    // The space is requested by itself because the tab width is measured from it, even when the
    // text contains none.
    font->RequestCharactersInTexture(&space, 1, m_ResolvedSize, m_Settings.style);
    font->RequestCharactersInTexture(m_Text.data(), int32_t(std::min<size_t>(m_Text.size(), kMaxCharacters + 1)),
                                     m_ResolvedSize, m_Settings.style, &m_Changes);
    SetImmediateDestroyForbidden(forbidden);

    const float spaceAdvance = font->GetCharacterAdvance(u' ', m_ResolvedSize, m_Settings.style);
    // The width is cut to whole units: a space advance of 4.5 and a tab size of 4 give 18. TabStep
    // divides by the result, hence the minimum of 1 below.
    m_TabWidth = int32_t((spaceAdvance != 0.0f ? spaceAdvance : 4.0f) * float(m_Settings.tabSize));
    if (m_TabWidth <= 0)
        m_TabWidth = 1;

    // The smallest size in the text sets the base line height; larger characters raise their own
    // lines during the walk. Starting from the largest would leave small lines too tall.
    const float ratio = smallest != 0 && font->m_FontSize != 0 ? float(smallest) / float(font->m_FontSize) : 1.0f;
    m_BaseLineHeight = Round(font->m_LineSpacing * ratio * m_Settings.lineSpacing);
    m_LineHeight = m_BaseLineHeight;

    m_Count = int32_t(m_Text.size());
    if (m_Count > kMaxCharacters) {
        VEXIL_ERROR("String too long for TextMeshGenerator. Cutting off characters.");
        m_Count = kMaxCharacters;
    }
    // One slot more than there are characters: Generate treats index m_Count as a closing line
    // end. A text of 3 characters therefore has 4 positions and 16 vertices.
    m_Positions.assign(size_t(m_Count) + 1, Vector2f(0.0f, 0.0f));
    m_Advances.assign(size_t(m_Count) + 1, 0.0f);
    m_LineHeights.assign(size_t(m_Count) + 1, m_BaseLineHeight);
    m_Vertices.resize(size_t(m_Count) * 4 + 4, DefaultUIVertex());

    // The settings form the bottom of the format stack, so m_Stack.back() is valid from the first
    // character on.
    TextFormatState seed;
    seed.style = m_Settings.style;
    seed.color = m_Settings.color;
    seed.size = m_ResolvedSize;
    m_Stack.assign(1, seed);
    // False with a font present only means that the first line is too tall for the extents; the
    // arrays are ready and Generate can still run.
    m_Fits = m_BaseLineHeight <= m_Settings.extents.y;
    return m_Fits;
}

// Collapses the quad to a point at the pen and adds no indices. Characters that draw nothing still
// take their four vertices, which keeps character n at vertex 4 * n.
void TextMeshGenerator::EmptyQuad(int32_t n)
{
    for (int k = 0; k < 4; ++k) {
        UIVertex& v = m_Vertices[size_t(n) * 4 + size_t(k)];
        v.position = Vector3f(m_PenX, m_PenY, 0.0f);
        v.color = m_Stack.back().color;
        v.uv0 = Vector2f(0.0f, 0.0f);
    }
    m_Processed = std::max(m_Processed, n + 1);
}

// Moves an inclusive range, cut to the valid indices; nothing happens when to is less than from.
// The positions flag decides whether the cursor positions move along with the quads.
void TextMeshGenerator::MoveCharacters(int32_t from, int32_t to, float dx, float dy, bool positions)
{
    for (int32_t i = std::max(from, 0); i <= to && i <= m_Count; ++i) {
        for (int k = 0; k < 4; ++k) {
            Vector3f& p = m_Vertices[size_t(i) * 4 + size_t(k)].position;
            p.x += dx;
            p.y += dy;
        }
        if (positions) {
            m_Positions[size_t(i)].x += dx;
            m_Positions[size_t(i)].y += dy;
        }
    }
}

// Lines are laid out from x = 0 and pulled left here, so x = 0 becomes the centre or right edge. A
// centred line of width 31 moves by -16 with pixel correction; other alignments stay in place.
void TextMeshGenerator::AlignLine(int32_t from, int32_t to, float width)
{
    if (m_Settings.alignment == kAlignCenter)
        MoveCharacters(from, to, -Round(width / 2.0f), 0.0f, true);
    else if (m_Settings.alignment == kAlignRight)
        MoveCharacters(from, to, -width, 0.0f, true);
}

// How far a closed line moves down so that taller characters get room above. For a dynamic font
// with ascent 15 and line spacing 18, a line of height 36 at factor 1 gives 15 * (36 / 18 - 1) =
// 15; a line of height 18 gives 0.
float TextMeshGenerator::BaselineShift(float h) const
{
    const Font& font = *m_Settings.font;
    float shift;
    if (!font.IsDynamic()) {
        shift = h - m_BaseLineHeight;
    } else {
        const float lines = m_Settings.lineSpacing != 0.0f ? h / m_Settings.lineSpacing : 0.0f;
        shift = font.m_LineSpacing != 0.0f ? font.m_Ascent * (lines / font.m_LineSpacing - 1.0f) : 0.0f;
    }
    return Round(shift);
}

void TextMeshGenerator::AddIndices(int32_t first, bool image)
{
    const int32_t material = std::clamp(m_Stack.back().material, 0, kMaxMaterials - 1);
    std::vector<uint16_t>& list = m_Indices[size_t(material)];
    // For an image, first is the vertex just past its quad. With first 20 the quad is 16 to 19 and
    // the indices are 17, 18, 16, 18, 19, 16, the same winding as for a glyph.
    if (image) {
        const int32_t n4 = first;
        for (int32_t offset : {-3, -2, -4, -2, -1, -4})
            list.push_back(uint16_t(n4 + offset));
        return;
    }
    const int32_t e = first;
    for (int32_t offset : {1, 2, 0, 2, 3, 0})
        list.push_back(uint16_t(e + offset));
}

// Consumes the markup that starts at or before n and moves n behind it. Adjacent tags are taken in
// one call: two tags of length 3 at 0 and 3 take n from 0 to 3 and then to 6.
bool TextMeshGenerator::ApplyChanges(int32_t& n)
{
    while (m_NextChange < m_Changes.size() && m_Changes[m_NextChange].start <= n) {
        const TextFormatChange& change = m_Changes[m_NextChange++];
        const int32_t end = n + std::max(change.length, 0);
        // Tag characters get empty quads and the pen's position, so cursor positions still map one
        // to one to the source text.
        for (int32_t k = n; k < std::min(end, m_Count); ++k) {
            EmptyQuad(k);
            m_Positions[size_t(k)] = Vector2f(m_PenX, m_PenY);
            m_LineHeights[size_t(k)] = m_LineHeight;
        }
        ApplyFormatChange(m_Stack, change);
        // A change reaching past the laid-out text ends at the closing index, which the caller
        // then handles as the final line end.
        if (end > m_Count) {
            n = m_Count;
            return false;
        }
        n = end;
        // The image uses the quad of the tag's last character, n - 1, which the loop above has
        // just left empty. This requires n > 0.
        if ((change.flags & kFormatImage) && (change.flags & kFormatClosing) == 0 && n > 0) {
            const Font& font = *m_Settings.font;
            const int32_t top = m_Stack.back().size != 0 ? m_Stack.back().size : font.m_FontSize;
            const float m =
                font.m_FontSize != 0 ? font.m_Ascent * (float(top) / float(font.m_FontSize)) : font.m_Ascent;
            // The width follows the proportions of the source rectangle: image height 15 with a
            // rectangle of 2 by 1 gives 30.
            const float mw = change.quadHeight != 0.0f ? m * change.quadWidth / change.quadHeight : 0.0f;
            const float a = font.m_Ascent;
            const float x = m_PenX, y = m_PenY;
            const size_t q = size_t(n - 1) * 4;
            // The image's bottom edge lies one font ascent below the pen and the image grows
            // upward from there; a tall one also raises the line height below.
            const Vector3f corners[4] = {Vector3f(x, y + a - m, 0.0f), Vector3f(x + mw, y + a - m, 0.0f),
                                         Vector3f(x + mw, y + a, 0.0f), Vector3f(x, y + a, 0.0f)};
            const Vector2f uvs[4] = {Vector2f(change.quadX, change.quadY + change.quadHeight),
                                     Vector2f(change.quadX + change.quadWidth, change.quadY + change.quadHeight),
                                     Vector2f(change.quadX + change.quadWidth, change.quadY),
                                     Vector2f(change.quadX, change.quadY)};
            for (int k = 0; k < 4; ++k) {
                m_Vertices[q + size_t(k)].position = corners[k];
                m_Vertices[q + size_t(k)].uv0 = uvs[k];
                m_Vertices[q + size_t(k)].color = m_Stack.back().color;
            }
            m_PenX += Round(mw);
            m_LineWidth = m_PenX;
            m_LineHeight = std::max(m_LineHeight, m);
            AddIndices(4 * n, true);
        }
    }
    // Recorded after the changes, so character n counts with the size now in force; the wrapping
    // code compares these values per character.
    if (n <= m_Count)
        m_LineHeights[size_t(n)] = CharacterLineHeight();
    return true;
}

// Places one glyph at the pen and wraps the line if it passes the limit. Returns false when the
// next line does not fit and output past the bounds is not wanted, which ends Generate.
bool TextMeshGenerator::GlyphStep(int32_t n, char16_t ch)
{
    Font& font = *m_Settings.font;
    const TextFormatState& top = m_Stack.back();
    Rectf vert, uv;
    bool flipped = false;
    font.GetCharacterRenderInfo(ch, top.size, top.style, vert, uv, flipped);
    float advance = font.GetCharacterAdvance(ch, top.size, top.style);
    if (m_Settings.pixelCorrect) {
        advance = LayoutRound(advance);
        vert = Rectf(LayoutRound(vert.x), LayoutRound(vert.y), LayoutRound(vert.width), LayoutRound(vert.height));
    }
    m_Advances[size_t(n)] = advance;
    if (font.HasKerning() && m_PreviousCharacter >= 0) {
        float amount = 0.0f;
        if (font.GetKerning(uint16_t(m_PreviousCharacter), uint16_t(ch), amount)) {
            // The kerning amount is relative to the font's own size and is scaled to the resolved
            // one: -1 at size 16 becomes -2 at size 32.
            if (m_ResolvedSize != 0 && font.m_FontSize != 0)
                amount = Round(amount * float(m_ResolvedSize) / float(font.m_FontSize));
            m_PenX += amount;
        }
    }
    const float x = m_PenX, y = m_PenY;
    const size_t q = size_t(n) * 4;
    // The glyph rectangle measures y upward while the layout runs downward, hence the
    // subtractions.
    m_Vertices[q + 0].position = Vector3f(x + vert.x, y - vert.y, 0.0f);
    m_Vertices[q + 1].position = Vector3f(x + vert.x + vert.width, y - vert.y, 0.0f);
    m_Vertices[q + 2].position = Vector3f(x + vert.x + vert.width, y - (vert.y + vert.height), 0.0f);
    m_Vertices[q + 3].position = Vector3f(x + vert.x, y - (vert.y + vert.height), 0.0f);
    m_Vertices[q + 0].uv0 = Vector2f(uv.x, uv.y + uv.height);
    m_Vertices[q + 1].uv0 = Vector2f(uv.x + uv.width, uv.y + uv.height);
    m_Vertices[q + 2].uv0 = Vector2f(uv.x + uv.width, uv.y);
    m_Vertices[q + 3].uv0 = Vector2f(uv.x, uv.y);
    // Exchanging one diagonal pair of texture corners transposes the image, which suits a glyph
    // the font reports as flipped.
    if (flipped)
        std::swap(m_Vertices[q + 0].uv0, m_Vertices[q + 2].uv0);
    for (int k = 0; k < 4; ++k)
        m_Vertices[q + size_t(k)].color = top.color;
    m_Processed = std::max(m_Processed, n + 1);
    // The mask keeps the vertex numbers within 16 bits: the largest is 4 * 16383 + 3 = 65535.
    AddIndices(4 * (n & 0x3fff), false);
    m_LineHeight = std::max(m_LineHeight, m_LineHeights[size_t(n)]);

    const float wrap = m_Settings.extents.x;
    if (wrap > 0.0f && m_PenX + advance > wrap) {
        // No space or tab has offered a break since the line began, so the word itself is split in
        // front of this character.
        if (m_BreakIndex == m_LineStart) {
            m_BreakIndex = n;
            m_BreakX = m_WordEndX = m_PenX;
            m_TrailingWidth = 0.0f;
            m_TrailingCount = 0;
            m_WordWidth = 0.0f;
        }
        // The finished line's height is taken again from its own characters, since m_LineHeight
        // may include a taller word that is about to move down.
        float h = m_LineHeights[size_t(m_LineStart)];
        for (int32_t i = m_LineStart; i < m_BreakIndex; ++i)
            h = std::max(h, m_LineHeights[size_t(i)]);
        float next = m_BaseLineHeight;
        for (int32_t i = m_BreakIndex; i <= n; ++i)
            next = std::max(next, m_LineHeights[size_t(i)]);
        bool last = false;
        if (h + m_PenY + next > m_Settings.extents.y) {
            m_Fits = false;
            if (!m_Settings.generateOutOfBounds) {
                // With no room for another line, the characters after the break stay on this one,
                // so their heights count as well.
                for (int32_t i = m_LineStart; i < n; ++i)
                    h = std::max(h, m_LineHeights[size_t(i)]);
                last = true;
            }
        }
        const float shift = BaselineShift(h);
        if (shift != 0.0f)
            MoveCharacters(m_LineStart, last ? n : m_BreakIndex - 1, 0.0f, shift, true);
        m_Lines.push_back({m_LineStart, h});
        if (last) {
            // This character's quad is dropped.
            for (int k = 0; k < 4; ++k)
                m_Vertices[q + size_t(k)].position = Vector3f(0.0f, 0.0f, 0.0f);
            std::vector<uint16_t>& list = m_Indices[size_t(std::clamp(top.material, 0, kMaxMaterials - 1))];
            // Takes back the six indices AddIndices appended for this glyph; the material is
            // clamped the same way there, so this is the same list.
            list.resize(list.size() - 6);
            m_Processed = n;
            AlignLine(m_LineStart, n - 1, m_PenX - m_TrailingWidth);
            m_LargestWidth = std::max(m_LargestWidth, m_PenX);
            m_PenY += h;
            return false;
        }
        // Aligned by the end of the last word, so the spaces before the break do not push centred
        // or right-aligned text aside.
        AlignLine(m_LineStart, m_BreakIndex - 1, m_WordEndX);
        m_LargestWidth = std::max(m_LargestWidth, m_BreakX);
        m_PenY += h;
        // The characters since the break move to the new line's start. With the break at x 50 and
        // the pen at 62, the pen goes on at 12.
        MoveCharacters(m_BreakIndex, n, -m_BreakX, h, true);
        m_PenX -= m_BreakX;
        m_LineWidth = m_WordWidth;
        // The spaces before the break end the finished line: they are no part of the new line's width.
        m_TrailingWidth = 0.0f;
        m_TrailingCount = 0;
        // Line start and break index being equal again means that the new line has no break point
        // yet.
        m_LineStart = m_BreakIndex;
        m_BreakX = 0.0f;
        m_LineHeight = next;
    }
    m_WordWidth += advance;
    m_PenX += advance;
    // Pending spaces join the width only when a glyph follows them. For advances of 10, 5 and 10
    // around one space, the width goes from 10 to 25, while a trailing space adds nothing.
    m_LineWidth += advance + m_TrailingWidth;
    m_TrailingWidth = 0.0f;
    m_TrailingCount = 0;
    m_PreviousCharacter = ch;
    return true;
}

// Spaces do not wrap: they may run past the limit, and the next glyph then breaks behind them.
void TextMeshGenerator::SpaceStep(int32_t n)
{
    EmptyQuad(n);
    const TextFormatState& top = m_Stack.back();
    float advance = m_Settings.font->GetCharacterAdvance(u' ', top.size, top.style);
    if (m_Settings.pixelCorrect)
        advance = LayoutRound(advance);
    m_Advances[size_t(n)] = advance;
    // Only the first space of a run notes where the word ended; later ones would move that mark to
    // the right.
    if (m_TrailingCount == 0)
        m_WordEndX = m_PenX;
    m_TrailingWidth += advance;
    m_TrailingCount += 1;
    m_BreakIndex = n + 1;
    m_WordWidth = 0.0f;
    m_BreakX = m_PenX + advance;
    m_PenX += advance;
}

bool TextMeshGenerator::TabStep(int32_t n)
{
    if (m_TrailingCount == 0)
        m_WordEndX = m_PenX;
    m_TrailingWidth = 0.0f;
    m_TrailingCount = 0;
    // The next tab stop lies strictly beyond the pen: with a tab width of 16, x 10 goes to 16 and
    // x 16 goes to 32.
    const float d = float(m_TabWidth) * (std::floor(m_PenX / float(m_TabWidth)) + 1.0f);
    const float wrap = m_Settings.extents.x;
    if (wrap <= 0.0f || d <= wrap) {
        m_PenX = m_LineWidth = d;
        EmptyQuad(n);
        m_BreakIndex = n + 1;
        m_WordWidth = 0.0f;
        m_BreakX = m_PenX;
        return true;
    }
    // A stop past the wrap width closes the line here, and the text continues at the start of the
    // next one.
    return BreakLine(n, LineBreak::kTabWrap);
}

// Closes the line at n for a line end or a wrapping tab: align, shift for height, record, then
// advance the pen. False means that the next line would not fit and the walk should stop.
bool TextMeshGenerator::BreakLine(int32_t n, LineBreak how)
{
    EmptyQuad(n);
    m_Advances[size_t(n)] = 0.0f;
    AlignLine(m_LineStart, n, m_LineWidth);
    const float shift = BaselineShift(m_LineHeight);
    if (shift != 0.0f)
        MoveCharacters(m_LineStart, n, 0.0f, shift, how == LineBreak::kTabWrap);
    m_Lines.push_back({m_LineStart, m_LineHeight});
    m_LargestWidth = std::max(m_LargestWidth, m_LineWidth);
    m_PenY += m_LineHeight;
    if (m_PenY + m_LineHeights[size_t(n)] > m_Settings.extents.y) {
        // Only the text's own closing line end may stand past the bottom and still fit.
        m_Fits = m_Fits && how == LineBreak::kLineEnd && n == m_Count;
        if (!m_Settings.generateOutOfBounds)
            return false;
    }
    // Each per-line value restarts together; a leftover width or break position would shift the
    // next line when it is aligned or wrapped.
    m_LineStart = m_BreakIndex = n + 1;
    m_PenX = m_LineWidth = m_WordWidth = m_BreakX = m_WordEndX = m_TrailingWidth = 0.0f;
    m_TrailingCount = 0;
    m_LineHeight = m_BaseLineHeight;
    return true;
}

bool TextMeshGenerator::Generate()
{
    if (m_Settings.font == nullptr)
        return false;
    // The loop includes m_Count, where a line end is supplied. The last line is thus closed by the
    // same code as the others, and an empty text still gets one line.
    for (int32_t n = 0; n <= m_Count; ++n) {
        ApplyChanges(n);
        const char16_t ch = n < m_Count ? m_Text[size_t(n)] : u'\n';
        // Stored before the step runs, so the cursor stands in front of the character; later
        // alignment and wrapping move it along with its line.
        m_Positions[size_t(n)] = Vector2f(m_PenX, m_PenY);
        bool go = true;
        if (ch == u'\t')
            go = TabStep(n);
        else if (ch == u' ')
            SpaceStep(n);
        else if (ch == u'\n')
            go = BreakLine(n, LineBreak::kLineEnd) || n == m_Count;
        else
            go = GlyphStep(n, ch);
        // A refusal at the closing line end is not treated as a stop, as no text follows; whether
        // the text fitted is then left to m_Fits.
        if (!go)
            return false;
    }
    return m_Fits;
}

// Mirrors AlignLine: right-aligned text of width 40 starts at x -40. The height is the sum of the
// closed lines, and an alignment outside 0 to 2 yields zero width.
Rectf TextMeshGenerator::GetTextRect() const
{
    const float w = Round(m_LargestWidth);
    float x = 0.0f;
    if (m_Settings.alignment == kAlignRight)
        x = -w;
    else if (m_Settings.alignment == kAlignCenter)
        x = -Round(w / 2.0f);
    const bool known = m_Settings.alignment >= 0 && m_Settings.alignment <= 2;
    return Rectf(known ? x : 0.0f, 0.0f, known ? w : 0.0f, m_PenY);
}

// Combines the anchor's place in the box with the pivot. For extents 100 by 50, anchor 4, pivot
// (0.5, 0.5) and free height 30, the anchor gives (50, 15), the pivot takes off (50, 25), and the
// result is (0, -10). Pivot y counts upward, hence 1 - pivot.y.
Vector2f GetAnchorOffset(Vector2f extents, int32_t anchor, Vector2f pivot, bool pixelCorrect, float freeHeight)
{
    auto r = [pixelCorrect](float v) { return pixelCorrect ? LayoutRound(v) : v; };
    float c = 0.0f, f = 0.0f;
    switch (anchor) {
    case 1:
    case 4:
    case 7:
        c = r(extents.x / 2.0f);
        break;
    case 2:
    case 5:
    case 8:
        c = extents.x;
        break;
    default:
        break;
    }
    if (anchor >= 3 && anchor <= 5)
        f = r(freeHeight / 2.0f);
    else if (anchor >= 6 && anchor <= 8)
        f = r(freeHeight);
    return Vector2f(c - r(pivot.x * extents.x), f - r((1.0f - pivot.y) * extents.y));
}

void PopulateTextGenerator(TextGeneratorResult& result, std::u16string_view text,
                           const TextGenerationSettings& settings)
{
    // Cleared first, so a return for a missing font leaves the result marked as not populated.
    result.populated = false;
    Font* font = settings.font;
    if (font == nullptr)
        return;
    // Adding 3 keeps the column in 0 to 2 for negative anchors too: -1 gives 2.
    const int32_t alignment = ((settings.anchor % 3) + 3) % 3;
    const float wrap = settings.horizontalOverflow == kHorizontalOverflow ? kUnlimited : settings.extents.x;
    const float maxHeight = settings.verticalOverflow == kVerticalOverflow ? kUnlimited : settings.extents.y;
    const int32_t fontSize = settings.fontSize != 0 ? settings.fontSize : font->m_FontSize;
    const int32_t upper = std::max(settings.minSize, settings.maxSize);
    int32_t startSize = fontSize;
    if (settings.bestFit) {
        startSize = std::min(fontSize, upper);
        startSize = std::max(startSize, settings.minSize);
    }
    // The layout scale divides by startSize, so it has to be positive.
    if (startSize <= 0)
        startSize = std::max(fontSize, 1);

    // Best fit is a binary search from minSize to the upper limit. The font size only sets the
    // first trial: with limits 10 and 40 and a start of 24, a fit leads to 32, and a miss there
    // leads to 28.
    int32_t lower = settings.minSize, high = upper;
    int32_t size = startSize;
    int32_t lastFitting = -1;
    bool finalPass = !settings.bestFit;
    for (;;) {
        std::vector<UIVertex> vertices(text.size() * 4 + 4, DefaultUIVertex());
        TextLayoutSettings layout;
        layout.font = font;
        layout.color = settings.color;
        layout.fontSize = startSize;
        layout.extents = Vector2f(wrap, maxHeight);
        layout.richText = settings.richText;
        layout.style = settings.style;
        layout.lineSpacing = settings.lineSpacing;
        // The size under trial is expressed as a scale, so sizes given in the markup shrink or
        // grow in proportion.
        layout.scale = float(size) / float(startSize);
        layout.alignment = alignment;
        layout.tabSize = 4;
        layout.pixelCorrect = true;
        layout.generateOutOfBounds = settings.generateOutOfBounds;
        TextMeshGenerator generator(text, layout, vertices);
        bool fits = generator.Setup();
        fits = generator.Generate() && fits;
        if (!finalPass) {
            if (fits) {
                lastFitting = size;
                lower = size;
            } else {
                high = size - 1;
            }
            if (lower < high) {
                // The midpoint is rounded up. With lower 10 and high 11 it tries 11; rounding down
                // would try 10 again and never finish.
                size = lower + (high - lower + 1) / 2;
                continue;
            }
            finalPass = true;
            // One more layout runs at the chosen size, because the last trial may have used
            // another. If no size fitted, the starting size is used.
            size = lastFitting >= 0 ? lastFitting : startSize;
            continue;
        }
        result.fontSizeUsed = size;
        int32_t anchor = settings.anchor;
        // When even the end line is taller than the box, middle and bottom anchors fall back to
        // the top row of the same column: 7 becomes 1.
        if (maxHeight < generator.GetLineHeightAtEnd() && anchor >= 3 && anchor <= 8)
            anchor %= 3;
        const Rectf rect = generator.GetTextRect();
        // The measured size replaces the requested extent only on an axis that may overflow, and
        // only if updateBounds is set.
        const float width = settings.updateBounds && settings.horizontalOverflow == kHorizontalOverflow
                                ? rect.width
                                : settings.extents.x;
        const float height =
            settings.updateBounds && settings.verticalOverflow == kVerticalOverflow ? rect.height : settings.extents.y;
        const Vector2f d = GetAnchorOffset(Vector2f(width, height), anchor, settings.pivot, true, height - rect.height);
        const int32_t written = generator.GetVertexCount();
        // Drops the quads the layout did not reach, so that vertices and vertexCount agree.
        vertices.resize(size_t(written));
        for (UIVertex& v : vertices) {
            v.position.x += d.x;
            // The offset is added in the layout's downward y and the sum is then negated, as the
            // result has y pointing up. Cursor positions below get the same treatment and stay in
            // line with the quads.
            v.position.y = -(v.position.y + d.y);
        }
        result.vertices = std::move(vertices);
        result.characters.clear();
        const auto& positions = generator.GetPositions();
        const auto& advances = generator.GetAdvances();
        for (size_t i = 0; i < positions.size(); ++i)
            result.characters.push_back({Vector2f(positions[i].x + d.x, -(positions[i].y + d.y)), advances[i]});
        result.lines.clear();
        for (const TextMeshGenerator::Line& line : generator.GetLines())
            result.lines.push_back({line.start, SaturatingRound(double(line.height))});
        result.extents = Vector2f(width, height);
        result.vertexCount = written;
        result.populated = true;
        return;
    }
}

}  // namespace TextRenderingPrivate
