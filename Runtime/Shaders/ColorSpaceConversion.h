#pragma once
// The conversions between sRGB-encoded and linear colour values that materials and property blocks apply to
// gamma-tagged values when the player renders in linear colour space.

// x <= 0.04045: x / 12.92; below 1: ((x + 0.055) / 1.055)^2.4; from 1 up: x^2.2.
float GammaToLinearSpace(float value);
// x <= 0: 0; x <= 0.0031308: 12.92 x; below 1: 1.055 x^0.41666 - 0.055; from 1 up: x^0.45454547.
float LinearToGammaSpace(float value);
