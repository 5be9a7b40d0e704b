#pragma once
// Comparisons of the math types for tests.
#include "Runtime/Foundation/Vector3.h"

#include <gtest/gtest.h>

// Each component of actual within tolerance of expected's.
inline void ExpectVector3Near(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
