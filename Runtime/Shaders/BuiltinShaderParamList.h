/*
 * Turns each list of built-in values into index constants. A list is a macro that applies its
 * argument X to every entry, so the code below expands the same list twice: once with a macro that
 * counts, once with one that makes an enumerator. An entry's position is therefore its index,
 * starting from 0 in each of the four main lists. The two alias lists are not expanded here and
 * take up no index. Comments inside a list must be block comments: the lines are joined by
 * backslashes, and a line comment would swallow the rest of the list.
 */
#pragma once
// The one list of the built-in shader values: every entry of the value block in block order, each with the
// identifier the engine writes it by and the name shaders read it by, then the further names that stand for an
// entry. The enums below and the name tables in BuiltinShaderParams.cpp are both made from these lists, so an
// index cannot drift from its name; an engine writer names its entry by the enum (kShaderVecFogColor), never by
// its text, and a count that misses an entry does not build. A new entry goes at the end of its group, and the
// group's count moves with it (the value block is sized by the counts).
#include <cstdint>

// clang-format off
// Per-draw matrices the device computes; programs receive them through dedicated records, never through
// property lookups.
#define VEXIL_BUILTIN_INSTANCE_MATRICES(X) \
    X(MVP, "glstate_matrix_mvp") \
    X(MV, "glstate_matrix_modelview0") \
    X(M, "_Object2World") \
    X(InvM, "_World2Object") \
    X(TransMV, "glstate_matrix_transpose_modelview0") \
    X(InvTransMV, "glstate_matrix_invtrans_modelview0") \
    X(NormalMatrix, "_glesNormalMatrix")

// Matrices, column-major.
#define VEXIL_BUILTIN_MATRICES(X) \
    X(View, "vexil_MatrixV") \
    X(Proj, "glstate_matrix_projection") \
    X(ViewProj, "vexil_MatrixVP") \
    X(WorldToCamera, "_WorldToCamera") \
    X(CameraToWorld, "_CameraToWorld") \
    X(WorldToShadow, "_World2Shadow") \
    X(WorldToShadow1, "_World2Shadow1") \
    X(WorldToShadow2, "_World2Shadow2") \
    X(WorldToShadow3, "_World2Shadow3") \
    X(LightmapMatrix, "vexil_LightmapMatrix") \
    X(Projector, "_Projector") \
    X(ProjectorDistance, "_ProjectorDistance") \
    X(ProjectorClip, "_ProjectorClip") \
    X(GUIClipTexture, "_GUIClipTextureMatrix") \
    X(LightMatrix0, "_LightMatrix0") \
    X(CameraProjection, "vexil_CameraProjection") \
    X(CameraInvProjection, "vexil_CameraInvProjection")

