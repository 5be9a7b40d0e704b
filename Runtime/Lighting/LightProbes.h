#pragma once
// The scene's light probes: probe positions with their baked SH, tetrahedralised, with outer cells bounded by a
// hull triangle and three rays for positions outside the hull. A renderer that uses light probes keeps the cell it
// was last found in; each frame the walk goes from that cell to the one containing the renderer's probe position
// and blends the SH of the cell's probes by barycentric weights. No class of this system loads a probe set: code
// builds one (the test support's builder) and hands it to the scene's lightmap settings. Main thread.
#include "Runtime/Foundation/Hash128.h"
#include "Runtime/Foundation/SphericalHarmonics.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"

#include <cstdint>
#include <vector>

class BaseRenderer;

// One cell. An inner cell's matrix maps (position - vertex 3) to the first three barycentric coordinates (3x3,
// column by column; the last column unused). An outer cell (fourth index below 0: -1 solved with a cubic, any
// other negative value with a quadratic) has three hull probes, and its matrix and last column give the
// coefficients (a, b, c) of its polynomial in t as M x position + column. Neighbour i lies across the face
// opposite vertex i.
struct ProbeTetrahedron {
    uint32_t indices[3] = {0, 0, 0};
    int32_t fourth = 0;
    uint32_t neighbours[4] = {0, 0, 0, 0};
    float matrix[12] = {};
};

struct LightProbeSetRecord {
    Hash128 hash{};
    int32_t firstProbe = 0;
    int32_t probeCount = 0;
};

class LightProbes {
public:
    // Filled by the builder; RebuildProbeSetTable after the probe sets change.
    std::vector<ProbeTetrahedron> m_Tetrahedra;
    std::vector<Vector3f> m_HullRays;  // by probe index
    std::vector<LightProbeSetRecord> m_ProbeSets;
    std::vector<Vector3f> m_Positions;
    std::vector<SphericalHarmonicsL2> m_BakedCoefficients;  // one per probe

    int GetProbeCount() const { return int(m_Positions.size()); }
    bool HasTetrahedra() const { return !m_Tetrahedra.empty(); }
    bool HasHullRays() const { return !m_HullRays.empty(); }

    // The SH at the position: hint is the cell to start from (any value; updated to the cell the walk ended in,
    // -1 when there is none), coordinates the barycentric weights found, t the outer cell's ray parameter.
    // False, with sh zero, when there is no cell to blend: no probes, no cells, or a walk that met damaged cell
    // data (a neighbour or probe index past its array); the caller then uses the ambient SH.
    bool GetInterpolatedSH(const Vector3f& position, int32_t& hint, Vector4f& coordinates, float& t,
                           SphericalHarmonicsL2& sh, float realtimeScale) const;
    // The probe's SH (zero past the baked coefficients), converted to gamma in gamma colour space.
    bool GetProbeSHByIndex(int index, SphericalHarmonicsL2& sh, float realtimeScale) const;

    // Sorted by hash, from the probe sets.
    void RebuildProbeSetTable();
    // The probe set's first probe; -1 for a hash not in the table.
    int32_t GetProbeSetFirstProbe(const Hash128& hash) const;
    // The probe set's first probe (low 32 bits) and count (high 32 bits), or -1 for an absent hash.
    int64_t GetProbeSetIndexForHash(const Hash128& hash) const;

    // The realtime GI's order-1 probe data (count records): attached only when count is the probe count (a null
    // array with no probes detaches). Not owned; the realtime GI keeps it alive while attached.
    bool SetRealtimeProbeData(const SHFirstOrderPacked* data, int count);
    const SHFirstOrderPacked* GetRealtimeProbeData() const { return m_RealtimeData; }

private:
    struct IndexEntry {
        Hash128 hash;
        int64_t probeSetIndex;
    };
    struct TableEntry {
        Hash128 hash;
        LightProbeSetRecord record;
    };

    // The walk's cell and coordinates; false when it met damaged data.
    bool FindTetrahedron(const Vector3f& position, int32_t& hint, Vector4f& coordinates, float& t) const;
    bool CellCoordinates(const ProbeTetrahedron& cell, const Vector3f& position, Vector4f& coordinates, float& t) const;
    void AddProbeSH(int index, float weight, float realtimeScale, SphericalHarmonicsL2& sh) const;

    std::vector<IndexEntry> m_ProbeSetIndex;
    std::vector<TableEntry> m_ProbeSetTable;
    const SHFirstOrderPacked* m_RealtimeData = nullptr;
    int m_RealtimeCount = 0;
};

// Barycentric weights of (p0, p1, p2) for the position, solved in the coordinate plane that drops the axis of the
// normal's largest component (x before y before z on ties).
Vector3f BarycentricInTriangle(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& position);
// The ray parameter of an outer cell's polynomial: the cubic t^3 + a t^2 + b t + c = 0 or the quadratic
// a t^2 + b t + c = 0 (finite for every finite input, a triple root included).
double SolveOuterCellCubic(double a, double b, double c);
double SolveOuterCellQuadratic(double a, double b, double c);

// Whether the renderer draws with light probes: usage 1 with tetrahedra or usage 2 with hull rays, and neither
// lightmap index naming a lightmap.
bool RendererUsesLightProbes(const BaseRenderer& renderer, bool hasTetrahedra, bool hasRays);
// The renderer's probe SH from the scene's probe set: usage 2 the probe of its index, usage 1 the blend at its
// anchor's position (else the bounds centre) from its last cell, updated. False (sh untouched) for other usages,
// without a probe set, or when the walk finds no cell to blend.
bool GetRendererLightProbeSH(BaseRenderer& renderer, const Vector3f& boundsCentre, SphericalHarmonicsL2& sh);
// The probe SH when allowed and found, else a copy of the ambient SH.
void GetRendererAmbientSH(BaseRenderer& renderer, const Vector3f& boundsCentre, const SphericalHarmonicsL2& ambient,
                          bool allow, SphericalHarmonicsL2& sh);
