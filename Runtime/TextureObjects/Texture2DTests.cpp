/*
 * Drives textures through a recording device and checks what reached it: ids, sizes, flags, usage
 * and bytes. A typical test sets the device capabilities, makes a texture, uploads it and compares
 * the recorded uploads with the texture's store. The capabilities come first because they decide
 * whether a size is usable, and so whether the store itself or a resized copy is sent. Other tests
 * capture the log around a single call, since refused pixel calls are told apart by their message.
 * Recordings add up within a test, so several tests clear them before the step they measure.
 */
#include "Runtime/TextureObjects/Texture2D.h"

#include "Runtime/Textures/TextureDecompression.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace {

// Pixel (x, y) of the RGBA32 texture's first level: x + 1, y + 1, x ^ y, 255 — every pixel different, edges easy
// to check.
void FillPattern(Texture2D& texture)
{
    // A failed ASSERT in here returns only from this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. Column and row values wrap above 255, which the
    // callers' 100 x 60 textures stay below.
    PixelImageView view;
    ASSERT_TRUE(texture.GetWritableImage(view, 0, 0));
    for (int32_t y = 0; y < view.GetHeight(); ++y)
        for (int32_t x = 0; x < view.GetWidth(); ++x) {
            uint8_t* p = view.GetRow(y) + x * 4;
            p[0] = uint8_t(x + 1);
            p[1] = uint8_t(y + 1);
            p[2] = uint8_t(x ^ y);
            p[3] = 255;
        }
}

// Addresses a pixel in the first level of a recorded upload, whose rows are packed and whose
// pixels take four bytes. In an upload 128 pixels wide, (99, 59) lies at (59 * 128 + 99) * 4 =
// 30604.
const uint8_t* PixelOf(const RecordedTextureUpload& upload, int32_t x, int32_t y)
{
    return upload.bytes.data() + (size_t(y) * size_t(upload.width) + size_t(x)) * 4;
}

// Runs InitTexture on a bare object rather than through Make, so that its return value and message
// can be checked for refused arguments too. A refusal must leave the texture without a store, and
// a success must give it one.
TEST_F(Texture2DTest, InitTextureLimitsAndMessages)
{
    struct Case {
        SInt32 width, height;
        TextureFormat format;
        UInt32 flags;
        SInt32 images;
        bool ok;
        const char* message;  // "" when nothing is logged
    };
    // 16384 is the last accepted side and 16385 the first refused. One 16384 x 16384 RGBA32 image
    // takes 2^30 bytes, so 32 of them need 2^35. A 0 x 0 texture is accepted and still gets a
    // store.
    const Case cases[] = {
        {16384, 16384, kTexFormatRGBA32, Texture2D::kDontInitializeFlag, 1, true, ""},
        {16385, 4, kTexFormatRGBA32, 0, 1, false, "Texture has out of range width / height"},
        {-1, 4, kTexFormatRGBA32, 0, 1, false, "Texture has out of range width / height"},
        {4, -1, kTexFormatRGBA32, 0, 1, false, "Texture has out of range width / height"},
        {4, 16385, kTexFormatRGBA32, 0, 1, false, "Texture has out of range width / height"},
        {4, 4, TextureFormat(0), 0, 1, false, "TextureFormat is invalid!"},
        {4, 4, TextureFormat(60), 0, 1, false, "TextureFormat is invalid!"},
        // 32 images of 1 GiB do not fit 32 bits: refused without a message.
        {16384, 16384, kTexFormatRGBA32, Texture2D::kDontInitializeFlag, 32, false, ""},
        {0, 0, kTexFormatRGBA32, 0, 1, true, ""},
    };
    for (const Case& c : cases) {
        Texture2D* texture = static_cast<Texture2D*>(CreateObjectFromClassID(28, 0, kMemTexture, kCreateObjectDefault));
        LogCapture log;
        EXPECT_EQ(texture->InitTexture(c.width, c.height, c.format, c.flags, c.images), c.ok)
            << c.width << "x" << c.height << " format " << c.format << " images " << c.images;
        const std::string text = log.Stop();
        ExpectLogged(text, c.message, std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(texture->GetTexData() != nullptr, c.ok);
        DeleteObject(texture);
    }
}

TEST_F(Texture2DTest, InitTextureMakesAFilledStoreAndDeviceSizes)
{
    Texture2D* texture = Make(6, 5, kTexFormatRGB24, Texture2D::kMipmapFlag, 2);
    const SharedTextureData* store = texture->GetTexData();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetImageSize(), CalculateImageMipMapSize(6, 5, kTexFormatRGB24));
    EXPECT_EQ(store->GetImageCount(), 2);
    EXPECT_TRUE(store->HasMipMap());
    // The loop runs three bytes past the reported size: the store keeps filled bytes there as
    // well, and shrinking its allocation to the exact size would make this read out of bounds.
    for (size_t i = 0; i < store->GetDataSize() + 3; ++i)
        ASSERT_EQ(store->GetData()[i], 0xCD) << i;
    EXPECT_EQ(texture->GetDimension(), kTexDim2D);
    EXPECT_EQ(texture->GetGLWidth(), 6);
    EXPECT_FLOAT_EQ(texture->GetTexelSize()[1], 1.0f / 5.0f);
    EXPECT_FALSE(texture->IsPowerOfTwo());
    // Halving rounds down, so 6 x 5 gives 3 x 2 and then 1 x 1, three levels by either count.
    EXPECT_EQ(texture->CountMipmaps(), 3);
    EXPECT_EQ(texture->DataMipCount(), 3);
    DeleteObject(texture);
}

