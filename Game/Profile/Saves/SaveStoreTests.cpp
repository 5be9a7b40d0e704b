// The save store over real files under a temporary root: the record's bytes, the round trip, which profile is
// the latest (by instant, ties to the later listing, ".sav" only), the settings' first run and cache, and the
// faults it survives: damaged profiles and settings, an id that would name a path, a scene without a store, a
// write that fails.
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/CofferStream.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/DateTimeClockHooks.h"
#include "Platform/Transil/Json.h"
#include "Platform/Transil/Random.h"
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
    // The profile a file of the persistent folder holds, or null.
    static PlayerData* ProfileOf(const std::string& relativePath)
    {
        try {
            return Transil::JsonSerializer::Deserialize<PlayerData*>(
                Packages::Coffer::Load<Transil::String*>(S(relativePath.c_str())));
        } catch (const Transil::ScriptException&) {
            return nullptr;
        }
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
    // A later profile in a file of another name is neither read nor listed, nor is a damaged copy kept aside.
    ProfileTest::g_ProfileUtcNowTicks = SaveStoreUtc(9, 9).get_Ticks();
    auto* other = Transil::New<PlayerData>();
    other->LastSaveTime = DateTime::get_Now();
    Packages::Coffer::Save(Transil::JsonSerializer::Serialize(other), S("save/notes.txt"));
    Packages::Coffer::Save(Transil::JsonSerializer::Serialize(other), S("save/old.sav.damaged"));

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
    EXPECT_EQ(console.Count("is skipped"), 4) << console.Text();
    EXPECT_EQ(console.Count("holds no record"), 1) << console.Text();
    EXPECT_EQ(SaveGameManager::GetAllSaveGames()->Count(), 1);
    EXPECT_TRUE(FileExists("save/c3b1a2f4-0000-4000-8000-000000000001.sav"));
    EXPECT_TRUE(FileExists("save/garbage.sav"));
}

