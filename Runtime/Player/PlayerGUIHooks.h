#pragma once
// Installed by the immediate-mode GUI module at start-up; until that module is built the defaults run.
// The immediate-mode GUI as the player's start-up, frame and clean-up drive it. The defaults: no GUI, no
// events, the mouse never used. Main thread.

struct PlayerGUIHooks {
    void (*createGUIManager)() = [] {};
    void (*destroyGUIManager)() = [] {};
    void (*handleQueuedGUIEvents)() = [] {};
    void (*repaintGUI)() = [] {};
    bool (*guiMouseUsed)() = [] { return false; };
    void (*clearGUIEventQueue)() = [] {};
    void (*setDefaultGUIFont)() = [] {};
};

const PlayerGUIHooks& GetPlayerGUIHooks();
// SetPlayerGUIHooks({.repaintGUI = &Repaint, ...}): omitted and null entries keep what is installed.
void SetPlayerGUIHooks(const PlayerGUIHooks& hooks, const char* owner = __builtin_FILE());
