/*
 * Turns the names of the shader values that light drawing writes into indices and keeps them in
 * one shared table. The constructor does every name lookup, and the accessor's static object runs
 * that constructor on the first call, so later calls return the finished table without a lookup.
 */
#include "Runtime/Lighting/LightBuiltins.h"

#include "Runtime/Shaders/BuiltinShaderParams.h"

LightBuiltinIndices::LightBuiltinIndices()
{
    FindBuiltinVector("_WorldSpaceLightPos0", lightPosition);
    FindBuiltinVector("_LightColor0", lightColor);
    FindBuiltinVector("vexil_4LightPosX0", positionsX);
    FindBuiltinVector("vexil_4LightPosY0", positionsY);
    FindBuiltinVector("vexil_4LightPosZ0", positionsZ);
    FindBuiltinVector("vexil_4LightAtten0", attenuations);
    FindBuiltinMatrix("_LightMatrix0", lightMatrix);
    const char* const harmonicsNames[7] = {"vexil_SHAr", "vexil_SHAg", "vexil_SHAb", "vexil_SHBr",
                                           "vexil_SHBg", "vexil_SHBb", "vexil_SHC"};
    // The names' order fixes the slots: the three SHA vectors go to 0 to 2, the three SHB vectors
    // to 3 to 5 and SHC to 6.
    for (int i = 0; i < 7; ++i)
        FindBuiltinVector(harmonicsNames[i], harmonics[i]);
    FindBuiltinVector("_LightPositionRange", lightPositionRange);
    FindBuiltinVector("vexil_LightShadowBias", shadowBias);
    FindBuiltinVector("_LightShadowData", shadowData);
    FindBuiltinVector("vexil_ShadowFadeCenterAndType", shadowFadeCenter);
    const char* const offsetNames[4] = {"_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3"};
    for (int i = 0; i < 4; ++i)
        FindBuiltinVector(offsetNames[i], shadowOffsets[i]);
}

const LightBuiltinIndices& LightBuiltins()
{
    // The name tables do not change after they are built: the indices hold for the process.
    static const LightBuiltinIndices indices;
    return indices;
}
