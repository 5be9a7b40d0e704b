// The detail database and the patch builder: prototype meshes from prefabs and grass textures, the atlas, the
// check of loaded patches, and the scattered, reproducible, capped patch geometry.
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Terrain/DetailMeshBuilder.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TestSupport/DetailTestSupport.h"
#include "Runtime/Terrain/TestSupport/TerrainDataFixture.h"
#include "Runtime/Terrain/TestSupport/TerrainTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Vexil::DetailDatabase;
using Vexil::DetailPatchGeometry;

// Owns every object a test makes: the helpers push each raw pointer into m_Made or m_Prefabs, and
// TearDown deletes them while the engine still runs. An object a test receives from elsewhere,
// such as a built mesh, has to be pushed by hand.
class DetailDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Engine.Start({Module::Objects, Module::Textures, Module::TextureObjects, Module::ShaderAssets,
                        Module::Renderers, Module::Meshes, Module::MeshRenderers, Module::Terrain});
    }
    void TearDown() override
    {
        // Prefabs go first because their components refer to meshes and materials that are kept in
        // m_Made.
        for (Vexil::GameObject* gameObject : m_Prefabs)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        // Newest first, so the TerrainData a test makes at its start outlives the textures,
        // materials and meshes made after it.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DeleteObject(*it);
        // Stopping comes last, after the deletions above.
        m_Engine.Stop();
    }
    // A flat-ish terrain of 17 x 17 samples, 100 x 10 x 100 units, without details or trees.
    Vexil::TerrainData& MakeData()
    {
        auto* data = ObjectTest::MakeObject<Vexil::TerrainData>();
        data->Reset();
        data->SetName("Detail Terrain");
        TerrainTest::TerrainDataShape shape;
        // 17 samples span 16 intervals, so each interval is 100 / 16 = 6.25 units and the far edge
        // lands on 100.
        shape.scale = Vector3f(100.0f / 16.0f, 10, 100.0f / 16.0f);
        // The highest value, at sample (16, 16), is 8000 + 4800 = 12800, so the modulo never wraps
        // on this grid and the ground rises without a step.
        shape.height = [](int x, int y) { return SInt16((x * 500 + y * 300) % 32000); };
        TerrainTest::FillTerrainData(*data, shape);
        DetailDatabase& details = data->GetDetailDatabase();
        // Prototypes, patches and the patch count are emptied together, so the grid stays
        // consistent at 0 x 0 and a test adds just the layers it needs.
        details.m_DetailPrototypes.clear();
        details.m_Patches.clear();
        details.m_PatchCount = 0;
        // With no preload list, ThreadedPrepare has nothing to pack until a test adds a texture
        // here.
        details.m_PreloadTextureAtlasData.clear();
        data->GetTreeDatabase().m_Prototypes.clear();
        data->GetTreeDatabase().m_Instances.clear();
        m_Made.push_back(data);
        return *data;
    }
    // Makes a square texture that the fixture deletes; prototypes only refer to it.
    Texture2D* MakeTexture(int side)
    {
        auto* texture = ObjectTest::MakeObject<Texture2D>();
        texture->Reset();
        texture->InitTexture(side, side, TextureFormat(5), 0, 1);
        m_Made.push_back(texture);
        return texture;
    }
    Vexil::Material* MakeMaterial()
    {
        Vexil::Material* material = Vexil::Material::CreateWithShader(nullptr, 0);
        m_Made.push_back(material);
        return material;
    }
    // The geometry of patch (x, z) in the mode, over the data's heightmap.
    static bool Build(Vexil::TerrainData& data, int x, int z, int mode, float density, DetailPatchGeometry& out)
    {
        // The terrain size comes from the same heightmap that supplies heights, so x, y and z of
        // the positions share one scale.
        return Vexil::BuildDetailPatchGeometry(data.GetDetailDatabase(), data.GetHeightmap(), x, z, mode,
                                               data.GetHeightmap().GetSize(), density, out);
    }

    EngineTestScope m_Engine;
    // Listed in order of creation, which TearDown relies on. A pointer in here must not be deleted
    // by the test itself.
    std::vector<Object*> m_Made;
    std::vector<Vexil::GameObject*> m_Prefabs;
};

