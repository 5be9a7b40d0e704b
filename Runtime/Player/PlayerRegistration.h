#pragma once
// The class registration list of the player: every engine class this library defines, for the engine's
// start-up to run before InitializeClassRegistry.
void RegisterPlayerClassLifecycles();
