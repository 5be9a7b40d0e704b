/*
 * Registers the font asset's types with the scripting runtime and turns a font's raw records into
 * the lookup tables that text layout reads. Face info goes in first, because AddGlyphInfo takes
 * the record count and padding from it; ReadFontDefinition then builds the glyph dictionary, the
 * kerning dictionary and the line-breaking sets. OnEnable triggers that build when no glyph
 * dictionary exists yet. FindKerningPair answers from the kerning dictionary through a bit table
 * it rebuilds whenever that dictionary is replaced or changed. Kerning keys pack two character
 * codes into one 32-bit integer, and the packing has to be identical wherever a key is made.
 */
#include "Packages/DistanceFieldText/SdfTextMeshFont.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace SdfText {

TRANSIL_DEFINE_CLASS(FaceInfo, "SdfText", "FaceInfo", "Packages", Transil::Object)
{
    b.Flags(Transil::kClassPublic | Transil::kClassSerializable);
}
TRANSIL_DEFINE_CLASS(GlyphInfo, "SdfText", "GlyphInfo", "Packages", Transil::Object)
{
    b.Flags(Transil::kClassPublic | Transil::kClassSerializable);
}
TRANSIL_DEFINE_CLASS(Glyph2D, "SdfText", "Glyph2D", "Packages", Transil::Object) {}
TRANSIL_DEFINE_STRUCT(KerningPairKey, "SdfText", "KerningPairKey", "Packages") { TRANSIL_CONSTRUCTOR(Ctor); }
TRANSIL_DEFINE_CLASS(KerningPair, "SdfText", "KerningPair", "Packages", Transil::Object)
{
    b.Flags(Transil::kClassPublic | Transil::kClassSerializable);
    TRANSIL_CONSTRUCTOR(Ctor);
}
TRANSIL_DEFINE_CLASS(KerningTable, "SdfText", "KerningTable", "Packages", Transil::Object)
{
    b.Flags(Transil::kClassPublic | Transil::kClassSerializable);
    TRANSIL_CONSTRUCTOR(Ctor);
    // Registered as AddKerningPair, the same name as the three-argument method below; the argument
    // count tells the two apart.
    TRANSIL_METHOD_AS(AddKerningPairCopy, "AddKerningPair");
    TRANSIL_METHOD(AddKerningPair);
    TRANSIL_METHOD(RemoveKerningPair);
    TRANSIL_METHOD_AS(RemoveKerningPairAt, "RemoveKerningPair");
    TRANSIL_METHOD(SortKerningPairs);
}
TRANSIL_DEFINE_CLASS(LineBreakingTable, "SdfText", "LineBreakingTable", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}
TRANSIL_DEFINE_STRUCT(FontCreationSetting, "SdfText", "FontCreationSetting", "Packages")
{
    b.Flags(Transil::kClassPublic | Transil::kClassSerializable);
}
TRANSIL_DEFINE_CLASS(SdfTextMeshFont, "SdfText", "SdfTextMeshFont", "Packages", VexilEngine::ScriptableObject)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_fontInfo);
    TRANSIL_METHOD(get_characterDictionary);
    TRANSIL_METHOD(get_kerningDictionary);
    TRANSIL_METHOD(get_kerningInfo);
    TRANSIL_METHOD(get_lineBreakingInfo);
    TRANSIL_METHOD(AddFaceInfo);
    TRANSIL_METHOD(AddGlyphInfo);
    TRANSIL_METHOD(AddKerningInfo);
    TRANSIL_METHOD(ReadFontDefinition);
    TRANSIL_METHOD(GetCharacters);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
}

void KerningPairKey::Ctor(int32_t left, int32_t right)
{
    ascii_Left = left;
    ascii_Right = right;
    // The sum is done unsigned so that a right code of 32768 or more wraps into a negative key
    // instead of overflowing a signed shift. Left 65 and right 86 give 65 + 86 * 65536 = 5636161.
    key = static_cast<int32_t>(static_cast<uint32_t>(left) + (static_cast<uint32_t>(right) << 16));
}

