/*
 * Expands a compact key of fixed-function state into a description that names no shading language,
 * and prints the combiners of that description as lines of shader source.
 * DescribeFixedFunctionProgram unpacks flags, lights, stages, fog and alpha test, and decodes the
 * combiner words through CombineOf. PrintFixedFunctionCombine then writes one combine, taking the
 * parts that differ between languages from the caller's spelling. The two key helpers at the end
 * work in the other direction and condense device state into values the description reads later.
 * No state is kept between calls.
 */
#include "Runtime/GraphicsDevice/Internal/FixedFunctionProgram.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Shaders/TextureCombiner.h"

#include <algorithm>

namespace {

using Tessary::TextureCombiner;

// A code outside the six known ones becomes kUnknown instead of failing here; the error is
// reported when the combine is printed.
FFOperation OperationOf(int code)
{
    switch (code) {
    case TextureCombiner::kOpReplace:
        return FFOperation::kReplace;
    case TextureCombiner::kOpModulate:
        return FFOperation::kModulate;
    case TextureCombiner::kOpAdd:
        return FFOperation::kAdd;
    case TextureCombiner::kOpSubtract:
        return FFOperation::kSubtract;
    case TextureCombiner::kOpLerp:
        return FFOperation::kLerp;
    case TextureCombiner::kOpMultiplyAdd:
        return FFOperation::kMultiplyAdd;
    default:
        return FFOperation::kUnknown;
    }
}

FFArgument ArgumentOf(int source, int modifier)
{
    FFArgument argument;
    // Decode keeps two bits of source: every value is one of the four.
    argument.source = FFSource(source & 3);
    // The alpha bit is masked off first, so one-minus is recognised with and without alpha
    // replication.
    argument.oneMinus = (modifier & ~TextureCombiner::kModifierAlpha) == TextureCombiner::kModifierOneMinus;
    // Compared as whole values, not as a bit test: an unknown modifier that happens to contain the
    // alpha bit does not count as replicated.
    argument.alphaReplicated = modifier == TextureCombiner::kModifierAlpha ||
                               modifier == (TextureCombiner::kModifierAlpha | TextureCombiner::kModifierOneMinus);
    argument.knownModifier = modifier >= 0 && modifier <= 3;
    return argument;
}

// All three arguments are decoded whatever the operation; the printer picks the ones it needs. The
// raw operation code is kept for the error message.
FFCombine CombineOf(UInt32 word, FFTarget target)
{
    const TextureCombiner::Decoded decoded = TextureCombiner::Decode(word);
    FFCombine combine;
    combine.target = target;
    combine.operationCode = decoded.operation;
    combine.operation = OperationOf(decoded.operation);
    for (int i = 0; i < 3; ++i)
        combine.arguments[i] = ArgumentOf(decoded.sources[i], decoded.modifiers[i]);
    combine.scale = decoded.scale;
    return combine;
}

// The parentheses make the swizzle apply to the whole argument, including a one-minus in front.
// With the prefix "CONST", the constant of stage 1 comes out as "(CONST1).a" for the alpha target.
std::string ArgumentText(const FFArgument& argument, int stage, FFTarget target, const FFCombineSpelling& spelling)
{
    std::string text = "(";
    if (argument.oneMinus)
        text += spelling.oneMinus;
    switch (argument.source) {
    case FFSource::kPrevious:
        text += "prev";
        break;
    case FFSource::kTexture:
        text += "texture";
        break;
    case FFSource::kConstant:
        text += spelling.constantPrefix + std::to_string(stage);
        break;
    case FFSource::kPrimary:
        text += spelling.primary;
        break;
    }
    text += ")";
    // With an unknown modifier the spelling decides whether a swizzle follows: "(texture)" or
    // "(texture).rgb".
    if (!argument.knownModifier && !spelling.swizzlesUnknownModifiers)
        return text;
    switch (target) {
    case FFTarget::kRGBA:
        return text + (argument.alphaReplicated ? ".aaaa" : ".rgba");
    case FFTarget::kRGB:
        return text + (argument.alphaReplicated ? ".aaa" : ".rgb");
    case FFTarget::kAlpha:
        return text + ".a";
    }
    return text;
}

}  // namespace

