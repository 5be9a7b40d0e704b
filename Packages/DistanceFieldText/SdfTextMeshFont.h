#pragma once
// The font asset: face metrics, the atlas and its material, the glyph records, the kerning pairs and the
// line-breaking sets of one distance-field font. Enabling it builds the lookup tables the layout reads.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"
#include "Platform/Transil/String.h"

namespace SdfText {

struct FaceInfo : Transil::Object {
    TRANSIL_CLASS(FaceInfo);
    TRANSIL_DECLARE_FIELD(Transil::String*, Name);
    TRANSIL_DECLARE_FIELD(float, PointSize);
    TRANSIL_DECLARE_FIELD(float, Padding);
    TRANSIL_DECLARE_FIELD(float, LineHeight);
    TRANSIL_DECLARE_FIELD(float, Baseline);
    TRANSIL_DECLARE_FIELD(float, Ascender);
    TRANSIL_DECLARE_FIELD(float, Descender);
    TRANSIL_DECLARE_FIELD(float, CenterLine);
    TRANSIL_DECLARE_FIELD(float, SuperscriptOffset);
    TRANSIL_DECLARE_FIELD(float, SubscriptOffset);
    TRANSIL_DECLARE_FIELD(float, SubSize);
    TRANSIL_DECLARE_FIELD(float, Underline);
    TRANSIL_DECLARE_FIELD(float, UnderlineThickness);
    TRANSIL_DECLARE_FIELD(float, TabWidth);
    TRANSIL_DECLARE_FIELD(int32_t, CharacterCount);
    TRANSIL_DECLARE_FIELD(float, AtlasWidth);
    TRANSIL_DECLARE_FIELD(float, AtlasHeight);
};

struct GlyphInfo : Transil::Object {
    TRANSIL_CLASS(GlyphInfo);
    TRANSIL_DECLARE_FIELD(int32_t, id);
    TRANSIL_DECLARE_FIELD(float, x);
    TRANSIL_DECLARE_FIELD(float, y);
    TRANSIL_DECLARE_FIELD(float, width);
    TRANSIL_DECLARE_FIELD(float, height);
    TRANSIL_DECLARE_FIELD(float, xOffset);
    TRANSIL_DECLARE_FIELD(float, yOffset);
    TRANSIL_DECLARE_FIELD(float, xAdvance);
};

struct Glyph2D : Transil::Object {
    TRANSIL_CLASS(Glyph2D);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, bottomLeft);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, topLeft);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, bottomRight);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, topRight);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, uv0);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, uv1);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, uv2);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, uv3);
};

struct KerningPairKey {
    TRANSIL_CLASS(KerningPairKey);
    TRANSIL_DECLARE_FIELD(int32_t, ascii_Left);
    TRANSIL_DECLARE_FIELD(int32_t, ascii_Right);
    TRANSIL_DECLARE_FIELD(int32_t, key);
    // key = left + (right << 16).
    void Ctor(int32_t left, int32_t right);
};

struct KerningPair : Transil::Object {
    TRANSIL_CLASS(KerningPair);
    TRANSIL_DECLARE_FIELD(int32_t, AscII_Left);
    TRANSIL_DECLARE_FIELD(int32_t, AscII_Right);
    TRANSIL_DECLARE_FIELD(float, XadvanceOffset);
    void Ctor(int32_t left, int32_t right, float offset)
    {
        AscII_Left = left;
        AscII_Right = right;
        XadvanceOffset = offset;
    }
};

using KerningPairList = Transil::List<KerningPair*>;

struct KerningTable : Transil::Object {
    TRANSIL_CLASS(KerningTable);
    TRANSIL_DECLARE_FIELD(KerningPairList*, kerningPairs);
    void Ctor() { kerningPairs = KerningPairList::New(); }
    // A copy of the last pair, or (0, 0, 0) on an empty table.
    void AddKerningPairCopy();
    // -1 when the pair of codes is there already (nothing added), otherwise 0.
    int32_t AddKerningPair(int32_t left, int32_t right, float offset);
    void RemoveKerningPair(int32_t left, int32_t right);
    void RemoveKerningPairAt(int32_t index);
    // By left, then right code; stable.
    void SortKerningPairs();
};

using CharacterSet = Transil::Dictionary<int32_t, char16_t>;

