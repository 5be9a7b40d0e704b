/*
 * Answers questions about system font faces from constant rows, so that a listed file need not be
 * opened. The first lookup on an empty table picks a variant from the device's system version and
 * copies the shared rows and that variant's rows into a map; later lookups only search it. A file
 * without rows comes back unhandled, and its faces can then be read from the file itself.
 */
#include "Runtime/Platform/iOS/SystemFontTable.h"

#include "Platform/iOS/SystemFonts.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformServices.h"

#include <iterator>

namespace {

struct FaceRow {
    const char* fileKey;
    SInt32 index;
    const char* family;
    const char* style;
    SInt32 styleFlags;
    SInt32 faceFlags;
};

// Scalable, SFNT, horizontal and hinter (2073); with kerning (2137); with vertical metrics (2105); scalable,
// SFNT, horizontal and glyph names (537).
const FaceRow kSharedRows[] = {
    {"HelveticaNeue", 0, "Helvetica Neue", "Regular", 0, 2137},
    {"HelveticaNeue", 1, "Helvetica Neue", "Italic", 1, 2137},
    {"LastResort", 0, ".LastResort", "Regular", 0, 2073},
    {"ZapfDingbats", 0, "Zapf Dingbats", "Regular", 0, 2073},
};

// Before 8.2 the emoji font's file carried the scale in its name. The rows known for the versions before 8.2 do
// not tell them apart, so the four variants below 8.2 share these; every other face of each version's files
// (their counts in the variant test) is read through the rasteriser.
const FaceRow kBefore82Rows[] = {
    {"AppleColorEmoji@2x", 0, "Apple Color Emoji", "Regular", 0, 2105},
};

// Adds to the shared rows: HelveticaNeue then lists faces 0, 1 and 12. Style flags 3 are italic
// (1) plus bold (2).
const FaceRow kFrom82Rows[] = {
    {"HelveticaNeue", 12, ".Helvetica Neue Interface", "Bold Italic", 3, 2137},
    {"AppleColorEmoji_2x", 0, "Apple Color Emoji", "Regular", 0, 2105},
    {"Kohinoor", 0, "Kohinoor Devanagari", "Book", 0, 537},
};

void AddRows(SystemFontTable& table, const FaceRow* begin, const FaceRow* end)
{
    for (const FaceRow* row = begin; row != end; ++row)
        AddSystemFontFace(table, row->fileKey, row->index, row->family, row->style, row->styleFlags, row->faceFlags);
}

}  // namespace

// The limits are tested in rising order, so each test can rely on the ones before it: 7.1 passes
// the first and stops at 1, 8.1 reaches the last line and gives 3.
int SystemFontVariantForVersion(const char* version)
{
    if (CompareSystemVersion(version, 7, 0) < 0)
        return 0;
    if (CompareSystemVersion(version, 8, 0) < 0)
        return 1;
    if (CompareSystemVersion(version, 8, 1) < 0)
        return 2;
    return CompareSystemVersion(version, 8, 2) < 0 ? 3 : 4;
}

void FillSystemFontTableVariant(SystemFontTable& table, int variant)
{
    // Rows of two variants never mix through this function; to change variant, the caller empties
    // the table first.
    if (!table.empty())
        return;
    AddRows(table, std::begin(kSharedRows), std::end(kSharedRows));
    if (variant < 4)
        AddRows(table, std::begin(kBefore82Rows), std::end(kBefore82Rows));
    else
        AddRows(table, std::begin(kFrom82Rows), std::end(kFrom82Rows));
}

void FillSystemFontTable(SystemFontTable& table)
{
    // Checked here as well so that a filled table does not ask for the system version at each
    // lookup.
    if (!table.empty())
        return;
    FillSystemFontTableVariant(table, SystemFontVariantForVersion(GetPlatformDeviceInfoHooks().getSystemVersion()));
}

void AddSystemFontFace(SystemFontTable& table, const char* fileKey, SInt32 faceIndex, const char* family,
                       const char* style, SInt32 styleFlags, SInt32 faceFlags)
{
    // The key is copied into the map, but family and style are stored as pointers, so their text
    // must outlive the table. Null becomes an empty string.
    table[fileKey != nullptr ? fileKey : ""][faceIndex] =
        SystemFontFace{family != nullptr ? family : "", style != nullptr ? style : "", styleFlags, faceFlags};
}

SystemFontLookup LookupSystemFontFace(SystemFontTable& table, const char* fileKey, SInt32 faceIndex)
{
    FillSystemFontTable(table);
    SystemFontLookup result;
    const auto file = table.find(fileKey != nullptr ? fileKey : "");
    // The empty check also protects the rbegin() below, which needs at least one face.
    if (file == table.end() || file->second.empty())
        return result;
    result.handled = true;
    // Highest index plus one, not the number of rows: faces 0, 1 and 12 give 13. Asking for face 5
    // then returns handled but not found.
    result.faceCount = file->second.rbegin()->first + 1;
    const auto face = file->second.find(faceIndex);
    if (face != file->second.end()) {
        result.found = true;
        result.face = face->second;
    }
    return result;
}

std::vector<std::string> ListSystemFontFiles() { return iOS::SystemFontFiles(); }

bool ReadFontFileFaces(const char* path, std::vector<FontFileFace>& faces)
{
    // Cleared first, so a failed read leaves an empty list and no faces of an earlier file.
    faces.clear();
    std::vector<iOS::FontFaceInfo> read;
    if (path == nullptr || !iOS::ReadFontFaces(path, read))
        return false;
    for (const iOS::FontFaceInfo& face : read)
        faces.push_back(FontFileFace{face.index, face.family, face.style, face.styleFlags, face.faceFlags});
    return true;
}
