// The profile's save and start-up read against the bare work under them, in the same run:
// - BM_ProfileFlush/50KB: ThePlayer.Flush of a profile whose JSON is about 50 KB (the stamp, the script JSON
//   writer, the save library's record, the temporary file flushed to the device and the rename), against
//   BM_BareJsonRecordWrite/50KB, RapidJSON's writer over the same document, the same record framing, and the same
//   file steps (the removal mark looked for, the file there kept crash-safe as the backup, the record stored
//   crash-safe). Goal: at most 4x.
// - BM_GetLatestSave/20: SaveGameManager.GetLatestSave over 20 such profiles (each file read, its record checked,
//   its JSON parsed into a profile), against BM_BareReadParse/20, each file listed, read whole and its JSON
//   RapidJSON-parsed. Goal: at most 4x.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Game/GameBenchmarkSetup.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/SaveFiles/CofferSettings.h"

#include "Platform/Transil/File.h"
#include "Platform/Transil/FileStream.h"
#include "Platform/Transil/Guid.h"
#include "Platform/Transil/Json.h"
#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Transil::String;

constexpr size_t kProfileBenchBytes = 50 * 1024;

// A profile of about 50 KB of JSON: loot, library entries and dock times.
Game::PlayerData* ProfileBenchRecord()
{
    auto* profile = Transil::New<Game::PlayerData>();
    profile->CurrentGold = 12345;
    for (int32_t i = 0; i < 12; ++i)
        profile->SceneTimes->set_Item(i, 17.25f * float(i));
    for (int32_t i = 0; Transil::JsonSerializer::Serialize(profile)->Length() < int32_t(kProfileBenchBytes); ++i) {
        auto* loot = Transil::New<Game::LootTemplate>();
        loot->LootName = String::New("Gilded trinket " + std::to_string(i));
        loot->LootLevel = 1 + i % 11;
        loot->Rarity = Game::LootRarity::Rare;
        loot->GoldValue = 10 * i;
        profile->lootItems->Add(loot);
        profile->discoveredLibraryEntries->set_Item(String::New("Entry " + std::to_string(i)), true);
        profile->completedQuests->set_Item(i, true);
    }
    return profile;
}

Game::ThePlayer* ProfileBenchPlayer()
{
    static Game::ThePlayer* player = [] {
        auto* holder = Transil::New<VexilEngine::GameObject>(String::New("ThePlayer"));
        return holder->AddComponent<Game::ThePlayer>();
    }();
    return player;
}

std::string ProfileBenchPath(const std::string& relative)
{
    return Packages::CofferFilenameData::GetPersistentPath() + "/" + relative;
}

void ProfileBenchAppendLeb(std::string& out, size_t value)
{
    do {
        uint8_t b = value & 0x7F;
        value >>= 7;
        out.push_back(static_cast<char>(value != 0 ? (b | 0x80) : b));
    } while (value != 0);
}

// 7E, the empty tag, the length, FF, the string type's identifier, the JSON as a length-prefixed string, 7B.
void ProfileBenchFrame(std::string& out, const char* json, size_t size)
{
    std::string body;
    body.push_back(static_cast<char>(0xFF));
    for (uint8_t b : {0xEE, 0xF1, 0xE9, 0xFD})
        body.push_back(static_cast<char>(b));
    ProfileBenchAppendLeb(body, size);
    body.append(json, size);
    body.push_back(0x7B);
    out.assign("\x7E", 1);
    out.push_back(0);
    const uint32_t length = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(length >> (8 * i)));
    out += body;
}

void BM_ProfileFlush(benchmark::State& state)
{
    StartGameBenchmarkEngineOnce();
    Game::ThePlayer* player = ProfileBenchPlayer();
    player->data = ProfileBenchRecord();
    for (auto _ : state) {
        if (!player->Flush()) {
            state.SkipWithError("the profile was not written");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kProfileBenchBytes));
}
BENCHMARK(BM_ProfileFlush)->Name("BM_ProfileFlush/50KB")->Unit(benchmark::kMicrosecond);

