// The scene's lightmap settings: the stored form with its realtime GI mapping through every read kind and the
// upgrades of older versions, the texture caches the render loops bind, the 254-lightmap limit of an append, and
// the lightmap seams the lighting library fills.
#include "Runtime/Lighting/LightmapSettings.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"
#include "Runtime/Rendering/LightmapSettingsHooks.h"
#include "Runtime/Rendering/LightmapSetup.h"
#include "Runtime/Rendering/VertexLightingHooks.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace LightingTest;

namespace {

// Hashes of different tags differ at both ends: tag 1 gives 1 in the first byte and 254 in the
// last. A read that shifts or reverses the 16 bytes therefore compares unequal.
Hash128 LightmapTestHash(uint8_t tag)
{
    // Zeroed first, so the 14 bytes between the two marks are equal in every hash and comparisons
    // depend on the tag alone.
    Hash128 hash{};
    hash.bytes[0] = tag;
    hash.bytes[15] = uint8_t(255 - tag);
    return hash;
}

// Two renderers in one system of one atlas, and a terrain of 1 x 1 chunks on a second system.
void FillLightmapTestMapping(GIKitSceneMapping& mapping)
{
    // One record is reused for three pushes, so a field not set again carries over: the second
    // record keeps system 0, and all three share the same scale and offset.
    GIKitRendererInformation record;
    record.renderer.SetInstanceID(40);
    record.systemId = 0;
    record.instanceHash = LightmapTestHash(1);
    record.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.25f, 0.125f, 0.0f);
    mapping.m_Renderers.push_back(record);
    record.renderer.SetInstanceID(42);
    record.instanceHash = LightmapTestHash(2);
    mapping.m_Renderers.push_back(record);
    record.renderer.SetInstanceID(44);
    // The third record changes only its renderer and system. It still carries instance hash 2 from
    // the second, so the instance hash does not tell these two apart.
    record.systemId = 1;
    mapping.m_Renderers.push_back(record);
    GIKitSystemInformation system;
    // The record ranges must match the records' own systemId: system 0 covers records 0 and 1
    // (index 0, size 2), system 1 covers record 2 (index 2, size 1).
    system.rendererIndex = 0;
    system.rendererSize = 2;
    system.inputSystemHash = LightmapTestHash(10);
    system.radiositySystemHash = LightmapTestHash(11);
    mapping.m_Systems.push_back(system);
    system.rendererIndex = 2;
    system.rendererSize = 1;
    // Set on the second system only, so a read that mixes up the two systems shows in this field.
    // The radiosity hash carries over from the first.
    system.atlasOffsetX = 16;
    system.inputSystemHash = LightmapTestHash(12);
    mapping.m_Systems.push_back(system);
    GIKitSystemAtlasInformation atlas;
    atlas.atlasSize = 128;
    atlas.atlasHash = LightmapTestHash(20);
    mapping.m_SystemAtlases.push_back(atlas);
    // First system 1 with a 1 x 1 grid needs just system 1, the last of the two. A larger grid or
    // a later start would name a system past the array.
    mapping.m_TerrainChunks.push_back({1, 1, 1});
    // The arrays are filled directly, so the look-up index by renderer ID is built last, when
    // every record is in place.
    mapping.BuildRendererIndex();
}

