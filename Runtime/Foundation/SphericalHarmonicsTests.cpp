/*
 * Checks the lighting coefficients against hand-computed values and against an independent
 * numerical integration. Simple inputs cover the adding functions and the gamma conversion of
 * constants. For a full set of coefficients, products are evaluated pointwise on a sphere of
 * sample directions and projected back, which tests the product table without using it. Each set
 * starts from Zero, because the functions under test add to what is already there.
 */
#include "Runtime/Foundation/SphericalHarmonics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// A separate double-precision copy of the basis, so that the reference does not depend on the code
// it checks.
void Basis(const Vector3f& d, double y[9])
{
    y[0] = 0.2820948;
    y[1] = -0.48860252 * d.y;
    y[2] = 0.48860252 * d.z;
    y[3] = -0.48860252 * d.x;
    y[4] = 1.0925485 * d.x * d.y;
    y[5] = -1.0925485 * d.y * d.z;
    y[6] = 0.9461747 * (d.z * d.z - 1.0 / 3.0);
    y[7] = -1.0925485 * d.x * d.z;
    y[8] = 0.54627424 * (d.x * d.x - d.y * d.y);
}

// Product quadrature on the sphere, exact for polynomials up to degree 7: 4 Gauss-Legendre nodes in z and
// 8 even steps in longitude. The projections below integrate polynomials of degree 6.
struct Node {
    Vector3f direction;
    double weight;
};
// The 32 weights sum to the sphere's area: the w values add up to 2, and the eight longitude steps
// to 2 pi, giving 4 pi.
std::vector<Node> SphereQuadrature()
{
    const double z[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526};
    const double w[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538};
    std::vector<Node> nodes;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j) {
            // The radius of the latitude circle at height z, which makes each direction unit
            // length.
            double phi = 2.0 * M_PI * j / 8, r = std::sqrt(1 - z[i] * z[i]);
            nodes.push_back(
                {Vector3f(float(r * std::cos(phi)), float(r * std::sin(phi)), float(z[i])), w[i] * 2.0 * M_PI / 8});
        }
    return nodes;
}

double Evaluate(const double c[9], const Vector3f& d)
{
    double y[9], sum = 0;
    Basis(d, y);
    for (int k = 0; k < 9; ++k)
        sum += c[k] * y[k];
    return sum;
}

// The projection onto the basis of the function a(d) b(d).
void ProjectProduct(const double a[9], const double b[9], double out[9])
{
    for (int k = 0; k < 9; ++k)
        out[k] = 0;
    for (const Node& n : SphereQuadrature()) {
        double y[9];
        Basis(n.direction, y);
        // Multiplies the function values at the node, not the coefficients; this is what makes the
        // result independent of the product table.
        double value = Evaluate(a, n.direction) * Evaluate(b, n.direction);
        for (int k = 0; k < 9; ++k)
            out[k] += n.weight * value * y[k];
    }
}

// The struct has no initializers, so a plain local would hold indeterminate values until it is
// cleared.
SphericalHarmonicsL2 Zero()
{
    SphericalHarmonicsL2 sh;
    ClearSHCoefficients(sh);
    return sh;
}
}  // namespace

TEST(SphericalHarmonics, DirectionalLightAlongZ)
{
    SphericalHarmonicsL2 sh = Zero();
    SHAddDirectionalLight(sh, Vector3f(0, 0, 1), ColorRGBAf(1, 0, 0));
    // These are 4/17, 8/17 and 2.5/17. Evaluated towards the light, where 3z^2 - 1 is 2, they add
    // up to 4/17 + 8/17 + 5/17 = 1, the intended peak for a full-strength channel.
    const float expected[9] = {0.2352941f, 0, 0.4705882f, 0, 0, 0, 0.1470588f, 0, 0};
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(sh.sh[k], expected[k], 1e-6f) << "coefficient " << k;
        EXPECT_EQ(sh.sh[9 + k], 0.0f);
        EXPECT_EQ(sh.sh[18 + k], 0.0f);
    }
}

