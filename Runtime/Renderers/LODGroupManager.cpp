/*
 * Picks the visible detail level, and its fade, for each group of renderers as a camera sees it.
 * LODGroupManager turns a group's screen heights into switch distances once, when a record is set,
 * and mirrors them into blocks of four lanes. CalculateLODMasks then compares scaled view
 * distances with those blocks and writes one mask and one fade per record. CalculateLODDataSets
 * runs this for the registered managers and points the culling parameters at the results, which
 * ComputeLODFade turns into a signed fade for one node. Records must be set before masks are
 * calculated, and masks before fades are read.
 */
#include "Runtime/Renderers/LODGroupManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Simd.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/SceneCulling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Manager slots by index; slot 0 is reserved, a freed slot is handed out again.
std::vector<LODGroupManager*> s_ManagerSlots(1, nullptr);
// The global manager also holds an ordinary slot in s_ManagerSlots, because its constructor takes
// one like any other manager's.
LODGroupManager* s_GlobalManager = nullptr;

// Takes the lowest free slot from 1 up and grows the table only when none is free. The index stays
// the manager's own until its destructor empties the slot.
int32_t TakeManagerSlot(LODGroupManager* manager)
{
    for (size_t i = 1; i < s_ManagerSlots.size(); ++i) {
        if (s_ManagerSlots[i] == nullptr) {
            s_ManagerSlots[i] = manager;
            return int32_t(i);
        }
    }
    s_ManagerSlots.push_back(manager);
    return int32_t(s_ManagerSlots.size() - 1);
}

// The camera factor: the scaled distance of a group is its distance times this.
float LODScale(const SceneCullingParameters& parameters, float bias)
{
    // An orthographic view has no distance term, so this value alone is compared with the switch
    // distances.
    if (parameters.orthographic)
        return 2.0f * parameters.orthographicSize / bias;
    // Half the field of view in radians. For 60 degrees and a bias of 1 the factor is 2 * tan(30
    // degrees) = 1.155, so a group of world size 1 with a screen height of 0.5 (switch distance 2)
    // switches at a real distance of about 1.73. A bias of 2 halves the factor and doubles that
    // distance.
    const float halfAngle = parameters.fieldOfView / 360.0f * 2.0f * 3.14159265358979f * 0.5f;
    return 2.0f * std::tan(halfAngle) / bias;
}

// The start of level i's range for percentage fading.
float FadeStart(const LODGroupRecord& record, int level, float levelZeroStart)
{
    return level == 0 ? levelZeroStart : record.switchDistances[level - 1];
}

// Selects for one record with the orthographic scale in the place of the scaled distance. The
// first level from `first` whose switch distance lies above the scale wins; if there is none, mask
// and fade are both 0.
void SelectOrthographic(const LODGroupRecord& record, float scale, int first, uint8_t& maskOut, float& fadeOut)
{
    uint32_t mask = 0;
    float fade = 0.0f;
    uint32_t bit = 1u << uint32_t(first);
    for (int i = first; i < record.levelCount; ++i, bit <<= 1) {
        const float d = record.switchDistances[i];
        if (!(scale < d))
            continue;
        const float f = record.fadeValues[i];
        // A negative fade value marks percentage fading, whose fade runs from 0 to 1 across the
        // level's range: between switch distances 4 and 10, a scale of 7 gives 0.5. Level 0 starts
        // at 0 here, not at the group's world size as in the perspective path.
        if (f < 0.0f) {
            const float start = FadeStart(record, i, 0.0f);
            mask = bit;
            fade = (scale - start) / (d - start);
        } else if (f > 0.0f && f > d - scale) {
            // Inside the cross-fade band this level and the next both show. With d = 10, f = 2 and
            // scale = 9 the fade is 0.5, and it falls to 0 at the switch distance.
            mask = bit | (bit << 1);
            fade = (d - scale) / f;
        } else {
            mask = bit;
        }
        break;
    }
    maskOut = uint8_t(mask);
    fadeOut = fade;
}