// Another holder of the store (a clone, or the device while it uploads) keeps its pixels whichever writer runs.
TEST_F(Texture2DTest, WritersUnshareTheStoreFirst)
{
    const ColorRGBAf red(1, 0, 0, 1);
    struct Case {
        const char* name;
        void (*write)(Texture2D& texture, const ColorRGBAf& colour);
    };
    const Case cases[] = {
        {"SetPixel", [](Texture2D& t, const ColorRGBAf& c) { t.SetPixel(0, 1, 1, c); }},
        {"SetPixels", [](Texture2D& t, const ColorRGBAf& c) { t.SetPixels(1, 1, 1, 1, 1, &c); }},
        {"GetWritableImage",
         [](Texture2D& t, const ColorRGBAf&) {
             PixelImageView view;
             ASSERT_TRUE(t.GetWritableImage(view, 0, 0));
             std::memset(view.GetData(), 0xFF, 4);
         }},
    };
    for (const Case& c : cases) {
        Texture2D* texture = Make(4, 4, kTexFormatRGBA32);
        SharedTextureData* shared = texture->GetTexData();
        // The extra reference stands for the second holder. It also keeps the old store alive
        // after the texture lets go, so its bytes and count can still be read.
        shared->AddReference();
        const std::vector<UInt8> before(shared->GetData(), shared->GetData() + shared->GetDataSize());
        c.write(*texture, red);
        EXPECT_NE(texture->GetTexData(), shared) << c.name;
        EXPECT_EQ(std::vector<UInt8>(shared->GetData(), shared->GetData() + shared->GetDataSize()), before) << c.name;
        EXPECT_EQ(shared->GetRefCount(), 1) << c.name;
        shared->Release();
        DeleteObject(texture);
    }
    // An unshared store is written in place.
    Texture2D* texture = Make(4, 4, kTexFormatRGBA32);
    // With a single holder no copy is made: the pointer stays the same and the red byte appears in
    // that very store.
    SharedTextureData* own = texture->GetTexData();
    texture->SetPixels(0, 0, 1, 1, 1, &red);
    EXPECT_EQ(texture->GetTexData(), own);
    EXPECT_EQ(own->GetData()[0], 255);
    DeleteObject(texture);
}

TEST_F(Texture2DTest, UsableSizeUploadsTheOwnStoreByReference)
{
    // Both sides are powers of two, so no resized copy is needed. The longer side gives the level
    // count: 64, 32, 16, 8, 4, 2, 1 are seven.
    Texture2D* texture = Make(64, 32, kTexFormatRGBA32, Texture2D::kMipmapFlag | Texture2D::kDeviceFlag4);
    texture->UploadTexture(false);
    ASSERT_EQ(m_Device->uploads.size(), 1u);
    const RecordedTextureUpload& upload = m_Device->uploads[0];
    EXPECT_EQ(upload.texture, texture->GetTextureID());
    // Equal pointers show that the device was handed the store's own memory and not a copy.
    EXPECT_EQ(upload.data, texture->GetTexData()->GetData());
    EXPECT_EQ(upload.width, 64);
    EXPECT_EQ(upload.mipCount, 7);
    // Value 2 marks a new texture and 16 a readable one; 4 appears here because the texture was
    // made with kDeviceFlag4.
    EXPECT_EQ(upload.flags, 1u | 2u | 4u | 16u);
    EXPECT_EQ(Texture::FindTextureByID(texture->GetTextureID()), texture);
    EXPECT_EQ(texture->GetUnscaledTextureID(), texture->GetTextureID());
    ASSERT_EQ(m_Device->params.size(), 1u);
    EXPECT_TRUE(m_Device->params[0].hasMipMaps);
    EXPECT_EQ(texture->GetTexData()->GetRefCount(), 1);  // the device's reference was handed back

    texture->UploadTexture(false);  // uploaded before, not forced: no "new texture" flag
    EXPECT_EQ(m_Device->uploads.back().flags, 1u | 4u | 16u);
    texture->UploadTexture(true);
    EXPECT_EQ(m_Device->uploads.back().flags, 1u | 2u | 4u | 16u);
    DeleteObject(texture);
}

