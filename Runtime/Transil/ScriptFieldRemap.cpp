// The reference-remap kind's handlers: every object reference held in script fields goes through the
// transfer's functor, under the meta flags of the fields that lead to it. Only commands that can hold
// references are built for this kind.
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Transil/Internal/ScriptFieldEngineClassCommands.h"

namespace ScriptFieldRemapFile {
namespace {

PPtrRemapTransfer& Transfer(ScriptCommandExecState& state) { return *static_cast<PPtrRemapTransfer*>(state.transfer); }

// The functor's answer for a reference (the same ID when the remap does not write back).
SInt32 Remap(PPtrRemapTransfer& transfer, SInt32 instanceID, UInt32 metaFlags)
{
    transfer.EnterMetaFlags(metaFlags);
    transfer.VisitPPtr(instanceID);
    transfer.LeaveMetaFlags();
    return instanceID;
}

void RemapPPtrField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    PPtrRemapTransfer& transfer = Transfer(state);
    auto* field = reinterpret_cast<ScriptingObjectPtr*>(ScriptFieldAddressOrNull(data, state));
    const SInt32 instanceID =
        Remap(transfer, field != nullptr ? ScriptingObjectGetInstanceID(*field) : 0, data.metaFlags);
    // Stored also without write-back: the field then gets the wrapper of the same object.
    if (field != nullptr)
        *field = InstanceIDToScriptObject(instanceID, transfer.GetFlags(), data.typeClass);
}

void RemapPPtrArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    PPtrRemapTransfer& transfer = Transfer(state);
    ScriptArraySlot& slot = *state.slot;
    if (slot.array == nullptr)
        return;
    transfer.EnterMetaFlags(data.metaFlags);
    for (SInt32 i = 0; i < slot.count; ++i) {
        SInt32 instanceID = ScriptingObjectGetInstanceID(ScriptingArrayGetObject(slot.array, i));
        transfer.VisitPPtr(instanceID);
        ScriptingArraySetObject(slot.array, i,
                                InstanceIDToScriptObject(instanceID, transfer.GetFlags(), data.elementClass));
    }
    transfer.LeaveMetaFlags();
}

// A style's nine references through the functor under the field's meta flags, in the order of its walk:
// the eight state backgrounds, then the font.
void RemapStyleReferences(PPtrRemapTransfer& transfer, GUIStyle* styles, size_t count, UInt32 metaFlags)
{
    transfer.EnterMetaFlags(metaFlags);
    for (size_t i = 0; i < count; ++i)
        styles[i].Transfer(transfer);
    transfer.LeaveMetaFlags();
}

// The style goes to a native value and back (stored also without write-back, as references are), so a
// null field receives a new style object.
void RemapGUIStyleField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    ScriptingObjectPtr* objectSlot = EngineClassObjectSlot(data, state);
    GUIStyle style;
    if (objectSlot != nullptr)
        ScriptObjectToNativeValue(data.typeClass, objectSlot, style);
    RemapStyleReferences(Transfer(state), &style, 1, data.metaFlags);
    StoreEngineClassValue(data.typeClass, style, objectSlot);
}

void RemapGUIStyleArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    ScriptArraySlot& slot = *state.slot;
    if (slot.array == nullptr)
        return;
    ScriptElementBuffer<GUIStyle> buffer;
    CopyScriptArrayToElementBuffer(buffer, slot);
    RemapStyleReferences(Transfer(state), buffer.data(), buffer.size(), data.metaFlags);
    StoreEngineClassArray(buffer, slot, data.elementClass);
}

void RemapNothing(const ScriptFieldCommandData&, ScriptCommandExecState&) {}

void RemapArrayCommand(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    const bool writeBack = Transfer(state).GetWriteBack();
    RunScriptArrayCommand(data, state, true,
                          writeBack ? ScriptArrayWriteBack::kWhenRead : ScriptArrayWriteBack::kNever);
}

void RemapNestedClass(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    PPtrRemapTransfer& transfer = Transfer(state);
    const ScriptInstanceRef target = GetNestedInstanceRef(data, state);
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* end;
    TakeChildCommands(state, data.childCount, begin, end);
    if (data.metaFlags != 0)
        transfer.EnterMetaFlags(data.metaFlags);
    RunChildCommands(begin, end, state, target);
    if (data.metaFlags != 0)
        transfer.LeaveMetaFlags();
}

void RemapClassArrayElements(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    PPtrRemapTransfer& transfer = Transfer(state);
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* end;
    TakeChildCommands(state, data.childCount, begin, end);
    const ScriptArraySlot& slot = *state.slot;
    if (slot.array == nullptr)
        return;
    transfer.EnterMetaFlags(data.metaFlags);
    const ScriptArrayElementCursor cursor(slot, data.elementClass);
    for (SInt32 i = 0; i < slot.count; ++i)
        RunChildCommands(begin, end, state, cursor.Element(i));
    transfer.LeaveMetaFlags();
}

void RemapSerializationCallback(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    if (data.isBeforeSerialize || (data.isAfterDeserialize && Transfer(state).GetWriteBack()))
        InvokeSerializationCallback(data, state);
}

ScriptTransferKindTable MakeTable()
{
    ScriptTransferKindTable table{};
    table.key = ScriptTransferKey{kScriptTransferPPtrRemap, 1};
    // Kinds without references visit nothing; with the references-only key they are never built.
    for (int i = 0; i < kScriptFieldKindCount; ++i) {
        table.field[i] = &RemapNothing;
        table.array[i] = &RemapNothing;
    }
    table.field[static_cast<int>(ScriptFieldKind::kGUIStyle)] = &RemapGUIStyleField;
    table.array[static_cast<int>(ScriptFieldKind::kGUIStyle)] = &RemapGUIStyleArray;
    table.field[static_cast<int>(ScriptFieldKind::kPPtr)] = &RemapPPtrField;
    table.array[static_cast<int>(ScriptFieldKind::kPPtr)] = &RemapPPtrArray;
    table.arrayCommand = &RemapArrayCommand;
    table.nestedClass = &RemapNestedClass;
    table.classArrayElement = &RemapClassArrayElements;
    table.serializationCallback = &RemapSerializationCallback;
    return table;
}

}  // namespace
}  // namespace ScriptFieldRemapFile

const ScriptTransferKindTable& GetRemapCommandTable()
{
    static const ScriptTransferKindTable table = ScriptFieldRemapFile::MakeTable();
    return table;
}
