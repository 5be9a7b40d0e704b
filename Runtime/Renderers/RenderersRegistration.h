#pragma once
// The classes of the renderers library, for the engine's start-up.

// Renderer (25): its class lifecycle (message handlers, the renderer scene and the intermediate renderer pools,
// the hidden identity transform), to run before InitializeClassRegistry.
void RegisterRendererClassLifecycles();
// The player's renderer steps, which the rendering library installs in the player's render table (its one
// owner) beside the pending-renderer update (Renderer::UpdatePendingRenderers): the start-of-frame visibility
// step and the end-of-frame clearing of the scene-wide one-frame renderers.
void UpdateRendererVisibility();
void ClearFrameIntermediateRenderers();
