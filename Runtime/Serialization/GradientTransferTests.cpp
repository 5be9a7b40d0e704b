// The gradient's stored form through every transfer kind, and what reads do with stored key counts.
#include "Runtime/Foundation/Gradient.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace GradientTransferTestsFile {

using SerializationTest::GenerateTypeTree;
using SerializationTest::IsSwappedKind;
using SerializationTest::kReadKinds;
using SerializationTest::LogCapture;
using SerializationTest::ReadKind;
using SerializationTest::ReadKindName;
using SerializationTest::SwapBytesByTypeTree;
using SerializationTest::WriteInBothOrders;
using SerializationTest::WriteToBytes;

namespace {
// Eight 4-byte keys take 32 bytes and the two groups of eight 2-byte times take 16 each, so the
// one-byte counts sit at 64 and 65.
const size_t kColorCountAt = 64;
const size_t kAlphaCountAt = 65;

// The counts differ, 5 colours against 3 alphas, so a transfer that mixed up the two count fields
// would be noticed.
Gradient MakeGradient()
{
    Gradient gradient;
    const GradientColorKey colors[5] = {{ColorRGBAf(1, 0, 0), 0.0f},
                                        {ColorRGBAf(0, 1, 0), 0.2f},
                                        {ColorRGBAf(0, 0, 1), 0.4f},
                                        {ColorRGBAf(0.5f, 0.5f, 0.5f), 0.7f},
                                        {ColorRGBAf(0.1f, 0.2f, 0.3f), 0.9f}};
    const GradientAlphaKey alphas[3] = {{0.25f, 0.1f}, {1.0f, 0.3f}, {0.0f, 0.95f}};
    gradient.SetKeys(colors, 5, alphas, 3);
    return gradient;
}

// Compares the full eight slots and not just those within the counts, because the stored form
// carries unused slots too. Times are 16-bit integers here, so exact comparison is fine.
void ExpectGradientsEqual(const Gradient& expected, const Gradient& actual)
{
    for (int i = 0; i < Gradient::kMaxKeys; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected.m_Keys[i].GetUInt32(), actual.m_Keys[i].GetUInt32());
        EXPECT_EQ(expected.m_ColorTimes[i], actual.m_ColorTimes[i]);
        EXPECT_EQ(expected.m_AlphaTimes[i], actual.m_AlphaTimes[i]);
    }
    EXPECT_EQ(expected.m_NumColorKeys, actual.m_NumColorKeys);
    EXPECT_EQ(expected.m_NumAlphaKeys, actual.m_NumAlphaKeys);
}

// Reads natively written bytes with the kind (reversed first for the swapped kinds); answers the log.
std::string ReadWithKind(ReadKind kind, Gradient& gradient, std::vector<UInt8> bytes, const TypeTree& tree)
{
    // The bytes came in by value, so reversing them changes a local copy and the caller can reuse
    // its native data for the next kind.
    if (IsSwappedKind(kind))
        SwapBytesByTypeTree(tree, bytes);
    return SerializationTest::ReadWithKind(kind, gradient, "GradientNEW", bytes, tree);
}
}  // namespace

TEST(GradientTransfer, WritesKeysTimesAndCountsThenPadsToFour)
{
    Gradient gradient = MakeGradient();
    const std::vector<UInt8> bytes = WriteToBytes(gradient, "GradientNEW");
    // 32 bytes of keys, 32 of times and 2 of counts make 66; alignment to four adds 2.
    ASSERT_EQ(68u, bytes.size());
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Copying with memcpy avoids reading the byte vector through pointers of other types. For
        // i = 7 the three offsets are 28, 46 and 62, the last entry of each group.
        UInt32 key;
        UInt16 colorTime, alphaTime;
        memcpy(&key, &bytes[4 * i], 4);
        memcpy(&colorTime, &bytes[32 + 2 * i], 2);
        memcpy(&alphaTime, &bytes[48 + 2 * i], 2);
        EXPECT_EQ(gradient.m_Keys[i].GetUInt32(), key);
        EXPECT_EQ(gradient.m_ColorTimes[i], colorTime);
        EXPECT_EQ(gradient.m_AlphaTimes[i], alphaTime);
    }
    EXPECT_EQ(255, bytes[0]);  // key 0 is red: r is the first byte
    EXPECT_EQ(5, bytes[kColorCountAt]);
    EXPECT_EQ(3, bytes[kAlphaCountAt]);
    // The padding must be zeros, so that equal gradients give identical bytes.
    EXPECT_EQ(0, bytes[66]);
    EXPECT_EQ(0, bytes[67]);
}

