// The program's whole module set, joined as Classes/main.cpp joins it and started on the built-in data: every
// entry of every seam table is filled by the module that owns it, but for the modules not built yet.
#include "Classes/Program/ProgramModules.h"
#include "Classes/ShellEarlyInit.h"
#include "Classes/VexilAppController.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/Bundle.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/Screen.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Entries left at their defaults in the running program, each group with the module that is to fill them. An
// entry filled later must leave this list (the test checks each one named here is still at its default).
const std::set<std::string> kLeftAtDefault = {
    // Modules not built yet.
    // Lighting and realtime GI: the built-in light records, lightmaps, the lights of every path.
    "PlayerShaderHooks.initializeShaderState", "PlayerLightingHooks.releaseSharedLightingBuffers",
    "PlayerLightingHooks.mergeAdditiveLightmaps", "PlayerLightingHooks.isGIPresent",
    "PlayerLightingHooks.cleanupGIRuntimeManagers", "PlayerLightingHooks.loadLevelGIData",
    "DeferredLightingHooks.mainLightHasDirectionalShadows", "VertexLightingHooks.hasLightmapTexture",
    "VertexLightingHooks.setVertexLights", "SceneLightingHooks.cullLights", "SceneLightingHooks.attenuatedImportance",
    "SceneLightingHooks.lightProbesPresent", "SceneLightingHooks.secondLightProbeFlag",
    "LightmapSettingsHooks.lightmapsMode", "LightmapSettingsHooks.runtimeLightmapsMode",
    "LightmapSettingsHooks.staticLightmaps", "LightmapSettingsHooks.dynamicLightmaps",
    "LightmapSettingsHooks.firstLightmap", "RendererAnimationBindingHooks.emissionColorChanged",
    // Animation: the binding registry.
    "RendererAnimationBindingHooks.registerCustomBinding",
    // Terrain: billboard assets.
    "BillboardAssetHooks.resolveAsset",
    // 3D and 2D physics.
    "FlareRaycastHooks.raycast", "PhysicsRaycastHooks.raycastClosest", "PlayerPhysicsHooks.physicsAfterLoad",
    "Physics2DRaycastHooks.raycastClosest",
    // The immediate-mode GUI and text rendering.
    "PlayerGUIHooks.createGUIManager", "PlayerGUIHooks.destroyGUIManager", "PlayerGUIHooks.handleQueuedGUIEvents",
    "PlayerGUIHooks.repaintGUI", "PlayerGUIHooks.guiMouseUsed", "PlayerGUIHooks.clearGUIEventQueue",
    "PlayerGUIHooks.setDefaultGUIFont", "PlatformGUIInputHooks.pushGUIInputEvent",
    "PlayerTextHooks.cleanupTextRendering",
    // Particles.
    "PlayerParticleHooks.finishPendingParticleUpdates",
    // Audio: the webcam texture.
    "PlatformWebCamHooks.webCamTextureFrame",
    // The level-of-detail manager.
    "GfxRenderingHooks.setLODSettings",
    // A threaded graphics client and its front (the program creates the real device directly).
    "GfxDeviceFrontHooks.createClientGfxDevice", "NativePluginDeviceHooks.isGfxDevice",
    "NativePluginDeviceHooks.beforePluginRendering", "NativePluginDeviceHooks.afterPluginRendering",
    // Optional module libraries, none of which registers yet.
    "ModuleRegistrationHooks.registerUIModule", "ModuleRegistrationHooks.moduleRegistrationList",
    // The shell's idle timer and its Game Center screens (no controller to present them from yet).
    "PlatformIdleTimerHooks.isIdleTimerDisabled", "PlatformIdleTimerHooks.setIdleTimerDisabled",
    "PlatformGameCenterHooks.presentViewController", "PlatformGameCenterHooks.dismissPresentedViewController",
    // Installed by tests that take the OpenGL ES context away, never by the program.
    "GLESContextCheckHooks.checkContext",

    // Built modules that do not fill these entries yet (open work).
    "GfxTextureHooks.releaseAllTextureGPUData",              // the texture objects, on a lost context
    "PlatformOrientationHooks.endOrientationNotifications",  // the shell's view handling
    "PlayerPlatformHooks.platformInit",                      // the platform layer
    "LevelLoadHooks.playerAfterLevelLoad",                   // the player, after each level load
    "SerializationHooks.readWholeFile",                      // the persistent manager, for resource images
};

// Starts the program's modules in this process as the program does, then presents frames; answers the entries
// still at their defaults that the allow-list does not name, one a line (empty: all is well).
std::string StartProgramAndListUnfilledEntries()
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vexil-program-modules-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    setenv("VEXIL_ROOT", root.c_str(), 1);
    iOS::Bundle::Main().SetBundlePath(VEXIL_BUNDLE_PATH);

    const char* arguments[] = {"Vexil", "--headless"};
    ShellEarlyInit();
    InstallProgramPreInit();
    VexilPreInitialize(2, arguments);
    RegisterProgramModules();

    iOS::ApplicationConfig config;
    config.display = iOS::DisplayMode::Headless;
    VexilAppController controller;
    controller.Init();
    if (!iOS::Application::Launch(controller, config))
        return "the application did not launch";
    // Enough passes for the first activation, the engine's start-up and a few presented frames.
    for (int pass = 0; pass < 2000 && (!appReady || iOS::Screen::Main()->PresentCount() < 3); ++pass)
        iOS::RunLoop::Main().RunOnePass();
    if (!appReady || iOS::Screen::Main()->PresentCount() < 3)
        return "the program presented no frames";

    std::string unfilled;
    const std::vector<std::string> atDefault = ListSeamEntriesAtDefault();
    for (const std::string& entry : atDefault) {
        if (kLeftAtDefault.count(entry) == 0)
            unfilled += entry + "\n";
    }
    for (const std::string& entry : kLeftAtDefault) {
        if (std::find(atDefault.begin(), atDefault.end(), entry) == atDefault.end())
            unfilled += entry + " is filled (or gone): take it off the list\n";
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return unfilled;
}

// In a child process of its own: the start-up installs the real modules, which no test after it could undo.
TEST(ProgramModules, EverySeamEntryIsFilledButThoseOfModulesNotBuilt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ConsoleCapture console;
            const std::string unfilled = StartProgramAndListUnfilledEntries();
            const bool refused = console.Contains("Seam table ");
            std::fprintf(stderr, "unfilled:\n%s", unfilled.c_str());
            if (refused)
                std::fprintf(stderr, "refused installs:\n%s\n", console.Text().c_str());
            std::fflush(stderr);
            std::_Exit(unfilled.empty() && !refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
