/*
 * Connects the Shader and Material classes to the class registry, and the material invalidation to
 * the player's hook table. Material also has class-wide set-up and clean-up; Shader passes null
 * for both.
 */
#include "Runtime/Shaders/Assets/ShaderAssetsRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

void RegisterShaderAssetClassLifecycles()
{
    SetClassLifecycleCallbacks(Shader::GetClassIDStatic(), &Shader::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(Vexil::Material::GetClassIDStatic(), &Vexil::Material::RegisterClass,
                               &Vexil::Material::InitializeClass, nullptr, &Vexil::Material::CleanupClass);
}

void InstallShaderAssetHooks()
{
    // Starting from the current table carries over the entries already in it.
    PlayerShaderHooks player = GetPlayerShaderHooks();
    player.invalidateAllMaterialProperties = &InvalidateAllMaterialProperties;
    SetPlayerShaderHooks(player);
}
