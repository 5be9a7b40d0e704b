#pragma once
// The treasure's bar on the reward screen after a run: a row of locks and a thumb dragged along the bar; every
// lock the thumb passes opens with a key sound a little higher than the last; letting go with locks left flicks
// the thumb back to the start, letting go with none closes the bar and raises SlideComplete.
#include "Game/Framework/GameEvents.h"

#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/UI/UIItem.h"
#include "Packages/SpriteToolkit/UI/UIScrolling.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

struct Lock;

struct TreasureUnlockBar : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TreasureUnlockBar);
    TRANSIL_DECLARE_FIELD(Transil::List<Lock*>*, LockList, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, TheSlider, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dUIScrollbar*, theSlideBar, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dUIItem*, sliderUIItem, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, locksRemaining, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, dragging, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, pitch, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Event<EventHandler>, SlideComplete, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void add_SlideComplete(EventHandler* handler) { SlideComplete.Add(handler); }
    void remove_SlideComplete(EventHandler* handler) { SlideComplete.Remove(handler); }
    void Start();
    void sliderUIItem_OnDown();
    void sliderUIItem_OnRelease();
    void theSlideBar_OnScroll(SpriteToolkit::sk2dUIScrollbar* bar) {}
    void Update();
    void AnimateIn();
    void AnimateOut();
    Transil::Enumerator Flickback();

    int32_t LocksRemaining() const { return locksRemaining; }
    float NextPitch() const { return pitch; }
};

}  // namespace Game
