/*
 * Turns the raw bytes into a checked grid and hands it to the terrain's heightmap in one call. The
 * byte count alone tells the grid's size, and a failure returns its message before any height is
 * set.
 */
#include "Tools/DataBuilder/TerrainHeights.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Terrain/TerrainData.h"

#include <vector>

std::string LoadTerrainHeights(Object& terrainData, const std::string& bytes)
{
    auto* data = dynamic_cast<Vexil::TerrainData*>(&terrainData);
    if (data == nullptr)
        return "is not terrain data";
    Vexil::Heightmap& heightmap = data->GetHeightmap();
    int levels = -1;
    size_t side = 0;
    for (int l = 0; l <= Vexil::Heightmap::kMaxLevels; ++l) {
        // Sizes grow with l, so at most one level matches: with 16 a patch, l 1 gives side 33 and
        // 33 x 33 x 2 = 2178 bytes.
        const size_t s = size_t(Vexil::Heightmap::kPatchSize) * (size_t(1) << l) + 1;
        if (bytes.size() == s * s * 2) {
            levels = l;
            side = s;
        }
    }
    if (levels < 0)
        return FormatString(
            "holds %zu bytes, not the 2-byte samples of a square grid of 16 x 2^n + 1 a side (n 0 "
            "to %d)",
            bytes.size(), Vexil::Heightmap::kMaxLevels);
    // The grid is stored x-major: sample (x, z) at z + x x side.
    std::vector<SInt16> samples(side * side);
    for (size_t z = 0; z < side; ++z) {
        for (size_t x = 0; x < side; ++x) {
            const size_t at = (z * side + x) * 2;
            // Bytes go through UInt8 first, as a signed char of 0x80 or more would spread its sign
            // over the high bits.
            const unsigned value = unsigned(UInt8(bytes[at])) | (unsigned(UInt8(bytes[at + 1])) << 8);
            if (value > unsigned(Vexil::Heightmap::kMaxHeight))
                return FormatString("holds %u at x %zu, z %zu: samples go up to %d", value, x, z,
                                    int(Vexil::Heightmap::kMaxHeight));
            samples[x * side + z] = SInt16(value);
        }
    }
    // Read before SetHeights, which takes no thickness, and put back after it.
    const float thickness = heightmap.GetThickness();
    heightmap.SetHeights(levels, heightmap.GetScale(), samples.data());
    heightmap.SetThickness(thickness);
    return "";
}
