// The block-cached streams under every transfer: block crossings, the bounds check, bulk copies.
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheStreamReader.h"
#include "Runtime/Serialization/CacheStreamWriter.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/ResourceImage.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace CacheStreamTestsFile {

using namespace SerializationTest;

namespace {
std::vector<UInt8> CountingBytes(size_t size)
{
    std::vector<UInt8> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = UInt8(i * 7 + 3);
    return bytes;
}

// A memory source that records how it was used.
class RecordingReader : public CacheReaderBase {
public:
    explicit RecordingReader(const std::vector<UInt8>& data) : m_Memory(data) {}
    void CopyBytes(void* destination, SInt64 position, SInt64 size) override
    {
        copied += size;
        m_Memory.CopyBytes(destination, position, size);
    }
    void AcquireBlock(SInt32 block, const UInt8*& begin, const UInt8*& end) override
    {
        acquired.push_back(block);
        m_Memory.AcquireBlock(block, begin, end);
    }
    void ReleaseBlock(SInt32 block) override { m_Memory.ReleaseBlock(block); }
    SInt32 BlockSize() const override { return m_Memory.BlockSize(); }
    std::string SourceName() const override { return "recording"; }
    SInt64 TotalLength() const override { return m_Memory.TotalLength(); }

    SInt64 copied = 0;
    std::vector<SInt32> acquired;

private:
    MemoryCacheReader m_Memory;
};

const char kCorrupted[] =
    "The file 'MemoryStream' is corrupted! Remove it and launch vexil again!\n[Position out of bounds!]";
}  // namespace

TEST(CacheStreamReader, AttachLocksTheBlockOfTheStart)
{
    std::vector<UInt8> bytes = CountingBytes(1000);
    RecordingReader source(bytes);
    CacheStreamReader reader;
    reader.Attach(source, 300, 100);
    EXPECT_EQ((std::vector<SInt32>{1}), source.acquired);
    EXPECT_EQ(300, reader.GetPosition());
    UInt8 value;
    reader.Read(value);
    EXPECT_EQ(bytes[300], value);
    EXPECT_EQ(301, reader.AbsolutePosition());
}

TEST(CacheStreamReader, ValueAcrossABlockBoundaryComesFromBothBlocks)
{
    std::vector<UInt8> bytes = CountingBytes(600);
    MemoryCacheReader source(bytes);
    CacheStreamReader reader;
    reader.Attach(source, 0, 600);
    reader.Seek(254);
    UInt32 value;
    reader.Read(value);
    UInt32 expected;
    memcpy(&expected, bytes.data() + 254, 4);
    EXPECT_EQ(expected, value);
    EXPECT_EQ(258, reader.GetPosition());
    // Positioned reads before the locked block are served from the right block.
    UInt16 early;
    reader.ReadAt(early, 10);
    EXPECT_EQ(UInt16(bytes[10] | bytes[11] << 8), early);
    EXPECT_EQ(12, reader.GetPosition());
    reader.ReadAt(value, 510);
    memcpy(&expected, bytes.data() + 510, 4);
    EXPECT_EQ(expected, value);
    EXPECT_FALSE(reader.IsOutOfBounds());
    reader.Detach();
    EXPECT_EQ(0, source.GetLockCount());
}

TEST(CacheStreamReader, ReadsOutsideTheRangeAreZeroAndLoggedOncePerReader)
{
    std::vector<UInt8> bytes = CountingBytes(400);
    MemoryCacheReader source(bytes);
    struct Case {
        const char* what;
        SInt64 position;
    };
    // The object lies at [100, 120): a value ending past it, one starting before it, one past the source.
    const Case kCases[] = {{"past the range end", 118}, {"before the range start", 96}, {"past the source", 398}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        CacheStreamReader reader;
        reader.Attach(source, 100, c.position >= 398 ? 300 : 20);
        LogCapture log;
        UInt32 value = 0xFFFFFFFF;
        reader.ReadAt(value, c.position);
        const bool outOfBounds = reader.IsOutOfBounds();
        // Every later slow read yields zeros without a message; the position does not move.
        const SInt64 position = reader.GetPosition();
        UInt64 big = 1;
        reader.Seek(600);
        reader.ReadSlow(&big, 8);
        std::vector<UInt8> bulk(300, 0xEE);  // more than the locked block holds: the slow path
        reader.ReadBytes(bulk.data(), 300);
        const SInt64 after = reader.GetPosition();
        // Failures print to the captured output too: check once it is released.
        EXPECT_EQ(1, LogCapture::CountOccurrences(log.Stop(), kCorrupted));
        EXPECT_EQ(0u, value);
        EXPECT_TRUE(outOfBounds);
        EXPECT_EQ(0u, big);
        EXPECT_EQ(std::vector<UInt8>(300, 0), bulk);
        EXPECT_EQ(position, after);
    }
}

