// Light probes over code-built probe sets (a cube's corners and centre, a single hull triangle): the walk from
// every hint to the cell holding a point, outer cells outside the hull, the blend and its one gamma conversion,
// damaged neighbour and probe indices, the probe-set tables, realtime data, and the renderers' probe use.
#include "Runtime/Lighting/LightProbes.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Rendering/ForwardLightingHooks.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/TestSupport/LightProbeSetBuilder.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Renderers/SceneLightingHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace LightingTest;

namespace {

// Cells 0 to 11 are the inner ones and 12 to 23 the outer ones, so comparing a returned hint with
// 12 tells whether a point ended inside or outside the hull.
constexpr int kCubeInnerCells = 12;
constexpr int kCubeCells = 24;

// The smallest concrete renderer. Drawing, layer and materials are stubbed out, so the tests work
// on what the base class holds: probe usage, lightmap indices, search hint and anchor.
class ProbeTestRenderer : public BaseRenderer {
public:
    ProbeTestRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int, const ShaderChannelAssignment&) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}
};

// The blend the weights should give on the cube: red coefficient 0 is the weighted probe number + 1.
float ExpectedCubeRed(const LightProbes& probes, int cell, const Vector4f& w)
{
    // Holds only for sets whose coefficient 0 is the probe number + 1; weights 0.5, 0.25, 0.25, 0
    // on probes 8, 0, 1, 2 give 4.5 + 0.25 + 0.5 = 5.25.
    const ProbeTetrahedron& t = probes.m_Tetrahedra[size_t(cell)];
    float red = w.x * float(t.indices[0] + 1) + w.y * float(t.indices[1] + 1) + w.z * float(t.indices[2] + 1);
    // An outer cell stores its polynomial kind here as a negative value, which must not be read as
    // a probe number; -2 would otherwise count as a probe of value -1.
    if (t.fourth >= 0)
        red += w.w * float(t.fourth + 1);
    return red;
}

// The coordinate the cell gives the probe (its vertices may be in any order).
float WeightOfProbe(const LightProbes& probes, int cell, const Vector4f& w, int probe)
{
    // A cell without the probe gives 0, the same as a probe whose weight is zero. The negative
    // fourth index of an outer cell can't match, since probe numbers start at 0.
    const ProbeTetrahedron& t = probes.m_Tetrahedra[size_t(cell)];
    const float weights[4] = {w.x, w.y, w.z, w.w};
    for (int k = 0; k < 3; ++k)
        if (int(t.indices[k]) == probe)
            return weights[k];
    return t.fourth == probe ? weights[3] : 0.0f;
}

// The outcome of one lookup. The hint goes in as the start cell and comes out as the end cell.
// After a failed lookup the tests read just found, hint and sh, and they check t for outer cells
// alone.
struct ProbeQuery {
    bool found;
    int32_t hint;
    Vector4f coordinates;
    float t;
    SphericalHarmonicsL2 sh;
};

ProbeQuery QueryProbes(const LightProbes& probes, const Vector3f& position, int32_t hint)
{
    ProbeQuery q;
    // The start cell is copied into the result first, because the lookup overwrites its hint
    // argument; the caller's own value stays as it was.
    q.hint = hint;
    // The realtime scale of 1 has no effect here, as none of the sets queried through this helper
    // has realtime data attached.
    q.found = probes.GetInterpolatedSH(position, q.hint, q.coordinates, q.t, q.sh, 1.0f);
    return q;
}

// Gives each test linear colour space and an empty LightmapSettings registered as the scene's
// manager, which is where the renderer functions look for the probe set.
class LightProbesTest : public LightingFixture {
protected:
    void SetUp() override
    {
        LightingFixture::SetUp();
        // In linear space the SH comes back as baked, so the plain numbers the tests expect (8 at
        // corner 7, 9 at the centre) hold. The gamma test replaces this hook halfway through.
        SetActiveColorSpaceHook([] { return int(kLinearColorSpace); });
        m_Lightmaps = ObjectTest::MakeObject<LightmapSettings>();
        m_Lightmaps->Reset();
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, m_Lightmaps);
    }
    void TearDown() override
    {
        // Unregistered before it is deleted, so the manager context never holds a pointer to a
        // destroyed object.
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, nullptr);
        DeleteObject(m_Lightmaps);
        for (Object* object : m_Loose)
            DeleteObject(object);
        SetActiveColorSpaceHook(nullptr);
        LightingFixture::TearDown();
    }
    // Created in SetUp and deleted in TearDown; probe sets handed to it with SetLightProbes are
    // moved in.
    LightmapSettings* m_Lightmaps = nullptr;
    // Further objects a test has created, such as a probe anchor. TearDown deletes them, so a
    // failed ASSERT that leaves the test early doesn't leak them.
    std::vector<Object*> m_Loose;
};

}  // namespace

