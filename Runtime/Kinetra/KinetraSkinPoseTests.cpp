// Skinning from a skeleton pose: bones found by their hashes (one missing fails them all), bone matrices relative
// to the root bone times the bind poses, and bind poses for what the pose cannot answer.
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/SkinPose.h"

#include <gtest/gtest.h>

using namespace kinetra;

namespace {

struct SkinFixture {
    memory::ChainedAllocator blobs{4096};
    Skeleton* skeleton = nullptr;
    SkeletonPose* pose = nullptr;

    SkinFixture()
    {
        skeleton = CreateSkeleton(3, 0, blobs);
        for (UInt32 i = 0; i < 3; ++i)
            skeleton->m_ID[i] = 100 + i;
        pose = CreateSkeletonPose(*skeleton, blobs);
        pose->m_X[0].t = {1, 0, 0, 0};
        pose->m_X[0].q = {0, 0.70710677f, 0, 0.70710677f};
        pose->m_X[0].s = {3, 3, 3, 1};  // the root's scale is not undone
        pose->m_X[2].t = {0, 2, 0, 0};
        pose->m_X[2].q = math::Normalize({0.2f, 0, 0.3f, 1});
        pose->m_X[2].s = {2, 1, 1, 1};
    }
};

Vector3f Apply(const Matrix4x4f& m, const Vector3f& p) { return m.MultiplyPoint3(p); }

}  // namespace

TEST(KinetraSkinPose, BonesAreFoundByHashOrNotAtAll)
{
    SkinFixture fixture;
    const UInt32 hashes[] = {102, 100};
    UInt16 indices[2] = {7, 7};
    EXPECT_TRUE(FindSkeletonBoneIndices(fixture.skeleton, hashes, 2, indices));
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], 0);
    const UInt32 missing[] = {101, 555, 100};
    EXPECT_FALSE(FindSkeletonBoneIndices(fixture.skeleton, missing, 3, indices));
    EXPECT_TRUE(FindSkeletonBoneIndices(nullptr, missing, 0, indices)) << "no bones: nothing to find";
    EXPECT_FALSE(FindSkeletonBoneIndices(nullptr, missing, 1, indices));
}

TEST(KinetraSkinPose, MatricesAreRelativeToTheRootTimesTheBindPose)
{
    SkinFixture fixture;
    Matrix4x4f bind[3];
    for (Matrix4x4f& m : bind)
        m.SetIdentity();
    bind[1].SetTranslate(Vector3f(0, -1, 0));
    const UInt16 indices[3] = {2, 2, 9};  // the last one past the pose
    Matrix4x4f out[3];
    ASSERT_TRUE(ComputeSkinMatricesFromPose(fixture.pose, indices, 0, 3, bind, out));
    const Vector3f p(0.5f, 0.25f, -1);
    for (int i = 0; i < 2; ++i) {
        // The expected point: the bind pose, the bone's transform, then into the root's frame (rotation and
        // translation only).
        const Vector3f bound = bind[i].MultiplyPoint3(p);
        const xform& bone = fixture.pose->m_X[2];
        float4 world =
            math::Add(bone.t, math::Rotate(bone.q, {bound.x * bone.s.x, bound.y * bone.s.y, bound.z * bone.s.z, 0}));
        const xform& root = fixture.pose->m_X[0];
        world = math::Rotate(math::Conjugate(root.q), math::Sub(world, root.t));
        const Vector3f got = Apply(out[i], p);
        EXPECT_NEAR(got.x, world.x, 1e-5f) << i;
        EXPECT_NEAR(got.y, world.y, 1e-5f) << i;
        EXPECT_NEAR(got.z, world.z, 1e-5f) << i;
    }
    const Vector3f bindOnly = Apply(out[2], p);
    EXPECT_EQ(bindOnly.y, p.y) << "an index past the pose skins as the bind pose";

    // No pose: every bone in its bind pose, and the caller told so.
    EXPECT_FALSE(ComputeSkinMatricesFromPose(nullptr, indices, 0, 3, bind, out));
    EXPECT_EQ(Apply(out[1], p).y, p.y - 1);
    // A root outside the pose: bind poses as well.
    EXPECT_TRUE(ComputeSkinMatricesFromPose(fixture.pose, indices, 3, 3, nullptr, out));
    EXPECT_EQ(Apply(out[0], p).x, p.x);
}
