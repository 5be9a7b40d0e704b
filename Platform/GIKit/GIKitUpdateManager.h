#pragma once
// Stand-in for the realtime GI kit's update manager: systems and probe sets made from the precomputed data,
// lights and environments sent by the engine, and one update that solves, on the engine's thread group, a
// deterministic stand-in of the lighting (no real GI). Commands are queued by the calls and applied by the next
// update or flush, on the caller's thread. The output callbacks (bind, commit) are called only from the thread
// that calls the update; the worker threads write pixels only.
#include "Platform/GIKit/GIKit.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace gikit {

// One task per worker thread: the kit's worker object, an optional stop query and the thread's index.
struct WorkerTask {
    void* worker;
    const std::atomic<bool>* stop;  // non-null and true: the worker stops stepping
    int32_t threadIndex;
};
// The kit's worker step: one piece of the task's work; 1 while more remains for this thread, else 0 (at once for
// a null worker, an empty task).
int RunWorkerStep(void* worker, int32_t threadIndex);

// The kit's output encoding: RGBM with a range of 8 (m the largest channel over 8, rounded up to a byte; the colour
// divided by m x 8).
void EncodeRGBM(const float color[3], uint8_t* out);

// The engine's worker threads.
class IThreadGroup {
public:
    virtual void Release() = 0;
    virtual void StartThreads() = 0;
    virtual void StopThreads() = 0;
    virtual int32_t GetThreadCount() const = 0;
    // Runs tasks[i] on thread i (GetThreadCount tasks) and returns when all are done.
    virtual void Execute(WorkerTask* tasks) = 0;

protected:
    virtual ~IThreadGroup() = default;
};

// A texture the engine made for the kit: the updater gives the CPU pixels of its faces (the kit's workers may
// write them) and uploads them at Commit (called from the thread that calls the update only).
class IGpuTextureUpdater {
public:
    virtual void Release() = 0;
    virtual uint8_t* GetFacePixels(int32_t face) = 0;
    virtual int32_t GetRowBytes() const = 0;
    virtual int32_t GetQuery() const { return -1; }
    virtual int32_t GetMipCount() const = 0;
    virtual void Commit() = 0;
    virtual void BeginWrite() {}
    virtual void EndWrite() {}
    virtual void Invalidate() {}
    virtual bool HasId(int32_t id) const = 0;

protected:
    virtual ~IGpuTextureUpdater() = default;
};

class IGpuTexture {
public:
    virtual void Release() = 0;
    virtual IGpuTextureUpdater* GetUpdater() = 0;

protected:
    virtual ~IGpuTexture() = default;
};

// The engine's GPU textures for the kit. Only dynamic cube maps are ever asked for; the other requests answer
// null.
class IGpuTextureAllocator {
public:
    virtual ~IGpuTextureAllocator() = default;
    virtual IGpuTexture* Allocate2DTexture(int32_t, int32_t, int32_t) { return nullptr; }
    virtual IGpuTexture* AllocateTexture(int32_t, int32_t) { return nullptr; }
    virtual IGpuTexture* AllocateCubeMapTexture(int32_t size, int32_t cubeMapId) = 0;
    virtual IGpuTexture* AllocateVolumeTexture(int32_t, int32_t, int32_t) { return nullptr; }
};

struct UpdateManagerProperties {
    IGpuTextureAllocator* textureAllocator = nullptr;
    IThreadGroup* threadGroup = nullptr;  // owned by the manager from its construction: released with it
};

struct UpdateManagerWorkerProperties {
    int32_t mode = 1;
    float indirectOutputScale = 1.0f;
    float bounceScale = 0.9f;
    float fixedScale = 0.75f;
    float temporalCoherenceThreshold = 1.0f;
    float convergence = 0.0625f;
    float fixedWeight = 1.0f;
    uint8_t flags[5] = {0, 0, 1, 1, 1};
    uint8_t forceSend = 0;
};

// The kit's shared light falloff table: two zero words, then 13 samples of the attenuation at the normalised
// distances (distance / range) of kFalloffDistances, the farthest first.
struct FalloffTable {
    float header[2];
    float samples[13];
};
inline constexpr float kFalloffDistances[13] = {0.681385f, 0.534522f, 0.443203f, 0.377964f, 0.327327f, 0.285714f, 0.25f,
                                                0.218218f, 0.188982f, 0.161165f, 0.133631f, 0.104828f, 0.071429f};
// The table at a normalised distance: 0 from the range (1) on, linear in the squared distance between the
// samples and from the farthest sample to 0 at the range, the nearest sample's value nearer than it.
float SampleFalloff(const FalloffTable& table, float normalisedDistance);

enum : int32_t { kLightSpot = 0, kLightPoint = 1, kLightDirectional = 2 };

