#pragma once
// A subshader: the passes one shader draws with on some devices and render paths, with its tags, LOD, and what
// the analysis of its passes found (the render paths it serves, its shadow caster pass, its queue). Made from
// the parser's records, or copied from a fallback shader's subshader sharing its passes. Main thread.
#include "Runtime/Tessary/ParserShader.h"

#include <cstdint>
#include <memory>
#include <vector>

class Shader;

namespace Tessary {

class Pass;
class PropertySheet;
class ShaderErrors;

class SubShader {
public:
    SubShader() = default;
    ~SubShader();  // releases the passes
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // The same passes (each gains a reference), tags, LOD and shadow casting; the analysis is redone.
    static std::unique_ptr<SubShader> Clone(const SubShader& source);

    // Appends every pass of that (upper-case) name, each with a reference for the caller's list.
    void FindPassesByName(const std::string& passName, std::vector<Pass*>& out) const;
    // Puts the pass first; takes a reference.
    void AddPass(Pass* pass);
    // Appends the pass, taking over the caller's reference.
    void AppendPass(Pass* pass);
    void AnalyzePasses();
    // Drops the passes that cannot run; false when the subshader cannot be used. hasShadowPass is shared by the
    // subshaders of one shader, checked from the last to the first.
    bool RemoveUnsupportedPasses(const PropertySheet* defaults, bool& hasShadowPass);

    std::vector<Pass*> passes;
    int32_t passCount = 0;  // the passes that take part in drawing
    ShaderTagMap tags;
    int32_t lod = 0;
    int32_t renderPathMask = 0;
    bool hasForwardAddPass = false;
    bool forwardAddShadows = false;
    bool onlyShadowPassesLeft = false;
    bool hasLightingPathPass = false;
    bool castsShadows = true;
    int32_t shadowCasterPass = -1;
    int32_t queue = -1;

private:
    void RemovePassAt(size_t index);
};

// The runtime subshader of a parser subshader; null when a use-pass it holds finds nothing.
std::unique_ptr<SubShader> CreateSubShader(const ParserSubShader& parsed, std::vector<int32_t>& dependencyIDs,
                                           bool shaderIsBaked, ShaderErrors& errors, Shader* owner);
// The runtime pass of a parser pass (reference count 1); null for a deferred pass on a device without that
// path.
Pass* CreatePass(const ParserPass& parsed, Shader* owner);
Pass* CreateGrabPass(const ParserGrabPass& parsed);

}  // namespace Tessary
