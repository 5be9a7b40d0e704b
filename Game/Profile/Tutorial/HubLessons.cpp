/*
 * Plays four hub lessons as coroutines. A lesson's Start calls BeginLesson, which may destroy the
 * object and answer false, so DoTutorial starts only on true. The scripts speak through the base's
 * Say and Out, mark buttons with sparkles, and store their number through Record. Lesson 10
 * differs from the others: it has no speech, polls the dungeon select each frame until that screen
 * closes, and is recorded by a tap on the start button instead of by its script.
 */
#include "Game/Profile/Tutorial/HubLessons.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/QuestPanels.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/Tutorial/TutorialLesson.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Object;
using VexilEngine::Transform;

namespace Game {

TRANSIL_DEFINE_CLASS(Tutorial01EnterDungeon, "", "Tutorial01EnterDungeon", "Game", TutorialLesson)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(DoTutorial);
}

TRANSIL_DEFINE_CLASS(Tutorial07CantCross, "", "Tutorial07CantCross", "Game", TutorialLesson)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoTutorial);
}

TRANSIL_DEFINE_CLASS(Tutorial10SecondEnter, "", "Tutorial10SecondEnter", "Game", TutorialLesson)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(DoTutorial);
    TRANSIL_METHOD(startRunButton_OnTap);
}

TRANSIL_DEFINE_CLASS(Tutorial14RowRow, "", "Tutorial14RowRow", "Game", TutorialLesson)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoTutorial);
}

namespace {

// Where the sparkles mark a button. The buttons' pictures hang from their lower-left corner, so the button's own
// position is that corner and sparkles there sit on its edge: they go to the middle of its tap area (its box
// collider, enabled or not), at the button's depth; a button with no box keeps its own position.
VexilEngine::Vector3 LessonButtonMark(FingerTappable* button)
{
    Transform* buttonTransform = button->get_transform();
    VexilEngine::Vector3 mark = buttonTransform->get_position();
    if (auto* box = button->GetComponent<VexilEngine::BoxCollider>(); Object::op_Implicit(box)) {
        // The box's centre is local to the button, so it is turned into a world point first. An
        // unscaled, unrotated button at (2, 3, 5) with its centre at (1, 0.5, 0) gives the mark
        // (3, 3.5, 5).
        const VexilEngine::Vector3 middle = buttonTransform->TransformPoint(box->get_center());
        mark.x = middle.x;
        mark.y = middle.y;
    }
    return mark;
}

// The sparkles on the button, one unit before it towards the camera.
void LessonMarkButton(VexilEngine::ParticleSystem* sparkles, FingerTappable* button, bool stay)
{
    if (!Object::op_Implicit(sparkles) || !Object::op_Implicit(button))
        return;
    Transform* buttonTransform = button->get_transform();
    sparkles->get_transform()->set_position(ExtensionMethods::FurtherForwardBy(LessonButtonMark(button), 1.0f));
    sparkles->get_gameObject()->SetActive(true);
    // As the button's child the sparkles move with it and outlast the lesson's object, which
    // lesson 1 destroys shortly after marking.
    if (stay)
        sparkles->get_transform()->set_parent(buttonTransform);
}

// Turns an object's touch area on or off through its collider, whatever the collider's shape. An
// owner that is null, destroyed or without a collider is left alone.
void LessonSetCollider(VexilEngine::Component* owner, bool enabled)
{
    if (!Object::op_Implicit(owner))
        return;
    if (auto* collider = owner->GetComponent<VexilEngine::Collider>(); Object::op_Implicit(collider))
        collider->set_enabled(enabled);
}

}  // namespace

void Tutorial01EnterDungeon::Start()
{
    if (BeginLesson("GuiCamera", false))
        StartCoroutine(DoTutorial());
}

// Written anew each frame, so a time scale set elsewhere lasts at most until the next Update. The
// last value stays in force once the lesson is gone.
void Tutorial01EnterDungeon::Update() { VexilEngine::Time::set_timeScale(targetTimeScale); }

Transil::Enumerator Tutorial01EnterDungeon::DoTutorial()
{
    SetOccluder(true);
    FadeDimmer(true);
    // Yielding the coroutine holds the script here until the speaker has finished the line.
    co_yield Say(Skeleton(), "Let's go on a run to find some crew");
    co_yield Out(Skeleton());
    FadeDimmer(false);
    if (auto* screen = Object::FindObjectOfType<DungeonSelectGui>(); Object::op_Implicit(screen)) {
        // The panels' colliders go off so that touches meant for the start button do not land on a
        // quest. The list may still be null, which the loop's condition tests on each pass.
        for (int32_t i = 0; screen->currentQuestPanels != nullptr && i < screen->currentQuestPanels->get_Count(); ++i)
            LessonSetCollider(screen->currentQuestPanels->get_Item(i), false);
        LessonMarkButton(ButtonHintParticles, screen->StartRunButton, true);
    } else {
        VexilEngine::Debug::LogError(String::New("The first lesson found no dungeon select to mark"));
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.3f);
    // Both branches reach this, so the lesson counts as done even when there was no screen to
    // mark.
    Record(1);
    Object::Destroy(get_gameObject());
}

