/*
 * Runs the hub screen on which the player picks a dungeon, adds up to three of its open quests and
 * starts the run. Go is the hub of the flow: it settles the dock, builds a Dungeon from that
 * dock's template and passes it to LoadToDungeon, which fills the quest offer and the header.
 * Adding or removing a quest changes that Dungeon first and the header then counts to its new
 * totals, so the Dungeon holds the numbers and the header shows them. The scene load is begun
 * early and held back, and LoadMainLevel lets it in once the run is started. The profile's dock
 * must be set before Go is called, because Go reads it from there.
 */
#include "Game/Profile/Screens/DungeonSelect.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/FancyCounter.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/Shakes.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Framework/SpriteRotator.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Saves/StoredValues.h"
#include "Game/Profile/Screens/OfferingResult.h"
#include "Game/Profile/Screens/QuestPanels.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using Packages::HashTween;
using SdfText::SdfTextMesh;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(OfferingResult, "", "OfferingResult", "Game", Transil::Object) {}

// Shows a Dungeon's quality, difficulty and modifiers. It works nothing out itself: callers change
// the Dungeon and then call LoadToDungeon, which compares the counters with the new totals.
TRANSIL_DEFINE_CLASS(DungeonHeader, "", "DungeonHeader", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(LoadToDungeon);
    TRANSIL_METHOD(DoModifiers);
    TRANSIL_METHOD(SilentUpdateModifiers);
    TRANSIL_METHOD(BoostQuality);
    TRANSIL_METHOD(BoostDifficulty);
    TRANSIL_METHOD(SyncModifier);
}

TRANSIL_DEFINE_CLASS(DungeonSelectGui, "", "DungeonSelectGui", "Game", ClosableGui)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(GoLive);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(LoadToDungeon);
    TRANSIL_METHOD(LoadQuests);
    TRANSIL_METHOD(GetObjectives);
    TRANSIL_METHOD(GetQuests);
    TRANSIL_METHOD(SetMovementButtonAvailability);
    TRANSIL_METHOD(AddQuestButton_OnTap);
    TRANSIL_METHOD(AddQuestToDisplay);
    TRANSIL_METHOD(RemoveQuestFromDisplay);
    TRANSIL_METHOD(PlaceSearchButton);
    TRANSIL_METHOD(StackQuests);
    // StartRunButton_OnTap gives this method to the tween as a string, so a rename has to be made
    // there too; the compiler does not catch a mismatch.
    TRANSIL_METHOD(RestoreRot);
    TRANSIL_METHOD(previousDungeon_OnTap);
    TRANSIL_METHOD(nextDungeon_OnTap);
    TRANSIL_METHOD(fullProgressNext_OnTap);
    TRANSIL_METHOD(BackButtonOnOnTap);
    TRANSIL_METHOD(StartRunButton_OnTap);
    TRANSIL_METHOD(SilentBoostQuality);
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
}

namespace {

String* SelectKey(const char* key) { return String::New(key); }

void SelectPlay(const char* clip, float volume)
{
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->Play(String::New(clip), volume);
}

void SelectSetPan(bool disabled)
{
    if (MainInputManager* input = MainInputManager::Get(); Object::op_Implicit(input))
        input->DisablePan = disabled;
}

// The owner must be a Component, since the cast is not checked. Switching off the collider rather
// than the object leaves the button or panel visible while it takes no taps.
void SelectSetCollider(Object* owner, bool enabled)
{
    auto* component = static_cast<VexilEngine::Component*>(owner);
    if (auto* collider = component->GetComponent<VexilEngine::Collider>(); Object::op_Implicit(collider))
        collider->set_enabled(enabled);
}

// The most quests a run may take, from the scene's run effects (made here in the hub, which has none).
int32_t SelectMaxQuests(VexilEngine::Component* screen) { return RunArea().maxQuests(screen); }

float SelectChangeSeconds(int32_t change) { return std::clamp(float(change) / 25.0f, 0.2f, 0.8f); }

}  // namespace

void DungeonHeader::Ctor()
{
    CurrentlyIncludedQuests = Transil::List<Quest*>::New();
    lastDifficulty = -1;
}

