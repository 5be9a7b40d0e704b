#include "Runtime/Transil/ScriptFieldConversions.h"

#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Gradient.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ObjectHooks.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"

#include <algorithm>
#include <cstring>

namespace {

// Where an engine-class script object keeps its native value: the first field, after the object header.
constexpr size_t kNativeValueFieldOffset = 16;
// Script behaviours get their wrapper from their script, never a new one from the class ID.
constexpr int kTransilBehaviourClassID = 114;

SInt32 ElementSizeOf(ScriptingArrayPtr array)
{
    return ScriptingArrayGetElementSize(ScriptingObjectGetClass(reinterpret_cast<ScriptingObjectPtr>(array)));
}

// The slot keeps its array when the counts agree; else a new array of exactly `count` elements.
void PrepareSlot(ScriptingArrayPtr& array, SInt32& arrayCount, ScriptingClassPtr elementClass, SInt32 count)
{
    if (arrayCount == count && array != nullptr)
        return;
    array = ScriptingArrayNew(elementClass, count);
    arrayCount = array != nullptr ? count : -1;
}

// The number of elements a copy may address: never past the array's end, whatever the count says.
SInt32 AddressableCount(ScriptingArrayPtr array, SInt32 count)
{
    return std::min(std::max(count, SInt32(0)), ScriptingArrayLength(array));
}

ScriptingObjectPtr* ReferenceElementSlot(ScriptingArrayPtr array, SInt32 index)
{
    return static_cast<ScriptingObjectPtr*>(ScriptingArrayElementAddress(array, index, sizeof(void*)));
}

// The object in the slot, made (default-constructed) and stored when the slot is null.
ScriptingObjectPtr GetOrCreateSlotObject(ScriptingClassPtr klass, ScriptingObjectPtr* objectSlot)
{
    if (*objectSlot == nullptr) {
        ScriptingObjectPtr object = ScriptingObjectNew(klass);
        if (object == nullptr)
            return nullptr;
        // The constructor makes the native value; a throw is logged and the object kept.
        ScriptingObjectConstruct(object);
        *objectSlot = object;
    }
    return *objectSlot;
}

template <class T>
T* NativeValueOf(ScriptingObjectPtr object)
{
    T* native;
    memcpy(&native, static_cast<char*>(object) + kNativeValueFieldOffset, sizeof(native));
    if (native == nullptr)
        ErrorString(FormatString("The script object of class '%s' holds no native value to transfer",
                                 ScriptingClassGetName(ScriptingObjectGetClass(object)))
                        .c_str());
    return native;
}

template <class T>
void CopyNativeBufferToScriptArray(const ScriptElementBuffer<T>& buffer, ScriptingArrayPtr& array, SInt32& count,
                                   ScriptingClassPtr elementClass)
{
    PrepareSlot(array, count, elementClass, SInt32(buffer.size()));
    const SInt32 n = AddressableCount(array, SInt32(buffer.size()));
    for (SInt32 i = 0; i < n; ++i)
        NativeValueToScriptObject<T>(elementClass, buffer[size_t(i)], ReferenceElementSlot(array, i));
}

template <class T>
void CopyScriptArrayToNativeBuffer(ScriptElementBuffer<T>& buffer, ScriptingArrayPtr array, SInt32 count)
{
    buffer.clear();
    buffer.resize(count > 0 ? size_t(count) : 0u);
    const SInt32 n = AddressableCount(array, count);
    for (SInt32 i = 0; i < n; ++i) {
        ScriptingObjectPtr* element = ReferenceElementSlot(array, i);
        if (*element != nullptr)
            ScriptObjectToNativeValue<T>(ScriptingObjectGetClass(*element), element, buffer[size_t(i)]);
    }
}

// The wrapper of a live engine object, made and bound when it has none.
ScriptingObjectPtr ScriptWrapperOf(Object* object)
{
    if (ScriptingObjectPtr wrapper = object->GetCachedScriptingObject())
        return wrapper;
    if (object->GetClassID() == kTransilBehaviourClassID)
        return nullptr;
    // Under the object mutex (recursive): two threads binding one object end with one wrapper.
    LockObjectMutex();
    ScriptingObjectPtr wrapper = object->GetCachedScriptingObject();
    if (wrapper == nullptr) {
        wrapper = CreateScriptingObjectForClassID(object->GetClassID());
        if (wrapper != nullptr) {
            ScriptingObjectSetInstanceID(wrapper, object->GetInstanceID());
            ScriptingObjectSetCachedPtr(wrapper, object);
            object->SetCachedScriptingObject(wrapper);
        }
    }
    UnlockObjectMutex();
    return wrapper;
}

}  // namespace

void CopyPlainElementsToScriptArray(const void* elements, size_t count, size_t elementSize, ScriptingArrayPtr& array,
                                    SInt32& arrayCount, ScriptingClassPtr elementClass)
{
    PrepareSlot(array, arrayCount, elementClass, SInt32(count));
    const SInt32 n = AddressableCount(array, SInt32(count));
    if (n == 0)
        return;
    const SInt32 scriptElementSize = ElementSizeOf(array);
    // Engine and script value types share their layout; a mismatch is a wrong element class.
    VEXIL_ASSERT(size_t(scriptElementSize) == elementSize);
    const size_t copied = std::min(size_t(scriptElementSize), elementSize);
    const char* source = static_cast<const char*>(elements);
    for (SInt32 i = 0; i < n; ++i)
        memcpy(ScriptingArrayElementAddress(array, i, scriptElementSize), source + size_t(i) * elementSize, copied);
}