// Keeps one settings object in the manager slot, where the hooks look for it, and any number of
// others outside it. Whatever the helpers make is recorded in m_Loose and deleted in TearDown, so
// tests may hold plain references to the end.
class LightmapSettingsTest : public LightingFixture {
protected:
    void SetUp() override
    {
        LightingFixture::SetUp();
        m_Lightmaps = &MakeLoose();
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, m_Lightmaps);
    }
    void TearDown() override
    {
        // The slot is emptied before the objects go, since m_Lightmaps is among them and the
        // manager context would otherwise name a deleted object.
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, nullptr);
        for (Object* object : m_Loose)
            DeleteObject(object);
        SetActiveColorSpaceHook(nullptr);
        LightingFixture::TearDown();
    }
    // Makes settings with default values that are not in the manager slot; the hooks do not see
    // them unless a test puts them there.
    LightmapSettings& MakeLoose()
    {
        auto* settings = ObjectTest::MakeObject<LightmapSettings>();
        settings->Reset();
        m_Loose.push_back(settings);
        return *settings;
    }
    // The texture gets no pixels: these tests need an object that a reference resolves to, not an
    // image.
    Texture2D* MakeLightmapTexture()
    {
        auto* texture = MakeTextureObject<Texture2D>("lightmap");
        m_Loose.push_back(texture);
        return texture;
    }
    // n lightmaps, each naming one texture for both of its references.
    std::vector<LightmapData> MakeLightmapList(int n)
    {
        // Each call makes a texture of its own, even for n = 0, so entries of two lists can be
        // told apart by the texture they name.
        Texture2D* texture = MakeLightmapTexture();
        std::vector<LightmapData> list(static_cast<size_t>(n));
        for (LightmapData& data : list)
            data.m_Lightmap = data.m_IndirectLightmap = PPtr<Texture2D>(texture);
        return list;
    }
    // Plays an older file: the bytes are written in today's layout, and only the type tree
    // describing them is edited before the read. An edit may change versions and names but must
    // leave the layout alone, or the tree no longer fits the bytes. The result lives until
    // TearDown.
    LightmapSettings& ReadThroughEditedTree(LightmapSettings& written, const std::function<void(TypeTree&)>& edit)
    {
        TypeTree tree;
        GenerateTypeTreeForObject(written, tree, 0);
        const std::vector<UInt8> bytes = ObjectTest::WriteObject(written);
        edit(tree);
        LightmapSettings& read = MakeLoose();
        ObjectTest::ReadObjectChecked(read, bytes, tree);
        return read;
    }
    // A null path means the root node, which holds the version of the settings class itself;
    // otherwise the path names a field whose type has its own version.
    static void SetVersion(TypeTree& tree, const char* path, SInt16 version)
    {
        tree.GetNode(path == nullptr ? tree.Root() : tree.Root().FindByPath(path)).m_Version = version;
    }

    // Not owning: the object is also in m_Loose, which deletes it.
    LightmapSettings* m_Lightmaps = nullptr;
    // Owns the listed objects. A test that deletes one itself must take it out first, or TearDown
    // deletes it a second time.
    std::vector<Object*> m_Loose;
};

}  // namespace

