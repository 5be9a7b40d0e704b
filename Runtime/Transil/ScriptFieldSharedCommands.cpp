// The pieces every transfer kind's commands share: field objects, nested-class targets, the array command
// with its view over arrays and generic Lists, class-array elements and the resolution of references.
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingStackTrace.h"
#include "Runtime/Objects/TransilManager.h"

namespace {

ScriptingObjectPtr& ObjectAt(char* address) { return *reinterpret_cast<ScriptingObjectPtr*>(address); }

// Field offsets count a 16-byte object header, which a struct's in-place data does not have. A
// field at offset 24 is therefore at data + 24 in an object but at data + 8 in a struct.
char* FieldAddressInHolder(const ScriptInstanceRef& holder, ScriptingFieldPtr field)
{
    return static_cast<char*>(holder.data) + ScriptingFieldGetOffset(field) - (holder.isObject ? 0 : 16);
}

// The size field follows the item array in the List class.
ScriptingFieldPtr ListSizeField(ScriptingClassPtr listClass) { return ScriptingClassGetField(listClass, "m_Size"); }

}  // namespace

// Yields the object a class field refers to, constructing one when the field is null. With store
// false the new object stays out of the field, so the caller has to put it there or it is lost to
// the instance.
ScriptInstanceRef GetOrCreateFieldObject(const ScriptFieldCommandData& data, const ScriptInstanceRef& instance,
                                         bool store)
{
    if (instance.data == nullptr)
        return ScriptInstanceRef{1, nullptr, nullptr};
    ScriptingObjectPtr& slot = ObjectAt(ScriptFieldAddress(instance, data));
    ScriptingObjectPtr object = slot;
    if (object == nullptr) {
        object = ScriptingObjectNew(data.typeClass);
        if (object != nullptr) {
            ScriptingObjectConstruct(object);  // an exception is logged; the object is kept
            if (store)
                slot = object;
        }
    }
    return ScriptInstanceRef{1, object, data.typeClass};
}

// A struct field lies inside its container, so its reference points into that memory with isObject
// 0. A class field refers to a separate object, which is created and stored in the field when
// null.
ScriptInstanceRef GetNestedInstanceRef(const ScriptFieldCommandData& data, const ScriptCommandExecState& state)
{
    const bool isStruct = data.elementKind == kScriptTypeValueType;
    if (state.instance.data != nullptr) {
        if (isStruct)
            return ScriptInstanceRef{0, ScriptFieldAddress(state.instance, data), data.typeClass};
        return GetOrCreateFieldObject(data, state.instance, true);
    }
    // With no containing instance there is no memory for a struct, so only its class is passed on;
    // a class field gets an object that belongs to no field.
    if (isStruct)
        return ScriptInstanceRef{1, nullptr, data.typeClass};
    return ScriptInstanceRef{1, ScriptingObjectNew(data.typeClass), data.typeClass};
}

// Prepares the view for Read and WriteBack. For an array the holder is the instance itself; for a
// List it is the List object, whose items field holds the array. The List case keeps a pointer to
// data, which must outlive the view.
void ScriptArrayFieldView::Make(const ScriptInstanceRef& instanceRef, const ScriptFieldCommandData& data)
{
    isArray = data.typeKind == kScriptTypeSZArray;
    elementClass = data.elementClass;
    instance = instanceRef;
    if (isArray) {
        arrayField = data.field;
        holder = instanceRef;
        listField = nullptr;
        return;
    }
    listField = &data;
    arrayField = GetGenericListItemsField(data.typeClass);
    // The List object, made (not stored) when the field is null: a later write-back stores it.
    holder = GetOrCreateFieldObject(data, instanceRef, false);
}

// A count of -1 means there is no array, as distinct from 0 for an empty one;
// RunScriptArrayCommand relies on the difference.
ScriptArraySlot ScriptArrayFieldView::Read() const
{
    if (holder.data == nullptr || arrayField == nullptr)
        return ScriptArraySlot{nullptr, -1};
    ScriptingArrayPtr array = *reinterpret_cast<ScriptingArrayPtr*>(FieldAddressInHolder(holder, arrayField));
    if (array == nullptr)
        return ScriptArraySlot{nullptr, -1};
    if (isArray)
        return ScriptArraySlot{array, ScriptingArrayLength(array)};
    SInt32 size = 0;
    if (ScriptingFieldPtr sizeField = ListSizeField(holder.klass))
        size = *reinterpret_cast<SInt32*>(FieldAddressInHolder(holder, sizeField));
    // A size beyond the item array cannot be read from it.
    const SInt32 length = ScriptingArrayLength(array);
    // With an item array of 4, a stored size of 6 gives 4, 3 gives 3 and -2 gives 0.
    return ScriptArraySlot{array, size < 0 ? 0 : (size > length ? length : size)};
}

void ScriptArrayFieldView::WriteBack(const ScriptArraySlot& slot) const
{
    if (holder.data == nullptr || arrayField == nullptr)
        return;
    *reinterpret_cast<ScriptingArrayPtr*>(FieldAddressInHolder(holder, arrayField)) = slot.array;
    if (isArray)
        return;
    // The size has to follow the new item array, or the List would go on reporting its old count;
    // a count of -1 is stored as 0.
    if (ScriptingFieldPtr sizeField = ListSizeField(holder.klass))
        *reinterpret_cast<SInt32*>(FieldAddressInHolder(holder, sizeField)) = slot.count < 0 ? 0 : slot.count;
    // Attaches the List that Make may have created; when the field already held one, this stores
    // the same pointer again.
    if (instance.data != nullptr)
        ObjectAt(ScriptFieldAddress(instance, *listField)) = holder.data;
}

