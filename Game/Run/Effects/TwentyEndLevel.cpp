/*
 * Settles a finished run into the player's profile and plays the screen that closes it. SettleRun
 * does the bookkeeping; ShowEndScreen creates the screen, gives it the distance and calls Go. Go
 * lays the screen out, remembers the earlier best distances, wires the buttons by whether a quest
 * was completed and starts the Tot coroutine, which reveals the results one by one and raises the
 * buttons last. A tap then leads to the reward screen, a fresh run of the dungeon or the
 * overworld. CurrentDungeon, player and completedQuests are filled in Go and read by the later
 * steps.
 */
#include "Game/Run/Effects/TwentyEndLevel.h"

#include "Game/Framework/Bouncedown.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/SceneStartup.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/Screens/QuestPanels.h"
#include "Game/Profile/Screens/RewardScreen.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Controller/RunEventLog.h"
#include "Game/Run/Effects/Internal/EffectsCommon.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Locator.h"
#include "Game/Run/RunPrefabs.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <cmath>
#include <string>

using Packages::EaseType;
using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(TwentyEndLevel, "", "TwentyEndLevel", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(Tot);
    TRANSIL_METHOD(TweenStuffAway);
    TRANSIL_METHOD(collectReward_OnTap);
    TRANSIL_METHOD(retryDungeon_OnTap);
    TRANSIL_METHOD(returnHomeButton_OnTap);
    TRANSIL_METHOD(HandleCollect);
    TRANSIL_METHOD(HandleRestartDungeon);
    TRANSIL_METHOD(PurgeDungeonToken);
}

namespace {

String* EndKey(const char* key) { return String::New(key); }

Transil::Object* EndWait(float seconds) { return Transil::New<VexilEngine::WaitForSeconds>(seconds); }

void EndLogError(const std::string& line) { VexilEngine::Debug::LogError(String::New(line.c_str())); }

// Like the helpers after it, this skips a part the prefab does not have, so a screen lacking some
// texts or buttons still works.
void Translate(VexilEngine::Component* part, float x, float y)
{
    if (Object::op_Implicit(part))
        part->get_transform()->Translate(x, y, 0.0f);
}

void SetActive(VexilEngine::Component* part, bool active)
{
    if (Object::op_Implicit(part))
        part->get_gameObject()->SetActive(active);
}

void SetText(SdfText::SdfTextMesh* text, const std::string& value)
{
    if (Object::op_Implicit(text))
        text->set_text(String::New(value.c_str()));
}

// Whole numbers as the player reads them ("120", not "120.0").
std::string DistanceText(float distance) { return std::to_string(static_cast<int64_t>(distance)); }

void SlideX(VexilEngine::Component* part, float x, float time, float delay = 0.0f)
{
    if (!Object::op_Implicit(part))
        return;
    // MoveBy is relative to where the part stands when the tween runs, so opposite distances
    // cancel out: Tot shifts a panel by offscreenAmount and slides it back by the same amount.
    HashTween::MoveBy(part->get_gameObject(), HashTween::HashOf(EndKey("x"), BoxValue(x), EndKey("time"),
                                                                BoxValue(time), EndKey("delay"), BoxValue(delay)));
}

// A button rising into view from below.
void RiseButton(FingerTappable* button)
{
    if (!Object::op_Implicit(button))
        return;
    // The rise of 10 undoes the drop of 10 that Tot gives both buttons at its start; change one
    // and the other has to follow. Go leaves the buttons inactive, hence the activation first.
    button->get_gameObject()->SetActive(true);
    HashTween::MoveBy(button->get_gameObject(),
                      HashTween::HashOf(EndKey("y"), BoxValue(10.0f), EndKey("islocal"), BoxValue(true), EndKey("time"),
                                        BoxValue(0.5f), EndKey("easetype"), BoxValue(EaseType::easeOutBack)));
}

void SetButtonColliders(FingerTappable* button, bool on)
{
    if (!Object::op_Implicit(button))
        return;
    // A button may carry a 3D or a 2D collider, so whichever is present is switched.
    if (auto* collider = button->GetComponent<VexilEngine::Collider>(); Object::op_Implicit(collider))
        collider->set_enabled(on);
    if (auto* collider2D = button->GetComponent<VexilEngine::Collider2D>(); Object::op_Implicit(collider2D))
        collider2D->set_enabled(on);
}

// Adds the seconds spent in this scene to the dungeon's total, unless the dungeon is time-locked.
// It has to be called before the next level is loaded, since the clock it reads counts from the
// load of the current one.
void AddSceneTimeUnlessLocked(ThePlayer* player, Dungeon* dungeon)
{
    if (player == nullptr || dungeon == nullptr || dungeon->Template == nullptr)
        return;
    const int32_t index = dungeon->Template->DungeonIndex;
    if (!player->IsDungeonTimeLocked(index))
        player->AddSceneTime(index, VexilEngine::Time::get_timeSinceLevelLoad());
}

}  // namespace

