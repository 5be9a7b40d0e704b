// Clips: the time range and length, the stored form in every read kind (native, swapped, checked), the
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"
// compressed rotation form and the option that omits it, the muscle constant's defaults and bounded arrays, the
// checked read's upgrades of older layouts, counts that would overrun, and the event walk of the animator.
#include "Runtime/Animation/AnimationClip.h"

#include "Runtime/Animation/TestSupport/AnimationTestModule.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Mesh/PackedBitVector.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"
#include "TestSupport/EngineTestScope.h"
#include "TestSupport/LogCapture.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SerializationTest;

// Starts the engine for each test and owns every clip made through MakeClip, so a test can leave
// early through an ASSERT without leaking clips.
class AnimationClipTest : public ::testing::Test {
protected:
    void SetUp() override { m_Engine.Start({Module::Objects, Module::Animation}); }
    void TearDown() override
    {
        // Clips are deleted while the engine is still started; stopping it comes last.
        for (AnimationClip* clip : m_Clips)
            DeleteObject(clip);
        m_Engine.Stop();
    }
    // Creates the clip through its class ID, as an object of the engine rather than a plain C++
    // instance. The caller must not delete it, since TearDown does.
    AnimationClip* MakeClip()
    {
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectFromClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        m_Clips.push_back(clip);
        return clip;
    }
    // A clip with something in every list.
    AnimationClip* MakeFullClip(bool compressed)
    {
        AnimationClip* clip = MakeClip();
        // Four characters fill a whole word, so the name takes 4 bytes of length and 4 of text
        // with no padding. The byte offset in the omit-option test depends on this.
        clip->SetName("walk");
        clip->m_Legacy = true;
        clip->m_Compressed = compressed;
        clip->m_WrapMode = 2;
        clip->m_SampleRate = 30;
        QuaternionCurve rotation;
        rotation.path = "hips/spine";
        KeyframeTpl<Quaternionf> q0(0.0f, Quaternionf(0, 0, 0, 1));
        q0.inSlope = q0.outSlope = Quaternionf(0, 0, 0, 0);
        // All three rotations have length 1 (here 0.36 + 0.64), which lets the packed form leave
        // out one component and rebuild it from the others.
        KeyframeTpl<Quaternionf> q1(0.5f, Quaternionf(0, 0.6f, 0, 0.8f));
        q1.inSlope = q1.outSlope = Quaternionf(0, 0.25f, 0, -0.25f);
        KeyframeTpl<Quaternionf> q2(1.0f, Quaternionf(0, 1, 0, 0));
        q2.inSlope = q2.outSlope = Quaternionf(0, 0, 0, 0);
        const KeyframeTpl<Quaternionf> qs[] = {q0, q1, q2};
        rotation.curve.Assign(qs, qs + 3);
        clip->m_RotationCurves.push_back(rotation);
        Vector3Curve position;
        position.path = "hips";
        const KeyframeTpl<Vector3f> ps[] = {{0.0f, Vector3f(1, 2, 3)}, {1.0f, Vector3f(4, 5, 6)}};
        position.curve.Assign(ps, ps + 2);
        clip->m_PositionCurves.push_back(position);
        // Position and scale share the same keys; the two lists still have separate places in the
        // stream.
        clip->m_ScaleCurves.push_back(position);
        FloatCurve value;
        value.path = "hips";
        value.attribute = "material._Color.r";
        value.classID = 21;
        const ::Keyframe fs[] = {{0.0f, 0.25f}, {0.75f, 1.0f}};
        value.curve.Assign(fs, fs + 2);
        clip->m_FloatCurves.push_back(value);
        PPtrCurve reference;
        reference.attribute = "m_Sprite";
        reference.classID = 212;
        // Instance ID 0 is the null reference, so the clip can be written without any other object
        // in play.
        reference.curve.push_back({0.25f, PPtr<Object>::FromInstanceID(0)});
        clip->m_PPtrCurves.push_back(reference);
        AnimationEvent event;
        event.time = 0.5f;
        event.functionName = "Step";
        event.data = "left";
        event.floatParameter = 1.5f;
        event.intParameter = 7;
        event.messageOptions = 1;
        clip->m_Events.push_back(event);
        StoredGenericBinding binding;
        binding.path = 11;
        binding.attribute = 22;
        binding.classID = 4;
        binding.customType = 3;
        binding.isPPtrCurve = 1;
        // With one binding stored, the checked read does not derive bindings from the value array,
        // and a copy can match the original byte for byte.
        clip->m_ClipBindingConstant.genericBindings.push_back(binding);
        clip->m_Bounds = AABB(Vector3f(1, 1, 1), Vector3f(2, 2, 2));
        return clip;
    }
    // Takes a non-const clip because writing one without a muscle constant creates it.
    std::vector<UInt8> Write(AnimationClip& clip, UInt32 flags = 0)
    {
        return WriteToBytes(clip, "AnimationClip", flags);
    }

