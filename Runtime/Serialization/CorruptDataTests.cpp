// Bad object data never crashes a read nor makes it allocate beyond the input: the reader logs the
// corrupted-file message once and the rest reads as zeros.
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace CorruptDataTestsFile {

using namespace SerializationTest;
using SerializationTest::Keyframe;

namespace {
// This is the end of the reader's message including its bracketed reason, so the counts below
// match reports of a position out of bounds and not corruption messages that give another reason.
const char kCorrupted[] = "is corrupted! Remove it and launch vexil again!\n[Position out of bounds!]";

// Native and Swapped read purely by position and differ in byte order; Checked also takes the
// stored type tree, which the other two ignore in ReadWithKind.
enum class Kind { Native, Swapped, Checked };
const Kind kKinds[] = {Kind::Native, Kind::Swapped, Kind::Checked};
const char* KindName(Kind kind)
{
    return kind == Kind::Native ? "native" : kind == Kind::Swapped ? "swapped" : "checked";
}

// Reads `bytes` (written natively for `tree`) with the kind, swapping the fixture first for the swapped kinds
// of the same data; answers the log.
template <class T>
std::string ReadWithKind(Kind kind, T& object, const char* typeName, std::vector<UInt8> bytes, const TypeTree& tree)
{
    // The capture has to start before the read, or messages printed during it would be missing
    // from the returned log.
    LogCapture log;
    // The bytes go to the reader as given, so a caller passing Kind::Swapped hands in data already
    // reversed, as the tests do with SwapBytesByTypeTree.
    if (kind == Kind::Native)
        ReadFromBytes<BinaryReadTransfer>(object, typeName, bytes);
    else if (kind == Kind::Swapped)
        ReadFromBytes<SwappedBinaryReadTransfer>(object, typeName, bytes);
    else
        ReadChecked(object, typeName, bytes, tree);
    return log.Stop();
}

// Overwrites four bytes in place without a bounds check: at + 4 must not exceed the size. The
// value is a copy, so swapping it leaves the caller's number alone.
void PutSInt32(std::vector<UInt8>& bytes, size_t at, SInt32 value, bool swap)
{
    if (swap)
        SwapEndianBytes(value);
    memcpy(bytes.data() + at, &value, 4);
}

// A string, an array and a plain value in a row give known offsets: name length at 0, text at 4,
// point count at 12, points at 16 and m_After at 40.
struct Points {
    std::string m_Name = "points";
    std::vector<Vector3> m_Points;
    SInt32 m_After = 0;
    static const char* GetTypeString() { return "Points"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Points, "m_Points");
        transfer.Transfer(m_After, "m_After");
    }
};
// The label makes a Keyframe's stored size vary, so the place of a later element cannot be
// computed by multiplying and has to be found by walking the earlier ones.
struct KeyList {
    std::vector<Keyframe> m_Keys;
    static const char* GetTypeString() { return "KeyList"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Keys, "m_Keys");
    }
};
}  // namespace

TEST(CorruptData, TruncatedObjectReadsZerosAfterTheEndAndLogsOnce)
{
    Widget written = MakeWidget(2);
    std::vector<UInt8> bytes = WriteToBytes(written, "Widget");
    TypeTree tree;
    GenerateTypeTree(written, "Widget", tree);
    std::vector<UInt8> swapped = bytes;
    SwapBytesByTypeTree(tree, swapped);
    // The lengths go from nothing, through less than one 32-bit value, to a single missing byte;
    // even that last cut must leave m_Weights empty and not partly filled.
    for (size_t keep : {size_t(0), size_t(3), size_t(40), bytes.size() / 2, bytes.size() - 1}) {
        for (Kind kind : kKinds) {
            SCOPED_TRACE(testing::Message() << KindName(kind) << " keeping " << keep);
            // The cut is made from data that was swapped whole, so both byte orders lose the same
            // tail of the object.
            std::vector<UInt8> cut(kind == Kind::Swapped ? swapped.begin() : bytes.begin(),
                                   (kind == Kind::Swapped ? swapped.begin() : bytes.begin()) + keep);
            Widget read;
            const std::string log = ReadWithKind(kind, read, "Widget", cut, tree);
            // Many fields may lie past the cut, yet the count is exactly one: the first report
            // silences the later ones of the same read.
            EXPECT_EQ(1, LogCapture::CountOccurrences(log, kCorrupted));
            // Nothing read past the end invents data: the last field is empty or zero.
            EXPECT_TRUE(read.m_Weights.empty());
            if (keep == 0) {
                EXPECT_EQ("", read.m_Name);
            }
        }
    }
}