// Damage as a disk or a killed copy leaves it: the profile and the settings cut short at every tenth length and
// with 100 seeded single-bit flips each. The game starts, plays and saves: a profile that does not read gives way
// to its backup (one log line, no fresh profile), damaged settings to the defaults; the new saves read back, the
// damaged file is kept aside whole, and neither the listing nor the load list shows a backup or a damaged copy.
TEST_F(SaveStoreTest, ADamagedSaveGivesWayToItsBackupAndTheNextSaveReplacesIt)
{
    // Two saves: the second keeps the first as its backup, by rename.
    PlayerData* first = SavedAt(SaveStoreUtc(1, 9), 11);
    // Past the first lessons, so the start takes the profile as it is (one in the middle of them is saved again
    // at once, under a new time).
    first->tutorialsViewed->set_Item(6, true);
    ASSERT_TRUE(Player()->Flush());
    const std::string path = "save/" + first->id->ToUtf8() + ".sav";
    const std::vector<uint8_t> firstBytes = FileBytes(path);
    const int64_t firstTicks = first->LastSaveTime.get_Ticks();  // the next save gives the object its own time
    Player()->data->CurrentGold = 22;
    ProfileTest::g_ProfileUtcNowTicks = SaveStoreUtc(2, 9).get_Ticks();
    ASSERT_TRUE(Player()->Flush());
    EXPECT_EQ(FileBytes(path + ".bak"), firstBytes);
    const std::vector<uint8_t> profile = FileBytes(path);
    auto* chosen = Transil::New<Game::GameSettings>();
    chosen->MusicVolume = 0.25f;
    SaveGameManager::SaveSettings(chosen);
    const std::vector<uint8_t> settings = FileBytes("settings/settings.dat");

    struct Case {
        bool ofProfile;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    uint32_t seed = 88;
    for (bool ofProfile : {true, false}) {
        const std::vector<uint8_t>& whole = ofProfile ? profile : settings;
        ASSERT_GT(whole.size(), 100u);
        for (size_t n = 0; n < whole.size(); n += 10)
            cases.push_back({ofProfile, std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(n))});
        for (int i = 0; i < 100; ++i) {
            seed = seed * 1664525u + 1013904223u;
            cases.push_back({ofProfile, whole});
            cases.back().bytes[(seed >> 8) % whole.size()] ^= uint8_t(1u << ((seed >> 28) % 8));
        }
    }
    int fallbacks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.ofProfile ? "profile of " : "settings of ") + std::to_string(c.bytes.size()) + " bytes");
        std::filesystem::remove_all(Persistent() + "/save");
        std::filesystem::remove_all(Persistent() + "/settings");
        WriteFileBytes(path, c.ofProfile ? c.bytes : profile);
        WriteFileBytes(path + ".bak", firstBytes);
        WriteFileBytes("settings/settings.dat", c.ofProfile ? settings : c.bytes);
        // What the damaged file still gives, read as the store reads it.
        const std::string damagedPath = c.ofProfile ? path : std::string("settings/settings.dat");
        Transil::Object* stillReads = nullptr;
        try {
            Transil::String* json = Packages::Coffer::Load<Transil::String*>(S(damagedPath.c_str()));
            if (c.ofProfile)
                stillReads = Transil::JsonSerializer::Deserialize<PlayerData*>(json);
            else
                stillReads = Transil::JsonSerializer::Deserialize<Game::GameSettings*>(json);
        } catch (const Transil::ScriptException&) {
        }

        // Start.
        SaveGameManager::ClearCache();
        ThePlayer::initialised = false;
        Player()->data = Transil::New<PlayerData>();
        ConsoleCapture console;
        ThePlayer::Init();
        Game::GameSettings* inUse = SaveGameManager::GetGameSettings();
        PlayerData* started = Player()->data;
        if (c.bytes.size() < (c.ofProfile ? profile : settings).size()) {
            EXPECT_EQ(stillReads, nullptr) << "a cut file reads";
        }
        if (c.ofProfile && stillReads == nullptr) {
            ++fallbacks;
            EXPECT_EQ(started->CurrentGold, 11);
            EXPECT_EQ(started->LastSaveTime.get_Ticks(), firstTicks);
            EXPECT_EQ(console.Count("; the game goes on from its backup"), 1) << console.Text();
        } else if (c.ofProfile) {
            EXPECT_EQ(started->CurrentGold, static_cast<PlayerData*>(stillReads)->CurrentGold);
        } else {
            EXPECT_EQ(started->CurrentGold, 22);
            const float music =
                stillReads != nullptr ? static_cast<Game::GameSettings*>(stillReads)->MusicVolume : 0.7f;
            EXPECT_EQ(inUse->MusicVolume, music);
        }
        EXPECT_FALSE(console.Contains("did fresh player")) << console.Text();
        EXPECT_EQ(console.Count("Error"), 0) << console.Text();

        // Play and save: the settings and the profile.
        console.Clear();
        started->CurrentGold += 5;
        ProfileTest::g_ProfileUtcNowTicks = SaveStoreUtc(3, 9).get_Ticks();
        inUse->SoundVolume = 0.5f;
        Player()->UpdateSettings(inUse);
        EXPECT_EQ(console.Count("Error"), 0) << console.Text();
        SaveGameManager::ClearCache();
        PlayerData* latest = SaveGameManager::GetLatestSave();
        ASSERT_NE(latest, nullptr);
        EXPECT_EQ(latest->CurrentGold, started->CurrentGold);
        EXPECT_EQ(SaveGameManager::GetGameSettings()->SoundVolume, 0.5f);
        if (stillReads == nullptr) {
            EXPECT_EQ(FileBytes(damagedPath + ".damaged"), c.bytes);
            EXPECT_EQ(console.Count("does not read; it is kept aside as"), 1) << console.Text();
        } else {
            EXPECT_FALSE(FileExists(damagedPath + ".damaged"));
        }
        for (const std::string& name : Packages::Coffer::GetFiles(S("save/")))
            EXPECT_TRUE(name.find(".damaged") == std::string::npos) << name;
        // A flip that changed the id leaves the old file beside the new profile's.
        const bool idChanged = c.ofProfile && stillReads != nullptr &&
                               Transil::String::ToUtf8(static_cast<PlayerData*>(stillReads)->id) != first->id->ToUtf8();
        EXPECT_EQ(SaveGameManager::GetAllSaveGames()->Count(), idChanged ? 2 : 1);
    }
    // Every cut falls back, and so do many flips.
    EXPECT_GT(fallbacks, int(profile.size() + 9) / 10 + 20);
}

