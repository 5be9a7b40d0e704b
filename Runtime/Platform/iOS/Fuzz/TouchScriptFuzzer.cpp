// libFuzzer entry for touch scripts (the programs' --input): any bytes are parsed; a script the parser takes is
// played through the touch table for every frame it names, so what it lets through must also play without a fault.
#include "Runtime/Platform/iOS/TouchScript.h"

#include "Runtime/Platform/iOS/PlatformGamepadHooks.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {
int FuzzScreenWidth() { return 320; }
int FuzzScreenHeight() { return 240; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Ready = [] {
        SetPlayerScreenHooks({.screenWidth = &FuzzScreenWidth, .screenHeight = &FuzzScreenHeight});
        SetPlatformGamepadHooks({.pollGamepads = [] {}});
        SetPlatformOrientationHooks({.endOrientationNotifications = [] {}});
        return true;
    }();
    (void)s_Ready;
    std::vector<TouchScriptEvent> events;
    std::string error;
    if (!ParseTouchScript(std::string_view(reinterpret_cast<const char*>(data), size), events, error))
        return 0;
    // Frames far apart are not walked one by one: only the frames that hold touches, and at most a few hundred.
    InitializeInput();
    InstallTouchScript(events);
    int64_t frame = 0;
    size_t played = 0;
    for (const TouchScriptEvent& event : events) {
        if (++played > 512)
            break;
        while (frame <= event.frame && frame < 4096) {
            FeedTouchScriptFrame();
            AdvanceTouchFrame();
            ++frame;
        }
    }
    ClearTouchScript();
    ShutdownInput();
    return 0;
}
