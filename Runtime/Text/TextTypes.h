#pragma once
// The records text layout shares with the canvas and the scripts: the vertex (UIVertex), the per-character and
// per-line results, the text enumerations, and the UTF-16 string every layout reads.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"

#include <cstdint>
#include <string>
#include <string_view>

enum FontStyle : int32_t {
    kFontStyleNormal = 0,
    kFontStyleBold = 1,
    kFontStyleItalic = 2,
    kFontStyleBoldAndItalic = 3
};

// Column = anchor mod 3, row = anchor div 3.
enum TextAnchor : int32_t {
    kUpperLeft = 0,
    kUpperCenter,
    kUpperRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kLowerLeft,
    kLowerCenter,
    kLowerRight
};
enum HorizontalWrapMode : int32_t { kHorizontalWrap = 0, kHorizontalOverflow = 1 };
enum VerticalWrapMode : int32_t { kVerticalTruncate = 0, kVerticalOverflow = 1 };
enum TextAlignment : int32_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

// The shared vertex of text, canvas and scripts: position, normal, colour, two uv sets and the tangent.
struct UIVertex {
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
    Vector4f tangent;
};
static_assert(sizeof(UIVertex) == 60, "UIVertex is the scripts' 60-byte vertex");

// The vertex TextGenerator prepares before layout writes position, colour and uv0.
UIVertex DefaultUIVertex();

struct UICharInfo {
    Vector2f cursorPos;  // the pen before the character
    float charWidth;     // its advance
};
static_assert(sizeof(UICharInfo) == 12, "UICharInfo is the scripts' 12-byte record");

struct UILineInfo {
    int32_t startCharIdx;
    int32_t height;
};
static_assert(sizeof(UILineInfo) == 8, "UILineInfo is the scripts' 8-byte record");

// UTF-16 text as layout reads it. From UTF-8: malformed bytes become U+FFFD, code points above U+FFFF become
// surrogate pairs.
using UTF16String = std::u16string;
UTF16String UTF16FromUTF8(std::string_view text);
std::string UTF8FromUTF16(std::u16string_view text);
