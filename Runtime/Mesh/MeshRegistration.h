#pragma once
// The classes of the mesh library, for the engine's start-up.

// Mesh (43): its class lifecycle, to run before InitializeClassRegistry.
void RegisterMeshClassLifecycles();
