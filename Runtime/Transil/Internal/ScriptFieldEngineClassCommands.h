#pragma once
// What the transfer kinds share for fields of the engine classes whose script objects hold a native value
// (AnimationCurve, Gradient, RectOffset, GUIStyle): the copy of a value read into the field's object with
// the style's after-deserialize hook, the same for a buffer of them into an array slot, and the element
// buffer read and field handlers of the two binary reads (native and byte-swapped), which differ only in
// their transfer type (their table picks them: ScriptFieldReadKindTable.h).
#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Gradient.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/SerializeTraits.h"
#include "Runtime/Transil/Internal/ScriptFieldConversions.h"
#include "Runtime/Transil/ScriptFieldCommands.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"

#include <type_traits>

// The field that holds the engine-class object; null when the transfer runs without an instance.
inline ScriptingObjectPtr* EngineClassObjectSlot(const ScriptFieldCommandData& data,
                                                 const ScriptCommandExecState& state)
{
    return reinterpret_cast<ScriptingObjectPtr*>(ScriptFieldAddressOrNull(data, state));
}

// A value read or remapped into the field's object (made, constructed and stored when null); a style then
// runs its after-deserialize hook. Nothing without an object slot.
template <class T>
void StoreEngineClassValue(ScriptingClassPtr klass, const T& value, ScriptingObjectPtr* objectSlot)
{
    if (objectSlot == nullptr)
        return;
    NativeValueToScriptObject(klass, value, objectSlot);
    if constexpr (std::is_same_v<T, GUIStyle>)
        CallGUIStyleAfterDeserialize(*objectSlot);
}

// The same for an array: the buffer into the slot's array (kept when the counts match), then the hook of
// every style element.
template <class T>
void StoreEngineClassArray(const ScriptElementBuffer<T>& buffer, ScriptArraySlot& slot, ScriptingClassPtr elementClass)
{
    CopyElementBufferToScriptArray(buffer, slot, elementClass);
    if constexpr (std::is_same_v<T, GUIStyle>) {
        for (SInt32 i = 0; i < slot.count; ++i)
            CallGUIStyleAfterDeserialize(ScriptingArrayGetObject(slot.array, i));
    }
}

// ---- The two binary reads ----

// The fewest stream bytes one element takes, to refuse a stored count the data cannot hold before the
// buffer is sized to it: the value forms are as wide as their native forms.
template <class T>
constexpr SInt64 MinimumElementSize()
{
    if constexpr (std::is_same_v<T, LabeledString>)
        return 4;  // the length
    else if constexpr (std::is_same_v<T, ScriptPPtrElement>)
        return 12;
    else if constexpr (std::is_same_v<T, GUIStyle>)
        return 348;  // a style with an empty name
    else if constexpr (std::is_same_v<T, RectOffset>)
        return 16;
    else if constexpr (std::is_same_v<T, Gradient>)
        return 68;  // eight keys, sixteen times, two counts, aligned
    else if constexpr (std::is_same_v<T, AnimationCurve>)
        return 12;  // no keys, the two wrap modes
    else
        return sizeof(T);
}

// The stored count (bounded by the bytes left), then the elements into a buffer of exactly that size; with
// an active resource image the buffer stays empty. Arrays of 1- and 2-byte elements end aligned.
template <class BinaryRead, class T>
void ReadElementBuffer(BinaryRead& transfer, ScriptElementBuffer<T>& buffer)
{
    if (transfer.ConsumeResourceImage(sizeof(T)))
        return;
    SInt32 count;
    transfer.Read(count);
    count = transfer.GetCache().ValidateCount(count, MinimumElementSize<T>());
    ResizeExact(buffer, size_t(count));
    for (T& element : buffer)
        transfer.Transfer(element, "data");
    if constexpr (kIsSerializeScalar<T> && sizeof(T) <= 2)
        transfer.AlignTo4();
}

// A default native value read from the stream by its own walk, then stored into the field's object.
template <class BinaryRead, class T>
void ReadEngineClassField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    T value;
    value.Transfer(*static_cast<BinaryRead*>(state.transfer));
    StoreEngineClassValue(data.typeClass, value, EngineClassObjectSlot(data, state));
}

template <class BinaryRead, class T>
void ReadEngineClassArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    ScriptElementBuffer<T> buffer;
    ReadElementBuffer(*static_cast<BinaryRead*>(state.transfer), buffer);
    StoreEngineClassArray(buffer, *state.slot, data.elementClass);
}
