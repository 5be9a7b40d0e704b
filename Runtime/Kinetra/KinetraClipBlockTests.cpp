// The clip muscle constant as one block: new value-constant items, and a byte copy of a block holding a constant
// with all its records, whose links all resolve inside the copy.
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/ClipConstantBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace kinetra;

// True when the pointer lies in the half-open range from begin up to begin + size. Only the
// address itself is tested, not the extent of what it points to.
bool Inside(const void* pointer, const void* begin, size_t size)
{
    return pointer >= begin && static_cast<const UInt8*>(pointer) < static_cast<const UInt8*>(begin) + size;
}

TEST(KinetraClipBlock, NewValueConstantItemsHoldTheirFreshValues)
{
    memory::ChainedAllocator allocator(4096);
    // A count of zero gives null rather than an empty array.
    EXPECT_EQ(AllocateValueConstantArray(allocator, 0, 4), nullptr);
    ValueConstant* items = AllocateValueConstantArray(allocator, 3, 16);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(items) % 16, 0u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].m_ID, 0u);
        EXPECT_EQ(items[i].m_TypeID, 0u);
        // A fresh item's type is 10, not 0, so merely zeroed memory would not pass.
        EXPECT_EQ(items[i].m_Type, 10u);
        EXPECT_EQ(items[i].m_Index, 0u);
    }
    // Eight bytes cannot hold two items, and running out of room is reported as null.
    UInt8 tiny[8];
    memory::InPlaceAllocator full(tiny, sizeof(tiny));
    EXPECT_EQ(AllocateValueConstantArray(full, 2, 4), nullptr) << "no room";
}

TEST(KinetraClipBlock, AByteCopyOfTheBlockResolvesEveryLinkInsideTheCopy)
{
    ClipDescription description;
    for (int c = 0; c < 3; ++c) {
        ClipCurveDescription curve;
        // Curves 0 and 1 rise by one, from 0 to 1 and from 1 to 2, while curve 2 stays at 2. The
        // block thus holds streamed data as well as one constant value, 2.0, checked below.
        const ::Keyframe keys[] = {{0.0f, float(c)}, {1.0f, c == 2 ? 2.0f : float(c + 1)}};
        curve.curve.Assign(keys, keys + 2);
        curve.id = UInt32(100 + c);
        description.curves.push_back(curve);
    }
    alignas(16) static UInt8 buffer[16384];
    memory::InPlaceAllocator source(buffer, sizeof(buffer));
    std::string error;
    const BuiltClip built = BuildClipMuscleConstant(description, source, &error);
    ASSERT_NE(built.constant, nullptr) << error;
    // Resized from the same allocator and before the used size is taken, so the array lies within
    // the bytes that are copied. The 7 is a mark to find again in the copy.
    built.constant->m_ValueArrayDelta.Resize(2, source);
    built.constant->m_ValueArrayDelta[1].m_Stop = 7.0f;
    const size_t used = size_t(static_cast<const UInt8*>(source.GetCursor()) - buffer);
    ASSERT_TRUE(ClipMuscleConstantLiesIn(*built.constant, buffer, used));

    memory::ChainedAllocator clipMemory(4096);
    ClipMuscleConstant* copy = CopyClipMuscleConstantBlock(*built.constant, buffer, used, clipMemory);
    ASSERT_NE(copy, nullptr);
    std::memset(buffer, 0xCD, used);  // the source is gone: nothing may still point into it
    // The checks take the copied constant as the start of its block, which needs the constant to
    // be the first thing in the buffer.
    const void* block = copy;
    const Clip* clip = copy->m_Clip.Get();
    ASSERT_TRUE(Inside(clip, block, used));
    EXPECT_TRUE(Inside(clip->m_StreamedClip.data.data(), block, used));
    EXPECT_TRUE(Inside(clip->m_ConstantClip.data.data(), block, used));
    ASSERT_TRUE(Inside(clip->m_Binding.Get(), block, used));
    const ValueArrayConstant& binding = *clip->m_Binding;
    ASSERT_EQ(binding.m_ValueArray.size(), 3u);
    EXPECT_TRUE(Inside(binding.m_ValueArray.data(), block, used));
    EXPECT_EQ(clip->m_ConstantClip.data.size(), 1u);
    EXPECT_EQ(clip->m_ConstantClip.data[0], 2.0f);
    EXPECT_EQ(copy->m_ValueArrayDelta[1].m_Stop, 7.0f);
    EXPECT_EQ(copy->m_StopTime, 1.0f);

    // A record outside the block refuses the copy.
    memory::ChainedAllocator elsewhere(4096);
    // The constant itself fills the given range, but its delta array comes from another allocator,
    // so one link leads outside.
    ClipMuscleConstant loose;
    loose.m_ValueArrayDelta.Resize(1, elsewhere);
    EXPECT_FALSE(ClipMuscleConstantLiesIn(loose, &loose, sizeof(loose)));
    EXPECT_EQ(CopyClipMuscleConstantBlock(loose, &loose, sizeof(loose), clipMemory), nullptr);
}

}  // namespace
