/*
 * Runs a particle emitter: playback control, emission, simulation, bounds and the spawning of
 * sub-emitters. An update goes through PreUpdate, UpdateJob and FinishUpdate in that order, and
 * Simulate runs the same three for a chosen time. PreUpdate allocates the snapshots and request
 * buffer the job works with; FinishUpdate carries the requests out and frees them. Ordinary
 * particles start in StartNewParticles and advance step by step, while procedural mode stores
 * emission batches and rebuilds the particles from their ages. Playback flags, clocks and matrices
 * live in the shared playback state.
 */
#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Foundation/StoreIfChanged.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Particles/Internal/ParticleConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using particles_internal::kInfinity;
// Upper limit of the request buffer for one update. An estimate of 300 particle steps with 4
// sub-emitters asks for 1200 and gets 1024; RaiseSubEmitter drops what finds no room.
const int kMaxRequests = 1024;

float FixedDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}

// The label given here must be the one used in the destructor's VexilDelete calls.
template <class T>
T* NewModule()
{
    return VexilNew<T>(kMemParticles);
}

// Clamps before converting, since a float outside the byte range has no defined conversion. Adding
// 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// The system owns what is allocated here; a module added to this list also needs its VexilDelete
// in the destructor. The initial, emission and shape modules are plain members and need neither.
ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_Settings(VexilNew<ParticleSystemSettings>(kMemParticles)),
      m_State(VexilNew<ParticlePlaybackState>(kMemParticles)),
      m_SizeModule(NewModule<SizeModule>()),
      m_RotationModule(NewModule<RotationModule>()),
      m_ColorModule(NewModule<ColorModule>()),
      m_UVModule(NewModule<UVModule>()),
      m_VelocityModule(NewModule<VelocityModule>()),
      m_ForceModule(NewModule<ForceModule>()),
      m_ExternalForcesModule(NewModule<ExternalForcesModule>()),
      m_ClampVelocityModule(NewModule<ClampVelocityModule>()),
      m_SizeBySpeedModule(NewModule<SizeBySpeedModule>()),
      m_RotationBySpeedModule(NewModule<RotationBySpeedModule>()),
      m_ColorBySpeedModule(NewModule<ColorBySpeedModule>()),
      m_CollisionModule(NewModule<CollisionModule>()),
      m_SubModule(NewModule<SubModule>())
{
}

ParticleSystem::~ParticleSystem()
{
    // A system destroyed while listed must not stay behind in the list.
    RemoveFromActiveList(*this);
    // Must come before m_State is deleted: the snapshots, requests, wind zones and planes are
    // reachable through it alone.
    ReleaseFrameData();
    VexilDelete(m_State, kMemParticles);
    VexilDelete(m_Settings, kMemParticles);
    VexilDelete(m_SizeModule, kMemParticles);
    VexilDelete(m_RotationModule, kMemParticles);
    VexilDelete(m_ColorModule, kMemParticles);
    VexilDelete(m_UVModule, kMemParticles);
    VexilDelete(m_VelocityModule, kMemParticles);
    VexilDelete(m_ForceModule, kMemParticles);
    VexilDelete(m_ExternalForcesModule, kMemParticles);
    VexilDelete(m_ClampVelocityModule, kMemParticles);
    VexilDelete(m_SizeBySpeedModule, kMemParticles);
    VexilDelete(m_RotationBySpeedModule, kMemParticles);
    VexilDelete(m_ColorBySpeedModule, kMemParticles);
    VexilDelete(m_CollisionModule, kMemParticles);
    VexilDelete(m_SubModule, kMemParticles);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(ParticleSystem, 198, false)
VEXIL_INSTANTIATE_TRANSFERS(ParticleSystem)

namespace {

// Drops the raw pointer so that later placements do not read a deleted mesh. The message arrives
// because AttachMesh put this system among the mesh's users.
void HandleShapeMeshDeleted(Object* receiver, int, MessageData&)
{
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().ForgetMesh();
}

// The shape samples copies of the vertices and triangles, so a changed mesh has no effect until
// the cache is built again.
void HandleShapeMeshModified(Object* receiver, int, MessageData&)
{
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().BuildMeshCache();
}

}  // namespace

void ParticleSystem::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnDidModifyMeshDelete, HandleShapeMeshDeleted, 43);
    RegisterMessageHandler(GetClassIDStatic(), kOnDidModifyMesh, HandleShapeMeshModified, kMessageParameterNone);
}

// ---- Engine hooks ----

void ParticleSystem::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The generators and the mesh are set up even for an inactive object or a default awake,
    // because both may be needed before the object is next activated. What follows the early
    // return concerns playback.
    m_InitialModule.Reseed(*m_Settings);
    m_ShapeModule.AttachMesh(*this, *m_Settings);
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || awakeMode == kDefaultAwakeFromLoad)
        return;
    // Comes before Play so that the stored matrix is current. A prewarm measures the emitter's
    // velocity against that matrix, and a stale one would look like a jump from the old place.
    RefreshTransform();
    m_State->maxScriptSize = 0.0f;
    m_State->proceduralInvalidated = false;
    if (IsInPlayMode() && m_Settings->playOnAwake && awakeMode != 16)
        Play(true);
    if (m_Particles.Count() > 0 || m_State->playing)
        AddToActiveList(*this);
}

void ParticleSystem::Deactivate(int operation)
{
    // The job writes the arrays that Clear resizes, so it has to be finished first.
    SyncParticleJobs();
    m_State->needsRestart = true;
    // Set before Clear, which stops and unlists a system only when it is no longer emitting. With
    // needsRestart set as well, the next Play begins from time zero.
    m_State->stopEmitting = true;
    Clear(false);
    RemoveFromActiveList(*this);
    Super::Deactivate(operation);
}

void ParticleSystem::RefreshTransform()
{
    // The matrices are taken without scale and the scale is kept apart: it goes to the shape
    // module, where it stretches the places particles start at. Without a transform the last
    // stored values stay in use.
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return;
    ParticlePlaybackState& state = *m_State;
    // An emitter mostly stands still: its matrices are stored only when they change.
    StoreIfChanged(state.localToWorld, transform->GetLocalToWorldMatrixNoScale());
    StoreIfChanged(state.worldToLocal, transform->GetWorldToLocalMatrixNoScale());
    StoreIfChanged(state.emitterScale, transform->GetLossyScale());
}

void ParticleSystem::RecomputeSupportsProcedural()
{
    // Procedural mode computes a particle from its age alone. That rules out features that depend
    // on what happened along the way, such as collisions, velocity limits and sub-emitters, and
    // also world-space particles, whose start depends on where the emitter was at the time.
    const int16_t lifetimeState = m_InitialModule.startLifetime.minMaxState;
    const bool supports =
        m_Settings->moveWithTransform && (lifetimeState == kMinMaxScalar || lifetimeState == kMinMaxCurve) &&
        m_EmissionModule.type == EmissionModule::kEmissionTime && !m_ExternalForcesModule->GetEnabled() &&
        !m_ClampVelocityModule->GetEnabled() && !m_RotationBySpeedModule->GetEnabled() &&
        !m_CollisionModule->GetEnabled() && !m_SubModule->GetEnabled();
    StoreIfChanged(m_State->supportsProcedural, supports);
}

bool ParticleSystem::IsInProceduralMode() const
{
    // The stored flag follows reads; settings changed in code since then count too.
    const_cast<ParticleSystem*>(this)->RecomputeSupportsProcedural();
    if (!m_State->supportsProcedural || m_State->proceduralInvalidated)
        return false;
    // Stretched rendering also rules the mode out, but it belongs to the renderer and can change
    // separately, so it is looked up on each call and not kept in the stored flag.
    ParticleSystemRenderer* renderer = FindParticleSystemRenderer(const_cast<ParticleSystem&>(*this));
    return renderer == nullptr || renderer->GetRenderMode() != kParticleRenderStretch;
}

