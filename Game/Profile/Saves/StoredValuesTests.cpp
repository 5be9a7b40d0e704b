// The stored numbers a screen counts or indexes by, held as the store reads a profile or the settings: each at 0,
// -1, the int32 extremes and one past its range, held to its range in memory with one line (none again when the
// same file is read again), the file left as it was; the dock by the hub loader's rule over the content's dungeons;
// the saved specials to known kinds and five; the settings' particle count and display mode, which then open the
// settings screen without offering a change nobody made.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Saves/StoredValues.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/TestSupport/ProfileTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Json.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

using Game::PlayerData;
using Game::SaveGameManager;
using Game::StoredValues;

namespace {

const char* const kStoredId = "5d1f0a2b-3c4d-4e5f-8a9b-0c1d2e3f4a5b";
const std::string kStoredPath = std::string("save/") + kStoredId + ".sav";

class StoredValuesTest : public ProfileTest::ProfileEngineTest {
protected:
    // The save-file record of the JSON, as the store writes it.
    static std::vector<uint8_t> RecordOf(const std::string& json)
    {
        std::vector<uint8_t> length;
        for (size_t left = json.size();;) {
            const uint8_t low = static_cast<uint8_t>(left & 0x7F);
            left >>= 7;
            length.push_back(left != 0 ? uint8_t(low | 0x80) : low);
            if (left == 0)
                break;
        }
        const uint32_t record = static_cast<uint32_t>(1 + 4 + length.size() + json.size() + 1);
        std::vector<uint8_t> bytes = {0x7E, 0x00};
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(record >> (8 * i)));
        for (uint8_t b : {0xFF, 0xEE, 0xF1, 0xE9, 0xFD})
            bytes.push_back(b);
        bytes.insert(bytes.end(), length.begin(), length.end());
        bytes.insert(bytes.end(), json.begin(), json.end());
        bytes.push_back(0x7B);
        return bytes;
    }
    // A profile saved with the one key's stored text.
    static std::vector<uint8_t> LayProfile(const std::string& key, const std::string& value)
    {
        const std::string json = std::string(R"({"id":")") + kStoredId +
                                 R"(","LastSaveTime":"2026-06-01T12:00:00.0000000+00:00",")" + key + "\":" + value +
                                 "}";
        std::vector<uint8_t> bytes = RecordOf(json);
        WriteFileBytes(kStoredPath, bytes);
        return bytes;
    }
};

int32_t StoredIntField(PlayerData* profile, const std::string& key)
{
    if (key == "CurrentGold")
        return profile->CurrentGold;
    if (key == "CurrentDust")
        return profile->CurrentDust;
    if (key == "CurrentPower")
        return profile->CurrentPower;
    if (key == "CurrentThought")
        return profile->CurrentThought;
    if (key == "TotalTilesSmashed")
        return profile->TotalTilesSmashed;
    if (key == "CurrentAceLevel")
        return profile->CurrentAceLevel;
    if (key == "CurrentBackupAmount")
        return profile->CurrentBackupAmount;
    if (key == "CurrentlyDockedAt")
        return profile->CurrentlyDockedAt;
    if (key == "SerializationVersion")
        return profile->SerializationVersion;
    if (key == "CurrentPowerProgress")
        return profile->CurrentPowerProgress;
    if (key == "CurrentThoughtProgress")
        return profile->CurrentThoughtProgress;
    ADD_FAILURE() << "no field " << key;
    return 0;
}

}  // namespace

