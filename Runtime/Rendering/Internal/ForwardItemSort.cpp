#include "Runtime/Rendering/Internal/ForwardItemSort.h"

#include "Runtime/Foundation/Simd.h"
#include "Runtime/Rendering/Internal/ListPassItems.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// The opaque order's keys of the forward list: both lightmap halves, larger static batches first, shaders apart.
constexpr OpaqueOrderKeys kForwardOpaqueKeys{
    .firstPass = kForwardItemFirstPass, .bakedLightmapOnly = false, .staticBatchDescending = true, .shader = true};

// A float's bits as an unsigned key of the same order (the two zeros alike): negative values have all their bits
// flipped, others the sign bit set. Without branches, as the sorts ask it of every item.
uint32_t OrderedFloatBits(float value)
{
    const uint32_t raw = FloatBits(value);
    const uint32_t bits = raw & (0u - uint32_t((raw << 1) != 0));  // +0 and -0 alike, without a branch
    return bits ^ (uint32_t(int32_t(bits) >> 31) | 0x80000000u);
}

uint32_t OrderedInt(int32_t value) { return uint32_t(value) ^ 0x80000000u; }

// An item's keys packed into words compared in turn, the last holding the item itself (its record, then its
// pass word), so every key is distinct and any sort gives the one order.
constexpr int kItemKeyWords = 6;

struct ItemSortKey {
    uint64_t words[kItemKeyWords];

    bool operator<(const ItemSortKey& other) const
    {
        for (int i = 0; i < kItemKeyWords; ++i)
            if (words[i] != other.words[i])
                return words[i] < other.words[i];
        return false;
    }
};

ForwardPassItem KeyedItem(const ItemSortKey& key)
{
    return (key.words[kItemKeyWords - 1] << 32) | (key.words[kItemKeyWords - 1] >> 32);
}

uint64_t ItemKeyWord(ForwardPassItem item)
{
    return (uint64_t(ForwardItemRecord(item)) << 32) | ListItemPassWord(item);
}

// Up to this many bytes vary across the keys, they fit one 64-bit word and the items sort by its bytes;
// beyond it the comparison sort of the whole keys is cheaper.
constexpr int kMostPackedBytes = 8;

// The two orders' keys, one builder each. A key is six 64-bit words compared in turn, most significant bit first;
// the last word is the item itself (ItemKeyWord), so no two keys are equal and any sort gives the one order.
// Signed values go in as OrderedInt, floats as OrderedFloatBits (both order as unsigned), a descending key as the
// complement of its ascending form; `first` is 0 for a record's first pass, 1 for its others.

// The opaque order's keys (OpaqueItemOrder's, kForwardOpaqueKeys) packed so that every pair compares as that order
// compares it, without reading two records and their shader and material at each comparison. The coarse distance
// in word 0 is the raw float's top byte (its sign and the top of its exponent), ascending as that order takes it;
// the fine one in word 3 puts nearer first.
//
//   word 0:  63..32 renderer sort key | 31..16 queue (sign flipped) | 15..8 first | 7..0 coarse distance
//   word 1:  63..32 lightmap indices (both halves)      | 31..0 static batch key, larger first
//   word 2:  63..32 shader instance ID                  | 31..0 material instance ID
//   word 3:  63..32 pass index                          | 31..0 distance, nearer (larger) first
//   word 4:  15..0 sorting group key, larger first
//   word 5:  63..32 record index | 31..0 pass word
void WriteOpaqueKey(const RenderObjectRecord& r, ForwardPassItem item, ItemSortKey& key)
{
    constexpr OpaqueOrderKeys kKeys = kForwardOpaqueKeys;
    const bool first = (ListItemPassWord(item) & kKeys.firstPass) != 0;
    const uint32_t lightmaps = kKeys.bakedLightmapOnly ? r.lightmapIndices & 0xFFFF : r.lightmapIndices;
    const uint32_t batch = kKeys.staticBatchDescending ? ~OrderedInt(r.staticBatchKey) : OrderedInt(r.staticBatchKey);
    const uint32_t shader = kKeys.shader ? OrderedInt(r.shader->GetInstanceID()) : 0u;
    uint64_t* words = key.words;
    words[0] = (uint64_t(r.rendererSortKey) << 32) | (uint64_t(uint16_t(r.queue) ^ 0x8000u) << 16) |
               (uint64_t(first ? 0 : 1) << 8) | (FloatBits(r.sortDistance) >> 24);
    words[1] = (uint64_t(lightmaps) << 32) | batch;
    words[2] = (uint64_t(shader) << 32) | OrderedInt(r.material->GetInstanceID());
    words[3] = (uint64_t(ListItemPassIndex(item)) << 32) | uint32_t(~OrderedFloatBits(r.sortDistance));
    words[4] = uint16_t(~r.sortingGroupKey);
    words[5] = ItemKeyWord(item);
}

