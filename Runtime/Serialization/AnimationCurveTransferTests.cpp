// The stored form of curves of float, Vector3f and Quaternionf keys through every transfer kind, and reads
// of damaged key counts.
#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using SerializationTest::GenerateTypeTree;
using SerializationTest::IsSwappedKind;
using SerializationTest::kReadKinds;
using SerializationTest::LogCapture;
using SerializationTest::ReadKind;
using SerializationTest::ReadKindName;
using SerializationTest::WriteInBothOrders;
using SerializationTest::WriteToBytes;

namespace {
// The tests look for this text in the log of a read whose key count was refused.
const char kCorrupted[] = "is corrupted!";

// What the tests need of each key type: its stored name, its components and distinct values to fill.
template <class T>
struct KeyType;
template <>
struct KeyType<float> {
    static constexpr int kComponentCount = 1;
    static constexpr const char* kTypeName = "float";
    static float Make(float v) { return v; }
};
template <>
struct KeyType<Vector3f> {
    // For v = 1 the components are 1, -0.5 and 1.25, so swapped or dropped components change the
    // stored bytes.
    static constexpr int kComponentCount = 3;
    static constexpr const char* kTypeName = "Vector3f";
    static Vector3f Make(float v) { return Vector3f(v, -0.5f * v, v + 0.25f); }
};
template <>
struct KeyType<Quaternionf> {
    static constexpr int kComponentCount = 4;
    static constexpr const char* kTypeName = "Quaternionf";
    // For v = 1 this gives (1, 0.5, -1, 0). The result is not of unit length: the tests need
    // components that differ, not a rotation.
    static Quaternionf Make(float v) { return Quaternionf(v, 0.5f * v, -v, 1.0f - v); }
};

// Runs each test once per key type. Curves built by MakeCurve are written, read back by one of the
// read kinds and compared bit for bit, so the values are chosen to make mixed-up fields visible.
template <class T>
class AnimationCurveTransfer : public testing::Test {
protected:
    typedef AnimationCurveTpl<T> Curve;
    typedef KeyframeTpl<T> Key;
    static T Make(float v) { return KeyType<T>::Make(v); }

    // Three keys, then `extra` more a second apart.
    static Curve MakeCurve(int extra = 0)
    {
        Curve curve;
        Key a(0.0f, Make(1.0f)), b(0.5f, Make(-2.0f)), c(2.0f, Make(3.0f));
        // The four slopes set here all differ, so a read that exchanged inSlope and outSlope would
        // not pass the comparison. The first inSlope and the last outSlope stay as the Key
        // constructor leaves them.
        a.outSlope = Make(0.25f);
        b.inSlope = Make(-1.5f);
        b.outSlope = Make(4.0f);
        c.inSlope = Make(8.0f);
        curve.AddKey(a);
        curve.AddKey(b);
        curve.AddKey(c);
        for (int i = 0; i < extra; ++i) {
            // The extra keys start at time 3, after the last fixed key at 2, so keys are added in
            // ascending time. With extra = 17 the last one lies at 19.
            Key key(3.0f + float(i), Make(0.125f * float(i)));
            key.inSlope = Make(-float(i));
            key.outSlope = Make(float(i) + 0.5f);
            curve.AddKey(key);
        }
        // Two different modes, so reading them in the wrong order shows.
        curve.SetPreInfinity(kWrapRepeat);
        curve.SetPostInfinity(kWrapPingPong);
        return curve;
    }

    static void ExpectCurvesEqual(const Curve& expected, const Curve& actual)
    {
        // A failed ASSERT leaves only this helper, not the calling test. It keeps the loop from
        // indexing past the end of a shorter curve.
        ASSERT_EQ(expected.GetKeyCount(), actual.GetKeyCount());
        for (int i = 0; i < expected.GetKeyCount(); ++i) {
            SCOPED_TRACE(i);
            // Comparing bytes is stricter than ==: it tells -0.0f from 0.0f, and MakeCurve stores
            // -0.0f as the inSlope of its first extra key. It relies on Key having no padding,
            // which the static_assert in the first test checks.
            EXPECT_EQ(0, memcmp(&expected.GetKey(i), &actual.GetKey(i), sizeof(Key)));
        }
        EXPECT_EQ(expected.GetPreInfinity(), actual.GetPreInfinity());
        EXPECT_EQ(expected.GetPostInfinity(), actual.GetPostInfinity());
    }

    // Reads bytes of the kind's byte order; answers the log.
    static std::string ReadWithKind(ReadKind kind, Curve& curve, const std::vector<UInt8>& bytes, const TypeTree& tree)
    {
        return SerializationTest::ReadWithKind(kind, curve, "AnimationCurve", bytes, tree);
    }
};

typedef testing::Types<float, Vector3f, Quaternionf> KeyTypes;
TYPED_TEST_SUITE(AnimationCurveTransfer, KeyTypes);
}  // namespace

