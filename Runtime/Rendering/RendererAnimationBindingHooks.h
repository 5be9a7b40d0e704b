#pragma once
// Installed by the animation and realtime GI libraries' registrations; until then no binding registry and no
// realtime GI exist. What the renderer's animation bindings ask of those libraries.
#include "Runtime/Foundation/Color.h"

class GenericAnimationBinding;
class Renderer;

struct RendererAnimationBindingHooks {
    // Registers a custom binding of a class under its custom binding type; no registry here.
    void (*registerCustomBinding)(int classID, int customType, const GenericAnimationBinding* binding) =
        [](int, int, const GenericAnimationBinding*) {};
    // An animated emission colour of a renderer with a realtime lightmap; no realtime GI here.
    void (*emissionColorChanged)(Renderer& renderer, const ColorRGBAf& color) = [](Renderer&, const ColorRGBAf&) {};
};

const RendererAnimationBindingHooks& GetRendererAnimationBindingHooks();
void SetRendererAnimationBindingHooks(const RendererAnimationBindingHooks& hooks, const char* owner = __builtin_FILE());