// The hint may change how long the walk is but not its result, so each point is tried from no cell
// (-1), inner cells, outer cells (12 and 23), the first index past the array (24) and one far past
// it.
TEST_F(LightProbesTest, TheWalkFindsTheCellHoldingAPointFromEveryHint)
{
    const std::unique_ptr<LightProbes> probes = BuildLightProbeSet(CubeLightProbeSource());
    ASSERT_EQ(int(probes->m_Tetrahedra.size()), kCubeCells);
    const Vector3f kInside[] = {
        {0.1f, 0.2f, 0.3f}, {-0.7f, 0.5f, -0.2f}, {0.9f, -0.9f, 0.8f}, {-0.3f, -0.6f, 0.95f}, {0.01f, 0.02f, -0.5f}};
    for (const Vector3f& point : kInside) {
        for (int32_t hint : {-1, 0, 5, kCubeInnerCells, kCubeCells - 1, kCubeCells, 100000}) {
            SCOPED_TRACE(testing::Message() << point.x << " " << point.y << " " << point.z << " from " << hint);
            const ProbeQuery q = QueryProbes(*probes, point, hint);
            ASSERT_TRUE(q.found);
            ASSERT_GE(q.hint, 0);
            EXPECT_LT(q.hint, kCubeInnerCells);  // an inner cell
            // A point on or very near a face can get a weight slightly below zero through
            // rounding, hence the small negative bound.
            EXPECT_GE(std::min({q.coordinates.x, q.coordinates.y, q.coordinates.z, q.coordinates.w}), -1e-6f);
            EXPECT_NEAR(q.coordinates.x + q.coordinates.y + q.coordinates.z + q.coordinates.w, 1.0f, 1e-5f);
            EXPECT_NEAR(q.sh.sh[0], ExpectedCubeRed(*probes, q.hint, q.coordinates), 1e-4f);
            // The source gives coefficient 9 ten times the value of coefficient 0. A linear blend
            // keeps that ratio, so this shows that the weights reach beyond the first coefficient;
            // the tolerance is ten times wider to match.
            EXPECT_NEAR(q.sh.sh[9], 10.0f * q.sh.sh[0], 1e-3f);
        }
    }

    // At a probe's position the blend is that probe's SH.
    for (int probe = 0; probe < 9; ++probe) {
        SCOPED_TRACE(probe);
        // A corner belongs to several cells and the walk may end in any of them. The cell is
        // therefore not checked, just the SH, which is the same whichever is chosen: weight 1 on
        // the probe and 0 on the others.
        const ProbeQuery q = QueryProbes(*probes, probes->m_Positions[size_t(probe)], 3);
        ASSERT_TRUE(q.found);
        for (int k = 0; k < 27; ++k)
            EXPECT_NEAR(q.sh.sh[k], CubeProbeSH(probe).sh[k], 1e-4f) << k;
    }

    // On the face two inner cells share (centre, corner 0, corner 1) one coordinate is zero and the point is
    // taken, from either side.
    for (int32_t hint : {0, 4, 11}) {
        // The point is 0.5 x (0, 0, 0) + 0.25 x (-1, -1, -1) + 0.25 x (1, -1, -1). The vertex off
        // the shared face gets weight 0, and the expected blend is 4.5 + 0.25 + 0.5 = 5.25 in both
        // cells.
        const ProbeQuery q = QueryProbes(*probes, Vector3f(0.0f, -0.5f, -0.5f), hint);
        ASSERT_TRUE(q.found);
        const float smallest = std::min({q.coordinates.x, q.coordinates.y, q.coordinates.z, q.coordinates.w});
        EXPECT_NEAR(smallest, 0.0f, 1e-6f);
        // 0.5 centre + 0.25 corner 0 + 0.25 corner 1.
        EXPECT_NEAR(q.sh.sh[0], 0.5f * 9.0f + 0.25f * 1.0f + 0.25f * 2.0f, 1e-4f);
    }
}

