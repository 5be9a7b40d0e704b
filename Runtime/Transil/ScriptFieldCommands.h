#pragma once
// Script field serialization: a script class compiled, once per transfer kind, into a flat list of
// fixed-size commands (one per serialized field, nested classes inlined after their command), the per-class
// cache of those lists, and the interpreter that runs a list over one script object.
//
// One builder and one interpreter serve every transfer kind: a kind is a table of handlers
// (ScriptTransferKindTable) and its key. The handlers of each kind live in the files beside this one.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/ScriptingTypes.h"

#include <atomic>

struct CommonScriptingClasses;
struct TransilScriptCache;
class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeTransfer;
class PPtrRemapTransfer;
class SwappedBinaryReadTransfer;
class CheckedReadTransfer;

// ---- Keys and field kinds ----

// The transfer kinds by their key byte.
enum : UInt8 {
    kScriptTransferBinaryRead = 1,
    kScriptTransferSwappedRead = 2,
    kScriptTransferBinaryWrite = 3,
    kScriptTransferCheckedRead = 5,
    kScriptTransferTypeTree = 6,
    kScriptTransferPPtrRemap = 7,
};

// Which command lists a class has: compared byte by byte. referencesOnly keeps only commands that can hold
// object references (the remap kind).
struct ScriptTransferKey {
    UInt8 kind;
    UInt8 referencesOnly;
};
inline bool operator==(ScriptTransferKey a, ScriptTransferKey b)
{
    return a.kind == b.kind && a.referencesOnly == b.referencesOnly;
}

// The field kinds a handler exists for, single field or array element. bool and byte enums use kUInt8, char
// kUInt16, int enums kSInt32.
enum class ScriptFieldKind : UInt8 {
    kSInt8,
    kUInt8,
    kSInt16,
    kUInt16,
    kSInt32,
    kUInt32,
    kSInt64,
    kUInt64,
    kFloat,
    kDouble,
    kString,
    kVector3,
    kVector2,
    kVector4,
    kRect,
    kQuaternion,
    kMatrix4x4,
    kBounds,
    kColor,
    kColor32,
    kLayerMask,
    kPPtr,
    kAnimationCurve,
    kGradient,
    kRectOffset,
    kGUIStyle,
    kCount
};
constexpr int kScriptFieldKindCount = static_cast<int>(ScriptFieldKind::kCount);

// Meta flags the builders set.
enum : UInt32 {
    kScriptFieldMetaFlag = 0x800,     // every script field
    kScriptBoolMetaFlag = 0x100,      // a bool stored as UInt8
    kScriptCharMetaFlag = 0x2000000,  // a char stored as UInt16
};

// Script runtime type kinds the builders compare against.
enum : int {
    kScriptTypeBoolean = 2,
    kScriptTypeChar = 3,
    kScriptTypeSInt8 = 4,
    kScriptTypeUInt8 = 5,
    kScriptTypeSInt16 = 6,
    kScriptTypeUInt16 = 7,
    kScriptTypeSInt32 = 8,
    kScriptTypeUInt32 = 9,
    kScriptTypeSInt64 = 10,
    kScriptTypeUInt64 = 11,
    kScriptTypeSingle = 12,
    kScriptTypeDouble = 13,
    kScriptTypeString = 14,
    kScriptTypeValueType = 17,
    kScriptTypeClass = 18,
    kScriptTypeGenericInstance = 21,
    kScriptTypeSZArray = 29,
};

// Nesting stops here: class, array and List fields at this depth or deeper are refused.
constexpr int kScriptFieldDepthLimit = 8;

// ---- Commands ----

struct ScriptFieldCommandData;
struct ScriptCommandExecState;
typedef void (*ScriptFieldHandler)(const ScriptFieldCommandData& data, ScriptCommandExecState& state);

