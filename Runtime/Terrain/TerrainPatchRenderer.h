#pragma once
// One drawn patch of a terrain's quad tree with one material, for one frame: a one-frame renderer in the
// camera's list that, when the render loop draws it, has the terrain renderer bring the patch's vertex and index
// buffers up to date and draw them. A patch whose terrain renderer is gone by then draws nothing. The terrain
// renderer keeps the renderers of the patches it goes on drawing from frame to frame (kept by their maker, one per
// pass, chained). Main thread.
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
    // The material it was initialized with.
    PPtr<::Material> GetInitializedMaterial() const { return m_Material; }
    // The kept renderer of the patch's next pass.
    TerrainPatchRenderer*& NextPass() { return m_NextPass; }

    // A renderer from the pool; the caller initializes it, then lists it (the list takes the renderer's layer and
    // world bounds as they are then).
    static TerrainPatchRenderer* Create(TerrainRenderer& terrain, int patchIndex);
    // The submission's list: the camera's, or the scene's for none.
    static IntermediateRendererList& ListOrScene(IntermediateRendererList* list);
    // The pool, at the terrain module's start-up and shutdown.
    static void CreatePool();
    static void DestroyPool();
    // Counts the pools destroyed: a renderer made before the count changed went with its pool.
    static uint32_t GetPoolGeneration();

private:
    TerrainRenderer* m_Terrain;
    int m_PatchIndex;
    TerrainPatchRenderer* m_NextPass = nullptr;
};

}  // namespace Vexil
