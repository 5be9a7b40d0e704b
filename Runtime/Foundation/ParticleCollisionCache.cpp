#include "Runtime/Foundation/ParticleCollisionCache.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {
const uint64_t kCellSeed = 0xDEADBEEF186726FEull;

// The published 64-bit MurmurHash64A. A private copy until the text utilities' MurmurHash64A is merged.
uint64_t MurmurHash64ABytes(const void* bytes, int length, uint64_t seed)
{
    const uint64_t m = 0xC6A4A7935BD1E995ull;
    const int r = 47;
    uint64_t h = seed ^ (static_cast<uint64_t>(length) * m);
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    const uint8_t* end = data + (length / 8) * 8;
    for (; data != end; data += 8) {
        uint64_t k;
        std::memcpy(&k, data, 8);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    switch (length & 7) {
    case 7: h ^= static_cast<uint64_t>(data[6]) << 48; [[fallthrough]];
    case 6: h ^= static_cast<uint64_t>(data[5]) << 40; [[fallthrough]];
    case 5: h ^= static_cast<uint64_t>(data[4]) << 32; [[fallthrough]];
    case 4: h ^= static_cast<uint64_t>(data[3]) << 24; [[fallthrough]];
    case 3: h ^= static_cast<uint64_t>(data[2]) << 16; [[fallthrough]];
    case 2: h ^= static_cast<uint64_t>(data[1]) << 8; [[fallthrough]];
    case 1:
        h ^= static_cast<uint64_t>(data[0]);
        h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

uint64_t DirectionClass(const float* d)
{
    float ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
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
    return MurmurHash64ABytes(cell, sizeof(cell), kCellSeed);
}

uint64_t ParticleCollisionCache::ComputeKey(const float* position, const float* direction, float cellSize)
{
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
    if (!result.second)
        result.first->second = entry.second;
    return true;
}

bool ParticleCollisionCache::Lookup(const float* position, const float* direction, ParticleCollisionCacheRecord& value,
                                    int32_t& a, int32_t& b, float cellSize) const
{
    const std::pair<uint64_t, Entry>* found = m_Map.Find(ComputeKey(position, direction, cellSize));
    if (found == nullptr)
        return false;
    value = found->second.value;
    a = found->second.a;
    b = found->second.b;
    return true;
}