TEST_F(DetailDatabaseTest, ANewDatabaseStartsDirtyWithTheDefaultGrassSettings)
{
    DetailDatabase details(nullptr, nullptr);
    EXPECT_EQ(details.m_PatchCount, 0);
    EXPECT_EQ(details.m_PatchSamples, 8);
    EXPECT_EQ(details.m_WavingGrassTint, ColorRGBAf(0.7f, 0.6f, 0.5f, 0.0f));
    EXPECT_EQ(details.m_WavingGrassStrength, 0.5f);
    EXPECT_EQ(details.m_WavingGrassAmount, 0.5f);
    EXPECT_EQ(details.m_WavingGrassSpeed, 0.5f);
    // Starting dirty makes the first RefreshPrototypesIfDirty build the prototypes, and there is
    // no atlas until then.
    EXPECT_TRUE(details.IsPrototypesDirty());
    EXPECT_EQ(details.GetAtlas(), nullptr);
}

// Each prefab shape against what its prototype's mesh lists hold after the refresh.
TEST_F(DetailDatabaseTest, MeshPrototypesTakeTheirPrefabMeshOrAreRejected)
{
    Vexil::TerrainData& data = MakeData();
    Vexil::Material* material = MakeMaterial();
    Mesh* plain = TerrainTest::MakeRowMesh(6, false, false, m_Made);
    Mesh* full = TerrainTest::MakeRowMesh(6, true, true, m_Made);
    // 70000 vertices are more than the 65536 that a UInt16 index can address, and both prototype
    // and patch indices are UInt16.
    Mesh* huge = TerrainTest::MakeRowMesh(70000, true, true, m_Made);
    struct Case {
        const char* name;
        Mesh* mesh;
        std::vector<Vexil::Material*> materials;
        size_t vertices;
        ColorRGBA32 color;
        Vector3f normal;
    };
    // Colour and normal are the values expected at vertex 5. In rows with 0 vertices they are
    // fillers that are not compared, since the loop below skips those rows.
    const std::vector<Case> cases = {
        {"two materials", full, {material, material}, 0, ColorRGBA32(0, 0, 0, 0), Vector3f(0, 0, 0)},
        {"missing material", full, {nullptr}, 0, ColorRGBA32(0, 0, 0, 0), Vector3f(0, 0, 0)},
        {"no mesh", nullptr, {material}, 0, ColorRGBA32(0, 0, 0, 0), Vector3f(0, 0, 0)},
        {"no colours or normals", plain, {material}, 6, ColorRGBA32(255, 255, 255, 255), Vector3f(0, 1, 0)},
        {"colours and normals", full, {material}, 6, ColorRGBA32(10, 20, 30, 40), Vector3f(1, 0, 0)},
        {"beyond 16-bit indices", huge, {material}, 0, ColorRGBA32(0, 0, 0, 0), Vector3f(0, 0, 0)},
    };
    DetailDatabase& details = data.GetDetailDatabase();
    for (const Case& c : cases) {
        DetailPrototype prototype;
        // The prototypes are pushed in the order of the table, so prototype i, case i and detail
        // layer i are the same thing throughout the test.
        prototype.prototype = &TerrainTest::MakePrefab(c.name, c.mesh, c.materials, m_Prefabs);
        prototype.usePrototypeMesh = 1;
        // Render mode 1 is kDetailMeshLit, the mode the Build call below asks for; with another
        // value the layers would be left out of the geometry.
        prototype.renderMode = 1;
        details.m_DetailPrototypes.push_back(prototype);
    }
    // One patch of 2 x 2 samples with all six layers and a count of 1 in each sample, so rejected
    // layers sit among the usable ones.
    TerrainTest::FillDetailPatches(details, 1, 2, {0, 1, 2, 3, 4, 5}, 1);
    LogCapture log;
    details.RefreshPrototypes();
    const std::string text = log.Stop();
    // Four prefabs are rejected, but only the oversized mesh gives this message.
    EXPECT_EQ(LogCapture::CountOccurrences(text, "more than a detail patch can index"), 1) << text;
    EXPECT_FALSE(details.IsPrototypesDirty());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const DetailPrototype& prototype = details.m_DetailPrototypes[i];
        // This has to be an assertion that stops the test, because vertex 5 is read below.
        ASSERT_EQ(prototype.vertices.size(), cases[i].vertices);
        EXPECT_EQ(prototype.uvs.size(), cases[i].vertices);
        if (cases[i].vertices == 0) {
            EXPECT_TRUE(prototype.triangles.empty());
            continue;
        }
        EXPECT_EQ(prototype.triangles.size(), 6u);
        // Vertex 5 is the last of the six, so a list that was filled only in part would show here.
        // A mesh without colours gets white and one without normals gets straight up.
        EXPECT_EQ(prototype.colors[5], cases[i].color);
        EXPECT_EQ(prototype.normals[5], cases[i].normal);
    }
    // Only the two usable layers have instances: 4 samples x 6 vertices each.
    DetailPatchGeometry geometry;
    ASSERT_TRUE(Build(data, 0, 0, 1, 1.0f, geometry));
    // At density 1 a count of 1 plus a dither term below 1 truncates to exactly one instance,
    // giving 2 x 4 x 6 = 48 vertices.
    EXPECT_EQ(geometry.positions.size(), 2u * 4u * 6u);
    for (UInt16 index : geometry.indices)
        EXPECT_LT(index, geometry.positions.size());
}

