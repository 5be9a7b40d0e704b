#pragma once
// Installed by the text rendering module at start-up; until that module is built the default runs.
// Text rendering at engine clean-up. The default: no fonts, nothing to release. Main thread.

struct PlayerTextHooks {
    void (*cleanupTextRendering)() = [] {};  // releases the fonts
};

const PlayerTextHooks& GetPlayerTextHooks();
// SetPlayerTextHooks({.cleanupTextRendering = &Cleanup}): an omitted or null entry keeps what is installed.
void SetPlayerTextHooks(const PlayerTextHooks& hooks, const char* owner = __builtin_FILE());
