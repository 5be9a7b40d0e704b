/*
 * Checks decimal text, equality and hashing through both the direct C++ calls and the boxed object
 * calls. Values are built by Make or FromInt64 and run through tables of cases. The equality table
 * also ties hashing to equality, and a hash set then relies on both at once.
 */
#include <gtest/gtest.h>

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Decimal.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/HashCollections.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"

namespace DecimalTestsFile {

using namespace Transil;
using TestSupport::ThrownClass;

namespace {

// Goes through Ctor, so a scale above 28 throws from here as it would for a script.
Decimal Make(int32_t lo, int32_t mid, int32_t hi, bool negative, uint8_t scale)
{
    Decimal value{};
    value.Ctor(lo, mid, hi, negative, scale);
    return value;
}

}  // namespace

TEST(Decimal, TextShowsTheDigitsTheScaleGives)
{
    struct Case {
        Decimal value;
        const char* text;
    };
    // The rows cover the edges of ToUtf8: zero, padding after the point up to scale 28, a value
    // held in the middle word, the full 96 bits, and the most negative int64_t.
    const Case kCases[] = {
        {Make(0, 0, 0, false, 0), "0"},
        {Make(0, 0, 0, true, 2), "0.00"},  // negative zero has no sign
        {Make(1250, 0, 0, true, 2), "-12.50"},
        {Make(1, 0, 0, false, 3), "0.001"},
        {Make(1, 0, 0, false, 28), "0.0000000000000000000000000001"},
        {Make(0, 1, 0, false, 0), "4294967296"},
        {Decimal::s_MaxValue, "79228162514264337593543950335"},
        {Decimal::s_MinValue, "-79228162514264337593543950335"},
        {Decimal::FromInt64(INT64_MIN), "-9223372036854775808"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, c.value.ToUtf8());
    }
    // A boxed decimal prints its number, in composite formatting too.
    EXPECT_EQ("-12.50", String::ToUtf8(ObjectToString(BoxValue(Make(1250, 0, 0, true, 2)))));
    EXPECT_EQ("[3]", String::ToUtf8(String::Format("[{0}]", Decimal::FromInt64(3))));
    // 29 is the first scale refused; 28 is accepted in the table above.
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([] { Make(1, 0, 0, false, 29); }));
}

TEST(Decimal, ValuesCompareByWhatTheyAreWorth)
{
    struct Case {
        Decimal a, b;
        bool equal;
    };
    // The row with 2^32 and 2^64 has the same word value in different places, so it fails if the
    // words are mixed up.
    const Case kCases[] = {
        {Make(15, 0, 0, false, 1), Make(150, 0, 0, false, 2), true},  // 1.5 and 1.50
        {Make(0, 0, 0, true, 5), Decimal::s_Zero, true},              // -0.00000 and 0
        {Decimal::s_One, Decimal::s_MinusOne, false},
        {Make(1, 0, 0, false, 1), Decimal::s_One, false},  // 0.1 and 1
        {Make(0, 1, 0, false, 0), Make(0, 0, 1, false, 0), false},
        {Decimal::FromInt64(-7), Make(700, 0, 0, true, 2), true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.a.ToUtf8() + " and " + c.b.ToUtf8());
        EXPECT_EQ(c.equal, c.a == c.b);
        Object* boxedA = BoxValue(c.a);
        Object* boxedB = BoxValue(c.b);
        EXPECT_EQ(c.equal, ObjectEquals(boxedA, boxedB));
        // Hashes are compared just for equal pairs, because unequal values may share one.
        if (c.equal) {
            EXPECT_EQ(ObjectGetHashCode(boxedA), ObjectGetHashCode(boxedB));
        }
    }
    EXPECT_FALSE(ObjectEquals(BoxValue(Decimal::s_One), BoxValue(int32_t(1))));  // another type
    // Equal values are one key.
    auto* set = HashSet<Decimal>::New();
    EXPECT_TRUE(set->Add(Make(15, 0, 0, false, 1)));
    // 1.500 reduces to 15 at scale 1, the form of the 1.5 already in the set, so Add reports a
    // duplicate.
    EXPECT_FALSE(set->Add(Make(1500, 0, 0, false, 3)));
}

}  // namespace DecimalTestsFile
