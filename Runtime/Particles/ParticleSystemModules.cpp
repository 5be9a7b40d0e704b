/*
 * Bounds loaded settings, decides how many particles a step emits, and writes their birth state
 * into the particle arrays. ComputeEmission turns a stretch of cycle time into rate and burst
 * counts, carrying the leftover fraction to the next step through its arguments. New particles are
 * written either by Emit, which fills entries already added, or by Start, which rebuilds a
 * recorded batch and appends its survivors. Both draw from startRandom, so the order of calls
 * decides what a seed produces; Reseed restarts that sequence.
 */
#include "Runtime/Particles/ParticleSystemModules.h"

#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t s_SeedCounter = 0x1337;

// A rate from data that is NaN or infinite makes nothing for the step (std::max would pass a NaN on).
float PositiveRate(MinMaxCurve& rate, float normalizedTime)
{
    const float value = rate.Evaluate(normalizedTime, 1.0f);
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

// The most a step emits, the largest float below 2^31: the conversion to int stays defined.
constexpr float kMaxStepEmission = 2147483520.0f;

}  // namespace

uint32_t NextParticleSeed() { return ++s_SeedCounter; }
void ResetParticleSeedCounter() { s_SeedCounter = 0x1337; }

// ---- Settings ----

void ParticleSystemSettings::CheckConsistency()
{
    // The floor also keeps the divisions by lengthInSec in Start, Emit and DrawStartSpeed away
    // from zero.
    lengthInSec = std::min(std::max(lengthInSec, 0.1f), 100000.0f);
    startDelay = std::max(startDelay, 0.0f);
    speed = std::max(speed, 0.0f);
}

// ---- InitialModule ----

InitialModule::InitialModule() : ParticleSystemModule(true) {}

void InitialModule::CheckConsistency()
{
    startLifetime.scalar = std::min(std::max(startLifetime.scalar, 0.05f), 100000.0f);
    startLifetime.BuildCurves();
    startSize.scalar = std::max(startSize.scalar, 0.0f);
    startSize.BuildCurves();
    maxNumParticles = std::max(maxNumParticles, 0);
}

void InitialModule::Reseed(const ParticleSystemSettings& settings)
{
    const uint32_t seed = settings.randomSeed != 0 ? settings.randomSeed : NextParticleSeed();
    startRandom.Seed(seed);
}

InitialModule::StartValues InitialModule::DrawStartValues(float normalizedTime)
{
    // One random word serves the whole draw. Its low 23 bits give r from 0 to 1 inclusive (4194304
    // gives about 0.5), and size, lifetime and rotation share that r, so their random parts are
    // linked, not independent.
    const uint32_t w = startRandom.Next();
    const float r = static_cast<float>(w & 0x7FFFFFu) * (1.0f / 8388607.0f);
    StartValues values;
    values.color = startColor.Evaluate(normalizedTime, RandomColorByte(w));
    values.size = startSize.Evaluate(normalizedTime, r);
    values.lifetime = startLifetime.Evaluate(normalizedTime, r);
    values.rotation = startRotation.Evaluate(normalizedTime, r);
    return values;
}

void InitialModule::WriteNewParticle(ParticleArrays& particles, size_t k, const Vector3f& origin,
                                     const Vector3f& direction, const StartValues& values)
{
    particles.position[k] = origin;
    // Only the emitter's third axis goes in here; the start speed is not applied yet.
    particles.velocity[k] = direction;
    particles.animatedVelocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
    particles.size[k] = std::max(values.size, 0.0f);
    particles.rotation[k] = values.rotation;
    if (particles.usesAngularVelocity)
        particles.angularVelocity[k] = 0.0f;
    particles.color[k] = values.color;
    // A second word from startRandom, taken after the one in DrawStartValues; swapping the two
    // draws changes what a fixed seed gives.
    particles.randomSeed[k] = startRandom.Next();
    if (particles.usesAxisOfRotation)
        particles.axisOfRotation[k] = Vector3f(0.0f, 0.0f, 1.0f);
    for (int a = 0; a < particles.numEmitAccumulators; ++a)
        particles.emitAccumulator[a][k] = 0.0f;
}

