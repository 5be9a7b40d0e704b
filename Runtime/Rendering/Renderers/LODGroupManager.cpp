/*
 * Picks the visible detail levels of every LOD group for a camera and the fade between them. Each
 * manager turns its groups' screen heights into switch distances once, when a record is set, and
 * keeps a compact copy of them for the per-camera loop. CalculateLODDataSets runs that loop for
 * all managers and leaves one mask and one fade per record in shared arrays, which ComputeLODFade
 * later turns into a renderer's own fade. Record 0 of each manager is reserved, so group indices
 * start at 1. Any change to a record has to reach its compact copy too.
 */
#include "Runtime/Rendering/Renderers/LODGroupManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Renderers/SceneCulling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Manager slots by index; slot 0 is reserved, a freed slot is handed out again.
std::vector<LODGroupManager*> s_ManagerSlots(1, nullptr);
LODGroupManager* s_GlobalManager = nullptr;

// Takes the lowest free slot from 1 up, or appends one. The slot number is also the manager's data
// set index, and the vector never shrinks, so the indices of living managers stay put.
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
    // An orthographic view has no distance, so its height divided by the bias takes that place:
    // size 5 with bias 1 gives 10 for every group.
    if (parameters.orthographic)
        return 2.0f * parameters.orthographicSize / bias;
    // Half the field of view in radians: 60 degrees becomes 0.5236, so the result is 1.155 at bias
    // 1. A bias of 2 halves it, and groups keep their finer levels twice as far out.
    const float halfAngle = parameters.fieldOfView / 360.0f * 2.0f * 3.14159265358979f * 0.5f;
    return 2.0f * std::tan(halfAngle) / bias;
}

// The start of level i's range for percentage fading.
float FadeStart(const LODGroupRecord& record, int level, float levelZeroStart)
{
    return level == 0 ? levelZeroStart : record.switchDistances[level - 1];
}