// What a handler knows of its field, followed by the extras some commands use. All commands have one size,
// so a nested range is counted in records.
struct ScriptFieldCommandData {
    ScriptingFieldPtr field;
    const char* name;      // owned by the runtime
    const char* typeName;  // name of the class of the field's type
    ScriptingClassPtr typeClass;
    SInt32 typeKind;
    SInt32 offset;  // from the object start, 16-byte header included
    UInt32 metaFlags;
    ScriptingClassPtr elementClass;  // the type's class; for arrays and Lists the element class
    SInt32 elementKind;
    // Extras.
    SInt32 childCount;                  // nested-class and class-array commands: records following inline
    ScriptFieldHandler elementHandler;  // array command
    const char* elementTypeName;        // array of a nested class: the element class's name
    ScriptingMethodPtr method;          // serialization callback
    // The former-name attribute class when the field carries at least one (its data may be stored under an
    // old name, which the checked read looks for when the field's own is absent); else null.
    ScriptingClassPtr formerNameAttribute;
    UInt8 isBeforeSerialize;
    UInt8 isAfterDeserialize;
};

struct ScriptFieldCommand {
    ScriptFieldHandler handler;
    ScriptFieldCommandData data;
};

// A compiled class for one key. Buffer label "DynamicArray".
struct ScriptFieldCommandList {
    ScriptFieldCommandList();
    dynamic_array<ScriptFieldCommand> commands;
    bool depthLimitReported;
};

// The command lists of one script class, built together on first use and published once.
class ScriptCommandCache {
public:
    struct Slot {
        ScriptTransferKey key;
        ScriptFieldCommandList list;
    };
    SInt32 count = 0;
    Slot slots[7];
};

// Where the fields of a list live. isObject 0: data is raw value data (a struct in place or a struct
// array element) and field addresses are data + offset - 16.
struct ScriptInstanceRef {
    UInt8 isObject;
    void* data;  // null when the transfer runs without an instance
    ScriptingClassPtr klass;
};

inline char* ScriptFieldAddress(const ScriptInstanceRef& instance, const ScriptFieldCommandData& data)
{
    return static_cast<char*>(instance.data) + data.offset - (instance.isObject ? 0 : 16);
}

// The list being run: records from cursor to end are still to come.
struct ScriptCommandCursor {
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* cursor;
    const ScriptFieldCommand* end;
    SInt32 remaining;
};

// What an array element handler reads and fills: count -1 means no array (null field or no instance).
struct ScriptArraySlot {
    ScriptingArrayPtr array;
    SInt32 count;
};

struct ScriptTransferKindTable;

// What every handler receives. transfer is the kind's transfer object.
struct ScriptCommandExecState {
    ScriptInstanceRef instance;
    ScriptCommandCursor* cursor;
    void* transfer;
    const ScriptTransferKindTable* kind;
    ScriptArraySlot* slot;  // array element handlers only
};

// The field in the state's instance; null when the transfer runs without one.
inline char* ScriptFieldAddressOrNull(const ScriptFieldCommandData& data, const ScriptCommandExecState& state)
{
    return state.instance.data != nullptr ? ScriptFieldAddress(state.instance, data) : nullptr;
}

// One transfer kind: its key and the handlers the builders install. A null handler means the kind has none
// for that field kind, and such fields get no command.
struct ScriptTransferKindTable {
    ScriptTransferKey key;
    ScriptFieldHandler field[kScriptFieldKindCount];  // single fields
    ScriptFieldHandler array[kScriptFieldKindCount];  // element handlers of array and List fields
    ScriptFieldHandler arrayCommand;                  // the array command around an element handler
    ScriptFieldHandler nestedClass;                   // nested-class command
    ScriptFieldHandler classArrayElement;             // element handler of an array of a nested class
    ScriptFieldHandler serializationCallback;         // OnBeforeSerialize / OnAfterDeserialize command
};

// The kinds built here. Each other kind provides its own table getter and registers it (below).
const ScriptTransferKindTable& GetNativeReadCommandTable();
const ScriptTransferKindTable& GetWriteCommandTable();
const ScriptTransferKindTable& GetTypeTreeCommandTable();
const ScriptTransferKindTable& GetRemapCommandTable();
// The two read kinds of their own files; the checked read registers itself at start-up.
const ScriptTransferKindTable& GetSwappedReadCommandTable();
const ScriptTransferKindTable& GetCheckedReadCommandTable();

// The cache build compiles the lists of every cached kind it knows: the four above, plus any table
// registered here (call once at start-up, before the first transfer; a later registration replaces).
void RegisterScriptTransferKindTable(const ScriptTransferKindTable& table);
const ScriptTransferKindTable* FindScriptTransferKindTable(UInt8 kind);

