#pragma once
// The machine's installed fonts: the font files fontconfig knows, and the faces of a font file as FreeType
// reads them (family, style, style flags, face flags). A file that is not a font, or is damaged, is refused
// with a logged reason. Any thread (each call uses a FreeType library of its own).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace iOS {

struct FontFaceInfo {
    int32_t index = 0;  // the face's index inside its file
    std::string family;
    std::string style;
    int32_t styleFlags = 0;  // bit 0 italic, bit 1 bold
    int32_t faceFlags = 0;   // FreeType's face flags (scalable 0x1, SFNT 0x8, horizontal 0x10, kerning 0x40, ...)
};

// The files of every face fontconfig lists, each once, sorted by path.
std::vector<std::string> SystemFontFiles();

// At most this many faces are read from one file: a collection claiming more is damaged.
constexpr long kMaxFontFacesPerFile = 256;

bool ReadFontFaces(const std::string& path, std::vector<FontFaceInfo>& faces);
bool ReadFontFacesFromMemory(const uint8_t* data, size_t size, std::vector<FontFaceInfo>& faces);

}  // namespace iOS
