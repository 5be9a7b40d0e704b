#pragma once
// The cameras as a test brings them up (TestSupport/EngineTestScope.h).
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/TextureObjects/RenderTextureCameraHooks.h"
#include "Runtime/Transil/TransilBehaviourServices.h"

namespace Module {

// Cameras and the graphics settings; the seams the cameras fill (InstallCameraHooks) and, with the shader
// assets up, the rendering side's entries of their tables (InstallRenderingShaderHooks, put back by the shader
// assets' stop). The render loop stays the test's (SetCameraRenderLoopForTests). Stop puts the cameras' tables
// back at their defaults: a later test's render textures ask no camera of this one.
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
    .stop =
        [] {
            ResetSeamTable<PlayerRenderHooks>();
            ResetSeamTable<PlatformCameraHooks>();
            ResetSeamTable<RenderTextureCameraHooks>();
            SetCameraServices(nullptr);
        },
};

// The screen effects the cameras draw: GUI layers and textures, flares and halos.
inline constexpr EngineTestModule ScreenEffects{
    .name = "ScreenEffects",
    .needs = {&Rendering},
    .registerClasses = &RegisterScreenEffectClassLifecycles,
};

}  // namespace Module
