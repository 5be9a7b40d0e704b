// The terrain asset's stored form: its layout, every read kind writing back the bytes it read, the fields older
// or other data leaves out, damaged heightmaps refused, and the set of game objects using the asset.
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TestSupport/TerrainDataFixture.h"
#include "Runtime/Terrain/TestSupport/TerrainTestModule.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Builds terrain assets in a running engine, turns them into bytes and checks what a read brings
// back, in several tests after altering the bytes or the type tree. Created objects go into one
// shared list and live until TearDown, so the references the helpers return stay usable for a
// whole test. Damage is done to a copy of the fixture's bytes, which LoadDamaged takes through the
// loading steps. Other stored layouts are imitated by ReadThroughEditedTree, which edits the tree
// and leaves the bytes as written.
class TerrainDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Engine.Start({Module::Objects, Module::Textures, Module::TextureObjects, Module::Terrain});
    }
    void TearDown() override
    {
        // The objects go before the engine stops, while the modules they belong to are still
        // running.
        for (Object* object : m_Made)
            DeleteObject(object);
        m_Engine.Stop();
    }
    // The fixture owns the result: a test must not delete it, since TearDown deletes whatever the
    // list holds.
    Vexil::TerrainData& MakeData()
    {
        auto* data = ObjectTest::MakeObject<Vexil::TerrainData>();
        // Reset gives the new-asset values. A field that a later read does not find keeps them,
        // which the test of missing fields relies on.
        data->Reset();
        m_Made.push_back(data);
        return *data;
    }
    // The 17 x 17 fixture: an odd number of samples, so two padding bytes follow the heights.
    Vexil::TerrainData& MakeFixture()
    {
        Vexil::TerrainData& data = MakeData();
        data.SetName("Fixture Terrain");
        TerrainTest::FillTerrainData(data, TerrainTest::TerrainDataShape());
        return data;
    }
    // Reads the fixture's bytes as the loader does (the loading thread's step, then the main thread's); the log
    // they wrote must hold one line about the fixture's heightmap, and is returned.
    Vexil::TerrainData& LoadDamaged(const std::vector<UInt8>& bytes, std::string& text)
    {
        Vexil::TerrainData& read = MakeData();
        // Capturing starts before the read, so a line logged by any of the three steps below is
        // counted.
        LogCapture log;
        ObjectTest::ReadObject(read, bytes, false);
        read.AwakeFromLoadThreaded();
        read.AwakeFromLoad(kDidLoadFromDisk);
        text = log.Stop();
        // Exactly one: a damaged heightmap must not be reported again by a later step of the same
        // load. A failure here is recorded without ending the calling test.
        EXPECT_EQ(LogCapture::CountOccurrences(text, "has a damaged heightmap"), 1) << text;
        EXPECT_NE(text.find("'Fixture Terrain'"), std::string::npos) << text;
        return read;
    }
    // Tree and bytes come from the same object, and only the tree is changed afterwards. The
    // checked read then takes the bytes for data of another layout and has to match fields by name
    // and version. AwakeFromLoad is not called, so callers see what the read itself left.
    Vexil::TerrainData& ReadThroughEditedTree(Vexil::TerrainData& written, const std::function<void(TypeTree&)>& edit)
    {
        TypeTree tree;
        GenerateTypeTreeForObject(written, tree, 0);
        const std::vector<UInt8> bytes = ObjectTest::WriteObject(written);
        edit(tree);
        Vexil::TerrainData& read = MakeData();
        ObjectTest::ReadObjectChecked(read, bytes, tree);
        return read;
    }
    // Renaming hides a field from a reader that matches by name, while its type and size stay, so
    // the tree still describes the bytes and the fields after it are found at their right places.
    static void RenameField(TypeTree& tree, const char* path)
    {
        const TypeTreeCursor node = tree.Root().FindByPath(path);
        // A wrong path leaves only this function: the failure is recorded and the calling test
        // goes on with an unedited tree.
        ASSERT_FALSE(node.IsNull()) << path;
        tree.SetFieldName(node, "m_Unknown");
    }

    EngineTestScope m_Engine;
    // Held as base pointers because the list mixes terrain data with the game objects that some
    // tests create.
    std::vector<Object*> m_Made;
};

