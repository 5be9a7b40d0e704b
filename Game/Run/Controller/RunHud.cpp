/*
 * Counts and draws the backup horn's meter, and shows the two-line notice and the contract. A hit
 * or a silent boost adds to the bar's realValue and stores the whole part in the player's profile;
 * the bar's own Update draws the new value, so counting needs no drawing call. Only a hit checks
 * for a full meter and asks RescueAllowed before calling the rescue. The meter's Start must come
 * first, since it decides hornActive and loads the saved amount. Sprites, texts and the profile
 * may be absent, and the steps that need them are then skipped.
 */
#include "Game/Run/Controller/RunHud.h"

#include "Game/Framework/Curves.h"
#include "Game/Framework/FancyCounter.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Locator.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/ShapedSprites.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/UI/UIFeedback.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include <algorithm>
#include <limits>
#include <string>

TRANSIL_DEFINE_ENUM(Game::BarState, "", "BarState", "Game") { b.Value("Idle", 0).Value("Moving", 1); }

namespace Game {

TRANSIL_DEFINE_CLASS(InfoTrackerBar, "", "InfoTrackerBar", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(FadeCopy);
}

TRANSIL_DEFINE_CLASS(InfoTracker, "", "InfoTracker", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(NotifyPlayerWasHit);
    TRANSIL_METHOD(SilentBoost);
}

TRANSIL_DEFINE_CLASS(TwoLineNotification, "", "TwoLineNotification", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(SetTexts);
}

TRANSIL_DEFINE_CLASS(ContractDisplay, "", "ContractDisplay", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(PhaseIn);
    TRANSIL_METHOD(TickUpToCurrent);
}

namespace {

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

// Switches drawing only: the object stays active, so its other components keep running. Nothing
// happens without a live component or a renderer on it.
void ShowRenderer(VexilEngine::Component* component, bool shown)
{
    if (!Alive(component))
        return;
    if (auto* renderer = component->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
        renderer->set_enabled(shown);
}

// Null while there is no live player, so callers must test the result before reading the saved
// amount.
PlayerData* Profile()
{
    ThePlayer* player = ThePlayer::Get();
    return Alive(player) ? player->data : nullptr;
}

// The factor on everything that fills the meter; without a live filter it is 1, which leaves
// amounts as they come.
float FillMod()
{
    Filter* filter = Filter::Get();
    return Alive(filter) ? filter->DoruzaroreFillMod() : 1.0f;
}

}  // namespace

// ---- the meter's bar ----

void InfoTrackerBar::Ctor() { realValue = 1.0f; }

// A random start on the noise, so that the jitter does not follow the same course each time.
void InfoTrackerBar::Start() { perlinSeed = VexilEngine::Random::Range(180.0f, 260.0f); }

void InfoTrackerBar::Update()
{
    // Real time, not game time, so the jitter goes on when the game's time is slowed or stopped.
    const float t = VexilEngine::Time::get_realtimeSinceStartup();
    const float n = VexilEngine::Mathf::PerlinNoise(perlinSeed + 4.0f * t, perlinSeed + 4.0f * t);
    // The noise runs from about 0 to 1, so the bar stands up to 2 points below its value: at 50
    // with noise 0.5 it is drawn at 49. Only the drawn position moves; realValue stays exact for
    // the counting. As this runs every frame, a write to realValue shows at the next one.
    SetBarPosition(realValue - 2.0f * n);
}

// Takes percent, while the progress bar takes a fraction: 49 becomes 0.49. It leaves realValue
// alone, so callers that mean to change the meter set that as well, or the next Update draws the
// old value again.
void InfoTrackerBar::SetBarPosition(float percent)
{
    if (!Alive(BarSprite))
        return;
    if (auto* clipped = BarSprite->clippedSpriteBar; Alive(clipped))
        clipped->set_color(VexilEngine::Color::Lerp(ZeroColor, EndColor, Curves::easeInQuad(0.0f, 1.0f, percent)));
    BarSprite->set_Value(percent / 100.0f);
}

// Undoes all that LoadToUnavailable hides, so the two may follow each other in either order.
void InfoTrackerBar::LoadTo(float percent)
{
    if (Alive(BarSprite))
        BarSprite->get_gameObject()->SetActive(true);
    ShowRenderer(BarIcon, true);
    ShowRenderer(InactiveSprite, false);
    realValue = percent;
    SetBarPosition(percent);
}

// The look of a locked horn. realValue is not touched and keeps its earlier number (1 from the
// constructor), which is not the saved amount.
void InfoTrackerBar::LoadToUnavailable()
{
    if (Alive(BarSprite))
        BarSprite->get_gameObject()->SetActive(false);
    ShowRenderer(BarIcon, false);
    ShowRenderer(InactiveSprite, true);
}

// Empties the meter at once and leaves the animation to a copy, so that new hits can count on the
// real bar while the old one fades. Without a clipped sprite only the value is reset.
void InfoTrackerBar::FadeAwayAndReset()
{
    if (Alive(BarSprite) && Alive(BarSprite->clippedSpriteBar)) {
        SpriteToolkit::sk2dClippedSprite* bar = BarSprite->clippedSpriteBar;
        auto* copy = Transil::Cast<SpriteToolkit::sk2dClippedSprite>(
            Object::Instantiate(bar, ExtensionMethods::FurtherForwardBy(bar->get_transform()->get_position(), 1.0f),
                                bar->get_transform()->get_rotation()));
        // The delay must stay longer than the 0.7 s fade in FadeCopy, or the copy would vanish in
        // mid-animation.
        Object::Destroy(copy->get_gameObject(), 0.8f);
        StartCoroutine(FadeCopy(copy));
    }
    // From 2 the jitter of up to 2 points keeps the drawn bar between about 0 and 2, not below
    // empty.
    realValue = 2.0f;
    SetBarPosition(2.0f);
}

Transil::Enumerator InfoTrackerBar::FadeCopy(SpriteToolkit::sk2dClippedSprite* copy)
{
    // The copy swells to 4.5 and fades out over 0.7 s, on the eased circle.
    for (float elapsed = 0.0f; elapsed < 0.7f && Alive(copy); elapsed += VexilEngine::Time::get_deltaTime()) {
        // Runs from 0 towards 1: the first pass leaves the copy at scale 1 and full alpha, so it
        // starts out looking like the bar it was made from. The time is added after each yield,
        // and Alive is asked again then, since the copy may have gone between frames.
        const float v = elapsed / 0.7f;
        const float scale = Curves::easeOutCirc(1.0f, 4.5f, v);
        copy->get_transform()->set_localScale(Vector3{scale, scale, scale});
        copy->set_color(ExtensionMethods::WithA(copy->get_color(), Curves::easeOutCirc(1.0f, 0.0f, v)));
        co_yield nullptr;
    }
}

// ---- the meter ----

// Not cached: a test's engine (and its meter) may go while a cached pointer would stay.
InfoTracker* InfoTracker::instance = nullptr;

// Searches again whenever the cached meter is gone. With no meter in the scene the result is null
// and every call repeats the search, so callers have to test it.
InfoTracker* InfoTracker::Get()
{
    if (!Alive(instance))
        instance = Object::FindObjectOfType<InfoTracker>();
    return instance;
}

// The cache is static data, which the collector reads as a root: kept past its run it would hold the run's meter and
// what it reaches until the next Get.
void InfoTracker::OnDestroy()
{
    // Only the cached meter clears the cache; another one going away must not drop a pointer to a
    // meter still in use.
    if (instance == this)
        instance = nullptr;
}

void InfoTracker::Start()
{
    Repository* repo = Repository::Get();
    Quest* quest = nullptr;
    // Any gap on the way to the quest (no repository, no quest table, no such quest) counts as a
    // locked horn.
    hornActive = Alive(repo) && repo->AllQuests != nullptr &&
                 repo->AllQuests->TryGetValue(repo->DoruzaroreUnlockQuestID, quest) && quest != nullptr &&
                 quest->IsComplete;
    if (!Alive(BackupHornBar))
        return;
    PlayerData* profile = Profile();
    if (hornActive)
        BackupHornBar->LoadTo(float(std::clamp(profile != nullptr ? profile->CurrentBackupAmount : 0, 0, 96)));
    else
        BackupHornBar->LoadToUnavailable();
}

void InfoTracker::SilentBoost(float amount)
{
    // Counted before the horn is looked at, so the sum covers a locked horn's boosts too, without
    // the filter's factor.
    silentBoosts += amount;
    // A locked horn has no meter this run: the stored value waits for the horn (the bar never loaded it, so
    // counting on from the bar would overwrite it).
    if (!hornActive)
        return;
    PlayerData* profile = Profile();
    // The bar is the running count, as it keeps the fractions; the profile serves only when there
    // is no bar.
    const float before =
        Alive(BackupHornBar) ? BackupHornBar->realValue : float(profile != nullptr ? profile->CurrentBackupAmount : 0);
    const float value = FillMod() * amount + before;
    // The cast drops the fraction: 40 and a boost of 2.6 store 42, while the bar goes on from
    // 42.6. The value has no upper limit here, and a boost past 98 waits for the next hit to be
    // tried.
    if (profile != nullptr)
        profile->CurrentBackupAmount = int32_t(value);
    if (Alive(BackupHornBar))
        BackupHornBar->realValue = value;
}

// Adds the damage as SilentBoost does, then tries the rescue if the meter is full. The order
// matters: bar and profile are written before the check, so a refused rescue loses nothing.
void InfoTracker::NotifyPlayerWasHit(float shownDamage)
{
    if (!hornActive)
        return;
    PlayerData* profile = Profile();
    const float before =
        Alive(BackupHornBar) ? BackupHornBar->realValue : float(profile != nullptr ? profile->CurrentBackupAmount : 0);
    const float value = FillMod() * shownDamage + before;
    if (profile != nullptr)
        profile->CurrentBackupAmount = int32_t(value);
    if (Alive(BackupHornBar))
        BackupHornBar->realValue = value;
    if (value <= 98.0f)
        return;
    InteractionController* run = InteractionController::Get();
    const float progress = Alive(run) ? run->Progress : 0.0f;
    VexilEngine::Debug::Log(String::Format("Doruzarore is full progress is{0}", progress));
    // RescueAllowed comes last because it searches the scene for monsters; a missing run or a dead
    // party settles the matter without it.
    if (!Alive(run) || run->dead || !RescueAllowed(progress))
        return;  // a full meter stays full and is tried again at the next hit
    run->BoostToMin(0.1f);
    run->DoruzaroreProtect = true;
    if (Alive(BackupHornBar))
        BackupHornBar->FadeAwayAndReset();
    if (Alive(DoruzaroreEffectPrefab))
        Object::Instantiate(DoruzaroreEffectPrefab);
}

bool InfoTracker::RescueAllowed(float progress)
{
    const float left = Locator::LevelFailPosition().x;
    const float right = Locator::RankUpPosition().x;
    int32_t inView = 0;
    for (Mob* mob : *Object::FindObjectsOfType<Mob>()) {
        if (!Alive(mob) || mob->Handled)
            continue;
        const float x = mob->get_transform()->get_position().x;
        // Both ends are left out: a monster exactly at the fail or rank-up position does not count
        // as in view.
        if (x > left && x < right)
            ++inView;
    }
    InteractionController* run = InteractionController::Get();
    Mob* engaged = Alive(run) ? Transil::As<Mob>(run->EngagedCollidable) : nullptr;
    const bool hasEngaged = Alive(engaged);
    bool allowed = false;
    if (inView > 1 && progress <= 0.4f) {
        Log("Allowing blow because we can see more than one mob and we below average ");
        allowed = true;
    }
    // With StartHP 50 the monster needs more than 30: at 31 the rule holds, at 30 it does not.
    // hasEngaged must stand before the health reads, as engaged may be null.
    if (progress <= 0.3f && hasEngaged && float(engaged->CurrentHP) > 0.6f * float(engaged->StartHP)) {
        Log("Allowig Blow because we are less than 0.2 and the mob is prety healthy, past 60 ");
        allowed = true;
    }
    if (progress <= 0.1f && hasEngaged && float(engaged->CurrentHP) > 0.25f * float(engaged->StartHP)) {
        Log("Allowig Blow because we are less than 0.1 and the mob is still more than quarter health ");
        allowed = true;
    }
    if (progress <= 0.01f) {
        Log("Less than 0.01? DOO DOO Come my friends");
        allowed = true;
    }
    return allowed;
}

// ---- the two-line notice ----

void TwoLineNotification::SetTexts(String* top, String* bottom)
{
    topText = top;
    bottomText = bottom;
    if (Alive(TopText))
        TopText->set_text(top);
    if (Alive(BottomText))
        BottomText->set_text(bottom);
    ClampPositions();
}

void TwoLineNotification::ClampPositions()
{
    VexilEngine::Transform* transform = get_transform();
    Vector3 at = transform->get_position();
    // A notice set at (4, 3) ends at (0, 1.7); z is kept, so its depth does not change.
    at.x = std::clamp(at.x, -3.0f, 0.0f);
    at.y = std::clamp(at.y, -5.5f, 1.7f);
    transform->set_position(at);
    // Upright the view is no wider than the board, and a notice at a side column ran past the screen's edge:
    // there its letters are kept inside the view, shrunk to its width when wider.
    if (Locator::Portrait())
        KeepInView();
}

// Measures the letters in world space, shrinks the notice if they are too wide, then moves it
// sideways by the least that brings them inside. It relies on ClampPositions having placed the
// notice already, since the bounds belong to the present position.
void TwoLineNotification::KeepInView()
{
    VexilEngine::Camera* camera = CameraDrawingLayer(get_gameObject()->get_layer(), false);
    if (!Alive(camera))
        return;
    // Start values turned inside out, so the first text measured replaces both; if none is
    // measured, low stays above high and the test after the loop leaves the notice alone.
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (SdfText::SdfTextMesh* text : {TopText, BottomText}) {
        if (!Alive(text))
            continue;
        // Rebuilds the mesh now, as the bounds would otherwise still be those of the former text.
        text->ForceMeshUpdate();
        auto* renderer = text->GetComponent<VexilEngine::Renderer>();
        if (!Alive(renderer) || text->get_text() == nullptr || text->get_text()->Length() == 0)
            continue;
        VexilEngine::Bounds bounds = renderer->get_bounds();
        low = std::min(low, bounds.get_min().x);
        high = std::max(high, bounds.get_max().x);
    }
    if (!(low < high))
        return;
    VexilEngine::Transform* transform = get_transform();
    const Vector3 at = transform->get_position();
    const ViewSpan view = CameraViewSpanAt(camera, at);
    const float viewLeft = view.left;
    const float viewRight = view.right;
    // A strip of 2% of the view's width stays free on each side: a view from -2 to 2 has a margin
    // of 0.08 and room for 3.84.
    const float margin = 0.02f * (viewRight - viewLeft);
    const float room = viewRight - viewLeft - 2.0f * margin;
    if (room <= 0.0f)
        return;
    // Shrunk about its origin, the letters' span scales with it.
    float scale = 1.0f;
    if (high - low > room) {
        // In that view, letters from -3.4 to 1.4 about an origin at -1 are 4.8 wide: scale is 0.8
        // and they now span -2.92 to 0.92. The span is computed, not measured again.
        scale = room / (high - low);
        transform->set_localScale(transform->get_localScale() * scale);
        low = at.x + (low - at.x) * scale;
        high = at.x + (high - at.x) * scale;
    }
    // One side at most needs correcting, since the letters now fit the room. In the example low
    // must reach -1.92, so the shift is 1 and high ends at 1.92.
    float shift = 0.0f;
    if (low < viewLeft + margin)
        shift = viewLeft + margin - low;
    else if (high > viewRight - margin)
        shift = viewRight - margin - high;
    transform->set_position(at + Vector3{shift, 0.0f, 0.0f});
}

// ---- a contract over an artifact crate ----

void ContractDisplay::Init()
{
    if (Alive(tileTypeSprite))
        tileTypeSprite->SetSpriteByName(Helpers::GetSpriteForTileType(ofType));
}

void ContractDisplay::PhaseIn()
{
    if (!Alive(TheParent))
        return;
    using Packages::HashTween;
    // Starts almost at nothing, for the swelling that follows.
    TheParent->get_transform()->set_localScale(Vector3{0.01f, 0.01f, 0.01f});
    get_transform()->set_localPosition(targetPos + Vector3{0.0f, 0.5f, 0.0f});
    HashTween::MoveTo(TheParent,
                      HashTween::HashOf(Key("position"), Transil::BoxValue(targetPos + Vector3{0.0f, -1.5f, 0.0f}),
                                        Key("islocal"), Transil::BoxValue(true), Key("time"), Transil::BoxValue(0.2f),
                                        Key("easetype"), Key("easeOutCirc")));
    // The delay equals the first move's time, so the dip to 1.5 below the target ends as the
    // elastic return begins; change one and the other must follow. The whole movement takes 2 s.
    HashTween::MoveTo(TheParent,
                      HashTween::HashOf(Key("position"), Transil::BoxValue(targetPos), Key("islocal"),
                                        Transil::BoxValue(true), Key("delay"), Transil::BoxValue(0.2f), Key("time"),
                                        Transil::BoxValue(1.8f), Key("easetype"), Key("easeOutElastic")));
    HashTween::ScaleTo(TheParent,
                       HashTween::HashOf(Key("scale"), Transil::BoxValue(Vector3{8.0f, 8.0f, 8.0f}), Key("time"),
                                         Transil::BoxValue(0.2f), Key("easetype"), Key("easeOutCirc")));
    // Chained to the swelling in the same way: up to 8 in 0.2 s, back to 1 by 0.4 s, while the
    // return movement is still going on.
    HashTween::ScaleTo(TheParent, HashTween::HashOf(Key("scale"), Transil::BoxValue(Vector3{1.0f, 1.0f, 1.0f}),
                                                    Key("delay"), Transil::BoxValue(0.2f), Key("time"),
                                                    Transil::BoxValue(0.2f), Key("easetype"), Key("easeInCirc")));
    StartCoroutine(TickUpToCurrent());
}

Transil::Enumerator ContractDisplay::TickUpToCurrent()
{
    if (!Alive(Fancy))
        co_return;
    // Back to zero first, so the count runs up from there to CurrentAmount; scaling and easing are
    // set before BoostTo starts it.
    Fancy->SetTo(0);
    Fancy->EnableScale = false;
    Fancy->EaseType = Packages::EaseType::easeOutCirc;
    // The same reader serves for both colours, so the number stays white whatever its value.
    auto* white =
        Transil::NewDelegateFromLambda<CounterColorReader>([](int32_t) { return VexilEngine::Color::get_white(); });
    Fancy->BoostTo(CurrentAmount, -1.0f, white, white, false);
    co_return;
}

}  // namespace Game
