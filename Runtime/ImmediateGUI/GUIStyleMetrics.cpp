/*
 * Measures what a style needs for a content by asking the shared text mesh cache for a layout and
 * combining its size with the image, the padding and the fixed sizes. Each measurement first
 * resolves a font through the chain of own, default and built-in, then requests the layout through
 * one helper, so equal requests carry equal arguments to the cache. The two fallback fonts are the
 * only state kept here, held as instance IDs and looked up again on each use. Fixed sizes override
 * measured ones and already include the padding.
 */
#include "Runtime/ImmediateGUI/GUIStyleMetrics.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cmath>

using TextRenderingPrivate::Font;
using TextRenderingPrivate::TextMeshCacheEntry;

namespace {

// Instance IDs and not pointers: once a font is destroyed its lookup gives null and the next font
// in the chain is tried. 0 means none is set.
SInt32 s_DefaultGUIFont = 0;
SInt32 s_BuiltinGUIFont = 0;

// Tries the remembered ID first and searches the registry only when that finds nothing. A failed
// search stores 0, so the next call searches again, which lets the font be found once the built-in
// resources are registered.
Font* FindBuiltinGUIFont()
{
    if (Font* font = PPtr<Font>::FromInstanceID(s_BuiltinGUIFont))
        return font;
    DefaultResourceRegistry* registry = DefaultResourceRegistry::InstanceIfCreated();
    if (registry == nullptr || !registry->IsRegistered())
        return nullptr;
    Font* font = static_cast<Font*>(registry->Find(Font::GetClassIDStatic(), "Arial.ttf"));
    s_BuiltinGUIFont = font != nullptr ? font->GetInstanceID() : 0;
    return font;
}

// Rounds to the nearest whole pixel with halves going up: 21 at scale 0.5 is 10.5 and gives 11.
float RoundedScale(float length, float scale) { return std::floor(length * scale + 0.5f); }

// The image width the text gives way to on the left, scaled into the rectangle.
float ImageLeftWidth(const GUIStyle& style, const GUIContentData& content, const Rectf& rect)
{
    if (style.m_ImagePosition != kImageLeft)
        return 0.0f;
    const Texture* image = content.GetImage();
    if (image == nullptr || image->GetDataWidth() <= 0 || image->GetDataHeight() <= 0)
        return 0.0f;
    const float iw = float(image->GetDataWidth());
    const float ih = float(image->GetDataHeight());
    // Fits the image into the rectangle without enlarging it: a 64 x 32 image in 100 x 16 has
    // ratios 1.56 and 0.5, so it takes 32 pixels of width. The lower bound of 0 covers padding
    // larger than the rectangle, where the ratios turn negative.
    const float scale = std::clamp(std::min(rect.width / iw, rect.height / ih), 0.0f, 1.0f);
    return RoundedScale(iw, scale);
}

// Font size and font style are parameters instead of being read from the style, because
// CalcGUIStyleMinMaxWidth passes 0 for both when the style has no font of its own. The colour is
// part of the request too, so the measuring functions all pass white.
TextMeshCacheEntry* TextEntry(const GUIStyle& style, const UTF16String& text, Font* font, float wrapWidth,
                              ColorRGBA32 color, int32_t fontSize, int32_t fontStyle)
{
    return TextRenderingPrivate::TextMeshCache::Get(text, font, style.m_Alignment, 3, style.m_RichText, true, color,
                                                    fontSize, wrapWidth, 16.0f, 1.0f, fontStyle);
}

// The image's full pixel size, with no fitting to a rectangle; zero without an image, so callers
// can add it unconditionally.
Vector2f ImageSize(const GUIContentData& content)
{
    const Texture* image = content.GetImage();
    if (image == nullptr)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(float(image->GetDataWidth()), float(image->GetDataHeight()));
}

}  // namespace

Texture* GUIContentData::GetImage() const { return PPtr<Texture>::FromInstanceID(image); }

void SetDefaultGUIFont(Font* font)
{
    if (font == nullptr)
        font = FindBuiltinGUIFont();
    // If the built-in font cannot be found yet this stays 0, and GetGUIStyleFont looks for it
    // again on each call.
    s_DefaultGUIFont = font != nullptr ? font->GetInstanceID() : 0;
}

