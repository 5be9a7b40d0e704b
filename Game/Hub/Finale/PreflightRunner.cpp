/*
 * Runs the scripted lead-up to the finale's flight as a chain of coroutines on one object.
 * FlipBoat clears the interface, turns the boat and rows it off the right edge; DoSpeedSwitches
 * then carries it through the dungeons from 10 down to 1, faster after each crossing; OpenTheWind
 * nearly stops time while taps fill a bar; TakeFlight throws the boat out, creates the
 * FlightRunner and destroys this object. The steps share CurrentBoatSpeed, which BoatTransit
 * applies to the boat, and amountTapped, which the tap handler raises and the wind loop drains.
 * From OpenTheWind until TakeFlight restores the time scale, waits and fades must run on unscaled
 * time.
 */
#include "Game/Framework/FingerTappable.h"
#include "Game/Hub/Finale/PreflightRunner.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/BoatMob.h"
#include "Game/Hub/Boat/BoatShopkeeper.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Hub/Finale/FlightRunner.h"
#include "Game/Hub/Finale/Internal/FinaleParts.h"
#include "Game/Hub/Screens/Internal/ShopParts.h"
#include "Game/Hub/Voyage/Progressor.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Locator.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <string>

using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Quaternion;
using VexilEngine::Time;
using VexilEngine::Transform;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(PreflightRunner, "", "PreflightRunner", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(FlipBoat);
    TRANSIL_METHOD(BoatTransit);
    TRANSIL_METHOD(DoJumpModBoos);
    TRANSIL_METHOD(DoSpeedSwitches);
    TRANSIL_METHOD(OpenTheWind);
    TRANSIL_METHOD(CheekyParticles);
    TRANSIL_METHOD(HideHarkenerAgain);
    TRANSIL_METHOD(TakeFlight);
    TRANSIL_METHOD(windButton_OnTap);
    TRANSIL_METHOD(GetRotForDungeonIndex);
}

// Rows 1-4 and 10 punch a title word; rows 5-9 show the figure, rows 6-9 setting the bar.
const PreflightRunner::WindThreshold PreflightRunner::kWindThresholds[10] = {
    {0.1f, 1, 1.5f, -1.0f, -1.0f},   {0.25f, 2, 1.5f, -1.0f, -1.0f}, {0.4f, 3, 1.5f, -1.0f, -1.0f},
    {0.55f, 4, 1.5f, -1.0f, -1.0f},  {0.65f, 0, 0.0f, -1.0f, 0.15f}, {0.7f, 0, 0.0f, 0.83f, 0.2f},
    {0.86f, 0, 0.0f, 0.88f, 0.25f},  {0.92f, 0, 0.0f, 0.93f, 0.25f}, {0.95f, 0, 0.0f, 0.96f, 0.8f},
    {0.999f, 5, 8.0f, -1.0f, -1.0f},
};

namespace {

void Play(const char* clip, float volume, float pitch)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithPitch(String::New(clip), volume, pitch);
}

// Null when the scene has no main camera, so callers test the result before they roll the view.
Transform* MainCameraTransform()
{
    VexilEngine::Camera* camera = VexilEngine::Camera::get_main();
    return Alive(camera) ? camera->get_transform() : nullptr;
}

// Used to park particle systems 500 units below the scene and bring them back by the opposite
// move, so the two calls for one system must stay paired.
void MoveInWorld(VexilEngine::Component* part, Vector3 by)
{
    if (Alive(part))
        part->get_transform()->Translate(by, VexilEngine::Space::World);
}

// A full-screen flash from the registry's prefab (its other timings the prefab's), or null when the scene has none.
FullScreenFlash* MakeFlash(float alphaTarget, float startTime)
{
    PrefabManager* prefabs = PrefabManager::Get();
    if (!Alive(prefabs) || !Alive(prefabs->BigFlash))
        return nullptr;
    // The copy is not started here: the caller sets the remaining timings first and then calls
    // Flash().
    auto* flash = Object::Instantiate<FullScreenFlash>(prefabs->BigFlash);
    flash->alphaTarget = alphaTarget;
    flash->startTime = startTime;
    return flash;
}

}  // namespace

void PreflightRunner::Ctor()
{
    // The countdown starts at the dungeon the boat lies in and is lowered by DoSpeedSwitches. The
    // 600 is the landscape tap goal; OpenTheWind lowers it to 480 in portrait.
    CurrentDungeon = 10;
    tapRequired = 600.0f;
}