// With a quest, the counters roll to the dungeon's totals at a pace set by that quest's change;
// without one, as when a dungeon is first shown, they are set at once. The quest gives only the
// pace, so adding and removing use the same path. The quiet flag reaches the quality counter
// alone.
void DungeonHeader::LoadToDungeon(Dungeon* dungeon, Quest* quest, bool quiet)
{
    if (quest != nullptr) {
        if (qualityCounter->currentValue != dungeon->CurrentQuality)
            BoostQuality(quiet, float(dungeon->CurrentQuality), SelectChangeSeconds(quest->QualityMod));
        if (difficultyCounter->currentValue == dungeon->CurrentDifficulty)
            VexilEngine::Debug::Log(String::New("Not bothering"));
        else
            BoostDifficulty(float(dungeon->CurrentDifficulty), SelectChangeSeconds(quest->DifficultyMod));
    } else {
        qualityCounter->SetMesh(dungeon->CurrentQuality);
        difficultyCounter->SetMesh(dungeon->CurrentDifficulty);
    }
    DoModifiers(dungeon->CurrentModifiers, false);
}

void DungeonHeader::DoModifiers(ModifierList* modifiers, bool silent)
{
    if (challengeModMeshes == nullptr)
        return;
    // The loop runs over the text lines, not the modifiers, so that lines left over from a longer
    // list are hidden: with three lines and one modifier, the second and third get null. Modifiers
    // beyond the last line are not shown.
    for (int32_t i = 0; i < challengeModMeshes->get_Count(); ++i) {
        DungeonModifierTemplate* modifier =
            modifiers != nullptr && i < modifiers->get_Count() ? modifiers->get_Item(i) : nullptr;
        SyncModifier(modifier, challengeModMeshes->get_Item(i), silent);
    }
}

void DungeonHeader::BoostQuality(bool quiet, float value, float duration)
{
    qualityCounter->BoostTo(int32_t(std::lround(value)), duration, nullptr, nullptr, quiet);
}

void DungeonHeader::BoostDifficulty(float value, float duration)
{
    // The reader gives the counter a colour for the number it is handed, so the colour can follow
    // the count instead of being fixed by the final difficulty.
    auto* reader = Transil::NewDelegateFromLambda<CounterColorReader>(
        [](int32_t difficulty) { return Helpers::GetColorForDifficulty(difficulty); });
    difficultyCounter->BoostTo(int32_t(std::lround(value)), duration, reader, reader, false);
}

void DungeonHeader::SyncModifier(DungeonModifierTemplate* modifier, SdfTextMesh* line, bool silent)
{
    GameObject* object = line->get_gameObject();
    // Read before SetActive changes it: the sound and the punch below are for a line that has just
    // appeared. Without this, every refresh of the header would replay them for modifiers already
    // on display.
    const bool wasShowing = object->get_activeSelf();
    object->SetActive(modifier != nullptr);
    if (modifier == nullptr)
        return;
    // A positivity of 1 or more is green, below 0 is red, and 0 is yellow.
    line->set_color(modifier->Positivity >= 1  ? Color::get_green()
                    : modifier->Positivity < 0 ? Color::get_red()
                                               : Color::get_yellow());
    line->set_text(modifier->ModifierName);
    if (!wasShowing && !silent) {
        SelectPlay("ModifierAdded", 0.5f);
        Shaker* shaker = Shaker::Get();
        // Without a shaker the punch falls back to equal swelling in x and y and none in z.
        const Vector3 xy = Object::op_Implicit(shaker) ? shaker->XY : Vector3{1.0f, 1.0f, 0.0f};
        // The punch swells the line by 2.5 times its own size: the line is laid out at a hundredth of a unit per
        // point, so an amount in whole units would blow it up over half the screen.
        const Vector3 size = object->get_transform()->get_localScale();
        HashTween::PunchScale(object, Vector3{xy.x * size.x, xy.y * size.y, xy.z * size.z} * 2.5f, 0.6f);
    }
}

void DungeonSelectGui::Ctor()
{
    // No dungeon has been settled yet; Go replaces this with a real dock.
    CurrentlyDockedAt = -1;
    nextQuests = Transil::List<Quest*>::New();
    currentQuestPanels = Transil::List<SingleQuestPanel*>::New();
}