// A word with an unknown operation is skipped because it prints as a constant of ones and samples
// nothing. Either word alone is enough to need the texture.
bool FixedFunctionStageReadsTexture(UInt32 colorCombiner, UInt32 alphaCombiner)
{
    for (UInt32 word : {colorCombiner, alphaCombiner}) {
        const TextureCombiner::Decoded decoded = TextureCombiner::Decode(word);
        if (OperationOf(decoded.operation) == FFOperation::kUnknown)
            continue;
        // Every source the word holds counts, also those its operation leaves unread.
        for (int source : decoded.sources)
            if (source == TextureCombiner::kSourceTexture)
                return true;
    }
    return false;
}

// The combiner arrays of the key are read up to the clamped stage count and must hold at least
// that many words.
FixedFunctionProgram DescribeFixedFunctionProgram(const FixedFunctionKeyFields& key)
{
    FixedFunctionProgram program;
    const UInt8 flags = key.flags;
    program.lighting = (flags & kFixedFunctionLighting) != 0;
    program.specular = (flags & kFixedFunctionSpecular) != 0;
    program.constantColor = (flags & kFixedFunctionConstantColor) != 0;
    program.normals = (flags & kFixedFunctionHasNormals) != 0;
    const bool colorMaterialAD = (flags & kFixedFunctionColorMaterialAmbientDiffuse) != 0;
    const bool colorMaterialEmission = (flags & kFixedFunctionColorMaterialEmission) != 0;
    // A lit program needs the vertex colour only when it replaces a material colour.
    program.readsVertexColor = !program.lighting || colorMaterialAD || colorMaterialEmission;
    program.emission = colorMaterialEmission ? FFColorSource::kVertexColor : FFColorSource::kMaterial;
    program.ambient = colorMaterialAD ? FFColorSource::kVertexColor : FFColorSource::kMaterial;
    program.diffuse = program.ambient;

    // Clamped because the count bounds the writes to program.lights and the shifts of the packed
    // types below.
    program.lightCount = std::clamp(key.lightCount, 0, kFixedFunctionMaxLights);
    program.lightTerms = program.lighting && program.lightCount > 0 && program.normals;
    // Directional lights need no position, so the eye-space position is asked for only when light
    // terms exist and the key does not mark all lights as directional.
    program.eyePosition = program.lightTerms && (flags & kFixedFunctionAllDirectional) == 0;
    for (int i = 0; i < program.lightCount; ++i) {
        // Four bits a light, lowest first: 0x210 gives a spot, a directional and a point light.
        const UInt32 type = (key.lightTypes >> (4 * i)) & 0xFu;
        program.lights[i] = type == 0 ? FFLight::kSpot : type == 1 ? FFLight::kDirectional : FFLight::kPoint;
    }

    program.stageCount = std::clamp(key.stageCount, 0, kFixedFunctionMaxStages);
    for (int i = 0; i < program.stageCount; ++i) {
        FFStage& stage = program.stages[i];
        const UInt32 color = key.colorCombiners[i], alpha = key.alphaCombiners[i];
        stage.cube = (key.cubeStages & (1u << i)) != 0;
        stage.readsTexture = FixedFunctionStageReadsTexture(color, alpha);
        // Equal words share a single four-component line in combines[0]. Different words need two
        // lines, since colour and alpha may use different operations; combines[1] is filled only
        // then.
        stage.separateAlpha = color != alpha;
        if (stage.separateAlpha) {
            stage.combines[0] = CombineOf(color, FFTarget::kRGB);
            stage.combines[1] = CombineOf(alpha, FFTarget::kAlpha);
        } else {
            stage.combines[0] = CombineOf(color, FFTarget::kRGBA);
        }
    }

    switch (key.fogMode) {
    case 0:
        program.fog = FFFog::kNone;
        break;
    case 1:
        program.fog = FFFog::kLinear;
        break;
    case 2:
        program.fog = FFFog::kExponential;
        break;
    case 3:
        program.fog = FFFog::kExponentialSquared;
        break;
    default:
        program.fog = FFFog::kOther;
        break;
    }

    // Functions 2 to 7 (less ... greater or equal) keep a fragment when it passes: the test discards on the
    // opposite comparison.
    static const FFCompare kDiscardWhen[8] = {FFCompare::kLess,     FFCompare::kLess,    FFCompare::kGreaterEqual,
                                              FFCompare::kNotEqual, FFCompare::kGreater, FFCompare::kLessEqual,
                                              FFCompare::kEqual,    FFCompare::kLess};
    const UInt8 function = key.alphaFunction;
    if (function == 0 || function == 8)
        program.alphaTest = FFAlphaTest::kNone;
    else if (function == 1)
        program.alphaTest = FFAlphaTest::kNever;
    else if (function < 8)
        program.alphaTest = FFAlphaTest::kCompare;
    else
        program.alphaTest = FFAlphaTest::kOther;
    // The key can hold values up to 255, so the table is read only below 8. The result has a
    // meaning only with kCompare: function 5 (greater) discards on less or equal.
    program.discardWhen = function < 8 ? kDiscardWhen[function] : FFCompare::kLess;
    return program;
}

