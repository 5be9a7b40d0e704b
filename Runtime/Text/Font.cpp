/*
 * Answers where a character sits in a font's texture and how far it advances, and for dynamic
 * fonts draws missing characters into that texture with FreeType. RequestCharactersInTexture
 * drives this: it looks a glyph up, or has AddCharacterToTexture render, place and store it, and
 * when the atlas is full it rebuilds and starts over. Glyphs are listed in m_CharacterRects and
 * copied into a direct table and a sorted list for lookup. A rebuild empties all three, so
 * rectangles must be read after the request that needs them.
 */
#include "Runtime/Text/Font.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/StoredArrayTransfer.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Serialization/LabelAllocator.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Text/Internal/FontFaces.h"
#include "Runtime/Text/Internal/FontHooks.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Transil/ScriptingInvocation.h"

#include FT_BITMAP_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TextRenderingPrivate {

namespace {

// When set, glyph pixels go to the texture's own image only and one Apply uploads them at the end
// of a request; otherwise each glyph is uploaded at once.
bool g_AtlasWritesThroughImage = false;
// Depth of the rebuild notifications in progress; the script event waits until it is back at 0.
int32_t g_RebuildNotifications = 0;
int32_t g_RebuiltCount = 0;
// Holds glyphs that FreeType does not deliver as 8-bit gray; the next conversion overwrites it.
FT_Bitmap g_ScratchBitmap;
bool g_ScratchBitmapInitialised = false;

// Rounds up: 5 gives 8, 8 stays 8, 0 stays 0. The bound on p stops at 2^31, since one more shift
// would make it 0 and the loop endless.
uint32_t FontNextPowerOfTwo(uint32_t n)
{
    if (n == 0)
        return 0;
    uint32_t p = 1;
    while (p < n && p < 0x80000000u)
        p <<= 1;
    return p;
}

int32_t FontCurrentFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// Orders by index, then size, then style, the key of m_SortedCharacters. lastUsedInFrame is left
// out, so it may be changed in place without breaking the order.
bool FontCharacterLess(const CharacterInfo& a, const CharacterInfo& b)
{
    if (a.index != b.index)
        return a.index < b.index;
    if (a.size != b.size)
        return a.size < b.size;
    return a.style < b.style;
}

// The two characters of a stored kerning pair: its "first".
struct FontKerningCharacters {
    uint16_t first = 0;
    uint16_t second = 0;
    static const char* GetTypeString() { return CommonString(kCommonStringPair); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// The kerning pairs as stored: a "map", an "Array" of pairs straight under the map node, in stored order.
struct FontKerningMap {
    // Refers to the font's own list, so reading fills it directly.
    FontVector<KerningPair>& pairs;
    static const char* GetTypeString() { return CommonString(kCommonStringMap); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStoredArray(transfer, pairs, [](TransferFunction&, KerningPair&) {});  // no references
    }
};

// One advance of the per-character list old grid fonts stored: character code, advance.
struct FontOldCharacterAdvance {
    int32_t code = 0;
    float advance = 0.0f;
    static const char* GetTypeString() { return CommonString(kCommonStringPair); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(code, "first");
        transfer.Transfer(advance, "second");
    }
};

// Old grid fonts name a texture of at most this many cells; a larger grid is damaged data.
constexpr int64_t kFontMostGridCells = 65536;

}  // namespace

template <class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    // Stored unsigned; an index of -1 comes back as -1 through the casts, and
    // RebuildCharacterTables then replaces it.
    uint32_t stored = uint32_t(index);
    transfer.Transfer(stored, "index");
    index = int32_t(stored);
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(width, "width");
    transfer.Transfer(flipped, "flipped");
    transfer.AlignTo4();
    // The first layout kept no advance of its own: the glyph advanced by its width.
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        if (!transfer.StoredVersionIs(2))
            width = vert.width;
    }
}

template <class TransferFunction>
void KerningPair::Transfer(TransferFunction& transfer)
{
    // The stored form nests the two characters in a pair of their own. Copying them out and back
    // serves writing and reading alike.
    FontKerningCharacters characters{first, second};
    transfer.Transfer(characters, "first");
    first = characters.first;
    second = characters.second;
    transfer.Transfer(amount, "second");
}

Font::Font(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_FaceCache(std::make_unique<FontFaceCache>())
{
    m_Kerning = 0.0f;
    m_LineSpacing = 0.0f;
    // FindCharacter and IndexCharacter index this table without checking its size, so it must hold
    // 256 entries from the start.
    m_DirectTable.resize(256);
    // Gives m_CornerCursor a valid position before the first placement.
    ResetPacker();
}

Font::~Font()
{
    // Faces read from m_FontData close before the bytes go.
    m_FaceCache->Close();
}

void Font::Reset()
{
    Super::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    if (IsDynamic()) {
        // Rasterised glyphs are never stored: an empty list is written, a stored one read past and dropped.
        std::vector<CharacterInfo, LabelAllocator<CharacterInfo, kMemTempAlloc>> none;
        transfer.Transfer(none, "m_CharacterRects");
    } else {
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    }
    transfer.Transfer(m_Texture, "m_Texture", 1);
    FontKerningMap kerning{m_KerningValues};
    if constexpr (kIsTypeTreeKind<TransferFunction>) {
        // Entered by hand so that the node carries the vector's offset, not the wrapper's.
        transfer.EnterField("m_KerningValues", FontKerningMap::GetTypeString(), &m_KerningValues, 1);
        kerning.Transfer(transfer);
        transfer.LeaveField();
    } else {
        transfer.Transfer(kerning, "m_KerningValues", 1);
    }
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // The first layout measured the line spacing one less.
        if (transfer.StoredVersionIs(1))
            m_LineSpacing += 1.0f;
    }
    transfer.Transfer(m_PixelScale, "m_PixelScale", 1);
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // Comes after the scale and the glyph list are read, because the conversion overwrites the
        // one and appends to the other.
        if (transfer.StoredVersionAtMost(3))
            ConvertOldGridFont(transfer);
    }
    transfer.AlignTo4();
    transfer.Transfer(m_FontData, "m_FontData", 1);
    transfer.AlignTo4();
    // Stored as a float; read back truncated toward zero (an absent or non-finite size keeps the current one).
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", 1);
    if constexpr (TransferFunction::kIsReading) {
        // Converting a float outside the int range is undefined, so the value is checked before
        // the cast; 13.9 becomes 13.
        if (std::isfinite(fontSize) && std::fabs(fontSize) < 1.0e6f)
            m_FontSize = int32_t(fontSize);
        else
            VEXIL_ERROR_OBJECT("Font size out of range; the size is kept", GetInstanceID());
    }
    transfer.Transfer(m_Ascent, "m_Ascent", 1);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", 1);
    transfer.Transfer(m_FontNames, "m_FontNames", 1);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", 1);
    transfer.AlignTo4();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
    if constexpr (TransferFunction::kIsReading) {
        // The lookup is derived from the pairs, so it has to follow whenever new ones are read.
        RebuildKerningLookup();
        // Keeps the bold bit 1 and the italic bit 2 that RenderGlyph tests; 7 becomes 3.
        m_DefaultStyle &= 3;
    }
}

