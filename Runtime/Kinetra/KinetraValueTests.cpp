/*
 * Checks the typed value arrays by their observable results: building them from a constant,
 * masking, blending, layering, differencing, mapped copying and serialization. Most tests follow
 * one path: MakeValueConstant lays out the types, CreateValueArray and CreateValueArrayMask size
 * their arrays from it, and an operation is then compared with numbers worked out by hand. Objects
 * built from a ChainedAllocator are not destroyed one by one, whereas those built from the
 * KinetraAllocator are paired with their Destroy call. Masks are set to true before use where an
 * operation is meant to act, since the flags decide which values it touches.
 */
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kinetra;

namespace {

// A constant of the given types, each value's index its position among the values of its array.
ValueArrayConstant* MakeValueConstant(std::initializer_list<UInt32> types, memory::Allocator& allocator)
{
    // The constant and its values come from the caller's allocator, so they must not be used after
    // that allocator is gone.
    ValueArrayConstant* constant = allocator.Construct<ValueArrayConstant>();
    constant->Resize(types.size(), allocator);
    // One running count per type code, so the codes passed in must be below 16.
    UInt32 perArray[16] = {};
    size_t i = 0;
    for (UInt32 type : types) {
        // Triggers are stored among the bools and share their count: {bool, trigger, bool} gets
        // the indices 0, 1 and 2, not 0, 0 and 1.
        const UInt32 slot = type == kTriggerType ? UInt32(kBoolType) : type;
        ValueConstant& value = constant->m_ValueArray[i];
        // The ID encodes the position, so a lookup can be checked by eye: ID 1006 must be found at
        // position 6.
        value.m_ID = UInt32(1000 + i);
        value.m_Type = type;
        value.m_Index = perArray[slot]++;
        ++i;
    }
    return constant;
}

// Compares component by component, so q and -q count as different although they are the same
// rotation. A NaN in either operand fails, because its comparison is false.
bool Near(const float4& a, const float4& b, float tolerance = 1e-5f)
{
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance && std::abs(a.z - b.z) < tolerance &&
           std::abs(a.w - b.w) < tolerance;
}

}  // namespace

TEST(KinetraValueTest, TheValueNameTableHoldsTheCrcOfEachName)
{
    const char* name = "PositionX";
    // The CRC runs over the characters alone; strlen leaves out the terminating zero, which would
    // change the result.
    EXPECT_EQ(GetValueNameID(kPositionXRow), Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name))));
    // Spot checks along the table up to its last row: a name added or dropped without its row
    // constant following would shift one of these.
    EXPECT_STREQ(GetValueName(kGravityWeightRow), "GravityWeight");
    EXPECT_STREQ(GetValueName(kQuaternionXRow), "QuaternionX");
    EXPECT_STREQ(GetValueName(kScaleXRow), "ScaleX");
    EXPECT_STREQ(GetValueName(kValueNameCount - 1), "DynamicCurve");
}

