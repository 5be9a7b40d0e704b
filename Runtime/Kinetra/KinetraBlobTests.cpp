/*
 * Checks the memory and the stored form of blobs: the two allocators hand out and refuse bytes at
 * exact limits, and structures holding offset links and arrays survive writing, reading and plain
 * copying. Three small types serve as blobs with a known byte layout, and a filled clip constant
 * as a deep one. The reading tests share one path: a value becomes bytes and a type tree for a
 * read kind, ReadBlob fills a fresh value from them, and its returned log must be empty unless
 * damage is expected. Targets and array items live in the allocator passed in, so each chain is
 * declared to outlive the checks on what was read into it.
 */
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/Blob.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kinetra;
using SerializationTest::ReadKind;
using namespace KinetraTest;

namespace {

// One link, two arrays and a plain field behind them. A read that consumes too few or too many
// bytes for any of the first three gets a wrong m_Tail.
struct KinetraTestLink {
    OffsetPtr<float4> m_Vector;
    BlobArray<UInt32> m_Values;
    BlobArray<ValueConstant> m_Items;
    SInt32 m_Tail = 0;

    static const char* GetTypeString() { return "KinetraTestLink"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // This order fixes the stream that the tests below count on: the float4 at bytes 0 to 15,
        // the count of m_Values at 16 and, when that count is 0, the count of m_Items at 20 and
        // m_Tail at 24.
        transfer.Transfer(m_Vector, "m_Vector");
        TransferBlobArray(transfer, m_Values, "m_Values");
        TransferBlobArray(transfer, m_Items, "m_Items");
        transfer.Transfer(m_Tail, "m_Tail");
    }
};

// An array whose 24 slots lie inside the structure itself, so reading it can't grow it to a larger
// stored count; m_Tail shows where the read went on afterwards.
struct KinetraTestFixed {
    StaticVector<SInt32, 24> m_Fixed;
    SInt32 m_Tail = 0;

    static const char* GetTypeString() { return "KinetraTestFixed"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStaticVector(transfer, m_Fixed, "m_Fixed");
        transfer.Transfer(m_Tail, "m_Tail");
    }
};

// The stored form of KinetraTestFixed with any number of items.
struct KinetraTestFixedStored {
    std::vector<SInt32> m_Fixed;
    SInt32 m_Tail = 0;

    // The type string and the field names equal those of KinetraTestFixed, so bytes and a type
    // tree made from this vector form can be read into the fixed one.
    static const char* GetTypeString() { return "KinetraTestFixed"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Fixed, "m_Fixed");
        transfer.Transfer(m_Tail, "m_Tail");
    }
};

}  // namespace

TEST(KinetraAllocatorTest, InPlaceFillsTheBufferExactlyAndRefusesOneByteMore)
{
    alignas(16) UInt8 buffer[64];
    memory::InPlaceAllocator exact(buffer, sizeof(buffer));
    EXPECT_EQ(exact.Allocate(4, 4), buffer);
    EXPECT_EQ(exact.Allocate(60, 4), buffer + 4) << "the block ending at the buffer's end";
    EXPECT_EQ(exact.GetCursor(), buffer + 64);
    EXPECT_EQ(exact.Allocate(1, 1), nullptr);

    // Starts again at the buffer's beginning with a cursor that isn't a multiple of 4. From cursor
    // 3, alignment 4 moves the block to offset 4: 4 + 61 = 65 is past 64, while 4 + 60 = 64 just
    // fits. The second request succeeds only because the refused one didn't move the cursor.
    memory::InPlaceAllocator over(buffer, sizeof(buffer));
    ASSERT_EQ(over.Allocate(3, 1), buffer);
    EXPECT_EQ(over.Allocate(61, 4), nullptr) << "61 bytes from the aligned 4 pass the end";
    EXPECT_EQ(over.GetCursor(), buffer + 3) << "a refused request leaves the cursor";
    EXPECT_EQ(over.Allocate(60, 4), buffer + 4);
}

