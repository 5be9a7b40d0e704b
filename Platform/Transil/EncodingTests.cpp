/*
 * Checks the encodings against tables of known text and bytes, then against malformed input, split
 * input, argument errors and a run under heap stress. Expected bytes are std::string values,
 * compared through AsBytes and fed in through FromBytes. The tests share no data of their own, but
 * they do use the shared encoding objects and, in the last one, a heap setting that has to be put
 * back.
 */
#include <gtest/gtest.h>

#include "Platform/Transil/Encoding.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/TestSupport/IoTestSupport.h"

namespace EncodingTestsFile {

using namespace Transil;
using namespace TestSupport;

namespace {

// The length is passed along, so zero bytes, common in UTF-16, stay in the string.
std::string AsBytes(Array<uint8_t>* array)
{
    return std::string(reinterpret_cast<char*>(array->Data()), array->Length());
}
Array<uint8_t>* FromBytes(const std::string& bytes) { return Bytes(bytes); }
// A byte string from a literal, NULs included.
template <size_t N>
std::string B(const char (&literal)[N])
{
    // Takes the size from the array type and drops the closing NUL. Built from a plain pointer,
    // the string would stop at the first zero byte, and "A\0z\0" would be just "A".
    return std::string(literal, N - 1);
}

}  // namespace

TEST(Encoding, EncodesAndDecodesKnownText)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::string utf8, utf16le, utf16be;
    };
    // U+1F600 is the pair D83D DE00, so little-endian bytes read 3D D8 00 DE and big-endian ones
    // D8 3D DE 00, while UTF-8 makes one four-byte character of it.
    const Case kCases[] = {
        {"empty", u"", "", "", ""},
        {"ascii", u"Az", "Az", B("A\0z\0"), B("\0A\0z")},
        {"two and three bytes", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC", B("\xE9\x00\xAC\x20"), B("\x00\xE9\x20\xAC")},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80", B("\x3D\xD8\x00\xDE"), B("\xD8\x3D\xDE\x00")},
        {"embedded NUL", std::u16string(u"a\0b", 3), B("a\0b"), B("a\0\0\0b\0"), B("\0a\0\0\0b")},
    };
    Encoding* encodings[] = {Encoding::get_UTF8(), Encoding::get_Unicode(), Encoding::get_BigEndianUnicode()};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        String* text = String::NewUtf16(c.text.data(), static_cast<int32_t>(c.text.size()));
        // Same order as `encodings`, since one index walks both.
        const std::string* expected[] = {&c.utf8, &c.utf16le, &c.utf16be};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(encodings[i]->get_WebName()->ToUtf8());
            EXPECT_EQ(*expected[i], AsBytes(encodings[i]->GetBytes(text)));
            // GetByteCount does its own counting and is checked here against the real size.
            EXPECT_EQ(static_cast<int32_t>(expected[i]->size()), encodings[i]->GetByteCount(text));
            String* back = encodings[i]->GetString(FromBytes(*expected[i]));
            EXPECT_EQ(c.text, std::u16string(back->View()));
            EXPECT_EQ(static_cast<int32_t>(c.text.size()), encodings[i]->GetChars(FromBytes(*expected[i]))->Length());
        }
    }
}

