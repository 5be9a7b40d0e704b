#pragma once
// A rise-then-drop tween any scene's objects use (a swelled text, a crate's sprite, the run's win text, the deck's
// monsters).
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

// Rises by distanceUp, then drops by distanceDown (net: the difference), calling back at the bottom.
struct Bouncedown : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Bouncedown);
    TRANSIL_DECLARE_FIELD(float, distanceUp, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, timeToApex, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Packages::EaseType, upEaseType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, distanceDown, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, timeToBottom, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Packages::EaseType, downEaseType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, timeAtApex, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Action<>*, callback, .Flags(Transil::kFieldPublic));
    void Ctor();
    void Start() { DoBounce(); }
    void DoBounce();
    void HitBottom();
};

}  // namespace Game
