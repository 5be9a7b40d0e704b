// Transil against its baselines: the raw collector, a C++ virtual call.
#define GC_THREADS 1
#include <gc/gc.h>

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/RuntimeApi.h"
#include "Platform/Transil/String.h"

using namespace Transil;

namespace {

// The benchmark main runs on the thread that ran static initialisation.
RuntimeApi::Domain* const g_Domain = RuntimeApi::Initialize("Transil Root Domain");

struct Adder : Object {
    TRANSIL_CLASS(Adder);
    int32_t m_Bias;
    int32_t m_Spare[6];  // 48 bytes in all
    int32_t Add(int32_t a, int32_t b) { return a + b + m_Bias; }
};
TRANSIL_DEFINE_CLASS(Adder, "Benchmarks", "Adder", "Benchmarks", Object)
{
    TRANSIL_FIELD(m_Bias);
    TRANSIL_METHOD(Add);
}

Enumerator Forever()
{
    for (int32_t i = 0;; ++i)
        co_yield nullptr;
}

struct VirtualAdder {
    virtual ~VirtualAdder() = default;
    virtual int32_t Add(int32_t a, int32_t b) = 0;
};
// Out of line, as a call into another module would be: the baseline is a real indirect call.
struct ConcreteAdder final : VirtualAdder {
    int32_t m_Bias = 0;
    __attribute__((noinline)) int32_t Add(int32_t a, int32_t b) override { return a + b + m_Bias; }
};

}  // namespace

static void BM_GCMallocRaw(benchmark::State& state)
{
    for (auto _ : state) {
        void* block = GC_MALLOC(sizeof(Adder));
        benchmark::DoNotOptimize(block);
    }
}
BENCHMARK(BM_GCMallocRaw);

static void BM_NewObject(benchmark::State& state)
{
    Class* klass = Adder::StaticClass();
    NewObject(klass);  // warm-up: record set up, static initialiser run
    for (auto _ : state) {
        Object* object = NewObject(klass);
        benchmark::DoNotOptimize(object);
    }
}
BENCHMARK(BM_NewObject);
VEXIL_BENCHMARK_RATIO("BM_NewObject", "BM_GCMallocRaw", 1.3);

static void BM_DirectVirtualCall(benchmark::State& state)
{
    ConcreteAdder concrete;
    VirtualAdder* adder = &concrete;
    int32_t a = 1, b = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(adder);  // keeps the call virtual
        int32_t result = adder->Add(a, b);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_DirectVirtualCall);

static void BM_InvokeThunk(benchmark::State& state)
{
    Adder* adder = static_cast<Adder*>(NewObject(Adder::StaticClass()));
    const Method* add = Adder::StaticClass()->FindMethod("Add", 2);
    int32_t a = 1, b = 2;
    void* args[] = {&a, &b};
    for (auto _ : state) {
        Object* exception;
        int32_t result;
        Invoke(add, adder, args, &exception, kInvokePointers, &result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_InvokeThunk);
VEXIL_BENCHMARK_RATIO("BM_InvokeThunk", "BM_DirectVirtualCall", 3.0);

// One coroutine step the way the engine makes it: MoveNext found through the interface, invoked
// through its record, the bool result unboxed.
static void BM_CoroutineStep(benchmark::State& state)
{
    Iterator* iterator = Forever();
    const Method* moveNext = GetVirtualMethod(iterator, IEnumerator::StaticClass()->FindMethod("MoveNext"));
    for (auto _ : state) {
        Object* exception;
        bool more;
        Invoke(moveNext, iterator, nullptr, &exception, kInvokePointers, &more);
        benchmark::DoNotOptimize(more);
    }
}
BENCHMARK(BM_CoroutineStep);

static void BM_StringFromUtf8(benchmark::State& state)
{
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += static_cast<char>('a' + i % 26);
    for (auto _ : state) {
        String* string = String::New(text.data(), text.size());
        benchmark::DoNotOptimize(string);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StringFromUtf8)->Arg(64);
