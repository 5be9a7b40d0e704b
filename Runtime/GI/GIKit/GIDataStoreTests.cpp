/*
 * Exercises the GI data store against real files. The fixture writes three small systems into a
 * folder, and the tests remove or rewrite some files, load through the store and check which
 * records, cores and pixel buffers are there afterwards. Loading goes through one helper with the
 * manager's four steps, because a later step depends on the record an earlier one left behind. The
 * kit's live allocation count is taken before a test and compared once the store is cleared, so a
 * block leaked by a load, failure or removal path fails that test.
 */
#include "Runtime/GI/GIKit/GIDataStore.h"

#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/GI/TestSupport/GIDataWriter.h"
#include "TestSupport/LogCapture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class GIDataStoreTest : public FileSystemTest {
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        m_Live = gikit::GetLiveAllocationCount();
        m_Folder = Path("GI/level");
        for (uint32_t seed = 1; seed <= 3; ++seed)
            m_Systems.push_back(GIDataWriter::MakeSystem(seed, 4, 2));
        ASSERT_TRUE(GIDataWriter::WriteFolder(m_Folder, m_Systems, {}));
    }
    void TearDown() override
    {
        // Cleared before the count is compared: the store is a member, so its own destructor would
        // run after this method.
        m_Store.ClearAll();
        EXPECT_EQ(gikit::GetLiveAllocationCount(), m_Live);
        FileSystemTest::TearDown();
    }
    // The manager's order per system: all four run even when one fails.
    void LoadSystem(const Hash128& hash)
    {
        m_Store.LoadSystemInputWorkspace(m_Folder, hash);
        m_Store.LoadSystemVisibility(m_Folder, hash);
        m_Store.LoadSystemCore(m_Folder, hash);
        m_Store.LoadSystemAlbedoWorkspace(m_Folder, hash);
    }
    void Remove(const GIDataWriter::System& system, const char* extension)
    {
        // A fatal assertion ends this helper and not the calling test, which goes on with the
        // failure recorded.
        ASSERT_EQ(std::remove((m_Folder + "/" + GetGIDataFileName(system.hash, extension)).c_str()), 0);
    }

    int64_t m_Live = 0;
    std::string m_Folder;
    std::vector<GIDataWriter::System> m_Systems;
    GIDataStore m_Store;
};

TEST_F(GIDataStoreTest, ASystemLoadsCompletelyOnlyWithItsCoreTextureAndMap)
{
    // System 1 loses its chart map and system 2 its core while system 0 stays whole, so one pass
    // over the three covers each outcome.
    Remove(m_Systems[1], "ecm");
    Remove(m_Systems[2], "rsc");
    ConsoleCapture console;
    for (const GIDataWriter::System& system : m_Systems)
        LoadSystem(system.hash);

    RadiosityData* complete = m_Store.FindSystemData(m_Systems[0].hash);
    ASSERT_NE(complete, nullptr);
    EXPECT_NE(complete->inputWorkspace, nullptr);
    EXPECT_NE(complete->visibilityData.data, nullptr);
    EXPECT_NE(complete->systemCore, nullptr);
    EXPECT_NE(complete->albedoWorkspace, nullptr);
    EXPECT_NE(complete->normalTexture, nullptr);
    EXPECT_NE(complete->chartMap, nullptr);
    int32_t width = 0, height = 0;
    EXPECT_TRUE(complete->GetSystemOutputSize(width, height));
    // The 4 x 2 output packs into 4 * 10 + 2 = 42; swapped sides would give 24.
    EXPECT_EQ(width * 10 + height, 42);

    // A missing chart map takes the whole record away, and the albedo workspace read after it finds none.
    EXPECT_EQ(m_Store.FindSystemData(m_Systems[1].hash), nullptr);
    // A missing core keeps the record, outside the loaded systems.
    RadiosityData* noCore = m_Store.FindSystemData(m_Systems[2].hash);
    ASSERT_NE(noCore, nullptr);
    EXPECT_NE(noCore->inputWorkspace, nullptr);
    EXPECT_EQ(noCore->systemCore, nullptr);
    EXPECT_EQ(noCore->GetAlbedoPixels(), nullptr);
    EXPECT_FALSE(noCore->GetSystemOutputSize(width, height));

    const std::vector<Hash128> loaded = m_Store.GetLoadedSystems();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded[0] == m_Systems[0].hash);
    // One failed open for each of the two removed files.
    EXPECT_EQ(console.Count("Failed opening GI file:"), 2);
}

TEST_F(GIDataStoreTest, AMissingInputWorkspaceLeavesNoRecord)
{
    Remove(m_Systems[0], "iws");
    ConsoleCapture console;
    // The three later loads still run but find no record to fill; the count in TearDown shows
    // whether they kept anything they read.
    LoadSystem(m_Systems[0].hash);
    EXPECT_EQ(m_Store.FindSystemData(m_Systems[0].hash), nullptr);
    EXPECT_TRUE(m_Store.GetLoadedSystems().empty());
}

