// The layout pass: the character loop (tags, case, glyphs, kerning, quads, line boxes), line breaking, word and
// character wrapping, the overflow modes, pages and auto-sizing; then the finishing pass (alignment, hiding,
// words, underline runs) and the mesh output (colours, atlas and face coordinates, hand-over, auto-fit).
// A restart of the pass is one more turn of a capped loop: the pass that asks for it does nothing more.
// GenerateTextMeshPass calls the pass's numbered steps in order; the state they share is one LayoutPass.
// The steps taken once a character or a record are kept inline in their loops: as calls they cost a quarter of
// the pass (BM_SdfGenerateTextMesh/1000).
#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Packages/DistanceFieldText/ShaderUtilities.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Unicode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace SdfText {

using VexilEngine::Color32;
using VexilEngine::Vector2;
using VexilEngine::Vector3;

namespace {

constexpr float kLayoutUnset = -999.0f;
constexpr int32_t kEllipsis = 8230;

bool LayoutIsControl(int32_t c) { return c < 32 || (c >= 127 && c < 160); }

float LayoutInfinity() { return std::numeric_limits<float>::infinity(); }

Extents LayoutEmptyExtents()
{
    float inf = LayoutInfinity();
    return Extents{Vector2{inf, inf}, Vector2{-inf, -inf}};
}

LineInfo LayoutEmptyLine()
{
    LineInfo line{};
    line.lineExtents = LayoutEmptyExtents();
    line.ascender = -LayoutInfinity();
    line.descender = LayoutInfinity();
    return line;
}

int32_t LayoutGrownLines(int32_t size)
{
    if (size > 1024)
        return size + 256;
    int32_t value = 1;
    while (value < size + 1)
        value <<= 1;
    return value;
}

float LayoutRoundHalfAway(float v) { return v < 0 ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f); }

// The packed second coordinate is the sum of two halves, one of x (whole steps of 1/4096 of 5) and one of y (the
// fraction), each a remainder modulo 5 keeping the dividend's sign. The halves do not depend on each other, so a
// quad computes two of each for its four corners instead of four whole packings (in BM_SdfGenerateTextMesh/1000
// PackUV took 13% of the time).
inline float LayoutPackedX(float x)
{
    // The fractions of the mapping are nearly always in range, and there the rounded value is below 4096, so
    // truncating the positive half-up sum rounds it.
    if (x >= 0.0f && x < 5.0f)
        return static_cast<float>(static_cast<int32_t>(x / 5.0f * 4096.0f + 0.5f));
    return LayoutRoundHalfAway(std::fmod(x, 5.0f) / 5.0f * 4096.0f);
}

inline float LayoutPackedY(float y) { return (y >= 0.0f && y < 5.0f ? y : std::fmod(y, 5.0f)) / 5.0f; }

}  // namespace

// What the steps of one pass share: the font and the space to fit, read once; the character being laid; the
// line, wrap and page marks of the character loop; and the finishing pass's running state.
struct SdfTextMesh::LayoutPass {
    // The halves of the last quad's first and last corner on one axis, both taken off the whole part of the first:
    // the fractions repeat from quad to quad (in the Character mapping they are the same for every quad), and a
    // repeat reuses the halves instead of rounding, dividing and converting again. Inputs are compared bit for bit:
    // -0 and +0, whose y halves differ in sign, are two inputs.
    class PackedCorners {
    public:
        template <float (*Pack)(float)>
        void Get(float first, float last, float& packedFirst, float& packedLast)
        {
            uint32_t firstBits = Bits(first);
            uint32_t lastBits = Bits(last);
            if (!m_Valid || firstBits != m_FirstBits || lastBits != m_LastBits) {
                float whole = std::floor(first);
                m_PackedFirst = Pack(first - whole);
                m_PackedLast = Pack(last - whole);
                m_FirstBits = firstBits;
                m_LastBits = lastBits;
                m_Valid = true;
            }
            packedFirst = m_PackedFirst;
            packedLast = m_PackedLast;
        }

    private:
        static uint32_t Bits(float v)
        {
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            return bits;
        }
        uint32_t m_FirstBits = 0;
        uint32_t m_LastBits = 0;
        float m_PackedFirst = 0;
        float m_PackedLast = 0;
        bool m_Valid = false;
    };

    // The glyph dictionary as one pass asks it: a text repeats few codes, and each code below 128 is looked up once a
    // pass instead of once a character (BM_SdfGenerateTextMesh/1000: the lookups were an eighth of the pass). Nothing
    // in a pass changes the dictionary.
    class Glyphs {
    public:
        explicit Glyphs(GlyphDictionary* glyphs) : m_Glyphs(glyphs) {}
        bool TryGetValue(int32_t code, GlyphInfo*& glyph)
        {
            if (code < 0 || code >= kMemoCodes)
                return m_Glyphs->TryGetValue(code, glyph);
            uint8_t& state = m_State[code];
            if (state == kUnknown)
                state = m_Glyphs->TryGetValue(code, m_Found[code]) ? kPresent : kAbsent;
            glyph = state == kPresent ? m_Found[code] : nullptr;
            return state == kPresent;
        }

    private:
        static constexpr int32_t kMemoCodes = 128;
        enum : uint8_t { kUnknown, kAbsent, kPresent };
        GlyphDictionary* m_Glyphs;
        uint8_t m_State[kMemoCodes] = {};
        GlyphInfo* m_Found[kMemoCodes];
    };

    LayoutPass(SdfTextMesh& text, int32_t count)
        : font(text.m_fontAsset),
          face(font->m_fontInfo),
          glyphs(font->m_characterDictionary),
          breaking(font->m_lineBreakingInfo),
          cameraFactor(text.m_isOrthographic ? 1.0f : 0.1f),
          pointSize(face->PointSize),
          startScale(text.m_fontSize / pointSize * cameraFactor),
          lastIndex(count - 1),
          buffer(text.m_char_buffer),
          records(*text.m_textInfo->characterInfo)
    {
    }

    // The font (steps 1-3).
    SdfTextMeshFont* font;
    FaceInfo* face;
    Glyphs glyphs;
    LineBreakingTable* breaking;
    float cameraFactor;
    float pointSize;
    float startScale;
    int32_t lastIndex;
    Transil::Array<int32_t>* buffer;
    Transil::Array<SdfText_CharacterInfo>& records;

    // The materials (7) and the space to fit (8).
    bool weightNormal = false;
    float lossyZ = 1.0f;
    TextContainer* box = nullptr;
    VexilEngine::Vector4 margins{0, 0, 0, 0};
    bool defaultWidth = true;
    bool defaultHeight = true;
    float layoutWidth = 0;
    float layoutHeight = 0;
    float underlineWidth = 0;
    float pad = 0;

    // The marks of the character loop (10).
    int32_t lineFirstChar = 0;
    int32_t cutCharacter = 0;
    int32_t lastWrapBreak = 0;
    // The line the last new page started from: a line that does not fit an empty page either stays, overflowing,
    // rather than starting page after page from itself.
    int32_t lastPageRestart = -1;
    float priorLineScale = 0;
    float priorLineStep = 0;
    float pageTop = 0;

    // The character being laid: its place in the buffer, its code, glyph and record, and what its quad used.
    int32_t m = 0;
    int32_t c = 0;
    GlyphInfo* g = nullptr;
    bool usedFallback = false;
    SdfText_CharacterInfo* r = nullptr;
    bool bold = false;
    float weightPadding = 0;
    float boldAdvanceFactor = 1.0f;
    float s = 0;
    float glyphBottom = 0;

    // The finishing pass (12).
    int32_t underlineVertex = 0;
    bool pageMode = false;
    int32_t shownPage = 0;
    Vector3 c0{0, 0, 0};
    Vector3 c1{0, 0, 0};
    Vector3 c3{0, 0, 0};
    Vector3 spreadOffset{0, 0, 0};
    bool wordOpen = false;
    int32_t wordFirst = 0;
    int32_t wordCounter = 0;
    bool underlineOpen = false;
    Vector3 underlineFrom{0, 0, 0};
    int32_t vertexIndex = 0;
    float underlineOffset = 0;
    float lastScale = 0;
    float ratio = 0;
    PackedCorners packedColumns, packedRows;
};

