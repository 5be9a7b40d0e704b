/*
 * Times the GI kit's thread hand-off, its level load and its unchanged frame, and beside each a
 * bare form of comparable work. VEXIL_BENCHMARK_RATIO ties each pair together by the two benchmark
 * names and a ratio. The load, read and frame benchmarks work on a LevelFolder, which writes its
 * files to a temporary folder and removes them in its destructor. The frame and hash benchmarks
 * share SceneLights, so both hash the same records. The benchmarks that create the file system
 * registry tear it down after their folder, store or kit is gone.
 */
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Foundation/AssetBundleFileSystem.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/Semaphore.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/GI/GIKit/GIDataFiles.h"
#include "Runtime/GI/GIKit/GIDataStore.h"
#include "Runtime/GI/GIKit/HLRTManager.h"
#include "Runtime/GI/GISceneManager.h"
#include "Runtime/GI/TestSupport/GIDataWriter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pthread.h>
#include <string>
#include <vector>

namespace GIBenchmarkDetail {

// The bare form of one hand-off: threads that each wait on their own semaphore and report on another.
struct BareWorker {
    // The thread works on this object's address from pthread_create on, so the object must stay in
    // place until the join.
    pthread_t thread{};
    Semaphore start;
    Semaphore done;
    std::atomic<bool> quit{false};
};

void* BareWorkerProcedure(void* data)
{
    BareWorker& worker = *static_cast<BareWorker*>(data);
    // A wake-up means either a round or the end, so quit is read after each wait. Whoever stops
    // the thread sets quit first and signals start second.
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
        // mkdtemp writes the new name over the six X's, so the pattern has to be a writable array.
        // On failure root stays empty, ok stays false and the destructor removes nothing.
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

// BM_PlainReadFiles builds one path per system and kind: 64 x 6 = 384.
const char* const kSystemKinds[] = {"iws", "vis", "rsc", "taw", "rnt", "ecm"};

// 100 fixed lights of the scene, as the light tracking reads them.
std::vector<GILightRecord>& SceneLights()
{
    static std::vector<GILightRecord> lights = [] {
        std::vector<GILightRecord> made(100);
        for (size_t i = 0; i < made.size(); ++i) {
            GILightRecord& light = made[i];
            // Light 9, for example, gets type 0, x 9, z 9 % 7 = 2, range 19, intensity 1 + 9 % 5 =
            // 5 and instance ID 10.
            light.type = int32_t(i % 3);
            light.lightmapping = 1;
            light.localToWorld.SetIdentity();
            light.localToWorld[12] = float(i);
            light.localToWorld[14] = float(i % 7);
            light.range = 10.0f + float(i);
            light.spotAngle = 30.0f;
            light.color[0] = light.color[1] = light.color[2] = light.color[3] = 1.0f;
            light.intensity = 1.0f + float(i % 5);
            light.instanceID = int32_t(i + 1);
        }
        return made;
    }();
    return lights;
}

// GISceneManager gets this as a callback. The hashes are computed anew on each call, which is the
// cost BM_PlainLightHashLoop repeats without the manager.
void CollectSceneLights(int32_t mask, GILightSet& lights)
{
    for (const GILightRecord& light : SceneLights())
        if (GILightMatchesMask(light.type, light.lightmapping, mask))
            lights.push_back(GILightEntry{HashGILight(light), light.instanceID});
}

int32_t ReadBenchmarkGIMode() { return 1; }

// A client with every phase whose late step runs the kit's update.
class KitClient : public GISceneManagerClient {
public:
    explicit KitClient(HLRTManager& kit) : m_Kit(kit) {}
    uint32_t GetUpdateFlags() const override { return 0x78; }
    // Brings the kit's update into registry.Update(), so one timed call covers both the light
    // comparison and the kit.
    void UpdateLate() override { m_Kit.Update(); }

private:
    // Not owned: the kit has to outlive the client.
    HLRTManager& m_Kit;
};

}  // namespace GIBenchmarkDetail

// One Execute of empty tasks over the "GIKitWorker" threads.
static void BM_HLRTExecuteRoundTrip(benchmark::State& state)
{
    const int32_t threads = int32_t(state.range(0));
    HLRTThreadGroup* group = new HLRTThreadGroup(threads);
    group->StartThreads();
    std::vector<gikit::WorkerTask> tasks(static_cast<size_t>(threads));
    // Both pointers are null, so a round measures the waking and joining of the threads and no
    // work of their own.
    for (int32_t i = 0; i < threads; ++i)
        tasks[size_t(i)] = gikit::WorkerTask{nullptr, nullptr, i};
    for (auto _ : state)
        group->Execute(tasks.data());
    group->Release();
}
// This thread mostly waits for others, so wall-clock time is measured. The library appends /4 for
// the argument and /real_time for this setting, and the ratio line below must spell the names the
// same way.
BENCHMARK(BM_HLRTExecuteRoundTrip)->Arg(4)->UseRealTime();

// The same hand-off over bare pthreads woken by a semaphore each and joined at one.
static void BM_BareSemaphoreRoundTrip(benchmark::State& state)
{
    using GIBenchmarkDetail::BareWorker;
    const size_t threads = size_t(state.range(0));
    // Sized once and not grown afterwards: the threads hold pointers to the elements, and the
    // atomic member keeps a BareWorker from being moved.
    std::vector<BareWorker> workers(threads);
    for (BareWorker& worker : workers)
        pthread_create(&worker.thread, nullptr, &GIBenchmarkDetail::BareWorkerProcedure, &worker);
    for (auto _ : state) {
        // Every start is signalled before the first wait, so the workers can overlap. One loop
        // doing both would run them one after another.
        for (BareWorker& worker : workers)
            worker.start.Signal();
        for (BareWorker& worker : workers)
            worker.done.WaitForSignal();
    }
    for (BareWorker& worker : workers) {
        // The worker looks at quit when it wakes. With the two steps swapped it could read false,
        // go back to waiting, and leave the join hanging.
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
    // Needed before the store reads files. The inner block ends the store and the folder before
    // the file systems are destroyed below.
    CreateFileSystemRegistry();
    {
        GIBenchmarkDetail::LevelFolder level;
        // After SkipWithError the timed loop runs no iterations, and the function still falls
        // through to its clean-up.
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
            // Emptying the store makes the next iteration load the level again; the clearing is
            // part of the measured time.
            store.ClearAll();
        }
    }
    DestroyArchiveFileSystem();
    DestroyFileSystemRegistry();
}
// The 64 only shapes the name: the body does not read it, and LevelFolder sets the count.
BENCHMARK(BM_GILoadLevel)->Arg(64);

// The same files read whole with fread into aligned buffers.
static void BM_PlainReadFiles(benchmark::State& state)
{
    GIBenchmarkDetail::LevelFolder level;
    if (!level.ok)
        state.SkipWithError("the GI folder could not be written");
    // The paths are made ahead of the loop, so building strings is not timed.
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
            // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding
            // up: 33 bytes become 48, and 48 stay 48.
            void* buffer = aligned_alloc(16, (size_t(size) + 15) & ~size_t(15));
            benchmark::DoNotOptimize(fread(buffer, 1, size_t(size), file));
            fclose(file);
            buffers.push_back(buffer);
        }
        // Freed after the last read, so the buffers of the whole level are held at once.
        for (void* buffer : buffers)
            free(buffer);
    }
}
BENCHMARK(BM_PlainReadFiles)->Arg(64);
VEXIL_BENCHMARK_RATIO("BM_GILoadLevel/64", "BM_PlainReadFiles/64", 2.0);