TEST_F(DetailDatabaseTest, GrassTexturesBecomeStandingQuadsSharingOneAtlasRectanglePerTexture)
{
    Vexil::TerrainData& data = MakeData();
    DetailDatabase& details = data.GetDetailDatabase();
    Texture2D* grass = MakeTexture(8);
    Texture2D* flower = MakeTexture(16);
    // The grass texture comes twice, at 0 and 2, with another between them, so sharing a rectangle
    // can't depend on the two being neighbours.
    for (Texture2D* texture : {grass, flower, grass}) {
        DetailPrototype prototype;
        prototype.prototypeTexture = texture;
        details.m_DetailPrototypes.push_back(prototype);
    }
    details.m_DetailPrototypes.push_back(DetailPrototype());  // neither texture nor mesh
    details.RefreshPrototypes();
    ASSERT_NE(details.GetAtlas(), nullptr);
    // The atlas carries the same hide flags as the meshes from BuildDetailPatchMesh.
    EXPECT_EQ(details.GetAtlas()->GetHideFlags(), 61u);
    for (size_t i = 0; i < 3; ++i) {
        const DetailPrototype& prototype = details.m_DetailPrototypes[i];
        ASSERT_EQ(prototype.vertices.size(), 4u);
        EXPECT_EQ(prototype.triangles, (std::vector<UInt16>{0, 1, 2, 2, 3, 0}));
        // Corners 0 and 3 are the bottom of the quad and corner 1 is at the top, the order the
        // billboard corners in the builder use. Zero alpha at the bottom survives the instance
        // colour, since 0 times anything stays 0.
        EXPECT_EQ(prototype.colors[0].a, 0);
        EXPECT_EQ(prototype.colors[3].a, 0);
        EXPECT_EQ(prototype.colors[1].a, 255);
    }
    // A prototype without vertices is legal: the builder skips its layer instead of dividing by a
    // vertex count of zero.
    EXPECT_TRUE(details.m_DetailPrototypes[3].vertices.empty());
    // Same texture, same rectangle; a different one elsewhere.
    EXPECT_EQ(details.m_DetailPrototypes[0].uvs, details.m_DetailPrototypes[2].uvs);
    // Textures of different sizes must not overlap completely, so their coordinates differ.
    EXPECT_NE(details.m_DetailPrototypes[0].uvs, details.m_DetailPrototypes[1].uvs);
    for (const Vector2f& uv : details.m_DetailPrototypes[1].uvs) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
    }
}

