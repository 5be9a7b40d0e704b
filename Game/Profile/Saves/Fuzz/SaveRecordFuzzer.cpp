// libFuzzer target of the save store's reader (Tools/RunFuzzer.sh SaveRecordFuzzer builds and runs it). The input
// is a stored profile or settings file: its record is read as the store reads it and the JSON parsed into a
// profile made whole, and into settings. Whatever the bytes, a read either succeeds or raises the save library's
// CofferInvalidDataException or the JSON reader's JsonException; a profile read always has a GUID id and every
// map and list. Anything else stops the run.
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/SaveFiles/Coffer.h"

#include "Platform/Transil/Json.h"
#include "Platform/Transil/RuntimeApi.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void SaveRecordFuzzIgnore(const std::string&) {}
void SaveRecordFuzzIgnoreStore(int, const std::string&) {}

template <class F>
void SaveRecordFuzzExpect(F&& read)
{
    try {
        read();
    } catch (const Transil::ScriptException& e) {
        Transil::Class* raised = e.Get()->m_Class;
        if (raised != Transil::ClassOf<Packages::CofferInvalidDataException>() &&
            raised != Transil::ClassOf<Transil::JsonException>())
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        RuntimeApi::Initialize("Fuzz Root Domain");
        Packages::CofferLogHooks::s_LogError = &SaveRecordFuzzIgnore;
        Game::SaveStoreLogHooks::s_Log = &SaveRecordFuzzIgnoreStore;
        Packages::Coffer::initialised = true;
        Packages::CofferInit::Init();
        return true;
    }();
    (void)started;
    auto* bytes = Transil::Array<uint8_t>::New(static_cast<int32_t>(size));
    if (size > 0)
        std::memcpy(bytes->Data(), data, size);
    Transil::String* json = nullptr;
    SaveRecordFuzzExpect([&] {
        Packages::CofferReader reader(bytes, Packages::CofferSettings(Packages::SaveLocation::Memory));
        json = reader.Read<Transil::String*>("");
    });
    // The raw bytes as JSON too, so the parser is fuzzed past the record's frame.
    Transil::String* texts[] = {json, Transil::String::New(reinterpret_cast<const char*>(data), size)};
    for (Transil::String* text : texts) {
        if (text == nullptr)
            continue;
        SaveRecordFuzzExpect([&] {
            if (Game::PlayerData* profile = Game::SaveGameManager::ParseProfile(text)) {
                if (!Game::SaveGameManager::IsProfileId(profile->id) || profile->capturedMobs == nullptr ||
                    profile->savedItems == nullptr || profile->tutorialsViewed == nullptr)
                    __builtin_trap();
                Transil::JsonSerializer::Serialize(profile);
            }
        });
        SaveRecordFuzzExpect([&] { Transil::JsonSerializer::Deserialize<Game::GameSettings*>(text); });
    }
    return 0;
}
