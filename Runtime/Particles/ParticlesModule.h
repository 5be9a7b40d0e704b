#pragma once
// The particles module: one list of the systems that need updating, and the frame's split of their work into a
// main-thread pre-update, one worker job per system (started after Update, frame slot 24) and a main-thread
// finish (after LateUpdate and the audio update, frame slot 25, or earlier at the first sync). Anything on the
// main thread that needs finished particle data calls SyncParticleJobs first.
#include <cstddef>
#include <cstdint>

class ParticleSystem;

// The module object, published through SetParticlesModule between engine initialisation and shutdown.
class ParticlesModule {
public:
    virtual ~ParticlesModule() = default;
    // Waits for the frame's jobs and runs every listed system's finish step (when the frame's delta time is at
    // least 0.0001). Nothing when no jobs are pending.
    virtual void SyncJobs();
};

// The module's SyncJobs when it is installed, else the same work directly (tests without the module).
void SyncParticleJobs();

void AddToActiveList(ParticleSystem& system);
void RemoveFromActiveList(ParticleSystem& system);
size_t GetActiveParticleSystemCount();
ParticleSystem* GetActiveParticleSystem(size_t index);

// The two frame callbacks and the level change's pair of them.
void ParticlesBeginUpdate();
void ParticlesEndUpdate();
void ParticlesLevelChangeUpdate();

// Puts the particle classes into the class registry and the module's three callbacks into the module lists;
// the initialise callback fills frame slots 24 and 25, the level-change hook and the renderers' sync hook.
// A program calls it once before the engine starts.
void RegisterParticlesModule();
void RegisterParticleClassLifecycles();
void ParticlesModuleInitialize();
void ParticlesModuleCleanup();
