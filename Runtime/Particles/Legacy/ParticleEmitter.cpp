/*
 * Makes new particles for an emitter and drives its frame. UpdateParticleSystem copies the
 * settings into the shared info, emits, and then passes the same particle array to the animator
 * before the collider and the renderer get their turn. Emission turns a rate into a whole count,
 * appends zeroed particles, works out a common base velocity and hands the new index range to the
 * virtual SetupParticles, which the ellipsoid and mesh emitters build from shared helpers. Those
 * helpers depend on order: the path placement overwrites the position and the base velocity is
 * assigned, so shape offsets and extra velocities must be added afterwards. The previous and
 * current emitter positions link one frame to the next.
 */
#include "Runtime/Particles/Legacy/ParticleEmitter.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLegacyTwoPi = 6.2831855f;

// Null when the component has no game object. Callers then fall back to the origin, no rotation or
// identity scale instead of failing.
Transform* LegacyEmitterTransform(const Vexil::Component& component)
{
    Vexil::GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
}

Matrix3x3f LegacyIdentity()
{
    Matrix3x3f identity;
    identity.SetIdentity();
    return identity;
}

}  // namespace

// ---- ParticleEmitter ----

ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Particles(kMemParticles), m_ListNode(this)
{
}

ParticleEmitter::~ParticleEmitter() = default;  // the node unlinks itself

VEXIL_IMPLEMENT_OBJECT_CLASS(ParticleEmitter, 88, true)
VEXIL_INSTANTIATE_TRANSFERS(ParticleEmitter)

void ParticleEmitter::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    // Starts the path afresh, so that the next particles are not strung along the distance covered
    // while the object was inactive.
    if (active)
        ResetEmitterPosition();
    // A one-shot burst is only made while the array is empty, so clearing it here lets the burst
    // fire again after a load.
    if (m_OneShot)
        ClearParticles();
    SetInEmitterList(active);
}

void ParticleEmitter::Deactivate(int operation)
{
    // UpdateParticleSystem sets this flag again on the first frame with emission on, so each
    // activation starts as one that has not emitted yet.
    m_Info.emittedEver = false;
    SetInEmitterList(false);
    Super::Deactivate(operation);
}

void ParticleEmitter::SetInEmitterList(bool inList)
{
    // Makes repeated calls harmless: an emitter that is already linked keeps its place, and one
    // that is not linked is not removed twice.
    if (inList == m_ListNode.IsInList())
        return;
    if (inList)
        m_ListNode.InsertAfter(GetParticleEmitterList());
    else
        m_ListNode.RemoveFromList();
}

void ParticleEmitter::SetEmit(bool emit)
{
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    SetInEmitterList(gameObject != nullptr && gameObject->IsActiveInHierarchy());
    // The positions are not advanced while emission is off. Without this, the first particles
    // after switching on would be spread between the place where emission stopped and the present
    // one.
    if (emit)
        ResetEmitterPosition();
}

// Leaves the fractional emission accumulator and the info flags as they are. For a one-shot
// emitter that is still emitting, an empty array also means that the next frame may produce a new
// burst.
void ParticleEmitter::ClearParticles()
{
    m_Particles.clear();
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    SetInEmitterList(gameObject != nullptr && gameObject->IsActiveInHierarchy());
}

void ParticleEmitter::ResetEmitterPosition()
{
    Transform* transform = LegacyEmitterTransform(*this);
    // When simulating in local space both positions are zero, so the path and the emitter's own
    // motion add nothing to a particle.
    m_CurrentPosition = useWorldSpace && transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    m_PreviousPosition = m_CurrentPosition;
}

