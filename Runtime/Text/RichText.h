#pragma once
// Rich-text tags: <b>, <i>, <color=...>, <size=...>, <material=...> and the self-closing <quad ...>. A text is
// turned into an ordered list of format changes (the tags stay in the text; layout skips each by its length)
// and the nesting is checked: a text whose tags do not nest yields no changes. Main thread.
#include "Runtime/Foundation/ColorRGBA32.h"

#include <cstdint>
#include <string_view>
#include <vector>

enum TextFormatFlags : int32_t {
    kFormatBold = 1,
    kFormatItalic = 2,
    kFormatColor = 4,
    kFormatSize = 8,
    kFormatMaterial = 0x10,
    kFormatImage = 0x20,
    kFormatClosing = 0x8000
};

struct TextFormatChange {
    int32_t start = 0;   // index of the tag's '<'
    int32_t length = 0;  // units from '<' to '>' inclusive (0 for the closing twin of a quad)
    int32_t reserved = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t size = 0;
    int32_t material = 0;
    float quadX = 0.0f;
    float quadY = 0.0f;
    float quadWidth = 1.0f;
    float quadHeight = 1.0f;
    int32_t flags = 0;
};
static_assert(sizeof(TextFormatChange) == 44, "a format change is 44 bytes");

struct TextFormatState {
    int32_t style = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t size = 0;  // 0: the generator's size
    int32_t material = 0;
    float quad[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};
static_assert(sizeof(TextFormatState) == 32, "a format state is 32 bytes");

using TextFormatStack = std::vector<TextFormatState>;

// False (and an empty list) when the tags do not nest. Sizes are scaled and saturate at the int range.
bool ParseFormatChanges(std::u16string_view text, float scale, std::vector<TextFormatChange>& changes);
// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or one of 22 names; anything else is white.
ColorRGBA32 ParseRichTextColor(std::string_view value);
// Opening changes push a modified copy of the top, closing ones pop (never the last entry).
void ApplyFormatChange(TextFormatStack& stack, const TextFormatChange& change);
// The integer of a tag value: decimal with an optional sign, up to the first non-digit, 0 for none; saturates at
// the int range.
int32_t ParseRichTextInt(std::string_view value);
// v × scale rounded half up, saturated at the int range (NaN gives 0).
int32_t SaturatingRound(double value);
