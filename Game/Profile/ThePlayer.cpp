/*
 * Keeps the running profile, one PlayerData record on a single scene object, and answers questions
 * about it, changes it and saves it. Init chooses the record once: a canned one, the latest save
 * or a fresh one. Flush serialises the whole record and passes it to SaveGameManager under the
 * record's id. Some changes flush by themselves, such as unlocking a dungeon or adding scene time;
 * others, such as currency, loot and potions, stay in memory until a caller flushes. After the
 * record is replaced, ReloadTo and ReloadToFresh compile the sword, staff and shield again from
 * the new one.
 */
#include "Game/Profile/ThePlayer.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Profile/Canned/CannedProfiles.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/Saves/QuillmarkImportData.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/TutorialSeams.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Json.h"

#include "Platform/Transil/Guid.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <string>

namespace Game {

TRANSIL_DEFINE_CLASS(OutlookLevel, "", "OutlookLevel", "Game", Transil::Object) {}

TRANSIL_DEFINE_CLASS(InvestmentOffer, "", "InvestmentOffer", "Game", Transil::Object) {}

// Registers Ctor as the constructor, so Transil::New<PlayerData>() returns a record with its
// defaults and collections in place.
TRANSIL_DEFINE_CLASS(PlayerData, "", "PlayerData", "Game", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_CLASS(ThePlayer, "", "ThePlayer", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(Flush);
    TRANSIL_METHOD(FlushToDisk);
    TRANSIL_METHOD(ReloadTo);
    TRANSIL_METHOD(UpdateSettings);
    TRANSIL_METHOD(SetDungeonUnlocked);
    TRANSIL_METHOD(AddSceneTime);
    // Overloaded methods are registered with their full signature, since the name alone would be
    // ambiguous.
    TRANSIL_OVERLOAD(AddCurrency, void(ThePlayer::*)(CurrencyType, int32_t, bool));
    TRANSIL_OVERLOAD(AddCurrency, void(ThePlayer::*)(int32_t, int32_t, int32_t, int32_t));
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(ReloadToFresh);
    TRANSIL_METHOD(CompileSword);
    TRANSIL_METHOD(CompileStaff);
    TRANSIL_METHOD(CompileShield);
    TRANSIL_METHOD(CompileSpell);
    TRANSIL_METHOD(CompileItemNameFor);
    TRANSIL_METHOD(GetSpellTokens);
    TRANSIL_METHOD(GetVisualLevelFor);
    TRANSIL_METHOD(HasCapturedMob);
    TRANSIL_METHOD(HasRecruitedMob);
    TRANSIL_METHOD(HasUpgrade);
    TRANSIL_METHOD(HasBoughtArtifact);
    TRANSIL_METHOD(HasTookFlight);
    TRANSIL_METHOD(AddLootItem);
    TRANSIL_METHOD(LockDungeonTime);
    TRANSIL_METHOD(IsDungeonTimeLocked);
    TRANSIL_METHOD(GetBestDungeonDistance);
    TRANSIL_METHOD(GetAllTimeDistance);
    TRANSIL_METHOD(GetPotionTimeFor);
    TRANSIL_METHOD(DecrementPotions);
    TRANSIL_METHOD(SetCurrentlyDockedAt);
    TRANSIL_METHOD(SetLibraryEntryDiscovered);
    TRANSIL_METHOD(GetCombinedBestAce);
    TRANSIL_METHOD(HasAchievedIronLevel);
    TRANSIL_METHOD(HasRedeemedIronLevel);
    TRANSIL_METHOD(HasDoneTutorial);
    TRANSIL_METHOD(SetTutorialDone);
    TRANSIL_METHOD(SetTutorialDoneNoFlush);
    TRANSIL_METHOD(SetMobRecruited);
    TRANSIL_METHOD(HasUnlockedDungeon);
    TRANSIL_METHOD(SetTileUpgradeOwned);
    TRANSIL_METHOD(BuyTileUpgrade);
    TRANSIL_METHOD(RecruitMob);
    TRANSIL_METHOD(HasDiscoveredLibraryEntry);
    TRANSIL_METHOD(HasViewedEntry);
    TRANSIL_METHOD(SetLibraryEntryViewed);
    TRANSIL_METHOD(GetOwnedArtifacts);
    TRANSIL_METHOD(SetArtifactBought);
    TRANSIL_METHOD(SetCurrentInvestment);
    TRANSIL_METHOD(SetTookFlight);
    TRANSIL_METHOD(SetPotionTime);
    TRANSIL_METHOD(GetClearTime);
    TRANSIL_METHOD(GetMobTeamCompletionScore);
    TRANSIL_METHOD(GetAmountOfMobsAvailableForRecruitInTeam);
    TRANSIL_METHOD(CanAfford);
    TRANSIL_OVERLOAD(RemoveCurrency, void(ThePlayer::*)(int32_t, int32_t, int32_t, int32_t));
    TRANSIL_OVERLOAD(RemoveCurrency, void(ThePlayer::*)(CurrencyType, int32_t));
    TRANSIL_METHOD(Reset);
}

// A reference, not a copy: setting it here or on TutorialBase changes the same flag.
bool& ThePlayer::IgnoreTutorials = TutorialBase::IgnoreTutorials;

ThePlayer* ThePlayer::instance = nullptr;
bool ThePlayer::initialised = false;

// Creates the collections that the methods below use without null checks; a new collection field
// that is used the same way has to be created here too. BestImportData is not set, which is why
// its readers test it for null.
void PlayerData::Ctor()
{
    // The id is also the key the record is saved under, so each new record gets a save of its own.
    id = Transil::Guid::NewGuid().ToStringImpl();
    SerializationVersion = 100;
    CurrentBackupAmount = 70;
    CurrentAceLevel = 1;
    RedeemedIronLevels = Transil::Dictionary<int32_t, bool>::New();
    SceneTimes = Transil::Dictionary<int32_t, float>::New();
    LockedTimes = Transil::Dictionary<int32_t, bool>::New();
    PotionTimes = Transil::Dictionary<Transil::String*, int32_t>::New();
    lootItems = Transil::New<Transil::List<LootTemplate*>>();
    AchievementsDone = Transil::Dictionary<Transil::String*, bool>::New();
    BestDistances = Transil::Dictionary<Transil::String*, int32_t>::New();
    savedItems = Transil::New<Transil::List<SpecialType>>();
    CurrentlyDockedAt = 1;
    DungeonsUnlocked = Transil::New<Transil::List<Transil::String*>>();
    // The one dungeon that is open from the start.
    DungeonsUnlocked->Add(Transil::String::New("Pyramid"));
    capturedMobs = Transil::Dictionary<Transil::String*, bool>::New();
    recruitedMobs = Transil::Dictionary<Transil::String*, bool>::New();
    completedQuests = Transil::Dictionary<int32_t, bool>::New();
    tileUpgrades = Transil::Dictionary<Transil::String*, bool>::New();
    ownedArtifacts = Transil::Dictionary<Transil::String*, bool>::New();
    discoveredLibraryEntries = Transil::Dictionary<Transil::String*, bool>::New();
    viewedLibraryEntries = Transil::Dictionary<Transil::String*, bool>::New();
    tutorialsViewed = Transil::Dictionary<int32_t, bool>::New();
}

ThePlayer* ThePlayer::Get()
{
    // op_Implicit is also false for a destroyed object, so a stale pointer leads to a new search.
    // The result is null when the scene holds no player.
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<ThePlayer>();
    return instance;
}

void ThePlayer::Init()
{
    if (initialised)
        return;
    // Set before the work begins, so a call that comes back here while the player is being created
    // returns at once.
    initialised = true;
    if (Get() == nullptr)
        Transil::New<VexilEngine::GameObject>(Transil::String::New("ThePlayer"))->AddComponent<ThePlayer>();
    VexilEngine::Debug::Log(Transil::String::New("Not initialised so I'm doing initial init"));
    PlayerData* latest = SaveGameManager::GetLatestSave();
    // Fetched again because the object may have been created just above.
    ThePlayer* player = Get();
    if (player == nullptr)
        return;
    // A development start: the bound factory's record is the profile, in memory only.
    if (CannedProfileFunction canned = CannedProfileForThisStart()) {
        ProfileFactory* factory = Transil::NewDelegateFromLambda<ProfileFactory>([canned] { return canned(); });
        player->get_gameObject()->set_name(Transil::String::New("Debug Player"));
        // Nothing is flushed on this path, so the canned record does not become a save by starting
        // with it.
        player->data = factory->Invoke();
        VexilEngine::Object::DontDestroyOnLoad(player->get_gameObject());
        return;
    }
    if (latest != nullptr) {
        player->data = latest;
        // A profile left in the middle of the first lessons starts them over.
        if (!player->HasDoneTutorial(6))
            for (int32_t lesson = 1; lesson <= 5; ++lesson)
                player->SetTutorialDone(lesson, false);
    } else {
        player->ReloadToFresh(player->get_gameObject(), player);
    }
    // The player has to outlive scene changes, because the record lives on its object.
    VexilEngine::Object::DontDestroyOnLoad(player->get_gameObject());
}

bool ThePlayer::Flush()
{
    // The order matters: the record is completed and its save time stamped before it is
    // serialised, so both are part of the written text. The result is that of SaveGame.
    SaveGameManager::MakeProfileWhole(data);
    data->LastSaveTime = Transil::DateTime::get_Now();
    SaveGameManager::Get();
    return SaveGameManager::SaveGame(data->id, Transil::JsonSerializer::Serialize(data));
}

// The outgoing profile is saved under its own id before it is let go; after the assignment there
// would be no way to reach it from here. The new record is not saved by this call. It must not be
// null, since the next Flush reads it.
void ThePlayer::ReloadTo(PlayerData* other)
{
    Flush();
    FlushToDisk();
    data = other;
    CompileSword();
    CompileStaff();
    CompileShield();
}

void ThePlayer::UpdateSettings(GameSettings* settings)
{
    // The settings are saved apart from the profile, which is then flushed as well.
    SaveGameManager::SaveSettings(settings);
    Flush();
    FlushToDisk();
}

void ThePlayer::SetDungeonUnlocked(Transil::String* dungeonName)
{
    // Unlocking a dungeon again neither adds a second entry nor writes a save.
    if (data->DungeonsUnlocked->Contains(dungeonName))
        return;
    data->DungeonsUnlocked->Add(dungeonName);
    Flush();
}

// Adds to one balance without a limit or a flush, so a negative amount lowers it.
void ThePlayer::AddCurrency(CurrencyType type, int32_t amount, bool notify)
{
    if (notify) {
        // The observer is told before the balance changes: a listener that reads the profile
        // during the call still sees the old amount and has to add the gain itself.
        if (QuestObserver* observer = QuestObserver::Get()) {
            auto* gained = Transil::New<CurrencyGainedData>();
            gained->type = type;
            gained->amount = amount;
            observer->NotifyCurrencyGainedOpened(gained);
        }
    }
    switch (type) {
    case CurrencyType::Gold:
        data->CurrentGold += amount;
        break;
    case CurrencyType::Dust:
        data->CurrentDust += amount;
        break;
    case CurrencyType::Power:
        data->CurrentPower += amount;
        break;
    case CurrencyType::Thought:
        data->CurrentThought += amount;
        break;
    default:
        // A currency without a case here throws, and with notify set the observer has already
        // heard of it by then.
        Transil::ThrowArgumentOutOfRange("currencyType");
    }
}

void ThePlayer::AddSceneTime(int32_t dungeonIndex, float seconds)
{
    float time = 0.0f;
    // A dungeon without an entry leaves time at 0, so its first visit stores just the seconds
    // given; 30 stored and 12.5 added gives 42.5.
    data->SceneTimes->TryGetValue(dungeonIndex, time);
    data->SceneTimes->set_Item(dungeonIndex, time + seconds);
    Flush();
}

void ThePlayer::Awake()
{
    // A record or token list that is already there is kept. Otherwise a default record is made, so
    // that the compiles below have data to read.
    if (data == nullptr)
        data = Transil::New<PlayerData>();
    if (SpellTokens == nullptr)
        SpellTokens = Transil::New<Transil::List<Transil::String*>>();
    CompileSword();
    CompileStaff();
    CompileShield();
    // The counter goes back to 0 so that the three compiles of the start are not included in it.
    m_Compiles = 0;
}

void ThePlayer::ReloadToFresh(VexilEngine::GameObject* holder, Transil::Object*)
{
    if (holder != nullptr)
        holder->set_name(Transil::String::New("Fresh Player"));
    // The new record has a new id, so the Flush below writes another save and leaves the previous
    // profile's alone.
    data = Transil::New<PlayerData>();
    VexilEngine::Debug::Log(
        Transil::String::New("did fresh player with hammerhorn of " + std::to_string(data->CurrentBackupAmount)));
    data->CurrentGold = 50;
    // The two starting mobs are entered as captured and as recruited, because the two maps are
    // asked separately.
    data->capturedMobs->set_Item(Transil::String::New("Skeleton"), true);
    data->capturedMobs->set_Item(Transil::String::New("Zombie"), true);
    data->recruitedMobs->set_Item(Transil::String::New("Skeleton"), true);
    data->recruitedMobs->set_Item(Transil::String::New("Zombie"), true);
    Flush();
    CompileSword();
    CompileStaff();
    CompileShield();
}

// In this group of Has and Is checks the key alone decides; the stored bool is not read. An entry
// set to false would still count as yes.
bool ThePlayer::HasCapturedMob(Transil::String* name) { return data->capturedMobs->ContainsKey(name); }
bool ThePlayer::HasRecruitedMob(Transil::String* name) { return data->recruitedMobs->ContainsKey(name); }
bool ThePlayer::HasUpgrade(Transil::String* friendlyName) { return data->tileUpgrades->ContainsKey(friendlyName); }
bool ThePlayer::HasBoughtArtifact(Transil::String* artifact) { return data->ownedArtifacts->ContainsKey(artifact); }
void ThePlayer::AddLootItem(LootTemplate* item) { data->lootItems->Add(item); }
void ThePlayer::LockDungeonTime(int32_t dungeonIndex) { data->LockedTimes->set_Item(dungeonIndex, true); }
bool ThePlayer::IsDungeonTimeLocked(int32_t dungeonIndex) { return data->LockedTimes->ContainsKey(dungeonIndex); }

int32_t ThePlayer::GetBestDungeonDistance(Transil::String* dungeonName)
{
    int32_t best = 0;
    return data->BestDistances->TryGetValue(dungeonName, best) ? best : 0;
}

// The first distance is taken as it is and later ones compared with it: 120, 300 and 80 give 300,
// and no entries give 0. Starting from the first entry instead of 0 would keep a result below zero
// correct too.
int32_t ThePlayer::GetAllTimeDistance()
{
    int32_t best = 0;
    bool any = false;
    for (auto& entry : *data->BestDistances) {
        best = any ? std::max(best, entry.m_Value) : entry.m_Value;
        any = true;
    }
    return best;
}

int32_t ThePlayer::GetPotionTimeFor(Transil::String* potion)
{
    int32_t runs = 0;
    return data->PotionTimes->TryGetValue(potion, runs) ? runs : 0;
}

// Takes one run off each potion, never below 0: 2 becomes 1, then 0, then stays. Spent potions
// keep their entry, so the map's keys do not change during the loop.
void ThePlayer::DecrementPotions()
{
    for (auto& entry : *data->PotionTimes)
        entry.m_Value = std::max(entry.m_Value - 1, 0);
}

// Repeating it does no harm. It changes memory only, so the caller has to flush.
void ThePlayer::SetLibraryEntryDiscovered(Transil::String* name)
{
    data->discoveredLibraryEntries->set_Item(name, true);
}

// The better of the current ace level and the imported one. An imported level above 1 counts one
// lower: with 2 now and 4 imported the result is max(2, 3) = 3, while an imported 1 stays 1.
int32_t ThePlayer::GetCombinedBestAce()
{
    // -1 stands for no usable import, so the current level wins the comparison.
    int32_t imported = -1;
    if (QuillmarkImportData* import = data->BestImportData; import != nullptr && import->Initialised)
        imported = import->BestAceLevel > 1 ? import->BestAceLevel - 1 : import->BestAceLevel;
    return std::max(data->CurrentAceLevel, imported);
}

// Levels 1 and 2 can be reached only with an initialised import, and a score exactly at the
// threshold is not enough. Levels 3 and 4 accept play in this game or the import; through the
// import alone they need ace 3 and ace 4, which count as 2 and 3. Any other level is false.
bool ThePlayer::HasAchievedIronLevel(int32_t level)
{
    QuillmarkImportData* import = data->BestImportData;
    const bool imported = import != nullptr && import->Initialised;
    switch (level) {
    case 1:
        return imported && import->BestAllTimeScore > kIronScoreThreshold;
    case 2:
        return imported && import->BestAllTimeScore > 2 * kIronScoreThreshold;
    case 3:
        return GetCombinedBestAce() > 1;
    case 4:
        return GetCombinedBestAce() > 2;
    default:
        return false;
    }
}

// Looks only at the redeemed entries and does not check that the level was achieved.
bool ThePlayer::HasRedeemedIronLevel(int32_t level) { return data->RedeemedIronLevels->ContainsKey(level); }

}  // namespace Game
