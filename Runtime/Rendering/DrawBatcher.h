#pragma once
// The render paths' draw collector: consecutive draws of one applied pass and one renderer kind are kept and
// handed together to the first renderer's RenderBatch; anything else draws at once. It also carries the
// per-object values the paths set (probes, lightmap scale-offsets), which end a group. One per path call, main
// thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Renderers/BatchGroup.h"
#include "Runtime/Renderers/PerObjectShaderProperties.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderChannels.h"

class DrawBatcher : public PerObjectPropertyTarget {
public:
    // storage: where the entries are kept (emptied first), so that a caller drawing every frame keeps its capacity;
    // null: the batcher's own.
    explicit DrawBatcher(dynamic_array<BatchEntry>* storage = nullptr);
    ~DrawBatcher() override;
    DrawBatcher(const DrawBatcher&) = delete;
    DrawBatcher& operator=(const DrawBatcher&) = delete;

    // pass: the channels the applied pass returned (it names the pass). Inline: the loops add every draw, and the
    // usual one is one more of the collected kind.
    void Add(BaseRenderer& renderer, const VisibleRendererEntry& entry, int subMeshIndex,
             const ShaderChannelAssignment& pass)
    {
        if (IsCollecting(pass) && CollectsType(renderer.GetRendererType()) && renderer.CanRenderBatch()) {
            Collect(renderer, entry, subMeshIndex);
            return;
        }
        AddOther(renderer, entry, subMeshIndex, pass);
    }
    // The two halves of Add's test of a draw of the collected kind, for a run of draws of one pass: the pass's
    // part, asked once for the run, and each renderer's kind (the renderer must also batch).
    bool IsCollecting(const ShaderChannelAssignment& pass) const
    {
        return &pass == m_CurrentPass && m_Properties.GetProperties().empty() && ReadsVertices(pass);
    }
    bool CollectsType(RendererType type) const { return type == m_CurrentRendererType; }
    // A run of draws collected in place, for a pass IsCollecting answered true for: BeginRun makes room for up to
    // `most` entries and answers where the first goes (null when out of memory); each WriteRunEntry writes one
    // and answers where the next goes; EndRun takes the entries written up to `end`.
    BatchEntry* BeginRun(size_t most)
    {
        const size_t size = m_Entries.size();
        return m_Entries.reserve(size + most) ? m_Entries.data() + size : nullptr;
    }
    static BatchEntry* WriteRunEntry(BatchEntry* at, BaseRenderer& renderer, const VisibleRendererEntry& entry,
                                     int subMeshIndex)
    {
        at->worldMatrix = entry.transformInfo.worldMatrix;
        at->renderer = &renderer;
        at->subMeshIndex = subMeshIndex;
        at->transformType = int32_t(entry.transformInfo.transformType);
        return at + 1;
    }
    void EndRun(BatchEntry* end) { m_Entries.resize_uninitialized(size_t(end - m_Entries.data())); }
    // Draws at once, leaving the collected draws alone.
    void DrawNow(BaseRenderer& renderer, const VisibleRendererEntry& entry, int subMeshIndex,
                 const ShaderChannelAssignment& pass);
    void Flush();
    size_t GetPendingCount() const { return m_Entries.size(); }

    void FlushPendingBatch() override;
    MaterialPropertyBlock& GetPerObjectProperties() override { return m_Properties; }

private:
    // Only passes that read the vertex channel batch.
    static bool ReadsVertices(const ShaderChannelAssignment& pass)
    {
        return (pass.sourceMap & (1u << kShaderChannelVertex)) != 0;
    }
    // Written in place: the entries are 80 bytes, and most draws are one of them.
    void Collect(BaseRenderer& renderer, const VisibleRendererEntry& entry, int subMeshIndex)
    {
        BatchEntry* collected = m_Entries.push_back_uninitialized();
        if (collected != nullptr)
            WriteRunEntry(collected, renderer, entry, subMeshIndex);
    }
    void SendPendingProperties();
    // Add for a draw that is not one more of the collected kind.
    void AddOther(BaseRenderer& renderer, const VisibleRendererEntry& entry, int subMeshIndex,
                  const ShaderChannelAssignment& pass);

    MaterialPropertyBlock m_Properties;
    dynamic_array<BatchEntry> m_OwnEntries;
    dynamic_array<BatchEntry>& m_Entries;
    const ShaderChannelAssignment* m_CurrentPass = nullptr;
    uint8_t m_CurrentRendererType = 0;
};
