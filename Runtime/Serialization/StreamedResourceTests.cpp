// The streamed resource in every transfer kind, and the 8-byte reads of the cached stream.
#include "Runtime/Serialization/StreamedResource.h"

#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace SerializationTest;

namespace {

// The eight bytes of m_Size all differ, so a misplaced byte shows. m_Offset has 1 in its upper
// half and 0x23456780 in its lower, so losing either half shows too.
StreamedResource MakeResource()
{
    StreamedResource resource;
    resource.m_Source = "archive:/CAB-1234/CAB-1234.resS";
    resource.m_Offset = 0x0000000123456780ULL;  // past 4 GiB: both halves matter
    resource.m_Size = 0x00A1B2C3D4E5F607ULL;
    return resource;
}

// A resource as an older layout stored it: the offset as a 32-bit "int", no size.
struct OldStreamedResource {
    std::string m_Source;
    SInt32 m_Offset = 0;
    // The type name and field names equal the current ones, so the checked read can match the two
    // layouts; only the offset's type and the absent size differ.
    static const char* GetTypeString() { return "StreamedResource"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Source, "m_Source", 1);
        transfer.Transfer(m_Offset, "m_Offset", 1);
    }
};

class StreamedResourceTest : public ::testing::Test {
protected:
    // The checked read of a stored "int" into a UInt64 field needs the converters, so they are
    // registered before each test.
    void SetUp() override { RegisterBasicTypeConverters(); }
};

TEST_F(StreamedResourceTest, TypeTreeDescribesSourceOffsetAndSize)
{
    StreamedResource resource;
    TypeTree tree;
    GenerateTypeTree(resource, "StreamedResource", tree);
    const TypeTreeCursor root = tree.Root();
    EXPECT_STREQ("StreamedResource", root.GetTypeName());

    const TypeTreeCursor source = root.FirstChild();
    EXPECT_STREQ("m_Source", source.GetName());
    EXPECT_STREQ("string", source.GetTypeName());
    // Only the flag under test is masked out here, while the two values below must carry exactly 1
    // and so no align flag.
    EXPECT_EQ(1u, source.GetNode().m_MetaFlag & 1u);
    const TypeTreeCursor array = source.FindByPath("Array");
    EXPECT_EQ(1, array.GetNode().m_IsArray);
    EXPECT_EQ(kAlignBytesMetaFlag, array.GetNode().m_MetaFlag & kAlignBytesMetaFlag);  // aligned after the chars
    EXPECT_STREQ("char", source.FindByPath("Array.data").GetTypeName());
    EXPECT_EQ(1, source.FindByPath("Array.data").GetNode().m_ByteSize);

    struct Case {
        const char* name;
        const void* field;
    };
    // The cases stand in stored order, because the loop steps from m_Source to one next sibling
    // per case.
    const Case kValues[] = {{"m_Offset", &resource.m_Offset}, {"m_Size", &resource.m_Size}};
    TypeTreeCursor value = source;
    for (const Case& c : kValues) {
        SCOPED_TRACE(c.name);
        value = value.NextSibling();
        EXPECT_STREQ(c.name, value.GetName());
        EXPECT_STREQ("UInt64", value.GetTypeName());
        EXPECT_EQ(8, value.GetNode().m_ByteSize);
        EXPECT_EQ(1u, value.GetNode().m_MetaFlag);
        // The expected offset is measured on the live object, so the test does not depend on the
        // size of the string member or on padding.
        EXPECT_EQ(SInt32(static_cast<const char*>(c.field) - reinterpret_cast<const char*>(&resource)),
                  value.FieldOffset());
    }
    EXPECT_EQ(value, value.LastSibling());  // nothing after the size
}

TEST_F(StreamedResourceTest, EveryReadKindGivesBackWhatWasWritten)
{
    StreamedResource written = MakeResource();
    // Three characters force one padding byte: 4 for the length, 3 characters and 1 zero make 8,
    // and two 8-byte values bring the total to 24.
    written.m_Source = "abc";
    const auto [bytes, tree, swapped] = WriteInBothOrders(written, "StreamedResource");
    // Length, the characters aligned to 4, then both values in this machine's (little-endian) order.
    const UInt8 kExpected[] = {3,    0, 0, 0, 'a',  'b',  'c',  0,    0x80, 0x67, 0x45, 0x23,
                               0x01, 0, 0, 0, 0x07, 0xF6, 0xE5, 0xD4, 0xC3, 0xB2, 0xA1, 0x00};
    ASSERT_EQ(std::vector<UInt8>(kExpected, kExpected + sizeof kExpected), bytes);

    StreamedResource native, fromSwapped, checked, checkedSwapped;
    LogCapture log;
    // The result must equal the input size, which shows that the read consumed the padding and
    // both values, with nothing left over.
    EXPECT_EQ(SInt64(bytes.size()), ReadFromBytes<BinaryReadTransfer>(native, "StreamedResource", bytes));
    EXPECT_EQ(SInt64(bytes.size()), ReadFromBytes<SwappedBinaryReadTransfer>(fromSwapped, "StreamedResource", swapped));
    ReadChecked(checked, "StreamedResource", bytes, tree);
    // The same tree serves both byte orders, since it describes the layout; the flag alone tells
    // the read to swap.
    ReadChecked(checkedSwapped, "StreamedResource", swapped, tree, kSwapEndianess);
    EXPECT_EQ("", log.Stop());
    EXPECT_EQ(written, native);
    EXPECT_EQ(written, fromSwapped);
    EXPECT_EQ(written, checked);
    EXPECT_EQ(written, checkedSwapped);
}

