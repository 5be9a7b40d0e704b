/*
 * Reads a distance-field material's settings through a replaceable table of calls and turns them
 * into scale ratios, padding, extents and a masking answer. The null-tolerant accessors (Has, Get,
 * Set and their kin) pick the table's entry or the Script fallback at each call. The public
 * calculations first run GetShaderPropertyIDs, because the shared static ids are 0 until then. For
 * padding, UpdateShaderRatios writes the ratios into the material, AddMaterialPadding reads them
 * back and widens the four sides in PaddingWork, and FinishPadding turns the widest side into the
 * result. Asking for padding therefore changes the material.
 */
#include "Packages/DistanceFieldText/ShaderUtilities.h"

#include "Packages/DistanceFieldText/Internal/SdfMaterialCalls.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SdfText {

using VexilEngine::Material;

TRANSIL_DEFINE_CLASS(ShaderUtilities, "SdfText", "ShaderUtilities", "Packages", Transil::Object)
{
    TRANSIL_METHOD(GetShaderPropertyIDs);
    TRANSIL_METHOD(UpdateShaderRatios);
    TRANSIL_METHOD(GetPadding);
    TRANSIL_METHOD_AS(GetPaddingOne, "GetPadding");
    TRANSIL_METHOD(GetFontExtent);
    TRANSIL_METHOD(IsMaskingEnabled);
}

int32_t ShaderUtilities::ID_MainTex, ShaderUtilities::ID_FaceColor, ShaderUtilities::ID_FaceDilate,
    ShaderUtilities::ID_Shininess, ShaderUtilities::ID_UnderlayOffsetX, ShaderUtilities::ID_UnderlayOffsetY,
    ShaderUtilities::ID_UnderlayDilate, ShaderUtilities::ID_UnderlaySoftness, ShaderUtilities::ID_WeightNormal,
    ShaderUtilities::ID_WeightBold, ShaderUtilities::ID_OutlineWidth, ShaderUtilities::ID_OutlineSoftness,
    ShaderUtilities::ID_OutlineColor, ShaderUtilities::ID_GradientScale, ShaderUtilities::ID_ScaleX,
    ShaderUtilities::ID_ScaleY, ShaderUtilities::ID_PerspectiveFilter, ShaderUtilities::ID_TextureWidth,
    ShaderUtilities::ID_TextureHeight, ShaderUtilities::ID_BevelAmount, ShaderUtilities::ID_GlowColor,
    ShaderUtilities::ID_GlowOffset, ShaderUtilities::ID_GlowPower, ShaderUtilities::ID_GlowOuter,
    ShaderUtilities::ID_LightAngle, ShaderUtilities::ID_EnvMap, ShaderUtilities::ID_EnvMatrix,
    ShaderUtilities::ID_EnvMatrixRotation, ShaderUtilities::ID_MaskID, ShaderUtilities::ID_MaskCoord,
    ShaderUtilities::ID_MaskSoftnessX, ShaderUtilities::ID_MaskSoftnessY, ShaderUtilities::ID_VertexOffsetX,
    ShaderUtilities::ID_VertexOffsetY, ShaderUtilities::ID_StencilID, ShaderUtilities::ID_StencilComp,
    ShaderUtilities::ID_ShaderFlags, ShaderUtilities::ID_ScaleRatio_A, ShaderUtilities::ID_ScaleRatio_B,
    ShaderUtilities::ID_ScaleRatio_C;
// Subtracted from the gradient scale before the ratios are formed: with a scale of 10, 9 / 10 =
// 0.9 of the range is left to the effects.
float ShaderUtilities::m_clamp = 1.0f;
bool ShaderUtilities::isInitialized = false;