Vector2 SdfTextMesh::PackUV(float x, float y, float scale)
{
    return Vector2{LayoutPackedX(x) + LayoutPackedY(y), scale};
}

void SdfTextMesh::SaveWordWrappingState(WordWrapState& state, int32_t index, int32_t count)
{
    state.previous_WordBreak = index;
    state.total_CharacterCount = count;
    state.visible_CharacterCount = m_visibleCharacterCount;
    state.lastVisibleCharIndex = m_lastVisibleCharacterOfLine;
    state.maxAscender = m_maxAscender;
    state.maxDescender = m_maxDescender;
    state.maxFontScale = m_maxFontScale;
    state.fontStyle = m_style;
    state.fontScale = m_fontScale;
    state.xAdvance = m_xAdvance;
    state.currentFontSize = m_currentFontSize;
    state.baselineOffset = m_baselineOffset;
    state.lineOffset = m_lineOffset;
    state.vertexColor = m_htmlColor;
    state.meshExtents = m_meshExtents;
    state.lineInfo = (*m_textInfo->lineInfo)[m_lineNumber];
    state.textInfo = m_textInfo;
}

int32_t SdfTextMesh::RestoreWordWrappingState(WordWrapState& state)
{
    m_characterCount = state.total_CharacterCount + 1;
    m_visibleCharacterCount = state.visible_CharacterCount;
    m_lastVisibleCharacterOfLine = state.lastVisibleCharIndex;
    m_fontScale = state.fontScale;
    m_maxFontScale = state.maxFontScale;
    m_currentFontSize = state.currentFontSize;
    m_maxAscender = state.maxAscender;
    m_maxDescender = state.maxDescender;
    m_xAdvance = state.xAdvance;
    m_lineOffset = state.lineOffset;
    m_baselineOffset = state.baselineOffset;
    m_meshExtents = state.meshExtents;
    m_style = state.fontStyle;
    m_htmlColor = state.vertexColor;
    if (state.textInfo != nullptr)
        m_textInfo = state.textInfo;
    (*m_textInfo->lineInfo)[m_lineNumber] = state.lineInfo;
    return state.previous_WordBreak;
}

void SdfTextMesh::ResizeLineExtents(int32_t size)
{
    Transil::Array<LineInfo>* old = m_textInfo->lineInfo;
    auto* lines = Transil::Array<LineInfo>::New(LayoutGrownLines(size));
    for (int32_t i = 0; i < lines->Length(); ++i)
        (*lines)[i] = old != nullptr && i < old->Length() ? (*old)[i] : LayoutEmptyLine();
    m_textInfo->lineInfo = lines;
}

void SdfTextMesh::AdjustLineOffset(int32_t startIndex, int32_t endIndex, float offset)
{
    Transil::Array<SdfText_CharacterInfo>* records = m_textInfo->characterInfo;
    for (int32_t i = std::max(startIndex, 0); i <= endIndex && i < records->Length(); ++i) {
        SdfText_CharacterInfo& r = (*records)[i];
        if (!r.isVisible)
            continue;
        r.bottomLeft.y -= offset;
        r.topRight.y -= offset;
        r.topLine -= offset;
        r.bottomLine -= offset;
        r.baseLine -= offset;
        for (int32_t k = 0; k < 4; ++k) {
            int32_t v = r.vertexIndex + k;
            if (v >= 0 && v < m_vertices->Length())
                (*m_vertices)[v].y -= offset;
        }
    }
}

void SdfTextMesh::ClearMeshVertices()
{
    if (m_vertices == nullptr)
        return;
    for (Vector3& v : *m_vertices)
        v = Vector3{0, 0, 0};
    if (m_mesh != nullptr)
        m_mesh->set_vertices(m_vertices);
}

bool SdfTextMesh::DrawUnderlineMesh(Vector3 start, Vector3 end, int32_t& index)
{
    if (index + 12 > m_vertices->Length()) {
        SetMeshArrays((index + 12) / 4 + 16);
        return false;
    }
    GlyphInfo* g = m_cached_Underline_GlyphInfo;
    if (g == nullptr)
        return true;
    float length = end.x - start.x;
    start.y = end.y = std::min(start.y, end.y);
    float s = m_fontScale;
    float p = m_padding;
    float cap = length >= g->width * s ? g->width * s / 2.0f : length / 2.0f;
    float down = -(g->height + p) * s;
    float up = p * s;
    Vector3 v[12];
    v[0] = start + Vector3{0, down, 0};
    v[1] = start + Vector3{0, up, 0};
    v[2] = v[0] + Vector3{cap, 0, 0};
    v[3] = start + Vector3{cap, up, 0};
    v[4] = v[2];
    v[5] = v[3];
    v[6] = end + Vector3{-cap, down, 0};
    v[7] = end + Vector3{-cap, up, 0};
    v[8] = v[6];
    v[9] = v[7];
    v[10] = end + Vector3{0, down, 0};
    v[11] = end + Vector3{0, up, 0};
    FaceInfo* face = m_fontAsset->m_fontInfo;
    float W = face->AtlasWidth;
    float H = face->AtlasHeight;
    float leftX = (g->x - p) / W;
    float bottomY = 1.0f - (g->y + p + g->height) / H;
    float topY = 1.0f - (g->y - p) / H;
    float centreX = (g->x + p + g->width / 2.0f) / W;
    float rightX = (g->x + p + g->width) / W;
    float columns[6] = {leftX, centreX, centreX - 0.001f * centreX, centreX + 0.001f * centreX, centreX, rightX};
    float scale = s * (m_transform != nullptr ? m_transform->get_lossyScale().z : 1.0f);
    Color32 colour{m_fontColor32.r, m_fontColor32.g, m_fontColor32.b, static_cast<uint8_t>(m_fontColor32.a >> 1)};
    for (int32_t k = 0; k < 12; ++k) {
        (*m_vertices)[index + k] = v[k];
        (*m_uvs)[index + k] = Vector2{columns[k / 2], (k % 2) == 0 ? bottomY : topY};
        float f = k < 2 ? 0.0f : (k >= 10 ? 1.0f : (length != 0.0f ? (v[k].x - start.x) / length : 0.0f));
        (*m_uv2s)[index + k] = PackUV(f, (k % 2) == 0 ? 0.0f : 1.0f, scale);
        (*m_vertColors)[index + k] = colour;
    }
    index += 12;
    return true;
}

void SdfTextMesh::GenerateTextMesh()
{
    m_missingGlyphReportedTo = -1;
    for (int32_t pass = 0; pass < kMaxPasses; ++pass)
        if (!GenerateTextMeshPass())
            return;
    VexilEngine::Debug::LogWarning(Transil::String::New("Text layout stopped after " + std::to_string(kMaxPasses) +
                                                        " passes; the last pass's mesh is kept."));
}

bool SdfTextMesh::GenerateTextMeshPass()
{
    int32_t count = LayoutStartBuffer();
    if (count < 0)
        return false;
    LayoutPass p(*this, count);
    LayoutResetState(p);
    LayoutReadMaterials(p);
    LayoutReadContainer(p);
    LayoutResetRecords(p);
    if (LayoutCharacters(p) || LayoutGrowAutoSize(p))
        return true;
    if (!LayoutStartFinish(p))
        return false;
    LayoutAnchor(p);
    if (LayoutFinishCharacters(p))
        return true;
    LayoutTotals(p);
    LayoutHandOver();
    return LayoutAutoFit(p);
}

// 1-3: the font and the buffer. The buffer's size, or -1 when there is nothing to lay out.
int32_t SdfTextMesh::LayoutStartBuffer()
{
    if (m_fontAsset == nullptr || m_fontAsset->m_characterDictionary == nullptr || m_fontAsset->m_fontInfo == nullptr) {
        VexilEngine::Debug::Log(Transil::String::New(
            "Can't Generate Mesh! No Font Asset has been assigned to Object ID: " + std::to_string(GetInstanceID())));
        return -1;
    }
    if (m_textInfo != nullptr) {
        m_textInfo->characterCount = 0;
        m_textInfo->spaceCount = 0;
        m_textInfo->wordCount = 0;
        m_textInfo->lineCount = 0;
        m_textInfo->minWidth = 0;
    }
    if (m_char_buffer == nullptr || m_char_buffer->Length() == 0 || (*m_char_buffer)[0] == 0) {
        ClearMeshVertices();
        return -1;
    }
    int32_t count = SetArraySizes(m_char_buffer);
    m_fontIndex = 0;
    m_fontAssetArray->Set(0, m_fontAsset);
    return count;
}