void CopyScriptArrayToPlainElements(ScriptingArrayPtr array, SInt32 arrayCount, size_t elementSize, void* elements)
{
    const SInt32 n = AddressableCount(array, arrayCount);
    if (n == 0)
        return;
    const SInt32 scriptElementSize = ElementSizeOf(array);
    VEXIL_ASSERT(size_t(scriptElementSize) == elementSize);
    const size_t copied = std::min(size_t(scriptElementSize), elementSize);
    char* destination = static_cast<char*>(elements);
    for (SInt32 i = 0; i < n; ++i)
        memcpy(destination + size_t(i) * elementSize, ScriptingArrayElementAddress(array, i, scriptElementSize), copied);
}

template <>
void CopyElementBufferToScriptArray<LabeledString>(const ScriptElementBuffer<LabeledString>& buffer,
                                                   ScriptingArrayPtr& array, SInt32& count,
                                                   ScriptingClassPtr elementClass)
{
    PrepareSlot(array, count, elementClass, SInt32(buffer.size()));
    const SInt32 n = AddressableCount(array, SInt32(buffer.size()));
    for (SInt32 i = 0; i < n; ++i) {
        // The script string ends at the first zero byte, as the text of a C string would.
        ScriptingStringPtr string = ScriptingStringNew(buffer[size_t(i)].c_str());
        ScriptingArraySetObject(array, i, reinterpret_cast<ScriptingObjectPtr>(string));
    }
}

template <>
void CopyElementBufferToScriptArray<GUIStyle>(const ScriptElementBuffer<GUIStyle>& buffer, ScriptingArrayPtr& array,
                                              SInt32& count, ScriptingClassPtr elementClass)
{
    CopyNativeBufferToScriptArray(buffer, array, count, elementClass);
}

template <>
void CopyElementBufferToScriptArray<RectOffset>(const ScriptElementBuffer<RectOffset>& buffer,
                                                ScriptingArrayPtr& array, SInt32& count,
                                                ScriptingClassPtr elementClass)
{
    CopyNativeBufferToScriptArray(buffer, array, count, elementClass);
}

template <>
void CopyElementBufferToScriptArray<Gradient>(const ScriptElementBuffer<Gradient>& buffer, ScriptingArrayPtr& array,
                                              SInt32& count, ScriptingClassPtr elementClass)
{
    CopyNativeBufferToScriptArray(buffer, array, count, elementClass);
}

template <>
void CopyElementBufferToScriptArray<AnimationCurve>(const ScriptElementBuffer<AnimationCurve>& buffer,
                                                    ScriptingArrayPtr& array, SInt32& count,
                                                    ScriptingClassPtr elementClass)
{
    CopyNativeBufferToScriptArray(buffer, array, count, elementClass);
}

void CopyElementBufferToScriptArray(const ScriptElementBuffer<ScriptPPtrElement>& buffer, ScriptingArrayPtr& array,
                                    SInt32& count, ScriptingClassPtr elementClass, UInt32 flags)
{
    PrepareSlot(array, count, elementClass, SInt32(buffer.size()));
    const SInt32 n = AddressableCount(array, SInt32(buffer.size()));
    for (SInt32 i = 0; i < n; ++i)
        ScriptingArraySetObject(array, i, InstanceIDToScriptObject(buffer[size_t(i)].m_InstanceID, flags, elementClass));
}

template <>
void CopyScriptArrayToElementBuffer<LabeledString>(ScriptElementBuffer<LabeledString>& buffer,
                                                   ScriptingArrayPtr array, SInt32 count)
{
    buffer.clear();
    buffer.resize(count > 0 ? size_t(count) : 0u);
    const SInt32 n = AddressableCount(array, count);
    for (SInt32 i = 0; i < n; ++i)
        ScriptStringToLabeledString(static_cast<ScriptingStringPtr>(*ReferenceElementSlot(array, i)), buffer[size_t(i)]);
}

template <>
void CopyScriptArrayToElementBuffer<ScriptPPtrElement>(ScriptElementBuffer<ScriptPPtrElement>& buffer,
                                                       ScriptingArrayPtr array, SInt32 count)
{
    buffer.assign(count > 0 ? size_t(count) : 0u, ScriptPPtrElement());
    const SInt32 n = AddressableCount(array, count);
    for (SInt32 i = 0; i < n; ++i)
        buffer[size_t(i)].m_InstanceID = ScriptingObjectGetInstanceID(*ReferenceElementSlot(array, i));
}

template <>
void CopyScriptArrayToElementBuffer<GUIStyle>(ScriptElementBuffer<GUIStyle>& buffer, ScriptingArrayPtr array,
                                              SInt32 count)
{
    CopyScriptArrayToNativeBuffer(buffer, array, count);
}