void DungeonSelectGui::Start()
{
    // Go and the methods it calls use repo without testing it, so a missing repository has to end
    // the start here, before the buttons get their handlers.
    repo = Repository::Get();
    if (!Object::op_Implicit(repo)) {
        VexilEngine::Debug::LogError(String::New("The dungeon select found no content repository; it shows nothing"));
        return;
    }
    Go();
}

// Binds or unbinds the screen's five buttons. Each call makes new delegates, so unbinding relies
// on remove_OnTap matching a handler by its target and method, not by its address. A button added
// here is covered in both directions.
void DungeonSelectGui::AttachHandlers(bool attach)
{
    auto bind = [attach](FingerTappable* button, EventHandler* handler) {
        if (!Object::op_Implicit(button))
            return;
        if (attach)
            button->add_OnTap(handler);
        else
            button->remove_OnTap(handler);
    };
    bind(NextDungeonButton->tappable, Transil::NewDelegate<EventHandler, &DungeonSelectGui::NextButton_OnTap>(this));
    bind(PreviousDungeonButton->tappable,
         Transil::NewDelegate<EventHandler, &DungeonSelectGui::previousDungeon_OnTap>(this));
    bind(BackButton, Transil::NewDelegate<EventHandler, &DungeonSelectGui::BackButtonOnOnTap>(this));
    bind(StartRunButton, Transil::NewDelegate<EventHandler, &DungeonSelectGui::StartRunButton_OnTap>(this));
    bind(AddQuestButton, Transil::NewDelegate<EventHandler, &DungeonSelectGui::AddQuestButton_OnTap>(this));
}

// Rebuilds the screen for the profile's dock; it runs at the start and after each change of dock.
// A dock without a dungeon is corrected in the profile as well as here: with ten dungeons, a
// stored 0 becomes 1 and a stored 11 becomes 10.
void DungeonSelectGui::Go()
{
    ThePlayer* player = ThePlayer::Get();
    // The store held the dock as the profile was read; a dock set since without a dungeon is held by the same
    // rule as the hub's loader holds it.
    CurrentlyDockedAt = StoredValues::DockFor(repo, player->data->CurrentlyDockedAt);
    if (CurrentlyDockedAt != player->data->CurrentlyDockedAt) {
        VexilEngine::Debug::LogWarning(String::New("Dock " + std::to_string(player->data->CurrentlyDockedAt) +
                                                   " has no dungeon; the dungeon select shows dock " +
                                                   std::to_string(CurrentlyDockedAt)));
        player->data->CurrentlyDockedAt = CurrentlyDockedAt;
    }
    DungeonTemplate* shown = repo->DungeonTemplates != nullptr ? repo->GetDungeonByIndex(CurrentlyDockedAt) : nullptr;
    if (shown == nullptr) {
        VexilEngine::Debug::LogError(String::New("The dungeon select has no dungeon to show"));
        return;
    }
    DungeonNameMesh->set_text(shown->DungeonName);
    // Go runs again for each dungeon, and binding again would make one tap act twice. Whoever
    // detaches the handlers must also clear this flag, as fullProgressNext_OnTap does.
    if (!doneOneTime) {
        AttachHandlers(true);
        doneOneTime = true;
    }
    SetMovementButtonAvailability();
    QuestList* quests = repo->getQuestsForDungeon(CurrentlyDockedAt);
    bool anyOpen = false;
    for (int32_t i = 0; quests != nullptr && i < quests->get_Count(); ++i)
        anyOpen |= !quests->get_Item(i)->IsQuestComplete();
    // Before the flight, a dungeon with no open quest left (or with no quests at all) has nothing
    // more to run: the start button turns grey and dead, and the next button leads on instead.
    const bool allDoneBeforeFlight = !player->HasTookFlight() && !anyOpen;
    if (allDoneBeforeFlight) {
        GameObject* next = NextDungeonButton->get_gameObject();
        // This must follow SetMovementButtonAvailability, which hides the next button for a player
        // who has not flown.
        next->SetActive(true);
        if (auto* animation = next->GetComponent<VexilEngine::Animation>(); Object::op_Implicit(animation))
            animation->Play(String::New("BumpAndGo"));
        nextIsFullProgress = true;
    }
    if (auto* renderer = AllQuestsMesh->GetComponent<VexilEngine::Renderer>(); Object::op_Implicit(renderer))
        renderer->set_enabled(allDoneBeforeFlight);
    if (auto* label = StartRunButton->GetComponentInChildren<SdfTextMesh>(); Object::op_Implicit(label))
        label->set_color(allDoneBeforeFlight ? Color::get_grey() : Color::get_white());
    SelectSetCollider(StartRunButton, !allDoneBeforeFlight);
    // The dungeon of the previous Go is destroyed only while it still hangs under this screen.
    // Once a run is started it belongs to the token's holder and must live on into the run.
    if (Object::op_Implicit(theDungeon) && theDungeon->get_transform()->get_parent() == get_transform())
        Object::Destroy(theDungeon->get_gameObject());
    Dungeon* dungeon = Dungeon::CreateFromTemplate(shown);
    dungeon->get_transform()->set_parent(get_transform());
    LoadToDungeon(dungeon);
}

