// The quad-tree renderer of a terrain's heightmap: the index patterns of the edge masks, the patch vertices and
// their normals across neighbouring terrains' seams, the level-of-detail choice and the stitching that keeps every
// drawn patch within one level of its neighbours, across neighbouring terrains too.
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TestSupport/TerrainDataFixture.h"
#include "Runtime/Terrain/TestSupport/TerrainTestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Vexil::TerrainPatch;
using Vexil::TerrainRenderer;

TEST(TerrainPatchPatternTest, EveryMaskCoversThePatchOnceWithTheCommonWindingAndSkipsTheStitchedEdgesOddVertices)
{
    for (int mask = 0; mask < 16; ++mask) {
        SCOPED_TRACE(mask);
        // Kept as one strip (shorter than the list it expands to); the checks below read the triangles expanded back.
        const std::vector<UInt16>& strip = TerrainRenderer::GetPatchStrip(mask);
        const std::vector<UInt16> triangles = TerrainRenderer::GetPatchTriangles(mask);
        ASSERT_FALSE(strip.empty());
        EXPECT_LT(strip.size(), triangles.size());
        ASSERT_EQ(triangles.size() % 3, 0u);
        int stitched = 0;
        for (int bit = 0; bit < 4; ++bit)
            stitched += (mask >> bit & 1) == 0 ? 1 : 0;
        EXPECT_EQ(triangles.size() / 3, size_t(512 - 8 * stitched));
        int doubledArea = 0;
        std::set<int> used;
        for (size_t t = 0; t < triangles.size(); t += 3) {
            int x[3], y[3];
            for (int k = 0; k < 3; ++k) {
                x[k] = triangles[t + size_t(k)] / 17;
                y[k] = triangles[t + size_t(k)] % 17;
                used.insert(triangles[t + size_t(k)]);
            }
            const int cross = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
            ASSERT_LT(cross, 0) << "triangle " << t / 3 << " is degenerate or wound the other way";
            doubledArea -= cross;
        }
        EXPECT_EQ(doubledArea, 2 * 16 * 16);
        // A stitched edge keeps only its even vertices: the coarser neighbour has no others.
        for (int i = 1; i < 16; i += 2) {
            if ((mask & Vexil::kTerrainEdgeMinusX) == 0) {
                EXPECT_EQ(used.count(0 * 17 + i), 0u);
            }
            if ((mask & Vexil::kTerrainEdgePlusX) == 0) {
                EXPECT_EQ(used.count(16 * 17 + i), 0u);
            }
            if ((mask & Vexil::kTerrainEdgePlusY) == 0) {
                EXPECT_EQ(used.count(i * 17 + 16), 0u);
            }
            if ((mask & Vexil::kTerrainEdgeMinusY) == 0) {
                EXPECT_EQ(used.count(i * 17 + 0), 0u);
            }
        }
        EXPECT_EQ(used.size(), size_t(289 - 8 * stitched));
    }
}

class TerrainRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Engine.Start(
            {Module::Objects, Module::Textures, Module::TextureObjects, Module::ShaderAssets, Module::Terrain});
    }
    void TearDown() override
    {
        m_Renderers.clear();
        for (Object* object : m_Assets)
            DeleteObject(object);
        m_Engine.Stop();
    }
    Vexil::TerrainData& MakeData(int levels, const Vector3f& scale)
    {
        const int side = 16 * (1 << levels);
        return MakeData(levels, scale, [side](int x, int y) {
            const float u = float(x) / float(side), v = float(y) / float(side);
            return SInt16(16000.0f + 12000.0f * std::sin(u * 11.0f) * std::cos(v * 7.0f) +
                          3000.0f * std::sin(float(x * y) * 0.013f));
        });
    }
    Vexil::TerrainData& MakeData(int levels, const Vector3f& scale, std::function<SInt16(int x, int y)> height)
    {
        auto* data = ObjectTest::MakeObject<Vexil::TerrainData>();
        data->Reset();
        TerrainTest::TerrainDataShape shape;
        shape.levels = levels;
        shape.scale = scale;
        shape.height = std::move(height);
        TerrainTest::FillTerrainData(*data, shape);
        m_Assets.push_back(data);
        return *data;
    }
    TerrainRenderer& MakeRenderer(Vexil::TerrainData& data, const Vector3f& position)
    {
        m_Renderers.push_back(std::make_unique<TerrainRenderer>(data, position));
        return *m_Renderers.back();
    }
    static Vexil::TerrainLODView View(const Vector3f& position)
    {
        Vexil::TerrainLODView view;
        view.position = position;
        view.nearClip = 0.3f;
        view.fieldOfView = 60.0f;
        view.pixelHeight = 480.0f;
        return view;
    }
    // Every drawn patch borders patches drawn at most one level coarser, and its edge mask stitches exactly the
    // edges that meet a coarser one.
    static void ExpectCrackFree(TerrainRenderer& renderer, const char* what)
    {
        std::vector<const TerrainPatch*> drawn;
        renderer.CollectDrawnPatches(drawn);
        for (const TerrainPatch* patch : drawn) {
            for (int direction = 0; direction < 4; ++direction) {
                TerrainRenderer* owner = nullptr;
                const TerrainPatch* neighbour = renderer.GetNeighbourPatch(*patch, direction, &owner);
                const bool coarser = neighbour != nullptr && neighbour->state == Vexil::kTerrainPatchHidden;
                EXPECT_EQ((patch->edgeMask >> direction & 1) == 0, coarser) << what;
                if (!coarser)
                    continue;
                const TerrainPatch* parent = owner->GetPatch(neighbour->x / 2, neighbour->y / 2, neighbour->level + 1);
                ASSERT_NE(parent, nullptr);
                EXPECT_EQ(parent->state, Vexil::kTerrainPatchDrawn)
                    << what << ": patch " << patch->x << "," << patch->y << " level " << patch->level
                    << " borders one more than one level coarser in direction " << direction;
            }
        }
    }

    EngineTestScope m_Engine;
    std::vector<Object*> m_Assets;
    std::vector<std::unique_ptr<TerrainRenderer>> m_Renderers;
};

TEST_F(TerrainRendererTest, PatchVerticesSpanTheirSamplesWithTheGridsTextureCoordinates)
{
    Vexil::TerrainData& data = MakeData(5, Vector3f(2, 100, 2));
    ASSERT_EQ(data.GetHeightmap().GetWidth(), 513);
    TerrainRenderer& renderer = MakeRenderer(data, Vector3f(5, 6, 7));
    std::vector<Vexil::TerrainPatchVertex> vertices(TerrainRenderer::kPatchVertexCount);
    struct Case {
        int level;
        Vector3f last;
        Vector2f uv;
        int sample;
    };
    for (const Case& c : {Case{0, Vector3f(32, 0, 32), Vector2f(0.03125f, 0.03125f), 16},
                          Case{5, Vector3f(1024, 0, 1024), Vector2f(1, 1), 512}}) {
        renderer.FillPatchVertices(*renderer.GetPatch(0, 0, c.level), vertices.data());
        const Vexil::TerrainPatchVertex& last = vertices.back();
        EXPECT_EQ(last.position.x, c.last.x) << c.level;
        EXPECT_EQ(last.position.z, c.last.z) << c.level;
        EXPECT_FLOAT_EQ(last.position.y, data.GetHeightmap().GetHeight(c.sample, c.sample)) << c.level;
        EXPECT_FLOAT_EQ(last.uv.x, c.uv.x) << c.level;
        EXPECT_FLOAT_EQ(last.uv.y, c.uv.y) << c.level;
        EXPECT_NEAR(Magnitude(last.normal), 1.0f, 1e-5f);
        // Row i runs along x: vertex 17 is one step further in x.
        EXPECT_EQ(vertices[17].position.x, 2.0f * float(1 << c.level));
        EXPECT_EQ(vertices[17].position.z, 0.0f);
    }
}

