#pragma once
// What a script field looks like after a transfer, shared by every transfer kind: the copies between the
// native element buffers of array fields and script arrays (or a generic List's item array), the resize
// and element walk of arrays of serializable classes, the copies between the script objects of the engine
// classes (GUIStyle, RectOffset, Gradient, AnimationCurve) and their native values, and the resolution of
// an instance ID into the script wrapper of its object.
//
// An array field is handed over as its slot: the array and its count (the array's length, or a List's
// size), count -1 when the field holds no array yet. Functions that may replace the array update both.
// Script objects made here are only safe while reachable: from the slot, a field, an array or the stack.
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Serialization/LabelAllocator.h"

#include <type_traits>
#include <vector>

class GUIStyle;
struct RectOffset;
class Gradient;
template <class T>
class AnimationCurveTpl;
typedef AnimationCurveTpl<float> AnimationCurve;

// A handler's temporary native copy of one array: released when the handler returns.
template <class T>
using ScriptElementBuffer = std::vector<T, LabelAllocator<T, kMemTempAlloc>>;

// A reference element of a buffer: the instance ID of the object (0 for none), stored as a PPtr.
struct ScriptPPtrElement {
    SInt32 m_InstanceID = 0;

    // Script reference fields accept a stored reference to any class.
    static const char* GetTypeString() { return "PPtr<$>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.VisitPPtr(m_InstanceID); }
};

// The type-erased copies behind the templates: `elementSize` bytes per element, copied as they are.
void CopyPlainElementsToScriptArray(const void* elements, size_t count, size_t elementSize, ScriptingArrayPtr& array,
                                    SInt32& arrayCount, ScriptingClassPtr elementClass);
void CopyScriptArrayToPlainElements(ScriptingArrayPtr array, SInt32 arrayCount, size_t elementSize,
                                    void* elements);

// Buffer -> slot. The slot keeps its array when its count equals the buffer's size; otherwise (and always
// for count -1) it gets a new zero-filled array of the element class with exactly that many elements.
// Then element i is set from buffer element i; elements of a kept List item array past the count are not
// touched. Scalars and engine value types (same layout in both worlds) are copied as they are; the other
// element types have their own definitions below.
template <class T>
void CopyElementBufferToScriptArray(const ScriptElementBuffer<T>& buffer, ScriptingArrayPtr& array, SInt32& count,
                                    ScriptingClassPtr elementClass)
{
    static_assert(std::is_trivially_copyable_v<T> && !std::is_same_v<T, ScriptPPtrElement>,
                  "references need the transfer's flags; other records have their own copy");
    CopyPlainElementsToScriptArray(buffer.data(), buffer.size(), sizeof(T), array, count, elementClass);
}
// Strings: always new script strings, each ending at the first zero byte of its text; "" gives "".
template <>
void CopyElementBufferToScriptArray<LabeledString>(const ScriptElementBuffer<LabeledString>& buffer,
                                                   ScriptingArrayPtr& array, SInt32& count,
                                                   ScriptingClassPtr elementClass);
// Engine classes: element i is NativeValueToScriptObject of buffer element i (present objects are reused).
template <>
void CopyElementBufferToScriptArray<GUIStyle>(const ScriptElementBuffer<GUIStyle>& buffer, ScriptingArrayPtr& array,
                                              SInt32& count, ScriptingClassPtr elementClass);
template <>
void CopyElementBufferToScriptArray<RectOffset>(const ScriptElementBuffer<RectOffset>& buffer,
                                                ScriptingArrayPtr& array, SInt32& count,
                                                ScriptingClassPtr elementClass);
template <>
void CopyElementBufferToScriptArray<Gradient>(const ScriptElementBuffer<Gradient>& buffer, ScriptingArrayPtr& array,
                                              SInt32& count, ScriptingClassPtr elementClass);
template <>
void CopyElementBufferToScriptArray<AnimationCurve>(const ScriptElementBuffer<AnimationCurve>& buffer,
                                                    ScriptingArrayPtr& array, SInt32& count,
                                                    ScriptingClassPtr elementClass);
// References: element i is InstanceIDToScriptObject(ID i, flags, elementClass), with the transfer's flags
// word as the handler read it when it started.
void CopyElementBufferToScriptArray(const ScriptElementBuffer<ScriptPPtrElement>& buffer, ScriptingArrayPtr& array,
                                    SInt32& count, ScriptingClassPtr elementClass, UInt32 flags);

// Slot -> buffer: the buffer is resized to the slot's count (a List's size, not its capacity; none for -1),
// then filled element by element. Null strings give "", null references 0, null engine-class objects the
// class's default native value.
template <class T>
void CopyScriptArrayToElementBuffer(ScriptElementBuffer<T>& buffer, ScriptingArrayPtr array, SInt32 count)
{
    static_assert(std::is_trivially_copyable_v<T> && !std::is_same_v<T, ScriptPPtrElement>,
                  "these element types have their own copy");
    buffer.assign(count > 0 ? size_t(count) : 0u, T());
    CopyScriptArrayToPlainElements(array, SInt32(buffer.size()), sizeof(T), buffer.data());
}
template <>
void CopyScriptArrayToElementBuffer<LabeledString>(ScriptElementBuffer<LabeledString>& buffer,
                                                   ScriptingArrayPtr array, SInt32 count);
template <>
void CopyScriptArrayToElementBuffer<ScriptPPtrElement>(ScriptElementBuffer<ScriptPPtrElement>& buffer,
                                                       ScriptingArrayPtr array, SInt32 count);
template <>
void CopyScriptArrayToElementBuffer<GUIStyle>(ScriptElementBuffer<GUIStyle>& buffer, ScriptingArrayPtr array,
                                              SInt32 count);
template <>
void CopyScriptArrayToElementBuffer<RectOffset>(ScriptElementBuffer<RectOffset>& buffer, ScriptingArrayPtr array,
                                                SInt32 count);
template <>
void CopyScriptArrayToElementBuffer<Gradient>(ScriptElementBuffer<Gradient>& buffer, ScriptingArrayPtr array,
                                              SInt32 count);
template <>
void CopyScriptArrayToElementBuffer<AnimationCurve>(ScriptElementBuffer<AnimationCurve>& buffer,
                                                    ScriptingArrayPtr array, SInt32 count);

// Class arrays: the slot keeps its array when its count equals `count`, else it gets a new zero-filled
// array of that many elements. A negative count is refused (logged) as 0.
void ResizeScriptArray(ScriptingArrayPtr& array, SInt32& count, ScriptingClassPtr elementClass, SInt32 newCount);

// Walks the elements of a class array in index order, for the element class's child commands to run on:
// a value-type element in place, a reference element as its object. A null reference element first gets a
// new object of the element class, default-constructed (an exception is logged, the object kept) and
// stored into the array; present objects are reused.
class ScriptArrayElementCursor {
public:
    // Walks min(count, the array's length) elements; none for a null array.
    ScriptArrayElementCursor(ScriptingArrayPtr array, SInt32 count, ScriptingClassPtr elementClass);

