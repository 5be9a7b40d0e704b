#pragma once
// The forward path: each record's subshader passes ("ALWAYS", the vertex-lit ones, "FORWARDBASE" and
// "FORWARDADD") become 64-bit items, sorted in the opaque or transparent order and drawn through the batcher,
// consecutive passes of equal state sharing one applied pass, each applied pass with the record's lightmap
// keywords and textures. Each record's lights come as a block from the lighting library (ForwardLightingHooks):
// "FORWARDADD" passes draw once per additional per-pixel light of the block. Shadow maps are not built yet.
// Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/ForwardLightingHooks.h"

#include <cstdint>

// Low 32 bits: the record index. High 32 bits: pass index (bits 0-7), pass type (8-23), first pass of the
// record (24), the record emits more than one pass (25).
typedef uint64_t ForwardPassItem;

enum : uint32_t {
    kForwardItemFirstPass = 1u << 24,
    kForwardItemMultiPass = 1u << 25,
};

inline uint32_t ForwardItemRecord(ForwardPassItem item) { return uint32_t(item); }
inline uint32_t ForwardItemPassIndex(ForwardPassItem item) { return uint32_t(item >> 32) & 0xFF; }
inline uint32_t ForwardItemPassType(ForwardPassItem item) { return (uint32_t(item >> 32) >> 8) & 0xFFFF; }

// Whether the path draws a pass of that light mode type.
bool IsForwardPassEnabled(bool softVegetation, bool requiresSoftVegetation, int passType, bool lightmapped,
                          bool rgbmLightmaps, bool vertexLitSubShader, bool hasPixelLights);

// The records' lights blocks in one growing buffer, each addressed by its offset (the buffer moves as it grows).
struct ForwardLightsBlocks {
    static constexpr uint32_t kNoBlock = ~0u;  // the record is not drawn
    dynamic_array<uint32_t> offsets;           // per record; empty when every record shares the block at 0
    dynamic_array<uint8_t> buffer;

    // Every record lit by the one ambient-only block: no light anywhere, so records differ in no light.
    bool IsShared() const { return offsets.empty(); }
    // The records without a light share one block (the first of them); each lit record has its own.
    const ForwardLightsBlock& Get(uint32_t record) const
    {
        return *reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + (IsShared() ? 0 : offsets[record]));
    }
};

// The items of the records in drawing order (subshaders chosen and written back into the records), and their
// lights blocks. Records lit by the ambient alone (no light, the same harmonics) share one block; without any
// light in the cull every record does, and the blocks are shared.
void BuildForwardItems(dynamic_array<RenderObjectRecord>& records, bool opaque, dynamic_array<ForwardPassItem>& items,
                       ForwardLightsBlocks* blocks = nullptr, const CameraCullResults* cullResults = nullptr);

// firstGeometry: the camera sets up and clears its target first.
void RenderForward(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records, bool opaque, bool leftovers,
                   bool firstGeometry);