TEST_F(DetailDatabaseTest, AnEmptyPreloadListLeavesTheThreadedStepIdle)
{
    Vexil::TerrainData& data = MakeData();
    DetailDatabase& details = data.GetDetailDatabase();
    DetailPrototype prototype;
    prototype.prototypeTexture = MakeTexture(4);
    details.m_DetailPrototypes.push_back(prototype);
    details.RefreshPrototypes();
    ASSERT_FALSE(details.IsPrototypesDirty());
    // Dropping the atlas leaves the database in need of a refresh, which the idle threaded step
    // below must not hide.
    details.ReleaseAtlas();
    details.ThreadedPrepare();
    // Still dirty and still without an atlas: with an empty preload list the work is left to the
    // refresh on the main thread.
    EXPECT_TRUE(details.IsPrototypesDirty());
    EXPECT_EQ(details.GetAtlas(), nullptr);
    details.RefreshPrototypesIfDirty();
    EXPECT_NE(details.GetAtlas(), nullptr);
    EXPECT_NE(details.GetAtlas()->GetInstanceID(), 0);
}

TEST_F(DetailDatabaseTest, ThreadedPreparationPacksThePreloadedTexturesForTheMainThreadToFinish)
{
    Vexil::TerrainData& data = MakeData();
    DetailDatabase& details = data.GetDetailDatabase();
    Texture2D* grass = MakeTexture(8);
    DetailPrototype prototype;
    prototype.prototypeTexture = grass;
    details.m_DetailPrototypes.push_back(prototype);
    // The prototype alone isn't enough for the threaded step; the texture has to be in the preload
    // list too.
    details.m_PreloadTextureAtlasData.push_back(PPtr<Texture2D>(grass));
    // Called directly on the test's own thread, so the state between the two steps can be checked
    // without a race.
    details.ThreadedPrepare();
    ASSERT_NE(details.GetAtlas(), nullptr);
    // An instance ID of 0 marks the atlas as packed but not yet registered as an object. The
    // refresh below finishes it and gives it an ID.
    EXPECT_EQ(details.GetAtlas()->GetInstanceID(), 0);
    details.RefreshPrototypesIfDirty();
    EXPECT_NE(details.GetAtlas()->GetInstanceID(), 0);
    ASSERT_EQ(details.m_DetailPrototypes[0].uvs.size(), 4u);
    // Corner 2 is the upper right one of the quad, so (1, 1) there means the rectangle reaches the
    // far corner of the atlas.
    EXPECT_EQ(details.m_DetailPrototypes[0].uvs[2], Vector2f(1, 1));  // the only texture fills the atlas
}

TEST_F(DetailDatabaseTest, LayersOfMissingPrototypesGoWithTheirCountsAndAreReportedOncePerIndex)
{
    Vexil::TerrainData& data = MakeData();
    DetailDatabase& details = data.GetDetailDatabase();
    // Three prototypes make layers 0 to 2 valid, so 5 and 7 below refer to nothing.
    details.m_DetailPrototypes.assign(3, DetailPrototype());
    TerrainTest::FillDetailPatches(details, 2, 2, {0, 5, 1}, 0);
    // Each count is set to its own position, 0 to 11, so the result shows which block of four was
    // removed and not just how many.
    for (DetailPatch& patch : details.m_Patches)
        for (size_t i = 0; i < patch.numberOfObjects.size(); ++i)
            patch.numberOfObjects[i] = UInt8(i);
    // This patch has only invalid layers. Two layers of 4 samples need 8 counts, so its sizes
    // agree and the layer indices alone are wrong.
    details.m_Patches[3].layerIndices = {7, 5};
    details.m_Patches[3].numberOfObjects.resize(8);
    LogCapture log;
    data.CheckConsistency();
    const std::string text = log.Stop();
    // All four patches hold layer 5, yet the message appears once.
    EXPECT_EQ(LogCapture::CountOccurrences(text, "Detail removed: invalid detail layer 5"), 1) << text;
    EXPECT_LT(text.find("invalid detail layer 5"), text.find("invalid detail layer 7")) << text;
    EXPECT_EQ(details.m_Patches[0].layerIndices, (std::vector<UInt8>{0, 1}));
    // Layer 5 was the middle block, positions 4 to 7. The blocks of layers 0 and 1 close up and
    // stay in step with layerIndices, which the builder needs because it finds counts by position.
    EXPECT_EQ(details.m_Patches[0].numberOfObjects, (std::vector<UInt8>{0, 1, 2, 3, 8, 9, 10, 11}));
    // The patch stays in the grid as an empty one; erasing it would shift or break the patch grid.
    EXPECT_TRUE(details.m_Patches[3].layerIndices.empty());
    EXPECT_TRUE(details.m_Patches[3].numberOfObjects.empty());
}

