// The class walker, the field filter, the field-kind selection and the builders that compile a script class
// into a command list for one transfer kind; the interpreter that runs such a list.
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Transil/TransilScript.h"

#include <cstring>
#include <vector>

namespace {

// What the walker knows of one field while filtering and building.
struct ScriptFieldInfo {
    ScriptingFieldPtr field;
    ScriptingClassPtr typeClass;
    ScriptingTypePtr type;
    int typeKind;
    UInt32 attributeFlags;
    const char* name;
    // Written by the filter, not by the walker. It is zero until IsSerializedScriptField has run,
    // so the builders depend on that call coming first.
    UInt32 metaFlags;
    // Zero for fields of the outermost class, base classes included. Each nested class or array
    // level adds one.
    SInt32 depth;
    // Array builder: the element.
    ScriptingClassPtr elementClass;
    int elementKind;
};

// The first four bits are tested against a field's attribute flags and the last against a class's
// flags. The two sets of bits must not be mixed in one test.
enum : UInt32 {
    kFieldStaticFlag = 0x10,
    kFieldReadOnlyFlag = 0x20,
    kFieldLiteralFlag = 0x40,  // constants: never storage of the instance
    kFieldNotSerializedFlag = 0x80,
    kTypeSerializableFlag = 0x2000,
};

bool DefaultScriptImageQuery(ScriptingImagePtr image)
{
    // A negative index means the manager does not list the image. Without a manager no image
    // counts as a script image, so nested script classes are then refused.
    TransilManager* manager = GetTransilManager();
    return manager != nullptr && manager->GetAssemblyIndex(image) >= 0;
}

bool IsScriptImage(const ScriptCommandBuildContext& context, ScriptingImagePtr image)
{
    return image != nullptr &&
           (context.isScriptImage != nullptr ? context.isScriptImage(image) : DefaultScriptImageQuery(image));
}

// Used for messages only. A class Deep in namespace FieldTests gives "FieldTests::Deep", and a
// class with a null or empty namespace gives its bare name.
std::string QualifiedClassName(ScriptingClassPtr klass)
{
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    if (nameSpace == nullptr || nameSpace[0] == '\0')
        return ScriptingClassGetName(klass);
    return std::string(nameSpace) + "::" + ScriptingClassGetName(klass);
}

void ReportDepthLimit(ScriptFieldCommandList& list, ScriptingClassPtr klass)
{
    // The flag lives in the list, so one message covers every field cut in that list. Nested
    // classes inherit the flag and hand it back, which widens this to the whole nested build.
    if (list.depthLimitReported)
        return;
    list.depthLimitReported = true;
    // The message's context is the class's script, looked up only on the main thread: the script map is
    // main-thread data, and builds also run on the loading thread.
    SInt32 context = 0;
    if (CurrentThreadIsMainThread() && GetTransilManager() != nullptr) {
        if (TransilScript* script = FindScriptByClass(klass))
            context = script->GetInstanceID();
    }
    const std::string message = FormatString(
        "Serialization depth limit exceeded at '%s'. There may be an object composition cycle in one or more of "
        "your serialized classes.",
        QualifiedClassName(klass).c_str());
    VEXIL_ERROR_OBJECT(message.c_str(), context);
}

// Decides from attributes, type, depth and name whether a field is compiled at all. The hard
// refusals come first, so neither public visibility nor an attribute can bring a static, constant
// or delegate field back.
bool IsSerializedScriptField(ScriptFieldCommandList& list, ScriptingClassPtr klass, ScriptFieldInfo& info,
                             const CommonScriptingClasses& common)
{
    // Base value for the field's command. SelectFieldKind later ORs the bool or char flag into the
    // copy held by the command data, so the tests see 0x800 for a plain field and 0x900 for a
    // bool.
    info.metaFlags = kScriptFieldMetaFlag;
    if (info.attributeFlags & (kFieldStaticFlag | kFieldReadOnlyFlag | kFieldLiteralFlag | kFieldNotSerializedFlag))
        return false;
    // Only class-typed fields can be delegates or hold themselves by reference. Only direct
    // self-typing is caught here; a longer cycle such as Node, Link, Node runs on until the depth
    // limit cuts it.
    if (info.typeKind == kScriptTypeClass) {
        if (common.m_System_MulticastDelegate != nullptr &&
            ScriptingClassIsSubclassOf(info.typeClass, common.m_System_MulticastDelegate))
            return false;
        // A class holding itself recurses without end unless it is a reference to an engine object.
        if (info.typeClass == ScriptingFieldGetParent(info.field) &&
            !(common.m_Object != nullptr && ScriptingClassIsSubclassOf(info.typeClass, common.m_Object)))
            return false;
    }
    // With the limit of 8 that the tests expect, a class field at depth 7 is still expanded and
    // the fields of its class lie at depth 8. There numbers and strings stay, while class, array
    // and list fields are dropped. Structs are let through, as a struct cannot contain itself by
    // value and any cycle must pass through a class or an array.
    if (info.depth >= kScriptFieldDepthLimit &&
        (info.typeKind == kScriptTypeClass || IsArrayOrListClass(info.typeClass))) {
        ReportDepthLimit(list, klass);
        return false;
    }
    // The null test has to come first because strchr needs a valid string.
    if (info.name == nullptr || std::strchr(info.name, '.') != nullptr)
        return false;
    if (ScriptingFieldIsPublic(info.attributeFlags))
        return true;
    // The attribute is looked up on the class being walked, which during a base walk is the base
    // class. A derived class carrying it therefore does not pass it to private fields declared in
    // its base.
    if (common.m_SerializePrivateVariables != nullptr &&
        ScriptingClassHasAttribute(klass, common.m_SerializePrivateVariables))
        return true;
    return common.m_SerializeField != nullptr && ScriptingFieldHasAttribute(info.field, common.m_SerializeField);
}

// The field kind of a type kind and class, or false when none applies. Logs the unsupported-enum message.
bool SelectFieldKind(int typeKind, ScriptingClassPtr klass, const ScriptingFieldPtr field,
                     const CommonScriptingClasses& common, ScriptFieldCommandData& data, ScriptFieldKind& fieldKind,
                     bool& holdsReferences)
{
    // Callers must not read fieldKind after a false return, since it is left unset. The data must
    // already be filled, because the bool and char cases OR into metaFlags, and filling it later
    // would wipe those bits.
    holdsReferences = false;
    switch (typeKind) {
    case kScriptTypeBoolean:
        // Bool shares the one-byte kind with UInt8, and char shares UInt16 below. The meta flag is
        // what keeps them apart in the command.
        data.metaFlags |= kScriptBoolMetaFlag;
        fieldKind = ScriptFieldKind::kUInt8;
        return true;
    case kScriptTypeChar:
        data.metaFlags |= kScriptCharMetaFlag;
        fieldKind = ScriptFieldKind::kUInt16;
        return true;
    case kScriptTypeSInt8:
        fieldKind = ScriptFieldKind::kSInt8;
        return true;
    case kScriptTypeUInt8:
        fieldKind = ScriptFieldKind::kUInt8;
        return true;
    case kScriptTypeSInt16:
        fieldKind = ScriptFieldKind::kSInt16;
        return true;
    case kScriptTypeUInt16:
        fieldKind = ScriptFieldKind::kUInt16;
        return true;
    case kScriptTypeSInt32:
        fieldKind = ScriptFieldKind::kSInt32;
        return true;
    case kScriptTypeUInt32:
        fieldKind = ScriptFieldKind::kUInt32;
        return true;
    case kScriptTypeSInt64:
        fieldKind = ScriptFieldKind::kSInt64;
        return true;
    case kScriptTypeUInt64:
        fieldKind = ScriptFieldKind::kUInt64;
        return true;
    case kScriptTypeSingle:
        fieldKind = ScriptFieldKind::kFloat;
        return true;
    case kScriptTypeDouble:
        fieldKind = ScriptFieldKind::kDouble;
        return true;
    case kScriptTypeString:
        fieldKind = ScriptFieldKind::kString;
        return true;
    default:
        break;
    }
    // The kinds above are settled by the type kind alone. Everything below compares or queries the
    // class, so a missing class ends here.
    if (klass == nullptr)
        return false;
    struct ValueClass {
        ScriptingClassPtr klass;
        ScriptFieldKind kind;
    };
    // Matched by exact class, so these structs get their own handlers and never reach the generic
    // nested-class path. An entry whose class was not resolved is null and is passed over.
    const ValueClass valueClasses[] = {
        {common.m_Vector3, ScriptFieldKind::kVector3},       {common.m_Vector2, ScriptFieldKind::kVector2},
        {common.m_Vector4, ScriptFieldKind::kVector4},       {common.m_Rect, ScriptFieldKind::kRect},
        {common.m_Quaternion, ScriptFieldKind::kQuaternion}, {common.m_Matrix4x4, ScriptFieldKind::kMatrix4x4},
        {common.m_Bounds, ScriptFieldKind::kBounds},         {common.m_Color, ScriptFieldKind::kColor},
        {common.m_Color32, ScriptFieldKind::kColor32},       {common.m_LayerMask, ScriptFieldKind::kLayerMask},
    };
    for (const ValueClass& value : valueClasses) {
        if (value.klass != nullptr && value.klass == klass) {
            fieldKind = value.kind;
            return true;
        }
    }
    // An enum is stored as its underlying integer, and only signed 32-bit and unsigned 8-bit are
    // accepted. An enum over a 64-bit integer logs the message with 'System.Int64' and gets no
    // field kind.
    if (ScriptingClassIsEnum(klass)) {
        const int underlying = ScriptingTypeGetKind(ScriptingClassGetElementType(klass));
        if (underlying == kScriptTypeSInt32) {
            fieldKind = ScriptFieldKind::kSInt32;
            return true;
        }
        if (underlying == kScriptTypeUInt8) {
            fieldKind = ScriptFieldKind::kUInt8;
            return true;
        }
        std::string underlyingName;
        // The returned name belongs to this caller, so it is copied and then freed under the
        // scripting runtime's label. If no name comes back, the message shows an empty one.
        if (char* name = ScriptingTypeGetName(ScriptingClassGetElementType(klass))) {
            underlyingName = name;
            FreeWithLabel(name, kMemScriptingNativeRuntime);
        }
        const std::string message =
            FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'", underlyingName.c_str(),
                         ScriptingFieldGetName(field), ScriptingClassGetName(ScriptingFieldGetParent(field)));
        VEXIL_ERROR(message.c_str());
        return false;
    }
    const ValueClass engineClasses[] = {
        {common.m_AnimationCurve, ScriptFieldKind::kAnimationCurve},
        {common.m_Gradient, ScriptFieldKind::kGradient},
        {common.m_RectOffset, ScriptFieldKind::kRectOffset},
        {common.m_GUIStyle, ScriptFieldKind::kGUIStyle},
    };
    for (const ValueClass& value : engineClasses) {
        if (value.klass != nullptr && value.klass == klass) {
            fieldKind = value.kind;
            // Of these four only GUIStyle counts as holding references. The other three therefore
            // drop out of a references-only list.
            holdsReferences = value.kind == ScriptFieldKind::kGUIStyle;
            return true;
        }
    }
    // Classes derived from the engine's object class are stored as a reference instead of being
    // expanded field by field. This is what makes a self-typed engine field harmless to recursion.
    if (typeKind == kScriptTypeClass && common.m_Object != nullptr &&
        ScriptingClassIsSubclassOf(klass, common.m_Object)) {
        fieldKind = ScriptFieldKind::kPPtr;
        holdsReferences = true;
        return true;
    }
    // False does not yet mean the field is dropped: both callers go on to try it as a serializable
    // script class.
    return false;
}

