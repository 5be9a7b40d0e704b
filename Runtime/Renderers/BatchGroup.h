#pragma once
// What the draw batcher hands to a renderer's RenderBatch: consecutive draws of one applied pass and one
// renderer kind, each with the world matrix and transform type culling copied.
#include "Runtime/Foundation/Matrix4x4.h"

#include <cstddef>
#include <cstdint>

class BaseRenderer;

struct BatchEntry {
    Matrix4x4f worldMatrix;
    BaseRenderer* renderer;
    int32_t subMeshIndex;
    int32_t transformType;  // bit 0 uniform scale, bit 1 non-uniform scale, bit 2 odd negative scale
};

struct BatchGroup {
    const BatchEntry* entries = nullptr;
    size_t count = 0;
};
