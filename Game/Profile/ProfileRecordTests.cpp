// The profile record and the settings record as JSON: the keys in field order, a new record's values, a key
// missing from a stored profile, and a round trip of every key; and the profile's questions of the record.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Profile/Saves/QuillmarkImportData.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"

#include "Platform/Transil/Json.h"
#include "Platform/Transil/String.h"

#include <regex>
#include <string>
#include <vector>

using Game::PlayerData;
using Game::QuillmarkImportData;
using GameDataTest::S;

namespace {

using ProfileRecordTest = GameDataTest::GameDataEngineTest;

std::string RecordText(Transil::String* s) { return s == nullptr ? "(null)" : s->ToUtf8(); }

// Walks the text once, tracking nesting and whether it is inside a string. A string that ends at
// depth 1 with a colon right behind it is a key: {"a":{"b":1},"c":"d"} gives a and c, since b lies
// at depth 2 and d has no colon after it. A space before the colon would hide a key, so the input
// must be compact.
std::vector<std::string> RecordTopKeys(const std::string& json)
{
    // The keys at depth 1 of a compact object.
    std::vector<std::string> keys;
    int depth = 0;
    bool inString = false;
    std::string current;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string. Neither
            // character is collected, so a key with escapes would come out shortened; the record's
            // keys have none.
            if (c == '\\')
                ++i;
            else if (c == '"') {
                inString = false;
                if (depth == 1 && i + 1 < json.size() && json[i + 1] == ':')
                    keys.push_back(current);
            } else
                current += c;
            // Brackets inside a string must not change the depth, so nothing below sees the
            // string's characters.
            continue;
        }
        if (c == '"') {
            inString = true;
            // Values are collected like keys, so the text of the last string has to go before a
            // new one starts.
            current.clear();
        } else if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
    }
    return keys;
}

