#pragma once
// Atlas packing: copies 2D textures into one atlas texture and reports where each went. The inputs are
// de-duplicated, shrunk by halving when a side exceeds the maximum, placed largest first into a binary tree of
// rectangles that grows in powers of two, and scaled down by a quarter per retry when even the maximum is too
// small. DXT inputs stay compressed (4x4 blocks copied), all-16-bit inputs make a 16-bit atlas where the device
// takes one, anything else becomes a 32-bit atlas through the blitter. Main thread.
#include "Runtime/Foundation/Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

class Texture2D;

// A node of the packing tree: either a leaf or a node with both children. Coordinates are atlas pixels from
// the lower-left corner.
struct AtlasNode {
    std::unique_ptr<AtlasNode> left;
    std::unique_ptr<AtlasNode> right;
    float x = 0.0f, y = 0.0f;
    float width = 0.0f, height = 0.0f;
    bool used = false;
    // The widest and tallest free leaf below (this node's own size for a free leaf, -1 when none is free):
    // the search skips subtrees that cannot hold a rectangle. Kept by Insert and Reset.
    float freeWidth = 0.0f, freeHeight = 0.0f;

    // Frees both subtrees and clears the used flag; the node is one free leaf of its size again.
    void Reset();
    // The leaf that now holds a width x height rectangle (with padding kept free around it), or null. With
    // alignTo4 every split falls on a multiple of 4, so leaves of a root at (0, 0) start on 4x4 blocks.
    static AtlasNode* Insert(AtlasNode* node, bool alignTo4, float width, float height, float padding);
};

// The packing proper over distinct textures: rects receives each one's normalized rectangle. False when the
// textures do not fit after 100 shrink steps (silently) or the atlas cannot be made (logged).
bool PackAtlasImages(Texture2D& atlas, int32_t maximumSize, const std::vector<Texture2D*>& textures,
                     std::vector<Rectf>& rects, int32_t padding, bool extraMipmapFlag);
