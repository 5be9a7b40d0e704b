/*
 * Creates, copies, masks and blends sets of animation values that are kept in one array per type:
 * bools, ints, floats, positions, rotations and scales. A constant describes such a set by giving
 * each value an id, a type and an index into the array of that type, and the arrays are sized by
 * counting those types. Masks hold one flag per value for the types other than bool and decide
 * which items an operation touches. Blending, layering, subtracting and adding differences work
 * item by item, so arrays and masks must come from matching constants. Nothing is allocated
 * outside the create functions.
 */
#include "Runtime/Kinetra/ValueArray.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/Simd.h"
#include "Runtime/Kinetra/KinetraMath.h"

#include <cmath>
#include <cstring>
#include <mutex>

namespace kinetra {

namespace {

// Counts per storage array rather than per declared type: triggers are counted as bools because
// they live in the same array.
struct ValueTypeCounts {
    size_t bools = 0, ints = 0, floats = 0, positions = 0, quaternions = 0, scales = 0;
};

ValueTypeCounts CountValueTypes(const ValueArrayConstant& constant)
{
    ValueTypeCounts counts;
    for (const ValueConstant& value : constant.m_ValueArray) {
        switch (value.m_Type) {
        case kBoolType:
        case kTriggerType:
            ++counts.bools;
            break;
        case kIntType:
            ++counts.ints;
            break;
        case kFloatType:
            ++counts.floats;
            break;
        case kPositionType:
            ++counts.positions;
            break;
        case kQuaternionType:
            ++counts.quaternions;
            break;
        case kScaleType:
            ++counts.scales;
            break;
        default:
            // A type without an array is left out of the counts; FindTypedItem returns null for
            // the same types, so such a value is simply never copied.
            break;
        }
    }
    return counts;
}

template <class T>
void FreeValueItems(BlobArray<T>& items, memory::Allocator& allocator)
{
    // The allocator has to be the one that sized the array. Clearing count and pointer afterwards
    // leaves an empty array instead of one that points at freed memory.
    if (items.data() != nullptr)
        allocator.Deallocate(items.data());
    items.m_Count = 0;
    items.m_Data.Set(nullptr);
}

// The arrays of a mask other than the bools, which masks never hold.
template <class Mask, class Visit>
void ForEachMaskArray(Mask& mask, Visit visit)
{
    visit(mask.m_IntValues);
    visit(mask.m_FloatValues);
    visit(mask.m_PositionValues);
    visit(mask.m_QuaternionValues);
    visit(mask.m_ScaleValues);
}

template <class T>
void CopyValueItems(const BlobArray<T>& source, BlobArray<T>& destination)
{
    // Copies only as many items as both arrays hold. If the destination is longer, its remaining
    // items keep their values.
    const size_t count = source.size() < destination.size() ? source.size() : destination.size();
    for (size_t i = 0; i < count; ++i)
        destination[i] = source[i];
}

// Flagged (or, inverted, clear) items of destination taken from source; bounds are the shorter of the three.
template <class T>
void CopyValueItemsByMask(const BlobArray<T>& source, BlobArray<T>& destination, const BlobArray<bool>& mask,
                          bool inverted)
{
    size_t count = destination.size();
    count = source.size() < count ? source.size() : count;
    count = mask.size() < count ? mask.size() : count;
    T* const to = destination.data();
    const T* const from = source.data();
    const bool* const flags = mask.data();
    for (size_t i = 0; i < count; ++i) {
        // With inverted false, items whose flag is set are copied; with inverted true, those whose
        // flag is clear. Items beyond the end of the mask are not copied in either case.
        if (flags[i] != inverted)
            to[i] = from[i];
    }
}

// The number of items that have both a value and a flag, so a short or empty mask limits the work
// instead of being read past its end.
size_t MaskedCount(size_t a, const BlobArray<bool>& mask) { return a < mask.size() ? a : mask.size(); }

float4 Add(const float4& a, const float4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
float4 Sub(const float4& a, const float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
float4 Scale(const float4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
float Dot(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// A zero rotation (a blend of zero weights, a zero curve) has no direction: it becomes the identity, not NaN.
float4 Normalize(const float4& q)
{
    const float lengthSquared = Dot(q, q);
    // The comparison is negated so that a NaN length also lands here; the second test catches an
    // infinite one. Both yield the identity, which keeps a bad input from spreading through later
    // products.
    if (!(lengthSquared > 1e-30f) || !std::isfinite(lengthSquared))
        return {0, 0, 0, 1};
    return Scale(q, 1.0f / std::sqrt(lengthSquared));
}
float4 Conjugate(const float4& q) { return {-q.x, -q.y, -q.z, q.w}; }
// The quaternion product a * b, which turns by b first and then by a. The order matters below:
// differences are formed and applied on the right-hand side.
float4 Multiply(const float4& a, const float4& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// b negated when its dot with a has the sign bit set.
float4 AlignSign(const float4& a, const float4& b) { return std::signbit(Dot(a, b)) ? Scale(b, -1.0f) : b; }
// Scaling x, y and z but not w scales the tangent of half the angle, not the angle. A 90 degree
// turn at weight 0.5 goes from (0.7071, 0.7071) to (0.3536, 0.7071), which is about 53 degrees and
// not 45. Weight 0 gives no turn and weight 1 gives q normalized.
float4 QuaternionWeight(const float4& q, float w) { return Normalize({w * q.x, w * q.y, w * q.z, q.w}); }
#if VEXIL_SIMD_SSE2
// Dot's sum, ((x + y) + z) + w of the lane products, on SSE lanes: the same bits.
float LaneDot(__m128 a, __m128 b)
{
    const __m128 m = _mm_mul_ps(a, b);
    // Float addition is not associative, so the lanes are added one at a time in the order x, y,
    // z, w. A pairwise sum could differ in the last bit and even flip the sign that the blend
    // tests.
    __m128 sum = _mm_add_ss(m, math::lanes::Swizzle<1, 1, 1, 1>(m));
    sum = _mm_add_ss(sum, _mm_movehl_ps(m, m));
    sum = _mm_add_ss(sum, math::lanes::Swizzle<3, 3, 3, 3>(m));
    return _mm_cvtss_f32(sum);
}
#endif

// The typed item a value constant names, or null when its type has no array or its index is outside it.
template <class Values>
auto* FindTypedItem(Values& values, const ValueConstant& value)
{
    using Item = std::conditional_t<std::is_const_v<Values>, const void, void>;
    // The result is an untyped pointer, const when the values are const. Callers have to take the
    // item's size from the same type, through ValueItemSize.
    Item* item = nullptr;
    // An index is checked against the array of its own type, because arrays are sized by counting
    // types and nothing there ensures that the stored indices fit.
    const size_t index = value.m_Index;
    switch (value.m_Type) {
    case kBoolType:
    case kTriggerType:
        if (index < values.m_BoolValues.size())
            item = &values.m_BoolValues[index];
        break;
    case kIntType:
        if (index < values.m_IntValues.size())
            item = &values.m_IntValues[index];
        break;
    case kFloatType:
        if (index < values.m_FloatValues.size())
            item = &values.m_FloatValues[index];
        break;
    case kPositionType:
        if (index < values.m_PositionValues.size())
            item = &values.m_PositionValues[index];
        break;
    case kQuaternionType:
        if (index < values.m_QuaternionValues.size())
            item = &values.m_QuaternionValues[index];
        break;
    case kScaleType:
        if (index < values.m_ScaleValues.size())
            item = &values.m_ScaleValues[index];
        break;
    default:
        break;
    }
    return item;
}

// Must stay in step with FindTypedItem: the size returned for a type has to be that of the array
// item found for it. Triggers are bools, and positions, rotations and scales are full float4
// values.
size_t ValueItemSize(UInt32 type)
{
    switch (type) {
    case kBoolType:
    case kTriggerType:
        return sizeof(bool);
    case kIntType:
        return sizeof(SInt32);
    case kFloatType:
        return sizeof(float);
    case kPositionType:
    case kQuaternionType:
    case kScaleType:
        return sizeof(float4);
    default:
        return 0;
    }
}

void CopyMappedValue(const ValueArrayConstant& sourceConstant, const ValueArray& source, size_t sourceValue,
                     const ValueArrayConstant& destinationConstant, ValueArray& destination, size_t destinationValue)
{
    if (sourceValue >= sourceConstant.m_ValueArray.size() ||
        destinationValue >= destinationConstant.m_ValueArray.size())
        return;
    const ValueConstant& from = sourceConstant.m_ValueArray[sourceValue];
    const ValueConstant& to = destinationConstant.m_ValueArray[destinationValue];
    // The declared types must be equal. A trigger is not copied to a bool even though both are
    // stored as bools, and no number is converted, so an int never ends up in a float.
    if (from.m_Type != to.m_Type)
        return;
    const void* item = FindTypedItem(source, from);
    void* target = FindTypedItem(destination, to);
    // Indices out of range on either side leave the destination as it was, without an error.
    if (item != nullptr && target != nullptr)
        std::memcpy(target, item, ValueItemSize(from.m_Type));
}

}  // namespace

ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    // A null constant or a failed allocation of the struct gives null, so callers have to test the
    // result.
    if (constant == nullptr)
        return nullptr;
    ValueArray* values = allocator.Construct<ValueArray>();
    if (values == nullptr)
        return nullptr;
    // The arrays are sized from the types present. A constant with two floats, one trigger and one
    // bool gives two floats and two bools, and the other arrays get zero items.
    const ValueTypeCounts counts = CountValueTypes(*constant);
    values->m_BoolValues.Resize(counts.bools, allocator);
    values->m_IntValues.Resize(counts.ints, allocator);
    values->m_FloatValues.Resize(counts.floats, allocator);
    values->m_PositionValues.Resize(counts.positions, allocator);
    values->m_QuaternionValues.Resize(counts.quaternions, allocator);
    values->m_ScaleValues.Resize(counts.scales, allocator);
    // A zero quaternion is not a rotation and a zero scale would collapse what it is applied to,
    // so these two arrays start at their neutral values.
    for (float4& q : values->m_QuaternionValues)
        q = {0, 0, 0, 1};
    for (float4& s : values->m_ScaleValues)
        s = {1, 1, 1, 1};
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    // The arrays go first, since their pointers are stored in the struct that is freed last. The
    // allocator must be the one passed to CreateValueArray.
    FreeValueItems(values->m_BoolValues, allocator);
    FreeValueItems(values->m_IntValues, allocator);
    FreeValueItems(values->m_FloatValues, allocator);
    FreeValueItems(values->m_PositionValues, allocator);
    FreeValueItems(values->m_QuaternionValues, allocator);
    FreeValueItems(values->m_ScaleValues, allocator);
    allocator.Deallocate(values);
}

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return nullptr;
    ValueArrayMask* mask = allocator.Construct<ValueArrayMask>();
    if (mask == nullptr)
        return nullptr;
    // The count of bools is not used: masks have no flags for bools and triggers, so masked
    // operations leave those values alone.
    const ValueTypeCounts counts = CountValueTypes(*constant);
    mask->m_IntValues.Resize(counts.ints, allocator);
    mask->m_FloatValues.Resize(counts.floats, allocator);
    mask->m_PositionValues.Resize(counts.positions, allocator);
    mask->m_QuaternionValues.Resize(counts.quaternions, allocator);
    mask->m_ScaleValues.Resize(counts.scales, allocator);
    return mask;
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    // Visits the same five arrays that CreateValueArrayMask sized. A new mask array has to be
    // added to ForEachMaskArray as well, or it would be neither freed nor set nor inverted.
    ForEachMaskArray(*mask, [&](BlobArray<bool>& flags) { FreeValueItems(flags, allocator); });
    allocator.Deallocate(mask);
}

void SetValueArrayMask(ValueArrayMask& mask, bool value)
{
    ForEachMaskArray(mask, [&](BlobArray<bool>& flags) {
        for (bool& flag : flags)
            flag = value;
    });
}

namespace {

// Flags are bools of 0 or 1, so bitwise and, or and copy of eight of them at a time are the logical ones.
template <class Combine>
void CombineValueArrayMasks(ValueArrayMask& destination, const ValueArrayMask& source, Combine combine)
{
    const auto pair = [&](BlobArray<bool>& to, const BlobArray<bool>& from) {
        // Only flags present in both masks are combined; further flags of a longer destination
        // stay as they are.
        const size_t count = to.size() < from.size() ? to.size() : from.size();
        bool* const target = to.data();
        const bool* const source = from.data();
        size_t i = 0;
        // With 19 flags, two rounds cover 0 to 15 and the loop below does 16 to 18. The test i + 8
        // <= count keeps a word from running past the end, and memcpy allows the arrays to start
        // at any address.
        for (; i + 8 <= count; i += 8) {
            UInt64 a, b;
            std::memcpy(&a, target + i, 8);
            std::memcpy(&b, source + i, 8);
            a = combine(a, b);
            std::memcpy(target + i, &a, 8);
        }
        // Widening a single flag to a word lets the same combine function serve for the rest; the
        // comparison turns the result back into a bool.
        for (; i < count; ++i)
            target[i] = combine(UInt64(target[i]), UInt64(source[i])) != 0;
    };
    pair(destination.m_IntValues, source.m_IntValues);
    pair(destination.m_FloatValues, source.m_FloatValues);
    pair(destination.m_PositionValues, source.m_PositionValues);
    pair(destination.m_QuaternionValues, source.m_QuaternionValues);
    pair(destination.m_ScaleValues, source.m_ScaleValues);
}

}  // namespace

void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    // A combine function that ignores the destination makes this a plain copy, still limited to
    // the shorter mask.
    CombineValueArrayMasks(destination, source, [](UInt64, UInt64 from) { return from; });
}

void OrValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineValueArrayMasks(destination, source, [](UInt64 to, UInt64 from) { return to | from; });
}

void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineValueArrayMasks(destination, source, [](UInt64 to, UInt64 from) { return to & from; });
}

void InvertValueArrayMask(ValueArrayMask& mask)
{
    // Flags are bools of 0 or 1: eight of them flip at once.
    ForEachMaskArray(mask, [](BlobArray<bool>& flags) {
        bool* const data = flags.data();
        const size_t count = flags.size();
        size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            UInt64 word;
            std::memcpy(&word, data + i, 8);
            // Flips the lowest bit of each of the eight bytes, so 0 becomes 1 and 1 becomes 0. The
            // other bits stay clear, which keeps the bytes valid bools.
            word ^= 0x0101010101010101ull;
            std::memcpy(data + i, &word, 8);
        }
        for (; i < count; ++i)
            data[i] = !data[i];
    });
}

