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

// The faces of each system version's font files, as the rasteriser reads them. Face flags: 2073 scalable, SFNT,
// horizontal and hinter; 2137 adds kerning; 2105 adds vertical metrics; 537 scalable, SFNT, horizontal and glyph
// names; 57 scalable, SFNT, horizontal and vertical.
#include "Runtime/Platform/iOS/SystemFontTableRows.inc"

struct VariantRows {
    const FaceRow* begin;
    const FaceRow* end;
};
const VariantRows kVariants[] = {
    {std::begin(kVariant0Rows), std::end(kVariant0Rows)}, {std::begin(kVariant1Rows), std::end(kVariant1Rows)},
    {std::begin(kVariant2Rows), std::end(kVariant2Rows)}, {std::begin(kVariant3Rows), std::end(kVariant3Rows)},
    {std::begin(kVariant4Rows), std::end(kVariant4Rows)},
};

void AddRows(SystemFontTable& table, const FaceRow* begin, const FaceRow* end)
{
    for (const FaceRow* row = begin; row != end; ++row)
        AddSystemFontFace(table, row->fileKey, row->index, row->family, row->style, row->styleFlags, row->faceFlags);
}

}  // namespace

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
    if (!table.empty())
        return;
    const int last = int(std::size(kVariants)) - 1;
    const VariantRows& rows = kVariants[variant < 0 ? 0 : (variant > last ? last : variant)];
    AddRows(table, rows.begin, rows.end);
}

void FillSystemFontTable(SystemFontTable& table)
{
    if (!table.empty())
        return;
    FillSystemFontTableVariant(table, SystemFontVariantForVersion(GetPlatformDeviceInfoHooks().getSystemVersion()));
}

void AddSystemFontFace(SystemFontTable& table, const char* fileKey, SInt32 faceIndex, const char* family,
                       const char* style, SInt32 styleFlags, SInt32 faceFlags)
{
    table[fileKey != nullptr ? fileKey : ""][faceIndex] =
        SystemFontFace{family != nullptr ? family : "", style != nullptr ? style : "", styleFlags, faceFlags};
}

SystemFontLookup LookupSystemFontFace(SystemFontTable& table, const char* fileKey, SInt32 faceIndex)
{
    FillSystemFontTable(table);
    SystemFontLookup result;
    const auto file = table.find(fileKey != nullptr ? fileKey : "");
    if (file == table.end() || file->second.empty())
        return result;
    result.handled = true;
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
    faces.clear();
    std::vector<iOS::FontFaceInfo> read;
    if (path == nullptr || !iOS::ReadFontFaces(path, read))
        return false;
    for (const iOS::FontFaceInfo& face : read)
        faces.push_back(FontFileFace{face.index, face.family, face.style, face.styleFlags, face.faceFlags});
    return true;
}
