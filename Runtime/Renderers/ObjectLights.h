#pragma once
// Per-object lights: after a cull, each visible renderer's list of the active lights that touch it, most
// important first, computed on jobs into one entry array with an offset per renderer. Also the test of a
// forward light's reach against a box.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Renderers/ActiveLights.h"

#include <cstddef>
#include <cstdint>

struct AABB;
struct PerObjectLight;
struct VisibleRendererEntry;

// A job covers about this many light x renderer pairs.
constexpr size_t kObjectLightPairsPerJob = 500;

// The ranges of visible entries the jobs take: at least pairs-per-job / lights entries each (1 at the least);
// answers the range count.
int32_t SplitObjectLightRanges(JobRange* ranges, size_t lightCount, size_t visibleCount);

// Schedules ObjectLightsJob per range and CombineObjectLightsJob once into the group (run here when there is no
// job scheduler). Afterwards the lights of visible renderer i are perObjectLights[offsets[i] .. offsets[i + 1]),
// sorted by key, largest first, and each entry's has-additional-lights byte is set. renderPath: 0 vertex-lit, 1
// forward, 2 light pre-pass, 3 deferred (whose renderers drawn deferred get no lights). Main thread; the visible
// entries and active lights must stay untouched until the group is done.
void ScheduleObjectLightJobs(JobGroupRef& group, int renderPath, dynamic_array<VisibleRendererEntry>& visible,
                             const ActiveLights& activeLights, dynamic_array<PerObjectLight>& perObjectLights,
                             dynamic_array<int32_t>& perObjectLightOffsets);

// The sort-key bias of a render mode: 0 automatic, +1000 important, -1000 not important.
float LightRenderModeBias(int32_t renderMode);

// Whether the light can reach the box: a directional light when the box is not behind its plane; a point-like
// light at once when the box centre lies inside its inner sphere, else when its sphere reaches the box.
bool DoesLightAffectBounds(const ForwardLightData& light, const AABB& bounds);