TYPED_TEST(AnimationCurveTransfer, WritesTheKeyCountTheKeysAndBothWrapModes)
{
    typedef typename TestFixture::Key Key;
    // A key is one float of time and three values of the key type: 16 bytes for float, 40 for
    // Vector3f and 52 for Quaternionf. Padding would break both the size sum and the memcmp below.
    static_assert(sizeof(Key) == sizeof(float) + 3 * sizeof(TypeParam), "keys are stored as they lie in memory");
    auto curve = TestFixture::MakeCurve();
    const std::vector<UInt8> bytes = WriteToBytes(curve, "AnimationCurve");
    // Four bytes of count, three keys and two modes of four bytes: 4 + 48 + 8 = 60 for float keys.
    // As an ASSERT it also keeps the copies below inside the buffer.
    ASSERT_EQ(4u + 3u * sizeof(Key) + 8u, bytes.size());
    SInt32 count, pre, post;
    memcpy(&count, &bytes[0], 4);
    // With float keys the modes lie at offsets 52 and 56, straight after the last key.
    memcpy(&pre, &bytes[4 + 3 * sizeof(Key)], 4);
    memcpy(&post, &bytes[8 + 3 * sizeof(Key)], 4);
    EXPECT_EQ(3, count);
    EXPECT_EQ(0, memcmp(&curve.GetKey(0), &bytes[4], 3 * sizeof(Key)));  // time, value, inSlope, outSlope
    EXPECT_EQ(kWrapRepeat, pre);
    EXPECT_EQ(kWrapPingPong, post);
}

TYPED_TEST(AnimationCurveTransfer, DeclaresTheCurveLayout)
{
    auto curve = TestFixture::MakeCurve();
    TypeTree tree;
    GenerateTypeTree(curve, "AnimationCurve", tree);
    const TypeTreeCursor root = tree.Root();
    EXPECT_STREQ("AnimationCurve", root.GetTypeName());
    EXPECT_EQ(2, root.GetNode().m_Version);

    const TypeTreeCursor keys = root.FirstChild();
    EXPECT_STREQ("m_Curve", keys.GetName());
    EXPECT_STREQ("vector", keys.GetTypeName());
    // Only the lowest flag bit is checked, so other bits may be set without failing the test.
    EXPECT_EQ(1u, keys.GetNode().m_MetaFlag & 1u);
    const TypeTreeCursor element = root.FindByPath("m_Curve.Array.data");
    ASSERT_FALSE(element.IsNull());
    EXPECT_STREQ("Keyframe", element.GetTypeName());
    EXPECT_EQ(SInt32(sizeof(typename TestFixture::Key)), element.GetNode().m_ByteSize);
    const char* fields[4] = {"time", "value", "inSlope", "outSlope"};
    const char* components[4] = {"x", "y", "z", "w"};
    constexpr int kComponentCount = KeyType<TypeParam>::kComponentCount;
    // The cursor moves along the siblings in step with the expected names, so the order of the
    // fields is tested as well as their presence.
    TypeTreeCursor field = element.FirstChild();
    for (const char* name : fields) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(field.IsNull());
        EXPECT_STREQ(name, field.GetName());
        // Only the first field, time, is a float for every key type; the other three have the type
        // of the key.
        const bool isTime = field == element.FirstChild();
        EXPECT_STREQ(isTime ? "float" : KeyType<TypeParam>::kTypeName, field.GetTypeName());
        EXPECT_EQ(SInt32(isTime ? sizeof(float) : sizeof(TypeParam)), field.GetNode().m_ByteSize);
        // A float value is itself the scalar, so there are no components to step through.
        if (!isTime && kComponentCount > 1) {
            TypeTreeCursor component = field.FirstChild();
            for (int i = 0; i < kComponentCount; ++i) {
                ASSERT_FALSE(component.IsNull());
                EXPECT_STREQ(components[i], component.GetName());
                EXPECT_STREQ("float", component.GetTypeName());
                component = component.NextSibling();
            }
            EXPECT_TRUE(component.IsNull());
        }
        field = field.NextSibling();
    }
    // After four steps no sibling may be left, so an added fifth field fails here.
    EXPECT_TRUE(field.IsNull());
    for (const char* name : {"m_PreInfinity", "m_PostInfinity"}) {
        const TypeTreeCursor mode = root.FindByPath(name);
        ASSERT_FALSE(mode.IsNull()) << name;
        EXPECT_STREQ("int", mode.GetTypeName());
        EXPECT_EQ(1u, mode.GetNode().m_MetaFlag & 1u);
    }
    // Nothing may follow m_PostInfinity in the layout.
    EXPECT_EQ(root.LastChild(), root.FindByPath("m_PostInfinity"));
}