// 6: the working state.
void SdfTextMesh::LayoutResetState(LayoutPass& p)
{
    m_fontScale = p.startScale;
    m_currentFontSize = m_fontSize;
    m_style = m_fontStyle;
    m_fontColor32 = Color32::op_ImplicitFromColor(m_fontColor);
    m_htmlColor = m_fontColor32;
    m_lineJustification = m_textAlignment;
    m_baselineOffset = 0;
    m_lineHeight = 0;
    m_cSpacing = 0;
    m_monoSpacing = 0;
    m_indent = 0;
    m_xAdvance = 0;
    m_maxXAdvance = 0;
    m_lineOffset = 0;
    m_maxFontScale = 0;
    m_maxAscender = 0;
    m_maxDescender = 0;
    m_characterCount = 0;
    m_visibleCharacterCount = 0;
    m_lastVisibleCharacterOfLine = 0;
    m_lineNumber = 0;
    m_pageNumber = 0;
    m_isNewPage = false;
    m_meshExtents = LayoutEmptyExtents();
    m_SavedWordWrapState = WordWrapState{};
    m_SavedLineState = WordWrapState{};
}

// 7: padding, extent and masking from the materials.
void SdfTextMesh::LayoutReadMaterials(LayoutPass& p)
{
    if (checkPaddingRequired) {
        checkPaddingRequired = false;
        m_padding = ShaderUtilities::GetPadding(SharedMaterials(), m_enableExtraPadding, m_isUsingBold);
        m_alignmentPadding = ShaderUtilities::GetFontExtent(m_sharedMaterial);
        m_isMaskingEnabled = ShaderUtilities::IsMaskingEnabled(m_sharedMaterial);
    }
    p.weightNormal = ShaderUtilities::Has(m_sharedMaterial, ShaderUtilities::ID_WeightNormal);
    p.lossyZ = TransformScaleZ();
}

// 8: the space to fit.
void SdfTextMesh::LayoutReadContainer(LayoutPass& p)
{
    TextContainer* box = m_textContainer;
    p.box = box;
    float rectWidth = box != nullptr ? box->m_rect.m_Width : 0.0f;
    float rectHeight = box != nullptr ? box->m_rect.m_Height : 0.0f;
    VexilEngine::Vector4 margins = box != nullptr ? box->m_margins : VexilEngine::Vector4{0, 0, 0, 0};
    p.margins = margins;
    p.defaultWidth = box == nullptr || box->m_isDefaultWidth;
    p.defaultHeight = box == nullptr || box->m_isDefaultHeight;
    p.layoutWidth = rectWidth - margins.z - margins.x;
    p.layoutHeight = rectHeight - margins.y - margins.w;
}

// 9: line, word and page records.
void SdfTextMesh::LayoutResetRecords(LayoutPass& p)
{
    if (m_textInfo->lineInfo == nullptr)
        m_textInfo->lineInfo = Transil::Array<LineInfo>::New(2);
    for (LineInfo& line : *m_textInfo->lineInfo)
        line = LayoutEmptyLine();
    if (m_textInfo->wordInfo == nullptr)
        m_textInfo->wordInfo = WordInfoList::New();
    m_textInfo->wordInfo->Clear();
    if (m_textInfo->pageInfo == nullptr || m_textInfo->pageInfo->Length() < 16)
        m_textInfo->pageInfo = Transil::Array<PageInfo>::New(16);
    for (int32_t i = 0; i < 16; ++i)
        (*m_textInfo->pageInfo)[i] = PageInfo{};
    p.underlineWidth = m_cached_Underline_GlyphInfo != nullptr ? m_cached_Underline_GlyphInfo->width : 0.0f;
    p.pad = m_padding;
}

void SdfTextMesh::LayoutShrink()
{
    m_maxFontSize = m_fontSize;
    m_fontSize -= std::max((m_fontSize - m_minFontSize) / 2.0f, 0.01f);
    m_fontSize = std::max(m_fontSize, m_fontSizeMin);
}

void SdfTextMesh::LayoutResetPreferred()
{
    m_preferredWidth = 0;
    m_preferredHeight = 0;
}

// Closes the current line: 'W' a wrap, 'L' a line feed, 'E' the last character.
void SdfTextMesh::LayoutCloseLine(LayoutPass& p, char variant)
{
    FaceInfo* face = p.face;
    Transil::Array<SdfText_CharacterInfo>& records = p.records;
    float P = variant == 'W' ? 0.0f : m_paragraphSpacing;
    float gap = face->LineHeight - (face->Ascender - face->Descender);
    if (m_lineNumber >= 1 && m_maxFontScale != 0 && m_lineHeight == 0 && m_maxFontScale != p.priorLineScale &&
        !m_isNewPage) {
        float step = (gap + face->Ascender + m_lineSpacing + P + m_lineSpacingDelta) * m_maxFontScale -
                     p.priorLineScale * (face->Descender - gap) - p.priorLineStep;
        m_lineOffset += step;
        AdjustLineOffset(p.lineFirstChar, m_characterCount, step);
    }
    m_isNewPage = false;
    float lineTop = std::max((face->Ascender + m_alignmentPadding.y) * m_maxFontScale - m_lineOffset,
                             (face->Ascender + m_baselineOffset + m_alignmentPadding.y) * m_fontScale - m_lineOffset);
    float lineBottom =
        std::min((face->Descender + m_alignmentPadding.w) * m_maxFontScale - m_lineOffset,
                 (face->Descender + m_baselineOffset + m_alignmentPadding.w) * m_fontScale - m_lineOffset);
    m_maxDescender = std::min(m_maxDescender, lineBottom);
    LineInfo& line = LayoutLines()[m_lineNumber];
    line.firstCharacterIndex = p.lineFirstChar;
    line.lastCharacterIndex = variant == 'W' ? (m_characterCount < 2 ? 1 : m_characterCount - 1) : m_characterCount;
    line.lastVisibleCharacterIndex = m_lastVisibleCharacterOfLine;
    int32_t first = std::clamp(p.lineFirstChar, 0, records.Length() - 1);
    int32_t lastVisible = std::clamp(m_lastVisibleCharacterOfLine, 0, records.Length() - 1);
    line.lineExtents.min = Vector2{records[first].bottomLeft.x, lineBottom};
    line.lineExtents.max = Vector2{records[lastVisible].topRight.x, lineTop};
    line.lineLength = line.lineExtents.max.x - p.pad * m_maxFontScale;
    line.maxAdvance = records[lastVisible].xAdvance;
    if (variant == 'W') {
        m_preferredWidth += m_xAdvance;
    } else if (variant == 'L') {
        m_maxXAdvance = std::max(m_maxXAdvance, m_preferredWidth + m_xAdvance + m_alignmentPadding.z * m_fontScale);
        m_preferredWidth = 0;
    } else {
        m_preferredWidth = std::max(m_maxXAdvance, m_preferredWidth + m_xAdvance + m_alignmentPadding.z * m_fontScale);
    }
    m_preferredHeight = std::max(m_preferredHeight, lineTop - lineBottom);
    if (variant == 'E')
        return;
    SaveWordWrappingState(m_SavedLineState, p.m, variant == 'W' ? m_characterCount - 1 : m_characterCount);
    m_lineNumber += 1;
    if (m_lineNumber >= LayoutLines().Length())
        ResizeLineExtents(m_lineNumber);
    p.priorLineScale = m_fontScale;
    if (m_lineHeight == 0) {
        p.priorLineStep = (face->LineHeight + P + m_lineSpacing + m_lineSpacingDelta) * m_fontScale;
        m_lineOffset += p.priorLineStep;
    } else {
        m_lineOffset += p.startScale * (m_lineHeight + P + m_lineSpacing);
    }
    m_maxFontScale = 0;
    m_xAdvance = m_indent;
    if (variant == 'W')
        p.lineFirstChar = m_characterCount;
    else
        p.cutCharacter = m_characterCount - 1;
}

