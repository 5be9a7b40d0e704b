/*
 * Checks the kit's allocator, queries and load checks on objects made by its own writers. Load
 * turns a writer's buffer into an object, the test runs FinishLoad and the queries on it, and
 * FreeObject releases it. The tests compare the live allocation count at the end with the one
 * taken at the start, so a block, object or buffer left unfreed fails them.
 */
#include "Platform/GIKit/GIKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Lays the writer's bytes out as the engine's reader does: magic, version, header, then each block.
template <typename T>
T* Load(gikit::ByteBuffer buffer)
{
    T* object = static_cast<T*>(gikit::Allocate(sizeof(T), T::kAlignment, T::kTypeName));
    *object = T{};
    const uint8_t* at = buffer.data + 8;
    memcpy(object->header, at, T::kHeaderSize);
    at += T::kHeaderSize;
    for (gikit::DataBlock& block : object->blocks) {
        // Copied bytewise because a block may start at any offset once a block of odd length has
        // gone before.
        memcpy(&block.first, at, 2);
        memcpy(&block.second, at + 2, 2);
        memcpy(&block.length, at + 4, 4);
        at += 8;
        if (block.length > 0) {
            block.data = gikit::Allocate(size_t(block.length), 16, "block");
            memcpy(block.data, at, size_t(block.length));
            at += block.length;
        }
    }
    // The walk must end exactly at the buffer's end, which shows that writer and reader agree on
    // header size, block count and lengths.
    EXPECT_EQ(size_t(at - buffer.data), buffer.size);
    gikit::FreeBuffer(buffer);
    return object;
}

gikit::SystemDescription Description(int32_t width, int32_t height, int32_t albedoWidth, int32_t albedoHeight)
{
    return gikit::SystemDescription{{{1, 2, 3, 4}}, width, height, albedoWidth, albedoHeight, 8, 3};
}

// Sizes 3 and 100 are not multiples of their alignments, so the rounding in Allocate is exercised
// too. Freeing null must not lower the count.
TEST(GIKitAllocator, AllocationsAreAlignedAndCounted)
{
    const int64_t live = gikit::GetLiveAllocationCount();
    void* a = gikit::Allocate(3, 16, "a");
    void* b = gikit::Allocate(100, 64, "b");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u);
    EXPECT_EQ(gikit::GetLiveAllocationCount(), live + 2);
    gikit::Free(a);
    gikit::Free(b);
    gikit::Free(nullptr);
    EXPECT_EQ(gikit::GetLiveAllocationCount(), live);
}

TEST(GIKitData, ASystemCoreAnswersItsQueries)
{
    const int64_t live = gikit::GetLiveAllocationCount();
    gikit::RadSystemCore* core = Load<gikit::RadSystemCore>(gikit::WriteSystemCore(Description(4, 2, 8, 4)));
    ASSERT_TRUE(gikit::FinishLoad(*core));
    EXPECT_TRUE(gikit::GetGuid(core->header) == (gikit::Guid{{1, 2, 3, 4}}));
    int32_t width = 0, height = 0;
    gikit::GetTextureAlbedoSize(*core, width, height);
    // Folds both sides into one number: 8 * 100 + 4.
    EXPECT_EQ(width * 100 + height, 804);
    EXPECT_EQ(gikit::GetEnvironmentResolution(*core), 8);
    EXPECT_EQ(gikit::GetDebugPointCount(*core), 3);
    // Point 2 starts at float 8, and its y is 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(gikit::GetDebugPoints(*core)[2 * 4 + 1], 1.0f);
    EXPECT_EQ(gikit::CalcMaterialGuidsLookupWorkspaceSize(*core), 4u * 2u * 4u);

    // Materials go round 0..3 over the output texels; each albedo texel takes its output texel's material.
    std::vector<uint8_t> pixels(8 * 4 * 4, 0);
    const uint8_t red[4] = {255, 0, 0, 255};
    // Material 1 sits in output texels 1 and 5 of the 4 by 2 output. Each covers 2 by 2 albedo
    // texels, hence 8.
    EXPECT_EQ(gikit::UpdateMaterialInAlbedoTextures(*core, 1, red, pixels.data()), 8);
    EXPECT_EQ(pixels[(0 * 8 + 2) * 4], 255);  // albedo (2, 0) lies in output texel 1
    EXPECT_EQ(pixels[(0 * 8 + 0) * 4], 0);
    gikit::FreeObject(core);
    EXPECT_EQ(gikit::GetLiveAllocationCount(), live);
}

TEST(GIKitData, TheFinalFixUpRefusesObjectsTheKitCannotUse)
{
    const int64_t live = gikit::GetLiveAllocationCount();
    struct Case {
        const char* what;
        gikit::SystemDescription description;
    };
    gikit::SystemDescription wrongEnvironment = Description(2, 2, 2, 2);
    wrongEnvironment.environmentResolution = 16;
    // Each case breaks one value and leaves the others valid, so a refusal can be traced to its
    // check; 8192 is above the limit of 4096.
    const Case cases[] = {
        {"zero output", Description(0, 2, 2, 2)},
        {"negative albedo", Description(2, 2, -2, 2)},
        {"too large", Description(2, 2, 8192, 2)},
        {"environment resolution", wrongEnvironment},
    };
    for (const Case& c : cases) {
        gikit::RadSystemCore* core = Load<gikit::RadSystemCore>(gikit::WriteSystemCore(c.description));
        EXPECT_FALSE(gikit::FinishLoad(*core)) << c.what;
        // A refused object still owns its blocks: FinishLoad frees nothing.
        gikit::FreeObject(core);
    }
    // A material block that does not match the output size.
    gikit::RadSystemCore* core = Load<gikit::RadSystemCore>(gikit::WriteSystemCore(Description(2, 2, 2, 2)));
    // Leaves 12 bytes where 2 by 2 texels need 16. The data pointer is unchanged, so freeing still
    // works.
    core->blocks[0].length -= 4;
    EXPECT_FALSE(gikit::FinishLoad(*core));
    gikit::FreeObject(core);

    gikit::RadProbeSetCore* probes = Load<gikit::RadProbeSetCore>(gikit::WriteProbeSetCore({{5, 6, 7, 8}}, 4, 8));
    EXPECT_TRUE(gikit::FinishLoad(*probes));
    EXPECT_EQ(gikit::GetProbeCount(*probes), 4);
    gikit::FreeObject(probes);
    // The same four probes with only the environment resolution changed from 8 to 4.
    probes = Load<gikit::RadProbeSetCore>(gikit::WriteProbeSetCore({{5, 6, 7, 8}}, 4, 4));
    EXPECT_FALSE(gikit::FinishLoad(*probes));
    gikit::FreeObject(probes);

    // A width of 0 in block 0 is refused although the block has its proper 8 bytes.
    gikit::TextureAlbedoWorkspaceMaterialData* albedo =
        Load<gikit::TextureAlbedoWorkspaceMaterialData>(gikit::WriteAlbedoWorkspace(Description(2, 2, 0, 3)));
    EXPECT_FALSE(gikit::FinishLoad(*albedo));
    gikit::FreeObject(albedo);
    EXPECT_EQ(gikit::GetLiveAllocationCount(), live);
}

}  // namespace