void BM_BareJsonRecordWrite(benchmark::State& state)
{
    StartGameBenchmarkEngineOnce();
    const std::string json = Transil::JsonSerializer::Serialize(ProfileBenchRecord())->ToUtf8();
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    std::filesystem::create_directories(ProfileBenchPath("bare"));
    String* target = String::New(ProfileBenchPath("bare/profile.sav"));
    String* temporary = String::New(ProfileBenchPath("bare/profile.savtmp"));
    String* backup = String::New(ProfileBenchPath("bare/profile.sav.bak"));
    String* backupTemporary = String::New(ProfileBenchPath("bare/profile.sav.baktmp"));
    String* removing = String::New(ProfileBenchPath("bare/profile.sav.removing"));
    // Written crash-safe: to the temporary file, flushed to the device, renamed over the target.
    const auto store = [](Transil::Array<uint8_t>* bytes, String* temporaryPath, String* targetPath) {
        Transil::FileStream* file = Transil::File::Open(temporaryPath, Transil::FileMode::Create);
        file->Write(bytes, 0, bytes->Length());
        file->Flush(true);
        file->Dispose();
        Transil::File::Move(temporaryPath, targetPath, true);
    };
    std::string record;
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        ProfileBenchFrame(record, buffer.GetString(), buffer.GetSize());
        auto* bytes = Transil::Array<uint8_t>::New(static_cast<int32_t>(record.size()));
        std::memcpy(bytes->Data(), record.data(), record.size());
        // The store's file steps: a removal mark looked for, the file there kept as the backup, then the record.
        if (Transil::File::Exists(removing)) {
            state.SkipWithError("a removal mark was left");
            break;
        }
        if (Transil::File::Exists(target))
            store(Transil::File::ReadAllBytes(target), backupTemporary, backup);
        store(bytes, temporary, target);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kProfileBenchBytes));
}
BENCHMARK(BM_BareJsonRecordWrite)->Name("BM_BareJsonRecordWrite/50KB")->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_ProfileFlush/50KB", "BM_BareJsonRecordWrite/50KB", 4.0);

// 20 profiles of about 50 KB in "save/", written once.
void ProfileBenchTwentySaves(int64_t count)
{
    static bool written = false;
    if (written)
        return;
    written = true;
    Game::ThePlayer* player = ProfileBenchPlayer();
    Game::PlayerData* profile = ProfileBenchRecord();
    for (int64_t i = 0; i < count; ++i) {
        profile->id = Transil::Guid::NewGuid().ToStringImpl();
        profile->CurrentGold = int32_t(i);
        player->data = profile;
        player->Flush();
    }
}

void BM_GetLatestSave(benchmark::State& state)
{
    StartGameBenchmarkEngineOnce();
    ProfileBenchTwentySaves(state.range(0));
    for (auto _ : state) {
        Game::PlayerData* latest = Game::SaveGameManager::GetLatestSave();
        if (latest == nullptr) {
            state.SkipWithError("no latest save");
            break;
        }
        benchmark::DoNotOptimize(latest);
    }
}
BENCHMARK(BM_GetLatestSave)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_BareReadParse(benchmark::State& state)
{
    StartGameBenchmarkEngineOnce();
    ProfileBenchTwentySaves(state.range(0));
    const std::string folder = ProfileBenchPath("save");
    size_t parsed = 0;
    for (auto _ : state) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".sav")
                continue;
            Transil::Array<uint8_t>* bytes = Transil::File::ReadAllBytes(String::New(entry.path().string()));
            // The JSON starts after 7E, the empty tag, the length, FF, the type and its variable-length size.
            const uint8_t* data = bytes->Data();
            const size_t total = size_t(bytes->Length());
            size_t at = 1 + 1 + 4 + 1 + 4;
            size_t size = 0;
            for (int shift = 0; at < total; shift += 7) {
                const uint8_t b = data[at++];
                size |= size_t(b & 0x7F) << shift;
                if ((b & 0x80) == 0)
                    break;
            }
            if (at + size > total)
                continue;
            rapidjson::Document document;
            document.Parse(reinterpret_cast<const char*>(data) + at, size);
            parsed += document.IsObject() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(parsed);
    if (parsed == 0)
        state.SkipWithError("nothing parsed");
}
BENCHMARK(BM_BareReadParse)->Arg(20)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_GetLatestSave/20", "BM_BareReadParse/20", 4.0);

}  // namespace