// Keeps a fade within 0 to 0.999 and moves an exact 0.5 to 0.499, so neither 0.5 nor 1 comes out
// of ComputeLODFade.
float ClampFade(float f)
{
    if (f == 0.5f)
        return 0.499f;
    if (f < 0.0f)
        return 0.0f;
    return std::min(f, 0.999f);
}

}  // namespace

// ---- LODGroup ----

float LODGroup::GetWorldSize() const
{
    // Without a transform the local size counts as the world size.
    if (transform == nullptr)
        return size;
    // The largest axis counts whatever its sign: a size of 2 under a scale of (1, -3, 2) gives 6.
    const Vector3f scale = transform->GetLossyScale();
    return size * std::max(std::max(std::fabs(scale.x), std::fabs(scale.y)), std::fabs(scale.z));
}

// Bit i is set when level i lists the renderer, so one listed in levels 0 and 2 gets 5 and one
// listed nowhere gets 0. Levels past kMaximumLODLevels are ignored.
uint32_t LODGroup::GetRendererLODMask(int32_t rendererInstanceID) const
{
    uint32_t mask = 0;
    const size_t count = std::min<size_t>(levels.size(), kMaximumLODLevels);
    for (size_t i = 0; i < count; ++i) {
        const std::vector<int32_t>& ids = levels[i].renderers;
        if (std::find(ids.begin(), ids.end(), rendererInstanceID) != ids.end())
            mask |= 1u << i;
    }
    return mask;
}

// Fills the gap with the last entry, so the order of the cache is not kept. One match is removed
// at most, and an absent renderer changes nothing.
void LODGroup::RemoveCachedRenderer(BaseRenderer* renderer)
{
    for (size_t i = 0; i < cachedRenderers.size(); ++i) {
        if (cachedRenderers[i] == renderer) {
            cachedRenderers[i] = cachedRenderers.back();
            cachedRenderers.pop_back();
            return;
        }
    }
}

// ---- LODGroupManager ----

namespace {

constexpr size_t kLanes = 4;
// No squared distance is below or equal to minus infinity, so lanes and levels holding this value
// fail both the cull test and the level test without a branch of their own.
constexpr float kNeverSelected = -std::numeric_limits<float>::infinity();

// Records count from 1 because record 0 is reserved: record 1 is block 0 lane 0, and record 6 is
// block 1 lane 1. Index 0 would wrap around and must not be passed.
size_t BlockOf(size_t recordIndex) { return (recordIndex - 1) / kLanes; }
size_t LaneOf(size_t recordIndex) { return (recordIndex - 1) % kLanes; }

}  // namespace

LODGroupManager::LODGroupManager(MemoryLabel label)
    : m_Index(TakeManagerSlot(this)), m_Records(label), m_Blocks(label), m_LevelBlocks(label)
{
    // The reserved record 0 keeps real indices at 1 and above, which the range checks and the
    // block arithmetic rely on.
    m_Records.push_back(LODGroupRecord());
}

// The slot is emptied but the table is not shortened, so the other managers keep their indices.
LODGroupManager::~LODGroupManager() { s_ManagerSlots[size_t(m_Index)] = nullptr; }

// The new record's index is the old record count. Its block has to exist before the record is set,
// since setting it writes the lane through UpdateSelection.
int32_t LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& referencePoint, float worldSize)
{
    const int32_t index = int32_t(m_Records.size());
    m_Records.push_back(LODGroupRecord());
    ReserveBlockOf(size_t(index));
    SetLODGroupRecord(index, group, referencePoint, worldSize);
    return index;
}

