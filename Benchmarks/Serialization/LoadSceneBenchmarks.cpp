// Loading a scene file of game objects with transforms (written by the file writer, without type trees, as
// the player's data is): read on the calling thread as the loading thread does, then integrated (registered
// and awoken). Items are the objects loaded: a game object and its transform per node. Reading the same
// bytes with one pread is the baseline. Deleting the loaded objects between iterations is not timed.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {
// Nodes form a tree in breadth-first order: node i hangs under node (i - 1) / 4, so nodes 1 to 4
// are children of node 0 and nodes 5 to 8 are children of node 1.
constexpr int kChildrenPerNode = 4;

struct SceneFile {
    std::string folder;
    std::string path;
    std::vector<SInt64> pathIDs;  // game object 2i + 1, its transform 2i + 2
    // Length of the written file, which sizes the pread buffer and gives the byte count of an
    // iteration in both benchmarks.
    size_t bytes = 0;

    // Starts the engine parts, builds the tree in memory, writes it out and destroys it again, so
    // that what the benchmarks find is the file and not the source objects.
    explicit SceneFile(int nodes)
    {
        // Files are found through the file system registry and read through the asynchronous reader.
        MemorySystem::Get().InitializeThreadTempAllocator(0);
        CreateFileSystemRegistry();
        RunRegisteredInitFunctions();
        if (!AsyncReadManager::Create())
            abort();
        StartObjectSystemForBenchmarks();
        // Each benchmark below holds a scene of its own, so this constructor can run twice in one
        // process; an existing manager is kept.
        if (PersistentManager::Instance() == nullptr)
            CreatePersistentManager();
        // mkdtemp writes the chosen name over the X characters, so the template must be a writable
        // array.
        char folderTemplate[] = "/tmp/vexil-load-scene-XXXXXX";
        folder = mkdtemp(folderTemplate);
        path = folder + "/level0";

        SerializedFileWriteOptions options;
        options.typeTrees = false;
        SerializedFileBuilder builder(options);
        std::vector<Transform*> transforms;
        for (int i = 0; i < nodes; ++i) {
            auto* gameObject = static_cast<Vexil::GameObject*>(CreateObjectFromClassID(
                Vexil::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            gameObject->SetName("Node");
            auto* transform = static_cast<Transform*>(
                CreateObjectFromClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            transform->Reset();
            transform->SetLocalPosition(Vector3f(float(i), 1.0f, 2.0f));
            gameObject->AddComponentInternal(transform);
            // The parent index is smaller than i, so the parent is already in the vector: node 7
            // takes (7 - 1) / 4 = 1. Node 0 stays the root; without the test it would index an
            // empty vector.
            if (i > 0)
                transform->SetParent(transforms[size_t((i - 1) / kChildrenPerNode)], kDisableTransformMessage);
            transforms.push_back(transform);
            builder.AddObject(*gameObject, 2 * i + 1);
            builder.AddObject(*transform, 2 * i + 2);
            pathIDs.push_back(2 * i + 1);
            pathIDs.push_back(2 * i + 2);
        }
        if (!builder.WriteToFile(path))
            abort();
        // Node 0 is the ancestor of all the others, so one call removes the whole tree. It has to
        // follow WriteToFile, since the builder was given these objects.
        DestroyGameObjectHierarchy(transforms[0]->GetGameObject());
        const int fd = open(path.c_str(), O_RDONLY);
        bytes = size_t(lseek(fd, 0, SEEK_END));
        close(fd);
    }
    // rmdir removes only an empty folder, so the file goes first.
    ~SceneFile()
    {
        unlink(path.c_str());
        rmdir(folder.c_str());
    }
};
}  // namespace

static void BM_LoadSceneFile(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count; the scene is built on the first call and its size comes from that call's
    // argument.
    static SceneFile scene(int(state.range(0)));
    PersistentManager& manager = GetPersistentManager();
    // Filled by the load in the order of pathIDs: entry 0 belongs to the root game object, the
    // last entry to the last node's transform.
    std::vector<SInt32> instanceIDs(scene.pathIDs.size());
    for (auto _ : state) {
        LoadProgress progress;
        progress.total = float(scene.pathIDs.size());
        manager.Lock();
        manager.LoadFileCompletelyThreaded(scene.path, scene.pathIDs.data(), instanceIDs.data(),
                                           SInt32(scene.pathIDs.size()), true, &progress);
        manager.Unlock();
        manager.IntegrateAllPendingObjects();

        // The first and last objects stand for the whole load in this check. Destroying the root
        // and unloading the stream lets the next iteration start from the file again.
        state.PauseTiming();
        Object* root = PPtrToObject(instanceIDs[0]);
        if (root == nullptr || PPtrToObject(instanceIDs.back()) == nullptr) {
            state.SkipWithError("the scene did not load");
            break;
        }
        DestroyGameObjectHierarchy(*static_cast<Vexil::GameObject*>(root));
        manager.UnloadStream(scene.path, true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.pathIDs.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scene.bytes));
}
BENCHMARK(BM_LoadSceneFile)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_PreadFile(benchmark::State& state)
{
    // A second scene, separate from the load benchmark's but built from the same argument, so both
    // have equal item and byte counts.
    static SceneFile scene(int(state.range(0)));
    std::vector<char> buffer(scene.bytes);
    for (auto _ : state) {
        const int fd = open(scene.path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(pread(fd, buffer.data(), buffer.size(), 0));
        close(fd);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.pathIDs.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scene.bytes));
}
BENCHMARK(BM_PreadFile)->Arg(10000)->Unit(benchmark::kMillisecond);

// 10000 nodes are 20000 objects, so 250000 a second allows 80 ms for one load.
VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND("BM_LoadSceneFile/10000", 250000);