// Four terrains in a square cut from one height field meet on shared rows; each patch vertex's normal is the one
// the whole field has at that sample, on the seams and at the corner where all four meet (a tap across a corner
// reaches the diagonal terrain), so neighbouring terrains show no lighting seam. Without neighbours the seams'
// normals are clamped at each terrain's own edge and differ.
TEST_F(TerrainRendererTest, NormalsOnTheSeamsReadTheNeighboursHeights)
{
    const auto field = [](int x, int y) {
        return SInt16(16000.0f + 9000.0f * std::sin(float(x) * 0.05f) * std::cos(float(y) * 0.03f) +
                      2000.0f * std::sin(float(x * 3 + y * 5) * 0.02f));
    };
    const Vector3f scale(2, 100, 3);
    const int levels = 2, side = 16 << levels;  // each terrain 65 x 65 samples, the whole field 129 x 129
    TerrainRenderer& whole = MakeRenderer(MakeData(levels + 1, scale, field), Vector3f(0, 0, 0));
    TerrainRenderer* grid[2][2] = {};
    for (int gy = 0; gy < 2; ++gy)
        for (int gx = 0; gx < 2; ++gx)
            grid[gy][gx] = &MakeRenderer(
                MakeData(levels, scale, [&field, gx, gy](int x, int y) { return field(x + gx * side, y + gy * side); }),
                Vector3f(0, 0, 0));
    std::vector<Vexil::TerrainPatchVertex> part(TerrainRenderer::kPatchVertexCount);
    std::vector<Vexil::TerrainPatchVertex> reference(TerrainRenderer::kPatchVertexCount);
    // The largest difference from the whole field's normals on the samples where the terrains meet.
    const auto seamError = [&]() {
        float error = 0.0f;
        const int patches = side / 16;
        for (int gy = 0; gy < 2; ++gy)
            for (int gx = 0; gx < 2; ++gx)
                for (int py = 0; py < patches; ++py)
                    for (int px = 0; px < patches; ++px) {
                        grid[gy][gx]->FillPatchVertices(*grid[gy][gx]->GetPatch(px, py, 0), part.data());
                        whole.FillPatchVertices(*whole.GetPatch(px + gx * patches, py + gy * patches, 0),
                                                reference.data());
                        for (int i = 0; i < 17; ++i)
                            for (int j = 0; j < 17; ++j) {
                                const int x = px * 16 + i, y = py * 16 + j;
                                const bool onSeam = (gx == 0 ? x == side : x == 0) || (gy == 0 ? y == side : y == 0);
                                if (!onSeam)
                                    continue;
                                const size_t v = size_t(i * 17 + j);
                                error = std::max(error, Magnitude(part[v].normal - reference[v].normal));
                            }
                    }
        return error;
    };
    EXPECT_GT(seamError(), 0.01f) << "the field slopes across the seams";
    const auto at = [&](int gx, int gy) { return gx >= 0 && gx < 2 && gy >= 0 && gy < 2 ? grid[gy][gx] : nullptr; };
    for (int gy = 0; gy < 2; ++gy)
        for (int gx = 0; gx < 2; ++gx)
            grid[gy][gx]->SetNeighbours(at(gx - 1, gy), at(gx + 1, gy), at(gx, gy - 1), at(gx, gy + 1));
    EXPECT_LT(seamError(), 1e-6f);
}

