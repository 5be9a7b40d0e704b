#pragma once
// Whether the device can sample a fixed-function stage's texture: 3D textures need the capability; every
// other dimension is always supported. The threaded client checks each stage before making a combiner set.
#include <cstdint>

namespace Tessary {
struct TextureStage;
}

bool IsStageTextureDimensionSupported(const Tessary::TextureStage& stage, int32_t dimension);
