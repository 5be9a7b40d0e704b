/*
 * Copies field values between script objects and the engine-side buffers that the transfers read
 * and write. Going to script, an array copy first fits the slot's array to the buffer's count,
 * then fills it; coming back, it sizes the buffer from the slot and reads the elements. Plain
 * values move as bytes, strings are converted, object references travel as instance IDs, and the
 * four engine classes are copied through the native pointer held inside their script object. Array
 * loops are bounded by one clamped count, so a slot without an array copies nothing.
 */
#include "Runtime/Transil/Internal/ScriptFieldConversions.h"

#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Gradient.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingStackTrace.h"
#include "Runtime/Transil/ScriptFieldCommands.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"

#include <algorithm>
#include <cstring>

namespace {

// Where an engine-class script object keeps its native value: the first field, after the object header.
constexpr size_t kNativeValueFieldOffset = 16;

// The size comes from the class of the array object itself, not from the caller's element class,
// so addressing follows the array's real layout.
SInt32 ElementSizeOf(ScriptingArrayPtr array)
{
    return ScriptingArrayGetElementSize(ScriptingObjectGetClass(reinterpret_cast<ScriptingObjectPtr>(array)));
}

// The slot keeps its array when the counts agree; else a new array of exactly `count` elements.
void PrepareSlot(ScriptArraySlot& slot, ScriptingClassPtr elementClass, size_t count)
{
    ResizeScriptArray(slot, elementClass, SInt32(count));
}

// The number of elements a copy may address: never past the array's end, whatever the count says.
SInt32 AddressableCount(const ScriptArraySlot& slot, size_t count)
{
    // Compared as SInt64, so a slot count of -1 stays negative instead of wrapping to a huge
    // unsigned value. With count 5, slot.count 3 and a real length of 4 the result is 3; with
    // slot.count -1 it is 0.
    const SInt64 wanted = std::min<SInt64>(SInt64(count), slot.count);
    return SInt32(std::max<SInt64>(0, std::min<SInt64>(wanted, ScriptingArrayLength(slot.array))));
}

// Steps by pointer size, so it suits only arrays whose elements are references; an array of
// structs would be misaddressed.
ScriptingObjectPtr* ReferenceElementSlot(ScriptingArrayPtr array, SInt32 index)
{
    return static_cast<ScriptingObjectPtr*>(ScriptingArrayElementAddress(array, index, sizeof(void*)));
}

// The object in the slot, made (default-constructed) and stored when the slot is null.
ScriptingObjectPtr GetOrCreateSlotObject(ScriptingClassPtr klass, ScriptingObjectPtr* objectSlot)
{
    // An object already in the slot is reused, so other script references to it see the new value.
    // When no object can be made, the slot stays null and the callers skip the copy.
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

// Reads the native pointer stored in the script object; the object keeps it and the caller must
// not free it. A null result is logged here, so callers only need to skip the copy.
template <class T>
T* NativeValueOf(ScriptingObjectPtr object)
{
    T* native;
    memcpy(&native, static_cast<char*>(object) + kNativeValueFieldOffset, sizeof(native));
    if (native == nullptr)
        VEXIL_ERROR(FormatString("The script object of class '%s' holds no native value to transfer",
                                 ScriptingClassGetName(ScriptingObjectGetClass(object)))
                        .c_str());
    return native;
}

// When the counts agree the old array stays, and values are assigned into its existing objects;
// null elements, including all those of a newly made array, get a new object first.
template <class T>
void CopyNativeBufferToScriptArray(const ScriptElementBuffer<T>& buffer, ScriptArraySlot& slot,
                                   ScriptingClassPtr elementClass)
{
    PrepareSlot(slot, elementClass, buffer.size());
    const SInt32 n = AddressableCount(slot, buffer.size());
    for (SInt32 i = 0; i < n; ++i)
        NativeValueToScriptObject<T>(elementClass, buffer[size_t(i)], ReferenceElementSlot(slot.array, i));
}

template <class T>
void CopyScriptArrayToNativeBuffer(ScriptElementBuffer<T>& buffer, const ScriptArraySlot& slot)
{
    // Clearing before the resize drops values of an earlier use, which would otherwise remain for
    // elements that are null in the script array.
    buffer.clear();
    buffer.resize(ScriptArraySlotElementCount(slot));
    const SInt32 n = AddressableCount(slot, buffer.size());
    for (SInt32 i = 0; i < n; ++i) {
        ScriptingObjectPtr* element = ReferenceElementSlot(slot.array, i);
        // A null element leaves the buffer's default value. Without this test the conversion would
        // create an object and store it in the script array, changing the data being read.
        if (*element != nullptr)
            ScriptObjectToNativeValue<T>(ScriptingObjectGetClass(*element), element, buffer[size_t(i)]);
    }
}

}  // namespace

// Turns the -1 of a null field into 0, so null and empty arrays both give an empty buffer.
size_t ScriptArraySlotElementCount(const ScriptArraySlot& slot) { return slot.count > 0 ? size_t(slot.count) : 0u; }

void CopyPlainElementsToScriptArray(const void* elements, size_t count, size_t elementSize, ScriptArraySlot& slot,
                                    ScriptingClassPtr elementClass)
{
    PrepareSlot(slot, elementClass, count);
    const SInt32 n = AddressableCount(slot, count);
    // Returning here keeps the class lookup below away from a slot with nothing to copy.
    if (n == 0)
        return;
    const SInt32 scriptElementSize = ElementSizeOf(slot.array);
    // Engine and script value types share their layout; a mismatch is a wrong element class.
    VEXIL_ASSERT(size_t(scriptElementSize) == elementSize);
    // If execution continues past a failed size check, the smaller size bounds each copy. With
    // 12-byte script elements and 16-byte engine ones, 12 bytes are copied while the source
    // advances by 16 and the destination by 12.
    const size_t copied = std::min(size_t(scriptElementSize), elementSize);
    const char* source = static_cast<const char*>(elements);
    for (SInt32 i = 0; i < n; ++i)
        memcpy(ScriptingArrayElementAddress(slot.array, i, scriptElementSize), source + size_t(i) * elementSize,
               copied);
}

// The caller provides room for ScriptArraySlotElementCount(slot) elements of elementSize bytes; no
// size is checked against the destination. Elements beyond the addressable count are left as they
// were.
void CopyScriptArrayToPlainElements(const ScriptArraySlot& slot, size_t elementSize, void* elements)
{
    const SInt32 n = AddressableCount(slot, ScriptArraySlotElementCount(slot));
    if (n == 0)
        return;
    const SInt32 scriptElementSize = ElementSizeOf(slot.array);
    VEXIL_ASSERT(size_t(scriptElementSize) == elementSize);
    const size_t copied = std::min(size_t(scriptElementSize), elementSize);
    char* destination = static_cast<char*>(elements);
    for (SInt32 i = 0; i < n; ++i)
        memcpy(destination + size_t(i) * elementSize, ScriptingArrayElementAddress(slot.array, i, scriptElementSize),
               copied);
}

template <>
void CopyElementBufferToScriptArray<LabeledString>(const ScriptElementBuffer<LabeledString>& buffer,
                                                   ScriptArraySlot& slot, ScriptingClassPtr elementClass)
{
    PrepareSlot(slot, elementClass, buffer.size());
    const SInt32 n = AddressableCount(slot, buffer.size());
    for (SInt32 i = 0; i < n; ++i) {
        // The script string ends at the first zero byte, as the text of a C string would.
        ScriptingStringPtr string = ScriptingStringNew(buffer[size_t(i)].c_str());
        // Each element is replaced by a new string, even when the array itself was kept.
        ScriptingArraySetObject(slot.array, i, reinterpret_cast<ScriptingObjectPtr>(string));
    }
}

template <>
void CopyElementBufferToScriptArray<GUIStyle>(const ScriptElementBuffer<GUIStyle>& buffer, ScriptArraySlot& slot,
                                              ScriptingClassPtr elementClass)
{
    CopyNativeBufferToScriptArray(buffer, slot, elementClass);
}

template <>
void CopyElementBufferToScriptArray<RectOffset>(const ScriptElementBuffer<RectOffset>& buffer, ScriptArraySlot& slot,
                                                ScriptingClassPtr elementClass)
{
    CopyNativeBufferToScriptArray(buffer, slot, elementClass);
}

template <>
void CopyElementBufferToScriptArray<Gradient>(const ScriptElementBuffer<Gradient>& buffer, ScriptArraySlot& slot,
                                              ScriptingClassPtr elementClass)
{
    CopyNativeBufferToScriptArray(buffer, slot, elementClass);
}

template <>
void CopyElementBufferToScriptArray<AnimationCurve>(const ScriptElementBuffer<AnimationCurve>& buffer,
                                                    ScriptArraySlot& slot, ScriptingClassPtr elementClass)
{
    CopyNativeBufferToScriptArray(buffer, slot, elementClass);
}

// The element class doubles as the required class: an ID of 0, or one whose object does not derive
// from that class, stores null over whatever the element held. The flags select the dereference
// path and are passed on unchanged.
void CopyElementBufferToScriptArray(const ScriptElementBuffer<ScriptPPtrElement>& buffer, ScriptArraySlot& slot,
                                    ScriptingClassPtr elementClass, UInt32 flags)
{
    PrepareSlot(slot, elementClass, buffer.size());
    const SInt32 n = AddressableCount(slot, buffer.size());
    for (SInt32 i = 0; i < n; ++i)
        ScriptingArraySetObject(slot.array, i,
                                InstanceIDToScriptObject(buffer[size_t(i)].m_InstanceID, flags, elementClass));
}

// Null strings become empty text, so the buffer has one entry per script element.
template <>
void CopyScriptArrayToElementBuffer<LabeledString>(ScriptElementBuffer<LabeledString>& buffer,
                                                   const ScriptArraySlot& slot)
{
    buffer.clear();
    buffer.resize(ScriptArraySlotElementCount(slot));
    const SInt32 n = AddressableCount(slot, buffer.size());
    for (SInt32 i = 0; i < n; ++i)
        ScriptStringToLabeledString(static_cast<ScriptingStringPtr>(*ReferenceElementSlot(slot.array, i)),
                                    buffer[size_t(i)]);
}

template <>
void CopyScriptArrayToElementBuffer<ScriptPPtrElement>(ScriptElementBuffer<ScriptPPtrElement>& buffer,
                                                       const ScriptArraySlot& slot)
{
    // Assigning default elements resets a reused buffer, so no old instance ID survives in an
    // entry the loop does not reach.
    buffer.assign(ScriptArraySlotElementCount(slot), ScriptPPtrElement());
    const SInt32 n = AddressableCount(slot, buffer.size());
    for (SInt32 i = 0; i < n; ++i)
        buffer[size_t(i)].m_InstanceID = ScriptingObjectGetInstanceID(*ReferenceElementSlot(slot.array, i));
}

template <>
void CopyScriptArrayToElementBuffer<GUIStyle>(ScriptElementBuffer<GUIStyle>& buffer, const ScriptArraySlot& slot)
{
    CopyScriptArrayToNativeBuffer(buffer, slot);
}

template <>
void CopyScriptArrayToElementBuffer<RectOffset>(ScriptElementBuffer<RectOffset>& buffer, const ScriptArraySlot& slot)
{
    CopyScriptArrayToNativeBuffer(buffer, slot);
}

template <>
void CopyScriptArrayToElementBuffer<Gradient>(ScriptElementBuffer<Gradient>& buffer, const ScriptArraySlot& slot)
{
    CopyScriptArrayToNativeBuffer(buffer, slot);
}

template <>
void CopyScriptArrayToElementBuffer<AnimationCurve>(ScriptElementBuffer<AnimationCurve>& buffer,
                                                    const ScriptArraySlot& slot)
{
    CopyScriptArrayToNativeBuffer(buffer, slot);
}

// Assigns into the native value the object already has, rather than swapping the pointer, so its
// ownership does not change.
template <class T>
void NativeValueToScriptObject(ScriptingClassPtr klass, const T& value, ScriptingObjectPtr* objectSlot)
{
    ScriptingObjectPtr object = GetOrCreateSlotObject(klass, objectSlot);
    if (object == nullptr)
        return;
    if (T* native = NativeValueOf<T>(object))
        *native = value;
}

// Unlike a pure read, this fills a null slot with a default-constructed object and returns that
// object's value. If there is no object or no native value, the caller's value is left untouched.
template <class T>
void ScriptObjectToNativeValue(ScriptingClassPtr klass, ScriptingObjectPtr* objectSlot, T& value)
{
    ScriptingObjectPtr object = GetOrCreateSlotObject(klass, objectSlot);
    if (object == nullptr)
        return;
    if (const T* native = NativeValueOf<T>(object))
        value = *native;
}

// The two template bodies exist only in this source file, so each type used elsewhere needs its
// explicit instantiation here to link; a further engine class needs its own line below.
#define VEXIL_INSTANTIATE_NATIVE_COPIES(T)                                                        \
    template void NativeValueToScriptObject<T>(ScriptingClassPtr, const T&, ScriptingObjectPtr*); \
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
    // The length is passed explicitly, so a zero byte inside the string does not end the text in
    // this direction.
    text.assign(utf8.data(), utf8.size());
}

// Runs the style object's own callback, if its class has one; a null object or a missing method is
// silently skipped.
void CallGUIStyleAfterDeserialize(ScriptingObjectPtr styleObject)
{
    if (styleObject == nullptr)
        return;
    ScriptingMethodPtr method =
        FindScriptingMethod(ScriptingObjectGetClass(styleObject), "InternalOnAfterDeserialize", 0);
    if (method == nullptr)
        return;
    // The exception is caught in this variable and logged, so a throwing callback does not stop
    // the caller.
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvoke(method, styleObject, nullptr, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, nullptr);
}
