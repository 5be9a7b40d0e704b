#include "Runtime/Shaders/BuiltinShaderParams.h"

#include "Runtime/Foundation/MemoryLabel.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char* const kInstanceMatrixNames[kBuiltinInstanceMatrixCount] = {
    "glstate_matrix_mvp", "glstate_matrix_modelview0",           "_Object2World",
    "_World2Object",      "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0",
    "_glesNormalMatrix",
};

const char* const kMatrixNames[kBuiltinMatrixCount] = {
    "vexil_MatrixV",
    "glstate_matrix_projection",
    "vexil_MatrixVP",
    "_WorldToCamera",
    "_CameraToWorld",
    "_World2Shadow",
    "_World2Shadow1",
    "_World2Shadow2",
    "_World2Shadow3",
    "vexil_LightmapMatrix",
    "_Projector",
    "_ProjectorDistance",
    "_ProjectorClip",
    "_GUIClipTextureMatrix",
    "_LightMatrix0",
    "vexil_CameraProjection",
    "vexil_CameraInvProjection",
};

const char* const kVectorNames[kBuiltinVectorCount] = {
    // 0: lights
    "vexil_LightColor0",
    "vexil_LightColor1",
    "vexil_LightColor2",
    "vexil_LightColor3",
    "vexil_LightColor4",
    "vexil_LightColor5",
    "vexil_LightColor6",
    "vexil_LightColor7",
    "vexil_LightPosition0",
    "vexil_LightPosition1",
    "vexil_LightPosition2",
    "vexil_LightPosition3",
    "vexil_LightPosition4",
    "vexil_LightPosition5",
    "vexil_LightPosition6",
    "vexil_LightPosition7",
    "vexil_SpotDirection0",
    "vexil_SpotDirection1",
    "vexil_SpotDirection2",
    "vexil_SpotDirection3",
    "vexil_SpotDirection4",
    "vexil_SpotDirection5",
    "vexil_SpotDirection6",
    "vexil_SpotDirection7",
    "vexil_LightAtten0",
    "vexil_LightAtten1",
    "vexil_LightAtten2",
    "vexil_LightAtten3",
    "vexil_LightAtten4",
    "vexil_LightAtten5",
    "vexil_LightAtten6",
    "vexil_LightAtten7",
    // 32: camera, screen, lighting
    "glstate_lightmodel_ambient",
    "_WorldSpaceLightPos0",
    "_LightColor0",
    "_WorldSpaceCameraPos",
    "_ProjectionParams",
    "_ScreenParams",
    "_ZBufferParams",
    "vexil_OrthoParams",
    "_LightPositionRange",
    "vexil_Ambient",
    "vexil_LightmapFade",
    // 43: shadows
    "_ShadowOffsets0",
    "_ShadowOffsets1",
    "_ShadowOffsets2",
    "_ShadowOffsets3",
    "_LightShadowData",
    "vexil_LightShadowBias",
    "_LightSplitsNear",
    "_LightSplitsFar",
    "vexil_ShadowSplitSpheres0",
    "vexil_ShadowSplitSpheres1",
    "vexil_ShadowSplitSpheres2",
    "vexil_ShadowSplitSpheres3",
    "vexil_ShadowSplitSqRadii",
    "vexil_ShadowCascadeScales",
    "vexil_ShadowFadeCenterAndType",
    // 58: per object
    "vexil_LODFade",
    "vexil_LightmapST",
    "vexil_DynamicLightmapST",
    "vexil_SHAr",
    "vexil_SHAg",
    "vexil_SHAb",
    "vexil_SHBr",
    "vexil_SHBg",
    "vexil_SHBb",
    "vexil_SHC",
    // 68: time, four-light data, fog, colour space
    "_Time",
    "_SinTime",
    "_CosTime",
    "_PiTime",
    "vexil_DeltaTime",
    "vexil_4LightPosX0",
    "vexil_4LightPosY0",
    "vexil_4LightPosZ0",
    "vexil_4LightAtten0",
    "vexil_FogStart",
    "vexil_FogEnd",
    "vexil_FogDensity",
    "vexil_FogColor",
    "vexil_FogParams",
    "vexil_ColorSpaceGrey",
    "vexil_ColorSpaceDouble",
    "vexil_ColorSpaceLuminance",
    "vexil_LightGammaCorrectionConsts",
    "vexil_NPOTScale",
    "vexil_CameraWorldClipPlanes0",
    "vexil_CameraWorldClipPlanes1",
    "vexil_CameraWorldClipPlanes2",
    "vexil_CameraWorldClipPlanes3",
    "vexil_CameraWorldClipPlanes4",
    "vexil_CameraWorldClipPlanes5",
    "vexil_AmbientSky",
    "vexil_AmbientEquator",
    "vexil_AmbientGround",
    "vexil_ColorSpaceDielectricSpec",
    "_PlanarReflection0",
    "_PlanarReflection1",
    "_PlanarReflection2",
    "_PlanarReflectionTangent0",
    "_PlanarReflectionTangent1",
    "_PlanarReflectionTangent2",
    "_PlanarReflectionBiTangent0",
    "_PlanarReflectionBiTangent1",
    "_PlanarReflectionBiTangent2",
    // 106: texel sizes of the built-in textures
    "white_TexelSize",
    "black_TexelSize",
    "red_TexelSize",
    "gray_TexelSize",
    "grey_TexelSize",
    "grayscaleRamp_TexelSize",
    "greyscaleRamp_TexelSize",
    "bump_TexelSize",
    "blackCube_TexelSize",
    "lightmap_TexelSize",
    "vexil_Lightmap_TexelSize",
    "vexil_LightmapInd_TexelSize",
    "vexil_DynamicLightmap_TexelSize",
    "vexil_DynamicLightmapDirectionality_TexelSize",
    "_LightTextureB0_TexelSize",
    "_GUIClipTexture_TexelSize",
    "_DitherMaskLOD_TexelSize",
    "_DitherMaskLOD2D_TexelSize",
    "vexil_RandomRotation16_TexelSize",
    "vexil_NHxRoughness_TexelSize",
    "vexil_SpecCube_TexelSize",
    // 127: decode values of the built-in textures, reflection probes
    "white_HDR",
    "black_HDR",
    "red_HDR",
    "gray_HDR",
    "grey_HDR",
    "grayscaleRamp_HDR",
    "greyscaleRamp_HDR",
    "bump_HDR",
    "blackCube_HDR",
    "lightmap_HDR",
    "vexil_Lightmap_HDR",
    "vexil_LightmapInd_HDR",
    "vexil_DynamicLightmap_HDR",
    "vexil_DynamicLightmapDirectionality_HDR",
    "_LightTextureB0_HDR",
    "_GUIClipTexture_HDR",
    "_DitherMaskLOD_HDR",
    "_DitherMaskLOD2D_HDR",
    "vexil_RandomRotation16_HDR",
    "vexil_NHxRoughness_HDR",
    "vexil_SpecCube0_HDR",
    "vexil_SpecCube0_BoxMax",
    "vexil_SpecCube0_BoxMin",
    "vexil_SpecCube0_ProbePosition",
    "vexil_SpecCube1_HDR",
    "vexil_SpecCube1_BoxMax",
    "vexil_SpecCube1_BoxMin",
    "vexil_SpecCube1_ProbePosition",
    // 155: the OpenGL ES fixed-function emulation
    "_glesFFColor",
    "_glesTextureEnvColor0",
    "_glesTextureEnvColor1",
    "_glesTextureEnvColor2",
    "_glesTextureEnvColor3",
    "_glesTextureST0",
    "_glesTextureST1",
    "_glesTextureST2",
    "_glesTextureST3",
    "_glesFrontMaterial.emission",
    "_glesFrontMaterial.ambient",
    "_glesFrontMaterial.diffuse",
    "_glesFrontMaterial.specular",
    "_glesFrontMaterial.shininess",
    "_glesAlphaTestReference",
    "_glesFogColor",
    "_glesFogParams",
    "_glesLightColor0",
    "_glesLightColor1",
    "_glesLightColor2",
    "_glesLightColor3",
    "_glesLightColor4",
    "_glesLightColor5",
    "_glesLightColor6",
    "_glesLightColor7",
};