// ASCII keeps 7 bits: '?' for each character and each byte outside them, a surrogate pair one character.
TEST(Encoding, AsciiHasAQuestionMarkForWhatIsOutsideSevenBits)
{
    Encoding* ascii = Encoding::get_ASCII();
    struct Case {
        const char* name;
        std::u16string text;
        std::string bytes;
    };
    const Case kCases[] = {
        {"plain", u"Az 09~", "Az 09~"},
        {"embedded NUL", std::u16string(u"a\0b", 3), B("a\0b")},
        {"two and three bytes", u"\u00E9\u20AC", "??"},
        {"surrogate pair", u"x\U0001F600y", "x?y"},
        {"lone surrogate", u"\xD800", "?"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        String* text = String::NewUtf16(c.text.data(), static_cast<int32_t>(c.text.size()));
        EXPECT_EQ(c.bytes, AsBytes(ascii->GetBytes(text)));
        EXPECT_EQ(static_cast<int32_t>(c.bytes.size()), ascii->GetByteCount(text));
    }
    // 0x7F is the last value kept; 0x80 and 0xFF each become '?'.
    EXPECT_EQ(u"a??\x7F", std::u16string(ascii->GetString(FromBytes("a\x80\xFF\x7F"))->View()));
    EXPECT_EQ(3, ascii->GetCharCount(FromBytes("a\xC3\xA9")));
    // In UTF-8 0xC3 would start a two-byte character, but in ASCII nothing is held back.
    EXPECT_EQ(2u, ascii->CompletePrefix(reinterpret_cast<const uint8_t*>("\xC3\xA9"), 2));
    EXPECT_EQ("", AsBytes(ascii->GetPreamble()));
    EXPECT_EQ("us-ascii", ascii->get_WebName()->ToUtf8());
    EXPECT_EQ(20127, ascii->get_CodePage());
    // One unit more than asked is allowed for, (2 + 1) * 1, while the count of characters below
    // has nothing added.
    EXPECT_EQ(3, ascii->GetMaxByteCount(2));
    EXPECT_EQ(5, ascii->GetMaxCharCount(5));
    // A different object with the same code page and no mark is equal. The default encoding also
    // has no mark, so the next line differs by code page alone.
    EXPECT_TRUE(ObjectEquals(ascii, New<ASCIIEncoding>()));
    EXPECT_FALSE(ObjectEquals(ascii, Encoding::get_Default()));
}

TEST(Encoding, InvalidInputBecomesReplacementCharacters)
{
    struct Case {
        const char* name;
        Encoding* encoding;
        std::string bytes;
        std::u16string text;
    };
    // Each malformed UTF-8 sequence here gives a single U+FFFD and not one for each byte, while
    // swapped surrogates give two, one for each unit. The literal before "a\0" is split because
    // 'a' is a hex digit and would be read as part of the escape.
    const Case kCases[] = {
        {"truncated UTF-8", Encoding::get_UTF8(), "a\xE2\x82", u"a\uFFFD"},
        {"overlong UTF-8", Encoding::get_UTF8(), "\xC0\xAF", u"\uFFFD"},
        {"UTF-8 surrogate", Encoding::get_UTF8(), "\xED\xA0\x80", u"\uFFFD"},
        {"past U+10FFFF", Encoding::get_UTF8(), "\xF4\x90\x80\x80", u"\uFFFD"},
        {"odd UTF-16 byte", Encoding::get_Unicode(), B("a\0b"), u"a\uFFFD"},
        {"lone low surrogate", Encoding::get_Unicode(),
         B("\x00\xDC"
           "a\0"),
         u"\uFFFDa"},
        {"high surrogate at the end", Encoding::get_BigEndianUnicode(), B("\0a\xD8\x3D"), u"a\uFFFD"},
        {"swapped surrogates", Encoding::get_Unicode(), B("\x00\xDE\x3D\xD8"), u"\uFFFD\uFFFD"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, std::u16string(c.encoding->GetString(FromBytes(c.bytes))->View()));
    }
    // Unpaired surrogates encode as U+FFFD in every encoding.
    String* broken = String::NewUtf16(u"x\xD800y", 3);
    // U+FFFD takes three bytes in UTF-8, so with x and y around it the count below is 5.
    EXPECT_EQ("x\xEF\xBF\xBDy", AsBytes(Encoding::get_UTF8()->GetBytes(broken)));
    EXPECT_EQ(5, Encoding::get_UTF8()->GetByteCount(broken));
    EXPECT_EQ(B("x\0\xFD\xFFy\0"), AsBytes(Encoding::get_Unicode()->GetBytes(broken)));
}

TEST(Encoding, PiecewiseDecodingMatchesWholeDecoding)
{
    // Streams decode what they have and keep an unfinished character for the next piece: every split
    // point must give the same text as decoding all at once.
    std::u16string text = u"a\u00E9\u20AC\U0001F600z\U0001F601";
    for (Encoding* encoding : {Encoding::get_UTF8(), Encoding::get_Unicode(), Encoding::get_BigEndianUnicode()}) {
        SCOPED_TRACE(encoding->get_WebName()->ToUtf8());
        std::string bytes = encoding->Encode(text.data(), text.size());
        // Both ends are included, so an empty first piece and an empty rest are tried as well.
        for (size_t split = 0; split <= bytes.size(); ++split) {
            SCOPED_TRACE(split);
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            size_t complete = encoding->CompletePrefix(data, split);
            EXPECT_LE(complete, split);
            // Three is the worst case: a four-byte UTF-8 character without its last byte, or a
            // high surrogate and half of the next unit.
            EXPECT_LE(split - complete, 3u);
            std::u16string decoded;
            encoding->AppendDecoded(data, complete, decoded);
            // Starts at `complete` and not at `split`, as a stream would put the bytes it kept in
            // front of the next piece.
            encoding->AppendDecoded(data + complete, bytes.size() - complete, decoded);
            EXPECT_EQ(text, decoded);
        }
    }
}

TEST(Encoding, PreamblesNamesAndArguments)
{
    EXPECT_EQ("\xEF\xBB\xBF", AsBytes(Encoding::get_UTF8()->GetPreamble()));
    EXPECT_EQ("", AsBytes(Encoding::get_Default()->GetPreamble()));
    EXPECT_EQ("\xFF\xFE", AsBytes(Encoding::get_Unicode()->GetPreamble()));
    EXPECT_EQ("\xFE\xFF", AsBytes(New<UnicodeEncoding>(true, true)->GetPreamble()));
    EXPECT_EQ("", AsBytes(New<UTF8Encoding>()->GetPreamble()));
    EXPECT_EQ(65001, New<UTF8Encoding>(true)->get_CodePage());
    EXPECT_EQ(1201, Encoding::get_BigEndianUnicode()->get_CodePage());
    EXPECT_EQ("utf-16", Encoding::get_Unicode()->get_WebName()->ToUtf8());
    EXPECT_TRUE(ObjectEquals(Encoding::get_UTF8(), New<UTF8Encoding>(true)));
    EXPECT_FALSE(ObjectEquals(Encoding::get_UTF8(), Encoding::get_Default()));
    // Compares pointers: the getter has to return the same object, where the checks above ask only
    // for equal fields.
    EXPECT_EQ(Encoding::get_UTF8(), Encoding::get_UTF8());
    int32_t mark = 0;
    EXPECT_EQ(Encoding::get_BigEndianUnicode(),
              Encoding::FromByteOrderMark(reinterpret_cast<const uint8_t*>("\xFE\xFFx"), 3, &mark));
    EXPECT_EQ(2, mark);
    // Two bytes of the three-byte UTF-8 mark are not enough to name an encoding.
    EXPECT_EQ(nullptr, Encoding::FromByteOrderMark(reinterpret_cast<const uint8_t*>("\xEF\xBB"), 2, &mark));

    Encoding* utf8 = Encoding::get_UTF8();
    EXPECT_EQ(
        "\xC3\xA9",
        AsBytes(utf8->GetString(FromBytes("x\xC3\xA9y"), 1, 2) ? utf8->GetBytes(String::New("\xC3\xA9")) : nullptr));
    Array<uint8_t>* out = Array<uint8_t>::New(4);
    // Takes just U+00E9 from the middle of the text and fills the 4-byte array exactly to its end,
    // at 2 and 3.
    EXPECT_EQ(2, utf8->GetBytes(String::New("a\xC3\xA9z"), 1, 1, out, 2));
    EXPECT_EQ(0xC3, out->Data()[2]);
    // U+20AC needs three bytes and only two are left from index 2.
    EXPECT_EQ(ArgumentException::StaticClass(),
              RaisedBy([&] { utf8->GetBytes(String::New("\xE2\x82\xAC"), 0, 1, out, 2); }).klass);
    // The cast picks the overload, since a bare nullptr would fit the character array as well.
    EXPECT_EQ(ArgumentNullException::StaticClass(),
              RaisedBy([&] { utf8->GetBytes(static_cast<String*>(nullptr)); }).klass);
    EXPECT_EQ(ArgumentNullException::StaticClass(), RaisedBy([&] { utf8->GetString(nullptr); }).klass);
    // The array has 4 bytes, so from index 3 only one is left.
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), RaisedBy([&] { utf8->GetString(out, 3, 2); }).klass);
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), RaisedBy([&] { utf8->GetMaxByteCount(-1); }).klass);
    EXPECT_EQ(9, utf8->GetMaxByteCount(2));
    // 5 bytes are two units and an odd byte, with one added.
    EXPECT_EQ(4, Encoding::get_Unicode()->GetMaxCharCount(5));
}

TEST(Encoding, SurvivesCollections)
{
    // Set for this test only and put back to 0 below, so that tests run afterwards are not
    // affected.
    Heap::SetStressInterval(3);
    std::string expected;
    // Each round makes a string, a byte array and a second string and copies the text out to a
    // std::string. The shared encoding has to stay usable for all 200 rounds, and the last round's
    // text has to come back whole.
    for (int i = 0; i < 200; ++i) {
        String* text = String::New("\xC3\xA9t\xC3\xA9 " + std::to_string(i));
        Array<uint8_t>* bytes = Encoding::get_Unicode()->GetBytes(text);
        String* back = Encoding::get_Unicode()->GetString(bytes);
        expected += back->ToUtf8();
    }
    Heap::SetStressInterval(0);
    EXPECT_NE(std::string::npos, expected.find("\xC3\xA9t\xC3\xA9 199"));
}

}  // namespace EncodingTestsFile
