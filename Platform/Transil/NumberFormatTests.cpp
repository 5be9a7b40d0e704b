/*
 * Checks number formatting, number parsing and enum text against tables of inputs and expected
 * UTF-8 strings. In the table loops, a row passes through the library's managed strings, and a
 * trace names the row when a check fails. Failing input is tested by the exception class it raises
 * and, for the TryParse calls, by the false result as well. Some cases also call the methods
 * through their reflection records, to show that those lead to the same results. The enum test
 * relies on Access, registered here with flags, and on Color, which comes from the shared test
 * classes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/String.h"
#include "Platform/Transil/TestSupport/TestClasses.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"

namespace {

// The one-byte base type shows in the expectations below: "X" prints two digits, and parsing "-1"
// gives 255. ReadWrite names the combination 1 | 2, while 5, 6 and 7 have no name of their own.
enum class Access : uint8_t { None = 0, Read = 1, Write = 2, ReadWrite = 3, Execute = 4 };

}  // namespace

TRANSIL_DECLARE_ENUM(Access);
TRANSIL_DEFINE_ENUM(Access, "TestScripts", "Access", "TestScripts")
{
    // With this attribute the default format splits an unnamed value into names, so 5 prints as
    // "Read, Execute".
    b.Attribute<Transil::FlagsAttribute>();
    // These pairs repeat the C++ enum by hand, so a change to one must be made in the other and in
    // the counts and indexes checked for GetValues.
    b.Value("None", 0);
    b.Value("Read", 1);
    b.Value("Write", 2);
    b.Value("ReadWrite", 3);
    b.Value("Execute", 4);
}

namespace NumberFormatTestsFile {

using namespace Transil;
using TestSupport::ThrownClass;

namespace {

// Returning std::string makes EXPECT_EQ compare contents with the const char* of a row, not
// pointers.
std::string Text(String* s) { return String::ToUtf8(s); }
String* S(const char* text) { return String::New(text); }

}  // namespace

TEST(NumberFormat, Integers)
{
    struct Case {
        int64_t value;
        // Needed because the value is already widened to 64 bits: -1 under "X" is "FFFF" for 2
        // bytes, and under "X8" it is "FFFFFFFF" for 4.
        int32_t bytes;
        const char* format;
        const char* text;
    };
    // In "0,.0" the comma just before the point divides by 1000, so 1500 gives "1.5". "G3" turns
    // 12345 into "1.23E+04" because its five integer digits exceed the precision, and it writes
    // two exponent digits where "E2" writes three. A negative section replaces the minus sign, so
    // -7 in "00;(00)" is "(07)".
    const Case kCases[] = {
        {0, 4, "", "0"},
        {-42, 4, "", "-42"},
        {INT64_MIN, 8, "", "-9223372036854775808"},
        {1234567, 4, "N0", "1,234,567"},
        {-1234567, 4, "N0", "-1,234,567"},
        {1234, 4, "N", "1,234.00"},
        {999, 4, "N0", "999"},
        {5, 4, "#000", "005"},
        {1234, 4, "#000", "1234"},
        {-5, 4, "#000", "-005"},
        {255, 4, "X8", "000000FF"},
        {-1, 4, "X8", "FFFFFFFF"},
        {-1, 2, "X", "FFFF"},
        {255, 4, "x", "ff"},
        {42, 4, "D5", "00042"},
        {-42, 4, "d5", "-00042"},
        {0, 4, "#", ""},
        {0, 4, "0", "0"},
        {1234567, 4, "#,##0", "1,234,567"},
        {12345, 4, "G", "12345"},
        {12345, 4, "G3", "1.23E+04"},
        {1234, 4, "E2", "1.23E+003"},
        {1500, 4, "0,.0", "1.5"},
        {7, 4, "00;(00)", "07"},
        {-7, 4, "00;(00)", "(07)"},
        {0, 4, "0;-0;zero", "zero"},
        {42, 4, "'#'0", "#42"},
        {42, 4, "\\#0", "#42"},
        {3, 4, "0%", "300%"},
        {1234, 4, "C", "\u00A41,234.00"},
        {-1234, 4, "C0", "(\u00A41,234)"},
        {42, 4, "F1", "42.0"},
        {12, 4, "Score: 0", "Score: 12"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
        EXPECT_EQ(c.text, Text(FormatInteger(c.value, c.bytes, S(c.format))));
    }
    // This value doesn't fit the table's int64_t, and it also covers the default null format.
    EXPECT_EQ("18446744073709551615", Text(NumberToString(UINT64_MAX)));
    EXPECT_EQ("FF", Text(NumberToString(uint8_t(255), S("X"))));
    // "R" is accepted for floating values only, and "Q" is not a standard format letter.
    EXPECT_EQ(FormatException::StaticClass(), ThrownClass([] { FormatInteger(1, 4, S("R")); }));
    EXPECT_EQ(FormatException::StaticClass(), ThrownClass([] { FormatInteger(1, 4, S("Q2")); }));
}

TEST(NumberFormat, FloatingValues)
{
    struct Case {
        double value;
        // A float widens to double without change, so the value alone can't tell that only 7
        // digits are meaningful; this flag does.
        bool single;
        const char* format;
        const char* text;
    };
    // 16777216 has eight integer digits, one more than a float keeps, so it becomes 1.677722 with
    // an exponent, while the seven digits of 1234567 stay plain. In the same way 1e15 needs 16
    // digits and passes the double's limit of 15. NaN and the infinities print their names
    // whatever the format.
    const Case kCases[] = {
        // Default text: "G", 7 significant digits for a float, 15 for a double.
        {0.1f, true, "", "0.1"},
        {1.0f / 3.0f, true, "", "0.3333333"},
        {16777216.0f, true, "", "1.677722E+07"},
        {1e-5f, true, "", "1E-05"},
        {123456.7f, true, "", "123456.7"},
        {1234567.0f, true, "", "1234567"},
        {1.0f, true, "", "1"},
        {-0.0f, true, "", "0"},
        {0.1, false, "", "0.1"},
        {1.0 / 3.0, false, "", "0.333333333333333"},
        {1e15, false, "", "1E+15"},
        {1e20, false, "", "1E+20"},
        {123456789.0, false, "", "123456789"},
        {NAN, true, "F2", "NaN"},
        {INFINITY, false, "", "Infinity"},
        {-INFINITY, true, "N0", "-Infinity"},
        // Fixed: the float's 7 digits rounded half away from zero.
        {1.5f, true, "F1", "1.5"},
        {2.675f, true, "F2", "2.68"},
        {0.125f, true, "F2", "0.13"},
        {-0.001f, true, "F2", "0.00"},
        {3.14159f, true, "F3", "3.142"},
        {3.14159f, true, "f2", "3.14"},
        {0.1f, true, "F10", "0.1000000000"},
        {2.5, false, "F0", "3"},
        {-2.5, false, "F0", "-3"},
        {1234.5678, false, "N2", "1,234.57"},
        {-0.5, false, "N1", "-0.5"},
        {0.1234, false, "P", "12.34 %"},
        {12345.6789, false, "E", "1.234568E+004"},
        {12345.6789, false, "e2", "1.23e+004"},
        {0.1f, true, "G9", "0.100000001"},
        {0.1f, true, "R", "0.1"},
        {0.1, false, "R", "0.1"},
        {123.456, false, "G4", "123.5"},
        // Custom.
        {0.5, false, "0.00", "0.50"},
        {1234.5, false, "#,##0.0", "1,234.5"},
        {0.05, false, "#.##", ".05"},
        {12345.678, false, "0.###E+0", "1.235E+4"},
        {0.000123, false, "0.0e0", "1.2e-4"},
        {-1.25f, true, "0.0;minus 0.0", "minus 1.3"},
        {0.256, false, "0.#%", "25.6%"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
        EXPECT_EQ(c.text, Text(FormatFloating(c.value, c.single, S(c.format))));
    }
    // "X" and "D" apply to integers only, so both widths of floating value must refuse them.
    EXPECT_EQ(FormatException::StaticClass(), ThrownClass([] { FormatFloating(1, true, S("X")); }));
    EXPECT_EQ(FormatException::StaticClass(), ThrownClass([] { FormatFloating(1, false, S("D")); }));
}

TEST(NumberFormat, BoxedPrimitivesPrintTheirValue)
{
    struct Case {
        Object* boxed;
        const char* text;
    };
    // The C++ type given to BoxValue picks the boxed class, hence the casts: a bare -7 or 200
    // would be boxed as an int.
    const Case kCases[] = {
        {BoxValue(int32_t(42)), "42"},
        {BoxValue(int16_t(-7)), "-7"},
        {BoxValue(uint8_t(200)), "200"},
        {BoxValue(int64_t(1) << 40), "1099511627776"},
        {BoxValue(1.5f), "1.5"},
        {BoxValue(0.25), "0.25"},
        {BoxValue(true), "True"},
        {BoxValue(false), "False"},
        {BoxValue(u'x'), "x"},
        {BoxValue(Access::Write), "Write"},
        {BoxValue(TestScripts::Color::Blue), "Blue"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, Text(ObjectToString(c.boxed)));
    }
    // Through the record, as reflection calls it: ToString(string) on a boxed Single.
    Method* method = ClassOf<float>()->FindMethodByParameters("ToString", {String::StaticClass()});
    // ASSERT leaves the test here, since the lines below use the method.
    ASSERT_NE(nullptr, method);
    void* args[] = {S("F3")};
    Object* exception = nullptr;
    EXPECT_EQ("2.500", Text(static_cast<String*>(Invoke(method, BoxValue(2.5f), args, &exception))));
}

TEST(NumberFormat, Parsing)
{
    struct IntCase {
        const char* text;
        // A function that returns the expected exception class; null marks a row that must parse.
        Class* (*error)() noexcept;
        int32_t value;
    };
    // The rows sit on both sides of the limit: 2147483647 parses and 2147483648 overflows. The
    // 23-digit number wouldn't fit 64 bits either, yet must still report overflow and not a format
    // error. Group separators are refused here, though the float parser takes them.
    const IntCase kInts[] = {
        {"42", nullptr, 42},
        {"  -17 \t", nullptr, -17},
        {"+7", nullptr, 7},
        {"-2147483648", nullptr, INT32_MIN},
        {"2147483647", nullptr, INT32_MAX},
        {"2147483648", &OverflowException::StaticClass, 0},
        {"-99999999999999999999999", &OverflowException::StaticClass, 0},
        {"", &FormatException::StaticClass, 0},
        {"4 2", &FormatException::StaticClass, 0},
        {"0x10", &FormatException::StaticClass, 0},
        {"1.0", &FormatException::StaticClass, 0},
        {"-", &FormatException::StaticClass, 0},
        {"1,000", &FormatException::StaticClass, 0},
    };
    for (const IntCase& c : kInts) {
        SCOPED_TRACE(c.text);
        // Starts as neither 0 nor an expected result, so the check for 0 below proves that a
        // failed TryParse writes the value.
        int32_t value = -1;
        EXPECT_EQ(c.error == nullptr, TryParseInt32(S(c.text), value));
        if (c.error) {
            EXPECT_EQ(0, value);
            EXPECT_EQ(c.error(), ThrownClass([&] { ParseInt32(S(c.text)); }));
        } else {
            EXPECT_EQ(c.value, value);
            EXPECT_EQ(c.value, ParseInt32(S(c.text)));
        }
    }
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([] { ParseInt32(nullptr); }));
    int32_t ignored;
    EXPECT_FALSE(TryParseInt32(nullptr, ignored));
    try {
        ParseInt32(S("3000000000"));
    } catch (ScriptException& e) {
        EXPECT_EQ("System.OverflowException: Value was either too large or too small for an Int32.",
                  DescribeException(e.Get()));
    }

    struct FloatCase {
        const char* text;
        Class* (*error)() noexcept;
        float value;
    };
    // Too small and too large differ: "1e-50" quietly becomes 0, but "1e39" is above the largest
    // float, about 3.4e38, and overflows. Digits may be absent on one side of the point, not on
    // both.
    const FloatCase kFloats[] = {
        {"1.5", nullptr, 1.5f},
        {"1,234.5", nullptr, 1234.5f},
        {" -3e2 ", nullptr, -300.0f},
        {".5", nullptr, 0.5f},
        {"5.", nullptr, 5.0f},
        {"1E-3", nullptr, 0.001f},
        {"1e-50", nullptr, 0.0f},
        {"Infinity", nullptr, INFINITY},
        {"-infinity", nullptr, -INFINITY},
        {"0.1", nullptr, 0.1f},
        {"1e39", &OverflowException::StaticClass, 0},
        {"abc", &FormatException::StaticClass, 0},
        {"1.2.3", &FormatException::StaticClass, 0},
        {"1e", &FormatException::StaticClass, 0},
        {".", &FormatException::StaticClass, 0},
        {"", &FormatException::StaticClass, 0},
    };
    for (const FloatCase& c : kFloats) {
        SCOPED_TRACE(c.text);
        float value = -1;
        EXPECT_EQ(c.error == nullptr, TryParseSingle(S(c.text), value));
        if (c.error) {
            EXPECT_EQ(c.error(), ThrownClass([&] { ParseSingle(S(c.text)); }));
        } else {
            // Exact equality is intended: the parser must give the same float as the compiler does
            // for the literal.
            EXPECT_EQ(c.value, value);
        }
    }
    // NaN is unequal to itself, so it can't be a table row.
    float nan = 0;
    EXPECT_TRUE(TryParseSingle(S("NaN"), nan));
    EXPECT_TRUE(std::isnan(nan));
    // Through the records: Int32.Parse and Single.TryParse.
    Object* exception = nullptr;
    void* args[] = {S("123")};
    // Parse is static, so the instance is null; its int result comes back boxed.
    EXPECT_EQ(123, UnboxValue<int32_t>(Invoke(ClassOf<int32_t>()->FindMethod("Parse"), nullptr, args, &exception)));
    float parsed = 0;
    // An out parameter is passed as the address of its variable, while the string is passed as the
    // object pointer itself.
    void* tryArgs[] = {S("2.25"), &parsed};
    EXPECT_TRUE(UnboxValue<bool>(Invoke(ClassOf<float>()->FindMethod("TryParse"), nullptr, tryArgs, &exception)));
    EXPECT_EQ(2.25f, parsed);
}

TEST(EnumText, NamesFlagsFormatsAndParse)
{
    Class* access = ClassOf<Access>();
    TypeObject* type = TypeObjectOf<Access>();
    struct Case {
        int64_t value;
        const char* format;
        const char* text;
    };
    // 7 is Execute (4) plus 3, and 3 has its own name, so the text is "ReadWrite, Execute" and not
    // three names. No names add up to 8, so it prints as a number.
    const Case kCases[] = {
        {2, "", "Write"},
        {3, "G", "ReadWrite"},
        {5, "", "Read, Execute"},
        {7, "g", "ReadWrite, Execute"},
        {0, "", "None"},
        {8, "", "8"},
        {5, "D", "5"},
        {5, "X", "05"},
        {1, "F", "Read"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        std::u16string format(String::New(c.format)->View());
        EXPECT_EQ(c.text, Text(EnumToString(access, c.value, format.data(), format.size())));
    }
    // A plain enum: unnamed values print as numbers, and "F" still combines.
    Class* color = ClassOf<TestScripts::Color>();
    // 6 is Green and Blue together; only "F" asks for that split here. The four digits under "X"
    // show a two-byte base type.
    EXPECT_EQ("6", Text(EnumToString(color, 6, nullptr, 0)));
    EXPECT_EQ("Green, Blue", Text(EnumToString(color, 6, u"F", 1)));
    EXPECT_EQ("0004", Text(EnumToString(color, 4, u"X", 1)));
    EXPECT_EQ(FormatException::StaticClass(), ThrownClass([&] { EnumToString(color, 4, u"N", 1); }));

    struct ParseCase {
        const char* text;
        bool ignoreCase;
        int64_t value;
        bool ok;
    };
    // Numbers are accepted even without a matching name, as 6 shows. In a list, the spaces around
    // names are dropped and the values combined: 1 | 4 is 5.
    const ParseCase kParses[] = {
        {"Write", false, 2, true},   {"write", true, 2, true},
        {"write", false, 0, false},  {" Read , Execute ", false, 5, true},
        {"6", false, 6, true},       {"-1", false, 255, true},
        {"Nothing", true, 0, false}, {"", false, 0, false},
    };
    for (const ParseCase& c : kParses) {
        SCOPED_TRACE(c.text);
        if (c.ok) {
            Object* boxed = Enum::Parse(type, S(c.text), c.ignoreCase);
            EXPECT_EQ(access, boxed->m_Class);
            EXPECT_EQ(c.value, EnumValueOf(boxed));
        } else {
            EXPECT_EQ(ArgumentException::StaticClass(),
                      ThrownClass([&] { Enum::Parse(type, S(c.text), c.ignoreCase); }));
        }
    }
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([&] { Enum::Parse(type, nullptr, false); }));
    // "1" would parse as a number, so the error here comes from the type not being an enum.
    EXPECT_EQ(ArgumentException::StaticClass(),
              ThrownClass([&] { Enum::Parse(TypeObjectOf<int32_t>(), S("1"), false); }));

    auto* names = static_cast<Array<String*>*>(Enum::GetNames(TypeObjectOf<TestScripts::Color>()));
    ASSERT_EQ(3, names->Length());
    EXPECT_EQ("Red", Text((*names)[0]));
    EXPECT_EQ("Blue", Text((*names)[2]));
    ArrayBase* values = Enum::GetValues(type);
    EXPECT_EQ(Class::ArrayClassOf(access), values->m_Class);
    EXPECT_EQ(5, values->Length());
    // The elements are stored unboxed, one byte each and in ascending order, so index 4 holds
    // Execute.
    EXPECT_EQ(4, static_cast<uint8_t*>(values->Data())[4]);
    EXPECT_EQ("Write", Text(Enum::GetName(type, BoxValue(Access::Write))));
    EXPECT_TRUE(Enum::IsDefined(type, S("Execute")));
    // IsDefined takes a name or a boxed value, and the box may be of the base type instead of the
    // enum.
    EXPECT_FALSE(Enum::IsDefined(type, BoxValue(uint8_t(9))));
}

}  // namespace NumberFormatTestsFile
