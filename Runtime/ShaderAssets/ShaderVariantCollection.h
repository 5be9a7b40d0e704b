#pragma once
// A list of shader variants to prepare before they are first drawn: the record the warm-up reads (the asset
// that holds it belongs to the render code). Main thread.
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cstdint>
#include <map>
#include <vector>

struct ShaderVariantCollection {
    struct Variant {
        ShaderKeywordSet keywords;
        int32_t passType = 0;  // a light mode of the shader runtime; others are ignored
    };

    // Draws one invisible triangle with every listed variant, so that the driver prepares its programs. Once
    // per collection, whether anything was drawn or not; nothing on an unusable or null device.
    static void WarmUp(ShaderVariantCollection& collection);

    bool warmedUp = false;
    std::map<int32_t, std::vector<Variant>> shaders;  // by the shader's instance ID
};
