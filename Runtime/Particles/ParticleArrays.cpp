/*
 * Keeps the per-attribute arrays of one particle system in step while particles are added, moved,
 * swapped, killed or exchanged as records. Count() is the length of the position array, so the
 * other arrays in use must always be brought to that length; Resize does this and leaves disabled
 * optional arrays alone. The flags usesAxisOfRotation and usesAngularVelocity and the number
 * numEmitAccumulators decide which optional arrays may be indexed, and each operation checks them.
 * A new attribute therefore has to be added to Resize, Swap, CopyParticle, AppendFrom, WrapPacked
 * and both record copies together.
 */
#include "Runtime/Particles/ParticleArrays.h"

#include <cstring>
#include <utility>

namespace {

// Points one array at the next n elements and moves the cursor past them, so successive calls lay
// the arrays end to end. The cursor must be suitably aligned for T.
template <class T>
void Borrow(dynamic_array<T>& array, uint8_t*& cursor, size_t n)
{
    T* first = reinterpret_cast<T*>(cursor);
    array.AssignExternal(first, first + n);
    cursor += n * sizeof(T);
}

// Copies raw bytes, so T must be trivially copyable and `to` must already reach at + from.size().
// An empty source is skipped because its data pointer may be null, which memcpy does not accept
// even for zero bytes.
template <class T>
void CopyRange(dynamic_array<T>& to, size_t at, const dynamic_array<T>& from)
{
    if (!from.empty())
        std::memcpy(to.data() + at, from.data(), from.size() * sizeof(T));
}

}  // namespace

ParticleArrays::ParticleArrays()
    : position(kMemDynamicArray),
      velocity(kMemDynamicArray),
      animatedVelocity(kMemDynamicArray),
      axisOfRotation(kMemDynamicArray),
      rotation(kMemDynamicArray),
      angularVelocity(kMemDynamicArray),
      size(kMemDynamicArray),
      color(kMemDynamicArray),
      randomSeed(kMemDynamicArray),
      lifetime(kMemDynamicArray),
      startLifetime(kMemDynamicArray),
      emitAccumulator{dynamic_array<float>(kMemDynamicArray), dynamic_array<float>(kMemDynamicArray)}
{
}

// A disabled array keeps whatever length it had, so its contents are stale by the time it is
// enabled again; the enabling methods resize and refill for that reason. Slots gained here hold
// garbage until the caller writes them.
void ParticleArrays::Resize(size_t n)
{
    position.resize_uninitialized(n);
    velocity.resize_uninitialized(n);
    animatedVelocity.resize_uninitialized(n);
    rotation.resize_uninitialized(n);
    size.resize_uninitialized(n);
    color.resize_uninitialized(n);
    randomSeed.resize_uninitialized(n);
    lifetime.resize_uninitialized(n);
    startLifetime.resize_uninitialized(n);
    if (usesAxisOfRotation)
        axisOfRotation.resize_uninitialized(n);
    if (usesAngularVelocity)
        angularVelocity.resize_uninitialized(n);
    for (int i = 0; i < numEmitAccumulators; ++i)
        emitAccumulator[i].resize_uninitialized(n);
}

// Calling this again on an enabled array overwrites every axis with the default. The same holds
// for the zeros of EnableAngularVelocity.
void ParticleArrays::EnableAxisOfRotation()
{
    usesAxisOfRotation = true;
    axisOfRotation.resize_uninitialized(Count());
    for (Vector3f& axis : axisOfRotation)
        axis = Vector3f(0.0f, 1.0f, 0.0f);
}

void ParticleArrays::EnableAngularVelocity()
{
    usesAngularVelocity = true;
    angularVelocity.resize_uninitialized(Count());
    for (float& value : angularVelocity)
        value = 0.0f;
}

// Turning events off also drops those already recorded in both buffers, so none are left to be
// delivered later.
void ParticleArrays::SetUsesCollisionEvents(bool uses)
{
    usesCollisionEvents = uses;
    if (!uses)
        collisionEvents.ClearBoth();
}