Font* GetGUIStyleFont(const GUIStyle& style)
{
    if (Font* own = PPtr<Font>::FromInstanceID(style.m_Font))
        return own;
    if (Font* fallback = PPtr<Font>::FromInstanceID(s_DefaultGUIFont))
        return fallback;
    if (Font* builtin = FindBuiltinGUIFont())
        return builtin;
    VEXIL_ERROR("Couldn't load default font or font material!");
    return nullptr;
}

float GetGUIStyleLineHeight(const GUIStyle& style)
{
    const Font* font = GetGUIStyleFont(style);
    if (font == nullptr)
        return 0.0f;
    // A style size of 0 means the font's own size. The font's size is tested as well because it is
    // the divisor. A line spacing of 18 at size 16 becomes 36 for a style size of 32.
    if (style.m_FontSize != 0 && font->m_FontSize != 0)
        return font->m_LineSpacing * float(style.m_FontSize) / float(font->m_FontSize);
    return font->m_LineSpacing;
}

Rectf RemoveRectOffset(const RectOffset& offset, const Rectf& rect)
{
    return Rectf(rect.x + float(offset.left), rect.y + float(offset.top),
                 rect.width - float(offset.left + offset.right), rect.height - float(offset.top + offset.bottom));
}

TextMeshCacheEntry* GetGUIStyleText(const GUIStyle& style, const GUIContentData& content, const Rectf& rect,
                                    ColorRGBA32 color)
{
    if (style.m_WordWrap && style.m_ImagePosition == kImageOnly)
        return nullptr;
    const Rectf inner = RemoveRectOffset(style.m_Padding, rect);
    // A wrap width of 0 stands for no wrapping. When wrapping, the text gets what padding and a
    // left image leave: a width of 100 with padding 4 + 4 and an image fitted to 32 wraps at 60.
    const float wrapWidth = style.m_WordWrap ? inner.width - ImageLeftWidth(style, content, inner) : 0.0f;
    return TextEntry(style, content.text, GetGUIStyleFont(style), wrapWidth, color, style.m_FontSize,
                     style.m_FontStyle);
}

Vector2f CalcGUIStyleSize(const GUIStyle& style, const GUIContentData& content)
{
    // With both sizes fixed the content cannot change the result, so no font is resolved and no
    // layout is made.
    if (style.m_FixedWidth != 0.0f && style.m_FixedHeight != 0.0f)
        return Vector2f(style.m_FixedWidth, style.m_FixedHeight);
    Vector2f text(0.0f, 0.0f);
    if (!content.text.empty() && style.m_ImagePosition != kImageOnly) {
        if (const TextMeshCacheEntry* entry =
                GetGUIStyleText(style, content, Rectf(0, 0, 0, 0), ColorRGBA32(255, 255, 255, 255)))
            text = Vector2f(entry->textRect.width, entry->textRect.height);
    }
    const Vector2f image = style.m_ImagePosition != kTextOnly ? ImageSize(content) : Vector2f(0.0f, 0.0f);
    Vector2f size(0.0f, 0.0f);
    switch (style.m_ImagePosition) {
    case kImageLeft:
        // With text 20 x 12 and an image 64 x 32 this gives 84 x 32, and the image-above case
        // below gives 64 x 44.
        size = Vector2f(text.x + image.x, std::max(text.y, image.y));
        break;
    case kImageAbove:
        size = Vector2f(std::max(text.x, image.x), text.y + image.y);
        break;
    case kImageOnly:
        size = image;
        break;
    case kTextOnly:
        size = text;
        break;
    default:
        break;
    }
    // Content with neither text nor image still gets one line of height, so an empty text control
    // does not collapse to its padding. An image-only style is left out and keeps a content height
    // of 0.
    if (style.m_ImagePosition != kImageOnly && content.GetImage() == nullptr && content.text.empty())
        size.y = GetGUIStyleLineHeight(style);
    // A fixed width is the full outer width, so padding is added only to a measured one. The
    // height follows the same rule.
    size.x =
        style.m_FixedWidth != 0.0f ? style.m_FixedWidth : size.x + float(style.m_Padding.left + style.m_Padding.right);
    size.y = style.m_FixedHeight != 0.0f ? style.m_FixedHeight
                                         : size.y + float(style.m_Padding.top + style.m_Padding.bottom);
    return size;
}

