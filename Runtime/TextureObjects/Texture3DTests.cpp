/*
 * Exercises the volume texture and reads the results from its CPU buffer, from the uploads the
 * test device records and from captured console text. The storage tests write a sound 4 x 2 x 2
 * volume, patch header fields at fixed byte offsets and read the damaged copy into an object that
 * already has pixels, so that anything left over would show. Those offsets depend on the object's
 * name and on the order of the calls in Transfer. Tests delete their own objects.
 */
#include "Runtime/TextureObjects/Texture3D.h"

#include "Runtime/Textures/PixelImageView.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class Texture3DTest : public Texture2DTest {
protected:
    void SetUp() override
    {
        Texture2DTest::SetUp();
        // Set after the base SetUp, so this is the value a test starts with.
        Caps().has3DTextures = true;
    }
    // The name's length fixes the offsets used by the storage tests: 4 bytes of length and 6
    // letters padded to 8 put the width at byte 12.
    Texture3D* MakeVolume() { return MakeTextureObject<Texture3D>("volume"); }
};

TEST_F(Texture3DTest, InitTextureSizesItsLevelsAndRefusesBadShapes)
{
    Texture3D* texture = MakeVolume();
    ASSERT_TRUE(texture->InitTexture(32, 32, 32, kTexFormatARGB32, false));
    // 32 x 32 x 32 x 4 bytes. The slack is not in this figure, so the next check reads its last
    // byte at an index beyond GetDataSize.
    EXPECT_EQ(texture->GetDataSize(), 131072u);
    EXPECT_EQ(texture->GetData()[131072 + 3], 0xCD);  // the slack pixel
    EXPECT_EQ(texture->CountMipmaps(), 1);
    ASSERT_TRUE(texture->InitTexture(32, 32, 32, kTexFormatARGB32, true));
    // The sides run 32, 16, 8, 4, 2, 1.
    EXPECT_EQ(texture->CountMipmaps(), 6);
    EXPECT_EQ(texture->GetDataSize(), 4u * (32768 + 4096 + 512 + 64 + 8 + 1));
    // Unequal sides: 8 x 2 x 1, 4 x 1 x 1, 2 x 1 x 1 and 1 x 1 x 1, together 23 bytes at one byte
    // a texel. The refusals below expect that figure unchanged.
    ASSERT_TRUE(texture->InitTexture(8, 2, 1, kTexFormatAlpha8, true));
    EXPECT_EQ(texture->GetDataSize(), 16u + 4 + 2 + 1);
    // The texel size is one over the side, here 1 / 2 for the height.
    EXPECT_FLOAT_EQ(texture->GetTexelSize()[1], 0.5f);

    struct Case {
        SInt32 width, height, depth;
        TextureFormat format;
        const char* message;
    };
    // The messages also pin the order of the checks: -4 is reported as no power of two because
    // that test turns negative sides away first. The last case passes the shape checks and fails
    // on its byte total.
    const Case cases[] = {
        {64, 64, 2048, kTexFormatARGB32, "Texture3D has out of range width / height / depth"},
        {2048, 1, 1, kTexFormatARGB32, "Texture3D has out of range width / height / depth"},
        {48, 64, 64, kTexFormatARGB32, "Texture3D has non-power of two size"},
        {-4, 4, 4, kTexFormatARGB32, "Texture3D has non-power of two size"},
        {4, 4, 4, kTexFormatDXT5, "Invalid texture format for Texture3D"},
        {4, 4, 4, kTexFormatRGBA4444, "Invalid texture format for Texture3D"},
        {4, 4, 4, TextureFormat(0), "Invalid texture format for Texture3D"},
        // 1024^3 RGBA32 texels are 4 GiB: more than the stored size can say.
        {1024, 1024, 1024, kTexFormatARGB32, "Texture3D has out of range width / height / depth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh capture for each case, so an earlier case's message cannot satisfy this one.
        ConsoleCapture console;
        EXPECT_FALSE(texture->InitTexture(c.width, c.height, c.depth, c.format, false));
        EXPECT_TRUE(console.Contains(c.message)) << console.Text();
        EXPECT_EQ(texture->GetDataSize(), 23u);  // the last good buffer stays
    }
    DeleteObject(texture);
}

TEST_F(Texture3DTest, SetPixelsWritesOneLevelAndApplyUploadsTheWholeVolume)
{
    Texture3D* texture = MakeVolume();
    // Level 0 takes 8 x 4 = 32 bytes and level 1 a single texel of 4.
    ASSERT_TRUE(texture->InitTexture(2, 2, 2, kTexFormatRGBA32, true));
    std::vector<ColorRGBAf> colours(8, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    // The last texel of the second slice. It starts at byte 28, so its blue byte is at 30, which
    // shows that both slices were written.
    colours[7] = ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f);
    texture->SetPixels(8, colours.data(), 0);
    EXPECT_EQ(texture->GetData()[0], 255);
    EXPECT_EQ(texture->GetData()[7 * 4 + 2], 255);
    const ColorRGBAf green(0.0f, 1.0f, 0.0f, 1.0f);
    // Level 1 starts at byte 32, and its green byte is at 33.
    texture->SetPixels(1, &green, 1);
    EXPECT_EQ(texture->GetData()[32 + 1], 255);
    {
        ConsoleCapture console;
        // With two levels the valid numbers are 0 and 1. The call with no colours after it must
        // log nothing, hence a single message in all.
        texture->SetPixels(1, &green, 2);
        EXPECT_TRUE(console.Contains("Invalid mip level"));
        texture->SetPixels(0, &green, 0);
        EXPECT_EQ(console.Size(), 1u);
    }
    texture->Apply(true);
    // One upload in total: SetPixels changes only the CPU buffer and leaves sending to Apply.
    ASSERT_EQ(m_Device->volumeUploads.size(), 1u);
    const auto& upload = m_Device->volumeUploads[0];
    EXPECT_EQ(upload.texture, texture->GetTextureID());
    // 32 + 4 bytes, without the slack pixel.
    EXPECT_EQ(upload.dataSize, 36);
    EXPECT_EQ(upload.depth, 2);
    EXPECT_EQ(upload.mipCount, 2);
    EXPECT_EQ(upload.flags, 2u);
    // The rebuilt last level averages the eight top texels: 7 red, 1 blue.
    EXPECT_NEAR(texture->GetData()[32], 223, 1);
    // 255 x 7 / 8 is about 223 for red and 255 / 8 about 32 for blue; the tolerance allows for
    // rounding. The green written to this level earlier is gone.
    EXPECT_NEAR(texture->GetData()[34], 32, 1);
    // The device already holds the volume, so the repeat passes 0.
    texture->Apply(false);
    EXPECT_EQ(m_Device->volumeUploads.back().flags, 0u);

    Texture3D* empty = MakeVolume();
    ConsoleCapture console;
    // InitTexture was never called here, so there is no buffer, and that is reported before the
    // level is looked at.
    empty->SetPixels(1, &green, 0);
    EXPECT_TRUE(console.Contains("Texture has no data"));
    DeleteObject(texture);
    DeleteObject(empty);
}

TEST_F(Texture3DTest, WithoutDeviceSupportTheDataStaysOnTheCPU)
{
    Caps().has3DTextures = false;
    Texture3D* texture = MakeVolume();
    ASSERT_TRUE(texture->InitTexture(4, 4, 4, kTexFormatARGB32, false));
    // This call and Apply both end in UploadTexture, which returns before it touches the device or
    // m_Uploaded.
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
    texture->Apply(false);
    EXPECT_TRUE(m_Device->volumeUploads.empty());
    EXPECT_FALSE(texture->IsUploaded());
    EXPECT_NE(texture->GetData(), nullptr);
    DeleteObject(texture);
}

TEST_F(Texture3DTest, ExtractImageScalesTheFirstSlice)
{
    Texture3D* texture = MakeVolume();
    ASSERT_TRUE(texture->InitTexture(2, 2, 2, kTexFormatRGBA32, false));
    std::vector<ColorRGBAf> colours(8, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    // A different colour from the first slice, so blending in or picking the wrong slice would
    // show as red.
    for (int i = 4; i < 8; ++i)
        colours[size_t(i)] = ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f);  // the second slice
    texture->SetPixels(8, colours.data(), 0);
    std::vector<uint8_t> pixels(4 * 4 * 4);
    // 4 texels of 4 bytes make rows of 16 bytes.
    PixelImageView view(4, 4, 16, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(texture->ExtractImage(view, 0));
    // The first slice is green throughout, so enlarging it from 2 x 2 to 4 x 4 must give pure
    // green whatever the filter weights.
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 255);
    Texture3D* empty = MakeVolume();
    EXPECT_FALSE(empty->ExtractImage(view, 0));
    DeleteObject(texture);
    DeleteObject(empty);
}

TEST_F(Texture3DTest, StoredVolumesRoundTripAndInconsistentHeadersReadEmpty)
{
    Texture3D* texture = MakeVolume();
    ASSERT_TRUE(texture->InitTexture(4, 2, 2, kTexFormatRGBA32, false));
    // 64 bytes, each different: the largest is 63 x 3 = 189, so nothing wraps, and a shifted or
    // swapped byte would show in the comparison.
    for (uint32_t i = 0; i < texture->GetDataSize(); ++i)
        const_cast<uint8_t*>(texture->GetData())[i] = uint8_t(i * 3);
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*texture);
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        std::vector<UInt8> input = bytes;
        // Offset 0 is the name's length, 12 to 24 are the sides and the format, and 32 is
        // m_DataSize. The flag at 28 is skipped, as a single byte has no order. The settings fill
        // 36 to 51, and the blob's count follows at 52.
        if (swapped) {
            // The scalars in the other byte order; the texels stay as they are.
            for (size_t at : {size_t(0), size_t(12), size_t(16), size_t(20), size_t(24), size_t(32)})
                std::reverse(input.begin() + long(at), input.begin() + long(at) + 4);
            for (size_t at = 36; at < 52; at += 4)
                std::reverse(input.begin() + long(at), input.begin() + long(at) + 4);
            std::reverse(input.begin() + 52, input.begin() + 56);
        }
        Texture3D* read = MakeVolume();
        ObjectTest::ReadObject(*read, input, swapped);
        EXPECT_EQ(read->GetDataWidth(), 4);
        EXPECT_EQ(read->GetDepth(), 2);
        // Asserted rather than expected, because the comparison after it reads 64 bytes.
        ASSERT_EQ(read->GetDataSize(), 64u);
        EXPECT_EQ(std::memcmp(read->GetData(), texture->GetData(), 64), 0);
        DeleteObject(read);
    }

    // The name ("volume": 4 + 8 bytes), then width, height, depth, format, the flag and padding, m_DataSize, the
    // settings, the image data's byte count.
    SInt32 storedDepth = 0;
    // Confirms the offsets first: if the layout moved, the cases below would patch the wrong
    // fields.
    std::memcpy(&storedDepth, &bytes[20], 4);
    ASSERT_EQ(storedDepth, 2);
    struct Case {
        const char* name;
        size_t offset;
        SInt32 value;
    };
    // The sound header stores 64 bytes. Depth 4 would need 128, so it fails as too small, like a
    // data size of 16. A data size of 128, or a count of 32 or -64, breaks the agreement between
    // header and blob.
    const Case cases[] = {
        {"depth past the stored bytes", 20, 4},    {"width not a power of two", 12, 3},
        {"compressed format", 24, kTexFormatDXT1}, {"data size above the bytes", 32, 128},
        {"data size below the levels", 32, 16},    {"byte count below the data size", 52, 32},
        {"negative byte count", 52, -64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UInt8> damaged = bytes;
        std::memcpy(&damaged[c.offset], &c.value, 4);
        Texture3D* read = MakeVolume();
        // Gives the reader pixels of its own, so a null buffer afterwards proves that the old
        // volume was dropped.
        ASSERT_TRUE(read->InitTexture(2, 2, 2, kTexFormatRGBA32, false));
        ConsoleCapture console;
        ObjectTest::ReadObject(*read, damaged, false);
        EXPECT_TRUE(console.Contains("Texture3D 'volume' has corrupt data")) << console.Text();
        EXPECT_EQ(read->GetData(), nullptr);
        EXPECT_EQ(read->GetDataSize(), 0u);
        // Whichever way AwakeFromLoad goes, a volume without pixels must not reach the device.
        read->AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_TRUE(m_Device->volumeUploads.empty());
        DeleteObject(read);
    }
    DeleteObject(texture);
}

