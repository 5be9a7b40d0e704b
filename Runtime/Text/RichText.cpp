/*
 * Turns the tags in a UTF-16 text into a list of format changes and replays them on a stack of
 * states. ParseFormatChanges scans from left to right: RichTextRecognise names the tag at a '<',
 * RichTextReadValue takes its value, and the colour and integer parsers convert it. A second pass
 * checks the nesting, so a caller gets either a balanced list or an empty one. ApplyFormatChange
 * then consumes the changes one at a time, in list order. The helpers keep no state between calls,
 * and bad values fall back to a default instead of failing the parse.
 */
#include "Runtime/Text/RichText.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// The order is fixed: the index is the entry number used by kTagQuad, kEntryFlags and the switches
// in ParseFormatChanges. The first six are tags; the last four have a meaning only as attributes
// inside a quad.
const char* const kRichTextTagNames[] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
constexpr int kRichTextTagCount = 10;
constexpr int kTagQuad = 5;

struct RichTextNamedColor {
    const char* name;
    uint32_t rgba;
};
// Names must be in lower case, because the lookup lowers only the value it is given. Red is in the
// high byte and alpha in the low one.
const RichTextNamedColor kRichTextColors[] = {
    {"red", 0xff0000ff},       {"cyan", 0x00ffffff},   {"blue", 0x0000ffff},   {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff}, {"yellow", 0xffff00ff}, {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff},   {"white", 0xffffffff},  {"silver", 0xc0c0c0ff}, {"grey", 0x808080ff},
    {"black", 0x000000ff},     {"orange", 0xffa500ff}, {"brown", 0xa52a2aff},  {"maroon", 0x800000ff},
    {"green", 0x008000ff},     {"olive", 0x808000ff},  {"navy", 0x000080ff},   {"teal", 0x008080ff},
    {"aqua", 0x00ffffff},      {"magenta", 0xff00ffff}};

// ASCII letters only, so the result does not depend on the locale.
char RichTextLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

ColorRGBA32 RichTextColorFromWord(uint32_t rgba)
{
    return ColorRGBA32(uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba));
}

int RichTextHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return (uint8_t(c) & 15);  // not rejected: some value
}

// Matches a tag name at pos (the units after '<' or "</"); on success pos moves past the name.
bool RichTextMatchName(std::u16string_view text, size_t& pos, const char* name)
{
    // Works on a copy so that a mismatch leaves pos alone and the caller can try the next name
    // from the same place.
    size_t p = pos;
    for (const char* c = name; *c != '\0'; ++c, ++p) {
        if (p >= text.size() || RichTextLower(char(text[p] & 0xFF)) != *c)
            return false;
    }
    pos = p;
    return true;
}

// The tag at i: its entry number, or -1; pos is left just after the name.
int RichTextRecognise(std::u16string_view text, size_t i, bool& closing, size_t& pos)
{
    const size_t n = text.size();
    if (text[i] != u'<' || i + 1 >= n)
        return -1;
    closing = text[i + 1] == u'/';
    const size_t nameStart = i + 1 + (closing ? 1 : 0);
    for (int entry = 0; entry < kRichTextTagCount; ++entry) {
        size_t p = nameStart;
        if (!RichTextMatchName(text, p, kRichTextTagNames[entry]))
            continue;
        // At the end of the text the zero unit equals neither '=' nor '>', so an unfinished "<b"
        // stays plain text.
        const char16_t u = p < n ? text[p] : u'\0';
        // An opening name may be followed by '=' whatever the tag. Otherwise it needs '>' at once,
        // or a space after "quad" for its attributes. A closing tag takes only '>', so
        // "</color=red>" is not a tag.
        if (closing || u != u'=') {
            if ((u == u' ' && entry == kTagQuad && !closing) || u == u'>') {
                pos = p;
                return entry;
            }
            // The name was only a prefix: "<br>" matches "b", sees 'r' and goes on to the
            // remaining names.
            continue;
        }
        pos = p;
        return entry;
    }
    return -1;
}

