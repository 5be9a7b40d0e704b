#pragma once
// Font (class 128): a bitmap font, whose glyphs sit ready in a texture with one CharacterInfo each, or a dynamic
// font ("m_ConvertCase" -2), whose glyphs FreeType rasterises on demand into an Alpha8 atlas that packs glyphs
// into square blocks, grows (width and height doubling in turn, up to min(4096, the device's maximum)) and is
// rebuilt from the glyphs of the current frame when full. Main thread.
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/LabelAllocator.h"
#include "Runtime/Text/RichText.h"

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Vexil {
class Material;
}
class Texture;
class Texture2D;

namespace TextRenderingPrivate {

using Material = Vexil::Material;
struct FontFaceCache;

// The font's own tables: their blocks count under the "Font" memory label.
template <class T>
using FontVector = std::vector<T, LabelAllocator<T, kMemFont>>;

struct CharacterInfo {
    int32_t index = -1;  // a stored glyph without one takes its position in the stored list
    Rectf uv = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Rectf vert = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    float width = 0.0f;  // the advance
    int32_t size = 0;    // 0: the font's own size
    int32_t style = 0;
    int32_t lastUsedInFrame = 0;
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Stored as a "pair" whose "first" is the pair of characters (a "pair" of two "UInt16") and whose "second" is
// the adjustment: 8 bytes, no padding.
struct KerningPair {
    uint16_t first = 0;
    uint16_t second = 0;
    float amount = 0.0f;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class Font : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(Font, NamedObject)
public:
    static constexpr int32_t kDynamicFont = -2;
    static constexpr uint32_t kAtlasLimit = 4096;

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    void Reset() override;
    void AwakeFromLoad(int awakeMode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Class life cycle: FreeType starts and stops with the class.
    static void InitializeClass();
    static void CleanupClass();

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }

    // Character queries.
    int32_t CharacterToIndex(uint32_t code) const;
    void GetCharacterRenderInfo(uint32_t code, int32_t size, int32_t style, Rectf& vert, Rectf& uv,
                                bool& flipped) const;
    bool HasCharacterInTexture(uint32_t code, int32_t size, int32_t style);
    bool HasCharacter(uint32_t code, int32_t size, int32_t style);
    float GetCharacterAdvance(uint32_t code, int32_t size, int32_t style) const;
    // Kerning of a pair: found and its amount.
    bool GetKerning(uint16_t first, uint16_t second, float& amount) const;
    bool HasKerning() const { return !m_KerningValues.empty(); }

    Texture* GetTexture() const;
    Material* GetMaterial() const;
    void RebuildCharacterTables();
    void AddCharacterInfo(const CharacterInfo& info);
    // The sorted copy GetKerning searches, from m_KerningValues (done after every read and load).
    void RebuildKerningLookup();

    // Dynamic fonts.
    bool RequestCharactersInTexture(const char16_t* characters, int32_t count, int32_t size, int32_t style,
                                    const std::vector<TextFormatChange>* changes = nullptr);
    bool AddCharacterToTexture(uint32_t code, int32_t size, int32_t style);
    bool RebuildTexture();
    void GrowTexture(int32_t largestSize);
    int32_t GetCharacterIndexAtWidth(const char16_t* text, int32_t count, int32_t size, int32_t style, float width);
    void LoadFontData();

    // The rasterised coverage of one glyph.
    struct Glyph {
        int32_t width = 0, rows = 0, pitch = 0;
        const uint8_t* pixels = nullptr;
        Rectf vert = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        float advance = 0.0f;
    };
    bool RenderGlyph(uint32_t code, int32_t size, int32_t style, Glyph& glyph);

    // Fields.
    int32_t m_AsciiStartOffset = 0;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int32_t m_CharacterSpacing = 1;
    int32_t m_CharacterPadding = 0;
    int32_t m_ConvertCase = 0;
    PPtr<Material> m_DefaultMaterial;
    FontVector<CharacterInfo> m_CharacterRects;
    PPtr<Texture> m_Texture;
    FontVector<KerningPair> m_KerningValues;  // in stored order; looked up through a sorted copy
    float m_PixelScale = 0.1f;
    FontVector<char> m_FontData;
    int32_t m_FontSize = 0;
    float m_Ascent = 0.0f;
    uint32_t m_DefaultStyle = 0;
    FontVector<std::string> m_FontNames;
    FontVector<PPtr<Font>> m_FallbackFonts;
    int32_t m_FontRenderingMode = 0;

