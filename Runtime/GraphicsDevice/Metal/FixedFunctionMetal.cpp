// Fixed-function emulation on Metal: the state the device keeps, the key that describes it, the generated
// Metal shading language programs (compiled once per key part and cached for the process) and their constants.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/Metal/Internal/DeviceMetal.h"
#include "Runtime/GraphicsDevice/TextureCombinerInputs.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Internal/FixedFunctionProgram.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TextureCombiner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

std::string Num(long value) { return std::to_string(value); }

// The key's program, as both devices describe it.
FixedFunctionProgram DescribeKey(const MetalFixedFunctionKey& key)
{
    // Both generators describe the key through this call, so the vertex and fragment text agree on
    // the units and the fog. The values are passed by position and must keep this order.
    return DescribeFixedFunctionProgram({key.colorCombiners, key.alphaCombiners, key.lightTypes, key.unitCount,
                                         key.lightCount, key.cubeUnits, key.fogMode, key.alphaTest, key.flags});
}

const char* TexcoordType(const FFStage& stage) { return stage.cube ? "float3" : "float2"; }

// What the vertex stage hands the fragment stage besides the colour: the coordinates of the units that read a
// texture, and the fog values.
std::string InterpolatedMembers(const FixedFunctionProgram& program)
{
    // Pasted into both the vertex output struct and the fragment input struct. Metal pairs the two
    // by member, so one list for both keeps them matched.
    std::string s;
    for (int i = 0; i < program.stageCount; ++i)
        if (program.stages[i].readsTexture)
            s += std::string("\t") + TexcoordType(program.stages[i]) + " texcoord" + Num(i) + ";\n";
    if (HasFog(program))
        s += "    float4 fogColorPreMul;\n    float4 fogVar;\n";
    return s;
}

// Returns a name to which the caller adds .rgb or .a. vertexColor is a local that the vertex
// program declares only when readsVertexColor is set, so a kVertexColor source needs that flag as
// well.
std::string MaterialColor(FFColorSource source, const char* uniform)
{
    return source == FFColorSource::kVertexColor ? "vertexColor" : uniform;
}

// These names must match the generated fragment program: mtl_i and mtl_u are its parameters, and
// its uniform struct holds textureEnvColor0 to textureEnvColor3.
const FFCombineSpelling kMetalSpelling = {
    .oneMinus = "float4(1.0) - ",
    .primary = "mtl_i.v_color",
    .constantPrefix = "mtl_u.textureEnvColor",
    .ones = {"float4(1.0)", "float3(1.0)", "float(1.0)"},
    .swizzlesUnknownModifiers = false,
};

// ---- The uniform layouts ----

const char* const kVertexVectors[13] = {
    "_glesTextureST0",
    "_glesTextureST1",
    "_glesTextureST2",
    "_glesTextureST3",
    "_glesFogColor",
    "_glesFogParams",
    "glstate_lightmodel_ambient",
    "_glesFFColor",
    "_glesFrontMaterial.ambient",
    "_glesFrontMaterial.diffuse",
    "_glesFrontMaterial.specular",
    "_glesFrontMaterial.shininess",
    "_glesFrontMaterial.emission",
};
// Then for each of these, lights 0-7 (the name followed by the light's number).
const char* const kVertexLightVectors[4] = {"_glesLightColor", "vexil_LightPosition", "vexil_SpotDirection",
                                            "vexil_LightAtten"};

// Only the order ties this struct to FixedFunctionVertexLayout, because the member names differ
// from the parameter names. Three 64-byte matrices come first, then 13 vectors, then 32 light
// vectors, each 16 bytes. A member added or moved here needs the same change in the name tables
// and the buffer size.
std::string VertexUniformMembers()
{
    std::string text = "\tfloat4x4\tmvp;\n\tfloat4x4\tmv;\n\tfloat4x4\tnormalMatrix;\n";
    for (int i = 0; i < 4; ++i)
        text += "\tfloat4\ttextureST" + Num(i) + ";\n";
    for (const char* name : {"fogColor", "fogParams", "lightmodel_ambient", "ff_color", "mat_ambient", "mat_diffuse",
                             "mat_specular", "mat_shininess", "mat_emission"})
        text += std::string("\tfloat4\t") + name + ";\n";
    // All eight lights of one part precede the next part, as in the layout's own loops.
    // light2Position is vector 13 + 8 + 2 = 23 and so lies at 192 + 23 * 16 = 560.
    for (const char* part : {"Diffuse", "Position", "SpotDirection", "Atten"})
        for (int i = 0; i < 8; ++i)
            text += "\tfloat4\tlight" + Num(i) + part + ";\n";
    return text;
}

