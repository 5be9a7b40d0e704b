#pragma once
// The handler table of the three read kinds (native, byte-swapped, checked), filled from one list: every field
// kind with the native form its value is read into, and for each form the handler of a single field and of an
// array element that the read names. A read is a class of named handlers:
//
//   struct NativeRead {
//       static constexpr UInt8 kKey = kScriptTransferBinaryRead;
//       static constexpr ScriptFieldHandler kStringField = ..., kStringArray = ...;  // LabeledString
//       static constexpr ScriptFieldHandler kPPtrField = ..., kPPtrArray = ...;      // ScriptPPtrElement
//       template <class T> static constexpr ScriptFieldHandler kEngineClassField = ..., kEngineClassArray = ...;
//       template <class T> static constexpr ScriptFieldHandler kValueField = ..., kValueArray = ...;  // the rest
//       static constexpr ScriptFieldHandler kNestedClass = ..., kClassArrayElement = ...;
//   };
//   static const ScriptTransferKindTable table = MakeScriptReadKindTable<NativeRead>();
//
// The table is built once per kind and points at the read's own handlers, so running a command list costs
// what it did with a table written out by hand. Also here: the commands every read shares, and those the two
// binary reads share (ScriptBinaryReadHandlers).
#include "Runtime/Transil/Internal/ScriptFieldEngineClassCommands.h"
#include "Runtime/Transil/Internal/ScriptFieldValueRecords.h"
#include "Runtime/Transil/ScriptFieldCommands.h"

#include <cstddef>
#include <type_traits>

// The engine classes whose script objects hold a native value (read through that value).
template <class T>
inline constexpr bool kIsScriptEngineClassValue = std::is_same_v<T, AnimationCurve> || std::is_same_v<T, Gradient> ||
                                                  std::is_same_v<T, RectOffset> || std::is_same_v<T, GUIStyle>;

// ---- The commands every read shares ----

// A bool field or element is stored as a byte. Any byte but 0 reads as true, as the engine's own bools read: the
// field is a C++ bool, which may hold nothing but 0 or 1.
template <class T>
void NormaliseStoredBools(const ScriptFieldCommandData& data, T* values, size_t count)
{
    if constexpr (std::is_same_v<T, UInt8>) {
        if ((data.metaFlags & kScriptBoolMetaFlag) == 0)
            return;
        for (size_t i = 0; i < count; ++i)
            values[i] = values[i] != 0 ? 1 : 0;
    } else {
        (void)data;
        (void)values;
        (void)count;
    }
}

// A read writes the array back only when it read one.
inline void ReadScriptArrayCommand(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    RunScriptArrayCommand(data, state, false, ScriptArrayWriteBack::kWhenRead);
}

// Reads call OnAfterDeserialize; OnBeforeSerialize is the write's.
inline void ReadScriptSerializationCallback(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    if (data.isAfterDeserialize)
        InvokeSerializationCallback(data, state);
}

// ---- The table ----

// The engine classes whose script objects hold a native value go through that value; the other forms that are
// neither strings nor references are scalars and the engine value types.
template <class Read, class T>
void SetScriptReadHandlers(ScriptTransferKindTable& table, ScriptFieldKind kind)
{
    ScriptFieldHandler& field = table.field[static_cast<int>(kind)];
    ScriptFieldHandler& array = table.array[static_cast<int>(kind)];
    if constexpr (std::is_same_v<T, LabeledString>) {
        field = Read::kStringField;
        array = Read::kStringArray;
    } else if constexpr (std::is_same_v<T, ScriptPPtrElement>) {
        field = Read::kPPtrField;
        array = Read::kPPtrArray;
    } else if constexpr (kIsScriptEngineClassValue<T>) {
        field = Read::template kEngineClassField<T>;
        array = Read::template kEngineClassArray<T>;
    } else {
        field = Read::template kValueField<T>;
        array = Read::template kValueArray<T>;
    }
}

