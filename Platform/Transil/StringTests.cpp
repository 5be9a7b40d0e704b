#include <gtest/gtest.h>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

using namespace Transil;

TEST(String, FromUtf8)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string units;
    };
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
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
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
    EXPECT_EQ("x\xEF\xBF\xBDy", String::ToUtf8(String::NewUtf16(u"x\xD800y", 3)));  // unpaired surrogate
    std::string text =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC 100";
    EXPECT_EQ(text, String::New(text)->ToUtf8());
    // The length is the int32 after the header; units follow at byte 20.
    String* s = String::New("ab");
    EXPECT_EQ(2, *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(s) + 16));
    EXPECT_EQ(u'a', *reinterpret_cast<char16_t*>(reinterpret_cast<char*>(s) + 20));
}

TEST(String, ComparisonsAndOperations)
{
    String* a = String::New("abc");
    String* b = String::New("abc");
    EXPECT_NE(a, b);
    EXPECT_TRUE(String::Equals(a, b));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_TRUE(String::Equals(nullptr, nullptr));
    EXPECT_FALSE(String::Equals(a, nullptr));
    EXPECT_FALSE(String::Equals(a, String::New("abd")));
    EXPECT_LT(String::CompareOrdinal(a, String::New("abd")), 0);
    EXPECT_GT(String::CompareOrdinal(a, String::New("ab")), 0);
    EXPECT_EQ("abcabc", String::Concat(a, b)->ToUtf8());
    EXPECT_EQ("abc", String::Concat(a, nullptr)->ToUtf8());
    EXPECT_EQ("bc", a->Substring(1, 2)->ToUtf8());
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