void LODGroupManager::ReserveBlockOf(size_t recordIndex)
{
    // Records are appended singly, so only records 1, 5, 9 and so on need a new block. Its
    // unfilled lanes start out selecting nothing, which lets the vector loop process the whole
    // block.
    const size_t block = BlockOf(recordIndex);
    if (block < m_Blocks.size())
        return;
    SelectionBlock empty;
    LevelBlock emptyLevel;
    for (size_t lane = 0; lane < kLanes; ++lane) {
        empty.x[lane] = empty.y[lane] = empty.z[lane] = 0.0f;
        empty.squaredCullDistance[lane] = kNeverSelected;
        empty.forcedMask[lane] = 0;
        emptyLevel.squaredDistance[lane] = kNeverSelected;
        emptyLevel.distance[lane] = 0.0f;
        emptyLevel.fade[lane] = 0.0f;
    }
    m_Blocks.resize_initialized(block + 1, empty, true);
    m_LevelBlocks.resize_initialized((block + 1) * m_LevelStride, emptyLevel, true);
}

// Rebuilds a record's distances and fades from the group's levels and copies them to its lane. The
// record keeps a pointer to the group, which must stay valid while masks are calculated, as level
// 0 of a percentage fade asks it for its world size. The forced mask is not touched, so it
// survives a rebuild.
void LODGroupManager::SetLODGroupRecord(int32_t recordIndex, LODGroup& group, const Vector3f& referencePoint,
                                        float worldSize)
{
    VEXIL_FAIL_IF(recordIndex <= 0 || size_t(recordIndex) >= m_Records.size(), "LOD group record out of range");
    LODGroupRecord& record = m_Records[size_t(recordIndex)];
    const int count = std::min<int>(int(group.levels.size()), kMaximumLODLevels);
    record.referencePoint = referencePoint;
    record.group = &group;
    record.levelCount = count;
    float largest = 0.0f;
    float previousHeight = 1.0f;
    for (int i = 0; i < count; ++i) {
        const LODLevel& level = group.levels[size_t(i)];
        const float h = level.screenRelativeHeight;
        // The scaled distance at which the group's height on screen has shrunk to h: a world size
        // of 1 and a height of 0.25 give 4.
        const float d = worldSize / h;
        record.switchDistances[i] = d;
        float fade = 0.0f;
        if (level.fadeMode == kLODFadeCrossFade) {
            // The band's width as a distance, measured back from the switch distance. With world
            // size 1, heights going from 1 to 0.5 and a transition width of 0.5, d is 2 and the
            // band begins at 1 / 0.75 = 1.333, so fade is 0.667.
            if (level.fadeTransitionWidth > 0.00001f)
                fade = d - worldSize / (h + (previousHeight - h) * level.fadeTransitionWidth);
        } else if (level.fadeMode == kLODFadePercentage) {
            // Any negative value means percentage fading to the selection code; the amount is not
            // used.
            fade = -1.0f;
        }
        record.fadeValues[i] = fade;
        largest = std::max(largest, d);
        previousHeight = h;
    }
    // Clears what a former, longer set of levels may have left in the record.
    for (int i = count; i < kMaximumLODLevels; ++i) {
        record.switchDistances[i] = 0.0f;
        record.fadeValues[i] = 0.0f;
    }
    // The largest distance is taken rather than the last level's, so the cull test stays right
    // even if the heights do not descend. It is squared because selection compares squared
    // distances.
    record.squaredCullDistance = largest * largest;
    UpdateSelection(size_t(recordIndex));
}

// A move changes only the position, so the record and its lane are written directly and the
// distances stay as they are. Both copies must change together, since a later UpdateSelection
// refills the lane from the record.
void LODGroupManager::SetReferencePoint(int32_t recordIndex, const Vector3f& referencePoint)
{
    VEXIL_FAIL_IF(recordIndex <= 0 || size_t(recordIndex) >= m_Records.size(), "LOD group record out of range");
    m_Records[size_t(recordIndex)].referencePoint = referencePoint;
    SelectionBlock& block = m_Blocks[BlockOf(size_t(recordIndex))];
    const size_t lane = LaneOf(size_t(recordIndex));
    block.x[lane] = referencePoint.x;
    block.y[lane] = referencePoint.y;
    block.z[lane] = referencePoint.z;
}