TEST_F(StoredValuesTest, EachStoredNumberIsHeldToItsRangeInOneLineAndTheFileKeepsItsBytes)
{
    LoadedRepository();  // the ten dungeons, docks 1 to 10
    constexpr int32_t most = StoredValues::kMostCount;
    const struct {
        const char* key;
        int32_t stored;
        int32_t held;
    } cases[] = {
        {"CurrentGold", 0, 0},
        {"CurrentGold", -1, 0},
        {"CurrentGold", INT32_MIN, 0},
        {"CurrentGold", INT32_MAX, most},
        {"CurrentGold", most, most},
        {"CurrentGold", most + 1, most},
        {"CurrentDust", -1, 0},
        {"CurrentDust", INT32_MAX, most},
        {"CurrentPower", -1, 0},
        {"CurrentPower", most + 1, most},
        {"CurrentThought", INT32_MIN, 0},
        {"CurrentThought", most + 1, most},
        {"TotalTilesSmashed", -1, 0},
        {"TotalTilesSmashed", INT32_MAX, most},
        {"CurrentAceLevel", 0, 1},
        {"CurrentAceLevel", -1, 1},
        {"CurrentAceLevel", 1, 1},
        {"CurrentAceLevel", most + 1, most},
        {"CurrentBackupAmount", 0, 0},
        {"CurrentBackupAmount", -1, 0},
        {"CurrentBackupAmount", 96, 96},
        {"CurrentBackupAmount", 97, 96},
        {"CurrentBackupAmount", INT32_MIN, 0},
        {"CurrentlyDockedAt", 0, 1},
        {"CurrentlyDockedAt", -1, 1},
        {"CurrentlyDockedAt", INT32_MIN, 1},
        {"CurrentlyDockedAt", 1, 1},
        {"CurrentlyDockedAt", 10, 10},
        {"CurrentlyDockedAt", 11, 10},
        {"CurrentlyDockedAt", INT32_MAX, 10},
        // Read by nothing: kept.
        {"SerializationVersion", -1, -1},
        {"SerializationVersion", INT32_MIN, INT32_MIN},
        {"CurrentPowerProgress", INT32_MAX, INT32_MAX},
        {"CurrentThoughtProgress", -1, -1},
    };
    for (const auto& c : cases) {
        SaveGameManager::ClearCache();
        const std::vector<uint8_t> bytes = LayProfile(c.key, std::to_string(c.stored));
        ConsoleCapture console;
        PlayerData* latest = SaveGameManager::GetLatestSave();
        ASSERT_NE(latest, nullptr) << c.key << " " << c.stored;
        EXPECT_EQ(StoredIntField(latest, c.key), c.held) << c.key << " " << c.stored;
        const int lines = console.Count("until the next save");
        EXPECT_EQ(lines, c.held != c.stored ? 1 : 0) << c.key << " " << c.stored << ": " << console.Text();
        if (c.held != c.stored) {
            EXPECT_TRUE(console.Contains(std::to_string(c.stored))) << console.Text();
        }
        // Read again (the load-game screen lists every profile): held again, said no more.
        PlayerData* again = SaveGameManager::GetAllSaveGames()->get_Item(0);
        EXPECT_EQ(StoredIntField(again, c.key), c.held);
        EXPECT_EQ(console.Count("until the next save"), lines);
        EXPECT_EQ(FileBytes(kStoredPath), bytes) << c.key << " " << c.stored << ": the read wrote the file";
    }
}

// The held value is what the next save writes; the file read keeps its bytes until then.
TEST_F(StoredValuesTest, TheNextSaveWritesTheHeldValue)
{
    LoadedRepository();
    LayProfile("CurrentlyDockedAt", "0");
    Game::ThePlayer* player = Game::ThePlayer::Get();
    player->data = SaveGameManager::GetLatestSave();
    ASSERT_NE(player->data, nullptr);
    EXPECT_EQ(player->data->CurrentlyDockedAt, 1);
    ASSERT_TRUE(player->Flush());
    SaveGameManager::ClearCache();
    ConsoleCapture console;
    EXPECT_EQ(SaveGameManager::GetLatestSave()->CurrentlyDockedAt, 1);
    EXPECT_EQ(console.Count("until the next save"), 0) << console.Text();
}