const char* const kTextureNames[kBuiltinTextureCount] = {
    "white",
    "black",
    "red",
    "gray",
    "grey",
    "grayscaleRamp",
    "greyscaleRamp",
    "bump",
    "blackCube",
    "lightmap",
    "vexil_Lightmap",
    "vexil_LightmapInd",
    "vexil_DynamicLightmap",
    "vexil_DynamicDirectionality",
    "vexil_DynamicNormal",
    "_DitherMaskLOD",
    "_DitherMaskLOD2D",
    "vexil_RandomRotation16",
    "vexil_NHxRoughness",
    "vexil_SpecCube0",
    "vexil_SpecCube1",
    "_PlanarReflectionTex0",
    "_PlanarReflectionTex1",
    "_PlanarReflectionTex2",
};

struct NameAndIndex {
    const char* name;
    int32_t index;
};

// Further names that stand for an existing entry.
const NameAndIndex kVectorAliases[] = {
    {"glstate_light0_diffuse", 0},        {"glstate_light1_diffuse", 1},        {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3},        {"glstate_light0_position", 8},       {"glstate_light1_position", 9},
    {"glstate_light2_position", 10},      {"glstate_light3_position", 11},      {"glstate_light0_attenuation", 24},
    {"glstate_light1_attenuation", 25},   {"glstate_light2_attenuation", 26},   {"glstate_light3_attenuation", 27},
    {"glstate_light0_spotDirection", 16}, {"glstate_light1_spotDirection", 17}, {"glstate_light2_spotDirection", 18},
    {"glstate_light3_spotDirection", 19},
};
const NameAndIndex kMatrixAliases[] = {
    {"vexil_World2Shadow", 5},  {"vexil_World2Shadow0", 5}, {"vexil_World2Shadow1", 6},
    {"vexil_World2Shadow2", 7}, {"vexil_World2Shadow3", 8},
};