TEST_F(TerrainRendererTest, FarCamerasDrawTheRootAndACameraOnTheTerrainDrawsTheFinestLevelUnderIt)
{
    Vexil::TerrainData& data = MakeData(4, Vector3f(1, 60, 1));
    TerrainRenderer& renderer = MakeRenderer(data, Vector3f(0, 0, 0));
    std::vector<const TerrainPatch*> drawn;
    renderer.UpdateLOD(View(Vector3f(128, 1e7f, 128)), 0, 5.0f, 1000.0f);
    renderer.CollectDrawnPatches(drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->level, 4);
    EXPECT_EQ(drawn[0]->flags & Vexil::kTerrainPatchNear, 0);
    // The maximum level of detail at the level count keeps only the root, however near.
    renderer.UpdateLOD(View(Vector3f(10, 30, 10)), 4, 5.0f, 1000.0f);
    renderer.CollectDrawnPatches(drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NE(drawn[0]->flags & Vexil::kTerrainPatchNear, 0);
    // Standing on the terrain: the patch under the camera is a finest one.
    const float ground = data.GetHeightmap().GetHeight(40, 40);
    renderer.UpdateLOD(View(Vector3f(40, ground + 1.0f, 40)), 0, 5.0f, 1000.0f);
    EXPECT_EQ(renderer.GetPatch(2, 2, 0)->state, Vexil::kTerrainPatchDrawn);
    renderer.ApplyStitching();
    renderer.ComputeEdgeMasks();
    ExpectCrackFree(renderer, "on the terrain");
    // Border patches without a neighbour terrain keep their outer edges whole.
    renderer.CollectDrawnPatches(drawn);
    for (const TerrainPatch* patch : drawn) {
        const int side = 1 << (4 - patch->level);
        if (patch->x == 0) {
            EXPECT_NE(patch->edgeMask & Vexil::kTerrainEdgeMinusX, 0);
        }
        if (patch->y == side - 1) {
            EXPECT_NE(patch->edgeMask & Vexil::kTerrainEdgePlusY, 0);
        }
    }
}

// Four terrains of 1025 x 1025 as a square of neighbours, a low camera flying across them: every frame, every
// drawn patch borders none more than one level coarser, across the terrains' seams too.
TEST_F(TerrainRendererTest, NoDrawnPatchBordersOneMoreThanOneLevelCoarserAlongACameraPath)
{
    Vexil::TerrainData& data = MakeData(6, Vector3f(1, 200, 1));
    TerrainRenderer* grid[2][2];
    for (int gy = 0; gy < 2; ++gy)
        for (int gx = 0; gx < 2; ++gx)
            grid[gy][gx] = &MakeRenderer(data, Vector3f(1024.0f * float(gx), 0, 1024.0f * float(gy)));
    auto at = [&grid](int gx, int gy) -> TerrainRenderer* {
        return gx < 0 || gy < 0 || gx > 1 || gy > 1 ? nullptr : grid[gy][gx];
    };
    int forcedSplits = 0;
    for (int frame = 0; frame < 24; ++frame) {
        const float t = float(frame) / 23.0f;
        const Vector3f camera(100.0f + 1800.0f * t, 60.0f + 40.0f * std::sin(t * 9.0f), 1900.0f - 1700.0f * t);
        std::vector<int> selected;
        for (int gy = 0; gy < 2; ++gy)
            for (int gx = 0; gx < 2; ++gx) {
                grid[gy][gx]->UpdateLOD(View(camera), 0, 5.0f, 1000.0f);
                std::vector<const TerrainPatch*> drawn;
                grid[gy][gx]->CollectDrawnPatches(drawn);
                selected.push_back(int(drawn.size()));
            }
        for (int gy = 0; gy < 2; ++gy)
            for (int gx = 0; gx < 2; ++gx)
                grid[gy][gx]->SetNeighbours(at(gx - 1, gy), at(gx + 1, gy), at(gx, gy - 1), at(gx, gy + 1));
        for (int gy = 0; gy < 2; ++gy)
            for (int gx = 0; gx < 2; ++gx)
                grid[gy][gx]->ApplyStitching();
        for (int gy = 0; gy < 2; ++gy)
            for (int gx = 0; gx < 2; ++gx) {
                grid[gy][gx]->ComputeEdgeMasks();
                std::vector<const TerrainPatch*> drawn;
                grid[gy][gx]->CollectDrawnPatches(drawn);
                forcedSplits += int(drawn.size()) - selected[size_t(gy * 2 + gx)];
            }
        for (int gy = 0; gy < 2; ++gy)
            for (int gx = 0; gx < 2; ++gx) {
                const std::string what =
                    "frame " + std::to_string(frame) + " terrain " + std::to_string(gx) + "," + std::to_string(gy);
                ExpectCrackFree(*grid[gy][gx], what.c_str());
            }
    }
    // The path is chosen so that the selection alone would crack somewhere.
    EXPECT_GT(forcedSplits, 0);
}

// The stitched selection and the patch renderers kept while nothing changes are the ones a cull anew gives: four
// neighbouring terrains culled along a camera path that stops now and then, with one terrain's maximum level of
// detail changed, a link dropped and made again, the field of view, the screen's height, the pixel error, the
// base-map distance, the lightmaps, the layer and the pass materials changed on the way, against four new renderers
// culled from scratch each frame. Every patch's state, the drawn patches' near bits and edge masks,
// and the submitted records (two splat passes near, the base map far), one by one.
TEST_F(TerrainRendererTest, TheKeptStitchedSelectionIsTheOneAFreshCullMakesAsTheCameraAndTheNeighboursChange)
{
    Vexil::TerrainData& data = MakeData(6, Vector3f(1, 200, 1));
    struct Grid {
        TerrainRenderer* at[2][2];
        TerrainRenderer* Get(int gx, int gy) const
        {
            return gx < 0 || gy < 0 || gx > 1 || gy > 1 ? nullptr : at[gy][gx];
        }
    };
    const auto makeGrid = [&](std::vector<std::unique_ptr<TerrainRenderer>>& owned) {
        Grid grid;
        owned.clear();
        for (int gy = 0; gy < 2; ++gy)
            for (int gx = 0; gx < 2; ++gx) {
                owned.push_back(
                    std::make_unique<TerrainRenderer>(data, Vector3f(1024.0f * float(gx), 0, 1024.0f * float(gy))));
                grid.at[gy][gx] = owned.back().get();
            }
        return grid;
    };
    Vexil::Material* materials[3];
    for (Vexil::Material*& material : materials) {
        material = ObjectTest::MakeObject<Vexil::Material>();
        m_Assets.push_back(material);
    }
    Vexil::Material* passes[2] = {materials[0], materials[1]};
    const auto cull = [&](const Grid& grid, const Vector3f& camera, int frame, IntermediateRendererList& list) {
        for (int gy = 0; gy < 2; ++gy)
            for (int gx = 0; gx < 2; ++gx) {
                if (frame >= 25)
                    grid.at[gy][gx]->SetLightmapIndices(UInt16(gx), 65535);
                const int maximumLOD = gx == 1 && gy == 0 && frame >= 12 && frame < 18 ? 2 : 0;
                // The projection and the settings change on the way, each from a frame on (the second of a stop
                // for the field of view and the pixel error): the level-of-detail scale and the near bits follow.
                Vexil::TerrainLODView view = View(camera);
                view.fieldOfView = frame >= 4 ? 50.0f : 60.0f;
                view.pixelHeight = frame >= 10 ? 400.0f : 480.0f;
                const float pixelError = frame >= 7 ? 4.0f : 5.0f;
                const float baseMapDistance = frame >= 19 ? 500.0f : 300.0f;
                grid.at[gy][gx]->UpdateLOD(view, maximumLOD, pixelError, baseMapDistance);
            }
        for (int gy = 0; gy < 2; ++gy)
            for (int gx = 0; gx < 2; ++gx) {
                // The top-left terrain loses its right neighbour for two frames.
                const bool dropped = gx == 0 && gy == 1 && (frame == 21 || frame == 22);
                grid.at[gy][gx]->SetNeighbours(grid.Get(gx - 1, gy), dropped ? nullptr : grid.Get(gx + 1, gy),
                                               grid.Get(gx, gy - 1), grid.Get(gx, gy + 1));
            }
        for (int gy = 0; gy < 2; ++gy)
            for (int gx = 0; gx < 2; ++gx)
                grid.at[gy][gx]->ApplyStitching();
        Vexil::TerrainSubmission submission;
        submission.list = &list;
        submission.layer = frame >= 28 ? 4 : 3;
        // The splat passes trade materials from frame 26 on.
        Vexil::Material* framePasses[2] = {passes[frame >= 26 ? 1 : 0], passes[frame >= 26 ? 0 : 1]};
        submission.passMaterials = framePasses;
        submission.passMaterialCount = 2;
        submission.baseMapMaterial = materials[2];
        for (int gy = 0; gy < 2; ++gy)
            for (int gx = 0; gx < 2; ++gx)
                grid.at[gy][gx]->SubmitPatches(submission);
    };
    std::vector<std::unique_ptr<TerrainRenderer>> keptOwned, freshOwned;
    const Grid kept = makeGrid(keptOwned);
    IntermediateRendererList keptList, freshList;
    int keptFrames = 0;
    for (int frame = 0; frame < 30; ++frame) {
        // Three frames at each stop: the second and third keep the settled result unless a neighbour changed.
        const float t = float(frame / 3) / 9.0f;
        const Vector3f camera(150.0f + 1700.0f * t, 40.0f + 30.0f * std::sin(t * 7.0f), 1850.0f - 1600.0f * t);
        cull(kept, camera, frame, keptList);
        const Grid fresh = makeGrid(freshOwned);
        cull(fresh, camera, frame, freshList);
        for (int gy = 0; gy < 2; ++gy)
            for (int gx = 0; gx < 2; ++gx) {
                SCOPED_TRACE("frame " + std::to_string(frame) + " terrain " + std::to_string(gx) + "," +
                             std::to_string(gy));
                keptFrames += kept.at[gy][gx]->KeptSettledSelection() ? 1 : 0;
                EXPECT_FALSE(fresh.at[gy][gx]->KeptSettledSelection());
                const std::vector<TerrainPatch>& a = kept.at[gy][gx]->GetPatches();
                const std::vector<TerrainPatch>& b = fresh.at[gy][gx]->GetPatches();
                ASSERT_EQ(a.size(), b.size());
                for (size_t i = 0; i < a.size(); ++i) {
                    ASSERT_EQ(a[i].state, b[i].state) << "patch " << i;
                    if (a[i].state != Vexil::kTerrainPatchDrawn)
                        continue;
                    EXPECT_EQ(a[i].edgeMask, b[i].edgeMask) << "patch " << i;
                    EXPECT_EQ(a[i].flags & Vexil::kTerrainPatchNear, b[i].flags & Vexil::kTerrainPatchNear)
                        << "patch " << i;
                }
            }
        ASSERT_EQ(keptList.GetCount(), freshList.GetCount()) << "frame " << frame;
        for (size_t i = 0; i < keptList.GetCount(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(frame) + " record " + std::to_string(i));
            const auto& a = static_cast<const Vexil::TerrainPatchRenderer&>(keptList.GetRenderer(i));
            const auto& b = static_cast<const Vexil::TerrainPatchRenderer&>(freshList.GetRenderer(i));
            EXPECT_EQ(a.GetPatchIndex(), b.GetPatchIndex());
            EXPECT_EQ(a.GetMaterial(0).GetInstanceID(), b.GetMaterial(0).GetInstanceID());
            EXPECT_EQ(a.GetLayer(), b.GetLayer());
            EXPECT_EQ(a.GetCastShadows(), b.GetCastShadows());
            EXPECT_EQ(a.GetReceiveShadows(), b.GetReceiveShadows());
            EXPECT_EQ(a.GetLightmapIndexInt(0), b.GetLightmapIndexInt(0));
            EXPECT_EQ(a.GetLightmapIndexInt(1), b.GetLightmapIndexInt(1));
            EXPECT_EQ(a.GetReflectionProbeUsage(), b.GetReflectionProbeUsage());
            EXPECT_TRUE(a.IsVisibleInScene());
            const TransformInfo& ta = a.GetTransformInfo();
            const TransformInfo& tb = b.GetTransformInfo();
            EXPECT_EQ(ta.worldAABB.m_Center, tb.worldAABB.m_Center);
            EXPECT_EQ(ta.worldAABB.m_Extent, tb.worldAABB.m_Extent);
            EXPECT_EQ(ta.localAABB.m_Center, tb.localAABB.m_Center);
            for (int k = 0; k < 16; ++k)
                EXPECT_EQ(ta.worldMatrix.Get(k % 4, k / 4), tb.worldMatrix.Get(k % 4, k / 4));
            EXPECT_EQ(ta.transformType, tb.transformType);
            EXPECT_EQ(keptList.GetBounds()[i].m_Center, freshList.GetBounds()[i].m_Center);
        }
        // The render loop's end of the frame.
        freshList.Clear();
        keptList.Clear();
    }
    // Still frames keep the result; moves, the changed level of detail and the dropped link stitch anew.
    EXPECT_GT(keptFrames, 20);
    EXPECT_LT(keptFrames, 4 * 30 - 20);
}

// The patch renderers a terrain renderer keeps between frames: listed again each frame, never twice on a list,
// handed to the list that still holds them when their patch stops being drawn or the terrain renderer goes.
TEST_F(TerrainRendererTest, KeptPatchRenderersAreListedOnceAndOutliveNeitherTheirListNorTheirTerrainRenderer)
{
    Vexil::TerrainData& data = MakeData(4, Vector3f(1, 60, 1));
    auto renderer = std::make_unique<TerrainRenderer>(data, Vector3f(0, 0, 0));
    Vexil::Material* passes[1] = {nullptr};
    Vexil::TerrainSubmission submission;
    IntermediateRendererList list;
    submission.list = &list;
    submission.passMaterials = passes;
    submission.passMaterialCount = 1;
    const auto cull = [&](const Vector3f& camera) {
        renderer->UpdateLOD(View(camera), 0, 5.0f, 1e9f);
        renderer->ApplyStitching();
        renderer->SubmitPatches(submission);
    };
    const Vector3f near(40, 20, 40), far(128, 1e7f, 128);
    cull(near);
    const size_t drawn = list.GetCount();
    ASSERT_GT(drawn, 1u);
    std::vector<const IntermediateRenderer*> first;
    for (size_t i = 0; i < drawn; ++i)
        first.push_back(&list.GetRenderer(i));
    list.Clear();
    // The next frame lists the same renderers; a second submission before the list is cleared gets its own.
    cull(near);
    ASSERT_EQ(list.GetCount(), drawn);
    for (size_t i = 0; i < drawn; ++i)
        EXPECT_EQ(&list.GetRenderer(i), first[i]);
    renderer->SubmitPatches(submission);
    ASSERT_EQ(list.GetCount(), 2 * drawn);
    for (size_t i = 0; i < drawn; ++i) {
        EXPECT_NE(&list.GetRenderer(drawn + i), first[i]);
        EXPECT_EQ(static_cast<const Vexil::TerrainPatchRenderer&>(list.GetRenderer(drawn + i)).GetPatchIndex(),
                  static_cast<const Vexil::TerrainPatchRenderer&>(list.GetRenderer(i)).GetPatchIndex());
    }
    // The camera leaves while the list still holds this frame's renderers: the patches no longer drawn hand theirs
    // to the list, which destroys them when cleared (a sanitizer build sees any use after that).
    cull(far);
    EXPECT_EQ(list.GetCount(), 2 * drawn + 1);
    list.Clear();
    cull(near);
    EXPECT_EQ(list.GetCount(), drawn);
    // The pool goes (the terrain module's shutdown) and comes back: the renderers kept from it are forgotten,
    // not touched (a sanitizer build sees any use of them).
    list.Clear();
    Vexil::TerrainPatchRenderer::DestroyPool();
    cull(near);
    EXPECT_EQ(list.GetCount(), drawn);
    list.Clear();
    cull(near);
    // The terrain renderer goes while its renderers are listed: they stay until the list is cleared, drawing
    // nothing.
    renderer.reset();
    for (size_t i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(static_cast<const Vexil::TerrainPatchRenderer&>(list.GetRenderer(i)).GetTerrainRenderer(), nullptr);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
}

}  // namespace
