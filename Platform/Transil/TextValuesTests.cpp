// StringBuilder, Guid and TimeSpan.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Guid.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/StringBuilder.h"
#include "Platform/Transil/TimeSpan.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"

namespace TextValuesTestsFile {

using namespace Transil;
using TestSupport::ThrownClass;

namespace {

// Copies the text into a std::string so that EXPECT_EQ compares characters; comparing two String
// pointers would compare addresses.
std::string Text(String* s) { return String::ToUtf8(s); }
String* S(const char* text) { return String::New(text); }

}  // namespace

TEST(StringBuilder, AppendsInsertsRemovesAndGrows)
{
    // The capacity of 2 is shorter than the first piece appended, so the appends below cannot pass
    // without growing the buffer.
    StringBuilder* sb = StringBuilder::New(2);
    sb->Append(S("Score: "))->AppendInt32(-42)->AppendChar(u' ')->AppendSingle(1.5f)->AppendChar(u' ');
    // The null object adds no characters and AppendLine adds a lone \n, so the expected text goes
    // straight from "True" to the line break.
    sb->AppendDouble(0.1)->AppendChar(u' ')->AppendBoolean(true)->AppendObject(nullptr)->AppendLine();
    // {0:F2} prints 2.0 with two decimals and {1,3} right-aligns 7 in three columns, giving "2.00|
    // 7".
    sb->AppendFormat2(S("{0:F2}|{1,3}"), BoxValue(2.0f), BoxValue(int32_t(7)));
    EXPECT_EQ("Score: -42 1.5 0.1 True\n2.00|  7", Text(sb->ToStringImpl()));
    EXPECT_EQ("Score: -42 1.5 0.1 True\n2.00|  7", Text(ObjectToString(sb)));  // ToString is the override
    sb->Clear();
    EXPECT_EQ(0, sb->get_Length());
    sb->Append(S("hello world"));
    // Each edit sees the result of the one before: "hello, world", then "ello, world" without its
    // first character, then "Jello, world".
    sb->Insert(5, S(","))->Remove(0, 1)->Insert(0, S("J"));
    EXPECT_EQ("Jello, world", Text(sb->ToStringImpl()));
    sb->Replace(S("l"), S("L"))->ReplaceChar(u'o', u'0');
    EXPECT_EQ("JeLL0, w0rLd", Text(sb->ToStringImpl()));
    // The arguments are a start and a length, not two positions: index 7 is the w, and five
    // characters from there reach the end.
    EXPECT_EQ("w0rLd", Text(sb->ToStringRange(7, 5)));
    sb->set_Chars(0, u'j');
    EXPECT_EQ(u'j', sb->get_Chars(0));
    sb->set_Length(3);
    EXPECT_EQ("jeL", Text(sb->ToStringImpl()));
    // Lengthening from 3 to 5 fills the new places with zero characters. They count towards the
    // string's length, so the text does not end at the first zero.
    sb->set_Length(5);
    EXPECT_EQ(5, sb->ToStringImpl()->Length());
    EXPECT_EQ(0, sb->get_Chars(4));
    sb->Clear()->AppendRepeated(u'-', 1000);
    EXPECT_GE(sb->get_Capacity(), 1000);
    EXPECT_EQ(1000, sb->ToStringImpl()->Length());
    // With 1000 characters the last valid index is 999. Reading past it raises a different class
    // from a bad range given to Remove or Insert.
    EXPECT_EQ(IndexOutOfRangeException::StaticClass(), ThrownClass([&] { sb->get_Chars(1000); }));
    // The start 999 is valid by itself, but 999 + 2 = 1001 runs past the 1000 characters.
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { sb->Remove(999, 2); }));
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { sb->Insert(1001, S("x")); }));
    // One argument is supplied, so only index 0 exists and {1} has nothing to refer to.
    EXPECT_EQ(FormatException::StaticClass(), ThrownClass([&] { sb->AppendFormat1(S("{1}"), nullptr); }));

    // As script code makes one: NewObject, then the constructor taking a string.
    Object* exception = nullptr;
    Object* made = NewObject(StringBuilder::StaticClass());
    // A reference argument goes into the slot as the object pointer itself. Invoke reports a raise
    // through the exception variable, which is checked before the object is used.
    void* args[] = {S("start")};
    Invoke(StringBuilder::StaticClass()->FindMethodByParameters(".ctor", {String::StaticClass()}), made, args,
           &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ("start", Text(ObjectToString(made)));
}