TEST(GradientTransfer, DeclaresTheGradientLayout)
{
    Gradient gradient;
    TypeTree tree;
    GenerateTypeTree(gradient, "GradientNEW", tree);
    const TypeTreeCursor root = tree.Root();
    EXPECT_STREQ("GradientNEW", root.GetTypeName());
    // The declared size is 66 although 68 bytes are written: the padding comes from the align flag
    // on the last field and is not part of the size.
    EXPECT_EQ(66, root.GetNode().m_ByteSize);

    struct Field {
        const char* name;
        const char* type;
        SInt32 size;
    };
    // The list is built in stored order, 8 + 8 + 8 + 2 = 26 fields, since a read by position
    // depends on the order as much as on the types.
    std::vector<Field> expected;
    const char* keys[8] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    const char* ctimes[8] = {"ctime0", "ctime1", "ctime2", "ctime3", "ctime4", "ctime5", "ctime6", "ctime7"};
    const char* atimes[8] = {"atime0", "atime1", "atime2", "atime3", "atime4", "atime5", "atime6", "atime7"};
    for (const char* name : keys)
        expected.push_back({name, "ColorRGBA", 4});
    for (const char* name : ctimes)
        expected.push_back({name, "UInt16", 2});
    for (const char* name : atimes)
        expected.push_back({name, "UInt16", 2});
    expected.push_back({"m_NumColorKeys", "UInt8", 1});
    expected.push_back({"m_NumAlphaKeys", "UInt8", 1});

    TypeTreeCursor field = root.FirstChild();
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        // Stops the test if the tree has fewer fields than expected, before the null cursor is
        // used.
        ASSERT_FALSE(field.IsNull());
        EXPECT_STREQ(expected[i].name, field.GetName());
        EXPECT_STREQ(expected[i].type, field.GetTypeName());
        EXPECT_EQ(expected[i].size, field.GetNode().m_ByteSize);
        EXPECT_EQ(1u, field.GetNode().m_MetaFlag & 1u);
        // The align flag is expected on the last field, index 25, and must be absent on the
        // others; set earlier, it could insert padding between fields.
        EXPECT_EQ(i + 1 == expected.size(), (field.GetNode().m_MetaFlag & kAlignBytesMetaFlag) != 0);
        if (i < 8) {
            // A key is a version 2 ColorRGBA, whose colour is a single 32-bit word instead of
            // separate channels.
            EXPECT_EQ(2, field.GetNode().m_Version);
            const TypeTreeCursor rgba = field.FirstChild();
            ASSERT_FALSE(rgba.IsNull());
            EXPECT_STREQ("rgba", rgba.GetName());
            EXPECT_STREQ("unsigned int", rgba.GetTypeName());
            EXPECT_EQ(4, rgba.GetNode().m_ByteSize);
            EXPECT_EQ(1u, rgba.GetNode().m_MetaFlag & 1u);
            // Being its own last sibling shows that rgba is the sole child of the key.
            EXPECT_EQ(rgba, rgba.LastSibling());
        }
        field = field.NextSibling();
    }
    // The loop checks the expected fields; this makes sure that no further field follows them.
    EXPECT_EQ(root.LastChild(), root.FindByPath("m_NumAlphaKeys"));
}

TEST(GradientTransfer, EveryReadKindGivesBackWhatWasWritten)
{
    Gradient written = MakeGradient();
    // The swapped bytes serve just the two order checks below. The reads get the native bytes,
    // because ReadWithKind does its own swapping.
    const auto [bytes, tree, swapped] = WriteInBothOrders(written, "GradientNEW");
    // Keys are reversed as whole words and times as 16-bit values.
    EXPECT_EQ(bytes[0], swapped[3]);
    EXPECT_EQ(bytes[32], swapped[33]);

    for (ReadKind kind : kReadKinds) {
        SCOPED_TRACE(ReadKindName(kind));
        Gradient read;
        EXPECT_EQ("", ReadWithKind(kind, read, bytes, tree));
        ExpectGradientsEqual(written, read);
    }
}

TEST(GradientTransfer, StoredKeyCountsAreBroughtIntoTwoToEight)
{
    Gradient written = MakeGradient();
    const std::vector<UInt8> bytes = WriteToBytes(written, "GradientNEW");
    TypeTree tree;
    GenerateTypeTree(written, "GradientNEW", tree);

    struct Case {
        UInt8 stored;
        int expected;
        bool logged;
    };
    // Counts above 8 are cut to 8 with a message, 8 itself passes silently, and 1 and 0 are raised
    // to 2 without a message.
    const Case kCases[] = {{255, 8, true}, {9, 8, true}, {8, 8, false}, {1, 2, false}, {0, 2, false}};
    for (const Case& c : kCases) {
        for (ReadKind kind : kReadKinds) {
            SCOPED_TRACE(testing::Message() << ReadKindName(kind) << ", stored " << int(c.stored));
            std::vector<UInt8> bad = bytes;
            // A count is a single byte, so it can be patched before any swap and reads the same in
            // both byte orders.
            bad[kColorCountAt] = c.stored;
            bad[kAlphaCountAt] = c.stored;
            Gradient read;
            const std::string log = ReadWithKind(kind, read, bad, tree);
            EXPECT_EQ(c.expected, read.m_NumColorKeys);
            EXPECT_EQ(c.expected, read.m_NumAlphaKeys);
            EXPECT_EQ(c.logged ? 1 : 0, LogCapture::CountOccurrences(log, "colour keys, more than 8"));
            EXPECT_EQ(c.logged ? 1 : 0, LogCapture::CountOccurrences(log, "alpha keys, more than 8"));
            // Raising the count replaces what was stored in slot 1: the green key at time 0.2
            // becomes the red of key 0 at 65535, the 16-bit form of time 1.
            if (c.expected == 2) {
                // The default second key: the first key's colour and alpha at time 1.
                EXPECT_EQ(0, read.m_ColorTimes[0]);
                EXPECT_EQ(65535, read.m_ColorTimes[1]);
                EXPECT_EQ(65535, read.m_AlphaTimes[1]);
                EXPECT_EQ(written.m_Keys[0].GetUInt32(), read.m_Keys[1].GetUInt32());
            } else {
                // Cutting the count to 8 must leave the stored keys alone, down to the last slot.
                EXPECT_EQ(written.m_Keys[7].GetUInt32(), read.m_Keys[7].GetUInt32());
            }
            // The table of a gradient read from bad data stays inside its 16 keys.
            OptimizedGradient table;
            // Eight colour times and eight alpha times give at most 16 distinct times, so a count
            // taken unclamped from the data, such as 255, would exceed the table.
            read.BuildOptimizedGradient(table);
            EXPECT_LE(table.m_KeyCount, 16u);
        }
    }
}

}  // namespace GradientTransferTestsFile