TEST_F(StoredValuesTest, TheDockIsTheDungeonsOrTheLastPastThemElseTheFirst)
{
    EXPECT_EQ(StoredValues::DockFor(nullptr, 0), 1);  // no content read: only below 1 is known to be no dock
    EXPECT_EQ(StoredValues::DockFor(nullptr, INT32_MIN), 1);
    EXPECT_EQ(StoredValues::DockFor(nullptr, 11), 11);
    Game::Repository* unread = MakeRepository();
    EXPECT_EQ(StoredValues::DockFor(unread, 11), 11);
    Game::Repository* repository = LoadedRepository();
    for (const auto& [stored, dock] : {std::pair<int32_t, int32_t>{1, 1},
                                       {7, 7},
                                       {10, 10},
                                       {0, 1},
                                       {-1, 1},
                                       {INT32_MIN, 1},
                                       {11, 10},
                                       {INT32_MAX, 10}})
        EXPECT_EQ(StoredValues::DockFor(repository, stored), dock) << stored;
    // A gap among the indices is no dungeon either: the first.
    repository->GetDungeonByIndex(5)->DungeonIndex = 50;
    EXPECT_EQ(StoredValues::DockFor(repository, 5), 1);
    EXPECT_EQ(StoredValues::DockFor(repository, 51), 50);
}

TEST_F(StoredValuesTest, SavedSpecialsKeepTheKnownKindsAndFiveAtMost)
{
    const struct {
        const char* stored;
        std::vector<Game::SpecialType> kept;
        bool held;
    } cases[] = {
        {"[100,2000,4400]", {Game::SpecialType(100), Game::SpecialType(2000), Game::SpecialType(4400)}, false},
        {"[0]", {}, true},
        {"[-1,100]", {Game::SpecialType(100)}, true},
        {"[-2147483648,2147483647]", {}, true},
        {"[100,200,300,400,2000,2100]",
         {Game::SpecialType(100), Game::SpecialType(200), Game::SpecialType(300), Game::SpecialType(400),
          Game::SpecialType(2000)},
         true},
        {"[]", {}, false},
    };
    for (const auto& c : cases) {
        SaveGameManager::ClearCache();
        LayProfile("savedItems", c.stored);
        ConsoleCapture console;
        PlayerData* latest = SaveGameManager::GetLatestSave();
        ASSERT_NE(latest, nullptr) << c.stored;
        std::vector<Game::SpecialType> kept;
        for (int32_t i = 0; i < latest->savedItems->Count(); ++i)
            kept.push_back(latest->savedItems->get_Item(i));
        EXPECT_EQ(kept, c.kept) << c.stored;
        EXPECT_EQ(console.Count("saved specials"), c.held ? 1 : 0) << c.stored << ": " << console.Text();
    }
}

TEST_F(StoredValuesTest, TheSettingsParticleCountAndDisplayModeAreHeldToTheirLevels)
{
    const struct {
        const char* key;
        int32_t stored;
        int32_t held;
    } cases[] = {
        {"ParticleCount", 0, 0}, {"ParticleCount", 2, 2},         {"ParticleCount", -1, 2},
        {"ParticleCount", 3, 2}, {"ParticleCount", INT32_MIN, 2}, {"ParticleCount", INT32_MAX, 2},
        {"DisplayMode", 0, 0},   {"DisplayMode", 1, 1},           {"DisplayMode", -1, 0},
        {"DisplayMode", 2, 0},   {"DisplayMode", INT32_MIN, 0},   {"DisplayMode", INT32_MAX, 0},
    };
    for (const auto& c : cases) {
        SaveGameManager::ClearCache();
        const std::vector<uint8_t> bytes =
            RecordOf(std::string("{\"") + c.key + "\":" + std::to_string(c.stored) + "}");
        WriteFileBytes(SaveGameManager::kSettingsPath, bytes);
        ConsoleCapture console;
        Game::GameSettings* settings = SaveGameManager::GetGameSettings();
        EXPECT_EQ(std::string(c.key) == "ParticleCount" ? settings->ParticleCount : settings->DisplayMode, c.held)
            << c.key << " " << c.stored;
        EXPECT_EQ(console.Count("until they are next saved"), c.held != c.stored ? 1 : 0) << console.Text();
        EXPECT_EQ(FileBytes(SaveGameManager::kSettingsPath), bytes);
    }
}