float CalcGUIStyleHeight(const GUIStyle& style, const GUIContentData& content, float width)
{
    if (style.m_FixedHeight != 0.0f)
        return style.m_FixedHeight;
    const float imageHeight = ImageSize(content).y;
    float textHeight = 0.0f;
    // The height of 1000 is only room to lay out in, not a limit on the result. It keeps the width
    // reserved for a left image from shrinking unless the image is taller than the padded
    // rectangle.
    if (const TextMeshCacheEntry* entry =
            GetGUIStyleText(style, content, Rectf(0, 0, width, 1000), ColorRGBA32(255, 255, 255, 255)))
        textHeight = entry->textRect.height;
    float height = 0.0f;
    switch (style.m_ImagePosition) {
    case kImageLeft:
        height = std::max(textHeight, imageHeight);
        break;
    case kImageAbove:
        height = imageHeight + textHeight;
        break;
    case kImageOnly:
        height = imageHeight;
        break;
    case kTextOnly:
        height = textHeight;
        break;
    default:
        break;
    }
    return height + float(style.m_Padding.top + style.m_Padding.bottom);
}

void CalcGUIStyleMinMaxWidth(const GUIStyle& style, const GUIContentData& content, float& minWidth, float& maxWidth)
{
    if (style.m_FixedWidth != 0.0f) {
        minWidth = maxWidth = style.m_FixedWidth;
        return;
    }
    // The style's font size and font style count here only when its own font resolves; with a
    // fallback font both are passed as 0.
    const bool ownFont = static_cast<Font*>(PPtr<Font>::FromInstanceID(style.m_Font)) != nullptr;
    const TextMeshCacheEntry* entry =
        TextEntry(style, content.text, GetGUIStyleFont(style), 0.0f, ColorRGBA32(255, 255, 255, 255),
                  ownFont ? style.m_FontSize : 0, ownFont ? style.m_FontStyle : 0);
    // Returns without writing either output, so callers must initialise both.
    if (entry == nullptr)
        return;
    float max = entry->textRect.width;
    // Wrapping text may be squeezed down to 32 pixels, but text narrower than that needs only its
    // own width: 200 gives 32, and 20 stays 20.
    float min = style.m_WordWrap && max >= 32.0f ? 32.0f : max;
    const float imageWidth = ImageSize(content).x;
    // Without an image the text widths stand in each mode. A left image widens both bounds by its
    // full width, so a wrapping minimum of 32 beside a 64 pixel image becomes 96.
    if (content.GetImage() != nullptr) {
        switch (style.m_ImagePosition) {
        case kImageOnly:
            min = max = imageWidth;
            break;
        case kImageAbove:
            min = std::max(min, imageWidth);
            max = std::max(max, imageWidth);
            break;
        case kImageLeft:
            min += imageWidth;
            max += imageWidth;
            break;
        default:
            break;
        }
    }
    const float padding = float(style.m_Padding.left + style.m_Padding.right);
    minWidth = min + padding;
    maxWidth = max + padding;
}

Vector2f GetGUIStyleCursorPixelPosition(const GUIStyle& style, const Rectf& rect, const GUIContentData& content,
                                        int index)
{
    const TextMeshCacheEntry* entry = GetGUIStyleText(style, content, rect, ColorRGBA32(255, 255, 255, 255));
    if (entry == nullptr)
        return Vector2f(0.0f, 0.0f);
    // The layout was made for the rectangle less its padding, so the position must be taken in
    // that same reduced rectangle. The content and clip offsets move the drawn text and are added
    // afterwards.
    return entry->GetCursorPosition(RemoveRectOffset(style.m_Padding, rect), index) + style.m_ContentOffset +
           style.m_ClipOffset;
}

void ResetGUIStyleFonts()
{
    s_DefaultGUIFont = 0;
    s_BuiltinGUIFont = 0;
}