// Owns the programs and layouts through raw pointers until DestroyFixedFunctionProgramsMetal
// deletes them. A null program is a valid entry: it records a compile that failed, so that the key
// is not tried again.
struct ProgramCaches {
    std::map<std::vector<UInt32>, GpuProgramMetal*> vertex;
    std::map<std::vector<UInt32>, GpuProgramMetal*> fragment;
    GpuProgramParameterSet* vertexLayout = nullptr;
    GpuProgramParameterSet* fragmentLayout = nullptr;
};
ProgramCaches& Caches()
{
    static ProgramCaches caches;
    return caches;
}

// Each unit's colour and alpha combiner, after the rest of a cache key.
void AppendCombiners(std::vector<UInt32>& key, const MetalFixedFunctionKey& k)
{
    // The unit count is already in the fixed part of both keys, so keys with different counts
    // cannot compare equal. Words of units past the count are left out, and stale ones cannot
    // cause a second compile.
    for (int i = 0; i < k.unitCount; ++i) {
        key.push_back(k.colorCombiners[i]);
        key.push_back(k.alphaCombiners[i]);
    }
}

// The alpha test is left out because the vertex text does not depend on it, so changing it reuses
// the vertex program. The combiners do belong here: they decide which texture coordinates are
// passed on.
std::vector<UInt32> VertexCacheKey(const MetalFixedFunctionKey& k)
{
    std::vector<UInt32> key = {k.lightTypes, k.cubeUnits, k.unitCount, k.lightCount, k.fogMode, k.flags};
    AppendCombiners(key, k);
    return key;
}

// Light types, light count and flags are left out: the fragment generator uses only the stages,
// fog and alpha test of the description. A change of lights therefore compiles at most a new
// vertex program.
std::vector<UInt32> FragmentCacheKey(const MetalFixedFunctionKey& k)
{
    std::vector<UInt32> key = {k.cubeUnits, k.unitCount, k.fogMode, k.alphaTest};
    AppendCombiners(key, k);
    return key;
}

}  // namespace

// ---- Generation ----

bool TexcoordUsedByUnit(const MetalFixedFunctionKey& key, int unit)
{
    return FixedFunctionStageReadsTexture(key.colorCombiners[unit], key.alphaCombiners[unit]);
}