namespace {

// Shared by the accessors below; an entry left null is replaced by the matching Script function at
// each call, so a table may fill in some entries and leave others out.
SdfMaterialCalls g_SdfMaterialCalls;

bool ScriptHasProperty(Material* material, int32_t id) { return material->HasProperty(id); }
float ScriptGetFloat(Material* material, int32_t id) { return material->GetFloat(id); }
void ScriptSetFloat(Material* material, int32_t id, float value) { material->SetFloat(id, value); }
bool ScriptHasTexture(Material* material, int32_t id) { return material->GetTexture(id) != nullptr; }
VexilEngine::Vector4 ScriptGetVector(Material* material, int32_t id) { return material->GetVector(id); }
void ScriptSetMatrix(Material* material, int32_t id, const VexilEngine::Matrix4x4& value)
{
    material->SetMatrix(id, value);
}
// Looks for an exact, case-sensitive match. The lengths are compared first, so the unit-by-unit
// loop cannot run past the end of the entry.
bool ScriptHasKeyword(Material* material, const char* keyword)
{
    Transil::Array<Transil::String*>* keywords = material->get_shaderKeywords();
    if (keywords == nullptr)
        return false;
    size_t length = std::strlen(keyword);
    for (Transil::String* entry : *keywords) {
        if (entry == nullptr || static_cast<size_t>(entry->Length()) != length)
            continue;
        bool same = true;
        for (size_t i = 0; i < length && same; ++i)
            same = entry->Chars()[i] == static_cast<char16_t>(keyword[i]);
        if (same)
            return true;
    }
    return false;
}

}  // namespace

void SetSdfMaterialCalls(const SdfMaterialCalls& calls) { g_SdfMaterialCalls = calls; }
const SdfMaterialCalls& GetSdfMaterialCalls() { return g_SdfMaterialCalls; }
void ResetSdfMaterialCalls() { g_SdfMaterialCalls = SdfMaterialCalls{}; }

bool ShaderUtilities::Has(Material* material, int32_t id)
{
    if (material == nullptr)
        return false;
    auto call = g_SdfMaterialCalls.hasProperty ? g_SdfMaterialCalls.hasProperty : &ScriptHasProperty;
    return call(material, id);
}

// A null material reads as 0, which lets UpdateShaderRatios run on one: the zero gradient scale
// turns the ratios off and Set writes nothing.
float ShaderUtilities::Get(Material* material, int32_t id)
{
    if (material == nullptr)
        return 0.0f;
    auto call = g_SdfMaterialCalls.getFloat ? g_SdfMaterialCalls.getFloat : &ScriptGetFloat;
    return call(material, id);
}

void ShaderUtilities::Set(Material* material, int32_t id, float value)
{
    if (material == nullptr)
        return;
    auto call = g_SdfMaterialCalls.setFloat ? g_SdfMaterialCalls.setFloat : &ScriptSetFloat;
    call(material, id, value);
}

bool ShaderUtilities::HasKeyword(Material* material, const char* keyword)
{
    if (material == nullptr)
        return false;
    auto call = g_SdfMaterialCalls.hasKeyword ? g_SdfMaterialCalls.hasKeyword : &ScriptHasKeyword;
    return call(material, keyword);
}

bool ShaderUtilities::HasTexture(Material* material, int32_t id)
{
    if (material == nullptr)
        return false;
    auto call = g_SdfMaterialCalls.hasTexture ? g_SdfMaterialCalls.hasTexture : &ScriptHasTexture;
    return call(material, id);
}

VexilEngine::Vector4 ShaderUtilities::GetVector(Material* material, int32_t id)
{
    if (material == nullptr)
        return VexilEngine::Vector4{0, 0, 0, 0};
    auto call = g_SdfMaterialCalls.getVector ? g_SdfMaterialCalls.getVector : &ScriptGetVector;
    return call(material, id);
}

void ShaderUtilities::SetMatrix(Material* material, int32_t id, const VexilEngine::Matrix4x4& value)
{
    if (material == nullptr)
        return;
    auto call = g_SdfMaterialCalls.setMatrix ? g_SdfMaterialCalls.setMatrix : &ScriptSetMatrix;
    call(material, id, value);
}

