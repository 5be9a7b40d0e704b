/*
 * Implements the runtime's array object: allocation, index checks, element access, enumeration,
 * copying and clearing for one or more dimensions. Every creation path ends in AllocateArray,
 * which places header, elements and, above rank 1, the per-dimension bounds in a single block.
 * Elements are stored flat, and m_Length is the total over all dimensions, so enumeration, Copy
 * and Clear work on flat positions whatever the rank. Errors leave through the Throw and Raise
 * helpers.
 */
#include "Platform/Transil/Array.h"

#include <cstring>

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"

namespace Transil {

// Ties the native fields and methods to the names under which the class exposes them; a renamed
// C++ member must keep its string here.
TRANSIL_DEFINE_CLASS(ArrayBase, "System", "Array", "mscorlib", Object)
{
    b.Flags(kClassAbstract | kClassSerializable);
    b.Native<&ArrayBase::m_Bounds>().Native<&ArrayBase::m_Length>().Native<&ArrayBase::m_Reserved>();
    b.Method<&ArrayBase::Length>("get_Length");
    b.Method<&ArrayBase::Rank>("get_Rank");
    b.Method<&ArrayBase::GetLength>("GetLength");
    b.Interface<IEnumerable>();
    b.Method<&ArrayBase::GetEnumerator>("GetEnumerator");
}

CollectionEnumerator* ArrayBase::GetEnumerator()
{
    return CollectionEnumerator::New(
        this,
        [](CollectionEnumerator* e) {
            auto* array = static_cast<ArrayBase*>(e->m_Collection);
            // Tests the next slot before moving: with length 3 and m_Index 2 it returns false and
            // m_Index stays on the last element. An array of several dimensions is walked flat,
            // last dimension fastest.
            if (e->m_Index + 1 >= array->m_Length)
                return false;
            ++e->m_Index;
            Class* element = array->ElementClass();
            void* address = array->ElementAddress(e->m_Index, array->ElementSize());
            // Value elements lie in the slot as raw data and need a box to become an object;
            // reference slots already hold the pointer.
            e->m_Current = element->IsValueType() ? Box(element, address) : *static_cast<Object**>(address);
            return true;
        },
        0);
}

namespace {

ArrayBase* AllocateArray(Class* arrayClass, int64_t count, int32_t rank, const int32_t* lengths)
{
    Class* element = arrayClass->ElementClass();
    // Done in 64 bits: callers pass a count below 2^31, so multiplying by a 32-bit element size
    // cannot overflow before the limits are tested.
    int64_t dataBytes = count * arrayClass->ElementSize();
    int64_t boundsBytes = rank > 1 ? static_cast<int64_t>(sizeof(ArrayBounds)) * rank : 0;
    if (count > 0x7FFFFFC7 || dataBytes > (int64_t(1) << 40))
        ThrowOutOfMemory();
    // Element data is rounded up to a multiple of 8 so that the bounds behind it start on such an
    // offset: five 4-byte elements take 20 bytes and are padded to 24.
    size_t bytes =
        sizeof(ArrayBase) + static_cast<size_t>((dataBytes + 7) & ~int64_t(7)) + static_cast<size_t>(boundsBytes);
    // True for reference elements and for value types with references inside. Only blocks without
    // either go to AllocateAtomic, so the choice depends on HasReferences being right for each
    // value type.
    bool references = !element->IsValueType() || element->HasReferences();
    void* block = references ? Heap::Allocate(bytes) : Heap::AllocateAtomic(bytes);
    if (block == nullptr)
        ThrowOutOfMemory();
    ArrayBase* array = static_cast<ArrayBase*>(block);
    array->m_Class = arrayClass;
    array->m_Length = static_cast<int32_t>(count);
    // At rank 1 neither lengths nor m_Bounds is used, and readers of m_Bounds must test the rank
    // first, as GetLength and FlatIndex do.
    if (rank > 1) {
        // The bounds live at the end of the same block (an interior pointer keeps nothing else alive).
        auto* bounds = reinterpret_cast<ArrayBounds*>(static_cast<char*>(block) + bytes - boundsBytes);
        for (int32_t i = 0; i < rank; ++i)
            bounds[i] = ArrayBounds{lengths[i], 0};
        array->m_Bounds = bounds;
    }
    return array;
}

}  // namespace

ArrayBase* ArrayBase::New(Class* elementClass, int32_t length)
{
    if (elementClass == nullptr)
        ThrowArgumentNull("elementType");
    return NewOfClass(Class::ArrayClassOf(elementClass, 1), length);
}

// Takes the array class itself, sparing the lookup from the element class that New does.
ArrayBase* ArrayBase::NewOfClass(Class* arrayClass, int32_t length)
{
    if (arrayClass == nullptr || arrayClass->Rank() != 1)
        ThrowArgument("not a one-dimensional array class");
    if (length < 0)
        ThrowOverflow();
    // Runs before the allocation, so the element class's static set-up has been requested by the
    // time an array of it exists.
    arrayClass->ElementClass()->EnsureStaticInitialized();
    return AllocateArray(arrayClass, length, 1, &length);
}

ArrayBase* ArrayBase::NewMulti(Class* elementClass, const int32_t* lengths, int32_t rank)
{
    if (elementClass == nullptr)
        ThrowArgumentNull("elementType");
    if (rank < 1 || lengths == nullptr)
        ThrowArgument("rank must be at least 1");
    int64_t count = 1;
    for (int32_t i = 0; i < rank; ++i) {
        if (lengths[i] < 0)
            ThrowOverflow();
        count *= lengths[i];
        // Tested after each factor, not once at the end: a product of two values below 2^31 fits
        // in 64 bits, a longer chain might not. Lengths 65536 and 65536 give 4294967296 and are
        // refused.
        if (count > 0x7FFFFFC7)
            ThrowOutOfMemory();
    }
    return AllocateArray(Class::ArrayClassOf(elementClass, rank), count, rank, lengths);
}

int32_t ArrayBase::Rank() const noexcept { return m_Class->Rank(); }

int32_t ArrayBase::GetLength(int32_t dimension) const
{
    int32_t rank = Rank();
    if (dimension < 0 || dimension >= rank)
        ThrowIndexOutOfRange();
    return rank == 1 ? m_Length : m_Bounds[dimension].m_Length;
}

Class* ArrayBase::ElementClass() const noexcept { return m_Class->ElementClass(); }
int32_t ArrayBase::ElementSize() const noexcept { return m_Class->ElementSize(); }

void* ArrayBase::CheckedAddress(int32_t index)
{
    // The unsigned cast folds both range tests into one: -1 turns into 4294967295, which is beyond
    // any length.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Length))
        ThrowIndexOutOfRange();
    return ElementAddress(index, ElementSize());
}

int32_t ArrayBase::FlatIndex(const int32_t* indices) const
{
    int32_t rank = Rank();
    if (rank == 1) {
        if (static_cast<uint32_t>(indices[0]) >= static_cast<uint32_t>(m_Length))
            ThrowIndexOutOfRange();
        return indices[0];
    }
    int32_t flat = 0;
    for (int32_t i = 0; i < rank; ++i) {
        int32_t index = indices[i] - m_Bounds[i].m_LowerBound;
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Bounds[i].m_Length))
            ThrowIndexOutOfRange();
        // Row-major: for lengths {2, 3} and indices {1, 2} the value goes 0, then 0 * 2 + 1 = 1,
        // then 1 * 3 + 2 = 5, the last slot of six.
        flat = flat * m_Bounds[i].m_Length + index;
    }
    return flat;
}

