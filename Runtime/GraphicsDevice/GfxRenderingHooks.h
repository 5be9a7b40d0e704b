#pragma once
// Installed by the rendering library at start-up (InstallBillboardBatchHooks: billboard batches, renderer bounds,
// the clear quad); until then the defaults run.
// What the device layer asks of the render loops above it: billboard batches, the level-of-detail manager,
// renderer bounds. The defaults: none, nothing written. Main thread.
#include <cstdint>

class Matrix4x4f;
namespace Vexil {
class GameObject;
}
struct AABB;

struct GfxBillboardBatchResult {
    uint32_t vertices = 0;
    uint32_t indices = 0;
    uint32_t objects = 0;
};

struct GfxRenderingHooks {
    // Writes count billboards as quads at the batch's vertex and index pointers (indices counted from
    // firstVertex); answers what it wrote.
    GfxBillboardBatchResult (*writeBillboardBatch)(const void* billboards, int32_t count, void* vertices,
                                                   uint16_t* indices, uint32_t firstVertex, uint32_t channelMask) =
        [](const void*, int32_t, void*, uint16_t*, uint32_t, uint32_t) { return GfxBillboardBatchResult(); };
    // The level-of-detail manager's bias and maximum level, when the manager exists.
    void (*setLODSettings)(float bias, int32_t maximumLevel) = [](float, int32_t) {};
    // The world box of the game object's first renderer; false without one.
    bool (*rendererWorldAABB)(Vexil::GameObject& gameObject, AABB& out) = [](Vexil::GameObject&, AABB&) {
        return false;
    };
    // Its local box and local-to-world matrix (refreshed when its transform changed); false without one.
    bool (*rendererLocalAABB)(Vexil::GameObject& gameObject, AABB& local,
                              Matrix4x4f& localToWorld) = [](Vexil::GameObject&, AABB&, Matrix4x4f&) { return false; };
    // Clears the current viewport by drawing a quad through the device's draw path (flags: 1 colour, 2 depth,
    // 4 stencil); until the clear-quad code is installed nothing is drawn.
    void (*clearViewportWithQuad)(uint32_t flags, const float color[4], float depth,
                                  int32_t stencil) = [](uint32_t, const float[4], float, int32_t) {};
};

// SetGfxRenderingHooks({.writeBillboardBatch = &Fn, ...}): omitted and null entries keep what is installed.
void SetGfxRenderingHooks(const GfxRenderingHooks& hooks, const char* owner = __builtin_FILE());
const GfxRenderingHooks& GetGfxRenderingHooks();