void TwentyEndLevel::Ctor()
{
    offscreenAmount = 10.0f;
    // Go clears this list without a null check, so it has to exist from construction on.
    completedQuests = Transil::List<Quest*>::New();
    m_SuccessPitch = 1.0f;
}

// Turns the distance run into the whole number that is shown and compared, two for each unit run:
// 12.2 becomes 24.4 and gives 24, while 12.25 becomes 24.5 and gives 25.
int32_t TwentyEndLevel::RunDistance(float totalDistanceRan)
{
    // std::round rounds halves away from zero; the doubling is exact in double.
    return static_cast<int32_t>(std::round(2.0 * static_cast<double>(totalDistanceRan)));
}

// Books the run in a fixed order: quests first, then the profile's totals, the kept specials and
// the potions, then one save, and last the controller's dead flag. The record and the controller
// may each be missing; the parts that need them are skipped or count as zero.
void TwentyEndLevel::SettleRun(InteractionController* controller, DungeonCompleteData* record)
{
    if (record != nullptr)
        RunEventLog::Event("NotifyDungeonComplete(distance {0}, segment {1})", record->DistanceTravelled,
                           record->FinalSegment);
    if (QuestObserver* quests = QuestObserver::Get(); Object::op_Implicit(quests))
        quests->NotifyDungeonComplete(record);
    ThePlayer* player = ThePlayer::Get();
    // Without a profile there is nothing to book on, but the controller is still marked dead so
    // that the run ends.
    if (!Object::op_Implicit(player) || player->data == nullptr) {
        EndLogError("The run ended without a profile: nothing of it is kept");
        if (Object::op_Implicit(controller))
            controller->dead = true;
        return;
    }
    PlayerData* data = player->data;
    if (Object::op_Implicit(controller))
        data->TotalTilesSmashed += controller->TilesSmashed;
    const int32_t travelled = record != nullptr ? record->DistanceTravelled : 0;
    // The metres left on the investment go down by the distance travelled and stop at 0: with 100
    // left, a run of 120 leaves 0 and not -20.
    if (data->CurrentInvestment != nullptr)
        data->CurrentInvestment->MetersRemaining = std::max(data->CurrentInvestment->MetersRemaining - travelled, 0);
    Repository* repo = Repository::Get();
    TheGrid* grid = TheGrid::Get();
    // The specials still on the board are kept for later, provided the satchel's quest is
    // complete.
    if (Object::op_Implicit(repo) && EffectsQuestComplete(repo->SatchelUnlockQuestID) && Object::op_Implicit(grid)) {
        if (data->savedItems == nullptr)
            data->savedItems = Transil::List<SpecialType>::New();
        TileList* specials = grid->GetAllBlocksOfType(TileType::Special);
        // kMostSavedSpecials bounds how many this run adds to the list; a board with fewer
        // specials gives what it has.
        const int32_t count = specials != nullptr ? std::min(specials->get_Count(), kMostSavedSpecials) : 0;
        for (int32_t i = 0; i < count; ++i)
            data->savedItems->Add(specials->get_Item(i)->SpecialType);
    }
    player->DecrementPotions();
    // The settlement saved before the totals, the kept specials and the potions changed: save them too, or a
    // game killed on the end screen would lose them and hand the kept specials out a second time.
    player->Flush();
    if (Object::op_Implicit(controller))
        controller->dead = true;
}

