#pragma once
// What the forward and vertex-lit loops share while they turn records into sorted pass items and walk them: the
// subshader a record draws with, the pass words a record emits, the lightmap state a vertex-lit pass draws in,
// the opaque order (the two lists differ only in a few keys, given as data) and the walk of the list's queues.
// The items are 64-bit words: the record index in the low 32 bits, the pass word in the high 32 (pass index in
// bits 0-7, the rest laid out by each list). Main thread.
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/DrawBatcher.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Subshader slots of the parsed form's render-path table: vertex-lit, lightmapped vertex-lit, forward.
constexpr int kVertexLitSlot = 0;
constexpr int kVertexLitLightmappedSlot = 1;
constexpr int kForwardSlot = 2;

inline uint32_t ListItemRecord(uint64_t item) { return uint32_t(item); }
inline uint32_t ListItemPassWord(uint64_t item) { return uint32_t(item >> 32); }
inline uint32_t ListItemPassIndex(uint64_t item) { return uint32_t(item >> 32) & 0xFF; }

// Whether the quality level in use turns soft vegetation on.
bool SoftVegetationOn();

// Whether a vertex-lit subshader's pass of that light mode draws: "ALWAYS" always, "VERTEX" unlightmapped, the
// lightmapped passes by the lightmaps' encoding.
bool IsVertexLitLightModeDrawn(int passType, bool lightmapped, bool rgbmLightmaps);

// The record's subshader: its own choice, else the first of the slots the shader fills, written back into the
// record. chosenSlot: the position in `slots` of the slot that chose, -1 for the record's own choice. Null when
// there is none, or the index is past the shader's subshaders.
const Tessary::SubShader* ChooseListSubShader(RenderObjectRecord& record, std::initializer_list<int> slots,
                                              int& chosenSlot);

// Where a list's pass words carry the pass's flags.
struct PassWordLayout {
    uint32_t firstPass;  // the record's first pass
    uint32_t multiPass;  // the record emits more than one pass
    bool lightMode;      // the pass's light mode in bits 8-23
};

// Calls emit(word) for each pass of the subshader that enabled(pass) lets draw, in pass order.
template <class Enabled, class Emit>
void ForEachPassWord(const Tessary::SubShader& subShader, const PassWordLayout& layout, Enabled enabled, Emit emit)
{
    const std::vector<Tessary::Pass*>& passes = subShader.passes;
    const int passCount = std::min<int>(subShader.passCount, int(passes.size()));
    int emitted = 0;
    for (int j = 0; j < passCount && emitted < 2; ++j)
        emitted += enabled(*passes[size_t(j)]) ? 1 : 0;
    bool first = true;
    for (int j = 0; j < passCount; ++j) {
        const Tessary::Pass& pass = *passes[size_t(j)];
        if (!enabled(pass))
            continue;
        uint32_t word = uint32_t(j);
        if (layout.lightMode)
            word |= uint32_t(pass.lightMode) << 8;
        if (first)
            word |= layout.firstPass;
        if (emitted >= 2)
            word |= layout.multiPass;
        first = false;
        emit(word);
    }
}

// The keys the lists' opaque orders differ in.
struct OpaqueOrderKeys {
    uint32_t firstPass;          // the first-pass flag of the list's pass words
    bool bakedLightmapOnly;      // compare the baked lightmap alone, else both halves
    bool staticBatchDescending;  // larger static batch keys first
    bool shader;                 // shaders told apart (by instance ID) before materials
};

// The opaque order of a list's items. First key that differs decides: renderer sort key, queue, first passes
// first, coarse distance, lightmaps, static batch, shader, material, pass index, distance (nearer first), sorting
// group (larger first), then the record index, so the order is total. The keys are template data: the sorts ask
// this of every pair, and each list's comparison compiles to its own keys alone.
template <OpaqueOrderKeys kKeys>
struct OpaqueItemOrder {
    const RenderObjectRecord* records;
    bool operator()(uint64_t a, uint64_t b) const
    {
        const RenderObjectRecord& ra = records[ListItemRecord(a)];
        const RenderObjectRecord& rb = records[ListItemRecord(b)];
        if (ra.rendererSortKey != rb.rendererSortKey)
            return ra.rendererSortKey < rb.rendererSortKey;
        if (ra.queue != rb.queue)
            return ra.queue < rb.queue;
        const bool fa = (ListItemPassWord(a) & kKeys.firstPass) != 0;
        const bool fb = (ListItemPassWord(b) & kKeys.firstPass) != 0;
        if (fa != fb)
            return fa;
        const uint32_t da = FloatBits(ra.sortDistance) >> 24, db = FloatBits(rb.sortDistance) >> 24;
        if (da != db)
            return da < db;
        const uint32_t la = kKeys.bakedLightmapOnly ? ra.lightmapIndices & 0xFFFF : ra.lightmapIndices;
        const uint32_t lb = kKeys.bakedLightmapOnly ? rb.lightmapIndices & 0xFFFF : rb.lightmapIndices;
        if (la != lb)
            return la < lb;
        if (ra.staticBatchKey != rb.staticBatchKey)
            return kKeys.staticBatchDescending ? ra.staticBatchKey > rb.staticBatchKey
                                               : ra.staticBatchKey < rb.staticBatchKey;
        if (kKeys.shader && ra.shader != rb.shader)
            return ra.shader->GetInstanceID() < rb.shader->GetInstanceID();
        if (ra.material != rb.material)
            return ra.material->GetInstanceID() < rb.material->GetInstanceID();
        if (ListItemPassIndex(a) != ListItemPassIndex(b))
            return ListItemPassIndex(a) < ListItemPassIndex(b);
        if (ra.sortDistance != rb.sortDistance)
            return ra.sortDistance > rb.sortDistance;
        if (ra.sortingGroupKey != rb.sortingGroupKey)
            return ra.sortingGroupKey > rb.sortingGroupKey;
        return ListItemRecord(a) < ListItemRecord(b);
    }
};

// A list's walk over its queues: when a record of a later queue comes, the collected draws go out and the camera
// manager's renderables up to that queue are called.
class ListQueueWalk {
public:
    explicit ListQueueWalk(const CameraRenderLoop& loop) : m_Renderables(loop), m_Queue(loop.GetQueueMin()) {}
    // Answers whether a renderable was called: the pass applied before is then gone.
    bool Reach(int queue, DrawBatcher& batcher)
    {
        if (queue <= m_Queue)
            return false;
        batcher.Flush();
        const bool called = m_Renderables.CallUpTo(queue);
        m_Queue = queue;
        return called;
    }
    int Queue() const { return m_Queue; }
    // The renderables left, at the end of the list.
    void CallRest() { m_Renderables.CallRest(); }

private:
    RenderableQueueWalk m_Renderables;
    int m_Queue;
};