// Reads the field into a local slot, lets the element handler work on that slot through the state,
// then stores the result if asked to.
void RunScriptArrayCommand(const ScriptFieldCommandData& data, ScriptCommandExecState& state, bool createEmpty,
                           ScriptArrayWriteBack writeBack)
{
    ScriptArrayFieldView view;
    view.Make(state.instance, data);
    ScriptArraySlot slot{nullptr, -1};
    if (state.instance.data != nullptr)
        slot = view.Read();
    if (createEmpty && slot.count == -1) {
        slot.array = ScriptingArrayNew(data.elementClass, 0);
        slot.count = 0;
    }
    // Element handlers can run nested array commands on the same state, so the outer slot is put
    // back afterwards; the local one dies with this call.
    ScriptArraySlot* outerSlot = state.slot;
    state.slot = &slot;
    data.elementHandler(data, state);
    state.slot = outerSlot;
    // A count still at -1 means no array was found or made, and the field is left untouched.
    if (writeBack == ScriptArrayWriteBack::kWhenRead && slot.count != -1 && state.instance.data != nullptr)
        view.WriteBack(slot);
}

// An array of the right count is kept along with its elements, so existing objects can be read
// into. Otherwise a new array replaces it and nothing is copied over: going from 5 to 2 drops all
// five elements.
void ResizeScriptArray(ScriptArraySlot& slot, ScriptingClassPtr elementClass, SInt32 count)
{
    if (slot.count == count && slot.array != nullptr)
        return;
    slot.array = ScriptingArrayNew(elementClass, count);
    slot.count = slot.array != nullptr ? count : -1;
}

ScriptArrayElementCursor::ScriptArrayElementCursor(const ScriptArraySlot& arraySlot, ScriptingClassPtr klass)
    : slot(arraySlot), elementClass(klass), isValueType(ScriptingClassIsValueType(klass))
{
    // Value-type elements lie inline, one value size apart; class elements are pointers.
    elementSize = isValueType ? ScriptingClassGetValueSize(klass) : static_cast<int>(sizeof(void*));
}

ScriptInstanceRef ScriptArrayElementCursor::Element(SInt32 index) const
{
    // The bound is the array's real length, not the slot's count, which can be smaller for a List.
    if (slot.array == nullptr || index < 0 || index >= ScriptingArrayLength(slot.array))
        return ScriptInstanceRef{1, nullptr, elementClass};
    if (isValueType)
        return ScriptInstanceRef{0, ScriptingArrayElementAddress(slot.array, index, elementSize), elementClass};
    ScriptingObjectPtr element = ScriptingArrayGetObject(slot.array, index);
    // A null class element is replaced in the array itself, so the array changes even if the slot
    // is never written back.
    if (element == nullptr) {
        element = ScriptingObjectNew(elementClass);
        if (element != nullptr) {
            ScriptingObjectConstruct(element);
            ScriptingArraySetObject(slot.array, index, element);
        }
    }
    return ScriptInstanceRef{1, element, elementClass};
}

// Turns a stored ID into its script object, or null for ID 0, an unresolved ID or an object of the
// wrong class. A null requiredClass skips the class check.
ScriptingObjectPtr InstanceIDToScriptObject(SInt32 instanceID, UInt32 flags, ScriptingClassPtr requiredClass)
{
    if (instanceID == 0)
        return nullptr;
    ScriptingObjectPtr wrapper = nullptr;
    if (flags == 0) {
        if (Object* object = PPtrToObject(instanceID))
            wrapper = GetOrCreateScriptingObject(object);
    } else {
        // The map under the object mutex; the persistent manager's pending objects only with it released, since
        // its lock comes first (InstanceIDToObject): asked under the mutex, a loading thread reading a reference
        // and the main thread integrating that load each waited for the other's lock.
        LockObjectMutex();
        InstanceIDMap* map = GetInstanceIDMap();
        Object* object = map != nullptr ? map->FindObject(instanceID) : nullptr;
        if (object != nullptr)
            wrapper = GetOrCreateScriptingObject(object);
        UnlockObjectMutex();
        // Tests the object, not the wrapper: once the map has found the object, the slower lookups
        // are skipped even if it gave no wrapper.
        if (object == nullptr) {
            object = InstanceIDToObject(instanceID, kInstanceIDToObjectNoLoad);
            if (object != nullptr)
                wrapper = GetOrCreateScriptingObject(object);
        }
        // The last resort, reached only when neither the map nor the lookup without loading knew
        // the ID.
        if (object == nullptr) {
            if (Object* loaded = ResolveInstanceIDForRead(instanceID, true))
                wrapper = GetOrCreateScriptingObject(loaded);
        }
    }
    // A reference read from data may name an object of another class than the field declares: storing it
    // would give script code an object of the wrong type.
    if (wrapper != nullptr && requiredClass != nullptr &&
        !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), requiredClass))
        return nullptr;
    return wrapper;
}

// Structs and null instances get no callback. An exception thrown by the callback is logged and
// goes no further, so the transfer carries on.
void InvokeSerializationCallback(const ScriptFieldCommandData& data, const ScriptCommandExecState& state)
{
    if (data.method == nullptr || state.instance.data == nullptr || !state.instance.isObject)
        return;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvoke(data.method, state.instance.data, nullptr, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, nullptr);
}

void RunNestedClassCommandsUnwrapped(const ScriptFieldCommandData& data, ScriptCommandExecState& state)
{
    const ScriptInstanceRef target = GetNestedInstanceRef(data, state);
    const ScriptFieldCommand* begin;
    const ScriptFieldCommand* end;
    // The children are taken and run even when the target is null: the read handlers must still
    // consume their values from the stream to keep later fields in position.
    TakeChildCommands(state, data.childCount, begin, end);
    RunChildCommands(begin, end, state, target);
}