TEST(KinetraValueTest, ValueConstantBuildersNumberTheirValuesAndCopyTheCallersCount)
{
    memory::ChainedAllocator chain(1024);
    // A count of zero still yields a constant, only one whose array has no storage.
    ValueArrayConstant* empty = CreateValueArrayConstant(kFloatType, 0, chain);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_ValueArray.size(), 0u);
    EXPECT_EQ(empty->m_ValueArray.data(), nullptr);

    ValueArrayConstant* floats = CreateValueArrayConstant(kFloatType, 3, chain);
    ASSERT_EQ(floats->m_ValueArray.size(), 3u);
    for (UInt32 i = 0; i < 3; ++i) {
        // The builder numbers the indices 0, 1, 2 but leaves the IDs at 0 for the caller to fill
        // in.
        EXPECT_EQ(floats->m_ValueArray[i].m_Type, UInt32(kFloatType));
        EXPECT_EQ(floats->m_ValueArray[i].m_Index, i);
        EXPECT_EQ(floats->m_ValueArray[i].m_ID, 0u);
    }
    // A mark that a freshly built constant would not have, so finding 55 in the copy proves that
    // the contents were copied. The count of 2 is below the source's 3, which shows that the
    // caller's count decides the length.
    floats->m_ValueArray[1].m_ID = 55;
    ValueArrayConstant* copy = CopyValueArrayConstant(*floats, 2, chain);
    ASSERT_EQ(copy->m_ValueArray.size(), 2u);
    EXPECT_EQ(copy->m_ValueArray[1].m_ID, 55u);
    // The copy has storage of its own; sharing it would let a change to one constant show in the
    // other.
    EXPECT_NE(copy->m_ValueArray.data(), floats->m_ValueArray.data());

    // A lookup in no constant, in an empty one and for an unknown ID gives -1 each time, so
    // callers need no check of their own beforehand.
    EXPECT_EQ(FindValueIndex(nullptr, 55), -1);
    EXPECT_EQ(FindValueIndex(empty, 55), -1);
    EXPECT_EQ(FindValueIndex(floats, 55), 1);
    EXPECT_EQ(FindValueIndex(floats, 56), -1);

    memory::KinetraAllocator heap(kMemAnimation);
    // Destroying must cope with an array without storage, a filled one and a null pointer.
    DestroyValueArrayConstant(CreateValueArrayConstant(kIntType, 0, heap), heap);
    DestroyValueArrayConstant(CreateValueArrayConstant(kIntType, 4, heap), heap);
    DestroyValueArrayConstant(nullptr, heap);
}

TEST(KinetraValueTest, AValueArrayCountsItsTypesAndStartsAtTheDefaults)
{
    memory::ChainedAllocator chain(1024);
    // Codes 2 and 5 are in no array but are still found by ID.
    const ValueArrayConstant* constant =
        MakeValueConstant({kFloatType, 2, kBoolType, kTriggerType, kQuaternionType, kScaleType, 5, kIntType}, chain);
    // Of the eight values, the bool and the trigger make two bools, the int, float, quaternion and
    // scale make one each, and codes 2 and 5 are counted in no array.
    ValueArray* values = CreateValueArray(constant, chain);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->m_BoolValues.size(), 2u);
    EXPECT_EQ(values->m_IntValues.size(), 1u);
    EXPECT_EQ(values->m_FloatValues.size(), 1u);
    EXPECT_EQ(values->m_PositionValues.size(), 0u);
    EXPECT_EQ(values->m_PositionValues.data(), nullptr);
    // A new array is usable as it stands: rotations start at the identity and scales at one, the
    // fourth component included, rather than at zero.
    EXPECT_TRUE(Near(values->m_QuaternionValues[0], {0, 0, 0, 1}));
    EXPECT_TRUE(Near(values->m_ScaleValues[0], {1, 1, 1, 1}));
    // The value of code 5 has no slot in a typed array, yet its ID still leads to its position in
    // the constant.
    EXPECT_EQ(FindValueIndex(constant, 1006), 6);

    ValueArrayMask* mask = CreateValueArrayMask(constant, chain);
    EXPECT_EQ(mask->m_BoolValues.size(), 0u) << "masks hold no bools";
    EXPECT_EQ(mask->m_IntValues.size(), 1u);
    EXPECT_EQ(mask->m_ScaleValues.size(), 1u);

    memory::KinetraAllocator heap(kMemAnimation);
    DestroyValueArray(CreateValueArray(constant, heap), heap);
    DestroyValueArrayMask(CreateValueArrayMask(constant, heap), heap);
}

