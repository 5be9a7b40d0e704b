#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kinetra;

namespace {

// A chain 0 <- 1 <- 2 ... with IDs 100 + i.
Skeleton* MakeChainSkeleton(size_t count, memory::Allocator& allocator)
{
    Skeleton* skeleton = CreateSkeleton(count, 1, allocator);
    for (size_t i = 0; i < count; ++i) {
        skeleton->m_Node[i].m_ParentId = SInt32(i) - 1;
        skeleton->m_ID[i] = UInt32(100 + i);
    }
    return skeleton;
}

bool NearXform(const xform& a, const xform& b)
{
    const auto near = [](const float4& p, const float4& q) {
        return std::abs(p.x - q.x) < 1e-4f && std::abs(p.y - q.y) < 1e-4f && std::abs(p.z - q.z) < 1e-4f &&
               std::abs(p.w - q.w) < 1e-4f;
    };
    return near(a.t, b.t) && near(a.q, b.q) && near(a.s, b.s);
}

}  // namespace

TEST(KinetraSkeletonTest, CreationGivesDefaultNodesAxesAndIdentityPoses)
{
    memory::ChainedAllocator chain(4096);
    Skeleton* skeleton = CreateSkeleton(3, 2, chain);
    ASSERT_EQ(skeleton->m_NodeCount, 3u);
    EXPECT_EQ(skeleton->m_Node[2].m_ParentId, -1);
    EXPECT_EQ(skeleton->m_Node[2].m_AxesId, -1);
    EXPECT_EQ(skeleton->m_AxesArray[1].m_Type, 3u);
    EXPECT_EQ(skeleton->m_AxesArray[1].m_Limit.m_Max.x, -1.0f);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(skeleton->m_AxesArray.data()) % 16, 0u);
    SkeletonPose* pose = CreateSkeletonPose(*skeleton, chain);
    ASSERT_EQ(pose->m_X.size(), 3u);
    EXPECT_EQ(pose->m_X[2].q.w, 1.0f);
    EXPECT_EQ(pose->m_X[2].s.x, 1.0f);

    Skeleton* empty = CreateSkeleton(0, 0, chain);
    EXPECT_EQ(empty->m_Node.Get(), nullptr);
    EXPECT_EQ(CreateSkeletonPose(*empty, chain)->m_X.data(), nullptr);

    memory::KinetraAllocator heap(kMemAnimation);
    Skeleton* owned = CreateSkeleton(4, 1, heap);
    DestroySkeletonPose(CreateSkeletonPose(*owned, heap), heap);
    DestroySkeleton(owned, heap);
    DestroySkeletonPose(nullptr, heap);
}

TEST(KinetraSkeletonTest, CopiesFindsAndNodeMaps)
{
    memory::ChainedAllocator chain(4096);
    Skeleton* three = MakeChainSkeleton(3, chain);
    Skeleton* five = MakeChainSkeleton(5, chain);
    SkeletonPose* small = CreateSkeletonPose(*three, chain);
    SkeletonPose* large = CreateSkeletonPose(*five, chain);
    for (size_t i = 0; i < 5; ++i)
        large->m_X[i].t.x = float(i + 1);
    SkeletonPoseCopy(*large, *small);
    EXPECT_EQ(small->m_X[2].t.x, 3.0f);
    small->m_X[0].t.x = 9.0f;
    SkeletonPoseCopy(*small, *large);
    EXPECT_EQ(large->m_X[0].t.x, 9.0f);
    EXPECT_EQ(large->m_X[3].t.x, 4.0f) << "only the common three are copied";

    five->m_ID[3] = 101;  // shared with node 1
    EXPECT_EQ(SkeletonFindNode(*five, 101), 1);
    EXPECT_EQ(SkeletonFindNode(*five, 999), -1);

    // a: IDs 102, 100, 555; b: the five nodes.
    Skeleton* a = MakeChainSkeleton(3, chain);
    a->m_ID[0] = 102;
    a->m_ID[1] = 100;
    a->m_ID[2] = 555;
    SInt32 map[3];
    SkeletonBuildNodeMap(map, *a, *five);
    EXPECT_EQ(map[0], 2);
    EXPECT_EQ(map[1], 0);
    EXPECT_EQ(map[2], -1);
    SInt32 inverse[5];
    InvertNodeMap(inverse, map, *a, *five);
    const SInt32 expected[5] = {1, -1, 0, -1, -1};
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(inverse[j], expected[j]) << j;
}

