#pragma once
// Images the pixel and encoding tests start from.
#include "Runtime/Textures/PixelImage.h"

#include <cstdint>

// A 3 x 2 image whose every pixel is distinct, so a flipped or shifted row shows.
inline PixelImage MakeTestImage()
{
    PixelImage image(3, 2, kTexFormatRGBA32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* pixel = image.GetRow(y) + x * 4;
            pixel[0] = uint8_t(10 + x);
            pixel[1] = uint8_t(20 + y);
            pixel[2] = uint8_t(30 + x + 3 * y);
            pixel[3] = uint8_t(100 + x);
        }
    return image;
}