// A save draws no random numbers: with the script's random stream seeded, the draw after the start's reading,
// two profile saves and a settings save is the draw without them. A file changed behind the store's back is still
// read before it becomes the backup.
TEST_F(SaveStoreTest, ASaveLeavesTheSeededRandomStreamWhereItWas)
{
    SavedAt(SaveStoreUtc(1, 9), 11);
    ASSERT_TRUE(Player()->Flush());
    SaveGameManager::ClearCache();
    PlayerData* latest = SaveGameManager::GetLatestSave();  // a start: the profile is read
    ASSERT_NE(latest, nullptr);
    Player()->data = latest;
    const std::string path = "save/" + latest->id->ToUtf8() + ".sav";
    struct SeededDraws {
        SeededDraws() { Transil::SeedScriptRandomSource(4242); }
        ~SeededDraws() { Transil::UnseedScriptRandomSource(); }
        static uint64_t Next()
        {
            uint64_t draw = 0;
            Transil::FillScriptRandom(&draw, sizeof draw);
            return draw;
        }
    };
    uint64_t unsaved = 0;
    {
        SeededDraws seeded;
        unsaved = SeededDraws::Next();
    }
    {
        SeededDraws seeded;
        for (int32_t gold : {12, 13}) {
            latest->CurrentGold = gold;
            ASSERT_TRUE(Player()->Flush());
        }
        SaveGameManager::SaveSettings(Transil::New<Game::GameSettings>());
        SaveGameManager::SaveSettings(Transil::New<Game::GameSettings>());
        EXPECT_EQ(SeededDraws::Next(), unsaved);
    }
    EXPECT_EQ(SaveGameManager::GetLatestSave()->CurrentGold, 13);
    // Damaged behind the store's back, in the same session: kept aside, never made the backup.
    const std::vector<uint8_t> backup = FileBytes(path + ".bak");
    std::vector<uint8_t> damaged = FileBytes(path);
    damaged.resize(damaged.size() / 2);
    WriteFileBytes(path, damaged);
    ConsoleCapture console;
    ASSERT_TRUE(Player()->Flush());
    EXPECT_EQ(console.Count("does not read; it is kept aside as"), 1) << console.Text();
    EXPECT_EQ(FileBytes(path + ".damaged"), damaged);
    EXPECT_EQ(FileBytes(path + ".bak"), backup);
}

// Only when the backup fails as well is a fresh profile made; the damaged pair stays on the disk.
TEST_F(SaveStoreTest, AFreshProfileOnlyWhenTheBackupFailsToo)
{
    PlayerData* saved = SavedAt(SaveStoreUtc(1, 9), 11);
    ASSERT_TRUE(Player()->Flush());
    const std::string path = "save/" + saved->id->ToUtf8() + ".sav";
    const std::vector<uint8_t> backup = FileBytes(path + ".bak");
    ASSERT_GT(backup.size(), 480u);
    WriteFileBytes(path, std::vector<uint8_t>(backup.begin(), backup.begin() + 480));
    WriteFileBytes(path + ".bak", std::vector<uint8_t>(backup.begin(), backup.begin() + 40));
    ConsoleCapture console;
    EXPECT_EQ(SaveGameManager::GetLatestSave(), nullptr);
    EXPECT_EQ(console.Count("does not read and is skipped"), 1) << console.Text();
    ThePlayer::initialised = false;
    Player()->data = Transil::New<PlayerData>();
    ThePlayer::Init();
    EXPECT_NE(Player()->data->id->ToUtf8(), saved->id->ToUtf8());
    EXPECT_EQ(FileBytes(path).size(), 480u);
    EXPECT_EQ(FileBytes(path + ".bak").size(), 40u);
}