// Returns null after logging an error when the registry has no end screen prefab, so a caller has
// to expect to get none.
TwentyEndLevel* TwentyEndLevel::ShowEndScreen(float totalDistanceRan)
{
    RunPrefabs* prefabs = RunPrefabs::Get();
    if (!Object::op_Implicit(prefabs) || !Object::op_Implicit(prefabs->TwentyEndLevel)) {
        EndLogError("The prefab registry has no end screen (no prefab named TwentyEndLevel): the run ends without one");
        return nullptr;
    }
    auto* screen = Transil::Cast<TwentyEndLevel>(Object::Instantiate(
        prefabs->TwentyEndLevel, Vector3{0.0f, 0.0f, -50.0f}, VexilEngine::Quaternion::get_identity()));
    // The distance has to be in place before Go, which starts the tally that reads it.
    screen->m_TotalDistanceRan = totalDistanceRan;
    RunEventLog::Event("EndScreen(distance {0})", RunDistance(totalDistanceRan));
    screen->Go();
    return screen;
}

namespace {

// The main camera's x in the rig the end screen is parented to; 0 without either.
float EndCameraXInRig(GameObject* rig)
{
    VexilEngine::Camera* camera = VexilEngine::Camera::get_main();
    if (!Object::op_Implicit(rig) || !Object::op_Implicit(camera))
        return 0.0f;
    return rig->get_transform()->InverseTransformPoint(camera->get_transform()->get_position()).x;
}

// The lane run on under the view the camera moves to: rooms appended until the last one reaches past the view's
// right edge once the rig has moved by `step` (at most four, a room being wider than a fourth of any view).
void EndLaneUnderView(float step)
{
    // Does nothing unless there is a lane with at least one room and an orthographic camera; a
    // room width of 0 or less is refused because appending such rooms would gain no ground.
    RoomController* lane = RoomController::Get();
    VexilEngine::Camera* camera = VexilEngine::Camera::get_main();
    if (!Object::op_Implicit(lane) || !Object::op_Implicit(camera) || !camera->get_orthographic() ||
        !Object::op_Implicit(lane->LastGeneratedRoom) || lane->RoomXSize <= 0.0f)
        return;
    // Half the width of an orthographic view is its size times its aspect. With the camera at x 0,
    // a step of 16, size 5 and aspect 1.6, the right edge will be at 0 + 16 + 8 = 24.
    const float right =
        camera->get_transform()->get_position().x + step + camera->get_orthographicSize() * camera->get_aspect();
    // A first estimate from the room's position and width, replaced by the actual right edge of
    // the corridor's picture when it has a renderer.
    float reach = lane->LastGeneratedRoom->get_transform()->get_position().x + lane->RoomXSize;
    if (auto* sprite = lane->LastGeneratedRoom->CorridorSprite; Object::op_Implicit(sprite))
        if (auto* renderer = sprite->GetComponent<VexilEngine::Renderer>(); Object::op_Implicit(renderer))
            reach = renderer->get_bounds().get_max().x;
    // For a right edge of 24, a reach of 5 and rooms 10 wide, the reach goes 5, 15, 25 and two
    // rooms are added.
    for (int added = 0; added < 4 && reach < right; ++added) {
        lane->AppendRoom();
        reach += lane->RoomXSize;
    }
}

}  // namespace