void ParticleArrays::SetNumEmitAccumulators(int n)
{
    // Requests outside the range are clamped: -1 becomes 0 and 5 becomes 2.
    n = n < 0 ? 0 : n > kMaxEmitAccumulators ? kMaxEmitAccumulators : n;
    // Only the newly added arrays are filled. Going from 1 to 2 zeroes the second and keeps the
    // sums in the first; lowering the number runs no pass at all and merely stops using the upper
    // arrays.
    for (int i = numEmitAccumulators; i < n; ++i) {
        emitAccumulator[i].resize_uninitialized(Count());
        for (float& value : emitAccumulator[i])
            value = 0.0f;
    }
    numEmitAccumulators = n;
}

// Writes by index without growing anything. Record fields whose array is disabled are dropped.
void ParticleArrays::CopyFromRecords(const ParticleRecord* records, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const ParticleRecord& r = records[i];
        position[i] = r.m_Position;
        velocity[i] = r.m_Velocity;
        animatedVelocity[i] = r.m_AnimatedVelocity;
        if (usesAxisOfRotation)
            axisOfRotation[i] = r.m_AxisOfRotation;
        rotation[i] = r.m_Rotation;
        if (usesAngularVelocity)
            angularVelocity[i] = r.m_AngularVelocity;
        size[i] = r.m_Size;
        color[i] = r.m_Color;
        randomSeed[i] = r.m_RandomSeed;
        lifetime[i] = r.m_Lifetime;
        startLifetime[i] = r.m_StartLifetime;
        if (numEmitAccumulators > 0)
            emitAccumulator[0][i] = r.m_EmitAccumulator0;
        if (numEmitAccumulators > 1)
            emitAccumulator[1][i] = r.m_EmitAccumulator1;
    }
}

// Disabled attributes get a neutral value, the up axis or a zero accumulator, so the records never
// carry garbage for them. Angular velocity is the exception.
void ParticleArrays::CopyToRecords(ParticleRecord* records, size_t n) const
{
    for (size_t i = 0; i < n; ++i) {
        ParticleRecord& r = records[i];
        r.m_Position = position[i];
        r.m_Velocity = velocity[i];
        r.m_AnimatedVelocity = animatedVelocity[i];
        r.m_AxisOfRotation = usesAxisOfRotation ? axisOfRotation[i] : Vector3f(0.0f, 1.0f, 0.0f);
        r.m_Rotation = rotation[i];
        if (usesAngularVelocity)
            r.m_AngularVelocity = angularVelocity[i];
        r.m_Size = size[i];
        r.m_Color = color[i];
        r.m_RandomSeed = randomSeed[i];
        r.m_Lifetime = lifetime[i];
        r.m_StartLifetime = startLifetime[i];
        r.m_EmitAccumulator0 = numEmitAccumulators > 0 ? emitAccumulator[0][i] : 0.0f;
        r.m_EmitAccumulator1 = numEmitAccumulators > 1 ? emitAccumulator[1][i] : 0.0f;
    }
}

void ParticleArrays::Swap(size_t i, size_t j)
{
    std::swap(position[i], position[j]);
    std::swap(velocity[i], velocity[j]);
    std::swap(animatedVelocity[i], animatedVelocity[j]);
    std::swap(rotation[i], rotation[j]);
    std::swap(size[i], size[j]);
    std::swap(color[i], color[j]);
    std::swap(randomSeed[i], randomSeed[j]);
    std::swap(lifetime[i], lifetime[j]);
    std::swap(startLifetime[i], startLifetime[j]);
    if (usesAxisOfRotation)
        std::swap(axisOfRotation[i], axisOfRotation[j]);
    if (usesAngularVelocity)
        std::swap(angularVelocity[i], angularVelocity[j]);
    for (int k = 0; k < numEmitAccumulators; ++k)
        std::swap(emitAccumulator[k][i], emitAccumulator[k][j]);
}