TEST_F(Texture2DTest, RestrictedNonPowerOfTwoWithoutMipmapsUploadsAsIsAndClamps)
{
    // Level 1 of this capability accepts sizes that aren't powers of two only without mipmaps. The
    // texture then keeps 100 x 60 on the device, and its wrap mode is clamp although the test
    // doesn't set it.
    Caps().npotTextures = 1;
    Texture2D* texture = Make(100, 60, kTexFormatRGBA32);
    EXPECT_EQ(texture->GetGLWidth(), 100);
    EXPECT_EQ(texture->GetGLHeight(), 60);
    EXPECT_FALSE(texture->IsPowerOfTwo());
    EXPECT_EQ(texture->GetSettings().m_WrapMode, kTexWrapClamp);
    texture->UploadTexture(false);
    ASSERT_EQ(m_Device->uploads.size(), 1u);
    EXPECT_EQ(m_Device->uploads[0].data, texture->GetTexData()->GetData());
    EXPECT_EQ(m_Device->uploads[0].width, 100);
    DeleteObject(texture);
}

// Mipmaps make the size unusable at this capability level, so each side goes up to the next power
// of two: 100 to 128 and 60 to 64. The device gets two textures, a stretched copy under the
// texture id and an edge-padded one under the unscaled id. Repeat wrapping stays in place here.
TEST_F(Texture2DTest, RestrictedNonPowerOfTwoMipmappedUploadsScaledAndEdgePaddedCopies)
{
    Caps().npotTextures = 1;
    Texture2D* texture = Make(100, 60, kTexFormatRGBA32, Texture2D::kMipmapFlag);
    EXPECT_EQ(texture->GetGLWidth(), 128);
    EXPECT_EQ(texture->GetGLHeight(), 64);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, kTexWrapRepeat);
    ASSERT_NO_FATAL_FAILURE(FillPattern(*texture));
    texture->UploadTexture(false);

    ASSERT_EQ(m_Device->uploads.size(), 2u);
    const RecordedTextureUpload& scaled = m_Device->uploads[0];
    const RecordedTextureUpload& padded = m_Device->uploads[1];
    EXPECT_EQ(scaled.texture, texture->GetTextureID());
    EXPECT_EQ(padded.texture, texture->GetUnscaledTextureIDRaw());
    EXPECT_EQ(texture->GetUnscaledTextureID(), texture->GetUnscaledTextureIDRaw());
    // Both copies have the full chain of the device size, from 128 down to 1 in eight levels, and
    // both come from memory other than the store.
    for (const RecordedTextureUpload* upload : {&scaled, &padded}) {
        EXPECT_EQ(upload->width, 128);
        EXPECT_EQ(upload->height, 64);
        EXPECT_EQ(upload->mipCount, 8);
        EXPECT_NE(upload->data, texture->GetTexData()->GetData());
    }
    EXPECT_EQ(scaled.flags, 1u | 2u | 16u);
    EXPECT_EQ(padded.flags, 1u | 2u);  // the readable flag goes with the texture id only

    // The padded copy: the image unchanged in its corner, the last column and row repeated beyond it.
    EXPECT_EQ(PixelOf(padded, 0, 0)[0], 1);
    EXPECT_EQ(PixelOf(padded, 99, 59)[0], 100);
    EXPECT_EQ(PixelOf(padded, 99, 59)[1], 60);
    // The first and last padding columns repeat column 99, while the row value 10 + 1 stays.
    for (int32_t x : {100, 127}) {
        EXPECT_EQ(PixelOf(padded, x, 10)[0], 100) << x;
        EXPECT_EQ(PixelOf(padded, x, 10)[1], 11) << x;
    }
    EXPECT_EQ(PixelOf(padded, 5, 63)[1], 60);
    EXPECT_EQ(PixelOf(padded, 127, 63)[0], 100);
    // The scaled copy stretches the image over the whole texture: its last column is the image's last.
    EXPECT_NEAR(PixelOf(scaled, 127, 0)[0], 100, 1);
    // The centre of column 64 maps to (64 + 0.5) * 100 / 128 - 0.5, about 49.9 in the image, where
    // the pattern's value is about 50.9. The tolerance leaves room for filtering and rounding.
    EXPECT_NEAR(PixelOf(scaled, 64, 0)[0], 51, 2);
    // Both temporary copies have been given back by the device once the upload is done.
    EXPECT_EQ(m_Device->releasedStores, 2);
    DeleteObject(texture);
}

