#pragma once
// What the GI clients track of the scene from frame to frame: the lights they take, each identified by a hash of
// everything the GI reads of it, and a 128-bit hash of the environment lighting (ambient colours, the skybox
// material, the sun's direction). The hashes only detect changes inside the running program. Main thread.
#include "Runtime/Foundation/Hash128.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GI/SortedGuidSet.h"

#include <cstdint>

class Light;
class RenderSettings;
namespace Vexil {
class Material;
}

struct GIEnvironmentHash {
    uint64_t first = 0;
    uint64_t second = 0;
};
inline bool operator==(const GIEnvironmentHash& a, const GIEnvironmentHash& b)
{
    return a.first == b.first && a.second == b.second;
}

struct GILightEntry {
    Hash128 lightHash;
    int32_t lightInstanceID;
};
inline SortedGuidKey GetSortedGuidKey(const GILightEntry& entry) { return GetSortedGuidKey(entry.lightHash); }

typedef sorted_guid_set<GILightEntry> GILightSet;
typedef SortedGuidSetChanges<GILightEntry> GILightChanges;

// Everything of a light that its hash covers.
struct GILightRecord {
    int32_t type = 0;
    int32_t lightmapping = 0;
    Matrix4x4f localToWorld;
    float range = 0.0f;
    float spotAngle = 0.0f;
    float color[4] = {0, 0, 0, 0};
    float intensity = 0.0f;
    float bounceIntensity = 0.0f;
    int32_t shadowType = 0;
    int32_t instanceID = 0;
};

GILightRecord MakeGILightRecord(Light& light);
// The light's type, its transform quantised to thousandths (a directional light's position left out), range,
// spot angle, colour, intensities and shadow type.
Hash128 HashGILight(const GILightRecord& light);
// An area light counts as baked only (2), any other light by its lightmapping value; kept when that value has no
// bit outside mask.
bool GILightMatchesMask(int32_t type, int32_t lightmapping, int32_t mask);
// The registry's lights of the loaded scene that are enabled on active game objects and match mask.
void CollectGILights(int32_t mask, GILightSet& lights);
// The lights of wanted missing from current, and those of current not wanted; their count (0 at once when the
// content hashes are equal).
size_t CompareLightSets(const GILightSet& current, const GILightSet& wanted, GILightChanges& changes);

// The environment's hash from the render settings (null: none); (0, 0) for no ambient light at all.
GIEnvironmentHash ComputeGIEnvironmentHash(const RenderSettings* settings);
// The hash of a material's saved properties, lightmap flags and keywords; (0, 0) for none.
GIEnvironmentHash HashGIMaterial(const Vexil::Material* material);
