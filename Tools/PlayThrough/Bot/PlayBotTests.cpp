// The bot's choice of a line shift, on boards of letters (S sword, F staff, K key, X shield, C crate, P power,
// T thought, W wild, * a special; rows given top first): the runs it counts, the shift it finds on rows and on
// columns (wrapping), its preference by the room, and no move when none matches.
#include "Tools/PlayThrough/Bot/PlayBot.h"

#include "Game/Framework/GameEnums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game::TileType;
using Game::PlayBot::BotTarget;

int32_t PlayBotTypeOf(char letter)
{
    switch (letter) {
    case 'S':
        return int32_t(TileType::Sword);
    case 'F':
        return int32_t(TileType::Staff);
    case 'K':
        return int32_t(TileType::Key);
    case 'X':
        return int32_t(TileType::Shield);
    case 'C':
        return int32_t(TileType::Crate);
    case 'P':
        return int32_t(TileType::Power);
    case 'T':
        return int32_t(TileType::Thought);
    case 'W':
        return int32_t(TileType::Wild);
    default:
        return int32_t(TileType::Special);
    }
}

// x + y * width with y = 0 the bottom row.
std::vector<int32_t> PlayBotBoard(const std::vector<std::string>& rowsTopFirst)
{
    const int32_t height = int32_t(rowsTopFirst.size());
    const int32_t width = int32_t(rowsTopFirst[0].size());
    std::vector<int32_t> types(size_t(width * height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            types[size_t(x + y * width)] = PlayBotTypeOf(rowsTopFirst[size_t(height - 1 - y)][size_t(x)]);
    return types;
}

TEST(PlayBot, CountsRunsOfThreeOrMoreWithWildsAndNeverSpecials)
{
    struct Case {
        std::vector<std::string> rows;
        int32_t matched;
    };
    const Case kCases[] = {
        {{"SSSF", "FKXC", "CKXT"}, 3},  // a row run
        {{"SFKX", "SCKT", "SPXC"}, 3},  // a column run
        {{"SSSS", "SKXC", "SPXT"}, 6},  // a row and a column share a tile
        {{"SWSF", "KXCT", "PTKX"}, 3},  // a wild joins the run
        {{"S*SS", "KXCT", "PTKX"}, 0},  // a special breaks it
        {{"WWWK", "XCTP", "KPXC"}, 4},  // wilds then a key: one run of four
        {{"SFSF", "FSFS", "SFSF"}, 0},
    };
    for (const Case& c : kCases) {
        const std::vector<int32_t> types = PlayBotBoard(c.rows);
        EXPECT_EQ(Game::PlayBot::CountMatchedTiles(types, int32_t(c.rows[0].size()), int32_t(c.rows.size())), c.matched)
            << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
    }
}

TEST(PlayBot, FindsTheShiftOfARowOrAColumnThatMatchesAcrossTheWrap)
{
    // The top row "SSKXS" shifted right by one wraps its last sword to the front: "SSSKX".
    const std::vector<std::string> rows = {"SSKXS", "FCTPF", "KXFCT"};
    const Game::PlayBot::BotShift best = Game::PlayBot::FindBestShift(PlayBotBoard(rows), 5, 3, BotTarget::Anything);
    EXPECT_EQ(best.line, 2);  // rows are lines 0..2 from the bottom: the top row
    EXPECT_EQ(best.shift, 1);
    EXPECT_EQ(best.matched, 3);

    // Column 0 from the bottom S S T S: up by one wraps the top sword to the bottom (S S S T); up by two also
    // matches, and the nearer shift is kept. Columns are lines height.. (here 4..6).
    const std::vector<std::string> column = {"SFK", "TXP", "SCF", "SKX"};
    const Game::PlayBot::BotShift up = Game::PlayBot::FindBestShift(PlayBotBoard(column), 3, 4, BotTarget::Anything);
    EXPECT_EQ(up.line, 4);
    EXPECT_EQ(up.shift, 1);
    EXPECT_EQ(up.matched, 3);

    // Nothing matches whatever the shift.
    const std::vector<std::string> none = {"SFK", "XCP", "TSF"};
    EXPECT_EQ(Game::PlayBot::FindBestShift(PlayBotBoard(none), 3, 3, BotTarget::Anything).line, -1);
}

TEST(PlayBot, PrefersKeysForAChestAndWeaponsForAMonster)
{
    // Two moves of three tiles each: keys by shifting the bottom row, swords by shifting the top row.
    const std::vector<std::string> rows = {"SSXTS", "FCPFC", "KKXPK"};
    const std::vector<int32_t> types = PlayBotBoard(rows);
    const Game::PlayBot::BotShift chest = Game::PlayBot::FindBestShift(types, 5, 3, BotTarget::Chest);
    EXPECT_EQ(chest.line, 0);
    const Game::PlayBot::BotShift monster = Game::PlayBot::FindBestShift(types, 5, 3, BotTarget::Monster);
    EXPECT_EQ(monster.line, 2);
    // Without a preference the first of equal scores: rows from the bottom.
    EXPECT_EQ(Game::PlayBot::FindBestShift(types, 5, 3, BotTarget::Anything).line, 0);
}

}  // namespace