// With no flags for bools, a constant made only of them gives masks whose six arrays are empty
// with null data, and the mask operations have to run over those.
TEST(KinetraValueTest, MasksOfBoolsAndTriggersOnlyAreEmptyAndNoOperationTouchesBools)
{
    memory::ChainedAllocator chain(1024);
    const ValueArrayConstant* constant = MakeValueConstant({kBoolType, kTriggerType, kBoolType}, chain);
    ValueArrayMask* mask = CreateValueArrayMask(constant, chain);
    ValueArrayMask* other = CreateValueArrayMask(constant, chain);
    for (const BlobArray<bool>* flags : {&mask->m_BoolValues, &mask->m_IntValues, &mask->m_FloatValues,
                                         &mask->m_PositionValues, &mask->m_QuaternionValues, &mask->m_ScaleValues}) {
        EXPECT_EQ(flags->size(), 0u);
        EXPECT_EQ(flags->data(), nullptr);
    }
    // No result is checked after these five calls; they only have to return when both masks have
    // nothing to work on.
    SetValueArrayMask(*mask, true);
    CopyValueArrayMask(*mask, *other);
    OrValueArrayMask(*mask, *other);
    AndValueArrayMask(*mask, *other);
    InvertValueArrayMask(*mask);

    ValueArray* source = CreateValueArray(constant, chain);
    ValueArray* destination = CreateValueArray(constant, chain);
    for (bool& flag : source->m_BoolValues)
        flag = true;
    // The masked and the inverse copy together would reach a value whichever way its flag stood,
    // so a bool still false after both shows that neither handles bools.
    ValueArrayCopyByMask(*source, *destination, *mask);
    ValueArrayCopyByInverseMask(*source, *destination, *mask);
    for (bool flag : destination->m_BoolValues)
        EXPECT_FALSE(flag) << "masked copies leave bools alone";
    ValueArrayCopy(*source, *destination);
    // Index 2 is the last of the three bools, the trigger being the one before it.
    EXPECT_TRUE(destination->m_BoolValues[2]) << "the plain copy takes every typed array";
}

TEST(KinetraValueTest, BlendWeighsInputsAgainstTheDefaults)
{
    memory::ChainedAllocator chain(4096);
    const ValueArrayConstant* constant =
        MakeValueConstant({kFloatType, kPositionType, kQuaternionType, kIntType, kBoolType}, chain);
    ValueArray* defaults = CreateValueArray(constant, chain);
    ValueArray* a = CreateValueArray(constant, chain);
    ValueArray* b = CreateValueArray(constant, chain);
    ValueArray* out = CreateValueArray(constant, chain);
    ValueArrayMask* mask = CreateValueArrayMask(constant, chain);
    // The blend writes only flagged values, so without this call the output would keep its
    // starting values.
    SetValueArrayMask(*mask, true);
    defaults->m_FloatValues[0] = 4.0f;
    defaults->m_PositionValues[0] = {4, 8, 0, 0};
    a->m_FloatValues[0] = 8.0f;
    a->m_PositionValues[0] = {8, 0, 4, 0};
    a->m_IntValues[0] = 1;
    b->m_IntValues[0] = 2;
    a->m_BoolValues[0] = true;

    {
        SCOPED_TRACE("one input of weight 0.25");
        const ValueArray* inputs[] = {a};
        const float weights[] = {0.25f};
        ValueArrayBlend(defaults, *out, inputs, weights, 1, *mask);
        // The weight missing up to 1 goes to the defaults: 2 from the input and 3 from the default
        // make 5. The position works the same way, giving {5, 6, 1, 0}.
        EXPECT_FLOAT_EQ(out->m_FloatValues[0], 0.25f * 8 + 0.75f * 4);
        EXPECT_TRUE(Near(out->m_PositionValues[0], {0.25f * 8 + 0.75f * 4, 0.75f * 8, 0.25f * 4, 0}));
        EXPECT_FALSE(out->m_BoolValues[0]) << "bools are not blended";
    }
    {
        SCOPED_TRACE("q and -q, ints of equal weight");
        const float h = std::sqrt(0.5f);
        // Opposite signs of one rotation: adding them as they are would cancel to zero, so the
        // blend has to bring them to the same side first. The expected result has the sign of the
        // first input.
        a->m_QuaternionValues[0] = {0, h, 0, h};
        b->m_QuaternionValues[0] = {0, -h, 0, -h};
        const ValueArray* inputs[] = {a, b};
        const float weights[] = {0.5f, 0.5f};
        // Null defaults are allowed; here the weights already sum to 1.
        ValueArrayBlend(nullptr, *out, inputs, weights, 2, *mask);
        EXPECT_TRUE(Near(out->m_QuaternionValues[0], {0, h, 0, h}));
        EXPECT_EQ(out->m_IntValues[0], 1) << "a tie keeps the first input";
        // An int is picked from the heaviest input, not averaged: 0.6 against 0.4 gives the 2 of
        // the second input.
        const float heavier[] = {0.4f, 0.6f};
        ValueArrayBlend(nullptr, *out, inputs, heavier, 2, *mask);
        EXPECT_EQ(out->m_IntValues[0], 2);
    }
    {
        SCOPED_TRACE("a clear flag leaves the output");
        // A marker value: with a weight of 1 the input's 8 would replace it if the cleared flag
        // were ignored.
        out->m_FloatValues[0] = -1.0f;
        mask->m_FloatValues[0] = false;
        const ValueArray* inputs[] = {a};
        const float weights[] = {1.0f};
        ValueArrayBlend(defaults, *out, inputs, weights, 1, *mask);
        EXPECT_EQ(out->m_FloatValues[0], -1.0f);
    }
}