TEST(KinetraAllocatorTest, ChainedRequestsAboveTheChunkSizeGetAChunkOfTheirOwn)
{
    memory::ChainedAllocator chain(256);
    EXPECT_EQ(chain.GetFirstChunk(), nullptr);
    chain.Release();  // nothing to free
    EXPECT_EQ(chain.GetFirstChunk(), nullptr);
    EXPECT_EQ(chain.GetCursor(), nullptr);

    void* small = chain.Allocate(16, 16);
    const memory::ChainedAllocator::Chunk* first = chain.GetFirstChunk();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size, 256u);
    EXPECT_EQ(small, first->start);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first->start) % 16, 0u);

    // The first chunk has 256 - 16 = 240 bytes left, and 1000 is more than even an empty chunk
    // holds.
    void* large = chain.Allocate(1000, 16);
    const memory::ChainedAllocator::Chunk* own = chain.GetLastChunk();
    ASSERT_NE(own, first);
    EXPECT_EQ(own->size, 1000u + 15u) << "the request plus its alignment padding";
    EXPECT_EQ(large, own->start);
    EXPECT_EQ(first->next, own);

    // At most 15 of the large chunk's 1015 bytes remain. The 240 free bytes of the first chunk
    // would hold this request, but the chain doesn't go back to earlier chunks: it adds another of
    // the usual size.
    void* next = chain.Allocate(64, 4);
    const memory::ChainedAllocator::Chunk* further = chain.GetLastChunk();
    ASSERT_NE(further, own) << "the large chunk has no room left for it";
    EXPECT_EQ(further->size, 256u);
    EXPECT_EQ(next, further->start);

    chain.Release();
    EXPECT_EQ(chain.GetFirstChunk(), nullptr);
    EXPECT_EQ(chain.GetLastChunk(), nullptr);
    EXPECT_EQ(chain.GetCursor(), nullptr);
}

TEST(KinetraAllocatorTest, ReserveStartsOneFreshChunkForABlob)
{
    memory::ChainedAllocator chain(4096);
    chain.Reserve(0);
    EXPECT_EQ(chain.GetFirstChunk(), nullptr);
    chain.Reserve(100);
    ASSERT_NE(chain.GetFirstChunk(), nullptr);
    EXPECT_EQ(chain.GetFirstChunk()->size, 100u) << "the first chunk is exactly the reserved size";
    chain.Allocate(8, 8);
    // 92 of the 100 reserved bytes are still free and would hold 10 more, yet a new chunk is
    // started. It has the chain's usual 4096 bytes, not 10, and the cursor stands at its start.
    chain.Reserve(10);
    EXPECT_EQ(chain.GetLastChunk()->size, 4096u);
    EXPECT_EQ(chain.GetCursor(), chain.GetLastChunk()->start);
}

TEST(KinetraBlobTest, ANullLinkComesBackAsADefaultTargetAndAnEmptyArrayAsNull)
{
    for (ReadKind kind : SerializationTest::kReadKinds) {
        SCOPED_TRACE(SerializationTest::ReadKindName(kind));
        memory::ChainedAllocator writeChain(256);
        KinetraTestLink written;
        // A value other than the default, so that the tail check can't pass on a field that was
        // never read.
        written.m_Tail = 7;
        TypeTree tree;
        const std::vector<UInt8> bytes = BytesForKind(kind, written, writeChain, tree);
        ASSERT_NE(written.m_Vector.Get(), nullptr) << "the write links a default target first";
        // A float4, two counts of 0 and the tail: nothing else in the stream.
        EXPECT_EQ(bytes.size(), 16u + 4u + 4u + 4u);

        memory::ChainedAllocator chain(256);
        KinetraTestLink read;
        EXPECT_EQ(ReadBlob(kind, read, bytes, tree, chain), "");
        ASSERT_NE(read.m_Vector.Get(), nullptr);
        EXPECT_EQ(read.m_Vector->x, 0.0f);
        EXPECT_EQ(read.m_Vector->w, 0.0f);
        EXPECT_TRUE(read.m_Values.empty());
        EXPECT_EQ(read.m_Values.data(), nullptr);
        EXPECT_EQ(read.m_Items.data(), nullptr);
        EXPECT_EQ(read.m_Tail, 7);
        // The float4 is the only thing the read takes from the chain, so the cursor must stand
        // directly behind it; an allocation for either empty array would have moved it on.
        const UInt8* afterTarget = static_cast<const UInt8*>(static_cast<const void*>(read.m_Vector.Get() + 1));
        EXPECT_EQ(chain.GetCursor(), afterTarget) << "the empty arrays allocate nothing";
    }
}

