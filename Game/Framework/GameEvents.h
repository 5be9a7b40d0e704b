#pragma once
// The game's events of a sender and arguments: taps of buttons, the social layer's readiness.
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

// Arguments without content.
struct EventArgs : Transil::Object {
    TRANSIL_CLASS(EventArgs);
};

struct EventHandler : Transil::Delegate<void(Transil::Object*, EventArgs*)> {
    TRANSIL_CLASS(EventHandler);
};

}  // namespace Game
