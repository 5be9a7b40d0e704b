// The application: the shell's and the engine's preparation, then the platform's application main loop with
// the application controller as its delegate.
//   Vexil [--bundle <folder>] [--headless] [--frames <n>] [--screenshot <file.png>]
// The bundle defaults to the program's folder (its "Info.json" and "Data"); --headless runs on a virtual
// screen without a window, as when no display can be opened. With --frames the player quits after n presented
// frames (else it runs until it is closed); --screenshot writes the last of them as a PNG file.
#include "Classes/ShellEarlyInit.h"
#include "Classes/VexilAppController.h"
#include "Classes/Vexil/DeviceSettings.h"
#include "Classes/Vexil/FrameLimit.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/Bundle.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/PlatformPreInitHooks.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Player/PlayerStartup.h"

#include "Runtime/GraphicsDevice/GraphicsDeviceModule.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A count of 1 or more, or -1 when the text is not one.
long ParseFrameCount(const char* text)
{
    errno = 0;
    char* end = nullptr;
    const long frames = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || frames < 1)
        return -1;
    return frames;
}

}  // namespace

int main(int argc, char** argv)
{
    iOS::ApplicationConfig config;
    long frames = 0;
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bundle") == 0 && i + 1 < argc) {
            iOS::Bundle::Main().SetBundlePath(argv[++i]);
        } else if (std::strcmp(argv[i], "--headless") == 0) {
            config.display = iOS::DisplayMode::Headless;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = ParseFrameCount(argv[++i]);
            if (frames < 0) {
                std::fprintf(stderr, "Vexil: --frames needs a count of 1 or more, not \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        }
    }
    if (screenshot != nullptr && frames == 0) {
        std::fprintf(stderr, "Vexil: --screenshot needs --frames: the screenshot is of the last frame\n");
        return 2;
    }

    ShellEarlyInit();
    // The platform layer runs the engine's process-level preparation through its hook; the program is where
    // the two are joined.
    SetPlatformPreInitHooks({.enginePreInit = EnginePreInit});
    VexilPreInitialize(argc, argv);
    // The script runtime starts inside VexilInitEngineFromBundle, once the bundle's script folder is known.
    // No code address is logged: it would only help an attacker past address randomisation.
    ConsolePrintf("-> registered transil modules %p\n", static_cast<void*>(nullptr));
    DisableGyroscopeUpdates();
    std::signal(SIGPIPE, SIG_IGN);
    RegisterGraphicsDeviceModule();
    if (frames > 0)
        InstallFrameLimit(frames, screenshot);

    VexilAppController controller;
    controller.Init();
    iOS::ApplicationMain(argc, argv, controller, config);
    return 0;
}