// Grid fonts cut their texture into X by Y equal cells, one glyph a cell, row 0 at the top; their advances came
// from a per-character list. The cells become glyphs after the ones the stored list held.
template <class TransferFunction>
void Font::ConvertOldGridFont(TransferFunction& transfer)
{
    bool gridFont = false;
    transfer.Transfer(gridFont, "m_GridFont");
    if (!gridFont)
        return;
    int32_t countX = 0;
    int32_t countY = 0;
    transfer.Transfer(countX, "m_FontCountX");
    transfer.Transfer(countY, "m_FontCountY");
    // A negative scale tells AwakeFromLoad that the glyphs are still measured in cells, because
    // the real scale needs the texture's width, which is asked there. 16 columns give -16.
    m_PixelScale = -float(countX);
    std::vector<FontOldCharacterAdvance, LabelAllocator<FontOldCharacterAdvance, kMemFont>> advances;
    transfer.Transfer(advances, "m_PerCharacterKerning");
    if (countX <= 0 || countY <= 0)
        return;
    // A 64-bit product, so large damaged counts cannot overflow before the check.
    const int64_t cells = int64_t(countX) * countY;
    if (cells > kFontMostGridCells) {
        VEXIL_ERROR_OBJECT(FormatString("Grid font of %d x %d cells is more than %d cells; no glyph made", countX,
                                        countY, int(kFontMostGridCells))
                               .c_str(),
                           GetInstanceID());
        return;
    }
    const float cellWidth = 1.0f / float(countX);
    const float cellHeight = 1.0f / float(countY);
    m_CharacterRects.reserve(m_CharacterRects.size() + size_t(cells));
    for (int32_t i = 0; i < int32_t(cells); ++i) {
        const float column = float(int16_t(i % countX));
        const float row = float(int16_t(i / countX));
        CharacterInfo info;
        info.index = i;
        info.uv.x = column * cellWidth;
        // Rows count down from the top while y grows upward: with 16 rows, row 0 starts at 0.9375
        // and row 15 at 0.
        info.uv.y = 1.0f - row * cellHeight - cellHeight;
        // Taken as the difference of the rounded edges rather than as cellWidth, so the extent
        // follows the edges.
        info.uv.width = (info.uv.x + cellWidth) - info.uv.x;
        info.uv.height = (1.0f - row * cellHeight) - info.uv.y;
        info.vert = Rectf(0.0f, 0.0f, 1.0f, -1.0f);
        // One cell wide unless a list entry says otherwise; AwakeFromLoad rescales it with the
        // rectangle.
        info.width = 1.0f;
        // List entries carry character codes and cells carry indices: with a start offset of 32,
        // code 65 sets cell 33. If a code is listed twice, the later entry wins.
        for (const FontOldCharacterAdvance& advance : advances)
            if (int64_t(advance.code) - m_AsciiStartOffset == i)
                info.width = advance.advance;
        m_CharacterRects.push_back(info);
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Font, 128, false)

void Font::InitializeClass() { StartFreeType(); }

void Font::CleanupClass()
{
    // Freeing the bitmap needs the library, so it must come before StopFreeType.
    if (g_ScratchBitmapInitialised && GetFreeTypeLibrary() != nullptr)
        FT_Bitmap_Done(GetFreeTypeLibrary(), &g_ScratchBitmap);
    g_ScratchBitmapInitialised = false;
    StopFreeType();
}

void Font::SetAtlasWritesThroughImage(bool throughImage) { g_AtlasWritesThroughImage = throughImage; }
bool Font::AtlasWritesThroughImage() { return g_AtlasWritesThroughImage; }

std::vector<Font*> Font::ResolveFallbackFonts() const
{
    std::vector<Font*> fonts;
    // Resolved at each call, so a fallback that is gone is skipped; the order is kept.
    for (const PPtr<Font>& fallback : m_FallbackFonts) {
        if (Font* font = fallback)
            fonts.push_back(font);
    }
    return fonts;
}

// Mode 1 folds to upper case and mode 2 to lower. Both first cut the code to its low byte read as
// signed, so 0xE9 becomes -23. In mode 1 with a start offset of 32, 'a' (97) becomes 65 and then
// index 33. Other modes keep the full code.
int32_t Font::CharacterToIndex(uint32_t code) const
{
    int32_t value = int32_t(code);
    if (m_ConvertCase == 1 || m_ConvertCase == 2) {
        value = int32_t(int8_t(uint8_t(code & 0xFF)));
        if (m_ConvertCase == 2 && value >= 'A' && value <= 'Z')
            value += 'a' - 'A';
        if (m_ConvertCase == 1 && value >= 'a' && value <= 'z')
            value -= 'a' - 'A';
    }
    return value - m_AsciiStartOffset;
}

void Font::CheckOverrides(int32_t& size, int32_t& style) const
{
    // Glyphs of the font's own size are kept under size 0: in a font of size 16, a request for 16
    // looks up 0.
    if (size == m_FontSize)
        size = 0;
    if (IsDynamic())
        return;
    // Such a font has one size and style, so a differing request is reported and answered with the
    // default glyph.
    if (size != 0 || style != 0) {
        VEXIL_ERROR("Font size and style overrides are only supported for dynamic fonts.");
        size = 0;
        style = 0;
    }
}

// Keys with index 0 to 255, size 0 and style 0 live in the direct table, the rest in the sorted
// list. The result points into one of them, so it must not be kept while glyphs are added or the
// tables rebuilt.
const CharacterInfo* Font::FindCharacter(int32_t index, int32_t size, int32_t style, bool skipEmptyDirect) const
{
    if (index >= 0 && index < 256 && size == 0 && style == 0) {
        const CharacterInfo& direct = m_DirectTable[size_t(index)];
        // A direct entry exists for each index, used or not. Callers that pass false accept an
        // unused one as an empty rectangle. With true, a zero width counts as missing, and the
        // search below then finds nothing, as IndexCharacter keeps such keys out of the sorted
        // list.
        if (!skipEmptyDirect)
            return &direct;
        if (direct.width != 0.0f)
            return &direct;
    }
    CharacterInfo probe;
    probe.index = index;
    probe.size = size;
    probe.style = style;
    auto found = std::lower_bound(m_SortedCharacters.begin(), m_SortedCharacters.end(), probe, FontCharacterLess);
    if (found != m_SortedCharacters.end() && found->index == index && found->size == size && found->style == style)
        return &*found;
    return nullptr;
}

CharacterInfo* Font::FindCharacterMutable(int32_t index, int32_t size, int32_t style)
{
    // The object is not const here, so the cast only lifts what FindCharacter added; it lets
    // HasCharacterInTexture stamp the entry.
    return const_cast<CharacterInfo*>(FindCharacter(index, size, style, true));
}

void Font::GetCharacterRenderInfo(uint32_t code, int32_t size, int32_t style, Rectf& vert, Rectf& uv,
                                  bool& flipped) const
{
    CheckOverrides(size, style);
    const CharacterInfo* info = FindCharacter(CharacterToIndex(code), size, style, false);
    if (info == nullptr) {
        // A missing glyph gives empty rectangles, so it takes up no area when drawn.
        vert = uv = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        flipped = false;
        return;
    }
    vert = info->vert;
    uv = info->uv;
    flipped = info->flipped;
}

bool Font::HasCharacterInTexture(uint32_t code, int32_t size, int32_t style)
{
    CheckOverrides(size, style);
    CharacterInfo* info = FindCharacterMutable(CharacterToIndex(code), size, style);
    if (info == nullptr)
        return false;
    // The stamp protects the glyph: RequestCharactersInTexture carries those stamped in the
    // current frame over a rebuild.
    info->lastUsedInFrame = FontCurrentFrame();
    return true;
}

bool Font::HasCharacter(uint32_t code, int32_t size, int32_t style)
{
    // A dynamic font claims each code from 32 up without asking its faces, since its glyphs are
    // made on request.
    if (IsDynamic())
        return code >= 32;
    return HasCharacterInTexture(code, size, style);
}

float Font::GetCharacterAdvance(uint32_t code, int32_t size, int32_t style) const
{
    CheckOverrides(size, style);
    const CharacterInfo* info = FindCharacter(CharacterToIndex(code), size, style, true);
    // m_Kerning scales the advance: a width of 10 at 1.5 gives 15. A missing glyph gives 0, which
    // GetCharacterIndexAtWidth takes as a failure.
    return info != nullptr ? info->width * m_Kerning : 0.0f;
}

void Font::RebuildKerningLookup()
{
    // Sorts a copy, so m_KerningValues keeps its stored order for writing. The sort is stable and
    // GetKerning takes the first match, so of duplicate pairs the first stored one counts.
    m_KerningLookup = m_KerningValues;
    std::stable_sort(m_KerningLookup.begin(), m_KerningLookup.end(), [](const KerningPair& a, const KerningPair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
}

bool Font::GetKerning(uint16_t first, uint16_t second, float& amount) const
{
    auto found =
        std::lower_bound(m_KerningLookup.begin(), m_KerningLookup.end(), std::make_pair(first, second),
                         [](const KerningPair& pair, const std::pair<uint16_t, uint16_t>& key) {
                             return pair.first != key.first ? pair.first < key.first : pair.second < key.second;
                         });
    // lower_bound stops at the first pair not below the key, which may be a different pair.
    // Without a match, amount is left as it was.
    if (found == m_KerningLookup.end() || found->first != first || found->second != second)
        return false;
    amount = found->amount;
    return true;
}

Texture* Font::GetTexture() const
{
    // The font's own texture comes first; the material's main texture serves when there is none.
    if (Texture* texture = m_Texture)
        return texture;
    if (Material* material = m_DefaultMaterial)
        return material->GetTexture(FastPropertyName::FromString("_MainTex"));
    return nullptr;
}

Material* Font::GetMaterial() const { return m_DefaultMaterial; }

void Font::RebuildCharacterTables()
{
    m_DirectTable.assign(256, CharacterInfo());
    m_SortedCharacters.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i) {
        // A glyph with index -1 takes its place in the list as its index.
        if (m_CharacterRects[i].index == -1)
            m_CharacterRects[i].index = int32_t(i);
        IndexCharacter(m_CharacterRects[i]);
    }
}

void Font::AddCharacterInfo(const CharacterInfo& info)
{
    // The list and the lookup tables each get a copy, so stamps made later through the tables do
    // not reach m_CharacterRects.
    m_CharacterRects.push_back(info);
    IndexCharacter(info);
}

void Font::IndexCharacter(const CharacterInfo& info)
{
    // A repeated key overwrites the entry here, while in the sorted list below the first one
    // stays.
    if (info.index >= 0 && info.index < 256 && info.size == 0 && info.style == 0) {
        m_DirectTable[size_t(info.index)] = info;
        return;
    }
    auto at = std::lower_bound(m_SortedCharacters.begin(), m_SortedCharacters.end(), info, FontCharacterLess);
    if (at != m_SortedCharacters.end() && !FontCharacterLess(info, *at))
        return;
    // Inserted in place to keep the order that the binary search in FindCharacter relies on.
    m_SortedCharacters.insert(at, info);
}

void Font::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Finishes what ConvertOldGridFont began: 16 columns on a texture 256 wide give s = 16 / 256 =
    // 0.0625, so a cell becomes 16 wide and an advance of 0.5 becomes 8. Without a texture s is 1.
    // The scale is positive afterwards, so the glyphs are not scaled twice.
    if (m_PixelScale < 0.0f) {
        Texture* texture = GetTexture();
        const float s =
            texture != nullptr && texture->GetDataWidth() > 0 ? -m_PixelScale / float(texture->GetDataWidth()) : 1.0f;
        m_PixelScale = s;
        for (CharacterInfo& info : m_CharacterRects) {
            info.vert = Rectf(0.0f, 0.0f, 1.0f / s, -1.0f / s);
            info.width /= s;
        }
        m_LineSpacing /= s;
    }
    // Must follow the scaling above, as the tables hold copies.
    RebuildCharacterTables();
    RebuildKerningLookup();
    if (IsDynamic()) {
        if (m_FontNames.empty()) {
            VEXIL_ERROR("Font does not contain font names!");
            m_FontNames.push_back("Arial");
        }
        // Opens the embedded face and settles the metrics; RebuildTexture then leaves an empty
        // atlas for requests to fill.
        LoadFontData();
        RebuildTexture();
        // Bit 1 of awakeMode chooses between a dynamic font's own event here and the general
        // notification below.
        if (awakeMode & 1)
            InvokeFontTextureRebuilt(*this);
    }
    if ((awakeMode & 1) == 0)
        NotifyFontTextureRebuilt();
}

void Font::LoadFontData()
{
    FT_Library library = GetFreeTypeLibrary();
    // Opens the embedded data once; a cache that already has faces skips it.
    if (!m_FontData.empty() && m_FaceCache->faces.empty() && library != nullptr) {
        FT_Face face = nullptr;
        // FreeType reads from this memory for as long as the face is open, so m_FontData must not
        // change or move while the cache holds the face.
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(m_FontData.data()), FT_Long(m_FontData.size()),
                               0, &face) != 0 ||
            face == nullptr) {
            VEXIL_ERROR("Failed to load font from memory");
        } else {
            const std::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
            // Put first so that ComputeMetricsFromFace tries the embedded face before the other
            // names.
            if (m_FontNames.empty() || m_FontNames.front() != family)
                m_FontNames.insert(m_FontNames.begin(), family);
            const int32_t style = TextStyleFromFreeType(face->style_flags);
            m_FaceCache->faces[FontFaceKey{family, style}] = face;
            // A bold or italic file is entered as plain too, since the metrics are asked with
            // style 0. That entry gets a face object of its own, not the same pointer twice.
            if (style != 0) {
                FT_Face plain = nullptr;
                if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(m_FontData.data()),
                                       FT_Long(m_FontData.size()), 0, &plain) == 0)
                    m_FaceCache->faces[FontFaceKey{family, 0}] = plain;
            }
        }
    }
    // A stored ascent is kept, and 0 means it has to be measured. The fallback names are tried
    // when none of the font's own gives a usable face.
    if (m_Ascent == 0.0f && !ComputeMetricsFromFace(m_FontNames, m_FontSize))
        ComputeMetricsFromFace(FallbackFontNames(), m_FontSize);
}

