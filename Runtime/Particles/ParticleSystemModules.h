#pragma once
// A particle system's serialized parts: the system-wide settings, the module base, the sixteen modules in their
// serialized order, and the playback state the modules work on. The Initial module (start values, gravity,
// capacity, the start random generator) and the Emission module (rate over time or distance, four bursts) are
// here; the per-particle modules of a particle's life are in ParticleLifetimeModules.h.
#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleCurves.h"

#include <cstdint>

class ParticleSystem;

// The system-wide settings, with their limits applied after every transfer.
struct ParticleSystemSettings {
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;  // 0: the next value of the process-wide seed counter at each reseed
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;  // particles live in the system's local space

    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

template <class TransferFunction>
void ParticleSystemSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(lengthInSec, "lengthInSec");
    transfer.Transfer(startDelay, "startDelay");
    transfer.Transfer(speed, "speed");
    transfer.Transfer(randomSeed, "randomSeed");
    transfer.Transfer(looping, "looping");
    transfer.Transfer(prewarm, "prewarm");
    transfer.Transfer(playOnAwake, "playOnAwake");
    transfer.Transfer(moveWithTransform, "moveWithTransform");
    CheckConsistency();
}

// One emission step recorded for the procedural replay.
struct EmissionBatch {
    float time;               // system time at the end of the emitting step
    float elapsed;            // time since then
    float accumulatorOffset;  // the emission carry when recorded
    float interval;           // time between successive rate particles
    int32_t count;
    int64_t rateCount;  // the first rateCount particles are rate particles, the rest bursts
};

// One spawn request a parent's job queues for the main thread's finish step.
struct SubEmitterEmission {
    float emissionInterval;
    float emissionAccumulator;
    Vector3f position;  // the parent particle's, in world space
    Vector3f velocity;  // its total velocity, in world space
    int32_t kind;       // 0 birth, 1 collision, 2 death
    int32_t index;      // which sub-emitter of that kind
    int32_t count;
    int32_t rateCount;
    float step;
    float time;
    float age;
};

inline Matrix4x4f IdentityMatrix4x4()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// One active wind zone as the external forces see it during a frame (world space).
struct WindZoneSample {
    Vector3f position;
    Vector3f direction;  // the zone's forward axis
    int32_t mode;        // 0 directional, 1 spherical
    float radius;
    float strength;  // with this frame's pulse
};

// Not serialized: what the system's playback and per-frame update keep between calls. The fields the frame's job
// writes come first, those only the main thread writes after a gap of a cache line: the main thread's pre-update
// and finish then read their fields without pulling lines from the job's core.
struct ParticlePlaybackState {
    float accumulatedTime = 0.0f;
    float delay = 0.0f;
    float time = 0.0f;
    int32_t loopCount = 0;
    bool needsRestart = true;
    bool stopEmitting = false;
    bool supportsProcedural = true;
    int64_t collisionBudget = 0;
    int64_t raycastCursor = 0;
    Vector3f boundsMin{0.0f, 0.0f, 0.0f};
    Vector3f boundsMax{0.0f, 0.0f, 0.0f};
    float emissionInterval = 0.0f;
    float emissionAccumulator = 0.0f;
    dynamic_array<EmissionBatch> emissionBatches{kMemDynamicArray};
    [[maybe_unused]] char lineGap[64];

    bool playing = false;
    bool isSubEmitter = false;
    bool updatingThisFrame = false;
    bool proceduralInvalidated = false;
    bool culled = false;
    double cullTime = 0.0;
    Matrix4x4f localToWorld = IdentityMatrix4x4();
    Matrix4x4f worldToLocal = IdentityMatrix4x4();
    Vector3f emitterVelocity{0.0f, 0.0f, 0.0f};
    Vector3f emitterScale{1.0f, 1.0f, 1.0f};
    float maxScriptSize = 0.0f;
    // Spawn requests of one frame, from the temporary allocator (never past capacity). The job raises the count
    // only while sub-emitters are on; the finish reads it every frame.
    SubEmitterEmission* requests = nullptr;
    int32_t requestCount = 0;
    int32_t requestCapacity = 0;
    // The frame's copies of the sub-emitters' emission settings (built by the pre-update while the Sub module is on).
    struct SubEmitterSnapshots* subEmitterSnapshots = nullptr;
    // The collision planes of one frame (built on the main thread while the collision module is on).
    struct ParticleCollisionPlane* collisionPlanes = nullptr;
    int32_t collisionPlaneCount = 0;
    // The wind zones of one frame (sampled on the main thread while the external forces are on).
    WindZoneSample* windZones = nullptr;
    int32_t windZoneCount = 0;
};

// The base of every module: its switch, stored as "enabled" and aligned to 4.
class ParticleSystemModule {
public:
    explicit ParticleSystemModule(bool enabled) : m_Enabled(enabled) {}
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    template <class TransferFunction>
    void TransferBase(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "enabled");
        transfer.AlignTo4();
    }

protected:
    bool m_Enabled;
};

// Start values of new particles, gravity, inherited velocity, capacity and the start random generator.
class InitialModule : public ParticleSystemModule {
public:
    InitialModule();

    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void CheckConsistency();

