// The GI scene mapping's look-ups over a hand-made table: two renderer systems, a 4 x 2 terrain grid and an
// empty terrain, plus its stored form and the read that empties a table holding an index outside its arrays.
#include "Runtime/Rendering/GIKitSceneMapping.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

Hash128 MakeHash(uint8_t tag, uint8_t kind)
{
    Hash128 hash{};
    hash.bytes[0] = tag;
    hash.bytes[15] = kind;
    return hash;
}
Hash128 InputHash(int system) { return MakeHash(uint8_t(system + 1), 1); }
Hash128 RadiosityHash(int system) { return MakeHash(uint8_t(system + 1), 2); }
Hash128 InstanceHash(int record) { return MakeHash(uint8_t(record + 1), 3); }

constexpr int32_t kTerrainID = 900;
constexpr int32_t kEmptyTerrainID = 950;

// Records: 0: renderer 30 (system 0), 1: renderer 10 (system 0), 2: renderer 30 again (system 1), 3: renderer 20
// (system 1), 4..11: the terrain's eight chunks (systems 2..9, each with one record of the terrain), 12: the empty
// terrain (system 10). Terrain chunk records after the first name the terrain too.
GIKitSceneMapping MakeMapping()
{
    GIKitSceneMapping mapping;
    auto addRecord = [&](int32_t renderer, int32_t system) {
        GIKitRendererInformation record;
        record.renderer.SetInstanceID(renderer);
        record.systemId = system;
        record.instanceHash = InstanceHash(int(mapping.m_Renderers.size()));
        record.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.5f, float(system), 0.0f);
        mapping.m_Renderers.push_back(record);
    };
    auto addSystem = [&](uint32_t first, uint32_t count, int32_t atlas) {
        GIKitSystemInformation system;
        system.rendererIndex = first;
        system.rendererSize = count;
        system.atlasIndex = atlas;
        system.inputSystemHash = InputHash(int(mapping.m_Systems.size()));
        system.radiositySystemHash = RadiosityHash(int(mapping.m_Systems.size()));
        mapping.m_Systems.push_back(system);
    };
    addRecord(30, 0);
    addRecord(10, 0);
    addRecord(30, 1);
    addRecord(20, 1);
    addSystem(0, 2, 0);
    addSystem(2, 2, 1);
    for (int k = 0; k < 8; ++k) {
        addRecord(kTerrainID, 2 + k);
        addSystem(uint32_t(4 + k), 1, 1);
    }
    addRecord(kEmptyTerrainID, 10);
    addSystem(12, 1, 0);
    for (int i = 0; i < 2; ++i) {
        GIKitSystemAtlasInformation atlas;
        atlas.atlasSize = 256 << i;
        atlas.atlasHash = MakeHash(uint8_t(i + 1), 4);
        mapping.m_SystemAtlases.push_back(atlas);
    }
    mapping.m_TerrainChunks.push_back({2, 4, 2});
    mapping.m_TerrainChunks.push_back({10, 0, 3});
    mapping.BuildRendererIndex();
    return mapping;
}

bool IsZero(const Hash128& hash) { return hash == Hash128{}; }

class StaticBatchRenderer : public BaseRenderer {
public:
    explicit StaticBatchRenderer(int batch) : BaseRenderer(kRendererMesh), m_Batch(batch) {}
    void Render(int, const ShaderChannelAssignment&) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    int GetStaticBatchIndex() const override { return m_Batch; }
    void UpdateTransformInfo() override {}

private:
    int m_Batch;
};

}  // namespace

TEST(GIKitSceneMapping, RendererIndexIsSortedUniqueAndTheLowerRecordWins)
{
    GIKitSceneMapping mapping = MakeMapping();
    const auto& index = mapping.GetRendererIndex();
    ASSERT_EQ(index.size(), 5u);
    for (size_t i = 1; i < index.size(); ++i)
        EXPECT_LT(index[i - 1].instanceID, index[i].instanceID);
    EXPECT_EQ(mapping.FindRendererInformation(30), &mapping.m_Renderers[0]);
    EXPECT_EQ(mapping.FindRendererInformation(10), &mapping.m_Renderers[1]);
    EXPECT_EQ(mapping.FindRendererInformation(20), &mapping.m_Renderers[3]);
    EXPECT_EQ(mapping.FindRendererInformation(kTerrainID), &mapping.m_Renderers[4]);
    for (int32_t missing : {0, 15, 31, -5, 100000})
        EXPECT_EQ(mapping.FindRendererInformation(missing), nullptr) << missing;

    EXPECT_TRUE(mapping.GetInputSystemHashOfRenderer(20) == InputHash(1));
    EXPECT_TRUE(mapping.GetInputSystemHashOfRenderer(30) == InputHash(0));
    EXPECT_TRUE(IsZero(mapping.GetInputSystemHashOfRenderer(15)));

    // Rebuilding after the records change keeps no stale pairs.
    mapping.m_Renderers.resize(2);
    mapping.BuildRendererIndex();
    EXPECT_EQ(mapping.GetRendererIndex().size(), 2u);
    EXPECT_EQ(mapping.FindRendererInformation(20), nullptr);
}