// A light as the kit takes it (160 bytes). The stand-in lights a system with the colour times a weight
// (SolveLightWeight): a directional light as a surface facing up (+y) takes it; a point or spot light by its
// falloff over its range at the system's sample points.
struct InputLight {
    int32_t type;  // kLightSpot, kLightPoint, kLightDirectional; -1 none
    uint8_t enabled;
    uint8_t reserved0[11];
    float position[4];
    float direction[4];
    float reserved1[8];
    float color[4];  // linear
    int32_t shape;
    float range;
    float spotAngle;       // radians
    float spotInnerAngle;  // radians
    uint8_t reserved2[24];
    const FalloffTable* falloff;
    uint8_t reserved3[16];
};
static_assert(sizeof(InputLight) == 160, "the kit's light record is 160 bytes");
static_assert(offsetof(InputLight, color) == 80 && offsetof(InputLight, range) == 100 &&
                  offsetof(InputLight, falloff) == 136,
              "the kit's light record layout");

// What a light gives a system in the stand-in's solve, points being the system's sample points (4 floats each,
// x, y, z, 1; count of them). Directional: the light's downward share, -direction.y, at least 0, whatever the
// points. Point and spot: the mean over the points of the falloff (SampleFalloff at the point's distance over the
// range; 1 within the range without a table), 0 at a point beyond the range and, for a spot, at a point outside
// its cone (the angle from its direction over half the spot angle); 0 for a system without points, for a light
// of no range and for a spot of no direction. Any other type: 0.
float SolveLightWeight(const InputLight& light, const float* points, int32_t count);

// The texels of an environment: 6 faces of resolution x resolution float4 values.
enum : int32_t { kEnvironmentTexelCount = 6 * 8 * 8 };

enum : int32_t { kOutputCount = 5 };

// A system of the kit. Before it writes output i the kit asks GetOutputPixels(i) and, when that is null, binds
// it (BindOutput(i)) on the thread that calls its update; the workers write GetOutputRowBytes(i) bytes a row
// there; the kit then sets the output's updated flag and calls CommitUpdatedOutputs on the same thread. The
// stand-in writes output 0 (irradiance, RGBM) only; by default it goes to pixels of the system's own.
class CpuSystem {
public:
    explicit CpuSystem(const RadSystemCore& core);
    virtual ~CpuSystem();
    CpuSystem(const CpuSystem&) = delete;
    CpuSystem& operator=(const CpuSystem&) = delete;

    virtual uint8_t* BindOutput(int32_t output);
    virtual uint8_t* GetOutputPixels(int32_t output) const;
    virtual int32_t GetOutputRowBytes(int32_t output) const;
    virtual void SetOutputUpdated(int32_t output, int32_t value);
    virtual void CommitUpdatedOutputs() {}
    int32_t GetOutputUpdated(int32_t output) const;

    const RadSystemCore& GetCore() const { return m_Core; }
    Guid GetGuid() const { return GetGuid(m_Core); }
    int32_t GetOutputWidth() const { return m_Width; }
    int32_t GetOutputHeight() const { return m_Height; }
    const uint8_t* GetOwnPixels() const { return m_Pixels.data(); }
    // The input workspace's sample points the system was allocated with (4 floats a point); empty without one.
    const std::vector<float>& GetSamplePoints() const { return m_SamplePoints; }

    static Guid GetGuid(const RadSystemCore& core) { return gikit::GetGuid(core.header); }

protected:
    int32_t m_OutputUpdated[kOutputCount] = {};

private:
    const RadSystemCore& m_Core;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<uint8_t> m_Pixels;
    uint8_t* m_Bound[kOutputCount] = {};
    std::vector<float> m_SamplePoints;
    friend class MultithreadCpuUpdateManager;
};

// A probe set: its environment's mean lands in probes (4 floats a probe) and, when the set was given an output,
// in its 48-byte record per probe (the first coefficient of each colour, the rest 0), setting outputUpdated.
struct ProbeSet {
    const RadProbeSetCore* core;
    Guid guid;
    std::vector<float> probes;
    Guid environment;
    bool hasEnvironment;
    float* output;
    bool outputUpdated;
};
enum : int32_t { kProbeOutputFloats = 12 };

class MultithreadCpuUpdateManager {
public:
    // Starts the group's threads. The second argument is reserved (null).
    MultithreadCpuUpdateManager(const UpdateManagerProperties& properties, void* reserved);
    virtual ~MultithreadCpuUpdateManager();
    MultithreadCpuUpdateManager(const MultithreadCpuUpdateManager&) = delete;
    MultithreadCpuUpdateManager& operator=(const MultithreadCpuUpdateManager&) = delete;

    // Applies every queued command.
    void Flush();
    // Removes and destroys every system, probe set, light and environment (queued commands are dropped).
    void Clear();
    // Stops the threads, releases the thread group and deletes the manager.
    void Release();