    // From the settings' seed, or the next value of the process-wide counter (first 4920) when it is 0.
    void Reseed(const ParticleSystemSettings& settings);
    // The batch's particles still alive, appended to the arrays (procedural replay).
    void Start(const ParticleSystemSettings& settings, const ParticlePlaybackState& state, ParticleArrays& particles,
               const EmissionBatch& batch);
    // Fills [first, end) of particles just added at cycle time cycleTime.
    void Emit(const ParticleSystemSettings& settings, ParticleArrays& particles, const Matrix4x4f& emitter,
              size_t first, float cycleTime);
    Vector3f GetGravity(const ParticleSystemSettings& settings, const ParticlePlaybackState& state) const;
    void Update(const ParticleSystemSettings& settings, const ParticlePlaybackState& state, ParticleArrays& particles,
                size_t first, size_t end, float dt) const;
    float DrawStartSpeed(const ParticleSystemSettings& settings, uint32_t particleSeed, float cycleTime);

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;
    GlobalRandom startRandom{0u, 1u, 0x6C078966u, 0x714ACB3Fu};

private:
    struct StartValues {
        ColorRGBA32 color;
        float size, lifetime, rotation;
    };
    StartValues DrawStartValues(float normalizedTime);
    // Writes particle k's birth state but its lifetimes: at origin, moving along direction, with the start values
    // drawn and the next random seed.
    void WriteNewParticle(ParticleArrays& particles, size_t k, const Vector3f& origin, const Vector3f& direction,
                          const StartValues& values);
};

template <class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer)
{
    m_Enabled = true;
    TransferBase(transfer);
    m_Enabled = true;
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(gravityModifier, "gravityModifier");
    transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
}

// How many particles an update creates: rate over time or distance, plus up to four bursts.
class EmissionModule : public ParticleSystemModule {
public:
    static constexpr int kMaxBursts = 4;
    enum : int32_t { kEmissionTime = 0, kEmissionDistance = 1 };

    EmissionModule();

    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void CheckConsistency();

    struct Counts {
        int32_t total;
        int32_t rate;
    };
    // The particles of one update from cycle time t0 to t1 (wrapped when t1 < t0), updating the interval and
    // the fractional carry in `interval` and `accumulator`.
    Counts ComputeEmission(float& interval, float& accumulator, const Vector3f& emitterVelocity, float t0, float t1,
                           float dt, float duration);

    int32_t type = kEmissionTime;
    MinMaxCurve rate;
    uint16_t burstCounts[kMaxBursts] = {30, 30, 30, 30};
    float burstTimes[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint8_t burstCount = 0;
};

template <class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer)
{
    static const char* const kCountNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static const char* const kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
    TransferBase(transfer);
    transfer.Transfer(type, "m_Type");
    transfer.Transfer(rate, "rate");
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstCounts[i], kCountNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstTimes[i], kTimeNames[i]);
    transfer.Transfer(burstCount, "m_BurstCount");
    transfer.AlignTo4();
}

// Up to two birth, two collision and two death sub-emitter systems.
class SubModule : public ParticleSystemModule {
public:
    static constexpr int kSlots = 6;
    enum Kind : int32_t { kBirth = 0, kCollision = 1, kDeath = 2 };

    SubModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The resolved systems of one kind in slot order, nulls skipped; answers 0 to 2.
    int GetSubEmitters(Kind kind, ParticleSystem* out[2]) const;
    // The resolved references of one kind; 0 for a kind outside birth, collision and death.
    int CountSubEmitters(int32_t kind) const;
    // All six slots, nulls included.
    PPtr<ParticleSystem> subEmitters[kSlots];
};

template <class TransferFunction>
void SubModule::Transfer(TransferFunction& transfer)
{
    static const char* const kNames[kSlots] = {"subEmitterBirth",      "subEmitterBirth1", "subEmitterCollision",
                                               "subEmitterCollision1", "subEmitterDeath",  "subEmitterDeath1"};
    TransferBase(transfer);
    for (int i = 0; i < kSlots; ++i)
        transfer.Transfer(subEmitters[i], kNames[i]);
}

// One sub-emitter as its parent sees it during a frame: a copy of the child's emission settings, so a parent's job
// counts the child's particles without reading the child.
struct SubEmitterSnapshot {
    EmissionModule emission;
    float startLifetime = 1.0f;
    float startDelay = 0.0f;
    float duration = 5.0f;  // the child's lengthInSec, or the largest float when it loops
    ParticleSystem* system = nullptr;
};
struct SubEmitterSnapshots {
    SubEmitterSnapshot kinds[3][2];  // birth, collision, death; in slot order, empty slots skipped
    int32_t counts[3] = {0, 0, 0};
};

#include "Runtime/Particles/ParticleLifetimeModules.h"
#include "Runtime/Particles/ParticleShapeModule.h"
#include "Runtime/Particles/ParticleCollisionModule.h"

// The process-wide seed counter behind a random seed of 0: incremented, then read (first value 4920).
uint32_t NextParticleSeed();
// Tests reset it to its start.
void ResetParticleSeedCounter();