void SelectOrthographic(const LODGroupRecord& record, float scale, int first, uint8_t& maskOut, float& fadeOut)
{
    // The first level from `first` on whose switch distance exceeds the scale wins. With distances
    // 10, 20, 40 and scale 15 that is level 1, mask 2; if none does, the mask stays 0 and the
    // group is hidden.
    uint32_t mask = 0;
    float fade = 0.0f;
    uint32_t bit = 1u << uint32_t(first);
    for (int i = first; i < record.levelCount; ++i, bit <<= 1) {
        const float d = record.switchDistances[i];
        if (!(scale < d))
            continue;
        const float f = record.fadeValues[i];
        if (f < 0.0f) {
            // Percentage fading runs from 0 to 1 across the level's range: scale 15 between 10 and
            // 20 gives 0.5. Level 0 starts at 0 here, while the perspective path starts it at the
            // group's world size.
            const float start = FadeStart(record, i, 0.0f);
            mask = bit;
            fade = (scale - start) / (d - start);
        } else if (f > 0.0f && f > d - scale) {
            // Inside the transition both this level and the next are shown. With d = 20, a fade
            // range of 8 and scale 15, the fade is 5/8 = 0.625, falling to 0 at the switch.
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

float ClampFade(float f)
{
    // Keeps the result between 0 and 0.999, and exactly 0.5 never comes out.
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
    if (transform == nullptr)
        return size;
    // The largest absolute axis scale counts, so size 2 under a scale of (1, -3, 2) gives 6.
    // Without a transform the size is used unscaled.
    const Vector3f scale = transform->GetLossyScale();
    return size * std::max(std::max(std::fabs(scale.x), std::fabs(scale.y)), std::fabs(scale.z));
}

uint32_t LODGroup::GetRendererLODMask(int32_t rendererInstanceID) const
{
    // Bit i is set if level i lists the renderer; one listed in levels 0 and 2 gives 5. Levels
    // beyond the maximum are ignored, and 0 means the renderer is in none.
    uint32_t mask = 0;
    const size_t count = std::min<size_t>(levels.size(), kMaximumLODLevels);
    for (size_t i = 0; i < count; ++i) {
        const std::vector<int32_t>& ids = levels[i].renderers;
        if (std::find(ids.begin(), ids.end(), rendererInstanceID) != ids.end())
            mask |= 1u << i;
    }
    return mask;
}

void LODGroup::RemoveCachedRenderer(BaseRenderer* renderer)
{
    for (size_t i = 0; i < cachedRenderers.size(); ++i) {
        if (cachedRenderers[i] == renderer) {
            // The last entry fills the gap, so the list does not keep its order.
            cachedRenderers[i] = cachedRenderers.back();
            cachedRenderers.pop_back();
            return;
        }
    }
}

// ---- LODGroupManager ----

LODGroupManager::LODGroupManager(MemoryLabel label)
    : m_Index(TakeManagerSlot(this)),
      m_Records(label),
      m_Selections(label),
      m_SquaredSwitchDistances(label),
      m_LevelFades(label)
{
    // The reserved record 0. Records and selections are indexed by record, the two level arrays by
    // record times m_LevelStride plus level, and all four must grow together.
    m_Records.push_back(LODGroupRecord());
    m_Selections.push_back(Selection());
    m_SquaredSwitchDistances.resize_initialized(m_LevelStride, 0.0f);
    m_LevelFades.resize_initialized(m_LevelStride, LevelFade());
}

LODGroupManager::~LODGroupManager() { s_ManagerSlots[size_t(m_Index)] = nullptr; }

int32_t LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& referencePoint, float worldSize)
{
    // The index stays valid until Clear. The record keeps a pointer to the group, so the group
    // must outlive its record's use.
    const int32_t index = int32_t(m_Records.size());
    m_Records.push_back(LODGroupRecord());
    m_Selections.push_back(Selection());
    m_SquaredSwitchDistances.resize_initialized(m_Records.size() * m_LevelStride, 0.0f, true);
    m_LevelFades.resize_initialized(m_Records.size() * m_LevelStride, LevelFade(), true);
    SetLODGroupRecord(index, group, referencePoint, worldSize);
    return index;
}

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
        // The distance at which the level's height on screen has shrunk to h. World size 2 gives 4
        // for a height of 0.5 and 8 for 0.25.
        const float d = worldSize / h;
        record.switchDistances[i] = d;
        float fade = 0.0f;
        if (level.fadeMode == kLODFadeCrossFade) {
            // The width is a share of the height range up to the previous level, or up to 1 for
            // level 0. With world size 2, heights 0.5 and 0.25 and width 0.5, fading starts at 2 /
            // 0.375 = 5.33 and ends at 8, so the stored range is 2.67.
            if (level.fadeTransitionWidth > 0.00001f)
                fade = d - worldSize / (h + (previousHeight - h) * level.fadeTransitionWidth);
        } else if (level.fadeMode == kLODFadePercentage) {
            // The sign of the fade value tells the modes apart: positive is a cross-fade range,
            // negative percentage fading, 0 a hard switch.
            fade = -1.0f;
        }
        record.fadeValues[i] = fade;
        // The maximum is taken over all levels, so culling holds even if the heights do not fall
        // from level to level.
        largest = std::max(largest, d);
        previousHeight = h;
    }
    for (int i = count; i < kMaximumLODLevels; ++i) {
        record.switchDistances[i] = 0.0f;
        record.fadeValues[i] = 0.0f;
    }
    record.squaredCullDistance = largest * largest;
    UpdateSelection(size_t(recordIndex));
}

void LODGroupManager::SetReferencePoint(int32_t recordIndex, const Vector3f& referencePoint)
{
    VEXIL_FAIL_IF(recordIndex <= 0 || size_t(recordIndex) >= m_Records.size(), "LOD group record out of range");
    m_Records[size_t(recordIndex)].referencePoint = referencePoint;
    // Both copies must move together: the perspective path reads the selection, and
    // UpdateSelection copies from the record. The switch distances do not depend on the position,
    // so nothing else is recomputed.
    m_Selections[size_t(recordIndex)].referencePoint = referencePoint;
}

