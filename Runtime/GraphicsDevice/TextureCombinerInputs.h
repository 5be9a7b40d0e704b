#pragma once
// What a fixed-function pass's texture stages take from the properties (then the global ones): each stage's
// texture binding, its scale and offset and its constant colour, as the devices' threadable combiner call takes
// them. A stage without texture binds texture 0 (2D) with scale (1, 1) and offset 0.
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

namespace Tessary {
class PropertySheet;
struct TextureStage;
}  // namespace Tessary

void ResolveTextureCombinerInputs(const Tessary::TextureStage* stages, SInt32 count,
                                  const Tessary::PropertySheet* props, GfxTextureBinding* textures, Vector4f* scales,
                                  Vector4f* colors);
