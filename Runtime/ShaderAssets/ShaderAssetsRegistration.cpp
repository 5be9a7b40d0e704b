/*
 * Connects the shader assets to the shader language, the graphics device and the player through
 * tables of function pointers. The local functions adapt Shader calls to those tables, trading
 * PPtrs for instance ids and shaders for their parsed forms or passes. InstallShaderAssetHooks
 * merges them with the entries its caller hands in, and the class lifecycles are registered
 * separately.
 */
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"

#include "Runtime/GraphicsDevice/GfxShaderHooks.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/ShaderAssets/BuiltinTimeParams.h"
#include "Runtime/ShaderAssets/CGProgram.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"

#include <algorithm>

namespace {

// The caller can tell a shader that does not exist (found stays unset) from one that exists but
// did not build (found is true, parsed is left at its default).
ShaderReference FindShaderForTessary(const char* name, std::vector<int32_t>& dependencyIDs, bool shaderIsBaked)
{
    std::vector<PPtr<Shader>> dependencies;
    dependencies.reserve(dependencyIDs.size());
    for (int32_t id : dependencyIDs)
        dependencies.push_back(PPtr<Shader>::FromInstanceID(id));
    Shader* shader = FindShaderForReference(name, dependencies, shaderIsBaked);
    // Rewritten before the null test, so the caller's list matches the lookup's either way. With
    // ids 5 and 9, an unbaked lookup that finds shader 12 leaves 5, 9 and 12.
    dependencyIDs.clear();
    for (const PPtr<Shader>& reference : dependencies)
        dependencyIDs.push_back(reference.GetInstanceID());
    ShaderReference reference;
    if (shader == nullptr)
        return reference;
    reference.found = true;
    // A shader on the placeholder failed to build; the error shader itself is the placeholder's owner.
    if (shader->IsSupported() || shader == GetErrorShader())
        reference.parsed = shader->GetParsedForm();
    return reference;
}

// The first pass of the error shader's active subshader, or null if the shader, its form, its
// subshaders or its passes are missing. A negative active index is read as 0.
Tessary::Pass* ErrorShaderPass()
{
    Shader* shader = GetErrorShader();
    Tessary::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr || parsed->subShaders.empty())
        return nullptr;
    const Tessary::SubShader& subShader = *parsed->subShaders[size_t(std::max(parsed->activeSubShader, 0))];
    return subShader.passes.empty() ? nullptr : subShader.passes.front();
}

// Drops the result; the call matters for its side effect of setting the placeholder.
void LoadErrorShader() { GetErrorShader(); }

}  // namespace

void RegisterShaderAssetClassLifecycles()
{
    SetClassLifecycleCallbacks(Shader::GetClassIDStatic(), &Shader::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(ScriptMapper::GetClassIDStatic(), &ScriptMapper::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(CGProgram::GetClassIDStatic(), &CGProgram::RegisterClass, nullptr, nullptr, nullptr);
    // Material is the one class here that also has initialize and cleanup callbacks.
    SetClassLifecycleCallbacks(Vexil::Material::GetClassIDStatic(), &Vexil::Material::RegisterClass,
                               &Vexil::Material::InitializeClass, nullptr, &Vexil::Material::CleanupClass);
}

void InstallShaderAssetHooks(const PlayerShaderHooks& player, const TessaryShaderHooks& shaders)
{
    // Starts from the caller's table and then sets this library's entries, so a caller's value for
    // one of these five is overwritten and its other entries are kept.
    TessaryShaderHooks tessary = shaders;
    tessary.findShaderForReference = &FindShaderForTessary;
    tessary.currentShaderName = &GetShaderNameForMessages;
    tessary.errorShaderPass = &ErrorShaderPass;
    tessary.queueShaderForSubShaderCheck = &QueueShaderForSubShaderCheck;
    tessary.queueShaderForErrorFallback = &QueueShaderForErrorFallback;
    SetTessaryShaderHooks(tessary);
    SetGfxShaderHooks({.releaseAllShaderGPUData = &ReloadAllShaders});
    PlayerShaderHooks own = player;
    // Releases the placeholder only; the name, tag and keyword tables are left to CleanupShaders.
    own.releaseShaderState = &DestroyShaderPlaceholder;
    own.loadErrorShader = &LoadErrorShader;
    own.processPendingShaderChecks = &ProcessPendingShaderChecks;
    own.setBuiltinTimeAndColorSpaceParams = &SetBuiltinTimeAndColorSpaceParams;
    own.invalidateAllMaterialProperties = &InvalidateAllMaterialProperties;
    SetPlayerShaderHooks(own);
}
