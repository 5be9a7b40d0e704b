// The save store over real files under a temporary root: the record's bytes, the round trip, which profile is
// the latest (by instant, ties to the later listing, ".sav" only), the settings' first run and cache, and the
// faults it survives: damaged profiles and settings, an id that would name a path, a scene without a store, a
// write that fails.
#include "Game/Framework/TestSupport/GameDataTestSupport.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/SaveFiles/Coffer.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/DateTimeClockHooks.h"
#include "Platform/Transil/Json.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using Game::PlayerData;
using Game::SaveGameManager;
using Game::ThePlayer;
using GameDataTest::S;
using Transil::DateTime;
using Transil::DateTimeKind;
using Transil::TimeSpan;

namespace {

class SaveStoreTest : public ProfileTest::ProfileEngineTest {
protected:
    // A player whose profile is saved at the UTC instant given.
    PlayerData* SavedAt(DateTime utc, int32_t gold)
    {
        ProfileTest::g_ProfileUtcNowTicks = utc.get_Ticks();
        auto* profile = Transil::New<PlayerData>();
        profile->CurrentGold = gold;
        Player()->data = profile;
        EXPECT_TRUE(Player()->Flush());
        return profile;
    }
    ThePlayer* Player()
    {
        if (m_Player == nullptr)
            m_Player = MakePlayer();
        return m_Player;
    }
    static std::vector<uint8_t> RecordOf(const std::string& json)
    {
        std::vector<uint8_t> bytes = {0x7E, 0x00};
        const uint32_t length = static_cast<uint32_t>(1 + 4 + (json.size() < 128 ? 1 : 2) + json.size() + 1);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(length >> (8 * i)));
        for (uint8_t b : {0xFF, 0xEE, 0xF1, 0xE9, 0xFD})
            bytes.push_back(b);
        if (json.size() < 128) {
            bytes.push_back(static_cast<uint8_t>(json.size()));
        } else {
            bytes.push_back(static_cast<uint8_t>(0x80 | (json.size() & 0x7F)));
            bytes.push_back(static_cast<uint8_t>(json.size() >> 7));
        }
        bytes.insert(bytes.end(), json.begin(), json.end());
        bytes.push_back(0x7B);
        return bytes;
    }
    ThePlayer* m_Player = nullptr;
};

const char* const kSaveStoreId = "0b0c83a4-5b1e-4b43-9d46-6a6f0c1e9a01";

DateTime SaveStoreUtc(int32_t day, int32_t hour, int32_t minute = 0)
{
    return DateTime::Make(2026, 6, day, hour, minute, 0, 0, DateTimeKind::Utc);
}

TEST_F(SaveStoreTest, AProfileIsOneFramedRecordOfItsJson)
{
    // A short JSON (below 128 bytes) gives N + 13 bytes with the length N + 7.
    const std::string json = R"({"id":"x"})";
    ASSERT_TRUE(SaveGameManager::SaveGame(S(kSaveStoreId), S(json.c_str())));
    const std::vector<uint8_t> bytes = FileBytes(std::string("save/") + kSaveStoreId + ".sav");
    EXPECT_EQ(bytes.size(), json.size() + 13);
    EXPECT_EQ(bytes, RecordOf(json));

    // A whole profile: its JSON behind a two-byte length, and nothing else in the folder (no temporary file).
    PlayerData* profile = SavedAt(SaveStoreUtc(1, 12), 30);
    const std::string written = Transil::JsonSerializer::Serialize(profile)->ToUtf8();
    ASSERT_GE(written.size(), 128u);
    EXPECT_EQ(FileBytes("save/" + profile->id->ToUtf8() + ".sav"), RecordOf(written));
    std::vector<std::string> expected = {kSaveStoreId + std::string(".sav"), profile->id->ToUtf8() + ".sav"};
    std::sort(expected.begin(), expected.end());  // the new id is random
    EXPECT_EQ(FilesIn("save"), expected);
}

