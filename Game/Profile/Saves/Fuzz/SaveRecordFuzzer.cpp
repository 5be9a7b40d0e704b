// libFuzzer target of the save store's reader (Tools/RunFuzzer.sh SaveRecordFuzzer builds and runs it). The input
// is a stored profile or settings file: its record is read as the store reads it and the JSON parsed into a
// profile made whole, and into settings. Whatever the bytes, a read either succeeds or raises the save library's
// CofferInvalidDataException or the JSON reader's JsonException; a profile read always has a GUID id and every
// map and list, and once its stored numbers are held (as the store holds them, here without the content) each is in
// its range and a second hold changes nothing; so do the settings'. Anything else stops the run.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Saves/StoredValues.h"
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

bool SaveRecordFuzzIn(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// The profile's held numbers, each in its range.
bool SaveRecordFuzzHeld(Game::PlayerData* p)
{
    using Game::StoredValues;
    for (int32_t count : {p->CurrentGold, p->CurrentDust, p->CurrentPower, p->CurrentThought, p->TotalTilesSmashed})
        if (!SaveRecordFuzzIn(count, 0, StoredValues::kMostCount))
            return false;
    if (!SaveRecordFuzzIn(p->CurrentAceLevel, 1, StoredValues::kMostCount) ||
        !SaveRecordFuzzIn(p->CurrentBackupAmount, 0, StoredValues::kMostHorn) || p->CurrentlyDockedAt < 1 ||
        p->savedItems->Count() > Game::kMostSavedSpecials)
        return false;
    if (Game::InvestmentOffer* offer = p->CurrentInvestment) {
        if (offer->Outlook == nullptr || !SaveRecordFuzzIn(offer->Outlook->RolldownChance, 0, 100) ||
            (offer->m_CurrencyType != Game::CurrencyType::Gold && offer->m_CurrencyType != Game::CurrencyType::Dust) ||
            !SaveRecordFuzzIn(offer->MetersRemaining, 0, StoredValues::kMostCount) ||
            !SaveRecordFuzzIn(offer->AmountInvested, 0, StoredValues::kMostCount) ||
            !SaveRecordFuzzIn(offer->RolledYield, 0, StoredValues::kMostYield))
            return false;
    }
    for (int32_t i = 0; i < p->lootItems->Count(); ++i) {
        Game::LootTemplate* item = p->lootItems->get_Item(i);
        const int32_t rarity = item == nullptr ? 0 : static_cast<int32_t>(item->Rarity);
        if (item == nullptr || rarity < 100 || rarity > 500 || rarity % 100 != 0)
            return false;
        for (int32_t value : {item->GoldValue, item->DustValue, item->PowerValue, item->ThoughtValue})
            if (!SaveRecordFuzzIn(value, 0, StoredValues::kMostCount))
                return false;
    }
    for (int32_t i = 0; i < p->savedItems->Count(); ++i)
        if (!Game::IsKnownSpecial(p->savedItems->get_Item(i)))
            return false;
    return true;
}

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
                Game::StoredValues::HoldProfile(profile, nullptr, "save/fuzz.sav");
                if (!SaveRecordFuzzHeld(profile) ||
                    Game::StoredValues::HoldProfile(profile, nullptr, "save/fuzz.sav") != 0)
                    __builtin_trap();
                Transil::JsonSerializer::Serialize(profile);
            }
        });
        SaveRecordFuzzExpect([&] {
            if (auto* settings = Transil::JsonSerializer::Deserialize<Game::GameSettings*>(text)) {
                Game::StoredValues::HoldSettings(settings, "settings/fuzz.dat");
                if (!SaveRecordFuzzIn(settings->ParticleCount, 0, Game::StoredValues::kParticleLevels - 1) ||
                    !SaveRecordFuzzIn(settings->DisplayMode, 0, Game::StoredValues::kDisplayModes - 1))
                    __builtin_trap();
            }
        });
        // The lines said are remembered for a session; a fuzz run is many.
        Game::StoredValues::ForgetSaid();
    }
    return 0;
}
