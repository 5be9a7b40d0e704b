// The key-name tables: names and codes both ways, the codes without names, joystick names, rebuilding.
#include "Runtime/Player/KeyNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// The tables are shared by the whole process, so each test builds them and hides them again. A
// test may leave them built or hidden at its end, as the last one leaves them rebuilt.
class KeyNamesTest : public ::testing::Test {
protected:
    void SetUp() override { BuildKeyNameTables(); }
    void TearDown() override { DestroyKeyNameTables(); }
};

std::string Format(const char* format, int a, int b)
{
    // The longest name made here, "joystick 11 button 19", has 21 characters. snprintf would cut a
    // longer text at 99 and still end it with a zero.
    char buffer[100];
    snprintf(buffer, sizeof(buffer), format, a, b);
    return buffer;
}

}  // namespace

TEST_F(KeyNamesTest, NamesAndCodesTranslateBothWays)
{
    struct Case {
        KeyCode code;
        const char* name;
    };
    // The rows sit mostly at the ends of runs of codes, where an offset error shows first.
    // Joystick rows follow 330 + 20 * j + b: joystick 6 button 3 is 330 + 120 + 3 = 453, and
    // joystick 11 button 19 is 330 + 220 + 19 = 569, the last code.
    const Case kCases[] = {
        {8, "backspace"},
        {9, "tab"},
        {12, "clear"},
        {13, "return"},
        {19, "pause"},
        {27, "escape"},
        {32, "space"},
        {33, "!"},
        {47, "/"},
        {48, "0"},
        {57, "9"},
        {64, "@"},
        {91, "["},
        {92, "\\"},
        {96, "`"},
        {97, "a"},
        {122, "z"},
        {127, "delete"},
        {160, "world 0"},
        {169, "world 9"},
        {255, "world 95"},
        {256, "[0]"},
        {265, "[9]"},
        {266, "[.]"},
        {270, "[+]"},
        {271, "enter"},
        {272, "equals"},
        {273, "up"},
        {276, "left"},
        {280, "page up"},
        {281, "page down"},
        {282, "f1"},
        {296, "f15"},
        {300, "numlock"},
        {306, "left ctrl"},
        {310, "left cmd"},
        {313, "alt gr"},
        {316, "print screen"},
        {322, "undo"},
        {323, "mouse 0"},
        {325, "mouse 2"},
        {329, "mouse 6"},
        {330, "joystick button 0"},
        {349, "joystick button 19"},
        {350, "joystick 1 button 0"},
        {569, "joystick 11 button 19"},
        {453, "joystick 6 button 3"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyCodeForName(c.name), c.code);
        EXPECT_EQ(KeyNameForCode(c.code), c.name);
    }
}

TEST_F(KeyNamesTest, UnknownNamesGiveNoKeyAndNamelessCodesGiveEmptyText)
{
    // Case matters and nothing is trimmed; a mouse button 7 and joysticks 0 and 12 do not exist.
    const char* const kUnknown[] = {"Space",
                                    " space",
                                    "space ",
                                    "",
                                    "mouse 7",
                                    "A",
                                    "joystick 0 button 0",
                                    "joystick 12 button 0",
                                    "joystick button 20",
                                    "world 96",
                                    "f16",
                                    "none"};
    for (const char* name : kUnknown) {
        SCOPED_TRACE(name);
        EXPECT_EQ(KeyCodeForName(name), kNoKeyCode);
    }
    // The explicit length 6 keeps the zero character inside the string, so a lookup that stopped
    // at the first zero would wrongly find "space".
    EXPECT_EQ(KeyCodeForName(std::string("space\0", 6)), kNoKeyCode);

    // Gaps between named codes come first; -1, 570 and 100000 lie outside the table and must give
    // empty text, not an out-of-range read.
    const KeyCode kNameless[] = {0,  1,  7,   10,  11,  14,  18,  20,  26, 28,  31,    37,
                                 65, 90, 123, 126, 128, 159, 297, 299, -1, 570, 100000};
    for (KeyCode code : kNameless) {
        SCOPED_TRACE(code);
        EXPECT_EQ(KeyNameForCode(code), "");
    }
}

TEST_F(KeyNamesTest, EveryNamedCodeHasOneDistinctNameThatLeadsBack)
{
    std::set<std::string> names;
    int named = 0;
    // Five codes beyond either end are asked for too, so a name given outside 0-569 would raise
    // the count below.
    for (KeyCode code = -5; code < kKeyCodeCount + 5; ++code) {
        const std::string name = KeyNameForCode(code);
        if (name.empty())
            continue;
        ++named;
        // The insertion fails when an earlier code already had this name.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(KeyCodeForName(name), code) << name;
    }
    // Codes 330-569 give 240 joystick names and 323-329 give 7 mouse names, which leaves 231 for
    // the keyboard. Adding or removing a key name changes this total.
    EXPECT_EQ(named, 478);
    // Every joystick button of joysticks 1-11 under the shell's own formats.
    for (int joystick = 1; joystick <= 11; ++joystick) {
        for (int button = 0; button < 20; ++button)
            EXPECT_EQ(KeyCodeForName(Format("joystick %d button %d", joystick, button)), 330 + 20 * joystick + button);
    }
}

TEST_F(KeyNamesTest, RebuildingChangesNothingAndDestroyedTablesBuildAgain)
{
    // SetUp has already built the tables, so this is the second call.
    BuildKeyNameTables();
    EXPECT_EQ(KeyCodeForName("space"), 32);
    EXPECT_EQ(KeyNameForCode(569), "joystick 11 button 19");

    DestroyKeyNameTables();
    EXPECT_FALSE(AreKeyNameTablesBuilt());
    EXPECT_EQ(KeyCodeForName("space"), kNoKeyCode);
    EXPECT_EQ(KeyNameForCode(32), "");

    // A second engine start in the same process must find the tables again, not an empty set.
    BuildKeyNameTables();
    EXPECT_TRUE(AreKeyNameTablesBuilt());
    EXPECT_EQ(KeyCodeForName("space"), 32);
}