// The value after '=' at pos (none: empty); pos moves to the terminating unit.
std::string RichTextReadValue(std::u16string_view text, size_t& pos, bool stopAtSpace)
{
    std::string value;
    if (pos >= text.size() || text[pos] != u'=')
        return value;
    ++pos;
    // Quad attributes are separated by spaces and so stop there; for the other tags a space
    // belongs to the value. The terminator is not consumed.
    while (pos < text.size() && text[pos] != u'>' && !(stopAtSpace && text[pos] == u' ')) {
        value.push_back(char(text[pos] & 0xFF));
        ++pos;
    }
    // Quotes go only as a matching pair around at least one character: 'red' becomes red, while
    // 'red without its end quote is kept as it is.
    if (value.size() > 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

int32_t SaturatingRound(double value)
{
    if (std::isnan(value))
        return 0;
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2. The range checks come before
    // the cast because converting an out-of-range double to an integer is undefined.
    const double rounded = std::floor(value + 0.5);
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

int32_t ParseRichTextInt(std::string_view value)
{
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    int64_t result = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        result = result * 10 + (value[i] - '0');
        // Clamping at 2147483648 on each digit keeps the 64-bit product from overflowing however
        // long the number is. The limit is one above the int maximum so that -2147483648 can still
        // be reached; the positive case is cut back after the sign is applied.
        if (result > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            result = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    }
    if (negative)
        result = -result;
    if (result > std::numeric_limits<int32_t>::max())
        result = std::numeric_limits<int32_t>::max();
    return int32_t(result);
}

ColorRGBA32 ParseRichTextColor(std::string_view value)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    // An empty value also takes this branch, matches no name and ends as white.
    if (value.empty() || value[0] != '#') {
        for (const RichTextNamedColor& entry : kRichTextColors) {
            std::string_view name(entry.name);
            if (name.size() != value.size())
                continue;
            bool same = true;
            for (size_t k = 0; same && k < name.size(); ++k)
                same = RichTextLower(value[k]) == name[k];
            if (same)
                return RichTextColorFromWord(entry.rgba);
        }
        return white;
    }
    std::string digits(value.substr(1));
    // Short forms double each digit: "f008" becomes "ff000088", and then follows the same path as
    // the long forms.
    if (digits.size() == 3 || digits.size() == 4) {
        std::string doubled;
        for (char c : digits) {
            doubled.push_back(c);
            doubled.push_back(c);
        }
        digits = doubled;
    }
    if (digits.size() != 6 && digits.size() != 8)
        return white;
    // Alpha starts at 255 and stays so for six digits; eight digits overwrite it.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < digits.size() / 2; ++k)
        bytes[k] = uint8_t(RichTextHexDigit(digits[2 * k]) * 16 + RichTextHexDigit(digits[2 * k + 1]));
    return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

bool ParseFormatChanges(std::u16string_view text, float scale, std::vector<TextFormatChange>& changes)
{
    changes.clear();
    // Parallel to the first six entries of kRichTextTagNames.
    static constexpr int32_t kEntryFlags[6] = {kFormatBold, kFormatItalic,   kFormatColor,
                                               kFormatSize, kFormatMaterial, kFormatImage};
    const size_t n = text.size();
    size_t c = 0;
    while (c < n) {
        bool closing = false;
        size_t pos = c;
        const int entry = RichTextRecognise(text, c, closing, pos);
        if (entry < 0) {
            ++c;
            continue;
        }
        TextFormatChange change;
        change.start = int32_t(c);
        change.flags = entry < 6 ? kEntryFlags[entry] : 0;
        // A bare attribute name such as "<x>" gets the closing flag and nothing else. No opening
        // change has empty flags, so the nesting check below cannot match it and rejects the whole
        // text.
        if (closing || entry >= 6)
            change.flags |= kFormatClosing;
        if (!closing) {
            switch (entry) {
            case 2:
                change.color = ParseRichTextColor(RichTextReadValue(text, pos, false));
                break;
            case 3:
                // The product is taken in double and saturates: "20" at scale 0.53 is 10.6, stored
                // as 11.
                change.size = SaturatingRound(double(ParseRichTextInt(RichTextReadValue(text, pos, false))) * scale);
                break;
            case 4:
                change.material = ParseRichTextInt(RichTextReadValue(text, pos, false));
                break;
            case kTagQuad:
                // Attributes may come in any order. Each pass either consumes one name with its
                // value or steps over one unit, so unknown text is skipped and the loop ends at
                // '>' or the end of the text.
                while (pos < n && text[pos] != u'>') {
                    bool found = false;
                    for (int attribute = 0; attribute < kRichTextTagCount && !found; ++attribute) {
                        size_t p = pos;
                        if (!RichTextMatchName(text, p, kRichTextTagNames[attribute]) || p >= n || text[p] != u'=')
                            continue;
                        found = true;
                        pos = p;
                        const std::string value = RichTextReadValue(text, pos, true);
                        switch (attribute) {
                        case 2:
                            change.color = ParseRichTextColor(value);
                            change.flags |= kFormatColor;
                            break;
                        case 3:
                            change.size = ParseRichTextInt(value);
                            change.flags |= kFormatSize;
                            break;
                        case 4:
                            change.material = ParseRichTextInt(value);
                            change.flags |= kFormatMaterial;
                            break;
                        case 6:
                            // strtof gives 0 for a value without a number, which then replaces the
                            // default.
                            change.quadX = std::strtof(value.c_str(), nullptr);
                            break;
                        case 7:
                            change.quadY = std::strtof(value.c_str(), nullptr);
                            break;
                        case 8:
                            change.quadWidth = std::strtof(value.c_str(), nullptr);
                            break;
                        case 9:
                            change.quadHeight = std::strtof(value.c_str(), nullptr);
                            break;
                        default:
                            break;
                        }
                    }
                    if (!found)
                        ++pos;
                }
                break;
            default:
                break;
            }
        }
        // To the '>' (or the end of the text).
        while (pos < n && text[pos] != u'>')
            ++pos;
        // A tag with a value but no '>' extends to the last unit, so "<size=20" covers the rest of
        // the text and the scan ends after it.
        const size_t end = pos < n ? pos : n - 1;
        change.length = int32_t(end - c + 1);
        changes.push_back(change);
        // A quad has no end tag, so a zero-length closing change follows it. It is copied after
        // the attributes have added their flags, since the check below compares the flags exactly.
        if (entry == kTagQuad && !closing) {
            TextFormatChange twin = change;
            twin.flags |= kFormatClosing;
            twin.length = 0;
            changes.push_back(twin);
        }
        c = end + 1;
    }

    // The stack holds the flags of the tags still open, and a closing change must equal the top.
    // In "<b><i>x</b></i>" the "</b>" carries 1 while the top is 2, so the list is cleared.
    std::vector<int32_t> open;
    for (const TextFormatChange& change : changes) {
        if ((change.flags & kFormatClosing) == 0) {
            open.push_back(change.flags);
            continue;
        }
        if (open.empty() || (change.flags & ~kFormatClosing) != open.back()) {
            changes.clear();
            return false;
        }
        open.pop_back();
    }
    // A tag never closed, as in "<b>x", also rejects the text.
    if (!open.empty()) {
        changes.clear();
        return false;
    }
    return true;
}

// The stack must hold at least the base state, as an opening change reads the top.
void ApplyFormatChange(TextFormatStack& stack, const TextFormatChange& change)
{
    if (change.flags & kFormatClosing) {
        if (stack.size() > 1)
            stack.pop_back();
        return;
    }
    // Copying the whole top lets a pop restore every attribute at once. Style bits add up, so
    // italic inside bold gives 3, while colour, size and material replace the outer value.
    TextFormatState state = stack.back();
    if (change.flags & kFormatBold)
        state.style |= 1;
    if (change.flags & kFormatItalic)
        state.style |= 2;
    if (change.flags & kFormatColor)
        state.color = change.color;
    if (change.flags & kFormatSize)
        state.size = change.size;
    if (change.flags & kFormatMaterial)
        state.material = change.material;
    stack.push_back(state);
}