// Builds the text in the order Metal needs, with structs and functions ahead of their use. The
// tests compare the result byte for byte with stored files, so even the mix of tabs and spaces in
// these strings matters.
std::string GenerateFixedFunctionVertexSource(const MetalFixedFunctionKey& key)
{
    const FixedFunctionProgram program = DescribeKey(key);
    // The stage-in members are numbered in order: only the inputs the program reads are listed.
    std::string s = "struct ffpMtlVProgInput\n{\n\tfloat4\tpos [[attribute(0)]];\n";
    // Attribute 0 is the position, and the others take the next free number. With colour, normal
    // and unit 0's coordinate they are 1, 2 and 3; without the colour the normal moves to 1.
    // Whatever supplies the vertex data has to number its attributes the same way.
    int next = 1;
    if (!program.constantColor && program.readsVertexColor) {
        s += "\tfloat4 color [[attribute(" + Num(next) + ")]];\n";
        next = 2;
    }
    if (program.normals) {
        s += "\tfloat3 normal [[attribute(" + Num(next) + ")]];\n";
        ++next;
    }
    for (int i = 0; i < program.stageCount; ++i)
        if (program.stages[i].readsTexture)
            s += std::string("\t") + TexcoordType(program.stages[i]) + " texcoord" + Num(i) + " [[attribute(" +
                 Num(next++) + ")]];\n";
    s += "};\n";

    s += "struct ffpMtlVProgOutput\n{\n\tfloat4\tscreen_pos [[position]];\n\tfloat4\tv_color;\n";
    s += InterpolatedMembers(program);
    s += "\tfloat\tpoint_sz [[point_size]];\n};\n\n";

    // Of atten, x and y shape the spot cone and z is the distance falloff. Both structs are
    // printed even when lighting is off, unlike the functions that use them.
    s += "struct LightSourceParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tposition;\n\tfloat4\tatten;\n"
         "\tfloat3\tspotDirection;\n};\n";
    s += "struct MaterialParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tspecular;\n\tfloat\tshininess;\n};\n\n";

    if (program.lighting) {
        s += "float3 direction(float4 from, float4 to);\n"
             "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, "
             "MaterialParameters mat);\n"
             "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat);\n"
             "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
             "MaterialParameters mat);\n"
             "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
             "MaterialParameters mat);\n";
        // Subtracts homogeneous points without dividing by w. With both w equal to 1 the result is
        // to - from; with to.w equal to 0, a light at infinity, it is to.xyz scaled by from.w, and
        // no division by zero arises.
        s += "float3 direction(float4 from, float4 to)\n{\n\treturn (to.xyz * from.w - from.xyz * to.w);\n}\n\n";
        s += "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, "
             "MaterialParameters mat)\n{\n"
             "\tfloat NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
             "\tfloat3 color = NdotL * mat.diffuse.rgb * light.diffuse.rgb;\n";
        // The half vector uses the fixed view direction (0, 0, 1) instead of the vertex's own. The
        // NdotL test keeps highlights off surfaces that face away from the light.
        if (program.specular)
            s += "\tif (NdotL > 0.0)\n\t{\n"
                 "\t\tfloat3 h = normalize(dirToLight + float3(0.0, 0.0, 1.0));\n"
                 "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                 "\t\tcolor += pow(HdotN, mat.shininess) * mat.specular.rgb * light.diffuse.rgb;\n"
                 "    }\n";
        s += "\treturn color;\n}\n\n";
        // Here position holds a direction and is used as it stands. Nothing in this function
        // normalises it, so it must already have unit length for the dot product to be a cosine.
        s += "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat)\n{\n"
             "    float3 dirToLight = light.position.xyz;\n"
             "    return clamp(computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n}\n\n";
        // Shared start of the point and spot functions. The squared distance is taken before the
        // vector is normalised, since the falloff needs it: with atten.z 0.25 at distance 2, att
        // is 1 / (1 + 0.25 * 4) = 0.5.
        const char* attenuated =
            "    float3 dirToLight = direction(eyePosition, light.position);\n"
            "    float distSqr = dot(dirToLight, dirToLight);\n"
            "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
            "    dirToLight *= rsqrt(distSqr);\n";
        s += std::string(
                 "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
                 "MaterialParameters mat)\n{\n") +
             attenuated +
             "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n}\n\n";
        // The cone is a linear ramp over the cosine rho. With atten.x 0.5 and atten.y 4, rho 0.5
        // gives 0, 0.625 gives 0.5, and 0.75 or more gives 1 after the clamp.
        s += std::string(
                 "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
                 "MaterialParameters mat)\n{\n") +
             attenuated +
             "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
             "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
             "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
             "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n}\n";
    }

    // The whole uniform struct is printed whatever the key, which lets a single parameter layout
    // serve all the vertex programs.
    s += "struct ffpMtlVProgUniform\n{\n" + VertexUniformMembers() + "};\n";
    s += "vertex ffpMtlVProgOutput ffpMtlVProgMain(ffpMtlVProgInput mtl_i [[stage_in]], constant ffpMtlVProgUniform& "
         "mtl_u [[buffer(0)]])\n{\n"
         "\tffpMtlVProgOutput mtl_o;\n"
         "\tmtl_o.screen_pos = mtl_u.mvp * mtl_i.pos;\n"
         "\tmtl_o.point_sz = 1.0f;\n";
    for (int i = 0; i < program.stageCount; ++i) {
        if (!program.stages[i].readsTexture)
            continue;
        s += "\tmtl_o.texcoord" + Num(i) + " = mtl_i.texcoord" + Num(i);
        // A cube coordinate is a direction and passes through untouched. Others are scaled by xy
        // and offset by zw: with textureST (2, 2, 0.5, 0), u = 0.25 becomes 0.25 * 2 + 0.5 = 1.
        s += program.stages[i].cube ? std::string(";\n")
                                    : " * mtl_u.textureST" + Num(i) + ".xy + mtl_u.textureST" + Num(i) + ".zw;\n";
    }
    // Both cases declare the same local, so the code after this need not know whether the colour
    // is constant or an attribute. The attribute exists only in the second case, as in the input
    // struct above.
    if (program.readsVertexColor)
        s += program.constantColor ? "\tfloat4 vertexColor = mtl_u.ff_color;\n"
                                   : "\tfloat4 vertexColor = mtl_i.color;\n";
    if (program.lighting) {
        const std::string e = MaterialColor(program.emission, "mtl_u.mat_emission");
        const std::string a = MaterialColor(program.ambient, "mtl_u.mat_ambient");
        const std::string d = MaterialColor(program.diffuse, "mtl_u.mat_diffuse");
        // The lit colour starts from emission plus material ambient times scene ambient; each
        // light then adds its own clamped share.
        s += "\tfloat3 color = " + e + ".rgb + " + a + ".rgb * mtl_u.lightmodel_ambient.rgb;\n";
        if (program.lightTerms) {
            // The normal is transformed with w = 0, so a translation in the matrix has no effect
            // on it. This text reads mtl_i.normal, so lightTerms must not be set unless normals is
            // set too.
            s += "\tMaterialParameters mat;\n\tmat.diffuse = " + d +
                 ";\n\tmat.specular = mtl_u.mat_specular;\n\tmat.shininess = mtl_u.mat_shininess.x;\n"
                 "\tfloat3 eyeNormal = normalize(mtl_u.normalMatrix * float4(mtl_i.normal, 0.0f)).xyz;\n";
            // Point and spot calls name eyePosition, so the description has to set this flag
            // whenever one of the lights is not directional. With directional lights alone the
            // transform can be left out.
            if (program.eyePosition)
                s += "    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n";
            for (int i = 0; i < program.lightCount; ++i) {
                const std::string l = "light" + Num(i);
                s += "\tLightSourceParameters " + l + ";\n";
                s += "\t" + l + ".diffuse = mtl_u." + l + "Diffuse;\n";
                s += "\t" + l + ".position = mtl_u." + l + "Position;\n";
                s += "\t" + l + ".spotDirection = mtl_u." + l + "SpotDirection.xyz;\n";
                s += "\t" + l + ".atten = mtl_u." + l + "Atten;\n";
                if (program.lights[i] == FFLight::kDirectional)
                    s += "\tcolor += computeDirLight(" + l + ", eyeNormal, mat);\n";
                else if (program.lights[i] == FFLight::kSpot)
                    s += "\tcolor += computeSpotLight(" + l + ", eyePosition, eyeNormal, mat);\n";
                else
                    s += "\tcolor += computePointLight(" + l + ", eyePosition, eyeNormal, mat);\n";
            }
        }
        // Alpha comes from the diffuse source alone; the lights do not change it.
        s += "    float alpha = " + d + ".a;\n    mtl_o.v_color = float4(color, alpha);\n";
    } else {
        // With lighting off the colour is the local declared above, so the description must have
        // readsVertexColor set in this case.
        s += "    mtl_o.v_color = vertexColor;\n";
    }
    // Each mode reads its own part of fogParams: x for squared exponential, y for exponential, z
    // and w for linear. The distance is the clip-space z of the vertex just computed, so
    // screen_pos has to be written before this point.
    if (program.fog == FFFog::kExponentialSquared)
        s += "\tfloat _patchFog = mtl_u.fogParams.x * mtl_o.screen_pos.z;\n\t_patchFog = _patchFog * _patchFog;\n"
             "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
    else if (program.fog == FFFog::kExponential)
        s += "\tfloat _patchFog = mtl_u.fogParams.y * mtl_o.screen_pos.z;\n"
             "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
    else if (program.fog == FFFog::kLinear)
        s += "\tmtl_o.fogVar = float4(clamp (mtl_u.fogParams.z * mtl_o.screen_pos.z + mtl_u.fogParams.w, 0.0, "
             "1.0));\n";
    // The factor's alpha is set to 1 before the product is formed, which makes the alpha of
    // fogColorPreMul 0. The fragment stage's multiply and add then leaves alpha alone, while a
    // factor of 0.25 gives a quarter of the surface colour and three quarters of the fog colour.
    if (HasFog(program) && program.fog != FFFog::kOther)
        s += "\tmtl_o.fogVar.a = 1.0;\n\tmtl_o.fogColorPreMul = mtl_u.fogColor * (float4(1.0)-mtl_o.fogVar);\n";
    s += "\treturn mtl_o;\n};\n";
    return s;
}

