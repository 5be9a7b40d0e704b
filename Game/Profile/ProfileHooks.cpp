// The profile's entries of the areas' hooks (Framework/AreaHooks.h), installed as the program starts.
#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/SceneStartup.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/Canned/CannedProfiles.h"
#include "Game/Profile/Saves/QuillmarkImportData.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/QuestPanels.h"
#include "Game/Profile/Screens/SettingsScreen.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/String.h"

namespace Game {

namespace {

using Transil::Ref;
using Transil::String;
using VexilEngine::Object;

// Fills both volumes from the settings record and returns true on every path; the record is used
// without a null test, so GetGameSettings has to supply one.
bool ProfileStoredVolumes(float& music, float& sound)
{
    GameSettings* settings = SaveGameManager::GetGameSettings();
    music = settings->MusicVolume;
    sound = settings->SoundVolume;
    return true;
}

// Reads one balance of a profile that reaches the hook as a plain Object. A currency type without
// a case here, such as one newly added to the enum, reads as 0 and raises no error.
int32_t ProfileCurrency(Transil::Object* record, CurrencyType type)
{
    auto* profile = Transil::Cast<PlayerData>(record);
    switch (type) {
    case CurrencyType::Gold:
        return profile->CurrentGold;
    case CurrencyType::Dust:
        return profile->CurrentDust;
    case CurrencyType::Power:
        return profile->CurrentPower;
    case CurrencyType::Thought:
        return profile->CurrentThought;
    default:
        return 0;
    }
}

// The gear hooks and the spell hook get the player through here, so the null check is made in one
// place.
ThePlayer* ProfileGearPlayer() { return Transil::CheckNull(ThePlayer::Get()); }

// Recompiles one piece of gear on the current player. The cases return a void call, which is why
// they need no break; a value outside the three does nothing.
void ProfileCompileGear(AreaGear gear)
{
    ThePlayer* player = ProfileGearPlayer();
    switch (gear) {
    case AreaGear::Sword:
        return player->CompileSword();
    case AreaGear::Staff:
        return player->CompileStaff();
    case AreaGear::Shield:
        return player->CompileShield();
    }
}

// Builds a new list on each call from the player's current figures, so it shows what the last
// compile left there. Sword and staff give two lines, the shield four, and a value outside the
// enum an empty list.
Transil::List<String*>* ProfileGearLines(AreaGear gear)
{
    ThePlayer* player = ProfileGearPlayer();
    auto* lines = Transil::List<String*>::New();
    switch (gear) {
    case AreaGear::Sword:
        lines->Add(String::Format("{0}-{1} Damage", player->SwordMinDamage, player->SwordMaxDamage));
        lines->Add(String::Format("{0}% Critical Chance", player->SwordCritChance));
        break;
    case AreaGear::Staff:
        lines->Add(String::Format("{0}-{1} Damage", player->StaffMinDamage, player->StaffMaxDamage));
        lines->Add(String::Format("{0}% Critical Chance", player->StaffCritChance));
        break;
    case AreaGear::Shield:
        lines->Add(String::Format("{0} Max Shield Power", player->ShieldMaxAmount));
        lines->Add(String::Format("{0} Shields per Match", player->ShieldsPerMatch));
        lines->Add(String::Format("{0}% Permanant Damage Resist", player->DamageReducePercent));
        lines->Add(String::Format("{0}% Enemy Speed Reduce", player->EnemyAttackReducePercent));
        break;
    }
    return lines;
}

String* ProfileGearName(AreaGear gear)
{
    // Fetched before the switch, so the null check applies even when the gear value matches no
    // case.
    ThePlayer* player = ProfileGearPlayer();
    switch (gear) {
    case AreaGear::Sword:
        return player->SwordName;
    case AreaGear::Staff:
        return player->StaffName;
    case AreaGear::Shield:
        return player->ShieldName;
    }
    // Reached just for a value outside the enum; callers then get null in place of a name.
    return nullptr;
}

// Starts the profile over while keeping its id, its imported data and its ace level, which goes up
// by one: a player at level 3 restarts at level 4. What is kept must be read before ReloadToFresh,
// because player->data is a different record afterwards.
void ProfileFullReset(VexilEngine::GameObject* holder, GameResetter* resetter)
{
    ThePlayer* player = Ref<ThePlayer>(ThePlayer::Get()).Get();
    PlayerData* kept = Ref<PlayerData>(player->data).Get();
    String* id = kept->id;
    QuillmarkImportData* importData = kept->BestImportData;
    const int32_t aceLevel = kept->CurrentAceLevel;
    player->ReloadToFresh(holder, resetter);
    // Read again after the reload; writing through the earlier pointer would change the old record
    // and not the one about to be flushed.
    PlayerData* fresh = Ref<PlayerData>(player->data).Get();
    // The fresh record was saved under a new id of its own before it takes the kept one: that save is removed, or
    // the store would hold a second, empty profile saved at the same instant, which the next start could take for
    // the latest in place of the reset one.
    String* strayId = fresh->id;
    fresh->id = id;
    fresh->BestImportData = importData;
    fresh->CurrentAceLevel = aceLevel + 1;
    player->Flush();
    player->FlushToDisk();
    // Deleted after both flushes, and just when the ids differ: if they were equal, the delete
    // would remove the reset profile itself.
    if (strayId != nullptr && !String::Equals(strayId, id))
        SaveGameManager::DeleteSave(strayId);
}

// Lets a scene load that was held back switch over. Returns false when there is no dungeon select
// or it has no load under way, so the caller can tell that nothing was released.
bool ProfileLetPendingRunIn()
{
    DungeonSelectGui* select = Object::FindObjectOfType<DungeonSelectGui>();
    if (!Object::op_Implicit(select) || select->LoadOp == nullptr)
        return false;
    select->LoadOp->set_allowSceneActivation(true);
    return true;
}

// The cast gives null for another kind of screen, and Alive turns that into false. The limit is
// strict: a dungeon select at x = 50 is not away, one at 50.1 is.
bool ProfileAwaySelect(ClosableGui* open)
{
    auto* select = Transil::As<DungeonSelectGui>(open);
    return Alive(select) && select->get_transform()->get_position().x > 50.0f;
}

void ProfileSwipedRight(VexilEngine::GameObject* hit)
{
    // A swipe over an object without a quest panel is ignored; the dungeon select is looked up
    // just when there is a panel to remove.
    if (auto* panel = hit->GetComponent<SingleQuestPanel>(); Alive(panel))
        Object::FindObjectOfType<DungeonSelectGui>()->RemoveQuestFromDisplay(panel, true, false);
}

// Creates the settings screen from its prefab and hands its transform back through placed. That is
// set before the camera rig is looked for, so the caller gets it even in a scene without a
// CameraParent, where the screen stays unparented.
VexilEngine::TransilBehaviour* ProfileOpenSettings(VexilEngine::TransilBehaviour* prefab,
                                                   VexilEngine::Transform*& placed)
{
    auto* screen = Object::Instantiate<SettingsScreen>(Transil::Cast<SettingsScreen>(prefab));
    placed = screen->get_transform();
    if (VexilEngine::GameObject* rig = VexilEngine::GameObject::Find(String::New("CameraParent")); Alive(rig))
        placed->set_parent(rig->get_transform());
    return screen;
}

// The constant exists for its initialiser, which runs during static initialisation and installs
// the hooks without a call from elsewhere.
const bool s_ProfileHooksInstalled = [] {
    // Designated initialisers must follow the order in which the struct declares its members, so a
    // new hook goes at its declared place and not simply at the end.
    SetProfileHooks({
        .storedVolumes = &ProfileStoredVolumes,
        .readSettings = [] { SaveGameManager::GetGameSettings(); },
        .initPlayer = [] { ThePlayer::Init(); },
        .player = []() -> VexilEngine::TransilBehaviour* { return ThePlayer::Get(); },
        .recordOf = [](VexilEngine::TransilBehaviour* player) -> Transil::Object* {
            // The return type is written out because the lambda would otherwise return the
            // narrower type of data.
            return Transil::CheckNull(Transil::Cast<ThePlayer>(player))->data;
        },
        .unlockedDungeons =
            [](Transil::Object* profile) { return Transil::Cast<PlayerData>(profile)->DungeonsUnlocked; },
        .storedQuests = [](Transil::Object* profile) -> Transil::Dictionary<int32_t, bool>* {
            return Transil::Cast<PlayerData>(profile)->completedQuests;
        },
        .currency = &ProfileCurrency,
        .compileGear = &ProfileCompileGear,
        .gearLines = &ProfileGearLines,
        .gearName = &ProfileGearName,
        .compileSpell = [](String* baseType) { return ProfileGearPlayer()->CompileSpell(baseType); },
        .checkCannedProfiles = [](Repository* repository,
                                  AreaProblemLog problem) { return ValidateCannedProfiles(repository, problem); },
        .fullReset = &ProfileFullReset,
        .letPendingRunIn = &ProfileLetPendingRunIn,
        .awaySelect = &ProfileAwaySelect,
        .swipedRight = &ProfileSwipedRight,
        .openSettings = &ProfileOpenSettings,
        .settingsAlive =
            [](VexilEngine::TransilBehaviour* screen) { return Alive(Transil::Cast<SettingsScreen>(screen)); },
    });
    return true;
}();

}  // namespace

}  // namespace Game
