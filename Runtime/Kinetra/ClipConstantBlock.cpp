/*
 * Checks that a constant and its linked records lie in one memory block, and copies such a block
 * whole. The copy runs the check first, because one link leading outside would make the raw bytes
 * unusable on their own. Value items are made separately, in storage the caller's allocator
 * provides.
 */
#include "Runtime/Kinetra/ClipConstantBlock.h"

#include <cstring>

namespace kinetra {

namespace {

constexpr size_t kConstantAlignment = 16;

struct Range {
    const UInt8* begin;
    const UInt8* end;
    // Compares the size with the bytes left instead of adding it to the pointer, so a huge size
    // cannot wrap. In a 64-byte block, offset 48 holds 16 bytes but not 17.
    bool Holds(const void* pointer, size_t bytes) const
    {
        const auto* p = static_cast<const UInt8*>(pointer);
        return p >= begin && p <= end && bytes <= size_t(end - p);
    }
};

// An empty array passes wherever its link points, since no element is read through it.
template <class T>
bool ArrayLiesIn(const BlobArray<T>& array, const Range& range)
{
    return array.m_Count == 0 || (array.data() != nullptr && range.Holds(array.data(), sizeof(T) * array.m_Count));
}

}  // namespace

ValueConstant* AllocateValueConstantArray(memory::Allocator& allocator, size_t count, size_t alignment)
{
    // The upper limit keeps the byte size below from wrapping to a small allocation.
    if (count == 0 || count > SIZE_MAX / sizeof(ValueConstant))
        return nullptr;
    void* block = allocator.Allocate(count * sizeof(ValueConstant), alignment);
    if (block == nullptr)
        return nullptr;
    auto* items = static_cast<ValueConstant*>(block);
    for (size_t i = 0; i < count; ++i)
        new (items + i) ValueConstant();
    return items;
}

// Each record is checked before its own links are followed, so the order of the tests matters. A
// null clip or binding counts as inside.
bool ClipMuscleConstantLiesIn(const ClipMuscleConstant& constant, const void* block, size_t size)
{
    const Range range{static_cast<const UInt8*>(block), static_cast<const UInt8*>(block) + size};
    if (!range.Holds(&constant, sizeof(constant)) || !ArrayLiesIn(constant.m_ValueArrayDelta, range))
        return false;
    const Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr)
        return true;
    if (!range.Holds(clip, sizeof(Clip)) || !ArrayLiesIn(clip->m_StreamedClip.data, range) ||
        !ArrayLiesIn(clip->m_DenseClip.m_SampleArray, range) || !ArrayLiesIn(clip->m_ConstantClip.data, range))
        return false;
    const ValueArrayConstant* binding = clip->m_Binding.Get();
    return binding == nullptr ||
           (range.Holds(binding, sizeof(ValueArrayConstant)) && ArrayLiesIn(binding->m_ValueArray, range));
}

ClipMuscleConstant* CopyClipMuscleConstantBlock(const ClipMuscleConstant& constant, const void* block, size_t size,
                                                memory::Allocator& destination)
{
    if (block == nullptr || !ClipMuscleConstantLiesIn(constant, block, size))
        return nullptr;
    auto* copy = static_cast<UInt8*>(destination.Allocate(size, kConstantAlignment));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, block, size);
    // The constant need not open the block: one 32 bytes in is returned 32 bytes into the copy.
    const size_t offset = size_t(reinterpret_cast<const UInt8*>(&constant) - static_cast<const UInt8*>(block));
    return reinterpret_cast<ClipMuscleConstant*>(copy + offset);
}

}  // namespace kinetra
