// Loading one writer-made mesh of 65,000 vertices (normals, tangents, uv, colours, 4-bone skin) and about
// 128,000 triangles: read on the calling thread as the loading thread does, integrated and uploaded on the
// OpenGL ES device (llvmpipe, surfaceless). One pread of the file's bytes is the baseline; the load may take
// at most five times as long, in wall time and in the loading thread's CPU time. The two differ: the file reader
// hands every read to the asynchronous reader's thread and waits for it, so the bytes are copied off this thread
// and the wait (the read itself, and the wake-ups around it) shows in the wall time only. Deleting the loaded
// mesh between iterations is not timed.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct MeshFile {
    std::string folder;
    std::string path;
    size_t bytes = 0;
    bool ok = false;

    explicit MeshFile(int vertexCount)
    {
        char folderTemplate[] = "/tmp/vexil-load-mesh-XXXXXX";
        folder = mkdtemp(folderTemplate);
        path = folder + "/sharedassets0.assets";
        SetApplicationRootPath(folder.c_str());
        MemorySystem::Get().InitializeThreadTempAllocator(0);
        CreateFileSystemRegistry();
        RunRegisteredInitFunctions();
        if (!AsyncReadManager::Create())
            abort();
        StartObjectSystemForBenchmarks(&RegisterMeshClassLifecycles);
        if (PersistentManager::Instance() == nullptr)
            CreatePersistentManager();

        if (!StartGLESBenchmarkDevice())
            return;

        Mesh* mesh = MakeMesh(vertexCount);
        SerializedFileWriteOptions options;
        options.typeTrees = false;
        SerializedFileBuilder builder(options);
        builder.AddObject(*mesh, 1);
        if (!builder.WriteToFile(path))
            abort();
        DeleteObject(mesh);
        const int fd = open(path.c_str(), O_RDONLY);
        bytes = size_t(lseek(fd, 0, SEEK_END));
        close(fd);
        ok = true;
    }
    ~MeshFile()
    {
        unlink(path.c_str());
        rmdir(folder.c_str());
    }

    // A grid of side x side vertices (the last row short), two triangles per cell.
    static Mesh* MakeMesh(int vertexCount)
    {
        Mesh* mesh = static_cast<Mesh*>(
            CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        mesh->SetName("Grid");
        const int side = int(std::ceil(std::sqrt(double(vertexCount))));
        const size_t count = static_cast<size_t>(vertexCount);
        std::vector<Vector3f> positions(count), normals(count);
        std::vector<float> tangents(count * 4);
        std::vector<Vector2f> uvs(count);
        std::vector<ColorRGBA32> colors(count);
        std::vector<BoneInfluence> weights(count);
        for (int v = 0; v < vertexCount; ++v) {
            const float x = float(v % side), y = float(v / side);
            positions[size_t(v)] = Vector3f(x, y, std::sin(x * 0.1f));
            normals[size_t(v)] = Vector3f(0, 0, 1);
            tangents[size_t(v) * 4] = 1;
            tangents[size_t(v) * 4 + 3] = -1;
            uvs[size_t(v)] = Vector2f(x / float(side), y / float(side));
            colors[size_t(v)] = ColorRGBA32(UInt8(v), UInt8(v >> 8), 128, 255);
            BoneInfluence& b = weights[size_t(v)];
            for (int k = 0; k < 4; ++k) {
                b.weight[k] = 0.25f;
                b.boneIndex[k] = (v + k) % 16;
            }
        }
        mesh->SetVertices(positions.data(), UInt32(vertexCount));
        mesh->SetNormals(normals.data(), UInt32(vertexCount));
        mesh->SetTangents(tangents.data(), UInt32(vertexCount));
        mesh->SetUv(0, uvs.data(), UInt32(vertexCount));
        mesh->SetColors32(colors.data(), UInt32(vertexCount));
        std::vector<SInt32> triangles;
        for (int y = 0; y + 1 < side; ++y)
            for (int x = 0; x + 1 < side; ++x) {
                const int v = y * side + x;
                if (v + side + 1 >= vertexCount)
                    continue;
                triangles.insert(triangles.end(), {v, v + 1, v + side, v + 1, v + side + 1, v + side});
            }
        mesh->SetIndexData(triangles.data(), UInt32(triangles.size()), 0, kPrimitiveTriangles, 0);
        mesh->SetBoneWeights(weights.data(), UInt32(vertexCount));
        std::vector<Matrix4x4f> poses(16);
        for (Matrix4x4f& pose : poses)
            pose.SetIdentity();
        mesh->SetBindposes(poses.data(), 16);
        return mesh;
    }
};

MeshFile& TheMeshFile(int vertexCount)
{
    static MeshFile file(vertexCount);
    return file;
}
}  // namespace

static void BM_LoadMeshFile(benchmark::State& state)
{
    MeshFile& file = TheMeshFile(int(state.range(0)));
    if (!file.ok) {
        state.SkipWithError("no device");
        return;
    }
    PersistentManager& manager = GetPersistentManager();
    SInt64 pathID = 1;
    SInt32 instanceID = 0;
    for (auto _ : state) {
        LoadProgress progress;
        progress.total = 1;
        manager.Lock();
        manager.LoadFileCompletelyThreaded(file.path, &pathID, &instanceID, 1, true, &progress);
        manager.Unlock();
        manager.IntegrateAllPendingObjects();

        state.PauseTiming();
        Mesh* mesh = dynamic_cast<Mesh*>(PPtrToObject(instanceID));
        if (mesh == nullptr || mesh->GetVertexStream(0).buffer == nullptr) {
            state.SkipWithError("the mesh did not load and upload");
            break;
        }
        DeleteObject(mesh);
        manager.UnloadStream(file.path, true);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.bytes));
}
BENCHMARK(BM_LoadMeshFile)->Arg(65000)->Unit(benchmark::kMillisecond);

static void BM_PreadMeshFile(benchmark::State& state)
{
    MeshFile& file = TheMeshFile(int(state.range(0)));
    std::vector<char> buffer(file.bytes);
    for (auto _ : state) {
        const int fd = open(file.path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(pread(fd, buffer.data(), buffer.size(), 0));
        close(fd);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.bytes));
}
BENCHMARK(BM_PreadMeshFile)->Arg(65000)->Unit(benchmark::kMillisecond);

VEXIL_BENCHMARK_RATIO_WALL_AND_CPU("BM_LoadMeshFile/65000", "BM_PreadMeshFile/65000", 5.0);