// 10: the character loop. True when the pass starts over.
bool SdfTextMesh::LayoutCharacters(LayoutPass& p)
{
    for (p.m = 0; p.m < p.buffer->Length() && (*p.buffer)[p.m] != 0; ++p.m) {
        LayoutFlow flow = LayoutCharacter(p);
        if (flow == LayoutFlow::Restart)
            return true;
        if (flow == LayoutFlow::EndCharacters)
            break;
    }
    return false;
}

// One turn of the character loop: its steps in order, each of which may end the turn.
__attribute__((always_inline)) inline SdfTextMesh::LayoutFlow SdfTextMesh::LayoutCharacter(LayoutPass& p)
{
    p.c = (*p.buffer)[p.m];
    m_tabSpacing = kLayoutUnset;
    m_spacing = kLayoutUnset;
    loopCountE += 1;
    if (LayoutTag(p))
        return LayoutFlow::NextCharacter;
    LayoutCase(p);
    LayoutFlow flow = LayoutGlyph(p);
    if (flow != LayoutFlow::Go)
        return flow;
    LayoutQuad(p);
    flow = LayoutVisibleQuad(p);
    if (flow != LayoutFlow::Go)
        return flow;
    LayoutLineRecord(p);
    flow = LayoutVerticalOverflow(p);
    if (flow != LayoutFlow::Go)
        return flow;
    LayoutAdvance(p);
    LayoutLineEnd(p);
    LayoutMetrics(p);
    LayoutBreakCandidates(p);
    m_characterCount += 1;
    return LayoutFlow::Go;
}

// A tag read at the character applies its state; true when one was read.
__attribute__((always_inline)) inline bool SdfTextMesh::LayoutTag(LayoutPass& p)
{
    int32_t tagEnd = 0;
    if (!(m_isRichText && p.c == '<' && ValidateHtmlTag(p.buffer, p.m + 1, tagEnd)))
        return false;
    p.m = tagEnd;
    if (m_isRecalculateScaleRequired) {
        m_fontScale = m_currentFontSize / p.pointSize * p.cameraFactor;
        m_isRecalculateScaleRequired = false;
    }
    if (m_tabSpacing != kLayoutUnset)
        m_xAdvance = m_tabSpacing * p.underlineWidth * m_fontScale;
    if (m_spacing != kLayoutUnset)
        m_xAdvance += m_spacing * m_fontScale * p.underlineWidth;
    return true;
}

// The case styles.
__attribute__((always_inline)) inline void SdfTextMesh::LayoutCase(LayoutPass& p)
{
    char16_t unit = static_cast<char16_t>(p.c);
    if (HasStyle(m_style, FontStyles::UpperCase)) {
        if (Transil::IsLower(unit))
            p.c -= 32;
    } else if (HasStyle(m_style, FontStyles::LowerCase)) {
        if (Transil::IsUpper(unit))
            p.c += 32;
    } else if (HasStyle(m_style, FontStyles::SmallCaps) || HasStyle(m_fontStyle, FontStyles::SmallCaps)) {
        if (Transil::IsLower(unit)) {
            m_fontScale = m_currentFontSize * 0.8f / p.pointSize * p.cameraFactor;
            p.c -= 32;
        } else {
            m_fontScale = m_currentFontSize / p.pointSize * p.cameraFactor;
        }
    }
}

// The glyph, the other case's or the fallback 'X' (reported once per input position), and the record.
__attribute__((always_inline)) inline SdfTextMesh::LayoutFlow SdfTextMesh::LayoutGlyph(LayoutPass& p)
{
    int32_t& c = p.c;
    GlyphInfo* g = nullptr;
    p.usedFallback = false;
    if (!p.glyphs.TryGetValue(c, g)) {
        char16_t cased = static_cast<char16_t>(c);
        if (Transil::IsLower(cased) && p.glyphs.TryGetValue(c - 32, g))
            c -= 32;
        else if (Transil::IsUpper(cased) && p.glyphs.TryGetValue(c + 32, g))
            c += 32;
    }
    if (g == nullptr) {
        if (p.m > m_missingGlyphReportedTo) {
            m_missingGlyphReportedTo = p.m;
            VexilEngine::Debug::LogWarning(Transil::String::New("Character with ASCII value of " + std::to_string(c) +
                                                                " was not found in the Font Asset Glyph Table."));
        }
        if (!p.glyphs.TryGetValue(88, g) || g == nullptr)
            return LayoutFlow::NextCharacter;
        c = 88;
        p.usedFallback = true;
    }
    p.g = g;
    m_cached_GlyphInfo = g;
    if (m_characterCount >= p.records.Length())
        return LayoutFlow::EndCharacters;
    p.r = &p.records[m_characterCount];
    return LayoutFlow::Go;
}

// 13-14: the record, kerning, and the quad's corners (sheared for italic); the line's and page's tops.
__attribute__((always_inline)) inline void SdfTextMesh::LayoutQuad(LayoutPass& p)
{
    int32_t c = p.c;
    GlyphInfo* g = p.g;
    SdfText_CharacterInfo& r = *p.r;
    SdfTextMeshFont* font = p.font;
    FaceInfo* face = p.face;
    const float pad = p.pad;
    r.character = static_cast<char16_t>(c);
    r.color = m_htmlColor;
    r.style = m_style;
    r.index = static_cast<int16_t>(p.m);

    if (m_enableKerning && m_characterCount >= 1) {
        if (KerningPair* pair = font->FindKerningPair(p.records[m_characterCount - 1].character, c))
            m_xAdvance += pair->XadvanceOffset * m_fontScale;
    }
    if (m_monoSpacing != 0 && m_xAdvance != 0)
        m_xAdvance -= (g->width / 2.0f + g->xOffset) * m_fontScale;

    p.bold = HasStyle(m_style, FontStyles::Bold) || HasStyle(m_fontStyle, FontStyles::Bold);
    p.weightPadding = p.bold ? 2.0f * font->BoldStyle : 2.0f * font->NormalStyle;
    p.boldAdvanceFactor = p.bold ? 1.07f : 1.0f;

    float s = m_fontScale;
    p.s = s;
    float w = p.weightPadding;
    Vector3 topLeft{m_xAdvance + s * (g->xOffset - pad - w), s * (g->yOffset + m_baselineOffset + pad) - m_lineOffset,
                    0};
    Vector3 bottomLeft{topLeft.x, topLeft.y - s * (g->height + 2 * pad), 0};
    Vector3 topRight{bottomLeft.x + s * (g->width + 2 * pad + 2 * w), topLeft.y, 0};
    Vector3 bottomRight{topRight.x, bottomLeft.y, 0};
    if (HasStyle(m_style, FontStyles::Italic) || HasStyle(m_fontStyle, FontStyles::Italic)) {
        float shear = static_cast<float>(font->ItalicStyle) * 0.01f;
        float topShift = shear * s * (g->yOffset + pad + w);
        float bottomShift = shear * s * (g->yOffset - g->height - pad - w);
        topLeft.x += topShift;
        topRight.x += topShift;
        bottomLeft.x += bottomShift;
        bottomRight.x += bottomShift;
    }
    r.topLeft = topLeft;
    r.bottomLeft = bottomLeft;
    r.topRight = topRight;
    r.bottomRight = bottomRight;
    r.xAdvance = m_xAdvance;

    float glyphTop = (face->Ascender + m_baselineOffset + m_alignmentPadding.y) * s;
    if (m_lineNumber == 0)
        m_maxAscender = std::max(m_maxAscender, glyphTop);
    if (m_lineOffset == 0)
        p.pageTop = std::max(p.pageTop, glyphTop);
    p.glyphBottom = (face->Descender + m_baselineOffset + m_alignmentPadding.w) * s - m_lineOffset;
}