void ValueArrayCopy(const ValueArray& source, ValueArray& destination)
{
    CopyValueItems(source.m_BoolValues, destination.m_BoolValues);
    CopyValueItems(source.m_IntValues, destination.m_IntValues);
    CopyValueItems(source.m_FloatValues, destination.m_FloatValues);
    CopyValueItems(source.m_PositionValues, destination.m_PositionValues);
    CopyValueItems(source.m_QuaternionValues, destination.m_QuaternionValues);
    CopyValueItems(source.m_ScaleValues, destination.m_ScaleValues);
}

void ValueArrayCopyByDestinationMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                                    const ValueArrayConstant& destinationConstant, ValueArray& destination,
                                    const SInt32* map)
{
    // The map has one entry per destination value and gives the number of the source value, or a
    // negative number for none. It must be at least as long as the destination constant. One
    // source value may feed several destinations.
    for (size_t i = 0; i < destinationConstant.m_ValueArray.size(); ++i) {
        if (map[i] >= 0)
            CopyMappedValue(sourceConstant, source, size_t(map[i]), destinationConstant, destination, i);
    }
}

void ValueArrayCopyBySourceMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                               const ValueArrayConstant& destinationConstant, ValueArray& destination,
                               const SInt32* map)
{
    // Here the map is indexed by source value and gives the destination's number. If two sources
    // name the same destination, the later one wins, because the values are copied in source
    // order.
    for (size_t i = 0; i < sourceConstant.m_ValueArray.size(); ++i) {
        if (map[i] >= 0)
            CopyMappedValue(sourceConstant, source, i, destinationConstant, destination, size_t(map[i]));
    }
}

