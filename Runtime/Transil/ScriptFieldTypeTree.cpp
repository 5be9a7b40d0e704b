// The type-tree kind's handlers: each serialized script field declares its node (name, type name, byte
// size, meta flags, alignment, children). These declarations are a file format: stored trees hold them.
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Gradient.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"

#include <string>

namespace ScriptFieldTypeTreeFile {
namespace {

// Both values end up in the meta flags stored with a node. A flag set on a parent also reaches its
// children: the expected dumps show 200800 on "x", "y" and "z" of a Vector3f, although those
// leaves are entered with flags 0.
enum : UInt32 {
    kVectorMetaFlag = 0x200000,
    kLayerMaskBitsMetaFlag = 0x400001,
};

// The cast is unchecked. It holds because the table's key names the type-tree kind, so these
// handlers must only run with a state whose transfer points at a TypeTreeTransfer.
TypeTreeTransfer& Transfer(ScriptCommandExecState& state) { return *static_cast<TypeTreeTransfer*>(state.transfer); }

// A node's address: the field in the instance, or nothing without one. Nodes whose data lives elsewhere
// (strings, references, arrays, nested classes) are given no address.
const char* ValueAddress(const ScriptFieldCommandData& data, const ScriptCommandExecState& state)
{
    return ScriptFieldAddressOrNull(data, state);
}

// Keeps null as null. Adding 12 to a missing base would give a small non-null pointer that no
// longer reads as "no address".
const char* Offset(const char* address, int bytes) { return address != nullptr ? address + bytes : nullptr; }

// Declares a node without children. The size is given by hand because there is nothing below to
// add it up from, and it has to be set between the enter and the leave, while this node is the
// active one. Parents such as Vector3f are given no size here; the tests expect 12 for it, the sum
// of its three floats.
void Leaf(TypeTreeTransfer& transfer, const char* name, const char* typeName, const void* address, SInt32 size,
          UInt32 metaFlags = 0)
{
    transfer.EnterField(name, typeName, address, metaFlags);
    transfer.SetActiveByteSize(size);
    transfer.LeaveField();
}

// Declares one value of a field kind as a node named `name`: the single field and the "data" element of an
// array share these.
typedef void (*DeclareValue)(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char* address,
                             const ScriptFieldCommandData& data);

// Stamps out one function per plain value type, all with the DeclareValue signature, so that each
// can be a template argument of both TypeTreeField and TypeTreeArray.
#define VEXIL_SCRIPT_SCALAR(function, typeName, size)                                                  \
    void function(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char* address, \
                  const ScriptFieldCommandData&)                                                       \
    {                                                                                                  \
        Leaf(transfer, name, typeName, address, size, metaFlags);                                      \
    }
// The spellings are part of the stored format and are not uniform: 32-bit integers are "int" and
// "unsigned int", the other widths "SInt8", "UInt16" and so on. The size has to equal what the
// write kind emits for the value before padding.
VEXIL_SCRIPT_SCALAR(DeclareSInt8, "SInt8", 1)
VEXIL_SCRIPT_SCALAR(DeclareUInt8, "UInt8", 1)
VEXIL_SCRIPT_SCALAR(DeclareSInt16, "SInt16", 2)
VEXIL_SCRIPT_SCALAR(DeclareUInt16, "UInt16", 2)
VEXIL_SCRIPT_SCALAR(DeclareSInt32, "int", 4)
VEXIL_SCRIPT_SCALAR(DeclareUInt32, "unsigned int", 4)
VEXIL_SCRIPT_SCALAR(DeclareSInt64, "SInt64", 8)
VEXIL_SCRIPT_SCALAR(DeclareUInt64, "UInt64", 8)
VEXIL_SCRIPT_SCALAR(DeclareFloat, "float", 4)
VEXIL_SCRIPT_SCALAR(DeclareDouble, "double", 8)
#undef VEXIL_SCRIPT_SCALAR

void DeclareString(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char*,
                   const ScriptFieldCommandData&)
{
    transfer.EnterField(name, "string", nullptr, metaFlags);
    // EnterArray brings the "size" node with it, which is why only "data" is declared below. The
    // flag 1 given here shows on all three nodes: the dumps expect 4801 on "Array" and 801 on
    // "size" and "data".
    transfer.EnterArray("Array", "Array", nullptr, 1);
    Leaf(transfer, "data", "char", nullptr, 1);
    transfer.LeaveArray();
    // Placed after LeaveArray and before LeaveField, so that the alignment mark lands on "Array"
    // and not on the string node. Each string thus carries its own padding, also as an array
    // element, and the table registers strings with no further alignment.
    transfer.AlignTo4();
    transfer.LeaveField();
}

// Declares a struct of consecutive floats. `children` needs at least `count` names in memory
// order, since float i is taken to lie at byte 4 * i: for a Rectf, "height" is i = 3, at byte 12.
void DeclareFloats(TypeTreeTransfer& transfer, const char* name, const char* typeName, UInt32 metaFlags,
                   const char* address, const char* const* children, int count, int version = 0)
{
    transfer.EnterField(name, typeName, address, metaFlags);
    // Zero means that no version is declared. The call is made while the parent is the open node,
    // before its first child.
    if (version != 0)
        transfer.DeclareVersion(version);
    for (int i = 0; i < count; ++i)
        Leaf(transfer, children[i], "float", Offset(address, 4 * i), 4);
    transfer.LeaveField();
}

// Shared by the types of two, three and four components, which use the first `count` names.
const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRGBA[] = {"r", "g", "b", "a"};
const char* const kRect[] = {"x", "y", "width", "height"};

// The vectors and the quaternion add their flag to the incoming ones instead of replacing them, so
// a field keeps its own flags and an array element, which comes in with 0, still gets the vector
// flag.
void DeclareVector3(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char* address,
                    const ScriptFieldCommandData&)
{
    DeclareFloats(transfer, name, "Vector3f", metaFlags | kVectorMetaFlag, address, kXYZW, 3);
}
void DeclareVector2(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char* address,
                    const ScriptFieldCommandData&)
{
    DeclareFloats(transfer, name, "Vector2f", metaFlags | kVectorMetaFlag, address, kXYZW, 2);
}
void DeclareVector4(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char* address,
                    const ScriptFieldCommandData&)
{
    DeclareFloats(transfer, name, "Vector4f", metaFlags | kVectorMetaFlag, address, kXYZW, 4);
}
void DeclareQuaternion(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char* address,
                       const ScriptFieldCommandData&)
{
    DeclareFloats(transfer, name, "Quaternionf", metaFlags | kVectorMetaFlag, address, kXYZW, 4);
}
void DeclareRect(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char* address,
                 const ScriptFieldCommandData&)
{
    DeclareFloats(transfer, name, "Rectf", metaFlags, address, kRect, 4, 2);
}
// The type name is the same as in DeclareColor32. The two layouts differ in their children (four
// floats, 16 bytes, against one 4-byte "rgba") and in the version 2 that only the other one
// declares.
void DeclareColor(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char* address,
                  const ScriptFieldCommandData&)
{
    DeclareFloats(transfer, name, "ColorRGBA", metaFlags, address, kRGBA, 4);
}

void DeclareMatrix(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char* address,
                   const ScriptFieldCommandData&)
{
    static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                           "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
    // The nodes go row by row, the order in which the write kind emits the floats, while the
    // offsets step through the columns: k = 1 is "e01" at float 1 * 4 + 0 = 4, byte 16, and k = 4
    // is "e10" at float 0 * 4 + 1 = 1, byte 4. Changing the order here but not in the writer would
    // make stored matrices come out transposed.
    transfer.EnterField(name, "Matrix4x4f", address, metaFlags);
    // eRC is row R, column C of the column-major value: float C * 4 + R.
    for (int k = 0; k < 16; ++k)
        Leaf(transfer, kNames[k], "float", Offset(address, 4 * ((k % 4) * 4 + k / 4)), 4);
    transfer.LeaveField();
}

void DeclareBounds(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char* address,
                   const ScriptFieldCommandData&)
{
    transfer.EnterField(name, "AABB", address, metaFlags);
    DeclareFloats(transfer, "m_Center", "Vector3f", kVectorMetaFlag, address, kXYZW, 3);
    // The extent follows the three floats of the center, hence byte 12; together they make the 24
    // bytes the tests expect for the AABB.
    DeclareFloats(transfer, "m_Extent", "Vector3f", kVectorMetaFlag, Offset(address, 12), kXYZW, 3);
    transfer.LeaveField();
}

void DeclareColor32(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char* address,
                    const ScriptFieldCommandData&)
{
    transfer.EnterField(name, "ColorRGBA", address, metaFlags);
    transfer.DeclareVersion(2);
    Leaf(transfer, "rgba", "unsigned int", address, 4, 1);
    transfer.LeaveField();
}

void DeclareLayerMask(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char* address,
                      const ScriptFieldCommandData&)
{
    // The wrapper and its only member are given the same address, so both nodes describe the same
    // four bytes.
    transfer.EnterField(name, "BitField", address, metaFlags);
    transfer.DeclareVersion(2);
    Leaf(transfer, "m_Bits", "unsigned int", address, 4, kLayerMaskBitsMetaFlag);
    transfer.LeaveField();
}

// The target class is read from elementClass for a single reference as well as for an array's
// element, so the command has to fill it in both cases. For the class EngineObject the node's type
// is "PPtr<$EngineObject>".
void DeclarePPtr(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char*,
                 const ScriptFieldCommandData& data)
{
    // Any length of class name fits.
    const std::string typeName = std::string("PPtr<$") + ScriptingClassGetName(data.elementClass) + ">";
    transfer.EnterField(name, typeName.c_str(), nullptr, metaFlags);
    SInt32 instanceID = 0;
    transfer.VisitPPtr(instanceID);
    transfer.LeaveField();
}

// AnimationCurve, Gradient, RectOffset, GUIStyle: the native value's own layout under the field's name. The
// layout does not depend on the value, so a default temporary is declared (its address lies outside the
// instance, so its nodes record no offset).
template <class T>
void DeclareEngineClass(TypeTreeTransfer& transfer, const char* name, UInt32 metaFlags, const char*,
                        const ScriptFieldCommandData&)
{
    T value;
    // The type name comes from the value's own description and not from the field: a Gradient is
    // expected as "GradientNEW".
    transfer.Transfer(value, name, metaFlags);
}

// Which alignment a field kind's node is followed by.
enum class Align { kNone, kAfterNode };

// The declaring function is a template argument, so each instantiation is an ordinary function
// that fits a table entry. AlignTo4 runs after the declaration has left its node and marks that
// node: the dumps expect 4800 on the UInt8 "m_Byte", where an int has 800.
template <DeclareValue kDeclare, Align kAlign>
void TypeTreeField(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    TypeTreeTransfer& transfer = Transfer(state);
    kDeclare(transfer, data.name, data.metaFlags, ValueAddress(data, state), data);
    if constexpr (kAlign == Align::kAfterNode)
        transfer.AlignTo4();
}

// Arrays: "vector" { "Array" { "data" element } }. Byte arrays align after "Array" and after "vector";
// SInt8 and 2-byte arrays after "vector" only.
enum class ArrayAlign { kNone, kAfterVector, kAfterArrayAndVector };

// The field's meta flags go to the "vector" node, while "data" is entered with 0 and without an
// address. The array slot is not looked at: one element describes them all, so null, empty and
// filled arrays give the same nodes.
template <DeclareValue kDeclare, ArrayAlign kAlign>
void TypeTreeArray(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    TypeTreeTransfer& transfer = Transfer(state);
    transfer.EnterField(data.name, "vector", nullptr, data.metaFlags);
    transfer.EnterArray("Array", "Array", nullptr, 0);
    kDeclare(transfer, "data", 0, nullptr, data);
    transfer.LeaveArray();
    // The mark goes to the node left last, so the same call means "Array" here and "vector" below.
    // For UInt8 both apply, and the dumps expect 4800 on "Array" and c800 on "vector". The writer
    // pads only once, because the second point falls on an already aligned position and adds no
    // bytes.
    if constexpr (kAlign == ArrayAlign::kAfterArrayAndVector)
        transfer.AlignTo4();
    transfer.LeaveField();
    if constexpr (kAlign != ArrayAlign::kNone)
        transfer.AlignTo4();
}

void TypeTreeArrayCommand(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    RunScriptArrayCommand(data, state, false, ScriptArrayWriteBack::kNever);
}

// The child commands run between the enter and the leave, which is what puts their nodes under
// this one. No size is set: the tests expect 8 for Pair, an int and a float, and -1 for Item,
// which contains a string.
void TypeTreeNestedClass(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    TypeTreeTransfer& transfer = Transfer(state);
    const ScriptInstanceRef target = GetNestedInstanceRef(data, state);
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* end;
    // `begin` and `end` hold no value until this call sets them to the range of this command's
    // childCount children.
    TakeChildCommands(state, data.childCount, begin, end);
    transfer.EnterField(data.name, data.typeName, nullptr, data.metaFlags);
    RunChildCommands(begin, end, state, target);
    transfer.LeaveField();
}

// One element is declared whatever the array holds, its children run without instance.
void TypeTreeClassArrayElement(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    TypeTreeTransfer& transfer = Transfer(state);
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* end;
    TakeChildCommands(state, data.childCount, begin, end);
    // The field is typed by its element class, where the other arrays say "vector": a list of Item
    // is expected as "m_ItemList Item".
    transfer.EnterField(data.name, data.elementTypeName, nullptr, data.metaFlags);
    transfer.EnterArray("Array", "Array", nullptr, 0);
    // This literal is the same for every element class. It is part of the stored format, so the
    // class's own name cannot take its place.
    transfer.EnterField("data", "Generic Transil", nullptr, 0);
    const bool isStruct = ScriptingClassIsValueType(data.elementClass);
    // A reference class gets a new object for its children to run against, a value type gets none.
    // Neither comes from the array.
    const ScriptInstanceRef element{1, isStruct ? nullptr : ScriptingObjectNew(data.elementClass), data.elementClass};
    RunChildCommands(begin, end, state, element);
    transfer.LeaveField();
    transfer.LeaveArray();
    transfer.LeaveField();
}

// A callback has no data and so no node, and declaring a layout calls no script code. The entry is
// there so that a callback command finds a handler.
void TypeTreeSerializationCallback(const ScriptFieldCommandData&, ScriptCommandExecState&) {}

// Gives each kind its field and array handler. The alignments chosen here have to agree with
// WriteScalarField and WritePlainArray, which pad values of 1 and 2 bytes: with a UInt8 followed
// by an int, the int is written at byte 4, and a tree without the mark would place it at byte 1.
ScriptTransferKindTable MakeTable()
{
    // Value-initialised, so a kind that gets no line below has null for both handlers.
    ScriptTransferKindTable table{};
    table.key = ScriptTransferKey{kScriptTransferTypeTree, 0};
    auto set = [&table](ScriptFieldKind kind, ScriptFieldHandler field, ScriptFieldHandler array) {
        table.field[static_cast<int>(kind)] = field;
        table.array[static_cast<int>(kind)] = array;
    };
    using A = ArrayAlign;
    set(ScriptFieldKind::kSInt8, &TypeTreeField<DeclareSInt8, Align::kAfterNode>,
        &TypeTreeArray<DeclareSInt8, A::kAfterVector>);
    set(ScriptFieldKind::kUInt8, &TypeTreeField<DeclareUInt8, Align::kAfterNode>,
        &TypeTreeArray<DeclareUInt8, A::kAfterArrayAndVector>);
    set(ScriptFieldKind::kSInt16, &TypeTreeField<DeclareSInt16, Align::kAfterNode>,
        &TypeTreeArray<DeclareSInt16, A::kAfterVector>);
    set(ScriptFieldKind::kUInt16, &TypeTreeField<DeclareUInt16, Align::kAfterNode>,
        &TypeTreeArray<DeclareUInt16, A::kAfterVector>);
    set(ScriptFieldKind::kSInt32, &TypeTreeField<DeclareSInt32, Align::kNone>, &TypeTreeArray<DeclareSInt32, A::kNone>);
    set(ScriptFieldKind::kUInt32, &TypeTreeField<DeclareUInt32, Align::kNone>, &TypeTreeArray<DeclareUInt32, A::kNone>);
    set(ScriptFieldKind::kSInt64, &TypeTreeField<DeclareSInt64, Align::kNone>, &TypeTreeArray<DeclareSInt64, A::kNone>);
    set(ScriptFieldKind::kUInt64, &TypeTreeField<DeclareUInt64, Align::kNone>, &TypeTreeArray<DeclareUInt64, A::kNone>);
    set(ScriptFieldKind::kFloat, &TypeTreeField<DeclareFloat, Align::kNone>, &TypeTreeArray<DeclareFloat, A::kNone>);
    set(ScriptFieldKind::kDouble, &TypeTreeField<DeclareDouble, Align::kNone>, &TypeTreeArray<DeclareDouble, A::kNone>);
    set(ScriptFieldKind::kString, &TypeTreeField<DeclareString, Align::kNone>, &TypeTreeArray<DeclareString, A::kNone>);
    set(ScriptFieldKind::kVector3, &TypeTreeField<DeclareVector3, Align::kNone>,
        &TypeTreeArray<DeclareVector3, A::kNone>);
    set(ScriptFieldKind::kVector2, &TypeTreeField<DeclareVector2, Align::kNone>,
        &TypeTreeArray<DeclareVector2, A::kNone>);
    set(ScriptFieldKind::kVector4, &TypeTreeField<DeclareVector4, Align::kNone>,
        &TypeTreeArray<DeclareVector4, A::kNone>);
    set(ScriptFieldKind::kRect, &TypeTreeField<DeclareRect, Align::kNone>, &TypeTreeArray<DeclareRect, A::kNone>);
    set(ScriptFieldKind::kQuaternion, &TypeTreeField<DeclareQuaternion, Align::kNone>,
        &TypeTreeArray<DeclareQuaternion, A::kNone>);
    set(ScriptFieldKind::kMatrix4x4, &TypeTreeField<DeclareMatrix, Align::kNone>,
        &TypeTreeArray<DeclareMatrix, A::kNone>);
    set(ScriptFieldKind::kBounds, &TypeTreeField<DeclareBounds, Align::kNone>, &TypeTreeArray<DeclareBounds, A::kNone>);
    set(ScriptFieldKind::kColor, &TypeTreeField<DeclareColor, Align::kNone>, &TypeTreeArray<DeclareColor, A::kNone>);
    set(ScriptFieldKind::kColor32, &TypeTreeField<DeclareColor32, Align::kNone>,
        &TypeTreeArray<DeclareColor32, A::kNone>);
    set(ScriptFieldKind::kLayerMask, &TypeTreeField<DeclareLayerMask, Align::kNone>,
        &TypeTreeArray<DeclareLayerMask, A::kNone>);
    set(ScriptFieldKind::kPPtr, &TypeTreeField<DeclarePPtr, Align::kNone>, &TypeTreeArray<DeclarePPtr, A::kNone>);
    set(ScriptFieldKind::kAnimationCurve, &TypeTreeField<DeclareEngineClass<AnimationCurve>, Align::kNone>,
        &TypeTreeArray<DeclareEngineClass<AnimationCurve>, A::kNone>);
    set(ScriptFieldKind::kGradient, &TypeTreeField<DeclareEngineClass<Gradient>, Align::kNone>,
        &TypeTreeArray<DeclareEngineClass<Gradient>, A::kNone>);
    set(ScriptFieldKind::kRectOffset, &TypeTreeField<DeclareEngineClass<RectOffset>, Align::kNone>,
        &TypeTreeArray<DeclareEngineClass<RectOffset>, A::kNone>);
    set(ScriptFieldKind::kGUIStyle, &TypeTreeField<DeclareEngineClass<GUIStyle>, Align::kNone>,
        &TypeTreeArray<DeclareEngineClass<GUIStyle>, A::kNone>);
    table.arrayCommand = &TypeTreeArrayCommand;
    table.nestedClass = &TypeTreeNestedClass;
    table.classArrayElement = &TypeTreeClassArrayElement;
    table.serializationCallback = &TypeTreeSerializationCallback;
    return table;
}

}  // namespace
}  // namespace ScriptFieldTypeTreeFile

const ScriptTransferKindTable& GetTypeTreeCommandTable()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. C++ runs the initialisation of a local static once, even when several threads
    // arrive together.
    static const ScriptTransferKindTable table = ScriptFieldTypeTreeFile::MakeTable();
    return table;
}