TEST(GIKitSceneMapping, SystemQueriesAnswerNullAndZeroOutOfRange)
{
    const GIKitSceneMapping mapping = MakeMapping();
    EXPECT_EQ(mapping.GetSystemRenderers(1), &mapping.m_Renderers[2]);
    EXPECT_EQ(mapping.GetSystemRendererCount(1), 2u);
    const int32_t count = int32_t(mapping.m_Systems.size());
    for (int32_t outside : {-1, count, count + 7}) {
        EXPECT_EQ(mapping.GetSystemRenderers(outside), nullptr) << outside;
        EXPECT_EQ(mapping.GetSystemRendererCount(outside), 0u) << outside;
    }

    EXPECT_EQ(mapping.FindSystemIndex(InputHash(3)), 3);
    EXPECT_EQ(mapping.FindSystemIndex(RadiosityHash(3)), -1);
    EXPECT_EQ(mapping.FindSystem(InputHash(1)), &mapping.m_Systems[1]);
    EXPECT_EQ(mapping.FindSystem(Hash128{}), nullptr);
    EXPECT_TRUE(mapping.HasRadiositySystem(RadiosityHash(10)));
    EXPECT_FALSE(mapping.HasRadiositySystem(InputHash(10)));
    EXPECT_EQ(mapping.GetSystemAtlas(&mapping.m_Systems[1]), &mapping.m_SystemAtlases[1]);
    EXPECT_EQ(mapping.GetSystemAtlas(nullptr), nullptr);
    EXPECT_EQ(mapping.FindSystemAtlas(InputHash(0)), &mapping.m_SystemAtlases[0]);
    EXPECT_EQ(mapping.FindSystemAtlas(MakeHash(77, 1)), nullptr);

    std::vector<Hash128> hashes(2);
    mapping.GetRadiositySystemHashes(hashes);
    ASSERT_EQ(hashes.size(), mapping.m_Systems.size());
    for (size_t i = 0; i < hashes.size(); ++i)
        EXPECT_TRUE(hashes[i] == RadiosityHash(int(i))) << i;
}

TEST(GIKitSceneMapping, TerrainChunks)
{
    const GIKitSceneMapping mapping = MakeMapping();
    int32_t first = -1, columns = -1, rows = -1;
    EXPECT_TRUE(mapping.FindTerrainChunks(kTerrainID, first, &columns, &rows));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(rows, 2);
    // An empty grid is still found, and the counts are optional.
    EXPECT_TRUE(mapping.FindTerrainChunks(kEmptyTerrainID, first));
    EXPECT_EQ(first, 10);
    EXPECT_FALSE(mapping.FindTerrainChunks(30, first));

    EXPECT_TRUE(mapping.GetTerrainChunkCounts(InputHash(2), columns, rows));
    EXPECT_EQ(columns * 10 + rows, 42);
    EXPECT_FALSE(mapping.GetTerrainChunkCounts(InputHash(3), columns, rows));  // a chunk, not the first

    struct Case {
        int chunk;
        Vector4f expected;
    };
    for (const Case& c : {Case{0, Vector4f(0.25f, 0.5f, 0.0f, 0.0f)}, Case{5, Vector4f(0.25f, 0.5f, 0.25f, 0.5f)},
                          Case{3, Vector4f(0.25f, 0.5f, 0.75f, 0.0f)}, Case{7, Vector4f(0.25f, 0.5f, 0.75f, 0.5f)}}) {
        Vector4f scaleOffset(-1.0f, -1.0f, -1.0f, -1.0f);
        EXPECT_TRUE(mapping.GetTerrainChunkScaleOffset(kTerrainID, InputHash(2 + c.chunk), scaleOffset)) << c.chunk;
        EXPECT_EQ(scaleOffset, c.expected) << c.chunk;
    }
    Vector4f untouched(-1.0f, -1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(mapping.GetTerrainChunkScaleOffset(kTerrainID, InputHash(1), untouched));
    EXPECT_FALSE(mapping.GetTerrainChunkScaleOffset(30, InputHash(2), untouched));
    // The empty grid is skipped, even for its own system.
    EXPECT_FALSE(mapping.GetTerrainChunkScaleOffset(kEmptyTerrainID, InputHash(10), untouched));
    EXPECT_EQ(untouched, Vector4f(-1.0f, -1.0f, -1.0f, -1.0f));
}

TEST(GIKitSceneMapping, InstanceHashOfATerrainComesFromItsFirstSystem)
{
    GIKitSceneMapping mapping = MakeMapping();
    // Put a lower record of the terrain's ID in front, so the index points elsewhere than the first system.
    GIKitRendererInformation stray = mapping.m_Renderers[3];
    stray.renderer.SetInstanceID(kTerrainID);
    stray.instanceHash = MakeHash(99, 3);
    mapping.m_Renderers[3] = stray;
    mapping.BuildRendererIndex();
    EXPECT_EQ(mapping.FindRendererInformation(kTerrainID), &mapping.m_Renderers[3]);
    EXPECT_TRUE(mapping.GetInstanceHashOfRenderer(kTerrainID) == InstanceHash(4));
    EXPECT_TRUE(mapping.GetInstanceHashOfRenderer(10) == InstanceHash(1));
    EXPECT_TRUE(IsZero(mapping.GetInstanceHashOfRenderer(12345)));
}

TEST(GIKitSceneMapping, RealtimeLightmapScaleOffsetUndoesTheStaticBatchTransform)
{
    GIKitRendererInformation record;
    record.dynamicLightmapSTInSystem = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    StaticBatchRenderer batched(55), plain(0);
    batched.SetLightmapST(Vector4f(0.5f, 0.5f, 0.25f, 0.0f), 1);
    plain.SetLightmapST(Vector4f(0.5f, 0.5f, 0.25f, 0.0f), 1);
    EXPECT_EQ(GetRealtimeLightmapScaleOffsetInSystem(&batched, record), Vector4f(2.0f, 2.0f, -0.5f, 0.0f));
    EXPECT_EQ(GetRealtimeLightmapScaleOffsetInSystem(&plain, record), record.dynamicLightmapSTInSystem);
    record.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.25f, 0.125f, 0.5f);
    EXPECT_EQ(GetRealtimeLightmapScaleOffsetInSystem(nullptr, record), record.dynamicLightmapSTInSystem);
}