std::string GenerateFixedFunctionFragmentSource(const MetalFixedFunctionKey& key)
{
    const FixedFunctionProgram program = DescribeKey(key);
    std::string s = "struct ffpMtlFShaderInput\n{\n\tfloat4 v_color;\n";
    s += InterpolatedMembers(program);
    s += "};\n";
    s += "struct ffpMtlFShaderOutput\n{\n\tfloat4 fragData0 [[color(0)]];\n};\n";
    s += "struct ffpMtlFShaderUniform\n{\n";
    // The four colours are declared even for units that are not in use, so alphaTestReference
    // stays at byte 64, where FixedFunctionFragmentLayout puts it.
    for (int i = 0; i < 4; ++i)
        s += "\tfloat4\ttextureEnvColor" + Num(i) + ";\n";
    s += "\tfloat4\talphaTestReference;\n};\n";
    s += "fragment ffpMtlFShaderOutput ffpMtlFShaderMain(\n\tffpMtlFShaderInput mtl_i [[stage_in]],\n";
    // Texture and sampler indices equal the unit number, the slots that
    // SetTextureCombinersThreadable binds. The comma after each entry is always valid because the
    // uniform parameter follows.
    for (int i = 0; i < program.stageCount; ++i)
        s += std::string("\t") + (program.stages[i].cube ? "texturecube<float>" : "texture2d<float>") + " tex" +
             Num(i) + " [[texture(" + Num(i) + ")]], sampler smp" + Num(i) + " [[sampler(" + Num(i) + ")]],\n";
    // With no units at all, this interpolated colour goes on to the fog and alpha test unchanged.
    s += "\tconstant ffpMtlFShaderUniform& mtl_u [[buffer(0)]]\n)\n{\n\tffpMtlFShaderOutput mtl_o;\n"
         "    float4 color = mtl_i.v_color;\n";
    // Each unit works on the colour left by the one before. The braces give each its own scope, so
    // texture and prev can be declared again.
    for (int i = 0; i < program.stageCount; ++i) {
        const FFStage& stage = program.stages[i];
        s += "    {\n        /* Combiner " + Num(i) + " */\n";
        if (stage.readsTexture)
            s += "\t\tfloat4 texture = tex" + Num(i) + ".sample(smp" + Num(i) + ", mtl_i.texcoord" + Num(i) + ");\n";
        // Keeps the incoming colour before the unit's combine lines are printed, so a separate
        // alpha combine can still refer to it. The cast to void avoids an unused variable warning
        // when no argument names prev.
        s += std::string("\t\tfloat4 prev = ") + (i == 0 ? "mtl_i.v_color" : "color") + ";\n\t\t(void)prev;\n";
        s += PrintFixedFunctionCombine(stage.combines[0], i, kMetalSpelling);
        if (stage.separateAlpha)
            s += PrintFixedFunctionCombine(stage.combines[1], i, kMetalSpelling);
        s += "    }\n";
    }
    // Fog comes before the alpha test, yet the test sees the same alpha as without fog, because
    // the factor's alpha is 1 and the added colour's alpha is 0.
    if (HasFog(program))
        s += "\tcolor = color * mtl_i.fogVar + mtl_i.fogColorPreMul;\n";
    // A function past "always" tests nothing.
    if (program.alphaTest == FFAlphaTest::kNever)
        s += "        discard_fragment();\n";
    else if (program.alphaTest == FFAlphaTest::kCompare)
        s += std::string("    if(color.a ") + FixedFunctionCompareOperator(program.discardWhen) +
             " mtl_u.alphaTestReference.a)\n        discard_fragment();\n";
    // discard_fragment does not return from the function, so this still runs for a discarded
    // fragment, whose output is then dropped. The operator printed above is the condition for
    // discarding, not for passing.
    s += "\tmtl_o.fragData0 = color;\n\treturn mtl_o;\n};\n";
    return s;
}

