/*
 * Writes four differently shaped textures into one serialized file per file form, opens that file
 * again and compares what loads with the textures it came from. The written textures stay alive
 * through the comparison because their stores are the expected values. Pixel bytes are compared
 * whole, after the expected ones are adjusted for the one case in which byte order changes them.
 */
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"

#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Serialized files of 2D textures, in both byte orders, with and without type trees, read back through the
// file reader. With VEXIL_TEXTURE_FUZZ_SEEDS naming a folder the files are also written there: the seeds of
// the serialized-file fuzz target (Fuzz/Seeds/, which Tools/RunFuzzer.sh copies into its corpus).
TEST_F(Texture2DTest, SerializedFilesOfTexturesReadBackInBothByteOrders)
{
    struct Texture {
        SInt32 width, height;
        TextureFormat format;
        UInt32 flags;
        SInt32 images;
    };
    // The rows cover a mip chain, 16-bit pixels with an odd height, compressed blocks and a
    // texture of six images.
    const Texture textures[] = {{8, 8, kTexFormatRGBA32, Texture2D::kMipmapFlag, 1},
                                {6, 5, kTexFormatRGB565, 0, 1},
                                {8, 4, kTexFormatDXT1, Texture2D::kMipmapFlag, 1},
                                {4, 4, kTexFormatAlpha8, 0, 6}};
    // Null when the variable is unset; the same pointer goes to WriteAndOpen for every form.
    const char* seeds = std::getenv("VEXIL_TEXTURE_FUZZ_SEEDS");
    for (const SerializedFileTest::SerializedFileForm& form : SerializedFileTest::SerializedFileForms("texture2d")) {
        std::vector<Texture2D*> written;
        SerializedFileBuilder builder(form.options);
        for (const Texture& t : textures) {
            Texture2D* texture = Make(t.width, t.height, t.format, t.flags, t.images);
            texture->SetName("seed");
            SharedTextureData* store = texture->GetTexData();
            // The odd step 13 gives 1, 14, 27 and so on with no value repeated within 256 bytes,
            // so shifted or swapped bytes show up in the comparison.
            for (size_t i = 0; i < store->GetDataSize(); ++i)
                store->GetData()[i] = UInt8(i * 13 + 1);
            // Ids start at 1 because the size is taken before the push_back; the load loop asks
            // for i + 1 to match.
            builder.AddObject(*texture, SInt64(written.size() + 1));
            written.push_back(texture);
        }
        std::vector<UInt8> bytes;
        SerializedObjectFile* file = SerializedFileTest::WriteAndOpen(builder, seeds, form.name, bytes);
        ASSERT_NE(file, nullptr);
        for (size_t i = 0; i < written.size(); ++i) {
            Texture2D* read = static_cast<Texture2D*>(
                CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
            EXPECT_EQ(SerializedFileTest::LoadLogged(*file, SInt64(i + 1), *read), "") << form.name;
            const SharedTextureData* expected = written[i]->GetTexData();
            const SharedTextureData* result = read->GetTexData();
            ASSERT_NE(result, nullptr) << form.name << " texture " << i;
            EXPECT_EQ(result->GetWidth(), expected->GetWidth());
            EXPECT_EQ(result->GetFormat(), expected->GetFormat());
            EXPECT_EQ(result->GetImageCount(), expected->GetImageCount());
            std::vector<UInt8> pixels(result->GetData(), result->GetData() + result->GetDataSize());
            std::vector<UInt8> original(expected->GetData(), expected->GetData() + expected->GetDataSize());
            // For the first pair, 1 and 14 in the written store are expected as 14 and 1; the
            // other formats are expected unchanged in both byte orders.
            if (form.options.bigEndian && expected->GetFormat() == kTexFormatRGB565) {
                // The writer keeps the pixel bytes as they are; the big-endian reader swaps their words.
                for (size_t b = 0; b + 1 < original.size(); b += 2)
                    std::swap(original[b], original[b + 1]);
            }
            EXPECT_EQ(pixels, original) << form.name << " texture " << i;
            EXPECT_STREQ(read->GetName(), "seed");
            DeleteObject(read);
        }
        file->Release();
        for (Texture2D* texture : written)
            DeleteObject(texture);
    }
}

}  // namespace
