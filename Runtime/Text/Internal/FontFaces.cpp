/*
 * Finds an open FreeType face that has a given character, for a list of font names and a style.
 * FindFaceForCharacter walks the names, GetFaceWithCharacter checks for the glyph, and
 * GetFaceForKey looks in the font's cache, in the caches of its fallback fonts and at last in the
 * map of installed fonts, which is built on first use. The library, its memory callbacks and that
 * map are shared by all fonts. StartFreeType must run before faces can be opened, and each cache
 * must be closed before StopFreeType, which discards the faces with the library.
 */
#include "Runtime/Text/Internal/FontFaces.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Platform/iOS/SystemFontTable.h"
#include "Runtime/Text/Font.h"

#include FT_MODULE_H

#include <cstring>
#include <memory>

namespace TextRenderingPrivate {

namespace {

FT_Library g_FreeTypeLibrary = nullptr;
// Allocated here rather than by FreeType, and must outlive the library, which frees its own blocks
// through it.
FT_Memory g_FreeTypeMemory = nullptr;
// Zero or less turns the forced failures off. Otherwise it is the number of the first allocation
// to refuse.
int64_t g_FailAllocationsAfter = 0;
int64_t g_AllocationCount = 0;
// Null means not built yet, which differs from a built map that is empty.
std::unique_ptr<std::map<FontFaceKey, OSFontLocation>> g_OSFontMap;
// Not owned: the list must live as long as it is set, because each rebuild of the map reads it
// again.
const std::vector<std::string>* g_OSFontFilesForTests = nullptr;
SystemFontTable g_SystemFontTable;

// Counts allocations and reallocations together. With a limit of 3, two succeed, and the third and
// all later ones fail until the limit is changed or the count starts over.
bool FreeTypeAllocationRefused()
{
    ++g_AllocationCount;
    return g_FailAllocationsAfter > 0 && g_AllocationCount >= g_FailAllocationsAfter;
}

// FreeType handles a null answer as an out-of-memory error: the callbacks never end the process.
void* FreeTypeAllocate(FT_Memory, long size)
{
    if (size <= 0 || FreeTypeAllocationRefused())
        return nullptr;
    return MallocWithLabel(size_t(size), 16, kMemFont, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void FreeTypeFree(FT_Memory, void* block)
{
    if (block != nullptr)
        FreeWithLabel(block, kMemFont);
}

void* FreeTypeReallocate(FT_Memory, long, long newSize, void* block)
{
    // A refusal returns before the old block is touched, so the block stays valid and still
    // belongs to the caller.
    if (newSize <= 0 || FreeTypeAllocationRefused())
        return nullptr;
    return ReallocWithLabel(block, size_t(newSize), 16, kMemFont, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                            __LINE__);
}

// Does the work of FT_Init_FreeType by hand, because that call would bring its own memory manager
// and bypass the callbacks above.
FT_Error InitializeFreeType(FT_Library* library)
{
    g_FreeTypeMemory = static_cast<FT_Memory>(
        MallocWithLabel(sizeof(*g_FreeTypeMemory), 16, kMemFont, kAllocateOptionReturnNullIfOutOfMemory));
    VEXIL_FAIL_IF_V(g_FreeTypeMemory == nullptr, FT_Err_Out_Of_Memory,
                    "FT_Init_FreeType: cannot allocate memory manager");
    g_FreeTypeMemory->user = nullptr;
    g_FreeTypeMemory->alloc = &FreeTypeAllocate;
    g_FreeTypeMemory->free = &FreeTypeFree;
    g_FreeTypeMemory->realloc = &FreeTypeReallocate;
    const FT_Error error = FT_New_Library(g_FreeTypeMemory, library);
    if (error != 0) {
        FreeWithLabel(g_FreeTypeMemory, kMemFont);
        g_FreeTypeMemory = nullptr;
        *library = nullptr;
        return error;
    }
    // A library from FT_New_Library has no font drivers. Without this call it could open no face.
    FT_Add_Default_Modules(*library);
    return 0;
}

// Strips the folder first, so a dot in a folder name is never taken for the extension.
// "/a.b/Some.Font.ttf" gives "Some.Font", and a name without a dot stays whole.
std::string FontFileBaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

void AddOSFontFace(std::map<FontFaceKey, OSFontLocation>& map, const std::string& path, int32_t faceIndex,
                   const std::string& family, const std::string& styleName, int32_t styleFlags, int32_t faceFlags)
{
    // Bit 0 is FreeType's flag for scalable outlines, so faces with bitmaps only are left out, as
    // are faces without a family name to look up.
    if ((faceFlags & 1) == 0 || family.empty())
        return;
    const FontFaceKey key{family, TextStyleFromFreeType(styleFlags)};
    auto found = map.find(key);
    if (found == map.end()) {
        map.emplace(key, OSFontLocation{path, faceIndex});
        return;
    }
    // Several faces can share a family and style, since the style here is only bold and italic.
    // The first one stays unless a later one carries the plain style name: "Book" gives way to
    // "Regular", while "Light" replaces neither. Among faces with the plain name, the last one
    // listed wins.
    if ((found->second.path != path || found->second.faceIndex != faceIndex) &&
        styleName == CanonicalStyleName(key.style))
        found->second = OSFontLocation{path, faceIndex};
}

void BuildOSFontMap()
{
    g_OSFontMap = std::make_unique<std::map<FontFaceKey, OSFontLocation>>();
    std::vector<std::string> files;
    if (g_OSFontFilesForTests != nullptr) {
        files = *g_OSFontFilesForTests;
    } else {
        // The installed files as fontconfig lists them (the platform's own font folders do not exist here).
        files = ListSystemFontFiles();
    }
    for (const std::string& path : files) {
        if (!IsOSFontFileName(path))
            continue;
        const std::string base = FontFileBaseName(path);
        // Face 0 is asked for only to learn whether the table knows the file and how many faces it
        // has.
        SystemFontLookup described = LookupSystemFontFace(g_SystemFontTable, base.c_str(), 0);
        if (described.handled) {
            for (SInt32 index = 0; index < described.faceCount; ++index) {
                const SystemFontLookup face = LookupSystemFontFace(g_SystemFontTable, base.c_str(), index);
                if (face.found)
                    AddOSFontFace(*g_OSFontMap, path, index, face.face.familyName, face.face.styleName,
                                  face.face.styleFlags, face.face.faceFlags);
            }
            // A file the table handles is not opened, even when none of its faces were found
            // there.
            continue;
        }
        std::vector<FontFileFace> faces;
        if (!ReadFontFileFaces(path.c_str(), faces))
            continue;
        for (const FontFileFace& face : faces)
            AddOSFontFace(*g_OSFontMap, path, face.index, face.familyName, face.styleName, face.styleFlags,
                          face.faceFlags);
    }
}

}  // namespace

FontFaceCache::~FontFaceCache() { Close(); }

// Null entries stand for files that failed to open and have nothing to close. Faces borrowed from
// fallback fonts are never stored here, so none is closed twice.
void FontFaceCache::Close()
{
    for (auto& entry : faces) {
        if (entry.second != nullptr)
            FT_Done_Face(entry.second);
    }
    faces.clear();
}

FT_Library GetFreeTypeLibrary() { return g_FreeTypeLibrary; }

// A second call does nothing while the library is up. After a failure the library stays null, and
// GetFaceForKey then opens no files.
void StartFreeType()
{
    if (g_FreeTypeLibrary != nullptr)
        return;
    // Restarts the count but keeps the limit, so a limit set beforehand also hits the allocations
    // of the start itself.
    g_AllocationCount = 0;
    if (InitializeFreeType(&g_FreeTypeLibrary) != 0) {
        g_FreeTypeLibrary = nullptr;
        VEXIL_ERROR("Could not initialize FreeType");
    }
}

void StopFreeType()
{
    if (g_FreeTypeLibrary != nullptr) {
        FT_Done_Library(g_FreeTypeLibrary);
        g_FreeTypeLibrary = nullptr;
        // Only after FT_Done_Library, which still calls the free callback through this block.
        FreeWithLabel(g_FreeTypeMemory, kMemFont);
        g_FreeTypeMemory = nullptr;
    }
    g_OSFontMap.reset();
    g_SystemFontTable.clear();
}

// Starts the count over as well, so the limit is counted from this call.
void SetFreeTypeAllocationFailureAfter(int64_t allocations)
{
    g_FailAllocationsAfter = allocations;
    g_AllocationCount = 0;
}

// The order is the order of search: the first name whose face has the character wins.
const std::vector<std::string>& FallbackFontNames()
{
    static const std::vector<std::string> names = {"Arial",
                                                   "Arial Unicode MS",
                                                   "Microsoft Sans Serif",
                                                   "Microsoft YaHei",
                                                   "Gulim",
                                                   "MS Gothic",
                                                   "Hiragino Kaku Gothic ProN",
                                                   "Heiti TC",
                                                   "AppleGothic",
                                                   ".LastResort",
                                                   "LastResort"};
    return names;
}

void SetOSFontFilesForTests(const std::vector<std::string>* files)
{
    g_OSFontFilesForTests = files;
    // Drops the map built from the previous list, so that the next lookup reads the new one.
    g_OSFontMap.reset();
}

void ResetOSFontMap() { g_OSFontMap.reset(); }

// The reference is good until the map is next reset, by ResetOSFontMap, SetOSFontFilesForTests or
// StopFreeType.
const std::map<FontFaceKey, OSFontLocation>& GetOSFontMap()
{
    if (!g_OSFontMap)
        BuildOSFontMap();
    return *g_OSFontMap;
}

const char* CanonicalStyleName(int32_t style)
{
    static const char* const kNames[4] = {"Regular", "Bold", "Italic", "Bold Italic"};
    // Only the two low bits count, 1 for bold and 2 for italic, so the index stays within the four
    // names.
    return kNames[style & 3];
}

bool IsOSFontFileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "/fonts.d/readme" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return extension == "ttf" || extension == "ttc" || extension == "otf" || extension == "dfont";
}

// The bits cannot be copied over: FreeType has italic as 1 and bold as 2, the reverse of the
// styles here.
int32_t TextStyleFromFreeType(long styleFlags)
{
    return ((styleFlags & FT_STYLE_FLAG_BOLD) ? 1 : 0) | ((styleFlags & FT_STYLE_FLAG_ITALIC) ? 2 : 0);
}

// The face returned is borrowed. It belongs to this cache or to a fallback font's cache and is
// gone once that cache is closed, so callers must not call FT_Done_Face on it.
FT_Face GetFaceForKey(FontFaceCache& cache, const FontFaceKey& key, const std::vector<Font*>& fallbacks)
{
    auto own = cache.faces.find(key);
    // A null entry is an answer too: the file failed to open before and is not tried again, nor
    // are the fallbacks asked.
    if (own != cache.faces.end())
        return own->second;
    for (Font* fallback : fallbacks) {
        if (fallback == nullptr)
            continue;
        FontFaceCache& theirs = fallback->GetFaceCache();
        // Only faces the fallback font already has open are used. Nothing is opened on its behalf.
        auto found = theirs.faces.find(key);
        if (found != theirs.faces.end() && found->second != nullptr)
            return found->second;
    }
    const auto& map = GetOSFontMap();
    auto location = map.find(key);
    // This miss is not stored, so the key can still be found after the map is rebuilt.
    if (location == map.end() || location->second.path.empty() || g_FreeTypeLibrary == nullptr)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(g_FreeTypeLibrary, location->second.path.c_str(), location->second.faceIndex, &face) != 0)
        face = nullptr;
    // Stored even when null, which spares a broken file from being opened for each character.
    cache.faces[key] = face;
    return face;
}

FT_Face GetFaceWithCharacter(FontFaceCache& cache, const FontFaceKey& key, const std::vector<Font*>& fallbacks,
                             uint32_t character)
{
    FT_Face face = GetFaceForKey(cache, key, fallbacks);
    // Glyph index 0 is FreeType's answer for a character the face lacks.
    if (face != nullptr && FT_Get_Char_Index(face, character) != 0)
        return face;
    // Any style falls straight back to the regular face, so bold italic (3) does not try bold or
    // italic alone. The second call has style 0, which ends the recursion. The face returned may
    // thus lack the style asked for.
    if (key.style != 0)
        return GetFaceWithCharacter(cache, FontFaceKey{key.family, 0}, fallbacks, character);
    return nullptr;
}

// All the font's own names are tried before the common fallback names, so a fallback is used only
// for a character that none of them has. Null means that no face was found.
FT_Face FindFaceForCharacter(FontFaceCache& cache, std::span<const std::string> names,
                             const std::vector<Font*>& fallbacks, int32_t style, uint32_t character)
{
    for (const std::string& name : names) {
        if (FT_Face face = GetFaceWithCharacter(cache, FontFaceKey{name, style}, fallbacks, character))
            return face;
        // The name may carry its style. "Arial Bold Italic" with style 0 is tried as it stands,
        // then as "Arial" with style 3, which is how the map files a bold italic face of that
        // family.
        std::string derived = name;
        int32_t derivedStyle = style;
        size_t at = derived.find(" Bold");
        if (at != std::string::npos) {
            // Removes the leading space too, so that what is left is the bare family name.
            derived.erase(at, 5);
            derivedStyle |= 1;
        }
        at = derived.find(" Italic");
        if (at != std::string::npos) {
            derived.erase(at, 7);
            derivedStyle |= 2;
        }
        if (FT_Face face = GetFaceWithCharacter(cache, FontFaceKey{derived, derivedStyle}, fallbacks, character))
            return face;
    }
    for (const std::string& name : FallbackFontNames()) {
        if (FT_Face face = GetFaceWithCharacter(cache, FontFaceKey{name, style}, fallbacks, character))
            return face;
    }
    return nullptr;
}

}  // namespace TextRenderingPrivate
