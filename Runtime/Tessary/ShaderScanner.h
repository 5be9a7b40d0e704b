#pragma once
// The scanner of the Tessary shader language: cuts a source into tokens. Keywords match without regard to
// ASCII case and only in the scanner states where they exist; some keywords switch the state. At each position
// the longest match wins, a keyword before an identifier of the same length. One scan at a time, main thread.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Tessary {

class ShaderErrors;

// Codes of the tokens that are not single bytes (a single byte is its own code; 0 ends the stream).
enum ShaderToken : int {
    kTokIdentifier = 258,
    kTokString,
    kTokBracketName,
    kTokNumber,
    // structure
    kTokShader,
    kTokProperties,
    kTokSubShader,
    kTokPass,
    kTokGrabPass,
    kTokUsePass,
    kTokCategory,
    kTokFallback,
    kTokDependency,
    kTokCustomEditor,
    kTokTags,
    kTokName,
    kTokLod,
    kTokProgram,
    kTokSubProgram,
    kTokGpuProgramID,
    // property types
    kTokRange,
    kTokColor,
    kTokFloat,  // FLOAT and INT
    kTokVector,
    kTokTextureDimension,
    // switches
    kTokOn,
    kTokOff,
    // state commands
    kTokBindChannels,
    kTokBind,
    kTokZWrite,
    kTokZTest,
    kTokAlphaTest,
    kTokAlphaToMask,
    kTokCull,
    kTokOffset,
    kTokBlend,
    kTokBlendOp,
    kTokColorMask,
    kTokStencil,
    kTokFog,
    kTokLighting,
    kTokSeparateSpecular,
    kTokColorMaterial,
    kTokMaterial,
    kTokAmbient,
    kTokDiffuse,
    kTokSpecular,
    kTokEmission,
    kTokShininess,
    kTokSetTexture,
    kTokCullFace,
    kTokBlendFactor,
    kTokBlendOperation,
    // subprogram parameters
    kTokMatrix,
    kTokMatrixHalf,
    kTokKeywords,
    kTokConstBuffer,
    kTokBindCB,
    kTokSetBuffer,
    kTokVectorInt,
    kTokScalarInt,
    kTokVectorBool,
    kTokScalarBool,
    kTokVectorHalf,
    kTokScalarHalf,
    kTokVectorShort,
    kTokScalarShort,
    // operands of the inclusive states
    kTokChannel,
    kTokComparison,
    kTokColorMaskValue,
    kTokTexGenMode,
    // texture block
    kTokConstantColor,
    kTokCombine,
    kTokCombinerSource,
    kTokOne,
    kTokQuad,
    kTokDouble,
    kTokLerp,
    kTokDot3,
    kTokDot3Rgba,
    kTokLightmapMode,
    kTokTexGen,
    // fog block
    kTokMode,
    kTokDensity,
    kTokFogMode,
    // stencil block
    kTokRef,
    kTokReadMask,
    kTokWriteMask,
    kTokComp,
    kTokCompFront,
    kTokCompBack,
    kTokStencilPass,
    kTokFail,
    kTokZFail,
    kTokPassFront,
    kTokFailFront,
    kTokZFailFront,
    kTokPassBack,
    kTokFailBack,
    kTokZFailBack,
    kTokStencilOperation,
    // colour-material mode
    kTokColorMaterialMode,
};

// The value of the last token: the number of a number, the code of a keyword that stands for one (in
// integer), the text of an identifier, string or bracketed name.
struct ShaderTokenValue {
    int32_t integer = 0;
    float number = 0.0f;
    std::string text;
};

// Starts a scan over a private copy of the bytes: line 1, main state. Diagnostics go to errors (may be null).
void ScanShaderText(const char* bytes, size_t length, ShaderErrors* errors);
int NextToken();
const ShaderTokenValue& TokenValue();
// Changes whenever the token text does (a new scan, or a token that carries text): a copy of TokenValue() made
// under the same serial holds the same text.
uint64_t TokenTextSerial();
int32_t ScannerLine();
void ReleaseScanBuffer();
// Records "Parse error: <message>" at the current line.
void ReportParseError(const char* message);

}  // namespace Tessary