TEST_F(SaveStoreTest, TheLatestSaveReadsBackToTheTick)
{
    PlayerData* profile = SavedAt(SaveStoreUtc(1, 12), 30);
    profile->SceneTimes->set_Item(1, 3.25f);
    ProfileTest::g_ProfileUtcNowTicks += 1234567;  // not a whole second
    ASSERT_TRUE(Player()->Flush());
    PlayerData* back = SaveGameManager::GetLatestSave();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, profile);
    EXPECT_EQ(back->LastSaveTime.get_Ticks(), profile->LastSaveTime.get_Ticks());
    EXPECT_EQ(Transil::JsonSerializer::Serialize(back)->ToUtf8(),
              Transil::JsonSerializer::Serialize(profile)->ToUtf8());
}

TEST_F(SaveStoreTest, WithoutTheFolderThereIsNoLatestSaveAndNoList)
{
    ConsoleCapture console;
    EXPECT_EQ(SaveGameManager::GetLatestSave(), nullptr);
    EXPECT_EQ(SaveGameManager::GetAllSaveGames()->Count(), 0);
    EXPECT_EQ(console.Count("No save directory, bugging out"), 2) << console.Text();
}

TEST_F(SaveStoreTest, TheLatestIsTheLastSavedInAnyListingOrderAndOnlySavFilesCount)
{
    PlayerData* third = SavedAt(SaveStoreUtc(3, 9), 3);
    SavedAt(SaveStoreUtc(1, 9), 1);
    SavedAt(SaveStoreUtc(2, 9), 2);
    // A later profile in a file of another name is neither read nor listed.
    ProfileTest::g_ProfileUtcNowTicks = SaveStoreUtc(9, 9).get_Ticks();
    auto* other = Transil::New<PlayerData>();
    other->LastSaveTime = DateTime::get_Now();
    Packages::Coffer::Save(Transil::JsonSerializer::Serialize(other), S("save/notes.txt"));
    Packages::Coffer::Save(Transil::JsonSerializer::Serialize(other), S("save/old.sav.bak"));

    PlayerData* latest = SaveGameManager::GetLatestSave();
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->id->ToUtf8(), third->id->ToUtf8());
    EXPECT_EQ(latest->CurrentGold, 3);
    EXPECT_EQ(SaveGameManager::GetAllSaveGames()->Count(), 3);
}

TEST_F(SaveStoreTest, OfTwoSavesAtOneInstantTheOneListedLaterWins)
{
    PlayerData* a = SavedAt(SaveStoreUtc(1, 9), 1);
    PlayerData* b = SavedAt(SaveStoreUtc(1, 9), 2);
    std::string last;
    for (const std::string& name : Packages::Coffer::GetFiles(S("save/")))
        last = name;
    const std::string expected = (last == a->id->ToUtf8() + ".sav" ? a : b)->id->ToUtf8();
    EXPECT_EQ(SaveGameManager::GetLatestSave()->id->ToUtf8(), expected);
}

// Central European time: +2 h until 2026-10-25 01:00 UTC, +1 h after (the clocks go back an hour).
int64_t SaveStoreEuropeanOffset(int64_t utcTicks) noexcept
{
    const int64_t change = DateTime::Make(2026, 10, 25, 1, 0, 0, 0, DateTimeKind::Utc).get_Ticks();
    return (utcTicks < change ? 2 : 1) * TimeSpan::kTicksPerHour;
}