TEST_F(GIDataStoreTest, TheLaterProbeSetOfAHashIsKeptAndCommittedOnce)
{
    const Hash128 hash = GIDataWriter::MakeHash(40);
    ASSERT_TRUE(GIDataWriter::WriteFolder(m_Folder, {}, {{hash, 2}}));
    ASSERT_TRUE(m_Store.LoadProbeSet(m_Folder, hash));
    // The same hash is written again with 6 probes instead of 2, so the probe count tells which
    // core the store holds.
    ASSERT_TRUE(GIDataWriter::WriteFolder(m_Folder, {}, {{hash, 6}}));
    ASSERT_TRUE(m_Store.LoadProbeSet(m_Folder, hash));
    gikit::RadProbeSetCore** core = m_Store.FindProbeSetCore(hash);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(gikit::GetProbeCount(**core), 6);
    // Two loads of one hash count as 2, although the loaded set ends with a single entry after the
    // commit.
    EXPECT_EQ(m_Store.GetNewProbeSetCount(), 2u);
    m_Store.CommitNewProbeSets();
    EXPECT_EQ(m_Store.GetNewProbeSetCount(), 0u);
    EXPECT_EQ(m_Store.GetLoadedProbeSets().size(), 1u);
    EXPECT_EQ(m_Store.FindCubeMapCore(hash), nullptr);
    m_Store.ClearProbeSets();
    EXPECT_EQ(m_Store.FindProbeSetCore(hash), nullptr);
}

TEST_F(GIDataStoreTest, ReleasedPixelBuffersComeBackZeroFilled)
{
    LoadSystem(m_Systems[0].hash);
    RadiosityData* data = m_Store.FindSystemData(m_Systems[0].hash);
    ASSERT_NE(data, nullptr);
    uint8_t* albedo = data->GetAlbedoPixels();
    ASSERT_NE(albedo, nullptr);
    // The emission buffer was not asked for: one request allocates both.
    ASSERT_NE(data->emissiveTextureData, nullptr);
    // 4 x 2 texels of 4 bytes are 32 bytes, given a non-zero value so that the zeros checked later
    // can't be leftovers.
    for (int i = 0; i < 4 * 2 * 4; ++i)
        albedo[i] = 0xee;
    m_Store.ReleasePixelBuffers();
    EXPECT_EQ(data->albedoTextureData, nullptr);
    EXPECT_EQ(data->emissiveTextureData, nullptr);
    const uint8_t* emission = data->GetEmissionPixels();
    ASSERT_NE(emission, nullptr);
    for (int i = 0; i < 4 * 2 * 4; ++i) {
        ASSERT_EQ(emission[i], 0) << i;
        ASSERT_EQ(data->albedoTextureData[i], 0) << i;
    }
}

// The pixel buffers are filled at the albedo size, which may exceed the output size: sized by the output size
// they would overflow (ASan reports it).
TEST_F(GIDataStoreTest, PixelBuffersHoldAnAlbedoLargerThanTheOutput)
{
    // The output is 2 x 2 but the albedo 16 x 8: 16 bytes against the 512 that the updates below
    // fill.
    const GIDataWriter::System large = GIDataWriter::MakeSystem(9, 2, 2, 16, 8);
    ASSERT_TRUE(GIDataWriter::WriteFolder(m_Folder, {large}, {}));
    LoadSystem(large.hash);
    RadiosityData* data = m_Store.FindSystemData(large.hash);
    ASSERT_NE(data, nullptr);
    uint8_t* pixels = data->GetAlbedoPixels();
    ASSERT_NE(pixels, nullptr);
    const uint8_t colour[4] = {10, 20, 30, 255};
    int32_t written = 0;
    for (uint32_t material = 0; material < 4; ++material)
        written += gikit::UpdateMaterialInAlbedoTextures(*data->systemCore, material, colour, pixels);
    EXPECT_EQ(written, 16 * 8);
    // Byte 127 * 4 + 2 = 510 is the blue channel of the last texel.
    EXPECT_EQ(pixels[(16 * 8 - 1) * 4 + 2], 30);
}

TEST_F(GIDataStoreTest, RemovingAndClearingFreeEverything)
{
    for (const GIDataWriter::System& system : m_Systems)
        LoadSystem(system.hash);
    // Gives system 1 pixel buffers, so that its removal has those to free as well.
    ASSERT_NE(m_Store.FindSystemData(m_Systems[1].hash)->GetAlbedoPixels(), nullptr);
    m_Store.RemoveSystemData(m_Systems[1].hash);
    // An unknown hash and a cube map that was not loaded must leave the other records alone.
    m_Store.RemoveSystemData(GIDataWriter::MakeHash(99));
    m_Store.RemoveCubeMapCore(m_Systems[0].hash);
    EXPECT_EQ(m_Store.FindSystemData(m_Systems[1].hash), nullptr);
    EXPECT_EQ(m_Store.GetLoadedSystems().size(), 2u);
    m_Store.ClearAll();
    EXPECT_EQ(m_Store.GetSystemCount(), 0u);
    EXPECT_TRUE(m_Store.GetLoadedSystems().empty());
    EXPECT_EQ(gikit::GetLiveAllocationCount(), m_Live);
}

}  // namespace
