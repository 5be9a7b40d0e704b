/*
 * Drives a small table of function pointers through installs, refusals, resets and listings, and
 * checks the results by calling the hooks and reading captured log output. The fixture gives each
 * test a registered table with its defaults in place. Modules are represented by source path
 * strings, since ownership is decided by the owner string passed to each install. The last test
 * uses no fixture, because it checks what remains once the registrations it made itself are gone.
 */
#include "Runtime/Foundation/SeamTable.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// The defaults return 1, write 2 and return "third", values no replacement hook here produces, so
// a result shows which function ran. An entry left out of a designated initializer takes its
// default pointer, not null, so the tests cover omitted and null entries separately.
struct ProbeHooks {
    int (*first)() = [] { return 1; };
    void (*second)(int& out) = [](int& out) { out = 2; };
    const char* (*third)() = [] { return "third"; };
};

int Given() { return 10; }
int Other() { return 20; }
const char* Named() { return "named"; }

const char* const kModuleA = "Runtime/ModuleA/ModuleARegistration.cpp";
const char* const kModuleB = "Runtime/ModuleB/ModuleBRegistration.cpp";

// The start value of 0 makes a hook that writes nothing distinguishable from the default, which
// writes 2.
int SecondValue(const ProbeHooks& hooks)
{
    int out = 0;
    hooks.second(out);
    return out;
}

class SeamTableTest : public ::testing::Test {
protected:
    // Must stay above m_Registration: members are built in order and destroyed in reverse, so the
    // table exists before it is registered and outlives the registration.
    ProbeHooks m_Table;
    SeamTableRegistration m_Registration{m_Table};
    ConsoleCapture m_Console;
};

