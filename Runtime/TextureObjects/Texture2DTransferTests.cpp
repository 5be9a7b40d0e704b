/*
 * Writes textures to bytes, damages or byte-swaps those bytes where a test needs it, reads them
 * back and checks the fields, the store and the log. Native and swapped reads go straight to the
 * object, while the checked ones also follow a type tree generated from the source texture. The
 * damaged-header tests find a field by its distance from the end of the written bytes, so their
 * offsets depend on the order and size of the serialized fields. A change to those fields means
 * updating both the expected type tree and the offset table.
 */
#include "Runtime/TextureObjects/Texture2D.h"

#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

using SerializationTest::ReadKind;

class Texture2DTransfer : public Texture2DTest {
protected:
    // Skips InitTexture, so the texture has no store until a read supplies one.
    Texture2D* MakeEmpty()
    {
        return static_cast<Texture2D*>(CreateObjectFromClassID(28, 0, kMemTexture, kCreateObjectDefault));
    }

    // A texture of every field set away from its default, its bytes counting up.
    Texture2D* MakeSample(TextureFormat format, SInt32 images = 1)
    {
        Texture2D* texture = Make(6, 4, format, Texture2D::kMipmapFlag, images);
        texture->SetName("sample");
        SharedTextureData* store = texture->GetTexData();
        // The odd step 7 repeats no value within 256 bytes, so a shifted copy shows.
        for (size_t i = 0; i < store->GetDataSize(); ++i)
            store->GetData()[i] = UInt8(i * 7 + 3);
        // -0.25 is exact in binary, which lets the round trip compare the mip bias with plain
        // equality.
        texture->GetSettings() = {kTexFilterTrilinear, 5, -0.25f, kTexWrapClamp};
        texture->SetLightmapFormat(2);
        texture->SetColorSpaceNoApply(1);
        texture->SetIsReadable(false);
        return texture;
    }

    // Reads bytes already in the kind's byte order; answers what was logged.
    std::string Read(ReadKind kind, Texture2D& texture, const std::vector<UInt8>& bytes, const TypeTree& tree)
    {
        LogCapture log;
        // The two plain kinds don't use the tree. The checked ones start from its root and take
        // the swap as a flag, so the tree must describe the bytes passed in.
        if (kind == ReadKind::Native || kind == ReadKind::Swapped) {
            ObjectTest::ReadObject(texture, bytes, kind == ReadKind::Swapped);
        } else {
            MemoryCacheReader reader(bytes);
            CheckedReadTransfer transfer(tree.Root(), 0, SInt64(bytes.size()),
                                         kind == ReadKind::CheckedSwapped ? UInt32(kSwapEndianess) : 0u, kMemDefault);
            transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
            texture.VirtualRedirectTransfer(transfer);
        }
        return log.Stop();
    }

    // Offset of the header field `index` (0 m_Width, 1 m_Height, 2 m_CompleteImageSize, 3 m_TextureFormat; 5
    // m_ImageCount; 13 the image data's byte count), counted from the end of a written texture.
    static size_t HeaderOffset(const std::vector<UInt8>& bytes, size_t dataBytes, int index)
    {
        // Image bytes are padded to a multiple of 4 at the end of the stream, so 5 bytes take 8.
        const size_t blob = (dataBytes + 3) / 4 * 4;
        // Counting from the end avoids the name, whose length varies. Before the image bytes come
        // their 4-byte count and thirteen 4-byte slots from m_Width on, where the three bools
        // share slot 4. With 256 image bytes, m_Width starts 256 + 4 + 52 = 312 bytes before the
        // end.
        const size_t width = bytes.size() - blob - 4 - 13 * 4;
        const size_t offsets[] = {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52};
        return width + offsets[index];
    }
    // Writes in the machine's own byte order, so it suits native bytes and not a swapped copy;
    // memcpy avoids any alignment demand.
    static void Poke(std::vector<UInt8>& bytes, size_t offset, SInt32 value) { std::memcpy(&bytes[offset], &value, 4); }
};