void PreflightRunner::Start()
{
    // The pre-flight is laid out in the rig's pixels (the rig is scaled a hundredth, its letterbox holder back to
    // world units): parented there with its world scale kept, every part lay a hundred times too far out and
    // the wind button off the screen.
    get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    CheekyParticleList = Transil::New<Transil::List<CheekyParticle>>();
    StartCoroutine(FlipBoat());
}

// Camera and sky roll in degrees for dungeons 1 to 10, looked up as index - 1: dungeon 9 reads
// entry 8 and gets 8 degrees. An index outside the range gives 1 degree.
float PreflightRunner::GetRotForDungeonIndex(int32_t index)
{
    static constexpr float kRolls[10] = {6, 8, 9, 10, 10, 12, 12, 10, 8, 6};
    return index >= 1 && index <= 10 ? kRolls[index - 1] : 1.0f;
}

// Words count from 1, and 0 in a threshold row means no word, so 0 and anything above 5 give an
// empty string instead of reading outside the table.
String* PreflightRunner::TitleWord(int32_t word)
{
    if (word < 1 || word > 5)
        return String::Empty();
    return String::New(ArkLoader::kTitleWords[word - 1])->Trim()->ToUpper();
}

// Searches the scene on every call, so callers inside a frame loop fetch it once before the loop.
Transform* PreflightRunner::Sky()
{
    OverworldElementLoader* riverside = Object::FindObjectOfType<OverworldElementLoader>();
    return Alive(riverside) && Alive(riverside->SkySprite) ? riverside->SkySprite->get_transform() : nullptr;
}

// WanderMobs and Shopkeepers are filled late in FlipBoat, before the first Stroke. Members may
// have been destroyed since, so every one is tested before it jumps.
void PreflightRunner::EverybodyJump()
{
    if (WanderMobs != nullptr)
        for (BoatMob* mob : *WanderMobs)
            if (Alive(mob))
                mob->DoMiniJump();
    for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(Shopkeepers); ++i)
        if (BoatShopkeeper* keeper = (*Shopkeepers)[i]; Alive(keeper))
            keeper->DoMiniJump();
    if (TrialCharacter* crew = TrialCharacter::Get(); Alive(crew))
        crew->DoMiniJump();
}

// One row stroke as seen and heard: it does not move the boat. The speed comes from DoJumpModBoos
// and the motion from BoatTransit.
void PreflightRunner::Stroke(int32_t particles)
{
    Play("Jump", 0.3f, 1.0f);
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayRow();
    EverybodyJump();
    if (Alive(TheArk) && Alive(TheArk->RowForwardParticles))
        TheArk->RowForwardParticles->Emit(particles);
}

