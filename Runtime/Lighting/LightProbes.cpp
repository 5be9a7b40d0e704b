/*
 * Works out the light that probes give at a point and supplies it to renderers as spherical
 * harmonics. A query walks from a remembered cell to its neighbours until a cell holds the point,
 * then blends that cell's probes by the point's weights. Inner cells have four probes; outer cells
 * have three and open outwards along rays, so their weights need the root of a polynomial first.
 * The renderer stores the cell reached, which keeps its next walk short. Two tables sorted by hash
 * find a probe set's range, and they must be rebuilt when the sets change.
 */
#include "Runtime/Lighting/LightProbes.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/BaseRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Hash order: two unsigned 64-bit words, the first first.
bool ProbeHashLess(const Hash128& a, const Hash128& b)
{
    // The bytes are copied into words, which avoids reading them through a pointer of another
    // type. Sorting and searching both use this order, so a change here must reach both.
    uint64_t wa[2], wb[2];
    std::memcpy(wa, a.bytes, sizeof(wa));
    std::memcpy(wb, b.bytes, sizeof(wb));
    return wa[0] != wb[0] ? wa[0] < wb[0] : wa[1] < wb[1];
}

// Column-major 3x3 times v, plus the fourth column when asked.
Vector3f ProbeMatrixApply(const float* m, const Vector3f& v, bool addColumn)
{
    Vector3f r(m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
               m[2] * v.x + m[5] * v.y + m[8] * v.z);
    if (addColumn)
        r = r + Vector3f(m[9], m[10], m[11]);
    return r;
}

// cbrt takes negative input, where pow with an exponent of 1/3 would give NaN.
double SignedCubeRoot(double x) { return std::cbrt(x); }

}  // namespace

// Solves for the weights in two dimensions, dropping the axis where the normal is largest so that
// the projected triangle keeps the most area. With corners (1,0,0), (0,1,0), (0,0,0) and position
// (0.25, 0.25, 0), z is dropped and the weights are 0.25, 0.25, 0.5. Outside the triangle some
// weights are negative. A triangle without area gives all the weight to the third corner.
Vector3f BarycentricInTriangle(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& position)
{
    const Vector3f n = Cross(p1 - p0, p2 - p0);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // The two axes kept: drop x when it is the largest (ties to x first, then y).
    int u = 1, v = 2;
    if (ax >= ay && ax >= az) {
        u = 1;
        v = 2;
    } else if (ay >= az) {
        u = 0;
        v = 2;
    } else {
        u = 0;
        v = 1;
    }
    const float x0 = p0[u] - p2[u], y0 = p0[v] - p2[v];
    const float x1 = p1[u] - p2[u], y1 = p1[v] - p2[v];
    const float px = position[u] - p2[u], py = position[v] - p2[v];
    const float det = x0 * y1 - x1 * y0;
    if (det == 0.0f)
        return Vector3f(0.0f, 0.0f, 1.0f);
    const float b0 = (px * y1 - x1 * py) / det;
    const float b1 = (x0 * py - px * y0) / det;
    return Vector3f(b0, b1, 1.0f - b0 - b1);
}

// Works on t³ + a·t² + b·t + c. Substituting t = x - B removes the square term and leaves x³ +
// 3C·x + 2E, whose discriminant's sign chooses the branch.
double SolveOuterCellCubic(double a, double b, double c)
{
    const double B = a / 3.0;
    const double C = b / 3.0 - B * B;
    const double E = B * B * B - B * b / 2.0 + c / 2.0;
    const double disc = C * C * C + E * E;
    if (disc >= 0.0) {
        const double r = SignedCubeRoot(std::sqrt(disc) - E);
        // A triple root leaves r (and C) zero: the root is -B.
        if (r == 0.0)
            return -B;
        return r - C / r - B;
    }
    // Three real roots: C is negative here, so q is real, and the largest root is returned. For a
    // = -6, b = 11, c = -6 (roots 1, 2, 3), B = -2 and E = 0, phi is 90 degrees, and the result is
    // 1 + 2 = 3. The clamp keeps rounding from pushing acos out of its domain.
    const double q = std::sqrt(-C * C * C);
    const double phi = std::acos(std::clamp(-E / q, -1.0, 1.0));
    const double root = SignedCubeRoot(q);
    return (root - C / root) * std::cos(phi / 3.0) - B;
}

