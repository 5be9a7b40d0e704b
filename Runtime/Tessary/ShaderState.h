#pragma once
// The render state of one pass at run time: the fixed-function values, the values the device's blend, depth,
// raster and stencil states are made from (each a literal or a shader property), and the pass's programs. Device
// states are made once per state key, the hash of the property values they read, and kept. Main thread.
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderValues.h"
#include "Runtime/Tessary/ParserShader.h"

#include <cstdint>
#include <vector>

class Shader;
struct ReferencedPropertyNames;

namespace Tessary {

class Pass;
class Program;
class PropertySheet;
class SubProgram;
struct GlobalProperties;

struct DeviceStateSet {
    int32_t key = 0;
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceRasterState* raster = nullptr;
    const DeviceStencilState* stencil = nullptr;
};

// MurmurHash2 (seed 0x9747B28C) of the floats the properties resolve to; 0 for none.
int32_t HashPropertyFloats(const std::vector<int32_t>& names, const PropertySheet* sheet, const PropertySheet* global);

// Passes apply their stencil state only while this is on (the default); render loops that use stencil bits
// themselves turn it off, and passes then only hand their reference to the device.
void SetPassStencilEnabled(bool enabled);
bool IsPassStencilEnabled();

class ShaderState {
public:
    ShaderState() = default;
    ~ShaderState();  // releases the programs
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    // Takes the parsed values, registers the fixed-function values' properties with the pass's dependency set,
    // and makes the key-0 device states from the global sheet.
    void FromParserState(const ParserStateBlock& parsed, const ShaderTagMap& tags,
                         ReferencedPropertyNames& dependencies);
    // The device states for the key, made on first use with the values the sheets give.
    const DeviceStateSet& GetDeviceStates(int32_t key, const PropertySheet* sheet, const PropertySheet* global);
    // The properties the device states read; a property the shader does not declare makes the key per apply.
    // Adds them to the shader-wide list.
    void CollectPropertyDependencies(const PropertySheet* defaults, std::vector<int32_t>& shaderWide);
    // A program without a usable variant makes the block unusable; null does nothing. Takes a reference.
    void SetProgram(int32_t slot, Program* program);
    // The variants for the global keywords, one per slot (null where none), every slot set on every way out.
    // False when the programs cannot run: the answer is then the error pass's variants (all null when there is
    // none that runs), and the shader is queued for the next per-frame check.
    bool ChoosePrograms(Shader* shader, SubProgram* variants[kShaderTypeCount], const GlobalProperties* global);

    struct Applied {
        const ShaderChannelAssignment* programChannels = nullptr;  // the vertex variant's; null for fixed function
        bool draws = true;  // false: the programs cannot run and no error pass stands in, nothing was set
    };
    // Binds the programs and sets every state for a draw of the shader's pass.
    Applied Apply(int32_t key, const PropertySheet* sheet, const GlobalProperties* global, Shader* shader);
    // Whether the device can do what the blend values ask (and the programs can run).
    bool IsSupportedByDevice() const;

    Program* GetProgram(int32_t slot) const { return programs[slot]; }
    bool HasProgram(int32_t slot) const { return programs[slot] != nullptr; }

    std::vector<DeviceStateSet> deviceStates;
    FloatVal alphaTestReference;
    FloatVal shininess;
    VectorVal color, materialDiffuse, materialAmbient, materialSpecular, materialEmission;
    FloatVal stencilReference;
    bool lighting = false;
    bool separateSpecular = false;
    FloatVal fogStart{0.0f, -1};
    FloatVal fogEnd{1.0f, -1};
    FloatVal fogDensity{1.0f, -1};
    VectorVal fogColor;
    int32_t fogMode = 0;
    int32_t colorMaterial = 0;
    Program* programs[kShaderTypeCount] = {};
    std::vector<int32_t> stateProperties;
    bool needsPerApplyKey = false;
    FloatVal sourceBlend{1.0f, -1}, destinationBlend{0.0f, -1}, sourceBlendAlpha{1.0f, -1},
        destinationBlendAlpha{0.0f, -1}, blendOperation, blendOperationAlpha, colorMask{15.0f, -1}, alphaTestFunction,
        alphaToMask;
    FloatVal depthWrite{1.0f, -1}, depthTest{4.0f, -1};
    FloatVal cullMode{2.0f, -1}, offsetUnits, offsetFactor;
    FloatVal stencilReadMask{255.0f, -1}, stencilWriteMask{255.0f, -1};
    // Each group: compare, pass, fail, depth-fail.
    FloatVal stencilOps[4] = {{8.0f, -1}, {}, {}, {}};
    FloatVal stencilOpsFront[4] = {{8.0f, -1}, {}, {}, {}};
    FloatVal stencilOpsBack[4] = {{8.0f, -1}, {}, {}, {}};
    int32_t gpuProgramID = -1;
    bool unusable = false;

private:
    void CheckProgramsUsable();
};

}  // namespace Tessary