Transil::Enumerator PreflightRunner::FlipBoat()
{
    using Packages::HashTween;
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->StopMusic();
    if (ArkLoader* loader = ArkLoader::Get(); Alive(loader) && Alive(loader->character))
        loader->character->Flip();
    if (auto* helm = Object::FindObjectOfType<HelmNotifier>(); Alive(helm))
        helm->get_gameObject()->SetActive(false);

    // The offsets and heights below differ slightly between portrait and landscape; the
    // orientation is read once, so a rotation during the sequence does not mix the two sets.
    const bool portrait = Locator::Portrait();
    if (Alive(LowerBar))
        HashTween::MoveBy(LowerBar->get_gameObject(), Vector3{0.0f, portrait ? 5.0f : 5.2f, 0.0f}, 0.8f);
    if (Alive(UpperBar))
        HashTween::MoveBy(UpperBar->get_gameObject(), Vector3{0.0f, -5.0f, 0.0f}, 0.8f);
    co_yield Seconds(0.3f);

    PlayerBar* currencies = PlayerBar::Get();
    SpriteToolkit::sk2dSprite* settings = nullptr;
    if (GameObject* button = GameObject::Find(String::New("SettingsButton")); Alive(button))
        settings = button->GetComponent<SpriteToolkit::sk2dSprite>();
    for (float t = 0.0f;; t += Time::get_deltaTime()) {
        // At 0.2 s the alpha is forced to exactly 0 and applied before the loop breaks, so the
        // elements do not stay faintly visible whatever the frame length.
        const float alpha = t >= 0.2f ? 0.0f : Curves::easeOutSine(1.0f, 0.0f, t / 0.2f);
        if (Alive(currencies))
            currencies->FadeElementsTo(alpha);
        ShopAlpha(settings, alpha);
        if (t >= 0.2f)
            break;
        co_yield nullptr;
    }
    co_yield Seconds(0.3f);

    if (MainInputManager* input = MainInputManager::Get(); Alive(input)) {
        input->DisableYBoundChecking = true;
        StartCoroutine(input->DoCameraSeekYouAreResponsibleForReenablingPan(
            1.3f, portrait ? Vector3{0.0f, 3.4f, -500.0f} : Vector3{0.0f, 1.3f, -500.0f}, portrait ? 0.4f : 0.5f,
            true));
    }
    co_yield Seconds(0.81f);
    // The 0.8 s slides started about 1.6 s ago and are over, so setting the final heights here
    // does not fight with them.
    if (Alive(LowerBar))
        ExtensionMethods::SetLocalY(LowerBar->get_transform(), portrait ? -10.5f : -10.3f);
    if (Alive(UpperBar))
        ExtensionMethods::SetLocalY(UpperBar->get_transform(), 9.0f);
    co_yield Seconds(2.19f);

    TheArk = Object::FindObjectOfType<Ark>();
    // Everything after this needs the boat. Without one the coroutine stops here and none of the
    // later steps start.
    if (!Alive(TheArk)) {
        VexilEngine::Debug::LogError(String::New("The flight has no boat to take off: the pre-flight ends"));
        co_return;
    }
    Play("Jump", 1.0f, 1.0f);
    // The resting place is kept because the hop is two separate moves: 2 units up in 0.3 s, then
    // back to this point in 0.3 s.
    const Vector3 arkStart = TheArk->get_transform()->get_position();
    HashTween::MoveTo(TheArk->get_gameObject(),
                      HashTween::HashOf(String::New("position"),
                                        Transil::BoxValue(arkStart + Vector3{0.0f, 2.0f, 0.0f}), String::New("time"),
                                        Transil::BoxValue(0.3f), String::New("easeType"), String::New("easeOutCirc")));
    co_yield Seconds(0.1f);
    if (Alive(TheArk->WakeParticles))
        TheArk->WakeParticles->get_transform()->Translate(Vector3{12.0f, 0.0f, 0.0f}, VexilEngine::Space::Self);
    // The mirror flip overlaps the hop. It starts at 0.1 s and ends at 0.5 s, while the boat
    // starts to fall at 0.3 s and lands at 0.6 s, so the turn is finished before it touches down.
    HashTween::ScaleTo(
        TheArk->get_gameObject(),
        HashTween::HashOf(String::New("scale"), Transil::BoxValue(Vector3{-1.0f, 1.0f, 1.0f}), String::New("time"),
                          Transil::BoxValue(0.4f), String::New("easeType"), String::New("easeInOutSine")));
    co_yield Seconds(0.2f);
    HashTween::MoveTo(TheArk->get_gameObject(),
                      HashTween::HashOf(String::New("position"), Transil::BoxValue(arkStart), String::New("time"),
                                        Transil::BoxValue(0.3f), String::New("easeType"), String::New("easeInCirc")));
    co_yield Seconds(2.5f);

    Play("BoatTurn", 0.6f, 1.0f);
    Transform* sky = Sky();
    for (float t = 0.0f; t < 1.5f; t += Time::get_deltaTime()) {
        // Eases from level to 6 degrees, the same roll GetRotForDungeonIndex gives for dungeon 10,
        // so camera and sky tilt together into the first dungeon's angle.
        const Quaternion roll = Quaternion::Euler(0.0f, 0.0f, Curves::easeOutSine(0.0f, 6.0f, t / 1.5f));
        if (Transform* camera = MainCameraTransform())
            camera->set_rotation(roll);
        if (Alive(sky))
            sky->set_rotation(roll);
        co_yield nullptr;
    }
    WanderMobs = TheArk->WanderingMobs;
    Shopkeepers = Object::FindObjectsOfType<BoatShopkeeper>();
    co_yield nullptr;

    // The mobs stop wandering before the crew is sent to its positions below.
    if (WanderMobs != nullptr)
        for (BoatMob* mob : *WanderMobs)
            if (Alive(mob))
                mob->StopWander();
    Play("AnchorUp", 1.0f, 1.0f);
    co_yield Seconds(1.0f);
    auto* keepers = Transil::New<Transil::List<BoatShopkeeper*>>();
    for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(Shopkeepers); ++i)
        keepers->Add((*Shopkeepers)[i]);
    TheArk->SetCrewToTransitionPosition(keepers);
    if (Alive(TheArk->AnchorParent)) {
        // Activated before Play, as an inactive object would not run the animation.
        TheArk->AnchorParent->get_gameObject()->SetActive(true);
        TheArk->AnchorParent->Play(String::New("RaiseAnchor"));
    }
    co_yield Seconds(1.5f);
    co_yield Seconds(0.5f);

    GameSettings* gameSettings = SaveGameManager::GetGameSettings();
    const int32_t particles =
        Progressor::ParticlesForSetting(gameSettings == nullptr ? 2 : gameSettings->ParticleCount);
    // One pass is one stroke of 1.42 s. The position is tested between strokes, so the boat can be
    // well past 15 when the loop ends; DoSpeedSwitches then sees it beyond the edge and changes
    // dungeon at once. If the boat is gone, both loops simply end.
    while (Alive(TheArk) && TheArk->get_transform()->get_position().x < 15.0f) {
        StartCoroutine(BoatTransit());
        Stroke(particles);
        // A boost lasts 1.8 s and a stroke 1.42 s, so the end of one boost overlaps the start of
        // the next.
        StartCoroutine(DoJumpModBoos());
        for (float waited = 0.0f; waited < 1.42f;) {
            waited += Time::get_deltaTime();
            co_yield nullptr;
        }
    }
    StartCoroutine(DoSpeedSwitches());
}