TEST(KinetraValueTest, LayerMixOverridesAddsAndStartsFromTheDefaultsOncePerFrame)
{
    memory::ChainedAllocator chain(4096);
    const ValueArrayConstant* constant = MakeValueConstant({kFloatType, kQuaternionType, kIntType}, chain);
    ValueArray* defaults = CreateValueArray(constant, chain);
    ValueArray* input = CreateValueArray(constant, chain);
    ValueArray* out = CreateValueArray(constant, chain);
    ValueArrayMask* layer = CreateValueArrayMask(constant, chain);
    ValueArrayMask* untouched = CreateValueArrayMask(constant, chain);
    SetValueArrayMask(*layer, true);
    // A true flag in untouched means that no layer has written the value yet. The mix then starts
    // from the default and clears the flag, so the next layer starts from the output.
    SetValueArrayMask(*untouched, true);
    defaults->m_FloatValues[0] = 2.0f;
    defaults->m_IntValues[0] = 5;
    input->m_FloatValues[0] = 10.0f;
    input->m_QuaternionValues[0] = {0.1f, 0.2f, 0.3f, 0.4f};  // not unit: a weight of 1 must not normalise
    input->m_IntValues[0] = 9;

    ValueArrayLayerMix(*defaults, *input, *layer, false, *out, *untouched, 1.0f);
    EXPECT_EQ(out->m_FloatValues[0], 10.0f);
    EXPECT_EQ(out->m_QuaternionValues[0].x, 0.1f);
    EXPECT_EQ(out->m_QuaternionValues[0].w, 0.4f);
    EXPECT_EQ(out->m_IntValues[0], 9);
    EXPECT_FALSE(untouched->m_FloatValues[0]);

    input->m_FloatValues[0] = 20.0f;
    // The base is now the 10 left by the first layer: half of 20 plus half of 10 is 15. Starting
    // from the default of 2 again would give 11.
    ValueArrayLayerMix(*defaults, *input, *layer, false, *out, *untouched, 0.5f);
    EXPECT_FLOAT_EQ(out->m_FloatValues[0], 15.0f) << "the second layer starts from the first one's output";
    EXPECT_EQ(out->m_IntValues[0], 9) << "a weight of 0.5 keeps the base int";
    // The additive mix adds the weighted input on top: 15 + 0.5 * 20 = 25.
    ValueArrayLayerMix(*defaults, *input, *layer, true, *out, *untouched, 0.5f);
    EXPECT_FLOAT_EQ(out->m_FloatValues[0], 25.0f);

    // Stands for the start of a new frame. The base is the default of 2 again, so the result is 5
    // + 1.5 = 6.5, not the 23.75 that mixing onto the old 25 would give. The int likewise falls
    // back to its default of 5.
    SetValueArrayMask(*untouched, true);
    ValueArrayLayerMix(*defaults, *input, *layer, false, *out, *untouched, 0.25f);
    EXPECT_FLOAT_EQ(out->m_FloatValues[0], 0.25f * 20 + 0.75f * 2);
    EXPECT_EQ(out->m_IntValues[0], 5);
}