void LODGroupManager::SetForcedMask(int32_t recordIndex, int32_t forcedMask)
{
    VEXIL_FAIL_IF(recordIndex <= 0 || size_t(recordIndex) >= m_Records.size(), "LOD group record out of range");
    m_Records[size_t(recordIndex)].forcedMask = forcedMask;
    // Rebuilds the selection from the record, so a forced mask of 0 brings back the choice by
    // distance.
    UpdateSelection(size_t(recordIndex));
}

void LODGroupManager::Reserve(size_t count)
{
    // The count includes the reserved record 0.
    m_Records.reserve(count);
    m_Selections.reserve(count);
    m_SquaredSwitchDistances.reserve(count * m_LevelStride);
    m_LevelFades.reserve(count * m_LevelStride);
}

void LODGroupManager::Clear()
{
    // All indices handed out before become invalid, and just the reserved record is left. A
    // widened level stride stays.
    m_Records.resize_initialized(1, LODGroupRecord());
    m_Selections.resize_initialized(1, Selection());
    m_SquaredSwitchDistances.resize_initialized(m_LevelStride, 0.0f);
    m_LevelFades.resize_initialized(m_LevelStride, LevelFade());
}

// Widens every group's level slots to `stride`; the new slots are never read (past the level count).
void LODGroupManager::SetLevelStride(size_t stride)
{
    const size_t count = m_Records.size();
    dynamic_array<float> distances(m_SquaredSwitchDistances.get_memory_label());
    dynamic_array<LevelFade> fades(m_LevelFades.get_memory_label());
    distances.resize_initialized(count * stride, 0.0f);
    fades.resize_initialized(count * stride, LevelFade());
    for (size_t r = 0; r < count; ++r) {
        for (size_t i = 0; i < m_LevelStride; ++i) {
            // Each level moves from r * old + i to r * stride + i: going from stride 4 to 6, level
            // 1 of record 2 moves from 9 to 13. The new stride must not be smaller than the old,
            // or one record's levels would run into the next.
            distances[r * stride + i] = m_SquaredSwitchDistances[r * m_LevelStride + i];
            fades[r * stride + i] = m_LevelFades[r * m_LevelStride + i];
        }
    }
    m_SquaredSwitchDistances = std::move(distances);
    m_LevelFades = std::move(fades);
    m_LevelStride = stride;
}

void LODGroupManager::UpdateSelection(size_t recordIndex)
{
    const LODGroupRecord& record = m_Records[recordIndex];
    // Comes before the level pointers are taken below, because widening replaces both level
    // arrays. The record reference stays valid, as m_Records is not touched.
    if (size_t(record.levelCount) > m_LevelStride)
        SetLevelStride(size_t(record.levelCount));
    Selection& selection = m_Selections[recordIndex];
    selection.referencePoint = record.referencePoint;
    selection.squaredCullDistance = record.squaredCullDistance;
    selection.levelCount = uint8_t(record.levelCount);
    // Just the low eight bits survive, so a forced mask of 0x100 becomes 0 here and falls under
    // the next case.
    selection.forcedMask = uint8_t(record.forcedMask);
    // A forced mask without level bits shows nothing, whatever the distance.
    if (record.forcedMask != 0 && selection.forcedMask == 0)
        selection.squaredCullDistance = -std::numeric_limits<float>::infinity();
    selection.crossFadeLevels = 0;
    selection.percentageLevels = 0;
    float* squared = &m_SquaredSwitchDistances[recordIndex * m_LevelStride];
    LevelFade* fades = &m_LevelFades[recordIndex * m_LevelStride];
    for (int i = 0; i < record.levelCount; ++i) {
        const float d = record.switchDistances[i];
        const float f = record.fadeValues[i];
        // Stored squared so that the level search compares squared distances and needs no square
        // root.
        squared[i] = d * d;
        fades[i] = LevelFade{d, f};
        if (f > 0.0f)
            selection.crossFadeLevels |= uint8_t(1u << i);
        else if (f < 0.0f)
            selection.percentageLevels |= uint8_t(1u << i);
    }
}

