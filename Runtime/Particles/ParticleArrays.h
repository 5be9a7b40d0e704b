#pragma once
// The particles of one system as a structure of arrays: one array per attribute, index i in each is particle i.
// Killing a particle copies the last one into its slot. Optional arrays (axis of rotation, angular velocity,
// the sub-emitters' emit accumulators) cost nothing until a feature turns them on. Not thread-safe: a storage
// belongs to one system, updated by one job at a time.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Vector3.h"

#include <cstdint>

// The script layer's 84-byte exchange record of one particle (little-endian, no padding).
struct ParticleRecord {
    Vector3f m_Position;
    Vector3f m_Velocity;
    Vector3f m_AnimatedVelocity;
    Vector3f m_AxisOfRotation;
    float m_Rotation;
    float m_AngularVelocity;
    float m_Size;
    ColorRGBA32 m_Color;
    uint32_t m_RandomSeed;
    float m_Lifetime;
    float m_StartLifetime;
    float m_EmitAccumulator0;
    float m_EmitAccumulator1;
};
static_assert(sizeof(ParticleRecord) == 84, "the script layer's Particle is 84 bytes");

// One collision event as the collision module records it; the event buffers alternate between frames.
struct ParticleCollisionEvent {
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;
};
struct CollisionEventBuffers {
    dynamic_array<ParticleCollisionEvent> events[2];
    int32_t current = 0;
    void ClearBoth()
    {
        events[0].clear();
        events[1].clear();
    }
};

class ParticleArrays {
public:
    static constexpr int kMaxEmitAccumulators = 2;

    ParticleArrays();

    size_t Count() const { return position.size(); }
    // Every present array takes length n; an array short of capacity is reallocated to exactly n (a borrowing
    // array is copied into its own block first). New elements are not initialised.
    void Resize(size_t n);
    void EnableAxisOfRotation();   // filled with (0, 1, 0)
    void EnableAngularVelocity();  // filled with 0
    void SetUsesCollisionEvents(bool uses);
    void SetNumEmitAccumulators(int n);  // 0..2; raising zero-fills the new arrays

    // The caller sized the storage to n and enabled the axis and two accumulators first.
    void CopyFromRecords(const ParticleRecord* records, size_t n);
    // m_AngularVelocity is left as it was when the storage has none.
    void CopyToRecords(ParticleRecord* records, size_t n) const;
    void Swap(size_t i, size_t j);
    void CopyParticle(size_t dst, size_t src);
    // Copies every particle of `other` to [at, at + other.Count()) of this storage, which already holds them.
    void AppendFrom(const ParticleArrays& other, size_t at, bool copyAxis, bool copyAccumulators);
    // Points the arrays at consecutive regions of a caller-owned block of n particles (84 bytes each are enough),
    // borrowing it: nothing frees it. The optional flags must be set first.
    void WrapPacked(void* buffer, size_t n);
    // Appends the other's particles to the end of this storage and empties the other.
    void MergeFrom(ParticleArrays& pending);

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> axisOfRotation;
    dynamic_array<float> rotation;
    dynamic_array<float> angularVelocity;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    dynamic_array<float> lifetime;
    dynamic_array<float> startLifetime;
    dynamic_array<float> emitAccumulator[kMaxEmitAccumulators];
    CollisionEventBuffers collisionEvents;
    bool usesAxisOfRotation = false;
    bool usesAngularVelocity = false;
    bool usesCollisionEvents = false;
    int32_t numEmitAccumulators = 0;
};
