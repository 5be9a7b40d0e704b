/*
 * Keeps each named pasteboard as one text file in a folder given by the caller. WithName checks
 * the name and works out the path but writes nothing; the file first appears when SetString
 * succeeds. No text is held in memory, so String reads the file anew on each call and sees what
 * another launch wrote. Reading and writing apply the same size limit and UTF-8 check.
 */
#include "Platform/iOS/Pasteboard.h"

#include "Platform/iOS/Internal/Json.h"
#include "Platform/iOS/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace iOS {

namespace {
// With ".txt" and ".tmp" added, the longest file name is 208 bytes, below the 255 that common file
// systems allow.
constexpr size_t kMaxNameBytes = 200;

// Compares plain ASCII ranges, so the result doesn't depend on the locale as isalnum would. Bytes
// of non-ASCII characters fail whether char is signed or not.
bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}
}  // namespace

bool Pasteboard::IsValidName(const std::string& name)
{
    // No separators and no leading dot: the file can only be a plain entry of the folder.
    if (name.empty() || name.size() > kMaxNameBytes || name[0] == '.')
        return false;
    for (char c : name) {
        if (!IsNameCharacter(c))
            return false;
    }
    return true;
}

std::unique_ptr<Pasteboard> Pasteboard::WithName(const std::string& folder, const std::string& name, bool create)
{
    if (!IsValidName(name)) {
        LogError("Pasteboard: \"%s\" is not a valid pasteboard name", name.c_str());
        return nullptr;
    }
    if (folder.empty()) {
        LogError("Pasteboard: no folder to keep pasteboard \"%s\" in", name.c_str());
        return nullptr;
    }
    // A valid name has no slash, so it can't be an absolute path, which would make the / operator
    // drop the folder.
    std::string path = (std::filesystem::path(folder) / (name + ".txt")).string();
    std::error_code error;
    // The overload with an error code returns false instead of throwing. A directory at this path
    // counts as absent too.
    if (!create && !std::filesystem::is_regular_file(path, error))
        return nullptr;
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<Pasteboard>(new Pasteboard(name, std::move(path)));
}

std::optional<std::string> Pasteboard::String() const
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(m_Path, error))
        return std::nullopt;
    std::ifstream file(m_Path, std::ios::binary);
    if (!file) {
        LogError("Pasteboard \"%s\": can't read %s", m_Name.c_str(), m_Path.c_str());
        return std::nullopt;
    }
    // Read one byte past the limit rather than trusting the size the file had a moment ago.
    std::string text(kMaxPasteboardBytes + 1, '\0');
    // A file shorter than the buffer sets the stream's fail bit, which is expected here; gcount
    // tells how much arrived. Five bytes read shrink the text to five.
    file.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(file.gcount()));
    if (text.size() > kMaxPasteboardBytes) {
        LogError("Pasteboard \"%s\": its text is larger than %zu bytes and is ignored", m_Name.c_str(),
                 kMaxPasteboardBytes);
        return std::nullopt;
    }
    if (!IsValidUTF8(text)) {
        LogError("Pasteboard \"%s\": its text is not valid UTF-8 and is ignored", m_Name.c_str());
        return std::nullopt;
    }
    return text;
}

bool Pasteboard::SetString(const std::string& text)
{
    // Checked before the disk is touched, so refused text leaves the old file as it was.
    if (text.size() > kMaxPasteboardBytes || !IsValidUTF8(text)) {
        LogError("Pasteboard \"%s\": text refused (over %zu bytes or not valid UTF-8)", m_Name.c_str(),
                 kMaxPasteboardBytes);
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_Path).parent_path(), error);
    // The error code decides, because create_directories also returns false when the folder
    // already exists.
    if (error) {
        LogError("Pasteboard \"%s\": can't create its folder: %s", m_Name.c_str(), error.message().c_str());
        return false;
    }
    // Being in the same folder keeps the rename within one file system, which it needs to work.
    const std::string temporary = m_Path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(text.data(), std::streamsize(text.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the stream state tested
        // next.
        file.flush();
        if (!file) {
            LogError("Pasteboard \"%s\": can't write %s", m_Name.c_str(), temporary.c_str());
            file.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), m_Path.c_str()) != 0) {
        LogError("Pasteboard \"%s\": can't replace %s", m_Name.c_str(), m_Path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace iOS