TEST(KinetraValueTest, SubtractThenAddDifferenceRestoresTheTarget)
{
    memory::ChainedAllocator chain(4096);
    const ValueArrayConstant* constant = MakeValueConstant({kFloatType, kPositionType, kQuaternionType}, chain);
    ValueArray* reference = CreateValueArray(constant, chain);
    ValueArray* target = CreateValueArray(constant, chain);
    ValueArray* out = CreateValueArray(constant, chain);
    ValueArrayMask* mask = CreateValueArrayMask(constant, chain);
    SetValueArrayMask(*mask, true);
    const float h = std::sqrt(0.5f);
    reference->m_FloatValues[0] = 1.0f;
    reference->m_PositionValues[0] = {1, 1, 1, 0};
    reference->m_QuaternionValues[0] = {0, h, 0, h};
    target->m_FloatValues[0] = 4.0f;
    target->m_PositionValues[0] = {3, 2, 1, 0};
    target->m_QuaternionValues[0] = {0, 0, 1, 0};
    // The subtraction below works in place on target, so the original has to be saved first.
    ValueArrayCopy(*target, *out);
    ValueArraySubtract(*reference, *target, *mask);
    // 4 - 1 for the float, and {3, 2, 1} less {1, 1, 1} for the position.
    EXPECT_FLOAT_EQ(target->m_FloatValues[0], 3.0f);
    EXPECT_TRUE(Near(target->m_PositionValues[0], {2, 1, 0, 0}));

    // out = original; adding (target - identity) to the reference gives back the original.
    ValueArray* identity = CreateValueArray(constant, chain);
    // The function adds its first array less its second. The second holds fresh defaults here, so
    // the whole difference is added: the float goes from 1 to 1 + 3 = 4.
    ValueArrayAddDifference(*target, *identity, *reference, *mask, 1.0f);
    EXPECT_FLOAT_EQ(reference->m_FloatValues[0], out->m_FloatValues[0]);
    EXPECT_TRUE(Near(reference->m_PositionValues[0], out->m_PositionValues[0]));
    EXPECT_TRUE(Near(reference->m_QuaternionValues[0], out->m_QuaternionValues[0]));
}

TEST(KinetraValueTest, MappedCopiesSkipUnmappedValuesAndTypesThatDiffer)
{
    memory::ChainedAllocator chain(4096);
    const ValueArrayConstant* source = MakeValueConstant({kFloatType, kIntType, kFloatType}, chain);
    const ValueArrayConstant* destination = MakeValueConstant({kFloatType, kFloatType, kFloatType}, chain);
    ValueArray* from = CreateValueArray(source, chain);
    ValueArray* to = CreateValueArray(destination, chain);
    from->m_FloatValues[0] = 1.0f;
    from->m_FloatValues[1] = 3.0f;
    from->m_IntValues[0] = 7;
    // Indexed by destination value, each entry naming a source position: destination 0 takes
    // source value 2, the second float, which holds 3. The -1 leaves destination 2 at its default.
    const SInt32 byDestination[] = {2, 1, -1};  // value 1 points at an int: skipped
    ValueArrayCopyByDestinationMap(*source, *from, *destination, *to, byDestination);
    EXPECT_EQ(to->m_FloatValues[0], 3.0f);
    EXPECT_EQ(to->m_FloatValues[1], 0.0f);
    EXPECT_EQ(to->m_FloatValues[2], 0.0f);
    // The other direction, indexed by source value: source 0 goes to destination 2, the int at
    // source 1 meets a float and is skipped, and source 2 is unmapped.
    const SInt32 bySource[] = {2, 0, -1};
    ValueArrayCopyBySourceMap(*source, *from, *destination, *to, bySource);
    EXPECT_EQ(to->m_FloatValues[2], 1.0f);
}

