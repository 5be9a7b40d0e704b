/*
 * Supplies the default vertex and converts text between UTF-8 and UTF-16. Neither conversion
 * fails: input that cannot be decoded turns into U+FFFD and the walk goes on.
 */
#include "Runtime/Text/TextTypes.h"

UIVertex DefaultUIVertex()
{
    UIVertex v;
    v.position = Vector3f(0.0f, 0.0f, 0.0f);
    // Layout overwrites position, colour and uv0, so the normal, uv1 and tangent set here are the
    // ones that remain.
    v.normal = Vector3f(0.0f, 0.0f, -1.0f);
    v.color = ColorRGBA32(255, 255, 255, 255);
    v.uv0 = Vector2f(0.0f, 0.0f);
    v.uv1 = Vector2f(0.0f, 0.0f);
    v.tangent = Vector4f(1.0f, 0.0f, 0.0f, -1.0f);
    return v;
}

UTF16String UTF16FromUTF8(std::string_view text)
{
    UTF16String out;
    // UTF-16 never needs more units than UTF-8 has bytes, so one reservation is enough.
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const uint8_t c = uint8_t(text[i]);
        // Stays in force for bytes that cannot start a sequence, such as a stray 0x80.
        uint32_t code = 0xFFFD;
        size_t length = 1;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
        }
        if (length > 1) {
            bool valid = i + length <= n;
            // Keeps the payload bits of the lead byte: for C3 A9 the mask is 0x1F, giving 3, and
            // the next byte makes it 0xE9.
            uint32_t value = c & (0x7F >> length);
            for (size_t k = 1; valid && k < length; ++k) {
                const uint8_t next = uint8_t(text[i + k]);
                valid = (next & 0xC0) == 0x80;
                value = (value << 6) | (next & 0x3F);
            }
            // Smallest value allowed per length, which rejects overlong forms such as C0 80. On
            // failure only the lead byte is consumed, so a valid character after a broken sequence
            // survives.
            static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (valid && value >= kSmallest[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
                code = value;
            else
                length = 1;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(char16_t(code));
        }
        i += length;
    }
    return out;
}

std::string UTF8FromUTF16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        // The bounds check comes before the look at the next unit, so a high surrogate at the very
        // end falls through to the replacement below.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out.push_back(char(code));
        } else if (code < 0x800) {
            out.push_back(char(0xC0 | (code >> 6)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(char(0xE0 | (code >> 12)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (code >> 18)));
            out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return out;
}