// A compressed texture the device cannot take at its size: the scaled copy is decoded to RGBA32, the unscaled one
// keeps the format with the blocks in its corner and zeros around them.
TEST_F(Texture2DTest, CompressedTextureOfAnUnusableSizeUploadsDecodedAndBlockPaddedCopies)
{
    // The compressed setting is what makes 12 x 8 unusable: without mipmaps, level 1 of the other
    // capability alone would accept it.
    Caps().npotTextures = 1;
    Caps().compressedNeedsPowerOfTwo = true;
    Texture2D* texture = Make(12, 8, kTexFormatDXT1);
    SharedTextureData* store = texture->GetTexData();
    // Values run from 1 to 48 (3 x 2 blocks of 8 bytes), so none is zero and the zero padding
    // can't be mistaken for image data.
    for (size_t i = 0; i < store->GetDataSize(); ++i)
        store->GetData()[i] = UInt8(i + 1);
    EXPECT_EQ(texture->GetGLWidth(), 16);
    texture->UploadTexture(false);
    ASSERT_EQ(m_Device->uploads.size(), 2u);
    const RecordedTextureUpload& scaled = m_Device->uploads[0];
    const RecordedTextureUpload& padded = m_Device->uploads[1];
    EXPECT_EQ(scaled.format, kTexFormatRGBA32);
    EXPECT_EQ(scaled.width, 16);
    EXPECT_EQ(scaled.height, 8);
    EXPECT_EQ(padded.format, kTexFormatDXT1);
    ASSERT_EQ(padded.bytes.size(), size_t(CalculateImageSize(16, 8, kTexFormatDXT1)));
    // Block rows of 3 blocks (24 bytes) become rows of 4, the fourth zero.
    for (int row = 0; row < 2; ++row) {
        // A padded row is 4 * 8 = 32 bytes and a source row 3 * 8 = 24, so source offset 24 is
        // expected at offset 32.
        EXPECT_EQ(std::memcmp(&padded.bytes[size_t(row) * 32], store->GetData() + row * 24, 24), 0) << row;
        EXPECT_EQ(padded.bytes[size_t(row) * 32 + 24], 0) << row;
    }
    // The decoded copy's first column is the image's first column.
    std::vector<uint8_t> decoded(12 * 8 * 4);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatDXT1, 12, 8, store->GetData(), 12, 8, decoded.data()));
    EXPECT_EQ(std::memcmp(PixelOf(scaled, 0, 0), decoded.data(), 4), 0);
    DeleteObject(texture);
}

// With this lightmap format the padded copy takes the place of the stretched one: it goes up under
// the main texture id and no second upload follows. The format has to be set before the upload,
// which picks the copies by it.
TEST_F(Texture2DTest, PaddedUsageUploadsOnlyThePaddedCopy)
{
    Caps().npotTextures = 1;
    Texture2D* texture = Make(100, 60, kTexFormatRGBA32, Texture2D::kMipmapFlag);
    texture->SetLightmapFormat(Texture2D::kPaddedLightmapFormat);
    ASSERT_NO_FATAL_FAILURE(FillPattern(*texture));
    texture->UploadTexture(false);
    ASSERT_EQ(m_Device->uploads.size(), 1u);
    const RecordedTextureUpload& upload = m_Device->uploads[0];
    EXPECT_EQ(upload.texture, texture->GetTextureID());
    EXPECT_EQ(upload.width, 128);
    EXPECT_EQ(upload.usage, Texture2D::kPaddedLightmapFormat);
    EXPECT_EQ(PixelOf(upload, 120, 10)[0], 100);
    // Texel size follows the device width of 128, not the image width of 100.
    EXPECT_FLOAT_EQ(texture->GetTexelSize()[0], 1.0f / 128.0f);
    DeleteObject(texture);
}

// The limit is a number of top levels to skip. Levels go up straight from the store, so skipping
// moves the start pointer and shortens the data; nothing is resized or copied. A limit that would
// go further stops at 8 x 8.
TEST_F(Texture2DTest, MasterTextureLimitSkipsTopLevelsDownToEightPixels)
{
    struct Case {
        SInt32 limit;
        SInt32 width, mips;
    };
    // 2048 has 12 levels. Limit 3 gives 2048 / 8 = 256 and 12 - 3 = 9 levels; limit 20 is held to
    // 8 skipped levels, which leaves 8, 4, 2, 1.
    const Case cases[] = {{0, 2048, 12}, {1, 1024, 11}, {3, 256, 9}, {20, 8, 4}};
    Texture2D* texture = Make(2048, 2048, kTexFormatAlpha8, Texture2D::kMipmapFlag | Texture2D::kDontInitializeFlag);
    const UInt8* data = texture->GetTexData()->GetData();
    for (const Case& c : cases) {
        Texture::SetMasterTextureLimit(c.limit, false);
        m_Device->uploads.clear();
        texture->UploadTexture(false);
        ASSERT_EQ(m_Device->uploads.size(), 1u);
        const RecordedTextureUpload& upload = m_Device->uploads[0];
        EXPECT_EQ(upload.width, c.width) << "limit " << c.limit;
        EXPECT_EQ(upload.height, c.width) << "limit " << c.limit;
        EXPECT_EQ(upload.mipCount, c.mips) << "limit " << c.limit;
        // For limit 1 the start lies 2048 * 2048 = 4194304 bytes in, the size of the one skipped
        // Alpha8 level.
        EXPECT_EQ(upload.data - data, CalculateMipMapOffset(2048, 2048, kTexFormatAlpha8, 12 - c.mips));
        EXPECT_EQ(upload.bytes.size(), size_t(CalculateImageMipMapSize(c.width, c.width, kTexFormatAlpha8)));
    }
    DeleteObject(texture);
}

