#pragma once
// The classes of the texture objects library and the seams it fills, for the engine's start-up.

// Texture (27) and Texture2D (28): their class lifecycles, to run before InitializeClassRegistry.
void RegisterTextureObjectClassLifecycles();
// Fills the texture base's device seam, the device's texture-limit entries, the loading thread's texture upload
// and the texture environments' view of textures. Entries others installed in those tables stay.
void InstallTextureObjectHooks();
