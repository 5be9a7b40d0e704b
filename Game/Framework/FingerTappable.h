#pragma once
// The component that makes a game object a button: the input manager presses, releases and taps it; it shows a
// pressed sprite, punches its scale or rotation, clicks, and raises OnTap for the screens that subscribed.
#include "Game/Framework/GameEvents.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

enum class ReactionType : int32_t { Rotate = 0, Punch = 1, None = 2 };

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::ReactionType);

namespace Game {

struct FingerTappable : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FingerTappable);
    // The pinned look: hasForcedState false is "none"; else forcedState true is down.
    TRANSIL_DECLARE_FIELD(bool, hasForcedState, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, forcedState, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ReactionType, reaction, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, PlayClick, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, reacting, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Event<EventHandler>, OnTap);
    // The direction of the next rotation punch of any tappable, +1 or -1.
    static int32_t rotateMod;

    void Ctor() { reaction = ReactionType::None; }
    void add_OnTap(EventHandler* handler) { OnTap.Add(handler); }
    void remove_OnTap(EventHandler* handler) { OnTap.Remove(handler); }
    // The reaction (one punch at a time), then the event.
    void Tap();
    // The event alone: the game object as sender; without subscribers a warning.
    void FireOnTap();
    void Depressed();
    void Release();
    void SetButtonDown();
    void SetButtonUp();
    void ForceState(bool buttonIsDown);
    bool IsRegged() { return OnTap.Get() != nullptr; }
    // The number of subscribed handlers, boxed.
    Transil::Object* GetListenerCount();
    Transil::Enumerator ClearReacting(float p);
};

}  // namespace Game
