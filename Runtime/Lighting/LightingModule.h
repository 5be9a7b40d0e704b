#pragma once
// The lighting library's share of a program's start: the classes Light (108) and RenderSettings (104) with
// their lifecycles (the render settings' class start-up makes the light registry), and the seams it fills: the
// cameras' light culling (SceneLightingHooks::cullLights), the vertex-lit path's device lights and what the light
// pre-pass and deferred paths ask of the lights (DeferredLightingHooks). The forward path's lights (ForwardLights.h) wait for
// the path to keep batching records whose blocks are alike. A program calls RegisterLightingModule once before the
// engine starts.
void RegisterLightingClassLifecycles();
void InstallLightingHooks();
void RegisterLightingModule();
