#pragma once
// Installed by the shell's application controller at start-up (InstallAppControllerHooks).
// The bundle's Info.plist. The default: no bundle, every key absent. Main thread.

struct PlatformInfoPlistHooks {
    // A string value of the bundle's Info.plist, or null when the key is absent.
    const char* (*getInfoPlistString)(const char* key) = [](const char*) -> const char* { return nullptr; };
};

const PlatformInfoPlistHooks& GetPlatformInfoPlistHooks();
// SetPlatformInfoPlistHooks({.getInfoPlistString = &InfoPlistString}): an omitted or null entry keeps what is installed.
void SetPlatformInfoPlistHooks(const PlatformInfoPlistHooks& hooks, const char* owner = __builtin_FILE());