TEST_F(LightProbesTest, AGridOfProbesIsWalkedFromFarCells)
{
    // The benchmarks' set: 4 x 4 x 4 probes here, six cells a grid cube, the boundary faces as the hull.
    const std::unique_ptr<LightProbes> probes = BuildLightProbeSet(GridLightProbeSource(4));
    // Four probes along an edge make three grid cubes, so 3 x 3 x 3 = 27 cubes of six cells, 162
    // in all. The hull has 9 squares on each of 6 faces, two triangles each: 108 outer cells,
    // numbered from 162.
    const int inner = 27 * 6;
    ASSERT_EQ(int(probes->m_Tetrahedra.size()), inner + 9 * 6 * 2);
    const Vector3f kPoints[] = {{0.2f, 0.3f, 0.1f}, {2.9f, 2.8f, 2.95f}, {1.5f, 0.25f, 2.6f}, {1.0f, 1.0f, 1.0f}};
    for (const Vector3f& point : kPoints)
        for (int32_t hint : {-1, 0, inner - 1, inner + 40}) {
            SCOPED_TRACE(testing::Message() << point.x << " " << point.y << " " << point.z << " from " << hint);
            const ProbeQuery q = QueryProbes(*probes, point, hint);
            ASSERT_TRUE(q.found);
            EXPECT_LT(q.hint, inner);
            EXPECT_GE(std::min({q.coordinates.x, q.coordinates.y, q.coordinates.z, q.coordinates.w}), -1e-5f);
            // The cube's helper works here as well because this source also numbers coefficient 0
            // by probe + 1.
            EXPECT_NEAR(q.sh.sh[0], ExpectedCubeRed(*probes, q.hint, q.coordinates), 1e-3f);
        }
    // Outside the grid, in an outer cell.
    const ProbeQuery q = QueryProbes(*probes, Vector3f(1.5f, 1.5f, 9.0f), 0);
    ASSERT_TRUE(q.found);
    EXPECT_GE(q.hint, inner);
    EXPECT_EQ(q.coordinates.w, 0.0f);
}

// Covers both kinds of outer cell: the cubic one, where the rays spread and the hull triangle
// changes size as it moves out along them, and the quadratic one, where parallel rays keep its
// size constant.
TEST_F(LightProbesTest, PointsOutsideTheHullLandInOuterCells)
{
    const std::unique_ptr<LightProbes> probes = BuildLightProbeSet(CubeLightProbeSource());
    // Cubic cells: the cube's rays point away from its centre.
    const Vector3f kOutside[] = {{3.0f, 0.2f, 0.1f}, {0.0f, 0.1f, -5.0f}, {2.0f, 2.5f, 2.2f}, {-1.5f, 0.3f, -0.4f}};
    for (const Vector3f& point : kOutside) {
        for (int32_t hint : {-1, 2, kCubeCells - 1}) {
            SCOPED_TRACE(testing::Message() << point.x << " " << point.y << " " << point.z << " from " << hint);
            const ProbeQuery q = QueryProbes(*probes, point, hint);
            ASSERT_TRUE(q.found);
            ASSERT_GE(q.hint, kCubeInnerCells);
            EXPECT_EQ(probes->m_Tetrahedra[size_t(q.hint)].fourth, -1);
            // Compared exactly, since an outer cell has three probes and its fourth weight is a
            // plain zero rather than a rounded result.
            EXPECT_EQ(q.coordinates.w, 0.0f);
            EXPECT_GE(std::min({q.coordinates.x, q.coordinates.y, q.coordinates.z}), -1e-5f);
            EXPECT_NEAR(q.coordinates.x + q.coordinates.y + q.coordinates.z, 1.0f, 1e-5f);
            // The hull itself is at t = 0 and t grows outwards along the rays, so a point outside
            // must have a positive t.
            EXPECT_GT(q.t, 0.0f);
            EXPECT_NEAR(q.sh.sh[0], ExpectedCubeRed(*probes, q.hint, q.coordinates), 1e-4f);
        }
    }

    // A quadratic cell: one hull triangle in the plane z = 0 whose rays all point up (the cubic term vanishes).
    LightProbeSetSource flat;
    flat.positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    for (int i = 0; i < 3; ++i)
        flat.coefficients.push_back(CubeProbeSH(i));
    flat.hull = {{0, 1, 2}};
    flat.hullRays = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // A point below the plane, on the side the rays lead away from; a single triangle has no inner
    // cell that would tell its two sides apart.
    flat.inside = Vector3f(0.5f, 0.5f, -1.0f);
    const std::unique_ptr<LightProbes> slab = BuildLightProbeSet(flat);
    ASSERT_EQ(slab->m_Tetrahedra[0].fourth, -2);
    // With unit rays along z, t is the height, 3. In the raised triangle (0.5, 1) = 0.25 x (0, 0)
    // + 0.25 x (2, 0) + 0.5 x (0, 2), which blends to 0.25 + 0.5 + 1.5 = 2.25.
    const ProbeQuery q = QueryProbes(*slab, Vector3f(0.5f, 1.0f, 3.0f), -1);
    ASSERT_TRUE(q.found);
    EXPECT_EQ(q.hint, 0);
    EXPECT_NEAR(q.t, 3.0f, 1e-5f);
    // Looked up by probe number, because the cell may store the triangle's vertices in another
    // order than the hull list gives them.
    EXPECT_NEAR(WeightOfProbe(*slab, 0, q.coordinates, 0), 0.25f, 1e-5f);
    EXPECT_NEAR(WeightOfProbe(*slab, 0, q.coordinates, 1), 0.25f, 1e-5f);
    EXPECT_NEAR(WeightOfProbe(*slab, 0, q.coordinates, 2), 0.5f, 1e-5f);
    EXPECT_EQ(q.coordinates.w, 0.0f);
    EXPECT_NEAR(q.sh.sh[0], 0.25f * 1 + 0.25f * 2 + 0.5f * 3, 1e-5f);
}

