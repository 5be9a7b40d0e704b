/*
 * Runs shared wind simulations for trees and turns their state into shader properties. Records
 * live in a pool and are found through two key-sorted lists, one by asset key, one by asset key
 * and box. While drawing, GetWind picks a record and moves the tree's own phases on;
 * SetWindProperties then writes both into the tree's block. AdvanceAll advances the records marked
 * as used, clears the marks and frees the rest, so a record pointer must not be kept across it.
 * The time of the last step is the clock the cached global wind and the trees compare against.
 */
#include "Runtime/Rendering/TreeKitWindManager.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/FixedBlockPool.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Rendering/WindZones.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {
TreeKitWindManager* s_Manager = nullptr;

constexpr int32_t kRecordsPerChunk = 20;
constexpr float kNoWind = 0.000001f;

// The shader names of the outputs in their order, then the two the layouts add.
const char* const kOutputNames[kTreeKitWindOutputCount] = {
    "_ST_WindVector",      "_ST_WindGlobal",       "_ST_WindBranch",           "_ST_WindBranchTwitch",
    "_ST_WindBranchWhip",  "_ST_WindBranchAnchor", "_ST_WindBranchAdherences", "_ST_WindTurbulences",
    "_ST_WindLeaf1Ripple", "_ST_WindLeaf1Tumble",  "_ST_WindLeaf1Twitch",      "_ST_WindLeaf2Ripple",
    "_ST_WindLeaf2Tumble", "_ST_WindLeaf2Twitch",  "_ST_WindFrondRipple"};

struct WindPropertyNames {
    FastPropertyName enabled;
    FastPropertyName animation;  // interned for the shaders; never set
    FastPropertyName outputs[kTreeKitWindOutputCount];
};

const WindPropertyNames& GetNames()
{
    static const WindPropertyNames names = [] {
        WindPropertyNames made;
        made.enabled = FastPropertyName::FromString("_WindEnabled");
        made.animation = FastPropertyName::FromString("_ST_WindAnimation");
        for (int i = 0; i < kTreeKitWindOutputCount; ++i)
            made.outputs[i] = FastPropertyName::FromString(kOutputNames[i]);
        return made;
    }();
    return names;
}

// The outputs of the reduced layout, in its order.
constexpr int32_t kReducedOutputs[3] = {kTreeKitWindVector, kTreeKitWindGlobal, kTreeKitWindBranchAdherences};

// Where each oscillator phase sits in the outputs: (output, component).
constexpr int32_t kPhaseSlots[kTreeKitWindOscillatorCount][2] = {
    {kTreeKitWindGlobal, 0},      {kTreeKitWindBranch, 0},      {kTreeKitWindBranch, 2},
    {kTreeKitWindLeaf1Ripple, 0}, {kTreeKitWindLeaf1Tumble, 0}, {kTreeKitWindLeaf1Twitch, 2},
    {kTreeKitWindLeaf2Ripple, 0}, {kTreeKitWindLeaf2Tumble, 0}, {kTreeKitWindLeaf2Twitch, 2},
    {kTreeKitWindFrondRipple, 0}};

void SetVector(MaterialPropertyBlock& block, FastPropertyName name, const float* values)
{
    for (int i = 0; i < 4; ++i)
        block.SetVectorComponent(name, 4, i, values[i]);
}

// The target a wind vector gives: its direction and length, or the current target direction with strength 0
// for no wind.
void SetTargetFromVector(TreeKitWind& wind, const Vector3f& v)
{
    // (3, 0, 4) gives strength 5 along (0.6, 0, 0.8). Lengths up to kNoWind count as calm, which
    // also keeps the division below away from zero.
    const float length = Magnitude(v);
    if (length <= kNoWind) {
        const float keep[3] = {wind.targetDirection[0], wind.targetDirection[1], wind.targetDirection[2]};
        treeKitWindSetTarget(&wind, keep, 0.0f);
        return;
    }
    const float direction[3] = {v.x / length, v.y / length, v.z / length};
    treeKitWindSetTarget(&wind, direction, length);
}

