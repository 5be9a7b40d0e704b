/*
 * Checks the string helpers against literal inputs and expected results, with no fixture or state
 * shared between tests. Where many inputs go through the same check, a test walks a local table of
 * cases, and SCOPED_TRACE adds the current input to a failure's message. Much of the input sits at
 * the edges: null and empty text, bytes above 127, overflow and text that ends early.
 */
#include "Runtime/Foundation/StringUtilities.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
// strcmp-style results promise only a sign, so they are reduced to -1, 0 or 1: 7 gives 1 - 0 = 1,
// -7 gives 0 - 1 = -1.
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

TEST(StringUtilities, CompareStringsIsByteWiseUnsigned)
{
    EXPECT_EQ(CompareStrings("abc", "abc"), 0);
    EXPECT_LT(CompareStrings("abc", "abd"), 0);
    EXPECT_LT(CompareStrings("ab", "abc"), 0);
    EXPECT_GT(CompareStrings("\xC3", "z"), 0);  // bytes above 127 sort after ASCII
    EXPECT_EQ(CompareStrings(nullptr, ""), 0);
}

TEST(StringUtilities, CompareIgnoreCaseFoldsOnlyAsciiLetters)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case kCases[] = {
        {"Z", "z", 0},
        {"Hello", "hELLO", 0},
        {"a", "B", -1},
        {"[", "{", -1},
        // '[' (0x5B) is not a letter and must not fold onto '{' (0x7B); 0xC4 vs 0xE4 stay distinct.
        {"\xC4", "\xE4", -1},
        {"abc", "ABCD", -1},
        {"", "", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Sign(CompareStringsIgnoreCase(c.a, c.b)), c.sign);
        // Swapping the arguments must flip the sign, which also catches folding applied to one
        // side only.
        EXPECT_EQ(Sign(CompareStringsIgnoreCase(c.b, c.a)), -c.sign);
    }
}

TEST(StringUtilities, ToLowerChangesOnlyAsciiCapitals)
{
    EXPECT_EQ(ToLower("AbC-Z[\xC4]"), "abc-z[\xC4]");
    EXPECT_EQ(ToLower(""), "");
}

TEST(StringUtilities, JoinAndConcat)
{
    EXPECT_EQ(JoinWithSeparator("a", ", ", "b"), "a, b");
    EXPECT_EQ(JoinWithSeparator("", ", ", "b"), "b");
    EXPECT_EQ(JoinWithSeparator("a", ", ", ""), "a");
    EXPECT_EQ(ConcatCStrings("ab", "cd"), "abcd");
    EXPECT_EQ(ConcatCStrings(nullptr, "cd"), "cd");
    EXPECT_EQ(ConcatStringAndCString(LabeledString("x"), "y"), "xy");
    EXPECT_TRUE(StartsWith("archive:/file", "archive:/"));
    EXPECT_FALSE(StartsWith("arc", "archive:/"));
    EXPECT_TRUE(StartsWith("abc", ""));
}

TEST(StringUtilities, IntegerText)
{
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-42), "-42");
    // INT_MIN has no positive int counterpart, so a conversion that negated first would overflow.
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
    EXPECT_EQ(StringToLong("  -17abc"), -17);
    EXPECT_EQ(StringToLong("x"), 0);
    EXPECT_EQ(StringToLong(nullptr), 0);
    // atol would be undefined here; the value saturates.
    EXPECT_EQ(StringToLong("99999999999999999999999"), LONG_MAX);
}

TEST(StringUtilities, StringToFloatReadsNoExponent)
{
    struct Case {
        const char* text;
        float value;
        int consumed;
    };
    const Case kCases[] = {
        {"-1.5x", -1.5f, 4}, {"+2", 2.0f, 2},  {"3.25e2", 3.25f, 4},
        {".5", 0.5f, 2},     {"7.", 7.0f, 2},  {"abc", 0.0f, 0},
        {"", 0.0f, 0},       {"0.1", 0.1f, 3}, {"123456.789", 123456.789f, 10},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // Starts at -1 so that the 0 expected for "abc" and "" proves the count was written.
        int consumed = -1;
        EXPECT_FLOAT_EQ(StringToFloat(c.text, &consumed), c.value);
        EXPECT_EQ(consumed, c.consumed);
    }
    EXPECT_FLOAT_EQ(StringToFloat("4.5"), 4.5f);  // the count is optional
}

TEST(StringUtilities, HexRoundTripAcceptsEitherCase)
{
    const uint8_t bytes[] = {0x00, 0x0f, 0xA5, 0xff, 0x10};
    LabeledString text = BytesToHexString(bytes, sizeof bytes);
    EXPECT_EQ(text, "000fa5ff10");
    uint8_t back[5] = {};
    EXPECT_TRUE(HexStringToBytes("000FA5fF10", 5, back));
    EXPECT_EQ(0, memcmp(back, bytes, 5));
}

TEST(StringUtilities, HexStringToBytesStopsAtTheEndOfShortText)
{
    // Filled with ones, so the zeros expected below must come from the call.
    uint8_t out[4] = {1, 1, 1, 1};
    // Two and a half bytes of digits for four bytes asked: never read past the NUL.
    EXPECT_FALSE(HexStringToBytes("abcd1", 4, out));
    EXPECT_EQ(out[0], 0xab);
    EXPECT_EQ(out[1], 0xcd);
    // The lone fifth digit makes no whole byte, so this is 0 rather than 0x01 or 0x10.
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 0);
}

TEST(StringUtilities, VersionStringToNumber)
{
    struct Case {
        const char* text;
        uint32_t value;
    };
    // Read each value as hex digits: two for the major number, one each for minor, revision and
    // type, three for the build. Numbers keep their decimal digits, so "10.1.3f2" gives 10, 1, 3,
    // 8, 002. A missing type letter counts as 8, like 'f', and a fourth build digit is dropped.
    const Case kCases[] = {
        {"5.0.2p2", 0x0502A002u},  {"5.0.2", 0x05028000u},   {"5.0.2f1", 0x05028001u},   {"5.0.2b3", 0x05026003u},
        {"5.0.2a1", 0x05024001u},  {"5.0.2d4", 0x05022004u}, {"5.0.2r7", 0x05028007u},   {"5.0.2P2", 0x0502A002u},
        {"5.0.2c1", 0x05020001u},  {"5.0.2x9", 0x05020009u}, {"5.0.2p123", 0x0502A123u}, {"5.0.2p1234", 0x0502A123u},
        {"10.1.3f2", 0x10138002u}, {"5.1", 0x05108000u},     {"5", 0x05008000u},         {"", 0x00008000u},
        {"4.6.9f1", 0x04698001u},  {"5.0.2p", 0x0502A000u},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VersionStringToNumber(c.text), c.value);
    }
    // Later versions compare greater.
    EXPECT_LT(VersionStringToNumber("5.0.2b3"), VersionStringToNumber("5.0.2f1"));
    EXPECT_LT(VersionStringToNumber("5.0.2f1"), VersionStringToNumber("5.0.2p1"));
    // The major number fills the top digits and outweighs the rest: 0x0469A009 is below
    // 0x05004001.
    EXPECT_LT(VersionStringToNumber("4.6.9p9"), VersionStringToNumber("5.0.0a1"));
}