// For (t - 2)^3 the substitution that removes the square term leaves both remaining coefficients
// at zero: 12 - 36/3 = 0 and -16 + 24 - 8 = 0. A closed form that divides by a value built from
// them would yield NaN, which would then spread into the weights and the SH.
TEST_F(LightProbesTest, TheOuterCellPolynomialsStayFiniteWithATripleRoot)
{
    struct RootCase {
        double a, b, c, root;
    };
    // (t - 2)^3, t^3, t^3 - 8, (t - 1)(t - 2)(t - 3) (any of its roots), t^3 + t (one real root, 0).
    const RootCase kCubics[] = {{-6, 12, -8, 2}, {0, 0, 0, 0}, {0, 0, -8, 2}, {0, 1, 0, 0}};
    for (const RootCase& c : kCubics) {
        const double t = SolveOuterCellCubic(c.a, c.b, c.c);
        EXPECT_TRUE(std::isfinite(t)) << c.a << " " << c.b << " " << c.c;
        EXPECT_NEAR(t, c.root, 1e-6) << c.a << " " << c.b << " " << c.c;
    }
    // With three real roots any of them is accepted, so the product of the distances is tested; it
    // is zero at 1, 2 and 3 alike.
    const double three = SolveOuterCellCubic(-6, 11, -6);
    EXPECT_NEAR(std::fabs((three - 1) * (three - 2) * (three - 3)), 0.0, 1e-9);
    // a t^2 + b t + c: two roots (the larger for a > 0), linear, constant, no real root.
    const RootCase kQuadratics[] = {{1, -3, 2, 2}, {0, 2, -4, 2}, {0, 0, 5, 0}, {1, 0, 1, 0}};
    // With a = 0 the equation is linear, so 2t - 4 gives 2. Where nothing solves it (the constant
    // 5, or t^2 + 1) the result must be 0 and not NaN.
    for (const RootCase& c : kQuadratics)
        EXPECT_NEAR(SolveOuterCellQuadratic(c.a, c.b, c.c), c.root, 1e-9) << c.a << " " << c.b << " " << c.c;

    // A cubic cell whose polynomial is (t - 2)^3 wherever the point is: the triangle raised by 2.
    LightProbeSetSource flat;
    flat.positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    for (int i = 0; i < 3; ++i)
        flat.coefficients.push_back(CubeProbeSH(i));
    flat.hull = {{0, 1, 2}};
    flat.hullRays = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    flat.inside = Vector3f(0.5f, 0.5f, -1.0f);
    std::unique_ptr<LightProbes> probes = BuildLightProbeSet(flat);
    ProbeTetrahedron& cell = probes->m_Tetrahedra[0];
    // Turns the quadratic cell into a cubic one; the fourth index alone selects the solver.
    cell.fourth = -1;
    // With the 3x3 part zero the position drops out, and the last column (elements 9 to 11) is
    // used directly as a, b and c.
    std::fill(std::begin(cell.matrix), std::end(cell.matrix), 0.0f);
    cell.matrix[9] = -6.0f;
    cell.matrix[10] = 12.0f;
    cell.matrix[11] = -8.0f;
    // The point is at height 2 to agree with the forced root t = 2. In the raised triangle (0.5,
    // 0.5) has weights 0.5, 0.25 and 0.25 for probes 0, 1 and 2.
    const ProbeQuery q = QueryProbes(*probes, Vector3f(0.5f, 0.5f, 2.0f), 0);
    ASSERT_TRUE(q.found);
    EXPECT_FLOAT_EQ(q.t, 2.0f);
    for (float c : {q.coordinates.x, q.coordinates.y, q.coordinates.z, q.coordinates.w, q.sh.sh[0]})
        EXPECT_TRUE(std::isfinite(c));
    EXPECT_NEAR(WeightOfProbe(*probes, 0, q.coordinates, 0), 0.5f, 1e-5f);
}