void ValueArrayCopyByMask(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    // Bools and triggers are not copied by either masked copy, as there are no flags for them.
    CopyValueItemsByMask(source.m_PositionValues, destination.m_PositionValues, mask.m_PositionValues, false);
    CopyValueItemsByMask(source.m_QuaternionValues, destination.m_QuaternionValues, mask.m_QuaternionValues, false);
    CopyValueItemsByMask(source.m_ScaleValues, destination.m_ScaleValues, mask.m_ScaleValues, false);
    CopyValueItemsByMask(source.m_FloatValues, destination.m_FloatValues, mask.m_FloatValues, false);
    CopyValueItemsByMask(source.m_IntValues, destination.m_IntValues, mask.m_IntValues, false);
}

namespace {

template <class T>
void SelectValueItemsByMask(const BlobArray<T>& set, const BlobArray<T>& clear, BlobArray<T>& destination,
                            const BlobArray<bool>& mask)
{
    // Only destination and mask limit the count; the two sources may be shorter and are handled
    // below.
    const size_t count = MaskedCount(destination.size(), mask);
    T* const to = destination.data();
    const T* const whenSet = set.data();
    const T* const whenClear = clear.data();
    const size_t setCount = set.size(), clearCount = clear.size();
    const bool* const flags = mask.data();
    // When both sources are long enough, the loop needs no bounds test per item. Item i is only
    // ever written from item i, so the destination may also be one of the sources.
    if (setCount >= count && clearCount >= count) {
        for (size_t i = 0; i < count; ++i)
            to[i] = flags[i] ? whenSet[i] : whenClear[i];
        return;
    }
    // With a short source, an item whose chosen side does not reach it keeps its old value; it is
    // not filled from the other side. For example, with two set items and flag 3 set, destination
    // item 3 stays unchanged.
    for (size_t i = 0; i < count; ++i) {
        if (flags[i]) {
            if (i < setCount)
                to[i] = whenSet[i];
        } else if (i < clearCount) {
            to[i] = whenClear[i];
        }
    }
}

}  // namespace