    FontFaceCache& GetFaceCache() { return *m_FaceCache; }
    std::vector<Font*> ResolveFallbackFonts() const;

    // Atlas state (read by tests).
    uint32_t GetAtlasWidth() const { return m_TexWidth; }
    uint32_t GetAtlasHeight() const { return m_TexHeight; }
    int32_t GetBlockSize() const { return m_BlockSize; }
    int32_t GetBlockNumber() const { return m_BlockNumber; }
    const FontVector<CharacterInfo>& GetSortedCharacters() const { return m_SortedCharacters; }
    // Sizes above this are never rasterised (one error per request): no atlas holds such a glyph.
    static constexpr int32_t kLargestGlyphSize = 4096;

    // Where atlas writes go: true, the texture's CPU image (applied once per request); false, straight to the
    // device. Tests choose; the default is the device.
    static void SetAtlasWritesThroughImage(bool throughImage);
    static bool AtlasWritesThroughImage();

private:
    // Files a character in the direct table (plain, index 0..255) or the sorted list, which keeps the first of
    // equal ones.
    void IndexCharacter(const CharacterInfo& info);

    struct PlacedRect {
        int32_t x, y, w, h;
    };
    struct CornerOrder {
        bool operator()(const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b) const
        {
            const int64_t sa = int64_t(a.first) + a.second, sb = int64_t(b.first) + b.second;
            if (sa != sb)
                return sa < sb;
            return a.first < b.first;
        }
    };
    void ResetPacker();
    bool PlaceInBlock(int32_t w, int32_t h, int32_t& x, int32_t& y);
    bool RectFits(int32_t x, int32_t y, int32_t w, int32_t h) const;
    void WriteAtlasPixels(Texture2D& texture, int32_t x, int32_t y, int32_t width, int32_t rows, const uint8_t* pixels);
    const CharacterInfo* FindCharacter(int32_t index, int32_t size, int32_t style, bool skipEmptyDirect) const;
    CharacterInfo* FindCharacterMutable(int32_t index, int32_t size, int32_t style);
    void CheckOverrides(int32_t& size, int32_t& style) const;
    bool ComputeMetricsFromFace(std::span<const std::string> names, int32_t size);

    // Reads of stored data of older layouts (the checked kind only).
    template <class TransferFunction>
    void ConvertOldGridFont(TransferFunction& transfer);

    std::unique_ptr<FontFaceCache> m_FaceCache;
    FontVector<KerningPair> m_KerningLookup;  // m_KerningValues sorted by (first, second), the first of equals
    FontVector<CharacterInfo> m_DirectTable;  // 256 entries: indices 0..255 at the own size, style 0
    FontVector<CharacterInfo> m_SortedCharacters;
    uint32_t m_TexWidth = 256;
    uint32_t m_TexHeight = 256;
    int32_t m_BlockSize = 1;
    int32_t m_BlockNumber = 0;
    FontVector<PlacedRect> m_Placed;
    using CornerSet =
        std::set<std::pair<int32_t, int32_t>, CornerOrder, LabelAllocator<std::pair<int32_t, int32_t>, kMemFont>>;
    CornerSet m_Corners;
    CornerSet::iterator m_CornerCursor;
    FontVector<uint8_t> m_GlyphBuffer;
    bool m_TextureChanged = false;
};

// Every loaded font's atlas rebuilt, then the rebuilt-notification once.
void RebuildAllFontTextures();
// Flushes the text mesh cache and refreshes what cached glyph geometry (seam: FontHooks).
void NotifyFontTextureRebuilt();
// The rebuilt notifications since start (tests).
int32_t FontTextureRebuiltCount();

}  // namespace TextRenderingPrivate
