#pragma once
// The cameras as a test brings them up (TestSupport/EngineTestScope.h).
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"

#include "Runtime/Rendering/RenderingRegistration.h"

namespace Module {

// Cameras and the graphics settings; the seams the cameras fill (InstallCameraHooks) and, with the shader
// assets up, the rendering side's entries of their tables (InstallRenderingShaderHooks). The render loop's
// table stays the test's (CameraRenderHooks.h).
inline constexpr EngineTestModule Rendering{
    .name = "Rendering",
    .needs = {&Objects},
    .registerClasses = &RegisterRenderingClassLifecycles,
    .install =
        [] {
            InstallCameraHooks();
            if (EngineTestScope::IsUp(ShaderAssets))
                InstallRenderingShaderHooks();
        },
};

// The screen effects the cameras draw: GUI layers and textures, flares and halos.
inline constexpr EngineTestModule ScreenEffects{
    .name = "ScreenEffects",
    .needs = {&Rendering},
    .registerClasses = &RegisterScreenEffectClassLifecycles,
};

}  // namespace Module
