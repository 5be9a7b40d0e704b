#pragma once
// The player's stored preferences (the platform's user defaults), as text keyed by text.
#include "Runtime/Foundation/LabeledString.h"

// Filled by the platform layer at start-up. Until then, or for a null member, an in-process map answers
// (nothing is kept across runs).
struct PreferenceHooks {
    // The text stored under key, or defaultValue when there is none.
    LabeledString (*getString)(const char* key, const char* defaultValue);
    void (*setString)(const char* key, const char* value);
};
// The table must outlive its use; null goes back to the in-process map.
void SetPreferenceHooks(const PreferenceHooks* hooks);

// The stored text, or the empty text.
LabeledString GetPreferenceString(const char* key);
void SetPreferenceString(const char* key, const char* value);
// True for a stored "yes", false for "no", otherwise defaultValue.
bool GetPreferenceBool(const char* key, bool defaultValue);
// Stores "yes" or "no".
void SetPreferenceBool(const char* key, bool value);
