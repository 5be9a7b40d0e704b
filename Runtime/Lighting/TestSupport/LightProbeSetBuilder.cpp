/*
 * Turns plain lists of probes, cells and hull triangles into a LightProbes object, and makes two
 * such lists, a cube and a grid. Inner cells are stored first and outer cells after them; a cell's
 * place in that list is the number its neighbours refer to it by, so the linking pass runs once
 * both kinds are in. All per-probe lists, the hull rays included, are indexed by the same probe
 * number.
 */
#include "Runtime/Lighting/TestSupport/LightProbeSetBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace LightingTest {

namespace {

// A face's probes sorted, the missing vertex of an outer cell's side faces as -1.
using FaceKey = std::array<int, 3>;

// Sorting makes the key independent of the order in which a cell lists its probes, so (3, 0, 1)
// and (1, 3, 0) both give {0, 1, 3}.
FaceKey MakeFaceKey(int a, int b, int c)
{
    FaceKey key{a, b, c};
    std::sort(key.begin(), key.end());
    return key;
}

// Column-major inverse of the 3x3 matrix of columns c0, c1, c2 into m[0..8].
void InvertColumns(const Vector3f& c0, const Vector3f& c1, const Vector3f& c2, float* m)
{
    // Each cross product is perpendicular to two of the columns, so divided by the determinant it
    // is a row of the inverse. Columns (2,0,0), (0,2,0), (0,0,2) give r0 = (4,0,0), det = 8 and a
    // first row of (0.5,0,0). Columns in one plane have determinant 0 and yield an all-zero
    // matrix, not a division by zero.
    const Vector3f r0 = Cross(c1, c2), r1 = Cross(c2, c0), r2 = Cross(c0, c1);
    const float det = Dot(c0, r0);
    const float inv = det != 0.0f ? 1.0f / det : 0.0f;
    // Row i of the inverse is r_i / det.
    const Vector3f rows[3] = {r0 * inv, r1 * inv, r2 * inv};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m[column * 3 + row] = rows[row][column];
}

}  // namespace

