#pragma once
// A texture's pixels from the bytes of an image file, through the engine's own decoder (kept apart from the
// builder's other code: the texture and mesh headers each bring a colour type of their own).
#include <string>

class Object;

// Decodes the PNG bytes into the texture (an object of class Texture2D or one derived from it) as RGBA32 pixels
// at the image's size, without mipmaps; with alpha8, as Alpha8 pixels holding the image's first channel (the
// grey of a grey image). False when they are not a whole PNG image.
bool LoadTextureImage(Object& texture, const std::string& bytes, bool alpha8 = false);
