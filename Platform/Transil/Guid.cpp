/*
 * Implements a 16-byte identifier value: creating one from random bytes, reading it from text,
 * comparing it and writing it back as text. Both parsing entry points go through TryParseText,
 * which reports failure by its result; Parse turns that into an exception. Parsing and formatting
 * take the number fields from the highest digit down and the last eight bytes in memory order, so
 * written text reads back to an equal value.
 */
#include "Platform/Transil/Guid.h"

#include <cstring>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Random.h"

namespace Transil {

Guid Guid::s_Empty = {};

TRANSIL_DEFINE_STRUCT(Guid, "System", "Guid", "mscorlib")
{
    b.Field<&Guid::s_Empty>("Empty", kFieldPublic | kFieldInitOnly);
    TRANSIL_METHOD(NewGuid);
    TRANSIL_METHOD(Parse);
    TRANSIL_METHOD(TryParse);
    // Two overloads share one script name; the one without arguments passes null to ToStringFormat
    // and so gives the "D" form.
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD_AS(ToStringFormat, "ToString");
}

Guid Guid::NewGuid()
{
    Guid guid;
    FillScriptRandom(&guid, sizeof(guid));
    // Only the top four bits are replaced, the other twelve stay random: 0xABCD becomes 0x4BCD.
    guid.m_C = static_cast<int16_t>((guid.m_C & 0x0FFF) | 0x4000);  // version 4
    guid.m_D = static_cast<uint8_t>((guid.m_D & 0x3F) | 0x80);      // the standard variant
    return guid;
}

// A byte compare is enough because the fields (4 + 2 + 2 + 8 bytes) fill the 16 bytes with no
// padding.
bool Guid::operator==(const Guid& other) const noexcept { return std::memcmp(this, &other, sizeof(Guid)) == 0; }

namespace {

int HexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool Guid::TryParseText(std::u16string_view text, Guid& value) noexcept
{
    // Cleared first, so every failed return below leaves an all-zero value.
    value = Guid{};
    while (!text.empty() && (text.front() == ' ' || (text.front() >= 9 && text.front() <= 13)))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || (text.back() >= 9 && text.back() <= 13)))
        text.remove_suffix(1);
    // 38 is the dashed form plus a matching pair of brackets. Brackets around 32 bare digits make
    // 34 characters, which the size check below rejects.
    if (text.size() == 38 &&
        ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
        text = text.substr(1, 36);
    bool dashed = text.size() == 36;
    if (!dashed && text.size() != 32)
        return false;
    // Exactly filled: 32 bare digits, or 36 characters less the four dash positions skipped below.
    uint8_t nibbles[32];
    int32_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (dashed && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-')
                return false;
            continue;
        }
        int v = HexValue(text[i]);
        if (v < 0)
            return false;
        nibbles[n++] = static_cast<uint8_t>(v);
    }
    auto read = [&](int32_t start, int32_t count) {
        uint32_t v = 0;
        for (int32_t i = 0; i < count; ++i)
            v = (v << 4) | nibbles[start + i];
        return v;
    };
    value.m_A = static_cast<int32_t>(read(0, 8));
    value.m_B = static_cast<int16_t>(read(8, 4));
    value.m_C = static_cast<int16_t>(read(12, 4));
    // Two digits a byte, from digit 16: the last byte takes digits 30 and 31.
    for (int32_t i = 0; i < 8; ++i)
        value.Tail()[i] = static_cast<uint8_t>(read(16 + 2 * i, 2));
    return true;
}

Guid Guid::Parse(String* text)
{
    if (text == nullptr)
        ThrowArgumentNull("input");
    Guid value;
    if (!TryParseText(text->View(), value))
        ThrowFormat("Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).");
    return value;
}

bool Guid::TryParse(String* text, Guid& value) { return text != nullptr && TryParseText(text->View(), value); }

String* Guid::ToStringFormat(String* format) const
{
    char16_t letter = u'D';
    if (format != nullptr && format->Length() > 0) {
        if (format->Length() != 1)
            ThrowFormat(
                "Format String can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\", \"b\", \"X\" or \"x\".");
        // Clearing bit 0x20 makes the letter upper case: 'd' (0x64) becomes 'D' (0x44).
        letter = static_cast<char16_t>(format->Chars()[0] & ~0x20);
    }
    if (letter != 'D' && letter != 'N' && letter != 'B' && letter != 'P')
        ThrowFormat(
            "Format String can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\", \"b\", \"X\" or \"x\".");
    static const char kHex[] = "0123456789abcdef";
    // The longest form takes 38: 32 digits, four dashes and two brackets. No terminator is
    // written, as the length is passed along.
    char text[40];
    int32_t n = 0;
    bool dashes = letter != 'N';
    if (letter == 'B')
        text[n++] = '{';
    if (letter == 'P')
        text[n++] = '(';
    // Highest digit first, leading zeros kept: 0x1F in four digits gives "001f".
    auto put = [&](uint32_t v, int32_t digits) {
        for (int32_t i = digits - 1; i >= 0; --i)
            text[n++] = kHex[(v >> (4 * i)) & 15];
    };
    put(static_cast<uint32_t>(m_A), 8);
    if (dashes)
        text[n++] = '-';
    put(static_cast<uint16_t>(m_B), 4);
    if (dashes)
        text[n++] = '-';
    put(static_cast<uint16_t>(m_C), 4);
    if (dashes)
        text[n++] = '-';
    put(Tail()[0], 2);
    put(Tail()[1], 2);
    if (dashes)
        text[n++] = '-';
    for (int32_t i = 2; i < 8; ++i)
        put(Tail()[i], 2);
    if (letter == 'B')
        text[n++] = '}';
    if (letter == 'P')
        text[n++] = ')';
    return String::New(text, static_cast<size_t>(n));
}

}  // namespace Transil