// The profile's file gone while a save was stopped before its rename (kept aside as damaged, or lost), the
// unfinished save whole beside the backup before it: the start goes on from the newer of the two, and the next
// save, stopped at any step of any of its stores, leaves that profile or the new one, never the older backup.
TEST_F(SaveStoreTest, AWholeUnfinishedSaveStandsForAMissingFileThroughTheNextSave)
{
    PlayerData* profile = SavedAt(SaveStoreUtc(1, 9), 1);
    const std::string path = "save/" + profile->id->ToUtf8() + ".sav";
    for (int32_t gold : {2, 3}) {
        profile->CurrentGold = gold;
        ProfileTest::g_ProfileUtcNowTicks = SaveStoreUtc(1 + gold, 9).get_Ticks();
        ASSERT_TRUE(Player()->Flush());
    }
    const std::vector<uint8_t> unfinished = FileBytes(path);
    const std::vector<uint8_t> backup = FileBytes(path + ".bak");
    struct Stop {};
    static int s_StopAt = 0;
    static int s_Step = 0;
    Packages::CofferStoreHooks::s_BeforeStep = [](const char*) {
        if (s_Step++ == s_StopAt)
            throw Stop{};
    };
    for (bool keptAside : {true, false})
        for (s_StopAt = 0;; ++s_StopAt) {
            SCOPED_TRACE(std::string(keptAside ? "kept aside" : "lost") + ", stopped at step " +
                         std::to_string(s_StopAt));
            std::filesystem::remove_all(Persistent() + "/save");
            WriteFileBytes(path + "tmp", unfinished);
            WriteFileBytes(path + ".bak", backup);
            if (keptAside)
                WriteFileBytes(path + ".damaged", {0x7E, 0x00, 0x05});
            SaveGameManager::ClearCache();
            ConsoleCapture console;
            PlayerData* started = SaveGameManager::GetLatestSave();
            ASSERT_NE(started, nullptr);
            EXPECT_EQ(started->CurrentGold, 3);
            EXPECT_EQ(console.Count("is missing; the game goes on from its unfinished save"), 1) << console.Text();

            started->CurrentGold = 4;
            ProfileTest::g_ProfileUtcNowTicks = SaveStoreUtc(5, 9).get_Ticks();
            Player()->data = started;
            s_Step = 0;
            bool stopped = false;
            try {
                Player()->Flush();
            } catch (const Stop&) {
                stopped = true;
            }
            SaveGameManager::ClearCache();
            PlayerData* next = SaveGameManager::GetLatestSave();
            ASSERT_NE(next, nullptr);
            EXPECT_TRUE(next->CurrentGold == 3 || next->CurrentGold == 4) << next->CurrentGold;
            if (keptAside) {
                EXPECT_EQ(FileBytes(path + ".damaged"), (std::vector<uint8_t>{0x7E, 0x00, 0x05}));
            }
            if (!stopped) {
                EXPECT_EQ(next->CurrentGold, 4);
                EXPECT_EQ(ProfileOf(path + ".bak")->CurrentGold, 3);
                EXPECT_FALSE(FileExists(path + "tmp"));
                break;
            }
        }
    Packages::CofferStoreHooks::s_BeforeStep = nullptr;
}

