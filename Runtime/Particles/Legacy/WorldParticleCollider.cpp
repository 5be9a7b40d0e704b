/*
 * Moves particles off the surfaces they ran into and removes those that lose too much speed or
 * energy. UpdateParticleCollider walks the emitter's array in place: it rebuilds each particle's
 * last step in world space, casts a ray along it, and writes the bounced state back in the
 * emitter's own space. Messages go out in the middle of that walk through
 * SendLegacyCollisionMessages, so objects are carried across it as instance IDs and resolved
 * afresh by LegacyColliderLookup. The update expects positions that have already been advanced by
 * the same dt.
 */
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"

WorldParticleCollider::WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

VEXIL_IMPLEMENT_OBJECT_CLASS(WorldParticleCollider, 76, false)
VEXIL_INSTANTIATE_TRANSFERS(WorldParticleCollider)

void WorldParticleCollider::Reset()
{
    Super::Reset();
    m_MinKillVelocity = 0.0f;
    m_BounceFactor = 0.5f;
    m_CollisionEnergyLoss = 0.0f;
    // Every bit is set, so the mask handed to the raycast excludes no layer.
    m_CollidesWith.m_Bits = 0xFFFFFFFFu;
    m_SendCollisionMessage = false;
}

namespace {

// The live object of the instance ID when it is a T, else null.
template <class T>
T* LegacyColliderLookup(int32_t instanceID)
{
    // ID 0 stands for no object. The class test has to come before the static_cast, since an ID
    // may name an object of some other type.
    Object* object = instanceID != 0 ? PPtrToObject(instanceID) : nullptr;
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), T::GetClassIDStatic())
               ? static_cast<T*>(object)
               : nullptr;
}

// Both messages, with immediate destruction forbidden; each object looked up again before its message.
void SendLegacyCollisionMessages(int32_t selfID, int32_t otherID)
{
    // The earlier setting is saved and put back at the end, so a caller that had already forbidden
    // destruction keeps it forbidden.
    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    auto* self = LegacyColliderLookup<Vexil::GameObject>(selfID);
    auto* other = LegacyColliderLookup<Vexil::GameObject>(otherID);
    if (self != nullptr && other != nullptr) {
        MessageData toSelf;
        toSelf.SetPointer(Vexil::GameObject::GetClassIDStatic(), other);
        self->SendMessageToComponents(kOnParticleCollision, toSelf);
    }
    self = LegacyColliderLookup<Vexil::GameObject>(selfID);
    other = LegacyColliderLookup<Vexil::GameObject>(otherID);
    if (self != nullptr && other != nullptr) {
        MessageData toOther;
        toOther.SetPointer(Vexil::GameObject::GetClassIDStatic(), self);
        other->SendMessageToComponents(kOnParticleCollision, toOther);
    }
    SetImmediateDestroyForbidden(wasForbidden);
}

}  // namespace

void WorldParticleCollider::UpdateParticleCollider(ParticleEmitter& emitter, float dt)
{
    IRaycast* raycast = GetPhysicsKitRaycastInterface();
    if (raycast == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const int32_t emitterID = emitter.GetInstanceID();
    const int32_t selfID = GetGameObject().GetInstanceID();
    const bool worldSpace = emitter.GetInfo().worldSpace;
    Matrix4x4f toWorld, toLocal;
    toWorld.SetIdentity();
    toLocal.SetIdentity();
    if (!worldSpace) {
        Transform* transform = GetGameObject().GetTransformPtr();
        if (transform != nullptr) {
            toWorld = transform->GetLocalToWorldMatrixNoScale();
            toLocal = transform->GetWorldToLocalMatrixNoScale();
        }
    }
    // The index advances only past a particle that stays. After a kill the former last particle
    // sits at i and still needs its own test.
    for (size_t i = 0;;) {
        // Looked up again every particle: a message handler may have changed or emptied the array.
        auto* current = LegacyColliderLookup<ParticleEmitter>(emitterID);
        if (current == nullptr)
            return;
        LegacyParticleArray& particles = current->GetParticles();
        if (i >= particles.size())
            return;
        LegacyParticle& particle = particles[i];
        const Vector3f position = toWorld.MultiplyPoint3(particle.position);
        const Vector3f step = toWorld.MultiplyVector3(particle.velocity * dt);
        const float length = Magnitude(step);
        // Written as a negated comparison so that a NaN length is skipped too; it also keeps the
        // division by length below away from zero.
        if (!(length >= 0.00001f)) {
            ++i;
            continue;
        }
        const PhysicsRay ray{position - step, step / length};
        RaycastHit hit;
        // The reach is the step plus half the size, so the particle's edge is tested and not just
        // its centre: size 0.4 and a step of 1 give a ray of 1.2.
        if (!raycast->Raycast(ray, particle.size * 0.5f + length, m_CollidesWith.m_Bits, hit)) {
            ++i;
            continue;
        }
        const Vector3f normal = toLocal.MultiplyVector3(hit.normal);
        // The factor scales the whole velocity, not only the part along the normal. With factor
        // 0.5, velocity (2, -4, 0) and normal (0, 1, 0), v is (1, -2, 0), the dot product is -2,
        // and the result is (1, 2, 0).
        const Vector3f v = particle.velocity * m_BounceFactor;
        particle.velocity = v - normal * (2.0f * Dot(v, normal));
        // The centre is placed slightly more than half a size from the surface, which leaves a
        // small gap: 0.51 for size 1. The offset uses the world normal, and only the sum is
        // converted back.
        particle.position = toLocal.MultiplyPoint3(hit.point + hit.normal * (particle.size * 0.51f));
        if (m_SendCollisionMessage) {
            Vexil::GameObject* owner = raycast->GetHitOwner(hit);
            if (owner != nullptr) {
                SendLegacyCollisionMessages(selfID, owner->GetInstanceID());
                current = LegacyColliderLookup<ParticleEmitter>(emitterID);
                if (current == nullptr || i >= current->GetParticles().size())
                    return;
            }
        }
        // Handlers may have made the array reallocate, so the earlier particle reference is not
        // used from here on.
        LegacyParticleArray& after = current->GetParticles();
        LegacyParticle& bounced = after[i];
        bounced.energy -= m_CollisionEnergyLoss;
        // The negated test also removes a particle whose energy is NaN. Speed is compared squared
        // and after damping; a minimum of 0 leaves energy as the sole reason to kill.
        if (!(bounced.energy > 0.0f) || SqrMagnitude(bounced.velocity) < m_MinKillVelocity * m_MinKillVelocity) {
            bounced = after.back();
            after.pop_back();
            continue;
        }
        current->GetInfo().bounds.Encapsulate(bounced.position);
        ++i;
    }
}
