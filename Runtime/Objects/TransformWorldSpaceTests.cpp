// Transform in world space: the chain walks, the world setters, the matrix cache and its bounded stack.
#include "Runtime/Foundation/TestSupport/MathTestSupport.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"

#include <cstring>
#include <random>
#include <vector>

using namespace SceneTest;
using Vexil::GameObject;

namespace {
// World-space results pass through several products and inverses.
constexpr float kWorldSpaceTolerance = 1e-4f;

// Builds hierarchies by name. Each node is a game object whose transform is returned, parented
// through the father's game object.
class TransformWorldSpace : public SceneGraphTest {
protected:
    Transform& Node(const char* name, Transform* parent = nullptr)
    {
        GameObject& g = MakeGameObject(name, parent != nullptr ? parent->GetGameObjectPtr() : nullptr, true, false);
        return TransformOf(g);
    }
};
}  // namespace

TEST_F(TransformWorldSpace, ScaledFatherPlacesAndInvertsPoints)
{
    Transform& root = Node("Root");
    root.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    Transform& child = Node("Child", &root);
    child.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    // The father's scale applies to the child's offset: 2 * 1 = 2. On the way back the root halves
    // 2 to 1, and the child subtracts its own 1 to reach 0.
    ExpectVector3Near(child.GetPosition(), Vector3f(2.0f, 0.0f, 0.0f), kWorldSpaceTolerance);
    ExpectVector3Near(child.InverseTransformPoint(Vector3f(2.0f, 0.0f, 0.0f)), Vector3f(0.0f, 0.0f, 0.0f),
                      kWorldSpaceTolerance);
    ExpectVector3Near(root.InverseTransformPoint(Vector3f(2.0f, 0.0f, 0.0f)), Vector3f(1.0f, 0.0f, 0.0f),
                      kWorldSpaceTolerance);

    // A zero scale axis maps to 0 instead of dividing by it.
    Transform& flat = Node("Flat");
    // SafeInverse turns the zero into 0, so x = 5 becomes 5 * 0, exactly 0. The matrix must agree:
    // its whole first row is zero, translation included.
    flat.SetLocalScale(Vector3f(0.0f, 1.0f, 1.0f));
    EXPECT_EQ(flat.InverseTransformPoint(Vector3f(5.0f, 1.0f, 1.0f)).x, 0.0f);
    const Matrix4x4f worldToLocal = flat.GetWorldToLocalMatrix();
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(worldToLocal.Get(0, column), 0.0f);
}

TEST_F(TransformWorldSpace, QueriesAgreeWithTheCachedMatrixOnARandomChain)
{
    // The fixed seed makes the generator repeat its sequence. Scales range from -2 to 2, so
    // mirrored links are covered too.
    std::mt19937 random(99);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    Transform* parent = nullptr;
    std::vector<Transform*> chain;
    for (int i = 0; i < 6; ++i) {
        Transform& t = Node("Link", parent);
        t.SetLocalPosition(Vector3f(value(random), value(random), value(random)));
        // The inverse checks below need unit rotations, because the code inverts a rotation by
        // conjugating it.
        t.SetLocalRotationSafe(Quaternionf(value(random), value(random), value(random), value(random)));
        t.SetLocalScale(Vector3f(value(random), value(random), value(random)));
        chain.push_back(&t);
        parent = &t;
    }
    Transform& leaf = *chain.back();
    const Vector3f point(0.3f, -0.7f, 1.1f);
    // Six links fit the stack of 31, so this one query caches the whole chain, which the loop
    // further down checks.
    const Matrix4x4f localToWorld = leaf.GetLocalToWorldMatrix();
    ExpectVector3Near(localToWorld.MultiplyPoint3(point), leaf.TransformPoint(point), 1e-3f);
    ExpectVector3Near(localToWorld.MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f)), leaf.GetPosition(), 1e-3f);
    // The round trips divide by the scale of each link, which magnifies rounding when a scale is
    // small, hence the wider tolerance.
    ExpectVector3Near(leaf.GetWorldToLocalMatrix().MultiplyPoint3(leaf.TransformPoint(point)), point, 1e-2f);
    ExpectVector3Near(leaf.InverseTransformPoint(leaf.TransformPoint(point)), point, 1e-2f);
    for (Transform* t : chain)
        EXPECT_TRUE(t->HasValidCachedMatrix());

    // A change above invalidates every cache below.
    chain[2]->SetLocalPosition(Vector3f(9.0f, 9.0f, 9.0f));
    // chain[1] is above the change and does not depend on it, so its cache must survive.
    EXPECT_TRUE(chain[1]->HasValidCachedMatrix());
    for (size_t i = 2; i < chain.size(); ++i)
        EXPECT_FALSE(chain[i]->HasValidCachedMatrix());
    // The new matrix is built from the surviving cache of chain[1] and must match the walk, which
    // reads no cache.
    ExpectVector3Near(leaf.GetLocalToWorldMatrix().MultiplyPoint3(point), leaf.TransformPoint(point), 1e-3f);
}

