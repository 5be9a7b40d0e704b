#include "Classes/Program/ProgramModules.h"

#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Animator/AnimatorRegistration.h"
#include "Runtime/Audio/AudioModuleRegistration.h"
#include "Runtime/Canvas/UIModule.h"
#include "Runtime/GI/GIModule.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GraphicsDeviceModule.h"
#include "Runtime/ImmediateGUI/ImmediateGUIModule.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "Runtime/Physics/PhysicsRegistration.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Platform/iOS/NotificationRecords.h"
#include "Runtime/Platform/iOS/PlatformPreInitHooks.h"
#include "Runtime/Player/PlayerLightingHooks.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Rendering/FlareManager.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Terrain/TerrainManager.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Entries left at their defaults in the running program, each group with the module that is to fill them. An
// entry filled later must leave this list (the test checks each one named here is still at its default).
const std::set<std::string> kLeftAtDefault = {
    // Modules not built yet.
    // Terrain: billboard assets.
    "BillboardAssetHooks.resolveAsset",
    // The immediate-mode GUI and text rendering.
    "PlayerGUIHooks.setDefaultGUIFont",
    "PlayerTextHooks.cleanupTextRendering",
    // The level-of-detail manager.
    "GfxRenderingHooks.setLODSettings",
    // A threaded graphics client and its front (the program creates the real device directly).
    "GfxDeviceFrontHooks.createClientGfxDevice",
    "NativePluginDeviceHooks.isGfxDevice",
    "NativePluginDeviceHooks.beforePluginRendering",
    "NativePluginDeviceHooks.afterPluginRendering",
    // Optional module libraries, none of which registers yet.
    "ModuleRegistrationHooks.registerUIModule",
    "ModuleRegistrationHooks.moduleRegistrationList",
    // The shell's idle timer and its Game Center screens (no controller to present them from yet).
    "PlatformIdleTimerHooks.isIdleTimerDisabled",
    "PlatformIdleTimerHooks.setIdleTimerDisabled",
    "PlatformGameCenterHooks.presentViewController",
    "PlatformGameCenterHooks.dismissPresentedViewController",
    // Installed by tests that take the OpenGL ES context away, never by the program.
    "GLESContextCheckHooks.checkContext",

};

// A flare is hidden when a ray from the camera towards it meets any collider of the flare layers' mask: the
// renderer (which draws flares) and the physics module (which answers rays) meet here, in the program.
bool FlareRaycast(const Vector3f& origin, const Vector3f& direction, float length, UInt32 layerMask)
{
    IRaycast* raycast = GetPhysicsKitRaycastInterface();
    RaycastHit hit;
    return raycast != nullptr && raycast->Raycast({origin, direction}, length, layerMask, hit);
}

}  // namespace

void InstallProgramPreInit()
{
    // The platform layer runs the engine's process-level preparation through its hook; the program is where
    // the two are joined.
    SetPlatformPreInitHooks({.enginePreInit = EnginePreInit});
}

void RegisterProgramModules()
{
    // The script runtime starts inside VexilInitEngineFromBundle, once the bundle's script folder is known; the
    // engine's internal calls are registered as it starts.
    SetInternalCallRegistrationList(&RegisterScriptingBindings);
    RegisterGraphicsDeviceModule();
    RegisterRuntimeClassLifecycles();
    RegisterPhysicsClassLifecycles();
    RegisterPhysics2DModule();
    InstallRuntimeHooks();
    RegisterAudioModule();
    // The realtime GI's emission entry of the renderer's animation bindings.
    RegisterAnimationModule(&GIEmissionColorChanged);
    RegisterAnimatorClassLifecycles();
    RegisterParticlesModule();
    // The realtime GI's entries of the player's lighting table: the GI module's registry.
    RegisterGIModule();
    RegisterLightingModule(GetGIPlayerLightingHooks());
    RegisterTerrainModule();
    RegisterTextRenderingModule();
    RegisterUIModule();
    RegisterImmediateGUIModule();
    SetFlareRaycastHooks({.raycast = &FlareRaycast});
    NotificationStaticInit();
}

std::string DescribeUnexpectedSeamDefaults()
{
    std::string unexpected;
    std::set<std::string> filled;
    for (const SeamEntryState& state : ListSeamEntries()) {
        const std::string name = state.table + "." + state.entry;
        if (!state.filled && kLeftAtDefault.count(name) == 0)
            unexpected += name + "\n";
        if (state.filled)
            filled.insert(name);
    }
    // A table the linker left out (nothing in this program calls it, as the optimiser may prove) is not
    // registered: its entries on the list are neither filled nor reported.
    for (const std::string& entry : kLeftAtDefault) {
        if (filled.count(entry) != 0)
            unexpected += entry + " is filled: take it off the list\n";
    }
    return unexpected;
}
