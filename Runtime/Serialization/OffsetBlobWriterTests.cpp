// The relocatable blob writer: block placement, pointer fields per target, byte order and the folding of
// identical data.
#include "Runtime/Serialization/OffsetBlobWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<UInt8> Bytes(const dynamic_array<UInt8>& blob) { return std::vector<UInt8>(blob.begin(), blob.end()); }

TEST(OffsetBlobWriter, ReserveOpensAlignedZeroedBlocks)
{
    dynamic_array<UInt8> blob;
    blob.resize_initialized(13, 0xAB);
    OffsetBlobWriter writer(blob, 0, OffsetBlobWriter::kInMemoryTarget);
    writer.Reserve(6, nullptr, 8);
    ASSERT_EQ(22u, blob.size());
    for (size_t i = 13; i < 22; ++i)
        EXPECT_EQ(0, blob[i]) << i;
    EXPECT_EQ(16u, writer.GetTopPosition());
    EXPECT_FALSE(writer.IsReserveNext());
    EXPECT_EQ(0u, size_t(blob.data()) % 16);
}

struct Node {
    SInt32 value;
    const SInt32* items;  // count items
    SInt32 count;
};

// Node's size in an in-memory blob, as a sizing walk counts it: value, padding, a 16-byte pointer slot, count,
// padding to 8.
constexpr size_t kNodeBlobSize = 32;

// The field walk of Node, as the animation runtime writes its structures.
void WriteNode(OffsetBlobWriter& writer, const Node& node, OffsetBlobWriter::PointerRecord* record = nullptr)
{
    const bool opened = writer.BeginStructure(kNodeBlobSize, &node, alignof(Node));
    writer.Transfer(node.value);
    writer.Align(8);
    OffsetBlobWriter::PointerRecord local;
    writer.WriteRelativePointer(node.items != nullptr, record != nullptr ? record : &local, alignof(SInt32));
    if (node.items != nullptr) {
        // The array is one block; it opens at the blob's end because the pointer set the reserve flag.
        writer.Reserve(sizeof(SInt32) * size_t(node.count), node.items, alignof(SInt32));
        for (SInt32 i = 0; i < node.count; ++i)
            writer.Transfer(node.items[i]);
        writer.CloseBlock();
        writer.ShareIdenticalData(record != nullptr ? *record : local, sizeof(SInt32));
    }
    writer.Transfer(node.count);
    writer.EndStructure(opened);
}

TEST(OffsetBlobWriter, InMemoryPointersAreSixteenBytesAndPointAtTheirData)
{
    const SInt32 items[3] = {7, 8, 9};
    const Node node = {42, items, 3};
    dynamic_array<UInt8> blob;
    OffsetBlobWriter writer(blob, 0, OffsetBlobWriter::kInMemoryTarget);
    OffsetBlobWriter::PointerRecord record;
    WriteNode(writer, node, &record);

    // value at 0, pointer at 8 (8-byte offset + 8 skipped), count at 24; the array follows the 32-byte block.
    EXPECT_EQ(8u, record.fieldPosition);
    EXPECT_EQ(32u, record.dataStart);
    ASSERT_EQ(44u, blob.size());
    SInt64 offset = 0;
    std::memcpy(&offset, blob.data() + 8, 8);
    EXPECT_EQ(24, offset);
    EXPECT_EQ(std::vector<UInt8>(8, 0), std::vector<UInt8>(blob.begin() + 16, blob.begin() + 24));
    SInt32 count = 0;
    std::memcpy(&count, blob.data() + 24, 4);
    EXPECT_EQ(3, count);
    SInt32 first = 0;
    std::memcpy(&first, blob.data() + 8 + offset, 4);
    EXPECT_EQ(7, first);
    EXPECT_EQ(16u, writer.GetPointerFieldSize());
}

TEST(OffsetBlobWriter, NullPointerKeepsTheNextFieldInTheSameBlock)
{
    dynamic_array<UInt8> blob;
    OffsetBlobWriter writer(blob, 0, OffsetBlobWriter::kInMemoryTarget);
    writer.Reserve(32, nullptr, 8);
    OffsetBlobWriter::PointerRecord record;
    record.fieldPosition = 1;
    writer.WriteRelativePointer(false, &record, 4);
    EXPECT_EQ(OffsetBlobWriter::kNullRecord, record.fieldPosition);
    EXPECT_EQ(OffsetBlobWriter::kNullRecord, record.dataStart);
    EXPECT_EQ(OffsetBlobWriter::kNullRecord, record.sizeBefore);
    EXPECT_FALSE(writer.IsReserveNext());
    const SInt32 next = 5;
    writer.Transfer(next);
    writer.CloseBlock();
    ASSERT_EQ(32u, blob.size());
    EXPECT_EQ(std::vector<UInt8>(16, 0), std::vector<UInt8>(blob.begin(), blob.begin() + 16));
    EXPECT_EQ(5, blob[16]);
}