void ValueArraySelectByMask(const ValueArray& set, const ValueArray& clear, ValueArray& destination,
                            const ValueArrayMask& mask)
{
    SelectValueItemsByMask(set.m_PositionValues, clear.m_PositionValues, destination.m_PositionValues,
                           mask.m_PositionValues);
    SelectValueItemsByMask(set.m_QuaternionValues, clear.m_QuaternionValues, destination.m_QuaternionValues,
                           mask.m_QuaternionValues);
    SelectValueItemsByMask(set.m_ScaleValues, clear.m_ScaleValues, destination.m_ScaleValues, mask.m_ScaleValues);
    SelectValueItemsByMask(set.m_FloatValues, clear.m_FloatValues, destination.m_FloatValues, mask.m_FloatValues);
    SelectValueItemsByMask(set.m_IntValues, clear.m_IntValues, destination.m_IntValues, mask.m_IntValues);
}

void ValueArrayCopyByInverseMask(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    CopyValueItemsByMask(source.m_PositionValues, destination.m_PositionValues, mask.m_PositionValues, true);
    CopyValueItemsByMask(source.m_QuaternionValues, destination.m_QuaternionValues, mask.m_QuaternionValues, true);
    CopyValueItemsByMask(source.m_ScaleValues, destination.m_ScaleValues, mask.m_ScaleValues, true);
    CopyValueItemsByMask(source.m_FloatValues, destination.m_FloatValues, mask.m_FloatValues, true);
    CopyValueItemsByMask(source.m_IntValues, destination.m_IntValues, mask.m_IntValues, true);
}

namespace {

// The inputs' items of one typed array, reached through plain pointers taken once per blend (for up to 16
// inputs; more go through their arrays, as nothing may be allocated here).
template <class T>
class BlendSources {
public:
    BlendSources(const ValueArray* const* inputs, size_t count, BlobArray<T> ValueArray::*field)
        : m_Inputs(inputs), m_Field(field), m_Direct(count <= kInline)
    {
        // The pointers are taken once, so the inputs' arrays must not be resized while this object
        // is in use. When there are too many inputs the loop does not run and Get goes through the
        // arrays.
        for (size_t j = 0; m_Direct && j < count; ++j)
            m_Items[j] = (inputs[j]->*field).data();
    }
    // Does no bounds check on the cached pointers: all inputs must have at least as many items as
    // the blend visits.
    const T& Get(size_t j, size_t i) const { return m_Direct ? m_Items[j][i] : (m_Inputs[j]->*m_Field)[i]; }

private:
    // Sets the size of the pointer table that lives inside the object, and so its size on the
    // stack.
    static constexpr size_t kInline = 16;
    const ValueArray* const* m_Inputs;
    BlobArray<T> ValueArray::*m_Field;
    bool m_Direct;
    const T* m_Items[kInline] = {};
};

}  // namespace

