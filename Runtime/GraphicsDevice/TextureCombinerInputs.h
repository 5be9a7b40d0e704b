#pragma once
// What a fixed-function pass's texture stages take from the properties (then the global ones): each stage's
// texture binding, its scale and offset and its constant colour, as the devices' threadable combiner call takes
// them. A stage without texture binds texture 0 (2D) with scale (1, 1) and offset 0.
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class GfxThreadableDevice;
namespace Tessary {
class PropertySheet;
struct TextureStage;
}  // namespace Tessary

// What a device's combiner handle stands for: the pass's stages, not copied (the pass outlives the handle).
struct TextureCombinerSet {
    SInt32 count;
    const Tessary::TextureStage* stages;
};

void ResolveTextureCombinerInputs(const Tessary::TextureStage* stages, SInt32 count,
                                  const Tessary::PropertySheet* props, GfxTextureBinding* textures, Vector4f* scales,
                                  Vector4f* colors);
// Resolves the set's inputs (at most four stages) and hands them to the device's threadable combiner call; a
// null handle does nothing.
void SetTextureCombinersFromProperties(GfxThreadableDevice& device, TextureCombinersHandle combiners,
                                       const Tessary::PropertySheet* props);
// Frees the set and clears the handle.
void DeleteTextureCombinerSet(TextureCombinersHandle& combiners);
