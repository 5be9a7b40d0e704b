/*
 * Plays the lessons that interrupt a run, in which two speakers trade lines before the board is
 * handed back to the player. Each lesson's Start goes through BeginRunLesson, which starts the
 * lesson's DoTutorial coroutine by name if the shared base agrees to begin. DoTutorial yields on
 * the lines and exits it has to wait for; a call without co_yield runs alongside the next step. A
 * lesson ends through CloseAndEnd, through StandardClosing, or by its own copy of the closing
 * steps, which must then release the occluder and the pause itself. Destroying the lesson's object
 * comes last, because that also ends its coroutines.
 */
#include "Game/Run/RunLessons.h"

#include "Game/Framework/Helpers.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Profile/Tutorial/TutorialLesson.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Effects/TrapFlyer.h"
#include "Game/Run/Effects/TwentyEndLevel.h"
#include "Game/Run/Lane/DungeonUpdater.h"
#include "Game/Run/Locator.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <algorithm>

using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(RunLesson, "", "RunLesson", "Game", TutorialLesson) { TRANSIL_METHOD(CloseAndEnd); }

// Also defines Start, so a lesson declared through it must not define its own. Lessons that
// register further methods, or that pass true to BeginRunLesson, are written out in full instead.
#define GAME_RUN_LESSON(Lesson)                                  \
    TRANSIL_DEFINE_CLASS(Lesson, "", #Lesson, "Game", RunLesson) \
    {                                                            \
        TRANSIL_METHOD(Start);                                   \
        TRANSIL_METHOD(DoTutorial);                              \
    }                                                            \
    void Lesson::Start() { BeginRunLesson(false); }

TRANSIL_DEFINE_CLASS(Tutorial02Encounters, "", "Tutorial02Encounters", "Game", RunLesson)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoTutorial);
    TRANSIL_METHOD(ScrutiniseTileTwelve);
}
GAME_RUN_LESSON(Tutorial03GoodHit)
GAME_RUN_LESSON(Tutorial04Treasure)
GAME_RUN_LESSON(Tutorial05HowLong)
GAME_RUN_LESSON(Tutorial08CrateOpen)
GAME_RUN_LESSON(Tutorial09NextSegement)
TRANSIL_DEFINE_CLASS(Tutorial06FirstLoss, "", "Tutorial06FirstLoss", "Game", RunLesson)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoTutorial);
    TRANSIL_METHOD(ReleaseEndScreen);
    TRANSIL_METHOD(OnDestroy);
}
TRANSIL_DEFINE_CLASS(Tutorial11ShieldTile, "", "Tutorial11ShieldTile", "Game", RunLesson)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoTutorial);
}
TRANSIL_DEFINE_CLASS(Tutorial12PowerAndThought, "", "Tutorial12PowerAndThought", "Game", RunLesson)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoTutorial);
}
TRANSIL_DEFINE_CLASS(Tutorial13Traps, "", "Tutorial13Traps", "Game", RunLesson)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoTutorial);
}
#undef GAME_RUN_LESSON

namespace {

// Waits in game time, which follows the engine's time scale. Steps that must last the same
// whatever the scale is use Helpers::WaitForRealSeconds instead.
VexilEngine::YieldInstruction* Scaled(float seconds) { return Transil::New<VexilEngine::WaitForSeconds>(seconds); }

void LogLoading() { VexilEngine::Debug::Log(String::New("Loading Tutorial")); }

// Reaches the tiles present at the moment of the call; a tile created later keeps its own collider
// state.
void SetTileColliders(bool enabled)
{
    for (Tile* tile : *Object::FindObjectsOfType<Tile>())
        tile->SetColliderEnabled(enabled);
}

// A tile with no collider reads as off, the same as a disabled one. The tile itself must be alive,
// which the caller tests first.
bool ColliderOn(Tile* tile)
{
    auto* collider = tile->GetComponent<VexilEngine::Collider>();
    return Object::op_Implicit(collider) && collider->get_enabled();
}

}  // namespace

// ---- the base ----