template <class Read>
ScriptTransferKindTable MakeScriptReadKindTable()
{
    ScriptTransferKindTable table{};
    table.key = ScriptTransferKey{Read::kKey, 0};
    SetScriptReadHandlers<Read, SInt8>(table, ScriptFieldKind::kSInt8);
    SetScriptReadHandlers<Read, UInt8>(table, ScriptFieldKind::kUInt8);
    SetScriptReadHandlers<Read, SInt16>(table, ScriptFieldKind::kSInt16);
    SetScriptReadHandlers<Read, UInt16>(table, ScriptFieldKind::kUInt16);
    SetScriptReadHandlers<Read, SInt32>(table, ScriptFieldKind::kSInt32);
    SetScriptReadHandlers<Read, UInt32>(table, ScriptFieldKind::kUInt32);
    SetScriptReadHandlers<Read, SInt64>(table, ScriptFieldKind::kSInt64);
    SetScriptReadHandlers<Read, UInt64>(table, ScriptFieldKind::kUInt64);
    SetScriptReadHandlers<Read, float>(table, ScriptFieldKind::kFloat);
    SetScriptReadHandlers<Read, double>(table, ScriptFieldKind::kDouble);
    SetScriptReadHandlers<Read, LabeledString>(table, ScriptFieldKind::kString);
    SetScriptReadHandlers<Read, ScriptVector3Value>(table, ScriptFieldKind::kVector3);
    SetScriptReadHandlers<Read, ScriptVector2Value>(table, ScriptFieldKind::kVector2);
    SetScriptReadHandlers<Read, ScriptVector4Value>(table, ScriptFieldKind::kVector4);
    SetScriptReadHandlers<Read, ScriptRectValue>(table, ScriptFieldKind::kRect);
    SetScriptReadHandlers<Read, ScriptQuaternionValue>(table, ScriptFieldKind::kQuaternion);
    SetScriptReadHandlers<Read, ScriptMatrixValue>(table, ScriptFieldKind::kMatrix4x4);
    SetScriptReadHandlers<Read, ScriptBoundsValue>(table, ScriptFieldKind::kBounds);
    SetScriptReadHandlers<Read, ScriptColorValue>(table, ScriptFieldKind::kColor);
    SetScriptReadHandlers<Read, ScriptColor32Value>(table, ScriptFieldKind::kColor32);
    SetScriptReadHandlers<Read, ScriptLayerMaskValue>(table, ScriptFieldKind::kLayerMask);
    SetScriptReadHandlers<Read, ScriptPPtrElement>(table, ScriptFieldKind::kPPtr);
    SetScriptReadHandlers<Read, AnimationCurve>(table, ScriptFieldKind::kAnimationCurve);
    SetScriptReadHandlers<Read, Gradient>(table, ScriptFieldKind::kGradient);
    SetScriptReadHandlers<Read, RectOffset>(table, ScriptFieldKind::kRectOffset);
    SetScriptReadHandlers<Read, GUIStyle>(table, ScriptFieldKind::kGUIStyle);
    table.arrayCommand = &ReadScriptArrayCommand;
    table.nestedClass = Read::kNestedClass;
    table.classArrayElement = Read::kClassArrayElement;
    table.serializationCallback = &ReadScriptSerializationCallback;
    return table;
}

// ---- What the two binary reads share ----

// A reference field: the stored instance ID, resolved to its script object.
template <class BinaryRead>
void ReadBinaryPPtrField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    BinaryRead& transfer = *static_cast<BinaryRead*>(state.transfer);
    const UInt32 flags = transfer.GetFlags();
    SInt32 instanceID = 0;
    transfer.VisitPPtr(instanceID);
    if (state.instance.data != nullptr)
        *reinterpret_cast<ScriptingObjectPtr*>(ScriptFieldAddress(state.instance, data)) =
            InstanceIDToScriptObject(instanceID, flags, data.typeClass);
}

// An array of a nested class: the stored count, bounded by the bytes left, sizes the slot's array, then every
// element's fields are read in place. With an active resource image (asked for with kImageElementSize) the
// image holds the elements' bytes: the request is consumed and the slot left as it was.
template <class BinaryRead, SInt64 kImageElementSize>
void ReadBinaryClassArrayElements(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* end;
    TakeChildCommands(state, data.childCount, begin, end);
    BinaryRead& transfer = *static_cast<BinaryRead*>(state.transfer);
    if (transfer.ConsumeResourceImage(kImageElementSize))
        return;
    SInt32 count;
    transfer.Read(count);
    count = transfer.GetCache().ValidateCount(count, kMinimumClassElementSize);
    ScriptArraySlot& slot = *state.slot;
    ResizeScriptArray(slot, data.elementClass, count);
    const ScriptArrayElementCursor cursor(slot, data.elementClass);
    for (SInt32 i = 0; i < slot.count; ++i)
        RunChildCommands(begin, end, state, cursor.Element(i));
}

// The handlers the two binary reads name alike: references and the engine classes. Each read's handler class
// derives from it.
template <class BinaryRead>
struct ScriptBinaryReadHandlers {
    static constexpr ScriptFieldHandler kPPtrField = &ReadBinaryPPtrField<BinaryRead>;
    template <class T>
    static constexpr ScriptFieldHandler kEngineClassField = &ReadEngineClassField<BinaryRead, T>;
    template <class T>
    static constexpr ScriptFieldHandler kEngineClassArray = &ReadEngineClassArray<BinaryRead, T>;
};
