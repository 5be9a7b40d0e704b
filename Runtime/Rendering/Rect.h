#pragma once
// Rectangles of the cameras: viewports as fractions and pixel rects, by their lower-left corner and size.
#include "Runtime/Serialization/SerializeTraits.h"

#include <cstdint>

struct Rectf {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Rectf() = default;
    constexpr Rectf(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    // Stored as "Rectf" version 2: "x", "y", "width", "height".
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        VisitRectf(transfer, *this);
    }
};
inline bool operator==(const Rectf& a, const Rectf& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A rect in whole pixels.
struct RectInt {
    int32_t x = 0, y = 0, width = 0, height = 0;
};
inline bool operator==(const RectInt& a, const RectInt& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
