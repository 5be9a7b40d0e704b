/*
 * Moves the boat through one number, CurrentArkXMod, its sideways offset from the resting place:
 * while AnchorUp is set, Update pushes it up with the current, and the boost coroutine started by
 * each stroke pulls it down. DoProgress is the script above them, a coroutine that strokes, waits
 * and reads the offset to decide when a leg is over. MakeReadyForProgess has to come first,
 * because it fills the boat, crew lists and resting place that the script uses, and then starts
 * it. The helm marker and the departure panel stand outside that motion: one follows the dock's
 * open quests, the other spawns the preflight or gives panning back.
 */
#include "Game/Hub/HubPrefabs.h"
#include "Game/Hub/Voyage/Progressor.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/BoatMob.h"
#include "Game/Hub/Boat/BoatShopkeeper.h"
#include "Game/Hub/Boat/NavPoint.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Hub/Finale/PreflightRunner.h"
#include "Game/Hub/Voyage/GoConfirmer.h"
#include "Game/Hub/Voyage/TheMap.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <string>

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

// Lists the methods the runtime knows by name. Stroke and ParticlesForSetting are called from C++
// alone here and are not in the list.
TRANSIL_DEFINE_CLASS(Progressor, "", "Progressor", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(MakeReadyForProgess);
    TRANSIL_METHOD(DoProgress);
    TRANSIL_METHOD(DoJumpModBoos);
    TRANSIL_METHOD(EverybodyJump);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(HelmNotifier, "", "HelmNotifier", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Sync);
    TRANSIL_METHOD(Recheck);
    TRANSIL_METHOD(ForceOn);
    TRANSIL_METHOD(ForceOff);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(GoConfirmer, "", "GoConfirmer", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(ConfirmGo_OnTap);
    TRANSIL_METHOD(CancelGo_OnTap);
}

Progressor* Progressor::instance = nullptr;

namespace {

// Switches drawing alone. The object stays active, so its Update and coroutines keep running while
// it is hidden. A dead part or one without a renderer is passed over.
void VoyageRenderer(VexilEngine::Component* part, bool enabled)
{
    if (!Alive(part))
        return;
    if (auto* renderer = part->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
        renderer->set_enabled(enabled);
}

// Kept apart from the renderer switch because the occluder's collider goes on at the start of the
// voyage, long before its picture is shown.
void VoyageCollider(VexilEngine::Component* part, bool enabled)
{
    if (!Alive(part))
        return;
    if (auto* collider = part->GetComponent<VexilEngine::Collider>(); Alive(collider))
        collider->set_enabled(enabled);
}

void VoyagePlay(const char* clip, float volume)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->Play(String::New(clip), volume);
}

// The anchor's object is activated before Play, since an animation does not run on an inactive
// object.
void VoyageAnchor(Ark* ark, const char* clip)
{
    if (Alive(ark) && Alive(ark->AnchorParent)) {
        ark->AnchorParent->get_gameObject()->SetActive(true);
        ark->AnchorParent->Play(String::New(clip));
    }
}

// The voyage's steps in the log, each "Voyage: " and the step.
void VoyageLog(const std::string& step) { VexilEngine::Debug::Log(String::New("Voyage: " + step)); }

// Gives a printable text for a null template or a null name, so the log lines need no checks of
// their own.
std::string VoyageName(DungeonTemplate* dungeon)
{
    return dungeon == nullptr || dungeon->DungeonName == nullptr ? std::string("no dungeon")
                                                                 : dungeon->DungeonName->ToUtf8();
}

}  // namespace

// A destroyed instance counts as missing and is searched for again, so the result follows a scene
// change. It is null when the scene holds no Progressor.
Progressor* Progressor::Get()
{
    if (!Alive(instance))
        instance = Object::FindObjectOfType<Progressor>();
    return instance;
}

// The cast cuts the fraction off: 25 * 0.7 is 17.5 and becomes 17. Values other than 0 and 1 get
// the full 25.
int32_t Progressor::ParticlesForSetting(int32_t particleCount)
{
    switch (particleCount) {
    case 0:
        return static_cast<int32_t>(25 * 0.4);
    case 1:
        return static_cast<int32_t>(25 * 0.7);
    default:
        return 25;
    }
}

// Needs a live CurrentArk, which is read without a check. The camera, character and helm marker
// may each be missing, and their steps are then skipped.
void Progressor::MakeReadyForProgess(Ark* CurrentArk)
{
    MainInputManager* input = MainInputManager::Get();
    const bool portrait = Locator::Portrait();
    if (Alive(input)) {
        StartCoroutine(input->DoCameraSeekYouAreResponsibleForReenablingPan(
            0.2f, portrait ? CurrentArk->RowAwayCameraPosition : CurrentArk->LandscapeRowAwayCameraPosition,
            portrait ? CurrentArk->RowAwayZoom : CurrentArk->LandscapeRowAwayZoom, false));
    }
    VoyageCollider(occluder, true);
    // Stays set for the whole voyage; DoProgress clears it as its last step.
    if (Alive(input))
        input->DisablePan = true;
    TheArk = CurrentArk;
    // Taken before the boat moves. Update adds the offset to this fixed place each frame, so
    // rounding errors do not build up in the boat's position.
    ArkIdealPosition = CurrentArk->get_transform()->get_localPosition();
    character = TrialCharacter::Get();
    WanderMobs = CurrentArk->WanderingMobs;
    Shopkeepers = Transil::New<Transil::List<BoatShopkeeper*>>();
    Transil::Array<BoatShopkeeper*>* keepers = Object::FindObjectsOfType<BoatShopkeeper>();
    for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(keepers); ++i)
        Shopkeepers->Add((*keepers)[i]);
    if (Alive(character)) {
        character->inBed = false;
        if (NavPoint* place = CurrentArk->CharacterProgressLocalPosition; Alive(place)) {
            character->get_transform()->set_localPosition(place->get_transform()->get_localPosition());
            character->currentNavPoint = place;
        }
        character->get_transform()->set_rotation(VexilEngine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    }
    // Started after the fields above are filled, because the coroutine reads TheArk, Shopkeepers
    // and WanderMobs from them.
    StartCoroutine(DoProgress());
    if (auto* marker = Object::FindObjectOfType<HelmNotifier>(); Alive(marker))
        marker->ForceOff();
}

// A boost lasts 1.8 seconds but strokes come 1.4 seconds apart, so two boosts overlap for about
// 0.4 seconds. That works because each coroutine keeps its progress in its own locals.
void Progressor::Stroke(int32_t particles)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox)) {
        jukebox->Play(String::New("Jump"), 0.3f);
        jukebox->PlayRow();
    }
    EverybodyJump();
    if (Alive(TheArk) && Alive(TheArk->RowForwardParticles))
        TheArk->RowForwardParticles->Emit(particles);
    StartCoroutine(DoJumpModBoos());
}

