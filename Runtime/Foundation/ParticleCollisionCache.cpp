/*
 * Turns a position and a direction into one 64-bit key and stores or finds a record in a hash map
 * under it. InsertOrAssign and Lookup both go through ComputeKey, so they agree on a cell only if
 * callers pass the same cellSize to both. The map holds the key, not the cell coordinates it came
 * from.
 */
#include "Runtime/Foundation/ParticleCollisionCache.h"

#include "Runtime/Foundation/MurmurHash.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {
const uint64_t kCellSeed = 0xDEADBEEF186726FEull;

uint64_t DirectionClass(const float* d)
{
    float ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
    // Ties go to x, then y: (1, 1, 0) is class 0. A zero vector ends up in class 1.
    if (ax >= ay && ax >= az)
        return d[0] > 0.0f ? 0 : 1;
    if (ay >= az)
        return d[1] > 0.0f ? 2 : 3;
    return d[2] > 0.0f ? 4 : 5;
}
}  // namespace

uint64_t ParticleCollisionCache::HashCell(int32_t x, int32_t y, int32_t z)
{
    const int32_t cell[3] = {x, y, z};
    return MurmurHash64A(cell, sizeof(cell), kCellSeed);
}

uint64_t ParticleCollisionCache::ComputeKey(const float* position, const float* direction, float cellSize)
{
    // floor, not a bare cast, keeps cells equally wide across zero: with cellSize 0.5, x = -0.2
    // gives cell -1, not 0.
    int32_t x = static_cast<int32_t>(std::floor(position[0] / cellSize));
    int32_t y = static_cast<int32_t>(std::floor(position[1] / (4.0f * cellSize)));
    int32_t z = static_cast<int32_t>(std::floor(position[2] / cellSize));
    return HashCell(x, y, z) ^ DirectionClass(direction);
}

ParticleCollisionCache::ParticleCollisionCache() : m_Map(32)
{
    m_Map.SetEmptyKey(HashCell(INT_MAX, INT_MAX, INT_MAX));
    m_Map.SetDeletedKey(HashCell(0, 0, 0));
}

bool ParticleCollisionCache::InsertOrAssign(const float* position, const float* direction,
                                            const ParticleCollisionCacheRecord& value, int32_t a, int32_t b,
                                            float cellSize)
{
    std::pair<uint64_t, Entry> entry(ComputeKey(position, direction, cellSize), Entry{value, a, b});
    std::pair<std::pair<uint64_t, Entry>*, bool> result = m_Map.Insert(entry);
    // The key was already present, so the newer result replaces the stored one.
    if (!result.second)
        result.first->second = entry.second;
    return true;
}

bool ParticleCollisionCache::Lookup(const float* position, const float* direction, ParticleCollisionCacheRecord& value,
                                    int32_t& a, int32_t& b, float cellSize) const
{
    const std::pair<uint64_t, Entry>* found = m_Map.Find(ComputeKey(position, direction, cellSize));
    // A miss leaves value, a and b untouched.
    if (found == nullptr)
        return false;
    value = found->second.value;
    a = found->second.a;
    b = found->second.b;
    return true;
}
