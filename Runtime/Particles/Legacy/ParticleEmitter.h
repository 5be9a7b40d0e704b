#pragma once
// ParticleEmitter (88, abstract): owns a game object's legacy particles, decides how many to make each frame and
// gives them their energy; the concrete emitters place them: EllipsoidParticleEmitter (15) in an ellipsoid
// shell, MeshParticleEmitter (87) on a mesh's vertices or triangles. The emitter is in the emitter list exactly
// while its game object is active. Main thread.
#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"

#include <type_traits>

class ParticleEmitter : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(ParticleEmitter, Vexil::Component)
public:
    ParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int operation) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetEmit(bool emit);
    bool GetEmit() const { return m_Emit; }
    void ClearParticles();
    void SetInEmitterList(bool inList);
    bool IsInEmitterList() const { return m_ListNode.IsInList(); }
    void ResetEmitterPosition();

    // The frame: rate emission, then the animator, the world collider and the renderer of the game object.
    void UpdateParticleSystem(float dt);
    void EmitOverTime(float dt);
    void EmitParticles(int count, float inverseDeltaTime);
    // The energy of a new particle from the generator: its start energy, plus dt + 0.001 for this frame's ageing.
    void InitParticleEnergy(GlobalRandom& random, LegacyParticle& particle, float dt) const;

    LegacyParticleArray& GetParticles() { return m_Particles; }
    const LegacyParticleArray& GetParticles() const { return m_Particles; }
    ParticleEmitterInfo& GetInfo() { return m_Info; }
    const ParticleEmitterInfo& GetInfo() const { return m_Info; }
    int GetParticleCount() const { return int(m_Particles.size()); }

    // The settings (the stored fields).
    float minSize = 0.1f, maxSize = 0.1f;
    float minEnergy = 3.0f, maxEnergy = 3.0f;
    float minEmission = 50.0f, maxEmission = 50.0f;
    float emitterVelocityScale = 0.05f;
    Vector3f worldVelocity{0.0f, 0.0f, 0.0f};
    Vector3f localVelocity{0.0f, 0.0f, 0.0f};
    Vector3f tangentVelocity{0.0f, 0.0f, 0.0f};
    Vector3f rndVelocity{0.0f, 0.0f, 0.0f};
    bool useWorldSpace = true;
    bool rndRotation = false;
    float rndAngularVelocity = 0.0f;
    float angularVelocity = 0.0f;  // degrees per second
    bool m_Enabled = true;
    bool m_Emit = true;
    bool m_OneShot = false;

protected:
    // Initialises particles [first, end) and extends the info bounds by their positions.
    virtual void SetupParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity,
                                const Matrix3x3f& rotation, int first) = 0;
    // The common start of a particle after its energy: born at a random moment of the frame, at a random point of
    // the emitter's path.
    void PlaceOnPath(GlobalRandom& random, LegacyParticle& particle, const Vector3f& baseVelocity, float dt) const;
    // Random velocity, rotation, angular velocity, white, size.
    void FinishParticle(GlobalRandom& random, LegacyParticle& particle, const Matrix3x3f& rotation) const;
    void RandomVelocity(GlobalRandom& random, LegacyParticle& particle, const Matrix3x3f& rotation) const;
    void RotationAndSpin(GlobalRandom& random, LegacyParticle& particle) const;
    void ColorAndSize(GlobalRandom& random, LegacyParticle& particle) const;

    Vector3f m_CurrentPosition{0.0f, 0.0f, 0.0f};
    Vector3f m_PreviousPosition{0.0f, 0.0f, 0.0f};

private:
    void ComputeBaseVelocity(float inverseDeltaTime, Vector3f& velocity, Matrix3x3f& rotation);

    LegacyParticleArray m_Particles;
    ParticleEmitterInfo m_Info;
    float m_EmissionAccumulator = 0.0f;
    bool m_FirstEmission = true;
    ListNode<ParticleEmitter> m_ListNode;
};

template <class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x1);
    transfer.Transfer(m_Emit, "m_Emit", 0x800);
    transfer.AlignTo4();
    transfer.Transfer(minSize, "minSize", 0x800);
    transfer.Transfer(maxSize, "maxSize", 0x800);
    transfer.Transfer(minEnergy, "minEnergy", 0x800);
    transfer.Transfer(maxEnergy, "maxEnergy", 0x800);
    transfer.Transfer(minEmission, "minEmission", 0x800);
    transfer.Transfer(maxEmission, "maxEmission", 0x800);
    transfer.Transfer(worldVelocity, "worldVelocity", 0x800);
    transfer.Transfer(localVelocity, "localVelocity", 0x800);
    transfer.Transfer(rndVelocity, "rndVelocity", 0x800);
    transfer.Transfer(emitterVelocityScale, "emitterVelocityScale");
    if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
        // The first stored form kept the scale 40 times larger.
        if (transfer.StoredVersionIs(1))
            emitterVelocityScale /= 40.0f;
    }
    transfer.Transfer(tangentVelocity, "tangentVelocity");
    transfer.Transfer(angularVelocity, "angularVelocity", 0x800);
    transfer.Transfer(rndAngularVelocity, "rndAngularVelocity", 0x800);
    transfer.Transfer(rndRotation, "rndRotation", 0x800);
    transfer.Transfer(useWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
}

class EllipsoidParticleEmitter : public ParticleEmitter {
    VEXIL_DECLARE_OBJECT_CLASS(EllipsoidParticleEmitter, ParticleEmitter)
public:
    EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.AlignTo4();
        transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", 0x800);
        transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
    }

    Vector3f m_Ellipsoid{1.0f, 1.0f, 1.0f};
    float m_MinEmitterRange = 0.0f;

protected:
    void SetupParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity, const Matrix3x3f& rotation,
                        int first) override;
};

class MeshParticleEmitter : public ParticleEmitter {
    VEXIL_DECLARE_OBJECT_CLASS(MeshParticleEmitter, ParticleEmitter)
public:
    MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
        transfer.Transfer(m_Systematic, "m_Systematic");
        transfer.AlignTo4();
        transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
        transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
        transfer.Transfer(m_Mesh, "m_Mesh");
    }

    bool m_InterpolateTriangles = false;
    bool m_Systematic = false;
    float m_MinNormalVelocity = 0.0f;
    float m_MaxNormalVelocity = 0.0f;
    PPtr<Mesh> m_Mesh;
    int32_t GetSystematicCounter() const { return m_SystematicCounter; }

protected:
    void SetupParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity, const Matrix3x3f& rotation,
                        int first) override;

private:
    struct Surface;
    void FromVertex(const Surface& surface, LegacyParticle& particle, int vertex, const Vector3f& baseVelocity,
                    const Matrix3x3f& rotation);
    void FromTriangle(const Surface& surface, LegacyParticle& particle, const UInt16* corners,
                      const Vector3f& baseVelocity, const Matrix3x3f& rotation, float dt);
    // The rest of a particle at point p with normal n (object space): path, placement, normal speed, the tail.
    void FromPoint(const Surface& surface, LegacyParticle& particle, const Vector3f& point, const Vector3f& normal,
                   bool hasNormal, const Vector3f& baseVelocity, const Matrix3x3f& rotation, float dt);

    int32_t m_SystematicCounter = 0;
};
