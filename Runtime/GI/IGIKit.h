#pragma once
// What code outside the realtime GI asks of it (published with SetGIKitInterface while the GI module runs).
#include "Runtime/Foundation/Color.h"

#include <cstdint>

class BaseRenderer;

class IGIKit {
public:
    // The renderer's animated emission colour; true when its GI system was updated.
    virtual bool UpdateRendererEmission(BaseRenderer* renderer, const ColorRGBAf& color) = 0;
    // Marks the renderer's GI system for new inputs; true when the renderer belongs to one.
    virtual bool RefreshRendererSystem(int32_t rendererInstanceID) = 0;

protected:
    ~IGIKit() = default;
};