    EngineTestScope m_Engine;
    std::vector<AnimationClip*> m_Clips;
};

TEST_F(AnimationClipTest, RangeCoversCurvesReferenceKeysAndEventsAndDefaultsToZeroToOne)
{
    AnimationClip* empty = MakeClip();
    empty->m_Legacy = true;
    // A new clip caches (0, 0); only AwakeFromLoad marks the range as not computed, so each clip
    // here goes through it before it is asked.
    empty->AwakeFromLoad(0);
    EXPECT_EQ(empty->GetRange(), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(empty->GetLength(), 1.0f);

    AnimationClip* reference = MakeClip();
    PPtrCurve curve;
    curve.curve.push_back({0.0f, PPtr<Object>()});
    reference->m_PPtrCurves.push_back(curve);
    reference->AwakeFromLoad(0);
    EXPECT_EQ(reference->GetRange().first, 0.0f);
    // The only key is at 0 and lasts one sample at the default rate of 60.
    EXPECT_FLOAT_EQ(reference->GetRange().second, 1.0f / 60.0f);

    AnimationClip* mixed = MakeClip();
    mixed->m_Legacy = true;
    FloatCurve value;
    const ::Keyframe keys[] = {{0.5f, 0.0f}, {2.0f, 1.0f}};
    value.curve.Assign(keys, keys + 2);
    mixed->m_FloatCurves.push_back(value);
    mixed->AwakeFromLoad(0);
    EXPECT_EQ(mixed->GetLength(), 2.0f) << "the end of the range, not its length";
    AnimationEvent late;
    late.time = 2.5f;
    mixed->m_Events.push_back(late);
    // The range was cached by the GetLength call above, so without a second load the event at 2.5
    // would go unseen.
    mixed->AwakeFromLoad(0);
    EXPECT_EQ(mixed->GetRange(), std::make_pair(0.5f, 2.5f));

    AnimationClip* generic = MakeClip();
    generic->m_FloatCurves.push_back(value);
    generic->AwakeFromLoad(0);
    const std::vector<UInt8> bytes = Write(*generic);
    // Reads the clip's own bytes back into it. The default constant runs from 0 to 1, so the
    // length is 1 although the float curve ends at 2.
    ReadFromBytes<BinaryReadTransfer>(*generic, "AnimationClip", bytes);
    EXPECT_EQ(generic->GetLength(), 1.0f) << "a generic clip's length comes from its muscle constant";
}

// Writes a full clip, reads it in every kind and writes the copy again; equal bytes show that no
// field was lost or shifted. For the compressed clip this also requires that unpacking and
// repacking give the same bits, which the key times 0, 0.5 and 1 allow since they fall on whole
// hundredths.
TEST_F(AnimationClipTest, RoundTripsInNativeAndSwappedOrderAndThroughTheCheckedRead)
{
    for (bool compressed : {false, true}) {
        AnimationClip* original = MakeFullClip(compressed);
        const std::vector<UInt8> bytes = Write(*original);
        TypeTree tree;
        GenerateTypeTree(*original, "AnimationClip", tree);
        // Pins the stored versions: a layout change that raises one has to be made here too.
        EXPECT_EQ(tree.Root().GetNode().m_Version, 6);
        EXPECT_EQ(tree.Root().FindByPath("m_MuscleClip").GetNode().m_Version, 2);
        EXPECT_EQ(tree.Root().FindByPath("m_PositionCurves.Array.data.curve").GetNode().m_Version, 2);
        for (ReadKind kind : kReadKinds) {
            SCOPED_TRACE(std::string(ReadKindName(kind)) + (compressed ? " compressed" : " plain"));
            std::vector<UInt8> input = bytes;
            // Turns the native bytes into the opposite order, field by field along the tree, on a
            // copy so that the original stays usable for the next kind.
            if (IsSwappedKind(kind))
                SwapBytesByTypeTree(tree, input);
            AnimationClip* copy = MakeClip();
            EXPECT_EQ(ReadWithKind(kind, *copy, "AnimationClip", input, tree), "");
            EXPECT_EQ(Write(*copy), bytes);
            ASSERT_EQ(copy->m_RotationCurves.size(), 1u);
            EXPECT_EQ(copy->m_RotationCurves[0].path, "hips/spine");
            EXPECT_EQ(copy->m_RotationCurves[0].curve.GetKeyCount(), 3);
            EXPECT_EQ(copy->m_Events.size(), 1u);
            EXPECT_EQ(copy->m_Events[0].data, "left");
            EXPECT_EQ(copy->m_FloatCurves[0].attribute, "material._Color.r");
        }
    }
}

// Serialized files of clips (plain and compressed, every list filled) in both byte orders, with and without
// type trees, read back through the file reader. With VEXIL_ANIMATION_FUZZ_SEEDS naming a folder the files are
// also written there: seeds of the serialized-file fuzz target (Fuzz/Seeds/, which Tools/RunFuzzer.sh copies
// into its corpus).
TEST_F(AnimationClipTest, SerializedFilesOfClipsReadBackInBothByteOrders)
{
    const char* seeds = std::getenv("VEXIL_ANIMATION_FUZZ_SEEDS");
    for (const SerializedFileTest::SerializedFileForm& form : SerializedFileTest::SerializedFileForms("clip")) {
        SCOPED_TRACE(form.name);
        SerializedFileBuilder builder(form.options);
        std::vector<AnimationClip*> written;
        for (bool compressed : {false, true}) {
            written.push_back(MakeFullClip(compressed));
            // The ID is the list's size after the push, so the objects are numbered from 1.
            builder.AddObject(*written.back(), SInt64(written.size()));
        }
        // The clip with empty lists goes last, so the file mixes full and empty objects.
        AnimationClip* empty = MakeClip();
        empty->SetName("empty");
        written.push_back(empty);
        builder.AddObject(*empty, SInt64(written.size()));
        std::vector<UInt8> bytes;
        SerializedObjectFile* file = SerializedFileTest::WriteAndOpen(builder, seeds, form.name, bytes);
        ASSERT_NE(file, nullptr);
        for (size_t i = 0; i < written.size(); ++i) {
            SCOPED_TRACE(i);
            AnimationClip* read = MakeClip();
            // Index i was stored under ID i + 1.
            EXPECT_EQ(SerializedFileTest::LoadLogged(*file, SInt64(i + 1), *read), "");
            // Both clips are written afresh in native order, so one comparison serves files of
            // either byte order.
            EXPECT_EQ(Write(*read), Write(*written[i])) << "the same clip in every field";
        }
        file->Release();
    }
}

// Covers both sides of the option: what the writer leaves out, and that a reader given the same
// option stays aligned with the stream.
TEST_F(AnimationClipTest, CompressedClipsStoreAnEmptyPlainListAndTheOptionOmitsThePackedOne)
{
    AnimationClip* clip = MakeFullClip(true);
    const std::vector<UInt8> full = Write(*clip);
    const std::vector<UInt8> omitted = Write(*clip, kOmitCompressedRotationCurves);
    ASSERT_LT(omitted.size(), full.size());
    SInt32 plainCount = -1;
    std::memcpy(&plainCount, &full[4 + 4 + 4], 4);  // after the empty name ("walk" is 4 bytes) and the flags
    EXPECT_EQ(plainCount, 0);

    // Reading with the option keeps the rotation curves as they were.
    AnimationClip* copy = MakeClip();
    // Two empty curves act as a witness: the reader drops the plain list and skips the packed one,
    // so the count has to stay 2.
    copy->m_RotationCurves.resize(2);
    ReadFromBytes<BinaryReadTransfer>(*copy, "AnimationClip", omitted, kOmitCompressedRotationCurves);
    EXPECT_EQ(copy->m_RotationCurves.size(), 2u);
    EXPECT_EQ(copy->m_Events.size(), 1u) << "the fields after it are read in step";

    // The uncompressed clip stores its curves and an empty packed list whatever the option.
    AnimationClip* plain = MakeFullClip(false);
    // The option takes effect only together with m_Compressed, which is off here.
    EXPECT_EQ(Write(*plain), Write(*plain, kOmitCompressedRotationCurves));
}

TEST_F(AnimationClipTest, CompressionQuantisesTimesDropsTheLargestComponentAndWarnsOnceAboutNegativeTimes)
{
    AnimationClip* clip = MakeClip();
    clip->SetName("jump");
    QuaternionCurve curve;
    const KeyframeTpl<Quaternionf> keys[] = {
        {0.0f, Quaternionf(0, 0, 0, 1)}, {0.5f, Quaternionf(0.5f, 0.5f, 0.5f, 0.5f)}, {1.0f, Quaternionf(0, 0, 0, 1)}};
    curve.curve.Assign(keys, keys + 3);
    // Two identical curves, so that the warning below has two chances to appear.
    clip->m_RotationCurves = {curve, curve};
    std::vector<CompressedAnimationCurve> packed;
    {
        LogCapture log;
        clip->CompressRotationCurves(packed);
        EXPECT_EQ(log.Stop(), "");
    }
    ASSERT_EQ(packed.size(), 2u);
    // Times are stored as steps in hundredths of a second: 0, 0.5 and 1 become 0, 50 and 50. The
    // largest step, 50, lies between 32 and 63 and so needs 6 bits.
    EXPECT_EQ(packed[0].m_Times.m_BitSize, 6);
    std::vector<UInt32> deltas(3);
    packed[0].m_Times.UnpackInts(deltas.data());
    EXPECT_EQ(deltas, (std::vector<UInt32>{0, 50, 50}));
    // The low three bits of a packed value give the index of the component left out, 3 being w.
    EXPECT_EQ(packed[0].m_Values.m_Data[0] & 7, 3) << "identity drops w";
    // A value takes 4 bytes, so byte 4 begins the second key. Its four components are all 0.5, and
    // the tie goes to the first.
    EXPECT_EQ((packed[0].m_Values.m_Data[4] & 7), 0) << "equal components drop x";
    clip->DecompressRotationCurves(packed);
    // The steps add up again on unpacking: 0 + 50 + 50 hundredths is 1 second.
    EXPECT_EQ(clip->m_RotationCurves[1].curve.GetKey(2).time, 1.0f);
    EXPECT_NEAR(clip->m_RotationCurves[1].curve.GetKey(0).value.w, 1.0f, 1e-5f);

    // Both curves now start at -0.5, yet one call to CompressRotationCurves may log only once.
    const KeyframeTpl<Quaternionf> early[] = {{-0.5f, Quaternionf(0, 0, 0, 1)}, {0.5f, Quaternionf(0, 0, 0, 1)}};
    for (QuaternionCurve& each : clip->m_RotationCurves)
        each.curve.Assign(early, early + 2);
    LogCapture log;
    clip->CompressRotationCurves(packed);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Animation Clip jump contains negative time keys."), 1);
    clip->DecompressRotationCurves(packed);
    // The start at -0.5 is lost and becomes 0, while the step of one second to the next key
    // survives and puts it at 1.
    EXPECT_EQ(clip->m_RotationCurves[0].curve.GetKey(0).time, 0.0f);
    EXPECT_EQ(clip->m_RotationCurves[0].curve.GetKey(1).time, 1.0f);
}

// Each case changes the item counts of a well-formed packed curve and checks how many keys come
// out. Every expected count is the smallest of the times, the values and a quarter of the slopes,
// rounded down: 4 times, 4 values and 9 slopes give 2.
TEST_F(AnimationClipTest, PackedCurvesWhoseCountsDisagreeDecodeOnlyTheKeysEveryVectorHolds)
{
    AnimationCurveTpl<Quaternionf> source;
    KeyframeTpl<Quaternionf> keys[4];
    for (int i = 0; i < 4; ++i) {
        keys[i] = KeyframeTpl<Quaternionf>(float(i), Quaternionf(0, 0, 0, 1));
        keys[i].outSlope = Quaternionf(float(i), 0, 0, 0);
    }
    source.Assign(keys, keys + 4);
    CompressedAnimationCurve packed;
    packed.CompressQuatCurve(source, "a");
    struct Case {
        const char* name;
        UInt32 times, values, slopes;
        int expectedKeys;
    };
    const Case cases[] = {
        {"fewer values", 4, 2, 32, 2}, {"more values", 4, 9, 32, 4}, {"fewer slopes", 4, 4, 9, 2},
        {"more slopes", 4, 4, 100, 4}, {"more times", 9, 4, 32, 4},  {"no slopes", 4, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from the intact curve, so changes do not add up.
        CompressedAnimationCurve damaged = packed;
        damaged.m_Times.m_NumItems = c.times;
        // Resizes the data to fit the new count, leaving the disagreement between the vectors as
        // the only damage. Adding 7 before dividing rounds up to whole bytes: 9 items of 6 bits
        // are 54 bits and take 7 bytes.
        damaged.m_Times.m_Data.resize((size_t(c.times) * damaged.m_Times.m_BitSize + 7) / 8, 0);
        damaged.m_Values.m_NumItems = c.values;
        damaged.m_Values.m_Data.resize(size_t(c.values) * 4, 0);
        damaged.m_Slopes.m_NumItems = c.slopes;
        damaged.m_Slopes.m_Data.resize((size_t(c.slopes) * damaged.m_Slopes.m_BitSize + 7) / 8, 0);
        AnimationCurveTpl<Quaternionf> decoded;
        std::string path;
        damaged.DecompressQuatCurve(decoded, path);
        EXPECT_EQ(decoded.GetKeyCount(), c.expectedKeys);
    }
    // A count whose bits are missing holds nothing.
    CompressedAnimationCurve short_ = packed;
    // The count still says four values, but three bytes cannot hold even one of 4 bytes.
    short_.m_Values.m_Data.resize(3);
    AnimationCurveTpl<Quaternionf> decoded;
    std::string path;
    short_.DecompressQuatCurve(decoded, path);
    EXPECT_EQ(decoded.GetKeyCount(), 0);
}

// Follows the constant from absent, through the write that creates it, to the copy that reads it,
// and pins the defaults that every clip without muscle data stores.
TEST_F(AnimationClipTest, AWrittenClipCarriesADefaultMuscleConstant)
{
    AnimationClip* clip = MakeClip();
    EXPECT_EQ(clip->GetMuscleConstant(), nullptr);
    const std::vector<UInt8> bytes = Write(*clip);
    AnimationClip* copy = MakeClip();
    ReadFromBytes<BinaryReadTransfer>(*copy, "AnimationClip", bytes);
    const kinetra::ClipMuscleConstant* constant = copy->GetMuscleConstant();
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(copy->GetMuscleClip(), nullptr) << "a recorded size of 0 is no muscle data";
    int unset = 0;
    // The comparison adds 1 for each entry that is -1. The total equals the array's capacity of
    // 134, so no index is set.
    for (SInt32 index : constant->m_IndexArray.items)
        unset += index == -1;
    EXPECT_EQ(unset, 134);
    EXPECT_EQ(constant->m_StartTime, 0.0f);
    EXPECT_EQ(constant->m_StopTime, 1.0f);
    EXPECT_TRUE(constant->m_KeepOriginalPositionY);
    EXPECT_FALSE(constant->m_LoopTime);
    ASSERT_NE(constant->m_Clip.Get(), nullptr);
    ASSERT_NE(constant->m_Clip.Get()->m_Binding.Get(), nullptr);
    // The clip and its binding exist but the value array is empty, so a checked read of such a
    // clip derives no bindings.
    EXPECT_TRUE(constant->m_Clip.Get()->m_Binding.Get()->m_ValueArray.empty());
    const kinetra::ValueConstant fresh;
    EXPECT_EQ(fresh.m_Type, 10u);
}

TEST_F(AnimationClipTest, ARecordedMuscleSizeSetsAsideNoMoreThanTheLimitAhead)
{
    // A damaged file may record any size: the read sets aside at most the limit and still reads the constant.
    for (UInt32 recorded : {100u, 0x7FFFFFFFu, 0xBE800000u}) {
        AnimationClip* clip = MakeClip();
        // Sets only the recorded size. With no constant present, the write below builds a default
        // one and stores the size as given.
        clip->SetMuscleClip(nullptr, recorded);
        const std::vector<UInt8> bytes = Write(*clip);
        AnimationClip* copy = MakeClip();
        ReadFromBytes<BinaryReadTransfer>(*copy, "AnimationClip", bytes);
        ASSERT_NE(copy->GetMuscleConstant(), nullptr) << recorded;
        // The accessor returns the base interface, while the clip's member is a ChainedAllocator,
        // so the downcast holds and gives access to the chunks.
        const auto& allocator = static_cast<kinetra::memory::ChainedAllocator&>(copy->GetMuscleClipAllocator());
        ASSERT_NE(allocator.GetFirstChunk(), nullptr) << recorded;
        EXPECT_LE(allocator.GetFirstChunk()->size, kinetra::memory::ChainedAllocator::kRecordedReserveLimit)
            << recorded;
        // The constant itself must arrive whole even when the recorded size is far from its real
        // one.
        EXPECT_EQ(copy->GetMuscleConstant()->m_StopTime, 1.0f) << recorded;
    }
}

// A record that stores an index array with more entries than the constant's capacity.
struct LongIndexArray {
    std::vector<SInt32> m_IndexArray;
    // Both records use the same type name and field names, so bytes and tree made from one can be
    // read as the other.
    static const char* GetTypeString() { return "Long"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_IndexArray, "m_IndexArray");
        transfer.Transfer(m_Tail, "m_Tail");
    }
    // Stored right after the array, so it reads back correctly only when the reader has consumed
    // every stored entry, including those it cannot keep.
    SInt32 m_Tail = 77;
};
struct BoundedIndexArray {
    kinetra::StaticVector<SInt32, 134> m_IndexArray;
    // Starts at 0 here, so a 77 can only have come from the stream.
    SInt32 m_Tail = 0;
    static const char* GetTypeString() { return "Long"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        kinetra::TransferStaticVector(transfer, m_IndexArray, "m_IndexArray");
        transfer.Transfer(m_Tail, "m_Tail");
    }
};

// Stores 200 entries for a capacity of 134: entry 133 is the last one kept, and the 66 after it
// are read past to reach the tail.
TEST_F(AnimationClipTest, AStoredIndexCountAboveTheCapacityKeepsTheCapacity)
{
    LongIndexArray stored;
    for (int i = 0; i < 200; ++i)
        stored.m_IndexArray.push_back(i);
    const std::vector<UInt8> bytes = WriteToBytes(stored, "Long");
    TypeTree tree;
    GenerateTypeTree(stored, "Long", tree);
    for (ReadKind kind : {ReadKind::Native, ReadKind::Checked}) {
        BoundedIndexArray read;
        ReadWithKind(kind, read, "Long", bytes, tree);
        EXPECT_EQ(read.m_IndexArray[133], 133);
        EXPECT_EQ(read.m_Tail, 77);
    }
}

// The byte offset of each list count in a clip with an empty name and empty lists.
TEST_F(AnimationClipTest, NegativeCountsOfCurveListsEventsAndBindingsReadAsEmptyAndReportCorruption)
{
    AnimationClip* clip = MakeClip();
    const std::vector<UInt8> bytes = Write(*clip);
    struct Case {
        const char* name;
        SInt64 offset;  // from the start, or from the end when negative
    };
    // An empty list is a 4-byte count. The empty name takes 4 bytes and the three flags, padded,
    // another 4, so the rotation count sits at 8 and the next lists follow every 4 bytes. From the
    // end, the events take the last 4 bytes and the reference mapping the 4 before them, which
    // puts the bindings at -12.
    const Case cases[] = {
        {"rotation curves", 8}, {"packed rotation curves", 12}, {"position curves", 16}, {"scale curves", 20},
        {"float curves", 24},   {"reference curves", 28},       {"bindings", -12},       {"events", -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UInt8> damaged = bytes;
        // Adding a negative offset converted to size_t wraps around, which amounts to subtracting
        // it from the size.
        const size_t at = c.offset >= 0 ? size_t(c.offset) : damaged.size() + size_t(c.offset);
        SInt32 count = 0;
        std::memcpy(&count, &damaged[at], 4);
        // Confirms that the offset still points at an empty list's count, so a layout change fails
        // here instead of damaging some other field.
        ASSERT_EQ(count, 0);
        count = -1;
        std::memcpy(&damaged[at], &count, 4);
        AnimationClip* copy = MakeClip();
        LogCapture log;
        ReadFromBytes<BinaryReadTransfer>(*copy, "AnimationClip", damaged);
        EXPECT_NE(log.Stop(), "") << "the stream reports the corrupted data";
        // Every list is checked in every case, so a bad count must not spill over into the lists
        // after it either.
        EXPECT_TRUE(copy->m_RotationCurves.empty() && copy->m_PositionCurves.empty() && copy->m_ScaleCurves.empty() &&
                    copy->m_FloatCurves.empty() && copy->m_PPtrCurves.empty() && copy->m_Events.empty() &&
                    copy->m_ClipBindingConstant.genericBindings.empty());
    }
}

TypeTreeCursor Find(const TypeTree& tree, const char* path) { return tree.Root().FindByPath(path); }

// Older data is imitated by editing the type tree while the bytes stay the same, so the checked
// read meets an old version number or field name over known values.
TEST_F(AnimationClipTest, TheCheckedReadUpgradesOlderLayouts)
{
    AnimationClip* source = MakeFullClip(false);
    source->m_Legacy = false;
    FloatCurve motion;
    // Class 95 is the animator, the only class whose curves are renamed; the curve of class 21
    // from MakeFullClip is left alone.
    motion.classID = 95;
    motion.attribute = "MotionQ.w";
    source->m_FloatCurves.push_back(motion);
    std::vector<UInt8> bytes = Write(*source);
    TypeTree current;
    GenerateTypeTree(*source, "AnimationClip", current);

    {
        SCOPED_TRACE("version 6 keeps everything");
        AnimationClip* copy = MakeClip();
        ReadChecked(*copy, "AnimationClip", bytes, current);
        EXPECT_FALSE(copy->m_Legacy);
        EXPECT_EQ(copy->m_FloatCurves.back().attribute, "MotionQ.w");
    }
    {
        SCOPED_TRACE("version 5 without m_AnimationType is legacy, version 4 renames the motion values");
        for (SInt16 version : {SInt16(5), SInt16(4)}) {
            TypeTree old = current;
            // Only the version number changes. The tree has no m_AnimationType, so its default of
            // 1 decides, and the stored false in m_Legacy is overridden.
            old.GetNode(old.Root()).m_Version = version;
            AnimationClip* copy = MakeClip();
            ReadChecked(*copy, "AnimationClip", bytes, old);
            EXPECT_TRUE(copy->m_Legacy);
            // The rename applies up to version 4 only. It also requires that HasHumanCurves
            // returns false for this clip, so MotionQ.w must not count as a human curve.
            EXPECT_EQ(copy->m_FloatCurves.back().attribute, version == 4 ? "RootQ.w" : "MotionQ.w");
        }
    }
    {
        SCOPED_TRACE("m_UseCompression is the old name of m_Compressed");
        AnimationClip* compressed = MakeFullClip(true);
        std::vector<UInt8> packedBytes = Write(*compressed);
        TypeTree old;
        GenerateTypeTree(*compressed, "AnimationClip", old);
        // If the old name were not matched, m_Compressed would stay false and the reader would
        // take the empty plain list, leaving no rotation curves.
        old.SetFieldName(Find(old, "m_Compressed"), "m_UseCompression");
        AnimationClip* copy = MakeClip();
        ReadChecked(*copy, "AnimationClip", packedBytes, old);
        EXPECT_TRUE(copy->m_Compressed);
        ASSERT_EQ(copy->m_RotationCurves.size(), 1u);
        EXPECT_EQ(copy->m_RotationCurves[0].curve.GetKeyCount(), 3);
    }
    {
        SCOPED_TRACE("a version-1 muscle constant loops when it loop-blends");
        AnimationClip* looping = MakeClip();
        Write(*looping);  // creates the default constant
        std::vector<UInt8> muscleBytes;
        kinetra::ClipMuscleConstant* constant = looping->GetMuscleConstant();
        constant->m_LoopBlend = true;
        kinetra::ValueArrayConstant* values = constant->m_Clip.Get()->m_Binding.Get();
        // One position (X and two more), one quaternion (X and three more) and a plain value. The
        // zeros stand where the walk steps over a component without looking at its type.
        const UInt32 ids[] = {
            kinetra::GetValueTypeIDPositionX(), 0, 0, kinetra::GetValueTypeIDQuaternionX(), 0, 0, 0, 12345};
        // The array has to come from the clip's own allocator, which holds the rest of the
        // constant and lives as long as the clip.
        values->Resize(8, looping->GetMuscleClipAllocator());
        for (int i = 0; i < 8; ++i) {
            values->m_ValueArray[size_t(i)].m_TypeID = ids[i];
            values->m_ValueArray[size_t(i)].m_ID = UInt32(100 + i);
        }
        muscleBytes = Write(*looping);
        TypeTree old;
        GenerateTypeTree(*looping, "AnimationClip", old);
        // Lowers the version of the muscle constant alone; the clip itself stays at 6.
        old.GetNode(Find(old, "m_MuscleClip")).m_Version = 1;
        AnimationClip* copy = MakeClip();
        ReadChecked(*copy, "AnimationClip", muscleBytes, old);
        EXPECT_TRUE(copy->GetMuscleConstant()->m_LoopTime);
        const std::vector<StoredGenericBinding>& bindings = copy->m_ClipBindingConstant.genericBindings;
        // The eight values have IDs 100 to 107. The groups start at indices 0, 3 and 7, which
        // gives paths 100 and 103 for the two transform bindings and attribute 107 for the plain
        // value.
        ASSERT_EQ(bindings.size(), 3u);
        EXPECT_EQ(bindings[0].path, 100u);
        EXPECT_EQ(bindings[0].attribute, 1u);
        EXPECT_EQ(bindings[0].classID, 4);
        EXPECT_EQ(bindings[1].path, 103u);
        EXPECT_EQ(bindings[1].attribute, 2u);
        // A plain value has no transform path, so the field keeps its default.
        EXPECT_EQ(bindings[2].path, 0u);
        EXPECT_EQ(bindings[2].attribute, 107u);
        EXPECT_EQ(bindings[2].classID, 95);

        // Stored with its bindings, as the data builder writes a clip, it reads by its own tree as it was written:
        // the bindings are not derived a second time.
        looping->m_ClipBindingConstant.genericBindings = bindings;
        const std::vector<UInt8> boundBytes = Write(*looping);
        TypeTree boundTree;
        GenerateTypeTree(*looping, "AnimationClip", boundTree);
        AnimationClip* bound = MakeClip();
        ReadChecked(*bound, "AnimationClip", boundBytes, boundTree);
        // Deriving on top of the stored bindings would give 6.
        EXPECT_EQ(bound->m_ClipBindingConstant.genericBindings.size(), 3u);
        EXPECT_EQ(Write(*bound), boundBytes);
    }
}

// Context handed through FireAnimationEvents to RecordEvent. The clip must be set whenever
// clearOnFirst is, because the handler then empties that clip's list.
struct FiredEvents {
    std::vector<float> times;
    AnimationClip* clip = nullptr;
    bool clearOnFirst = false;
};
bool RecordEvent(AnimationEvent& event, void* context)
{
    auto* fired = static_cast<FiredEvents*>(context);
    // The time is recorded before the list is cleared: event refers to an element of that list and
    // is gone afterwards.
    fired->times.push_back(event.time);
    if (fired->clearOnFirst)
        fired->clip->m_Events.clear();
    return true;
}

TEST_F(AnimationClipTest, TheAnimatorsEventWalkFiresWhatPlaybackPassedAndStopsAtAShortenedList)
{
    AnimationClip* clip = MakeClip();
    // Stores the events in the order given, without sorting, which the last check of this test
    // makes use of.
    auto setEvents = [&](std::vector<float> times) {
        clip->m_Events.clear();
        for (float t : times) {
            AnimationEvent event;
            event.time = t;
            clip->m_Events.push_back(event);
        }
    };
    struct Case {
        std::vector<float> events;
        bool inclusive, reverse;
        float from, to;
        std::vector<float> fired;
    };
    // The rows cover forward without and with the start included, forward wrapped past the end,
    // reverse without and with the start included, and equal times. In the third, 0.95 lies after
    // 0.9 and 0 before 0.1, while the event at exactly 0.1 does not fire.
    const Case cases[] = {
        {{0.5f, 0.75f, 1.0f, 1.2f}, false, false, 0.5f, 1.0f, {0.75f, 1.0f}},
        {{0.5f, 0.75f, 1.0f, 1.2f}, true, false, 0.5f, 1.0f, {0.5f, 0.75f, 1.0f}},
        {{0.0f, 0.1f, 0.5f, 0.95f}, false, false, 0.9f, 0.1f, {0.95f, 0.0f}},
        {{0.5f, 0.75f, 1.0f}, false, true, 1.0f, 0.5f, {0.75f, 0.5f}},
        {{0.5f, 0.75f, 1.0f}, true, true, 1.0f, 0.5f, {1.0f, 0.75f, 0.5f}},
        {{0.5f}, true, false, 0.5f, 0.5f, {}},
    };
    for (const Case& c : cases) {
        setEvents(c.events);
        FiredEvents fired;
        clip->FireAnimationEvents(&RecordEvent, &fired, c.inclusive, c.reverse, c.from, c.to);
        EXPECT_EQ(fired.times, c.fired);
    }
    setEvents({0.1f, 0.2f, 0.3f});
    FiredEvents clearing;
    clearing.clip = clip;
    clearing.clearOnFirst = true;
    // All three events lie between 0 and 1, so only the clearing handler keeps the second and
    // third from firing.
    clip->FireAnimationEvents(&RecordEvent, &clearing, false, false, 0.0f, 1.0f);
    EXPECT_EQ(clearing.times, std::vector<float>{0.1f});
    // From 0.5 to 0.6 in reverse is a wrapped walk, taken from the back of the list. The event at
    // 0.1 fires first and clears the list; had the walk gone on, 0.9 would have fired in the
    // second pass.
    setEvents({0.9f, 0.1f});
    clearing.times.clear();
    clip->FireAnimationEvents(&RecordEvent, &clearing, false, true, 0.5f, 0.6f);
    EXPECT_EQ(clearing.times, std::vector<float>{0.1f});
}

}  // namespace
