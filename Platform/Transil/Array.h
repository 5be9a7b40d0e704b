#pragma once
// Script arrays: {header, bounds pointer, int32 length at byte 24}, elements from byte 32.
// Indexing is bounds-checked; reference stores through Set/SetObject are type-checked.
#include "Platform/Transil/ClassRecord.h"

namespace Transil {

struct CollectionEnumerator;

struct ArrayBounds {
    int32_t m_Length;
    int32_t m_LowerBound;
};

// System.Array, the base of every array class.
struct ArrayBase : Object {
    TRANSIL_CLASS(ArrayBase);
    ArrayBounds* m_Bounds;  // 16: null for one-dimensional arrays
    int32_t m_Length;       // 24: element count (all dimensions)
    int32_t m_Reserved;     // 28

    // One-dimensional, zero-filled. A negative length raises OverflowException.
    static ArrayBase* New(Class* elementClass, int32_t length);
    static ArrayBase* NewOfClass(Class* arrayClass, int32_t length);
    // Multi-dimensional, rank >= 1 (lower bounds 0).
    static ArrayBase* NewMulti(Class* elementClass, const int32_t* lengths, int32_t rank);

    int32_t Length() const noexcept { return m_Length; }
    static int32_t LengthOf(const ArrayBase* array) noexcept { return array ? array->m_Length : 0; }
    int32_t Rank() const noexcept;
    int32_t GetLength(int32_t dimension) const;  // IndexOutOfRangeException for a bad dimension
    Class* ElementClass() const noexcept;
    int32_t ElementSize() const noexcept;
    void* Data() noexcept { return reinterpret_cast<char*>(this) + 32; }
    const void* Data() const noexcept { return reinterpret_cast<const char*>(this) + 32; }
    // Unchecked address of element i of the given size.
    void* ElementAddress(int32_t index, int32_t elementSize) noexcept
    {
        return static_cast<char*>(Data()) + static_cast<ptrdiff_t>(index) * elementSize;
    }
    void* CheckedAddress(int32_t index);
    // Row-major index of the element at `indices` (one per dimension), bounds-checked.
    int32_t FlatIndex(const int32_t* indices) const;

    // Reference elements: get is bounds-checked; set also checks the element class
    // (ArrayTypeMismatchException).
    Object* GetObject(int32_t index);
    void SetObject(int32_t index, Object* value);

    // Array.Copy for arrays of one element class (or reference arrays whose elements fit the target).
    static void Copy(ArrayBase* source, int32_t sourceIndex, ArrayBase* destination, int32_t destinationIndex,
                     int32_t length);
    void Clear(int32_t index, int32_t length);

    // IEnumerable: the elements, boxed, in row-major order (every rank).
    CollectionEnumerator* GetEnumerator();
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(ArrayBase, m_Length) == 24 && sizeof(ArrayBase) == 32, "array layout");
#pragma GCC diagnostic pop

[[noreturn]] void ThrowIndexOutOfRange();

// T[]: element type T is a primitive, a value struct, an enum or a script class pointer.
template <class T>
struct Array : ArrayBase {
    static Class* StaticClass() noexcept
    {
        static Class* s_Class = Class::ArrayClassOf(ClassOf<T>(), 1);
        return s_Class;
    }
    static Array* New(int32_t length) { return static_cast<Array*>(NewOfClass(StaticClass(), length)); }

    T* Data() noexcept { return static_cast<T*>(ArrayBase::Data()); }
    // Bounds-checked. Stores of references through the returned slot skip the element-class check;
    // use Set on arrays that may be of a derived element class.
    T& operator[](int32_t index)
    {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Length))
            ThrowIndexOutOfRange();
        return Data()[index];
    }
    T Get(int32_t index) { return (*this)[index]; }
    void Set(int32_t index, T value)
    {
        if constexpr (kIsObjectPointer<T>)
            SetObject(index, value);
        else
            (*this)[index] = value;
    }
    T* begin() noexcept { return Data(); }
    T* end() noexcept { return Data() + m_Length; }
};

// T[,]: two-dimensional, row-major.
template <class T>
struct Array2D : ArrayBase {
    static Class* StaticClass() noexcept
    {
        static Class* s_Class = Class::ArrayClassOf(ClassOf<T>(), 2);
        return s_Class;
    }
    static Array2D* New(int32_t rows, int32_t columns)
    {
        int32_t lengths[2] = {rows, columns};
        return static_cast<Array2D*>(NewMulti(ClassOf<T>(), lengths, 2));
    }
    T& operator()(int32_t row, int32_t column)
    {
        int32_t indices[2] = {row, column};
        return static_cast<T*>(Data())[FlatIndex(indices)];
    }
};

}  // namespace Transil