// Sets the scene up and starts the tally. The order matters in places: the screen joins the camera
// rig before the rig moves, and the earlier bests are read before Tot can overwrite them.
void TwentyEndLevel::Go()
{
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->PlayMusic(EndKey("WinLoop"));
    PrefabManager* prefabs = PrefabManager::Get();
    if (Object::op_Implicit(prefabs) && Object::op_Implicit(prefabs->BigFlash))
        Transil::Cast<FullScreenFlash>(Object::Instantiate(prefabs->BigFlash))->Flash();
    GameObject* cameraParent = GameObject::Find(EndKey("CameraParent"));
    // As a child of the rig the screen travels with the camera, so it stays in view during the
    // step to the side.
    if (Object::op_Implicit(cameraParent))
        get_transform()->set_parent(cameraParent->get_transform());
    // The distance the view moves to the right: 8 in portrait, 16 in landscape.
    float cameraStep = 8.0f;
    if (Locator::Portrait()) {
        Translate(DungeonBestHeader, -0.2f, 0.1f);
        Translate(AllTimeBestHeader, -0.3f, 0.1f);
    } else {
        // Centred on the camera: its place in the rig (the rig's own middle in this scene).
        ExtensionMethods::SetLocalX(get_transform(), EndCameraXInRig(cameraParent));
        if (Object::op_Implicit(WinTextParent))
            WinTextParent->get_transform()->Translate(0.0f, -1.4f, 0.0f);
        Translate(DungeonBestHeader, -3.0f, -2.0f);
        Translate(AllTimeBestHeader, 2.5f, -2.0f);
        cameraStep = 16.0f;
        // The run's quest cards beside the board stay behind as the view moves on, and would stand cut at the
        // screen's left edge: the end screen lists the quests itself.
        if (auto* reminder = Object::FindObjectOfType<LandscapeQuestReminder>(); Object::op_Implicit(reminder))
            reminder->get_gameObject()->SetActive(false);
        EndLaneUnderView(cameraStep);
    }
    player = ThePlayer::Get();
    repo = Repository::Get();
    CurrentDungeon = Dungeon::GetCurrentDungeon();
    String* dungeonName = Object::op_Implicit(CurrentDungeon) && CurrentDungeon->Template != nullptr
                              ? CurrentDungeon->Template->DungeonName
                              : EndKey("");
    // The bests as they stood before this tally. Tot compares the new distance with these copies,
    // and they are what the screen shows until a record replaces them.
    if (Object::op_Implicit(player)) {
        previousDungeonBest = static_cast<float>(player->GetBestDungeonDistance(dungeonName));
        previousAllTime = static_cast<float>(player->GetAllTimeDistance());
    }
    SetText(DungeonBestValue, DistanceText(previousDungeonBest));
    SetText(DungeonBestHeader, String::ToUtf8(dungeonName) + "\nBest Distance");
    SetText(AllTimeBestText, DistanceText(previousAllTime));
    for (SdfText::SdfTextMesh* text : {DungeonBestHeader, DungeonBestValue, AllTimeBestHeader, AllTimeBestText}) {
        if (!Object::op_Implicit(text))
            continue;
        // The texts start fully transparent, so nothing flashes up before their fade begins.
        text->set_color(ExtensionMethods::WithA(text->get_color(), 0.0f));
        text->get_gameObject()->AddComponent<FadeText>()->SetParams(0.0f, 1.0f, 0.2f, 0.7f);
    }
    // The move ignores the time scale, so it also completes when the game's time is slowed or
    // stopped.
    if (Object::op_Implicit(cameraParent))
        HashTween::MoveBy(
            cameraParent,
            HashTween::HashOf(EndKey("x"), BoxValue(cameraStep), EndKey("ignoretimescale"), BoxValue(true),
                              EndKey("easetype"), BoxValue(EaseType::easeOutCirc), EndKey("time"), BoxValue(1.0f)));
    if (auto* background = Object::FindObjectOfType<BackgroundLoader>();
        Object::op_Implicit(background) && Object::op_Implicit(background->backgroundTile)) {
        // After half a second the backdrop drifts 200 units to the left over 100 s, a steady 2
        // units per second.
        TileBack = background->backgroundTile->get_gameObject();
        HashTween::MoveBy(
            TileBack, HashTween::HashOf(EndKey("x"), BoxValue(-200.0f), EndKey("easetype"), BoxValue(EaseType::linear),
                                        EndKey("delay"), BoxValue(0.5f), EndKey("time"), BoxValue(100.0f)));
    }
    // Collected afresh on each call. The number of completed quests decides the button's label and
    // handler below, and the list is later handed to the reward screen.
    completedQuests->Clear();
    Transil::List<Quest*>* included =
        Object::op_Implicit(CurrentDungeon) ? CurrentDungeon->CurrentlyIncludedQuests : nullptr;
    if (included != nullptr)
        for (Quest* quest : *included)
            if (quest != nullptr && quest->IsQuestComplete())
                completedQuests->Add(quest);
    // With a completed quest the home button becomes the collect button and retry gets no handler;
    // otherwise both buttons are wired to their plain meaning. A button therefore has one handler
    // at most.
    if (completedQuests->get_Count() > 0) {
        SetButtonLabel(returnHomeButton, completedQuests->get_Count() == 1 ? "Collect\nReward" : "Collect\nRewards");
        if (Object::op_Implicit(returnHomeButton))
            returnHomeButton->add_OnTap(Transil::NewDelegate<EventHandler, &TwentyEndLevel::collectReward_OnTap>(this));
    } else {
        if (Object::op_Implicit(retryDungeonButton))
            retryDungeonButton->add_OnTap(
                Transil::NewDelegate<EventHandler, &TwentyEndLevel::retryDungeon_OnTap>(this));
        if (Object::op_Implicit(returnHomeButton))
            returnHomeButton->add_OnTap(
                Transil::NewDelegate<EventHandler, &TwentyEndLevel::returnHomeButton_OnTap>(this));
    }
    // Both stay hidden while the results are counted out; RiseButton activates them again at the
    // end of Tot.
    SetActive(returnHomeButton, false);
    SetActive(retryDungeonButton, false);
    m_Tally = StartCoroutine(Tot());
}

