#pragma once
// ParticleSystem (198): the component that owns one particle effect: its settings, sixteen modules, its two
// particle storages (the main one and the pending one that outside emission fills) and its playback state. It
// plays, pauses, stops, clears, prewarms and simulates on demand; each frame the particles module runs its
// pre-update and finish on the main thread and its threaded update on a worker (ParticlesModule.h). Main
// thread, except UpdateJob, which a worker runs with the system to itself.
#include "Runtime/Objects/Component.h"
#include "Runtime/Particles/ParticleSystemModules.h"

class ParticleSystemRenderer;

class ParticleSystem : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(ParticleSystem, Vexil::Component)
public:
    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    void AwakeFromLoad(int awakeMode) override;
    // The class's message handlers: the Shape module follows its mesh's edits and deletion.
    static void InitializeClass();
    void Deactivate(int operation) override;
    // Adds a ParticleSystemRenderer without material when the object has none.
    void ResetFromContext() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // ---- Playback ----
    void Play(bool allowPrewarm = true);
    void Stop();  // no new particles; the system stops once its particles are gone
    // Empties both storages; with a bounds update, recomputes the (empty) bounds and runs the finish step.
    void Clear(bool updateBounds = true);
    // Advances t seconds at once in fixed steps and leaves the system paused; with restart, from time 0.
    void Simulate(float t, bool restart);
    // count particles at the current time, the system made alive.
    void Emit(int count);
    bool IsAlive() const;
    bool IsStopped() const { return !m_State->playing && m_State->needsRestart; }
    bool IsPaused() const { return !m_State->playing && !m_State->needsRestart; }
    bool IsPlaying() const { return m_State->playing; }
    // Records in and out (84 bytes each); SetParticles lowers a record's lifetime to its start lifetime in the
    // caller's array and drops records whose lifetime is below 0.
    void SetParticles(ParticleRecord* records, int count);
    void GetParticles(ParticleRecord* records, int count);
    size_t GetParticleCount() const { return m_Particles.Count(); }

    // ---- Properties the script layer reaches ----
    float GetStartDelay() const { return m_Settings->startDelay; }
    int GetSimulationSpace() const { return m_Settings->moveWithTransform ? 0 : 1; }
    void SetSimulationSpace(int space) { m_Settings->moveWithTransform = space == 0; }
    void SetEnableEmission(bool enabled);
    float GetEmissionRate() const { return m_EmissionModule.rate.scalar; }
    void SetEmissionRate(float rate);
    void SetStartSpeed(float speed);
    void SetStartSize(float size);
    // Each channel clamped to 0..1, x 255 + 0.5, into the start colour's max colour.
    void SetStartColor(float r, float g, float b, float a);

    // ---- The frame update ----
    // Main thread, systems whose game object is active: transform, emitter velocity, merge, per-frame buffers.
    void PreUpdate(bool fixedStep, float dt);
    // The threaded update: sub-stepped time, emission, modules, integration, death, bounds.
    void UpdateJob(bool fixedStep, bool procedural, int64_t collisionBudget, float dt);
    // Main thread: spawn requests, scratch release, merge, renderer bounds.
    void FinishUpdate();
    void UpdateBounds();
    // The transform's matrices taken again (the frame update does it; a frame too short to update does only this).
    void RefreshTransform();
    // At most 0.03 s per step: dt / ceil(dt / 0.03) for longer frames; the fixed delta time when asked.
    static float GetTimeStep(bool fixedStep, float dt);
    // Whether the motion replays in closed form now (procedural mode).
    bool IsInProceduralMode() const;
    // The largest start lifetime, raised by the longest lifetime chain through the sub-emitters.
    float GetMaxLifetimeWithSubEmitters();

    ParticleSystemSettings& GetSettings() { return *m_Settings; }
    const ParticleSystemSettings& GetSettings() const { return *m_Settings; }
    ParticlePlaybackState& GetState() { return *m_State; }
    const ParticlePlaybackState& GetState() const { return *m_State; }
    ParticleArrays& GetMainParticles() { return m_Particles; }
    ParticleArrays& GetPendingParticles() { return m_PendingParticles; }
    InitialModule& GetInitialModule() { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }

    // The drawing copies of particles [first, end): stored colours and sizes through the colour and size
    // modules, and the texture-sheet frames (zeroed while the sheet is off; frames may be null then).
    void ComputeRenderAttributes(const ParticleArrays& particles, ColorRGBA32* colors, float* sizes, float* frames,
                                 size_t first, size_t end);

    // Scheduling fields of the particles module.
    float m_JobDeltaTime = 1.0f;
    int32_t m_LastCollisionQuality = 0;
    int32_t m_CollisionFrameSkipInterval = 0;
    int32_t m_CollisionFrameSkipCountdown = 0;
    int32_t m_CollisionBudget = 0;
    int32_t m_ActiveListIndex = -1;

    // Spawns a request's particles into this system's storage (main or pending) at the parent particle's place,
    // then lets them catch up in fixed steps with the time since the request was raised.
    void EmitFromRequest(const SubEmitterEmission& request, ParticleArrays& particles);
    // An upper estimate of the particles this system handles in a frame (the request buffer's size).
    size_t EstimateFrameParticles(bool fixedStep, float dt);

