#pragma once
// The vertex of the screen effects (GUI textures, lens flares, halos): position, an RGBA32 colour and one
// texture coordinate, 24 bytes (channel mask 13), written into the device's dynamic vertex chunks, and the
// colour conversions they share. Main thread.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Serialization/SerializationTypes.h"

class GfxDevice;
class VertexDeclaration;
struct ShaderChannelAssignment;

struct EffectVertex {
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(EffectVertex) == 24, "the effect vertices are 24 bytes");

constexpr UInt32 kEffectVertexChannels = 13;  // position, colour, texcoord 0

// Each channel clamped to 0..1, times 255, plus 0.5, truncated.
ColorRGBA32 EffectColorToRGBA32(const ColorRGBAf& color);
// In linear colour space (active colour space 1) r, g and b converted from gamma to linear; alpha kept.
ColorRGBA32 EffectColorForColorSpace(ColorRGBA32 color);
// The declaration of the effect vertex for the channels a pass asks for.
VertexDeclaration* GetEffectVertexDeclaration(GfxDevice& device, const ShaderChannelAssignment& channels);