void ValueArrayBlend(const ValueArray* defaults, ValueArray& out, const ValueArray* const* inputs, const float* weights,
                     size_t count, const ValueArrayMask& mask)
{
    float total = 0;
    for (size_t j = 0; j < count; ++j)
        total += weights[j];
    // The defaults make up for weights that do not reach 1. With weights 0.5 and 0.25 on inputs 2
    // and 4 and a default of 8, rest is 0.25 and the result is 1 + 1 + 2 = 4. Above 1 nothing is
    // filled in or scaled back, so position, scale and float sums can overshoot.
    const bool fill = defaults != nullptr && total < 1.0f;
    const float rest = 1.0f - total;

    const auto blendVectors = [&](BlobArray<float4> ValueArray::*field, const BlobArray<bool>& flagArray) {
        BlobArray<float4>& targetArray = out.*field;
        const size_t n = MaskedCount(targetArray.size(), flagArray);
        if (n == 0)
            return;
        float4* const target = targetArray.data();
        const bool* const flags = flagArray.data();
        const BlendSources<float4> sources(inputs, count, field);
        // Null when nothing is to be filled in, and then never read, because the loop tests the
        // same flag. When used, the defaults must cover all the items visited.
        const float4* const fallback = fill ? (defaults->*field).data() : nullptr;
        for (size_t i = 0; i < n; ++i) {
            if (!flags[i])
                continue;
            float4 sum;
            for (size_t j = 0; j < count; ++j)
                sum = Add(sum, Scale(sources.Get(j, i), weights[j]));
            if (fill)
                sum = Add(sum, Scale(fallback[i], rest));
            target[i] = sum;
        }
    };
    // Positions and scales are plain weighted sums. Rotations need their own path below, since q
    // and -q are the same turn and could cancel each other out.
    blendVectors(&ValueArray::m_PositionValues, mask.m_PositionValues);
    blendVectors(&ValueArray::m_ScaleValues, mask.m_ScaleValues);

    if (const size_t n = MaskedCount(out.m_FloatValues.size(), mask.m_FloatValues)) {
        float* const target = out.m_FloatValues.data();
        const bool* const flags = mask.m_FloatValues.data();
        const BlendSources<float> sources(inputs, count, &ValueArray::m_FloatValues);
        const float* const fallback = fill ? defaults->m_FloatValues.data() : nullptr;
        for (size_t i = 0; i < n; ++i) {
            if (!flags[i])
                continue;
            float sum = 0;
            for (size_t j = 0; j < count; ++j)
                sum += weights[j] * sources.Get(j, i);
            if (fill)
                sum += rest * fallback[i];
            target[i] = sum;
        }
    }

    // Rotations are added with matching signs and then normalized. The two-input branch gives the
    // same result as the general one but avoids the inner loop and the lookup of sources.
    if (const size_t n = MaskedCount(out.m_QuaternionValues.size(), mask.m_QuaternionValues); n != 0 && count == 2) {
        // Two leaves, a transition's or a 1D tree's: the same sums, with the inputs' items at hand.
        float4* const target = out.m_QuaternionValues.data();
        const bool* const flags = mask.m_QuaternionValues.data();
        const float4* const first = inputs[0]->m_QuaternionValues.data();
        const float4* const second = inputs[1]->m_QuaternionValues.data();
        const float4* const fallback = fill ? defaults->m_QuaternionValues.data() : nullptr;
        const float w0 = weights[0], w1 = weights[1];
        for (size_t i = 0; i < n; ++i) {
            if (!flags[i])
                continue;
#if VEXIL_SIMD_SSE2
            // The scalar form's operations lane by lane, each dot summed in its order: the same bits.
            __m128 sum = _mm_setzero_ps();
            const __m128 a = math::lanes::Load(first[i]);
            // The sign bit is tested rather than "less than zero", so a dot of -0 also flips. The
            // sum starts at zero: for a = (-0.5, -0.5, -0.5, -0.5) all products are -0, their sum
            // is -0, and a enters with its signs reversed, which is the same rotation.
            sum = _mm_add_ps(sum, _mm_mul_ps(a, _mm_set1_ps(std::signbit(LaneDot(sum, a)) ? -w0 : w0)));
            const __m128 b = math::lanes::Load(second[i]);
            // The second input is compared with the running sum, not with the raw first input,
            // whose sign may have been flipped on the way in.
            sum = _mm_add_ps(sum, _mm_mul_ps(b, _mm_set1_ps(std::signbit(LaneDot(sum, b)) ? -w1 : w1)));
            if (fill) {
                const __m128 q = math::lanes::Load(fallback[i]);
                sum = _mm_add_ps(sum, _mm_mul_ps(q, _mm_set1_ps(std::signbit(LaneDot(sum, q)) ? -rest : rest)));
            }
            const float lengthSquared = LaneDot(sum, sum);
            // Same limits as Normalize, so that weights of zero or inputs that cancel out give the
            // identity here too.
            if (!(lengthSquared > 1e-30f) || !std::isfinite(lengthSquared))
                target[i] = {0, 0, 0, 1};
            else
                _mm_store_ps(&target[i].x, _mm_mul_ps(sum, _mm_set1_ps(1.0f / std::sqrt(lengthSquared))));
#else
            // The branch without SSE2 has to keep the order of additions and the sign tests of the
            // one above, or results would differ between platforms.
            float4 sum;
            sum = Add(sum, std::signbit(Dot(sum, first[i])) ? Scale(first[i], -w0) : Scale(first[i], w0));
            sum = Add(sum, std::signbit(Dot(sum, second[i])) ? Scale(second[i], -w1) : Scale(second[i], w1));
            if (fill) {
                const float4& q = fallback[i];
                sum = Add(sum, std::signbit(Dot(sum, q)) ? Scale(q, -rest) : Scale(q, rest));
            }
            target[i] = Normalize(sum);
#endif
        }
    } else if (n != 0) {
        float4* const target = out.m_QuaternionValues.data();
        const bool* const flags = mask.m_QuaternionValues.data();
        const BlendSources<float4> sources(inputs, count, &ValueArray::m_QuaternionValues);
        const float4* const fallback = fill ? defaults->m_QuaternionValues.data() : nullptr;
        for (size_t i = 0; i < n; ++i) {
            if (!flags[i])
                continue;
            float4 sum;
            for (size_t j = 0; j < count; ++j) {
                const float4& q = sources.Get(j, i);
                // Each input is turned towards the sum so far, so with widely spread rotations the
                // order of the inputs can affect the result.
                sum = Add(sum, std::signbit(Dot(sum, q)) ? Scale(q, -weights[j]) : Scale(q, weights[j]));
            }
            if (fill) {
                const float4& q = fallback[i];
                sum = Add(sum, std::signbit(Dot(sum, q)) ? Scale(q, -rest) : Scale(q, rest));
            }
            target[i] = Normalize(sum);
        }
    }

    // Without inputs the masked vectors, floats and rotations have already taken the defaults, as
    // rest is then 1. Ints have no input to choose from and stay as they are.
    if (count == 0)
        return;
    size_t heaviest = 0;
    for (size_t j = 1; j < count; ++j) {
        // Ints cannot be averaged, so the input with the largest weight supplies them. The strict
        // comparison lets the first one win a tie: with weights 0.4, 0.4 and 0.2 it is input 0.
        // The defaults play no part, however small the weights are.
        if (weights[j] > weights[heaviest])
            heaviest = j;
    }
    for (size_t i = 0; i < MaskedCount(out.m_IntValues.size(), mask.m_IntValues); ++i) {
        if (mask.m_IntValues[i])
            out.m_IntValues[i] = inputs[heaviest]->m_IntValues[i];
    }
}