void AppendCommand(ScriptFieldCommandList& list, ScriptFieldHandler handler, const ScriptFieldCommandData& data)
{
    ScriptFieldCommand* command = AppendScriptFieldCommand(list);
    if (command == nullptr)
        return;
    command->handler = handler;
    command->data = data;
}

// Children follow their parent's command directly in one flat list, and the child list already
// holds its own descendants. A class with one int and one nested class of two ints yields four
// child commands, so the parent's childCount is 4, not 2.
void AppendChildren(ScriptFieldCommandList& list, const ScriptFieldCommandList& child)
{
    for (const ScriptFieldCommand& command : child.commands)
        list.commands.push_back(command);
}

void AddScriptFieldCommand(const ScriptCommandBuildContext& context, ScriptFieldInfo& info,
                           ScriptFieldCommandList& list);

// Adds the call before or after the fields when the class implements the receiver interface. The
// references-only setting is not consulted, so callbacks also appear in lists that otherwise keep
// only reference fields.
void AddSerializationCallbackCommand(const ScriptCommandBuildContext& context, ScriptFieldCommandList& list,
                                     bool isAfterDeserialize)
{
    const CommonScriptingClasses& common = *context.common;
    if (context.kind->serializationCallback == nullptr || common.m_ISerializationCallbackReceiver == nullptr ||
        !ScriptingClassIsSubclassOf(context.klass, common.m_ISerializationCallbackReceiver))
        return;
    ScriptingMethodPtr interfaceMethod = isAfterDeserialize ? common.m_ISerializationCallbackReceiver_OnAfterDeserialize
                                                            : common.m_ISerializationCallbackReceiver_OnBeforeSerialize;
    // The name comes from the interface method when that was resolved, with the literal name as
    // fallback.
    const char* name = interfaceMethod != nullptr ? ScriptingMethodGetName(interfaceMethod)
                                                  : (isAfterDeserialize ? "OnAfterDeserialize" : "OnBeforeSerialize");
    // The class's own implementation (or an inherited one): the interface method itself has no body.
    ScriptingMethodPtr method = FindScriptingMethod(context.klass, name, 0, kScriptingMethodInstanceOnly);
    if (method == nullptr)
        return;
    // Field and name stay null in a callback command. Code that walks a list must not assume that
    // every command has a name.
    ScriptFieldCommandData data{};
    data.method = method;
    data.isAfterDeserialize = isAfterDeserialize ? 1 : 0;
    data.isBeforeSerialize = isAfterDeserialize ? 0 : 1;
    AppendCommand(list, context.kind->serializationCallback, data);
}

