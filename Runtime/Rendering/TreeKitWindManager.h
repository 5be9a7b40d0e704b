#pragma once
// The wind of kit-made trees: one wind simulation per distinct wind asset for the global (directional) wind,
// and one per tree box where spherical zones add local wind. Trees select their record every frame they draw
// and copy its shader vectors into their property blocks; the per-frame step (player frame slot 27) moves every
// selected record towards the zones' current wind and drops the records nobody selected. Main thread only.
#include "Platform/TreeKit/TreeKit.h"
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Vector3.h"

#include <cstdint>
#include <vector>

class FixedBlockPool;
class MaterialPropertyBlock;

// The part of a tree's wind asset the manager reads: the parameter block and its cached keys. Whoever edits the
// block sets keysDirty.
struct TreeKitWindAssetData {
    TreeKitWindParameters parameters{};
    uint32_t windKey = 0;   // CRC-32 of the whole block
    uint32_t windKey2 = 0;  // CRC-32 of the global scalars and curves, oscillator curve 0, options 0 and 1
    bool keysDirty = true;
};

// Recomputes the keys when they are dirty; answers windKey.
uint32_t GetWindAssetKey(TreeKitWindAssetData& asset);

// One simulation and the box it serves (the zero box for global records).
struct TreeKitWindData {
    AABB bounds;
    TreeKitWind wind;
    bool used;  // selected since the last frame step
};

// Kept by each tree: when it last took a step, and its own phases.
struct InstanceWindState {
    float time = 0.0f;
    float phases[kTreeKitWindOscillatorCount] = {};
};

class TreeKitWindManager {
public:
    TreeKitWindManager();
    ~TreeKitWindManager();
    TreeKitWindManager(const TreeKitWindManager&) = delete;
    TreeKitWindManager& operator=(const TreeKitWindManager&) = delete;

    // The record for a tree in the box, or null when no wind reaches it. A record found moves the tree's phases
    // on by its increments once per frame step; without one the tree's state is zeroed.
    TreeKitWindData* GetWind(InstanceWindState& instance, const AABB& bounds, TreeKitWindAssetData& asset);
    // Fills a tree's block (set up first in the layout unless blockReady) from the record and the tree's phases,
    // or with zeros (wind disabled) without a record. Answers the block's hash.
    uint32_t SetWindProperties(MaterialPropertyBlock& block, bool blockReady, bool reduced,
                               const TreeKitWindData* record, const InstanceWindState& instance);
    // Empties the block and lays it out with zero values: "_WindEnabled" and the fifteen vectors, or the
    // reduced layout of "_WindEnabled", "_ST_WindVector", "_ST_WindGlobal" and "_ST_WindBranchAdherences".
    static void SetupWindPropertyBlock(MaterialPropertyBlock& block, bool reduced);
    // The reduced layout in dst, its values taken from a full block.
    static void CopyReducedWindProperties(MaterialPropertyBlock& dst, const MaterialPropertyBlock& src);

    // The frame step: retargets and advances the records selected since the last one, drops the others.
    void AdvanceAll(float now);
    // The directional zones' wind, sampled at most once per frame step.
    Vector3f GetGlobalWind();

    size_t GetGlobalRecordCount() const { return m_GlobalRecords.size(); }
    size_t GetLocalRecordCount() const { return m_LocalRecords.size(); }
    float GetLastAdvanceTime() const { return m_LastAdvanceTime; }

private:
    struct Entry {
        uint32_t key;
        TreeKitWindData* record;
    };
    typedef std::vector<Entry> Records;

    TreeKitWindData* SelectWind(const AABB& bounds, TreeKitWindAssetData& asset);
    TreeKitWindData* CreateWind(const TreeKitWindData* source, const AABB& bounds, TreeKitWindAssetData& asset,
                                const Vector3f& target);
    static Records::iterator Find(Records& records, uint32_t key);
    void Insert(Records& records, uint32_t key, TreeKitWindData* record);
    void Release(TreeKitWindData* record);

    FixedBlockPool* m_Pool;
    Records m_GlobalRecords;  // sorted by key
    Records m_LocalRecords;   // sorted by key
    Vector3f m_CachedGlobalWind = Vector3f(0.0f, 0.0f, 0.0f);
    float m_CachedGlobalWindTime = -1.0f;
    float m_LastAdvanceTime = 0.0f;
};

// The init and clean-up pair of the global manager (RegisterVegetationServices); creating it fills the wind slot
// of the player frame table, destroying it clears the slot.
void CreateTreeKitWindManager(void* unused = nullptr);
void DestroyTreeKitWindManager(void* unused = nullptr);
// Null outside the pair's lifetime.
TreeKitWindManager* GetTreeKitWindManager();