void ParticleEmitter::UpdateParticleSystem(float dt)
{
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || !m_Enabled)
        return;
    m_Info.maxSize = maxSize;
    m_Info.maxParticleSize = maxSize;
    // The same bounds that InitParticleEnergy applies to each particle, so the info and the
    // particles agree on the longest life.
    m_Info.maxEnergy = std::clamp(maxEnergy, 0.0f, 1e20f);
    m_Info.worldSpace = useWorldSpace;
    // Latches: it stays true after emission is switched off, until Deactivate clears it. It is set
    // before the animator is asked about autodestruct below, because that question is answered
    // from this info.
    if (m_Emit)
        m_Info.emittedEver = true;
    m_Info.emitting = m_Emit;

    auto* animator =
        static_cast<ParticleAnimator*>(gameObject->FindComponentDerivedFrom(ParticleAnimator::GetClassIDStatic()));
    // Once a one-shot burst has died out the array is empty again, which EmitOverTime would take
    // as the signal for another burst. An animator that is ready to autodestruct suppresses that.
    if (m_Emit && !(animator != nullptr && m_OneShot && m_Particles.empty() && animator->ShouldAutodestruct(m_Info)))
        EmitOverTime(dt);
    // Runs after emission, so particles born this frame are aged at once. That is why
    // InitParticleEnergy pads their energy.
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_Info, dt);
    // The animator may only schedule destruction; the game object is still here.
    if (auto* collider = static_cast<WorldParticleCollider*>(
            gameObject->FindComponentDerivedFrom(WorldParticleCollider::GetClassIDStatic())))
        collider->UpdateParticleCollider(*this, dt);
    // A collision handler may have deactivated or changed the game object: it is looked at again.
    gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    if (auto* renderer =
            static_cast<ParticleRenderer*>(gameObject->FindComponentDerivedFrom(ParticleRenderer::GetClassIDStatic())))
        renderer->MarkForUpdate();
}

void ParticleEmitter::EmitOverTime(float dt)
{
    // Upper limit for living particles. A one-shot emitter needs room for one burst; a continuous
    // one needs rate times lifetime, so 50 per second living 3 seconds gives 150 before rounding.
    // The limit is applied before the rounding term and the conversion, so huge settings cannot
    // overflow the count.
    const int32_t maximum =
        m_OneShot ? LegacyEmissionCount(std::min(maxEmission, float(kMaxLegacyParticles)) + 0.5f)
                  : LegacyEmissionCount(std::min(maxEmission * maxEnergy, float(kMaxLegacyParticles)) + 0.99999994f);
    // Has to come before the room is computed below, because the array's capacity is what limits
    // the number of births.
    m_Particles.reserve_aligned(size_t(maximum), 16);

    const float r = GetLegacyRandom(kLegacyEmitterRandom).NextFloat01();
    // The random weight runs from the maximum at 0 to the minimum at 1: with 10 to 50 and r = 0.25
    // the rate is 2.5 + 37.5 = 40. The same weighting is used for energy, size and normal speed.
    const float rate = std::min(float(maximum), minEmission * r + maxEmission * (1.0f - r));
    int32_t count = 0;
    if (m_OneShot) {
        count = m_Particles.empty() ? LegacyEmissionCount(rate + 0.5f) : 0;
    } else {
        // Carries the fraction between frames, so low rates still emit. At 50 per second and a
        // frame of 0.016 s each frame adds 0.8; after two frames the sum is 1.6, and taking 1
        // leaves 0.6 for the next.
        m_EmissionAccumulator = rate * dt + m_EmissionAccumulator;
        // A non-finite rate or delta makes nothing and must not stay in the accumulator.
        if (!std::isfinite(m_EmissionAccumulator))
            m_EmissionAccumulator = 0.0f;
        count = LegacyEmissionCount(m_EmissionAccumulator);
        m_EmissionAccumulator -= float(count);
    }
    // The comparison keeps the unsigned subtraction from wrapping. Births that find no room are
    // dropped, not postponed, since the accumulator has already been reduced by the full count.
    const size_t room = m_Particles.capacity() > m_Particles.size() ? m_Particles.capacity() - m_Particles.size() : 0;
    count = int32_t(std::min<size_t>(size_t(count), room));

    // The positions advance even when nothing is born, so the path used by the next births covers
    // one frame and not the whole time since the last birth.
    if (useWorldSpace) {
        m_PreviousPosition = m_CurrentPosition;
        Transform* transform = LegacyEmitterTransform(*this);
        m_CurrentPosition = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    } else {
        m_CurrentPosition = m_PreviousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    }
    // For a zero or tiny delta the inverse is replaced by 1, which keeps the velocity taken from
    // the emitter's motion from dividing by zero or exploding.
    if (count >= 1)
        EmitParticles(count, dt > 0.00001f ? 1.0f / dt : 1.0f);
}