bool Font::ComputeMetricsFromFace(std::span<const std::string> names, int32_t size)
{
    const std::vector<Font*> fallbacks = ResolveFallbackFonts();
    for (const std::string& name : names) {
        FT_Face face = GetFaceForKey(*m_FaceCache, FontFaceKey{name, 0}, fallbacks);
        // units_per_EM is the divisor below, so a face that has 0 there cannot be measured this
        // way.
        if (face == nullptr || face->units_per_EM == 0)
            continue;
        FT_Set_Pixel_Sizes(face, FT_UInt(std::clamp(size, 1, kLargestGlyphSize)), 0);
        const float ppem = float(face->size->metrics.y_ppem);
        // Design units become pixels: an ascender of 800 in a face of 1000 units per em at 16
        // pixels gives 12.8.
        m_Ascent = float(face->ascender) * ppem / float(face->units_per_EM);
        m_LineSpacing = float(face->height) * ppem / float(face->units_per_EM);
        return true;
    }
    return false;
}

// On success glyph.pixels points into the face's glyph slot or the shared scratch bitmap, so it
// must be copied before the next glyph is rendered. It is null for a glyph without pixels, such as
// a space.
bool Font::RenderGlyph(uint32_t code, int32_t size, int32_t style, Glyph& glyph)
{
    glyph = Glyph();
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr)
        return false;
    if (size == 0)
        size = m_FontSize;
    if (size <= 0 || size > kLargestGlyphSize)
        return false;
    FT_Face face = FindFaceForCharacter(*m_FaceCache, m_FontNames, ResolveFallbackFonts(), style, FT_ULong(code));
    if (face == nullptr) {
        // The built-in font is the last resort; the test against this keeps it from searching
        // itself twice.
        Font* builtin = GetBuiltinFont();
        if (builtin != nullptr && builtin != this)
            face = FindFaceForCharacter(builtin->GetFaceCache(), builtin->m_FontNames, builtin->ResolveFallbackFonts(),
                                        style, FT_ULong(code));
    }
    if (face == nullptr)
        return false;
    FT_Matrix matrix;
    // These are 16.16 fixed point, with 65536 as 1. Bold that the face lacks is imitated by
    // stretching x by 1.25 (81920 / 65536), italic by a slant of 0.25 (16384 / 65536).
    matrix.xx = (style & 1) && !(face->style_flags & FT_STYLE_FLAG_BOLD) ? 81920 : 65536;
    matrix.xy = (style & 2) && !(face->style_flags & FT_STYLE_FLAG_ITALIC) ? 16384 : 0;
    matrix.yx = 0;
    matrix.yy = 65536;
    // Set for plain glyphs too, because a face keeps the transform of the last glyph drawn with
    // it.
    FT_Set_Transform(face, &matrix, nullptr);
    // Sizes are in 1/64 point, and at 72 dots per inch a point is a pixel: size 16 passes 1024.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(size) * 64, 72, 72) != 0)
        return false;
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
    // Index 0 is the face's missing-character glyph, which is treated as a failure.
    if (index == 0)
        return false;
    FT_Int32 flags = FT_LOAD_NO_HINTING;
    switch (m_FontRenderingMode) {
    case 0:
    case 3:
        flags = FT_LOAD_NO_HINTING;
        break;
    case 1:
        flags = FT_LOAD_DEFAULT;
        break;
    // The mono target yields 1 bit a pixel, which is expanded to gray further down.
    case 2:
        flags = FT_LOAD_TARGET_MONO;
        break;
    default:
        // The glyph is still drawn, without hinting.
        VEXIL_ERROR("Unknown font rendering mode.");
        break;
    }
    if (FT_Load_Glyph(face, index, flags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    // The render mode sits in bits 16 to 19 of the load flags, so rendering follows the target
    // chosen above. A glyph loaded as a bitmap needs no rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_Render_Mode((flags >> 16) & 15)) != 0)
        return false;
    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY && bitmap->width * bitmap->rows != 0) {
        if (!g_ScratchBitmapInitialised) {
            FT_Bitmap_Init(&g_ScratchBitmap);
            g_ScratchBitmapInitialised = true;
        }
        if (FT_Bitmap_Convert(library, bitmap, &g_ScratchBitmap, 4) != 0)
            return false;
        if (g_ScratchBitmap.num_grays != 256 && g_ScratchBitmap.num_grays > 1) {
            // Stretches the levels to the range 0 to 255: a mono glyph has 2 levels, so scale is
            // 255 and a set pixel of 1 becomes 255.
            const float scale = 255.0f / float(g_ScratchBitmap.num_grays - 1);
            const size_t bytes = size_t(std::abs(g_ScratchBitmap.pitch)) * g_ScratchBitmap.rows;
            for (size_t i = 0; i < bytes; ++i)
                g_ScratchBitmap.buffer[i] = uint8_t(std::min(255.0f, std::floor(g_ScratchBitmap.buffer[i] * scale)));
        }
        bitmap = &g_ScratchBitmap;
    }
    glyph.width = int32_t(bitmap->width);
    glyph.rows = int32_t(bitmap->rows);
    glyph.pitch = std::abs(bitmap->pitch);
    glyph.pixels = glyph.width * glyph.rows != 0 ? bitmap->buffer : nullptr;
    // Measured from the ascent with a negative height, so it extends downward: a bitmap top of 12
    // and an ascent of 14.5 give y = -2.5.
    glyph.vert =
        Rectf(float(slot->bitmap_left), float(slot->bitmap_top) - m_Ascent, float(glyph.width), -float(glyph.rows));
    // The advance comes in 1/64 pixel and is rounded to the nearest whole one: 600 / 64 = 9.375
    // gives 9.
    glyph.advance = std::floor(float(slot->advance.x) / 64.0f + 0.5f);
    return true;
}

