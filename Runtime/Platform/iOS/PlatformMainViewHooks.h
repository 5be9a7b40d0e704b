#pragma once
// Installed by the shell's game view at start-up (InstallVexilViewHooks).
// The game view touches are measured in. The default: no view yet. Main thread.

class TouchView;

struct PlatformMainViewHooks {
    TouchView* (*getMainView)() = []() -> TouchView* { return nullptr; };  // null before the shell made it
};

const PlatformMainViewHooks& GetPlatformMainViewHooks();
// SetPlatformMainViewHooks({.getMainView = &MainView}): an omitted or null entry keeps what is installed.
void SetPlatformMainViewHooks(const PlatformMainViewHooks& hooks, const char* owner = __builtin_FILE());
