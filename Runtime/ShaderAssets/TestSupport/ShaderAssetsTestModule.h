#pragma once
// The shader assets as a test brings them up (TestSupport/EngineTestScope.h).
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxShaderHooks.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"

namespace Module {

// Shaders, materials, the script mapper and program text assets, with the built-in resource registry they find
// the error shader and the default material in and the global shader properties; the seams this library fills
// (InstallShaderAssetHooks), in place of a shader rig's lookups. Stop frees the error shader's placeholder form,
// the properties and the registry, and puts the tables this library fills back at their defaults.
inline constexpr EngineTestModule ShaderAssets{
    .name = "ShaderAssets",
    .needs = {&Objects},
    .start =
        [] {
            InitializeDefaultResourceRegistry();
            Tessary::CreateGlobalProperties();
        },
    .registerClasses = &RegisterShaderAssetClassLifecycles,
    .install =
        [] {
            ResetSeamTable<TessaryShaderHooks>();
            InstallShaderAssetHooks();
        },
    .stop =
        [] {
            DestroyShaderPlaceholder();
            Tessary::DestroyGlobalProperties();
            CleanupDefaultResourceRegistry();
            ResetSeamTable<TessaryShaderHooks>();
            ResetSeamTable<GfxShaderHooks>();
            ResetSeamTable<PlayerShaderHooks>();
        },
};

}  // namespace Module