// Unlike the three-argument overload this makes no duplicate check, so the table can hold the same
// two codes twice until one entry is edited or removed.
void KerningTable::AddKerningPairCopy()
{
    int32_t count = kerningPairs->get_Count();
    if (count == 0) {
        kerningPairs->Add(Transil::New<KerningPair>(0, 0, 0.0f));
        return;
    }
    KerningPair* last = kerningPairs->get_Item(count - 1);
    kerningPairs->Add(Transil::New<KerningPair>(last->AscII_Left, last->AscII_Right, last->XadvanceOffset));
}

// A linear scan over the table. An existing pair keeps its old offset: to change it, the caller
// has to edit that pair or remove it first.
int32_t KerningTable::AddKerningPair(int32_t left, int32_t right, float offset)
{
    for (int32_t i = 0; i < kerningPairs->get_Count(); ++i) {
        KerningPair* pair = kerningPairs->get_Item(i);
        if (pair->AscII_Left == left && pair->AscII_Right == right)
            return -1;
    }
    kerningPairs->Add(Transil::New<KerningPair>(left, right, offset));
    return 0;
}

// Removes the first match and stops, so a second entry with the same codes survives. Without a
// match the table stays as it was.
void KerningTable::RemoveKerningPair(int32_t left, int32_t right)
{
    for (int32_t i = 0; i < kerningPairs->get_Count(); ++i) {
        KerningPair* pair = kerningPairs->get_Item(i);
        if (pair->AscII_Left == left && pair->AscII_Right == right) {
            kerningPairs->RemoveAt(i);
            return;
        }
    }
}

void KerningTable::RemoveKerningPairAt(int32_t index) { kerningPairs->RemoveAt(index); }

// Sorts the pointers outside the list and then swaps in a new list, so the pair objects are the
// same but a reference to the old list keeps the old order. An empty table keeps its list.
void KerningTable::SortKerningPairs()
{
    int32_t count = kerningPairs->get_Count();
    if (count == 0)
        return;
    std::vector<KerningPair*> pairs;
    pairs.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        pairs.push_back(kerningPairs->get_Item(i));
    // Pairs (66,65), (65,86), (65,66) come out as (65,66), (65,86), (66,65). Stability matters for
    // duplicates: ReadFontDefinition uses the first of them, and sorting must not change which one
    // that is.
    std::stable_sort(pairs.begin(), pairs.end(), [](KerningPair* a, KerningPair* b) {
        if (a->AscII_Left != b->AscII_Left)
            return a->AscII_Left < b->AscII_Left;
        return a->AscII_Right < b->AscII_Right;
    });
    KerningPairList* sorted = KerningPairList::New(count);
    for (KerningPair* pair : pairs)
        sorted->Add(pair);
    kerningPairs = sorted;
}

void SdfTextMeshFont::Ctor()
{
    VexilEngine::ScriptableObject::Ctor();
    BoldStyle = 0.75f;
    ItalicStyle = 35;
}

