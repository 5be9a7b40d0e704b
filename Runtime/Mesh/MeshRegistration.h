#pragma once
// The classes of the mesh library, for the engine's start-up.

// Mesh (43): its class lifecycle, to run before InitializeClassRegistry. Its initialisation installs the
// intermediate renderers' mesh hooks.
void RegisterMeshClassLifecycles();
// MeshFilter (33), MeshRenderer (23) and SkinnedMeshRenderer (137); the renderer base's lifecycle is registered by the renderers library.
void RegisterMeshRendererClassLifecycles();