void RunLesson::BeginRunLesson(bool alone)
{
    // When BeginLesson refuses, no coroutine starts and no line is shown. Starting by name runs
    // the derived lesson's DoTutorial, and it is also what lets lesson 2 stop that coroutine by
    // the same name.
    if (BeginLesson("CameraParent", alone))
        StartCoroutine(String::New("DoTutorial"));
}

// Shared ending: the closing plays to its end, then the lesson is recorded, then the object goes.
// A record of 0 writes nothing, for lessons that have already recorded themselves:
// CloseAndEnd(nullptr, 4) closes and records 4, while lessons 6 and 13 pass 0 because they call
// Record earlier.
Transil::Enumerator RunLesson::CloseAndEnd(Transil::Action<>* afterOccluder, int32_t record)
{
    co_yield StartCoroutine(StandardClosing(afterOccluder));
    if (record != 0)
        Record(record);
    Object::Destroy(get_gameObject());
}

// Fits into the middle of a spoken sentence, as in lesson 8: "Try tapping this one" in portrait,
// "Try clicking this one" otherwise.
const char* RunLesson::PressWord() { return Locator::Portrait() ? "tapping" : "clicking"; }

// ---- lesson 2 ----

const char* Tutorial02Encounters::TargetName() { return Locator::Portrait() ? "Tile_12" : "Tile_9"; }

void Tutorial02Encounters::Start() { BeginRunLesson(false); }