// Returns the root with the positive square root: a = 1, b = -3, c = 2 gives (1 + 3) / 2 = 2. A
// nearly zero a would blow up the division, so the equation is then solved as linear. Where there
// is no usable root the answer is 0.
double SolveOuterCellQuadratic(double a, double b, double c)
{
    if (std::fabs(a) < 1e-5)
        return std::fabs(b) > 1e-5 ? -c / b : 0.0;
    const double disc = b * b - 4.0 * a * c;
    return disc < 0.0 ? 0.0 : (std::sqrt(disc) - b) / (2.0 * a);
}

// Gives the position's weights in one cell; a negative weight means that it lies beyond the face
// opposite that corner. False means that the cell names a probe or ray that does not exist. Only
// outer cells write t.
bool LightProbes::CellCoordinates(const ProbeTetrahedron& cell, const Vector3f& position, Vector4f& coordinates,
                                  float& t) const
{
    const size_t probes = m_Positions.size();
    for (uint32_t index : cell.indices)
        if (index >= probes)
            return false;
    const Vector3f& p0 = m_Positions[cell.indices[0]];
    const Vector3f& p1 = m_Positions[cell.indices[1]];
    const Vector3f& p2 = m_Positions[cell.indices[2]];
    if (cell.fourth >= 0) {
        if (size_t(cell.fourth) >= probes)
            return false;
        // The matrix works relative to the fourth probe and gives the first three weights; the
        // fourth is what they leave of 1.
        const Vector3f b = ProbeMatrixApply(cell.matrix, position - m_Positions[size_t(cell.fourth)], false);
        coordinates = Vector4f(b.x, b.y, b.z, 1.0f - b.x - b.y - b.z);
        return true;
    }
    // Outer cell: the side of the hull triangle first; behind it the walk moves on across face 3.
    const float s = Dot(position - p0, Cross(p2 - p0, p1 - p0));
    if (s < 0.0f) {
        // Only w is negative, so the walk's choice of the least weight falls on face 3.
        coordinates = Vector4f(0.0f, 0.0f, 0.0f, -1.0f);
        t = s;
        return true;
    }
    for (uint32_t index : cell.indices)
        if (index >= m_HullRays.size())
            return false;
    const Vector3f abc = ProbeMatrixApply(cell.matrix, position, true);
    const double root =
        cell.fourth == -1 ? SolveOuterCellCubic(abc.x, abc.y, abc.z) : SolveOuterCellQuadratic(abc.x, abc.y, abc.z);
    t = float(root);
    // The hull triangle's corners move out along their rays by t, to bring the triangle to the
    // position's level. The weights are then taken in that moved triangle, and w stays 0 for want
    // of a fourth probe.
    const Vector3f q0 = p0 + m_HullRays[cell.indices[0]] * t;
    const Vector3f q1 = p1 + m_HullRays[cell.indices[1]] * t;
    const Vector3f q2 = p2 + m_HullRays[cell.indices[2]] * t;
    const Vector3f b = BarycentricInTriangle(q0, q1, q2, position);
    coordinates = Vector4f(b.x, b.y, b.z, 0.0f);
    return true;
}

bool LightProbes::FindTetrahedron(const Vector3f& position, int32_t& hint, Vector4f& coordinates, float& t) const
{
    const int32_t count = int32_t(m_Tetrahedra.size());
    // A hint of -1 from an earlier failure, or one left from a larger probe set, starts the walk
    // at cell 0.
    if (hint < 0 || hint >= count)
        hint = 0;
    int32_t previous = -1, beforePrevious = -1;
    for (int32_t step = 0; step < count; ++step) {
        const ProbeTetrahedron& cell = m_Tetrahedra[size_t(hint)];
        if (!CellCoordinates(cell, position, coordinates, t))
            return false;
        const Vector4f& b = coordinates;
        if (b.x >= 0.0f && b.y >= 0.0f && b.z >= 0.0f && b.w >= 0.0f)
            return true;
        // Stepping from A to B and back to A means that rounding puts the point just outside both
        // along their shared face. The cell is accepted with its slightly negative weight instead
        // of walking on.
        if (hint == beforePrevious)
            return true;
        // The walk crosses the face with the least weight; ties fall to the later face.
        int face = 3;
        if (b.x < b.y && b.x < b.z && b.x < b.w)
            face = 0;
        else if (b.y < b.z && b.y < b.w)
            face = 1;
        else if (b.z < b.w)
            face = 2;
        const uint32_t next = cell.neighbours[face];
        // Neighbour indices come from the probe data: one past the cells ends the walk.
        if (next >= uint32_t(count))
            return false;
        beforePrevious = previous;
        previous = hint;
        hint = int32_t(next);
    }
    return true;
}

