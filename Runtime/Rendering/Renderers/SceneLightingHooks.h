#pragma once
// What culling asks of the lights: the camera's active lights and each visible renderer's light list.
// Installed by the lighting library's registration; until then no light exists.
struct CullResults;

struct SceneLightingHooks {
    // Fills the results' active lights for the camera; none here.
    void (*cullLights)(CullResults& results) = [](CullResults&) {};
    // Schedules the per-object light lists into the results' light job group; nothing while no light exists.
    void (*scheduleObjectLights)(CullResults& results) = [](CullResults&) {};
};

const SceneLightingHooks& GetSceneLightingHooks();
void SetSceneLightingHooks(const SceneLightingHooks& hooks, const char* owner = __builtin_FILE());
