#pragma once
// The lighting benchmarks' engine, started once for the process by whichever benchmark runs first (the program
// runs them interleaved, in random order): the OpenGL ES device with a back buffer, then the object model with
// every class any of the benchmarks needs, the lighting, shader, texture and mesh hooks, the intermediate
// renderer and temporary texture pools, the built-in textures, and the managers (a script mapper, a pixel light
// count of 1, flat ambient 0.2). The light cull's scene needs only the object model and the lighting, yet starts
// the whole of it: started without the device, the render settings' built-in textures would never reach it.
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/ManagerContext.h"

constexpr int kLightingBenchmarkSize = 256;

struct LightingBenchmarkEngine {
    GLESBenchmarkBackBuffer backBuffer;  // kLightingBenchmarkSize square
    QualitySettings* quality = nullptr;  // the level of one pixel light the frames draw under
    bool ok = false;                     // false: no OpenGL ES device
};

// Starts the engine at the first call; every call answers the same one.
LightingBenchmarkEngine& GetLightingBenchmarkEngine();

// A manager slot holding a benchmark's own manager while this lives, and what it held before after: each benchmark
// runs among the others in any order, and leaves their managers as it found them.
class ScopedBenchmarkManager {
public:
    ScopedBenchmarkManager(int slot, Object* manager) : m_Slot(slot), m_Previous(GetManagerContext().GetManager(slot))
    {
        GetManagerContext().SetManager(slot, manager);
    }
    ~ScopedBenchmarkManager() { GetManagerContext().SetManager(m_Slot, m_Previous); }
    ScopedBenchmarkManager(const ScopedBenchmarkManager&) = delete;
    ScopedBenchmarkManager& operator=(const ScopedBenchmarkManager&) = delete;

private:
    int m_Slot;
    Object* m_Previous;
};

// The classes the engine registers past the scene graph's, for an executable that starts the object model itself
// with more (ObjectSystemStarterForBenchmarks).
void RegisterLightingBenchmarkEngineClasses();

// While a shadowed frame draws: the quality level casts shadows (hard and soft, one cascade, as far as 40), put
// back after for the program's other frames.
struct LightingBenchmarkShadowsOn {
    QualitySetting& level;
    QualitySetting saved;
    explicit LightingBenchmarkShadowsOn(QualitySetting& quality) : level(quality), saved(quality)
    {
        level.shadows = 2;
        level.shadowResolution = 2;
        level.shadowCascades = 1;
        level.shadowDistance = 40.0f;
    }
    ~LightingBenchmarkShadowsOn() { level = saved; }
    LightingBenchmarkShadowsOn(const LightingBenchmarkShadowsOn&) = delete;
    LightingBenchmarkShadowsOn& operator=(const LightingBenchmarkShadowsOn&) = delete;
};