// Tells whether the quest that unlocks the flight is complete. A missing quest table or an unknown
// id counts as not done, so the way to the flight stays shut.
bool DungeonSelectGui::EastWindDone()
{
    Quest* quest = nullptr;
    return repo->AllQuests != nullptr && repo->AllQuests->TryGetValue(repo->EastWindUnlockQuestID, quest) &&
           quest->IsQuestComplete();
}

// Sets both arrows from the profile's dock, so a new dock must be stored before the call. Neither
// shows before the flight. After it, dock 1 has only next and docks 2 to 9 have both; dock 10 has
// previous, and next only when EastWindDone, where it opens the flight confirmation.
void DungeonSelectGui::SetMovementButtonAvailability()
{
    ThePlayer* player = ThePlayer::Get();
    const bool flown = player->HasTookFlight();
    const int32_t docked = player->data->CurrentlyDockedAt;
    const bool next = (flown && docked < 10) || (CurrentlyDockedAt == 10 && flown && EastWindDone());
    NextDungeonButton->get_gameObject()->SetActive(next);
    PreviousDungeonButton->get_gameObject()->SetActive(flown && docked > 1);
}

// The dungeon is stored first because LoadQuests reads its template's index to find the
// objectives. The header gets no quest, so its counters jump to the new values instead of rolling
// from the last dungeon's.
void DungeonSelectGui::LoadToDungeon(Dungeon* dungeon)
{
    theDungeon = dungeon;
    DungeonNameMesh->set_text(dungeon->Template->DungeonName);
    LoadQuests();
    dungeonHeader->LoadToDungeon(dungeon, nullptr, false);
    // The run scene loads only while the screen is open: a held-back load still pending when the program stops is
    // let in by the engine's shutdown, which would start the run (and save) on every quit from the hub.
    if (LoadOp == nullptr && HubArea().openStation() == this)
        StartCoroutine(CheckLoadOp());
}

// Starts loading the run scene in the background one frame later and keeps it from coming in.
// LoadMainLevel waits on the same LoadOp and is the one to release it.
Transil::Enumerator DungeonSelectGui::CheckLoadOp()
{
    co_yield nullptr;
    LoadOp = VexilEngine::Application::LoadLevelAsync(String::New("DungeonRun"));
    if (LoadOp != nullptr)
        LoadOp->set_allowSceneActivation(false);
}

void DungeonSelectGui::LoadQuests()
{
    nextQuests = GetObjectives();
    if (nextQuests->get_Count() == 0) {
        AddQuestButton->get_gameObject()->SetActive(false);
    } else {
        AddQuestButton->get_gameObject()->SetActive(true);
        PlaceSearchButton(true);
    }
}

// The quests on offer: the dungeon's incomplete objectives, lowest QuestIndex first, three at
// most. Open quests with indices 4, 1, 3 and 2 give 1, 2 and 3. The sort is stable, so equal
// indices keep the repository's order. Before a dungeon is built, the dock stands in for its
// index.
Transil::List<Quest*>* DungeonSelectGui::GetObjectives()
{
    QuestList* all =
        repo->GetAllObjectivesFor(theDungeon != nullptr ? theDungeon->Template->DungeonIndex : CurrentlyDockedAt);
    std::vector<Quest*> open;
    for (int32_t i = 0; all != nullptr && i < all->get_Count(); ++i)
        if (!all->get_Item(i)->IsQuestComplete())
            open.push_back(all->get_Item(i));
    std::stable_sort(open.begin(), open.end(), [](Quest* a, Quest* b) { return a->QuestIndex < b->QuestIndex; });
    auto* result = Transil::List<Quest*>::New();
    for (size_t i = 0; i < open.size() && i < 3; ++i)
        result->Add(open[i]);
    return result;
}

