#pragma once
// Installed by the terrain subsystem, whose billboard asset class these are; until then no asset resolves.
// What the billboard batch manager reads of a billboard asset, by the asset's instance ID. Main thread.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector4.h"

#include <cstdint>
#include <string>
#include <vector>

// The fields of a billboard asset the batches copy: sizes, one rectangle and rotation flag per image in the
// atlas, the outline polygon and its triangles, the material and the asset's name.
struct BillboardAssetData {
    float size0 = 0.0f;
    float size1 = 0.0f;
    float size2 = 0.0f;
    std::vector<Vector4f> imageTexCoords;
    std::vector<uint8_t> rotated;
    std::vector<Vector2f> vertices;
    std::vector<uint16_t> indices;
    int32_t material = 0;  // instance ID of the material
    std::string name;
};

struct BillboardAssetHooks {
    // The asset of that instance ID, or null when the ID names no billboard asset.
    const BillboardAssetData* (*resolveAsset)(int32_t instanceID) = [](int32_t) -> const BillboardAssetData* {
        return nullptr;
    };
};

// SetBillboardAssetHooks({.resolveAsset = &Fn}): omitted and null entries keep what is installed.
void SetBillboardAssetHooks(const BillboardAssetHooks& hooks, const char* owner = __builtin_FILE());
const BillboardAssetHooks& GetBillboardAssetHooks();
