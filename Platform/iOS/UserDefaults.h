#pragma once
// The user defaults: a typed key-value store of the application's preferences, kept in memory and written to
// one JSON file by Synchronize (atomically: a temporary file renamed over the old one). The standard store's file
// is "<root>/<bundle id>/preferences.json", the root being the application root's "Library/Preferences" unless
// set (the application root: VEXIL_ROOT, else $XDG_DATA_HOME/vexil, else ~/.local/share/vexil). A store left by
// earlier versions under $XDG_CONFIG_HOME (else ~/.config) is read until the first write moves it. A file that
// is not valid (or larger than kMaxPreferencesBytes) is renamed "<file>.bad" at once and the store starts empty;
// only a regular file is read. Thread-safe.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace iOS {

// One stored value. Numbers carry the platform's type code: 'q' integers, 'd' reals, 'c' booleans (a file may
// hold reals and booleans although this API writes only integers and strings).
struct DefaultsValue {
    enum class Kind { Integer, Real, Boolean, String };
    Kind kind = Kind::Integer;
    int64_t integer = 0;  // Integer and Boolean (0 or 1)
    double real = 0;
    std::string string;

    bool IsNumber() const { return kind != Kind::String; }
    char TypeCode() const;  // 0 for strings
};

class UserDefaults {
public:
    static constexpr size_t kMaxPreferencesBytes = 16 * 1024 * 1024;
    static UserDefaults& Standard();
    // Points the standard store at another application or root (tests); unsaved changes of the old one are lost.
    static void ConfigureStandard(const std::string& bundleIdentifier, const std::string& root = std::string());

    explicit UserDefaults(std::string filePath);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::string& FilePath() const { return m_Path; }

    // False, the store unchanged, when the key or the text is not valid UTF-8 (or the key is empty).
    bool SetInteger(const std::string& key, int64_t value);
    bool SetString(const std::string& key, const std::string& value);
    std::optional<DefaultsValue> ObjectForKey(const std::string& key) const;
    bool HasKey(const std::string& key) const { return ObjectForKey(key).has_value(); }
    void RemoveObject(const std::string& key);
    std::vector<std::string> Keys() const;  // in byte order

    // Writes the store when it changed since it was read or last written. False (logged) when the write failed;
    // the file on disk is then the one written before, untouched.
    bool Synchronize();
    bool HasUnsavedChanges() const;

private:
    void LoadIfNeeded() const;
    bool Write();

    std::string m_Path;
    mutable std::mutex m_Mutex;
    mutable std::map<std::string, DefaultsValue> m_Values;
    mutable bool m_Loaded = false;
    std::string m_FormerPath;      // the standard store's former place, read while m_Path does not exist
    mutable bool m_Dirty = false;  // also set by a load that moves a former store under the root
};

}  // namespace iOS
