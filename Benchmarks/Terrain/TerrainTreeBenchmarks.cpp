// One camera's walk of a terrain's tree partition against a plain loop over every tree, and one detail patch
// built into its geometry against a bare loop writing the same instances.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/PerlinNoise.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Terrain/DetailMeshBuilder.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeCulling.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace TerrainTreeBenchmarkDetail {

// Side of the square terrain along x and z. Tree positions are stored as fractions of the terrain
// size, so a stored x of 0.25 lies at 250 units.
constexpr float kTreeBenchmarkSize = 1000.0f;

// 20000 trees of one 10 m prototype scattered over a 1000-unit terrain (fixed seed), and a camera near one
// corner looking across it.
struct Forest {
    Vexil::TreeDatabase database{nullptr};
    std::unique_ptr<Vexil::TreeCullNode> root;
    Plane planes[6];
    // Its planes member refers to the planes array of this same object, so a Forest has to stay
    // where it was built for as long as the query is used.
    Vexil::TreeCullQuery query;

    explicit Forest(int count)
    {
        Vexil::TreePrototypeRecord record;
        record.kind = 1;
        // Centre and half extents, not two corners: the box runs from y 0 to 10 and is 3 wide,
        // standing on the tree's position.
        record.bounds = AABB(Vector3f(0, 5, 0), Vector3f(1.5f, 5, 1.5f));
        database.GetRecordsForFixtures().push_back(record);
        database.m_Prototypes.resize(1);
        UInt32 seed = 12345;
        // The 32-bit seed wraps on overflow, which is the generator's modulus. Dropping the low 8
        // bits, the least random ones, leaves 24 bits that a float holds exactly, so the result is
        // at least 0 and always below 1.
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < count; ++i) {
            TreeInstance tree;
            tree.position = Vector3f(next(), 0, next());
            // Both scales fall between 0.8 and 1.2; a draw of 0.5 gives 1.0. Every tree takes four
            // draws from one sequence, so adding or removing a draw changes all the trees after it
            // and with them the measured counts.
            tree.widthScale = 0.8f + 0.4f * next();
            tree.heightScale = 0.8f + 0.4f * next();
            database.m_Instances.push_back(tree);
        }
        const Vector3f size(kTreeBenchmarkSize, 100, kTreeBenchmarkSize);
        // Comes after the loop because the partition is built from the instances already in the
        // database.
        root = Vexil::TreeCullNode::Build(database, Vector3f(0, 0, 0), size, 500);
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 3000.0f);
        Matrix4x4f cameraToWorld;
        Quaternionf look;
        LookRotationToQuaternion(Vector3f(1, -0.1f, 1), Vector3f(0, 1, 0), look);
        const Vector3f camera(150, 20, 150);
        // The -1 on z makes the view direction the camera's negative z axis: camera-space (0, 0,
        // -10) lands 10 units along the look direction.
        cameraToWorld.SetTRS(camera, look, Vector3f(1, 1, -1));
        Matrix4x4f worldToCamera;
        Matrix4x4f::Invert(cameraToWorld, worldToCamera);
        Matrix4x4f worldToClip;
        // Projection times view, so the planes taken from the product are in world space and tree
        // boxes can be tested without being transformed.
        MultiplyMatrices4x4(projection.m_Data, worldToCamera.m_Data, worldToClip.m_Data);
        FrustumPlanesFromMatrix(worldToClip, planes);
        query.planes = planes;
        query.camera = camera;
        // Ranges are kept squared so that no square root is needed. A tree 300 by 400 units away
        // has 250000, which is under 360000 but over 3025, so it goes to the billboards.
        query.meshRangeSqr = 55.0f * 55.0f;
        query.treeDistanceSqr = 600.0f * 600.0f;
        query.terrainSize = size;
    }
};

// The forest and its partition are built before the timed loop, so just clearing the lists and the
// walk are measured. The counters hold the last pass and can be set beside those of
// BM_PlainTreeBoundsLoop.
void BM_TreeCulling(benchmark::State& state)
{
    Forest forest(int(state.range(0)));
    Vexil::TreeCullLists lists;
    for (auto _ : state) {
        lists.meshes.clear();
        lists.nearBillboards.clear();
        lists.leafBillboards.clear();
        Vexil::CullTreeNodes(forest.root.get(), forest.database, forest.query, lists);
        benchmark::DoNotOptimize(lists.meshes.data());
        benchmark::DoNotOptimize(lists.nearBillboards.data());
    }
    state.counters["meshes"] = double(lists.meshes.size());
    state.counters["billboards"] = double(lists.nearBillboards.size());
}
BENCHMARK(BM_TreeCulling)->Arg(20000);