// Expects a class accepted by IsArrayOrListClass. A list is resolved through the array field that
// stores its items: List<int> leads to int[], and that to int. An array skips the first step.
ScriptingClassPtr ArrayElementClass(ScriptingClassPtr arrayOrList)
{
    ScriptingClassPtr arrayClass = arrayOrList;
    if (IsGenericListClass(arrayOrList))
        arrayClass = ScriptingTypeToClass(ScriptingFieldGetType(GetGenericListItemsField(arrayOrList)));
    return ScriptingTypeToClass(ScriptingClassGetElementType(arrayClass));
}

// Builds the element class once into a child list, however many elements an instance has. The
// array command then carries the element handler and the number of child commands.
void AddClassArrayCommand(const ScriptCommandBuildContext& context, const ScriptFieldInfo& elementInfo,
                          ScriptFieldCommandData& data, ScriptFieldCommandList& list)
{
    if (context.kind->classArrayElement == nullptr ||
        !IsSerializableScriptClass(elementInfo.elementClass, *context.common, context.isScriptImage))
        return;
    ScriptCommandBuildContext childContext = context;
    childContext.klass = elementInfo.elementClass;
    // Already one deeper than the array field. For a list field at depth 0 the fields of the
    // element class are at depth 1, so a class holding a list of itself still reaches the limit.
    childContext.depth = elementInfo.depth;
    // Its flag starts clear and is not merged back: a refusal below a class array is reported once for every
    // list built through it.
    ScriptFieldCommandList child;
    BuildScriptClassCommands(childContext, child, false);
    // When only references matter, an array whose elements hold none is left out. Callback
    // commands count as content, so an element class with callbacks keeps its array in the list.
    if (context.kind->key.referencesOnly && child.commands.empty())
        return;
    data.elementHandler = context.kind->classArrayElement;
    data.childCount = static_cast<SInt32>(child.commands.size());
    data.elementTypeName = ScriptingClassGetName(elementInfo.elementClass);
    AppendCommand(list, context.kind->arrayCommand, data);
    AppendChildren(list, child);
}