// Baked and realtime light are checked and added separately, so a probe with only one of them
// still counts. Only the realtime part takes the extra scale.
void LightProbes::AddProbeSH(int index, float weight, float realtimeScale, SphericalHarmonicsL2& sh) const
{
    if (index < 0)
        return;
    if (size_t(index) < m_BakedCoefficients.size())
        SHAddScaled(sh, m_BakedCoefficients[size_t(index)], weight);
    if (m_RealtimeData != nullptr && index < m_RealtimeCount)
        SHAddFirstOrderScaled(sh, m_RealtimeData[index], weight * realtimeScale);
}

bool LightProbes::GetInterpolatedSH(const Vector3f& position, int32_t& hint, Vector4f& coordinates, float& t,
                                    SphericalHarmonicsL2& sh, float realtimeScale) const
{
    ClearSHCoefficients(sh);
    t = 0.0f;
    if (m_Tetrahedra.empty() || m_Positions.empty()) {
        hint = -1;
        coordinates = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        return false;
    }
    if (!FindTetrahedron(position, hint, coordinates, t)) {
        // The failed hint is not kept, and sh stays cleared.
        hint = -1;
        coordinates = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        return false;
    }
    const ProbeTetrahedron& cell = m_Tetrahedra[size_t(hint)];
    const float weights[4] = {coordinates.x, coordinates.y, coordinates.z, coordinates.w};
    const size_t baked = m_BakedCoefficients.size();
    // An outer cell's negative fourth index becomes a huge value as size_t, so this one comparison
    // also sends outer cells to the general path.
    if (m_RealtimeData == nullptr && cell.indices[0] < baked && cell.indices[1] < baked && cell.indices[2] < baked &&
        size_t(cell.fourth) < baked) {
        // The common case, baked probes only and an inner cell: its four probes blended in one pass.
        const float* a = m_BakedCoefficients[cell.indices[0]].sh;
        const float* b = m_BakedCoefficients[cell.indices[1]].sh;
        const float* c = m_BakedCoefficients[cell.indices[2]].sh;
        const float* d = m_BakedCoefficients[size_t(cell.fourth)].sh;
        for (int k = 0; k < 27; ++k)
            sh.sh[k] = a[k] * weights[0] + b[k] * weights[1] + c[k] * weights[2] + d[k] * weights[3];
    } else {
        for (int k = 0; k < 3; ++k)
            AddProbeSH(int(cell.indices[k]), weights[k], realtimeScale, sh);
        if (cell.fourth >= 0)
            AddProbeSH(cell.fourth, weights[3], realtimeScale, sh);
    }
    // Converted once, after the blend: the conversion is not linear.
    if (GetActiveColorSpace() == kGammaColorSpace)
        SHConvertLinearToGamma(sh);
    return true;
}

// One probe at full weight, without a cell search. An index that names no probe adds nothing, and
// the result is still true.
bool LightProbes::GetProbeSHByIndex(int index, SphericalHarmonicsL2& sh, float realtimeScale) const
{
    ClearSHCoefficients(sh);
    AddProbeSH(index, 1.0f, realtimeScale, sh);
    if (GetActiveColorSpace() == kGammaColorSpace)
        SHConvertLinearToGamma(sh);
    return true;
}

// Both tables hold copies taken from m_ProbeSets, so they go stale when it changes. The binary
// searches below rely on this sort.
void LightProbes::RebuildProbeSetTable()
{
    m_ProbeSetTable.clear();
    m_ProbeSetIndex.clear();
    for (size_t i = 0; i < m_ProbeSets.size(); ++i) {
        m_ProbeSetTable.push_back({m_ProbeSets[i].hash, m_ProbeSets[i]});
        m_ProbeSetIndex.push_back({m_ProbeSets[i].hash, int64_t(i)});
    }
    std::sort(m_ProbeSetTable.begin(), m_ProbeSetTable.end(),
              [](const TableEntry& a, const TableEntry& b) { return ProbeHashLess(a.hash, b.hash); });
    std::sort(m_ProbeSetIndex.begin(), m_ProbeSetIndex.end(),
              [](const IndexEntry& a, const IndexEntry& b) { return ProbeHashLess(a.hash, b.hash); });
}

