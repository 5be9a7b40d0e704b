/*
 * Holds the pause state last passed to its one setter.
 */
#include "Runtime/Player/Internal/PlayerStartupManagers.h"

namespace {
int s_PauseState = 0;
}  // namespace

void StartupSetPauseState(int state) { s_PauseState = state; }
