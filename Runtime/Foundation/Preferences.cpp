/*
 * Reads and writes go through a table of two function pointers, which at first point at an
 * in-process map. Each access copies the table and then calls the copied pointer, so installing or
 * resetting hooks affects later calls only. The table and the map have separate locks. Booleans
 * are a layer on top of the text functions.
 */
#include "Runtime/Foundation/Preferences.h"

#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/PreferenceHooks.h"
#include "Runtime/Foundation/SeamTable.h"

#include <map>

namespace {
// Preferences are read and written from any thread: the table is copied under its lock, the call made outside.
struct InstalledHooks {
    Mutex mutex;
    PreferenceHooks hooks;
};
InstalledHooks& GetInstalledHooks()
{
    static InstalledHooks installed;
    // Declared after installed because it takes a reference to its hooks; as a function static it
    // registers them once, on first use.
    static const SeamTableRegistration registration(installed.hooks);
    return installed;
}
PreferenceHooks CurrentHooks()
{
    InstalledHooks& installed = GetInstalledHooks();
    AutoLock lock(installed.mutex);
    return installed.hooks;
}

struct LocalPreferences {
    Mutex mutex;
    std::map<LabeledString, LabeledString> values;
};
LocalPreferences& GetLocalPreferences()
{
    static LocalPreferences preferences;
    return preferences;
}
}  // namespace

LabeledString PreferenceHooks::LocalGetString(const char* key, const char* defaultValue)
{
    LocalPreferences& local = GetLocalPreferences();
    AutoLock lock(local.mutex);
    auto found = local.values.find(LabeledString(key));
    // The returned text is built while the lock is still held, so a concurrent write can not
    // change it halfway.
    return found != local.values.end() ? found->second : LabeledString(defaultValue);
}

void PreferenceHooks::LocalSetString(const char* key, const char* value)
{
    LocalPreferences& local = GetLocalPreferences();
    AutoLock lock(local.mutex);
    local.values[LabeledString(key)] = value;
}

void SetPreferenceHooks(const PreferenceHooks& hooks, const char* owner)
{
    InstalledHooks& installed = GetInstalledHooks();
    AutoLock lock(installed.mutex);
    InstallSeamTable(installed.hooks, hooks, owner);
}

void ResetPreferenceHooks()
{
    InstalledHooks& installed = GetInstalledHooks();
    AutoLock lock(installed.mutex);
    // An empty initializer brings back the default members, the Local functions; the stored values
    // are not touched.
    installed.hooks = {};
}

// A null key is read as the empty key, so hooks never receive null from here.
LabeledString GetPreferenceString(const char* key) { return CurrentHooks().getString(key ? key : "", ""); }

void SetPreferenceString(const char* key, const char* value)
{
    CurrentHooks().setString(key ? key : "", value ? value : "");
}

bool GetPreferenceBool(const char* key, bool defaultValue)
{
    // The comparison is exact: "YES" or a missing key gives defaultValue.
    LabeledString text = GetPreferenceString(key);
    if (text == "yes")
        return true;
    if (text == "no")
        return false;
    return defaultValue;
}

void SetPreferenceBool(const char* key, bool value) { SetPreferenceString(key, value ? "yes" : "no"); }