TEST_F(SeamTableTest, InstallsFollowTheOwnerRules)
{
    struct Install {
        const char* owner;
        ProbeHooks hooks;
    };
    // One scenario: the installs run in order on a fresh table, then the remaining fields give the
    // expected hook results and log text.
    struct Case {
        const char* what;
        std::vector<Install> installs;
        int first;
        const char* third;
        const char* error;  // "" when nothing is logged
    };
    const Case kCases[] = {
        {"omitted and null entries keep their defaults",
         {{kModuleA, {.first = &Given, .second = nullptr}}},
         10,
         "third",
         ""},
        {"a null entry keeps what the owner installed",
         {{kModuleA, {.first = &Given}}, {kModuleA, {.first = nullptr, .third = &Named}}},
         10,
         "named",
         ""},
        {"a later install leaving an entry out keeps it",
         {{kModuleA, {.first = &Given}}, {kModuleA, {.third = &Named}}},
         10,
         "named",
         ""},
        {"the owner replaces its own entry",
         {{kModuleA, {.first = &Given}}, {kModuleA, {.first = &Other}}},
         20,
         "third",
         ""},
        {"another module giving the same pointer changes nothing",
         {{kModuleA, {.first = &Given}}, {kModuleB, {.first = &Given}}},
         10,
         "third",
         ""},
        {"another module's entry over a filled one is refused",
         {{kModuleA, {.first = &Given}}, {kModuleB, {.first = &Other}}},
         10,
         "third",
         "Seam table ProbeHooks: entry first is already filled by another module "
         "(Runtime/ModuleA/ModuleARegistration.cpp); the new entry from Runtime/ModuleB/ModuleBRegistration.cpp is "
         "refused"},
        {"another module's entry where the owner left the default is refused",
         {{kModuleA, {.first = &Given}}, {kModuleB, {.third = &Named}}},
         10,
         "third",
         "Seam table ProbeHooks: entry third is refused: the table belongs to another module "
         "(Runtime/ModuleA/ModuleARegistration.cpp), not Runtime/ModuleB/ModuleBRegistration.cpp"},
        {"a table whose owner filled nothing is anyone's",
         {{kModuleA, {.first = nullptr}}, {kModuleB, {.first = &Other}}},
         20,
         "third",
         ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Assigning the defaults also drops the previous case's owner. Without it, the last case
        // would begin with first still filled by module A, and module B's entry would be refused
        // instead of giving 20.
        m_Table = {};
        m_Console.Clear();
        for (const Install& install : c.installs)
            InstallSeamTable(m_Table, install.hooks, install.owner);
        EXPECT_EQ(m_Table.first(), c.first);
        // No case installs a replacement for second, so the default's 2 is expected throughout,
        // even after the null given in the first case.
        EXPECT_EQ(SecondValue(m_Table), 2);
        EXPECT_STREQ(m_Table.third(), c.third);
        if (*c.error == '\0') {
            EXPECT_EQ(m_Console.Size(), 0u) << m_Console.Text();
        } else {
            // The size check comes with the text check so that a refusal that logs a second
            // message also fails.
            EXPECT_EQ(m_Console.Size(), 1u) << m_Console.Text();
            EXPECT_TRUE(m_Console.Contains(c.error)) << m_Console.Text();
        }
    }
}

TEST_F(SeamTableTest, EveryRefusedEntryIsLoggedAndNothingOfTheInstallIsTaken)
{
    InstallSeamTable(m_Table, {.first = &Given}, kModuleA);
    // Both entries are refused for different reasons: first is already filled, while third is
    // still at its default but belongs to a table module A owns. That gives two messages, and
    // neither pointer changes.
    InstallSeamTable(m_Table, {.first = &Other, .third = &Named}, kModuleB);
    EXPECT_EQ(m_Table.first(), 10);
    EXPECT_STREQ(m_Table.third(), "third");
    EXPECT_EQ(m_Console.Size(), 2u) << m_Console.Text();
    EXPECT_TRUE(m_Console.Contains("Seam table ProbeHooks: entry first is already filled by another module"));
    EXPECT_TRUE(m_Console.Contains("Seam table ProbeHooks: entry third is refused"));
}

TEST_F(SeamTableTest, ResettingPutsTheDefaultsBackAndFreesTheTableForAnotherOwner)
{
    InstallSeamTable(m_Table, {.first = &Given, .third = &Named}, kModuleA);
    // No table is passed: the template argument alone selects the registered one, and the checks
    // below show that m_Table was reset.
    ResetSeamTable<ProbeHooks>();
    EXPECT_EQ(m_Table.first(), 1);
    EXPECT_STREQ(m_Table.third(), "third");
    // A table's own Reset function assigns the defaults; the registry reads that from the table.
    InstallSeamTable(m_Table, {.first = &Given}, kModuleA);
    m_Table = {};
    // After the assignment no entry differs from its default, so module B can take the table
    // although module A installed last.
    InstallSeamTable(m_Table, {.first = &Other}, kModuleB);
    EXPECT_EQ(m_Table.first(), 20);
    EXPECT_EQ(m_Console.Size(), 0u) << m_Console.Text();
}

TEST_F(SeamTableTest, TheRegistryNamesTablesAndEntriesWithWhoFilledThem)
{
    InstallSeamTable(m_Table, {.second = [](int& out) { out = 5; }}, kModuleA);
    std::vector<SeamEntryState> mine;
    for (const SeamEntryState& state : ListSeamEntries()) {
        // The listing covers the whole registry, so entries of other tables have to be filtered
        // out before counting.
        if (state.table == "ProbeHooks")
            mine.push_back(state);
    }
    // Stops the test here on a wrong count, since the lines below index mine[0] to mine[2]. The
    // entries are expected in the order ProbeHooks declares them.
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(mine[0].entry, "first");
    EXPECT_FALSE(mine[0].filled);
    EXPECT_EQ(mine[0].owner, "");
    EXPECT_EQ(mine[1].entry, "second");
    EXPECT_TRUE(mine[1].filled);
    EXPECT_EQ(mine[1].owner, kModuleA);
    EXPECT_EQ(mine[2].entry, "third");

    const std::vector<std::string> atDefault = ListSeamEntriesAtDefault();
    // Names have the form table.entry. Only second was installed, so first and third must be
    // listed and second must not.
    EXPECT_NE(std::find(atDefault.begin(), atDefault.end(), "ProbeHooks.first"), atDefault.end());
    EXPECT_NE(std::find(atDefault.begin(), atDefault.end(), "ProbeHooks.third"), atDefault.end());
    EXPECT_EQ(std::find(atDefault.begin(), atDefault.end(), "ProbeHooks.second"), atDefault.end());
}

// Each block destroys its registration at the closing brace, and the final loop depends on that.
// With the fixture, a ProbeHooks table would still be registered at that point and the loop would
// fail.
TEST(SeamTable, ATableLeavesTheRegistryWithItsRegistrationAndSourceFilesAreOwners)
{
    {
        ProbeHooks table;
        SeamTableRegistration registration(table);
        // The usual form: the owner is the calling source file, shortened to its path in the source tree.
        InstallSeamTable(table, {.first = &Given}, __builtin_FILE());
        // Kept in a variable because found points into it; searching a temporary list would leave
        // the iterator dangling.
        const std::vector<SeamEntryState> states = ListSeamEntries();
        const auto found = std::find_if(states.begin(), states.end(), [](const SeamEntryState& state) {
            return state.table == "ProbeHooks" && state.entry == "first";
        });
        ASSERT_NE(found, states.end());
        EXPECT_EQ(found->owner, "Runtime/Foundation/SeamTableTests.cpp");
    }
    {
        // A file compiled in another checkout of the tree (a shared compiler cache): still its path in the tree.
        ProbeHooks table;
        SeamTableRegistration registration(table);
        InstallSeamTable(table, {.first = &Given}, "/elsewhere/checkout/Runtime/Audio/AudioModuleRegistration.cpp");
        // Stays empty if the entry is not listed, so the comparison below fails in that case too.
        // The expected owner begins at Runtime/, with the /elsewhere/checkout/ prefix dropped.
        std::string owner;
        for (const SeamEntryState& state : ListSeamEntries())
            if (state.table == "ProbeHooks" && state.entry == "first")
                owner = state.owner;
        EXPECT_EQ(owner, "Runtime/Audio/AudioModuleRegistration.cpp");
    }
    for (const SeamEntryState& state : ListSeamEntries())
        EXPECT_NE(state.table, "ProbeHooks");
}

}  // namespace