// The root, its float4 and both arrays come from one buffer, so the distances between a link and
// its target are unchanged by the copy. A target allocated elsewhere wouldn't move along with the
// root.
TEST(KinetraBlobTest, ABlobCopiedBytewiseResolvesEveryLinkAtItsNewAddress)
{
    alignas(16) UInt8 first[512] = {};
    memory::InPlaceAllocator allocator(first, sizeof(first));
    KinetraTestLink* root = allocator.Construct<KinetraTestLink>();
    root->m_Vector = allocator.Construct<float4>();
    root->m_Vector->y = 2.5f;
    root->m_Values.Resize(3, allocator);
    for (UInt32 i = 0; i < 3; ++i)
        root->m_Values[i] = 10 + i;
    root->m_Items.Resize(2, allocator);
    root->m_Items[1].m_ID = 99;

    // Aligned like the first buffer, so that offsets valid there lead to properly aligned objects
    // here.
    alignas(16) UInt8 second[512];
    std::memcpy(second, first, sizeof(first));
    // Overwriting the source makes a link that still leads there show up as 0xCD bytes instead of
    // passing on intact old values.
    std::memset(first, 0xCD, sizeof(first));  // the original is gone
    const KinetraTestLink* copy = reinterpret_cast<const KinetraTestLink*>(second);
    const auto inside = [&](const void* p) { return p >= second && p < second + sizeof(second); };
    ASSERT_TRUE(inside(copy->m_Vector.Get()));
    EXPECT_EQ(copy->m_Vector->y, 2.5f);
    ASSERT_TRUE(inside(copy->m_Values.data()));
    EXPECT_EQ(copy->m_Values[0], 10u);
    EXPECT_EQ(copy->m_Values[2], 12u);
    ASSERT_TRUE(inside(copy->m_Items.data()));
    EXPECT_EQ(copy->m_Items[1].m_ID, 99u);
    EXPECT_EQ(copy->m_Items[0].m_Type, 10u) << "array items are default-constructed";
}

TEST(KinetraBlobTest, AFixedCapacityArrayKeepsItsCapacityAndSkipsTheSurplus)
{
    struct Case {
        size_t stored;
        size_t kept;
    };
    // With 30 stored, items 100 to 123 are kept and the last six must be skipped in the stream;
    // with 10, slots 10 to 23 stay as they were; 24 fills the array exactly.
    const Case cases[] = {{30, 24}, {10, 10}, {24, 24}};
    for (const Case& c : cases) {
        for (ReadKind kind : SerializationTest::kReadKinds) {
            SCOPED_TRACE(std::to_string(c.stored) + " " + SerializationTest::ReadKindName(kind));
            KinetraTestFixedStored stored;
            for (size_t i = 0; i < c.stored; ++i)
                stored.m_Fixed.push_back(SInt32(100 + i));
            stored.m_Tail = 4321;
            std::vector<UInt8> bytes = SerializationTest::WriteToBytes(stored, "KinetraTestFixed");
            TypeTree tree;
            // The tree describes the stored vector with its own count, not the 24 slots being read
            // into. The byte swap below walks the same tree to find the size of each value.
            SerializationTest::DeclareStoredTypeTree(stored, "KinetraTestFixed", tree);
            if (SerializationTest::IsSwappedKind(kind))
                SerializationTest::SwapBytesByTypeTree(tree, bytes);

            memory::ChainedAllocator chain(256);
            KinetraTestFixed read;
            // No stored item is negative, so a slot still holding -5 was not written by the read.
            for (SInt32& item : read.m_Fixed.items)
                item = -5;
            EXPECT_EQ(ReadBlob(kind, read, bytes, tree, chain), "");
            for (size_t i = 0; i < 24; ++i)
                EXPECT_EQ(read.m_Fixed[i], i < c.kept ? SInt32(100 + i) : -5) << i;
            EXPECT_EQ(read.m_Tail, 4321) << "the field after the array is read from its own place";
        }
    }
}

TEST(KinetraBlobTest, AStoredCountLargerThanTheBytesLeftIsRefusedAsCorrupted)
{
    // All zero, this is a valid empty KinetraTestLink with bytes to spare. After the float4 and
    // the first count, 64 - 20 = 44 bytes remain, enough for 11 values.
    std::vector<UInt8> bytes(64, 0);
    const SInt32 huge = 0x7FFFFFFF;
    // Copied in native byte order. A read that swaps would see 0xFFFFFF7F, a negative count,
    // instead of a huge one.
    std::memcpy(&bytes[16], &huge, 4);  // m_Values' count after the float4
    for (ReadKind kind : {ReadKind::Native, ReadKind::Checked}) {
        SCOPED_TRACE(SerializationTest::ReadKindName(kind));
        KinetraTestLink declared;
        memory::ChainedAllocator scratch(256);
        const TypeTree tree = BlobTypeTree(declared);
        memory::ChainedAllocator chain(256);
        KinetraTestLink read;
        const std::string log = ReadBlob(kind, read, bytes, tree, chain);
        EXPECT_NE(log.find("is corrupted"), std::string::npos) << log;
        EXPECT_TRUE(read.m_Values.empty());
        EXPECT_EQ(read.m_Values.data(), nullptr);
        // The first chunk exists because the float4 before the array has already been given its
        // target; a second one would mean that memory was requested for the array.
        EXPECT_EQ(chain.GetFirstChunk()->next, nullptr) << "nothing sized from the stored count";
    }
}