TEST(GIKitSceneMapping, StoredFormNamesAndRoundTrip)
{
    GIKitSceneMapping mapping = MakeMapping();
    TypeTree tree;
    SerializationTest::GenerateTypeTree(mapping, "GIKitSceneMapping", tree);
    struct Field {
        const char* path;
        const char* type;
    };
    const Field fields[] = {
        {"m_Renderers", "vector"},
        {"m_Renderers.Array.data.renderer", "PPtr<Object>"},
        {"m_Renderers.Array.data.dynamicLightmapSTInSystem", "Vector4f"},
        {"m_Renderers.Array.data.systemId", "int"},
        {"m_Renderers.Array.data.instanceHash", "Hash128"},
        {"m_Systems.Array.data.rendererIndex", "unsigned int"},
        {"m_Systems.Array.data.rendererSize", "unsigned int"},
        {"m_Systems.Array.data.atlasIndex", "int"},
        {"m_Systems.Array.data.atlasOffsetX", "int"},
        {"m_Systems.Array.data.atlasOffsetY", "int"},
        {"m_Systems.Array.data.inputSystemHash", "Hash128"},
        {"m_Systems.Array.data.radiositySystemHash", "Hash128"},
        {"m_SystemAtlases.Array.data.atlasSize", "int"},
        {"m_SystemAtlases.Array.data.atlasHash", "Hash128"},
        {"m_SystemAtlases.Array.data.firstSystemId", "int"},
        {"m_TerrainChunks.Array.data.firstSystemId", "int"},
        {"m_TerrainChunks.Array.data.numChunksInX", "int"},
        {"m_TerrainChunks.Array.data.numChunksInY", "int"},
    };
    for (const Field& field : fields) {
        const TypeTreeCursor found = tree.Root().FindByPath(field.path);
        ASSERT_FALSE(found.IsNull()) << field.path;
        EXPECT_EQ(std::string(found.GetTypeName()), field.type) << field.path;
    }

    const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(mapping, "GIKitSceneMapping");
    GIKitSceneMapping read;
    SerializationTest::ReadFromBytes<BinaryReadTransfer>(read, "GIKitSceneMapping", bytes);
    ASSERT_EQ(read.m_Renderers.size(), mapping.m_Renderers.size());
    ASSERT_EQ(read.m_Systems.size(), mapping.m_Systems.size());
    EXPECT_TRUE(read.m_Systems[7].radiositySystemHash == RadiosityHash(7));
    EXPECT_EQ(read.m_TerrainChunks[0].numChunksInX, 4);
    EXPECT_EQ(read.m_SystemAtlases[1].atlasSize, 512);
    // Reading builds the index.
    EXPECT_EQ(read.FindRendererInformation(20), &read.m_Renderers[3]);
}

