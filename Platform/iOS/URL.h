#pragma once
// URLs as the platform parses them: "scheme:[//[user[:password]@]host[:port]][path][?query][#fragment]". A text
// that is not a URL (no scheme, spaces, control or non-ASCII bytes, a bad port) gives an invalid URL, as the
// platform answers nil. The parts keep their percent escapes, except the user and password, which are decoded.
#include <optional>
#include <string>

namespace iOS {

class URL {
public:
    URL() = default;
    // Invalid (IsValid false) when the text is not a URL.
    static URL WithString(const std::string& text);

    bool IsValid() const { return m_Valid; }
    const std::string& Scheme() const { return m_Scheme; }  // lower case
    bool HasAuthority() const { return m_HasAuthority; }    // "//" follows the scheme
    const std::optional<std::string>& User() const { return m_User; }
    const std::optional<std::string>& Password() const { return m_Password; }
    const std::string& Host() const { return m_Host; }  // IPv6 hosts keep their brackets
    const std::optional<int>& Port() const { return m_Port; }
    const std::string& Path() const { return m_Path; }
    const std::optional<std::string>& Query() const { return m_Query; }
    const std::optional<std::string>& Fragment() const { return m_Fragment; }

    // The whole URL as text (the text it was made from).
    const std::string& AbsoluteString() const { return m_Text; }

private:
    std::string m_Text;
    std::string m_Scheme;
    std::optional<std::string> m_User;
    std::optional<std::string> m_Password;
    std::string m_Host;
    std::optional<int> m_Port;
    std::string m_Path;
    std::optional<std::string> m_Query;
    std::optional<std::string> m_Fragment;
    bool m_HasAuthority = false;
    bool m_Valid = false;
};

}  // namespace iOS