TEST_F(LightmapSettingsTest, TheStoredFormRoundTripsThroughEveryReadKindWithItsMapping)
{
    LightmapSettings& written = MakeLoose();
    Texture2D* lightmap = MakeLightmapTexture();
    Texture2D* indirect = MakeLightmapTexture();
    // The second entry leaves its indirect lightmap empty, so a null reference makes the round
    // trip as well as set ones.
    written.SetLightmaps({{PPtr<Texture2D>(lightmap), PPtr<Texture2D>(indirect)}, {PPtr<Texture2D>(indirect), {}}});
    written.SetLightmapsMode(2);
    written.SetLightProbesInstanceID(0);
    written.SetRuntimeCPUUsage(75);
    GISettings& gi = written.GetGISettings();
    // The four floats differ from their default of 1, so a field the read skips is noticed, and
    // each is exact in binary, so plain equality holds.
    gi.m_BounceScale = 1.5f;
    gi.m_IndirectOutputScale = 0.5f;
    gi.m_AlbedoBoost = 2.0f;
    gi.m_TemporalCoherenceThreshold = 0.25f;
    gi.m_EnvironmentLightingMode = 1;
    gi.m_EnableBakedLightmaps = false;
    FillLightmapTestMapping(written.GetGIKitSceneMapping());

    TypeTree tree;
    GenerateTypeTreeForObject(written, tree, 0);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 5);
    EXPECT_EQ(tree.Root().FindByPath("m_GISettings").GetNode().m_Version, 2);
    // Size -1 marks fields whose size depends on their content. The fixed sizes add up: a
    // LightmapData is two references of 12 bytes, 24 in all; GISettings is four floats, one 32-bit
    // mode and two bools, 16 + 4 + 2 = 22.
    const SerializationTest::TypeTreeFieldCase kFields[] = {
        {"m_GIKitSceneMapping", "GIKitSceneMapping", -1},
        {"m_LightProbes", "PPtr<LightProbes>", 12},
        {"m_Lightmaps", "vector", -1},
        {"m_Lightmaps.Array.data", "LightmapData", 24},
        {"m_Lightmaps.Array.data.m_IndirectLightmap", "PPtr<Texture2D>", 12},
        {"m_LightmapsMode", "int", 4, 0x4000},
        {"m_GISettings", "GISettings", 22},
        {"m_GISettings.m_EnvironmentLightingMode", "unsigned int", 4},
        {"m_GISettings.m_EnableRealtimeLightmaps", "bool", 1, 0x4000},
        {"m_RuntimeCPUUsage", "int", 4},
    };
    SerializationTest::ExpectTypeTreeFields(tree, kFields);
    // The pointer remap: the mapping's three renderers, the probe set, both references of two lightmaps.
    EXPECT_EQ(ObjectTest::CountRemapVisits(written), 3 + 1 + 4);
    {
        // A remap that moves the renderers' IDs: the mapping's index follows them.
        LightmapSettings& moved = MakeLoose();
        FillLightmapTestMapping(moved.GetGIKitSceneMapping());
        // Moves IDs 40 to 49 up by 1000 and leaves others alone, so 42 becomes 1042 while the null
        // probe reference stays 0.
        SerializationTest::RecordingIDFunctor functor([](SInt32 id) { return id >= 40 && id < 50 ? id + 1000 : id; });
        PPtrRemapTransfer remap(0, true);
        remap.SetGenerateIDFunctor(&functor);
        moved.VirtualRedirectTransfer(remap);
        // These settings have no lightmaps, so the visits are the three renderers, in record
        // order, and then the probe set.
        EXPECT_EQ(functor.VisitedIDs(), (std::vector<SInt32>{40, 42, 44, 0}));
        // The old ID must find nothing and the new one the same record: the remap changes the
        // records in place, and an index left from before would still answer to 42.
        EXPECT_EQ(moved.GetGIKitSceneMapping().FindRendererInformation(42), nullptr);
        EXPECT_EQ(moved.GetGIKitSceneMapping().FindRendererInformation(1042),
                  &moved.GetGIKitSceneMapping().m_Renderers[1]);
    }

    const std::vector<UInt8> bytes = ObjectTest::WriteObject(written);
    std::vector<UInt8> swapped = bytes;
    // The swap follows the tree to find where each value starts and how wide it is, and works in
    // place, hence the copy.
    SerializationTest::SwapBytesByTypeTree(tree, swapped);
    // Kind 0 reads the bytes directly, kind 1 reads them byte-swapped, and kind 2 reads them by
    // way of the type tree. All three must give the same object.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        LightmapSettings& read = MakeLoose();
        if (kind == 0)
            EXPECT_EQ(ObjectTest::ReadObject(read, bytes, false), SInt64(bytes.size()));
        else if (kind == 1)
            EXPECT_EQ(ObjectTest::ReadObject(read, swapped, true), SInt64(bytes.size()));
        else
            ObjectTest::ReadObjectChecked(read, bytes, tree);
        ASSERT_EQ(read.GetLightmaps().size(), 2u);
        EXPECT_EQ(read.GetLightmaps()[0].m_IndirectLightmap, PPtr<Texture2D>(indirect));
        EXPECT_TRUE(read.GetLightmaps()[1].m_IndirectLightmap.IsNull());
        EXPECT_EQ(read.GetLightmapsMode(), 2);
        EXPECT_EQ(read.GetRuntimeCPUUsage(), 75);
        const GISettings& readGI = read.GetGISettings();
        EXPECT_EQ(readGI.m_BounceScale, 1.5f);
        EXPECT_EQ(readGI.m_IndirectOutputScale, 0.5f);
        EXPECT_EQ(readGI.m_AlbedoBoost, 2.0f);
        EXPECT_EQ(readGI.m_TemporalCoherenceThreshold, 0.25f);
        EXPECT_EQ(readGI.m_EnvironmentLightingMode, 1u);
        EXPECT_FALSE(readGI.m_EnableBakedLightmaps);
        EXPECT_TRUE(readGI.m_EnableRealtimeLightmaps);
        const GIKitSceneMapping& mapping = read.GetGIKitSceneMapping();
        ASSERT_EQ(mapping.m_Renderers.size(), 3u);
        EXPECT_EQ(mapping.m_Renderers[1].dynamicLightmapSTInSystem, Vector4f(0.5f, 0.25f, 0.125f, 0.0f));
        // Follows the chain from renderer to system: 44 is in record 2, whose systemId is 1, and
        // system 1 has input hash 12. Hash 10 would mean it landed in system 0.
        EXPECT_TRUE(mapping.GetInputSystemHashOfRenderer(44) == LightmapTestHash(12));
        ASSERT_EQ(mapping.m_Systems.size(), 2u);
        EXPECT_EQ(mapping.m_Systems[1].atlasOffsetX, 16);
        EXPECT_TRUE(mapping.m_Systems[0].radiositySystemHash == LightmapTestHash(11));
        ASSERT_EQ(mapping.m_SystemAtlases.size(), 1u);
        EXPECT_TRUE(mapping.m_SystemAtlases[0].atlasHash == LightmapTestHash(20));
        ASSERT_EQ(mapping.m_TerrainChunks.size(), 1u);
        EXPECT_EQ(mapping.m_TerrainChunks[0].firstSystemId, 1);
    }

    // An empty mapping is four zero counts.
    GIKitSceneMapping empty;
    const std::vector<UInt8> emptyBytes = SerializationTest::WriteToBytes(empty, "GIKitSceneMapping");
    // Four arrays (renderers, systems, atlases, terrain chunks) with a 4-byte count each make 16
    // bytes.
    EXPECT_EQ(emptyBytes, std::vector<UInt8>(16, 0));
}