TEST_F(Texture2DTransfer, TypeTreeNamesTypesAndFlags)
{
    Texture2D* texture = MakeSample(kTexFormatRGBA32);
    TypeTree tree;
    GenerateTypeTreeForObject(*texture, tree, 0);
    struct Field {
        const char* name;
        const char* type;
        UInt32 meta;
    };
    // The rows are in stream order, as the loop below steps from sibling to sibling. Renaming,
    // retyping or moving a field fails here.
    const Field expected[] = {
        {"m_Name", "string", 1},
        {"m_Width", "int", 16},
        {"m_Height", "int", 16},
        {"m_CompleteImageSize", "int", 16},
        {"m_TextureFormat", "int", 1},
        {"m_MipMap", "bool", 16},
        {"m_IsReadable", "bool", 0},
        {"m_ReadAllowed", "bool", 16},
        {"m_ImageCount", "int", 16},
        {"m_TextureDimension", "int", 1},
        {"m_TextureSettings", "GLTextureSettings", 0},
        {"m_LightmapFormat", "int", 0},
        {"m_ColorSpace", "int", 0},
        {"image data", "TypelessData", 1},
    };
    TypeTreeCursor root = tree.Root();
    EXPECT_STREQ(root.GetTypeName(), "Texture2D");
    TypeTreeCursor field = root.FirstChild();
    for (const Field& f : expected) {
        ASSERT_FALSE(field.IsNull()) << f.name;
        EXPECT_STREQ(field.GetName(), f.name);
        EXPECT_STREQ(field.GetTypeName(), f.type) << f.name;
        // Only the low byte of the flags is compared; higher bits may differ without failing.
        EXPECT_EQ(field.GetNode().m_MetaFlag & 0xFFu, f.meta) << f.name;
        if (std::string(f.name) == "m_TextureSettings") {
            const char* names[] = {"m_FilterMode", "m_Aniso", "m_MipBias", "m_WrapMode"};
            const char* types[] = {"int", "int", "float", "int"};
            TypeTreeCursor setting = field.FirstChild();
            for (int i = 0; i < 4; ++i, setting = setting.NextSibling()) {
                ASSERT_FALSE(setting.IsNull());
                EXPECT_STREQ(setting.GetName(), names[i]);
                EXPECT_STREQ(setting.GetTypeName(), types[i]);
            }
        }
        field = field.NextSibling();
    }
    // No sibling may follow the last row, so an added field is caught too.
    EXPECT_TRUE(field.IsNull());
    DeleteObject(texture);
}