TEST_F(TerrainDataTest, TheTypeTreeCarriesTheStoredNamesSizesVersionsAndFlags)
{
    Vexil::TerrainData& data = MakeFixture();
    TypeTree tree;
    GenerateTypeTreeForObject(data, tree, 0);
    EXPECT_STREQ(tree.Root().GetTypeName(), "TerrainData");
    EXPECT_STREQ(tree.Root().GetName(), "Base");
    // Each row gives the path, the type name and the byte size, then flag bits where they matter.
    // A size of -1 marks a field whose length depends on its content: strings, vectors and the
    // records that contain them.
    const SerializationTest::TypeTreeFieldCase kFields[] = {
        {"m_Name", "string", -1},
        {"m_SplatDatabase", "SplatDatabase", -1, 1},
        {"m_SplatDatabase.m_Splats", "vector", -1},
        {"m_SplatDatabase.m_AlphaTextures", "vector", -1},
        {"m_SplatDatabase.m_AlphamapResolution", "int", 4},
        {"m_SplatDatabase.m_ColorSpace", "int", 4},
        {"m_SplatDatabase.m_MaterialRequiresMetallic", "bool", 1},
        {"m_SplatDatabase.m_MaterialRequiresSmoothness", "bool", 1, 0x4000},
        {"m_DetailDatabase", "DetailDatabase", -1, 1 | 0x8000},
        {"m_DetailDatabase.m_PatchSamples", "int", 4},
        {"m_DetailDatabase.m_RandomRotations", "vector", -1},
        {"m_DetailDatabase.WavingGrassTint", "ColorRGBA", 16, 0x200000},
        {"m_DetailDatabase.m_WavingGrassSpeed", "float", 4},
        {"m_DetailDatabase.m_TreeInstances", "vector", -1},
        {"m_DetailDatabase.m_TreePrototypes", "vector", -1},
        {"m_DetailDatabase.m_PreloadTextureAtlasData", "vector", -1},
        {"m_Heightmap", "Heightmap", -1, 1 | 0x8000},
        {"m_Heightmap.m_Heights", "vector", -1, 0x4000},
        {"m_Heightmap.m_PrecomputedError", "vector", -1},
        {"m_Heightmap.m_MinMaxPatchHeights", "vector", -1},
        {"m_Heightmap.m_Width", "int", 4},
        {"m_Heightmap.m_Height", "int", 4},
        {"m_Heightmap.m_Thickness", "float", 4},
        {"m_Heightmap.m_Levels", "int", 4},
        {"m_Heightmap.m_Scale", "Vector3f", 12, 0x200000},
    };
    SerializationTest::ExpectTypeTreeFields(tree, kFields);
    // The record elements and their fixed sizes.
    const SerializationTest::TypeTreeFieldCase kElements[] = {
        {"m_SplatDatabase.m_Splats.Array.data", "SplatPrototype", 60},
        {"m_SplatDatabase.m_Splats.Array.data.texture", "PPtr<Texture2D>", 12},
        {"m_SplatDatabase.m_Splats.Array.data.tileSize", "Vector2f", 8, 0x200000},
        {"m_SplatDatabase.m_Splats.Array.data.specularMetallic", "Vector4f", 16, 0x200000},
        {"m_DetailDatabase.m_DetailPrototypes.Array.data", "DetailPrototype", 92},
        {"m_DetailDatabase.m_DetailPrototypes.Array.data.prototype", "PPtr<GameObject>", 12},
        {"m_DetailDatabase.m_DetailPrototypes.Array.data.healthyColor", "ColorRGBA", 16, 0x200000},
        {"m_DetailDatabase.m_DetailPrototypes.Array.data.dryColor", "ColorRGBA", 16, 0x200000},
        {"m_DetailDatabase.m_TreeInstances.Array.data", "TreeInstance", 36},
        {"m_DetailDatabase.m_TreeInstances.Array.data.position", "Vector3f", 12, 0x200000},
        {"m_DetailDatabase.m_TreeInstances.Array.data.color", "ColorRGBA", 4},
        {"m_DetailDatabase.m_TreeInstances.Array.data.color.rgba", "unsigned int", 4, 1},
        {"m_DetailDatabase.m_TreePrototypes.Array.data", "TreePrototype", 16},
        {"m_DetailDatabase.m_Patches.Array.data.bounds", "AABB", 24},
        {"m_Heightmap.m_Heights.Array.data", "SInt16", 2},
    };
    SerializationTest::ExpectTypeTreeFields(tree, kElements);
    // The detail layer's version decides how it is read:
    // FieldsTheStoredTreeLacksKeepTheirNewValues lowers it to 1 to reach the reading of older
    // data.
    EXPECT_EQ(tree.Root().FindByPath("m_DetailDatabase.m_DetailPrototypes.Array.data").GetNode().m_Version, 2);
    EXPECT_EQ(tree.Root().FindByPath("m_DetailDatabase.m_TreeInstances.Array.data.color").GetNode().m_Version, 2);
    EXPECT_EQ(tree.Root().FindByPath("m_DetailDatabase.m_TreeInstances.Array.data.lightmapColor").GetNode().m_Version,
              2);
    // Two colour layouts share the type name ColorRGBA: four floats in 16 bytes, with bit
    // 0x200000, and one packed 4-byte integer. The packed one must not carry that bit.
    EXPECT_EQ(
        tree.Root().FindByPath("m_DetailDatabase.m_TreeInstances.Array.data.color").GetNode().m_MetaFlag & 0x200000,
        0u);
    // The references, in the stored order: 6 splats with their normal maps, 2 alpha maps, 5 detail layers with
    // their textures, 2 tree prefabs and 1 atlas texture.
    EXPECT_EQ(ObjectTest::CountRemapVisits(data), 6 * 2 + 2 + 5 * 2 + 2 + 1);
}

