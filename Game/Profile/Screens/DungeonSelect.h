#pragma once
// The helm's dungeon select: the dungeon the boat lies at with its header (quality and difficulty counters, the
// active modifiers) and a column of up to three objectives the player adds to the coming run; the neighbouring
// dungeons after the flight, the one-step advance before it once every objective is done; the run scene loaded in
// the background from the first dungeon shown and let in by the start button after a transition of at least one
// second. Unused, the screen waits at (1000, 1000, 1000).
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/DungeonModel.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct DungeonModifierTemplate;
struct EventArgs;
struct FancyCounter;
struct FingerTappable;
struct OfferingResult;
struct Quest;
struct Repository;
struct SimpleButton;
struct SingleQuestPanel;

struct DungeonHeader : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(DungeonHeader);
    TRANSIL_DECLARE_FIELD(Transil::List<SdfText::SdfTextMesh*>*, challengeModMeshes, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FancyCounter*, qualityCounter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FancyCounter*, difficultyCounter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<Quest*>*, CurrentlyIncludedQuests, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, lastDifficulty, .Flags(Transil::kFieldPublic));

    void Ctor();
    // With a quest (one added or removed) the counters count to the dungeon's values in 0.2 to 0.8 s by the
    // quest's change; without one they are set at once. Then the modifier lines.
    void LoadToDungeon(Dungeon* dungeon, Quest* quest, bool quiet);
    void DoModifiers(ModifierList* modifiers, bool silent);
    void SilentUpdateModifiers(ModifierList* modifiers) { DoModifiers(modifiers, true); }
    void BoostQuality(bool quiet, float value, float duration);
    void BoostDifficulty(float value, float duration);
    // A line newly shown (not silent) chimes and punches.
    void SyncModifier(DungeonModifierTemplate* modifier, SdfText::SdfTextMesh* line, bool silent);
};

struct DungeonSelectGui : ClosableGui {
    TRANSIL_CLASS(DungeonSelectGui);
    TRANSIL_DECLARE_FIELD(FingerTappable*, BackButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, StartRunButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, DungeonNameMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Dungeon*, theDungeon, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(DungeonHeader*, dungeonHeader, .Flags(Transil::kFieldPublic));
    // The priory's answer for the next run, null until it is given.
    TRANSIL_DECLARE_FIELD(OfferingResult*, Offering, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Repository*, repo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, AddQuestButton, .Flags(Transil::kFieldPublic));
    // The pending load of the run scene, held back until activated; null while none is pending.
    TRANSIL_DECLARE_FIELD(VexilEngine::AsyncOperation*, LoadOp, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, NextDungeonButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, PreviousDungeonButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentlyDockedAt, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, AllQuestsMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, FakePravik, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationClip*, switchAnim, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, doneOneTime, .Flags(Transil::kFieldPublic));
    // The hub's flight confirmation, made from this prefab by the hub's hooks.
    TRANSIL_DECLARE_FIELD(VexilEngine::TransilBehaviour*, ConfirmerPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<Quest*>*, nextQuests, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentlyDisplayedQuests, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<SingleQuestPanel*>*, currentQuestPanels, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DisableQuestRemove, .Flags(Transil::kFieldPublic));
    // Whether the next button advances the boat by one dungeon (all objectives done before the flight).
    TRANSIL_DECLARE_FIELD(bool, nextIsFullProgress, .Flags(Transil::kFieldPrivate));

    // Where the screen waits unused.
    static constexpr float kAway = 1000.0f;

    void Ctor();
    void Start();
    void Update() {}
    void GoLive();
    void Go();
    void LoadToDungeon(Dungeon* dungeon);
    void LoadQuests();
    // The dungeon's three lowest open objectives.
    Transil::List<Quest*>* GetObjectives();
    Transil::List<Quest*>* GetQuests();
    void SetMovementButtonAvailability();
    void AddQuestButton_OnTap(Transil::Object* sender, EventArgs* e);
    void AddQuestToDisplay(Quest* quest);
    void RemoveQuestFromDisplay(SingleQuestPanel* panel, bool animate, bool quiet);
    void PlaceSearchButton(bool immediate);
    // The search button's local y for the panels shown.
    float SearchButtonY();
    void StackQuests();
    void RestoreRot();
    void previousDungeon_OnTap(Transil::Object* sender, EventArgs* e);
    void nextDungeon_OnTap(Transil::Object* sender, EventArgs* e);
    void fullProgressNext_OnTap(Transil::Object* sender, EventArgs* e);
    void BackButtonOnOnTap(Transil::Object* sender, EventArgs* e);
    void StartRunButton_OnTap(Transil::Object* sender, EventArgs* e);
    void SilentBoostQuality(int32_t amount);
    // The back button's work.
    void CloseSlot() { BackButtonOnOnTap(nullptr, nullptr); }
    Transil::Enumerator CheckLoadOp();
    Transil::Enumerator LoadMainLevel();

private:
    void NextButton_OnTap(Transil::Object* sender, EventArgs* e);
    bool EastWindDone();
    void OpenFlightConfirmation();
    void SendAway();
    void AttachHandlers(bool attach);
    void AddHubTimeToDungeon(int32_t dungeonIndex);
};

}  // namespace Game