std::unique_ptr<LightProbes> BuildLightProbeSet(const LightProbeSetSource& source)
{
    auto probes = std::make_unique<LightProbes>();
    probes->m_Positions = source.positions;
    probes->m_BakedCoefficients = source.coefficients;
    probes->m_HullRays = source.hullRays;
    const std::vector<Vector3f>& p = source.positions;
    for (const std::array<int, 4>& cell : source.cells) {
        ProbeTetrahedron t;
        for (int i = 0; i < 3; ++i)
            t.indices[i] = uint32_t(cell[size_t(i)]);
        t.fourth = cell[3];
        const Vector3f& p3 = p[size_t(cell[3])];
        // With the edges from the fourth probe as columns, the inverse applied to X - P3 gives the
        // weights of the first three probes; the fourth's is 1 minus their sum.
        InvertColumns(p[size_t(cell[0])] - p3, p[size_t(cell[1])] - p3, p[size_t(cell[2])] - p3, t.matrix);
        probes->m_Tetrahedra.push_back(t);
    }
    // The triangle is taken by value because the winding step may swap its indices while the
    // source stays const.
    for (std::array<int, 3> triangle : source.hull) {
        // Wound so that (P2 - P0) x (P1 - P0) points away from the inside.
        Vector3f p0 = p[size_t(triangle[0])], p1 = p[size_t(triangle[1])], p2 = p[size_t(triangle[2])];
        // Indices and positions are swapped together, or the rays looked up below would belong to
        // the wrong corners. The cube's triangle {4, 5, 7} at z = 1 has the cross product (0, 0,
        // -4), whose dot with inside - p0 = (1, 1, -1) is 4, so it becomes {4, 7, 5}.
        if (Dot(source.inside - p0, Cross(p2 - p0, p1 - p0)) > 0.0f) {
            std::swap(triangle[1], triangle[2]);
            std::swap(p1, p2);
        }
        ProbeTetrahedron t;
        for (int i = 0; i < 3; ++i)
            t.indices[i] = uint32_t(triangle[size_t(i)]);
        // The plane of P_i + t r_i holds X where ((q1 - q0) x (q2 - q0)) . (X - q0) = 0: a cubic in t whose
        // coefficients are linear in X.
        const Vector3f r0 = source.hullRays[size_t(triangle[0])];
        // With edges e1 + t d1 and e2 + t d2, the moving plane's normal is A + t B + t^2 C. Its
        // dot with X - P0 - t r0 gives the cubic; k is the t^3 coefficient, the one that does not
        // depend on X.
        const Vector3f e1 = p1 - p0, e2 = p2 - p0;
        const Vector3f d1 = source.hullRays[size_t(triangle[1])] - r0, d2 = source.hullRays[size_t(triangle[2])] - r0;
        const Vector3f A = Cross(e1, e2), B = Cross(e1, d2) + Cross(d1, e2), C = Cross(d1, d2);
        const float k = -Dot(C, r0);
        // Rows: t^2, t^1, t^0 coefficients (divided by the cubic's leading one, or as they are for a quadratic).
        Vector3f rows[3] = {C, B, A};
        float column[3] = {-Dot(C, p0) - Dot(B, r0), -Dot(B, p0) - Dot(A, r0), -Dot(A, p0)};
        // A leading coefficient near 0 cannot be divided by, so such a cell is marked -2 and keeps
        // its quadratic unscaled. The cube's face at z = 1 has k of about 0.77 and is marked -1; a
        // point at z = 2 then solves to t = sqrt(3).
        const bool cubic = std::fabs(k) > 1e-6f;
        t.fourth = cubic ? -1 : -2;
        const float scale = cubic ? 1.0f / k : 1.0f;
        for (int row = 0; row < 3; ++row) {
            for (int c = 0; c < 3; ++c)
                t.matrix[c * 3 + row] = rows[row][c] * scale;
            t.matrix[9 + row] = column[row] * scale;
        }
        probes->m_Tetrahedra.push_back(t);
    }

    // Neighbours: the cell across each face, found by the face's probes.
    std::map<FaceKey, std::vector<std::pair<size_t, int>>> faces;
    for (size_t c = 0; c < probes->m_Tetrahedra.size(); ++c) {
        const ProbeTetrahedron& t = probes->m_Tetrahedra[c];
        // Both outer markers, -1 and -2, become -1 here, so a cubic and a quadratic cell sharing
        // hull edge 0-1 still meet under the key {-1, 0, 1}.
        const int v[4] = {int(t.indices[0]), int(t.indices[1]), int(t.indices[2]), t.fourth >= 0 ? t.fourth : -1};
        // Face i leaves out vertex i, so neighbours[i] is the cell opposite that vertex. An outer
        // cell's face 3 is the hull triangle itself, which links it to the inner cell behind.
        for (int face = 0; face < 4; ++face) {
            int others[3], n = 0;
            for (int i = 0; i < 4; ++i)
                if (i != face)
                    others[n++] = v[i];
            faces[MakeFaceKey(others[0], others[1], others[2])].push_back({c, face});
        }
    }
    for (const auto& [key, sharing] : faces)
        if (sharing.size() == 2) {
            probes->m_Tetrahedra[sharing[0].first].neighbours[sharing[0].second] = uint32_t(sharing[1].first);
            probes->m_Tetrahedra[sharing[1].first].neighbours[sharing[1].second] = uint32_t(sharing[0].first);
        }
    probes->RebuildProbeSetTable();
    return probes;
}

// Both values grow linearly with the probe number, so a blend shows its weights: half of probe 0
// and half of probe 3 give 2.5 in red and 25 in green.
SphericalHarmonicsL2 CubeProbeSH(int probe)
{
    SphericalHarmonicsL2 sh;
    ClearSHCoefficients(sh);
    sh.sh[0] = float(probe + 1);
    sh.sh[9] = float(probe + 1) * 10.0f;
    return sh;
}

