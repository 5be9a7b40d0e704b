#pragma once
// A probe set built in code for tests and benchmarks: probe positions with their SH, the inner cells as four probe
// indices each and the hull as outward triangles with one ray per hull probe. The builder derives each cell's
// matrix (an inner cell's barycentric map, an outer cell's polynomial in t), the neighbours across every face and
// the probe-set tables (LightProbes::RebuildProbeSetTable). Cells whose faces meet no other cell keep neighbour
// index 0.
#include "Runtime/Lighting/LightProbes.h"

#include <array>
#include <memory>
#include <vector>

namespace LightingTest {

struct LightProbeSetSource {
    std::vector<Vector3f> positions;
    std::vector<SphericalHarmonicsL2> coefficients;  // one per position
    std::vector<std::array<int, 4>> cells;           // inner cells
    std::vector<std::array<int, 3>> hull;            // outer cells' triangles, in any winding
    std::vector<Vector3f> hullRays;                  // by probe index (hull probes)
    Vector3f inside = Vector3f(0, 0, 0);             // a point inside the hull, which fixes the windings
};

std::unique_ptr<LightProbes> BuildLightProbeSet(const LightProbeSetSource& source);

// A cube of side 2 centred at the origin: its eight corners (probes 0..7, corner i at x = bit 0, y = bit 1, z =
// bit 2 of i, as -1 or +1) and its centre (probe 8); twelve inner cells, each face's two triangles joined to the
// centre, and twelve outer cells with the rays from the centre through the corners. Probe k's SH is k + 1 in
// coefficient 0 of red, (k + 1) x 10 in coefficient 0 of green.
LightProbeSetSource CubeLightProbeSource();
// n x n x n probes spaced 1 apart from the origin, each grid cube split into six cells around its main diagonal,
// the hull's triangles the cells' faces on the boundary with rays from the grid's centre; probe k's SH is CubeProbeSH.
LightProbeSetSource GridLightProbeSource(int n);
SphericalHarmonicsL2 CubeProbeSH(int probe);

}  // namespace LightingTest
