/*
 * Checks byte strings against UTF-8 and converts between platform and engine strings, both
 * std::string here. Each conversion runs its text through IsValidUTF8Text and answers an empty
 * string on failure, so the result alone does not tell refused text from empty text.
 */
#include "Runtime/Platform/iOS/Internal/PlatformStrings.h"

#include <cstring>

bool IsValidUTF8Text(const char* bytes, size_t length)
{
    if (bytes == nullptr)
        return length == 0;
    const unsigned char* text = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < length) {
        unsigned char lead = text[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte, narrowed below
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0)
                low = 0xA0;  // overlong
            else if (lead == 0xED)
                high = 0x9F;  // UTF-16 surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0)
                low = 0x90;  // overlong
            else if (lead == 0xF4)
                high = 0x8F;  // past U+10FFFF
        } else {
            return false;  // a continuation byte, an overlong two-byte lead, or past U+10FFFF
        }
        // Must come before the reads below. i is under length, so the subtraction cannot wrap;
        // "ab" followed by E2 82 stops here, with 2 bytes left and extra at 2.
        if (length - i <= extra)
            return false;
        if (text[i + 1] < low || text[i + 1] > high)
            return false;
        for (size_t k = 2; k <= extra; ++k) {
            if ((text[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string StdStringFromNSString(const std::string& platformString)
{
    if (!IsValidUTF8Text(platformString.data(), platformString.size()))
        return std::string();
    return platformString;
}

std::string NSStringFromUTF8(const char* utf8)
{
    if (utf8 == nullptr)
        return std::string();
    size_t length = std::strlen(utf8);
    if (!IsValidUTF8Text(utf8, length))
        return std::string();
    return std::string(utf8, length);
}

// Passing c_str() ends the text at its first NUL: later bytes are neither checked nor kept, while
// StdStringFromNSString goes by the full size.
std::string NSStringFromStdString(const std::string& string) { return NSStringFromUTF8(string.c_str()); }