struct LineBreakingTable : Transil::Object {
    TRANSIL_CLASS(LineBreakingTable);
    TRANSIL_DECLARE_FIELD(CharacterSet*, leadingCharacters);
    TRANSIL_DECLARE_FIELD(CharacterSet*, followingCharacters);
    void Ctor()
    {
        leadingCharacters = CharacterSet::New();
        followingCharacters = CharacterSet::New();
    }
};

struct FontCreationSetting {
    TRANSIL_CLASS(FontCreationSetting);
    TRANSIL_DECLARE_FIELD(Transil::String*, fontSourcePath);
    TRANSIL_DECLARE_FIELD(int32_t, fontSizingMode);
    TRANSIL_DECLARE_FIELD(int32_t, fontSize);
    TRANSIL_DECLARE_FIELD(int32_t, fontPadding);
    TRANSIL_DECLARE_FIELD(int32_t, fontPackingMode);
    TRANSIL_DECLARE_FIELD(int32_t, fontAtlasWidth);
    TRANSIL_DECLARE_FIELD(int32_t, fontAtlasHeight);
    TRANSIL_DECLARE_FIELD(int32_t, fontCharacterSet);
    TRANSIL_DECLARE_FIELD(int32_t, fontStyle);
    TRANSIL_DECLARE_FIELD(float, fontStlyeModifier);
    TRANSIL_DECLARE_FIELD(int32_t, fontRenderMode);
    TRANSIL_DECLARE_FIELD(bool, fontKerning);
};

using GlyphInfoList = Transil::List<GlyphInfo*>;
using GlyphDictionary = Transil::Dictionary<int32_t, GlyphInfo*>;
using KerningDictionary = Transil::Dictionary<int32_t, KerningPair*>;

struct SdfTextMeshFont : VexilEngine::ScriptableObject {
    TRANSIL_CLASS(SdfTextMeshFont);
    TRANSIL_DECLARE_FIELD(FaceInfo*, m_fontInfo, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, atlas);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, material);
    TRANSIL_DECLARE_FIELD(GlyphInfoList*, m_glyphInfoList, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(GlyphDictionary*, m_characterDictionary, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(KerningDictionary*, m_kerningDictionary, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(KerningTable*, m_kerningInfo, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(KerningPair*, m_kerningPair, .Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(LineBreakingTable*, m_lineBreakingInfo, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FontCreationSetting, fontCreationSettings);
    TRANSIL_DECLARE_FIELD(bool, propertiesChanged);
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, m_characterSet, .Attribute<VexilEngine::SerializeField>());
    // The codes that begin (words 0..2047) and that end (2048..4095) a pair of m_kerningDictionary, one bit each,
    // as it stood at m_kerningCodesVersion; built by FindKerningPair.
    TRANSIL_DECLARE_FIELD(Transil::Array<uint32_t>*, m_kerningCodes, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(KerningDictionary*, m_kerningCodesOf, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_kerningCodesVersion, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, NormalStyle);
    TRANSIL_DECLARE_FIELD(float, BoldStyle);
    TRANSIL_DECLARE_FIELD(uint8_t, ItalicStyle);

    void Ctor();

    FaceInfo* get_fontInfo() { return m_fontInfo; }
    GlyphDictionary* get_characterDictionary() { return m_characterDictionary; }
    KerningDictionary* get_kerningDictionary() { return m_kerningDictionary; }
    KerningTable* get_kerningInfo() { return m_kerningInfo; }
    LineBreakingTable* get_lineBreakingInfo() { return m_lineBreakingInfo; }

    void AddFaceInfo(FaceInfo* faceInfo) { m_fontInfo = faceInfo; }
    // Copies CharacterCount records (raises when the source holds fewer); each yOffset gains the padding.
    void AddGlyphInfo(Transil::Array<GlyphInfo*>* glyphInfo);
    void AddKerningInfo(KerningTable* kerningTable) { m_kerningInfo = kerningTable; }
    // Builds the glyph and kerning dictionaries and the line-breaking sets; nothing without face info.
    void ReadFontDefinition();
    // The pair of m_kerningDictionary kerning right after left, or null. Most pairs of characters have none; the
    // codes that begin and end a pair answer those without a dictionary lookup (the layout asks once a character:
    // BM_SdfGenerateTextMesh/1000). They follow the dictionary: a change to it rebuilds them on the next call.
    KerningPair* FindKerningPair(int32_t left, int32_t right);
    // Each character of the asset's text once, in order.
    static CharacterSet* GetCharacters(VexilEngine::TextAsset* file);

    void OnEnable();
    void OnDisable() {}
};

}  // namespace SdfText
