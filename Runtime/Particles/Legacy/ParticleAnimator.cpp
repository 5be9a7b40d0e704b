/*
 * Ages, moves, colours and grows an emitter's particles in place by one time step, and queues the
 * destruction of an armed emitter's game object once its particles are gone. UpdateAnimator is the
 * way in: an empty array leads just to the autodestruct check, a stopped simulation leaves the
 * particles alone, and otherwise AnimateParticles does the step and rebuilds the bounds in the
 * shared emitter info. m_Autodestruct is 1 when armed and becomes 2 when particles are first seen.
 */
#include "Runtime/Particles/Legacy/ParticleAnimator.h"

#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"

#include <cmath>

ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

VEXIL_IMPLEMENT_OBJECT_CLASS(ParticleAnimator, 12, false)
VEXIL_INSTANTIATE_TRANSFERS(ParticleAnimator)

bool ParticleAnimator::ShouldAutodestruct(const ParticleEmitterInfo& info) const
{
    // In state 2 particles have existed, so an empty array is enough; in state 1 the emitter must
    // have emitted and stopped.
    return m_Autodestruct != 0 && IsInPlayMode() && (m_Autodestruct == 2 || (info.emittedEver && !info.emitting));
}

void ParticleAnimator::UpdateAnimator(LegacyParticleArray& particles, ParticleEmitterInfo& info, float dt)
{
    if (particles.empty()) {
        if (ShouldAutodestruct(info))
            DestroyObjectDelayed(GetGameObjectPtr(), -100.0f);
        return;
    }
    if (m_Autodestruct == 1)
        m_Autodestruct = 2;
    if (stopSimulation)
        return;
    info.bounds = MinMaxAABB();
    AnimateParticles(particles, info, dt);
    // Growth is compounded over the longest life: size 2, sizeGrow 1 and energy 3 give 2 x 2^3 =
    // 16. Shrinking particles are largest at birth.
    info.maxParticleSize = sizeGrow >= 0.0f ? info.maxSize * std::pow(sizeGrow + 1.0f, info.maxEnergy) : info.maxSize;
}

void ParticleAnimator::AnimateParticles(LegacyParticleArray& particles, ParticleEmitterInfo& info, float dt)
{
    const Vector3f stepForce = force * dt;
    Vector3f axis = worldRotationAxis;
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    if (transform != nullptr) {
        Matrix3x3f rotation = QuaternionToMatrix3x3(transform->GetRotation());
        if (info.worldSpace) {
            axis = worldRotationAxis + rotation.MultiplyVector3(localRotationAxis);
        } else {
            // A rotation's transpose is its inverse, so this brings the world axis into the
            // emitter's space.
            rotation.Transpose();
            axis = rotation.MultiplyVector3(worldRotationAxis) + localRotationAxis;
        }
    } else {
        axis = worldRotationAxis + localRotationAxis;
    }
    const Vector3f stepAxis = axis * dt;
    // Per-second factors raised to dt: damping 0.25 over half a second halves the velocity.
    const float dampingFactor = std::pow(damping, dt);
    const float growth = std::pow(sizeGrow + 1.0f, dt);
    const Vector3f randomBound = rndForce * dt;
    const uint32_t keys[5] = {colorAnimation[4].GetUInt32(), colorAnimation[3].GetUInt32(),
                              colorAnimation[2].GetUInt32(), colorAnimation[1].GetUInt32(),
                              colorAnimation[0].GetUInt32()};
    GlobalRandom& random = GetLegacyRandom(kLegacyAnimatorRandom);

    for (size_t i = 0; i < particles.size();) {
        LegacyParticle& particle = particles[i];
        particle.energy -= dt;
        // NaN energy is dead too.
        if (!(particle.energy > 0.0f)) {
            // The last particle fills the gap and i stays, so it is still aged in this step; the
            // order changes.
            particle = particles.back();
            particles.pop_back();
            continue;
        }
        if (doesAnimateColor) {
            // The keys run from death to birth. Energy 1.5 of 2 gives t = 3, j = 3 and w = 0,
            // which is keys[3], colorAnimation[1].
            float t = particle.energy * 4.0f / particle.startEnergy;
            if (!(t < 3.99999f))
                t = 3.99999f;  // also a start energy of 0
            const int j = std::clamp(int(t), 0, 3);
            const uint32_t w = uint32_t(std::clamp((t - float(j)) * 255.0f + 0.5f, 0.0f, 256.0f));
            particle.color.SetUInt32(LerpPackedColor(keys[j], keys[j + 1], w));
        }
        const float r1 = random.NextFloat01();
        const float r2 = random.NextFloat01();
        const float r3 = random.NextFloat01();
        Vector3f& v = particle.velocity;
        // The random terms sum to randomBound.x * (1 - 2 * r1), between plus and minus the bound.
        v.x = stepForce.x + dampingFactor * v.x + randomBound.x * (1.0f - r1) - randomBound.x * r1;
        v.y = stepForce.y + dampingFactor * v.y + randomBound.y * (1.0f - r2) - randomBound.y * r2;
        v.z = stepForce.z + dampingFactor * v.z + randomBound.z * (1.0f - r3) - randomBound.z * r3;
        v += Cross(stepAxis, v);
        particle.position += v * dt;
        particle.size *= growth;
        info.bounds.Encapsulate(particle.position);
        particle.rotation += particle.angularVelocity * dt;
        ++i;
    }
}