// Reads the chosen quests from the panels on display, in their order; no second list has to be
// kept in step with them.
Transil::List<Quest*>* DungeonSelectGui::GetQuests()
{
    auto* quests = Transil::List<Quest*>::New();
    for (int32_t i = 0; i < currentQuestPanels->get_Count(); ++i)
        quests->Add(currentQuestPanels->get_Item(i)->underlyingQuest);
    return quests;
}

// Puts up the first offered quest that is not yet on display, one per tap, and hides the button
// when none is left. GoLive calls this with null arguments, so the handler must not come to read
// them.
void DungeonSelectGui::AddQuestButton_OnTap(Transil::Object*, EventArgs*)
{
    if (CurrentlyDisplayedQuests > 3)
        VexilEngine::Debug::LogError(String::New(">3 eh?"));
    Transil::List<Quest*>* shown = GetQuests();
    for (int32_t i = 0; i < nextQuests->get_Count(); ++i) {
        Quest* quest = nextQuests->get_Item(i);
        if (shown->Contains(quest))
            continue;
        AddQuestToDisplay(quest);
        PlaceSearchButton(false);
        return;
    }
    AddQuestButton->get_gameObject()->SetActive(false);
}

void DungeonSelectGui::AddQuestToDisplay(Quest* quest)
{
    auto* panel = Object::Instantiate<SingleQuestPanel>(ProfilePrefabs::Get()->SingleQuestPanel);
    panel->get_transform()->set_parent(get_transform());
    // The count is still the one before this panel, which makes it the panel's row: y is 0.6, -0.6
    // and -1.8 for the first three. StackQuests uses the same spacing, and the two must change
    // together. The parent is set first because the position is local to it.
    panel->get_transform()->set_localPosition({0.0f, 0.6f - 1.2f * float(CurrentlyDisplayedQuests), -0.1f});
    panel->ShowQuestStats(quest);
    ++CurrentlyDisplayedQuests;
    currentQuestPanels->Add(panel);
    // The dungeon takes the quest before the header is loaded, since the header compares its
    // counters with the dungeon's totals.
    theDungeon->AddQuest(quest);
    dungeonHeader->LoadToDungeon(theDungeon, quest, false);
}

// Undoes AddQuestToDisplay. The panel leaves the list before the search button is placed and the
// rest are stacked, because both work from that list. While DisableQuestRemove is set, nothing
// changes at all.
void DungeonSelectGui::RemoveQuestFromDisplay(SingleQuestPanel* panel, bool animate, bool quiet)
{
    if (DisableQuestRemove)
        return;
    VexilEngine::Debug::Log(String::New("predec " + std::to_string(CurrentlyDisplayedQuests)));
    --CurrentlyDisplayedQuests;
    currentQuestPanels->Remove(panel);
    // An animated panel stays on screen for a while after it is removed; without its collider, a
    // second tap cannot remove it again and count down twice.
    SelectSetCollider(panel, false);
    Quest* quest = panel->underlyingQuest;
    theDungeon->RemoveQuest(quest);
    dungeonHeader->LoadToDungeon(theDungeon, quest, quiet);
    if (animate) {
        HashTween::MoveBy(
            panel->get_gameObject(),
            HashTween::HashOf(SelectKey("amount"), BoxValue(Vector3{2.0f, 0.0f, 0.0f}), SelectKey("time"),
                              BoxValue(0.2f), SelectKey("easetype"), BoxValue(Packages::EaseType::easeOutCirc)));
        panel->FadeAway(quiet, 0.15f);
        // Half a second outlasts both the slide of 0.2 s and the fade of 0.15 s, so the panel is
        // not cut off in the middle of either.
        Object::Destroy(panel->get_gameObject(), 0.5f);
    } else {
        Object::Destroy(panel->get_gameObject());
    }
    VexilEngine::Debug::Log(String::New("Placing with displayed of " + std::to_string(CurrentlyDisplayedQuests)));
    PlaceSearchButton(true);
    StackQuests();
}