// A mask other than 0 replaces the distance-based choice and sets the fade to 0; 0 returns the
// group to selection by distance. Only the low eight bits reach the results.
void LODGroupManager::SetForcedMask(int32_t recordIndex, int32_t forcedMask)
{
    VEXIL_FAIL_IF(recordIndex <= 0 || size_t(recordIndex) >= m_Records.size(), "LOD group record out of range");
    m_Records[size_t(recordIndex)].forcedMask = forcedMask;
    UpdateSelection(size_t(recordIndex));
}

void LODGroupManager::Reserve(size_t count)
{
    m_Records.reserve(count);
    // `count` includes the reserved record: 6 means records 1 to 5, which need two blocks. The
    // level storage is reserved for the current stride, so a group with more levels still
    // reallocates it.
    const size_t blocks = count > 1 ? BlockOf(count - 1) + 1 : 0;
    m_Blocks.reserve(blocks);
    m_LevelBlocks.reserve(blocks * m_LevelStride);
}

// Leaves only the reserved record, so indices handed out earlier are no longer valid. The level
// stride stays as wide as it had become.
void LODGroupManager::Clear()
{
    m_Records.resize_initialized(1, LODGroupRecord());
    m_Blocks.clear();
    m_LevelBlocks.clear();
}

// Widens every block's level slots to `stride`; the new slots select nothing.
void LODGroupManager::SetLevelStride(size_t stride)
{
    // Level i of block b sits at b * stride + i, so a new stride moves every block but the first:
    // going from 2 to 3 moves block 1 from index 2 to 3. The copy needs `stride` to be no smaller
    // than the current one, which the call in UpdateSelection ensures.
    const size_t blocks = m_Blocks.size();
    LevelBlock empty;
    for (size_t lane = 0; lane < kLanes; ++lane) {
        empty.squaredDistance[lane] = kNeverSelected;
        empty.distance[lane] = 0.0f;
        empty.fade[lane] = 0.0f;
    }
    dynamic_array<LevelBlock> levels(m_LevelBlocks.get_memory_label());
    levels.resize_initialized(blocks * stride, empty);
    for (size_t b = 0; b < blocks; ++b)
        for (size_t i = 0; i < m_LevelStride; ++i)
            levels[b * stride + i] = m_LevelBlocks[b * m_LevelStride + i];
    m_LevelBlocks = std::move(levels);
    m_LevelStride = stride;
}

// Copies a record into its lane of the blocks, which is what the perspective path reads. Any
// change to a record's distances, fades or forced mask has to come through here to take effect
// there.
void LODGroupManager::UpdateSelection(size_t recordIndex)
{
    const LODGroupRecord& record = m_Records[recordIndex];
    // Widening replaces the level storage, so it must come before the pointer into that storage is
    // taken below.
    if (size_t(record.levelCount) > m_LevelStride)
        SetLevelStride(size_t(record.levelCount));
    const size_t block = BlockOf(recordIndex);
    const size_t lane = LaneOf(recordIndex);
    SelectionBlock& selection = m_Blocks[block];
    selection.x[lane] = record.referencePoint.x;
    selection.y[lane] = record.referencePoint.y;
    selection.z[lane] = record.referencePoint.z;
    selection.squaredCullDistance[lane] = record.squaredCullDistance;
    selection.forcedMask[lane] = record.forcedMask;
    LevelBlock* levels = &m_LevelBlocks[block * m_LevelStride];
    for (size_t i = 0; i < m_LevelStride; ++i) {
        // All groups share one stride, so a group with fewer levels fills its remaining slots with
        // values that never match. This also erases levels it had before.
        const bool used = int(i) < record.levelCount;
        const float d = used ? record.switchDistances[i] : 0.0f;
        levels[i].squaredDistance[lane] = used ? d * d : kNeverSelected;
        levels[i].distance[lane] = d;
        levels[i].fade[lane] = used ? record.fadeValues[i] : 0.0f;
    }
}

