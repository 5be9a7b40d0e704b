#pragma once
// Installed by the application program before it starts the platform layer (Classes/main.cpp, main).
// The engine's process-level preparation, which VexilPreInitialize runs first. The default: nothing. Main
// thread.

struct PlatformPreInitHooks {
    void (*enginePreInit)() = [] {};
};

const PlatformPreInitHooks& GetPlatformPreInitHooks();
// SetPlatformPreInitHooks({.enginePreInit = &EnginePreInit}): an omitted or null entry keeps what is installed.
void SetPlatformPreInitHooks(const PlatformPreInitHooks& hooks, const char* owner = __builtin_FILE());