// Each case spoils one part of a fresh cube set. The lookup must then fail with hint -1 and zero
// SH instead of reading past an array, and a renderer with such a set must end up with the ambient
// SH.
TEST_F(LightProbesTest, DamagedCellIndicesEndTheWalkAndTheRendererTakesTheAmbient)
{
    // A point in a cell several steps from cell 0, so the walk must follow neighbours.
    const Vector3f kFar(0.9f, 0.8f, 0.95f);
    struct DamageCase {
        const char* name;
        void (*damage)(LightProbes&);
    };
    const DamageCase kCases[] = {
        {"neighbour past the cells",
         [](LightProbes& p) {
             // The cell count, 24, is the first invalid index, so this catches a bound check that
             // is off by one. All four neighbours are changed because the face by which the walk
             // leaves cell 0 isn't fixed here.
             for (uint32_t& n : p.m_Tetrahedra[0].neighbours)
                 n = uint32_t(p.m_Tetrahedra.size());
         }},
        {"neighbour far past the cells",
         [](LightProbes& p) {
             // Read as a signed 32-bit number this is -16, so a signed comparison against the
             // upper bound alone would let it through.
             for (uint32_t& n : p.m_Tetrahedra[0].neighbours)
                 n = 0xFFFFFFF0u;
         }},
        {"probe index past the probes", [](LightProbes& p) { p.m_Tetrahedra[0].indices[1] = 9; }},
        {"fourth probe past the probes", [](LightProbes& p) { p.m_Tetrahedra[0].fourth = 1000; }},
        {"hull probe without a ray", [](LightProbes& p) { p.m_HullRays.resize(2); }},
    };
    SphericalHarmonicsL2 ambient;
    ClearSHCoefficients(ambient);
    // Probe values run from 1 to 9, and a failed lookup leaves 0, so -7 can come from neither and
    // proves that the ambient was copied.
    ambient.sh[0] = -7.0f;
    for (const DamageCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LightProbes> probes = BuildLightProbeSet(CubeLightProbeSource());
        c.damage(*probes);
        // Rays matter in outer cells, so this case needs a point beyond the hull. Two rays remain,
        // for probes 0 and 1; a hull triangle has three different probes, so whichever one is
        // reached lacks at least one ray.
        const Vector3f point = std::string(c.name) == "hull probe without a ray" ? Vector3f(0.2f, 0.1f, -4.0f) : kFar;
        // Starts in cell 0, the one the other cases damage, so the walk can't miss the bad data.
        const ProbeQuery q = QueryProbes(*probes, point, 0);
        EXPECT_FALSE(q.found);
        EXPECT_EQ(q.hint, -1);
        EXPECT_EQ(q.sh.sh[0], 0.0f);

        // Moving the set leaves the local pointer null, so the direct query has to come before
        // this.
        m_Lightmaps->SetLightProbes(std::move(probes));
        ProbeTestRenderer renderer;
        renderer.SetLightProbeUsage(1);
        SphericalHarmonicsL2 sh;
        // Probes are allowed and the usage is 1, so the ambient can be reached only because the
        // lookup failed.
        GetRendererAmbientSH(renderer, point, ambient, true, sh);
        EXPECT_EQ(sh.sh[0], -7.0f);
        m_Lightmaps->SetLightProbes(nullptr);
    }
}

