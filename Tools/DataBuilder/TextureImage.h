#pragma once
// A texture's pixels from the bytes of an image file, through the engine's own decoder (kept apart from the
// builder's other code: the texture and mesh headers each bring a colour type of their own).
#include <string>
#include <vector>

class Object;

// Decodes the PNG bytes into the texture (an object of class Texture2D or one derived from it) as RGBA32 pixels
// at the image's size, without mipmaps; with alpha8, as Alpha8 pixels holding the image's first channel (the
// grey of a grey image). False when they are not a whole PNG image.
bool LoadTextureImage(Object& texture, const std::string& bytes, bool alpha8 = false);

// Decodes six PNG images into the cubemap's faces (+X, -X, +Y, -Y, +Z, -Z) as RGBA32 pixels without mipmaps.
// "" when done, else what is wrong (an image that is not a whole PNG, faces not square or of different sizes).
std::string LoadCubemapFaces(Object& cubemap, const std::vector<std::string>& faceBytes);

// The sizes a made falloff may have.
constexpr int kMinSoftFalloffSize = 2;
constexpr int kMaxSoftFalloffSize = 1024;

// Makes the texture a size x size Alpha8 round falloff without mipmaps (the lights' default spot cookie): with d
// the distance from the centre over half the size, (1 - d^2)^2 scaled to 0..255, so 255 at the centre, falling
// smoothly to 0 at the inscribed circle and 0 beyond it (the corners). False when the texture cannot be made.
bool MakeSoftFalloffTexture(Object& texture, int size);