void InitialModule::Start(const ParticleSystemSettings& settings, const ParticlePlaybackState& state,
                          ParticleArrays& particles, const EmissionBatch& batch)
{
    const float tn = batch.time / settings.lengthInSec;
    const Matrix4x4f emitter = settings.moveWithTransform ? IdentityMatrix4x4() : state.localToWorld;
    const Vector3f origin(emitter[12], emitter[13], emitter[14]);
    const Vector3f direction(emitter[8], emitter[9], emitter[10]);
    for (int32_t i = 0; i < batch.count; ++i) {
        const StartValues values = DrawStartValues(tn);
        const float lifetime = std::max(values.lifetime, 0.0f);
        const float spread = i < batch.rateCount ? 1.0f : 0.0f;
        // Rate particles are spread back in time by their index, bursts are not. With lifetime 5,
        // elapsed 1, offset 0.5 and interval 0.1, rate particle 2 has 5 - 1 - 2.5 x 0.1 = 3.75
        // left, a burst particle 4.
        const float remaining =
            lifetime - batch.elapsed - (float(i) + batch.accumulatorOffset) * batch.interval * spread;
        // Below 0 the particle has already died and takes no slot; exactly 0 is still appended.
        if (remaining < 0.0f)
            continue;
        const size_t k = particles.Count();
        particles.Resize(k + 1);
        WriteNewParticle(particles, k, origin, direction, values);
        particles.lifetime[k] = remaining;
        particles.startLifetime[k] = lifetime;
    }
}

void InitialModule::Emit(const ParticleSystemSettings& settings, ParticleArrays& particles, const Matrix4x4f& emitter,
                         size_t first, float cycleTime)
{
    const float tn = cycleTime / settings.lengthInSec;
    const Vector3f origin(emitter[12], emitter[13], emitter[14]);
    const Vector3f direction(emitter[8], emitter[9], emitter[10]);
    const size_t end = particles.Count();
    for (size_t k = first; k < end; ++k) {
        const StartValues values = DrawStartValues(tn);
        WriteNewParticle(particles, k, origin, direction, values);
        // The tiny floor keeps startLifetime above zero here, while Start lets it be zero.
        particles.lifetime[k] = particles.startLifetime[k] = std::max(values.lifetime, 0.00001f);
    }
}