// Loaded sizes that do not fit each other: the grid goes or the patch goes, never a read past an array.
TEST_F(DetailDatabaseTest, DamagedPatchGridsLogAndKeepTheRestDrawable)
{
    struct Case {
        const char* name;
        std::function<void(DetailDatabase&)> damage;
        const char* message;
        size_t patchesLeft;
    };
    // The undamaged grid is 2 x 2 patches of 4 x 4 samples with two layers, so 4 patches with 32
    // counts each. A patch count of -2 still squares to 4, so only a look at the sign can tell it
    // from a good grid.
    const std::vector<Case> cases = {
        {"fewer patches than the grid", [](DetailDatabase& d) { d.m_Patches.pop_back(); }, "does not match", 0},
        {"a negative patch count", [](DetailDatabase& d) { d.m_PatchCount = -2; }, "does not match", 0},
        {"a negative resolution", [](DetailDatabase& d) { d.m_PatchSamples = -2; }, "does not match", 0},
        {"short counts", [](DetailDatabase& d) { d.m_Patches[1].numberOfObjects.resize(5); }, "are emptied", 4},
        {"long counts", [](DetailDatabase& d) { d.m_Patches[2].numberOfObjects.resize(50, 1); }, "are emptied", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh terrain for each case keeps the damage from one out of the next.
        Vexil::TerrainData& data = MakeData();
        DetailDatabase& details = data.GetDetailDatabase();
        // The second prototype stays without vertices, so only layer 0 can produce geometry.
        details.m_DetailPrototypes.assign(2, DetailPrototype());
        TerrainTest::SetQuadPrototype(details.m_DetailPrototypes[0]);
        details.m_DetailPrototypes[0].renderMode = 2;
        TerrainTest::FillDetailPatches(details, 2, 4, {0, 1}, 1);
        c.damage(details);
        LogCapture log;
        data.CheckConsistency();
        // The second call must find nothing left to repair. The count of 1 below would fail if the
        // damage were still there and logged again.
        data.CheckConsistency();
        const std::string text = log.Stop();
        EXPECT_EQ(LogCapture::CountOccurrences(text, c.message), 1) << text;
        EXPECT_EQ(details.m_Patches.size(), c.patchesLeft);
        EXPECT_GE(details.m_PatchSamples, 0);
        // Every patch left builds; the emptied one has nothing.
        int built = 0;
        // The loops run to 3 on a 2 x 2 grid on purpose, so coordinates just outside are asked for
        // too and must give false.
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x) {
                DetailPatchGeometry geometry;
                built += Build(data, x, z, 2, 1.0f, geometry) ? 1 : 0;
            }
        // Of four patches one was emptied, leaving 3. When the grid itself was dropped, no patch
        // can build.
        EXPECT_EQ(built, c.patchesLeft == 0 ? 0 : 3);
    }
}