TEST_F(SaveStoreTest, TheLatestIsPickedByInstantAcrossTheClocksGoingBack)
{
    Transil::DateTimeClockHooks hooks = Transil::GetDateTimeClockHooks();
    hooks.localOffsetTicks = &SaveStoreEuropeanOffset;
    Transil::SetDateTimeClockHooks(hooks);
    // 02:40 local summer time, then twenty minutes later 02:00 local winter time.
    PlayerData* summer = SavedAt(DateTime::Make(2026, 10, 25, 0, 40, 0, 0, DateTimeKind::Utc), 1);
    PlayerData* winter = SavedAt(DateTime::Make(2026, 10, 25, 1, 0, 0, 0, DateTimeKind::Utc), 2);
    ASSERT_GT(summer->LastSaveTime.get_Ticks(), winter->LastSaveTime.get_Ticks());  // by the wall clock
    for (int round = 0; round < 2; ++round) {
        PlayerData* latest = SaveGameManager::GetLatestSave();
        ASSERT_NE(latest, nullptr);
        EXPECT_EQ(latest->CurrentGold, 2);
        // The listing order does not matter: save the summer one again under its old time.
        Player()->data = summer;
        ProfileTest::g_ProfileUtcNowTicks = DateTime::Make(2026, 10, 25, 0, 40, 0, 0, DateTimeKind::Utc).get_Ticks();
        Player()->Flush();
    }
}

TEST_F(SaveStoreTest, ADamagedProfileIsSkippedWithALogLineAndTheFileStays)
{
    PlayerData* good = SavedAt(SaveStoreUtc(1, 9), 7);
    // A truncated record and plain garbage, both saved "later".
    std::vector<uint8_t> record = RecordOf(R"({"id":"c3b1a2f4-0000-4000-8000-000000000001","LastSaveTime":"2027)");
    record.resize(record.size() / 2);
    WriteFileBytes("save/c3b1a2f4-0000-4000-8000-000000000001.sav", record);
    WriteFileBytes("save/garbage.sav", {0x7E, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x01});
    Packages::Coffer::Save(S("{\"CurrentGold\":"), S("save/badjson.sav"));
    Packages::Coffer::Save(S("null"), S("save/null.sav"));

    ConsoleCapture console;
    PlayerData* latest = SaveGameManager::GetLatestSave();
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->id->ToUtf8(), good->id->ToUtf8());
    EXPECT_EQ(console.Count("is skipped"), 3) << console.Text();
    EXPECT_EQ(console.Count("holds no profile"), 1) << console.Text();
    EXPECT_EQ(SaveGameManager::GetAllSaveGames()->Count(), 1);
    EXPECT_TRUE(FileExists("save/c3b1a2f4-0000-4000-8000-000000000001.sav"));
    EXPECT_TRUE(FileExists("save/garbage.sav"));
}

TEST_F(SaveStoreTest, AStoredIdThatIsNotAGuidNeverNamesAPath)
{
    const std::vector<std::string> before = FilesIn("");
    Packages::Coffer::Save(S(R"({"id":"../../x","CurrentGold":9,"capturedMobs":null})"), S("save/evil.sav"));
    ConsoleCapture console;
    PlayerData* loaded = SaveGameManager::GetLatestSave();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(SaveGameManager::IsProfileId(loaded->id)) << loaded->id->ToUtf8();
    EXPECT_TRUE(console.Contains("is not a GUID")) << console.Text();
    EXPECT_EQ(loaded->CurrentGold, 9);
    ASSERT_NE(loaded->capturedMobs, nullptr);  // made whole
    Player()->data = loaded;
    ASSERT_TRUE(Player()->Flush());
    EXPECT_TRUE(FileExists("save/" + loaded->id->ToUtf8() + ".sav"));
    EXPECT_FALSE(FileExists("x.sav"));
    EXPECT_FALSE(std::filesystem::exists(Persistent() + "/../x.sav"));

    // The store refuses such an id outright.
    console.Clear();
    for (const char* id :
         {"../../x", "", "0b0c83a4-5b1e-4b43-9d46-6a6f0c1e9a0/", "0b0c83a4_5b1e_4b43_9d46_6a6f0c1e9a01"})
        EXPECT_FALSE(SaveGameManager::SaveGame(S(id), S("{}"))) << id;
    EXPECT_FALSE(SaveGameManager::SaveGame(nullptr, S("{}")));
    EXPECT_EQ(console.Count("is not a GUID"), 5);
    EXPECT_EQ(FilesIn("save").size(), 2u);
}

