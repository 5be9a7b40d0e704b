#pragma once
// Named pasteboards: text that applications of one team share across launches. Here a named pasteboard is the
// file "<folder>/<name>.txt" holding UTF-8 text of at most kMaxPasteboardBytes; the caller passes the folder
// (the application folders' Library/pasteboards). Main thread.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace iOS {

class Pasteboard {
public:
    static constexpr size_t kMaxPasteboardBytes = 64 * 1024;

    // The pasteboard of that name in the folder; with `create` false, null unless its file exists. Null (logged)
    // for a name that is not a plain file name: empty, longer than 200 bytes, starting with '.', or holding
    // anything but ASCII letters, digits, '.', '_' and '-'.
    static std::unique_ptr<Pasteboard> WithName(const std::string& folder, const std::string& name, bool create);
    static bool IsValidName(const std::string& name);

    const std::string& Name() const { return m_Name; }
    const std::string& FilePath() const { return m_Path; }
    // Every pasteboard file outlives the application here; the mark is kept for callers that ask.
    void SetPersistent(bool persistent) { m_Persistent = persistent; }
    bool IsPersistent() const { return m_Persistent; }

    // The text, or none when the pasteboard holds none: no file, a file over the size limit, or bytes that
    // are not valid UTF-8 (both logged).
    std::optional<std::string> String() const;
    // Replaces the text, creating the folder as needed (atomically: a temporary file renamed over the old
    // one). False (logged, the old text kept) for text over the limit or not valid UTF-8, and on failure.
    bool SetString(const std::string& text);

private:
    Pasteboard(std::string name, std::string path) : m_Name(std::move(name)), m_Path(std::move(path)) {}

    std::string m_Name;
    std::string m_Path;
    bool m_Persistent = false;
};

}  // namespace iOS
