// The profile's progress: lessons, recruits, dungeons, upgrades, the library, artifacts, flight, the dock,
// potions, times, the monster teams' scores and the currencies' spending.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <string>

namespace Game {

namespace {

// Returns a reference into the profile, so the caller changes the balance in place.
int32_t& ProgressBalanceOf(PlayerData* data, CurrencyType type)
{
    switch (type) {
    case CurrencyType::Gold:
        return data->CurrentGold;
    case CurrencyType::Dust:
        return data->CurrentDust;
    case CurrencyType::Power:
        return data->CurrentPower;
    case CurrencyType::Thought:
        return data->CurrentThought;
    }
    // Reached by a value cast from outside the four currencies; it must throw, as there is no
    // balance to refer to.
    Transil::ThrowArgumentOutOfRange("type");
}

}  // namespace

bool ThePlayer::HasDoneTutorial(int32_t lesson)
{
    // Tested before the profile is touched, so with the flag set every lesson counts as done
    // whatever is stored.
    if (TutorialBase::IgnoreTutorials)
        return true;
    bool done = false;
    // A missing lesson and one stored as false both count as not done.
    return data->tutorialsViewed->TryGetValue(lesson, done) && done;
}

// Passing false reopens a lesson; either value is saved at once.
void ThePlayer::SetTutorialDone(int32_t lesson, bool value)
{
    data->tutorialsViewed->set_Item(lesson, value);
    Flush();
}

// The change stays in memory until a later call flushes the profile.
void ThePlayer::SetTutorialDoneNoFlush(int32_t lesson) { data->tutorialsViewed->set_Item(lesson, true); }

void ThePlayer::SetMobRecruited(Transil::String* name)
{
    data->recruitedMobs->set_Item(name, true);
    Flush();
}

bool ThePlayer::HasUnlockedDungeon(Transil::String* dungeonName)
{
    return data->DungeonsUnlocked->Contains(dungeonName);
}

void ThePlayer::SetTileUpgradeOwned(TileUpgradeBase* upgrade)
{
    VexilEngine::Debug::Log(Transil::String::Concat(upgrade->FriendlyName, Transil::String::New("now owned")));
    // The name is the key, so two upgrades with the same FriendlyName share one ownership entry.
    data->tileUpgrades->set_Item(upgrade->FriendlyName, true);
    Flush();
}

// Takes the price and grants the upgrade before a single Flush, so no save is written between
// payment and ownership. The balances are not checked here and can go below zero; CanAfford is the
// separate test for that.
void ThePlayer::BuyTileUpgrade(TileUpgradeBase* upgrade, int32_t gold, int32_t power, int32_t thought, int32_t dust)
{
    data->CurrentGold -= gold;
    data->CurrentPower -= power;
    data->CurrentThought -= thought;
    data->CurrentDust -= dust;
    VexilEngine::Debug::Log(Transil::String::Concat(upgrade->FriendlyName, Transil::String::New("now owned")));
    data->tileUpgrades->set_Item(upgrade->FriendlyName, true);
    Flush();
}

// Works like BuyTileUpgrade but has no gold price, so the first amount is power.
void ThePlayer::RecruitMob(Transil::String* name, int32_t power, int32_t thought, int32_t dust)
{
    data->CurrentPower -= power;
    data->CurrentThought -= thought;
    data->CurrentDust -= dust;
    data->recruitedMobs->set_Item(name, true);
    Flush();
}

bool ThePlayer::HasDiscoveredLibraryEntry(Transil::String* name)
{
    // Only the key's presence counts, not the value stored under it.
    return data->discoveredLibraryEntries->ContainsKey(name);
}

bool ThePlayer::HasViewedEntry(Transil::String* name) { return data->viewedLibraryEntries->ContainsKey(name); }

void ThePlayer::SetLibraryEntryViewed(Transil::String* name) { data->viewedLibraryEntries->set_Item(name, true); }

void ThePlayer::SetArtifactBought(Transil::String* artifact)
{
    data->ownedArtifacts->set_Item(artifact, true);
    Flush();
}

void ThePlayer::SetTookFlight()
{
    data->HasTookFlight = true;
    Flush();
}

void ThePlayer::SetCurrentlyDockedAt(int32_t dungeonIndex)
{
    VexilEngine::Debug::Log(Transil::String::New("Current dock updated to " + std::to_string(dungeonIndex)));
    data->CurrentlyDockedAt = dungeonIndex;
    Flush();
}

void ThePlayer::SetPotionTime(Transil::String* potion, int32_t runs) { data->PotionTimes->set_Item(potion, runs); }

// Sums the times of all scenes on top of a starting 1, which is also the result when none is
// recorded.
float ThePlayer::GetClearTime()
{
    float total = 1.0f;
    for (auto& entry : *data->SceneTimes)
        total += entry.m_Value;
    return total;
}

// Scores 1 for a recruited mob and 10 for one captured but not recruited. Since a team has at most
// three slots, mobs ready to recruit outweigh recruited ones: one of each gives 11, two recruited
// and one unknown give 2.
int32_t ThePlayer::GetMobTeamCompletionScore(MobTeamTemplate* team)
{
    int32_t score = 0;
    bool allRecruited = true;
    for (Transil::String* name : *team->GetMobNames()) {
        if (HasRecruitedMob(name)) {
            score += 1;
            continue;
        }
        allRecruited = false;
        if (HasCapturedMob(name))
            score += 10;
    }
    // A team with nothing left to recruit ranks below any other. One without names gets -999 too,
    // as the loop never clears the flag.
    return allRecruited ? -999 : score;
}

// Counts the mobs that earn 10 in the completion score.
int32_t ThePlayer::GetAmountOfMobsAvailableForRecruitInTeam(MobTeamTemplate* team)
{
    int32_t available = 0;
    for (Transil::String* name : *team->GetMobNames())
        if (HasCapturedMob(name) && !HasRecruitedMob(name))
            ++available;
    return available;
}

// The order here is gold, thought, power, dust, while CanAfford and RemoveCurrency take power
// before thought. All are int32_t, so a mix-up compiles. Zero amounts are skipped and notify
// nobody.
void ThePlayer::AddCurrency(int32_t gold, int32_t thought, int32_t power, int32_t dust)
{
    if (gold != 0)
        AddCurrency(CurrencyType::Gold, gold, true);
    if (thought != 0)
        AddCurrency(CurrencyType::Thought, thought, true);
    if (power != 0)
        AddCurrency(CurrencyType::Power, power, true);
    if (dust != 0)
        AddCurrency(CurrencyType::Dust, dust, true);
}

// Reaching a balance exactly is enough, and all four must hold.
bool ThePlayer::CanAfford(int32_t gold, int32_t power, int32_t thought, int32_t dust)
{
    return data->CurrentGold >= gold && data->CurrentPower >= power && data->CurrentThought >= thought &&
           data->CurrentDust >= dust;
}

// One write covers all four amounts, and balances may turn negative.
void ThePlayer::RemoveCurrency(int32_t gold, int32_t power, int32_t thought, int32_t dust)
{
    data->CurrentGold -= gold;
    data->CurrentPower -= power;
    data->CurrentThought -= thought;
    data->CurrentDust -= dust;
    Flush();
}

void ThePlayer::RemoveCurrency(CurrencyType type, int32_t amount)
{
    // An unknown type throws here, before any balance changes or anything is saved.
    ProgressBalanceOf(data, type) -= amount;
    FlushToDisk();
}

}  // namespace Game
