/*
 * Turns float or gamma colours into the bytes an effect vertex stores, and looks up the vertex
 * declaration that matches a pass's channels.
 */
#include "Runtime/Rendering/EffectVertices.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/GraphicsDevice/VertexLayout.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"

#include <algorithm>

namespace {

// Clamping first keeps the cast within a byte: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut
// to 255.
uint8_t ToByte(float value) { return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

ColorRGBA32 EffectColorToRGBA32(const ColorRGBAf& color)
{
    return ColorRGBA32(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
}

ColorRGBA32 EffectColorForColorSpace(ColorRGBA32 color)
{
    if (GetActiveColorSpace() != 1)
        return color;
    // Goes through 0..1 floats and rounds back to a byte.
    auto linear = [](uint8_t value) { return ToByte(GammaToLinearSpace(float(value) / 255.0f)); };
    return ColorRGBA32(linear(color.r), linear(color.g), linear(color.b), color.a);
}

VertexDeclaration* GetEffectVertexDeclaration(GfxDevice& device, const ShaderChannelAssignment& channels)
{
    // Interned on every call: the registry is remade with the engine.
    return GetVertexLayoutRegistry()
        .InternDefault(kEffectVertexChannels)
        .GetVertexDeclaration(device, channels.sourceMap);
}
