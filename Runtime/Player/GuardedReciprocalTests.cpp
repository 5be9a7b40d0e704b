/*
 * Checks GuardedReciprocal against a table of inputs on both sides of its threshold, including
 * signed zero, NaN and both infinities.
 */
#include "Runtime/Player/GuardedReciprocal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(GuardedReciprocal, ReciprocalAboveTheThresholdOneOtherwise)
{
    struct Case {
        float x;
        float expected;
    };
    const Case kCases[] = {
        {0.5f, 2.0f},
        {4.0f, 0.25f},
        {0.00002f, 1.0f / 0.00002f},
        {0.0f, 1.0f},
        {-0.0f, 1.0f},
        {-3.0f, 1.0f},
        {0.00001f, 1.0f},
        {std::nanf(""), 1.0f},
        {-std::numeric_limits<float>::infinity(), 1.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.x);
        // Exact comparison works because the expected quotient comes from the same
        // single-precision division.
        EXPECT_EQ(GuardedReciprocal(c.x), c.expected);
    }
}
