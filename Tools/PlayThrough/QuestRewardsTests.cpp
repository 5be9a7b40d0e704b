// Quests paid through the reward screen, played by the bot from the hub on a profile fixture laid into a fresh
// root as the game's save (Content/Game/SaveFixture.cmake):
// - the first run's way (Content/Game/QuestRewards-Profile.json, the whole-game test QuestRewards.cmake's): the
//   rescue and the capture of quests 1 and 2 paid and saved, and a second run giving the same record and the same
//   save to the byte;
// - a treasure (Content/Game/TreasureReward-Profile.json: docked at the sixth dungeon with five specials saved, so
//   that using them all completes quest 35): the bar slid open past its locks, the chest's pieces paid one by one
//   and each saved, the total about the quest's 360 gold and exactly its one dust.
#include "Tools/PlayThrough/PlayThroughTestSupport.h"

#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string FixtureRoot(const std::string& folder, const std::string& name, const std::string& fixture)
{
    const std::string root = folder + "/" + name + "-root";
    const ChildProcessResult laid =
        RunChildProcess({VEXIL_CMAKE_COMMAND, "-DPROFILE=" + std::string(VEXIL_GAME_CONTENT_DIR) + "/" + fixture,
                         "-DROOT=" + root, "-P", std::string(VEXIL_GAME_CONTENT_DIR) + "/SaveFixture.cmake"},
                        {}, 60);
    EXPECT_EQ(laid.status, 0) << laid.output;
    return root;
}

// The bytes of the one save under the root ("" unless there is exactly one).
std::string OnlySave(const std::string& root)
{
    std::string bytes;
    int saves = 0;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/Documents/save", failure))
        if (entry.path().extension() == ".sav") {
            bytes = PlayThroughReadFile(entry.path().string());
            ++saves;
        }
    return saves == 1 ? bytes : std::string();
}

int IntegerAfter(const std::string& text, const std::string& key)
{
    std::smatch found;
    if (!std::regex_search(text, found, std::regex("\"" + key + "\":(-?[0-9]+)")))
        return -1;
    return std::stoi(found.str(1));
}

// Each "Reward paid: <amount> <currency>" line of the output, in order.
std::vector<std::pair<int, std::string>> Payouts(const std::string& output)
{
    std::vector<std::pair<int, std::string>> paid;
    const std::regex line("Reward paid: ([0-9]+) ([A-Za-z]+)\n");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        paid.emplace_back(std::stoi((*it)[1].str()), (*it)[2].str());
    return paid;
}

TEST(PlayThroughJourneys, AFirstRunsRescueAndCaptureArePaidSavedAndReplayToTheByte)
{
    const std::string folder = PlayThroughTestFolder("QuestRewards");
    const auto run = [&](const std::string& name) {
        return RunPlayThrough(
            {"--journey", "hub-run", "--seed", "3", "--moves", "1", "--max-frames", "9000", "--screen", "560x350",
             "--fixture", "QuestRewards-Profile.json", "--root", folder + "/" + name + "-root"},
            folder, name);
    };
    const PlayThroughRun first = run("first");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(PlayThroughFirstError(first.output), "");
    EXPECT_NE(first.output.find("NotifyItemUsed Shell\n"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Quests settled: 1, 2 complete\n"), std::string::npos) << first.output;
    // The rescue pays nothing; the capture its 30 gold, once.
    EXPECT_EQ(Payouts(first.output), (std::vector<std::pair<int, std::string>>{{30, "Gold"}}));
    const std::string save = OnlySave(folder + "/first-root");
    EXPECT_NE(save.find("\"completedQuests\":{\"1\":true,\"2\":true}"), std::string::npos) << save;
    EXPECT_NE(save.find("\"capturedMobs\":{\"Mummy\":true}"), std::string::npos) << save;
    EXPECT_EQ(IntegerAfter(save, "CurrentGold"), 30) << save;

    const PlayThroughRun second = run("second");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.record, first.record) << "two runs of seed 3 differ (records in " << folder << ")";
    EXPECT_EQ(OnlySave(folder + "/second-root"), save);
}

TEST(PlayThroughJourneys, ATreasureQuestsBarSlidesOpenAndItsChestPaysEachPieceSaved)
{
    const std::string folder = PlayThroughTestFolder("TreasureReward");
    const PlayThroughRun run =
        RunPlayThrough({"--journey", "treasure", "--seed", "4", "--moves", "5", "--max-frames", "12000", "--screen",
                        "560x350", "--root", FixtureRoot(folder, "treasure", "TreasureReward-Profile.json")},
                       folder, "treasure");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(PlayThroughFirstError(run.output), "");
    EXPECT_TRUE(std::regex_search(run.output, std::regex("PlayThrough: journey treasure ended in scene Overworld")))
        << run.output;
    EXPECT_NE(run.output.find("Quests settled: 35 complete\n"), std::string::npos) << run.output;
    EXPECT_NE(run.record.find(" slide of the treasure bar\n"), std::string::npos) << run.record;
    EXPECT_NE(run.record.find(" a gain notice on the chest\n"), std::string::npos) << run.record;

    // Gold in 4 to 7 pieces of 360 / (n x r), r from 0.7 to 1.3; the dust in one piece of 1.
    int gold = 0;
    int goldPieces = 0;
    int dust = 0;
    for (const auto& [amount, currency] : Payouts(run.output)) {
        if (currency == "Gold") {
            gold += amount;
            ++goldPieces;
        } else {
            EXPECT_EQ(currency, "Dust");
            EXPECT_EQ(amount, 1);
            ++dust;
        }
    }
    EXPECT_GE(goldPieces, 4);
    EXPECT_LE(goldPieces, 7);
    EXPECT_GE(gold, 360 / 1.3 - goldPieces);
    EXPECT_LE(gold, 360 / 0.7);
    EXPECT_EQ(dust, 1);
    // Every piece went into the save as it was paid, on top of the fixture's 100 gold.
    const std::string save = OnlySave(folder + "/treasure-root");
    EXPECT_EQ(IntegerAfter(save, "CurrentGold"), 100 + gold) << save;
    EXPECT_EQ(IntegerAfter(save, "CurrentDust"), 1) << save;
    EXPECT_NE(save.find("\"35\":true"), std::string::npos) << save;
    int saves = 0;
    std::istringstream lines(run.record);
    for (std::string line; std::getline(lines, line);)
        saves += line.rfind("save ", 0) == 0;
    EXPECT_GE(saves, goldPieces + dust) << run.record;
}

}  // namespace