void ParticleEmitter::EmitParticles(int count, float inverseDeltaTime)
{
    if (count <= 0)
        return;
    // Both positions are zero after construction. Without this reset the first particles could be
    // strung out from the world origin to the emitter and inherit a huge velocity from that jump.
    if (m_FirstEmission) {
        ResetEmitterPosition();
        m_FirstEmission = false;
    }
    const size_t oldSize = m_Particles.size();
    const size_t newSize = std::min(oldSize + size_t(count), size_t(kMaxLegacyParticles));
    if (newSize == oldSize)
        return;
    // Matters to direct callers, as EmitOverTime has already limited its count to the free
    // capacity. Growing to at least double keeps many small calls from reallocating each time.
    if (m_Particles.capacity() < newSize)
        m_Particles.reserve_aligned(std::max(newSize, m_Particles.capacity() * 2), 16);
    LegacyParticle zero{};
    // The zero fill is a needed starting state: a SetupParticles implementation may leave a
    // particle untouched.
    m_Particles.resize_initialized(newSize, zero);
    Vector3f baseVelocity;
    Matrix3x3f rotation;
    ComputeBaseVelocity(inverseDeltaTime, baseVelocity, rotation);
    // The old size is the first new index, so living particles are not initialised again.
    SetupParticles(m_Particles, baseVelocity, rotation, int(oldSize));
}

// Gives the velocity shared by the whole batch and the rotation that takes emitter-space offsets
// into simulation space. In world space that is the emitter's rotation; in local space it is the
// identity, and the world velocity is turned into emitter space instead.
void ParticleEmitter::ComputeBaseVelocity(float inverseDeltaTime, Vector3f& velocity, Matrix3x3f& rotation)
{
    Transform* transform = LegacyEmitterTransform(*this);
    const Quaternionf worldRotation = transform != nullptr ? transform->GetRotation() : Quaternionf(0, 0, 0, 1);
    if (useWorldSpace) {
        // Read again because EmitParticles can be called directly, without the position update in
        // EmitOverTime.
        if (transform != nullptr)
            m_CurrentPosition = transform->GetPosition();
        rotation = QuaternionToMatrix3x3(worldRotation);
        // The last term passes on part of the emitter's own speed. Moving 0.1 units in 0.02 s is 5
        // units per second, of which a scale of 0.05 adds 0.25.
        velocity = rotation.MultiplyVector3(localVelocity) + worldVelocity +
                   (m_CurrentPosition - m_PreviousPosition) * inverseDeltaTime * emitterVelocityScale;
    } else {
        rotation = LegacyIdentity();
        Matrix3x3f inverse = QuaternionToMatrix3x3(worldRotation);
        // The transpose of a pure rotation matrix is its inverse, so no general inversion is
        // needed.
        inverse.Transpose();
        velocity = localVelocity + inverse.MultiplyVector3(worldVelocity);
    }
}

void ParticleEmitter::InitParticleEnergy(GlobalRandom& random, LegacyParticle& particle, float dt) const
{
    const float r = random.NextFloat01();
    const float energy = std::clamp(minEnergy * r + maxEnergy * (1.0f - r), 0.0f, 1e20f);
    particle.startEnergy = energy;
    // Only the remaining energy is padded. With a drawn energy of 3 and a delta of 0.02 it starts
    // at 3.021 while startEnergy stays 3, so even a particle drawn with zero energy is not used up
    // by its first ageing step.
    particle.energy = energy + dt + 0.001f;
}

void ParticleEmitter::PlaceOnPath(GlobalRandom& random, LegacyParticle& particle, const Vector3f& baseVelocity,
                                  float dt) const
{
    // Overwrites the position, so this step must come before any shape offset is added.
    particle.position = m_PreviousPosition;
    // The age within the frame and the point on the path come from separate draws, so they are
    // independent of each other. The spread keeps the births of one frame from sitting in a clump.
    const float tau = (1.0f - random.NextFloat01()) * dt;
    particle.position += baseVelocity * tau;
    particle.position += (m_CurrentPosition - m_PreviousPosition) * random.NextFloat01();
}