// Slides each panel to the row of its place in the list, closing the gap a removed one leaves.
// When the first of three goes, the panels at -0.6 and -1.8 move up to 0.6 and -0.6.
void DungeonSelectGui::StackQuests()
{
    for (int32_t i = 0; i < currentQuestPanels->get_Count(); ++i)
        HashTween::MoveTo(
            currentQuestPanels->get_Item(i)->get_gameObject(),
            HashTween::HashOf(SelectKey("position"), BoxValue(Vector3{0.0f, 0.6f - 1.2f * float(i), -0.1f}),
                              SelectKey("time"), BoxValue(0.3f), SelectKey("easetype"),
                              BoxValue(Packages::EaseType::easeOutBack), SelectKey("islocal"), BoxValue(true)));
}

// The height of the next free row for the add button, or 1000, far out of view, when no quest may
// be added. With one panel shown it is -0.56 if the run allows two quests, but 1000 if it allows
// one. With three shown it is 1000 whatever the limit.
float DungeonSelectGui::SearchButtonY()
{
    const int32_t shown = currentQuestPanels->get_Count();
    const int32_t maxQuests = SelectMaxQuests(this);
    float y = 1000.0f;
    if (shown == 0)
        y = 0.56f;
    else if (shown == 1 && maxQuests > 1)
        y = -0.56f;
    else if (shown == 2 && maxQuests > 2)
        y = -1.68f;
    // Every objective shown, or the final quest next: nothing more to add.
    bool allShown = true;
    Quest* nextToAdd = nullptr;
    Transil::List<Quest*>* quests = GetQuests();
    for (int32_t i = 0; i < nextQuests->get_Count(); ++i)
        if (!quests->Contains(nextQuests->get_Item(i))) {
            allShown = false;
            if (nextToAdd == nullptr)
                nextToAdd = nextQuests->get_Item(i);
        }
    if (allShown)
        y = 1000.0f;
    // The final quest is not offered beside others, though it can still be added as the first. It
    // is known by its exact title, so changing that text in the content changes this rule.
    if (shown >= 1 && nextToAdd != nullptr && String::ToUtf8(nextToAdd->Title) == "The Final Quest")
        y = 1000.0f;
    return y;
}

void DungeonSelectGui::PlaceSearchButton(bool immediate)
{
    const Vector3 target{-0.04f, SearchButtonY(), -1.0f};
    GameObject* button = AddQuestButton->get_gameObject();
    if (immediate) {
        // A move still under way would carry the button off again after it has been placed.
        HashTween::Stop(button);
        button->get_transform()->set_localPosition(target);
    } else {
        HashTween::MoveTo(button, HashTween::HashOf(SelectKey("position"), BoxValue(target), SelectKey("time"),
                                                    BoxValue(0.5f), SelectKey("islocal"), BoxValue(true)));
    }
}

// Runs when the punch from StartRunButton_OnTap ends and sets the button upright, whatever tilt
// the tween left.
void DungeonSelectGui::RestoreRot()
{
    AddQuestButton->get_transform()->set_rotation(VexilEngine::Quaternion::get_identity());
}

void DungeonSelectGui::AddHubTimeToDungeon(int32_t dungeonIndex)
{
    ThePlayer::Get()->AddSceneTime(dungeonIndex, VexilEngine::Time::get_timeSinceLevelLoad());
}