// One frame of slot 28's phases with nothing changed: 100 lights hashed and their set compared, the environment
// hash compared, and one kit update over 64 systems and 100 lights with nothing to solve.
static void BM_GIUnchangedFrame(benchmark::State& state)
{
    CreateFileSystemRegistry();
    {
        GIBenchmarkDetail::LevelFolder level;
        std::vector<gikit::RadSystemCore*> cores;
        for (const GIDataWriter::System& system : level.systems) {
            gikit::RadSystemCore* core = nullptr;
            // A core that cannot be read is left out, and the count check below then skips the
            // timing.
            if (ReadGISystemCoreFile(core, level.folder, system.hash))
                cores.push_back(core);
        }
        if (cores.size() != 64)
            state.SkipWithError("the systems could not be read");
        HLRTManager* kit = CreateHLRTManager(1, nullptr);
        for (gikit::RadSystemCore* core : cores) {
            gikit::CpuSystem* system = kit->AllocateSystem(core);
            kit->AddSystem(system);
            kit->SetUpdateCounter(system->GetGuid(), 0);
        }
        for (const GILightRecord& light : GIBenchmarkDetail::SceneLights()) {
            gikit::InputLight input{};
            input.type = gikit::kLightPoint;
            input.color[0] = light.intensity;
            const Hash128 hash = HashGILight(light);
            gikit::Guid guid;
            // The light's hash doubles as its guid: its leading bytes fill the guid's words.
            memcpy(guid.words, hash.bytes, sizeof(guid.words));
            kit->UpdateLight(guid, input);
        }
        GISceneManager registry(&GIBenchmarkDetail::ReadBenchmarkGIMode, &GIBenchmarkDetail::CollectSceneLights);
        GIBenchmarkDetail::KitClient client(*kit);
        registry.AddClient(&client);
        registry.Update();  // the first frame takes the lights in
        for (auto _ : state)
            registry.Update();
        // The client goes first because it refers to the kit, then the kit, and last the cores,
        // which this function frees itself.
        registry.RemoveClient(&client);
        kit->Clear();
        kit->Release();
        for (gikit::RadSystemCore* core : cores)
            gikit::FreeObject(core);
    }
    DestroyArchiveFileSystem();
    DestroyFileSystemRegistry();
}
BENCHMARK(BM_GIUnchangedFrame)->Name("BM_GIUnchangedFrame/64x100");

// The plain form: the same 100 light records hashed with the same hash, and 64 stored 128-bit hashes compared.
static void BM_PlainLightHashLoop(benchmark::State& state)
{
    const std::vector<GILightRecord>& lights = GIBenchmarkDetail::SceneLights();
    std::vector<Hash128> stored(64);
    // Takes the first 64 lights, so SceneLights must hold at least that many.
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i] = HashGILight(lights[i]);
    // A copy, so all 64 pairs are equal and each comparison has to cover the full 16 bytes.
    std::vector<Hash128> current(stored);
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const GILightRecord& light : lights)
            sum += HashGILight(light).bytes[0];
        size_t equal = 0;
        for (size_t i = 0; i < stored.size(); ++i)
            equal += memcmp(stored[i].bytes, current[i].bytes, 16) == 0 ? 1 : 0;
        // Handing both results over keeps the compiler from dropping the loops that made them.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(equal);
    }
}
BENCHMARK(BM_PlainLightHashLoop)->Name("BM_PlainLightHashLoop/64x100");
VEXIL_BENCHMARK_RATIO("BM_GIUnchangedFrame/64x100", "BM_PlainLightHashLoop/64x100", 2.0);