// The native and swapped reads follow the compiled layout without a tree, the checked read follows
// the stored tree. All three must end in the same object, so a field added to only one way of
// reading shows up here.
TEST_F(TerrainDataTest, EveryReadKindRestoresTheFixtureAndWritesBackTheSameBytes)
{
    Vexil::TerrainData& written = MakeFixture();
    TypeTree tree;
    GenerateTypeTreeForObject(written, tree, 0);
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(written);
    // 17 x 17 heights end two bytes short of a multiple of four: the padding sits before the error table.
    const size_t heightsAt = bytes.size() - (4 + 17 * 17 * 2 + 2) - (4 + 4) - (4 + 8) - 4 * 4 - 12;
    // Worked from the start of the heightmap: 4 bytes of count and 289 samples of 2 bytes end at
    // 582, so the padding is bytes 582 and 583 and the error table starts at 584. Both padding
    // bytes must be zero for the output to be the same on every write.
    EXPECT_EQ(bytes[heightsAt + 4 + 17 * 17 * 2], 0);
    EXPECT_EQ(bytes[heightsAt + 4 + 17 * 17 * 2 + 1], 0);
    std::vector<UInt8> swapped = bytes;
    // The tree tells the helper where each value begins and how wide it is; reversing the buffer
    // blindly would mix neighbouring fields.
    SerializationTest::SwapBytesByTypeTree(tree, swapped);
    for (const char* kind : {"native", "swapped", "checked"}) {
        SCOPED_TRACE(kind);
        Vexil::TerrainData& read = MakeData();
        const std::string k = kind;
        if (k == "native") {
            // The returned count must equal the whole buffer: a read that stops early or runs past
            // the end fails even if the fields look right.
            EXPECT_EQ(ObjectTest::ReadObject(read, bytes, false), SInt64(bytes.size()));
        } else if (k == "swapped") {
            EXPECT_EQ(ObjectTest::ReadObject(read, swapped, true), SInt64(bytes.size()));
        } else {
            ObjectTest::ReadObjectChecked(read, bytes, tree);
        }
        // Compared before AwakeFromLoad, so the bytes show what the read restored and nothing that
        // waking the asset might change.
        EXPECT_EQ(ObjectTest::WriteObject(read), bytes);
        read.AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_STREQ(read.GetName(), "Fixture Terrain");
        EXPECT_FALSE(read.GetHeightmap().IsEmpty());
        EXPECT_EQ(read.GetHeightmap().GetWidth(), 17);
        // The fixture's height at (x, y) is 7x + 13y, here 21 + 65 = 86. The unequal factors
        // expose swapped axes: (5, 3) would give 74.
        EXPECT_EQ(read.GetHeightmap().GetRawHeight(3, 5), SInt16(3 * 7 + 5 * 13));
        EXPECT_EQ(read.GetHeightmap().GetThickness(), 2.5f);
        ASSERT_EQ(read.GetSplatDatabase().m_Splats.size(), 6u);
        EXPECT_EQ(read.GetSplatDatabase().m_Splats[5].texture.GetInstanceID(), 1005);
        EXPECT_EQ(read.GetSplatDatabase().m_Splats[5].tileSize, Vector2f(15, 25));
        ASSERT_EQ(read.GetSplatDatabase().m_AlphaTextures.size(), 2u);
        ASSERT_EQ(read.GetDetailDatabase().m_Patches.size(), 1u);
        EXPECT_EQ(read.GetDetailDatabase().m_Patches[0].layerIndices.size(), 5u);
        EXPECT_EQ(read.GetDetailDatabase().m_WavingGrassTint, ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
        // The trees have a database of their own in memory, but are stored inside the
        // m_DetailDatabase record, as the type tree test shows.
        ASSERT_EQ(read.GetTreeDatabase().m_Instances.size(), 3u);
        // The four channels are stored as one integer and differ from each other, so a wrong byte
        // order shows: reversed, they would read 40, 30, 20, 10.
        const ColorRGBA32 color = read.GetTreeDatabase().m_Instances[2].color;
        EXPECT_EQ(int(color.r), 10);
        EXPECT_EQ(int(color.g), 20);
        EXPECT_EQ(int(color.b), 30);
        EXPECT_EQ(int(color.a), 40);
        EXPECT_EQ(read.GetTreeDatabase().m_Prototypes[0].prefab.GetInstanceID(), 1500);
        // A grown vector keeps no spare room.
        EXPECT_EQ(read.GetSplatDatabase().m_Splats.capacity(), 6u);
    }
}

TEST_F(TerrainDataTest, FieldsTheStoredTreeLacksKeepTheirNewValues)
{
    Vexil::TerrainData& written = MakeFixture();
    Vexil::TerrainData& read = ReadThroughEditedTree(written, [](TypeTree& tree) {
        RenameField(tree, "m_SplatDatabase.m_ColorSpace");
        RenameField(tree, "m_DetailDatabase.m_PatchSamples");
    });
    // These two are the values of a new asset, kept because the stored names no longer match.
    EXPECT_EQ(read.GetSplatDatabase().m_ColorSpace, -1);
    EXPECT_EQ(read.GetDetailDatabase().m_PatchSamples, 8);
    EXPECT_EQ(read.GetSplatDatabase().m_AlphamapResolution, 64);
    // The heightmap is stored after both renamed fields, so a right width shows that the reader
    // stepped over their bytes.
    EXPECT_EQ(read.GetHeightmap().GetWidth(), 17);

    // A first-version detail layer had no mesh flag: a prototype that resolves means a mesh, none means none.
    auto* prototype = ObjectTest::MakeObject<Vexil::GameObject>();
    m_Made.push_back(prototype);
    // Layer 1 names a live object and layer 2 an ID that no object has, which gives the
    // old-version read both outcomes to decide between.
    written.GetDetailDatabase().m_DetailPrototypes[1].prototype = PPtr<Vexil::GameObject>(prototype);
    written.GetDetailDatabase().m_DetailPrototypes[2].prototype.SetInstanceID(987654);
    Vexil::TerrainData& old = ReadThroughEditedTree(written, [](TypeTree& tree) {
        // Only the version number in the tree changes; the bytes are still those of the current
        // writer.
        tree.GetNode(tree.Root().FindByPath("m_DetailDatabase.m_DetailPrototypes.Array.data")).m_Version = 1;
    });
    ASSERT_EQ(old.GetDetailDatabase().m_DetailPrototypes.size(), 5u);
    EXPECT_EQ(old.GetDetailDatabase().m_DetailPrototypes[1].usePrototypeMesh, 1);
    EXPECT_EQ(old.GetDetailDatabase().m_DetailPrototypes[2].usePrototypeMesh, 0);
    EXPECT_EQ(old.GetDetailDatabase().m_DetailPrototypes[0].usePrototypeMesh, 0);
}

// A heightmap whose grid does not fit its levels is logged once, naming the asset, and left empty.
TEST_F(TerrainDataTest, ADamagedHeightmapIsRefusedWithOneLoggedErrorAndLeftEmpty)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<UInt8>&, size_t)> damage;  // the bytes, the offset of the heightmap
        const char* message;
    };
    // Offsets inside the heightmap record of the fixture (17 x 17, one patch).
    constexpr size_t kAfterHeights = 4 + 17 * 17 * 2 + 2;
    // The 8 bytes are the error table's count and one float, the 12 bytes the min/max table's
    // count and two floats. Width is thus at 584 + 20 = 604, and the level count, three fields on,
    // at 604 + 12 = 616.
    constexpr size_t kWidthAt = kAfterHeights + 8 + 12;
    // Writes in the machine's own byte order, which fits because LoadDamaged reads without
    // swapping. memcpy puts no alignment demand on the offset.
    auto setInt = [](std::vector<UInt8>& bytes, size_t at, SInt32 value) { std::memcpy(&bytes[at], &value, 4); };
    const Case kCases[] = {
        {"width 500", [&](std::vector<UInt8>& b, size_t h) { setInt(b, h + kWidthAt, 500); }, "grid is 500 x 17"},
        // The loading thread's base maps read the size: the check must come before them.
        {"width -2^31", [&](std::vector<UInt8>& b, size_t h) { setInt(b, h + kWidthAt, INT32_MIN); },
         "grid is -2147483648 x 17"},
        {"levels 13", [&](std::vector<UInt8>& b, size_t h) { setInt(b, h + kWidthAt + 12, 13); },
         "level count 13 is outside 0..12"},
        // The arrays lose their tail, the rest of the record follows unchanged.
        {"short error table",
         [&](std::vector<UInt8>& b, size_t h) {
             // The count and the one float it announced go together. Changing the count alone
             // would shift the fields behind it and test a misread record instead of a short
             // table.
             setInt(b, h + kAfterHeights, 0);
             b.erase(b.begin() + long(h + kAfterHeights + 4), b.begin() + long(h + kAfterHeights + 8));
         },
         "0 patch errors"},
        {"short heights",
         [&](std::vector<UInt8>& b, size_t h) {
             // 288 samples end at 4 + 576 = 580, a multiple of four, so no padding is due. That is
             // why the last sample and the two old padding bytes are all removed.
             setInt(b, h, 17 * 17 - 1);
             b.erase(b.begin() + long(h + 4 + 288 * 2), b.begin() + long(h + 4 + 288 * 2 + 4));  // a sample, the pad
         },
         "288 heights"},
    };
    Vexil::TerrainData& written = MakeFixture();
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(written);
    // Counted back from the end, because the heightmap is the last record and the name and
    // databases before it vary in length. The record is 584 + 8 + 12 + 16 + 12 = 632 bytes.
    const size_t heightmapAt = bytes.size() - (kAfterHeights + 8 + 12 + 4 * 4 + 12);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so one damage never carries over into the next.
        std::vector<UInt8> damaged = bytes;
        c.damage(damaged, heightmapAt);
        std::string text;
        Vexil::TerrainData& read = LoadDamaged(damaged, text);
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        const Vexil::Heightmap& heightmap = read.GetHeightmap();
        EXPECT_TRUE(heightmap.IsEmpty());
        EXPECT_EQ(heightmap.GetWidth(), 0);
        // The getters must answer zero on an empty heightmap instead of indexing arrays that hold
        // nothing.
        EXPECT_EQ(heightmap.GetRawHeight(3, 3), 0);
        EXPECT_EQ(heightmap.GetInterpolatedHeight(0.5f, 0.5f), 0.0f);
        EXPECT_EQ(heightmap.GetPatchError(0, 0, 0), 0.0f);
    }
    // A fresh asset's empty heightmap is no damage.
    LogCapture quiet;
    // The full log must be empty, so an asset that never had heights loads without any message.
    MakeData().AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(quiet.Stop(), "");
}

