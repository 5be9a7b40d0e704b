#pragma once
// The lighting library's share of a program's start: the classes Light (108) and RenderSettings (104) with
// their lifecycles (the render settings' class start-up makes the light registry). A program calls
// RegisterLightingModule once before the engine starts.
void RegisterLightingClassLifecycles();
void RegisterLightingModule();
