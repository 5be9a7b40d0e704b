// A profile through a crash mid-save: the first-start and hub-run journeys played once for each of their saves,
// the driver killed inside that save (--kill-at-save N: the new bytes whole in the temporary file, the old file
// and its backup as they were). From the files each kill leaves, every mix of a profile file, backup and
// unfinished save present as left, missing or cut short is laid down by copying and read by the store as a start
// reads it: the player gets the newest profile that reads, nothing that held a profile goes, and two saves after
// it keep every damaged file aside. And a removal stopped at each of its steps stays a removal.
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/SaveFiles/Coffer.h"

#include "TestSupport/ChildProcess.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Json.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using Game::PlayerData;
using Game::SaveGameManager;

namespace {

using Bytes = std::vector<uint8_t>;

// What one kill left of the profile: the name of its file ("<id>.sav") and the bytes of each of its three files
// that was there.
struct KillLeft {
    std::string journey;
    int save = 0;
    std::string name;
    std::array<std::optional<Bytes>, 3> files;  // the profile's file, its backup, its unfinished save
};

constexpr std::array<const char*, 3> kKillSuffixes = {"", ".bak", "tmp"};

Bytes KillReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The journeys on their tests' arguments, each run once per save until a run ends with no N'th save.
const std::vector<KillLeft>& KillRuns()
{
    static const std::vector<KillLeft> runs = [] {
        const std::vector<std::pair<std::string, std::vector<std::string>>> journeys = {
            {"first-start", {"--journey", "first-start", "--max-frames", "20000", "--hash-every", "60"}},
            {"hub-run",
             {"--journey", "hub-run", "--profile", "Debug_StartOfJail", "--skip-lessons", "--moves", "30",
              "--max-frames", "12000", "--hash-every", "30"}},
        };
        const std::filesystem::path folder =
            std::filesystem::path(::testing::TempDir()) / ("SaveKillTests-" + std::to_string(getpid()));
        std::vector<KillLeft> left;
        for (const auto& [journey, arguments] : journeys) {
            for (int save = 1;; ++save) {
                const std::filesystem::path root = folder / (journey + "-" + std::to_string(save));
                std::filesystem::remove_all(root);
                std::vector<std::string> command = {VEXIL_PLAYTHROUGH_PATH, "--bundle", VEXIL_GAME_BUNDLE};
                command.insert(command.end(), arguments.begin(), arguments.end());
                command.insert(command.end(), {"--root", root.string(), "--kill-at-save", std::to_string(save)});
                const ChildProcessResult run = RunChildProcess(command, {}, 900);
                if (run.status == 0)
                    break;  // the journey ended before its N'th save
                EXPECT_EQ(run.status, 9) << journey << " killed at save " << save << ":\n" << run.output;
                if (run.status != 9)
                    break;
                KillLeft kill{journey, save, "", {}};
                std::error_code failure;
                for (const auto& entry : std::filesystem::directory_iterator(root / "Documents/save", failure)) {
                    const std::string name = entry.path().filename().string();
                    for (size_t i = 0; i < kKillSuffixes.size(); ++i) {
                        const std::string suffix = std::string(".sav") + kKillSuffixes[i];
                        if (name.size() > suffix.size() &&
                            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                            const std::string profile = name.substr(0, name.size() - suffix.size()) + ".sav";
                            EXPECT_TRUE(kill.name.empty() || kill.name == profile) << "two profiles: " << name;
                            kill.name = profile;
                            kill.files[i] = KillReadBytes(entry.path());
                        }
                    }
                }
                left.push_back(kill);
                std::filesystem::remove_all(root);
            }
        }
        std::filesystem::remove_all(folder);
        return left;
    }();
    return runs;
}

class SaveKillTest : public ProfileTest::ProfileEngineTest {
protected:
    // The profile's files of the folder, by name, with their bytes.
    std::map<std::string, Bytes> SaveFolder()
    {
        std::map<std::string, Bytes> files;
        std::error_code failure;
        for (const auto& entry : std::filesystem::directory_iterator(Persistent() + "/save", failure))
            files[entry.path().filename().string()] = KillReadBytes(entry.path());
        return files;
    }
    void LayDown(const std::map<std::string, Bytes>& files)
    {
        std::filesystem::remove_all(Persistent() + "/save");
        std::filesystem::create_directories(Persistent() + "/save");
        for (const auto& [name, bytes] : files)
            WriteFileBytes("save/" + name, bytes);
        SaveGameManager::ClearCache();
    }
    // The profile a file's record holds, or null.
    static PlayerData* ProfileOf(const Bytes& bytes)
    {
        try {
            auto* array = Transil::Array<uint8_t>::New(int32_t(bytes.size()));
            std::copy(bytes.begin(), bytes.end(), array->Data());
            Packages::CofferReader reader(array, Packages::CofferSettings(Packages::SaveLocation::Memory));
            return Transil::JsonSerializer::Deserialize<PlayerData*>(reader.Read<Transil::String*>(""));
        } catch (const Transil::ScriptException&) {
            return nullptr;
        }
    }
    static std::string JsonOf(PlayerData* profile)
    {
        return profile == nullptr ? std::string() : Transil::JsonSerializer::Serialize(profile)->ToUtf8();
    }
};

enum class Laid { AsLeft, Missing, CutShort };
constexpr std::array<Laid, 3> kLaid = {Laid::AsLeft, Laid::Missing, Laid::CutShort};
constexpr std::array<const char*, 3> kLaidNames = {"as left", "missing", "cut short"};
constexpr std::array<const char*, 3> kFileNames = {"file", "backup", "unfinished save"};

TEST_F(SaveKillTest, EveryMixOfTheFilesAKillLeavesGivesTheNewestProfileThatReadsAndLosesNone)
{
    const std::vector<KillLeft>& kills = KillRuns();
    std::map<std::string, int> killsOf;
    for (const KillLeft& kill : kills)
        ++killsOf[kill.journey];
    // The first start saves the fresh profile, the settings and each lesson; a run from the hub saves at its
    // start, at the run's end and on the way home.
    EXPECT_GE(killsOf["first-start"], 3);
    EXPECT_GE(killsOf["hub-run"], 3);

    int mixes = 0;
    int fallbacks = 0;
    for (const KillLeft& kill : kills) {
        if (kill.name.empty())
            continue;  // the settings saved before the first profile
        const std::string id = kill.name.substr(0, kill.name.size() - 4);
        for (int mix = 0; mix < 27; ++mix) {
            std::array<Laid, 3> laid = {kLaid[mix % 3], kLaid[mix / 3 % 3], kLaid[mix / 9]};
            std::map<std::string, Bytes> files;
            std::array<PlayerData*, 3> reads = {nullptr, nullptr, nullptr};
            std::string trace = kill.journey + " killed at save " + std::to_string(kill.save) + ":";
            bool repeat = false;
            for (size_t i = 0; i < 3; ++i) {
                // A file the kill did not leave is only missing.
                repeat = repeat || (!kill.files[i] && laid[i] != Laid::Missing);
                trace += std::string(" ") + kFileNames[i] + " " + kLaidNames[size_t(laid[i])] + ";";
                if (!kill.files[i] || laid[i] == Laid::Missing)
                    continue;
                Bytes bytes = *kill.files[i];
                if (laid[i] == Laid::CutShort)
                    bytes.resize(bytes.size() / 2);
                else
                    reads[i] = ProfileOf(bytes);
                files[kill.name + kKillSuffixes[i]] = bytes;
            }
            if (repeat)
                continue;
            SCOPED_TRACE(trace);
            ++mixes;
            // The newest that reads: the profile's file, else of the unfinished save and the backup the later
            // saved (the unfinished save of equal instants).
            PlayerData* newest = reads[0];
            if (newest == nullptr) {
                newest = reads[2];
                if (reads[1] != nullptr &&
                    (newest == nullptr || reads[1]->LastSaveTime.ToUniversalTime().get_Ticks() >
                                              newest->LastSaveTime.ToUniversalTime().get_Ticks()))
                    newest = reads[1];
            }

            LayDown(files);
            ConsoleCapture console;
            PlayerData* started = SaveGameManager::GetLatestSave();
            EXPECT_EQ(JsonOf(started), JsonOf(newest)) << console.Text();
            EXPECT_EQ(console.Count("Error"), 0) << console.Text();
            if (reads[0] == nullptr && newest != nullptr) {
                ++fallbacks;
                EXPECT_EQ(console.Count("the game goes on from its"), 1) << console.Text();
            }
            // A start only reads: every file is as it was laid.
            EXPECT_EQ(SaveFolder(), files);

            // Two saves of what the start gave (a fresh profile under the same id when it gave none, as a seeded
            // start would make): the profile reads back, and every damaged file is still there, kept aside.
            console.Clear();
            PlayerData* played = started != nullptr ? started : Transil::New<PlayerData>();
            played->id = Transil::String::New(id);
            for (int32_t gold : {1001, 1002}) {
                played->CurrentGold = gold;
                played->LastSaveTime = played->LastSaveTime.AddSeconds(60);
                ASSERT_TRUE(SaveGameManager::SaveGame(played->id, Transil::JsonSerializer::Serialize(played)));
            }
            EXPECT_EQ(console.Count("Error"), 0) << console.Text();
            SaveGameManager::ClearCache();
            PlayerData* back = SaveGameManager::GetLatestSave();
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->CurrentGold, 1002);
            std::map<std::string, Bytes> after = SaveFolder();
            PlayerData* backup = ProfileOf(after[kill.name + ".bak"]);
            ASSERT_NE(backup, nullptr);
            EXPECT_EQ(backup->CurrentGold, 1001);
            for (size_t i = 0; i < 2; ++i)
                if (laid[i] == Laid::CutShort && files.count(kill.name + kKillSuffixes[i]) != 0) {
                    const Bytes& damaged = files[kill.name + kKillSuffixes[i]];
                    EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                            [&](const auto& file) {
                                                return file.first.find(".damaged") != std::string::npos &&
                                                       file.second == damaged;
                                            }))
                        << "the damaged " << kFileNames[i] << " went";
                }
        }
    }
    EXPECT_GT(fallbacks, 0);
    EXPECT_GT(mixes, int(kills.size()) * 4);
}

