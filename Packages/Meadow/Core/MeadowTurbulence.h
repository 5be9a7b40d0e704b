#pragma once
// Simplex noise in three and four dimensions (double precision, static integer tables built once), the noise the
// systems' turbulence and the turbulence properties sample. Script-layer code.
#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace Meadow {

// Holds nothing: an instance only has to exist for a Simplex turbulence to run. The tables are read-only once
// built, so every operation is safe on any thread.
struct SimplexNoise : Transil::Object {
    TRANSIL_CLASS(SimplexNoise);

    void Ctor() {}
    static double noise(double xin, double yin, double zin);
    static double noise(double x, double y, double z, double w);
    // Truncation toward zero, one lower for every value that is not above 0 (fastfloor(0) is -1).
    static int32_t fastfloor(double x) { return x > 0.0 ? int32_t(x) : int32_t(x) - 1; }
    static double dot(const int32_t* g, double x, double y) { return g[0] * x + g[1] * y; }
    static double dot(const int32_t* g, double x, double y, double z) { return g[0] * x + g[1] * y + g[2] * z; }
    static double dot(const int32_t* g, double x, double y, double z, double w)
    {
        return g[0] * x + g[1] * y + g[2] * z + g[3] * w;
    }

    // The tables (tests read them).
    static const int32_t grad3[12][3];
    static const int32_t grad4[32][4];
    static const int32_t p[256];
    static const int32_t* Perm();          // 512 entries: perm[i] = p[i & 255]
    static const int32_t (*Simplex())[4];  // 64 rows: the ranks of x, y, z, w by comparison bits
};

}  // namespace Meadow
