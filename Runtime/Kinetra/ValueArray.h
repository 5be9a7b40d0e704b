#pragma once
// Value arrays: the typed values (bools, ints, floats, positions, rotations, scales) that every animated quantity
// outside a human pose lives in, the constant that says which value of which type sits where, the flag set that
// filters them, and the operations that create, copy, blend, mix and difference them. Only create and destroy
// allocate. Quaternions are (x, y, z, w), w the scalar part.
#include "Runtime/Kinetra/Blob.h"

namespace kinetra {

enum ValueType : UInt32 {
    kFloatType = 1,
    kIntType = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9,  // kept in the bool array
};

// One value's description. A new item holds (0, 0, 10, 0).
struct ValueConstant {
    UInt32 m_ID = 0;
    UInt32 m_TypeID = 0;
    UInt32 m_Type = 10;
    UInt32 m_Index = 0;

    static const char* GetTypeString() { return "ValueConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

struct ValueArrayConstant {
    BlobArray<ValueConstant> m_ValueArray;

    static const char* GetTypeString() { return "ValueArrayConstant"; }
    // Fresh items, whatever the array held.
    void Resize(size_t count, memory::Allocator& allocator) { m_ValueArray.Resize(count, allocator); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ValueArray, "m_ValueArray");
    }
};

struct ValueArray {
    BlobArray<bool> m_BoolValues;
    BlobArray<SInt32> m_IntValues;
    BlobArray<float> m_FloatValues;
    BlobArray<float4> m_PositionValues;
    BlobArray<float4> m_QuaternionValues;
    BlobArray<float4> m_ScaleValues;

    static const char* GetTypeString() { return "ValueArray"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_BoolValues, "m_BoolValues", kAlignBytesMetaFlag);
        transfer.AlignTo4();
        TransferBlobArray(transfer, m_IntValues, "m_IntValues");
        TransferBlobArray(transfer, m_FloatValues, "m_FloatValues");
        TransferBlobArray(transfer, m_PositionValues, "m_PositionValues");
        TransferBlobArray(transfer, m_QuaternionValues, "m_QuaternionValues");
        TransferBlobArray(transfer, m_ScaleValues, "m_ScaleValues");
    }
};

// One flag per int, float, position, rotation and scale value of a constant; bools and triggers have none (the
// bool array stays empty), so no mask operation or masked copy touches bools.
struct ValueArrayMask {
    BlobArray<bool> m_BoolValues;
    BlobArray<bool> m_IntValues;
    BlobArray<bool> m_FloatValues;
    BlobArray<bool> m_PositionValues;
    BlobArray<bool> m_QuaternionValues;
    BlobArray<bool> m_ScaleValues;
};

// Null for a null constant. Defaults: bools false, ints and floats 0, positions 0, rotations identity, scales 1.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
// Every flag false.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);

void SetValueArrayMask(ValueArrayMask& mask, bool value);
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void OrValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void InvertValueArrayMask(ValueArrayMask& mask);

// The common start of each typed array.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
// map: one entry per destination value, the source value it takes (-1: none); values whose types differ, and
// indices outside the arrays, are skipped.
void ValueArrayCopyByDestinationMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                                    const ValueArrayConstant& destinationConstant, ValueArray& destination,
                                    const SInt32* map);
// map: one entry per source value, the destination value it goes to.
void ValueArrayCopyBySourceMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                               const ValueArrayConstant& destinationConstant, ValueArray& destination,
                               const SInt32* map);
// The values whose flag is set (clear); bools are never copied.
void ValueArrayCopyByMask(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
void ValueArrayCopyByInverseMask(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
// Flagged values from set, the others from clear, in one pass: a copy by the inverse mask from clear then by the
// mask from set.
void ValueArraySelectByMask(const ValueArray& set, const ValueArray& clear, ValueArray& destination,
                            const ValueArrayMask& mask);

// Weighted sum of count inputs into out for every flagged value; below a total weight of 1 the defaults (when
// given) make up the rest. Rotations are sign-aligned and normalised; ints come from the heaviest input (the
// first on ties); bools are not written.
void ValueArrayBlend(const ValueArray* defaults, ValueArray& out, const ValueArray* const* inputs, const float* weights,
                     size_t count, const ValueArrayMask& mask);
// One layer into the running output for every value of layerMask, starting from the defaults where untouched is
// set (then cleared); override or additive by weight.
void ValueArrayLayerMix(const ValueArray& defaults, const ValueArray& input, const ValueArrayMask& layerMask,
                        bool additive, ValueArray& out, ValueArrayMask& untouched, float weight);
// target becomes its difference from reference (ints and bools untouched).
void ValueArraySubtract(const ValueArray& reference, ValueArray& target, const ValueArrayMask& mask);
// out gains weight times the difference a - b.
void ValueArrayAddDifference(const ValueArray& a, const ValueArray& b, ValueArray& out, const ValueArrayMask& mask,
                             float weight);

// The first value with this ID; -1 for a null or empty constant or a missing ID.
SInt32 FindValueIndex(const ValueArrayConstant* constant, UInt32 id);

// The row's entry of the built-in value-name table: the CRC-32 of the name (rows 0 to 102, unchecked).
UInt32 GetValueNameID(int row);
const char* GetValueName(int row);
constexpr int kValueNameCount = 103;
enum ValueNameRow : int {
    kGravityWeightRow = 43,
    kPositionXRow = 92,
    kQuaternionXRow = 95,
    kScaleXRow = 99,
};

// count values of one type with indices 0, 1, 2...; count 0 gives a null array.
ValueArrayConstant* CreateValueArrayConstant(UInt32 type, size_t count, memory::Allocator& allocator);
// The first count values of source (the caller's count).
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, size_t count,
                                           memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);

}  // namespace kinetra