void TwentyEndLevel::SetButtonLabel(FingerTappable* button, const char* text)
{
    if (!Object::op_Implicit(button))
        return;
    if (auto* label = button->GetComponentInChildren<SdfText::SdfTextMesh>(); Object::op_Implicit(label))
        label->set_text(String::New(text));
}

// Each chime sounds higher than the last: 1.0, 1.2, 1.4 and so on. Tot resets the pitch before the
// quests, and the distance records carry on from where the quests left it.
void TwentyEndLevel::Chime()
{
    EffectsPlay("QuestComplete", m_SuccessPitch);
    m_SuccessPitch += 0.2f;
}

void TwentyEndLevel::BounceWinText()
{
    if (!Object::op_Implicit(WinText))
        return;
    Bouncedown* bounce = WinText->get_gameObject()->AddComponent<Bouncedown>();
    // Up by 0.25 and down by 0.25, each in 0.15 s, so the text ends at its starting height and
    // repeated bounces do not shift it.
    bounce->distanceUp = 0.25f;
    bounce->timeToApex = 0.15f;
    bounce->distanceDown = 0.25f;
    bounce->timeToBottom = 0.15f;
}

// Leaves a token object for a later scene when a rescue or one of the two named artifacts was
// completed. gennedToken is shared by the calls of one tally, so just the first quest that
// qualifies makes a token.
void TwentyEndLevel::MaybeMakeToken(Quest* quest, bool& gennedToken)
{
    if (gennedToken)
        return;
    const bool rescue = quest->questType == QuestType::Rescue;
    const bool upgrade = quest->questType == QuestType::Artifact && quest->UnlockInformation != nullptr &&
                         (quest->UnlockInformation->Equals(EndKey("Brackel Masts")) ||
                          quest->UnlockInformation->Equals(EndKey("Cloudwoven Sails")));
    if (!rescue && !upgrade)
        return;
    auto* holder = Transil::New<GameObject>(EndKey("TrialResultsToken"));
    TrialResultsToken* token = holder->AddComponent<TrialResultsToken>();
    // The token has to outlive this scene, as each way off the end screen can go through a level
    // load.
    Object::DontDestroyOnLoad(holder);
    if (rescue)
        token->didRescue = true;
    else
        token->BoatUpgrade = true;
    gennedToken = true;
}