// The field's data and its former-name attribute, if it carries one.
void FillFieldCommandData(const ScriptCommandBuildContext& context, const ScriptFieldInfo& info,
                          ScriptFieldCommandData& data)
{
    // This call resets the whole struct, so metaFlags and the former-name attribute must be set
    // after it.
    FillScriptFieldCommandData(data, info.field);
    data.metaFlags = info.metaFlags;
    ScriptingClassPtr formerName = context.common->m_FormerlySerializedAsAttribute;
    // Stores the attribute's class as a marker that the field has it. The old name itself is not
    // read here.
    if (formerName != nullptr && ScriptingFieldHasAttribute(info.field, formerName))
        data.formerNameAttribute = formerName;
}

void AddScriptArrayFieldCommand(const ScriptCommandBuildContext& context, ScriptFieldInfo& info,
                                ScriptFieldCommandList& list)
{
    if (context.kind->arrayCommand == nullptr)
        return;
    // A copy, so that the element's class, kind and depth do not alter the caller's record of the
    // array field.
    ScriptFieldInfo elementInfo = info;
    elementInfo.elementClass = ArrayElementClass(info.typeClass);
    if (elementInfo.elementClass == nullptr)
        return;
    elementInfo.elementKind = ScriptingTypeGetKind(ScriptingClassGetType(elementInfo.elementClass));
    elementInfo.depth = info.depth + 1;

    ScriptFieldCommandData data{};
    FillFieldCommandData(context, info, data);
    data.elementClass = elementInfo.elementClass;
    data.elementKind = elementInfo.elementKind;

    ScriptFieldKind fieldKind;
    bool holdsReferences = false;
    if (SelectFieldKind(elementInfo.elementKind, elementInfo.elementClass, info.field, *context.common, data, fieldKind,
                        holdsReferences)) {
        // A null slot means this transfer kind has no handler for such elements, and the field
        // gets no command.
        ScriptFieldHandler handler = context.kind->array[static_cast<int>(fieldKind)];
        if (handler != nullptr && !(context.kind->key.referencesOnly && !holdsReferences)) {
            data.elementHandler = handler;
            AppendCommand(list, context.kind->arrayCommand, data);
        }
        // Returns even when no command was added: an element of a known kind must not be tried
        // again as a script class.
        return;
    }
    // Other element kinds get no command. For int[][] the element is itself an array, so the field
    // is skipped.
    if (elementInfo.elementKind == kScriptTypeValueType || elementInfo.elementKind == kScriptTypeClass)
        AddClassArrayCommand(context, elementInfo, data, list);
}

