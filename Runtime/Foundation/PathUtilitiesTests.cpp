/*
 * Checks the path functions mostly through tables of input and expected output, one loop per
 * table. The rows concentrate on the edges: empty operands, doubled slashes, dots in directory
 * names, prefixes that do not match and limits on the number of pieces. Each test builds its own
 * data, so their order does not matter.
 */
#include "Runtime/Foundation/PathUtilities.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
struct BinaryCase {
    const char* a;
    const char* b;
    const char* expected;
};
struct UnaryCase {
    const char* path;
    const char* expected;
};
}  // namespace

TEST(PathUtilities, JoinPathPutsExactlyOneSlashBetween)
{
    // The rows cover each combination of slash and no slash at the joint, plus an empty operand on
    // either side. "/" with "/x" shows that a root joined to an absolute path keeps a single
    // slash.
    const BinaryCase kCases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"},  {"", "b", "b"},    {"a", "", "a"},
        {"a/", "b", "a/b"},  {"a", "/b", "a/b"}, {"/", "/x", "/x"}, {"mem:", "Data/x", "mem:/Data/x"},
    };
    for (const BinaryCase& c : kCases) {
        // The rows share one expectation line, so the trace is what tells which of them failed.
        SCOPED_TRACE(std::string(c.a) + " + " + c.b);
        EXPECT_EQ(JoinPath(c.a, c.b), c.expected);
    }
}

TEST(PathUtilities, ExtensionsOnlyCountInTheLastComponent)
{
    EXPECT_EQ(AppendExtension("a/b", "txt"), "a/b.txt");
    EXPECT_EQ(AppendExtension("a/b", ""), "a/b");

    // "file." and "noext" both give empty text by different routes: the first has nothing after
    // its dot, the second has no dot.
    const UnaryCase kExtension[] = {{"dir.x/file", ""}, {"a/b.c.d", "d"}, {"file.", ""}, {"noext", ""}};
    for (const UnaryCase& c : kExtension) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathExtension(c.path), c.expected);
    }
    const UnaryCase kStripped[] = {{"dir.x/file", "dir.x/file"}, {"a/b.c.d", "a/b.c"}, {"x.png", "x"}, {"x", "x"}};
    for (const UnaryCase& c : kStripped) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StripExtension(c.path), c.expected);
    }
}

TEST(PathUtilities, ParentAndLastComponent)
{
    // "a/" has the parent "a" and, in the table below, an empty last component: a trailing slash
    // counts as a separator, not as part of the name.
    const UnaryCase kParent[] = {{"a/b/c", "a/b"}, {"abc", ""}, {"/a", ""}, {"a/", "a"}};
    for (const UnaryCase& c : kParent) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ParentPath(c.path), c.expected);
    }
    const UnaryCase kLast[] = {{"a/b/c", "c"}, {"abc", "abc"}, {"a/", ""}};
    for (const UnaryCase& c : kLast) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(LastPathComponent(c.path), c.expected);
    }
}

TEST(PathUtilities, StripLeadingSlashDropsOneSlashOnly)
{
    // "/" alone and "//a" must come back unchanged; the other rows lose at most their first
    // character.
    const UnaryCase kCases[] = {{"/a", "a"}, {"/", "/"}, {"//a", "//a"}, {"a", "a"}, {"/a/b", "a/b"}};
    for (const UnaryCase& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StripLeadingSlash(c.path), c.expected);
    }
}

TEST(PathUtilities, ConvertBackslashesToSlashes)
{
    // Unescaped this is a\b\\c/d: the two adjacent backslashes become two slashes, as conversion
    // never merges them.
    std::string text = "a\\b\\\\c/d";
    ConvertBackslashesToSlashes(text);
    EXPECT_EQ(text, "a/b//c/d");
    // An array rather than a pointer to a literal, because this overload writes into the text.
    char buffer[] = "\\x\\";
    ConvertBackslashesToSlashes(buffer);
    EXPECT_STREQ(buffer, "/x/");
}

TEST(PathUtilities, SkipPathPrefix)
{
    struct Case {
        const char* path;
        const char* prefix;
        bool anchored;
        const char* expected;
    };
    const Case kCases[] = {
        {"mem:/Data/a", "mem:", true, "Data/a"},
        {"//x", "mem:", true, "x"},  // an anchored prefix that does not match: only slashes go
        {"x/mem:/a", "mem:", true, "x/mem:/a"},
        {"x/mem://a", "mem:", false, "a"},  // unanchored: after the first occurrence anywhere
        {"/plain", "mem:", false, "plain"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        const char* skipped = SkipPathPrefix(c.path, c.prefix, strlen(c.prefix), c.anchored);
        EXPECT_STREQ(skipped, c.expected);
        EXPECT_GE(skipped, c.path);  // a pointer into the given text
    }
}

TEST(PathUtilities, SplitLeavesOutEmptyPieces)
{
    const char text[] = ",a,,bc,";
    // The text has a leading, a doubled and a trailing delimiter, each of which would yield an
    // empty piece if those were kept.
    EXPECT_EQ(SplitByChar(text, strlen(text), ','), (std::vector<std::string>{"a", "bc"}));
    EXPECT_TRUE(SplitByChar("", 0, ',').empty());
    // The length bounds the text, not its terminator.
    EXPECT_EQ(SplitByChar("a,b,c", 3, ','), (std::vector<std::string>{"a", "b"}));
}

TEST(PathUtilities, SplitStringKeepsTheRestInTheLastPiece)
{
    struct Case {
        const char* text;
        int maximum;
        std::vector<std::string> expected;
    };
    // With a maximum of 3, "c" is taken as the rest of the text; with 10 the limit is never
    // reached and the pieces are the same.
    const Case kCases[] = {
        {"a,b,c", 2, {"a", "b,c"}},
        {"a,,b", -1, {"a", "b"}},
        {"a,b,c", 1, {"a,b,c"}},
        {"a,b,c", 3, {"a", "b", "c"}},
        {"a,b,c", 10, {"a", "b", "c"}},
        {"a,,b,c", 2, {"a", "b,c"}},
        {"", -1, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " max " + std::to_string(c.maximum));
        // An element already present shows that SplitString appends and does not clear the vector.
        std::vector<std::string> pieces{"kept"};
        SplitString(c.text, ',', pieces, c.maximum);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(pieces, expected);
    }
}