std::string PrintFixedFunctionCombine(const FFCombine& combine, int stage, const FFCombineSpelling& spelling)
{
    const auto arg = [&](int i) { return ArgumentText(combine.arguments[i], stage, combine.target, spelling); };
    static const char* const kTargets[3] = {"", ".rgb", ".a"};
    std::string text = std::string("        color") + kTargets[int(combine.target)] + " = ";
    switch (combine.operation) {
    case FFOperation::kReplace:
        text += arg(0);
        break;
    case FFOperation::kModulate:
        text += arg(0) + " * " + arg(1);
        break;
    // Sums and differences are parenthesised so that a scale appended later multiplies the whole
    // result.
    case FFOperation::kAdd:
        text += "(" + arg(0) + " + " + arg(1) + ")";
        break;
    case FFOperation::kSubtract:
        text += "(" + arg(0) + " - " + arg(1) + ")";
        break;
    // mix(x, y, t) gives y at t = 1, hence the swapped order: a factor of 1 yields the first
    // argument, 0 the second.
    case FFOperation::kLerp:
        // The blend factor is the third argument's alpha.
        text += "mix(" + arg(1) + ", " + arg(0) + ", " +
                ArgumentText(combine.arguments[2], stage, FFTarget::kAlpha, spelling) + ")";
        break;
    // The third argument is the multiplier and the second the addend: 0.5, 0.1 and 0.4 give 0.5 *
    // 0.4 + 0.1 = 0.3.
    case FFOperation::kMultiplyAdd:
        text += "(" + arg(0) + " * " + arg(2) + " + " + arg(1) + ")";
        break;
    // The ones are chosen by target, so their width matches the left-hand side and the line
    // remains a complete assignment.
    case FFOperation::kUnknown:
        ConsolePrintf("Error: Unknown combiner operation %d\n", combine.operationCode);
        text += spelling.ones[int(combine.target)];
        break;
    }
    if (combine.scale != 1)
        text += " * float(" + std::to_string(combine.scale) + ".0)";
    return text + ";\n";
}

const char* FixedFunctionCompareOperator(FFCompare compare)
{
    switch (compare) {
    case FFCompare::kLess:
        return "<";
    case FFCompare::kEqual:
        return "==";
    case FFCompare::kLessEqual:
        return "<=";
    case FFCompare::kGreater:
        return ">";
    case FFCompare::kNotEqual:
        return "!=";
    case FFCompare::kGreaterEqual:
        return ">=";
    }
    return "<";
}

// packedTypes is updated in place: only the four bits of each counted light are replaced, the rest
// keep what the caller had.
UInt8 FixedFunctionLightingKey(bool specular, SInt32 colorMaterial, const SInt32* lightTypes, SInt32 lightCount,
                               UInt32& packedTypes)
{
    UInt8 flags = kFixedFunctionLighting;
    // With no lights this stays true and the flag is set, which has no effect on eyePosition, as
    // that needs at least one light.
    bool allDirectional = true;
    for (SInt32 i = 0; i < lightCount && i < kFixedFunctionMaxLights; ++i) {
        // The old bits are cleared first, since OR alone would merge two types. Masking the new
        // type keeps it out of the next light's bits.
        packedTypes &= ~(0xFu << (4 * i));
        packedTypes |= (UInt32(lightTypes[i]) & 0xFu) << (4 * i);
        allDirectional = allDirectional && lightTypes[i] == 1;
    }
    if (allDirectional)
        flags |= kFixedFunctionAllDirectional;
    if (specular)
        flags |= kFixedFunctionSpecular;
    if (colorMaterial == 1)
        flags |= kFixedFunctionColorMaterialEmission;
    else if (colorMaterial == 2)
        flags |= kFixedFunctionColorMaterialAmbientDiffuse;
    else if (colorMaterial != 0)
        VEXIL_ERROR("Unsupported color material mode");
    return flags;
}

// 0 and 8 both mean no test, so they share one key. 255 has to be folded here too, because
// DescribeFixedFunctionProgram would turn it into kOther.
UInt8 FixedFunctionAlphaKey(SInt32 function)
{
    return function == 0 || function == 8 || function == 255 ? 0 : UInt8(function);
}