void ParticleSystem::ResetFromContext()
{
    Super::ResetFromContext();
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    // A renderer already present is kept with its settings; a new one is added only when the
    // object has none.
    if (gameObject == nullptr || FindParticleSystemRenderer(*this) != nullptr)
        return;
    std::string error;
    Vexil::Component* added = AddComponent(*gameObject, ParticleSystemRenderer::GetClassIDStatic(), nullptr, &error);
    if (added == nullptr) {
        LogMessage(error.c_str(), 0, "", __LINE__, kLogModeLog, GetInstanceID());
        return;
    }
    static_cast<ParticleSystemRenderer*>(added)->SetMaterial(PPtr<Material>(), 0);
}

// ---- Playback ----

void ParticleSystem::MakeAlive()
{
    // Keeps the system updating without letting it emit on its own: existing particles go on
    // moving and ageing. Emit, Stop and the sub-emitter path use it. On an inactive object it
    // changes nothing, so callers that depend on the result must check the playing flag.
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    m_State->playing = true;
    m_State->stopEmitting = true;
    AddToActiveList(*this);
}

void ParticleSystem::Play(bool allowPrewarm)
{
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    ParticlePlaybackState& state = *m_State;
    // A sub-emitter is merely listed for updates. Its particles come from the parent's requests,
    // so stopEmitting is not cleared and no prewarm or delay applies here.
    if (state.isSubEmitter) {
        if (state.playing)
            return;
        state.playing = true;
        state.needsRestart = true;
        AddToActiveList(*this);
        return;
    }
    state.stopEmitting = false;
    state.playing = true;
    // Separates a fresh start from resuming a pause: a paused system has the flag clear and keeps
    // its time, loop count and accumulators.
    if (state.needsRestart) {
        if (!m_Settings->prewarm) {
            state.delay = m_Settings->startDelay;
        } else if (m_Settings->looping && allowPrewarm) {
            // Simulate calls Play again with allowPrewarm false, which is what ends the recursion.
            // At t = 0 it simulates one maximum lifetime that ends on a loop boundary, so setting
            // the time to 0 below agrees with where the prewarm finished.
            Simulate(0.0f, true);
            // The prewarm leaves the system paused; it is playing on from there.
            state.playing = true;
            state.stopEmitting = false;
        }
        state.time = 0.0f;
        state.loopCount = 0;
        state.proceduralInvalidated = false;
        state.accumulatedTime = 0.0f;
        state.emissionInterval = 0.0f;
        state.emissionAccumulator = 0.0f;
    }
    // Needed after a prewarm too, because Simulate removes the system from the active list when it
    // ends.
    AddToActiveList(*this);
}

void ParticleSystem::Stop()
{
    ParticlePlaybackState& state = *m_State;
    state.needsRestart = true;
    // Particles already out live their lifetime: the system keeps updating (also from a pause) until the
    // frame's end finds it empty and stops it. With none left it stops at once.
    if (m_Particles.Count() > 0 || m_PendingParticles.Count() > 0) {
        MakeAlive();
        // On an inactive object MakeAlive does nothing, so a system that was not playing falls
        // through and stops at once.
        if (state.playing)
            return;
    }
    state.stopEmitting = true;
    state.playing = false;
    RemoveFromActiveList(*this);
}

void ParticleSystem::Clear(bool updateBounds)
{
    m_Particles.Resize(0);
    m_PendingParticles.Resize(0);
    // Batches describe particles in procedural mode; left in place, they would bring the cleared
    // particles back at the next replay.
    m_State->emissionBatches.clear();
    if (m_State->stopEmitting) {
        m_State->playing = false;
        RemoveFromActiveList(*this);
    }
    // FinishUpdate also carries out waiting requests and frees the frame's data, and it passes the
    // new bounds on to the renderer.
    if (updateBounds) {
        UpdateBounds();
        FinishUpdate();
    }
}

bool ParticleSystem::ComputeSimulationTime(float t, float& span)
{
    // Avoids simulating all of t: a particle older than the maximum lifetime m is gone, so the
    // last m seconds are enough. Sets the clock to the start of that stretch and returns its
    // length in span. With t = 10.25, m = 2, L = 5 and h = 0.5, r is 0.25, span is 2.25 and f is
    // 8, so the clock starts at 8 mod 5 = 3.
    ParticlePlaybackState& state = *m_State;
    const float L = m_Settings->lengthInSec;
    const float h = FixedDeltaTime();
    const float m = GetMaxLifetimeWithSubEmitters();
    // A one-shot system emits for L seconds and its last particles live m more; beyond that
    // nothing is left to simulate.
    if (!m_Settings->looping && m + L < t)
        return false;
    const float r = h > 0.0f ? std::fmod(t, h) : 0.0f;
    span = r + m;
    const float f = t - m - r;
    if (!m_Settings->prewarm) {
        // Without a prewarm nothing exists before time zero, so the span cannot exceed t and an
        // earlier start is moved to zero.
        span = std::min(r + m, t);
        if (f < 0.0f) {
            state.time = 0.0f;
            state.emissionAccumulator = 0.0001f;
            return true;
        }
    }
    const float sign = f < 0.0f ? -1.0f : 1.0f;
    float s = f;
    // Shifts a start before zero forward by whole loops, which leaves its place within the loop
    // unchanged: f = -3 with L = 5 adds 5 and gives 2. Rounding can still leave a tiny negative
    // value, which the next check sets to 0.
    if (s < 0.0f)
        s += std::ceil(-s / L) * L;
    if (s < 0.0f)
        s = 0.0f;
    state.time = std::fmod(s, L);
    const float e = s + std::fabs(f);
    // If s or e is so large that adding h does not change it, the loop below would not advance.
    // Near 1000000 neighbouring floats are 0.0625 apart, so a step of 0.02 is lost. The negated
    // form also catches NaN.
    VEXIL_FAIL_IF_OBJECT_V(
        !(s + h > s) || !(e + h > e), GetInstanceID(), false,
        "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely "
        "a too large value.");
    float carry = 0.0f;
    if (e > s + 0.0001f && m_EmissionModule.GetEnabled()) {
        float interval = 0.0f;
        // Walks the emission in fixed steps for the fraction left in carry; the counts are
        // discarded, as no particle is started here. The small margin keeps rounding from adding a
        // step at the end.
        for (float x = s; x + h + 0.0001f < e; x += h)
            m_EmissionModule.ComputeEmission(interval, carry, state.emitterVelocity, std::fmod(x, L),
                                             std::fmod(x + h, L), h, L);
    }
    state.emissionAccumulator = (sign > 0.0f ? carry : 1.0f - carry) + 0.0001f;
    return true;
}

