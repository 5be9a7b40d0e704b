// Simplex noise and the turbulence of one particle (MeadowParticlesC::Turbulence), with the manager's
// turbulence job.
#include "Packages/Meadow/Core/MeadowTurbulence.h"

#include "Packages/Meadow/Core/Meadow.h"

#include "Runtime/ScriptingAPI/VectorMath.h"

using VexilEngine::Vector3;

namespace Meadow {

// Adds turbulence to particle velocities from simplex noise or from the engine's Perlin noise.
// TurbulenceOfSystem walks the particles that accept forces and calls Turbulence for each, which
// samples a noise field at the particle's position and adds the result to its cached velocity. The
// 3D and 4D noise functions share lookup tables that are built once and only read afterwards, so
// sampling changes no state.
TRANSIL_DEFINE_RECORD(SimplexNoise, "Meadow", "SimplexNoise", "Packages", &Transil::ParentClassOf<Transil::Object>,
                      Reference, Transil::kClassPublic | Transil::kClassSerializable)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

// Gradient directions for 3D noise, pointing at the 12 edges of a cube. The hash is reduced modulo
// 12 to pick a row, so the row count and that modulus must change together.
const int32_t SimplexNoise::grad3[12][3] = {{1, 1, 0},  {-1, 1, 0},  {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                                            {1, 0, -1}, {-1, 0, -1}, {0, 1, 1},  {0, -1, 1},  {0, 1, -1}, {0, -1, -1}};

// The 4D counterpart: 32 directions with one zero coordinate each, chosen by the hash modulo 32.
const int32_t SimplexNoise::grad4[32][4] = {
    {0, 1, 1, 1},    {0, 1, 1, -1},   {0, 1, -1, 1},   {0, 1, -1, -1}, {0, -1, 1, 1},  {0, -1, 1, -1}, {0, -1, -1, 1},
    {0, -1, -1, -1}, {1, 0, 1, 1},    {1, 0, 1, -1},   {1, 0, -1, 1},  {1, 0, -1, -1}, {-1, 0, 1, 1},  {-1, 0, 1, -1},
    {-1, 0, -1, 1},  {-1, 0, -1, -1}, {1, 1, 0, 1},    {1, 1, 0, -1},  {1, -1, 0, 1},  {1, -1, 0, -1}, {-1, 1, 0, 1},
    {-1, 1, 0, -1},  {-1, -1, 0, 1},  {-1, -1, 0, -1}, {1, 1, 1, 0},   {1, 1, -1, 0},  {1, -1, 1, 0},  {1, -1, -1, 0},
    {-1, 1, 1, 0},   {-1, 1, -1, 0},  {-1, -1, 1, 0},  {-1, -1, -1, 0}};

// The hash source of the lattice. Changing an entry changes the noise pattern, and values must
// stay within 0 to 255 for the nested lookups to remain in bounds.
const int32_t SimplexNoise::p[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

namespace {

// Holds the tables derived from p. Nested lookups add a cell index, a corner step and a previous
// hash, at most 255 + 1 + 255 = 511, so repeating the 256 entries once saves masking each sum.
struct NoiseTables {
    int32_t perm[512];
    int32_t simplex[64][4];
    NoiseTables()
    {
        for (int32_t i = 0; i < 512; ++i)
            perm[i] = SimplexNoise::p[i & 255];
        // Row c = 32(x>y) + 16(x>z) + 8(y>z) + 4(x>w) + 2(y>w) + (z>w): each coordinate's rank among the four
        // when the comparisons agree, else zeros.
        for (int32_t c = 0; c < 64; ++c) {
            const int32_t xy = (c >> 5) & 1, xz = (c >> 4) & 1, yz = (c >> 3) & 1, xw = (c >> 2) & 1, yw = (c >> 1) & 1,
                          zw = c & 1;
            // For x > y > z > w, row 63, the ranks are 3, 2, 1 and 0. Row 47 claims x > y and y >
            // z but not x > z; its ranks are 2, 2, 2 and 0, so it is zeroed.
            const int32_t rank[4] = {xy + xz + xw, (1 - xy) + yz + yw, (1 - xz) + (1 - yz) + zw,
                                     (1 - xw) + (1 - yw) + (1 - zw)};
            int32_t seen = 0;
            for (int32_t r : rank)
                seen |= 1 << r;
            for (int32_t k = 0; k < 4; ++k)
                simplex[c][k] = seen == 15 ? rank[k] : 0;
        }
    }
};

const NoiseTables& Tables()
{
    // Built on the first call, so a static initialiser that samples noise before s_BuiltEarly is
    // set still finds filled tables.
    static const NoiseTables tables;
    return tables;
}

// Built with the image, before any worker samples.
[[maybe_unused]] const NoiseTables& s_BuiltEarly = Tables();

// Contribution of one simplex corner, where r is a radius term minus the squared distance. The
// weight is r to the fourth power, so an r of 0.5 weighs the gradient by 0.0625. It falls to zero
// as r does, which makes the cut-off for negative r continuous.
inline double Corner(double r, const int32_t* g, double x, double y, double z)
{
    if (r < 0.0)
        return 0.0;
    r *= r;
    return r * r * SimplexNoise::dot(g, x, y, z);
}

inline double Corner(double r, const int32_t* g, double x, double y, double z, double w)
{
    if (r < 0.0)
        return 0.0;
    r *= r;
    return r * r * SimplexNoise::dot(g, x, y, z, w);
}

}  // namespace

const int32_t* SimplexNoise::Perm() { return Tables().perm; }
const int32_t (*SimplexNoise::Simplex())[4] { return Tables().simplex; }

// Skews the point onto a cubic lattice to find its cell, orders the coordinates to find which of
// the cell's six tetrahedra holds it, and sums the four corners of that tetrahedron.
double SimplexNoise::noise(double xin, double yin, double zin)
{
    const int32_t* perm = Tables().perm;
    const double F3 = 0.3333333333333333, G3 = 0.16666666666666666;
    const double s = (xin + yin + zin) * F3;
    const int32_t i = fastfloor(xin + s), j = fastfloor(yin + s), k = fastfloor(zin + s);
    // Undoes the skew for the cell's origin, so x0, y0 and z0 are the distances from it in the
    // original space.
    const double t = (i + j + k) * G3;
    const double x0 = xin - (i - t), y0 = yin - (j - t), z0 = zin - (k - t);
    int32_t i1, j1, k1, i2, j2, k2;
    // The second corner steps along the largest coordinate and the third adds the next largest.
    // For offsets 0.5, 0.2 and 0.1 the steps are (1, 0, 0) and then (1, 1, 0); the last corner is
    // (1, 1, 1).
    if (x0 >= y0) {
        if (y0 >= z0) {
            i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
        } else if (x0 >= z0) {
            i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 0, k2 = 1;
        } else {
            i1 = 0, j1 = 0, k1 = 1, i2 = 1, j2 = 0, k2 = 1;
        }
    } else {
        if (y0 < z0) {
            i1 = 0, j1 = 0, k1 = 1, i2 = 0, j2 = 1, k2 = 1;
        } else if (x0 < z0) {
            i1 = 0, j1 = 1, k1 = 0, i2 = 0, j2 = 1, k2 = 1;
        } else {
            i1 = 0, j1 = 1, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
        }
    }
    const double x1 = x0 - i1 + G3, y1 = y0 - j1 + G3, z1 = z0 - k1 + G3;
    // Each further corner adds one more G3 of unskewing: two make 1/3 here and three make the 0.5
    // of the last corner.
    const double x2 = x0 - i2 + 0.3333333333333333, y2 = y0 - j2 + 0.3333333333333333,
                 z2 = z0 - k2 + 0.3333333333333333;
    const double x3 = x0 - 1.0 + 0.5, y3 = y0 - 1.0 + 0.5, z3 = z0 - 1.0 + 0.5;
    // The mask also maps negative cells into the table, -1 to 255 for example, so the pattern
    // repeats every 256 cells.
    const int32_t ii = i & 255, jj = j & 255, kk = k & 255;
    const int32_t gi0 = perm[ii + perm[jj + perm[kk]]] % 12;
    const int32_t gi1 = perm[ii + i1 + perm[jj + j1 + perm[kk + k1]]] % 12;
    const int32_t gi2 = perm[ii + i2 + perm[jj + j2 + perm[kk + k2]]] % 12;
    const int32_t gi3 = perm[ii + 1 + perm[jj + 1 + perm[kk + 1]]] % 12;
    const double n0 = Corner(0.5 - x0 * x0 - y0 * y0 - z0 * z0, grad3[gi0], x0, y0, z0);
    const double n1 = Corner(0.6 - x1 * x1 - y1 * y1 - z1 * z1, grad3[gi1], x1, y1, z1);
    const double n2 = Corner(0.6 - x2 * x2 - y2 * y2 - z2 * z2, grad3[gi2], x2, y2, z2);
    const double n3 = Corner(0.6 - x3 * x3 - y3 * y3 - z3 * z3, grad3[gi3], x3, y3, z3);
    // The factor brings the sum to roughly -1 to 1.
    return 32.0 * (n0 + n1 + n2 + n3);
}

// The same scheme in four dimensions, with five corners. The six comparisons form a row number in
// the simplex table, which replaces the nested branches of the 3D version. On a tie the later
// coordinate counts as the larger, so the row reached is a consistent one.
double SimplexNoise::noise(double x, double y, double z, double w)
{
    const NoiseTables& tables = Tables();
    const int32_t* perm = tables.perm;
    const double F4 = 0.30901700258255005, G4 = 0.13819659948349;
    const double s = (x + y + z + w) * F4;
    const int32_t i = fastfloor(x + s), j = fastfloor(y + s), k = fastfloor(z + s), l = fastfloor(w + s);
    const double t = (i + j + k + l) * G4;
    const double x0 = x - (i - t), y0 = y - (j - t), z0 = z - (k - t), w0 = w - (l - t);
    const int32_t c = (x0 > y0 ? 32 : 0) + (x0 > z0 ? 16 : 0) + (y0 > z0 ? 8 : 0) + (x0 > w0 ? 4 : 0) +
                      (y0 > w0 ? 2 : 0) + (z0 > w0 ? 1 : 0);
    const int32_t* sc = tables.simplex[c];
    // Ranks become corner steps by lowering the threshold. Ranks 3, 2, 1 and 0 give (1, 0, 0, 0),
    // then (1, 1, 0, 0), then (1, 1, 1, 0).
    const int32_t i1 = sc[0] >= 3, j1 = sc[1] >= 3, k1 = sc[2] >= 3, l1 = sc[3] >= 3;
    const int32_t i2 = sc[0] >= 2, j2 = sc[1] >= 2, k2 = sc[2] >= 2, l2 = sc[3] >= 2;
    const int32_t i3 = sc[0] >= 1, j3 = sc[1] >= 1, k3 = sc[2] >= 1, l3 = sc[3] >= 1;
    const double x1 = x0 - i1 + G4, y1 = y0 - j1 + G4, z1 = z0 - k1 + G4, w1 = w0 - l1 + G4;
    // The added constants are two, three and four times G4, one for each step taken.
    const double x2 = x0 - i2 + 0.27639319896698, y2 = y0 - j2 + 0.27639319896698, z2 = z0 - k2 + 0.27639319896698,
                 w2 = w0 - l2 + 0.27639319896698;
    const double x3 = x0 - i3 + 0.41458979845047, y3 = y0 - j3 + 0.41458979845047, z3 = z0 - k3 + 0.41458979845047,
                 w3 = w0 - l3 + 0.41458979845047;
    const double x4 = x0 - 1.0 + 0.55278639793396, y4 = y0 - 1.0 + 0.55278639793396, z4 = z0 - 1.0 + 0.55278639793396,
                 w4 = w0 - 1.0 + 0.55278639793396;
    const int32_t ii = i & 255, jj = j & 255, kk = k & 255, ll = l & 255;
    const int32_t gi0 = perm[ii + perm[jj + perm[kk + perm[ll]]]] % 32;
    const int32_t gi1 = perm[ii + i1 + perm[jj + j1 + perm[kk + k1 + perm[ll + l1]]]] % 32;
    const int32_t gi2 = perm[ii + i2 + perm[jj + j2 + perm[kk + k2 + perm[ll + l2]]]] % 32;
    const int32_t gi3 = perm[ii + i3 + perm[jj + j3 + perm[kk + k3 + perm[ll + l3]]]] % 32;
    const int32_t gi4 = perm[ii + 1 + perm[jj + 1 + perm[kk + 1 + perm[ll + 1]]]] % 32;
    const double n0 = Corner(0.5 - x0 * x0 - y0 * y0 - z0 * z0 - w0 * w0, grad4[gi0], x0, y0, z0, w0);
    const double n1 = Corner(0.6 - x1 * x1 - y1 * y1 - z1 * z1 - w1 * w1, grad4[gi1], x1, y1, z1, w1);
    const double n2 = Corner(0.6 - x2 * x2 - y2 * y2 - z2 * z2 - w2 * w2, grad4[gi2], x2, y2, z2, w2);
    const double n3 = Corner(0.6 - x3 * x3 - y3 * y3 - z3 * z3 - w3 * w3, grad4[gi3], x3, y3, z3, w3);
    const double n4 = Corner(0.6 - x4 * x4 - y4 * y4 - z4 * z4 - w4 * w4, grad4[gi4], x4, y4, z4, w4);
    return 27.0 * (n0 + n1 + n2 + n3 + n4);
}

// Changes the velocity of particle p and nothing else in the cache. An index out of range or a
// particle that is not simulated is skipped. The two unnamed parameters are not read: the lifetime
// switch and curve come from the system.
void MeadowParticlesC::Turbulence(MeadowParticlesC* ps, SimplexNoise* turbulenceSimplex, int32_t p, float t,
                                  TURBULENCETYPE turbulenceType, float turbulenceTimeScale, float turbulenceScale,
                                  float turbulenceStrength, bool, VexilEngine::AnimationCurve*)
{
    MeadowCache* c = ps->meadowCache;
    const int32_t n = Load(ps->particleCount);
    if (c == nullptr || p < 0 || p >= n || !Fits(c->simulate, n) || !Fits(c->velocity, n) || !Fits(c->position, n) ||
        !Fits(c->life, n) || !(*c->simulate)[p])
        return;
    const Vector3 P = (*c->position)[p];
    // A reference into the cache, so the additions below take effect directly.
    Vector3& v = (*c->velocity)[p];
    const float s = turbulenceScale, q = turbulenceTimeScale, k = turbulenceStrength;
    const float T = Load(MeadowC::globalTime);
    MeadowAxisConstraintsC* axes = ps->axisConstraints;
    const bool freeX = axes == nullptr || !axes->x, freeY = axes == nullptr || !axes->y,
               freeZ = axes == nullptr || !axes->z;
    // Scales the strength by the particle's age when the system asks for it, else gives 1. The
    // share is clamped to 0 to 1 before the curve is read, since life can be slightly negative
    // right after SetParticleTimeNow.
    auto lifetimeFactor = [&]() {
        if (!ps->turbulenceApplyLifetimeStrength || ps->turbulenceLifetimeStrength == nullptr)
            return 1.0f;
        const float life = ps->lifetime > 0.0f ? (*c->life)[p] / ps->lifetime : 1.0f;
        return ps->turbulenceLifetimeStrength->Evaluate(life < 0.0f ? 0.0f : (life > 1.0f ? 1.0f : life));
    };
    if (turbulenceType == TURBULENCETYPE::Simplex) {
        // A Simplex turbulence without its noise object does nothing.
        if (turbulenceSimplex == nullptr)
            return;
        // The different shifts keep a particle at the origin off the lattice point, where the
        // noise is zero: with a scale of 0.5 it samples 0.5, 1 and 1.5. The axes then reuse these
        // three values in different orders to get different noise.
        const double x = s * (P.x + 1.0f), y = s * (P.y + 2.0f), z = s * (P.z + 3.0f);
        // A positive time scale moves the field by using time as the fourth coordinate. Otherwise
        // the field stands still in 3D, and the lifetime strength is not applied.
        if (q > 0.0f) {
            const float L = lifetimeFactor();
            // Written as a negated comparison so that a NaN from the curve is rejected along with
            // zero and negative values.
            if (!(L > 0.0f))
                return;
            const double w = double(T * q);
            if (freeX)
                v.x += L * (float(SimplexNoise::noise(x, y, z, w)) * k * t);
            if (freeY)
                v.y += L * (float(SimplexNoise::noise(y, x, z, w)) * k * t);
            if (freeZ)
                v.z += L * (float(SimplexNoise::noise(z, x, y, w)) * k * t);
        } else {
            if (freeX)
                v.x += float(SimplexNoise::noise(x, y, z)) * k * t;
            if (freeY)
                v.y += float(SimplexNoise::noise(y, x, z)) * k * t;
            if (freeZ)
                v.z += float(SimplexNoise::noise(z, x, y)) * k * t;
        }
        return;
    }
    if (!(ps->turbulenceStrength > 0.0f))
        return;
    const float L = lifetimeFactor();
    if (!(L > 0.0f))
        return;
    // Perlin noise lies around 0 to 1, so subtracting 0.5 lets it push both ways. A sample of 0.75
    // with k = 2, t = 0.02 and L = 1 adds 0.01. Each axis reads a different position coordinate,
    // so the three do not move in step.
    const float a = T * q;
    if (freeX)
        v.x += L * ((VexilEngine::Mathf::PerlinNoise(a, P.z * s) - 0.5f) * k * t);
    if (freeY)
        v.y += L * ((VexilEngine::Mathf::PerlinNoise(a, P.x * s) - 0.5f) * k * t);
    if (freeZ)
        v.z += L * ((VexilEngine::Mathf::PerlinNoise(a, P.y * s) - 0.5f) * k * t);
}

void MeadowParticlesC::TurbulenceOfSystem(MeadowParticlesC* ps)
{
    if (!ps->HasTurbulence())
        return;
    // Created on first use, because the Simplex branch of Turbulence does nothing without it.
    if (ps->turbulenceSimplex == nullptr)
        ps->turbulenceSimplex = Transil::New<SimplexNoise>();
    MeadowCache* c = ps->meadowCache;
    const int32_t n = Load(ps->particleCount);
    if (c == nullptr || !Fits(c->noForce, n))
        return;
    // A larger velocity scale stretches the noise: a turbulence scale of 1 with a velocity scale
    // of 2 samples at 0.5. Zero leaves the scale undivided.
    const float scale = ps->velocityScale != 0.0f ? ps->turbulenceScale / ps->velocityScale : ps->turbulenceScale;
    for (int32_t p = 0; p < n; ++p) {
        if (!(*c->noForce)[p])
            Turbulence(ps, ps->turbulenceSimplex, p, ps->t, ps->turbulenceType, ps->turbulenceTimeScale, scale,
                       ps->turbulenceStrength, ps->turbulenceApplyLifetimeStrength, ps->turbulenceLifetimeStrength);
    }
}

}  // namespace Meadow