// The conversion is a curve, so its place in the order matters. With a square root as the curve,
// the mean of 1 and 9 is 5 and converts to about 2.24, while converting first gives the mean of 1
// and 3, which is 2.
TEST_F(LightProbesTest, GammaSpaceConvertsTheBlendOnce)
{
    const std::unique_ptr<LightProbes> probes = BuildLightProbeSet(CubeLightProbeSource());
    const Vector3f point(0.3f, -0.2f, 0.4f);
    const ProbeQuery linear = QueryProbes(*probes, point, -1);
    ASSERT_TRUE(linear.found);
    // The set built before the switch is used again, so the colour space has to be read when the
    // SH is asked for, not when the set is built.
    SetActiveColorSpaceHook([] { return int(kGammaColorSpace); });
    const ProbeQuery gamma = QueryProbes(*probes, point, -1);
    ASSERT_TRUE(gamma.found);
    SphericalHarmonicsL2 once = linear.sh;
    SHConvertLinearToGamma(once);
    // Per probe, converted and then blended, is another value.
    SphericalHarmonicsL2 perProbe;
    ClearSHCoefficients(perProbe);
    const ProbeTetrahedron& cell = probes->m_Tetrahedra[size_t(linear.hint)];
    // The fourth index can be used as a probe number because the point is inside the cube and its
    // cell is therefore an inner one.
    const int vertices[4] = {int(cell.indices[0]), int(cell.indices[1]), int(cell.indices[2]), cell.fourth};
    const float weights[4] = {linear.coordinates.x, linear.coordinates.y, linear.coordinates.z, linear.coordinates.w};
    for (int k = 0; k < 4; ++k) {
        SphericalHarmonicsL2 one = CubeProbeSH(vertices[k]);
        SHConvertLinearToGamma(one);
        SHAddScaled(perProbe, one, weights[k]);
    }
    for (int k = 0; k < 27; ++k)
        EXPECT_NEAR(gamma.sh.sh[k], once.sh[k], 1e-4f) << k;
    // The two orders must differ by far more than the 1e-4 tolerance above; otherwise that
    // comparison could not tell them apart.
    EXPECT_GT(std::fabs(perProbe.sh[0] - once.sh[0]), 1e-3f);
    // By index: converted too.
    SphericalHarmonicsL2 byIndex;
    EXPECT_TRUE(probes->GetProbeSHByIndex(8, byIndex, 1.0f));
    SphericalHarmonicsL2 expected = CubeProbeSH(8);
    SHConvertLinearToGamma(expected);
    EXPECT_NEAR(byIndex.sh[0], expected.sh[0], 1e-5f);
    // Past the baked coefficients: zero.
    EXPECT_TRUE(probes->GetProbeSHByIndex(40, byIndex, 1.0f));
    // The variable still held the centre probe's SH, so a zero shows that it was cleared, although
    // the call reports success for such an index.
    EXPECT_EQ(byIndex.sh[0], 0.0f);
}

TEST_F(LightProbesTest, ProbeSetTablesAndRealtimeData)
{
    std::unique_ptr<LightProbes> probes = BuildLightProbeSet(CubeLightProbeSource());
    // Sets the first and last byte alone, so (5, 6) and (5, 7) differ in the final byte and a
    // lookup that compares just part of the hash would confuse them.
    auto hash = [](uint8_t first, uint8_t last) {
        Hash128 h{};
        h.bytes[0] = first;
        h.bytes[15] = last;
        return h;
    };
    // Listed out of hash order on purpose: the lookups depend on the rebuild having sorted the
    // table. The sets cover probes 4 to 8, 0 to 1 and 2 to 3.
    probes->m_ProbeSets = {{hash(9, 0), 4, 5}, {hash(1, 0), 0, 2}, {hash(5, 7), 2, 2}};
    probes->RebuildProbeSetTable();
    EXPECT_EQ(probes->GetProbeSetIndexForHash(hash(1, 0)), int64_t(0) | (int64_t(2) << 32));
    // The count is in the high half and the first probe in the low half: 5 x 2^32 + 4 =
    // 21474836484. The -1 for an absent hash can't clash with a pair of non-negative values.
    EXPECT_EQ(probes->GetProbeSetIndexForHash(hash(9, 0)), int64_t(4) | (int64_t(5) << 32));
    EXPECT_EQ(probes->GetProbeSetFirstProbe(hash(5, 7)), 2);
    // Absent: between two present hashes, before all, and after all (the search ends past the table).
    for (const Hash128& absent : {hash(5, 6), hash(0, 0), hash(200, 200), hash(255, 255)}) {
        EXPECT_EQ(probes->GetProbeSetIndexForHash(absent), -1);
        EXPECT_EQ(probes->GetProbeSetFirstProbe(absent), -1);
    }

    // Realtime data of another count is refused; of the probe count it adds, scaled.
    std::vector<SHFirstOrderPacked> wrong(4), right(9);
    // All records are zeroed so that the single value set on probe 8 below is the whole realtime
    // contribution.
    for (SHFirstOrderPacked& record : right)
        std::fill(std::begin(record.values), std::end(record.values), 0.0f);
    right[8].values[0] = 2.0f;
    EXPECT_FALSE(probes->SetRealtimeProbeData(wrong.data(), 4));
    EXPECT_EQ(probes->GetRealtimeProbeData(), nullptr);
    // The set stores the pointer and not a copy, so the array must stay alive and in place through
    // the lookups that follow.
    EXPECT_TRUE(probes->SetRealtimeProbeData(right.data(), 9));
    SphericalHarmonicsL2 sh;
    probes->GetProbeSHByIndex(8, sh, 0.5f);
    SphericalHarmonicsL2 expected = CubeProbeSH(8);
    SHAddFirstOrderScaled(expected, right[8], 0.5f);
    EXPECT_FLOAT_EQ(sh.sh[0], expected.sh[0]);
    // Guards the comparison above, which would also pass if the realtime part added nothing on
    // both sides.
    EXPECT_NE(sh.sh[0], CubeProbeSH(8).sh[0]);
    // The blend in a cell takes the realtime part too: at the centre probe, its SH with its realtime record.
    int32_t hint = -1;
    Vector4f coordinates;
    float t = 0.0f;
    ASSERT_TRUE(probes->GetInterpolatedSH(probes->m_Positions[8], hint, coordinates, t, sh, 0.5f));
    EXPECT_NEAR(sh.sh[0], expected.sh[0], 1e-4f);
    EXPECT_FALSE(probes->SetRealtimeProbeData(nullptr, 0));  // null only detaches from an empty set
    LightProbes empty;
    EXPECT_TRUE(empty.SetRealtimeProbeData(nullptr, 0));
}

