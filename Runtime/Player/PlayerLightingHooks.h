#pragma once
// Installed by the lighting and realtime GI module at start-up; until that module is built the defaults run.
// Shared lighting buffers, lightmaps and realtime GI as the player's loads and clean-up reach them. The
// defaults: no lighting data, no GI. Main thread.

class LoadedObjectQueue;

struct PlayerLightingHooks {
    void (*releaseSharedLightingBuffers)() = [] {};
    void (*mergeAdditiveLightmaps)(LoadedObjectQueue& loaded) = [](LoadedObjectQueue&) {};
    bool (*isGIPresent)() = [] { return false; };
    void (*cleanupGIRuntimeManagers)() = [] {};
    void (*loadLevelGIData)(const char* path) = [](const char*) {};
};

const PlayerLightingHooks& GetPlayerLightingHooks();
// SetPlayerLightingHooks({.isGIPresent = &IsGIPresent, ...}): omitted and null entries keep what is installed.
void SetPlayerLightingHooks(const PlayerLightingHooks& hooks, const char* owner = __builtin_FILE());