// Sets the scene, then loops a finger animation that shows the slide to make. It does not close
// the lesson itself: ScrutiniseTileTwelve runs beside it, notices the player's move, stops this
// coroutine and does the closing.
Transil::Enumerator Tutorial02Encounters::DoTutorial()
{
    StandardOpening();
    // The player has to slide a tile during this lesson, so input that was forced off is let
    // through again.
    if (MainInputManager* input = MainInputManager::Get(); Object::op_Implicit(input))
        input->ForceNoInput = false;
    // The target depends on the layout, so outside portrait the field TileTwelve holds the tile
    // named "Tile_9".
    const std::string target = TargetName();
    for (Tile* tile : *Object::FindObjectsOfType<Tile>()) {
        const bool isTarget = String::ToUtf8(tile->get_gameObject()->get_name()) == target;
        if (isTarget)
            TileTwelve = tile;
        // Leaves the target as the only tile that can be touched, so the one possible slide is the
        // one being taught. ScrutiniseTileTwelve switches the colliders back on at the end.
        tile->SetColliderEnabled(isTarget);
    }
    FadeHint(HintSprite, true, 0.3f, 0.4f, false);
    co_yield Say(Zombie(), "A Monster!");

    if (Object::op_Implicit(HorizontalAdviceMask))
        HorizontalAdviceMask->SetActive(true);
    if (Object::op_Implicit(VerticalAdviceMask))
        VerticalAdviceMask->SetActive(true);
    // Not awaited: the lesson moves on after three real seconds, however long the line itself
    // takes.
    Say(Skeleton(), "To defeat Monsters we should match blue <#44BBFF>Sword Tiles<#FFFFFF>");
    FadeHint(HintSprite, false, 0.3f, 0.4f, false);
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(3.0f));

    const bool portrait = Locator::Portrait();
    const Vector3 horizontal = portrait ? Vector3{5.1f, 1.0f, 10.0f} : Vector3{4.57f, 0.92f, 10.0f};
    const Vector3 vertical = portrait ? Vector3{1.0f, 3.05f, 10.0f} : Vector3{0.92f, 2.76f, 10.0f};
    // Portrait uses the masks' and the finger's existing setup; the other layout moves the masks
    // and swaps the finger for a mouse picture.
    if (!portrait) {
        if (Object::op_Implicit(HorizontalAdviceMask))
            HorizontalAdviceMask->get_transform()->set_localPosition({1.39f, -0.23f, 1.83f});
        if (Object::op_Implicit(VerticalAdviceMask))
            VerticalAdviceMask->get_transform()->set_localPosition({2.3f, -0.23f, 1.83f});
        if (Object::op_Implicit(FingerNotifierSprite))
            FingerNotifierSprite->SetSpriteByName(String::New("MouseNotifier"));
    }
    // A missing mask is skipped. The tween ignores the time scale and takes 0.4 seconds, matching
    // the real-time wait after the two calls, so the masks are in place before the finger appears.
    auto scaleMask = [](VexilEngine::GameObject* mask, Vector3 scale) {
        if (!Object::op_Implicit(mask))
            return;
        HashTween::ScaleTo(mask,
                           HashTween::HashOf(String::New("x"), BoxValue(scale.x), String::New("y"), BoxValue(scale.y),
                                             String::New("z"), BoxValue(scale.z), String::New("time"), BoxValue(0.4f),
                                             String::New("ignoretimescale"), BoxValue(true)));
    };
    scaleMask(HorizontalAdviceMask, horizontal);
    scaleMask(VerticalAdviceMask, vertical);
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.4f));

    // Not awaited, so it watches the tile while the loop below runs. Its first step lifts the
    // occluder, which is when the player can act.
    StartCoroutine(ScrutiniseTileTwelve());
    const Vector3 from = portrait ? Vector3{-1.5f, -0.75f, -15.0f} : Vector3{-0.21f, -0.68f, -15.0f};
    const Vector3 to = portrait ? Vector3{1.6f, -0.75f, -15.0f} : Vector3{2.5f, -0.68f, -15.0f};
    // The lap limit is only a backstop. A lap waits 1.8 + 0.4 = 2.2 real seconds, so 999 laps last
    // about 2198 seconds, over 36 minutes; normally ScrutiniseTileTwelve stops the loop long
    // before that.
    for (int32_t lap = 0; lap < 999 && Object::op_Implicit(FingerNotifierSprite); ++lap) {
        VexilEngine::GameObject* finger = FingerNotifierSprite->get_gameObject();
        // The previous lap's move left the finger at its end point, so each lap first puts it back
        // at the start.
        finger->get_transform()->set_localPosition(from);
        FadeHint(FingerNotifierSprite, true, 0.3f, 0.0f, true);
        HashTween::PunchScale(finger, HashTween::HashOf(String::New("amount"), BoxValue(Vector3{2.0f, 2.0f, 1.0f}),
                                                        String::New("time"), BoxValue(0.4f)));
        HashTween::MoveTo(
            finger,
            HashTween::HashOf(String::New("position"), BoxValue(to), String::New("time"), BoxValue(1.8f),
                              String::New("islocal"), BoxValue(true), String::New("ignoretimescale"), BoxValue(true),
                              String::New("easetype"), BoxValue(Packages::EaseType::easeInOutQuad)));
        co_yield StartCoroutine(Helpers::WaitForRealSeconds(1.8f));
        // The fade of 0.2 seconds fits within the 0.4 second wait, so the jump back to the start
        // happens while the finger is hidden.
        FadeHint(FingerNotifierSprite, false, 0.2f, 0.0f, true);
        co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.4f));
    }
}