void DungeonSelectGui::StartRunButton_OnTap(Transil::Object*, EventArgs*)
{
    // While a quest can still be added, a start without one shakes the add button instead. When
    // that button is hidden because the dungeon offers no quests, the run may start with none.
    if (currentQuestPanels->get_Count() == 0 && AddQuestButton->get_gameObject()->get_activeSelf()) {
        HashTween::PunchRotation(
            AddQuestButton->get_gameObject(),
            HashTween::HashOf(SelectKey("amount"), BoxValue(Vector3{0.0f, 0.0f, 60.0f}), SelectKey("time"),
                              BoxValue(0.3f), SelectKey("oncomplete"), SelectKey("RestoreRot"),
                              SelectKey("oncompletetarget"), get_gameObject()));
        return;
    }
    ThePlayer* player = ThePlayer::Get();
    const int32_t index = theDungeon->Template->DungeonIndex;
    // A locked dungeon's time is closed, so the hub's seconds are not added to it;
    // fullProgressNext_OnTap sets that lock on leaving a finished dungeon.
    if (!player->IsDungeonTimeLocked(index))
        AddHubTimeToDungeon(index);
    // The token carries the chosen dungeon into the run scene. The dungeon moves from this screen
    // to the token's holder, and both are kept through the scene change; otherwise they would go
    // with the hub.
    auto* holder = Transil::New<GameObject>(String::New("TokenFromOverworld"));
    auto* token = holder->AddComponent<DungeonToken>();
    token->DungeonToPlay = theDungeon;
    theDungeon->get_transform()->set_parent(holder->get_transform());
    Object::DontDestroyOnLoad(holder);
    Object::DontDestroyOnLoad(theDungeon->get_gameObject());
    // The modifiers are marked as discovered before LoadMainLevel starts, so that its flush of the
    // profile includes them.
    for (int32_t i = 0; theDungeon->CurrentModifiers != nullptr && i < theDungeon->CurrentModifiers->get_Count(); ++i)
        player->SetLibraryEntryDiscovered(theDungeon->CurrentModifiers->get_Item(i)->ModifierName);
    StartCoroutine(LoadMainLevel());
}

Transil::Enumerator DungeonSelectGui::LoadMainLevel()
{
    if (MainInputManager* input = MainInputManager::Get(); Object::op_Implicit(input))
        input->ForceNoInput = true;
    ThePlayer::Get()->Flush();
    // The screen is moved far away rather than switched off, because this coroutine still runs on
    // it and needs its LoadOp and theDungeon.
    get_transform()->set_position({5000.0f, 5000.0f, 5000.0f});
    if (auto* transition = Object::FindObjectOfType<EnterTransition>(); Object::op_Implicit(transition))
        transition->Rise();
    if (GameObject* camera = GameObject::FindGameObjectWithTag(String::New("MainCamera")); Object::op_Implicit(camera))
        if (auto* animation = camera->GetComponent<VexilEngine::Animation>(); Object::op_Implicit(animation))
            animation->Play(String::New("TransitionIn"));
    SelectPlay("TransitionIn", 1.0f);
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->PlayMusic(theDungeon->RollTrack());
    // Unscaled time keeps the one-second minimum true even if the game's time is slowed or
    // stopped.
    const float start = VexilEngine::Time::get_unscaledTime();
    // The run scene comes in once its load has started and nearly finished, and a second has passed.
    while (LoadOp == nullptr || LoadOp->get_progress() < 0.9f || VexilEngine::Time::get_unscaledTime() - start < 1.0f)
        co_yield nullptr;
    // The scene may come in from here on. Until this line the load is held, which is why the wait
    // above looks for a progress of 0.9 and not for the end of the load.
    LoadOp->set_allowSceneActivation(true);
    ThePlayer::Get()->Flush();
    ThePlayer::Get()->FlushToDisk();
    LoadOp = nullptr;
}

// The next button keeps this one handler for both of its meanings; the flag set by Go decides at
// the tap whether it moves one dock on or leaves a finished dungeon.
void DungeonSelectGui::NextButton_OnTap(Transil::Object* sender, EventArgs* e)
{
    if (nextIsFullProgress)
        fullProgressNext_OnTap(sender, e);
    else
        nextDungeon_OnTap(sender, e);
}

void DungeonSelectGui::previousDungeon_OnTap(Transil::Object*, EventArgs*)
{
    SelectPlay("OrganicNav31", 1.0f);
    --CurrentlyDockedAt;
    // Stored before Go, which takes the dock from the profile and would otherwise show the old one
    // again. The hub is told after Go, when theDungeon is the new dungeon. The button shows only
    // for docks above 1, so the step down does not pass the first.
    ThePlayer::Get()->SetCurrentlyDockedAt(CurrentlyDockedAt);
    Go();
    HubArea().dockAt(theDungeon);
    SetMovementButtonAvailability();
}