TEST_F(Texture2DTest, TooLargeForTheDeviceSkipsLevelsOrFallsBackToOnePixel)
{
    // 4096 exceeds the device's side limit. A mipmapped texture can drop its first level, leaving
    // 12 of 13; one without mipmaps has no smaller level to offer and sends a 1 x 1 substitute.
    Caps().maxTextureSize = 2048;
    Texture2D* mipmapped = Make(4096, 4096, kTexFormatAlpha8, Texture2D::kMipmapFlag | Texture2D::kDontInitializeFlag);
    mipmapped->UploadTexture(false);
    ASSERT_EQ(m_Device->uploads.size(), 1u);
    EXPECT_EQ(m_Device->uploads[0].width, 2048);
    EXPECT_EQ(m_Device->uploads[0].mipCount, 12);

    Texture2D* flat = Make(4096, 4096, kTexFormatAlpha8, Texture2D::kDontInitializeFlag);
    flat->UploadTexture(false);
    ASSERT_EQ(m_Device->uploads.size(), 2u);
    const RecordedTextureUpload& fallback = m_Device->uploads[1];
    EXPECT_EQ(fallback.width, 1);
    EXPECT_EQ(fallback.height, 1);
    // The substitute is ARGB32 although the texture is Alpha8, and its four bytes don't come from
    // the store.
    EXPECT_EQ(fallback.format, kTexFormatARGB32);
    EXPECT_EQ(fallback.mipCount, 1);
    EXPECT_EQ(fallback.bytes, (std::vector<UInt8>{0xFF, 0x80, 0x80, 0xFF}));
    DeleteObject(mipmapped);
    DeleteObject(flat);
}

// Dropping readability is the second argument of Apply. The pixels go to the device and the store
// is freed, so the device texture becomes the only copy; from then on it's unloaded only by force
// and can't be uploaded again.
TEST_F(Texture2DTest, ApplyDroppingReadabilityFreesTheStoreAndPinsTheDeviceTexture)
{
    Texture2D* texture = Make(8, 8, kTexFormatRGBA32);
    texture->Apply(false, true);
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(texture->IsUnreloadable());
    EXPECT_EQ(texture->GetTexData(), nullptr);
    ASSERT_EQ(m_Device->uploads.size(), 1u);
    EXPECT_EQ(m_Device->uploads[0].flags & 16u, 0u);

    ColorRGBAf out[4];
    LogCapture log;
    EXPECT_FALSE(texture->GetPixels(0, 0, 2, 2, 0, out));
    EXPECT_NE(log.Stop().find("is not readable, the texture memory can not be accessed from scripts"),
              std::string::npos);

    // Without force the unload is ignored, since the pixels couldn't be brought back.
    texture->UnloadFromGfxDevice(false);
    EXPECT_TRUE(m_Device->deleted.empty());
    EXPECT_TRUE(texture->IsUploaded());
    texture->UploadToGfxDevice();  // nothing to rebuild it from
    EXPECT_EQ(m_Device->uploads.size(), 1u);
    texture->UnloadFromGfxDevice(true);
    EXPECT_EQ(m_Device->deleted, std::vector<TextureID>{texture->GetTextureID()});
    DeleteObject(texture);
}

TEST_F(Texture2DTest, ALostContextUploadsEveryReloadableTextureAgainThroughTheDevice)
{
    Texture2D* small = Make(4, 4, kTexFormatRGBA32);
    Texture2D* large = Make(8, 8, kTexFormatRGBA32);
    Texture2D* pinned = Make(4, 4, kTexFormatRGBA32);
    // Loading uploads both textures, which gives the hook something to release; Apply does the
    // same for the pinned one but frees its store.
    small->AwakeFromLoad(kDidLoadFromDisk);
    large->AwakeFromLoad(kDidLoadFromDisk);
    pinned->Apply(false, true);
    m_Device->uploads.clear();

    // What the device's lost-context release calls for the textures.
    GetGfxTextureHooks().releaseAllTextureGPUData();
    // Multisets compare without regard to order and still count repeats, so a texture deleted or
    // uploaded twice would fail.
    std::multiset<TextureID> deleted(m_Device->deleted.begin(), m_Device->deleted.end());
    EXPECT_EQ(deleted, (std::multiset<TextureID>{small->GetTextureID(), large->GetTextureID()}));
    std::multiset<TextureID> uploaded;
    for (const RecordedTextureUpload& upload : m_Device->uploads)
        uploaded.insert(upload.texture);
    EXPECT_EQ(uploaded, deleted);
    EXPECT_TRUE(small->IsUploaded());
    EXPECT_TRUE(large->IsUploaded());
    // The one without a store keeps its device texture: nothing could rebuild it.
    EXPECT_TRUE(pinned->IsUploaded());
    EXPECT_EQ(uploaded.count(pinned->GetTextureID()), 0u);
    DeleteObject(small);
    DeleteObject(large);
    DeleteObject(pinned);
}