// Waits for the player to move the target tile, then ends the lesson for both coroutines and hands
// over to lesson 3.
Transil::Enumerator Tutorial02Encounters::ScrutiniseTileTwelve()
{
    SetOccluder(false);
    // The tile has moved once its collider is off (it travels to its new cell) or once its cell is another: a
    // slide of whole tiles leaves it at its new place with nothing left to travel, and its collider on.
    const IntVector2* cell = Object::op_Implicit(TileTwelve) ? TileTwelve->get_LogicalPosition() : nullptr;
    // The coordinates are copied because the cell is reached through a pointer and could change in
    // place. If the tile started at (2, 3) and its cell now reads (2, 4), sameCell is false and
    // the wait ends. If there was no cell at the start, or there is none now, this test reports no
    // move and the collider alone decides.
    const int32_t cellX = cell != nullptr ? cell->x : 0, cellY = cell != nullptr ? cell->y : 0;
    auto sameCell = [&] {
        const IntVector2* now = TileTwelve->get_LogicalPosition();
        return cell == nullptr || now == nullptr || (now->x == cellX && now->y == cellY);
    };
    // Checks once per frame. The tile's life is tested first because the other two tests
    // dereference it. A target that was never found, or has been destroyed, ends the wait at once,
    // so the lesson closes instead of hanging.
    while (Object::op_Implicit(TileTwelve) && ColliderOn(TileTwelve) && sameCell())
        co_yield nullptr;
    // Only the second exit is awaited, so both speakers leave together. Lessons 8 and 9 end their
    // talk the same way.
    Out(Zombie());
    co_yield Out(Skeleton());
    FadeDimmer(false);
    // The finger loop must stop before its sprite is destroyed: after its 1.8 second wait it fades
    // the sprite without testing it again.
    StopCoroutine(String::New("DoTutorial"));
    if (Object::op_Implicit(FingerNotifierSprite))
        Object::Destroy(FingerNotifierSprite->get_gameObject());
    co_yield Scaled(0.6f);
    SetOccluder(false);
    PauseRun(false);
    co_yield Scaled(0.6f);
    // Undoes the limit to a single tile set in DoTutorial; without this the other tiles would stay
    // untouchable after the lesson.
    SetTileColliders(true);
    // The next lesson is spawned before this object is destroyed, since this coroutine ends with
    // its object.
    TutorialBase::Spawn(3);
    RecordInMemory(2);
    Object::Destroy(get_gameObject());
}

// ---- lessons 3 to 6 ----

Transil::Enumerator Tutorial03GoodHit::DoTutorial()
{
    co_yield Scaled(0.2f);
    StandardOpening();
    co_yield Say(Zombie(), "Cool! But what if we can't find the right thing to match?");
    co_yield Say(Skeleton(), "In this game being <#88FF88>fast<#FFFFFF> is very important too");
    // A speaker with a second line first goes out and then comes back with it. The lessons below
    // use the same Out and Say pair.
    co_yield Out(Zombie());
    co_yield Say(Zombie(), "So we should match something else to make some room?");
    co_yield Out(Skeleton());
    co_yield Say(Skeleton(), "You got it. Red <#FF4444>Staff Tiles<#FFFFFF> will damage monsters too");
    // CloseAndEnd is not used here because it marks a lesson through Record, while this one is
    // marked with RecordInMemory.
    co_yield StartCoroutine(StandardClosing(nullptr));
    RecordInMemory(3);
    Object::Destroy(get_gameObject());
}

Transil::Enumerator Tutorial04Treasure::DoTutorial()
{
    LogLoading();
    StandardOpening();
    co_yield Say(Zombie(), "Oooh Treasure! This is more my kind of thing");
    co_yield Say(Skeleton(), "Green <#66FF66>Key Tiles<#FFFFFF> will unlock treasure chests");
    co_yield StartCoroutine(CloseAndEnd(nullptr, 4));
}

Transil::Enumerator Tutorial05HowLong::DoTutorial()
{
    // Marked before the first line, so the mark stands even if the lesson is cut short.
    RecordInMemory(5);
    StandardOpening();
    co_yield Say(Zombie(), "Say, how long does this go on for?");
    co_yield Say(Skeleton(), "It's endless, but we still need to be careful");
    co_yield Out(Skeleton());
    co_yield Say(Skeleton(), "When monsters hit us, or if we are too slow, we'll get knocked off the screen");
    co_yield Out(Zombie());
    co_yield Say(Zombie(), "I get it. Our job is to last as long as possible");
    co_yield StartCoroutine(StandardClosing(nullptr));
    if (InteractionController* run = InteractionController::Get(); Object::op_Implicit(run)) {
        // Done only after the closing, when the talk about being knocked off the screen is over.
        // Progress is capped, not set: 12 becomes 8, while 5 stays 5.
        run->TutorialExceptions = TutorialState::AllowDeath;
        run->Progress = std::min(run->Progress, 8.0f);
    }
    Object::Destroy(get_gameObject());
}