TYPED_TEST(AnimationCurveTransfer, EveryReadKindGivesBackWhatWasWrittenAndDropsTheOldCache)
{
    typedef typename TestFixture::Key Key;
    auto written = TestFixture::MakeCurve();
    const auto [bytes, tree, swapped] = WriteInBothOrders(written, "AnimationCurve");
    // If both byte orders gave equal bytes, the swapped kinds would prove nothing.
    ASSERT_NE(bytes, swapped);
    const TypeParam old = TestFixture::Make(50.0f);

    for (ReadKind kind : kReadKinds) {
        SCOPED_TRACE(ReadKindName(kind));
        typename TestFixture::Curve read;
        read.AddKey(Key(0.0f, old));
        read.AddKey(Key(1.0f, old));
        read.AddKey(Key(7.0f, old));
        ASSERT_TRUE(old == read.Evaluate(0.25f));  // fills both caches with the old keys
        ASSERT_TRUE(old == read.EvaluateClamp(0.25f));
        EXPECT_EQ("", TestFixture::ReadWithKind(kind, read, IsSwappedKind(kind) ? swapped : bytes, tree));
        TestFixture::ExpectCurvesEqual(written, read);
        // Time 0.25 lies in the first segment of the old keys (0 to 1) and of the new ones (0 to
        // 0.5). A cached segment that outlived the read would still cover it and answer with the
        // old value.
        EXPECT_TRUE(written.Evaluate(0.25f) == read.Evaluate(0.25f));
        EXPECT_TRUE(written.EvaluateClamp(0.25f) == read.EvaluateClamp(0.25f));
    }
}

// The reads fill the key array itself: fewer stored keys than held leave no stale ones behind, and more
// grow it to exactly the stored count. 20 keys take the checked read's block path for matching layouts.
TYPED_TEST(AnimationCurveTransfer, ReadsReplaceLongerAndShorterKeyArrays)
{
    typedef typename TestFixture::Key Key;
    for (int storedCount : {3, 20}) {
        auto written = TestFixture::MakeCurve(storedCount - 3);
        ASSERT_EQ(storedCount, written.GetKeyCount());
        const auto [bytes, tree, swapped] = WriteInBothOrders(written, "AnimationCurve");

        // Against 3 stored keys these cover both growing and shrinking; against 20 only 30
        // shrinks. The held keys lie at times from -100 to -71, where no written key is, so a
        // leftover cannot pass for a stored one.
        for (int held : {0, 1, 5, 30}) {
            for (ReadKind kind : kReadKinds) {
                SCOPED_TRACE(testing::Message()
                             << ReadKindName(kind) << ", " << storedCount << " keys stored, " << held << " held");
                typename TestFixture::Curve read;
                for (int i = 0; i < held; ++i)
                    read.AddKey(Key(float(i) - 100.0f, TestFixture::Make(9.0f)));
                EXPECT_EQ("", TestFixture::ReadWithKind(kind, read, IsSwappedKind(kind) ? swapped : bytes, tree));
                TestFixture::ExpectCurvesEqual(written, read);
                // The capacity must match even when shrinking: 30 held and 3 stored must end at 3,
                // not keep room for 30.
                EXPECT_EQ(size_t(storedCount), read.GetKeys().capacity());
                // With 3 stored keys, 3.5 lies past the last key at 2 and so exercises the
                // post-infinity mode; with 20 it falls between the keys at 3 and 4.
                EXPECT_TRUE(written.Evaluate(3.5f) == read.Evaluate(3.5f));
            }
        }
    }
}

TYPED_TEST(AnimationCurveTransfer, KeyCountsBeyondTheDataAreRefusedBeforeAnyResize)
{
    typedef typename TestFixture::Key Key;
    auto written = TestFixture::MakeCurve();
    const auto [bytes, tree, swapped] = WriteInBothOrders(written, "AnimationCurve");

    // The first count overflows 32 bits once multiplied by the key size, the second gives a
    // plausible size (1,600,000 bytes of float keys) far beyond the data, and the third is
    // negative.
    for (SInt32 count : {SInt32(0x7FFFFFFF), SInt32(100000), SInt32(-1)}) {
        for (ReadKind kind : kReadKinds) {
            SCOPED_TRACE(testing::Message() << ReadKindName(kind) << ", count " << count);
            std::vector<UInt8> bad = IsSwappedKind(kind) ? swapped : bytes;
            SInt32 stored = count;
            // The swapped kinds reverse the count after reading it, so it is reversed here to
            // arrive as the intended number.
            if (IsSwappedKind(kind))
                SwapEndianBytes(stored);
            // Only the count is damaged; the keys and modes behind it stay as written.
            memcpy(&bad[0], &stored, 4);
            typename TestFixture::Curve read;
            read.AddKey(Key(0.0f, TestFixture::Make(1.0f)));
            const std::string log = TestFixture::ReadWithKind(kind, read, bad, tree);
            EXPECT_GE(LogCapture::CountOccurrences(log, kCorrupted), 1);
            // A refused count is treated as zero keys, so the key held before the read must be
            // gone too.
            EXPECT_EQ(0, read.GetKeyCount());
            // A capacity this small shows that no memory was reserved for the claimed count.
            EXPECT_LE(read.GetKeys().capacity(), 3u);
            // A curve without keys evaluates to TypeParam{}, not to the value of the key it held.
            EXPECT_TRUE(TypeParam{} == read.Evaluate(1.0f));
            EXPECT_TRUE(TypeParam{} == read.EvaluateClamp(1.0f));
        }
    }
}
