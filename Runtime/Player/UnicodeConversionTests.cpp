/*
 * Runs tables of strings through the two converters and compares the result flag, the written text
 * and its length. The last argument works both ways: it carries the available room in and the
 * written count out, so it is set again before each call. A failed conversion is expected to leave
 * that count at zero, which is why the failing rows expect empty text.
 */
#include "Runtime/Player/UnicodeConversion.h"

#include <gtest/gtest.h>

#include <string>

TEST(UnicodeConversion, UTF8ToUTF16AcceptsWellFormedTextAndStopsAtBrokenSequences)
{
    struct Case {
        const char* what;
        // A string rather than a pointer, so that the embedded NUL row keeps its size of 3.
        std::string bytes;
        bool ok;
        std::u16string expected;
    };
    // The overlong rows would decode to real values if only the bits were joined: E0 80 AF gives
    // 0x2F, which fits in one byte. ED A0 80 gives 0xD800, a surrogate, and is replaced instead of
    // refused.
    const Case kCases[] = {
        {"ASCII", "abc", true, u"abc"},
        {"empty", "", true, u""},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", true, u"\u00E9\u20AC"},
        {"four bytes become a pair", "\xF0\x9F\x98\x80", true, u"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", true, u"\U0010FFFF"},
        {"embedded NUL", std::string("a\0b", 3), true, std::u16string(u"a\0b", 3)},
        {"surrogate code point becomes U+FFFD", "\xED\xA0\x80x", true, u"\uFFFDx"},
        {"overlong NUL", "\xC0\x80", false, u""},
        {"overlong three-byte form", "\xE0\x80\xAF", false, u""},
        {"overlong four-byte form", "\xF0\x8F\xBF\xBF", false, u""},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, u""},
        {"lead beyond F4", "\xF5\x80\x80\x80", false, u""},
        {"lone trail byte", "a\x80", false, u""},
        {"bad trail byte", "\xE2\x28\xA1", false, u""},
        {"input ends inside a sequence", "ab\xE2\x82", false, u""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        char16_t out[16] = {};
        size_t count = 16;
        EXPECT_EQ(ConvertUTF8ToUTF16(c.bytes.data(), c.bytes.size(), out, count), c.ok);
        EXPECT_EQ(std::u16string(out, count), c.expected);
    }
}

TEST(UnicodeConversion, UTF16ToUTF8WritesUnpairedSurrogatesAsTheirOwnValue)
{
    struct Case {
        const char* what;
        std::u16string characters;
        std::string expected;
    };
    // U+1F600 is the pair D83D DE00. With the halves reversed they no longer combine, so each is
    // written as three bytes of its own.
    const Case kCases[] = {
        {"ASCII", u"abc", "abc"},
        {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"BMP", u"\u00E9\u20AC\uFFFF", "\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBF"},
        {"unpaired high surrogate", std::u16string(1, char16_t(0xD800)) + u"x", "\xED\xA0\x80x"},
        {"unpaired low surrogate", std::u16string(1, char16_t(0xDC00)), "\xED\xB0\x80"},
        {"reversed pair", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xED\xB8\x80\xED\xA0\xBD"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        char out[32] = {};
        size_t length = sizeof(out);
        EXPECT_TRUE(ConvertUTF16ToUTF8(c.characters.data(), c.characters.size(), out, length));
        EXPECT_EQ(std::string(out, length), c.expected);
    }
}

// Running out of room fails with nothing reported, never a write past the room.
TEST(UnicodeConversion, RunningOutOfRoomFailsWithZeroWritten)
{
    // The second unit lies outside the room of 1 given below and must keep its dash.
    char16_t units[2] = {u'-', u'-'};
    size_t count = 1;
    EXPECT_FALSE(ConvertUTF8ToUTF16("\xF0\x9F\x98\x80", 4, units, count));  // a pair needs two units
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(units[1], u'-');
    count = 2;
    EXPECT_FALSE(ConvertUTF8ToUTF16("abc", 3, units, count));
    EXPECT_EQ(count, 0u);

    char bytes[4] = {'-', '-', '-', '-'};
    size_t length = 3;
    EXPECT_FALSE(ConvertUTF16ToUTF8(u"\U0001F600", 2, bytes, length));
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(bytes[3], '-');
    // Four bytes fit exactly: no room is needed for a terminator.
    length = 4;
    EXPECT_TRUE(ConvertUTF16ToUTF8(u"\U0001F600", 2, bytes, length));
    EXPECT_EQ(length, 4u);
}