void ValueArrayLayerMix(const ValueArray& defaults, const ValueArray& input, const ValueArrayMask& layerMask,
                        bool additive, ValueArray& out, ValueArrayMask& untouched, float weight)
{
    const auto mixVectors = [&](BlobArray<float4> ValueArray::*field, const BlobArray<bool>& flagArray,
                                BlobArray<bool>& freshArray, bool rotation) {
        BlobArray<float4>& targetArray = out.*field;
        // Output, layer mask and untouched flags limit the count. The defaults and the input are
        // not checked and must be at least this long.
        const size_t n = MaskedCount(MaskedCount(targetArray.size(), flagArray), freshArray);
        float4* const target = targetArray.data();
        const bool* const flags = flagArray.data();
        bool* const fresh = freshArray.data();
        const float4* const defaultValues = (defaults.*field).data();
        const float4* const inputValues = (input.*field).data();
        for (size_t i = 0; i < n; ++i) {
            if (!flags[i])
                continue;
            const float4 value = inputValues[i];
            // An override at full weight never looks at the base. The negated test also sends
            // weights above 1 this way, so an override cannot overshoot, whereas an additive
            // weight is not capped.
            if (!additive && !(weight < 1.0f)) {  // the value replaces what was there, unread
                target[i] = value;
                fresh[i] = false;
                continue;
            }
            // The first layer to reach an item mixes with the default, later ones with what
            // earlier layers left. With a default of 2, a full layer of 5 gives 5, and a second
            // layer of 9 at 0.5 gives 7. The layers therefore have to be applied in order, with
            // the same untouched mask.
            const float4 base = fresh[i] ? defaultValues[i] : target[i];
            if (!rotation) {
                if (additive)
                    target[i] = Add(base, Scale(value, weight));
                else
                    target[i] = Add(base, Scale(Sub(value, base), weight));
            } else if (additive) {
                // The weighted turn is applied on the right, in the base's own frame, which
                // matches how ValueArraySubtract forms its differences.
                target[i] = Multiply(base, QuaternionWeight(value, weight));
            } else {
                // A straight interpolation that is normalized afterwards. The value is first given
                // the sign nearer to the base, so the blend takes the shorter way round.
                target[i] = Normalize(Add(base, Scale(Sub(AlignSign(base, value), base), weight)));
            }
            // Clearing the flag makes the next layer build on this result. Items that the layer
            // mask leaves out keep their flag and their old output.
            fresh[i] = false;
        }
    };
    mixVectors(&ValueArray::m_PositionValues, layerMask.m_PositionValues, untouched.m_PositionValues, false);
    mixVectors(&ValueArray::m_QuaternionValues, layerMask.m_QuaternionValues, untouched.m_QuaternionValues, true);
    mixVectors(&ValueArray::m_ScaleValues, layerMask.m_ScaleValues, untouched.m_ScaleValues, false);

    {
        const size_t n =
            MaskedCount(MaskedCount(out.m_FloatValues.size(), layerMask.m_FloatValues), untouched.m_FloatValues);
        float* const target = out.m_FloatValues.data();
        const bool* const flags = layerMask.m_FloatValues.data();
        bool* const fresh = untouched.m_FloatValues.data();
        const float* const defaultValues = defaults.m_FloatValues.data();
        const float* const inputValues = input.m_FloatValues.data();
        for (size_t i = 0; i < n; ++i) {
            if (!flags[i])
                continue;
            const float base = fresh[i] ? defaultValues[i] : target[i];
            const float value = inputValues[i];
            // The additive case adds the weighted value without reducing the base: base 10, value
            // 2 and weight 0.5 give 11. The override moves towards the value, giving 6 for the
            // same numbers, and takes it exactly once the weight reaches 1.
            if (additive)
                target[i] = value * weight + base;
            else if (weight < 1.0f)
                target[i] = value * weight + (1.0f - weight) * base;
            else
                target[i] = value;
            fresh[i] = false;
        }
    }
    for (size_t i = 0;
         i < MaskedCount(MaskedCount(out.m_IntValues.size(), layerMask.m_IntValues), untouched.m_IntValues); ++i) {
        if (!layerMask.m_IntValues[i])
            continue;
        const SInt32 base = untouched.m_IntValues[i] ? defaults.m_IntValues[i] : out.m_IntValues[i];
        // An int switches over as soon as the weight passes one half; at exactly 0.5 the base
        // stays. The additive flag has no effect here. If the base is kept on the first visit, the
        // default is still written out and the item counts as touched.
        out.m_IntValues[i] = weight > 0.5f ? input.m_IntValues[i] : base;
        untouched.m_IntValues[i] = false;
    }
}