TEST(Guid, TextFormsParseAndNew)
{
    // Parsing accepts surrounding spaces, braces and upper-case digits together; the formatted
    // texts below come out in lower case.
    Guid g = Guid::Parse(S("  {00112233-4455-6677-8899-AABBCCDDEEFF} "));
    EXPECT_EQ(0x00112233, g.m_A);
    EXPECT_EQ(0x4455, g.m_B);
    // The fourth group is spread over two fields, high part first: 0x88 shifted up by eight bits,
    // joined with 0x99, gives 0x8899.
    EXPECT_EQ(0x8899, (g.m_D << 8) | g.m_E);
    struct Case {
        const char* format;
        const char* text;
    };
    // An empty format gives the same text as "D". Each text is also parsed back, so all the
    // written forms must be readable without naming the format.
    const Case kCases[] = {
        {"", "00112233-4455-6677-8899-aabbccddeeff"},    {"D", "00112233-4455-6677-8899-aabbccddeeff"},
        {"N", "00112233445566778899aabbccddeeff"},       {"b", "{00112233-4455-6677-8899-aabbccddeeff}"},
        {"P", "(00112233-4455-6677-8899-aabbccddeeff)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.text, Text(g.ToStringFormat(S(c.format))));
        EXPECT_TRUE(Guid::Parse(S(c.text)) == g);
    }
    EXPECT_EQ("00112233-4455-6677-8899-aabbccddeeff", Text(ObjectToString(BoxValue(g))));
    EXPECT_EQ("00000000-0000-0000-0000-000000000000", Text(Guid::s_Empty.ToStringImpl()));
    // In order: nothing at all, too few digits, a G that is no hex digit, a plus where a hyphen
    // belongs, and a brace closed by a parenthesis.
    const char* kBad[] = {"", "0011223344556677889", "00112233-4455-6677-8899-AABBCCDDEEFG",
                          "00112233+4455-6677-8899-AABBCCDDEEFF", "{00112233-4455-6677-8899-AABBCCDDEEFF)"};
    for (const char* text : kBad) {
        SCOPED_TRACE(text);
        Guid out;
        EXPECT_FALSE(Guid::TryParse(S(text), out));
        EXPECT_EQ(FormatException::StaticClass(), ThrownClass([&] { Guid::Parse(S(text)); }));
    }
    EXPECT_EQ(FormatException::StaticClass(), ThrownClass([&] { g.ToStringFormat(S("Q")); }));

    Guid a = Guid::NewGuid(), b = Guid::NewGuid();
    EXPECT_TRUE(a != b);
    // The groups have 8, 4, 4, 4 and 12 digits, so the third starts at 8 + 1 + 4 + 1 = 14 and the
    // fourth at 14 + 4 + 1 = 19.
    std::string text = Text(a.ToStringImpl());
    EXPECT_EQ('4', text[14]);                                          // version 4
    EXPECT_NE(std::string::npos, std::string("89ab").find(text[19]));  // the standard variant
    // The two boxes are separate objects, so this holds only if equality compares the values
    // inside them.
    EXPECT_TRUE(ObjectEquals(BoxValue(a), BoxValue(Guid::Parse(S(text.c_str())))));
}

TEST(TimeSpan, TextUnitsAndParse)
{
    struct Case {
        TimeSpan value;
        const char* format;
        const char* text;
    };
    // One tick is the seventh decimal of a second. For 3661.5 seconds, "g" drops padding and
    // trailing zeros, while "G" prints the zero day and all seven decimals. The minimum ends in 8
    // where the maximum ends in 7, so its magnitude has no positive tick count and formatting
    // cannot rely on plain negation.
    const Case kCases[] = {
        {TimeSpan::FromSeconds(90), "", "00:01:30"},
        {TimeSpan::FromMilliseconds(1500), "", "00:00:01.5000000"},
        {TimeSpan::FromDays(1.5), "", "1.12:00:00"},
        {TimeSpan::FromHours(-2.25), "", "-02:15:00"},
        {TimeSpan::FromTicks(1), "c", "00:00:00.0000001"},
        {TimeSpan::FromSeconds(3661.5), "g", "1:01:01.5"},
        {TimeSpan::FromSeconds(3661.5), "G", "0:01:01:01.5000000"},
        {TimeSpan::FromSeconds(75.25), "mm\\:ss", "01:15"},
        {TimeSpan::FromSeconds(75.25), "m':'ss'.'ff", "1:15.25"},
        {TimeSpan::FromSeconds(75.5), "ss\\.FFF", "15.5"},
        {TimeSpan::s_MinValue, "", "-10675199.02:48:05.4775808"},
        {TimeSpan::s_MaxValue, "", "10675199.02:48:05.4775807"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, Text(c.value.ToStringFormat(S(c.format))));
    }
    // 3723.004 is 3600 + 120 + 3 + 0.004, so every component differs and a mixed-up getter shows.
    TimeSpan t = TimeSpan::FromSeconds(3723.004);
    EXPECT_EQ(1, t.get_Hours());
    EXPECT_EQ(2, t.get_Minutes());
    EXPECT_EQ(3, t.get_Seconds());
    EXPECT_EQ(4, t.get_Milliseconds());
    EXPECT_DOUBLE_EQ(3723.004, t.get_TotalSeconds());
    EXPECT_EQ(TimeSpan::FromMilliseconds(1), TimeSpan::FromMilliseconds(0.5));  // whole milliseconds
    EXPECT_EQ(TimeSpan::FromSeconds(1), TimeSpan::FromMilliseconds(400).Add(TimeSpan::FromMilliseconds(600)));
    EXPECT_EQ(-1, TimeSpan::Compare(TimeSpan::FromSeconds(1), TimeSpan::FromSeconds(2)));
    EXPECT_EQ("00:00:05", Text(ObjectToString(BoxValue(TimeSpan::FromSeconds(5)))));
    EXPECT_EQ("[00:01:00]", Text(String::Format("[{0}]", TimeSpan::FromMinutes(1))));
    // The first colon in the placeholder separates index from format; the escaped one is literal
    // text within the format.
    EXPECT_EQ("01:00", Text(String::Format("{0:mm\\:ss}", TimeSpan::FromMinutes(1))));
    EXPECT_EQ(OverflowException::StaticClass(), ThrownClass([] { TimeSpan::FromDays(1e12); }));
    // NaN is refused as a bad argument, not as an overflow like the oversized day count above.
    EXPECT_EQ(ArgumentException::StaticClass(), ThrownClass([] { TimeSpan::FromSeconds(NAN); }));
    EXPECT_EQ(OverflowException::StaticClass(), ThrownClass([] { TimeSpan::s_MaxValue.Add(TimeSpan::FromTicks(1)); }));
    EXPECT_EQ(OverflowException::StaticClass(), ThrownClass([] { TimeSpan::s_MinValue.Negate(); }));
    // A bare colon is not accepted in a custom format; it has to be escaped or quoted, as in the
    // table above.
    EXPECT_EQ(FormatException::StaticClass(), ThrownClass([] { TimeSpan::FromSeconds(1).ToStringFormat(S("hh:mm")); }));

    struct ParseCase {
        const char* text;
        // Null means the text must parse to the given ticks; otherwise this yields the class Parse
        // must raise, and ticks goes unused.
        Class* (*error)() noexcept;
        int64_t ticks;
    };
    // A lone number means days, and two parts mean hours and minutes. A well-formed text with hour
    // 25 or minute 60 is an overflow, not a format error. Days are set off by a dot, so four parts
    // joined by colons are refused.
    const ParseCase kParses[] = {
        {"00:01:30", nullptr, 90 * TimeSpan::kTicksPerSecond},
        {" 1.02:03:04.5 ", nullptr,
         TimeSpan::kTicksPerDay + 2 * TimeSpan::kTicksPerHour + 3 * TimeSpan::kTicksPerMinute +
             4 * TimeSpan::kTicksPerSecond + 5000000},
        {"-00:00:01", nullptr, -TimeSpan::kTicksPerSecond},
        {"2", nullptr, 2 * TimeSpan::kTicksPerDay},
        {"10:20", nullptr, 10 * TimeSpan::kTicksPerHour + 20 * TimeSpan::kTicksPerMinute},
        {"00:00:00.0000001", nullptr, 1},
        {"25:00:00", &OverflowException::StaticClass, 0},
        {"00:60:00", &OverflowException::StaticClass, 0},
        {"1:2:3:4", &FormatException::StaticClass, 0},
        {"abc", &FormatException::StaticClass, 0},
        {"", &FormatException::StaticClass, 0},
        {"10:", &FormatException::StaticClass, 0},
    };
    for (const ParseCase& c : kParses) {
        SCOPED_TRACE(c.text);
        TimeSpan value{};
        // TryParse must succeed exactly where Parse does not raise.
        EXPECT_EQ(c.error == nullptr, TimeSpan::TryParse(S(c.text), value));
        if (c.error)
            EXPECT_EQ(c.error(), ThrownClass([&] { TimeSpan::Parse(S(c.text)); }));
        else
            EXPECT_EQ(c.ticks, TimeSpan::Parse(S(c.text)).m_Ticks);
    }
    // Round trip through the text.
    for (int64_t ticks : {int64_t(0), int64_t(123456789012), -TimeSpan::kTicksPerDay * 3 - 7})
        EXPECT_EQ(ticks, TimeSpan::Parse(TimeSpan{ticks}.ToStringImpl()).m_Ticks);
}

}  // namespace TextValuesTestsFile
