/*
 * Turns a small description of sizes and counts into a filled terrain asset whose values can be
 * predicted from their indices. FillTerrainData samples the height function into the heightmap
 * first, then overwrites the splat, detail and tree databases in turn. Lists are cleared or
 * reassigned before filling, so a second call replaces their entries instead of adding to them.
 * Tests can change single fields of the shape, or trim the databases afterwards as
 * MakeTreeTerrainData does.
 */
#pragma once
// Terrain assets for tests, of any size, with heights from a formula and every database filled.
#include "Runtime/Terrain/TerrainData.h"

#include <functional>
#include <vector>

namespace TerrainTest {

struct TerrainDataShape {
    int levels = 0;
    // MakeTreeTerrainData passes 1000/16 for x and z, so 16 steps between 17 samples span 1000
    // units.
    Vector3f scale = Vector3f(1, 1, 1);
    // The raw sample (0..32766) at grid point (x, y).
    std::function<SInt16(int x, int y)> height = [](int x, int y) { return SInt16((x * 7 + y * 13) % 32767); };
    int splats = 6;
    int alphaMaps = 2;
    int detailPatches = 1;
    int detailLayers = 5;  // the first patch lists this many layers
    int trees = 3;
};

// Fills an asset (made by the caller) from the shape; instance IDs of the references are made up (1000 + n).
inline void FillTerrainData(Vexil::TerrainData& data, const TerrainDataShape& shape)
{
    // Neighbouring patches share their border samples, hence the single extra one: with patches of
    // 16, levels 0 gives 17 and levels 2 gives 65.
    const int side = Vexil::Heightmap::kPatchSize * (1 << shape.levels) + 1;
    std::vector<SInt16> samples(size_t(side) * size_t(side));
    // y varies fastest in the buffer: at side 17, point (2, 3) lands at 3 + 2 * 17 = 37. The
    // height function must not be empty, since calling an empty std::function throws.
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            samples[size_t(y) + size_t(x) * size_t(side)] = shape.height(x, y);
    data.GetHeightmap().SetHeights(shape.levels, shape.scale, samples.data());
    data.GetHeightmap().SetThickness(2.5f);

    Vexil::SplatDatabase& splats = data.GetSplatDatabase();
    splats.m_Splats.clear();
    for (int i = 0; i < shape.splats; ++i) {
        SplatPrototype splat;
        // Each kind of reference has its own block of a hundred IDs, so kinds stay distinct while
        // each has at most 100 entries.
        splat.texture.SetInstanceID(1000 + i);
        // Even splats get ID 0, a null reference, so both cases occur: splat 1 has 1101, splat 2
        // none.
        splat.normalMap.SetInstanceID(i % 2 == 0 ? 0 : 1100 + i);
        splat.tileSize = Vector2f(float(10 + i), float(20 + i));
        splat.tileOffset = Vector2f(0.5f * float(i), 0.25f);
        splat.specularMetallic = Vector4f(0.1f, 0.2f, 0.3f, float(i) / 10.0f);
        splat.smoothness = 0.125f * float(i);
        splats.m_Splats.push_back(splat);
    }
    splats.m_AlphaTextures.clear();
    for (int i = 0; i < shape.alphaMaps; ++i)
        splats.m_AlphaTextures.push_back(PPtr<Texture2D>());
    for (int i = 0; i < shape.alphaMaps; ++i)
        splats.m_AlphaTextures[size_t(i)].SetInstanceID(1200 + i);
    splats.m_AlphamapResolution = 64;
    splats.m_BaseMapResolution = 128;
    splats.m_ColorSpace = 1;
    splats.m_MaterialRequiresMetallic = false;
    splats.m_MaterialRequiresSmoothness = true;

    Vexil::DetailDatabase& details = data.GetDetailDatabase();
    details.m_DetailPrototypes.assign(size_t(shape.detailLayers), DetailPrototype());
    for (int i = 0; i < shape.detailLayers; ++i) {
        details.m_DetailPrototypes[size_t(i)].prototypeTexture.SetInstanceID(1300 + i);
        details.m_DetailPrototypes[size_t(i)].maxHeight = 3.0f + float(i);
        details.m_DetailPrototypes[size_t(i)].renderMode = i % 3;
    }
    details.m_PatchSamples = 2;
    details.m_PatchCount = 1;
    details.m_Patches.clear();
    for (int p = 0; p < shape.detailPatches; ++p) {
        DetailPatch patch;
        patch.bounds = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
        for (int layer = 0; layer < (p == 0 ? shape.detailLayers : 1); ++layer)
            patch.layerIndices.push_back(UInt8(layer));
        // Four counts per layer match the 2 x 2 samples set above. Five layers give 20 counts, 0
        // to 57; from n = 86 the byte wraps, 258 becoming 2.
        for (size_t n = 0; n < patch.layerIndices.size() * 4; ++n)
            patch.numberOfObjects.push_back(UInt8(n * 3));
        details.m_Patches.push_back(patch);
    }
    details.m_RandomRotations = {Vector3f(1, 0, 0), Vector3f(0, 0.5f, 0.25f)};
    details.m_WavingGrassTint = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    details.m_WavingGrassSpeed = 0.75f;
    details.m_PreloadTextureAtlasData.assign(1, PPtr<Texture2D>());
    details.m_PreloadTextureAtlasData[0].SetInstanceID(1400);

    Vexil::TreeDatabase& trees = data.GetTreeDatabase();
    trees.m_Prototypes.assign(2, TreePrototype());
    trees.m_Prototypes[0].prefab.SetInstanceID(1500);
    trees.m_Prototypes[1].bendFactor = 0.5f;
    trees.m_Instances.clear();
    for (int i = 0; i < shape.trees; ++i) {
        TreeInstance tree;
        tree.position = Vector3f(0.25f * float(i), 0.5f, 0.75f);
        tree.widthScale = 1.5f;
        tree.heightScale = 2.0f + float(i);
        tree.rotation = 0.5f;
        tree.color = ColorRGBA32(10, 20, 30, 40);
        tree.lightmapColor = ColorRGBA32(255, 128, 64, UInt8(i));
        // Alternates between the two prototypes above, so the index stays valid for any tree
        // count.
        tree.index = i % 2;
        trees.m_Instances.push_back(tree);
    }
}

}  // namespace TerrainTest
