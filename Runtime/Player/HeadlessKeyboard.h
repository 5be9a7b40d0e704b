#pragma once
// The on-screen keyboard of a player without a device (the headless player): the script keyboard's internal
// calls ("VexilEngine.TouchScreenKeyboard::...") answer as on a device that has no keyboard. Opening one opens
// nothing and leaves the object without native state, so its text is "", it is never active, done or
// cancelled, and setting its text, visibility or input line changes nothing.

// Registers those calls; before the script runtime starts (its start-up checks every call site). A platform
// with a keyboard registers its own instead.
void RegisterHeadlessKeyboardInternalCalls();
