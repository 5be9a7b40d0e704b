/*
 * Patch renderers are small objects placed in a shared fixed-block pool, each drawing one patch by
 * delegating to its terrain renderer. The pool is made on first need and destroyed explicitly, and
 * a counter tells one pool's lifetime from the next.
 */
#include "Runtime/Terrain/TerrainPatchRenderer.h"

#include "Runtime/Foundation/FixedBlockPool.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Renderers/RendererScene.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/TerrainRenderer.h"

#include <new>

namespace Vexil {

namespace {

FixedBlockPool* s_TerrainPatchPool = nullptr;
uint32_t s_TerrainPatchPoolGeneration = 0;

}  // namespace

// Tells the owning terrain renderer to drop its reference to this patch.
TerrainPatchRenderer::~TerrainPatchRenderer()
{
    if (m_Terrain != nullptr)
        m_Terrain->ForgetPatchRenderer(*this);
}

FixedBlockPool* TerrainPatchRenderer::GetOwnPool() const { return s_TerrainPatchPool; }

void TerrainPatchRenderer::Render(int, const ShaderChannelAssignment& channels)
{
    if (m_Terrain == nullptr || !IsGfxDevice())
        return;
    // Must be set before the draw call that uses them.
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetMaterialProperties(*m_CustomProperties);
    m_Terrain->DrawPatch(m_PatchIndex, channels);
}

void TerrainPatchRenderer::CreatePool()
{
    // Repeated calls keep the existing pool, so Create can call this every time.
    if (s_TerrainPatchPool == nullptr)
        s_TerrainPatchPool = new FixedBlockPool(false, "TerrainPatchRenderer", uint32_t(sizeof(TerrainPatchRenderer)),
                                                6800, kMemRenderer);
}

void TerrainPatchRenderer::DestroyPool()
{
    // Advances only when a pool really goes away, so a stored generation that differs means its
    // blocks are gone.
    if (s_TerrainPatchPool != nullptr)
        ++s_TerrainPatchPoolGeneration;
    delete s_TerrainPatchPool;
    s_TerrainPatchPool = nullptr;
}

uint32_t TerrainPatchRenderer::GetPoolGeneration() { return s_TerrainPatchPoolGeneration; }

// Returns null when the pool yields no block.
TerrainPatchRenderer* TerrainPatchRenderer::Create(TerrainRenderer& terrain, int patchIndex)
{
    CreatePool();
    void* memory = s_TerrainPatchPool->AllocateBlock();
    if (memory == nullptr)
        return nullptr;
    return new (memory) TerrainPatchRenderer(&terrain, patchIndex);
}

IntermediateRendererList& TerrainPatchRenderer::ListOrScene(IntermediateRendererList* list)
{
    return list != nullptr ? *list : GetRendererScene().GetIntermediateRenderers();
}

}  // namespace Vexil
