/*
 * Opens locks as a thumb passes them and decides, when the thumb is let go, between sliding it
 * back and closing the bar. Start counts the locks, subscribes to the thumb's press and release,
 * and starts the entry animation. From then on Update compares positions each frame, taking opened
 * locks out of LockList and lowering locksRemaining. The release handler reads that count, so
 * Start must have run before a release means anything. The slide back is a coroutine that a new
 * press stops.
 */
#include "Game/Profile/Player/TreasureUnlockBar.h"

#include "Game/Framework/Fades.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/Player/Lock.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/String.h"

#include <algorithm>

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(TreasureUnlockBar, "", "TreasureUnlockBar", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(add_SlideComplete);
    TRANSIL_METHOD(remove_SlideComplete);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(sliderUIItem_OnDown);
    TRANSIL_METHOD(sliderUIItem_OnRelease);
    TRANSIL_METHOD(theSlideBar_OnScroll);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(AnimateIn);
    TRANSIL_METHOD(AnimateOut);
    TRANSIL_METHOD(Flickback);
}

namespace {

// Changes the alpha and keeps the colour; a sprite that is missing or destroyed is skipped.
void BarSpriteAlpha(SpriteToolkit::sk2dSprite* sprite, float alpha)
{
    if (Alive(sprite))
        sprite->set_color(ExtensionMethods::WithA(sprite->get_color(), alpha));
}

void FadeIn(Lock* lock, SpriteToolkit::sk2dSprite* half, float delay)
{
    // The fade goes on the lock's own object, so a lock carries two of them, told apart by
    // spriteToFade.
    auto* fade = lock->get_gameObject()->AddComponent<FadeSprite>();
    fade->spriteToFade = half;
    fade->fadeFrom = 0.0f;
    fade->fadeTo = 1.0f;
    fade->fadeDuration = 0.2f;
    fade->fadeDelay = delay;
    fade->easeType = Packages::EaseType::easeOutSine;
}

}  // namespace

void TreasureUnlockBar::Ctor() { pitch = 1.0f; }

void TreasureUnlockBar::Start()
{
    // A missing list counts as no locks, so the first release completes the bar.
    locksRemaining = LockList == nullptr ? 0 : LockList->get_Count();
    if (Alive(sliderUIItem)) {
        sliderUIItem->OnRelease.Add(
            Transil::NewDelegate<SpriteToolkit::UIAction, &TreasureUnlockBar::sliderUIItem_OnRelease>(this));
        sliderUIItem->OnDown.Add(
            Transil::NewDelegate<SpriteToolkit::UIAction, &TreasureUnlockBar::sliderUIItem_OnDown>(this));
    }
    AnimateIn();
}

// Stops by name, so the string must be the same one the release handler starts with.
void TreasureUnlockBar::sliderUIItem_OnDown() { StopCoroutine(String::New("Flickback")); }

void TreasureUnlockBar::sliderUIItem_OnRelease()
{
    if (locksRemaining != 0) {
        StartCoroutine(String::New("Flickback"));
        return;
    }
    // Destruction is delayed by 0.3 s, so the bar still exists while the handlers below run with
    // it as sender.
    AnimateOut();
    if (EventHandler* handlers = SlideComplete.Get())
        handlers->Invoke(this, nullptr);
}

void TreasureUnlockBar::Update()
{
    if (LockList == nullptr || !Alive(TheSlider))
        return;
    const float thumbX = TheSlider->get_transform()->get_position().x;
    // Backwards, because RemoveAt shifts the later entries down and a forward loop would skip one.
    // Locks passed in the same frame therefore open from the end of the list: with three, the last
    // sounds at 1.0, the middle at 1.08 and the first at 1.16.
    for (int32_t i = LockList->get_Count() - 1; i >= 0; --i) {
        Lock* lock = LockList->get_Item(i);
        // The comparison is strict: a lock exactly level with the thumb stays shut.
        if (!Alive(lock) || !(thumbX > lock->get_transform()->get_position().x))
            continue;
        if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
            jukebox->PlayWithPitch(String::New("KeyTry"), 1.0f, pitch);
        // Rises even when there is no jukebox to play the key, so the pitch follows the locks
        // opened.
        pitch += 0.08f;
        lock->Unlock();
        --locksRemaining;
        // Taken out at once, or the next frame would unlock and count it again.
        LockList->RemoveAt(i);
    }
}

void TreasureUnlockBar::AnimateIn()
{
    using Packages::HashTween;
    // Starts as a thin line of full length; the tween then opens it to full size in 0.3 s.
    get_transform()->set_localScale(Vector3{1.0f, 0.001f, 0.001f});
    HashTween::ScaleTo(get_gameObject(),
                       HashTween::HashOf(String::New("scale"), Transil::BoxValue(Vector3{1.0f, 1.0f, 1.0f}),
                                         String::New("time"), Transil::BoxValue(0.3f)));
    if (LockList == nullptr)
        return;
    for (int32_t k = 0; k < LockList->get_Count(); ++k) {
        Lock* lock = LockList->get_Item(k);
        if (!Alive(lock))
            continue;
        // Locks arrive one after another: the first at 0.25 s, just before the bar is fully open,
        // the third at 0.45 s.
        const float delay = 0.25f + 0.1f * float(k);
        // Hidden right away, since the fades below wait for their delay.
        BarSpriteAlpha(lock->BottomHalfSprite, 0.0f);
        BarSpriteAlpha(lock->TopHalfSprite, 0.0f);
        FadeIn(lock, lock->BottomHalfSprite, delay);
        FadeIn(lock, lock->TopHalfSprite, delay);
        HashTween::MoveBy(lock->get_gameObject(),
                          HashTween::HashOf(String::New("y"), Transil::BoxValue(1.1f), String::New("easetype"),
                                            Transil::BoxValue(Packages::EaseType::easeOutBack), String::New("delay"),
                                            Transil::BoxValue(delay), String::New("time"), Transil::BoxValue(0.2f)));
    }
}

void TreasureUnlockBar::AnimateOut()
{
    Packages::HashTween::ScaleTo(get_gameObject(), Vector3{1.0f, 0.0001f, 1.0f}, 0.3f);
    // The same 0.3 s as the tween, so the bar goes as it finishes shrinking.
    Object::Destroy(get_gameObject(), 0.3f);
}

// Lowers the scrollbar's value by 10 a second, one step a frame, so a full bar takes about 0.1 s.
// The clamp lands on exactly zero, which ends the loop: from 0.15 with a 0.02 s frame, the step of
// 0.2 gives 0 and not -0.05.
Transil::Enumerator TreasureUnlockBar::Flickback()
{
    while (Alive(theSlideBar) && theSlideBar->get_Value() > 0.0f) {
        const float value = theSlideBar->get_Value() - 10.0f * VexilEngine::Time::get_deltaTime();
        theSlideBar->set_Value(std::max(0.0f, value));
        co_yield nullptr;
    }
}

}  // namespace Game
