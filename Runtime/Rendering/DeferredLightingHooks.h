#pragma once
// What the light pre-pass and deferred shading paths ask of the lighting library about the camera's lights.
// Installed by the lighting library's registration; until then no light exists.
struct CameraCullResults;

struct DeferredLightingHooks {
    // Whether the first active light of the cull is the main light and a directional light with shadows (its
    // screen-space shadows then need the depth of the forward-drawn shadow receivers). No lights here.
    bool (*mainLightHasDirectionalShadows)(const CameraCullResults& results) = [](const CameraCullResults&) {
        return false;
    };
};

const DeferredLightingHooks& GetDeferredLightingHooks();
void SetDeferredLightingHooks(const DeferredLightingHooks& hooks, const char* owner = __builtin_FILE());
