#pragma once
// The metadata of the system's font files (family, style, style flags, face flags per face), so that the font
// code's list of installed fonts need not open each system font file: one table per system version. A file
// the table does not list is read by the font rasteriser (ReadFontFileFaces). The font code makes the table
// empty at its start-up and drops it at its shutdown. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include <map>
#include <string>
#include <vector>

struct SystemFontFace {
    const char* familyName;  // constant text
    const char* styleName;
    SInt32 styleFlags;  // bit 0 italic, bit 1 bold
    SInt32 faceFlags;   // the rasteriser's face flags
};

// File key (the file's name without folder or extension) -> face index -> face.
using SystemFontTable = std::map<std::string, std::map<SInt32, SystemFontFace>>;

// The table variant of a system version, compared numerically: 0 below 7.0, 1 below 8.0, 2 below 8.1, 3 below
// 8.2, 4 from 8.2 on (and for a version that does not read as one).
int SystemFontVariantForVersion(const char* version);

// Adds the faces of the running system's variant (the device's system version); nothing when the table
// already holds entries.
void FillSystemFontTable(SystemFontTable& table);
void FillSystemFontTableVariant(SystemFontTable& table, int variant);
// table[fileKey][faceIndex] := the face; an existing face is overwritten.
void AddSystemFontFace(SystemFontTable& table, const char* fileKey, SInt32 faceIndex, const char* family,
                       const char* style, SInt32 styleFlags, SInt32 faceFlags);

struct SystemFontLookup {
    bool handled = false;  // the table lists the file: the font code need not open it
    bool found = false;    // the face index is listed
    SInt32 faceCount = 0;  // the highest listed index plus one, when handled
    SystemFontFace face = {"", "", 0, 0};
};
// Fills the table first.
SystemFontLookup LookupSystemFontFace(SystemFontTable& table, const char* fileKey, SInt32 faceIndex);

// A face as the rasteriser reads it from a file.
struct FontFileFace {
    SInt32 index;
    std::string familyName;
    std::string styleName;
    SInt32 styleFlags;
    SInt32 faceFlags;
};
// The installed font files (fontconfig's list) and the faces of one (false, logged, for a damaged file).
std::vector<std::string> ListSystemFontFiles();
bool ReadFontFileFaces(const char* path, std::vector<FontFileFace>& faces);