Object* ArrayBase::GetObject(int32_t index)
{
    // A value slot holds raw data, and reading it as a pointer would yield a garbage object.
    if (ElementClass()->IsValueType())
        ThrowInvalidOperation("GetObject on an array of values");
    return *static_cast<Object**>(CheckedAddress(index));
}

void ArrayBase::SetObject(int32_t index, Object* value)
{
    Class* element = ElementClass();
    if (element->IsValueType())
        ThrowInvalidOperation("SetObject on an array of values");
    Object** slot = static_cast<Object**>(CheckedAddress(index));
    // Null fits any reference array. The test for the exact class comes first and spares the
    // common case the walk through IsSubclassOf.
    if (value != nullptr && value->m_Class != element && !value->m_Class->IsSubclassOf(element))
        Raise<ArrayTypeMismatchException>(nullptr);
    *slot = value;
}

void ArrayBase::Copy(ArrayBase* source, int32_t sourceIndex, ArrayBase* destination, int32_t destinationIndex,
                     int32_t length)
{
    if (source == nullptr)
        ThrowArgumentNull("sourceArray");
    if (destination == nullptr)
        ThrowArgumentNull("destinationArray");
    if (length < 0)
        ThrowArgumentOutOfRange("length");
    if (sourceIndex < 0 || destinationIndex < 0)
        ThrowArgumentOutOfRange("index");
    // Widened to 64 bits because an index near the int32 maximum plus length would wrap negative
    // and pass the test.
    if (static_cast<int64_t>(sourceIndex) + length > source->m_Length ||
        static_cast<int64_t>(destinationIndex) + length > destination->m_Length)
        ThrowArgument(
            "Destination array was not long enough. Check destIndex and length, and the array's lower bounds.");
    Class* from = source->ElementClass();
    Class* to = destination->ElementClass();
    int32_t size = source->ElementSize();
    // Raw copying is allowed for equal element classes, or for value types that match once an enum
    // is replaced by its underlying type. An enum over a 32-bit integer can thus be copied to an
    // array of that integer, while two different types of equal size cannot.
    if (from == to || (from->IsValueType() && to->IsValueType() && size == destination->ElementSize() &&
                       (from->IsEnum() ? from->ElementClass() : from) == (to->IsEnum() ? to->ElementClass() : to))) {
        // memmove rather than memcpy, since source and destination may be overlapping ranges of
        // one array.
        std::memmove(destination->ElementAddress(destinationIndex, size), source->ElementAddress(sourceIndex, size),
                     static_cast<size_t>(length) * size);
        return;
    }
    // There is no boxing or unboxing here: mixing a value array with a reference array is refused.
    if (from->IsValueType() || to->IsValueType())
        Raise<ArrayTypeMismatchException>(nullptr);
    // Reference arrays of different element classes: each element is checked.
    bool backwards = source == destination && destinationIndex > sourceIndex;
    // Elements are checked one at a time as they are copied, so a failed cast part-way leaves the
    // earlier ones already written to the destination.
    for (int32_t k = 0; k < length; ++k) {
        int32_t i = backwards ? length - 1 - k : k;
        Object* value = *static_cast<Object**>(source->ElementAddress(sourceIndex + i, size));
        if (value != nullptr && !value->m_Class->IsSubclassOf(to))
            Raise<InvalidCastException>(nullptr);
        *static_cast<Object**>(destination->ElementAddress(destinationIndex + i, size)) = value;
    }
}

void ArrayBase::Clear(int32_t index, int32_t length)
{
    // An index equal to m_Length is accepted when length is 0, which clears nothing.
    if (index < 0 || length < 0 || static_cast<int64_t>(index) + length > m_Length)
        ThrowIndexOutOfRange();
    int32_t size = ElementSize();
    // All-zero bytes are null for reference slots and the zero value for value types, so one
    // memset serves both.
    std::memset(ElementAddress(index, size), 0, static_cast<size_t>(length) * size);
}

}  // namespace Transil