void ParticleEmitter::RandomVelocity(GlobalRandom& random, LegacyParticle& particle, const Matrix3x3f& rotation) const
{
    // A uniform height and a uniform angle give directions spread evenly over the sphere, without
    // crowding at the poles. The result is added to the velocity, which the caller must have
    // assigned already.
    const float u = 1.0f - 2.0f * random.NextFloat01();
    const float phi = (1.0f - random.NextFloat01()) * kLegacyTwoPi;
    // The cube root fills the ball evenly by volume. A draw of 0.125 gives radius 0.5, so one
    // eighth of the offsets fall in the inner half, which holds one eighth of the volume.
    const float rho = std::pow(random.NextFloat01(), 0.33333334f);
    // Rounding could push 1 - u * u just below zero, and the square root would then be NaN.
    const float ring = std::sqrt(std::max(0.0f, 1.0f - u * u));
    const Vector3f offset(ring * std::cos(phi) * rho * rndVelocity.x, ring * std::sin(phi) * rho * rndVelocity.y,
                          u * rho * rndVelocity.z);
    particle.velocity += rotation.MultiplyVector3(offset);
}

void ParticleEmitter::RotationAndSpin(GlobalRandom& random, LegacyParticle& particle) const
{
    // A number is drawn only when random rotation is on, so switching the setting shifts the
    // values that all later draws receive.
    particle.rotation = rndRotation ? (1.0f - random.NextFloat01()) * kLegacyTwoPi : 0.0f;
    const float r = random.NextFloat01();
    // Spreads evenly to both sides of the base value and converts degrees to radians. With 90, a
    // spread of 30 and r = 0.25 this is 105 degrees, about 1.83 radians per second.
    particle.angularVelocity = (angularVelocity + rndAngularVelocity * (1.0f - 2.0f * r)) / 360.0f * 2.0f * 3.14159265f;
}

void ParticleEmitter::ColorAndSize(GlobalRandom& random, LegacyParticle& particle) const
{
    particle.color = ColorRGBA32(255, 255, 255, 255);
    const float r = random.NextFloat01();
    particle.size = minSize * r + maxSize * (1.0f - r);
}

void ParticleEmitter::FinishParticle(GlobalRandom& random, LegacyParticle& particle, const Matrix3x3f& rotation) const
{
    // Needs a velocity that is already assigned, since this step only adds to it. The ellipsoid
    // emitter calls the three steps itself because it adds its tangent velocities in between.
    RandomVelocity(random, particle, rotation);
    RotationAndSpin(random, particle);
    ColorAndSize(random, particle);
}

// ---- EllipsoidParticleEmitter ----

EllipsoidParticleEmitter::EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : ParticleEmitter(label, mode)
{
}

VEXIL_IMPLEMENT_OBJECT_CLASS(EllipsoidParticleEmitter, 15, false)
VEXIL_INSTANTIATE_TRANSFERS(EllipsoidParticleEmitter)

void EllipsoidParticleEmitter::SetupParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity,
                                              const Matrix3x3f& rotation, int first)
{
    GlobalRandom& random = GetLegacyRandom(kLegacyEllipsoidRandom);
    const float dt = LegacyParticleDeltaTime();
    for (size_t i = size_t(first); i < particles.size(); ++i) {
        LegacyParticle& particle = particles[i];
        InitParticleEnergy(random, particle, dt);
        PlaceOnPath(random, particle, baseVelocity, dt);
        const float u = 1.0f - 2.0f * random.NextFloat01();
        const float phi = (1.0f - random.NextFloat01()) * kLegacyTwoPi;
        const float r = random.NextFloat01();
        // The cube root is taken of a value between m_MinEmitterRange and 1, so the range is a
        // fraction of volume, not of radius. At 0 the whole ellipsoid is filled; at 0.125 the
        // inner scale is 0.5 and the inner half stays empty.
        const float k = std::pow(m_MinEmitterRange * r + (1.0f - r), 0.33333334f);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - u * u));
        const Vector3f o(ring * std::cos(phi) * m_Ellipsoid.x * k, ring * std::sin(phi) * m_Ellipsoid.y * k,
                         u * m_Ellipsoid.z * k);
        particle.position += rotation.MultiplyVector3(o);
        // Assigned, not added, so it must precede the random and tangent velocities below.
        particle.velocity = baseVelocity;
        RandomVelocity(random, particle, rotation);
        RotationAndSpin(random, particle);
        // The vector (o.z, 0, -o.x) is perpendicular to the offset in the XZ plane and has this
        // length, so dividing makes tangentVelocity.x the speed around Y. For o = (3, 0, 4) and a
        // speed of 10 it gives (8, 0, -6). On the axis there is no direction to take, and the
        // threshold avoids the division.
        const float aroundY = std::sqrt(o.x * o.x + o.z * o.z);
        if (aroundY > 0.00001f)
            particle.velocity += rotation.MultiplyVector3(Vector3f(o.z, 0.0f, -o.x) * (tangentVelocity.x / aroundY));
        const float aroundZ = std::sqrt(o.x * o.x + o.y * o.y);
        if (aroundZ > 0.00001f)
            particle.velocity += rotation.MultiplyVector3(Vector3f(o.x, 0.0f, -o.y) * (tangentVelocity.y / aroundZ));
        // The z component acts along the offset from the centre: positive values push outward,
        // negative ones inward. A particle at the centre has no such direction and gets none.
        const float outward = Magnitude(o);
        if (outward > 0.00001f)
            particle.velocity += rotation.MultiplyVector3(o * (tangentVelocity.z / outward));
        ColorAndSize(random, particle);
        GetInfo().bounds.Encapsulate(particle.position);
    }
}

