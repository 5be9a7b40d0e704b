#pragma once
// The text mesh cache: laid-out texts shared by TextMesh components and screen-space texts. An entry keeps the
// mesh one text and set of settings produced, its text rectangle and its cursor positions; entries nobody asked
// for during more than 5 frames go at the purge (frame slot 23), all of them at a flush (a font atlas rebuild,
// a level load, the module's clean-up). Main thread.
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Text/TextTypes.h"

#include <cstdint>
#include <vector>

class Mesh;

namespace TextRenderingPrivate {

class Font;

struct TextMeshCacheEntry {
    int32_t meshID = 0;  // the owned mesh
    int32_t font = 0;    // instance ID
    Rectf textRect;
    int32_t anchor = 0;
    bool pixelCorrect = false;
    float wrapWidth = 0.0f;
    int32_t alignment = 0;
    float lineSpacing = 1.0f;
    float tabSize = 4.0f;
    bool richText = true;
    int32_t fontSize = 0;   // effective: 0 unless the font is dynamic
    int32_t fontStyle = 0;  // effective: 0 unless the font is dynamic
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    UTF16String text;
    std::vector<Vector2f> cursorPositions;
    int32_t lastUsed = 0;

    TextMeshCacheEntry() = default;
    TextMeshCacheEntry(const TextMeshCacheEntry&) = delete;
    TextMeshCacheEntry& operator=(const TextMeshCacheEntry&) = delete;
    ~TextMeshCacheEntry();

    Mesh* GetMesh() const;
    void Generate();
    Vector2f GetCursorPosition(const Rectf& rect, int32_t index) const;
    int32_t GetCursorIndex(const Rectf& rect, Vector2f point) const;
};

// The anchor point of an entry inside a rectangle (y downward).
Vector2f GetTextAnchorPosition(const TextMeshCacheEntry& entry, const Rectf& rect);

namespace TextMeshCache {
// Null font: the built-in font. Alignment 3 takes the anchor's column; anchor 9 matches any anchor.
TextMeshCacheEntry* Get(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment, bool richText,
                        bool pixelCorrect, ColorRGBA32 color, int32_t fontSize, float wrapWidth, float tabSize,
                        float lineSpacing, int32_t fontStyle);
void Purge();
void Flush();
size_t Count();
}  // namespace TextMeshCache

// Fills the entry's mesh from a finished layout: position, colour and uv0, one sub-mesh per material.
class TextMeshGenerator;
void FillTextMesh(const TextMeshGenerator& generator, const std::vector<UIVertex>& vertices, TextMeshCacheEntry& entry);

}  // namespace TextRenderingPrivate
