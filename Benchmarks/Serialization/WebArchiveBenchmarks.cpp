// Web archives and asset bundles. BM_WebArchiveDecompress: a "VexilWeb" archive's data through the compressed
// memory stream in 64 KiB pieces, as a download feeds it, its files written into the memory file system; the
// baseline BM_LzmaDecodeRaw decodes the same LZMA stream in one call into one buffer. BM_AssetBundleLoadAll: a
// bundle of small objects opened from memory and every asset loaded (items are objects).
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Persistence/AssetBundle.h"
#include "Runtime/Persistence/PersistenceRegistration.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/WebArchive.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// Defined in LzmaOneCallBaseline.cpp and declared by hand, so a change to the parameters there
// must be repeated here or the program won't link.
size_t DecodeLzmaAloneInOneCall(const uint8_t* input, size_t inputSize, uint8_t* output, size_t outputSize);

namespace {

// Step of the feeding loop and the largest piece given to the stream.
constexpr size_t kFeedPiece = 64 * 1024;

// Both fixtures call this first, and the flag lets the work run once. Other benchmarks in the same
// program may have started some parts already, which is why the registry and the persistent
// manager are created only when absent.
void StartEngineParts()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    MemorySystem::Get().InitializeThreadTempAllocator(0);
    if (GetFileSystem() == nullptr)
        CreateFileSystemRegistry();
    RunRegisteredInitFunctions();
    if (!AsyncReadManager::Create())
        std::abort();
    // The bundle class must be registered with the object model: a start without it is redone.
    if (ObjectSystemStartedForBenchmarks() && GetClassRecord(AssetBundle::GetClassIDStatic()) == nullptr)
        StopObjectSystemForBenchmarks();
    StartObjectSystemForBenchmarks(&RegisterPersistenceClassLifecycles);
    if (PersistentManager::Instance() == nullptr)
        CreatePersistentManager();
}

// 16 MiB of data in files of 1 MiB: text-like runs and noise, about what bundles of meshes and textures give.
struct CompressedArchive {
    std::vector<UInt8> lzma;  // the data stream as stored: the LZMA header and stream
    // Length of the uncompressed stream, against which both decoders' results are checked.
    size_t dataSize = 0;

    explicit CompressedArchive(int mebibytes)
    {
        StartEngineParts();
        // A fixed seed gives the same noise on each run, so compressed size and timings stay
        // comparable.
        std::mt19937 random(5);
        std::vector<WebArchiveFileData> files(static_cast<size_t>(mebibytes));
        for (size_t f = 0; f < files.size(); ++f) {
            files[f].name = "CAB-bench/file" + std::to_string(f);
            files[f].bytes.resize(1 << 20);
            // Blocks of 256 bytes follow a cycle of three: bytes 0 to 255 are noise, 256 to 767
            // repeat the text, 768 to 1023 are noise again. The text has 19 characters, so i % 19
            // never reaches its terminator; byte 256 takes index 9, the 'h'.
            for (size_t i = 0; i < files[f].bytes.size(); ++i)
                files[f].bytes[i] = (i / 256) % 3 == 0 ? UInt8(random()) : UInt8("vexil archive data "[i % 19]);
        }
        const std::vector<UInt8> data = BuildWebArchiveDataStream(files);
        dataSize = data.size();
        if (!LzmaAloneCompress(data, 6, lzma))
            std::abort();
    }
};

// Built on first use and shared, so the two decoders work on identical bytes and the slow
// compression is done once.
CompressedArchive& Archive16()
{
    static CompressedArchive archive(16);
    return archive;
}

}  // namespace

static void BM_WebArchiveDecompress(benchmark::State& state)
{
    CompressedArchive& archive = state.range(0) == 16 ? Archive16() : *new CompressedArchive(int(state.range(0)));
    for (auto _ : state) {
        // One stream takes one archive from start to end, so each iteration needs a new one. It is
        // on the heap so that its deletion can be put where the timer is stopped.
        auto* stream = new CompressedFileStreamMemory();
        // The last piece may be shorter: 150000 bytes would go in as 65536, 65536 and 18928.
        for (size_t at = 0; at < archive.lzma.size(); at += kFeedPiece)
            stream->Process(archive.lzma.data() + at, std::min(kFeedPiece, archive.lzma.size() - at));
        stream->Finish();
        // Read before the stream is deleted. The size comparison also catches output that falls
        // short without an error being reported.
        const bool complete = !stream->HasError() && stream->GetProcessedSize() == archive.dataSize;
        // The memory files go with the stream; freeing them is not the decompression.
        state.PauseTiming();
        delete stream;
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("the archive did not decompress");
            break;
        }
    }
    // Decompressed bytes are counted here and in the baseline, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(archive.dataSize));
}
BENCHMARK(BM_WebArchiveDecompress)->Arg(16)->Unit(benchmark::kMillisecond);

