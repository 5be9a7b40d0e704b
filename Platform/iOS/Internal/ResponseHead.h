#pragma once
// Reading the response heads a transfer reports, one line at a time: a status line starts a head (of a
// redirect, an authentication round or the response itself), "Name: value" lines add fields (a repeated name
// joins its values with ", ", as the platform does), an empty line ends the head. Lines come from the server:
// anything malformed is skipped, and a status that is not three digits from 100 to 999 reads
// as 0.
#include "Platform/iOS/URLConnection.h"

#include <cstddef>
#include <string>

namespace iOS {

bool HeaderNamesEqual(const std::string& a, const std::string& b);
// Case-insensitive; null when absent.
const std::string* FindHeaderField(const HTTPHeaderFields& fields, const std::string& name);

class ResponseHeadReader {
public:
    void ReadLine(const char* text, size_t length);
    int Status() const { return m_Status; }
    const HTTPHeaderFields& Fields() const { return m_Fields; }
    bool Complete() const { return m_Complete; }

private:
    int m_Status = 0;
    HTTPHeaderFields m_Fields;
    bool m_Complete = false;
};

// The authentication method a 401's WWW-Authenticate field asks for (kURLAuthenticationMethod...).
const char* AuthenticationMethodForChallenge(const HTTPHeaderFields& fields);

}  // namespace iOS
