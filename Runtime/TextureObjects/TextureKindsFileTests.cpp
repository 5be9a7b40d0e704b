/*
 * One object of each kind is filled with recognisable values, serialized together, read back from
 * the file and compared with its original. The whole round trip repeats for each file form, with
 * fresh objects every time. The originals have to outlive the comparisons, since their stores and
 * geometry serve as the expected values.
 */
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/Sprite.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"
#include "Runtime/TextureObjects/Texture3D.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Serialized files of a render texture, a cube map, a volume texture and a sprite, in both byte orders, with and without
// type trees, read back through the file reader. With VEXIL_TEXTURE_FUZZ_SEEDS naming a folder the files are
// also written there as seeds of the serialized-file fuzz target (Fuzz/Seeds/).
TEST_F(Texture2DTest, SerializedFilesOfRenderTexturesCubemapsVolumesAndSpritesReadBack)
{
    // Null when the variable is not set; it is handed on to WriteAndOpen as it is.
    const char* seeds = std::getenv("VEXIL_TEXTURE_FUZZ_SEEDS");
    for (const SerializedFileTest::SerializedFileForm& form : SerializedFileTest::SerializedFileForms("texturekinds")) {
        SCOPED_TRACE(form.name);
        RenderTexture* target = MakeTextureObject<RenderTexture>();
        // The values set here are repeated as literals in the checks after reading, so the two
        // places must change together.
        target->SetWidth(128);
        target->SetHeight(64);
        target->SetAntiAliasing(4);
        target->SetDepthFormat(kDepthFormat16);
        target->SetColorFormat(kRTFormatARGBHalf);
        Cubemap* cube = MakeTextureObject<Cubemap>();
        ASSERT_TRUE(cube->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapFlag));
        // The pattern wraps at 256, and because 5 is odd it repeats only every 256 bytes. Data
        // shifted by a few bytes would therefore fail the comparison. The volume's pattern below
        // uses 11 in the same way.
        for (size_t i = 0; i < cube->GetTexData()->GetDataSize(); ++i)
            cube->GetTexData()->GetData()[i] = UInt8(i * 5 + 2);
        Texture3D* volume = MakeTextureObject<Texture3D>();
        ASSERT_TRUE(volume->InitTexture(4, 4, 2, kTexFormatARGB32, true));
        // GetData gives read-only bytes, so the cast is what lets the test write the pattern
        // straight into the volume's own store.
        for (uint32_t i = 0; i < volume->GetDataSize(); ++i)
            const_cast<uint8_t*>(volume->GetData())[i] = UInt8(i * 11 + 7);
        Sprite* sprite = static_cast<Sprite*>(
            CreateObjectFromClassID(Sprite::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
        ASSERT_TRUE(sprite->Initialize(nullptr, Rectf(2, 3, 40, 20), Vector2f(0.25f, 0.75f), 32.0f, 1,
                                       kSpriteMeshTypeFullRect, Vector4f(1, 2, 3, 4)));
        // The order matters: it sets the file identifiers below and the index at which each object
        // is read back, and the casts after reading rely on it.
        Object* objects[] = {target, cube, volume, sprite};

        SerializedFileBuilder builder(form.options);
        for (size_t i = 0; i < 4; ++i) {
            static_cast<NamedObject*>(objects[i])->SetName("seed");
            // Identifiers run from 1 to 4, one above the array index.
            builder.AddObject(*objects[i], SInt64(i + 1));
        }
        std::vector<UInt8> bytes;
        SerializedObjectFile* file = SerializedFileTest::WriteAndOpen(builder, seeds, form.name, bytes);
        ASSERT_NE(file, nullptr);
        const std::vector<Object*> read = SerializedFileTest::ReadEachBack(*file, objects, kMemTexture);
        const RenderTexture& readTarget = *static_cast<RenderTexture*>(read[0]);
        EXPECT_EQ(readTarget.GetWidth(), 128);
        EXPECT_EQ(readTarget.GetHeight(), 64);
        EXPECT_EQ(readTarget.GetAntiAliasing(), 4);
        EXPECT_EQ(readTarget.GetDepthFormat(), kDepthFormat16);
        EXPECT_EQ(readTarget.GetColorFormat(), kRTFormatARGBHalf);
        const Cubemap& readCube = *static_cast<Cubemap*>(read[1]);
        // Asserted before the comparison below, which would otherwise read through a null pointer.
        ASSERT_NE(readCube.GetTexData(), nullptr);
        EXPECT_EQ(readCube.GetImageCount(), 6);
        EXPECT_EQ(std::memcmp(readCube.GetTexData()->GetData(), cube->GetTexData()->GetData(),
                              cube->GetTexData()->GetDataSize()),
                  0);
        // One entry for each of the six faces.
        EXPECT_EQ(readCube.GetSourceTextures().size(), 6u);
        const Texture3D& readVolume = *static_cast<Texture3D*>(read[2]);
        // The sizes must agree before the byte comparison, which reads that many bytes from both
        // volumes.
        ASSERT_EQ(readVolume.GetDataSize(), volume->GetDataSize());
        EXPECT_EQ(readVolume.GetDepth(), 2);
        EXPECT_TRUE(readVolume.HasMipMap());
        EXPECT_EQ(std::memcmp(readVolume.GetData(), volume->GetData(), volume->GetDataSize()), 0);
        const Sprite& readSprite = *static_cast<Sprite*>(read[3]);
        EXPECT_EQ(readSprite.GetRect(), sprite->GetRect());
        EXPECT_EQ(readSprite.GetPixelsToUnits(), 32.0f);
        EXPECT_EQ(readSprite.GetRenderData().indices, sprite->GetRenderData().indices);
        // A full-rectangle mesh has four corners; the assertion also protects the access to vertex
        // 1.
        ASSERT_EQ(readSprite.GetRenderData().vertices.size(), 4u);
        EXPECT_EQ(readSprite.GetRenderData().vertices[1].pos, sprite->GetRenderData().vertices[1].pos);
        // The file is let go before the objects read from it are deleted. Both sets are deleted in
        // every pass, so the next form starts without them.
        file->Release();
        for (Object* object : read)
            DeleteObject(object);
        for (Object* object : objects)
            DeleteObject(object);
    }
}

}  // namespace