// Moves the boat by the shared speed until that speed turns negative; a speed of 0 keeps the loop
// alive. FlipBoat starts one copy per stroke and their moves add up: with three copies running at
// speed 0.2 the boat covers 0.6 units a second. Changing the number of strokes therefore changes
// the pace too.
Transil::Enumerator PreflightRunner::BoatTransit()
{
    while (CurrentBoatSpeed >= 0.0f) {
        if (Alive(TheArk))
            TheArk->get_transform()->Translate(Vector3{CurrentBoatSpeed * Time::get_deltaTime(), 0.0f, 0.0f},
                                               VexilEngine::Space::Self);
        co_yield nullptr;
    }
}

// Spreads a gain of about 0.1 over 1.8 s. Only the difference from the last frame is added, so
// overlapping boosts and the jumps made by DoSpeedSwitches are kept: at 0.9 s the target is 0.05,
// and if 0.049 is already in, 0.001 is added.
Transil::Enumerator PreflightRunner::DoJumpModBoos()
{
    float added = 0.0f;
    for (float t = 0.0f; t < 1.8f; t += Time::get_deltaTime()) {
        const float target = t / 1.8f * 0.1f;
        CurrentBoatSpeed += target - added;
        added = target;
        co_yield nullptr;
    }
}

Transil::Enumerator PreflightRunner::DoSpeedSwitches()
{
    float strokeTimer = 0.0f;
    Repository* repository = Repository::Get();
    while (Alive(TheArk)) {
        // Strokes come quicker as the countdown falls: every 1.1 s in dungeon 10, every 0.38 s in
        // dungeon 1.
        const float interval = float(CurrentDungeon) * 0.08f + 0.3f;
        if (strokeTimer < interval) {
            strokeTimer += Time::get_deltaTime();
        } else {
            strokeTimer = 0.0f;
            Stroke(25);
        }
        const float x = TheArk->get_transform()->get_position().x;
        // Tested before the edge check and followed by a return, so dungeon 1 is the last and the
        // countdown does not reach 0. Boat motion goes on through the BoatTransit copies, slowed
        // by the time scale.
        if (CurrentDungeon == 1 && x > -12.0f) {
            StartCoroutine(OpenTheWind());
            co_return;
        }
        if (x > 15.0f) {
            // Taken before the countdown drops, so both halves of one crossing last equally long:
            // 0.4 s each when leaving dungeon 10, 0.08 s when leaving dungeon 2.
            const float fade = float(CurrentDungeon) * 0.04f;
            FadeSpriteOver(FadeToBlacker, 0.0f, 1.0f, fade);
            // The switch waits for the full fade, so the new dungeon, the new roll and the boat's
            // jump back happen behind black.
            co_yield Seconds(fade);
            CurrentDungeon -= 1;
            DungeonTemplate* dungeon = repository != nullptr ? repository->GetDungeonByIndex(CurrentDungeon) : nullptr;
            if (ArkLoader* loader = ArkLoader::Get(); Alive(loader) && dungeon != nullptr)
                loader->LoadToDungeon(dungeon);
            // Nine crossings lead from 10 to 1, so the speed gains 11.25 in all, on top of the
            // stroke boosts.
            CurrentBoatSpeed += 1.25f;
            const Quaternion roll = Quaternion::Euler(0.0f, 0.0f, GetRotForDungeonIndex(CurrentDungeon));
            if (Transform* camera = MainCameraTransform())
                camera->set_rotation(roll);
            if (Transform* sky = Sky(); Alive(sky))
                sky->set_rotation(roll);
            // The wait above gave other code time to run, so the boat is tested again before it is
            // moved.
            if (!Alive(TheArk))
                co_return;
            // The run-up grows with each dungeon to match the higher speed: the boat starts at -25
            // in dungeon 9 and at -105 in dungeon 1.
            ExtensionMethods::SetX(TheArk->get_transform(), -10.0f * std::abs(float(CurrentDungeon - 10)) - 15.0f);
            // From 10: the eased alpha stays opaque for about seven tenths of the time, then clears.
            FadeSpriteOver(FadeToBlacker, 10.0f, 0.0f, fade);
        }
        co_yield nullptr;
    }
}

