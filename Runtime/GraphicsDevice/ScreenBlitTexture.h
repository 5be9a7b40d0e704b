#pragma once
// The texture record the screen manager draws a resolution-scaled target with: made on first use, sized and
// pointed at the shell's texture by the blit bridges.
#include "Runtime/Serialization/SerializationTypes.h"

struct ScreenBlitTexture {
    SInt32 textureID = 0;
    UInt32 width = 0;
    UInt32 height = 0;
    float texelSize[2] = {0.0f, 0.0f};  // 1/w and 1/h; a negative height texel means flipped vertically
};

ScreenBlitTexture& GetScreenBlitTexture();