TEST(KinetraBlobTest, TheSwappedReadSwapsEachComponentOfAFloat4)
{
    float4 written{1.0f, -2.0f, 3.5f, 1e-3f};
    memory::ChainedAllocator chain(256);
    std::vector<UInt8> bytes = WriteBlob(written, chain);
    // Reversed four bytes at a time: turning all 16 around at once would also exchange x with w
    // and y with z.
    for (size_t component = 0; component < 4; ++component)
        std::reverse(bytes.begin() + component * 4, bytes.begin() + component * 4 + 4);
    float4 read;
    ReadBlob(ReadKind::Swapped, read, bytes, TypeTree(), chain);
    EXPECT_EQ(read.x, 1.0f);
    EXPECT_EQ(read.y, -2.0f);
    EXPECT_EQ(read.z, 3.5f);
    EXPECT_EQ(read.w, 1e-3f);
}

namespace {

// Builds a constant with values in nested poses, flags, the clip's three kinds of data and its
// binding. In each array resized here the last item is set, so losing the end of an array changes
// the result. Everything is allocated from the given allocator, which must outlive the returned
// pointer.
ClipMuscleConstant* MakeFilledMuscleConstant(memory::Allocator& allocator)
{
    ClipMuscleConstant* constant = allocator.Construct<ClipMuscleConstant>();
    constant->m_DeltaPose.m_RootX.t = {1, 2, 3, 0};
    constant->m_DeltaPose.m_GoalArray[2].m_WeightR = 0.75f;
    constant->m_DeltaPose.m_RightHandPose.m_DoFArray[19] = 4.0f;
    constant->m_DeltaPose.m_DoFArray[51] = -1.0f;
    constant->m_AverageSpeed = {0.5f, 0, 2, 0};
    constant->m_StopTime = 2.5f;
    constant->m_IndexArray[0] = 3;
    constant->m_ValueArrayDelta.Resize(2, allocator);
    constant->m_ValueArrayDelta[1].m_Stop = 8.0f;
    constant->m_LoopTime = true;
    constant->m_HeightFromFeet = true;
    Clip* clip = allocator.Construct<Clip>();
    constant->m_Clip = clip;
    clip->m_StreamedClip.data.Resize(3, allocator);
    clip->m_StreamedClip.data[2] = 0xDEADBEEF;
    clip->m_StreamedClip.curveCount = 2;
    clip->m_DenseClip.m_FrameCount = 4;
    clip->m_DenseClip.m_SampleArray.Resize(5, allocator);
    clip->m_DenseClip.m_SampleArray[4] = 0.25f;
    clip->m_ConstantClip.data.Resize(1, allocator);
    clip->m_ConstantClip.data[0] = -9.5f;
    ValueArrayConstant* values = allocator.Construct<ValueArrayConstant>();
    clip->m_Binding = values;
    values->Resize(4, allocator);
    values->m_ValueArray[3].m_ID = 77;
    values->m_ValueArray[3].m_Index = 3;
    return constant;
}

}  // namespace

TEST(KinetraBlobTest, TheClipMuscleConstantRoundTripsInEveryReadKind)
{
    memory::ChainedAllocator source(4096);
    ClipMuscleConstant* written = MakeFilledMuscleConstant(source);
    // The reference is in native order for every kind, since what is read back is written out
    // natively again, whatever order it was read from.
    const std::vector<UInt8> native = WriteBlob(*written, source);
    for (ReadKind kind : SerializationTest::kReadKinds) {
        SCOPED_TRACE(SerializationTest::ReadKindName(kind));
        TypeTree tree;
        const std::vector<UInt8> bytes = BytesForKind(kind, *written, source, tree);
        memory::ChainedAllocator chain(4096);
        ClipMuscleConstant* read = chain.Construct<ClipMuscleConstant>();
        EXPECT_EQ(ReadBlob(kind, *read, bytes, tree, chain), "");
        // Comparing whole streams covers the written fields that aren't checked one by one. The
        // direct checks below add what it can't show: a field missing from both reading and
        // writing would leave the bytes equal.
        EXPECT_EQ(WriteBlob(*read, chain), native) << "equal constants write equal bytes";
        ASSERT_NE(read->m_Clip.Get(), nullptr);
        ASSERT_EQ(read->m_Clip->m_StreamedClip.data.size(), 3u);
        EXPECT_EQ(read->m_Clip->m_StreamedClip.data[2], 0xDEADBEEFu);
        EXPECT_EQ(read->m_Clip->m_Binding->m_ValueArray[3].m_ID, 77u);
        EXPECT_EQ(read->m_DeltaPose.m_GoalArray[2].m_WeightR, 0.75f);
    }
}
