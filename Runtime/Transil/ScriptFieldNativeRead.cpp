// The native read kind's handlers: values copied as stored, plain-value arrays read with one bulk copy;
// the engine classes through their native values, as the byte-swapped read does.
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Transil/Internal/ScriptFieldEngineClassCommands.h"

#include <string>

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

void ReadPPtrField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    BinaryReadTransfer& transfer = Transfer(state);
    const UInt32 flags = transfer.GetFlags();
    SInt32 instanceID = 0;
    transfer.VisitPPtr(instanceID);
    if (state.instance.data != nullptr)
        *reinterpret_cast<ScriptingObjectPtr*>(ScriptFieldAddress(state.instance, data)) =
            InstanceIDToScriptObject(instanceID, flags, data.typeClass);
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

// Plain values: one bulk copy of count x size bytes.
template <int kSize>
void ReadPlainArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    BinaryReadTransfer& transfer = Transfer(state);
    SInt32 count;
    const bool stored = ReadCount(transfer, kSize, count);
    ScriptArraySlot& slot = *state.slot;
    ResizeScriptArray(slot, data.elementClass, count);
    if (stored && count > 0 && slot.array != nullptr)
        transfer.ReadDirect(ScriptingArrayElementAddress(slot.array, 0, kSize), SInt64(count) * kSize);
    if constexpr (kSize <= 2)
        transfer.AlignTo4();
}

void ReadMatrixArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    BinaryReadTransfer& transfer = Transfer(state);
    SInt32 count;
    const bool stored = ReadCount(transfer, 64, count);
    ScriptArraySlot& slot = *state.slot;
    ResizeScriptArray(slot, data.elementClass, count);
    if (!stored || slot.array == nullptr)
        return;
    for (SInt32 i = 0; i < count; ++i)
        ReadMatrix(transfer.GetCache(), static_cast<float*>(ScriptingArrayElementAddress(slot.array, i, 64)));
}

void ReadStringArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    BinaryReadTransfer& transfer = Transfer(state);
    SInt32 count;
    const bool stored = ReadCount(transfer, 4, count);
    ScriptArraySlot& slot = *state.slot;
    ResizeScriptArray(slot, data.elementClass, count);
    if (!stored || slot.array == nullptr)
        return;
    for (SInt32 i = 0; i < count; ++i)
        ScriptingArraySetObject(slot.array, i, ReadString(transfer));
}

void ReadPPtrArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    BinaryReadTransfer& transfer = Transfer(state);
    const UInt32 flags = transfer.GetFlags();
    SInt32 count;
    const bool stored = ReadCount(transfer, 12, count);
    ScriptArraySlot& slot = *state.slot;
    ResizeScriptArray(slot, data.elementClass, count);
    if (!stored || slot.array == nullptr)
        return;
    for (SInt32 i = 0; i < count; ++i) {
        SInt32 instanceID = 0;
        transfer.VisitPPtr(instanceID);
        ScriptingArraySetObject(slot.array, i, InstanceIDToScriptObject(instanceID, flags, data.elementClass));
    }
}

// ---- Commands the kinds share ----

void ReadArrayCommand(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    RunScriptArrayCommand(data, state, false, ScriptArrayWriteBack::kWhenRead);
}

void ReadClassArrayElements(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* end;
    TakeChildCommands(state, data.childCount, begin, end);
    BinaryReadTransfer& transfer = Transfer(state);
    if (transfer.ConsumeResourceImage(32))
        return;
    SInt32 count;
    transfer.GetCache().Read(count);
    count = transfer.GetCache().ValidateCount(count, MinimumClassElementSize(begin, end, *state.kind));
    ScriptArraySlot& slot = *state.slot;
    ResizeScriptArray(slot, data.elementClass, count);
    const ScriptArrayElementCursor cursor(slot, data.elementClass);
    for (SInt32 i = 0; i < slot.count; ++i)
        RunChildCommands(begin, end, state, cursor.Element(i));
}

void ReadSerializationCallback(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    if (data.isAfterDeserialize)
        InvokeSerializationCallback(data, state);
}

ScriptTransferKindTable MakeTable()
{
    ScriptTransferKindTable table{};
    table.key = ScriptTransferKey{kScriptTransferBinaryRead, 0};
    auto set = [&table](ScriptFieldKind kind, ScriptFieldHandler field, ScriptFieldHandler array) {
        table.field[static_cast<int>(kind)] = field;
        table.array[static_cast<int>(kind)] = array;
    };
    set(ScriptFieldKind::kSInt8, &ReadScalarField<SInt8>, &ReadPlainArray<1>);
    set(ScriptFieldKind::kUInt8, &ReadScalarField<UInt8>, &ReadPlainArray<1>);
    set(ScriptFieldKind::kSInt16, &ReadScalarField<SInt16>, &ReadPlainArray<2>);
    set(ScriptFieldKind::kUInt16, &ReadScalarField<UInt16>, &ReadPlainArray<2>);
    set(ScriptFieldKind::kSInt32, &ReadScalarField<SInt32>, &ReadPlainArray<4>);
    set(ScriptFieldKind::kUInt32, &ReadScalarField<UInt32>, &ReadPlainArray<4>);
    set(ScriptFieldKind::kSInt64, &ReadScalarField<SInt64>, &ReadPlainArray<8>);
    set(ScriptFieldKind::kUInt64, &ReadScalarField<UInt64>, &ReadPlainArray<8>);
    set(ScriptFieldKind::kFloat, &ReadScalarField<float>, &ReadPlainArray<4>);
    set(ScriptFieldKind::kDouble, &ReadScalarField<double>, &ReadPlainArray<8>);
    set(ScriptFieldKind::kString, &ReadStringField, &ReadStringArray);
    set(ScriptFieldKind::kVector3, &ReadWordsField<3>, &ReadPlainArray<12>);
    set(ScriptFieldKind::kVector2, &ReadWordsField<2>, &ReadPlainArray<8>);
    set(ScriptFieldKind::kVector4, &ReadWordsField<4>, &ReadPlainArray<16>);
    set(ScriptFieldKind::kRect, &ReadWordsField<4>, &ReadPlainArray<16>);
    set(ScriptFieldKind::kQuaternion, &ReadWordsField<4>, &ReadPlainArray<16>);
    set(ScriptFieldKind::kMatrix4x4, &ReadMatrixField, &ReadMatrixArray);
    set(ScriptFieldKind::kBounds, &ReadWordsField<6>, &ReadPlainArray<24>);
    set(ScriptFieldKind::kColor, &ReadWordsField<4>, &ReadPlainArray<16>);
    set(ScriptFieldKind::kColor32, &ReadWordsField<1>, &ReadPlainArray<4>);
    set(ScriptFieldKind::kLayerMask, &ReadWordsField<1>, &ReadPlainArray<4>);
    set(ScriptFieldKind::kPPtr, &ReadPPtrField, &ReadPPtrArray);
    SetBinaryReadEngineClassHandlers<BinaryReadTransfer>(table);
    table.arrayCommand = &ReadArrayCommand;
    table.nestedClass = &RunNestedClassCommandsUnwrapped;
    table.classArrayElement = &ReadClassArrayElements;
    table.serializationCallback = &ReadSerializationCallback;
    return table;
}

}  // namespace

const ScriptTransferKindTable& GetNativeReadCommandTable()
{
    static const ScriptTransferKindTable table = MakeTable();
    return table;
}
