#pragma once
// Affine transforms of the plane, laid out as the platform's: x' = a x + c y + tx, y' = b x + d y + ty.

namespace iOS {

struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

AffineTransform AffineTransformIdentity();
AffineTransform AffineTransformMakeRotation(double radians);
// The inverse; a transform that can't be inverted comes back unchanged, as the platform does.
AffineTransform AffineTransformInvert(const AffineTransform& t);
// First t1, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2);

}  // namespace iOS
