#pragma once
// The records the shader language parser builds: the shader with its properties, subshaders and passes, the
// parse-time render state of each block, texture stages and the compiled programs' subprograms. Plain data;
// the parsed shader is made from them once the parse has finished.
#include "Runtime/Shaders/ShaderValues.h"
#include "Runtime/Shaders/TextureCombiner.h"

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tessary {

class ShaderErrors;

typedef std::map<int32_t, int32_t> ShaderTagMap;

// A number of the source (or a property's value) as an integer: truncated toward zero, saturated at the int32
// range, 0 for NaN.
inline int32_t TruncateToInt32(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(value);
}

// The ID of a tag name or value; names differing only in ASCII case share one ID, the first spelling kept.
int32_t ShaderTagToID(const char* tag);
const char* ShaderTagIDToName(int32_t id);  // "<unknown tag>" when no tag has the ID
void ClearShaderTags();

struct ChannelBindings {
    int32_t sources[28];  // per target, -1 none
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;
    ChannelBindings()
    {
        for (int32_t& source : sources)
            source = -1;
    }
};

// Four values in the order pass, fail, depth-fail, compare.
struct StencilOps {
    FloatVal pass{0.0f, -1};
    FloatVal fail{0.0f, -1};
    FloatVal depthFail{0.0f, -1};
    FloatVal compare{8.0f, -1};
};

// The render state of a block while parsing.
struct ParserStateBlock {
    FloatVal depthTest{4.0f, -1};
    FloatVal depthWrite{1.0f, -1};
    FloatVal alphaTestFunction{0.0f, -1};
    FloatVal alphaTestReference{0.0f, -1};
    FloatVal shininess{0.0f, -1};
    FloatVal cullMode{2.0f, -1};
    FloatVal offsetFactor{0.0f, -1};
    FloatVal offsetUnits{0.0f, -1};
    bool lighting = false;
    FloatVal alphaToMask{0.0f, -1};
    FloatVal sourceBlend{1.0f, -1};
    FloatVal destinationBlend{0.0f, -1};
    FloatVal sourceBlendAlpha{1.0f, -1};
    FloatVal destinationBlendAlpha{0.0f, -1};
    FloatVal blendOperation{0.0f, -1};
    FloatVal blendOperationAlpha{0.0f, -1};
    FloatVal colorMask{15.0f, -1};
    VectorVal color = Opaque();
    VectorVal materialDiffuse = Opaque();
    VectorVal materialAmbient = Opaque();
    VectorVal materialSpecular = Opaque();
    VectorVal materialEmission = Opaque();
    bool separateSpecular = false;
    StencilOps stencilOps;
    StencilOps stencilOpsFront;
    StencilOps stencilOpsBack;
    FloatVal stencilReadMask{255.0f, -1};
    FloatVal stencilWriteMask{255.0f, -1};
    FloatVal stencilReference{0.0f, -1};
    FloatVal fogStart;
    FloatVal fogEnd;
    FloatVal fogDensity;
    VectorVal fogColor;
    int32_t fogMode = -1;
    int32_t gpuProgramID = -1;
    int32_t colorMaterial = 0;
    ChannelBindings channelBindings;

    ParserStateBlock();  // the fog values follow the global fog properties
    static VectorVal Opaque()
    {
        VectorVal value;
        value.val[3].val = 1.0f;
        return value;
    }
};

struct ParserState {
    std::string name;
    ParserStateBlock state;
    ShaderTagMap tags;
    int32_t lod = 0;
};

struct ParserProperty {
    enum Type : int32_t { kColor = 0, kVector = 1, kFloat = 2, kRange = 3, kTexture = 4 };
    enum Flags : uint32_t {
        kHideInInspector = 1,
        kPerRendererData = 2,
        kNoScaleOffset = 4,
        kNormal = 8,
        kHDR = 16,
        kGamma = 32,
    };
    std::string name;
    std::string description;
    std::vector<std::string> attributes;  // the unknown ones, in source order
    int32_t type = kColor;
    uint32_t flags = 0;
    float defaultValue[4] = {0, 0, 0, 0};  // range: value, minimum, maximum
    std::string textureDefault;
    int32_t textureDimension = 5;
};

// One parameter a subprogram declares. Kinds: 0 float, 1 integer, 2 boolean, 3 half, 4 short.
struct ParserProgramParameter {
    enum Form : int32_t { kValue, kMatrix, kTexture, kBuffer };
    int32_t form = kValue;
    int32_t kind = 0;
    int32_t index = 0;
    std::string name;
    int32_t count = 1;  // components, matrix rows
    int32_t dimension = 0;
    int32_t sampler = 0;
    int32_t constantBuffer = -1;  // values and matrices: the constant buffer declared last before them, or -1
};

struct ParserSubProgram {
    std::string platform;  // empty when the subprogram names none
    std::string source;
    std::vector<std::pair<int32_t, int32_t>> bindings;  // (source channel, target)
    std::vector<ParserProgramParameter> parameters;
    std::vector<std::string> keywords;
    std::vector<std::pair<std::string, int32_t>> constantBuffers;         // (name, size)
    std::vector<std::pair<std::string, int32_t>> constantBufferBindings;  // (name, index)
    int32_t textureCount = 0;
};

struct ParserProgram {
    std::vector<ParserSubProgram> subPrograms;
};

struct ParserBasePass {
    enum Kind : int32_t { kNormal = 0, kUsePass = 1, kGrabPass = 2 };
    explicit ParserBasePass(int32_t passKind) : kind(passKind) {}
    virtual ~ParserBasePass() = default;
    int32_t kind;
};

struct ParserPass : ParserBasePass {
    ParserPass() : ParserBasePass(kNormal) {}
    std::string name;
    ParserStateBlock state;
    ShaderTagMap tags;
    int32_t lod = 0;
    std::vector<TextureStage> textureStages;
    std::unique_ptr<ParserProgram> programs[6];  // 1 vertex, 2 fragment, 3 geometry, 4 hull, 5 domain
};

struct ParserUsePass : ParserBasePass {
    ParserUsePass() : ParserBasePass(kUsePass) {}
    std::string passName;  // shader name, "/", pass name
};

struct ParserGrabPass : ParserBasePass {
    ParserGrabPass() : ParserBasePass(kGrabPass) {}
    std::string name;
    std::string textureName;
    ShaderTagMap tags;
};

struct ParserSubShader {
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    ShaderTagMap tags;
    int32_t lod = 0;
};

struct ParserShader {
    std::vector<ParserProperty> properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;  // (name, shader name)
    bool noFallback = false;
};

// Parses a shader source (a UTF-8 byte order mark is skipped) for a renderer; null on a syntax error, with the
// messages in errors. Errors that do not stop the parse are in errors too; the caller decides.
std::unique_ptr<ParserShader> ParseShaderSource(const char* source, size_t length, int32_t rendererType,
                                                ShaderErrors& errors);
// The name of the shader parsed last, for messages.
const std::string& CurrentShaderName();

}  // namespace Tessary
