/*
 * Images built in memory are loaded into textures of another size or format, and the resulting
 * pixels, mipmaps, uploads and readability are checked. Most expected values come from SmallPNG,
 * whose pixels all differ, so a flipped row or a swapped channel shows up in a comparison. HugePNG
 * derives from it a file that must be refused from its header. The last test goes the other way,
 * encoding a texture and loading the result.
 */
#include "Runtime/TextureObjects/TextureImageLoading.h"

#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/TestSupport/ImageFileTestSupport.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// 3 x 2 RGB, every pixel distinct, top row first.
std::vector<uint8_t> SmallPNG()
{
    // Colour type 2 is RGB without alpha, so the alpha of 255 expected by the tests is supplied by
    // the decoder.
    TestPNG png{.width = 3, .height = 2, .colourType = 2};
    png.rows = {10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51, 52, 60, 61, 62};
    return MakeTestPNG(png);
}

// The pointer leads into the texture's own store, so it must be used before the texture is
// re-created or deleted.
const uint8_t* Level0Pixel(Texture2D& texture, int x, int y)
{
    PixelImageView view;
    EXPECT_TRUE(texture.GetWritableImage(view, 0, 0));
    return view.GetRow(y) + x * TextureFormatBytesPerPixel(view.GetFormat());
}

TEST_F(Texture2DTest, APNGLoadsAsARGB32BottomRowFirstAndIsUploadedWithItsMipmaps)
{
    // Size and format both differ from the file's, which forces a re-creation; the mipmap flag is
    // the one property expected to survive it.
    Texture2D* texture = Make(16, 16, kTexFormatDXT1, Texture2D::kMipmapFlag);
    const std::vector<uint8_t> file = SmallPNG();
    ASSERT_TRUE(LoadImageIntoTexture(*texture, file.data(), file.size(), false, false));
    EXPECT_EQ(texture->GetDataWidth(), 3);
    EXPECT_EQ(texture->GetDataHeight(), 2);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_TRUE(texture->HasMipMap());
    // The file's second row starts with 40, 41, 42 and becomes row 0 of the texture. Its first row
    // ends with 30, 31, 32 and becomes the end of row 1. Alpha leads in ARGB32.
    const uint8_t bottomLeft[4] = {255, 40, 41, 42};
    const uint8_t topRight[4] = {255, 30, 31, 32};
    EXPECT_EQ(std::memcmp(Level0Pixel(*texture, 0, 0), bottomLeft, 4), 0);
    EXPECT_EQ(std::memcmp(Level0Pixel(*texture, 2, 1), topRight, 4), 0);
    ASSERT_FALSE(m_Device->uploads.empty());
    const RecordedTextureUpload& upload = m_Device->uploads.back();
    EXPECT_EQ(upload.format, kTexFormatARGB32);
    // 3 x 2 halves straight to 1 x 1, so there are two levels: 24 bytes and 4 bytes.
    EXPECT_EQ(upload.mipCount, 2);
    EXPECT_EQ(upload.bytes.size(), size_t(3 * 2 * 4 + 4));
    EXPECT_TRUE(texture->IsReadable());
    DeleteObject(texture);
}

TEST_F(Texture2DTest, AJPEGLoadsAsRGB24BottomRowFirst)
{
    std::vector<uint8_t> rgb;
    // 64 pixels are four rows of 16, so the colour changes exactly halfway down the 8 rows.
    for (int i = 0; i < 16 * 8; ++i)
        rgb.insert(rgb.end(), {uint8_t(i < 64 ? 240 : 10), 20, uint8_t(i < 64 ? 10 : 240)});  // top red, bottom blue
    const std::vector<uint8_t> file = MakeTestJPEG(16, 8, rgb, 95);
    int width = 0;
    int height = 0;
    std::vector<uint8_t> reference;
    // JPEG is lossy, so the loaded pixels are compared with a reference decode of the same file
    // and not with the source colours.
    ASSERT_TRUE(DecodeTestJPEG(file, width, height, reference));
    Texture2D* texture = Make(2, 2, kTexFormatRGBA32);
    ASSERT_TRUE(LoadImageIntoTexture(*texture, file.data(), file.size(), false, false));
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    ASSERT_EQ(texture->GetDataWidth(), 16);
    ASSERT_EQ(texture->GetDataHeight(), 8);
    // The reference is top row first: texture row 0 must equal reference row 7, which starts at
    // byte 7 * 48 = 336.
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(std::memcmp(Level0Pixel(*texture, 0, y), reference.data() + (7 - y) * 16 * 3, 16 * 3), 0) << y;
    DeleteObject(texture);
}

