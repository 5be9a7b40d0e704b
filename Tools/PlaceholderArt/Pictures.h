#pragma once
// The stand-in pictures, drawn with Cairo: a sprite's picture from the attributes the picture book gives its
// name (PlaceholderArt.h, Pictures.txt). Private to the tool's library.
#include <map>
#include <string>

typedef struct _cairo cairo_t;

namespace PlaceholderArt {

using PictureAttributes = std::map<std::string, std::string>;

// Whether an attribute is one the pictures know, with a value it takes; false with why otherwise.
bool CheckPictureAttribute(const std::string& key, const std::string& value, std::string& why);

// Draws the picture the attributes describe over the whole of a width x height surface (the context's origin at
// its top left, y downwards). "kind" is set and checked; "label" is drawn by the caller.
void DrawPicture(cairo_t* cr, const std::string& name, const PictureAttributes& attributes, int width, int height);

}  // namespace PlaceholderArt
