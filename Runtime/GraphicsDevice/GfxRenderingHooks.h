#pragma once
// What the device layer asks of the render loops, which sit above it. Installed by the rendering module at
// start-up (SetGfxRenderingHooks({.writeBillboardBatch = &Fn})); until then every entry answers "nothing".
// The table is copied; omitted entries keep their defaults. Main thread.
#include <cstdint>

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
};

void SetGfxRenderingHooks(const GfxRenderingHooks& hooks);
const GfxRenderingHooks& GetGfxRenderingHooks();