// Vectors. Runs of numbered entries are indexed by offset from their first (static_asserts below).
#define VEXIL_BUILTIN_VECTORS(X) \
    /* 0: lights of the fixed-function and vertex-lit paths, eight of each */ \
    X(LightColor0, "vexil_LightColor0") \
    X(LightColor1, "vexil_LightColor1") \
    X(LightColor2, "vexil_LightColor2") \
    X(LightColor3, "vexil_LightColor3") \
    X(LightColor4, "vexil_LightColor4") \
    X(LightColor5, "vexil_LightColor5") \
    X(LightColor6, "vexil_LightColor6") \
    X(LightColor7, "vexil_LightColor7") \
    X(LightPosition0, "vexil_LightPosition0") \
    X(LightPosition1, "vexil_LightPosition1") \
    X(LightPosition2, "vexil_LightPosition2") \
    X(LightPosition3, "vexil_LightPosition3") \
    X(LightPosition4, "vexil_LightPosition4") \
    X(LightPosition5, "vexil_LightPosition5") \
    X(LightPosition6, "vexil_LightPosition6") \
    X(LightPosition7, "vexil_LightPosition7") \
    X(SpotDirection0, "vexil_SpotDirection0") \
    X(SpotDirection1, "vexil_SpotDirection1") \
    X(SpotDirection2, "vexil_SpotDirection2") \
    X(SpotDirection3, "vexil_SpotDirection3") \
    X(SpotDirection4, "vexil_SpotDirection4") \
    X(SpotDirection5, "vexil_SpotDirection5") \
    X(SpotDirection6, "vexil_SpotDirection6") \
    X(SpotDirection7, "vexil_SpotDirection7") \
    X(LightAtten0, "vexil_LightAtten0") \
    X(LightAtten1, "vexil_LightAtten1") \
    X(LightAtten2, "vexil_LightAtten2") \
    X(LightAtten3, "vexil_LightAtten3") \
    X(LightAtten4, "vexil_LightAtten4") \
    X(LightAtten5, "vexil_LightAtten5") \
    X(LightAtten6, "vexil_LightAtten6") \
    X(LightAtten7, "vexil_LightAtten7") \
    /* 32: camera, screen, lighting */ \
    X(LightModelAmbient, "glstate_lightmodel_ambient") \
    X(WorldSpaceLightPos0, "_WorldSpaceLightPos0") \
    X(PassLightColor, "_LightColor0") \
    X(WorldSpaceCameraPos, "_WorldSpaceCameraPos") \
    X(ProjectionParams, "_ProjectionParams") \
    X(ScreenParams, "_ScreenParams") \
    X(ZBufferParams, "_ZBufferParams") \
    X(OrthoParams, "vexil_OrthoParams") \
    X(LightPositionRange, "_LightPositionRange") \
    X(Ambient, "vexil_Ambient") \
    X(LightmapFade, "vexil_LightmapFade") \
    /* 43: shadows */ \
    X(ShadowOffsets0, "_ShadowOffsets0") \
    X(ShadowOffsets1, "_ShadowOffsets1") \
    X(ShadowOffsets2, "_ShadowOffsets2") \
    X(ShadowOffsets3, "_ShadowOffsets3") \
    X(LightShadowData, "_LightShadowData") \
    X(LightShadowBias, "vexil_LightShadowBias") \
    X(LightSplitsNear, "_LightSplitsNear") \
    X(LightSplitsFar, "_LightSplitsFar") \
    X(ShadowSplitSpheres0, "vexil_ShadowSplitSpheres0") \
    X(ShadowSplitSpheres1, "vexil_ShadowSplitSpheres1") \
    X(ShadowSplitSpheres2, "vexil_ShadowSplitSpheres2") \
    X(ShadowSplitSpheres3, "vexil_ShadowSplitSpheres3") \
    X(ShadowSplitSqRadii, "vexil_ShadowSplitSqRadii") \
    X(ShadowCascadeScales, "vexil_ShadowCascadeScales") \
    X(ShadowFadeCenterAndType, "vexil_ShadowFadeCenterAndType") \
    /* 58: per object */ \
    X(LODFade, "vexil_LODFade") \
    X(LightmapST, "vexil_LightmapST") \
    X(DynamicLightmapST, "vexil_DynamicLightmapST") \
    X(SHAr, "vexil_SHAr") \
    X(SHAg, "vexil_SHAg") \
    X(SHAb, "vexil_SHAb") \
    X(SHBr, "vexil_SHBr") \
    X(SHBg, "vexil_SHBg") \
    X(SHBb, "vexil_SHBb") \
    X(SHC, "vexil_SHC") \
    /* 68: time, four-light data, fog, colour space */ \
    X(Time, "_Time") \
    X(SinTime, "_SinTime") \
    X(CosTime, "_CosTime") \
    X(PiTime, "_PiTime") \
    X(DeltaTime, "vexil_DeltaTime") \
    X(FourLightPosX0, "vexil_4LightPosX0") \
    X(FourLightPosY0, "vexil_4LightPosY0") \
    X(FourLightPosZ0, "vexil_4LightPosZ0") \
    X(FourLightAtten0, "vexil_4LightAtten0") \
    X(FogStart, "vexil_FogStart") \
    X(FogEnd, "vexil_FogEnd") \
    X(FogDensity, "vexil_FogDensity") \
    X(FogColor, "vexil_FogColor") \
    X(FogParams, "vexil_FogParams") \
    X(ColorSpaceGrey, "vexil_ColorSpaceGrey") \
    X(ColorSpaceDouble, "vexil_ColorSpaceDouble") \
    X(ColorSpaceLuminance, "vexil_ColorSpaceLuminance") \
    X(LightGammaCorrectionConsts, "vexil_LightGammaCorrectionConsts") \
    X(NPOTScale, "vexil_NPOTScale") \
    X(CameraWorldClipPlanes0, "vexil_CameraWorldClipPlanes0") \
    X(CameraWorldClipPlanes1, "vexil_CameraWorldClipPlanes1") \
    X(CameraWorldClipPlanes2, "vexil_CameraWorldClipPlanes2") \
    X(CameraWorldClipPlanes3, "vexil_CameraWorldClipPlanes3") \
    X(CameraWorldClipPlanes4, "vexil_CameraWorldClipPlanes4") \
    X(CameraWorldClipPlanes5, "vexil_CameraWorldClipPlanes5") \
    X(AmbientSky, "vexil_AmbientSky") \
    X(AmbientEquator, "vexil_AmbientEquator") \
    X(AmbientGround, "vexil_AmbientGround") \
    X(ColorSpaceDielectricSpec, "vexil_ColorSpaceDielectricSpec") \
    X(PlanarReflection0, "_PlanarReflection0") \
    X(PlanarReflection1, "_PlanarReflection1") \
    X(PlanarReflection2, "_PlanarReflection2") \
    X(PlanarReflectionTangent0, "_PlanarReflectionTangent0") \
    X(PlanarReflectionTangent1, "_PlanarReflectionTangent1") \
    X(PlanarReflectionTangent2, "_PlanarReflectionTangent2") \
    X(PlanarReflectionBiTangent0, "_PlanarReflectionBiTangent0") \
    X(PlanarReflectionBiTangent1, "_PlanarReflectionBiTangent1") \
    X(PlanarReflectionBiTangent2, "_PlanarReflectionBiTangent2") \
    /* 106: texel sizes of the built-in textures */ \
    X(WhiteTexelSize, "white_TexelSize") \
    X(BlackTexelSize, "black_TexelSize") \
    X(RedTexelSize, "red_TexelSize") \
    X(GrayTexelSize, "gray_TexelSize") \
    X(GreyTexelSize, "grey_TexelSize") \
    X(GrayscaleRampTexelSize, "grayscaleRamp_TexelSize") \
    X(GreyscaleRampTexelSize, "greyscaleRamp_TexelSize") \
    X(BumpTexelSize, "bump_TexelSize") \
    X(BlackCubeTexelSize, "blackCube_TexelSize") \
    X(LightmapLegacyTexelSize, "lightmap_TexelSize") \
    X(LightmapTexelSize, "vexil_Lightmap_TexelSize") \
    X(LightmapIndTexelSize, "vexil_LightmapInd_TexelSize") \
    X(DynamicLightmapTexelSize, "vexil_DynamicLightmap_TexelSize") \
    X(DynamicLightmapDirectionalityTexelSize, "vexil_DynamicLightmapDirectionality_TexelSize") \
    X(LightTextureB0TexelSize, "_LightTextureB0_TexelSize") \
    X(GUIClipTextureTexelSize, "_GUIClipTexture_TexelSize") \
    X(DitherMaskLODTexelSize, "_DitherMaskLOD_TexelSize") \
    X(DitherMaskLOD2DTexelSize, "_DitherMaskLOD2D_TexelSize") \
    X(RandomRotation16TexelSize, "vexil_RandomRotation16_TexelSize") \
    X(NHxRoughnessTexelSize, "vexil_NHxRoughness_TexelSize") \
    X(SpecCubeTexelSize, "vexil_SpecCube_TexelSize") \
    /* 127: decode values of the built-in textures, reflection probes */ \
    X(WhiteHDR, "white_HDR") \
    X(BlackHDR, "black_HDR") \
    X(RedHDR, "red_HDR") \
    X(GrayHDR, "gray_HDR") \
    X(GreyHDR, "grey_HDR") \
    X(GrayscaleRampHDR, "grayscaleRamp_HDR") \
    X(GreyscaleRampHDR, "greyscaleRamp_HDR") \
    X(BumpHDR, "bump_HDR") \
    X(BlackCubeHDR, "blackCube_HDR") \
    X(LightmapLegacyHDR, "lightmap_HDR") \
    X(LightmapHDR, "vexil_Lightmap_HDR") \
    X(LightmapIndHDR, "vexil_LightmapInd_HDR") \
    X(DynamicLightmapHDR, "vexil_DynamicLightmap_HDR") \
    X(DynamicLightmapDirectionalityHDR, "vexil_DynamicLightmapDirectionality_HDR") \
    X(LightTextureB0HDR, "_LightTextureB0_HDR") \
    X(GUIClipTextureHDR, "_GUIClipTexture_HDR") \
    X(DitherMaskLODHDR, "_DitherMaskLOD_HDR") \
    X(DitherMaskLOD2DHDR, "_DitherMaskLOD2D_HDR") \
    X(RandomRotation16HDR, "vexil_RandomRotation16_HDR") \
    X(NHxRoughnessHDR, "vexil_NHxRoughness_HDR") \
    X(SpecCube0HDR, "vexil_SpecCube0_HDR") \
    X(SpecCube0BoxMax, "vexil_SpecCube0_BoxMax") \
    X(SpecCube0BoxMin, "vexil_SpecCube0_BoxMin") \
    X(SpecCube0ProbePosition, "vexil_SpecCube0_ProbePosition") \
    X(SpecCube1HDR, "vexil_SpecCube1_HDR") \
    X(SpecCube1BoxMax, "vexil_SpecCube1_BoxMax") \
    X(SpecCube1BoxMin, "vexil_SpecCube1_BoxMin") \
    X(SpecCube1ProbePosition, "vexil_SpecCube1_ProbePosition") \
    /* 155: the OpenGL ES fixed-function emulation */ \
    X(FFColor, "_glesFFColor") \
    X(FFTextureEnvColor0, "_glesTextureEnvColor0") \
    X(FFTextureEnvColor1, "_glesTextureEnvColor1") \
    X(FFTextureEnvColor2, "_glesTextureEnvColor2") \
    X(FFTextureEnvColor3, "_glesTextureEnvColor3") \
    X(FFTextureST0, "_glesTextureST0") \
    X(FFTextureST1, "_glesTextureST1") \
    X(FFTextureST2, "_glesTextureST2") \
    X(FFTextureST3, "_glesTextureST3") \
    X(FFMaterialEmission, "_glesFrontMaterial.emission") \
    X(FFMaterialAmbient, "_glesFrontMaterial.ambient") \
    X(FFMaterialDiffuse, "_glesFrontMaterial.diffuse") \
    X(FFMaterialSpecular, "_glesFrontMaterial.specular") \
    X(FFMaterialShininess, "_glesFrontMaterial.shininess") \
    X(FFAlphaTestReference, "_glesAlphaTestReference") \
    X(FFFogColor, "_glesFogColor") \
    X(FFFogParams, "_glesFogParams") \
    X(FFLightColor0, "_glesLightColor0") \
    X(FFLightColor1, "_glesLightColor1") \
    X(FFLightColor2, "_glesLightColor2") \
    X(FFLightColor3, "_glesLightColor3") \
    X(FFLightColor4, "_glesLightColor4") \
    X(FFLightColor5, "_glesLightColor5") \
    X(FFLightColor6, "_glesLightColor6") \
    X(FFLightColor7, "_glesLightColor7")