// A save over a profile the store knows, stopped before each step of its two stores (the backup's, then the
// profile's): the next start finds the old profile, or the new one once the save ran through, and the backup
// always reads. A whole save leaves the file's old bytes as the backup and the new record as the file. The bytes
// on the disk count, not those the store last saw: a record added behind its back goes into the backup and stays
// in the new file.
TEST_F(SaveStoreTest, ASaveStoppedAtAnyStepLeavesTheOldProfileOrTheNewBesideAWholeBackup)
{
    PlayerData* profile = SavedAt(SaveStoreUtc(1, 9), 1);
    const std::string path = "save/" + profile->id->ToUtf8() + ".sav";
    struct Stop {};
    static int s_StopAt = 0;
    static int s_Step = 0;
    for (bool addedBehind : {false, true})
        for (s_StopAt = 0;; ++s_StopAt) {
            SCOPED_TRACE(std::string(addedBehind ? "a record added behind the store, " : "") + "stopped at step " +
                         std::to_string(s_StopAt));
            std::filesystem::remove_all(Persistent() + "/save");
            SaveGameManager::ClearCache();
            Player()->data = profile;
            for (int32_t gold : {1, 2}) {
                profile->CurrentGold = gold;
                ProfileTest::g_ProfileUtcNowTicks = SaveStoreUtc(gold, 9).get_Ticks();
                ASSERT_TRUE(Player()->Flush());
            }
            if (addedBehind)
                Packages::Coffer::Save(int32_t{7}, S((path + "?tag=added").c_str()));
            const std::vector<uint8_t> before = FileBytes(path);

            profile->CurrentGold = 3;
            ProfileTest::g_ProfileUtcNowTicks = SaveStoreUtc(3, 9).get_Ticks();
            s_Step = 0;
            Packages::CofferStoreHooks::s_BeforeStep = [](const char*) {
                if (s_Step++ == s_StopAt)
                    throw Stop{};
            };
            bool stopped = false;
            try {
                Player()->Flush();
            } catch (const Stop&) {
                stopped = true;
            }
            Packages::CofferStoreHooks::s_BeforeStep = nullptr;

            SaveGameManager::ClearCache();
            PlayerData* next = SaveGameManager::GetLatestSave();
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->CurrentGold, stopped ? 2 : 3);
            PlayerData* backup = ProfileOf(path + ".bak");
            ASSERT_NE(backup, nullptr);
            EXPECT_TRUE(backup->CurrentGold == 1 || backup->CurrentGold == 2) << backup->CurrentGold;
            if (!stopped) {
                // The backup's four steps, then the profile's.
                EXPECT_EQ(s_StopAt, 8);
                EXPECT_EQ(FileBytes(path + ".bak"), before);
                if (addedBehind) {
                    EXPECT_EQ(Packages::Coffer::GetTags(S(path.c_str())), (std::vector<std::string>{"", "added"}));
                    EXPECT_EQ(Packages::Coffer::Load<int32_t>(S((path + "?tag=added").c_str())), 7);
                } else {
                    EXPECT_EQ(FileBytes(path), RecordOf(Transil::JsonSerializer::Serialize(profile)->ToUtf8()));
                }
                break;
            }
        }
}

// A removal takes every file of the profile: its backup, an unfinished save, the damaged copies kept aside (of the
// file and of the backup), and nothing of another profile.
TEST_F(SaveStoreTest, ARemovalTakesEveryFileOfTheProfile)
{
    PlayerData* kept = SavedAt(SaveStoreUtc(1, 9), 1);
    PlayerData* removed = SavedAt(SaveStoreUtc(2, 9), 2);
    ASSERT_TRUE(Player()->Flush());
    const std::string path = "save/" + removed->id->ToUtf8() + ".sav";
    for (const char* suffix : {"tmp", ".damaged", ".2.damaged", ".bak.damaged"})
        WriteFileBytes(path + suffix, {1, 2, 3});
    ASSERT_EQ(FilesIn("save").size(), 7u);
    EXPECT_TRUE(SaveGameManager::DeleteSave(removed->id));
    EXPECT_EQ(FilesIn("save"), (std::vector<std::string>{kept->id->ToUtf8() + ".sav"}));
    EXPECT_TRUE(SaveGameManager::DeleteSave(removed->id));  // nothing left: no fault
    SaveGameManager::ClearCache();
    EXPECT_EQ(SaveGameManager::GetAllSaveGames()->Count(), 1);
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
