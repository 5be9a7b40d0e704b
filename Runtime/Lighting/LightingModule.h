#pragma once
// The lighting library's share of a program's start: the classes Light (108) and RenderSettings (104) with
// their lifecycles (the render settings' class start-up makes the light registry), and the seams it fills: the
// cameras' light culling (SceneLightingHooks::cullLights) and the forward path's lights (ForwardLightingHooks:
// each object's block, the base and additive passes' set-up). A program calls RegisterLightingModule once before
// the engine starts.
void RegisterLightingClassLifecycles();
void InstallLightingHooks();
void RegisterLightingModule();
