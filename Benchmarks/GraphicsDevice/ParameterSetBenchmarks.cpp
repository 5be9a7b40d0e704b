// Gathering a program's vector parameters from a material's property sheet into the prepared buffer, against
// the same lookups in a plain ordered map copied out.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Names depend on nothing but the index: a count of 8 gives "_BenchVector0" to "_BenchVector7", so
// both benchmarks look up the same properties.
std::vector<std::string> ParameterNames(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("_BenchVector" + std::to_string(i));
    return names;
}

// Neighbouring parameters get different values, and the quarter steps are exact in a float:
// ValueOf(3) is (3, 3.25, 3.5, 1).
Vector4f ValueOf(int i) { return Vector4f(float(i), float(i) + 0.25f, float(i) + 0.5f, 1.0f); }

void BM_PrepareValues(benchmark::State& state)
{
    const int count = int(state.range(0));
    // The global sheet has to exist before its address is taken for the loop, and it is destroyed
    // after the last iteration.
    Tessary::CreateGlobalProperties();
    Tessary::PropertySheet material;
    GpuProgramParameterSet set;
    const std::vector<std::string> names = ParameterNames(count);
    for (int i = 0; i < count; ++i) {
        material.SetVector(FastPropertyName::FromString(names[size_t(i)].c_str()), ValueOf(i));
        set.AddVectorParam(i, 0, 4, names[size_t(i)].c_str(), -1);
    }
    // All parameters are added before this call, and the buffer is sized from the set after it.
    set.MakeReady();
    std::vector<UInt8> buffer(size_t(set.GetValuesSize()));
    const Tessary::PropertySheet* global = &Tessary::GetGlobalProperties()->sheet;
    for (auto _ : state) {
        UInt8* end = set.PrepareValues(&material, global, buffer.data(), buffer.data());
        benchmark::DoNotOptimize(end);
        // Makes the bytes written to the buffer count as observed, so the optimizer can't drop the
        // stores.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    Tessary::DestroyGlobalProperties();
}

void BM_MapLookupCopy(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::map<int, Vector4f> values;
    std::vector<int> ids;
    const std::vector<std::string> names = ParameterNames(count);
    for (int i = 0; i < count; ++i) {
        ids.push_back(FastPropertyName::FromString(names[size_t(i)].c_str()).index);
        values[ids.back()] = ValueOf(i);
    }
    // Sixteen bytes for each four-float value: 128 bytes for 8 parameters.
    std::vector<UInt8> buffer(size_t(count) * 16);
    for (auto _ : state) {
        UInt8* out = buffer.data();
        for (int id : ids) {
            auto found = values.find(id);
            // The output moves on by 16 even for an id that isn't found, so each id keeps its own
            // slot. Every id here was inserted above.
            if (found != values.end())
                std::memcpy(out, &found->second, 16);
            out += 16;
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

BENCHMARK(BM_PrepareValues)->Arg(8);
BENCHMARK(BM_MapLookupCopy)->Arg(8);
// The names carry the Arg value, so changing Arg(8) above means changing both strings.
VEXIL_BENCHMARK_RATIO("BM_PrepareValues/8", "BM_MapLookupCopy/8", 2.0);

}  // namespace
