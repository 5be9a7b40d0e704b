#pragma once
// Installed by the graphics device module at start-up (RegisterGraphicsDeviceModule, RegisterQualitySettingsModule).
// The current quality level. The defaults: no quality settings. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

struct PlayerQualityHooks {
    void (*applyCurrentQualityLevel)() = [] {};
    // The current level's anti-aliasing; false when there are no quality settings.
    bool (*currentQualityAntiAliasing)(SInt32& antiAliasing) = [](SInt32&) { return false; };
};

const PlayerQualityHooks& GetPlayerQualityHooks();
// SetPlayerQualityHooks({.applyCurrentQualityLevel = &Apply, ...}): omitted and null entries keep what is installed.
void SetPlayerQualityHooks(const PlayerQualityHooks& hooks, const char* owner = __builtin_FILE());