void Tutorial06FirstLoss::Start() { BeginRunLesson(false); }

// Passed to the closing as its callback. If no end screen exists at that moment, it does nothing.
void Tutorial06FirstLoss::ReleaseEndScreen()
{
    if (TwentyEndLevel* end = Object::FindObjectOfType<TwentyEndLevel>(); Object::op_Implicit(end))
        end->TutorialTweaks = false;
}

Transil::Enumerator Tutorial06FirstLoss::DoTutorial()
{
    Record(6);
    StandardOpening();
    co_yield Say(Zombie(), "We..... Win?");
    co_yield Say(Skeleton(), "You can't lose in this game");
    co_yield Out(Skeleton());
    co_yield Say(Skeleton(), "Every time we finish a run, We'll go home and come back faster and stronger");
    // The delegate is bound to this lesson, which works because CloseAndEnd destroys the object
    // only after the closing has finished.
    co_yield StartCoroutine(
        CloseAndEnd(Transil::NewDelegate<Transil::Action<>, &Tutorial06FirstLoss::ReleaseEndScreen>(this), 0));
}

// ---- lessons 8 and 9 ----

Transil::Enumerator Tutorial08CrateOpen::DoTutorial()
{
    if (InteractionController* run = InteractionController::Get(); Object::op_Implicit(run))
        run->BoostToMin(0.15f);
    // The run plays on for 0.45 seconds of game time after the boost before the lesson opens over
    // it.
    co_yield Scaled(0.45f);
    LogLoading();
    StandardOpening();
    FadeHint(HintOne, true, 0.3f, 0.4f, false);
    FadeHint(HintTwo, true, 0.3f, 1.0f, false);
    co_yield Say(Zombie(), "Hey! There is something inside this <#FFCC80>Crate Tile<#FFFFFF>");
    co_yield Say(Skeleton(), "<#FFCC80>Crate Tiles<#FFFFFF> can have items inside");
    co_yield Out(Skeleton());
    // Kept as a local of the coroutine, so the text passed through c_str() stays valid while the
    // line is awaited.
    const std::string last =
        std::string("They all do different things. Try ") + PressWord() + " this one when you see a Monster";
    co_yield Say(Skeleton(), last.c_str());
    Out(Zombie());
    FadeHint(HintOne, false, 0.3f, 0.0f, false);
    FadeHint(HintTwo, false, 0.3f, 0.0f, false);
    co_yield Out(Skeleton());
    // The speakers are out already: the rest of the standard closing.
    FadeDimmer(false);
    co_yield Scaled(0.3f);
    SetOccluder(false);
    PauseRun(false);
    co_yield Scaled(1.0f);
    Object::Destroy(get_gameObject());
}

Transil::Enumerator Tutorial09NextSegement::DoTutorial()
{
    LogLoading();
    StandardOpening();
    co_yield Say(Skeleton(),
                 "Nice Work! If we last for long enough we'll enter the next <#44FF44>Segment<#FFFFFF> of the run");
    co_yield Out(Skeleton());
    co_yield Say(Skeleton(), "The further we go, the harder the run will get");
    co_yield Say(Zombie(), "Isn't that a bad thing?");
    co_yield Out(Skeleton());
    co_yield Say(Skeleton(), "It gets harder, but the rewards dramatically increase too");
    co_yield Out(Zombie());
    co_yield Say(Zombie(), "I like the sound of that. Lets do this!");
    Out(Zombie());
    co_yield Out(Skeleton());
    // The standard closing written out by hand, with its pause measured in real time. The occluder
    // and the pause are released before the segment is rolled, so the roll happens in a run that
    // is moving again.
    FadeDimmer(false);
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.3f));
    SetOccluder(false);
    PauseRun(false);
    Record(9);
    // Without an updater the failure is logged and the lesson still destroys itself; the run is
    // already released by then, so it simply stays in its current segment.
    if (DungeonUpdater* updater = DungeonUpdater::Get(); Object::op_Implicit(updater))
        updater->RollNewSegment(2);
    else
        VexilEngine::Debug::LogError(String::New("The segment lesson found no dungeon updater; no segment rolled"));
    Object::Destroy(get_gameObject());
}

