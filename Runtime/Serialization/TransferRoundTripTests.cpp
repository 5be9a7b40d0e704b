// One field walk, six kinds: what the write kind produces, every read kind gives back.
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace TransferRoundTripTestsFile {

using namespace SerializationTest;

namespace {
// Different seeds give the filled widgets different values and string lengths, so a reader that
// mixes up elements or loses its place shows in the comparison. The trailer checks the position
// after the whole array.
WidgetList MakeWidgetList()
{
    WidgetList list;
    for (int seed = 0; seed < 3; ++seed)
        list.m_Widgets.push_back(MakeWidget(seed));
    list.m_Widgets.push_back(Widget());  // all defaults: empty strings and arrays
    list.m_Trailer = 0x5EED;
    return list;
}

void ExpectListsEqual(const WidgetList& expected, const WidgetList& actual)
{
    // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test goes
    // on with its next statement.
    ASSERT_EQ(expected.m_Widgets.size(), actual.m_Widgets.size());
    for (size_t i = 0; i < expected.m_Widgets.size(); ++i) {
        // Adds the element index to failure messages, which otherwise name just the differing
        // field.
        SCOPED_TRACE(i);
        ExpectWidgetsEqual(expected.m_Widgets[i], actual.m_Widgets[i]);
    }
    EXPECT_EQ(expected.m_Trailer, actual.m_Trailer);
}
}  // namespace

// One write feeds four reads: native and checked take the original bytes, the two swapped kinds
// take the reversed copy. The same tree drives the reversal and describes the stored layout to
// both checked reads.
TEST(TransferRoundTrip, NativeSwappedAndCheckedReadsGiveBackWhatWasWritten)
{
    WidgetList written = MakeWidgetList();
    const auto [bytes, tree, swapped] = WriteInBothOrders(written, "WidgetList");
    ASSERT_GT(bytes.size(), 200u);
    // If the two buffers were equal, the swapped reads would prove nothing about byte order.
    ASSERT_NE(swapped, bytes);

    WidgetList native, fromSwapped, checked, checkedSwapped;
    LogCapture log;
    const SInt64 nativeEnd = ReadFromBytes<BinaryReadTransfer>(native, "WidgetList", bytes);
    const SInt64 swappedEnd = ReadFromBytes<SwappedBinaryReadTransfer>(fromSwapped, "WidgetList", swapped);
    ReadChecked(checked, "WidgetList", bytes, tree);
    ReadChecked(checkedSwapped, "WidgetList", swapped, tree, kSwapEndianess);
    EXPECT_EQ("", log.Stop());  // assertions print to the captured output: check once it is released
    // The end positions show that the walk consumed the whole buffer, which equal field values
    // alone would not prove.
    EXPECT_EQ(SInt64(bytes.size()), nativeEnd);
    EXPECT_EQ(SInt64(swapped.size()), swappedEnd);
    ExpectListsEqual(written, native);
    ExpectListsEqual(written, fromSwapped);
    ExpectListsEqual(written, checked);
    ExpectListsEqual(written, checkedSwapped);
}

TEST(TransferRoundTrip, ReadsReplaceContainersWithExactlyTheStoredCount)
{
    Widget written = MakeWidget(1);
    std::vector<UInt8> bytes = WriteToBytes(written, "Widget");
    TypeTree tree;
    GenerateTypeTree(written, "Widget", tree);

    // Longer, shorter and over-reserved containers all end at the stored size with no slack.
    Widget native;
    // The stored widget has 4 tags, 2 points and 3 weights, so tags shrink from 9 to 4, points
    // must give up a capacity of 100, and weights grow from 1 to 3.
    native.m_Tags.assign(9, "stale");
    native.m_Points.reserve(100);
    native.m_Weights.resize(1);
    ReadFromBytes<BinaryReadTransfer>(native, "Widget", bytes);
    ExpectWidgetsEqual(written, native);
    EXPECT_EQ(native.m_Tags.capacity(), native.m_Tags.size());
    EXPECT_EQ(native.m_Points.capacity(), native.m_Points.size());
    EXPECT_EQ(native.m_Weights.capacity(), native.m_Weights.size());

    Widget checked;
    // The checked read takes its own path through the stored tree, so the shrink, here from 5 tags
    // to 4, is tested again.
    checked.m_Tags.assign(5, "stale");
    ReadChecked(checked, "Widget", bytes, tree);
    ExpectWidgetsEqual(written, checked);
    EXPECT_EQ(checked.m_Tags.capacity(), checked.m_Tags.size());
}

TEST(TransferRoundTrip, ResizeExactKeepsPrefixAndGrowsInPlaceAtCapacity)
{
    std::vector<int> values = {1, 2, 3, 4, 5};
    // Shrinking has to keep the first two values and also drop the spare capacity, which a plain
    // resize would leave in place.
    ResizeExact(values, 2);
    EXPECT_EQ((std::vector<int>{1, 2}), values);
    EXPECT_EQ(2u, values.capacity());

    // Sets up size 3 with room for 8, so the next call can grow without a new allocation; the
    // saved pointer then tells whether the storage moved.
    values.reserve(8);
    values.resize(3);
    const int* storage = values.data();
    ResizeExact(values, 8);  // larger and equal to the capacity: in place
    EXPECT_EQ(storage, values.data());
    EXPECT_EQ(8u, values.size());
    // Elements added by growth are zero, not leftovers from the buffer.
    EXPECT_EQ(0, values[7]);
}

// Repeats the shrink and in-place growth checks for dynamic_array, then adds what that type has
// beyond a vector: a memory label and storage it does not own.
TEST(TransferRoundTrip, ResizeExactOfTheEngineArrayKeepsItsLabelAndNeverWritesBorrowedStorage)
{
    dynamic_array<int> values(kMemSerialization);
    const int initial[] = {1, 2, 3, 4, 5};
    values.assign(initial, initial + 5);
    ResizeExact(values, 2);
    ASSERT_EQ(2u, values.size());
    EXPECT_EQ(2u, values.capacity());
    EXPECT_EQ(1, values[0]);
    EXPECT_EQ(2, values[1]);
    // The shrink to capacity 2 must not move the array to another memory label.
    EXPECT_EQ(kMemSerialization, values.get_memory_label());

    values.reserve(8);
    const int* storage = values.data();
    ResizeExact(values, 8);  // larger and equal to the capacity: in place
    EXPECT_EQ(storage, values.data());
    ASSERT_EQ(8u, values.size());
    EXPECT_EQ(2, values[1]);
    EXPECT_EQ(0, values[7]);
    // Resizing to zero gives up the capacity as well, leaving no allocation behind the empty
    // array.
    ResizeExact(values, 0);
    EXPECT_EQ(0u, values.capacity());

    int borrowed[3] = {7, 8, 9};
    // The array now refers to the caller's memory without owning it. Even a resize to the current
    // size must therefore switch to owned storage, because a later read fills the elements in
    // place.
    values.AssignExternal(borrowed, borrowed + 3);
    ResizeExact(values, 3);  // same size: the elements move out before a read could overwrite them
    EXPECT_TRUE(values.owns_data());
    EXPECT_NE(static_cast<const int*>(borrowed), values.data());
    // Writing through the array leaves the caller's 7 untouched, while the 9 shows that the old
    // elements were copied across.
    values[0] = 70;
    EXPECT_EQ(7, borrowed[0]);
    EXPECT_EQ(9, values[2]);
}

namespace {
// The single byte after the string leaves the pointer at offset 13, so the layout test can see
// that pointers are not aligned. The empty vector contributes nothing but its count.
struct Sample {
    std::string name = "hello";
    UInt8 after = 0xAB;
    TexturePtr texture;
    std::vector<SInt32> empty;
    static const char* GetTypeString() { return "Sample"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(after, "after");
        transfer.Transfer(texture, "texture");
        transfer.Transfer(empty, "empty");
    }
};
}  // namespace

TEST(TransferRoundTrip, StreamLayoutOfStringsPointersAndArrays)
{
    Sample sample;
    // As a little-endian 32-bit value, -42 is D6 FF FF FF. Without the serialized-file flag the
    // instance ID itself is written, followed by eight zero bytes.
    sample.texture.m_InstanceID = -42;
    std::vector<UInt8> bytes = WriteToBytes(sample, "Sample");
    // length 5 + 5 bytes + 3 zero bytes of padding, then the byte, then 4 + 8 unaligned pointer bytes, then 4.
    const UInt8 expected[] = {5,    0,    0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0xAB, 0xD6, 0xFF,
                              0xFF, 0xFF, 0, 0, 0,   0,   0,   0,   0,   0, 0, 0, 0,    0};
    // The total is 4 + 5 + 3 + 1 + 12 + 4 = 29 bytes. Sizes must match before memcmp, which would
    // otherwise read past the shorter buffer.
    ASSERT_EQ(sizeof(expected), bytes.size());
    EXPECT_EQ(0, memcmp(expected, bytes.data(), bytes.size()));

    Sample read;
    // A new Sample already holds "hello", so the name is cleared to make the read supply it.
    read.name.clear();
    EXPECT_EQ(SInt64(bytes.size()), ReadFromBytes<BinaryReadTransfer>(read, "Sample", bytes));
    EXPECT_EQ("hello", read.name);
    EXPECT_EQ(0xAB, read.after);
    EXPECT_EQ(-42, read.texture.m_InstanceID);
}

// Reversing the two 4-byte halves separately would give 4 3 2 1 8 7 6 5. Comparing the value's
// memory rather than its number keeps the expectation independent of the machine's byte order.
TEST(TransferRoundTrip, SwappedReadReversesEightByteValuesWhole)
{
    const std::vector<UInt8> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    MemoryCacheReader reader(bytes);
    SwappedBinaryReadTransfer transfer;
    transfer.GetCache().Attach(reader, 0, 8);
    UInt64 value = 0;
    transfer.Read(value);
    UInt8 native[8];
    memcpy(native, &value, 8);
    const UInt8 expected[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(0, memcmp(expected, native, 8));
    transfer.GetCache().AbsolutePosition();
}

namespace {
// Stands for the files' contents: the key is pathID * 10 + fileID, so path 3 in file 2 is stored
// under 32. File IDs must stay within 0 to 9 for the key to split back.
std::map<SInt64, SInt32> s_PathToInstance;

// An unknown pair answers 0, the null instance ID.
SInt32 TestFileAndPathIDToInstanceID(SInt32 fileID, SInt64 pathID)
{
    auto found = s_PathToInstance.find(pathID * 10 + fileID);
    return found == s_PathToInstance.end() ? 0 : found->second;
}

// The inverse lookup scans the values and splits the key: 32 gives file 32 % 10 = 2 and path 32 /
// 10 = 3. An ID that is not in the map keeps the (0, 0) set at the start.
void TestInstanceIDToFileAndPathID(SInt32 instanceID, SInt32& fileID, SInt64& pathID)
{
    fileID = 0;
    pathID = 0;
    for (const auto& entry : s_PathToInstance) {
        if (entry.second == instanceID) {
            fileID = SInt32(entry.first % 10);
            pathID = entry.first / 10;
        }
    }
}
}  // namespace

namespace {
// Three pointers with nothing between them, so in file-relative form they start at offsets 0, 12
// and 24.
struct Holder {
    TexturePtr a, b, none;
    static const char* GetTypeString() { return "Holder"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
        transfer.Transfer(none, "none");
    }
};
}  // namespace

TEST(TransferRoundTrip, FileRelativePointersGoThroughTheReferenceHooks)
{
    // The first path ID needs more than 32 bits, so a truncated one would fail the lookup; the
    // second entry covers a nonzero file ID and a negative instance ID.
    s_PathToInstance = {{0x1000000007LL * 10 + 0, 2000}, {3LL * 10 + 2, -8}};
    SetSerializationHooks({.fileAndPathIDToInstanceID = &TestFileAndPathIDToInstanceID,
                           .instanceIDToFileAndPathID = &TestInstanceIDToFileAndPathID});

    Holder holder;
    holder.a.m_InstanceID = 2000;
    holder.b.m_InstanceID = -8;
    holder.none.m_InstanceID = 77;  // no file holds it: (0, 0), read back as null
    std::vector<UInt8> bytes = WriteToBytes(holder, "Holder", kReadWriteFromSerializedFile);
    // Each pointer takes 4 bytes of file ID and 8 of path ID: 3 * 12 = 36.
    ASSERT_EQ(36u, bytes.size());
    SInt64 pathID;
    // The first pointer's path ID follows its 4-byte file ID directly, at an offset that is not a
    // multiple of 8, hence the memcpy.
    memcpy(&pathID, bytes.data() + 4, 8);
    EXPECT_EQ(0x1000000007LL, pathID);

    TypeTree tree;
    GenerateTypeTree(holder, "Holder", tree);
    Holder native, checked;
    ReadFromBytes<BinaryReadTransfer>(native, "Holder", bytes, kReadWriteFromSerializedFile);
    ReadChecked(checked, "Holder", bytes, tree, kReadWriteFromSerializedFile);
    for (const Holder* read : {&native, &checked}) {
        EXPECT_EQ(2000, read->a.m_InstanceID);
        EXPECT_EQ(-8, read->b.m_InstanceID);
        EXPECT_EQ(0, read->none.m_InstanceID);
    }

    // Without the hooks nothing is known: pointers written as (0, 0) and read as null.
    ResetSerializationHooks();
    std::vector<UInt8> unhooked = WriteToBytes(holder, "Holder", kReadWriteFromSerializedFile);
    EXPECT_EQ(std::vector<UInt8>(36, 0), unhooked);
    Holder fresh;
    // Starts from a nonzero ID, so the 0 below must come from the read. The bytes are the ones
    // written with hooks and still hold a real reference.
    fresh.a.m_InstanceID = 5;
    ReadFromBytes<BinaryReadTransfer>(fresh, "Holder", bytes, kReadWriteFromSerializedFile);
    EXPECT_EQ(0, fresh.a.m_InstanceID);
}

namespace {
struct Blob {
    std::vector<UInt8> data;
    SInt32 after = 0;
    static const char* GetTypeString() { return "Blob"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        SInt32 size = SInt32(data.size());
        transfer.TransferBlobSize(size, "m_Data");
        // A read replaces size with the stored count, and the vector must take that length before
        // data() is called below, since resizing can move the storage. Other walks leave the
        // vector as it is.
        if constexpr (TransferFunction::kIsReading)
            data.resize(size_t(size));
        transfer.TransferBlobBytes(size, data.data());
        transfer.Transfer(after, "after");
    }
};
}  // namespace

TEST(TransferRoundTrip, TypelessBlobIsCountBytesAndAlignment)
{
    Blob blob;
    blob.data = {9, 8, 7, 6, 5};
    blob.after = 31;
    std::vector<UInt8> bytes = WriteToBytes(blob, "Blob");
    // A count of 4 bytes, 5 data bytes, 3 bytes of padding up to offset 12, then the 4-byte field:
    // 16 in all.
    EXPECT_EQ(4u + 5u + 3u + 4u, bytes.size());
    TypeTree tree;
    GenerateTypeTree(blob, "Blob", tree);
    EXPECT_STREQ("TypelessData", tree.Root().FirstChild().GetTypeName());

    Blob native, checked;
    ReadFromBytes<BinaryReadTransfer>(native, "Blob", bytes);
    ReadChecked(checked, "Blob", bytes, tree);
    for (const Blob* read : {&native, &checked}) {
        EXPECT_EQ(blob.data, read->data);
        EXPECT_EQ(31, read->after);
    }
}

TEST(PPtrRemapTransfer, VisitsEveryReferenceInWalkOrderWithEnclosingMetaFlags)
{
    Widget widget = MakeWidget(0);
    // Answers a different ID for each visit, so a stored result can be told from an untouched
    // field.
    RecordingIDFunctor functor([](SInt32 id) { return id + 1; });
    PPtrRemapTransfer transfer(kNoTransferFlags, false);
    transfer.SetGenerateIDFunctor(&functor);
    transfer.TransferRoot(widget, "Widget");
    // The texture comes before the materials, as in the walk. The null reference 0 is visited too,
    // and only the texture's field passes the strong flag.
    const std::vector<std::pair<SInt32, UInt32>> expected = {{1234, kStrongPPtrMetaFlag}, {-10, 0}, {0, 0}, {42, 0}};
    EXPECT_EQ(expected, functor.visits);
    EXPECT_EQ(1234, widget.m_Texture.m_InstanceID);  // no write-back

    // With true as the second argument the functor's answers are stored in the object: 1234
    // becomes 1235 and 42 becomes 43. The functor keeps adding to the same visit list, so the list
    // is compared before this walk.
    PPtrRemapTransfer writeBack(kSerializeForCopy, true);
    writeBack.SetGenerateIDFunctor(&functor);
    writeBack.TransferRoot(widget, "Widget");
    EXPECT_EQ(1235, widget.m_Texture.m_InstanceID);
    EXPECT_EQ(43, widget.m_Materials[2].m_InstanceID);
}

namespace {
struct Inner {
    TexturePtr ref;
    static const char* GetTypeString() { return "Inner"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(ref, "ref", 0x41);
    }
};
}  // namespace

TEST(PPtrRemapTransfer, NestedMetaFlagsAreCombined)
{
    Inner inner;
    inner.ref.m_InstanceID = 9;
    RecordingIDFunctor functor([](SInt32 id) { return id + 1; });
    PPtrRemapTransfer transfer(kNoTransferFlags, false);
    transfer.SetGenerateIDFunctor(&functor);
    // Calls Transfer rather than TransferRoot in order to give the enclosing field flags of its
    // own.
    transfer.Transfer(inner, "inner", 0x10000);
    ASSERT_EQ(1u, functor.visits.size());
    // The outer 0x10000 and the inner 0x41 are joined bit by bit into 0x10041.
    EXPECT_EQ(0x10041u, functor.visits[0].second);
    // The combined flags are dropped once the field is done, so a following field would not
    // inherit them.
    EXPECT_EQ(0u, transfer.GetCurrentMetaFlags());
}

}  // namespace TransferRoundTripTestsFile