TEST(CacheStreamReader, FastPathStaysInsideTheRangeInEveryBlock)
{
    // The range ends in the middle of a later block: that block's end is lowered too.
    std::vector<UInt8> bytes = CountingBytes(1024);
    MemoryCacheReader source(bytes);
    CacheStreamReader reader;
    reader.Attach(source, 200, 200);
    reader.Seek(396);
    UInt32 inside;
    reader.Read(inside);
    EXPECT_FALSE(reader.IsOutOfBounds());
    LogCapture log;
    UInt32 outside = 1;
    reader.Read(outside);
    EXPECT_EQ(1, LogCapture::CountOccurrences(log.Stop(), "corrupted"));
    EXPECT_EQ(0u, outside);
}

TEST(CacheStreamReader, BulkReadCopiesWholeBlocksStraightFromTheSource)
{
    std::vector<UInt8> bytes = CountingBytes(2000);
    RecordingReader source(bytes);
    CacheStreamReader reader;
    reader.Attach(source, 0, 2000);
    reader.Seek(10);
    std::vector<UInt8> out(1000);
    reader.ReadBytes(out.data(), 1000);
    EXPECT_EQ(512, source.copied);  // 246 by the slow path, 512 directly, 242 by the slow path
    EXPECT_EQ(std::vector<UInt8>(bytes.begin() + 10, bytes.begin() + 1010), out);
    EXPECT_EQ(1010, reader.GetPosition());
    EXPECT_EQ((std::vector<SInt32>{0, 3}), source.acquired);
    UInt8 next;
    reader.Read(next);
    EXPECT_EQ(bytes[1010], next);

    reader.Skip(500);
    EXPECT_EQ(1511, reader.GetPosition());
    reader.AlignTo4();
    EXPECT_EQ(1512, reader.GetPosition());
    reader.ReadBytesAt(out.data(), 300, 1);
    EXPECT_EQ(0, memcmp(bytes.data() + 1, out.data(), 300));
}

TEST(CacheStreamWriter, SlowPathAndBulkWritesAcrossBlocks)
{
    std::vector<UInt8> bytes;
    MemoryCacheWriter sink(bytes);
    CacheStreamWriter writer;
    writer.Attach(sink);
    std::vector<UInt8> big = CountingBytes(300);
    LogCapture log;
    writer.WriteSlow(big.data(), 300);  // more than one block: refused
    EXPECT_EQ(1, LogCapture::CountOccurrences(log.Stop(), "larger than the stream's block size"));
    EXPECT_EQ(0, writer.Position());
    writer.WriteBytes(big.data(), 300);
    EXPECT_EQ(300, writer.Position());
    writer.WriteByte(1);
    writer.AlignTo4();
    EXPECT_EQ(304, writer.Position());
    // A value ending exactly at the block end leaves the writer at the start of the next block.
    std::vector<UInt8> fill(508 - 304, 9);
    writer.WriteBytes(fill.data(), SInt64(fill.size()));
    writer.Write(UInt32(0xA1B2C3D4));
    EXPECT_EQ(512, writer.Position());
    writer.Write(UInt16(0x0102));
    EXPECT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(514u, bytes.size());
    EXPECT_EQ(bytes.size(), bytes.capacity());
    EXPECT_EQ(std::vector<UInt8>(big.begin(), big.end()), std::vector<UInt8>(bytes.begin(), bytes.begin() + 300));
    EXPECT_EQ(0xD4, bytes[508]);
    EXPECT_EQ(0xA1, bytes[511]);
    EXPECT_EQ(0x02, bytes[512]);

    std::vector<UInt8> small;
    MemoryCacheWriter smallSink(small);
    CacheStreamWriter smallWriter;
    smallWriter.Attach(smallSink);
    smallWriter.WriteBytes(big.data(), 10);
    smallWriter.CompleteWriting();
    EXPECT_EQ(10u, small.size());
}

