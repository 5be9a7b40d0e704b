// The byte-swapped read kind's handlers: the native read's stream, value for value, from data written in
// the other byte order. Every scalar of 2, 4 or 8 bytes is reversed; single bytes and the four bytes of a
// Color32 are taken as stored. Arrays are read into a native element buffer, then copied into the slot.
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Transil/Internal/ScriptFieldReadKindTable.h"

#include <cstring>

namespace ScriptFieldSwappedReadFile {
namespace {

SwappedBinaryReadTransfer& Transfer(ScriptCommandExecState& state)
{
    return *static_cast<SwappedBinaryReadTransfer*>(state.transfer);
}

// ---- Single fields ----

// Scalars and engine value types: T is the value's native form, its walk reads the stream form.
template <class T>
void ReadValueField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    SwappedBinaryReadTransfer& transfer = Transfer(state);
    T value;
    if constexpr (kIsSerializeScalar<T>)
        transfer.Read(value);  // a bool arrives as UInt8
    else
        value.Transfer(transfer);
    NormaliseStoredBools(data, &value, 1);
    if (char* address = ScriptFieldAddressOrNull(data, state))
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
    if (char* address = ScriptFieldAddressOrNull(data, state))
        *reinterpret_cast<ScriptingStringPtr*>(address) = ScriptingStringNew(text.c_str());
}

// ---- Array elements ----

template <class T>
void ReadValueArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    ScriptElementBuffer<T> buffer;
    ReadElementBuffer(Transfer(state), buffer);
    NormaliseStoredBools(data, buffer.data(), buffer.size());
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

// ---- The table ----

// Every value form is read into its native form by its own walk.
struct SwappedRead : ScriptBinaryReadHandlers<SwappedBinaryReadTransfer> {
    static constexpr UInt8 kKey = kScriptTransferSwappedRead;
    static constexpr ScriptFieldHandler kStringField = &ReadStringField;
    static constexpr ScriptFieldHandler kStringArray = &ReadValueArray<LabeledString>;
    static constexpr ScriptFieldHandler kPPtrArray = &ReadPPtrArray;
    template <class T>
    static constexpr ScriptFieldHandler kValueField = &ReadValueField<T>;
    template <class T>
    static constexpr ScriptFieldHandler kValueArray = &ReadValueArray<T>;
    static constexpr ScriptFieldHandler kNestedClass = &RunNestedClassCommandsUnwrapped;
    static constexpr ScriptFieldHandler kClassArrayElement =
        &ReadBinaryClassArrayElements<SwappedBinaryReadTransfer, 1>;
};

}  // namespace
}  // namespace ScriptFieldSwappedReadFile

const ScriptTransferKindTable& GetSwappedReadCommandTable()
{
    static const ScriptTransferKindTable table = MakeScriptReadKindTable<ScriptFieldSwappedReadFile::SwappedRead>();
    return table;
}
