#pragma once
// Installed by the shell's game controller support at start-up; until it is built the default runs.
// The gamepads, polled when the touch table closes an input frame. The default: no gamepads. Main thread.

struct PlatformGamepadHooks {
    void (*pollGamepads)() = [] {};
};

const PlatformGamepadHooks& GetPlatformGamepadHooks();
// SetPlatformGamepadHooks({.pollGamepads = &Poll}): an omitted or null entry keeps what is installed.
void SetPlatformGamepadHooks(const PlatformGamepadHooks& hooks, const char* owner = __builtin_FILE());