void DungeonSelectGui::nextDungeon_OnTap(Transil::Object*, EventArgs*)
{
    // Dock 10 has no next dungeon: there the same button asks for the flight, and the dock stays
    // as it is.
    if (CurrentlyDockedAt == 10 && ThePlayer::Get()->HasTookFlight() && EastWindDone()) {
        OpenFlightConfirmation();
        return;
    }
    SelectPlay("OrganicNav31", 1.0f);
    ++CurrentlyDockedAt;
    ThePlayer::Get()->SetCurrentlyDockedAt(CurrentlyDockedAt);
    Go();
    HubArea().dockAt(theDungeon);
    SetMovementButtonAvailability();
}

// Leaves a dungeon whose quests are all done before the flight. The order matters: the hub's time
// is added and locked while CurrentlyDockedAt is still the old dock, and the new dock is stored
// before Go reads it.
void DungeonSelectGui::fullProgressNext_OnTap(Transil::Object*, EventArgs*)
{
    if (EastWindDone()) {
        OpenFlightConfirmation();
        return;
    }
    // Cleared before Go, which sets it again if the next dungeon has no open quest either.
    nextIsFullProgress = false;
    HubArea().readyVoyage();
    ThePlayer* player = ThePlayer::Get();
    AddHubTimeToDungeon(CurrentlyDockedAt);
    player->LockDungeonTime(CurrentlyDockedAt);
    ++CurrentlyDockedAt;
    player->SetCurrentlyDockedAt(CurrentlyDockedAt);
    SendAway();
    if (auto* animation = NextDungeonButton->GetComponent<VexilEngine::Animation>(); Object::op_Implicit(animation))
        animation->Stop();
    AttachHandlers(false);
    doneOneTime = false;
    // Runs backwards because each removal shortens the list. It has to come before Go, since
    // RemoveQuestFromDisplay takes the quests off theDungeon, which Go replaces. The panels go
    // without slide or fade.
    for (int32_t i = currentQuestPanels->get_Count() - 1; i >= 0; --i)
        RemoveQuestFromDisplay(currentQuestPanels->get_Item(i), false, true);
    Go();
}

void DungeonSelectGui::OpenFlightConfirmation()
{
    HubArea().confirmFlight(ConfirmerPrefab, get_transform()->get_position());
    SendAway();
}

void DungeonSelectGui::SendAway()
{
    get_transform()->set_position({kAway, kAway, kAway});
    HubArea().closeStation();
}

// Readies the screen for the player. Go must have run before this, as the first lesson draws its
// quest from the offer that LoadQuests fills.
void DungeonSelectGui::GoLive()
{
    ThePlayer* player = ThePlayer::Get();
    if (!player->HasDoneTutorial(1)) {
        // The first run takes one quest, put on display for the player; lesson 1 then leads to the start button.
        AddQuestButton->get_gameObject()->SetActive(false);
        AddQuestButton_OnTap(nullptr, nullptr);
        TutorialBase::Spawn(1);
    }
    if (player->HasDoneTutorial(2) && !player->HasDoneTutorial(10)) {
        // The start button takes no taps as lesson 10 is spawned, so a run is not begun in its
        // place.
        SelectSetCollider(StartRunButton, false);
        TutorialBase::Spawn(10);
    }
    SelectSetPan(true);
    // LoadToDungeon skips the load when this is not the hub's open station, so it is made up for
    // here. A load left from an earlier visit is kept and used.
    if (LoadOp == nullptr)
        StartCoroutine(CheckLoadOp());
}

// Gives panning back, which GoLive took away. The quests on display and a load already begun are
// left alone, so the player finds them on coming back.
void DungeonSelectGui::BackButtonOnOnTap(Transil::Object*, EventArgs*)
{
    ZoomBack();
    SelectSetPan(false);
    SendAway();
}

// Raises the dungeon's quality and its counter together, quietly and in a tenth of a second.
// Changing the dungeon alone would leave the counter behind until the next quest made the header
// catch up.
void DungeonSelectGui::SilentBoostQuality(int32_t amount)
{
    theDungeon->CurrentQuality += amount;
    dungeonHeader->BoostQuality(true, float(theDungeon->CurrentQuality), 0.1f);
}

}  // namespace Game