TEST_F(Texture2DTest, PixelApiMessages)
{
    Texture2D* texture = Make(4, 4, kTexFormatRGBA32, Texture2D::kMipmapFlag);
    // Created without InitTexture, it has no store, which the cases for missing data and empty
    // rectangles rely on.
    Texture2D* empty = static_cast<Texture2D*>(CreateObjectFromClassID(28, 0, kMemTexture, kCreateObjectDefault));
    empty->SetName("bare");
    Texture2D* compressed = Make(8, 8, kTexFormatDXT5);
    Texture2D* compressedMips = Make(8, 8, kTexFormatDXT5, Texture2D::kMipmapFlag);
    ColorRGBAf colours[16] = {};
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    // The image messages stop before their closing bracket and match part of the logged text. A 4
    // x 4 texture has levels 0 to 2, so level 3 is the first invalid one. Rebuilding mipmaps of a
    // compressed texture is silent when it has none. An empty rectangle is answered before the
    // pointer or the store matters: null colours and a texture without data both pass.
    const Case cases[] = {
        {"bilinear on image 1",
         [&] {
             const ColorRGBAf c = texture->GetPixelBilinear(1, 0.5f, 0.5f);
             // An undefined image still yields a colour; its parts add up to 4, as those of opaque
             // white do.
             EXPECT_EQ(c.r + c.g + c.b + c.a, 4.0f);
         },
         "GetPixelBilinear called on an undefined image (valid values are 0 - 0"},
        {"set pixel on image -1", [&] { texture->SetPixel(-1, 0, 0, colours[0]); },
         "SetPixel called on an undefined image (valid values are 0 - 0"},
        {"set pixels on level 3", [&] { texture->SetPixels(0, 0, 1, 1, 1, colours, 3); }, "Invalid mip level"},
        {"set pixels on image 2", [&] { texture->SetPixels(0, 0, 1, 1, 1, colours, 0, 2); },
         "SetPixels called on an undefined image (valid values are 0 - 0"},
        {"get pixels on image 1", [&] { EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, 0, colours, 1)); },
         "GetPixels called on an undefined image (valid values are 0 - 0"},
        {"get pixels on level -1", [&] { EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, -1, colours)); },
         "Invalid mip level"},
        {"no data", [&] { empty->SetPixel(0, 0, 0, colours[0]); }, "Texture 'bare' has no data"},
        {"set pixel on DXT5", [&] { compressed->SetPixel(0, 0, 0, colours[0]); },
         "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats"},
        {"rebuild without mipmaps", [&] { compressed->RebuildMipMap(); }, ""},
        {"rebuild DXT5 mipmaps", [&] { compressedMips->RebuildMipMap(); },
         "Rebuilding mipmaps of compressed textures is not supported"},
        {"empty rectangle writes nothing", [&] { texture->SetPixels(0, 0, 0, 3, 0, nullptr); }, ""},
        {"empty rectangle reads nothing", [&] { EXPECT_TRUE(empty->GetPixels(0, 0, 2, 0, 0, colours)); }, ""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        c.call();
        const std::string text = log.Stop();
        ExpectLogged(text, c.message, c.name);
    }
    DeleteObject(texture);
    DeleteObject(empty);
    DeleteObject(compressed);
    DeleteObject(compressedMips);
}

