// The float curve's stored form through every transfer kind, and reads of damaged key counts.
#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using SerializationTest::GenerateTypeTree;
using SerializationTest::IsSwappedKind;
using SerializationTest::ReadKind;
using SerializationTest::ReadKindName;
using SerializationTest::kReadKinds;
using SerializationTest::LogCapture;
using SerializationTest::SwapBytesByTypeTree;
using SerializationTest::WriteToBytes;

namespace {
const char kCorrupted[] = "is corrupted!";

AnimationCurve MakeCurve()
{
    AnimationCurve curve;
    Keyframe a(0.0f, 1.0f), b(0.5f, -2.0f), c(2.0f, 3.0f);
    a.outSlope = 0.25f;
    b.inSlope = -1.5f;
    b.outSlope = 4.0f;
    c.inSlope = 8.0f;
    curve.AddKey(a);
    curve.AddKey(b);
    curve.AddKey(c);
    curve.SetPreInfinity(kWrapRepeat);
    curve.SetPostInfinity(kWrapPingPong);
    return curve;
}

void ExpectCurvesEqual(const AnimationCurve& expected, const AnimationCurve& actual)
{
    ASSERT_EQ(expected.GetKeyCount(), actual.GetKeyCount());
    for (int i = 0; i < expected.GetKeyCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(0, memcmp(&expected.GetKey(i), &actual.GetKey(i), sizeof(Keyframe)));
    }
    EXPECT_EQ(expected.GetPreInfinity(), actual.GetPreInfinity());
    EXPECT_EQ(expected.GetPostInfinity(), actual.GetPostInfinity());
}

// Reads bytes of the kind's byte order; answers the log.
std::string ReadWithKind(ReadKind kind, AnimationCurve& curve, const std::vector<UInt8>& bytes, const TypeTree& tree)
{
    return SerializationTest::ReadWithKind(kind, curve, "AnimationCurve", bytes, tree);
}
}  // namespace

TEST(AnimationCurveTransfer, WritesTheKeyCountTheKeysAndBothWrapModes)
{
    AnimationCurve curve = MakeCurve();
    const std::vector<UInt8> bytes = WriteToBytes(curve, "AnimationCurve");
    ASSERT_EQ(4u + 3u * 16u + 8u, bytes.size());
    SInt32 count, pre, post;
    memcpy(&count, &bytes[0], 4);
    memcpy(&pre, &bytes[52], 4);
    memcpy(&post, &bytes[56], 4);
    EXPECT_EQ(3, count);
    EXPECT_EQ(0, memcmp(&curve.GetKey(0), &bytes[4], 3 * sizeof(Keyframe)));  // time, value, inSlope, outSlope
    EXPECT_EQ(kWrapRepeat, pre);
    EXPECT_EQ(kWrapPingPong, post);
}

TEST(AnimationCurveTransfer, DeclaresTheCurveLayout)
{
    AnimationCurve curve = MakeCurve();
    TypeTree tree;
    GenerateTypeTree(curve, "AnimationCurve", tree);
    const TypeTreeCursor root = tree.Root();
    EXPECT_STREQ("AnimationCurve", root.GetTypeName());
    EXPECT_EQ(2, root.GetNode().m_Version);

    const TypeTreeCursor keys = root.FirstChild();
    EXPECT_STREQ("m_Curve", keys.GetName());
    EXPECT_STREQ("vector", keys.GetTypeName());
    EXPECT_EQ(1u, keys.GetNode().m_MetaFlag & 1u);
    const TypeTreeCursor element = root.FindByPath("m_Curve.Array.data");
    ASSERT_FALSE(element.IsNull());
    EXPECT_STREQ("Keyframe", element.GetTypeName());
    EXPECT_EQ(16, element.GetNode().m_ByteSize);
    const char* fields[4] = {"time", "value", "inSlope", "outSlope"};
    TypeTreeCursor field = element.FirstChild();
    for (const char* name : fields) {
        ASSERT_FALSE(field.IsNull());
        EXPECT_STREQ(name, field.GetName());
        EXPECT_STREQ("float", field.GetTypeName());
        field = field.NextSibling();
    }
    for (const char* name : {"m_PreInfinity", "m_PostInfinity"}) {
        const TypeTreeCursor mode = root.FindByPath(name);
        ASSERT_FALSE(mode.IsNull()) << name;
        EXPECT_STREQ("int", mode.GetTypeName());
        EXPECT_EQ(1u, mode.GetNode().m_MetaFlag & 1u);
    }
    EXPECT_EQ(root.LastChild(), root.FindByPath("m_PostInfinity"));
}

TEST(AnimationCurveTransfer, EveryReadKindGivesBackWhatWasWrittenAndDropsTheOldCache)
{
    AnimationCurve written = MakeCurve();
    const std::vector<UInt8> bytes = WriteToBytes(written, "AnimationCurve");
    TypeTree tree;
    GenerateTypeTree(written, "AnimationCurve", tree);
    std::vector<UInt8> swapped = bytes;
    SwapBytesByTypeTree(tree, swapped);

    for (ReadKind kind : kReadKinds) {
        SCOPED_TRACE(ReadKindName(kind));
        AnimationCurve read;
        read.AddKey(Keyframe(0.0f, 50.0f));
        read.AddKey(Keyframe(1.0f, 50.0f));
        read.AddKey(Keyframe(7.0f, 50.0f));
        ASSERT_EQ(50.0f, read.Evaluate(0.25f));  // fills both caches with the old keys
        ASSERT_EQ(50.0f, read.EvaluateClamp(0.25f));
        EXPECT_EQ("", ReadWithKind(kind, read, IsSwappedKind(kind) ? swapped : bytes, tree));
        ExpectCurvesEqual(written, read);
        EXPECT_EQ(written.Evaluate(0.25f), read.Evaluate(0.25f));
        EXPECT_EQ(written.EvaluateClamp(0.25f), read.EvaluateClamp(0.25f));
    }
}

TEST(AnimationCurveTransfer, KeyCountsBeyondTheDataAreRefusedBeforeAnyResize)
{
    AnimationCurve written = MakeCurve();
    const std::vector<UInt8> bytes = WriteToBytes(written, "AnimationCurve");
    TypeTree tree;
    GenerateTypeTree(written, "AnimationCurve", tree);
    std::vector<UInt8> swapped = bytes;
    SwapBytesByTypeTree(tree, swapped);

    for (SInt32 count : {SInt32(0x7FFFFFFF), SInt32(100000), SInt32(-1)}) {
        for (ReadKind kind : kReadKinds) {
            SCOPED_TRACE(testing::Message() << ReadKindName(kind) << ", count " << count);
            std::vector<UInt8> bad = IsSwappedKind(kind) ? swapped : bytes;
            SInt32 stored = count;
            if (IsSwappedKind(kind))
                SwapEndianBytes(stored);
            memcpy(&bad[0], &stored, 4);
            AnimationCurve read;
            read.AddKey(Keyframe(0.0f, 1.0f));
            const std::string log = ReadWithKind(kind, read, bad, tree);
            EXPECT_GE(LogCapture::CountOccurrences(log, kCorrupted), 1);
            EXPECT_EQ(0, read.GetKeyCount());
            EXPECT_LE(read.GetKeys().capacity(), 3u);
            EXPECT_EQ(0.0f, read.Evaluate(1.0f));
            EXPECT_EQ(0.0f, read.EvaluateClamp(1.0f));
        }
    }
}
