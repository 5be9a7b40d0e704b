#pragma once
// Fills the texture entries of the platform layer's Game Center seam (PlatformGameCenterHooks.h).
void InstallGameCenterTextureHooks();