TEST_F(SaveStoreTest, AFlushInASceneWithoutAStoreStillWritesAndAFailedWriteIsAnError)
{
    ASSERT_EQ(VexilEngine::Object::FindObjectOfType<SaveGameManager>(), nullptr);
    ThePlayer* player = Player();
    ASSERT_TRUE(player->Flush());
    EXPECT_TRUE(FileExists("save/" + player->data->id->ToUtf8() + ".sav"));
    EXPECT_NE(VexilEngine::Object::FindObjectOfType<SaveGameManager>(), nullptr);

    // "save" is a file: the write cannot happen, and says so.
    std::filesystem::remove_all(Persistent() + "/save");
    WriteFileBytes("save", {1, 2, 3});
    ConsoleCapture console;
    EXPECT_FALSE(player->Flush());
    EXPECT_TRUE(console.Contains("The profile was not saved")) << console.Text();
    EXPECT_EQ(console.Messages().back().kind, 0);  // an error
}

TEST_F(SaveStoreTest, TheFirstRunWritesDefaultSettingsAndTheyAreCachedThen)
{
    ConsoleCapture console;
    Game::GameSettings* settings = SaveGameManager::GetGameSettings();
    EXPECT_TRUE(console.Contains("No settings created yet, creating"));
    EXPECT_EQ(settings->HorizontalRes, 1120);
    const std::string json = Transil::JsonSerializer::Serialize(settings)->ToUtf8();
    EXPECT_EQ(FileBytes("settings/settings.dat"), RecordOf(json));
    std::filesystem::remove(Persistent() + "/settings/settings.dat");
    EXPECT_EQ(SaveGameManager::GetGameSettings(), settings);
    EXPECT_FALSE(FileExists("settings/settings.dat"));

    // A new store reads them back; UpdateSettings stores them and saves the profile too.
    settings->MusicVolume = 0.25f;
    settings->DisplayMode = 1;
    Player()->UpdateSettings(settings);
    SaveGameManager::ClearCache();
    Game::GameSettings* back = SaveGameManager::GetGameSettings();
    EXPECT_NE(back, settings);
    EXPECT_EQ(back->MusicVolume, 0.25f);
    EXPECT_EQ(back->DisplayMode, 1);
    EXPECT_TRUE(FileExists("save/" + Player()->data->id->ToUtf8() + ".sav"));
}

TEST_F(SaveStoreTest, DamagedSettingsGiveTheDefaults)
{
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{'g', 'a', 'r', 'b', 'a', 'g', 'e'}, RecordOf("[1,2"),
                                              RecordOf("null"), RecordOf(R"({"VSync":"yes"})")}) {
        SaveGameManager::ClearCache();
        WriteFileBytes("settings/settings.dat", bytes);
        ConsoleCapture console;
        Game::GameSettings* settings = SaveGameManager::GetGameSettings();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->HorizontalRes, 1120);
        EXPECT_TRUE(settings->VSync);
        EXPECT_TRUE(console.Contains("the defaults are used")) << console.Text();
        EXPECT_EQ(FileBytes("settings/settings.dat"), bytes);  // left as it was
    }
}

TEST_F(SaveStoreTest, StartUpAdoptsTheLatestSave)
{
    SavedAt(SaveStoreUtc(1, 9), 1);
    PlayerData* latest = SavedAt(SaveStoreUtc(2, 9), 2);
    ThePlayer::initialised = false;
    Player()->data = Transil::New<PlayerData>();
    ThePlayer::Init();
    EXPECT_EQ(Player()->data->id->ToUtf8(), latest->id->ToUtf8());
    EXPECT_EQ(Player()->data->CurrentGold, 2);
}

}  // namespace