TEST_F(LightProbesTest, RenderersUseProbesUnlessLightmappedAndSampleAtTheirAnchor)
{
    struct UsageCase {
        int usage;
        int staticIndex, dynamicIndex;
        bool tetrahedra, rays;
        bool uses;
    };
    // Dynamic index 0 turns the probes off, so 0 counts as a real lightmap, while -1 and 0xFFFE do
    // not name one. Usage 1 depends on the tetrahedra and usage 2 on the rays, each ignoring the
    // other flag.
    const UsageCase kCases[] = {
        {1, -1, -1, true, true, true},      {1, 3, -1, true, true, false},   {1, -1, 0, true, true, false},
        {1, 0xFFFE, -1, true, false, true}, {1, -1, -1, false, true, false}, {2, -1, -1, false, true, true},
        {2, -1, -1, true, false, false},    {0, -1, -1, true, true, false},
    };
    for (const UsageCase& c : kCases) {
        ProbeTestRenderer renderer;
        renderer.SetLightProbeUsage(c.usage);
        // The second argument selects the slot: 0 for the static lightmap index, 1 for the dynamic
        // one.
        renderer.SetLightmapIndexInt(c.staticIndex, 0);
        renderer.SetLightmapIndexInt(c.dynamicIndex, 1);
        EXPECT_EQ(RendererUsesLightProbes(renderer, c.tetrahedra, c.rays), c.uses)
            << c.usage << " " << c.staticIndex << " " << c.dynamicIndex << " " << c.tetrahedra << c.rays;
    }

    // Without a probe set: nothing to answer, and the per-object lists see no probes.
    ProbeTestRenderer renderer;
    renderer.SetLightProbeUsage(1);
    SphericalHarmonicsL2 sh;
    EXPECT_FALSE(GetRendererLightProbeSH(renderer, Vector3f(0, 0, 0), sh));
    // The hooks look at the current scene settings on each call: they answer false here and true
    // once the set is handed over below.
    EXPECT_FALSE(GetSceneLightingHooks().lightProbesPresent());
    EXPECT_FALSE(GetSceneLightingHooks().secondLightProbeFlag());

    m_Lightmaps->SetLightProbes(BuildLightProbeSet(CubeLightProbeSource()));
    EXPECT_TRUE(m_Lightmaps->HasLightProbeTetrahedra());
    EXPECT_TRUE(GetSceneLightingHooks().lightProbesPresent());
    EXPECT_TRUE(GetSceneLightingHooks().secondLightProbeFlag());
    // The bounds centre at corner 7; the hint is kept for the next frame.
    ASSERT_TRUE(GetRendererLightProbeSH(renderer, Vector3f(1, 1, 1), sh));
    EXPECT_NEAR(sh.sh[0], 8.0f, 1e-4f);
    const int32_t hint = renderer.GetLightProbeSearchHint();
    EXPECT_GE(hint, 0);
    ASSERT_TRUE(GetRendererLightProbeSH(renderer, Vector3f(0.99f, 0.99f, 0.99f), sh));
    // The second point lies on the line from the centre to corner 7, an edge of the cells that
    // meet there, so the walk from the kept cell ends where it began.
    EXPECT_EQ(renderer.GetLightProbeSearchHint(), hint);
    // An anchor at the centre: its position, not the bounds centre.
    auto* anchor = ObjectTest::MakeObject<Transform>();
    anchor->Reset();
    // Handed to the fixture for deletion, which happens in TearDown, after the local renderer that
    // refers to it has gone.
    m_Loose.push_back(anchor);
    anchor->SetPosition(Vector3f(0, 0, 0));
    renderer.SetProbeAnchor(PPtr<Transform>(anchor));
    ASSERT_TRUE(GetRendererLightProbeSH(renderer, Vector3f(1, 1, 1), sh));
    // 9 is the centre probe's value; sampling at the bounds centre would have given 8 again.
    EXPECT_NEAR(sh.sh[0], 9.0f, 1e-4f);
    // Usage 2: the probe of the index, scaled realtime part and all.
    renderer.SetLightProbeUsage(2);
    // Under usage 2 the search hint is the probe number itself, not a cell, so 3 selects the probe
    // with value 4. No blending takes place, which is why the comparison is exact.
    renderer.SetLightProbeSearchHint(3);
    ASSERT_TRUE(GetRendererLightProbeSH(renderer, Vector3f(1, 1, 1), sh));
    EXPECT_EQ(sh.sh[0], 4.0f);
    // Usage 0: untouched, and the ambient.
    renderer.SetLightProbeUsage(0);
    // A marker no probe has, to show that a refused call leaves the output as it was.
    sh.sh[0] = 123.0f;
    EXPECT_FALSE(GetRendererLightProbeSH(renderer, Vector3f(1, 1, 1), sh));
    EXPECT_EQ(sh.sh[0], 123.0f);
    // 41 is beyond the values of the nine probes, so it can only be the ambient.
    SphericalHarmonicsL2 ambient = CubeProbeSH(40);
    GetRendererAmbientSH(renderer, Vector3f(1, 1, 1), ambient, true, sh);
    EXPECT_EQ(sh.sh[0], 41.0f);
}