void Font::ResetPacker()
{
    m_Placed.clear();
    m_Corners.clear();
    m_Corners.insert({0, 0});
    // Clearing the corners has made the old cursor invalid, so it must be set anew. m_BlockNumber
    // is left to the callers.
    m_CornerCursor = m_Corners.begin();
}

bool Font::RectFits(int32_t x, int32_t y, int32_t w, int32_t h) const
{
    if (x < 0 || y < 0 || int64_t(x) + w > m_BlockSize || int64_t(y) + h > m_BlockSize)
        return false;
    for (const PlacedRect& r : m_Placed) {
        // Edges may touch: a rectangle from x 0 to 10 leaves room for one that starts at 10.
        if (x < r.x + r.w && r.x < x + w && y < r.y + r.h && r.y < y + h)
            return false;
    }
    return true;
}

// The atlas is cut into square blocks that are filled one after another; a block once left is not
// tried again until RebuildTexture starts over. Within a block the free corners are tried from the
// cursor on, then again from the first.
bool Font::PlaceInBlock(int32_t w, int32_t h, int32_t& outX, int32_t& outY)
{
    // A 512 by 256 texture with blocks of 128 has 2 * 4 = 8.
    const int64_t blocks =
        m_BlockSize > 0 ? int64_t(m_TexHeight / uint32_t(m_BlockSize)) * int64_t(m_TexWidth / uint32_t(m_BlockSize))
                        : 0;
    for (;;) {
        const bool fromFirst = m_CornerCursor == m_Corners.begin();
        for (auto it = m_CornerCursor; it != m_Corners.end(); ++it) {
            int32_t x = it->first, y = it->second;
            if (!RectFits(x, y, w, h))
                continue;
            // Slides left and then toward y 0, to close gaps beside rectangles already placed.
            while (x >= 1 && RectFits(x - 1, y, w, h))
                --x;
            while (y >= 1 && RectFits(x, y - 1, w, h))
                --y;
            m_Placed.push_back({x, y, w, h});
            // Taken before the erase, which invalidates the current iterator. If it is the end,
            // the next call scans nothing and wraps to the first corner.
            auto next = std::next(it);
            m_Corners.erase(it);
            // The used corner gives way to two: one beside the rectangle and one past its height.
            m_Corners.insert({x + w, y});
            m_Corners.insert({x, y + h});
            m_CornerCursor = next;
            outX = x;
            outY = y;
            return true;
        }
        if (!fromFirst) {
            m_CornerCursor = m_Corners.begin();
            continue;
        }
        // The last block is full. A glyph larger than a block ends here too, after each remaining
        // block was tried.
        if (m_BlockNumber + 1 >= blocks)
            return false;
        ++m_BlockNumber;
        ResetPacker();
    }
}