// The key covers the exact bits of centre and extent, then the asset key, so a tree whose box
// moves at all is looked up under a new key.
uint32_t LocalKey(const AABB& bounds, uint32_t assetKey)
{
    const float box[6] = {bounds.m_Center.x, bounds.m_Center.y, bounds.m_Center.z,
                          bounds.m_Extent.x, bounds.m_Extent.y, bounds.m_Extent.z};
    uint32_t crc = Crc32Update(Crc32Begin(), box, sizeof(box));
    crc = Crc32Update(crc, &assetKey, sizeof(assetKey));
    return Crc32End(crc);
}

const AABB kZeroBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));

void AdvanceWindFrame()
{
    if (s_Manager == nullptr)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    s_Manager->AdvanceAll(time != nullptr ? float(time->GetCurTime()) : 0.0f);
}
}  // namespace

uint32_t GetWindAssetKey(TreeKitWindAssetData& asset)
{
    // Nothing here notices an edit of the parameters: until keysDirty is set, the old keys are
    // answered and the asset keeps finding its old record.
    if (asset.keysDirty) {
        const TreeKitWindParameters& block = asset.parameters;
        // The key is made from the parameter bytes alone, so two assets with equal parameters
        // share one global record.
        asset.windKey = Crc32End(Crc32Update(Crc32Begin(), &block, sizeof(block)));
        // One run of floats from kTreeKitWindGlobalScalarA to the last sample of
        // kTreeKitWindGlobalCurveB; it relies on these lying one behind the other in params.
        uint32_t crc =
            Crc32Update(Crc32Begin(), block.params + kTreeKitWindGlobalScalarA,
                        sizeof(float) * size_t(int32_t(kTreeKitWindGlobalCurveB) + int32_t(kTreeKitWindCurveSamples) -
                                               int32_t(kTreeKitWindGlobalScalarA)));
        crc = Crc32Update(crc, block.params + kTreeKitWindOscillatorCurves, sizeof(float) * kTreeKitWindCurveSamples);
        crc = Crc32Update(crc, block.options, 2);
        asset.windKey2 = Crc32End(crc);
        asset.keysDirty = false;
    }
    return asset.windKey;
}

TreeKitWindManager::TreeKitWindManager()
    : m_Pool(new FixedBlockPool(false, "TreeKitWindManager::WindData", sizeof(TreeKitWindData),
                                kRecordsPerChunk * sizeof(TreeKitWindData), kMemRenderer))
{
    // Builds the static name table now, so that the work does not fall on the first tree drawn.
    GetNames();
}

TreeKitWindManager::~TreeKitWindManager()
{
    for (const Entry& entry : m_GlobalRecords)
        Release(entry.record);
    for (const Entry& entry : m_LocalRecords)
        Release(entry.record);
    m_GlobalRecords.clear();
    m_LocalRecords.clear();
    delete m_Pool;
}

TreeKitWindManager::Records::iterator TreeKitWindManager::Find(Records& records, uint32_t key)
{
    // lower_bound stops at the first key not below the wanted one, so a hit must still be checked:
    // with keys 3 and 7, a search for 5 stops at 7 and answers end().
    auto found = std::lower_bound(records.begin(), records.end(), key,
                                  [](const Entry& entry, uint32_t wanted) { return entry.key < wanted; });
    return found != records.end() && found->key == key ? found : records.end();
}

// Does not look for an equal key; SelectWind inserts only after Find came back empty. Growing the
// list moves the entries, not the records, so record pointers already handed out stay good.
void TreeKitWindManager::Insert(Records& records, uint32_t key, TreeKitWindData* record)
{
    auto at = std::lower_bound(records.begin(), records.end(), key,
                               [](const Entry& entry, uint32_t wanted) { return entry.key < wanted; });
    records.insert(at, Entry{key, record});
}

// No destructor is run, so TreeKitWindData must not come to own anything.
void TreeKitWindManager::Release(TreeKitWindData* record) { m_Pool->Free(record); }

Vector3f TreeKitWindManager::GetGlobalWind()
{
    // The cache starts at time -1 and the clock at 0, so the first call samples. A step that does
    // not move the clock keeps the cached wind.
    if (m_CachedGlobalWindTime != m_LastAdvanceTime) {
        m_CachedGlobalWind = SampleZoneWind(kZeroBox, kWindZoneDirectional);
        m_CachedGlobalWindTime = m_LastAdvanceTime;
    }
    return m_CachedGlobalWind;
}