void AddScriptFieldCommand(const ScriptCommandBuildContext& context, ScriptFieldInfo& info,
                           ScriptFieldCommandList& list)
{
    // Arrays and lists are taken out first, because from here on the field's own type is matched
    // rather than its element type.
    if (IsArrayOrListClass(info.typeClass)) {
        AddScriptArrayFieldCommand(context, info, list);
        return;
    }
    ScriptFieldCommandData data{};
    FillFieldCommandData(context, info, data);
    data.elementClass = info.typeClass;
    data.elementKind = info.typeKind;

    ScriptFieldKind fieldKind;
    bool holdsReferences = false;
    if (SelectFieldKind(info.typeKind, info.typeClass, info.field, *context.common, data, fieldKind, holdsReferences)) {
        ScriptFieldHandler handler = context.kind->field[static_cast<int>(fieldKind)];
        if (handler != nullptr && !(context.kind->key.referencesOnly && !holdsReferences))
            AppendCommand(list, handler, data);
        return;
    }
    // Reached by types with no field kind of their own. Structs and classes are expanded in place,
    // provided the transfer kind supports nesting and the class passes the serializable test.
    if ((info.typeKind != kScriptTypeValueType && info.typeKind != kScriptTypeClass) ||
        context.kind->nestedClass == nullptr ||
        !IsSerializableScriptClass(info.typeClass, *context.common, context.isScriptImage))
        return;
    ScriptCommandBuildContext childContext = context;
    childContext.klass = info.typeClass;
    childContext.depth = info.depth + 1;
    ScriptFieldCommandList child;
    // The flag goes down into the child and comes back after the build. Without both steps a cycle
    // through several nested classes would repeat the depth message.
    child.depthLimitReported = list.depthLimitReported;
    BuildScriptClassCommands(childContext, child, false);
    list.depthLimitReported = list.depthLimitReported || child.depthLimitReported;
    // Applies to references-only lists. In other lists a nested class without serialized fields
    // keeps its command, with a childCount of 0.
    if (context.kind->key.referencesOnly && child.commands.empty())
        return;
    data.childCount = static_cast<SInt32>(child.commands.size());
    AppendCommand(list, context.kind->nestedClass, data);
    AppendChildren(list, child);
}

}  // namespace

ScriptFieldCommandList::ScriptFieldCommandList() : commands(kMemDynamicArray), depthLimitReported(false) {}

// Returns null when the list cannot grow, so callers must check. The pointer leads into the list's
// buffer and may dangle after the next append.
ScriptFieldCommand* AppendScriptFieldCommand(ScriptFieldCommandList& list)
{
    if (!list.commands.push_back(ScriptFieldCommand{}))
        return nullptr;
    return &list.commands.back();
}

