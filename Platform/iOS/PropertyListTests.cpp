/*
 * Checks in a single test that dictionaries keep their order, that reads of the wrong kind give
 * empty results, and that numbers convert within range.
 */
#include "Platform/iOS/PropertyList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace iOS {
namespace {

TEST(PropertyList, DictionariesKeepTheirOrderAndValuesAnswerOnlyForTheirKind)
{
    PropertyValue dictionary =
        PropertyValue::Dictionary({{"b", PropertyValue::Integer(1)}, {"a", PropertyValue::Real(2.5)}});
    // The key keeps index 0 although its value changes from an integer to a string, so adding "c"
    // makes three entries, not four.
    dictionary.Set("b", PropertyValue::String("again"));  // in place
    dictionary.Set("c", PropertyValue::Array({PropertyValue::Boolean(true)}));
    ASSERT_EQ(dictionary.Count(), 3u);
    EXPECT_EQ(dictionary.Entries()[0].first, "b");
    EXPECT_EQ(dictionary.Entries()[0].second.StringValue(), "again");
    EXPECT_EQ(dictionary.Entries()[2].first, "c");
    EXPECT_EQ(dictionary.Find("a")->IntegerValue(), 2);
    EXPECT_EQ(dictionary.Find("zz"), nullptr);

    const PropertyValue text = PropertyValue::String("x");
    EXPECT_EQ(text.IntegerValue(), 0);
    EXPECT_FALSE(text.BoolValue());
    EXPECT_EQ(text.Find("x"), nullptr);
    EXPECT_TRUE(text.Items().empty());
    // NaN and 1e300 have no int64_t equivalent, so they cover the branches that avoid the cast.
    EXPECT_EQ(PropertyValue::Real(NAN).IntegerValue(), 0);
    EXPECT_EQ(PropertyValue::Real(1e300).IntegerValue(), INT64_MAX);
    EXPECT_EQ(PropertyValue::Real(-7.9).IntegerValue(), -7);
    EXPECT_TRUE(PropertyValue::Boolean(true).IsNumber());

    // Copies are deep.
    PropertyValue copy = dictionary;
    // A shared entry would make the original read 9 here.
    copy.Set("a", PropertyValue::Integer(9));
    EXPECT_EQ(dictionary.Find("a")->RealValue(), 2.5);
}

}  // namespace
}  // namespace iOS
