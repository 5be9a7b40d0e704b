// Choosing a program variant for keyword sets already seen (one cache probe) against finding the same sets in
// a standard unordered map. 64 sets differing in their first word.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/Program.h"

#include <benchmark/benchmark.h>

#include <unordered_map>

namespace {

std::vector<ShaderKeywordSet> KeywordSets()
{
    std::vector<ShaderKeywordSet> sets(64);
    for (size_t i = 0; i < sets.size(); ++i) {
        sets[i].words[0] = (uint64_t(i) * 0x9E3779B97F4A7C15ull) | 1;
        sets[i].words[1] = 0x10;
    }
    return sets;
}

void BM_VariantForKeywords_Cached(benchmark::State& state)
{
    const std::vector<ShaderKeywordSet> sets = KeywordSets();
    Tessary::Program* program = VexilNew<Tessary::Program>(kMemShader, size_t(0), int32_t(1));
    program->SetProgramID(1);  // no variants: every answer is a cached null after the first round
    ShaderKeywordSet used;
    int32_t status = 0;
    for (const ShaderKeywordSet& set : sets)
        program->VariantForKeywords(set, used, status);
    for (auto _ : state) {
        for (const ShaderKeywordSet& set : sets)
            benchmark::DoNotOptimize(program->VariantForKeywords(set, used, status));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sets.size()));
    program->Release(kMemShader);
}
BENCHMARK(BM_VariantForKeywords_Cached);

struct StdKeywordSetHash {
    size_t operator()(const ShaderKeywordSet& set) const
    {
        return std::hash<uint64_t>()(set.words[0]) ^ (std::hash<uint64_t>()(set.words[1]) << 1);
    }
};

void BM_UnorderedMapFind_KeywordSet(benchmark::State& state)
{
    const std::vector<ShaderKeywordSet> sets = KeywordSets();
    std::unordered_map<ShaderKeywordSet, Tessary::SubProgram*, StdKeywordSetHash> map;
    for (const ShaderKeywordSet& set : sets)
        map.emplace(set, nullptr);
    for (auto _ : state) {
        for (const ShaderKeywordSet& set : sets)
            benchmark::DoNotOptimize(map.find(set)->second);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sets.size()));
}
BENCHMARK(BM_UnorderedMapFind_KeywordSet);
VEXIL_BENCHMARK_RATIO("BM_VariantForKeywords_Cached", "BM_UnorderedMapFind_KeywordSet", 1.0);

}  // namespace