void PreflightRunner::FadeWind(float alpha)
{
    if (Alive(WindButton))
        WindButton->FadeElementsTo(alpha);
    if (Alive(ProgressBar))
        ProgressBar->FadeElementsTo(alpha);
}

// The filled part of the bar, held to 0..1: 150 of 600 gives 0.25. A goal of 0 or less counts as
// full, which also avoids dividing by it.
float PreflightRunner::WindShare()
{
    return tapRequired > 0.0f ? std::clamp(amountTapped / tapRequired, 0.0f, 1.0f) : 1.0f;
}

// Must follow every change to amountTapped, as the tap, the drain and the boost do, or the bar
// lags behind the value.
void PreflightRunner::ShowWind()
{
    if (Alive(ProgressBar))
        ProgressBar->set_Value(WindShare());
}

// Passes at most one row per call, in table order; Triggers is the index of the next row and does
// not go back when the wind drains. Returns the row just passed, or null when the share is not
// above its limit or all ten are done.
const PreflightRunner::WindThreshold* PreflightRunner::FireThreshold(float share)
{
    if (Triggers < 0 || Triggers >= 10)
        return nullptr;
    const WindThreshold& row = kWindThresholds[Triggers];
    if (!(share > row.above))
        return nullptr;
    if (Triggers == 0)
        Log("Incrementi trigers");
    Triggers += 1;
    Log("Wind threshold " + std::to_string(Triggers) + " of 10 passed");
    // Triggers has already been raised, so 6 means the 0.7 row has just passed. Both systems are
    // switched on but kept 500 units down; the next row lifts FirstBreathParticles back and
    // TakeFlight lifts GoParticles.
    if (Triggers == 6) {
        for (VexilEngine::ParticleSystem* particles : {FirstBreathParticles, GoParticles})
            if (Alive(particles)) {
                particles->get_gameObject()->SetActive(true);
                MoveInWorld(particles, Vector3{0.0f, -500.0f, 0.0f});
            }
    } else if (Triggers == 7) {
        MoveInWorld(FirstBreathParticles, Vector3{0.0f, 500.0f, 0.0f});
    }
    if (row.hideAfter >= 0.0f) {
        if (Alive(Harkener))
            Harkener->SetActive(true);
        if (row.boost >= 0.0f) {
            // Sets the wind rather than adding to it. Each boost stays below the next row's limit,
            // so it cannot pass that row by itself: the 0.7 row lifts 600 to 498, a share of 0.83,
            // and the next row needs more than 0.86.
            amountTapped = tapRequired * row.boost;
            ShowWind();
        }
        StartCoroutine(HideHarkenerAgain(row.hideAfter));
    }
    return &row;
}