// Plays the results as a timed sequence: panels slide in, each quest is marked as won or lost, the
// first run's lesson may appear, the distances are compared with the earlier bests, and then the
// buttons rise. The waits between the steps set the pace.
Transil::Enumerator TwentyEndLevel::Tot()
{
    Transil::List<Quest*>* selectedQuests =
        Object::op_Implicit(CurrentDungeon) ? CurrentDungeon->CurrentlyIncludedQuests : nullptr;
    const int32_t selectedCount = selectedQuests != nullptr ? selectedQuests->get_Count() : 0;
    Transil::List<SingleQuestPanel*>* finalPanels = Transil::List<SingleQuestPanel*>::New();
    bool totalFail = true;
    const int32_t panelCount = questPanels != nullptr ? questPanels->get_Count() : 0;
    // Panels and quests are paired by index. Panels beyond the number of quests are switched off,
    // and quests beyond the number of panels are not shown.
    for (int32_t i = 0; i < panelCount; ++i) {
        SingleQuestPanel* panel = questPanels->get_Item(i);
        if (!Object::op_Implicit(panel))
            continue;
        // Moved out of view by offscreenAmount, to be slid back by the same amount below.
        Translate(panel, offscreenAmount, 0.0f);
        if (i < selectedCount) {
            Quest* quest = selectedQuests->get_Item(i);
            panel->underlyingQuest = quest;
            panel->ShowQuestStats(quest);
            finalPanels->Add(panel);
        } else {
            panel->get_gameObject()->SetActive(false);
        }
    }
    // Lowered by the 10 units that RiseButton later brings them back up.
    Translate(returnHomeButton, 0.0f, -10.0f);
    Translate(retryDungeonButton, 0.0f, -10.0f);
    if (Object::op_Implicit(background)) {
        background->set_color(Color{0.0f, 0.0f, 0.0f, 0.0f});
        background->get_gameObject()->AddComponent<FadeSprite>()->SetParams(0.0f, 0.65f, 0.4f);
    }
    co_yield EndWait(0.5f);
    for (SingleQuestPanel* panel : *finalPanels) {
        SlideX(panel, -offscreenAmount, 0.2f);
        co_yield EndWait(0.15f);
    }
    co_yield EndWait(0.6f);
    bool gennedToken = false;
    m_SuccessPitch = 1.0f;
    // When no shown quest was completed, the pause per quest is halved: three failures take 0.6 s
    // instead of 1.2 s.
    bool speedthrough = true;
    for (SingleQuestPanel* panel : *finalPanels)
        if (panel->underlyingQuest != nullptr && panel->underlyingQuest->IsQuestComplete())
            speedthrough = false;
    // Each completed quest enlarges the title by a further 0.06: after three it stands at 1.18.
    // The tween scales to an absolute size, so the running total is kept here.
    float scaleTarget = 1.0f;
    for (SingleQuestPanel* panel : *finalPanels) {
        Quest* quest = panel->underlyingQuest;
        if (quest != nullptr && quest->IsQuestComplete()) {
            // One completed quest among the panels is enough to switch the ending from the retry
            // and home buttons to the collect button alone.
            totalFail = false;
            panel->SyncToSuccess();
            Chime();
            BounceWinText();
            scaleTarget += 0.06f;
            if (Object::op_Implicit(WinText))
                HashTween::ScaleTo(
                    WinText->get_gameObject(),
                    HashTween::HashOf(EndKey("scale"), BoxValue(Vector3{scaleTarget, scaleTarget, scaleTarget}),
                                      EndKey("time"), BoxValue(0.1f), EndKey("easetype"),
                                      BoxValue(EaseType::easeOutSuperBack)));
            MaybeMakeToken(quest, gennedToken);
        } else {
            EffectsPlay("QuestFail");
            panel->SyncToFail();
        }
        co_yield EndWait(speedthrough ? 0.2f : 0.4f);
    }
    if (Object::op_Implicit(player) && !player->HasDoneTutorial(6)) {
        co_yield EndWait(1.5f);
        // Raised before the lesson is spawned, so a lesson that clears it at once does not have
        // that undone. The loop near the end waits on this flag.
        TutorialTweaks = true;
        if (TutorialBase::Spawn(6) == nullptr) {
            // Without the lesson nothing would ever clear the flag and the collect button would never show.
            EndLogError("The first run's lesson is missing from the prefab registry");
            TutorialTweaks = false;
        }
    }
    // The whole number is taken before the comparisons, so that the shown and stored values agree
    // with the decision. Equalling a best is not a record.
    m_ThisDistance = RunDistance(m_TotalDistanceRan);
    const Color green{0.0f, 1.0f, 0.0f, 1.0f};
    if (static_cast<float>(m_ThisDistance) > previousDungeonBest) {
        if (Object::op_Implicit(player) && player->data != nullptr && Object::op_Implicit(CurrentDungeon) &&
            CurrentDungeon->Template != nullptr) {
            // A profile may have no table of bests yet, so it is created on the first record. The
            // entry changes just the profile in memory here; the home and restart handlers flush
            // it.
            if (player->data->BestDistances == nullptr)
                player->data->BestDistances = Transil::Dictionary<String*, int32_t>::New();
            player->data->BestDistances->set_Item(CurrentDungeon->Template->DungeonName, m_ThisDistance);
        }
        Chime();
        BounceWinText();
        if (Object::op_Implicit(DungeonBestValue)) {
            SetText(DungeonBestValue, std::to_string(m_ThisDistance));
            DungeonBestValue->set_color(green);
            Helpers::SwellText(DungeonBestValue, false, false, false);
        }
        co_yield EndWait(0.3f);
    }
    // The all-time record is judged on its own, so one run can celebrate both. This branch changes
    // the display and stores nothing.
    if (static_cast<float>(m_ThisDistance) > previousAllTime) {
        Chime();
        BounceWinText();
        if (Object::op_Implicit(AllTimeBestText)) {
            SetText(AllTimeBestText, std::to_string(m_ThisDistance));
            AllTimeBestText->set_color(green);
            Helpers::SwellText(AllTimeBestText, false, false, false);
        }
        co_yield EndWait(0.3f);
    }
    if (totalFail) {
        RiseButton(returnHomeButton);
        RiseButton(retryDungeonButton);
    } else {
        while (TutorialTweaks)
            co_yield nullptr;
        // The button stands alone in this ending, so it is centred before it rises.
        if (Object::op_Implicit(returnHomeButton))
            ExtensionMethods::SetLocalX(returnHomeButton->get_transform(), 0.0f);
        RiseButton(returnHomeButton);
    }
    // Marks the tally as finished.
    m_Tally = nullptr;
}