// A space is counted; any other character but a line end gets its quad, checked against the width, coloured and
// mapped into the atlas.
__attribute__((always_inline)) inline SdfTextMesh::LayoutFlow SdfTextMesh::LayoutVisibleQuad(LayoutPass& p)
{
    int32_t c = p.c;
    SdfText_CharacterInfo& r = *p.r;
    r.isVisible = false;
    if (c == 9 || c == 32) {
        LayoutLines()[m_lineNumber].spaceCount += 1;
        m_textInfo->spaceCount += 1;
    } else if (c != 10 && c != 13) {
        int32_t vi = 4 * m_visibleCharacterCount;
        if (vi + 3 >= m_vertices->Length())
            return LayoutFlow::EndCharacters;
        r.isVisible = true;
        r.vertexIndex = static_cast<int16_t>(vi);
        (*m_vertices)[vi + 0] = r.bottomLeft;
        (*m_vertices)[vi + 1] = r.topLeft;
        (*m_vertices)[vi + 2] = r.bottomRight;
        (*m_vertices)[vi + 3] = r.topRight;
        if (m_baselineOffset == 0)
            m_maxFontScale = std::max(m_maxFontScale, p.s);

        LayoutFlow flow = LayoutHorizontalOverflow(p);
        if (flow != LayoutFlow::Go)
            return flow;
        LayoutColours(p);
        LayoutAtlasCoordinates(p);

        m_meshExtents.min =
            Vector2{std::min(m_meshExtents.min.x, r.bottomLeft.x), std::min(m_meshExtents.min.y, r.bottomLeft.y)};
        m_meshExtents.max =
            Vector2{std::max(m_meshExtents.max.x, r.topRight.x), std::max(m_meshExtents.max.y, r.topLeft.y)};
        m_visibleCharacterCount += 1;
        m_lastVisibleCharacterOfLine = m_characterCount;
    }
    return LayoutFlow::Go;
}

// Horizontal overflow: a wrap back to the last break, a character wrap or a smaller size (both restarts), or
// the overflow mode.
__attribute__((always_inline)) inline SdfTextMesh::LayoutFlow SdfTextMesh::LayoutHorizontalOverflow(LayoutPass& p)
{
    SdfText_CharacterInfo& r = *p.r;
    Transil::Array<int32_t>* buffer = p.buffer;
    int32_t m = p.m;
    if (!(r.topRight.x - (p.pad - m_alignmentPadding.z) * m_fontScale > p.layoutWidth && !p.defaultWidth))
        return LayoutFlow::Go;
    if (m_enableWordWrapping) {
        if (m_SavedWordWrapState.previous_WordBreak == p.lastWrapBreak) {
            if (m_enableAutoSizing && m_fontSize > m_fontSizeMin) {
                LayoutShrink();
                loopCountC += 1;
                LayoutResetPreferred();
                return LayoutFlow::Restart;
            }
            if (!m_isCharacterWrappingEnabled) {
                m_isCharacterWrappingEnabled = true;
                LayoutResetPreferred();
                return LayoutFlow::Restart;
            }
            // Even a single character does not fit: it overflows alone on its line.
        } else {
            int32_t overflowIndex = m_characterCount;
            p.m = RestoreWordWrappingState(m_SavedWordWrapState);
            p.cutCharacter = overflowIndex - 1;
            LayoutCloseLine(p, 'W');
            p.lastWrapBreak = p.m;
            return LayoutFlow::NextCharacter;
        }
    } else if (m_enableAutoSizing && m_fontSize > m_fontSizeMin) {
        LayoutShrink();
        LayoutResetPreferred();
        return LayoutFlow::Restart;
    } else {
        switch (m_overflowMode) {
        case TextOverflowModes::Overflow:
            if (m_isMaskingEnabled)
                DisableMasking();
            break;
        case TextOverflowModes::Ellipsis:
            if (m_isMaskingEnabled)
                DisableMasking();
            m_isTextTruncated = true;
            if (m >= 1) {
                (*buffer)[m - 1] = kEllipsis;
                (*buffer)[m] = 0;
                return LayoutFlow::Restart;
            }
            break;
        case TextOverflowModes::Masking:
            if (!m_isMaskingEnabled)
                EnableMasking();
            break;
        case TextOverflowModes::Truncate:
            if (m_isMaskingEnabled)
                DisableMasking();
            r.isVisible = false;
            m_visibleCharacterCount -= 1;
            break;
        case TextOverflowModes::ScrollRect:
        case TextOverflowModes::Page:
            break;
        }
    }
    return LayoutFlow::Go;
}

// Colours: half the opacity in the low seven bits, bold in the top bit.
__attribute__((always_inline)) inline void SdfTextMesh::LayoutColours(LayoutPass& p)
{
    SdfText_CharacterInfo& r = *p.r;
    Color32 base = p.usedFallback ? Color32{255, 0, 0, 255} : (m_overrideHtmlColors ? m_fontColor32 : m_htmlColor);
    uint8_t alpha = static_cast<uint8_t>((std::min(m_fontColor32.a, base.a) >> 1) + (p.bold ? 128 : 0));
    int32_t vi = r.vertexIndex;
    bool sameRgb =
        m_htmlColor.r == m_fontColor32.r && m_htmlColor.g == m_fontColor32.g && m_htmlColor.b == m_fontColor32.b;
    if (m_enableVertexGradient && (m_overrideHtmlColors || sameRgb)) {
        Color32 corners[4] = {Color32::op_ImplicitFromColor(m_fontColorGradient.bottomLeft),
                              Color32::op_ImplicitFromColor(m_fontColorGradient.topLeft),
                              Color32::op_ImplicitFromColor(m_fontColorGradient.bottomRight),
                              Color32::op_ImplicitFromColor(m_fontColorGradient.topRight)};
        for (int32_t k = 0; k < 4; ++k) {
            corners[k].a = alpha;
            (*m_vertColors)[vi + k] = corners[k];
        }
    } else {
        Color32 colour{base.r, base.g, base.b, alpha};
        for (int32_t k = 0; k < 4; ++k)
            (*m_vertColors)[vi + k] = colour;
    }
}

// Atlas coordinates (atlas y counts from the top).
__attribute__((always_inline)) inline void SdfTextMesh::LayoutAtlasCoordinates(LayoutPass& p)
{
    GlyphInfo* g = p.g;
    FaceInfo* face = p.face;
    const float pad = p.pad;
    int32_t vi = p.r->vertexIndex;
    float uvPad = p.weightNormal ? p.weightPadding : 0.0f;
    float W = face->AtlasWidth;
    float H = face->AtlasHeight;
    Vector2 uvBottomLeft{(g->x - pad - uvPad) / W, 1.0f - (g->y + pad + uvPad + g->height) / H};
    Vector2 uvTopLeft{uvBottomLeft.x, 1.0f - (g->y - pad - uvPad) / H};
    Vector2 uvBottomRight{(g->x + pad + uvPad + g->width) / W, uvBottomLeft.y};
    Vector2 uvTopRight{uvBottomRight.x, uvTopLeft.y};
    (*m_uvs)[vi + 0] = uvBottomLeft;
    (*m_uvs)[vi + 1] = uvTopLeft;
    (*m_uvs)[vi + 2] = uvBottomRight;
    (*m_uvs)[vi + 3] = uvTopRight;
}

// 15: line bookkeeping.
__attribute__((always_inline)) inline void SdfTextMesh::LayoutLineRecord(LayoutPass& p)
{
    int32_t c = p.c;
    SdfText_CharacterInfo& r = *p.r;
    r.lineNumber = static_cast<int16_t>(m_lineNumber);
    r.pageNumber = static_cast<int16_t>(m_pageNumber);
    LineInfo& line = LayoutLines()[m_lineNumber];
    line.characterCount += 1;
    if (!((c == 10 || c == 13 || c == kEllipsis) && line.characterCount != 1))
        line.alignment = m_lineJustification;
}