std::string WithMetalHeader(const std::string& program)
{
    return "#include <metal_stdlib>\nusing namespace metal;\n" + program;
}

// Puts both programs into one source so that a single compile yields both functions. Their structs
// and entry points need different names for this reason, and the header must appear once, so
// WithMetalHeader is not used here.
std::string GenerateFixedFunctionSource(const MetalFixedFunctionKey& key)
{
    return "#include <metal_stdlib>\nusing namespace metal;\n\n\n/* Vertex Program */\n\n" +
           GenerateFixedFunctionVertexSource(key) + "\n\n/* Fragment Shader */\n\n" +
           GenerateFixedFunctionFragmentSource(key);
}

// Built on first use and then shared. ApplyFixedFunction stores its address in the device, so it
// has to stay alive until the caches are destroyed.
const GpuProgramParameterSet& FixedFunctionVertexLayout()
{
    ProgramCaches& caches = Caches();
    if (caches.vertexLayout == nullptr) {
        auto* set = new GpuProgramParameterSet;
        // 192 is three matrices of 64 bytes, and 45 is 13 single vectors plus 4 * 8 light vectors,
        // 912 bytes in all.
        const SInt32 buffer = set->AddConstantBuffer("ffpMtlVProgUniform", 192 + 45 * 16, 0);
        set->AddMatrixParam(0, 0, "glstate_matrix_mvp", 4, 4, buffer);
        set->AddMatrixParam(64, 0, "glstate_matrix_modelview0", 4, 4, buffer);
        set->AddMatrixParam(128, 0, "_glesNormalMatrix", 4, 4, buffer);
        // std::exchange hands out the current offset and then moves it on by 16, so position in
        // the name tables decides the address. _glesFogParams has index 5 and lands at 192 + 80 =
        // 272.
        SInt32 offset = 192;
        for (const char* name : kVertexVectors)
            set->AddVectorParam(std::exchange(offset, offset + 16), 0, 4, name, buffer);
        for (const char* name : kVertexLightVectors)
            for (int i = 0; i < 8; ++i)
                set->AddVectorParam(std::exchange(offset, offset + 16), 0, 4, (name + Num(i)).c_str(), buffer);
        set->MakeReady();
        caches.vertexLayout = set;
    }
    return *caches.vertexLayout;
}

const GpuProgramParameterSet& FixedFunctionFragmentLayout()
{
    ProgramCaches& caches = Caches();
    if (caches.fragmentLayout == nullptr) {
        auto* set = new GpuProgramParameterSet;
        const SInt32 buffer = set->AddConstantBuffer("ffpMtlFShaderUniform", 80, 0);
        for (int i = 0; i < 4; ++i)
            set->AddVectorParam(16 * i, 0, 4, ("_glesTextureEnvColor" + Num(i)).c_str(), buffer);
        set->AddVectorParam(64, 0, 4, "_glesAlphaTestReference", buffer);
        set->MakeReady();
        caches.fragmentLayout = set;
    }
    return *caches.fragmentLayout;
}

