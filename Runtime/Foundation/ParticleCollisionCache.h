#pragma once
// Per small cell of space and dominant direction of travel, the last collision result a particle collision module
// computed there, so that particles passing the same cell the same way reuse it instead of querying the world.
// Cells are four times taller than wide. Entries are never removed.
#include "Runtime/Foundation/DenseHashMap.h"

#include <cstdint>

// What the collision module stores per cell; its meaning is the module's.
struct ParticleCollisionCacheRecord {
    float data[4];
};

class ParticleCollisionCache {
public:
    ParticleCollisionCache();

    // position and direction are 3 floats each; cellSize is the cell's width.
    bool InsertOrAssign(const float* position, const float* direction, const ParticleCollisionCacheRecord& value,
                        int32_t a, int32_t b, float cellSize);
    bool Lookup(const float* position, const float* direction, ParticleCollisionCacheRecord& value, int32_t& a,
                int32_t& b, float cellSize) const;

    size_t Size() const { return m_Map.Size(); }
    size_t BucketCount() const { return m_Map.BucketCount(); }

    // The key of a cell and direction class: hash of the cell XOR the class (0..5).
    static uint64_t ComputeKey(const float* position, const float* direction, float cellSize);
    static uint64_t HashCell(int32_t x, int32_t y, int32_t z);

private:
    struct Entry {
        ParticleCollisionCacheRecord value;
        int32_t a;
        int32_t b;
    };
    // Keys are already hashed: the map takes their upper half.
    struct KeyHash {
        size_t operator()(uint64_t key) const { return static_cast<size_t>(key >> 32); }
    };
    DenseHashMap<uint64_t, Entry, KeyHash, kMemSTL> m_Map;
};