// Sends the panels off one after another, then the two buttons, and returns the seconds until the
// last button has dropped. Three panels give a delay of 0.15, so the result is 0.15 + 0.1 + 0.3 =
// 0.55. Both callers wait that long before they go on.
float TwentyEndLevel::TweenStuffAway()
{
    float delay = 0.0f;
    if (questPanels != nullptr)
        for (SingleQuestPanel* panel : *questPanels) {
            delay += 0.05f;
            SlideX(panel, -offscreenAmount, 0.6f, delay);
        }
    auto drop = [](FingerTappable* button, float at) {
        if (!Object::op_Implicit(button))
            return;
        HashTween::MoveBy(
            button->get_gameObject(),
            HashTween::HashOf(EndKey("y"), BoxValue(-100.0f), EndKey("time"), BoxValue(0.3f), EndKey("delay"),
                              BoxValue(at), EndKey("easetype"), BoxValue(EaseType::easeOutBack)));
    };
    // The retry button leaves first and the home button 0.05 s after it, both behind the last
    // panel's start.
    drop(retryDungeonButton, delay + 0.05f);
    drop(returnHomeButton, delay + 0.1f);
    return delay + 0.1f + 0.3f;
}

void TwentyEndLevel::collectReward_OnTap(Transil::Object*, EventArgs*) { StartCoroutine(HandleCollect()); }