// pixels must hold rows of exactly width bytes, with no padding between them.
void Font::WriteAtlasPixels(Texture2D& texture, int32_t x, int32_t y, int32_t width, int32_t rows,
                            const uint8_t* pixels)
{
    if (width <= 0 || rows <= 0)
        return;
    // The texture's own image always holds the atlas too: whatever uploads it again (the texture waking after
    // the font that filled it, a device that lost its textures) uploads the glyphs, not stale pixels.
    PixelImageView image;
    const bool hasImage = texture.GetWritableImage(image, 0, 0);
    if (hasImage && image.GetFormat() == kTexFormatAlpha8) {
        for (int32_t r = 0; r < rows; ++r) {
            if (y + r >= image.GetHeight())
                break;
            // Clipped at the image's right edge, as rows are at its height.
            const int32_t copy = std::min(width, image.GetWidth() - x);
            if (copy > 0)
                std::memcpy(image.GetRow(y + r) + x, pixels + size_t(r) * size_t(width), size_t(copy));
        }
    }
    if (g_AtlasWritesThroughImage) {
        // Nothing is uploaded in this mode; the flag tells RequestCharactersInTexture to apply the
        // image once at the end.
        m_TextureChanged = hasImage || m_TextureChanged;
        return;
    }
    if (IsGfxDevice())
        GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), pixels, width * rows, 0, x, y, width, rows,
                                              kTexFormatAlpha8, texture.GetColorSpace());
}