TEST(KinetraValueTest, AValueArrayOfThreeBoolsPadsToFourBytesBeforeTheInts)
{
    memory::ChainedAllocator chain(1024);
    const ValueArrayConstant* constant = MakeValueConstant({kBoolType, kBoolType, kTriggerType, kIntType}, chain);
    ValueArray* values = CreateValueArray(constant, chain);
    values->m_BoolValues[0] = true;
    values->m_BoolValues[2] = true;
    values->m_IntValues[0] = 0x01020304;
    std::vector<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0, -2);
    transfer.SetUserData(&chain);
    transfer.GetCache().Attach(writer);
    transfer.TransferRoot(*values, "ValueArray");
    ASSERT_TRUE(transfer.GetCache().CompleteWriting());
    // Four bytes of bool count, three bools, one byte of padding, the int count and one int: 16
    // bytes up to the end of the ints. Without the padding the int count would start at byte 7.
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(SerializationTest::ValueAt<SInt32>(bytes, 0), 3);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(bytes[6], 1);
    EXPECT_EQ(bytes[7], 0) << "padding";
    EXPECT_EQ(SerializationTest::ValueAt<SInt32>(bytes, 8), 1) << "the int count";
    EXPECT_EQ(SerializationTest::ValueAt<SInt32>(bytes, 12), 0x01020304);

    TypeTree tree;
    TypeTreeTransfer declare(tree, 0, nullptr, 0);
    declare.TransferRoot(*values, "ValueArray");
    const UInt32 align = kAlignBytesMetaFlag;
    // The type tree has to declare the same alignment that the writer applied, on the field as
    // well as on its inner array, or a reader following the tree would miss the padding byte.
    EXPECT_NE(tree.Root().FindByPath("m_BoolValues").GetNode().m_MetaFlag & align, 0u);
    EXPECT_NE(tree.Root().FindByPath("m_BoolValues.Array").GetNode().m_MetaFlag & align, 0u);
}

TEST(KinetraValueTest, ValueArraysAndTheirConstantsRoundTripInEveryReadKind)
{
    memory::ChainedAllocator chain(4096);
    ValueArrayConstant* constant =
        MakeValueConstant({kBoolType, kIntType, kFloatType, kPositionType, kQuaternionType, kScaleType}, chain);
    ValueArray* values = CreateValueArray(constant, chain);
    values->m_BoolValues[0] = true;
    values->m_IntValues[0] = -3;
    values->m_FloatValues[0] = 0.5f;
    values->m_PositionValues[0] = {1, 2, 3, 4};
    values->m_ScaleValues[0] = {5, 6, 7, 8};
    // What is read back gets an allocator of its own, apart from the one that holds the originals.
    memory::ChainedAllocator reads(4096);
    for (ValueArray* read : KinetraTest::ExpectRoundTripsInEveryReadKind(*values, chain, reads)) {
        EXPECT_TRUE(read->m_BoolValues[0]);
        // The 8 in the fourth component differs from the default of 1, so a scale read with three
        // components only would fail.
        EXPECT_TRUE(Near(read->m_ScaleValues[0], {5, 6, 7, 8}));
    }
    // The last of the six values is checked, which an array cut short or read out of step would
    // not deliver.
    for (ValueArrayConstant* read : KinetraTest::ExpectRoundTripsInEveryReadKind(*constant, chain, reads))
        EXPECT_EQ(read->m_ValueArray[5].m_ID, 1005u);
}
