/*
 * Runs cubemaps against a test device that records each cube upload, and captures the console to
 * check which refusal was logged. The cases cover creation, upload, mip rebuilding, and writing
 * and reading back. Wrong shapes are produced in two ways: by calling the base class's initializer
 * directly, and by patching single fields in the bytes of a correctly written cube. The second way
 * depends on fixed byte offsets, so a change to the stored layout has to be followed here.
 */
#include "Runtime/TextureObjects/Cubemap.h"

#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class CubemapTest : public Texture2DTest {
protected:
    Cubemap* MakeCube(SInt32 size, TextureFormat format = kTexFormatRGBA32, UInt32 flags = Texture2D::kMipmapFlag)
    {
        Cubemap* cube = MakeEmptyCube();
        EXPECT_TRUE(cube->InitTexture(size, size, format, flags));
        return cube;
    }
    Cubemap* MakeEmptyCube() { return MakeTextureObject<Cubemap>("cube"); }
};

TEST_F(CubemapTest, InitTextureMakesSixSquareFacesAndRefusesOtherShapes)
{
    Cubemap* cube = MakeEmptyCube();
    ConsoleCapture console;
    // Both sides are powers of two, so this call gets past the first check and reaches the one for
    // square faces.
    EXPECT_FALSE(cube->InitTexture(128, 64, kTexFormatRGBA32));
    EXPECT_TRUE(console.Contains("Cubemap faces must be square"));
    // The reverse case: square, but 100 is not a power of two.
    EXPECT_FALSE(cube->InitTexture(100, 100, kTexFormatRGBA32));
    EXPECT_TRUE(console.Contains("Texture has non-power of two size"));
    EXPECT_EQ(cube->GetTexData(), nullptr);

    // The image count asked for is replaced by six.
    ASSERT_TRUE(cube->InitTexture(256, 256, kTexFormatRGBA32, Texture2D::kMipmapFlag, 1, 0));
    EXPECT_EQ(cube->GetImageCount(), 6);
    EXPECT_EQ(cube->GetTexData()->GetDataSize(),
              size_t(6) * size_t(CalculateImageMipMapSize(256, 256, kTexFormatRGBA32)));
    EXPECT_EQ(cube->GetDimension(), kTexDimCUBE);
    EXPECT_EQ(cube->GetSourceTextures().size(), 6u);
    DeleteObject(cube);
}

TEST_F(CubemapTest, UploadSendsSixFacesAsOneCubeAndClamps)
{
    Cubemap* cube = MakeCube(32);
    // Set to repeat so that the clamp seen after the upload can only come from the upload itself.
    cube->GetSettings().m_WrapMode = kTexWrapRepeat;
    cube->UploadTexture(false);
    ASSERT_EQ(m_Device->cubeUploads.size(), 1u);
    const auto& upload = m_Device->cubeUploads[0];
    const SInt32 face = CalculateImageMipMapSize(32, 32, kTexFormatRGBA32);
    EXPECT_EQ(upload.texture, cube->GetTextureID());
    EXPECT_EQ(upload.faceSize, face);
    EXPECT_EQ(upload.totalSize, 6 * face);
    EXPECT_EQ(upload.size, 32);
    // Six levels: 32, 16, 8, 4, 2 and 1. That this equals the face count is a coincidence of the
    // size chosen.
    EXPECT_EQ(upload.mipCount, 6);
    EXPECT_EQ(upload.flags, 3u);
    EXPECT_EQ(cube->GetSettings().m_WrapMode, kTexWrapClamp);
    EXPECT_TRUE(cube->IsUploaded());
    // The same call now sends 1 instead of 3, since the texture is already marked uploaded;
    // forcing it brings 3 back.
    cube->UploadTexture(false);
    EXPECT_EQ(m_Device->cubeUploads.back().flags, 1u);
    cube->UploadTexture(true);
    EXPECT_EQ(m_Device->cubeUploads.back().flags, 3u);

    // Not readable: the pixels go with the upload and a later awakening does not upload again.
    cube->SetIsReadable(false);
    cube->UploadTexture(false);
    EXPECT_EQ(cube->GetTexData(), nullptr);
    const size_t uploads = m_Device->cubeUploads.size();
    cube->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(m_Device->cubeUploads.size(), uploads);
    DeleteObject(cube);
}

TEST_F(CubemapTest, AStoreOfAnotherShapeIsNeitherUploadedNorRebuilt)
{
    Cubemap* cube = MakeEmptyCube();
    // The qualified call bypasses the cubemap's override, which would have replaced the count of 1
    // by six.
    ASSERT_TRUE(cube->Texture2D::InitTexture(16, 16, kTexFormatRGBA32, Texture2D::kMipmapFlag, 1));
    ConsoleCapture console;
    cube->UploadTexture(true);
    EXPECT_TRUE(console.Contains("GetGLWidth() != GetGLHeight() || GetImageCount() != 6"));
    EXPECT_TRUE(m_Device->cubeUploads.empty());
    cube->RebuildMipMap();
    EXPECT_TRUE(console.Contains("Cubemap must have 6 faces"));

    // This cube has a valid shape, so only its compressed format can stop the rebuild.
    Cubemap* compressed = MakeCube(16, kTexFormatDXT1);
    compressed->RebuildMipMap();
    EXPECT_TRUE(console.Contains("Rebuilding mipmaps of compressed textures is not supported"));
    DeleteObject(cube);
    DeleteObject(compressed);
}

