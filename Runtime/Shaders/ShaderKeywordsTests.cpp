/*
 * Tests the keyword table through its public functions: index assignment, text conversion, the
 * word count in the global properties and the behaviour at full capacity. The expected indices
 * depend on each test starting without a table, which the fixture ensures by destroying it before
 * and after. Tests that need a certain table size fill it with names K28, K29 and so on, whose
 * number equals their index.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// m_Scope is constructed before the constructor body and destroyed after the destructor body, so
// both table clean-ups run while it exists.
class ShaderKeywords : public ::testing::Test {
protected:
    ShaderKeywords() { DestroyShaderKeywords(); }
    ~ShaderKeywords() override { DestroyShaderKeywords(); }

    ShaderPropertyTestScope m_Scope;
};

TEST_F(ShaderKeywords, BuiltinsHoldFixedIndicesAndNewNamesFollow)
{
    const char* const kNames[] = {"SPOT",    "SHADOWS_SINGLE_CASCADE", "LIGHTMAP_ON",
                                  "FOG_EXP", "VEXIL_HDR_ON",           "LOD_FADE_CROSSFADE"};
    const int kIndices[] = {0, 12, 14, 21, 25, 27};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(GetOrCreateShaderKeyword(kNames[i]), kIndices[i]) << kNames[i];
        EXPECT_STREQ(ShaderKeywordName(kIndices[i]), kNames[i]);
    }
    // The first index after the 28 built-ins; the repeated call must find the name instead of
    // adding it again.
    EXPECT_EQ(GetOrCreateShaderKeyword("MY_KEYWORD"), 28);
    EXPECT_EQ(GetOrCreateShaderKeyword("MY_KEYWORD"), 28);
    EXPECT_EQ(GetOrCreateShaderKeyword("spot"), 29);  // case-sensitive
    EXPECT_STREQ(ShaderKeywordName(30), "");
    EXPECT_STREQ(ShaderKeywordName(-1), "");
    EXPECT_STREQ(ShaderKeywordName(128), "");
}

TEST_F(ShaderKeywords, StringFormsSkipEmptyTokensAndSortByName)
{
    // Leading, trailing and repeated spaces would give empty tokens; one registered as a keyword
    // would take index 28, which the check below finds still free.
    const ShaderKeywordSet set = ParseShaderKeywordString("  FOG_EXP   LIGHTMAP_ON ");
    ShaderKeywordSet expected;
    expected.Enable(21);
    expected.Enable(14);
    EXPECT_EQ(set, expected);
    EXPECT_STREQ(ShaderKeywordName(28), "");  // no keyword was created

    std::string text = "stale";
    ShaderKeywordSetToString(set, text);
    EXPECT_EQ(text, "FOG_EXP LIGHTMAP_ON");
    ShaderKeywordSetToString(ShaderKeywordSet(), text);
    EXPECT_EQ(text, "");

    // Byte-wise order: upper case before the underscore before lower case, a prefix first.
    const ShaderKeywordSet mixed = ParseShaderKeywordString("b_X A_ A B a");
    std::vector<std::string> names;
    ShaderKeywordSetToNames(mixed, names);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A_", "B", "a", "b_X"}));
    EXPECT_EQ(ParseShaderKeywordString(""), ShaderKeywordSet());
}

TEST_F(ShaderKeywords, SecondWordIsCountedOnceTheTableHoldsMoreThan64Names)
{
    Tessary::GlobalProperties& properties = *Tessary::GetGlobalProperties();
    RegisterBuiltinShaderKeywords();
    // Adds K28 to K63, filling the first word exactly: the last index is 63 and 63 / 64 + 1 = 1.
    for (int i = kBuiltinShaderKeywordCount; i < 64; ++i)
        GetOrCreateShaderKeyword(("K" + std::to_string(i)).c_str());
    EXPECT_EQ(properties.keywordWordCount, 1);

    ShaderKeywordSet set;
    set.words[0] = 0x5;
    set.words[1] = 0x3;
    properties.globalKeywords[0] = 0x10;
    properties.globalKeywords[1] = 0x100;
    {
        KeywordStateMerge merge(properties, set);
        // 0x10 | 0x5 = 0x15: the bits already there stay and the set's bits join them.
        EXPECT_EQ(properties.globalKeywords[0], 0x15u);
        EXPECT_EQ(properties.globalKeywords[1], 0x100u);  // only the words in use
    }
    EXPECT_EQ(properties.globalKeywords[0], 0x10u);

    // The 65th name crosses into the second word, so the same merge now changes it as well: 0x100
    // | 0x3 = 0x103.
    EXPECT_EQ(GetOrCreateShaderKeyword("K64"), 64);
    EXPECT_EQ(properties.keywordWordCount, 2);
    try {
        KeywordStateMerge merge(properties, set);
        EXPECT_EQ(properties.globalKeywords[1], 0x103u);
        // Leaves the scope by an exception, to show that the destructor restores the words during
        // unwinding too.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(properties.globalKeywords[0], 0x10u);
    EXPECT_EQ(properties.globalKeywords[1], 0x100u);

    std::vector<std::string> names;
    ShaderKeywordSet high;
    high.Enable(64);
    high.Enable(0);
    ShaderKeywordSetToNames(high, names);
    // Index order would put SPOT (0) before K64 (64); the names come out sorted by text.
    EXPECT_EQ(names, (std::vector<std::string>{"K64", "SPOT"}));
}

TEST_F(ShaderKeywords, PastTheCapacityANameIsIgnoredNotAliased)
{
    // Forgets messages logged earlier, so that the counts below do not depend on which tests ran
    // before.
    ClearLogMessageOnce();
    RegisterBuiltinShaderKeywords();
    // Adds 100 names, K28 to K127, which takes the table to its limit of 128.
    for (int i = kBuiltinShaderKeywordCount; i < kMaxShaderKeywords; ++i)
        GetOrCreateShaderKeyword(("K" + std::to_string(i)).c_str());
    EXPECT_STREQ(ShaderKeywordName(127), "K127");

    ConsoleCapture console;
    EXPECT_EQ(GetOrCreateShaderKeyword("ONE_TOO_MANY"), kNoShaderKeyword);
    // The same name gives the same message, so the two calls together must leave one console
    // entry.
    EXPECT_EQ(GetOrCreateShaderKeyword("ONE_TOO_MANY"), kNoShaderKeyword);
    // A full table still answers for names it already holds.
    EXPECT_EQ(GetOrCreateShaderKeyword("K127"), 127);
    // The list starts with these two because the table is walked in byte-wise order, not by index.
    EXPECT_EQ(console.Count("Maximum number (128) of shader keywords exceeded, keyword ONE_TOO_MANY will be "
                            "ignored.\nYou will have to delete some shaders or make them use less keywords.\n"
                            "Keywords used in project now: DIRECTIONAL DIRECTIONAL_COOKIE"),
              1);

    // Setting the string of an ignored name sets no bit, in particular not the 128th keyword's.
    const ShaderKeywordSet set = ParseShaderKeywordString("ONE_TOO_MANY SPOT");
    ShaderKeywordSet expected;
    expected.Enable(0);
    EXPECT_EQ(set, expected);
    // A different name makes a different message, so it is logged although the overflow was
    // reported before.
    EXPECT_EQ(GetOrCreateShaderKeyword("ANOTHER"), kNoShaderKeyword);
    EXPECT_EQ(console.Count("keyword ANOTHER will be ignored"), 1);
    ClearLogMessageOnce();
}

}  // namespace
