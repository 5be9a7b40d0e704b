#pragma once
// What a field walk needs to know of a field's C++ type: its stored type name, whether it is a scalar, a
// string, an array (a standard vector or a dynamic_array) or a record (a type with its own `Transfer` walk and `GetTypeString`), and the
// exact-capacity resize that every read kind applies to arrays.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Serialization/CommonString.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Scalars: the primitive type names of the stored layouts.
template <class T>
struct SerializeScalarTraits {
    static constexpr bool kIsScalar = false;
};

#define VEXIL_SERIALIZE_SCALAR(Type, Offset)                                \
    template <>                                                             \
    struct SerializeScalarTraits<Type> {                                    \
        static constexpr bool kIsScalar = true;                             \
        static const char* GetTypeString() { return CommonString(Offset); } \
    }
VEXIL_SERIALIZE_SCALAR(bool, kCommonStringBool);
VEXIL_SERIALIZE_SCALAR(char, kCommonStringChar);
VEXIL_SERIALIZE_SCALAR(SInt8, kCommonStringSInt8);
VEXIL_SERIALIZE_SCALAR(UInt8, kCommonStringUInt8);
VEXIL_SERIALIZE_SCALAR(SInt16, kCommonStringSInt16);
VEXIL_SERIALIZE_SCALAR(UInt16, kCommonStringUInt16);
VEXIL_SERIALIZE_SCALAR(SInt32, kCommonStringInt);
VEXIL_SERIALIZE_SCALAR(UInt32, kCommonStringUnsignedInt);
VEXIL_SERIALIZE_SCALAR(SInt64, kCommonStringSInt64);
VEXIL_SERIALIZE_SCALAR(UInt64, kCommonStringUInt64);
VEXIL_SERIALIZE_SCALAR(float, kCommonStringFloat);
VEXIL_SERIALIZE_SCALAR(double, kCommonStringDouble);
#undef VEXIL_SERIALIZE_SCALAR

template <class T>
inline constexpr bool kIsSerializeScalar = SerializeScalarTraits<T>::kIsScalar;

template <class T>
struct IsSerializeString : std::false_type {
};
template <class Traits, class Allocator>
struct IsSerializeString<std::basic_string<char, Traits, Allocator>> : std::true_type {
};

template <class T>
struct IsSerializeArray : std::false_type {
};
template <class Element, class Allocator>
struct IsSerializeArray<std::vector<Element, Allocator>> : std::true_type {
    static_assert(!std::is_same_v<Element, bool>, "std::vector<bool> has no element storage to transfer");
};
template <class Element>
struct IsSerializeArray<dynamic_array<Element>> : std::true_type {
};

template <class T>
inline constexpr bool kIsSerializeString = IsSerializeString<T>::value;
template <class T>
inline constexpr bool kIsSerializeArray = IsSerializeArray<T>::value;
template <class T>
inline constexpr bool kIsSerializeRecord = !kIsSerializeScalar<T> && !kIsSerializeString<T> && !kIsSerializeArray<T>;

// The stored type name of a field of type T.
template <class T>
const char* SerializeTypeString()
{
    if constexpr (kIsSerializeScalar<T>)
        return SerializeScalarTraits<T>::GetTypeString();
    else if constexpr (kIsSerializeString<T>)
        return CommonString(kCommonStringString);
    else if constexpr (kIsSerializeArray<T>)
        return CommonString(kCommonStringVector);
    else
        return T::GetTypeString();
}

// The fewest stream bytes one element of type T can occupy: a stored count is refused when count times
// this exceeds the bytes left. Records count 1 (their walk is not known here), which still bounds the
// allocation by the input's size.
template <class T>
constexpr SInt64 SerializeMinimumStreamSize()
{
    if constexpr (kIsSerializeScalar<T>)
        return sizeof(T);
    else if constexpr (kIsSerializeString<T> || kIsSerializeArray<T>)
        return 4;
    else
        return 1;
}

// Whether a field of type T can hold persistent references (the remap kind skips the rest unvisited).
template <class T>
constexpr bool SerializeMightContainPPtr()
{
    if constexpr (kIsSerializeScalar<T> || kIsSerializeString<T>)
        return false;
    else if constexpr (kIsSerializeArray<T>)
        return SerializeMightContainPPtr<typename T::value_type>();
    else
        return true;
}

// Resizes to exactly `count` elements with capacity equal to count, so loaded data carries no slack.
// New elements are value-initialised: 0 for scalars, empty strings, the default of records.
template <class Element, class Allocator>
void ResizeExact(std::vector<Element, Allocator>& container, size_t count)
{
    const size_t size = container.size();
    if (count == size)
        return;
    if (count > size && count == container.capacity()) {
        container.resize(count);
        return;
    }
    std::vector<Element, Allocator> resized(container.get_allocator());
    resized.reserve(count);
    const size_t kept = count < size ? count : size;
    for (size_t i = 0; i < kept; ++i)
        resized.push_back(std::move(container[i]));
    resized.resize(count);
    container.swap(resized);
}

// The same for the engine's array; it keeps its memory label. Borrowed storage is never read into: the
// elements move to an owned block first. When memory runs out the array is left empty (the memory system
// has reported it), so readers go by its size, not by the stored count.
template <class Element>
void ResizeExact(dynamic_array<Element>& container, size_t count)
{
    const size_t size = container.size();
    const bool owned = container.owns_data();
    if (count == size && owned)
        return;
    if (count > size && count == container.capacity() && owned) {
        container.resize_initialized(count, Element{});
        return;
    }
    dynamic_array<Element> resized(container.get_memory_label());
    const size_t kept = count < size ? count : size;
    if (count != 0 && (!resized.reserve(count) || !resized.assign(container.data(), container.data() + kept) ||
                       !resized.resize_initialized(count, Element{}))) {
        container.release();
        return;
    }
    container = std::move(resized);
}

// Byte order reversal of one scalar (single bytes unchanged; 8-byte values reversed whole).
template <class T>
inline void SwapEndianBytes(T& value)
{
    static_assert(std::is_trivially_copyable_v<T>, "only scalars are swapped");
    if constexpr (sizeof(T) == 2) {
        UInt16 bits;
        memcpy(&bits, &value, 2);
        bits = __builtin_bswap16(bits);
        memcpy(&value, &bits, 2);
    } else if constexpr (sizeof(T) == 4) {
        UInt32 bits;
        memcpy(&bits, &value, 4);
        bits = __builtin_bswap32(bits);
        memcpy(&value, &bits, 4);
    } else if constexpr (sizeof(T) == 8) {
        UInt64 bits;
        memcpy(&bits, &value, 8);
        bits = __builtin_bswap64(bits);
        memcpy(&value, &bits, 8);
    }
}

// The stored "Rectf" layout of any rectangle with float members x, y, width, height (version 2). The
// rectangle type's own walk calls it: `template <class T> void Transfer(T& t) { VisitRectf(t, *this); }`.
template <class TransferFunction, class Rect>
void VisitRectf(TransferFunction& transfer, Rect& rect)
{
    transfer.DeclareVersion(2);
    transfer.Transfer(rect.x, "x");
    transfer.Transfer(rect.y, "y");
    transfer.Transfer(rect.width, "width");
    transfer.Transfer(rect.height, "height");
}
