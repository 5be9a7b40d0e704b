/*
 * Lays out strings as meshes and keeps the results in one process-wide list, so a request with
 * equal text, font and settings gets the mesh built earlier. Get searches the list; on a miss it
 * fills a new entry, whose Generate runs a TextMeshGenerator and passes the outcome to
 * FillTextMesh. Get stamps the entry with the current frame count, and Purge drops entries by the
 * age of that stamp. Cursor queries read the positions stored at layout, offset by the anchor
 * point. The pointer Get returns is borrowed: it dangles once Purge or Flush removes the entry.
 */
#include "Runtime/Text/TextMeshCache.h"

#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/Internal/FontHooks.h"
#include "Runtime/Text/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace TextRenderingPrivate {

namespace {

// Entries are held by unique_ptr, so their addresses stay put while the vector grows or erases,
// which the raw pointers returned by Get depend on.
std::vector<std::unique_ptr<TextMeshCacheEntry>>& TextMeshCacheList()
{
    static std::vector<std::unique_ptr<TextMeshCacheEntry>> entries;
    return entries;
}

// Without a time manager the frame counts as 0.
int32_t TextMeshCacheFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

constexpr uint32_t kTextMeshHideFlags = 61;

}  // namespace

TextMeshCacheEntry::~TextMeshCacheEntry()
{
    // The mesh may never have been made (Generate stops early without a font) or may already be
    // gone, so it is looked up by ID before it is destroyed.
    if (GetMesh() != nullptr)
        DestroyObjectByInstanceID(meshID);
}

Mesh* TextMeshCacheEntry::GetMesh() const { return PPtr<Mesh>::FromInstanceID(meshID); }