void FillScriptFieldCommandData(ScriptFieldCommandData& data, ScriptingFieldPtr field)
{
    // Clears whatever the caller had set before, including handlers, counts and flags.
    data = ScriptFieldCommandData{};
    data.field = field;
    data.name = ScriptingFieldGetName(field);
    ScriptingTypePtr type = ScriptingFieldGetType(field);
    data.typeClass = ScriptingTypeToClass(type);
    // A type without a class gets an empty string, so typeName can be read without a null check on
    // that account.
    data.typeName = data.typeClass != nullptr ? ScriptingClassGetName(data.typeClass) : "";
    data.typeKind = ScriptingTypeGetKind(type);
    data.offset = ScriptingFieldGetOffset(field);
}

// Accepts single-dimension arrays and generic lists. A null class is answered with false, so field
// types without a class can be passed in.
bool IsArrayOrListClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    return ScriptingTypeGetKind(ScriptingClassGetType(klass)) == kScriptTypeSZArray || IsGenericListClass(klass);
}

// Gate for expanding a class field by field: it must carry the serializable flag, be concrete, and
// come from a script image. A null class is refused.
bool IsSerializableScriptClass(ScriptingClassPtr klass, const CommonScriptingClasses& common,
                               ScriptImageQuery isScriptImage)
{
    if (klass == nullptr || (ScriptingClassGetFlags(klass) & kTypeSerializableFlag) == 0 ||
        ScriptingClassIsAbstract(klass) || ScriptingClassIsInterface(klass))
        return false;
    // Classes from the image that defines System.Object are refused even if marked serializable,
    // before the script image query is asked.
    ScriptingImagePtr image = ScriptingClassGetImage(klass);
    if (common.m_System_Object != nullptr && image == ScriptingClassGetImage(common.m_System_Object))
        return false;
    // Only the query is filled in because IsScriptImage reads nothing else from the context. A
    // null query selects the default lookup through the manager.
    ScriptCommandBuildContext context{};
    context.isScriptImage = isScriptImage;
    return IsScriptImage(context, image);
}

// Compiles one class level after its base levels, so commands run base first: the test class
// ScriptDerived gives m_BaseValue, then m_DerivedValue. Nested classes come back here with
// isBaseWalk false, base classes with true.
void BuildScriptClassCommands(const ScriptCommandBuildContext& context, ScriptFieldCommandList& list, bool isBaseWalk)
{
    const CommonScriptingClasses& common = *context.common;
    // Callbacks are added for the outermost level only. The method lookup already finds inherited
    // implementations, so adding them on base levels too would call them more than once per
    // object.
    if (!isBaseWalk)
        AddSerializationCallbackCommand(context, list, false);

    ScriptingClassPtr parent = ScriptingClassGetParent(context.klass);
    // The walk up ends at the engine's script base classes and at System.Object, whose fields are
    // not script data.
    if (parent != nullptr && parent != common.m_TransilBehaviour && parent != common.m_ScriptableObject &&
        parent != common.m_System_Object) {
        // Depth is copied unchanged: base fields are part of the same object and do not count as a
        // nesting level.
        ScriptCommandBuildContext parentContext = context;
        parentContext.klass = parent;
        BuildScriptClassCommands(parentContext, list, true);
    }

    std::vector<ScriptingFieldPtr> fields;
    ScriptingClassGetFields(context.klass, fields);
    for (ScriptingFieldPtr field : fields) {
        ScriptFieldInfo info{};
        info.field = field;
        info.type = ScriptingFieldGetType(field);
        info.typeClass = ScriptingTypeToClass(info.type);
        info.typeKind = ScriptingTypeGetKind(info.type);
        info.attributeFlags = ScriptingFieldGetFlags(field);
        info.name = ScriptingFieldGetName(field);
        info.depth = context.depth;
        // Must run before the command is added, since it also sets info.metaFlags, which the
        // builders copy.
        if (IsSerializedScriptField(list, context.klass, info, common))
            AddScriptFieldCommand(context, info, list);
    }

    // Comes after all fields, those of nested classes included, so the callback sees the fully
    // transferred object.
    if (!isBaseWalk)
        AddSerializationCallbackCommand(context, list, true);
}

// ---- Interpreter ----

