#pragma once
// The measuring side of a GUI style: the effective font, the line height, the size a content needs
// (CalcSize, CalcHeight, CalcMinMaxWidth), the cursor's pixel position, and the cached text layout every one
// of them asks the text library for. Main thread only.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Text/TextTypes.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"

namespace TextRenderingPrivate {
class Font;
struct TextMeshCacheEntry;
}  // namespace TextRenderingPrivate
class Texture;

enum GUIImagePosition : SInt32 { kImageLeft = 0, kImageAbove = 1, kImageOnly = 2, kTextOnly = 3 };

// The native form of a script GUIContent.
struct GUIContentData {
    UTF16String text;
    UTF16String tooltip;
    SInt32 image = 0;  // instance ID of the Texture, 0 for none

    Texture* GetImage() const;
};

// The default GUI font: the font given, or with null the built-in "Arial.ttf".
void SetDefaultGUIFont(TextRenderingPrivate::Font* font);
// The style's own font, else the default GUI font, else the built-in "Arial.ttf"; null (logged) without any.
TextRenderingPrivate::Font* GetGUIStyleFont(const GUIStyle& style);
float GetGUIStyleLineHeight(const GUIStyle& style);

// The rectangle with the offset taken off its four sides.
Rectf RemoveRectOffset(const RectOffset& offset, const Rectf& rect);

// The cached layout of the content's text for the rectangle (reduced by the padding first), in the colour;
// null when the content draws no text in this style.
TextRenderingPrivate::TextMeshCacheEntry* GetGUIStyleText(const GUIStyle& style, const GUIContentData& content,
                                                          const Rectf& rect, ColorRGBA32 color);

Vector2f CalcGUIStyleSize(const GUIStyle& style, const GUIContentData& content);
float CalcGUIStyleHeight(const GUIStyle& style, const GUIContentData& content, float width);
void CalcGUIStyleMinMaxWidth(const GUIStyle& style, const GUIContentData& content, float& minWidth, float& maxWidth);
// The pixel position of the character at the index (clamped to the text) inside the rectangle.
Vector2f GetGUIStyleCursorPixelPosition(const GUIStyle& style, const Rectf& rect, const GUIContentData& content,
                                        int index);

// Forgets the cached default and built-in fonts (clean-up, tests).
void ResetGUIStyleFonts();
