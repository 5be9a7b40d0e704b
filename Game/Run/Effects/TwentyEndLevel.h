#pragma once
// The run's end. SettleRun is what the run controller does to the profile in the frame the party's progress
// runs out (the quest settlement, the tiles smashed, the investment's metres, the saved specials, the potions,
// then a second save so that none of it is lost when the game is killed on the end screen); ShowEndScreen makes
// the end screen, TwentyEndLevel: the distance against the bests, the run's quests ticked off one by one, the
// results token for the hub, and the way out (collect, or home and retry).

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct Dungeon;
struct DungeonCompleteData;
struct EventArgs;
struct FingerTappable;
struct InteractionController;
struct Quest;
struct Repository;
struct SingleQuestPanel;
struct ThePlayer;

struct TrialResultsToken;

using EndQuestPanels = Transil::List<SingleQuestPanel*>*;
using EndQuests = Transil::List<Quest*>*;

struct TwentyEndLevel : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TwentyEndLevel);
    TRANSIL_DECLARE_FIELD(FingerTappable*, retryDungeonButton, .Flags(Transil::kFieldPublic));
    // Becomes the collect button when a quest was met.
    TRANSIL_DECLARE_FIELD(FingerTappable*, returnHomeButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, background, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, TileBack, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Repository*, repo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ThePlayer*, player, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Dungeon*, CurrentDungeon, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, WinText, .Flags(Transil::kFieldPublic));
    // In display order.
    TRANSIL_DECLARE_FIELD(EndQuestPanels, questPanels, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(EndQuests, completedQuests, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, WinTextParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, DungeonBestHeader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, DungeonBestValue, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, AllTimeBestHeader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, AllTimeBestText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, previousDungeonBest, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, previousAllTime, .Flags(Transil::kFieldPublic));
    // How far to the right the quest panels wait before they slide in.
    TRANSIL_DECLARE_FIELD(float, offscreenAmount, .Flags(Transil::kFieldPublic));
    // Set while the first run's lesson shows; the lesson clears it.
    TRANSIL_DECLARE_FIELD(bool, TutorialTweaks, .Flags(Transil::kFieldPublic));
    // The distance the tally settled on, and the chime's next pitch (both readable once the tally ran).
    // The lane's distance ran when the run ended (the rooms stand still from then on).
    TRANSIL_DECLARE_FIELD(float, m_TotalDistanceRan);
    TRANSIL_DECLARE_FIELD(int32_t, m_ThisDistance);
    TRANSIL_DECLARE_FIELD(float, m_SuccessPitch);
    // The tally's run, for a test to wait on (null before Go and once it ended).
    TRANSIL_DECLARE_FIELD(VexilEngine::Coroutine*, m_Tally);

    void Ctor();
    // Once, right after the run controller made the screen.
    void Go();
    Transil::Enumerator Tot();
    // Slides panels and buttons away; the seconds that takes.
    float TweenStuffAway();
    void collectReward_OnTap(Transil::Object* sender, EventArgs* e);
    void retryDungeon_OnTap(Transil::Object* sender, EventArgs* e);
    void returnHomeButton_OnTap(Transil::Object* sender, EventArgs* e);
    Transil::Enumerator HandleCollect();
    Transil::Enumerator HandleRestartDungeon();
    // Destroys the carrier of every dungeon token in the scene, so the hub starts without a pending dungeon.
    static void PurgeDungeonToken();

    // The run's distance: twice the distance ran, to the nearest whole number, halves away from zero.
    static int32_t RunDistance(float totalDistanceRan);
    // The profile's side of the run's end, in this order: the quest settlement (which saves), the tiles smashed,
    // the investment's metres less the distance travelled (never below 0), the board's first five specials kept
    // for the next run once the satchel's quest is complete, the potions one run less; then the profile is saved
    // again, since everything after the settlement's save would otherwise be lost to a kill on the end screen
    // (and the kept specials would be back on the next board). Ends by setting the controller's dead flag.
    static void SettleRun(InteractionController* controller, DungeonCompleteData* record);
    // The prefab registry's end screen at (0, 0, -50), already gone through Go, for the distance the rooms ran
    // (RoomController's totalDistanceRan); null (logged) without a prefab.
    static TwentyEndLevel* ShowEndScreen(float totalDistanceRan);

    // The results token's rules for one met quest, in panel order: a Rescue quest, or an Artifact quest of the
    // boat's masts or sails, leaves a token that survives the scene change, unless one was made already.
    static void MaybeMakeToken(Quest* quest, bool& gennedToken);

private:
    void SetButtonLabel(FingerTappable* button, const char* text);
    void Chime();
    void BounceWinText();
};

}  // namespace Game
