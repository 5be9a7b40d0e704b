#pragma once
// The classes of the texture objects library and the seams it fills, for the engine's start-up.

// The texture classes and Sprite: their class lifecycles, to run before InitializeClassRegistry.
void RegisterTextureObjectClassLifecycles();
// Fills the texture base's device seam, the device's texture-limit entries, the loading thread's texture upload,
// the texture environments' view of textures and the device's software decoding of compressed formats. Entries others installed in those tables stay.
void InstallTextureObjectHooks();