void ValueArraySubtract(const ValueArray& reference, ValueArray& target, const ValueArrayMask& mask)
{
    const auto subtractVectors = [&](BlobArray<float4> ValueArray::*field, const BlobArray<bool>& flags) {
        BlobArray<float4>& values = target.*field;
        for (size_t i = 0; i < MaskedCount(values.size(), flags); ++i) {
            // Scales are subtracted like positions, not divided: a scale of 1.5 against a
            // reference of 1 leaves 0.5, which an additive layer can add back. The reference must
            // hold all the masked items.
            if (flags[i])
                values[i] = Sub(values[i], (reference.*field)[i]);
        }
    };
    subtractVectors(&ValueArray::m_PositionValues, mask.m_PositionValues);
    subtractVectors(&ValueArray::m_ScaleValues, mask.m_ScaleValues);
    for (size_t i = 0; i < MaskedCount(target.m_FloatValues.size(), mask.m_FloatValues); ++i) {
        if (mask.m_FloatValues[i])
            target.m_FloatValues[i] -= reference.m_FloatValues[i];
    }
    // Conjugating the reference on the left gives the difference d for which reference * d is the
    // original rotation. Ints, bools and triggers are left as they are.
    for (size_t i = 0; i < MaskedCount(target.m_QuaternionValues.size(), mask.m_QuaternionValues); ++i) {
        if (mask.m_QuaternionValues[i])
            target.m_QuaternionValues[i] =
                Normalize(Multiply(Conjugate(reference.m_QuaternionValues[i]), target.m_QuaternionValues[i]));
    }
}

void ValueArrayAddDifference(const ValueArray& a, const ValueArray& b, ValueArray& out, const ValueArrayMask& mask,
                             float weight)
{
    const auto addVectors = [&](BlobArray<float4> ValueArray::*field, const BlobArray<bool>& flags) {
        BlobArray<float4>& values = out.*field;
        for (size_t i = 0; i < MaskedCount(values.size(), flags); ++i) {
            // Adds a weighted part of a - b: with out 10, a 5, b 3 and weight 0.5 the result is
            // 11. Only out and the mask limit the loop, so a and b have to be long enough.
            if (flags[i])
                values[i] = Add(values[i], Scale(Sub((a.*field)[i], (b.*field)[i]), weight));
        }
    };
    addVectors(&ValueArray::m_PositionValues, mask.m_PositionValues);
    addVectors(&ValueArray::m_ScaleValues, mask.m_ScaleValues);
    for (size_t i = 0; i < MaskedCount(out.m_FloatValues.size(), mask.m_FloatValues); ++i) {
        if (mask.m_FloatValues[i])
            out.m_FloatValues[i] += (a.m_FloatValues[i] - b.m_FloatValues[i]) * weight;
    }
    for (size_t i = 0; i < MaskedCount(out.m_QuaternionValues.size(), mask.m_QuaternionValues); ++i) {
        if (!mask.m_QuaternionValues[i])
            continue;
        // The turn from b to a in b's own frame. It is weighted and then applied on the right of
        // the output, so at full weight, an output equal to b becomes a.
        const float4 difference = Multiply(Conjugate(b.m_QuaternionValues[i]), a.m_QuaternionValues[i]);
        out.m_QuaternionValues[i] =
            Normalize(Multiply(out.m_QuaternionValues[i], QuaternionWeight(difference, weight)));
    }
}