// A stored scale that is not finite over the grid would make every height and size non-finite: it reads as the
// default with one logged line, and the grid stays.
TEST_F(TerrainDataTest, AScaleThatIsNotFiniteReadsAsTheDefaultAndTheGridStays)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Vector3f scale;
    };
    // The last case is finite in itself, but the grid is 16 cells wide: 3e38 x 16 is 4.8e39,
    // beyond the largest float of about 3.4e38. Testing the scale alone for finiteness would let
    // it through.
    const Case kCases[] = {
        {"not a number", Vector3f(std::numeric_limits<float>::quiet_NaN(), 1, 1)},
        {"infinite height", Vector3f(1, inf, 1)},
        {"negative infinity", Vector3f(1, 1, -inf)},
        {"finite, but its size overflows", Vector3f(3e38f, 1, 1)},
    };
    Vexil::TerrainData& written = MakeFixture();
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(written);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<UInt8> damaged = bytes;
        // Scale is the final 12 bytes of the asset, so the grid fields and arrays before it stay
        // as written.
        std::memcpy(&damaged[damaged.size() - sizeof(Vector3f)], &c.scale, sizeof(Vector3f));  // the last field
        std::string text;
        Vexil::TerrainData& read = LoadDamaged(damaged, text);
        EXPECT_NE(text.find("it reads as (1, 1, 1)"), std::string::npos) << text;
        const Vexil::Heightmap& heightmap = read.GetHeightmap();
        EXPECT_FALSE(heightmap.IsEmpty());
        EXPECT_EQ(heightmap.GetScale(), Vector3f(1, 1, 1));
        // Compared with the source object's samples, and by length too, since both ends are
        // passed: replacing the scale must not touch the heights.
        const dynamic_array<SInt16>& heights = written.GetHeightmap().GetHeights();
        EXPECT_TRUE(
            std::equal(heightmap.GetHeights().begin(), heightmap.GetHeights().end(), heights.begin(), heights.end()));
        // 17 samples span 16 cells, so at scale 1 the terrain is 16 wide and 16 long.
        EXPECT_EQ(heightmap.GetSize(), Vector3f(16, 1, 16));
        EXPECT_TRUE(std::isfinite(heightmap.GetInterpolatedHeight(0.3f, 0.7f)));
    }
}

