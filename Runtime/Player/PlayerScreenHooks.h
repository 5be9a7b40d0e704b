#pragma once
// Installed by the platform layer's screen manager at start-up (InstallScreenManager).
// The platform's screen manager as the player drives it. The defaults: no screen manager, a 0 x 0 screen.
// Main thread.

struct PlayerScreenHooks {
    void (*createScreenManager)() = [] {};
    void (*destroyScreenManager)() = [] {};
    int (*screenWidth)() = [] { return 0; };
    int (*screenHeight)() = [] { return 0; };
    void (*setCursorInsideWindow)(bool inside) = [](bool) {};
    void (*clearCursorFlags)() = [] {};                       // cursor not inside the window, not locked
    bool (*applyPendingResolution)() = [] { return false; };  // true when a requested resolution took effect
    void (*hideKeyboard)() = [] {};
};

const PlayerScreenHooks& GetPlayerScreenHooks();
// SetPlayerScreenHooks({.screenWidth = &ScreenWidth, ...}): omitted and null entries keep what is installed.
void SetPlayerScreenHooks(const PlayerScreenHooks& hooks, const char* owner = __builtin_FILE());