// Failed compiles count too, since their null entries stay in the maps.
size_t FixedFunctionProgramCountMetal() { return Caches().vertex.size() + Caches().fragment.size(); }

// Afterwards the next use builds everything anew, because the layout pointers are null again.
// Pointers a device still holds in m_Programs or m_ProgramParams are dead, so it must apply its
// state again before drawing. Null entries need no test, as deleting null does nothing.
void DestroyFixedFunctionProgramsMetal()
{
    ProgramCaches& caches = Caches();
    for (auto& entry : caches.vertex)
        delete entry.second;
    for (auto& entry : caches.fragment)
        delete entry.second;
    caches.vertex.clear();
    caches.fragment.clear();
    delete caches.vertexLayout;
    delete caches.fragmentLayout;
    caches.vertexLayout = caches.fragmentLayout = nullptr;
}

// ---- The device's state ----

MetalFixedFunctionKey GfxDeviceMetal::BuildFixedFunctionKey(const ShaderChannelAssignment& channels) const
{
    MetalFixedFunctionKey key;
    const SInt32 units = std::clamp(m_FF.unitCount, 0, 4);
    key.unitCount = UInt8(units);
    for (SInt32 i = 0; i < units; ++i) {
        key.colorCombiners[i] = m_FF.units[i].colorCombiner;
        key.alphaCombiners[i] = m_FF.units[i].alphaCombiner;
        // One bit for each unit: cube maps on units 0 and 2 give 1 + 4 = 5.
        if (m_FF.units[i].dimension == kTexDimCUBE)
            key.cubeUnits |= UInt8(1u << i);
    }
    // With lighting off, light count and types keep their initial values, so setting lights then
    // does not lead to new vertex programs.
    if (m_FF.lighting) {
        key.lightCount = UInt8(std::clamp(m_FF.lightCount, 0, 8));
        key.flags |= FixedFunctionLightingKey(m_FF.separateSpecular, m_FF.colorMaterial, m_FF.lightTypes,
                                              key.lightCount, key.lightTypes);
    }
    key.fogMode = UInt8(std::max(m_FF.fog.mode, 0));
    // Without a blend state the compare function counts as 0. Just above, a negative fog mode
    // likewise becomes 0, which means no fog.
    key.alphaTest = FixedFunctionAlphaKey(m_Blend != nullptr ? m_Blend->sourceState.alphaTest : 0);
    if (!m_FF.vertexColor)
        key.flags |= kFFNoVertexColor;
    for (int slot = 0; slot < 12; ++slot)
        if (channels.channels[slot] == kShaderChannelNormal)
            key.flags |= kFFHasNormals;
    return key;
}

