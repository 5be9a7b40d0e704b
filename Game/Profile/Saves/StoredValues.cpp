/*
 * Brings out-of-range numbers and missing references in a loaded profile or settings object back
 * to values the game can work with. HoldProfile and HoldSettings change the object in memory, log
 * a warning for what they changed and return how many corrections they counted, so 0 means nothing
 * was altered. No file is written here, so the stored bytes keep the old values until something
 * saves the object. Both share one set of lines already logged, which lasts until ForgetSaid
 * empties it.
 */
#include "Game/Profile/Saves/StoredValues.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/ColorTypes.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <climits>
#include <set>
#include <string>

namespace Game {

namespace {

// The lines said this session: a file read again (the load-game screen lists every profile) says nothing new.
std::set<std::string>& StoredValuesSaid()
{
    // Built on first use and then shared by every caller; nothing here locks it.
    static std::set<std::string> said;
    return said;
}

void StoredValuesWarn(const std::string& line)
{
    // The whole text is the key, so the same field with another value, or in another file, is
    // still logged.
    if (!StoredValuesSaid().insert(line).second)
        return;
    // A set hook takes the line in place of the engine's log, not in addition to it.
    if (SaveStoreLogHooks::s_Log != nullptr)
        return SaveStoreLogHooks::s_Log(2, line);
    VexilEngine::Debug::LogWarning(Transil::String::New(line));
}

// The dungeons' lowest and highest index; false when there are none (or no repository, or its lists unread).
bool StoredValuesDungeonRange(Repository* repository, int32_t& first, int32_t& last)
{
    if (repository == nullptr || repository->DungeonTemplates == nullptr)
        return false;
    // The limits start inverted. If no entry holds a template they stay so, and the final
    // comparison returns false. Indexes 3, 1 and 7 give 1 and 7.
    first = INT32_MAX;
    last = INT32_MIN;
    for (auto& entry : *repository->DungeonTemplates) {
        if (entry.m_Value == nullptr)
            continue;
        first = std::min(first, entry.m_Value->DungeonIndex);
        last = std::max(last, entry.m_Value->DungeonIndex);
    }
    return first <= last;
}

// Holds one stored number to [low, high], saying so when it was outside.
int32_t StoredValuesHold(const std::string& where, const char* field, int32_t& value, int32_t low, int32_t high,
                         const char* what)
{
    // Both bounds are allowed values. The 0 or 1 returned lets callers add the results up as a
    // count of corrections.
    if (value >= low && value <= high)
        return 0;
    const int32_t held = value < low ? low : high;
    // The message has to be built before the assignment below, because it quotes the stored value.
    // A chance of 130 in 0 to 100 is reported as 130 and becomes 100; -5 becomes 0.
    StoredValuesWarn(where + " holds " + field + " " + std::to_string(value) + ", which is " + what + " (" +
                     std::to_string(low) + " to " + std::to_string(high) + "); it is held at " + std::to_string(held) +
                     " until the next save");
    value = held;
    return 1;
}

}  // namespace

// Keeps a stored index that some dungeon has. Otherwise an index above the highest goes to the
// highest, and one below the lowest or in a gap goes to the lowest: with dungeons 1, 2 and 5, a
// stored 9 gives 5, while 0 and 4 give 1. With no dungeon data to check against, the index is only
// raised to at least 1.
int32_t StoredValues::DockFor(Repository* repository, int32_t stored)
{
    int32_t first = 0;
    int32_t last = 0;
    if (!StoredValuesDungeonRange(repository, first, last))
        return std::max(stored, 1);
    // The range alone is not enough, since indexes may have gaps. The list is known to be non-null
    // here because the range check above succeeded.
    for (auto& entry : *repository->DungeonTemplates)
        if (entry.m_Value != nullptr && entry.m_Value->DungeonIndex == stored)
            return stored;
    return stored > last ? last : first;
}

// A null profile counts as nothing to correct, and a null repository only weakens the dock check.
// The path serves the messages alone. The loot list and the saved specials each add at most one to
// the result, however many entries were changed.
int32_t StoredValues::HoldProfile(PlayerData* profile, Repository* repository, const std::string& path)
{
    if (profile == nullptr)
        return 0;
    const std::string where = "The profile " + path;
    int32_t held = 0;
    // The pairs carry pointers, so each correction lands in the profile itself and not in a copy.
    for (auto [field, value] : {std::pair<const char*, int32_t*>{"CurrentGold", &profile->CurrentGold},
                                {"CurrentDust", &profile->CurrentDust},
                                {"CurrentPower", &profile->CurrentPower},
                                {"CurrentThought", &profile->CurrentThought},
                                {"TotalTilesSmashed", &profile->TotalTilesSmashed}})
        held += StoredValuesHold(where, field, *value, 0, kMostCount, "no count the game keeps");
    held += StoredValuesHold(where, "CurrentAceLevel", profile->CurrentAceLevel, 1, kMostCount, "no ace level");
    held +=
        StoredValuesHold(where, "CurrentBackupAmount", profile->CurrentBackupAmount, 0, kMostHorn, "no horn's charge");
    const int32_t dock = DockFor(repository, profile->CurrentlyDockedAt);
    if (dock != profile->CurrentlyDockedAt) {
        StoredValuesWarn(where + " is docked at " + std::to_string(profile->CurrentlyDockedAt) +
                         ", where no dungeon is; the boat docks at " + std::to_string(dock) + " until the next save");
        profile->CurrentlyDockedAt = dock;
        ++held;
    }
    if (InvestmentOffer* investment = profile->CurrentInvestment) {
        // This must come before the RolldownChance check, which dereferences the outlook.
        if (investment->Outlook == nullptr) {
            // The bank's "Stable" outlook: the running investment, and the money in it, stay.
            auto* outlook = Transil::New<OutlookLevel>();
            outlook->LevelName = Transil::String::New("Stable");
            outlook->DisplayColor = VexilEngine::Color{0.0f, 0.0f, 1.0f, 1.0f};
            outlook->LowYield = 10;
            outlook->HighYield = 20;
            outlook->RolldownChance = 60;
            investment->Outlook = outlook;
            StoredValuesWarn(where +
                             " holds an investment without an outlook; it runs on as a Stable one until "
                             "the next save");
            ++held;
        }
        held += StoredValuesHold(where, "CurrentInvestment.Outlook.RolldownChance", investment->Outlook->RolldownChance,
                                 0, 100, "no chance");
        if (investment->m_CurrencyType != CurrencyType::Gold && investment->m_CurrencyType != CurrencyType::Dust) {
            // The bank shows any currency but gold as dust, and pays it so.
            StoredValuesWarn(where + " holds an investment of currency " +
                             std::to_string(static_cast<int32_t>(investment->m_CurrencyType)) +
                             ", which the bank takes none of (gold 0, dust 1); it is held at dust until the next save");
            investment->m_CurrencyType = CurrencyType::Dust;
            ++held;
        }
        held += StoredValuesHold(where, "CurrentInvestment.MetersRemaining", investment->MetersRemaining, 0, kMostCount,
                                 "no distance");
        held += StoredValuesHold(where, "CurrentInvestment.AmountInvested", investment->AmountInvested, 0, kMostCount,
                                 "no count the game keeps");
        held += StoredValuesHold(where, "CurrentInvestment.RolledYield", investment->RolledYield, 0, kMostYield,
                                 "no return the bank pays");
    }
    if (Transil::List<LootTemplate*>* loot = profile->lootItems) {
        // The appraiser sells the first item, by its rarity: one of no known rarity would stop every appraisal.
        int32_t empty = 0;
        // Counted over the whole list, so that a damaged list gives one log line and not one per
        // item.
        int32_t rarities = 0;
        int32_t values = 0;
        for (int32_t i = 0; i < loot->Count(); ++i) {
            LootTemplate* item = loot->get_Item(i);
            if (item == nullptr) {
                ++empty;
                continue;
            }
            const int32_t rarity = static_cast<int32_t>(item->Rarity);
            // Accepts exactly 100, 200, 300, 400 and 500: 250 fails on the remainder, 600 on the
            // range.
            if (rarity < 100 || rarity > 500 || rarity % 100 != 0) {
                item->Rarity = LootRarity::Common;
                ++rarities;
            }
            // One item can add up to four to the count, one for each value outside the limits.
            for (int32_t* value : {&item->GoldValue, &item->DustValue, &item->PowerValue, &item->ThoughtValue})
                if (*value < 0 || *value > kMostCount) {
                    *value = std::clamp(*value, 0, kMostCount);
                    ++values;
                }
        }
        // Rarities and values were corrected in the items themselves, so a new list is needed only
        // to drop null entries. The order of the rest is kept.
        if (empty > 0) {
            auto* kept = Transil::List<LootTemplate*>::New();
            for (int32_t i = 0; i < loot->Count(); ++i)
                if (loot->get_Item(i) != nullptr)
                    kept->Add(loot->get_Item(i));
            profile->lootItems = kept;
        }
        // The local pointer still refers to the old list, so the count logged includes the dropped
        // entries.
        if (empty + rarities + values > 0) {
            StoredValuesWarn(where + " holds " + std::to_string(loot->Count()) + " loot items: " +
                             std::to_string(empty) + " without a record are dropped, " + std::to_string(rarities) +
                             " of no known rarity are held as common and " + std::to_string(values) +
                             " values are held to 0 to " + std::to_string(kMostCount) + " until the next save");
            ++held;
        }
    }
    if (Transil::List<SpecialType>* saved = profile->savedItems) {
        // This first pass only counts. With a limit of 3, six entries of which one is unknown give
        // unknown 1 and kept 3, which leaves 2 over the limit.
        int32_t unknown = 0;
        int32_t kept = 0;
        for (int32_t i = 0; i < saved->Count(); ++i) {
            if (!IsKnownSpecial(saved->get_Item(i)))
                ++unknown;
            else if (kept < kMostSavedSpecials)
                ++kept;
        }
        // Equal only when every entry is known and within the limit; the profile then keeps its
        // own list.
        if (kept != saved->Count()) {
            auto* holds = Transil::List<SpecialType>::New();
            // Takes the earliest known entries in their order and stops once the counted number is
            // reached, so those past the limit are lost from the end.
            for (int32_t i = 0; i < saved->Count() && holds->Count() < kept; ++i)
                if (IsKnownSpecial(saved->get_Item(i)))
                    holds->Add(saved->get_Item(i));
            const int32_t over = saved->Count() - unknown - kept;
            StoredValuesWarn(where + " holds " + std::to_string(saved->Count()) +
                             " saved specials: " + std::to_string(unknown) + " of no known kind, " +
                             std::to_string(over) + " past the " + std::to_string(kMostSavedSpecials) +
                             " a board takes; " + std::to_string(kept) + " are kept until the next save");
            profile->savedItems = holds;
            ++held;
        }
    }
    return held;
}

// Returns 0 for null settings, and otherwise 0 to 2, one for each field corrected.
int32_t StoredValues::HoldSettings(GameSettings* settings, const std::string& path)
{
    if (settings == nullptr)
        return 0;
    const std::string where = "The settings " + path;
    int32_t held = 0;
    // A negative count also goes to the highest level, which StoredValuesHold would not do: it
    // would take it to the low bound.
    if (settings->ParticleCount < 0 || settings->ParticleCount >= kParticleLevels) {
        // Every effect plays a particle count it does not know as the highest: the screen now shows that too.
        StoredValuesWarn(where + " hold ParticleCount " + std::to_string(settings->ParticleCount) +
                         ", which is no level (0 to " + std::to_string(kParticleLevels - 1) + "); it is held at " +
                         std::to_string(kParticleLevels - 1) + " until they are next saved");
        settings->ParticleCount = kParticleLevels - 1;
        ++held;
    }
    // Here both sides fall back to 0, so a mode that is too large does not become the last one.
    if (settings->DisplayMode < 0 || settings->DisplayMode >= kDisplayModes) {
        StoredValuesWarn(where + " hold DisplayMode " + std::to_string(settings->DisplayMode) +
                         ", which is no display mode (0 to " + std::to_string(kDisplayModes - 1) +
                         "); it is held at 0 until they are next saved");
        settings->DisplayMode = 0;
        ++held;
    }
    return held;
}

// After this, a fault that was already reported is logged again the next time it is met.
void StoredValues::ForgetSaid() { StoredValuesSaid().clear(); }

}  // namespace Game
