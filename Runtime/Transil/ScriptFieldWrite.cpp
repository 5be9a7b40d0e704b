// The write kind's handlers: every value with its in-memory bytes, in field order, with the alignment points
// the reads and the type tree expect; the engine classes through their native values.
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Transil/Internal/ScriptFieldEngineClassCommands.h"

#include <cstring>
#include <string>

namespace ScriptFieldWriteFile {
namespace {

// Unchecked like its counterpart for the type tree: the state must come from a binary write, the
// kind this table is keyed for.
BinaryWriteTransfer& Transfer(ScriptCommandExecState& state)
{
    return *static_cast<BinaryWriteTransfer*>(state.transfer);
}

// Without an instance (a write never runs so, but nothing forbids it) zeros are written.
template <class T>
T FieldValue(const ScriptFieldCommandData& data, const ScriptCommandExecState& state)
{
    T value{};
    // The value is copied bytewise into a local, so the field's address needs no particular
    // alignment or type.
    if (state.instance.data != nullptr)
        memcpy(&value, ScriptFieldAddress(state.instance, data), sizeof(T));
    return value;
}

// Values of 1 and 2 bytes are padded after being written: an SInt16 that starts on a multiple of
// four takes 2 bytes and 2 of padding. This is the counterpart of Align::kAfterNode in the type
// tree.
template <class T>
void WriteScalarField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    BinaryWriteTransfer& transfer = Transfer(state);
    transfer.GetCache().Write(FieldValue<T>(data, state));
    if constexpr (sizeof(T) <= 2)
        transfer.AlignTo4();
}

// Serves the kinds made of 4-byte members, from one word for a Color32 to six for bounds. Floats
// travel as UInt32, so their bit patterns, NaNs included, stay as they are.
template <int kWords>
void WriteWordsField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    CacheStreamWriter& cache = Transfer(state).GetCache();
    UInt32 words[kWords] = {};
    if (state.instance.data != nullptr)
        memcpy(words, ScriptFieldAddress(state.instance, data), sizeof(words));
    for (UInt32 word : words)
        cache.Write(word);
}

// Row by row from the column-major value.
void WriteMatrix(CacheStreamWriter& cache, const float* matrix)
{
    // k = 1 writes matrix[4], the second value of the first row, which the type tree declares
    // second as "e01". The index formula is the same as in DeclareMatrix, and the two have to
    // change together.
    for (int k = 0; k < 16; ++k)
        cache.Write(matrix[(k % 4) * 4 + k / 4]);
}

void WriteMatrixField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    float matrix[16] = {};
    if (state.instance.data != nullptr)
        memcpy(matrix, ScriptFieldAddress(state.instance, data), sizeof(matrix));
    WriteMatrix(Transfer(state).GetCache(), matrix);
}

void WriteString(BinaryWriteTransfer& transfer, ScriptingStringPtr string)
{
    std::string text = ScriptingStringToUtf8(string);  // "" for null
    // A U+0000 ends the text, as every read of it would.
    const size_t zero = text.find('\0');
    // Cut before the visit, so that the stored text has the shortened length: "ab", U+0000, "cd"
    // is written as "ab".
    if (zero != std::string::npos)
        text.resize(zero);
    transfer.VisitString(text);
    // Belongs to each string and not to the array around it, just as the type tree marks alignment
    // inside every string node.
    transfer.AlignTo4();
}

void WriteStringField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    WriteString(Transfer(state), FieldValue<ScriptingStringPtr>(data, state));
}

// The object's instance ID is handed on instead of the reference, as an address in memory means
// nothing once stored.
void WritePPtr(BinaryWriteTransfer& transfer, ScriptingObjectPtr object)
{
    SInt32 instanceID = ScriptingObjectGetInstanceID(object);
    transfer.VisitPPtr(instanceID);
}

void WritePPtrField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    WritePPtr(Transfer(state), FieldValue<ScriptingObjectPtr>(data, state));
}

// AnimationCurve, Gradient, RectOffset, GUIStyle: the field's object (made, constructed and stored when
// null) copied into a native value, which its own walk writes.
template <class T>
void WriteEngineClassField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    T value;
    // Without a slot the default-constructed value is written, so the stream still holds a full
    // value and later fields keep their place.
    if (ScriptingObjectPtr* objectSlot = EngineClassObjectSlot(data, state))
        ScriptObjectToNativeValue(data.typeClass, objectSlot, value);
    value.Transfer(Transfer(state));
}

