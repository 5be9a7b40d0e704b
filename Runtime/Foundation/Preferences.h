#pragma once
// The player's stored preferences (the platform's user defaults, PreferenceHooks.h), as text keyed by text.
#include "Runtime/Foundation/LabeledString.h"

// The stored text, or the empty text.
LabeledString GetPreferenceString(const char* key);
void SetPreferenceString(const char* key, const char* value);
// True for a stored "yes", false for "no", otherwise defaultValue.
bool GetPreferenceBool(const char* key, bool defaultValue);
// Stores "yes" or "no".
void SetPreferenceBool(const char* key, bool value);