// The transparent order: far to near (the distance ascending: larger is nearer), within the renderer sort key and
// the queue; then the sorting group, the material slot, first passes first, lightmaps, static batch (larger first),
// shader, material and pass.
//
//   word 0:  63..32 renderer sort key            | 15..0 queue (sign flipped)
//   word 1:  63..32 distance                     | 31..16 sorting group key | 15..0 material slot
//   word 2:  32 first                            | 31..0 lightmap indices (both halves)
//   word 3:  63..32 static batch key, larger first | 31..0 shader instance ID
//   word 4:  63..32 material instance ID         | 7..0 pass index
//   word 5:  63..32 record index | 31..0 pass word
void WriteTransparentKey(const RenderObjectRecord& record, ForwardPassItem item, ItemSortKey& key)
{
    const bool first = (ListItemPassWord(item) & kForwardItemFirstPass) != 0;
    uint64_t* words = key.words;
    words[0] = (uint64_t(record.rendererSortKey) << 32) | (uint16_t(record.queue) ^ 0x8000u);
    words[1] = (uint64_t(OrderedFloatBits(record.sortDistance)) << 32) | (uint32_t(record.sortingGroupKey) << 16) |
               record.materialIndex;
    words[2] = (uint64_t(first ? 0 : 1) << 32) | record.lightmapIndices;
    words[3] = (uint64_t(~OrderedInt(record.staticBatchKey)) << 32) | OrderedInt(record.shader->GetInstanceID());
    words[4] = (uint64_t(OrderedInt(record.material->GetInstanceID())) << 32) | ForwardItemPassIndex(item);
    words[5] = ItemKeyWord(item);
}

// An item with the bytes of its key that differ between items, most significant highest.
struct PackedItem {
    uint64_t key;
    ForwardPassItem item;
};

// Sorts the items by the bytes of their keys at the given shifts (least significant first), one stable
// counting pass per byte, and writes them back in that order (the last pass straight into the items).
void SortPackedItems(dynamic_array<PackedItem>& packed, const int* shifts, int digitCount,
                     dynamic_array<ForwardPassItem>& items)
{
    const size_t count = packed.size();
    uint32_t offsets[kMostPackedBytes][256];
    std::memset(offsets, 0, sizeof(offsets[0]) * size_t(digitCount));
    // Every pass's counts in one sweep (they do not depend on the order).
    const PackedItem* source = packed.data();
    if (digitCount == 1) {
        const int shift = shifts[0];
        for (size_t i = 0; i < count; ++i)
            ++offsets[0][(source[i].key >> shift) & 0xFF];
    } else {
        for (size_t i = 0; i < count; ++i)
            for (int d = 0; d < digitCount; ++d)
                ++offsets[d][(source[i].key >> shifts[d]) & 0xFF];
    }
    for (int d = 0; d < digitCount; ++d) {
        uint32_t total = 0;
        for (uint32_t& offset : offsets[d]) {
            const uint32_t n = offset;
            offset = total;
            total += n;
        }
    }
    dynamic_array<PackedItem> other;
    if (digitCount > 1)
        other.resize_uninitialized(count);
    PackedItem* from = packed.data();
    PackedItem* to = other.data();
    for (int d = 0; d + 1 < digitCount; ++d) {
        const int shift = shifts[d];
        uint32_t* digitOffsets = offsets[d];
        for (size_t i = 0; i < count; ++i)
            to[digitOffsets[(from[i].key >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    const int shift = shifts[digitCount - 1];
    uint32_t* lastOffsets = offsets[digitCount - 1];
    ForwardPassItem* out = items.data();
    for (size_t i = 0; i < count; ++i)
        out[lastOffsets[(from[i].key >> shift) & 0xFF]++] = from[i].item;
}

// The usual transparent list (particles, sprites of one material): every key alike but the distance, which then
// decides alone, ties in item order. Answers false, sorting nothing, when another key differs.
bool SortByDistanceAlone(const dynamic_array<RenderObjectRecord>& records, dynamic_array<ForwardPassItem>& items)
{
    const size_t count = items.size();
    const RenderObjectRecord& head = records[ForwardItemRecord(items[0])];
    constexpr uint32_t kKeyedPassBits = kForwardItemFirstPass | 0xFF;  // first-pass flag and pass index
    const uint32_t headPass = ListItemPassWord(items[0]) & kKeyedPassBits;
    dynamic_array<PackedItem> packed;
    if (!packed.resize_uninitialized(count))
        return false;
    uint32_t allSet = ~0u, anySet = 0;
#if VEXIL_SIMD_SSE2
    const __m128i head0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&head));
    const __m128i head1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&head) + 1);
#endif
    const uint16_t headSlot = head.materialIndex;
    static_assert(kRecordSortKeyBytes == 34 && offsetof(RenderObjectRecord, materialIndex) == 32,
                  "two vectors of keys, then the material slot");
    // In locals: the keys' stores could otherwise be taken to move the arrays (the loop then reloads them every
    // item; paid for in BM_SpriteFrame, Benchmarks/Rendering/SpriteFrameBenchmarks.cpp).
    const ForwardPassItem* const itemData = items.data();
    const RenderObjectRecord* const recordData = records.data();
    PackedItem* const out = packed.data();
    for (size_t i = 0; i < count; ++i) {
        const ForwardPassItem item = itemData[i];
        const RenderObjectRecord& r = recordData[ForwardItemRecord(item)];
        // The keys before the distance, compared as the record's leading bytes: 32 in two vector compares, then
        // the material slot.
#if VEXIL_SIMD_SSE2
        const __m128i same =
            _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&r)), head0),
                          _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&r) + 1), head1));
        const bool keysDiffer = _mm_movemask_epi8(same) != 0xFFFF;
