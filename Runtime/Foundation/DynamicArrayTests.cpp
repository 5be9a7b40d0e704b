/*
 * Pins the array's exact capacities, its handling of borrowed memory and its behaviour on refused
 * sizes, then checks the labelled string and pointer types. Expected capacities follow from two
 * policies: exact for reserve and plain resizing, doubling for appending and inserting. Borrowed
 * buffers are stack arrays, so a wrong free or reallocation would hit memory the heap never handed
 * out.
 */
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Foundation/LabelledPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

TEST(dynamic_array, PushBackDoublesCapacityStartingAtOne)
{
    dynamic_array<int> array;
    std::vector<size_t> capacities;
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(array.push_back(i));
        capacities.push_back(array.capacity());
    }
    // One entry per push: a full array doubles, so pushes 1, 2, 3, 5 and 9 change the capacity.
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(array[i], i);
}

TEST(dynamic_array, PushBackUninitializedGrowsAsPushBackAndKeepsWhatWasWritten)
{
    dynamic_array<int> array;
    std::vector<size_t> capacities;
    for (int i = 0; i < 9; ++i) {
        int* at = array.push_back_uninitialized();
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at, array.data() + i);  // the new last element, in place
        *at = 10 * i;
        capacities.push_back(array.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    ASSERT_EQ(array.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(array[i], 10 * i);
}

TEST(dynamic_array, PushBackOfOwnElementSurvivesGrowth)
{
    dynamic_array<uint64_t> array;
    array.push_back(7);
    // The array has to be full here, or the next push would not grow and the case would go
    // untested.
    ASSERT_EQ(array.size(), array.capacity());
    array.push_back(array[0]);  // the reference points into the block that growing replaces
    EXPECT_EQ(array[1], 7u);
}

TEST(dynamic_array, ExternalBufferIsNotOwnedAndGrowingCopiesIt)
{
    int external[3] = {1, 2, 3};
    dynamic_array<int> array;
    // Gives the array an owned block first, so that borrowing also has to free one.
    array.push_back(9);
    array.AssignExternal(external, external + 3);
    EXPECT_FALSE(array.owns_data());
    EXPECT_EQ(array.size(), 3u);
    EXPECT_EQ(array.capacity(), 3u);
    EXPECT_EQ(array.data(), external);

    array.push_back(4);  // full: must copy into an owned block, never realloc the caller's memory
    EXPECT_TRUE(array.owns_data());
    EXPECT_NE(array.data(), external);
    // Borrowed capacity counts for doubling: 3 becomes 6, not the 4 that are needed.
    EXPECT_EQ(array.capacity(), 6u);
    EXPECT_EQ((std::vector<int>(array.begin(), array.end())), (std::vector<int>{1, 2, 3, 4}));
    // Writing to the copy shows that the two buffers are separate.
    array[0] = 100;
    EXPECT_EQ(external[0], 1);
}

TEST(dynamic_array, ReleaseLeavesBorrowedMemoryAlone)
{
    // Sanitizer builds would report a free of stack memory here.
    int external[2] = {5, 6};
    dynamic_array<int> array;
    array.AssignExternal(external, external + 2);
    array.release();
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(external[1], 6);
}

TEST(dynamic_array, ReserveSetsExactCapacityAndNeverShrinks)
{
    dynamic_array<float> array;
    ASSERT_TRUE(array.reserve(5));
    EXPECT_EQ(array.capacity(), 5u);
    ASSERT_TRUE(array.reserve(3));
    EXPECT_EQ(array.capacity(), 5u);
    array.push_back(1.0f);
    // Reserve goes to exactly 6, where doubling would have given 10.
    ASSERT_TRUE(array.reserve(6));
    EXPECT_EQ(array.capacity(), 6u);
    EXPECT_EQ(array[0], 1.0f);
}

TEST(dynamic_array, ImpossibleSizeIsRefusedAndLeavesTheArrayIntact)
{
    dynamic_array<uint32_t> array;
    array.push_back(42);
    // Would overflow the byte count, and reaches the not-owned bit of the capacity word.
    EXPECT_FALSE(array.reserve(SIZE_MAX / 2));
    // With a 64-bit size_t this is 2^62 elements of 4 bytes, or 2^64 bytes, which would wrap to 0.
    // The count itself is below the top bit, so the division check is what refuses it.
    EXPECT_FALSE(array.resize_uninitialized(SIZE_MAX / 4 + 1));
    EXPECT_EQ(array.size(), 1u);
    EXPECT_EQ(array.capacity(), 1u);
    EXPECT_TRUE(array.owns_data());
    EXPECT_EQ(array[0], 42u);
}

TEST(dynamic_array, ResizeInitializedGrowsExactlyOrGeometrically)
{
    dynamic_array<int> array;
    ASSERT_TRUE(array.resize_initialized(3, 7));
    EXPECT_EQ(array.capacity(), 3u);
    // Four elements are needed, but geometric growth doubles 3 to 6; only the new fourth element
    // takes the value 8.
    ASSERT_TRUE(array.resize_initialized(4, 8, true));
    EXPECT_EQ(array.capacity(), 6u);
    EXPECT_EQ((std::vector<int>(array.begin(), array.end())), (std::vector<int>{7, 7, 7, 8}));
    // Shrinking changes the size alone and keeps the block.
    ASSERT_TRUE(array.resize_initialized(2));
    EXPECT_EQ(array.size(), 2u);
    EXPECT_EQ(array.capacity(), 6u);
}

TEST(dynamic_array, InsertAndAssignRanges)
{
    dynamic_array<int> array;
    const int first[] = {1, 4};
    const int middle[] = {2, 3};
    ASSERT_TRUE(array.assign(first, first + 2));
    // Opens a gap at index 1 by moving the 4 two places up, then copies 2 and 3 into it.
    ASSERT_NE(array.insert(array.begin() + 1, middle, middle + 2), nullptr);
    EXPECT_EQ((std::vector<int>(array.begin(), array.end())), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(array.capacity(), 4u);  // 2 doubled
    // Inserting at the end moves no elements; the fifth element exceeds 4, so the capacity doubles
    // to 8.
    ASSERT_NE(array.insert(array.end(), first, first + 1), nullptr);
    EXPECT_EQ(array.back(), 1);
    EXPECT_EQ(array.capacity(), 8u);
}

TEST(dynamic_array, CopiesOwnTheirStorageAndMovesTakeIt)
{
    int external[2] = {1, 2};
    dynamic_array<int> borrowed(kMemTempAlloc);
    borrowed.AssignExternal(external, external + 2);
    // Copying takes the label and the elements but not the borrowed state, so the copy allocates
    // its own block.
    dynamic_array<int> copy(borrowed);
    EXPECT_TRUE(copy.owns_data());
    EXPECT_NE(copy.data(), external);
    EXPECT_EQ(copy.get_memory_label(), kMemTempAlloc);

    const int* block = copy.data();
    dynamic_array<int> moved(std::move(copy));
    EXPECT_EQ(moved.data(), block);
    // The source must be left empty, or both destructors would free the same block.
    EXPECT_EQ(copy.size(), 0u);
    EXPECT_EQ(moved[1], 2);
}

TEST(dynamic_array, LabelCanChangeOnlyBeforeStorageExists)
{
    dynamic_array<int> array;
    EXPECT_EQ(array.get_memory_label(), kMemDynamicArray);
    array.set_memory_label(kMemAnimation);
    array.push_back(1);
    array.set_memory_label(kMemParticles);  // ignored: the block was taken under Animation
    EXPECT_EQ(array.get_memory_label(), kMemAnimation);
}

TEST(LabeledString, LongestLengthAndLengthError)
{
    LabeledString text;
    EXPECT_EQ(text.max_size(), 0x7FFFFFEFu);
    // Exactly one more than max_size, so the limit itself raises the error.
    EXPECT_THROW(text.resize(size_t(0x7FFFFFF0)), std::length_error);
}

TEST(LabeledString, GrowsAcrossTheInlineBufferAndKeepsText)
{
    LabeledString text = "short";
    for (int i = 0; i < 10; ++i)
        text += "0123456789";
    // Five characters and ten appends of ten.
    EXPECT_EQ(text.size(), 105u);
    EXPECT_EQ(text.substr(0, 7), "short01");
    StaticLabeledString constant(text.c_str());
    EXPECT_EQ(constant.size(), text.size());
}

TEST(LabelledPtr, FreesItsBlockAndHandsItOverOnMove)
{
    LabelledPtr<char> a(static_cast<char*>(MallocWithLabel(32, 16, kMemTempAlloc)), kMemTempAlloc);
    ASSERT_TRUE(a);
    char* block = a.Get();
    // The move empties a, so only b frees the block.
    LabelledPtr<char> b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.Get(), block);
    EXPECT_EQ(b.GetLabel(), kMemTempAlloc);
    b.Reset(static_cast<char*>(MallocWithLabel(8, 16, kMemUtility)), kMemUtility);  // frees the first block
    EXPECT_EQ(b.GetLabel(), kMemUtility);
    // Release gives up ownership without freeing, so the test frees the block itself under the
    // label it was allocated with.
    char* released = b.Release();
    EXPECT_FALSE(b);
    FreeWithLabel(released, kMemUtility);
}
