#pragma once
// Colour with four float channels. Stored as "ColorRGBA" with the four floats "r", "g", "b", "a".
#include "Runtime/Foundation/ColorRGBA32.h"

struct ColorRGBAf {
    float r, g, b, a;

    ColorRGBAf() = default;
    constexpr ColorRGBAf(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // Each channel below 0 as 0, above 1 as 255, else channel x 255 + 0.5 truncated (a NaN as 0).
    ColorRGBA32 ToColorRGBA32() const { return ColorRGBA32(ToByte(r), ToByte(g), ToByte(b), ToByte(a)); }

    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(r, "r", 1);
        transfer.Transfer(g, "g", 1);
        transfer.Transfer(b, "b", 1);
        transfer.Transfer(a, "a", 1);
    }

private:
    static uint8_t ToByte(float value)
    {
        if (!(value > 0.0f))
            return 0;
        if (value >= 1.0f)
            return 255;
        return uint8_t(value * 255.0f + 0.5f);
    }
};

constexpr bool operator==(const ColorRGBAf& x, const ColorRGBAf& y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr ColorRGBAf operator*(const ColorRGBAf& c, float s) { return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s); }
constexpr ColorRGBAf operator-(const ColorRGBAf& x, const ColorRGBAf& y)
{
    return ColorRGBAf(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
}
