#pragma once
// Installed by the particle system module at start-up; until that module is built the default runs.
// Particle systems, per frame. The default: no particles, nothing to wait for. Main thread.

struct PlayerParticleHooks {
    void (*finishPendingParticleUpdates)() = [] {};  // before the renderers read them
};

const PlayerParticleHooks& GetPlayerParticleHooks();
// SetPlayerParticleHooks({.finishPendingParticleUpdates = &Finish}): an omitted or null entry keeps what is installed.
void SetPlayerParticleHooks(const PlayerParticleHooks& hooks, const char* owner = __builtin_FILE());