// A removal of the profile a kill left, with a damaged copy kept aside beside it, stopped before each of its
// steps: stopped before the mark the profile is whole; from the mark on the next start finds no profile and
// leaves none of its files.
TEST_F(SaveKillTest, ARemovalStoppedAtAnyStepStaysARemoval)
{
    const std::vector<KillLeft>& kills = KillRuns();
    ASSERT_FALSE(kills.empty());
    const KillLeft& kill = kills.back();
    std::map<std::string, Bytes> files;
    for (size_t i = 0; i < 3; ++i)
        if (kill.files[i])
            files[kill.name + kKillSuffixes[i]] = *kill.files[i];
    ASSERT_EQ(files.size(), 3u) << "the last kill leaves the file, its backup and the unfinished save";
    files[kill.name + ".damaged"] = {0x7E, 0x00, 0x01};
    const std::string id = kill.name.substr(0, kill.name.size() - 4);

    struct Stop {};
    static int s_StopAt = 0;
    static int s_Step = 0;
    static std::vector<std::string> s_Steps;
    Game::SaveStoreStepHooks::s_BeforeStep = [](const char* step, const std::string& path) {
        s_Steps.push_back(std::string(step) + " " + path);
        if (s_Step++ == s_StopAt)
            throw Stop{};
    };
    for (s_StopAt = 0;; ++s_StopAt) {
        SCOPED_TRACE("stopped before step " + std::to_string(s_StopAt));
        LayDown(files);
        s_Step = 0;
        s_Steps.clear();
        bool stopped = false;
        try {
            EXPECT_TRUE(SaveGameManager::DeleteSave(Transil::String::New(id)));
        } catch (const Stop&) {
            stopped = true;
        }
        SaveGameManager::ClearCache();
        ConsoleCapture console;
        PlayerData* started = SaveGameManager::GetLatestSave();
        if (s_StopAt == 0) {
            ASSERT_TRUE(stopped);
            EXPECT_EQ(JsonOf(started), JsonOf(ProfileOf(files[kill.name])));
            EXPECT_EQ(SaveFolder(), files);
            continue;
        }
        EXPECT_EQ(started, nullptr) << console.Text();
        EXPECT_EQ(SaveFolder(), (std::map<std::string, Bytes>{}));
        if (!stopped) {
            // The whole removal: the mark, the four files, the mark taken away.
            EXPECT_EQ(s_Steps.size(), 6u) << ::testing::PrintToString(s_Steps);
            EXPECT_EQ(s_Steps.front(), "mark save/" + kill.name + ".removing");
            break;
        }
        EXPECT_EQ(console.Count("was being removed; its removal is finished"), 1) << console.Text();
    }
    Game::SaveStoreStepHooks::s_BeforeStep = nullptr;
}

}  // namespace