// False means no texture or no room, and the caller answers it with a rebuild. A glyph that cannot
// be rendered counts as done.
bool Font::AddCharacterToTexture(uint32_t code, int32_t size, int32_t style)
{
    Texture2D* texture = dynamic_cast<Texture2D*>(static_cast<Texture*>(m_Texture));
    if (texture == nullptr)
        return false;
    CharacterInfo info;
    info.index = int32_t(code) - m_AsciiStartOffset;
    // The same size key that CheckOverrides makes, or later lookups would miss the glyph.
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.lastUsedInFrame = FontCurrentFrame();
    Glyph glyph;
    // The default style affects the drawing only; the key keeps the requested style, since lookups
    // do not add the default.
    if (!RenderGlyph(code, size, style | int32_t(m_DefaultStyle), glyph)) {
        AddCharacterInfo(info);  // recorded empty: not retried
        return true;
    }
    int32_t width = glyph.width, rows = glyph.rows;
    const uint8_t* pixels = glyph.pixels;
    bool flipped = false;
    if (pixels != nullptr) {
        m_GlyphBuffer.resize(size_t(width) * size_t(rows));
        // A glyph 3 wide and 2 high becomes 2 wide and 3 high: its pixel (0, 0) goes to 2 * 2 + 1
        // = 5, the last, and pixel (2, 1) goes to 0.
        if (rows < width) {
            // Rotated by 90 degrees: wide glyphs are stored tall.
            for (int32_t j = 0; j < rows; ++j)
                for (int32_t i = 0; i < width; ++i)
                    m_GlyphBuffer[size_t(width - 1 - i) * size_t(rows) + size_t(rows - 1 - j)] =
                        pixels[size_t(j) * size_t(glyph.pitch) + size_t(i)];
            std::swap(width, rows);
            flipped = true;
        } else {
            // Copied row by row, since source rows may be padded up to the pitch.
            for (int32_t j = 0; j < rows; ++j)
                std::memcpy(&m_GlyphBuffer[size_t(j) * size_t(width)], pixels + size_t(j) * size_t(glyph.pitch),
                            size_t(width));
        }
        pixels = m_GlyphBuffer.data();
    }
    const int32_t p = m_CharacterPadding;
    Rectf vert = glyph.vert;
    // Grows the rectangle by the padding on each side; y goes up because the height is negative.
    vert.x -= float(p);
    vert.y += float(p);
    vert.width += float(2 * p);
    vert.height -= float(2 * p);
    int32_t x = 0, y = 0;
    // The spacing is part of the reserved area but not of uv, so it stays as a gap between
    // neighbours.
    const int32_t w = width + m_CharacterSpacing + 2 * p, h = rows + m_CharacterSpacing + 2 * p;
    if (!PlaceInBlock(w, h, x, y))
        return false;
    const int32_t blockSize = m_BlockSize;
    // Blocks run along x and then on to the next row: block 5 of size 128 in a texture 512 wide
    // starts at x = 640 % 512 = 128 and y = 128 * (640 / 512) = 128.
    const int32_t tx = int32_t((int64_t(m_BlockNumber) * blockSize) % int64_t(m_TexWidth)) + x;
    const int32_t ty = int32_t(blockSize * ((int64_t(m_BlockNumber) * blockSize) / int64_t(m_TexWidth))) + y;
    if (pixels != nullptr)
        WriteAtlasPixels(*texture, tx + p, ty + p, width, rows, pixels);
    const float tw = float(m_TexWidth), th = float(m_TexHeight);
    // Starts at the far edge with a negative height, to match vert: 16 rows at ty 0 in a height of
    // 256, without padding, give y 0.0625 and height -0.0625.
    info.uv =
        Rectf(float(tx) / tw, float(ty + rows + 2 * p) / th, float(width + 2 * p) / tw, -float(rows + 2 * p) / th);
    info.vert = vert;
    info.width = glyph.advance;
    info.flipped = flipped;
    AddCharacterInfo(info);
    return true;
}

