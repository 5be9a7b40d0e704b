#pragma once
// The main bundle: the application's folder, its Info dictionary and its resources.
//
// The Info dictionary is the bundle's "Info.json": one JSON object whose members are strings, numbers,
// booleans or arrays of strings (other members are skipped with a warning). A missing file is an empty
// dictionary; a malformed one is logged and read as empty.
#include <map>
#include <string>
#include <vector>

namespace iOS {

struct DefaultsValue;

// One value of the Info dictionary, with the platform's conversions.
struct InfoValue {
    enum class Kind { String, Integer, Real, Boolean, Array };
    Kind kind = Kind::String;
    std::string string;
    double number = 0;                 // Integer, Real and Boolean (0 or 1)
    std::vector<std::string> strings;  // Array

    // A string's leading integer (0 when it has none); a number truncated; an array 0.
    int IntValue() const;
    // A string starting (after spaces) with Y, y, T, t or a digit 1 to 9 is true; a number when not 0.
    bool BoolValue() const;
};

class Bundle {
public:
    static Bundle& Main();
    // A larger Info.json is refused (logged) and reads as an empty dictionary.
    static constexpr size_t kMaxInfoBytes = 1024 * 1024;

    // The folder of the running program until set.
    const std::string& BundlePath() const;
    void SetBundlePath(const std::string& path);  // forgets the Info dictionary read before

    // Null when the key is absent. Valid until the bundle path changes.
    const InfoValue* ObjectForInfoDictionaryKey(const std::string& key) const;
    // The full path of "<name>.<type>" in the bundle folder ("<name>" when type is empty), or "" when there
    // is no such file.
    std::string PathForResource(const std::string& name, const std::string& type) const;

private:
    void LoadInfoIfNeeded() const;

    mutable std::string m_Path;
    mutable std::map<std::string, InfoValue> m_Info;
    mutable bool m_InfoLoaded = false;
};

}  // namespace iOS