#else
        const bool keysDiffer = std::memcmp(&r, &head, 32) != 0;  // the scalar twin
#endif
        if (keysDiffer || r.materialIndex != headSlot || (ListItemPassWord(item) & kKeyedPassBits) != headPass)
            return false;
        const uint32_t bits = OrderedFloatBits(r.sortDistance);
        allSet &= bits;
        anySet |= bits;
        out[i].key = bits;
        out[i].item = item;
    }
    // Bytes from the lowest varying bit up cover every varying bit with the fewest passes.
    const uint32_t varying = allSet ^ anySet;
    if (varying == 0)
        return true;
    const int low = std::countr_zero(varying), high = 31 - std::countl_zero(varying);
    int shifts[4];
    int digitCount = 0;
    for (int shift = low; shift <= high; shift += 8)
        shifts[digitCount++] = shift;
    SortPackedItems(packed, shifts, digitCount, items);
    return true;
}

// Sorts the items by their keys, which hold them in item order. The items come in record order, and two items of
// one record differ before the last word: stable passes need only the bytes of the other words. The bytes that are
// the same in every key cannot decide, so only the others are gathered into one word per item, which a stable
// counting pass per byte (least significant first) sorts; too many of them, and the keys are sorted whole.
void SortItemsByKeys(dynamic_array<ItemSortKey>& keys, dynamic_array<ForwardPassItem>& items)
{
    const size_t count = keys.size();
    constexpr int kDecidingWords = kItemKeyWords - 1;
    uint64_t allSet[kDecidingWords], anySet[kDecidingWords];
    for (int w = 0; w < kDecidingWords; ++w) {
        allSet[w] = ~uint64_t(0);
        anySet[w] = 0;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint64_t* words = keys[i].words;
        static_assert(kDecidingWords == 5);
        allSet[0] &= words[0], anySet[0] |= words[0];
        allSet[1] &= words[1], anySet[1] |= words[1];
        allSet[2] &= words[2], anySet[2] |= words[2];
        allSet[3] &= words[3], anySet[3] |= words[3];
        allSet[4] &= words[4], anySet[4] |= words[4];
    }
    // The varying bytes, least significant first, as (word, shift) pairs.
    int digitWords[kDecidingWords * 8], digitShifts[kDecidingWords * 8];
    int digitCount = 0;
    for (int w = kDecidingWords - 1; w >= 0; --w)
        for (int b = 0; b < 8; ++b)
            if (((allSet[w] ^ anySet[w]) >> (8 * b) & 0xFF) != 0) {
                digitWords[digitCount] = w;
                digitShifts[digitCount++] = 8 * b;
            }
    if (digitCount > kMostPackedBytes) {
        std::sort(keys.begin(), keys.end());
        for (size_t i = 0; i < count; ++i)
            items[i] = KeyedItem(keys[i]);
        return;
    }
    if (digitCount == 0)
        return;  // every key alike up to the item: the record order stands
    dynamic_array<PackedItem> packed;
    packed.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i) {
        const uint64_t* words = keys[i].words;
        uint64_t key = 0;
        for (int d = digitCount - 1; d >= 0; --d)
            key = key << 8 | ((words[digitWords[d]] >> digitShifts[d]) & 0xFF);
        packed[i] = PackedItem{key, items[i]};
    }
    static constexpr int kPackedShifts[kMostPackedBytes] = {0, 8, 16, 24, 32, 40, 48, 56};
    SortPackedItems(packed, kPackedShifts, digitCount, items);
}

}  // namespace

void SortForwardTransparentItems(const dynamic_array<RenderObjectRecord>& records,
                                 dynamic_array<ForwardPassItem>& items)
{
    const size_t count = items.size();
    if (count < 2 || SortByDistanceAlone(records, items))
        return;
    dynamic_array<ItemSortKey> keys;
    keys.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        WriteTransparentKey(records[ForwardItemRecord(items[i])], items[i], keys[i]);
    SortItemsByKeys(keys, items);
}

void SortForwardOpaqueItems(const dynamic_array<RenderObjectRecord>& records, dynamic_array<ForwardPassItem>& items)
{
    constexpr OpaqueOrderKeys kKeys = kForwardOpaqueKeys;
    const size_t count = items.size();
    dynamic_array<ItemSortKey> keyed;
    if (count < 2)
        return;
    if (!keyed.resize_uninitialized(count)) {
        std::sort(items.begin(), items.end(), OpaqueItemOrder<kKeys>{records.data()});
        return;
    }
    for (size_t i = 0; i < count; ++i)
        WriteOpaqueKey(records[ListItemRecord(items[i])], items[i], keyed[i]);
    SortItemsByKeys(keyed, items);
}
