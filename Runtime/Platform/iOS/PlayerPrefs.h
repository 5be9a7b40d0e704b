#pragma once
// Preferences on this platform: integer and string values in the application's standard user defaults, under
// the preference key with every "@" replaced by "_". There are no floating-point preferences. Nothing is
// cached here: every call reads or writes the store, which is thread-safe; callers are on the main thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

class PlayerPrefs {
public:
    // The setters answer false, logged and with the store unchanged, when the key is empty or the key or the
    // text is not valid UTF-8; an invalid text never removes what the key held.
    static bool SetInt(const std::string& key, SInt32 value);
    static bool SetString(const std::string& key, const std::string& value);
    // The default when the key is missing or holds a value of another kind (a real, a number for GetString,
    // a string for GetInt). Booleans read as integers 0 and 1.
    static SInt32 GetInt(const std::string& key, SInt32 defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Removes every key the store holds, also those no preference call wrote.
    static void DeleteAll();
    // Writes the store out now. False (logged) when the write failed; the file written before stays whole.
    static bool Sync();
};

// The stored key of a preference key: every "@" replaced by "_".
std::string PlayerPrefsKey(const std::string& key);

// Points the engine's preference seam (GetPreferenceBool and the rest) at PlayerPrefs' strings. The player's
// syncPreferences is PlayerPrefs::Sync (InstallPlatformPlayerHooks).
void InstallPlayerPrefsHooks();