// Checks the path from a visible renderer entry to its light block: the block's SH comes from the
// probes where the renderer uses them, and from the settings' ambient probe otherwise.
TEST_F(LightProbesTest, TheForwardBlockOfAProbeLitObjectStartsFromItsProbes)
{
    m_Lightmaps->SetLightProbes(BuildLightProbeSet(CubeLightProbeSource()));
    m_Settings->SetAmbientMode(kAmbientFlat);
    m_Settings->SetAmbientColors(ColorRGBAf(0.5f, 0.5f, 0.5f, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    // The ambient probe is derived from the mode and colours, so it is updated after both are set
    // and before it is read.
    m_Settings->UpdateAmbientProbe();
    const float ambient = m_Settings->GetAmbientProbe().sh[0];
    // A zero ambient could not be told from a block whose SH was never filled in.
    ASSERT_NE(ambient, 0.0f);

    struct BlockCase {
        int usage;
        int staticIndex;
        Vector3f centre;
        float expected;  // red coefficient 0; NaN: the ambient
    };
    const float kAmbient = std::nanf("");
    const BlockCase kCases[] = {
        {1, -1, Vector3f(1, 1, 1), 8.0f},      // at corner 7
        {1, -1, Vector3f(0, 0, 0), 9.0f},      // at the centre
        {1, 2, Vector3f(1, 1, 1), kAmbient},   // lightmapped
        {0, -1, Vector3f(1, 1, 1), kAmbient},  // probes off
    };
    for (const BlockCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.usage << " " << c.staticIndex);
        ProbeTestRenderer renderer;
        renderer.SetLightProbeUsage(c.usage);
        renderer.SetLightmapIndexInt(c.staticIndex, 0);
        VisibleRendererEntry entry{};
        entry.renderer = &renderer;
        // These renderers have no anchor, so the centre of this box is the position at which the
        // probes are sampled.
        entry.transformInfo.worldAABB = AABB(c.centre, Vector3f(0.1f, 0.1f, 0.1f));
        ForwardLightsParams params;
        dynamic_array<uint8_t> buffer;
        ComputeForwardLightsBlock(params, entry, buffer);
        // The block lies at the start of the byte buffer, and the reference is valid for as long
        // as that buffer lives unchanged.
        const ForwardLightsBlock& block = *reinterpret_cast<const ForwardLightsBlock*>(buffer.data());
        // NaN is never equal to anything, itself included, so the marker has to be recognised with
        // isnan and not by comparing with kAmbient.
        EXPECT_NEAR(block.sh[0], std::isnan(c.expected) ? ambient : c.expected, 1e-4f);
    }
}
