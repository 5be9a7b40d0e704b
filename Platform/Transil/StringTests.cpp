/*
 * Checks the script String against literal expectations: UTF-8 in and out, memory layout,
 * comparison, searching, editing, interning and composite formatting. Many tests walk a table of
 * cases and announce the current row with SCOPED_TRACE, so a failed check says which row it
 * belongs to. Results are mostly turned back into UTF-8 before they are compared, because two
 * String pointers compare by identity and not by text. Misuse is often checked through
 * ThrownClass, which gives the class of the raised exception, or null when nothing was raised.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/String.h"
#include "Platform/Transil/TestSupport/TestClasses.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"

namespace StringTestsFile {

using namespace Transil;
using TestSupport::ThrownClass;

TEST(String, FromUtf8)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string units;
    };
    // The malformed rows also fix how many U+FFFD come out: one for the whole bad sequence, so the
    // two bytes C0 AF and the three bytes ED A0 80 each give a single unit, and the z after a
    // stray 80 is kept. The long rows vary where the ASCII run breaks: FF after seven letters is
    // the last of the first eight bytes, while the accent after 26 letters starts two bytes into
    // the fourth group of eight.
    const Case kCases[] = {
        {"empty", "", u""},
        {"ascii", "Hello, world", u"Hello, world"},
        {"two-byte", "caf\xC3\xA9", u"caf\u00E9"},
        {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
        {"four-byte becomes a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"a length keeps NULs", std::string("ab\0cd", 5), std::u16string(u"ab\0cd", 5)},
        {"truncated sequence", "a\xE2\x82", u"a\uFFFD"},
        {"stray continuation byte", "\x80z", u"\uFFFDz"},
        {"overlong encoding", "\xC0\xAF", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"long ascii run then accent", "abcdefghijklmnopqrstuvwxyz\xC3\xA9", u"abcdefghijklmnopqrstuvwxyz\u00E9"},
        {"accents between and after whole ascii words",
         "0123456789abcdef\xC3\xA9ghijklmnopqrstuvwxyz{|}~\x7F \xE2\x82\xAC!ABCDEFGHIJKLMNOP\xF0\x9F\x98\x80",
         u"0123456789abcdef\u00E9ghijklmnopqrstuvwxyz{|}~\u007F \u20AC!ABCDEFGHIJKLMNOP\U0001F600"},
        {"a bad byte in the last byte of a word", "abcdefg\xFFhijklmnop", u"abcdefg\uFFFDhijklmnop"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The size is passed explicitly because one row holds a NUL: its 5 bytes must give 5
        // units, where measuring up to the NUL would give 2.
        String* string = String::New(c.utf8.data(), c.utf8.size());
        ASSERT_NE(nullptr, string);
        EXPECT_EQ(String::StaticClass(), string->m_Class);
        EXPECT_EQ(static_cast<int32_t>(c.units.size()), string->Length());
        EXPECT_EQ(c.units, std::u16string(string->View()));
        EXPECT_EQ(0, string->Chars()[string->Length()]);  // terminated
    }
    EXPECT_EQ(nullptr, String::New(nullptr));
    EXPECT_EQ(2, String::New("ab\0cd")->Length());  // a C string stops at its NUL
}

TEST(String, ToUtf8)
{
    EXPECT_EQ("", String::ToUtf8(nullptr));
    EXPECT_EQ("\xF0\x9F\x98\x80", String::ToUtf8(String::NewUtf16(u"\U0001F600", 2)));
    // A lone surrogate has no UTF-8 form, so it comes out as EF BF BD, the encoding of U+FFFD;
    // this direction does not round-trip.
    EXPECT_EQ("x\xEF\xBF\xBDy", String::ToUtf8(String::NewUtf16(u"x\xD800y", 3)));  // unpaired surrogate
    // An ASCII run, then a pair, then a high surrogate left alone at the end.
    EXPECT_EQ("ab\xF0\x9F\x98\x80\xEF\xBF\xBD", String::ToUtf8(String::NewUtf16(u"ab\U0001F600\xD83D", 5)));
    // The literal is split after 9F because a hex escape swallows every hex digit that follows it,
    // and the e would be read as one.
    std::string text =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC 100";
    EXPECT_EQ(text, String::New(text)->ToUtf8());
    // The length is the int32 after the header; units follow at byte 20.
    String* s = String::New("ab");
    // Read by raw offset on purpose: Length() and Chars() would still agree with each other if the
    // fields moved.
    EXPECT_EQ(2, *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(s) + 16));
    EXPECT_EQ(u'a', *reinterpret_cast<char16_t*>(reinterpret_cast<char*>(s) + 20));
}

TEST(String, ComparisonsAndOperations)
{
    String* a = String::New("abc");
    String* b = String::New("abc");
    // Two calls of New give two objects even for equal text; Equals and GetHashCode go by the
    // units.
    EXPECT_NE(a, b);
    EXPECT_TRUE(String::Equals(a, b));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_TRUE(String::Equals(nullptr, nullptr));
    EXPECT_FALSE(String::Equals(a, nullptr));
    EXPECT_FALSE(String::Equals(a, String::New("abd")));
    // Only the sign of the result is relied on: c sorts before d, and a string sorts after its own
    // prefix.
    EXPECT_LT(String::CompareOrdinal(a, String::New("abd")), 0);
    EXPECT_GT(String::CompareOrdinal(a, String::New("ab")), 0);
    EXPECT_EQ("abcabc", String::Concat(a, b)->ToUtf8());
    EXPECT_EQ("abc", String::Concat(a, nullptr)->ToUtf8());
    EXPECT_EQ("bc", a->Substring(1, 2)->ToUtf8());
    // A start equal to the length is valid when nothing is taken (3 + 0 = 3), whereas the next
    // line asks for 2 + 2 = 4 units out of 3 and must throw.
    EXPECT_EQ("", a->Substring(3, 0)->ToUtf8());
    EXPECT_THROW(a->Substring(2, 2), ScriptException);
    EXPECT_THROW(a->Substring(-1, 1), ScriptException);
    EXPECT_EQ(u'c', a->At(2));
    EXPECT_THROW(a->At(3), ScriptException);
    EXPECT_EQ(2, a->IndexOf(u'c'));
    EXPECT_EQ(-1, a->IndexOf(u'z'));
    EXPECT_TRUE(a->StartsWith(String::New("ab")));
    EXPECT_TRUE(String::IsNullOrEmpty(nullptr));
    EXPECT_TRUE(String::IsNullOrEmpty(String::Empty()));
    EXPECT_EQ(String::Intern("literal"), String::Intern("literal"));
}

// Interned strings are one object per text for the life of the process: a text asked for again, from another
// buffer, after a collection, finds the same object; other texts (a prefix, another case, non-ASCII) are their
// own.
TEST(String, InternedTextIsOneObjectForEver)
{
    String* first = String::Intern("caf\xC3\xA9 key");
    // The copy lives in a buffer of its own, so finding the same object again proves that the
    // lookup goes by content and not by the address of the text.
    std::string copy = "caf\xC3\xA9 key";
    Heap::Collect();
    EXPECT_EQ(String::Intern(copy.c_str()), first);
    EXPECT_EQ(first->ToUtf8(), "caf\xC3\xA9 key");
    EXPECT_NE(String::Intern("caf\xC3\xA9"), first);
    EXPECT_NE(String::Intern("CAF\xC3\xA9 KEY"), first);
    EXPECT_EQ(String::Intern(""), String::Intern(""));
    EXPECT_EQ(String::Intern("")->Length(), 0);
    // Null stays null and is not folded into the interned empty string checked above.
    EXPECT_EQ(String::Intern(nullptr), nullptr);
}

namespace {

// The bar makes empty parts visible: a, b, an empty part and c read as a|b||c. A null part would
// read like an empty one, since the static ToUtf8 turns null into empty text.
std::string Joined(Array<String*>* parts)
{
    std::string text;
    for (int32_t i = 0; i < parts->Length(); ++i)
        text += (i ? "|" : "") + String::ToUtf8((*parts)[i]);
    return text;
}
// The view stops at the literal's terminator, which is not copied; u"" therefore gives an array of
// length 0, not null.
Array<char16_t>* Units(const char16_t* units)
{
    std::u16string_view view(units);
    Array<char16_t>* array = Array<char16_t>::New(static_cast<int32_t>(view.size()));
    for (size_t i = 0; i < view.size(); ++i)
        (*array)[static_cast<int32_t>(i)] = view[i];
    return array;
}

}  // namespace

TEST(String, SplitJoinReplaceTrimAndCase)
{
    struct SplitCase {
        const char* text;
        const char16_t* separators;
        StringSplitOptions options;
        const char* parts;
    };
    // A separator cuts between two parts, so a text that is just one comma gives two empty parts,
    // shown as a single bar. Each listed unit cuts by itself: the pair ;, means two separators,
    // not one string of two units.
    const SplitCase kSplits[] = {
        {"a,b,,c", u",", StringSplitOptions::None, "a|b||c"},
        {"a,b,,c", u",", StringSplitOptions::RemoveEmptyEntries, "a|b|c"},
        {"a b\tc", u"", StringSplitOptions::None, "a|b|c"},  // no separators: white space
        {"1;2,3", u";,", StringSplitOptions::None, "1|2|3"},
        {",", u",", StringSplitOptions::None, "|"},
        {"", u",", StringSplitOptions::None, ""},
        {"", u",", StringSplitOptions::RemoveEmptyEntries, ""},
        {"whole", u",", StringSplitOptions::None, "whole"},
    };
    for (const SplitCase& c : kSplits) {
        SCOPED_TRACE(c.text);
        Array<String*>* parts = String::New(c.text)->Split(Units(c.separators), c.options);
        EXPECT_EQ(c.parts, Joined(parts));
    }
    // Joined gives empty text both for no parts and for one empty part, so the length has to be
    // checked to tell them apart.
    EXPECT_EQ(0, String::New("")->Split(Units(u","), StringSplitOptions::RemoveEmptyEntries)->Length());
    Array<String*>* separators = Array<String*>::New(2);
    (*separators)[0] = String::New("::");
    (*separators)[1] = String::New(":");
    // The longer separator, listed first, wins where both match: a::b is cut once, and the four
    // colons make two cuts with one empty part between them. Cutting at single colons would give
    // a||b|c||||d.
    EXPECT_EQ("a|b|c||d", Joined(String::New("a::b:c::::d")->SplitStrings(separators, StringSplitOptions::None)));

    // Element 1 is left null; Join treats it as empty text and still writes the separators on both
    // sides.
    Array<String*>* words = Array<String*>::New(3);
    (*words)[0] = String::New("x");
    (*words)[2] = String::New("z");
    EXPECT_EQ("x, , z", String::ToUtf8(String::Join(String::New(", "), words)));
    Array<Object*>* objects = Array<Object*>::New(3);
    (*objects)[0] = BoxValue(int32_t(1));
    (*objects)[1] = BoxValue(2.5f);
    (*objects)[2] = String::New("three");
    EXPECT_EQ("1/2.5/three", String::ToUtf8(String::JoinObjects(String::New("/"), objects)));

    String* s = String::New("  Hello, World  ");
    struct Case {
        const char* name;
        String* result;
        const char* text;
    };
    // The results are computed while the table is built, so an exception in one of them ends the
    // test before the loop can name a row. The upper row expects one unit for one unit: sharp s
    // stays instead of growing to SS, U+00FF becomes U+0178 and dotless i becomes plain I.
    const Case kCases[] = {
        {"trim", s->Trim(), "Hello, World"},
        {"trim units", String::New("xxhixy")->TrimChars(Units(u"xy")), "hi"},
        {"trim start", String::New("--a--")->TrimStart(Units(u"-")), "a--"},
        {"trim end", String::New("--a--")->TrimEnd(Units(u"-")), "--a"},
        {"trim unicode space", String::New("\xE3\x80\x80wide\xC2\xA0")->Trim(), "wide"},
        {"lower", String::New("HeLLo \xC3\x84\xCE\xA3\xD0\x96")->ToLower(), "hello \xC3\xA4\xCF\x83\xD0\xB6"},
        {"upper",
         String::New("stra\xC3\x9F"
                     "e \xC3\xBF\xC4\xB1")
             ->ToUpper(),
         "STRA\xC3\x9F"
         "E \xC5\xB8I"},
        {"replace", String::New("a-b-c")->Replace(String::New("-"), String::New("+-")), "a+-b+-c"},
        {"replace with null removes", String::New("banana")->Replace(String::New("an"), nullptr), "ba"},
        {"replace char", String::New("a.b.c")->ReplaceChar(u'.', u'/'), "a/b/c"},
        {"insert", String::New("held")->Insert(2, String::New("l")), "helld"},
        {"remove", String::New("abcdef")->Remove(1, 3), "aef"},
        {"remove from", String::New("abcdef")->RemoveFrom(4), "abcd"},
        {"pad left", String::New("7")->PadLeft(3, u'0'), "007"},
        {"pad right", String::New("ab")->PadRight(4, u'.'), "ab.."},
        {"substring from", String::New("abcdef")->SubstringFrom(2), "cdef"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, String::ToUtf8(c.result));
    }
    // ThrownClass reports the exact class, so an ArgumentNullException would not pass here
    // although it derives from ArgumentException. An empty old text and a null one must stay
    // distinct errors.
    EXPECT_EQ(ArgumentException::StaticClass(),
              ThrownClass([] { String::New("x")->Replace(String::Empty(), String::New("y")); }));
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([] { String::New("x")->Replace(nullptr, nullptr); }));
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([] { String::New("x")->Remove(0, 2); }));
}

TEST(String, OrdinalSearches)
{
    String* s = String::New("abcabc");
    EXPECT_TRUE(s->StartsWith(String::New("abc")));
    EXPECT_FALSE(s->StartsWith(String::New("ABC")));  // ordinal: case counts
    EXPECT_TRUE(s->EndsWith(String::New("bc")));
    EXPECT_TRUE(s->EndsWith(String::Empty()));
    EXPECT_FALSE(s->EndsWith(String::New("abcabcabc")));
    EXPECT_EQ(1, s->IndexOfString(String::New("bc")));
    // The text bc stands at 1 and 4. Starting at 2 skips the first, and the answer still counts
    // from the start of the string.
    EXPECT_EQ(4, s->IndexOfStringFrom(String::New("bc"), 2));
    EXPECT_EQ(-1, s->IndexOfString(String::New("cb")));
    EXPECT_EQ(0, s->IndexOfString(String::Empty()));
    EXPECT_EQ(4, s->LastIndexOfString(String::New("bc")));
    EXPECT_EQ(5, s->LastIndexOf(u'c'));
    // The lowest index holding one of the listed units wins; x does not occur, so the first c
    // decides.
    EXPECT_EQ(2, s->IndexOfAny(Units(u"xc")));
    EXPECT_TRUE(s->Contains(String::New("ca")));
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([&] { s->IndexOfString(nullptr); }));
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([&] { s->StartsWithChecked(nullptr); }));
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(),
              ThrownClass([&] { s->IndexOfStringFrom(String::New("a"), 7); }));
}

TEST(String, CompositeFormatting)
{
    struct Case {
        const char* name;
        // A callable instead of a finished string, so that the formatting runs inside the loop,
        // under the trace of its row.
        std::function<String*()> format;
        const char* text;
    };
    // A positive width pads on the left and a negative one on the right. The format applies before
    // the padding: 1234.56 as N1 is 1,234.6, seven characters, and width 8 adds one space in
    // front.
    const Case kCases[] = {
        {"index and format", [] { return String::Format("{0} of {1:F2}", 3, 2.5f); }, "3 of 2.50"},
        {"alignment", [] { return String::Format("[{0,5}|{1,-5}]", 42, "ab"); }, "[   42|ab   ]"},
        {"alignment and format", [] { return String::Format("[{0,8:N1}]", 1234.56); }, "[ 1,234.6]"},
        {"escaped braces", [] { return String::Format("{{literal}} {0}", "x"); }, "{literal} x"},
        {"custom format", [] { return String::Format("{0:000}", 7); }, "007"},
        {"repeated and out of order", [] { return String::Format("{1}{0}{1}", "a", "b"); }, "bab"},
        {"null argument", [] { return String::Format("<{0}>", nullptr); }, "<>"},
        {"enum by name and number", [] { return String::Format("{0} {0:D}", TestScripts::Color::Green); }, "Green 2"},
        {"boolean and char", [] { return String::Format("{0}{1}", true, u'!'); }, "True!"},
        {"hex", [] { return String::Format("0x{0:X8}", 48879); }, "0x0000BEEF"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, String::ToUtf8(c.format()));
    }
    // One argument is supplied, so {1} is well formed but points past the end. The others break
    // the syntax: a brace left open or standing alone, a letter or a minus sign where the index
    // belongs, or a comma without a width.
    const char* kBad[] = {"{1}", "{0", "}", "{x}", "{0,}", "{0:F2", "{-1}"};
    for (const char* format : kBad) {
        SCOPED_TRACE(format);
        EXPECT_EQ(FormatException::StaticClass(), ThrownClass([&] { String::Format(format, 1); }));
    }
    // Through the record with an object array, as script code calls it.
    Array<Object*>* args = Array<Object*>::New(2);
    (*args)[0] = String::New("hp");
    (*args)[1] = BoxValue(0.5f);
    Object* exception = nullptr;
    // Reference arguments go in as the object pointers themselves, not as addresses of variables
    // holding them.
    void* invokeArgs[] = {String::New("{0}: {1:P0}"), args};
    // Format has several overloads, so the parameter classes pick the one that takes the array.
    Method* format =
        String::StaticClass()->FindMethodByParameters("Format", {String::StaticClass(), Array<Object*>::StaticClass()});
    ASSERT_NE(nullptr, format);
    EXPECT_EQ("hp: 50 %", String::ToUtf8(static_cast<String*>(Invoke(format, nullptr, invokeArgs, &exception))));
}

}  // namespace StringTestsFile