// Needs AddFaceInfo beforehand. Records beyond CharacterCount are ignored. The glyph dictionary is
// not touched here, so new records reach lookups after the next ReadFontDefinition.
void SdfTextMeshFont::AddGlyphInfo(Transil::Array<GlyphInfo*>* glyphInfo)
{
    Transil::CheckNull(glyphInfo);
    FaceInfo* face = Transil::CheckNull(m_fontInfo);
    // A negative count becomes 0; cast to size_t below it would turn into a huge reservation.
    int32_t count = std::max(face->CharacterCount, 0);
    m_characterSet = Transil::Array<int32_t>::New(count);
    std::vector<GlyphInfo*> copies;
    copies.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        GlyphInfo* source = Transil::CheckNull(glyphInfo->Get(i));
        // The padding goes into a new object, so the caller's records stay unchanged and passing
        // the same array twice does not add it twice.
        auto* glyph = Transil::New<GlyphInfo>();
        glyph->id = source->id;
        glyph->x = source->x;
        glyph->y = source->y;
        glyph->width = source->width;
        glyph->height = source->height;
        glyph->xOffset = source->xOffset;
        glyph->yOffset = source->yOffset + face->Padding;
        glyph->xAdvance = source->xAdvance;
        // m_characterSet keeps the ids in source order, while the glyph list is sorted by id
        // afterwards; the same index in both need not mean the same glyph.
        copies.push_back(glyph);
        (*m_characterSet)[i] = glyph->id;
    }
    std::stable_sort(copies.begin(), copies.end(), [](GlyphInfo* a, GlyphInfo* b) { return a->id < b->id; });
    m_glyphInfoList = GlyphInfoList::New(count);
    for (GlyphInfo* glyph : copies)
        m_glyphInfoList->Add(glyph);
}

namespace {

// How a font asset is named in its messages: by its face's name (a field, readable on any thread).
std::string FontAssetFaceName(FaceInfo* face)
{
    return "'" + (face->Name != nullptr ? face->Name->ToUtf8() : std::string()) + "'";
}

}  // namespace