LightProbeSetSource CubeLightProbeSource()
{
    LightProbeSetSource source;
    for (int i = 0; i < 8; ++i)
        source.positions.push_back(Vector3f((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f));
    source.positions.push_back(Vector3f(0, 0, 0));
    for (int i = 0; i < 9; ++i)
        source.coefficients.push_back(CubeProbeSH(i));
    // Each face as its four corners in order around it, split along one diagonal.
    const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& face : kFaces) {
        // Both triangles share the diagonal from face[0] to face[2]. Each serves as the base of an
        // inner cell and as a hull triangle; its winding does not matter, as the builder turns it.
        for (const std::array<int, 3>& triangle :
             {std::array<int, 3>{face[0], face[1], face[2]}, std::array<int, 3>{face[0], face[2], face[3]}}) {
            source.cells.push_back({triangle[0], triangle[1], triangle[2], 8});
            source.hull.push_back(triangle);
        }
    }
    for (int i = 0; i < 8; ++i)
        source.hullRays.push_back(source.positions[size_t(i)] * (1.0f / std::sqrt(3.0f)));
    // The centre is on no hull triangle; its zero ray only keeps the list as long as the
    // positions.
    source.hullRays.push_back(Vector3f(0, 0, 0));
    return source;
}

LightProbeSetSource GridLightProbeSource(int n)
{
    LightProbeSetSource source;
    auto index = [n](int x, int y, int z) { return x + n * (y + n * z); };
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                source.positions.push_back(Vector3f(float(x), float(y), float(z)));
                source.coefficients.push_back(CubeProbeSH(index(x, y, z)));
            }
    // Six cells a grid cube, one per order of the three axes, from the low corner to the high one.
    const int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    std::map<FaceKey, int> faceUses;
    std::map<FaceKey, std::array<int, 3>> faceOrder;
    for (int z = 0; z + 1 < n; ++z)
        for (int y = 0; y + 1 < n; ++y)
            for (int x = 0; x + 1 < n; ++x)
                for (const auto& order : kOrders) {
                    // Each cell walks from the low corner one axis at a time: order {0, 1, 2} with
                    // n = 2 visits probes 0, 1, 3, 7. Every cube is split the same way, so
                    // adjoining cubes cut their common face along the same diagonal and their
                    // cells' faces match.
                    int corner[3] = {x, y, z};
                    std::array<int, 4> cell;
                    cell[0] = index(corner[0], corner[1], corner[2]);
                    for (int step = 0; step < 3; ++step) {
                        ++corner[order[step]];
                        cell[size_t(step + 1)] = index(corner[0], corner[1], corner[2]);
                    }
                    source.cells.push_back(cell);
                    for (int face = 0; face < 4; ++face) {
                        std::array<int, 3> others;
                        int k = 0;
                        for (int i = 0; i < 4; ++i)
                            if (i != face)
                                others[size_t(k++)] = cell[size_t(i)];
                        const FaceKey key = MakeFaceKey(others[0], others[1], others[2]);
                        ++faceUses[key];
                        faceOrder[key] = others;
                    }
                }
    // A face inside the grid is met by two cells, one on the boundary by a single cell. For n = 2
    // the 24 faces of six cells are 6 shared pairs and 12 hull triangles.
    for (const auto& [key, uses] : faceUses)
        if (uses == 1)
            source.hull.push_back(faceOrder[key]);
    const float middle = float(n - 1) * 0.5f;
    source.inside = Vector3f(middle, middle, middle);
    for (const Vector3f& position : source.positions) {
        const Vector3f out = position - source.inside;
        const float length = Magnitude(out);
        // With odd n one probe lies exactly at the middle, such as probe 13 for n = 3, and gets a
        // zero ray in place of a division by zero.
        source.hullRays.push_back(length > 0.0f ? out * (1.0f / length) : Vector3f(0, 0, 0));
    }
    return source;
}

}  // namespace LightingTest