// With restart the system is rebuilt as it stands t seconds after its start; without it, the
// current state advances by t. Either way it ends paused and unlisted, except that a restart past
// the end of a one-shot system leaves it empty and stopped.
void ParticleSystem::Simulate(float t, bool restart)
{
    ParticlePlaybackState& state = *m_State;
    if (restart) {
        // Both generators go back to the settings' seed, so a fixed seed gives the same particles
        // for the same t.
        m_InitialModule.Reseed(*m_Settings);
        m_ShapeModule.ResetSeed(*m_Settings);
        // These flags must be set before the two calls: Clear stops the old run because
        // stopEmitting is set, and Play resets the clocks because needsRestart is.
        state.needsRestart = true;
        state.stopEmitting = true;
        Clear(true);
        Play(false);
        // The start delay is paid out of t. A delay of 2 with t = 5 leaves 3 seconds to simulate
        // and no delay; with t = 1 it leaves a delay of 1 and nothing to simulate.
        const float delay = state.delay;
        state.delay = std::max(state.delay - t, 0.0f);
        t = std::max(t - delay, 0.0f);
        float span = 0.0f;
        if (!ComputeSimulationTime(t, span)) {
            state.needsRestart = true;
            state.stopEmitting = true;
            Clear(true);
            state.playing = false;
            RemoveFromActiveList(*this);
            return;
        }
        t = span;
    } else {
        state.playing = true;
    }
    // The batches must cover the whole simulated stretch, which holds only after a restart has
    // cleared the system. Continuing from existing particles has to go step by step.
    const bool procedural = restart && IsInProceduralMode();
    // With this flag clear, PreUpdate allocates no request buffer and RaiseSubEmitter hands
    // particles to the children directly.
    state.updatingThisFrame = false;
    PreUpdate(true, t);
    UpdateJob(true, procedural, state.collisionBudget, t);
    FinishUpdate();
    state.playing = false;
    // Marks the result as a pause, so that Play continues from here and does not start over.
    state.needsRestart = false;
    RemoveFromActiveList(*this);
}

void ParticleSystem::Emit(int count)
{
    if (count <= 0)
        return;
    MakeAlive();
    ParticlePlaybackState& state = *m_State;
    // The particles start at the present transform, but the old matrices are put back afterwards.
    // PreUpdate takes the emitter's velocity from the difference to the old position, which would
    // otherwise be lost.
    const Matrix4x4f localToWorld = state.localToWorld;
    const Matrix4x4f worldToLocal = state.worldToLocal;
    const Vector3f emitterScale = state.emitterScale;
    RefreshTransform();
    // A zero time step gives the particles no age and no shift along the emitter's path; a rate
    // count of 0 means none are spread over a step.
    StartParticles(m_Particles, 0, count, state.time, 0.0f, 0);
    state.localToWorld = localToWorld;
    state.worldToLocal = worldToLocal;
    state.emitterScale = emitterScale;
}

bool ParticleSystem::IsAlive() const { return m_State->playing || !m_State->needsRestart || m_Particles.Count() > 0; }

void ParticleSystem::SetParticles(ParticleRecord* records, int count)
{
    // Null records or a count of zero or less empty the system.
    const size_t n = count > 0 && records != nullptr ? size_t(count) : 0;
    ParticlePlaybackState& state = *m_State;
    // A procedural replay rebuilds the array from batches and would overwrite the script's
    // particles.
    state.proceduralInvalidated = true;
    for (size_t i = 0; i < n; ++i) {
        if (records[i].m_Lifetime > records[i].m_StartLifetime)
            records[i].m_Lifetime = records[i].m_StartLifetime;
        // Only ever raised here; UpdateBounds uses it as the smallest margin, so a size set by
        // script stays inside the box.
        state.maxScriptSize = std::max(state.maxScriptSize, records[i].m_Size);
    }
    // The optional channels must exist before the records are copied in. The pending array gets
    // the same ones because it is merged into the main array later.
    for (ParticleArrays* particles : {&m_Particles, &m_PendingParticles}) {
        if (!particles->usesAxisOfRotation)
            particles->EnableAxisOfRotation();
        particles->SetNumEmitAccumulators(ParticleArrays::kMaxEmitAccumulators);
    }
    m_Particles.Resize(n);
    m_Particles.CopyFromRecords(records, n);
    // Killing a particle can raise death sub-emitters, which need snapshots. Within an update they
    // already exist and must stay for the job; otherwise a temporary set is built here and freed
    // after the loop.
    const bool framePart = state.subEmitterSnapshots != nullptr;
    if (!framePart)
        BuildSubEmitterSnapshots();
    size_t live = n;
    for (size_t i = 0; i < live;) {
        if (m_Particles.lifetime[i] < 0.0f)
            KillParticle(m_Particles, i, live);
        else
            ++i;
    }
    m_Particles.Resize(live);
    if (!framePart && state.subEmitterSnapshots != nullptr) {
        VexilDelete(state.subEmitterSnapshots, kMemParticles);
        state.subEmitterSnapshots = nullptr;
    }
    if (!state.playing)
        UpdateBounds();
}

void ParticleSystem::GetParticles(ParticleRecord* records, int count)
{
    for (ParticleArrays* particles : {&m_Particles, &m_PendingParticles}) {
        if (!particles->usesAxisOfRotation)
            particles->EnableAxisOfRotation();
        particles->SetNumEmitAccumulators(ParticleArrays::kMaxEmitAccumulators);
    }
    // Copies at most as many records as there are particles, so the caller has to look at the
    // particle count to know how many entries were filled. Particles still pending are not
    // included.
    const size_t n = std::min(count > 0 ? size_t(count) : 0, m_Particles.Count());
    if (records != nullptr)
        m_Particles.CopyToRecords(records, n);
}

void ParticleSystem::SetEnableEmission(bool enabled)
{
    m_State->proceduralInvalidated = true;
    m_EmissionModule.SetEnabled(enabled);
}

void ParticleSystem::SetEmissionRate(float rate)
{
    m_State->proceduralInvalidated = true;
    m_EmissionModule.rate.scalar = rate;
    m_EmissionModule.rate.BuildCurves();
}

void ParticleSystem::SetStartSpeed(float speed)
{
    // A replay draws the speed of existing particles again from the current setting, so they would
    // jump to new places; the system simulates step by step from here on.
    m_State->proceduralInvalidated = true;
    m_InitialModule.startSpeed.scalar = speed;
    m_InitialModule.startSpeed.BuildCurves();
}

void ParticleSystem::SetStartSize(float size)
{
    m_InitialModule.startSize.scalar = size;
    m_InitialModule.startSize.BuildCurves();
}

void ParticleSystem::SetStartColor(float r, float g, float b, float a)
{
    m_InitialModule.startColor.maxColor = ColorRGBA32(ToByte(r), ToByte(g), ToByte(b), ToByte(a));
}

// ---- Lifetimes through sub-emitters ----

float ParticleSystem::GetLifetimeChain(dynamic_array<const ParticleSystem*>& visiting)
{
    // Finds the longest sum of maximum lifetimes along a path of sub-emitters: a child living 2
    // seconds whose own child lives 3 gives 5. This system's own lifetime is not part of the
    // result.
    float longest = 0.0f;
    if (!m_SubModule->GetEnabled())
        return longest;
    visiting.push_back(this);
    for (const PPtr<ParticleSystem>& reference : m_SubModule->subEmitters) {
        ParticleSystem* child = reference;
        // A system already on the chain (itself included) would make the chain endless: it ends there.
        if (child == nullptr || std::find(visiting.begin(), visiting.end(), child) != visiting.end())
            continue;
        const float childLifetime = child->m_InitialModule.startLifetime.GetScalarRange().second;
        longest = std::max(longest, childLifetime + child->GetLifetimeChain(visiting));
    }
    // The list holds the current path and not everything seen, so a child shared by two branches
    // counts in both.
    visiting.pop_back();
    return longest;
}

float ParticleSystem::GetMaxLifetimeWithSubEmitters()
{
    // The longest time from a particle's birth until its last descendant can be gone. An own
    // lifetime of 1 and a chain of 5 give 6, the stretch ComputeSimulationTime has to cover.
    float lifetime = m_InitialModule.startLifetime.GetScalarRange().second;
    if (m_SubModule->GetEnabled()) {
        dynamic_array<const ParticleSystem*> visiting(kMemTempAlloc);
        lifetime += GetLifetimeChain(visiting);
    }
    return lifetime;
}

