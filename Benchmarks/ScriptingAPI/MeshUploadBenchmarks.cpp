// A 1,024-vertex mesh filled from script arrays (vertices, uv, colors32, triangles) through the script Mesh
// against the engine's own setters given the same data, in the same run.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/ScriptingAPI/ScriptingAPIBenchmarkEngine.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Heap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A square grid of about `count` vertices, two triangles per cell, colours and UVs from the position.
struct GridData {
    std::vector<Vector3f> positions;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<SInt32> indices;

    explicit GridData(int count)
    {
        // The side is rounded to the nearest whole number, so the vertex count is side squared and
        // not always `count`: 1,024 gives 32 x 32 exactly, while 1,000 also gives side 32 and so
        // 1,024 vertices. The side must be at least 2, because the UVs divide by side - 1.
        const int side = int(std::lround(std::sqrt(double(count))));
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                positions.emplace_back(float(x), float(y), 0.0f);
                uvs.emplace_back(float(x) / float(side - 1), float(y) / float(side - 1));
                // At side 32 the largest product is 31 * 8 = 248, which still fits a byte; from
                // side 33 on the values wrap round.
                colors.emplace_back(UInt8(x * 8), UInt8(y * 8), 128, 255);
            }
        }
        for (int y = 0; y + 1 < side; ++y) {
            for (int x = 0; x + 1 < side; ++x) {
                // Vertices are stored row by row, so i + 1 is the next in x and i + side the next
                // in y. With side 32 the first cell gives 0, 32, 1 and 1, 32, 33, and the 31 x 31
                // cells give 5,766 indices.
                const SInt32 i = y * side + x;
                indices.insert(indices.end(), {i, i + side, i + 1, i + 1, i + side, i + side + 1});
            }
        }
    }
};

template <class Script, class Native>
Transil::Array<Script>* ScriptArray(const std::vector<Native>& values)
{
    // The bytes are copied unconverted, so both types need the same field layout as well; this
    // check covers the size alone.
    static_assert(sizeof(Script) == sizeof(Native));
    auto* array = Transil::Array<Script>::New(int32_t(values.size()));
    std::memcpy(array->Data(), values.data(), values.size() * sizeof(Native));
    return array;
}

}  // namespace

static void BM_MeshUpload_Native(benchmark::State& state)
{
    StartScriptingAPIBenchmarkEngine();
    const GridData grid(int(state.range(0)));
    auto* mesh =
        static_cast<Mesh*>(CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    const UInt32 count = UInt32(grid.positions.size());
    for (auto _ : state) {
        mesh->SetVertices(grid.positions.data(), count);
        mesh->SetUv(0, grid.uvs.data(), count);
        mesh->SetColors32(grid.colors.data(), count);
        mesh->SetSubMeshCount(1, true);
        mesh->SetIndexData(grid.indices.data(), UInt32(grid.indices.size()), 0, kPrimitiveTriangles, 0);
        // Makes the compiler treat the written memory as read, so it can't drop a pass's stores as
        // unused.
        benchmark::ClobberMemory();
    }
    // Items are vertices, counted from the grid built and not from the benchmark's argument.
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    DeleteObject(mesh);
}
BENCHMARK(BM_MeshUpload_Native)->Arg(1024);

static void BM_MeshUpload_Script(benchmark::State& state)
{
    StartScriptingAPIBenchmarkEngine();
    const GridData grid(int(state.range(0)));
    // The wrapper and the arrays stay reachable through the frame's locals, as a script's would.
    VexilEngine::Mesh* mesh = Transil::New<VexilEngine::Mesh>();
    // The arrays are filled before the loop, so the copying stays out of the measured time.
    auto* vertices = ScriptArray<VexilEngine::Vector3>(grid.positions);
    auto* uv = ScriptArray<VexilEngine::Vector2>(grid.uvs);
    auto* colors = ScriptArray<VexilEngine::Color32>(grid.colors);
    auto* triangles = ScriptArray<int32_t>(grid.indices);
    for (auto _ : state) {
        mesh->set_vertices(vertices);
        mesh->set_uv(uv);
        mesh->set_colors32(colors);
        mesh->set_triangles(triangles);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(grid.positions.size()));
    // Deletes the engine mesh behind the wrapper; the wrapper itself is left to the script heap.
    DeleteObject(static_cast<Object*>(mesh->m_CachedPtr));
}
BENCHMARK(BM_MeshUpload_Script)->Arg(1024);

// The names must match the registered ones, argument included.
VEXIL_BENCHMARK_RATIO("BM_MeshUpload_Script/1024", "BM_MeshUpload_Native/1024", 1.5);