TEST_F(TerrainDataTest, TreesAndDetailLayersNamingMissingPrototypesAreDropped)
{
    Vexil::TerrainData& data = MakeFixture();
    // Valid indices run from 0 to 1 here, so 2 is the first one too high; -1 below covers the
    // other side.
    data.GetTreeDatabase().m_Instances[1].index = 2;  // two prototypes
    data.GetTreeDatabase().m_Instances[2].index = -1;
    data.GetDetailDatabase().m_Patches[0].layerIndices[4] = 5;  // five detail layers
    LogCapture log;
    data.CheckConsistency();
    const std::string text = log.Stop();
    // The last tree's line is expected first: the trees are checked from the end towards the
    // start.
    EXPECT_LT(text.find("Tree removed: invalid prototype -1"), text.find("Tree removed: invalid prototype 2")) << text;
    EXPECT_EQ(LogCapture::CountOccurrences(text, "Detail removed: invalid detail layer 5"), 1) << text;
    ASSERT_EQ(data.GetTreeDatabase().m_Instances.size(), 1u);
    EXPECT_EQ(data.GetTreeDatabase().m_Instances[0].index, 0);
    // The fifth layer goes with its block of counts; the others stay.
    EXPECT_EQ(data.GetDetailDatabase().m_Patches[0].layerIndices, (std::vector<UInt8>{0, 1, 2, 3}));
    // Four counts belong to each layer in this patch: 5 x 4 = 20 before, 4 x 4 = 16 after. Indices
    // and counts must shrink together, or the remaining layers would read each other's counts.
    EXPECT_EQ(data.GetDetailDatabase().m_Patches[0].numberOfObjects.size(), 16u);
}

