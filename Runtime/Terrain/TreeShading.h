#pragma once
// What differs per mesh tree and frame: its fade into the billboard band, the bend that sways it with noise and
// tilts it with the wind, its colour, and the four directional light slots the tree shaders read. Main thread.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector4.h"

#include <vector>

class Light;

namespace Vexil {

// Q: 1 up to the billboard distance, easing to 0 at meshRangeEnd (billboard distance plus cross-fade C); 1 for
// a cross-fade of 0.
float TreeFade(float meshRangeEnd, float crossFade, float distanceSqr);
// The squash amount Q + (1 - Q) x 0.04.
inline float TreeSquashAmount(float fade) { return fade + (1.0f - fade) * 0.04f; }
// The sway of the noise (nx, nz in -0.69..0.79) by fade x bend x wind.w degrees, then the lean toward the
// horizontal wind by fade x bend x 7 x |wind.xz| degrees.
Quaternionf TreeBendRotation(float fade, float bendFactor, const Vector4f& wind, float noiseX, float noiseZ);
// Per channel (c x (l + 1)) >> 8, over 255.
Vector4f TreeInstanceColor(ColorRGBA32 color, ColorRGBA32 lightmapColor);

struct TreeLightSlots {
    Vector4f directions[4];
    ColorRGBAf colors[4];
};
// Slots 0.. from the first four lights (direction toward the light, final colour); colours past the light count
// zeroed, their directions kept.
void FillTreeLightSlots(const std::vector<Light*>& lights, TreeLightSlots& slots);
// The slots into the global shader properties "_TerrainTreeLightDirections0".."3" and
// "_TerrainTreeLightColors0".."3".
void SetTreeLightGlobals(const TreeLightSlots& slots);

}  // namespace Vexil