void RunScriptFieldCommands(const ScriptFieldCommand* begin, const ScriptFieldCommand* end, void* transfer,
                            const ScriptTransferKindTable& kind, const ScriptInstanceRef& instance)
{
    // An empty range makes begin equal to end, and the loop below does not run.
    ScriptCommandCursor cursor{begin, begin, end, static_cast<SInt32>(end - begin)};
    ScriptCommandExecState state{instance, &cursor, transfer, &kind, nullptr};
    while (cursor.cursor != cursor.end) {
        const ScriptFieldCommand& command = *cursor.cursor;
        // The cursor moves on before the handler runs, so a handler with children finds them right
        // at the cursor. Moving it afterwards would hand the parent command out as its own first
        // child.
        ++cursor.cursor;
        cursor.remaining = static_cast<SInt32>(cursor.end - cursor.cursor);
        command.handler(command.data, state);
    }
}

// Hands a parent's children to its handler and skips them in the running loop. With the parent at
// index 0 and a childCount of 4, the cursor stands at 1, the range is 1 up to but not including 5,
// and the loop resumes at 5. A handler that does not take its children leaves them to run against
// the parent's instance.
void TakeChildCommands(ScriptCommandExecState& state, SInt32 childCount, const ScriptFieldCommand*& begin,
                       const ScriptFieldCommand*& end)
{
    ScriptCommandCursor& cursor = *state.cursor;
    // A count beyond the list cannot come from the builders; clamp rather than run off the buffer.
    const SInt32 count = childCount < 0 ? 0 : (childCount > cursor.remaining ? cursor.remaining : childCount);
    begin = cursor.cursor;
    end = cursor.cursor + count;
    cursor.cursor = end;
    cursor.remaining = static_cast<SInt32>(cursor.end - cursor.cursor);
}

// Runs the range with a fresh cursor but the same transfer and kind. The range is not used up, so
// it can be run again for another instance, such as the next array element.
void RunChildCommands(const ScriptFieldCommand* begin, const ScriptFieldCommand* end, ScriptCommandExecState& state,
                      const ScriptInstanceRef& instance)
{
    RunScriptFieldCommands(begin, end, state.transfer, *state.kind, instance);
}

// ---- Entry ----

void TransferScriptInstance(const ScriptTransferKindTable& kind, void* transfer, ScriptingObjectPtr instance,
                            ScriptingClassPtr klass, std::atomic<ScriptCommandCache*>* cacheSlot,
                            const CommonScriptingClasses& common, ScriptImageQuery isScriptImage)
{
    // Filled by the cache lookup and handed to the temporary list below, so a depth message
    // already logged there is not repeated by the fallback build.
    bool depthLimitReported = false;
    const ScriptFieldCommandList* list = nullptr;
    // The byte-swapped read only serves data of the other byte order: never cached.
    if (kind.key.kind != kScriptTransferSwappedRead)
        list = GetScriptCommandList(cacheSlot, klass, common, kind.key, depthLimitReported, isScriptImage);
    // Declared outside the branch because list may point to it until the commands have run.
    ScriptFieldCommandList temporary;
    // Taken for the byte-swapped read and whenever the lookup gives no list, as with a null cache
    // slot. The class is then compiled for this one call and the result discarded.
    if (list == nullptr) {
        ScriptCommandBuildContext context{klass, &common, 0, &kind, isScriptImage};
        temporary.depthLimitReported = depthLimitReported;
        BuildScriptClassCommands(context, temporary, false);
        list = &temporary;
    }
    const ScriptInstanceRef instanceRef{1, instance, klass};
    RunScriptFieldCommands(list->commands.begin(), list->commands.end(), transfer, kind, instanceRef);
}

// Variant that takes the common classes from the manager and uses the default script image lookup.
// Without a manager nothing is transferred. A null scriptCache is allowed, but the commands are
// then rebuilt on each call.
void TransferScriptInstance(const ScriptTransferKindTable& kind, void* transfer, ScriptingObjectPtr instance,
                            ScriptingClassPtr klass, TransilScriptCache* scriptCache)
{
    TransilManager* manager = GetTransilManager();
    if (manager == nullptr)
        return;
    TransferScriptInstance(kind, transfer, instance, klass,
                           scriptCache != nullptr ? &scriptCache->commandCache : nullptr, manager->GetCommonClasses(),
                           nullptr);
}
