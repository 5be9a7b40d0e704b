// The checked read kind's handlers: every field looked up by name in the stored node of its parent, read
// at the position the stored tree gives, converted when its stored type differs and left as it is when it
// is absent, so data written by an older script class (fields added, removed, renamed, retyped) reads into
// today's class.
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Transil/Internal/ScriptFieldReadKindTable.h"

#include "Platform/Transil/Class.h"

#include <cstring>

void ScriptColor32Value::TransferColor32Checked(CheckedReadTransfer& transfer, UInt8 (&rgba)[4])
{
    TypeConverter converter = nullptr;
    const int result = transfer.EnterField("rgba", "unsigned int", &converter, false);
    if (result == CheckedReadTransfer::kFieldAbsent)
        return;
    if (result > 0) {
        transfer.GetCache().ReadBytesAt(rgba, 4, transfer.GetCurrentBytePosition());
    } else if (converter != nullptr) {
        UInt32 word;
        memcpy(&word, rgba, 4);
        converter(&word, transfer);
        memcpy(rgba, &word, 4);
    }
    transfer.LeaveField();
}

void ScriptLayerMaskValue::ExpandVersion1Bits(CheckedReadTransfer& transfer, UInt32& bits)
{
    // The transfer stands on the stored "BitField" node again.
    if (transfer.StoredVersionIs(1) && (bits & 0x20u) != 0)
        bits |= 0xFFFF0000u;
}

namespace {

CheckedReadTransfer& Transfer(ScriptCommandExecState& state)
{
    return *static_cast<CheckedReadTransfer*>(state.transfer);
}

// ---- Single fields ----

// Scalars and engine value types: the field's current value is the starting point, so whatever is absent
// (the field, or a child of a value type) keeps its value; a scalar of another stored type goes through the
// registered converter, if any.
template <class T>
void ReadValueField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    T value{};
    char* address = ScriptFieldAddressOrNull(data, state);
    if (address != nullptr)
        memcpy(&value, address, sizeof(T));
    Transfer(state).Transfer(value, data.name);
    NormaliseStoredBools(data, &value, 1);
    if (address != nullptr)
        memcpy(address, &value, sizeof(T));
}

// An absent field keeps its string; one stored under another type becomes the empty string.
void ReadStringField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    CheckedReadTransfer& transfer = Transfer(state);
    LabeledString text;
    TypeConverter converter = nullptr;
    const int result = transfer.EnterField(data.name, "string", &converter, false);
    if (result == CheckedReadTransfer::kFieldAbsent)
        return;
    if (result > 0)
        transfer.VisitString(text);
    else if (converter != nullptr)
        converter(&text, transfer);
    transfer.LeaveField();
    if (char* address = ScriptFieldAddressOrNull(data, state))
        *reinterpret_cast<ScriptingStringPtr*>(address) = ScriptingStringNew(text.c_str());
}

// Found: the field gets the object the stored reference names, null included.
void ReadPPtrField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    CheckedReadTransfer& transfer = Transfer(state);
    ScriptPPtrElement reference;
    transfer.Transfer(reference, data.name);
    if (!transfer.DidReadLastField())
        return;
    if (char* address = ScriptFieldAddressOrNull(data, state))
        *reinterpret_cast<ScriptingObjectPtr*>(address) =
            InstanceIDToScriptObject(reference.m_InstanceID, transfer.GetFlags(), data.typeClass);
}

// AnimationCurve, Gradient, RectOffset, GUIStyle: read by name into a default native value (absent members
// keep the defaults, whatever the script object held), then copied into the field's object when stored.
template <class T>
void ReadEngineClassField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    CheckedReadTransfer& transfer = Transfer(state);
    T value;
    transfer.Transfer(value, data.name);
    if (transfer.DidReadLastField())
        StoreEngineClassValue(data.typeClass, value, EngineClassObjectSlot(data, state));
}

// ---- Array elements ----

// The stored "vector" into a buffer: its "Array" count (bounded by the bytes left), then each "data"
// element by the element's rule (scalars of another type converted one by one). True when the field was
// stored; an absent field leaves the slot as the array command read it.
template <class T>
bool ReadBuffer(const ScriptFieldCommandData& data, CheckedReadTransfer& transfer, ScriptElementBuffer<T>& buffer)
{
    transfer.Transfer(buffer, data.name);
    return transfer.DidReadLastField();
}

template <class T>
void ReadValueArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    ScriptElementBuffer<T> buffer;
    if (ReadBuffer(data, Transfer(state), buffer)) {
        NormaliseStoredBools(data, buffer.data(), buffer.size());
        CopyElementBufferToScriptArray(buffer, *state.slot, data.elementClass);
    }
}

void ReadPPtrArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    CheckedReadTransfer& transfer = Transfer(state);
    ScriptElementBuffer<ScriptPPtrElement> buffer;
    if (ReadBuffer(data, transfer, buffer))
        CopyElementBufferToScriptArray(buffer, *state.slot, data.elementClass, transfer.GetFlags());
}

template <class T>
void ReadEngineClassArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    ScriptElementBuffer<T> buffer;
    if (ReadBuffer(data, Transfer(state), buffer))
        StoreEngineClassArray(buffer, *state.slot, data.elementClass);
}

// ---- Nested classes ----