Transil::Enumerator Progressor::DoProgress()
{
    VoyageCollider(occluder, true);
    GameSettings* settings = SaveGameManager::GetGameSettings();
    // Without settings the value 2 is passed, which gives the full 25 particles.
    const int32_t particles = ParticlesForSetting(settings == nullptr ? 2 : settings->ParticleCount);
    co_yield nullptr;
    for (BoatMob* mob : *TheArk->WanderingMobs)
        if (Alive(mob))
            mob->StopWander();
    VoyagePlay("AnchorUp", 1.0f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    TheArk->SetCrewToTransitionPosition(Shopkeepers);
    VoyageAnchor(TheArk, "RaiseAnchor");
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.5f);
    // From here Update moves the boat. The two powers are set below without a yield in between, so
    // no frame runs with the values of an earlier leg.
    AnchorUp = true;
    Repository* repository = Repository::Get();
    ThePlayer* player = ThePlayer::Get();
    // The player's dock is already the destination by now: with CurrentlyDockedAt at 4, the boat
    // leaves dungeon 3 and arrives at 4.
    const int32_t dock = player->data->CurrentlyDockedAt;
    DungeonTemplate* previousDungeon = repository->GetDungeonByIndex(dock - 1);
    DungeonTemplate* currentDungeon = repository->GetDungeonByIndex(dock);
    // WaterPower is a drift in units per second, so a WaterBoostBonus of 2 gives 0.9. The boost
    // power starts from 80 and has the boat's bonus added.
    BoostPower = 80.0f + TheArk->ArkBoostBonus;
    WaterPower = TheArk->WaterBoostBonus * 0.45f;
    VoyageLog("anchor up at " + VoyageName(previousDungeon));
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.5f);
    int32_t strokes = 0;
    // The offset is tested once per stroke, after its wait, so the boat may be well past the limit
    // when the loop ends.
    while (CurrentArkXMod > ArkXModToSwitch) {
        // A boat whose strokes never beat the current would row for ever: past the bound it counts as out.
        if (strokes == kMaxStrokesOut) {
            // At 1.4 seconds a stroke, the bound of 40 ends the rowing out after about 56 seconds.
            VexilEngine::Debug::LogError(String::New("Voyage: the boat is not out of view after " +
                                                     std::to_string(kMaxStrokesOut) + " strokes"));
            break;
        }
        Stroke(particles);
        ++strokes;
        co_yield Transil::New<VexilEngine::WaitForSeconds>(1.4f);
    }
    VoyageLog("rowed out in " + std::to_string(strokes) + " strokes");
    VoyageRenderer(occluder, true);
    // One second of delay and one of fading add up to the two-second wait below, so the backdrop
    // is dark by the time the hub is changed behind it.
    if (Alive(occluder) && previousDungeon != nullptr) {
        occluder->SetSpriteByName(previousDungeon->TileBackName);
        auto* fadeToBlack = occluder->get_gameObject()->AddComponent<FadeTiledSprite>();
        fadeToBlack->spriteToFade = occluder;
        fadeToBlack->fadeDuration = 1.0f;
        fadeToBlack->fadeFrom = 0.0f;
        fadeToBlack->fadeTo = 1.0f;
        fadeToBlack->fadeDelay = 1.0f;
    }
    Stroke(25);
    TheMap* theMap = nullptr;
    HubPrefabs* prefabs = HubPrefabs::Get();
    // Without a prefab or a destination theMap stays null, and the steps that wait for it and fade
    // it are skipped.
    if (Alive(prefabs) && Alive(prefabs->Map) && currentDungeon != nullptr) {
        theMap = Object::Instantiate<TheMap>(prefabs->Map);
        theMap->TransitionToDungeon(currentDungeon);
        if (MainInputManager* input = MainInputManager::Get(); Alive(input) && Alive(input->CameraParent))
            theMap->get_transform()->set_parent(input->CameraParent->get_transform());
        // Set after the parent, because the position is meant relative to the camera's rig;
        // parenting afterwards would change the local values.
        theMap->get_transform()->set_localPosition(Vector3{0.0f, 0.0f, 150.0f});
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(2.0f);
    if (auto* loader = Object::FindObjectOfType<ArkLoader>(); Alive(loader) && currentDungeon != nullptr)
        loader->LoadToDungeon(currentDungeon);
    if (auto* marker = Object::FindObjectOfType<HelmNotifier>(); Alive(marker))
        marker->Recheck();
    // Yielding the started coroutine holds the voyage here until the map's route is drawn and the
    // player has touched the screen.
    if (Alive(theMap))
        co_yield StartCoroutine(theMap->WaitForCompleteInput());
    VoyageLog("the map touched");
    // The boat is put on the negative side of its resting place, and now the current carries it
    // in. At 0.8 it drifts 1.12 units in the 1.4 seconds between strokes, while each stroke still
    // pulls the offset down.
    CurrentArkXMod = -1.4f;
    BoostPower = 50.0f;
    WaterPower = 0.8f;
    if (Alive(occluder)) {
        auto* fadeToClear = occluder->get_gameObject()->AddComponent<FadeTiledSprite>();
        fadeToClear->spriteToFade = occluder;
        fadeToClear->fadeDuration = 1.0f;
        fadeToClear->fadeFrom = 1.0f;
        fadeToClear->fadeTo = 0.0f;
    }
    if (Alive(theMap))
        theMap->FadeAway(1.0f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.6f);
    Stroke(particles);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.4f);
    // Two seconds have passed since the one-second fade to clear began, so hiding the occluder
    // causes no visible jump.
    VoyageRenderer(occluder, false);
    // Counts the stroke made just above; the log adds one for the stroke after the loop. Three
    // passes give 1 + 3 + 1 = 5.
    strokes = 1;
    while (CurrentArkXMod < -0.2f) {
        TutorialBase::SpawnUnlessDone(14);
        Stroke(particles);
        ++strokes;
        co_yield Transil::New<VexilEngine::WaitForSeconds>(1.4f);
        // Each pass makes the current stronger by 0.04, or 0.056 units more drift per stroke,
        // while BoostPower stays at 50. This tips the balance towards the dock if the strokes hold
        // the boat back at first.
        WaterPower += 0.04f;
    }
    Stroke(particles);
    VoyageLog("rowed in to " + VoyageName(currentDungeon) + " in " + std::to_string(strokes + 1) + " strokes");
    VoyageAnchor(TheArk, "DropAnchor");
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    VoyagePlay("AnchorDown", 1.0f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.5f);
    if (Shaker* shaker = Shaker::Get(); Alive(shaker))
        shaker->RequestCameraShake(Vector3{0.0f, -0.35f, 0.0f}, 0.4f, JuicePriority::CriticallyImportant, true);
    // Update stops placing the boat from here on, so what is left of the last stroke's boost no
    // longer moves it.
    AnchorUp = false;
    VoyageLog("anchor down at " + VoyageName(currentDungeon));
    VoyageCollider(occluder, false);
    // The list dates from the start of the voyage and the hub has been loaded anew since, hence
    // the check on each keeper.
    for (BoatShopkeeper* keeper : *Shopkeepers)
        if (Alive(keeper))
            keeper->ContinueWander();
    for (BoatMob* mob : *WanderMobs)
        if (Alive(mob))
            mob->ContinueWander();
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->DisablePan = false;
}

