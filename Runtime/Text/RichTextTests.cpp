/*
 * Checks the rich-text parser and the format stack through their public functions, and the UTF-8
 * conversions beside them. Table-driven cases cover colours and nesting, comparing the start and
 * flags of each change, while the value tests read single fields of the parsed list. The stack
 * test builds its changes by hand, so it does not depend on the parser.
 */
#include "Runtime/Text/RichText.h"

#include "Runtime/Text/TextTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace RichTextTestsFile {

namespace {

struct RichTextColorCase {
    const char* value;
    uint32_t rgba;  // r in the high byte
};

// Packs in the byte order of the expected constants, so cases can be written as the hex digits of
// the colour.
uint32_t RichTextWord(ColorRGBA32 c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }

TEST(RichText, ColoursByNameAndDigits)
{
    // Covers short and long digit forms, a digit count that is not accepted ("#12345"), names in
    // mixed case, and the white fallback for unknown and empty values.
    const RichTextColorCase cases[] = {{"#f00", 0xff0000ff},      {"#f008", 0xff000088},  {"#12345678", 0x12345678},
                                       {"#123456", 0x123456ff},   {"#12345", 0xffffffff}, {"red", 0xff0000ff},
                                       {"LightBlue", 0xadd8e6ff}, {"nosuch", 0xffffffff}, {"", 0xffffffff},
                                       {"magenta", 0xff00ffff}};
    for (const RichTextColorCase& c : cases)
        EXPECT_EQ(RichTextWord(ParseRichTextColor(c.value)), c.rgba) << c.value;
}

struct RichTextParseCase {
    const char* text;
    bool valid;
    std::vector<std::pair<int32_t, int32_t>> startAndFlags;
};

TEST(RichText, TagsNestOrTheWholeListGoes)
{
    // Two kinds of outcome look alike in the list: "<x>" is recognised but cannot nest, so the
    // parse fails, while "<br>" and "</color=red>" are not tags at all, so it succeeds with no
    // changes.
    const RichTextParseCase cases[] = {
        {"<b>bold</b>", true, {{0, kFormatBold}, {7, kFormatBold | kFormatClosing}}},
        {"<B>x</B>", true, {{0, kFormatBold}, {4, kFormatBold | kFormatClosing}}},
        {"<b>x</i>", false, {}},
        {"<x>", false, {}},
        {"<width=3>", false, {}},
        {"<br><bold>", true, {}},
        {"</color=red>", true, {}},
        {"<color=red><i>x</i></color>",
         true,
         {{0, kFormatColor},
          {11, kFormatItalic},
          {15, kFormatItalic | kFormatClosing},
          {19, kFormatColor | kFormatClosing}}},
    };
    for (const RichTextParseCase& c : cases) {
        std::vector<TextFormatChange> changes;
        EXPECT_EQ(ParseFormatChanges(UTF16FromUTF8(c.text), 1.0f, changes), c.valid) << c.text;
        // Fatal on purpose: the loop below indexes both lists with the same i.
        ASSERT_EQ(changes.size(), c.startAndFlags.size()) << c.text;
        for (size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].start, c.startAndFlags[i].first) << c.text << " #" << i;
            EXPECT_EQ(changes[i].flags, c.startAndFlags[i].second) << c.text << " #" << i;
        }
    }
}

TEST(RichText, ValuesScaleQuoteAndSaturate)
{
    std::vector<TextFormatChange> changes;
    ASSERT_TRUE(ParseFormatChanges(u"<size=20>x</size>", 0.53f, changes));
    // 20 × 0.53 = 10.6 rounds to 11; the length counts the nine units of "<size=20>".
    EXPECT_EQ(changes[0].size, 11);
    EXPECT_EQ(changes[0].length, 9);
    ASSERT_TRUE(ParseFormatChanges(u"<size=20>x</size>", 0.5f, changes));
    EXPECT_EQ(changes[0].size, 10);
    ASSERT_TRUE(ParseFormatChanges(u"<color='red'>x</color>", 1.0f, changes));
    EXPECT_EQ(RichTextWord(changes[0].color), 0xff0000ffu);
    // Sizes beyond the int range saturate instead of wrapping.
    ASSERT_TRUE(ParseFormatChanges(u"<size=100000000000000>x</size>", 100.0f, changes));
    // Both limits act here: the digits clamp to 2147483647 first, and the product with 100 then
    // saturates again.
    EXPECT_EQ(changes[0].size, 2147483647);
    ASSERT_TRUE(ParseFormatChanges(u"<material=-1>x</material>", 1.0f, changes));
    EXPECT_EQ(changes[0].material, -1);  // the layout refuses it

    ASSERT_TRUE(ParseFormatChanges(u"<quad material=1 size=30 x=0.5 y=0 width=0.5 height=0.5>", 1.0f, changes));
    // One quad tag yields the opening change and its closing twin, which carries the same flags.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].flags, kFormatImage | kFormatSize | kFormatMaterial);
    EXPECT_EQ(changes[0].size, 30);
    EXPECT_EQ(changes[0].material, 1);
    EXPECT_FLOAT_EQ(changes[0].quadX, 0.5f);
    EXPECT_FLOAT_EQ(changes[0].quadWidth, 0.5f);
    EXPECT_EQ(changes[1].flags, kFormatImage | kFormatSize | kFormatMaterial | kFormatClosing);
    EXPECT_EQ(changes[1].length, 0);
}

TEST(RichText, FormatStackPushesAndPops)
{
    // Starts with one default state, the base that must survive.
    TextFormatStack stack(1);
    TextFormatChange bold;
    bold.flags = kFormatBold;
    TextFormatChange size;
    size.flags = kFormatSize;
    size.size = 30;
    ApplyFormatChange(stack, bold);
    ApplyFormatChange(stack, size);
    EXPECT_EQ(stack.back().style, 1);
    EXPECT_EQ(stack.back().size, 30);
    TextFormatChange close;
    close.flags = kFormatClosing | kFormatSize;
    // Three closes meet two pushes: the size goes 3, 2, 1 and stays at 1. The pop looks only at
    // the closing flag, so the same change can undo the bold too.
    ApplyFormatChange(stack, close);
    ApplyFormatChange(stack, close);
    ApplyFormatChange(stack, close);  // never below the base
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.back().style, 0);
}

TEST(TextTypes, UTF8ConversionRoundTripsAndReplacesMalformedBytes)
{
    // The last character takes four bytes in UTF-8 and a surrogate pair in UTF-16.
    EXPECT_EQ(UTF16FromUTF8("a\xC3\xA9\xF0\x9F\x98\x80"), std::u16string(u"a\u00e9\U0001F600"));
    EXPECT_EQ(UTF8FromUTF16(u"a\u00e9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(UTF16FromUTF8("\xC3"), std::u16string(u"\uFFFD"));
    // 0x80 cannot follow 0xE0 in valid UTF-8, so each of the three bytes is replaced on its own.
    EXPECT_EQ(UTF16FromUTF8("\xE0\x80\x80"), std::u16string(u"\uFFFD\uFFFD\uFFFD"));
}

}  // namespace

}  // namespace RichTextTestsFile
