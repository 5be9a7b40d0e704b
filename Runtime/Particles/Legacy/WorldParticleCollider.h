#pragma once
// WorldParticleCollider (76): bounces the legacy particles of the emitter on its game object off the 3D
// physics world. Each frame, after the animator moved them, one ray per particle along its step; a hit
// reflects and damps the velocity, puts the particle in front of the surface, costs energy, optionally sends
// "OnParticleCollision" to both objects, and kills slow or spent particles. Without a raycast service nothing
// collides. Main thread.
#include "Runtime/Objects/Component.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"
#include "Runtime/Rendering/Camera.h"

class ParticleEmitter;

class WorldParticleCollider : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(WorldParticleCollider, Vexil::Component)
public:
    WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_BounceFactor, "m_BounceFactor");
        transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
        transfer.Transfer(m_CollidesWith, "m_CollidesWith");
        transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
        transfer.AlignTo4();
        transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
    }

    // The emitter's particles after the animator's move. A message handler may do anything but destroy
    // immediately (forbidden around the messages); the particles are looked up again after each message.
    void UpdateParticleCollider(ParticleEmitter& emitter, float dt);

    float m_MinKillVelocity = 0.0f;
    float m_BounceFactor = 0.5f;
    float m_CollisionEnergyLoss = 0.0f;
    SerializedBitField m_CollidesWith;
    bool m_SendCollisionMessage = false;
};