// ---- Array elements ----

// The write kind's slot always holds an array (the array command makes an empty one for null).
SInt32 SlotCount(const ScriptCommandExecState& state)
{
    // A missing array or a count below zero is written as an empty one.
    return state.slot->array != nullptr && state.slot->count > 0 ? state.slot->count : 0;
}

// Writes the count and then all elements in one block, which requires kSize to be the element's
// stride in the array. Small elements are packed and padded only once at the end: three UInt8 take
// 4 + 3 + 1 bytes.
template <int kSize>
void WritePlainArray(const ScriptFieldCommandData&, ScriptCommandExecState& state)
{
    BinaryWriteTransfer& transfer = Transfer(state);
    const SInt32 count = SlotCount(state);
    transfer.GetCache().Write(count);
    // An empty array has no element 0 whose address could be asked for. The count is widened
    // before the multiplication, since count * kSize may not fit into 32 bits.
    if (count > 0)
        transfer.GetCache().WriteBytes(ScriptingArrayElementAddress(state.slot->array, 0, kSize),
                                       SInt64(count) * kSize);
    if constexpr (kSize <= 2)
        transfer.AlignTo4();
}

// Cannot go out as one block like the other plain arrays, because each 64-byte matrix is reordered
// into rows.
void WriteMatrixArray(const ScriptFieldCommandData&, ScriptCommandExecState& state)
{
    BinaryWriteTransfer& transfer = Transfer(state);
    const SInt32 count = SlotCount(state);
    transfer.GetCache().Write(count);
    for (SInt32 i = 0; i < count; ++i)
        WriteMatrix(transfer.GetCache(),
                    static_cast<const float*>(ScriptingArrayElementAddress(state.slot->array, i, 64)));
}

void WriteStringArray(const ScriptFieldCommandData&, ScriptCommandExecState& state)
{
    BinaryWriteTransfer& transfer = Transfer(state);
    const SInt32 count = SlotCount(state);
    transfer.GetCache().Write(count);
    for (SInt32 i = 0; i < count; ++i)
        WriteString(transfer, static_cast<ScriptingStringPtr>(ScriptingArrayGetObject(state.slot->array, i)));
}

void WritePPtrArray(const ScriptFieldCommandData&, ScriptCommandExecState& state)
{
    BinaryWriteTransfer& transfer = Transfer(state);
    const SInt32 count = SlotCount(state);
    transfer.GetCache().Write(count);
    for (SInt32 i = 0; i < count; ++i)
        WritePPtr(transfer, ScriptingArrayGetObject(state.slot->array, i));
}

// The count, then every element's native value (a null element's is the class's default); no padding.
template <class T>
void WriteEngineClassArray(const ScriptFieldCommandData&, ScriptCommandExecState& state)
{
    // The elements are first converted to native values in a buffer, whose transfer then writes
    // the count too; that is why no count is written here.
    ScriptElementBuffer<T> buffer;
    CopyScriptArrayToElementBuffer(buffer, *state.slot);
    Transfer(state).TransferSTLArray(buffer);
}

// ---- Commands the kinds share ----

void WriteArrayCommand(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    // The elements are only read, so the array is never stored back into the field.
    RunScriptArrayCommand(data, state, true, ScriptArrayWriteBack::kNever);
}

void WriteClassArrayElements(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* end;
    // Done before the count is known to be above zero, so that the children are taken from the
    // command list for an empty array too.
    TakeChildCommands(state, data.childCount, begin, end);
    const SInt32 count = SlotCount(state);
    Transfer(state).GetCache().Write(count);
    const ScriptArrayElementCursor cursor(*state.slot, data.elementClass);
    // The same child commands run once per element, with the cursor supplying the instance. The
    // type tree runs them once, as one element describes all.
    for (SInt32 i = 0; i < count; ++i)
        RunChildCommands(begin, end, state, cursor.Element(i));
}

void WriteSerializationCallback(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    // Only the callback that comes before serialization is invoked; a command for the other one
    // does nothing while writing.
    if (data.isBeforeSerialize)
        InvokeSerializationCallback(data, state);
}

