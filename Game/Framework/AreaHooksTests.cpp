// The areas' hooks: in the linked game every entry of each table is its area's own (an entry added to a table but
// left out of its area's install would answer its default in every program), and an install replaces only the
// entries it gives.
#include "Game/Framework/AreaHooks.h"

#include <gtest/gtest.h>

#include <cstring>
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

TEST(AreaHooks, EveryEntryIsFilledByItsArea)
{
    EXPECT_EQ(AreaTestDefaulted(Game::ProfileArea()), std::vector<size_t>{}) << "ProfileHooks";
    EXPECT_EQ(AreaTestDefaulted(Game::RunArea()), std::vector<size_t>{}) << "RunHooks";
    EXPECT_EQ(AreaTestDefaulted(Game::HubArea()), std::vector<size_t>{}) << "HubHooks";
}

TEST(AreaHooks, AnInstallReplacesOnlyTheEntriesItGives)
{
    const Game::RunHooks kept = Game::RunArea();
    Game::RunHooks given;
    std::memset(static_cast<void*>(&given), 0, sizeof given);  // no entry given but extraDifficulty
    given.extraDifficulty = [] { return 7; };
    Game::SetRunHooks(given);
    EXPECT_EQ(Game::RunArea().extraDifficulty(), 7);
    EXPECT_EQ(Game::RunArea().runLive, kept.runLive);
    EXPECT_EQ(Game::RunArea().matchSizes, kept.matchSizes);
    Game::SetRunHooks(kept);
    EXPECT_EQ(Game::RunArea().extraDifficulty, kept.extraDifficulty);
}

}  // namespace
