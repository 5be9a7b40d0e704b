#pragma once
// The materials library's answers to the renderer component. Installed by the material classes' registration.
#include "Runtime/Objects/InstanceID.h"

class Renderer;

struct RendererMaterialHooks {
    // The renderer's own instance of the material (instance ID; 0 for none), made on first request.
    SInt32 (*instantiateMaterial)(Renderer& renderer, SInt32 materialID) = [](Renderer&, SInt32) { return SInt32(0); };
};

const RendererMaterialHooks& GetRendererMaterialHooks();
// Omitted entries keep what is installed.
void SetRendererMaterialHooks(const RendererMaterialHooks& hooks, const char* owner = __builtin_FILE());
