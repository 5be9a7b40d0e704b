// The application: the shell's and the engine's preparation, then the platform's application main loop with
// the application controller as its delegate.
//   Vexil [--bundle <folder>] [--headless]
// The bundle defaults to the program's folder (its "Info.json" and "Data"); --headless runs on a virtual
// screen without a window, as when no display can be opened.
#include "Classes/ShellEarlyInit.h"
#include "Classes/VexilAppController.h"
#include "Classes/Vexil/DeviceSettings.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/Bundle.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Player/PlayerStartup.h"

#include <csignal>
#include <cstring>

#if __has_include("Runtime/GraphicsDevice/GraphicsDeviceModule.h")
#include "Runtime/GraphicsDevice/GraphicsDeviceModule.h"
#define VEXIL_HAS_GRAPHICS_DEVICE_MODULE 1
#endif

int main(int argc, char** argv)
{
    iOS::ApplicationConfig config;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bundle") == 0 && i + 1 < argc)
            iOS::Bundle::Main().SetBundlePath(argv[++i]);
        else if (std::strcmp(argv[i], "--headless") == 0)
            config.display = iOS::DisplayMode::Headless;
    }

    ShellEarlyInit();
    // The platform layer runs the engine's process-level preparation through its hook; the program is where
    // the two are joined.
    PlatformLayerHooks hooks = GetPlatformLayerHooks();
    hooks.enginePreInit = EnginePreInit;
    SetPlatformLayerHooks(hooks);
    VexilPreInitialize(argc, argv);
    // The script runtime starts inside VexilInitEngineFromBundle, once the bundle's script folder is known.
    // No code address is logged: it would only help an attacker past address randomisation.
    ConsolePrintf("-> registered transil modules %p\n", static_cast<void*>(nullptr));
    DisableGyroscopeUpdates();
    std::signal(SIGPIPE, SIG_IGN);
#if defined(VEXIL_HAS_GRAPHICS_DEVICE_MODULE)
    RegisterGraphicsDeviceModule();
#endif

    VexilAppController controller;
    controller.Init();
    iOS::ApplicationMain(argc, argv, controller, config);
    return 0;
}