// Writes a mask and a fade for each record, at the record's index; both arrays need room for all
// records, the reserved one included. A mask of 0 means that no level shows.
void LODGroupManager::CalculateLODMasks(const SceneCullingParameters& parameters, uint8_t* masks, float* fades) const
{
    fades[0] = 0.0f;
    const float scale = LODScale(parameters, m_LODBias);
    // Levels finer than this are passed over: with a value of 2 the search begins at level 2, and
    // a group with only two levels gets no level unless its mask is forced.
    const int first = std::clamp<int32_t>(m_MaximumLODLevel, 0, kMaximumLODLevels - 1);
    const size_t count = m_Records.size();
    const LODGroupRecord* records = m_Records.data();
    // The orthographic path reads the records themselves, not the blocks, and the view position
    // plays no part in it.
    if (parameters.orthographic) {
        for (size_t r = 1; r < count; ++r) {
            const LODGroupRecord& record = records[r];
            if (record.forcedMask != 0) {
                masks[r] = uint8_t(record.forcedMask);
                fades[r] = 0.0f;
                continue;
            }
            SelectOrthographic(record, scale, first, masks[r], fades[r]);
        }
        return;
    }
    // Four groups at a time. Per lane, in the order of the per-group rule: D = squared distance x k²; no level
    // beyond the cull distance; else the first level from `first` whose squared switch distance is above D; a
    // cross-fade level within its band also shows the next level, with the fade through the band; a
    // percentage level fades from the previous switch distance (the group's world size for level 0) to its
    // own. Every lane computes every step, and the selects keep each lane's answer.
    const float scaleSquared = scale * scale;
    const size_t stride = m_LevelStride;
    const size_t blockCount = m_Blocks.size();
    const SelectionBlock* blocks = m_Blocks.data();
    const LevelBlock* levelBlocks = m_LevelBlocks.data();
#if !VEXIL_SIMD_SSE2
    // The scalar twin: each lane's steps as the vector code makes them, with its selects as branches.
    for (size_t b = 0; b < blockCount; ++b) {
        const SelectionBlock& block = blocks[b];
        const LevelBlock* levels = levelBlocks + b * stride;
        for (size_t lane = 0; lane < kLanes && 1 + b * kLanes + lane < count; ++lane) {
            const size_t r = 1 + b * kLanes + lane;
            const float dx = block.x[lane] - parameters.viewPosition.x;
            const float dy = block.y[lane] - parameters.viewPosition.y;
            const float dz = block.z[lane] - parameters.viewPosition.z;
            const float distanceSquared = (dx * dx + dy * dy + dz * dz) * scaleSquared;
            // The negated comparison makes a distance that is not a number count as culled.
            bool done = !(distanceSquared <= block.squaredCullDistance[lane]);
            uint32_t bit = 0;
            float distance = 0.0f, fade = 0.0f, start = 0.0f;
            // The level before `first` gives the start of the first range. The bound on `first`
            // keeps the read inside this block's levels, because with a stride of 2 and `first` at
            // 3 it would land beyond them.
            float previous = first > 0 && size_t(first) <= stride ? levels[first - 1].distance[lane] : 0.0f;
            for (size_t i = size_t(first); i < stride; ++i) {
                const LevelBlock& level = levels[i];
                if (!done && distanceSquared < level.squaredDistance[lane]) {
                    bit = 1u << i;
                    distance = level.distance[lane];
                    fade = level.fade[lane];
                    start = previous;
                    done = true;
                }
                previous = level.distance[lane];
            }
            const float root = std::sqrt(distanceSquared);
            // A lane without a level has distance and fade 0, so it is in no band and ends with
            // mask 0 and fade 0.
            const float remaining = distance - root;
            // With a switch distance of 2, a band of 0.667 and a root of 1.8, 0.2 remains: the
            // fade is 0.3 and level 0 gives mask 3.
            const bool band = fade > 0.0f && remaining < fade;
            float outFade = band ? remaining / fade : 0.0f;
            uint32_t outMask = band ? bit | bit << 1 : bit;
            if (fade < 0.0f) {
                outFade = (root - start) / (distance - start);
                // Level 0 fades by percentage from the group's world size, asked of the group now.
                if (first == 0 && (outMask & 0xFF) == 1u && block.forcedMask[lane] == 0) {
                    const LODGroup* group = records[r].group;
                    const float levelZeroStart = group != nullptr ? group->GetWorldSize() : 0.0f;
                    outFade = (root - levelZeroStart) / (distance - levelZeroStart);
                }
            }
            // Comes last so that a forced mask overrides whatever the distance has chosen.
            if (block.forcedMask[lane] != 0) {
                outMask = uint32_t(block.forcedMask[lane]);
                outFade = 0.0f;
            }
            masks[r] = uint8_t(outMask);
            fades[r] = outFade;
        }
    }
#else
    const __m128 viewX = _mm_set1_ps(parameters.viewPosition.x);
    const __m128 viewY = _mm_set1_ps(parameters.viewPosition.y);
    const __m128 viewZ = _mm_set1_ps(parameters.viewPosition.z);
    const __m128 factor = _mm_set1_ps(scaleSquared);
    const __m128 zero = _mm_setzero_ps();
    const __m128i lowByte = _mm_set1_epi32(0xFF);
    for (size_t b = 0; b < blockCount; ++b) {
        const SelectionBlock& block = blocks[b];
        const LevelBlock* levels = levelBlocks + b * stride;
        // These are aligned loads, so the arrays in the blocks must lie on 16-byte boundaries.
        const __m128 dx = _mm_sub_ps(_mm_load_ps(block.x), viewX);
        const __m128 dy = _mm_sub_ps(_mm_load_ps(block.y), viewY);
        const __m128 dz = _mm_sub_ps(_mm_load_ps(block.z), viewZ);
        const __m128 distanceSquared =
            _mm_mul_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz)), factor);
        // Lanes that have their answer: those beyond the cull distance have "no level" (NaN too).
        __m128 done = _mm_cmpnle_ps(distanceSquared, _mm_load_ps(block.squaredCullDistance));
        __m128i bit = _mm_setzero_si128();
        __m128 distance = zero, fade = zero, start = zero;
        __m128 previous = first > 0 && size_t(first) <= stride ? _mm_load_ps(levels[first - 1].distance) : zero;
        for (size_t i = size_t(first); i < stride; ++i) {
            const LevelBlock& level = levels[i];
            const __m128 d = _mm_load_ps(level.distance);
            // A lane already done cannot hit again. Each lane therefore hits at most once, and the
            // OR operations below act as plain assignments onto zero.
            const __m128 hit = _mm_andnot_ps(done, _mm_cmplt_ps(distanceSquared, _mm_load_ps(level.squaredDistance)));
            bit = _mm_or_si128(bit, _mm_and_si128(_mm_castps_si128(hit), _mm_set1_epi32(int32_t(1u << i))));
            distance = _mm_or_ps(distance, _mm_and_ps(hit, d));
            fade = _mm_or_ps(fade, _mm_and_ps(hit, _mm_load_ps(level.fade)));
            start = _mm_or_ps(start, _mm_and_ps(hit, previous));
            done = _mm_or_ps(done, hit);
            previous = d;
        }
        const __m128 root = _mm_sqrt_ps(distanceSquared);
        const __m128 remaining = _mm_sub_ps(distance, root);
        const __m128 band = _mm_and_ps(_mm_cmpgt_ps(fade, zero), _mm_cmplt_ps(remaining, fade));
        // Lanes outside a band may divide 0 by 0; the AND with the band turns their result into 0.
        __m128 outFade = _mm_and_ps(band, _mm_div_ps(remaining, fade));
        __m128i outMask = _mm_or_si128(bit, _mm_and_si128(_mm_castps_si128(band), _mm_slli_epi32(bit, 1)));
        const __m128 percentage = _mm_cmplt_ps(fade, zero);
        const int percentageLanes = _mm_movemask_ps(percentage);
        if (percentageLanes != 0) {
            const __m128 through = _mm_div_ps(_mm_sub_ps(root, start), _mm_sub_ps(distance, start));
            outFade = _mm_or_ps(outFade, _mm_and_ps(percentage, through));
        }
        const __m128i forced = _mm_load_si128(reinterpret_cast<const __m128i*>(block.forcedMask));
        const __m128i isForced = _mm_xor_si128(_mm_cmpeq_epi32(forced, _mm_setzero_si128()), _mm_set1_epi32(-1));
        outMask = _mm_or_si128(_mm_andnot_si128(isForced, outMask), _mm_and_si128(isForced, forced));
        outFade = _mm_andnot_ps(_mm_castsi128_ps(isForced), outFade);

        alignas(16) float laneFades[kLanes];
        _mm_store_ps(laneFades, outFade);
        // The packs saturate, so the bits above the low byte must go first. Level 7 inside a band
        // gives 0x180, which would pack to 0xFF; masked, it stays 0x80 as in the scalar code.
        const __m128i bytes16 = _mm_packs_epi32(_mm_and_si128(outMask, lowByte), _mm_setzero_si128());
        const uint32_t laneMasks = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(bytes16, _mm_setzero_si128())));
        // Level 0 fades by percentage from the group's world size, asked of the group now.
        if (percentageLanes != 0 && first == 0) {
            alignas(16) float roots[kLanes], distances[kLanes];
            _mm_store_ps(roots, root);
            _mm_store_ps(distances, distance);
            for (size_t lane = 0; lane < kLanes; ++lane) {
                const size_t r = 1 + b * kLanes + lane;
                // Only unforced lanes that chose level 0 with a percentage fade need the group's
                // world size, so the others skip the call.
                if ((percentageLanes & (1 << lane)) == 0 || ((laneMasks >> (8 * lane)) & 0xFF) != 1u || r >= count ||
                    block.forcedMask[lane] != 0)
                    continue;
                const LODGroup* group = records[r].group;
                const float levelZeroStart = group != nullptr ? group->GetWorldSize() : 0.0f;
                laneFades[lane] = (roots[lane] - levelZeroStart) / (distances[lane] - levelZeroStart);
            }
        }
        const size_t base = 1 + b * kLanes;
        // The last block may have fewer than four records. Copying all four lanes there would
        // write past this manager's results, into those of the next data set or beyond the arrays.
        if (base + kLanes <= count) {
            std::memcpy(masks + base, &laneMasks, kLanes);
            std::memcpy(fades + base, laneFades, sizeof(laneFades));
        } else {
            for (size_t lane = 0; base + lane < count; ++lane) {
                masks[base + lane] = uint8_t(laneMasks >> (8 * lane));
                fades[base + lane] = laneFades[lane];
            }
        }
    }