// ---- MeshParticleEmitter ----

struct MeshParticleEmitter::Surface {
    // Copies taken once per batch, so that vertices can be picked by index. The normals stay empty
    // when the mesh provides none.
    dynamic_array<Vector3f> positions{kMemTempAlloc};
    dynamic_array<Vector3f> normals{kMemTempAlloc};
    // Points into the mesh's own index data and is not owned here; it may be null, and then
    // indexCount is 0.
    const UInt16* indices = nullptr;
    UInt32 indexCount = 0;
    int32_t topology = kPrimitiveTriangles;
    Matrix3x3f scale;
    Matrix3x3f normalMatrix;
};

MeshParticleEmitter::MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}

VEXIL_IMPLEMENT_OBJECT_CLASS(MeshParticleEmitter, 87, false)
VEXIL_INSTANTIATE_TRANSFERS(MeshParticleEmitter)

void MeshParticleEmitter::Reset()
{
    // The mesh reference and the systematic counter are not touched by the assignments here.
    Super::Reset();
    m_InterpolateTriangles = false;
    m_Systematic = false;
    m_MinNormalVelocity = 0.0f;
    m_MaxNormalVelocity = 0.0f;
}

void MeshParticleEmitter::FromPoint(const Surface& surface, LegacyParticle& particle, const Vector3f& point,
                                    const Vector3f& normal, bool hasNormal, const Vector3f& baseVelocity,
                                    const Matrix3x3f& rotation, float dt)
{
    GlobalRandom& random = GetLegacyRandom(kLegacyMeshRandom);
    PlaceOnPath(random, particle, baseVelocity, dt);
    Vector3f n(0.0f, 0.0f, 0.0f);
    if (hasNormal) {
        // The transformed normal is no longer of unit length. A zero result stays zero instead of
        // being divided, and the particle then gets no normal speed.
        n = surface.normalMatrix.MultiplyVector3(normal);
        const float length = Magnitude(n);
        n = length > 0.0f ? n / length : Vector3f(0.0f, 0.0f, 0.0f);
    }
    // Added after PlaceOnPath, which overwrites the position. The point is scaled first and
    // rotated second.
    particle.position += rotation.MultiplyVector3(surface.scale.MultiplyVector3(point));
    const float r = random.NextFloat01();
    const float speed = m_MinNormalVelocity * r + m_MaxNormalVelocity * (1.0f - r);
    particle.velocity = baseVelocity + n * speed;
    FinishParticle(random, particle, rotation);
}

void MeshParticleEmitter::FromVertex(const Surface& surface, LegacyParticle& particle, int vertex,
                                     const Vector3f& baseVelocity, const Matrix3x3f& rotation)
{
    const float dt = LegacyParticleDeltaTime();
    InitParticleEnergy(GetLegacyRandom(kLegacyMeshRandom), particle, dt);
    // The caller passes -1 on purpose when the mesh is unusable. The point is then zero, so the
    // particle starts at the emitter with no normal speed.
    const bool known = vertex >= 0 && size_t(vertex) < surface.positions.size();
    const Vector3f point = known ? surface.positions[size_t(vertex)] : Vector3f(0.0f, 0.0f, 0.0f);
    const bool hasNormal = known && size_t(vertex) < surface.normals.size();
    FromPoint(surface, particle, point, hasNormal ? surface.normals[size_t(vertex)] : Vector3f(0.0f, 0.0f, 0.0f),
              hasNormal, baseVelocity, rotation, dt);
}

