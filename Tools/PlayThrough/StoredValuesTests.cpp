// Stored values out of their range, as a changed byte or a hand leaves them in a file that still reads: each
// number of the profile and of the settings that a screen counts or indexes by, at 0, -1, the int32 extremes and
// one past its range, and the saved specials of no known kind or one too many. Each case is laid as the game's
// save beside its settings and played through the journey "screens" (the title, the boat, the settings' three
// tabs, every station's screen, the helm's dungeon select last): the game starts and ends on the boat with no
// error line, and a value outside its range is said in one line and a value inside none. A start that only loads
// (the journey "reload") leaves both files as they were: a held value is written only by the next save.
#include "Tools/PlayThrough/PlayThroughTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <string>
#include <vector>

namespace {

// The save-file record of a string under the empty tag, as the store writes it: 7E, the tag's length 0, the
// record's length in four bytes low first, FF, the string type's hash, the text's length in LEB128, the text, 7B.
std::string StoredValuesRecord(const std::string& json)
{
    std::string length;
    for (size_t left = json.size();;) {
        const unsigned char low = static_cast<unsigned char>(left & 0x7F);
        left >>= 7;
        length.push_back(static_cast<char>(left != 0 ? (low | 0x80) : low));
        if (left == 0)
            break;
    }
    const uint32_t record = static_cast<uint32_t>(1 + 4 + length.size() + json.size() + 1);
    std::string bytes = {'\x7E', '\x00'};
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((record >> (8 * i)) & 0xFF));
    bytes += "\xFF\xEE\xF1\xE9\xFD";
    return bytes + length + json + "\x7B";
}

void StoredValuesWrite(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One case: the profile's JSON and the settings' as laid, and whether the game holds a value of them.
struct StoredValuesCase {
    std::string name;
    std::string profile;
    std::string settings;
    bool held = false;
};

// The text with the key's value (a number, or a list for savedItems) replaced.
std::string StoredValuesWith(const std::string& json, const std::string& key, const std::string& value)
{
    const std::regex pattern("\"" + key + "\":(-?[0-9]+|\\[[^\\]]*\\])");
    EXPECT_TRUE(std::regex_search(json, pattern)) << key << " is not in " << json;
    return std::regex_replace(json, pattern, "\"" + key + "\":" + value, std::regex_constants::format_first_only);
}

int StoredValuesCount(const std::string& output, const std::string& text)
{
    int count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size()))
        ++count;
    return count;
}

const char* const kStoredValuesSettings = R"({"SoundVolume":1.0,"MusicVolume":0.7,"HorizontalRes":1120,)"
                                          R"("VerticalRes":700,"VSync":true,"ShaderEffects":true,)"
                                          R"("ParticleCount":2,"DisplayMode":0})";

}  // namespace

