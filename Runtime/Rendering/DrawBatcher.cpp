/*
 * Gathers compatible draws into one list and submits them when a draw of another pass or renderer
 * type, or an unbatchable one, arrives. Add in the header appends matching draws directly and
 * leaves the rest to AddOther, while Flush empties the list and also runs on destruction. The pass
 * is held by address, so it must outlive the draws collected for it.
 */
#include "Runtime/Rendering/DrawBatcher.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Shaders/ShaderChannels.h"

DrawBatcher::DrawBatcher(dynamic_array<BatchEntry>* storage) : m_Entries(storage != nullptr ? *storage : m_OwnEntries)
{
    m_Entries.clear();
    m_Entries.reserve(128);
}

DrawBatcher::~DrawBatcher() { Flush(); }

void DrawBatcher::SendPendingProperties()
{
    if (m_Properties.GetProperties().empty())
        return;
    GetGfxDevice().SetMaterialProperties(m_Properties);
    // IsCollecting demands an empty block, so clearing it lets the next matching draws join the
    // group again.
    m_Properties.Clear();
}

void DrawBatcher::AddOther(BaseRenderer& renderer, const VisibleRendererEntry& entry, int subMeshIndex,
                           const ShaderChannelAssignment& pass)
{
    SendPendingProperties();
    const bool batchable = ReadsVertices(pass) && renderer.CanRenderBatch();
    if (&pass != m_CurrentPass || renderer.GetRendererType() != m_CurrentRendererType || !batchable) {
        // Flush draws with m_CurrentPass, so it must run before the new pass replaces it.
        Flush();
        m_CurrentPass = &pass;
        m_CurrentRendererType = renderer.GetRendererType();
    }
    if (!batchable) {
        GetGfxDevice().SetWorldMatrixAndType(entry.transformInfo.worldMatrix, entry.transformInfo.transformType);
        renderer.Render(subMeshIndex, pass);
        return;
    }
    Collect(renderer, entry, subMeshIndex);
}

void DrawBatcher::DrawNow(BaseRenderer& renderer, const VisibleRendererEntry& entry, int subMeshIndex,
                          const ShaderChannelAssignment& pass)
{
    SendPendingProperties();
    GetGfxDevice().SetWorldMatrixAndType(entry.transformInfo.worldMatrix, entry.transformInfo.transformType);
    renderer.Render(subMeshIndex, pass);
}

void DrawBatcher::Flush()
{
    if (m_Entries.empty())
        return;
    // A lone entry takes the plain Render path; two or more go to RenderBatch.
    if (m_Entries.size() == 1) {
        const BatchEntry& only = m_Entries[0];
        GetGfxDevice().SetWorldMatrixAndType(only.worldMatrix, UInt32(only.transformType));
        only.renderer->Render(only.subMeshIndex, *m_CurrentPass);
    } else {
        m_Entries[0].renderer->RenderBatch(BatchGroup{m_Entries.data(), m_Entries.size()}, *m_CurrentPass);
    }
    m_Entries.resize_uninitialized(0);
}

void DrawBatcher::FlushPendingBatch() { Flush(); }
