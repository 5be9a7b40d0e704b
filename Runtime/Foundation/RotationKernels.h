#pragma once
// Rotation kernels the animators' write-back runs thousands of times a frame, each with its scalar twin: the vector
// forms sum in the scalar forms' order, so both give the same bits.
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Simd.h"

#include <cmath>

// Whether `value` is another rotation than `current` by more than the squared distance `epsilonSquared`: q and -q
// are the same rotation, so only a change against both counts.
inline bool RotationDiffers(const Quaternionf& current, const Quaternionf& value, float epsilonSquared)
{
#if VEXIL_SIMD_SSE2
    // Both dots at once.
    const __m128 a = _mm_loadu_ps(&current.x);
    const __m128 b = _mm_loadu_ps(&value.x);
    const __m128 difference = _mm_sub_ps(a, b);
    const __m128 sum = _mm_add_ps(a, b);
    // Lanes: difference x, y and sum x, y, then z, then w.
    const __m128 xy = _mm_movelh_ps(difference, sum);
    const __m128 zw = _mm_movehl_ps(sum, difference);
    const __m128 xySquares = _mm_mul_ps(xy, xy);
    const __m128 zwSquares = _mm_mul_ps(zw, zw);
    __m128 dots = _mm_add_ps(_mm_shuffle_ps(xySquares, xySquares, _MM_SHUFFLE(3, 1, 3, 1)),
                             _mm_shuffle_ps(xySquares, xySquares, _MM_SHUFFLE(2, 0, 2, 0)));
    dots = _mm_add_ps(dots, _mm_shuffle_ps(zwSquares, zwSquares, _MM_SHUFFLE(2, 0, 2, 0)));
    dots = _mm_add_ps(dots, _mm_shuffle_ps(zwSquares, zwSquares, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m128 changed = _mm_cmpgt_ps(dots, _mm_set1_ps(epsilonSquared));
    return (_mm_movemask_ps(changed) & 3) == 3;
#else
    const Quaternionf difference = current - value;
    const Quaternionf sum = current + value;
    return Dot(difference, difference) > epsilonSquared && Dot(sum, sum) > epsilonSquared;
#endif
}

// The four floats at `xyzw` divided by their length into `out`; false (and `out` untouched) when the length is
// not above 1e-12 or not finite.
inline bool NormalizeRotation(const float* xyzw, Quaternionf& out)
{
#if VEXIL_SIMD_SSE2
    const __m128 q = _mm_loadu_ps(xyzw);
    const __m128 squares = _mm_mul_ps(q, q);
    __m128 sum = _mm_add_ss(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(1, 1, 1, 1)));
    sum = _mm_add_ss(sum, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(2, 2, 2, 2)));
    sum = _mm_add_ss(sum, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(3, 3, 3, 3)));
    const float length = std::sqrt(_mm_cvtss_f32(sum));
    if (!(length > 1e-12f) || !std::isfinite(length))
        return false;
    _mm_storeu_ps(&out.x, _mm_div_ps(q, _mm_set1_ps(length)));
#else
    const float x = xyzw[0], y = xyzw[1], z = xyzw[2], w = xyzw[3];
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (!(length > 1e-12f) || !std::isfinite(length))
        return false;
    out = Quaternionf(x / length, y / length, z / length, w / length);
#endif
    return true;
}
