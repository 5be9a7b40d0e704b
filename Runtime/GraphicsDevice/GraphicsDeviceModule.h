#pragma once
// Installs the graphics device into the hook tables through which the player and the platform layer reach it
// (device life cycle and frames, surfaces and targets, the screen blit, screenshots' PNG writing, the quality
// levels and their class). The program's main calls it once before the engine starts; the entries of other
// modules are kept.
struct PlatformGfxDeviceHooks;

void RegisterGraphicsDeviceModule();
// The Metal device's entries of the platform layer's surface and frame bridges (part of the module's table;
// tests of the shell install them alone: SetPlatformGfxDeviceHooks with a table they were added to).
void AddMetalDeviceBridges(PlatformGfxDeviceHooks& hooks);