// ---- The frame update ----

float ParticleSystem::GetTimeStep(bool fixedStep, float dt)
{
    if (fixedStep)
        return FixedDeltaTime();
    // Long updates are cut into equal parts of at most 0.03 seconds, so no remainder is left: 0.1
    // gives ceil(3.33) = 4 steps of 0.025.
    if (dt <= 0.03f)
        return dt;
    return dt / std::ceil(dt / 0.03f);
}

void ParticleSystem::PreUpdate(bool fixedStep, float dt)
{
    ParticlePlaybackState& state = *m_State;
    // Elements 12 to 14 hold the translation. They must be read before RefreshTransform overwrites
    // the matrix.
    const Vector3f oldPosition(state.localToWorld[12], state.localToWorld[13], state.localToWorld[14]);
    RefreshTransform();
    if (state.playing && dt > 0.0001f) {
        const Vector3f position(state.localToWorld[12], state.localToWorld[13], state.localToWorld[14]);
        // Particles that move with the transform do not see the emitter move, so their velocity is
        // zero. The check on dt above keeps the division from blowing up on a tiny step.
        StoreIfChanged(state.emitterVelocity,
                       m_Settings->moveWithTransform ? Vector3f(0.0f, 0.0f, 0.0f) : (position - oldPosition) / dt);
    }
    m_Particles.MergeFrom(m_PendingParticles);
    // Mesh particles turn about their own axes: this system's and its renderer-less children's carry one.
    if (ParticleSystemRenderer* renderer = FindParticleSystemRenderer(*this);
        renderer != nullptr && renderer->GetRenderMode() == kParticleRenderMesh) {
        dynamic_array<ParticleSystem*> systems(kMemTempAlloc);
        ParticleSystemRenderer::CollectSystems(*this, systems);
        for (ParticleSystem* member : systems)
            for (ParticleArrays* particles : {&member->m_Particles, &member->m_PendingParticles})
                if (!particles->usesAxisOfRotation)
                    particles->EnableAxisOfRotation();
    }
    // Channels are enabled on both arrays before the job starts, since new particles write to them
    // and pending ones are merged in.
    if (m_RotationModule->GetEnabled() || m_RotationBySpeedModule->GetEnabled()) {
        for (ParticleArrays* particles : {&m_Particles, &m_PendingParticles})
            if (!particles->usesAngularVelocity)
                particles->EnableAngularVelocity();
    }
    if (m_SubModule->GetEnabled()) {
        ParticleSystem* systems[2];
        const int births = m_SubModule->GetSubEmitters(SubModule::kBirth, systems);
        if (births > 0) {
            // One accumulator per birth sub-emitter, so that a particle can carry its fraction of
            // a child particle from one step to the next.
            m_Particles.SetNumEmitAccumulators(births);
            m_PendingParticles.SetNumEmitAccumulators(births);
        }
    }
    BuildSubEmitterSnapshots();
    const SubEmitterSnapshots* snapshots = state.subEmitterSnapshots;
    const int subEmitterCount =
        snapshots != nullptr ? snapshots->counts[0] + snapshots->counts[1] + snapshots->counts[2] : 0;
    if (state.updatingThisFrame && subEmitterCount > 0) {
        if (state.requests != nullptr)
            FreeWithLabel(state.requests, kMemParticles);
        const size_t estimate = EstimateFrameParticles(fixedStep, dt);
        // Room for one request per particle, step and sub-emitter, up to the cap. If the
        // allocation fails the capacity is 0 and requests are dropped, but the update still runs.
        const int capacity = int(std::min<size_t>(estimate * size_t(subEmitterCount), kMaxRequests));
        state.requests = static_cast<SubEmitterEmission*>(
            MallocWithLabel(sizeof(SubEmitterEmission) * size_t(capacity), alignof(SubEmitterEmission), kMemParticles));
        state.requestCount = 0;
        state.requestCapacity = state.requests != nullptr ? capacity : 0;
    }
    // Planes and wind zones are gathered before the job, which then reads the copies kept in the
    // playback state.
    if (m_CollisionModule->GetEnabled())
        m_CollisionModule->BuildPlanes(*m_Settings, state);
    if (m_ExternalForcesModule->GetEnabled()) {
        TimeManager* time = GetTimeManagerPtr();
        ExternalForcesModule::SampleWindZones(state, time != nullptr ? time->GetCurTime() : 0.0);
    }
}

void ParticleSystem::UpdateJob(bool fixedStep, bool procedural, int64_t collisionBudget, float dt)
{
    ParticlePlaybackState& state = *m_State;
    state.collisionBudget = collisionBudget;
    // A negative speed counts as 0. With a variable step that makes the step 0 as well, and the
    // update ends before touching time, particles or bounds.
    const float d = std::max(m_Settings->speed, 0.0f) * dt;
    const float step = GetTimeStep(fixedStep, d);
    if (step < 0.00001f)
        return;
    if (state.playing) {
        state.accumulatedTime += d;
        const float L = m_Settings->lengthInSec;
        // Emission over distance is worked out once for the whole update, before the step loop,
        // from where the clock will stand at its end. StepLoop skips this type, or it would be
        // emitted twice.
        if (m_EmissionModule.type == EmissionModule::kEmissionDistance && !state.stopEmitting) {
            float t1 = state.accumulatedTime + state.time;
            t1 = m_Settings->looping ? std::fmod(t1, L) : std::min(t1, L);
            if (m_EmissionModule.GetEnabled()) {
                const EmissionModule::Counts counts = m_EmissionModule.ComputeEmission(
                    state.emissionInterval, state.emissionAccumulator, state.emitterVelocity, state.time, t1, d, L);
                StartParticles(m_Particles, counts.rate, counts.total, t1, d, 0);
            }
        }
        // In procedural mode the loop just records and ages batches; the replay after it turns
        // them into particles once, however many steps there were.
        StepLoop(procedural, step);
        if (procedural)
            ProceduralReplay();
    }
    UpdateBounds();
}

void ParticleSystem::StepLoop(bool procedural, float step)
{
    ParticlePlaybackState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    const float L = settings.lengthInSec;
    // The delay uses up accumulated time first: a delay of 0.05 against 0.02 leaves 0.03 to wait
    // and nothing to simulate.
    if (state.delay > 0.0f) {
        const float delay = state.delay;
        state.delay = std::max(state.delay - state.accumulatedTime, 0.0f);
        state.accumulatedTime = std::max(state.accumulatedTime - delay, 0.0f);
    }
    // Less than a step stays in accumulatedTime and counts towards the next update.
    if (state.accumulatedTime < step)
        return;
    // K - n is the number of steps still to come after the current one. With 0.75 accumulated and
    // a step of 0.25, K is 2, and the three steps pass 2, 1 and 0 to StartParticles.
    const int K = int(state.accumulatedTime / step) - 1;
    int n = 0;
    do {
        const float t0 = state.time;
        state.time += step;
        // Requests from earlier steps grow older by this step, and EmitFromRequest later advances
        // their particles by that age. Doing it before the particles move leaves requests raised
        // in this step at age 0.
        for (int32_t i = 0; i < state.requestCount; ++i)
            state.requests[i].age += step;
        if (settings.looping && state.time > L) {
            state.time -= L;
            state.loopCount += 1;
        } else if (!settings.looping) {
            state.time = std::min(state.time, L);
        }
        const float t1 = state.time;
        // Reaching the end stops emission from this very step on, as the flag is read again below.
        // Playing stays set, so remaining particles live out their time.
        if (!settings.looping && t1 >= L) {
            state.needsRestart = true;
            state.stopEmitting = true;
        }
        if (procedural) {
            for (EmissionBatch& batch : state.emissionBatches)
                batch.elapsed += step;
        } else {
            // Existing particles move before new ones are started, because StartNewParticles
            // already advances a new particle by its share of this step.
            UpdateParticles(m_Particles, 0, step);
        }
        if (m_EmissionModule.type != EmissionModule::kEmissionDistance && !state.stopEmitting) {
            EmissionModule::Counts counts{0, 0};
            if (m_EmissionModule.GetEnabled())
                counts = m_EmissionModule.ComputeEmission(state.emissionInterval, state.emissionAccumulator,
                                                          state.emitterVelocity, t0, t1, step, L);
            if (procedural)
                AddEmissionBatch(counts.rate, counts.total, t1, step);
            else
                StartParticles(m_Particles, counts.rate, counts.total, t1, step, K - n);
        }
        state.accumulatedTime -= step;
        m_Particles.MergeFrom(m_PendingParticles);
        if (!procedural && state.accumulatedTime >= step && m_ExternalForcesModule->GetEnabled())
            UpdateBounds();
        ++n;
    } while (state.accumulatedTime >= step);
}

