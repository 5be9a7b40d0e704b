#pragma once
// The classes of the renderers library, for the engine's start-up.

// Renderer (25): its class lifecycle (message handlers, the renderer scene and the intermediate renderer pools,
// the hidden identity transform), to run before InitializeClassRegistry.
void RegisterRendererClassLifecycles();
