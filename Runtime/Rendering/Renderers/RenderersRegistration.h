#pragma once
// The classes of the renderers library, for the engine's start-up.

// Renderer (25): its class lifecycle (message handlers, the renderer scene and the intermediate renderer pools,
// the hidden identity transform), to run before InitializeClassRegistry.
void RegisterRendererClassLifecycles();
// Fills the player's renderer entries: the start-of-frame visibility step, the end-of-frame clearing of the
// scene-wide one-frame renderers and the pending-renderer update. Entries others installed stay.
void InstallRendererHooks();