    // Moves to the next element; false after the last.
    bool MoveNext();
    SInt32 GetIndex() const { return m_Index; }
    // The current element as a script instance: an object (isObject, its fields at their offsets) or raw
    // value data (fields at offset - 16).
    bool IsObject() const { return !m_IsValueType; }
    void* GetData() const { return m_Data; }
    ScriptingClassPtr GetClass() const { return m_ElementClass; }

private:
    ScriptingArrayPtr m_Array;
    ScriptingClassPtr m_ElementClass;
    SInt32 m_Count;
    SInt32 m_ElementSize;
    SInt32 m_Index;
    bool m_IsValueType;
    void* m_Data;
};

// Engine-class script objects hold a pointer to their native value in their first field. Native -> script:
// a null *objectSlot first gets a new object of the class, default-constructed (which makes its native
// value; an exception is logged, the object kept) and stored; then the object's native value is replaced
// as a whole by `value`. Script -> native: the same creation, then the object's native value is copied into
// `value`. An object without a native value (its constructor failed) is logged and left alone.
template <class T>
void NativeValueToScriptObject(ScriptingClassPtr klass, const T& value, ScriptingObjectPtr* objectSlot);
template <class T>
void ScriptObjectToNativeValue(ScriptingClassPtr klass, ScriptingObjectPtr* objectSlot, T& value);

// The string's UTF-8 text; a null or empty string clears `text`.
void ScriptStringToLabeledString(ScriptingStringPtr string, LabeledString& text);

// The script wrapper of the object the instance ID names, or null. With flags 0 the ordinary reference
// resolution (which loads the object when needed); with any flag set a look-up in the instance-ID map under
// the object mutex, else the persistent manager's loading-thread load. A wrapper whose class does not
// derive from `expectedClass` (when given) gives null: a typed field never holds an object of another
// class.
ScriptingObjectPtr InstanceIDToScriptObject(SInt32 instanceID, UInt32 flags, ScriptingClassPtr expectedClass = nullptr);