// Without face info it returns early and leaves earlier tables standing. Otherwise the order
// counts: the space glyph must be settled before the tab glyph and TabWidth are derived from it.
void SdfTextMeshFont::ReadFontDefinition()
{
    FaceInfo* face = m_fontInfo;
    if (face == nullptr)
        return;
    // The asset comes from data: a face whose sizes are no numbers, or no positive point size (the layout divides
    // by it), is refused whole; the text then reports that it has no font to lay out with.
    const float metrics[] = {face->PointSize,       face->Padding,    face->LineHeight, face->Baseline,
                             face->Ascender,        face->Descender,  face->CenterLine, face->SuperscriptOffset,
                             face->SubscriptOffset, face->SubSize,    face->Underline,  face->UnderlineThickness,
                             face->TabWidth,        face->AtlasWidth, face->AtlasHeight};
    const bool finite = std::all_of(std::begin(metrics), std::end(metrics), [](float v) { return std::isfinite(v); });
    if (!finite || !(face->PointSize > 0.0f)) {
        // With both dictionaries null, FindKerningPair returns null and the next OnEnable tries
        // the read again.
        m_characterDictionary = nullptr;
        m_kerningDictionary = nullptr;
        VexilEngine::Debug::LogError(Transil::String::New(
            "Font Asset " + FontAssetFaceName(face) + " has face info that cannot be used (point size " +
            std::to_string(face->PointSize) + ", or a size that is no number): the font is not read."));
        return;
    }
    m_characterDictionary = GlyphDictionary::New();
    int32_t leftOut = 0;
    if (m_glyphInfoList != nullptr) {
        for (int32_t i = 0; i < m_glyphInfoList->get_Count(); ++i) {
            GlyphInfo* glyph = m_glyphInfoList->get_Item(i);
            if (glyph == nullptr)
                continue;
            // One unusable value drops the whole record. The drops are counted and reported in a
            // single warning after the loop.
            if (!std::isfinite(glyph->x) || !std::isfinite(glyph->y) || !std::isfinite(glyph->width) ||
                !std::isfinite(glyph->height) || !std::isfinite(glyph->xOffset) || !std::isfinite(glyph->yOffset) ||
                !std::isfinite(glyph->xAdvance)) {
                leftOut += 1;
                continue;
            }
            // For a repeated id the first record in the list wins.
            if (!m_characterDictionary->ContainsKey(glyph->id))
                m_characterDictionary->Add(glyph->id, glyph);
        }
    }
    if (leftOut > 0)
        VexilEngine::Debug::LogWarning(Transil::String::New("Font Asset " + FontAssetFaceName(face) + ": " +
                                                            std::to_string(leftOut) +
                                                            " glyph records holding values that are no numbers were "
                                                            "left out."));
    GlyphInfo* space = nullptr;
    if (m_characterDictionary->TryGetValue(32, space)) {
        // Changes the record in place, and the glyph list holds the same object. The values come
        // from the face alone, so reading again gives the same result: Ascender 50 and Descender
        // -10 make width 10, height 60, yOffset 50. The record's own xAdvance is kept.
        space->width = face->Ascender / 5.0f;
        space->height = face->Ascender - face->Descender;
        space->yOffset = face->Ascender;
    } else {
        space = Transil::New<GlyphInfo>();
        space->id = 32;
        space->width = face->Ascender / 5.0f;
        space->height = face->Ascender - face->Descender;
        space->yOffset = face->Ascender;
        // A font without a space advances by a quarter of the point size: 9 at size 36. This glyph
        // enters the dictionary but not the glyph list.
        space->xAdvance = face->PointSize * 0.25f;
        m_characterDictionary->Add(32, space);
    }
    // Carriage return (13) shares the line feed's object, and is filled in only when line feed
    // (10) was missing as well.
    if (!m_characterDictionary->ContainsKey(10)) {
        auto* lineFeed = Transil::New<GlyphInfo>();
        lineFeed->id = 10;
        m_characterDictionary->Add(10, lineFeed);
        if (!m_characterDictionary->ContainsKey(13))
            m_characterDictionary->Add(13, lineFeed);
    }
    // A missing tab is built as ten spaces: a space advance of 9 gives 90.
    if (!m_characterDictionary->ContainsKey(9)) {
        auto* tab = Transil::New<GlyphInfo>();
        tab->id = 9;
        tab->x = space->x;
        tab->y = space->y;
        tab->width = space->width * 10.0f;
        tab->height = space->height;
        tab->xOffset = space->xOffset;
        tab->yOffset = space->yOffset;
        tab->xAdvance = space->xAdvance * 10.0f;
        m_characterDictionary->Add(9, tab);
    }
    // Overwrites the face's stored value with the advance of one space, not of the tab glyph.
    face->TabWidth = space->xAdvance;

    // A new dictionary object on each read also makes FindKerningPair discard its bit table.
    m_kerningDictionary = KerningDictionary::New();
    if (m_kerningInfo != nullptr && m_kerningInfo->kerningPairs != nullptr) {
        KerningPairList* pairs = m_kerningInfo->kerningPairs;
        for (int32_t i = 0; i < pairs->get_Count(); ++i) {
            KerningPair* pair = pairs->get_Item(i);
            if (pair == nullptr || !std::isfinite(pair->XadvanceOffset))
                continue;
            int32_t key = static_cast<int32_t>(static_cast<uint32_t>(pair->AscII_Left) +
                                               static_cast<uint32_t>(pair->AscII_Right) * 65536u);
            // The first pair with a key stays and later ones are logged and skipped. Codes above
            // 65535 spill into the other half, so different pairs can meet here: (65536, 0) and
            // (0, 1) both give 65536.
            if (m_kerningDictionary->ContainsKey(key)) {
                std::string text = "Kerning Key for [" + std::to_string(pair->AscII_Left) + "] and [" +
                                   std::to_string(pair->AscII_Right) + "] already exists.";
                VexilEngine::Debug::Log(Transil::String::New(text));
            } else {
                m_kerningDictionary->Add(key, pair);
            }
        }
    }

    // Starts with two empty sets, so a text asset that does not load leaves its set empty rather
    // than null.
    m_lineBreakingInfo = Transil::New<LineBreakingTable>();
    auto load = [](const char* path) {
        return Transil::As<VexilEngine::TextAsset>(VexilEngine::Resources::LoadOfType(
            Transil::String::New(path), Transil::TypeObjectOf<VexilEngine::TextAsset>()));
    };
    if (VexilEngine::TextAsset* leading = load("LineBreaking Leading Characters"))
        m_lineBreakingInfo->leadingCharacters = GetCharacters(leading);
    if (VexilEngine::TextAsset* following = load("LineBreaking Following Characters"))
        m_lineBreakingInfo->followingCharacters = GetCharacters(following);
}

