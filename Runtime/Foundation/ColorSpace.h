#pragma once
// The project's active colour space, which colour conversions across the engine consult.

enum ColorSpace { kUninitializedColorSpace = -1, kGammaColorSpace = 0, kLinearColorSpace = 1 };

// The player's answer: the player settings' colour space, or -1 while no settings exist.
typedef int (*ActiveColorSpaceFunction)();
// Filled by the player at start-up; null restores the default.
void SetActiveColorSpaceHook(ActiveColorSpaceFunction function);

// The hook's answer; gamma (0) while no player has installed one.
int GetActiveColorSpace();