#endif
}

// Gives the fade of a node that shows at the levels in `nodeMask`. A positive result belongs to a
// cross-fade between two levels, a negative one to a percentage fade within one level. A node with
// no levels gets 0, and so does one that covers both levels of a cross-fade, as it has nothing to
// blend with.
float ComputeLODFade(int32_t recordIndex, uint32_t nodeMask, const uint8_t* masks, const float* fades)
{
    if (nodeMask == 0)
        return 0.0f;
    const uint32_t mask = masks[recordIndex];
    float fade = fades[recordIndex];
    const bool several = std::popcount(mask) >= 2;
    if ((mask & ~nodeMask) == 0)
        return several ? 0.0f : -ClampFade(fade);
    const uint32_t above = mask == 0 ? 1u : std::bit_floor(mask) << 1;
    // The finer level of a cross-fading pair, or the one selected level. For mask 3 `above` is 4
    // and `finer` is 1, so at a fade of 0.3 the level 0 node gets 0.3 and the level 1 node 0.7.
    // For mask 2 at a fade of 0.25, a level 1 node has already returned -0.25 and a level 0 node
    // gets -0.75.
    const uint32_t finer = several ? above / 4 : above / 2;
    if ((nodeMask & finer) == 0)
        fade = 1.0f - fade;
    return several ? ClampFade(fade) : -ClampFade(fade);
}