// Texture environments.
#define VEXIL_BUILTIN_TEXTURES(X) \
    X(White, "white") \
    X(Black, "black") \
    X(Red, "red") \
    X(Gray, "gray") \
    X(Grey, "grey") \
    X(GrayscaleRamp, "grayscaleRamp") \
    X(GreyscaleRamp, "greyscaleRamp") \
    X(Bump, "bump") \
    X(BlackCube, "blackCube") \
    X(LightmapLegacy, "lightmap") \
    X(Lightmap, "vexil_Lightmap") \
    X(LightmapInd, "vexil_LightmapInd") \
    X(DynamicLightmap, "vexil_DynamicLightmap") \
    X(DynamicDirectionality, "vexil_DynamicDirectionality") \
    X(DynamicNormal, "vexil_DynamicNormal") \
    X(DitherMaskLOD, "_DitherMaskLOD") \
    X(DitherMaskLOD2D, "_DitherMaskLOD2D") \
    X(RandomRotation16, "vexil_RandomRotation16") \
    X(NHxRoughness, "vexil_NHxRoughness") \
    X(SpecCube0, "vexil_SpecCube0") \
    X(SpecCube1, "vexil_SpecCube1") \
    X(PlanarReflectionTex0, "_PlanarReflectionTex0") \
    X(PlanarReflectionTex1, "_PlanarReflectionTex1") \
    X(PlanarReflectionTex2, "_PlanarReflectionTex2")