TEST_F(DetailDatabaseTest, DensityOneGivesEveryCountAndHalfDensityTheDitherPattern)
{
    Vexil::TerrainData& data = MakeData();
    DetailDatabase& details = data.GetDetailDatabase();
    details.m_DetailPrototypes.assign(1, DetailPrototype());
    TerrainTest::SetQuadPrototype(details.m_DetailPrototypes[0]);
    details.m_DetailPrototypes[0].renderMode = 2;
    TerrainTest::FillDetailPatches(details, 1, 8, {0}, 3);
    DetailPatchGeometry geometry;
    ASSERT_TRUE(Build(data, 0, 0, 2, 1.0f, geometry));
    // 64 samples with 3 quads of 4 vertices each: the dither term is below 1, so at density 1 it
    // never adds an instance to a whole count.
    EXPECT_EQ(geometry.positions.size(), 64u * 3u * 4u);
    EXPECT_EQ(geometry.indices.size(), 64u * 3u * 6u);

    TerrainTest::FillDetailPatches(details, 1, 8, {0}, 1);
    // A count of 1 at density 0.5 gives int(dither + 0.5), which is 1 exactly where the dither
    // term is at least 0.5.
    ASSERT_TRUE(Build(data, 0, 0, 2, 0.5f, geometry));
    // One instance where the dither term reaches one half: 32 of the 64 samples, each in its own cell.
    std::vector<int> cells(64, 0);
    // The four vertices of a quad share one uv1, so a step of 4 visits each instance once.
    for (size_t i = 0; i < geometry.uv1.size(); i += 4) {
        // uv1 is the ground position from 0 to 1 over the whole terrain. With one patch of 8
        // samples a side, times 8 gives the sample's column, for example 0.3 gives 2.
        const int x = int(geometry.uv1[i].x * 8.0f);
        const int y = int(geometry.uv1[i].y * 8.0f);
        // Checked before use as an index, so a stray instance fails the test instead of writing
        // outside cells.
        ASSERT_TRUE(x >= 0 && x < 8 && y >= 0 && y < 8);
        ++cells[size_t(y * 8 + x)];
    }
    int total = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(cells[size_t(y * 8 + x)], Vexil::DetailDither(x, y) >= 0.5f ? 1 : 0) << x << "," << y;
            total += cells[size_t(y * 8 + x)];
        }
    // Matrix entries 33 to 64 give terms of 0.5 or more, which is half of the 64.
    EXPECT_EQ(total, 32);
}

TEST_F(DetailDatabaseTest, APatchRebuildsToTheSameBytesWhateverWasBuiltBefore)
{
    Vexil::TerrainData& data = MakeData();
    DetailDatabase& details = data.GetDetailDatabase();
    details.m_DetailPrototypes.assign(2, DetailPrototype());
    for (DetailPrototype& prototype : details.m_DetailPrototypes)
        TerrainTest::SetQuadPrototype(prototype);
    // One prototype in mode 1 and one in mode 2, so each pass of the loop below draws on its own
    // layer and neither comes out empty.
    details.m_DetailPrototypes[1].renderMode = 1;
    details.m_DetailPrototypes[1].normals.assign(4, Vector3f(0, 0, 1));
    TerrainTest::FillDetailPatches(details, 3, 4, {0, 1}, 2);
    for (int mode : {1, 2}) {
        DetailPatchGeometry first, other, again;
        ASSERT_TRUE(Build(data, 1, 2, mode, 0.7f, first));
        // The build in between leaves other values in the generator state that the database holds.
        // If seeding depended on them, the third build would differ from the first.
        ASSERT_TRUE(Build(data, 2, 0, mode, 0.7f, other));
        ASSERT_TRUE(Build(data, 1, 2, mode, 0.7f, again));
        EXPECT_EQ(first.positions, again.positions);
        EXPECT_EQ(first.normals, again.normals);
        EXPECT_EQ(first.colors, again.colors);
        EXPECT_EQ(first.uv1, again.uv1);
        EXPECT_EQ(first.indices, again.indices);
        // Guards against a builder that repeats because it ignores the patch coordinates.
        EXPECT_NE(first.positions, other.positions);
    }
}

TEST_F(DetailDatabaseTest, APatchStopsAtFiftyThousandVerticesAndAModeWithoutInstancesHasNoMesh)
{
    Vexil::TerrainData& data = MakeData();
    DetailDatabase& details = data.GetDetailDatabase();
    details.m_DetailPrototypes.assign(1, DetailPrototype());
    TerrainTest::SetQuadPrototype(details.m_DetailPrototypes[0]);
    details.m_DetailPrototypes[0].renderMode = 2;
    // Each layer asks for 64 x 255 = 16320 quads or 65280 vertices, so the first alone passes the
    // limit and the second finds no room.
    TerrainTest::FillDetailPatches(details, 1, 8, {0, 0}, 255);
    DetailPatchGeometry geometry;
    ASSERT_TRUE(Build(data, 0, 0, 2, 1.0f, geometry));
    // The limit divides evenly by 4, so it is reached exactly, with 12500 quads.
    EXPECT_EQ(geometry.positions.size(), 50000u);
    EXPECT_EQ(geometry.indices.size(), 12500u * 6u);
    // The sole prototype has render mode 2, so modes 0 and 1 have no usable layer.
    EXPECT_FALSE(Build(data, 0, 0, 1, 1.0f, geometry));
    EXPECT_EQ(Vexil::BuildDetailPatchMesh(details, data.GetHeightmap(), 0, 0, 0, data.GetHeightmap().GetSize(), 1.0f),
              nullptr);
}