// ---- The managers ----

LODGroupManager* GetLODGroupManagerPtr() { return s_GlobalManager; }

// CreateLODGroupManager must have run; callers that cannot be sure of it use GetLODGroupManagerPtr
// and test for null.
LODGroupManager& GetLODGroupManager()
{
    VEXIL_ASSERT(s_GlobalManager != nullptr);
    return *s_GlobalManager;
}

// Counts slot 0 and emptied slots too, so that a manager's index is always below it.
int GetLODDataSetCount() { return int(s_ManagerSlots.size()); }

// A second call keeps the existing manager and its records.
void CreateLODGroupManager()
{
    if (s_GlobalManager == nullptr)
        s_GlobalManager = new LODGroupManager(kMemRenderer);
}

// Clearing the pointer makes a repeated call harmless and lets a new manager be created later.
void DestroyLODGroupManager()
{
    delete s_GlobalManager;
    s_GlobalManager = nullptr;
}

void CalculateLODDataSets(SceneCullingParameters& parameters, LODCullData& data)
{
    // Data set 0 is the global manager's; data set i another manager's of index i.
    std::vector<const LODGroupManager*> managers(s_ManagerSlots.size(), nullptr);
    managers[0] = s_GlobalManager;
    // The global manager is already data set 0, so its own slot is left empty here and its records
    // are not calculated twice.
    for (size_t set = 1; set < managers.size(); ++set)
        managers[set] = s_ManagerSlots[set] == s_GlobalManager ? nullptr : s_ManagerSlots[set];
    CalculateLODDataSets(parameters, data, managers.data(), managers.size());
}