TEST_F(Texture2DTest, PixelsRoundTripThroughTheLevelsAndRebuiltMipmaps)
{
    Texture2D* texture = Make(4, 4, kTexFormatRGBA32, Texture2D::kMipmapFlag);
    std::vector<ColorRGBAf> red(16, ColorRGBAf(1, 0, 0, 1));
    texture->SetPixels(0, 0, 4, 4, 16, red.data());
    // Rebuilding derives the lower levels from level 0; uniform red stays exactly red, which
    // permits the exact comparison. The second argument keeps the texture readable for the calls
    // that follow.
    texture->Apply(true, false);
    ColorRGBAf level1[4];
    ASSERT_TRUE(texture->GetPixels(0, 0, 2, 2, 1, level1));
    for (const ColorRGBAf& c : level1) {
        EXPECT_EQ(c.r, 1.0f);
        EXPECT_EQ(c.g, 0.0f);
    }
    ColorRGBA32 words[16];
    ASSERT_TRUE(texture->GetPixels32(0, words, 16));
    EXPECT_EQ(words[15].r, 255);
    EXPECT_EQ(words[15].a, 255);
    LogCapture log;
    EXPECT_FALSE(texture->GetPixels32(0, words, 15));
    EXPECT_NE(log.Stop().find("GetPixels32 failed: insufficent pixel buffer size (15), must be at least 4 x 4"),
              std::string::npos);
    // The exact variant refuses a buffer that's too large as well: level 1 has 2 x 2 = 4 pixels,
    // so 5 fails.
    EXPECT_TRUE(texture->GetPixels32Exact(1, words, 4));
    EXPECT_FALSE(texture->GetPixels32Exact(1, words, 5));
    DeleteObject(texture);
}

TEST_F(Texture2DTest, CompressedPixels32NeedsTheMinimumSizeMultiple)
{
    // Level n of this texture measures 64 >> n, so level 3 is 8 x 8 and needs 64 pixels; 63 is
    // refused with the size in the message.
    Texture2D* texture = Make(64, 64, kTexFormatPVRTC_RGB4, Texture2D::kMipmapFlag);
    std::vector<ColorRGBA32> buffer(64);
    {
        LogCapture log;
        EXPECT_FALSE(texture->GetPixels32(3, buffer.data(), 63));
        EXPECT_NE(log.Stop().find("insufficent pixel buffer size (63), must be at least 8 x 8"), std::string::npos);
    }
    // Level 3 (8 x 8) decoded straight into the buffer: the same pixels as a decode of that level alone.
    LogCapture log;
    EXPECT_TRUE(texture->GetPixels32(3, buffer.data(), 64));
    EXPECT_EQ(log.Stop(), "");
    std::vector<uint8_t> expected(64 * 4);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, 8, 8, texture->GetTexData()->GetImageData(0, 3), 8,
                                              8, expected.data()));
    EXPECT_EQ(std::memcmp(buffer.data(), expected.data(), expected.size()), 0);

    // Level 5 (2 x 2) is raised to the minimum size of 8 x 8.
    std::vector<ColorRGBA32> small(64);
    // The buffer must hold 64 pixels although the level has only 4, since the required size
    // follows the raised level.
    EXPECT_TRUE(texture->GetPixels32(5, small.data(), 64));
    DeleteObject(texture);
}

TEST_F(Texture2DTest, AwakeFromLoadUploadsUnlessToldOtherwise)
{
    Texture2D* texture = Make(4, 4, kTexFormatRGBA32);
    // Mode 32 holds the upload back, and the next load mode sends it.
    texture->AwakeFromLoad(32);
    EXPECT_TRUE(m_Device->uploads.empty());
    texture->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(m_Device->uploads.size(), 1u);
    texture->AwakeFromLoad(2);  // already uploaded
    EXPECT_EQ(m_Device->uploads.size(), 1u);
    DeleteObject(texture);
}

TEST_F(Texture2DTest, LoadedTexturesAreUploadedByTheIntegrationStep)
{
    Texture2D* kept = Make(4, 4, kTexFormatRGBA32);
    Texture2D* gone = Make(4, 4, kTexFormatRGBA32);
    kept->AwakeFromLoadThreaded();
    gone->AwakeFromLoadThreaded();
    // The pending list is reached through static calls and shared by all textures, so this count
    // relies on the list being empty when the test starts.
    EXPECT_EQ(Texture2D::PendingTextureCount(), 2u);
    const TextureID keptID = kept->GetTextureID();
    DeleteObject(gone);  // its entry is cleared, not left dangling
    Texture2D::IntegrateLoadedTextures();
    EXPECT_EQ(Texture2D::PendingTextureCount(), 0u);
    ASSERT_EQ(m_Device->uploads.size(), 1u);
    EXPECT_EQ(m_Device->uploads[0].texture, keptID);
    DeleteObject(kept);
}

TEST_F(Texture2DTest, NonPowerOfTwoUsability)
{
    struct Case {
        SInt32 npot;
        bool compressedNeedsPOT;
        TextureFormat format;
        UInt32 flags;
        bool usable;
    };
    // 12 x 20 has no power-of-two side. Level 0 refuses it, level 1 accepts it without mipmaps
    // unless compressed formats need a power of two, and level 2 accepts it with mipmaps even when
    // that demand is set.
    const Case cases[] = {
        {0, false, kTexFormatRGBA32, 0, false},
        {1, false, kTexFormatRGBA32, 0, true},
        {1, false, kTexFormatRGBA32, Texture2D::kMipmapFlag, false},
        {1, true, kTexFormatETC_RGB4, 0, false},
        {1, false, kTexFormatETC_RGB4, 0, true},
        {2, true, kTexFormatETC_RGB4, Texture2D::kMipmapFlag, true},
    };
    for (const Case& c : cases) {
        Caps().npotTextures = c.npot;
        Caps().compressedNeedsPowerOfTwo = c.compressedNeedsPOT;
        Texture2D* texture = Make(12, 20, c.format, c.flags);
        EXPECT_EQ(texture->IsNonPowerOfTwoUsable(), c.usable)
            << "npot " << c.npot << " format " << c.format << " flags " << c.flags;
        DeleteObject(texture);
    }
}

