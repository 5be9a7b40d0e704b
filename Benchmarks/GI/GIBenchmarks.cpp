#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Foundation/AssetBundleFileSystem.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/Semaphore.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/GI/GIKit/GIDataFiles.h"
#include "Runtime/GI/GIKit/GIDataStore.h"
#include "Runtime/GI/GIKit/HLRTManager.h"
#include "Runtime/GI/TestSupport/GIDataWriter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pthread.h>
#include <string>
#include <vector>

namespace GIBenchmarkDetail {

// The bare form of one hand-off: threads that each wait on their own semaphore and report on another.
struct BareWorker {
    pthread_t thread{};
    Semaphore start;
    Semaphore done;
    std::atomic<bool> quit{false};
};

void* BareWorkerProcedure(void* data)
{
    BareWorker& worker = *static_cast<BareWorker*>(data);
    for (;;) {
        worker.start.WaitForSignal();
        if (worker.quit.load(std::memory_order_acquire))
            return nullptr;
        worker.done.Signal();
    }
}

// 64 systems' files in a temporary folder, for the loads.
struct LevelFolder {
    LevelFolder()
    {
        char pattern[] = "/tmp/GIBenchmarksXXXXXX";
        if (!mkdtemp(pattern))
            return;
        root = pattern;
        folder = root + "/GI/level";
        for (uint32_t i = 0; i < 64; ++i)
            systems.push_back(GIDataWriter::MakeSystem(1000 + i, 32, 32));
        ok = GIDataWriter::WriteFolder(folder, systems, {});
    }
    ~LevelFolder()
    {
        if (!root.empty())
            std::filesystem::remove_all(root);
    }
    std::string root;
    std::string folder;
    std::vector<GIDataWriter::System> systems;
    bool ok = false;
};

const char* const kSystemKinds[] = {"iws", "vis", "rsc", "taw", "rnt", "ecm"};

}  // namespace GIBenchmarkDetail

// One Execute of empty tasks over the "GIKitWorker" threads.
static void BM_HLRTExecuteRoundTrip(benchmark::State& state)
{
    const int32_t threads = int32_t(state.range(0));
    HLRTThreadGroup* group = new HLRTThreadGroup(threads);
    group->StartThreads();
    std::vector<gikit::WorkerTask> tasks(static_cast<size_t>(threads));
    for (int32_t i = 0; i < threads; ++i)
        tasks[size_t(i)] = gikit::WorkerTask{nullptr, nullptr, i};
    for (auto _ : state)
        group->Execute(tasks.data());
    group->Release();
}
BENCHMARK(BM_HLRTExecuteRoundTrip)->Arg(4)->UseRealTime();

// The same hand-off over bare pthreads woken by a semaphore each and joined at one.
static void BM_BareSemaphoreRoundTrip(benchmark::State& state)
{
    using GIBenchmarkDetail::BareWorker;
    const size_t threads = size_t(state.range(0));
    std::vector<BareWorker> workers(threads);
    for (BareWorker& worker : workers)
        pthread_create(&worker.thread, nullptr, &GIBenchmarkDetail::BareWorkerProcedure, &worker);
    for (auto _ : state) {
        for (BareWorker& worker : workers)
            worker.start.Signal();
        for (BareWorker& worker : workers)
            worker.done.WaitForSignal();
    }
    for (BareWorker& worker : workers) {
        worker.quit.store(true, std::memory_order_release);
        worker.start.Signal();
        pthread_join(worker.thread, nullptr);
    }
}
BENCHMARK(BM_BareSemaphoreRoundTrip)->Arg(4)->UseRealTime();
VEXIL_BENCHMARK_RATIO("BM_HLRTExecuteRoundTrip/4/real_time", "BM_BareSemaphoreRoundTrip/4/real_time", 2.0);

// 64 systems' files through the readers into the store, and the store cleared.
static void BM_GILoadLevel(benchmark::State& state)
{
    CreateFileSystemRegistry();
    {
        GIBenchmarkDetail::LevelFolder level;
        if (!level.ok)
            state.SkipWithError("the GI folder could not be written");
        GIDataStore store;
        for (auto _ : state) {
            for (const GIDataWriter::System& system : level.systems) {
                store.LoadSystemInputWorkspace(level.folder, system.hash);
                store.LoadSystemVisibility(level.folder, system.hash);
                store.LoadSystemCore(level.folder, system.hash);
                store.LoadSystemAlbedoWorkspace(level.folder, system.hash);
            }
            benchmark::DoNotOptimize(store.GetLoadedSystems().size());
            store.ClearAll();
        }
    }
    DestroyArchiveFileSystem();
    DestroyFileSystemRegistry();
}
BENCHMARK(BM_GILoadLevel)->Arg(64);

// The same files read whole with fread into aligned buffers.
static void BM_PlainReadFiles(benchmark::State& state)
{
    GIBenchmarkDetail::LevelFolder level;
    if (!level.ok)
        state.SkipWithError("the GI folder could not be written");
    std::vector<std::string> paths;
    for (const GIDataWriter::System& system : level.systems)
        for (const char* kind : GIBenchmarkDetail::kSystemKinds)
            paths.push_back(level.folder + "/" + GetGIDataFileName(system.hash, kind));
    for (auto _ : state) {
        std::vector<void*> buffers;
        for (const std::string& path : paths) {
            FILE* file = fopen(path.c_str(), "rb");
            if (!file)
                continue;
            fseek(file, 0, SEEK_END);
            const long size = ftell(file);
            fseek(file, 0, SEEK_SET);
            void* buffer = aligned_alloc(16, (size_t(size) + 15) & ~size_t(15));
            benchmark::DoNotOptimize(fread(buffer, 1, size_t(size), file));
            fclose(file);
            buffers.push_back(buffer);
        }
        for (void* buffer : buffers)
            free(buffer);
    }
}
BENCHMARK(BM_PlainReadFiles)->Arg(64);
VEXIL_BENCHMARK_RATIO("BM_GILoadLevel/64", "BM_PlainReadFiles/64", 2.0);