TEST(CacheStreams, BlockWriterFeedsTheBlockReader)
{
    Widget written = MakeWidget(4);
    BlockMemoryCacheWriter sink(kMemSerialization);
    BinaryWriteTransfer write(kSerializeForCopy, -2);
    write.GetCache().Attach(sink);
    write.TransferRoot(written, "Widget");
    ASSERT_TRUE(write.GetCache().CompleteWriting());
    ASSERT_GT(sink.GetFileLength(), 256);

    MemoryCacherReadBlocks source(sink.GetCacheBlocks(), sink.GetFileLength(), BlockMemoryCacheWriter::kBlockSize);
    EXPECT_EQ(sink.GetCacheBlocks()[0], source.GetAddressOfMemory());
    BinaryReadTransfer read(kSerializeForCopy);
    read.GetCache().Attach(source, 0, sink.GetFileLength());
    Widget copy;
    read.TransferRoot(copy, "Widget");
    EXPECT_EQ(sink.GetFileLength(), read.GetCache().AbsolutePosition());
    ExpectWidgetsEqual(written, copy);

    // Through the cache: a range over three blocks.
    std::vector<UInt8> through(600);
    ReadThroughCache(source, through.data(), 10, 600);
    std::vector<UInt8> direct(600);
    source.CopyBytes(direct.data(), 10, 600);
    EXPECT_EQ(direct, through);
}

TEST(CacheStreams, WritersAndFileSourcesDoNotExposeMemory)
{
    std::vector<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    LogCapture log;
    const UInt8* memory = writer.GetAddressOfMemory();
    EXPECT_EQ(1, LogCapture::CountOccurrences(
                     log.Stop(), "GetAddressOfMemory called on CacheWriterBase which does not support it"));
    EXPECT_EQ(nullptr, memory);
    MemoryCacheReader reader(bytes);
    EXPECT_EQ(bytes.data(), reader.GetAddressOfMemory());
}

namespace {
std::vector<UInt8> s_ImageFile;

bool ReadTestImage(const char* path, MemoryLabel label, void*& data, UInt64& size)
{
    if (std::string(path) != "level0.resS.test")
        return false;
    data = MallocWithLabel(s_ImageFile.size(), 16, label);
    memcpy(data, s_ImageFile.data(), s_ImageFile.size());
    size = s_ImageFile.size();
    return true;
}

struct ImageArrays {
    std::vector<UInt16> m_Indices = {1, 2};
    std::string m_Text = "keep";
    SInt32 m_After = 0;
    static const char* GetTypeString() { return "ImageArrays"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Indices, "m_Indices");
        transfer.Transfer(m_After, "m_After");
    }
};
}  // namespace

TEST(ResourceImage, ActiveImageIsConsumedInsteadOfArrayData)
{
    s_ImageFile = CountingBytes(64);
    SetSerializationHooks({.readWholeFile = &ReadTestImage});
    ResourceImage image("level0.resS.test", false);
    ResourceImage pathOnly("level0.resS.test", true);
    ResourceImage missing("absent", false);
    ResetSerializationHooks();
    ASSERT_EQ(64u, image.GetSize());
    EXPECT_EQ(0, memcmp(s_ImageFile.data(), image.GetData(), 64));
    EXPECT_EQ(nullptr, pathOnly.GetData());
    EXPECT_EQ("level0.resS.test", pathOnly.GetPath());
    EXPECT_EQ(nullptr, missing.GetData());

    // In the stream: count 8, offset 16 (an image reference), then m_After.
    const std::vector<UInt8> bytes = {8, 0, 0, 0, 16, 0, 0, 0, 5, 0, 0, 0};
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    ResourceImageGroup group;
    group.resourceImages[2] = &image;
    transfer.GetCache().Attach(source, 0, SInt64(bytes.size()));
    transfer.GetCache().AttachResourceImage(group);
    EXPECT_EQ(&image, transfer.GetCache().GetResourceImageGroup().resourceImages[2]);
    transfer.GetCache().SetActiveResourceImage(&image);
    ImageArrays read;
    transfer.TransferRoot(read, "ImageArrays");
    EXPECT_EQ((std::vector<UInt16>{1, 2}), read.m_Indices);  // untouched: the data lives in the image
    EXPECT_EQ(5, read.m_After);
    EXPECT_EQ(nullptr, transfer.GetCache().GetActiveResourceImage());
    transfer.GetCache().SetActiveResourceImage(&image);
    EXPECT_EQ(image.GetData() + 16, transfer.GetCache().GetResourceImageData(16, 48));

    // Ranges outside the image and lookups without an active image are refused.
    LogCapture log;
    const UInt8* outside = transfer.GetCache().GetResourceImageData(16, 49);
    transfer.GetCache().ClearActiveResourceImage();
    const UInt8* inactive = transfer.GetCache().GetResourceImageData(0, 1);
    EXPECT_EQ(2, LogCapture::CountOccurrences(log.Stop(), "Resource image for 'MemoryStream' couldn't be loaded!"));
    EXPECT_EQ(nullptr, outside);
    EXPECT_EQ(nullptr, inactive);
    transfer.GetCache().AbsolutePosition();
}

}  // namespace CacheStreamTestsFile