void TwentyEndLevel::retryDungeon_OnTap(Transil::Object*, EventArgs*)
{
    // A second tap must not start a second restart.
    SetButtonColliders(retryDungeonButton, false);
    SetButtonColliders(returnHomeButton, false);
    StartCoroutine(HandleRestartDungeon());
}

// HandleCollect also calls this directly with null arguments when there is no reward screen, so it
// must not come to depend on the sender or the event.
void TwentyEndLevel::returnHomeButton_OnTap(Transil::Object*, EventArgs*)
{
    // Added before the flush, so that this scene's time is part of what is saved.
    AddSceneTimeUnlessLocked(player, CurrentDungeon);
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->StopMusic();
    if (Object::op_Implicit(player))
        player->Flush();
    PurgeDungeonToken();
    VexilEngine::Application::LoadLevel(EndKey("Overworld"));
}

// Clears the screen away and puts the reward screen in its place, passing on the completed quests.
Transil::Enumerator TwentyEndLevel::HandleCollect()
{
    co_yield EndWait(TweenStuffAway());
    ProfilePrefabs* prefabs = ProfilePrefabs::Get();
    if (!Object::op_Implicit(prefabs) || !Object::op_Implicit(prefabs->RewardAnimationScreen)) {
        // The quests were settled and saved already: without the screen the player still goes home.
        EndLogError(
            "The prefab registry has no reward screen (no prefab named RewardAnimationScreen): the rewards cannot be "
            "shown");
        returnHomeButton_OnTap(nullptr, nullptr);
        co_return;
    }
    // No yield may be placed between this and the end of the method: the lines below still read
    // this object's position and parent to place the reward screen.
    Object::Destroy(get_gameObject());
    Vector3 at = get_transform()->get_position();
    at.z += 1.0f;
    auto* rewards = Transil::Cast<RewardAnimationScreen>(
        Object::Instantiate(prefabs->RewardAnimationScreen, at, VexilEngine::Quaternion::get_identity()));
    // Sharing this screen's parent keeps the rewards in the camera rig, where the player is
    // looking after the side step.
    rewards->get_transform()->set_parent(get_transform()->get_parent());
    rewards->rewardList = completedQuests;
}

// Starts the same dungeon again once the screen has cleared: the profile is flushed, the dungeon
// is put back to its snapshot and the run's scene is loaded.
Transil::Enumerator TwentyEndLevel::HandleRestartDungeon()
{
    co_yield EndWait(TweenStuffAway());
    if (Object::op_Implicit(player))
        player->Flush();
    String* track = nullptr;
    if (Object::op_Implicit(CurrentDungeon)) {
        // The dungeon is restored before a track is rolled, so the roll works on the restored
        // state. Without a dungeon the track stays null and the music is left as it is.
        CurrentDungeon->RestoreFromSnapshot();
        track = CurrentDungeon->RollTrack();
    }
    AddSceneTimeUnlessLocked(player, CurrentDungeon);
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox) && track != nullptr)
        jukebox->PlayMusic(track);
    VexilEngine::Application::LoadLevel(EndKey("DungeonRun"));
}

// Forwards to the reward screen's version, so that going home from here and from there drops the
// dungeon token in the same way.
void TwentyEndLevel::PurgeDungeonToken() { RewardAnimationScreen::PurgeDungeonToken(); }

}  // namespace Game
