#pragma once
// The meta pass: the albedo or emission of a GI system's renderers and terrains as an RGBA8 image in its realtime
// lightmap atlas space, drawn on the graphics device with each material's "META" pass (a terrain's base-map
// material), read back, dilated (charts padded by their covered neighbours) and downsampled. Main thread only.
#include "Runtime/Foundation/Vector4.h"

#include <cstdint>

class ITerrainManager;
namespace Vexil {
class Terrain;
}

// One renderer (or terrain chunk) of a system.
struct MetaPassRecord {
    int32_t instanceID;
    float lightmapST[4];     // scale x, y, offset x, y of the object's rectangle in the atlas
    float terrainScale[2];   // 1, 1 for mesh renderers
    float terrainOffset[2];  // 0, 0 for mesh renderers
};
static_assert(sizeof(MetaPassRecord) == 36, "nine 32-bit words");

enum : uint32_t {
    kMetaAlbedo = 1,
    kMetaEmissionRealtime = 2,  // materials whose lightmap flags have bit 0
    kMetaEmissionBaked = 4,     // materials whose lightmap flags have bit 1
    kMetaUseOtherUVs = 8,
};

// A chart id per texel of the rendered image; used only when its size is the rendered size.
struct MetaChartMap {
    const int32_t* values;
    int32_t width;
    int32_t height;
};

// Renders width x height, then (postProcess) dilates and downsamples into output, which receives
// (width >> downsampleCount) x (height >> downsampleCount) x 4 bytes; without postProcess width x height x 4.
// Albedo needs a graphics device (an error, once per call, and false without one).
bool RenderAlbedo(int32_t width, int32_t height, const MetaPassRecord* records, int32_t recordCount, uint8_t* output,
                  int32_t downsampleCount, int32_t dilationPasses, uint32_t flags, bool postProcess,
                  const MetaChartMap* chartMap);
bool RenderEmission(int32_t width, int32_t height, const MetaPassRecord* records, int32_t recordCount, uint8_t* output,
                    int32_t downsampleCount, int32_t dilationPasses, uint32_t flags, bool postProcess,
                    const MetaChartMap* chartMap);
// Where a terrain's GI quad lies: its rectangle st in the system over the terrain's own realtime lightmap
// scale-offset t, (st.x t.x, st.y t.y, st.z + st.x t.z, st.w + st.y t.w).
Vector4f GetTerrainLightmapSTInSystem(const ITerrainManager& terrains, const Vexil::Terrain& terrain,
                                      const Vector4f& st);
// Dilation at width x height (a chart map of another size is not used), then the halvings, into output.
void PostProcessMetaImage(const uint8_t* image, int32_t width, int32_t height, int32_t downsampleCount,
                          int32_t dilationPasses, uint8_t* output, const MetaChartMap* chartMap);
