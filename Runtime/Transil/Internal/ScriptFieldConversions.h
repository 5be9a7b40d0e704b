#pragma once
// What a script field looks like after a transfer, shared by every transfer kind: the copies between the
// native element buffers of array fields and script arrays (or a generic List's item array), the resize
// and element walk of arrays of serializable classes, the copies between the script objects of the engine
// classes (GUIStyle, RectOffset, Gradient, AnimationCurve) and their native values, and the resolution of
// an instance ID into the script wrapper of its object.
//
// An array field is handed over as its slot (ScriptFieldCommands.h): the array and its count (the array's
// length, or a List's size), count -1 when the field holds no array yet. Functions that may replace the
// array update both.
// Script objects made here are only safe while reachable: from the slot, a field, an array or the stack.
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Serialization/LabelAllocator.h"

#include <type_traits>
#include <vector>

class GUIStyle;
struct ScriptArraySlot;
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
    void Transfer(TransferFunction& transfer)
    {
        transfer.VisitPPtr(m_InstanceID);
    }
};

// The type-erased copies behind the templates: `elementSize` bytes per element, copied as they are.
void CopyPlainElementsToScriptArray(const void* elements, size_t count, size_t elementSize, ScriptArraySlot& slot,
                                    ScriptingClassPtr elementClass);
void CopyScriptArrayToPlainElements(const ScriptArraySlot& slot, size_t elementSize, void* elements);
// The slot's count, 0 for none: the size of the buffer a copy out of the slot fills.
size_t ScriptArraySlotElementCount(const ScriptArraySlot& slot);

// Buffer -> slot. The slot keeps its array when its count equals the buffer's size; otherwise (and always
// for count -1) it gets a new zero-filled array of the element class with exactly that many elements.
// Then element i is set from buffer element i; elements of a kept List item array past the count are not
// touched. Scalars and engine value types (same layout in both worlds) are copied as they are; the other
// element types have their own definitions below.
template <class T>
void CopyElementBufferToScriptArray(const ScriptElementBuffer<T>& buffer, ScriptArraySlot& slot,
                                    ScriptingClassPtr elementClass)
{
    static_assert(std::is_trivially_copyable_v<T> && !std::is_same_v<T, ScriptPPtrElement>,
                  "references need the transfer's flags; other records have their own copy");
    CopyPlainElementsToScriptArray(buffer.data(), buffer.size(), sizeof(T), slot, elementClass);
}
// Strings: always new script strings, each ending at the first zero byte of its text; "" gives "".
template <>
void CopyElementBufferToScriptArray<LabeledString>(const ScriptElementBuffer<LabeledString>& buffer,
                                                   ScriptArraySlot& slot, ScriptingClassPtr elementClass);
// Engine classes: element i is NativeValueToScriptObject of buffer element i (present objects are reused).
template <>
void CopyElementBufferToScriptArray<GUIStyle>(const ScriptElementBuffer<GUIStyle>& buffer, ScriptArraySlot& slot,
                                              ScriptingClassPtr elementClass);
template <>
void CopyElementBufferToScriptArray<RectOffset>(const ScriptElementBuffer<RectOffset>& buffer, ScriptArraySlot& slot,
                                                ScriptingClassPtr elementClass);
template <>
void CopyElementBufferToScriptArray<Gradient>(const ScriptElementBuffer<Gradient>& buffer, ScriptArraySlot& slot,
                                              ScriptingClassPtr elementClass);
template <>
void CopyElementBufferToScriptArray<AnimationCurve>(const ScriptElementBuffer<AnimationCurve>& buffer,
                                                    ScriptArraySlot& slot, ScriptingClassPtr elementClass);
// References: element i is InstanceIDToScriptObject(ID i, flags, elementClass), with the transfer's flags
// word as the handler read it when it started.
void CopyElementBufferToScriptArray(const ScriptElementBuffer<ScriptPPtrElement>& buffer, ScriptArraySlot& slot,
                                    ScriptingClassPtr elementClass, UInt32 flags);

// Slot -> buffer: the buffer is resized to the slot's count (a List's size, not its capacity; none for -1),
// then filled element by element. Null strings give "", null references 0, null engine-class objects the
// class's default native value.
template <class T>
void CopyScriptArrayToElementBuffer(ScriptElementBuffer<T>& buffer, const ScriptArraySlot& slot)
{
    static_assert(std::is_trivially_copyable_v<T> && !std::is_same_v<T, ScriptPPtrElement>,
                  "these element types have their own copy");
    buffer.assign(ScriptArraySlotElementCount(slot), T());
    CopyScriptArrayToPlainElements(slot, sizeof(T), buffer.data());
}
template <>
void CopyScriptArrayToElementBuffer<LabeledString>(ScriptElementBuffer<LabeledString>& buffer,
                                                   const ScriptArraySlot& slot);
template <>
void CopyScriptArrayToElementBuffer<ScriptPPtrElement>(ScriptElementBuffer<ScriptPPtrElement>& buffer,
                                                       const ScriptArraySlot& slot);
template <>
void CopyScriptArrayToElementBuffer<GUIStyle>(ScriptElementBuffer<GUIStyle>& buffer, const ScriptArraySlot& slot);
template <>
void CopyScriptArrayToElementBuffer<RectOffset>(ScriptElementBuffer<RectOffset>& buffer, const ScriptArraySlot& slot);
template <>
void CopyScriptArrayToElementBuffer<Gradient>(ScriptElementBuffer<Gradient>& buffer, const ScriptArraySlot& slot);
template <>
void CopyScriptArrayToElementBuffer<AnimationCurve>(ScriptElementBuffer<AnimationCurve>& buffer,
                                                    const ScriptArraySlot& slot);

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

// After a GUIStyle was read into a script style object: its "InternalOnAfterDeserialize", when the class
// (or a base) has one, runs with no arguments; an exception is logged.
void CallGUIStyleAfterDeserialize(ScriptingObjectPtr styleObject);
