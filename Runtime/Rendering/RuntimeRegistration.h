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

class BaseRenderer;
// Whether the light pre-pass (renderPath 2) or deferred (3) path leaves the renderer to the forward passes: some
// material of it (the default material for an empty slot) has a queue above 2500 or a shader without that
// path's subshader. The renderers' material seam answers with it.
bool IsDrawnForwardUnderDeferredPath(const BaseRenderer& renderer, int renderPath);