void Tutorial07CantCross::Start()
{
    // Started by name, so the text must match the DoTutorial registered in the class table above.
    if (BeginLesson("CameraParent", false))
        StartCoroutine(String::New("DoTutorial"));
}

Transil::Enumerator Tutorial07CantCross::DoTutorial()
{
    MainInputManager* input = MainInputManager::Get();
    if (Object::op_Implicit(input))
        input->DisablePan = true;
    SetOccluder(true);
    FadeDimmer(true);
    co_yield Say(Zombie(), "We can't cross the ocean in this thing");
    co_yield Say(Skeleton(), "We must build a bigger boat");
    co_yield StartCoroutine(CloseSpeakers());
    // The lesson took the camera's pan as well as the touches: both go back, or the boat could not be panned
    // until a station's screen had opened and closed.
    input = MainInputManager::Get();
    // The manager is looked up afresh, since the one found before the speeches may be gone by now.
    if (Object::op_Implicit(input)) {
        input->ForceNoInput = false;
        input->DisablePan = false;
    }
    Record(7);
    Object::Destroy(get_gameObject());
}

void Tutorial10SecondEnter::Start()
{
    if (BeginLesson("GuiCamera", false))
        StartCoroutine(DoTutorial());
}

bool Tutorial10SecondEnter::ScreenClosed()
{
    // A lesson that never found a screen counts as closed too, so the first pass of its loop ends
    // it.
    return !Object::op_Implicit(currentGui) || HubArea().openStation() != currentGui;
}

// Can run twice for one lesson: the loop calls it, then destroying the object calls it again
// through OnDestroy. Clearing startHandler makes the second pass skip the removal.
void Tutorial10SecondEnter::Release()
{
    if (startHandler != nullptr && Object::op_Implicit(startButton))
        startButton->remove_OnTap(startHandler);
    startHandler = nullptr;
    if (Object::op_Implicit(currentGui))
        currentGui->DisableQuestRemove = false;
}

// Covers the ends that bypass the loop, such as a scene unload, so the start button keeps no
// handler bound to a destroyed lesson.
void Tutorial10SecondEnter::OnDestroy() { Release(); }

Transil::Enumerator Tutorial10SecondEnter::DoTutorial()
{
    // The occluder is off because this lesson waits for the player's own taps on the screen's
    // buttons.
    SetOccluder(false);
    currentGui = Object::FindObjectOfType<DungeonSelectGui>();
    if (Object::op_Implicit(currentGui)) {
        currentGui->DisableQuestRemove = true;
        addQuestButton = currentGui->AddQuestButton;
        startButton = currentGui->StartRunButton;
        if (Object::op_Implicit(startButton)) {
            // Kept in a field so that Release can hand the same delegate to remove_OnTap.
            startHandler = Transil::NewDelegate<EventHandler, &Tutorial10SecondEnter::startRunButton_OnTap>(this);
            startButton->add_OnTap(startHandler);
        }
    }
    for (;;) {
        if (ScreenClosed()) {
            Release();
            // The object is destroyed at once, members included, so the coroutine must return
            // without touching them.
            Object::DestroyImmediate(get_gameObject());
            co_return;
        }
        // With 0 or 1 quests on display the sparkles go to the add-quest button, unparented
        // because they will move on. From 2 they are tied to the start button. Marking again each
        // frame lets the change show as soon as the second quest appears.
        if (currentGui->CurrentlyDisplayedQuests < 2) {
            LessonMarkButton(ButtonHintParticles, addQuestButton, false);
        } else {
            LessonMarkButton(ButtonHintParticles, startButton, true);
            LessonSetCollider(startButton, true);
        }
        co_yield nullptr;
    }
}

void Tutorial10SecondEnter::startRunButton_OnTap(Transil::Object*, EventArgs*)
{
    if (!Object::op_Implicit(currentGui))
        return;
    // This counts the panels in the list, while the loop reads CurrentlyDisplayedQuests. With 1
    // panel a tap only punches the add-quest button and records nothing.
    if (currentGui->currentQuestPanels->get_Count() < 2) {
        if (Object::op_Implicit(addQuestButton))
            HashTween::PunchRotation(
                addQuestButton->get_gameObject(),
                HashTween::HashOf(String::New("z"), BoxValue(60.0f), String::New("time"), BoxValue(0.3f)));
        return;
    }
    // Recording does not end the lesson: the object lives until the loop sees the screen closed,
    // and another tap before then records it again.
    Record(10);
}

void Tutorial14RowRow::Start()
{
    // True asks to play alone: with another tutorial present, BeginLesson removes this one.
    if (BeginLesson("CameraParent", true))
        StartCoroutine(String::New("DoTutorial"));
}

Transil::Enumerator Tutorial14RowRow::DoTutorial()
{
    VexilEngine::Debug::Log(String::New("Loading Tutorial"));
    SetOccluder(true);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    // Recorded before the first line, so an interruption during the speeches still leaves the
    // lesson done.
    Record(14);
    FadeDimmer(true);
    co_yield Say(Zombie(), "We are going backwards.");
    co_yield Say(Skeleton(), "The current is too strong here. We need more crew");
    // No run to resume here: the standard closing is the lesson's end.
    co_yield StartCoroutine(StandardClosing(nullptr));
    Object::Destroy(get_gameObject());
}

}  // namespace Game