TEST_F(StreamedResourceTest, CheckedReadConvertsOtherTypesAndKeepsMissingFields)
{
    OldStreamedResource old;
    old.m_Source = "sharedassets0.resource";
    old.m_Offset = 4096;
    const std::vector<UInt8> bytes = WriteToBytes(old, "StreamedResource");
    TypeTree stored;
    GenerateTypeTree(old, "StreamedResource", stored);

    // Starting from a filled resource tells a field left alone from one reset to its default:
    // m_Size would be 0 if the read cleared it.
    StreamedResource resource = MakeResource();
    LogCapture log;
    ReadChecked(resource, "StreamedResource", bytes, stored);
    EXPECT_EQ("", log.Stop());
    EXPECT_EQ("sharedassets0.resource", resource.m_Source);
    EXPECT_EQ(4096u, resource.m_Offset);
    EXPECT_EQ(MakeResource().m_Size, resource.m_Size);  // not stored: unchanged
}

TEST_F(StreamedResourceTest, HoldsNoReferencesToRemap)
{
    StreamedResource resource = MakeResource();
    RecordingIDFunctor functor;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    transfer.TransferRoot(resource, "StreamedResource");
    // The functor records each reference it is handed, so an empty list means that no field was
    // offered for remapping.
    EXPECT_EQ(0u, functor.visits.size());
    EXPECT_EQ(MakeResource(), resource);
}

TEST_F(StreamedResourceTest, EqualOnlyWhenAllThreeFieldsAre)
{
    const StreamedResource a = MakeResource();
    StreamedResource b = a;
    EXPECT_EQ(a, b);
    b.m_Source += "x";
    EXPECT_NE(a, b);
    b = a;
    // Flipping bit 40 changes only the upper half, 0x123456780 becoming 0x10123456780, so a
    // comparison cut to 32 bits would fail here.
    b.m_Offset ^= UInt64(1) << 40;
    EXPECT_NE(a, b);
    // Each step starts again from an equal copy, so exactly one field differs at a time.
    b = a;
    b.m_Size = 0;
    EXPECT_NE(a, b);
}

// Both helpers across the boundary of two 256-byte blocks, and at the attached range's end.
TEST(CachedReads, EightByteReadsCrossBlocksAndStayInTheRange)
{
    std::vector<UInt8> bytes(512, 0);
    const UInt64 value = 0x1122334455667788ULL;
    // Bytes 252 to 255 fall in the first block and 256 to 259 in the second, four on each side.
    memcpy(&bytes[252], &value, 8);
    // The value is stored reversed, so the swapped read must give back the original.
    const UInt64 reversed = __builtin_bswap64(value);
    memcpy(&bytes[300], &reversed, 8);
    MemoryCacheReader source(bytes);

    CacheStreamReader reader;
    // The range ends at 400 although the source holds 512 bytes, so the last read below is stopped
    // by the range and not by the end of the data.
    reader.Attach(source, 0, 400);
    UInt64 read = 0;
    ReadCached64(reader, read, 252);
    EXPECT_EQ(value, read);
    // A positioned read also moves the reader: 252 + 8 = 260.
    EXPECT_EQ(260, reader.GetPosition());
    reader.Seek(300);
    ReadCachedSwapped64(reader, read);
    EXPECT_EQ(value, read);
    EXPECT_EQ(308, reader.GetPosition());

    LogCapture log;
    // A nonzero start value shows that the failed read itself writes 0 instead of leaving the
    // variable alone.
    read = 5;
    // The read would cover 396 to 403, and the four bytes inside the range are not delivered as a
    // partial value.
    ReadCached64(reader, read, 396);  // 4 bytes past the range
    EXPECT_EQ(0u, read);
    // Asking for the position after the failure must not log the error again: the count below
    // stays at 1.
    reader.AbsolutePosition();
    EXPECT_EQ(1, LogCapture::CountOccurrences(log.Stop(), "is corrupted!"));
}

}  // namespace