bool Font::RebuildTexture()
{
    if (!IsDynamic())
        return true;
    // The atlas is about to be wiped, so the stored rectangles go first, even if a later step
    // fails.
    m_CharacterRects.clear();
    RebuildCharacterTables();
    const uint32_t limit = uint32_t(std::clamp(GetGraphicsCaps().maxTextureSize, 1, int32_t(kAtlasLimit)));
    // The sizes fall back to the limit, so a later rebuild can go through at the largest size
    // allowed.
    if (m_TexWidth > limit || m_TexHeight > limit) {
        VEXIL_ERROR(
            "Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
            "single texture. Try using less text or a smaller font size.");
        m_TexWidth = m_TexHeight = limit;
        return false;
    }
    Texture2D* texture = dynamic_cast<Texture2D*>(static_cast<Texture*>(m_Texture));
    if (texture == nullptr)
        return false;
    // In this mode WriteAtlasPixels writes to the image alone, so the texture must keep one.
    if (g_AtlasWritesThroughImage)
        texture->SetIsReadable(true);
    // A texture that already matches is kept and just cleared below.
    const bool reuse = texture->GetDataWidth() == int32_t(m_TexWidth) &&
                       texture->GetDataHeight() == int32_t(m_TexHeight) &&
                       texture->GetTextureFormat() == kTexFormatAlpha8 && texture->IsUploaded();
    if (!reuse) {
        if (!texture->InitTexture(int32_t(m_TexWidth), int32_t(m_TexHeight), kTexFormatAlpha8, 0, 1))
            return false;
        texture->Apply(false, false);
        // A material bound to the atlas before it had pixels (a loaded font's texture has none) holds it as a
        // texture of no dimension: bind it again now that it is a 2D texture.
        if (Material* material = m_DefaultMaterial) {
            const FastPropertyName mainTex = FastPropertyName::FromString("_MainTex");
            if (material->HasProperty(mainTex) && material->GetTexture(mainTex) == texture)
                material->SetTexture(mainTex, texture);
        }
    }
    // Clears the previous glyphs, which would otherwise show in the padding and spacing that new
    // ones leave unwritten.
    std::vector<uint8_t> zeros(size_t(m_TexWidth) * m_TexHeight, 0);
    WriteAtlasPixels(*texture, 0, 0, int32_t(m_TexWidth), int32_t(m_TexHeight), zeros.data());
    if (g_AtlasWritesThroughImage) {
        texture->Apply(false, false);
        m_TextureChanged = false;
    }
    ResetPacker();
    m_BlockNumber = 0;
    // A block is eight times the font size, rounded up: size 20 gives 160 and then 256. It does
    // not shrink, except to fit the texture's width.
    const uint32_t wanted =
        FontNextPowerOfTwo(uint32_t(std::clamp(int64_t(m_FontSize) * 8, int64_t(0), int64_t(kAtlasLimit))));
    m_BlockSize = int32_t(std::min<uint32_t>(m_TexWidth, std::max<uint32_t>(uint32_t(m_BlockSize), wanted)));
    return true;
}

void Font::GrowTexture(int32_t largestSize)
{
    // Doubles the smaller side, or the height when they are equal: 256 by 256 becomes 256 by 512
    // and then 512 by 512. Only the numbers change here; RebuildTexture must follow to make the
    // texture and check the limit.
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    // Makes room for the largest glyph asked for: size 100 gives 400 and then 512, cut to the
    // texture's width.
    const uint32_t wanted =
        FontNextPowerOfTwo(uint32_t(std::clamp(int64_t(largestSize) * 4, int64_t(0), int64_t(kAtlasLimit))));
    m_BlockSize = int32_t(std::min<uint32_t>(m_TexWidth, std::max<uint32_t>(uint32_t(m_BlockSize), wanted)));
}

