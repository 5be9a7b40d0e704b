#pragma once
// The 3D simplex noise written out plainly (corners in a loop, the traversal found by sorting the coordinates), for
// the tests that compare the package's noise with it to the bit and the benchmark that times both.
#include "Packages/Meadow/Core/MeadowTurbulence.h"

#include <utility>

namespace MeadowTest {

// The same noise written out plainly: corners in a loop, the traversal found by sorting the coordinates.
struct PlainNoise {
    static int Floor(double x) { return x > 0 ? int(x) : int(x) - 1; }
    static int Hash(const int* c, int dims)
    {
        const int32_t* perm = Meadow::SimplexNoise::Perm();
        int h = 0;
        for (int d = dims - 1; d >= 0; --d)
            h = perm[(c[d] & 255) + h];
        return h;
    }
    static double Noise3(double x, double y, double z)
    {
        const double in[3] = {x, y, z};
        const double s = (x + y + z) * 0.3333333333333333;
        int cell[3];
        for (int d = 0; d < 3; ++d)
            cell[d] = Floor(in[d] + s);
        const double t = (cell[0] + cell[1] + cell[2]) * 0.16666666666666666;
        double o[3];
        for (int d = 0; d < 3; ++d)
            o[d] = in[d] - (cell[d] - t);
        // Corner k has 1 in each of the k largest offsets (ties keep x before y before z).
        int order[3] = {0, 1, 2};
        auto before = [&](int a, int b) {
            if (a == 0 && b == 1)
                return o[0] >= o[1];
            if (a == 1 && b == 0)
                return !(o[0] >= o[1]);
            if (a == 1 && b == 2)
                return o[1] >= o[2];
            if (a == 2 && b == 1)
                return !(o[1] >= o[2]);
            if (a == 0 && b == 2)
                return o[0] >= o[2];
            return !(o[0] >= o[2]);
        };
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j)
                if (before(order[j], order[i]))
                    std::swap(order[i], order[j]);
        const double add[4] = {0.0, 0.16666666666666666, 0.3333333333333333, 0.5};
        double sum = 0.0;
        for (int k = 0; k < 4; ++k) {
            int step[3] = {0, 0, 0};
            for (int m = 0; m < k && m < 3; ++m)
                step[order[m]] = 1;
            double v[3];
            int c[3];
            for (int d = 0; d < 3; ++d) {
                v[d] = k == 0 ? o[d] : (k == 3 ? o[d] - 1.0 + add[3] : o[d] - step[d] + add[k]);
                c[d] = cell[d] + step[d];
            }
            double r = (k == 0 ? 0.5 : 0.6) - v[0] * v[0] - v[1] * v[1] - v[2] * v[2];
            double n = 0.0;
            if (!(r < 0.0)) {
                const int* g = Meadow::SimplexNoise::grad3[Hash(c, 3) % 12];
                r *= r;
                n = r * r * (g[0] * v[0] + g[1] * v[1] + g[2] * v[2]);
            }
            sum += n;
        }
        return 32.0 * sum;
    }
};

}  // namespace MeadowTest
