/*
 * Compares, joins and converts short texts: numbers, hex bytes and version strings. Functions that
 * take a const char* treat null like an empty string. Case folding goes through LowerAscii, so
 * only A to Z change and bytes above 127 keep their value in every locale. The number and version
 * parsers stop at the first character they cannot use and return what they have so far, without
 * reporting an error.
 */
#include "Runtime/Foundation/StringUtilities.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
inline unsigned char LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

int CompareStrings(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : ""); }

// Folding to lower case also decides where punctuation sorts: "A" against "_" compares 97 with 95
// and gives 1, while CompareStrings gives a negative value for the same pair.
int CompareStringsIgnoreCase(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++x, ++y) {
        unsigned char cx = LowerAscii(*x), cy = LowerAscii(*y);
        if (cx != cy)
            return cx < cy ? -1 : 1;
        // Reached only with equal bytes, so a 0 here ends both strings. A shorter string has
        // already differed at its terminator, which keeps both pointers within their text.
        if (cx == 0)
            return 0;
    }
}

LabeledString ToLower(std::string_view text)
{
    LabeledString result(text);
    ToLowerInPlace(result.data(), result.size());
    return result;
}

void ToLowerInPlace(char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(LowerAscii(static_cast<unsigned char>(text[i])));
}

LabeledString JoinWithSeparator(std::string_view a, std::string_view separator, std::string_view b)
{
    LabeledString result;
    result.reserve(a.size() + separator.size() + b.size());
    result.append(a);
    // "a" joined with an empty string stays "a", with no separator left hanging at either end.
    if (!a.empty() && !b.empty())
        result.append(separator);
    result.append(b);
    return result;
}

LabeledString ConcatCStrings(const char* a, const char* b)
{
    LabeledString result(a ? a : "");
    result.append(b ? b : "");
    return result;
}

LabeledString ConcatStringAndCString(std::string_view text, const char* suffix)
{
    LabeledString result(text);
    result.append(suffix ? suffix : "");
    return result;
}

long StringToLong(const char* text)
{
    // atol has undefined behaviour on overflow; strtol reads the same text and saturates.
    if (text == nullptr)
        return 0;
    // strtol sets errno to ERANGE when it saturates; restoring the old value hides that from
    // callers.
    int savedErrno = errno;
    long value = std::strtol(text, nullptr, 10);
    errno = savedErrno;
    return value;
}

LabeledString IntToString(int value)
{
    // The longest result, -2147483648, takes 11 characters and the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", value);
    return LabeledString(buffer);
}

// Reads a sign, digits and a fraction after '.', in any locale, but no leading blanks or exponent:
// "-1.5e3" gives -1.5 with consumed at 4, the position of the 'e'.
float StringToFloat(const char* text, int* consumed)
{
    if (text == nullptr) {
        if (consumed)
            *consumed = 0;
        return 0.0f;
    }
    const char* p = text;
    double sign = 1.0;
    if (*p == '+' || *p == '-') {
        if (*p == '-')
            sign = -1.0;
        ++p;
    }
    double value = 0.0;
    for (; IsDigit(*p); ++p)
        value = value * 10.0 + (*p - '0');
    if (*p == '.') {
        ++p;
        double scale = 0.1;
        for (; IsDigit(*p); ++p) {
            value += (*p - '0') * scale;
            scale *= 0.1;
        }
    }
    if (consumed)
        *consumed = static_cast<int>(p - text);
    return static_cast<float>(sign * value);
}

bool HexStringToBytes(const char* text, size_t count, uint8_t* out)
{
    // '0'..'9' by their value, 'A'..'Z' as c - 55 and everything else as c - 87, which makes 'a'..'f' work.
    auto nibble = [](unsigned char c) -> uint8_t {
        if (c >= '0' && c <= '9')
            return static_cast<uint8_t>(c - '0');
        if (c >= 'A' && c <= 'Z')
            return static_cast<uint8_t>(c - 55);
        return static_cast<uint8_t>(c - 87);
    };
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    bool complete = true;
    for (size_t i = 0; i < count; ++i) {
        // Once the text runs out, the rest of out is zeroed and p is not read again. "a1B" with a
        // count of 3 gives a1, 00, 00 and false: 'B' has no partner, so it is dropped. True means
        // only that two characters were there for each byte.
        if (!complete || p[0] == 0 || p[1] == 0) {
            complete = false;
            out[i] = 0;
            continue;
        }
        // Each character adds four bits: the cast drops what the shift pushes past the byte, and
        // the mask trims the low half.
        out[i] = static_cast<uint8_t>((nibble(p[0]) << 4) | (nibble(p[1]) & 0xF));
        p += 2;
    }
    return complete;
}

LabeledString BytesToHexString(const void* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    LabeledString result(count * 2, '\0');
    for (size_t i = 0; i < count; ++i) {
        // The high half comes first and zeros are kept, so 0x0f becomes "0f".
        result[2 * i] = kDigits[in[i] >> 4];
        result[2 * i + 1] = kDigits[in[i] & 0xF];
    }
    return result;
}

// Packs the version into one number that can be compared directly, with four bits per part: two
// major digits, minor, revision, type and three build digits. "5.6.3p2" gives 0x0563a002 and
// "12.3.4f15" gives 0x12348015.
uint32_t VersionStringToNumber(const char* text)
{
    if (text == nullptr)
        text = "";
    const char* p = text;
    // These values stand for whatever the text leaves out, so an empty text gives 0x00008000.
    uint32_t majorTens = 0, majorUnits = 0, minor = 0, revision = 0, type = 8, build = 0;

    // A character that is not where the format expects it ends the text early: later parts stay 0, type "r".
    if (IsDigit(p[0])) {
        if (p[1] >= '0' && p[1] <= '8') {
            majorTens = p[0] - '0';
            majorUnits = p[1] - '0';
            p += 2;
        } else {
            majorUnits = p[0] - '0';
            p += 1;
        }
        if (p[0] == '.' && IsDigit(p[1])) {
            minor = p[1] - '0';
            p += 2;
            if (p[0] == '.' && IsDigit(p[1])) {
                revision = p[1] - '0';
                p += 2;
                if (*p != 0) {
                    // The values rank otherwise equal versions as d, a, b, then f and r together,
                    // then p. A letter not listed gets 0 and sorts below them.
                    switch (LowerAscii(static_cast<unsigned char>(*p))) {
                    case 'd':
                        type = 2;
                        break;
                    case 'a':
                        type = 4;
                        break;
                    case 'b':
                        type = 6;
                        break;
                    case 'f':
                    case 'r':
                        type = 8;
                        break;
                    case 'p':
                        type = 10;
                        break;
                    default:
                        type = 0;
                        break;
                    }
                    ++p;
                    for (int digits = 0; digits < 3 && IsDigit(*p); ++digits, ++p)
                        build = build * 10 + (*p - '0');
                }
            }
        }
    }
    // Each decimal digit gets its own four bits, so 15 becomes 0x015. The loop takes at most three
    // digits, which keeps this within the 12 bits below type.
    uint32_t buildDigits = ((build / 100) << 8) | (((build / 10) % 10) << 4) | (build % 10);
    return (majorTens << 28) | (majorUnits << 24) | (minor << 20) | (revision << 16) | (type << 12) | buildDigits;
}