void ParticleSystem::StartParticles(ParticleArrays& particles, int32_t rateCount, int32_t totalCount, float t, float dt,
                                    int steps)
{
    if (totalCount <= 0)
        return;
    ParticlePlaybackState& state = *m_State;
    const size_t oldCount = particles.Count();
    // The total is capped: with a maximum of 1000, 990 particles and 25 wanted, 10 are started. A
    // maximum below the present count shortens the array, and first then equals the new count, so
    // nothing is started.
    const size_t newCount =
        std::min(size_t(std::max(m_InitialModule.maxNumParticles, 0)), oldCount + size_t(totalCount));
    particles.Resize(newCount);
    const size_t first = std::min(newCount, oldCount);
    // Particles that move with the transform are kept in emitter space and need no matrix; others
    // are placed in the world.
    const Matrix4x4f emitter = m_Settings->moveWithTransform ? IdentityMatrix4x4() : state.localToWorld;
    StartNewParticles(particles, first, rateCount, emitter, state.emitterVelocity, state.emissionInterval,
                      state.emissionAccumulator, t, dt, steps);
}

void ParticleSystem::StartNewParticles(ParticleArrays& particles, size_t first, int32_t rateCount,
                                       const Matrix4x4f& emitter, const Vector3f& emitterVelocity, float interval,
                                       float accumulator, float t, float dt, int steps)
{
    const size_t newCount = particles.Count();
    m_InitialModule.Emit(*m_Settings, particles, emitter, first, t);
    // The order matters: the Initial module fills in the start values, the shape sets place and
    // direction, and the speed is multiplied in afterwards because the shape keeps the length of
    // the velocity it receives.
    if (m_ShapeModule.GetEnabled())
        m_ShapeModule.PlaceNewParticles(emitter, m_State->emitterScale, particles, first);
    for (size_t i = first; i < newCount; ++i) {
        particles.velocity[i] *= m_InitialModule.DrawStartSpeed(*m_Settings, particles.randomSeed[i], t);
        particles.velocity[i] += m_InitialModule.inheritVelocity * emitterVelocity;
    }
    size_t live = newCount;
    for (size_t i = first; i < live;) {
        const size_t q = i - first;
        // The fraction of the step a particle has already lived. The first rateCount are spread:
        // interval 0.25 and accumulator 0.5 give 0.125, 0.375 and 0.625. The rest start at the end
        // of the step with 0.
        const float o =
            q < size_t(std::max(rateCount, 0)) ? std::clamp((float(q) + accumulator) * interval, 0.0f, 1.0f) : 0.0f;
        const float age = o * dt;
        RunPreSimulationModules(particles, i, i + 1, age);
        // The emitter's matrix already stands at the end of the update, so a particle is moved
        // back along the emitter's path by its own age and by the steps still to come.
        particles.position[i] -= (o + float(steps)) * dt * emitterVelocity;
        particles.lifetime[i] -= age;
        // A lifetime shorter than the age ends here. KillParticle puts the last particle into this
        // slot, so the index is not advanced.
        if (particles.lifetime[i] < 0.0f) {
            KillParticle(particles, i, live);
            continue;
        }
        // Then the particle travels for its age with its own velocity, which keeps a steady stream
        // evenly spaced instead of bunched at each step.
        particles.position[i] += o * dt * (particles.velocity[i] + particles.animatedVelocity[i]);
        if (particles.usesAngularVelocity)
            particles.rotation[i] += o * dt * particles.angularVelocity[i];
        if (m_SubModule->GetEnabled())
            UpdateBirthSubEmitters(particles, i, i + 1, age);
        ++i;
    }
    particles.Resize(live);
}

void ParticleSystem::KillParticle(ParticleArrays& particles, size_t index, size_t& liveCount)
{
    // Death sub-emitters are raised before the copy, while the dying particle's data is still in
    // its slot. The short window at time zero lets through what the child emits at its very start.
    if (const SubEmitterSnapshots* snapshots = m_State->subEmitterSnapshots) {
        for (int32_t j = 0; j < snapshots->counts[SubModule::kDeath]; ++j) {
            float interval = 0.0f, accumulator = 0.0f;
            RaiseSubEmitter(particles, index, SubModule::kDeath, j, interval, accumulator, 0.0f, 0.0001f, 1.0f);
        }
    }
    // Fills the gap with the last live particle, so order is not kept. The caller must look at the
    // same index again and, when done, resize to the live count.
    particles.CopyParticle(index, liveCount - 1);
    --liveCount;
}

void ParticleSystem::RunPreSimulationModules(ParticleArrays& particles, size_t first, size_t end, float dt)
{
    const ParticleSystemSettings& settings = *m_Settings;
    const ParticlePlaybackState& state = *m_State;
    // The sequence is part of the result: the velocity limit comes after the forces so that it
    // applies to what they added, and rotation by speed comes last to read the limited velocity.
    m_InitialModule.Update(settings, state, particles, first, end, dt);
    if (m_RotationModule->GetEnabled())
        m_RotationModule->Update(particles, first, end);
    if (m_VelocityModule->GetEnabled())
        m_VelocityModule->Update(settings, state, particles, first, end);
    if (m_ForceModule->GetEnabled())
        m_ForceModule->Update(settings, state, particles, first, end, dt);
    if (m_ExternalForcesModule->GetEnabled())
        m_ExternalForcesModule->Update(settings, state, particles, first, end, dt);
    if (m_ClampVelocityModule->GetEnabled())
        m_ClampVelocityModule->Update(settings, state, particles, first, end);
    if (m_RotationBySpeedModule->GetEnabled())
        m_RotationBySpeedModule->Update(particles, first, end);
}

void ParticleSystem::ComputeRenderAttributes(const ParticleArrays& particles, ColorRGBA32* colors, float* sizes,
                                             float* frames, size_t first, size_t end)
{
    // The modules work on copies, so their changes over lifetime or speed do not pile up in the
    // stored particles. Output is indexed like the particles, which means the buffers must reach
    // up to end.
    for (size_t i = first; i < end; ++i) {
        colors[i] = particles.color[i];
        sizes[i] = particles.size[i];
    }
    if (m_ColorModule->GetEnabled())
        m_ColorModule->Update(particles, colors, first, end);
    if (m_ColorBySpeedModule->GetEnabled())
        m_ColorBySpeedModule->Update(particles, colors, first, end);
    if (m_SizeModule->GetEnabled())
        m_SizeModule->Update(particles, sizes, first, end);
    if (m_SizeBySpeedModule->GetEnabled())
        m_SizeBySpeedModule->Update(particles, sizes, first, end);
    if (frames == nullptr)
        return;
    // The frame buffer is optional, but when given it is filled, with frame 0 if the module is
    // off.
    if (m_UVModule->GetEnabled())
        m_UVModule->Update(particles, frames, first, end);
    else
        std::fill(frames + first, frames + end, 0.0f);
}