TEST_F(TerrainDataTest, TheUserSetStaysSortedWithoutDuplicates)
{
    Vexil::TerrainData& data = MakeData();
    std::vector<Vexil::GameObject*> users;
    for (int i = 0; i < 3; ++i) {
        users.push_back(ObjectTest::MakeObject<Vexil::GameObject>());
        m_Made.push_back(users.back());
    }
    // Inserted out of order, with one user twice and a null, so sorting and duplicate removal are
    // both needed to pass.
    data.InsertUser(users[2]);
    data.InsertUser(users[0]);
    data.InsertUser(users[1]);
    data.InsertUser(users[0]);
    data.InsertUser(nullptr);
    const std::vector<SInt32> expected = {0, users[0]->GetInstanceID(), users[1]->GetInstanceID(),
                                          users[2]->GetInstanceID()};
    std::vector<SInt32> sorted = expected;
    // The expected list is sorted by value too, since the test does not assume that IDs rise with
    // creation or that 0 comes first.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(data.GetUsers(), sorted);
    data.EraseUser(users[1]);
    EXPECT_FALSE(data.ContainsUser(users[1]));
    EXPECT_TRUE(data.ContainsUser(users[2]));
    // A null user is kept as ID 0, and erasing another user leaves it in place.
    EXPECT_TRUE(data.ContainsUser(nullptr));
    // Erasing a user who is already gone changes nothing: four entries less one leaves three.
    data.EraseUser(users[1]);
    EXPECT_EQ(data.GetUsers().size(), 3u);
}