// Further names of vectors: the entry they stand for, then the name.
#define VEXIL_BUILTIN_VECTOR_ALIASES(X) \
    X(LightColor0, "glstate_light0_diffuse") \
    X(LightColor1, "glstate_light1_diffuse") \
    X(LightColor2, "glstate_light2_diffuse") \
    X(LightColor3, "glstate_light3_diffuse") \
    X(LightPosition0, "glstate_light0_position") \
    X(LightPosition1, "glstate_light1_position") \
    X(LightPosition2, "glstate_light2_position") \
    X(LightPosition3, "glstate_light3_position") \
    X(LightAtten0, "glstate_light0_attenuation") \
    X(LightAtten1, "glstate_light1_attenuation") \
    X(LightAtten2, "glstate_light2_attenuation") \
    X(LightAtten3, "glstate_light3_attenuation") \
    X(SpotDirection0, "glstate_light0_spotDirection") \
    X(SpotDirection1, "glstate_light1_spotDirection") \
    X(SpotDirection2, "glstate_light2_spotDirection") \
    X(SpotDirection3, "glstate_light3_spotDirection")

// Further names of matrices.
#define VEXIL_BUILTIN_MATRIX_ALIASES(X) \
    X(WorldToShadow, "vexil_World2Shadow") \
    X(WorldToShadow, "vexil_World2Shadow0") \
    X(WorldToShadow1, "vexil_World2Shadow1") \
    X(WorldToShadow2, "vexil_World2Shadow2") \
    X(WorldToShadow3, "vexil_World2Shadow3")

