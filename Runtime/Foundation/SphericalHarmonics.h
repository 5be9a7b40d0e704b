#pragma once
// Order-2 spherical harmonics lighting: nine coefficients per colour channel, stored pre-multiplied by
// SHEvaluationFactors so that lighting code evaluates them directly.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Vector3.h"

// 27 floats, channel-major: coefficients 0..8 of red, then of green, then of blue. Coefficient k multiplies
// the basis function Y_k of the direction: 0.2820948, -0.48860252 y, 0.48860252 z, -0.48860252 x,
// 1.0925485 xy, -1.0925485 yz, 0.9461747 (z^2 - 1/3), -1.0925485 xz, 0.54627424 (x^2 - y^2).
struct SphericalHarmonicsL2 {
    float sh[27];

    // Adds the colour to coefficient 0 of each channel.
    void AddAmbient(const ColorRGBAf& colour);
};

// The per-coefficient factor of stored coefficients: basis constant times the clamped-cosine convolution of
// its band (1, 2/3, 1/4), with the basis sign.
extern const float SHEvaluationFactors[9];

// First-order form: per channel red, green, blue the coefficients (0, 3, 1, 2), i.e. constant, x, y, z.
struct SHFirstOrderPacked {
    float values[12];
};

void ClearSHCoefficients(SphericalHarmonicsL2& sh);
void SHAdd(SphericalHarmonicsL2& sh, const SphericalHarmonicsL2& other);
void SHAddScaled(SphericalHarmonicsL2& sh, const SphericalHarmonicsL2& other, float scale);
// Expands the packed form (coefficients 4..8 zero) and adds it times scale.
void SHAddFirstOrderScaled(SphericalHarmonicsL2& sh, const SHFirstOrderPacked& packed, float scale);
// Adds a directional light of the colour along direction (used as given: not normalized, the caller's sign).
void SHAddDirectionalLight(SphericalHarmonicsL2& sh, const Vector3f& direction, const ColorRGBAf& colour);
// Applies a cubic approximation of x^(1/2.2) to the represented function, per channel. Lighting code calls it
// on probe results when the project renders in gamma space.
void SHConvertLinearToGamma(SphericalHarmonicsL2& sh);