// A nested class: its node must carry the class's name; found, the children are read by name inside it.
void ReadNestedClass(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    const ScriptInstanceRef target = GetNestedInstanceRef(data, state);
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* end;
    TakeChildCommands(state, data.childCount, begin, end);
    CheckedReadTransfer& transfer = Transfer(state);
    TypeConverter converter = nullptr;
    const int result = transfer.EnterField(data.name, data.typeName, &converter, false);
    if (result == CheckedReadTransfer::kFieldAbsent)
        return;
    if (result > 0)
        RunChildCommands(begin, end, state, target);
    else if (converter != nullptr && target.data != nullptr)
        converter(target.data, transfer);
    transfer.LeaveField();
}

// An array of a nested class: the stored count, bounded by the bytes left, sizes the slot's array (kept when
// the counts match), then every element is looked up as "data" and its fields read by name inside it.
void ReadClassArrayElements(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* end;
    TakeChildCommands(state, data.childCount, begin, end);
    CheckedReadTransfer& transfer = Transfer(state);
    const char* elementTypeName = data.elementTypeName != nullptr ? data.elementTypeName : "Generic Transil";
    if (transfer.EnterField(data.name, elementTypeName, nullptr, true) == CheckedReadTransfer::kFieldAbsent)
        return;
    ScriptArraySlot& slot = *state.slot;
    SInt32 count = slot.count > 0 ? slot.count : 0;  // kept when "size" is absent
    if (transfer.EnterArray("Array", "Array", count)) {
        // The elements follow the 4-byte count inside the object's data.
        const SInt64 left = transfer.GetCache().GetMaximumPosition() - (transfer.GetCurrentBytePosition() + 4);
        if (count < 0 || SInt64(count) * kMinimumClassElementSize > left) {
            transfer.GetCache().ReportCorruptedRead();
            count = 0;
        }
        ResizeScriptArray(slot, data.elementClass, count);
        const ScriptArrayElementCursor cursor(slot, data.elementClass);
        for (SInt32 i = 0; i < slot.count; ++i) {
            const ScriptInstanceRef element = cursor.Element(i);
            if (transfer.EnterField("data", elementTypeName, nullptr, true) == CheckedReadTransfer::kFieldAbsent)
                continue;
            RunChildCommands(begin, end, state, element);
            transfer.LeaveField();
        }
        transfer.LeaveArray();
    }
    transfer.LeaveField();
}

// ---- Former names ----

bool HasStoredChild(CheckedReadTransfer& transfer, const char* name)
{
    if (transfer.EnterField(name, "", nullptr, true) == CheckedReadTransfer::kFieldAbsent)
        return false;
    transfer.LeaveField();
    return true;
}

// Where a renamed field's data is: under its own name when the stored parent has it, else under the first of
// its former names (in the order the attributes were given) that the parent has; neither: its own (absent).
const char* StoredFieldName(const ScriptFieldCommandData& data, CheckedReadTransfer& transfer)
{
    if (HasStoredChild(transfer, data.name))
        return data.name;
    for (const Transil::AttributeRecord& attribute : data.field->m_Attributes) {
        if (attribute.m_Class != data.formerNameAttribute || attribute.m_Arguments.empty())
            continue;
        const Transil::AttributeArgument& oldName = attribute.m_Arguments[0];
        if (oldName.m_Kind == Transil::AttributeArgument::Kind::String && oldName.m_String != nullptr &&
            HasStoredChild(transfer, oldName.m_String))
            return oldName.m_String;
    }
    return data.name;
}

// Every handler of the kind runs through this: a field without a former name costs one test, a renamed one a
// lookup of its names before the read.
template <ScriptFieldHandler kRead>
void ReadUnderStoredName(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    if (data.formerNameAttribute == nullptr || data.field == nullptr) {
        kRead(data, state);
        return;
    }
    ScriptFieldCommandData stored = data;
    stored.name = StoredFieldName(data, Transfer(state));
    kRead(stored, state);
}

// ---- The table ----

struct CheckedRead {
    static constexpr UInt8 kKey = kScriptTransferCheckedRead;
    static constexpr ScriptFieldHandler kStringField = &ReadUnderStoredName<&ReadStringField>;
    static constexpr ScriptFieldHandler kStringArray = &ReadUnderStoredName<&ReadValueArray<LabeledString>>;
    static constexpr ScriptFieldHandler kPPtrField = &ReadUnderStoredName<&ReadPPtrField>;
    static constexpr ScriptFieldHandler kPPtrArray = &ReadUnderStoredName<&ReadPPtrArray>;
    template <class T>
    static constexpr ScriptFieldHandler kEngineClassField = &ReadUnderStoredName<&ReadEngineClassField<T>>;
    template <class T>
    static constexpr ScriptFieldHandler kEngineClassArray = &ReadUnderStoredName<&ReadEngineClassArray<T>>;
    template <class T>
    static constexpr ScriptFieldHandler kValueField = &ReadUnderStoredName<&ReadValueField<T>>;
    template <class T>
    static constexpr ScriptFieldHandler kValueArray = &ReadUnderStoredName<&ReadValueArray<T>>;
    static constexpr ScriptFieldHandler kNestedClass = &ReadUnderStoredName<&ReadNestedClass>;
    static constexpr ScriptFieldHandler kClassArrayElement = &ReadUnderStoredName<&ReadClassArrayElements>;
};

// Registered before the first cache build, so the checked list is cached with the others.
const bool s_CheckedReadTableRegistered = (RegisterScriptTransferKindTable(GetCheckedReadCommandTable()), true);

}  // namespace

const ScriptTransferKindTable& GetCheckedReadCommandTable()
{
    static const ScriptTransferKindTable table = MakeScriptReadKindTable<CheckedRead>();
    return table;
}
