#include "Runtime/Foundation/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Installs a command line for one test and leaves an empty one behind.
class CommandLineTest : public ::testing::Test {
protected:
    void Set(std::vector<const char*> arguments)
    {
        m_Arguments = std::move(arguments);
        ParseCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    }
    void TearDown() override { ParseCommandLine(0, nullptr); }

    std::vector<const char*> m_Arguments;
};
}  // namespace

TEST_F(CommandLineTest, KeepsTheArgumentVectorAsGiven)
{
    Set({"player", "-a", "b"});
    EXPECT_EQ(GetCommandLineArgumentCount(), 3);
    EXPECT_EQ(GetCommandLineArguments(), m_Arguments.data());

    // The vector main() receives is accepted as it is.
    char program[] = "player", option[] = "-automated";
    char* argv[] = {program, option};
    ParseCommandLine(2, argv);
    EXPECT_FALSE(IsInteractive());
}

TEST_F(CommandLineTest, SwitchNeedsOneHyphenAndIgnoresAsciiCase)
{
    struct Case {
        const char* argument;
        bool batchMode;
    };
    const Case kCases[] = {
        {"-batchmode", true}, {"-BatchMode", true},   {"--batchmode", false},
        {"batchmode", false}, {"-batchmodex", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.argument);
        Set({"player", c.argument});
        EXPECT_EQ(HasCommandLineArgument("batchmode"), c.batchMode);
        EXPECT_EQ(IsInteractive(), !c.batchMode);
    }
}

TEST_F(CommandLineTest, AutomatedAlsoMakesThePlayerNonInteractive)
{
    Set({"player", "-AUTOMATED"});
    EXPECT_FALSE(IsInteractive());
    Set({"player", "-x"});
    EXPECT_TRUE(IsInteractive());
}

TEST_F(CommandLineTest, ValuesRunUntilTheNextHyphenArgument)
{
    Set({"player", "-n", "a", "b", "-x", "c"});
    std::vector<LabeledString> values = GetCommandLineValues("n");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], "a");
    EXPECT_EQ(values[1], "b");
    EXPECT_EQ(GetFirstCommandLineValue("n"), "a");

    Set({"player", "-n", "-x"});
    EXPECT_TRUE(GetCommandLineValues("n").empty());
    EXPECT_EQ(GetFirstCommandLineValue("n"), "");

    // A negative number begins with "-" too, so it ends the list.
    Set({"player", "-level", "3", "-1"});
    values = GetCommandLineValues("level");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], "3");
}

TEST_F(CommandLineTest, MissingSwitchGivesNoValues)
{
    Set({"player", "-a", "1"});
    EXPECT_TRUE(GetCommandLineValues("b").empty());
    EXPECT_EQ(GetFirstCommandLineValue("b"), "");
    EXPECT_EQ(GetFirstCommandLineValue("a"), "1");
    // Only the first occurrence counts.
    Set({"player", "-a", "1", "-a", "2"});
    EXPECT_EQ(GetFirstCommandLineValue("a"), "1");
}

TEST_F(CommandLineTest, NullOrNegativeInputIsAnEmptyCommandLine)
{
    ParseCommandLine(-3, nullptr);
    EXPECT_EQ(GetCommandLineArgumentCount(), 0);
    EXPECT_FALSE(HasCommandLineArgument("batchmode"));
    EXPECT_TRUE(IsInteractive());
    EXPECT_FALSE(HasCommandLineArgument(nullptr));
}