void LODGroupManager::CalculateLODMasks(const SceneCullingParameters& parameters, uint8_t* masks, float* fades) const
{
    // Entry 0 gets its fade here, but its mask is left to the caller, who provides both arrays
    // with GetRecordCount() entries.
    fades[0] = 0.0f;
    const float scale = LODScale(parameters, m_LODBias);
    // The finest level allowed. At 1, level 0 is never picked, and a group with no other level is
    // hidden unless a mask is forced.
    const int first = std::clamp<int32_t>(m_MaximumLODLevel, 0, kMaximumLODLevels - 1);
    const size_t count = m_Records.size();
    const LODGroupRecord* records = m_Records.data();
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
    const float scaleSquared = scale * scale;
    const Vector3f view = parameters.viewPosition;
    const size_t stride = m_LevelStride;
    const Selection* selections = m_Selections.data();
    const float* squaredDistances = m_SquaredSwitchDistances.data();
    const LevelFade* levelFades = m_LevelFades.data();
    for (size_t r = 1; r < count; ++r) {
        const Selection& selection = selections[r];
        if (selection.forcedMask != 0) {
            masks[r] = selection.forcedMask;
            fades[r] = 0.0f;
            continue;
        }
        const Vector3f offset = selection.referencePoint - view;
        // The scale is squared along with the distance: a group 20 away at scale 0.5 gives 100,
        // which is past a switch distance of 8 (64) and within one of 12 (144).
        const float distanceSquared = Dot(offset, offset) * scaleSquared;
        uint32_t mask = 0;
        float fade = 0.0f;
        // A group exactly at its largest switch distance passes this test, but the search below
        // finds no level for it, so it is hidden all the same.
        if (distanceSquared <= selection.squaredCullDistance) {
            const float* squared = squaredDistances + r * stride;
            int i = first;
            while (i < selection.levelCount && !(distanceSquared < squared[i]))
                ++i;
            if (i < selection.levelCount) {
                const uint32_t bit = 1u << uint32_t(i);
                mask = bit;
                if ((selection.crossFadeLevels & bit) != 0) {
                    const LevelFade& level = levelFades[r * stride + size_t(i)];
                    // The square root is taken just for a level that fades. At scaled distance 7,
                    // with the switch at 8 and a range of 2.67, 1 remains: both levels show and
                    // the fade is 0.375.
                    const float remaining = level.distance - std::sqrt(distanceSquared);
                    if (remaining < level.fade) {
                        mask = bit | (bit << 1);
                        fade = remaining / level.fade;
                    }
                } else if ((selection.percentageLevels & bit) != 0) {
                    const LevelFade* level = levelFades + r * stride;
                    const LODGroup* group = records[r].group;
                    // Level 0 starts at the group's current world size, read from the group
                    // itself, so a recorded group must still be alive here. Nearer than that the
                    // fade turns negative, and ComputeLODFade clamps it. With a start of 4 and a
                    // switch at 8, distance 7 gives 0.75.
                    const float start =
                        i == 0 ? (group != nullptr ? group->GetWorldSize() : 0.0f) : level[i - 1].distance;
                    fade = (std::sqrt(distanceSquared) - start) / (level[i].distance - start);
                }
            }
        }
        masks[r] = uint8_t(mask);
        fades[r] = fade;
    }
}