TEST_F(ProfileRecordTest, ANewProfileWritesItsKeysInOrderWithTheNewValues)
{
    auto* profile = Transil::New<PlayerData>();
    const std::string json = RecordText(Transil::JsonSerializer::Serialize(profile));
    // Comparing whole vectors pins the names and their order together. A field added to, removed
    // from or moved within PlayerData changes this list, and the count below with it.
    EXPECT_EQ(RecordTopKeys(json), (std::vector<std::string>{"id",
                                                             "LastSaveTime",
                                                             "SerializationVersion",
                                                             "CurrentGold",
                                                             "CurrentDust",
                                                             "CurrentPower",
                                                             "CurrentThought",
                                                             "CurrentBackupAmount",
                                                             "CurrentPowerProgress",
                                                             "CurrentThoughtProgress",
                                                             "TotalTilesSmashed",
                                                             "HasTookFlight",
                                                             "CurrentInvestment",
                                                             "CurrentAceLevel",
                                                             "BestImportData",
                                                             "RedeemedIronLevels",
                                                             "SceneTimes",
                                                             "LockedTimes",
                                                             "PotionTimes",
                                                             "lootItems",
                                                             "AchievementsDone",
                                                             "BestDistances",
                                                             "savedItems",
                                                             "CurrentlyDockedAt",
                                                             "DungeonsUnlocked",
                                                             "capturedMobs",
                                                             "recruitedMobs",
                                                             "completedQuests",
                                                             "tileUpgrades",
                                                             "ownedArtifacts",
                                                             "discoveredLibraryEntries",
                                                             "viewedLibraryEntries",
                                                             "tutorialsViewed"}));
    EXPECT_EQ(RecordTopKeys(json).size(), 33u);
    // The comma closes the number, so a value such as 1000 would not match.
    EXPECT_NE(json.find(R"("SerializationVersion":100,)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("CurrentBackupAmount":70,)"), std::string::npos) << json;
    // Neighbouring keys are searched as one piece of text, which also shows that unset references
    // are written as null and not left out.
    EXPECT_NE(json.find(R"("CurrentInvestment":null,"CurrentAceLevel":1,"BestImportData":null,)"), std::string::npos);
    // A new profile starts with one unlocked dungeon, and a map without entries is written as {}
    // and not as null.
    EXPECT_NE(json.find(R"("CurrentlyDockedAt":1,"DungeonsUnlocked":["Pyramid"],"capturedMobs":{})"),
              std::string::npos);
    // The default date. The pattern stops after the seconds, so a fraction or a zone behind them
    // is not pinned.
    EXPECT_NE(json.find(R"("LastSaveTime":"0001-01-01T00:00:00)"), std::string::npos) << json;
    // The id is a lower-case GUID, a new one per record.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    // regex_match has to cover the whole text, so extra characters around the GUID or upper-case
    // digits would fail.
    EXPECT_TRUE(std::regex_match(RecordText(profile->id), guid)) << RecordText(profile->id);
    EXPECT_NE(RecordText(profile->id), RecordText(Transil::New<PlayerData>()->id));
}

TEST_F(ProfileRecordTest, EveryKeyReadsBackAndAMissingKeyKeepsTheNewValue)
{
    auto* profile = Transil::New<PlayerData>();
    // The three extra ticks lie below a millisecond, at 100 ns each, so a text form that stopped
    // at milliseconds would fail the tick comparison further down.
    profile->LastSaveTime = Transil::DateTime::Make(2026, 3, 4, 5, 6, 7, 891, Transil::DateTimeKind::Local).AddTicks(3);
    profile->CurrentGold = 1234;
    profile->CurrentThought = 7;
    profile->HasTookFlight = true;
    profile->CurrentInvestment = Transil::New<Game::InvestmentOffer>();
    profile->CurrentInvestment->MetersRemaining = 450;
    // The member is m_CurrencyType but its key in the text is CurrencyType, and Dust is written as
    // 1.
    profile->CurrentInvestment->m_CurrencyType = Game::CurrencyType::Dust;
    profile->CurrentInvestment->AmountInvested = 300;
    auto* outlook = Transil::New<Game::OutlookLevel>();
    outlook->DisplayColor = VexilEngine::Color{0.25f, 0.5f, 0.75f, 1.0f};
    outlook->LevelName = S("Stormy");
    outlook->RolldownChance = 35;
    profile->CurrentInvestment->Outlook = outlook;
    profile->BestImportData = Transil::New<QuillmarkImportData>();
    profile->BestImportData->Initialised = true;
    profile->BestImportData->BestTime = Transil::TimeSpan::FromSeconds(600);
    profile->BestImportData->DidStarmetal = true;
    profile->SceneTimes->set_Item(3, 12.375f);
    // 12.375 is exact in binary and 0.1 is not, so the pair also checks that enough digits are
    // written to get the same float back.
    profile->SceneTimes->set_Item(1, 0.1f);
    profile->PotionTimes->set_Item(S("Haste"), 2);
    profile->savedItems->Add(Game::SpecialType::Spell_Shock);
    auto* loot = Transil::New<Game::LootTemplate>();
    loot->LootName = S("Gem");
    loot->Rarity = Game::LootRarity::Epic;
    profile->lootItems->Add(loot);
    profile->capturedMobs->set_Item(S("Mummy"), true);
    profile->completedQuests->set_Item(2, true);
    // A false entry has to survive as an entry: the text must hold the key 6 with false, not drop
    // it as a default.
    profile->tutorialsViewed->set_Item(6, false);

    Transil::String* json = Transil::JsonSerializer::Serialize(profile);
    auto* back = Transil::JsonSerializer::Deserialize<PlayerData*>(json);
    // Stops the test here, as the checks below dereference the result.
    ASSERT_NE(back, nullptr);
    // Writing the copy again compares every written key at once. A value missing from both texts
    // would still match, so the checks after this look at single fields and at the text itself.
    EXPECT_EQ(RecordText(Transil::JsonSerializer::Serialize(back)), RecordText(json));
    EXPECT_EQ(back->LastSaveTime.get_Ticks(), profile->LastSaveTime.get_Ticks());
    // Exact equality on purpose: a round trip must not move a float at all.
    EXPECT_EQ(back->SceneTimes->get_Item(3), 12.375f);
    EXPECT_EQ(back->SceneTimes->get_Item(1), 0.1f);
    EXPECT_EQ(back->CurrentInvestment->MetersRemaining, 450);
    EXPECT_EQ(back->CurrentInvestment->m_CurrencyType, Game::CurrencyType::Dust);
    EXPECT_EQ(back->CurrentInvestment->Outlook->DisplayColor.b, 0.75f);
    EXPECT_EQ(RecordText(back->CurrentInvestment->Outlook->LevelName), "Stormy");
    // The offer and its outlook whole, the colour by its four channels, enums as their numbers.
    EXPECT_NE(
        RecordText(json).find(R"("CurrentInvestment":{"Outlook":{"DisplayColor":{"r":0.25,"g":0.5,"b":0.75,"a":1.0},)"
                              R"("LevelName":"Stormy","LowYield":0,"HighYield":0,"RolldownChance":35},)"
                              R"("MetersRemaining":450,"RolledYield":0,"CurrencyType":1,"AmountInvested":300})"),
        std::string::npos)
        << RecordText(json);
    // Epic is written as its number, 400, and the members left unset still appear with their
    // zeros.
    EXPECT_NE(RecordText(json).find(R"({"LootName":"Gem","LootLevel":0,"Rarity":400,"GoldValue":0,)"),
              std::string::npos);
    EXPECT_NE(RecordText(json).find(R"("tutorialsViewed":{"6":false})"), std::string::npos);
    // 600 s is 6,000,000,000 ticks, more than 32 bits can hold, so a narrowed number would show up
    // here.
    EXPECT_EQ(back->BestImportData->BestTime.m_Ticks, Transil::TimeSpan::FromSeconds(600).m_Ticks);
    EXPECT_EQ(back->lootItems->get_Item(0)->Rarity, Game::LootRarity::Epic);
    EXPECT_EQ(back->savedItems->get_Item(0), Game::SpecialType::Spell_Shock);

    // A profile written before most fields existed.
    auto* old = Transil::JsonSerializer::Deserialize<PlayerData*>(
        S(R"({"id":"0b0c83a4-5b1e-4b43-9d46-6a6f0c1e9a01","CurrentGold":5,"DungeonsUnlocked":["Pyramid","Pyramid"]})"));
    // CurrentGold comes from the text. The backup amount of 70 and the dock of 1 are absent from
    // it, so they show that a missing key leaves what a new record holds and does not become zero.
    EXPECT_EQ(old->CurrentGold, 5);
    EXPECT_EQ(old->CurrentBackupAmount, 70);
    EXPECT_EQ(old->CurrentlyDockedAt, 1);
    // A map missing from the text stays the empty map of a new record; code that indexes it needs
    // no null test for old profiles.
    ASSERT_NE(old->capturedMobs, nullptr);
    EXPECT_EQ(old->tutorialsViewed->Count(), 0);
}

TEST_F(ProfileRecordTest, TheSettingsWriteTheirDefaultsInOrder)
{
    // The whole text is compared, so this pins names, order and number form: floats keep a
    // decimal, as in 1.0, while whole numbers and the display mode have none.
    EXPECT_EQ(RecordText(Transil::JsonSerializer::Serialize(Transil::New<Game::GameSettings>())),
              R"({"SoundVolume":1.0,"MusicVolume":0.7,"HorizontalRes":1120,"VerticalRes":700,"VSync":true,)"
              R"("ShaderEffects":true,"ParticleCount":2,"DisplayMode":0})");
}

TEST_F(ProfileRecordTest, PresenceCountsInTheMapsOfCapturesAndLockedTimes)
{
    Game::ThePlayer* player = MakePlayer();
    PlayerData* data = player->data;
    // Stored as false on purpose here and in the next two maps: the questions below must answer
    // from the key being there and not from its value.
    data->capturedMobs->set_Item(S("Ninja"), false);
    data->tileUpgrades->set_Item(S("Sword1"), false);
    data->LockedTimes->set_Item(4, false);
    EXPECT_TRUE(player->HasCapturedMob(S("Ninja")));
    EXPECT_FALSE(player->HasCapturedMob(S("Robber")));
    EXPECT_TRUE(player->HasUpgrade(S("Sword1")));
    EXPECT_TRUE(player->IsDungeonTimeLocked(4));
    EXPECT_FALSE(player->IsDungeonTimeLocked(5));

    // Without entries the answer is 0; with 120 and 340 it is the larger, 340, and not the sum of
    // 460.
    EXPECT_EQ(player->GetAllTimeDistance(), 0);
    data->BestDistances->set_Item(S("Pyramid"), 120);
    data->BestDistances->set_Item(S("Jail"), 340);
    EXPECT_EQ(player->GetAllTimeDistance(), 340);
    EXPECT_EQ(player->GetBestDungeonDistance(S("Pyramid")), 120);
    // A dungeon without an entry reads as 0 and does not fail.
    EXPECT_EQ(player->GetBestDungeonDistance(S("Hell")), 0);

    data->PotionTimes->set_Item(S("Haste"), 2);
    // A potion already at 0 must stay there: the decrement takes Haste from 2 to 1 but must not
    // take Luck to -1. A potion without an entry reads as 0 as well.
    data->PotionTimes->set_Item(S("Luck"), 0);
    player->DecrementPotions();
    EXPECT_EQ(player->GetPotionTimeFor(S("Haste")), 1);
    EXPECT_EQ(player->GetPotionTimeFor(S("Luck")), 0);
    EXPECT_EQ(player->GetPotionTimeFor(S("Other")), 0);
}

TEST_F(ProfileRecordTest, IronLevelsFollowTheImportAndTheAceLevel)
{
    Game::ThePlayer* player = MakePlayer();
    PlayerData* data = player->data;
    EXPECT_EQ(player->GetCombinedBestAce(), 1);
    EXPECT_FALSE(player->HasAchievedIronLevel(1));
    // One point above the score threshold, so the score counts without the test saying what
    // happens exactly at the limit.
    auto* import = Transil::New<QuillmarkImportData>();
    import->BestAllTimeScore = Game::ThePlayer::kIronScoreThreshold + 1;
    import->BestAceLevel = 3;
    data->BestImportData = import;
    // Not initialised: it counts for nothing.
    EXPECT_FALSE(player->HasAchievedIronLevel(1));
    // The import is attached with an ace level of 3, yet the profile's own 1 still stands until
    // Initialised is set.
    EXPECT_EQ(player->GetCombinedBestAce(), 1);
    import->Initialised = true;
    // The record holds a pointer to this same import, so the flag set after attaching it takes
    // effect without assigning it again.
    EXPECT_TRUE(player->HasAchievedIronLevel(1));
    // Levels are judged one by one and not as a ladder: 2 is not achieved although 3 is.
    EXPECT_FALSE(player->HasAchievedIronLevel(2));
    // An ace level of 1 in the profile and 3 in the import combine to 2, so the answer is not
    // simply the larger of the two.
    EXPECT_EQ(player->GetCombinedBestAce(), 2);
    EXPECT_TRUE(player->HasAchievedIronLevel(3));
    EXPECT_FALSE(player->HasAchievedIronLevel(4));
    EXPECT_FALSE(player->HasAchievedIronLevel(5));
    // The import stays as it was; raising the profile's own ace level to 4 is what turns level 4
    // from false to true.
    data->CurrentAceLevel = 4;
    EXPECT_TRUE(player->HasAchievedIronLevel(4));
    // Redeeming goes by presence too: an entry holding false counts as redeemed.
    data->RedeemedIronLevels->set_Item(2, false);
    EXPECT_TRUE(player->HasRedeemedIronLevel(2));
}

}  // namespace
