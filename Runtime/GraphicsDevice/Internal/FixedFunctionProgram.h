#pragma once
// The fixed-function program, in no language: what a fixed-function key asks of the vertex and fragment
// programs (the vertex inputs read, the lighting terms, each texture stage's combine, fog and the alpha test),
// decided once here. The OpenGL ES device prints it as GLSL ES (GLES/FixedFunctionGLES.cpp), the Metal device as
// Metal shading language (Metal/FixedFunctionMetal.cpp); the two devices' keys carry the same bits, and each
// device condenses its state into its key with the helpers at the end. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

// The key flags, the same bits in both devices' keys (FFPKeyGLES, MetalFixedFunctionKey).
enum : UInt8 {
    kFixedFunctionLighting = 1,
    kFixedFunctionSpecular = 2,
    kFixedFunctionAllDirectional = 4,
    kFixedFunctionConstantColor = 8,  // the constant colour instead of a per-vertex one
    kFixedFunctionColorMaterialAmbientDiffuse = 16,
    kFixedFunctionColorMaterialEmission = 32,
    kFixedFunctionHasNormals = 128,  // the draw binds normals
};

// At most this many texture stages and lights.
constexpr int kFixedFunctionMaxStages = 4;
constexpr int kFixedFunctionMaxLights = 8;

// A key's fields, whichever device made it.
struct FixedFunctionKeyFields {
    const UInt32* colorCombiners;  // kFixedFunctionMaxStages words each
    const UInt32* alphaCombiners;
    UInt32 lightTypes;  // four bits a light: 0 spot, 1 directional, any other point
    int stageCount;
    int lightCount;
    UInt8 cubeStages;  // a bit a stage
    UInt8 fogMode;     // 0 none, 1 linear, 2 exponential, 3 exponential squared
    UInt8 alphaFunction;
    UInt8 flags;
};

enum class FFColorSource : UInt8 { kMaterial, kVertexColor };
enum class FFLight : UInt8 { kSpot, kDirectional, kPoint };
// kOther: a mode past the known ones, whose fog values are declared and applied but never computed.
enum class FFFog : UInt8 { kNone, kLinear, kExponential, kExponentialSquared, kOther };
// kCompare discards where `discardWhen` holds between the fragment's alpha and the reference; kOther is a
// function past "always", which each language's program treats as it always did.
enum class FFAlphaTest : UInt8 { kNone, kNever, kCompare, kOther };
enum class FFCompare : UInt8 { kLess, kEqual, kLessEqual, kGreater, kNotEqual, kGreaterEqual };

enum class FFSource : UInt8 { kPrevious, kTexture, kConstant, kPrimary };
enum class FFOperation : UInt8 { kReplace, kModulate, kAdd, kSubtract, kLerp, kMultiplyAdd, kUnknown };
// The channels one combine writes: all four, colour only or alpha only.
enum class FFTarget : UInt8 { kRGBA, kRGB, kAlpha };

struct FFArgument {
    FFSource source = FFSource::kPrevious;
    bool oneMinus = false;
    bool alphaReplicated = false;  // the source's alpha in every channel read
    bool knownModifier = true;     // false: modifier bits past the known ones (read as the plain value)
};

// One assignment to the colour: target = operation(arguments) * scale. A lerp's factor is argument 2's alpha.
struct FFCombine {
    FFTarget target = FFTarget::kRGBA;
    FFOperation operation = FFOperation::kReplace;
    int operationCode = 0;  // as the word holds it, for the report of an unknown one
    FFArgument arguments[3];
    int scale = 1;
};

struct FFStage {
    bool cube = false;           // a cube map, read by an untransformed 3D coordinate; else 2D, transformed
    bool readsTexture = false;   // a known operation of either combine names the texture among its sources
    bool separateAlpha = false;  // the alpha has a combine of its own: combines[0] RGB, combines[1] alpha
    FFCombine combines[2];
};

struct FixedFunctionProgram {
    // Vertex inputs.
    bool constantColor = false;     // the colour is the constant one, not a vertex attribute
    bool readsVertexColor = false;  // the colour is used: not by lighting without a colour material
    bool normals = false;
    // Lighting: colour = emission + ambient x the ambient light (+ the lights' terms); alpha = diffuse alpha.
    bool lighting = false;
    bool specular = false;
    FFColorSource emission = FFColorSource::kMaterial;
    FFColorSource ambient = FFColorSource::kMaterial;
    FFColorSource diffuse = FFColorSource::kMaterial;
    bool lightTerms = false;   // lighting with lights and normals: the lights add their terms
    bool eyePosition = false;  // a light's term reads the eye-space position: not all of them directional
    int lightCount = 0;        // at most kFixedFunctionMaxLights
    FFLight lights[kFixedFunctionMaxLights] = {};
    // Texture stages, in order.
    int stageCount = 0;
    FFStage stages[kFixedFunctionMaxStages];
    FFFog fog = FFFog::kNone;
    FFAlphaTest alphaTest = FFAlphaTest::kNone;
    FFCompare discardWhen = FFCompare::kLess;
};

FixedFunctionProgram DescribeFixedFunctionProgram(const FixedFunctionKeyFields& key);
// Whether a stage's combines read its texture (so that the stage reads its coordinate).
bool FixedFunctionStageReadsTexture(UInt32 colorCombiner, UInt32 alphaCombiner);

// How a language spells what a combine prints.
struct FFCombineSpelling {
    const char* oneMinus;           // before the source of a one-minus argument
    const char* primary;            // the interpolated vertex colour
    const char* constantPrefix;     // the stage's constant colour: the prefix, then the stage's number
    const char* ones[3];            // the fallback value of an unknown operation, by target
    bool swizzlesUnknownModifiers;  // an argument of unknown modifier bits still reads its channels
};
// The combine's statement, "        color<target> = <expression>;\n", in the spelling given; an unknown operation
// is reported on the console and writes ones.
std::string PrintFixedFunctionCombine(const FFCombine& combine, int stage, const FFCombineSpelling& spelling);
// The operator of a comparison, spelled alike in both languages.
const char* FixedFunctionCompareOperator(FFCompare compare);
// True when a fog mode is declared at all.
inline bool HasFog(const FixedFunctionProgram& program) { return program.fog != FFFog::kNone; }

// Condensing a device's state into its key. The lighting flags (kFixedFunctionLighting with the others lighting
// sets) and the light types of the first lights (at most kFixedFunctionMaxLights; the bits of the others kept):
// all directional, specular, colour material (1 emission, 2 ambient and diffuse; any other mode is reported and
// sets none).
UInt8 FixedFunctionLightingKey(bool specular, SInt32 colorMaterial, const SInt32* lightTypes, SInt32 lightCount,
                               UInt32& packedTypes);
// The key's alpha function: 0 for none, "always" (8) and the device's "no test" (255), else the function.
UInt8 FixedFunctionAlphaKey(SInt32 function);