// Shows one title word with a flash and a shake, and holds the wind loop for 0.4 s. During that
// time nothing drains and no row is tested, but taps still count.
Transil::Enumerator PreflightRunner::PunchWord(const WindThreshold* row)
{
    const bool first = row->word == 1;
    punchAlpha = row->wordAlpha;
    ShopAlpha(PunchMesh, punchAlpha);
    if (FullScreenFlash* flash = MakeFlash(0.5f, 0.01f); flash != nullptr) {
        flash->endTime = 0.1f;
        // Without this the flash would hang, since game time is almost stopped here.
        flash->ignoretimescale = true;
        flash->Flash();
    }
    if (first)
        Log("activated flash");
    if (Shaker* shaker = Shaker::Get(); Alive(shaker))
        shaker->RequestCameraShake(shaker->XY * 0.2f, 0.4f, JuicePriority::Important, false);
    if (row->word == 2)
        Log("Second word of the title");
    if (Alive(PunchMesh))
        ExtensionMethods::SetText(PunchMesh, TitleWord(row->word));
    Play("ItemUse", 1.0f, 1.0f);
    if (first)
        Log("Mehs set");
    // Real time is needed: a scaled wait of 0.4 s at a time scale of 0.0006 would take about 11
    // minutes.
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.4f));
    if (first) {
        Log("finshed wiating for real");
        Log("fade locked in");
    }
}

Transil::Enumerator PreflightRunner::OpenTheWind()
{
    // Nearly stops scaled time, and with it the boat, but keeps it above 0 so the boat still
    // creeps forward.
    Time::set_timeScale(0.001f);
    co_yield nullptr;

    if (Alive(WindTapParent)) {
        WindTapParent->SetActive(true);
        // The camera is rolled for dungeon 1; copying its rotation keeps the tap area level on the
        // screen.
        if (Transform* camera = MainCameraTransform())
            WindTapParent->get_transform()->set_rotation(camera->get_rotation());
    }
    StartCoroutine(CheekyParticles());
    // The rest position is taken before the first tap can come: a tap puts the button back there, and one made
    // during the fade-in would otherwise send it to the origin.
    if (Alive(WindButton) && Alive(WindButton->tappable)) {
        WindButtonPos = WindButton->tappable->get_transform()->get_position();
        WindButton->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &PreflightRunner::windButton_OnTap>(this));
    }
    FadeWind(0.0f);
    for (float t = 0.0f; t < 0.5f; t += Time::get_unscaledDeltaTime()) {
        FadeWind(Curves::easeOutSine(0.0f, 1.0f, t / 0.5f));
        co_yield nullptr;
    }
    FadeWind(1.0f);
    if (Locator::Portrait())
        tapRequired = 480.0f;
    else if (Alive(PunchMesh))
        PunchMesh->get_transform()->set_localScale(Vector3{1.8f, 1.8f, 1.8f});

    for (;;) {
        // The rows are tested on the wind the taps left before this frame's drain: tested after it, a full bar
        // of 480 loses more than the last row's 0.001 in any frame longer than 1/21 s, and the boat never flies.
        const float collected = WindShare();
        amountTapped = std::clamp(amountTapped - 10.4f * Time::get_unscaledDeltaTime(), 0.0f, tapRequired);
        ShowWind();
        // Runs from 0 at x = -12, where the wind opens, to 1 at x = -6. Time slows further as the
        // boat creeps on: at -9 the scale is about 0.0003, so it practically stops before leaving
        // the view.
        const float progress = Alive(TheArk) ? (TheArk->get_transform()->get_position().x + 12.0f) / 6.0f : 0.0f;
        Time::set_timeScale(VexilEngine::Mathf::Lerp(0.0006f, 0.00000001f, progress));
        const WindThreshold* fired = FireThreshold(collected);
        if (fired != nullptr && fired->word != 0)
            co_yield StartCoroutine(PunchWord(fired));
        // Leaves before the word is dimmed, so the fifth word keeps the alpha of 8 from its row.
        // Earlier words start at 1.5 and lose 6 a second, reaching 0 after a quarter of a second.
        if (Triggers >= 10)
            break;
        punchAlpha -= 6.0f * Time::get_unscaledDeltaTime();
        ShopAlpha(PunchMesh, punchAlpha);
        co_yield nullptr;
    }
    // The button stops taking taps before TakeFlight fades it out.
    if (Alive(WindButton))
        ShopCollider(WindButton->tappable, false);
    StartCoroutine(TakeFlight());
}