// Packs the results of all managers one after another into two shared arrays. `parameters` ends up
// pointing into `data`, so `data` must outlive the culling and not be resized during it.
void CalculateLODDataSets(SceneCullingParameters& parameters, LODCullData& data, const LODGroupManager* const* managers,
                          size_t count)
{
    // The full size is needed up front, because the sets keep pointers into the arrays and a later
    // resize could move them.
    size_t total = 0;
    for (size_t set = 0; set < count; ++set)
        total += managers[set] != nullptr ? managers[set]->GetRecordCount() : 0;
    data.masks.resize_initialized(total, 0);
    // The fades can start uninitialized because CalculateLODMasks writes every one, the reserved
    // record's included.
    data.fades.resize_uninitialized(total);
    data.sets.resize_initialized(count, LODDataSet());
    size_t offset = 0;
    for (size_t set = 0; set < count; ++set) {
        const LODGroupManager* manager = managers[set];
        if (manager == nullptr) {
            // A missing manager still takes up its place as an empty set, so that set numbers go
            // on matching manager indices.
            data.sets[set] = LODDataSet();
            continue;
        }
        uint8_t* masks = data.masks.data() + offset;
        float* fades = data.fades.data() + offset;
        manager->CalculateLODMasks(parameters, masks, fades);
        data.sets[set] = LODDataSet{masks, fades};
        offset += manager->GetRecordCount();
    }
    parameters.lodDataSets = data.sets.data();
}
