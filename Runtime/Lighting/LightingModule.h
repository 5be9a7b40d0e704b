#pragma once
// The lighting library's share of a program's start: the classes Light (108) and RenderSettings (104) with
// their lifecycles (the render settings' class start-up makes the light registry), and the seams it fills: the
// cameras' light culling and the per-object sort keys (SceneLightingHooks), the forward path's lights, ambient and
// fog (ForwardLightingHooks: each object's block, the base and additive passes' set-up and finish), the vertex-lit
// path's device lights and what the light pre-pass and deferred paths ask of the lights (DeferredLightingHooks), and
// the built-in light records of the graphics start-up (through the shader assets' install). A program calls
// RegisterLightingModule once before the engine starts.
void RegisterLightingClassLifecycles();
void InstallLightingHooks();
// The built-in light records of the graphics start-up, handed to the shader assets' install (after the runtime's).
void InstallLightingShaderHooks();
void RegisterLightingModule();