TEST_F(DetailDatabaseTest, BillboardMeshesGrowTheirBoundsAndColoursFollowTheInstanceColour)
{
    Vexil::TerrainData& data = MakeData();
    DetailDatabase& details = data.GetDetailDatabase();
    details.m_DetailPrototypes.assign(1, DetailPrototype());
    DetailPrototype& prototype = details.m_DetailPrototypes[0];
    TerrainTest::SetQuadPrototype(prototype);
    prototype.colors.assign(4, ColorRGBA32(255, 255, 255, 255));
    prototype.renderMode = 0;
    // With equal minimum and maximum the noise has no influence: the half width is 1 and the
    // height 3 for each instance.
    prototype.minWidth = prototype.maxWidth = 2.0f;
    prototype.minHeight = prototype.maxHeight = 3.0f;
    // Healthy and dry are the same for the same reason, so the blend gives one known colour at any
    // noise value.
    prototype.healthyColor = prototype.dryColor = ColorRGBAf(128.0f / 255.0f, 64.0f / 255.0f, 0.0f, 1.0f);
    TerrainTest::FillDetailPatches(details, 2, 4, {0}, 2);
    Mesh* mesh =
        Vexil::BuildDetailPatchMesh(details, data.GetHeightmap(), 1, 1, 0, data.GetHeightmap().GetSize(), 1.0f);
    ASSERT_NE(mesh, nullptr);
    // The caller owns the built mesh, so it joins the objects that TearDown deletes.
    m_Made.push_back(mesh);
    EXPECT_EQ(mesh->GetHideFlags(), 61u);
    // All billboard channels must be present, including the tangents that hold the corner offsets.
    EXPECT_EQ(mesh->GetAvailableChannels() & 0x9Fu, 0x9Fu);
    const UInt32 count = mesh->GetVertexCount();
    ASSERT_EQ(count, 16u * 2u * 4u);
    std::vector<Vector3f> positions(count);
    mesh->GetVertices(positions.data());
    std::vector<ColorRGBA32> colors(count);
    mesh->GetColors32(colors.data());
    MinMaxAABB box;
    for (size_t i = 0; i < count; ++i) {
        box.Encapsulate(positions[i]);
        // White times the instance colour gives that colour back: 255 x (128 + 1) >> 8 = 128, and
        // 255 x (64 + 1) >> 8 = 64.
        EXPECT_EQ(colors[i], ColorRGBA32(128, 64, 0, 255));
    }
    const Vector3f center = (box.m_Min + box.m_Max) * 0.5f;
    const Vector3f extent = (box.m_Max - box.m_Min) * 0.5f;
    const AABB& bounds = mesh->GetBounds();
    // Sideways the box grows by the larger of half width 1 and height 3. The box computed above
    // holds only ground points, since billboard vertices aren't spread out yet.
    EXPECT_NEAR(bounds.m_Extent.x, extent.x + 3.0f, 1e-4f);
    EXPECT_NEAR(bounds.m_Extent.z, extent.z + 3.0f, 1e-4f);
    // Extent and centre both move by half the height, so the bottom stays where it is and the top
    // rises by the full 3.
    EXPECT_NEAR(bounds.m_Extent.y, extent.y + 1.5f, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.y, center.y + 1.5f, 1e-4f);
    // Every point lies in patch (1, 1) of the 100-unit terrain.
    for (const Vector3f& p : positions) {
        // Patch 1 of 2 starts at 0.5 x 100 = 50.
        EXPECT_GE(p.x, 50.0f);
        EXPECT_LE(p.z, 100.0f);
    }
}

}  // namespace
