#pragma once
// SceneNode: what culling reads of one renderer, in the renderer scene and the intermediate renderer lists.
#include <cstdint>

class BaseRenderer;

typedef int32_t SceneHandle;
constexpr SceneHandle kInvalidSceneHandle = -1;

struct SceneNode {
    BaseRenderer* renderer = nullptr;
    int32_t layer = 0;            // 0-31
    int32_t occlusionIndex = -1;  // always -1: no precomputed occlusion data
    uint16_t lodDataSet = 0;
    uint16_t lodGroup = 0;          // 0: no LOD group
    uint32_t lodMask = 0;           // bit i: LOD level i of the group; 0: not LOD-controlled
    uint8_t needsCullCallback = 0;  // the game object handles "OnWillRenderObject"
    uint8_t dirty = 0;              // in the dirty list
    uint8_t disabled = 0;           // removal pending: culling skips it
};

// Culling's view of one candidate list: parallel bounds and nodes.
struct RendererList {
    const struct AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    uint32_t count = 0;
    // Every node has a renderer, is enabled, in no LOD group and without a cull callback (the one-frame renderer
    // lists make theirs so): culling then reads only their layers and renderers.
    bool plainNodes = false;
};