TEST_F(LightmapSettingsTest, OlderVersionsAreUpgraded)
{
    LightmapSettings& written = MakeLoose();
    // Mode 2 is neither the default nor the upgraded value, so a kept mode and a replaced one give
    // different results.
    written.SetLightmapsMode(2);
    // This 2 stays in the bytes for the GI cases below, where a result of 0 or 1 shows that the
    // mode did not come from this field.
    written.GetGISettings().m_EnvironmentLightingMode = 2;
    written.GetGISettings().m_EnableRealtimeLightmaps = false;

    // Version 4 keeps the stored mode; version 3 and older had only the combined one.
    EXPECT_EQ(ReadThroughEditedTree(written, [](TypeTree& tree) { SetVersion(tree, nullptr, 4); }).GetLightmapsMode(),
              2);
    EXPECT_EQ(ReadThroughEditedTree(written, [](TypeTree& tree) { SetVersion(tree, nullptr, 3); }).GetLightmapsMode(),
              1);
    // Version 1 had baked lightmaps only.
    written.GetGISettings().m_EnableBakedLightmaps = false;
    // Both flags are stored as the opposite of what version 1 must yield, so the upgrade has to
    // override them rather than pass them through.
    written.GetGISettings().m_EnableRealtimeLightmaps = true;
    const GISettings& v1 =
        ReadThroughEditedTree(written, [](TypeTree& tree) { SetVersion(tree, nullptr, 1); }).GetGISettings();
    EXPECT_TRUE(v1.m_EnableBakedLightmaps);
    EXPECT_FALSE(v1.m_EnableRealtimeLightmaps);

    // GI settings of version 1 kept the environment lighting as the bool m_DynamicEnv (here the stored bool of
    // the realtime lightmaps renamed): false is mode 1, true and absent are mode 0.
    struct DynamicEnvCase {
        bool stored;
        // Whether the tree has a field named m_DynamicEnv at all; an absent one must not be taken
        // for a stored false.
        bool present;
        uint32_t mode;
    };
    for (const DynamicEnvCase& c : {DynamicEnvCase{false, true, 1u}, {true, true, 0u}, {false, false, 0u}}) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.present);
        written.GetGISettings().m_EnableRealtimeLightmaps = c.stored;
        const GISettings& read =
            ReadThroughEditedTree(written, [&](TypeTree& tree) {
                // Only the nested GI settings are made older. The root keeps its current version,
                // so the upgrades of the settings class stay out of the result.
                SetVersion(tree, "m_GISettings", 1);
                if (c.present)
                    tree.SetFieldName(tree.Root().FindByPath("m_GISettings.m_EnableRealtimeLightmaps"), "m_DynamicEnv");
            }).GetGISettings();
        EXPECT_EQ(read.m_EnvironmentLightingMode, c.mode);
    }
}