// ---- Building ----

// Whether an image is one of the script assemblies the script manager opened; tests substitute their own.
typedef bool (*ScriptImageQuery)(ScriptingImagePtr image);

struct ScriptCommandBuildContext {
    ScriptingClassPtr klass;
    const CommonScriptingClasses* common;
    SInt32 depth;
    const ScriptTransferKindTable* kind;
    ScriptImageQuery isScriptImage;  // null: the TransilManager's opened assemblies
};

// Appends the commands of the class (callbacks, base fields, own fields) to the list.
void BuildScriptClassCommands(const ScriptCommandBuildContext& context, ScriptFieldCommandList& list, bool isBaseWalk);
ScriptFieldCommand* AppendScriptFieldCommand(ScriptFieldCommandList& list);
void FillScriptFieldCommandData(ScriptFieldCommandData& data, ScriptingFieldPtr field);
bool IsArrayOrListClass(ScriptingClassPtr klass);
bool IsSerializableScriptClass(ScriptingClassPtr klass, const CommonScriptingClasses& common,
                               ScriptImageQuery isScriptImage);

// The cached list for the kind's key, building and publishing the whole cache on first use. cacheSlot is
// the script class's cache pointer (null: no script cache, so null is returned). The depth-limit message
// flag is or-ed into depthLimitReported.
const ScriptFieldCommandList* GetScriptCommandList(std::atomic<ScriptCommandCache*>* cacheSlot, ScriptingClassPtr klass,
                                                   const CommonScriptingClasses& common, ScriptTransferKey key,
                                                   bool& depthLimitReported, ScriptImageQuery isScriptImage = nullptr);
// Frees a cache made by GetScriptCommandList (when its script class record goes).
void DestroyScriptCommandCache(ScriptCommandCache* cache);

// ---- Running ----

// The interpreter: each record's handler in order.
void RunScriptFieldCommands(const ScriptFieldCommand* begin, const ScriptFieldCommand* end, void* transfer,
                            const ScriptTransferKindTable& kind, const ScriptInstanceRef& instance);
// A handler owning child commands takes the next childCount records and moves the caller's cursor past them.
void TakeChildCommands(ScriptCommandExecState& state, SInt32 childCount, const ScriptFieldCommand*& begin,
                       const ScriptFieldCommand*& end);
void RunChildCommands(const ScriptFieldCommand* begin, const ScriptFieldCommand* end, ScriptCommandExecState& state,
                      const ScriptInstanceRef& instance);

// The entry of every kind: the script object's fields through the cached list, or a temporary one when
// there is no cache slot (or the kind is not cached).
void TransferScriptInstance(const ScriptTransferKindTable& kind, void* transfer, ScriptingObjectPtr instance,
                            ScriptingClassPtr klass, std::atomic<ScriptCommandCache*>* cacheSlot,
                            const CommonScriptingClasses& common, ScriptImageQuery isScriptImage = nullptr);
// The same for any kind's table.
void TransferScriptInstance(const ScriptTransferKindTable& kind, void* transfer, ScriptingObjectPtr instance,
                            ScriptingClassPtr klass, TransilScriptCache* scriptCache);

// The kind table of each transfer type.
inline const ScriptTransferKindTable& GetScriptTransferKindTable(BinaryReadTransfer&)
{
    return GetNativeReadCommandTable();
}
inline const ScriptTransferKindTable& GetScriptTransferKindTable(BinaryWriteTransfer&)
{
    return GetWriteCommandTable();
}
inline const ScriptTransferKindTable& GetScriptTransferKindTable(TypeTreeTransfer&)
{
    return GetTypeTreeCommandTable();
}
inline const ScriptTransferKindTable& GetScriptTransferKindTable(PPtrRemapTransfer&) { return GetRemapCommandTable(); }
inline const ScriptTransferKindTable& GetScriptTransferKindTable(SwappedBinaryReadTransfer&)
{
    return GetSwappedReadCommandTable();
}
inline const ScriptTransferKindTable& GetScriptTransferKindTable(CheckedReadTransfer&)
{
    return GetCheckedReadCommandTable();
}

