#pragma once
// The player's seams to the subsystems built above it are one table each, in a header named after the table
// (PlayerGfxDeviceHooks.h, PlayerRenderHooks.h, ...) whose first line names who installs it. This puts every
// one of them back to its defaults (tests, and engine shutdown).

void ResetPlayerHooks();
