/*
 * Writes GI data files into a test folder with GIDataWriter, reads them back through the readers
 * under test, and compares the objects, the logged messages and the kit's live allocation count.
 * The fixture supplies one made-up system and a folder, and its teardown turns a leaked kit object
 * into a test failure, so a test has to free what it reads. Damaged input is made by cutting or
 * patching good files or by listing raw ints. The name tests need no files, the stream test works
 * on a plain byte pattern, and the last test only writes seeds on request.
 */
#include "Runtime/GI/GIKit/GIDataFiles.h"

#include "Runtime/Foundation/FileAccessor.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/GI/TestSupport/GIDataWriter.h"
#include "TestSupport/LogCapture.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Appends the value low byte first, whatever the host's byte order. The shift works on the
// unsigned form, so negatives keep their two's complement bytes: 65536 becomes 00 00 01 00 and -2
// becomes fe ff ff ff.
void PutInt(std::vector<uint8_t>& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

class GIDataFilesTest : public FileSystemTest {
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // The count is a baseline to compare with, so kit allocations that were alive before the
        // test do not matter.
        m_Live = gikit::GetLiveAllocationCount();
        m_System = GIDataWriter::MakeSystem(7, 4, 3);
        m_Folder = Path("GI/level");
    }
    // Runs after the test body, so an object still held there fails the test even when its own
    // checks passed. This is also how the refusal tests prove that a partly read object was freed.
    void TearDown() override
    {
        EXPECT_EQ(gikit::GetLiveAllocationCount(), m_Live);
        FileSystemTest::TearDown();
    }
    // Uses the default platform, as the readers do when called without one, so both sides agree on
    // the tagged name of rsc, iws and rpc files.
    std::string FilePath(const char* extension) const
    {
        return m_Folder + "/" + GetGIDataFileName(m_System.hash, extension);
    }
    void Write(const char* extension, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(GIDataWriter::WriteBytes(FilePath(extension), bytes));
    }

    int64_t m_Live = 0;
    GIDataWriter::System m_System;
    std::string m_Folder;
};