// Each link adds 1 along x, so the x translation of a matrix, m[12], counts the links it covers:
// 40 for the leaf and 1 for the root.
TEST_F(TransformWorldSpace, LongChainCachesTheBoundedStackAndOneAncestorBeyond)
{
    std::vector<Transform*> chain;  // chain[0] the root, chain[39] the leaf
    Transform* parent = nullptr;
    for (int i = 0; i < 40; ++i) {
        Transform& t = Node("Deep", parent);
        t.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
        chain.push_back(&t);
        parent = &t;
    }
    Matrix4x4f m;
    // The stack takes chain[39] down to chain[9]. chain[8] is computed by the upward walk, which
    // leaves chain[0] to chain[7] uncached.
    chain[39]->ComputeLocalToWorld(m);
    EXPECT_FLOAT_EQ(m[12], 40.0f);
    for (int i = 0; i < 40; ++i) {
        // The 31 from the bottom and the 32nd (by the upward walk); nothing above it.
        const bool cached = i >= 40 - 32;
        EXPECT_EQ(chain[size_t(i)]->HasValidCachedMatrix(), cached) << i;
    }
    // The root has no cache yet although its descendants do, so its matrix is computed now from
    // its local values alone.
    chain[0]->ComputeLocalToWorld(m);
    EXPECT_FLOAT_EQ(m[12], 1.0f);
}

TEST_F(TransformWorldSpace, CombinedTypeCancelsTwoMirrors)
{
    Transform& a = Node("A");
    Transform& b = Node("B", &a);
    Transform& c = Node("C", &b);
    a.SetLocalScale(Vector3f(-1.0f, 1.0f, 1.0f));
    Matrix4x4f m;
    // One mirror above b, in a, makes the combined type odd. A scale of (-1, 1, 1) also counts as
    // non-uniform, since its components differ.
    EXPECT_EQ(b.ComputeLocalToWorld(m), kNonUniformScaleTransformType | kOddNegativeScaleTransformType);
    b.SetLocalScale(Vector3f(-1.0f, 1.0f, 1.0f));
    // c has no scale of its own but inherits two mirrors. The odd bit cancels while the
    // non-uniform bit stays.
    EXPECT_EQ(c.ComputeLocalToWorld(m), kNonUniformScaleTransformType);
    Vector3f position;
    Quaternionf rotation;
    // The plain chain walk must report the same type as the matrix path.
    EXPECT_EQ(c.GetPositionRotationAndType(position, rotation), kNonUniformScaleTransformType);

    // No scale anywhere: the scale matrix is the identity.
    Transform& plain = Node("Plain");
    Matrix4x4f scale;
    EXPECT_EQ(plain.GetWorldScaleMatrix(scale), 0);
    // A tolerance of 0 demands the exact identity, which the early return for unscaled transforms
    // writes without any multiplication.
    EXPECT_TRUE(scale.IsIdentity(0.0f));
    Transform& scaled = Node("Scaled");
    scaled.SetLocalScale(Vector3f(2.0f, 3.0f, 4.0f));
    scaled.SetLocalEulerAngles(Vector3f(0.0f, 90.0f, 0.0f));
    // The quarter turn would move the x and z scales off the diagonal of the full matrix. Finding
    // 2, 3 and 4 there shows that the rotation was taken out.
    scaled.GetWorldScaleMatrix(scale);
    EXPECT_NEAR(scale.Get(0, 0), 2.0f, 1e-4f);
    EXPECT_NEAR(scale.Get(1, 1), 3.0f, 1e-4f);
    EXPECT_NEAR(scale.Get(2, 2), 4.0f, 1e-4f);
    ExpectVector3Near(scaled.GetLossyScale(), Vector3f(2.0f, 3.0f, 4.0f), kWorldSpaceTolerance);
}