// A stored volume with a zero side beside others holds no texel: it is reported by name and read empty, never
// kept as a volume of no depth over bytes. The all-zero header of a volume never made stays silent.
TEST_F(Texture3DTest, AStoredZeroSideIsReportedByName)
{
    Texture3D* texture = MakeVolume();
    ASSERT_TRUE(texture->InitTexture(4, 2, 2, kTexFormatRGBA32, false));
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*texture);
    // Width, height and depth at 12, 16 and 20 (after the name), m_DataSize at 32, the byte count at 52.
    struct Case {
        const char* name;
        SInt32 width, height, depth;
        bool keepBytes;  // else m_DataSize, the byte count and the bytes are zero
    };
    // With the 64 bytes kept, depth 0 would pass the size tests, since the level sizes count it as
    // 1 and 4 x 2 x 1 x 4 is only 32. The rule about zero sides is what refuses it.
    const Case cases[] = {
        {"depth 0 over the bytes", 4, 2, 0, true},
        {"depth 0, no bytes", 4, 2, 0, false},
        {"width 0 over the bytes", 0, 2, 2, true},
        {"height 0, no bytes", 4, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UInt8> damaged = bytes;
        std::memcpy(&damaged[12], &c.width, 4);
        std::memcpy(&damaged[16], &c.height, 4);
        std::memcpy(&damaged[20], &c.depth, 4);
        if (!c.keepBytes) {
            const SInt32 zero = 0;
            std::memcpy(&damaged[32], &zero, 4);
            std::memcpy(&damaged[52], &zero, 4);
            // Byte 56 is the end of the blob's count, so the data stops right after a count of
            // zero.
            damaged.resize(56);
        }
        Texture3D* read = MakeVolume();
        ASSERT_TRUE(read->InitTexture(2, 2, 2, kTexFormatRGBA32, false));
        ConsoleCapture console;
        ObjectTest::ReadObject(*read, damaged, false);
        EXPECT_TRUE(console.Contains("Texture3D 'volume' has corrupt data")) << console.Text();
        EXPECT_EQ(read->GetData(), nullptr);
        EXPECT_EQ(read->GetDataSize(), 0u);
        // The reader had sides of 2 before, so zeros here show that the shape was reset along with
        // the buffer.
        EXPECT_EQ(read->GetDepth(), 0);
        EXPECT_EQ(read->GetDataWidth(), 0);
        DeleteObject(read);
    }

    Texture3D* never = MakeVolume();
    // Sides and sizes are zero but the default format is stored, so a nonzero format alone must
    // not count as damage.
    const std::vector<UInt8> empty = ObjectTest::WriteObject(*never);
    Texture3D* read = MakeVolume();
    ConsoleCapture console;
    ObjectTest::ReadObject(*read, empty, false);
    EXPECT_EQ(console.Text(), "");
    EXPECT_EQ(read->GetData(), nullptr);
    DeleteObject(never);
    DeleteObject(read);
    DeleteObject(texture);
}

}  // namespace