// clang-format on

#define VEXIL_BUILTIN_COUNT_ENTRY(id, name) +1
// Each count expands to 0 +1 +1 and so on, one +1 per entry; the leading 0 keeps the expression
// valid even for an empty list. The results are compile-time constants, so they can size arrays
// and be checked by the assertion below.
enum : int32_t {
    // 7 entries, so valid indices run from 0 (MVP) to 6 (NormalMatrix). They are counted apart
    // from the other matrices and share no index range with them.
    kBuiltinInstanceMatrixCount = 0 VEXIL_BUILTIN_INSTANCE_MATRICES(VEXIL_BUILTIN_COUNT_ENTRY),
    // 180 entries in eight groups of 32, 11, 15, 10, 38, 21, 28 and 25. The number opening each
    // group's comment is the index of its first entry. An entry added at the end of the per-object
    // group would take 68, move Time to 69 and shift everything after it, so the numbers in the
    // later group comments have to move as well as the count in the assertion.
    kBuiltinVectorCount = 0 VEXIL_BUILTIN_VECTORS(VEXIL_BUILTIN_COUNT_ENTRY),
    // 17 entries, from View at 0 to CameraInvProjection at 16. The five further matrix names add
    // nothing: WorldToShadow has two of them and still takes the one index 5.
    kBuiltinMatrixCount = 0 VEXIL_BUILTIN_MATRICES(VEXIL_BUILTIN_COUNT_ENTRY),
    // 24 entries, from White at 0 to PlanarReflectionTex2 at 23.
    kBuiltinTextureCount = 0 VEXIL_BUILTIN_TEXTURES(VEXIL_BUILTIN_COUNT_ENTRY),
};
#undef VEXIL_BUILTIN_COUNT_ENTRY
// The block's size is part of its contract (shaders and the tests address it): a list that gains or loses an
// entry by mistake stops here.
static_assert(kBuiltinInstanceMatrixCount == 7 && kBuiltinVectorCount == 180 && kBuiltinMatrixCount == 17 &&
              kBuiltinTextureCount == 24);

