// The areas' hooks: in the linked game every entry of each table is its area's own (an entry added to a table but
// left out of its area's install would answer its default in every program), each table owned by its area's file,
// and an install from any other file refused and logged. Tests change a table only through its reset and its owner.
#include "Game/Framework/AreaHooks.h"

#include "Game/TestSupport/GameEngineTest.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using AreaTestEntry = void (*)();

template <class Table>
std::vector<AreaTestEntry> AreaTestEntries(const Table& table)
{
    std::vector<AreaTestEntry> entries(sizeof(Table) / sizeof(AreaTestEntry));
    std::memcpy(entries.data(), &table, sizeof(Table));
    return entries;
}

// The entries, by position, that still hold their defaults.
template <class Table>
std::vector<size_t> AreaTestDefaulted(const Table& installed)
{
    const std::vector<AreaTestEntry> now = AreaTestEntries(installed);
    const std::vector<AreaTestEntry> defaults = AreaTestEntries(Table{});
    std::vector<size_t> left;
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_NE(now[i], nullptr) << "entry " << i;
        if (now[i] == defaults[i])
            left.push_back(i);
    }
    return left;
}

// The owner's file as the compiler wrote it, which may carry the checkout's folder before the tree's path.
bool OwnedBy(const char* owner, std::string_view file)
{
    return owner != nullptr && std::string_view(owner).ends_with(file);
}

TEST(AreaHooks, EveryEntryIsFilledByItsAreaWhichOwnsTheTable)
{
    EXPECT_EQ(AreaTestDefaulted(Game::ProfileArea()), std::vector<size_t>{}) << "ProfileHooks";
    EXPECT_EQ(AreaTestDefaulted(Game::RunArea()), std::vector<size_t>{}) << "RunHooks";
    EXPECT_EQ(AreaTestDefaulted(Game::HubArea()), std::vector<size_t>{}) << "HubHooks";
    EXPECT_TRUE(OwnedBy(Game::AreaHooksOwner<Game::ProfileHooks>(), "Game/Profile/ProfileHooks.cpp"));
    EXPECT_TRUE(OwnedBy(Game::AreaHooksOwner<Game::RunHooks>(), "Game/Run/RunHooks.cpp"));
    EXPECT_TRUE(OwnedBy(Game::AreaHooksOwner<Game::HubHooks>(), "Game/Hub/HubHooks.cpp"));
}

int32_t Seven() { return 7; }
int32_t Nine() { return 9; }
bool Yes() { return true; }

const char* const kRunFile = "Game/Run/RunHooks.cpp";
const char* const kHubFile = "Game/Hub/HubHooks.cpp";

// The run's table starts each test reset, and is put back as the run installed it, under the run's owner, when the
// test ends. The engine is up, as a refusal logs through the script runtime.
class AreaHooksTest : public GameTest::GameEngineTest {
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        m_Kept = Game::RunArea();
        m_KeptOwner = Game::AreaHooksOwner<Game::RunHooks>();
        Game::ResetAreaHooks<Game::RunHooks>();
    }
    void TearDown() override
    {
        Game::ResetAreaHooks<Game::RunHooks>();
        Game::SetRunHooks(m_Kept, m_KeptOwner);
        GameEngineTest::TearDown();
    }

    Game::RunHooks m_Kept;
    const char* m_KeptOwner = nullptr;
};

TEST_F(AreaHooksTest, InstallsKeepTheOneOwnerRule)
{
    // An install by a file, or the table's reset (owner null).
    struct Install {
        const char* owner;
        Game::RunHooks hooks;
    };
    struct Case {
        const char* what;
        std::vector<Install> installs;
        int32_t extraDifficulty;
        bool runLive;
        std::vector<const char*> errors;
    };
    const Case kCases[] = {
        {"omitted and null entries keep their defaults",
         {{kRunFile, {.extraDifficulty = &Seven, .runLive = nullptr}}},
         7,
         false,
         {}},
        {"a null entry keeps what the owner installed",
         {{kRunFile, {.extraDifficulty = &Seven}}, {kRunFile, {.extraDifficulty = nullptr, .runLive = &Yes}}},
         7,
         true,
         {}},
        {"the owner replaces its own entry",
         {{kRunFile, {.extraDifficulty = &Seven}}, {kRunFile, {.extraDifficulty = &Nine}}},
         9,
         false,
         {}},
        {"another file giving the installed pointer changes nothing",
         {{kRunFile, {.extraDifficulty = &Seven}}, {kHubFile, {.extraDifficulty = &Seven}}},
         7,
         false,
         {}},
        {"another file's entry over a filled one is refused",
         {{kRunFile, {.extraDifficulty = &Seven}}, {kHubFile, {.extraDifficulty = &Nine}}},
         7,
         false,
         {"RunHooks: entry 0 from Game/Hub/HubHooks.cpp is refused: the table is Game/Run/RunHooks.cpp's"}},
        {"another file's entry where the owner left the default is refused",
         {{kRunFile, {.extraDifficulty = &Seven}}, {kHubFile, {.runLive = &Yes}}},
         7,
         false,
         {"RunHooks: entry 1 from Game/Hub/HubHooks.cpp is refused"}},
        {"every refused entry is logged and nothing of that install is taken",
         {{kRunFile, {.extraDifficulty = &Seven}}, {kHubFile, {.extraDifficulty = &Nine, .runLive = &Yes}}},
         7,
         false,
         {"RunHooks: entry 0 from", "RunHooks: entry 1 from"}},
        {"a table whose install filled nothing is anyone's",
         {{kRunFile, {.extraDifficulty = nullptr}}, {kHubFile, {.extraDifficulty = &Nine}}},
         9,
         false,
         {}},
        {"the reset puts the defaults back and frees the table for another file",
         {{kRunFile, {.extraDifficulty = &Seven, .runLive = &Yes}},
          {nullptr, {}},
          {kHubFile, {.extraDifficulty = &Nine}}},
         9,
         false,
         {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Game::ResetAreaHooks<Game::RunHooks>();
        ConsoleCapture console;
        for (const Install& install : c.installs) {
            if (install.owner == nullptr)
                Game::ResetAreaHooks<Game::RunHooks>();
            else
                Game::SetRunHooks(install.hooks, install.owner);
        }
        EXPECT_EQ(Game::RunArea().extraDifficulty(), c.extraDifficulty);
        EXPECT_EQ(Game::RunArea().runLive(), c.runLive);
        EXPECT_FALSE(Game::RunArea().runLost());
        EXPECT_EQ(console.Size(), c.errors.size()) << console.Text();
        for (const char* error : c.errors)
            EXPECT_EQ(console.Count(error), 1) << error << "\n" << console.Text();
    }
}

TEST_F(AreaHooksTest, AnInstallFromAnyFileButTheOwnersIsRefused)
{
    Game::SetRunHooks(m_Kept, m_KeptOwner);
    ConsoleCapture console;
    // Written here, so owned by this test's file: the install the rule keeps out of the linked game.
    Game::SetRunHooks({.extraDifficulty = &Seven});
    EXPECT_EQ(Game::RunArea().extraDifficulty, m_Kept.extraDifficulty);
    EXPECT_EQ(console.Count("RunHooks: entry 0 from "), 1) << console.Text();
    EXPECT_EQ(console.Count("AreaHooksTests.cpp is refused: the table is "), 1) << console.Text();
    EXPECT_TRUE(OwnedBy(Game::AreaHooksOwner<Game::RunHooks>(), "Game/Run/RunHooks.cpp"));
}

}  // namespace