using NameTable = std::vector<NameAndIndex>;

struct NameTables {
    NameTable instanceMatrices;
    NameTable vectors;
    NameTable matrices;
    NameTable textures;
};

NameTables* s_Tables = nullptr;

bool NameLess(const NameAndIndex& a, const NameAndIndex& b) { return std::strcmp(a.name, b.name) < 0; }

void FillTable(NameTable& table, const char* const* names, int32_t count, const NameAndIndex* aliases,
               size_t aliasCount)
{
    table.reserve(size_t(count) + aliasCount);
    for (int32_t i = 0; i < count; ++i)
        table.push_back({names[i], i});
    for (size_t i = 0; i < aliasCount; ++i)
        table.push_back(aliases[i]);
    std::sort(table.begin(), table.end(), NameLess);
}

const NameTables& Tables()
{
    BuildBuiltinNameTables();
    return *s_Tables;
}

bool FindInTable(const NameTable& table, const char* name, int32_t& index)
{
    if (name == nullptr)
        return false;
    const NameAndIndex key{name, 0};
    auto found = std::lower_bound(table.begin(), table.end(), key, NameLess);
    if (found == table.end() || std::strcmp(found->name, name) != 0)
        return false;
    index = found->index;
    return true;
}

const char* NameIn(const char* const* names, int32_t count, int32_t index)
{
    return index >= 0 && index < count ? names[index] : "";
}

BuiltinShaderParamValues* s_Published = nullptr;

}  // namespace

void BuildBuiltinNameTables()
{
    if (s_Tables != nullptr)
        return;
    s_Tables = VexilNew<NameTables>(kMemShader);
    FillTable(s_Tables->instanceMatrices, kInstanceMatrixNames, kBuiltinInstanceMatrixCount, nullptr, 0);
    FillTable(s_Tables->vectors, kVectorNames, kBuiltinVectorCount, kVectorAliases, std::size(kVectorAliases));
    FillTable(s_Tables->matrices, kMatrixNames, kBuiltinMatrixCount, kMatrixAliases, std::size(kMatrixAliases));
    FillTable(s_Tables->textures, kTextureNames, kBuiltinTextureCount, nullptr, 0);
}

void DestroyBuiltinNameTables()
{
    VexilDelete(s_Tables, kMemShader);
    s_Tables = nullptr;
}

bool FindBuiltinInstanceMatrix(const char* name, int32_t& index)
{
    return FindInTable(Tables().instanceMatrices, name, index);
}
bool FindBuiltinVector(const char* name, int32_t& index) { return FindInTable(Tables().vectors, name, index); }
bool FindBuiltinMatrix(const char* name, int32_t& index) { return FindInTable(Tables().matrices, name, index); }
bool FindBuiltinTexture(const char* name, int32_t& index) { return FindInTable(Tables().textures, name, index); }

const char* GetBuiltinInstanceMatrixName(int32_t index)
{
    return NameIn(kInstanceMatrixNames, kBuiltinInstanceMatrixCount, index);
}
const char* GetBuiltinMatrixName(int32_t index) { return NameIn(kMatrixNames, kBuiltinMatrixCount, index); }
const char* GetBuiltinVectorName(int32_t index) { return NameIn(kVectorNames, kBuiltinVectorCount, index); }
const char* GetBuiltinTextureName(int32_t index) { return NameIn(kTextureNames, kBuiltinTextureCount, index); }

bool RegisterBuiltinInstanceMatrix(BuiltinInstanceMatrixParam (&table)[kBuiltinInstanceMatrixCount], const char* name,
                                   int32_t index, int32_t rows, int32_t columns, int32_t buffer)
{
    int32_t which = -1;
    if (!FindBuiltinInstanceMatrix(name, which))
        return false;
    table[which] = BuiltinInstanceMatrixParam{index, rows, columns, buffer};
    return true;
}

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    std::memset(m_Vectors, 0, sizeof(m_Vectors));
    std::memset(m_Matrices, 0, sizeof(m_Matrices));
    // Light positions start at (1, 0, 0, 0).
    for (int32_t i = 0; i < 8; ++i)
        m_Vectors[kShaderVecLightPosition0 + i].x = 1.0f;
}

void PublishBuiltinShaderParamValues(BuiltinShaderParamValues* values) { s_Published = values; }
BuiltinShaderParamValues* GetBuiltinShaderParamValues() { return s_Published; }