private:
    void StartNewParticles(ParticleArrays& particles, size_t first, int32_t rateCount, const Matrix4x4f& emitter,
                           const Vector3f& emitterVelocity, float interval, float accumulator, float t, float dt,
                           int steps);
    void BuildSubEmitterSnapshots();
    void RaiseSubEmitter(ParticleArrays& particles, size_t index, int32_t kind, int32_t slot, float& interval,
                         float& accumulator, float time, float step, float duration);
    void CarryOutRequests();
    void StartParticles(ParticleArrays& particles, int32_t rateCount, int32_t totalCount, float t, float dt, int steps);
    void UpdateParticles(ParticleArrays& particles, size_t first, float dt);
    // Initial update, rotation, velocity, force, external forces, velocity limit, rotation by speed.
    void RunPreSimulationModules(ParticleArrays& particles, size_t first, size_t end, float dt);
    // The birth sub-emitters of particles [first, end) over the step just taken (inside each one's duration).
    void UpdateBirthSubEmitters(ParticleArrays& particles, size_t first, size_t end, float step);
    // Collisions of particles [first, count) over the step: reflections, collision sub-emitters, deaths.
    void UpdateCollision(ParticleArrays& particles, size_t first, float dt);
    void KillParticle(ParticleArrays& particles, size_t index, size_t& liveCount);
    void StepLoop(bool procedural, float step);
    void AddEmissionBatch(int32_t rateCount, int32_t totalCount, float t, float dt);
    void ProceduralReplay();
    void ProceduralBounds(Vector3f& boundsMin, Vector3f& boundsMax);
    // The span actually simulated for a requested time t (prewarm, restarted simulation); false when the system
    // can not be simulated that far (a non-looping system past its end, or a precision problem, logged).
    bool ComputeSimulationTime(float t, float& span);
    void MakeAlive();
    void ReleaseFrameData();
    void RecomputeSupportsProcedural();
    float GetLifetimeChain(dynamic_array<const ParticleSystem*>& visiting);

    // Laid out by who writes what during a frame: the job writes the main storage, the start random generators
    // and (through them) the lines around; the main thread reads the pointers and the pending storage in its
    // pre-update and finish. A line written on one core and read on another moves between their caches every
    // frame, so each group keeps to lines of its own.
    ParticleSystemSettings* m_Settings;
    ParticlePlaybackState* m_State;
    SizeModule* m_SizeModule;
    RotationModule* m_RotationModule;
    ColorModule* m_ColorModule;
    UVModule* m_UVModule;
    VelocityModule* m_VelocityModule;
    ForceModule* m_ForceModule;
    ExternalForcesModule* m_ExternalForcesModule;
    ClampVelocityModule* m_ClampVelocityModule;
    SizeBySpeedModule* m_SizeBySpeedModule;
    RotationBySpeedModule* m_RotationBySpeedModule;
    ColorBySpeedModule* m_ColorBySpeedModule;
    CollisionModule* m_CollisionModule;
    SubModule* m_SubModule;
    [[maybe_unused]] char m_LineGap0[64];
    ParticleArrays m_PendingParticles;
    [[maybe_unused]] char m_LineGap1[64];
    ParticleArrays m_Particles;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
};

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    m_Settings->Transfer(transfer);
    transfer.Transfer(m_InitialModule, "InitialModule");
    m_InitialModule.CheckConsistency();
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    m_EmissionModule.CheckConsistency();
    transfer.Transfer(*m_SizeModule, "SizeModule");
    transfer.Transfer(*m_RotationModule, "RotationModule");
    transfer.Transfer(*m_ColorModule, "ColorModule");
    transfer.Transfer(*m_UVModule, "UVModule");
    transfer.Transfer(*m_VelocityModule, "VelocityModule");
    transfer.Transfer(*m_ForceModule, "ForceModule");
    transfer.Transfer(*m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(*m_ClampVelocityModule, "ClampVelocityModule");
    transfer.Transfer(*m_SizeBySpeedModule, "SizeBySpeedModule");
    transfer.Transfer(*m_RotationBySpeedModule, "RotationBySpeedModule");
    transfer.Transfer(*m_ColorBySpeedModule, "ColorBySpeedModule");
    transfer.Transfer(*m_CollisionModule, "CollisionModule");
    transfer.Transfer(*m_SubModule, "SubModule");
    if constexpr (TransferFunction::kIsReading) {
        RecomputeSupportsProcedural();
        m_State->proceduralInvalidated = true;
    }
}