// The entries of each transfer type above, through its kind's table: with the cache slot and common classes
// given...
template <class TransferFunction>
void TransferScriptInstance(TransferFunction& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                            std::atomic<ScriptCommandCache*>* cacheSlot, const CommonScriptingClasses& common,
                            ScriptImageQuery isScriptImage = nullptr)
{
    TransferScriptInstance(GetScriptTransferKindTable(transfer), &transfer, instance, klass, cacheSlot, common,
                           isScriptImage);
}
// ... or, as the behaviour's transfers call them, the script cache's command lists (null: a temporary list) and
// the script manager's common classes (no manager: nothing is transferred).
template <class TransferFunction>
void TransferScriptInstance(TransferFunction& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                            TransilScriptCache* scriptCache)
{
    TransferScriptInstance(GetScriptTransferKindTable(transfer), &transfer, instance, klass, scriptCache);
}

// ---- Pieces the kinds share ----

// The object in a class-typed field; a null field gets a new default-constructed object of the field's
// class, stored when `store` is set. {1, null, null} without instance data.
ScriptInstanceRef GetOrCreateFieldObject(const ScriptFieldCommandData& data, const ScriptInstanceRef& instance,
                                         bool store);
// Where a nested-class command's children run: a struct in place, a class field's object (created and
// stored when null), or without instance a throw-away object.
ScriptInstanceRef GetNestedInstanceRef(const ScriptFieldCommandData& data, const ScriptCommandExecState& state);

// An array field or a generic List field, made uniform.
struct ScriptArrayFieldView {
    ScriptingFieldPtr arrayField;  // the array's field: the script field, or the List's item array field
    ScriptInstanceRef holder;      // holds arrayField: the instance, or the List object
    ScriptingClassPtr elementClass;
    bool isArray;
    const ScriptFieldCommandData* listField;  // List only
    ScriptInstanceRef instance;               // holds the List field

    void Make(const ScriptInstanceRef& instanceRef, const ScriptFieldCommandData& data);
    ScriptArraySlot Read() const;
    void WriteBack(const ScriptArraySlot& slot) const;
};

// The shared array command: reads the slot, calls the element handler, writes back. createEmpty: a null
// field gets a new empty array first (write kinds).
enum class ScriptArrayWriteBack { kNever, kWhenRead };
void RunScriptArrayCommand(const ScriptFieldCommandData& data, ScriptCommandExecState& state, bool createEmpty,
                           ScriptArrayWriteBack writeBack);
// Keeps the slot's array when its count is `count`, else puts a new zero-filled array of that count in it.
void ResizeScriptArray(ScriptArraySlot& slot, ScriptingClassPtr elementClass, SInt32 count);
// Elements of a class array: a struct element in place, a class element as its object (a null one replaced
// by a new default-constructed object stored into the array).
struct ScriptArrayElementCursor {
    ScriptArrayElementCursor(const ScriptArraySlot& slot, ScriptingClassPtr elementClass);
    ScriptInstanceRef Element(SInt32 index) const;

    ScriptArraySlot slot;
    ScriptingClassPtr elementClass;
    bool isValueType;
    int elementSize;
};

// The handlers of the kinds that run nested children and callbacks unwrapped (reads and writes).
// The callback runs on object instances only (a struct has no object to call it on).
void InvokeSerializationCallback(const ScriptFieldCommandData& data, const ScriptCommandExecState& state);
void RunNestedClassCommandsUnwrapped(const ScriptFieldCommandData& data, ScriptCommandExecState& state);
// The bytes a stored count of a class array is bounded by, per element, before anything is allocated. An
// element of a class that stores nothing (no fields, or only empty nested classes and callbacks) takes no
// bytes, yet it is counted as one: otherwise a 4-byte count would make millions of objects from no data.
constexpr SInt64 kMinimumClassElementSize = 1;

// The script object of an engine object: null for 0, for no object, or (when requiredClass is not null) for
// a wrapper whose class does not derive from requiredClass. flags 0: the ordinary dereference; any bit: the
// loading-thread path.
ScriptingObjectPtr InstanceIDToScriptObject(SInt32 instanceID, UInt32 flags, ScriptingClassPtr requiredClass = nullptr);
