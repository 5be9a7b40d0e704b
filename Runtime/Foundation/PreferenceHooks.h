#pragma once
// Installed by the platform layer at start-up (InstallPlayerPrefsHooks).
// Where the player's stored preferences (Preferences.h) live: the platform's user defaults. Until then an
// in-process map answers (nothing is kept across runs).
#include "Runtime/Foundation/LabeledString.h"

struct PreferenceHooks {
    // The text stored under key, or defaultValue when there is none.
    LabeledString (*getString)(const char* key, const char* defaultValue) = &LocalGetString;
    void (*setString)(const char* key, const char* value) = &LocalSetString;

    // The in-process map.
    static LabeledString LocalGetString(const char* key, const char* defaultValue);
    static void LocalSetString(const char* key, const char* value);
};

// SetPreferenceHooks({.getString = &Get, .setString = &Set}): an omitted or null entry keeps what is installed.
// Any thread; a call already under way finishes with the table it started with.
void SetPreferenceHooks(const PreferenceHooks& hooks, const char* owner = __builtin_FILE());
// Back to the in-process map, which kept what was stored in it before.
void ResetPreferenceHooks();