// Each padding choice follows from the element size given here, so the sizes have to match the
// type-tree declarations: 12 for Vector3, 24 for bounds, 4 for Color32 and LayerMask.
ScriptTransferKindTable MakeTable()
{
    ScriptTransferKindTable table{};
    table.key = ScriptTransferKey{kScriptTransferBinaryWrite, 0};
    auto set = [&table](ScriptFieldKind kind, ScriptFieldHandler field, ScriptFieldHandler array) {
        table.field[static_cast<int>(kind)] = field;
        table.array[static_cast<int>(kind)] = array;
    };
    set(ScriptFieldKind::kSInt8, &WriteScalarField<SInt8>, &WritePlainArray<1>);
    set(ScriptFieldKind::kUInt8, &WriteScalarField<UInt8>, &WritePlainArray<1>);
    set(ScriptFieldKind::kSInt16, &WriteScalarField<SInt16>, &WritePlainArray<2>);
    set(ScriptFieldKind::kUInt16, &WriteScalarField<UInt16>, &WritePlainArray<2>);
    set(ScriptFieldKind::kSInt32, &WriteScalarField<SInt32>, &WritePlainArray<4>);
    set(ScriptFieldKind::kUInt32, &WriteScalarField<UInt32>, &WritePlainArray<4>);
    set(ScriptFieldKind::kSInt64, &WriteScalarField<SInt64>, &WritePlainArray<8>);
    set(ScriptFieldKind::kUInt64, &WriteScalarField<UInt64>, &WritePlainArray<8>);
    set(ScriptFieldKind::kFloat, &WriteScalarField<float>, &WritePlainArray<4>);
    set(ScriptFieldKind::kDouble, &WriteScalarField<double>, &WritePlainArray<8>);
    set(ScriptFieldKind::kString, &WriteStringField, &WriteStringArray);
    set(ScriptFieldKind::kVector3, &WriteWordsField<3>, &WritePlainArray<12>);
    set(ScriptFieldKind::kVector2, &WriteWordsField<2>, &WritePlainArray<8>);
    set(ScriptFieldKind::kVector4, &WriteWordsField<4>, &WritePlainArray<16>);
    set(ScriptFieldKind::kRect, &WriteWordsField<4>, &WritePlainArray<16>);
    set(ScriptFieldKind::kQuaternion, &WriteWordsField<4>, &WritePlainArray<16>);
    set(ScriptFieldKind::kMatrix4x4, &WriteMatrixField, &WriteMatrixArray);
    set(ScriptFieldKind::kBounds, &WriteWordsField<6>, &WritePlainArray<24>);
    set(ScriptFieldKind::kColor, &WriteWordsField<4>, &WritePlainArray<16>);
    set(ScriptFieldKind::kColor32, &WriteWordsField<1>, &WritePlainArray<4>);
    set(ScriptFieldKind::kLayerMask, &WriteWordsField<1>, &WritePlainArray<4>);
    set(ScriptFieldKind::kPPtr, &WritePPtrField, &WritePPtrArray);
    set(ScriptFieldKind::kAnimationCurve, &WriteEngineClassField<AnimationCurve>,
        &WriteEngineClassArray<AnimationCurve>);
    set(ScriptFieldKind::kGradient, &WriteEngineClassField<Gradient>, &WriteEngineClassArray<Gradient>);
    set(ScriptFieldKind::kRectOffset, &WriteEngineClassField<RectOffset>, &WriteEngineClassArray<RectOffset>);
    set(ScriptFieldKind::kGUIStyle, &WriteEngineClassField<GUIStyle>, &WriteEngineClassArray<GUIStyle>);
    table.arrayCommand = &WriteArrayCommand;
    // A nested class adds no bytes of its own, as its type-tree node only groups the children, so
    // the children's values follow each other directly.
    table.nestedClass = &RunNestedClassCommandsUnwrapped;
    table.classArrayElement = &WriteClassArrayElements;
    table.serializationCallback = &WriteSerializationCallback;
    return table;
}

}  // namespace
}  // namespace ScriptFieldWriteFile

const ScriptTransferKindTable& GetWriteCommandTable()
{
    // Filled once on first use and shared by every caller afterwards; being const, it needs no
    // locking.
    static const ScriptTransferKindTable table = ScriptFieldWriteFile::MakeTable();
    return table;
}