// Spreads one stroke over 1.8 seconds along JumpBoostCurve. Each frame applies the part of the
// curve's value that has not been applied yet, scaled by the frame time and BoostPower.
Transil::Enumerator Progressor::DoJumpModBoos()
{
    const float timeToBoost = 1.8f;
    float timeBoosting = 0.0f;
    float totalBoostedToDate = 0.0f;
    auto curve = [this](float t) { return JumpBoostCurve == nullptr ? t : JumpBoostCurve->Evaluate(t); };
    while (timeBoosting < timeToBoost) {
        const float boostTarget = curve(timeBoosting / timeToBoost);
        // With a target of 0.5 and 0.3 already applied, this frame takes 0.2. Where the curve dips
        // the result is 0, so a stroke does not push the boat back.
        const float boostToCorrect = std::max(0.0f, boostTarget - totalBoostedToDate);
        CurrentArkXMod -= boostToCorrect * VexilEngine::Time::get_deltaTime() * BoostPower;
        totalBoostedToDate += boostToCorrect;
        timeBoosting += VexilEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    // The loop's last sample lies before the end of the curve, so the remainder up to its value at
    // 1 is applied here.
    const float finalBoost = std::max(0.0f, curve(1.0f) - totalBoostedToDate);
    CurrentArkXMod -= finalBoost * VexilEngine::Time::get_deltaTime() * BoostPower;
}

// The lists are null until a voyage has been prepared, and their members may have been destroyed
// since.
void Progressor::EverybodyJump()
{
    if (WanderMobs != nullptr)
        for (BoatMob* mob : *WanderMobs)
            if (Alive(mob))
                mob->DoMiniJump();
    if (Shopkeepers != nullptr)
        for (BoatShopkeeper* keeper : *Shopkeepers)
            if (Alive(keeper))
                keeper->DoMiniJump();
    if (Alive(character))
        character->DoMiniJump();
}

void Progressor::Update()
{
    if (!AnchorUp)
        return;
    CurrentArkXMod += VexilEngine::Time::get_deltaTime() * WaterPower;
    if (Alive(TheArk))
        TheArk->get_transform()->set_localPosition(
            Vector3{ArkIdealPosition.x + CurrentArkXMod, ArkIdealPosition.y, ArkIdealPosition.z});
}

void HelmNotifier::Start()
{
    StartLocal = get_transform()->get_localPosition();
    Sync();
}

// Hides the marker in two ways: open quests deactivate the whole object unless forceOn is set,
// while a flight already taken switches off the renderer alone. It does not activate the object
// again; ForceOn does that.
void HelmNotifier::Sync()
{
    Repository* repository = Repository::Get();
    ThePlayer* player = ThePlayer::Get();
    if (repository == nullptr || !Alive(player))
        return;
    int32_t open = 0;
    if (QuestList* quests = repository->getQuestsForDungeon(player->data->CurrentlyDockedAt))
        for (Quest* quest : *quests)
            if (quest != nullptr && !quest->IsQuestComplete())
                ++open;
    if (open != 0 && !forceOn)
        get_gameObject()->SetActive(false);
    if (player->HasTookFlight())
        VoyageRenderer(this, false);
}

// The flag is set so that a later Sync leaves the marker active in spite of open quests. After the
// flight the object is active but not drawn.
void HelmNotifier::ForceOn()
{
    if (ThePlayer* player = ThePlayer::Get(); Alive(player) && player->HasTookFlight())
        VoyageRenderer(this, false);
    forceOn = true;
    get_gameObject()->SetActive(true);
}

// Leaves the object active and forceOn as it was, so DoProgress can still find the marker and call
// Recheck on it.
void HelmNotifier::ForceOff() { VoyageRenderer(this, false); }

void HelmNotifier::Update()
{
    // Swings 0.025 units up and down about every 0.63 seconds; the added 1234 merely shifts the
    // phase. Measuring from StartLocal keeps the marker from creeping away.
    const float bob = std::sin((VexilEngine::Time::get_timeSinceLevelLoad() + 1234.0f) * 10.0f) * 0.025f;
    get_transform()->set_localPosition(StartLocal + Vector3{0.0f, bob, 0.0f});
}

void GoConfirmer::Start()
{
    if (Alive(ConfirmGo))
        ConfirmGo->add_OnTap(Transil::NewDelegate<EventHandler, &GoConfirmer::ConfirmGo_OnTap>(this));
    if (Alive(CancelGo))
        CancelGo->add_OnTap(Transil::NewDelegate<EventHandler, &GoConfirmer::CancelGo_OnTap>(this));
}

// Leaves DisablePan as it is, unlike the cancel handler. The panel goes away even when there is no
// preflight prefab to spawn.
void GoConfirmer::ConfirmGo_OnTap(Transil::Object*, EventArgs*)
{
    if (Alive(PreflightPrefab)) {
        PreflightRunner* runner = Object::Instantiate<PreflightRunner>(PreflightPrefab);
        if (VexilEngine::GameObject* rig = VexilEngine::GameObject::Find(String::New("CameraParent")); Alive(rig))
            runner->get_transform()->set_parent(rig->get_transform());
        runner->get_transform()->set_localPosition(Vector3{0.0f, 0.75f, 460.0f});
    }
    Object::Destroy(get_gameObject());
}

void GoConfirmer::CancelGo_OnTap(Transil::Object*, EventArgs*)
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->DisablePan = false;
    Object::Destroy(get_gameObject());
}

}  // namespace Game