// Written natively, then read by every kind: the swapped kinds read a copy turned into the other byte order by
// its type tree, whose 16- and 32-bit pixels a big-endian writer would have stored reversed too.
TEST_F(Texture2DTransfer, RoundTripsInBothByteOrdersAndThroughTheCheckedReader)
{
    struct Case {
        TextureFormat format;
        size_t word;  // the pixel word the byte order reverses; 1 when none
    };
    // Two images of 6 x 4 with mipmaps in each format. Words of 2 and 4 bytes are turned by the
    // swapping readers, while RGBA32 and DXT1 are plain bytes to them and stay.
    const Case cases[] = {{kTexFormatRGB565, 2}, {kTexFormatARGB4444, 2}, {kTexFormatRGBA4444, 2},
                          {TextureFormat(6), 4}, {kTexFormatRGBA32, 1},   {kTexFormatDXT1, 1}};
    for (const Case& c : cases) {
        Texture2D* source = MakeSample(c.format, 2);
        const SharedTextureData* store = source->GetTexData();
        const std::vector<UInt8> pixels(store->GetData(), store->GetData() + store->GetDataSize());
        const std::vector<UInt8> native = ObjectTest::WriteObject(*source);
        TypeTree tree;
        GenerateTypeTreeForObject(*source, tree, 0);
        std::vector<UInt8> swapped = native;
        // This turns the fields but leaves the pixel words as they were, so the loop below has to
        // turn those.
        SerializationTest::SwapBytesByTypeTree(tree, swapped);
        const size_t imageStart = native.size() - (pixels.size() + 3) / 4 * 4;
        // With a word of 2 the bytes 3, 10 become 10, 3; with 4, the bytes 3, 10, 17, 24 become
        // 24, 17, 10, 3. A word of 1 ends the loop at once, and the padding after the pixels isn't
        // touched.
        for (size_t i = imageStart; c.word > 1 && i + c.word <= imageStart + pixels.size(); i += c.word)
            std::reverse(swapped.begin() + std::ptrdiff_t(i), swapped.begin() + std::ptrdiff_t(i + c.word));

        for (ReadKind kind : SerializationTest::kReadKinds) {
            const char* name = SerializationTest::ReadKindName(kind);
            Texture2D* read = MakeEmpty();
            const std::string log = Read(kind, *read, SerializationTest::IsSwappedKind(kind) ? swapped : native, tree);
            EXPECT_EQ(log, "") << name << " format " << c.format;
            const SharedTextureData* result = read->GetTexData();
            ASSERT_NE(result, nullptr) << name;
            EXPECT_EQ(result->GetWidth(), 6);
            EXPECT_EQ(result->GetHeight(), 4);
            EXPECT_EQ(result->GetFormat(), c.format);
            EXPECT_EQ(result->GetImageCount(), 2);
            EXPECT_EQ(result->GetImageSize(), store->GetImageSize());
            EXPECT_TRUE(result->HasMipMap());
            EXPECT_EQ(std::vector<UInt8>(result->GetData(), result->GetData() + result->GetDataSize()), pixels)
                << name << " format " << c.format;
            EXPECT_STREQ(read->GetName(), "sample");
            EXPECT_FALSE(read->IsReadable());
            EXPECT_EQ(read->GetDimension(), kTexDim2D);
            EXPECT_EQ(read->GetSettings().m_FilterMode, kTexFilterTrilinear);
            EXPECT_EQ(read->GetSettings().m_Aniso, 5);
            EXPECT_EQ(read->GetSettings().m_MipBias, -0.25f);
            EXPECT_EQ(read->GetSettings().m_WrapMode, kTexWrapClamp);
            EXPECT_EQ(read->GetLightmapFormat(), 2);
            EXPECT_EQ(read->GetColorSpace(), kTexColorSpaceSRGB);
            EXPECT_EQ(read->GetDataWidth(), 6);
            EXPECT_EQ(read->CountMipmaps(), source->CountMipmaps());  // from the device size: DXT1 counts 8 x 4
            EXPECT_TRUE(m_Device->uploads.empty()) << "reading uploads nothing";
            // Written again, the bytes are the same.
            EXPECT_EQ(ObjectTest::WriteObject(*read), native) << name;
            DeleteObject(read);
        }
        DeleteObject(source);
    }
}

TEST_F(Texture2DTransfer, TextureWithoutStoreWritesZerosAndReadsBackEmpty)
{
    Texture2D* empty = MakeEmpty();
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*empty);
    // These are the slots for width, height, image size, format, image count and byte count; a
    // data size of 0 puts m_Width 56 bytes before the end.
    for (int field : {0, 1, 2, 3, 5, 13})
        EXPECT_EQ(std::memcmp(&bytes[HeaderOffset(bytes, 0, field)], "\0\0\0\0", 4), 0) << field;
    EXPECT_EQ(bytes[HeaderOffset(bytes, 0, 4)], 0);  // m_MipMap
    // Starts with a store of its own, so the null check afterwards proves that the read removed
    // it.
    Texture2D* read = Make(2, 2, kTexFormatRGBA32);
    LogCapture log;
    ObjectTest::ReadObject(*read, bytes, false);
    EXPECT_EQ(log.Stop(), "");
    EXPECT_EQ(read->GetTexData(), nullptr);
    EXPECT_EQ(read->GetDataWidth(), 0);
    DeleteObject(empty);
    DeleteObject(read);
}