// A PNG whose header declares 16384 x 16384: a gigabyte of pixels from a file of a few dozen bytes.
std::vector<uint8_t> HugePNG()
{
    std::vector<uint8_t> file = SmallPNG();
    // PNG stores its sides big-endian: 0x00004000 is 16384. Width is at byte 16 and height at byte
    // 20, after the 8-byte signature and the header chunk's length and type.
    const uint8_t side[4] = {0, 0, 0x40, 0};
    std::memcpy(&file[16], side, 4);
    std::memcpy(&file[20], side, 4);
    // The header chunk's CRC has to match the altered sides; otherwise the file could be refused
    // as corrupt before its size is ever considered.
    uint32_t crc = 0xFFFFFFFFu;
    // The CRC covers the chunk's type and data but not its length: 4 + 13 = 17 bytes, from 12 to
    // 28.
    for (int i = 12; i < 29; ++i) {
        crc ^= file[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    // Stored big-endian right after the data, in bytes 29 to 32.
    for (int i = 0; i < 4; ++i)
        file[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return file;
}

TEST_F(Texture2DTest, DataThatDoesNotDecodeLoadsThePlaceholder)
{
    const std::vector<uint8_t> png = SmallPNG();
    const std::string gif = "GIF89a\x01\x00\x01\x00\x80\x00\x00";
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        const char* message;  // expected in the log, or null
    };
    // The end chunk of a PNG is 12 bytes: length, type and CRC with no data. Cutting 12 removes
    // just that chunk, while cutting 20 also reaches into the chunk before it.
    const Case cases[] = {
        {"gif", std::vector<uint8_t>(gif.begin(), gif.end()), nullptr},
        {"empty", {}, nullptr},
        {"png cut short", std::vector<uint8_t>(png.begin(), png.end() - 20), nullptr},
        {"png without its end chunk", std::vector<uint8_t>(png.begin(), png.end() - 12), nullptr},
        {"png too large", HugePNG(), "too large to decode"},
        {"jpeg marker then nothing", {0xFF, 0xD8}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // It starts with mipmaps, so the check below that they are gone proves the placeholder's
        // own flags were used.
        Texture2D* texture = Make(4, 4, kTexFormatRGBA32, Texture2D::kMipmapFlag);
        LogCapture capture;
        ASSERT_TRUE(LoadImageIntoTexture(*texture, c.data.data(), c.data.size(), false, false));
        // Capture ends before the checks, so the log holds only what the load wrote.
        const std::string log = capture.Stop();
        if (c.message != nullptr) {
            EXPECT_NE(log.find(c.message), std::string::npos) << log;
        }
        EXPECT_EQ(texture->GetDataWidth(), 8);
        EXPECT_EQ(texture->GetDataHeight(), 8);
        EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
        EXPECT_FALSE(texture->HasMipMap());
        PixelImageView view;
        ASSERT_TRUE(texture->GetWritableImage(view, 0, 0));
        // Rows compare in the same order on both sides: the placeholder's bytes are already in the
        // texture's row order, 24 bytes a row.
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(std::memcmp(view.GetRow(y), GetImagePlaceholderPixels() + y * 24, 24), 0) << y;
        EXPECT_FALSE(m_Device->uploads.empty());
        DeleteObject(texture);
    }
    Texture2D* texture = Make(4, 4, kTexFormatRGBA32);
    // A null pointer with a length that is not zero must also end in the placeholder.
    EXPECT_TRUE(LoadImageIntoTexture(*texture, nullptr, 100, false, false));
    EXPECT_EQ(texture->GetDataWidth(), 8);
    DeleteObject(texture);
}

TEST_F(Texture2DTest, TheCompressPathKeepsTheDecodedPixelsUncompressed)
{
    const std::vector<uint8_t> file = SmallPNG();
    struct Case {
        bool s3tc;
        TextureFormat format;
        uint8_t firstByte;  // of the bottom-left pixel: alpha in ARGB, red in RGBA
    };
    // Without S3TC on the device, compress has no effect.
    const Case cases[] = {{true, kTexFormatRGBA32, 40}, {false, kTexFormatARGB32, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s3tc);
        Caps().hasS3TC = c.s3tc;
        // DXT5 matches neither expected format, so the texture is re-created in both cases and the
        // format seen afterwards comes from the load.
        Texture2D* texture = Make(4, 4, kTexFormatDXT5);
        ASSERT_TRUE(LoadImageIntoTexture(*texture, file.data(), file.size(), true, false));
        EXPECT_EQ(texture->GetTextureFormat(), c.format);
        EXPECT_EQ(Level0Pixel(*texture, 0, 0)[0], c.firstByte);
        ASSERT_FALSE(m_Device->uploads.empty());
        EXPECT_EQ(m_Device->uploads.back().format, c.format);
        DeleteObject(texture);
    }
}

TEST_F(Texture2DTest, MarkNonReadableDropsReadabilityAsApplyDoes)
{
    const std::vector<uint8_t> file = SmallPNG();
    Texture2D* texture = Make(4, 4, kTexFormatRGBA32);
    ASSERT_TRUE(LoadImageIntoTexture(*texture, file.data(), file.size(), false, true));
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(texture->IsUnreloadable());
    DeleteObject(texture);
}

TEST_F(Texture2DTest, ATextureOfTheImagesSizeAndFormatIsFilledInPlaceButAnotherHoldersPixelsStay)
{
    const std::vector<uint8_t> file = SmallPNG();
    // Same size and format as the decoded file, so PrepareDecodeTarget does not re-create the
    // texture. A change of store can then come only from the data being shared.
    Texture2D* texture = Make(3, 2, kTexFormatARGB32);
    SharedTextureData* shared = texture->GetTexData();
    shared->AddReference();  // a clone, or the device while it uploads
    // Copied by value, as the pointer alone could not show whether the decode had written into the
    // shared store.
    const std::vector<UInt8> before(shared->GetData(), shared->GetData() + shared->GetDataSize());
    // The decoder is called directly because LoadImageIntoTexture makes the data unique
    // beforehand, which would hide what the decode path does by itself.
    ASSERT_TRUE(DecodePNGIntoTexture(*texture, file.data(), file.size(), false));
    EXPECT_NE(texture->GetTexData(), shared);
    EXPECT_EQ(std::vector<UInt8>(shared->GetData(), shared->GetData() + shared->GetDataSize()), before);
    shared->Release();

    // With the texture as sole holder, a second decode must keep the same store, which shows that
    // the new one above was due to the extra reference.
    SharedTextureData* own = texture->GetTexData();
    ASSERT_TRUE(DecodePNGIntoTexture(*texture, file.data(), file.size(), false));
    EXPECT_EQ(texture->GetTexData(), own);
    DeleteObject(texture);
}

// Encoding writes the top level as a file that loads back into the same pixels; a compressed store is refused
// with the message and leaves the destination as it was.
TEST_F(Texture2DTest, EncodeToWritesFilesThatLoadBackAndRefusesCompressedStores)
{
    Texture2D* texture = Make(4, 3, kTexFormatRGBA32);
    PixelImageView view;
    ASSERT_TRUE(texture->GetWritableImage(view, 0, 0));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* pixel = view.GetRow(y) + x * 4;
            // No value overflows: the largest are 180, 200, 200 and 255. Alpha falls by one per
            // row, so a lost alpha channel or a swapped row is noticed.
            const uint8_t values[4] = {uint8_t(x * 60), uint8_t(y * 100), uint8_t(200 - x * 10), uint8_t(255 - y)};
            std::memcpy(pixel, values, 4);
        }
    }

    dynamic_array<uint8_t> png;
    ASSERT_TRUE(texture->EncodeTo(png, Texture2D::kEncodePNG, 0));
    Texture2D* loaded = Make(2, 2, kTexFormatRGBA32);
    ASSERT_TRUE(LoadImageIntoTexture(*loaded, png.data(), png.size(), false, false));
    ASSERT_EQ(loaded->GetDataWidth(), 4);
    ASSERT_EQ(loaded->GetDataHeight(), 3);
    ASSERT_EQ(loaded->GetTextureFormat(), kTexFormatARGB32);
    // PNG is lossless, so the pixels must match exactly. Encoding and loading each turn the rows
    // over, which leaves row y at row y. Pixel (1, 2) is 60, 200, 190, 253 in RGBA and must load
    // as 253, 60, 200, 190 in ARGB.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* rgba = view.GetRow(y) + x * 4;
            const uint8_t argb[4] = {rgba[3], rgba[0], rgba[1], rgba[2]};
            EXPECT_EQ(std::memcmp(Level0Pixel(*loaded, x, y), argb, 4), 0) << x << "," << y;
        }
    }

    dynamic_array<uint8_t> jpg;
    ASSERT_TRUE(texture->EncodeTo(jpg, Texture2D::kEncodeJPG, 90));
    // Guards the indexing below. Only the start marker FF D8 and the end marker FF D9 are checked,
    // as lossy pixels would not compare equal.
    ASSERT_GT(jpg.size(), 4u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    EXPECT_EQ(jpg[jpg.size() - 2], 0xFF);
    EXPECT_EQ(jpg[jpg.size() - 1], 0xD9);

    Texture2D* compressed = Make(4, 4, kTexFormatDXT5);
    dynamic_array<uint8_t> untouched;
    LogCapture capture;
    EXPECT_FALSE(compressed->EncodeTo(untouched, Texture2D::kEncodePNG, 0));
    EXPECT_NE(capture.Stop().find("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of "
                                  "float formats"),
              std::string::npos);
    EXPECT_TRUE(untouched.empty());
    DeleteObject(compressed);
    DeleteObject(loaded);
    DeleteObject(texture);
}

}  // namespace
