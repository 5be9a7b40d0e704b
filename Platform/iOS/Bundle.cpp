/*
 * Answers lookups in the bundle folder: values from its Info.json and paths of its resource files.
 * Both the folder and the dictionary are worked out on first use and then kept, which is why const
 * methods fill mutable members. SetBundlePath drops the dictionary, so the next lookup reads the
 * file in the new folder. A file that is missing, unreadable or malformed leaves the dictionary
 * empty, and lookups then answer null.
 */
#include "Platform/iOS/Bundle.h"

#include "Platform/iOS/Internal/Json.h"
#include "Platform/iOS/Internal/SmallFile.h"
#include "Platform/iOS/Log.h"
#include "Platform/iOS/UserDefaults.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace iOS {

namespace {

// On Linux /proc/self/exe links to the running program, so /opt/game/app gives /opt/game whatever
// the working directory is. If the link can't be read, the working directory serves instead.
std::string ProgramFolder()
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return ".";
    return program.parent_path().string();
}

}  // namespace

int InfoValue::IntValue() const
{
    switch (kind) {
    case Kind::String:
        // strtol stops at the first character that is no digit, so "12ab" gives 12 and "ab" gives
        // 0. The clamp is done in long, before narrowing: "-99999999999" becomes the smallest int.
        return int(std::clamp<long>(std::strtol(string.c_str(), nullptr, 10), std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max()));
    case Kind::Array:
        return 0;
    default:
        // Numbers beyond int's range (or not numbers at all) would be undefined behaviour to convert: clamp.
        if (!(number == number))
            return 0;
        if (number >= double(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (number <= double(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        // The checks above leave only values that fit, and the cast cuts towards zero: 7.9 gives 7
        // and -7.9 gives -7.
        return int(number);
    }
}

bool InfoValue::BoolValue() const
{
    switch (kind) {
    case Kind::String: {
        // Skips spaces, then one sign, then zeros, and judges the first character left: " +05"
        // stops at 5 and is true, "00" runs out and is false. The cast matters because isspace is
        // undefined for negative char values.
        size_t i = 0;
        while (i < string.size() && std::isspace(static_cast<unsigned char>(string[i])))
            ++i;
        if (i < string.size() && (string[i] == '+' || string[i] == '-'))
            ++i;
        while (i < string.size() && string[i] == '0')
            ++i;
        if (i >= string.size())
            return false;
        char c = string[i];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    case Kind::Array:
        return false;
    default:
        return number != 0;
    }
}

Bundle& Bundle::Main()
{
    static Bundle bundle;
    return bundle;
}

const std::string& Bundle::BundlePath() const
{
    // An empty path means not set, so setting an empty path brings back the program's folder.
    if (m_Path.empty())
        m_Path = ProgramFolder();
    return m_Path;
}

void Bundle::SetBundlePath(const std::string& path)
{
    m_Path = path;
    // Destroys the values handed out by earlier lookups. Setting the same path again is a way to
    // have a changed Info.json reread.
    m_Info.clear();
    m_InfoLoaded = false;
}

void Bundle::LoadInfoIfNeeded() const
{
    if (m_InfoLoaded)
        return;
    // Set before reading, so a bad file is logged once and not again at every lookup; the flag
    // stays set on each early return below.
    m_InfoLoaded = true;
    const std::filesystem::path file = std::filesystem::path(BundlePath()) / "Info.json";
    std::string text;
    const SmallFileResult read = ReadSmallRegularFile(file.string(), kMaxInfoBytes, text);
    if (read == SmallFileResult::Missing)
        return;
    if (read != SmallFileResult::Read) {
        LogError("The bundle's Info.json can't be read (%s): %s", SmallFileReason(read), file.c_str());
        return;
    }
    std::map<std::string, DefaultsValue> values;
    std::map<std::string, std::vector<std::string>> arrays;
    std::string why;
    if (!ParseInfoJson(text, values, arrays, why)) {
        LogError("The bundle's Info.json is not a JSON object (%s); its keys are ignored", why.c_str());
        return;
    }
    for (auto& [key, value] : values) {
        InfoValue info;
        switch (value.kind) {
        case DefaultsValue::Kind::String:
            info.kind = InfoValue::Kind::String;
            info.string = value.string;
            break;
        case DefaultsValue::Kind::Integer:
            info.kind = InfoValue::Kind::Integer;
            info.number = double(value.integer);
            break;
        case DefaultsValue::Kind::Boolean:
            info.kind = InfoValue::Kind::Boolean;
            info.number = double(value.integer);
            break;
        case DefaultsValue::Kind::Real:
            info.kind = InfoValue::Kind::Real;
            info.number = value.real;
            break;
        }
        m_Info[key] = std::move(info);
    }
    for (auto& [key, strings] : arrays) {
        InfoValue info;
        info.kind = InfoValue::Kind::Array;
        info.strings = std::move(strings);
        m_Info[key] = std::move(info);
    }
}

const InfoValue* Bundle::ObjectForInfoDictionaryKey(const std::string& key) const
{
    LoadInfoIfNeeded();
    auto found = m_Info.find(key);
    return found != m_Info.end() ? &found->second : nullptr;
}

std::string Bundle::PathForResource(const std::string& name, const std::string& type) const
{
    if (name.empty())
        return std::string();
    const std::string file = type.empty() ? name : name + "." + type;
    // A resource name never leaves the bundle.
    if (file.find("..") != std::string::npos || file.front() == '/')
        return std::string();
    // The check for a leading slash matters here: joining an absolute path would replace the
    // bundle folder altogether.
    const std::filesystem::path path = std::filesystem::path(BundlePath()) / file;
    // With an error code a path that can't be examined counts as no file instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
}

}  // namespace iOS