// Every tree's distance and box against the same frustum and distances, into the same two lists.
void BM_PlainTreeBoundsLoop(benchmark::State& state)
{
    Forest forest(int(state.range(0)));
    const Vexil::TreeCullQuery& query = forest.query;
    // Record 0 serves every tree because the forest has a single prototype.
    const AABB& local = forest.database.GetRecords()[0].bounds;
    std::vector<size_t> meshes, billboards;
    for (auto _ : state) {
        meshes.clear();
        billboards.clear();
        std::vector<TreeInstance>& trees = forest.database.m_Instances;
        for (size_t i = 0; i < trees.size(); ++i) {
            TreeInstance& tree = trees[i];
            const Vector3f p = Scale(tree.position, query.terrainSize);
            const float x = p.x - query.camera.x;
            const float z = p.z - query.camera.z;
            // Distance over the ground: the camera's height of 20 plays no part.
            const float d2 = x * x + z * z;
            // Stored before the range test, so trees out of range pay for the write too.
            tree.temporaryDistance = d2;
            if (d2 >= query.treeDistanceSqr)
                continue;
            const Vector3f scale(tree.widthScale, tree.heightScale, tree.widthScale);
            // The centre is scaled along with the extents, which keeps the box's foot on the
            // ground: a height scale of 0.8 gives centre y 4 and half height 4.
            const AABB box(p + Scale(scale, local.m_Center), Scale(scale, local.m_Extent));
            if (!IntersectAABBFrustum(box, query.planes))
                continue;
            (d2 >= query.meshRangeSqr ? billboards : meshes).push_back(i);
        }
        benchmark::DoNotOptimize(meshes.data());
        benchmark::DoNotOptimize(billboards.data());
    }
    state.counters["meshes"] = double(meshes.size());
    state.counters["billboards"] = double(billboards.size());
}
BENCHMARK(BM_PlainTreeBoundsLoop)->Arg(20000);
// The names carry the Arg value, so a changed tree count has to be changed here as well.
VEXIL_BENCHMARK_RATIO("BM_TreeCulling/20000", "BM_PlainTreeBoundsLoop/20000", 1.2);

// A 17 x 17 heightmap under one 8 x 8-sample patch of four layers: grass billboards, a lit mesh and two waving
// quads, two instances per sample.
struct DetailPatch8 {
    Vexil::DetailDatabase database{nullptr, nullptr};
    Vexil::Heightmap heightmap{nullptr};
    Vector3f size;

    explicit DetailPatch8(int res)
    {
        std::vector<SInt16> samples(17 * 17);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = SInt16((i * 977) % 20000);
        // 17 samples have 16 steps between them, so a spacing of 100/16 makes the terrain 100
        // units wide.
        heightmap.SetHeights(0, Vector3f(100.0f / 16.0f, 20, 100.0f / 16.0f), samples.data());
        size = heightmap.GetSize();
        database.m_DetailPrototypes.resize(4);
        for (size_t k = 0; k < 4; ++k) {
            DetailPrototype& prototype = database.m_DetailPrototypes[k];
            prototype.vertices = {Vector3f(-0.5f, 0, 0), Vector3f(-0.5f, 1, 0), Vector3f(0.5f, 1, 0),
                                  Vector3f(0.5f, 0, 0)};
            prototype.normals.assign(4, Vector3f(0, 0, 1));
            // Runs in step with the vertices and uvs: corners 0 and 3 are the bottom, 1 and 2 the
            // top.
            prototype.colors = {ColorRGBA32(160, 160, 160, 0), ColorRGBA32(255, 255, 255, 255),
                                ColorRGBA32(255, 255, 255, 255), ColorRGBA32(160, 160, 160, 0)};
            prototype.uvs = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
            prototype.triangles = {0, 1, 2, 2, 3, 0};
            // Layers 0 to 3 get modes 0, 1, 2, 2, so each of the three modes built by
            // BM_DetailPatchBuild has something to build.
            prototype.renderMode = k == 0 ? 0 : (k == 1 ? 1 : 2);
        }
        database.m_PatchCount = 1;
        database.m_PatchSamples = res;
        database.m_Patches.resize(1);
        database.m_Patches[0].layerIndices = {0, 1, 2, 3};
        // One count per layer and sample: 256 entries of 2 at res 8, or 512 instances.
        database.m_Patches[0].numberOfObjects.assign(size_t(4 * res * res), 2);
    }
};