void MeshParticleEmitter::FromTriangle(const Surface& surface, LegacyParticle& particle, const UInt16* corners,
                                       const Vector3f& baseVelocity, const Matrix3x3f& rotation, float dt)
{
    GlobalRandom& random = GetLegacyRandom(kLegacyMeshRandom);
    const float r1 = random.NextFloat01();
    const float r2 = random.NextFloat01();
    // Two draws cover a square; the half beyond the diagonal is folded back onto the triangle,
    // which keeps the spread even and the weights non-negative. For example 0.7 and 0.6 become a =
    // 0.3 and b = 0.4, leaving c = 0.3.
    const float a = r1 + r2 > 1.0f ? 1.0f - r1 : r1;
    const float b = r1 + r2 > 1.0f ? 1.0f - r2 : r2;
    const float c = 1.0f - a - b;
    const size_t vertexCount = surface.positions.size();
    // A corner naming a vertex the mesh lacks: the particle starts at the emitter.
    if (corners == nullptr || corners[0] >= vertexCount || corners[1] >= vertexCount || corners[2] >= vertexCount) {
        FromPoint(surface, particle, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), false, baseVelocity,
                  rotation, dt);
        return;
    }
    const Vector3f point =
        surface.positions[corners[0]] * a + surface.positions[corners[1]] * b + surface.positions[corners[2]] * c;
    // Normals are used for the whole triangle or not at all, so the corner indices checked above
    // are valid for this array too. The blend need not have unit length, as FromPoint normalises
    // it.
    const bool hasNormal = surface.normals.size() >= vertexCount;
    const Vector3f normal =
        hasNormal ? surface.normals[corners[0]] * a + surface.normals[corners[1]] * b + surface.normals[corners[2]] * c
                  : Vector3f(0.0f, 0.0f, 0.0f);
    FromPoint(surface, particle, point, normal, hasNormal, baseVelocity, rotation, dt);
}

namespace {

constexpr int kLegacyStripRandomStarts = 8;

// A strip triangle with a repeated corner has no area; strips use such triangles to join separate
// pieces. `end` is the index of the last corner and must be at least 2.
bool LegacyStripTriangleValid(const UInt16* indices, UInt32 end)
{
    return indices[end - 2] != indices[end - 1] && indices[end - 1] != indices[end] && indices[end - 2] != indices[end];
}

// The end index of the first valid triangle from `from` up to `limit` (exclusive), or 0 when there is none.
UInt32 LegacyStripWalk(const UInt16* indices, UInt32 from, UInt32 limit)
{
    for (UInt32 end = from; end < limit; ++end)
        if (LegacyStripTriangleValid(indices, end))
            return end;
    // Zero can stand for "none" because a valid end index is never below 2.
    return 0;
}

}  // namespace