// A running investment holds the player's money: one without an outlook runs on as the bank's "Stable" one (the
// bank's screen read its name and colour from it), and its numbers are held to what the bank pays out within int32.
TEST_F(StoredValuesTest, ARunningInvestmentKeepsItsMoneyAndAnOutlook)
{
    const struct {
        const char* offer;
        int lines;
    } cases[] = {
        {R"({"Outlook":null,"MetersRemaining":0,"RolledYield":20,"CurrencyType":0,"AmountInvested":100})", 1},
        {R"({"MetersRemaining":-1,"RolledYield":-1,"CurrencyType":7,"AmountInvested":2147483647,)"
         R"("Outlook":{"LevelName":"Risky","RolldownChance":101}})",
         5},
        {R"({"MetersRemaining":300,"RolledYield":20,"CurrencyType":1,"AmountInvested":100,)"
         R"("Outlook":{"LevelName":"Risky","RolldownChance":25}})",
         0},
    };
    for (const auto& c : cases) {
        SaveGameManager::ClearCache();
        LayProfile("CurrentInvestment", c.offer);
        ConsoleCapture console;
        PlayerData* latest = SaveGameManager::GetLatestSave();
        ASSERT_NE(latest, nullptr);
        Game::InvestmentOffer* offer = latest->CurrentInvestment;
        ASSERT_NE(offer, nullptr);
        ASSERT_NE(offer->Outlook, nullptr);
        EXPECT_GE(offer->Outlook->RolldownChance, 0);
        EXPECT_LE(offer->Outlook->RolldownChance, 100);
        EXPECT_TRUE(offer->m_CurrencyType == Game::CurrencyType::Gold ||
                    offer->m_CurrencyType == Game::CurrencyType::Dust);
        EXPECT_GE(offer->MetersRemaining, 0);
        EXPECT_GE(offer->RolledYield, 0);
        EXPECT_LE(offer->RolledYield, StoredValues::kMostYield);
        EXPECT_LE(offer->AmountInvested, StoredValues::kMostCount);
        EXPECT_EQ(console.Count("until the next save"), c.lines) << c.offer << ": " << console.Text();
    }
    EXPECT_EQ(Transil::String::ToUtf8(SaveGameManager::GetLatestSave()->CurrentInvestment->Outlook->LevelName),
              "Risky");
}

// The appraiser sells the first loot item by its rarity: one of no known rarity is held as common (else every
// appraisal stops on it), an empty entry is dropped and each value held to a count, all in one line.
TEST_F(StoredValuesTest, LootOfNoKnownRarityIsCommonAndItsValuesAreCounts)
{
    LayProfile("lootItems", R"([{"LootName":"Chips","Rarity":7,"GoldValue":2147483647,"DustValue":-1},null,)"
                            R"({"LootName":"Eggs","Rarity":300,"GoldValue":35}])");
    ConsoleCapture console;
    PlayerData* latest = SaveGameManager::GetLatestSave();
    ASSERT_NE(latest, nullptr);
    ASSERT_EQ(latest->lootItems->Count(), 2);
    Game::LootTemplate* chips = latest->lootItems->get_Item(0);
    EXPECT_EQ(chips->Rarity, Game::LootRarity::Common);
    EXPECT_EQ(chips->GoldValue, StoredValues::kMostCount);
    EXPECT_EQ(chips->DustValue, 0);
    EXPECT_EQ(latest->lootItems->get_Item(1)->Rarity, Game::LootRarity::Rare);
    EXPECT_EQ(latest->lootItems->get_Item(1)->GoldValue, 35);
    EXPECT_EQ(console.Count("until the next save"), 1) << console.Text();
    EXPECT_TRUE(console.Contains("3 loot items: 1 without a record are dropped, 1 of no known rarity"))
        << console.Text();
}