TEST(KinetraSkeletonTest, GlobalAndLocalPassesInvertEachOther)
{
    memory::ChainedAllocator chain(4096);
    {
        SCOPED_TRACE("one node");
        Skeleton* one = MakeChainSkeleton(1, chain);
        SkeletonPose* local = CreateSkeletonPose(*one, chain);
        SkeletonPose* global = CreateSkeletonPose(*one, chain);
        local->m_X[0].q = {0, 0, 0, 2};  // copied as is, not normalised
        SkeletonPoseComputeGlobal(*one, *local, *global);
        EXPECT_EQ(global->m_X[0].q.w, 2.0f);
    }
    Skeleton* skeleton = MakeChainSkeleton(4, chain);
    SkeletonPose* local = CreateSkeletonPose(*skeleton, chain);
    const float h = std::sqrt(0.5f);
    for (size_t i = 0; i < 4; ++i) {
        local->m_X[i].t = {1, float(i), 0, 0};
        local->m_X[i].q = {0, 0, h, h};  // a quarter turn about z at every joint
        local->m_X[i].s = {1, 2, 1, 1};
    }
    SkeletonPose* global = CreateSkeletonPose(*skeleton, chain);
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    // Node 1: parent at (1, 0, 0) turned a quarter about z, child offset (1, 1, 0) scaled to (1, 2, 0).
    EXPECT_NEAR(global->m_X[1].t.x, 1.0f - 2.0f, 1e-5f);
    EXPECT_NEAR(global->m_X[1].t.y, 1.0f, 1e-5f);
    EXPECT_NEAR(global->m_X[1].s.y, 4.0f, 1e-5f);

    SkeletonPose* chainLocal = CreateSkeletonPose(*skeleton, chain);
    SkeletonPoseComputeLocalChain(*skeleton, *global, *chainLocal, 3, 0);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(NearXform(chainLocal->m_X[i], local->m_X[i])) << i;
    SkeletonPose* chainGlobal = CreateSkeletonPose(*skeleton, chain);
    SkeletonPoseComputeGlobalChain(*skeleton, *chainLocal, *chainGlobal, 3, 0);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(NearXform(chainGlobal->m_X[i], global->m_X[i])) << i;

    SkeletonPose* rotations = CreateSkeletonPose(*skeleton, chain);
    SkeletonPoseComputeGlobalRotationChain(*skeleton, *local, *rotations, 2, 0);
    EXPECT_NEAR(rotations->m_X[2].q.z, global->m_X[2].q.z, 1e-5f);
    EXPECT_EQ(rotations->m_X[2].t.x, 0.0f) << "translations are not written";
}