// Anchors 0 to 8 form a grid: anchor % 3 is the column, anchor / 3 the row. Anchor 5 is the right
// column, middle row; with rect.y 10, rect height 100 and text height 20, y = (20 + 100 - 20) / 2
// = 50.
Vector2f GetTextAnchorPosition(const TextMeshCacheEntry& entry, const Rectf& rect)
{
    if (entry.anchor < 0 || entry.anchor > 8)
        return Vector2f(0.0f, 0.0f);
    // Only the height is subtracted below. The layout has already moved centred and right-aligned
    // lines left of x = 0, so x needs just the column's edge or centre.
    const float h = entry.textRect.height;
    float x = rect.x, y = rect.y;
    switch (entry.anchor % 3) {
    case 1:
        x = rect.x + rect.width / 2.0f;
        break;
    case 2:
        x = rect.x + rect.width;
        break;
    default:
        break;
    }
    switch (entry.anchor / 3) {
    case 1:
        y = (2.0f * rect.y + rect.height - h) / 2.0f;
        break;
    case 2:
        y = rect.y + rect.height - h;
        break;
    default:
        break;
    }
    if (entry.pixelCorrect) {
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return Vector2f(x, y);
}

void FillTextMesh(const TextMeshGenerator& generator, const std::vector<UIVertex>& vertices, TextMeshCacheEntry& entry)
{
    Mesh* mesh = entry.GetMesh();
    if (mesh == nullptr) {
        mesh = static_cast<Mesh*>(CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemFont, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeFromLoad(4);
        mesh->SetHideFlags(kTextMeshHideFlags);
        entry.meshID = mesh->GetInstanceID();
    } else {
        mesh->Clear(true);
    }
    // Taking the smaller count keeps the copy loop inside the vector, whatever the generator
    // reports.
    const uint32_t count = uint32_t(std::min<size_t>(size_t(generator.GetVertexCount()), vertices.size()));
    mesh->ResizeVertices(count,
                         (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0));
    std::vector<Vector3f> positions(count);
    std::vector<ColorRGBA32> colors(count);
    std::vector<Vector2f> uvs(count);
    for (uint32_t i = 0; i < count; ++i) {
        positions[i] = vertices[i].position;
        colors[i] = vertices[i].color;
        uvs[i] = vertices[i].uv0;
    }
    if (count != 0) {
        mesh->SetVertices(positions.data(), count);
        mesh->SetColors32(colors.data(), count);
        mesh->SetUv(0, uvs.data(), count);
    }
    const int32_t materials = generator.GetMaterialCount();
    mesh->SetSubMeshCount(uint32_t(materials), false);
    for (int32_t m = 0; m < materials; ++m) {
        const std::vector<uint16_t>& indices = generator.GetIndices(m);
        // An unused material keeps its empty sub-mesh, so sub-mesh numbers go on matching material
        // indices.
        if (!indices.empty())
            mesh->SetIndexData(indices.data(), uint32_t(indices.size()), uint32_t(m), kPrimitiveTriangles,
                               Mesh::kIndexData16Bit);
    }
    // The bounds come from the text rectangle as centre and half size: right-aligned text with x
    // -40 and width 40 gets centre -20 and half width 20.
    const Rectf& r = entry.textRect;
    mesh->SetBounds(AABB(Vector3f(r.x + r.width / 2.0f, r.y + r.height / 2.0f, 0.0f),
                         Vector3f(std::fabs(r.width) / 2.0f, std::fabs(r.height) / 2.0f, 0.0f)));
    entry.cursorPositions = generator.GetPositions();
}

void TextMeshCacheEntry::Generate()
{
    Font* f = PPtr<Font>::FromInstanceID(font);
    if (f == nullptr)
        return;
    TextLayoutSettings settings;
    settings.font = f;
    settings.color = color;
    settings.fontSize = fontSize;
    // The height limit is the largest finite float, so in practice only the wrap width constrains
    // the layout.
    settings.extents = Vector2f(wrapWidth, 3.4028235e38f);
    settings.richText = richText;
    settings.style = fontStyle;
    settings.lineSpacing = lineSpacing;
    settings.scale = 1.0f;
    settings.tabSize = int32_t(tabSize);
    settings.alignment = alignment;
    settings.pixelCorrect = pixelCorrect;
    std::vector<UIVertex> vertices;
    TextMeshGenerator generator(text, settings, vertices);
    generator.Setup();
    generator.Generate();
    // This must precede FillTextMesh, which derives the mesh bounds from textRect.
    textRect = generator.GetTextRect();
    FillTextMesh(generator, vertices, *this);
}

Vector2f TextMeshCacheEntry::GetCursorPosition(const Rectf& rect, int32_t index) const
{
    index = index < 0 ? 0 : std::min(index, int32_t(text.size()));
    // Four vertices per character have to stay within 16-bit numbers: index 16382 gives 65532 and
    // passes, 16383 gives 65536 and is replaced by the layout's own character limit.
    if (int64_t(index) * 4 + 4 > 65535)
        index = TextMeshGenerator::kMaxCharacters;
    const Vector2f anchor = GetTextAnchorPosition(*this, rect);
    if (cursorPositions.empty())
        return anchor;
    // A text of n characters has n + 1 positions, the last one standing after the final character.
    const Vector2f& p = cursorPositions[size_t(std::min<int32_t>(index, int32_t(cursorPositions.size()) - 1))];
    return Vector2f(anchor.x + p.x, anchor.y + p.y);
}

// Binary search over the cursor positions, which must run in reading order: by line downward, then
// by x within a line.
int32_t TextMeshCacheEntry::GetCursorIndex(const Rectf& rect, Vector2f point) const
{
    const Vector2f anchor = GetTextAnchorPosition(*this, rect);
    const float dx = point.x - anchor.x, dy = point.y - anchor.y;
    const Font* f = PPtr<Font>::FromInstanceID(font);
    float lineHeight = 0.0f;
    if (f != nullptr) {
        lineHeight = fontSize != 0 && f->m_FontSize != 0 ? float(fontSize) * f->m_LineSpacing / float(f->m_FontSize)
                                                         : f->m_LineSpacing;
        if (pixelCorrect)
            lineHeight = std::floor(lineHeight + 0.5f);
    }
    // A line at y is hit when y <= dy < y + lineHeight. With line height 20 and dy 45, top is 25:
    // y 20 sends the search later, y 60 earlier, and y 40 matches.
    const float top = dy - lineHeight;
    const int32_t n = int32_t(cursorPositions.size());
    int32_t lo = 0, hi = n - 1;
    while (lo <= hi) {
        const int32_t m = (lo + hi) / 2;
        const float y = cursorPositions[size_t(m)].y;
        if (y <= top) {
            lo = m + 1;
            continue;
        }
        if (dy < y) {
            hi = m - 1;
            continue;
        }
        const float x = cursorPositions[size_t(m)].x;
        float next = 10000.0f;
        if (m + 1 < n && cursorPositions[size_t(m + 1)].y == y)
            next = cursorPositions[size_t(m + 1)].x;
        else if (m == n - 1)
            next = x;
        // Halfway points between neighbours decide: with x at 0, 10 and 18, a dx of 12 lies
        // between 5 and 14 and picks the middle one. At a line's end a far value replaces the
        // missing neighbour, so the search stays on that line.
        if (dx > (x + next) / 2.0f) {
            lo = m + 1;
            continue;
        }
        float previous = -10000.0f;
        if (m > 0 && cursorPositions[size_t(m - 1)].y == y)
            previous = cursorPositions[size_t(m - 1)].x;
        else if (m == 0)
            previous = x;
        if (dx < (x + previous) / 2.0f) {
            hi = m - 1;
            continue;
        }
        return m;
    }
    // Without an exact hit, hi is the last position before the point; it is -1 for a point above
    // the text or an empty list.
    return hi < 0 ? 0 : hi;
}

namespace TextMeshCache {

TextMeshCacheEntry* Get(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment, bool richText,
                        bool pixelCorrect, ColorRGBA32 color, int32_t fontSize, float wrapWidth, float tabSize,
                        float lineSpacing, int32_t fontStyle)
{
    if (font == nullptr)
        font = GetBuiltinFont();
    if (font == nullptr)
        return nullptr;
    const bool dynamic = font->IsDynamic();
    // Size and style are zeroed for non-dynamic fonts before the search, so requests differing
    // only in those share one entry.
    const int32_t style = dynamic ? fontStyle : 0;
    const int32_t size = dynamic ? fontSize : 0;
    const bool overrideWarning = !dynamic && (fontStyle != 0 || fontSize != 0);
    if (alignment == 3 && anchor >= 0 && anchor <= 8)
        alignment = anchor % 3;
    const int32_t frame = TextMeshCacheFrame();
    for (const std::unique_ptr<TextMeshCacheEntry>& entry : TextMeshCacheList()) {
        if (entry->font != font->GetInstanceID())
            continue;
        // Anchor 9 skips the alignment comparison too; on a miss the new entry is stored with
        // anchor 0.
        if (anchor != 9 && (entry->anchor != anchor || entry->alignment != alignment))
            continue;
        if (entry->wrapWidth != wrapWidth || entry->tabSize != tabSize || entry->lineSpacing != lineSpacing)
            continue;
        if (entry->text != text || entry->fontSize != size || entry->fontStyle != style)
            continue;
        if (entry->richText != richText || entry->pixelCorrect != pixelCorrect || !(entry->color == color))
            continue;
        entry->lastUsed = frame;
        return entry.get();
    }
    // The warning comes after the search, so it is logged when an entry is built and not on each
    // hit.
    if (overrideWarning)
        VEXIL_WARNING("Font size and style overrides are only supported for dynamic fonts.");
    auto entry = std::make_unique<TextMeshCacheEntry>();
    entry->font = font->GetInstanceID();
    entry->anchor = anchor == 9 ? 0 : anchor;
    entry->alignment = alignment;
    entry->richText = richText;
    entry->pixelCorrect = pixelCorrect;
    entry->color = color;
    entry->fontSize = size;
    entry->fontStyle = style;
    entry->wrapWidth = wrapWidth;
    entry->tabSize = tabSize;
    entry->lineSpacing = lineSpacing;
    entry->text = text;
    entry->Generate();
    entry->lastUsed = frame;
    TextMeshCacheList().push_back(std::move(entry));
    return TextMeshCacheList().back().get();
}

void Purge()
{
    auto& list = TextMeshCacheList();
    const int32_t frame = TextMeshCacheFrame();
    // Walking backward keeps the unvisited indices valid across erase. An entry last used in frame
    // 10 survives a purge in frame 15 and goes in frame 16.
    for (size_t i = list.size(); i-- > 0;) {
        if (frame - list[i]->lastUsed > 5)
            list.erase(list.begin() + std::ptrdiff_t(i));
    }
}

void Flush()
{
    auto& list = TextMeshCacheList();
    while (!list.empty())
        list.pop_back();
}

size_t Count() { return TextMeshCacheList().size(); }

}  // namespace TextMeshCache

}  // namespace TextRenderingPrivate