// 16: vertical overflow: a smaller line spacing or size (restarts), or the overflow mode, which may cut the
// buffer (a restart) or start a new page from the line's start.
__attribute__((always_inline)) inline SdfTextMesh::LayoutFlow SdfTextMesh::LayoutVerticalOverflow(LayoutPass& p)
{
    int32_t c = p.c;
    Transil::Array<int32_t>* buffer = p.buffer;
    Transil::Array<SdfText_CharacterInfo>& records = p.records;
    if (!(m_maxAscender - p.glyphBottom + 2 * m_alignmentPadding.w * m_fontScale > p.layoutHeight && !p.defaultHeight))
        return LayoutFlow::Go;
    if (m_enableAutoSizing) {
        if (m_lineSpacingDelta > m_lineSpacingMax) {
            m_lineSpacingDelta -= 1;
            return LayoutFlow::Restart;
        }
        if (m_fontSize > m_fontSizeMin) {
            LayoutShrink();
            loopCountB += 1;
            LayoutResetPreferred();
            return LayoutFlow::Restart;
        }
        return LayoutFlow::Go;
    }
    int32_t cutAt = records[std::clamp(p.cutCharacter, 0, records.Length() - 1)].index;
    switch (m_overflowMode) {
    case TextOverflowModes::Overflow:
        if (m_isMaskingEnabled)
            DisableMasking();
        break;
    case TextOverflowModes::Ellipsis:
        if (m_isMaskingEnabled)
            DisableMasking();
        if (m_lineNumber < 1) {
            (*buffer)[0] = 0;
        } else {
            (*buffer)[cutAt] = kEllipsis;
            (*buffer)[cutAt + 1] = 0;
        }
        m_isTextTruncated = true;
        return LayoutFlow::Restart;
    case TextOverflowModes::Masking:
        if (!m_isMaskingEnabled)
            EnableMasking();
        break;
    case TextOverflowModes::Truncate:
        if (m_isMaskingEnabled)
            DisableMasking();
        if (m_lineNumber < 1)
            (*buffer)[0] = 0;
        else
            (*buffer)[cutAt + 1] = 0;
        m_isTextTruncated = true;
        return LayoutFlow::Restart;
    case TextOverflowModes::ScrollRect:
        break;
    case TextOverflowModes::Page:
        if (m_isMaskingEnabled)
            DisableMasking();
        if (c != 10 && c != 13 && m_SavedLineState.previous_WordBreak != p.lastPageRestart) {
            int32_t restart = RestoreWordWrappingState(m_SavedLineState);
            p.lastPageRestart = restart;
            if (restart == 0) {
                (*buffer)[0] = 0;
                m_isTextTruncated = true;
                return LayoutFlow::Restart;
            }
            m_isNewPage = true;
            m_xAdvance = m_indent;
            m_lineOffset = 0;
            m_pageNumber += 1;
            p.m = restart;
            return LayoutFlow::NextCharacter;
        }
        break;
    }
    return LayoutFlow::Go;
}

// 17-19: the advance; a tab to the next stop; a carriage return brings the pen back on the same line.
__attribute__((always_inline)) inline void SdfTextMesh::LayoutAdvance(LayoutPass& p)
{
    int32_t c = p.c;
    GlyphInfo* g = p.g;
    float s = p.s;
    if (c == 9) {
        float step = m_fontSize * 0.25f;
        m_xAdvance = step * std::trunc(m_xAdvance / step + 1.0f);
    } else if (m_monoSpacing == 0) {
        m_xAdvance += p.boldAdvanceFactor * g->xAdvance * s + m_characterSpacing + m_cSpacing;
    } else {
        m_xAdvance += m_cSpacing + m_characterSpacing + s * (g->xOffset + m_monoSpacing + g->width / 2.0f);
    }
    p.r->xAdvance = m_xAdvance;

    if (c == 13) {
        m_maxXAdvance = std::max(m_maxXAdvance, m_preferredWidth + m_xAdvance + m_alignmentPadding.z * s);
        m_preferredWidth = 0;
        m_xAdvance = m_indent;
    }
}

// 20: line ends.
__attribute__((always_inline)) inline void SdfTextMesh::LayoutLineEnd(LayoutPass& p)
{
    if (p.c == 10 || m_characterCount == p.lastIndex) {
        LayoutCloseLine(p, p.c == 10 ? 'L' : 'E');
        p.lineFirstChar = m_characterCount + 1;
    }
}

// 21-22: the record's metrics and the page record.
__attribute__((always_inline)) inline void SdfTextMesh::LayoutMetrics(LayoutPass& p)
{
    int32_t c = p.c;
    GlyphInfo* g = p.g;
    SdfText_CharacterInfo& r = *p.r;
    FaceInfo* face = p.face;
    const float pad = p.pad;
    float s = p.s;
    r.baseLine = r.topRight.y - (g->yOffset + pad) * s;
    r.topLine = r.baseLine + (face->Ascender + m_alignmentPadding.y) * s;
    r.bottomLine = r.baseLine + (face->Descender - m_alignmentPadding.w) * s;
    r.padding = pad * s;
    r.aspectRatio = g->width / g->height;
    r.scale = s;

    if (c != 10 && c != 13 && m_pageNumber <= 15) {
        PageInfo& page = (*m_textInfo->pageInfo)[m_pageNumber];
        page.ascender = p.pageTop;
        page.descender = std::min(page.descender, p.glyphBottom);
    }
}

// 23: break candidates.
__attribute__((always_inline)) inline void SdfTextMesh::LayoutBreakCandidates(LayoutPass& p)
{
    int32_t c = p.c;
    if (!m_enableWordWrapping)
        return;
    if (!m_isCharacterWrappingEnabled) {
        if (c == 9 || c == 32)
            SaveWordWrappingState(m_SavedWordWrapState, p.m, m_characterCount);
    } else if (m_characterCount < p.lastIndex) {
        bool leading = p.breaking != nullptr && p.breaking->leadingCharacters->ContainsKey(c);
        int32_t next = m_characterCount + 1 < m_VisibleCharacters->get_Count()
                           ? m_VisibleCharacters->get_Item(m_characterCount + 1)
                           : 0;
        bool following = p.breaking != nullptr && p.breaking->followingCharacters->ContainsKey(next);
        if (!leading && !following && !(c >= '0' && c <= '9') && c != ',')
            SaveWordWrappingState(m_SavedWordWrapState, p.m, m_characterCount);
    }
}

// 11: auto-size growth; true when the pass starts over at a larger size.
bool SdfTextMesh::LayoutGrowAutoSize(LayoutPass& p)
{
    if (!p.defaultWidth && !p.defaultHeight && !m_isCharacterWrappingEnabled && m_enableAutoSizing &&
        m_maxFontSize - m_minFontSize > 0.25f && m_fontSize < m_fontSizeMax) {
        m_minFontSize = m_fontSize;
        m_fontSize += (m_maxFontSize - m_fontSize) / 2.0f;
        loopCountD += 1;
        m_fontSize = std::min(m_fontSize, m_fontSizeMax);
        LayoutResetPreferred();
        return true;
    }
    return false;
}

// 12: the finishing pass begins: the records end, and the quads beyond the visible ones are emptied. False when
// nothing is visible (the mesh is emptied).
bool SdfTextMesh::LayoutStartFinish(LayoutPass& p)
{
    if (m_characterCount < p.records.Length())
        p.records[m_characterCount].character = 0;
    if (m_visibleCharacterCount == 0) {
        ClearMeshVertices();
        return false;
    }
    for (int32_t i = 4 * m_visibleCharacterCount; i < m_vertices->Length(); ++i)
        (*m_vertices)[i] = Vector3{0, 0, 0};
    p.underlineVertex = 4 * m_visibleCharacterCount;
    return true;
}

