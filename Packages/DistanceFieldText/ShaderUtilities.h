#pragma once
// What the text needs to know of its distance-field material: the property identifiers and keywords, how far
// the effects reach beyond a glyph (padding, extent), the scale ratios and whether the material masks.
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"

namespace SdfText {

struct ShaderUtilities : Transil::Object {
    TRANSIL_CLASS(ShaderUtilities);

    static int32_t ID_MainTex, ID_FaceColor, ID_FaceDilate, ID_Shininess, ID_UnderlayOffsetX, ID_UnderlayOffsetY,
        ID_UnderlayDilate, ID_UnderlaySoftness, ID_WeightNormal, ID_WeightBold, ID_OutlineWidth, ID_OutlineSoftness,
        ID_OutlineColor, ID_GradientScale, ID_ScaleX, ID_ScaleY, ID_PerspectiveFilter, ID_TextureWidth,
        ID_TextureHeight, ID_BevelAmount, ID_GlowColor, ID_GlowOffset, ID_GlowPower, ID_GlowOuter, ID_LightAngle,
        ID_EnvMap, ID_EnvMatrix, ID_EnvMatrixRotation, ID_MaskID, ID_MaskCoord, ID_MaskSoftnessX, ID_MaskSoftnessY,
        ID_VertexOffsetX, ID_VertexOffsetY, ID_StencilID, ID_StencilComp, ID_ShaderFlags, ID_ScaleRatio_A,
        ID_ScaleRatio_B, ID_ScaleRatio_C;
    static constexpr const char* Keyword_Bevel = "BEVEL_ON";
    static constexpr const char* Keyword_Glow = "GLOW_ON";
    static constexpr const char* Keyword_Underlay = "UNDERLAY_ON";
    static constexpr const char* Keyword_Ratios = "RATIOS_OFF";
    static constexpr const char* Keyword_MaskSoft = "MASK_SOFT";
    static constexpr const char* Keyword_MaskHard = "MASK_HARD";
    static float m_clamp;
    static bool isInitialized;

    static void GetShaderPropertyIDs();
    static void UpdateShaderRatios(VexilEngine::Material* mat, bool isBold);
    // A null or empty array, or a first material without a gradient scale: 4 with extra padding, else 0.
    static float GetPadding(Transil::Array<VexilEngine::Material*>* materials, bool enableExtraPadding, bool isBold);
    static float GetPaddingOne(VexilEngine::Material* material, bool enableExtraPadding, bool isBold);
    static VexilEngine::Vector4 GetFontExtent(VexilEngine::Material* material);
    static bool IsMaskingEnabled(VexilEngine::Material* material);

    // Through the material table; a null material has no property and no keyword.
    static bool Has(VexilEngine::Material* material, int32_t id);
    static float Get(VexilEngine::Material* material, int32_t id);
    static void Set(VexilEngine::Material* material, int32_t id, float value);
    static bool HasKeyword(VexilEngine::Material* material, const char* keyword);
    static bool HasTexture(VexilEngine::Material* material, int32_t id);
    static VexilEngine::Vector4 GetVector(VexilEngine::Material* material, int32_t id);
    static void SetMatrix(VexilEngine::Material* material, int32_t id, const VexilEngine::Matrix4x4& value);
};

}  // namespace SdfText