// Adds a small amount per tap, or a larger one with shakes and a bigger burst when the draw is 6.
// The new value stays within the goal, so 590 plus 15 of 600 ends at 600.
void PreflightRunner::windButton_OnTap(Transil::Object*, EventArgs*)
{
    int32_t amount = 0;
    int32_t burst = 3;
    float speed = 3.2f;
    if (VexilEngine::Random::Range(1, 7) == 6) {
        amount = VexilEngine::Random::Range(12, 18);
        if (Shaker* shaker = Shaker::Get(); Alive(shaker)) {
            const Vector3 shake{0.3f, 0.3f, 0.3f};
            shaker->RequestObjectShake(get_gameObject(), shake, 0.2f, JuicePriority::Important, false);
            shaker->RequestCameraShake(shake, 0.2f, JuicePriority::Important, false);
        }
        burst = 25;
        speed = 8.0f;
    } else {
        amount = VexilEngine::Random::Range(3, 6);
    }
    if (Alive(WindButton) && Alive(WindButton->tappable)) {
        // Put back before the new shake, so quick taps in the middle of a shake do not make the
        // button drift.
        WindButton->tappable->get_transform()->set_position(WindButtonPos);
        if (Shaker* shaker = Shaker::Get(); Alive(shaker))
            shaker->RequestObjectShake(WindButton->tappable->get_gameObject(), Vector3{0.15f, 0.15f, 0.15f}, 0.2f,
                                       JuicePriority::Important, false);
    }
    amountTapped = std::clamp(amountTapped + float(amount), 0.0f, tapRequired);
    ShowWind();
    if (Alive(tapParticles) && Alive(ProgressBar) && Alive(ProgressBar->clippedSpriteBar)) {
        Vector3 at = ProgressBar->clippedSpriteBar->get_transform()->get_position();
        // Moves the burst to the right edge of the bar's drawn bounds, the end of the fill;
        // without a renderer it stays at the bar's own position.
        if (auto* renderer = ProgressBar->clippedSpriteBar->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
            at.x = renderer->get_bounds().get_max().x;
        auto* particles = Object::Instantiate<VexilEngine::ParticleSystem>(tapParticles);
        particles->get_transform()->set_position(ExtensionMethods::FurtherForwardBy(at, 1.0f));
        // The system is listed with its birth in real time; CheekyParticles advances it and
        // destroys it after a second.
        if (CheekyParticleList != nullptr)
            CheekyParticleList->Add(CheekyParticle{Time::get_realtimeSinceStartup(), particles});
        particles->set_startSpeed(speed);
        particles->Emit(burst);
    }
    const float pitch = VexilEngine::Random::Range(0.9f, 1.1f);
    // The large range starts at 12 and the small one stays under 10, so the amount alone tells
    // which kind of tap it was.
    if (amount >= 10)
        Play("ItemUse", 0.6f, pitch);
    else
        Play("ItemUse2", 0.3f, pitch);
}

// Steps the particles by hand with unscaled time, because at this time scale they would hardly
// move by themselves. The restart argument is false, so each step continues the last one. The loop
// has no exit of its own.
Transil::Enumerator PreflightRunner::CheekyParticles()
{
    for (;;) {
        const float step = Time::get_unscaledDeltaTime();
        if (Alive(HarkenerParticles) && HarkenerParticles->get_gameObject()->get_activeInHierarchy())
            HarkenerParticles->Simulate(step, true, false);
        const float now = Time::get_realtimeSinceStartup();
        // Goes from the end so that RemoveAt does not shift entries still to be visited; a null
        // list gives -1 and skips the loop.
        for (int32_t i = CheekyParticleList == nullptr ? -1 : CheekyParticleList->get_Count() - 1; i >= 0; --i) {
            const CheekyParticle entry = CheekyParticleList->get_Item(i);
            if (now - entry.First > 1.0f) {
                CheekyParticleList->RemoveAt(i);
                if (Alive(entry.Second))
                    Object::Destroy(entry.Second->get_gameObject());
            } else if (Alive(entry.Second)) {
                entry.Second->Simulate(step, true, false);
            }
        }
        co_yield nullptr;
    }
}

Transil::Enumerator PreflightRunner::HideHarkenerAgain(float time)
{
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(time));
    Log("Elapsed, hiding harkener");
    if (Alive(Harkener))
        Harkener->SetActive(false);
}