TEST_F(LightmapSettingsTest, AppendingNeverPassesTheLightmapLimit)
{
    struct AppendCase {
        int present;
        int loaded;
        int expected;
        // Null where the load fits and nothing is to be logged.
        const char* message;
    };
    const AppendCase kCases[] = {
        {250, 4, 254, nullptr},
        {250, 5, 254,
         "Can't append 5 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 lightmaps. "
         "Objects that use lightmaps past that limit won't get proper lightmaps."},
        {254, 3, 254,
         "Can't append 3 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0 lightmaps."},
        {0, 0, 0, nullptr},
    };
    for (const AppendCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.present << " + " << c.loaded);
        LightmapSettings& settings = MakeLoose();
        settings.SetLightmaps(MakeLightmapList(c.present));
        const std::vector<LightmapData> loaded = MakeLightmapList(c.loaded);
        // Capturing starts after both lists are made, so the log holds what the append itself
        // reports.
        LogCapture log;
        settings.AppendLightmaps(loaded);
        ExpectLogged(log.Stop(), c.message);
        ASSERT_EQ(int(settings.GetLightmaps().size()), c.expected);
        // Skipped when nothing was appended; with an empty loaded list, front() would be
        // undefined. For 250 + 5 the room is 254 - 250 = 4, and the last entry must name the
        // loaded list's texture.
        if (c.loaded > 0 && c.expected > c.present) {
            EXPECT_EQ(settings.GetLightmaps().back().m_Lightmap, loaded.front().m_Lightmap);
        }
        // The cache follows the list.
        if (c.expected > 0) {
            EXPECT_FALSE(settings.GetLightmapTextures(c.expected - 1).lightmap.IsNull());
        }
        // One past the last entry gives an empty reference, which shows the cache did not grow
        // beyond the list.
        EXPECT_TRUE(settings.GetLightmapTextures(c.expected).lightmap.IsNull());
    }

    // A refused append leaves the cache as it was: not rebuilt, it still names a texture gone since.
    LightmapSettings& full = MakeLoose();
    std::vector<LightmapData> list = MakeLightmapList(254);
    full.SetLightmaps(list);
    Texture2D* gone = static_cast<Texture2D*>(list[0].m_Lightmap);
    // Taken while the texture still exists. Afterwards the cached reference resolves to nothing,
    // and its ID is all that can be compared.
    const SInt32 goneID = gone->GetInstanceID();
    m_Loose.erase(std::find(m_Loose.begin(), m_Loose.end(), gone));
    DeleteObject(gone);
    // Takes in the limit message this append is bound to log; its text is covered by the cases
    // above.
    LogCapture log;
    full.AppendLightmaps(MakeLightmapList(1));
    log.Stop();
    EXPECT_EQ(full.GetLightmapTextures(0).lightmap.GetInstanceID(), goneID);
    full.RebuildLightmapTextureCache();
    // The rebuild finds that the texture no longer resolves and puts the default in its place, so
    // the old ID above proves the append did not rebuild.
    EXPECT_EQ(full.GetLightmapTextures(0).lightmap, PPtr<Texture>(GetWhiteTexture()));
}

