// The byte-swapped read kind's handlers: the native read's stream, value for value, from data written in
// the other byte order. Every scalar of 2, 4 or 8 bytes is reversed; single bytes and the four bytes of a
// Color32 are taken as stored. Arrays are read into a native element buffer, then copied into the slot.
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Transil/Internal/ScriptFieldEngineClassCommands.h"
#include "Runtime/Transil/Internal/ScriptFieldValueRecords.h"

#include <cstring>

namespace {

SwappedBinaryReadTransfer& Transfer(ScriptCommandExecState& state)
{
    return *static_cast<SwappedBinaryReadTransfer*>(state.transfer);
}

char* FieldAddress(const ScriptFieldCommandData& data, const ScriptCommandExecState& state)
{
    return state.instance.data != nullptr ? ScriptFieldAddress(state.instance, data) : nullptr;
}

// ---- Single fields ----

// Scalars and engine value types: T is the value's native form, its walk reads the stream form.
template <class T>
void ReadValueField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    SwappedBinaryReadTransfer& transfer = Transfer(state);
    T value;
    if constexpr (kIsSerializeScalar<T>)
        transfer.Read(value);  // a bool arrives as UInt8: its byte is kept as stored
    else
        value.Transfer(transfer);
    if (char* address = FieldAddress(data, state))
        memcpy(address, &value, sizeof(T));
    if constexpr (kIsSerializeScalar<T> && sizeof(T) <= 2)
        transfer.AlignTo4();
}

void ReadStringField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    SwappedBinaryReadTransfer& transfer = Transfer(state);
    LabeledString text;
    transfer.VisitString(text);
    transfer.AlignTo4();
    if (char* address = FieldAddress(data, state))
        *reinterpret_cast<ScriptingStringPtr*>(address) = ScriptingStringNew(text.c_str());
}

void ReadPPtrField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    SwappedBinaryReadTransfer& transfer = Transfer(state);
    SInt32 instanceID = 0;
    transfer.VisitPPtr(instanceID);
    if (char* address = FieldAddress(data, state))
        *reinterpret_cast<ScriptingObjectPtr*>(address) =
            InstanceIDToScriptObject(instanceID, transfer.GetFlags(), data.typeClass);
}

// ---- Array elements ----

template <class T>
void ReadValueArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    ScriptElementBuffer<T> buffer;
    ReadElementBuffer(Transfer(state), buffer);
    CopyElementBufferToScriptArray(buffer, *state.slot, data.elementClass);
}

void ReadPPtrArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    SwappedBinaryReadTransfer& transfer = Transfer(state);
    const UInt32 flags = transfer.GetFlags();
    ScriptElementBuffer<ScriptPPtrElement> buffer;
    ReadElementBuffer(transfer, buffer);
    CopyElementBufferToScriptArray(buffer, *state.slot, data.elementClass, flags);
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
    SwappedBinaryReadTransfer& transfer = Transfer(state);
    // The image holds the elements' bytes: the request is consumed and the slot left as it was.
    if (transfer.ConsumeResourceImage(1))
        return;
    SInt32 count;
    transfer.Read(count);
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
    table.key = ScriptTransferKey{kScriptTransferSwappedRead, 0};
    auto set = [&table](ScriptFieldKind kind, ScriptFieldHandler field, ScriptFieldHandler array) {
        table.field[static_cast<int>(kind)] = field;
        table.array[static_cast<int>(kind)] = array;
    };
    set(ScriptFieldKind::kSInt8, &ReadValueField<SInt8>, &ReadValueArray<SInt8>);
    set(ScriptFieldKind::kUInt8, &ReadValueField<UInt8>, &ReadValueArray<UInt8>);
    set(ScriptFieldKind::kSInt16, &ReadValueField<SInt16>, &ReadValueArray<SInt16>);
    set(ScriptFieldKind::kUInt16, &ReadValueField<UInt16>, &ReadValueArray<UInt16>);
    set(ScriptFieldKind::kSInt32, &ReadValueField<SInt32>, &ReadValueArray<SInt32>);
    set(ScriptFieldKind::kUInt32, &ReadValueField<UInt32>, &ReadValueArray<UInt32>);
    set(ScriptFieldKind::kSInt64, &ReadValueField<SInt64>, &ReadValueArray<SInt64>);
    set(ScriptFieldKind::kUInt64, &ReadValueField<UInt64>, &ReadValueArray<UInt64>);
    set(ScriptFieldKind::kFloat, &ReadValueField<float>, &ReadValueArray<float>);
    set(ScriptFieldKind::kDouble, &ReadValueField<double>, &ReadValueArray<double>);
    set(ScriptFieldKind::kString, &ReadStringField, &ReadValueArray<LabeledString>);
    set(ScriptFieldKind::kVector3, &ReadValueField<ScriptVector3Value>, &ReadValueArray<ScriptVector3Value>);
    set(ScriptFieldKind::kVector2, &ReadValueField<ScriptVector2Value>, &ReadValueArray<ScriptVector2Value>);
    set(ScriptFieldKind::kVector4, &ReadValueField<ScriptVector4Value>, &ReadValueArray<ScriptVector4Value>);
    set(ScriptFieldKind::kRect, &ReadValueField<ScriptRectValue>, &ReadValueArray<ScriptRectValue>);
    set(ScriptFieldKind::kQuaternion, &ReadValueField<ScriptQuaternionValue>, &ReadValueArray<ScriptQuaternionValue>);
    set(ScriptFieldKind::kMatrix4x4, &ReadValueField<ScriptMatrixValue>, &ReadValueArray<ScriptMatrixValue>);
    set(ScriptFieldKind::kBounds, &ReadValueField<ScriptBoundsValue>, &ReadValueArray<ScriptBoundsValue>);
    set(ScriptFieldKind::kColor, &ReadValueField<ScriptColorValue>, &ReadValueArray<ScriptColorValue>);
    set(ScriptFieldKind::kColor32, &ReadValueField<ScriptColor32Value>, &ReadValueArray<ScriptColor32Value>);
    set(ScriptFieldKind::kLayerMask, &ReadValueField<ScriptLayerMaskValue>, &ReadValueArray<ScriptLayerMaskValue>);
    set(ScriptFieldKind::kPPtr, &ReadPPtrField, &ReadPPtrArray);
    SetBinaryReadEngineClassHandlers<SwappedBinaryReadTransfer>(table);
    table.arrayCommand = &ReadArrayCommand;
    table.nestedClass = &RunNestedClassCommandsUnwrapped;
    table.classArrayElement = &ReadClassArrayElements;
    table.serializationCallback = &ReadSerializationCallback;
    return table;
}

}  // namespace

const ScriptTransferKindTable& GetSwappedReadCommandTable()
{
    static const ScriptTransferKindTable table = MakeTable();
    return table;
}

void TransferScriptInstance(SwappedBinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                            std::atomic<ScriptCommandCache*>* cacheSlot, const CommonScriptingClasses& common,
                            ScriptImageQuery isScriptImage)
{
    TransferScriptInstance(GetSwappedReadCommandTable(), &transfer, instance, klass, cacheSlot, common, isScriptImage);
}

void TransferScriptInstance(SwappedBinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                            TransilScriptCache* scriptCache)
{
    TransferScriptInstance(GetSwappedReadCommandTable(), &transfer, instance, klass, scriptCache);
}
