#pragma once
// The classes of the shader assets library and the seams it fills, for the engine's start-up.

// Shader (48) and the other classes of this library: their class lifecycles, to run before
// InitializeClassRegistry.
void RegisterShaderAssetClassLifecycles();
// Fills the shader language's shader lookups, the device's reload of shaders after a lost context and the
// player's shader entries. Entries others installed in those tables stay.
void InstallShaderAssetHooks();