TEST(CorruptData, CountsAndLengthsBeyondTheDataAreRefusedBeforeAnyResize)
{
    Points written;
    written.m_Points = {{1, 2, 3}, {4, 5, 6}};
    written.m_After = 77;
    const std::vector<UInt8> bytes = WriteToBytes(written, "Points");
    TypeTree tree;
    GenerateTypeTree(written, "Points", tree);
    std::vector<UInt8> swappedBytes = bytes;
    SwapBytesByTypeTree(tree, swappedBytes);
    ASSERT_EQ(44u, bytes.size());  // "points" 4 + 6 + 2 padding, 2 points 4 + 24, m_After 4
    // Offsets of the two fields to damage: the name length comes first, and the point count
    // follows its 4 + 6 + 2 bytes.
    const size_t nameLength = 0;
    const size_t pointsCount = 12;

    struct Case {
        const char* what;
        size_t at;
        SInt32 value;
    };
    // After the 4-byte name length 40 of the 44 bytes remain, so 41 is the smallest length that
    // overruns. 0x7FFFFFFF points of 12 bytes would overflow a 32-bit product, and the negative
    // values would turn huge if taken as unsigned.
    const Case kCases[] = {{"huge element count", pointsCount, 0x7FFFFFFF},
                           {"negative element count", pointsCount, -1},
                           {"length one past the data", nameLength, 41},
                           {"huge string length", nameLength, 0x7FFFFFF0},
                           {"negative string length", nameLength, -5}};
    for (const Case& c : kCases) {
        for (Kind kind : kKinds) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << KindName(kind));
            std::vector<UInt8> bad = kind == Kind::Swapped ? swappedBytes : bytes;
            // The bad value is patched in after the swap, so it must be written in the byte order
            // of the data it lands in.
            PutSInt32(bad, c.at, c.value, kind == Kind::Swapped);
            Points read;
            // One point is there beforehand, so an empty result shows that the refused array was
            // cleared and not just left untouched.
            read.m_Points = {{9, 9, 9}};
            const std::string log = ReadWithKind(kind, read, "Points", bad, tree);
            EXPECT_EQ(1, LogCapture::CountOccurrences(log, kCorrupted));
            // Capacity is checked because a huge resize followed by a clear would leave a size of
            // 0 but keep the memory.
            EXPECT_LE(read.m_Points.capacity(), 2u);
            EXPECT_LE(read.m_Name.capacity(), 32u);
            // The name is stored ahead of the point count, so damage to the count must not affect
            // it.
            if (c.at == pointsCount) {
                EXPECT_TRUE(read.m_Points.empty());
                EXPECT_EQ("points", read.m_Name);
            }
        }
    }
}

TEST(CorruptData, CheckedReadSurvivesAStoredTreeThatLiesAboutSizes)
{
    Widget written = MakeWidget(3);
    std::vector<UInt8> bytes = WriteToBytes(written, "Widget");
    TypeTree tree;
    GenerateTypeTree(written, "Widget", tree);

    struct Case {
        const char* what;
        const char* path;
        SInt32 byteSize;
    };
    // Sizes that move later fields past the object, or that make an element appear huge.
    const Case kCases[] = {{"field larger than the object", "m_Tiny", 0x7FFFFFF0},
                           {"element larger than the object", "m_Points.Array.data", 0x40000000},
                           {"negative field size", "m_Layer", -7}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case damages its own copy of the tree while the object bytes stay correct, so one
        // lie cannot influence the next case.
        TypeTree lying = tree;
        TypeTreeCursor node = lying.Root().FindByPath(c.path);
        ASSERT_FALSE(node.IsNull());
        // Sizes are chosen to upset position arithmetic: four elements of 0x40000000 bytes make
        // 2^32, which wraps to 0 in 32 bits, and -7 would move the following fields backwards.
        lying.GetNode(node).m_ByteSize = c.byteSize;
        Widget read;
        LogCapture log;
        ReadChecked(read, "Widget", bytes, lying);
        // At most one report, not exactly one: a wrong size in the tree need not lead the read
        // past the end of the data.
        EXPECT_LE(LogCapture::CountOccurrences(log.Stop(), kCorrupted), 1);
        EXPECT_LE(read.m_Points.size(), bytes.size());
        EXPECT_EQ(written.m_Name, read.m_Name);  // fields before the lie are read as stored
    }

    // A huge stored count inside a variable-size element must not make the position walk loop for ages.
    KeyList keys;
    keys.m_Keys.resize(2);
    keys.m_Keys[1].label = "second";
    std::vector<UInt8> keyBytes = WriteToBytes(keys, "KeyList");
    TypeTree keyTree;
    GenerateTypeTree(keys, "KeyList", keyTree);
    // The offset is 20: 4 bytes of array count, then the 16 bytes of the first key that precede
    // its label. No swap, as the checked read here takes native data.
    PutSInt32(keyBytes, 4 + 4 + 12, 0x7FFFFFFF, false);  // the first key's label length
    KeyList read;
    LogCapture log;
    ReadChecked(read, "KeyList", keyBytes, keyTree);
    EXPECT_EQ(1, LogCapture::CountOccurrences(log.Stop(), kCorrupted));
    // The element count itself is intact, so both keys must exist; the assertion also guards the
    // indexing that follows.
    ASSERT_EQ(2u, read.m_Keys.size());
    EXPECT_EQ("", read.m_Keys[0].label);
}

}  // namespace CorruptDataTestsFile
