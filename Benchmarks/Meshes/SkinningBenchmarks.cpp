// CPU skinning of 10,000 vertices (position, normal, tangent; 4 bones each over 40 bones; one thread): the
// packed vector kernels against the scalar ones on the same record. Items are vertices.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinMeshInfo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {
constexpr int kBones = 40;

// Owns the vertex, influence and bone buffers of one run, plus an info whose raw pointers lead
// into them. After construction the vectors must not be resized, and the struct must outlive the
// kernel calls.
struct SkinInput {
    explicit SkinInput(int vertexCount)
        : source(size_t(vertexCount) * 10), destination(source.size()), influences(size_t(vertexCount)), bones(kBones)
    {
        // The fixed seed gives both benchmarks identical data. Shifting out the low 8 bits leaves
        // 24, which a float holds exactly, so next() stays in [0, 1).
        UInt32 state = 12345;
        const auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return float(state >> 8) / float(1 << 24);
        };
        for (float& f : source)
            f = next() * 2 - 1;
        for (BoneInfluence& b : influences) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                // The added 0.01 keeps the sum of the four weights at about 0.04 or more, so the
                // division below, which makes them add up to 1, cannot divide by zero.
                b.weight[k] = next() + 0.01f;
                b.boneIndex[k] = int(next() * kBones) % kBones;
                sum += b.weight[k];
            }
            for (float& w : b.weight)
                w /= sum;
        }
        for (int i = 0; i < kBones; ++i) {
            Matrix4x4f& m = bones[size_t(i)];
            // No two bones share a matrix: bone 39 scales x by 1.39 and z by 0.61, and moves x by
            // 39.
            m.SetScale(Vector3f(1 + 0.01f * float(i), 1, 1 - 0.01f * float(i)));
            m.Get(0, 3) = float(i);
        }
        info.bonesPerVertex = 4;
        info.boneInfluences = influences.data();
        info.boneCount = kBones;
        info.boneMatrices = bones.data();
        info.source = source.data();
        info.destination = destination.data();
        // Strides and offsets are in bytes: three position floats end at 12, three normal floats
        // at 24 and four tangent floats at 40, which matches the 10 floats per vertex allocated
        // above.
        info.inStride = info.outStride = 40;
        info.normalOffset = 12;
        info.tangentOffset = 24;
        info.hasNormals = info.hasTangents = 1;
        info.vertexCount = vertexCount;
    }
    std::vector<float> source, destination;
    std::vector<BoneInfluence> influences;
    std::vector<Matrix4x4f> bones;
    SkinMeshInfo info;
};

void BM_SkinScalar_4Bones(benchmark::State& state)
{
    SkinInput input(int(state.range(0)));
    for (auto _ : state) {
        SkinVerticesScalar(input.info);
        benchmark::DoNotOptimize(input.destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SkinScalar_4Bones)->Arg(10000);

void BM_SkinPacked_4Bones(benchmark::State& state)
{
    SkinInput input(int(state.range(0)));
    for (auto _ : state) {
        SkinVerticesPacked(input.info);
        benchmark::DoNotOptimize(input.destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SkinPacked_4Bones)->Arg(10000);

VEXIL_BENCHMARK_SPEEDUP("BM_SkinPacked_4Bones/10000", "BM_SkinScalar_4Bones/10000", 2.0);
}  // namespace