void ParticleSystem::UpdateParticles(ParticleArrays& particles, size_t first, float dt)
{
    // The modules set the velocities first, then expired particles are removed, and the survivors
    // move. Sub-emitters and collisions come last because they work from the new positions.
    RunPreSimulationModules(particles, first, particles.Count(), dt);
    size_t live = particles.Count();
    for (size_t i = first; i < live;) {
        particles.lifetime[i] -= dt;
        if (particles.lifetime[i] < 0.0f)
            KillParticle(particles, i, live);
        else
            ++i;
    }
    particles.Resize(live);
    // The pointers are taken after the resize, so they refer to the storage as it stands for the
    // loops below.
    Vector3f* position = particles.position.data();
    const Vector3f* velocity = particles.velocity.data();
    const Vector3f* animated = particles.animatedVelocity.data();
    for (size_t i = first; i < live; ++i)
        position[i] += (velocity[i] + animated[i]) * dt;
    if (particles.usesAngularVelocity)
        for (size_t i = first; i < live; ++i)
            particles.rotation[i] += particles.angularVelocity[i] * dt;
    if (m_SubModule->GetEnabled())
        UpdateBirthSubEmitters(particles, first, live, dt);
    if (m_CollisionModule->GetEnabled())
        UpdateCollision(particles, first, dt);
}

void ParticleSystem::UpdateCollision(ParticleArrays& particles, size_t first, float dt)
{
    CollisionModule& collision = *m_CollisionModule;
    dynamic_array<ParticleCollisionRecord> records(kMemTempAlloc);
    if (!collision.FindHits(*m_Settings, *m_State, particles, first, dt, records))
        return;
    const SubEmitterSnapshots* snapshots = m_State->subEmitterSnapshots;
    const int32_t collisionEmitters = snapshots != nullptr ? snapshots->counts[SubModule::kCollision] : 0;
    size_t live = particles.Count();
    // records[i - first] belongs to particle i. Without a hit the loop just goes on.
    for (size_t i = first; i < live;) {
        if (!collision.ApplyHit(*m_Settings, *m_State, particles, i, records[i - first], dt)) {
            ++i;
            continue;
        }
        // Raised before a possible kill, which would overwrite the particle at this index.
        for (int32_t k = 0; k < collisionEmitters; ++k) {
            float interval = 0.0f, accumulator = 0.0f;
            RaiseSubEmitter(particles, i, SubModule::kCollision, k, interval, accumulator, 0.0f, 0.0001f, 1.0f);
        }
        if (particles.lifetime[i] < 0.0f || collision.IsTooSlow(particles, i)) {
            // KillParticle moves the last particle to i; its record has to move with it, or the
            // next pass would apply the dead particle's hit to it.
            records[i - first] = records[live - 1 - first];
            KillParticle(particles, i, live);
            continue;
        }
        ++i;
    }
    particles.Resize(live);
    if (particles.usesCollisionEvents)
        particles.collisionEvents.SortCurrent();
}

void ParticleSystem::UpdateBirthSubEmitters(ParticleArrays& particles, size_t first, size_t end, float step)
{
    const SubEmitterSnapshots* snapshots = m_State->subEmitterSnapshots;
    if (snapshots == nullptr)
        return;
    // Limited by the accumulators the arrays really have, since each sub-emitter indexes its own
    // column of them.
    const int32_t births = std::min(snapshots->counts[SubModule::kBirth], particles.numEmitAccumulators);
    for (int32_t k = 0; k < births; ++k) {
        const SubEmitterSnapshot& snapshot = snapshots->kinds[SubModule::kBirth][k];
        for (size_t j = first; j < end; ++j) {
            // The child's clock at the start of this step: the particle's age less the step and
            // the child's delay. A start lifetime of 5 with 4.5 left, a step of 0.1 and a delay of
            // 0.3 gives 0.1. Outside the child's duration nothing is emitted.
            const float tau =
                std::max(particles.startLifetime[j] - particles.lifetime[j] - step, 0.0f) - snapshot.startDelay;
            if (!(tau >= 0.0f && tau < snapshot.duration))
                continue;
            float interval = 0.0f;
            float accumulator = particles.emitAccumulator[k][j];
            RaiseSubEmitter(particles, j, SubModule::kBirth, k, interval, accumulator, tau, step, snapshot.duration);
            particles.emitAccumulator[k][j] = accumulator;
        }
    }
}

void ParticleSystem::UpdateBounds()
{
    ParticlePlaybackState& state = *m_State;
    const size_t count = m_Particles.Count();
    // Without particles the infinite start values below would remain, so an empty system gets a
    // zero box at the origin.
    if (count == 0) {
        state.boundsMin = state.boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    Vector3f low(kInfinity, kInfinity, kInfinity), high(-kInfinity, -kInfinity, -kInfinity);
    // Worked out from the settings' ranges and not from the particles.
    if (IsInProceduralMode()) {
        ProceduralBounds(low, high);
    } else {
        for (const Vector3f& p : m_Particles.position) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], p[axis]);
                high[axis] = std::max(high[axis], p[axis]);
            }
        }
        // Stretched particles reach back along their velocity to their tails.
        ParticleSystemRenderer* renderer = FindParticleSystemRenderer(*this);
        if (renderer != nullptr && renderer->GetRenderMode() == kParticleRenderStretch) {
            for (size_t i = 0; i < count; ++i) {
                const Vector3f v = m_Particles.velocity[i] + m_Particles.animatedVelocity[i];
                const float speedSquared = SqrMagnitude(v);
                if (speedSquared <= 0.00001f)
                    continue;
                // The tail lies velocityScale seconds of travel plus lengthScale sizes behind. At
                // speed 4, with scales 0.1 and 2, size 0.5 and no animated velocity, the factor is
                // 0.1 + 0.25 and the tail is 1.4 back. Near-zero speeds are skipped because of the
                // division.
                const Vector3f tail = m_Particles.position[i] -
                                      (renderer->GetVelocityScale() +
                                       renderer->GetLengthScale() * m_Particles.size[i] / std::sqrt(speedSquared)) *
                                          m_Particles.velocity[i];
                for (int axis = 0; axis < 3; ++axis) {
                    low[axis] = std::min(low[axis], tail[axis]);
                    high[axis] = std::max(high[axis], tail[axis]);
                }
            }
        }
    }
    // The margin uses the largest possible size and not the present ones: a maximum start size of
    // 2 gives 1.42, and a size curve peaking at 0.5 halves that to 0.71.
    float margin = m_InitialModule.startSize.GetScalarRange().second * 0.71f;
    if (m_SizeModule->GetEnabled())
        margin *= m_SizeModule->curve.GetScalarRange().second;
    if (m_SizeBySpeedModule->GetEnabled())
        margin *= m_SizeBySpeedModule->curve.GetScalarRange().second;
    margin = std::max(margin, state.maxScriptSize);
    state.boundsMin = low - Vector3f(margin, margin, margin);
    state.boundsMax = high + Vector3f(margin, margin, margin);
}

