#pragma once
// The runtime form of one shader: its subshaders (its own, then those inherited from its fallback chain), the
// subshader each render path uses, the render queue, LOD limit and the tag switches render loops read, the
// default property sheet, and the properties the passes' device states depend on. Built once per parse from the
// parser's records; the owner redoes the subshader choice whenever it must. Main thread.
#include "Runtime/Tessary/ParserShader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Shader;

namespace Tessary {

class PropertySheet;
class ShaderErrors;
class SubShader;
struct GlobalProperties;

constexpr int kRenderPathCount = 5;

// "Background" 1000, "Geometry" 2000, "AlphaTest" 2450, "Transparent" 3000, "Overlay" 4000, any ASCII case,
// optionally followed by a signed offset; false (value untouched) for anything else.
bool ParseQueueName(const char* text, int32_t& value);

// The LOD every shader without its own limit uses.
void SetGlobalMaximumLOD(int32_t lod);
int32_t GetGlobalMaximumLOD();

class ParsedShader {
public:
    ParsedShader();
    ~ParsedShader();
    ParsedShader(const ParsedShader&) = delete;
    ParsedShader& operator=(const ParsedShader&) = delete;

    // Analyses every subshader and picks the one of each render path and the active one.
    void SelectSubShaders();
    // The tag's value ID (active subshader only, or the first subshader that has it), -1 when none.
    int32_t GetTag(int32_t tagID, bool activeSubShaderOnly) const;
    int32_t GetRenderQueue(int32_t subShaderIndex) const;
    const char* FindDependency(const char* name) const;
    // A new sheet (reference count 1) holding the defaults.
    PropertySheet* CreatePropertySheet() const;
    void ResolveFallback(std::vector<int32_t>& dependencyIDs, bool shaderIsBaked);
    void ResolveDependencies(std::vector<int32_t>& dependencyIDs, bool shaderIsBaked);
    // The key under which the passes keep device states for a sheet's values of the property dependencies.
    int32_t ComputeStateKey(const PropertySheet* sheet, const GlobalProperties* global) const;
    // Makes every pass's device states for the key.
    void UpdatePassStates(int32_t key, const PropertySheet* sheet, const GlobalProperties* global);

    const std::string& GetName() const { return name; }

    std::vector<std::unique_ptr<SubShader>> subShaders;
    int32_t renderPathSubShaders[kRenderPathCount] = {-1, -1, -1, -1, -1};
    int32_t activeSubShader = 0;
    int32_t renderQueue = 2000;
    int32_t lodLimit = -1;
    int32_t ignoreProjector = 0;
    int32_t disableBatching = 0;  // 1 "true", 2 "LodFading"
    bool hasLightingPathPass = false;
    std::vector<int32_t> propertyDependencies;
    PropertySheet* defaultProperties = nullptr;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;  // (name, shader name)
    std::string name;
};

// The runtime shader of a finished parse (never null; it may have no subshaders).
std::unique_ptr<ParsedShader> CreateParsedShader(const ParserShader& parsed, std::vector<int32_t>& dependencyIDs,
                                                 bool shaderIsBaked, ShaderErrors& errors, Shader* owner);

// Parses and builds a shader source for a renderer. Parse errors from an earlier build are dropped first
// (program errors stay). parser receives the parser's records when the parse succeeded; the result is null on
// any error, or when no subshader can run (with a warning unless the shader said "Fallback Off").
std::unique_ptr<ParsedShader> ParseAndBuildShader(const char* source, size_t length,
                                                  std::vector<int32_t>& dependencyIDs, bool shaderIsBaked,
                                                  std::unique_ptr<ParserShader>& parser, ShaderErrors& errors,
                                                  int32_t rendererType, Shader* owner);

}  // namespace Tessary