int32_t LightProbes::GetProbeSetFirstProbe(const Hash128& hash) const
{
    auto found =
        std::lower_bound(m_ProbeSetTable.begin(), m_ProbeSetTable.end(), hash,
                         [](const TableEntry& entry, const Hash128& h) { return ProbeHashLess(entry.hash, h); });
    // An absent hash (past every entry, or between two) names no probe set.
    if (found == m_ProbeSetTable.end() || !(found->hash == hash))
        return -1;
    return found->record.firstProbe;
}

int64_t LightProbes::GetProbeSetIndexForHash(const Hash128& hash) const
{
    auto found =
        std::lower_bound(m_ProbeSetIndex.begin(), m_ProbeSetIndex.end(), hash,
                         [](const IndexEntry& entry, const Hash128& h) { return ProbeHashLess(entry.hash, h); });
    if (found == m_ProbeSetIndex.end() || !(found->hash == hash) || found->probeSetIndex < 0 ||
        size_t(found->probeSetIndex) >= m_ProbeSets.size())
        return -1;
    const LightProbeSetRecord& set = m_ProbeSets[size_t(found->probeSetIndex)];
    // The first probe goes in the low 32 bits and the count in the high 32: first 5 and count 3
    // give 3 × 2^32 + 5. The unsigned casts keep a sign from spreading into the other half.
    return int64_t(uint32_t(set.firstProbe)) | (int64_t(uint32_t(set.probeCount)) << 32);
}

// Data must cover exactly the set's probes, and null is accepted only when there are no positions.
// A refusal leaves the earlier data in place. The pointer is kept without a copy, so the caller's
// array must outlive its use here.
bool LightProbes::SetRealtimeProbeData(const SHFirstOrderPacked* data, int count)
{
    const bool accepted = data != nullptr ? count == GetProbeCount() : m_Positions.empty();
    if (!accepted)
        return false;
    m_RealtimeData = data;
    m_RealtimeCount = data != nullptr ? count : 0;
    return true;
}

bool RendererUsesLightProbes(const BaseRenderer& renderer, bool hasTetrahedra, bool hasRays)
{
    const int32_t usage = renderer.GetLightProbeUsage();
    const bool probes = (usage == 1 && hasTetrahedra) || (usage == 2 && hasRays);
    return probes && !renderer.HasAnyLightmap();
}

bool GetRendererLightProbeSH(BaseRenderer& renderer, const Vector3f& boundsCentre, SphericalHarmonicsL2& sh)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (settings == nullptr || settings->GetLightProbes() == nullptr)
        return false;
    const int32_t usage = renderer.GetLightProbeUsage();
    // With usage 2 the hint is itself the probe's index, so no search is made and the hint is not
    // changed.
    if (usage == 2)
        return settings->GetLightProbeSHByIndex(renderer.GetLightProbeSearchHint(), sh);
    if (usage != 1)
        return false;
    Vector3f position = boundsCentre;
    const PPtr<Transform> anchorPointer = renderer.GetProbeAnchor();
    // An anchor that is set but no longer resolves to a Transform leaves the bounds' centre in
    // use.
    if (!anchorPointer.IsNull())
        if (Transform* anchor = anchorPointer)
            position = anchor->GetPosition();
    int32_t hint = renderer.GetLightProbeSearchHint();
    // The search fills a local, so the caller's sh is untouched when it fails.
    SphericalHarmonicsL2 blended;
    const bool found = settings->GetLightProbeSH(position, hint, blended);
    renderer.SetLightProbeSearchHint(hint);
    if (found)
        sh = blended;
    return found;
}

// The ambient stands in whenever probes are not allowed or give nothing, so sh is always written.
// With allow false the renderer's hint is not touched either.
void GetRendererAmbientSH(BaseRenderer& renderer, const Vector3f& boundsCentre, const SphericalHarmonicsL2& ambient,
                          bool allow, SphericalHarmonicsL2& sh)
{
    if (allow && GetRendererLightProbeSH(renderer, boundsCentre, sh))
        return;
    sh = ambient;
}
