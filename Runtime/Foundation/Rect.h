#pragma once
// Rectangles by their lower-left corner and size: Rectf as textures, sprites, atlases and camera viewports store
// them (fractions or pixels), RectInt for whole pixels.
#include <cstdint>

struct Rectf {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Rectf() = default;
    constexpr Rectf(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }

    bool operator==(const Rectf& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const Rectf& other) const { return !(*this == other); }

    // Stored as "Rectf" version 2: "x", "y", "width", "height".
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(2);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }
};

// A rect in whole pixels.
struct RectInt {
    int32_t x = 0, y = 0, width = 0, height = 0;

    bool operator==(const RectInt& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};
