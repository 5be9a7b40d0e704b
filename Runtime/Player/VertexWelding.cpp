/*
 * Merges vertices at equal positions in one pass, using a hash table made of two index arrays: one
 * holds the newest kept vertex of each bucket, the other links it to those kept earlier. Kept
 * positions move to the front of the array while the remap is filled. All refusals come before the
 * first write to the positions, and the indices are rewritten only once a merge is certain.
 */
#include "Runtime/Player/VertexWelding.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Vector3.h"

#include <cstring>

namespace {

// The remap and the rewritten indices are 16-bit.
constexpr size_t kMaxWeldVertexCount = 0xFFFF;

uint32_t FloatBits(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Unsigned arithmetic: the same bits as the signed sum, without the overflow being undefined.
uint32_t PositionHash(const Vector3f& p)
{
    // The mask drops the top bit, the only one in which the sums for 0.0 and -0.0 differ, since
    // 0x80000000 times an odd factor keeps just that bit. The two compare equal, so they must
    // share a bucket.
    const uint32_t h = (FloatBits(p.x) + FloatBits(p.y) * 11u - FloatBits(p.z) * 17u) & 0x7FFFFFFFu;
    return (h >> 12) ^ h ^ (h >> 22);
}

size_t NextPowerOfTwo(size_t count)
{
    size_t n = 1;
    while (n < count)
        n <<= 1;
    return n;
}

}  // namespace

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap)
{
    const size_t count = positions.size();
    if (count == 0)
        return false;
    VEXIL_FAIL_IF_V(count > kMaxWeldVertexCount, false,
                    FormatString("WeldVertices: %zu vertices are more than 16-bit indices address (%zu); the mesh "
                                 "is left unwelded",
                                 count, kMaxWeldVertexCount)
                        .c_str());
    for (const uint16_t index : indices) {
        VEXIL_FAIL_IF_V(index >= count, false,
                        FormatString("WeldVertices: index %u names no vertex (%zu vertices); the mesh is left unwelded",
                                     unsigned(index), count)
                            .c_str());
    }

    const size_t bucketCount = NextPowerOfTwo(count);
    dynamic_array<int32_t> heads(kMemUtility);
    dynamic_array<int32_t> next(kMemUtility);
    VEXIL_FAIL_IF_V(!heads.resize_initialized(bucketCount, -1) || !next.resize_initialized(count, -1) ||
                        !remap.resize_uninitialized(count),
                    false, "WeldVertices: out of memory; the mesh is left unwelded");

    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const Vector3f position = positions[i];
        // The mask picks a bucket only because the count is a power of two, such as 512 for 500
        // vertices.
        const size_t bucket = PositionHash(position) & (bucketCount - 1);
        int32_t twin = heads[bucket];
        while (twin != -1 && !(positions[size_t(twin)] == position))
            twin = next[size_t(twin)];
        if (twin != -1) {
            remap[i] = uint16_t(twin);
            continue;
        }
        // Kept vertices are compacted in place: kept <= i, so only already visited slots are overwritten.
        positions[kept] = position;
        remap[i] = uint16_t(kept);
        next[kept] = heads[bucket];
        heads[bucket] = int32_t(kept);
        ++kept;
    }

    // Here every vertex was written back to its own slot, so the positions are unchanged.
    if (kept == count)
        return false;
    positions.resize_uninitialized(kept);
    for (uint16_t& index : indices)
        index = remap[index];
    return true;
}