// Looks the ids up once; later calls return at the flag. The accessors take an id and do not call
// this, so code that passes an ID_ field must have run it first.
void ShaderUtilities::GetShaderPropertyIDs()
{
    if (isInitialized)
        return;
    isInitialized = true;
    auto id = [](const char* name) { return VexilEngine::Shader::PropertyToID(Transil::String::New(name)); };
    ID_MainTex = id("_MainTex");
    ID_FaceColor = id("_FaceColor");
    ID_FaceDilate = id("_FaceDilate");
    ID_Shininess = id("_FaceShininess");
    ID_UnderlayOffsetX = id("_UnderlayOffsetX");
    ID_UnderlayOffsetY = id("_UnderlayOffsetY");
    ID_UnderlayDilate = id("_UnderlayDilate");
    ID_UnderlaySoftness = id("_UnderlaySoftness");
    ID_WeightNormal = id("_WeightNormal");
    ID_WeightBold = id("_WeightBold");
    ID_OutlineWidth = id("_OutlineWidth");
    ID_OutlineSoftness = id("_OutlineSoftness");
    ID_OutlineColor = id("_OutlineColor");
    ID_GradientScale = id("_GradientScale");
    ID_ScaleX = id("_ScaleX");
    ID_ScaleY = id("_ScaleY");
    ID_PerspectiveFilter = id("_PerspectiveFilter");
    ID_TextureWidth = id("_TextureWidth");
    ID_TextureHeight = id("_TextureHeight");
    ID_BevelAmount = id("_Bevel");
    ID_GlowColor = id("_GlowColor");
    ID_GlowOffset = id("_GlowOffset");
    ID_GlowPower = id("_GlowPower");
    ID_GlowOuter = id("_GlowOuter");
    ID_LightAngle = id("_LightAngle");
    ID_EnvMap = id("_Cube");
    ID_EnvMatrix = id("_EnvMatrix");
    ID_EnvMatrixRotation = id("_EnvMatrixRotation");
    ID_MaskID = id("_MaskID");
    ID_MaskCoord = id("_MaskCoord");
    ID_MaskSoftnessX = id("_MaskSoftnessX");
    ID_MaskSoftnessY = id("_MaskSoftnessY");
    ID_VertexOffsetX = id("_VertexOffsetX");
    ID_VertexOffsetY = id("_VertexOffsetY");
    ID_StencilID = id("_Stencil");
    ID_StencilComp = id("_StencilComp");
    ID_ShaderFlags = id("_ShaderFlags");
    ID_ScaleRatio_A = id("_ScaleRatioA");
    ID_ScaleRatio_B = id("_ScaleRatioB");
    ID_ScaleRatio_C = id("_ScaleRatioC");
}