TEST(GIDataFileNames, NamesCarryTheSubfolderTheHashAndTheTaggedExtension)
{
    Hash128 hash;
    // Sixteen different bytes, a0 to af, make a swapped or dropped byte show up in the hex name;
    // the first one also gives the subfolder.
    for (int i = 0; i < 16; ++i)
        hash.bytes[i] = uint8_t(0xa0 + i);
    const std::string hex = "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";
    // The platform is passed for each kind, but only iws, rsc and rpc carry a tag. Platform 9 has
    // no tag of its own and falls back to "nil".
    const struct {
        const char* extension;
        int platform;
        std::string expected;
    } cases[] = {
        {"iws", -1, "a0/" + hex + ".iws.neo"}, {"rsc", -1, "a0/" + hex + ".rsc.neo"},
        {"rpc", -1, "a0/" + hex + ".rpc.neo"}, {"rsc", 1, "a0/" + hex + ".rsc.sse"},
        {"rsc", 9, "a0/" + hex + ".rsc.nil"},  {"vis", -1, "a0/" + hex + ".vis"},
        {"taw", -1, "a0/" + hex + ".taw"},     {"rnt", -1, "a0/" + hex + ".rnt"},
        {"ecm", -1, "a0/" + hex + ".ecm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetGIDataFileName(hash, c.extension, c.platform), c.expected) << c.extension << c.platform;
    const char* tags[] = {"ref", "sse", "nil", "ps3", "wiu", "neo"};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(GetGIPlatformTag(i), tags[i]);
    // Only -1 stands for the default "neo"; another negative such as -2 is treated as unknown.
    EXPECT_STREQ(GetGIPlatformTag(-1), "neo");
    EXPECT_STREQ(GetGIPlatformTag(-2), "nil");
}

// The dot in "bundle.v2" belongs to a folder and must survive, so the extension has to be searched
// for after the last slash. A path with no parent gives a relative folder.
TEST(GIDataFileNames, OnlyTheLevelsFileNameLosesItsExtension)
{
    EXPECT_EQ(GetGIDataFolder("mainData"), "GI/mainData");
    EXPECT_EQ(GetGIDataFolder("/data/levels/level1.lvl"), "/data/levels/GI/level1");
    EXPECT_EQ(GetGIDataFolder("archive:/bundle.v2/level"), "archive:/bundle.v2/GI/level");
}

TEST_F(GIDataFilesTest, EveryKindReadsBackWhatTheWriterWrote)
{
    // The probe set shares the system's hash; the two do not collide because the extension is part
    // of the file name. Its count of 5 is checked at the end.
    ASSERT_TRUE(GIDataWriter::WriteFolder(m_Folder, {m_System}, {{m_System.hash, 5}}));
    ConsoleCapture console;

    gikit::InputWorkspace* workspace = nullptr;
    ASSERT_TRUE(ReadGIInputWorkspaceFile(workspace, m_Folder, m_System.hash));
    EXPECT_TRUE(gikit::GetGuid(workspace->header) == m_System.description.guid);
    EXPECT_EQ(workspace->blocks[5].length, 20);
    gikit::FreeObject(workspace);

    gikit::DataBlock visibility{};
    ASSERT_TRUE(ReadGIVisibilityFile(visibility, m_Folder, m_System.hash));
    EXPECT_EQ(visibility.length, 24);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(visibility.data) % 16, 0u);
    // The block is a plain value on the stack, so only its data is released, where the other kit
    // results are freed as whole objects.
    gikit::FreeBlock(visibility);

    gikit::TextureAlbedoWorkspaceMaterialData* albedo = nullptr;
    ASSERT_TRUE(ReadGIAlbedoWorkspaceFile(albedo, m_Folder, m_System.hash));
    gikit::FreeObject(albedo);

    gikit::RadSystemCore* core = nullptr;
    ASSERT_TRUE(ReadGISystemCoreFile(core, m_Folder, m_System.hash));
    int32_t width = 0, height = 0;
    gikit::GetOutputSize(*core, width, height);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(gikit::GetEnvironmentResolution(*core), 8);
    EXPECT_EQ(gikit::GetDebugPointCount(*core), 2);
    gikit::FreeObject(core);

    RadiosityNormalTexture* normals = nullptr;
    ASSERT_TRUE(ReadGINormalTextureFile(normals, m_Folder, m_System.hash));
    // The system was made 4 wide and 3 high, which gives 12 texels; index 11 below is the last
    // one, so the read must have reached the end of the data.
    EXPECT_EQ(normals->width * normals->height, 12);
    EXPECT_EQ(normals->texels[11], 0xff8080ffu);
    FreeGINormalTexture(normals);

    GIChartMap* chart = nullptr;
    ASSERT_TRUE(ReadGIChartMapFile(chart, m_Folder, m_System.hash));
    EXPECT_EQ(chart->values[5], 2);
    FreeGIChartMap(chart);

    gikit::RadProbeSetCore* probes = nullptr;
    ASSERT_TRUE(ReadGIProbeSetFile(probes, m_Folder, m_System.hash));
    EXPECT_EQ(gikit::GetProbeCount(*probes), 5);
    gikit::FreeObject(probes);
    // A successful read logs nothing.
    EXPECT_EQ(console.Size(), 0u);
}

TEST_F(GIDataFilesTest, AVersionOneOffIsRefusedWithItsMessage)
{
    std::vector<uint8_t> bytes = GIDataWriter::SystemCoreFile(m_System);
    // Changes only the version's low byte and leaves the rest of the file good, so the refusal can
    // come from nothing but the version check.
    bytes[4] = uint8_t(gikit::RadSystemCore::kVersion + 1);
    Write("rsc", bytes);
    ConsoleCapture console;
    // A non-null start value, never dereferenced here, so the null check below proves that the
    // reader cleared the result.
    gikit::RadSystemCore* core = reinterpret_cast<gikit::RadSystemCore*>(&bytes);
    EXPECT_FALSE(ReadGISystemCoreFile(core, m_Folder, m_System.hash));
    EXPECT_EQ(core, nullptr);
    EXPECT_EQ(console.Count("Failed reading from: '" + GetGIDataFileName(m_System.hash, "rsc") + "'."), 1);
}

TEST_F(GIDataFilesTest, AMissingFileIsReportedAndLeavesTheResultAlone)
{
    ConsoleCapture console;
    // An address that is only compared, to show that a file that did not open leaves the caller's
    // pointer as it was. A refused parse, by contrast, sets it to null.
    gikit::RadSystemCore* core = reinterpret_cast<gikit::RadSystemCore*>(&m_System);
    EXPECT_FALSE(ReadGISystemCoreFile(core, m_Folder, m_System.hash));
    EXPECT_EQ(core, reinterpret_cast<gikit::RadSystemCore*>(&m_System));
    EXPECT_EQ(console.Count("Failed opening GI file: '" + GetGIDataFileName(m_System.hash, "rsc") + "'."), 1);
}

// Every cut of a system core (inside the header, a block's length or its data) fails the whole object and frees
// every block read so far (the fixture checks the kit's live count).
TEST_F(GIDataFilesTest, ATruncatedObjectFailsAndFreesWhatItRead)
{
    const std::vector<uint8_t> whole = GIDataWriter::SystemCoreFile(m_System);
    // The cuts run from 6 bytes, just behind the start of the version, to one byte short of the
    // whole file.
    for (size_t cut : {size_t(6), size_t(30), size_t(60), size_t(64), whole.size() - 40, whole.size() - 1}) {
        Write("rsc", std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
        ConsoleCapture console;
        gikit::RadSystemCore* core = nullptr;
        EXPECT_FALSE(ReadGISystemCoreFile(core, m_Folder, m_System.hash)) << cut;
        // One message for the file, however deep in the object the read failed.
        EXPECT_EQ(console.Count("Failed reading from:"), 1) << cut;
    }
}

// Lengths, widths and heights are checked against what is left of the file before anything is sized by them:
// negatives (two of which would multiply to a positive), products that overflow and sizes past the end.
TEST_F(GIDataFilesTest, DamagedSizesAreRefusedBeforeAnythingIsAllocated)
{
    struct Case {
        const char* extension;
        // The whole file as ints, with the length or the width and height first.
        std::vector<int32_t> ints;
    };
    // Each size fails a different check. -2 x -2 gives 4, and four texels really follow, so the
    // signs must be tested before the product. In 32 bits 65536 x 65536 wraps to 0, 65536 x 65537
    // to 65536 and 0x7fffffff x 2 to -2. The 3 x 3 texture needs 36 bytes of texels but has 8, and
    // the 2 x 2 chart lacks its last value.
    const Case cases[] = {
        {"vis", {-4, 0}},
        {"vis", {1 << 30, 0}},
        {"rnt", {-2, -2, 0, 0, 0, 0}},
        {"rnt", {65536, 65536, 0}},
        {"rnt", {0x7fffffff, 2, 0}},
        {"rnt", {3, 3, 0, 0}},
        {"ecm", {-2, -2, 0, 0, 0, 0}},
        {"ecm", {-1, 5, 0}},
        {"ecm", {65536, 65537, 0}},
        {"ecm", {2, 2, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        for (int32_t value : c.ints)
            PutInt(bytes, value);
        Write(c.extension, bytes);
        ConsoleCapture console;
        bool read = true;
        if (!strcmp(c.extension, "vis")) {
            gikit::DataBlock block{};
            read = ReadGIVisibilityFile(block, m_Folder, m_System.hash);
            EXPECT_EQ(block.data, nullptr);
        } else if (!strcmp(c.extension, "rnt")) {
            RadiosityNormalTexture* texture = nullptr;
            read = ReadGINormalTextureFile(texture, m_Folder, m_System.hash);
            EXPECT_EQ(texture, nullptr);
        } else {
            GIChartMap* map = nullptr;
            read = ReadGIChartMapFile(map, m_Folder, m_System.hash);
            EXPECT_EQ(map, nullptr);
        }
        EXPECT_FALSE(read) << c.extension << " " << c.ints[0] << "x" << c.ints[1];
        EXPECT_EQ(console.Count("Failed reading from:"), 1) << c.extension << " " << c.ints[0];
    }
    // A kit block whose length is negative or runs past the end.
    for (int32_t length : {-1, 0x7fffffff}) {
        std::vector<uint8_t> bytes = GIDataWriter::InputWorkspaceFile(m_System);
        // Skips the 8 bytes before the header, the header itself and 4 more bytes, to land on the
        // length of the first block.
        const size_t firstLength = 8 + gikit::InputWorkspace::kHeaderSize + 4;
        memcpy(bytes.data() + firstLength, &length, 4);
        Write("iws", bytes);
        ConsoleCapture console;
        gikit::InputWorkspace* workspace = nullptr;
        EXPECT_FALSE(ReadGIInputWorkspaceFile(workspace, m_Folder, m_System.hash)) << length;
    }
}

TEST_F(GIDataFilesTest, AnEmptyChartMapIsASuccessWithNoValues)
{
    // One zero side is enough to make the map empty, even beside a negative one: -3 x 0 is
    // accepted here, while -1 x 5 is refused above.
    for (const std::vector<int32_t>& sides : {std::vector<int32_t>{0, 0}, {0, 7}, {-3, 0}}) {
        std::vector<uint8_t> bytes;
        PutInt(bytes, sides[0]);
        PutInt(bytes, sides[1]);
        Write("ecm", bytes);
        ConsoleCapture console;
        GIChartMap* map = nullptr;
        ASSERT_TRUE(ReadGIChartMapFile(map, m_Folder, m_System.hash));
        // The map object itself exists and must be freed; only its values are null. That tells an
        // empty map from a failed read, which gives no map.
        EXPECT_EQ(map->values, nullptr);
        FreeGIChartMap(map);
        EXPECT_EQ(console.Size(), 0u);
    }
}

TEST_F(GIDataFilesTest, TheStreamServesPageCrossingReadsDirectlyAndFailsPastTheEnd)
{
    std::vector<uint8_t> bytes(3 * VexilGeoStream::kPageSize);
    // The pattern repeats only every 256 bytes, so data taken from a slightly wrong offset does
    // not match.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    ASSERT_TRUE(GIDataWriter::WriteBytes(Path("stream.bin"), bytes));
    FileAccessor file;
    ASSERT_TRUE(file.Open(Path("stream.bin").c_str(), kFileModeRead));
    VexilGeoStream stream(file);

    uint32_t small = 0;
    ASSERT_EQ(stream.Read(&small, 4, 1), 1u);
    ASSERT_EQ(stream.Read(&small, 4, 1), 1u);
    EXPECT_EQ(stream.GetFileReadCount(), 1);  // one page for both

    std::vector<uint8_t> across(64);
    // Position 4080 plus 64 bytes ends at 4144, across the page boundary at 4096, so one page
    // window cannot hold the range.
    ASSERT_TRUE(stream.SetPosition(VexilGeoStream::kPageSize - 16));
    ASSERT_EQ(stream.Read(across.data(), 1, across.size()), across.size());
    EXPECT_EQ(stream.GetFileReadCount(), 2);  // read directly, the window kept
    EXPECT_EQ(memcmp(across.data(), bytes.data() + VexilGeoStream::kPageSize - 16, 64), 0);
    EXPECT_EQ(stream.GetPosition(), VexilGeoStream::kPageSize + 48);
    EXPECT_TRUE(stream.IsOk());

    // Seeking past the end succeeds by itself; the read that follows returns 0 elements and clears
    // the ok state, while the end flag stays unset.
    EXPECT_TRUE(stream.SetPosition(bytes.size() + 100));
    EXPECT_TRUE(stream.IsOk());
    EXPECT_EQ(stream.Read(&small, 4, 1), 0u);
    EXPECT_FALSE(stream.IsOk());
    EXPECT_FALSE(stream.IsEof());
    // The stream does not own the file, so the test closes it.
    file.Close();
}

// The fuzz target's seeds: one file of each kind behind its kind byte (written when VEXIL_GI_FUZZ_SEEDS names a
// folder).
TEST(GIDataFileSeeds, WriteOneSeedPerKind)
{
    const char* folder = getenv("VEXIL_GI_FUZZ_SEEDS");
    if (!folder)
        GTEST_SKIP() << "VEXIL_GI_FUZZ_SEEDS not set";
    const GIDataWriter::System system = GIDataWriter::MakeSystem(3, 4, 4, 8, 8);
    // The index in this list becomes the seed's first byte, so a system core seed starts with 3.
    // Reordering the list changes those bytes, and the names below must keep the same order.
    const std::vector<std::vector<uint8_t>> files = {
        GIDataWriter::InputWorkspaceFile(system),     GIDataWriter::VisibilityFile(system),
        GIDataWriter::AlbedoWorkspaceFile(system),    GIDataWriter::SystemCoreFile(system),
        GIDataWriter::NormalTextureFile(system),      GIDataWriter::ChartMapFile(system),
        GIDataWriter::ProbeSetFile({system.hash, 3}),
    };
    const char* names[] = {"iws", "vis", "taw", "rsc", "rnt", "ecm", "rpc"};
    for (size_t kind = 0; kind < files.size(); ++kind) {
        std::vector<uint8_t> seed(1, uint8_t(kind));
        seed.insert(seed.end(), files[kind].begin(), files[kind].end());
        EXPECT_TRUE(GIDataWriter::WriteBytes(std::string(folder) + "/" + names[kind], seed));
    }
}

}  // namespace