TEST_F(CubemapTest, RebuildMipMapRegeneratesEveryFaceFromItsTopLevel)
{
    Cubemap* cube = MakeCube(4);
    SharedTextureData* store = cube->GetTexData();
    for (int face = 0; face < 6; ++face) {
        uint8_t* top = store->GetImageData(face, 0);
        for (int i = 0; i < 4 * 4; ++i) {
            // Each face gets one solid colour of its own, from (0, 255, 0) to (200, 55, 5).
            // Averaging equal texels changes nothing, so the smallest level must match exactly,
            // and a mix-up between faces would show.
            const uint8_t texel[4] = {uint8_t(face * 40), uint8_t(255 - face * 40), uint8_t(face), 255};
            std::memcpy(top + i * 4, texel, 4);
        }
    }
    cube->RebuildMipMap();
    for (int face = 0; face < 6; ++face) {
        // Level 2 of a 4x4 face is its single 1x1 texel. The pointer was taken before the rebuild,
        // so the test counts on an unshared store staying in place.
        const uint8_t* last = store->GetImageData(face, 2);
        EXPECT_EQ(last[0], face * 40) << face;
        EXPECT_EQ(last[1], 255 - face * 40) << face;
        EXPECT_EQ(last[2], face) << face;
    }
    DeleteObject(cube);
}

TEST_F(CubemapTest, SourceTexturesRoundTripAndAStoredShapeOtherThanSixSquareFacesReadsEmpty)
{
    Cubemap* cube = MakeCube(8);
    Texture2D* sources[3] = {Make(4, 4, kTexFormatRGBA32), Make(4, 4, kTexFormatRGBA32), Make(4, 4, kTexFormatRGBA32)};
    // Replaces the six entries a new cube starts with by three, which shows that the list's length
    // is stored too and need not be six.
    cube->GetSourceTextures().assign(sources, sources + 3);
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*cube);
    Cubemap* read = MakeEmptyCube();
    ObjectTest::ReadObject(*read, bytes, false);
    ASSERT_EQ(read->GetSourceTextures().size(), 3u);
    EXPECT_EQ(read->GetSourceTextures()[2].GetInstanceID(), sources[2]->GetInstanceID());
    EXPECT_EQ(read->GetImageCount(), 6);
    EXPECT_EQ(read->GetDataWidth(), 8);

    // The header follows the name ("cube": 4 + 4 bytes): width, height, complete image size, format, three flags
    // and padding, then the image count.
    SInt32 storedWidth = 0;
    std::memcpy(&storedWidth, &bytes[8], 4);
    // Guards the offsets used below: if the width is no longer at byte 8, the test ends here
    // instead of damaging some other field.
    ASSERT_EQ(storedWidth, 8);
    struct Case {
        const char* name;
        size_t offset;
        SInt32 value;
    };
    const SInt32 face = CalculateImageMipMapSize(8, 8, kTexFormatRGBA32);
    // Each case breaks one rule. With the width at 8, a height of 4 leaves two powers of two that
    // differ, while a width of 6 fails the power-of-two test (6 & 5 is 4). The last size is 4
    // bytes short of one face with its mips.
    const Case cases[] = {
        {"one image of six faces' bytes", 28, 1},
        {"faces not square", 12, 4},
        {"no power of two", 8, 6},
        {"complete size below the levels", 16, face - 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UInt8> damaged = bytes;
        SInt32 value = c.value;
        if (std::string(c.name) == "one image of six faces' bytes") {
            // Keep the byte count consistent with the header: one image of all six faces' bytes.
            const SInt32 size = 6 * face;
            std::memcpy(&damaged[16], &size, 4);
        }
        std::memcpy(&damaged[c.offset], &value, 4);
        // Starts with a valid 4x4 store, so the null store expected after the read shows that the
        // old pixels were dropped as well.
        Cubemap* corrupt = MakeCube(4);
        ConsoleCapture console;
        ObjectTest::ReadObject(*corrupt, damaged, false);
        EXPECT_TRUE(console.Contains("Cubemap 'cube' has corrupt data")) << console.Text();
        EXPECT_EQ(corrupt->GetTexData(), nullptr);
        // With no store the upload stops at its shape check. The list covers the whole test, so it
        // also shows that no earlier step uploaded a cube.
        corrupt->UploadTexture(false);
        EXPECT_TRUE(m_Device->cubeUploads.empty());
        DeleteObject(corrupt);
    }
    DeleteObject(cube);
    DeleteObject(read);
    for (Texture2D* source : sources)
        DeleteObject(source);
}

}  // namespace