TEST(GIKitSceneMapping, AReadMappingWithAnIndexOutsideItsArraysIsLoggedOnceAndEmptied)
{
    // Each case damages one index of the hand-made table (13 records, 11 systems, 2 atlases, 2 terrains); the
    // look-ups would otherwise follow it out of the arrays.
    struct DamageCase {
        const char* name;
        std::function<void(GIKitSceneMapping&)> damage;
    };
    const DamageCase kCases[] = {
        {"record's system past the systems", [](GIKitSceneMapping& m) { m.m_Renderers[3].systemId = 11; }},
        {"negative record system", [](GIKitSceneMapping& m) { m.m_Renderers[0].systemId = -1; }},
        {"system's records past the records",
         [](GIKitSceneMapping& m) {
             m.m_Systems[1].rendererIndex = 12;
             m.m_Systems[1].rendererSize = 2;
         }},
        {"system's records wrapping in 32 bits",
         [](GIKitSceneMapping& m) {
             m.m_Systems[0].rendererIndex = 0xFFFFFFF0u;
             m.m_Systems[0].rendererSize = 0x20u;
         }},
        {"system's atlas past the atlases", [](GIKitSceneMapping& m) { m.m_Systems[4].atlasIndex = 2; }},
        {"negative system atlas", [](GIKitSceneMapping& m) { m.m_Systems[0].atlasIndex = -1; }},
        {"atlas's first system past the systems",
         [](GIKitSceneMapping& m) { m.m_SystemAtlases[1].firstSystemId = 11; }},
        {"terrain's first system past the systems",
         [](GIKitSceneMapping& m) { m.m_TerrainChunks[1].firstSystemId = 11; }},
        {"terrain's grid past the systems", [](GIKitSceneMapping& m) { m.m_TerrainChunks[0].numChunksInY = 3; }},
        {"terrain's negative grid",
         [](GIKitSceneMapping& m) {
             m.m_TerrainChunks[0].numChunksInX = -1;
             m.m_TerrainChunks[0].numChunksInY = -1;
         }},
        {"terrain's first system without a record",
         [](GIKitSceneMapping& m) {
             m.m_Systems[10].rendererIndex = 13;
             m.m_Systems[10].rendererSize = 0;
         }},
    };
    for (const DamageCase& c : kCases) {
        GIKitSceneMapping damaged = MakeMapping();
        c.damage(damaged);
        EXPECT_FALSE(damaged.IndicesInRange()) << c.name;
        const SerializationTest::WrittenInBothOrders written =
            SerializationTest::WriteInBothOrders(damaged, "GIKitSceneMapping");
        for (SerializationTest::ReadKind kind : SerializationTest::kReadKinds) {
            SCOPED_TRACE(std::string(c.name) + ", " + SerializationTest::ReadKindName(kind));
            GIKitSceneMapping read = MakeMapping();  // a read replaces what was there
            const std::string log = SerializationTest::ReadWithKind(
                kind, read, "GIKitSceneMapping",
                SerializationTest::IsSwappedKind(kind) ? written.swapped : written.bytes, written.tree);
            EXPECT_EQ(LogCapture::CountOccurrences(log, "The realtime GI scene mapping is damaged"), 1) << log;
            EXPECT_TRUE(read.m_Renderers.empty() && read.m_Systems.empty() && read.m_SystemAtlases.empty() &&
                        read.m_TerrainChunks.empty());
            // The look-ups of every kind answer "none" on the emptied table.
            int32_t first = -1;
            Vector4f scaleOffset;
            EXPECT_EQ(read.FindRendererInformation(20), nullptr);
            EXPECT_TRUE(IsZero(read.GetInputSystemHashOfRenderer(20)));
            EXPECT_TRUE(IsZero(read.GetInstanceHashOfRenderer(kTerrainID)));
            EXPECT_EQ(read.FindSystemAtlas(InputHash(4)), nullptr);
            EXPECT_FALSE(read.FindTerrainChunks(kTerrainID, first));
            EXPECT_FALSE(read.GetTerrainChunkScaleOffset(kTerrainID, InputHash(2), scaleOffset));
        }
    }

    // The sound table reads whole and quietly; a system of no records may start at the end of the records.
    GIKitSceneMapping sound = MakeMapping();
    sound.m_Systems[1].rendererIndex = 13;
    sound.m_Systems[1].rendererSize = 0;
    EXPECT_TRUE(sound.IndicesInRange());
    const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(sound, "GIKitSceneMapping");
    GIKitSceneMapping read;
    LogCapture log;
    SerializationTest::ReadFromBytes<BinaryReadTransfer>(read, "GIKitSceneMapping", bytes);
    EXPECT_EQ(log.Stop(), "");
    EXPECT_EQ(read.m_Systems.size(), 11u);
    EXPECT_EQ(read.GetSystemRendererCount(1), 0u);
    EXPECT_EQ(read.GetSystemRenderers(1), read.m_Renderers.data() + 13);
}
