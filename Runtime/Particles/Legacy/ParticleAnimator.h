#pragma once
// ParticleAnimator (12): ages the legacy particles of the emitter on its game object, removes the dead ones,
// blends their colour through five keys, applies force, random force, damping and a rotation of the velocity,
// moves and grows them and rebuilds the emitter's bounds. With autodestruct it destroys its game object once
// the particles are gone. It runs inside the emitter's frame (LegacyParticles.h). Main thread.
#include "Runtime/Objects/Component.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"

#include <algorithm>

class ParticleAnimator : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(ParticleAnimator, Vexil::Component)
public:
    ParticleAnimator(MemoryLabel label, ObjectCreationMode mode);
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void UpdateAnimator(LegacyParticleArray& particles, ParticleEmitterInfo& info, float dt);
    bool ShouldAutodestruct(const ParticleEmitterInfo& info) const;
    void AnimateParticles(LegacyParticleArray& particles, ParticleEmitterInfo& info, float dt);

    // The script property: true arms (also from the armed-with-particles state), false turns it off.
    void SetAutodestruct(bool value) { m_Autodestruct = value ? 1 : 0; }
    int GetAutodestructState() const { return m_Autodestruct; }
    void SetDamping(float value) { damping = std::clamp(value, 0.0f, 1.0f); }

    Vector3f worldRotationAxis{0.0f, 0.0f, 0.0f};
    Vector3f localRotationAxis{0.0f, 0.0f, 0.0f};
    Vector3f rndForce{0.0f, 0.0f, 0.0f};
    Vector3f force{0.0f, 0.0f, 0.0f};
    float damping = 1.0f;  // kept in [0, 1]
    float sizeGrow = 0.0f;
    ColorRGBA32 colorAnimation[5] = {
        {255, 255, 255, 10}, {255, 255, 255, 180}, {255, 255, 255, 255}, {255, 255, 255, 180}, {255, 255, 255, 10}};
    bool doesAnimateColor = true;
    bool stopSimulation = false;

private:
    int32_t m_Autodestruct = 0;  // 0 off, 1 armed, 2 armed and particles have existed
};

template <class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(doesAnimateColor, "Does Animate Color?");
    transfer.AlignTo4();
    transfer.Transfer(colorAnimation[0], "colorAnimation[0]", 0x800);
    transfer.Transfer(colorAnimation[1], "colorAnimation[1]", 0x800);
    transfer.Transfer(colorAnimation[2], "colorAnimation[2]", 0x800);
    transfer.Transfer(colorAnimation[3], "colorAnimation[3]", 0x800);
    transfer.Transfer(colorAnimation[4], "colorAnimation[4]", 0x800);
    transfer.Transfer(worldRotationAxis, "worldRotationAxis");
    transfer.Transfer(localRotationAxis, "localRotationAxis");
    transfer.Transfer(sizeGrow, "sizeGrow", 0x800);
    transfer.Transfer(rndForce, "rndForce", 0x800);
    transfer.Transfer(force, "force", 0x800);
    transfer.Transfer(damping, "damping", 0x800);
    damping = std::clamp(damping, 0.0f, 1.0f);  // NaN stays NaN through clamp: caught below
    if (!(damping >= 0.0f))
        damping = 0.0f;
    transfer.Transfer(stopSimulation, "stopSimulation", 0x1);
    bool autodestruct = m_Autodestruct != 0;
    transfer.Transfer(autodestruct, "autodestruct");
    if constexpr (TransferFunction::kIsReading) {
        if (!autodestruct)
            m_Autodestruct = 0;
        else if (m_Autodestruct == 0)
            m_Autodestruct = 1;
    }
}
