// Fuzz target: the font asset's making on any bytes as the font (damaged or hostile TrueType and OpenType
// files: absurd glyph outlines, metrics, kern tables). A refused font names its reason; a made one has every
// field inside the atlas.
#include "Tools/SdfFontGenerator/SdfFontGeneration.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace SdfFontGeneration;
    const std::string font(reinterpret_cast<const char*>(data), size);
    Result result;
    std::string error;
    if (!Generate(font, "\xE2\x82\xAC\xCE\xA9", "Fuzzed", result, error)) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    if (result.atlasHeight < 1 || result.atlasHeight > kMaxAtlasHeight ||
        result.atlas.size() != size_t(kAtlasWidth) * size_t(result.atlasHeight) || result.source.empty())
        __builtin_trap();
    return 0;
}
