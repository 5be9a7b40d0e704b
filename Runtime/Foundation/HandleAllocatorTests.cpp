/*
 * Checks the exact handle values Allocate returns, that old or foreign handles are refused, and
 * that freed slots are reused before the table grows. Each test starts from a fresh allocator, so
 * slot numbers and generations are predictable.
 */
#include "Runtime/Foundation/HandleAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

TEST(HandleAllocator, FreedIndexComesBackOneGenerationHigher)
{
    HandleAllocator handles(kMemDefault);
    uint32_t first = handles.Allocate();
    EXPECT_EQ(first, 0x01000001u);
    handles.Free(first);
    uint32_t second = handles.Allocate();
    EXPECT_EQ(second, 0x02000001u);
    EXPECT_FALSE(handles.IsValid(first));
    EXPECT_TRUE(handles.IsValid(second));
    EXPECT_EQ(handles.Allocate(), 0x01000002u);
    EXPECT_EQ(handles.AllocateIndex(), 3u);

    // Never issued, or outside the table: not valid.
    const uint32_t kForeign[] = {0u, 0x00FFFFFFu, 0x01000004u, 0x02000002u, 0xFF123456u};
    // With slots 1 to 3 issued the table has four entries: index 4 lies just past it, while
    // 0x02000002 names a live slot under the wrong generation.
    for (uint32_t handle : kForeign) {
        SCOPED_TRACE(handle);
        EXPECT_FALSE(handles.IsValid(handle));
    }
}

TEST(HandleAllocator, GenerationWrapsAfter256Reuses)
{
    HandleAllocator handles(kMemDefault);
    uint32_t handle = handles.Allocate();
    for (int reuse = 0; reuse < 255; ++reuse) {
        handles.Free(handle);
        handle = handles.Allocate();
    }
    // Generation 1 plus 255 reuses is 256, which wraps to 0 in 8 bits; the handle is still not 0,
    // as the index is 1.
    EXPECT_EQ(handle, 0x00000001u);
    EXPECT_TRUE(handles.IsValid(handle));
    handles.FreeIndex(1);
    EXPECT_EQ(handles.Allocate(), 0x01000001u);
}

TEST(HandleAllocator, FreeAllInvalidatesEveryHandleAndReusesTheSlots)
{
    HandleAllocator handles(kMemDefault);
    std::vector<uint32_t> issued;
    for (int i = 0; i < 100; ++i)
        issued.push_back(handles.Allocate());
    // Frees 34 slots first, so FreeAll meets free and live entries mixed.
    for (int i = 0; i < 100; i += 3)
        handles.Free(issued[i]);
    handles.FreeAll();
    std::set<uint32_t> indices;
    for (uint32_t handle : issued) {
        EXPECT_FALSE(handles.IsValid(handle));
        indices.insert(handle & HandleAllocator::kIndexMask);
    }
    // Every slot comes back before the table grows.
    std::set<uint32_t> reused;
    for (int i = 0; i < 100; ++i)
        reused.insert(handles.Allocate() & HandleAllocator::kIndexMask);
    EXPECT_EQ(reused, indices);
}