// A header that disagrees with its images leaves an empty texture and an error, never a store whose levels
// lie past its bytes; the reader stays in step with the stream.
TEST_F(Texture2DTransfer, InconsistentHeadersLeaveAnEmptyTexture)
{
    Texture2D* source = Make(8, 8, kTexFormatRGBA32, Texture2D::kMipmapFlag);
    // 64 + 16 + 4 + 1 pixels of 4 bytes make 340 bytes, the figure the damaged headers no longer
    // agree with.
    const SInt32 dataBytes = SInt32(source->GetTexData()->GetDataSize());
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*source);
    TypeTree tree;
    GenerateTypeTreeForObject(*source, tree, 0);
    struct Case {
        const char* name;
        int field;
        SInt32 value;
    };
    // Each row changes one header field and leaves the rest valid. A width of 64 needs 64 * 8 * 4
    // = 2048 bytes for the first level alone, and two images need 680, against 340 present. The
    // huge image size lies just below the signed 32-bit limit, where adding 16 more would
    // overflow.
    const Case cases[] = {
        {"width beyond 16384", 0, 16385},
        {"negative height", 1, -8},
        {"larger width than the images hold", 0, 64},
        {"image size below the levels'", 2, 64},
        {"invalid format", 3, 99},
        {"no images", 5, 0},
        {"more images than bytes", 5, 2},
        {"negative image count", 5, -1},
        {"huge image size", 2, 0x7FFFFFF0},
        {"no image bytes", 13, 0},
    };
    for (const Case& c : cases) {
        std::vector<UInt8> damaged = bytes;
        Poke(damaged, HeaderOffset(damaged, size_t(dataBytes), c.field), c.value);
        for (ReadKind kind : {ReadKind::Native, ReadKind::Checked}) {
            // It has a store before the read, so finding none afterwards shows that a rejected
            // header also drops the old pixels.
            Texture2D* read = Make(4, 4, kTexFormatRGBA32);
            const std::string log = Read(kind, *read, damaged, tree);
            EXPECT_NE(log.find("has corrupt data"), std::string::npos)
                << c.name << " " << SerializationTest::ReadKindName(kind) << ": " << log;
            EXPECT_EQ(read->GetTexData(), nullptr) << c.name;
            EXPECT_EQ(read->GetDataWidth(), 0) << c.name;
            ColorRGBAf colour[1];
            // An empty texture must still answer later calls: reading pixels fails and uploading
            // sends nothing.
            EXPECT_FALSE(read->GetPixels(0, 0, 1, 1, 0, colour)) << c.name;
            read->UploadTexture(false);
            EXPECT_TRUE(m_Device->uploads.empty()) << c.name;
            DeleteObject(read);
        }
    }
    DeleteObject(source);
}

