#pragma once
// Text layout: one walk over a UTF-16 text with one font places a quad per character, breaks lines at spaces
// within a wrap width, aligns each finished line and stacks the lines downward (y grows downward here and is
// flipped by TextGenerator::Populate), recording each character's pen position and advance and each line's start
// and height. Up to eight index lists, one per material. TextGenerator::Populate adds anchoring, overflow and
// best fit on top. Main thread.
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Text/RichText.h"
#include "Runtime/Text/TextTypes.h"

#include <cstdint>
#include <vector>

namespace TextRenderingPrivate {

class Font;

struct TextLayoutSettings {
    Font* font = nullptr;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t fontSize = 0;                     // 0: the font's size
    Vector2f extents = Vector2f(0.0f, 0.0f);  // wrap width (<= 0: none) and maximum height
    bool richText = true;
    int32_t style = 0;
    float lineSpacing = 1.0f;
    float scale = 1.0f;
    int32_t alignment = kAlignLeft;
    int32_t tabSize = 4;
    bool pixelCorrect = true;
    bool generateOutOfBounds = false;
};

class TextMeshGenerator {
public:
    static constexpr int32_t kMaxCharacters = 16382;
    static constexpr int32_t kMaxMaterials = 8;

    TextMeshGenerator(std::u16string_view text, const TextLayoutSettings& settings, std::vector<UIVertex>& vertices);

    bool Setup();
    bool Generate();
    Rectf GetTextRect() const;

    int32_t GetCharacterCount() const { return m_Count; }
    int32_t GetResolvedSize() const { return m_ResolvedSize; }
    float GetLineHeightAtEnd() const { return m_LineHeight; }
    float GetBaseLineHeight() const { return m_BaseLineHeight; }
    int32_t GetMaterialCount() const { return m_MaterialCount; }
    // Vertices written: 4 per processed character.
    int32_t GetVertexCount() const { return 4 * (m_Processed); }
    const std::vector<uint16_t>& GetIndices(int32_t material) const { return m_Indices[size_t(material)]; }
    const std::vector<Vector2f>& GetPositions() const { return m_Positions; }
    const std::vector<float>& GetAdvances() const { return m_Advances; }
    struct Line {
        int32_t start;
        float height;
    };
    const std::vector<Line>& GetLines() const { return m_Lines; }
    bool Fits() const { return m_Fits; }

private:
    float Round(float v) const;
    float CharacterLineHeight() const;
    void EmptyQuad(int32_t n);
    void MoveCharacters(int32_t from, int32_t to, float dx, float dy, bool positions);
    void AlignLine(int32_t from, int32_t to, float width);
    float BaselineShift(float h) const;
    bool ApplyChanges(int32_t& n);
    bool GlyphStep(int32_t n, char16_t ch);
    void SpaceStep(int32_t n);
    bool TabStep(int32_t n);
    // Closes the line at character n (a line end, or a tab past the wrap width) and moves the pen to the next
    // one: false when that falls below the extents and out-of-bounds text is not generated. A tab's wrap moves
    // the line's pen positions with its quads when it shifts the baseline; a line end moves the quads only.
    enum class LineBreak { kLineEnd, kTabWrap };
    bool BreakLine(int32_t n, LineBreak how);
    void AddIndices(int32_t first, bool image);

    std::u16string m_Text;
    TextLayoutSettings m_Settings;
    std::vector<UIVertex>& m_Vertices;
    std::vector<TextFormatChange> m_Changes;
    size_t m_NextChange = 0;
    TextFormatStack m_Stack;
    std::vector<uint16_t> m_Indices[kMaxMaterials];
    std::vector<Vector2f> m_Positions;
    std::vector<float> m_Advances;
    std::vector<float> m_LineHeights;
    std::vector<Line> m_Lines;
    int32_t m_Count = 0;
    int32_t m_Processed = 0;
    int32_t m_ResolvedSize = 0;
    int32_t m_MaterialCount = 1;
    int32_t m_TabWidth = 16;
    int32_t m_PreviousCharacter = -1;
    float m_PenX = 0.0f, m_PenY = 0.0f;
    int32_t m_LineStart = 0;
    int32_t m_BreakIndex = 0;
    float m_BreakX = 0.0f;
    float m_WordEndX = 0.0f;
    float m_TrailingWidth = 0.0f;
    int32_t m_TrailingCount = 0;
    float m_WordWidth = 0.0f;
    float m_LineWidth = 0.0f;
    float m_LineHeight = 0.0f;
    float m_BaseLineHeight = 0.0f;
    float m_LargestWidth = 0.0f;
    bool m_Fits = true;
};

// The offset that places a text rectangle by its anchor and pivot (free height: the room below the text).
Vector2f GetAnchorOffset(Vector2f extents, int32_t anchor, Vector2f pivot, bool pixelCorrect, float freeHeight);

// The native side of a script TextGenerator.
struct TextGeneratorResult {
    std::vector<UIVertex> vertices;
    std::vector<UICharInfo> characters;
    std::vector<UILineInfo> lines;
    bool populated = false;
    Vector2f extents = Vector2f(0.0f, 0.0f);
    int32_t vertexCount = 0;
    int32_t fontSizeUsed = 0;
};

struct TextGenerationSettings {
    Font* font = nullptr;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t fontSize = 0;
    int32_t style = 0;
    bool richText = true;
    bool bestFit = false;
    float lineSpacing = 1.0f;
    int32_t minSize = 10;
    int32_t maxSize = 40;
    int32_t verticalOverflow = kVerticalTruncate;
    int32_t horizontalOverflow = kHorizontalWrap;
    bool updateBounds = false;
    int32_t anchor = kUpperLeft;
    Vector2f extents = Vector2f(0.0f, 0.0f);
    Vector2f pivot = Vector2f(0.5f, 0.5f);
    bool generateOutOfBounds = false;
};

void PopulateTextGenerator(TextGeneratorResult& result, std::u16string_view text,
                           const TextGenerationSettings& settings);

}  // namespace TextRenderingPrivate
