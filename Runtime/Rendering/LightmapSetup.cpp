/*
 * Turns a renderer's packed lightmap indices into global shader state: first the keywords that
 * pick the shader variant, then the lightmap textures in the built-in slots. The state is global
 * and stays until the next call, so SetupLightmaps has to run before the draws of each renderer
 * whose indices differ. Modes and textures are asked of the settings hooks on each call, nothing
 * is cached here. The decode vectors do not depend on the renderer and are set separately.
 */
#include "Runtime/Rendering/LightmapSetup.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Rendering/LightmapSettingsHooks.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/PixelAccess.h"
#include "Runtime/Textures/Texture.h"

VEXIL_DEFINE_SEAM_TABLE(LightmapSettingsHooks)

namespace {

// The lightmap mode for rendering: never dual lightmaps here.
constexpr int kLightmapModeForRendering = 0;

// The keyword bits lie in 64-bit words: the index's upper part picks the word, its low six bits
// the bit. Index 17 is bit 17 of word 0, index 70 would be bit 6 of word 1.
void SetKeyword(Tessary::GlobalProperties& globals, int index, bool on)
{
    const uint64_t bit = uint64_t(1) << (index & 63);
    if (on)
        globals.globalKeywords[index >> 6] |= bit;
    else
        globals.globalKeywords[index >> 6] &= ~bit;
}

// Binds the texture (null unbinds) to the built-in texture slot; its vectors are left alone.
void BindBuiltinTexture(BuiltinShaderParamValues& values, BuiltinShaderTexture slot, Texture* texture)
{
    values.GetTexEnvParam(slot)->SetTextureWithParams(texture, nullptr, -1, nullptr, -1);
}

// Picks the one directional keyword to switch on. Without a lightmap the settings are not asked,
// and a run-time mode of 2 wins over the settings' mode: with the rendering mode constant at 0 it
// yields the off keyword even if the settings say separate.
int DirectionalKeyword(bool anyLightmap)
{
    if (!anyLightmap)
        return kKeywordDirLightmapOff;
    if (s_LightmapSettingsHooks.runtimeLightmapsMode() == 2)
        return kLightmapModeForRendering == 2 ? kKeywordDirLightmapCombined : kKeywordDirLightmapOff;
    switch (s_LightmapSettingsHooks.lightmapsMode()) {
    case 2:
        return kKeywordDirLightmapSeparate;
    case 1:
        return kKeywordDirLightmapCombined;
    default:
        return kKeywordDirLightmapOff;
    }
}

}  // namespace

void SetupLightmaps(uint32_t lightmapIndices)
{
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (globals == nullptr)
        return;
    const uint32_t staticIndex = StaticLightmapIndex(lightmapIndices);
    const uint32_t dynamicIndex = DynamicLightmapIndex(lightmapIndices);
    // The two halves are tested differently: the static index must lie below the limit, so marker
    // values such as 0xFFFE also count as no lightmap, while the dynamic one is compared with a
    // single value.
    const bool hasStatic = staticIndex < kLightmapIndexLimit;
    const bool hasDynamic = dynamicIndex != kNoLightmapIndex;
    const int directional = DirectionalKeyword(hasStatic || hasDynamic);
    SetKeyword(*globals, kKeywordDirLightmapOff, directional == kKeywordDirLightmapOff);
    SetKeyword(*globals, kKeywordDirLightmapCombined, directional == kKeywordDirLightmapCombined);
    SetKeyword(*globals, kKeywordDirLightmapSeparate, directional == kKeywordDirLightmapSeparate);
    SetKeyword(*globals, kKeywordLightmapOff, !hasStatic);
    SetKeyword(*globals, kKeywordLightmapOn, hasStatic);
    SetKeyword(*globals, kKeywordDynamicLightmapOff, !hasDynamic);
    SetKeyword(*globals, kKeywordDynamicLightmapOn, hasDynamic);
    // Leaves only after the keywords are written, since the previous renderer's must be cleared
    // even when this one has no lightmap. Its textures stay bound.
    if (!hasStatic && !hasDynamic)
        return;
    BuiltinShaderParamValues* values = GetBuiltinShaderParamValues();
    if (values == nullptr)
        return;
    if (hasStatic) {
        Texture* lightmap = nullptr;
        Texture* indirect = nullptr;
        s_LightmapSettingsHooks.staticLightmaps(int(staticIndex), lightmap, indirect);
        BindBuiltinTexture(*values, kShaderTexLightmap, lightmap);
        BindBuiltinTexture(*values, kShaderTexLightmapInd, indirect);
    }
    if (hasDynamic) {
        Texture* lightmap = nullptr;
        Texture* directionality = nullptr;
        Texture* normal = nullptr;
        s_LightmapSettingsHooks.dynamicLightmaps(int(dynamicIndex), lightmap, directionality, normal);
        BindBuiltinTexture(*values, kShaderTexDynamicLightmap, lightmap);
        const int mode = s_LightmapSettingsHooks.lightmapsMode();
        // In mode 0 the directionality and normal slots keep what they held, and in mode 1 the
        // normal slot does.
        if (mode != 0)
            BindBuiltinTexture(*values, kShaderTexDynamicDirectionality, directionality);
        if (mode == 2)
            BindBuiltinTexture(*values, kShaderTexDynamicNormal, normal);
    }
}

void SetLightmapDecodeValues(bool linearColorSpace)
{
    BuiltinShaderParamValues* values = GetBuiltinShaderParamValues();
    if (values == nullptr)
        return;
    int32_t encoding = 0;
    bool textureLinear = false;
    // The texture counts as linear only if both the frame and the texture's own colour space say
    // so.
    if (const Texture* lightmap = s_LightmapSettingsHooks.firstLightmap()) {
        encoding = lightmap->GetUsageMode();
        textureLinear = linearColorSpace && lightmap->GetColorSpace() != 0;
    }
    values->SetVectorParam(kShaderVecLightmapHDR, TextureDecodeValuesForEncoding(encoding, textureLinear, 1.0f));
    values->SetVectorParam(kShaderVecDynamicLightmapHDR, GetRealtimeLightmapDecodeValues(linearColorSpace));
}

Vector4f GetRealtimeLightmapDecodeValues(bool linearColorSpace)
{
    return Vector4f(5.0f, linearColorSpace ? 1.0f : 0.45454547f, 0.0f, 0.0f);
}
