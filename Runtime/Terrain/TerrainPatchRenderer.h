#pragma once
// One drawn patch of a terrain's quad tree with one material, for one frame: a one-frame renderer in the
// camera's list that, when the render loop draws it, has the terrain renderer bring the patch's vertex and index
// buffers up to date and draw them. A patch whose terrain renderer is gone by then draws nothing. Main thread.
#include "Runtime/Renderers/IntermediateRenderer.h"

namespace Vexil {

class TerrainRenderer;

class TerrainPatchRenderer : public IntermediateRenderer {
public:
    TerrainPatchRenderer(TerrainRenderer* terrain, int patchIndex) : m_Terrain(terrain), m_PatchIndex(patchIndex) {}
    ~TerrainPatchRenderer() override;

    void Render(int subsetIndex, const ShaderChannelAssignment& channels) override;
    FixedBlockPool* GetOwnPool() const override;

    TerrainRenderer* GetTerrainRenderer() const { return m_Terrain; }
    int GetPatchIndex() const { return m_PatchIndex; }
    // The terrain renderer is being destroyed.
    void ForgetTerrainRenderer() { m_Terrain = nullptr; }

    // A renderer from the pool; the caller initializes it, then lists it (AddTo).
    static TerrainPatchRenderer* Create(TerrainRenderer& terrain, int patchIndex);
    // Into the list (null: the scene's), which takes the renderer's layer and world bounds as they are now.
    void AddTo(IntermediateRendererList* list);
    // The pool, at the terrain module's start-up and shutdown.
    static void CreatePool();
    static void DestroyPool();

private:
    TerrainRenderer* m_Terrain;
    int m_PatchIndex;
};

}  // namespace Vexil
