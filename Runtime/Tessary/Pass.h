#pragma once
// One draw set-up of a subshader: its render state block with the programs, fixed-function texture stages,
// vertex channel assignments, tags, and for a grab pass the texture that receives the screen. Shared by
// reference count among the subshaders that hold it (fallback copies, use-passes). Main thread.
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Tessary/ParserShader.h"
#include "Runtime/Tessary/ShaderState.h"
#include "Runtime/Shaders/TextureCombiner.h"

#include <cstdint>
#include <string>
#include <vector>

class Shader;

namespace Tessary {

class PropertySheet;
struct GlobalProperties;

// Light modes by index; their names compare without regard to ASCII case.
enum LightMode : int32_t {
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrePassBase,
    kLightModePrePassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeDeferred,
    kLightModeMeta,
    kLightModeCount,
};
const char* LightModeName(int32_t mode);
// The render-path slot a light mode serves (0 vertex lit, 1 lightmapped vertex lit, 2 forward, 3 light pre-pass,
// 4 deferred), 5 for none.
int32_t LightModeRenderPath(int32_t mode);

constexpr int kMaxTextureStages = 4;

class Pass {
public:
    enum Kind : int32_t { kNormal = 0, kNeverSupported = 1, kGrab = 2 };

    explicit Pass(int32_t passKind) : kind(passKind) {}
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void AddRef() { ++m_RefCount; }
    void Release();  // the last one deletes the pass
    int32_t GetRefCount() const { return m_RefCount; }

    // The light mode from the tags (none: vertex when lit, else always); logs an unknown one.
    void UpdateLightMode();
    // Whether the pass can run on the device; makes the texture combiners on first success.
    bool IsSupported(const PropertySheet* defaults);
    void BuildDefaultChannels();
    void PrepareChannels(const PropertySheet* defaults);
    // The key under which a material keeps the pass's current values.
    uint32_t ComputeValuesHash(const ShaderKeywordSet& keywords, const PropertySheet* sheet,
                               const GlobalProperties* global);
    // Sets the pass up for a draw of the shader (null: none) with the device states of stateKey
    // (ParsedShader::ComputeStateKey); the channels the draw must use, or null when the pass draws nothing (grab
    // passes, and programs that cannot run with no error pass to stand in).
    const ShaderChannelAssignment* Apply(int32_t stateKey, const ShaderKeywordSet& keywords, const PropertySheet* sheet,
                                         const GlobalProperties* global, Shader* shader);

    bool HasTag(const char* key) const;
    // The value's text, or null.
    const char* TagValue(const char* key) const;

    ShaderState state;
    int32_t lightMode = kLightModeAlways;
    ShaderChannelAssignment channels;
    std::string name;
    int32_t kind;
    std::vector<TextureStage> textureStages;
    TextureCombinersHandle combiners = nullptr;
    bool softVegetation = false;
    ShaderTagMap tags;
    int32_t grabTextureName = -1;
    ReferencedPropertyNames dependencies;

private:
    ~Pass();
    void Grab();

    int32_t m_RefCount = 1;
};

}  // namespace Tessary