void BM_DetailPatchBuild(benchmark::State& state)
{
    DetailPatch8 patch(int(state.range(0)));
    Vexil::DetailPatchGeometry geometry[3];
    size_t vertices = 0;
    for (auto _ : state) {
        // Reset each pass so that the counter reports one patch, not a sum over iterations.
        vertices = 0;
        for (int mode = 0; mode < 3; ++mode) {
            Vexil::BuildDetailPatchGeometry(patch.database, patch.heightmap, 0, 0, mode, patch.size, 1.0f,
                                            geometry[mode]);
            vertices += geometry[mode].positions.size();
            benchmark::DoNotOptimize(geometry[mode].positions.data());
        }
    }
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_DetailPatchBuild)->Arg(8);

// The same instances: the same positions on the heightmap, sizes, colours and turns, written straight into
// plain arrays.
void BM_PlainDetailFill(benchmark::State& state)
{
    DetailPatch8 patch(int(state.range(0)));
    const int res = int(state.range(0));
    std::vector<Vector3f> positions, normals;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector2f> uv0, uv1;
    std::vector<Vector4f> tangents;
    std::vector<UInt16> indices;
    // Holds no values until the generator is seeded, which the loop does before the first draw of
    // each sample.
    UInt32 random[4];
    Vexil::DetailRandom generator{random};
    for (auto _ : state) {
        positions.clear();
        normals.clear();
        colors.clear();
        uv0.clear();
        uv1.clear();
        tangents.clear();
        indices.clear();
        for (size_t k = 0; k < 4; ++k) {
            const DetailPrototype& prototype = patch.database.m_DetailPrototypes[k];
            for (int y = 0; y < res; ++y) {
                for (int x = 0; x < res; ++x) {
                    // A distinct seed per layer and sample: layer 1, y 2, x 3 at res 8 gives 64 +
                    // 19 = 83. The draws that follow must keep their order of u, v, then angle to
                    // reproduce the same placement.
                    generator.Seed(UInt32(k * size_t(res * res) + size_t(y * res + x)));
                    for (int i = 0; i < 2; ++i) {
                        // Sample 3 with a draw of 0.5 gives 3.5 / 8 = 0.4375 of the patch, which
                        // here is the whole terrain.
                        const float u = (float(x) + generator.NextFloat()) / float(res);
                        const float v = (float(y) + generator.NextFloat()) / float(res);
                        const Vector3f p(u * patch.size.x, patch.heightmap.GetInterpolatedHeight(u, v),
                                         v * patch.size.z);
                        const Vector3f normal = patch.heightmap.GetInterpolatedNormal(u, v);
                        // Maps noise from -0.69 to 0.793 onto 0 to 1.
                        const float t = (PerlinNoise2D(p.x * 10.0f, p.z * 10.0f) + 0.69f) / 1.483f;
                        // Indices are 16-bit. The fill writes 32 * res * res vertices, 2048 at res
                        // 8, and the base would wrap from res 46 on.
                        const UInt16 first = UInt16(positions.size());
                        if (prototype.renderMode != 0) {
                            const float angle = generator.NextFloat() * 6.2831855f;
                            const float c = std::cos(angle), s = std::sin(angle);
                            for (const Vector3f& vertex : prototype.vertices) {
                                positions.push_back(p + Vector3f(vertex.x * c * 1.5f, vertex.y * 1.5f, -vertex.x * s));
                                normals.push_back(normal);
                            }
                        } else {
                            for (size_t j = 0; j < 4; ++j) {
                                positions.push_back(p);
                                normals.push_back(normal);
                                // The four corners share one position, and the tangent holds each
                                // one's offset: (-t, 0), (-t, 1), (t, 1), (t, 0). Only mode 0
                                // writes tangents; its layer comes first, so tangent i still
                                // belongs to vertex i.
                                tangents.push_back(Vector4f(j < 2 ? -t : t, float(j % 3 != 0), 0, 0));
                            }
                        }
                        for (size_t j = 0; j < 4; ++j) {
                            colors.push_back(prototype.colors[j]);
                            uv0.push_back(prototype.uvs[j]);
                            uv1.push_back(Vector2f(u, v));
                        }
                        // Rebases the quad onto its own vertices: with first = 8 the indices are
                        // 8, 9, 10, 10, 11, 8.
                        for (UInt16 index : prototype.triangles)
                            indices.push_back(UInt16(first + index));
                    }
                }
            }
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["vertices"] = double(positions.size());
}
BENCHMARK(BM_PlainDetailFill)->Arg(8);
VEXIL_BENCHMARK_RATIO("BM_DetailPatchBuild/8", "BM_PlainDetailFill/8", 1.5);

}  // namespace TerrainTreeBenchmarkDetail