// ---- lessons 11 to 13: each plays alone ----

void Tutorial11ShieldTile::Start() { BeginRunLesson(true); }

Transil::Enumerator Tutorial11ShieldTile::DoTutorial()
{
    LogLoading();
    StandardOpening();
    FadeHint(HintOne, true, 0.3f, 0.4f, false);
    FadeHint(HintTwo, true, 0.3f, 0.4f, false);
    co_yield Say(Zombie(), "What's this big glowy thing?");
    co_yield Say(Skeleton(), "Matching teal <#00CC99>Shield Tiles<#FFFFFF> will create a shield");
    co_yield Out(Skeleton());
    co_yield Say(Skeleton(), "With a shield up a Monster can't knock us back");
    co_yield Out(Zombie());
    co_yield Say(Zombie(), "That sounds useful");
    co_yield Out(Skeleton());
    co_yield Say(Skeleton(),
                 "Very. It's a great thing to match to make room for <#44BBFF>Swords <#FFFFFF>, "
                 "<#FF4444>Staves <#FFFFFF>and <#66FF66>Keys");
    // The hints belong to this lesson, so it starts fading them itself before handing over to the
    // shared ending.
    FadeHint(HintOne, false, 0.3f, 0.0f, false);
    FadeHint(HintTwo, false, 0.3f, 0.0f, false);
    co_yield StartCoroutine(CloseAndEnd(nullptr, 11));
}

void Tutorial12PowerAndThought::Start() { BeginRunLesson(true); }

Transil::Enumerator Tutorial12PowerAndThought::DoTutorial()
{
    LogLoading();
    StandardOpening();
    co_yield Say(Zombie(), "These <#DD66DD>Purple<#FFFFFF> and <#778899>Grey <#FFFFFF>tiles don't seem to do anything");
    co_yield Say(Skeleton(), "Matching those tiles gives us <#ffccaa>Power <#FFFFFF>and <#ee6666>Thought");
    co_yield Out(Skeleton());
    co_yield Say(Skeleton(), "We should keep matching them, it'll be important later");
    // Recorded by CloseAndEnd after the closing, as in lessons 4 and 11, so a lesson cut short
    // during the talk is not marked by this call.
    co_yield StartCoroutine(CloseAndEnd(nullptr, 12));
}

void Tutorial13Traps::Start() { BeginRunLesson(true); }

Transil::Enumerator Tutorial13Traps::DoTutorial()
{
    LogLoading();
    // Opens by hand instead of through StandardOpening: the occluder goes up at once, but the run
    // keeps moving for a second of game time before it is paused and dimmed, which gives the trap
    // time to fly on.
    SetOccluder(true);
    co_yield Scaled(1.0f);
    Record(13);
    PauseRun(true);
    FadeDimmer(true);
    FadeHint(HintOne, true, 0.3f, 0.4f, false);
    FadeHint(HintTwo, true, 0.3f, 0.4f, false);
    co_yield Say(Zombie(), "Watch out for that flying thing!");
    co_yield Say(Skeleton(), "Thats a Clockwork Trap");
    co_yield Out(Skeleton());
    co_yield Say(Skeleton(), "They all do different things, but they're all bad");
    co_yield Out(Zombie());
    co_yield Say(Zombie(), "It looks like we can match the same tile on the board to disarm it");
    // The traps lose their immunity once the disarming has been explained and before the closing
    // hands the run back, so the player can act on the advice straight away.
    for (TrapFlyer* trap : *Object::FindObjectsOfType<TrapFlyer>())
        trap->immune = false;
    FadeHint(HintOne, false, 0.3f, 0.0f, false);
    FadeHint(HintTwo, false, 0.3f, 0.0f, false);
    co_yield StartCoroutine(CloseAndEnd(nullptr, 0));
}

}  // namespace Game