    // Systems. Allocate refuses (null) a core the kit cannot use (a wrong environment resolution); the system
    // keeps a copy of the input workspace's sample points (none without a workspace), where point and spot lights
    // are weighed for it. Add refuses a GUID already present. Remove takes the system out of the update;
    // DestroyRemoved frees what was removed.
    CpuSystem* AllocateSystem(const RadSystemCore* core, const InputWorkspace* inputWorkspace = nullptr);
    bool AddSystem(CpuSystem* system);
    bool HasSystem(const Guid& guid) const;
    bool RemoveSystem(const Guid& guid);
    void DestroyRemovedSystems();
    // Albedo pixels (RGBA8 at the core's albedo size) copied for the system; false for an unknown system or no
    // pixels.
    bool SetSystemAlbedoData(const Guid& system, const uint8_t* pixels);
    // The environment whose lighting the system or probe set takes; false for an unknown target.
    bool SetEnvironmentGuid(const Guid& target, const Guid& environment);
    // Updates left for the system (-1: every update); false for an unknown system.
    bool SetUpdateCounter(const Guid& system, int32_t counter);
    int32_t GetUpdateCounter(const Guid& system) const;  // 0 for an unknown system
    void MarkAllForUpdate();

    // output: kProbeOutputFloats floats for each of the core's probes, or null.
    ProbeSet* AllocateProbeSet(const RadProbeSetCore* core, float* output = nullptr);
    bool AddProbeSet(ProbeSet* probeSet);
    bool HasProbeSet(const Guid& guid) const;
    bool RemoveProbeSet(const Guid& guid);
    void DestroyRemovedProbeSets();
    const ProbeSet* FindProbeSet(const Guid& guid) const;
    void ClearProbeSetOutputUpdated(const Guid& guid);

    // Queued parameter commands, applied before the next solve: the target's environment, and the system's albedo
    // and emission (RGBA8 at the core's albedo size, read when the command runs; the stand-in solves with the
    // albedo only).
    void QueueEnvironmentGuid(const Guid& target, const Guid& environment);
    void QueueSystemAlbedoData(const Guid& system, const uint8_t* albedo, const uint8_t* emission);
    // Queued: the system's current input lighting (kInputLightingFloats floats; zero before its first solve) copied
    // to destination when the command runs; an unknown system leaves it as it was.
    struct CopyInputLightingBufferInfo {
        Guid system;
        float* destination;
    };
    void QueueCopyInputLighting(const CopyInputLightingBufferInfo& info);

    // Dynamic cube maps through the engine's texture allocator: one filled with a colour on the workers and
    // committed on the caller's thread (null when the allocator gives none); released by the caller.
    IGpuTexture* AllocateCubeMap(int32_t size, int32_t cubeMapId);
    void FillCubeMap(IGpuTexture* texture, int32_t size, const uint8_t color[4]);
    // Queued. A light or environment sent again replaces the earlier one.
    void UpdateLight(const Guid& guid, const InputLight& light);
    void RemoveLight(const Guid& guid);
    // texels: kEnvironmentTexelCount float4 values; refused (false) for a resolution other than 8 or no texels.
    bool UpdateEnvironment(const Guid& guid, int32_t resolution, const float* texels);
    void RemoveEnvironment(const Guid& guid);
    bool HasEnvironment(const Guid& guid) const;
    uint64_t GetEnvironmentRemovalCount() const { return m_EnvironmentRemovals; }
    size_t GetLightCount() const { return m_Lights.size(); }

    bool SetWorkerProperties(const UpdateManagerWorkerProperties& properties);
    const UpdateManagerWorkerProperties& GetWorkerProperties() const { return m_WorkerProperties; }
    uint64_t GetWorkerPropertiesSendCount() const { return m_WorkerPropertiesSends; }

    // Applies the queued commands, then solves every system whose counter is not 0 and that has an
    // environment, and gives each probe set its environment's mean.
    void Update();
    uint64_t GetUpdateCount() const { return m_UpdateCount; }

protected:
    // The system factory; the engine makes its own systems.
    virtual CpuSystem* CreateSystem(const RadSystemCore& core);

private:
    struct SystemState {
        CpuSystem* system;
        std::vector<uint8_t> albedo;
        Guid environment;
        bool hasEnvironment;
        int32_t counter;
        float inputLighting[kInputLightingFloats];  // what lit the last solve
    };
    struct Environment {
        float mean[3];
    };

    SystemState* FindSystemState(const Guid& guid);
    const SystemState* FindSystemState(const Guid& guid) const;
    void Solve(std::vector<SystemState*>& systems);

    UpdateManagerProperties m_Properties;
    std::vector<SystemState> m_Systems;
    std::vector<CpuSystem*> m_RemovedSystems;
    std::vector<ProbeSet*> m_ProbeSets;
    std::vector<ProbeSet*> m_RemovedProbeSets;
    std::vector<std::function<void()>> m_Commands;
    std::vector<std::pair<Guid, InputLight>> m_Lights;
    std::vector<std::pair<Guid, Environment>> m_Environments;
    UpdateManagerWorkerProperties m_WorkerProperties;
    uint64_t m_UpdateCount = 0;
    uint64_t m_EnvironmentRemovals = 0;
    uint64_t m_WorkerPropertiesSends = 0;
};

}  // namespace gikit