Transil::Enumerator PreflightRunner::TakeFlight()
{
    // Undoes the 500 unit drop made when the 0.7 row passed.
    MoveInWorld(GoParticles, Vector3{0.0f, 500.0f, 0.0f});
    Play("RealCorkFinal", 1.0f, 1.0f);
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayMusic(String::New("WinLoop"));
    if (FullScreenFlash* flash = MakeFlash(1.0f, 1.0f); flash != nullptr) {
        flash->bonusDuration = 3.0f;
        flash->ignoretimescale = true;
        flash->Flash();
    }
    for (float t = 0.0f; t < 0.1f; t += Time::get_unscaledDeltaTime()) {
        FadeWind(VexilEngine::Mathf::Lerp(1.0f, 0.0f, t / 0.1f));
        co_yield nullptr;
    }
    FadeWind(0.0f);
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(1.5f));

    // Ends all BoatTransit copies. It has to come before the time scale returns to 1, or they
    // would push the boat while the curves below place it.
    CurrentBoatSpeed = -1.0f;
    Time::set_timeScale(1.0f);
    const Vector3 start = Alive(TheArk) ? TheArk->get_transform()->get_position() : Vector3{};
    const float targetX = start.x + 50.0f;
    const float targetY = start.y + 10.0f;
    Transform* sky = Sky();
    const float targetRot = Alive(sky) ? sky->get_rotation().get_eulerAngles().z : 0.0f;
    bool flashed = false;
    for (float t = 0.0f; t < 0.6f; t += Time::get_deltaTime()) {
        const float p = t / 0.6f;
        if (Alive(TheArk)) {
            Transform* ark = TheArk->get_transform();
            // Without keys in the curves the boat flies in a straight line: at 0.3 s p is 0.5, so
            // it is 25 units right of and 5 above its start. A rotation curve without keys keeps
            // it level.
            ark->set_position(Vector3{VexilEngine::Mathf::Lerp(start.x, targetX, CurveAt(TakeFlightX, p, p)),
                                      VexilEngine::Mathf::Lerp(start.y, targetY, CurveAt(TakeFlightY, p, p)),
                                      ark->get_position().z});
            ark->set_rotation(Quaternion::Euler(0.0f, 0.0f, CurveAt(TakeFlightRot, p, 0.0f)));
        }
        // The flag makes this second flash fire once, in the first frame past 0.2 s, so it covers
        // the rest of the throw and the hand-over. Time runs normally again, so it needs no
        // unscaled timing.
        if (!flashed && t > 0.2f) {
            flashed = true;
            if (FullScreenFlash* flash = MakeFlash(1.0f, 0.1f); flash != nullptr) {
                flash->endTime = 1.0f;
                flash->bonusDuration = 1.8f;
                // A missing layer is reported as a negative number, which must not be set on the
                // object.
                if (const int32_t ui = VexilEngine::LayerMask::NameToLayer(String::New("UI")); ui >= 0)
                    flash->get_gameObject()->set_layer(ui);
                flash->Flash();
                flash->get_transform()->set_position(Vector3{0.0f, 0.0f, -400.0f});
                if (Transform* camera = MainCameraTransform())
                    flash->get_transform()->set_parent(camera);
            }
        }
        co_yield nullptr;
    }
    co_yield Seconds(0.4f);

    if (Transform* camera = MainCameraTransform())
        camera->set_rotation(Quaternion::get_identity());
    if (ThePlayer* player = ThePlayer::Get(); Alive(player))
        player->SetTookFlight();
    Log("The boat takes flight");
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->JustZoom(1.25f);
    if (Alive(TheArk)) {
        Transform* ark = TheArk->get_transform();
        // The loop ends with p just short of 1, so the boat is set exactly on its target here,
        // turned to the sky's roll.
        ark->set_position(Vector3{targetX, targetY, ark->get_position().z});
        ark->set_rotation(Quaternion::Euler(0.0f, 0.0f, targetRot));
    }
    if (Alive(FlightRunnerPrefab))
        Object::Instantiate<FlightRunner>(FlightRunnerPrefab);
    else
        VexilEngine::Debug::LogError(String::New("The pre-flight has no flight to hand over to"));
    // Comes last because this object runs the coroutine; the flight has been created by now and
    // does not depend on it being a child.
    Object::Destroy(get_gameObject());
}

}  // namespace Game