// Gathers the mesh data once for the batch and then picks a start for each new particle: the next
// vertex in turn, a random point on a random triangle, or a random vertex. If the mesh is
// unusable, the particles start at the emitter.
void MeshParticleEmitter::SetupParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity,
                                         const Matrix3x3f& rotation, int first)
{
    GlobalRandom& random = GetLegacyRandom(kLegacyMeshRandom);
    const float dt = LegacyParticleDeltaTime();
    Surface surface;
    Transform* transform = LegacyEmitterTransform(*this);
    if (transform != nullptr)
        surface.scale = transform->GetWorldScale();
    else
        surface.scale.SetIdentity();
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale. With
    // scale 2 along x, the normal (1, 1, 0) turns into (0.5, 1, 0) before normalising. In local
    // space the rotation part is the identity.
    surface.normalMatrix = rotation;
    surface.normalMatrix.MultiplyInto(surface.scale);
    surface.normalMatrix.InvertTranspose();

    Mesh* mesh = m_Mesh;
    bool usable = mesh != nullptr && mesh->GetSubMeshCount() > 0 && mesh->GetSubMesh(0).indexCount > 0 &&
                  mesh->GetVertexCount() > 0;
    if (usable) {
        StrideIterator<Vector3f> positions =
            mesh->GetVertexChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
        StrideIterator<Vector3f> normals =
            mesh->GetVertexChannelIterator<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
        const UInt32 count = mesh->GetVertexCount();
        // A missing position channel makes the mesh unusable below, while missing normals only
        // cost the particles their normal speed.
        if (!positions.IsEmpty()) {
            surface.positions.resize_uninitialized(count);
            for (UInt32 i = 0; i < count; ++i, ++positions)
                surface.positions[i] = *positions;
        }
        if (!normals.IsEmpty()) {
            surface.normals.resize_uninitialized(count);
            for (UInt32 i = 0; i < count; ++i, ++normals)
                surface.normals[i] = *normals;
        }
        const SubMesh& sub = mesh->GetSubMesh(0);
        surface.indices = mesh->GetSubMeshIndexData(0);
        // Never past the index buffer, whatever the sub-mesh claims.
        const size_t available = surface.indices != nullptr && mesh->GetIndexBuffer().size() > sub.firstByte
                                     ? (mesh->GetIndexBuffer().size() - sub.firstByte) / sizeof(UInt16)
                                     : 0;
        surface.indexCount = UInt32(std::min<size_t>(sub.indexCount, available));
        surface.topology = sub.topology;
        usable = !surface.positions.empty();
    }

    // Greater than zero whenever the mesh is usable, which the modulo for random vertices below
    // relies on.
    const int vertexCount = int(surface.positions.size());
    for (size_t i = size_t(first); i < particles.size(); ++i) {
        LegacyParticle& particle = particles[i];
        if (!usable) {
            FromVertex(surface, particle, -1, baseVelocity, rotation);
        } else if (m_Systematic) {
            // The counter lasts from batch to batch, and the mesh may have been exchanged for a
            // smaller one since. With 4 vertices, two batches of 3 use vertices 0, 1, 2 and then
            // 3, 0, 1.
            if (m_SystematicCounter >= vertexCount || m_SystematicCounter < 0)
                m_SystematicCounter = 0;
            FromVertex(surface, particle, m_SystematicCounter, baseVelocity, rotation);
            if (++m_SystematicCounter >= vertexCount)
                m_SystematicCounter = 0;
        } else if (m_InterpolateTriangles) {
            if (surface.topology == kPrimitiveTriangles) {
                // Drawn here because FromTriangle, unlike FromVertex, does not set the energy.
                InitParticleEnergy(random, particle, dt);
                const UInt32 triangles = surface.indexCount / 3;
                const UInt32 value = random.Next();
                // The modulo is evaluated only when there is a whole triangle. Otherwise the null
                // corners make FromTriangle start the particle at the emitter.
                const UInt16* corners = triangles > 0 ? surface.indices + 3 * (value % triangles) : nullptr;
                FromTriangle(surface, particle, corners, baseVelocity, rotation, dt);
            } else if (surface.topology == kPrimitiveTriangleStrip) {
                InitParticleEnergy(random, particle, dt);
                const UInt32 n = surface.indexCount;
                const UInt16* corners = nullptr;
                // Under three indices there is no triangle, and no draw: the particle starts at the emitter.
                if (n >= 3) {
                    // A strip of n indices holds n - 2 triangles, ending at 2 to n - 1. With n = 5
                    // the end is 2, 3 or 4.
                    UInt32 end = 2 + random.Next() % (n - 2);
                    if (!LegacyStripTriangleValid(surface.indices, end)) {
                        // New random starts, each walking forward to the strip's end; a strip of degenerate
                        // triangles would never stop them, so after a few one pass over the whole strip decides.
                        end = 0;
                        for (int start = 0; start < kLegacyStripRandomStarts && end == 0; ++start)
                            end = LegacyStripWalk(surface.indices, 2 + random.Next() % (n - 2), n);
                        if (end == 0)
                            end = LegacyStripWalk(surface.indices, 2, n);
                    }
                    // Every second triangle of a strip has reversed winding, but the corners are
                    // only blended with random weights, so their order does not matter.
                    if (end != 0)
                        corners = surface.indices + (end - 2);
                }
                if (corners != nullptr) {
                    FromTriangle(surface, particle, corners, baseVelocity, rotation, dt);
                } else {
                    FromPoint(surface, particle, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), false,
                              baseVelocity, rotation, dt);
                }
            }
            // Any other topology: the particle stays zero-filled.
        } else {
            const UInt32 value = random.Next();
            FromVertex(surface, particle, int(value % UInt32(vertexCount)), baseVelocity, rotation);
        }
        GetInfo().bounds.Encapsulate(particle.position);
    }
}
