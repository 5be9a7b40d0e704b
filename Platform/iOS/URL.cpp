/*
 * Splits an absolute URL into its parts and rejects text that does not fit. WithString checks the
 * characters and the scheme, then cuts the fragment, the query and finally the authority and path
 * from what remains. Only the user and password are percent-decoded; the other parts stay as
 * written, apart from the lowercased scheme. The text and the valid flag are set last, so a
 * rejected URL never has them.
 */
#include "Platform/iOS/URL.h"

#include <cctype>

namespace iOS {
namespace {

bool IsSchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

// Gives 0 to 15, or -1 for a character that is no hex digit. The casts matter because the ctype
// functions are undefined for negative char values.
int HexValue(char c)
{
    if (!std::isxdigit(static_cast<unsigned char>(c)))
        return -1;
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                       : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// Decodes %XX escapes; a broken escape stays as it is.
std::string PercentDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a trailing "%4" is copied as it is. "%41" gives
        // 4 * 16 + 1 = 65, the letter A.
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

URL URL::WithString(const std::string& text)
{
    URL url;
    // Spaces, control characters and bytes outside ASCII must already be escaped by the caller.
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f)
            return url;
    }
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return url;
    for (size_t i = 0; i < colon; ++i) {
        if (!IsSchemeChar(text[i]))
            return url;
    }
    for (size_t i = 0; i < colon; ++i)
        url.m_Scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))));

    std::string rest = text.substr(colon + 1);
    // The fragment is cut before the query, since it may itself hold a question mark: "p?a#b?c"
    // has the query "a" and the fragment "b?c".
    size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        url.m_Fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    size_t question = rest.find('?');
    if (question != std::string::npos) {
        url.m_Query = rest.substr(question + 1);
        rest.resize(question);
    }
    if (rest.compare(0, 2, "//") == 0) {
        url.m_HasAuthority = true;
        size_t slash = rest.find('/', 2);
        std::string authority = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        url.m_Path = slash == std::string::npos ? std::string() : rest.substr(slash);
        // The last @ ends the user info, so an earlier one stays part of it.
        size_t at = authority.rfind('@');
        if (at != std::string::npos) {
            std::string userInfo = authority.substr(0, at);
            authority.erase(0, at + 1);
            // Split at the first colon and before decoding: "a:b:c" is user "a" with password
            // "b:c", and an escaped colon does not split.
            size_t separator = userInfo.find(':');
            url.m_User = PercentDecode(userInfo.substr(0, separator));
            if (separator != std::string::npos)
                url.m_Password = PercentDecode(userInfo.substr(separator + 1));
        }
        // The port follows the last colon that is not inside an IPv6 literal's brackets.
        size_t bracket = authority.rfind(']');
        size_t portColon = authority.rfind(':');
        if (portColon != std::string::npos && (bracket == std::string::npos || portColon > bracket)) {
            std::string port = authority.substr(portColon + 1);
            authority.resize(portColon);
            // A colon with nothing after it is accepted and leaves the port unset.
            if (!port.empty()) {
                // Five digits at most keep the sum below from overflowing. Failures from here on
                // return a fresh URL, because this one already holds parsed parts.
                if (port.size() > 5)
                    return URL();
                int value = 0;
                for (char c : port) {
                    if (!std::isdigit(static_cast<unsigned char>(c)))
                        return URL();
                    value = value * 10 + (c - '0');
                }
                if (value > 65535)
                    return URL();
                url.m_Port = value;
            }
        }
        // Catches an unclosed literal: "[::1" has no bracket to stop the port search, which leaves
        // "[:" as the host.
        if (!authority.empty() && authority[0] == '[' && authority.back() != ']')
            return URL();
        url.m_Host = authority;
    } else {
        url.m_Path = rest;
    }
    url.m_Text = text;
    url.m_Valid = true;
    return url;
}

}  // namespace iOS
