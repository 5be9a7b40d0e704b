#pragma once
// The built-in shader values that the drawing of lights writes, grouped by purpose for every writer: the forward
// passes, a light's own colour, the skybox's sun with the ambient it clears, and the shadow maps with the values
// their receivers read. A view of the one list (BuiltinShaderParamList.h): every field is an entry's enum, fixed at
// build, so no writer looks a name up.
#include "Runtime/Shaders/BuiltinShaderParamList.h"

struct LightBuiltinIndices {
    BuiltinShaderVector lightPosition = kShaderVecWorldSpaceLightPos0, lightColor = kShaderVecPassLightColor,
                        positionsX = kShaderVecFourLightPosX0, positionsY = kShaderVecFourLightPosY0,
                        positionsZ = kShaderVecFourLightPosZ0, attenuations = kShaderVecFourLightAtten0;
    BuiltinShaderMatrix lightMatrix = kShaderMatLightMatrix0;
    // The ambient harmonics: vexil_SHAr, SHAg, SHAb, SHBr, SHBg, SHBb and SHC.
    BuiltinShaderVector harmonics[7] = {kShaderVecSHAr, kShaderVecSHAg, kShaderVecSHAb, kShaderVecSHBr,
                                        kShaderVecSHBg, kShaderVecSHBb, kShaderVecSHC};
    // The shadows': a point light's position and inverse range (_LightPositionRange), the casters' bias
    // (vexil_LightShadowBias), the receivers' strength and fade (_LightShadowData) and fade sphere
    // (vexil_ShadowFadeCenterAndType), and the soft taps' offsets (_ShadowOffsets0 to 3).
    BuiltinShaderVector lightPositionRange = kShaderVecLightPositionRange, shadowBias = kShaderVecLightShadowBias,
                        shadowData = kShaderVecLightShadowData, shadowFadeCenter = kShaderVecShadowFadeCenterAndType;
    BuiltinShaderVector shadowOffsets[4] = {kShaderVecShadowOffsets0, kShaderVecShadowOffsets1,
                                            kShaderVecShadowOffsets2, kShaderVecShadowOffsets3};
};

inline constexpr LightBuiltinIndices kLightBuiltins{};
constexpr const LightBuiltinIndices& LightBuiltins() { return kLightBuiltins; }