TreeKitWindData* TreeKitWindManager::CreateWind(const TreeKitWindData* source, const AABB& bounds,
                                                TreeKitWindAssetData& asset, const Vector3f& target)
{
    void* block = m_Pool->AllocateBlock();
    if (block == nullptr)
        return nullptr;
    std::memset(block, 0, sizeof(TreeKitWindData));
    TreeKitWindData* record = new (block) TreeKitWindData{};
    treeKitWindReset(&record->wind);
    // A local record starts as a copy of the tree's global one, so the tree goes on from the
    // motion it had. With no source the simulation starts from the asset and is brought up to the
    // last step's time.
    if (source != nullptr) {
        record->wind = source->wind;
    } else {
        record->wind.parameters = asset.parameters;
        treeKitWindAdvance(&record->wind, m_LastAdvanceTime);
    }
    record->bounds = bounds;
    SetTargetFromVector(record->wind, target);
    record->used = true;
    return record;
}

TreeKitWindData* TreeKitWindManager::SelectWind(const AABB& bounds, TreeKitWindAssetData& asset)
{
    const Vector3f global = GetGlobalWind();
    const Vector3f none(0.0f, 0.0f, 0.0f);
    const uint32_t key = GetWindAssetKey(asset);

    TreeKitWindData* result = nullptr;
    auto found = Find(m_GlobalRecords, key);
    if (found != m_GlobalRecords.end()) {
        result = found->record;
    } else if (global != none) {
        result = CreateWind(nullptr, kZeroBox, asset, global);
        if (result != nullptr)
            Insert(m_GlobalRecords, key, result);
    }
    if (result != nullptr) {
        // Wind that has stopped blowing still fades out: the record is marked while it has
        // strength or is changing. After that it is not marked again, and a later step drops it.
        if (result->wind.strength > 0.0f || treeKitWindIsChanging(&result->wind))
            result->used = true;
        else
            result = nullptr;
    }

    const Vector3f local = SampleZoneWind(bounds, kWindZoneSpherical);
    const uint32_t localKey = LocalKey(bounds, key);
    TreeKitWindData* localRecord = nullptr;
    auto foundLocal = Find(m_LocalRecords, localKey);
    if (foundLocal != m_LocalRecords.end()) {
        localRecord = foundLocal->record;
    } else {
        // Without spherical wind no record of its own is made for the tree; one made earlier is
        // still looked at below, since it may yet be changing.
        if (local == none)
            return result;
        // The local record replaces the global one for this tree, so its target holds both winds:
        // local (0, 0, 2) and global (1, 0, 0) give (1, 0, 2).
        localRecord = CreateWind(result, bounds, asset, local + global);
        if (localRecord == nullptr)
            return result;
        Insert(m_LocalRecords, localKey, localRecord);
    }
    const TreeKitWind& wind = localRecord->wind;
    const Vector3f target(wind.targetDirection[0], wind.targetDirection[1], wind.targetDirection[2]);
    if (!treeKitWindIsChanging(&wind) && SqrMagnitude(target - global) <= 1e-10f &&
        std::fabs(wind.strength - Magnitude(global)) <= kNoWind)
        return result;
    // A new record comes marked from CreateWind; one found in the list has its mark renewed only
    // here.
    localRecord->used = true;
    return localRecord;
}

TreeKitWindData* TreeKitWindManager::GetWind(InstanceWindState& instance, const AABB& bounds,
                                             TreeKitWindAssetData& asset)
{
    TreeKitWindData* record = SelectWind(bounds, asset);
    if (record == nullptr) {
        instance = InstanceWindState();
        return nullptr;
    }
    // A tree drawn several times between two steps moves on once: with an increment of 0.1, three
    // calls add 0.1. The phases belong to the tree, so they do not jump when it changes to another
    // record.
    if (instance.time != m_LastAdvanceTime) {
        instance.time = m_LastAdvanceTime;
        for (int k = 0; k < kTreeKitWindOscillatorCount; ++k)
            instance.phases[k] += record->wind.increments[k];
    }
    return record;
}

void TreeKitWindManager::SetupWindPropertyBlock(MaterialPropertyBlock& block, bool reduced)
{
    const WindPropertyNames& names = GetNames();
    const Vector4f zero(0.0f, 0.0f, 0.0f, 0.0f);
    block.Clear();
    block.AddFloat(names.enabled, 0.0f);
    if (reduced) {
        for (int32_t output : kReducedOutputs)
            block.AddVector(names.outputs[output], zero);
    } else {
        for (int i = 0; i < kTreeKitWindOutputCount; ++i)
            block.AddVector(names.outputs[i], zero);
    }
}