// The anchor: the text's place in the container by the alignment's row (the shown page's extent in page mode).
void SdfTextMesh::LayoutAnchor(LayoutPass& p)
{
    TextContainer* box = p.box;
    p.pageMode = m_overflowMode == TextOverflowModes::Page;
    p.shownPage = std::clamp(m_pageToDisplay, 0, 15);
    float top = p.pageMode ? (*m_textInfo->pageInfo)[p.shownPage].ascender : m_maxAscender;
    float bottom = p.pageMode ? (*m_textInfo->pageInfo)[p.shownPage].descender : m_maxDescender;
    if (box != nullptr && box->m_corners != nullptr && box->m_corners->Length() >= 4) {
        p.c0 = (*box->m_corners)[0];
        p.c1 = (*box->m_corners)[1];
        p.c3 = (*box->m_corners)[3];
    }
    Vector3 c0 = p.c0;
    Vector3 c1 = p.c1;
    float L = p.margins.x, T = p.margins.y, B = p.margins.w;
    int32_t alignment = static_cast<int32_t>(m_textAlignment);
    switch (alignment / 4) {
    case 0:
        m_anchorOffset = c1 + Vector3{L, -top - T, 0};
        break;
    case 1:
        m_anchorOffset = (c0 + c1) / 2.0f + Vector3{L, (T + top + bottom - B) * -0.5f, 0};
        break;
    case 2:
        m_anchorOffset = c0 + Vector3{L, B - bottom, 0};
        break;
    default:
        m_anchorOffset = (c0 + c1) / 2.0f + Vector3{L, 0, 0};
        break;
    }
}

// Each record in turn: its line's alignment, its quad's face coordinates and place, its record's place, words
// and underline runs. True when an underline needed larger arrays (the pass starts over).
bool SdfTextMesh::LayoutFinishCharacters(LayoutPass& p)
{
    p.underlineOffset = p.face->Underline;
    p.lastScale = m_fontScale;
    p.ratio = m_wordWrappingRatios;
    for (int32_t i = 0; i < m_characterCount; ++i) {
        LayoutSpread(p, i);
        Vector3 offset = m_anchorOffset + p.spreadOffset;
        if (p.records[i].isVisible && p.vertexIndex + 3 < m_vertices->Length())
            LayoutFaceCoordinates(p, i, offset);
        LayoutPlaceRecord(p, i, offset);
        LayoutWords(p, i);
        if (!LayoutUnderline(p, i))
            return true;
    }
    return false;
}

// The line's alignment as an offset; a justified line spreads its gap over its spaces and letters, the offset
// growing from character to character.
__attribute__((always_inline)) inline void SdfTextMesh::LayoutSpread(LayoutPass& p, int32_t i)
{
    Transil::Array<SdfText_CharacterInfo>& records = p.records;
    SdfText_CharacterInfo& r = records[i];
    Vector3& spreadOffset = p.spreadOffset;
    int32_t u = r.lineNumber;
    LineInfo& line = LayoutLines()[u];
    switch (static_cast<int32_t>(line.alignment) % 4) {
    case 0:
        spreadOffset = Vector3{0, 0, 0};
        break;
    case 1:
        spreadOffset = Vector3{p.layoutWidth * 0.5f - line.maxAdvance * 0.5f, 0, 0};
        break;
    case 2:
        spreadOffset = Vector3{p.layoutWidth - line.maxAdvance, 0, 0};
        break;
    default: {
        int32_t lastOfLine = std::clamp(line.lastCharacterIndex, 0, records.Length() - 1);
        char16_t last = records[lastOfLine].character;
        if (Transil::IsWhiteSpace(last) && !LayoutIsControl(last) && u < m_lineNumber) {
            if (i == 0 || records[i - 1].lineNumber != u) {
                spreadOffset = Vector3{0, 0, 0};
            } else {
                float L = p.margins.x, R = p.margins.z;
                float gap = (p.c3.x - R) - (L + p.c0.x) - line.maxAdvance;
                if (r.character == 9 || r.character == 32) {
                    int32_t divisor = line.spaceCount - 1;
                    if (divisor != 0)
                        spreadOffset.x += gap * (1.0f - p.ratio) / static_cast<float>(divisor);
                } else {
                    int32_t divisor = line.characterCount - line.spaceCount - 1;
                    if (divisor != 0)
                        spreadOffset.x += gap * p.ratio / static_cast<float>(divisor);
                }
            }
        } else {
            spreadOffset = Vector3{0, 0, 0};
        }
        break;
    }
    }
}

// Face-texture coordinates, from the quad in layout coordinates, packed with the scale; then the quad moves to
// its place, or to the origin when it is hidden.
__attribute__((always_inline)) inline void SdfTextMesh::LayoutFaceCoordinates(LayoutPass& p, int32_t i, Vector3 offset)
{
    SdfText_CharacterInfo& r = p.records[i];
    Vector3 spreadOffset = p.spreadOffset;
    int32_t u = r.lineNumber;
    LineInfo& line = LayoutLines()[u];
    Transil::Array<Vector2>& uv2s = *m_uv2s;
    int32_t vi = p.vertexIndex;
    Vector3 Q[4] = {(*m_vertices)[vi], (*m_vertices)[vi + 1], (*m_vertices)[vi + 2], (*m_vertices)[vi + 3]};
    float x[4];
    float y[4];
    float ofsX = m_horizontalMapping == TextureMappingOptions::Character
                     ? 0.0f
                     : m_uvOffset.x + std::fmod(static_cast<float>(u) * m_uvLineOffset, 1.0f);
    Extents& lineBox = line.lineExtents;
    auto verticalLinear = [&](const Extents& e) {
        for (int32_t k = 0; k < 2; ++k)
            y[k] = m_uvOffset.y + (Q[k].y - e.min.y) / (e.max.y - e.min.y);
        y[2] = y[0];
        y[3] = y[1];
    };
    auto characterY = [&]() {
        y[0] = y[2] = m_uvOffset.y;
        y[1] = y[3] = m_uvOffset.y + 1.0f;
    };
    characterY();
    switch (m_horizontalMapping) {
    case TextureMappingOptions::Character:
        x[0] = x[1] = m_uvOffset.x;
        x[2] = x[3] = m_uvOffset.x + 1.0f;
        break;
    case TextureMappingOptions::Line:
        for (int32_t k = 0; k < 4; ++k)
            x[k] = m_textAlignment == TextAlignmentOptions::Justified
                       ? ofsX + (Q[k].x + spreadOffset.x - m_meshExtents.min.x) /
                                    (m_meshExtents.max.x - m_meshExtents.min.x)
                       : ofsX + (Q[k].x - lineBox.min.x) / (lineBox.max.x - lineBox.min.x);
        break;
    case TextureMappingOptions::Paragraph:
        for (int32_t k = 0; k < 4; ++k)
            x[k] = ofsX + (Q[k].x + spreadOffset.x - m_meshExtents.min.x) / (m_meshExtents.max.x - m_meshExtents.min.x);
        break;
    case TextureMappingOptions::MatchAspect: {
        switch (m_verticalMapping) {
        case TextureMappingOptions::Character:
            characterY();
            break;
        case TextureMappingOptions::Line:
            for (int32_t k = 0; k < 2; ++k)
                y[k] = ofsX + (Q[k].y - lineBox.min.y) / (lineBox.max.y - lineBox.min.y);
            y[2] = y[0];
            y[3] = y[1];
            break;
        case TextureMappingOptions::Paragraph:
            for (int32_t k = 0; k < 2; ++k)
                y[k] = ofsX + (Q[k].y - m_meshExtents.min.y) / (m_meshExtents.max.y - m_meshExtents.min.y);
            y[2] = y[0];
            y[3] = y[1];
            break;
        case TextureMappingOptions::MatchAspect:
            VexilEngine::Debug::Log(Transil::String::New("ERROR: Cannot Match both Vertical & Horizontal."));
            break;
        }
        float A = r.aspectRatio;
        float d = (1.0f - (y[0] + y[1]) * A) / 2.0f;
        x[0] = x[1] = ofsX + (d + y[0] * A);
        x[2] = x[3] = ofsX + (d + y[1] * A);
        break;
    }
    }
    switch (m_verticalMapping) {
    case TextureMappingOptions::Character:
        characterY();
        break;
    case TextureMappingOptions::Line:
        verticalLinear(lineBox);
        break;
    case TextureMappingOptions::Paragraph:
        verticalLinear(m_meshExtents);
        break;
    case TextureMappingOptions::MatchAspect: {
        float A = r.aspectRatio;
        float d = (1.0f - (x[0] + x[2]) / A) / 2.0f;
        y[0] = y[2] = m_uvOffset.y + (d + x[0] / A);
        y[1] = y[3] = m_uvOffset.y + (d + x[2] / A);
        break;
    }
    }
    float packScale = r.scale * p.lossyZ;
    float packedLeft, packedRight, packedBottom, packedTop;
    p.packedColumns.Get<LayoutPackedX>(x[0], x[3], packedLeft, packedRight);
    p.packedRows.Get<LayoutPackedY>(y[0], y[3], packedBottom, packedTop);
    uv2s[vi] = Vector2{packedLeft + packedBottom, packScale};
    uv2s[vi + 1] = Vector2{packedLeft + packedTop, packScale};
    uv2s[vi + 2] = Vector2{packedRight + packedBottom, packScale};
    uv2s[vi + 3] = Vector2{packedRight + packedTop, packScale};

    bool hidden = (m_maxVisibleCharacters != -1 && i >= m_maxVisibleCharacters) ||
                  (m_maxVisibleLines != -1 && u >= m_maxVisibleLines) || (p.pageMode && r.pageNumber != p.shownPage);
    for (int32_t k = 0; k < 4; ++k) {
        Vector3& v = (*m_vertices)[vi + k];
        v = hidden ? Vector3{0, 0, 0} : v + offset;
    }
    p.vertexIndex += 4;
}