Vector3f InitialModule::GetGravity(const ParticleSystemSettings& settings, const ParticlePlaybackState& state) const
{
    PhysicsModule* physics = GetPhysicsModuleInterface();
    if (physics == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f g = physics->GetGravity() * gravityModifier;
    if (!settings.moveWithTransform)
        return g;
    // Local-space particles keep local velocities, so world gravity is converted before it is
    // added to them.
    return state.worldToLocal.MultiplyVector3(g);
}

void InitialModule::Update(const ParticleSystemSettings& settings, const ParticlePlaybackState& state,
                           ParticleArrays& particles, size_t first, size_t end, float dt) const
{
    const Vector3f dv = GetGravity(settings, state) * dt;
    // Compares squared length, so changes shorter than about 0.0001 are skipped. Gravity of 9.81
    // over 0.02 s gives 0.196, squared about 0.038, and is applied.
    if (dv.x * dv.x + dv.y * dv.y + dv.z * dv.z > 9.999999e-9f)
        for (size_t i = first; i < end; ++i)
            particles.velocity[i] += dv;
    // Animated and angular velocity start from zero at each update, so this must run before the
    // modules that fill them, or their contribution is wiped.
    for (size_t i = first; i < end; ++i)
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    if (particles.usesAngularVelocity)
        for (size_t i = first; i < end; ++i)
            particles.angularVelocity[i] = 0.0f;
}

float InitialModule::DrawStartSpeed(const ParticleSystemSettings& settings, uint32_t particleSeed, float cycleTime)
{
    // The random part comes from the particle's own seed and leaves startRandom untouched, so
    // asking again does not shift later particles.
    return startSpeed.Evaluate(cycleTime / settings.lengthInSec,
                               ParticleRandomFloat(particleSeed, kParticleSaltStartSpeed));
}

// ---- EmissionModule ----

EmissionModule::EmissionModule() : ParticleSystemModule(true) {}

void EmissionModule::CheckConsistency()
{
    rate.scalar = std::max(rate.scalar, 0.0f);
    rate.BuildCurves();
    // The count comes from files and indexes the four entries: anything above four is cut to four.
    burstCount = std::min<uint8_t>(burstCount, kMaxBursts);
    // ComputeEmission looks for bursts from time 0 on, so a negative time would never fire.
    for (int i = 0; i < burstCount; ++i)
        burstTimes[i] = std::max(burstTimes[i], 0.0f);
}

EmissionModule::Counts EmissionModule::ComputeEmission(float& interval, float& accumulator,
                                                       const Vector3f& emitterVelocity, float t0, float t1, float dt,
                                                       float duration)
{
    float amount = 0.0f;
    const bool wrapped = type == kEmissionTime && std::max(t1, 0.0f) < std::max(t0, 0.0f);
    if (type == kEmissionDistance) {
        amount = Magnitude(emitterVelocity) * PositiveRate(rate, t1 / duration) * dt;
    } else {
        t0 = std::max(t0, 0.0f);
        t1 = std::max(t1, 0.0f);
        // A wrapped step adds the start of the new cycle to the tail of the old one, whose rate is
        // read at the curve's end. With duration 5, a constant rate of 10 and a step from 4.9 to
        // 0.1, that is 1 + 1 = 2 particles.
        if (t0 <= t1)
            amount = (t1 - t0) * PositiveRate(rate, t1 / duration);
        else
            amount = t1 * PositiveRate(rate, t1 / duration) + (duration - t0) * PositiveRate(rate, 1.0f);
    }
    // A finite rate can still overflow with the distance or the step; the carry must stay a finite fraction, or
    // no later step would ever emit again.
    if (!std::isfinite(amount))
        amount = 0.0f;
    if (!std::isfinite(accumulator))
        accumulator = 0.0f;
    // The interval is a fraction of the step: an amount of 4 gives 0.25. Tiny amounts use 1, which
    // avoids dividing by zero.
    interval = amount >= 1e-4f ? 1.0f / amount : 1.0f;
    // An amount of 2.3 with 0.9 carried makes 3.2: three particles now, 0.2 kept for the next
    // step.
    const float carried = std::min(amount + accumulator, kMaxStepEmission);
    const int32_t n = static_cast<int32_t>(carried);
    accumulator = carried - static_cast<float>(n);
    Counts counts{n, n};
    if (type != kEmissionTime)
        return counts;
    const int bursts = std::min<int>(burstCount, kMaxBursts);
    // Bursts of the new cycle are counted first, then t1 moves just past the end so the loop below
    // covers the old cycle's tail, including a burst exactly at duration.
    if (wrapped) {
        for (int i = 0; i < bursts; ++i)
            if (0.0f <= burstTimes[i] && burstTimes[i] < t1)
                counts.total += burstCounts[i];
        t1 = duration + 0.0001f;
    }
    // The range is half open: a burst at 1.0 is left out of a step ending at 1.0 and fires in the
    // one starting there.
    for (int i = 0; i < bursts; ++i)
        if (t0 <= burstTimes[i] && burstTimes[i] < t1)
            counts.total += burstCounts[i];
    return counts;
}

// ---- SubModule ----

int SubModule::CountSubEmitters(int32_t kind) const
{
    ParticleSystem* systems[2];
    return GetSubEmitters(Kind(kind), systems);
}

int SubModule::GetSubEmitters(Kind kind, ParticleSystem* out[2]) const
{
    int count = 0;
    // CountSubEmitters casts a raw integer to Kind, so an outside value must stop here before it
    // indexes the slots.
    if (kind < kBirth || kind > kDeath)
        return count;
    // Each kind owns two neighbouring slots, collision (1) having 2 and 3. Results are packed: if
    // slot 2 is empty, out[0] gets slot 3 and out[1] stays unwritten, so callers must go by the
    // count.
    for (int slot = kind * 2; slot < kind * 2 + 2; ++slot)
        if (ParticleSystem* system = subEmitters[slot])
            out[count++] = system;
    return count;
}