TEST(PlayThroughStoredValues, EachNumberOutOfItsRangeIsHeldInOneLineAndEveryScreenOpens)
{
    const std::string folder = PlayThroughTestFolder("StoredValues");
    // The screens journey's own profile, as the game would have saved it.
    const PlayThroughRun canned =
        RunPlayThrough({"--journey", "reload", "--profile", "Debug_MidJail"}, folder, "canned");
    ASSERT_EQ(canned.status, 0) << canned.output;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(canned.output, found, std::regex("PlayThrough: profile (\\{[^\n]*\\})\n")));
    const std::string profile = found.str(1);
    const std::string settings = kStoredValuesSettings;

    const std::string low = std::to_string(INT32_MIN);
    const std::string high = std::to_string(INT32_MAX);
    std::vector<StoredValuesCase> cases;
    auto numbers = [&](const std::string& key, bool inSettings, std::vector<std::pair<std::string, bool>> values) {
        for (const auto& [value, held] : values) {
            StoredValuesCase c{key + "=" + value, profile, settings, held};
            (inSettings ? c.settings : c.profile) = StoredValuesWith(inSettings ? settings : profile, key, value);
            cases.push_back(c);
        }
    };
    // The counts from 0, up to 2^24 (StoredValues::kMostCount).
    for (const char* key : {"CurrentGold", "CurrentDust", "CurrentPower", "CurrentThought", "TotalTilesSmashed"})
        numbers(key, false, {{"0", false}, {"-1", true}, {low, true}, {high, true}, {"16777217", true}});
    numbers("CurrentAceLevel", false, {{"0", true}, {"-1", true}, {low, true}, {high, true}, {"16777217", true}});
    numbers("CurrentBackupAmount", false, {{"0", false}, {"-1", true}, {low, true}, {high, true}, {"97", true}});
    // The ten dungeons' docks, 1 to 10.
    numbers("CurrentlyDockedAt", false, {{"0", true}, {"-1", true}, {low, true}, {high, true}, {"11", true}});
    // Read by nothing: kept as stored.
    for (const char* key : {"SerializationVersion", "CurrentPowerProgress", "CurrentThoughtProgress"})
        numbers(key, false, {{"0", false}, {"-1", false}, {low, false}, {high, false}});
    // Kinds no board holds, and one more than the five a board takes.
    numbers("savedItems", false,
            {{"[0]", true},
             {"[-1]", true},
             {"[" + low + "]", true},
             {"[" + high + "]", true},
             {"[100,200,300,400,2000,2100]", true},
             {"[100,200,300,400,2000]", false}});
    // A running investment, its term run out (the bank pays it out as its screen opens) or not.
    const std::string investment = R"({"Outlook":{"DisplayColor":{"r":0.0,"g":0.0,"b":1.0,"a":1.0},)"
                                   R"("LevelName":"Stable","LowYield":10,"HighYield":20,"RolldownChance":60},)"
                                   R"("MetersRemaining":0,"RolledYield":20,"CurrencyType":0,"AmountInvested":100})";
    auto invested = [&](const std::string& key, std::vector<std::pair<std::string, bool>> values) {
        for (const auto& [value, held] : values) {
            const std::string offer =
                key == "Outlook"
                    ? std::regex_replace(investment, std::regex("\\{\"DisplayColor[^}]*\\}[^}]*\\}"), value)
                    : StoredValuesWith(investment, key, value);
            cases.push_back({"CurrentInvestment." + key + "=" + value,
                             std::regex_replace(profile, std::regex("\"CurrentInvestment\":null"),
                                                "\"CurrentInvestment\":" + offer),
                             settings, held});
        }
    };
    invested("Outlook", {{"null", true}});
    invested("RolldownChance", {{"0", false}, {"-1", true}, {low, true}, {high, true}, {"101", true}});
    invested("CurrencyType", {{"1", false}, {"-1", true}, {low, true}, {high, true}, {"2", true}});
    invested("MetersRemaining", {{"300", false}, {"-1", true}, {low, true}, {high, true}, {"16777217", true}});
    invested("AmountInvested", {{"0", false}, {"-1", true}, {low, true}, {high, true}, {"16777217", true}});
    invested("RolledYield", {{"0", false}, {"-1", true}, {low, true}, {high, true}, {"1001", true}});
    // The first loot item, the one the appraiser sells, of no known rarity or worth no count.
    auto looted = [&](const std::string& key, std::vector<std::pair<std::string, bool>> values) {
        for (const auto& [value, held] : values)
            cases.push_back(
                {"lootItems[0]." + key + "=" + value, StoredValuesWith(profile, key, value), settings, held});
    };
    looted("Rarity", {{"100", false}, {"0", true}, {"-1", true}, {low, true}, {high, true}, {"501", true}});
    looted("GoldValue", {{"0", false}, {"-1", true}, {low, true}, {high, true}, {"16777217", true}});
    numbers("ParticleCount", true, {{"0", false}, {"-1", true}, {low, true}, {high, true}, {"3", true}});
    numbers("DisplayMode", true, {{"0", false}, {"-1", true}, {low, true}, {high, true}, {"2", true}});

    struct Played {
        PlayThroughRun loaded;  // the journey "reload": the start alone
        PlayThroughRun screens;
        std::string savedAfterLoad;
        std::string settingsAfterLoad;
    };
    // Four cases at a time: each journey is one process of its own on a root of its own.
    const std::string id = std::regex_search(profile, found, std::regex("\"id\":\"([^\"]+)\"")) ? found.str(1) : "";
    ASSERT_FALSE(id.empty());
    auto play = [&](size_t index) {
        const StoredValuesCase& c = cases[index];
        const std::string name = "case-" + std::to_string(index);
        const std::filesystem::path root = std::filesystem::path(folder) / ("root-" + std::to_string(index));
        // The profile laid by the driver as a fixture (the store's record of it), the settings beside it.
        const std::filesystem::path fixture = std::filesystem::path(folder) / (name + ".json");
        StoredValuesWrite(fixture, c.profile);
        const std::filesystem::path savePath = root / "Documents/save" / (id + ".sav");
        const std::filesystem::path settingsPath = root / "Documents/settings/settings.dat";
        StoredValuesWrite(settingsPath, StoredValuesRecord(c.settings));
        Played played;
        played.loaded = RunPlayThrough({"--journey", "reload", "--root", root.string(), "--fixture", fixture.string()},
                                       folder, name + "-reload");
        played.savedAfterLoad = PlayThroughReadFile(savePath.string());
        played.settingsAfterLoad = PlayThroughReadFile(settingsPath.string());
        played.screens =
            RunPlayThrough({"--journey", "screens", "--root", root.string(), "--fixture", fixture.string()}, folder,
                           name + "-screens");
        return played;
    };
    auto heldLines = [](const std::string& output) {
        return StoredValuesCount(output, "until the next save") +
               StoredValuesCount(output, "until they are next saved");
    };
    for (size_t first = 0; first < cases.size(); first += 4) {
        std::vector<std::future<Played>> running;
        for (size_t i = first; i < std::min(cases.size(), first + 4); ++i)
            running.push_back(std::async(std::launch::async, play, i));
        for (size_t i = first; i < std::min(cases.size(), first + 4); ++i) {
            const StoredValuesCase& c = cases[i];
            const Played played = running[i - first].get();
            for (const PlayThroughRun* run : {&played.loaded, &played.screens}) {
                EXPECT_EQ(run->status, 0) << c.name << ":\n" << run->output;
                EXPECT_EQ(PlayThroughFirstError(run->output), "") << c.name;
                EXPECT_EQ(heldLines(run->output), c.held ? 1 : 0) << c.name << ":\n" << run->output;
                // Held once, as the profile was read: neither the boat's loader nor the dungeon select holds it
                // again.
                EXPECT_EQ(StoredValuesCount(run->output, "has no dungeon"), 0) << c.name;
            }
            EXPECT_NE(played.screens.output.find("journey screens ended in scene Overworld"), std::string::npos)
                << c.name;
            EXPECT_EQ(played.savedAfterLoad, StoredValuesRecord(c.profile))
                << c.name << ": the start wrote the profile";
            EXPECT_EQ(played.settingsAfterLoad, StoredValuesRecord(c.settings))
                << c.name << ": the start wrote the settings";
        }
    }
}
