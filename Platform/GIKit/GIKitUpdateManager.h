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

// The engine's GPU textures for the kit (cube maps); the stand-in only hands it on.
class IGpuTextureAllocator {
public:
    virtual ~IGpuTextureAllocator() = default;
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

// A light as the kit takes it (160 bytes).
struct InputLight {
    float position[4];
    float direction[4];
    float color[4];  // linear
    float intensity;
    float range;
    float spotAngle;
    int32_t type;
    float falloff[24];  // the attenuation table; the stand-in scales by its first entry
};
static_assert(sizeof(InputLight) == 160, "the kit's light record is 160 bytes");

// The texels of an environment: 6 faces of resolution x resolution float4 values.
enum : int32_t { kEnvironmentTexelCount = 6 * 8 * 8 };

// A system of the kit. The engine's subclass receives the outputs: BindOutput returns the RGBM pixels (output
// size, 4 bytes a texel) the update writes, CommitUpdatedOutputs follows the write.
class CpuSystem {
public:
    explicit CpuSystem(const RadSystemCore& core);
    virtual ~CpuSystem();
    CpuSystem(const CpuSystem&) = delete;
    CpuSystem& operator=(const CpuSystem&) = delete;

    virtual uint8_t* BindOutput();
    virtual void CommitUpdatedOutputs() {}

    const RadSystemCore& GetCore() const { return m_Core; }
    Guid GetGuid() const { return GetGuid(m_Core); }
    int32_t GetOutputWidth() const { return m_Width; }
    int32_t GetOutputHeight() const { return m_Height; }
    const uint8_t* GetOwnPixels() const { return m_Pixels.data(); }

    static Guid GetGuid(const RadSystemCore& core) { return gikit::GetGuid(core.header); }

private:
    const RadSystemCore& m_Core;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};

struct ProbeSet {
    const RadProbeSetCore* core;
    Guid guid;
    std::vector<float> probes;  // 4 floats a probe
    Guid environment;
    bool hasEnvironment;
};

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

    // Systems. Allocate refuses (null) a core the kit cannot use (a wrong environment resolution); Add refuses a
    // GUID already present. Remove takes the system out of the update; DestroyRemoved frees what was removed.
    CpuSystem* AllocateSystem(const RadSystemCore* core);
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
    void MarkAllForUpdate();

    ProbeSet* AllocateProbeSet(const RadProbeSetCore* core);
    bool AddProbeSet(ProbeSet* probeSet);
    bool HasProbeSet(const Guid& guid) const;
    bool RemoveProbeSet(const Guid& guid);
    void DestroyRemovedProbeSets();
    const ProbeSet* FindProbeSet(const Guid& guid) const;

    // Queued. A light or environment sent again replaces the earlier one.
    void UpdateLight(const Guid& guid, const InputLight& light);
    void RemoveLight(const Guid& guid);
    // texels: kEnvironmentTexelCount float4 values; refused (false) for a resolution other than 8 or no texels.
    bool UpdateEnvironment(const Guid& guid, int32_t resolution, const float* texels);
    void RemoveEnvironment(const Guid& guid);
    bool HasEnvironment(const Guid& guid) const;
    size_t GetLightCount() const { return m_Lights.size(); }

    bool SetWorkerProperties(const UpdateManagerWorkerProperties& properties);
    const UpdateManagerWorkerProperties& GetWorkerProperties() const { return m_WorkerProperties; }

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
};

}  // namespace gikit
