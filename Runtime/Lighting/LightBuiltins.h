#pragma once
// The built-in shader values that the drawing of lights writes, looked up by name once for every writer: the
// forward passes, a light's own colour, and the skybox's sun with the ambient it clears.
#include <cstdint>

struct LightBuiltinIndices {
    // -1 where a name is not a built-in, so that a writer can skip it.
    int32_t lightPosition = -1, lightColor = -1, positionsX = -1, positionsY = -1, positionsZ = -1, attenuations = -1,
            lightMatrix = -1;
    // The ambient harmonics: vexil_SHAr, SHAg, SHAb, SHBr, SHBg, SHBb and SHC.
    int32_t harmonics[7] = {-1, -1, -1, -1, -1, -1, -1};
    LightBuiltinIndices();
};

const LightBuiltinIndices& LightBuiltins();
