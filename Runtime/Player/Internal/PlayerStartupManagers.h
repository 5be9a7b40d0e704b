#pragma once
// Temporary: the player loop's pause state as the clean-up sets it, until the loop's header lands.
void StartupSetPauseState(int state);
