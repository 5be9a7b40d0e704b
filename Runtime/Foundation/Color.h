#pragma once
// Colour with four float channels.

struct ColorRGBAf {
    float r, g, b, a;

    ColorRGBAf() = default;
    constexpr ColorRGBAf(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
};
