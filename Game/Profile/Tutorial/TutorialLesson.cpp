/*
 * Supplies the steps the lessons share: preparing the object, speaking, dimming, blocking touches,
 * recording and closing. BeginLesson must have answered true first, because it finds and checks
 * TheBase, which the occluder and dimmer helpers then use without a test. Say and Out return
 * running coroutines: a script yields one to wait for it, or drops it to let the step run
 * alongside the next.
 */
#include "Game/Profile/Tutorial/TutorialLesson.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/Helpers.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/Tutorial/TutorialSayer.h"
#include "Game/Profile/TutorialSeams.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Object;

namespace Game {

TRANSIL_DEFINE_CLASS(TutorialLesson, "", "TutorialLesson", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(CloseSpeakers);
    TRANSIL_METHOD(StandardClosing);
}

// False means the object is already destroyed, so the caller must leave without using it.
bool TutorialLesson::BeginLesson(const char* parentTag, bool alone)
{
    TheBase = get_gameObject()->GetComponent<TutorialBase>();
    if (TutorialBase::IgnoreTutorials) {
        Object::DestroyImmediate(get_gameObject());
        return false;
    }
    // The count includes this lesson's own base: 1 means it is alone, 2 means another is present
    // and this one goes.
    if (alone && Object::FindObjectsOfType<TutorialBase>()->Length() != 1) {
        Object::DestroyImmediate(get_gameObject());
        return false;
    }
    // A prefab missing its base or a speaker cannot speak: it goes, said once, rather than fail at its first line.
    if (!Object::op_Implicit(TheBase) || !Object::op_Implicit(TheBase->SkeletonSayer) ||
        !Object::op_Implicit(TheBase->ZombieSayer)) {
        VexilEngine::Debug::LogError(
            String::New("A tutorial lesson without its TutorialBase or its two speakers removes itself"));
        Object::DestroyImmediate(get_gameObject());
        return false;
    }
    // Whatever alpha the prefab carries, the dimmer starts clear, so nothing darkens before
    // FadeDimmer runs.
    if (Object::op_Implicit(TheBase->FaderSprite))
        TheBase->FaderSprite->set_color(ExtensionMethods::WithA(TheBase->FaderSprite->get_color(), 0.0f));
    // A scene whose tag list lacks the tag throws: the lesson then plays where it is, as without the object.
    GameObject* parent = nullptr;
    try {
        parent = GameObject::FindGameObjectWithTag(String::New(parentTag));
    } catch (const Transil::ScriptException&) {
        parent = nullptr;
    }
    if (Object::op_Implicit(parent))
        get_transform()->set_parent(parent->get_transform());
    else
        VexilEngine::Debug::LogWarning(String::Concat(String::New("No object tagged "), String::New(parentTag)));
    // Init follows the parenting, so it runs with the object already under its final parent.
    TheBase->Init();
    return true;
}

VexilEngine::Coroutine* TutorialLesson::Say(TutorialSayer* speaker, const char* line)
{
    return StartCoroutine(speaker->Say(String::New(line)));
}

VexilEngine::Coroutine* TutorialLesson::Out(TutorialSayer* speaker) { return StartCoroutine(speaker->TweenOutSayer()); }

void TutorialLesson::SetOccluder(bool enabled)
{
    if (Object::op_Implicit(TheBase->occluder))
        TheBase->occluder->set_enabled(enabled);
}

void TutorialLesson::PauseRun(bool paused) { RunArea().pauseRun(paused); }

void TutorialLesson::Record(int32_t lesson)
{
    // Without a profile nothing is recorded, and the lesson plays on.
    if (ThePlayer* player = ThePlayer::Get(); Object::op_Implicit(player))
        player->SetTutorialDone(lesson, true);
}

// Changes only the live record; it reaches the disk with the next save made elsewhere.
void TutorialLesson::RecordInMemory(int32_t lesson)
{
    if (ThePlayer* player = ThePlayer::Get(); Object::op_Implicit(player))
        player->SetTutorialDoneNoFlush(lesson);
}

void TutorialLesson::FadeHint(SpriteToolkit::sk2dSprite* hint, bool in, float seconds, float delay, bool realTime)
{
    if (!Object::op_Implicit(hint))
        return;
    auto* fade = hint->get_gameObject()->AddComponent<FadeSprite>();
    fade->spriteToFade = hint;
    fade->fadeFrom = in ? 0.0f : 1.0f;
    fade->fadeTo = in ? 1.0f : 0.0f;
    fade->fadeDuration = seconds;
    fade->fadeDelay = delay;
    fade->ignoretimescale = realTime;
}

void TutorialLesson::FadeDimmer(bool in)
{
    SpriteToolkit::sk2dSprite* dimmer = TheBase->FaderSprite;
    if (!Object::op_Implicit(dimmer))
        return;
    auto* fade = dimmer->get_gameObject()->AddComponent<FadeSprite>();
    fade->spriteToFade = dimmer;
    fade->fadeFrom = in ? 0.0f : kDimmedAlpha;
    // The fade out starts from kDimmedAlpha, not from the sprite's current alpha, so it expects a
    // dimmer that has fully come in.
    fade->fadeTo = in ? kDimmedAlpha : 0.0f;
    fade->fadeDuration = kDimmerSeconds;
    // The dimmer must still move when the time scale is 0.
    fade->ignoretimescale = true;
    if (in)
        fade->easeType = Packages::EaseType::easeOutQuad;
}

// StandardClosing undoes these three in reverse: dimmer, occluder, run.
void TutorialLesson::StandardOpening()
{
    SetOccluder(true);
    PauseRun(true);
    FadeDimmer(true);
}

Transil::Enumerator TutorialLesson::CloseSpeakers()
{
    // Not yielded, so both speakers leave together and only the skeleton's exit is waited for.
    Out(Zombie());
    co_yield Out(Skeleton());
    FadeDimmer(false);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.3f);
    // The occluder goes last, so touches stay blocked while the dimmer begins to clear.
    SetOccluder(false);
}

Transil::Enumerator TutorialLesson::StandardClosing(Transil::Action<>* afterOccluder)
{
    co_yield StartCoroutine(CloseSpeakers());
    // The callback runs with the occluder already off and the run not yet resumed.
    if (afterOccluder != nullptr)
        afterOccluder->Invoke();
    PauseRun(false);
    // This last second holds back whatever the caller does next; in lesson 14 that is destroying
    // its object.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
}

}  // namespace Game
