#pragma once
// Installed by the shader assets at start-up (InstallShaderAssetHooks: lookups by name, the name of the shader
// being loaded, the error shader, the per-frame check queues), with the rendering library's grab question
// handed in (InstallRenderingShaderHooks); until then the defaults answer none.
// What the shader runtime asks of the code above it. Main thread.
#include <cstdint>
#include <vector>

class Shader;
namespace Tessary {
class ParsedShader;
class Pass;
}  // namespace Tessary

// A shader found by name: found without a parsed form is a shader that failed to build.
struct ShaderReference {
    bool found = false;
    Tessary::ParsedShader* parsed = nullptr;
};

struct TessaryShaderHooks {
    // The shader a fallback, dependency or use-pass names; a found shader's instance ID joins dependencyIDs.
    ShaderReference (*findShaderForReference)(const char* name, std::vector<int32_t>& dependencyIDs,
                                              bool shaderIsBaked) = [](const char*, std::vector<int32_t>&, bool) {
        return ShaderReference();
    };
    // The name messages give the shader being loaded; null: the name the last parse read.
    const char* (*currentShaderName)() = []() -> const char* { return nullptr; };
    // The pass drawn instead of one whose programs cannot run.
    Tessary::Pass* (*errorShaderPass)() = []() -> Tessary::Pass* { return nullptr; };
    // A shader whose pass could not choose its programs, settled at the next per-frame shader check: its
    // subshaders are checked again after a program failed to build during the choice, otherwise it goes back to
    // the error shader. Never null.
    void (*queueShaderForSubShaderCheck)(Shader* shader) = [](Shader*) {};
    void (*queueShaderForErrorFallback)(Shader* shader) = [](Shader*) {};
    // Whether a camera is rendering, which a grab pass copies the screen of.
    bool (*hasCurrentCamera)() = [] { return false; };
};

// SetTessaryShaderHooks({.findShaderForReference = &Fn, ...}): omitted and null entries keep what is installed.
void SetTessaryShaderHooks(const TessaryShaderHooks& hooks, const char* owner = __builtin_FILE());
const TessaryShaderHooks& GetTessaryShaderHooks();