uint32_t TreeKitWindManager::SetWindProperties(MaterialPropertyBlock& block, bool blockReady, bool reduced,
                                               const TreeKitWindData* record, const InstanceWindState& instance)
{
    const WindPropertyNames& names = GetNames();
    // blockReady has to mean that the block already has this same layout, since it is not laid out
    // again.
    if (!blockReady)
        SetupWindPropertyBlock(block, reduced);
    float values[kTreeKitWindOutputCount][4] = {};
    if (record != nullptr) {
        std::memcpy(values, record->wind.outputs, sizeof(values));
        // Of the three reduced outputs only kTreeKitWindGlobal has a phase slot. Zeroing it leaves
        // nothing of the single tree in the values, so trees on one record get equal ones; the
        // full layout puts the tree's own phases over the record's.
        if (reduced)
            values[kTreeKitWindGlobal][0] = 0.0f;
        else
            for (int k = 0; k < kTreeKitWindOscillatorCount; ++k)
                values[kPhaseSlots[k][0]][kPhaseSlots[k][1]] = instance.phases[k];
    }
    block.SetFloat(names.enabled, record != nullptr ? 1.0f : 0.0f);
    if (reduced) {
        for (int32_t output : kReducedOutputs)
            SetVector(block, names.outputs[output], values[output]);
    } else {
        for (int i = 0; i < kTreeKitWindOutputCount; ++i)
            SetVector(block, names.outputs[i], values[i]);
    }
    return block.ComputeHash();
}

void TreeKitWindManager::CopyReducedWindProperties(MaterialPropertyBlock& dst, const MaterialPropertyBlock& src)
{
    const WindPropertyNames& names = GetNames();
    // This empties dst before src is read, so the two must be different blocks. What src lacks
    // stays at the zero written here.
    SetupWindPropertyBlock(dst, true);
    if (const float* enabled = src.GetFloat(names.enabled))
        dst.SetFloat(names.enabled, *enabled);
    for (int32_t output : kReducedOutputs) {
        const float* vector = src.GetVector(names.outputs[output]);
        if (vector == nullptr)
            continue;
        float values[4] = {vector[0], vector[1], vector[2], vector[3]};
        if (output == kTreeKitWindGlobal)
            values[0] = 0.0f;
        SetVector(dst, names.outputs[output], values);
    }
}

void TreeKitWindManager::AdvanceAll(float now)
{
    const Vector3f global = GetGlobalWind();
    auto step = [&](Records& records, bool local) {
        // Survivors close up in place and keep their order, so the list stays sorted for Find:
        // with marks yes, no, yes, entries 0 and 2 end up at 0 and 1.
        size_t kept = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            TreeKitWindData* record = records[i].record;
            if (!record->used) {
                Release(record);
                continue;
            }
            SetTargetFromVector(record->wind,
                                local ? SampleZoneWind(record->bounds, kWindZoneSpherical) + global : global);
            treeKitWindAdvance(&record->wind, now);
            record->used = false;
            records[kept++] = records[i];
        }
        records.resize(kept);
    };
    step(m_GlobalRecords, false);
    step(m_LocalRecords, true);
    // Moved last: a changed time makes GetGlobalWind sample again and lets each tree advance its
    // phases at its next GetWind.
    m_LastAdvanceTime = now;
}

void CreateTreeKitWindManager(void*)
{
    if (s_Manager != nullptr)
        return;
    s_Manager = new TreeKitWindManager();
    GetPlayerFrameCallbacks().slots[kFrameCallbackWind] = &AdvanceWindFrame;
}

void DestroyTreeKitWindManager(void*)
{
    if (s_Manager == nullptr)
        return;
    // The slot is cleared only while it still holds this callback, so one put there later stays.
    if (GetPlayerFrameCallbacks().slots[kFrameCallbackWind] == &AdvanceWindFrame)
        GetPlayerFrameCallbacks().slots[kFrameCallbackWind] = nullptr;
    delete s_Manager;
    s_Manager = nullptr;
}

TreeKitWindManager* GetTreeKitWindManager() { return s_Manager; }
