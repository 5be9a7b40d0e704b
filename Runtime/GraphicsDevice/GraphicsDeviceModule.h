#pragma once
// Installs the graphics device into the hook tables through which the player and the platform layer reach it
// (device life cycle and frames, surfaces and targets, the screen blit, screenshots' PNG writing, the quality
// levels and their class). The program's main calls it once before the engine starts; the entries of other
// modules are kept.
void RegisterGraphicsDeviceModule();
