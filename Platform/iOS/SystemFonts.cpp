/*
 * Lists the font files that fontconfig knows and reads the names and flags of the faces inside a
 * font with FreeType. Files and memory blocks share ReadFaces, which takes a callback that opens
 * one face by index. A read is all or nothing: on failure the output list is empty, an error is
 * logged and the result is false.
 */
#include "Platform/iOS/SystemFonts.h"

#include "Platform/iOS/Log.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <functional>
#include <memory>

namespace iOS {

namespace {

// Opens face `index` of the source (a path or a memory block).
using FaceOpener = std::function<FT_Error(FT_Library, FT_Long, FT_Face*)>;

bool ReadFaces(const FaceOpener& open, const char* what, std::vector<FontFaceInfo>& faces)
{
    faces.clear();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        LogError("font %s: the font rasteriser could not start", what);
        return false;
    }
    // Releases the library on every return path below.
    std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> owner(library, &FT_Done_FreeType);
    FT_Face face = nullptr;
    // Face 0 is opened first just to learn how many faces the source holds.
    if (open(library, 0, &face) != 0 || face == nullptr) {
        LogError("font %s: not a font file the rasteriser can read", what);
        return false;
    }
    const FT_Long count = face->num_faces;
    FT_Done_Face(face);
    // The count comes from the font data, so it is bounded before it drives the loop.
    if (count < 1 || count > kMaxFontFacesPerFile) {
        LogError("font %s: claims %ld faces", what, long(count));
        return false;
    }
    for (FT_Long i = 0; i < count; ++i) {
        face = nullptr;
        if (open(library, i, &face) != 0 || face == nullptr) {
            LogError("font %s: face %ld can't be read", what, long(i));
            // Drops the faces already read, so a caller never sees a partial list.
            faces.clear();
            return false;
        }
        FontFaceInfo info;
        info.index = int32_t(i);
        // A font may lack either name, and a std::string can't be built from null. The text is
        // copied because it belongs to the face, which is closed below.
        info.family = face->family_name != nullptr ? face->family_name : "";
        info.style = face->style_name != nullptr ? face->style_name : "";
        info.styleFlags = int32_t(face->style_flags & (FT_STYLE_FLAG_ITALIC | FT_STYLE_FLAG_BOLD));
        info.faceFlags = int32_t(face->face_flags & 0xFFFF);
        faces.push_back(std::move(info));
        FT_Done_Face(face);
    }
    return true;
}

}  // namespace

std::vector<std::string> SystemFontFiles()
{
    std::vector<std::string> files;
    // This configuration belongs to the caller, so it is destroyed at the end.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        LogWarning("fontconfig could not be set up: no system fonts");
        return files;
    }
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    if (set != nullptr) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            // The string belongs to the pattern inside the set, so it is copied before the set is
            // destroyed.
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
                files.emplace_back(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    // std::unique removes only neighbouring duplicates, so the sort has to come first; it also
    // gives a stable order.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

bool ReadFontFaces(const std::string& path, std::vector<FontFaceInfo>& faces)
{
    return ReadFaces([&path](FT_Library library, FT_Long index,
                             FT_Face* face) { return FT_New_Face(library, path.c_str(), index, face); },
                     path.c_str(), faces);
}

bool ReadFontFacesFromMemory(const uint8_t* data, size_t size, std::vector<FontFaceInfo>& faces)
{
    if (data == nullptr || size == 0) {
        // ReadFaces, which otherwise clears the list, is not reached on this path.
        faces.clear();
        LogError("font in memory: empty");
        return false;
    }
    return ReadFaces(
        [data, size](FT_Library library, FT_Long index, FT_Face* face) {
            // FreeType reads from the caller's buffer without copying it. ReadFaces closes its
            // faces before it returns, so the data has to stay valid only for the duration of the
            // call.
            return FT_New_Memory_Face(library, data, FT_Long(size), index, face);
        },
        "in memory", faces);
}

}  // namespace iOS
