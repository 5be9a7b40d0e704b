#pragma once
// The rendering side of the engine in one place for the programs: every class of the libraries from the
// textures up to the cameras, and the seams they fill. The programs call these in this order before
// EnginePreInit; the device itself (RegisterGraphicsDeviceModule) stays the windowed program's own choice.

// Texture objects, renderers, meshes and mesh renderers, shader assets and materials, procedural materials,
// cameras: their class lifecycles, to run before InitializeClassRegistry.
void RegisterRuntimeClassLifecycles();
// Fills the seams of those libraries (textures, procedural materials, renderers, shader assets, cameras, the
// render loop, the skinning pass). Entries others installed in the same tables stay.
void InstallRuntimeHooks();
