// The relocatable blob writer: block placement, pointer fields per target, byte order and the folding of
// identical data.
#include "Runtime/Serialization/OffsetBlobWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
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

// A tree of blocks for the folding cases: each block is a run of 32-bit and 64-bit values and offset pointers,
// laid out as the per-field steps lay them out; a pointer's data is its own block, folded with its stride.
struct Field {
    enum Kind { kInt32, kInt64, kPointer } kind;
    SInt64 value = 0;
    std::vector<Field> data;  // a pointer's block; empty: a null pointer
    size_t stride = 4;
};

Field I32(SInt32 value) { return {Field::kInt32, value, {}, 0}; }
Field I64(SInt64 value) { return {Field::kInt64, value, {}, 0}; }
Field Pointer(std::vector<Field> data, size_t stride) { return {Field::kPointer, 0, std::move(data), stride}; }

size_t FieldSize(const Field& field, size_t pointerSize)
{
    return field.kind == Field::kInt32 ? 4 : field.kind == Field::kInt64 ? 8 : pointerSize;
}
size_t FieldAlignment(const Field& field, size_t pointerSize)
{
    return field.kind == Field::kPointer ? std::min<size_t>(pointerSize, 8) : FieldSize(field, pointerSize);
}
size_t BlockAlignment(const std::vector<Field>& block, size_t pointerSize)
{
    size_t alignment = 1;
    for (const Field& field : block)
        alignment = std::max(alignment, FieldAlignment(field, pointerSize));
    return alignment;
}
// The block's size as a sizing walk counts it: each field at its alignment from the block's start.
size_t BlockSize(const std::vector<Field>& block, size_t pointerSize)
{
    size_t size = 0;
    for (const Field& field : block) {
        const size_t alignment = FieldAlignment(field, pointerSize);
        size = (size + alignment - 1) / alignment * alignment + FieldSize(field, pointerSize);
    }
    return size;
}

void WriteBlock(OffsetBlobWriter& writer, const std::vector<Field>& block)
{
    const size_t pointerSize = writer.GetPointerFieldSize();
    writer.Reserve(BlockSize(block, pointerSize), nullptr, BlockAlignment(block, pointerSize));
    for (const Field& field : block) {
        if (field.kind == Field::kInt32) {
            writer.Transfer(SInt32(field.value));
        } else if (field.kind == Field::kInt64) {
            writer.Transfer(field.value);
        } else {
            writer.Align(FieldAlignment(field, pointerSize));
            OffsetBlobWriter::PointerRecord record;
            writer.WriteRelativePointer(!field.data.empty(), &record, BlockAlignment(field.data, pointerSize));
            if (!field.data.empty()) {
                WriteBlock(writer, field.data);
                writer.ShareIdenticalData(record, field.stride);
            }
        }
    }
    writer.CloseBlock();
}

// Reads the block at position back through its pointers and compares every value with the tree.
void ExpectBlock(const dynamic_array<UInt8>& blob, size_t position, const std::vector<Field>& block, size_t pointerSize,
                 const std::string& path)
{
    ASSERT_LE(position + BlockSize(block, pointerSize), blob.size()) << path << " lies past the blob's end";
    size_t at = position;
    for (size_t i = 0; i < block.size(); ++i) {
        const Field& field = block[i];
        const std::string where = path + "[" + std::to_string(i) + "]";
        const size_t alignment = FieldAlignment(field, pointerSize);
        at = (at + alignment - 1) / alignment * alignment;
        SInt64 value = 0;
        if (field.kind == Field::kInt32 || (field.kind == Field::kPointer && pointerSize == 4)) {
            SInt32 narrow = 0;
            std::memcpy(&narrow, blob.data() + at, 4);
            value = narrow;
        } else {
            std::memcpy(&value, blob.data() + at, 8);
        }
        if (field.kind != Field::kPointer) {
            EXPECT_EQ(field.value, value) << where;
        } else if (field.data.empty()) {
            EXPECT_EQ(0, value) << where;
        } else {
            ASSERT_GE(SInt64(at) + value, 0) << where;
            ExpectBlock(blob, size_t(SInt64(at) + value), field.data, pointerSize, where + "->");
        }
        at += FieldSize(field, pointerSize);
    }
}

TEST(OffsetBlobWriter, FoldedDataReadsBackAsWritten)
{
    struct Case {
        const char* what;
        SInt32 target;
        std::vector<Field> root;
        bool folds;  // the blob comes out smaller than without folding
    };
    const Case cases[] = {
        // {5, p, 7, 8}: the zeros at 8 are the root's fields still to be written; folded there, the array
        // would read {7, 8}.
        {"zeros onto fields not yet written", 9, {I32(5), Pointer({I32(0), I32(0)}, 4), I32(7), I32(8)}, false},
        // {0, p}: the pointer field holds 4, so the array {0, 4} equals the bytes at 0; folded there, the
        // rewritten field would make it {0, -4}.
        {"data equal to its own pointer field", 9, {I32(0), Pointer({I32(0), I32(4)}, 4)}, false},
        // The 64-bit 5 at 16 equals the 32-bit 5 at 8 and the alignment gap behind it, which the fold cuts off.
        {"copy reaching past the truncated end", 9, {Pointer({I32(5)}, 4), Pointer({I64(5)}, 8)}, false},
        // The second block's array is folded into the first's, so its pointer holds -12; the first array's
        // third value is -12 too, but a copy there would point 12 bytes before itself.
        {"copy holding a pointer folded outside it",
         9,
         {Pointer({I32(5), I32(6), I32(-12)}, 4), Pointer({Pointer({I32(5), I32(6)}, 4)}, 4)},
         true},
        {"identical arrays", 9, {Pointer({I32(1), I32(2), I32(3)}, 4), Pointer({I32(1), I32(2), I32(3)}, 4)}, true},
        // An in-memory pointer's second 8 bytes stay zero for good: zeros may be folded onto them.
        {"zeros onto a pointer's unused half",
         OffsetBlobWriter::kInMemoryTarget,
         {Pointer({I32(0), I32(0)}, 4), I32(7), I32(8)},
         true},
        {"nested blocks with identical arrays",
         OffsetBlobWriter::kInMemoryTarget,
         {Pointer({I32(1), Pointer({I64(2), I64(3)}, 8)}, 8), Pointer({I32(1), Pointer({I64(2), I64(3)}, 8)}, 8),
          I64(0)},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic_array<UInt8> plain;
        OffsetBlobWriter plainWriter(plain, 0, c.target);
        WriteBlock(plainWriter, c.root);
        dynamic_array<UInt8> blob;
        OffsetBlobWriter writer(blob, 0, c.target);
        writer.SetReduceCopy(true);
        WriteBlock(writer, c.root);
        ExpectBlock(blob, 0, c.root, writer.GetPointerFieldSize(), "root");
        EXPECT_EQ(c.folds, blob.size() < plain.size()) << blob.size() << " bytes folded, " << plain.size() << " not";
    }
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
