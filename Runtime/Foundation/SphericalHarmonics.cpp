/*
 * Accumulates ambient, packed and directional light into 27 stored coefficients and can bend the
 * result towards gamma space. The adding functions are linear, so they work directly on the
 * stored, pre-multiplied form, and a set has to be cleared before the first of them. The gamma
 * step is not linear: it undoes the stored factors, multiplies functions through a table of basis
 * products, and applies the factors again.
 */
#include "Runtime/Foundation/SphericalHarmonics.h"

// Entry 1, for example, is -0.48860252 * 2/3. Entry 6 carries an extra 1/3, 0.9461747 / 4 / 3,
// which suits evaluation as 3z^2 - 1 instead of z^2 - 1/3.
const float SHEvaluationFactors[9] = {0.2820948f,  -0.32573497f, 0.32573497f, -0.32573497f, 0.2731371f,
                                      -0.2731371f, 0.07884789f,  -0.2731371f, 0.13656855f};

namespace {
// 16 pi / 17: scales a light's colour so that the clamped-cosine convolution of a white light peaks at 1.
constexpr float kDirectionalLightScale = 2.956793f;

// The direction must have unit length for these to be the basis functions; the 1/3 in y[6] relies
// on x^2 + y^2 + z^2 = 1.
void EvaluateBasis(const Vector3f& d, float y[9])
{
    y[0] = 0.2820948f;
    y[1] = -0.48860252f * d.y;
    y[2] = 0.48860252f * d.z;
    y[3] = -0.48860252f * d.x;
    y[4] = 1.0925485f * d.x * d.y;
    y[5] = -1.0925485f * d.y * d.z;
    y[6] = 0.9461747f * (d.z * d.z - 1.0f / 3.0f);
    y[7] = -1.0925485f * d.x * d.z;
    y[8] = 0.54627424f * (d.x * d.x - d.y * d.y);
}

// Gaunt coefficients G(k, i, j) = integral of Y_k Y_i Y_j over the sphere, for i <= j, of this basis: the product
// of two order-2 functions projected back onto the nine basis functions. Zero entries are left out.
struct GauntEntry {
    unsigned char k, i, j;
    float value;
};
constexpr GauntEntry kGaunt[] = {
    {0, 0, 0, 0.28209482f},  {0, 1, 1, 0.28209481f},  {0, 2, 2, 0.28209481f},  {0, 3, 3, 0.28209481f},
    {0, 4, 4, 0.28209484f},  {0, 5, 5, 0.28209484f},  {0, 6, 6, 0.28209480f},  {0, 7, 7, 0.28209484f},
    {0, 8, 8, 0.28209483f},  {1, 0, 1, 0.28209481f},  {1, 1, 6, -0.12615663f}, {1, 1, 8, -0.21850970f},
    {1, 2, 5, 0.21850971f},  {1, 3, 4, 0.21850971f},  {2, 0, 2, 0.28209481f},  {2, 1, 5, 0.21850971f},
    {2, 2, 6, 0.25231326f},  {2, 3, 7, 0.21850971f},  {3, 0, 3, 0.28209481f},  {3, 1, 4, 0.21850971f},
    {3, 2, 7, 0.21850971f},  {3, 3, 6, -0.12615663f}, {3, 3, 8, 0.21850970f},  {4, 0, 4, 0.28209484f},
    {4, 1, 3, 0.21850971f},  {4, 4, 6, -0.18022378f}, {4, 5, 7, 0.15607838f},  {5, 0, 5, 0.28209484f},
    {5, 1, 2, 0.21850971f},  {5, 4, 7, 0.15607838f},  {5, 5, 6, 0.09011189f},  {5, 5, 8, -0.15607837f},
    {6, 0, 6, 0.28209480f},  {6, 1, 1, -0.12615663f}, {6, 2, 2, 0.25231326f},  {6, 3, 3, -0.12615663f},
    {6, 4, 4, -0.18022378f}, {6, 5, 5, 0.09011189f},  {6, 6, 6, 0.18022375f},  {6, 7, 7, 0.09011189f},
    {6, 8, 8, -0.18022377f}, {7, 0, 7, 0.28209484f},  {7, 2, 3, 0.21850971f},  {7, 4, 5, 0.15607838f},
    {7, 6, 7, 0.09011189f},  {7, 7, 8, 0.15607837f},  {8, 0, 8, 0.28209483f},  {8, 1, 1, -0.21850970f},
    {8, 3, 3, 0.21850970f},  {8, 5, 5, -0.15607837f}, {8, 6, 8, -0.18022377f}, {8, 7, 7, 0.15607837f},
};

// out = projection of (f g) onto the basis.
void Product(const float f[9], const float g[9], float out[9])
{
    // The output is cleared before the inputs are read, so out must not be f or g. The inputs
    // themselves may be the same array, as when squaring.
    for (int k = 0; k < 9; ++k)
        out[k] = 0.0f;
    for (const GauntEntry& e : kGaunt) {
        // An entry with i < j stands for both orders: {1, 0, 1} contributes f0 g1 + f1 g0. With i
        // == j there is only one such product, and the two-sided form would count it twice.
        float term = e.i == e.j ? f[e.i] * g[e.i] : f[e.i] * g[e.j] + f[e.j] * g[e.i];
        out[e.k] += e.value * term;
    }
}
}  // namespace

