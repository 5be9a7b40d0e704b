/*
 * Builds, inverts, combines and compares plane transforms as plain values, with no shared state.
 */
#include "Platform/iOS/AffineTransform.h"

#include <cmath>

namespace iOS {

AffineTransform AffineTransformIdentity() { return AffineTransform(); }

AffineTransform AffineTransformMakeRotation(double radians)
{
    const double cosine = std::cos(radians), sine = std::sin(radians);
    // A quarter turn gives about {0, 1, -1, 0}, which takes (1, 0) to (0, 1).
    return AffineTransform{cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransformInvert(const AffineTransform& t)
{
    const double determinant = t.a * t.d - t.b * t.c;
    if (determinant == 0)
        return t;
    AffineTransform r;
    r.a = t.d / determinant;
    r.b = -t.b / determinant;
    r.c = -t.c / determinant;
    r.d = t.a / determinant;
    // The inverse must also undo the offset: x' = 2x + 10 becomes x = x'/2 - 5.
    r.tx = (t.c * t.ty - t.d * t.tx) / determinant;
    r.ty = (t.b * t.tx - t.a * t.ty) / determinant;
    return r;
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2)
{
    AffineTransform r;
    r.a = t1.a * t2.a + t1.b * t2.c;
    r.b = t1.a * t2.b + t1.b * t2.d;
    r.c = t1.c * t2.a + t1.d * t2.c;
    r.d = t1.c * t2.b + t1.d * t2.d;
    // Order matters: moving by 10, then doubling, gives tx 20; doubling first gives 10.
    r.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
    r.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
    return r;
}

bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2)
{
    // Exact comparison, without a tolerance for rounding.
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

}  // namespace iOS