TEST(SphericalHarmonics, AddingAndScaling)
{
    SphericalHarmonicsL2 a = Zero(), b = Zero();
    a.AddAmbient(ColorRGBAf(1, 2, 3));
    EXPECT_EQ(a.sh[0], 1.0f);
    EXPECT_EQ(a.sh[9], 2.0f);
    EXPECT_EQ(a.sh[18], 3.0f);
    // The direction is already unit length (0.36 + 0.64 = 1), as the basis needs.
    SHAddDirectionalLight(b, Vector3f(0.6f, 0, 0.8f), ColorRGBAf(0.5f, 0.5f, 0.5f));
    SphericalHarmonicsL2 sum = a;
    SHAdd(sum, b);
    SphericalHarmonicsL2 scaled = a;
    SHAddScaled(scaled, b, 2.0f);
    for (int i = 0; i < 27; ++i) {
        EXPECT_FLOAT_EQ(sum.sh[i], a.sh[i] + b.sh[i]);
        EXPECT_FLOAT_EQ(scaled.sh[i], a.sh[i] + 2.0f * b.sh[i]);
    }
}

TEST(SphericalHarmonics, FirstOrderPackedExpansion)
{
    SphericalHarmonicsL2 sh = Zero();
    SHFirstOrderPacked packed = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    SHAddFirstOrderScaled(sh, packed, 1.0f);
    // Packed red is 1, 2, 3, 4 for constant, x, y, z, which lands in coefficients 0, 3, 1, 2.
    const float red[9] = {1, 3, 4, 2, 0, 0, 0, 0, 0};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(sh.sh[k], red[k]);
    EXPECT_EQ(sh.sh[9 + 3], 6.0f);
    // A second call with a negative scale shows that the function accumulates instead of
    // overwriting.
    SHAddFirstOrderScaled(sh, packed, -0.5f);
    EXPECT_EQ(sh.sh[18 + 2], 6.0f);  // blue z: 12 - 6
}

TEST(SphericalHarmonics, LinearToGammaOfAConstant)
{
    SphericalHarmonicsL2 sh = Zero();
    SHConvertLinearToGamma(sh);
    for (float c : sh.sh)
        EXPECT_EQ(c, 0.0f);

    // The cubic gives 2.3 - 2.05455 + 0.754545 = 0.999995 at 1, so the coefficient comes back
    // slightly below its input.
    sh.sh[0] = 3.5449078f;  // the function 1 everywhere
    SHConvertLinearToGamma(sh);
    EXPECT_NEAR(sh.sh[0], 3.5448899f, 2e-5f);
    for (int i = 1; i < 27; ++i)
        EXPECT_NEAR(sh.sh[i], 0.0f, 1e-7f);

    // The previous conversion left red filled, so the set is cleared before green is tested.
    sh = Zero();
    sh.sh[9] = 1.0f;  // green only, x = 0.2820948
    SHConvertLinearToGamma(sh);
    double x = 0.2820948;
    // About 0.5023. Dividing by the constant basis value turns it back into a coefficient, about
    // 1.7805.
    double p = 2.3 * x - 2.05455 * x * x + 0.754545 * x * x * x;
    EXPECT_NEAR(sh.sh[9], p / 0.2820948, 1e-5);
}

TEST(SphericalHarmonics, LinearToGammaMatchesTheProjectedCubic)
{
    // A probe-like set with every coefficient in use, checked against products projected by quadrature.
    SphericalHarmonicsL2 sh = Zero();
    sh.AddAmbient(ColorRGBAf(0.2f, 0.1f, 0.3f));
    SHAddDirectionalLight(sh, Normalize(Vector3f(0.3f, 0.8f, -0.5f)), ColorRGBAf(0.6f, 0.4f, 0.2f));
    SHAddDirectionalLight(sh, Normalize(Vector3f(-0.7f, 0.1f, 0.7f)), ColorRGBAf(0.1f, 0.3f, 0.5f));
    // The conversion works in place, so it runs on a copy and sh keeps the input for the reference
    // calculation.
    SphericalHarmonicsL2 converted = sh;
    SHConvertLinearToGamma(converted);

    for (int channel = 0; channel < 3; ++channel) {
        SCOPED_TRACE(channel);
        double f[9], s[9], cube[9];
        for (int k = 0; k < 9; ++k)
            f[k] = sh.sh[channel * 9 + k] / SHEvaluationFactors[k] * (k == 0 ? 0.2820948 : 0.3382043);
        ProjectProduct(f, f, s);
        // Takes the projected square s, not the exact one, to match the order of truncation in the
        // tested code.
        ProjectProduct(f, s, cube);
        for (int k = 0; k < 9; ++k) {
            double g = 0.754545 * cube[k] + 2.3 * f[k] - 2.05455 * s[k];
            double expected = g * (k == 0 ? 3.5449078 : 2.956793) * SHEvaluationFactors[k];
            EXPECT_NEAR(converted.sh[channel * 9 + k], expected, 1e-5) << "coefficient " << k;
        }
    }
}