void SphericalHarmonicsL2::AddAmbient(const ColorRGBAf& colour)
{
    sh[0] += colour.r;
    sh[9] += colour.g;
    sh[18] += colour.b;
}

void ClearSHCoefficients(SphericalHarmonicsL2& sh)
{
    for (float& c : sh.sh)
        c = 0.0f;
}

void SHAdd(SphericalHarmonicsL2& sh, const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < 27; ++i)
        sh.sh[i] += other.sh[i];
}

void SHAddScaled(SphericalHarmonicsL2& sh, const SphericalHarmonicsL2& other, float scale)
{
    for (int i = 0; i < 27; ++i)
        sh.sh[i] += other.sh[i] * scale;
}

void SHAddFirstOrderScaled(SphericalHarmonicsL2& sh, const SHFirstOrderPacked& packed, float scale)
{
    for (int channel = 0; channel < 3; ++channel) {
        // For blue, p starts at values[8] and c at sh[18]. The packed order is constant, x, y, z,
        // so p[1] goes to coefficient 3 and p[2] to coefficient 1.
        const float* p = packed.values + channel * 4;
        float* c = sh.sh + channel * 9;
        c[0] += p[0] * scale;
        c[3] += p[1] * scale;
        c[1] += p[2] * scale;
        c[2] += p[3] * scale;
    }
}

void SHAddDirectionalLight(SphericalHarmonicsL2& sh, const Vector3f& direction, const ColorRGBAf& colour)
{
    float basis[9];
    EvaluateBasis(direction, basis);
    const float intensity[3] = {colour.r * kDirectionalLightScale, colour.g * kDirectionalLightScale,
                                colour.b * kDirectionalLightScale};
    // Basis and factor have the same sign for each k, so the signs cancel in the stored value. For
    // direction +z and red 1, coefficient 2 becomes 2.956793 * 0.48860252 * 0.32573497 = 0.470588.
    for (int channel = 0; channel < 3; ++channel)
        for (int k = 0; k < 9; ++k)
            sh.sh[channel * 9 + k] += intensity[channel] * basis[k] * SHEvaluationFactors[k];
}

void SHConvertLinearToGamma(SphericalHarmonicsL2& sh)
{
    for (int channel = 0; channel < 3; ++channel) {
        float* c = sh.sh + channel * 9;
        float f[9], s[9], cube[9];
        // Back from stored coefficients to the coefficients of the represented function.
        for (int k = 0; k < 9; ++k)
            f[k] = c[k] / SHEvaluationFactors[k] * (k == 0 ? 0.2820948f : 0.3382043f);
        // Each product is cut back to nine coefficients, so the cube is the projection of f times
        // the already projected square, not of the exact f^3.
        Product(f, f, s);
        Product(f, s, cube);
        // p(x) = 2.3 x - 2.05455 x^2 + 0.754545 x^3 approximates x^(1/2.2) on [0, 1] (p(1) = 0.99999).
        for (int k = 0; k < 9; ++k) {
            // Projection is linear, so the polynomial can be applied coefficient by coefficient.
            // It has no constant term, which keeps an all-zero channel at zero.
            float g = 0.754545f * cube[k] + 2.3f * f[k] - 2.05455f * s[k];
            // Inverse of the scaling that produced f: 3.5449078 is 1 / 0.2820948 and 2.956793 is 1
            // / 0.3382043.
            c[k] = g * (k == 0 ? 3.5449078f : 2.956793f) * SHEvaluationFactors[k];
        }
    }
}