TEST(KinetraSkeletonTest, ValidationRefusesSelfAndForwardParentsAndWalksNeverLoop)
{
    struct Case {
        const char* name;
        size_t node;
        SInt32 parent;
        SInt32 axes;
        const char* field;
    };
    const Case cases[] = {
        {"self parent", 2, 2, -1, "m_Node[2].m_ParentId"},
        {"forward parent", 1, 3, -1, "m_Node[1].m_ParentId"},
        {"parent -2", 1, -2, -1, "m_Node[1].m_ParentId"},
        {"root with a parent", 0, 0, -1, "m_Node[0].m_ParentId"},
        {"axes one past the end", 3, 2, 1, "m_Node[3].m_AxesId"},
        {"axes -2", 3, 2, -2, "m_Node[3].m_AxesId"},
    };
    memory::ChainedAllocator chain(4096);
    std::string field;
    Skeleton* good = MakeChainSkeleton(4, chain);
    EXPECT_TRUE(ValidateSkeleton(*good, &field));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skeleton* skeleton = MakeChainSkeleton(4, chain);
        skeleton->m_Node[c.node].m_ParentId = c.parent;
        skeleton->m_Node[c.node].m_AxesId = c.axes;
        EXPECT_FALSE(ValidateSkeleton(*skeleton, &field));
        EXPECT_EQ(field, c.field);
        // Nothing a bad parent does sends a walk round in a circle.
        SkeletonPose* local = CreateSkeletonPose(*skeleton, chain);
        SkeletonPose* global = CreateSkeletonPose(*skeleton, chain);
        SkeletonPoseComputeGlobal(*skeleton, *local, *global);
        SkeletonPoseComputeGlobalChain(*skeleton, *local, *global, 3, -1);
        SkeletonPoseComputeLocalChain(*skeleton, *global, *local, 3, -1);
        float4 rotation{0, 0, 0, 1};
        AlignRotationAxis(*skeleton, rotation, rotation, 3);
    }
}

TEST(KinetraSkeletonTest, SkeletonsAndPosesRoundTripAndDisagreeingCountsKeepTheSmaller)
{
    memory::ChainedAllocator chain(4096);
    Skeleton* skeleton = MakeChainSkeleton(3, chain);
    skeleton->m_Node[2].m_AxesId = 0;
    skeleton->m_AxesArray[0].m_Length = 2.5f;
    memory::ChainedAllocator reads(4096);
    for (Skeleton* read : KinetraTest::ExpectRoundTripsInEveryReadKind(*skeleton, chain, reads)) {
        ASSERT_EQ(read->m_NodeCount, 3u);
        EXPECT_EQ(read->m_ID[2], 102u);
        EXPECT_EQ(read->m_Node[2].m_AxesId, 0);
        EXPECT_EQ(read->m_AxesArray[0].m_Length, 2.5f);
    }
    SkeletonPose* pose = CreateSkeletonPose(*skeleton, chain);
    pose->m_X[1].t = {1, 2, 3, 0};
    for (SkeletonPose* read : KinetraTest::ExpectRoundTripsInEveryReadKind(*pose, chain, reads))
        EXPECT_EQ(read->m_X[1].t.z, 3.0f);

    // Stored with 4 nodes and 2 IDs (and the other way round): the shared count is 2.
    for (bool fewerIds : {true, false}) {
        SCOPED_TRACE(fewerIds ? "fewer IDs" : "fewer nodes");
        Skeleton* stored = MakeChainSkeleton(4, chain);
        std::vector<UInt8> bytes = KinetraTest::WriteBlob(*stored, chain);
        // m_Node: count at 0, 4 x 8 bytes; m_ID: count at 36.
        const SInt32 two = 2;
        const size_t at = fewerIds ? 36 : 0;
        std::memcpy(&bytes[at], &two, 4);
        if (!fewerIds) {
            // Two nodes stored: drop the other two nodes' bytes.
            bytes.erase(bytes.begin() + 4 + 16, bytes.begin() + 4 + 32);
        } else {
            bytes.erase(bytes.begin() + 36 + 4 + 8, bytes.begin() + 36 + 4 + 16);
        }
        Skeleton* read = reads.Construct<Skeleton>();
        EXPECT_EQ(KinetraTest::ReadBlob(KinetraTest::ReadKind::Native, *read, bytes, TypeTree(), reads), "");
        EXPECT_EQ(read->m_NodeCount, 2u);
        EXPECT_EQ(read->m_ID[1], 101u);
        EXPECT_EQ(read->m_AxesArray.size(), 1u) << "the arrays after it are read from their own place";
    }
}
