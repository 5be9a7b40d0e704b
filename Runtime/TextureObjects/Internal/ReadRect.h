#pragma once
// The rectangle a read or a grab from the current target takes.
#include <cstdint>

// The part of the rectangle left of or below the target's origin is dropped.
inline void ClipReadRectToOrigin(int32_t& x, int32_t& y, int32_t& width, int32_t& height)
{
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
}
