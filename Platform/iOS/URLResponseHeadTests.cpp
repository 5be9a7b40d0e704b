#include "Platform/iOS/Internal/ResponseHead.h"

#include <gtest/gtest.h>

#include <cstring>

namespace iOS {
namespace {

ResponseHeadReader Read(const std::vector<const char*>& lines)
{
    ResponseHeadReader reader;
    for (const char* line : lines)
        reader.ReadLine(line, std::strlen(line));
    return reader;
}

TEST(URLResponseHead, TheLastHeadCountsAndItsFieldsKeepTheirOrder)
{
    ResponseHeadReader reader = Read({"HTTP/1.1 302 Found\r\n", "Location: /b\r\n", "\r\n", "HTTP/1.1 200 OK\r\n",
                                      "B: 2\r\n", "a:1 \r\n", "b:  3\r\n", "\r\n"});
    EXPECT_EQ(reader.Status(), 200);
    EXPECT_TRUE(reader.Complete());
    EXPECT_EQ(reader.Fields(), (HTTPHeaderFields{{"B", "2, 3"}, {"a", "1"}}));
    EXPECT_EQ(FindHeaderField(reader.Fields(), "LOCATION"), nullptr);
    ASSERT_NE(FindHeaderField(reader.Fields(), "b"), nullptr);
}

TEST(URLResponseHead, MalformedLinesAreSkipped)
{
    struct Case {
        const char* statusLine;
        int status;
    };
    const Case kCases[] = {{"HTTP/1.1 404 Not Found", 404},
                           {"HTTP/2 200", 200},
                           {"HTTP/1.1 99999999999999999999 x", 0},
                           {"HTTP/1.1 abc", 0},
                           {"HTTP/1.1", 0},
                           {"HTTP/1.1 20", 0},
                           {"HTTP/1.1 2000 x", 0},
                           {"HTTP/1.1 020 OK", 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.statusLine);
        ResponseHeadReader reader = Read({c.statusLine, ": no name", "no colon at all", "Ok: yes", ""});
        EXPECT_EQ(reader.Status(), c.status);
        EXPECT_EQ(reader.Fields(), (HTTPHeaderFields{{"Ok", "yes"}}));
    }
}

TEST(URLResponseHead, TheChallengeNamesItsMethod)
{
    EXPECT_STREQ(AuthenticationMethodForChallenge({{"www-authenticate", "basic realm=x"}}),
                 kURLAuthenticationMethodHTTPBasic);
    EXPECT_STREQ(AuthenticationMethodForChallenge({{"WWW-Authenticate", "Digest realm=x, nonce=y"}}),
                 kURLAuthenticationMethodHTTPDigest);
    EXPECT_STREQ(AuthenticationMethodForChallenge({{"WWW-Authenticate", "Bearer"}}), kURLAuthenticationMethodDefault);
    EXPECT_STREQ(AuthenticationMethodForChallenge({}), kURLAuthenticationMethodDefault);
}

}  // namespace
}  // namespace iOS
