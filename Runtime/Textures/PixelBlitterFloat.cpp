// The float and half path of the pixel blitter.
#include "Runtime/Textures/PixelBlitter.h"

void BlitFloatPixels(const PixelBuffer&, const PixelBuffer&, int) {}
