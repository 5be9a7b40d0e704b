#pragma once
// Level-of-detail selection. A LODGroup lists renderers per detail level (finest first, at most 8); a
// LODGroupManager keeps one compact record per group so that once per camera the level masks and fades of all
// groups come out of one pass. The cull keeps a LOD-controlled renderer only while one of its levels is active
// and hands the signed fade to the render loops. The global manager is data set 0; further managers (the
// terrain's tree prototypes) are data sets numbered by their manager index. Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Renderers/SceneCulling.h"

#include <cstdint>
#include <vector>

class BaseRenderer;
class Transform;

constexpr int kMaximumLODLevels = 8;

enum LODFadeMode : int32_t {
    kLODFadeNone = 0,
    kLODFadePercentage = 1,
    kLODFadeCrossFade = 2,
};

struct LODLevel {
    float screenRelativeHeight = 0.0f;  // fraction of the screen height below which the level ends
    int32_t fadeMode = kLODFadeNone;
    float fadeTransitionWidth = 0.0f;  // fraction of the level's height range
    std::vector<int32_t> renderers;    // renderer instance IDs
};

// The data the managers and the cull read; the group's owner fills it.
class LODGroup {
public:
    std::vector<LODLevel> levels;                  // at most kMaximumLODLevels
    float size = 1.0f;                             // in the group's local space
    int32_t recordIndex = 0;                       // 0: no record
    dynamic_array<BaseRenderer*> cachedRenderers;  // the renderers that point back to the group
    Transform* transform = nullptr;                // null: an identity transform

    // size x the largest absolute component of the transform's lossy scale.
    float GetWorldSize() const;
    // Bit i set when level i lists the renderer's instance ID.
    uint32_t GetRendererLODMask(int32_t rendererInstanceID) const;
    // Moves the last cached renderer into its place; nothing when it is not listed.
    void RemoveCachedRenderer(BaseRenderer* renderer);
};

// A group's full selection data; 96 bytes. The perspective pass reads a copy laid out four groups side by side
// (see LODGroupManager).
struct LODGroupRecord {
    Vector3f referencePoint;
    float squaredCullDistance = 0.0f;  // farther groups show no level
    int32_t levelCount = 0;
    int32_t forcedMask = 0;                         // 0: automatic
    float switchDistances[kMaximumLODLevels] = {};  // level i while the scaled distance is below distance i
    float fadeValues[kMaximumLODLevels] = {};       // 0 no fade, -1 percentage, > 0 the cross-fade band length
    LODGroup* group = nullptr;
};

class LODGroupManager {
public:
    explicit LODGroupManager(MemoryLabel label);
    ~LODGroupManager();
    LODGroupManager(const LODGroupManager&) = delete;
    LODGroupManager& operator=(const LODGroupManager&) = delete;

    int32_t GetIndex() const { return m_Index; }
    // Returns the new record index; its forced mask is 0.
    int32_t AddLODGroup(LODGroup& group, const Vector3f& referencePoint, float worldSize);
    void SetLODGroupRecord(int32_t recordIndex, LODGroup& group, const Vector3f& referencePoint, float worldSize);
    void SetReferencePoint(int32_t recordIndex, const Vector3f& referencePoint);
    // 0: automatic.
    void SetForcedMask(int32_t recordIndex, int32_t forcedMask);
    void Reserve(size_t count);
    // Keeps only the reserved record 0.
    void Clear();
    size_t GetRecordCount() const { return m_Records.size(); }
    const LODGroupRecord& GetRecord(int32_t index) const { return m_Records[size_t(index)]; }

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int32_t level) { m_MaximumLODLevel = level; }

    // Mask and fade of records 1 .. count - 1 for the camera (the arrays hold one per record); record 0's fade
    // is 0 and its mask is not written.
    void CalculateLODMasks(const SceneCullingParameters& parameters, uint8_t* masks, float* fades) const;

private:
    // What the perspective pass reads, kept in step with the records: four groups side by side (records 1-4 in
    // block 0, 5-8 in block 1, ...) so that one pass selects four groups at a time without a branch per group.
    // Each block is followed in m_LevelBlocks by m_LevelStride level blocks, level i of its four groups.
    struct alignas(16) SelectionBlock {
        float x[4], y[4], z[4];
        float squaredCullDistance[4];
        int32_t forcedMask[4];  // 0: automatic
    };
    struct alignas(16) LevelBlock {
        float squaredDistance[4];  // -infinity past a group's level count: never selected
        float distance[4];
        float fade[4];  // the record's fade value: > 0 cross-fade band, < 0 percentage
    };

    void UpdateSelection(size_t recordIndex);
    void SetLevelStride(size_t stride);
    // Makes room for the block of the given record, its lanes empty.
    void ReserveBlockOf(size_t recordIndex);

    int32_t m_Index;
    dynamic_array<LODGroupRecord> m_Records;
    dynamic_array<SelectionBlock> m_Blocks;
    dynamic_array<LevelBlock> m_LevelBlocks;
    size_t m_LevelStride = 1;
    float m_LODBias = 1.0f;
    int32_t m_MaximumLODLevel = 0;  // levels below it are never selected
};

// The signed fade of a renderer whose node has LOD mask `nodeMask` in the record: > 0 cross-fading, < 0
// percentage fading, 0 none.
float ComputeLODFade(int32_t recordIndex, uint32_t nodeMask, const uint8_t* masks, const float* fades);

// The global manager (null before start-up or after clean-up).
LODGroupManager* GetLODGroupManagerPtr();
LODGroupManager& GetLODGroupManager();
// The number of LOD data sets: the manager index allocator's slot count.
int GetLODDataSetCount();
void CreateLODGroupManager();
void DestroyLODGroupManager();

// One camera cull's LOD state: a data set per manager index (empty where no manager lives).
struct LODCullData {
    dynamic_array<LODDataSet> sets;
    dynamic_array<uint8_t> masks;
    dynamic_array<float> fades;
};
// Computes every live manager's masks and fades and points the parameters' LOD data sets at them.
void CalculateLODDataSets(SceneCullingParameters& parameters, LODCullData& data);
// The same for the managers of a camera's table (data set i from entry i, count entries; a null entry leaves its
// data set empty, so that its LOD-controlled nodes are culled).
void CalculateLODDataSets(SceneCullingParameters& parameters, LODCullData& data, const LODGroupManager* const* managers,
                          size_t count);