// Computes how far each group of effects must shrink to stay within the gradient and stores the
// results in the material. Ratio A covers the face and outline, B the glow and C the underlay; B
// and C are written only where the material has the matching offset property.
void ShaderUtilities::UpdateShaderRatios(Material* mat, bool isBold)
{
    GetShaderPropertyIDs();
    bool ratiosOff = HasKeyword(mat, Keyword_Ratios);
    float gradientScale = Get(mat, ID_GradientScale);
    float faceDilate = Get(mat, ID_FaceDilate);
    float outlineThickness = Get(mat, ID_OutlineWidth);
    float outlineSoftness = Get(mat, ID_OutlineSoftness);
    float weight = Get(mat, isBold ? ID_WeightBold : ID_WeightNormal);
    // A zero gradient scale would divide by zero: the ratios then stay 1.
    if (gradientScale == 0.0f)
        ratiosOff = true;
    // The weight counts as extra dilation, in units of half the gradient scale: weight 0.5 at
    // scale 10 adds 0.5 * 2 / 10 = 0.1. A zero scale takes the first branch and skips the
    // division.
    float t = ratiosOff && gradientScale == 0.0f ? faceDilate : faceDilate + weight * 2.0f / gradientScale;
    // Sums up to 1 leave the ratio at its largest. At scale 10, softness 0.4, width 0.8 and t 0.6
    // add up to 1.8, so the ratio is 9 / 18 = 0.5 and the scaled sum is 0.9, which is 9 / 10
    // again.
    float ratioA = ratiosOff ? 1.0f
                             : (gradientScale - m_clamp) /
                                   (gradientScale * std::max(1.0f, outlineSoftness + outlineThickness + t));
    Set(mat, ID_ScaleRatio_A, ratioA);
    if (Has(mat, ID_GlowOffset)) {
        float range = std::max(1.0f, Get(mat, ID_GlowOffset) + Get(mat, ID_GlowOuter));
        // The part of the range taken by t is not available to the glow: at scale 10, t 0.1 and
        // range 1 the ratio is (9 - 0.9) / 10 = 0.81. With t above 1 the numerator would turn
        // negative, and the inner max keeps the ratio at 0.
        float ratioB = ratiosOff ? 1.0f
                                 : std::max(0.0f, gradientScale - m_clamp - t * (gradientScale - m_clamp)) /
                                       (gradientScale * range);
        Set(mat, ID_ScaleRatio_B, ratioB);
    }
    if (Has(mat, ID_UnderlayOffsetX)) {
        // The longer axis decides, whatever its sign, since one ratio scales both offsets.
        float offset = std::max(std::fabs(Get(mat, ID_UnderlayOffsetX)), std::fabs(Get(mat, ID_UnderlayOffsetY)));
        float range = std::max(1.0f, offset + Get(mat, ID_UnderlayDilate) + Get(mat, ID_UnderlaySoftness));
        float ratioC = ratiosOff ? 1.0f
                                 : std::max(0.0f, gradientScale - m_clamp - t * (gradientScale - m_clamp)) /
                                       (gradientScale * range);
        Set(mat, ID_ScaleRatio_C, ratioC);
    }
}

namespace {

// The working values of the padding, carried from one material to the next.
struct PaddingWork {
    float ratioA = 0, faceDilate = 0, outlineSoftness = 0, outlineThickness = 0, ratioB = 0, glowOuter = 0,
          glowOffset = 0, ratioC = 0;
    float sides[4] = {0, 0, 0, 0};
};

// Widens the four sides by what one material needs. A value whose property or keyword is absent
// keeps what an earlier material put in w, so the order of the materials can matter.
void AddMaterialPadding(PaddingWork& w, Material* mat, float extra, bool isBold)
{
    using S = ShaderUtilities;
    // Has to come first: the ratios read below are the ones this call stores for the given weight.
    S::UpdateShaderRatios(mat, isBold);
    if (S::Has(mat, S::ID_ScaleRatio_A))
        w.ratioA = S::Get(mat, S::ID_ScaleRatio_A);
    if (S::Has(mat, S::ID_FaceDilate))
        w.faceDilate = w.ratioA * S::Get(mat, S::ID_FaceDilate);
    if (S::Has(mat, S::ID_OutlineSoftness))
        w.outlineSoftness = w.ratioA * S::Get(mat, S::ID_OutlineSoftness);
    if (S::Has(mat, S::ID_OutlineWidth))
        w.outlineThickness = w.ratioA * S::Get(mat, S::ID_OutlineWidth);
    if (S::Has(mat, S::ID_GlowOffset) && S::HasKeyword(mat, S::Keyword_Glow)) {
        if (S::Has(mat, S::ID_ScaleRatio_B))
            w.ratioB = S::Get(mat, S::ID_ScaleRatio_B);
        w.glowOuter = w.ratioB * S::Get(mat, S::ID_GlowOuter);
        w.glowOffset = w.ratioB * S::Get(mat, S::ID_GlowOffset);
    }
    // The wider of outline and glow counts, not their sum; the face dilation is part of both.
    float uniform =
        std::max(w.outlineThickness + w.outlineSoftness + w.faceDilate, w.glowOuter + w.glowOffset + w.faceDilate);
    if (S::Has(mat, S::ID_UnderlaySoftness) && S::HasKeyword(mat, S::Keyword_Underlay)) {
        if (S::Has(mat, S::ID_ScaleRatio_C))
            w.ratioC = S::Get(mat, S::ID_ScaleRatio_C);
        float offsetX = S::Get(mat, S::ID_UnderlayOffsetX);
        float offsetY = S::Get(mat, S::ID_UnderlayOffsetY);
        float base =
            w.faceDilate + w.ratioC * (S::Get(mat, S::ID_UnderlayDilate) + S::Get(mat, S::ID_UnderlaySoftness));
        // The underlay reaches further on the side it is shifted to. The sides face -X, -Y, +X and
        // +Y in turn: with base 0.2, ratio C 0.5 and offset X 0.6, side 0 gets max(0, 0.2 - 0.3) =
        // 0 and side 2 gets 0.5.
        w.sides[0] = std::max(w.sides[0], base - w.ratioC * offsetX);
        w.sides[1] = std::max(w.sides[1], base - w.ratioC * offsetY);
        w.sides[2] = std::max(w.sides[2], base + w.ratioC * offsetX);
        w.sides[3] = std::max(w.sides[3], base + w.ratioC * offsetY);
    }
    // The sides are still fractions of the gradient scale here, and 1 is the limit. As extra is 0
    // or 4 and a side is not below 0, a request for extra padding brings the sides to 1.
    for (float& side : w.sides)
        side = std::min(std::max(side, uniform) + extra, 1.0f);
}

// Takes the widest side, scales it by the first material's gradient and adds a margin of 0.25.
// Outline width 0.2 at scale 10, with no other effect or weight, gives ratio A 0.9, side 0.18, and
// 1.8 + 0.25 = 2.05.
float FinishPadding(const PaddingWork& w, Material* first)
{
    float gradientScale = ShaderUtilities::Get(first, ShaderUtilities::ID_GradientScale);
    float largest = 0.0f;
    for (float side : w.sides)
        largest = std::max(largest, side * gradientScale);
    return largest + 0.25f;
}

}  // namespace

