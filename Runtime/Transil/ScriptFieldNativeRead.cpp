// The native read kind's handlers: values copied as stored, plain-value arrays read with one bulk copy;
// the engine classes through their native values, as the byte-swapped read does.
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Transil/Internal/ScriptFieldReadKindTable.h"

#include <string>

namespace ScriptFieldNativeReadFile {
namespace {

BinaryReadTransfer& Transfer(ScriptCommandExecState& state)
{
    return *static_cast<BinaryReadTransfer*>(state.transfer);
}

// ---- Single fields ----

template <class T>
void ReadScalarField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    BinaryReadTransfer& transfer = Transfer(state);
    T value;
    transfer.GetCache().Read(value);
    NormaliseStoredBools(data, &value, 1);
    if (state.instance.data != nullptr)
        memcpy(ScriptFieldAddress(state.instance, data), &value, sizeof(T));
    if constexpr (sizeof(T) <= 2)
        transfer.AlignTo4();
}

// Vectors, rectangles, quaternions, bounds and colours: floats in memory order; Color32 and LayerMask: one word.
template <int kWords>
void ReadWordsField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    CacheStreamReader& cache = Transfer(state).GetCache();
    UInt32 words[kWords];
    for (UInt32& word : words)
        cache.Read(word);
    if (state.instance.data != nullptr)
        memcpy(ScriptFieldAddress(state.instance, data), words, sizeof(words));
}

// The stream holds the rows (e00, e01, ...); the value is column-major.
void ReadMatrix(CacheStreamReader& cache, float* matrix)
{
    for (int k = 0; k < 16; ++k)
        cache.Read(matrix[(k % 4) * 4 + k / 4]);
}

void ReadMatrixField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    float matrix[16];
    ReadMatrix(Transfer(state).GetCache(), matrix);
    if (state.instance.data != nullptr)
        memcpy(ScriptFieldAddress(state.instance, data), matrix, sizeof(matrix));
}

ScriptingStringPtr ReadString(BinaryReadTransfer& transfer)
{
    std::string text;
    transfer.VisitString(text);
    transfer.AlignTo4();
    return ScriptingStringNew(text.c_str());  // the text ends at the first zero byte
}

void ReadStringField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    ScriptingStringPtr string = ReadString(Transfer(state));
    if (state.instance.data != nullptr)
        *reinterpret_cast<ScriptingStringPtr*>(ScriptFieldAddress(state.instance, data)) = string;
}

// ---- Array elements ----

// The stored count, bounded by what the data can hold; with an active resource image the array's data lies
// there and the array becomes empty here.
bool ReadCount(BinaryReadTransfer& transfer, SInt64 minimumElementSize, SInt32& count)
{
    if (transfer.ConsumeResourceImage(minimumElementSize)) {
        count = 0;
        return false;
    }
    transfer.GetCache().Read(count);
    count = transfer.GetCache().ValidateCount(count, minimumElementSize);
    return true;
}

// The stored count and the slot's array resized to it: the array the elements are read into, null when the
// count was not stored (or no array could be made).
ScriptingArrayPtr ReadCountAndResize(BinaryReadTransfer& transfer, const ScriptFieldCommandData& data,
                                     ScriptCommandExecState& state, SInt64 minimumElementSize, SInt32& count)
{
    const bool stored = ReadCount(transfer, minimumElementSize, count);
    ScriptArraySlot& slot = *state.slot;
    ResizeScriptArray(slot, data.elementClass, count);
    return stored ? slot.array : nullptr;
}

// Plain values: one bulk copy of count x size bytes.
template <int kSize>
void ReadPlainArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    BinaryReadTransfer& transfer = Transfer(state);
    SInt32 count;
    ScriptingArrayPtr array = ReadCountAndResize(transfer, data, state, kSize, count);
    if (array != nullptr && count > 0) {
        void* elements = ScriptingArrayElementAddress(array, 0, kSize);
        transfer.ReadDirect(elements, SInt64(count) * kSize);
        if constexpr (kSize == 1)
            NormaliseStoredBools(data, static_cast<UInt8*>(elements), size_t(count));
    }
    if constexpr (kSize <= 2)
        transfer.AlignTo4();
}

void ReadMatrixArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    BinaryReadTransfer& transfer = Transfer(state);
    SInt32 count;
    ScriptingArrayPtr array = ReadCountAndResize(transfer, data, state, 64, count);
    if (array == nullptr)
        return;
    for (SInt32 i = 0; i < count; ++i)
        ReadMatrix(transfer.GetCache(), static_cast<float*>(ScriptingArrayElementAddress(array, i, 64)));
}

void ReadStringArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    BinaryReadTransfer& transfer = Transfer(state);
    SInt32 count;
    ScriptingArrayPtr array = ReadCountAndResize(transfer, data, state, 4, count);
    if (array == nullptr)
        return;
    for (SInt32 i = 0; i < count; ++i)
        ScriptingArraySetObject(array, i, ReadString(transfer));
}

void ReadPPtrArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    BinaryReadTransfer& transfer = Transfer(state);
    const UInt32 flags = transfer.GetFlags();
    SInt32 count;
    ScriptingArrayPtr array = ReadCountAndResize(transfer, data, state, 12, count);
    if (array == nullptr)
        return;
    for (SInt32 i = 0; i < count; ++i) {
        SInt32 instanceID = 0;
        transfer.VisitPPtr(instanceID);
        ScriptingArraySetObject(array, i, InstanceIDToScriptObject(instanceID, flags, data.elementClass));
    }
}

// ---- The table ----

// Scalars one by one, the matrix by its stored rows, the other value types as words; arrays of plain values in
// one bulk copy, of matrices one element after the other.
template <class T>
constexpr ScriptFieldHandler NativeValueField()
{
    if constexpr (kIsSerializeScalar<T>)
        return &ReadScalarField<T>;
    else if constexpr (std::is_same_v<T, ScriptMatrixValue>)
        return &ReadMatrixField;
    else
        return &ReadWordsField<sizeof(T) / 4>;
}

template <class T>
constexpr ScriptFieldHandler NativeValueArray()
{
    if constexpr (std::is_same_v<T, ScriptMatrixValue>)
        return &ReadMatrixArray;
    else
        return &ReadPlainArray<sizeof(T)>;
}

struct NativeRead : ScriptBinaryReadHandlers<BinaryReadTransfer> {
    static constexpr UInt8 kKey = kScriptTransferBinaryRead;
    static constexpr ScriptFieldHandler kStringField = &ReadStringField;
    static constexpr ScriptFieldHandler kStringArray = &ReadStringArray;
    static constexpr ScriptFieldHandler kPPtrArray = &ReadPPtrArray;
    template <class T>
    static constexpr ScriptFieldHandler kValueField = NativeValueField<T>();
    template <class T>
    static constexpr ScriptFieldHandler kValueArray = NativeValueArray<T>();
    static constexpr ScriptFieldHandler kNestedClass = &RunNestedClassCommandsUnwrapped;
    static constexpr ScriptFieldHandler kClassArrayElement = &ReadBinaryClassArrayElements<BinaryReadTransfer, 32>;
};

}  // namespace
}  // namespace ScriptFieldNativeReadFile

const ScriptTransferKindTable& GetNativeReadCommandTable()
{
    static const ScriptTransferKindTable table = MakeScriptReadKindTable<ScriptFieldNativeReadFile::NativeRead>();
    return table;
}
