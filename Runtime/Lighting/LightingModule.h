#pragma once
// The lighting library's share of a program's start: the classes Light (108), RenderSettings (104) and
// LightmapSettings (157) with their lifecycles (the render settings' class start-up makes the light registry), and the seams it fills: the
// cameras' light culling and the per-object sort keys (SceneLightingHooks), the forward path's lights, ambient and
// fog (ForwardLightingHooks: each object's block, the base and additive passes' set-up and finish), the vertex-lit
// path's device lights and what the light pre-pass and deferred paths ask of the lights (DeferredLightingHooks), and
// the built-in light records of the graphics start-up (through the shader assets' install), the render loops'
// lightmaps (LightmapSettingsHooks, VertexLightingHooks.hasLightmapTexture) and the player's lighting table
// (PlayerLightingHooks: the lightmaps of an additive load, with the realtime GI's three entries handed in; its one
// installer). A program calls RegisterLightingModule once before the engine starts.
struct PlayerLightingHooks;

void RegisterLightingClassLifecycles();
void InstallLightingHooks();
// realtimeGI: isGIPresent, cleanupGIRuntimeManagers and loadLevelGIData (the defaults until the realtime GI exists).
void InstallLightingHooks(const PlayerLightingHooks& realtimeGI);
// The built-in light records of the graphics start-up, handed to the shader assets' install (after the runtime's).
void InstallLightingShaderHooks();
void RegisterLightingModule();
void RegisterLightingModule(const PlayerLightingHooks& realtimeGI);