// Finds or compiles the two programs for the current state, binds them, reserves their constants
// and fills them in. Returns false when either program failed to compile, now or earlier; no
// constants are reserved then.
bool GfxDeviceMetal::ApplyFixedFunction(const ShaderChannelAssignment& channels)
{
    const MetalFixedFunctionKey key = BuildFixedFunctionKey(channels);
    ProgramCaches& caches = Caches();
    const std::vector<UInt32> vertexKey = VertexCacheKey(key), fragmentKey = FragmentCacheKey(key);
    auto vertex = caches.vertex.find(vertexKey);
    auto fragment = caches.fragment.find(fragmentKey);
    // When both halves are missing, one library supplies both. If it fails, null is stored under
    // both keys. When just one half is missing, the branches below compile that half alone from
    // its own source.
    if (vertex == caches.vertex.end() && fragment == caches.fragment.end()) {
        MTL::Ref<MTL::Library> library = CompileMetalLibrary(GenerateFixedFunctionSource(key).c_str());
        vertex = caches.vertex
                     .emplace(vertexKey, library ? CreateGpuProgramMetalFromLibrary(kShaderVertex, library.get(),
                                                                                    "ffpMtlVProgMain")
                                                 : nullptr)
                     .first;
        fragment = caches.fragment
                       .emplace(fragmentKey, library ? CreateGpuProgramMetalFromLibrary(kShaderFragment, library.get(),
                                                                                        "ffpMtlFShaderMain")
                                                     : nullptr)
                       .first;
    } else if (fragment == caches.fragment.end()) {
        fragment = caches.fragment
                       .emplace(fragmentKey,
                                CreateGpuProgramMetalFromSource(
                                    kShaderFragment, WithMetalHeader(GenerateFixedFunctionFragmentSource(key)).c_str(),
                                    "ffpMtlFShaderMain"))
                       .first;
    } else if (vertex == caches.vertex.end()) {
        vertex =
            caches.vertex
                .emplace(vertexKey, CreateGpuProgramMetalFromSource(
                                        kShaderVertex, WithMetalHeader(GenerateFixedFunctionVertexSource(key)).c_str(),
                                        "ffpMtlVProgMain"))
                .first;
    }
    const GpuProgramParameterSet& vertexLayout = FixedFunctionVertexLayout();
    const GpuProgramParameterSet& fragmentLayout = FixedFunctionFragmentLayout();
    // Clears all the stages first, so a failed apply cannot leave a program of the previous draw
    // bound.
    for (SInt32 stage = 0; stage < kShaderTypeCount; ++stage) {
        m_Programs[stage] = nullptr;
        m_ProgramParams[stage] = nullptr;
    }
    m_FixedFunctionBound = true;
    if (vertex->second == nullptr || fragment->second == nullptr)
        return false;
    m_Programs[kShaderVertex] = vertex->second;
    m_Programs[kShaderFragment] = fragment->second;
    m_ProgramParams[kShaderVertex] = &vertexLayout;
    m_ProgramParams[kShaderFragment] = &fragmentLayout;
    // The vertex constants are reserved before the fragment constants, and both before
    // WriteStageValues fills them. The sizes come from the layouts, 912 and 80 bytes.
    m_Ring.BeginBlock();
    m_Ring.Reserve(kShaderVertex, vertexLayout.GetConstantBuffers()[0].size);
    m_Ring.Reserve(kShaderFragment, fragmentLayout.GetConstantBuffers()[0].size);
    m_Ring.AlignBlock();

    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    for (SInt32 i = 0; i < m_FF.unitCount && i < 4; ++i) {
        values.SetVectorParam(kShaderVecFFTextureEnvColor0 + i, m_FF.units[i].color);
        // A lightmap unit takes the lightmap transform in force at the time of the draw, not the
        // one given with its combiners.
        values.SetVectorParam(kShaderVecFFTextureST0 + i, m_FF.units[i].lightmap
                                                              ? values.GetVectorParam(kShaderVecLightmapST)
                                                              : m_FF.units[i].scaleOffset);
    }
    if (m_FF.lighting) {
        values.SetVectorParam(kShaderVecFFMaterialEmission, m_FF.emission);
        values.SetVectorParam(kShaderVecFFMaterialAmbient, m_FF.ambient);
        values.SetVectorParam(kShaderVecFFMaterialDiffuse, m_FF.diffuse);
        values.SetVectorParam(kShaderVecFFMaterialSpecular, m_FF.specular);
        values.SetVectorParam(kShaderVecFFMaterialShininess,
                              Vector4f(m_FF.shininess, m_FF.shininess, m_FF.shininess, m_FF.shininess));
        // The halved colour goes to a separate value. Writing it back to kShaderVecLightColor0
        // would halve it again at the next draw.
        for (SInt32 j = 0; j < m_FF.lightCount && j < 8; ++j) {
            const Vector4f& c = values.GetVectorParam(kShaderVecLightColor0 + j);
            values.SetVectorParam(kShaderVecFFLightColor0 + j,
                                  Vector4f(c.x * 0.5f, c.y * 0.5f, c.z * 0.5f, c.w * 0.5f));
        }
    }
    if (m_FF.fog.mode > 0) {
        const GfxFogParams& fog = m_FF.fog;
        values.SetVectorParam(kShaderVecFFFogColor, Vector4f(fog.color[0], fog.color[1], fog.color[2], fog.color[3]));
        // The shader uses exp2, so the density is rescaled for base 2: 1.442695 is 1 / ln 2, and
        // 1.2011224 is its square root, which is squared along with the distance. exp2(-1.442695 *
        // d * z) thus equals e to the power of -d * z.
        Vector4f params(fog.density * 1.2011224f, fog.density * 1.442695f, 0.0f, 0.0f);
        if (fog.mode == 1) {
            // Turns (end - z) / (end - start) into a multiply and an add. Start 10 and end 30 give
            // z = -0.05 and w = 1.5, so the factor is 1 at distance 10, 0.5 at 20 and 0 at 30. A
            // range near zero would divide by zero; both terms become 0 instead, which means full
            // fog.
            const float range = fog.end - fog.start;
            const float inverse = std::fabs(range) <= 1e-4f ? 0.0f : 1.0f / range;
            params.z = -inverse;
            params.w = fog.end * inverse;
        }
        values.SetVectorParam(kShaderVecFFFogParams, params);
    }
    // Has to come last, so that the values set above are the ones written to the constants.
    WriteStageValues(kShaderVertex, vertexLayout, nullptr, true);
    WriteStageValues(kShaderFragment, fragmentLayout, nullptr, true);
    return true;
}

// Only stores the state; the colour material mode is kept as given and judged when the key is
// built.
void GfxDeviceMetal::SetFixedFunctionLighting(const GfxFixedFunctionLighting& lighting)
{
    m_FF.lighting = lighting.lighting != 0;
    m_FF.separateSpecular = lighting.separateSpecular != 0;
    m_FF.colorMaterial = lighting.colorMaterial;
}