TEST_F(TransformWorldSpace, WorldSettersStoreLocalValues)
{
    Transform& root = Node("Root");
    root.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    root.SetLocalEulerAngles(Vector3f(0.0f, 90.0f, 0.0f));
    Transform& child = Node("Child", &root);
    // The root is both moved and turned, so the setter has to undo both for the child to land on
    // the requested point.
    child.SetPosition(Vector3f(5.0f, 5.0f, 5.0f));
    ExpectVector3Near(child.GetPosition(), Vector3f(5.0f, 5.0f, 5.0f), kWorldSpaceTolerance);

    // The length is about 2.83. SetRotation must store it unchanged, while SetRotationSafe scales
    // it to 1.
    const Quaternionf unnormalized(0.0f, 0.0f, 2.0f, 2.0f);
    Transform& loose = Node("Loose");
    loose.SetRotation(unnormalized);
    EXPECT_TRUE(loose.GetLocalRotation() == unnormalized);
    loose.SetRotationSafe(unnormalized);
    EXPECT_NEAR(Magnitude(loose.GetLocalRotation()), 1.0f, 1e-6f);

    // A world identity under a turned root means that the child stores the opposite turn, so world
    // x must come back as x.
    child.SetPositionAndRotation(Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity());
    ExpectVector3Near(child.GetPosition(), Vector3f(0.0f, 0.0f, 0.0f), kWorldSpaceTolerance);
    ExpectVector3Near(child.TransformDirection(Vector3f(1.0f, 0.0f, 0.0f)), Vector3f(1.0f, 0.0f, 0.0f),
                      kWorldSpaceTolerance);
    ExpectVector3Near(root.InverseTransformDirection(root.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f))),
                      Vector3f(0.0f, 0.0f, 1.0f), kWorldSpaceTolerance);
}

TEST_F(TransformWorldSpace, ReparentingKeepsTheWorldPoseAndCorrectsTheScale)
{
    Transform& father = Node("Father");
    father.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    father.SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    Transform& t = Node("Moved");
    t.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // Keeping the pose means new local values: x becomes (1 - 10) / 2 = -4.5, and the scale 1 / 2
    // = 0.5.
    ASSERT_TRUE(t.SetParent(&father, kWorldPositionStays));
    ExpectVector3Near(t.GetPosition(), Vector3f(1.0f, 2.0f, 3.0f), kWorldSpaceTolerance);
    ExpectVector3Near(t.GetLocalScale(), Vector3f(0.5f, 0.5f, 0.5f), kWorldSpaceTolerance);

    Transform& flat = Node("Flat");
    flat.SetLocalScale(Vector3f(0.0f, 1.0f, 1.0f));
    Transform& u = Node("Under");
    ASSERT_TRUE(u.SetParent(&flat, kWorldPositionStays));
    // One zero axis makes the father's matrix singular. Its inverse is then the zero matrix, so
    // all three components become 0, not just x.
    ExpectVector3Near(u.GetLocalScale(), Vector3f(0.0f, 0.0f, 0.0f), kWorldSpaceTolerance);

    // Without keeping the pose the local values stay and the world pose follows the father.
    Transform& v = Node("Local");
    v.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(v.SetParent(&father, kLocalPositionStays));
    // The local x of 1 is doubled by the father and offset by 10, giving 12.
    ExpectVector3Near(v.GetPosition(), Vector3f(12.0f, 0.0f, 0.0f), kWorldSpaceTolerance);
}

// The world position is the documented walk to the last bit (callers compare positions exactly): the
// fast path must round every product and sum as the scalar formula does, on unnormalized rotations,
// mirrored and zero scales as well.
TEST_F(TransformWorldSpace, WorldPositionIsTheChainWalkBitForBit)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    for (int round = 0; round < 50; ++round) {
        Transform* parent = nullptr;
        std::vector<Transform*> chain;
        for (int i = 0; i < 9; ++i) {
            Transform& t = Node("Link", parent);
            // Each fifth round uses positions up to about 300000, where adding small terms loses
            // bits and a different order of sums shows. The compiler may choose the order in which
            // the arguments draw their numbers, so the expected value is computed from the stored
            // transforms.
            t.SetLocalPosition(Vector3f(value(random), value(random), value(random)) * (round % 5 == 0 ? 1e5f : 1.0f));
            t.SetLocalRotation(Quaternionf(value(random), value(random), value(random), value(random)));
            // The zero y scale on the fourth link flattens everything below it, so zeros of either
            // sign pass through the later sums.
            t.SetLocalScale(Vector3f(value(random), i == 3 ? 0.0f : value(random), value(random)));
            chain.push_back(&t);
            parent = &t;
        }
        for (size_t leaf = 0; leaf < chain.size(); ++leaf) {
            Vector3f expected = chain[leaf]->GetLocalPosition();
            // Counts from the father, leaf - 1, down to the root. The test comes before the
            // decrement takes effect, so leaf 0 runs no pass and the unsigned index is not used
            // after wrapping.
            for (size_t k = leaf; k-- > 0;) {
                const Quaternionf& q = chain[k]->GetLocalRotation();
                const Vector3f v = Scale(chain[k]->GetLocalScale(), expected);
                const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
                const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
                const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
                const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
                expected = chain[k]->GetLocalPosition() +
                           Vector3f((1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                                    (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                                    (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z);
            }
            const Vector3f actual = chain[leaf]->GetPosition();
            SCOPED_TRACE(testing::Message() << "round " << round << ", depth " << leaf);
            // memcmp also tells 0 from -0, which a float comparison would treat as equal.
            EXPECT_EQ(0, memcmp(&expected, &actual, sizeof(Vector3f)));
        }
    }
}