void ParticleSystem::ReleaseFrameData()
{
    // Pointers and counts are reset along with the memory, so a second call, as from the
    // destructor after FinishUpdate, finds nothing to free.
    ParticlePlaybackState& state = *m_State;
    if (state.subEmitterSnapshots != nullptr)
        VexilDelete(state.subEmitterSnapshots, kMemParticles);
    state.subEmitterSnapshots = nullptr;
    // Nothing may reach the freed buffer: requests raised after the finish step find no room and are dropped.
    // Fields already clear are not stored again (their lines stay shared with the job's core).
    if (state.requests != nullptr) {
        FreeWithLabel(state.requests, kMemParticles);
        state.requests = nullptr;
    }
    StoreIfChanged(state.requestCount, 0);
    StoreIfChanged(state.requestCapacity, 0);
    if (state.windZones != nullptr || state.windZoneCount != 0)
        ExternalForcesModule::ReleaseWindZones(state);
    if (state.collisionPlanes != nullptr || state.collisionPlaneCount != 0)
        CollisionModule::FreePlanes(state);
}

void ParticleSystem::FinishUpdate()
{
    // The requests must be carried out before their buffer is released. The renderer's bounds come
    // last, once the pending particles are merged.
    if (m_State->requestCount > 0)
        CarryOutRequests();
    ReleaseFrameData();
    m_Particles.MergeFrom(m_PendingParticles);
    if (ParticleSystemRenderer* renderer = FindParticleSystemRenderer(*this))
        renderer->ComputeCombinedBounds(*this);
}

// ---- Procedural mode ----

void ParticleSystem::AddEmissionBatch(int32_t rateCount, int32_t totalCount, float t, float dt)
{
    ParticlePlaybackState& state = *m_State;
    // The limit counts particles through the batches, as the array is rebuilt from them: with a
    // maximum of 100, 90 already in batches and 25 wanted, this batch gets 10. The 64-bit sum
    // cannot overflow when many batches are added up.
    int64_t sum = 0;
    for (const EmissionBatch& batch : state.emissionBatches)
        sum += batch.count;
    const int64_t m = std::min<int64_t>(m_InitialModule.maxNumParticles, int64_t(totalCount) + sum);
    if (m <= sum)
        return;
    EmissionBatch batch;
    batch.time = t;
    batch.elapsed = 0.0f;
    batch.accumulatorOffset = state.emissionAccumulator;
    // Turned from a fraction of the step into seconds, the unit the replay adds to the batch's
    // elapsed time.
    batch.interval = state.emissionInterval * dt;
    batch.count = int32_t(m - sum);
    batch.rateCount = rateCount;
    state.emissionBatches.push_back(batch);
}

void ParticleSystem::ProceduralReplay()
{
    ParticlePlaybackState& state = *m_State;
    // Nothing is carried over from the previous array: each particle is started afresh and moved
    // to its present age.
    m_Particles.Resize(0);
    const Vector3f g = m_InitialModule.GetGravity(*m_Settings, state);
    for (size_t b = 0; b < state.emissionBatches.size();) {
        const EmissionBatch batch = state.emissionBatches[b];
        const size_t first = m_Particles.Count();
        m_InitialModule.Start(*m_Settings, state, m_Particles, batch);
        const size_t end = m_Particles.Count();
        if (m_ShapeModule.GetEnabled())
            m_ShapeModule.PlaceNewParticles(IdentityMatrix4x4(), state.emitterScale, m_Particles, first);
        for (size_t i = first; i < end; ++i) {
            const size_t k = i - first;
            // The speed depends on the particle's own seed and the batch's time, so both must be
            // the values used at the start.
            m_Particles.velocity[i] *=
                m_InitialModule.DrawStartSpeed(*m_Settings, m_Particles.randomSeed[i], batch.time);
            const float spread = int64_t(k) < batch.rateCount ? 1.0f : 0.0f;
            // Rate particles are spread over the emitting step, the others share the batch's age.
            // With 0.5 elapsed, offset 0.5 and an interval of 0.005, particle 1 is 0.5 + 1.5 *
            // 0.005 = 0.5075 old.
            const float a = batch.elapsed + (float(k) + batch.accumulatorOffset) * batch.interval * spread;
            // Motion under constant gravity in closed form, p + v a + g a² / 2, so the cost does
            // not depend on how much time is skipped.
            m_Particles.position[i] += m_Particles.velocity[i] * a + 0.5f * g * a * a;
            m_Particles.velocity[i] += g * a;
        }
        // When a batch yields no particle it is replaced by the last one, and b stays put to look
        // at that one next.
        if (end == first) {
            state.emissionBatches[b] = state.emissionBatches[state.emissionBatches.size() - 1];
            state.emissionBatches.pop_back();
        } else {
            ++b;
        }
    }
    if (m_RotationModule->GetEnabled() && m_Particles.usesAngularVelocity)
        m_RotationModule->IntegrateRotation(m_Particles);
    if (m_VelocityModule->GetEnabled())
        m_VelocityModule->IntegrateMotion(*m_Settings, state, m_Particles);
    if (m_ForceModule->GetEnabled())
        m_ForceModule->IntegrateMotion(*m_Settings, state, m_Particles);
}

void ParticleSystem::ProceduralBounds(Vector3f& boundsMin, Vector3f& boundsMax)
{
    const float m = m_InitialModule.startLifetime.GetScalarRange().second;
    const std::pair<float, float> speed = m_InitialModule.startSpeed.GetScalarRange();
    // How far particles travel along z at the slowest and fastest start speed: 5 seconds at 2 to 3
    // gives 10 and 15. Zero is included below because they begin at the origin, and a negative
    // speed extends the box backwards.
    const float z0 = m * speed.first, z1 = m * speed.second;
    boundsMin = Vector3f(0.0f, 0.0f, std::min({0.0f, z0, z1}));
    boundsMax = Vector3f(0.0f, 0.0f, std::max({0.0f, z0, z1}));
    if (m_ShapeModule.GetEnabled())
        m_ShapeModule.ComputeBounds(boundsMin, boundsMax, m_State->emitterScale, z0, z1);
    const Vector3f g = m_InitialModule.GetGravity(*m_Settings, *m_State);
    for (int axis = 0; axis < 3; ++axis) {
        // The most gravity can shift a particle over the longest lifetime: 2 seconds at -9.81
        // gives -19.62. It widens just the side it pulls towards.
        const float F = 0.5f * m * m * g[axis];
        boundsMax[axis] += std::max(F, 0.0f);
        boundsMin[axis] += std::min(F, 0.0f);
    }
    for (int module = 0; module < 2; ++module) {
        Vector3f low(0.0f, 0.0f, 0.0f), high(0.0f, 0.0f, 0.0f);
        if (module == 0 && m_VelocityModule->GetEnabled())
            m_VelocityModule->GetBoundsGrowth(*m_State, m, low, high);
        else if (module == 1 && m_ForceModule->GetEnabled())
            m_ForceModule->GetBoundsGrowth(*m_State, m, low, high);
        boundsMin += low;
        boundsMax += high;
    }
}

// ---- Sub-emitter spawning ----