TEST_F(Texture2DTest, ReadPixelsChecksClipsAndFlips)
{
    Texture2D* texture = Make(8, 8, kTexFormatRGB24);
    Texture2D* halfs = Make(4, 4, kTexFormatRGBAHalf);
    Texture2D* wrong = Make(4, 4, kTexFormatRGBA32);
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
        bool reads;
    };
    const Case cases[] = {
        {"destination beyond the width", [&] { texture->ReadPixels(0, 0, 0, 2, 2, 8, 0, false, false); },
         "Trying to read pixels out of bounds", false},
        {"negative destination", [&] { texture->ReadPixels(0, 0, 0, 2, 2, 0, -1, false, false); },
         "Trying to read pixels out of bounds", false},
        {"negative width", [&] { texture->ReadPixels(0, 0, 0, -2, 2, 0, 0, false, false); },
         "Negative read pixels rectangle width", false},
        {"negative height", [&] { texture->ReadPixels(0, 0, 0, 2, -2, 0, 0, false, false); },
         "Negative read pixels rectangle height", false},
        {"image 1", [&] { texture->ReadPixels(1, 0, 0, 2, 2, 0, 0, false, false); },
         "ReadPixels called on undefined image 1 (valid values are 0 - 0", false},
        {"RGBA32", [&] { wrong->ReadPixels(0, 0, 0, 2, 2, 0, 0, false, false); },
         "Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf", false},
        {"half floats", [&] { halfs->ReadPixels(0, 0, 0, 2, 2, 0, 0, false, false); }, "", true},
    };
    // The table runs inside a frame so that the warning about reading outside one doesn't mix with
    // the expected messages.
    m_Device->BeginFrame();
    for (const Case& c : cases) {
        m_Device->readbacks.clear();
        LogCapture log;
        c.call();
        const std::string text = log.Stop();
        ExpectLogged(text, c.message, c.name);
        // A refused call must stop before the device is asked for anything; an accepted one makes
        // exactly one readback.
        EXPECT_EQ(m_Device->readbacks.size(), c.reads ? 1u : 0u) << c.name;
    }

    // A rectangle starting left of and below the target is cut; one reaching past the image too.
    m_Device->readbacks.clear();
    // Starting at -2 cuts 9 columns to 7, and 7 columns from destination 3 would end at 10, so the
    // image's width of 8 leaves 5. Starting at -1 cuts 4 rows to 3, which end at 5 + 3 = 8 and
    // fit. The destination corner isn't moved by the cut.
    texture->ReadPixels(0, -2, -1, 9, 4, 3, 5, true, false);
    ASSERT_EQ(m_Device->readbacks.size(), 1u);
    const TextureRecordingDevice::Readback& read = m_Device->readbacks[0];
    EXPECT_EQ(read.left, 0);
    EXPECT_EQ(read.bottom, 0);
    EXPECT_EQ(read.width, 5);
    EXPECT_EQ(read.height, 3);
    EXPECT_EQ(read.destX, 3);
    EXPECT_EQ(read.destY, 5);
    // Flipped: the rows the device wrote as 1, 2, 3 now read 3, 2, 1.
    PixelImageView view;
    ASSERT_TRUE(texture->GetWritableImage(view, 0, 0));
    // Byte 9 is the first of column 3, at 3 bytes per RGB24 pixel. Row 4 lies just outside the
    // rectangle and still has the 0xCD fill.
    EXPECT_EQ(view.GetRow(5)[9], 3);
    EXPECT_EQ(view.GetRow(7)[9], 1);
    EXPECT_EQ(view.GetRow(4)[9], 0xCD);

    // Outside a frame, on the back buffer: reported, and read all the same.
    m_Device->EndFrame();
    m_Device->readbacks.clear();
    LogCapture log;
    texture->ReadPixels(0, 0, 0, 2, 2, 0, 0, false, false);
    EXPECT_NE(log.Stop().find("ReadPixels was called to read pixels from system frame buffer, while not inside "
                              "drawing frame."),
              std::string::npos);
    EXPECT_EQ(m_Device->readbacks.size(), 1u);
    DeleteObject(texture);
    DeleteObject(halfs);
    DeleteObject(wrong);
}

}  // namespace