TEST_F(LightmapSettingsTest, TheSeamsBindTheCachedTexturesAndADefaultForAMissingOne)
{
    // Without this, a missing white texture would let the comparisons below pass as null against
    // null.
    ASSERT_NE(GetWhiteTexture(), nullptr);
    Texture2D* lightmap = MakeLightmapTexture();
    m_Lightmaps->SetLightmaps({{PPtr<Texture2D>(lightmap), {}}, {{}, PPtr<Texture2D>(lightmap)}});
    m_Lightmaps->SetLightmapsMode(2);

    const LightmapSettingsHooks& hooks = GetLightmapSettingsHooks();
    Texture* first = nullptr;
    Texture* second = nullptr;
    hooks.staticLightmaps(0, first, second);
    EXPECT_EQ(first, lightmap);
    EXPECT_EQ(second, GetWhiteTexture());  // a null indirect lightmap binds the default texture
    hooks.staticLightmaps(1, first, second);
    EXPECT_EQ(first, GetWhiteTexture());
    EXPECT_EQ(second, lightmap);
    // Both variables still hold textures from the call before, so null here means the hook clears
    // its outputs rather than leaving them untouched.
    hooks.staticLightmaps(2, first, second);  // past the cache: nothing bound
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(hooks.firstLightmap(), lightmap);
    EXPECT_EQ(hooks.lightmapsMode(), 2);
    // Stays 1 although the stored mode was set to 2: the run-time mode is a separate field that
    // SetLightmapsMode does not touch.
    EXPECT_EQ(hooks.runtimeLightmapsMode(), 1);

    // The vertex-lit path asks whether the stored lightmap itself resolves.
    const VertexLightingHooks& vertex = GetVertexLightingHooks();
    EXPECT_TRUE(vertex.hasLightmapTexture(0));
    // Entry 1 has a default texture in the cache, but its stored lightmap is null, and this check
    // looks at the stored one. Indices past the end and below zero answer false.
    EXPECT_FALSE(vertex.hasLightmapTexture(1));
    EXPECT_FALSE(vertex.hasLightmapTexture(2));
    EXPECT_FALSE(vertex.hasLightmapTexture(-1));

    // The realtime GI's triples, and the default one past them.
    Texture2D* realtime = MakeLightmapTexture();
    const RealtimeLightmapTextures triple{PPtr<Texture>(realtime), {}, PPtr<Texture>(lightmap)};
    m_Lightmaps->SetRealtimeLightmapTextures(&triple, 1);
    Texture* dynamic[3] = {};
    hooks.dynamicLightmaps(0, dynamic[0], dynamic[1], dynamic[2]);
    EXPECT_EQ(dynamic[0], realtime);
    // Unlike the static pair, an empty member of a realtime triple stays null; no default texture
    // is put in.
    EXPECT_EQ(dynamic[1], nullptr);
    EXPECT_EQ(dynamic[2], lightmap);
    hooks.dynamicLightmaps(1, dynamic[0], dynamic[1], dynamic[2]);
    EXPECT_EQ(dynamic[0], nullptr);
    // A count of 0 empties the list, and null is accepted as the records.
    m_Lightmaps->SetRealtimeLightmapTextures(nullptr, 0);
    hooks.dynamicLightmaps(0, dynamic[0], dynamic[1], dynamic[2]);
    EXPECT_EQ(dynamic[0], nullptr);

    // No dual or secondary lightmaps whatever the mode; the realtime decode values of each colour space.
    for (int mode : {0, 1, 2}) {
        m_Lightmaps->SetLightmapsMode(mode);
        EXPECT_EQ(LightmapModeForRendering(), 0);
        EXPECT_EQ(m_Lightmaps->GetSecondaryLightmapFlag(), 0);
    }
    EXPECT_EQ(GetRealtimeLightmapDecodeValues(true), Vector4f(5.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(GetRealtimeLightmapDecodeValues(false), Vector4f(5.0f, 0.45454547f, 0.0f, 0.0f));

    // Without settings in the slot, no lightmaps.
    GetManagerContext().SetManager(ManagerContext::kLightmapSettings, nullptr);
    // The hook table was fetched while settings were in the slot, yet it now reports none: the
    // hooks look the settings up at each call.
    hooks.staticLightmaps(0, first, second);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(hooks.firstLightmap(), nullptr);
    EXPECT_FALSE(vertex.hasLightmapTexture(0));
}

// Serialized files of two lightmap settings (with a mapping and lightmaps, and empty), in both byte orders, with
// and without type trees, read back through the file reader. With VEXIL_LIGHTING_FUZZ_SEEDS naming a folder the
// files are also written there: seeds of the lighting objects' fuzz target (Fuzz/Seeds/).
TEST_F(LightmapSettingsTest, SerializedFilesOfLightmapSettingsReadBackInEveryForm)
{
    const char* seeds = std::getenv("VEXIL_LIGHTING_FUZZ_SEEDS");
    Texture2D* texture = MakeLightmapTexture();
    for (const SerializedFileTest::SerializedFileForm& form : SerializedFileTest::SerializedFileForms("lightmaps")) {
        SCOPED_TRACE(form.name);
        SerializedFileBuilder builder(form.options);
        LightmapSettings& full = MakeLoose();
        full.SetLightmaps({{PPtr<Texture2D>(texture), PPtr<Texture2D>(texture)}, {PPtr<Texture2D>(texture), {}}});
        full.SetLightmapsMode(0);
        full.GetGISettings().m_AlbedoBoost = 3.0f;
        FillLightmapTestMapping(full.GetGIKitSceneMapping());
        builder.AddObject(full, 1);
        // Freshly reset settings, so the file also holds an object with empty arrays and default
        // values.
        builder.AddObject(MakeLoose(), 2);
        std::vector<UInt8> bytes;
        SerializedObjectFile* file = SerializedFileTest::WriteAndOpen(builder, seeds, form.name, bytes);
        ASSERT_NE(file, nullptr);
        LightmapSettings& read = MakeLoose();
        // The load returns what was logged; an empty string means it went through without a
        // message.
        EXPECT_EQ(SerializedFileTest::LoadLogged(*file, 1, read), "");
        EXPECT_EQ(read.GetLightmaps().size(), 2u);
        EXPECT_EQ(read.GetLightmapsMode(), 0);
        EXPECT_EQ(read.GetGISettings().m_AlbedoBoost, 3.0f);
        EXPECT_EQ(read.GetGIKitSceneMapping().m_Renderers.size(), 3u);
        EXPECT_EQ(read.GetGIKitSceneMapping().m_TerrainChunks.size(), 1u);
        LightmapSettings& empty = MakeLoose();
        // Set away from the default before the load, so the 1 expected below must have come from
        // the file.
        empty.SetLightmapsMode(2);
        EXPECT_EQ(SerializedFileTest::LoadLogged(*file, 2, empty), "");
        EXPECT_TRUE(empty.GetLightmaps().empty());
        EXPECT_EQ(empty.GetLightmapsMode(), 1);
        EXPECT_TRUE(empty.GetGIKitSceneMapping().m_Systems.empty());
        file->Release();
    }
}
