#include "Runtime/Foundation/Preferences.h"

#include "Runtime/Foundation/Mutex.h"

#include <atomic>
#include <map>

namespace {
std::atomic<const PreferenceHooks*> s_Hooks{nullptr};

struct LocalPreferences {
    Mutex mutex;
    std::map<LabeledString, LabeledString> values;
};
LocalPreferences& GetLocalPreferences()
{
    static LocalPreferences preferences;
    return preferences;
}

LabeledString GetString(const char* key, const char* defaultValue)
{
    const PreferenceHooks* hooks = s_Hooks.load(std::memory_order_acquire);
    if (hooks != nullptr && hooks->getString != nullptr)
        return hooks->getString(key, defaultValue);
    LocalPreferences& local = GetLocalPreferences();
    AutoLock lock(local.mutex);
    auto found = local.values.find(LabeledString(key));
    return found != local.values.end() ? found->second : LabeledString(defaultValue);
}

void SetString(const char* key, const char* value)
{
    const PreferenceHooks* hooks = s_Hooks.load(std::memory_order_acquire);
    if (hooks != nullptr && hooks->setString != nullptr) {
        hooks->setString(key, value);
        return;
    }
    LocalPreferences& local = GetLocalPreferences();
    AutoLock lock(local.mutex);
    local.values[LabeledString(key)] = value;
}
}  // namespace

void SetPreferenceHooks(const PreferenceHooks* hooks) { s_Hooks.store(hooks, std::memory_order_release); }

LabeledString GetPreferenceString(const char* key) { return GetString(key ? key : "", ""); }

void SetPreferenceString(const char* key, const char* value) { SetString(key ? key : "", value ? value : ""); }

bool GetPreferenceBool(const char* key, bool defaultValue)
{
    LabeledString text = GetPreferenceString(key);
    if (text == "yes")
        return true;
    if (text == "no")
        return false;
    return defaultValue;
}

void SetPreferenceBool(const char* key, bool value) { SetPreferenceString(key, value ? "yes" : "no"); }