// Ignores an index beyond the device's or the engine's limit. The number of lights in use does not
// change here: DisableLights sets it, so a caller sets its lights and then passes their count
// there.
void GfxDeviceMetal::SetLight(SInt32 light, const GfxVertexLight& data)
{
    if (light < 0 || light >= GetGraphicsCaps().maxLights || light >= kMaxSupportedVertexLights)
        return;
    m_FF.lightTypes[light] = data.type;
    SetBuiltinLight(light, data);
}

void GfxDeviceMetal::DisableLights(SInt32 startLight)
{
    const SInt32 maximum = std::min(GetGraphicsCaps().maxLights, SInt32(kMaxSupportedVertexLights));
    m_FF.lightCount = std::clamp(startLight, 0, maximum);
    // Unused lights become black, so a program that still adds them gains nothing. With a start of
    // 2 and a maximum of 8, the count is 2 and lights 2 to 7 are cleared.
    for (SInt32 j = m_FF.lightCount; j < maximum; ++j) {
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + j, Vector4f(0, 0, 1, 0));
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + j, Vector4f(0, 0, 0, 0));
    }
}

void GfxDeviceMetal::SetAmbient(const float ambient[4])
{
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient,
                                        Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
}

// Only the diffuse colour keeps its alpha, as the others have theirs forced to 1. Shininess is
// clamped to 0..1 and scaled to the exponent the shader uses: 0.25 gives 32, and 2 gives 128.
void GfxDeviceMetal::SetMaterial(const GfxMaterialParams& m)
{
    m_FF.ambient = Vector4f(m.ambient[0], m.ambient[1], m.ambient[2], 1.0f);
    m_FF.diffuse = Vector4f(m.diffuse[0], m.diffuse[1], m.diffuse[2], m.diffuse[3]);
    m_FF.specular = Vector4f(m.specular[0], m.specular[1], m.specular[2], 1.0f);
    m_FF.emission = Vector4f(m.emissive[0], m.emissive[1], m.emissive[2], 1.0f);
    m_FF.shininess = std::clamp(m.shininess, 0.0f, 1.0f) * 128.0f;
}

void GfxDeviceMetal::SetColor(const float color[4])
{
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFColor, Vector4f(color[0], color[1], color[2], color[3]));
}

void GfxDeviceMetal::EnableFog(const GfxFogParams& fog) { m_FF.fog = fog; }

// Mode 0 takes fog out of the next key and also skips the fog constants.
void GfxDeviceMetal::DisableFog()
{
    m_FF.fog.mode = 0;
    m_FF.fog.density = 0;
}

// Creates no program: the combiner words reach the key when the combiners are set, and the program
// is chosen at the draw. The properties and both flags are ignored.
TextureCombinersHandle GfxDeviceMetal::CreateTextureCombiners(SInt32 count, const Tessary::TextureStage* stages,
                                                              const Tessary::PropertySheet*, bool, bool)
{
    return new TextureCombinerSet{count, stages};
}

void GfxDeviceMetal::DeleteTextureCombiners(TextureCombinersHandle& combiners) { DeleteTextureCombinerSet(combiners); }

void GfxDeviceMetal::SetTextureCombiners(TextureCombinersHandle combiners, const Tessary::PropertySheet* props)
{
    SetTextureCombinersFromProperties(*this, combiners, props);
}

// The arrays need an entry for each unit used, at most four; further stages are dropped. A null
// handle leaves the current combiners in place.
void GfxDeviceMetal::SetTextureCombinersThreadable(TextureCombinersHandle combiners, const GfxTextureBinding* textures,
                                                   const Vector4f* textureScales, const Vector4f* colors)
{
    const auto* set = static_cast<const TextureCombinerSet*>(combiners);
    if (set == nullptr)
        return;
    m_FF.unitCount = std::clamp(set->count, SInt32(0), SInt32(4));
    for (SInt32 i = 0; i < m_FF.unitCount; ++i) {
        // The same low four bits of the dimension go to the texture binding and to the unit, so
        // the cube bit in the key agrees with the texture that is bound.
        SetTexture(kShaderFragment, i, i, textures[i].textureID, TextureDimension(textures[i].dimension & 15),
                   textures[i].mipBias);
        FixedFunctionState::Unit& unit = m_FF.units[i];
        unit.color = colors[i];
        unit.scaleOffset = textureScales[i];
        unit.colorCombiner = set->stages[i].colorCombiner;
        unit.alphaCombiner = set->stages[i].alphaCombiner;
        unit.dimension = UInt8(textures[i].dimension & 15);
        unit.lightmap = set->stages[i].usesLightmapMatrix ? 1 : 0;
    }
}