KerningPair* SdfTextMeshFont::FindKerningPair(int32_t left, int32_t right)
{
    KerningDictionary* pairs = m_kerningDictionary;
    if (pairs == nullptr)
        return nullptr;
    // One bit per 16-bit code: 2048 words for left codes, followed by 2048 for right codes.
    constexpr int32_t kWords = 65536 / 32;
    // A comparer of its own could make other keys equal: such a dictionary is always asked.
    if (pairs->m_Comparer == nullptr) {
        // The version alone is not enough, since a different dictionary may carry the same number;
        // identity and version must both match.
        if (m_kerningCodes == nullptr || m_kerningCodesOf != pairs || m_kerningCodesVersion != pairs->m_Version) {
            if (m_kerningCodes == nullptr)
                m_kerningCodes = Transil::Array<uint32_t>::New(2 * kWords);
            uint32_t* words = m_kerningCodes->Data();
            // The array is reused between rebuilds, so bits of pairs no longer present have to be
            // cleared.
            std::fill(words, words + 2 * kWords, 0u);
            for (auto& entry : *pairs) {
                uint32_t key = static_cast<uint32_t>(entry.m_Key);
                // Key 5636161 has halves 65 and 86: bit 1 of word 2, and bit 22 of word 2050.
                // Using key % 32 without the mask works because 65536 is a multiple of 32.
                words[(key & 0xFFFFu) / 32] |= 1u << (key % 32);
                words[kWords + (key >> 16) / 32] |= 1u << ((key >> 16) % 32);
            }
            m_kerningCodesOf = pairs;
            m_kerningCodesVersion = pairs->m_Version;
        }
        // A key is left + right * 65536: codes of 16 bits are its two halves; others are looked up.
        const uint32_t* words = m_kerningCodes->Data();
        auto has = [words](int32_t half, uint32_t code) { return (words[half + code / 32] >> (code % 32)) & 1u; };
        // The range test comes first because a code outside 0..65535 would index beyond its half
        // of the table.
        if (left >= 0 && left < 65536 && !has(0, static_cast<uint32_t>(left)))
            return nullptr;
        if (right >= 0 && right < 65536 && !has(kWords, static_cast<uint32_t>(right)))
            return nullptr;
    }
    // Two set bits do not prove a pair: (65,86) and (84,111) set the bits for 65 and 111, yet
    // (65,111) is absent, so the dictionary decides.
    int32_t key = static_cast<int32_t>(static_cast<uint32_t>(right) * 65536u + static_cast<uint32_t>(left));
    KerningPair* pair = nullptr;
    return pairs->TryGetValue(key, pair) ? pair : nullptr;
}

// Works on UTF-16 units, so a character beyond 65535 is entered as its two surrogates, and line
// breaks in the text count as characters too. Null text gives an empty set.
CharacterSet* SdfTextMeshFont::GetCharacters(VexilEngine::TextAsset* file)
{
    CharacterSet* set = CharacterSet::New();
    Transil::String* text = Transil::CheckNull(file)->get_text();
    if (text == nullptr)
        return set;
    for (int32_t i = 0; i < text->Length(); ++i) {
        char16_t c = text->Chars()[i];
        if (!set->ContainsKey(c))
            set->Add(c, c);
    }
    return set;
}

void SdfTextMeshFont::OnEnable()
{
    // Tables already built are kept, so data changed after the first enable needs an explicit
    // ReadFontDefinition.
    if (m_characterDictionary == nullptr)
        ReadFontDefinition();
}

}  // namespace SdfText
