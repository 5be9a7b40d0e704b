#pragma once
// The lighting library as a test brings it up (TestSupport/EngineTestScope.h): Light and RenderSettings
// registered; the object model's install then runs the render settings' class start-up, which makes the
// light registry, and its post-initialise step the built-in textures (with the texture objects up); its stop
// the clean-up that deletes the registry; its install fills the cameras' light culling, the forward path's
// lights, the render loops' lightmaps and the player's lighting table. Stop puts those tables back and forgets the
// built-in textures. The object system's clean-up deletes no object: a scope's owner deletes what is left, the
// built-in textures among them, before it stops (MaterialTest::DeleteAllObjects), as the player's clean-up does.
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Player/PlayerLightingHooks.h"
#include "Runtime/Rendering/ForwardLightingHooks.h"
#include "Runtime/Rendering/LightmapSettingsHooks.h"
#include "Runtime/Rendering/SkyboxHooks.h"
#include "Runtime/Renderers/SceneLightingHooks.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"

namespace Module {

inline constexpr EngineTestModule Lighting{
    .name = "Lighting",
    .needs = {&Objects},
    .registerClasses = &RegisterLightingClassLifecycles,
    .install = &InstallLightingHooks,
    .stop =
        [] {
            ResetSeamTable<SceneLightingHooks>();
            ResetSeamTable<ForwardLightingHooks>();
            ResetSeamTable<LightmapSettingsHooks>();
            ResetSeamTable<PlayerLightingHooks>();
            ResetSeamTable<SkyboxHooks>();
            ForgetBuiltinTextures();
        },
};

}  // namespace Module