// Unscoped, with int32_t below: an entry is an index of the value block, and the property IDs carry the same
// index in their low bits.
#define VEXIL_BUILTIN_ENUM_ENTRY(prefix, id) prefix##id,
// The lists call X with an identifier and a name, while the enumerator macro wants a prefix and an
// identifier; these four adapters supply the prefix and drop the name. Changing a name's text
// therefore leaves the enumerators and their values as they are. The identifier is macro-expanded
// on its way through, so an identifier that is also a macro defined before this header would be
// replaced before it is pasted to the prefix.
#define VEXIL_BUILTIN_INSTANCE_MATRIX_ENTRY(id, name) VEXIL_BUILTIN_ENUM_ENTRY(kShaderInstanceMat, id)
// X(FogColor, "vexil_FogColor") becomes kShaderVecFogColor. It is the 81st entry of its list, so
// its value is 80.
#define VEXIL_BUILTIN_VECTOR_ENTRY(id, name) VEXIL_BUILTIN_ENUM_ENTRY(kShaderVec, id)
// The prefix differs from that of the per-draw matrices, so the two kinds stay apart by name: View
// gives kShaderMatView, while M gives kShaderInstanceMatM.
#define VEXIL_BUILTIN_MATRIX_ENTRY(id, name) VEXIL_BUILTIN_ENUM_ENTRY(kShaderMat, id)
// Both spellings of a texture name are entries of their own and not aliases: Gray is 3 and Grey is
// 4, GrayscaleRamp is 5 and GreyscaleRamp is 6. LightmapLegacy (9) and Lightmap (10) are likewise
// two entries.
#define VEXIL_BUILTIN_TEXTURE_ENTRY(id, name) VEXIL_BUILTIN_ENUM_ENTRY(kShaderTex, id)
// Each entry ends in a comma, and an enum allows one after its last enumerator. No value is given
// explicitly, so the first is 0 and the others count up in list order. The helper macros can be
// undefined only after the four enums, because a macro is expanded where it is used.
enum BuiltinShaderInstanceMatrix : int32_t { VEXIL_BUILTIN_INSTANCE_MATRICES(VEXIL_BUILTIN_INSTANCE_MATRIX_ENTRY) };
// The light runs come first, eight entries each: colour of light n at n, position at 8 + n, spot
// direction at 16 + n, attenuation at 24 + n. The attenuation of light 3 is thus
// kShaderVecLightAtten0 + 3, which is 27. Reordering the list changes such values without changing
// any name, so code built with the old values would address the wrong entry.
enum BuiltinShaderVector : int32_t { VEXIL_BUILTIN_VECTORS(VEXIL_BUILTIN_VECTOR_ENTRY) };
// The enums overlap in value: 5 is kShaderMatWorldToShadow, but also kShaderVecLightColor5,
// kShaderTexGrayscaleRamp and kShaderInstanceMatInvTransMV. An unscoped enumerator converts to
// int32_t without a cast, so once it is a plain number nothing tells its kind; keep the index
// together with the kind it belongs to.
enum BuiltinShaderMatrix : int32_t { VEXIL_BUILTIN_MATRICES(VEXIL_BUILTIN_MATRIX_ENTRY) };
// Texture indices can't be turned into texel size indices by adding an offset. White is texture 0
// with its texel size at vector 106, and the two lists run side by side up to 13 and 119, but
// texture 14 is DynamicNormal while vector 120 is the texel size of LightTextureB0. Go through the
// enumerators instead.
enum BuiltinShaderTexture : int32_t { VEXIL_BUILTIN_TEXTURES(VEXIL_BUILTIN_TEXTURE_ENTRY) };
#undef VEXIL_BUILTIN_INSTANCE_MATRIX_ENTRY
#undef VEXIL_BUILTIN_VECTOR_ENTRY
#undef VEXIL_BUILTIN_MATRIX_ENTRY
#undef VEXIL_BUILTIN_TEXTURE_ENTRY
#undef VEXIL_BUILTIN_ENUM_ENTRY

// The runs that writers index by offset from their first entry.
static_assert(kShaderVecLightColor7 == kShaderVecLightColor0 + 7 &&
              kShaderVecLightPosition7 == kShaderVecLightPosition0 + 7 &&
              kShaderVecSpotDirection7 == kShaderVecSpotDirection0 + 7 &&
              kShaderVecLightAtten7 == kShaderVecLightAtten0 + 7);
// The shadow runs hold four entries each: offsets at 43 to 46, split spheres at 51 to 54, matrices
// at 5 to 8. The first matrix has no digit in its identifier, so kShaderMatWorldToShadow + 2 is 7,
// kShaderMatWorldToShadow2. An entry inserted inside a run would widen the distance between its
// ends and stop the build.
static_assert(kShaderVecShadowOffsets3 == kShaderVecShadowOffsets0 + 3 &&
              kShaderVecShadowSplitSpheres3 == kShaderVecShadowSplitSpheres0 + 3 &&
              kShaderMatWorldToShadow3 == kShaderMatWorldToShadow + 3);
// The seven harmonics vectors lie at 61 to 67 in the order SHAr, SHAg, SHAb, SHBr, SHBg, SHBb,
// SHC, so a writer can fill them in one loop from SHAr. The clip planes take 87 to 92. The
// assertions compare only the ends of a run; the order between them rests on the list.
static_assert(kShaderVecSHC == kShaderVecSHAr + 6 &&
              kShaderVecCameraWorldClipPlanes5 == kShaderVecCameraWorldClipPlanes0 + 5);
// The fixed-function runs: texture environment colours at 156 to 159, texture scale and offset
// vectors at 160 to 163, light colours at 172 to 179. These light colours are separate entries
// from the ones at 0 to 7, so writing one set leaves the other as it was. The last of them, 179,
// is also the last index of the vector list.
static_assert(kShaderVecFFTextureEnvColor3 == kShaderVecFFTextureEnvColor0 + 3 &&
              kShaderVecFFTextureST3 == kShaderVecFFTextureST0 + 3 &&
              kShaderVecFFLightColor7 == kShaderVecFFLightColor0 + 7);
