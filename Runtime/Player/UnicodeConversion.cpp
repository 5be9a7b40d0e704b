/*
 * Converts text between UTF-8 and UTF-16 into buffers the caller supplies. Each direction walks
 * its input one code point at a time and writes it in the other encoding; UTF-8 input goes through
 * DecodeUTF8, whose answer of 0 ends the conversion. The in/out size is saved and zeroed first and
 * set again only on success, so an early return leaves 0 there, though the buffer may already hold
 * part of the text. No terminator is written.
 */
#include "Runtime/Player/UnicodeConversion.h"

#include <cstdint>

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsTrail(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The sequence at bytes[0..] as a code point; 0 bytes used when it is not well formed or runs past the end.
size_t DecodeUTF8(const unsigned char* bytes, size_t left, char32_t& code)
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    size_t size;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2, minimum = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3, minimum = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;  // a trail byte, C0/C1 (always overlong) or a lead beyond U+10FFFF
    }
    if (size > left)
        return 0;
    for (size_t i = 1; i < size; ++i) {
        if (!IsTrail(bytes[i]))
            return 0;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    // Catches overlong forms the lead byte alone does not show: E0 80 80 decodes to 0, below the
    // 0x800 minimum of three bytes.
    if (code < minimum || code > 0x10FFFF)
        return 0;
    return size;
}
}  // namespace

bool ConvertUTF8ToUTF16(const char* bytes, size_t length, char16_t* characters, size_t& count)
{
    const unsigned char* read = reinterpret_cast<const unsigned char*>(bytes);
    const size_t room = count;
    size_t written = 0;
    count = 0;
    for (size_t i = 0; i < length;) {
        char32_t code;
        const size_t used = DecodeUTF8(read + i, length - i, code);
        if (used == 0)
            return false;
        i += used;
        if (code >= 0xD800 && code <= 0xDFFF)
            code = kReplacement;
        if (code <= 0xFFFF) {
            if (written + 1 > room)
                return false;
            characters[written++] = char16_t(code);
        } else {
            if (written + 2 > room)
                return false;
            // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
            code -= 0x10000;
            characters[written++] = char16_t(0xD800 + (code >> 10));
            characters[written++] = char16_t(0xDC00 + (code & 0x3FF));
        }
    }
    count = written;
    return true;
}

bool ConvertUTF16ToUTF8(const char16_t* characters, size_t count, char* bytes, size_t& length)
{
    unsigned char* write = reinterpret_cast<unsigned char*>(bytes);
    const size_t room = length;
    size_t written = 0;
    length = 0;
    for (size_t i = 0; i < count; ++i) {
        char32_t code = characters[i];
        // i + 1 is checked before the next unit is read, so a high surrogate at the very end
        // counts as unpaired.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && characters[i + 1] >= 0xDC00 &&
            characters[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (characters[i + 1] - 0xDC00);
            ++i;
        }
        const size_t size = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (written + size > room)
            return false;
        static const unsigned char kLeads[] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
        // Fills the trail bytes from last to first, six bits each: U+20AC gives AC, then 82, and
        // the remaining 2 joins the lead as E2.
        for (size_t k = size - 1; k > 0; --k) {
            write[written + k] = static_cast<unsigned char>(0x80 | (code & 0x3F));
            code >>= 6;
        }
        write[written] = static_cast<unsigned char>(kLeads[size] | code);
        written += size;
    }
    length = written;
    return true;
}