TEST(OffsetBlobWriter, PointerWidthAndByteOrderFollowTheTarget)
{
    struct Case {
        SInt32 target;
        UInt32 flags;
        size_t advance;
        std::vector<UInt8> offsetBytes;  // the field for an offset of 16
    };
    const Case cases[] = {
        {9, 0x200, 4, {0, 0, 0, 16}},
        {9, 0, 4, {16, 0, 0, 0}},
        {19, 0x200, 8, {0, 0, 0, 0, 0, 0, 0, 16}},
        {OffsetBlobWriter::kInMemoryTarget, 0, 16, {16, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        dynamic_array<UInt8> blob;
        OffsetBlobWriter writer(blob, c.flags, c.target);
        writer.Reserve(16, nullptr, 16);
        writer.WriteRelativePointer(true, nullptr, 4);
        EXPECT_EQ(c.advance, writer.GetTopPosition());
        EXPECT_TRUE(writer.IsReserveNext());
        EXPECT_EQ(c.offsetBytes, std::vector<UInt8>(blob.begin(), blob.begin() + c.offsetBytes.size()));
        writer.CloseBlock();
    }
    // Scalars follow the byte order too.
    dynamic_array<UInt8> blob;
    OffsetBlobWriter writer(blob, 0x200, 9);
    const UInt32 value = 0x01020304;
    writer.Transfer(value);
    EXPECT_EQ((std::vector<UInt8>{1, 2, 3, 4}), Bytes(blob));
}

TEST(OffsetBlobWriter, IdenticalDataIsFoldedIntoTheEarlierCopy)
{
    dynamic_array<UInt8> blob;
    OffsetBlobWriter writer(blob, 0, 9);
    writer.SetReduceCopy(true);
    // 20 bytes: 0..7 differ from the array, 8..19 hold it; then a 4-byte pointer at 20.
    const SInt32 prefix[2] = {100, 200};
    const SInt32 items[3] = {1, 2, 3};
    writer.Reserve(24, nullptr, 4);
    writer.Transfer(prefix[0]);
    writer.Transfer(prefix[1]);
    for (SInt32 item : items)
        writer.Transfer(item);
    OffsetBlobWriter::PointerRecord record;
    writer.WriteRelativePointer(true, &record, 4);
    writer.Reserve(sizeof(items), items, 4);
    for (SInt32 item : items)
        writer.Transfer(item);
    writer.CloseBlock();
    ASSERT_EQ(36u, blob.size());
    writer.ShareIdenticalData(record, 4);
    writer.CloseBlock();
    EXPECT_EQ(24u, blob.size());
    SInt32 offset = 0;
    std::memcpy(&offset, blob.data() + 20, 4);
    EXPECT_EQ(8 - 20, offset);

    // Without reduce-copy nothing is folded.
    dynamic_array<UInt8> plain;
    OffsetBlobWriter plainWriter(plain, 0, 9);
    plainWriter.Reserve(16, nullptr, 4);
    for (SInt32 item : items)
        plainWriter.Transfer(item);
    plainWriter.WriteRelativePointer(true, &record, 4);
    plainWriter.Reserve(sizeof(items), items, 4);
    for (SInt32 item : items)
        plainWriter.Transfer(item);
    plainWriter.CloseBlock();
    plainWriter.ShareIdenticalData(record, 4);
    EXPECT_EQ(28u, plain.size());
}

TEST(OffsetBlobWriter, WalkedTreeCopiesIntoOneAllocation)
{
    const SInt32 items[2] = {11, 22};
    const Node node = {3, items, 2};
    dynamic_array<UInt8> blob;
    OffsetBlobWriter writer(blob, 0, OffsetBlobWriter::kInMemoryTarget);
    WriteNode(writer, node);
    // The copy is relocatable: the offsets hold in any place the bytes are moved to.
    std::vector<UInt8> copy(Bytes(blob));
    SInt64 offset = 0;
    std::memcpy(&offset, copy.data() + 8, 8);
    SInt32 second = 0;
    std::memcpy(&second, copy.data() + 8 + offset + 4, 4);
    EXPECT_EQ(22, second);
}

}  // namespace