// A header with one side zero and the other not is damaged, not an empty texture: the all-zero header of a
// texture without a store reads back empty in silence (TextureWithoutStoreWritesZerosAndReadsBackEmpty).
TEST_F(Texture2DTransfer, AZeroSideBesideAnotherIsReportedByName)
{
    Texture2D* source = Make(8, 8, kTexFormatRGBA32);
    source->SetName("flat");
    const SInt32 dataBytes = SInt32(source->GetTexData()->GetDataSize());
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*source);
    TypeTree tree;
    GenerateTypeTreeForObject(*source, tree, 0);
    struct Case {
        const char* name;
        SInt32 width, height;
        bool keepImages;  // else the image size, the byte count and the bytes are zero
    };
    // The first two rows claim no image bytes at all, the last two keep the 256 bytes of 8 x 8; a
    // lone zero side is an error either way.
    const Case cases[] = {
        {"width 0, height 8, no bytes", 0, 8, false},
        {"width 8, height 0, no bytes", 8, 0, false},
        {"width 0 over the bytes of 8 x 8", 0, 8, true},
        {"height 0 over the bytes of 8 x 8", 8, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<UInt8> damaged = bytes;
        Poke(damaged, HeaderOffset(damaged, size_t(dataBytes), 0), c.width);
        Poke(damaged, HeaderOffset(damaged, size_t(dataBytes), 1), c.height);
        if (!c.keepImages) {
            Poke(damaged, HeaderOffset(damaged, size_t(dataBytes), 2), 0);
            Poke(damaged, HeaderOffset(damaged, size_t(dataBytes), 13), 0);
            // The cut comes last, because offsets are counted from the end and would be wrong in a
            // shortened buffer. The new size is worked out on the full buffer and keeps everything
            // through the 4-byte count.
            damaged.resize(HeaderOffset(damaged, size_t(dataBytes), 13) + 4);
        }
        for (ReadKind kind : {ReadKind::Native, ReadKind::Checked}) {
            SCOPED_TRACE(std::string(c.name) + " " + SerializationTest::ReadKindName(kind));
            Texture2D* read = Make(4, 4, kTexFormatRGBA32);
            read->SetName("flat");
            const std::string log = Read(kind, *read, damaged, tree);
            EXPECT_NE(log.find("Texture2D 'flat' has corrupt data"), std::string::npos) << log;
            EXPECT_EQ(read->GetTexData(), nullptr);
            EXPECT_EQ(read->GetDataWidth(), 0);
            EXPECT_EQ(read->GetDataHeight(), 0);
            DeleteObject(read);
        }
    }
    DeleteObject(source);
}

TEST_F(Texture2DTransfer, StoredDimensionOutsideTheDevicesTablesReadsAs2D)
{
    Texture2D* source = Make(4, 4, kTexFormatRGBA32);
    const size_t dataBytes = source->GetTexData()->GetDataSize();
    std::vector<UInt8> bytes = ObjectTest::WriteObject(*source);
    for (SInt32 stored : {1, 99, -3}) {
        // Slot 6 is m_TextureDimension. The same bytes are used again, each value overwriting the
        // one before.
        Poke(bytes, HeaderOffset(bytes, dataBytes, 6), stored);
        Texture2D* read = MakeEmpty();
        ObjectTest::ReadObject(*read, bytes, false);
        read->UploadTexture(false);
        EXPECT_EQ(read->GetDimension(), kTexDim2D) << stored;
        DeleteObject(read);
    }
    DeleteObject(source);
}

TEST_F(Texture2DTransfer, ReadingAgainReleasesTheFirstStore)
{
    Texture2D* source = MakeSample(kTexFormatRGB24);
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*source);
    Texture2D* read = MakeEmpty();
    ObjectTest::ReadObject(*read, bytes, false);
    SharedTextureData* first = read->GetTexData();
    ASSERT_NE(first, nullptr);
    // Keeps the first store alive past the second read, so its count can be read and the new store
    // can't land at the same address.
    first->AddReference();
    ObjectTest::ReadObject(*read, bytes, false);
    EXPECT_NE(read->GetTexData(), first);
    EXPECT_EQ(first->GetRefCount(), 1);  // only the test's reference is left
    first->Release();
    DeleteObject(source);
    DeleteObject(read);
}

TEST_F(Texture2DTransfer, WritingAClonedTextureLeavesTheOtherHolderItsStore)
{
    Texture2D* source = MakeSample(kTexFormatRGBA32);
    SharedTextureData* shared = source->GetTexData();
    shared->AddReference();  // as a copy in memory would share it
    // Writing for a copy gives the source a store of its own, and the other holder then has the
    // old one to itself.
    ObjectTest::WriteObject(*source, kSerializeForCopy);
    EXPECT_NE(source->GetTexData(), shared);
    EXPECT_EQ(shared->GetRefCount(), 1);
    shared->Release();
    DeleteObject(source);
}

}  // namespace
