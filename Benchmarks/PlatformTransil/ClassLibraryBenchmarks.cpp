// The class library against plain C++: dictionary lookups by string key, float text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/NumberFormat.h"

using namespace Transil;

namespace {

// Keys like the names scripts look up ("enemy_1234"), in a shuffled lookup order.
std::vector<std::string> MakeKeys(int32_t count)
{
    std::vector<std::string> keys;
    // The multiplier and the prime modulus give a different number for each i below 100003, so no
    // key repeats: i = 1 gives "enemy_7919", and i = 13 gives 102947 % 100003, so "enemy_2944".
    for (int32_t i = 0; i < count; ++i)
        keys.push_back("enemy_" + std::to_string(i * 7919 % 100003));
    return keys;
}
std::vector<int32_t> LookupOrder(int32_t count)
{
    std::vector<int32_t> order(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    // The fixed seed gives both lookup benchmarks the same order, so they probe the same keys in
    // the same sequence.
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    return order;
}

}  // namespace

static void BM_DictionaryLookup(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    std::vector<std::string> keys = MakeKeys(count);
    std::vector<int32_t> order = LookupOrder(count);
    // Everything lives in script arrays held by a handle; the lookups use other string objects of
    // the same text, so every hit compares text.
    auto* dictionary = Dictionary<String*, int32_t>::New();
    Array<String*>* probes = Array<String*>::New(count);
    Array<Object*>* root = Array<Object*>::New(2);
    root->Set(0, dictionary);
    root->Set(1, probes);
    // Taken before the fill loop, so the strings made there can be reached from the root once they
    // are stored.
    uint32_t handle = GCHandleNew(root);
    for (int32_t i = 0; i < count; ++i) {
        // The stored value is the key's index, so probe i finds order[i]: with order[0] = 5, the
        // first lookup returns 5.
        dictionary->Add(String::New(keys[static_cast<size_t>(i)]), i);
        (*probes)[i] = String::New(keys[static_cast<size_t>(order[static_cast<size_t>(i)])]);
    }
    int32_t next = 0;
    for (auto _ : state) {
        int32_t value = dictionary->get_Item((*probes)[next]);
        benchmark::DoNotOptimize(value);
        // Wraps by comparison because count need not be a power of two.
        if (++next == count)
            next = 0;
    }
    GCHandleFree(handle);
}
BENCHMARK(BM_DictionaryLookup)->Arg(10000);

static void BM_StdUnorderedMapLookup(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    std::vector<std::string> keys = MakeKeys(count);
    std::vector<int32_t> order = LookupOrder(count);
    std::unordered_map<std::u16string, int> map;
    std::vector<std::u16string> probes;
    for (int32_t i = 0; i < count; ++i) {
        const std::string& key = keys[static_cast<size_t>(i)];
        // Keys hold only ASCII letters, digits and an underscore, so widening each char gives the
        // right UTF-16 text.
        map.emplace(std::u16string(key.begin(), key.end()), i);
        const std::string& probe = keys[static_cast<size_t>(order[static_cast<size_t>(i)])];
        probes.emplace_back(probe.begin(), probe.end());
    }
    int32_t next = 0;
    for (auto _ : state) {
        // The result is used without a test against end(), which holds only because each probe is
        // a copy of an inserted key.
        int value = map.find(probes[static_cast<size_t>(next)])->second;
        benchmark::DoNotOptimize(value);
        if (++next == count)
            next = 0;
    }
}
BENCHMARK(BM_StdUnorderedMapLookup)->Arg(10000);
VEXIL_BENCHMARK_RATIO("BM_DictionaryLookup/10000", "BM_StdUnorderedMapLookup/10000", 2.0);

namespace {

// Values of the magnitudes game text shows (scores, times, distances), fixed seed.
std::vector<float> FloatValues()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> values;
    // Every fourth value lies between about -30000 and 70000, the others between -30 and 70. A
    // draw of 0.5 becomes about 20000 at i = 4 and 20 at i = 5. The count must stay 1024 to match
    // the index mask in both loops below.
    for (int i = 0; i < 1024; ++i)
        values.push_back((unit(random) - 0.3f) * (i % 4 == 0 ? 100000.0f : 100.0f));
    return values;
}

}  // namespace

// The script-facing path: a float to a new script string in "F2".
static void BM_FormatFloat_F2(benchmark::State& state)
{
    std::vector<float> values = FloatValues();
    String* format = String::New("F2");
    // The format string is made once, outside the timing, and the handle holds it until the loop
    // ends; the result strings are not held.
    uint32_t handle = GCHandleNew(format);
    size_t next = 0;
    for (auto _ : state) {
        String* text = FormatFloating(values[next], true, format);
        benchmark::DoNotOptimize(text);
        // The mask wraps the index without a branch: 1023 + 1 = 1024, and 1024 & 1023 = 0.
        next = (next + 1) & 1023;
    }
    GCHandleFree(handle);
}
BENCHMARK(BM_FormatFloat_F2);

static void BM_Snprintf_F2(benchmark::State& state)
{
    std::vector<float> values = FloatValues();
    char buffer[64];
    size_t next = 0;
    for (auto _ : state) {
        // The longest text these values give, such as "-29999.99", has nine characters, well
        // within the buffer.
        int length = std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(values[next]));
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(buffer);
        next = (next + 1) & 1023;
    }
}
BENCHMARK(BM_Snprintf_F2);
VEXIL_BENCHMARK_RATIO("BM_FormatFloat_F2", "BM_Snprintf_F2", 2.0);
