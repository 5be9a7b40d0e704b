#include "Runtime/Platform/iOS/PlayerPrefs.h"

#include "Platform/iOS/UserDefaults.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/PreferenceHooks.h"
#include "Runtime/Foundation/Preferences.h"
#include "Runtime/Platform/iOS/Internal/PlatformStrings.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The store is looked up on every call: tests and the application may point the standard store elsewhere,
// which replaces the object.
iOS::UserDefaults& Store() { return iOS::UserDefaults::Standard(); }

bool CheckKey(const std::string& storedKey)
{
    VEXIL_FAIL_IF_V(storedKey.empty(), false, "PlayerPrefs: a preference key must not be empty; nothing stored");
    VEXIL_FAIL_IF_V(!IsValidUTF8Text(storedKey.data(), storedKey.size()), false,
                    "PlayerPrefs: a preference key is not valid UTF-8 text; nothing stored");
    return true;
}

LabeledString GetPreferenceText(const char* key, const char* defaultValue)
{
    std::string text = PlayerPrefs::GetString(key ? key : "", defaultValue ? defaultValue : "");
    return LabeledString(text.data(), text.size());
}

void SetPreferenceText(const char* key, const char* value)
{
    PlayerPrefs::SetString(key ? key : "", value ? value : "");
}

}  // namespace

std::string PlayerPrefsKey(const std::string& key)
{
    std::string stored = key;
    std::replace(stored.begin(), stored.end(), '@', '_');
    return stored;
}

bool PlayerPrefs::SetInt(const std::string& key, SInt32 value)
{
    std::string storedKey = PlayerPrefsKey(key);
    if (!CheckKey(storedKey))
        return false;
    VEXIL_FAIL_IF_V(!Store().SetInteger(storedKey, static_cast<int64_t>(value)), false,
                    FormatString("PlayerPrefs: could not store the integer under \"%s\"", storedKey.c_str()).c_str());
    return true;
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    std::string storedKey = PlayerPrefsKey(key);
    if (!CheckKey(storedKey))
        return false;
    // Checked here rather than left to the store: an invalid text must be refused, never taken for a removal.
    VEXIL_FAIL_IF_V(
        !IsValidUTF8Text(value.data(), value.size()), false,
        FormatString("PlayerPrefs: the value for \"%s\" is not valid UTF-8 text; nothing stored", storedKey.c_str())
            .c_str());
    VEXIL_FAIL_IF_V(!Store().SetString(storedKey, value), false,
                    FormatString("PlayerPrefs: could not store the text under \"%s\"", storedKey.c_str()).c_str());
    return true;
}

SInt32 PlayerPrefs::GetInt(const std::string& key, SInt32 defaultValue)
{
    std::optional<iOS::DefaultsValue> value = Store().ObjectForKey(PlayerPrefsKey(key));
    if (!value || !value->IsNumber())
        return defaultValue;
    // Only the integer type codes (signed and unsigned char, short, int, long, long long) read as integers;
    // the 32-bit value of a wider one is its low half, as the platform's number gives it.
    static const char kIntegerTypeCodes[] = "cCiIsSlLqQ";
    char typeCode = value->TypeCode();
    if (typeCode == 0 || std::char_traits<char>::find(kIntegerTypeCodes, 10, typeCode) == nullptr)
        return defaultValue;
    return static_cast<SInt32>(static_cast<UInt32>(static_cast<uint64_t>(value->integer)));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    std::optional<iOS::DefaultsValue> value = Store().ObjectForKey(PlayerPrefsKey(key));
    if (!value || value->kind != iOS::DefaultsValue::Kind::String)
        return defaultValue;
    return StdStringFromNSString(value->string);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(PlayerPrefsKey(key)); }

void PlayerPrefs::DeleteKey(const std::string& key) { Store().RemoveObject(PlayerPrefsKey(key)); }

void PlayerPrefs::DeleteAll()
{
    iOS::UserDefaults& store = Store();
    // The key list is taken once: removing while walking the store itself would skip keys.
    std::vector<std::string> keys = store.Keys();
    for (const std::string& key : keys)
        store.RemoveObject(key);
}

bool PlayerPrefs::Sync()
{
    iOS::UserDefaults& store = Store();
    if (store.Synchronize())
        return true;
    VEXIL_ERROR(FormatString("PlayerPrefs: could not write the preferences to \"%s\"; the file keeps its "
                             "earlier contents",
                             store.FilePath().c_str())
                    .c_str());
    return false;
}

void InstallPlayerPrefsHooks()
{
    SetPreferenceHooks({.getString = &GetPreferenceText, .setString = &SetPreferenceText});
}