bool Font::RequestCharactersInTexture(const char16_t* characters, int32_t count, int32_t size, int32_t style,
                                      const std::vector<TextFormatChange>* changes)
{
    if (!IsDynamic())
        return true;
    if (static_cast<Texture*>(m_Texture) == nullptr && !RebuildTexture())
        return false;
    struct Wanted {
        uint32_t code;
        int32_t size;   // -1: from the format state
        int32_t style;  // -1: from the format state
    };
    std::vector<Wanted> wanted;
    wanted.reserve(size_t(std::max(count, 0)));
    // -1 makes the loop below take size and style from the formatting in force at that character.
    for (int32_t i = 0; i < count; ++i)
        wanted.push_back({characters[i], -1, -1});
    bool joined = false;
    bool rebuilt = false;
    bool reportedOversize = false;
    int32_t largest = 0;
    // Each round starts again from the first character, because a rebuild has emptied the atlas.
    for (;;) {
        TextFormatStack stack;
        TextFormatState seed;
        seed.style = style;
        seed.size = size;
        stack.push_back(seed);
        size_t nextChange = 0;
        bool overflow = false;
        for (size_t c = 0; c < wanted.size(); ++c) {
            // Entries from count on are glyphs joined from the old atlas; they carry their own
            // size and style.
            if (changes != nullptr && int64_t(c) < int64_t(count)) {
                // The changes must be sorted by start. A tag's own characters are skipped: one of
                // length 3 at position 5 moves c to 8.
                while (nextChange < changes->size() && (*changes)[nextChange].start <= int32_t(c)) {
                    const TextFormatChange& change = (*changes)[nextChange++];
                    ApplyFormatChange(stack, change);
                    c += size_t(std::max(change.length, 0));
                }
                if (c >= size_t(count)) {
                    // The loop's increment then brings c to count, where the joined entries begin.
                    c = size_t(count) - 1;  // the tags ran to the end of the text
                    continue;
                }
            }
            const Wanted& entry = wanted[c];
            int32_t glyphSize = entry.size != -1 ? entry.size : stack.back().size;
            const int32_t glyphStyle = entry.style != -1 ? entry.style : stack.back().style;
            if (glyphSize == 0)
                glyphSize = m_FontSize;
            if (entry.code < 32)
                continue;
            if (glyphSize <= 0 || glyphSize > kLargestGlyphSize) {
                if (!reportedOversize)
                    VEXIL_ERROR(FormatString("Font size %d is beyond what a glyph atlas can hold (1 to %d): those "
                                             "characters are not rendered.",
                                             int(glyphSize), int(kLargestGlyphSize))
                                    .c_str());
                reportedOversize = true;
                continue;
            }
            largest = std::max(largest, glyphSize);
            // This also stamps the glyph as used, which the overflow handling below relies on.
            if (HasCharacterInTexture(entry.code, glyphSize, glyphStyle))
                continue;
            if (AddCharacterToTexture(entry.code, glyphSize, glyphStyle)) {
                continue;
            }
            overflow = true;
            break;
        }
        if (!overflow)
            break;
        // On the first overflow the glyphs stamped in this frame join the list, so that text which
        // asked for them earlier in the frame still finds them after the rebuild. The others are
        // dropped.
        if (!joined) {
            const int32_t frame = FontCurrentFrame();
            const size_t glyphCount = m_CharacterRects.size();
            auto addStamped = [&](const CharacterInfo& info) {
                // Empty records are left out. A stored size of 0 turns back into the font size in
                // the loop above.
                if (info.lastUsedInFrame == frame && (info.width != 0.0f || info.vert.width != 0.0f))
                    wanted.push_back({uint32_t(info.index + m_AsciiStartOffset), info.size, info.style});
            };
            for (const CharacterInfo& info : m_DirectTable)
                addStamped(info);
            for (const CharacterInfo& info : m_SortedCharacters)
                addStamped(info);
            joined = true;
            // When the list is longer than four fifths of the old glyph count, a rebuild at the
            // same size would free too little: 85 wanted against 100 grows the atlas, 50 against
            // 100 just repacks it.
            if (double(wanted.size()) > 0.8 * double(glyphCount))
                GrowTexture(largest);
        } else {
            // One rebuild was not enough, so the atlas grows each round until the text fits or
            // RebuildTexture fails at the limit.
            GrowTexture(largest);
        }
        if (!RebuildTexture())
            return false;
        rebuilt = true;
    }
    Texture2D* texture = dynamic_cast<Texture2D*>(static_cast<Texture*>(m_Texture));
    // One upload covers the glyphs written during this request.
    if (g_AtlasWritesThroughImage && m_TextureChanged && texture != nullptr) {
        texture->Apply(false, false);
        m_TextureChanged = false;
    }
    // A hook may ask for characters and so cause another rebuild. The counter keeps that inner
    // request from raising the event, which waits until the outermost notification is done.
    if (rebuilt) {
        ++g_RebuildNotifications;
        NotifyFontTextureRebuilt();
        --g_RebuildNotifications;
        if (g_RebuildNotifications == 0)
            InvokeFontTextureRebuilt(*this);
    }
    return true;
}

int32_t Font::GetCharacterIndexAtWidth(const char16_t* text, int32_t count, int32_t size, int32_t style, float width)
{
    RequestCharactersInTexture(text, count, m_FontSize, 0);
    float sum = 0.0f;
    for (int32_t k = 0; k < count; ++k) {
        const float advance = GetCharacterAdvance(text[k], size, style);
        if (advance == 0.0f)
            return -1;
        sum += advance;
        // With advances of 10 each and a width of 25, the sum first exceeds it at 30, so the
        // result is 2. Text that fits gives count.
        if (sum > width)
            return k;
    }
    return count;
}

void RebuildAllFontTextures()
{
    std::vector<Object*> fonts;
    FindObjectsOfType(Font::GetClassIDStatic(), &fonts, false);
    // Fonts that are not dynamic return at once. The one notification comes after the loop, when
    // no dynamic font still lists its old glyphs.
    for (Object* object : fonts)
        static_cast<Font*>(object)->RebuildTexture();
    NotifyFontTextureRebuilt();
}

void NotifyFontTextureRebuilt()
{
    // Counted first, so a hook that reads the count sees the new value.
    ++g_RebuiltCount;
    RunFontTextureRebuiltHooks();
}

int32_t FontTextureRebuiltCount() { return g_RebuiltCount; }

namespace {
// An ID rather than a pointer, so a font that was destroyed resolves to null and is looked up
// again.
SInt32 g_BuiltinFontID = 0;
int32_t g_RebuiltEvents = 0;
FontRebuiltHook g_RebuiltHook = nullptr;
}  // namespace

Font* GetBuiltinFont()
{
    if (Font* font = PPtr<Font>::FromInstanceID(g_BuiltinFontID))
        return font;
    // The built-in resource, looked up once it is registered and remembered.
    DefaultResourceRegistry* registry = DefaultResourceRegistry::InstanceIfCreated();
    // Nothing is remembered in this case, so later calls try again.
    if (registry == nullptr || !registry->IsRegistered())
        return nullptr;
    Font* font = static_cast<Font*>(registry->Find(Font::GetClassIDStatic(), "Arial.ttf"));
    g_BuiltinFontID = font != nullptr ? font->GetInstanceID() : 0;
    return font;
}
void SetBuiltinFont(Font* font) { g_BuiltinFontID = font != nullptr ? font->GetInstanceID() : 0; }
void InvokeFontTextureRebuilt(Font& font)
{
    // Counts calls, even when there is no script side to receive them.
    ++g_RebuiltEvents;
    // The script side's Font.textureRebuilt and the font's own callback.
    TransilManager* manager = GetTransilManager();
    if (manager != nullptr) {
        if (ScriptingMethodPtr method = manager->GetCommonClasses().m_Font_InvokeTextureRebuilt_Internal)
            CallStaticMethodWithObject(method, &font);
    }
}
int32_t FontTextureRebuiltEventCount() { return g_RebuiltEvents; }
// There is one hook: a new one replaces the old, and null turns it off.
void SetFontTextureRebuiltHook(FontRebuiltHook hook) { g_RebuiltHook = hook; }
void RunFontTextureRebuiltHooks()
{
    if (g_RebuiltHook != nullptr)
        g_RebuiltHook();
}

}  // namespace TextRenderingPrivate
