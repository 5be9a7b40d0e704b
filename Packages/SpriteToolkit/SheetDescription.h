#pragma once
// The run-time sprite sheet description read by SpriteCollectionGenerator.CreateFromTexturePacker: a header of
// the texture's size ("w", "h") up to a line "~", then frames ("n" name, "r" rotated, "s" region, "o" trim),
// each ended by "~". Only the script runtime's strings, lists and number parsing: the fuzz target reads it alone.
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/String.h"

#include <cstdint>
#include <vector>

namespace SpriteToolkit {

// One frame: the region and trim rectangle in texels (x, y, width, height), its anchor and rotation.
struct SheetFrame {
    int32_t region[4] = {0, 0, 0, 0};
    int32_t trim[4] = {0, 0, 0, 0};
    int32_t anchorX = 0, anchorY = 0;
    bool rotated = false;
};

struct SheetDescription {
    int32_t width = 0, height = 0;
    Transil::List<Transil::String*>* names = nullptr;  // one per frame, in the frames' order
    std::vector<SheetFrame> frames;
};

// Reads the description. A token that is no integer, or an "s" or "o" line of fewer than four values, raises
// the script runtime's format or index error.
SheetDescription ReadSheetDescription(Transil::String* text);

}  // namespace SpriteToolkit
