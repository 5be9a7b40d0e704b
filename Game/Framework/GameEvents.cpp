/*
 * Registers the two event classes with Transil, exposing Invoke as the handler's one method.
 */
#include "Game/Framework/GameEvents.h"

namespace Game {

TRANSIL_DEFINE_CLASS(EventArgs, "", "EventArgs", "Game", Transil::Object) {}

TRANSIL_DEFINE_CLASS(EventHandler, "", "EventHandler", "Game", Transil::MulticastDelegate) { TRANSIL_METHOD(Invoke); }

}  // namespace Game
