#pragma once
// The built-in shader values that the drawing of lights writes, looked up by name once for every writer: the
// forward passes, a light's own colour, the skybox's sun with the ambient it clears, and the shadow maps with the
// values their receivers read.
#include <cstdint>

struct LightBuiltinIndices {
    // -1 where a name is not a built-in, so that a writer can skip it.
    int32_t lightPosition = -1, lightColor = -1, positionsX = -1, positionsY = -1, positionsZ = -1, attenuations = -1,
            lightMatrix = -1;
    // The ambient harmonics: vexil_SHAr, SHAg, SHAb, SHBr, SHBg, SHBb and SHC.
    int32_t harmonics[7] = {-1, -1, -1, -1, -1, -1, -1};
    // The shadows': a point light's position and inverse range (_LightPositionRange), the casters' bias
    // (vexil_LightShadowBias), the receivers' strength and fade (_LightShadowData) and fade sphere
    // (vexil_ShadowFadeCenterAndType), and the soft taps' offsets (_ShadowOffsets0 to 3).
    int32_t lightPositionRange = -1, shadowBias = -1, shadowData = -1, shadowFadeCenter = -1;
    int32_t shadowOffsets[4] = {-1, -1, -1, -1};
    LightBuiltinIndices();
};

const LightBuiltinIndices& LightBuiltins();
