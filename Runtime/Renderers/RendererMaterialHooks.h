#pragma once
// Installed by the runtime registration at start-up (InstallRuntimeHooks, Runtime/Rendering/RuntimeRegistration.cpp).
// The materials' answers to the renderer component.
#include "Runtime/Objects/InstanceID.h"

class BaseRenderer;
class Renderer;

struct RendererMaterialHooks {
    // The renderer's own instance of the material (instance ID; 0 for none), made on first request.
    SInt32 (*instantiateMaterial)(Renderer& renderer, SInt32 materialID) = [](Renderer&, SInt32) { return SInt32(0); };
    // Whether the light pre-pass (renderPath 2) or deferred (3) path leaves the renderer to the forward passes,
    // which light it per object: some material of it (a missing one reads as the default material) is
    // transparent (queue above 2500), or its shader lacks the pass the path draws deferred objects with. Every
    // renderer is left to them here.
    bool (*drawnForwardUnderDeferredPath)(const BaseRenderer& renderer, int renderPath) = [](const BaseRenderer&, int) {
        return true;
    };
};

const RendererMaterialHooks& GetRendererMaterialHooks();
// Omitted entries keep what is installed.
void SetRendererMaterialHooks(const RendererMaterialHooks& hooks, const char* owner = __builtin_FILE());
