#include "Platform/iOS/URL.h"

#include <gtest/gtest.h>

namespace iOS {
namespace {

TEST(URL, SplitsItsParts)
{
    struct Case {
        const char* text;
        const char* scheme;
        const char* user;  // null: none
        const char* password;
        const char* host;
        int port;  // -1: none
        const char* path;
        const char* query;
        const char* fragment;
    };
    const Case kCases[] = {
        {"http://example.test/a/b.txt", "http", nullptr, nullptr, "example.test", -1, "/a/b.txt", nullptr, nullptr},
        {"HTTPS://u:p%40ss@h.test:8443/x?y=1&z#frag", "https", "u", "p@ss", "h.test", 8443, "/x", "y=1&z", "frag"},
        {"http://user@h.test", "http", "user", nullptr, "h.test", -1, "", nullptr, nullptr},
        {"http://[::1]:81/", "http", nullptr, nullptr, "[::1]", 81, "/", nullptr, nullptr},
        {"http://h.test:/p", "http", nullptr, nullptr, "h.test", -1, "/p", nullptr, nullptr},
        {"file:///tmp/a%20b", "file", nullptr, nullptr, "", -1, "/tmp/a%20b", nullptr, nullptr},
        {"mailto:someone", "mailto", nullptr, nullptr, "", -1, "someone", nullptr, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        URL url = URL::WithString(c.text);
        ASSERT_TRUE(url.IsValid());
        EXPECT_EQ(url.Scheme(), c.scheme);
        EXPECT_EQ(url.User().has_value(), c.user != nullptr);
        if (c.user != nullptr) {
            EXPECT_EQ(*url.User(), c.user);
        }
        EXPECT_EQ(url.Password().has_value(), c.password != nullptr);
        if (c.password != nullptr) {
            EXPECT_EQ(*url.Password(), c.password);
        }
        EXPECT_EQ(url.Host(), c.host);
        EXPECT_EQ(url.Port().value_or(-1), c.port);
        EXPECT_EQ(url.Path(), c.path);
        EXPECT_EQ(url.Query().has_value(), c.query != nullptr);
        if (c.query != nullptr) {
            EXPECT_EQ(*url.Query(), c.query);
        }
        EXPECT_EQ(url.Fragment().has_value(), c.fragment != nullptr);
        if (c.fragment != nullptr) {
            EXPECT_EQ(*url.Fragment(), c.fragment);
        }
        EXPECT_EQ(url.AbsoluteString(), c.text);
    }
}

TEST(URL, RefusesTextThatIsNoURL)
{
    const char* kTexts[] = {"",
                            "no scheme",
                            "/just/a/path",
                            "1http://h.test/",
                            "ht tp://h.test/",
                            "http://h.test/a b",
                            "http://h.test/\n",
                            "http://h.test:99999/",
                            "http://h.test:8a/",
                            "http://[::1/",
                            "http://h.test/\xC3\xA9"};
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(URL::WithString(text).IsValid());
    }
}

}  // namespace
}  // namespace iOS
