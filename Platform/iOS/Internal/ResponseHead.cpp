/*
 * Collects a response head from single lines and picks the authentication method its fields ask
 * for. Each status line starts over, so after a redirect the reader holds the last head alone.
 * Field names compare without regard to case throughout, both when values are joined and when a
 * field is looked up.
 */
#include "Platform/iOS/Internal/ResponseHead.h"

#include <algorithm>
#include <cctype>

namespace iOS {

bool HeaderNamesEqual(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

const std::string* FindHeaderField(const HTTPHeaderFields& fields, const std::string& name)
{
    for (const auto& field : fields) {
        if (HeaderNamesEqual(field.first, name))
            return &field.second;
    }
    return nullptr;
}

void ResponseHeadReader::ReadLine(const char* text, size_t length)
{
    std::string line(text, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0) {
        m_Fields.clear();
        m_Complete = false;
        m_Status = 0;
        size_t space = line.find(' ');
        // Three characters must follow the space; digits[3] is then at worst the string's
        // terminating null. In "HTTP/1.1 200 OK" the space is at 8, the length 15 passes the
        // minimum of 12, and the digits give 200.
        if (space != std::string::npos && line.size() >= space + 4) {
            const char* digits = line.c_str() + space + 1;
            bool threeDigits =
                digits[0] >= '1' && digits[0] <= '9' && std::isdigit(static_cast<unsigned char>(digits[1])) &&
                std::isdigit(static_cast<unsigned char>(digits[2])) && (digits[3] == '\0' || digits[3] == ' ');
            if (threeDigits)
                m_Status = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
        }
        return;
    }
    if (line.empty()) {
        m_Complete = true;
        return;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0)
        return;
    std::string name = line.substr(0, colon);
    size_t begin = line.find_first_not_of(" \t", colon + 1);
    std::string value = begin == std::string::npos ? std::string() : line.substr(begin);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    for (auto& field : m_Fields) {
        if (HeaderNamesEqual(field.first, name)) {
            // The first line's spelling and position of the name stay; "a" followed by "b" reads
            // "a, b".
            field.second += ", " + value;
            return;
        }
    }
    m_Fields.emplace_back(std::move(name), std::move(value));
}

const char* AuthenticationMethodForChallenge(const HTTPHeaderFields& fields)
{
    const std::string* challenge = FindHeaderField(fields, "WWW-Authenticate");
    // Without a space, find gives npos and the whole value is the scheme. A missing field gives an
    // empty scheme, which ends at the default method.
    std::string scheme = challenge != nullptr ? challenge->substr(0, challenge->find(' ')) : std::string();
    if (HeaderNamesEqual(scheme, "Basic"))
        return kURLAuthenticationMethodHTTPBasic;
    if (HeaderNamesEqual(scheme, "Digest"))
        return kURLAuthenticationMethodHTTPDigest;
    return kURLAuthenticationMethodDefault;
}

}  // namespace iOS
