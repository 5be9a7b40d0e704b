#pragma once
// The vertex-lit path: every object draws with its shader's vertex-lit subshader ("ALWAYS", "VERTEX" and the
// lightmapped "VERTEXLM" / "VERTEXLMRGBM" passes), lit by the first few lights of its per-object list through
// the device's fixed-function light slots. No shadows, no per-pixel lights. Records become 64-bit items,
// sorted in the opaque or transparent order and drawn through the batcher, consecutive items of equal state
// sharing one applied pass. Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Rendering/CameraRenderLoop.h"

#include <cstdint>

struct ActiveLights;
class GfxDevice;
struct PerObjectLight;

// Low 32 bits: the record index. High 32 bits: pass index (bits 0-7), first pass of the record (16), the record
// emits more than one pass (17).
typedef uint64_t VertexLitPassItem;

enum : uint32_t {
    kVertexLitItemFirstPass = 1u << 16,
    kVertexLitItemMultiPass = 1u << 17,
};

inline uint32_t VertexLitItemRecord(VertexLitPassItem item) { return uint32_t(item); }
inline uint32_t VertexLitItemPassIndex(VertexLitPassItem item) { return uint32_t(item >> 32) & 0xFF; }

// At most this many lights light one object.
constexpr int kMaxVertexLights = 8;

// Whether the path draws a pass: the required options are all on and the light mode suits the lightmap state.
bool IsVertexLitPassEnabled(bool softVegetation, bool requiredOptions, int passType, bool lightmapped,
                            bool rgbmLightmaps);

// Appends a record's lights block to the buffer: an int32 count n, then the first n active light indices of
// the list, n being the smallest of 8, the device's light count and the list's length. Returns its offset.
size_t ComputeVertexLightsBlock(const PerObjectLight* lights, int lightCount, int deviceLights,
                                dynamic_array<uint8_t>& blocks);

// The block's lights (indices into the camera's active lights; an index outside them is dropped) into the
// device's fixed-function slots 0 .. n - 1, at most as many as the device has; the slots after them are off.
void SetupVertexLights(GfxDevice& device, const uint8_t* block, const ActiveLights& activeLights, int deviceLights);

// The items of the records in drawing order (subshaders chosen and written back into the records; records
// whose shader has no vertex-lit subshader emit none). The hook decides which records are lightmapped.
void BuildVertexLitItems(dynamic_array<RenderObjectRecord>& records, bool opaque,
                         dynamic_array<VertexLitPassItem>& items);

// firstGeometry: the camera sets up and clears its target first.
void RenderVertexLit(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records, bool opaque,
                     bool firstGeometry);
