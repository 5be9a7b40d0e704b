#pragma once
// Installed by the lighting library at start-up; until it is built no light exists and no light probe is lit.
// What culling asks of the lights: the camera's active lights, and what the per-object light lists need of the
// lights and the lightmap settings.
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Renderers/ActiveLights.h"

struct CullResults;

struct SceneLightingHooks {
    // Fills the results' active lights for the camera; none here.
    void (*cullLights)(CullResults& results) = [](CullResults&) {};
    // A spot or point light's importance attenuated for its distance to the point (the sort key before the
    // render-mode bias); unattenuated here.
    float (*attenuatedImportance)(const ActiveLight& light, const Vector3f& point) =
        [](const ActiveLight& light, const Vector3f&) { return light.importance; };
    // The lightmap settings' light probes: whether any are present, and the flag under which renderers of the
    // second probe usage sample them. None here.
    bool (*lightProbesPresent)() = [] { return false; };
    bool (*secondLightProbeFlag)() = [] { return false; };
};

const SceneLightingHooks& GetSceneLightingHooks();
void SetSceneLightingHooks(const SceneLightingHooks& hooks, const char* owner = __builtin_FILE());