float ComputeLODFade(int32_t recordIndex, uint32_t nodeMask, const uint8_t* masks, const float* fades)
{
    // nodeMask holds the levels a renderer belongs to. A cross-fade comes back as a positive value
    // and a percentage fade negated, so the sign tells them apart.
    if (nodeMask == 0)
        return 0.0f;
    const uint32_t mask = masks[recordIndex];
    float fade = fades[recordIndex];
    const bool several = std::popcount(mask) >= 2;
    // The renderer is in every level shown, so a cross-fade leaves it whole, while a single level
    // passes on its percentage fade.
    if ((mask & ~nodeMask) == 0)
        return several ? 0.0f : -ClampFade(fade);
    const uint32_t above = mask == 0 ? 1u : std::bit_floor(mask) << 1;
    // The finer level of a pair, or the single level itself: mask 6 gives above 8 and finer 2. A
    // renderer in just the coarser level gets the complement, so with a fade of 0.375 level 1 gets
    // 0.375 and level 2 gets 0.625.
    const uint32_t finer = several ? above / 4 : above / 2;
    if ((nodeMask & finer) == 0)
        fade = 1.0f - fade;
    return several ? ClampFade(fade) : -ClampFade(fade);
}

// ---- The managers ----

LODGroupManager* GetLODGroupManagerPtr() { return s_GlobalManager; }

LODGroupManager& GetLODGroupManager()
{
    // CreateLODGroupManager must have run; GetLODGroupManagerPtr is the variant that may answer
    // null.
    VEXIL_ASSERT(s_GlobalManager != nullptr);
    return *s_GlobalManager;
}

// Counts the reserved slot 0 and freed slots too, matching the number of sets CalculateLODDataSets
// fills.
int GetLODDataSetCount() { return int(s_ManagerSlots.size()); }

void CreateLODGroupManager()
{
    if (s_GlobalManager == nullptr)
        s_GlobalManager = new LODGroupManager(kMemRenderer);
}

void DestroyLODGroupManager()
{
    delete s_GlobalManager;
    s_GlobalManager = nullptr;
}

void CalculateLODDataSets(SceneCullingParameters& parameters, LODCullData& data)
{
    const size_t setCount = s_ManagerSlots.size();
    // Data set 0 is the global manager's; data set i another manager's of index i.
    auto managerOf = [](size_t set) -> const LODGroupManager* {
        if (set == 0)
            return s_GlobalManager;
        const LODGroupManager* manager = s_ManagerSlots[set];
        // The global manager also owns a numbered slot. It is reported as null there, so its
        // records are counted and calculated once, as set 0.
        return manager == s_GlobalManager ? nullptr : manager;
    };
    // The total is summed first because the sets keep pointers into the two arrays, and resizing
    // them midway could move the data.
    size_t total = 0;
    for (size_t set = 0; set < setCount; ++set) {
        const LODGroupManager* manager = managerOf(set);
        total += manager != nullptr ? manager->GetRecordCount() : 0;
    }
    // The masks are zeroed because CalculateLODMasks leaves entry 0 of each set unwritten. It
    // writes every fade, so those need no initial value.
    data.masks.resize_initialized(total, 0);
    data.fades.resize_uninitialized(total);
    data.sets.resize_initialized(setCount, LODDataSet());
    size_t offset = 0;
    for (size_t set = 0; set < setCount; ++set) {
        const LODGroupManager* manager = managerOf(set);
        if (manager == nullptr) {
            data.sets[set] = LODDataSet();
            continue;
        }
        uint8_t* masks = data.masks.data() + offset;
        float* fades = data.fades.data() + offset;
        manager->CalculateLODMasks(parameters, masks, fades);
        data.sets[set] = LODDataSet{masks, fades};
        // The sets lie one after another: with 3 and 5 records they start at 0 and 3.
        offset += manager->GetRecordCount();
    }
    // The parameters just borrow the sets, so `data` must stay alive and unchanged for as long as
    // they are read.
    parameters.lodDataSets = data.sets.data();
}