// Serialized files of the fixture in both byte orders, with and without type trees, read back through the
// file reader and written back unchanged. With VEXIL_TERRAIN_FUZZ_SEEDS naming a folder the files are also
// written there: the seeds of the terrain data's fuzz target (Fuzz/Seeds/).
TEST_F(TerrainDataTest, SerializedFilesOfTheFixtureReadBackInEveryForm)
{
    // Null when the variable is not set; it is handed on as it is, and the files are then only
    // checked.
    const char* seeds = std::getenv("VEXIL_TERRAIN_FUZZ_SEEDS");
    for (const SerializedFileTest::SerializedFileForm& form : SerializedFileTest::SerializedFileForms("terrain")) {
        SCOPED_TRACE(form.name);
        SerializedFileBuilder builder(form.options);
        Vexil::TerrainData& written = MakeFixture();
        // The 1 is the object's ID in the file, the same number LoadLogged asks for below.
        builder.AddObject(written, 1);
        std::vector<UInt8> bytes;
        SerializedObjectFile* file = SerializedFileTest::WriteAndOpen(builder, seeds, form.name, bytes);
        ASSERT_NE(file, nullptr);
        Vexil::TerrainData& read = MakeData();
        // An empty log is part of the check: a form that loads but complains fails.
        EXPECT_EQ(SerializedFileTest::LoadLogged(*file, 1, read), "");
        read.AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_EQ(read.GetHeightmap().GetWidth(), 17);
        // The far corner is the last sample of the array, 112 + 208 = 320, so a cut or shifted
        // height array shows here.
        EXPECT_EQ(read.GetHeightmap().GetRawHeight(16, 16), SInt16(16 * 7 + 16 * 13));
        EXPECT_EQ(read.GetSplatDatabase().m_Splats.size(), 6u);
        EXPECT_EQ(read.GetTreeDatabase().m_Instances.size(), 3u);
        EXPECT_EQ(int(read.GetTreeDatabase().m_Instances[0].color.g), 20);
        EXPECT_EQ(read.GetDetailDatabase().m_Patches[0].numberOfObjects.size(), 20u);
        // The file is not in the fixture's list, so it is released here, once per form.
        file->Release();
    }
}

}  // namespace