float ShaderUtilities::GetPadding(Transil::Array<Material*>* materials, bool enableExtraPadding, bool isBold)
{
    GetShaderPropertyIDs();
    if (materials == nullptr || materials->Length() == 0 || !Has(materials->Get(0), ID_GradientScale))
        return enableExtraPadding ? 4.0f : 0.0f;
    PaddingWork work;
    float extra = enableExtraPadding ? 4.0f : 0.0f;
    for (Material* mat : *materials)
        AddMaterialPadding(work, mat, extra, isBold);
    return FinishPadding(work, materials->Get(0));
}

float ShaderUtilities::GetPaddingOne(Material* material, bool enableExtraPadding, bool isBold)
{
    GetShaderPropertyIDs();
    if (!Has(material, ID_GradientScale))
        return enableExtraPadding ? 4.0f : 0.0f;
    PaddingWork work;
    AddMaterialPadding(work, material, enableExtraPadding ? 4.0f : 0.0f, isBold);
    return FinishPadding(work, material);
}

// Gives the same extent for the four sides, from face and outline alone. It reads ratio A as
// stored and does not refresh it, so UpdateShaderRatios has to have run for the current settings.
// Ratio 0.9, dilation 0.1 and width 0.2 at scale 10 give 0.27 * 10 = 2.7.
VexilEngine::Vector4 ShaderUtilities::GetFontExtent(Material* material)
{
    GetShaderPropertyIDs();
    if (!Has(material, ID_GradientScale))
        return VexilEngine::Vector4{0, 0, 0, 0};
    float ratioA = Get(material, ID_ScaleRatio_A);
    float e = std::min(1.0f, ratioA * Get(material, ID_FaceDilate) + ratioA * Get(material, ID_OutlineWidth)) *
              Get(material, ID_GradientScale);
    return VexilEngine::Vector4{e, e, e, e};
}

bool ShaderUtilities::IsMaskingEnabled(Material* material)
{
    GetShaderPropertyIDs();
    if (!Has(material, ID_MaskCoord))
        return false;
    return HasKeyword(material, Keyword_MaskSoft) || HasKeyword(material, Keyword_MaskHard);
}

}  // namespace SdfText