void ParticleSystem::BuildSubEmitterSnapshots()
{
    ParticlePlaybackState& state = *m_State;
    // Rebuilt from scratch each time, so changes to the sub-emitters since the last build are
    // picked up. With the module off no snapshots are left, which callers read as having no
    // sub-emitters.
    if (state.subEmitterSnapshots != nullptr) {
        VexilDelete(state.subEmitterSnapshots, kMemParticles);
        state.subEmitterSnapshots = nullptr;
    }
    if (!m_SubModule->GetEnabled())
        return;
    auto* snapshots = VexilNew<SubEmitterSnapshots>(kMemParticles);
    if (snapshots == nullptr)
        return;
    for (int kind = SubModule::kBirth; kind <= SubModule::kDeath; ++kind) {
        ParticleSystem* children[2];
        const int count = m_SubModule->GetSubEmitters(SubModule::Kind(kind), children);
        snapshots->counts[kind] = count;
        for (int j = 0; j < count; ++j) {
            ParticleSystem& child = *children[j];
            SubEmitterSnapshot& snapshot = snapshots->kinds[kind][j];
            // The emission settings are assigned into the snapshot, so the job asks it how much to
            // emit and does not reach into the child system.
            snapshot.emission = child.m_EmissionModule;
            snapshot.startLifetime = child.m_InitialModule.startLifetime.scalar;
            snapshot.startDelay = child.m_Settings->startDelay;
            // A looping child has no end of its own and emits as long as the parent particle
            // lives.
            snapshot.duration =
                child.m_Settings->looping ? std::numeric_limits<float>::max() : child.m_Settings->lengthInSec;
            snapshot.system = &child;
            // A sub-emitter never emits on its own schedule and always simulates particle by particle.
            child.m_State->stopEmitting = true;
            child.m_State->proceduralInvalidated = true;
            child.m_State->isSubEmitter = true;
        }
    }
    state.subEmitterSnapshots = snapshots;
}

size_t ParticleSystem::EstimateFrameParticles(bool fixedStep, float dt)
{
    ParticlePlaybackState& state = *m_State;
    const float step = GetTimeStep(fixedStep, dt);
    size_t count = m_Particles.Count();
    // No full step fits, so the present count plus a little spare is enough.
    if (!(step > 0.0f) || step > dt)
        return count + 5;
    // Local copies, because ComputeEmission advances them and an estimate must not use up the real
    // emission.
    float interval = state.emissionInterval, accumulator = state.emissionAccumulator;
    const float L = m_Settings->lengthInSec;
    const int steps = std::max(1, int(dt / step));
    size_t sum = 0;
    float t = state.time;
    for (int n = 0; n < steps && n < 10000; ++n) {
        const float t0 = t;
        t = m_Settings->looping ? std::fmod(t0 + step, L) : std::min(t0 + step, L);
        if (m_EmissionModule.GetEnabled())
            count += size_t(std::max(
                m_EmissionModule.ComputeEmission(interval, accumulator, state.emitterVelocity, t0, t, step, L).total,
                0));
        // Adds up the particles of each step, since each of them can raise requests in each step.
        // Starting from 100 with 10 new per step, two steps give 110 + 120, and the result is 230
        // + 5 + 120 = 355.
        sum += count;
    }
    return sum + 5 + count;
}

void ParticleSystem::RaiseSubEmitter(ParticleArrays& particles, size_t index, int32_t kind, int32_t slot,
                                     float& interval, float& accumulator, float time, float step, float duration)
{
    ParticlePlaybackState& state = *m_State;
    SubEmitterSnapshots* snapshots = state.subEmitterSnapshots;
    if (snapshots == nullptr || slot >= snapshots->counts[kind])
        return;
    SubEmitterSnapshot& snapshot = snapshots->kinds[kind][slot];
    if (!snapshot.emission.GetEnabled())
        return;
    Vector3f position = particles.position[index];
    Vector3f velocity = particles.velocity[index] + particles.animatedVelocity[index];
    // Requests are expressed in world space, as parent and child may simulate in different spaces;
    // EmitFromRequest converts to the child's.
    if (m_Settings->moveWithTransform) {
        position = state.localToWorld.MultiplyPoint3(position);
        velocity = state.localToWorld.MultiplyVector3(velocity);
    }
    // Interval and accumulator are updated through the caller's references, so a birth sub-emitter
    // keeps its fraction for the next step. The end time is cut at the duration.
    const EmissionModule::Counts counts = snapshot.emission.ComputeEmission(
        interval, accumulator, velocity, time, std::min(duration, time + step), step, duration);
    if (counts.total <= 0)
        return;
    SubEmitterEmission request;
    request.emissionInterval = interval;
    request.emissionAccumulator = accumulator;
    request.position = position;
    request.velocity = velocity;
    request.kind = kind;
    request.index = slot;
    request.count = counts.total;
    request.rateCount = counts.rate;
    request.step = step;
    request.time = time;
    request.age = 0.0f;
    if (!state.updatingThisFrame) {
        // A script call on the main thread: the child takes the particles in its pending storage now.
        if (snapshot.system != nullptr)
            snapshot.system->EmitFromRequest(request, snapshot.system->m_PendingParticles);
        return;
    }
    // Inside the frame's job: queued for the finish step; a full (or released) buffer drops the request.
    if (state.requests != nullptr && state.requestCount < state.requestCapacity)
        state.requests[state.requestCount++] = request;
}

void ParticleSystem::CarryOutRequests()
{
    ParticlePlaybackState& state = *m_State;
    for (int32_t i = 0; i < state.requestCount; ++i) {
        const SubEmitterEmission& request = state.requests[i];
        ParticleSystem* children[2];
        // The children are looked up again from the module, so a request whose sub-emitter is no
        // longer there is skipped.
        const int count = m_SubModule->GetSubEmitters(SubModule::Kind(request.kind), children);
        if (request.index < count && children[request.index] != nullptr)
            children[request.index]->EmitFromRequest(request, children[request.index]->m_Particles);
    }
    state.requestCount = 0;
}

void ParticleSystem::EmitFromRequest(const SubEmitterEmission& request, ParticleArrays& particles)
{
    if (request.count <= 0)
        return;
    ParticlePlaybackState& state = *m_State;
    const float speed = Magnitude(request.velocity);
    const Vector3f direction = speed > 0.00001f ? request.velocity / speed : Vector3f(0.0f, 0.0f, 0.0f);
    // The up vector turns from z towards y as the direction turns towards z, so looking straight
    // along either axis does not use that same axis as up. If no rotation can be made, as for a
    // particle at rest, the identity is used.
    const float t = std::fabs(direction.z);
    Matrix3x3f look;
    Matrix4x4f emitter;
    if (LookRotationToMatrix(direction, Vector3f(0.0f, t, 1.0f - t), look))
        emitter.FromMatrix3x3(look);
    else
        emitter.SetIdentity();
    emitter[12] = request.position.x;
    emitter[13] = request.position.y;
    emitter[14] = request.position.z;
    Vector3f velocity = request.velocity;
    // A child that keeps its particles in its own space needs both the matrix and the inherited
    // velocity brought there from the world.
    if (m_Settings->moveWithTransform) {
        Matrix4x4f local = state.worldToLocal;
        local *= emitter;
        emitter = local;
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    float age = request.age;
    const float h = FixedDeltaTime();
    // The parent's time can run past a looping child's length, so it is wrapped before the start
    // curves are read.
    float time = request.time;
    if (m_Settings->looping)
        time = std::fmod(time, m_Settings->lengthInSec);
    const size_t oldCount = particles.Count();
    const size_t newCount =
        std::min(size_t(std::max(m_InitialModule.maxNumParticles, 0)), oldCount + size_t(request.count));
    particles.Resize(newCount);
    const size_t first = std::min(oldCount, newCount);
    StartNewParticles(particles, first, request.rateCount, emitter, velocity, request.emissionInterval,
                      request.emissionAccumulator, time, request.step, 0);
    // A child that had no particles may not be in the active list, so it is listed now.
    if (first == 0)
        MakeAlive();
    if (h > 0.0001f) {
        // Catches up on the steps that ran after the request was raised, for the new particles
        // alone. With an age of 0.05 and steps of 0.02 that is two steps, and the remaining 0.01
        // is dropped. The check on h above keeps a zero step from looping without end.
        while (age >= h) {
            UpdateParticles(particles, first, h);
            age -= h;
        }
    }
}