// This is the first half of a kill: the caller copies the last particle over the dead one and then
// shrinks by one with Resize. The source slot is left unchanged.
void ParticleArrays::CopyParticle(size_t dst, size_t src)
{
    position[dst] = position[src];
    velocity[dst] = velocity[src];
    animatedVelocity[dst] = animatedVelocity[src];
    rotation[dst] = rotation[src];
    size[dst] = size[src];
    color[dst] = color[src];
    randomSeed[dst] = randomSeed[src];
    lifetime[dst] = lifetime[src];
    startLifetime[dst] = startLifetime[src];
    if (usesAxisOfRotation)
        axisOfRotation[dst] = axisOfRotation[src];
    if (usesAngularVelocity)
        angularVelocity[dst] = angularVelocity[src];
    for (int k = 0; k < numEmitAccumulators; ++k)
        emitAccumulator[k][dst] = emitAccumulator[k][src];
}

// The storage must have been resized before the call. Where this side has an optional array and
// the other does not, the new slots get the default value, because Resize left them uninitialised.
// With copyAxis or copyAccumulators false those slots stay unwritten and are the caller's to fill.
void ParticleArrays::AppendFrom(const ParticleArrays& other, size_t at, bool copyAxis, bool copyAccumulators)
{
    CopyRange(position, at, other.position);
    CopyRange(velocity, at, other.velocity);
    CopyRange(animatedVelocity, at, other.animatedVelocity);
    CopyRange(rotation, at, other.rotation);
    if (usesAngularVelocity) {
        if (other.usesAngularVelocity)
            CopyRange(angularVelocity, at, other.angularVelocity);
        else
            for (size_t i = 0; i < other.Count(); ++i)
                angularVelocity[at + i] = 0.0f;
    }
    CopyRange(size, at, other.size);
    CopyRange(color, at, other.color);
    CopyRange(randomSeed, at, other.randomSeed);
    CopyRange(lifetime, at, other.lifetime);
    CopyRange(startLifetime, at, other.startLifetime);
    if (copyAxis && usesAxisOfRotation) {
        if (other.usesAxisOfRotation)
            CopyRange(axisOfRotation, at, other.axisOfRotation);
        else
            for (size_t i = 0; i < other.Count(); ++i)
                axisOfRotation[at + i] = Vector3f(0.0f, 1.0f, 0.0f);
    }
    if (copyAccumulators) {
        for (int k = 0; k < numEmitAccumulators; ++k) {
            // The test is on the other's number, not on its array length, since a lowered
            // accumulator can still hold old elements of a different length.
            if (k < other.numEmitAccumulators)
                CopyRange(emitAccumulator[k], at, other.emitAccumulator[k]);
            else
                for (size_t i = 0; i < other.Count(); ++i)
                    emitAccumulator[k][at + i] = 0.0f;
        }
    }
}

// The order of these calls is the block's layout, and a disabled array takes no room, so whoever
// else reads the block must use the same order and flags. For n = 4 the positions start at byte 0,
// velocities at 48, animated velocities at 96 and rotations at 144; sizes follow at 160, or at 176
// with angular velocity. The block has to outlive the borrowing.
void ParticleArrays::WrapPacked(void* buffer, size_t n)
{
    uint8_t* cursor = static_cast<uint8_t*>(buffer);
    Borrow(position, cursor, n);
    Borrow(velocity, cursor, n);
    Borrow(animatedVelocity, cursor, n);
    Borrow(rotation, cursor, n);
    if (usesAngularVelocity)
        Borrow(angularVelocity, cursor, n);
    Borrow(size, cursor, n);
    Borrow(color, cursor, n);
    Borrow(randomSeed, cursor, n);
    Borrow(lifetime, cursor, n);
    Borrow(startLifetime, cursor, n);
    if (usesAxisOfRotation)
        Borrow(axisOfRotation, cursor, n);
    for (int k = 0; k < numEmitAccumulators; ++k)
        Borrow(emitAccumulator[k], cursor, n);
}

void ParticleArrays::MergeFrom(ParticleArrays& pending)
{
    const size_t extra = pending.Count();
    if (extra == 0)
        return;
    // The old count must be read before Resize changes it. With 5 particles here and 2 pending, at
    // is 5, the storage grows to 7 and the pending ones land in slots 5 and 6.
    const size_t at = Count();
    Resize(at + extra);
    AppendFrom(pending, at, usesAxisOfRotation, numEmitAccumulators > 0);
    // Only the length goes to zero; the pending storage keeps its flags and can be filled again.
    pending.Resize(0);
}