// The record moves by the offset; its line's extent is finished when the line ends.
__attribute__((always_inline)) inline void SdfTextMesh::LayoutPlaceRecord(LayoutPass& p, int32_t i, Vector3 offset)
{
    Transil::Array<SdfText_CharacterInfo>& records = p.records;
    SdfText_CharacterInfo& r = records[i];
    int32_t u = r.lineNumber;
    LineInfo& line = LayoutLines()[u];
    r.bottomLeft = r.bottomLeft + offset;
    r.topRight = r.topRight + offset;
    r.topLine += offset.y;
    r.bottomLine += offset.y;
    r.baseLine += offset.y;
    line.ascender = std::max(line.ascender, r.topLine);
    line.descender = std::min(line.descender, r.bottomLine);

    auto finishLineExtents = [&](int32_t number) {
        LineInfo& done = LayoutLines()[number];
        int32_t first = std::clamp(done.firstCharacterIndex, 0, records.Length() - 1);
        int32_t lastVisible = std::clamp(done.lastVisibleCharacterIndex, 0, records.Length() - 1);
        done.lineExtents.min = Vector2{records[first].bottomLeft.x, done.descender};
        done.lineExtents.max = Vector2{records[lastVisible].topRight.x, done.ascender};
    };
    if (i > 0 && u != records[i - 1].lineNumber)
        finishLineExtents(records[i - 1].lineNumber);
    if (i == m_characterCount - 1)
        finishLineExtents(u);
}

// Words: runs of letters and digits, closed by punctuation, white space or the end.
__attribute__((always_inline)) inline void SdfTextMesh::LayoutWords(LayoutPass& p, int32_t i)
{
    SdfText_CharacterInfo& r = p.records[i];
    LineInfo& line = LayoutLines()[r.lineNumber];
    char16_t ch = r.character;
    bool letter = Transil::IsLetterOrDigit(ch);
    bool closeWord = false;
    if (letter && i < m_characterCount - 1) {
        if (!p.wordOpen)
            p.wordFirst = i;
        p.wordOpen = true;
    } else if (Transil::IsPunctuation(ch) || Transil::IsWhiteSpace(ch)) {
        if (p.wordOpen || i == 0)
            closeWord = true;
        else
            p.wordOpen = false;
    } else if ((i == m_characterCount - 1 && p.wordOpen) || i == 0) {
        closeWord = true;
    }
    if (closeWord) {
        int32_t wordLast = i == m_characterCount - 1 && letter ? i : i - 1;
        p.wordCounter += 1;
        line.wordCount += 1;
        WordInfo word{};
        word.firstCharacterIndex = p.wordFirst;
        word.lastCharacterIndex = wordLast;
        word.characterCount = wordLast - p.wordFirst + 1;
        m_textInfo->wordInfo->Add(word);
        p.wordOpen = false;
    }
}

// Underline runs: opened at an underlined character, drawn when the style or the line ends. False when the
// arrays had to grow.
__attribute__((always_inline)) inline bool SdfTextMesh::LayoutUnderline(LayoutPass& p, int32_t i)
{
    Transil::Array<SdfText_CharacterInfo>& records = p.records;
    SdfText_CharacterInfo& r = records[i];
    LineInfo& line = LayoutLines()[r.lineNumber];
    if (HasStyle(r.style, FontStyles::Underline) && i != line.lastCharacterIndex) {
        if (!p.underlineOpen) {
            p.underlineOpen = true;
            p.underlineFrom = Vector3{r.bottomLeft.x, r.baseLine + p.underlineOffset * p.lastScale, 0};
        }
    } else if (p.underlineOpen) {
        int32_t e = i != m_characterCount - 1 && (r.character == 32 || r.character == 10) ? i - 1 : i;
        SdfText_CharacterInfo& endRecord = records[std::max(e, 0)];
        Vector3 underlineTo{endRecord.topRight.x, endRecord.baseLine + p.underlineOffset * p.lastScale, 0};
        if (!DrawUnderlineMesh(p.underlineFrom, underlineTo, p.underlineVertex))
            return false;
        p.underlineOpen = false;
    }
    return true;
}

// The text's counts and the mesh arrays in its record.
void SdfTextMesh::LayoutTotals(LayoutPass& p)
{
    m_textInfo->characterCount = static_cast<int16_t>(m_characterCount);
    m_textInfo->lineCount =
        m_characterCount > 0 ? static_cast<int16_t>(p.records[m_characterCount - 1].lineNumber + 1) : 0;
    m_textInfo->wordCount = p.wordCounter == 0 || m_characterCount < 1 ? 1 : static_cast<int16_t>(p.wordCounter);
    m_textInfo->pageCount = m_pageNumber;
    m_textInfo->meshInfo.vertices = m_vertices;
    m_textInfo->meshInfo.uv0s = m_uvs;
    m_textInfo->meshInfo.uv2s = m_uv2s;
    m_textInfo->meshInfo.vertexColors = m_vertColors;
}

// Hand-over: the channels and the bounds to the mesh.
void SdfTextMesh::LayoutHandOver()
{
    if (m_renderMode == TextRenderFlags::Render && m_mesh != nullptr) {
        m_mesh->MarkDynamic();
        m_mesh->set_vertices(m_vertices);
        m_mesh->set_uv(m_uvs);
        m_mesh->set_uv2(m_uv2s);
        m_mesh->set_colors32(m_vertColors);
    }
    if (m_mesh != nullptr) {
        Vector3 centre = Vector3{(m_meshExtents.max.x + m_meshExtents.min.x) / 2.0f,
                                 (m_meshExtents.max.y + m_meshExtents.min.y) / 2.0f, 0} +
                         m_anchorOffset;
        Vector3 size{m_meshExtents.max.x - m_meshExtents.min.x, m_meshExtents.max.y - m_meshExtents.min.y, 0};
        VexilEngine::Bounds bounds{};
        bounds.Ctor(centre, size);
        m_mesh->set_bounds(bounds);
    }
}

// Auto-fit: a container of default size takes the text's size; true when it did (the pass runs again in it).
bool SdfTextMesh::LayoutAutoFit(LayoutPass& p)
{
    TextContainer* box = p.box;
    float L = p.margins.x, T = p.margins.y, R = p.margins.z, B = p.margins.w;
    m_isCharacterWrappingEnabled = false;
    if (box != nullptr && box->m_isAutoFitting && (p.defaultWidth || p.defaultHeight)) {
        if (p.defaultWidth)
            box->set_width(L + m_preferredWidth + R);
        if (p.defaultHeight)
            box->set_height(B + (T + m_maxAscender - m_meshExtents.min.y) + 2 * m_alignmentPadding.y * m_fontScale);
        if (m_isMaskingEnabled)
            isMaskUpdateRequired = true;
        return true;
    }
    return false;
}

}  // namespace SdfText
