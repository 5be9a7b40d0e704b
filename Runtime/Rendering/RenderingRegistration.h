#pragma once
// The classes of the rendering library and the seams it fills, for the engine's start-up.

// Camera (20): its class lifecycle (the camera manager lives with the class), to run before
// InitializeClassRegistry.
void RegisterRenderingClassLifecycles();
// Fills the player's render table (its one owner: the camera walk and screen rect, the renderers' frame steps
// and the skinning pass), the platform layer's camera window rect and surface detaching, the script behaviours'
// camera services and the render textures' view of the cameras.
void InstallCameraHooks();
// The shader assets' hooks (InstallShaderAssetHooks) with the entries of their tables this library answers:
// the graphics settings' preload of the always-included shaders and the shader runtime's current-camera
// question of grab passes.
void InstallRenderingShaderHooks();
// GUI layer (92), GUI elements (133) and textures (131), flare layer (124), halo manager (127): their class
// lifecycles, before InitializeClassRegistry.
void RegisterScreenEffectClassLifecycles();
