#include "Platform/iOS/UserDefaults.h"

#include "Platform/iOS/Internal/SmallFile.h"

#include "Platform/iOS/Internal/Json.h"
#include "Platform/iOS/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace iOS {

char DefaultsValue::TypeCode() const
{
    switch (kind) {
    case Kind::Integer:
        return 'q';
    case Kind::Real:
        return 'd';
    case Kind::Boolean:
        return 'c';
    case Kind::String:
        return 0;
    }
    return 0;
}

namespace {

std::string g_BundleIdentifier = "com.vexil.player";
std::string g_Root;
std::unique_ptr<UserDefaults> g_Standard;
std::mutex g_StandardMutex;

// The standard store lives under the application's one root (the same rule as the engine's application
// folders): VEXIL_ROOT, else $XDG_DATA_HOME/vexil (absolute only), else ~/.local/share/vexil; then
// Library/Preferences, as on the device.
std::string ApplicationRoot()
{
    const char* root = std::getenv("VEXIL_ROOT");
    if (root != nullptr && root[0] != '\0')
        return root;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/vexil";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/vexil";
}

std::string ConfigRoot()
{
    if (!g_Root.empty())
        return g_Root;
    return ApplicationRoot() + "/Library/Preferences";
}

// Where earlier versions kept the standard store ($XDG_CONFIG_HOME, else ~/.config): read from there until
// the first write under the root, so that no player's preferences are lost.
std::string FormerConfigRoot()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config";
}

bool MakeDirectories(const std::string& path)
{
    std::string partial;
    size_t position = 0;
    while (position != std::string::npos) {
        position = path.find('/', position + 1);
        partial = path.substr(0, position);
        if (partial.empty())
            continue;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteAll(int fd, const std::string& text)
{
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += size_t(n);
    }
    return true;
}

}  // namespace

UserDefaults& UserDefaults::Standard()
{
    std::lock_guard<std::mutex> lock(g_StandardMutex);
    if (!g_Standard)
        g_Standard = std::make_unique<UserDefaults>(ConfigRoot() + "/" + g_BundleIdentifier + "/preferences.json");
    if (g_Root.empty())
        g_Standard->m_FormerPath = FormerConfigRoot() + "/" + g_BundleIdentifier + "/preferences.json";
    return *g_Standard;
}

void UserDefaults::ConfigureStandard(const std::string& bundleIdentifier, const std::string& root)
{
    std::lock_guard<std::mutex> lock(g_StandardMutex);
    // The bundle identifier names a folder: it must not climb out of the root.
    if (bundleIdentifier.empty() || bundleIdentifier.find('/') != std::string::npos || bundleIdentifier == "." ||
        bundleIdentifier == "..") {
        LogError("User defaults: \"%s\" is not a bundle identifier", bundleIdentifier.c_str());
        return;
    }
    g_BundleIdentifier = bundleIdentifier;
    g_Root = root;
    g_Standard.reset();
}

UserDefaults::UserDefaults(std::string filePath) : m_Path(std::move(filePath)) {}

void UserDefaults::LoadIfNeeded() const
{
    if (m_Loaded)
        return;
    m_Loaded = true;
    std::string text, error;
    SmallFileResult read = ReadSmallRegularFile(m_Path, kMaxPreferencesBytes, text);
    std::string readPath = m_Path;
    if (read == SmallFileResult::Missing && !m_FormerPath.empty()) {
        readPath = m_FormerPath;
        read = ReadSmallRegularFile(readPath, kMaxPreferencesBytes, text);
        if (read == SmallFileResult::Missing)
            return;
        m_Dirty = read == SmallFileResult::Read;  // the next write moves them under the root
    }
    if (read == SmallFileResult::Missing)
        return;
    if (read == SmallFileResult::NotARegularFile || read == SmallFileResult::Failed) {
        LogError("User defaults: could not read \"%s\" (%s); starting empty", readPath.c_str(), SmallFileReason(read));
        return;
    }
    if (read == SmallFileResult::TooLarge)
        error = "larger than " + std::to_string(kMaxPreferencesBytes) + " bytes";
    if (read == SmallFileResult::TooLarge || !ParseDefaultsJson(text, m_Values, error)) {
        m_Values.clear();
        m_Dirty = false;
        LogError(
            "User defaults: \"%s\" is not a valid preferences file (%s); starting empty, the file is kept as "
            "\"%s.bad\"",
            readPath.c_str(), error.c_str(), readPath.c_str());
        // Kept aside now, as the message says, so that nothing later can overwrite it.
        const std::string aside = readPath + ".bad";
        if (std::rename(readPath.c_str(), aside.c_str()) != 0)
            LogWarning("User defaults: could not keep the unreadable \"%s\" aside: %s", readPath.c_str(),
                       std::strerror(errno));
    }
}

bool UserDefaults::SetInteger(const std::string& key, int64_t value)
{
    if (key.empty() || !IsValidUTF8(key)) {
        LogError("User defaults: a key must be non-empty UTF-8 text");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    DefaultsValue stored;
    stored.kind = DefaultsValue::Kind::Integer;
    stored.integer = value;
    m_Values[key] = stored;
    m_Dirty = true;
    return true;
}

bool UserDefaults::SetString(const std::string& key, const std::string& value)
{
    if (key.empty() || !IsValidUTF8(key)) {
        LogError("User defaults: a key must be non-empty UTF-8 text");
        return false;
    }
    if (!IsValidUTF8(value)) {
        LogError("User defaults: the value for \"%s\" is not UTF-8 text; nothing stored", key.c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    DefaultsValue stored;
    stored.kind = DefaultsValue::Kind::String;
    stored.string = value;
    m_Values[key] = std::move(stored);
    m_Dirty = true;
    return true;
}

std::optional<DefaultsValue> UserDefaults::ObjectForKey(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    auto it = m_Values.find(key);
    if (it == m_Values.end())
        return std::nullopt;
    return it->second;
}

void UserDefaults::RemoveObject(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    if (m_Values.erase(key) > 0)
        m_Dirty = true;
}

std::vector<std::string> UserDefaults::Keys() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    std::vector<std::string> keys;
    for (const auto& entry : m_Values)
        keys.push_back(entry.first);
    return keys;
}

bool UserDefaults::HasUnsavedChanges() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Dirty;
}

bool UserDefaults::Synchronize()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    if (!m_Dirty)
        return true;
    if (!Write())
        return false;
    m_Dirty = false;
    return true;
}

bool UserDefaults::Write()
{
    size_t slash = m_Path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : m_Path.substr(0, slash);
    if (!MakeDirectories(folder)) {
        LogError("User defaults: could not create the folder \"%s\": %s", folder.c_str(), std::strerror(errno));
        return false;
    }
    // Write a temporary file beside the old one and rename it over it, so a failure at any step leaves the old
    // file whole and a reader never sees half a file.
    std::string temporary = m_Path + ".tmp";
    std::string text = WriteDefaultsJson(m_Values);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        LogError("User defaults: could not write \"%s\": %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    int savedErrno = errno;
    written = (::close(fd) == 0) && written;
    if (!written) {
        LogError("User defaults: could not write \"%s\": %s", temporary.c_str(), std::strerror(savedErrno));
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), m_Path.c_str()) != 0) {
        LogError("User defaults: could not replace \"%s\": %s", m_Path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace iOS