SInt32 FindValueIndex(const ValueArrayConstant* constant, UInt32 id)
{
    if (constant == nullptr)
        return -1;
    // A linear search that returns the first match if an id occurs twice. The result is the
    // position in the constant, not the index into a typed array, which has to be read from the
    // entry's m_Index.
    for (size_t i = 0; i < constant->m_ValueArray.size(); ++i) {
        if (constant->m_ValueArray[i].m_ID == id)
            return SInt32(i);
    }
    return -1;
}

namespace {

// A row number is a position in this list, so inserting or moving a name shifts the id and name
// returned for the rows after it. Too many names do not compile, but too few would leave null
// pointers at the end, which the table below would pass to strlen.
const char* const kValueNames[kValueNameCount] = {
    "T",
    "Q",
    "S",
    "A",
    "B",
    "C",
    "D",
    "E",
    "X",
    "Y",
    "Z",
    "W",
    "Result",
    "Min",
    "Max",
    "Value",
    "MinMin",
    "MinMax",
    "MaxMin",
    "MaxMax",
    "In",
    "Out",
    "RangeA",
    "RangeB",
    "RangeC",
    "RangeD",
    "RangeE",
    "WeightA",
    "WeightB",
    "WeightC",
    "WeightD",
    "WeightE",
    "OutA",
    "OutB",
    "OutC",
    "OutD",
    "OutE",
    "Num",
    "Den",
    "Rem",
    "DampTime",
    "DeltaTime",
    "PreviousValue",
    "GravityWeight",
    "SrcRefX",
    "DstRefX",
    "SrcPivotX",
    "DstPivotX",
    "RefWeight",
    "PivotWeight",
    "XI",
    "XO",
    "Condition",
    "StateTime",
    "StateSpeed",
    "StateExitTime",
    "DoTransition",
    "NextStateStartTime",
    "TransitionDuration",
    "TransitionOffset",
    "TransitionStartTime",
    "StateMachineWeight",
    "TransitionTime",
    "BlendWeight",
    "StateWeight",
    "StabilizeFeet",
    "RootX",
    "LeftFoot.WeightT",
    "LeftFoot.WeightR",
    "RightFoot.WeightT",
    "RightFoot.WeightR",
    "ComputeSource",
    "LookAt",
    "LeftFootX",
    "RightFootX",
    "LeftFootSpeedT",
    "LeftFootSpeedQ",
    "RightFootSpeedT",
    "RightFootSpeedQ",
    "LeftFootStableT",
    "LeftFootStableQ",
    "RightFootStableT",
    "RightFootStableQ",
    "RootSpeedT",
    "RootSpeedQ",
    "RootStableT",
    "RootStableQ",
    "LeftFootProjX",
    "RightFootProjX",
    "PlantFeet",
    "LeftFootSafeX",
    "RightFootSafeX",
    "PositionX",
    "PositionY",
    "PositionZ",
    "QuaternionX",
    "QuaternionY",
    "QuaternionZ",
    "QuaternionW",
    "ScaleX",
    "ScaleY",
    "ScaleZ",
    "DynamicCurve",
};

struct ValueNameTable {
    UInt32 ids[kValueNameCount];
    ValueNameTable()
    {
        for (int row = 0; row < kValueNameCount; ++row) {
            const char* name = kValueNames[row];
            // An id is the CRC-32 of the name's characters without the terminating zero. Case
            // matters, so a renamed row also gets a new id.
            ids[row] = Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name)));
        }
    }
};

const ValueNameTable& GetValueNameTable()
{
    static const ValueNameTable table;  // built once, by the first caller of any thread
    return table;
}

}  // namespace

// The row is not checked here or in GetValueName; it must lie between 0 and kValueNameCount - 1.
UInt32 GetValueNameID(int row) { return GetValueNameTable().ids[row]; }
const char* GetValueName(int row) { return kValueNames[row]; }

ValueArrayConstant* CreateValueArrayConstant(UInt32 type, size_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = allocator.Construct<ValueArrayConstant>();
    if (constant == nullptr)
        return nullptr;
    constant->Resize(count, allocator);
    for (size_t i = 0; i < constant->m_ValueArray.size(); ++i) {
        ValueConstant& value = constant->m_ValueArray[i];
        // The ids start at 0 and are left for the caller to fill in. Until then a search for id 0
        // finds the first entry and a search for any other id finds nothing.
        value.m_ID = 0;
        value.m_TypeID = 0;
        value.m_Type = type;
        // All values share one type, so position and typed index coincide: three floats get the
        // indices 0, 1 and 2.
        value.m_Index = UInt32(i);
    }
    return constant;
}

ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, size_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = allocator.Construct<ValueArrayConstant>();
    if (constant == nullptr)
        return nullptr;
    // Asking for more than the source holds copies all of it, so the result can be shorter than
    // requested but never has unset entries at the end.
    if (count > source.m_ValueArray.size())
        count = source.m_ValueArray.size();
    constant->Resize(count, allocator);
    // Entries are copied unchanged, including m_Index, which is not renumbered for the shorter
    // list.
    for (size_t i = 0; i < constant->m_ValueArray.size(); ++i)
        constant->m_ValueArray[i] = source.m_ValueArray[i];
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The entries must be freed before the struct that points to them, with the allocator used to
    // create the constant.
    FreeValueItems(constant->m_ValueArray, allocator);
    allocator.Deallocate(constant);
}

}  // namespace kinetra