template <>
void CopyScriptArrayToElementBuffer<RectOffset>(ScriptElementBuffer<RectOffset>& buffer, ScriptingArrayPtr array,
                                                SInt32 count)
{
    CopyScriptArrayToNativeBuffer(buffer, array, count);
}

template <>
void CopyScriptArrayToElementBuffer<Gradient>(ScriptElementBuffer<Gradient>& buffer, ScriptingArrayPtr array,
                                              SInt32 count)
{
    CopyScriptArrayToNativeBuffer(buffer, array, count);
}

template <>
void CopyScriptArrayToElementBuffer<AnimationCurve>(ScriptElementBuffer<AnimationCurve>& buffer,
                                                    ScriptingArrayPtr array, SInt32 count)
{
    CopyScriptArrayToNativeBuffer(buffer, array, count);
}

void ResizeScriptArray(ScriptingArrayPtr& array, SInt32& count, ScriptingClassPtr elementClass, SInt32 newCount)
{
    if (newCount < 0) {
        ErrorString(FormatString("A stored array count of %d is refused; the array is read as empty", newCount).c_str());
        newCount = 0;
    }
    PrepareSlot(array, count, elementClass, newCount);
}

ScriptArrayElementCursor::ScriptArrayElementCursor(ScriptingArrayPtr array, SInt32 count,
                                                   ScriptingClassPtr elementClass)
    : m_Array(array),
      m_ElementClass(elementClass),
      m_Count(AddressableCount(array, count)),
      m_ElementSize(array != nullptr ? ElementSizeOf(array) : 0),
      m_Index(-1),
      m_IsValueType(ScriptingClassIsValueType(elementClass)),
      m_Data(nullptr)
{
}

bool ScriptArrayElementCursor::MoveNext()
{
    if (m_Index + 1 >= m_Count) {
        m_Index = m_Count;
        m_Data = nullptr;
        return false;
    }
    ++m_Index;
    void* element = ScriptingArrayElementAddress(m_Array, m_Index, m_ElementSize);
    if (m_IsValueType) {
        m_Data = element;
    } else {
        ScriptingObjectPtr* slot = static_cast<ScriptingObjectPtr*>(element);
        m_Data = GetOrCreateSlotObject(m_ElementClass, slot);
    }
    return true;
}

template <class T>
void NativeValueToScriptObject(ScriptingClassPtr klass, const T& value, ScriptingObjectPtr* objectSlot)
{
    ScriptingObjectPtr object = GetOrCreateSlotObject(klass, objectSlot);
    if (object == nullptr)
        return;
    if (T* native = NativeValueOf<T>(object))
        *native = value;
}

template <class T>
void ScriptObjectToNativeValue(ScriptingClassPtr klass, ScriptingObjectPtr* objectSlot, T& value)
{
    ScriptingObjectPtr object = GetOrCreateSlotObject(klass, objectSlot);
    if (object == nullptr)
        return;
    if (const T* native = NativeValueOf<T>(object))
        value = *native;
}

#define VEXIL_INSTANTIATE_NATIVE_COPIES(T)                                                              \
    template void NativeValueToScriptObject<T>(ScriptingClassPtr, const T&, ScriptingObjectPtr*);       \
    template void ScriptObjectToNativeValue<T>(ScriptingClassPtr, ScriptingObjectPtr*, T&)
VEXIL_INSTANTIATE_NATIVE_COPIES(GUIStyle);
VEXIL_INSTANTIATE_NATIVE_COPIES(RectOffset);
VEXIL_INSTANTIATE_NATIVE_COPIES(Gradient);
VEXIL_INSTANTIATE_NATIVE_COPIES(AnimationCurve);
#undef VEXIL_INSTANTIATE_NATIVE_COPIES

void ScriptStringToLabeledString(ScriptingStringPtr string, LabeledString& text)
{
    if (string == nullptr) {
        text.clear();
        return;
    }
    const std::string utf8 = ScriptingStringToUtf8(string);
    text.assign(utf8.data(), utf8.size());
}

ScriptingObjectPtr InstanceIDToScriptObject(SInt32 instanceID, UInt32 flags, ScriptingClassPtr expectedClass)
{
    if (instanceID == 0)
        return nullptr;
    ScriptingObjectPtr wrapper = nullptr;
    if (flags == 0) {
        if (Object* object = PPtrToObject(instanceID))
            wrapper = ScriptWrapperOf(object);
    } else {
        // Loading threads: the map under the mutex, the wrapper fetched before the object can go away.
        LockObjectMutex();
        const InstanceIDMap* map = GetInstanceIDMap();
        Object* object = map != nullptr ? map->FindObject(instanceID) : nullptr;
        if (object != nullptr)
            wrapper = ScriptWrapperOf(object);
        UnlockObjectMutex();
        if (object == nullptr) {
            if (Object* loaded = GetPersistentManagerHooks().loadObjectThreaded(instanceID))
                wrapper = ScriptWrapperOf(loaded);
        }
    }
    if (wrapper != nullptr && expectedClass != nullptr &&
        !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), expectedClass))
        return nullptr;
    return wrapper;
}