static void BM_LzmaDecodeRaw(benchmark::State& state)
{
    // The argument is not read here; it gives the benchmark its "/16" name, and the data is the
    // shared archive.
    CompressedArchive& archive = Archive16();
    // Allocated once, ahead of the timed loop, at exactly the expected output size.
    std::vector<UInt8> output(archive.dataSize);
    for (auto _ : state) {
        const size_t produced =
            DecodeLzmaAloneInOneCall(archive.lzma.data(), archive.lzma.size(), output.data(), output.size());
        // The decoder returns 0 on an error, so this one test covers both failure and short
        // output.
        if (produced != archive.dataSize) {
            state.SkipWithError("the one-call decode failed");
            break;
        }
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(archive.dataSize));
}
BENCHMARK(BM_LzmaDecodeRaw)->Arg(16)->Unit(benchmark::kMillisecond);

namespace {

// A bundle of game objects, one asset each, its serialized file kept in the memory file system.
struct BundleInMemory {
    std::string path;
    explicit BundleInMemory(int objects)
    {
        StartEngineParts();
        AssetBundleDescription description;
        description.fileName = "CAB-benchmark";
        std::vector<Vexil::GameObject*> made;
        for (int i = 0; i < objects; ++i) {
            auto* gameObject = static_cast<Vexil::GameObject*>(CreateObjectFromClassID(
                Vexil::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            gameObject->SetName(("Object" + std::to_string(i)).c_str());
            made.push_back(gameObject);
            // Path ids start at 2: object 0 gets 2 and object 999 gets 1001. The bundle object
            // itself is looked up under kAssetBundlePathID.
            description.objects.push_back({gameObject, SInt64(i + 2)});
            // Each asset lists its own game object and nothing else, so the number of assets
            // loaded should equal the number of objects made.
            description.assets.push_back({"assets/object" + std::to_string(i), gameObject, {gameObject}});
        }
        SerializedFileWriteOptions options;
        options.typeTrees = false;
        std::vector<UInt8> bytes;
        if (!WriteAssetBundleFile(description, options, bytes))
            std::abort();
        // The description holds plain pointers to these objects, so they must live until the
        // bundle is written. Destroying them afterwards leaves the bundle's bytes as the source
        // for the loads.
        for (Vexil::GameObject* gameObject : made)
            DestroyObjectByInstanceID(gameObject->GetInstanceID());
        // The mount and the directory come before the write, since the path lies inside the memory
        // file system.
        GetFileSystem()->MountMemoryFileSystem();
        path = "mem:/benchmark/CAB-benchmark";
        GetFileSystem()->CreateDirectoryRecursive("mem:/benchmark");
        if (!WriteBytesToFile(bytes.data(), bytes.size(), path.c_str()))
            std::abort();
    }
};

}  // namespace

static void BM_AssetBundleLoadAll(benchmark::State& state)
{
    static BundleInMemory bundleFile(int(state.range(0)));
    PersistentManager& manager = GetPersistentManager();
    // Outlives the loop for the check after it, and holds the count of the latest iteration.
    size_t loaded = 0;
    for (auto _ : state) {
        // The name given here is the one used below to resolve the bundle object and to unload the
        // stream, so the three must stay the same.
        if (!manager.LoadExternalStream("CAB-benchmark", bundleFile.path, 256, 0, -1)) {
            state.SkipWithError("the bundle's file did not open");
            break;
        }
        // The lookup asks for the AssetBundle class, which is what makes the cast valid; a null
        // result ends the run below.
        auto* bundle = static_cast<AssetBundle*>(PPtrToObjectOfClass(
            manager.ResolveFileObjectID("CAB-benchmark", kAssetBundlePathID), AssetBundle::GetClassIDStatic()));
        if (bundle == nullptr) {
            state.SkipWithError("no bundle");
            break;
        }
        std::vector<Object*> assets;
        bundle->LoadAssetWithSubAssets("", AssetBundle::TypeFilter(), assets);
        loaded = assets.size();

        // Assets, bundle and stream are released off the clock, so the next iteration has to open
        // the file and load the objects again.
        state.PauseTiming();
        for (Object* asset : assets)
            DestroyObjectByInstanceID(asset->GetInstanceID());
        DestroyObjectByInstanceID(bundle->GetInstanceID());
        manager.UnloadStream("CAB-benchmark", true);
        state.ResumeTiming();
    }
    // Still 0 if the first iteration broke off early, so that case fails this test as well.
    if (loaded != size_t(state.range(0)))
        state.SkipWithError("not every asset loaded");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(loaded));
}
BENCHMARK(BM_AssetBundleLoadAll)->Arg(1000)->Unit(benchmark::kMillisecond);

// Both names end in the argument passed to Arg, so changing it there means changing these strings.
VEXIL_BENCHMARK_RATIO("BM_WebArchiveDecompress/16", "BM_LzmaDecodeRaw/16", 1.3);
// With 1000 objects in an iteration, 200000 a second allows 5 ms to open the bundle and load them.
VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND("BM_AssetBundleLoadAll/1000", 200000);
