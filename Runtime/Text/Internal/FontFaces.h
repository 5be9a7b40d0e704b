#pragma once
// The FreeType side of the text code: the library made over the engine's allocator (label Font), each font's
// cache of open faces, the map of the installed fonts (fontconfig's files, described by the system font table
// or read by FreeType) and the lookup chain from a name, a style and a character to a face. Main thread.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace TextRenderingPrivate {

class Font;

struct FontFaceKey {
    std::string family;
    int32_t style = 0;  // bit 0 bold, bit 1 italic
    bool operator<(const FontFaceKey& other) const
    {
        const int order = family.compare(other.family);  // unsigned bytes: std::string compares char_traits<char>
        if (order != 0)
            return order < 0;
        return style < other.style;
    }
};

// The faces a font has opened; a null value marks a key that failed to open (not tried again).
struct FontFaceCache {
    std::map<FontFaceKey, FT_Face> faces;
    ~FontFaceCache();
    void Close();
};

// The library (null until the font class starts it, or when starting failed).
FT_Library GetFreeTypeLibrary();
// Starts the library with the allocation callbacks; "Could not initialize FreeType" when that fails.
void StartFreeType();
void StopFreeType();
// Test seam: the allocation callbacks answer null from the nth allocation on (0: never).
void SetFreeTypeAllocationFailureAfter(int64_t allocations);

// The names tried after every other: the 11 last-resort families.
const std::vector<std::string>& FallbackFontNames();

// The installed fonts map {family, style} -> {file, face index}; built on first need. Test seams: the file list
// it scans (replacing fontconfig's), and a reset so the next lookup rebuilds it.
void SetOSFontFilesForTests(const std::vector<std::string>* files);
void ResetOSFontMap();
struct OSFontLocation {
    std::string path;
    int32_t faceIndex = 0;
};
const std::map<FontFaceKey, OSFontLocation>& GetOSFontMap();
// The canonical style names: "Regular", "Bold", "Italic", "Bold Italic".
const char* CanonicalStyleName(int32_t style);
// A path the scan keeps: extension ttf, ttc, otf or dfont in any case.
bool IsOSFontFileName(const std::string& path);

// FreeType style flags (bit 0 italic, bit 1 bold) as text style bits (bit 0 bold, bit 1 italic).
int32_t TextStyleFromFreeType(long styleFlags);

FT_Face GetFaceForKey(FontFaceCache& cache, const FontFaceKey& key, const std::vector<Font*>& fallbacks);
FT_Face GetFaceWithCharacter(FontFaceCache& cache, const FontFaceKey& key, const std::vector<Font*>& fallbacks,
                             uint32_t character);
FT_Face FindFaceForCharacter(FontFaceCache& cache, std::span<const std::string> names,
                             const std::vector<Font*>& fallbacks, int32_t style, uint32_t character);
inline FT_Face FindFaceForCharacter(FontFaceCache& cache, const std::vector<std::string>& names,
                                    const std::vector<Font*>& fallbacks, int32_t style, uint32_t character)
{
    return FindFaceForCharacter(cache, std::span<const std::string>(names), fallbacks, style, character);
}

}  // namespace TextRenderingPrivate
